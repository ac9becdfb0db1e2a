// cobrix: the bank-slip program. A sale or a receivable title becomes its
// slips: the remittance file of the configured bank, the PDF and the print.
// "--config PATH" names the config.ini to use; closing the window ends the
// program.

#include "boleto/ui/CobrixStartup.h"
#include "boleto/ui/TfrmGeraBoleto.h"
#include "core/AppPaths.h"
#include "core/ProgramIdentity.h"
#include "core/TNucleo.h"
#include "core/TdmDataAccess.h"
#include "core/ui/Screens.h"
#include "report/PageOutput.h"
#include "report/ui/ReportPrinter.h"
#include "schema/Catalogue.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    programidentity::identify(QStringLiteral("Cobrix"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Cobrix"));
    coreui::installScreens();
    report::installPageOutput(std::make_shared<reportui::SystemPageOutput>());
    schema::installColumnWidths();
    if (!apppaths::programArguments(app.arguments(), "cobrix", "uso: cobrix [--config ARQUIVO]"))
        return 2;

    TdmDataAccess access;
    TNucleo nucleo;
    boletoui::CobrixStartup startup(nucleo);
    if (!startup.Run())
        return 1;
    QApplication::setQuitOnLastWindowClosed(true);
    startup.window().show();
    return app.exec();
}
