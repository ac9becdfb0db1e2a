/*
 * Lays a list of product rows out as a landscape stock report and returns it as a document. A band
 * flow hands out a page and a top position for each row, and a callback draws the sheet header.
 * The kind argument picks the price column that is read and decides whether price and total are
 * shown. Quantity and line totals are summed in the same pass over the rows, then printed in a
 * closing band.
 */
#include "backoffice/catalogue/ProductStockReport.h"

#include "core/Money.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace catalogue {

namespace {

// One printed column. Header titles, row texts and alignment all go by its index in the table
// below, so a reordered entry must move in the texts array as well.
struct Column {
    const char* title;
    double x, width;
    report::Align align;
};

// x and width in mm on a 297 mm sheet with 10 mm margins
const Column kColumns[] = {
    {"Código", 10, 16, report::Align::Left},    {"Produto", 26, 64, report::Align::Left},
    {"Referência", 90, 32, report::Align::Left}, {"Fabricante", 122, 34, report::Align::Left},
    {"Qtd.", 156, 18, report::Align::Right},    {"Und.", 174, 10, report::Align::Center},
    {"", 184, 20, report::Align::Right},         {"Total", 204, 22, report::Align::Right},
    {"Localização", 226, 25, report::Align::Left}, {"Observação", 251, 36, report::Align::Left},
};
constexpr double kRow = 5.0;
// Positions in kColumns counted from 0, so a column added before them shifts both numbers.
constexpr int kPrice = 6, kTotal = 7;   // the columns kind 0 leaves empty

} // namespace

report::Document ProductStockReport(const QList<QSqlRecord>& rows, int kind, const QString& companyName,
                                    const QDateTime& printedAt)
{
    report::Document doc;
    doc.title = u"Relatório de Estoque"_s;
    doc.pageSizeMm = QSizeF(297.0, 210.0);
    if (rows.isEmpty())
        return doc;
    const QString priceTitle = kind == 1 ? u"Custo"_s : kind == 2 ? u"Venda"_s : QString();
    // Kind 0 still reads the sale price, but neither the price nor the totals reach the page.
    const char* priceColumn = kind == 1 ? "PrecoCompra" : "PrecoVenda";
    report::TextStyle plain;
    report::TextStyle bold;
    bold.bold = true;
    report::TextStyle heading = bold;
    heading.pointSize = 12;

    // Draws at the given top and returns 19, the height used: 13 mm above the column titles, 5 mm
    // for them and 1 mm under the rule.
    auto header = [&](report::Page& page, double top) {
        page.text(QRectF(10, top, 180, 7), QString(), heading);   // the title is left empty
        page.text(QRectF(10, top + 7, 180, 5), companyName, bold);
        report::TextStyle right = plain;
        right.align = report::Align::Right;
        page.text(QRectF(190, top, 97, 5), printedAt.toString(u"dd/MM/yyyy HH:mm:ss"_s), right);
        page.text(QRectF(190, top + 5, 97, 5), u"Página: {PAGE}"_s, right);
        for (int i = 0; i < 10; ++i) {
            const Column& c = kColumns[i];
            if (kind == 0 && (i == kPrice || i == kTotal))
                continue;
            report::TextStyle s = bold;
            s.align = c.align;
            page.text(QRectF(c.x, top + 13, c.width, kRow), i == kPrice ? priceTitle : QString::fromUtf8(c.title), s);
        }
        page.line(QPointF(10, top + 13 + kRow), QPointF(287, top + 13 + kRow));
        return 13 + kRow + 1;
    };
    report::BandFlow flow(doc, 10, 10, header);
    Money quantity, total;
    int n = 0;
    for (const QSqlRecord& r : rows) {
        double top = 0;
        report::Page& page = flow.place(kRow, top);
        // The count starts at 0, so the second, fourth and later even rows get the fill, and it
        // does not restart on a new sheet.
        if (n++ % 2 == 1)
            page.frame(QRectF(10, top, 277, kRow), 0, true);   // silver every other line
        const Money atual = Money::fromDb(r.value(u"Atual"_s));
        const Money price = Money::fromDb(r.value(QLatin1StringView(priceColumn)));
        const Money line = atual.mul(price);
        quantity += atual;
        total += line;
        const QString texts[] = {r.value(u"Codlin"_s).toString(),      r.value(u"Nomlin"_s).toString(),
                                 r.value(u"Apresentacao"_s).toString(), r.value(u"Fabricante"_s).toString(),
                                 atual.format(u"###,###,##0.###"),     r.value(u"Und"_s).toString(),
                                 kind == 0 ? QString() : price.format(u"###,##0.00"),
                                 kind == 0 ? QString() : line.format(u"###,##0.00"),
                                 r.value(u"Endereco"_s).toString(),    r.value(u"ObsLinha"_s).toString()};
        for (int i = 0; i < 10; ++i) {
            if (kind == 0 && (i == kPrice || i == kTotal))
                continue;
            report::TextStyle s = plain;
            s.align = kColumns[i].align;
            s.wrap = false;
            page.text(QRectF(kColumns[i].x, top, kColumns[i].width, kRow), texts[i].trimmed(), s);
        }
    }
    double top = 0;
    // Asks for 7 mm so the rule and the sums stay together: the text starts 1 mm below the rule
    // and is 5 mm high.
    report::Page& page = flow.place(kRow + 2, top);
    page.line(QPointF(10, top), QPointF(287, top));
    report::TextStyle s = bold;
    s.align = report::Align::Right;
    // Same x and width as the quantity column, so the sum stands under its figures.
    page.text(QRectF(156, top + 1, 18, kRow), quantity.format(u"###,###,##0.###"), s);
    if (kind != 0)
        page.text(QRectF(204, top + 1, 22, kRow), total.format(u"###,##0.00"), s);
    return doc;
}

} // namespace catalogue
