// repolvo: stock replenishment from the warehouse "99" to the stores. It has
// no login of its own; it opens the shop database from config.ini, keeps its
// work rows under the computer's name and watches the connection every
// second. "--config PATH" names the config.ini to use; closing the window
// ends the program.

#include "core/AppPaths.h"
#include "core/Db.h"
#include "core/ProgramIdentity.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TWinini.h"
#include "core/SecretStore.h"
#include "core/TdmDataAccess.h"
#include "core/ui/Screens.h"
#include "programs/repolvo/KeepAlive.h"
#include "programs/repolvo/Replenishment.h"
#include "programs/repolvo/ui/TfrmListaReposicao.h"
#include "schema/Catalogue.h"
#include "core/ui/ScreenFit.h"

#include <QApplication>
#include <QSysInfo>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    programidentity::identify(u"Repolvo"_s);
    QGuiApplication::setApplicationDisplayName(u"REPOLVO"_s);
    coreui::installScreens();
    schema::installColumnWidths();
    if (!apppaths::programArguments(app.arguments(), "repolvo", "uso: repolvo [--config ARQUIVO]"))
        return 2;

    TdmDataAccess access;
    TNucleo nucleo;
    nucleo.SetStartupMode(5);
    // The program keeps running without its database: the light stays red
    // and "Conectar" tries again.
    Tconexao& conexao = nucleo.conexao();
    const QString name = Tconexao::mainConnectionName();
    QString error;
    if (conexao.LoadIniSettings()) {
        try {
            conexao.BuildPasswordClause();
            error = repolvo::KeepAlive::Open(conexao.ConnectionSettings(), name);
        } catch (const SecretStoreError& e) {
            error = QString::fromUtf8(e.what());
        }
    } else {
        error = u"config.ini"_s;
    }
    if (!error.isEmpty()) {
        const QString nl = u"\n\r"_s;
        prompts::error(u"ERRO ADO.DB !!!"_s + nl + u" "_s + nl + u"OCORREU UM ERRO NA TENTATIVA DE CONEXÃO ADO AO"_s + nl
                       + u"SERVIDOR DO SISTEMA."_s + nl + u" "_s + nl + u"VERIFIQUE SE O SERVIDOR ESTÁ FUNCIONANDO, OU"_s + nl
                       + u"SE A CONEXÃO ADO UTILIZADA ESTÁ CORRETAMENTE"_s + nl + u"CONFIGURADA."_s + nl + u"SERVIDOR: "_s
                       + conexao.GetServerName() + nl + u"BANCO: "_s + conexao.GetDatabaseName() + nl + u"ERROR: "_s + error + nl
                       + u"EM CASO DE DÚVIDA CONSULTE O SUPORTE TÉCNICO"_s);
    }
    // the connection by name: it is registered even while closed
    if (!QSqlDatabase::contains(name))
        QSqlDatabase::addDatabase(conexao.ConnectionSettings().engine == db::Engine::PostgreSQL ? u"QPSQL"_s : u"QSQLITE"_s, name);
    repolvo::Replenishment rules(db::connection(name), QSysInfo::machineHostName().left(20));
    rules.LoadStoreNames(TWinini::ResolveIniPath(u"config.ini"_s));
    repolvo::KeepAlive keepAlive(name, conexao.ConnectionSettings());
    repolvoui::TfrmListaReposicao window(rules, keepAlive, conexao.GetServerName(), conexao.GetDatabaseName());
    QApplication::setQuitOnLastWindowClosed(true);
    // maximised, inside the screen's free area even where no window manager
    // maximises it
    screenfit::placeMaximized(&window);
    window.show();
    return app.exec();
}
