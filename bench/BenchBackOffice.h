#pragma once
// What the back office's benchmarks share: rows written by the engine from a
// series, and the back office's core connected to a database through a
// config.ini of a program folder of its own, as the programs start.

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/SecretStore.h"
#include "core/ComputerRegistration.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdmDataAccess.h"
#include "schema/Catalogue.h"
#include "schema/CreateDatabase.h"
#include "schema/testing/TableRows.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

namespace benchsupport {

// INSERT INTO table (columns) SELECT values over x = 1..n (the tests' row
// writer).
using testrows::insertSeries;

// Creates the current schema on the database and writes the benchmark's
// rows with seed; returns the seconds it took.
inline double createAndSeed(const db::Settings& settings, const std::function<void(QSqlDatabase)>& seed)
{
    const auto t0 = std::chrono::steady_clock::now();
    {
        QSqlDatabase db = db::open(settings, QStringLiteral("bench-setup"));
        schema::createCurrentDatabase(db);
        seed(db);
    }
    db::close(QStringLiteral("bench-setup"));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The core object connected as the back office connects, with the
// workstation's parameter row.
class BackOfficeCore {
public:
    // till: the workstation's number (TI) when several run on one computer
    explicit BackOfficeCore(const db::Settings& s, int till = 1)
    {
        apppaths::setProgramFolder(m_dir.path());
        apppaths::setDataFolder(m_dir.path());
        apppaths::setConfigOverride(QString());
        QString text = QStringLiteral("[Conexao]\n");
        if (s.engine == db::Engine::SQLite)
            text += QStringLiteral("Driver=SQLITE\nDatabase=") + s.database + QLatin1Char('\n');
        else
            text += QStringLiteral("Driver=PSQL\nServer=") + s.host + (s.port ? QStringLiteral(":") + QString::number(s.port) : QString())
                + QStringLiteral("\nDatabase=") + s.database + QStringLiteral("\nUSUARIO=") + s.user + QLatin1Char('\n');
        // a server that checks passwords gets the login's through the secret store
        if (s.engine == db::Engine::PostgreSQL && !s.password.isEmpty()) {
            SecretStore(QDir(m_dir.path()).filePath(QStringLiteral("quorvel.key")), QDir(m_dir.path()).filePath(QStringLiteral("segredos.dat")))
                .set(SecretStore::databasePasswordName(), s.password);
            text += QStringLiteral("Password=1\n");
        } else {
            text += QStringLiteral("Password=0\n");
        }
        text += QStringLiteral("TI=") + QString::number(till) + QStringLiteral("\n[ABERTURA]\nLOJA=01\n");
        QFile f(QDir(m_dir.path()).filePath(QStringLiteral("config.ini")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("config.ini");
        f.write(text.toUtf8());
        f.close();
        m_access = std::make_unique<TdmDataAccess>();
        m_nucleo = std::make_unique<TNucleo>();
        if (!m_nucleo->conexao().Connect(QStringLiteral("Marlune")))
            throw std::runtime_error("the back office could not connect (see the messages above)");
        computers::ComputerRegistration(*m_nucleo, QStringLiteral("tbParametroSistema"));
    }
    ~BackOfficeCore()
    {
        m_nucleo.reset();
        m_access.reset();
        for (const QString& n : {Tconexao::mainConnectionName(), Tconexao::localConnectionName()})
            if (QSqlDatabase::contains(n))
                db::close(n);
        apppaths::setProgramFolder(QString());
        apppaths::setDataFolder(QString());
    }
    BackOfficeCore(const BackOfficeCore&) = delete;
    BackOfficeCore& operator=(const BackOfficeCore&) = delete;

    TNucleo& nucleo() { return *m_nucleo; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TdmDataAccess> m_access;
    std::unique_ptr<TNucleo> m_nucleo;
};

} // namespace benchsupport
