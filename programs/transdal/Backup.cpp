/*
 * Makes one backup archive per run. RunBackup dumps the database to a ".bak" file in the chosen
 * folder, hands the folder's ".bak" files to WriteZip, and deletes them once the archive stands.
 * The dump's name is cut from the archive name that BackupArchiveName builds, so the two stay in
 * step. Failures handled here leave as a BackupError whose text is meant for the user.
 */
#include "programs/transdal/Backup.h"

#include "schema/Backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <memory>

namespace transdal {

namespace {

const char* const kDays[] = {"Domingo", "Segunda", "Terca", "Quarta", "Quinta", "Sexta", "Sabado"};

QString zipError(zip_t* z)
{
    return QString::fromUtf8(zip_strerror(z));
}

} // namespace

QString BackupArchiveName(const QString& database, QDate day)
{
    QString base = database.trimmed();
    // A path is reduced to its file name: "C:\dados\loja.db" becomes "C:/dados/loja.db", then
    // "loja". The backslashes are turned first because QFileInfo splits on them only on Windows.
    if (base.contains(QLatin1Char('/')) || base.contains(QLatin1Char('\\')) || base.endsWith(QStringLiteral(".db")))
        base = QFileInfo(QString(base).replace(QLatin1Char('\\'), QLatin1Char('/'))).completeBaseName();
    // Qt counts Monday as 1 and Sunday as 7, so 7 % 7 = 0 picks "Domingo" and the other days keep
    // their number.
    return base + QLatin1Char('_') + QString::fromLatin1(kDays[day.dayOfWeek() % 7]) + QStringLiteral(".zip");
}

void WriteZip(const QString& archive, const QStringList& files, const QString& password)
{
    // written beside the archive and renamed, so a failure leaves last
    // week's archive as it was
    const QString part = archive + QStringLiteral(".part");
    QFile::remove(part);
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(part).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        const QString text = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        throw BackupError(QStringLiteral("O arquivo %1 não pôde ser criado: %2").arg(archive, text).toStdString());
    }
    // Callers format zipError(z) into the text before this runs, because zip_discard frees z and
    // its error with it.
    auto fail = [&](const QString& text) {
        zip_discard(z);
        QFile::remove(part);
        throw BackupError(text.toStdString());
    };
    const QByteArray pass = password.toUtf8();
    for (const QString& file : files) {
        // libzip only notes the path here and reads the data in zip_close, so the files must stay
        // in place until then.
        zip_source_t* src = zip_source_file(z, QFile::encodeName(file).constData(), 0, -1);
        if (!src)
            fail(QStringLiteral("%1 não pôde ser lido: %2").arg(file, zipError(z)));
        const zip_int64_t index = zip_file_add(z, QFileInfo(file).fileName().toUtf8().constData(), src,
                                               ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        // A successful add hands src over to z; after a failed one it still belongs to this
        // function.
        if (index < 0) {
            zip_source_free(src);
            fail(QStringLiteral("%1 não pôde ser compactado: %2").arg(file, zipError(z)));
        }
        if (!pass.isEmpty() && zip_file_set_encryption(z, zip_uint64_t(index), ZIP_EM_TRAD_PKWARE, pass.constData()) < 0)
            fail(QStringLiteral("%1 não pôde ser protegido por senha: %2").arg(file, zipError(z)));
    }
    if (zip_close(z) < 0)
        fail(QStringLiteral("O arquivo %1 não pôde ser gravado: %2").arg(archive, zipError(z)));
    // QFile::rename does not overwrite, so the old archive has to go first.
    QFile::remove(archive);
    if (!QFile::rename(part, archive)) {
        QFile::remove(part);
        throw BackupError(QStringLiteral("O arquivo %1 não pôde ser gravado.").arg(archive).toStdString());
    }
}

QString RunBackup(QSqlDatabase db, const db::Settings& settings, const BackupRequest& r,
                  const std::function<void(const QString&)>& status)
{
    auto tell = [&](const QString& text) {
        if (status)
            status(text);
    };
    tell(QStringLiteral("Backup iniciado"));
    const QString archiveName = BackupArchiveName(r.database, r.day);
    // An empty database name gives "_Segunda.zip", which the leading underscore reveals.
    if (archiveName.startsWith(QLatin1Char('_')))
        throw BackupError("O nome do banco de dados não está no config.ini (conexao/database).");
    QDir folder(r.folder);
    if (r.folder.trimmed().isEmpty() || !QDir().mkpath(folder.absolutePath()))
        throw BackupError(QStringLiteral("A pasta %1 não pôde ser criada.").arg(r.folder).toStdString());
    // Cutting at the last underscore keeps those of the database name: "loja_01_Segunda.zip" gives
    // "loja_01".
    const QString base = archiveName.left(archiveName.lastIndexOf(QLatin1Char('_')));
    const QString bak = folder.filePath(base + QStringLiteral(".bak"));
    try {
        schema::backupDatabase(db, settings, bak);
    } catch (const db::Error& e) {
        // A half-written dump would otherwise be packed by the next run, which takes each ".bak"
        // it finds.
        QFile::remove(bak);
        throw BackupError(QStringLiteral("O backup não pôde ser gravado: %1").arg(e.message()).toStdString());
    }
    QStringList files;
    for (const QFileInfo& f : folder.entryInfoList({QStringLiteral("*.bak")}, QDir::Files, QDir::Name))
        files << f.absoluteFilePath();
    const QString archive = folder.filePath(archiveName);
    tell(QStringLiteral("Compactando: ") + archive);
    // If this throws, the ".bak" files stay in the folder and the next run packs them.
    WriteZip(archive, files, r.password);
    for (const QString& f : files)
        QFile::remove(f);
    tell(QStringLiteral("Backup Finalizado"));
    return archive;
}

} // namespace transdal
