/*
 * Settles the selected payable (mode 1) or receivable (mode 2) titles against one paid amount.
 * Open loads the starting figures from the context the list has summed. Each Leave method then
 * takes the text of one field, stores what it accepts and has recompute bring the total up to
 * date. Confirm checks the entries, verifies that the rows still match what the list showed and,
 * in one transaction, spreads the paid amount over them in list order until it runs out. Open must
 * run first, because it sets the mode's rates and loads the cash accounts and payment forms used
 * by the later checks.
 */
#include "backoffice/finance/payables/SettlementDialog.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/RowLocks.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"

#include <stdexcept>

using namespace Qt::StringLiterals;
using finance::MoneyOf;

namespace settlement {

namespace {

// Leftover charges can go below zero while they are spread over titles. With 5.00 of interest
// typed and 8.00 listed on the first title, -3.00 is left, and the title taking the remainder must
// get 0 instead.
Money positiveOr0(Money m) { return m.isPositive() ? m.round2() : Money(); }

} // namespace

// The selected rows and the current row are passed by value, so they stay as the list showed them
// when the dialog was created. Confirm relies on this when it compares them with the database.
SettlementDialog::SettlementDialog(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session, QList<QSqlRecord> rows,
                                   QSqlRecord current, Context& context)
    : m_nucleo(nucleo), m_finance(finance), m_session(std::move(session)), m_rows(std::move(rows)), m_current(std::move(current))
    , m_context(context)
{
}

const QList<QSqlRecord>& SettlementDialog::paymentForms() const { return m_finance.qrModoPagamento().rows(); }

// Prepares the figures for a fresh settlement. For a mode other than 1 or 2 it leaves the amounts
// at zero and fills in neither date nor defaults; Confirm then only shows a message.
void SettlementDialog::Open(const QDate& today, bool receivableDateEditable)
{
    Tparametro& p = m_nucleo.parametro();
    // Rounded to two places because LeaveRate and confirmReceivables compare it for equality with
    // the rate in use to decide whether the listed interest still holds.
    m_parameterRate = p.GetWJXTaxaPadraoparaRecebimentos().round2();
    m_parameterFine = p.GetWJXTaxaMultaParaRecebimentos();
    const QString form = m_context.mode == 1 ? m_current.value(u"CodPag"_s).toString() : m_current.value(u"codope"_s).toString();
    // The payment form of the current title decides for the whole selection. A form that charges
    // no interest also clears the interest summed in the context, which would otherwise be copied
    // into the total below.
    if (m_finance.GetPaymentFormChargesInterest(form)) {
        m_rate = m_parameterRate;
    } else {
        m_rate = Money();
        m_context.interest = Money();
    }
    // Payables start without a rate whatever the payment form said, as the parameter rate is the
    // one for receipts. A rate can still arise in recompute from a typed daily amount.
    if (m_context.mode == 1)
        m_rate = Money();
    m_total = m_daily = m_totalInterest = m_notary = m_discount = m_paid = m_difference = Money();
    m_daysLate = 0;
    QSqlDatabase d = m_finance.Connection();
    m_cashAccounts = db::fetchAll(d, u"SELECT CodCaixa AS Codcaixa, NomCaixa AS Nomcaixa FROM tbCaixaEmpresa ORDER BY "_s
                                         + db::Dialect::of(d).ciOrder(u"CodCaixa"_s));
    m_finance.OpenPaymentForms();
    if (m_context.mode == 1 || m_context.mode == 2) {
        m_date = today;
        m_totalInterest = m_context.interest;
        m_notary = m_context.notary;
        m_discount = m_context.discount;
        m_mode0Account = u"0001"_s;
        m_mode0Form = u"001"_s;
        m_dateEditable = m_context.mode == 1 || receivableDateEditable;
        recompute();
    }
}

// Brings the dependent figures into line after a field changes. In mode 1 it also derives daily
// interest, rate and total interest from one another; in mode 2 it only adds up the total from the
// amounts already stored.
void SettlementDialog::recompute()
{
    if (m_context.mode == 1) {
        // The order matters: a known rate gives the daily amount first, and only a zero rate is
        // derived back from the daily amount. With 1500.00 open and 1.50 a day, the rate becomes
        // 1.50 / 1500.00 * 3000 = 3.00. The check for a positive open amount also prevents a
        // division by zero.
        if (m_rate.isPositive() && m_daysLate > 0)
            m_daily = TdmFinanceiro::RateOf(m_context.open, m_rate, 3000);
        if (m_daily.isPositive() && m_rate.isZero() && m_context.open.isPositive())
            m_rate = (m_daily.div(m_context.open) * 3000).round2();
        if (m_daily.isPositive())
            m_totalInterest = m_daily * m_daysLate;
    }
    m_total = (m_context.open + m_totalInterest + m_notary - m_discount).round2();
}

// An invalid date leaves the stored date, the days late and the total untouched and returns false.
bool SettlementDialog::LeaveDate(const QString& text)
{
    const QDate d = finance::DateOfText(text, m_nucleo.parametro().GetGeralPadraoConfigWin());
    if (!d.isValid()) {
        prompts::warning(u"ERRO!!!\r\n\r\nVOCÊ PRECISA INFORMAR UMA DATA VÁLIDA."_s, finance::Caption());
        // read once more for the charges, which stay as they were
        prompts::info(u"Data Inválida"_s, u"Aviso"_s);
        return false;
    }
    m_date = d;
    // Days late run from the last payment when the current title is partly paid, otherwise from
    // its due date. Due on the 10th, part paid on the 20th and settled on the 25th counts 5 days,
    // not 15. A settlement before the starting date, or a missing starting date, counts as 0.
    const bool paidBefore = m_context.mode == 1 ? !MoneyOf(m_current, u"VLRPAG"_s).isZero() : !MoneyOf(m_current, u"VlrpagTot"_s).isZero();
    const QDate from = paidBefore ? db::toDate(m_current.value(m_context.mode == 1 ? u"DTAPAG"_s : u"dtapag"_s))
                                  : db::toDate(m_current.value(m_context.mode == 1 ? u"DTAVCT"_s : u"venc"_s));
    m_daysLate = from.isValid() ? std::max<qint64>(0, from.daysTo(m_date)) : 0;
    recompute();
    return true;
}

// The amount on which a receivable's interest and shares are worked out: the full value while
// nothing has been paid, the remaining balance afterwards.
Money SettlementDialog::base(const QSqlRecord& row) const
{
    return MoneyOf(row, u"VlrpagTot"_s).isZero() ? MoneyOf(row, u"Valor"_s) : MoneyOf(row, u"Saldo"_s);
}

// Only receivables take a typed rate; in other modes the text is ignored and the field may be
// left. In mode 2 the user needs the permission to change interest, and unreadable or negative
// text is refused, with the old rate kept.
bool SettlementDialog::LeaveRate(const QString& text)
{
    if (m_context.mode != 2) {
        recompute();
        return true;
    }
    if (!finance::CommandAllowed(m_nucleo, m_session, u"WJXListaReceberAlterarJuros"_s, u"ALTERAR JUROS"_s))
        return false;
    const auto typed = finance::AmountOfText(text);
    if (!typed || typed->isNegative())
        return false;
    m_rate = *typed;
    Money interest;
    for (const QSqlRecord& r : m_rows) {
        const int days = r.value(u"DiasAtrazo"_s).toInt();
        // At the non-zero parameter rate, or when the row is not late, the interest listed on the
        // row is kept. Otherwise it is worked out again for the row's own days: a base of 1000.00
        // at rate 3 gives 1.00 a day, so 10 days add 10.00.
        if ((!m_parameterRate.isZero() && m_parameterRate == m_rate) || days <= 0)
            interest += MoneyOf(r, u"TotJuros"_s).round2();
        else
            interest += TdmFinanceiro::RateOf(base(r), m_rate, 3000) * days;
    }
    m_totalInterest = interest;
    recompute();
    return true;
}

void SettlementDialog::LeaveDaily(const QString& text)
{
    if (const auto v = finance::AmountOfText(text))
        m_daily = v->round2();
    recompute();
}

// In mode 1 a positive daily amount makes recompute replace the value typed here with daily
// interest times days late. In mode 2 the typed value stands and goes straight into the total.
void SettlementDialog::LeaveTotalInterest(const QString& text)
{
    if (const auto v = finance::AmountOfText(text))
        m_totalInterest = v->round2();
    recompute();
}

void SettlementDialog::LeaveNotary(const QString& text)
{
    if (const auto v = finance::AmountOfText(text))
        m_notary = v->round2();
    recompute();
}

void SettlementDialog::LeaveDiscount(const QString& text)
{
    if (const auto v = finance::AmountOfText(text))
        m_discount = v->round2();
    recompute();
}

// Unlike the other amount fields, unreadable text counts as zero here instead of keeping the old
// value. Paying exactly the total is accepted and anything above it is refused. A part payment is
// allowed: 100.00 against 150.00 leaves a difference of 50.00.
bool SettlementDialog::LeavePaid(const QString& text)
{
    const auto v = finance::AmountOfText(text);
    const Money paid = v ? v->round2() : Money();
    if (paid > m_total.round2()) {
        prompts::info(u"VALOR INFORMADO SUPERIOR AO SALDO. FAVOR CORRIGIR"_s, finance::Caption());
        return false;
    }
    m_paid = paid;
    const Money rest = (m_total - m_paid).round2();
    m_difference = rest.isPositive() ? rest : Money();
    recompute();
    m_okEnabled = true;
    return true;
}

// Only the blank test trims the code; the search needs an exact match with an account loaded by
// Open.
bool SettlementDialog::LeaveCashAccount(const QString& code)
{
    if (code.trimmed().isEmpty()) {
        prompts::warning(u"ATENÇÃO!!!\r\n\r\nVocê Precisa Definir o Caixa de Pagamento\r\ndo Título."_s, finance::Caption());
        return false;
    }
    for (const QSqlRecord& a : m_cashAccounts)
        if (a.value(u"Codcaixa"_s).toString() == code)
            return true;
    prompts::warning(u"ATENÇÃO!!!\r\n\r\nO CAIXA "_s + code + u" NÃO ESTÁ CADASTRADO."_s, finance::Caption());
    return false;
}

// Debit and credit forms both count as card forms. A code not found in the loaded payment forms
// counts as no card.
bool SettlementDialog::isCardForm(const QString& code) const
{
    for (const QSqlRecord& f : paymentForms())
        if (f.value(u"Codope"_s).toString() == code)
            return f.value(u"TipDeb"_s).toInt() != 0 || f.value(u"TipCart"_s).toInt() != 0;
    return false;
}

// Refuses only a blank code; it does not look up whether the form exists. The observation is
// changed in place for a card receipt.
bool SettlementDialog::LeavePaymentForm(const QString& code, QString& observation)
{
    if (code.trimmed().isEmpty()) {
        prompts::warning(u"ATENÇÃO!!!\r\n\r\nVocê Precisa Definir a Forma de Pagamento\r\ndo Título."_s, finance::Caption());
        return false;
    }
    // The limit of 50 characters covers the old observation, the fixed text and the customer name
    // together. The fixed text takes 28, so an empty observation leaves room for 22 characters of
    // the name.
    if (m_context.mode == 2 && isCardForm(code))
        observation = (observation + u" Pag. em cartão do Cliente: "_s + m_current.value(u"Nomcli"_s).toString()).left(50);
    return true;
}

// Returns true when the dialog has nothing more to do, which includes the modes that cannot be
// settled here. False means that nothing was committed.
bool SettlementDialog::Confirm(const QString& cashAccount, const QString& paymentForm, const QString& document, const QString& observation)
{
    if (m_context.mode != 1 && m_context.mode != 2) {
        prompts::cancelBox(Prompt::Icon::Information, u"OPÇÃO DESATIVADA"_s, finance::Caption());
        return true;
    }
    if (!m_paid.isPositive()) {
        prompts::warning(u"VALOR INVÁLIDO. POR FAVOR DIGITE UM VALOR VÁLIDO"_s, finance::Caption());
        return false;
    }
    if (!LeaveCashAccount(cashAccount))
        return false;
    QString obs = observation;
    if (paymentForm.trimmed().isEmpty()) {
        LeavePaymentForm(paymentForm, obs);
        return false;
    }
    if (m_rows.isEmpty())
        return false;
    try {
        // All rows are checked before the first write, and both the checks and the postings sit
        // inside one transaction. Returning through an exception skips the commit, so a selection
        // is never left half settled.
        db::Transaction tx(m_finance.Connection());
        // the rows as the list showed them, or nothing is settled
        for (const QSqlRecord& r : m_rows) {
            if (m_context.mode == 1)
                m_finance.RequirePayableAsListed(r);
            else
                m_finance.RequireInstallmentAsListed(TdmFinanceiro::ListedOf(r));
        }
        if (m_context.mode == 1)
            confirmPayables(cashAccount, paymentForm, document, observation);
        else
            confirmReceivables(cashAccount, paymentForm, document, observation);
        tx.commit();
    } catch (const db::ChangedElsewhere& e) {
        prompts::warning(e.message(), finance::Caption());
        return false;
    } catch (const std::exception& e) {
        prompts::error(u"ERRO!!!\r\n\r\nA BAIXA NÃO FOI GRAVADA; NENHUM TÍTULO FOI ALTERADO.\r\n\r\n"_s + QString::fromUtf8(e.what()),
                       finance::Caption());
        return false;
    }
    return true;
}

// Hands the paid amount and the typed charges down the titles, keeping what is left of each.
// Titles after the point where the paid amount reaches zero are not touched.
void SettlementDialog::confirmPayables(const QString& cashAccount, const QString& paymentForm, const QString& document,
                                       const QString& observation)
{
    Money remInterest = m_totalInterest, remNotary = m_notary, remDiscount = m_discount, remPaid = m_paid;
    const Money ratio = m_context.open.isZero() ? Money() : m_discount.div(m_context.open);
    for (int i = 0; i < m_rows.size() && remPaid.isPositive(); ++i) {
        const QSqlRecord& t = m_rows.at(i);
        const bool last = i == m_rows.size() - 1;
        const Money face = MoneyOf(t, u"VLRTIT"_s);
        const Money balance = (face + MoneyOf(t, u"VLRJUR"_s) + MoneyOf(t, u"VLRCAR"_s))
                              - (MoneyOf(t, u"VLRDES"_s) + MoneyOf(t, u"VLRPAG"_s) + MoneyOf(t, u"Vlrpag2"_s));
        Money interest, notary, discount, paid;
        // The last title, or the first whose face value covers what is left, takes all remaining
        // money and charges. Earlier ones take their listed charges and pay their balance. Two
        // titles of 100.00 without charges and 150.00 paid give 100.00 to the first and 50.00 to
        // the second.
        if (last || remPaid <= face) {
            interest = positiveOr0(remInterest);
            notary = positiveOr0(remNotary);
            discount = positiveOr0(remDiscount);
            paid = remPaid.round2();
        } else {
            interest = remInterest.isPositive() ? MoneyOf(t, u"VLRJUR"_s).round2() : Money();
            notary = remNotary.isPositive() ? MoneyOf(t, u"VLRCAR"_s).round2() : Money();
            discount = remDiscount.isPositive() ? face.mul(ratio).round2() : Money();
            paid = balance.round2();
        }
        const int id = t.value(u"idxctp"_s).toInt();
        if (!cashAccount.isEmpty()) {
            TdmFinanceiro::CashBookPosting e;
            e.company = t.value(u"CODEMP"_s).toString();
            e.account = cashAccount;
            e.system = m_session.system;
            e.user = m_session.user;
            e.payable = id;
            e.debit = paid;
            e.documentDate = m_date;
            e.chartAccount = t.value(u"PlanoConta"_s).toString();
            e.description = u"TIT: "_s + t.value(u"NUMDPL"_s).toString() + u' ' + finance::ShortDate(t.value(u"DTAVCT"_s)) + u" - "_s
                            + t.value(u"razsoc"_s).toString().left(40);
            e.paymentForm = paymentForm;
            m_finance.PostCashBookEntry(e);
        }
        TdmFinanceiro::PayablePayment pay;
        pay.paymentCode1 = cashAccount;
        pay.paymentDate = m_date;
        pay.document1 = document;
        pay.observation = observation;
        pay.interest = interest;
        pay.notaryCosts = notary;
        pay.discount = discount;
        pay.amount1 = paid;
        m_finance.SettlePayable(id, pay);
        m_finance.UpdatePayableStatus(id);
        remInterest -= interest;
        remNotary -= notary;
        remDiscount -= discount;
        remPaid -= paid;
        m_finance.WriteAudit(m_session.system, m_session.user,
                             u"Baixando Conta a Pagar - Emp.: "_s + t.value(u"CODEMP"_s).toString() + u" Forn.: "_s
                                 + t.value(u"CODFAB"_s).toString() + u" Vlr.: "_s + face.toPlainText() + u"; Desconto: "_s
                                 + discount.toPlainText() + u"; Juros: "_s + interest.toPlainText() + u"; Cartório: "_s
                                 + notary.toPlainText() + u"; Valor Pago:  "_s + paid.toPlainText() + u" IDXCTP:"_s + QString::number(id));
    }
}

// Works like confirmPayables, but interest is worked out for each row instead of being drawn from
// a running remainder. Only notary charges, discount and the paid amount are carried from row to
// row.
void SettlementDialog::confirmReceivables(const QString& cashAccount, const QString& paymentForm, const QString& document,
                                          const QString& observation)
{
    Money remNotary = m_notary, remDiscount = m_discount, remPaid = m_paid;
    const bool hasOpen = !m_context.open.isZero();
    // Discount and notary charges are shared in proportion to each row's base. A zero open amount
    // gives zero ratios, which avoids a division by zero.
    const Money discountRatio = hasOpen ? m_discount.div(m_context.open) : Money();
    const Money notaryRatio = hasOpen ? m_notary.div(m_context.open) : Money();
    const bool school = m_nucleo.parametro().GetWJXClienteTipoCadastro() == 2;
    QString lastCompany = m_current.value(u"codemp"_s).toString();
    for (int i = 0; i < m_rows.size() && remPaid.isPositive(); ++i) {
        const QSqlRecord& r = m_rows.at(i);
        const bool last = i == m_rows.size() - 1;
        const int days = r.value(u"DiasAtrazo"_s).toInt();
        const bool partPaid = !MoneyOf(r, u"VlrpagTot"_s).isZero();
        const Money b = base(r);
        Money interest, notary, daily;
        // A row with nothing paid yet may keep its listed interest, by the same rule as in
        // LeaveRate. With a fine parameter set, its notary charge comes from the row itself
        // instead of a share of the typed amount.
        if (!partPaid) {
            interest = (!m_parameterRate.isZero() && m_parameterRate == m_rate) || days <= 0 ? MoneyOf(r, u"TotJuros"_s).round2()
                                                                                             : TdmFinanceiro::RateOf(b, m_rate, 3000) * days;
            notary = !m_parameterFine.isZero() ? MoneyOf(r, u"Protesto"_s) : last ? remNotary.round2() : b.mul(notaryRatio).round2();
            daily = TdmFinanceiro::RateOf(b, m_rate, 3000);
        } else {
            // A part-paid row gets no notary charge when a fine parameter is set, and its interest
            // is worked out on the remaining balance without using the listed interest.
            notary = !m_parameterFine.isZero() ? Money() : last ? remNotary.round2() : b.mul(notaryRatio).round2();
            daily = b.mul(m_rate).divInt(3000);
            interest = days > 0 ? TdmFinanceiro::RateOf(b, m_rate, 3000) * days : Money();
        }
        // The last row takes the remainder so that rounding loses no cents. A discount of 10.00
        // over three rows of 100.00 gives 3.33, 3.33 and 3.34.
        const Money discount = last ? remDiscount.round2() : b.mul(discountRatio).round2();
        const Money due = b + interest + notary - discount;
        // Each row receives at most what it owes. With two rows owing 110.00 each and 150.00 paid,
        // the first gets 110.00 and the second 40.00, and it stays partly open.
        const Money paid = due >= remPaid ? remPaid.round2() : due.round2();
        const QString name = r.value(u"Nomcli"_s).toString();
        const QDate venc = db::toDate(r.value(u"venc"_s));
        const QString dueText = finance::ShortDate(r.value(u"venc"_s));
        const QString description = school ? u"MEN:"_s + venc.toString(u"MM/yyyy"_s) + u" - "_s + name.left(40)
                                            : u"PED: "_s + r.value(u"numlote"_s).toString() + u'/' + r.value(u"numparc"_s).toString()
                                                  + u' ' + dueText + u" - "_s + name.left(40);
        TdmFinanceiro::ReceiptRecord rec;
        rec.paymentDate = m_date;
        rec.movementDate = m_date;
        rec.paymentCode1 = cashAccount;
        rec.document1 = document;
        rec.historyNote = observation;
        rec.company = r.value(u"codemp"_s).toString();
        rec.daysLate = days;
        rec.monthlyRate = m_rate;
        rec.dailyInterest = daily;
        rec.totalInterest = interest;
        rec.fine = notary;
        rec.discount = discount;
        rec.amount1 = paid;
        rec.credit = paid;
        rec.movementType = u"E"_s;
        rec.paymentForm = paymentForm;
        rec.till = cashAccount;
        rec.chartAccount = r.value(u"PlanoConta"_s).toString();
        rec.responsible = m_session.user;
        rec.customerName = name;
        rec.origin = r.value(u"numlote"_s).toString();
        rec.instalment = r.value(u"numparc"_s).toString();
        rec.dueText = dueText;
        rec.cashBookDescription = description;
        rec.system = m_session.system;
        m_finance.PostSettlementCashEntries(1, r.value(u"idxcr1"_s).toInt(), rec);
        remNotary -= notary;
        remDiscount -= discount;
        remPaid -= paid;
        // The card title created after the loop is booked to the company of the last row settled.
        lastCompany = rec.company;
        m_finance.WriteAudit(m_session.system, m_session.user,
                             u"Baixando Conta a Receber - Emp.: "_s + rec.company + u"; Vlr.: "_s + MoneyOf(r, u"Valor"_s).toPlainText()
                                 + u"; Desconto: "_s + discount.toPlainText() + u"; Juros: "_s + interest.toPlainText() + u"; Cartório: "_s
                                 + notary.toPlainText() + u"; Valor Pago:  "_s + paid.toPlainText() + u"; idxcr1:"_s
                                 + r.value(u"idxcr1"_s).toString() + u' ' + description);
    }
    // a card or debit receipt is owed by the card operator, net of its fee
    if (m_nucleo.parametro().GetGerarTituloCartDebito() && isCardForm(paymentForm)) {
        // One title covers the whole paid amount, not one per row. A receipt of 200.00 with a 3
        // percent fee gives 200.00 * 97 / 100 = 194.00. It is created before Confirm commits,
        // together with the settlements.
        const Money percentage = m_finance.GetPaymentFormPercentage(paymentForm);
        const Money net = m_paid.mul(Money::fromUnits(100) - percentage).divInt(100);
        m_finance.CreateSingleInstallmentTitle(lastCompany, paymentForm, QString(), document, observation, m_date, net);
    }
}

} // namespace settlement
