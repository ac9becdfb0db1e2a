#pragma once
// The voucher of a cash operation (UConstrutor_Rel_Win's withdrawal and
// supply slip): the receipts of receivables at the store ("COMPROVANTE DE
// PAGAMENTO", "COMPROVANTE UNIFICADO") and the till's withdrawals and
// supplies. Layout 0 is the 40-column voucher, written as a text document
// and sent to the text printer ([Orcamento] PATH_PRINT), every copy of
// every voucher in one job, the paper cut after each copy when the
// parameter checkoutAtivarGuilhotinaSweda is on; layout 1 the A4 sheet with
// two copies of the voucher, shown in the preview.

#include "report/ReportDocument.h"

#include <QList>
#include <QString>
#include <QStringList>

class TNucleo;

namespace cashslips {

struct CashSlip {
    QString title;
    QString operation;       // who or what the operation is for
    QString value;           // already formatted
    QString date, time;
    QString reason;
    QString tillCaption;     // under the first signature rule
    QString managerCaption;  // under the second
};

// The 40 columns of a voucher, line by line.
QStringList SlipLines40(const CashSlip& slip);
// The A4 sheet of each voucher: the voucher twice, one under the other.
report::Document SlipDocument80(const QList<CashSlip>& slips);

// Layout 0 (40 columns, text printer) or 1 (A4, preview); any other layout
// prints nothing. The text document is the file "COMPROVANTE.TXT" of the
// program's Temp folder. False when the voucher did not reach the printer
// (the reason was shown).
bool PrintCashWithdrawalSupplySlip(TNucleo& nucleo, int layout, const QList<CashSlip>& slips, int copies);

} // namespace cashslips
