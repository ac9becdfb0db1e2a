// marlune: the back office. The program body creates the data modules, the
// core object and the main window; the start-up runs when the window is
// first shown.

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/shell/ui/BuiltScreens.h"
#include "backoffice/shell/ui/ErrorHandler.h"
#include "backoffice/shell/FirstAdministrator.h"
#include "backoffice/shell/ui/MarluneStartup.h"
#include "backoffice/shell/ui/OpeningLogin.h"
#include "core/ProgramIdentity.h"
#include "core/SecretStore.h"
#include "core/access/LoginHost.h"
#include "schema/Catalogue.h"
#include "schema/procedures/Procedures.h"
#include "backoffice/shell/ui/ScreenDispatcher.h"
#include "backoffice/shell/SelfUpdate.h"
#include "backoffice/shell/ui/TfrmMenu.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/AppPaths.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdmDataAccess.h"
#include "core/TdtmSistema.h"
#include "core/Tparametro.h"
#include "core/TWinini.h"
#include "core/ui/Screens.h"
#include "report/PageOutput.h"
#include "report/ui/ReportPrinter.h"

#include <cstdio>

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

namespace {

// marlune --create-admin: the first administrator of a new installation.
// Its password is printed once here and kept only as a hash.
// Run without a screen: the core's messages go to standard error.
int createAdministrator()
{
    TWinini ini;
    if (!ini.LoadConnectionKeys())
        return 1;
    const QString refused = QStringLiteral(" Nenhum administrador foi criado.");
    try {
        db::Settings s = ini.connectionSettings();
        s.applicationName = QStringLiteral("Marlune");
        s.fileCheck = db::FileCheck::Quick;
        // the administrator goes into an existing database: opening an absent
        // SQLite file would create an empty one, and an empty file would get
        // a header written
        if (s.engine == db::Engine::SQLite) {
            const QString problem = Tconexao::SqliteFileProblem(s.database, ini.iniPath(), false);
            if (!problem.isEmpty()) {
                std::fprintf(stderr, "%s\n", qPrintable(problem + refused));
                return 1;
            }
        }
        if (s.engine == db::Engine::PostgreSQL && ini.UsesPassword()) {
            const SecretStore secrets = SecretStore::fromIni(ini.ini());
            s.password = secrets.get(SecretStore::databasePasswordName())
                             .value_or(secrets.get(SecretStore::databaseDefaultPasswordName()).value_or(QString()));
        }
        // the command's connection is closed however the command ends
        const auto closeSetup = qScopeGuard([] { db::close(QStringLiteral("setup")); });
        QSqlDatabase d = db::open(s, QStringLiteral("setup"));
        // only into a database the updater has brought to this version
        const QString build = firstadmin::DatabaseBuild(d);
        const QString expected = Tconexao::FormatVersionText(programidentity::buildVersion());
        if (build != expected) {
            std::fprintf(stderr, "%s\n",
                         qPrintable(QStringLiteral("A atualização do banco de dados %1 não terminou%2: rode versix --update --config %3.")
                                        .arg(s.database,
                                             build.isEmpty() ? QString() : QStringLiteral(" (ele está na versão %1, o programa é da %2)").arg(build, expected),
                                             ini.iniPath())
                                    + refused));
            return 1;
        }
        const QString password = firstadmin::CreateFirstAdministrator(d);
        if (password.isEmpty()) {
            std::printf("Já existe um administrador: nenhuma senha nova foi gerada.\n");
        } else {
            std::printf("Administrador inicial criado: usuário %s, senha %s\n"
                        "Anote a senha: ela não será mostrada de novo. Troque-a em Sistema > Usuários.\n",
                        qPrintable(firstadmin::kUserName), qPrintable(password));
        }
        std::fflush(stdout);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(QString::fromUtf8(e.what()) + refused));
        return 1;
    }
    return 0;
}

// The arguments the back office takes; anything else is refused.
constexpr const char* kUsage = "uso: marlune [--config ARQUIVO]\n"
                               "     marlune --create-admin [--config ARQUIVO]";

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--create-admin") == 0) {
            // a set-up command: no window
            QCoreApplication setup(argc, argv);
            programidentity::identify(QStringLiteral("Marlune"));
            if (!apppaths::programArguments(setup.arguments(), "marlune", kUsage, {QStringLiteral("--create-admin")}))
                return 2;
            return createAdministrator();
        }
    }

    errors::MarluneApplication app(argc, argv);
    programidentity::identify(QStringLiteral("Marlune"));
    // the core's boxes and pickers on screen
    coreui::installScreens();
    // the printouts' printers and preview window
    report::installPageOutput(std::make_shared<pickers::BackOfficePageOutput>());
    // the database routines the screens call by name through the connection
    schema::procedures::installCaller();
    // the text boxes take their columns' widths from the catalogue
    schema::installColumnWidths();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Quorvel Marlune"));
    if (!apppaths::programArguments(app.arguments(), "marlune", kUsage))
        return 2;

    TdmDataAccess access;
    TNucleo nucleo;
    TdtmSistema log(nucleo);
    TdtmProduto produto(nucleo);
    TdmFinanceiro financeiro(nucleo);

    TfrmMenu menu(nucleo, log);
    RegisterBuiltScreens(menu.dispatcher(), nucleo);
    MenuLoginHost loginHost(menu);
    login::installHost(&loginHost);
    MarluneStartup startup(nucleo, menu, log, produto, financeiro);
    startup.login = [&] { return RunOpeningLogin(nucleo, menu); };
    int exitCode = 0;
    // every window of the program shows its picture, never the toolkit's
    menu.PrepareProgram([&] { return startup.FormShow(); }, exitCode);
    menu.onActivate = [&] {
        if (!nucleo.conexao().IsConnected() || nucleo.TerminationRequested())
            return;
        selfupdate::CheckForNewerExecutable(selfupdate::ProgramEnvironment(
            nucleo.parametro().GetGeralAtualizaExePathServer(),
            [&menu] {
                menu.repaint();
                QThread::msleep(1000);
            },
            [&] {
                nucleo.RequestTermination();
                menu.closeWithoutAsking();
            }));
    };
    QApplication::setQuitOnLastWindowClosed(true);
    menu.ShowMaximised();
    const int rc = app.exec();
    return exitCode ? exitCode : rc;
}
