#pragma once
// The operator shifts of the tills (tbLogOperadorCaixa): the shift a till
// has open, which the sale, receivable and register screens read.

#include <QString>

class TNucleo;

namespace tillshifts {

// One field of the till's open operator shift: 1 operator code, 2 opening
// date, 3 opening time, 4 change fund, 5 who opened, 6 closing date, 7
// closing time, 8 withdrawals, 9 who closed, 10 the operator's short name,
// 11 the till. Empty when none is open, unchanged for a field number
// outside 1 to 11.
void OpenShiftField(TNucleo& nucleo, int field, const QString& company, const QString& till, QString& text);

} // namespace tillshifts
