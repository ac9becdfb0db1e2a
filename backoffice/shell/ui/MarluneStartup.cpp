#include "backoffice/shell/ui/MarluneStartup.h"

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/shell/ui/ErrorHandler.h"
#include "backoffice/shell/ui/GeneralSettings.h"
#include "backoffice/general/ProgramValues.h"
#include "backoffice/shell/ui/ScreenDispatcher.h"
#include "backoffice/shell/StartupWarnings.h"
#include "backoffice/shell/ui/Tfabertura.h"
#include "backoffice/shell/ui/TfrmMenu.h"
#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/stock/products/TdmProdutos.h"
#include "backoffice/stock/products/TdmVestrane.h"
#include "core/AppPaths.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TDmCaixa.h"
#include "core/TdmAcessoGeral.h"
#include "core/TdmAuxiliares.h"
#include "core/TdmContas.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"

#include <QFileInfo>
#include <QProcess>

MarluneStartup::MarluneStartup(TNucleo& nucleo, TfrmMenu& menu, TdtmSistema& log, TdtmProduto& produto,
                               TdmFinanceiro& financeiro)
    : m_nucleo(nucleo), m_menu(menu), m_log(log), m_produto(produto), m_financeiro(financeiro)
{
    startProgram = [](const QString& path, const QStringList& args) { return QProcess::startDetached(path, args); };
}

MarluneStartup::~MarluneStartup()
{
    if (m_errorHandler)
        m_errorHandler->uninstall();
}

void MarluneStartup::stop(Stop s)
{
    m_stop = s;
    m_nucleo.RequestTermination();
}

QString MarluneStartup::VersionMismatchText(const QString& databaseBuild, const QString& fileVersion)
{
    return Tconexao::VersionMismatchText(databaseBuild, fileVersion);
}

QList<MarluneStartup::ModuleStep> MarluneStartup::moduleSteps()
{
    // modules of the subsystems not yet part of the program have no creator
    return {
        {QStringLiteral("Criando Módulo: dmCentral..."), nullptr},
        {QStringLiteral("Criando Módulo: dmAcessoGeral..."), [this] { m_acessoGeral = std::make_unique<TdmAcessoGeral>(); }},
        {QStringLiteral("Criando Módulo: dmContas..."), [this] { m_contas = std::make_unique<TdmContas>(); }},
        {QStringLiteral("Criando Módulo: dmAuxiliares..."), [this] { m_auxiliares = std::make_unique<TdmAuxiliares>(); }},
        {QStringLiteral("Criando Módulo: dmPedidos..."), nullptr},
        {QStringLiteral("Criando Módulo: dmProdutos..."), [this] { m_produtos = std::make_unique<TdmProdutos>(m_nucleo, m_produto); }},
        {QStringLiteral("Criando Módulo: dmVestrane..."), [this] { m_vestrane = std::make_unique<TdmVestrane>(m_nucleo); }},
        {QStringLiteral("Criando Módulo: dmEntradas..."), nullptr},
        {QStringLiteral("Criando Módulo: dmProd..."), nullptr},
        {QStringLiteral("Criando Módulo: dmClientes..."), nullptr},
        {QStringLiteral("Criando Módulo: dm2..."), nullptr},
        {QStringLiteral("Criando Módulo: dmCaixa..."), [this] { m_caixa = std::make_unique<TDmCaixa>(); }},
        {QStringLiteral("Criando Módulo: dmCargo..."), nullptr},
        {QStringLiteral("Criando Módulo: dmBanco..."), nullptr},
        {QStringLiteral("Criando Módulo: Orçamento..."), nullptr},
    };
}

MarluneStartup::Stop MarluneStartup::CheckVersionAndDateFormat(TNucleo& nucleo)
{
    if (!nucleo.conexao().CheckDatabaseVersion(&MarluneStartup::VersionMismatchText))
        return Stop::Version;
    if (!nucleo::CheckDateFormatAndSetLocale(nucleo.parametro().GetGeralPadraoConfigWin() ? 1 : 0))
        return Stop::DateFormat;
    return Stop::None;
}

std::unique_ptr<errors::ErrorHandler> MarluneStartup::InstallWallpaperAndErrorHandler(TNucleo& nucleo, TfrmMenu& menu, TdtmSistema& log)
{
    const QString wallpaper = nucleo.parametro().GetGeralImagemWallPaper();
    if (!wallpaper.isEmpty() && QFileInfo::exists(wallpaper))
        menu.LoadWallpaper(wallpaper);
    auto handler = std::make_unique<errors::ErrorHandler>(nucleo, log);
    handler->install();
    return handler;
}

bool MarluneStartup::CheckStore(const QString& store)
{
    if (store >= QStringLiteral("00"))
        return true;
    prompts::cancelBox(Prompt::Icon::Warning, QStringLiteral("ATENÇÃO\r\n\r\nFALTA DEFINIR PARÂMETRO DE INICIALIZAÇÃO LOJA\r\n\r\n"
                                                             "APLICAÇÃO SERÁ ENCERRADA!!"),
                       Tmsn::defaultCaption());
    return false;
}

void MarluneStartup::FirstStartOfTheDay(TNucleo& nucleo, TdtmProduto& produto, TdmFinanceiro& financeiro, const QString& store)
{
    const QDate today = nucleo.GetServerDate();
    if (produto.HasStockSnapshot(store, today))
        return;
    Tmsn& msn = nucleo.msn();
    // an error reaches the error handler with the notice closed
    try {
        msn.ShowWaitWindow(0, QStringLiteral("GERANDO SALDO DE ESTOQUE..."));
        produto.TakeStockSnapshot(store, today);
        msn.CloseWaitWindow();
        msn.ShowWaitWindow(0, QStringLiteral("ATUALIZANDO SALDOS A RECEBER..."));
        financeiro.UpdateAllDaysLate();
        financeiro.UpdateReceivableCharges();
        msn.CloseWaitWindow();
    } catch (...) {
        msn.CloseWaitWindow();
        throw;
    }
}

bool MarluneStartup::FormShow()
{
    ProgramValues& pv = ProgramValues::instance();
    GeneralSettings& gs = GeneralSettings::instance();
    // 1-3: system name, connection keys, splash
    pv.systemName = QStringLiteral("WJX");
    geral::LoadConfigIniConnection(gs);
    geral::ShowSplash(new Tfabertura);
    // 4-6: start-up mode, run identifier; the database login is config.ini's
    // USUARIO (default "marlune") and its password comes from the secret store
    m_nucleo.SetStartupMode(0);
    pv.runId = m_nucleo.AppendTimeSuffix(QStringLiteral("KVB"));
    // 7: connection and workstation registration
    Tconexao& c = m_nucleo.conexao();
    if (!c.Connect(QStringLiteral("Marlune"), QString(), true, QString())) {
        geral::CloseSplash();
        stop(Stop::Connection);
        return false;
    }
    // 8-12
    m_nucleo.GetServerDate();
    Tparametro& p = m_nucleo.parametro();
    p.EnsureParameterTable();
    m_menu.preparaLoja();
    pv.printerPort = p.GetPortaImpressora();
    pv.textColumns = p.GetCheckoutColuna() ? 80 : 40;
    pv.serverName = c.GetServerName();
    // 13: general settings (they give the print set-up its copies)
    geral::LoadGeneralSettings(1, gs, &m_nucleo);
    if (gs.product == 1) {
        geral::CloseSplash();
        prompts::cancelBox(Prompt::Icon::Error, QStringLiteral("SISTEMA CONFIGURADO PARA UTILIZAR O APLICATIVO VESTRANE!\r\n \r\n"
                                                      "FAVOR UTILIZE APLICATIVO CORRETO."), Tmsn::defaultCaption());
        stop(Stop::Edition);
        return false;
    }
    // 14-16: the window's place, the data modules, the splash closes
    // a maximised window is not moved: a window manager would take it out
    // of its maximised state
    if (!(m_menu.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        m_menu.move(1, 1);
    for (const ModuleStep& step : moduleSteps()) {
        if (!step.create)
            continue;
        geral::ShowSplashMessage(step.text);
        step.create();
    }
    geral::CloseSplash();
    pv.openingMode = 1;
    // 17-18: version check, the process locale's date format
    if (const Stop checks = CheckVersionAndDateFormat(m_nucleo); checks != Stop::None) {
        stop(checks);
        return false;
    }
    // 19: login
    pv.loginPurpose = QStringLiteral("Abertura do Sistema");
    pv.accessGranted = login ? login() : false;
    if (!pv.accessGranted) {
        stop(Stop::Login);
        startup::RunStartupWarnings(m_nucleo, QString());
        return false;
    }
    // 20-22: wallpaper, error handler, store check
    m_errorHandler = InstallWallpaperAndErrorHandler(m_nucleo, m_menu, m_log);
    const QString store = p.GetIdEstoqueAcabado();
    if (!CheckStore(store)) {
        stop(Stop::Store);
        const QString config = apppaths::findCaseInsensitive(apppaths::programFolder(), QStringLiteral("config"));
        if (QFileInfo(config).isFile())
            startProgram(config, ScreenDispatcher::siblingArguments());
        return false;
    }
    // 23: the first start of the day in the store
    FirstStartOfTheDay(m_nucleo, m_produto, m_financeiro, store);
    // 24: warnings
    startup::RunStartupWarnings(m_nucleo, pv.profileCode);
    return true;
}
