/*
 * Runs the attendance window: it builds the screen, turns keys, clicks and typed cells into calls
 * on rule objects, and repaints from their shared state. Codes enter through codeEnter, and
 * numbered functions through ExecuteFunction, which logs them before dispatching. The lines,
 * totals, recovery and confirmation objects work on the one AttendanceState held by m_rules, so a
 * change is made there first, then totals are recalculated and refresh redraws. FormShow must
 * return true before the screen is used. Recording, quotes, returns and abandoning end in
 * FinishAttendance, which prepares the next sale.
 */
#include "attendance/ui/TfrmOrcamento.h"

#include "attendance/AttendanceFiscal.h"
#include "attendance/AttendanceSettings.h"
#include "attendance/AttendanceVehicle.h"
#include "attendance/ui/TfrmPesquisaClienteVeiculo.h"
#include "backoffice/registers/TdmVeiculo.h"
#include "attendance/ScreenFunctions.h"
#include "attendance/ui/AttendanceBoards.h"
#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/finance/ui/CashSummaryWindow.h"
#include "backoffice/registers/ui/TfrmIDCliente.h"
#include "backoffice/reports/rankings/ui/RankingWindows.h"
#include "backoffice/sales/ui/NoteDialogs.h"
#include "backoffice/sales/ui/TfrmListaNotas.h"
#include "backoffice/shell/ui/TAboutMarlune.h"
#include "pos/SaleDialogRules.h"
#include "pos/SaleFinalisation.h"
#include "pos/ui/CashListWindows.h"
#include "pos/FiscalMenu.h"
#include "pos/ui/FiscalMenuWindows.h"
#include "pos/ui/TfrmEmitirCupom.h"
#include "pos/ui/TfrmFundoTroco.h"
#include "pos/ui/SaleScreenDialogs.h"
#include "attendance/ui/AttendanceDialogs.h"
#include "attendance/ui/LoaderDialogs.h"
#include "attendance/ui/ProductDialogs.h"
#include "backoffice/sales/documents/DocumentDispatcher.h"
#include "backoffice/sales/documents/RollDocuments.h"
#include "backoffice/sales/ui/TfrmListaNotas.h"
#include "backoffice/sales/ui/TfrmPagamento.h"
#include "attendance/ui/SharedFunctions.h"
#include "attendance/ui/TfrmTelaInicial.h"
#include "backoffice/sales/SaleNoteOperations.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/general/CurrentSale.h"
#include "backoffice/registers/ui/TfrmAvisoAniversarioCliente.h"
#include "backoffice/sales/FiscalCouponRequest.h"
#include "backoffice/sales/SaleSupport.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/registers/Tdm2.h"
#include "backoffice/general/ProgramValues.h"
#include "backoffice/shell/ui/ErrorHandler.h"
#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/stock/products/TdmProdutos.h"
#include "backoffice/stock/products/ui/SearchWindows.h"
#include "core/Prompt.h"
#include "core/ui/ScreenFit.h"
#include "core/ui/WindowFit.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"
#include "core/access/ui/TfrmLogin.h"
#include "pos/TillGeneral.h"
#include "pos/TillParameters.h"
#include "pos/TillPrintouts.h"
#include "pos/ui/TfrmDataAbertura.h"
#include "pos/ui/TfrmDlgMovCaixaLoja.h"
#include "pos/ui/TillCartDialogs.h"
#include "pos/ui/TillSaleDialogs.h"
#include "pos/CashMovements.h"
#include "pos/ScaleReading.h"

#include <QApplication>
#include <QCloseEvent>
#include <QStyledItemDelegate>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace attendance;

namespace attendanceui {

namespace {

// The order here is also the order of the header labels and of the width table in buildScreen. A
// new column goes before ColumnCount and needs an entry in both of those lists.
enum Column { ColQtd, ColUnd, ColTroca, ColProduto, ColPreco, ColSubtotal, ColDesc, ColAcres, ColTotal, ColIcms, ColCodigo, ColExecutor, ColCrm, ColumnCount };

// The grid's cell editors: "%" typed in the discount column ends the
// editing at once with the text marked as a percentage.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The editor is marked with whether it belongs to the discount column, because the event
    // filter receives only the widget and not the cell's index.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor)
            editor->setProperty("percentColumn", index.column() == ColDesc);
        return editor;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto* editor = qobject_cast<QLineEdit*>(watched);
            const QString text = static_cast<QKeyEvent*>(e)->text();
            // A typed point becomes a comma, the decimal sign of these fields, so the point of the
            // numeric keypad can be used. insert also replaces selected text, as ordinary typing
            // does.
            if (editor && text == u"."_s) {
                editor->insert(u","_s);
                return true;
            }
            if (editor && text == u"%"_s && editor->property("percentColumn").toBool()) {
                // The sign is appended to what was typed, so 10 is committed as 10%, and the
                // cellChanged handler recognises a percentage by that ending.
                editor->setText(editor->text().trimmed() + u"%"_s);
                // The data is committed before the editor is closed, because closing alone would
                // drop the typed text.
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, e);
    }
};

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(u"font-weight: bold;"_s);
    return l;
}

} // namespace

TfrmOrcamento::TfrmOrcamento(TNucleo& nucleo, TdtmSistema& log, TdtmVenda& venda, TdtmProduto& produto, Tdm2& carts,
                             TdtmEmpresa& empresa, TdtmFiscal& fiscal, Tdmclientes& clientes, TdmFinanceiro& finance,
                             const QString& session, QWidget* parent)
    : QMainWindow(parent), m_nucleo(nucleo), m_log(log), m_venda(venda), m_produto(produto), m_finance(finance), m_clientes(clientes),
      m_carts(carts)
{
    setObjectName(u"frmOrcamento"_s);
    // the workstation's short-date format with "/" between its parts
    m_keptDateFormat = nucleo::ShortDateFormat();
    // A format such as dd-MM-yyyy or dd.MM.yyyy becomes dd/MM/yyyy while this window exists. The
    // setting is shared by the program, so the destructor puts the kept one back.
    nucleo::SetShortDateFormat(QString(m_keptDateFormat).replace(QRegularExpression(u"[.\\-]"_s), u"/"_s));
    // The rules come first because the recovery and confirmation objects below are built on the
    // lines, totals and state inside them. For the same reason the rules must outlive both.
    m_rules = std::make_unique<AttendanceScreenRules>(nucleo, log, venda, produto, carts, empresa, fiscal, clientes, finance, session);
    m_produtos = std::make_unique<TdmProdutos>(nucleo, produto);
    m_recovery = std::make_unique<DocumentRecovery>(nucleo, venda, m_rules->lines(), m_rules->totals(), m_rules->state());
    m_confirm = std::make_unique<AttendanceConfirmation>(nucleo, venda, m_rules->lines(), m_rules->totals(), m_rules->state());
    m_rules->totals().birthdayNotice = [this](const QString& name, const QString& date) {
        ShowCustomerBirthdayNotice(m_nucleo, name, date, this);
    };
    // These three are replaceable functions. The hooks set in installDialogs reach them through
    // this window at the moment of the call, so a replacement made after construction still takes
    // effect there.
    requestAccess = [](int mode, int level, const QString& right) { return RequestAccessPermission(mode, level, right); };
    openOperator = [this] {
        TfrmDlgMovCaixaLoja dlg(m_nucleo, m_finance, this);
        dlg.SetMovementKind(ShiftMovementRules::Opening);
        dlg.exec();
        return dlg.confirmed();
    };
    confirmOpeningDate = [this] {
        // The store is passed with 00 in front of its code, the same form in which the shortage
        // list receives it.
        TfrmDataAbertura dlg(m_nucleo, u"00"_s + m_nucleo.parametro().GetIdEstoqueAcabado(), m_nucleo.parametro().GetCaixa(), this);
        dlg.exec();
    };
    m_fiscal = std::make_unique<AttendanceFiscal>(nucleo, AttendanceSettings::instance().fiscalPrinterPort);
    m_fiscalMenu = std::make_unique<FiscalMenuRules>(nucleo, m_fiscal->dispatcher(), m_fiscal->menuSale(),
                                                     [this](int mode, int level, const QString& right) {
                                                         return requestAccess(mode, level, right);
                                                     });
    // The widgets must exist before the dialogs are installed, since installDialogs hands the
    // customer and salesperson labels to the document printing.
    buildScreen();
    installDialogs();
    // the serial counter scale of the workstation, unless the program
    // installed another reading device
    if (!scale::installedDevice()) {
        // The device is installed as a plain pointer while m_scale keeps the ownership, so the
        // destructor has to withdraw it.
        m_scale = std::make_unique<scale::SerialScale>();
        scale::installedDevice() = m_scale.get();
    }
    // The product search reaches the sale through this registration and calls back into methods
    // such as ChecaCodigo and setCodeField.
    productsearch::installSaleScreen(this);
    // the errors no window handles: a lost connection is reconnected as
    // "Atendimento"; any other is logged and shown
    m_errorHandler = std::make_unique<errors::ErrorHandler>(m_nucleo, m_log);
    // The lambdas read the session and the user when an error occurs, so a change of user after
    // construction is reflected in the log.
    m_errorHandler->reconnect = [this] { return m_nucleo.conexao().Connect(u"Atendimento"_s, QString(), true, QString()); };
    m_errorHandler->systemName = [] { return login::session().systemName; };
    m_errorHandler->userName = [this] { return m_nucleo.GetUserName(); };
    m_errorHandler->install();
}

// Takes back what the constructor registered for the whole program: date format, scale, error
// handler and sale screen. Left behind, the pointers among them would refer to freed objects.
TfrmOrcamento::~TfrmOrcamento()
{
    nucleo::SetShortDateFormat(m_keptDateFormat);
    // Only this window's own scale is withdrawn; a device that another part of the program
    // installed stays in place.
    if (m_scale && scale::installedDevice() == m_scale.get())
        scale::installedDevice() = nullptr;
    if (m_errorHandler)
        m_errorHandler->uninstall();
    // If another sale screen has registered itself since, its registration is left alone.
    if (&productsearch::saleScreen() == this)
        productsearch::installSaleScreen(nullptr);
}

// Connects the rule objects, which know no windows, to the dialogs of this screen. Most hooks are
// lambdas over this window, so the rule objects must not call them after it is gone.
void TfrmOrcamento::installDialogs()
{
    InstallLoaderDialogs(m_nucleo, m_rules->loader(), m_rules->state(), this);
    m_rules->loader().dialogs.productPicture = [this](const QString& path) { ImFoto->setPixmap(QPixmap(path)); };
    m_rules->lines().requestAccess = [this](int mode, int level, const QString& right) { return requestAccess(mode, level, right); };
    SessionDialogs& s = m_rules->dialogs;
    s.requestAccess = [this](int mode, int level, const QString& right) { return requestAccess(mode, level, right); };
    s.openOperator = [this] { return openOperator(); };
    s.confirmOpeningDate = [this] { confirmOpeningDate(); };
    // an open session of another day: its opening date blinks
    s.sessionOfAnotherDay = [this] { tmcontrolCaixa->start(); };
    EntryHooks& h = m_rules->entry().hooks;
    h.openProductSearch = [this](const QString& text) { openProductSearch(text); };
    h.salespeopleList = [this] {
        pickers::ShowSalespeopleList(m_nucleo, u"ATENDIMENTO"_s, this);
        SaleState& sale = SaleState::instance();
        // The salesperson changes only when one was picked; closing the list leaves the sale's
        // present one.
        if (sale.salespersonChosen) {
            m_rules->state().salespersonCode = sale.salespersonCode;
            m_rules->state().salespersonName = sale.salespersonName;
        }
    };
    h.totalsChanged = [this] { m_rules->totals().RecalculateSaleTotals(); };
    h.makeEffective = [this] { cmdconfirmarClick(); };
    // The title is rebuilt after the picker closes, whether or not another plan was taken, so it
    // shows the table and margin now in the state.
    h.pricePlanPicker = [this] {
        TfrmListaPlanos plans(m_nucleo, m_rules->state(), requestAccess, this);
        plans.exec();
        const AttendanceState& st = m_rules->state();
        setWindowTitle(captionText(u"Quorvel ATENDIMENTO - "_s) + u" - TABELA: "_s + st.currentPriceTable + u" ( "_s
                       + st.priceTableMargin.format(u"##0.00") + u"% )"_s);
    };
    m_recovery->openProductSearch = [this](const QString& code) { openProductSearch(code); };
    ConfirmHooks& c = m_confirm->hooks;
    c.codeBoxEmpty = [this] { return txtcod->text().trimmed().isEmpty(); };
    c.paymentEntry = [this] { return ShowPaymentEntry(); };
    c.requestAccess = [this](int mode, int level, const QString& right) { return requestAccess(mode, level, right); };
    // The name is asked for through function 17, so it gets the same audit row and repaint as when
    // the user presses its key.
    c.customerName = [this] { ExecuteFunction(17); };
    InstallConfirmationDialogs(c, m_nucleo, this);
    InstallRecordedDocumentPrint(c, m_nucleo, m_rules->state(), lblCliente, lblVendedor);
}

// ---------------------------------------------------------------- recording

void TfrmOrcamento::cmdconfirmarClick()
{
    // a failure of the recording wrote nothing: it is said, and the
    // attendance stays on the screen to be made effective again
    AttendanceConfirmation::Outcome outcome = AttendanceConfirmation::Outcome::Refused;
    // The outcome starts as Refused, so an exception leaves it there and the sale is not reset.
    try {
        outcome = m_confirm->cmdconfirmarClick();
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()));
    }
    // The screen is redrawn for every outcome, because the attempt may have changed totals or
    // customer even when nothing was recorded. Only a recorded sale goes on to FinishAttendance.
    refresh();
    if (outcome == AttendanceConfirmation::Outcome::Recorded)
        FinishAttendance();
    txtcod->setFocus();
}

// Applies the captions, rules and permission check to a payment form. The permission function is
// moved into the form's rules, so what it captures has to live as long as the form.
void SetUpPaymentEntry(TfrmPagamento& form, std::function<bool(const QString& right)> permission)
{
    form.ShowTitleBand(u"WJX Quorvel"_s);
    ConfigurePaymentRules(form.rules());
    const QString captions[3] = {u"TOTAL DA COMPRA"_s, u"TOTAL PAGO"_s, u"SALDO RESTANTE"_s};
    for (int i = 0; i < 3; ++i)
        form.totalCaptions[i]->setText(captions[i]);
    form.rules().SetPermission(std::move(permission));
}

bool TfrmOrcamento::ShowPaymentEntry()
{
    AttendanceState& st = m_rules->state();
    // The totals are brought up to date first because the payment context is built from the
    // state's figures.
    m_rules->totals().RecalculateSaleTotals();
    payment::SaleContext context = PaymentContextOf(st);
    TfrmPagamento form(m_nucleo, m_venda, context, login::session().systemName, this);
    SetUpPaymentEntry(form, [this](const QString& right) { return requestAccess(2, 6, right); });
    payment::PaymentRules::TillScreen screen;
    screen.setNotice = [this](const QString& text) { lblAviso->setText(text); };
    form.rules().SetTillScreen(std::move(screen));
    form.SetDocument(false, QString(), QString(), QDateTime());
    pickers::shower()(form);
    // the form's surcharge is the sale's, whichever way the form closed
    st.figures.saleSurcharge = context.paymentSurcharge;
    // The amount paid is summed again from the session's temporary payment rows, so it is right
    // even if the form was closed halfway through.
    st.figures.paid = m_venda.SumTemporaryPayments(st.terminal, st.session);
    // Completion only ever sets the flag here. Changes to the sale clear it elsewhere, for
    // instance a discount, a deleted line or a typed price.
    if (context.paymentCompleted)
        st.paymentRegistered = true;
    txtcod->clear();
    refresh();
    return context.paymentCompleted;
}

void TfrmOrcamento::RecoverPresale()
{
    TfrmRecuperaPrevenda window(*m_recovery, this);
    pickers::shower()(window);
    // Closing the window without a find leaves the current attendance untouched.
    if (const auto& found = window.found()) {
        m_recovery->RecoverDocument(found->number, found->store, 1, found->date);
        refresh();
        grOrcamento->setFocus();
    }
}

void TfrmOrcamento::ShowNotesList()
{
    // The right is asked for only when the till parameter demands a password for viewing sales; a
    // refusal ends the function before the list is built.
    if (TillParameters(m_nucleo).GetPedirSenhaVisualizacaoVendas() && !requestAccess(2, 8, u"GeralListadeNotasAcessar"_s))
        return;
    TfrmListaNotas list(m_nucleo, this);
    list.otherDayPresales = AttendanceSettings::instance().recoverOtherDay;
    list.retrieveDocument = [this](const documentlist::DocumentActions::Retrieval& d) {
        prompts::WaitNotice wait(u"Aguarde..."_s);
        m_recovery->RetrieveListedDocument(d.number, d.store, d.status, d.date.date());
        return true;
    };
    // after the Sintegra file, the chosen sale on the fiscal printer
    if (m_fiscal->dispatcher().drivesPrinter())
        list.printFiscalCoupon = [this](const QSqlRecord& row) {
            FiscalCouponRequest request(m_nucleo, m_fiscal->dispatcher());
            request.IssueFiscalCoupon(salenotes::NumberOf(row), salenotes::StoreOf(row), salenotes::DateOf(row));
            // The coupon was for a listed sale and not for the attendance on the screen, so the
            // closed mark is taken off again.
            m_fiscal->menuSale().couponClosed = false;
        };
    pickers::shower()(list);
    refresh();
    // Function 3 decides the focus: the last line of the grid when a document was retrieved or
    // lines were already there, otherwise the code box.
    ExecuteFunction(3);
}

// Adds the lines on the screen to a presale that is already stored. Nothing is reset unless the
// window reports a saved presale, so a cancelled one leaves the lines ready for another try.
void TfrmOrcamento::AddItemsToPresale()
{
    if (m_rules->lines().count() == 0)
        return;
    if (m_rules->state().exchangeMode) {
        prompts::info(u"FUNÇÃO INVÁLIDA PARA OPERAÇÃO DE TROCA DE PRODUTOS"_s, Tmsn::defaultCaption());
        return;
    }
    TfrmIncluirNovosItensnaPrevenda window(*m_recovery, this);
    pickers::shower()(window);
    if (!window.saved())
        return;
    // the added items' slip, when asked for
    if (prompts::confirm(DocumentRecovery::AddedItemsQuestion(window.saved()->number), Tmsn::defaultCaption(), false))
        m_recovery->PrintAddedItems(*window.saved());
    // Both marks are set before FinishAttendance, since the reset that follows works on this same
    // state.
    m_rules->state().addedItems = true;
    m_rules->state().saved = true;
    FinishAttendance();
}

// The checks run from cheap to binding: lines, responsible person, right, confirmation and
// validation. Each refusal returns before RegisterReturn is called, and the lines stay on the
// screen.
void TfrmOrcamento::RegisterReturn()
{
    AttendanceState& st = m_rules->state();
    if (m_rules->lines().count() == 0) {
        prompts::info(AttendanceConfirmation::QuoteNeedsItemsText(), Tmsn::defaultCaption());
        return;
    }
    if (st.salespersonCode.isEmpty()) {
        prompts::info(u"PARA ESTA OPERAÇÃO É OBRIGATÓRIO INFORMAR O CÓDIGO DO RESPONSÁVEL"_s, Tmsn::defaultCaption());
        return;
    }
    if (!requestAccess(2, 8, u"AtendimentoRegistrarTrocas"_s))
        return;
    if (!prompts::confirm(u"TEM CERTEZA DE GRAVAR ESTA DEVOLUÇÃO?"_s, login::session().systemName))
        return;
    if (!m_recovery->ValidateReturn()) {
        // The validation may have touched the lines or totals, so the screen is redrawn before the
        // user corrects them.
        refresh();
        return;
    }
    // The context is taken before the recording and used again for the note, so both carry the
    // same store and date even when midnight passes in between.
    const WriterContext context = WriterContext::of(m_nucleo, st);
    const QString number = m_recovery->RegisterReturn(context);
    // the customer's return note, of the date the return was recorded under
    if (TillParameters(m_nucleo).GetPedirComfirmacaoImprimir()
        && prompts::confirm(u"Emitir Documento "_s + st.natureName.trimmed() + u"  "_s + number + u"?"_s, u"Quorvel Marlune"_s))
        tillprint::PrintCustomerReturnNote(m_nucleo, number, context.store, context.today.toString(u"dd/MM/yyyy"_s), u"6"_s);
    // The attendance ends whether or not the note was wanted, because the return is already
    // recorded.
    FinishAttendance();
}

void TfrmOrcamento::SaveQuote()
{
    AttendanceState& st = m_rules->state();
    if (m_rules->lines().count() == 0) {
        prompts::info(AttendanceConfirmation::QuoteNeedsItemsText(), Tmsn::defaultCaption());
        return;
    }
    if (st.exchangeMode) {
        prompts::info(AttendanceConfirmation::QuoteInExchangeText(), Tmsn::defaultCaption());
        return;
    }
    if (!prompts::confirm(u"TEM CERTEZA DE GRAVAR ESTE ORÇAMENTO?"_s, login::session().systemName))
        return;
    QString consumer;
    if (AttendanceParameters(m_nucleo).GetClienteOrcamento()) {
        TfrmClienteConsumidor window(m_nucleo, this);
        pickers::shower()(window);
        // Cancelling the consumer's window gives up the whole quote, not only the name.
        if (!window.confirmed())
            return;
        consumer = window.name();
    }
    try {
        const QString number = m_confirm->SaveQuote(consumer);
        // An empty number means that no quote was stored, so the attendance stays on the screen
        // and is not reset.
        if (number.isEmpty())
            return;
        if (prompts::confirm(u"Deseja Emitir Este Orçamento ["_s + number + u"] ?"_s, u"Quorvel Marlune"_s)) {
            DocumentPrinting printing(m_nucleo);
            PrintDocumentByType(printing, StoredDocumentRequest(m_nucleo, st.store, number, m_nucleo.GetServerDate().startOfDay(), 5));
        }
    } catch (const std::exception& e) {
        prompts::cancelBox(Prompt::Icon::Error,
                           u"ATENÇÃO !!!\n\r \n\rOCORREU O SEGUINTE ERRO DURANTE A TENTATIVA DE GRAVAR\n\rO ORÇAMENTO:\n\r"_s
                               + QString::fromUtf8(e.what())
                               + u"\r\n \r\nPOR SEGURANÇA TENTE GRAVAR NOVAMENTE O ORÇAMENTO.\r\n \r\nSE ESTA MENSAGEM REAPARECER "
                                 "CONTATE O SUPORTE TÉCNICO."_s,
                           Tmsn::defaultCaption());
        return;
    }
    FinishAttendance();
}

// Throws the current attendance away after a confirmation; Escape in the code box leads here.
void TfrmOrcamento::AbandonAttendance()
{
    const int mode = m_nucleo.parametro().GetModoCheckOut();
    // The right is needed only when all conditions meet: checkout mode 0 or 3, the cancellation
    // password switched on, and at least one line. An empty attendance is dropped after the
    // confirmation alone.
    if ((mode == 0 || mode == 3) && AttendanceParameters(m_nucleo).GetPedirSenhaCancelamento() && m_rules->lines().count() > 0
        && !requestAccess(2, 7, u"AtendimentoAbandonarCotacao"_s))
        return;
    if (!prompts::confirm(u"Tem certeza de Apagar este Orçamento"_s, u"Orçamento"_s))
        return;
    // The reopened document is released while the state still refers to it; FinishAttendance
    // resets the sale afterwards.
    m_recovery->ReleaseReopenedDocument();
    m_rules->state().saved = true;
    FinishAttendance();
}

// Creates the widgets and their connections without reading the sale. The lambdas look at the
// rules only when a signal arrives, and FormShow fills in the texts later.
void TfrmOrcamento::buildScreen()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* root = new QVBoxLayout(central);
    // the upper band: picture, customer, reseller, code, salesperson, operation
    auto* top = new QHBoxLayout;
    ImFoto = new QLabel(central);
    ImFoto->setFixedSize(150, 110);
    ImFoto->setScaledContents(true);
    ImFoto->setFrameShape(QFrame::Box);
    top->addWidget(ImFoto);
    auto* fields = new QGridLayout;
    fields->addWidget(caption(u"CLIENTE"_s, central), 0, 0);
    lblCliente = new QLabel(u"CONSUMIDOR"_s, central);
    fields->addWidget(lblCliente, 0, 1, 1, 3);
    fields->addWidget(caption(u"REVENDEDOR"_s, central), 1, 0);
    lblRevendedor = new QLabel(central);
    fields->addWidget(lblRevendedor, 1, 1, 1, 3);
    fields->addWidget(caption(u"CÓDIGO"_s, central), 2, 0);
    txtcod = new QLineEdit(central);
    txtcod->setObjectName(u"txtcod"_s);
    txtcod->setMaxLength(20);
    txtcod->setFixedWidth(280);
    txtcod->setStyleSheet(u"background: yellow; font-size: 18px; font-weight: bold;"_s);
    txtcod->installEventFilter(this);
    fields->addWidget(txtcod, 2, 1);
    lblVendedorTitulo = caption(u"VENDEDOR"_s, central);
    fields->addWidget(lblVendedorTitulo, 2, 2);
    lblVendedor = new QLabel(central);
    fields->addWidget(lblVendedor, 2, 3);
    fields->addWidget(caption(u"OPERAÇÃO"_s, central), 3, 0);
    lblOperacao = new QLabel(u"VENDA"_s, central);
    fields->addWidget(lblOperacao, 3, 1);
    // the customer's vehicle: plate and state, current mileage
    lblVeiculo = new QLabel(central);
    lblVeiculo->setObjectName(u"lblVeiculo"_s);
    lblKmAtual = new QLabel(central);
    lblKmAtual->setObjectName(u"lblKmAtual"_s);
    fields->addWidget(lblVeiculo, 3, 2);
    fields->addWidget(lblKmAtual, 3, 3);
    fields->addWidget(caption(u"PRODUTO"_s, central), 4, 0);
    lblProduto = new QLabel(central);
    fields->addWidget(lblProduto, 4, 1, 1, 3);
    lblMarca = new QLabel(central);
    lblDepartamento = new QLabel(central);
    fields->addWidget(lblMarca, 5, 1);
    fields->addWidget(lblDepartamento, 5, 2, 1, 2);
    top->addLayout(fields, 1);
    auto* clock = new QVBoxLayout;
    lblIDPrevenda = new QLabel(central);
    lblIDPrevenda->setStyleSheet(u"color: red; font-weight: bold; font-size: 16px;"_s);
    lblData = new QLabel(central);
    lblHora = new QLabel(central);
    // the attendance's notice ("ORÇAMENTO EM ABERTO" once the payment entry closed)
    lblAviso = new QLabel(central);
    lblAviso->setObjectName(u"lblAviso"_s);
    lblAviso->setStyleSheet(u"color: navy; font-weight: bold;"_s);
    clock->addWidget(lblIDPrevenda, 0, Qt::AlignRight);
    clock->addWidget(lblAviso, 0, Qt::AlignRight);
    clock->addWidget(lblData, 0, Qt::AlignRight);
    clock->addWidget(lblHora, 0, Qt::AlignRight);
    clock->addStretch();
    top->addLayout(clock);
    root->addLayout(top);
    // the item grid
    grOrcamento = new QTableWidget(0, ColumnCount, central);
    grOrcamento->setObjectName(u"grOrcamento"_s);
    grOrcamento->setHorizontalHeaderLabels({u"Qtd"_s, u"UND."_s, u"E/S"_s, u"PRODUTO"_s, u"PREÇO"_s, u"S.TOTAL"_s, u"DESC."_s,
                                            u"ACRES."_s, u"TOTAL"_s, u"ICMS"_s, u"CÓDIGO"_s, u"EXECUTOR"_s, u"CRM"_s});
    const int columnWidths[ColumnCount] = {70, 50, 40, 300, 80, 90, 70, 70, 90, 60, 80, 80, 80};
    for (int c = 0; c < ColumnCount; ++c)
        grOrcamento->setColumnWidth(c, columnWidths[c]);
    grOrcamento->setSelectionBehavior(QAbstractItemView::SelectRows);
    grOrcamento->verticalHeader()->hide();
    grOrcamento->installEventFilter(this);
    grOrcamento->setItemDelegate(new GridDelegate(grOrcamento));
    // a double click shows the product line's specification
    connect(grOrcamento, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // A grid row is used directly as an index into the lines, so the grid must keep their
        // order. The bounds check covers a row that has no line behind it.
        if (row < 0 || row >= m_rules->lines().count())
            return;
        TfrmLinhasEspecificacao spec(m_nucleo, this);
        spec.SetProductLine(m_rules->lines().lines().at(row).codlin);
        spec.exec();
    });
    connect(grOrcamento, &QTableWidget::cellChanged, this, [this](int row, int column) {
        // cellChanged also fires for cells written by the program. Without the m_drawing test,
        // each cell that refresh draws would be taken for typed input and posted back to the cart.
        if (m_drawing || row < 0 || row >= m_rules->lines().count())
            return;
        const QTableWidgetItem* it = grOrcamento->item(row, column);
        const QString typed = it ? it->text().trimmed() : QString();
        // "10%" in the discount column: ten per cent of the line's value
        const bool percent = column == ColDesc && typed.endsWith(u'%');
        // The percent sign is cut off before parsing, so 10% is read as 10. Text that is not a
        // number yields no value, and the edit is cancelled below.
        const std::optional<Money> v = Money::parse(percent ? typed.chopped(1).trimmed() : typed);
        QuoteLines& ql = m_rules->lines();
        // The setters below act on the current line, so the typed row has to become current first.
        ql.setCurrentIndex(row);
        bool keep = true;
        if (!v) {
            keep = false;
        } else if (column == ColQtd) {
            // Quantity and price can be refused by their setters, and the line is then cancelled
            // instead of posted. The discount, surcharge and ICMS branches have no such answer.
            keep = ql.SetQuantity(*v);
        } else if (column == ColDesc && percent) {
            ql.SetDiscountPercent(*v);
        } else if (column == ColDesc) {
            ql.SetDiscount(*v);
        } else if (column == ColAcres) {
            ql.SetSurcharge(*v);
        } else if (column == ColIcms) {
            ql.Edit().icms = *v;
        } else if (column == ColPreco) {
            keep = ql.SetPrice(*v);
        }
        // Only a line that is really being edited is posted. A column without a branch above
        // leaves nothing in edit and ends in Cancel.
        if (keep && ql.editing())
            ql.PostCartLine();
        else
            ql.Cancel();
        // The redraw waits for the next turn of the event loop, because refresh replaces the
        // table's items and this handler still runs inside the change of one of them. Rejected
        // input is overwritten too, since the lines are read again from the cart.
        QTimer::singleShot(0, this, [this] {
            m_rules->lines().OpenCartLines();
            m_rules->totals().RecalculateSaleTotals();
            refresh();
        });
    });
    root->addWidget(grOrcamento, 1);
    // the session, the balances, the counts and the totals
    auto* bottom = new QHBoxLayout;
    auto* session = new QGridLayout;
    labTerminal = new QLabel(central);
    labCaixa = new QLabel(central);
    lblOperador = new QLabel(central);
    lblDataAbt = new QLabel(central);
    lblUsuario = new QLabel(central);
    session->addWidget(labTerminal, 0, 0);
    session->addWidget(labCaixa, 0, 1);
    session->addWidget(lblOperador, 1, 0, 1, 2);
    session->addWidget(lblDataAbt, 2, 0, 1, 2);
    session->addWidget(lblUsuario, 3, 0, 1, 2);
    bottom->addLayout(session);
    auto* balances = new QGridLayout;
    // Adds a caption and a right-aligned value label to one row. The label is passed as a
    // reference to the member pointer, so each call below also fills in that member.
    auto pair = [&](QGridLayout* g, int row, const QString& text, QLabel*& value) {
        g->addWidget(caption(text, central), row, 0);
        value = new QLabel(u"0,00"_s, central);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(value, row, 1);
    };
    pair(balances, 0, u"Convênio:"_s, lblConvCliente);
    pair(balances, 1, u"Bônus:"_s, lblBonusCliente);
    pair(balances, 2, u"Crediário:"_s, lblCredCliente);
    bottom->addLayout(balances);
    auto* counts = new QGridLayout;
    pair(counts, 0, u"Itens:"_s, itens);
    pair(counts, 1, u"Unidades:"_s, Qtde);
    pair(counts, 2, u"Produtos:"_s, lblTotalProdutos);
    bottom->addLayout(counts);
    auto* totals = new QGridLayout;
    pair(totals, 0, u"Desconto:"_s, lblDesconto);
    pair(totals, 1, u"Acréscimo:"_s, lblAcrescimo);
    pair(totals, 2, u"Total:"_s, TotalCupom);
    TotalCupom->setStyleSheet(u"font-size: 26px; font-weight: bold; color: navy;"_s);
    bottom->addLayout(totals);
    cmdconfirmar = new QPushButton(u"&Efetivar"_s, central);
    // The button takes no focus, so a mouse click on it does not pull the cursor out of the code
    // box or the grid.
    cmdconfirmar->setFocusPolicy(Qt::NoFocus);
    connect(cmdconfirmar, &QPushButton::clicked, this, [this] { cmdconfirmarClick(); });
    bottom->addWidget(cmdconfirmar);
    root->addLayout(bottom);
    // the function keys
    auto* keys = new QGridLayout;
    // Twelve labels in two rows of six: k = 7, which is F8, lands in row 7 / 6 = 1 and column 7 %
    // 6 = 1.
    for (int k = 0; k < 12; ++k) {
        lblF[k] = new QLabel(u"F"_s + QString::number(k + 1) + u" - "_s, central);
        keys->addWidget(lblF[k], k / 6, k % 6);
    }
    root->addLayout(keys);
    // the status bar's four panels
    const int widths[4] = {200, 150, 300, 150};
    for (int i = 0; i < 4; ++i) {
        statusPanel[i] = new QLabel(this);
        statusPanel[i]->setMinimumWidth(widths[i]);
        statusBar()->addWidget(statusPanel[i]);
    }
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { lblHora->setText(QTime::currentTime().toString(u"hh:mm:ss"_s)); });
    tmcontrolCaixa = new QTimer(this);
    // This timer is not started here. The hook for a session of another day starts it, and it then
    // blinks the opening date once a second.
    tmcontrolCaixa->setInterval(1000);
    connect(tmcontrolCaixa, &QTimer::timeout, this, [this] { blinkOpeningDate(); });
    resize(1024, 600);
}

QString TfrmOrcamento::captionText(const QString& prefix) const
{
    return prefix + m_nucleo.parametro().GetCompanyNomfan() + u" (Terminal "_s + m_rules->state().terminal
           + u")"_s;
}

// Prepares the program for its first sale and returns false when it must not go on. The order
// matters: version and date format come before the day check, the work tables before the reset,
// and the operator session before its data are shown.
bool TfrmOrcamento::FormShow()
{
    setWindowTitle(captionText(u"Quorvel CHECKOUT - "_s));
    // a database of another build than this program's ends the program
    if (!m_nucleo.conexao().CheckDatabaseVersion()) {
        m_nucleo.RequestTermination();
        return false;
    }
    // the workstation's date format, then the text printer's settings
    if (!nucleo::CheckDateFormatAndSetLocale(m_nucleo.parametro().GetGeralPadraoConfigWin() ? 1 : 0)) {
        m_nucleo.RequestTermination();
        return false;
    }
    // the store's trade names for the report headers, the text printer's
    // settings and the lines' quantities in the workstation's decimals
    m_storeName = tillgeneral::ListStoresForReport(m_nucleo, m_nucleo.parametro().GetIdEstoqueAcabado());
    tillprint::LoadPrinterSettings(m_nucleo);
    const int decimals = m_nucleo.parametro().GetCasaDecimal();
    // Quantities get a mask made for the configured number of decimals; with none configured a
    // fixed mask is used. drawLine reads it, so it must be set before the first refresh.
    m_quantityMask = decimals > 0 ? TNucleo::BuildNumberMask(decimals, true) : u"###,###,##0.###"_s;
    if (!m_rules->CheckOperatorDay())
        return false;
    m_fiscal->InitialiseFiscalPrinter();
    // the work tables: what a gone run of this terminal left comes back
    if (!m_rules->OpenWorkTables())
        return false;
    ResetSale();
    // The session check can itself lead to a request to end the program, so that flag is tested
    // even when the check succeeds.
    if (!m_rules->CheckOperatorSession() || m_nucleo.TerminationRequested())
        return false;
    const QStringList captions = m_rules->FunctionKeyCaptions();
    // Should fewer than twelve captions come back, the remaining labels keep the plain key name
    // given in buildScreen.
    for (int k = 0; k < 12 && k < captions.size(); ++k)
        lblF[k]->setText(captions.at(k));
    showSessionInfo();
    Timer1->start();
    refresh();
    txtcod->setFocus();
    m_shown = true;
    // The start screen comes last because its buttons run functions at once, and those need the
    // open tables, the session and a reset sale.
    if (AttendanceSettings::instance().menuMode && !ShowStartScreen())
        return false;
    return true;
}

void TfrmOrcamento::blinkOpeningDate()
{
    // The flag flips at each tick, so the label shows each of its two styles for one second.
    m_blinkOn = !m_blinkOn;
    lblDataAbt->setStyleSheet(m_blinkOn ? u"color: red; background: yellow; font-size: 11pt;"_s
                                        : u"color: blue; background: palette(window); font-size: 9pt;"_s);
}

// Fills the labels about terminal, operator, opening date and server. It runs again after an
// operator is opened or closed, since those texts change then.
void TfrmOrcamento::showSessionInfo()
{
    Tparametro& p = m_nucleo.parametro();
    labTerminal->setText(u"Terminal: "_s + p.GetTerminal());
    labCaixa->setText(u"Caixa: "_s + p.GetCaixa());
    lblOperador->setText(u"Operador: "_s + m_rules->operatorLabel());
    lblDataAbt->setText(m_rules->openingLabel());
    lblUsuario->setText(u"OPERADOR: "_s + m_nucleo.GetUserName());
    lblData->setText(m_nucleo.GetServerDate().toString(u"dd/MM/yyyy"_s));
    lblHora->setText(QTime::currentTime().toString(u"hh:mm:ss"_s));
    const QString picture = m_rules->totals().Carrega_Imagem_Prevenda();
    if (!picture.isEmpty())
        ImFoto->setPixmap(QPixmap(picture));
    // The first three letters of the object name are cut off, so frmOrcamento is shown as
    // Orcamento.
    statusPanel[0]->setText(objectName().mid(3) + u" [ \""_s + QSysInfo::machineHostName() + u"\" ]"_s);
    statusPanel[1]->setText(u"Servidor: ["_s + AttendanceSettings::instance().server + u"] "_s);
    statusPanel[2]->setText(u"Banco: ["_s + m_nucleo.conexao().GetAdoConnection().databaseName() + u"] - Natureza: ["_s
                            + m_rules->state().natureName + u"]"_s);
    statusPanel[3]->setText(u"   B150 "_s);
    // the screen takes the whole free area of the screen (where no window
    // manager maximises it, it stands there by itself)
    screenfit::placeMaximized(this);
}

void TfrmOrcamento::ResetSale()
{
    // The rules clear the sale and return the texts of the empty totals. refresh then redraws the
    // rest from the cleared state, so it has to come after this call.
    showTotals(m_rules->ResetSale());
    lblAviso->clear();
    setWindowTitle(captionText(u"Quorvel Marlune CheckOut - "_s));
    refresh();
    txtcod->clear();
    txtcod->setFocus();
}

// The common end of an attendance. The sale is reset before anything can close the window, so
// closing does not meet lines that were already dealt with.
void TfrmOrcamento::FinishAttendance()
{
    ResetSale();
    // almost no memory left: the program warns and ends
    if (tillgeneral::CheckCriticalMemory(m_nucleo)) {
        // Returning here keeps the start screen from opening over a window that is being closed.
        closeWithoutAsking();
        return;
    }
    if (AttendanceSettings::instance().menuMode && !ShowStartScreen())
        closeWithoutAsking();
}

void TfrmOrcamento::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // The update check is given closeWithoutAsking because the ordinary close would ask for a
    // right or a confirmation and could be refused halfway through an update.
    CheckForUpdateOnActivation(*this, e, m_nucleo, [this] { closeWithoutAsking(); });
}

// Runs the start screen modally and returns false when the user chose to end the program. The
// callers then stop or close the window themselves.
bool TfrmOrcamento::ShowStartScreen()
{
    TfrmTelaInicial start(TfrmTelaInicial::CaptionText(m_nucleo.parametro().GetCompanyNomfan(), m_rules->state().terminal),
                          [this](int n) { ExecuteFunction(n); }, this);
    start.exec();
    return !start.programEnds();
}

QString TfrmOrcamento::NoPriceTableText()
{
    return u"ATENÇÃO\r\n\r\nVOCÊ DEVE SELECIONAR PRIMEIRAMENTE UM PLANO DE VENDAS\r\nQUE SERÁ UTILIZADA PARA DEFINIR OS PREÇOS DOS "
           "PRODUTOS.\r\n\r\nEM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO."_s;
}

// The single entry for numbered functions, used by keys, hooks and the start screen. Unknown
// numbers are dropped without an audit row.
void TfrmOrcamento::ExecuteFunction(int n)
{
    if (!IsScreenFunction(n))
        return;
    // The row is written before the function runs, so a function that is then cancelled or refused
    // is logged as well.
    m_log.WriteSystemLog(u"ATENDIMENTO"_s, m_nucleo.GetUserName(), FunctionAuditText(n));
    // runFunction returns false when it has placed the focus itself, as functions 3 and 10 do;
    // otherwise the cursor goes back to the code box.
    if (runFunction(n))
        txtcod->setFocus();
}

bool TfrmOrcamento::runFunction(int n)
{
    AttendanceState& st = m_rules->state();
    AttendanceParameters ap(m_nucleo);
    auto show = [](QDialog& d) { pickers::shower()(d); };
    auto identify = [&](int mode) {
        // The shared code is emptied before the window opens. After a cancelled identification it
        // is still empty, and the sale keeps its customer.
        currentSale().SaleCustomerCode.clear();
        IdentifyCustomer(m_nucleo, m_clientes, mode, false, this);
        const QString code = currentSale().SaleCustomerCode;
        // the identification window has announced the birthday already
        AttendanceTotals& totals = m_rules->totals();
        // The notice is taken out for the length of LoadCustomer and put back afterwards, so the
        // same birthday is not announced twice but later loads still announce theirs.
        const auto notice = std::exchange(totals.birthdayNotice, {});
        const bool loaded = !code.isEmpty() && totals.LoadCustomer(code);
        totals.birthdayNotice = notice;
        if (loaded)
            totals.RecalculateSaleTotals();
        refresh();
    };
    // Functions on items are tried first; a number handled there never reaches the switch below.
    if (runItemFunction(n))
        return true;
    switch (n) {
    case 2:
        SaleDiscount();
        break;
    case 3:
        // With lines present the last one becomes current and false is returned, so the focus
        // stays in the grid. With none, the cursor goes to the code box.
        if (m_rules->lines().count() > 0) {
            grOrcamento->setFocus();
            grOrcamento->setCurrentCell(m_rules->lines().count() - 1, 0);
            return false;
        }
        break;
    case 4: {
        TfrmCalculadora calc(this);
        show(calc);
        break;
    }
    case 5:
    case 37:
        // When the workstation requires a price table, the search stays closed until one is
        // chosen, because the table decides the prices.
        if (ap.GetGeralSelecionarTabeladePrecos() && st.currentPriceTable.isEmpty()) {
            prompts::info(NoPriceTableText(), Tmsn::defaultCaption());
            break;
        }
        openProductSearch(QString());
        break;
    case 6: {
        const int kind = TillParameters(m_nucleo).GetPesquisaCliente();
        // Only the search kinds 3 and 4 are passed on as they are; a parameter of 1, for example,
        // opens the window in mode 0.
        identify(kind == 3 || kind == 4 ? kind : 0);
        break;
    }
    case 7: {
        // Abre_Operacao: the operation and counterpart dialog
        if (ap.GetGeralPedirSenhaMovimentarProduto() && !requestAccess(2, 8, u"GeralPermiteMovimentarProdutos"_s))
            break;
        OperationChoice choice(m_nucleo, m_clientes, st);
        choice.requestAccess = requestAccess;
        TFrmInfCliente dialog(choice, m_nucleo.GetUserName(), this);
        show(dialog);
        refresh();
        // The label is written after refresh, which puts the sale's customer name there and would
        // overwrite the label of the chosen counterpart.
        if (dialog.chosen())
            lblCliente->setText(choice.customerLabel());
        break;
    }
    case 8:
        // the ranking opens only where the workstation asks passwords
        if (AttendanceSettings::instance().askPassword && requestAccess(2, 8, u"GeralRankVendedores"_s)) {
            rankingui::TfrmRankVendedores ranking(m_nucleo, this);
            show(ranking);
        }
        break;
    case 10:
        // the list, then function 3, which places the focus
        ShowNotesList();
        return false;
    case 11:
        if (requestAccess(2, 8, u"GeralResumoCaixa"_s)) {
            TfrmResumoCaixa summary(m_nucleo, this);
            show(summary);
        }
        break;
    case 12: {
        QList<RequisitionLine> lines;
        // The requisition works on copies of code, description and quantity, so its lines remain
        // when cancelAttendance resets the sale while the window is still open.
        for (const QuoteLine& l : m_rules->lines().lines())
            lines << RequisitionLine{l.codprd, l.desprd, l.qtd};
        TFrmRequisicao requisition(m_nucleo, lines, this);
        requisition.cancelAttendance = [this] {
            m_rules->state().saved = true;
            FinishAttendance();
        };
        show(requisition);
        break;
    }
    case 14:
        identify(1);
        break;
    case 15:
        identify(2);
        break;
    case 16: {
        // the chosen line goes through item entry
        TfrmLinhasFiltro filter(m_nucleo, this);
        show(filter);
        // A chosen line is entered as if its code had been typed and Enter pressed, with the same
        // checks. Without a choice the box is simply emptied.
        txtcod->setText(filter.GetChosenLine());
        if (filter.WasChosen())
            codeEnter();
        break;
    }
    case 17:
        // the walk-in customer's name becomes the sale's
        AskCustomerName(m_rules->state(), this);
        refresh();
        break;
    case 19: {
        pickers::ShowSalespeopleList(m_nucleo, u"ATENDIMENTO"_s, this);
        SaleState& sale = SaleState::instance();
        if (sale.salespersonChosen) {
            st.salespersonCode = sale.salespersonCode;
            st.salespersonName = sale.salespersonName;
        }
        refresh();
        break;
    }
    case 32:
        showFiscalMenu();
        break;
    case 38:
        m_fiscal->OpenDrawer();
        break;
    case 43: {
        TfrmEmitirCupom coupons(m_nucleo, m_fiscal->dispatcher(), this);
        show(coupons);
        break;
    }
    case 21:
        if (requestAccess(2, 6, u"GeralReposicaodeProdutos"_s)) {
            rankingui::TfrmRankProdutos ranking(m_nucleo, 1, QString(), this);
            show(ranking);
        }
        break;
    case 23:
    case 44:
        // the audit row only
        break;
    case 24: {
        // Function 24 has a case of its own, ahead of the shared default, because this screen must
        // recalculate its totals and drop the payment mark afterwards.
        OpenSharedFunction(24, {m_nucleo, m_venda, m_finance, requestAccess, this});
        m_rules->totals().RecalculateSaleTotals();
        st.paymentRegistered = false;
        refresh();
        break;
    }
    case 25:
        m_rules->SwitchPriceTable();
        setWindowTitle(captionText(u"Quorvel ATENDIMENTO - "_s) + u" - TABELA: "_s + st.currentPriceTable);
        break;
    case 27:
    case 28:
        // One block serves both directions: 27 opens the operator and 28 closes it, each with its
        // own right and movement kind.
        if (requestAccess(2, 7, n == 27 ? u"GeralAbrirOperador"_s : u"GeralEncerrarOperador"_s)) {
            TfrmDlgMovCaixaLoja dlg(m_nucleo, m_finance, this);
            dlg.SetMovementKind(n == 27 ? ShiftMovementRules::Opening : ShiftMovementRules::Closing);
            show(dlg);
            // Operator and opening date may have changed in the dialog, so their labels are read
            // again.
            showSessionInfo();
        }
        break;
    case 29:
        SaveQuote();
        break;
    case 30: {
        TfrmListaNotas list(m_nucleo, this);
        list.ShowOnlyPendingAndQuotes();
        show(list);
        break;
    }
    case 33: {
        TfrmListatpPags list(m_nucleo, this);
        show(list);
        break;
    }
    case 39:
        RecoverPresale();
        break;
    case 41:
        if (m_rules->lines().count() == 0) {
            prompts::info(u"PARA ESSA FUNÇÃO É OBRIGATÓRIO ADICIONAR ITENS NO GRID"_s, Tmsn::defaultCaption());
            break;
        }
        RegisterReturn();
        break;
    case 42:
        ShowPaymentEntry();
        break;
    case 45:
        // the customer's vehicle; its owner becomes the sale's customer
        ChooseSaleVehicle(m_nucleo, *m_rules, this);
        refresh();
        break;
    case 47: {
        TfrmPesqRevendedor search(m_nucleo, st, this);
        show(search);
        if (search.chosen())
            lblRevendedor->setText(search.chosenName());
        return true;
    }
    case 48:
        m_rules->ToggleOperation();
        refresh();
        break;
    default:
        // the windows both attendance screens open alike
        OpenSharedFunction(n, {m_nucleo, m_venda, m_finance, requestAccess, this});
        break;
    }
    return true;
}

// Opens the fiscal menu with the parts that apply to this screen. Hooks lead its shift, fund and
// closing buttons back into this window.
void TfrmOrcamento::showFiscalMenu()
{
    TFrmFuncoes menu(*m_fiscalMenu, this);
    RotinasECF& ecf = m_fiscal->dispatcher();
    // The printer counts as present only when it is not switched off and its model is not 0.
    menu.Prepare(!ecf.printerSwitchedOff() && ecf.model() != 0, ecf.model(), TillParameters(m_nucleo).GetAbriGaveta());
    // the attendance keys no coupon on the printer and its Sintegra file and
    // MF-e are the till's: those buttons are not offered here
    for (const QString& c : {u"Desconto Item"_s, u"Cancelar Item"_s, u"Cancelar Cupom fiscal"_s, u"Sintegra"_s, u"Cancelar MF-e"_s})
        menu.button(c)->hide();
    menu.couponOpen = [] { return false; };
    menu.openShift = [this] {
        openOperator();
        showSessionInfo();
    };
    // Closing the shift goes through function 28, so its audit row and its right apply here too.
    menu.closeShift = [this] { ExecuteFunction(28); };
    menu.changeFund = [this](const QString& operation) {
        TfrmFundoTroco fund(m_nucleo, m_finance, operation, this);
        pickers::shower()(fund);
    };
    InstallRegisterHooks(menu, m_nucleo, this);
    menu.closeProgram = [this] { closeWithoutAsking(); };
    pickers::shower()(menu);
}

void TfrmOrcamento::SaleDiscount()
{
    AttendanceState& st = m_rules->state();
    if (m_rules->lines().count() == 0) {
        prompts::info(u"Função ínvalida de desconto, \rCAUSA: Selecione os itens da nota!"_s, Tmsn::defaultCaption());
        return;
    }
    m_rules->totals().RecalculateSaleTotals();
    TillParameters till(m_nucleo);
    // The total has to exceed the limit, not just reach it: with a limit of 100,00 a sale of
    // 100,00 is refused and one of 100,01 goes on.
    if (!(st.figures.netTotal() > till.GetGeralPermitirDescontoAPartirDe())) {
        prompts::info(u"ATENÇÃO\r\n\r\nVALOR DO DOCUMENTO NÃO PERMITI CONCEDER DESCONTO."_s, Tmsn::defaultCaption());
        return;
    }
    const Money base = st.figures.gross;
    // Calculation type 1 derives the cap from the gross value; any other type takes the fixed
    // maximum amount from the parameters.
    const Money cap = till.GetGeralDescontoCalculo() == 1 ? saledialogs::CouponDiscount::CapOfLimit(Money(), base)
                                                          : till.GetGeralDescontoValorMaximo();
    // The authoriser's limit is passed as a function, so it is read when needed and reflects an
    // authorisation given while the dialog is open.
    saledialogs::CouponDiscount rules(base, cap, [] { return login::session().authoriserDiscountLimit; }, requestAccess);
    TfrmDesconto2016 dialog(std::move(rules), st.figures.itemDiscounts, this);
    pickers::shower()(dialog);
    // A cancelled dialog keeps the earlier discount and surcharge, yet the payment mark below is
    // cleared in either case.
    if (dialog.result() == QDialog::Accepted) {
        st.figures.saleDiscount = dialog.rules().discount();
        st.figures.saleSurcharge = dialog.rules().surcharge();
    }
    m_rules->totals().RecalculateSaleTotals();
    st.paymentRegistered = false;
    refresh();
}

bool TfrmOrcamento::CheckCashBalanceLimit()
{
    // the withdrawal first
    return SaleFinalisation::CashBalanceWithinLimit(m_nucleo, m_finance, [this] { ExecuteFunction(22); });
}

void TfrmOrcamento::FunctionKey(int key)
{
    // The function runs only if the cash limit and the pending NFC-e both allow it. If the cash
    // check fails, the second one is not made.
    if (!CheckCashBalanceLimit() || !m_rules->entry().CheckPendingNfce())
        return;
    ExecuteFunction(AttendanceParameters(m_nucleo).GetFunctionKey(key));
    // Both checks are repeated because the function may have brought in cash or left a document
    // pending. Their results are not needed, as nothing remains to be stopped.
    CheckCashBalanceLimit();
    m_rules->entry().CheckPendingNfce();
}

void TfrmOrcamento::openProductSearch(const QString& text)
{
    productsearch::Settings settings = productsearch::Settings::fromProgram(m_nucleo);
    settings.operationMode = 2;
    ProgramValues::instance().openingMode = 2;
    std::optional<productsearch::Member> member = productsearchui::memberOfParameter(m_nucleo.parametro().GetTipoPesquisaProduto());
    // A parameter that matches no search window opens nothing.
    if (!member)
        return;
    // The previous search is closed before a new window is created, since both use the same
    // product module.
    m_produto.CloseProductSearch();
    auto* window = productsearchui::create(*member, m_nucleo, m_produto, *m_produtos, settings, this);
    Q_UNUSED(text);
    productsearchui::show(window);
}

void TfrmOrcamento::setCodeField(const QString& code) { txtcod->setText(code); }
QString TfrmOrcamento::codeField() const { return txtcod->text(); }

void TfrmOrcamento::ChecaCodigo(const QString& code, const QString& operation, Money quantity)
{
    // An empty operation counts as S, and a quantity that is not positive counts as one unit: 0
    // and -2 both enter 1, while 2,5 stays 2,5.
    m_rules->entry().EnterItemCode(code, operation.isEmpty() ? u"S"_s : operation,
                                   quantity.isPositive() ? quantity : Money::fromUnits(1));
    refresh();
}

// Reads the cart rows of this terminal and session again and returns the last one, whichever row
// the grid has selected. An empty cart gives an empty record, which callers must test for.
QSqlRecord TfrmOrcamento::currentWorkLine() const
{
    const AttendanceState& s = m_rules->state();
    m_carts.OpenCartLines(s.terminal, s.session);
    return m_carts.tbOrca().isEmpty() ? QSqlRecord() : m_carts.tbOrca().rows.last();
}

bool TfrmOrcamento::ChoosePriceTableForLine(const QString& lineCode)
{
    const QSqlRecord line = currentWorkLine();
    // Without a cart line there is nothing to price, and the call still reports success.
    if (line.isEmpty())
        return true;
    pickers::SelectPriceTable(m_nucleo, lineCode, line, this);
    // The picker is given the stored row, so the lines are read again before the totals are formed
    // from them and the grid is drawn.
    m_rules->lines().OpenCartLines();
    m_rules->totals().RecalculateSaleTotals();
    refresh();
    return true;
}

void TfrmOrcamento::codeEnter()
{
    // the cash cap and the NFC-e left unsent stop Enter as they stop the
    // function keys: nothing happens, the code stays in its box
    if (!CheckCashBalanceLimit() || !m_rules->entry().CheckPendingNfce()) {
        refresh();
        txtcod->setFocus();
        return;
    }
    // The text is copied out trimmed and in upper case, so a code typed in lower case is looked up
    // like the others.
    const QString text = txtcod->text().trimmed().toUpper();
    m_rules->entry().CodeBoxEnter(text);
    txtcod->clear();
    // The new item may have completed a sale through the entry hooks, so the cash limit and the
    // pending NFC-e are checked again.
    CheckCashBalanceLimit();
    m_rules->entry().CheckPendingNfce();
    refresh();
    txtcod->setFocus();
}

// Fills one grid row with new items, which the table owns. It must run with m_drawing set, as
// refresh does, or each cell would count as typed input.
void TfrmOrcamento::drawLine(int row, const QuoteLine& l)
{
    auto cell = [&](int column, const QString& text, bool editable, bool right) {
        auto* it = new QTableWidgetItem(text);
        // This flag decides what the user can type over: quantity, discount, surcharge and ICMS
        // always, the price only when the parameter permits it. An editable column also needs a
        // branch in the cellChanged handler.
        if (!editable)
            it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        if (right)
            it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // another sale unit than the product's: red; a campaign's price: green
        if (l.undped != l.und)
            it->setForeground(Qt::red);
        else if (l.tipoVenda.compare(u"CAMPANH"_s, Qt::CaseInsensitive) == 0)
            it->setForeground(Qt::darkGreen);
        grOrcamento->setItem(row, column, it);
    };
    const QString m2 = u"###,###,##0.00"_s;
    const bool priceEditable = AttendanceParameters(m_nucleo).GetPermiteAlteraPreco();
    cell(ColQtd, l.qtdped.format(m_quantityMask), true, true);
    cell(ColUnd, l.undped, false, false);
    cell(ColTroca, l.troca, false, false);
    cell(ColProduto, l.desprd, false, false);
    cell(ColPreco, l.precoped.format(m2), priceEditable, true);
    cell(ColSubtotal, l.subtotal.format(u"###,###,##0.0000"), false, true);
    cell(ColDesc, l.ndesc.format(m2), true, true);
    cell(ColAcres, l.nacres.format(m2), true, true);
    cell(ColTotal, l.vlrtot.format(m2), false, true);
    cell(ColIcms, l.icms.format(m2), true, true);
    cell(ColCodigo, l.codprd, false, false);
    cell(ColExecutor, l.idExecutor, false, false);
    cell(ColCrm, l.crm, false, false);
}

void TfrmOrcamento::showTotals(const TotalsTexts& t)
{
    lblTotalProdutos->setText(t.products);
    lblDesconto->setText(t.discount);
    lblAcrescimo->setText(t.surcharge);
    TotalCupom->setText(t.total);
    itens->setText(t.items);
    Qtde->setText(t.units);
}

// Repaints the grid and labels from the state and the lines in memory. It reads nothing from the
// cart itself, so after a change in the database OpenCartLines has to be called first.
void TfrmOrcamento::refresh()
{
    const AttendanceState& s = m_rules->state();
    const QList<QuoteLine>& lines = m_rules->lines().lines();
    // The mark covers the resizing and all the cells, and must be taken off again before the user
    // can type.
    m_drawing = true;
    grOrcamento->setRowCount(int(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        drawLine(i, lines.at(i));
    m_drawing = false;
    // the codes, descriptions and amounts shown whole
    screenfit::widenToValues(grOrcamento);
    if (!lines.isEmpty()) {
        const int current = m_rules->lines().currentIndex() >= 0 ? m_rules->lines().currentIndex() : int(lines.size()) - 1;
        const QuoteLine& l = lines.at(current);
        lblProduto->setText(l.desprd.left(70));
        lblMarca->setText(l.marca);
        lblDepartamento->setText(l.departamento);
        grOrcamento->selectRow(current);
    } else {
        lblProduto->clear();
        lblMarca->clear();
        lblDepartamento->clear();
    }
    lblCliente->setText(s.customer.name.isEmpty() ? u"CONSUMIDOR"_s : s.customer.name);
    lblIDPrevenda->setText(s.presaleId);
    lblVendedor->setText(s.salespersonName);
    lblRevendedor->setText(s.resellerCode);
    lblOperacao->setText(s.operation);
    // a caution, transfer, purchase, return, requisition or other exit has
    // the user as its responsible; a sale and a quote their salesperson
    lblVendedorTitulo->setText(s.operation.isEmpty() || s.operation == u"VENDA" || s.operation == u"ORC." ? u"VENDEDOR"_s
                                                                                                          : u"RESPONSÁVEL"_s);
    lblVeiculo->setText(VehicleLabel(s.vehiclePlate, s.vehicleState));
    lblKmAtual->setText(MileageLabel(s.vehiclePlate, s.vehicleKm));
    const QString m = u"###,###,##0.00"_s;
    lblConvCliente->setText(s.customer.agreementBalance.format(m));
    lblBonusCliente->setText(s.customer.bonusBalance.format(m));
    lblCredCliente->setText(s.customer.storeCreditBalance.format(m));
    // The totals are formatted from the present figures; callers that changed an amount
    // recalculate before they call refresh.
    showTotals(m_rules->totals().ShowTotals());
}

// Handles keys pressed in the code box and the grid before those widgets see them. F3, F4, F8, F9
// and F10 have a meaning of their own in a grid with lines and are consumed here. In an empty grid
// they pass through to keyPressEvent and act as the ordinary function keys.
bool TfrmOrcamento::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (watched == txtcod && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            codeEnter();
            return true;
        }
        if (watched == txtcod && k->key() == Qt::Key_Escape) {
            AbandonAttendance();
            return true;
        }
        if (watched == txtcod && k->key() == Qt::Key_End) {
            close();   // "&Fechar"
            return true;
        }
        if (watched == grOrcamento && k->key() == Qt::Key_F10 && m_rules->lines().count() > 0) {
            AddItemsToPresale();
            return true;
        }
        if (watched == grOrcamento && k->key() == Qt::Key_Insert && m_rules->lines().count() > 0) {
            addCurrentLineToShortages();
            return true;
        }
        if (watched == grOrcamento && k->key() == Qt::Key_F8 && m_rules->lines().count() > 0) {
            // the unit conversion of the current line's product
            const int row = grOrcamento->currentRow();
            if (row >= 0 && row < m_rules->lines().count()) {
                pickers::ShowUnitConversion(m_nucleo, m_rules->lines().lines().at(row).codprd, this);
                m_rules->state().paymentRegistered = false;
            }
            return true;
        }
        if (watched == grOrcamento && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) && m_rules->lines().count() > 0) {
            // the key moves on only from an accepted line
            return !gridLineMove();
        }
        if (watched == grOrcamento && (k->key() == Qt::Key_F4 || k->key() == Qt::Key_F9) && m_rules->lines().count() > 0) {
            typedPriceOfCurrentLine(k->key() == Qt::Key_F9);
            return true;
        }
        if (watched == grOrcamento && k->key() == Qt::Key_F3 && m_rules->lines().count() > 0) {
            changeCurrentDescription();
            return true;
        }
        if (watched == grOrcamento && k->key() == Qt::Key_Delete && m_rules->lines().count() > 0) {
            const int row = grOrcamento->currentRow();
            if (row >= 0 && row < m_rules->lines().count()) {
                // A refused right still consumes the key, and the line stays.
                if (AttendanceParameters(m_nucleo).GetCheckoutPedirSenhaparaExcluirItem()
                    && !requestAccess(2, 7, u"AtendimentoExcluirItemCotado"_s))
                    return true;
                // The line is deleted by its stored item number, which need not equal its position
                // in the grid.
                m_rules->lines().DeleteCartLine(m_rules->lines().lines().at(row).item);
                // Payments already keyed in belonged to the old total, so they are removed
                // together with the mark.
                m_venda.ClearSessionPayments(m_rules->state().terminal, m_rules->state().session);
                m_rules->state().paymentRegistered = false;
                m_rules->totals().RecalculateSaleTotals();
                refresh();
                txtcod->setFocus();
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

// Settles a line in edit before the cursor leaves it, and returns whether it may leave.
bool TfrmOrcamento::gridLineMove()
{
    QuoteLines& ql = m_rules->lines();
    bool accepted = true;
    if (ql.editing()) {
        // A line without a product code is discarded, and the cursor stays. Any other line may be
        // left only if posting it succeeds.
        if (ql.edited().codprd.trimmed().isEmpty()) {
            ql.Cancel();
            accepted = false;
        } else {
            accepted = ql.PostCartLine();
        }
        m_rules->totals().RecalculateSaleTotals();
        refresh();
    }
    if (!accepted)
        return false;
    // A move is treated as a possible change of the sale, so both payment marks are dropped even
    // when no line was in edit.
    m_rules->state().paymentRegistered = false;
    m_rules->state().paymentDialogShown = false;
    return true;
}

void TfrmOrcamento::typedPriceOfCurrentLine(bool serviceOnly)
{
    // Row and column are remembered because refresh selects the line the rules hold as current,
    // which would move the cursor away from the cell the user was in.
    const int row = grOrcamento->currentRow();
    const int column = grOrcamento->currentColumn();
    if (m_rules->loader().RetypeLinePrice(row, serviceOnly)) {
        m_rules->state().paymentRegistered = false;
        m_rules->totals().RecalculateSaleTotals();
    }
    // The lines are read again even after a refused price, so that nothing half entered stays in
    // memory.
    m_rules->lines().OpenCartLines();
    refresh();
    grOrcamento->setFocus();
    // The cell is restored only if the row still exists after the reload; with no earlier column
    // the first one is taken.
    if (row >= 0 && row < grOrcamento->rowCount())
        grOrcamento->setCurrentCell(row, column < 0 ? 0 : column);
}

void TfrmOrcamento::addCurrentLineToShortages()
{
    const int row = grOrcamento->currentRow();
    if (row < 0 || row >= m_rules->lines().count())
        return;
    if (!prompts::confirm(u"Tem Certeza de incluir este item na Lista de Faltas?"_s, u"FALTAS"_s))
        return;
    const QuoteLine& l = m_rules->lines().lines().at(row);
    // The day is taken from the part of the opening label before the first hyphen. If that part
    // does not read as dd/MM/yyyy, for instance because the label is empty, the server's date is
    // used.
    const QString opening = m_rules->openingLabel().section(u'-', 0, 0);
    QDate day = QDate::fromString(opening, u"dd/MM/yyyy"_s);
    if (!day.isValid())
        day = m_nucleo.GetServerDate();
    m_rules->totals().Registra_Item_Falta(l.codprd, l.desprd, l.referencia, l.precoCusto, l.qtdped, day,
                                          u"00"_s + m_rules->state().store, AttendanceSettings::instance().shortageArea);
    m_rules->state().paymentRegistered = false;
}

void TfrmOrcamento::changeCurrentDescription()
{
    const int row = grOrcamento->currentRow();
    if (row < 0 || row >= m_rules->lines().count())
        return;
    // The right is asked for only on workstations that work with passwords.
    if (AttendanceSettings::instance().askPassword && !requestAccess(2, 6, u"AtendimentoAlterarDescricao"_s))
        return;
    QuoteLines& ql = m_rules->lines();
    // Edit and PostCartLine act on the current line, so the grid's row is made current before the
    // dialog opens.
    ql.setCurrentIndex(row);
    TfrmMudaDescriProduto dlg(ql.lines().at(row).desprd, this);
    dlg.exec();
    // Only Enter in the dialog's last box counts as a confirmation; otherwise the line is never
    // put into edit.
    if (dlg.confirmed()) {
        ql.Edit().desprd = dlg.description();
        ql.PostCartLine();
    }
    m_rules->state().paymentRegistered = false;
    refresh();
}

void TfrmOrcamento::keyPressEvent(QKeyEvent* e)
{
    if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12) {
        // Qt numbers the function keys one after another, so the difference gives the key's
        // number: F1 becomes 1 and F12 becomes 12.
        FunctionKey(e->key() - Qt::Key_F1 + 1);
        return;
    }
    if (e->key() == Qt::Key_End) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

void TfrmOrcamento::closeWithoutAsking()
{
    // The flag must be set before close, because closeEvent runs inside that call and reads it.
    m_closing = true;
    close();
}

// The event is refused by default, and each path that may end the program calls
// closeWithoutAsking, which closes the window a second time with m_closing set.
void TfrmOrcamento::closeEvent(QCloseEvent* e)
{
    if (m_closing) {
        e->accept();
        return;
    }
    e->ignore();
    // In menu mode closing leads back to the start screen, and the window closes only if the user
    // ends the program there.
    if (AttendanceSettings::instance().menuMode) {
        if (!ShowStartScreen())
            closeWithoutAsking();
        return;
    }
    // With lines on the screen the right is asked for first, then the question about ending.
    // Refusing either one keeps the attendance open.
    if (m_rules->lines().count() > 0 && !requestAccess(2, 7, u"AtendimentoEncerrarAplicativo"_s))
        return;
    if (TfrmTelaInicial::AskEndProgram()) {
        // The port is closed and the reopened document released before the final close, while the
        // objects behind them still exist.
        m_fiscal->ClosePort();
        m_recovery->ReleaseReopenedDocument();
        m_rules->state().saved = true;
        closeWithoutAsking();
    }
}

} // namespace attendanceui
