#pragma once
// The receivables of a sale document as the sale routines write, check and
// remove them: its instalment plan (tbContasReceber) and the receivable
// titles its plan rows of one payment form become (tbContas00, tbContas01),
// written as the till's finalisation writes them. Settling those titles is
// the finance module's (backoffice/finance/TdmFinanceiro.h).

#include "schema/procedures/SaleReceivables.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

class TNucleo;

class DocumentReceivables {
public:
    explicit DocumentReceivables(TNucleo& nucleo);

    // --- the instalment plan of a sale document (tbContasReceber)
    using SaleInstallment = schema::procedures::SaleInstalment;
    void InsertSaleInstallment(const SaleInstallment& i);
    void DeleteSaleInstallments(const QString& number, const QString& store, const QDateTime& date);

    // The receivable title of the document's plan rows of one payment form:
    // one open title per customer of those rows (company "00" + store, batch
    // = the number, issued on the document's date, first due date the
    // earliest, value the sum) with its instalments, the keys and title
    // numbers taken under the counter "tbContas00" the document routines
    // hold (the routine the till's finalisation runs). No plan row of the
    // form writes nothing.
    void GenerateReceivableTitleFromDocument(const QString& store, const QString& number, const QDateTime& date,
                                             const QString& paymentForm);
    // The receivables of a sale document: its tbcontasreceber rows, then the
    // instalments and the titles of its batch (company "00" + store, issued
    // on the document's date, batch = the number), in one transaction; then
    // the audit text.
    void DeleteDocumentReceivables(QSqlDatabase db, const QString& store, const QString& number, const QString& auditText,
                                   const QString& system, const QString& user, const QDateTime& date);
    // True when a plan row of the document and payment form matches a
    // settled instalment (origin number, customer, instalment and value).
    bool IsDocumentInstallmentSettled(const QString& store, const QString& number, const QDateTime& date,
                                      const QString& paymentForm);

private:
    QSqlDatabase connection() const;

    TNucleo& m_nucleo;
};
