#include "pos/ui/PontalvoStartup.h"

#include "backoffice/reports/rankings/ui/RankingWindows.h"

#include "pos/SaleFinalisation.h"
#include "pos/SaleScreenRules.h"
#include "pos/TillParameters.h"
#include "pos/TillSale.h"

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/registers/TdmVeiculo.h"
#include "backoffice/registers/Tdm2.h"
#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/TdtmEmpresa.h"
#include "backoffice/registers/TdtmFuncionario.h"
#include "backoffice/registers/ui/TfrmIDCliente.h"
#include "backoffice/sales/Tdmpedidos.h"
#include "backoffice/sales/TdtmFiscal.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/general/ProgramValues.h"
#include "backoffice/shell/ui/GeneralSettings.h"
#include "backoffice/shell/ui/Tfabertura.h"
#include "backoffice/general/WorkSessions.h"
#include "backoffice/stock/TdtmInventario.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/Tmsn.h"
#include "pos/SaleFlowSupport.h"
#include "pos/ui/TillCartDialogs.h"
#include "core/TDmCaixa.h"
#include "core/TNucleo.h"
#include "core/TdmAuxiliares.h"
#include "core/TdmContas.h"
#include "core/TdmDataAccess.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"
#include "pos/TillCore.h"
#include "pos/TillFiscal.h"
#include "pos/TillSettings.h"
#include "pos/ui/ReadingDialogs.h"
#include "pos/ui/SaleFlowWindows.h"
#include "pos/ui/TillNfce.h"
#include "pos/ui/TfrmOrcamento.h"
#include "pos/ui/TfrmRaruv.h"
#include "pos/ui/TfrmCargaDados.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "core/ui/ScreenFit.h"

#include <QGuiApplication>
#include <QLabel>

bool TillLoginHost::saleScreenAccess(int level, const QString&, const QString&)
{
    return level >= login::session().requiredLevel;
}

void TillLoginHost::setSaleScreenLabels(const QString& userLabel, const QString& openingLabel)
{
    if (m_labels) {
        m_labels(userLabel, openingLabel);
        return;
    }
    if (!m_screen)
        return;
    m_screen->lblUsuario->setText(userLabel);
    m_screen->lblAbertura->setText(openingLabel);
}

QString TillLoginHost::openCashierSessionField(int kind)
{
    Tparametro& p = m_nucleo.parametro();
    return tillcore::GetOpenShiftField(m_nucleo, kind, QStringLiteral("00") + p.GetIdEstoqueAcabado(), p.GetCaixa());
}

PontalvoStartup::PontalvoStartup(TNucleo& nucleo) : m_nucleo(nucleo) {}

PontalvoStartup::~PontalvoStartup()
{
    // in reverse order of creation
    customerRegisterOpener() = nullptr;
    if (m_previousSchoolForm)
        customerforms::schoolForm() = *m_previousSchoolForm;
    zdialogs::install({});
    m_screen.reset();
    // the session ends with the program; its lines stay for the next start
    if (m_sessionRegistered) {
        try {
            worksessions::Unregister(m_nucleo.conexao().GetAdoConnection(), TillSettings::instance().sessionId);
        } catch (const db::Error&) {
            // a lost connection leaves the row: the next start finds the process gone
        }
    }
    uninstallCartDialogs();
    m_inventario.reset();
    m_printers.reset();
    m_dm2.reset();
    m_auxiliares.reset();
    m_caixa.reset();
    m_contas.reset();
    m_clientes.reset();
    m_pedidos.reset();
    m_finance.reset();
    m_veiculo.reset();
    m_venda.reset();
    m_produto.reset();
    m_empresa.reset();
    m_fiscal.reset();
    m_funcionario.reset();
    m_log.reset();
}

void PontalvoStartup::splash(const QString& text)
{
    m_splash << text;
    geral::ShowSplashMessage(text);
}

bool PontalvoStartup::Run()
{
    GeneralSettings& gs = GeneralSettings::instance();
    TillSettings& ts = TillSettings::instance();
    // 3. splash and title
    QGuiApplication::setApplicationDisplayName(QStringLiteral("ecf WJX"));
    geral::ShowSplash(new Tfabertura);
    // 4. connection keys
    geral::LoadConfigIniConnection(gs);
    splash(QStringLiteral("Aguarde... Conectando ao Banco de Dados..."));
    // 5. the till's start-up mode; the database login is config.ini's
    // USUARIO (default "marlune") with the password of the secret store
    m_nucleo.SetStartupMode(2);
    // 7. connection, workstation and its parameter row
    Tconexao& c = m_nucleo.conexao();
    if (!c.Connect(QStringLiteral("ECF"), QString(), true, QString())) {
        geral::CloseSplash();
        return false;
    }
    tillcore::EnsureParameterRow(m_nucleo);
    // 6. the till session of this run, registered for this process: a
    // second till on the terminal gets a session of its own
    try {
        ts.sessionId = worksessions::Register(c.GetAdoConnection(), QStringLiteral("ECF"), m_nucleo.parametro().GetTerminal(),
                                              QStringLiteral("ECF"));
        m_sessionRegistered = true;
    } catch (const db::Error& e) {
        geral::CloseSplash();
        prompts::error(saleflow::WorkTablesFailureText(db::failureText(e)), Tmsn::defaultCaption());
        return false;
    }
    // the till's local work tables (the change fund's operations)
    if (!tillcore::PrepareLocalWorkDatabase(m_nucleo)) {
        geral::CloseSplash();
        return false;
    }
    // 8. the working date
    m_nucleo.GetServerDate();
    // 9. general settings, then the till's own
    geral::LoadGeneralSettings(1, gs, &m_nucleo);
    tillconfig::LoadTillSettings(ts, &m_nucleo);
    ProgramValues::instance().systemName = login::session().systemName;
    // 10. the data modules (those of subsystems not in this build have no creator)
    splash(QStringLiteral("Criando Módulos: dmEntradas..."));
    m_log = std::make_unique<TdtmSistema>(m_nucleo);
    m_funcionario = std::make_unique<TdtmFuncionario>(m_nucleo);
    m_fiscal = std::make_unique<TdtmFiscal>(m_nucleo);
    m_empresa = std::make_unique<TdtmEmpresa>(m_nucleo);
    splash(QStringLiteral("Criando Módulos: dmOficina..."));
    splash(QStringLiteral("Criando Módulos: dtmProduto..."));
    m_produto = std::make_unique<TdtmProduto>(m_nucleo);
    splash(QStringLiteral("Criando Módulos: dtmVenda..."));
    m_venda = std::make_unique<TdtmVenda>(m_nucleo);
    splash(QStringLiteral("Criando Módulos: dmNFCe..."));
    splash(QStringLiteral("Criando Módulos: dtmEstoque..."));
    splash(QStringLiteral("Criando Módulos: dmVeiculo..."));
    m_veiculo = std::make_unique<TdmVeiculo>(m_nucleo);
    splash(QStringLiteral("Criando Módulos: dmInventario..."));
    m_inventario = std::make_unique<TdtmInventario>(m_nucleo);
    splash(QStringLiteral("Criando Módulos: dmFinanceiro..."));
    m_finance = std::make_unique<TdmFinanceiro>(m_nucleo);
    splash(QStringLiteral("Criando Módulos: dmPedidos..."));
    m_pedidos = std::make_unique<Tdmpedidos>(m_nucleo);
    splash(QStringLiteral("Criando Módulos: dmProdutos..."));
    splash(QStringLiteral("Criando Módulos: dmClientes..."));
    m_clientes = std::make_unique<Tdmclientes>(m_nucleo);
    splash(QStringLiteral("Criando Módulos: dmContas..."));
    m_contas = std::make_unique<TdmContas>();
    splash(QStringLiteral("Criando Módulos: dmCaixa..."));
    m_caixa = std::make_unique<TDmCaixa>();
    splash(QStringLiteral("Criando Módulos: dmProd..."));
    splash(QStringLiteral("Criando Módulos: dmAuxiliares..."));
    m_auxiliares = std::make_unique<TdmAuxiliares>();
    splash(QStringLiteral("Criando Módulos: dm2..."));
    m_dm2 = std::make_unique<Tdm2>(m_nucleo);
    splash(QStringLiteral("Criando Módulos: dtmEscolar..."));
    // the fiscal printers of the whole run, over the modules above
    m_printers = std::make_unique<TillFiscal>(m_nucleo, *m_caixa, *TdmDataAccess::instance(), ts);
    // 11. the forms of the whole run: the sale screen first (it frees the splash)
    splash(QStringLiteral("Criando Formulários Básicos..."));
    m_screen = std::make_unique<TfrmOrcamento>(m_nucleo, *m_log, *m_venda, *m_finance, *m_produto, *m_dm2, *m_printers);
    // the fiscal-memory reading and Z-date windows of the drivers
    installReadingWindows();
    // the dialogs of the cart's line and document routines
    installCartDialogs(m_nucleo);
    // the sale screen's customer identification (functions 6, 14, 15)
    m_screen->identifyCustomer = [this](int mode) { IdentifyCustomer(m_nucleo, *m_clientes, mode, false, m_screen.get()); };
    m_screen->chooseSaleCustomer = [this](const QString& code) { ChooseSaleCustomer(m_nucleo, *m_clientes, code, m_screen.get()); };
    // the customer identification opens the register of the workstation's kind
    m_previousSchoolForm = customerforms::schoolForm();
    customerforms::schoolForm() = saleflow::StudentRegisterForm();
    customerRegisterOpener() = [this](const QString& code, QWidget* parent) {
        QString inserted;
        customerforms::OpenCustomerForm(m_nucleo, code, parent, customerforms::Operator::loggedIn(), {}, &inserted);
        return inserted;
    };
    // the NFC-e console of the whole run, hosted by the till
    splash(QStringLiteral("Criando Formulários NFCe..."));
    if (tillNfceMaker()) {
        m_nfce = tillNfceMaker()(m_nucleo, *m_screen);
        m_screen->nfceList = m_nfce.get();
    }
    // function 40: the data load of a till with a database of its own; the
    // users and their rights come only with the users' administration right
    m_screen->openDataLoad = [this] {
        TfrmCargaDados window(
            m_nucleo, [this] { return m_screen->requestAccess(2, 7, QStringLiteral("WJXSistemaUsuario")); }, m_screen.get());
        pickers::shower()(window);
    };
    // function 19: the salesperson ranking of the back office's reports
    m_screen->openSalespersonRanking = [this] {
        rankingui::TfrmRankVendedores window(m_nucleo, m_screen.get());
        pickers::shower()(window);
    };
    // functions 34 and 42: the NFC-e service's status picture
    m_screen->refreshNfceStatus = [this] {
        const bool online = !m_screen->sale().nfceContingency && m_nfce && m_nfce->CheckServiceStatus();
        m_screen->showNfceService(online);
    };
    // function 35: the price check over the till's connection
    m_screen->openPriceCheck = [this] {
        TfrmRaruv window(m_nucleo, true, m_screen.get());
        screenfit::placeMaximized(&window);
        pickers::shower()(window);
    };
    geral::CloseSplash();
    return true;
}
