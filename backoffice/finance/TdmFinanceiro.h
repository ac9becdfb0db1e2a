#pragma once
// The finance data module of the back office. It holds, for now, the two
// receivable updates the start-up runs on the first start of the day in a
// store: the days late of every instalment, then interest, fine and balance
// of the open unpaid ones.

#include "core/Money.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <cstdint>

class TNucleo;

class TdmFinanceiro {
public:
    explicit TdmFinanceiro(TNucleo& nucleo);

    // DiasAtrazo of tbcontas01, from today's server date: open instalments
    // due up to 3650 days ahead count the days since Venc; open part-paid
    // ones paid after Venc count the days since Dtapag (never below 0);
    // settled ones the days from Venc to Dtapag.
    void UpdateAllDaysLate();
    // With the workstation's monthly interest rate above 0: TotJuros =
    // round(Valor x rate / 3000, 2) x DiasAtrazo on late open unpaid
    // instalments whose payment form's credit type charges interest; with the
    // fine rate above 0: Protesto = round(Valor x rate / 100, 2) on late open
    // unpaid instalments; then Saldo = round(Valor - Desconto + TotJuros +
    // Protesto - Vlrpag, 2) on open unpaid instalments.
    void UpdateReceivableCharges();

    // The receivables of a sale document: its tbcontasreceber rows, then the
    // instalments and the titles of its batch (company "00" + store, issued
    // on the document's date, batch = the number), in one transaction; then
    // the audit text.
    void DeleteDocumentReceivables(QSqlDatabase db, const QString& store, const QString& number, const QString& auditText,
                                   const QString& system, const QString& user, const QDateTime& date);

    // Payables, receivable instalments and company cash movements of a company.
    int CountCompanyFinanceRows(QSqlDatabase db, const QString& company);

    // round(value x rate / divisor, 2), half away from zero, exact.
    static Money RateOf(Money value, Money rate, int64_t divisor);

private:
    TNucleo& m_nucleo;
};
