/*
 * Builds the payment plan of one purchase note: it turns a typed code into a payment kind, writes
 * one title per payment and checks the sum before closing. Choose sets m_kind, from which append
 * takes the charge type, and restarts the counter, so it comes before the payments. The three Add
 * methods all write through append under the one Key(). Paid asks m_documents for the plan's sum
 * on each call, so Balance and Close do not depend on m_remaining, which serves only to split a
 * value into instalments.
 */
#include "backoffice/purchasing/PurchasePaymentPlan.h"

#include "core/TNucleo.h"
#include "core/TdtmSistema.h"

using namespace Qt::StringLiterals;

namespace paymentplan {

namespace {

QString two(int n) { return QString::number(n).rightJustified(2, u'0'); }

// round2(value / n), half away from zero.
Money shareOf(Money value, int n) { return n <= 0 ? value : value.divInt(n, Money::Rounding::HalfAwayFromZero).round2(); }

} // namespace

QDate MoveOffWeekend(const QDate& d)
{
    if (d.dayOfWeek() == Qt::Sunday)
        return d.addDays(1);
    if (d.dayOfWeek() == Qt::Saturday)
        return d.addDays(2);
    return d;
}

std::optional<Kind> KindOf(const QString& code)
{
    static const QList<Kind> kinds{
        {u"000"_s, u"BOL"_s, Panel::Instalments, true}, {u"001"_s, u"CHE"_s, Panel::Cheque, true},
        {u"002"_s, u"DIN"_s, Panel::Registered, false}, {u"003"_s, u"DUP"_s, Panel::Instalments, true},
        {u"004"_s, u"DEP"_s, Panel::Registered, false}, {u"005"_s, u"TED"_s, Panel::Registered, false},
        {u"006"_s, u"CAR"_s, Panel::Card, true},
    };
    for (const Kind& k : kinds)
        if (k.code == code)
            return k;
    return std::nullopt;
}

QStringList OperationList()
{
    return {u"000   BOLETO"_s, u"001   CHEQUE"_s, u"002   DINHEIRO"_s, u"003   DUPLICATA"_s,
            u"004   DEPÓSITO"_s, u"005   TED"_s, u"006   CARTÃO"_s};
}

PaymentPlan::PaymentPlan(TNucleo& nucleo, const Note& note, const QString& system, const QString& user)
    : m_nucleo(nucleo), m_note(note), m_system(system), m_user(user), m_documents(nucleo)
{
}

// Appending, summing, deleting and opening all use this key, so changing a part of it would put
// rows already written out of reach. The store goes in with "00" before it, whereas the audit text
// carries it bare.
TdtmDocumento::PlanKey PaymentPlan::Key() const { return {u"00"_s + m_note.store, m_note.number, m_note.entryDate, 3}; }

QString PaymentPlan::logTail() const
{
    return m_note.number + u"-"_s + m_note.store + u"-"_s + m_note.entryDate.date().toString(u"dd/MM/yyyy"_s);
}

Money PaymentPlan::Paid() { return m_documents.PlanTotal(Key()); }

Money PaymentPlan::Balance()
{
    // An overpaid plan gives zero here: total 100.00 with 120.00 paid is a balance of 0, and the
    // 20.00 shows up only as the change from Close.
    const Money b = Total() - Paid();
    return b > Money() ? b : Money();
}

void PaymentPlan::Start()
{
    m_documents.DeletePaymentPlan(Key(), m_system, m_user, u"Alterando pagamento da Caompra - Exclusão dos titulos: "_s + logTail());
}

void PaymentPlan::Cancel()
{
    m_documents.DeletePaymentPlan(Key(), m_system, m_user, u"Alterando Pagamento da Compra - Exclusão dos titulos: "_s + logTail());
}

PaymentPlan::ChooseResult PaymentPlan::Choose(const QString& typed)
{
    TdtmSistema log(m_nucleo);
    // Cleared before the code is checked, so after a refused code no kind remains and a running
    // series starts over at instalment 1.
    m_kind.reset();
    m_counter = 1;
    m_remaining = m_share = Money();
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    // A number is padded to three digits: "1" and " 1 " both give "001". Other text stays as
    // typed, so "abc" passes the length test and ends as NotRegistered, while "1234" or an empty
    // text ends as Invalid.
    const QString code = ok && n >= 0 ? QString::number(n).rightJustified(3, u'0') : typed;
    if (code.size() != 3) {
        log.WriteSystemLog(m_system, m_user, u"Escolhida forma de pagamento: Código Inválido! - codope:"_s + code + u";"_s + logTail());
        return ChooseResult::Invalid;
    }
    m_kind = KindOf(code);
    if (!m_kind) {
        log.WriteSystemLog(m_system, m_user, u"Escolhida forma de pagamento não Cadastrada - codope:"_s + code + u";"_s + logTail());
        return ChooseResult::NotRegistered;
    }
    log.WriteSystemLog(m_system, m_user, u"Escolhida forma de pagamento - codope:"_s + code + u"-"_s + m_kind->text + u"; "_s + logTail());
    return ChooseResult::Chosen;
}

void PaymentPlan::append(const QString& number, int instalments, const QDate& due, Money value, const QString& bank,
                         const QString& observation)
{
    TdtmDocumento::Instalment i;
    i.billedCompany = m_note.billedCompany;
    i.supplier = m_note.supplier;
    i.chargeType = m_kind ? m_kind->text : QString();
    i.bank = bank;
    // Invoice 500, second of three instalments, gives the title "500-02/03".
    i.title = m_note.invoice + u"-"_s + number + u"/"_s + two(instalments);
    i.invoice = m_note.invoice;
    i.number = number;
    i.count = two(instalments);
    i.issueDate = m_note.issueDate.startOfDay();
    i.dueDate = due.startOfDay();
    i.value = value;
    i.observation = observation;
    m_documents.AppendInstalment(Key(), i, m_system, m_user, u"Ins. pagamento para documento de comra - "_s + logTail());
}

void PaymentPlan::AddSinglePayment(Money value, int instalments, int days, const QString& bank, const QDate& today)
{
    append(u"01"_s, instalments, today.addDays(days), instalments == 1 ? value : value.round2(), bank, QString());
}

std::optional<PaymentPlan::SeriesStep> PaymentPlan::AddSeriesEntry(Money value, int instalments, Money typed, const QDate& due,
                                                                   const QString& observation, int interval, const QDate& today)
{
    // A call past the last instalment writes nothing; m_counter stays above the count until Choose
    // sets it back to 1.
    if (instalments < 1 || m_counter > instalments)
        return std::nullopt;
    if (m_counter == 1) {
        m_remaining = value.round2();
        m_share = shareOf(value, instalments);
    }
    // The last row ignores the typed amount and takes what is left, so the rows add up to the
    // rounded value. For 100.00 in 3, typing 40.00 first leaves 60.00, and the next offer is 60.00
    // / 2 = 30.00.
    const Money amount = m_counter == instalments ? m_remaining : typed.round2();
    append(two(m_counter), instalments, due, amount, QString(), observation);
    m_remaining -= typed.round2();
    if (m_counter < instalments)
        m_share = shareOf(m_remaining, instalments - m_counter);
    ++m_counter;
    SeriesStep step;
    const bool cheque = m_kind && m_kind->panel == Panel::Cheque;
    // Cheques count from today: with interval 30 the second is offered at today + 60, and a
    // weekend shift does not carry over. The other kinds count from the date of the row just
    // entered, so a shift does carry over.
    step.nextDue = MoveOffWeekend(cheque ? today.addDays(qint64(interval) * m_counter) : due.addDays(interval));
    step.lastIsFixed = m_counter == instalments;
    step.nextOffered = step.lastIsFixed ? m_remaining : m_share;
    step.finished = m_counter > instalments;
    return step;
}

void PaymentPlan::AddCardInstalments(Money value, int instalments, int interval, const QDate& today)
{
    if (instalments < 1)
        return;
    m_remaining = value;
    m_share = shareOf(value, instalments);
    // Each round takes the share off m_remaining, so the last row absorbs the rounding difference:
    // 100.00 in 3 gives 33.33, 33.33 and 33.34.
    for (int n = 1; n <= instalments; ++n) {
        const QDate due = MoveOffWeekend(today.addDays(qint64(interval) * n));
        append(two(n), instalments, due, n == instalments ? m_remaining : m_share, QString(), QString());
        m_remaining -= m_share;
    }
}

PaymentPlan::Finish PaymentPlan::Close(Money* change)
{
    if (!m_documents.OpenPaymentPlan(Key()))
        return Finish::NoPlan;
    const Money paid = Paid();
    if (Total().round2() > paid)
        return Finish::Short;
    if (change)
        *change = paid > Total() ? paid - Total() : Money();
    return Finish::Done;
}

} // namespace paymentplan
