/*
 * Names a backup file from a folder, a database name and a date, then writes a full copy of the
 * connection's database to it. GerarBackup and GeraBackup differ in how they name the file and
 * share backupDatabase, which creates the folder and picks the engine's way: SQLite pages are
 * copied in this process, PostgreSQL is dumped by a child process. Calls block until the copy
 * ends, keep no state between them and report failures as db::Error.
 */
#include "schema/Backup.h"
#include "core/SystemTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDriver>
#include <QStandardPaths>

#include <sqlite3.h>

namespace schema {

namespace {
// The pointer is borrowed from the Qt driver, so callers must not close it. The type name is
// checked before the cast; another driver's handle gives null.
sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(v.constData());
    return nullptr;
}

void backupSqlite(QSqlDatabase db, const QString& file)
{
    sqlite3* source = sqliteHandle(db);
    if (!source)
        throw db::Error(QStringLiteral("SQLite handle not available"));
    sqlite3* target = nullptr;
    const QByteArray path = QFile::encodeName(file);
    if (sqlite3_open_v2(path.constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite normally returns a handle even when opening fails: it holds the message, so it is
        // read first and then closed.
        const QString msg = QString::fromUtf8(sqlite3_errmsg(target));
        sqlite3_close(target);
        throw db::Error(QStringLiteral("cannot create the backup file %1: %2").arg(file, msg));
    }
    sqlite3_backup* b = sqlite3_backup_init(target, "main", source, "main");
    if (!b) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(target));
        sqlite3_close(target);
        throw db::Error(QStringLiteral("cannot start the backup to %1: %2").arg(file, msg));
    }
    int rc;
    // Each step copies up to 256 pages. SQLITE_OK means pages remain; busy or locked waits 50 ms
    // and repeats the step. SQLITE_DONE or another error ends the loop.
    do {
        rc = sqlite3_backup_step(b, 256);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(50);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    // The backup object must be finished before its target closes, and the message read while the
    // target is still open.
    const int finalRc = sqlite3_backup_finish(b);
    const QString msg = QString::fromUtf8(sqlite3_errmsg(target));
    sqlite3_close(target);
    if (rc != SQLITE_DONE || finalRc != SQLITE_OK) {
        QFile::remove(file);
        throw db::Error(QStringLiteral("the backup to %1 failed: %2").arg(file, msg));
    }
}

void backupPostgres(const db::Settings& s, const QString& file)
{
    const QString pgDump = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
    if (pgDump.isEmpty())
        throw db::Error(QStringLiteral("pg_dump not found: install the PostgreSQL client"));
    // With --no-password pg_dump fails instead of waiting at a prompt. Host, port and user are
    // passed only when set, leaving pg_dump's own defaults otherwise.
    QStringList args = {QStringLiteral("--format=custom"), QStringLiteral("--no-password"), QStringLiteral("--file"), file};
    if (!s.host.isEmpty())
        args << QStringLiteral("--host") << s.host;
    if (s.port)
        args << QStringLiteral("--port") << QString::number(s.port);
    if (!s.user.isEmpty())
        args << QStringLiteral("--username") << s.user;
    // the database name is an argument of its own, never an option
    args << QStringLiteral("--") << s.database;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!s.password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), s.password);
    p.setProcessEnvironment(env);
    p.start(pgDump, args);
    if (!p.waitForStarted())
        throw db::Error(QStringLiteral("não foi possível executar o pg_dump: ") + systemtexts::failureText(p.errorString()));
    // -1 lifts QProcess's default limit of 30 seconds, which a large dump can exceed.
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        QFile::remove(file);
        throw db::Error(QStringLiteral("pg_dump failed: ") + QString::fromLocal8Bit(p.readAllStandardError()).trimmed());
    }
}
} // namespace

// For database "/dados/loja.db" on 5 March 2026 at 14:07:09 the name is "loja05-03-2026_14-07-09",
// without separator or extension.
QString backupFileName(const QString& folder, const QString& database, const QDateTime& when)
{
    return QDir(folder).filePath(QFileInfo(database).completeBaseName() + when.toString(QStringLiteral("dd-MM-yyyy_hh-mm-ss")));
}

QString backupFileNameByRule(const QString& folder, const QString& database, int rule, const QDateTime& when)
{
    static const char* const days[] = {"_Domingo", "_Segunda", "_Terca", "_Quarta", "_Quinta", "_Sexta", "_Sabado"};
    QString suffix;
    switch (rule) {
    case 0: suffix = when.toString(QStringLiteral("_dd-MM-yyyy_hhmmss")); break;
    // Qt counts Monday 1 to Sunday 7; modulo 7 makes Sunday 0, the first entry.
    case 1: suffix = QString::fromLatin1(days[when.date().dayOfWeek() % 7]); break;
    case 2: suffix = QStringLiteral("_Semana_") + QString::number(weekOfYear(when.date())); break;
    case 3: suffix = QStringLiteral("_DiadoAno_") + QString::number(when.date().dayOfYear()); break;
    default: return QString();
    }
    return QDir(folder).filePath(QFileInfo(database).completeBaseName() + suffix + QStringLiteral(".bak"));
}

// Shifting by the weekday of 1 January aligns the division to Sundays. 2026 begins on a Thursday
// (4): 3 January gives (2 + 4) / 7 + 1 = 1, Sunday 4 January gives (3 + 4) / 7 + 1 = 2.
int weekOfYear(QDate date)
{
    // the weekday of 1 January, Sunday 0
    const int first = QDate(date.year(), 1, 1).dayOfWeek() % 7;
    return (date.dayOfYear() - 1 + first) / 7 + 1;
}

void backupDatabase(QSqlDatabase db, const db::Settings& settings, const QString& file)
{
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        throw db::Error(QStringLiteral("cannot create the folder of ") + file);
    if (db::engineOf(db) == db::Engine::SQLite)
        backupSqlite(db, file);
    else
        backupPostgres(settings, file);
}

QString GerarBackup(QSqlDatabase db, const db::Settings& settings, const QString& folder, const QString& database)
{
    const QString file = backupFileName(folder, database, QDateTime::currentDateTime());
    backupDatabase(db, settings, file);
    return file;
}

QString GeraBackup(QSqlDatabase db, const db::Settings& settings, const QString& folder, const QString& database, int rule)
{
    return GeraBackup(db, settings, folder, database, rule, QDateTime::currentDateTime());
}

QString GeraBackup(QSqlDatabase db, const db::Settings& settings, const QString& folder, const QString& database, int rule,
                   const QDateTime& when)
{
    const QString file = backupFileNameByRule(folder, database, rule, when);
    // An unknown rule ends here, before a folder or file is created.
    if (file.isEmpty())
        return QString();
    backupDatabase(db, settings, file);
    return file;
}

} // namespace schema
