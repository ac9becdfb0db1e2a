#pragma once
// Product labels on sheets of adhesive labels: the five sheet layouts
// ("tpEtiquetaLaser" 0 to 4) drawn on the report layer's page model, one
// label per sheet row of tbEtiquetas2, laid out across the sheet's columns
// and then down its rows.

#include "backoffice/stock/ProductLabels.h"
#include "report/ReportDocument.h"

#include <QList>

#include <optional>

namespace laserlabels {

struct Layout {
    QString name;
    QSizeF paperMm;
    double top, bottom, left, right, columnGap;
    double labelHeight, labelWidth;
    int columns;
};

// The layout of a tpEtiquetaLaser value; nullopt outside 0 to 4.
std::optional<Layout> layout(int kind);
// Labels that fit one sheet: its columns times the rows its height holds.
int labelsPerSheet(const Layout& l);
// Where label `index` of a sheet sits, in millimetres from the page's corner.
QRectF labelRect(const Layout& l, int index);
// The document of the labels ("Etiqueta de Produtos"); nullopt for a kind
// outside 0 to 4, which prints nothing.
std::optional<report::Document> sheetDocument(const QList<ProductLabels::SheetLabel>& labels, int kind);

} // namespace laserlabels
