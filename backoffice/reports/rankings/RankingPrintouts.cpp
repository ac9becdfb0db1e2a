/*
 * Builds the paper forms of the rankings and of the replenishment list, and sends them to the roll
 * printer or the preview. The layout functions place labels, fields and sums band by band, with a
 * running y that starts at the top of the band. The RankingPrintouts routines wrap the rows in a
 * data set, build the layout over it, fill the caption labels by name and only then print or
 * render. A layout holds just a pointer to its data set, so the data set has to live until the
 * output is done. The number of copies comes from the shared PrintChoice.
 */
#include "backoffice/reports/rankings/RankingPrintouts.h"

#include "backoffice/general/Pickers.h"
#include "backoffice/sales/documents/DocumentOutput.h"
#include "backoffice/sales/documents/LayoutParts.h"
#include "backoffice/sales/documents/RollLayouts.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"

#include <QDateTime>

using report::Aggregate;
using report::Layout;
using rolldocs::RowSetData;
using namespace layoutparts;

namespace rankingprint {

namespace {

// Measures are in millimetres, as the A4 size below shows. The roll is 80 wide and its bands keep
// 1 free on both sides, hence the many "Roll - 2" widths; RL is the height of one text line on the
// roll.
constexpr double Roll = 80.0;
constexpr double RL = 3.5;
const QSizeF A4(210, 297);

// The first five styles are the roll's body text and the Sheet ones are for A4. CentreBold is one
// size larger because it carries the company name in the roll's title.
const TextStyle Plain = style(7);
const TextStyle Bold = style(7, true);
const TextStyle Right = style(7, false, Align::Right);
const TextStyle BoldRight = style(7, true, Align::Right);
const TextStyle Centre = style(7, false, Align::Center);
const TextStyle CentreBold = style(8, true, Align::Center);
const TextStyle Sheet = style(8);
const TextStyle SheetBold = style(8, true);
const TextStyle SheetRight = style(8, false, Align::Right);
const TextStyle SheetBoldRight = style(8, true, Align::Right);

// The layout keeps the address of the data set, not a copy. The caller must therefore declare the
// data set before the layout and keep both until printing is over.
Layout roll(const QString& name, const report::DataSet& data, double pageLength)
{
    Layout l(name, QSizeF(Roll, pageLength), true);
    l.data = &data;
    return l;
}

// The same ownership rule as for the roll: the data set is only pointed to. The contents of the
// sheets are 190 wide, which leaves 20 of the 210 for the sides.
Layout sheet(const QString& name, const report::DataSet& data)
{
    Layout l(name, A4, false);
    l.data = &data;
    l.topMargin = l.bottomMargin = 10;
    return l;
}

void rule(Band& b, double& y, double x, double width)
{
    b.rule({x, y + 0.4, width, 0});
    y += 1.1;
}

// Five columns across the roll.
constexpr double C5 = (Roll - 2) / 5;
// Columns count from 1, not 0. C5 is 78 / 5 = 15.6, so column 1 starts at 1 and column 5 at 1 + 4
// * 15.6 = 63.4, ending at 79, the right edge of the rules.
QRectF col5(int column, double y) { return {1 + (column - 1) * C5, y, C5, RL}; }

// The returned function runs later, when the rows are printed. It copies the name but keeps only
// the pointer to the mask, so the mask must be a string literal or something else that outlives
// the layout.
std::function<QString(const Row&)> countOf(const QString& name, const char16_t* mask)
{
    return [name, mask](const Row& r) { return report::formatMask(r.value(name).toLongLong(), mask); };
}

// The roll's title: the company and period labels centred and a rule.
// The ranking of a kind ("PRODUTOS", "MARCAS"...) as its screen names it.
QString groupRankingTitle(const QString& kindCaption) { return QStringLiteral("RANKING DE ") + kindCaption.trimmed(); }

// Adds the two caption labels empty, under the names by which rollCaptions finds them, and returns
// the y where the column heads go on: 4 + 3.5 + 1.1 = 8.6.
double rollTitle(Band& t)
{
    double y = 0;
    t.label(QStringLiteral("lblEmpresa"), {1, y, Roll - 2, RL + 0.5}, QString(), CentreBold);
    y += RL + 0.5;
    t.label(QStringLiteral("lblPeriodo"), {1, y, Roll - 2, RL}, QString(), Centre);
    y += RL;
    rule(t, y, 1, Roll - 2);
    return y;
}

// Takes one line and moves y past it, so that the caller can go on below, as the legend of the
// seller roll does.
void notFiscal(Band& b, double& y)
{
    b.label({}, {1, y, Roll - 2, RL}, QStringLiteral("NÃO É DOCUMENTO FISCAL"), Centre);
    y += RL;
}

// The name and three columns of the customer and group rolls.
Layout nameQuantityShare40(const QString& name, const report::DataSet& data, const QString& firstHead, bool nameTwoLines)
{
    // The heads, the figures and the sums repeat the same three columns by number: 31 to 46, 46 to
    // 64 and 64 to 79. A change to one column has to be made in all three bands.
    Layout l = roll(name, data, 70);
    Band& t = l.title;
    double y = rollTitle(t);
    // Without a fixed head the label gets the name lblTipo, for the routine to fill with the
    // kind's caption; with one, the text is final and the label needs no name.
    if (firstHead.isEmpty())
        t.label(QStringLiteral("lblTipo"), {1, y, 30, RL}, QString(), Bold);
    else
        t.label({}, {1, y, 30, RL}, firstHead, Bold);
    t.label({}, {31, y, 15, RL}, QStringLiteral("NOTAS"), BoldRight);
    t.label({}, {46, y, 18, RL}, QStringLiteral("TOTAL"), BoldRight);
    t.label({}, {64, y, 15, RL}, QStringLiteral("%"), BoldRight);
    t.height = y + RL;
    Band& d = l.detail;
    const double nameHeight = nameTwoLines ? 2 * RL : RL;
    // One rule, the name and the line of figures: 8.1 high with a name of one line, 11.6 with two.
    d = Band(QStringLiteral("detail"), 1.1 + nameHeight + RL);
    double dy = 0;
    rule(d, dy, 1, Roll - 2);
    // The name takes the full width on its own line and the figures stand below it, so a long name
    // never runs into the numbers. With two lines it also wraps and may stretch.
    report::Element& n = d.field({}, {1, dy, Roll - 2, nameHeight}, fieldOf(QStringLiteral("Nomcli")), nameTwoLines ? wrapping(Plain) : Plain);
    n.stretch = nameTwoLines;
    dy += nameHeight;
    d.field({}, {31, dy, 15, RL}, countOf(QStringLiteral("NOTAS"), u"###,##0"), Right);
    d.field({}, {46, dy, 18, RL}, moneyOf(QStringLiteral("SOMA_NOTAS"), u"###,##0.00"), Right);
    d.field({}, {64, dy, 15, RL}, moneyOf(QStringLiteral("PART"), u"###,##0.00%"), Right);
    Band& s = l.summary;
    // The contents take 1.1 + 3.5 + 1.1 + 3.5 = 9.2 of the 13.5, which leaves some blank paper
    // under the last line.
    s = Band(QStringLiteral("summary"), 3 * RL + 3);
    double sy = 0;
    rule(s, sy, 1, Roll - 2);
    s.aggregate({}, {31, sy, 15, RL}, Aggregate::Sum, unitsOf(QStringLiteral("NOTAS")), QStringLiteral("###,###,##0"), BoldRight);
    s.aggregate({}, {46, sy, 18, RL}, Aggregate::Sum, valueOf(QStringLiteral("SOMA_NOTAS")), QStringLiteral("###,###,##0.###"), BoldRight);
    s.aggregate({}, {64, sy, 15, RL}, Aggregate::Sum, valueOf(QStringLiteral("PART")), QStringLiteral("###,###,##0.00%"), BoldRight);
    sy += RL;
    rule(s, sy, 1, Roll - 2);
    notFiscal(s, sy);
    return l;
}

// A sheet's page header: the print date and time, the title and the page.
double sheetHeader(Band& h, double width, const QString& titleName, const QString& title)
{
    // The time is that of building the layout, not of the printing: it is a fixed text and stays
    // the same for later copies from the preview.
    h.label({}, {0, 0, 50, Ln}, QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), Sheet);
    h.label(titleName, {50, 0, width - 100, 6}, title, style(11, true, Align::Center));
    h.label({}, {width - 50, 0, 30, Ln}, QStringLiteral("Página:"), SheetRight);
    h.label({}, {width - 20, 0, 20, Ln}, QStringLiteral("{PAGE}"), SheetRight);
    // The title is 6 high; the caller goes on half a millimetre below it.
    return 6.5;
}

// One column of an A4 table. The same list serves heads and cells, which both add up the widths
// from 0, so a column and its head stay aligned. Figures are the normal case and align right; text
// columns say false.
struct Col {
    QString head;
    double width;
    std::function<QString(const Row&)> value;
    bool right = true;
};

// Prints the heads of the columns from left to right and ignores their value functions, so a list
// made only for the heads may leave these empty.
void heads(Band& b, double y, const QList<Col>& cols)
{
    double x = 0;
    for (const Col& c : cols) {
        b.label({}, {x, y, c.width, Ln}, c.head, c.right ? SheetBoldRight : SheetBold);
        x += c.width;
    }
}

// A column without a value function prints nothing but still takes its width, so the columns after
// it keep their places.
void cells(Band& b, double y, const QList<Col>& cols)
{
    double x = 0;
    for (const Col& c : cols) {
        if (c.value)
            b.field({}, {x, y, c.width, Ln}, c.value, c.right ? SheetRight : Sheet);
        x += c.width;
    }
}

// A zero divisor gives zero instead of a division, so a seller without gross sales, or a list
// without rows, prints zero in the derived columns.
Money ratio(Money a, Money b) { return b.isZero() ? Money() : a.div(b); }

}  // namespace

// A seller takes three lines on the roll: the name, then two lines of figures in the five columns
// of col5. The heads in the title follow the same arrangement.
Layout SellerRanking40(const report::DataSet& data)
{
    Layout l = roll(QStringLiteral("TfrmRelRankVendedores40"), data, 63.8);
    l.documentTitle = QStringLiteral("RANKING DE VENDEDORES");
    Band& t = l.title;
    double y = rollTitle(t);
    t.label({}, {1, y, Roll - 2, RL}, QStringLiteral("COLABORADOR"), Bold);
    y += RL;
    const QStringList first{QStringLiteral("NOTAS"), QStringLiteral("ITENS"), QStringLiteral("BRUTO"), QStringLiteral("DESCONT")};
    // The first line of heads starts at column 2, as the detail's first line of figures does;
    // column 1 stays empty in both.
    for (int i = 0; i < first.size(); ++i)
        t.label({}, col5(i + 2, y), first[i], BoldRight);
    y += RL;
    const QStringList second{QStringLiteral("ACRESC."), QStringLiteral("LIQUÍDO"), QStringLiteral("*PA"), QStringLiteral("*PMV"),
                             QStringLiteral("*PMPV")};
    for (int i = 0; i < second.size(); ++i)
        t.label({}, col5(i + 1, y), second[i], BoldRight);
    t.height = y + RL;

    Band& d = l.detail;
    d = Band(QStringLiteral("detail"), 1.1 + 3 * RL);
    double dy = 0;
    rule(d, dy, 1, Roll - 2);
    d.field({}, {1, dy, Roll - 2, RL}, fieldOf(QStringLiteral("Nomabv")), Bold);
    dy += RL;
    d.field({}, col5(2, dy), countOf(QStringLiteral("Notas"), u"###,##0.###"), Right);
    d.field({}, col5(3, dy), moneyOf(QStringLiteral("Itens"), u"###,##0.###"), Right);
    d.field({}, col5(4, dy), moneyOf(QStringLiteral("Bruto"), u"###,##0.00"), Right);
    d.field({}, col5(5, dy), moneyOf(QStringLiteral("Desconto"), u"###,##0.00"), Right);
    dy += RL;
    // The order of these fields must follow the second line of heads: "*PA" is MedItens, "*PMV" is
    // MedVenda and "*PMPV" is MedPrc.
    int c = 1;
    for (const char* f : {"Acrescimo", "Liquido", "MedItens", "MedVenda", "MedPrc"})
        d.field({}, col5(c++, dy), moneyOf(QString::fromLatin1(f), u"###,##0.00"), Right);

    Band& s = l.summary;
    // A rule, two lines of sums, another rule and five lines of text: the fiscal notice and the
    // four of the legend. A further legend line needs another RL here.
    s = Band(QStringLiteral("summary"), 1.1 + 2 * RL + 1.1 + 5 * RL);
    double sy = 0;
    rule(s, sy, 1, Roll - 2);
    s.aggregate({}, col5(2, sy), Aggregate::Sum, unitsOf(QStringLiteral("Notas")), QStringLiteral("###,###,##0.###"), BoldRight);
    s.aggregate({}, col5(3, sy), Aggregate::Sum, valueOf(QStringLiteral("Itens")), QStringLiteral("###,###,##0.###"), BoldRight);
    s.aggregate({}, col5(4, sy), Aggregate::Sum, valueOf(QStringLiteral("Bruto")), QStringLiteral("###,###,##0.00"), BoldRight);
    s.aggregate({}, col5(5, sy), Aggregate::Sum, valueOf(QStringLiteral("Desconto")), QStringLiteral("###,###,##0.00"), BoldRight);
    sy += RL;
    s.aggregate({}, col5(1, sy), Aggregate::Sum, valueOf(QStringLiteral("Acrescimo")), QStringLiteral("###,###,##0.00"), BoldRight);
    s.aggregate({}, col5(2, sy), Aggregate::Sum, valueOf(QStringLiteral("Liquido")), QStringLiteral("###,###,##0.00"), BoldRight);
    // These three are averages over the rows, as adding up figures that are averages already would
    // mean nothing. With sellers at 2 and 4 items per sale the column shows 3.
    c = 3;
    for (const char* f : {"MedItens", "MedVenda", "MedPrc"})
        s.aggregate({}, col5(c++, sy), Aggregate::Avg, valueOf(QString::fromLatin1(f)), QStringLiteral("###,###,##0.00"), BoldRight);
    sy += RL;
    rule(s, sy, 1, Roll - 2);
    notFiscal(s, sy);
    for (const char* line : {"LEGENDAS", "*PA - Peças por Atendimento", "*PMV - Preço Médio por Venda", "*PMPV - Preço Médio por Peça Vendida"}) {
        s.label({}, {1, sy, Roll - 2, RL}, QString::fromUtf8(line), Plain);
        sy += RL;
    }
    return l;
}

// The customer's name stays on one line, and the first head is fixed, so this layout has no
// lblTipo to fill.
Layout CustomerRanking40(const report::DataSet& data)
{
    Layout l = nameQuantityShare40(QStringLiteral("TfrmRelRankClientes40"), data, QStringLiteral("COLABORADOR"), false);
    l.documentTitle = QStringLiteral("RANKING DE CLIENTES");
    return l;
}

// The empty head asks for the lblTipo label and the last argument for names of up to two lines.
// The title is a default for the products; PrintGroupRanking replaces it with that of the chosen
// kind.
Layout GroupRanking40(const report::DataSet& data)
{
    Layout l = nameQuantityShare40(QStringLiteral("TfrmRelRank40"), data, QString(), true);
    l.documentTitle = groupRankingTitle(QStringLiteral("PRODUTOS"));
    return l;
}

Layout GroupRanking80(const report::DataSet& data)
{
    Layout l = sheet(QStringLiteral("TfrmRelRank80"), data);
    l.documentTitle = groupRankingTitle(QStringLiteral("PRODUTOS"));
    const double w = 190;
    Band& t = l.title;
    t.label(QStringLiteral("lblEmpresa"), {0, 0, w, 5}, QString(), style(10, true, Align::Center));
    t.label(QStringLiteral("lblPeriodo"), {0, 5, w, 5}, QString(), style(9, true, Align::Center));
    double y = 10.5;
    rule(t, y, 0, w);
    // lblTipo lies over the first column, whose own head in the list below is empty; the column is
    // listed there only so that its 110 of width pushes the others to their places.
    t.label(QStringLiteral("lblTipo"), {0, y, 110, Ln}, QString(), SheetBold);
    heads(t, y, {{QString(), 110, {}, false}, {QStringLiteral("NOTAS"), 25, {}}, {QStringLiteral("TOTAL"), 30, {}}, {QStringLiteral("%"), 25, {}}});
    t.height = y + Ln;
    Band& d = l.detail;
    d = Band(QStringLiteral("detail"), 1.1 + Ln);
    double dy = 0;
    rule(d, dy, 0, w);
    // The heads are left empty because cells does not read them, but the widths must equal those
    // of the title: 110, 25, 30 and 25, together 190. The sums in the summary start at 110, 135
    // and 165 for the same reason.
    cells(d, dy, {{QString(), 110, fieldOf(QStringLiteral("Nomcli")), false},
                  {QString(), 25, countOf(QStringLiteral("NOTAS"), u"###,##0")},
                  {QString(), 30, moneyOf(QStringLiteral("SOMA_NOTAS"), u"###,##0.00")},
                  {QString(), 25, moneyOf(QStringLiteral("PART"), u"###,##0.00%")}});
    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), 1.1 + Ln + 1.1 + Ln);
    double sy = 0;
    rule(s, sy, 0, w);
    s.aggregate({}, {110, sy, 25, Ln}, Aggregate::Sum, unitsOf(QStringLiteral("NOTAS")), QStringLiteral("###,###,##0"), SheetBoldRight);
    s.aggregate({}, {135, sy, 30, Ln}, Aggregate::Sum, valueOf(QStringLiteral("SOMA_NOTAS")), QStringLiteral("###,###,##0.###"), SheetBoldRight);
    s.aggregate({}, {165, sy, 25, Ln}, Aggregate::Sum, valueOf(QStringLiteral("PART")), QStringLiteral("###,###,##0.00%"), SheetBoldRight);
    sy += Ln;
    rule(s, sy, 0, w);
    s.label({}, {0, sy, w, Ln}, QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), Sheet);
    return l;
}

// The detail sums nothing by itself: the totals are worked out here while the layout is built, and
// go in as fixed labels. The data set must therefore hold all its rows before this call.
Layout SellerRankingA4(const report::DataSet& data)
{
    Layout l = sheet(QStringLiteral("TfrmRelRankVendedores"), data);
    const double w = 190;
    const auto money = [](const char* f) { return moneyOf(QString::fromLatin1(f), u"###,###,##0.00"); };
    // The widths add up to the 190 of the sheet. The heads, the cells and the totals of the
    // summary all take their places from this list.
    const QList<Col> cols{
        {QStringLiteral("CÓDIGO"), 13, fieldOf(QStringLiteral("Codfun")), false},
        {QStringLiteral("NOME"), 30, fieldOf(QStringLiteral("Nomabv")), false},
        {QStringLiteral("NOTAS"), 12, countOf(QStringLiteral("Notas"), u"###,###,##0")},
        {QStringLiteral("ITENS"), 13, moneyOf(QStringLiteral("Itens"), u"###,###,##0")},
        {QStringLiteral("M.ITE."), 13, money("MedItens")},
        {QStringLiteral("M.PRC."), 13, moneyOf(QStringLiteral("MedPrc"), u"###,###,##0")},
        {QStringLiteral("BRUTO"), 17, money("Bruto")},
        {QStringLiteral("DESCONTO"), 17, money("Desconto")},
        {QStringLiteral("%"), 11,
         [](const Row& r) {
             // The discount's share of the gross is worked out per row, as a percentage: 50.00 on
             // a gross of 200.00 gives 0.25, times 100 is 25. A zero gross gives 0 through ratio.
             return fmt(ratio(r.money(QStringLiteral("Desconto")), r.money(QStringLiteral("Bruto"))).mul(Money::fromUnits(100)));
         }},
        {QStringLiteral("LIQUIDO"), 17, money("Liquido")},
        {QStringLiteral("%"), 11, money("Percen")},
        {QStringLiteral("M.VEN."), 23, money("MedVenda")}};
    Band& h = l.pageHeader;
    double y = sheetHeader(h, w, QStringLiteral("qrlblTitulo"), QStringLiteral("RANKING DE VENDEDORES"));
    h.label(QStringLiteral("qrlblPeriodo"), {0, y, w, Ln}, QString(), style(8, false, Align::Center));
    y += Ln;
    h.label(QStringLiteral("qrLblEmpresa"), {0, y, w, Ln}, QString(), SheetBold);
    y += Ln;
    rule(h, y, 0, w);
    heads(h, y, cols);
    y += Ln;
    rule(h, y, 0, w);
    h.height = y;
    l.detail = Band(QStringLiteral("detail"), Ln);
    cells(l.detail, 0, cols);
    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), 1.1 + 2 * Ln);
    double sy = 0;
    rule(s, sy, 0, w);
    // The caption spans the code and the name, 13 + 30; the totals go on the line below it.
    s.label({}, {0, sy, 43, Ln}, QStringLiteral("RESUMO TOTAL:"), SheetBold);
    sy += Ln;
    // the summary's derived figures from the sums of the rows
    auto sumOf = [&data](const QString& f, bool count) {
        // With count the value is read as a whole number and turned into units; without it, as a
        // database amount. Both give Money, so that notes and items can be divided by ratio.
        Money total;
        for (int i = 0; i < data.rowCount(); ++i)
            total += count ? Money::fromUnits(data.value(i, f).toLongLong()) : Money::fromDb(data.value(i, f));
        return total;
    };
    const Money notes = sumOf(QStringLiteral("Notas"), true), items = sumOf(QStringLiteral("Itens"), false),
                gross = sumOf(QStringLiteral("Bruto"), false), discount = sumOf(QStringLiteral("Desconto"), false),
                net = sumOf(QStringLiteral("Liquido"), false);
    // One entry per column of cols, in the same order; the loop below indexes both lists with one
    // counter, so a new column needs an entry here too. The averages come from the sums, so each
    // sale weighs the same: 20 items in 10 sales and 120 in 30 give 140 / 40 = 3.5, not the 3
    // between 2 and 4.
    const QList<QString> totals{QString(), QString(), report::formatMask(notes, u"###,###,##0"), report::formatMask(items, u"###,###,##0"),
                                fmt(ratio(items, notes)), report::formatMask(ratio(gross, items), u"###,###,##0"), fmt(gross),
                                fmt(discount), fmt(ratio(discount, gross).mul(Money::fromUnits(100))), fmt(net), QString(),
                                fmt(ratio(net, notes))};
    double x = 0;
    for (int i = 0; i < cols.size(); ++i) {
        // An empty entry prints no label but its width still counts, so the code, the name and the
        // share column stay blank.
        if (!totals[i].isEmpty())
            s.label({}, {x, sy, cols[i].width, Ln}, totals[i], SheetBoldRight);
        x += cols[i].width;
    }
    return l;
}

// Uses the same label names in its header as the seller sheet, so both preview routines fill them
// alike.
Layout CustomerRankingA4(const report::DataSet& data)
{
    Layout l = sheet(QStringLiteral("TfrmRelRankClientes"), data);
    const double w = 190;
    const QList<Col> cols{{QStringLiteral("NOME"), 100, fieldOf(QStringLiteral("Nomcli")), false},
                          {QStringLiteral("NOTAS"), 25, countOf(QStringLiteral("NOTAS"), u"###,###,##0")},
                          {QStringLiteral("TOTAL"), 35, moneyOf(QStringLiteral("SOMA_NOTAS"))},
                          {QStringLiteral("MÉDIA"), 30, moneyOf(QStringLiteral("MEDIA_NOTAS"))}};
    Band& h = l.pageHeader;
    double y = sheetHeader(h, w, QStringLiteral("qrlblTitulo"), QStringLiteral("RANKING DE CLIENTES"));
    h.label(QStringLiteral("qrlblPeriodo"), {0, y, w, Ln}, QString(), style(8, false, Align::Center));
    y += Ln;
    h.label(QStringLiteral("qrLblEmpresa"), {0, y, w, Ln}, QString(), SheetBold);
    y += Ln;
    rule(h, y, 0, w);
    heads(h, y, cols);
    y += Ln;
    rule(h, y, 0, w);
    h.height = y;
    l.detail = Band(QStringLiteral("detail"), Ln);
    cells(l.detail, 0, cols);
    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), 1.1 + Ln);
    double sy = 0;
    rule(s, sy, 0, w);
    s.label({}, {0, sy, 100, Ln}, QStringLiteral("RESUMO TOTAL:"), SheetBold);
    // The sums stand at 100 and 125, under the sales and the total, and repeat the widths of cols
    // by hand. The average column gets no total.
    s.aggregate({}, {100, sy, 25, Ln}, Aggregate::Sum, unitsOf(QStringLiteral("NOTAS")), QStringLiteral("###,###,##0"), SheetBoldRight);
    s.aggregate({}, {125, sy, 35, Ln}, Aggregate::Sum, valueOf(QStringLiteral("SOMA_NOTAS")), QStringLiteral("###,###,##0.00"), SheetBoldRight);
    return l;
}

// Rows are grouped by department and, inside it, by section, both with a header and a summary
// footer. The caption labels have the names of the roll's, so rollCaptions can fill them.
Layout Replenishment80(const report::DataSet& data)
{
    Layout l = sheet(QStringLiteral("TfrmRelReposicaoProduto80"), data);
    const double w = 190;
    const char16_t* qty = u"###,##0";
    const QList<Col> cols{{QStringLiteral("PRODUTO"), 100, fieldOf(QStringLiteral("Produto")), false},
                          {QStringLiteral("MIN"), 15, moneyOf(QStringLiteral("Min"), qty)},
                          {QStringLiteral("MAX"), 15, moneyOf(QStringLiteral("Max"), qty)},
                          {QStringLiteral("QTD"), 15, moneyOf(QStringLiteral("Qtd"), qty)},
                          {QStringLiteral("LOJA"), 15, moneyOf(QStringLiteral("EstoqLoja"), qty)},
                          {QStringLiteral("CD"), 15, moneyOf(QStringLiteral("CD"), qty)},
                          {QStringLiteral("REPOR"), 15, moneyOf(QStringLiteral("Sugestao"), qty)}};
    Band& h = l.pageHeader;
    h.label(QStringLiteral("lblTitulo"), {0, 0, w - 30, 6}, QString::fromUtf8("REPOSIÇÃO DE PRODUTOS"), style(11, true));
    h.label({}, {w - 30, 0, 30, Ln}, QStringLiteral("{PAGE}"), SheetRight);
    h.label(QStringLiteral("lblEmpresa"), {0, 6, w, Ln}, QString(), style(8, true, Align::Center));
    h.label(QStringLiteral("lblPeriodo"), {0, 6 + Ln, w, Ln}, QString(), style(8, true, Align::Center));
    heads(h, 6 + 2 * Ln, cols);
    h.height = 6 + 3 * Ln;

    // four sums under the quantity, store, warehouse and replenish columns
    const auto sums = [](Band& b, double y) {
        double x = 145;
        for (const char* f : {"Qtd", "EstoqLoja", "CD", "Sugestao"}) {
            b.aggregate({}, {x, y, 15, Ln}, Aggregate::Sum, valueOf(QString::fromLatin1(f)), QStringLiteral("###,###,##0"), SheetBoldRight);
            x += 15;
        }
    };
    report::Group dept;
    dept.name = QStringLiteral("depto");
    dept.key = [](const Row& r) { return r.text(QStringLiteral("Depto")); };
    dept.header = Band(QStringLiteral("deptHeader"), 1.1 + Ln + 1.1);
    double y = 0;
    rule(dept.header, y, 0, w);
    dept.header.field({}, {0, y, w, Ln}, [](const Row& r) { return QStringLiteral("DEPARTAMENTO: ") + text(r, QStringLiteral("Depto")); }, SheetBold);
    y += Ln;
    rule(dept.header, y, 0, w);
    dept.footer = Band(QStringLiteral("deptFooter"), Ln);
    dept.footer.field({}, {0, 0, 145, Ln}, [](const Row& r) { return QStringLiteral("Resumo DEPTO: ") + text(r, QStringLiteral("Depto")); }, SheetBold);
    sums(dept.footer, 0);
    report::Group sector;
    sector.name = QStringLiteral("secao");
    // The key includes the department, so a section name that occurs in two departments makes two
    // groups. The control character between the parts keeps "A" + "BC" apart from "AB" + "C".
    sector.key = [](const Row& r) { return r.text(QStringLiteral("Depto")) + QChar(1) + r.text(QStringLiteral("Secao")); };
    sector.header = Band(QStringLiteral("sectorHeader"), Ln);
    sector.header.field({}, {0, 0, w, Ln}, [](const Row& r) { return QString::fromUtf8("SEÇÃO: ") + text(r, QStringLiteral("Secao")); }, SheetBold);
    sector.footer = Band(QStringLiteral("sectorFooter"), 1.1 + Ln);
    double fy = 0;
    rule(sector.footer, fy, 0, w);
    sector.footer.field({}, {0, fy, 145, Ln},
                        [](const Row& r) { return QString::fromUtf8("Resumo SEÇÃO: ") + text(r, QStringLiteral("Secao")); }, SheetBold);
    sums(sector.footer, fy);
    // The groups are copied into the layout here, so their bands must be complete by now; a later
    // change to dept or sector would not reach the layout.
    l.groups = {dept, sector};

    Band& d = l.detail;
    d = Band(QStringLiteral("detail"), 1.1 + Ln);
    // the rows alternate white and silver
    d.frame(QStringLiteral("shade"), {0, 0, w, 1.1 + Ln}, true, 0);
    double dy = 0;
    rule(d, dy, 0, w);
    cells(d, dy, cols);
    // Visibility is set for every row, on or off, so nothing carries over from the row before:
    // indexes 1, 3 and 5 are shaded, 2 and 4 are not. The frame is looked up in the band handed
    // in, because a reference to the local d would not outlive this function.
    d.beforePrint = [](Band& b, const Row& r) {
        if (report::Element* e = b.find(QStringLiteral("shade")))
            e->visible = r.index() % 2 == 1;
    };
    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), 1.1 + Ln + 1.1);
    s.frame({}, {0, 0, w, 1.1 + Ln + 1.1}, true, 0);
    double sy = 0;
    rule(s, sy, 0, w);
    // Left empty for PreviewReplenishment80, which writes the number of items into it.
    s.label(QStringLiteral("lblTotalItens"), {0, sy, 145, Ln}, QString(), SheetBold);
    sums(s, sy);
    sy += Ln;
    rule(s, sy, 0, w);
    return l;
}

// ---------------------------------------------------------------- routines

namespace {

// A name that the layout lacks is passed over without a message. Renaming a label in a layout
// function therefore leaves its caption blank or at its default until the routine is changed as
// well.
void setText(Layout& l, const QString& name, const QString& text)
{
    if (report::Element* e = l.find(name))
        e->text = text;
}

// Serves the rolls and also the group and replenishment sheets, which use the same two label
// names. The A4 rankings have qr names instead and receive their period text ready made.
void rollCaptions(Layout& l, TNucleo& nucleo, const QString& store, const QString& start, const QString& end)
{
    setText(l, QStringLiteral("lblEmpresa"), nucleo.parametro().GetCompanyNomfan() + QStringLiteral(" (") + store + QLatin1Char(')'));
    setText(l, QStringLiteral("lblPeriodo"), QStringLiteral("Período: ") + start + QStringLiteral(" até ") + end);
}

// The roll as many times as the print set-up's copies; a refused print is
// reported and ends the copies.
void printRolls(const Layout& l)
{
    // The number is read once, before the loop; at zero nothing prints. With three copies and the
    // second one refused, one roll comes out, one message is shown and the third is not tried.
    const int copies = PrintChoice::instance().copies;
    for (int i = 0; i < copies; ++i) {
        try {
            docoutput::PrintRoll(report::Composite({&l}));
        } catch (const docoutput::PrintError& e) {
            docoutput::ReportFailure(e);
            return;
        }
    }
}

}  // namespace

// Only the reference is kept, so the TNucleo must outlive this object.
RankingPrintouts::RankingPrintouts(TNucleo& nucleo) : m_nucleo(nucleo) {}

// The data set is declared before the layout that points to it and so is destroyed after it. The
// captions must be in place before printRolls, and the wait notice is closed first, so that it is
// gone if a failed print brings up its message.
void RankingPrintouts::PrintSellerRanking40(const RowSet& rows, const QString& store, const QString& start, const QString& end)
{
    prompts::WaitNotice wait;
    const RowSetData data(rows);
    Layout l = SellerRanking40(data);
    rollCaptions(l, m_nucleo, store, start, end);
    wait.close();
    printRolls(l);
}

void RankingPrintouts::PrintCustomerRanking40(const RowSet& rows, const QString& store, const QString& start, const QString& end)
{
    prompts::WaitNotice wait;
    const RowSetData data(rows);
    Layout l = CustomerRanking40(data);
    rollCaptions(l, m_nucleo, store, start, end);
    wait.close();
    printRolls(l);
}

// Any width other than 40 gives the A4 sheet; the width chooses both the layout and the way out,
// so the two tests must agree.
void RankingPrintouts::PrintGroupRanking(const RowSet& rows, const QString& store, const QString& start, const QString& end, int width,
                                         const QString& kindCaption)
{
    prompts::WaitNotice wait;
    const RowSetData data(rows);
    Layout l = width == 40 ? GroupRanking40(data) : GroupRanking80(data);
    rollCaptions(l, m_nucleo, store, start, end);
    setText(l, QStringLiteral("lblTipo"), kindCaption);
    // Replaces the products' default set by the layout function. The caption is trimmed for this
    // title only: " MARCAS " gives "RANKING DE MARCAS", while lblTipo shows it as it came.
    l.documentTitle = groupRankingTitle(kindCaption);
    wait.close();
    if (width == 40)
        printRolls(l);
    else
        docoutput::PreviewSheets(l.render(), 1);
}

// The title given here replaces the layout's own "RANKING DE VENDEDORES". The texts have to be set
// before render, which makes the pages that the preview receives.
void RankingPrintouts::PreviewSellerRanking(const RowSet& rows, const QString& title, const QString& period)
{
    prompts::WaitNotice wait;
    const RowSetData data(rows);
    Layout l = SellerRankingA4(data);
    setText(l, QStringLiteral("qrlblTitulo"), title);
    setText(l, QStringLiteral("qrlblPeriodo"), period);
    setText(l, QStringLiteral("qrLblEmpresa"), m_nucleo.parametro().GetCompanyRazsoc());
    wait.close();
    // The copies of the print set-up go along to the preview, whereas the group and replenishment
    // sheets always pass 1.
    docoutput::PreviewSheets(l.render(), PrintChoice::instance().copies);
}

void RankingPrintouts::PreviewCustomerRanking(const RowSet& rows, const QString& title, const QString& period)
{
    prompts::WaitNotice wait;
    const RowSetData data(rows);
    Layout l = CustomerRankingA4(data);
    setText(l, QStringLiteral("qrlblTitulo"), title);
    setText(l, QStringLiteral("qrlblPeriodo"), period);
    setText(l, QStringLiteral("qrLblEmpresa"), m_nucleo.parametro().GetCompanyRazsoc());
    wait.close();
    docoutput::PreviewSheets(l.render(), PrintChoice::instance().copies);
}

void RankingPrintouts::PreviewReplenishment80(const RowSet& rows, const QString& store, const QString& start, const QString& end, int width,
                                              int count)
{
    // Returns before the wait notice opens, so another width shows nothing at all.
    if (width != 80)
        return;
    prompts::WaitNotice wait;
    const RowSetData data(rows);
    Layout l = Replenishment80(data);
    rollCaptions(l, m_nucleo, store, start, end);
    setText(l, QStringLiteral("lblTitulo"), QString::fromUtf8("REPOSIÇÃO DE PRODUTOS"));
    // The number is the caller's count and is not checked against the rows of the data set.
    setText(l, QStringLiteral("lblTotalItens"), QStringLiteral("Resumo GERAL: ") + report::formatMask(qint64(count), u"###,###,##0"));
    wait.close();
    docoutput::PreviewSheets(l.render(), 1);
}

}  // namespace rankingprint
