// transdal: the data-movement program. It starts in the notification area;
// its timer runs the schedules of the table agendamento, and its console
// exports, imports and sends packages between the stores.
// "--config PATH" names the config.ini to use.

#include "core/AppPaths.h"
#include "core/Db.h"
#include "core/IniFile.h"
#include "core/ProgramIdentity.h"
#include "core/Prompt.h"
#include "core/SecretStore.h"
#include "core/TNucleo.h"
#include "core/TdmDataAccess.h"
#include "core/TdtmSistema.h"
#include "core/TWinini.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/ui/Screens.h"
#include "programs/transdal/TdtmDB.h"
#include "programs/transdal/ui/TfrmMainForm.h"
#include "backoffice/shell/ui/ErrorHandler.h"
#include "programs/transdal/Backup.h"
#include "schema/Catalogue.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>

#include <cstdio>

int main(int argc, char** argv)
{
    errors::MarluneApplication app(argc, argv);
    programidentity::identify(QStringLiteral("Transdal"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Transdal"));
    coreui::installScreens();
    schema::installColumnWidths();
    QStringList args = app.arguments();
    apppaths::applyConfigArgument(args);
    args.removeFirst();
    if (!args.isEmpty()) {
        std::fprintf(stderr, "transdal: argumento desconhecido: %s\nuso: transdal [--config ARQUIVO]\n", qPrintable(args.join(QLatin1Char(' '))));
        return 2;
    }
    // one copy per computer and user
    QLockFile lock(QDir::temp().filePath(QStringLiteral("transdal-%1.lock").arg(qEnvironmentVariable("USER"))));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        prompts::info(QStringLiteral("Você não pode executar outra cópia do aplicativo do Transdal"));
        return 1;
    }

    TdmDataAccess access;
    TNucleo nucleo;
    nucleo.SetStartupMode(6);
    if (!nucleo.conexao().Connect(QStringLiteral("Marlune")))
        return 1;
    TdtmSistema sistema(nucleo);
    const IniFile ini(nucleo.winini().iniPath().isEmpty() ? TWinini::ResolveIniPath(QStringLiteral("config.ini")) : nucleo.winini().iniPath());
    QString ftpPassword, backupPassword;
    try {
        const SecretStore secrets = SecretStore::fromIni(ini);
        ftpPassword = secrets.get(transdal::Settings::ftpPasswordName()).value_or(QString());
        backupPassword = secrets.get(transdal::backupPasswordName()).value_or(QString());
    } catch (const SecretStoreError& e) {
        prompts::error(QString::fromUtf8(e.what()));
    }
    transdal::TdtmDB dm(db::connection(Tconexao::mainConnectionName()), transdal::Settings::read(ini, ftpPassword));
    Tparametro& p = nucleo.parametro();
    dm.centralCode = QStringLiteral("00") + p.GetIdCentralTransdal().trimmed().right(2);
    dm.idEstoqueAcabado = p.GetIdEstoqueAcabado().trimmed();
    dm.permiteSobrescreverVendaCentral = p.GetPermiteSobrescreverVendaCentral();
    dm.permiteSobrescreverProdutoCentral = p.GetPermiteSobrescreverProdutoCentral();
    dm.errorLog = [&](const QString& user, const QString& message) {
        sistema.WriteErrorLog(QStringLiteral("Transdal"), user, message, QString(), QStringLiteral("TfrmMainForm"));
    };
    dm.systemLog = [&](const QString& user, const QString& operation) { sistema.WriteSystemLog(QStringLiteral("Transdal"), user, operation); };

    transdalui::TfrmMainForm console(nucleo, dm);
    console.backupPassword = backupPassword;
    // errors no window handles: a lost connection is reconnected silently,
    // any other is logged and shown
    errors::ErrorHandler handler(nucleo, sistema);
    handler.reconnect = [&nucleo] { return nucleo.conexao().Connect(QStringLiteral("Transdal"), QString(), true, QString()); };
    handler.systemName = [] { return QStringLiteral("Transdal"); };
    handler.userName = [&console] { return console.userName; };
    handler.install();
    QApplication::setQuitOnLastWindowClosed(false);
    const int rc = app.exec();
    handler.uninstall();
    return rc;
}
