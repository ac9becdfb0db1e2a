#pragma once
// A sale document's instalment plan (tbContasReceber) and the receivable
// title its rows of one payment form become (tbContas00, tbContas01). The
// till's finalisation (sp_Insert_Pagamento) and the sale routines of the
// back office (TdmFinanceiro) write both through these two routines.

#include "core/Money.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

namespace schema::procedures {

// One instalment of a sale document's plan.
struct SaleInstalment {
    QString store, number;   // the document
    QDateTime date;          // the document's date
    QString paymentForm;     // Codope
    QString instalment;      // numparc
    Money value;             // valparc, as given
    QDateTime due;           // dtavct
    QString bank, agency, account;
    QString documentNumber;  // numdoc
    QString cardNumber;      // only its last four digits are kept
    QString authorisation, batch, note;
    bool billed = false;     // Faturado: the form bills automatically
    QString customer;
};
// The instalment of a session title (a tbTitulo row) of the document: form,
// number, value, due date, bank data, card, authorisation, note and
// customer; the document and batch numbers and the billed flag are the
// caller's.
SaleInstalment sessionTitleInstalment(const QSqlRecord& title, const QString& store, const QString& number, const QDateTime& date);
void insertSaleInstalment(QSqlDatabase db, const SaleInstalment& i);
// The receivable title of the document's plan rows of one payment form: one
// title per customer (tbContas00) with its instalments (tbContas01), keys and
// numbers taken as the highest plus one under the tbContas00 counter; a
// plan without rows of the form writes nothing. One transaction.
void generateReceivableTitle(QSqlDatabase db, const QString& store, const QString& number, const QDateTime& date,
                             const QString& paymentForm);

} // namespace schema::procedures
