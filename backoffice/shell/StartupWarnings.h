#pragma once
// The warnings shown once after the login: stock rows below the minimum,
// above the maximum, idle, missing or negative, and payables and
// receivables late or due, each under its flag of the user's profile.

#include <QString>

class TNucleo;

namespace startup {

// Clears the empty date (30/12/1899) from dt_ent and dt_sai of Estoq.
void qry_Ajuste_Inicial(TNucleo& nucleo);

// The text of each box ("ATENÇÃO" + lines); empty when nothing is shown.
QString StockWarningText(TNucleo& nucleo, const QString& profileCode);
QString FinanceWarningText(TNucleo& nucleo, const QString& profileCode);

// The whole step: the adjustment, then one warning box for stock and one
// for finance when there is something to say. No profile: nothing.
void RunStartupWarnings(TNucleo& nucleo, const QString& profileCode);

} // namespace startup
