#include "pos/ui/TfrmOrcamento.h"

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/stock/products/TdmProdutos.h"
#include "backoffice/stock/products/ui/SearchWindows.h"
#include "backoffice/shell/ProgramValues.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"
#include "core/access/ui/TfrmLogin.h"
#include "core/ui/NucleoWidgets.h"
#include "core/ui/ScreenFit.h"
#include "dfe/nfce/ui/TfrmListaNFCe.h"
#include "pos/SaleFlowSupport.h"
#include "pos/TLogOperadorCaixa.h"
#include "pos/TillCore.h"
#include "pos/TillFiscal.h"
#include "pos/TillParameters.h"
#include "pos/TillSettings.h"
#include "pos/ui/TfrmDataAbertura.h"
#include "pos/ui/TfrmDlgMovCaixaLoja.h"
#include "pos/ui/TfrmFundoTroco.h"

#include <QDate>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTime>
#include <QVBoxLayout>

const QString& TfrmOrcamento::availableText()
{
    static const QString t = QStringLiteral("CAIXA DISPONÍVEL");
    return t;
}

TfrmOrcamento::TfrmOrcamento(TNucleo& nucleo, TdtmSistema& log, TdtmVenda& venda, TdmFinanceiro& finance, TdtmProduto& produto,
                             Tdm2& carts, TillFiscal& fiscal, QWidget* parent)
    : QMainWindow(parent), m_nucleo(nucleo), m_log(log), m_venda(venda), m_finance(finance), m_produto(produto), m_carts(carts),
      m_fiscal(fiscal)
{
    // the drivers read the caption and end the program through the screen
    connect(this, &QWidget::windowTitleChanged, this, [this](const QString& title) { m_fiscal.context().form.caption = title; });
    m_fiscal.context().endProgram = [this] {
        m_nucleo.RequestTermination();
        closeWithoutAsking();
    };
    setObjectName(QStringLiteral("frmOrcamento"));
    setWindowTitle(QStringLiteral("ECF QUORVEL"));
    resize(1008, 746);
    auto* central = new QWidget(this);
    central->setStyleSheet(QStringLiteral("background-color: rgb(226, 226, 226);"));
    auto* layout = new QVBoxLayout(central);
    lblAviso = new QLabel(availableText(), central);
    lblAviso->setObjectName(QStringLiteral("lblAviso"));
    lblAviso->setAlignment(Qt::AlignCenter);
    lblAviso->setStyleSheet(QStringLiteral("font: bold 40px 'Arial';"));
    auto* top = new QGridLayout;
    lblUsuario = new QLabel(QStringLiteral("NOME DO OPERADOR"), central);
    lblAbertura = new QLabel(central);
    lblCaixa = new QLabel(QStringLiteral("CAIXA"), central);
    top->addWidget(lblUsuario, 0, 0);
    top->addWidget(lblAbertura, 0, 1);
    top->addWidget(lblCaixa, 0, 2);
    layout->addLayout(top);
    layout->addWidget(lblAviso, 1);
    txtcod = new QLineEdit(central);
    txtcod->setObjectName(QStringLiteral("txtcod"));
    txtcod->setStyleSheet(QStringLiteral("font: bold 28px 'Arial'; background: white;"));
    layout->addWidget(txtcod);
    auto* keys = new QGridLayout;
    for (int i = 0; i < 12; ++i) {
        lblF[i] = new QLabel(central);
        lblF[i]->setObjectName(QStringLiteral("lblF%1").arg(i + 1));
        lblF[i]->setStyleSheet(QStringLiteral("font: bold 11px 'Arial';"));
        lblF[i]->setWordWrap(true);
        keys->addWidget(lblF[i], i / 6, i % 6);
    }
    layout->addLayout(keys);
    setCentralWidget(central);
    statusBar();
    requestAccess = [](int mode, int level, const QString& key) { return RequestAccessPermission(mode, level, key); };
    m_produtos = std::make_unique<TdmProdutos>(m_nucleo, m_produto);
    productsearch::installSaleScreen(this);
}

TfrmOrcamento::~TfrmOrcamento()
{
    if (&productsearch::saleScreen() == this)
        productsearch::installSaleScreen(nullptr);
}

void TfrmOrcamento::setCodeField(const QString& code)
{
    txtcod->setText(code);
}

QString TfrmOrcamento::codeField() const
{
    return txtcod->text();
}

void TfrmOrcamento::ChecaCodigo(const QString& code, const QString&, Money)
{
    // the item entry reads the code field
    txtcod->setText(code);
    txtcod->setFocus();
}

void TfrmOrcamento::OpenProductSearch(bool quick)
{
    productsearch::Settings settings = productsearch::Settings::fromProgram(m_nucleo);
    settings.operationMode = 2;
    // the sale screen opened the search
    ProgramValues::instance().openingMode = 2;
    std::optional<productsearch::Member> member = quick ? productsearch::Member::Quick
                                                        : productsearchui::memberOfParameter(m_nucleo.parametro().GetTipoPesquisaProduto());
    if (!member)
        return;
    m_produto.CloseProductSearch();
    productsearchui::show(productsearchui::create(*member, m_nucleo, m_produto, *m_produtos, settings, this));
}

QString TfrmOrcamento::company() const
{
    return QStringLiteral("00") + m_nucleo.parametro().GetIdEstoqueAcabado();
}

void TfrmOrcamento::end()
{
    m_nucleo.RequestTermination();
}

void TfrmOrcamento::fillFunctionKeyCaptions()
{
    TillParameters p(m_nucleo);
    for (int key = 1; key <= 12; ++key)
        lblF[key - 1]->setText(QStringLiteral("F%1 - ").arg(key) + TillParameters::GetFunctionName(p.GetCaixaF(key)));
}

void TfrmOrcamento::applyScreenColours(int red, int green, int blue)
{
    const QString colour = QStringLiteral("color: rgb(%1, %2, %3);").arg(red).arg(green).arg(blue);
    for (QWidget* w : {static_cast<QWidget*>(lblUsuario), static_cast<QWidget*>(lblCaixa), static_cast<QWidget*>(lblAbertura),
                       static_cast<QWidget*>(txtcod)})
        w->setStyleSheet(w->styleSheet() + colour);
    lblAviso->setStyleSheet(QStringLiteral("font: bold 40px 'Arial';") + colour);
}

bool TfrmOrcamento::openShiftDialog(int kind)
{
    if (m_nucleo.TerminationRequested())
        return false;
    TfrmDlgMovCaixaLoja dlg(m_nucleo, m_finance, this);
    dlg.SetMovementKind(kind);
    dlg.exec();
    if (kind == ShiftMovementRules::Closing && dlg.outcome() == ShiftMovementRules::Outcome::Closed)
        end();
    return dlg.confirmed();
}

void TfrmOrcamento::changeFund(const QString& operation)
{
    if (m_nucleo.TerminationRequested())
        return;
    TfrmFundoTroco dlg(m_nucleo, m_finance, operation, this);
    dlg.exec();
}

bool TfrmOrcamento::CheckCashDayAndShift()
{
    Tparametro& p = m_nucleo.parametro();
    const QString till = p.GetCaixa();
    const QString store = p.GetIdEstoqueAcabado();
    if (till.trimmed().isEmpty()) {
        // nothing of a cash day can be found or kept without the till's number
        tillcore::CancelBox(Prompt::Icon::Error, tillcore::NoTillNumberText());
        end();
        return false;
    }
    const QDate today = QDate::currentDate();
    const int mode = p.GetModoCaixa();
    auto openingDate = [&] {
        return QDate::fromString(tillcore::GetOpenShiftField(m_nucleo, 2, company(), till), QStringLiteral("dd/MM/yyyy"));
    };
    // 1.-3. a shift left open from an earlier day is closed (checkout and
    // pre-sale modes); pre-sale mode first looks for pending notes
    if (mode == 0 || mode == 1) {
        bool closeStale = true;
        if (mode == 1 && TillParameters(m_nucleo).CountPendingSaleNotes(store, till) > 0) {
            prompts::info(QStringLiteral("CAIXA COM NOTAS PENDENTES.\r\n\r\nPOR FAVOR FINALIZE OU CANCELE AS MESMAS PELA RETAGUARDA DO SISTEMA."),
                          Tmsn::defaultCaption());
            if (openingDate() != today) {
                end();
                return false;
            }
            closeStale = false;
        }
        if (closeStale && openingDate() != today) {
            try {
                shiftbook::CloseStaleShifts(m_nucleo, till, today, QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
            } catch (const std::exception&) {
                // nothing to close
            }
        }
    }
    // 4. the cash is closed: a supervisor lets the operator open it
    if (tillcore::GetOpenShiftField(m_nucleo, 1, company(), till).isEmpty()) {
        m_operatorCode.clear();
        m_operatorName.clear();
        if (!requestAccess(1, 7, QStringLiteral("GeralAbrirOperador"))) {
            end();
            return false;
        }
        if (!openShiftDialog(ShiftMovementRules::Opening)) {
            end();
            return false;
        }
        const QDate day = m_nucleo.GetServerDate();
        if (!m_produto.HasStockSnapshot(store, day)) {
            prompts::responder().showWait(QStringLiteral("GERANDO SALDO DE ESTOQUE..."));
            m_produto.TakeStockSnapshot(store, day);
        }
        prompts::responder().showWait(QStringLiteral("ATUALIZANDO SALDOS A RECEBER..."));
        m_finance.UpdateAllDaysLate();
        m_finance.UpdateReceivableCharges();
        prompts::responder().closeWait();
    }
    // 5. the cash day's date and time
    if (m_nucleo.TerminationRequested())
        return false;
    TfrmDataAbertura dateDialog(m_nucleo, company(), till, this);
    dateDialog.exec();
    if (m_nucleo.TerminationRequested())
        return false;
    // 6. the movement date must be the computer's
    const QDate opened = openingDate();
    if (opened != today) {
        prompts::info(QStringLiteral("ATENÇÃO\n\r \n\rDATA DE MOVIMENTO DO SISTEMA ESTÁ DIFERENTE DA DATA\r\nATUAL DO COMPUTADOR.\r\n \r\n"
                                     "POR FAVOR VERIFIQUE ESTA SITUAÇÃO E TENTE CORRIGÍ-LA\r\nPARA PODER OPERAR NORMALMENTE O REGISTRO DE VENDAS\r\n"
                                     "COM A DATA DE MOVIMENTO ATUALMENTE REGISTRADA NO SISTEMA.\r\nDATA DO MOV. NO COMPUTADOR: ")
                          + today.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\r\nDATA DO MOV. NO SISTEMA   : ")
                          + opened.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\r\n \r\nEM CASO DE DUVIDA CONTATE O SUPORTE TÉCNICO."),
                      Tmsn::defaultCaption());
        end();
        return false;
    }
    // 7. the shift's labels
    lblAbertura->setText(tillcore::GetOpenShiftField(m_nucleo, 2, company(), till) + QLatin1Char(' ')
                         + tillcore::GetOpenShiftField(m_nucleo, 3, company(), till));
    lblCaixa->setText(till);
    m_operatorCode = tillcore::GetOpenShiftField(m_nucleo, 1, company(), till);
    m_operatorName = tillcore::GetOpenShiftField(m_nucleo, 10, company(), till);
    lblUsuario->setText(m_operatorCode + QLatin1Char('-') + m_operatorName);
    m_nucleo.SetUserName(m_operatorName);
    login::session().userName = m_operatorName;
    // 8.
    m_nucleo.GetServerDate();
    return true;
}

bool TfrmOrcamento::FormShow()
{
    TillSettings& s = TillSettings::instance();
    if (!saleflow::OpenWorkTables(m_nucleo, m_carts, m_venda, m_nucleo.parametro().GetTerminal(), s.sessionId))
        return false;
    fillFunctionKeyCaptions();
    lblAviso->setText(availableText());
    if (!CheckCashDayAndShift())
        return false;
    statusBar()->showMessage(identityText());
    setWindowTitle(captionText(m_nucleo.parametro().GetCompanyNomfan()));
    txtcod->clear();
    txtcod->setFocus();
    applyScreenColours(s.red, s.green, s.blue);
    return true;
}

QString TfrmOrcamento::captionText(const QString& tradeName)
{
    const QString name = tradeName.trimmed();
    return name.isEmpty() ? QStringLiteral("QUORVEL CAIXA") : QStringLiteral("QUORVEL CAIXA - ") + name;
}

QString TfrmOrcamento::identityText() const
{
    // the workstation, the server (none for the embedded database) and the database by name
    QStringList parts{QStringLiteral("Estação: ") + nucleo::GetWorkstationName()};
    const QString server = m_nucleo.conexao().GetServerName().trimmed();
    if (!server.isEmpty())
        parts << QStringLiteral("Servidor: ") + server;
    const QString database = nucleoui::DatabaseStatusText(m_nucleo);
    if (!database.isEmpty())
        parts << database;
    return parts.join(QStringLiteral("   "));
}

void TfrmOrcamento::RunFunction(int n)
{
    if (n < 1 || n > 42)
        return;
    m_log.WriteSystemLog(login::session().systemName, m_nucleo.GetUserName(),
                         QStringLiteral("Solicitação da Função ") + QString::number(n) + QStringLiteral(" - ")
                             + TillParameters::GetFunctionName(n));
    const TillSettings& s = TillSettings::instance();
    auto permitted = [&](const QString& key) {
        if (!s.askPassword) {
            tillcore::CancelBox(Prompt::Icon::Warning, QStringLiteral("VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO!"));
            return false;
        }
        return requestAccess(2, 0, key);
    };
    switch (n) {
    case 16:
        if (permitted(QStringLiteral("GeralAbrirOperador")))
            openShiftDialog(ShiftMovementRules::Opening);
        break;
    case 17:
        if (permitted(QStringLiteral("GeralEncerrarOperador"))) {
            openShiftDialog(ShiftMovementRules::Closing);
            if (m_nucleo.TerminationRequested())
                closeWithoutAsking();
        }
        break;
    case 5:
        OpenProductSearch(false);
        break;
    case 30:
        OpenProductSearch(true);
        break;
    case 25:
        changeFund(QStringLiteral("SANGRIA"));
        break;
    case 33:
        // the list of the till's NFC-e, when the till is free; a refused
        // right stops silently
        if (lblAviso->text() != availableText() || !nfceList)
            break;
        if (TillParameters(m_nucleo).GetPedirSenhaVisualizacaoVendas()
            && !requestAccess(2, 8, QStringLiteral("GeralListadeNotasAcessar")))
            break;
        nfceList->ShowHosted();
        break;
    case 26:
        changeFund(QStringLiteral("SUPRIMENTO"));
        break;
    default:
        // the sale functions come with the sale screen's commands
        break;
    }
    txtcod->setFocus();
}

void TfrmOrcamento::keyPressEvent(QKeyEvent* e)
{
    if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12 && e->modifiers() == Qt::NoModifier) {
        RunFunction(TillParameters(m_nucleo).GetCaixaF(e->key() - Qt::Key_F1 + 1));
        return;
    }
    QMainWindow::keyPressEvent(e);
}

bool TfrmOrcamento::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        tillconfig::LoadMfeSettings(TillSettings::instance());
    return QMainWindow::event(e);
}

void TfrmOrcamento::showOnScreen()
{
    // without a window manager nobody maximises the window: it takes the
    // screen's free area itself first
    setGeometry(screenfit::availableArea(this));
    showMaximized();
}

void TfrmOrcamento::closeWithoutAsking()
{
    close();
}
