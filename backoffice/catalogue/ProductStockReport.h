#pragma once
// The stock report of the products list (F3, TfrmrelProdutosPaisagem): the
// listed rows on A4 landscape sheets, with no price (kind 0), the cost
// (kind 1) or the sale price (kind 2), their line totals and the sums.

#include "report/ReportDocument.h"

#include <QDateTime>
#include <QList>
#include <QSqlRecord>

namespace catalogue {

// Empty rows make no report (the list says so); the layout is in
// millimetres, one band a row, silver and white by turns.
report::Document ProductStockReport(const QList<QSqlRecord>& rows, int kind, const QString& companyName,
                                    const QDateTime& printedAt);

} // namespace catalogue
