/*
 * Stores backup settings as one line of text, tells when a scheduled hour has come, and carries
 * out a backup. RunBackup validates, has the database write a .bak file into the temporary folder,
 * then either copies it or zips it and copies the archive to the destination. The settings
 * functions report problems through their return value, whereas RunBackup throws BackupError. The
 * moment passed to RunBackup is used for all names, so they agree even if the run lasts past
 * midnight.
 */
#include "programs/guardix/BackupRun.h"

#include "schema/Backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringConverter>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace guardix {

namespace {

// Starts at Sunday to fit dayOfWeek() % 7: Qt counts Monday as 1 and Sunday as 7, and 7 % 7 is 0.
constexpr const char* kDays[] = {"_Domingo", "_Segunda", "_Terca", "_Quarta", "_Quinta", "_Sexta", "_Sabado"};

QString connectionName() { return u"guardix-backup"_s; }

// A copy that replaces the target; the copy is checked against its source.
void copyReplacing(const QString& from, const QString& to)
{
    // The data first goes to a ".part" file beside the target, so a copy that breaks off leaves
    // the earlier backup in place.
    const QString partial = to + u".part"_s;
    QFile::remove(partial);
    if (!QFile::copy(from, partial) || QFileInfo(partial).size() != QFileInfo(from).size()) {
        QFile::remove(partial);
        throw BackupError((u"Não foi possível copiar o backup para "_s + to).toStdString());
    }
    // QFile::rename does not overwrite, so the old target has to go before the finished copy can
    // take its name.
    if (QFile::exists(to) && !QFile::remove(to)) {
        QFile::remove(partial);
        throw BackupError((u"Não foi possível substituir o arquivo "_s + to).toStdString());
    }
    if (!QFile::rename(partial, to)) {
        QFile::remove(partial);
        throw BackupError((u"Não foi possível copiar o backup para "_s + to).toStdString());
    }
}

} // namespace

// A text's position equals its rule number, and the numbers are the cases of ArchiveName; keep
// them in step.
QStringList NamingRuleTexts()
{
    return {u"0 - Data e Hora"_s, u"1 - Dia da Semana"_s, u"2 - Número da Semana"_s, u"3 - Dia do Ano"_s};
}

BackupSettings ParseSettings(const QString& line)
{
    // split returns at least one piece even for an empty line, so removeLast always has something
    // to remove.
    QStringList f = line.split(u';');
    f.removeLast();   // the piece after the last ";"
    // Fills up short lines so that the indexes 0 to 8 used below exist.
    while (f.size() < 9)
        f << QString();
    BackupSettings s;
    s.server = f[0];
    s.database = f[1];
    s.defaultPassword = f[2] == u"1"_s;
    // Character i stands for the hour i + 1. Characters beyond the end of a short text count as
    // not scheduled.
    for (int i = 0; i < 24; ++i)
        s.schedule[size_t(i)] = i < f[3].size() && f[3][i] == u'1';
    s.unit = f[4];
    s.destination = f[5];
    bool ok = false;
    // Text that is no number falls back to rule 0, but a number outside 0 to 3 is kept here and
    // refused by RunBackup.
    s.namingRule = f[7].trimmed().toInt(&ok);
    if (!ok)
        s.namingRule = 0;
    // A line without this field means compression is on.
    s.compress = f[8].isEmpty() || f[8] == u"1"_s;
    return s;
}

QString FormatSettings(const BackupSettings& s)
{
    QString hours;
    for (bool h : s.schedule)
        hours += h ? u'1' : u'0';
    // The order must match the indexes in ParseSettings. The empty text holds the place of field
    // 6, which is not read, and the closing ";" is needed because ParseSettings drops whatever
    // follows the last one.
    return QStringList{s.server, s.database, s.defaultPassword ? u"1"_s : u"0"_s, hours, s.unit, s.destination,
                       QString(), QString::number(s.namingRule), s.compress ? u"1"_s : u"0"_s}
               .join(u';')
           + u';';
}

std::optional<BackupSettings> ReadSettings(const QString& path)
{
    QFile f(path);
    // nullopt means the file could not be opened. An empty file still gives settings, with blank
    // fields.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    return ParseSettings(in.readLine());
}

QString WriteSettings(const QString& path, const BackupSettings& s)
{
    // The result is the message to show, empty on success. The checks come before the file is
    // opened because Truncate would already have wiped the old settings.
    if (s.server.trimmed().isEmpty())
        return u"Servidor em branco!"_s;
    if (s.database.trimmed().isEmpty())
        return u"Banco de dados em branco!"_s;
    if (s.unit.trimmed().isEmpty())
        return u"Defina a unidade por favor!"_s;
    if (s.destination.trimmed().isEmpty())
        return u"Defina o caminho por favor!"_s;
    // A ";" would shift the fields after it, and a line break would cut the record, since
    // ReadSettings takes only the first line.
    for (const QString& field : {s.server, s.database, s.destination})
        if (field.contains(u';') || field.contains(u'\n') || field.contains(u'\r'))
            return u"Os campos não podem conter ; nem quebras de linha."_s;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return u"Não foi possível gravar "_s + path;
    f.write(FormatSettings(s).toUtf8() + '\n');
    // Writes are buffered; flushing here brings out a failure, such as a full disk, while it can
    // still be reported.
    return f.flush() ? QString() : u"Não foi possível gravar "_s + path;
}

bool IsComplete(const BackupSettings& s)
{
    return !s.destination.isEmpty() && !s.server.isEmpty() && !s.database.isEmpty();
}

bool IsDue(const BackupSettings& s, const QTime& now)
{
    const QString text = now.toString(u"HH:mm:ss"_s);
    // Entry n - 1 is hour n: entry 0 matches 01:00:00 and entry 23 matches 00:00:00, since 24 % 24
    // is 0. The match lasts one second, so a caller has to ask at least once a second.
    for (int n = 1; n <= 24; ++n)
        if (s.schedule[size_t(n - 1)] && text == QString::number(n % 24).rightJustified(2, u'0') + u":00:00"_s)
            return true;
    return false;
}

// For a database loja on Wednesday, 31 January, rule 1 gives loja_Quarta.zip and rule 3 gives
// loja_31.zip. Names under rules 1 to 3 come round again, so a later backup replaces the older
// one; rule 0 carries the full date and time. An unknown rule gives an empty name.
QString ArchiveName(const QString& database, int rule, const QDateTime& when)
{
    switch (rule) {
    case 0: return database + u'_' + when.toString(u"yyyyMMdd_HHmmss"_s) + u".zip"_s;
    case 1: return database + QString::fromLatin1(kDays[when.date().dayOfWeek() % 7]) + u".zip"_s;
    case 2: return database + u'_' + QString::number(schema::weekOfYear(when.date())) + u".zip"_s;
    case 3: return database + u'_' + QString::number(when.date().dayOfYear()) + u".zip"_s;
    default: return QString();
    }
}

QString ArchiverPath()
{
    // Searches the PATH; the result is empty when zip is not found.
    return QStandardPaths::findExecutable(u"zip"_s);
}

QString ArchiverMissingText()
{
    return u"App para Compactação de Backup não encontrado no diretório padrão.\n\nApp de Backup não poderá funcionar adequadamente."_s;
}

RunResult RunBackup(const db::Settings& connection, const BackupSettings& s, const QString& tempFolder,
                    const QDateTime& when, const std::function<void(const QString&)>& progress)
{
    const auto tell = [&](const QString& text) {
        if (progress)
            progress(text);
    };
    // Settings are checked before any folder or file is created.
    if (s.namingRule < 0 || s.namingRule > 3)
        throw BackupError("Padrão para nome do backup inválido.");
    if (!IsComplete(s))
        throw BackupError("Cadastro de informação não estão completos, preencha por favor!");
    // the database name becomes part of file names: a plain name only
    for (const QChar c : s.database)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'-'))
            throw BackupError((u"Nome de banco de dados inválido para o arquivo de backup: "_s + s.database).toStdString());
    tell(u"Iniciando Backup..."_s);
    if (!QDir().mkpath(tempFolder))
        throw BackupError((u"Não foi possível criar a pasta "_s + tempFolder).toStdString());
    if (!QDir(s.destination).exists())
        throw BackupError((u"A pasta de destino não existe: "_s + s.destination).toStdString());

    tell(u"Gerando Backup..."_s);
    QString bak;
    {
        // A copy, so the caller's settings keep their password. Without the default password flag
        // the connection is opened with an empty one.
        db::Settings settings = connection;
        if (!s.defaultPassword)
            settings.password.clear();
        try {
            // The handle lives only inside the try block, so it is gone before the connection is
            // closed by name.
            QSqlDatabase db = db::open(settings, connectionName());
            bak = schema::GeraBackup(db, settings, tempFolder, s.database, s.namingRule, when);
        } catch (const std::exception& e) {
            // Opening may fail before the connection is registered, so its existence is checked
            // first. Closing it here leaves the name free for the next run.
            if (QSqlDatabase::contains(connectionName()))
                db::close(connectionName());
            throw BackupError(e.what());
        }
        db::close(connectionName());
    }

    RunResult result;
    if (!s.compress) {
        const QString target = schema::backupFileNameByRule(s.destination, s.database, s.namingRule, when);
        tell(u"Copiando Backup para Destino..."_s);
        copyReplacing(bak, target);
        tell(u"Removendo Backup Temporario..."_s);
        QFile::remove(bak);
        result.file = target;
    } else {
        tell(u"Definindo Arquivo Origem..."_s);
        // Swaps the four characters of ".bak" for ".zip" in the same folder, which requires
        // GeraBackup to return a name with that ending.
        const QString archive = bak.left(bak.size() - 4) + u".zip"_s;
        tell(u"Campactando: "_s + bak);
        const QString zip = ArchiverPath();
        if (zip.isEmpty()) {
            // The database has already written its file by now, so it is removed before giving up.
            QFile::remove(bak);
            throw BackupError(ArchiverMissingText().toStdString());
        }
        // the pattern temporary folder + db*.bak, expanded here (no shell)
        QStringList args{u"-j"_s, u"-q"_s, archive};
        // Each path is a separate argument, so spaces need no quoting. The -j option stores the
        // files without their folders.
        for (const QFileInfo& f : QDir(tempFolder).entryInfoList({s.database + u"*.bak"_s}, QDir::Files))
            args << f.absoluteFilePath();
        // zip adds to an archive that already exists, so a leftover one would carry old entries
        // along.
        QFile::remove(archive);
        QProcess p;
        p.start(zip, args);
        // The wait has no time limit, as a large database may take long. A failed start, a crash
        // or a non-zero exit code all count as failure.
        const bool ran = p.waitForStarted() && p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit
                         && p.exitCode() == 0;
        tell(u"Verificando: "_s + archive);
        tell(u"Iniciando Remoção de Arquivo de Bkp..."_s);
        // Takes all .bak files in the temporary folder, whatever their database, and runs before
        // the outcome is judged so that a failed run leaves none behind. Keep no other backups in
        // that folder.
        for (const QFileInfo& f : QDir(tempFolder).entryInfoList({u"*.bak"_s}, QDir::Files))
            QFile::remove(f.absoluteFilePath());
        if (!ran || !QFile::exists(archive)) {
            QFile::remove(archive);
            throw BackupError((u"A compactação do backup falhou: "_s + QString::fromLocal8Bit(p.readAllStandardError()).trimmed())
                                  .toStdString());
        }
        tell(u"Verificando Local de Destino..."_s);
        const QString target = QDir(s.destination).filePath(ArchiveName(s.database, s.namingRule, when));
        tell(u"Enviado Arquivo para Destino..."_s);
        copyReplacing(archive, target);
        tell(u"Removendo Arquivo Temporario..."_s);
        QFile::remove(archive);
        result.file = target;
    }
    // Shows the moment passed in, not the time the run ended.
    result.finished = u"Backup Finalizado: "_s + when.toString(u"dd/MM/yyyy HH:mm:ss"_s);
    tell(result.finished);
    return result;
}

} // namespace guardix
