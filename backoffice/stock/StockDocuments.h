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
} // namespace requisitions

namespace manifests {
struct Totals {
    Money weight, value;
    int volumes = 0;
};
Totals ReadTotals(TNucleo& nucleo, const QString& manifest, const QDateTime& date, const QString& company);
// Writes the sums of the notes into the header; returns them.
Totals SaveTotals(TNucleo& nucleo, const QString& manifest, const QDateTime& date, const QString& company);
} // namespace manifests
