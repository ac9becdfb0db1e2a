#pragma once
// The touch attendance's payment entry without its window: the amount of
// the sale split between cash ("001") and card ("002") on the number pad,
// kept as the session's temporary payments that the confirmation turns
// into the document's payments. No instalments, terms or credit checks.

#include "core/Money.h"

#include <QString>

class TNucleo;
class TdtmVenda;

namespace attendance {
class AttendanceScreenRules;
}

namespace tactivo {

class TouchPayment {
public:
    TouchPayment(TNucleo& nucleo, TdtmVenda& venda, attendance::AttendanceScreenRules& rules);

    // FormShow: the change 0, the session's payments and titles removed;
    // the amount to pay.
    Money Show();
    Money amount() const { return m_amount; }
    // What the balance label shows: amount - (cash + card), "0.00" when
    // nothing is left.
    QString BalanceText(Money cash, Money card) const;

    enum class Outcome { Short, NoPayment, UnregisteredForm, Done };
    // OKClick: short of the amount refused ("Sum of Payments Less than
    // Total Buy!!!"); the two amounts above zero appended; nothing appended
    // on a sale without returned lines refused ("You Need to Define the
    // Form of Payment!!!"); an amount whose payment form ("001" cash,
    // "002" card) is not registered refused before anything is stored;
    // else the payment is done.
    Outcome Ok(Money cash, Money card);

    static QString ShortText();
    static QString NoPaymentText();
    static QString UnregisteredFormText(const QString& form);

private:
    Money standardDiscount(const QString& form);

    TNucleo& m_nucleo;
    TdtmVenda& m_venda;
    attendance::AttendanceScreenRules& m_rules;
    Money m_amount;
};

} // namespace tactivo
