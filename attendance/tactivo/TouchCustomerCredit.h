#pragma once
// The touch sale's customer credit check after a customer was identified:
// the agreement's due date (the company's closing day, one month on when
// that day has passed, one more after the closing and one more after the
// delivery when the company says so; the shift's opening day when it makes
// no date) and, for a customer with overdue debt, the "SALE LOCKED" warning
// with the agreement and store-credit limits at zero. The sale goes on.

#include "core/Money.h"

#include <QString>

class TNucleo;
class Tdmclientes;

namespace attendance {
class AttendanceScreenRules;
}

namespace tactivo {

class TouchCustomerCredit {
public:
    TouchCustomerCredit(TNucleo& nucleo, Tdmclientes& customers, attendance::AttendanceScreenRules& rules);

    // The sale's customer (already loaded) checked; false when locked.
    bool CheckCustomerCredit(const QString& code);
    static QString LockedText(Money overdue);

private:
    TNucleo& m_nucleo;
    Tdmclientes& m_customers;
    attendance::AttendanceScreenRules& m_rules;
};

} // namespace tactivo
