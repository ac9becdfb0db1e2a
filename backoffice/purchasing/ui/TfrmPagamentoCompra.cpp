/*
 * Runs the payment entry of one purchase note: the operator types an operation code, a value and
 * the instalment terms, and each payment goes to a PaymentPlan, which does the recording.
 * SetDocument must supply that plan before the dialog is shown. Enter drives the sequence through
 * eventFilter: the code picks a kind and its panel, the value and terms lead to
 * PrepareInstalments, and the cheque, card or instalment boxes then add titles. After each entry
 * refreshTotals reads the plan again and, once the total is covered, closes the dialog through
 * OkClick.
 */
#include "backoffice/purchasing/ui/TfrmPagamentoCompra.h"

#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/sales/PaymentRules.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/access/LoginSession.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/ui/InputBoxes.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The grids only display: no cell can be edited and they take no focus, so the keyboard stays in
// the entry boxes. The widget has no parent until the caller adds it to a layout.
QTableWidget* planGrid(const QStringList& captions)
{
    auto* g = new QTableWidget(0, int(captions.size()));
    g->setHorizontalHeaderLabels(captions);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->setFocusPolicy(Qt::NoFocus);
    return g;
}

// The limit counts characters, separators included, so a date box needs 10 for dd/MM/yyyy. The
// form layout takes the new box over.
QLineEdit* box(QFormLayout* form, const QString& caption, int maxLength = 20)
{
    auto* e = new QLineEdit;
    e->setMaxLength(maxLength);
    form->addRow(caption, e);
    return e;
}

// Empty when the text is not an amount, so callers can tell a bad entry from a typed zero;
// headerValue chooses to read both as zero.
std::optional<Money> moneyOf(const QLineEdit* e) { return Money::parse(e->text().trimmed()); }

QString text2(Money m) { return m.format(u"##0.00"); }

} // namespace

// Builds all the widgets and reads the bank list, but does not touch the plan: the supplier, the
// totals and the titles are filled in showEvent.
TfrmPagamentoCompra::TfrmPagamentoCompra(TNucleo& nucleo, const QString& system, const QString& user, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_system(system), m_user(user)
{
    setObjectName(u"frmPagamentoCompra"_s);
    setWindowTitle(u"FORMA DE PAGAMENTO DO CUPOM"_s);
    auto* layout = new QVBoxLayout(this);
    auto* header = new QGroupBox;
    auto* h = new QFormLayout(header);
    txtCodOpe = box(h, u"CÓDIGO"_s, 3);
    txtVlrpag = box(h, u"VALOR"_s, 14);
    txtQtdprc = box(h, u"PARC."_s, 2);
    txtPrazo = box(h, u"1ª PARC."_s, 4);
    txtIntervalo = box(h, u"INTERV."_s, 4);
    auto* top = new QHBoxLayout;
    top->addWidget(header);
    auto* ops = new QGroupBox(u"OPERAÇÕES DISPONÍVEIS"_s);
    auto* opsLayout = new QVBoxLayout(ops);
    lstOperacoes = new QListWidget;
    lstOperacoes->addItems(paymentplan::OperationList());
    lstOperacoes->setFocusPolicy(Qt::NoFocus);
    opsLayout->addWidget(lstOperacoes);
    top->addWidget(ops);
    auto* supplier = new QGroupBox(u"DADOS DO FORNECEDOR"_s);
    auto* s = new QVBoxLayout(supplier);
    lblFornecedor = new QLabel;
    lblEndereco = new QLabel;
    lblBairro = new QLabel;
    lblFone = new QLabel;
    for (QLabel* l : {lblFornecedor, lblEndereco, lblBairro, lblFone})
        s->addWidget(l);
    top->addWidget(supplier);
    layout->addLayout(top);

    // The pages must be added in the order of paymentplan::Panel, because CodeEntered turns that
    // enum straight into a page index and SeriesValueEntered compares it back. Page 0, the
    // registered payments, is the one showEvent starts on.
    panels = new QStackedWidget;
    auto* registered = new QGroupBox(u"PAGAMENTOS REGISTRADOS"_s);
    auto* r = new QVBoxLayout(registered);
    grdPagamentos = planGrid({u"COB."_s, u"TITULO"_s, u"PARC."_s, u"DT VENC."_s, u"VALOR"_s, u"NF"_s});
    r->addWidget(grdPagamentos);
    panels->addWidget(registered);

    auto* cheque = new QGroupBox(u"CHEQUE"_s);
    auto* c = new QHBoxLayout(cheque);
    auto* cf = new QFormLayout;
    cbBanco = new QComboBox;
    // The blank first entry, with empty data, stands for no bank chosen; panelFocus tests for it
    // before letting the agency box be used.
    cbBanco->addItem(QString(), QString());
    // The box shows the bank's description and carries its code as item data; the code is what the
    // plan receives.
    for (const QSqlRecord& b : db::fetchAll(m_nucleo.conexao().GetAdoConnection(), u"SELECT CODBAN, Desban FROM Bancos ORDER BY Desban"_s))
        cbBanco->addItem(b.value(1).toString(), b.value(0).toString());
    cf->addRow(u"BANCO"_s, cbBanco);
    edAgencia = box(cf, u"AGÊNCIA"_s, 10);
    edConta = box(cf, u"CONTA"_s, 15);
    edCheque = box(cf, u"CHEQUE"_s, 15);
    edVencimento = box(cf, u"VENCIMENTO"_s, 10);
    // Date boxes are filled with inputboxes::show and read with inputboxes::typed, here and in the
    // checks below, instead of through the plain text of the box.
    inputboxes::date(edVencimento);
    edValor = box(cf, u"VALOR"_s, 14);
    c->addLayout(cf);
    grdCheques = planGrid({u"PARC."_s, u"BANCO"_s, u"TÍTULO"_s, u"VALOR"_s, u"VENC."_s});
    c->addWidget(grdCheques, 1);
    panels->addWidget(cheque);

    auto* card = new QGroupBox(u"CARTÃO"_s);
    auto* k = new QHBoxLayout(card);
    auto* kf = new QFormLayout;
    edCartao = box(kf, u"NÚMERO DO CARTÃO"_s, 20);
    edAutoriz = box(kf, u"AUTORIZ."_s, 12);
    edLote = box(kf, u"LOTE"_s, 12);
    edPrcCartao = box(kf, u"PRC."_s, 2);
    // Read only because the count comes from the header; PrepareInstalments writes it here, padded
    // to two digits.
    edPrcCartao->setReadOnly(true);
    edValorCartao = box(kf, u"VALOR"_s, 14);
    k->addLayout(kf);
    grdCartao = planGrid({u"PARC."_s, u"TITULO"_s, u"DT. VENC."_s, u"VALOR"_s});
    k->addWidget(grdCartao, 1);
    panels->addWidget(card);

    auto* credit = new QGroupBox(u"PARCELAS"_s);
    auto* p = new QHBoxLayout(credit);
    auto* pf = new QFormLayout;
    edObservacao = box(pf, u"OBSERVAÇÃO"_s, 255);
    edPrc = box(pf, u"PRC."_s, 2);
    edPrc->setReadOnly(true);
    edVencCred = box(pf, u"VENCIMENTO"_s, 10);
    inputboxes::date(edVencCred);
    edValorCred = box(pf, u"VALOR"_s, 14);
    p->addLayout(pf);
    grdParcelas = planGrid({u"PRC"_s, u"TÍTULO"_s, u"VALOR"_s, u"VENC."_s});
    p->addWidget(grdParcelas, 1);
    panels->addWidget(credit);
    layout->addWidget(panels, 1);

    auto* foot = new QHBoxLayout;
    lblTotal = new QLabel;
    lblPagar = new QLabel;
    lblSaldo = new QLabel;
    foot->addWidget(new QLabel(u"TOTAL"_s));
    foot->addWidget(lblTotal);
    foot->addWidget(new QLabel(u"PAGO"_s));
    foot->addWidget(lblPagar);
    foot->addWidget(new QLabel(u"SALDO"_s));
    foot->addWidget(lblSaldo);
    foot->addStretch();
    btnOk = new QPushButton(u"OK"_s);
    btnFechar = new QPushButton(u"FECHAR"_s);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press one
    // of them while the operator is still moving through the boxes.
    btnOk->setAutoDefault(false);
    btnFechar->setAutoDefault(false);
    foot->addWidget(btnOk);
    foot->addWidget(btnFechar);
    layout->addLayout(foot);
    connect(btnOk, &QPushButton::clicked, this, &TfrmPagamentoCompra::OkClick);
    connect(btnFechar, &QPushButton::clicked, this, &TfrmPagamentoCompra::CancelClick);
    // Only boxes listed here get the Enter handling and the focus checks. The two read-only
    // counters are left out, and a new entry box has to be added to take part.
    for (QLineEdit* e : {txtCodOpe, txtVlrpag, txtQtdprc, txtPrazo, txtIntervalo, edAgencia, edConta, edCheque, edVencimento, edValor,
                         edCartao, edAutoriz, edLote, edValorCartao, edObservacao, edVencCred, edValorCred})
        e->installEventFilter(this);
    resize(980, 620);
}

TfrmPagamentoCompra::~TfrmPagamentoCompra() = default;

// Must run before the dialog is shown: showEvent does nothing without a plan, and the entry
// handlers use m_plan directly. A second call replaces the plan with a fresh one for the new note.
void TfrmPagamentoCompra::SetDocument(const paymentplan::Note& note)
{
    m_note = note;
    m_plan = std::make_unique<paymentplan::PaymentPlan>(m_nucleo, note, m_system, m_user);
}

void TfrmPagamentoCompra::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. Handling them would start the plan again and clear the header in the middle of an
    // entry.
    if (e->spontaneous() || !m_plan)
        return;
    // the supplier of the note
    TdtmProduto products(m_nucleo);
    // When the note is not found the supplier labels stay blank and the entry goes on, since the
    // payment data comes from m_note and the plan.
    if (products.OpenNoteForPrint(u"D"_s, {m_note.store, m_note.number, m_note.entryDate, 3}) > 0) {
        const QSqlRecord& n = products.qrNota().first();
        lblFornecedor->setText(n.value(u"Fornecedor"_s).toString());
        lblEndereco->setText(n.value(u"EndForn"_s).toString() + u" N."_s + n.value(u"NumForn"_s).toString());
        lblBairro->setText(n.value(u"BairroForn"_s).toString());
        lblFone->setText(inputboxes::formatPhone(n.value(u"FoneForn"_s).toString()));
    }
    m_plan->Start();
    panels->setCurrentIndex(0);
    txtCodOpe->clear();
    resetHeader();
    lblTotal->setText(text2(m_plan->Total()));
    // This can already end the dialog, if the titles it reads cover the total.
    refreshTotals();
    txtCodOpe->setFocus();
}

// Back to the neutral terms: value zero, one instalment, no days to the first and no interval. The
// operation code is left alone, so callers that want it blank clear it themselves.
void TfrmPagamentoCompra::resetHeader()
{
    txtVlrpag->setText(Money().format(u"#####0.00"));
    txtQtdprc->setText(u"1"_s);
    txtPrazo->setText(u"0"_s);
    txtIntervalo->setText(u"0"_s);
}

Money TfrmPagamentoCompra::headerValue() const { return moneyOf(txtVlrpag).value_or(Money()); }

// Blank, non-numeric or below one all count as a single instalment: "3" gives 3, while "0" and "x"
// give 1. PrepareInstalments divides by this result, so it must never be zero.
int TfrmPagamentoCompra::instalments() const
{
    bool ok = false;
    const int n = txtQtdprc->text().trimmed().toInt(&ok);
    return ok && n >= 1 ? n : 1;
}

// Puts the same rows into all four grids, whichever panel is in front. Each field list must follow
// the order of the captions given to planGrid in the constructor, as cells are placed by position.
void TfrmPagamentoCompra::showPlan()
{
    const QList<QSqlRecord>& rows = m_plan->documents().qryPagtoCompra();
    const auto fill = [&](QTableWidget* g, const QStringList& fields) {
        g->setRowCount(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < fields.size(); ++c) {
                const QVariant v = rows.at(r).value(fields.at(c));
                QString t = v.toString();
                // Only the value and the due date need formatting; the other fields are shown as
                // the database returns them.
                if (fields.at(c) == u"valorTitulo"_s)
                    t = Money::fromDb(v).format(u"###,###,##0.00");
                else if (fields.at(c) == u"dtVencimento"_s)
                    t = db::toDate(v).toString(u"dd/MM/yyyy"_s);
                g->setItem(r, c, new QTableWidgetItem(t));
            }
    };
    fill(grdPagamentos, {u"tpCobranca"_s, u"Titulo"_s, u"Parcela"_s, u"dtVencimento"_s, u"valorTitulo"_s, u"NotaFiscal"_s});
    fill(grdCheques, {u"Parcela"_s, u"idBanco"_s, u"Titulo"_s, u"valorTitulo"_s, u"dtVencimento"_s});
    fill(grdCartao, {u"Parcela"_s, u"Titulo"_s, u"dtVencimento"_s, u"valorTitulo"_s});
    fill(grdParcelas, {u"Parcela"_s, u"Titulo"_s, u"valorTitulo"_s, u"dtVencimento"_s});
}

// Queries the titles again, so the grids include the entry just recorded, then updates the paid
// amount and the balance. It may close the dialog, so callers should have little left to do after
// it.
void TfrmPagamentoCompra::refreshTotals()
{
    m_plan->documents().OpenPaymentPlan(m_plan->Key());
    showPlan();
    const Money paid = m_plan->Paid();
    lblPagar->setText(text2(paid));
    lblSaldo->setText(text2(m_plan->Balance()));
    // The test for rows matters for a note whose total is zero: with nothing recorded, 0,00 paid
    // would already reach 0,00 and the dialog would close before any entry.
    if (!m_plan->documents().qryPagtoCompra().isEmpty() && paid >= m_plan->Total()) {
        btnOk->setEnabled(true);
        btnOk->setFocus();
        OkClick();
    }
}

// Enter on the code box. A blank code means the operator has finished if the balance is zero, and
// otherwise moves on to the value; a typed code must be accepted by the plan's Choose.
void TfrmPagamentoCompra::CodeEntered()
{
    if (txtCodOpe->text().trimmed().isEmpty()) {
        // The test is on the label's text, so it accepts either decimal separator. A change to the
        // format in text2 has to be matched here.
        if (lblSaldo->text() == u"0,00"_s || lblSaldo->text() == u"0.00"_s)
            OkClick();
        else
            txtVlrpag->setFocus();
        return;
    }
    const paymentplan::PaymentPlan::ChooseResult r = m_plan->Choose(txtCodOpe->text());
    if (r != paymentplan::PaymentPlan::ChooseResult::Chosen) {
        prompts::warning(r == paymentplan::PaymentPlan::ChooseResult::NotRegistered ? paymentplan::texts::NotRegistered
                                                                                    : paymentplan::texts::InvalidCode);
        resetHeader();
        txtCodOpe->setFocus();
        return;
    }
    const paymentplan::Kind& kind = *m_plan->kind();
    // Shows the code as the chosen kind holds it, in place of what was typed.
    txtCodOpe->setText(kind.code);
    resetHeader();
    panels->setCurrentIndex(int(kind.panel));
    // Kinds without series fields are paid in one go, so the count, terms and bank are locked;
    // resetHeader has just put the count and terms at their neutral values.
    for (QWidget* w : std::initializer_list<QWidget*>{txtQtdprc, txtPrazo, txtIntervalo, cbBanco})
        w->setEnabled(kind.seriesFields);
    grdPagamentos->setEnabled(kind.seriesFields);
    // Offers what is still open: with a total of 500,00 and 200,00 already paid, the box shows
    // 300,00, selected so that typing replaces it.
    txtVlrpag->setText((m_plan->Total() - m_plan->Paid()).format(u"0.00"));
    txtVlrpag->setFocus();
    txtVlrpag->selectAll();
}

// Enter on the value box. Blank or unreadable text counts as zero, and zero or less drops the
// chosen code from the box and goes back to it.
void TfrmPagamentoCompra::ValueEntered()
{
    if (txtVlrpag->text().trimmed().isEmpty())
        txtVlrpag->setText(Money().format(u"#####0.00"));
    const Money v = headerValue();
    if (v <= Money()) {
        txtCodOpe->clear();
        resetHeader();
        refreshTotals();
        txtCodOpe->setFocus();
        return;
    }
    txtVlrpag->setText(v.format(u"########0.00"));
    if (!m_plan->kind())
        return;
    // the single kinds have no instalment fields: the value is the payment
    if (!m_plan->kind()->seriesFields)
        PrepareInstalments();
    else
        txtQtdprc->setFocus();
}

// Ends the header entry and branches on the kind. Cheques, cards and the BOL and DUP series only
// get their panel prepared here, and their titles are added when the panel's value box is entered;
// the remaining kinds are recorded at once.
void TfrmPagamentoCompra::PrepareInstalments()
{
    if (!m_plan->kind())
        return;
    const paymentplan::Kind kind = *m_plan->kind();
    // The server's date is preferred, so due dates do not depend on the workstation's clock, which
    // serves only when the server gives no valid date.
    const QDate today = m_nucleo.GetServerDate().isValid() ? m_nucleo.GetServerDate() : QDate::currentDate();
    const int days = txtPrazo->text().toInt(), n = instalments();
    const Money value = headerValue();
    if (kind.text == u"CHE"_s) {
        // Only the first title is proposed from the header; later ones keep what seriesStepShown
        // put in the boxes. For example, 900,00 in 3 with 30 days offers 300,00, due 30 days from
        // today or moved off the weekend.
        if (m_plan->counter() == 1) {
            edValor->setText(value.divInt(n, Money::Rounding::HalfAwayFromZero).format(u"0.00"));
            inputboxes::show(edVencimento, paymentplan::MoveOffWeekend(today.addDays(days)).toString(u"dd/MM/yyyy"_s));
        }
        cbBanco->setFocus();
    } else if (kind.text == u"CAR"_s) {
        // The card panel takes the whole value, not a share, because CardValueEntered has the plan
        // create all the instalments in one call.
        edValorCartao->setText(value.format(u"0.00"));
        edPrcCartao->setText(QString::number(n).rightJustified(2, u'0'));
        edCartao->setFocus();
    } else if (kind.text == u"BOL"_s || kind.text == u"DUP"_s) {
        if (m_plan->counter() == 1) {
            edValorCred->setText(value.divInt(n, Money::Rounding::HalfAwayFromZero).format(u"0.00"));
            edPrc->setText(QString::number(m_plan->counter()).rightJustified(2, u'0'));
            inputboxes::show(edVencCred, paymentplan::MoveOffWeekend(today.addDays(days)).toString(u"dd/MM/yyyy"_s));
        }
        edObservacao->setFocus();
    } else {
        // No panel to fill in for these kinds: the payment is recorded straight away and the
        // header is cleared for the next code.
        m_plan->AddSinglePayment(value, n, days, cbBanco->currentData().toString(), today);
        resetHeader();
        refreshTotals();
        txtCodOpe->setFocus();
        return;
    }
    refreshTotals();
}

// Prepares the boxes for the next title from what the plan returned after the last one. The cheque
// number is cleared because each cheque has its own, while bank, agency and account stay for the
// next.
void TfrmPagamentoCompra::seriesStepShown(const paymentplan::PaymentPlan::SeriesStep& step, bool cheque)
{
    QLineEdit* value = cheque ? edValor : edValorCred;
    QLineEdit* due = cheque ? edVencimento : edVencCred;
    if (cheque)
        edCheque->clear();
    inputboxes::show(due, step.nextDue.toString(u"dd/MM/yyyy"_s));
    value->setText(step.nextOffered.format(u"0.00"));
    // When the plan marks the last value as fixed, the operator can only confirm the offered
    // amount, not change it.
    value->setReadOnly(step.lastIsFixed);
    if (!cheque)
        edPrc->setText(QString::number(m_plan->counter()).rightJustified(2, u'0'));
    if (step.finished) {
        // Unlocks the box again at the end of the series, or the next series would start with a
        // value that cannot be typed.
        value->setReadOnly(false);
        txtCodOpe->setFocus();
    } else {
        (cheque ? static_cast<QWidget*>(cbBanco) : static_cast<QWidget*>(edObservacao))->setFocus();
    }
    // Comes after the focus changes because it may go on to OkClick, which closes the dialog or
    // moves the focus itself.
    refreshTotals();
}

// Enter on the value of a cheque or an instalment, the two panels sharing this path. Value and due
// date must both be readable before the plan is called, so a refused entry records nothing and
// leaves the cursor on the box at fault.
void TfrmPagamentoCompra::SeriesValueEntered()
{
    const bool cheque = panels->currentIndex() == int(paymentplan::Panel::Cheque);
    QLineEdit* value = cheque ? edValor : edValorCred;
    const std::optional<Money> typed = moneyOf(value);
    if (!typed) {
        prompts::warning(cheque ? paymentplan::texts::NoChequeValue : paymentplan::texts::NoInstalmentValue);
        value->setFocus();
        return;
    }
    const QDate due = QDate::fromString(inputboxes::typed(cheque ? edVencimento : edVencCred), u"dd/MM/yyyy"_s);
    if (!due.isValid()) {
        prompts::warning(payment::texts::NoDueDate);
        (cheque ? edVencimento : edVencCred)->setFocus();
        return;
    }
    const QDate today = m_nucleo.GetServerDate().isValid() ? m_nucleo.GetServerDate() : QDate::currentDate();
    // The plan gets the header's full value and count with every title, so the header must stay
    // unchanged until the series ends. An empty result means there is no next step to show, and
    // the boxes stay as they are.
    const std::optional<paymentplan::PaymentPlan::SeriesStep> step =
        m_plan->AddSeriesEntry(headerValue(), instalments(), *typed, due, cheque ? QString() : edObservacao->text(),
                               txtIntervalo->text().toInt(), today);
    if (step)
        seriesStepShown(*step, cheque);
}

void TfrmPagamentoCompra::CardValueEntered()
{
    if (edCartao->text().trimmed().isEmpty()) {
        prompts::warning(payment::texts::NoCardNumber);
        edCartao->setFocus();
        return;
    }
    const QDate today = m_nucleo.GetServerDate().isValid() ? m_nucleo.GetServerDate() : QDate::currentDate();
    // An unreadable card value falls back to the header's value instead of being refused.
    m_plan->AddCardInstalments(moneyOf(edValorCartao).value_or(headerValue()), instalments(), txtIntervalo->text().toInt(), today);
    refreshTotals();
    txtCodOpe->setFocus();
}

// Reached from the button, from a blank code with no balance, and from refreshTotals when the
// total is covered. The plan's Close decides: with no plan or a short one the dialog stays open on
// the code box, otherwise it is accepted.
void TfrmPagamentoCompra::OkClick()
{
    if (!isVisible() && !m_plan)
        return;
    // Disabled while the plan closes and the messages are up; every way out below has to enable it
    // again.
    btnOk->setEnabled(false);
    Money change;
    switch (m_plan->Close(&change)) {
    case paymentplan::PaymentPlan::Finish::NoPlan:
        prompts::info(paymentplan::texts::NoPlan);
        btnOk->setEnabled(true);
        txtCodOpe->setFocus();
        return;
    case paymentplan::PaymentPlan::Finish::Short:
        prompts::info(paymentplan::texts::Short);
        btnOk->setEnabled(true);
        txtCodOpe->setFocus();
        return;
    case paymentplan::PaymentPlan::Finish::Done:
        // The change is announced before accept, while the dialog is still on screen.
        if (change > Money())
            prompts::info(u"TROCO: R$ "_s + change.format(u"###,##0.00"));
        break;
    }
    btnOk->setEnabled(true);
    accept();
}

// The plan is cancelled before the dialog is rejected, so leaving by this way does not skip the
// plan's own cleanup.
void TfrmPagamentoCompra::CancelClick()
{
    m_plan->Cancel();
    reject();
}

// Gives the message that keeps the cursor in the box, or an empty string when it may be left.
// Spaces alone count as empty, and a date has to exist in the calendar: 31/02 is refused. Boxes
// not named here are always free to leave.
QString TfrmPagamentoCompra::panelRefusal(const QLineEdit* box) const
{
    const auto empty = [box] { return box->text().trimmed().isEmpty(); };
    if (box == edAgencia && empty())
        return payment::texts::NoAgency;
    if (box == edConta && empty())
        return payment::texts::NoAccount;
    if (box == edCheque && empty())
        return payment::texts::NoCheque;
    if (box == edCartao && empty())
        return payment::texts::NoCardNumber;
    if ((box == edVencimento || box == edVencCred) && !QDate::fromString(inputboxes::typed(box), u"dd/MM/yyyy"_s).isValid())
        return payment::texts::NoDueDate;
    return QString();
}

bool TfrmPagamentoCompra::panelFocus(QObject* watched, QEvent* e)
{
    // the cheque and card boxes are not left without what the title needs;
    // going back to the bank, or to "FECHAR", is left free
    auto* box = qobject_cast<QLineEdit*>(watched);
    // The warning and the setFocus below cause focus events of their own, which come back through
    // this filter; m_refusing stops them from raising a second warning. Hidden boxes are skipped
    // because changing panels also takes their focus away.
    if (!box || m_refusing || !box->isVisible())
        return false;
    // The bank is a combo box outside this filter, so its check is made on entering the next box,
    // the agency.
    if (e->type() == QEvent::FocusIn && box == edAgencia && cbBanco->currentData().toString().isEmpty()) {
        m_refusing = true;
        prompts::warning(payment::texts::NoBank);
        cbBanco->setFocus();
        m_refusing = false;
        return true;
    }
    if (e->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
    // Switching to another window or opening a context menu is not leaving the box, and must not
    // bring up a warning.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    // Qt has already moved its focus widget when FocusOut is delivered, so this is the box being
    // entered, not the one being left.
    const QWidget* to = QApplication::focusWidget();
    if (to == cbBanco || to == btnFechar)
        return false;
    const QString why = panelRefusal(box);
    if (why.isEmpty())
        return false;
    m_refusing = true;
    prompts::warning(why);
    box->setFocus();
    m_refusing = false;
    return true;
}

// Turns Enter into the step of the box that has the focus and passes focus changes to panelFocus.
// Keys without a meaning here go on to the box as usual.
bool TfrmPagamentoCompra::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
        panelFocus(watched, e);
        // The event goes on whatever panelFocus decided, as the line edit needs it for its own
        // cursor; a refusal works by moving the focus back, not by stopping the event.
        return QDialog::eventFilter(watched, e);
    }
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // the window's close keys do nothing in the header
    if ((k->key() == Qt::Key_F4 && (k->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
        && (watched == txtCodOpe || watched == txtVlrpag || watched == txtQtdprc || watched == txtPrazo || watched == txtIntervalo))
        return true;
    // Escape here goes through CancelClick, so the plan is cancelled as well.
    if (watched == txtCodOpe && k->key() == Qt::Key_Escape) {
        CancelClick();
        return true;
    }
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
        return QDialog::eventFilter(watched, e);
    if (watched == txtCodOpe)
        CodeEntered();
    else if (watched == txtVlrpag)
        ValueEntered();
    else if (watched == txtQtdprc) {
        bool ok = false;
        const int n = txtQtdprc->text().trimmed().toInt(&ok);
        // Text that is not a number becomes 1 and the entry moves on; a number below 1 gets a
        // warning and stays. So "x" continues with 1, while "0" waits for a correction.
        if (!ok)
            txtQtdprc->setText(u"1"_s);
        if (ok && n < 1)
            prompts::warning(paymentplan::texts::FewInstalments);
        else
            txtPrazo->setFocus();
    } else if (watched == txtPrazo) {
        bool ok = false;
        const int n = txtPrazo->text().trimmed().toInt(&ok);
        if (!ok)
            txtPrazo->setText(u"0"_s);
        // Zero is accepted, meaning the first instalment is counted from today itself; only
        // negative days are refused.
        if (ok && n < 0)
            prompts::warning(paymentplan::texts::FewDays);
        else
            txtIntervalo->setFocus();
    } else if (watched == txtIntervalo)
        PrepareInstalments();
    else if (watched == edValor || watched == edValorCred)
        SeriesValueEntered();
    else if (watched == edValorCartao)
        CardValueEntered();
    else
        focusNextChild();
    // Enter is consumed in every listed box, so it does not reach the dialog's own handling of the
    // key.
    return true;
}

// Copies the editor's request into the plan's note and shows the dialog. The dialog lives on this
// stack frame, so the shower has to return only when it is finished with.
void purchaseui::ShowPaymentPlan(QWidget* parent, TNucleo& nucleo, const paymentplan::PlanRequest& request)
{
    paymentplan::Note note;
    note.number = request.number;
    note.store = request.store;
    note.invoice = request.invoice;
    note.supplier = request.supplier;
    note.billedCompany = request.collection;
    // The request carries its dates as dd/MM/yyyy text, and any other form gives an invalid date.
    // The entry date is part of the note's key and is taken at the start of the day.
    note.entryDate = QDate::fromString(request.entryDate, u"dd/MM/yyyy"_s).startOfDay();
    note.issueDate = QDate::fromString(request.issueDate, u"dd/MM/yyyy"_s);
    note.products = request.products;
    note.additions = request.additions;
    note.discount = request.discount;
    TfrmPagamentoCompra dialog(nucleo, login::session().systemName, login::session().userName, parent);
    dialog.SetDocument(note);
    pickers::shower()(dialog);
}
