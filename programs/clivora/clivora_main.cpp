// clivora: the attendance program. "--config PATH" names the config.ini to
// use; the single argument "MENU" (any case) shows the start screen between
// attendances. The program ends with its main screen.

#include "attendance/ui/AttendanceStartup.h"
#include "attendance/ui/TfrmOrcamento.h"
#include "backoffice/shell/ui/ErrorHandler.h"
#include "core/AppPaths.h"
#include "core/ProgramIdentity.h"
#include "core/TNucleo.h"
#include "core/TdmDataAccess.h"
#include "core/access/LoginHost.h"
#include "core/ui/ScreenFit.h"
#include "core/ui/Screens.h"
#include "report/PageOutput.h"
#include "report/ui/ReportPrinter.h"
#include "schema/Catalogue.h"
#include "schema/procedures/Procedures.h"

#include <QApplication>

int main(int argc, char** argv)
{
    errors::MarluneApplication app(argc, argv);
    programidentity::identify(QStringLiteral("Clivora"));
    coreui::installScreens();
    // the system's printers and the print preview (the recorded documents)
    report::installPageOutput(std::make_shared<reportui::SystemPageOutput>());
    schema::procedures::installCaller();
    schema::installColumnWidths();
    // "MENU", in any case, is the one argument besides the config.ini
    const std::optional<QStringList> args =
        apppaths::programArguments(app.arguments(), "clivora", "uso: clivora [--config ARQUIVO] [MENU]", {QStringLiteral("MENU")}, Qt::CaseInsensitive);
    if (!args)
        return 2;

    TdmDataAccess access;
    TNucleo nucleo;
    attendanceui::AttendanceLoginHost loginHost(nucleo);
    login::installHost(&loginHost);
    attendanceui::AttendanceStartup startup(nucleo);
    if (!startup.Run(*args))
        return 1;
    attendanceui::TfrmOrcamento& screen = *startup.screen();
    loginHost.setScreen(&screen);
    QApplication::setQuitOnLastWindowClosed(true);
    // maximised, inside the screen's free area even where no window manager
    // maximises it
    screenfit::placeMaximized(&screen);
    screen.show();
    if (!screen.FormShow() || nucleo.TerminationRequested())
        return 1;
    const int code = app.exec();
    login::installHost(nullptr);
    return code;
}
