// tactivo: the touch attendance program. "--config PATH" names the
// config.ini to use; the single argument "MENU" (any case) shows the start
// screen after each sale. The program ends with its pre-sale screen.

#include "attendance/tactivo/ui/TfrmOrcamento.h"
#include "attendance/tactivo/ui/TouchKeyboard.h"
#include "attendance/ui/AttendanceStartup.h"
#include "backoffice/shell/ui/ErrorHandler.h"
#include "backoffice/shell/ui/GeneralSettings.h"
#include "core/AppPaths.h"
#include "core/ProgramIdentity.h"
#include "core/TNucleo.h"
#include "core/TdmDataAccess.h"
#include "core/access/LoginHost.h"
#include "core/ui/Screens.h"
#include "report/PageOutput.h"
#include "report/ui/ReportPrinter.h"
#include "schema/Catalogue.h"
#include "schema/procedures/Procedures.h"
#include "core/ui/ScreenFit.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    errors::MarluneApplication app(argc, argv);
    programidentity::identify(QStringLiteral("Tactivo"));
    coreui::installScreens();
    // the system's printers and the print preview (the recorded documents)
    report::installPageOutput(std::make_shared<reportui::SystemPageOutput>());
    // a touch on any text box brings up the on-screen keyboard
    tactivoui::AttachKeyboardToEveryBox();
    schema::procedures::installCaller();
    schema::installColumnWidths();
    // "MENU", in any case, is the one argument besides the config.ini
    const std::optional<QStringList> args =
        apppaths::programArguments(app.arguments(), "tactivo", "uso: tactivo [--config ARQUIVO] [MENU]", {QStringLiteral("MENU")}, Qt::CaseInsensitive);
    if (!args)
        return 2;

    TdmDataAccess access;
    TNucleo nucleo;
    TillLoginHost loginHost(nucleo);
    login::installHost(&loginHost);
    attendanceui::AttendanceStartup startup(nucleo, attendanceui::StartupProfile::Touch());
    if (!startup.Run(*args))
        return 1;
    tactivoui::TfrmOrcamento screen(nucleo, startup.log(), startup.venda(), startup.produto(), startup.dm2(), startup.empresa(),
                                    startup.fiscal(), startup.clientes(), startup.finance(), startup.session());
    // the touch screen made, the start-up's splash goes (the attendance's
    // own screen closes it as it is made)
    geral::CloseSplash();
    loginHost.setLabelWriter([&screen](const QString& userLabel, const QString& openingLabel) {
        screen.lblUsuario->setText(userLabel);
        screen.lblDataAbt->setText(openingLabel);
    });
    QApplication::setQuitOnLastWindowClosed(true);
    // maximised, inside the screen's free area even where no window manager
    // maximises it
    screenfit::placeMaximized(&screen);
    screen.show();
    if (!screen.FormShow() || nucleo.TerminationRequested()) {
        login::installHost(nullptr);
        return 1;
    }
    const int code = app.exec();
    login::installHost(nullptr);
    return code;
}
