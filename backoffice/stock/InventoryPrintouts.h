#pragma once
// The inventory's page layouts on the report layer: the conference list
// used while counting, the blind count sheet for counting on paper and the
// divergence report (landscape).

#include "report/ReportDocument.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

namespace inventoryprint {

// The lines (CODPRD/Cod_Produto, DESPRD, QTD_SIS) under "Código",
// "Descrição", "Fabricante", "Estoque"; the quantity with decimals places.
report::Document ConferenceList(const QList<QSqlRecord>& lines, const QString& title, const QString& tradeName, int decimals,
                                const QDateTime& printed);
// The rows of BlindSheetRows: running item numbers from 1, the bar code,
// the description, the unit and four boxes written by hand.
report::Document BlindSheet(const QList<QSqlRecord>& rows, const QString& number, const QDateTime& printed);
// The blind sheet's lines of an inventory, in description order (lines of
// a product line the catalogue lacks are left out).
QList<QSqlRecord> BlindSheetRows(QSqlDatabase db, const QString& company, const QString& number);
// The divergent products (ListDivergentItems) with the sums of the system
// and counted quantities and of their difference.
report::Document DivergenceReport(const QList<QSqlRecord>& rows, const QString& subtitle, const QDateTime& printed);

} // namespace inventoryprint
