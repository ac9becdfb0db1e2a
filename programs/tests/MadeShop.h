#pragma once
// A shop as `make run` leaves it, for the tests that start the suite's
// programs: the database made by `versix --update` with its first
// administrator, and the config.ini `make run` writes, in a folder of the
// test's own. The test defines PROGRAM_FOLDER and CONFIG_TEMPLATE.

#include "core/testing/ProgramRun.h"
#include "core/testing/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testprog {

using namespace Qt::StringLiterals;

class MadeShop : public testdb::DbTest {
protected:
    void SetUp() override
    {
        testdb::DbTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(dataFolder()));
        writeConfig();
        // make run's steps: the database, then its first administrator
        const testprog::Run update = runTool(u"versix"_s, {u"--update"_s});
        ASSERT_EQ(update.exitCode, 0) << update.err.toStdString();
        const testprog::Run admin = runTool(u"marlune"_s, {u"--create-admin"_s});
        ASSERT_EQ(admin.exitCode, 0) << admin.err.toStdString();
        // the password it prints once
        const QRegularExpressionMatch m = QRegularExpression(u"usuário (\\S+), senha (\\S+)"_s).match(admin.out + admin.err);
        ASSERT_TRUE(m.hasMatch()) << admin.out.toStdString();
        m_admin = m.captured(1);
        m_password = m.captured(2);
    }

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    QString config() const { return path(u"config.ini"_s); }
    QString dataFolder() const { return path(u"dados"_s); }

    // make run's config.ini, from the same template; the PostgreSQL run
    // names the run's server and database in its place
    void writeConfig()
    {
        QFile in(QStringLiteral(CONFIG_TEMPLATE));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QString text = testdb::makeRunConfig(QString::fromUtf8(in.readAll()), m_test->settings(), dataFolder(), m_dir.path());
        ASSERT_FALSE(text.isEmpty());
        QFile out(config());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text.toUtf8());
    }

    testprog::Run runTool(const QString& program, QStringList args) const
    {
        args << u"--config"_s << config();
        return testprog::run(QDir(QStringLiteral(PROGRAM_FOLDER)).filePath(program), args, m_dir.path());
    }

    // A file of the user and password typed at the logins, readable by
    // this user alone.
    QString loginFile(const QString& user, const QString& password) const
    {
        const QString file = path(u"login-%1.txt"_s.arg(password.size()));
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        f.write((user + u'\n' + password + u'\n').toUtf8());
        return file;
    }

    // The environment of a program started on the shop's screen, in a
    // session of another language without a date category of its own (the
    // programs keep Brazilian dates themselves).
    QProcessEnvironment programEnvironment() const
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("QUORVEL_EXIT_AT_FIRST_WINDOW"), QStringLiteral("1"));
        // the shop computer's screen the test runs on
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("LC_TIME"), QString());
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("home")));
        // a program that runs once per computer and user (transdal) keeps
        // its lock in the temporary folder: the engines' runs keep apart
        env.insert(QStringLiteral("TMPDIR"), m_dir.path());
        return env;
    }

    QTemporaryDir m_dir;
    QString m_admin, m_password;
};


} // namespace testprog
