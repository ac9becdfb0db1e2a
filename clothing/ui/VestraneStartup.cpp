#include "clothing/ui/VestraneStartup.h"

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/general/ProgramValues.h"
#include "backoffice/sales/ItemPicker.h"
#include "backoffice/sales/SaleSupport.h"
#include "backoffice/shell/StartupWarnings.h"
#include "backoffice/shell/ui/ErrorHandler.h"
#include "backoffice/shell/ui/GeneralSettings.h"
#include "backoffice/shell/ui/MarluneStartup.h"
#include "backoffice/shell/ui/Tfabertura.h"
#include "backoffice/shell/ui/TfrmMenu.h"
#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/stock/products/TdmProdutos.h"
#include "backoffice/stock/products/TdmVestrane.h"
#include "clothing/ClothingCatalogue.h"
#include "clothing/TDmProd.h"
#include "clothing/ui/VestraneSettings.h"
#include "core/Prompt.h"
#include "core/TDmCaixa.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdmAcessoGeral.h"
#include "core/TdmAuxiliares.h"
#include "core/TdmContas.h"
#include "core/TdtmSistema.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "pos/TillCore.h"

#include <QFileInfo>

VestraneStartup::VestraneStartup(TNucleo& nucleo, TfrmMenu& menu, TdtmSistema& log, TdtmProduto& produto, TdmFinanceiro& financeiro)
    : m_nucleo(nucleo), m_menu(menu), m_log(log), m_produto(produto), m_financeiro(financeiro)
{
}

VestraneStartup::~VestraneStartup()
{
    if (m_errorHandler)
        m_errorHandler->uninstall();
}

void VestraneStartup::stop(Stop s)
{
    m_stop = s;
    m_nucleo.RequestTermination();
}

QString VestraneStartup::EditionRefusedText()
{
    return QStringLiteral("SISTEMA CONFIGURADO PARA UTILIZAR O APLICATIVO MARLUNE!\r\n \r\nFAVOR UTILIZE APLICATIVO CORRETO.");
}

QList<VestraneStartup::ModuleStep> VestraneStartup::moduleSteps()
{
    // the modules the edition's screens create for themselves (orders,
    // purchases, customers, the quote lines, job roles, banks) have no creator
    return {
        {QStringLiteral("Criando Módulo: dmAcessoGeral..."), [this] { m_acessoGeral = std::make_unique<TdmAcessoGeral>(); }},
        {QStringLiteral("Criando Módulo: dmContas..."), [this] { m_contas = std::make_unique<TdmContas>(); }},
        {QStringLiteral("Criando Módulo: dmPedidos..."), nullptr},
        {QStringLiteral("Criando Módulo: dmProdutos..."), [this] { m_produtos = std::make_unique<TdmProdutos>(m_nucleo, m_produto); }},
        {QStringLiteral("Criando Módulo: dmVestrane..."), [this] { m_vestrane = std::make_unique<TdmVestrane>(m_nucleo); }},
        {QStringLiteral("Criando Módulo: dmEntradas..."), nullptr},
        {QStringLiteral("Criando Módulo: dmProd..."),
         [this] {
             m_dmProd = std::make_unique<TDmProd>(TDmProd::Build::Clothing);
             m_catalogue = std::make_unique<ClothingCatalogue>(m_nucleo, m_produto, *m_dmProd, m_log);
         }},
        {QStringLiteral("Criando Módulo: dmClientes..."), nullptr},
        {QStringLiteral("Criando Módulo: dmAuxiliares..."), [this] { m_auxiliares = std::make_unique<TdmAuxiliares>(); }},
        {QStringLiteral("Criando Módulo: dm2..."), nullptr},
        {QStringLiteral("Criando Módulo: dmCaixa..."), [this] { m_caixa = std::make_unique<TDmCaixa>(); }},
        {QStringLiteral("Criando Módulo: dmtCargo..."), nullptr},
        {QStringLiteral("Criando Módulo: dmtBanco..."), nullptr},
    };
}

bool VestraneStartup::FormShow()
{
    ProgramValues& pv = ProgramValues::instance();
    GeneralSettings& gs = GeneralSettings::instance();
    vestrane::Settings& vs = vestrane::Settings::instance();
    // 1-3: opening mode, splash, settings (module name "WJX")
    pv.openingMode = 1;
    geral::ShowSplash(new Tfabertura);
    vestrane::LoadConfigIniSettings(1, gs, vs);
    // the item picker lists from the detailed view unless Produto is 0
    picker::ClothingEdition().detailedView = vs.product != 0;
    // 4: a workstation set up for the back office
    if (vs.product == 0) {
        geral::CloseSplash();
        prompts::cancelBox(Prompt::Icon::Error, EditionRefusedText(), Tmsn::defaultCaption());
        stop(Stop::Edition);
        return false;
    }
    // 5-8: start-up mode, session code, connection; the database login is
    // config.ini's USUARIO and its password comes from the secret store
    m_nucleo.SetStartupMode(0);
    pv.runId = m_nucleo.AppendTimeSuffix(QStringLiteral("ZTQ"));
    Tconexao& c = m_nucleo.conexao();
    if (!c.Connect(QStringLiteral("Vestrane"), QString(), true, QString())) {
        geral::CloseSplash();
        stop(Stop::Connection);
        return false;
    }
    // 9-10
    m_nucleo.GetServerDate();
    Tparametro& p = m_nucleo.parametro();
    p.EnsureParameterTable();
    pv.serverName = c.GetServerName();
    if (!(m_menu.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        m_menu.move(1, 1);
    // a workstation with a fiscal printer prints its notes' coupons with the
    // printer's rate codes of the local work database, prepared as the till
    // prepares it
    if (p.GetECF() != 0)
        tillcore::PrepareLocalWorkDatabase(m_nucleo);
    // 11-12: the data modules, each after its progress text
    for (const ModuleStep& step : moduleSteps()) {
        geral::ShowSplashMessage(step.text);
        if (step.create)
            step.create();
    }
    geral::CloseSplash();
    // 13-15: version check, date format and decimal separator
    if (const Stop checks = MarluneStartup::CheckVersionAndDateFormat(m_nucleo); checks != Stop::None) {
        stop(checks);
        return false;
    }
    // 16: the hidden quote form, whose sale the edition's sale routines read
    // and write: its exchange mark, its paid total and this run's rows of
    // temporary payments (the run's session on the workstation's terminal)
    SaleState& sale = SaleState::instance();
    sale.sessionId = pv.runId;
    sale.terminal = p.GetTerminal();
    sale.noPaymentLines = false;
    sale.paymentsTotalText.clear();
    // 17-18: login
    pv.loginPurpose = QStringLiteral("Abertura WJX VESTRANE");
    pv.accessGranted = login ? login() : false;
    if (!pv.accessGranted) {
        stop(Stop::Login);
        startup::RunStartupWarnings(m_nucleo, QString());
        return false;
    }
    // 19: company parameters, wallpaper, error handler, store
    vestrane::LoadCompanyParameters(m_nucleo, gs);
    m_errorHandler = MarluneStartup::InstallWallpaperAndErrorHandler(m_nucleo, m_menu, m_log);
    const QString store = p.GetIdEstoqueAcabado();
    if (!MarluneStartup::CheckStore(store)) {
        stop(Stop::Store);
        return false;
    }
    MarluneStartup::FirstStartOfTheDay(m_nucleo, m_produto, m_financeiro, store);
    // 20: warnings
    startup::RunStartupWarnings(m_nucleo, pv.profileCode);
    return true;
}
