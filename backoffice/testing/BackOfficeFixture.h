#pragma once
// Test fixture of the back office: a complete database of the run's engine
// (or one the fixture builds from nothing),
// a program folder with its config.ini, the data-access module and the core
// object connected, and the workstation's parameter row.

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/ComputerRegistration.h"
#include "core/Db.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdmDataAccess.h"
#include "core/testing/ScriptedResponder.h"
#include "core/testing/TestDatabase.h"
#include "schema/Catalogue.h"
#include "schema/CreateDatabase.h"
#include "schema/testing/TableRows.h"

#include <QDateTime>
#include <QDir>
#include <QSet>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class BackOfficeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_db = buildsItsDatabase() ? std::make_unique<testdb::TestDatabase>()
                                   : std::make_unique<testdb::TestDatabase>(QStringLiteral("current"),
                                                                            [](QSqlDatabase d) { schema::createCurrentDatabase(d); });
        // the boxes take their columns' widths, as in the programs
        schema::installColumnWidths();
        ASSERT_TRUE(m_dir.isValid());
        apppaths::setProgramFolder(m_dir.path());
        apppaths::setDataFolder(m_dir.path());
        apppaths::setConfigOverride(QString());
        writeConfig();
        if (buildsItsDatabase()) {
            buildDatabase();
            if (HasFatalFailure())
                return;
        }
        m_access = std::make_unique<TdmDataAccess>();
        m_nucleo = std::make_unique<TNucleo>();
        ASSERT_TRUE(m_nucleo->conexao().Connect(QStringLiteral("Marlune"))) << responder->texts().join(QStringLiteral(" | ")).toStdString();
        computers::ComputerRegistration(*m_nucleo, QStringLiteral("tbParametroSistema"));
        responder->clear();
    }

    void TearDown() override
    {
        m_nucleo.reset();
        m_access.reset();
        for (const QString& n : {Tconexao::mainConnectionName(), Tconexao::localConnectionName()})
            if (QSqlDatabase::contains(n))
                db::close(n);
        apppaths::setProgramFolder(QString());
        apppaths::setDataFolder(QString());
    }

    void writeConfig(const QString& extra = QString())
    {
        const db::Settings& s = m_db->settings();
        QString text = QStringLiteral("[Conexao]\n");
        if (s.engine == db::Engine::SQLite) {
            text += QStringLiteral("Driver=SQLITE\nDatabase=") + s.database + QStringLiteral("\n");
        } else {
            text += QStringLiteral("Driver=PSQL\nServer=") + s.host + (s.port ? QStringLiteral(":") + QString::number(s.port) : QString())
                + QStringLiteral("\nDatabase=") + s.database + QStringLiteral("\nUSUARIO=") + s.user + QStringLiteral("\n");
        }
        // a server that asks its login for a password gets it from the secret store
        text += testdb::passwordLine(s, m_dir.path()) + QStringLiteral("TI=1\n[ABERTURA]\nLOJA=01\n") + extra;
        QFile f(QDir(m_dir.path()).filePath(QStringLiteral("config.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    // A fixture that builds its database as a shop does (the updater over
    // an empty one) says so: its database starts empty, and buildDatabase
    // makes it before the core object connects.
    virtual bool buildsItsDatabase() const { return false; }
    virtual void buildDatabase() {}

    // Runs SQL on the test's own connection.
    void sql(const QString& text, const QVariantList& params = {}) { db::exec(db(), text, params); }
    QVariant value(const QString& text, const QVariantList& params = {}) { return db::scalar(db(), text, params); }
    void setParameter(const QString& column, const QVariant& v)
    {
        sql(QStringLiteral("update tbParametroSistema set ") + column + QStringLiteral(" = ?"), {v});
    }

    // Inserts one row with the given values; the other columns the database
    // requires get 0, an empty text or the current date.
    void insertRow(const QString& table, const QVariantMap& values) { testrows::insert(db(), table, values); }

    QSqlDatabase db() const { return m_db->db(); }
    // A disk fault in the test's SQLite file (a page of tbMunicipio); the
    // damaged file's digest, to show afterwards that nothing was written.
    QByteArray damageDatabaseFile()
    {
        testdb::damageSqlitePage(db(), QStringLiteral("tbMunicipio"));
        return testdb::fileDigest(m_db->settings().database);
    }
    QString folder() const { return m_dir.path(); }
    TNucleo& nucleo() { return *m_nucleo; }

    ScopedResponder responder;
    std::unique_ptr<testdb::TestDatabase> m_db;
    QTemporaryDir m_dir;
    std::unique_ptr<TdmDataAccess> m_access;
    std::unique_ptr<TNucleo> m_nucleo;
};
