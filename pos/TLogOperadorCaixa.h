#pragma once
// The operator shift: one row of tbLogOperadorCaixa per shift of a cashier
// on a till of a store, open while Horfch is null. TCaixa answers the
// questions about the open shift of its company and till; the shift book
// routines open and close the rows.

#include "core/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

class TNucleo;

class TCaixa {
public:
    explicit TCaixa(TNucleo& nucleo) : m_nucleo(nucleo) {}

    bool StateFlag = false;
    QString CompanyCode;   // "00" + store code
    QString TillCode;      // the till number (parameter caixa)
    QString OperatorName;  // full name of the open shift's operator
    QDate OpeningDate;     // opening date of the open shift

    bool HasOpenCashierSession();
    QString GetOpenCashierSessionOperatorName();
    // True when the open shift was opened on another day than the server
    // date the core keeps; with no open shift the opening date is
    // 30/12/1899 and the answer true.
    bool IsOpenCashierSessionFromAnotherDate();
    // 2 Dtaabt, 3 Horabt, 4 VlrSuprimento, 5 RespAbt, 6 Dtafch, 7 Horfch,
    // 8 VlrSangria, 9 Respfch, 10 Nomabv of the employee, any other CodCaixa;
    // dates as dd/mm/yyyy, amounts with two decimals; empty with no shift.
    QString GetOpenCashierSessionField(int kind);
    // The fields of those kinds, in their order, in one read.
    QStringList GetOpenCashierSessionFields(const QList<int>& kinds);

private:
    TNucleo& m_nucleo;
};

class TLogOperadorCaixa {
public:
    TLogOperadorCaixa(TNucleo& nucleo, const QString& company, const QString& till);
    TCaixa& caixa() { return *m_caixa; }

private:
    std::unique_ptr<TCaixa> m_caixa;
};

namespace shiftbook {

// The opening row of a shift (TdtmSistema.OpenShiftLog of the till).
void OpenShiftLog(TNucleo& nucleo, const QString& company, const QString& till, const QString& operatorCode,
                  const QString& operatorName, const QDate& date, const QString& time, Money openingFloat);
// Stamps the open row of company, till and operator (CloseShiftLog).
void CloseShiftLog(TNucleo& nucleo, const QString& company, const QString& till, const QString& operatorCode,
                   const QDate& date, const QString& time, Money withdrawn, const QString& closingName);
// Closes every open shift of the till (any company) with today's date and
// the current time: a shift left open from an earlier day.
void CloseStaleShifts(TNucleo& nucleo, const QString& till, const QDate& today, const QString& time);
// Whether the operator has an open shift on any store and till.
bool OperatorHasOpenShift(TNucleo& nucleo, const QString& operatorCode);

} // namespace shiftbook
