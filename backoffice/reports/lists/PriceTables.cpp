/*
 * Reads the price table from the database, works out its price columns and prints it as a report
 * or writes it as a sheet. A caller picks a model with ModelOf, fetches rows with PriceTableRows,
 * or UnitPriceRows for the unit model, and hands them to PriceTableDocument or WritePriceSheet.
 * The plan and multiple-price models also need the list from PriceSlots in LayoutOptions, whose
 * rates SlotPrice turns into prices cell by cell. The grouping in the filters and in the layout
 * options must agree, because the query only sorts the rows and the layout forms the groups.
 */
#include "backoffice/reports/lists/PriceTables.h"

#include "backoffice/reports/lists/LayoutParts.h"
#include "backoffice/general/SheetExport.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TextRoutines.h"
#include "report/Bands.h"
#include "schema/procedures/Procedures.h"
#include "textprint/TextPrinter.h"

#include <stdexcept>

using namespace Qt::StringLiterals;
using report::Align;
using report::Band;
using report::Layout;
using report::Row;

namespace pricetables {

namespace {

// The plan and multiple-price page has five price columns. PriceSlots cuts or fills its list to
// this count and PriceTableDocument fills up a shorter one, so the column loop can index every
// slot.
constexpr int kSlots = 5;

QString patternOf(const QString& text, bool leadingOnly)
{
    return leadingOnly ? db::likeStartsWith(text) : db::likeContains(text);
}

// Builds the ORDER BY list. The register of the grouping must come first, and be the one
// groupField names, so that the rows of a group arrive next to each other; inside a group they run
// by line name, reference and product code.
QString orderOf(const db::Dialect& raw, Grouping g, const QString& reference)
{
    // an absent register sorts first on both engines
    struct {
        const db::Dialect& d;
        // Wraps each column before the dialect sees it, so l.Nomlin is sorted as
        // COALESCE(l.Nomlin, ''). p.Cod_Produto is added to the list without this wrapping.
        QString ciOrder(const QString& c) const { return d.ciOrder(u"COALESCE("_s + c + u", '')"_s); }
    } d{raw};
    const QString rest = d.ciOrder(u"l.Nomlin"_s) + u", "_s + d.ciOrder(reference) + u", p.Cod_Produto, "_s + d.ciOrder(u"f.Razsoc"_s);
    switch (g) {
    case Grouping::Sector: return d.ciOrder(u"g.Desgrp"_s) + u", "_s + rest;
    case Grouping::Department: return d.ciOrder(u"s.Nomseg"_s) + u", "_s + rest;
    case Grouping::Brand: return d.ciOrder(u"m.Descri"_s) + u", "_s + rest;
    case Grouping::Supplier:
        // The supplier already closes the common tail, so this case spells out its own list to put
        // it first without naming it twice.
        return d.ciOrder(u"f.Razsoc"_s) + u", "_s + d.ciOrder(u"l.Nomlin"_s) + u", "_s + d.ciOrder(reference) + u", p.Cod_Produto"_s;
    case Grouping::None: break;
    }
    return rest;
}

// Names the row field the layout groups by, spelled like the aliases PriceTableRows selects.
// Grouping::None falls back to the line name, which is also the first sort column in that case.
QString groupField(Grouping g)
{
    switch (g) {
    case Grouping::Sector: return u"DESGRP"_s;
    case Grouping::Department: return u"NOMSEG"_s;
    case Grouping::Brand: return u"DESCRI"_s;
    case Grouping::Supplier: return u"Razsoc"_s;
    case Grouping::None: break;
    }
    return u"NOMLIN"_s;
}

using listlayouts::maskOf;
using listlayouts::style;
using listlayouts::textOf;

// The page header of every layout: title, company line, date and page.
void pageHeader(Layout& l, const LayoutOptions& o, double width, double left)
{
    // The three boxes of the second line share the width as 60, 25 and 15 percent: 195 mm gives
    // 117, 48.75 and 29.25. The arguments come as width, then left, the reverse of groupedLayout.
    l.pageHeader = Band(u"pageHeader"_s, 15);
    l.pageHeader.label(u"qrtitulo"_s, {left, 0, width, 6}, o.title, style(12, true, Align::Center));
    l.documentTitle = o.title;
    l.pageHeader.label(u"qrlblEmpresa"_s, {left, 7, width * 0.6, 5}, o.company, style(9, true));
    l.pageHeader.label(u"qrData"_s, {left + width * 0.6, 7, width * 0.25, 5}, o.printed.toString(u"dd/MM/yyyy"_s),
                       style(8, false, Align::Right));
    l.pageHeader.label(u"qrPagina"_s, {left + width * 0.85, 7, width * 0.15, 5}, u"Página {PAGE}"_s, style(8, false, Align::Right));
    l.pageHeader.rule({left, 13, width, 0});
}

// One printed column: x and w are millimetres on the page, and value computes the cell from its
// row. name identifies the detail field and, with h_ in front, the label of the heading.
struct Column {
    QString heading;
    double x, w;
    std::function<QString(const Row&)> value;
    Align align = Align::Left;
    QString name;
};

// A layout grouped by the chosen register (or by the line name with no
// visible header), with the column headings in the group header.
Layout groupedLayout(const QString& name, QSizeF page, const LayoutOptions& o, double left, double width, const QList<Column>& cols,
                     const report::DataSet& data, double topMargin, double bottomMargin)
{
    Layout l(name, page, false);
    l.topMargin = topMargin;
    l.bottomMargin = bottomMargin;
    // The layout keeps a pointer to the caller's data set, not a copy, so the data set must live
    // until render has run. PriceTableDocument holds both as locals and renders before it returns.
    l.data = &data;
    pageHeader(l, o, width, left);
    report::Group g;
    g.name = u"qrCabecalhoGrupo"_s;
    const QString key = groupField(o.grouping);
    g.key = [key](const Row& r) { return r.text(key); };
    const bool shown = o.grouping != Grouping::None;
    g.header = Band(u"qrCabecalhoGrupo"_s, shown ? report::units(20) + 5 : 0);
    if (shown) {
        g.header.field(u"dbGrupo"_s, {left, 0.5, width, 5}, textOf(key), style(10, true));
        for (const Column& c : cols)
            g.header.label(u"h_"_s + c.name, {c.x, 6, c.w, 4}, c.heading, style(7, true, c.align));
        g.header.rule({left, 10.5, width, 0});
    }
    l.groups << g;
    l.detail = Band(u"detail"_s, 4.2);
    for (const Column& c : cols)
        l.detail.field(c.name, {c.x, 0, c.w, 4}, c.value, style(7, false, c.align));
    l.pageFooter = Band(u"pageFooter"_s, 2);
    return l;
}

} // namespace

// The range test keeps a number without an enumerator away from the code that branches on Model: 3
// becomes Model::Units, while -1 or 7 becomes Model::Standard. It relies on the enumerators
// running from 0 to 4 without a gap.
Model ModelOf(int parameter)
{
    return parameter >= 0 && parameter <= 4 ? Model(parameter) : Model::Standard;
}

QString Title(const std::optional<QDate>& changedSince)
{
    return changedSince ? u"TABELA PREÇOS REAJUSTADOS - A PARTIR DE "_s + changedSince->toString(u"dd/MM/yyyy"_s)
                        : u"TABELA GERAL DE PRECOS"_s;
}

QString NothingFound()
{
    return u"Não Foram Encontrados Produtos com esta(s) Característica(s)!!!"_s;
}

QString CompanyLine(const QString& store, const QString& legalName)
{
    return store.isEmpty() ? u"TODAS AS EMPRESAS"_s : legalName;
}

// Assembles one SELECT whose conditions and params grow side by side. The placeholders are
// positional, so values must be appended in the order their question marks appear in the final
// text: the store in the join, then the six text patterns, then the date.
QList<QSqlRecord> PriceTableRows(QSqlDatabase db, Model model, const Filters& f)
{
    // The unit model's rows come from a stored procedure and carry other field names, so a call
    // with it is stopped before any SQL is built.
    if (model == Model::Units)
        throw std::invalid_argument("the unit model is read by UnitPriceRows");
    const db::Dialect d = db::Dialect::of(db);
    const QString store = f.store.isEmpty() ? u"%%"_s : f.store;
    QVariantList params;
    QString stock;
    switch (model) {
    // With no store chosen the pattern matches every stock row, so a product comes back once for
    // each of them; e.Codloj closes the ORDER BY to keep those rows in a steady order.
    case Model::Standard: stock = u"e.Codloj LIKE ?"_s; break;
    // The stock test sits in the join, not in WHERE: a product without positive stock in the store
    // still comes back, with null quantity and prices, and PriceTableDocument leaves its first
    // four price columns blank.
    case Model::Plans: stock = u"e.Codloj = ? AND e.Atual > 0"_s; break;
    default: stock = u"e.Codloj = ?"_s; break;
    }
    params << store;
    // The line name and reference always take their patterns; the registers
    // around the line drop a product without them in the standard and
    // remark models, and let it through in the plan and multiple-price ones.
    const bool absentPasses = model == Model::Plans || model == Model::MultiplePrices;
    QStringList where;
    // Adds one condition and its one value together, which keeps the two lists in step. The OR
    // form needs its own brackets because the conditions are later joined with AND.
    const auto like = [&](const QString& column, const QString& text, bool mayBeAbsent) {
        const QString c = d.ciLike(column, u"?"_s);
        where << (mayBeAbsent ? u"("_s + column + u" IS NULL OR "_s + c + u")"_s : c);
        params << patternOf(text, f.leadingOnly);
    };
    // One of two fixed column names goes into the SQL text here; the filter texts themselves are
    // passed as bound parameters.
    const QString reference = f.byModel ? u"mo.Reffab"_s : u"l.Reffab"_s;
    like(u"l.Nomlin"_s, f.product, false);
    like(reference, f.reference, false);
    like(u"s.Nomseg"_s, f.department, absentPasses);
    like(u"g.Desgrp"_s, f.sector, absentPasses);
    like(u"m.Descri"_s, f.brand, absentPasses);
    like(u"f.Razsoc"_s, f.supplier, absentPasses);
    where << u"p.Dtaatu >= ?"_s;
    // The bound is midnight at the start of the day, so a price changed at any hour of the chosen
    // day is included. Without a day it falls back to 1 January 1900, and the placeholder still
    // has its value.
    params << QDateTime(f.changedSince.value_or(QDate(1900, 1, 1)), QTime(0, 0));
    where << u"substr(COALESCE(l.Nomlin, ''), 1, 1) <> '*'"_s;
    // COALESCE turns a missing size into empty text, which differs from '*' and passes; comparing
    // the null itself would drop the row.
    if (f.byModel)
        where << u"substr(COALESCE(mo.Reffab, ''), 1, 1) <> '*'"_s << u"substr(COALESCE(p.Codtam, ''), 1, 1) <> '*'"_s;
    // Unlike the plan model's join condition, this test is in WHERE, so a product without positive
    // stock, or with no stock row at all, leaves the table altogether.
    if (model == Model::Standard && !f.includeZeroStock)
        where << u"e.Atual > 0"_s;
    const QString sql =
        u"SELECT p.CodMod AS CODMOD, l.Nomlin AS NOMLIN, l.Und AS Und, m.Descri AS DESCRI, f.Razsoc AS Razsoc, p.Codprd AS CODPRD, "
        "p.Cod_Produto AS COD_PRODUTO, p.Codtam AS CODTAM, mo.Descor AS DESCOR, g.Desgrp AS DESGRP, s.Nomseg AS NOMSEG, "_s
        + reference + u" AS REFFAB, l.obsLinha AS OBSLINHA, p.Icms AS ICMS, e.PrecoVenda AS PrecoVenda, e.PrecoVenda2 AS PrecoVenda2, "
        "e.PrecoVenda3 AS PrecoVenda3, e.PrecoVenda4 AS PrecoVenda4, e.PrecoCompra AS PrecoCompra, e.Atual AS Atual "
        "FROM Prodto p LEFT JOIN Estoq e ON e.Codprd = p.Codprd AND "_s
        + stock
        + u" LEFT JOIN Modelo mo ON mo.Codmod = p.CodMod LEFT JOIN Linhas l ON l.Codlin = "_s
        + (f.byModel ? u"mo.Codlin"_s : u"p.Codlin"_s)
        + u" LEFT JOIN Marcas m ON m.Codmar = l.Codmar LEFT JOIN Fornecedor f ON f.Codforn = m.Codforn "
          "LEFT JOIN Grupos g ON g.Codgrp = l.Codgrp LEFT JOIN Segmento s ON s.Codseg = l.Codseg WHERE "_s
        + where.join(u" AND "_s) + u" ORDER BY "_s + orderOf(d, f.grouping, reference) + u", e.Codloj"_s;
    return db::fetchAll(db, sql, params);
}

QList<QSqlRecord> UnitPriceRows(QSqlDatabase db, const QString& store)
{
    return schema::procedures::call(db, u"SP_TabelaPreco_VariasUnidades"_s, {{u"Loja"_s, store.isEmpty() ? u"%%"_s : store}}).rows;
}

// Takes the first five rows and fills the list up to five: with three plans on file, slots 3 and 4
// have an empty name and PriceTableDocument skips their columns. The first row lends only its
// heading, since SlotPrice returns the retail price for slot 0 whatever its rate.
QList<PriceSlot> PriceSlots(QSqlDatabase db, Model model)
{
    QList<PriceSlot> out;
    const QString sql = model == Model::Plans ? u"SELECT NomePlano, PercPlano FROM tbPlanosdeVenda ORDER BY CodPlano"_s
                                              : u"SELECT nomeTabela, MargemTabela FROM tbTabelaPreco ORDER BY idTabela"_s;
    for (const QSqlRecord& r : db::fetchAll(db, sql)) {
        if (out.size() == kSlots)
            break;
        out << PriceSlot{r.value(0).toString(), Money::fromDb(r.value(1))};
    }
    while (out.size() < kSlots)
        out << PriceSlot{};
    return out;
}

// Works in whole tenths of a percent: 12.34 rounds to 12.3, which is 123 tenths and gives 1.123.
// The limit is tested on the rounded figure, so 99.94 passes as 999 tenths while 99.95 becomes
// 1000 tenths and throws. The price cells reach this through SlotPrice, so the exception can
// surface while the document is rendered.
Money PlanFactor(Money rate)
{
    // "1." followed by the rate in tenths, three digits: 5 -> 1.050.
    const qint64 tenths = rate.rounded(1, Money::Rounding::HalfAwayFromZero).raw() / (Money::Scale / 10);
    if (tenths < 0 || tenths > 999)
        throw std::invalid_argument(u"A taxa do plano de venda (%1%) deve estar entre 0,0 e 99,9."_s.arg(rate.toPlainText()).toStdString());
    return Money::fromRaw(Money::Scale + tenths * (Money::Scale / 1000));
}

Money TableFactor(Money margin)
{
    return Money::fromUnits(1) + margin.div(Money::fromUnits(100), Money::Rounding::HalfAwayFromZero);
}

Money SlotPrice(Model model, const QList<PriceSlot>& priceSlots, int slot, Money retail)
{
    // A slot outside the list is treated like the first one and yields the retail price unchanged.
    if (slot <= 0 || slot >= priceSlots.size())
        return retail;
    const Money factor = model == Model::Plans ? PlanFactor(priceSlots[slot].rate) : TableFactor(priceSlots[slot].rate);
    return retail.mul(factor);
}

// The model alone picks the branch. The two early returns leave the unit model for the code at the
// end, which reads the field names of UnitPriceRows.
report::Document PriceTableDocument(Model model, const QList<QSqlRecord>& rows, const LayoutOptions& o)
{
    const report::RecordDataSet data(rows);
    // Each flag excludes only the opposite choice, so WholesaleRetail sets both and at least one
    // price column is printed.
    const bool wholesale = o.prices != Prices::Retail;
    const bool retail = o.prices != Prices::Wholesale;
    if (model == Model::Standard || model == Model::Remarks) {
        const bool landscape = model == Model::Remarks;
        const QString wideMask = u"###,###,##0.00##"_s;
        const QString wholesaleMask = o.prices == Prices::Retail ? u"###,##0.0000"_s : wideMask;
        const QString retailMask = o.prices == Prices::WholesaleRetail || o.cost ? wideMask : u"###,##0.00"_s;
        // the portrait page makes room for the cost column out of the product's
        const double narrower = o.cost && !landscape ? 18.0 : 0.0;
        QList<Column> cols{{u"Código"_s, 5, 24, textOf(u"CODPRD"_s), Align::Left, u"CODPRD"_s},
                           {u"Produto"_s, 30, (landscape ? 78.0 : 58.0) - narrower, textOf(u"NOMLIN"_s), Align::Left, u"NOMLIN"_s}};
        // x moves along as columns are added, by the column's width plus 1 mm. On the portrait
        // page with both prices and the cost, the product column shrinks from 58 to 40 mm; the
        // cost column then runs from 180 to 197 instead of starting at 198 and passing the 210 mm
        // edge.
        double x = (landscape ? 109.0 : 89.0) - narrower;
        cols << Column{u"Marca"_s, x, 26, textOf(u"DESCRI"_s), Align::Left, u"DESCRI"_s};
        x += 27;
        cols << Column{u"Referência"_s, x, 22, textOf(u"REFFAB"_s), Align::Left, u"REFFAB"_s};
        x += 23;
        cols << Column{u"Qtd."_s, x, 13, maskOf(u"Atual"_s, u"###,##0.##"_s), Align::Right, u"Atual"_s};
        x += 14;
        cols << Column{u"Und."_s, x, 8, textOf(u"Und"_s), Align::Left, u"Und"_s};
        x += 9;
        if (wholesale) {
            cols << Column{u"Atacado"_s, x, 17, maskOf(u"PrecoVenda2"_s, wholesaleMask), Align::Right, u"PrecoVenda2"_s};
            x += 18;
        }
        if (retail) {
            cols << Column{u"Varejo"_s, x, 17, maskOf(u"PrecoVenda"_s, retailMask), Align::Right, u"PrecoVenda"_s};
            x += 18;
        }
        if (o.cost) {
            cols << Column{u"Custo"_s, x, 17, maskOf(u"PrecoCompra"_s, wideMask), Align::Right, u"PrecoCompra"_s};
            x += 18;
        }
        if (landscape) {
            cols << Column{u"ICMS"_s, x, 12, maskOf(u"ICMS"_s, u"###,##0.00"_s), Align::Right, u"ICMS"_s};
            x += 13;
            // The remark takes what is left up to 292 mm: 79 mm after a single price column, 43 mm
            // after both prices and the cost.
            cols << Column{u"OBSERVAÇÃO"_s, x, 292 - x, textOf(u"OBSLINHA"_s), Align::Left, u"OBSLINHA"_s};
        }
        const QSizeF page = landscape ? QSizeF(297, 210) : QSizeF(210, 297);
        const Layout l = groupedLayout(landscape ? u"TfrmrelTabelaPrecosSimplesPaisagem"_s : u"TfrmrelTabelaPrecosSimples"_s, page, o, 5,
                                       page.width() - 15, cols, data, 10, 10);
        return l.render();
    }
    if (model == Model::Plans || model == Model::MultiplePrices) {
        QList<PriceSlot> priceSlots = o.priceSlots;
        while (priceSlots.size() < kSlots)
            priceSlots << PriceSlot{};
        QList<Column> cols{{u"Código"_s, 5, 22, textOf(u"CODPRD"_s), Align::Left, u"CODPRD"_s},
                           {u"Produto"_s, 28, 70,
                            [](const Row& r) { return r.text(u"NOMLIN"_s) + u" ( "_s + r.text(u"DESCRI"_s) + u" )"_s; }, Align::Left,
                            u"qrProduto"_s},
                           {u"Referência"_s, 99, 20, textOf(u"REFFAB"_s), Align::Left, u"REFFAB"_s},
                           {u"Und."_s, 120, 8, textOf(u"Und"_s), Align::Left, u"Und"_s}};
        for (int i = 0; i < kSlots; ++i) {
            // The first column is exempt because it carries the retail price even when no plan or
            // table is on file.
            if (i > 0 && priceSlots[i].name.isEmpty())
                continue;   // a column without its plan stays blank
            const QString name = i == 0 ? u"qrVenda"_s : u"qrPlano%1"_s.arg(i + 1);
            const bool stored = o.storedLevels;
            // The lambda takes copies of what it needs, because it is called during render, after
            // this loop has ended. The columns start 15.6 mm apart, from 129 for the first to
            // 191.4 for the fifth.
            cols << Column{priceSlots[i].name, 129 + i * 15.6, 15, [model, priceSlots, i, stored](const Row& r) {
                               const Money retailPrice = r.money(u"PrecoVenda"_s);
                               if (stored) {
                                   // the edition: each of the first four columns
                                   // only while its own stored price is not zero
                                   const QString level = i == 0 ? u"PrecoVenda"_s : u"PrecoVenda%1"_s.arg(i + 1);
                                   if (i < 4 && r.money(level) == Money())
                                       return QString();
                                   // The multiple-price model shows the stored level as it is and
                                   // applies no factor. The plan model uses the stored level only
                                   // to decide whether the column prints, and still works out the
                                   // amount from the retail price.
                                   if (model == Model::MultiplePrices)
                                       return i < 4 ? report::formatMask(r.money(level), u"###,##0.00") : QString();
                                   return report::formatMask(SlotPrice(model, priceSlots, i, retailPrice), u"###,##0.00");
                               }
                               // a row without a retail price prints none in the
                               // first four columns
                               if (retailPrice == Money() && i < 4)
                                   return QString();
                               return report::formatMask(SlotPrice(model, priceSlots, i, retailPrice), u"###,##0.00");
                           },
                           Align::Right, name};
        }
        const Layout l = groupedLayout(u"TfrmrelTabelaPrecosSimples5"_s, QSizeF(210, 297), o, 5, 200, cols, data, 5, 5);
        return l.render();
    }
    // Model 3: code, product and four unit/price pairs.
    QList<Column> cols{{u"Código"_s, 5, 18, textOf(u"Codigo"_s), Align::Left, u"Codigo"_s},
                       {u"Produto"_s, 24, 70, textOf(u"Descricao"_s), Align::Left, u"Descricao"_s}};
    // Each pair takes 25 mm, 8 for the unit and 16 for the price, so the pairs start at 95, 120,
    // 145 and 170 and the last price ends at 194, inside the header rule that ends at 200.
    for (int i = 1; i <= 4; ++i) {
        const double x = 95 + (i - 1) * 25;
        const QString und = u"Und%1"_s.arg(i), prc = u"PrcUnd%1"_s.arg(i);
        cols << Column{u"Und."_s, x, 8, textOf(und), Align::Left, und};
        cols << Column{u"Preço"_s, x + 8, 16, [prc](const Row& r) {
                           const Money m = r.money(prc);
                           // A zero or negative price leaves its cell empty; the unit beside it
                           // prints regardless.
                           return m > Money() ? report::formatMask(m, u"###,###,##0.00") : QString();
                       },
                       Align::Right, prc};
    }
    Layout l(u"TfrmrelTabelaPrecosSimples4"_s, QSizeF(210, 297), false);
    l.topMargin = 10;
    l.bottomMargin = 10;
    l.data = &data;
    pageHeader(l, o, 195, 5);
    // This layout has no group, so the headings go into a column header band instead of a group
    // header.
    l.columnHeader = Band(u"columnHeader"_s, 6);
    l.detail = Band(u"detail"_s, 4.2);
    for (const Column& c : cols) {
        l.columnHeader.label(u"h_"_s + c.name, {c.x, 0.5, c.w, 4}, c.heading, style(7, true, c.align));
        l.detail.field(c.name, {c.x, 0, c.w, 4}, c.value, style(7, false, c.align));
    }
    l.columnHeader.rule({5, 5, 195, 0});
    l.pageFooter = Band(u"pageFooter"_s, 2);
    return l.render();
}

// Accents are removed first so that an accented letter can stay as a plain one; each character
// that is then not an ASCII letter or digit becomes an underscore. LOJA 1/A gives
// TABELA_LOJA_1_A.xlsx. The name is cut at 60 characters, and names that differ only in
// punctuation share one path.
QString SheetFileName(const QString& tradeName)
{
    QString name;
    for (QChar c : textroutines::RemoveAccents(tradeName.trimmed()))
        name += (c.unicode() < 128 && c.isLetterOrNumber()) ? c : u'_';
    return textprint::DocumentPath(textprint::Folder::Temp, u"TABELA_"_s + name.left(60) + u".xlsx"_s);
}

// Expects rows from PriceTableRows, whose aliases are the field names used here. The second entry
// of a column gives a heading that differs from the field name, as with Atual under ATUAL.
void WritePriceSheet(const QString& path, const QString& title, const QString& company, const QList<QSqlRecord>& rows)
{
    sheets::WriteSheet(path, {title, company},
                       {{u"COD_PRODUTO"_s, {}, false},
                        {u"CODPRD"_s, {}, false},
                        {u"NOMLIN"_s, {}, false},
                        {u"REFFAB"_s, u"Reffab"_s, false},
                        {u"DESCRI"_s, {}, false},
                        {u"Atual"_s, u"ATUAL"_s, true},
                        {u"Und"_s, u"UND"_s, false},
                        {u"PrecoVenda"_s, {}, true},
                        {u"PrecoVenda2"_s, {}, true}},
                       rows);
}

} // namespace pricetables
