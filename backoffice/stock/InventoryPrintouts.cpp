/*
 * Lays out three inventory printouts in millimetres on A4 pages. In each, a BandFlow gets a
 * function that draws the page heading and returns the height it takes, and every row then asks
 * the flow for a band and draws at the y it is given. Rows arrive as query records and are read by
 * column name, so the column names are the contract with the queries. BlindSheetRows supplies the
 * rows for BlindSheet; the other two layouts take rows fetched elsewhere.
 */
#include "backoffice/stock/InventoryPrintouts.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Money.h"
#include "core/TNucleo.h"

using namespace Qt::StringLiterals;

namespace inventoryprint {

namespace {
const report::TextStyle plain = report::textStyle(8);
const report::TextStyle bold = report::textStyle(8, true);
const report::TextStyle right = report::textStyle(8, false, report::Align::Right);
const report::TextStyle boldRight = report::textStyle(8, true, report::Align::Right);
const report::TextStyle heading = report::textStyle(12, true, report::Align::Center);

// The mask is built from the number of decimals on each call, so the caller decides the precision
// of the whole column.
QString quantity(const QVariant& v, int decimals)
{
    return Money::fromDb(v).format(TNucleo::BuildNumberMask(decimals, true));
}
} // namespace

report::Document ConferenceList(const QList<QSqlRecord>& lines, const QString& title, const QString& tradeName, int decimals,
                                const QDateTime& printed)
{
    report::Document doc = report::Document::a4Portrait();
    doc.title = title;
    // The heading function captures by reference, so title, tradeName and printed are read
    // whenever a heading is drawn, not just here.
    report::BandFlow flow(doc, 10, 12, [&](report::Page& p, double top) {
        p.text({10, top, 120, 5}, tradeName, bold);
        p.text({150, top, 50, 5}, u"Página {PAGE}"_s, right);
        p.text({150, top + 5, 50, 5}, printed.toString(u"dd/MM/yyyy"_s), right);
        p.text({10, top + 10, 190, 7}, title, heading);
        const double h = top + 19;
        p.text({10, h, 30, 5}, u"Código"_s, bold);
        p.text({40, h, 100, 5}, u"Descrição"_s, bold);
        p.text({140, h, 35, 5}, u"Fabricante"_s, bold);
        p.text({175, h, 25, 5}, u"Estoque"_s, boldRight);
        p.line({10, h + 5.5}, {200, h + 5.5});
        // The lowest mark of the heading is the rule at top + 24.5, so 26 leaves 1.5 mm before the
        // first row.
        return 26.0;
    });
    double y = 0;
    for (const QSqlRecord& r : lines) {
        // The page is taken anew for each row because a band that does not fit goes to another
        // page; a reference kept from an earlier row could point to the wrong one.
        report::Page& p = flow.place(5, y);
        p.text({10, y, 30, 5}, r.value(u"Cod_Produto"_s).toString(), plain);
        p.text({40, y, 100, 5}, r.value(u"DESPRD"_s).toString(), plain);
        p.text({175, y, 25, 5}, quantity(r.value(u"QTD_SIS"_s), decimals), right);
    }
    return doc;
}

QList<QSqlRecord> BlindSheetRows(QSqlDatabase db, const QString& company, const QString& number)
{
    const db::Dialect d = db::Dialect::of(db);
    // The left joins keep an inventory line whose product, company or brand is not found, with
    // those columns null; a missing product leaves the code blank on the sheet. The description
    // comes from the inventory line itself. The values are bound in the order of the question
    // marks: number, then company.
    return db::fetchAll(db,
                        u"SELECT i.C_INV, i.CODLIN, p.Codprd AS cod_produto, i.qtd_sis, i.DESPRD AS nomlin, i.UND, m.Descri, "
                        "e.Razsoc, e.Endcom, e.CODCGC, e.Fone01 FROM tbInventario02 i LEFT JOIN Prodto p ON p.Codprd = i.Codprd "
                        "LEFT JOIN Empresas e ON e.Codemp = i.CODEMP JOIN Linhas l ON l.Codlin = i.CODLIN "
                        "LEFT JOIN Marcas m ON m.Codmar = l.Codmar WHERE i.C_INV = ? AND i.CODEMP = ? ORDER BY "_s +
                            d.ciOrder(u"i.DESPRD"_s),
                        {number, company});
}

report::Document BlindSheet(const QList<QSqlRecord>& rows, const QString& number, const QDateTime& printed)
{
    report::Document doc = report::Document::a4Portrait();
    doc.title = u"Lista Cega"_s;
    // The company columns repeat on every row, so the first one is enough; without rows the name
    // stays empty.
    const QString company = rows.isEmpty() ? QString() : rows.first().value(u"Razsoc"_s).toString();
    // Lives outside the heading function so that it keeps its value between pages: the company,
    // issue date and inventory number are drawn once, and later pages get just the page number and
    // column titles.
    bool first = true;
    report::BandFlow flow(doc, 10, 12, [&](report::Page& p, double top) {
        double h = top;
        if (first) {
            p.text({10, top, 130, 5}, company, bold);
            p.text({140, top, 60, 5}, u"Emissão: "_s + printed.toString(u"dd/MM/yyyy hh:mm"_s), right);
            p.text({10, top + 6, 190, 7}, u"INVENTÁRIO: "_s + number, heading);
            h = top + 14;
            first = false;
        }
        p.text({140, h, 60, 5}, u"Página: {PAGE}"_s, right);
        h += 6;
        p.text({10, h, 12, 5}, u"ITEM"_s, bold);
        p.text({22, h, 30, 5}, u"CODIGO"_s, bold);
        p.text({52, h, 70, 5}, u"DESCRIÇÃO"_s, bold);
        p.text({122, h, 78, 5}, u"1° Cont. = 2° Cont.=  Geral -     Estoque   (=)     Saldo"_s, bold);
        p.line({10, h + 5.5}, {200, h + 5.5});
        // The height depends on the page: on the first, h is top + 20 and the result 27; on later
        // ones h is top + 6 and the result 13.
        return h - top + 7;
    });
    double y = 0;
    int item = 0;
    for (const QSqlRecord& r : rows) {
        // A 7 mm band holds the 6 mm boxes with half a millimetre above and below. The boxes start
        // at 124, 143, 162 and 181, and the last ends at 198, inside the rule that ends at 200.
        report::Page& p = flow.place(7, y);
        p.text({10, y + 1, 12, 5}, QString::number(++item), plain);
        p.text({22, y + 1, 30, 5}, r.value(u"cod_produto"_s).toString(), plain);
        // The description ends at 114, where the unit starts; both sit under the DESCRIÇÃO title,
        // which runs to 122.
        p.text({52, y + 1, 62, 5}, r.value(u"nomlin"_s).toString(), plain);
        p.text({114, y + 1, 8, 5}, r.value(u"UND"_s).toString(), plain);
        // the four boxes the counters fill in by hand
        for (int b = 0; b < 4; ++b)
            p.frame({124.0 + b * 19.0, y + 0.5, 17, 6});
    }
    return doc;
}

report::Document DivergenceReport(const QList<QSqlRecord>& rows, const QString& subtitle, const QDateTime& printed)
{
    report::Document doc = report::Document::a4Portrait();
    // Swaps the A4 sides for landscape; the columns below reach 287, leaving a 10 mm margin on the
    // right.
    doc.pageSizeMm = {297.0, 210.0};
    doc.title = u"RELATÓRIO DE CONFERÊNCIA DE ITENS CONTADOS"_s;
    report::BandFlow flow(doc, 10, 12, [&](report::Page& p, double top) {
        p.text({10, top, 277, 7}, doc.title, heading);
        p.text({10, top + 7, 200, 5}, subtitle, bold);
        p.text({210, top + 7, 77, 5}, printed.toString(u"dd/MM/yyyy hh:mm"_s) + u"   Página {PAGE}"_s, right);
        const double h = top + 14;
        p.text({10, h, 20, 5}, u"Código"_s, bold);
        p.text({30, h, 35, 5}, u"Barras"_s, bold);
        p.text({65, h, 110, 5}, u"Descrição"_s, bold);
        p.text({175, h, 22, 5}, u"Sistema"_s, boldRight);
        p.text({197, h, 22, 5}, u"Atual"_s, boldRight);
        p.text({222, h, 65, 5}, u"Observação"_s, bold);
        p.line({10, h + 5.5}, {287, h + 5.5});
        return 21.0;
    });
    // Running sums over all rows, whatever unit each product is counted in.
    Money system, counted;
    double y = 0;
    for (const QSqlRecord& r : rows) {
        report::Page& p = flow.place(5, y);
        p.text({10, y, 20, 5}, r.value(u"Codlin"_s).toString(), plain);
        p.text({30, y, 35, 5}, r.value(u"Codprd"_s).toString(), plain);
        p.text({65, y, 110, 5}, r.value(u"Desprd"_s).toString(), plain);
        p.text({175, y, 22, 5}, Money::fromDb(r.value(u"Qtd_sis"_s)).format(u"###,###,##0.###"), right);
        p.text({197, y, 22, 5}, Money::fromDb(r.value(u"Qtd"_s)).format(u"###,###,##0.###"), right);
        p.text({222, y, 65, 5}, r.value(u"Observacao"_s).toString(), plain);
        system += Money::fromDb(r.value(u"Qtd_sis"_s));
        counted += Money::fromDb(r.value(u"Qtd"_s));
    }
    // One band of 12 mm keeps the rule, the totals and the difference, which ends at y + 11.5,
    // together on a page. It is placed even when there are no rows.
    report::Page& s = flow.place(12, y);
    s.line({175, y + 0.5}, {219, y + 0.5});
    s.text({175, y + 1.5, 22, 5}, system.format(u"###,###,##0.###"), boldRight);
    s.text({197, y + 1.5, 22, 5}, counted.format(u"###,###,##0.###"), boldRight);
    s.text({130, y + 6.5, 45, 5}, u"Difereça"_s, bold);
    // Counted less system, so a shortage is negative: 10 in the system and 8 counted give -2.
    s.text({197, y + 6.5, 22, 5}, (counted - system).format(u"###,###,##0.###"), boldRight);
    return doc;
}

} // namespace inventoryprint
