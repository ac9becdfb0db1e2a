#pragma once
// The clothing edition's inventory printouts: the detailed list of a stock
// count by sector and line with the previous count's difference
// ("Dif.Ant.") and the line footers, and the summary by line with the sale
// price columns and their sums.

#include "report/ReportDocument.h"

#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>

namespace vestrane {

// TfrmrelAjustesGrupo of the edition (rows of Sp_Itens_Inventario).
report::Document EditionAdjustmentsDocument(const QList<QSqlRecord>& rows, const QString& title, const QString& store,
                                            const QDateTime& printed);
// TfrmrelAjustesporLinha of the edition (rows of Sp_Itens_Inventario_Resumido).
report::Document EditionLineSummaryDocument(const QList<QSqlRecord>& rows, const QString& title, const QString& store,
                                            const QDateTime& printed);

} // namespace vestrane
