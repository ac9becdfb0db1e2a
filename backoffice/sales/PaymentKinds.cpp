// The payment form's steps per kind of payment: due dates, the split of a
// payment into cheques, instalments, card titles and vouchers, and the
// customer limits.

#include "backoffice/sales/PaymentRules.h"

#include "backoffice/sales/TdtmVenda.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"

namespace payment {

QString texts::LimitNotice(const QString& kind, Money balance)
{
    return QStringLiteral("ATENÇÃO !!!\n\r \n\rVALOR DE PAGAMENTO EM ") + kind +
           QStringLiteral(" ESTÁ ACIMA DO \n\rSALDO DISPONÍVEL PARA ESTE CLIENTE.\n\rQUE É ATUALMENTE DE R$ ") +
           balance.format(u"###,###,##0.00") + QStringLiteral("\n\r") + QStringLiteral("FAVOR CONTACTAR A GERÊNCIA/SUPERVISÃO") +
           QStringLiteral("\n\r") + QStringLiteral("PARA RESOLVER ESTE PROBLEMA. OU UTILIZE") + QStringLiteral("\n\r") +
           QStringLiteral("OUTRA FORMA DE PAGAMENTO.") + QStringLiteral("\n\r") + QStringLiteral(" ") + QStringLiteral("\n\r") +
           QStringLiteral("EM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO");
}

// An injected clock, when set, replaces the server's date for the due dates worked out here.
QDate PaymentRules::Today() const { return m_clock ? m_clock() : m_nucleo.GetServerDate(); }

// Both weekend days move forward to Monday: Saturday by two days, Sunday by one. Holidays are not
// considered.
QDate PaymentRules::MoveOffWeekend(const QDate& d)
{
    switch (d.dayOfWeek()) {
    case Qt::Sunday: return d.addDays(1);
    case Qt::Saturday: return d.addDays(2);
    default: return d;
    }
}

// A sale on 10 March is due on 26 March, and one on 20 December on 11 January. Stepping from the
// first of the month lets addMonths carry the year over. The result is not moved off a weekend.
QDate PaymentRules::FortnightlyDue(const QDate& sale)
{
    if (sale.day() <= 15)
        return QDate(sale.year(), sale.month(), 26);
    const QDate next = QDate(sale.year(), sale.month(), 1).addMonths(1);
    return QDate(next.year(), next.month(), 11);
}

// Chained calls do not recover a lost day: 31 January gives 28 February in a common year, and the
// next call gives 28 March.
QDate PaymentRules::NextMonthDue(const QDate& due)
{
    // QDate::addMonths keeps the day and falls back to the month's last day.
    return due.addMonths(1);
}

QDate PaymentRules::FirstDue(int days) const { return MoveOffWeekend(Today().addDays(days)); }

// Rounds each share by itself, so the shares need not add up to the value: 200.00 in 3 gives
// 66.67, or 200.01 in all. Callers put the difference in the last instalment. A count of zero or
// less returns the value whole, which also avoids the division by zero.
Money PaymentRules::Share(Money value, int count)
{
    if (count <= 0)
        return value;
    return value.div(Money::fromUnits(count)).round2();
}

// Repeats the selection until the sale has a customer. A selection that succeeds without
// identifying anybody leads to another round; only a failed one, or no selector at all, returns
// false.
bool PaymentRules::EnsureSaleCustomer(int mode)
{
    while (m_sale.saleCustomer.isEmpty()) {
        // Nobody chosen ends the attempts: the payment is not registered.
        if (!m_customers || !m_customers->SelectCustomerForSale(m_sale, mode, true))
            return false;
        if (!m_sale.identifiedCustomer.isEmpty())
            m_sale.saleCustomer = m_sale.identifiedCustomer;
    }
    return true;
}

// Returns the customer to write on a title, or an empty string when the current form needs none.
// It also has a side effect: an empty identified customer is filled from the sale customer, and
// Registra_Pagamento_Temporario looks at that field first.
QString PaymentRules::TitleCustomer(bool card)
{
    const PaymentForm* f = Current();
    if (!f)
        return {};
    const bool needs = card ? f->needsCustomer : (f->needsCustomer || f->agreement || f->storeCredit || f->cheque || f->slip);
    if (!needs)
        return {};
    if (m_sale.identifiedCustomer.isEmpty())
        m_sale.identifiedCustomer = m_sale.saleCustomer;
    return m_sale.saleCustomer;
}

// Files the title under the current form and instalment number, so m_current and m_instalment must
// be right before the call. The amount stored is the value argument, not t.value.
void PaymentRules::appendTitle(const QString& customer, const TitleEntry& t, Money value)
{
    m_venda.AppendSessionTitle(m_terminal, m_sale.session, m_current, customer, QString::number(m_instalment), t.bank, t.document,
                               t.agency, t.account, t.card, QString(), t.authorisation, t.batch, t.note, value, value,
                               QDateTime(t.due, QTime()));
}

// With m_cutShares the share is cut instead of rounded: 200.00 in 3 gives 66.66, not 66.67, and
// the last instalment takes the extra cents.
Money PaymentRules::splitShare(Money value, int count) const
{
    if (!m_cutShares || count <= 0)
        return Share(value, count);
    return value.div(Money::fromUnits(count)).truncated(2);
}

// Takes one instalment per call, keeping its place in m_instalment, m_remaining and m_share. With
// cut shares, 100.00 in 3 proposes 33.33, then 33.33, then the remaining 33.34. The user may key
// another value for an instalment, and the rest is divided again over those still to come. Once
// the last is taken, the same call registers the payment line.
SplitStep PaymentRules::takeInstalment(const PaymentEntry& payment, const TitleEntry& t, bool agreement, bool cheque)
{
    SplitStep step;
    const int count = payment.instalments;
    if (count >= m_instalment) {
        if (m_instalment == 1) {
            m_remaining = payment.value;
            m_share = splitShare(payment.value, count);
        }
        const bool last = count == m_instalment;
        TitleEntry title = t;
        if (!cheque)
            title.document = m_sale.saleNumber;
        // The last instalment takes whatever remains, whatever value was keyed for it, so that the
        // titles add up to the payment.
        appendTitle(TitleCustomer(false), title, last ? m_remaining : t.value);
        m_remaining = m_remaining - t.value;
        if (count - m_instalment > 0)
            m_share = splitShare(m_remaining, count - m_instalment);
        ++m_instalment;
        if (cheque) {
            // Cheques are counted from today, not from the previous cheque: with a 30-day interval
            // the second is proposed at 60 days. A weekend shift therefore does not push the later
            // ones back. The plain instalments below do count from the previous due date and carry
            // the shift along.
            step.nextDue = FirstDue(payment.interval * m_instalment);
        } else if (agreement) {
            m_sale.agreementDue = NextMonthDue(m_sale.agreementDue.isValid() ? m_sale.agreementDue : t.due);
            step.nextDue = m_sale.agreementDue;
        } else {
            step.nextDue = MoveOffWeekend(t.due.addDays(payment.interval));
            m_sale.proposedDue = step.nextDue;
        }
        step.lastNext = count == m_instalment;
        step.nextValue = step.lastNext ? m_remaining : m_share;
    }
    if (count < m_instalment) {
        // Done means the instalments have ended, not that the payment was accepted; registered
        // tells whether the line was stored.
        step.done = true;
        step.registered = Registra_Pagamento_Temporario(payment);
    }
    return step;
}

SplitStep PaymentRules::AddCheque(const PaymentEntry& payment, const TitleEntry& cheque)
{
    return takeInstalment(payment, cheque, false, true);
}

SplitStep PaymentRules::AddInstalment(const PaymentEntry& payment, const TitleEntry& instalment)
{
    const PaymentForm* f = Current();
    // Monthly due dates are only for a pure agreement. A form that is also store credit or a slip
    // follows the interval in days.
    return takeInstalment(payment, instalment, f && f->agreement && !f->storeCredit && !f->slip, false);
}

SplitStep PaymentRules::AddProposedInstalments(const PaymentEntry& payment, const QDate& firstDue)
{
    TitleEntry t;
    t.due = firstDue;
    // Before the first instalment m_share is not worked out yet, so the share comes from the
    // payment itself. Later on, the loop resumes with the share left by the previous step.
    t.value = m_instalment == 1 ? splitShare(payment.value, payment.instalments) : m_share;
    for (;;) {
        // each call takes one instalment or, past the last, registers the line
        const SplitStep step = AddInstalment(payment, t);
        if (step.done)
            return step;
        t.due = step.nextDue;
        t.value = step.nextValue;
    }
}

// For an agreement, the fortnightly rule comes first, then a due date already held by the sale,
// and otherwise the date counted in days. The result is remembered as the proposal that
// AcceptDueDateChange compares with.
QDate PaymentRules::FirstInstalmentDue(int days)
{
    const PaymentForm* f = Current();
    QDate due = FirstDue(days);
    if (f && f->agreement) {
        if (m_sale.fortnightlyAgreement)
            due = FortnightlyDue(Today());
        else if (m_sale.agreementDue.isValid())
            due = m_sale.agreementDue;
    }
    m_sale.proposedDue = due;
    return due;
}

bool PaymentRules::AcceptDueDateChange(const QDate& typed)
{
    // Keeping the proposed date never needs permission, and neither does a change while the
    // parameter is off. In both cases proposedDue stays as it was.
    if (!m_nucleo.parametro().GetGeralPedirSenhaAlterarVencCrediario() || typed == m_sale.proposedDue)
        return true;
    if (m_permission && m_permission(QStringLiteral("AtendimentoAlterarDataVencCrediario"))) {
        m_sale.proposedDue = typed;
        return true;
    }
    prompts::warning(texts::DueDateBlocked, texts::Title);
    return false;
}

// Writes the titles not yet taken in one go, without registering the payment line. The share is
// worked out once and the last title absorbs the rounding: 200.00 in 3 gives 66.67, 66.67 and
// 66.66. m_instalment ends at count + 1, so a repeated call adds nothing until it is reset.
void PaymentRules::RegisterCardInstalments(int count, int interval, Money value, const QString& card,
                                           const QString& authorisation, const QString& batch)
{
    const QString customer = TitleCustomer(true);
    for (int i = m_instalment; i <= count; ++i) {
        if (i == 1) {
            m_remaining = value;
            m_share = Share(value, count);
        }
        TitleEntry t;
        // A card is kept by its last four digits only.
        t.card = card.right(4);
        t.authorisation = authorisation;
        t.batch = batch;
        t.due = MoveOffWeekend(Today().addDays(qint64(interval) * i));
        m_instalment = i;
        appendTitle(customer, t, i == count ? m_remaining : m_share);
        m_remaining = m_remaining - m_share;
        m_instalment = i + 1;
    }
}

// Rounds once, at the end: 33.33 at a rate of 7 is 33.33 × 93 / 100 = 30.9969, which gives 31.00.
Money PaymentRules::VoucherNet(Money gross, Money ratePercent)
{
    return gross.mul(Money::fromUnits(100) - ratePercent).div(Money::fromUnits(100)).round2();
}

// Adds one title per voucher and sums the net values in m_ticketTotal; the payment line is not
// registered here. The voucher's number goes in the title's card field.
bool PaymentRules::AddVoucher(const QString& number, Money net)
{
    if (number.trimmed().isEmpty()) {
        prompts::warning(texts::NoVoucher, texts::Title);
        return false;
    }
    TitleEntry t;
    t.card = number.trimmed();
    t.due = Today();
    appendTitle(TitleCustomer(false), t, net);
    m_ticketTotal = m_ticketTotal + net;
    return true;
}

// Starts the vouchers of the current form again: titles and running total go together, or the
// total would still count deleted vouchers.
void PaymentRules::CorrectVouchers()
{
    m_venda.DeleteSessionTitlesOfForm(m_terminal, m_sale.session, m_current);
    m_ticketTotal = Money();
}

// Runs the value through every limit the form's flags call for; a value equal to the balance
// passes. Bonus and loyalty refuse outright, while agreement and store credit can be let through
// by a supervisor after the notice. Only a loyalty refusal fills proposal, with the balance that
// could be used instead.
bool PaymentRules::CheckLimits(Money value, Money* proposal)
{
    const PaymentForm* f = Current();
    if (!f)
        return true;
    const Money v = value.round2();
    const auto supervisor = [this] { return m_permission && m_permission(QStringLiteral("GeralVendaAcimadoLimite")); };
    if (f->bonus && v > m_sale.bonusBalance.round2()) {
        prompts::warning(texts::LimitNotice(QStringLiteral("BÔNUS"), m_sale.bonusBalance), texts::Title);
        return false;
    }
    if (f->loyalty) {
        const Money balance = m_venda.GetLoyaltyBalance(m_sale.saleCustomer);
        if (v > balance.round2()) {
            prompts::warning(texts::LimitNotice(QStringLiteral("CRÉDITO"), balance), texts::Title);
            if (proposal)
                *proposal = balance;
            return false;
        }
    }
    if (f->agreement && v > m_sale.agreementBalance.round2()) {
        prompts::warning(texts::LimitNotice(QStringLiteral("CONVÊNIO"), m_sale.agreementBalance), texts::Title);
        if (!supervisor())
            return false;
    }
    if (f->storeCredit) {
        if (m_sale.identifiedCustomer.isEmpty())
            m_sale.identifiedCustomer = m_sale.saleCustomer;
        // Without a customer service the balance is zero, so a positive value needs the
        // supervisor.
        m_sale.storeCreditBalance = m_customers ? m_customers->StoreCreditAvailable(m_sale.identifiedCustomer) : Money();
        if (v > m_sale.storeCreditBalance.round2()) {
            prompts::warning(texts::LimitNotice(QStringLiteral("CREDIÁRIO"), m_sale.storeCreditBalance), texts::Title);
            if (!supervisor())
                return false;
        }
    }
    return true;
}

} // namespace payment
