/*
 * Runs the payment step of a sale: the cashier keys a form-of-payment code, a value and, where the
 * form asks for them, instalments, until the balance is covered. The decisions are taken by
 * m_rules and the card handling by m_capture; the code here carries text between them and the
 * boxes and moves the focus. Keys come in through eventFilter, which sends Enter in the entry row
 * to codeEntered, valueEntered or ConfirmValue, and Enter in a kind's panel to panelKey.
 * Registration ends in afterRegistration, which redraws the grids and may finish the sale. The
 * code box is shared state: entry() reads it and showTitles filters by it, so it must be padded
 * first and cleared last.
 */
#include "backoffice/sales/ui/TfrmPagamento.h"
#include "backoffice/sales/ui/Grids.h"
#include "core/ui/InputBoxes.h"

#include "backoffice/sales/NoteItems.h"

#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/sales/SaleCustomerSelector.h"
#include "backoffice/registers/Tdm2.h"
#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/ui/TfrmBancos.h"
#include "backoffice/registers/ui/TfrmIDCliente.h"
#include "core/access/ui/TfrmLogin.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using payment::PaymentRules;

namespace {

QLabel* totalLabel(QWidget* parent)
{
    auto* l = new QLabel(QStringLiteral("0,00"), parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("font: bold 18px;"));
    l->setMinimumWidth(120);
    return l;
}

QTableWidget* grid(const QStringList& captions, QWidget* parent) { return salesui::readOnlyGrid(captions, parent); }

// Qt reports the main Enter key and the keypad one as two different keys; both must count.
bool isEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

} // namespace

// Builds the whole window in code and then hands m_rules its callbacks. Nothing is read from the
// sale here: that waits for the first showEvent, so the owner can still call SetDocument and
// SetDocumentAmounts in between.
TfrmPagamento::TfrmPagamento(TNucleo& nucleo, TdtmVenda& venda, payment::SaleContext& sale, const QString& system,
                             QWidget* parent)
    : QDialog(parent), m_rules(nucleo, venda, sale, system), m_capture(m_rules, m_tef)
{
    setObjectName(QStringLiteral("frmPagamento"));
    setWindowTitle(payment::texts::Title);
    auto* root = new QHBoxLayout(this);

    auto* left = new QGroupBox(QStringLiteral("OPERAÇÕES DISPONÍVEIS"), this);
    auto* leftLayout = new QVBoxLayout(left);
    grdOperacoes = grid({QStringLiteral("CÓD."), QStringLiteral("OPERAÇÃO")}, left);
    grdOperacoes->setObjectName(QStringLiteral("grdOperacoes"));
    // The filter lets Enter on a row copy its code into the code box.
    grdOperacoes->installEventFilter(this);
    leftLayout->addWidget(grdOperacoes);
    root->addWidget(left, 2);

    auto* right = new QVBoxLayout;
    root->addLayout(right, 5);

    lblTitulo = new QLabel(payment::texts::Title, this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setAlignment(Qt::AlignCenter);
    lblTitulo->setStyleSheet(QStringLiteral("font: bold 16px; background: navy; color: white; padding: 4px;"));
    // Stays hidden until ShowTitleBand is called.
    lblTitulo->hide();
    right->addWidget(lblTitulo);
    auto* customer = new QGroupBox(QStringLiteral("DADOS DO CLIENTE"), this);
    auto* cl = new QGridLayout(customer);
    const auto addRow = [&](int row, const QString& caption, QLabel*& value) {
        cl->addWidget(new QLabel(caption, customer), row, 0);
        value = new QLabel(customer);
        cl->addWidget(value, row, 1);
    };
    addRow(0, QStringLiteral("NOME:"), lblNome);
    addRow(1, QStringLiteral("ENDEREÇO:"), lblEndereco);
    addRow(2, QStringLiteral("BAIRRO:"), lblBairro);
    addRow(3, QStringLiteral("CLIENTE DESDE:"), lblDesde);
    addRow(4, QStringLiteral("FONE(S):"), lblFones);
    right->addWidget(customer);

    auto* entry = new QGridLayout;
    // Makes a box of the entry row. Its parent is the dialog itself, and eventFilter relies on
    // that to tell these boxes from those of the panels, so they must not be moved into a group
    // box.
    const auto box = [&](int col, const QString& caption, const char* name) {
        entry->addWidget(new QLabel(caption, this), 0, col);
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->installEventFilter(this);
        entry->addWidget(e, 1, col);
        return e;
    };
    txtCodOpe = box(0, QStringLiteral("CÓDIGO"), "txtCodOpe");
    txtVlrpag = box(1, QStringLiteral("VALOR"), "txtVlrpag");
    txtQtdprc = box(2, QStringLiteral("PARC."), "txtQtdprc");
    txtPrazo = box(3, QStringLiteral("1ª PARC."), "txtPrazo");
    txtIntervalo = box(4, QStringLiteral("INTERV."), "txtIntervalo");
    txtVlrpag->setAlignment(Qt::AlignRight);
    right->addLayout(entry);

    // One page per kind of payment. The list of registered payments is added first, so it is the
    // page in view at the start.
    panels = new QStackedWidget(this);
    auto* payments = new QGroupBox(QStringLiteral("PAGAMENTOS REGISTRADOS"), panels);
    pnPagamento = payments;
    payments->setObjectName(QStringLiteral("pnPagamento"));
    auto* pl = new QVBoxLayout(payments);
    grdPagamentos = grid({QStringLiteral("COD."), QStringLiteral("VALOR"), QStringLiteral("PRC"), QStringLiteral("BANCO"),
                          QStringLiteral("AGÊNCIA"), QStringLiteral("DOC."), QStringLiteral("VENC.")},
                         payments);
    grdPagamentos->setObjectName(QStringLiteral("grdPagamentos"));
    // Keeps Tab and the mouse from taking the cursor out of the entry boxes.
    grdPagamentos->setFocusPolicy(Qt::NoFocus);
    pl->addWidget(grdPagamentos);
    panels->addWidget(pnPagamento);
    // This call also creates cboBanco, which enableInstalments uses for every kind of form, so the
    // cheque page has to exist before the window is shown.
    panels->addWidget(PnCheque = buildCheque());
    panels->addWidget(pnCrediario = buildInstalments());
    panels->addWidget(pnCartao = buildCard());
    panels->addWidget(pnTicket = buildVoucher());
    right->addWidget(panels, 1);

    auto* totals = new QGridLayout;
    const auto total = [&](int col, const QString& caption, QLabel*& value) {
        totalCaptions[col] = new QLabel(caption, this);
        totals->addWidget(totalCaptions[col], 0, col);
        value = totalLabel(this);
        totals->addWidget(value, 1, col);
    };
    total(0, QStringLiteral("TOTAL"), lblTotal);
    total(1, QStringLiteral("PAGO"), lblPagar);
    total(2, QStringLiteral("SALDO"), lblSaldo);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdFechar = new QPushButton(QStringLiteral("FECHAR"), this);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a box could then
    // press one of them.
    cmdOK->setAutoDefault(false);
    cmdFechar->setAutoDefault(false);
    totals->addWidget(cmdOK, 1, 3);
    totals->addWidget(cmdFechar, 1, 4);
    right->addLayout(totals);

    // This panel belongs to no layout: it floats over the other widgets at a fixed place, which is
    // why showTefPanel has to raise it.
    pnlTEFAguarde = new QFrame(this);
    pnlTEFAguarde->setObjectName(QStringLiteral("pnlTEFAguarde"));
    static_cast<QFrame*>(pnlTEFAguarde)->setFrameShape(QFrame::Box);
    pnlTEFAguarde->setAutoFillBackground(true);
    auto* tl = new QVBoxLayout(pnlTEFAguarde);
    lblMsgOperador = new QLabel(pnlTEFAguarde);
    lblMsgOperador->setAlignment(Qt::AlignCenter);
    lblMsgOperador->setStyleSheet(QStringLiteral("font: bold 16px;"));
    tl->addWidget(lblMsgOperador);
    cmdTefOK = new QPushButton(QStringLiteral("OK"), pnlTEFAguarde);
    cmdTefOK->setAutoDefault(false);
    tl->addWidget(cmdTefOK);
    pnlTEFAguarde->setGeometry(200, 180, 500, 160);
    pnlTEFAguarde->hide();
    tmrAutoClose = new QTimer(this);
    tmrAutoClose->setInterval(5000);
    // The timer repeats by nature; hideTefPanel stops it, so one timeout closes the panel once.
    connect(tmrAutoClose, &QTimer::timeout, this, &TfrmPagamento::hideTefPanel);
    connect(cmdTefOK, &QPushButton::clicked, this, [this] {
        hideTefPanel();
        tmrAutoClose->setInterval(5000);
    });

    // the customer identification window, with its credit check at sale
    m_defaultCustomers = std::make_unique<SaleCustomerSelector>(nucleo, [this, &nucleo](int mode, bool payer) {
        // The customer data module lives just for this call, as long as the identification window
        // is open.
        Tdmclientes customers(nucleo);
        IdentifyCustomer(nucleo, customers, mode, payer, this);
    });
    // The rules get a plain pointer; the window keeps the ownership through m_defaultCustomers.
    m_rules.SetCustomerSelector(m_defaultCustomers.get());
    // the payment surcharge goes over the session's work lines
    m_rules.SetSurchargeSpread([&nucleo](const QString& terminal, const QString& session, Money surcharge) {
        Tdm2(nucleo).DistributeCouponSurcharge(terminal, session, surcharge);
    });
    m_rules.SetPermission([](const QString& right) { return RequestAccessPermission(2, 0, right); });

    connect(cmdOK, &QPushButton::clicked, this, &TfrmPagamento::okClicked);
    // Enter on OK presses it wherever the cursor stands
    cmdOK->installEventFilter(this);
    // FECHAR, Esc and the window's close button share closeClicked, so the capture can refuse in
    // one place.
    connect(cmdFechar, &QPushButton::clicked, this, &TfrmPagamento::closeClicked);
    resize(900, 560);
}

TfrmPagamento::~TfrmPagamento() = default;

// The caption goes to the window title alone; the band appears with the text it was given when it
// was built.
void TfrmPagamento::ShowTitleBand(const QString& caption)
{
    setWindowTitle(caption);
    lblTitulo->show();
}

// Call it before the first show: showEvent opens the rules and chooses the state of the instalment
// boxes from the document mode.
void TfrmPagamento::SetDocument(bool documentMode, const QString& number, const QString& store, const QDateTime& date)
{
    m_rules.SetDocument(documentMode, number, store, date);
}

// Passes the amounts on without redrawing the labels, so it belongs before the first show, where
// showTotals picks them up.
void TfrmPagamento::SetDocumentAmounts(Money gross, Money surcharge, Money discount, Money discountPercent)
{
    m_rules.SetDocumentAmounts(gross, surcharge, discount, discountPercent);
}

// The set-up runs on the first show only. Hiding the window and showing it again keeps the
// payments and the text already keyed, because m_opened is never reset here. The order counts:
// customer, rules, list of forms, entry row, totals.
void TfrmPagamento::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_opened)
        return;
    m_opened = true;
    m_capture.Reset();
    // the customer the identification chose for this sale brings his data,
    // limits and terms
    payment::SaleContext& sale = m_rules.Sale();
    const CurrentSale& chosen = currentSale();
    // The identified customer is taken when the sale has none yet or already has the same one.
    // With customer 15 on the sale and 20 identified, the sale keeps 15 and nothing is copied.
    if (chosen.CustomerChosen && !chosen.SaleCustomerCode.isEmpty()
        && (sale.saleCustomer.isEmpty() || sale.saleCustomer == chosen.SaleCustomerCode)) {
        SaleCustomerSelector::CopyChosenCustomer(chosen, sale);
        sale.saleCustomer = chosen.SaleCustomerCode;
    }
    if (!sale.saleCustomer.isEmpty())
        Mostra_Dados_Cliente();
    // Comes after the customer was copied, so the rules open with his data in the sale, and before
    // the forms and totals are read below.
    m_rules.Open();
    const auto& forms = m_rules.Forms();
    grdOperacoes->setRowCount(int(forms.size()));
    for (int i = 0; i < forms.size(); ++i) {
        grdOperacoes->setItem(i, 0, new QTableWidgetItem(forms[i].code));
        grdOperacoes->setItem(i, 1, new QTableWidgetItem(forms[i].description));
    }
    // at the till the instalment boxes follow the workstation's parameter
    if (!m_rules.DocumentMode())
        enableInstalments(m_rules.Nucleo().parametro().GetECFinformarParcelas());
    txtCodOpe->clear();
    ResetEntryFields();
    showTotals();
    showPayments();
    txtCodOpe->setFocus();
}

// Redraws the customer box from the sale context. It is called again whenever a form of payment
// has made the rules identify a customer. A customer without a valid date shows an empty "since"
// label.
void TfrmPagamento::Mostra_Dados_Cliente()
{
    const payment::SaleContext& s = m_rules.Sale();
    lblNome->setText(s.customerName);
    lblEndereco->setText(s.customerAddress);
    lblBairro->setText(s.customerDistrict);
    lblDesde->setText(s.customerSince.isValid() ? s.customerSince.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    lblFones->setText(s.customerPhones);
}

// Puts back value zero, one instalment, no days and no interval. The code box is left alone on
// purpose: codeEntered calls this with a code that must stay, and the callers that want it empty
// clear it themselves.
void TfrmPagamento::ResetEntryFields()
{
    txtVlrpag->setText(Money().format(u"#####0.00"));
    txtQtdprc->setText(QStringLiteral("1"));
    txtPrazo->setText(QStringLiteral("0"));
    txtIntervalo->setText(QStringLiteral("0"));
}

void TfrmPagamento::showTotals()
{
    lblTotal->setText(PaymentRules::Format(m_rules.Total()));
    lblPagar->setText(m_rules.Paid().format(u"#0.00"));
    lblSaldo->setText(PaymentRules::Format(m_rules.Balance()));
}

// Fills the grid of registered payments from the session's rows. The rows are queried again on
// each call, so payments just added or removed show up without any bookkeeping here.
void TfrmPagamento::showPayments()
{
    TdtmVenda& v = m_rules.Venda();
    v.OpenSessionPayments(m_rules.Terminal(), m_rules.Session());
    const RowSet& rows = v.tbPagamento();
    grdPagamentos->setRowCount(rows.count());
    for (int i = 0; i < rows.count(); ++i) {
        const QSqlRecord& r = rows.rows[i];
        // The cells follow the captions of grdPagamentos by position. The empty string holds the
        // agency column; without it the document number and the due date would slide one column to
        // the left.
        const QStringList cells = {r.value(QStringLiteral("Codope")).toString(),
                                   Money::fromDb(r.value(QStringLiteral("Vlrpag"))).format(u"###,##0.00"),
                                   r.value(QStringLiteral("Qtdprc")).toString(),
                                   r.value(QStringLiteral("Codbanco")).toString(),
                                   QString(),
                                   r.value(QStringLiteral("Numdoc")).toString(),
                                   db::toDateTime(r.value(QStringLiteral("Dtavct"))).toString(QStringLiteral("dd/MM/yyyy"))};
        for (int c = 0; c < cells.size(); ++c)
            grdPagamentos->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
}

// Switches the instalment boxes together with the bank list and the payments grid. The state of
// txtQtdprc is also read as an answer: valueEntered skips the instalment steps when it is
// disabled.
void TfrmPagamento::enableInstalments(bool on)
{
    txtQtdprc->setEnabled(on);
    txtPrazo->setEnabled(on);
    txtIntervalo->setEnabled(on);
    cboBanco->setEnabled(on);
    grdPagamentos->setEnabled(on);
}

// An empty box counts as zero, which callers treat as a wish to remove the payment. Text that
// neither parser can read gives nullopt, and the callers turn that into zero too.
std::optional<Money> TfrmPagamento::typedValue() const
{
    const QString t = txtVlrpag->text().trimmed();
    if (t.isEmpty())
        return Money();
    if (auto v = Money::parse(t))
        return v;
    // a point typed as the decimal separator
    return Money::parseSql(t);
}

// Enter in the code box. The code is padded and checked by the rules, and the outcome decides what
// follows: a refusal returns to the box, a form keyed before is corrected or removed, and a new
// form opens the panel of its kind. Apart from refusals and corrections, it ends by proposing the
// amount still to pay.
void TfrmPagamento::codeEntered()
{
    m_planAsked = false;
    const QString code = PaymentRules::PadCode(txtCodOpe->text());
    // The padded form must be in the box, because showTitles compares its text with the stored
    // Codope and entry() registers it as it stands.
    txtCodOpe->setText(code);
    ResetEntryFields();
    // Enter on an empty code means "done" when nothing is left to pay; otherwise the cursor goes
    // on to the value.
    if (code.isEmpty()) {
        if (m_rules.Balance().isZero())
            okClicked();
        else
            txtVlrpag->setFocus();
        return;
    }
    // A customer identified during the payment takes the place of the sale's own; with none
    // identified the sale keeps the one it has.
    m_rules.Sale().saleCustomer =
        m_rules.Sale().identifiedCustomer.isEmpty() ? m_rules.Sale().saleCustomer : m_rules.Sale().identifiedCustomer;
    // Checa_Codope also settles which form m_rules.Current() returns, and the cases below depend
    // on it.
    switch (m_rules.Checa_Codope(code)) {
    case PaymentRules::Refused:
        ResetEntryFields();
        txtCodOpe->setFocus();
        txtCodOpe->selectAll();
        return;
    case PaymentRules::NoCode:
        okClicked();
        return;
    case PaymentRules::AlreadyKeyed:
        if (m_rules.Correcting()) {
            // the attendance: the form's payment back in the entry row for
            // its correction (0 removes it)
            const payment::PaymentEntry& c = m_rules.Correction();
            const payment::PaymentForm* f = m_rules.Current();
            // The panel comes before the boxes are filled: for store credit it writes the
            // customer's default instalments and days, which would otherwise overwrite those of
            // the payment being corrected.
            showKindPanel(*f);
            enableInstalments(f->askInstalments && !f->tef);
            txtQtdprc->setText(QString::number(c.instalments));
            txtPrazo->setText(QString::number(c.days));
            txtIntervalo->setText(QString::number(c.interval));
            txtVlrpag->setText(c.value.format(u"0.00"));
            showTotals();
            txtVlrpag->setFocus();
            txtVlrpag->selectAll();
            return;
        }
        // Outside a correction, keying a form again starts it over: its payments and its titles go
        // first, so the amount proposed below counts them as unpaid.
        m_rules.RemoveFormPayments(code);
        m_rules.Venda().DeleteSessionTitlesOfForm(m_rules.Terminal(), m_rules.Session(), code);
        showTotals();
        showPayments();
        break;
    default: {
        const payment::PaymentForm* f = m_rules.Current();
        // Days and interval both start from the form's maximum. showKindPanel runs after this, so
        // a store-credit customer with his own credit days replaces them.
        txtPrazo->setText(QString::number(f->maxDays));
        txtIntervalo->setText(QString::number(f->maxDays));
        showKindPanel(*f);
        break;
    }
    }
    const payment::PaymentForm* f = m_rules.Form(code);
    // Electronic card forms (tef) never open the instalment boxes, even when the form asks for
    // instalments.
    enableInstalments(f && f->askInstalments && !f->tef);
    // A loyalty form proposes what the rules allow for it; the others propose the amount still
    // missing.
    txtVlrpag->setText((f && f->loyalty ? m_rules.LoyaltyProposal() : m_rules.Remaining()).format(u"0.00"));
    showTotals();
    if (panels->currentWidget() == pnTicket) {
        // vouchers are keyed one by one from their number
        txtTicket->setFocus();
        txtTicket->selectAll();
        return;
    }
    txtVlrpag->setFocus();
    txtVlrpag->selectAll();
}

// Tells whether the code in the box is the one the rules hold as current. The text is padded
// before comparing, so a short code matches its padded form. On false, codeEntered has just run
// and has put the focus and a proposed value in place, so the caller must stop and let the cashier
// go on from there.
bool TfrmPagamento::codeChecked()
{
    const payment::PaymentForm* f = m_rules.Current();
    if (txtCodOpe->text().isEmpty() || (f && f->code == PaymentRules::PadCode(txtCodOpe->text())))
        return true;
    // a code typed but not yet checked (the value box reached without Enter
    // in the code box): it is checked and its kind's steps run first
    codeEntered();
    return false;
}

// Enter in the value box. A form without instalments, or with the instalment box disabled, is
// confirmed at once; the others walk through instalments, days and interval, and ConfirmValue runs
// at the last of them.
void TfrmPagamento::valueEntered()
{
    if (!codeChecked())
        return;
    const payment::PaymentForm* f = m_rules.Current();
    if (!f || !f->askInstalments || !txtQtdprc->isEnabled())
        ConfirmValue();
    else {
        txtQtdprc->setFocus();
        txtQtdprc->selectAll();
    }
}

// Undoes a form's payment and returns to an empty entry row. Reached when the value is left or
// confirmed at zero.
void TfrmPagamento::removeFormPayment(const QString& code)
{
    m_planAsked = false;
    m_rules.RemoveFormPayments(code);
    txtCodOpe->clear();
    ResetEntryFields();
    showTotals();
    showPayments();
    txtCodOpe->setFocus();
}

// Asks the rules whether the value fits the limits. When it does not, the cursor returns to the
// selected value; a loyalty form also gets the highest value the rules proposed written into the
// box.
bool TfrmPagamento::limitsAllow(Money value)
{
    const payment::PaymentForm* f = m_rules.Current();
    // Filled by CheckLimits; it is read only after a refusal.
    Money proposal;
    if (m_rules.CheckLimits(value, &proposal))
        return true;
    if (f && f->loyalty)
        txtVlrpag->setText(proposal.format(u"0.00"));
    txtVlrpag->setFocus();
    txtVlrpag->selectAll();
    return false;
}

// Gives the value when it is above zero. Nullopt means the work is already done and the caller
// must simply return: either the code had to be checked first, or a zero, empty or unreadable
// value removed the form's payment.
std::optional<Money> TfrmPagamento::valueToPay(const QString& code)
{
    if (!codeChecked())
        return std::nullopt;
    const Money value = typedValue().value_or(Money());
    if (value.isPositive())
        return value;
    removeFormPayment(code);
    return std::nullopt;
}

// Checks the value after Tab or Shift+Tab took the cursor away. It runs from a queued call, so the
// window may be closed by then; that is why visibility is tested first. Cards and debit are left
// out, as their value is handled by the capture.
void TfrmPagamento::valueLeft()
{
    const QString code = txtCodOpe->text();
    if (code.isEmpty() || !isVisible())
        return;
    const std::optional<Money> value = valueToPay(code);
    const payment::PaymentForm* f = m_rules.Current();
    if (!value || !f || f->card || f->debit || !limitsAllow(*value))
        return;
    // Remembers the code together with the value, so ConfirmValue does not repeat the same
    // question for the same payment.
    m_limitsPassed = {code, *value};
    txtVlrpag->setText(value->format(u"0.00"));
}

// Empty text counts as 0 instalments, and Checa_Parcelas decides on it. When it refuses, the
// cursor stays where it is.
void TfrmPagamento::instalmentsEntered()
{
    if (m_rules.Checa_Parcelas(txtQtdprc->text().toInt())) {
        txtPrazo->setFocus();
        txtPrazo->selectAll();
    }
}

// Text that is no number is replaced by 0, both on screen and in what the rules check. For
// example, an empty box becomes "0" and Checa_Prazo(0) is asked.
void TfrmPagamento::daysEntered()
{
    bool ok = false;
    const int days = txtPrazo->text().toInt(&ok);
    if (!ok)
        txtPrazo->setText(QStringLiteral("0"));
    if (m_rules.Checa_Prazo(ok ? days : 0)) {
        txtIntervalo->setFocus();
        txtIntervalo->selectAll();
    }
}

// The meeting point of the entry row: checks code, value and limits, then takes the path of the
// form's kind. Cheques and keyed instalments only fill the first proposal here and are registered
// later from their panel; cards go to the capture; the remaining kinds are registered straight
// away.
void TfrmPagamento::ConfirmValue()
{
    const QString code = txtCodOpe->text();
    if (code.isEmpty()) {
        prompts::warning(m_rules.AttendanceForm() ? payment::texts::OperationRequired : payment::texts::MissingForm,
                         payment::texts::Title);
        txtCodOpe->setFocus();
        return;
    }
    const std::optional<Money> toPay = valueToPay(code);
    if (!toPay)
        return;
    const Money value = *toPay;
    const payment::PaymentForm* f = m_rules.Current();
    if (!f) {
        registerPayment();
        return;
    }
    // (the limits the value passed as it was left are not asked again)
    const bool passed = m_limitsPassed == std::pair{code, value};
    // The pass is good for one use. If 150,00 passed when the box was left, confirming 150,00 is
    // not asked again, but 200,00 no longer equals the remembered pair and goes through the
    // limits.
    m_limitsPassed = {};
    if (!(f->card || f->debit) && !passed && !limitsAllow(value))
        return;
    // a corrected payment takes the place of the form's first one (only
    // once the new value passed: a refused one leaves the first in place)
    m_rules.TakeCorrection();
    // The boxes are read after all checks passed, in one go, so the branches below work on the
    // same figures.
    const payment::PaymentEntry e = entry();
    if (f->cheque) {
        if (m_rules.InstalmentNumber() == 1) {
            // a new split: its first cheque is typed, whatever the last one of an earlier split was
            txtVlrCheque->setReadOnly(false);
            txtVlrCheque->setText(payment::PaymentRules::Share(e.value, e.instalments).format(u"0.00"));
            txtVctCheque->setText(m_rules.FirstDue(e.days).toString(QStringLiteral("dd/MM/yyyy")));
        }
        // A form that asks for instalments has its cheques keyed one by one from the bank on;
        // otherwise the payment is registered as it stands.
        if (f->askInstalments)
            cboBanco->setFocus();
        else
            registerPayment();
        return;
    }
    // cardCapture reads the row again by itself, since the capture may change the value and the
    // instalments.
    if (f->card || f->debit) {
        cardCapture();
        return;
    }
    if (f->storeCredit || f->slip || f->agreement) {
        // The proposal is written for the first instalment alone. Confirming again in the middle
        // of a split leaves the due date and value already proposed for the next one.
        if (m_rules.InstalmentNumber() == 1) {
            txtVlrCred->setReadOnly(false);
            txtVlrCred->setText(payment::PaymentRules::Share(e.value, e.instalments).format(u"0.00"));
            txtPrcCred->setText(QStringLiteral("01"));
            txtVctCred->setText(m_rules.FirstInstalmentDue(e.days).toString(QStringLiteral("dd/MM/yyyy")));
        }
        // A form that is purely an agreement follows its own setting. Store credit and slips, also
        // when combined with an agreement, follow the workstation's parameter.
        const bool keyed = f->agreement && !f->storeCredit && !f->slip ? f->askInstalments
                                                                         : m_rules.Nucleo().parametro().GetECFinformarParcelas();
        if (keyed) {
            // the instalments are keyed one by one in the panel
            m_planAsked = true;
            txtObsCred->setFocus();
            return;
        }
        // not keyed one by one: the instalments as proposed
        QDate due = QDate::fromString(txtVctCred->text(), QStringLiteral("dd/MM/yyyy"));
        // A date that cannot be read falls back to the first due date worked out from the days
        // keyed.
        if (!due.isValid())
            due = m_rules.FirstInstalmentDue(e.days);
        afterRegistration(m_rules.AddProposedInstalments(e, due).registered);
        return;
    }
    registerPayment();
}

// Asks the rules to finish the sale and closes the window when they agree. The button is disabled
// meanwhile, so a second Enter or click cannot start it again while the rules are still busy.
void TfrmPagamento::okClicked()
{
    cmdOK->setEnabled(false);
    const PaymentRules::Finish f = m_rules.Ok();
    cmdOK->setEnabled(true);
    if (f != PaymentRules::Finish::Done) {
        // a payment whose instalments are still being keyed: back to them
        // (the entry row waits, disabled, until the last one)
        if (m_planAsked && panels->currentWidget() == pnCrediario)
            txtObsCred->setFocus();
        else
            txtCodOpe->setFocus();
        return;
    }
    // The change is shown in a modal notice before the window closes, so the cashier confirms it
    // while the payment is still in view.
    if (m_rules.Change().isPositive()) {
        noteitems::TfrmTroco& notice = noteitems::TfrmTroco::instance();
        notice.SetAmount(m_rules.Change());
        notice.ShowModal();
    }
    accept();
}

// The one way to leave without finishing. The capture may refuse, and then nothing changes. The
// base class's reject is called directly, since the override below would lead back here.
void TfrmPagamento::closeClicked()
{
    if (!m_capture.CloseAllowed())
        return;
    m_rules.Close();
    m_closing = true;
    QDialog::reject();
}

// QDialog's accept and reject both end in done, so the rules hear of the closing whichever way the
// window ends.
void TfrmPagamento::done(int r)
{
    m_rules.Closing();
    QDialog::done(r);
}

// Once closeClicked has set m_closing, a further reject does nothing, which keeps the closing from
// running twice.
void TfrmPagamento::reject()
{
    // Esc and the window's close button go through FECHAR.
    if (!m_closing)
        closeClicked();
}

// Shows a message over the window. With closesItself it goes away after the given milliseconds;
// otherwise it stays until the cashier presses its button.
void TfrmPagamento::showTefPanel(const QString& message, bool closesItself, int milliseconds)
{
    lblMsgOperador->setText(message);
    pnlTEFAguarde->show();
    pnlTEFAguarde->raise();
    cmdTefOK->setFocus();
    tmrAutoClose->setInterval(milliseconds);
    if (closesItself)
        tmrAutoClose->start();
    // Lets the panel be painted before the caller goes on. Other waiting events, keys included,
    // are handled here as well.
    QCoreApplication::processEvents();
}

// Shared by the timer and the panel's button. Stopping the timer also matters when the button was
// pressed first: otherwise a later message could be closed too early.
void TfrmPagamento::hideTefPanel()
{
    pnlTEFAguarde->hide();
    lblMsgOperador->clear();
    tmrAutoClose->stop();
}

// Hands the entry to the card capture and follows its answer. A message is shown first, whatever
// the outcome, so the cashier also sees why a card was refused.
void TfrmPagamento::cardCapture()
{
    payment::PaymentEntry e = entry();
    const payment::CardCapture::Outcome o = m_capture.CardValueLeft(e);
    if (!o.panelMessage.isEmpty())
        showTefPanel(o.panelMessage, o.panelClosesItself, o.panelMilliseconds);
    switch (o.next) {
    case payment::CardCapture::Next::Stop:
        txtVlrpag->setFocus();
        return;
    case payment::CardCapture::Next::BackToCode:
        // The capture gave up this form: the row is emptied and another code can be keyed.
        txtCodOpe->clear();
        ResetEntryFields();
        txtCodOpe->setFocus();
        return;
    case payment::CardCapture::Next::Continue:
        // The boxes must hold the capture's figures before cardStep runs, because it reads the row
        // again through entry().
        txtVlrpag->setText(e.value.format(u"0.00"));
        txtQtdprc->setText(QString::number(e.instalments));
        cardStep();
        return;
    case payment::CardCapture::Next::Registered:
        // The payment is already registered by the capture; what remains is to refresh the screen
        // and, if the sale is covered, finish it.
        txtPrcCartao->setText(QString::number(e.instalments).rightJustified(2, u'0'));
        afterRegistration(true);
        return;
    }
}

// Gets the keys that the focused widget and eventFilter did not use up.
void TfrmPagamento::keyPressEvent(QKeyEvent* e)
{
    // Alt+F4 and Ctrl+F4 do not close the form; Esc is FECHAR.
    if (e->key() == Qt::Key_F4 && (e->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
        return;
    if (e->key() == Qt::Key_Escape) {
        closeClicked();
        return;
    }
    // Enter presses the focused button (OK waiting after the instalments)
    if (isEnter(e)) {
        // With auto-default switched off, Enter would not press a focused button by itself.
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && b->isEnabled()) {
            b->click();
            return;
        }
    }
    QDialog::keyPressEvent(e);
}

// Filter for typing in the entry row. Editing and Tab keys pass, digits pass, and a comma or point
// passes in the value box alone: "2,5" can be typed as a value, but in the instalments box the
// comma is dropped. Keys that yield no single character, such as the function keys, are refused.
bool TfrmPagamento::acceptsKey(QLineEdit* box, const QKeyEvent* k) const
{
    switch (k->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default: break;
    }
    const QString t = k->text();
    if (t.size() != 1)
        return false;
    const QChar c = t.at(0);
    if (c.isDigit())
        return true;
    return box == txtVlrpag && (c == u',' || c == u'.');
}

// Sees the events of the entry row, the panel boxes, the list of forms and OK before they do.
// Returning true swallows a key; false lets the widget handle it. Focus changes must return false,
// or the box would not finish losing its focus.
bool TfrmPagamento::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtVlrpag && e->type() == QEvent::FocusOut) {
        // the value left by the keyboard: none removes the form's payment,
        // one above the customer's balance is refused there (Enter runs
        // the same checks as it goes on)
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        // The check is put off until the focus change is over; done at once, its setFocus would
        // compete with the move in progress. Mouse clicks and focus moved by the code carry other
        // reasons and are not checked.
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && !txtCodOpe->text().isEmpty())
            QTimer::singleShot(0, this, [this] { valueLeft(); });
        return false;
    }
    if (watched == txtIntervalo && e->type() == QEvent::FocusOut && txtCodOpe->text().isEmpty()) {
        // left by the keyboard with no form of payment chosen
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        // The code's own setFocus calls carry another reason, so clearing the row and jumping to
        // the code box brings no warning.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            prompts::warning(payment::texts::MissingForm, payment::texts::Title);
            txtCodOpe->setFocus();
        }
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_F4 && (k->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
        return true;
    if (watched == cmdOK) {
        if (!isEnter(k))
            return false;
        if (cmdOK->isEnabled())
            cmdOK->click();
        return true;
    }
    // Enter copies the code of the chosen row and moves to the code box. The code is not checked
    // yet: a second Enter there does that.
    if (watched == grdOperacoes) {
        if (isEnter(k) && grdOperacoes->currentRow() >= 0) {
            txtCodOpe->setText(grdOperacoes->item(grdOperacoes->currentRow(), 0)->text());
            txtCodOpe->setFocus();
            return true;
        }
        return false;
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return QDialog::eventFilter(watched, e);
    // The panel boxes have their panel as parent, the entry row has the dialog. Panel keys have
    // rules of their own and skip acceptsKey.
    if (box->parentWidget() != this)
        return panelKey(box, k);
    if (isEnter(k)) {
        if (box == txtCodOpe)
            codeEntered();
        else if (box == txtVlrpag)
            valueEntered();
        else if (box == txtQtdprc)
            instalmentsEntered();
        else if (box == txtPrazo)
            daysEntered();
        else if (box == txtIntervalo)
            ConfirmValue();
        // Enter ends here even when nothing was accepted, so it does not travel on to the dialog.
        return true;
    }
    // Esc closes from the code box alone; in the other entry boxes it is swallowed, so a
    // half-keyed payment is not lost by one key.
    if (k->key() == Qt::Key_Escape) {
        if (box == txtCodOpe)
            closeClicked();
        return true;
    }
    // The result is turned round: a key that is accepted must not be swallowed.
    return !acceptsKey(box, k);
}

// Adds a captioned box to a panel. Making the panel its parent and installing the filter is what
// routes its keys to panelKey; a box made without this gets no Enter handling.
QLineEdit* TfrmPagamento::panelBox(QWidget* panel, QGridLayout* l, int col, const QString& caption, const char* name)
{
    l->addWidget(new QLabel(caption, panel), 0, col);
    auto* e = new QLineEdit(panel);
    e->setObjectName(QString::fromLatin1(name));
    e->installEventFilter(this);
    l->addWidget(e, 1, col);
    return e;
}

namespace {

// Returns the empty panel and, through the references, the row for the boxes and the column under
// which the caller adds its grid.
QWidget* panelFrame(QWidget* parent, const char* name, QGridLayout*& boxes, QVBoxLayout*& column)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    boxes = new QGridLayout;
    column->addLayout(boxes);
    return panel;
}

} // namespace

// The cheque page. The boxes are keyed from left to right, and Enter in the value adds one cheque
// of the split.
QWidget* TfrmPagamento::buildCheque()
{
    QGridLayout* l = nullptr;
    QVBoxLayout* c = nullptr;
    QWidget* p = panelFrame(this, "PnCheque", l, c);
    l->addWidget(new QLabel(QStringLiteral("BANCO"), p), 0, 0);
    cboBanco = new QComboBox(p);
    cboBanco->setObjectName(QStringLiteral("cboBanco"));
    l->addWidget(cboBanco, 1, 0);
    // "...": the bank register, then the list again
    auto* banks = new QPushButton(QStringLiteral("..."), p);
    banks->setObjectName(QStringLiteral("cmdBancos"));
    banks->setAutoDefault(false);
    l->addWidget(banks, 1, 7);
    connect(banks, &QPushButton::clicked, this, [this] {
        // Set before the bank register is built below.
        TfrmBancos::SetModuleAndUser(m_rules.System(), m_rules.Nucleo().GetUserName());
        {
            TfrmBancos form(m_rules.Nucleo(), this);
            form.exec();
        }
        // Runs after the inner block, when the register is closed and destroyed, so banks added
        // there appear in the list.
        m_rules.ReloadBanks();
        fillBanks();
        cboBanco->setFocus();
    });
    txtAgencia = panelBox(p, l, 1, QStringLiteral("AGÊNCIA"), "txtAgencia");
    txtConta = panelBox(p, l, 2, QStringLiteral("CONTA"), "txtConta");
    txtCheque = panelBox(p, l, 3, QStringLiteral("CHEQUE"), "txtCheque");
    txtVctCheque = panelBox(p, l, 4, QStringLiteral("VENCIMENTO"), "txtVctCheque");
    txtVlrCheque = panelBox(p, l, 5, QStringLiteral("VALOR"), "txtVlrCheque");
    auto* g = grid({QStringLiteral("PRC"), QStringLiteral("BANCO"), QStringLiteral("AGÊNCIA"), QStringLiteral("CHEQUE"),
                    QStringLiteral("VALOR"), QStringLiteral("VENC.")},
                   p);
    g->setFocusPolicy(Qt::NoFocus);   // the cursor stays in the entry boxes
    c->addWidget(g);
    // Ties the page to its grid and to the title fields shown in it. The fields must stand in the
    // same order as the captions, as showTitles fills the columns by position.
    m_titleGrids.insert(p, {g, {QStringLiteral("Parc"), QStringLiteral("CodBanco"), QStringLiteral("Agencia"), QStringLiteral("Numdoc"),
                                QStringLiteral("ValParc"), QStringLiteral("DtaVct")}});
    return p;
}

// The instalment page, shared by store credit, agreements and slips. The instalment number is
// read-only: it comes from the rules as the split advances.
QWidget* TfrmPagamento::buildInstalments()
{
    QGridLayout* l = nullptr;
    QVBoxLayout* c = nullptr;
    QWidget* p = panelFrame(this, "pnCrediario", l, c);
    txtVctCred = panelBox(p, l, 0, QStringLiteral("VENCIMENTO"), "txtVctCred");
    inputboxes::date(txtVctCred);
    txtVlrCred = panelBox(p, l, 1, QStringLiteral("VALOR"), "txtVlrCred");
    txtPrcCred = panelBox(p, l, 2, QStringLiteral("PRC."), "txtPrcCred");
    txtPrcCred->setReadOnly(true);
    txtObsCred = panelBox(p, l, 3, QStringLiteral("OBSERVAÇÃO"), "txtObsCred");
    auto* g = grid({QStringLiteral("PRC"), QStringLiteral("OBSERVAÇÃO"), QStringLiteral("VALOR"), QStringLiteral("VENC.")}, p);
    g->setFocusPolicy(Qt::NoFocus);
    c->addWidget(g);
    m_titleGrids.insert(p, {g, {QStringLiteral("Parc"), QStringLiteral("Observacao"), QStringLiteral("ValParc"), QStringLiteral("DtaVct")}});
    return p;
}

// The card page. Value and instalment number are read-only, as cardStep writes them; the cashier
// types the card, the authorization and the lot.
QWidget* TfrmPagamento::buildCard()
{
    QGridLayout* l = nullptr;
    QVBoxLayout* c = nullptr;
    QWidget* p = panelFrame(this, "pnCartao", l, c);
    txtCartao = panelBox(p, l, 0, QStringLiteral("NÚMERO DO CARTÃO"), "txtCartao");
    txtAutoriz = panelBox(p, l, 1, QStringLiteral("AUTORIZ."), "txtAutoriz");
    txtLote = panelBox(p, l, 2, QStringLiteral("LOTE"), "txtLote");
    txtVlrCartao = panelBox(p, l, 3, QStringLiteral("VALOR"), "txtVlrCartao");
    txtVlrCartao->setReadOnly(true);
    txtPrcCartao = panelBox(p, l, 4, QStringLiteral("PRC."), "txtPrcCartao");
    txtPrcCartao->setReadOnly(true);
    auto* g = grid({QStringLiteral("PRC."), QStringLiteral("CARTÃO"), QStringLiteral("AUTORIZ."), QStringLiteral("LOTE"),
                    QStringLiteral("VALOR")},
                   p);
    c->addWidget(g);
    m_titleGrids.insert(p, {g, {QStringLiteral("Parc"), QStringLiteral("NumeroCartao"), QStringLiteral("AutorizacaoCartao"),
                                QStringLiteral("LoteCartao"), QStringLiteral("ValParc")}});
    return p;
}

// The voucher page. Vouchers are added one at a time and their net values summed up; rate and net
// are computed, so both are read-only. The net box still takes the focus, because Enter in it adds
// the voucher.
QWidget* TfrmPagamento::buildVoucher()
{
    QGridLayout* l = nullptr;
    QVBoxLayout* c = nullptr;
    QWidget* p = panelFrame(this, "pnTicket", l, c);
    txtTicket = panelBox(p, l, 0, QStringLiteral("TICKET"), "txtTicket");
    txtVlrTicket = panelBox(p, l, 1, QStringLiteral("VALOR"), "txtVlrTicket");
    txtTaxa = panelBox(p, l, 2, QStringLiteral("%TAXA"), "txtTaxa");
    txtTaxa->setReadOnly(true);
    txtLiquido = panelBox(p, l, 3, QStringLiteral("LÍQUIDO"), "txtLiquido");
    txtLiquido->setReadOnly(true);
    l->addWidget(new QLabel(QStringLiteral("TOTAL LÍQUIDO"), p), 0, 4);
    lblTotalLiquido = new QLabel(QStringLiteral("0,00"), p);
    l->addWidget(lblTotalLiquido, 1, 4);
    auto* finish = new QPushButton(QStringLiteral("F7 - Finalizar"), p);
    auto* correct = new QPushButton(QStringLiteral("F8 - Corrigir"), p);
    finish->setAutoDefault(false);
    correct->setAutoDefault(false);
    l->addWidget(finish, 1, 5);
    l->addWidget(correct, 1, 6);
    connect(finish, &QPushButton::clicked, this, [this] {
        // The sum of the vouchers becomes the payment's value, and the cashier goes on from the
        // instalments box as with other forms.
        txtVlrpag->setText(m_rules.TicketTotal().format(u"0.00"));
        txtQtdprc->setFocus();
    });
    connect(correct, &QPushButton::clicked, this, [this] {
        m_rules.CorrectVouchers();
        lblTotalLiquido->setText(Money().format(u"#####0.00"));
        showTitles();
    });
    auto* g = grid({QStringLiteral("TICKET"), QStringLiteral("VALOR")}, p);
    c->addWidget(g);
    // A voucher's number is shown from the field NumeroCartao, the same one that holds the card
    // number on the card page.
    m_titleGrids.insert(p, {g, {QStringLiteral("NumeroCartao"), QStringLiteral("ValParc")}});
    return p;
}

// Each entry carries the bank's code as its data, and that is what is registered. No bank is
// selected afterwards, so one has to be chosen before the agency is accepted.
void TfrmPagamento::fillBanks()
{
    cboBanco->clear();
    for (const payment::Bank& b : m_rules.Banks())
        cboBanco->addItem(b.name, b.code);
    cboBanco->setCurrentIndex(-1);
}

// The page is switched first, because showTitles picks its grid by the page in view.
void TfrmPagamento::showPanel(QWidget* panel)
{
    panels->setCurrentWidget(panel);
    showTitles();
}

// Fills the grid of the page in view with the session's titles of the form in the code box. The
// page of registered payments has no such grid and is left untouched.
void TfrmPagamento::showTitles()
{
    auto it = m_titleGrids.find(panels->currentWidget());
    if (it == m_titleGrids.end())
        return;
    QTableWidget* g = it->first;
    const QStringList& fields = it->second;
    TdtmVenda& v = m_rules.Venda();
    v.OpenSessionTitles(m_rules.Terminal(), m_rules.Session());
    const RowSet& rows = v.tbTitulo();
    // The pointers refer to rows held by the sale module and are good until its titles are opened
    // again, so they must not be kept beyond this call.
    QList<const QSqlRecord*> mine;
    for (const QSqlRecord& r : rows.rows)
        if (r.value(QStringLiteral("Codope")).toString() == txtCodOpe->text())
            mine << &r;
    g->setRowCount(int(mine.size()));
    for (int i = 0; i < mine.size(); ++i)
        for (int c = 0; c < fields.size(); ++c) {
            const QVariant value = mine[i]->value(fields[c]);
            QString text = value.toString();
            if (fields[c] == QStringLiteral("ValParc"))
                text = Money::fromDb(value).format(u"###,##0.00");
            else if (fields[c] == QStringLiteral("DtaVct"))
                text = db::toDateTime(value).toString(QStringLiteral("dd/MM/yyyy"));
            g->setItem(i, c, new QTableWidgetItem(text));
        }
}

// Brings up the page for the form's kind and identifies the customer where the form needs one. The
// tests are not exclusive: a form that is both cheque and slip passes through both and ends on the
// instalment page, since the last match wins.
void TfrmPagamento::showKindPanel(const payment::PaymentForm& f)
{
    showPanel(pnPagamento);
    // The customer box is redrawn only when the rules report a customer. The mode is 1 for
    // agreements and 0 for the other kinds.
    const auto customer = [&](int mode) {
        if (f.needsCustomer && m_rules.EnsureSaleCustomer(mode))
            Mostra_Dados_Cliente();
    };
    if (f.cheque) {
        showPanel(PnCheque);
        customer(0);
        fillBanks();
    }
    if (f.card || f.debit) {
        // The card page appears when the data are typed by hand; with tef, or when the form does
        // not ask for them, the list of payments stays in view.
        showPanel(f.askCardData && !f.tef ? pnCartao : pnPagamento);
        customer(0);
    }
    if (f.storeCredit) {
        showPanel(pnCrediario);
        customer(0);
        const payment::SaleContext& s = m_rules.Sale();
        // A customer without defaults of his own, that is with zero, leaves the figures that are
        // already in the boxes.
        if (s.defaultInstalments > 0)
            txtQtdprc->setText(QString::number(s.defaultInstalments));
        if (s.creditDays > 0) {
            txtPrazo->setText(QString::number(s.creditDays));
            txtIntervalo->setText(QString::number(s.creditDays));
        }
    }
    if (f.agreement) {
        showPanel(pnCrediario);
        customer(1);
    }
    if (f.slip) {
        showPanel(pnCrediario);
        customer(0);
    }
    if (f.voucher) {
        showPanel(pnTicket);
        customer(0);
        txtTaxa->setText(f.voucherRate.format(u"#.00"));
    }
    if (f.loyalty) {
        showPanel(pnPagamento);
        customer(0);
    }
}

// Reads the entry row afresh on each call. An empty or zero instalment count becomes 1, so the
// value is never split by zero, and an unreadable value becomes zero.
payment::PaymentEntry TfrmPagamento::entry() const
{
    payment::PaymentEntry e;
    e.code = txtCodOpe->text();
    e.value = typedValue().value_or(Money());
    e.instalments = qMax(1, txtQtdprc->text().toInt());
    e.days = txtPrazo->text().toInt();
    e.interval = txtIntervalo->text().toInt();
    // Bank details are taken along only while the cheque page is in view, so text left there from
    // an earlier cheque does not end up in another kind of payment.
    if (panels->currentWidget() == PnCheque) {
        e.bank = cboBanco->currentData().toString();
        e.agency = txtAgencia->text();
        e.account = txtConta->text();
        e.document = txtCheque->text();
    }
    return e;
}

void TfrmPagamento::registerPayment() { afterRegistration(m_rules.Registra_Pagamento_Temporario(entry())); }

// Common end of the registration paths. The grids are redrawn even after a refusal, but the row is
// then kept, so the cashier can correct it. After a success the row is emptied and, if the sale is
// covered, it is finished. A cash payment of 100,00 that covers the sale closes at once; the same
// amount in instalments waits on OK.
void TfrmPagamento::afterRegistration(bool registered)
{
    txtCartao->clear();
    txtAutoriz->clear();
    showTotals();
    showPayments();
    // Must come before the code box is cleared: the titles are filtered by its text, and with an
    // empty code the grid would lose the instalments just keyed.
    showTitles();
    if (!registered)
        return;
    m_planAsked = false;
    // a payment split in instalments keeps them in view: the sale covered,
    // OK waits for the cashier instead of finishing by itself
    const bool instalments = panels->currentWidget() == pnCrediario;
    txtCodOpe->clear();
    ResetEntryFields();
    if (!instalments)
        showPanel(pnPagamento);
    txtCodOpe->setFocus();
    if (m_rules.Covered()) {
        cmdOK->setEnabled(true);
        cmdOK->setFocus();
        if (!instalments)
            okClicked();
    }
}

// Registers a hand-typed or captured card payment once its data are complete. It is entered
// several times for one payment, after the capture and again from the lot box, and each time it
// either sends the cursor to what is still lacking or registers.
void TfrmPagamento::cardStep()
{
    const payment::PaymentForm* f = m_rules.Current();
    const payment::PaymentEntry e = entry();
    if (!f->askInstalments || f->tef) {
        // Nobody is asked for a lot on this path, so an empty one gets today's date.
        if (txtLote->text().trimmed().isEmpty())
            txtLote->setText(m_rules.Today().toString(QStringLiteral("dd/MM/yyyy")));
        // The card's instalments are recorded first, the payment itself right after.
        m_rules.RegisterCardInstalments(e.instalments, e.interval, e.value, txtCartao->text(), txtAutoriz->text(), txtLote->text());
        registerPayment();
        return;
    }
    if (m_rules.AttendanceForm()) {
        // the attendance's card panel proposes the first instalment: its
        // share of the value, its number, a lot still to be typed
        if (m_rules.InstalmentNumber() == 1) {
            txtVlrCartao->setText(payment::PaymentRules::Share(e.value, e.instalments).format(u"0.00"));
            txtPrcCartao->setText(QStringLiteral("1"));
            txtLote->clear();
        }
    } else {
        // Outside the attendance form the panel shows the full value and the number of
        // instalments: 3 instalments appear as "03".
        txtVlrCartao->setText(e.value.format(u"0.00"));
        txtPrcCartao->setText(QString::number(e.instalments).rightJustified(2, u'0'));
    }
    // Coming straight from the value box, the instalments have not been keyed yet, so that is the
    // next stop. Enter then leads through days and interval back here.
    if (txtVlrpag->hasFocus()) {
        txtQtdprc->setFocus();
        return;
    }
    // One of the two is enough to go on. Both are cleared after each registration, so the next
    // card starts at this point again.
    if (f->askCardData && txtCartao->text().isEmpty() && txtAutoriz->text().isEmpty()) {
        txtCartao->setFocus();
        return;
    }
    m_rules.RegisterCardInstalments(e.instalments, e.interval, e.value, txtCartao->text(), txtAutoriz->text(), txtLote->text());
    registerPayment();
}

// Enter in a cheque's value adds this cheque to the split. The rules answer either that the split
// is complete, and the payment is closed, or with the due date and value to propose for the next
// cheque.
void TfrmPagamento::chequeValueEntered()
{
    const std::optional<Money> typed = Money::parse(txtVlrCheque->text());
    if (!typed) {
        prompts::warning(payment::texts::NoChequeValue, payment::texts::Title);
        txtVlrCheque->setFocus();
        return;
    }
    payment::TitleEntry t;
    t.bank = cboBanco->currentData().toString();
    t.agency = txtAgencia->text();
    t.account = txtConta->text();
    t.document = txtCheque->text();
    t.due = QDate::fromString(txtVctCheque->text(), QStringLiteral("dd/MM/yyyy"));
    t.value = *typed;
    const payment::SplitStep s = m_rules.AddCheque(entry(), t);
    if (s.done) {
        afterRegistration(s.registered);
        return;
    }
    // Bank, agency and account stay for the next cheque, which often comes from the same book; its
    // number has to be typed anew.
    txtCheque->clear();
    txtVctCheque->setText(s.nextDue.toString(QStringLiteral("dd/MM/yyyy")));
    txtVlrCheque->setText(s.nextValue.format(u"0.00"));
    // The last cheque's value is fixed by the rules and cannot be typed over, so the cheques add
    // up to the payment.
    txtVlrCheque->setReadOnly(s.lastNext);
    showTitles();
    cboBanco->setFocus();
}

// Adds one keyed instalment to the split. Value and due date are checked before anything is
// locked, so a typing mistake leaves the entry row as it was.
void TfrmPagamento::instalmentValueEntered()
{
    const std::optional<Money> typed = Money::parse(txtVlrCred->text());
    if (!typed) {
        prompts::warning(payment::texts::NoInstalmentValue, payment::texts::Title);
        txtVlrCred->setFocus();
        return;
    }
    const QDate due = QDate::fromString(txtVctCred->text(), QStringLiteral("dd/MM/yyyy"));
    if (!due.isValid()) {
        prompts::warning(payment::texts::NoDueDate, payment::texts::Title);
        txtVctCred->setFocus();
        return;
    }
    payment::TitleEntry t;
    t.note = txtObsCred->text();
    t.due = due;
    t.value = *typed;
    // The entry row is locked while the split runs: entry() is read again for every instalment,
    // and a changed code or value halfway would mix two payments.
    for (QLineEdit* b : {txtCodOpe, txtVlrpag, txtQtdprc, txtPrazo, txtIntervalo})
        b->setEnabled(false);
    const payment::SplitStep s = m_rules.AddInstalment(entry(), t);
    if (s.done) {
        // Unlocked before afterRegistration, which puts the cursor into the code box; a disabled
        // box cannot take the focus.
        for (QLineEdit* b : {txtCodOpe, txtVlrpag, txtQtdprc, txtPrazo, txtIntervalo})
            b->setEnabled(true);
        afterRegistration(s.registered);
        return;
    }
    // Two digits, so the second instalment shows as "02" and the twelfth as "12".
    txtPrcCred->setText(QString::number(m_rules.InstalmentNumber()).rightJustified(2, u'0'));
    txtVctCred->setText(s.nextDue.toString(QStringLiteral("dd/MM/yyyy")));
    txtVlrCred->setText(s.nextValue.format(u"0.00"));
    txtVlrCred->setReadOnly(s.lastNext);
    showTitles();
    txtObsCred->setFocus();
}

// Works out the net of a voucher from its face value and the form's rate; without a current form
// the rate is zero. Nothing is added yet: the cursor moves to the net box, where Enter does it.
void TfrmPagamento::voucherValueLeft()
{
    const std::optional<Money> gross = Money::parse(txtVlrTicket->text());
    if (!gross) {
        prompts::warning(payment::texts::BadVoucherValue, payment::texts::Title);
        txtVlrTicket->setFocus();
        return;
    }
    const payment::PaymentForm* f = m_rules.Current();
    txtLiquido->setText(payment::PaymentRules::VoucherNet(*gross, f ? f->voucherRate : Money()).format(u"0.00"));
    txtVlrTicket->setText(gross->format(u"0.00"));
    txtLiquido->setFocus();
}

// Adds the voucher to the running total. When the rules refuse it, the boxes keep their text and
// the cursor returns to the number; otherwise they are emptied for the next voucher.
void TfrmPagamento::voucherNetEntered()
{
    const Money net = Money::parse(txtLiquido->text()).value_or(Money());
    if (!m_rules.AddVoucher(txtTicket->text(), net)) {
        txtTicket->setFocus();
        return;
    }
    lblTotalLiquido->setText(m_rules.TicketTotal().format(u"0.00"));
    txtTicket->clear();
    txtVlrTicket->setText(Money().format(u"#####0.00"));
    txtLiquido->setText(Money().format(u"#####0.00"));
    showTitles();
    txtTicket->setFocus();
    txtTicket->selectAll();
}

// Enter in a panel box moves to the next one or completes the panel's step. True means the key was
// used; false passes it to the box, so ordinary typing is not filtered here as it is in the entry
// row.
bool TfrmPagamento::panelKey(QLineEdit* box, const QKeyEvent* k)
{
    // F7 works from the voucher number box alone, F8 from any box on the voucher page.
    if (k->key() == Qt::Key_F7 && box == txtTicket) {
        txtVlrpag->setText(m_rules.TicketTotal().format(u"0.00"));
        txtQtdprc->setFocus();
        return true;
    }
    if (k->key() == Qt::Key_F8 && box->parentWidget() == pnTicket) {
        m_rules.CorrectVouchers();
        lblTotalLiquido->setText(Money().format(u"#####0.00"));
        showTitles();
        return true;
    }
    if (!isEnter(k))
        return false;
    // Tells whether the box has text. If it is blank, it warns and puts the cursor back there, so
    // callers move on only when it returns true.
    const auto need = [&](QLineEdit* b, const QString& text) {
        if (!b->text().trimmed().isEmpty())
            return true;
        prompts::warning(text, payment::texts::Title);
        b->setFocus();
        return false;
    };
    if (box == txtAgencia) {
        // The bank list is not under this filter, so its choice is checked here, at the first box
        // after it.
        if (cboBanco->currentIndex() < 0) {
            prompts::warning(payment::texts::NoBank, payment::texts::Title);
            cboBanco->setFocus();
        } else if (need(txtAgencia, payment::texts::NoAgency))
            txtConta->setFocus();
    } else if (box == txtConta) {
        if (need(txtConta, payment::texts::NoAccount))
            txtCheque->setFocus();
    } else if (box == txtCheque) {
        if (need(txtCheque, payment::texts::NoCheque))
            txtVctCheque->setFocus();
    } else if (box == txtVctCheque) {
        if (!QDate::fromString(txtVctCheque->text(), QStringLiteral("dd/MM/yyyy")).isValid()) {
            prompts::warning(payment::texts::NoDueDate, payment::texts::Title);
        } else
            txtVlrCheque->setFocus();
    } else if (box == txtVlrCheque) {
        chequeValueEntered();
    } else if (box == txtObsCred) {
        txtVctCred->setFocus();
    } else if (box == txtVctCred) {
        const QDate typed = QDate::fromString(txtVctCred->text(), QStringLiteral("dd/MM/yyyy"));
        // A date change the rules do not accept is undone with the date they proposed. This is
        // asked before the date's validity, so a refused text is replaced rather than complained
        // about.
        if (!m_rules.AcceptDueDateChange(typed))
            txtVctCred->setText(m_rules.Sale().proposedDue.toString(QStringLiteral("dd/MM/yyyy")));
        else if (!typed.isValid())
            prompts::warning(payment::texts::NoDueDate, payment::texts::Title);
        else
            txtVlrCred->setFocus();
    } else if (box == txtVlrCred) {
        instalmentValueEntered();
    } else if (box == txtCartao) {
        if (need(txtCartao, payment::texts::NoCardNumber))
            txtAutoriz->setFocus();
    } else if (box == txtAutoriz) {
        // The authorization may stay empty; number and lot may not.
        txtLote->setFocus();
    } else if (box == txtLote) {
        if (need(txtLote, payment::texts::NoBatch))
            cardStep();
    } else if (box == txtVlrCartao) {
        // The box is read-only, so Enter in it simply confirms the payment again with the entry
        // row's figures.
        ConfirmValue();
    } else if (box == txtTicket) {
        txtVlrTicket->setFocus();
    } else if (box == txtVlrTicket) {
        voucherValueLeft();
    } else if (box == txtLiquido) {
        voucherNetEntered();
    } else {
        // Boxes with no step of their own, such as the instalment number, leave Enter to the
        // default handling.
        return false;
    }
    return true;
}
