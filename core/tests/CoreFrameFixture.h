#pragma once
// The core frame's fixture: a complete database of the run's engine, a
// program folder with its config.ini, and one start of a program at a time.

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdmDataAccess.h"
#include "core/testing/ScriptedResponder.h"
#include "core/testing/TestDatabase.h"
#include "schema/CreateDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace corefixture {

using namespace Qt::StringLiterals;

inline const QString kEvil = u"O'Brien'); DELETE FROM tbLogSystem; --"_s;

class CoreFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_db = std::make_unique<testdb::TestDatabase>(u"current"_s, [](QSqlDatabase d) { schema::createCurrentDatabase(d); });
        ASSERT_TRUE(m_dir.isValid());
        apppaths::setProgramFolder(m_dir.path());
        apppaths::setDataFolder(m_dir.path());
        apppaths::setConfigOverride(QString());
        writeConfig(3);
    }

    void TearDown() override
    {
        stop();
        apppaths::setProgramFolder(QString());
        apppaths::setDataFolder(QString());
    }

    // The password flag, when not given, as the server's login needs.
    void writeConfig(int ti, int passwordFlag = -1, const QString& extra = QString())
    {
        const db::Settings& s = m_db->settings();
        QString text = u"[Conexao]\n"_s;
        if (s.engine == db::Engine::SQLite) {
            text += u"Driver=SQLITE\nDatabase="_s + s.database + u"\n"_s;
        } else {
            text += u"Driver=PSQL\nServer="_s + s.host + (s.port ? u":"_s + QString::number(s.port) : QString())
                + u"\nDatabase="_s + s.database + u"\nUSUARIO="_s + s.user + u"\n"_s;
        }
        text += (passwordFlag < 0 ? testdb::passwordLine(s, m_dir.path()) : u"Password="_s + QString::number(passwordFlag) + u"\n"_s)
            + u"TI="_s + QString::number(ti) + u"\n"_s;
        text += u"[ABERTURA]\nLOJA=02\n"_s + extra;
        QFile f(QDir(m_dir.path()).filePath(u"config.ini"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    // One start of a program: the data-access module, the core object, Connect.
    bool start(const QString& app = u"Marlune"_s)
    {
        stop();
        m_access = std::make_unique<TdmDataAccess>();
        m_nucleo = std::make_unique<TNucleo>();
        return m_nucleo->conexao().Connect(app);
    }

    void stop()
    {
        m_nucleo.reset();
        m_access.reset();
        if (QSqlDatabase::contains(Tconexao::mainConnectionName()))
            db::close(Tconexao::mainConnectionName());
        if (QSqlDatabase::contains(Tconexao::localConnectionName()))
            db::close(Tconexao::localConnectionName());
    }

    QSqlDatabase db() const { return m_db->db(); }
    TNucleo& nucleo() { return *m_nucleo; }
    Tparametro& par() { return m_nucleo->parametro(); }
    QString workstation() const { return nucleo::GetWorkstationName(); }

    ScopedResponder responder;
    std::unique_ptr<testdb::TestDatabase> m_db;
    QTemporaryDir m_dir;
    std::unique_ptr<TdmDataAccess> m_access;
    std::unique_ptr<TNucleo> m_nucleo;
};

} // namespace corefixture
