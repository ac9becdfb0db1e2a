// guardix: the backup of the shop's database, by hand or at the hours set in
// backup.txt (in the workstation's data folder, beside the backups' folder
// bkp), from the notification area. The
// database is the one config.ini names ("--config PATH" names another).

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/ProgramIdentity.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdmDataAccess.h"
#include "core/ui/Screens.h"
#include "programs/guardix/ui/TfrmBackup.h"

#include <QApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    programidentity::identify(u"Guardix"_s);
    coreui::installScreens();
    if (!apppaths::programArguments(app.arguments(), "guardix", "uso: guardix [--config ARQUIVO]"))
        return 2;
    TdmDataAccess access;
    TNucleo nucleo;
    // the connection's settings as every program reads them (checked by
    // connecting once); each run opens a connection of its own
    if (!nucleo.conexao().Connect(u"Guardix"_s))
        return 1;
    const db::Settings connection = nucleo.conexao().ConnectionSettings();
    db::close(Tconexao::mainConnectionName());
    guardixui::TfrmBackup window(connection, apppaths::dataFolder());
    QApplication::setQuitOnLastWindowClosed(false);
    window.show();
    window.Start();
    return app.exec();
}
