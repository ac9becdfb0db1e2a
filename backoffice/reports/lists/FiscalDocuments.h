#pragma once
// The fiscal documents of a store for the accountant ("DOCUMENTOS FISCAIS"):
// the entry notes, the exit documents (fiscal coupons, NFC-e, NF-e), and the
// quantities of each product line that entered and left the store, month by
// month or in one summary, with their printouts and sheets.

#include "core/Money.h"
#include "report/ReportDocument.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

namespace fiscaldocuments {

// The choices of "Selecione a Operação", in their order.
enum class Operation { Entries = 0, Exits, Monthly, MonthlySheet, Summary, SummarySheet };

// The chosen establishment: the issuer CNPJ (the first 14 characters of its
// CODCGC), the store (characters 3 and 4 of its Codemp) and its trade name.
struct Establishment {
    QString cnpj, store, name;
};
Establishment EstablishmentOf(const QString& codemp, const QString& codcgc, const QString& nomfan);

// The confirmed entry notes of the store dated in the period, with the
// supplier's legal name and state, by date: numeronf, razsoc, siglaUF,
// dtanfi, codope, vlrnfi, bcicms, vicms.
QList<QSqlRecord> EntryRows(QSqlDatabase db, const QString& store, const QDate& from, const QDate& to);
// The exit documents of the period by type, date and number: the store's
// fiscal coupons before 01/08/2015 ("CUPOM"), the production NFC-e and NF-e
// of the issuer authorised, cancelled or denied (the CFOPs 1102 and 2102 left
// out); cancelled and denied documents with ICMS base and value 0. Columns
// Tipo, Finalidade, NumeroNf, Nomcli, SiglaUF, Dtanfi, codope, situacao,
// vlrnfi, bcicms, vicms.
QList<QSqlRecord> ExitRows(QSqlDatabase db, const Establishment& e, const QDate& from, const QDate& to);
// Per product line of the store (names beginning "*" left out), for each
// month of the start date's year: the entries of the month and the exits of
// the month inside the period; codlin, linha, und, Inicial, EntJan, SaiJan
// ... EntDez, SaiDez, Atual. Every line opens at 0.
QList<QSqlRecord> MonthlyMovementRows(QSqlDatabase db, const Establishment& e, const QDate& from, const QDate& to);
// Per product line of the store: LINHA, PRODUTO, UND, INICIAL (0), ENTRADAS
// and SAIDAS of the period, SALDO (the store's current stock), CUSTO (the
// quantity-weighted entry cost of the period); with onlyMoved the lines
// without entries and exits are left out.
QList<QSqlRecord> SummaryMovementRows(QSqlDatabase db, const Establishment& e, const QDate& from, const QDate& to, bool onlyMoved);

// The four layouts (A4 landscape).
report::Document EntriesDocument(const QList<QSqlRecord>& rows, const QString& storeName, const QDate& from, const QDate& to,
                                 const QDateTime& printed);
report::Document ExitsDocument(const QList<QSqlRecord>& rows, const QString& storeName, const QDate& from, const QDate& to,
                               const QDateTime& printed);
report::Document MonthlyMovementDocument(const QList<QSqlRecord>& rows, const QString& storeName, const QDateTime& printed);
report::Document SummaryMovementDocument(const QList<QSqlRecord>& rows, const QString& storeName, const QDateTime& printed);

// The exit report's totals: "TOTAL CONTÁBIL" and "TOTAL BASE" count the
// finality "NORMAL" up, "DEVOLU" down and any other 0; "TOTAL ICMS" counts
// "DEVOLU" down and any other up.
Money AccountingShare(const QString& finality, Money value);
Money IcmsShare(const QString& finality, Money value);

// The movement sheets in the program's Temp folder, with their heading line.
QString MovementSheetPath(bool summary);
void WriteMovementSheet(const QString& path, const QList<QSqlRecord>& rows, bool summary);

} // namespace fiscaldocuments
