// cupomar: the NFC-e console as a program of its own. "--config PATH" names
// the config.ini to use (any other argument is refused with the usage);
// closing the console ends the program.

#include "backoffice/shell/ui/ErrorHandler.h"
#include "core/AppPaths.h"
#include "core/ProgramIdentity.h"
#include "core/TNucleo.h"
#include "core/TdmDataAccess.h"
#include "core/ui/Screens.h"
#include "programs/cupomar/CupomarStartup.h"
#include "report/PageOutput.h"
#include "report/ui/ReportPrinter.h"
#include "schema/procedures/Procedures.h"

#include <cstdio>

int main(int argc, char** argv)
{
    errors::MarluneApplication app(argc, argv);
    programidentity::identify(QStringLiteral("Cupomar"));
    coreui::installScreens();
    // the system's printers and the print preview (the DANFCe reprints)
    report::installPageOutput(std::make_shared<reportui::SystemPageOutput>());
    schema::procedures::installCaller();
    if (!apppaths::programArguments(app.arguments(), "cupomar", "uso: cupomar [--config ARQUIVO]"))
        return 2;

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
