#pragma once
// guardix: the backup of the shop's database, by hand or at chosen hours of
// the day. Its settings are the one line of backup.txt; a run writes the
// engine's own backup (SQLite's online backup of the file, pg_dump of the
// shop server) into a temporary folder beside the program, compresses it
// with the archiver when asked, copies the result to the destination folder
// and removes the temporary files. Every step is told through a progress
// callback; a failed step throws and leaves the destination as it was.

#include "core/Db.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <stdexcept>

namespace guardix {

// The settings line of backup.txt: every field followed by ";".
struct BackupSettings {
    QString server;
    QString database;           // names the backup files
    bool defaultPassword = false;   // "1": the suite's database password; "0": none
    std::array<bool, 24> schedule{};   // hours 01 to 24 (24 is midnight)
    QString unit = QStringLiteral("c");
    QString destination;
    int namingRule = 0;         // 0 date and time, 1 weekday, 2 week of the year, 3 day of the year
    bool compress = true;
};

// The four naming rules as the settings dialog lists them.
QStringList NamingRuleTexts();

BackupSettings ParseSettings(const QString& line);
QString FormatSettings(const BackupSettings& s);
// The settings of backup.txt; nullopt when the file is missing.
std::optional<BackupSettings> ReadSettings(const QString& path);
// Writes the settings; the refusal ("Servidor em branco!", "Banco de dados em
// branco!", "Defina a unidade por favor!", "Defina o caminho por favor!") and
// nothing written, or an empty text.
QString WriteSettings(const QString& path, const BackupSettings& s);
// Destination, server and database all given.
bool IsComplete(const BackupSettings& s);
// A scheduled hour strikes at this second ("01:00:00" ... "23:00:00", hour 24
// at "00:00:00").
bool IsDue(const BackupSettings& s, const QTime& now);

// The archive's name in the destination when compressing: rule 0
// db_yyyymmdd_hhnnss.zip, 1 db_<weekday>.zip, 2 db_<week>.zip, 3 db_<day>.zip.
QString ArchiveName(const QString& database, int rule, const QDateTime& when);

// The archiver the program starts (zip); empty when it is not installed.
QString ArchiverPath();
// "App para Compactação de Backup não encontrado no diretório padrão." ...
QString ArchiverMissingText();

class BackupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RunResult {
    QString file;       // the finished backup in the destination folder
    QString finished;   // "Backup Finalizado: " + date + " " + time
};

// One backup run of the database the connection settings name, at `when`.
// The temporary folder is created when missing. Throws BackupError (the
// database's or the file system's message) when any step fails.
RunResult RunBackup(const db::Settings& connection, const BackupSettings& s, const QString& tempFolder,
                    const QDateTime& when, const std::function<void(const QString&)>& progress = {});

} // namespace guardix
