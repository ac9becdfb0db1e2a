#include "attendance/ui/AttendanceStartup.h"

#include "attendance/AttendanceSettings.h"
#include "attendance/ui/TfrmOrcamento.h"
#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/finance/ui/ReceivablesWindows.h"
#include "backoffice/registers/Tdm2.h"
#include "backoffice/registers/TdmVeiculo.h"
#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/TdtmEmpresa.h"
#include "backoffice/registers/TdtmFuncionario.h"
#include "backoffice/sales/Tdmpedidos.h"
#include "backoffice/sales/TdtmFiscal.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/sales/ui/NoteDialogs.h"
#include "core/access/ui/TfrmLogin.h"
#include "backoffice/general/WorkSessions.h"
#include "backoffice/general/ProgramValues.h"
#include "backoffice/general/SaleState.h"
#include "backoffice/general/CurrentSale.h"
#include "backoffice/shell/ui/GeneralSettings.h"
#include "backoffice/shell/ui/Tfabertura.h"
#include "backoffice/stock/TdtmInventario.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/Db.h"
#include <QLabel>
#include "core/Prompt.h"
#include "core/TDmCaixa.h"
#include "core/TNucleo.h"
#include "core/TdmAuxiliares.h"
#include "core/TdmContas.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"
#include "pos/TillCore.h"
#include "pos/ui/SaleFlowWindows.h"

#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

namespace attendanceui {

void AttendanceLoginHost::setScreen(TfrmOrcamento* screen)
{
    if (!screen) {
        setLabelWriter({});
        return;
    }
    setLabelWriter([screen](const QString& userLabel, const QString& openingLabel) {
        screen->lblUsuario->setText(userLabel);
        screen->lblDataAbt->setText(openingLabel);
    });
}

StartupProfile StartupProfile::Touch()
{
    StartupProfile p;
    p.title = u"Tactivo"_s;
    p.application = u"Tactivo"_s;
    p.sessionPrefix = u"RVX"_s;
    p.systemName = u"TACTIVO"_s;
    p.settingsProfile = 4;
    p.settingsText = u"Caregando Parametros do TactivoMarlune..."_s;
    p.mainScreen = false;
    return p;
}

AttendanceStartup::AttendanceStartup(TNucleo& nucleo, StartupProfile profile) : m_nucleo(nucleo), m_profile(std::move(profile)) {}

AttendanceStartup::~AttendanceStartup()
{
    if (m_previousSchoolForm)
        customerforms::schoolForm() = *m_previousSchoolForm;
    m_screen.reset();
    // the session ends with the program; its lines stay for the next start
    if (!m_session.isEmpty()) {
        try {
            worksessions::Unregister(m_nucleo.conexao().GetAdoConnection(), m_session);
        } catch (const db::Error&) {
            // a lost connection leaves the row: the next start finds the process gone
        }
    }
    m_venda.reset();
    m_dm2.reset();
    m_auxiliares.reset();
    m_caixa.reset();
    m_contas.reset();
    m_clientes.reset();
    m_pedidos.reset();
    m_finance.reset();
    m_inventario.reset();
    m_veiculo.reset();
    m_produto.reset();
    m_empresa.reset();
    m_fiscal.reset();
    m_funcionario.reset();
    m_log.reset();
}

void AttendanceStartup::splash(const QString& text)
{
    m_splash << text;
    geral::ShowSplashMessage(text);
}

namespace {
AttendanceStartup* g_running = nullptr;
void progress(const QString& text)
{
    if (g_running)
        geral::ShowSplashMessage(text);
}
} // namespace

bool AttendanceStartup::Run(const QStringList& arguments)
{
    GeneralSettings& gs = GeneralSettings::instance();
    // 1.-3.
    QGuiApplication::setApplicationDisplayName(m_profile.title);
    geral::ShowSplash(new Tfabertura);
    geral::LoadConfigIniConnection(gs);
    // 4.-5.
    splash(u"Aguarde... Conectando ao Banco de Dados..."_s);
    splash(u"Criando Objeto oNucleo"_s);
    m_nucleo.SetStartupMode(1);
    // 6. the connection as "Atendimento"; without it nothing is created
    splash(u"Iniciando Conexão ao Banco"_s);
    Tconexao& c = m_nucleo.conexao();
    if (!c.Connect(m_profile.application, QString(), true, QString())) {
        geral::CloseSplash();
        return false;
    }
    // 7.
    splash(u"Conexão efetivada com sucesso..."_s);
    m_nucleo.GetServerDate();
    // 8.
    splash(u"parametrizando Cliente..."_s);
    splash(u"Parametrizando BD..."_s);
    tillcore::EnsureParameterRow(m_nucleo);
    // the session of this run: unique, owned by this process
    try {
        m_session = worksessions::Register(c.GetAdoConnection(), m_profile.sessionPrefix, m_nucleo.parametro().GetTerminal(),
                                           m_profile.systemName);
    } catch (const db::Error& e) {
        geral::CloseSplash();
        prompts::error(attendance::AttendanceScreenRules::WorkTablesErrorText(db::failureText(e)), Tmsn::defaultCaption());
        return false;
    }
    // 9.-10.
    splash(u"Caregando Parametros de Inicialização..."_s);
    geral::LoadGeneralSettings(m_profile.settingsProfile, gs, &m_nucleo);
    login::session().systemName = m_profile.systemName;
    ProgramValues::instance().systemName = login::session().systemName;
    splash(m_profile.settingsText);
    g_running = this;
    attendance::Carrega_Parametros_Atendimento(arguments, attendance::AttendanceSettings::instance(), &progress);
    g_running = nullptr;
    // the seller pickers ask the seller's password and commission as the
    // workstation's [PREVENDA] keys say
    SaleState& sale = SaleState::instance();
    sale.askSalespersonPassword = attendance::AttendanceSettings::instance().askSellerPassword;
    sale.enterCommission = attendance::AttendanceSettings::instance().askSellerCommission;
    // and the customer identification opens the quick register on the
    // chosen customer (CORRIGECADASTROCLIENTE) and shows its data window
    // afterwards (EXIBEHISTORICOCLIENTE)
    currentSale().CorrectCustomerAtIdentification = attendance::AttendanceSettings::instance().correctCustomer;
    currentSale().ShowCustomerDataAfterIdentification = attendance::AttendanceSettings::instance().showCustomerHistory;
    // a workstation with a fiscal printer prints its coupons with the
    // printer's rate codes of the local work database, prepared here as the
    // till prepares it; when it cannot be made (after its message) the
    // coupons are refused with their own message
    if (m_nucleo.parametro().GetECF() != 0)
        tillcore::PrepareLocalWorkDatabase(m_nucleo);
    // 11. the data modules
    splash(u"Criando Módulos: dmEntradas..."_s);
    m_log = std::make_unique<TdtmSistema>(m_nucleo);
    m_funcionario = std::make_unique<TdtmFuncionario>(m_nucleo);
    m_fiscal = std::make_unique<TdtmFiscal>(m_nucleo);
    m_empresa = std::make_unique<TdtmEmpresa>(m_nucleo);
    splash(u"Criando Módulos: dtmEscolar..."_s);
    splash(u"Criando Módulos: dtmProduto..."_s);
    m_produto = std::make_unique<TdtmProduto>(m_nucleo);
    splash(u"Criando Módulos: dmVeiculos..."_s);
    m_veiculo = std::make_unique<TdmVeiculo>(m_nucleo);
    splash(u"Criando Módulos: dtmInventário..."_s);
    m_inventario = std::make_unique<TdtmInventario>(m_nucleo);
    splash(u"Criando Módulos: dtmFinanceiro..."_s);
    m_finance = std::make_unique<TdmFinanceiro>(m_nucleo);
    // the customer identification's purchase history (F4) and open
    // instalments (F5)
    finui::InstallCustomerFinanceOpeners(m_nucleo, [] {
        const login::Session& s = login::session();
        return finance::Session{s.systemName, s.userName, s.profileCode};
    });
    splash(u"Criando Módulos: dtmEstoque..."_s);
    splash(u"Criando Módulos: dmPedidos..."_s);
    m_pedidos = std::make_unique<Tdmpedidos>(m_nucleo);
    splash(u"Criando Módulos: dmProdutos..."_s);
    splash(u"Criando Módulos: dmClientes..."_s);
    m_clientes = std::make_unique<Tdmclientes>(m_nucleo);
    splash(u"Criando Módulos: dmContas..."_s);
    m_contas = std::make_unique<TdmContas>();
    splash(u"Criando Módulos: dmCaixa..."_s);
    m_caixa = std::make_unique<TDmCaixa>();
    splash(u"Criando Módulos: dmProd..."_s);
    splash(u"Criando Módulos: dmAuxiliares..."_s);
    m_auxiliares = std::make_unique<TdmAuxiliares>();
    splash(u"Criando Módulos: dm2..."_s);
    m_dm2 = std::make_unique<Tdm2>(m_nucleo);
    splash(u"Criando Módulos: dmFinanceiro..."_s);
    splash(u"Criando Módulos: dtmVenda..."_s);
    m_venda = std::make_unique<TdtmVenda>(m_nucleo);
    // a stored sale's payments changed from the document list are keyed in
    // the attendance's payment entry
    if (m_profile.mainScreen)
        notedialogs::paymentFormSetup() = [](TfrmPagamento& form) {
            SetUpPaymentEntry(form, [](const QString& right) { return RequestAccessPermission(2, 6, right); });
        };
    // 12. the main form (it closes the splash)
    splash(u"Criando Formulários Básicos..."_s);
    if (!m_profile.mainScreen)
        return true;
    m_screen = std::make_unique<TfrmOrcamento>(m_nucleo, *m_log, *m_venda, *m_produto, *m_dm2, *m_empresa, *m_fiscal, *m_clientes,
                                               *m_finance, m_session);
    // the pre-sale list's customer register opens the school's for type 2
    m_previousSchoolForm = customerforms::schoolForm();
    customerforms::schoolForm() = saleflow::StudentRegisterForm();
    geral::CloseSplash();
    return true;
}

} // namespace attendanceui
