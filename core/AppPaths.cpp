#include "core/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace apppaths {

namespace {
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
} // namespace

QString programFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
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
    configPath() = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

void applyConfigArgument(QStringList& args)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args.at(i);
        if (a == u"--config" && i + 1 < args.size()) {
            setConfigOverride(args.at(i + 1));
            args.remove(i, 2);
            return;
        }
        if (a.startsWith(u"--config=")) {
            setConfigOverride(a.mid(9));
            args.remove(i);
            return;
        }
    }
}

QString findCaseInsensitive(const QString& folder, const QString& name)
{
    QDir dir(folder);
    const QString exact = dir.filePath(name);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return exact;
}

} // namespace apppaths
