#pragma once
// The printouts of the company cash book and of the chart of accounts, drawn
// on the report layer as A4 sheets: the statement "Extrato de Caixa", the
// transaction balance "Saldo de Transações", the period and future cash
// flows, the totals by chart account ("MOVIMENTO DE CAIXA") and the yearly
// matrix ("MOVIMENTO DE CAIXA ANUAL"). Amounts print "###,###,##0.00".

#include "backoffice/finance/TdmFinanceiro.h"
#include "core/RowSet.h"
#include "report/ReportDocument.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace cashbook {

// The payment form's name of a code (TdmFinanceiro::GetPaymentFormName).
using PaymentFormName = std::function<QString(const QString& code)>;

// The list's entries with the opening balance in the page header and the
// summary SALDO INICIAL + CRÉDITO - DÉBITO = SALDO FINAL.
report::Document StatementSheet(const RowSet& entries, const QString& title, const QString& heading,
                                const TdmFinanceiro::CashStatementSummary& summary, const PaymentFormName& paymentName,
                                const QDateTime& printedAt);
// The list's entries with the running balance from zero and the totals.
report::Document TransactionBalanceSheet(const RowSet& entries, const QString& title, const QString& heading,
                                         const PaymentFormName& paymentName, const QDateTime& printedAt);
// The rows of a cash flow (Data, SaldoIni, Receber, Pagar, SaldoDia,
// SaldoFin) with the sums and the day balance over the money in (0 % when
// nothing came in).
report::Document CashFlowSheet(const RowSet& days, const QString& title, const QString& companyLine, const QDateTime& printedAt);
// The totals by chart account, a subtotal per side and the total.
report::Document CashByAccountSheet(const RowSet& accounts, const QDateTime& printedAt);
// The year's matrix (landscape), rows shaded by turns from the second.
report::Document AnnualCashSheet(const RowSet& accounts, const QString& companyName, int year, const QDateTime& printedAt);

// The running balance after each entry: credits added, debits taken, from 0.
QList<Money> RunningBalances(const RowSet& entries);

} // namespace cashbook
