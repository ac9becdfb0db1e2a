// cupomar: the NFC-e console as a program of its own. "--config PATH" names
// the config.ini to use; closing the console ends the program.

#include "backoffice/shell/ui/ErrorHandler.h"
#include "core/AppPaths.h"
#include "core/ProgramIdentity.h"
#include "core/TNucleo.h"
#include "core/TdmDataAccess.h"
#include "core/ui/Screens.h"
#include "programs/cupomar/CupomarStartup.h"
#include "schema/procedures/Procedures.h"

int main(int argc, char** argv)
{
    errors::MarluneApplication app(argc, argv);
    programidentity::identify(QStringLiteral("Cupomar"));
    coreui::installScreens();
    schema::procedures::installCaller();
    QStringList args = app.arguments();
    apppaths::applyConfigArgument(args);

    TdmDataAccess access;
    TNucleo nucleo;
    CupomarStartup startup(nucleo);
    if (!startup.Create())
        return 1;
    QApplication::setQuitOnLastWindowClosed(true);
    if (!startup.Show())
        return 1;
    return app.exec();
}
