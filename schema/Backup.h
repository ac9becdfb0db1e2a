#pragma once
// Database backups of the updater, written on the computer that runs it:
// SQLite through the engine's online backup (a consistent copy of the open
// database), PostgreSQL through pg_dump started with an argument list (its
// custom format, restored with pg_restore). The password reaches pg_dump
// through its environment, never through the command line or a log.

#include "core/Db.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace schema {

// The wizard's backup file: folder / database name + "dd-mm-yyyy_hh-mm-ss".
QString backupFileName(const QString& folder, const QString& database, const QDateTime& when);

// The backup routine's file: folder / database + suffix + ".bak", the suffix
// chosen by the naming rule: 0 "_dd-mm-yyyy_hhmmss", 1 the weekday
// ("_Domingo" ... "_Sabado"), 2 "_Semana_" + week of the year, 3
// "_DiadoAno_" + day of the year. Empty for a rule outside 0 to 3.
// The week of the year is the database's: week 1 holds 1 January and weeks
// begin on Sunday (weekOfYear).
QString backupFileNameByRule(const QString& folder, const QString& database, int rule, const QDateTime& when);

// The week of the year as the database counts it: week 1 holds 1 January,
// each week begins on Sunday (so 1 to 3 January 2027 are week 1, not ISO's 53).
int weekOfYear(QDate date);

// Writes a full backup of the connection's database to file. Throws
// db::Error when it cannot be written.
void backupDatabase(QSqlDatabase db, const db::Settings& settings, const QString& file);

// The wizard's backup (run before the steps when the box is ticked).
QString GerarBackup(QSqlDatabase db, const db::Settings& settings, const QString& folder, const QString& database);

// The backup routine with a naming rule; a rule outside 0 to 3 writes no
// backup and returns an empty name.
QString GeraBackup(QSqlDatabase db, const db::Settings& settings, const QString& folder, const QString& database, int rule);
// The same, named by the date and time given (the caller's clock).
QString GeraBackup(QSqlDatabase db, const db::Settings& settings, const QString& folder, const QString& database, int rule,
                   const QDateTime& when);

} // namespace schema
