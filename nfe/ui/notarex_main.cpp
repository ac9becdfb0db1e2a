// notarex: the NF-e issuer. The program body creates the data modules, the
// list window and the entry form, runs the window's creation (connection,
// settings, version and store checks) and shows the list after the
// operator's login; closing the list ends the program. "--config PATH"
// names the config.ini to use.

#include "backoffice/shell/ui/ErrorHandler.h"
#include "core/AppPaths.h"
#include "core/ProgramIdentity.h"
#include "core/TNucleo.h"
#include "core/TdmDataAccess.h"
#include "core/ui/Screens.h"
#include "nfe/ui/NotarexStartup.h"
#include "nfe/ui/TfrmListaNFe.h"
#include "report/PageOutput.h"
#include "report/ui/ReportPrinter.h"
#include "schema/Catalogue.h"
#include "schema/procedures/Procedures.h"
#include "core/ui/ScreenFit.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    errors::MarluneApplication app(argc, argv);
    programidentity::identify(QStringLiteral("Notarex"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Notarex"));
    coreui::installScreens();
    report::installPageOutput(std::make_shared<reportui::SystemPageOutput>());
    schema::procedures::installCaller();
    // the text boxes take their columns' widths from the catalogue
    schema::installColumnWidths();
    if (!apppaths::programArguments(app.arguments(), "notarex", "uso: notarex [--config ARQUIVO]"))
        return 2;

    TdmDataAccess access;
    TNucleo nucleo;
    NotarexStartup startup(nucleo);
    if (!startup.Run())
        return 1;
    TfrmListaNFe& window = *startup.window();
    QApplication::setQuitOnLastWindowClosed(true);
    // maximised, inside the screen's free area even where no window manager
    // maximises it
    screenfit::placeMaximized(&window);
    window.show();
    if (!window.FormShow() || nucleo.TerminationRequested())
        return 1;
    return app.exec();
}
