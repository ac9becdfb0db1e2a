/*
 * Carries fee instalments from selection to payment, and back again. PrepareSettlement fills the
 * shared SettleValues, SettleDialog works from them and holds the operator's edits, and Confirm
 * copies the outcome into the payment record kept by TdmFinanceiro. ApplySettlement never sees the
 * dialog: it reads that record, so it must run after a successful Confirm and on the same rows
 * that were prepared. The SettlementCancelled flag on TdtmEscolar tells the caller how the dialog
 * ended. ReverseReceipts stands outside this chain and needs only the rows.
 */
#include "backoffice/school/SchoolSettlement.h"

#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"

#include <cmath>

using namespace Qt::StringLiterals;
using finance::MoneyOf;

namespace school {

namespace {

// Text that is no amount counts as zero instead of raising an error, so a cleared or mistyped
// field simply sets its value to zero.
Money typed(const QString& text) { return finance::AmountOfText(text).value_or(Money()); }

// The rows may carry the name under either column; a missing Nomcli reads as empty text and falls
// through to Aluno.
QString studentName(const QSqlRecord& r)
{
    const QString n = r.value(u"Nomcli"_s).toString();
    return n.isEmpty() ? r.value(u"Aluno"_s).toString() : n;
}

// A row the preparation refuses: closed, or nothing left to pay.
bool isPaid(const QSqlRecord& r)
{
    // Not every row has stcf; without it the balance test below decides alone.
    if (r.indexOf(u"stcf"_s) >= 0 && r.value(u"stcf"_s).toInt() != 0)
        return true;
    // An overpaid row counts as paid too: 100.00 net with 100.00 or 120.00 received leaves nothing
    // positive.
    return !(MoneyOf(r, u"ValorLiq"_s) - MoneyOf(r, u"VlrpagTot"_s)).isPositive();
}

int daysColumn(const QSqlRecord& r)
{
    return r.indexOf(u"DiasAtrazo"_s) >= 0 ? r.value(u"DiasAtrazo"_s).toInt() : r.value(u"Atraso"_s).toInt();
}

// What the row owes before interest, fine and discount: the balance of a
// part-paid instalment, else its value.
Money principalOf(const QSqlRecord& r)
{
    // Must pick the same figure per row as PrepareSettlement adds to the principal, otherwise the
    // shares would be spread over a different base than the one the dialog charged.
    return MoneyOf(r, u"VlrpagTot"_s).isZero() ? MoneyOf(r, u"Valor"_s) : MoneyOf(r, u"Saldo"_s);
}

// Turns a day count into Money so that it can multiply an amount. Going through whole seconds
// keeps part days exact: 2.5 days become 216000 / 86400.
Money daysMoney(double days) { return Money::fromRatio(std::llround(days * 86400.0), 86400); }

} // namespace

SettleValues& SettleValues::instance()
{
    // Built on first use and kept until the program ends, so the figures of one settlement are
    // still here when the next begins; PrepareSettlement has to reset the totals.
    static SettleValues v;
    return v;
}

QString DueMonthText(const QDate& due) { return due.toString(u"MM/yyyy"_s); }

QString AlreadyPaidText(const QString& month, const QString& student)
{
    return u"MENSALIDADE JÁ PAGA!!!\r\nMENSAL.: "_s + month + u" Aluno: "_s + student
        + u"\r\nPOR FAVOR CHEQUE ESTA MENSALIDADE. POIS, A MESMA\r\nJÁ SE ENCONTRA CONFIRMADO."_s;
}

bool PrepareSettlement(TNucleo& nucleo, const QList<QSqlRecord>& rows, SettleValues& v)
{
    v.principal = v.interest = v.fine = v.discount = Money();
    Tparametro& p = nucleo.parametro();
    const Money rate = p.GetWJXTaxaPadraoparaRecebimentos().round2();
    const Money fineRate = p.GetWJXTaxaMultaParaRecebimentos().round2();
    v.interestRate = rate;
    v.fineRate = fineRate;
    bool allowed = !rows.isEmpty();
    for (const QSqlRecord& r : rows) {
        if (isPaid(r)) {
            prompts::warning(AlreadyPaidText(r.value(u"Mensalidade"_s).toString(), studentName(r)));
            allowed = false;
            continue;
        }
        // Something was already received, so only the balance is charged. Its interest is worked
        // out afresh from the last payment date, and the row's stored fine and discount are not
        // added again.
        if (!MoneyOf(r, u"VlrpagTot"_s).isZero()) {
            const Money balance = MoneyOf(r, u"Saldo"_s);
            v.principal += balance;
            // The divisor 3000 is 100 for the percentage times 30 days for the month. A balance of
            // 300.00 at 3 percent gives 0.30 a day, and 10 days give 3.00.
            v.interest += TdmFinanceiro::RateOf(balance, rate, 3000) * daysColumn(r);
            v.referenceDate = db::toDateTime(r.value(u"dtapag"_s));
        } else {
            // A zero rate in the parameters switches the charge off, even when the row has an
            // amount stored for it; the fine below follows the same rule.
            if (!rate.isZero())
                v.interest += MoneyOf(r, u"TotJuros"_s).round2();
            if (!fineRate.isZero())
                v.fine += MoneyOf(r, u"Protesto"_s).round2();
            v.principal += MoneyOf(r, u"Valor"_s);
            v.discount = (v.discount + MoneyOf(r, u"Desconto"_s)).round2();
            // Each payable row overwrites this date, in both branches, so the last one decides
            // from when lateness counts for the whole selection.
            v.referenceDate = QDateTime(db::toDate(r.value(u"venc"_s)), QTime(0, 0));
        }
    }
    return allowed;
}

// ------------------------------------------------------------ the dialog

SettleDialog::SettleDialog(TNucleo& nucleo, TdtmEscolar& school, TdmFinanceiro& finance, finance::Session session,
                           SettleValues& values)
    : m_nucleo(nucleo), m_school(school), m_finance(finance), m_session(std::move(session)), m_values(values)
{
}

void SettleDialog::Open(const QDateTime& now)
{
    // Cancelled is the starting state; only a Confirm that passes its checks clears it, so closing
    // the dialog in some other way leaves the settlement unapplied.
    m_school.SettlementCancelled = true;
    m_manual = false;
    m_okEnabled = false;
    Tparametro& p = m_nucleo.parametro();
    m_values.interestRate = p.GetWJXTaxaPadraoparaRecebimentos();
    m_values.fineRate = p.GetWJXTaxaMultaParaRecebimentos();
    m_rate = m_values.interestRate;
    m_fineRate = m_values.fineRate;
    // The daily interest has to start at zero, because recalculate derives it from the rate only
    // then.
    m_daily = m_fine = m_totalDue = m_paid = m_difference = Money();
    m_interest = m_values.interest;
    m_fine = m_values.fine;
    m_discount = m_values.discount;
    // the payment date is today's; lateness counts from the reference date
    m_values.paymentDate = QDateTime(now.date(), QTime(0, 0));
    QSqlDatabase d = m_finance.Connection();
    m_cashAccounts = db::fetchAll(d, u"SELECT CodCaixa AS Codcaixa, NomCaixa AS Nomcaixa FROM tbCaixaEmpresa ORDER BY CodCaixa"_s);
    m_finance.OpenPaymentForms();
    m_paymentForms = m_finance.qrModoPagamento().rows();
    // Without a valid reference date the title counts as not late. Seconds are used because a
    // part-paid row's reference may carry a time of day, which makes the lateness fractional.
    const qint64 secs = m_values.referenceDate.isValid() ? m_values.referenceDate.secsTo(m_values.paymentDate) : 0;
    // Paying before the reference date gives zero days, never a negative count that would turn
    // interest into a rebate. This must be set before recalculate reads it.
    m_daysLate = std::max<double>(0, double(secs) / 86400.0);
    recalculate();
}

bool SettleDialog::LeaveDate(const QString& text)
{
    // The expected date format follows a system parameter. On invalid text the method returns
    // before touching the payment date, so the former date and totals stay in force.
    const QDate d = finance::DateOfText(text, m_nucleo.parametro().GetGeralPadraoConfigWin());
    if (!d.isValid()) {
        prompts::error(u"ERRO!!!\r\n\r\nVOCÊ PRECISA INFORMAR UMA DATA VÁLIDA."_s);
        prompts::info(u"Data Inválida"_s, u"Aviso"_s);
        return false;
    }
    m_values.paymentDate = QDateTime(d, QTime(0, 0));
    const qint64 secs = m_values.referenceDate.isValid() ? m_values.referenceDate.secsTo(m_values.paymentDate) : 0;
    m_daysLate = std::max<double>(0, double(secs) / 86400.0);
    recalculate();
    return true;
}

void SettleDialog::LeaveRate(const QString& text)
{
    m_rate = typed(text);
    recalculate();
}

void SettleDialog::LeaveDailyInterest(const QString& text)
{
    m_daily = typed(text).round2();
    recalculate();
}

bool SettleDialog::TakeOverInterest()
{
    // The right is asked once per opening, since Open clears m_manual. From then on recalculate
    // leaves both interest and fine to the operator.
    if (m_manual)
        return true;
    if (!m_nucleo.conexao().CheckAccessRight(u"WJXListaReceberEditar"_s, m_session.profile, true)) {
        prompts::warning(u"VOCÊ NÃO POSSUI DIREITO PARA EDITAR ESTA MENSALIDADE"_s);
        return false;
    }
    m_manual = true;
    return true;
}

void SettleDialog::LeaveInterest(const QString& text)
{
    m_interest = typed(text).round2();
    recalculate();
}

void SettleDialog::LeaveFine(const QString& text)
{
    m_fine = typed(text).round2();
    recalculate();
}

void SettleDialog::LeaveDiscount(const QString& text)
{
    m_discount = typed(text).round2();
    recalculate();
}

QString SettleDialog::EnterAmountPaid() const { return ValueText(m_totalDue); }

bool SettleDialog::LeaveAmountPaid(const QString& text)
{
    const Money paid = typed(text).round2();
    // A refused amount changes nothing: the earlier amount, the difference and the OK state all
    // stay. A zero passes here and is stopped later by Confirm.
    if (paid > m_totalDue) {
        prompts::warning(u"VALOR INFORMADO SUPERIOR AO SALDO. FAVOR CORRIGIR"_s);
        return false;
    }
    m_paid = paid;
    // Paying 60.00 of 100.00 leaves a difference of 40.00; full payment leaves zero.
    m_difference = m_totalDue > m_paid ? m_totalDue - m_paid : Money();
    recalculate();
    m_okEnabled = true;
    return true;
}

bool SettleDialog::CheckCashAccount(const QString& code)
{
    if (!code.trimmed().isEmpty())
        return true;
    prompts::warning(u"ATENÇÃO!!!\r\n\r\nVocê Precisa Definir o Caixa de Pagamento\r\ndo Título."_s);
    return false;
}

bool SettleDialog::CheckPaymentForm(const QString& code)
{
    if (!code.trimmed().isEmpty())
        return true;
    prompts::warning(u"ATENÇÃO!!!\r\n\r\nVocê Precisa Definir a Forma de Pagamento\r\ndo Título."_s);
    return false;
}

bool SettleDialog::Confirm(const QString& cashAccount, const QString& paymentForm, const QString& document, const QString& note)
{
    // The checks run in sequence and stop at the first failure, so the operator sees one box at a
    // time and the payment record is not touched until all have passed.
    if (!m_paid.isPositive()) {
        prompts::warning(u"VALOR INVÁLIDO. POR FAVOR DIGITE UM VALOR VÁLIDO"_s);
        return false;
    }
    // the cash book needs both: a credit without an account would be lost
    if (!CheckCashAccount(cashAccount) || !CheckPaymentForm(paymentForm))
        return false;
    m_school.SettlementCancelled = false;
    // ApplySettlement fetches this same record again, which is how the dialog's result reaches it.
    TPagtoEscolar& r = m_finance.EnsureSchoolPayment();
    r.SetOriginalValue(m_values.principal);
    r.SetPaymentDate(m_values.paymentDate);
    // The record takes whole days, rounded to the nearest, while the interest was computed on the
    // fraction: 2.5 days are stored as 3.
    r.SetDaysLate(int(std::lround(m_daysLate)));
    r.SetMonthlyInterestRate(m_rate.round2());
    r.SetDailyInterest(m_daily.round2());
    r.SetTotalInterest(m_interest.round2());
    r.SetFine(m_fine.round2());
    r.SetDiscount(m_discount.round2());
    r.SetTotalDue(m_totalDue);
    r.SetAmountPaid(m_paid);
    r.SetCashAccount(cashAccount.trimmed());
    r.SetPaymentMode(paymentForm.trimmed());
    r.SetDocumentNumber(document.trimmed().toUpper());
    r.SetNote(note.trimmed().toUpper());
    // Comes last, once the amounts are in the record.
    r.ComputeDiscountRatio();
    return true;
}

void SettleDialog::Cancel() { m_school.SettlementCancelled = true; }

// Brings the dependent figures into line after each edit, and the order matters: rate and daily
// interest first, then interest and fine, then the total. With principal 300.00, rate 3, fine rate
// 2 and 10 days late, daily interest is 0.30, interest 3.00, fine 6.00 and the total 309.00 before
// discount.
void SettleDialog::recalculate()
{
    const Money principal = m_values.principal;
    // Rate and daily interest fill each other in only where one is zero; when both are set,
    // neither is overwritten.
    if (m_rate.isPositive() && m_daily.isZero())
        m_daily = TdmFinanceiro::RateOf(principal, m_rate, 3000);
    // The reverse of the step above: 0.30 a day on 300.00 gives 0.001, times 3000 a monthly rate
    // of 3. The principal test prevents a division by zero.
    if (m_daily.isPositive() && m_rate.isZero() && principal.isPositive())
        m_rate = (m_daily.div(principal) * 3000).round2();
    if (!m_manual) {
        // An interest already present, such as the one taken over from the preparation, is kept.
        if (m_interest.isZero() && m_daily.isPositive())
            m_interest = m_daily.mul(daysMoney(m_daysLate));
        if (m_fineRate.isPositive() && m_daysLate > 0)
            m_fine = TdmFinanceiro::RateOf(principal, m_fineRate, 100);
    }
    m_totalDue = (principal + m_interest + m_fine - m_discount).round2();
}

QString SettleDialog::DaysText() const { return QString::number(std::lround(m_daysLate)); }
QString SettleDialog::ValueText(Money v) { return v.round2().format(u"0.00"); }
QString SettleDialog::TotalText(Money v) { return v.round2().format(u"###,###,##0.00"); }

// ------------------------------------------------------------ application

QList<int> ApplySettlement(TdmFinanceiro& finance, const finance::Session& session, const QList<QSqlRecord>& rows,
                           const std::function<void(int)>& printed)
{
    QList<int> settled;
    if (rows.isEmpty())
        return settled;
    const TPagtoEscolar& pay = finance.EnsureSchoolPayment();
    QList<Money> principals;
    // One entry for each row, in row order, because the shares are read back below by the same
    // index.
    for (const QSqlRecord& r : rows)
        principals << principalOf(r);
    const QList<TdtmEscolar::FeeShare> shares =
        TdtmEscolar::SpreadSettlement(principals, pay.GetTotalInterest(), pay.GetFine(), pay.GetDiscount(), pay.GetAmountPaid());
    const QDateTime when = pay.GetPaymentDate();
    db::Transaction tx(finance.Connection());
    for (int i = 0; i < rows.size(); ++i) {
        const QSqlRecord& r = rows.at(i);
        const TdtmEscolar::FeeShare& s = shares.at(i);
        // A payment too small to reach this row leaves it open, with no receipt, no cash credit
        // and no audit row.
        if (!s.paid.isPositive())
            continue;
        const int id = r.value(u"idxcr1"_s).toInt();
        const QDate due = db::toDate(r.value(u"venc"_s));
        const QString name = studentName(r).left(40);
        TdmFinanceiro::Receipt receipt;
        receipt.paymentCode1 = pay.GetCashAccount();
        receipt.paymentDate = when.date();
        receipt.document1 = pay.GetDocumentNumber();
        receipt.note = pay.GetNote();
        // Counted from this instalment's own due date, unlike the dialog's single figure for the
        // selection. Due on the 10th and paid on the 15th gives 5; an early payment gives 0.
        receipt.daysLate = std::max<int>(0, int(due.daysTo(when.date())));
        receipt.monthlyRate = pay.GetMonthlyInterestRate().round2();
        receipt.dailyInterest = pay.GetDailyInterest().round2();
        receipt.totalInterest = s.interest;
        receipt.fine = s.fine;
        receipt.discount = s.discount;
        receipt.amount1 = s.paid;
        finance.SettleReceivable(id, receipt);

        TdmFinanceiro::CashBookPosting p;
        p.company = r.value(u"codemp"_s).toString();
        p.account = pay.GetCashAccount();
        p.paymentForm = pay.GetPaymentMode();
        p.system = session.system;
        p.user = session.user;
        p.receivable = id;
        p.credit = s.paid;
        p.documentDate = when.date();
        p.chartAccount = r.value(u"PlanoConta"_s).toString();
        p.description = u"MEN:"_s + DueMonthText(due) + u" - "_s + name + u" - "_s + pay.GetNote();
        finance.PostCashBookEntry(p);
        finance.WriteAudit(session.system, session.user, u"Baixando Mensalidade - MEN:"_s + DueMonthText(due) + u" - "_s + name);
        settled << id;
    }
    tx.commit();
    // Runs after the commit, so trouble while printing cannot undo receipts already written.
    if (printed)
        for (int id : settled)
            printed(id);
    return settled;
}

int ReverseReceipts(TdmFinanceiro& finance, const finance::Session& session, const QSqlRecord* current, const QList<QSqlRecord>& rows)
{
    // Only the current row is tested here; the selected rows are not checked again one by one in
    // the loop.
    if (!current || !MoneyOf(*current, u"VlrpagTot"_s).isPositive()) {
        finance::ShowBlocked(u"ESTORNO DE PAGAMENTO (F9)"_s, u"NÃO EXISTE VALOR A SER ESTORNADO."_s);
        return 0;
    }
    int reversed = 0;
    for (const QSqlRecord& r : rows) {
        // Declining skips this row alone. The question comes before the transaction opens, so none
        // is held while the operator decides.
        if (!prompts::confirm(u"Deseja Realmente Estornar este Recebimento?"_s, u"Contas a Receber"_s, false))
            continue;
        const int id = r.value(u"idxcr1"_s).toInt();
        const QString name = studentName(r);
        // One transaction per row: if a later row fails, the reversals already committed stand.
        db::Transaction tx(finance.Connection());
        finance.ReverseReceivableSettlement(id, session.user, session.system);
        finance.ReverseStoreCashForInstallment(r.value(u"numlote"_s).toString(), r.value(u"numparc"_s).toString(),
                                               MoneyOf(r, u"VlrpagTot"_s), id, session.user, QString(), name);
        finance.WriteAudit(session.system, session.user,
                           u"Estonando Mensalidade - MEN:"_s + DueMonthText(db::toDate(r.value(u"venc"_s))) + u" - "_s + name.left(40));
        tx.commit();
        ++reversed;
    }
    return reversed;
}

} // namespace school
