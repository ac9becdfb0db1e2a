// versix: the schema updater. "versix --update --config PATH" runs the update
// steps without the wizard, printing the progress texts, and exits non-zero
// on failure.

#include "core/AppPaths.h"
#include "core/Db.h"
#include "core/TWinini.h"
#include "schema/SchemaUpdate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    apppaths::applyConfigArgument(args);
    if (!args.contains(QStringLiteral("--update"))) {
        std::fprintf(stderr, "usage: versix --update [--config PATH]\n");
        return 2;
    }
    TWinini ini;
    if (!ini.LoadConnectionKeys())
        return 1;
    try {
        db::Settings s = ini.connectionSettings();
        s.applicationName = QStringLiteral("Versix");
        if (s.engine == db::Engine::SQLite)
            QDir().mkpath(QFileInfo(s.database).absolutePath());
        QSqlDatabase d = db::open(s);
        schema::updateDatabase(d, [](const QString& t) { std::printf("%s\n", qPrintable(t)); std::fflush(stdout); });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
