// pontalvo: the till. The program body builds the data-access module and
// the core object, runs the start-up and shows the sale screen; closing the
// sale screen ends the program. "--config PATH" names the config.ini to use.

#include "backoffice/shell/ui/ErrorHandler.h"
#include "core/AppPaths.h"
#include "core/ProgramIdentity.h"
#include "core/TNucleo.h"
#include "core/TdmDataAccess.h"
#include "core/access/LoginHost.h"
#include "core/ui/Screens.h"
#include "nfce/ui/TillNfceHost.h"
#include "pos/ui/PontalvoStartup.h"
#include "pos/ui/TfrmOrcamento.h"
#include "report/PageOutput.h"
#include "report/ui/ReportPrinter.h"
#include "schema/Catalogue.h"
#include "schema/procedures/Procedures.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // 1. errors no window handles reach the sale screen's error handler
    errors::MarluneApplication app(argc, argv);
    programidentity::identify(QStringLiteral("Pontalvo"));
    coreui::installScreens();
    // the system's printers and the print preview (the TEF receipts, the
    // customer's return note, the cash lists)
    report::installPageOutput(std::make_shared<reportui::SystemPageOutput>());
    // the NFC-e the till hosts
    nfceui::installTillNfce();
    schema::procedures::installCaller();
    // the text boxes take their columns' widths from the catalogue
    schema::installColumnWidths();
    if (!apppaths::programArguments(app.arguments(), "pontalvo", "uso: pontalvo [--config ARQUIVO]"))
        return 2;

    // 2.
    TdmDataAccess access;
    TNucleo nucleo;
    TillLoginHost loginHost(nucleo);
    login::installHost(&loginHost);
    PontalvoStartup startup(nucleo);
    // 3.-11.; with a failed connection there is no main window and the program ends
    if (!startup.Run())
        return 1;
    TfrmOrcamento& screen = *startup.screen();
    loginHost.setScreen(&screen);
    QApplication::setQuitOnLastWindowClosed(true);
    screen.showOnScreen();
    if (!screen.FormShow() || nucleo.TerminationRequested())
        return 1;
    // 12.
    const int code = app.exec();
    login::installHost(nullptr);
    return code;
}
