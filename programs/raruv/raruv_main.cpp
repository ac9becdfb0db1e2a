// raruv: the price-check kiosk. "--config PATH" names the config.ini to
// use (any other argument is refused with the usage); closing the window
// ends the program.

#include "backoffice/shell/ui/ErrorHandler.h"
#include "core/AppPaths.h"
#include "core/ProgramIdentity.h"
#include "core/TNucleo.h"
#include "core/TdmDataAccess.h"
#include "core/ui/ScreenFit.h"
#include "core/ui/Screens.h"
#include "pos/ui/RaruvStartup.h"
#include "pos/ui/TfrmRaruv.h"
#include "schema/procedures/Procedures.h"

#include <cstdio>

int main(int argc, char** argv)
{
    errors::MarluneApplication app(argc, argv);
    programidentity::identify(QStringLiteral("Raruv"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("RARUV DE CONSULTA"));
    coreui::installScreens();
    schema::procedures::installCaller();
    if (!apppaths::programArguments(app.arguments(), "raruv", "uso: raruv [--config ARQUIVO]"))
        return 2;

    TdmDataAccess access;
    TNucleo nucleo;
    RaruvStartup startup(nucleo);
    if (!startup.Run())
        return 1;
    TfrmRaruv* window = startup.window();
    screenfit::placeMaximized(window);
    window->show();
    QObject::connect(window, &QDialog::finished, &app, &QCoreApplication::quit);
    return app.exec();
}
