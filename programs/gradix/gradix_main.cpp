// gradix: the stores' minimum and maximum per product sector. "--config
// PATH" names the config.ini to use; closing the window ends the program.

#include "backoffice/shell/ui/ErrorHandler.h"
#include "core/AppPaths.h"
#include "core/Db.h"
#include "core/ProgramIdentity.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdmDataAccess.h"
#include "core/ui/Screens.h"
#include "programs/gradix/GroupLimits.h"
#include "programs/gradix/ui/TfrmGradix.h"

#include <QApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    errors::MarluneApplication app(argc, argv);
    programidentity::identify(u"Gradix"_s);
    coreui::installScreens();
    // Rejected arguments end the program with code 2 before any database object exists.
    if (!apppaths::programArguments(app.arguments(), "gradix", "uso: gradix [--config ARQUIVO]"))
        return 2;

    TdmDataAccess access;
    TNucleo nucleo;
    nucleo.SetStartupMode(5);
    {
        // The braces limit the notice to the connection attempt; it is destroyed before the window
        // is built, and also on the early return.
        prompts::WaitNotice wait(u"Ativando Conexão com Banco de Dados..."_s);
        if (!nucleo.conexao().Connect(u"Gradix"_s))
            return 1;
    }
    // The connection is looked up only after Connect has succeeded. The window keeps a reference
    // to rules, so rules must be declared first and outlive it.
    gradix::GroupLimits rules(db::connection(Tconexao::mainConnectionName()));
    gradixui::TfrmGradix window(rules);
    QApplication::setQuitOnLastWindowClosed(true);
    window.show();
    return app.exec();
}
