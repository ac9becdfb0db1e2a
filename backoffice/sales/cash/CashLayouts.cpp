/*
 * Builds the printable layouts of the cash reports, on roll paper and on letter or A4 sheets, and
 * returns them by value; nothing is printed here. A layout starts in roll() or page(), then has
 * its bands filled from the top down, with a running y that ends as the band's height. The layout
 * keeps only the address of the data set, so the caller's rows must outlive it. Texts unknown at
 * this point become empty labels under fixed names such as lblPeriodo or lblVeredito, so those
 * names are a contract with the code that fills them. Heads, fields and totals are separate
 * elements that line up only because they use the same x positions and widths.
 */
#include "backoffice/sales/cash/CashLayouts.h"

#include "backoffice/sales/documents/LayoutParts.h"
#include "backoffice/sales/documents/RollLayouts.h"

#include <QDateTime>

using report::Aggregate;
using report::Element;
using report::Layout;
using namespace layoutparts;

namespace cashlayouts {

namespace {

// The paper width of most rolls, in the same millimetres as the sheet sizes below. Text runs from
// 1 to Roll - 1, that is 1 to 79.4, so full-width elements are Roll - 2 = 78.4 wide.
constexpr double Roll = 80.4;
constexpr double RL = 3.5;   // a line of the rolls

// The first five styles serve the rolls, the Sheet ones the letter and A4 pages. A head and the
// field below it need the same alignment, which is why each size has a left and a right pair in
// plain and bold.
const TextStyle Plain = style(7);
const TextStyle Bold = style(7, true);
const TextStyle Right = style(7, false, Align::Right);
const TextStyle BoldRight = style(7, true, Align::Right);
const TextStyle CentreBold = style(7.5, true, Align::Center);
const TextStyle SheetPlain = style(8);
const TextStyle SheetBold = style(8, true);
const TextStyle SheetRight = style(8, false, Align::Right);
const TextStyle SheetBoldRight = style(8, true, Align::Right);

const QString kCount = QStringLiteral("###,###,##0");
const QString kMoney = QStringLiteral("###,###,##0.00");

// Soma holds the net amount, so the gross is the net with the discount added back: Soma 90.00 and
// Desconto 10.00 give 100.00. Detail lines and totals both go through here, which keeps the gross
// column and its sum on one definition.
Money gross(const Row& r) { return r.money(QStringLiteral("Soma")) + r.money(QStringLiteral("Desconto")); }

// Starts a roll layout. Only the address of data is stored, so a temporary data set must not be
// passed. Layouts for slightly narrower paper give their own width and must then use that same
// width in their rules and labels.
Layout roll(const QString& name, const report::DataSet& data, double width = Roll)
{
    Layout l(name, QSizeF(width, 117.5), true);
    l.data = &data;
    return l;
}

// Starts a sheet layout, keeping the address of data as roll() does. The margin covers top and
// bottom only; the left and right margins come from the x and w that each layout adds to its own
// elements.
Layout page(const QString& name, const report::DataSet& data, QSizeF size, double margin = 10)
{
    Layout l(name, size, false);
    l.data = &data;
    l.topMargin = l.bottomMargin = margin;
    return l;
}

// Width first, then height, in millimetres. The x and w constants of the layouts are worked out
// from these, so a layout moved to another paper needs its column widths redone as well.
const QSizeF Letter(215.9, 279.4);
const QSizeF LetterLandscape(279.4, 215.9);
const QSizeF A4(210, 297);
const QSizeF A4Landscape(297, 210);

using rolldocs::CompanyBlockLabels;

// The company block, the report's name and its caption lines (caption,
// label name) of a roll summary.
double rollHeading(Band& t, const QString& title, const QList<std::pair<QString, QString>>& lines)
{
    double y = 0;
    CompanyBlockLabels(t, y, Roll);
    t.label(QStringLiteral("lblTitulo"), {1, y, Roll - 2, RL}, title, CentreBold);
    y += RL + 0.5;
    // The caption takes 16 from x = 1 and the value starts at 17, ending at 17 + 62.4 = 79.4.
    // Values are left empty and can be reached only by the name in the pair; captions have no name
    // because they never change.
    for (const auto& [caption, name] : lines) {
        t.label({}, {1, y, 16, RL}, caption, Bold);
        t.label(name, {17, y, Roll - 18, RL}, QString(), Plain);
        y += RL;
    }
    return y;
}

void rule(Band& b, double& y, double width, double x = 1)
{
    b.rule({x, y + 0.4, width - 2 * x, 0});
    y += 1.1;
}

// The closing lines of a report: verdict, pending, cancelled (and exits) and
// the print date, each on its own stretching line.
double closing(Band& b, double y, double x, double width, const TextStyle& text, const TextStyle& verdict, bool exits, bool printedAt = true)
{
    for (const char* name : {"lblVeredito", "lblPendencias", "lblCanceladas", "lblSaidas"}) {
        // Turned into a string type before comparing, because == between char pointers would
        // compare addresses and not the letters.
        const QString n = QString::fromLatin1(name);
        if (n == QLatin1String("lblSaidas") && !exits)
            continue;
        // The verdict's height follows its type size, half a millimetre a point: 8 points give 4
        // and 14 points give 7. The other lines are RL + 0.5 = 4 high. A skipped lblSaidas adds
        // nothing to y, so no gap is left in its place.
        Element& e = b.label(n, {x, y, width, n == QLatin1String("lblVeredito") ? verdict.pointSize * 0.5 : RL + 0.5}, QString(),
                             n == QLatin1String("lblVeredito") ? verdict : wrapping(text));
        // The texts are empty now and their length is unknown, so each line is marked to stretch.
        // The height added to y is the unstretched one.
        e.stretch = true;
        y += e.rect.height() + 0.5;
    }
    // Callers that place lblEmissao themselves pass false; with true their summary would hold two
    // labels of that name.
    if (printedAt) {
        b.label(QStringLiteral("lblEmissao"), {x, y, width, RL + 0.5}, QStringLiteral("Emissão: ") + PrintedAt(), text);
        y += RL + 1;
    }
    return y;
}

// A sheet's heading lines: the title, "LOJA:" and the store, the period,
// "OPERADOR:" and the name (and more lines the caller adds).
double sheetHeading(Band& t, const QString& title, double x, double width)
{
    // The title takes 0 to 6 and two lines follow from 7, so the result is 2 * Ln + 8. The right
    // half of the operator line stays empty, and ConfirmedNotes uses it for the operation.
    t.label(QStringLiteral("lblTitulo"), {x, 0, width, 6}, title, style(11, true, Align::Center));
    double y = 7;
    t.label({}, {x, y, 16, Ln}, QStringLiteral("LOJA:"), SheetBold);
    t.label(QStringLiteral("lblLoja"), {x + 16, y, width / 2 - 16, Ln}, QString(), SheetPlain);
    t.label(QStringLiteral("lblPeriodo"), {x + width / 2, y, width / 2, Ln}, QString(), SheetPlain);
    y += Ln;
    t.label({}, {x, y, 22, Ln}, QStringLiteral("OPERADOR:"), SheetBold);
    t.label(QStringLiteral("lblOperador"), {x + 22, y, width / 2 - 22, Ln}, QString(), SheetPlain);
    return y + Ln + 1;
}

// Column heads and fields side by side.
struct Col {
    QString head;
    // Also the distance to the next column, so changing one width shifts everything to its right,
    // and the widths of a list should still add up to the width of the sheet or roll.
    double width;
    // May be null: the column then keeps its head and its width but prints no field. Lists that
    // serve only for heads, and the spacer in CancelledNotes40, rely on this.
    std::function<QString(const Row&)> value;
    // Applies to the head and the field alike, so that a money column and its caption end at the
    // same edge.
    bool right = false;
};

// Sets the captions next to each other and returns the y below them. The step is Ln on rolls too,
// whatever the size of the styles passed in.
double heads(Band& b, double y, double x, const QList<Col>& cols, const TextStyle& bold, const TextStyle& boldRight)
{
    for (const Col& c : cols) {
        b.label({}, {x, y, c.width, Ln}, c.head, c.right ? boldRight : bold);
        x += c.width;
    }
    return y + Ln;
}

// The counterpart of heads(): given the same x and the same list, each value falls under its
// caption.
void fields(Band& b, double y, double x, const QList<Col>& cols, const TextStyle& plain, const TextStyle& right)
{
    for (const Col& c : cols) {
        if (c.value)
            b.field({}, {x, y, c.width, Ln}, c.value, c.right ? right : plain);
        // Advances for a column without a value as well, otherwise the columns after it would
        // slide left from under their heads.
        x += c.width;
    }
}

// A sheet of columns: the heading lines of sheetHeading, the heads between
// rules in the title band and the fields in the detail.
Layout columnSheet(const QString& name, const report::DataSet& data, QSizeF size, double x, double w, const QString& title,
                   const QList<Col>& cols, double detailHeight = Ln + 0.3)
{
    // Lays the whole table out from one column list, so heads and fields cannot drift apart.
    // Callers add their summary, and any extra detail elements, to the layout they get back.
    Layout l = page(name, data, size);
    Band& t = l.title;
    // The band is replaced before anything is added, as a later assignment would throw the
    // elements away. Its height starts at 0 and is set once the heading and the heads have given
    // the final y.
    t = Band(QStringLiteral("title"), 0);
    // The inner call runs first: sheetHeading places its lines and returns the y at which the
    // heads start.
    const double y = heads(t, sheetHeading(t, title, x, w), x, cols, SheetBold, SheetBoldRight);
    t.rule({x, y + 0.5, w, 0});
    t.height = y + 1.5;
    Band& d = l.detail;
    d = Band(QStringLiteral("detail"), detailHeight);
    fields(d, 0, x, cols, SheetPlain, SheetRight);
    return l;
}

// The four sums of a summary group or footer: count, gross, discount, net.
void sums(Band& b, double y, const QList<double>& xs, const QList<double>& widths, const TextStyle& s, bool count = true)
{
    // xs and widths need four entries each, in the order count, gross, discount, net. Without the
    // count the first entry is not read, so callers put 0 there to keep the other indexes in
    // place.
    if (count)
        b.aggregate({}, {xs[0], y, widths[0], RL}, Aggregate::Sum, unitsOf(QStringLiteral("Notas")), kCount, s);
    // Summed with the same gross() the detail lines print, not from a column of its own, so the
    // total agrees with the lines above it.
    b.aggregate({}, {xs[1], y, widths[1], RL}, Aggregate::Sum, gross, kMoney, s);
    b.aggregate({}, {xs[2], y, widths[2], RL}, Aggregate::Sum, valueOf(QStringLiteral("Desconto")), kMoney, s);
    b.aggregate({}, {xs[3], y, widths[3], RL}, Aggregate::Sum, valueOf(QStringLiteral("Soma")), kMoney, s);
}

} // namespace

// Reads the clock at each call. The layouts call it while they are being built, so the text shows
// the time of building and does not move if the same layout is printed later.
QString PrintedAt() { return QDateTime::currentDateTime().toString(nucleo::ShortDateFormat() + QStringLiteral(" hh:mm:ss")); }

// ---------------------------------------------------------------- the roll summaries

Layout CashSummary40(const report::DataSet& lines, bool tdm)
{
    // tdm changes only the layout's name and the column that opens a group; the columns, the sums
    // and the closing lines are shared by both forms.
    Layout l = roll(tdm ? QStringLiteral("TfrmRelResumoCaixaTDM40") : QStringLiteral("TfrmRelResumoCaixa40"), lines);
    Band& t = l.title;
    double y = rollHeading(t, QStringLiteral("RESUMO DE CAIXA - GERENCIAL"),
                           {{QStringLiteral("Caixa:"), QStringLiteral("lblCaixa")}, {QStringLiteral("Data"), QStringLiteral("lblData")},
                            {QStringLiteral("Operador:"), QStringLiteral("lblOperador")}});
    rule(t, y, Roll);
    // Each column starts where the one before ends: 31 + 8 = 39, 39 + 14 = 53, 53 + 13 = 66, and
    // the last ends at 79, just inside the 79.4 of the rules. Heads, detail and sums all index
    // these two lists.
    const QList<double> xs{31, 39, 53, 66}, ws{8, 14, 13, 13};
    t.label({}, {1, y, 30, RL}, QStringLiteral("DESCRIÇÃO"), Bold);
    t.label({}, {xs[0], y, ws[0], RL}, QStringLiteral("QTD"), BoldRight);
    t.label({}, {xs[1], y, ws[1], RL}, QStringLiteral("BRUTO"), BoldRight);
    t.label({}, {xs[2], y, ws[2], RL}, QStringLiteral("DESCONTO"), BoldRight);
    t.label({}, {xs[3], y, ws[3], RL}, QStringLiteral("LÍQUIDO"), BoldRight);
    y += RL;
    rule(t, y, Roll);
    t.height = y;
    report::Group g;
    g.name = QStringLiteral("grupo");
    // The key decides where a group starts, while the header prints tpmov in both forms. The code
    // compared and the text shown are thus separate columns unless tp or Grupo happen to hold the
    // same.
    g.key = fieldOf(tdm ? QStringLiteral("tp") : QStringLiteral("Grupo"));
    g.header = Band(QStringLiteral("groupHeader"), RL + 0.5);
    g.header.field({}, {1, 0.3, Roll - 2, RL}, fieldOf(QStringLiteral("tpmov")), Bold);
    g.footer = Band(QStringLiteral("groupFooter"), RL + 1.5);
    g.footer.label({}, {1, 0.8, 30, RL}, QStringLiteral("="), Bold);
    // Runs from the count column to the right edge, 31 to 79.4, so that it stands over the four
    // sums and not over the "=".
    g.footer.rule({xs[0], 0.4, Roll - 1 - xs[0], 0});
    sums(g.footer, 0.8, xs, ws, BoldRight);
    // The group is copied into the layout here, so its header and footer must be complete by this
    // line; later changes to g would not reach the layout.
    l.groups << g;
    Band& d = l.detail;
    d = Band(QStringLiteral("detail"), RL + 0.2);
    d.field({}, {1, 0, 30, RL}, fieldOf(QStringLiteral("Descri")), Plain);
    // Printed as a bare whole number: 1234 stays 1234, while the footer's count goes through the
    // kCount mask. A value that does not convert to a number prints as 0.
    d.field({}, {xs[0], 0, ws[0], RL}, [](const Row& r) { return QString::number(r.value(QStringLiteral("Notas")).toLongLong()); }, Right);
    d.field({}, {xs[1], 0, ws[1], RL}, [](const Row& r) { return fmt(gross(r)); }, Right);
    d.field({}, {xs[2], 0, ws[2], RL}, moneyOf(QStringLiteral("Desconto")), Right);
    d.field({}, {xs[3], 0, ws[3], RL}, moneyOf(QStringLiteral("Soma")), Right);
    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), 0);
    // closing() both adds the lines and gives the height. From y = 1 it places three lines of 4
    // with 0.5 between them, then the print time at 14.5, and returns 19.
    s.height = closing(s, 1, 1, Roll - 2, Plain, style(8, true, Align::Center), false);
    return l;
}

Layout CashMovements40(const report::DataSet& movements)
{
    // This roll is 80.2 wide, not Roll, so its rules are given 80.2. Its columns are fixed
    // numbers: 1, 41, 55 and 63, the last ending at 79.
    Layout l = roll(QStringLiteral("TfrmRelAnaliticoCaixa40"), movements, 80.2);
    Band& t = l.title;
    double y = 0;
    t.label(QStringLiteral("lblTitulo"), {1, y, 78, RL}, QStringLiteral("MOVIMENTAÇÃO DE CAIXA"), CentreBold);
    y += RL;
    t.label(QStringLiteral("lblPeriodo"), {1, y, 78, RL}, QString(), style(7, false, Align::Center));
    y += RL;
    rule(t, y, 80.2);
    t.label({}, {1, y, 40, RL}, QStringLiteral("DATA / DESC / RESP"), Bold);
    t.label({}, {41, y, 14, RL}, QStringLiteral("DOC"), Bold);
    t.label({}, {55, y, 8, RL}, QStringLiteral("PAG."), Bold);
    t.label({}, {63, y, 16, RL}, QStringLiteral("VALOR"), BoldRight);
    y += RL;
    rule(t, y, 80.2);
    t.height = y;
    report::Group g;
    g.name = QStringLiteral("tipo");
    g.key = fieldOf(QStringLiteral("TipMov"));
    g.footer = Band(QStringLiteral("groupFooter"), RL + 1.5);
    g.footer.rule({50, 0.4, 29, 0});
    // Ends at 55 + 24 = 79 like the VALOR column but is wider than it, 24 against 16, which leaves
    // a total room for more digits than a single line has.
    g.footer.aggregate({}, {55, 0.8, 24, RL}, Aggregate::Sum, valueOf(QStringLiteral("Valor")), kMoney, BoldRight);
    l.groups << g;
    Band& d = l.detail;
    // A movement takes three lines of RL, 10.5 in all: the observation at 0, then date, document,
    // payment and value at 3.5, then the person responsible at 7. Only the middle line sits under
    // the heads of the title band.
    d = Band(QStringLiteral("detail"), 3 * RL);
    d.field({}, {1, 0, 78, RL}, fieldOf(QStringLiteral("Observacao")), style(6.5, true));
    d.field({}, {1, RL, 40, RL}, [](const Row& r) { return dateOf(r, QStringLiteral("Dtamov")) + QLatin1Char(' ') + text(r, QStringLiteral("Hormov")); },
            Plain);
    d.field({}, {41, RL, 14, RL}, fieldOf(QStringLiteral("NUMDOC")), Plain);
    d.field({}, {55, RL, 8, RL}, fieldOf(QStringLiteral("Codope")), Plain);
    d.field({}, {63, RL, 16, RL}, moneyOf(QStringLiteral("Valor")), Right);
    d.field({}, {1, 2 * RL, 78, RL}, fieldOf(QStringLiteral("Responsavel")), Bold);
    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), RL + 1);
    // The whole summary is this notice. None of the labels of closing() are on this roll, nor a
    // print time.
    s.label({}, {1, 0.5, 78, RL}, QStringLiteral("NÃO É DOCUMENTO FISCAL"), CentreBold);
    return l;
}

// ---------------------------------------------------------------- the period sheets

Layout PeriodMovement(const report::DataSet& lines, bool check)
{
    // check turns the report into a list for checking: it groups by tpmov instead of Grupo, leaves
    // out the group sums and the amounts, and adds two captions at the end.
    Layout l = page(check ? QStringLiteral("TfrmRelMovimentoPeriodoConf") : QStringLiteral("TfrmRelMovimentoPeriodo"), lines, Letter);
    l.documentTitle = check ? QStringLiteral("Lista para Conferência") : QStringLiteral("MOVIMENTO DE CAIXA");
    // The letter width less 10 on each side: 215.9 - 20 = 195.9.
    constexpr double x = 10, w = 195.9;
    Band& t = l.title;
    t = Band(QStringLiteral("title"), 0);
    // In the check form the time is part of the printed title, while documentTitle above stays
    // without it.
    double y = sheetHeading(t, check ? QStringLiteral("Lista para Conferência ") + PrintedAt() : QStringLiteral("MOVIMENTO DE CAIXA"), x, w);
    // Used for the heads only, hence the null values; the fields are placed by hand from xs and ws
    // below. The widths add up to 90 + 3 * 26 + 27.9 = 195.9. A width changed here has to be
    // changed in those lists too.
    const QList<Col> cols{{QStringLiteral("OPERAÇÃO"), 90, nullptr},
                          {check ? QStringLiteral("QTD. REGISTROS") : QStringLiteral("QTD."), 26, nullptr, true},
                          {QStringLiteral("BRUTO"), 26, nullptr, true},
                          {QStringLiteral("DESCONTO"), 26, nullptr, true},
                          {QStringLiteral("LÍQUIDO"), 27.9, nullptr, true}};
    y = heads(t, y, x, cols, SheetBold, SheetBoldRight);
    t.rule({x, y + 0.5, w, 0});
    t.height = y + 1.5;
    // The left edges of the last four columns: 100, 126, 152 and 178. The last ends at 178 + 27.9
    // = 205.9, which is x + w.
    const QList<double> xs{x + 90, x + 116, x + 142, x + 168}, ws{26, 26, 26, 27.9};
    report::Group g;
    g.name = QStringLiteral("grupo");
    g.key = fieldOf(check ? QStringLiteral("tpmov") : QStringLiteral("Grupo"));
    g.header = Band(QStringLiteral("groupHeader"), Ln + 0.5);
    g.header.field({}, {x, 0.3, w, Ln}, fieldOf(QStringLiteral("tpmov")), SheetBold);
    // Without check the rows of a group are closed by their sums; with it the group has only its
    // header.
    if (!check) {
        g.footer = Band(QStringLiteral("groupFooter"), Ln + 1.5);
        g.footer.label({}, {x + 70, 0.8, 20, Ln}, QStringLiteral("(=)"), SheetBold);
        g.footer.rule({xs[0], 0.4, w - 90, 0});
        sums(g.footer, 0.8, xs, ws, SheetBoldRight);
    }
    l.groups << g;
    Band& d = l.detail;
    d = Band(QStringLiteral("detail"), Ln + 0.3);
    // The group code and the description share the 90 of the OPERAÇÃO column, 10 for the one and
    // 80 for the other.
    d.field({}, {x, 0, 10, Ln}, fieldOf(QStringLiteral("Grupo")), SheetPlain);
    d.field({}, {x + 10, 0, 80, Ln}, fieldOf(QStringLiteral("Descri")), SheetPlain);
    d.field({}, {xs[0], 0, ws[0], Ln}, [](const Row& r) { return QString::number(r.value(QStringLiteral("Notas")).toLongLong()); }, SheetRight);
    // In the check form only the number of records is printed, and the three money columns stay
    // empty under their heads.
    if (!check) {
        d.field({}, {xs[1], 0, ws[1], Ln}, [](const Row& r) { return fmt(gross(r)); }, SheetRight);
        d.field({}, {xs[2], 0, ws[2], Ln}, moneyOf(QStringLiteral("Desconto")), SheetRight);
        d.field({}, {xs[3], 0, ws[3], Ln}, moneyOf(QStringLiteral("Soma")), SheetRight);
    }
    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), 0);
    double ys = 2;
    s.label(QStringLiteral("lblEmissao"), {x, ys, w, Ln}, QStringLiteral("Emissão: ") + PrintedAt(), SheetPlain);
    ys += Ln + 1;
    // The one layout here that asks for the lblSaidas line. The print time already stands above
    // these lines, so closing() is told not to add it again.
    ys = closing(s, ys, x, w, SheetPlain, style(14, true), true, false);
    if (check) {
        s.label({}, {x, ys + 2, 60, Ln}, QStringLiteral("TOTAL DO PERÍODO: (=)"), SheetBold);
        s.label({}, {x, ys + 4 + Ln, 60, Ln}, QStringLiteral("TOTAL EM DINHEIRO: (=)"), SheetBold);
        // The second caption starts at ys + 4 + Ln and is Ln high, so this step passes it and
        // leaves 2 free below. It must come before the height is taken from ys.
        ys += 2 * Ln + 6;
    }
    s.height = ys;
    return l;
}

Layout CashAnalysis40(const report::DataSet& lines)
{
    // Has no groups: each row is a line of its own, and the sums stand once, in the summary.
    Layout l = roll(QStringLiteral("TfrmRelAnaliticoCaixaVendas40"), lines);
    Band& t = l.title;
    double y = rollHeading(t, QStringLiteral("RESUMO DE CAIXA - ANALÍTICO"),
                           {{QStringLiteral("Loja"), QStringLiteral("lblLoja")}, {QStringLiteral("Caixa:"), QStringLiteral("lblCaixa")},
                            {QStringLiteral("Data"), QStringLiteral("lblPeriodo")}, {QStringLiteral("Operador:"), QStringLiteral("lblOperador")}});
    rule(t, y, Roll);
    // The first entries are placeholders, since this roll has no count column and sums() is called
    // with count false. The others match the columns of CashSummary40: 39, 53 and 66.
    const QList<double> xs{0, 39, 53, 66}, ws{0, 14, 13, 13};
    t.label({}, {1, y, 38, RL}, QStringLiteral("DESCRIÇÃO"), Bold);
    t.label({}, {xs[1], y, ws[1], RL}, QStringLiteral("BRUTO"), BoldRight);
    t.label({}, {xs[2], y, ws[2], RL}, QStringLiteral("DESCONTO"), BoldRight);
    t.label({}, {xs[3], y, ws[3], RL}, QStringLiteral("LÍQUIDO"), BoldRight);
    y += RL;
    rule(t, y, Roll);
    t.height = y;
    Band& d = l.detail;
    d = Band(QStringLiteral("detail"), RL + 0.2);
    // The number and the description share one field, joined by a space, so a long description is
    // limited by what the number leaves of the 38.
    d.field({}, {1, 0, 38, RL}, [](const Row& r) { return text(r, QStringLiteral("Numnfi")) + QLatin1Char(' ') + text(r, QStringLiteral("Descri")); },
            Bold);
    d.field({}, {xs[1], 0, ws[1], RL}, [](const Row& r) { return fmt(gross(r)); }, BoldRight);
    d.field({}, {xs[2], 0, ws[2], RL}, moneyOf(QStringLiteral("Desconto")), BoldRight);
    d.field({}, {xs[3], 0, ws[3], RL}, moneyOf(QStringLiteral("Soma")), BoldRight);
    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), 0);
    s.label({}, {1, 0.8, 30, RL}, QStringLiteral("="), Bold);
    s.rule({xs[1], 0.4, Roll - 1 - xs[1], 0});
    sums(s, 0.8, xs, ws, BoldRight, false);
    s.label({}, {1, RL + 2, Roll - 2, RL}, QStringLiteral("NÃO É DOCUMENTO FISCAL"), CentreBold);
    // the verdict after the lists on this roll
    double ys = 2 * RL + 3;
    // closing() cannot be used because its order is fixed with the verdict first. Here ys starts
    // at 2 * 3.5 + 3 = 10 and grows by 4.5: pending at 10, cancelled at 14.5, verdict at 19 and
    // the print time at 23.5.
    for (const char* name : {"lblPendencias", "lblCanceladas", "lblVeredito"}) {
        Element& e = s.label(QString::fromLatin1(name), {1, ys, Roll - 2, RL + 0.5}, QString(),
                             QLatin1String(name) == QLatin1String("lblVeredito") ? style(8, true, Align::Center) : wrapping(Plain));
        e.stretch = true;
        ys += RL + 1;
    }
    s.label(QStringLiteral("lblEmissao"), {1, ys, Roll - 2, RL}, QStringLiteral("Emissão: ") + PrintedAt(), Plain);
    // 23.5 + 3.5 + 1 = 28, the end of the print time line with 1 to spare.
    s.height = ys + RL + 1;
    return l;
}

Layout CashAnalysisA4(const report::DataSet& lines)
{
    // Unlike the sheets made by columnSheet, this one keeps the column heads in a columnHeader
    // band of their own, so the title band ends right after the heading lines.
    Layout l = page(QStringLiteral("TfrmRelAnaliticoCaixa"), lines, A4);
    l.documentTitle = QStringLiteral("ANALÍTICO DE CAIXA");
    constexpr double x = 10, w = 190;
    Band& t = l.title;
    t = Band(QStringLiteral("title"), 0);
    t.height = sheetHeading(t, QStringLiteral("ANALÍTICO DE CAIXA"), x, w);
    // Only for the heads, so the values are null. 90 + 40 + 3 * 20 = 190, the whole of w; the
    // fields below repeat these numbers.
    const QList<Col> cols{{QStringLiteral("OPERAÇÃO/CONTA/DESCRICAO"), 90, nullptr},
                          {QStringLiteral("OBSERVAÇÃO"), 40, nullptr},
                          {QStringLiteral("BRUTO"), 20, nullptr, true},
                          {QStringLiteral("DESC."), 20, nullptr, true},
                          {QStringLiteral("LÍQUIDO"), 20, nullptr, true}};
    Band& h = l.columnHeader;
    h = Band(QStringLiteral("columnHeader"), Ln + 1.5);
    heads(h, 0.3, x, cols, SheetBold, SheetBoldRight);
    h.rule({x, Ln + 1, w, 0});
    // The three money columns start at 140, 160 and 180 and end at 200, which is x + w. The
    // leading zeros stand for the count, which this sheet does not print.
    const QList<double> xs{0, x + 130, x + 150, x + 170}, ws{0, 20, 20, 20};
    report::Group g;
    g.name = QStringLiteral("tpmov");
    g.key = fieldOf(QStringLiteral("tpmov"));
    g.header = Band(QStringLiteral("groupHeader"), Ln + 0.5);
    g.header.field({}, {x, 0.3, w, Ln}, fieldOf(QStringLiteral("tpmov")), SheetBold);
    g.footer = Band(QStringLiteral("groupFooter"), Ln + 1.5);
    // 60 is the three money columns of 20 together, so the rule covers just the sums.
    g.footer.rule({xs[1], 0.4, 60, 0});
    sums(g.footer, 0.8, xs, ws, SheetBoldRight, false);
    l.groups << g;
    Band& d = l.detail;
    d = Band(QStringLiteral("detail"), Ln + 0.3);
    // Puts the account behind the description: Numnfi 12, Descri VENDA, ContaP 3 and DescConta
    // CAIXA read "12 VENDA (3-CAIXA)". The brackets and the dash are fixed text and print even
    // when the account columns are empty.
    d.field({}, {x, 0, 90, Ln}, [](const Row& r) {
        return text(r, QStringLiteral("Numnfi")) + QLatin1Char(' ') + text(r, QStringLiteral("Descri")) + QStringLiteral(" (") + text(r, QStringLiteral("ContaP"))
               + QLatin1Char('-') + text(r, QStringLiteral("DescConta")) + QLatin1Char(')');
    }, SheetPlain);
    d.field({}, {x + 90, 0, 40, Ln}, fieldOf(QStringLiteral("Cliente")), SheetPlain);
    d.field({}, {xs[1], 0, ws[1], Ln}, [](const Row& r) { return fmt(gross(r)); }, SheetRight);
    d.field({}, {xs[2], 0, ws[2], Ln}, moneyOf(QStringLiteral("Desconto")), SheetRight);
    d.field({}, {xs[3], 0, ws[3], Ln}, moneyOf(QStringLiteral("Soma")), SheetRight);
    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), 0);
    s.label(QStringLiteral("lblEmissao"), {x, 2, w, Ln}, QStringLiteral("Emissão: ") + PrintedAt(), SheetPlain);
    // Starts below the print time, which takes 2 to 2 + Ln. The returned y is needed for the total
    // line, whose caption and sums share ys + 1.
    double ys = closing(s, 3 + Ln, x, w, SheetPlain, style(12, true), false, false);
    s.label({}, {x, ys + 1, 60, Ln}, QStringLiteral("TOTAL DO PERÍODO: (=)"), SheetBold);
    sums(s, ys + 1, xs, ws, SheetBoldRight, false);
    s.height = ys + Ln + 3;
    return l;
}

// ---------------------------------------------------------------- notes

Layout ConfirmedNotes(const report::DataSet& notes)
{
    // The letter width less 5 on the left and 10 on the right: 215.9 - 15 = 200.9. The seven
    // column widths below add up to the same.
    const double x = 5, w = 200.9;
    const QList<Col> cols{{QStringLiteral("PEDIDO"), 20, fieldOf(QStringLiteral("NUMNFI"))},
                          {QStringLiteral("DATA"), 22, dateField(QStringLiteral("DTANFI"))},
                          {QStringLiteral("CLIENTE"), 60, fieldOf(QStringLiteral("NomCli"))},
                          {QStringLiteral("ATENDENTE"), 30, fieldOf(QStringLiteral("Nomabv"))},
                          {QStringLiteral("VALOR"), 23, moneyOf(QStringLiteral("VLRTAB")), true},
                          {QStringLiteral("DESC."), 22, moneyOf(QStringLiteral("DESCON")), true},
                          {QStringLiteral("TOTAL"), 23.9, moneyOf(QStringLiteral("Valor_Nota")), true}};
    Layout l = columnSheet(QStringLiteral("TfrmRelNotasPeriodo"), notes, Letter, x, w, QStringLiteral("NOTAS CONFIRMADAS"), cols);
    // the operation beside the operator
    const Element* op = l.find(QStringLiteral("lblOperador"));
    // Takes its height on the page from the operator label, so it stays level if the heading
    // changes. The pointer is used unchecked: this relies on sheetHeading having added
    // lblOperador, and op should not be kept once another label joins the band.
    l.title.label(QStringLiteral("lblOperacao"), {x + w / 2, op->rect.top(), w / 2, Ln}, QString(), SheetPlain);
    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), 0);
    double ys = 2;
    for (const auto& [caption, column] : {std::pair{QStringLiteral("VALOR BRUTO DO PERÍODO: (+)"), QStringLiteral("Vlrtab")},
                                          std::pair{QStringLiteral("DESCONTOS DO PERÍODO: (- )"), QStringLiteral("Descon")},
                                          std::pair{QStringLiteral("VALOR LIQUÍDO DO PERÍODO: (=)"), QStringLiteral("Vlrnfi")}}) {
        // The captions end at x + 160, where the sums begin, and the sums end at x + 200.9, the
        // right edge of the table. Each pass moves down one Ln, so a further pair in the list
        // needs no other change.
        s.label({}, {x + 100, ys, 60, Ln}, caption, SheetBold);
        s.aggregate({}, {x + 160, ys, 40.9, Ln}, Aggregate::Sum, valueOf(column), kMoney, SheetBoldRight);
        ys += Ln;
    }
    s.label(QStringLiteral("lblEmissao"), {x, ys + 1, w, Ln}, QStringLiteral("Emissão: ") + PrintedAt(), SheetPlain);
    ys += Ln + 2;
    // Only these two of the closing lines belong to this sheet, which is why closing() is not
    // called.
    for (const char* name : {"lblVeredito", "lblPendencias"}) {
        Element& e = s.label(QString::fromLatin1(name), {x, ys, w, Ln + 1}, QString(),
                             QLatin1String(name) == QLatin1String("lblVeredito") ? style(12, true) : wrapping(SheetPlain));
        e.stretch = true;
        ys += Ln + 2;
    }
    s.height = ys;
    return l;
}

namespace {

// The print time, the count of the rows (with the money mask, as the shops'
// list has always shown it: 2 notes read "2,00") and the sum of Valor_Nota;
// on the roll the count and the total stand on a line of their own under
// the time, the roll being too narrow for the three.
double cancelledTotals(Band& s, double y, double x, double w, double line, const TextStyle& plain, const TextStyle& bold,
                       const TextStyle& right, bool roll)
{
    s.label(QStringLiteral("lblEmissao"), {x, y, roll ? w : w / 2, line}, QStringLiteral("Emissão: ") + PrintedAt(), plain);
    double left = x + w / 2;
    // Half of the roll's 78.4 is 39.2, less than the 42 that the captions and the count take, so
    // the total would get a width of -2.8. Starting again from the left edge leaves it 78.4 - 42 =
    // 36.4.
    if (roll) {
        y += line;
        left = x;
    }
    // The width from left to the right edge. On the sheet with x = 5 and w = 264.4, left is 137.2
    // and rest is 132.2, so the total starts at 179.2 and ends at 269.4, exactly x + w.
    const double rest = x + w - left;
    s.label({}, {left, y, 12, line}, QStringLiteral("QTD:"), bold);
    s.aggregate(QStringLiteral("fldQtd"), {left + 12, y, 14, line}, Aggregate::Count, valueOf(QStringLiteral("Valor_Nota")), kMoney, right);
    s.label({}, {left + 28, y, 14, line}, QStringLiteral("TOTAL:"), bold);
    s.aggregate(QStringLiteral("fldTotal"), {left + 42, y, rest - 42, line}, Aggregate::Sum, valueOf(QStringLiteral("Valor_Nota")), kMoney, right);
    return y + line;
}

} // namespace

Layout CancelledNotes40(const report::DataSet& notes)
{
    // The heading is written out here because this roll carries no company block, which
    // rollHeading would add.
    Layout l = roll(QStringLiteral("TfrmRelNotasCanceladas40"), notes);
    Band& t = l.title;
    double y = 0;
    t.label(QStringLiteral("lblTitulo"), {1, y, Roll - 2, RL}, QStringLiteral("NOTAS CANCELADAS"), CentreBold);
    y += RL + 0.5;
    t.label({}, {1, y, 12, RL}, QStringLiteral("LOJA:"), Bold);
    t.label(QStringLiteral("lblLoja"), {13, y, Roll - 14, RL}, QString(), Plain);
    y += RL;
    t.label(QStringLiteral("lblPeriodo"), {1, y, Roll - 2, RL}, QString(), Plain);
    y += RL;
    t.label({}, {1, y, 18, RL}, QStringLiteral("OPERADOR:"), Bold);
    t.label(QStringLiteral("lblOperador"), {19, y, Roll - 20, RL}, QString(), Plain);
    y += RL;
    rule(t, y, Roll);
    // 14 + 16 + 16 + 14 + 1.5 + 16.9 = 78.4, the printable width of the roll. The unnamed column
    // of 1.5 has to be counted in whenever a width changes.
    const QList<Col> cols{{QStringLiteral("PEDIDO"), 14, fieldOf(QStringLiteral("NUMNFI"))},
                          {QStringLiteral("DATA"), 16, dateField(QStringLiteral("DTANFI"))},
                          {QStringLiteral("ATENDENTE"), 16, fieldOf(QStringLiteral("Nomabv"))},
                          {QStringLiteral("VALOR"), 14, moneyOf(QStringLiteral("Valor_Nota")), true},
                          {QString(), 1.5, nullptr},   // the value apart from the reason
                          {QStringLiteral("MOTIVO"), 16.9, fieldOf(QStringLiteral("MOTIVCANCEL"))}};
    y = heads(t, y, 1, cols, Bold, BoldRight);
    rule(t, y, Roll);
    t.height = y;
    Band& d = l.detail;
    // Two lines a note: the columns at 0 and who cancelled it at RL, under them.
    d = Band(QStringLiteral("detail"), 2 * RL + 0.5);
    fields(d, 0, 1, cols, Plain, Right);
    // "Resp. " and the two spaces are fixed text, so a note without some of these columns still
    // prints the label. The field takes the whole width because it has no column head.
    d.field({}, {1, RL, Roll - 2, RL}, [](const Row& r) {
        return QStringLiteral("Resp. ") + text(r, QStringLiteral("RespCancel")) + QLatin1Char(' ') + text(r, QStringLiteral("DataCancelTexto"))
               + QLatin1Char(' ') + text(r, QStringLiteral("CPFCancelamento"));
    }, Plain);
    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), 0);
    s.rule({1, 0.3, Roll - 2, 0});
    // The totals start at 1, move down to 4.5 for their second line and return 8, which makes the
    // band 9 high.
    s.height = cancelledTotals(s, 1, 1, Roll - 2, RL, Plain, Bold, Right, true) + 1;
    return l;
}

Layout CancelledNotesSheet(const report::DataSet& notes)
{
    // Letter on its side, with the same 5 and 10 left free: 279.4 - 15 = 264.4, also the sum of
    // the eight columns.
    const double x = 5, w = 264.4;
    const QList<Col> cols{{QStringLiteral("PEDIDO"), 20, fieldOf(QStringLiteral("NUMNFI"))},
                          {QStringLiteral("DATA"), 36,
                           [](const Row& r) { return dateOf(r, QStringLiteral("DTANFI")) + QLatin1Char(' ') + text(r, QStringLiteral("HORVEN")); }},
                          {QStringLiteral("ATENDENTE"), 30, fieldOf(QStringLiteral("Nomabv"))},
                          {QStringLiteral("VALOR"), 24, moneyOf(QStringLiteral("Valor_Nota")), true},
                          {QStringLiteral("DT CANCEL"), 40,
                           [](const Row& r) { return text(r, QStringLiteral("DataCancelTexto")) + QLatin1Char(' ') + text(r, QStringLiteral("HoraCancelTexto")); }},
                          {QStringLiteral("RESPONSÁVEL"), 36, fieldOf(QStringLiteral("RespCancel"))},
                          {QStringLiteral("CLIENTE CANCEL"), 48, fieldOf(QStringLiteral("ClienteCancelamento"))},
                          {QStringLiteral("CPF CANCEL"), 30.4, fieldOf(QStringLiteral("CPFCancelamento"))}};
    // The detail is made higher than usual to hold a second line: the columns take Ln, a thin rule
    // follows, and the reason runs from Ln + 0.8 to 2 * Ln + 0.8, with 0.7 left below.
    Layout l = columnSheet(QStringLiteral("TfrmRelNotasCanceladas"), notes, LetterLandscape, x, w, QStringLiteral("NOTAS CANCELADAS"), cols, 2 * Ln + 1.5);
    // Adds to the band columnSheet has filled. Assigning a new Band here, as is done for the
    // summary, would drop the column fields.
    Band& d = l.detail;
    d.rule({x, Ln + 0.4, w, 0}, 0.1);
    d.label({}, {x, Ln + 0.8, 18, Ln}, QStringLiteral("MOTIVO:"), SheetBold);
    d.field({}, {x + 18, Ln + 0.8, w - 18, Ln}, fieldOf(QStringLiteral("MOTIVCANCEL")), SheetPlain);
    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), Ln + 3);
    s.rule({x, 0.3, w, 0});
    // The returned y is not needed: on the sheet the totals take a single line, and the fixed
    // height of Ln + 3 leaves 1.5 above and below it.
    cancelledTotals(s, 1.5, x, w, Ln, SheetPlain, SheetBold, SheetRight, false);
    return l;
}

namespace {

// The summary of the instalment lists: the print time and the total of
// ValParc ending totalEnd from the left edge x.
void instalmentTotal(Layout& l, double x, double w, double totalEnd)
{
    // totalEnd is measured from x, not from the edge of the paper, and must be more than 140,
    // where the total starts. With x = 5 and totalEnd 180 the sum runs from 145 to 185.
    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), Ln + 3);
    s.rule({x, 0.3, w, 0});
    s.label(QStringLiteral("lblEmissao"), {x, 1.5, 80, Ln}, PrintedAt(), SheetPlain);
    s.label({}, {x + 120, 1.5, 20, Ln}, QStringLiteral("TOTAL:"), SheetBold);
    s.aggregate(QStringLiteral("fldTotal"), {x + 140, 1.5, totalEnd - 140, Ln}, Aggregate::Sum, valueOf(QStringLiteral("ValParc")), kMoney,
                SheetBoldRight);
}

} // namespace

Layout Instalments(const report::DataSet& instalments, int kind)
{
    // Indexed by kind, together with names below, so the two tables must keep the same order: 0
    // cheques, 1 crediário, 2 convênio.
    static const char* titles[] = {"MOVIMENTO DE CAIXA - CHEQUES", "MOVIMENTO DE CAIXA - CREDIÁRIO", "MOVIMENTO DE CAIXA - CONVÊNIO"};
    static const char* names[] = {"TfrmRelNotasCheque", "TfrmRelNotasCrediario", "TfrmRelNotasConvenio"};
    // Keeps the index inside both tables: -1 becomes 0 and 7 becomes 2. An unknown kind therefore
    // prints as its nearest neighbour and is not refused.
    kind = std::clamp(kind, 0, 2);
    const double x = 5, w = 200.9;
    QList<Col> cols{{QStringLiteral("Nº DOC."), 20, fieldOf(QStringLiteral("Numnfi"))},
                    {QStringLiteral("DATA"), 22, dateField(QStringLiteral("DTANFI"))},
                    {QStringLiteral("CLIENTE"), kind == 0 ? 56.0 : 80.0, fieldOf(QStringLiteral("nomcli"))}};
    // The columns differ by kind within the same sheet. Cheques spend 56 + 30 + 16 + 16 = 118 on
    // customer and bank, and convênio 80 + 12 + 26 = 118, so both fill 200.9; crediário has no
    // company column and ends at 174.9.
    if (kind == 0)
        cols << Col{QStringLiteral("BANCO"), 30, fieldOf(QStringLiteral("Desban"))} << Col{QStringLiteral("AGÊNCIA"), 16, fieldOf(QStringLiteral("Agencia"))}
             << Col{QStringLiteral("CONTA"), 16, fieldOf(QStringLiteral("Conta"))};
    else
        cols << Col{QStringLiteral("PRC."), 12, fieldOf(QStringLiteral("Numparc"))};
    cols << Col{QStringLiteral("VALOR"), 20, moneyOf(QStringLiteral("ValParc")), true} << Col{QStringLiteral("VCTO."), 20.9, dateField(QStringLiteral("Dtavct"))};
    if (kind == 2)
        cols << Col{QStringLiteral("EMPRESA"), 26, fieldOf(QStringLiteral("Nomemp"))};
    // The titles carry accents and are read as UTF-8; fromLatin1 would turn each accented letter
    // into two characters. The names are plain ASCII, where both readings agree.
    Layout l = columnSheet(QString::fromLatin1(names[kind]), instalments, Letter, x, w, QString::fromUtf8(titles[kind]), cols);
    // 180 is the right edge of VALOR on the cheque list: 20 + 22 + 56 + 30 + 16 + 16 + 20.
    instalmentTotal(l, x, w, 180);
    return l;
}

namespace {

// The column is chosen once, when the layout is built, and the function returned reads it for each
// row. Cards and Cards40 both take their document number from here, so the sheet and the roll show
// the same one for the same flag.
std::function<QString(const Row&)> documentNumber(bool fiscalNumber)
{
    return fieldOf(fiscalNumber ? QStringLiteral("NumeroNF") : QStringLiteral("Numnfi"));
}

} // namespace

Layout Cards(const report::DataSet& instalments, bool fiscalNumber)
{
    const double x = 5, w = 200.9;
    const QList<Col> cols{{QStringLiteral("Nº DOC."), 18, documentNumber(fiscalNumber)},
                          {QStringLiteral("DATA"), 20, dateField(QStringLiteral("DTANFI"))},
                          {QStringLiteral("CARTÃO"), 34, fieldOf(QStringLiteral("Descri"))},
                          {QStringLiteral("Nº CARTÃO"), 30, fieldOf(QStringLiteral("Numcartao"))},
                          {QStringLiteral("AUTORIZ."), 22, fieldOf(QStringLiteral("Numautorizacao"))},
                          {QStringLiteral("LOTE"), 16, fieldOf(QStringLiteral("Numlote"))},
                          {QStringLiteral("PRC."), 10, fieldOf(QStringLiteral("Numparc"))},
                          {QStringLiteral("VCTO."), 22, dateField(QStringLiteral("Dtavct"))},
                          {QStringLiteral("VALOR"), 28.9, moneyOf(QStringLiteral("ValParc")), true}};
    Layout l = columnSheet(QStringLiteral("TfrmRelNotasCartao"), instalments, Letter, x, w, QStringLiteral("MOVIMENTO DE CAIXA - CARTÕES DE CRÉDITO"),
                           cols);
    // VALOR is the last column here and ends at w, so the total is made to end there too, 60.9
    // wide. If another column were put after VALOR, this argument would have to change with it.
    instalmentTotal(l, x, w, w);
    return l;
}

Layout Cards40(const report::DataSet& instalments, bool fiscalNumber)
{
    Layout l = roll(QStringLiteral("TfrmRelNotasCartao40"), instalments);
    Band& t = l.title;
    double y = rollHeading(t, QStringLiteral("MOVIMENTO DE CAIXA - CARTÕES"),
                           {{QStringLiteral("Loja"), QStringLiteral("lblLoja")}, {QStringLiteral("Caixa:"), QStringLiteral("lblCaixa")},
                            {QStringLiteral("Operador:"), QStringLiteral("lblOperador")}});
    t.label(QStringLiteral("lblPeriodo"), {1, y, Roll - 2, RL}, QString(), Plain);
    y += RL;
    rule(t, y, Roll);
    // two lines a card: the document, date, card and value over the card's
    // number, authorisation, batch, instalment and due date
    const QList<Col> first{{QStringLiteral("Nº DOC"), 14, documentNumber(fiscalNumber)},
                           {QStringLiteral("DATA"), 16, dateField(QStringLiteral("DTANFI"))},
                           {QStringLiteral("CARTÃO"), 28.4, fieldOf(QStringLiteral("Descri"))},
                           {QStringLiteral("VALOR"), 20, moneyOf(QStringLiteral("ValParc")), true}};
    const QList<Col> second{{QStringLiteral("Nº CARTÃO"), 24, fieldOf(QStringLiteral("Numcartao"))},
                            {QStringLiteral("AUT"), 14, fieldOf(QStringLiteral("Numautorizacao"))},
                            {QStringLiteral("LOTE"), 12, fieldOf(QStringLiteral("Numlote"))},
                            {QStringLiteral("PARC"), 10.4, fieldOf(QStringLiteral("Numparc"))},
                            {QStringLiteral("VCTO"), 18, dateField(QStringLiteral("Dtavct"))}};
    // Two rows of heads, one for each line of the detail and in the same order. The second call
    // starts at the y the first returns.
    y = heads(t, y, 1, first, Bold, BoldRight);
    y = heads(t, y, 1, second, Bold, BoldRight);
    rule(t, y, Roll);
    t.height = y;
    Band& d = l.detail;
    d = Band(QStringLiteral("detail"), 2 * RL + 0.5);
    // The value stands in the first line only, and each row of the data prints both lines, so the
    // total below counts every instalment once.
    fields(d, 0, 1, first, Plain, Right);
    fields(d, RL, 1, second, Plain, Right);
    Band& s = l.summary;
    // 5 * 3.5 + 2 = 19.5. The total is at 1, the notice at 5.5, the print time at 9 and the last
    // caption at 13.5, ending at 17. These are fixed positions, so a line put between them means
    // moving the rest by hand.
    s = Band(QStringLiteral("summary"), 5 * RL + 2);
    s.rule({1, 0.3, Roll - 2, 0});
    s.label({}, {1, 1, 30, RL}, QStringLiteral("TOTAL:"), Bold);
    s.aggregate(QStringLiteral("fldTotal"), {31, 1, Roll - 32, RL}, Aggregate::Sum, valueOf(QStringLiteral("ValParc")), kMoney, BoldRight);
    s.label({}, {1, 1 + RL + 1, Roll - 2, RL}, QStringLiteral("NÃO É DOCUMENTO FISCAL"), CentreBold);
    s.label({}, {1, 1 + 2 * RL + 1, 16, RL}, QStringLiteral("Emissão:"), Bold);
    s.label(QStringLiteral("lblEmissao"), {17, 1 + 2 * RL + 1, Roll - 18, RL}, PrintedAt(), Plain);
    s.label({}, {1, 1 + 3 * RL + 2, Roll - 2, RL}, QStringLiteral("CAIXA"), CentreBold);
    return l;
}

Layout ExchangedProducts(const report::DataSet& items)
{
    // The A4 width with 10 on each side; the five columns add up to 190 as well.
    const double x = 10, w = 190;
    Layout l = page(QStringLiteral("TfrmRelProdutosTroca"), items, A4);
    l.documentTitle = QStringLiteral("PRODUTOS DE TROCA");
    // The date, the page number and the title are in the page header, and the title band gets
    // nothing from this layout.
    Band& h = l.pageHeader;
    // Ln for the date line, 6 for the title and Ln for the period, with 2 left over before the
    // column heads.
    h = Band(QStringLiteral("pageHeader"), 2 * Ln + 8);
    h.label({}, {x, 0, 60, Ln}, QDate::currentDate().toString(nucleo::ShortDateFormat()), SheetPlain);
    // {PAGE} is passed on as it stands; no page number is worked out here.
    h.label({}, {x + w - 40, 0, 40, Ln}, QStringLiteral("Página: {PAGE}"), SheetRight);
    h.label(QStringLiteral("lblTitulo"), {x, Ln, w, 6}, QStringLiteral("PRODUTOS DE TROCA"), style(11, true, Align::Center));
    h.label(QStringLiteral("lblPeriodo"), {x, Ln + 6, w, Ln}, QString(), style(8, false, Align::Center));
    // The quantity has a mask of its own with three decimals, while the price keeps the default of
    // moneyOf.
    const QList<Col> cols{{QStringLiteral("Código"), 30, fieldOf(QStringLiteral("codprd"))},
                          {QStringLiteral("Produto"), 100, fieldOf(QStringLiteral("DESPRD"))},
                          {QStringLiteral("Ent/Sai"), 16, fieldOf(QStringLiteral("entsai"))},
                          {QStringLiteral("Qtd."), 20, moneyOf(QStringLiteral("QUANTI"), u"###,##0.000"), true},
                          {QStringLiteral("Preço"), 24, moneyOf(QStringLiteral("Prcped")), true}};
    Band& c = l.columnHeader;
    c = Band(QStringLiteral("columnHeader"), Ln + 1.5);
    heads(c, 0, x, cols, SheetBold, SheetBoldRight);
    c.rule({x, Ln + 0.5, w, 0});
    report::Group g;
    g.name = QStringLiteral("nota");
    // One group a note: what belongs to the note as a whole goes in the header, and the detail
    // lists only its products.
    g.key = fieldOf(QStringLiteral("NUMNFI"));
    g.header = Band(QStringLiteral("groupHeader"), 2 * Ln + 1.5);
    // Refers to the header inside g, so it has to be filled before g is copied into l.groups.
    Band& gh = g.header;
    captioned(gh, x, 0.5, 14, 40, QStringLiteral("NOTA: "), {}, fieldOf(QStringLiteral("NUMNFI")), SheetBold, SheetPlain);
    // The total of the note is read from the row as VLRNFI and not added up from the products, so
    // it does not depend on which of them are listed.
    captioned(gh, x + 40, 0.5, 16, 50, QStringLiteral("TOTAL: "), {}, moneyOf(QStringLiteral("VLRNFI")), SheetBold, SheetPlain);
    captioned(gh, x + 90, 0.5, 14, 40, QStringLiteral("DATA: "), {}, dateField(QStringLiteral("DTASAI")), SheetBold, SheetPlain);
    captioned(gh, x, 0.5 + Ln, 18, 90, QStringLiteral("CLIENTE: "), {}, fieldOf(QStringLiteral("Nomcli")), SheetBold, SheetPlain);
    captioned(gh, x + 90, 0.5 + Ln, 18, w - 90, QStringLiteral("MOTIVO: "), {}, fieldOf(QStringLiteral("MotivoTroca")), SheetBold,
              SheetPlain);
    // Only a thin line to part the notes; the group has no sums.
    g.footer = Band(QStringLiteral("groupFooter"), 1.5);
    g.footer.rule({x, 0.5, w, 0}, 0.1);
    l.groups << g;
    Band& d = l.detail;
    d = Band(QStringLiteral("detail"), Ln + 0.3);
    fields(d, 0, x, cols, SheetPlain, SheetRight);
    return l;
}

Layout ReceiptsSummary(const report::DataSet& rows, bool withPrintedAt)
{
    const double x = 5, w = 200.9;
    // The first three columns take 62 + 34 + 34 = 130, then 16, 28 and 26.9 follow, making 200.9.
    // The summary repeats these offsets.
    const QList<Col> cols{{QStringLiteral("OPERAÇÃO"), 62, fieldOf(QStringLiteral("Operacao"))},
                          {QStringLiteral("Pag. da Venda"), 34, fieldOf(QStringLiteral("PagVenda"))},
                          {QStringLiteral("Pag. do Recibo"), 34, fieldOf(QStringLiteral("PagRecebimento"))},
                          {QStringLiteral("QTD."), 16, fieldOf(QStringLiteral("Qtd")), true},
                          {QStringLiteral("TOTAL"), 28, moneyOf(QStringLiteral("Total")), true},
                          {QStringLiteral("MÉDIA"), 26.9, moneyOf(QStringLiteral("Media")), true}};
    Layout l = columnSheet(QStringLiteral("TfrmRelMovimentoRecebimentos"), rows, Letter, x, w, QStringLiteral("RECEBIMENTOS"), cols);
    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), Ln + 3);
    s.rule({x, 0.3, w, 0});
    // When false there is no lblEmissao in the layout at all, not just an empty one.
    if (withPrintedAt)
        s.label(QStringLiteral("lblEmissao"), {x, 1.5, 60, Ln}, PrintedAt(), SheetPlain);
    s.label({}, {x + 116, 1.5, 14, Ln}, QStringLiteral("(=)"), SheetBold);
    // Starts at x + 130, below QTD.; the next two start at x + 146 and x + 174 with their columns'
    // widths. A change to the column list has to be carried over to these three lines.
    s.aggregate(QStringLiteral("fldQtd"), {x + 130, 1.5, 16, Ln}, Aggregate::Sum, unitsOf(QStringLiteral("Qtd")), kCount, SheetBoldRight);
    s.aggregate(QStringLiteral("fldTotal"), {x + 146, 1.5, 28, Ln}, Aggregate::Sum, valueOf(QStringLiteral("Total")), kMoney, SheetBoldRight);
    s.aggregate(QStringLiteral("fldMedia"), {x + 174, 1.5, 26.9, Ln}, Aggregate::Sum, valueOf(QStringLiteral("Media")), kMoney, SheetBoldRight);
    return l;
}

// ---------------------------------------------------------------- vouchers

namespace {

// The vouchers have no rows, but a layout still stores the address of a data set. This one lives
// as long as the program, where a local in Voucher40 or VoucherA4 would be gone when the layout is
// used.
const report::TableDataSet kNoRows;

// Draws one voucher from y down and returns the y below it. n is added to the name of each label
// that is filled later, so two vouchers can share a band: lblValor on the first and lblValor2 on
// the second.
double voucher(Band& b, double x, double y, double w, const QString& n, double pt, bool sideBySide)
{
    const TextStyle text = style(pt), bold = style(pt, true);
    // The line height follows the type, half a millimetre a point: 4 for 8 points and 5.5 for 11.
    const double line = pt * 0.5;
    b.label(QStringLiteral("lblTitulo") + n, {x, y, w, line + 1}, QString(), style(pt + 2, true, Align::Center));
    y += line + 2;
    b.label(QStringLiteral("lblOperacao") + n, {x, y, w * 0.6, line}, QString(), bold);
    b.label(QStringLiteral("lblValor") + n, {x + w * 0.6, y, w * 0.4, line}, QString(), style(pt, true, Align::Right));
    y += line + 1;
    b.label(QStringLiteral("lblDataHora") + n, {x, y, w, line}, QString(), text);
    y += line + 1;
    // The one text of open length on the voucher, so it wraps and stretches; the lines below are
    // placed as if it took a single line.
    Element& reason = b.label(QStringLiteral("lblMotivo") + n, {x, y, w, line}, QString(), wrapping(text));
    reason.stretch = true;
    y += line + 2;
    b.label({}, {x, y, w, 2 * line}, QStringLiteral("Reconheço a realização desta operação em meu caixa conforme valor acima demonstrado."),
            wrapping(text));
    // Passes the two lines of the declaration and leaves 12 above the signature line for signing
    // by hand.
    y += 2 * line + 12;
    // On a sheet the two signatures stand next to each other, with 8 between them: a width of 180
    // gives 86 each, the second starting 94 from the left. On the roll they go one under the
    // other, with the same 12 of space before the second.
    if (sideBySide) {
        b.label({}, {x, y, w / 2 - 4, line}, QStringLiteral("______________________________"), style(pt, false, Align::Center));
        b.label({}, {x + w / 2 + 4, y, w / 2 - 4, line}, QStringLiteral("______________________________"), style(pt, false, Align::Center));
        b.label(QStringLiteral("lblVistoCaixa") + n, {x, y + line, w / 2 - 4, line}, QString(), style(pt, false, Align::Center));
        b.label(QStringLiteral("lblVistoGerente") + n, {x + w / 2 + 4, y + line, w / 2 - 4, line}, QString(), style(pt, false, Align::Center));
        return y + 2 * line + 4;
    }
    b.label({}, {x, y, w, line}, QStringLiteral("______________________________"), style(pt, false, Align::Center));
    b.label(QStringLiteral("lblVistoCaixa") + n, {x, y + line, w, line}, QString(), style(pt, false, Align::Center));
    y += 2 * line + 12;
    b.label({}, {x, y, w, line}, QStringLiteral("______________________________"), style(pt, false, Align::Center));
    b.label(QStringLiteral("lblVistoGerente") + n, {x, y + line, w, line}, QString(), style(pt, false, Align::Center));
    return y + 2 * line + 3;
}

} // namespace

Layout Voucher40()
{
    Layout l = roll(QStringLiteral("TfrmRelSangriaSuprimento40"), kNoRows, 79.9);
    Band& t = l.title;
    // The whole voucher is in the title band, as there are no rows to print a detail for. Starting
    // at 1 with lines of 4, the signatures begin at 43 and 63 and the height comes to 74.
    t.height = voucher(t, 1, 1, 77.9, QString(), 8, false);
    return l;
}

Layout VoucherA4()
{
    Layout l = page(QStringLiteral("TfrmRelSangriaSuprimento80"), kNoRows, A4);
    Band& t = l.title;
    // The y at which the first voucher ends: from 5, with lines of 5.5, this is 71. The rule then
    // falls at 77 and the second voucher starts at 85.
    const double half = voucher(t, 15, 5, 180, QString(), 11, true);
    // the full-width rule between the two vouchers of the sheet
    t.rule({10, half + 6, 190, 0}, 0.3);
    // The same drawing with "2" behind the names, so both copies must be filled, each through its
    // own labels. It ends at 151, about half of an A4 page.
    t.height = voucher(t, 15, half + 14, 180, QStringLiteral("2"), 11, true);
    return l;
}

// ---------------------------------------------------------------- fiscal-document lists

Layout FiscalList40(const report::DataSet& documents, bool nfe, bool byPayment)
{
    // nfe is tested first, so for that document byPayment has no effect on the name.
    Layout l = roll(nfe ? QStringLiteral("TfrmRelNFe40") : byPayment ? QStringLiteral("TfrmRelNFCePagamento40") : QStringLiteral("TfrmRelNFCe40"),
                    documents, 79.9);
    Band& t = l.title;
    double y = 0;
    t.label(QStringLiteral("lblCabecalho"), {1, y, 77.9, RL}, QString(), CentreBold);
    y += RL;
    t.label(QStringLiteral("lblTitulo"), {1, y, 77.9, RL}, QStringLiteral("DOCUMENTOS FISCAIS EMITIDOS"), CentreBold);
    y += RL + 0.5;
    t.label({}, {1, y, 10, RL}, QStringLiteral("Data:"), Bold);
    t.label(QStringLiteral("lblPeriodo"), {11, y, 36, RL}, QString(), Plain);
    t.label({}, {47, y, 10, RL}, QStringLiteral("Loja:"), Bold);
    t.label(QStringLiteral("lblLoja"), {57, y, 21.9, RL}, QString(), Plain);
    y += RL;
    rule(t, y, 79.9);
    // the values with the money mask like the totals under them: bare they
    // would read "10,5" for ten reais and fifty cents and never line up
    QList<Col> cols{{nfe ? QStringLiteral("NFe") : QStringLiteral("NFCe"), 12, fieldOf(QStringLiteral("NumeroNf"))},
                    {QStringLiteral("DATA"), 15, dateField(QStringLiteral("Dtanfi"))},
                    {QStringLiteral("SITUAÇÃO"), 15, fieldOf(QStringLiteral("situacao"))},
                    {QStringLiteral("TOTAL"), 12, moneyOf(QStringLiteral("vlrnfi")), true},
                    {QStringLiteral("BASE"), 12, moneyOf(QStringLiteral("bcicms")), true},
                    {QStringLiteral("ICMS"), 11.9, moneyOf(QStringLiteral("vicms")), true}};
    y = heads(t, y, 1, cols, Bold, BoldRight);
    // The payment has no column: on the NFCe lists it takes a second line over the full width,
    // both in the heads and in the detail. The next line and the detail's height make room for it
    // under the same condition.
    if (!nfe)
        t.label({}, {1, y, 77.9, RL}, QStringLiteral("PAGAMENTO"), Bold);
    y += nfe ? 0 : RL;
    rule(t, y, 79.9);
    t.height = y;
    Band& d = l.detail;
    d = Band(QStringLiteral("detail"), nfe ? RL + 0.2 : 2 * RL + 0.2);
    fields(d, 0, 1, cols, Bold, BoldRight);
    if (!nfe)
        d.field({}, {1, RL, 77.9, RL}, fieldOf(QStringLiteral("Pagamento")), Bold);
    // Shared by the group footer and the summary, which differ only in the y they pass, so the two
    // rows of sums cannot get out of line with each other.
    auto totals = [](Band& b, double top) {
        b.label({}, {1, top, 41, RL}, QStringLiteral("="), Bold);
        b.aggregate({}, {43, top, 12, RL}, Aggregate::Sum, valueOf(QStringLiteral("vlrnfi")), kMoney, BoldRight);
        b.aggregate({}, {55, top, 12, RL}, Aggregate::Sum, valueOf(QStringLiteral("bcicms")), kMoney, BoldRight);
        b.aggregate({}, {67, top, 11.9, RL}, Aggregate::Sum, valueOf(QStringLiteral("vicms")), kMoney, BoldRight);
    };
    // the situation, and on the payment list the whole payment text (the
    // sheet joins payments alike in their first seven characters)
    report::Group g;
    g.name = QStringLiteral("situacao");
    // byPayment alone decides the key. The "|" keeps the two parts distinct: without it "A" with
    // "BC" and "AB" with "C" would both give "ABC" and fall into one group.
    g.key = byPayment ? std::function<QString(const Row&)>([](const Row& r) {
        return text(r, QStringLiteral("situacao")) + QLatin1Char('|') + text(r, QStringLiteral("Pagamento"));
    })
                      : fieldOf(QStringLiteral("situacao"));
    g.footer = Band(QStringLiteral("groupFooter"), 2 * RL + 1);
    g.footer.label({}, {43, 0, 36, RL}, QStringLiteral("TOTAL         BASE         ICMS"), style(6, true, Align::Right));
    totals(g.footer, RL);
    l.groups << g;
    Band& s = l.summary;
    // The captions stand at 0.6, the sums at 4.1 and the print time at 7.8, ending at 11.3 in a
    // band of 11.5.
    s = Band(QStringLiteral("summary"), 3 * RL + 1);
    s.rule({1, 0.3, 77.9, 0});
    s.label({}, {43, 0.6, 36, RL}, QStringLiteral("TOTAL         BASE         ICMS"), style(6, true, Align::Right));
    totals(s, RL + 0.6);
    s.label(QStringLiteral("lblEmissao"), {1, 2 * RL + 0.8, 77.9, RL}, QStringLiteral("Emissão: ") + PrintedAt(), Plain);
    return l;
}

Layout FiscalListSheet(const report::DataSet& documents, SheetList kind)
{
    // Indexed by int(kind), so the order must follow the values of SheetList, from 0 to 4. There
    // is no clamping as in Instalments: a new enumerator needs its name here first.
    static const char* names[] = {"TfrmRelNFCe", "TfrmRelNFCePagamento", "TfrmRelNFCeCFOP", "TfrmRelNFe", "TfrmRelNFeCFOP"};
    // The two questions the rest of the function asks about kind: which document it is, and
    // whether the list is split by CFOP. Only the payment list is tested by its own value, further
    // down.
    const bool nfe = kind == SheetList::Nfe || kind == SheetList::NfeCfop;
    const bool cfop = kind == SheetList::NfceCfop || kind == SheetList::NfeCfop;
    Layout l = page(QString::fromLatin1(names[int(kind)]), documents, A4Landscape, 12.7);
    l.documentTitle = QStringLiteral("DOCUMENTOS FISCAIS EMITIDOS");
    // 12.7 on each side, as above and below: 297 - 25.4 = 271.6.
    const double x = 12.7, w = 297 - 2 * 12.7;
    const TextStyle small = style(7), smallBold = style(7, true), smallRight = style(7, false, Align::Right),
                    smallBoldRight = style(7, true, Align::Right);
    Band& t = l.title;
    t = Band(QStringLiteral("title"), 7);
    t.label({}, {x, 0, w, 6}, QStringLiteral("DOCUMENTOS FISCAIS EMITIDOS"), style(11, true, Align::Center));
    Band& h = l.pageHeader;
    h = Band(QStringLiteral("pageHeader"), Ln + 1);
    h.label({}, {x, 0, 12, Ln}, QStringLiteral("LOJA"), SheetBold);
    h.label(QStringLiteral("lblLoja"), {x + 12, 0, 140, Ln}, QString(), SheetPlain);
    h.label(QStringLiteral("lblDI"), {x + 160, 0, 30, Ln}, QString(), SheetPlain);
    h.label({}, {x + 190, 0, 8, Ln}, QStringLiteral("À"), SheetBold);
    h.label(QStringLiteral("lblDF"), {x + 198, 0, 30, Ln}, QString(), SheetPlain);
    // Built up in steps because the middle columns depend on kind. The NFCe lists come to 264 and
    // the NFe ones to 238, both within w, which the rules span in full.
    QList<Col> cols{{nfe ? QStringLiteral("NFe") : QStringLiteral("NFCe"), 16, fieldOf(QStringLiteral("NumeroNf"))},
                    {QStringLiteral("DATA"), 18, dateField(QStringLiteral("Dtanfi"))},
                    {QStringLiteral("DESTINATÁRIO"), nfe ? 58.0 : 50.0, fieldOf(QStringLiteral("Nomcli"))}};
    if (nfe)
        cols << Col{QStringLiteral("UF"), 8, fieldOf(QStringLiteral("SiglaUF"))} << Col{QStringLiteral("CFOP"), 12, fieldOf(QStringLiteral("codope"))};
    else
        cols << Col{QStringLiteral("PAGAMENTO"), cfop ? 42.0 : 54.0, fieldOf(QStringLiteral("Pagamento"))};
    cols << Col{nfe ? QStringLiteral("BRUTO") : QStringLiteral("PRODUTO"), 20, moneyOf(QStringLiteral("vlrBruto")), true}
         << Col{QStringLiteral("DESC."), 16, moneyOf(QStringLiteral("vlrDesc")), true}
         << Col{nfe ? QStringLiteral("CONTÁBIL") : QStringLiteral("CONTÁB."), 20, moneyOf(QStringLiteral("vlrnfi")), true}
         << Col{QStringLiteral("BASE"), 20, moneyOf(QStringLiteral("bcicms")), true} << Col{QStringLiteral("ICMS"), 18, moneyOf(QStringLiteral("vicms")), true}
         << Col{QStringLiteral("TIPO"), 12, fieldOf(QStringLiteral("Tipo"))} << Col{QStringLiteral("SITUAÇÃO"), 20, fieldOf(QStringLiteral("situacao"))};
    // The NFe lists already have this column after UF, so it is added only for NFCe.
    if (!nfe && cfop)
        cols << Col{QStringLiteral("CFOP"), 12, fieldOf(QStringLiteral("codope"))};
    Band& c = l.columnHeader;
    c = Band(QStringLiteral("columnHeader"), Ln + 1.5);
    heads(c, 0.3, x, cols, smallBold, smallBoldRight);
    c.rule({x, Ln + 1, w, 0});
    Band& d = l.detail;
    d = Band(QStringLiteral("detail"), Ln);
    if (!cfop) {
        // white and silver by turns, row after row
        d.frame(QStringLiteral("frmFundo"), {x, 0, w, Ln}, true, 0);
        // Shows the frame on rows with an odd index and hides it on the others. It is looked up by
        // name in the band passed in, and not captured as a pointer, so it still works after the
        // layout has been returned or copied. The name must match that of the frame, as the result
        // is not checked.
        d.beforePrint = [](Band& b, const Row& r) { b.find(QStringLiteral("frmFundo"))->visible = r.index() % 2 == 1; };
    }
    fields(d, 0, x, cols, small, smallRight);
    auto totals = [&](Band& b) {
        b.label({}, {x, 0.8, 14, Ln}, QStringLiteral("NOTAS"), smallBold);
        // Counts the documents; the column given is only what the aggregate is handed to read, and
        // the mask is the one for whole numbers.
        b.aggregate(QStringLiteral("fldNotas"), {x + 14, 0.8, 16, Ln}, Aggregate::Count, valueOf(QStringLiteral("vlrnfi")), kCount, smallRight);
        const QList<std::pair<QString, QString>> sumsOf{{QStringLiteral("TOTAL CONTÁBIL"), QStringLiteral("vlrnfi")},
                                                        {QStringLiteral("TOTAL BASE"), QStringLiteral("bcicms")},
                                                        {QStringLiteral("TOTAL ICMS"), QStringLiteral("vicms")}};
        double left = x + 40;
        for (const auto& [caption, column] : sumsOf) {
            b.label({}, {left, 0.8, 28, Ln}, caption, smallBold);
            b.aggregate({}, {left + 28, 0.8, 24, Ln}, Aggregate::Sum, valueOf(column), kMoney, smallRight);
            // Caption and sum take 28 + 24 = 52, so a step of 60 leaves 8 between the pairs. From
            // x + 40 the third pair ends at x + 212, inside the 271.6.
            left += 60;
        }
    };
    report::Group g;
    g.name = QStringLiteral("situacao");
    // Three ways to group: situation and CFOP, situation and the start of the payment text, or
    // situation alone. Cutting at seven joins "Cartão Visa" and "Cartão Master", which both begin
    // with "Cartão ", while FiscalList40 keeps them apart.
    g.key = cfop ? std::function<QString(const Row&)>([](const Row& r) { return text(r, QStringLiteral("situacao")) + QLatin1Char('|') + text(r, QStringLiteral("codope")); })
            : kind == SheetList::NfcePayment
                // the sheet joins payments alike in their first seven characters
                ? std::function<QString(const Row&)>(
                      [](const Row& r) { return text(r, QStringLiteral("situacao")) + QLatin1Char('|') + text(r, QStringLiteral("Pagamento")).left(7); })
                : fieldOf(QStringLiteral("situacao"));
    g.footer = Band(QStringLiteral("groupFooter"), Ln + 2);
    g.footer.rule({x, 0.4, w, 0}, 0.1);
    // The same lambda fills the footer and the summary. It refers to locals of this function, so
    // it may be called here but not stored in the layout.
    totals(g.footer);
    l.groups << g;
    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), Ln + 3);
    s.rule({x, 0.4, w, 0});
    totals(s);
    Band& f = l.pageFooter;
    f = Band(QStringLiteral("pageFooter"), Ln + 1);
    // The page number and the time are at the two ends of the page footer; the time ends at x + w,
    // level with the rules above.
    f.label({}, {x, 0.5, 40, Ln}, QStringLiteral("Página {PAGE}"), small);
    f.label({}, {x + w - 60, 0.5, 60, Ln}, PrintedAt(), smallRight);
    return l;
}

}  // namespace cashlayouts
