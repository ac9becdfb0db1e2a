#pragma once
// transdal's "Backup": a full backup of the shop database written into a
// folder (the engine's own backup, as the updater and guardix write it),
// then every "*.bak" of the folder packed into "<database>_<weekday>.zip"
// (so each weekday's archive replaces the one of a week before), protected
// by the backup-archive password when the installation sets one (secret
// store key transdal.backupPassword), and the "*.bak" files removed.

#include "core/Db.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace transdal {

class BackupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline QString backupPasswordName() { return QStringLiteral("transdal.backupPassword"); }

// "<database>_Domingo.zip" ... "<database>_Sabado.zip"; the database's file
// name without folder and extension when it is an SQLite path.
QString BackupArchiveName(const QString& database, QDate day);

// Packs the files into the archive (replacing an older one), each under its
// own name, encrypted with the password when it is not empty. Throws
// BackupError when the archive cannot be written.
void WriteZip(const QString& archive, const QStringList& files, const QString& password);

struct BackupRequest {
    QString folder;
    QString database;   // config.ini [conexao] database
    QString password;   // empty: the archive is not protected
    QDate day;
};

// ExecutarBackup's work; status(text) reports the steps. The archive's path.
QString RunBackup(QSqlDatabase db, const db::Settings& settings, const BackupRequest& request,
                  const std::function<void(const QString&)>& status = {});

} // namespace transdal
