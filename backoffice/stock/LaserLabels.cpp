/*
 * Places product labels on sheets of adhesive paper. A kind selects both a sheet geometry from
 * layout and a set of text fields from fieldsOf, and sheetDocument combines them: it finds each
 * label's cell on the sheet and draws the fields at offsets from the cell's corner. The two tables
 * are keyed by the same numbers, so a new kind needs an entry in both. Nothing is kept between
 * calls.
 */
#include "backoffice/stock/LaserLabels.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace laserlabels {

namespace {

// One text on a label. The position and size are millimetres from the label's top left corner, not
// the page's, and points is the font size.
struct Field {
    enum Text { Line, ReferenceDashColour, Size, Barcode, Reference, Colour, SizeWithTitle, RefAndColourTitled } text;
    double left, top, width, height, points;
    bool bold;
    // Defaults to false so that table entries may leave it out; the barcode entries are the ones
    // that set it.
    bool centred = false;
};

QString fieldText(Field::Text t, const ProductLabels::SheetLabel& s)
{
    switch (t) {
    case Field::Line: return s.line;
    case Field::ReferenceDashColour: return s.reference + u" - "_s + s.colour;
    case Field::Size: return s.size;
    // The barcode is drawn as its text in the same font as the other fields, not as bars.
    case Field::Barcode: return s.barcode;
    case Field::Reference: return s.reference;
    case Field::Colour: return s.colour;
    case Field::SizeWithTitle: return u"Tam: "_s + s.size;
    case Field::RefAndColourTitled: return u"REF.: "_s + s.reference + u" - COR: "_s + s.colour;
    }
    return QString();
}

QList<Field> fieldsOf(int kind)
{
    using F = Field;
    switch (kind) {
    case 0:
        return {{F::Line, 0.79, 1.06, 61.91, 3.97, 8, true},
                {F::ReferenceDashColour, 0.79, 5.03, 61.91, 3.97, 8, true},
                {F::Size, 32.54, 9.79, 29.90, 10.05, 24, true},
                {F::Barcode, 0.79, 20.64, 61.91, 3.97, 8, true, true}};
    case 1:
        return {{F::Line, 0.79, 1.32, 45.24, 3.97, 8, false},
                {F::Reference, 0.79, 5.82, 45.24, 3.97, 8, false},
                {F::Colour, 0.79, 10.58, 45.24, 3.97, 8, false},
                {F::SizeWithTitle, 0.79, 14.82, 45.24, 3.97, 8, false},
                {F::Barcode, 0.79, 19.84, 45.24, 5.03, 10, true, true}};
    case 2:
        return {{F::Line, 1.59, 0.53, 64.56, 3.18, 7, true},
                {F::RefAndColourTitled, 1.59, 3.97, 64.56, 3.18, 7, true},
                {F::Size, 19.84, 7.94, 29.90, 11.91, 28, true},
                {F::Barcode, 0.79, 19.84, 65.09, 5.03, 10, true, true}};
    case 3:
        return {{F::Line, 0.79, 0.53, 36.51, 3.97, 8, false},
                {F::Reference, 0.79, 4.76, 36.51, 3.97, 8, false},
                {F::Colour, 0.53, 9.26, 36.51, 3.97, 8, false},
                {F::SizeWithTitle, 0.53, 13.49, 36.51, 3.97, 8, false},
                {F::Barcode, 0.79, 17.46, 36.78, 4.50, 10, true, true}};
    // These labels are 12.7 mm high, half of most others, so size and colour are left out; the
    // last field ends at 11.64 mm.
    case 4:
        return {{F::Line, 0.79, 0.79, 42.60, 2.91, 6, true},
                {F::Reference, 0.79, 3.97, 42.60, 2.91, 6, true},
                {F::Barcode, 0.79, 7.67, 42.60, 3.97, 8, true, true}};
    default:
        return {};
    }
}

} // namespace

std::optional<Layout> layout(int kind)
{
    // The numbers after the paper size follow the order of Layout's members: top, bottom, left,
    // right, column gap, then label height before label width, then columns. For kind 0 the width
    // adds up to the paper: 7.15 + 3 × 63.5 + 2 × 2.6 + 7.15 = 210.
    switch (kind) {
    case 0: return Layout{u"TfrmRelEtiquetaProduto254x635x3"_s, {210, 297}, 8.8, 8.8, 7.15, 7.15, 2.6, 25.4, 63.5, 3};
    case 1: return Layout{u"TfrmRelEtiquetaProduto254x468x4"_s, {210, 297}, 8.8, 8.8, 7.15, 7.15, 2.6, 25.4, 46.83, 4};
    case 2: return Layout{u"TfrmRelEtiquetaProduto254x667x3"_s, {215.9, 279.4}, 12.7, 12.7, 4.8, 3.8, 2.8, 25.4, 66.94, 3};
    case 3: return Layout{u"TfrmRelEtiquetaProduto212x381x5"_s, {210, 297}, 11.0, 12.0, 4.0, 4.0, 2.5, 22.225, 38.36, 5};
    case 4: return Layout{u"TfrmRelEtiquetaProduto217x280x4"_s, {217.0, 280.0}, 13.0, 13.0, 15.0, 15.0, 3.0, 12.7, 44.45, 4};
    default: return std::nullopt;
    }
}

int labelsPerSheet(const Layout& l)
{
    // a small tolerance, so a sheet whose rows fill it exactly keeps the last one
    const int rows = int(std::floor((l.paperMm.height() - l.top - l.bottom) / l.labelHeight + 1e-6));
    return rows * l.columns;
}

QRectF labelRect(const Layout& l, int index)
{
    // The index counts within one sheet, from 0. For kind 0, index 4 is column 1, row 1: left 7.15
    // + 66.1 = 73.25, top 8.8 + 25.4 = 34.2. Rows touch each other; a gap exists between columns
    // alone.
    const int column = index % l.columns;
    const int row = index / l.columns;
    return {l.left + column * (l.labelWidth + l.columnGap), l.top + row * l.labelHeight, l.labelWidth, l.labelHeight};
}

std::optional<report::Document> sheetDocument(const QList<ProductLabels::SheetLabel>& labels, int kind)
{
    const std::optional<Layout> l = layout(kind);
    if (!l)
        return std::nullopt;
    report::Document doc;
    doc.title = u"Etiqueta de Produtos"_s;
    doc.pageSizeMm = l->paperMm;
    const int perSheet = labelsPerSheet(*l);
    const QList<Field> fields = fieldsOf(kind);
    for (int i = 0; i < labels.size(); ++i) {
        // Opens a page before the first label of each sheet, so with 33 to a sheet label 33 starts
        // the second page in its first cell. An empty list adds no page.
        if (i % perSheet == 0)
            doc.pages.append(report::Page());
        const QRectF cell = labelRect(*l, i % perSheet);
        for (const Field& f : fields) {
            report::TextStyle style;
            style.family = u"Arial"_s;
            style.pointSize = f.points;
            // The minimum equals the size, so a long text is not shrunk to fit its field.
            style.minPointSize = f.points;
            style.bold = f.bold;
            style.wrap = false;
            style.align = f.centred ? report::Align::Center : report::Align::Left;
            doc.pages.last().text(QRectF(cell.left() + f.left, cell.top() + f.top, f.width, f.height),
                                  fieldText(f.text, labels[i]), style);
        }
    }
    return doc;
}

} // namespace laserlabels
