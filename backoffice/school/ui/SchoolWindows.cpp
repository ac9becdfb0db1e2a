/*
 * Builds the Qt windows in which a school's office keeps its students, their monthly fees and the
 * payments on them. The windows own the widgets, the focus order and the key handling, while
 * calculations, validation and storage go to rule objects and to the data modules TdtmEscolar and
 * TdmFinanceiro. The usual path is boxes to a record or value struct, that struct to a rule call,
 * then a redraw from whatever the rule object or module holds afterwards. The receivables list and
 * the student register both settle fees in a fixed order: prepare, show the settle dialog on the
 * same TdtmEscolar, then read its SettlementCancelled flag before applying.
 */
#include "backoffice/school/ui/SchoolWindows.h"

#include "backoffice/finance/payables/AccountReport.h"
#include "backoffice/finance/ui/PayablesWindows.h"
#include "backoffice/finance/ui/ReceivablesWindows.h"
#include "backoffice/sales/documents/DocumentOutput.h"
#include "backoffice/school/FeeEntry.h"
#include "backoffice/school/SchoolPrintouts.h"
#include "core/Db.h"
#include "core/DocumentNumbers.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using finance::MoneyOf;

namespace {

QString money(const QVariant& v) { return finui::moneyText(v); }

// With maxLength 0 the box keeps Qt's own length limit. The pattern accepts an empty text, so a
// caller that needs a number has to test for it, and it restrains typing only: setText can still
// put other characters in the box.
QLineEdit* digitsBox(int maxLength = 0)
{
    auto* e = new QLineEdit;
    // The validator gets the box as its parent and is deleted with it.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), e));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

// An up-down pair beside a number box: each arrow steps the box's whole
// number by one within the range (an empty or unreadable box starts from the
// range's end), written without separators, then the focus goes to focusTo.
QWidget* upDown(QLineEdit* box, int min, int max, QLineEdit* focusTo)
{
    auto* pair = new QWidget;
    auto* v = new QVBoxLayout(pair);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // The first pass builds the up arrow and the second the down arrow, so the up arrow ends on
    // top in the vertical layout.
    for (const int step : {1, -1}) {
        auto* arrow = new QToolButton(pair);
        arrow->setObjectName(step > 0 ? u"up"_s : u"down"_s);
        arrow->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
        arrow->setAutoRepeat(true);
        // Without a focus policy the arrow does not take the focus when clicked. The box beside it
        // is therefore not left by the click itself, and focusTo alone decides where the cursor
        // goes.
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setFixedSize(18, 11);
        // The box is the connection's context, so the handler ends with it. focusTo is held as a
        // plain pointer and has to live as long as the box, which holds here because both sit in
        // the same dialog.
        QObject::connect(arrow, &QToolButton::clicked, box, [box, min, max, step, focusTo] {
            bool ok = false;
            const int now = box->text().trimmed().toInt(&ok);
            // With the range 1 to 12, a box at 12 stays at 12 on the up arrow because 13 is
            // clamped, a typed 40 comes back to 12 on either arrow, and an empty box becomes 1 on
            // the up arrow or 12 on the down arrow.
            const int next = ok ? std::clamp(now + step, min, max) : (step > 0 ? min : max);
            box->setText(QString::number(next));
            focusTo->setFocus(Qt::OtherFocusReason);
        });
        v->addWidget(arrow);
    }
    return pair;
}

// An empty optional shows nothing, so the printout builders can return "no document" and their
// result can be passed straight in without a test by the caller.
void preview(const std::optional<report::Document>& doc)
{
    if (doc)
        docoutput::PreviewSheets(*doc, 1);
}

// A payment proof: the narrow voucher ("40") goes straight to the printer
// in one copy, the receipt to the preview.
void printProof(const QString& kind, const std::optional<report::Document>& doc)
{
    // Both other cases go through preview: a kind other than "40", and a voucher that has no
    // document, which preview then ignores.
    if (doc && kind == u"40"_s)
        docoutput::PrintSheets(*doc, 1);
    else
        preview(doc);
}

// The refusal text handed to CommandAllowed by the key commands of the list and of the student's
// accounts. The F9 command adds a full stop to it, so the constant itself has to stay without one.
const QString kBlocked = u"VOCÊ NÃO PODE REALIZAR A OPERAÇÃO SOLICITADA"_s;

} // namespace

// ====================================================================== settle dialog

TfrmBaixarPagtoEscolar::TfrmBaixarPagtoEscolar(TNucleo& nucleo, TdtmEscolar& school, TdmFinanceiro& finance, finance::Session session,
                                               QWidget* parent)
    : QDialog(parent), m_rules(nucleo, school, finance, std::move(session))
{
    // The constructor builds and wires the widgets only. Amounts, lists and the payment date come
    // on the first showEvent, because they are read from m_rules after its Open call.
    setObjectName(u"frmBaixarPagtoEscolar"_s);
    setWindowTitle(school::SettleDialog::Heading());
    const bool monthFirst = nucleo.parametro().GetGeralPadraoConfigWin();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(school::SettleDialog::Heading()));
    auto* grid = new QGridLayout;
    edtData = finui::dateBox();
    // The date cannot be typed over, but the box still takes the focus, and leaving it still
    // passes its text through LeaveDate in the event filter.
    edtData->setReadOnly(true);
    lblAtraso = new QLabel(u"0"_s);
    edtTxJurosMes = finui::amountBox(monthFirst);
    edtVlrJurosDia = finui::amountBox(monthFirst);
    lblOriginal = new QLabel;
    edtVlrJurosTotal = finui::amountBox(monthFirst);
    edtVlrMulta = finui::amountBox(monthFirst);
    edtVlrDesconto = finui::amountBox(monthFirst);
    lblTotal = new QLabel;
    cbCaixa = new QComboBox;
    cbPag = new QComboBox;
    edtVlrPago = finui::amountBox(monthFirst);
    edtDoc1 = finui::upperBox(20);
    edtObservacao = finui::upperBox(200);
    lblDiferenca = new QLabel;
    int row = 0;
    // The lambda holds row by reference and advances it after placing the widget, so the order of
    // the calls below is the order on the screen. Inserting a line needs no renumbering.
    auto add = [&](const QString& caption, QWidget* w) {
        grid->addWidget(new QLabel(caption), row, 0);
        grid->addWidget(w, row++, 1);
    };
    add(u"DATA"_s, edtData);
    add(u"ATRASO"_s, lblAtraso);
    add(u"MÊS(%)"_s, edtTxJurosMes);
    add(u"DIARIO(R$)"_s, edtVlrJurosDia);
    add(u"ORIGINAL"_s, lblOriginal);
    add(u"JUROS"_s, edtVlrJurosTotal);
    add(u"MULTA"_s, edtVlrMulta);
    add(u"DESCONTO"_s, edtVlrDesconto);
    add(u"TOTAL"_s, lblTotal);
    add(u"CAIXA"_s, cbCaixa);
    add(u"PAGAMENTO"_s, cbPag);
    add(u"VALOR PAGO"_s, edtVlrPago);
    add(u"DOCUMENTO"_s, edtDoc1);
    add(u"OBSERVAÇÃO"_s, edtObservacao);
    add(u"SALDO"_s, lblDiferenca);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    cmdok = finui::button(u"&OK"_s);
    cmdcancel = finui::button(u"&CANCELAR"_s);
    // OK stays off until display() copies the rules' okEnabled() into it, so nothing can be
    // confirmed before the rules have been opened.
    cmdok->setEnabled(false);
    buttons->addStretch();
    buttons->addWidget(cmdok);
    buttons->addWidget(cmdcancel);
    layout->addLayout(buttons);
    // The filter gives these widgets the Enter and leaving rules. OK is in the list for the check
    // made when it receives the focus; the cancel button is left out and keeps Qt's own key
    // handling.
    for (QWidget* w : std::initializer_list<QWidget*>{edtData, edtTxJurosMes, edtVlrJurosDia, edtVlrJurosTotal, edtVlrMulta, edtVlrDesconto,
                                                      edtVlrPago, cbCaixa, cbPag, edtDoc1, edtObservacao, cmdok})
        w->installEventFilter(this);
    // textEdited fires for typing and not for setText, so redrawing does not count as an edit. The
    // first keystroke in the interest box asks TakeOverInterest; a false answer redraws the box
    // from the rules and so discards the typed character. Once manual() is true the question is
    // not repeated.
    connect(edtVlrJurosTotal, &QLineEdit::textEdited, this, [this] {
        if (m_displaying || m_rules.manual())
            return;
        if (!m_rules.TakeOverInterest())
            display();
    });
    connect(cmdok, &QPushButton::clicked, this, &TfrmBaixarPagtoEscolar::ok);
    connect(cmdcancel, &QPushButton::clicked, this, &TfrmBaixarPagtoEscolar::reject);
}

// Qt sends a show event each time the window appears, also after being restored. m_shown limits
// the opening to the first one, otherwise a later show would reopen the rules and discard what was
// entered.
void TfrmBaixarPagtoEscolar::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    // Open has to come before the lines below, which read the account list, the payment forms, the
    // date and the amounts out of m_rules.
    m_rules.Open(QDateTime::currentDateTime());
    finui::fill(cbCaixa, m_rules.cashAccounts(), u"Codcaixa"_s, u"Nomcaixa"_s);
    finui::fill(cbPag, m_rules.paymentForms(), u"Codope"_s, u"Descricao"_s);
    finui::setKey(cbCaixa, u"0001"_s);
    edtData->setText(m_rules.paymentDate().toString(u"dd/MM/yyyy"_s));
    display();
    // Starting in the date box means that moving on from it runs LeaveDate and a first
    // recalculation before the amounts are reached.
    edtData->setFocus();
}

// Copies the whole state of m_rules into the widgets. It is called after each accepted change,
// because one value can alter others: a new rate, for instance, may change the interest, the total
// and the balance. The boxes are outputs here, and m_rules stays the single place where the
// amounts are held.
void TfrmBaixarPagtoEscolar::display()
{
    // While the flag is up, the interest handler and the leaving rules of the event filter do
    // nothing, so values being written to the boxes are not read back into the rules as if they
    // had been typed.
    m_displaying = true;
    lblAtraso->setText(m_rules.DaysText());
    edtTxJurosMes->setText(school::SettleDialog::ValueText(m_rules.rate()));
    edtVlrJurosDia->setText(school::SettleDialog::ValueText(m_rules.dailyInterest()));
    lblOriginal->setText(school::SettleDialog::TotalText(m_rules.principal()));
    edtVlrJurosTotal->setText(school::SettleDialog::ValueText(m_rules.totalInterest()));
    edtVlrMulta->setText(school::SettleDialog::ValueText(m_rules.fine()));
    edtVlrDesconto->setText(school::SettleDialog::ValueText(m_rules.discount()));
    lblTotal->setText(school::SettleDialog::TotalText(m_rules.totalDue()));
    // The paid amount is left alone while the cursor is in it, since a redraw would replace a
    // half-typed value and the selection made on entry.
    if (!edtVlrPago->hasFocus())
        edtVlrPago->setText(school::SettleDialog::ValueText(m_rules.amountPaid()));
    lblDiferenca->setText(school::SettleDialog::TotalText(m_rules.difference()));
    cmdok->setEnabled(m_rules.okEnabled());
    m_displaying = false;
}

bool TfrmBaixarPagtoEscolar::eventFilter(QObject* watched, QEvent* e)
{
    // Enter works as Tab in the boxes. Returning true stops the key there; passed on, it would
    // reach the dialog, where Enter presses the default button. On OK itself the key goes through
    // and presses it.
    if (e->type() == QEvent::KeyPress && finui::isEnter(e) && watched != cmdok) {
        focusNextChild();
        return true;
    }
    // On entry the rules supply the text of the paid amount, and selecting it all lets the first
    // digit typed replace it.
    if (e->type() == QEvent::FocusIn && watched == edtVlrPago) {
        edtVlrPago->setText(m_rules.EnterAmountPaid());
        edtVlrPago->selectAll();
    }
    // The last stop before confirming: if OK is enabled but the paid amount is zero or negative,
    // the focus is sent back to the amount as soon as it reaches the button.
    if (e->type() == QEvent::FocusIn && watched == cmdok && !m_rules.amountPaid().isPositive() && m_rules.okEnabled()) {
        prompts::warning(u"VALOR INVÁLIDO. POR FAVOR DIGITE UM VALOR VÁLIDO"_s);
        edtVlrPago->setFocus();
    }
    // Leaving an amount box hands its text to the matching Leave method of the rules, and
    // display() then shows everything that followed from it. The boxes do no arithmetic of their
    // own.
    if (e->type() == QEvent::FocusOut && !m_displaying) {
        if (watched == edtData) {
            // A refused date puts the focus back, and the redraw below still runs.
            if (!m_rules.LeaveDate(edtData->text()))
                edtData->setFocus();
        } else if (watched == edtTxJurosMes) {
            m_rules.LeaveRate(edtTxJurosMes->text());
        } else if (watched == edtVlrJurosDia) {
            m_rules.LeaveDailyInterest(edtVlrJurosDia->text());
        } else if (watched == edtVlrJurosTotal) {
            m_rules.LeaveInterest(edtVlrJurosTotal->text());
        } else if (watched == edtVlrMulta) {
            m_rules.LeaveFine(edtVlrMulta->text());
        } else if (watched == edtVlrDesconto) {
            m_rules.LeaveDiscount(edtVlrDesconto->text());
        } else if (watched == edtVlrPago) {
            // The focus change is still under way inside a FocusOut event, so the return to the
            // box is queued until it has finished. Leaving here without display() keeps the
            // refused text in place for correction.
            if (!m_rules.LeaveAmountPaid(edtVlrPago->text())) {
                QMetaObject::invokeMethod(edtVlrPago, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
                return false;
            }
        } else {
            // The lists, the document, the note and OK feed no calculation, so leaving them needs
            // no redraw.
            return false;
        }
        display();
    }
    // Escape in the cash account list goes back to its first entry. The key is consumed, since
    // otherwise the dialog would take it and close.
    if (e->type() == QEvent::KeyPress && watched == cbCaixa && finui::isKey(e, Qt::Key_Escape)) {
        cbCaixa->setCurrentIndex(0);
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// Runs the confirmation with the two chosen keys and the two free texts; the amounts are not
// passed because m_rules already has them from the Leave methods. The dialog is accepted when
// Confirm returns true and stays open with its contents otherwise.
void TfrmBaixarPagtoEscolar::ok()
{
    const prompts::WaitNotice wait(u"Aguarde..."_s);
    // Switched off for the duration of Confirm so a second click cannot start a second posting,
    // and on again afterwards so a refused one can be corrected and retried.
    cmdok->setEnabled(false);
    const bool done = m_rules.Confirm(finui::keyOf(cbCaixa), finui::keyOf(cbPag), edtDoc1->text(), edtObservacao->text());
    cmdok->setEnabled(true);
    if (done)
        accept();
}

// Qt routes the cancel button, Escape and the window's close box through reject(), so overriding
// it tells the rules of the cancellation whichever way the dialog is left.
void TfrmBaixarPagtoEscolar::reject()
{
    m_rules.Cancel();
    QDialog::reject();
}

// ====================================================================== fee entry

TfrmcontaReceberEscolar::TfrmcontaReceberEscolar(TNucleo& nucleo, TdtmEscolar& school, TdmFinanceiro& finance, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_school(school), m_finance(finance)
{
    // Builds the form that charges a student a monthly fee over a span of months. Companies,
    // students and accounts are loaded on the first show, after the caller has had the chance to
    // use SetStudent and SetLogContext.
    setObjectName(u"frmcontaReceberEscolar"_s);
    setWindowTitle(u"Contas a Receber"_s);
    const bool monthFirst = nucleo.parametro().GetGeralPadraoConfigWin();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(u"CONTAS A RECEBER"_s));
    auto* form = new QFormLayout;
    cbemp = new QComboBox;
    edtMatricula = finui::upperBox(10);
    cbAluno = new QComboBox;
    edtVlrMensal = finui::amountBox(monthFirst);
    edtDescMens = finui::amountBox(monthFirst);
    // Both amounts start as readable zeros, so passing through them with Enter does not trip the
    // amount check made on leaving.
    edtVlrMensal->setText(u"0,00"_s);
    edtDescMens->setText(u"0,00"_s);
    cbConta = new QComboBox;
    // The callback given to the button reads the chart of accounts again and refills the list, so
    // that the list follows the stored chart.
    Button3 = finui::chartAccountButton(finance, cbConta, {}, [this] {
        m_finance.OpenChartAccounts();
        finui::fill(cbConta, m_finance.qrPlanoConta().rows, u"Codigo"_s, u"Descricao"_s);
    });
    // The lengths cap the number of digits, not the value: two digits still allow 13 as a month.
    // The arrows clamp to their range, while typed values are judged by the leaving checks and by
    // ValidateEntry on saving.
    edtMesIni = digitsBox(2);
    edtAnoIni = digitsBox(4);
    edtMesFim = digitsBox(2);
    edtAnoFim = digitsBox(4);
    edtObs = finui::upperBox();
    auto* account = new QHBoxLayout;
    account->addWidget(cbConta, 1);
    account->addWidget(Button3);
    // the spin arrows: months 1 to 12, years 2000 to 2050; a start arrow
    // puts the focus in the start month, an end arrow in the end month
    UpMesIni = upDown(edtMesIni, 1, 12, edtMesIni);
    UpANOIni = upDown(edtAnoIni, 2000, 2050, edtMesIni);
    UpMesFim = upDown(edtMesFim, 1, 12, edtMesFim);
    UpANOFim = upDown(edtAnoFim, 2000, 2050, edtMesFim);
    auto* start = new QHBoxLayout;
    start->addWidget(edtMesIni);
    start->addWidget(UpMesIni);
    start->addWidget(new QLabel(u"/"_s));
    start->addWidget(edtAnoIni);
    start->addWidget(UpANOIni);
    auto* end = new QHBoxLayout;
    end->addWidget(edtMesFim);
    end->addWidget(UpMesFim);
    end->addWidget(new QLabel(u"/"_s));
    end->addWidget(edtAnoFim);
    end->addWidget(UpANOFim);
    form->addRow(u"EMPRESA"_s, cbemp);
    form->addRow(u"MATRÍCULA"_s, edtMatricula);
    form->addRow(u"ALUNO"_s, cbAluno);
    form->addRow(u"VLR. MENSAL"_s, edtVlrMensal);
    form->addRow(u"DESCONTO"_s, edtDescMens);
    form->addRow(u"CONTA"_s, account);
    form->addRow(u"MÊS/ANO INICIAL"_s, start);
    form->addRow(u"MÊS/ANO FINAL"_s, end);
    form->addRow(u"OBS."_s, edtObs);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    cmdsalvar = finui::button(u"&Confirmar"_s);
    cmdcancel = finui::button(u"Ca&ncelar"_s);
    buttons->addStretch();
    buttons->addWidget(cmdsalvar);
    buttons->addWidget(cmdcancel);
    layout->addLayout(buttons);
    for (QWidget* w : std::initializer_list<QWidget*>{cbemp, edtMatricula, cbAluno, edtVlrMensal, edtDescMens, cbConta, edtMesIni, edtAnoIni,
                                                      edtMesFim, edtAnoFim, edtObs})
        w->installEventFilter(this);
    connect(cmdsalvar, &QPushButton::clicked, this, &TfrmcontaReceberEscolar::cmdsalvarClick);
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Stores the system and user names that cmdsalvarClick passes on with the new fees. Callers set
// them before showing the dialog, since the save happens while it is open.
void TfrmcontaReceberEscolar::SetLogContext(const QString& system, const QString& user)
{
    m_system = system;
    m_user = user;
}

// Takes effect when called before the first show, because showEvent reads the code once while
// filling the lists.
void TfrmcontaReceberEscolar::SetStudent(const QString& code) { m_student = code; }

void TfrmcontaReceberEscolar::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    // The lists and starting values belong to the first show; repeating them on a later show event
    // would wipe the user's entries.
    m_shown = true;
    const prompts::WaitNotice wait(u"Aguarde..."_s);
    m_finance.OpenCompanies();
    finui::fill(cbemp, m_finance.qrEmpresas().rows, u"codemp"_s, u"Empresa"_s);
    // The records are kept besides the list entries, because leaveStudent takes the due day, the
    // fee and the discount from them without another query.
    m_students = m_school.StudentLookup();
    finui::fill(cbAluno, m_students, u"codcli"_s, u"nomcli"_s);
    m_finance.OpenChartAccounts();
    finui::fill(cbConta, m_finance.qrPlanoConta().rows, u"Codigo"_s, u"Descricao"_s);
    // The company key is the parameter's value with two zeros in front: a parameter of 01 selects
    // the entry with key 0001.
    finui::setKey(cbemp, u"00"_s + m_nucleo.parametro().GetIdEstoqueAcabado());
    cbConta->setCurrentIndex(0);
    // The proposed span is January to December of the current year, twelve months.
    edtMesIni->setText(u"01"_s);
    edtMesFim->setText(u"12"_s);
    const QString year = QString::number(QDate::currentDate().year());
    edtAnoIni->setText(year);
    edtAnoFim->setText(year);
    // A student set by the caller is selected and then treated as if the user had just left the
    // list, which fills in the fee and the discount. This has to follow the filling of cbAluno, or
    // there would be no entry to select.
    if (!m_student.isEmpty()) {
        edtMatricula->setText(m_student);
        finui::setKey(cbAluno, m_student);
        leaveStudent();
    }
    cbemp->setFocus();
}

// Turns the typed registration into the student's code and selects that student. The amounts are
// not touched here; they follow when the student list is left and leaveStudent runs. An unknown
// registration falls back to the first entry of the list.
void TfrmcontaReceberEscolar::leaveRegistration()
{
    const QString code = m_school.FindStudentCode(edtMatricula->text());
    if (code.isEmpty()) {
        prompts::warning(u"MÁTRICULA NÃO LOCALZIADA!"_s);
        cbAluno->setCurrentIndex(0);
        return;
    }
    finui::setKey(cbAluno, code);
}

// Copies the chosen student's registration, fee and discount into the form. False is returned in
// one case, a student without a due day, and tells the event filter to bring the cursor back; no
// choice, or a code not among the loaded records, counts as accepted.
bool TfrmcontaReceberEscolar::leaveStudent()
{
    const QString code = finui::keyOf(cbAluno);
    if (code.isEmpty())
        return true;
    for (const QSqlRecord& r : m_students) {
        if (r.value(u"codcli"_s).toString() != code)
            continue;
        // A null due day also reads as 0 through toInt, so "not filled in" and "zero" are refused
        // alike. The amounts are left as they were in that case.
        if (r.value(u"EscolarDiaVencimentoMensal"_s).toInt() == 0) {
            prompts::warning(u"DIA DE VENCIMENTO\r\n\r\nFALTA DIFINIR DIA DE VENCIMENTO DA MENSALIDADE DESTE ALUNO."_s);
            return false;
        }
        edtMatricula->setText(code);
        edtVlrMensal->setText(MoneyOf(r, u"EscolarVlrMensalidade"_s).format(u"###,##0.00"));
        edtDescMens->setText(MoneyOf(r, u"EscolarDescMensalidade"_s).format(u"###,##0.00"));
        return true;
    }
    return true;
}

// Holds two rule sets for all entry boxes: the key presses (Enter moves on, Escape resets) and the
// checks made when a box loses the focus. The focus checks let the event continue to the dialog,
// since they only warn and move the cursor.
bool TfrmcontaReceberEscolar::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        if (finui::isEnter(e)) {
            // The lookup runs before the focus moves, so the student list already shows the right
            // student when the cursor arrives there.
            if (watched == edtMatricula)
                leaveRegistration();
            focusNextChild();
            return true;
        }
        // Escape resets a list to its first entry and the monthly value to zero. In the other
        // boxes it is not consumed here and goes on to the dialog, which closes on it.
        if (finui::isKey(e, Qt::Key_Escape)) {
            if (auto* box = qobject_cast<QComboBox*>(watched)) {
                box->setCurrentIndex(0);
                return true;
            }
            if (watched == edtVlrMensal) {
                edtVlrMensal->setText(Money().format(u"#####0.00"));
                return true;
            }
        }
    }
    if (e->type() == QEvent::FocusOut) {
        // Tests that the text reads as a whole number; an empty box fails. It says nothing about
        // the range.
        auto number = [](QLineEdit* box) {
            bool ok = false;
            box->text().trimmed().toInt(&ok);
            return ok;
        };
        // The focus is returned through the event queue because the widget is still in the middle
        // of losing it; the selection makes the next keystroke replace the wrong text.
        auto refuse = [](QLineEdit* box, const QString& text) {
            prompts::error(text);
            box->selectAll();
            QMetaObject::invokeMethod(box, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
        };
        // A blank registration is passed over, so the student can be chosen by name in the list
        // instead.
        if (watched == edtMatricula && !edtMatricula->text().trimmed().isEmpty()) {
            leaveRegistration();
        } else if (watched == cbAluno) {
            if (!leaveStudent())
                QMetaObject::invokeMethod(cbAluno, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
        } else if (watched == edtVlrMensal || watched == edtDescMens) {
            auto* box = static_cast<QLineEdit*>(watched);
            if (!finance::AmountOfText(box->text()))
                refuse(box, watched == edtVlrMensal ? u"VOCÊ PRECISA INFORMAR CORRETAMENTE O VALOR DA MENSALIDADE!!!"_s
                                                    : u"VOCÊ PRECISA INFORMAR CORRETAMENTE O VALOR DO DESCONTO!!!"_s);
        } else if (watched == edtMesIni && !number(edtMesIni)) {
            refuse(edtMesIni, u"VOCÊ PRECISA INFORMAR CORRETAMENTE O MÊS INICIAL!!!"_s);
        } else if (watched == edtMesFim && !number(edtMesFim)) {
            refuse(edtMesFim, u"VOCÊ PRECISA INFORMAR CORRETAMENTE O MÊS FINAL!!!"_s);
        } else if (watched == edtAnoIni) {
            // A valid start year is copied into the end year each time the start year box is left.
            // For 2024 to 2025 the end year therefore has to be entered after the start year;
            // going back through the start year sets it to 2024 again.
            if (!number(edtAnoIni))
                refuse(edtAnoIni, u"VOCÊ PRECISA INFORMAR CORRETAMENTE O ANO INICIAL!!!"_s);
            else
                edtAnoFim->setText(edtAnoIni->text());
        } else if (watched == edtAnoFim) {
            if (!number(edtAnoFim)) {
                // An end year below the start year, such as 2023 after 2024, gives a warning but
                // does not hold the cursor. The comparison is skipped while the start year is
                // unreadable, because toInt would turn it into 0.
                refuse(edtAnoFim, u"VOCÊ PRECISA INFORMAR CORRETAMENTE O ANO FINAL!!!"_s);
            } else if (number(edtAnoIni) && edtAnoFim->text().toInt() < edtAnoIni->text().toInt()) {
                prompts::warning(u"ANO FINAL INFERIOR AO ANO INICIAL. FAVOR AJUSTE O PERÍODO CORRETAMENTE"_s);
                edtAnoFim->selectAll();
            }
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Collects the form into a FeeEntryInput, validates it and registers the fees. Each refusal
// returns with the dialog still open and the entries intact, and accept() is reached only after
// RegistrarMensalidade has returned without an exception.
void TfrmcontaReceberEscolar::cmdsalvarClick()
{
    schoolfees::FeeEntryInput in;
    in.company = finui::keyOf(cbemp);
    in.student = finui::keyOf(cbAluno);
    in.account = finui::keyOf(cbConta);
    in.note = edtObs->text().trimmed();
    // Unreadable amounts enter the struct as zero, so the validation below sees a number in any
    // case.
    in.monthlyValue = finance::AmountOfText(edtVlrMensal->text()).value_or(Money());
    in.discount = finance::AmountOfText(edtDescMens->text()).value_or(Money());
    in.startMonth = edtMesIni->text();
    in.startYear = edtAnoIni->text();
    in.endMonth = edtMesFim->text();
    in.endYear = edtAnoFim->text();
    // The discount's text is tested on its own, because in the struct an unreadable discount can
    // no longer be told from a true zero.
    if (!finance::AmountOfText(edtDescMens->text())) {
        prompts::cancelBox(Prompt::Icon::Warning, u"VOCÊ PRECISA INFORMAR CORRETAMENTE O VALOR DO DESCONTO!!!"_s);
        edtDescMens->setFocus();
        return;
    }
    // The refusal names the field at fault, which is mapped to its widget to place the cursor. The
    // last branch covers the end year and any field value not listed, so a new kind of refusal
    // needs a branch of its own here.
    if (const schoolfees::Refusal r = schoolfees::ValidateEntry(in)) {
        prompts::cancelBox(Prompt::Icon::Warning, r.text);
        QWidget* field = r.field == schoolfees::Field::Company     ? static_cast<QWidget*>(cbemp)
                         : r.field == schoolfees::Field::Student   ? static_cast<QWidget*>(cbAluno)
                         : r.field == schoolfees::Field::StartMonth ? static_cast<QWidget*>(edtMesIni)
                         : r.field == schoolfees::Field::StartYear ? static_cast<QWidget*>(edtAnoIni)
                         : r.field == schoolfees::Field::EndMonth  ? static_cast<QWidget*>(edtMesFim)
                                                                   : static_cast<QWidget*>(edtAnoFim);
        field->setFocus();
        return;
    }
    try {
        // A failure arrives as an exception whose text is shown to the user. Returning without
        // accept() leaves the form filled for another try.
        schoolfees::RegistrarMensalidade(m_school, m_nucleo, in, m_system, m_user);
    } catch (const std::exception& ex) {
        prompts::error(QString::fromUtf8(ex.what()));
        return;
    }
    accept();
}

// ====================================================================== the school list's filter

TfrmFiltroContasReceberEscola::TfrmFiltroContasReceberEscola(TNucleo& nucleo, TdmFinanceiro& finance, ReceivablesListState& state,
                                                             QWidget* parent)
    : FilterWindow(m_rules, parent), m_rules(nucleo, finance, state)
{
    // FilterWindow is constructed ahead of the member m_rules that it is handed, so the base
    // constructor may keep hold of it but must not call it.
    QVBoxLayout* layout = finui::dialogFrame(this, u"frmFiltroContasReceberEscola"_s, school::SchoolReceivablesFilter::Heading());
    layout->addWidget(finui::tickGroup({{&ckVenc, u"DT. VENC."_s},
                                        {&ckEmis, u"DT.EMIS."_s},
                                        {&ckPag, u"DT.PAG."_s},
                                        {&ckAberto, u"EM ABERTO"_s},
                                        {&ckRecebidas, u"RECEBIDAS"_s},
                                        {&ckAluno, u"ALUNO"_s},
                                        {&ckTpPag, u"TP. PAG"_s},
                                        {&ckEmpresa, u"EMPRESA"_s},
                                        {&ckDocumento, u"DOCUMENTO"_s},
                                        {&ckConta, u"CONTA"_s}},
                                       5));
    // Shortens the calls below, which each add a titled group to this dialog. The captions inside
    // are empty because the group's title already names the field.
    auto group = [&](const QString& caption, std::initializer_list<std::pair<QString, QWidget*>> widgets) {
        return finui::addGroup(layout, caption, widgets);
    };
    edVencimento1 = finui::dateBox();
    edVencimento2 = finui::dateBox();
    grpPeriodo = group(u"PERÍODO"_s, {{QString(), edVencimento1}, {QString(), edVencimento2}});
    edAluno = finui::upperBox(100);
    grpAluno = group(u"ALUNO"_s, {{QString(), edAluno}});
    edOperacao = finui::upperBox(60);
    grpTpPag = group(u"TIPO DO PAGAMENTO"_s, {{QString(), edOperacao}});
    cmbEmpresa = new QComboBox;
    grpEmpresa = group(u"EMPRESA"_s, {{QString(), cmbEmpresa}});
    edDocumento = finui::upperBox(100);
    grpDocumento = group(u"DOCUMENTO"_s, {{QString(), edDocumento}});
    cbConta1 = new QComboBox;
    cbConta2 = new QComboBox;
    grpConta = group(u"CONTAS (INTERVALO)"_s, {{QString(), cbConta1}, {QString(), cbConta2}});
    btnOK = finui::button(u"&OK"_s);
    btnCancelar = finui::button(u"&CANCELAR"_s);
    finui::addConfirmAndClose(this, layout, btnOK, btnCancelar, [this] { ok(); });

    // The company and account lists come from the rules and exist once OpenLists has run, so this
    // precedes the filling.
    m_rules.OpenLists();
    finui::fill(cmbEmpresa, m_rules.companies(), u"Codemp"_s, u"Empresa"_s);
    finui::fill(cbConta1, m_rules.accounts(), u"Conta"_s, u"Descricao"_s);
    finui::fill(cbConta2, m_rules.accounts(), u"Conta"_s, u"Descricao"_s);
    school::SchoolReceivablesFilter::Boxes b;
    school::SchoolReceivablesFilter::Values v;
    // Initial supplies the ticks and the texts that match the present filter. They are put in the
    // widgets before the toggled handlers further down are connected, otherwise setting the ticks
    // would run those handlers and write over the texts.
    m_rules.Initial(b, v);
    finui::showTicks(ticks(b));
    edVencimento1->setText(v.periodStart);
    edVencimento2->setText(v.periodEnd);
    edAluno->setText(v.student);
    edOperacao->setText(v.paymentForm);
    finui::setKey(cmbEmpresa, v.company);
    edDocumento->setText(v.document);
    finui::setKey(cbConta1, v.accountFrom);
    finui::setKey(cbConta2, v.accountTo);
    // Brings the enabled state of the groups in line with the starting ticks, as no handler has
    // run for them.
    enableGroups();

    watchDates({ckVenc, ckEmis, ckPag}, edVencimento1, edVencimento2);
    // ticked, a box's group shows what the list filters by; cleared, it is emptied
    for (auto [box, edit, stored] : {std::tuple{ckAluno, edAluno, &state.CustomerName}, {ckTpPag, edOperacao, &state.PaymentFormText},
                                     {ckDocumento, edDocumento, &state.DocumentNumber}})
        connect(box, &QCheckBox::toggled, this, [this, edit, stored](bool on) {
            // stored points into the list's own state and not to a copy, so a tick shows the value
            // held at that moment. The state has to outlive this dialog, which its caller
            // guarantees by owning it.
            edit->setText(on ? *stored : QString());
            enableGroups();
        });
    // Ticking brings back the company the list is filtered by; clearing passes an empty key to the
    // list of companies.
    connect(ckEmpresa, &QCheckBox::toggled, this, [this](bool on) {
        finui::setKey(cmbEmpresa, on ? m_rules.state().CompanyCode : QString());
        enableGroups();
    });
    connect(ckConta, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            // With an active range the stored limits are shown, otherwise the widest one, from
            // FirstAccount to LastAccount. Ticking the box for the first time thus starts from all
            // accounts and can be narrowed from there.
            const ReceivablesListState& s = m_rules.state();
            finui::setKey(cbConta1, s.AccountRangeActive() ? s.AccountFrom : school::SchoolReceivablesFilter::FirstAccount());
            finui::setKey(cbConta2, s.AccountRangeActive() ? s.AccountTo : school::SchoolReceivablesFilter::LastAccount());
        } else {
            // Clearing this box also informs the rules, unlike the other boxes, and returns the
            // two lists to the full range.
            m_rules.AccountUnticked();
            finui::setKey(cbConta1, school::SchoolReceivablesFilter::FirstAccount());
            finui::setKey(cbConta2, school::SchoolReceivablesFilter::LastAccount());
        }
        enableGroups();
    });
    // Both period boxes use the same check from the rules, run on the text when the box is left.
    for (QLineEdit* box : {edVencimento1, edVencimento2})
        finui::checkOnLeaving(box, [this](const QString& text) { return m_rules.CheckPeriodText(text); });
    formkeys::EnterMovesOn(this);
}

// Pairs each check box with its flag in b. showTicks and readTicks are both driven from this one
// table, so showing and reading cannot drift apart, and a new box needs one new pair. The pointers
// are valid as long as the caller's b lives.
QList<std::pair<QCheckBox*, bool*>> TfrmFiltroContasReceberEscola::ticks(school::SchoolReceivablesFilter::Boxes& b) const
{
    return {{ckVenc, &b.dueDate},        {ckEmis, &b.emissionDate}, {ckPag, &b.paymentDate},     {ckAberto, &b.open},
            {ckRecebidas, &b.settled},   {ckAluno, &b.student},     {ckTpPag, &b.paymentForm},   {ckEmpresa, &b.company},
            {ckDocumento, &b.document},  {ckConta, &b.account}};
}

// The groups that depend on a single tick. The period is missing because three ticks share it;
// enableGroups deals with that one itself.
QList<std::pair<QGroupBox*, QCheckBox*>> TfrmFiltroContasReceberEscola::groups() const
{
    return {{grpAluno, ckAluno}, {grpTpPag, ckTpPag}, {grpEmpresa, ckEmpresa}, {grpDocumento, ckDocumento}, {grpConta, ckConta}};
}

void TfrmFiltroContasReceberEscola::enableGroups()
{
    // The period serves the due, issue and payment dates alike, so one of the three ticks is
    // enough to open it. The groups with a tick of their own are left to the base class.
    grpPeriodo->setEnabled(ckVenc->isChecked() || ckEmis->isChecked() || ckPag->isChecked());
    FilterWindow::enableGroups();
}

// Gives the period of the current filter as text in the date order set by monthFirst, the form the
// two period boxes work with.
std::pair<QString, QString> TfrmFiltroContasReceberEscola::storedPeriod() const
{
    const ReceivablesListState& s = m_rules.state();
    return {finance::DateText(s.PeriodStart, m_rules.monthFirst()), finance::DateText(s.PeriodEnd, m_rules.monthFirst())};
}

// Reads ticks and boxes into fresh structs and leaves the judgement to Apply. The list's state is
// handed to the rules at construction, so the caller just has to query again afterwards; a false
// result keeps the dialog open.
void TfrmFiltroContasReceberEscola::ok()
{
    school::SchoolReceivablesFilter::Boxes b;
    finui::readTicks(ticks(b));
    school::SchoolReceivablesFilter::Values v;
    v.periodStart = finui::dateText(edVencimento1);
    v.periodEnd = finui::dateText(edVencimento2);
    v.student = edAluno->text();
    v.paymentForm = edOperacao->text();
    v.company = finui::keyOf(cmbEmpresa);
    v.document = edDocumento->text();
    v.accountFrom = finui::keyOf(cbConta1);
    v.accountTo = finui::keyOf(cbConta2);
    if (m_rules.Apply(b, v))
        accept();
}

// ====================================================================== receivables list

namespace {

// Titles come from the same ReceivablesColumns table that showRows uses for the field names, so
// header and cells agree by position.
QStringList listTitles()
{
    QStringList out;
    for (const school::ListColumn& c : school::ReceivablesColumns())
        out << c.title;
    return out;
}

} // namespace

// The widths are given by position, one for each title, so a change of the column table has to be
// repeated in this list. m_rules is built from *m_school and *m_finance, which requires the class
// to declare those two members before it.
TfrmListaContasReceberEscola::TfrmListaContasReceberEscola(TNucleo& nucleo, finance::Session session, QWidget* parent)
    : finui::ListWindow(nucleo, u"frmListaContasReceberEscola"_s, school::SchoolReceivablesList::Title(), listTitles(),
                        {60, 86, 220, 100, 70, 64, 64, 64, 76, 86, 76, 40, 40, 30, 200}, school::SchoolReceivablesList::HelpLines(), parent)
    , m_finance(std::make_unique<TdmFinanceiro>(nucleo)), m_school(std::make_unique<TdtmEscolar>(nucleo))
    , m_rules(std::make_unique<school::SchoolReceivablesList>(nucleo, *m_school, *m_finance, std::move(session)))
{
}

// Defaulted in the source file, where the types held by the unique_ptr members are complete, as
// their deletion requires.
TfrmListaContasReceberEscola::~TfrmListaContasReceberEscola() = default;

// Opens the rules with the window's notion of today and draws the first result.
void TfrmListaContasReceberEscola::opened()
{
    m_rules->Open(today());
    showRows();
}

// Keeps the rules' current row equal to the grid's cursor. The commands ask the rules, not the
// grid, which row to work on.
void TfrmListaContasReceberEscola::currentChanged(int row) { m_rules->setCurrent(row); }

// The rules do the sorting, and the grid is then rebuilt from their rows. Letting the table widget
// sort itself would break the match between grid rows and record positions.
void TfrmListaContasReceberEscola::titleClicked(int column)
{
    m_rules->Ordena_Lista(column);
    showRows();
}

// Rebuilds the whole grid from the rows held by the rules, including colour, cursor and
// indicators. It does no query, so a command that changes data has to refresh the rules first.
void TfrmListaContasReceberEscola::showRows()
{
    finui::SelectionGrid* g = grid;
    // Clearing and refilling move the grid's cursor. Unblocked, those moves would reach
    // currentChanged and overwrite the current row in the rules, which is needed below to put the
    // cursor back.
    const QSignalBlocker block(g);
    // The marks made by the user refer to row numbers, which may mean other records after a
    // refresh, so they are dropped.
    g->clearOrder();
    const QList<QSqlRecord>& rows = m_rules->rows().rows;
    g->clearContents();
    g->setRowCount(int(rows.size()));
    // Read once, so that all rows are coloured against the same day even if the drawing runs past
    // midnight.
    const QDate now = today();
    const QIcon check = style()->standardIcon(QStyle::SP_DialogApplyButton);
    const QList<school::ListColumn>& cols = school::ReceivablesColumns();
    for (int r = 0; r < rows.size(); ++r) {
        const QSqlRecord& row = rows.at(r);
        const QColor colour = ReceivableRowColour(receivables::StateOf(row, now));
        for (int c = 0; c < school::ListColumnCount; ++c) {
            const QVariant v = row.value(cols.at(c).field);
            QTableWidgetItem* item = nullptr;
            // The settled column shows a check icon for a non-zero value and an empty cell
            // otherwise; the number itself is not displayed.
            if (c == school::ColSettled) {
                item = finui::cell(QString());
                if (v.toInt() != 0)
                    item->setIcon(check);
            } else if (c == 1 || c == 9) {
                // The formatting goes by column number: 1 and 9 are shown as dates, 4 to 8 and 10
                // as money, and the rest as plain text. Moving a column in ReceivablesColumns
                // means moving its number here too.
                item = finui::cell(finance::ShortDate(v));
            } else if ((c >= 4 && c <= 8) || c == 10) {
                item = finui::cell(money(v), true);
            } else {
                item = finui::cell(v.toString(), c == 12);
            }
            item->setForeground(colour);
            g->setItem(r, c, item);
        }
    }
    // NoUpdate moves the cursor without selecting the row, so a redraw does not mark a row for the
    // next command. A negative current row means there is nothing to place.
    if (m_rules->current() >= 0)
        g->setCurrentCell(m_rules->current(), 0, QItemSelectionModel::NoUpdate);
    showIndicators(m_rules->state().SortedColumn, int(rows.size()), m_rules->state().FilterOn);
}

// The entry's text is both the label and the command: printout receives it and compares it
// literally. A wording changed in command() has to be changed there as well. Closing the menu
// without a choice gives a null action and prints nothing.
void TfrmListaContasReceberEscola::menu(const QStringList& entries)
{
    QMenu m(this);
    for (const QString& entry : entries)
        m.addAction(entry);
    QAction* chosen = m.exec(grid->mapToGlobal(QPoint(0, 0)));
    if (chosen)
        printout(chosen->text());
}

// Sorts the chosen entry into three groups: the two lists, the two payment proofs, and the
// letters, which take everything left over. A new entry without a test of its own would therefore
// print a letter.
void TfrmListaContasReceberEscola::printout(const QString& entry)
{
    school::SchoolReceivablesList& r = *m_rules;
    if (entry == u"Listagem Geral"_s || entry == u"Lista para Cobrança"_s) {
        // The lists ask for the printing right at this point too, and PrepareListPrintout can
        // still call the printout off. After the preview the rows are queried and drawn again.
        if (!finance::CommandAllowed(m_nucleo, r.session(), u"WJXListaReceberImprimir"_s, u"IMPRESSÃO (F3)"_s) || !r.PrepareListPrintout())
            return;
        docoutput::PreviewSheets(entry == u"Listagem Geral"_s ? r.GeneralList() : r.CollectionList(), 1);
        r.Ativa_Consulta_ContaReceber();
        showRows();
        return;
    }
    if (entry == u"Comprovante de Pagamento"_s || entry == u"Recibo de Pagamento"_s) {
        // "80" stands for the receipt and "40" for the voucher. The same value chooses the
        // document in Receipt and the way out in printProof, preview or printer.
        const QString kind = entry == u"Recibo de Pagamento"_s ? u"80"_s : u"40"_s;
        printProof(kind, r.Receipt(kind));
        return;
    }
    // An entry that starts with "2o." asks for letter 2, and the other entries that arrive here
    // for letter 1.
    preview(r.Letter(entry.startsWith(u"2o."_s) ? 2 : 1, today()));
}

// Runs the command of one key. The pattern is to check the right, do the work in a dialog or in
// the rules, refresh the rows and fall through to the common redraw.
void TfrmListaContasReceberEscola::command(int key, Qt::KeyboardModifiers modifiers)
{
    school::SchoolReceivablesList& r = *m_rules;
    auto allowed = [&](const char* right, const QString& label) {
        return finance::CommandAllowed(m_nucleo, r.session(), QString::fromLatin1(right), label, kBlocked);
    };
    // The rows to work on are fixed here, before any dialog opens, so that F8 prepares and applies
    // the settlement with the same set.
    const QList<int> rows = work(r.current(), r.rows().count());
    // break leads to showRows at the end, while return leaves the grid as it is. A case that has
    // changed or queried rows has to end with break, or the screen keeps showing the old ones.
    switch (key) {
    case Qt::Key_Insert: {
        if (!allowed("WJXListaReceberInserir", u"INCLUSÃO (INS)"_s))
            return;
        {
            // The inner block destroys the dialog before the list is queried again, and the same
            // arrangement is used for the other dialogs below.
            TfrmcontaReceberEscolar entry(m_nucleo, *m_school, *m_finance, this);
            entry.SetLogContext(r.session().system, r.session().user);
            finui::show(entry);
        }
        // The first query brings the new fees into the rows, RememberLast then takes the last of
        // them, and the second query follows with that position remembered. Without the first one,
        // "last" would be judged on the rows from before the entry.
        r.Ativa_Consulta_ContaReceber();
        r.list().RememberLast();
        r.Ativa_Consulta_ContaReceber();
        break;
    }
    case Qt::Key_Delete:
        if (!allowed("WJXListaReceberExcluir", u"EXCLUSÃO (DEL)"_s))
            return;
        r.DeleteCurrent();
        break;
    case Qt::Key_F2:
        // The row test comes after the right and protects the currentRow() pointer used next,
        // which is null when there is no row.
        if (!allowed("WJXListaReceberEditar", u"ALTERAÇÃO (F2)"_s) || !r.currentRow())
            return;
        // A failed load skips the dialog, but the clean-up and the refresh below still run.
        if (m_finance->LoadInstallment(r.currentRow()->value(u"idxcr1"_s).toInt())) {
            TfrmParcelaReceber d(m_nucleo, *m_finance, r.session(), this);
            // The box is tested for null before use and shown here, where the instalment is edited
            // from the list.
            if (d.ckbTodasParcelas)
                d.ckbTodasParcelas->setVisible(true);
            finui::show(d);
        }
        // Released after the inner block, when the dialog that worked on the instalment is gone.
        m_finance->FreeInstallmentObject();
        r.list().RememberCurrent();
        r.Ativa_Consulta_ContaReceber();
        break;
    case Qt::Key_F3:
        if (!allowed("WJXListaReceberImprimir", u"IMPRIMIR (F3)"_s))
            return;
        // The position is remembered before the menu, because a list printout queries the rows
        // again and would otherwise lose the user's place.
        r.list().RememberCurrent();
        menu({u"Listagem Geral"_s, u"Lista para Cobrança"_s});
        break;
    case Qt::Key_F4:
        // Plain F4 only: with a modifier the key has other meanings, Alt+F4 being the usual one
        // for closing a window.
        if (modifiers & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier))
            return;
        if (!allowed("WJXListaReceberEmitirRecibo", u"RECIBO (F4)"_s))
            return;
        r.list().RememberCurrent();
        menu({u"Comprovante de Pagamento"_s, u"Recibo de Pagamento"_s});
        // No redraw is needed, since the receipt branch of printout leaves the rows alone.
        return;
    case Qt::Key_F6: {
        if (!allowed("WJXListaReceberFiltrar", u"FILTRAR (F6)"_s))
            return;
        {
            // The dialog gets the list's own state by reference. The query after it thus uses the
            // new filter when it was applied and the unchanged one when it was cancelled.
            TfrmFiltroContasReceberEscola filter(m_nucleo, *m_finance, r.state(), this);
            finui::show(filter);
        }
        r.Ativa_Consulta_ContaReceber();
        break;
    }
    case Qt::Key_F7:
        if (!allowed("WJXListaReceberEmitirRecibo", u"CARTA DE COBRANÇA (F7)"_s))
            return;
        r.list().RememberCurrent();
        menu({u"1o. Aviso - Carta de Cobraça"_s, u"Carta de Cobraça Unificada"_s, u"2o. Aviso - Aviso de Protesto"_s});
        return;
    case Qt::Key_F8: {
        // Three conditions in order, each ending the command: the current row has a balance, the
        // user has the right, and the rules can prepare the rows. The user is not asked for a
        // right when there is nothing to pay.
        if (!r.CurrentHasBalance())
            return;
        if (!allowed("WJXListaReceberBaixar", u"BAIXAR PAGAMENTO (F8)"_s))
            return;
        if (!r.PrepareSettlement(rows))
            return;
        {
            TfrmBaixarPagtoEscolar d(m_nucleo, *m_school, *m_finance, r.session(), this);
            finui::show(d);
        }
        // The dialog reports its outcome through this flag on the shared module, not through its
        // result code. Confirmed payments are applied to the same rows that were prepared; a
        // cancelled one just refreshes the list.
        if (!m_school->SettlementCancelled)
            r.ApplySettlement(rows);
        else
            r.Ativa_Consulta_ContaReceber();
        break;
    }
    case Qt::Key_F9:
        // this refusal's last line ends with a full stop
        if (!finance::CommandAllowed(m_nucleo, r.session(), u"WJXListaReceberEstornar"_s, u"ESTORNO DE PAGAMENTO (F9)"_s,
                                     kBlocked + u'.'))
            return;
        r.ReverseReceipts(rows);
        break;
    case Qt::Key_F11:
        // The test for an empty list comes first, because the code below reads the current row
        // without testing the pointer.
        if (r.rows().isEmpty() || !allowed("WJXListaReceberVerHistorico", u"HISTÓRICO DE PAGAMENTO (F11)\r\n"_s))
            return;
        {
            TfrmHistoricoPagto history(*m_finance, 0, r.currentRow()->value(u"idxcr1"_s).toInt(), this);
            finui::show(history);
        }
        r.Ativa_Consulta_ContaReceber();
        break;
    case Qt::Key_F12: {
        if (!allowed("WJXListaReceberVerHistorico", u"RESUMO ANALÍTICO (F12)\r\n"_s))
            return;
        // The question is put before the wait notice appears and the report is built. Its answer
        // affects the title and the layout, not the figures gathered by RevenueSummary.
        const bool synthetic = finance::AskSynthetic();
        std::unique_ptr<finance::AccountReport> report;
        {
            // The notice lives in this block only, so it is gone by the time the preview opens.
            const prompts::WaitNotice wait;
            report = r.RevenueSummary();
        }
        docoutput::PreviewSheets(report->Layout(receivables::ReceivablesPrintouts::ReceiptsTitle(synthetic), r.PeriodText(),
                                                r.RevenueCompanyText(), synthetic)
                                     .render(),
                                 1);
        r.list().RememberCurrent();
        r.Ativa_Consulta_ContaReceber();
        break;
    }
    case Qt::Key_Escape:
        close();
        // The window is closing, so the final redraw is skipped.
        return;
    default:
        return;
    }
    showRows();
}

// ====================================================================== auxiliary registers

namespace {

// One wording for each register, shared by the check on leaving the field and by the one on
// confirming.
QString emptyDescriptionText(TdtmEscolar::Register reg)
{
    return reg == TdtmEscolar::Register::Shift   ? u"Descrição de Turno não deve ser vazia!"_s
           : reg == TdtmEscolar::Register::Grade ? u"Descrição de Ensino não deve ser vazia"_s
                                                 : u"Descrição de Período não deve ser vazia!"_s;
}

} // namespace

TfrmCadAuxiliaresEscolar::TfrmCadAuxiliaresEscolar(TNucleo& nucleo, TdtmEscolar& school, finance::Session session, Page only,
                                                   QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_school(school), m_session(std::move(session))
{
    setObjectName(u"frmCadAuxiliaresEscolar"_s);
    setWindowTitle(u"Cadastros Auxiliares"_s);
    // The three editors are the same structure pointed at different registers. reg has to be set
    // before buildPage, which reads it to choose the caption, the columns and the extra fields.
    m_shift.reg = TdtmEscolar::Register::Shift;
    m_grade.reg = TdtmEscolar::Register::Grade;
    m_period.reg = TdtmEscolar::Register::Period;
    auto* layout = new QVBoxLayout(this);
    const QString title = only == Page::Shift   ? u"CADASTRO DE TURNO"_s
                          : only == Page::Grade ? u"CADASTRO DE ENSINO"_s
                          : only == Page::Period ? u"CADASTRO DE PERÍODO"_s
                                                 : u"CADASTRO AUXILIARES DE ALUNOS"_s;
    lblTitulo = finui::heading(title);
    layout->addWidget(lblTitulo);
    pages = new QTabWidget;
    // Only the pages asked for are built. An editor whose page is not built keeps a null grid, and
    // the loops over the three editors use that to skip it.
    if (only == Page::All || only == Page::Shift)
        pages->addTab(buildPage(m_shift), u"&TURNO"_s);
    if (only == Page::All || only == Page::Grade)
        pages->addTab(buildPage(m_grade), u"&ENSINO"_s);
    if (only == Page::All || only == Page::Period)
        pages->addTab(buildPage(m_period), u"PERÍODO"_s);
    layout->addWidget(pages);
    auto* close = finui::button(u"&FECHAR"_s);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);
    for (Editor* e : {&m_shift, &m_grade, &m_period})
        if (e->grid) {
            reload(*e);
            enableEditing(*e, false);
        }
}

// Finds the editor of a page. Page::All has none of its own and falls into the last branch, the
// period.
TfrmCadAuxiliaresEscolar::Editor& TfrmCadAuxiliaresEscolar::editor(Page p)
{
    return p == Page::Shift ? m_shift : p == Page::Grade ? m_grade : m_period;
}

// Builds grid, form and buttons for one register and wires them to the shared handlers. The period
// page also gets the grade list and the two years; on the other pages those pointers stay null,
// which is how the handlers tell the pages apart.
QWidget* TfrmCadAuxiliaresEscolar::buildPage(Editor& e)
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    const bool period = e.reg == TdtmEscolar::Register::Period;
    const QString caption = e.reg == TdtmEscolar::Register::Shift ? u"Turno"_s : e.reg == TdtmEscolar::Register::Grade ? u"Ensino"_s : u"Período"_s;
    e.grid = finui::readOnlyGrid(period ? QStringList{u"Código"_s, caption, u"Ensino"_s, u"Ano Inicial"_s, u"Ano Final"_s}
                                        : QStringList{u"Código"_s, caption});
    v->addWidget(e.grid, 1);
    auto* form = new QFormLayout;
    e.code = new QLineEdit;
    // The code is shown but not typed: newRow proposes it, and an edited row keeps its own.
    e.code->setReadOnly(true);
    e.description = finui::upperBox(250);
    form->addRow(u"Código"_s, e.code);
    form->addRow(caption, e.description);
    if (period) {
        e.grade = new QComboBox;
        e.firstYear = digitsBox(4);
        e.lastYear = digitsBox(4);
        form->addRow(u"Ensino"_s, e.grade);
        form->addRow(u"Ano Inicial"_s, e.firstYear);
        form->addRow(u"Ano Final"_s, e.lastYear);
    }
    v->addLayout(form);
    auto* buttons = new QHBoxLayout;
    e.novo = finui::button(u"&Novo"_s);
    e.editar = finui::button(u"E&ditar"_s);
    e.cancelar = finui::button(u"C&ancelar"_s);
    e.excluir = finui::button(u"&Excluir"_s);
    e.confirmar = finui::button(u"&Confirmar"_s);
    for (QPushButton* b : {e.novo, e.editar, e.cancelar, e.excluir, e.confirmar})
        buttons->addWidget(b);
    v->addLayout(buttons);
    // The lambdas hold the editor by reference. It is a member of the dialog, so it exists as long
    // as the buttons that use it.
    connect(e.novo, &QPushButton::clicked, this, [this, &e] { newRow(e); });
    connect(e.editar, &QPushButton::clicked, this, [this, &e] { editRow(e); });
    connect(e.cancelar, &QPushButton::clicked, this, [this, &e] { cancel(e); });
    connect(e.excluir, &QPushButton::clicked, this, [this, &e] { remove(e); });
    connect(e.confirmar, &QPushButton::clicked, this, [this, &e] { confirm(e); });
    connect(e.grid, &QTableWidget::currentCellChanged, this, [this, &e](int, int, int, int) { showRow(e); });
    // The grade and the years are null outside the period page, hence the test.
    for (QWidget* w : std::initializer_list<QWidget*>{e.description, e.grade, e.firstYear, e.lastYear})
        if (w)
            w->installEventFilter(this);
    return page;
}

// Finds the page a field belongs to, or null when the object is not an entry field of a built
// page. The event filter uses the null to pass foreign events straight on.
TfrmCadAuxiliaresEscolar::Editor* TfrmCadAuxiliaresEscolar::editorOf(QObject* field)
{
    for (Editor* e : {&m_shift, &m_grade, &m_period})
        if (e->grid && (field == e->description || field == e->grade || field == e->firstYear || field == e->lastYear))
            return e;
    return nullptr;
}

bool TfrmCadAuxiliaresEscolar::eventFilter(QObject* watched, QEvent* ev)
{
    Editor* e = editorOf(watched);
    if (!e)
        return QDialog::eventFilter(watched, ev);
    if (ev->type() == QEvent::KeyPress && finui::isEnter(ev)) {
        formkeys::focusNext(this);
        return true;
    }
    // From here on the code deals with a field losing the focus, which also makes the cast to
    // QFocusEvent valid.
    if (ev->type() != QEvent::FocusOut)
        return QDialog::eventFilter(watched, ev);
    auto* box = qobject_cast<QLineEdit*>(watched);
    const auto reason = static_cast<QFocusEvent*>(ev)->reason();
    // a box of its own (the warning, a drop-down) or "C&ancelar" is no
    // leaving of the field to check
    if (!box || !box->isEnabled() || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
        || QApplication::focusWidget() == e->cancelar)
        return QDialog::eventFilter(watched, ev);
    const auto refuse = [box](const QString& text) {
        prompts::warning(text);
        box->selectAll();
        QMetaObject::invokeMethod(box, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    };
    bool firstOk = false, lastOk = false;
    // Both years are read whichever field is being left, because the check on the final year
    // compares the two. Pages without years get 0 here, and none of the year branches can match on
    // them.
    const int first = e->firstYear ? e->firstYear->text().trimmed().toInt(&firstOk) : 0;
    const int last = e->lastYear ? e->lastYear->text().trimmed().toInt(&lastOk) : 0;
    // The order of the years is judged when the final one is left: 5 to 3 is refused, 5 to 5 is
    // accepted. On leaving the first year only its readability matters, so a new span can be typed
    // in its natural order.
    if (box == e->description && box->text().trimmed().isEmpty())
        refuse(emptyDescriptionText(e->reg));
    else if (box == e->firstYear && !firstOk)
        refuse(u"Valor Inválido"_s);
    else if (box == e->lastYear && !lastOk)
        refuse(u"Valor Inválido"_s);
    else if (box == e->lastYear && firstOk && last < first)
        refuse(u"Ano Final menor que o Ano Inicial!"_s);
    return QDialog::eventFilter(watched, ev);
}

// Reads the register again and rebuilds its grid, with the cursor on the row whose id is keepId,
// or on the first row when there is none. It ends in showRow, so the form follows the grid.
void TfrmCadAuxiliaresEscolar::reload(Editor& e, int keepId)
{
    e.rows = m_school.RegisterRows(e.reg);
    // The grades are read again too, as the list of the period form and the names in the grid both
    // depend on them.
    if (e.grade) {
        m_school.OpenGrades();
        finui::fill(e.grade, m_school.qryGrau().rows, u"idGrauEnsino"_s, u"desGrauEnsino"_s);
    }
    // Placing the cursor would call showRow through the grid's signal while rows are still being
    // filled, so signals are held back and showRow is called once at the end.
    const QSignalBlocker block(e.grid);
    e.grid->setRowCount(int(e.rows.size()));
    int current = e.rows.isEmpty() ? -1 : 0;
    for (int i = 0; i < e.rows.size(); ++i) {
        const TdtmEscolar::RegisterRow& r = e.rows.at(i);
        e.grid->setItem(i, 0, finui::cell(QString::number(r.id), true));
        e.grid->setItem(i, 1, finui::cell(r.description));
        if (e.reg == TdtmEscolar::Register::Period) {
            QString grade;
            // The period row holds the grade's id. Its name is looked up in the grade query, first
            // column id and second column name; an id without a match leaves the cell empty.
            for (const QSqlRecord& g : m_school.qryGrau().rows)
                if (g.value(0).toInt() == r.gradeId)
                    grade = g.value(1).toString();
            e.grid->setItem(i, 2, finui::cell(grade));
            e.grid->setItem(i, 3, finui::cell(QString::number(r.firstYear), true));
            e.grid->setItem(i, 4, finui::cell(QString::number(r.lastYear), true));
        }
        if (r.id == keepId)
            current = i;
    }
    if (current >= 0)
        e.grid->setCurrentCell(current, 0);
    showRow(e);
}

void TfrmCadAuxiliaresEscolar::showRow(Editor& e)
{
    // An enabled description means the form is being edited, and what was typed must not be
    // overwritten. Code that wants the form refreshed has to end the editing first.
    if (e.description->isEnabled())
        return;
    const int i = e.grid->currentRow();
    // With no row under the cursor a default row is used, and the code box is blanked separately,
    // since the default id would print as a number.
    const TdtmEscolar::RegisterRow r = i >= 0 && i < e.rows.size() ? e.rows.at(i) : TdtmEscolar::RegisterRow();
    e.code->setText(i >= 0 ? QString::number(r.id) : QString());
    e.description->setText(r.description);
    if (e.grade) {
        finui::setKey(e.grade, QString::number(r.gradeId));
        e.firstYear->setText(QString::number(r.firstYear));
        e.lastYear->setText(QString::number(r.lastYear));
    }
}

// Switches one page between browsing and editing; the two sets of widgets are opposites. The grid
// is disabled during editing, so the cursor cannot move to another row while the form belongs to
// this one. The description's enabled state also serves showRow as the sign of editing.
void TfrmCadAuxiliaresEscolar::enableEditing(Editor& e, bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{e.cancelar, e.confirmar, e.description, e.grade, e.firstYear, e.lastYear})
        if (w)
            w->setEnabled(on);
    for (QWidget* w : std::initializer_list<QWidget*>{e.novo, e.editar, e.excluir, e.grid})
        w->setEnabled(!on);
}

void TfrmCadAuxiliaresEscolar::newRow(Editor& e)
{
    enableEditing(e, true);
    e.inserting = true;
    // Each register has its own call for the next id. The number goes into the code box, and
    // confirm() reads it back from there.
    const int id = e.reg == TdtmEscolar::Register::Shift   ? m_school.NextShiftId()
                   : e.reg == TdtmEscolar::Register::Grade ? m_school.NextGradeId()
                                                           : m_school.NextPeriodId();
    e.code->setText(QString::number(id));
    e.description->clear();
    if (e.grade) {
        // Zeros are readable and in order, so the years pass the checks even when left untouched.
        e.firstYear->setText(u"0"_s);
        e.lastYear->setText(u"0"_s);
    }
    e.description->setFocus();
}

void TfrmCadAuxiliaresEscolar::editRow(Editor& e)
{
    if (e.grid->currentRow() < 0)
        return;
    enableEditing(e, true);
    e.inserting = false;
    e.description->setFocus();
}

void TfrmCadAuxiliaresEscolar::cancel(Editor& e)
{
    // The editing state is ended first, because showRow does nothing while the description is
    // enabled. It then restores the stored values over the typed ones.
    enableEditing(e, false);
    showRow(e);
}

// Checks the form again as a whole, since a field that was never entered has not passed the
// leaving checks. True is returned after a save; each false leaves the page in editing with the
// cursor or a message at the fault.
bool TfrmCadAuxiliaresEscolar::confirm(Editor& e)
{
    TdtmEscolar::RegisterRow row;
    row.id = e.code->text().toInt();
    row.description = e.description->text().trimmed();
    // a row without a description names nothing: it is not saved
    if (row.description.isEmpty()) {
        prompts::warning(emptyDescriptionText(e.reg));
        e.description->setFocus();
        return false;
    }
    if (e.grade) {
        bool ok1 = false, ok2 = false;
        row.firstYear = e.firstYear->text().trimmed().toInt(&ok1);
        row.lastYear = e.lastYear->text().trimmed().toInt(&ok2);
        // When both years are unreadable the cursor goes to the first one, otherwise to the one at
        // fault.
        if (!ok1 || !ok2) {
            prompts::warning(u"Valor Inválido"_s);
            (ok1 ? e.lastYear : e.firstYear)->setFocus();
            return false;
        }
        if (row.lastYear < row.firstYear) {
            prompts::warning(u"Ano Final menor que o Ano Inicial!"_s);
            e.firstYear->setFocus();
            return false;
        }
        // Without a chosen grade the key is an empty text, which toInt turns into 0.
        row.gradeId = finui::keyOf(e.grade).toInt();
    }
    try {
        // A failed save throws, and the handler returns before editing is ended, so the typed
        // values remain.
        m_school.SaveRegisterRow(e.reg, row, m_session.system, m_session.user);
    } catch (const std::exception& ex) {
        prompts::warning(QString::fromUtf8(ex.what()));
        return false;
    }
    // Editing has to end before reload, whose final showRow would otherwise leave the form alone.
    // Passing the id keeps the cursor on the row just saved, new or edited.
    enableEditing(e, false);
    reload(e, row.id);
    return true;
}

void TfrmCadAuxiliaresEscolar::remove(Editor& e)
{
    const int i = e.grid->currentRow();
    // The question comes last in the condition, so it is not asked when there is no row. The row
    // number serves as an index into e.rows, which reload keeps in the same order as the grid.
    if (e.rows.isEmpty() || i < 0 || !prompts::confirm(u"Deseja Excluir este Registro?"_s, QString(), false))
        return;
    const QString refused =
        m_school.DeleteRegisterRow(e.reg, e.rows.at(i).id, m_session.system, m_session.user);
    // DeleteRegisterRow answers with the reason for a refusal, and an empty text means the row is
    // gone.
    if (!refused.isEmpty()) {
        prompts::warning(refused, u"Alerta"_s);
        return;
    }
    reload(e);
}

// ====================================================================== student register

namespace {

// Text that does not read as an amount is taken as zero.
QVariant moneyValue(const QLineEdit* box) { return QVariant::fromValue(finance::AmountOfText(box->text()).value_or(Money())); }

// Gives an invalid QVariant for an empty or unreadable text, so that "not filled in" stays
// distinct from 0 in the student record.
QVariant intOrNull(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? QVariant(v) : QVariant();
}

// QSqlRecord answers an unknown field name with an invalid value, whose text is empty. That lets
// showStudent blank the form from an empty record.
QString textOf(const QSqlRecord& r, const QString& f) { return r.value(f).toString(); }

} // namespace

TfrmClienteEscola::TfrmClienteEscola(TNucleo& nucleo, finance::Session session, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_session(std::move(session)), m_finance(std::make_unique<TdmFinanceiro>(nucleo))
    , m_school(std::make_unique<TdtmEscolar>(nucleo)), m_register(nucleo)
{
    // Lays out the register's five tabs and the row of buttons below them. No student is loaded
    // yet; that happens in showEvent, after the caller may have chosen one with SetCustomerCode.
    setObjectName(u"frmClienteEscola"_s);
    setWindowTitle(u"CADASTRO DE ALUNOS"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(finui::heading(u"CADASTRO DE ALUNOS"_s));
    tabDados = new QTabWidget;
    tabDados->addTab(dataPage(), u"&Dados Cadastrais"_s);
    mmObservacao = new QPlainTextEdit;
    tabDados->addTab(mmObservacao, u"&Histórico Escolar"_s);
    tabDados->addTab(contactsPage(), u"&Contatos"_s);
    tabDados->addTab(accountsPage(), u"&Financeiro"_s);
    tabDados->addTab(searchPage(), u"&Consulta"_s);
    layout->addWidget(tabDados, 1);
    auto* buttons = new QHBoxLayout;
    btnAnterior = finui::button(u"<"_s);
    btnProximo = finui::button(u">"_s);
    btnNovo = finui::button(u"&Novo"_s);
    btnEditar = finui::button(u"E&ditar"_s);
    btnCancelar = finui::button(u"C&ancelar"_s);
    btnConfirmar = finui::button(u"&Confirmar"_s);
    btnExcluir = finui::button(u"&Excluir"_s);
    btnFechar = finui::button(u"&Fechar"_s);
    for (QPushButton* b : {btnAnterior, btnProximo, btnNovo, btnEditar, btnCancelar, btnConfirmar, btnExcluir, btnFechar})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    // wide enough for the two columns of the data page
    resize(std::max(sizeHint().width(), 1000), sizeHint().height());
    connect(btnNovo, &QPushButton::clicked, this, &TfrmClienteEscola::novo);
    connect(btnEditar, &QPushButton::clicked, this, &TfrmClienteEscola::editar);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmClienteEscola::cancelar);
    connect(btnConfirmar, &QPushButton::clicked, this, &TfrmClienteEscola::confirmar);
    // students are not deleted here: they are marked "INATIVO"
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    // Moves through m_codes from the current student and stops at both ends. Without a current
    // student indexOf gives -1, so the forward button goes to index 0, the first student, and the
    // back button to -2, which is ignored.
    auto step = [this](int delta) {
        const int i = int(m_codes.indexOf(m_code)) + delta;
        if (i >= 0 && i < m_codes.size())
            position(m_codes.at(i));
    };
    connect(btnAnterior, &QPushButton::clicked, this, [step] { step(-1); });
    connect(btnProximo, &QPushButton::clicked, this, [step] { step(1); });
    // The pages are known by their position in the tab order built above: 2 is the contacts and 3
    // the accounts. Inserting a tab before them means changing these numbers.
    connect(tabDados, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 2)
            showContacts();
        else if (page == 3)
            openAccounts();
    });
}

TfrmClienteEscola::~TfrmClienteEscola() = default;

// Has to be called before the first show, which is when the starting student is chosen.
void TfrmClienteEscola::SetCustomerCode(const QString& code) { m_startCode = code; }

QWidget* TfrmClienteEscola::dataPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    lblcod = digitsBox(10);
    lblcod->setReadOnly(true);
    dbnome = finui::upperBox(60);
    TXTDIAANV = digitsBox(2);
    TXTMESANV = digitsBox(2);
    TXTANOANV = digitsBox(4);
    TXTNOMFAN = finui::upperBox(60);
    txtcpf = digitsBox(11);
    TXTFONE = digitsBox(14);
    TXTFONE2 = digitsBox(14);
    txtEmail = new QLineEdit;
    TXTEND = finui::upperBox(50);
    edNumero = finui::upperBox(20);
    TXTBAIRRO = finui::upperBox(30);
    txtref = finui::upperBox(50);
    TXTCEP = digitsBox(8);
    rgSexo = new QComboBox;
    rgSexo->addItems({u"M"_s, u"F"_s});
    cbEscolarGrauEnsino = new QComboBox;
    cbEscolarPeriodoGrauEnsino = new QComboBox;
    txtEscolarAnoEnsino = digitsBox(2);
    cbEscolarTurnoEnsino = new QComboBox;
    txtDiaVencimento = digitsBox(2);
    const bool monthFirst = m_nucleo.parametro().GetGeralPadraoConfigWin();
    edtVlrMens = finui::amountBox(monthFirst);
    edtDescMens = finui::amountBox(monthFirst);
    edtMotDescMens = finui::upperBox(150);
    cbInativo = new QCheckBox(u"INATIVO"_s);
    TXTMOTIVOINATIVO = finui::upperBox(100);
    // Eight digits, day, month and year without separators: 05032024 is 5 March 2024. showStudent
    // writes and studentOfEdits reads the same form.
    TXTDTAINATIVO = digitsBox(8);
    lblCadastro = new QLabel;
    // each box named as its member, as every register's boxes are
    const std::pair<QWidget*, const char*> names[] = {
        {lblcod, "lblcod"}, {dbnome, "dbnome"}, {TXTDIAANV, "TXTDIAANV"}, {TXTMESANV, "TXTMESANV"}, {TXTANOANV, "TXTANOANV"},
        {TXTNOMFAN, "TXTNOMFAN"}, {txtcpf, "txtcpf"}, {TXTFONE, "TXTFONE"}, {TXTFONE2, "TXTFONE2"}, {txtEmail, "txtEmail"},
        {TXTEND, "TXTEND"}, {edNumero, "edNumero"}, {TXTBAIRRO, "TXTBAIRRO"}, {txtref, "txtref"}, {TXTCEP, "TXTCEP"},
        {rgSexo, "rgSexo"}, {cbEscolarGrauEnsino, "cbEscolarGrauEnsino"}, {cbEscolarPeriodoGrauEnsino, "cbEscolarPeriodoGrauEnsino"},
        {txtEscolarAnoEnsino, "txtEscolarAnoEnsino"}, {cbEscolarTurnoEnsino, "cbEscolarTurnoEnsino"},
        {txtDiaVencimento, "txtDiaVencimento"}, {edtVlrMens, "edtVlrMens"}, {edtDescMens, "edtDescMens"},
        {edtMotDescMens, "edtMotDescMens"}, {cbInativo, "cbInativo"}, {TXTMOTIVOINATIVO, "TXTMOTIVOINATIVO"},
        {TXTDTAINATIVO, "TXTDTAINATIVO"}};
    for (const auto& [w, name] : names)
        w->setObjectName(QString::fromLatin1(name));
    // Makes the button beside a list that opens the matching register page, and notes it in
    // m_auxButtons so that habilitar can switch these buttons together with the fields.
    auto aux = [this](QComboBox* box, TfrmCadAuxiliaresEscolar::Page p) {
        QPushButton* b = finui::registerButton(box, [this, p] { auxiliary(p); });
        m_auxButtons << b;
        return b;
    };
    // two columns, the student's own data on the left and the school's on
    // the right, so the register fits a 1366 x 768 screen
    int row = 0, column = 0;
    auto* birth = new QWidget;
    auto add = [&](const QString& caption, QWidget* w, QWidget* extra = nullptr) {
        auto* label = new QLabel(caption);
        // the label names its box (the birth date's three boxes are read by
        // their own line)
        if (w != birth)
            label->setBuddy(w);
        grid->addWidget(label, row, column);
        grid->addWidget(w, row, column + 1);
        if (extra)
            grid->addWidget(extra, row, column + 2);
        ++row;
    };
    auto* bl = new QHBoxLayout(birth);
    bl->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : {TXTDIAANV, TXTMESANV, TXTANOANV})
        bl->addWidget(w);
    // the student and the school on the left, in the order Enter takes
    // them (from the birth year to the grade), the responsible person and
    // the address on the right, reached after the school's boxes
    add(u"*Matrícula"_s, lblcod);
    add(u"*Nome do Aluno"_s, dbnome);
    add(u"Nascimento"_s, birth);
    add(u"Ensino"_s, cbEscolarGrauEnsino, aux(cbEscolarGrauEnsino, TfrmCadAuxiliaresEscolar::Page::Grade));
    add(u"Período"_s, cbEscolarPeriodoGrauEnsino, aux(cbEscolarPeriodoGrauEnsino, TfrmCadAuxiliaresEscolar::Page::Period));
    add(u"Ano"_s, txtEscolarAnoEnsino);
    add(u"Turno"_s, cbEscolarTurnoEnsino, aux(cbEscolarTurnoEnsino, TfrmCadAuxiliaresEscolar::Page::Shift));
    add(u"*DIA VENCIMENTO"_s, txtDiaVencimento);
    add(u"MENSALIDADE"_s, edtVlrMens);
    add(u"DESCONTO"_s, edtDescMens);
    add(u"MOTIVO DO DESCONTO"_s, edtMotDescMens);
    add(QString(), cbInativo);
    add(u"MOTIVO"_s, TXTMOTIVOINATIVO);
    add(u"DESDE"_s, TXTDTAINATIVO);
    // The left column's row count is kept because row restarts at 0 for the right column.
    const int leftRows = row;
    row = 0;
    column = 4;
    grid->setColumnMinimumWidth(3, 16);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(5, 1);
    add(u"*Nome do Responsável"_s, TXTNOMFAN);
    add(u"*CPF"_s, txtcpf);
    add(u"Fone 1"_s, TXTFONE);
    add(u"Fone 2"_s, TXTFONE2);
    add(u"E-Mail"_s, txtEmail);
    add(u"*Endereço"_s, TXTEND);
    add(u"*Numero"_s, edNumero);
    add(u"*Bairro"_s, TXTBAIRRO);
    add(u"Complemento do Endereço"_s, txtref);
    add(u"*CEP"_s, TXTCEP);
    add(u"Sexo"_s, rgSexo);
    // The free space goes to the row below the longer column, and the registration note under
    // that. With 14 rows on the left and 11 on the right, row 14 stretches and the note sits in
    // row 15.
    grid->setRowStretch(std::max(row, leftRows), 1);
    grid->addWidget(lblCadastro, std::max(row, leftRows) + 1, 0, 1, 7);
    // The reason and the date make sense for an inactive student only, so they follow the tick.
    connect(cbInativo, &QCheckBox::toggled, this, [this](bool on) {
        TXTMOTIVOINATIVO->setEnabled(on);
        TXTDTAINATIVO->setEnabled(on);
    });
    // activated fires for a choice by the user and not for setKey. Each grade has its own periods,
    // so choosing another grade replaces the list; showStudent does the same filling itself.
    connect(cbEscolarGrauEnsino, &QComboBox::activated, this, [this] {
        m_school->OpenPeriodsOfGrade(finui::keyOf(cbEscolarGrauEnsino).toInt());
        finui::fill(cbEscolarPeriodoGrauEnsino, m_school->qryPeriodoGrau().rows, u"idPeriodoGrauEnsino"_s, u"desPeriodoGrauEnsino"_s);
    });
    // These fields get the Enter order and, while the form is in editing, the checks of
    // fieldRules.
    for (QWidget* w : std::initializer_list<QWidget*>{dbnome, TXTDIAANV, TXTMESANV, TXTANOANV, TXTNOMFAN, txtcpf, TXTFONE, TXTFONE2, txtEmail,
                                                      TXTEND, edNumero, TXTBAIRRO, txtref, TXTCEP, cbEscolarGrauEnsino,
                                                      cbEscolarPeriodoGrauEnsino, txtEscolarAnoEnsino, cbEscolarTurnoEnsino, txtDiaVencimento,
                                                      edtVlrMens, edtDescMens, edtMotDescMens, cbInativo, TXTMOTIVOINATIVO, TXTDTAINATIVO,
                                                      rgSexo})
        w->installEventFilter(this);
    return page;
}

QWidget* TfrmClienteEscola::contactsPage()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    grdContatos = finui::readOnlyGrid({u"Nome"_s, u"Parentesco"_s, u"Fone 1"_s, u"Fone 2"_s, u"Email"_s});
    v->addWidget(grdContatos, 1);
    auto* form = new QFormLayout;
    edtContato = finui::upperBox(250);
    edtParentesco = finui::upperBox(150);
    edtContatoEmail = new QLineEdit;
    edtContatoFone1 = digitsBox(11);
    edtContatoFone2 = digitsBox(11);
    form->addRow(u"*Nome"_s, edtContato);
    form->addRow(u"*Parentesco"_s, edtParentesco);
    form->addRow(u"Email"_s, edtContatoEmail);
    form->addRow(u"*Fone 1"_s, edtContatoFone1);
    form->addRow(u"Fone 2"_s, edtContatoFone2);
    v->addLayout(form);
    auto* buttons = new QHBoxLayout;
    btnSalvarContato = finui::button(u"Salvar Contato"_s);
    btnExcluirContato = finui::button(u"Excluir Contato"_s);
    buttons->addStretch();
    buttons->addWidget(btnSalvarContato);
    buttons->addWidget(btnExcluirContato);
    v->addLayout(buttons);
    connect(btnSalvarContato, &QPushButton::clicked, this, &TfrmClienteEscola::saveContact);
    connect(btnExcluirContato, &QPushButton::clicked, this, &TfrmClienteEscola::deleteContact);
    // A double click brings the contact into the boxes, after which saving changes that contact
    // and does not add one.
    connect(grdContatos, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { ShowSelectedContact(row); });
    return page;
}

QWidget* TfrmClienteEscola::accountsPage()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->addWidget(new QLabel(u"INS-NOVA MENSALIDADE   F3-RELATÓRIO   F4-RECIBO   F7-DECLARAÇÃO IRPF   F8-PAGAR MENSALIDADE"_s));
    // This grid remembers the order in which rows were marked, and selectedFees reads the fees in
    // that order.
    grdReceber = new finui::SelectionGrid;
    const QStringList titles{u"Mensal."_s, u"Venc."_s, u"Dias"_s,    u"Valor"_s, u"Juros"_s,  u"Multa"_s,
                             u"Desc."_s,   u"Vl.Pago"_s, u"DT.Pag."_s, u"Total"_s, u"Historico"_s};
    grdReceber->setColumnCount(int(titles.size()));
    grdReceber->setHorizontalHeaderLabels(titles);
    grdReceber->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(grdReceber, 2);
    grdPagtos = finui::readOnlyGrid({u"Data"_s, u"Vl.Pago"_s});
    v->addWidget(grdPagtos, 1);
    auto* boxes = new QHBoxLayout;
    lblTotal = new QLabel;
    lblPago = new QLabel;
    lblAtraso = new QLabel;
    lblVencer = new QLabel;
    for (QLabel* l : {lblTotal, lblPago, lblAtraso, lblVencer})
        boxes->addWidget(l);
    v->addLayout(boxes);
    cbAno = new QComboBox;
    cbAno->setToolTip(u"Selecione o Ano\nda Declaração"_s);
    // Hidden until F7 fills it with the student's years; Enter or Escape in it hides it again.
    cbAno->hide();
    v->addWidget(cbAno);
    grdReceber->installEventFilter(this);
    cbAno->installEventFilter(this);
    // Moving the cursor tells the module which instalment is current, and lstPagtoAluno is read
    // afterwards for the payments shown below. SetAccountRow has to come first for the two grids
    // to agree.
    connect(grdReceber, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        m_school->SetAccountRow(row);
        const QList<QSqlRecord>& cash = m_school->lstPagtoAluno().rows;
        grdPagtos->setRowCount(int(cash.size()));
        for (int i = 0; i < cash.size(); ++i) {
            grdPagtos->setItem(i, 0, finui::cell(finance::ShortDate(cash[i].value(u"Dtalan"_s))));
            grdPagtos->setItem(i, 1, finui::cell(money(cash[i].value(u"VlrCredito"_s)), true));
        }
    });
    connect(grdReceber, &QTableWidget::cellDoubleClicked, this, [this] { showAccounts(); });
    return page;
}

QWidget* TfrmClienteEscola::searchPage()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* group = new QGroupBox(u"&Pesquisar por:"_s);
    auto* gl = new QHBoxLayout(group);
    rgPesquisa = new QButtonGroup(this);
    const QStringList kinds{u"&Aluno"_s, u"&Responsável"_s, u"&Matrícula"_s, u"&Endereço"_s, u"&Bairro"_s, u"C&PF"_s};
    // The button's index is its id, and pesquisar casts that id to TdtmEscolar::SearchKind. The
    // order of these captions is therefore tied to the order of that enumeration.
    for (int i = 0; i < kinds.size(); ++i) {
        auto* b = new QRadioButton(kinds[i]);
        rgPesquisa->addButton(b, i);
        gl->addWidget(b);
    }
    rgPesquisa->button(0)->setChecked(true);
    v->addWidget(group);
    edtPesquisa = finui::upperBox();
    v->addWidget(edtPesquisa);
    grdConsulta = finui::readOnlyGrid({u"Matricula"_s, u"Nome"_s, u"Ensino"_s, u"Período"_s, u"Turno"_s, u"Mensalidade"_s, u"Desconto"_s,
                                       u"Fone"_s, u"Endereço"_s, u"Referência"_s, u"Bairro"_s, u"Cep"_s, u"Desde"_s});
    v->addWidget(grdConsulta, 1);
    v->addWidget(new QLabel(u"F3 - LISTAGEM"_s));
    connect(rgPesquisa, &QButtonGroup::idClicked, this, [this](int kind) {
        edtPesquisa->clear();
        // The box is cleared before the mask changes, so no text of another kind is squeezed into
        // it. Registration takes up to six digits, CPF takes digits between fixed dots and a dash,
        // and the other kinds are free text.
        edtPesquisa->setInputMask(kind == 2 ? u"999999;_"_s : kind == 5 ? u"000.000.000-00;_"_s : QString());
        edtPesquisa->setFocus();
        edtPesquisa->selectAll();
    });
    edtPesquisa->installEventFilter(this);
    grdConsulta->installEventFilter(this);
    // the student under the result's cursor becomes the register's
    connect(grdConsulta, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        // Moving sideways within a row changes the cell but not the student, so nothing is loaded
        // again.
        if (row == previous)
            return;
        // The item is null when there is no current row or its cells are not filled yet, and the
        // register then stays where it is.
        if (QTableWidgetItem* it = grdConsulta->item(row, 0))
            position(it->text());
    });
    return page;
}

void TfrmClienteEscola::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    // Starts in browsing, which enables the navigation buttons and locks the fields.
    habilitar(false);
    tabDados->setCurrentIndex(0);
    // Late charges are brought up to date before position() loads the accounts, so the interest
    // and fines shown are the refreshed ones.
    m_school->RefreshLateCharges();
    m_contactExisting = false;
    m_codes = m_register.Codes();
    refreshLookups();
    // The caller's student comes first, then the first one in the register, and an empty code when
    // there are no students.
    position(!m_startCode.isEmpty() ? m_startCode : (m_codes.isEmpty() ? QString() : m_codes.first()));
    if (m_insertMode)
        novo();
}

// Refills the grade and shift lists. Refilling loses the current choice, so callers set the keys
// again: showStudent does so from the record and auxiliary from the keys it saved.
void TfrmClienteEscola::refreshLookups()
{
    m_school->OpenGrades();
    m_school->OpenShifts();
    finui::fill(cbEscolarGrauEnsino, m_school->qryGrau().rows, u"idGrauEnsino"_s, u"desGrauEnsino"_s);
    finui::fill(cbEscolarTurnoEnsino, m_school->qryTurno().rows, u"idTurnoEnsino"_s, u"desTurnoEnsino"_s);
}

// The single way to change the current student, used by the buttons, the search and the save. The
// code is kept only if its record was loaded, so a non-empty m_code means that m_record belongs to
// it; the methods below test m_code on that understanding.
void TfrmClienteEscola::position(const QString& code)
{
    const std::optional<QSqlRecord> r = code.isEmpty() ? std::nullopt : m_register.Load(code);
    m_code = r ? code : QString();
    m_record = r ? *r : QSqlRecord();
    showStudent();
    openAccounts();
    showContacts();
}

// Writes m_record into the form. An empty record blanks the texts, which novo uses, and a loaded
// one discards unsaved edits, which cancelar uses.
void TfrmClienteEscola::showStudent()
{
    const QSqlRecord& r = m_record;
    lblcod->setText(textOf(r, u"Codcli"_s));
    dbnome->setText(textOf(r, u"Nomcli"_s));
    TXTDIAANV->setText(textOf(r, u"Diaanv"_s));
    TXTMESANV->setText(textOf(r, u"Mesanv"_s));
    TXTANOANV->setText(textOf(r, u"Anoanv"_s));
    TXTNOMFAN->setText(textOf(r, u"Nomfan"_s));
    txtcpf->setText(textOf(r, u"Cpf"_s));
    TXTFONE->setText(textOf(r, u"Fon1"_s));
    TXTFONE2->setText(textOf(r, u"Fon2"_s));
    txtEmail->setText(textOf(r, u"Email"_s));
    TXTEND->setText(textOf(r, u"End1"_s));
    edNumero->setText(textOf(r, u"Numero"_s));
    TXTBAIRRO->setText(textOf(r, u"BaiDados"_s));
    txtref->setText(textOf(r, u"Ref1"_s));
    TXTCEP->setText(textOf(r, u"Cep1"_s));
    rgSexo->setCurrentIndex(textOf(r, u"Sexo"_s) == u"F"_s ? 1 : 0);
    finui::setKey(cbEscolarGrauEnsino, textOf(r, u"EscolarGrauEnsino"_s));
    // The period list depends on the grade, so it has to be filled for this student's grade before
    // the period's key can be selected in it.
    m_school->OpenPeriodsOfGrade(r.value(u"EscolarGrauEnsino"_s).toInt());
    finui::fill(cbEscolarPeriodoGrauEnsino, m_school->qryPeriodoGrau().rows, u"idPeriodoGrauEnsino"_s, u"desPeriodoGrauEnsino"_s);
    finui::setKey(cbEscolarPeriodoGrauEnsino, textOf(r, u"EscolarPeriodoGrauEnsino"_s));
    txtEscolarAnoEnsino->setText(textOf(r, u"EscolarAnoEnsino"_s));
    finui::setKey(cbEscolarTurnoEnsino, textOf(r, u"EscolarTurnoEnsino"_s));
    txtDiaVencimento->setText(textOf(r, u"EscolarDiaVencimentoMensal"_s));
    edtVlrMens->setText(MoneyOf(r, u"EscolarVlrMensalidade"_s).format(u"0.00"));
    edtDescMens->setText(MoneyOf(r, u"EscolarDescMensalidade"_s).format(u"0.00"));
    edtMotDescMens->setText(textOf(r, u"EscolarMotivoDescMens"_s));
    cbInativo->setChecked(r.value(u"Inativo"_s).toInt() != 0);
    TXTMOTIVOINATIVO->setText(textOf(r, u"MotivoInativo"_s));
    const QDate since = db::toDate(r.value(u"DtaInativo"_s));
    TXTDTAINATIVO->setText(since.isValid() ? since.toString(u"ddMMyyyy"_s) : QString());
    mmObservacao->setPlainText(textOf(r, u"ObsCliente"_s));
    lblCadastro->setText(u"Cadastrado em: "_s + finance::ShortDate(r.value(u"Dtacad"_s)) + u' ' + textOf(r, u"Nomcad"_s)
                         + u"   Atualizado em: "_s + finance::ShortDate(r.value(u"Dtaatu"_s)) + u' ' + textOf(r, u"Nomatu"_s));
    TXTMOTIVOINATIVO->setEnabled(cbInativo->isChecked());
    TXTDTAINATIVO->setEnabled(cbInativo->isChecked());
}

// Turns the form into a record without saving it; validation and saving both work on the result.
QSqlRecord TfrmClienteEscola::studentOfEdits() const
{
    const QDate since = QDate::fromString(TXTDTAINATIVO->text(), u"ddMMyyyy"_s);
    const QString grade = finui::keyOf(cbEscolarGrauEnsino), period = finui::keyOf(cbEscolarPeriodoGrauEnsino),
                  shift = finui::keyOf(cbEscolarTurnoEnsino);
    // The values are matched to StudentColumns by position, so both lists have to change together.
    // Empty numbers, lists and dates become null, while an empty due day becomes an empty text.
    // The last four values, the dates and names of registration and update, are copied from the
    // loaded record, as the form does not edit them.
    return recordOf(school::StudentColumns(),
                    {lblcod->text().trimmed(), dbnome->text().trimmed(), intOrNull(TXTDIAANV->text()), intOrNull(TXTMESANV->text()),
                     intOrNull(TXTANOANV->text()), TXTNOMFAN->text().trimmed(), txtcpf->text(), TXTFONE->text(), TXTFONE2->text(),
                     txtEmail->text().trimmed(), TXTEND->text().trimmed(), edNumero->text().trimmed(), TXTBAIRRO->text().trimmed(),
                     txtref->text().trimmed(), TXTCEP->text(), rgSexo->currentText(), grade.isEmpty() ? QVariant() : QVariant(grade.toInt()),
                     period.isEmpty() ? QVariant() : QVariant(period.toInt()), intOrNull(txtEscolarAnoEnsino->text()),
                     shift.isEmpty() ? QVariant() : QVariant(shift.toInt()),
                     txtDiaVencimento->text().trimmed().isEmpty() ? QVariant(QString()) : intOrNull(txtDiaVencimento->text()),
                     moneyValue(edtVlrMens), moneyValue(edtDescMens), edtMotDescMens->text().trimmed(), cbInativo->isChecked() ? 1 : 0,
                     TXTMOTIVOINATIVO->text().trimmed(), since.isValid() ? QVariant(since) : QVariant(), mmObservacao->toPlainText(),
                     m_record.value(u"Dtacad"_s), m_record.value(u"Nomcad"_s), m_record.value(u"Dtaatu"_s), m_record.value(u"Nomatu"_s)});
}

// Switches the form between browsing and editing. m_editing also turns on the field checks, so in
// browsing the focus can move freely without warnings.
void TfrmClienteEscola::habilitar(bool on)
{
    m_editing = on;
    for (QWidget* w : std::initializer_list<QWidget*>{btnConfirmar, btnCancelar, dbnome, TXTDIAANV, TXTMESANV, TXTANOANV, TXTNOMFAN, txtcpf,
                                                      TXTFONE, TXTFONE2, txtEmail, TXTEND, edNumero, TXTBAIRRO, txtref, TXTCEP, rgSexo,
                                                      cbEscolarGrauEnsino, cbEscolarPeriodoGrauEnsino, txtEscolarAnoEnsino,
                                                      cbEscolarTurnoEnsino, txtDiaVencimento, edtVlrMens, edtDescMens, edtMotDescMens,
                                                      mmObservacao, cbInativo})
        w->setEnabled(on);
    // Navigation, closing and starting another edit are the reverse of the fields: with them off,
    // the current student cannot change under an open edit.
    for (QWidget* w : std::initializer_list<QWidget*>{btnNovo, btnEditar, btnExcluir, btnFechar, btnAnterior, btnProximo})
        w->setEnabled(!on);
    for (QPushButton* b : m_auxButtons)
        b->setEnabled(on);
    // These two follow the inactive tick, not just the editing state, and so are set apart from
    // the list above.
    TXTMOTIVOINATIVO->setEnabled(cbInativo->isChecked());
    TXTDTAINATIVO->setEnabled(cbInativo->isChecked());
    if (on)
        dbnome->setFocus();
}

void TfrmClienteEscola::novo()
{
    const QString code = m_register.NewCode();
    m_record = QSqlRecord();
    m_inserting = true;
    habilitar(true);
    showStudent();
    // showStudent has just blanked this box from the empty record, so the new code is written
    // after it.
    lblcod->setText(code);
    tabDados->setCurrentIndex(0);
    dbnome->setFocus();
}

void TfrmClienteEscola::editar()
{
    if (m_code.isEmpty())
        return;
    m_inserting = false;
    habilitar(true);
}

void TfrmClienteEscola::cancelar()
{
    m_inserting = false;
    habilitar(false);
    showStudent();
}

// Validates, saves and shows the student again as stored. It returns false with the form still in
// editing when a field fails or the save throws.
bool TfrmClienteEscola::confirmar()
{
    const QSqlRecord s = studentOfEdits();
    const school::StudentField::Id failed = m_register.ValidateStudent(s);
    if (failed != school::StudentField::None) {
        // The field at fault is on the data page, which has to be in front before the field can
        // take the focus. The last branch of the choice below stands for the due day.
        tabDados->setCurrentIndex(0);
        QWidget* field = failed == school::StudentField::Name          ? static_cast<QWidget*>(dbnome)
                         : failed == school::StudentField::Responsible ? static_cast<QWidget*>(TXTNOMFAN)
                         : failed == school::StudentField::Grade       ? static_cast<QWidget*>(cbEscolarGrauEnsino)
                         : failed == school::StudentField::Period      ? static_cast<QWidget*>(cbEscolarPeriodoGrauEnsino)
                         : failed == school::StudentField::Shift       ? static_cast<QWidget*>(cbEscolarTurnoEnsino)
                                                                       : static_cast<QWidget*>(txtDiaVencimento);
        field->setFocus();
        return false;
    }
    try {
        m_register.Save(s, m_inserting, m_session.system, m_session.user);
    } catch (const std::exception& ex) {
        prompts::error(QString::fromUtf8(ex.what()));
        return false;
    }
    const QString code = s.value(u"Codcli"_s).toString();
    // Keeps the code of a student added here; saving an existing student leaves m_inserted as it
    // was.
    if (m_inserting)
        m_inserted = code;
    m_inserting = false;
    // The code list is read again so that the < and > buttons find a new student.
    m_codes = m_register.Codes();
    habilitar(false);
    // Loads the student from the register again, so the form shows what was stored and not what
    // was typed.
    position(code);
    return true;
}

// Checks one field when it is left during editing. The event filter ignores the result, as the
// message and the queued return of the focus do the work. Birth date parts and CPF may stay empty;
// the due day is checked even then.
bool TfrmClienteEscola::fieldRules(QObject* field)
{
    auto refuse = [](QLineEdit* box, const QString& text) {
        prompts::cancelBox(Prompt::Icon::Error, text);
        QMetaObject::invokeMethod(box, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
        return false;
    };
    if (field == TXTDIAANV && !TXTDIAANV->text().isEmpty() && !school::StudentRegister::IsValidDay(TXTDIAANV->text()))
        return refuse(TXTDIAANV, u"DIA INFORMADO INVÁLIDO PARA ESTE CAMPO"_s);
    if (field == TXTMESANV && !TXTMESANV->text().isEmpty() && !school::StudentRegister::IsValidMonth(TXTMESANV->text()))
        return refuse(TXTMESANV, u"MÊS INFORMADO INVÁLIDO PARA ESTE CAMPO"_s);
    if (field == TXTANOANV && !TXTANOANV->text().isEmpty() && !intOrNull(TXTANOANV->text()).isValid())
        return refuse(TXTANOANV, u"ANO DE NASCIMENTO INFORMADO É INVÁLIDO"_s);
    if (field == txtDiaVencimento && !school::StudentRegister::IsValidDay(txtDiaVencimento->text()))
        return refuse(txtDiaVencimento, u"DIA INFORMADO COMO VENCIMENTO É INVÁLIDO"_s);
    if (field == txtcpf && !txtcpf->text().isEmpty() && !TNucleo::ValidateCpf(txtcpf->text())) {
        prompts::error(u"CPF INVÁLIDO\r\n\r\nO CPF INFORMADO É INVÁLIDO, FAVOR VERIFIQUE O MESMO."_s);
        QMetaObject::invokeMethod(txtcpf, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
        return false;
    }
    // The allowed years come from the chosen period. For a period running from 1 to 9, a year of
    // 10 is refused.
    if (field == cbEscolarPeriodoGrauEnsino || field == txtEscolarAnoEnsino) {
        const QString id = finui::keyOf(cbEscolarPeriodoGrauEnsino);
        int first = 0, last = 0;
        for (const QSqlRecord& p : m_school->qryPeriodoGrau().rows)
            if (p.value(u"idPeriodoGrauEnsino"_s).toString() == id) {
                first = p.value(u"anoInicial"_s).toInt();
                last = p.value(u"anoFinal"_s).toInt();
            }
        // No chosen period, or one whose first year is 0, has no years to choose from: the year
        // box is emptied and locked. Choosing a period with years opens it again below.
        if (first <= 0) {
            txtEscolarAnoEnsino->clear();
            txtEscolarAnoEnsino->setEnabled(false);
            return true;
        }
        txtEscolarAnoEnsino->setEnabled(m_editing);
        if (field == txtEscolarAnoEnsino && !school::StudentRegister::YearInRange(txtEscolarAnoEnsino->text(), first, last))
            return refuse(txtEscolarAnoEnsino, u"ANO INFORMADO INVÁLIDO PARA ESTE ENSINO"_s);
    }
    return true;
}

bool TfrmClienteEscola::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut && m_editing)
        fieldRules(watched);
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    auto* key = static_cast<QKeyEvent*>(e);
    if (watched == grdReceber) {
        accountsKey(key->key(), key->modifiers());
        // Insert and F3 to F8 are swallowed whether or not they did anything; the other keys go
        // back to the grid, so the arrows still move its cursor.
        return key->key() == Qt::Key_Insert || (key->key() >= Qt::Key_F3 && key->key() <= Qt::Key_F8);
    }
    if (watched == cbAno) {
        if (finui::isEnter(e)) {
            // The declaration is made for the year shown in the list, then the list disappears and
            // the cursor returns to the instalments.
            preview(school::IncomeTaxDeclaration(m_nucleo, *m_school, m_code, cbAno->currentText().toInt(), QDate::currentDate()));
            cbAno->hide();
            showAccounts();
            grdReceber->setFocus();
            return true;
        }
        // Escape puts the year list away and is consumed, since passed on it would close the whole
        // register.
        if (key->key() == Qt::Key_Escape) {
            cbAno->hide();
            grdReceber->setFocus();
            return true;
        }
        return false;
    }
    if (watched == edtPesquisa && finui::isEnter(e)) {
        pesquisar();
        return true;
    }
    if (watched == grdConsulta && key->key() == Qt::Key_F3) {
        preview(school::StudentList(*m_school));
        return true;
    }
    // The school history keeps Enter for itself, where it starts a new line.
    if (finui::isEnter(e) && watched != mmObservacao) {
        if (watched == TXTANOANV) {
            tabDados->setCurrentIndex(0);
            cbEscolarGrauEnsino->setFocus();
            return true;
        }
        // the last box of the data: Confirmar (the history, the contacts
        // and the instalments are their pages' own)
        if (watched == rgSexo && btnConfirmar->isEnabled()) {
            formkeys::focusField(btnConfirmar);
            return true;
        }
        // the next box, past the "..." beside a list
        formkeys::focusNext(this);
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmClienteEscola::auxiliary(TfrmCadAuxiliaresEscolar::Page page)
{
    {
        TfrmCadAuxiliaresEscolar d(m_nucleo, *m_school, m_session, page, this);
        finui::show(d);
    }
    // The keys are noted before the lists are refilled and set again afterwards, so opening a
    // register does not change the student being edited. The periods are read for the noted grade
    // before the period's key is set.
    const QString grade = finui::keyOf(cbEscolarGrauEnsino), period = finui::keyOf(cbEscolarPeriodoGrauEnsino),
                  shift = finui::keyOf(cbEscolarTurnoEnsino);
    refreshLookups();
    finui::setKey(cbEscolarGrauEnsino, grade);
    finui::setKey(cbEscolarTurnoEnsino, shift);
    m_school->OpenPeriodsOfGrade(grade.toInt());
    finui::fill(cbEscolarPeriodoGrauEnsino, m_school->qryPeriodoGrau().rows, u"idPeriodoGrauEnsino"_s, u"desPeriodoGrauEnsino"_s);
    finui::setKey(cbEscolarPeriodoGrauEnsino, period);
}

// Queries the student's instalments and draws them. showAccounts alone redraws the rows already
// loaded.
void TfrmClienteEscola::openAccounts()
{
    if (m_code.isEmpty())
        return;
    m_school->OpenStudentAccounts(m_code);
    showAccounts();
}

void TfrmClienteEscola::showAccounts()
{
    const QList<QSqlRecord>& rows = m_school->lstRecAluno().rows;
    {
        // Rebuilding the grid would report cursor moves and have the payments read for passing
        // rows, so its signals are held back inside this block.
        const QSignalBlocker block(grdReceber);
        grdReceber->clearOrder();
        grdReceber->clearContents();
        grdReceber->setRowCount(m_code.isEmpty() ? 0 : int(rows.size()));
        if (!m_code.isEmpty())
            for (int i = 0; i < rows.size(); ++i) {
                const QSqlRecord& r = rows[i];
                const QStringList cells{r.value(u"Mensalidade"_s).toString(), finance::ShortDate(r.value(u"Venc"_s)),
                                        r.value(u"Atraso"_s).toString(),      money(r.value(u"Valor"_s)),
                                        money(r.value(u"TotJuros"_s)),        money(r.value(u"Protesto"_s)),
                                        money(r.value(u"Desconto"_s)),        money(r.value(u"VlrpagTot"_s)),
                                        finance::ShortDate(r.value(u"Dtapag"_s)), money(r.value(u"ValorLiq"_s)),
                                        r.value(u"Historico"_s).toString()};
                // Columns 2 to 9 are figures, apart from column 8, the payment date.
                for (int c = 0; c < cells.size(); ++c)
                    grdReceber->setItem(i, c, finui::cell(cells[c], c >= 2 && c <= 9 && c != 8));
            }
    }
    // The totals are worked out from the same rows as the grid, with today as the dividing line
    // for lateness. Without a student an empty list is passed.
    const school::StudentRegister::Summary s = school::StudentRegister::Summarise(m_code.isEmpty() ? QList<QSqlRecord>() : rows,
                                                                                  QDate::currentDate());
    // Writes four lines into a label: caption, count, amount and days. Count and days are whole
    // numbers, turned into Money just to get the thousands separators.
    auto box = [](QLabel* l, const QString& caption, const school::StudentRegister::Box& b) {
        l->setText(caption + u"\n"_s + Money::fromUnits(b.count).format(u"###,###,##0") + u"\n"_s + b.amount.format(u"###,###,##0.00")
                   + u"\n"_s + Money::fromUnits(b.days).format(u"###,###,##0"));
    };
    box(lblTotal, u"TOTAL"_s, s.total);
    box(lblPago, u"PAGO"_s, s.paid);
    box(lblAtraso, u"ATRASO"_s, s.late);
    box(lblVencer, u"VENCER"_s, s.toFall);
}

void TfrmClienteEscola::showContacts()
{
    // The comma operator runs the query first and then yields the module's list, which is copied.
    // Without a student no query is made and the grid is emptied.
    const QList<QSqlRecord> rows = m_code.isEmpty() ? QList<QSqlRecord>() : (m_school->OpenStudentContacts(m_code), m_school->lstContatosAluno().rows);
    grdContatos->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList cells{rows[i].value(u"nmContato"_s).toString(), rows[i].value(u"GrauParentesco"_s).toString(),
                                rows[i].value(u"Fone1"_s).toString(), rows[i].value(u"Fone2"_s).toString(),
                                rows[i].value(u"Email"_s).toString()};
        for (int c = 0; c < cells.size(); ++c)
            grdContatos->setItem(i, c, finui::cell(cells[c]));
    }
}

void TfrmClienteEscola::ShowSelectedContact(int row)
{
    const QList<QSqlRecord>& rows = m_school->lstContatosAluno().rows;
    if (row < 0 || row >= rows.size())
        return;
    const QSqlRecord& r = rows[row];
    edtContato->setText(r.value(u"nmContato"_s).toString());
    edtParentesco->setText(r.value(u"GrauParentesco"_s).toString());
    edtContatoEmail->setText(r.value(u"Email"_s).toString());
    edtContatoFone1->setText(r.value(u"Fone1"_s).toString());
    edtContatoFone2->setText(r.value(u"Fone2"_s).toString());
    // The id and the flag together mark the boxes as holding an existing contact; saveContact
    // passes the id on and then clears both.
    m_contactId = r.value(u"idContato"_s).toString();
    m_contactExisting = true;
}

void TfrmClienteEscola::saveContact()
{
    if (m_code.isEmpty())
        return;
    TdtmEscolar::Contact c;
    // An empty id means a new contact.
    c.id = m_contactExisting ? m_contactId : QString();
    c.name = edtContato->text().trimmed();
    c.relationship = edtParentesco->text().trimmed();
    c.phone1 = edtContatoFone1->text();
    c.phone2 = edtContatoFone2->text();
    c.email = edtContatoEmail->text().trimmed();
    m_school->SaveContact(c, m_code, m_session.system, m_session.user);
    // After saving, the form is set back to "new", so the next save does not overwrite the contact
    // just stored.
    m_contactExisting = false;
    m_contactId.clear();
    for (QLineEdit* e : {edtContato, edtParentesco, edtContatoEmail, edtContatoFone1, edtContatoFone2})
        e->clear();
    edtContato->setFocus();
    showContacts();
}

void TfrmClienteEscola::deleteContact()
{
    const int row = grdContatos->currentRow();
    const QList<QSqlRecord>& rows = m_school->lstContatosAluno().rows;
    // The question is asked after the row has been found valid, so it is not put without a contact
    // under the cursor.
    if (row < 0 || row >= rows.size() || !prompts::confirm(u"Deseja Realmente Excluir Este Registro?"_s, QString(), false))
        return;
    m_school->DeleteContact(rows[row].value(u"idAluno"_s).toString(), rows[row].value(u"idContato"_s).toString(),
                            rows[row].value(u"nmContato"_s).toString(), m_session.system, m_session.user);
    showContacts();
}

void TfrmClienteEscola::pesquisar()
{
    // checkedId is -1 when no button is checked, and that falls back to 0, the search by student.
    const int kind = std::max(0, rgPesquisa->checkedId());
    QString text = edtPesquisa->text();
    // The mask adds dots and a dash to the CPF, and the search gets the bare digits:
    // 111.222.333-44 becomes 11122233344.
    if (kind == 5)
        text = docnumbers::OnlyDigits(text);
    m_school->SearchStudents(static_cast<TdtmEscolar::SearchKind>(kind), text);
    const QList<QSqlRecord>& rows = m_school->qryConsAluno().rows;
    grdConsulta->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const QSqlRecord& r = rows[i];
        const QStringList cells{r.value(u"codcli"_s).toString(), r.value(u"nomcli"_s).toString(), r.value(u"desGrauEnsino"_s).toString(),
                                r.value(u"desPeriodoGrauEnsino"_s).toString(), r.value(u"desTurnoEnsino"_s).toString(),
                                money(r.value(u"EscolarVlrMensalidade"_s)), money(r.value(u"EscolarDescMensalidade"_s)),
                                r.value(u"fon1"_s).toString(), r.value(u"end1"_s).toString(), r.value(u"ref1"_s).toString(),
                                r.value(u"BaiDados"_s).toString(), r.value(u"cep1"_s).toString(), finance::ShortDate(r.value(u"dtacad"_s))};
        for (int c = 0; c < cells.size(); ++c)
            grdConsulta->setItem(i, c, finui::cell(cells[c], c == 5 || c == 6));
    }
    // The first hit is loaded directly, because the grid reports a cursor move only when the cell
    // changes: a second search that leaves the cursor on row 0 would otherwise keep the earlier
    // student. With no hits the current student stays.
    if (!rows.isEmpty())
        position(rows.first().value(u"codcli"_s).toString());
}

// The fees to be paid, in the order in which they were marked, or the one under the cursor when
// none is marked. Records are returned by value, so they survive a later reload of the module's
// list.
QList<QSqlRecord> TfrmClienteEscola::selectedFees() const
{
    const QList<QSqlRecord>& rows = m_school->lstRecAluno().rows;
    QList<QSqlRecord> out;
    QList<int> order = grdReceber->selectionOrder();
    if (order.isEmpty() && grdReceber->currentRow() >= 0)
        order << grdReceber->currentRow();
    for (int i : order)
        if (i >= 0 && i < rows.size())
            out << rows[i];
    return out;
}

void TfrmClienteEscola::accountsKey(int key, Qt::KeyboardModifiers modifiers)
{
    auto allowed = [&](const char* right, const QString& label) {
        return finance::CommandAllowed(m_nucleo, m_session, QString::fromLatin1(right), label, kBlocked);
    };
    if (m_code.isEmpty())
        return;
    const QSqlRecord* current = m_school->lstRecAluno().row();
    const int row = grdReceber->currentRow();
    const QList<QSqlRecord>& rows = m_school->lstRecAluno().rows;
    // The row under the grid's cursor takes precedence over the module's current row. The pointer
    // goes into the module's list, or is null when there is no row, so it must not be used after
    // the accounts have been loaded again.
    const QSqlRecord* at = row >= 0 && row < rows.size() ? &rows[row] : current;
    switch (key) {
    case Qt::Key_Insert: {
        if (!allowed("WJXListaReceberInserir", u"INCLUSÃO (INS)"_s))
            return;
        {
            TfrmcontaReceberEscolar entry(m_nucleo, *m_school, *m_finance, this);
            entry.SetStudent(m_code);
            entry.SetLogContext(m_session.system, m_session.user);
            finui::show(entry);
        }
        openAccounts();
        showContacts();
        return;
    }
    case Qt::Key_F3: {
        if (!allowed("WJXListaReceberImprimir", u"IMPRIMIR (F3)"_s))
            return;
        QMenu m(this);
        QAction* detailed = m.addAction(u"Detalhado"_s);
        m.addAction(u"Resumido"_s);
        // The menu returns the chosen action, or null when dismissed; anything chosen other than
        // the first entry is the summary.
        QAction* chosen = m.exec(grdReceber->mapToGlobal(QPoint(100, 220)));
        if (chosen)
            preview(school::StudentAccounts(*m_school, m_code, chosen == detailed));
        showAccounts();
        return;
    }
    case Qt::Key_F4: {
        // With a modifier F4 is not the receipt command, which leaves Alt+F4 to the window system.
        if (modifiers & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier))
            return;
        if (!allowed("WJXListaReceberEmitirRecibo", u"RECIBO (F4)"_s) || !at)
            return;
        QMenu m(this);
        QAction* voucher = m.addAction(u"Comprovante de Pagamento"_s);
        m.addAction(u"Recibo de Pagamento"_s);
        QAction* chosen = m.exec(grdReceber->mapToGlobal(QPoint(100, 220)));
        if (chosen) {
            const QString kind = chosen == voucher ? u"40"_s : u"80"_s;
            printProof(kind, school::PaymentReceipt(m_nucleo, *m_school, kind, m_code, at->value(u"idxcr1"_s).toInt()));
        }
        return;
    }
    case Qt::Key_F7:
        // F7 only prepares the list of years. The declaration itself is made by the event filter
        // when Enter is pressed in that list.
        m_school->OpenStudentYears(m_code);
        cbAno->clear();
        for (const QSqlRecord& y : m_school->qryAno().rows)
            cbAno->addItem(y.value(u"Ano"_s).toString());
        cbAno->show();
        cbAno->setFocus();
        return;
    case Qt::Key_F8:
        // The balance is asked of the finance module for the row under the cursor, before the
        // user's right is checked. A paid instalment there ends the command even when others are
        // marked.
        if (!at || !m_finance->GetInstallmentBalance(at->value(u"idxcr1"_s).toInt()).isPositive())
            return;
        if (!allowed("WJXListaReceberBaixar", u"BAIXAR PAGAMENTO (F8)"_s))
            return;
        settle();
        return;
    default:
        return;
    }
}

// Settles the marked fees of the current student: collect, prepare, show the dialog, apply, print
// a proof, reload. The dialog receives no fees directly, so PrepareSettlement has to succeed
// before it is shown.
void TfrmClienteEscola::settle()
{
    const QList<QSqlRecord> fees = selectedFees();
    if (fees.isEmpty() || !school::PrepareSettlement(m_nucleo, fees))
        return;
    {
        TfrmBaixarPagtoEscolar d(m_nucleo, *m_school, *m_finance, m_session, this);
        finui::show(d);
    }
    // The module's flag tells whether the dialog was cancelled, and it is read once the dialog is
    // gone.
    if (!m_school->SettlementCancelled) {
        // The parameter chooses the proof: set, it gives "80", the receipt in the preview; not
        // set, "40", the voucher sent straight to the printer.
        const QString kind = m_nucleo.parametro().GetCheckoutColuna() ? u"80"_s : u"40"_s;
        // The callback receives an instalment's id and prints the proof for it. kind is held by
        // reference, which is valid because the callback is used during this call.
        school::ApplySettlement(*m_finance, m_session, fees, [this, &kind](int id) {
            printProof(kind, school::PaymentReceipt(m_nucleo, *m_school, kind, m_code, id));
        });
    }
    // Reloaded after a cancellation as well, so the grid, the totals and the contacts show the
    // stored state in either case.
    openAccounts();
    showContacts();
}
