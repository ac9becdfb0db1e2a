// transdal: the data-movement program. It starts in the notification area;
// its timer runs the schedules of the table agendamento, and its console
// exports, imports and sends packages between the stores.
// "--config PATH" names the config.ini to use; "--chave-rede" reads the
// chain's package key from standard input into the secret store (the
// technician sets the same key once on every store).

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
#include "programs/transdal/ui/TFormSelecionaServidor.h"
#include "programs/transdal/ui/TfrmMainForm.h"
#include "backoffice/shell/ui/ErrorHandler.h"
#include "programs/transdal/Backup.h"
#include "programs/transdal/SingleInstance.h"
#include "schema/Catalogue.h"

#include <QApplication>
#include <QDir>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    errors::MarluneApplication app(argc, argv);
    programidentity::identify(QStringLiteral("Transdal"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Transdal"));
    coreui::installScreens();
    schema::installColumnWidths();
    const std::optional<QStringList> args = apppaths::programArguments(app.arguments(), "transdal", "uso: transdal [--config ARQUIVO] [--chave-rede]",
                                                                       {QStringLiteral("--chave-rede")});
    if (!args)
        return 2;
    const bool setChainKey = !args->isEmpty();
    if (setChainKey) {
        QTextStream in(stdin);
        const QString key = in.readLine().trimmed();
        if (key.size() < 16) {
            std::fprintf(stderr, "transdal: a chave da rede de lojas precisa de pelo menos 16 caracteres.\n");
            return 2;
        }
        try {
            SecretStore::fromIni(IniFile(TWinini::ResolveIniPath(QStringLiteral("config.ini")))).set(transdal::Settings::chainKeyName(), key);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "transdal: %s\n", e.what());
            return 1;
        }
        std::fprintf(stderr, "transdal: chave da rede de lojas gravada.\n");
        return 0;
    }
    // one copy per computer and user: a second start brings the running
    // console to the front
    transdal::SingleInstance instance(QStringLiteral("transdal-%1").arg(qEnvironmentVariable("USER")), QDir::tempPath());
    if (!instance.claim()) {
        if (instance.reachedFirst())
            return 0;
        prompts::info(QStringLiteral("Você não pode executar outra cópia do aplicativo do Transdal"));
        return 1;
    }
    QApplication::setWindowIcon(app.style()->standardIcon(QStyle::SP_DriveNetIcon));

    TdmDataAccess access;
    TNucleo nucleo;
    nucleo.SetStartupMode(6);
    transdalui::installServerChoice();
    if (!nucleo.conexao().Connect(QStringLiteral("Marlune")))
        return 1;
    TdtmSistema sistema(nucleo);
    const IniFile ini(nucleo.winini().iniPath().isEmpty() ? TWinini::ResolveIniPath(QStringLiteral("config.ini")) : nucleo.winini().iniPath());
    QString ftpPassword, backupPassword, chainKey;
    try {
        const SecretStore secrets = SecretStore::fromIni(ini);
        ftpPassword = secrets.get(transdal::Settings::ftpPasswordName()).value_or(QString());
        backupPassword = secrets.get(transdal::backupPasswordName()).value_or(QString());
        chainKey = secrets.get(transdal::Settings::chainKeyName()).value_or(QString());
    } catch (const SecretStoreError& e) {
        prompts::error(QString::fromUtf8(e.what()));
    }
    transdal::Settings settings = transdal::Settings::read(ini, ftpPassword);
    settings.takeChosenServer(nucleo.GetChosenBranchId());
    transdal::TdtmDB dm(db::connection(Tconexao::mainConnectionName()), settings);
    dm.chainKey = chainKey.toUtf8();
    Tparametro& p = nucleo.parametro();
    dm.centralCode = QStringLiteral("00") + p.GetIdCentralTransdal().trimmed().right(2);
    dm.idEstoqueAcabado = p.GetIdEstoqueAcabado().trimmed();
    dm.permiteSobrescreverVendaCentral = p.GetPermiteSobrescreverVendaCentral();
    dm.permiteSobrescreverProdutoCentral = p.GetPermiteSobrescreverProdutoCentral();
    dm.english = p.GetGeralPadraoConfigWin();
    dm.errorLog = [&](const QString& user, const QString& message) {
        sistema.WriteErrorLog(QStringLiteral("Transdal"), user, message, QString(), QStringLiteral("TfrmMainForm"));
    };
    dm.systemLog = [&](const QString& user, const QString& operation) { sistema.WriteSystemLog(QStringLiteral("Transdal"), user, operation); };

    transdalui::TfrmMainForm console(nucleo, dm);
    console.backupPassword = backupPassword;
    instance.activated = [&console] { console.bringToFront(); };
    // without a notification area the console itself is the way in
    if (!console.tray || !QSystemTrayIcon::isSystemTrayAvailable())
        console.bringToFront();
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
