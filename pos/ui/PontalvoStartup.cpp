#include "pos/ui/PontalvoStartup.h"

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/registers/Tdm2.h"
#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/TdtmEmpresa.h"
#include "backoffice/registers/TdtmFuncionario.h"
#include "backoffice/sales/Tdmpedidos.h"
#include "backoffice/sales/TdtmFiscal.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/shell/ProgramValues.h"
#include "backoffice/shell/ui/GeneralSettings.h"
#include "backoffice/shell/ui/Tfabertura.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"
#include "pos/TillCore.h"
#include "pos/TillSettings.h"
#include "pos/ui/TfrmOrcamento.h"

#include <QGuiApplication>
#include <QLabel>

bool TillLoginHost::saleScreenAccess(int level, const QString&, const QString&)
{
    return level >= login::session().requiredLevel;
}

void TillLoginHost::setSaleScreenLabels(const QString& userLabel, const QString& openingLabel)
{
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
    m_screen.reset();
    m_dm2.reset();
    m_clientes.reset();
    m_pedidos.reset();
    m_finance.reset();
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
    // 6. the till session id of this run
    ts.sessionId = m_nucleo.AppendTimeSuffix(QStringLiteral("ECF"));
    // 7. connection, workstation and its parameter row
    Tconexao& c = m_nucleo.conexao();
    if (!c.Connect(QStringLiteral("ECF"), QString(), true, QString())) {
        geral::CloseSplash();
        return false;
    }
    tillcore::EnsureParameterRow(m_nucleo);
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
    for (const char* text : {"Criando Módulos: dmNFCe...", "Criando Módulos: dtmEstoque...", "Criando Módulos: dmVeiculo...",
                             "Criando Módulos: dmInventario..."})
        splash(QString::fromUtf8(text));
    splash(QStringLiteral("Criando Módulos: dmFinanceiro..."));
    m_finance = std::make_unique<TdmFinanceiro>(m_nucleo);
    splash(QStringLiteral("Criando Módulos: dmPedidos..."));
    m_pedidos = std::make_unique<Tdmpedidos>(m_nucleo);
    splash(QStringLiteral("Criando Módulos: dmProdutos..."));
    splash(QStringLiteral("Criando Módulos: dmClientes..."));
    m_clientes = std::make_unique<Tdmclientes>(m_nucleo);
    for (const char* text : {"Criando Módulos: dmContas...", "Criando Módulos: dmCaixa...", "Criando Módulos: dmProd...",
                             "Criando Módulos: dmAuxiliares..."})
        splash(QString::fromUtf8(text));
    splash(QStringLiteral("Criando Módulos: dm2..."));
    m_dm2 = std::make_unique<Tdm2>(m_nucleo);
    splash(QStringLiteral("Criando Módulos: dtmEscolar..."));
    // 11. the forms of the whole run: the sale screen first (it frees the splash)
    splash(QStringLiteral("Criando Formulários Básicos..."));
    m_screen = std::make_unique<TfrmOrcamento>(m_nucleo, *m_log, *m_venda, *m_finance, *m_produto);
    geral::CloseSplash();
    return true;
}
