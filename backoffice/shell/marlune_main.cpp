// marlune: the back office. The program body creates the data modules, the
// core object and the main window; the start-up runs when the window is
// first shown.

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/shell/BuiltScreens.h"
#include "backoffice/shell/ErrorHandler.h"
#include "backoffice/shell/MarluneStartup.h"
#include "backoffice/shell/OpeningLogin.h"
#include "backoffice/shell/ScreenDispatcher.h"
#include "backoffice/shell/SelfUpdate.h"
#include "backoffice/shell/TfrmMenu.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/AppPaths.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdmDataAccess.h"
#include "core/TdtmSistema.h"
#include "core/Tparametro.h"

#include <QProcess>
#include <QThread>

// The objects here live on the stack and are destroyed in reverse order. The core object is
// declared before the modules, menu and start-up that take it, so it outlives them; keep that
// order when adding one.
int main(int argc, char** argv)
{
    errors::MarluneApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Marlune"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MARLUNE_VERSION));
    QStringList args = app.arguments();
    apppaths::applyConfigArgument(args);

    TdmDataAccess access;
    TNucleo nucleo;
    TdtmSistema log(nucleo);
    TdtmProduto produto(nucleo);
    TdmFinanceiro financeiro(nucleo);

    TfrmMenu menu(nucleo, log);
    RegisterBuiltScreens(menu.dispatcher(), nucleo);
    menu.refreshAvailability();
    menu.dispatcher().endProgram = [&menu] {
        TNucleo::instance()->RequestTermination();
        menu.closeWithoutAsking();
    };

    MarluneStartup startup(nucleo, menu, log, produto, financeiro);
    // This and the callbacks below capture locals by reference, which holds because the locals
    // live until app.exec() has returned.
    startup.login = [&] { return RunOpeningLogin(nucleo, menu); };
    int exitCode = 0;
    // A failed start-up or a termination request during it records exit code 1 before closing,
    // since a normal close would make exec() return 0.
    menu.onFirstShow = [&] {
        const bool running = startup.FormShow();
        if (!running || nucleo.TerminationRequested()) {
            exitCode = 1;
            menu.closeWithoutAsking();
        }
    };
    menu.onActivate = [&] {
        // Activation can come before the connection is open, and the update folder is a parameter
        // read through the core. The termination test also stops a new check once an update has
        // begun closing the program.
        if (!nucleo.conexao().IsConnected() || nucleo.TerminationRequested())
            return;
        selfupdate::Environment env;
        env.executable = QCoreApplication::applicationFilePath();
        env.updateFolder = nucleo.parametro().GetGeralAtualizaExePathServer();
        env.programFolder = apppaths::programFolder();
        env.publicKey = selfupdate::PublicKeyPath();
        env.start = [](const QString& program, const QStringList& a) { return QProcess::startDetached(program, a); };
        // repaint() draws at once, whereas update() would wait for the event loop, which the
        // one-second sleep blocks.
        env.pause = [&menu] {
            menu.repaint();
            QThread::msleep(1000);
        };
        // Termination is requested before closing, so an activation arriving during the close
        // returns at the guard above.
        env.end = [&] {
            nucleo.RequestTermination();
            menu.closeWithoutAsking();
        };
        selfupdate::CheckForNewerExecutable(env);
    };
    QApplication::setQuitOnLastWindowClosed(true);
    menu.showMaximized();
    const int rc = app.exec();
    // A start-up failure takes precedence over the event loop's own result.
    return exitCode ? exitCode : rc;
}
