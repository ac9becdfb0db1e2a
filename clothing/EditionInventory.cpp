/*
 * Lays out two stock count reports on A4 pages: one by sector and line with a row per product, the
 * other by sector with a row per line. Each document function takes the common page frame,
 * describes its columns as a table and hands both to one routine that creates headings, detail
 * fields and totals. Rendering comes last, once data, bands and groups are in place. Nothing here
 * sorts the rows, so their order is the caller's.
 */
#include "clothing/EditionInventory.h"

#include "backoffice/reports/lists/InventoryReports.h"
#include "backoffice/reports/lists/LayoutParts.h"
#include "core/Money.h"
#include "report/Bands.h"

#include <functional>

using namespace Qt::StringLiterals;
using report::Aggregate;
using report::Align;
using report::Band;
using report::Layout;
using report::Row;

namespace vestrane {

namespace {

using listlayouts::masked;
using listlayouts::style;

// The masks and the count calculations are taken from the general inventory reports, so a change
// made there also changes the figures and formats printed here.
const QString& kQtyMask = inventoryreports::kCountQuantityMask;
const QString& kMoneyMask = inventoryreports::kCountMoneyMask;
const auto difference = inventoryreports::CountDifference;
const auto totalCost = inventoryreports::CountedCost;
const auto costDifference = inventoryreports::CostDifference;
// Values the counted quantity at the sale price: 3 counted at 20.00 give 60.00.
Money totalSale(const Row& r) { return r.money(u"Qtd"_s).mul(r.money(u"Prcven"_s)); }
Money saleDifference(const Row& r) { return difference(r).mul(r.money(u"Prcven"_s)); }

// One report column. An empty head prints no heading, and an empty sum leaves the column out of
// every footer. The position and width are in the page's millimetres and serve the heading, the
// detail and the totals alike, which keeps them aligned.
struct Col {
    QString head;
    double x, w;
    std::function<QString(const Row&)> value;
    std::function<Money(const Row&)> sum;   // summed in the footers
    QString mask;
    Align align = Align::Right;
    Aggregate aggregate = Aggregate::Sum;
};

// Gives the page, its header and its footer; the caller must still set the data, and
// sectorAndTotals adds the detail, the summary and the groups. Content runs from 5 to 205 on the
// 210 wide page, so columns should end by 205.
Layout frame(const QString& name, const QString& title, const QString& store, const QDateTime& printed)
{
    Layout l(name, QSizeF(210, 297), false);
    l.topMargin = 8;
    l.bottomMargin = 10;
    l.pageHeader = Band(u"pageHeader"_s, 14);
    l.pageHeader.label(u"lblTitulo"_s, {5, 0, 200, 6}, title, style(11, true, Align::Center));
    l.pageHeader.label(u"lblEmpresa"_s, {5, 7, 110, 5}, u"LOJA: "_s + store, style(9, true));
    l.pageHeader.label(u"qrlblEmissao"_s, {115, 7, 60, 5}, printed.toString(u"dd/MM/yyyy hh:mm:ss"_s), style(7, false, Align::Right));
    l.pageHeader.label(u"qrlblPagina"_s, {175, 7, 30, 5}, u"Página {PAGE}"_s, style(7, false, Align::Right));
    l.pageHeader.rule({5, 13, 200, 0});
    l.pageFooter = Band(u"pageFooter"_s, 2);
    return l;
}

// The sector group with the column heads, its footer and the report's
// footer, each with the sums of the columns that have one.
void sectorAndTotals(Layout& l, const QList<Col>& cols, QList<report::Group>& inner)
{
    report::Group sector;
    sector.name = u"grpGrupo"_s;
    sector.key = [](const Row& r) { return r.text(u"Desgrp"_s); };
    sector.header = Band(u"grpGrupo"_s, 11);
    sector.header.field(u"dbGrupo"_s, {5, 0.5, 200, 5}, [](const Row& r) { return u"GRUPO: "_s + r.text(u"Desgrp"_s); }, style(9, true));
    sector.header.rule({5, 10.5, 200, 0});
    sector.footer = Band(u"ftGrupo"_s, 6);
    sector.footer.field(u"dbTotalGrupo"_s, {5, 0.5, 60, 4.5}, [](const Row& r) { return u"TOTAL DO GRUPO: "_s + r.text(u"Desgrp"_s); },
                        style(7, true));
    l.summary = Band(u"summary"_s, 7);
    l.summary.rule({5, 0.5, 200, 0});
    l.summary.label({}, {5, 1.5, 60, 4.5}, u"TOTAL RELATÓRIO"_s, style(8, true));
    l.detail = Band(u"detalhes"_s, 4.5);
    // Each column is placed in all its bands in one pass, so a new entry in the table needs no
    // other change.
    for (const Col& c : cols) {
        if (!c.head.isEmpty())
            sector.header.label({}, {c.x, 6, c.w, 4}, c.head, style(7, true, c.align));
        l.detail.field({}, {c.x, 0, c.w, 4}, c.value, style(7, false, c.align));
        // The same function and aggregate serve the sector footer, the summary and the inner
        // footers, so these levels differ only in the rows they cover.
        if (c.sum) {
            sector.footer.aggregate({}, {c.x, 0.5, c.w, 4.5}, c.aggregate, c.sum, c.mask, style(7, true, Align::Right));
            l.summary.aggregate({}, {c.x, 1.5, c.w, 4.5}, c.aggregate, c.sum, c.mask, style(7, true, Align::Right));
            // Changes the caller's groups in place, which is why inner is not const.
            for (report::Group& g : inner)
                g.footer.aggregate({}, {c.x, 0.5, c.w, 4.5}, c.aggregate, c.sum, c.mask, style(7, true, Align::Right));
        }
    }
    // The groups are copied into the layout, so this must follow the loop or their footers would
    // lack the totals. The sector goes first as the outer level, with the inner groups after it.
    l.groups << sector;
    for (const report::Group& g : inner)
        l.groups << g;
}

} // namespace

report::Document EditionAdjustmentsDocument(const QList<QSqlRecord>& rows, const QString& title, const QString& store,
                                            const QDateTime& printed)
{
    // The layout keeps only a pointer to this local data set, so rendering has to finish before
    // the function returns.
    const report::RecordDataSet data(rows);
    Layout l = frame(u"TfrmrelAjustesGrupo"_s, title, store, printed);
    l.data = &data;
    const auto text = listlayouts::textOf;
    const auto of = listlayouts::moneyOf;
    // Neighbouring columns leave a gap of 1 (81 + 14 = 95, the next starts at 96) and the last
    // ends at 185 + 20 = 205, the right edge. The unit cost shows its highest value in the totals
    // instead of a sum: costs of 10.00 and 12.00 give 12.00.
    const QList<Col> cols{{{}, 5, 24, text(u"CODPRD"_s), {}, {}, Align::Left},
                          {{}, 30, 50, text(u"Desprd"_s), {}, {}, Align::Left},
                          {u"Sistema"_s, 81, 14, masked(of(u"Qtd_Sis"_s), kQtyMask), of(u"Qtd_Sis"_s), kQtyMask},
                          {u"Cont."_s, 96, 14, masked(of(u"Qtd"_s), kQtyMask), of(u"Qtd"_s), kQtyMask},
                          {u"Difer."_s, 111, 14, masked(difference, kQtyMask), difference, kQtyMask},
                          {u"Custo"_s, 126, 16, masked(of(u"Prccus"_s), kMoneyMask), of(u"Prccus"_s), kMoneyMask, Align::Right,
                           Aggregate::Max},
                          {u"Tot.Custo"_s, 143, 20, masked(totalCost, kMoneyMask), totalCost, kMoneyMask},
                          {u"Dif.Custo"_s, 164, 20, masked(costDifference, kMoneyMask), costDifference, kMoneyMask},
                          {u"Dif.Ant."_s, 185, 20, masked(of(u"QtdDifAnterior"_s), kQtyMask), of(u"QtdDifAnterior"_s), kQtyMask}};
    report::Group line;
    line.name = u"grpLinha"_s;
    // The sector is part of the key, so lines of the same name in two sectors stay apart. The
    // separator character keeps pairs such as "AB" + "C" and "A" + "BC" from giving the same key.
    line.key = [](const Row& r) { return r.text(u"Desgrp"_s) + u'\x1f' + r.text(u"Nomlin"_s); };
    // The height of 0 leaves the line without a heading of its own; its name appears in the
    // footer, beside the totals.
    line.header = Band(u"grpLinha"_s, 0);
    line.footer = Band(u"RodapeLinha"_s, 6);
    // Ends at 80, just before the first summed column at 81.
    line.footer.field(u"dbLinha"_s, {5, 0.5, 75, 4.5}, [](const Row& r) { return r.text(u"Nomlin"_s); }, style(7, true));
    QList<report::Group> inner{line};
    sectorAndTotals(l, cols, inner);
    return l.render();
}

report::Document EditionLineSummaryDocument(const QList<QSqlRecord>& rows, const QString& title, const QString& store,
                                            const QDateTime& printed)
{
    const report::RecordDataSet data(rows);
    Layout l = frame(u"TfrmrelAjustesporLinha"_s, title, store, printed);
    l.data = &data;
    const auto text = listlayouts::textOf;
    const auto of = listlayouts::moneyOf;
    // Here a row is a whole line, so the code and name columns are narrower and make room for the
    // three sale price columns, which the product report does not have.
    const QList<Col> cols{{{}, 5, 12, text(u"Codlin"_s), {}, {}, Align::Left},
                          {{}, 18, 34, text(u"Nomlin"_s), {}, {}, Align::Left},
                          {u"Sistema"_s, 53, 13, masked(of(u"Qtd_Sis"_s), kQtyMask), of(u"Qtd_Sis"_s), kQtyMask},
                          {u"Contado"_s, 67, 13, masked(of(u"Qtd"_s), kQtyMask), of(u"Qtd"_s), kQtyMask},
                          {u"Diferença"_s, 81, 13, masked(difference, kQtyMask), difference, kQtyMask},
                          {u"Custo"_s, 95, 13, masked(of(u"Prccus"_s), kMoneyMask), of(u"Prccus"_s), kMoneyMask},
                          {u"Tot.Custo"_s, 109, 16, masked(totalCost, kMoneyMask), totalCost, kMoneyMask},
                          {u"Dif.Custo"_s, 126, 16, masked(costDifference, kMoneyMask), costDifference, kMoneyMask},
                          {u"Venda"_s, 143, 13, masked(of(u"Prcven"_s), kMoneyMask), of(u"Prcven"_s), kMoneyMask},
                          {u"Tot.Venda"_s, 157, 16, masked(totalSale, kMoneyMask), totalSale, kMoneyMask},
                          {u"Dif.Venda"_s, 174, 16, masked(saleDifference, kMoneyMask), saleDifference, kMoneyMask}};
    // A named empty list is needed because the parameter is a non-const reference and cannot bind
    // to a temporary. With no inner groups, totals appear only per sector and for the report.
    QList<report::Group> none;
    sectorAndTotals(l, cols, none);
    return l.render();
}

} // namespace vestrane
