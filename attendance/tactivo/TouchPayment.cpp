/*
 * Takes the payment of a sale as a cash and a card amount and stores them as temporary payments of
 * the session. Showing the dialog wipes earlier payments and fixes the amount due, which the
 * balance text and the final check both rely on. Accepting checks the sum, then the payment forms,
 * and only then writes. The paid total is read back from the stored payments rather than added up
 * here.
 */
#include "attendance/tactivo/TouchPayment.h"

#include "attendance/AttendanceScreenRules.h"
#include "backoffice/sales/TdtmVenda.h"
#include "core/Db.h"
#include "core/TNucleo.h"
#include "core/Tmsn.h"

using namespace Qt::StringLiterals;

namespace {
// The touch dialogs show their amounts with a decimal point.
const NumberSeparators kPoint{QLatin1Char('.'), QLatin1Char(',')};
}

namespace tactivo {

TouchPayment::TouchPayment(TNucleo& nucleo, TdtmVenda& venda, attendance::AttendanceScreenRules& rules)
    : m_nucleo(nucleo), m_venda(venda), m_rules(rules)
{
}

QString TouchPayment::ShortText()
{
    return u"Sum of Payments Less than Total Buy!!!\n\rPlease Check Every Payment Again."_s;
}

QString TouchPayment::NoPaymentText()
{
    return u"You Need to Define the Form of Payment!!!"_s;
}

QString TouchPayment::UnregisteredFormText(const QString& form)
{
    return u"Payment Form "_s + form + (form == u"001"_s ? u" (Cash)"_s : u" (Card)"_s)
           + u" Is Not Registered!!!\n\rPlease Register It on the Auxiliary Registration Screen, Payments Guide."_s;
}

Money TouchPayment::Show()
{
    attendance::AttendanceState& st = m_rules.state();
    m_venda.ClearSessionPayments(st.terminal, st.session);
    m_venda.ClearSessionTitles(st.terminal, st.session);
    // Recalculated after the removal, so the amount due is not based on the old payments.
    m_rules.totals().RecalculateSaleTotals();
    st.figures.paid = m_venda.SumTemporaryPayments(st.terminal, st.session);
    st.paymentRegistered = false;
    m_amount = st.figures.netTotal().round2();
    return m_amount;
}

// With 50 due, 20 in cash and 10 by card leave "20.00"; paying more than is due shows "0.00", not
// a negative figure.
QString TouchPayment::BalanceText(Money cash, Money card) const
{
    const Money left = m_amount - (cash + card);
    return left.isPositive() ? left.format(u"##0.00", kPoint) : u"0.00"_s;
}

Money TouchPayment::standardDiscount(const QString& form)
{
    return Money::fromDb(db::scalar(m_venda.connection(), u"SELECT descpadrao FROM Operac WHERE Codope = ?"_s, {form}));
}

TouchPayment::Outcome TouchPayment::Ok(Money cash, Money card)
{
    // More than the amount due is accepted; just a shortfall is refused.
    if (cash + card < m_amount) {
        Tmsn::ShowNoticeDialog(ShortText(), 12);
        return Outcome::Short;
    }
    attendance::AttendanceState& st = m_rules.state();
    const QDateTime today = m_nucleo.GetServerDate().startOfDay();
    const std::pair<const char16_t*, Money> parts[] = {{u"001", cash}, {u"002", card}};
    // a payment stored under a form the database does not have would reach
    // the documents and the cash summary without a name
    for (const auto& [form, value] : parts) {
        const QString code = QString::fromUtf16(form);
        if (value.isPositive() && !db::fetchOne(m_venda.connection(), u"SELECT Codope FROM Operac WHERE Codope = ?"_s, {code})) {
            Tmsn::ShowNoticeDialog(UnregisteredFormText(code), 12);
            return Outcome::UnregisteredForm;
        }
    }
    // A separate pass, so that both forms are checked before either is stored. With 30 in cash, 20
    // by card and "002" missing, the cash is not left behind on its own.
    for (const auto& [form, value] : parts) {
        if (!value.isPositive())
            continue;
        const QString code = QString::fromUtf16(form);
        m_venda.AppendSessionPayment(st.terminal, st.session, code, st.customer.code, QString(), QString(), QString(), QString(),
                                     value, Money(), standardDiscount(code), 1, 0, 0, today);
    }
    st.figures.paid = m_venda.SumTemporaryPayments(st.terminal, st.session);
    // In exchange mode a sale may close with nothing paid, for instance when no amount is due.
    if (st.figures.paid.isZero() && !st.exchangeMode) {
        Tmsn::ShowNoticeDialog(NoPaymentText(), 12);
        return Outcome::NoPayment;
    }
    // Set after every check has passed, so the earlier exits leave the flag as it was.
    st.paymentRegistered = true;
    return Outcome::Done;
}

} // namespace tactivo
