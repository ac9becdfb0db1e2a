// precolux: the shop floor's product and price search. "--config PATH"
// names the config.ini to use; closing the window (or Esc in the criteria)
// ends the program.

#include "backoffice/shell/ui/ErrorHandler.h"
#include "core/AppPaths.h"
#include "core/ProgramIdentity.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdmDataAccess.h"
#include "core/ui/Screens.h"
#include "programs/precolux/PriceSearch.h"
#include "programs/precolux/ui/TfrmPesquisa.h"
#include "schema/procedures/Procedures.h"
#include "core/ui/ScreenFit.h"

#include <QApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    errors::MarluneApplication app(argc, argv);
    programidentity::identify(u"Precolux"_s);
    QGuiApplication::setApplicationDisplayName(u"PRECOLUX"_s);
    coreui::installScreens();
    schema::procedures::installCaller();
    if (!apppaths::programArguments(app.arguments(), "precolux", "uso: precolux [--config ARQUIVO]"))
        return 2;

    TdmDataAccess access;
    TNucleo nucleo;
    nucleo.SetStartupMode(5);
    if (!nucleo.conexao().Connect(u"Precolux"_s))
        return 1;
    nucleo.GetServerDate();
    precolux::PriceSearch rules(nucleo, precolux::PriceSearch::SettingsOf(nucleo));
    precoluxui::TfrmPesquisa window(nucleo, rules);
    QApplication::setQuitOnLastWindowClosed(true);
    // maximised, inside the screen's free area even where no window manager
    // maximises it
    screenfit::placeMaximized(&window);
    window.show();
    return app.exec();
}
