// versix --update of a build-420 database killed (SIGKILL) in each data step
// in turn, each killed run followed by the next: the run after the last
// kill completes and leaves the database an uninterrupted run leaves.

#include "core/testing/TestDatabase.h"
#include "schema/tests/OldBuildFixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Outcome {
    bool killed = false;
    int exitCode = -1;
    QString err;
};

class Build420Crash : public ::testing::Test {
protected:
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // A config.ini naming the database of t.
    QString configFor(const testdb::TestDatabase& t, const QString& name)
    {
        const db::Settings& s = t.settings();
        const QString conexao = s.engine == db::Engine::SQLite
            ? u"Driver=SQLITE\nDatabase="_s + s.database + u"\n"_s
            : u"Driver=PSQL\nServer=%1:%2\nDatabase=%3\nUSUARIO=%4\n"_s.arg(s.host).arg(s.port ? s.port : 5432).arg(s.database, s.user);
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((u"[Conexao]\n"_s + conexao + testdb::passwordLine(s, m_dir.path()) + u"TI=1\n[ABERTURA]\nLOJA=01\n"_s).toUtf8());
        return path(name);
    }

    // One versix --update, killed in its data step killAt (0: not killed).
    Outcome update(const QString& config, int killAt)
    {
        for (int attempt = 0;; ++attempt) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
            if (killAt > 0)
                env.insert(u"VERSIX_KILL_AT_STEP"_s, QString::number(killAt));
            p.setProcessEnvironment(env);
            p.setWorkingDirectory(m_dir.path());
            p.setStandardInputFile(QProcess::nullDevice());
            p.start(QStringLiteral(VERSIX_PROGRAM), {u"--update"_s, u"--config"_s, config});
            Outcome o;
            if (!p.waitForStarted() || !p.waitForFinished(600000)) {
                o.err = p.errorString();
                return o;
            }
            o.killed = p.exitStatus() != QProcess::NormalExit;
            o.exitCode = p.exitCode();
            o.err = QString::fromUtf8(p.readAllStandardError());
            // the server may not yet have ended the killed run's session,
            // which holds the update lock until it does
            if (!o.killed && o.exitCode == 1 && o.err.contains(u"Outra atualização do banco de dados"_s) && attempt < 50) {
                QThread::msleep(100);
                continue;
            }
            return o;
        }
    }

    QTemporaryDir m_dir;
};

TEST_F(Build420Crash, AKilledRunResumesAtTheStepItWasIn)
{
    testdb::TestDatabase uninterrupted(u"build-420-fixture"_s, oldbuilds::fillBuild420);
    const Outcome whole = update(configFor(uninterrupted, u"whole.ini"_s), 0);
    ASSERT_FALSE(whole.killed);
    ASSERT_EQ(whole.exitCode, 0) << qPrintable(whole.err);
    const QStringList expected = oldbuilds::contents(uninterrupted.db());

    testdb::TestDatabase crashed(u"build-420-fixture"_s, oldbuilds::fillBuild420);
    // the program registers its workstation: that row is its own
    QStringList before = oldbuilds::totals(crashed.db());
    before.removeIf([](const QString& l) { return l.startsWith(u"tbComputador"_s); });
    const QString config = configFor(crashed, u"crashed.ini"_s);
    int kills = 0;
    for (int step = 1;; ++step) {
        const Outcome o = update(config, step);
        if (!o.killed) {
            // past the last step: this run completed what the kills left
            ASSERT_EQ(o.exitCode, 0) << "after a kill in step " << step - 1 << ": " << qPrintable(o.err);
            break;
        }
        ++kills;
        ASSERT_LT(step, 1000);
    }
    EXPECT_GT(kills, 30);
    QStringList after = oldbuilds::totals(crashed.db());
    after.removeIf([](const QString& l) { return l.startsWith(u"tbComputador"_s); });
    EXPECT_EQ(after.join(u'\n'), before.join(u'\n'));
    const QStringList got = oldbuilds::contents(crashed.db());
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        EXPECT_EQ(got.at(i).toStdString(), expected.at(i).toStdString());
}

} // namespace
