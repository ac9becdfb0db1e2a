// vestrane: the back office's edition for clothing shops. The program body
// creates the shared data modules, the core object and the main window with
// the edition's menu; the start-up runs when the window is first shown.

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/shell/ui/ErrorHandler.h"
#include "backoffice/shell/ui/OpeningLogin.h"
#include "backoffice/shell/ui/ScreenDispatcher.h"
#include "backoffice/shell/ui/TfrmMenu.h"
#include "backoffice/stock/TdtmProduto.h"
#include "clothing/ui/VestraneScreens.h"
#include "clothing/ui/VestraneStartup.h"
#include "core/AppPaths.h"
#include "core/ProgramIdentity.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdmDataAccess.h"
#include "core/TdtmSistema.h"
#include "core/access/LoginHost.h"
#include "core/ui/Screens.h"
#include "report/PageOutput.h"
#include "schema/Catalogue.h"
#include "schema/procedures/Procedures.h"

#include <cstdio>

// Sets up process-wide services first, then builds the data modules and the menu on one TNucleo,
// and hands the menu a callback into the start-up before the event loop runs. Everything lives on
// this function's stack, so it lasts until the loop has ended.
int main(int argc, char** argv)
{
    errors::MarluneApplication app(argc, argv);
    programidentity::identify(QStringLiteral("Vestrane"));
    coreui::installScreens();
    report::installPageOutput(std::make_shared<pickers::BackOfficePageOutput>());
    schema::procedures::installCaller();
    schema::installColumnWidths();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Quorvel Vestrane"));
    // Refused arguments end the program with code 2 before any data module or window exists.
    if (!apppaths::programArguments(app.arguments(), "vestrane", "uso: vestrane [--config ARQUIVO]"))
        return 2;

    // Locals are destroyed in reverse order, so access and nucleo outlive the modules and the menu
    // declared after them.
    TdmDataAccess access;
    TNucleo nucleo;
    TdtmSistema log(nucleo);
    TdtmProduto produto(nucleo);
    TdmFinanceiro financeiro(nucleo);

    TfrmMenu menu(nucleo, log, vestrane::edition());
    vestrane::RegisterScreens(menu.dispatcher(), nucleo);
    MenuLoginHost loginHost(menu);
    // Only the address is handed over, so loginHost must outlive every login made through it.
    login::installHost(&loginHost);
    VestraneStartup startup(nucleo, menu, log, produto, financeiro);
    // Set before PrepareProgram receives the callback, so FormShow cannot run without it.
    startup.login = [&] { return RunOpeningLogin(nucleo, menu); };
    int exitCode = 0;
    menu.PrepareProgram([&] { return startup.FormShow(); }, exitCode);
    QApplication::setQuitOnLastWindowClosed(true);
    menu.ShowMaximised();
    const int rc = app.exec();
    // A non-zero exitCode wins over the loop's result: 1 with rc 0 returns 1, while 0 returns rc.
    return exitCode ? exitCode : rc;
}
