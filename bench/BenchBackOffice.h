#pragma once
// What the back office's benchmarks share: rows written by the engine from a
// series, and the back office's core connected to a database through a
// config.ini of a program folder of its own, as the programs start.

#include "core/AppPaths.h"
#include "core/SecretStore.h"
#include "core/ComputerRegistration.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdmDataAccess.h"
#include "schema/Catalogue.h"
#include "schema/CreateDatabase.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

namespace benchsupport {

// INSERT INTO table (columns) SELECT values over x = 1..n; the table's other
// NOT NULL columns without a default get 0, empty text or now.
inline void insertSeries(QSqlDatabase db, const QString& table, const QList<QPair<QString, QString>>& values, int n)
{
    const db::Dialect d = db::Dialect::of(db);
    QStringList cols, exprs;
    QSet<QString> given;
    for (const auto& [c, e] : values) {
        cols << c;
        exprs << e;
        given.insert(c.toLower());
    }
    for (const schema::ColumnDef& c : schema::Catalogue::current().table(table)->columns) {
        if (c.nullable || c.identity || !c.defaultValue.isEmpty() || given.contains(c.name.toLower()))
            continue;
        given.insert(c.name.toLower());
        cols << c.name;
        exprs << (c.isText() ? QStringLiteral("''")
                             : (c.type == db::ColumnType::Date || c.type == db::ColumnType::DateTime) ? d.currentDateTime()
                                                                                                       : QStringLiteral("0"));
    }
    const QString insert = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + cols.join(QStringLiteral(", "))
        + QStringLiteral(") SELECT ") + exprs.join(QStringLiteral(", "));
    if (d.isPostgres())
        db::exec(db, insert + QStringLiteral(" FROM generate_series(1, %1) AS s(x)").arg(n));
    else
        db::exec(db, QStringLiteral("WITH RECURSIVE s(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM s WHERE x < %1) ").arg(n) + insert
                         + QStringLiteral(" FROM s"));
}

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
    explicit BackOfficeCore(const db::Settings& s)
    {
        apppaths::setProgramFolder(m_dir.path());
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
        text += QStringLiteral("TI=1\n[ABERTURA]\nLOJA=01\n");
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
