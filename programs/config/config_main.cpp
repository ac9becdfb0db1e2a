// config: the technicians' configuration program. "--config PATH" names the
// config.ini to use; any other argument is refused with the usage. It
// connects as the system "Config" (which does not register this
// workstation), asks the technician login and then offers
// the template row, the registered computers and the function keys.

#include "backoffice/shell/ui/ErrorHandler.h"
#include "core/AppPaths.h"
#include "core/ProgramIdentity.h"
#include "core/TNucleo.h"
#include "core/TdmDataAccess.h"
#include "core/TdtmSistema.h"
#include "core/ui/Screens.h"
#include "programs/config/ParameterRow.h"
#include "programs/config/ui/ConfigWindows.h"
#include "schema/procedures/Procedures.h"
#include "core/ui/ScreenFit.h"

#include <cstdio>

int main(int argc, char** argv)
{
    errors::MarluneApplication app(argc, argv);
    programidentity::identify(QStringLiteral("Config"));
    coreui::installScreens();
    schema::procedures::installCaller();
    if (!apppaths::programArguments(app.arguments(), "config", "uso: config [--config ARQUIVO]"))
        return 2;

    TdmDataAccess access;
    TNucleo nucleo;
    TdtmSistema log(nucleo);
    errors::ErrorHandler handler(nucleo, log);
    handler.systemName = [] { return config::kLogSystem; };
    handler.userName = [&nucleo] { return nucleo.GetUserName(); };
    handler.install();

    configui::TfrmMenu menu(nucleo);
    // maximised, inside the screen's free area even where no window manager
    // maximises it
    screenfit::placeMaximized(&menu);
    menu.show();
    if (!menu.Start())
        return 1;
    QApplication::setQuitOnLastWindowClosed(true);
    return app.exec();
}
