/*
 * Works out the paths of the configuration, data, work and shipped files. Three process-wide
 * overrides (program folder, config path, data folder) are consulted first, and an empty one means
 * not set. The data folder depends on the config file, whose place depends on the program folder,
 * so an override should be set before the paths under it are asked for. Nothing is cached apart
 * from the overrides: each call looks at the disk again.
 */
#include "core/AppPaths.h"

#include "core/DataFolder.h"
#include "core/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>

namespace apppaths {

namespace {
// A static inside a function is built on first use, so the overrides work even when called during
// static initialisation.
QString& folderOverride()
{
    static QString f;
    return f;
}
QString& configPath()
{
    static QString p;
    return p;
}
QString& dataOverride()
{
    static QString d;
    return d;
}
// $XDG_DATA_HOME/quorvel
QString defaultDataFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("quorvel"));
}
} // namespace

QString programFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    // Qt knows the executable's folder only once the application object exists; before that the
    // current directory stands in.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void setProgramFolder(const QString& folder)
{
    folderOverride() = folder;
}

QString configOverride()
{
    return configPath();
}

void setConfigOverride(const QString& path)
{
    // Made absolute at once, so a later change of the current directory cannot point it at another
    // file. An empty path clears the override.
    configPath() = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

void applyConfigArgument(QStringList& args)
{
    for (int i = 0; i < args.size(); ++i) {
        // This is a copy because the entry is removed from the list while its text is still
        // needed.
        const QString a = args.at(i);
        // A "--config" with no value after it stays in the list, where programArguments refuses it
        // unless it is accepted there.
        if (a == u"--config" && i + 1 < args.size()) {
            setConfigOverride(args.at(i + 1));
            args.remove(i, 2);
            return;
        }
        if (a.startsWith(u"--config=")) {
            // "--config=" is 9 characters long, so the rest is the path; with nothing after it the
            // override is cleared.
            setConfigOverride(a.mid(9));
            args.remove(i);
            return;
        }
    }
}

std::optional<QStringList> programArguments(QStringList args, const char* program, const char* usage,
                                            const QStringList& accepted, Qt::CaseSensitivity cs)
{
    applyConfigArgument(args);
    // The name goes only now, and the check is needed because removeFirst requires a list that is
    // not empty.
    if (!args.isEmpty())
        args.removeFirst();
    QStringList unknown;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // Looks only at the arguments before this one, so with "/a /a" the first passes and the
        // second is reported, even though "/a" is accepted.
        const bool again = args.mid(0, i).contains(a, cs);
        if (again || !accepted.contains(a, cs))
            unknown << a;
    }
    if (unknown.isEmpty())
        return args;
    std::fprintf(stderr, "%s: argumento desconhecido: %s\n%s\n", program, qPrintable(unknown.join(QLatin1Char(' '))), usage);
    return std::nullopt;
}

QString configFile()
{
    // A path given explicitly is returned even when no such file exists; there is no falling back
    // to the other places.
    if (!configPath().isEmpty())
        return configPath();
    const QString beside = findCaseInsensitive(programFolder(), QStringLiteral("config.ini"));
    if (QFileInfo::exists(beside))
        return beside;
    const QString data = findCaseInsensitive(defaultDataFolder(), QStringLiteral("config.ini"));
    // none anywhere: the one beside the program is the one reported missing
    return QFileInfo::exists(data) ? data : beside;
}

QString dataFolder()
{
    if (!dataOverride().isEmpty())
        return dataOverride();
    const QString ini = configFile();
    if (QFileInfo(ini).isFile()) {
        const QString named = IniFile(ini).readString(QStringLiteral("Pastas"), QStringLiteral("DADOS")).trimmed();
        // A relative DADOS is taken from the config file's folder, not the current directory:
        // "../dados" in /opt/app/config.ini gives /opt/dados. An absolute one is used as it is.
        if (!named.isEmpty())
            return QDir::cleanPath(QDir(QFileInfo(ini).absolutePath()).filePath(named));
    }
    return defaultDataFolder();
}

void setDataFolder(const QString& folder)
{
    dataOverride() = folder;
}

QString workFolder()
{
    const QString folder = findCaseInsensitive(dataFolder(), QStringLiteral("Temp"));
    // The folder is created when missing; an empty result tells the caller that this failed.
    return QDir().mkpath(folder) ? folder : QString();
}

QString tillFolder(const QString& till)
{
    QString name = QStringLiteral("Caixa");
    // the till's number names a folder: letters and digits only
    for (const QChar c : till.trimmed())
        name += c.isLetterOrNumber() ? c : QChar(u'_');
    // Till "01" gives Caixa01 and "0/1" gives Caixa0_1, so a separator in the number cannot lead
    // to another folder. An existing Temp in other case is reused.
    const QString folder = QDir(findCaseInsensitive(dataFolder(), QStringLiteral("TEMP"))).filePath(name);
    return QDir().mkpath(folder) ? folder : QString();
}

QString sharedDataFolder()
{
    // where the executable really is: the files ship with it, wherever the
    // program's own folder has been set to (its config.ini, in the tests)
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    // For an installed program, /usr/bin leads to /usr/share/quorvel; if that folder is missing,
    // the executable's own folder is used.
    if (QFileInfo(program).fileName() == u"bin") {
        const QString installed = QDir::cleanPath(QDir(program).filePath(QStringLiteral("../share/quorvel")));
        if (QFileInfo(installed).isDir())
            return installed;
    }
    return program;
}

QString shippedPath(const QString& relative)
{
    return QDir::cleanPath(QDir(sharedDataFolder()).filePath(relative));
}

QString findCaseInsensitive(const QString& folder, const QString& name)
{
    QDir dir(folder);
    // The exact name wins over entries differing only in case. Entries are bare names, so a name
    // containing a subfolder can match only exactly.
    const QString exact = dir.filePath(name);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    // A path comes back even when nothing matched, so callers must test for existence or create it
    // themselves.
    return exact;
}

} // namespace apppaths
