#pragma once
// The cash day's opening date check: the cashier confirms the date and
// time of the cash day at every start; a date other than the open shift's
// movement date is refused, a confirmed one sets the computer's clock.

#include <QString>

class TNucleo;

class CashDayCheck {
public:
    // company "00" + store, the till number
    CashDayCheck(TNucleo& nucleo, const QString& company, const QString& till);

    // Checa_Val_Data: false (after its box) when an open shift was opened on
    // another day than the core's working date, or when the date typed
    // differs from the open shift's opening date.
    bool Checa_Val_Data(const QString& dateText);
    // Enter in the time: the check, then the clock set to date + time.
    // False when the check refused (the focus goes back to the date).
    bool Confirm(const QString& dateText, const QString& timeText);

    static const QString& invalidDateText();

private:
    TNucleo& m_nucleo;
    QString m_company;
    QString m_till;
};
