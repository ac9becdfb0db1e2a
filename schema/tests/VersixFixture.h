#pragma once
// The schema updater's fixture: an empty database of the run's engine, a
// config.ini that names it, and runs of the command line.

#include "core/AppPaths.h"
#include "core/Db.h"
#include "core/TdmDataAccess.h"
#include "core/testing/TestDatabase.h"
#include "schema/VersixProgram.h"

#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace versixtest {

using namespace Qt::StringLiterals;
using namespace schema;

inline QString readAll(std::FILE* f)
{
    std::fflush(f);
    std::rewind(f);
    QByteArray b;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        b.append(buf, qsizetype(n));
    return QString::fromUtf8(b);
}

// An empty database of the run's engine and a config.ini that names it.
class Versix : public testdb::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        const db::Settings& s = m_test->settings();
        QFile ini(m_dir.filePath(u"config.ini"_s));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        QString text = u"[Conexao]\n"_s;
        if (s.engine == db::Engine::SQLite)
            text += u"Driver=SQLITE\nServer=\nDatabase="_s + s.database + u"\n"_s;
        else
            text += u"Driver=PSQL\nServer=%1:%2\nDatabase=%3\n"_s.arg(s.host).arg(s.port ? s.port : 5432).arg(s.database);
        text += u"USUARIO=%1\n%2TI=1\nCOMPUTADOR=0\n\n[REDE]\nSELECIONACOMPUTADOR=0\n\n[ABERTURA]\nLOJA=01\n"_s.arg(
            s.user.isEmpty() ? u"marlune"_s : s.user, testdb::passwordLine(s, m_dir.path()));
        ini.write(text.toUtf8());
        ini.close();
        apppaths::setConfigOverride(ini.fileName());
        m_dataAccess = std::make_unique<TdmDataAccess>();
    }
    void TearDown() override
    {
        m_dataAccess.reset();
        db::close(u"Conexao_ADO"_s);
        apppaths::setConfigOverride(QString());
        DbTest::TearDown();
    }
    struct Run {
        int rc;
        QStringList out;
        QString err;
    };
    Run runCommandLine()
    {
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        Run r;
        {
            VersixProgram p;
            r.rc = p.runCommandLine(out, err);
        }
        r.out = readAll(out).split(u'\n', Qt::SkipEmptyParts);
        r.err = readAll(err);
        std::fclose(out);
        std::fclose(err);
        return r;
    }
    QStringList logRows(int afterCount = 0)
    {
        QStringList rows;
        for (const QSqlRecord& r : db::fetchAll(db, u"SELECT Sistema, Usuario, Operacao FROM tbLogSystem"_s)) {
            EXPECT_EQ(r.value(0).toString(), u"Versix"_s);
            EXPECT_EQ(r.value(1).toString(), u"ADMIN"_s);
            rows << r.value(2).toString();
        }
        return rows.mid(afterCount);
    }
    QTemporaryDir m_dir;
    std::unique_ptr<TdmDataAccess> m_dataAccess;
};

inline QStringList withoutBuildLines(const QStringList& out)
{
    QStringList r;
    for (const QString& l : out)
        if (!l.startsWith(u"Build "_s))
            r << l;
    return r;
}

} // namespace versixtest
