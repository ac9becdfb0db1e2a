/*
 * Lays out the taxes report from rows the caller has already fetched, and supplies the small texts
 * that go with it: the issuer pattern, the store label and the message for an empty period.
 * TaxesDocument picks its headings by tax kind, builds the bands, nests the CFOP type group inside
 * the operation group and renders. One helper places the sums in both group footers and in the
 * summary, which keeps the figures under their detail columns. Nothing here sorts or filters the
 * rows, so they must arrive ordered by operation and CFOP type.
 */
#include "backoffice/reports/lists/FiscalReports.h"

#include "backoffice/reports/lists/LayoutParts.h"
#include "report/Bands.h"

using namespace Qt::StringLiterals;
using report::Aggregate;
using report::Align;
using report::Band;
using report::Layout;
using report::Row;

namespace fiscalreports {

namespace {

using listlayouts::style;

// The headings that change with the tax kind; an empty one belongs to a column that is not shown.
struct Heads {
    QString key, base, rate, tax;
};

// Csosn leaves the switch and takes the return below it, so a value outside the enum gets the same
// headings.
Heads headsOf(TaxKind kind)
{
    switch (kind) {
    case TaxKind::Cfop: return {u"CFOP"_s, u"TOTAL"_s, {}, {}};
    case TaxKind::Icms: return {u"CST ICMS"_s, u"BASE ICMS"_s, u"ALIQ. ICMS"_s, u"VLR. ICMS"_s};
    case TaxKind::Pis: return {u"CST PIS"_s, u"BASE PIS"_s, u"ALIQ. PIS"_s, u"VLR. PIS"_s};
    case TaxKind::Cofins: return {u"CST COFINS"_s, u"BASE COFINS"_s, u"ALIQ. COFINS"_s, u"VLR. COFINS"_s};
    case TaxKind::Csosn: break;
    }
    return {u"CSOSN"_s, u"TOTAL"_s, u"ALIQ."_s, u"VLR."_s};
}

// With 12.7 on both sides of a 210 page the width is 184.6 and the right edge 197.3.
constexpr double kLeft = 12.7, kWidth = 210 - 2 * 12.7;
const QString kMask = u"###,###,##0.00"_s;

// The four sums of a footer or of the summary.
void sums(Band& b, const QString& caption, bool withTax, bool bold)
{
    // In a group footer the caption must be the first element added: TaxesDocument later replaces
    // its expression through elements.first().
    b.label({}, {kLeft, 0.5, 60, 4.5}, caption, style(8, true));
    // The sums share the right edge of their detail columns: VlrTrib starts at 163 with width 24
    // and ends at 187, as the detail column at 166 with width 21 does. PercTrib has no sum, since
    // added rates mean nothing.
    const QList<std::pair<QString, double>> cols{{u"TotBruto"_s, 78}, {u"VlrDesc"_s, 103}, {u"TotLiqu"_s, 128}, {u"VlrTrib"_s, 163}};
    for (const auto& [field, x] : cols) {
        if (field == u"VlrTrib"_s && !withTax)
            continue;
        // The lambda runs at rendering, when cols is gone, so it keeps its own copy of the field
        // name.
        const QString f = field;
        b.aggregate(u"sum"_s + f, {x, 0.5, 24, 4.5}, Aggregate::Sum, [f](const Row& r) { return r.money(f); }, kMask,
                    style(8, bold, Align::Right));
    }
}

} // namespace

QString IssuerFilter(const QString& codcgc)
{
    // A code of spaces alone counts as no company. StoreLabel recognises the "%%" by exact
    // comparison, so both must change together.
    return codcgc.trimmed().isEmpty() ? u"%%"_s : codcgc.trimmed();
}

QString StoreLabel(const QString& filter, const QString& companyName)
{
    return filter == u"%%"_s ? u"TODAS AS EMPRESAS DO GRUPO"_s : companyName;
}

QString NoRecords()
{
    return u"NÃO EXISTEM REGISTROS PARA ESTE PERÍODO"_s;
}

report::Document TaxesDocument(const QList<QSqlRecord>& rows, TaxKind kind, const QString& storeLabel, const QDate& from,
                               const QDate& to, const QDateTime& printed)
{
    // The layout keeps only a pointer to this data set, which therefore has to live until render()
    // has run.
    const report::RecordDataSet data(rows);
    const Heads h = headsOf(kind);
    const bool withTax = kind != TaxKind::Cfop;
    Layout l(u"TfrmRelTributos"_s, QSizeF(210, 297), false);
    l.documentTitle = u"RELATÓRIO TRIBUTAÇÃO"_s;
    l.topMargin = 12.7;
    l.bottomMargin = 12.7;
    l.data = &data;
    l.title = Band(u"title"_s, 9);
    l.title.label(u"lblTitulo"_s, {kLeft, 0, kWidth, 7}, u"RELATÓRIO TRIBUTAÇÃO"_s, style(13, true, Align::Center));
    l.pageHeader = Band(u"pageHeader"_s, 6);
    l.pageHeader.label(u"lblLoja"_s, {kLeft, 0, 110, 5}, storeLabel, style(9, true));
    l.pageHeader.label(u"lblPeriodo"_s, {125, 0, kWidth + kLeft - 125, 5},
                       u"Período: "_s + from.toString(u"dd/MM/yyyy"_s) + u" à "_s + to.toString(u"dd/MM/yyyy"_s),
                       style(9, false, Align::Right));
    l.columnHeader = Band(u"columnHeader"_s, 6);
    struct Col {
        QString head, field;
        double x, w;
        bool money, visible;
    };
    // The money flag chooses both the alignment and the reader, so the rate is also printed with
    // two decimals. The visible flag drops heading and field together.
    const QList<Col> cols{{u"TIPO"_s, u"Tipo"_s, kLeft, 18, false, true},     {h.key, u"CFOPCST"_s, 32, 22, false, true},
                          {u"BRUTO"_s, u"TotBruto"_s, 78, 24, true, true},    {u"DESC."_s, u"VlrDesc"_s, 103, 24, true, true},
                          {h.base, u"TotLiqu"_s, 128, 24, true, true},        {h.rate, u"PercTrib"_s, 153, 12, true, withTax},
                          {h.tax, u"VlrTrib"_s, 166, 21, true, withTax}};
    l.detail = Band(u"detail"_s, 4.5);
    for (const Col& c : cols) {
        if (!c.visible)
            continue;
        const Align a = c.money ? Align::Right : Align::Left;
        l.columnHeader.label({}, {c.x, 0.5, c.w, 4.5}, c.head, style(8, true, a));
        const QString f = c.field;
        if (c.money)
            l.detail.field(c.field, {c.x, 0, c.w, 4.5}, [f](const Row& r) { return report::formatMask(r.money(f), kMask); }, style(8, false, a));
        else
            l.detail.field(c.field, {c.x, 0, c.w, 4.5}, [f](const Row& r) { return r.text(f); }, style(8, false, a));
    }
    l.columnHeader.rule({kLeft, 5.5, kWidth, 0});
    report::Group operation;
    operation.name = u"grpOperacao"_s;
    operation.key = [](const Row& r) { return r.text(u"operacao"_s); };
    operation.header = Band(u"grpOperacao"_s, 8);
    operation.header.field(u"dbOperacao"_s, {kLeft, 0.5, kWidth, 7}, operation.key, style(13, true));
    operation.footer = Band(u"ftOperacao"_s, 6);
    sums(operation.footer, {}, withTax, true);
    // sums() got an empty caption above; this expression makes the footer print the operation's
    // name instead.
    operation.footer.elements.first().expression = operation.key;
    report::Group type;
    type.name = u"grpTipoCFOP"_s;
    // The operation is part of the key, so the same CFOP type under the next operation opens a new
    // group. The separator keeps pairs such as "A" + "BC" and "AB" + "C" apart.
    type.key = [](const Row& r) { return r.text(u"operacao"_s) + u'\x1f' + r.text(u"tipoCFOP"_s); };
    type.header = Band(u"grpTipoCFOP"_s, 6);
    type.header.field(u"dbTipoCFOP"_s, {kLeft, 0.5, kWidth, 5}, [](const Row& r) { return r.text(u"tipoCFOP"_s); }, style(9, true));
    type.footer = Band(u"ftTipoCFOP"_s, 6);
    sums(type.footer, u"TOTAL"_s, withTax, false);
    // The outer group goes first, then the inner one.
    l.groups << operation << type;
    l.summary = Band(u"summary"_s, 7);
    l.summary.rule({kLeft, 0.5, kWidth, 0});
    sums(l.summary, u"TOTAL"_s, withTax, true);
    l.pageFooter = Band(u"pageFooter"_s, 6);
    l.pageFooter.label(u"lblPagina"_s, {kLeft, 1, 60, 4}, u"Página {PAGE}"_s, style(7));
    l.pageFooter.label(u"lblData"_s, {120, 1, kWidth + kLeft - 120, 4}, printed.toString(u"dd/MM/yyyy hh:mm:ss"_s),
                       style(7, false, Align::Right));
    return l.render();
}

} // namespace fiscalreports
