// versix: the schema updater. Without arguments it opens the update wizard;
// "versix --update [--config PATH]" runs the same update steps without the
// wizard, printing the progress texts, and exits non-zero on failure.
// "versix --set-password [--config PATH]" stores the database password, read
// from standard input, in the secret store of config.ini.

#include "schema/Catalogue.h"
#include "schema/procedures/Procedures.h"
#include "core/AppPaths.h"
#include "core/ProgramIdentity.h"
#include "core/TdmDataAccess.h"
#include "core/ui/Screens.h"
#include "schema/ui/TfrmMainMenu.h"
#include "schema/ServerSetup.h"
#include "schema/VersixProgram.h"
#include "core/ui/ScreenFit.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

namespace {
// The arguments the updater takes; anything else is refused.
constexpr const char* kUsage = "uso: versix [--config ARQUIVO]\n"
                               "     versix --update [--config ARQUIVO]\n"
                               "     versix --set-password [--config ARQUIVO]";
} // namespace

int main(int argc, char** argv)
{
    bool commandLine = false;
    bool setPassword = false;
    for (int i = 1; i < argc; ++i) {
        commandLine = commandLine || std::strcmp(argv[i], "--update") == 0;
        setPassword = setPassword || std::strcmp(argv[i], "--set-password") == 0;
    }
    if (setPassword) {
        // a set-up command: no window, no database
        QCoreApplication setup(argc, argv);
        programidentity::identify(QStringLiteral("Versix"));
        if (!apppaths::programArguments(setup.arguments(), "versix", kUsage, {QStringLiteral("--set-password")}))
            return 2;
        return schema::serversetup::setDatabasePassword(stdin, stdout, stderr);
    }
    // the command-line run needs no screen
    std::unique_ptr<QCoreApplication> app = commandLine ? std::make_unique<QCoreApplication>(argc, argv)
                                                        : std::make_unique<QApplication>(argc, argv);
    programidentity::identify(QStringLiteral("Versix"));
    schema::procedures::installCaller();
    // the text boxes take their columns' widths from the catalogue
    schema::installColumnWidths();
    if (!apppaths::programArguments(QCoreApplication::arguments(), "versix", kUsage, {QStringLiteral("--update")}))
        return 2;

    // without a screen every message of the core goes to standard error
    if (!commandLine)
        coreui::installScreens();

    try {
        TdmDataAccess dataAccess;
        schema::VersixProgram program;
        if (commandLine)
            return program.runCommandLine(stdout, stderr);

        schema::TfrmMainMenu mainMenu(program.mainMenuContext());
        // maximised, inside the screen's free area even where no window manager
        // maximises it
        screenfit::placeMaximized(&mainMenu);
        mainMenu.show();
        return app->exec();
    } catch (const std::exception& e) {
        // whatever escaped the program's own handling ends it with its message
        std::fprintf(stderr, "versix: %s\n", e.what());
        return 1;
    }
}
