#pragma once
// The requisitions list and the cargo manifest's totals without their
// widgets. A requisition is a Notven row with Status 7 keyed in the
// attendance program; the back office lists and confirms it (Cupom 1). A
// manifest (tbMancar01) carries sale notes (tbMancar02); its header keeps
// the sums of its notes' value, gross weight and volumes.

#include "core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>

class TNucleo;

namespace requisitions {
inline const QString DefaultOrder = QStringLiteral("ORDER BY P1.Numnfi, P1.Dtanfi, E.Razsoc");
// The order clause of a clicked column.
QString OrderFor(int column);
// Requisitions of the period whose requisitioner's name contains `name`
// (or that have no requisitioner) and whose company's name contains
// `company`; Empresa, Fornecedor and the Notven columns.
QList<QSqlRecord> List(TNucleo& nucleo, const QDate& from, const QDate& to, const QString& name, const QString& company,
                       const QString& orderClause = DefaultOrder);
// F4: Cupom 1 on the requisition of that key. Returns the rows changed.
int Confirm(TNucleo& nucleo, const QString& number, const QDateTime& date, const QString& store);
// F5 "PESQUISA DE REQUISIÇÕES": from the day (01/01/1900 when null), the
// number containing `number` and the company's name containing `company`.
QList<QSqlRecord> Search(TNucleo& nucleo, const QString& number, const QDate& from, const QString& company);
} // namespace requisitions

namespace production {
// F5 "PESQUISA DE ORDENS DE COMPOSIÇÃO".
QList<QSqlRecord> Search(TNucleo& nucleo, const QString& number, const QDate& from, const QString& product);
} // namespace production

namespace manifests {
// Highest Codman of the company's cargo manifests (empty text when none).
QString Highest(TNucleo& nucleo, const QString& company);
// The next manifest number of the company, "0000001" to "9999999",
// reserved under the counter "tbMancar01" of the company until the
// editor writes its header: one past both the highest number and the
// last one handed out. Once the highest is "9999999" the sequence has
// started again at "0000001" and follows the numbers handed out.
QString NextNumber(TNucleo& nucleo, const QString& company);

struct Totals {
    Money weight, value;
    int volumes = 0;
};
Totals ReadTotals(TNucleo& nucleo, const QString& manifest, const QDateTime& date, const QString& company);
// Writes the sums of the notes into the header; returns them.
Totals SaveTotals(TNucleo& nucleo, const QString& manifest, const QDateTime& date, const QString& company);

inline const QString DefaultOrder = QStringLiteral("ORDER BY M1.Dtaman, M1.Codman, E.Razsoc");
QString OrderFor(int column);
// The manifests of the period whose company's name contains `company`.
QList<QSqlRecord> List(TNucleo& nucleo, const QDate& from, const QDate& to, const QString& company,
                       const QString& orderClause = DefaultOrder);
// F4: refused ("Manifesto já confirmado Na Expedição") when confirmed.
void Confirm(TNucleo& nucleo, const QString& manifest, const QDateTime& date, const QString& company);
QList<QSqlRecord> Search(TNucleo& nucleo, const QString& number, const QDate& from, const QString& company);

struct Header {
    QString number, company, responsible, carrier, driver;
    QDateTime emission, departure;
};
// Inserts the header (previous key empty: a new manifest, its number
// reserved by NextNumber for its company) or rewrites the one of the previous key, its notes
// following a changed key; the totals from its notes. Returns the number.
QString Save(TNucleo& nucleo, const Header& h, const QString& previousNumber, const QDateTime& previousDate,
             const QString& previousCompany);
// The manifest's notes with the customer (Codcli, Nomcli) and the document
// number, and from the first instalment of the note's receivable the
// payment operation's description (Operacao), the days from the note to
// its due date (Prazo), its bank (Codban) and the credit type's name
// (Nomtip); those are null for a note without a receivable.
QList<QSqlRecord> Notes(TNucleo& nucleo, const QString& manifest, const QDateTime& date, const QString& company);
// The receivable of a manifest line (F8, F9): the instalments whose lot is
// the note, whose title was issued on the note's date, of the note's
// customer and the manifest's company, by due date, title and instalment;
// the first one decides.
QList<QSqlRecord> Receivable(TNucleo& nucleo, const QString& note, const QDateTime& noteDate, const QString& customer,
                             const QString& company);
// F9 on a line (a row of Notes): when the receivable's first instalment is
// paid it is opened again (and a follow-up instalment it produced is
// deleted); in every case the line's received mark is cleared. True when an
// instalment was opened again.
bool ReverseReceipt(TNucleo& nucleo, const QString& manifest, const QDateTime& date, const QString& company, const QSqlRecord& line);
// "RESUMO DE PRODUTOS" of the printout: per product and unit of the notes
// of the manifest, the quantity and total.
QList<QSqlRecord> ProductSummary(TNucleo& nucleo, const QString& manifest);
// Issued sale notes of the period and store (pattern) on no manifest that is
// not cancelled.
QList<QSqlRecord> AvailableNotes(TNucleo& nucleo, const QDate& from, const QDate& to, const QString& number,
                                 const QString& fiscalNumber, const QString& customer, const QString& store);
// Adds the sale notes (Numnfi, Dtanfi, Codloj rows) as lines.
void AddNotes(TNucleo& nucleo, const QString& manifest, const QDateTime& date, const QString& company,
              const QList<QSqlRecord>& notes);
// Deletes the lines and renumbers the rest.
void DeleteNotes(TNucleo& nucleo, const QString& manifest, const QDateTime& date, const QString& company, const QList<int>& lines);
} // namespace manifests
