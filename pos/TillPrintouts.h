#pragma once
// The till's own page printouts, besides the fiscal coupon: the card
// payment (TEF) receipt on the 80 mm roll, the customer return note, the
// daily cash summary in 40 or 80 columns and the store-cash expenses
// report. Each builds its layout on the report layer and goes to the
// program's page output: the receipt straight to the printer, the others
// to the preview on the printer the operator picks.

#include "pos/CashLists.h"
#include "report/Bands.h"

#include <QDate>
#include <QString>

class TNucleo;

namespace tillprint {

// At the sale screen's start: the text-printer port (portaImpressora) and
// the number of coupon copies (copiasCupom, at least 1) of the program.
void LoadPrinterSettings(TNucleo& nucleo);
// The program's current number of coupon copies (as the print set-up left
// it), at least 1.
int CouponCopies();

// TfrmRelComprovanteTEF: one page of the 78.6 mm roll with the receipt's
// whole text in qrComprovanteTEF (Consolas 6 pt bold, growing with it).
report::Layout TefReceipt(const QString& text);
// Prints one copy of the receipt on the system's printer, no preview; false
// (the receipt file stays for the next pass) when no printer is available
// or the job is refused, with the reason shown.
bool PrintTefReceipt(const QString& text);

// TFrmrelNotaDevolucaoCliente over the document's rows (Notven with its
// Iteven items, Fornecedor, Transportadora, Empresa).
report::Layout CustomerReturnNote(const report::DataSet& rows, const QString& company);
// The document of the number, date ("dd/MM/yyyy"), store and status (text of
// an integer); a missing one reads no rows.
QList<QSqlRecord> ReturnNoteRows(TNucleo& nucleo, const QString& number, const QString& store, const QString& dateText,
                                 const QString& statusText);
// Previews the return note with the number of coupon copies.
void PrintCustomerReturnNote(TNucleo& nucleo, const QString& number, const QString& store, const QString& dateText,
                             const QString& statusText);

// TfrmRelResumoCaixaporDia40 ("RESUMO DIÁRIO - GERENCIAL", the company
// block, till, period and operator above the rows) and TfrmRelResumoDia
// ("MOVIMENTO DIÁRIO DE CAIXA", store, period and operator, the totals
// line) over the summary's rows.
report::Layout DailySummary40(TNucleo& nucleo, const report::DataSet& rows, const QString& till, const QString& operatorCode,
                              const QString& operatorName, const QDate& start, const QDate& end);
report::Layout DailySummary80(TNucleo& nucleo, const report::DataSet& rows, const QString& operatorName, const QDate& start,
                              const QDate& end);
// The summary's rows as a layout's data set (Data, Pagto, Valor).
report::TableDataSet DailySummaryData(const QList<dailysummary::Row>& rows);
// Reads the summary and previews it in 40 or 80 columns.
void PrintDailyCashSummary(TNucleo& nucleo, const QString& store, const QString& till, const QString& operatorCode, int columns,
                           const QDate& end, const QDate& start, const QString& operatorName);

// The expenses report (TfrmrelAnaliticoPC) of the store cash book for the
// account range and period: asks for the synthetic form, then previews.
void PrintCashExpensesReport(TNucleo& nucleo, const QString& firstAccount, const QString& lastAccount, const QDate& start,
                             const QDate& end);

} // namespace tillprint
