// dbfolk: dBase and Excel files into the shop's database. "--config PATH"
// names the config.ini to use; closing the window ends the program.

#include "backoffice/shell/ui/ErrorHandler.h"
#include "core/AppPaths.h"
#include "core/Db.h"
#include "core/ProgramIdentity.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdmDataAccess.h"
#include "core/Tparametro.h"
#include "core/ui/Screens.h"
#include "programs/dbfolk/ui/TfrmConversao.h"

#include <QApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    errors::MarluneApplication app(argc, argv);
    programidentity::identify(u"Dbfolk"_s);
    QGuiApplication::setApplicationDisplayName(u"DBFOLK"_s);
    coreui::installScreens();
    // Arguments that are not accepted end the program with code 2, before a connection is tried; a
    // failed connection gives 1.
    if (!apppaths::programArguments(app.arguments(), "dbfolk", "uso: dbfolk [--config ARQUIVO]"))
        return 2;

    // Locals are destroyed in reverse order, so the window goes first, then nucleo, then access.
    TdmDataAccess access;
    TNucleo nucleo;
    nucleo.SetStartupMode(5);
    if (!nucleo.conexao().Connect(u"Dbfolk"_s))
        return 1;
    nucleo.GetServerDate();
    // Read after Connect and only once, so a later change of the parameter does not reach the open
    // window.
    const dbfolk::DateOrder dates =
        nucleo.parametro().GetGeralPadraoConfigWin() ? dbfolk::DateOrder::MonthFirst : dbfolk::DateOrder::DayFirst;
    // Takes the main connection by name, so it has to be built after Connect has succeeded.
    dbfolkui::TfrmConversao window(db::connection(Tconexao::mainConnectionName()), dates);
    QApplication::setQuitOnLastWindowClosed(true);
    window.show();
    return app.exec();
}
