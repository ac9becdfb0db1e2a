/*
 * Builds the page layouts of the commission reports and previews them. Each report function fills
 * a Spec with titles, columns, grouping and summary captions, and build() turns it into a
 * report::Layout whose bands are placed from the column widths. Columns carry closures that read
 * or compute their value from a row, so commissions not stored in the rows are worked out while
 * rendering. Labels such as the company, period and seller start empty and are found by name, so
 * setLabel() has to run before Preview() renders. The layout keeps only a pointer to the row set,
 * which must therefore outlive it.
 */
#include "backoffice/reports/commissions/CommissionLayouts.h"

#include "report/PageOutput.h"

#include <QDateTime>
#include <QSqlRecord>

using namespace Qt::StringLiterals;
using report::Aggregate;
using report::Align;
using report::Band;
using report::Layout;
using report::Row;

namespace commissionlayouts {

// Looks the field up by comparing names without regard to case, because the column specs spell one
// field in several ways (totope, Totope). The first match wins if a name occurs twice; an unknown
// field gives an invalid QVariant, the same as a row out of range.
QVariant Rows::value(int row, const QString& field) const
{
    // Must come before the indexing below: QList does not tolerate an index out of range.
    if (row < 0 || row >= m_rows.count())
        return {};
    const QSqlRecord& r = m_rows.rows[row];
    for (int i = 0; i < r.count(); ++i)
        if (r.fieldName(i).compare(field, Qt::CaseInsensitive) == 0)
            return r.value(i);
    return {};
}

namespace {

// Page sizes in millimetres; the column widths and positions in the layouts share this unit.
const QSizeF A4(210, 297);
const QSizeF A4Landscape(297, 210);
const QString kMoney = u"###,###,##0.00"_s;
// Height of one text line. Header, footer and summary heights are all computed from it, so
// changing it moves every band together.
const double Ln = 4.5;

const report::TextStyle Plain = report::textStyle(8);
const report::TextStyle Bold = report::textStyle(8, true);
const report::TextStyle Right = report::textStyle(8, false, Align::Right);
const report::TextStyle BoldRight = report::textStyle(8, true, Align::Right);
const report::TextStyle TitleStyle = report::textStyle(11, true, Align::Center);

QString money(const Money& v)
{
    return report::formatMask(v, kMoney);
}

// One column: its head, width, and what it prints (text or an amount); an
// amount column can carry a sum in the group footers and the summary.
struct Col {
    QString head;
    double width;
    // When both text and amount are set, the detail line prints the text, and the amount serves
    // only the totals and the right-aligned heading.
    std::function<QString(const Row&)> text;
    std::function<Money(const Row&)> amount;
    // Has an effect only together with an amount; sums() skips a column that lacks either.
    bool sum = false;
    // Applies to totals only. Detail amounts go through money() and so keep kMoney whatever is set
    // here.
    QString mask = kMoney;
    Aggregate total = Aggregate::Sum;   // what the footers and the summary print of it
};

// The parameter hides the function field() inside this body. The closure holds its own copy of the
// name, since the argument is usually a temporary.
Col textCol(const QString& head, double width, const QString& field)
{
    return {head, width, [field](const Row& r) { return r.text(field); }, {}, false};
}

// Pass false for sum when adding the column makes no sense, as with rates: 2% and 3% on two rows
// are not 5%.
Col moneyCol(const QString& head, double width, std::function<Money(const Row&)> of, bool sum = true)
{
    return {head, width, {}, std::move(of), sum};
}

// Makes the usual amount reader for moneyCol(): a closure that reads one named field of whichever
// row it is given.
std::function<Money(const Row&)> field(const QString& name)
{
    return [name](const Row& r) { return r.money(name); };
}

// Description of one report, consumed by build(). The defaults give a portrait page with detail
// lines, no group and no page footer.
struct Spec {
    QString name, title;
    bool landscape = false;
    QString pageText = u"Página: {PAGE}"_s;
    QList<Col> cols;
    // False for synthetic reports: rows are then seen only through their group's footer line.
    bool detail = true;
    // Empty means no group at all, and the three group settings below are then ignored.
    QString groupField;
    std::function<QString(const Row&)> groupHeader;   // opens each group
    std::function<QString(const Row&)> groupName;     // the footer's first column
    // Also selects the footer's form: when empty, the footer is a full synthetic line with texts
    // and rates; when set, it is a total line with just the name, this caption and the sums.
    QString groupTotal;                                // the footer's caption
    QStringList summaries;                             // one line of sums each
    bool pageFooter = false;
    // extra heading lines (label name|caption); an entry beginning with "+"
    // goes on the line of the one before it
    QStringList opening;
};

// Full width of the columns, used for the rules and the group header. It should stay within the
// usable width, 190 in portrait and 277 in landscape.
double width(const Spec& s)
{
    double w = 0;
    for (const Col& c : s.cols)
        w += c.width;
    return w;
}

// Shared by group footers and the summary so that totals stand exactly under their columns. The
// caption starts captionWidth to the right of x0, which lets a footer keep its first column free
// for the group's name.
void sums(Band& b, double y, double x0, const Spec& s, const QString& caption, double captionWidth)
{
    if (!caption.isEmpty())
        b.label({}, {x0 + captionWidth, y, 60, Ln}, caption, Bold);
    double x = x0;
    for (const Col& c : s.cols) {
        if (c.amount && c.sum)
            b.aggregate({}, {x, y, c.width, Ln}, c.total, c.amount, c.mask, BoldRight);
        // Advances for columns without a total too, otherwise later sums would slide left.
        x += c.width;
    }
}

Layout build(const report::DataSet& rows, const Spec& s)
{
    Layout l(s.name, s.landscape ? A4Landscape : A4, false);
    l.documentTitle = s.title;
    // Only the address is stored, so callers must not pass a temporary row set.
    l.data = &rows;
    l.topMargin = l.bottomMargin = 10;
    const double pageW = (s.landscape ? A4Landscape : A4).width();
    // Ten millimetres are left free on each side: 210 - 20 = 190 in portrait, 297 - 20 = 277 in
    // landscape.
    const double x0 = 10, w = pageW - 20;
    Band& h = l.pageHeader;
    h = Band(u"pageHeader"_s, 0);
    h.label(u"qrlblEmpresa"_s, {x0, 0, w * 0.6, Ln}, QString(), Bold);
    // The time is fixed when the layout is built, not when it is previewed.
    h.label(u"lblData"_s, {x0 + w * 0.6, 0, w * 0.25, Ln}, QDateTime::currentDateTime().toString(u"dd/MM/yyyy hh:mm:ss"_s), Right);
    h.label({}, {x0 + w * 0.85, 0, w * 0.15, Ln}, s.pageText, Right);
    h.label(u"lblTitulo"_s, {x0, Ln + 1, w, 6}, s.title, TitleStyle);
    double y = Ln + 8;
    h.label(u"lblPeriodo"_s, {x0, y, w, Ln}, QString(), report::textStyle(8, true, Align::Right));
    y += Ln;
    // the period under the title, unless an opening line carries it
    bool periodOpening = false;
    // Only an entry named exactly lblPeriodo counts. Layouts that use lbli and lblf for the dates
    // keep the standard label as well, which stays blank unless it is filled.
    for (const QString& line : s.opening)
        periodOpening = periodOpening || line.section(u'|', 0, 0) == u"lblPeriodo"_s;
    // Relies on lblPeriodo being the last element added so far; a label inserted after it would be
    // removed in its place. Dropping it avoids two labels of one name, of which setLabel() would
    // fill just one. Its line stays empty because y has already advanced.
    if (periodOpening)
        h.elements.removeLast();
    double ox = x0;
    for (int i = 0; i < s.opening.size(); ++i) {
        QString line = s.opening[i];
        // The first entry has no line to join, so a leading plus there is not treated as a marker.
        const bool sameLine = line.startsWith(u'+') && i > 0;
        if (sameLine) {
            line.remove(0, 1);
            // Steps back to the line just finished, while ox still points behind its last value.
            y -= Ln;
        } else {
            ox = x0;
        }
        const QString name = line.section(u'|', 0, 0), caption = line.section(u'|', 1);
        // A value gets 22 if another entry follows on its line, otherwise the rest of the width.
        // In portrait, "lbli|PERÍODO:" takes 10 to 35 for the caption and 35 to 57 for the value;
        // "+lblf|A" then takes 57 to 63, and its value gets 190 - 47 - 6 = 137, ending at 200.
        // Past the last entry, value() returns an empty string.
        const double captionWidth = sameLine ? 6 : 25, valueWidth = s.opening.value(i + 1).startsWith(u'+') ? 22 : w - (ox - x0) - captionWidth;
        h.label({}, {ox, y, captionWidth, Ln}, caption, Bold);
        h.label(name, {ox + captionWidth, y, valueWidth, Ln}, QString(), Plain);
        ox += captionWidth + valueWidth;
        y += Ln;
    }
    double x = x0;
    int n = 0;
    for (const Col& c : s.cols) {
        // Headings are numbered from 1 in column order. Matrix() finds its rate headings by these
        // names, so the numbering must not change.
        h.label(u"lblHead%1"_s.arg(++n), {x, y, c.width, Ln}, c.head, c.amount ? BoldRight : Bold);
        x += c.width;
    }
    h.rule({x0, y + Ln + 0.5, width(s), 0});
    // Known only now, because the opening lines push y down. Without any, y is 17 and the height
    // 23; with two lines they are 26 and 32.
    h.height = y + Ln + 1.5;

    Band& d = l.detail;
    d = Band(u"detail"_s, Ln);
    d.enabled = s.detail;
    x = x0;
    for (const Col& c : s.cols) {
        // Text takes precedence over the amount. A column with neither, like the first one of
        // perRate(), prints nothing here.
        if (c.text)
            d.field({}, {x, 0, c.width, Ln}, c.text, Plain);
        else if (c.amount)
            d.field({}, {x, 0, c.width, Ln}, [of = c.amount](const Row& r) { return money(of(r)); }, Right);
        x += c.width;
    }
    // One group level at most, opened by the text of a single field.
    if (!s.groupField.isEmpty()) {
        report::Group g;
        g.name = s.groupField;
        // Copies the field name, as the closures above copy c.amount: the Spec is local to the
        // calling function and gone by the time the layout is rendered.
        g.key = [f = s.groupField](const Row& r) { return r.text(f); };
        // Without a header text the band has zero height and takes no space.
        g.header = Band(u"groupHeader"_s, s.groupHeader ? Ln + 1 : 0);
        if (s.groupHeader)
            g.header.field({}, {x0, 0.5, width(s), Ln}, s.groupHeader, Bold);
        g.footer = Band(u"groupFooter"_s, Ln + 1);
        double captionWidth = 0;
        if (s.groupName) {
            // the synthetic lines: the group's text columns from its row
            double cx = x0;
            for (int i = 0; i < s.cols.size(); ++i) {
                const Col& c = s.cols[i];
                // The first column is always the group's name, plain on a synthetic line and bold
                // on a total line. The next two branches apply to synthetic lines only. They print
                // one row's value, which speaks for the group only if the column is constant
                // within it, as a rate usually is; summed columns are left to sums().
                if (i == 0)
                    g.footer.field({}, {cx, 0.5, c.width, Ln}, s.groupName, s.groupTotal.isEmpty() ? Plain : Bold);
                else if (!c.sum && c.amount && s.groupTotal.isEmpty())
                    g.footer.field({}, {cx, 0.5, c.width, Ln}, [of = c.amount](const Row& r) { return money(of(r)); }, Right);
                else if (c.text && s.groupTotal.isEmpty())
                    g.footer.field({}, {cx, 0.5, c.width, Ln}, c.text, Plain);
                cx += c.width;
            }
            // Stays 0 without a groupName, so the caption would then start at the left edge.
            captionWidth = s.cols.isEmpty() ? 0 : s.cols[0].width;
        }
        sums(g.footer, 0.5, x0, s, s.groupTotal, captionWidth);
        l.groups << g;
    }
    Band& sm = l.summary;
    // One line per caption plus room for the rule: two captions give 1 + 2 x 4.5 = 10. Every
    // caption repeats the same sums.
    sm = Band(u"summary"_s, 1 + Ln * s.summaries.size());
    sm.rule({x0, 0.5, width(s), 0});
    for (int i = 0; i < s.summaries.size(); ++i)
        sums(sm, 1 + i * Ln, x0, s, s.summaries[i], 0);
    if (s.pageFooter) {
        Band& f = l.pageFooter;
        f = Band(u"pageFooter"_s, Ln + 1);
        f.label({}, {x0, 0.5, w / 2, Ln}, QDate::currentDate().toString(u"dd/MM/yyyy"_s), Plain);
        f.label({}, {x0 + w / 2, 0.5, w / 2, Ln}, QTime::currentTime().toString(u"hh:mm:ss"_s), Right);
    }
    return l;
}

// For example, a base of 200.00 at a rate of 2.5 gives 5.00. A negative base, as returns have,
// gives a negative commission.
Money commissionOf(const Row& r, const QString& base, const QString& rate)
{
    return r.money(base).percent(r.money(rate));
}

// Fixed two decimals, unlike plainNumber() below: a rate of 2.5 shows as 2,50 here and as 2,5
// there.
QString rateText(const Row& r, const QString& field)
{
    return report::formatMask(r.money(field), u"##0.00"_s);
}

// A rate as a plain number: its decimals as far as it has them ("3", "2,5").
QString plainNumber(const Money& v)
{
    return report::formatMask(v, u"0.####"_s);
}

} // namespace

// A name the layout does not have is ignored, so one caller can fill the same set of labels in
// layouts that differ. It changes the layout in place and must precede Preview().
void setLabel(Layout& l, const QString& name, const QString& text)
{
    if (report::Element* e = l.find(name))
        e->text = text;
}

// False means only that no page output is installed; once there is one the result is true,
// whatever printer was chosen. The row set behind the layout must still exist here, since
// rendering happens in this call.
bool Preview(const Layout& l)
{
    report::PageOutput* out = report::installedPageOutput();
    if (!out)
        return false;
    const QString printer = out->choosePrinter();
    out->preview(l.render(), printer, 1);
    return true;
}

// ---------------------------------------------------------------- seller dialog

Layout PaymentForm(const report::DataSet& rows)
{
    Spec s;
    s.name = u"TfrmRelComissaoporPagamento"_s;
    s.title = u"DEMONSTRATIVO DE COMISSÃO DE VENDEDOR"_s;
    s.opening = {u"nomfun|Vendedor:"_s, u"lbli|PERÍODO:"_s, u"+lblf|A"_s};
    s.cols = {{u"FORMA DE PAGAMENTO"_s, 110,
               [](const Row& r) {
                   return r.text(u"codope"_s) + u" - "_s + r.text(u"descri"_s) + u" ("_s + rateText(r, u"comvst"_s) + u"%)"_s;
               },
               {}, false},
              moneyCol(u"Vl. TOTAL "_s, 35, field(u"totope"_s)),
              moneyCol(u"COMISSÃO"_s, 35, [](const Row& r) { return commissionOf(r, u"totope"_s, u"comvst"_s); })};
    // Detail stays on, so each payment form is listed and every CrdVista group closes with its
    // total line.
    s.groupField = u"CrdVista"_s;
    s.groupTotal = u"TOTAL--------------->>"_s;
    s.groupName = [](const Row&) { return QString(); };
    s.summaries = {u"VALOR TOTAL--------------->>"_s};
    return build(rows, s);
}

namespace {

// Common form of the department and product reports: no detail, one line per group, with the
// commission taken on the amount net of discount.
Spec perRate(const QString& name, const QString& head, const QString& groupField,
             std::function<QString(const Row&)> groupName)
{
    Spec s;
    s.name = name;
    s.title = u"DEMONSTRATIVO DE COMISSÃO DE VENDEDOR"_s;
    s.opening = {u"nomfun|Vendedor:"_s, u"lbli|PERÍODO:"_s, u"+lblf|A"_s};
    // For a Totope of 100.00, a desconto of 10.00 and a Comvst of 3, the net is 90.00 and the
    // commission 2.70. The commission is computed per row and then added, so a group may mix
    // rates. The closure below holds its own copy of net.
    auto net = [](const Row& r) { return r.money(u"Totope"_s) - r.money(u"desconto"_s); };
    s.cols = {{head, 80, {}, {}, false},
              moneyCol(u"Vl. TOTAL "_s, 25, field(u"Totope"_s)),
              moneyCol(u"DESCONTO"_s, 25, field(u"desconto"_s)),
              moneyCol(u"LIQUÍDO"_s, 25, net),
              moneyCol(u"COMISSÃO"_s, 25, [net](const Row& r) { return net(r).percent(r.money(u"Comvst"_s)); })};
    s.detail = false;
    s.groupField = groupField;
    s.groupName = std::move(groupName);
    s.summaries = {u"VALOR TOTAL--------------->>"_s};
    s.pageFooter = true;
    return s;
}

} // namespace

// Grouped by Codope; the name and rate on the line come from a row of the group.
Layout Department(const report::DataSet& rows)
{
    return build(rows, perRate(u"TfrmRelComissaoporDepartamento"_s, u"DEPARTAMENTO"_s, u"Codope"_s, [](const Row& r) {
                     return r.text(u"Codope"_s) + u" - "_s + r.text(u"Descri"_s) + u" ("_s + rateText(r, u"Comvst"_s) + u"%)"_s;
                 }));
}

// Grouped by the rate itself, so all products sharing a rate fall into one line, whatever their
// code.
Layout Product(const report::DataSet& rows)
{
    return build(rows, perRate(u"TfrmRelComissaoporProduto"_s, u"CÁLCULO DE COMISSÃO POR PRODUTO"_s, u"Comvst"_s,
                               [](const Row& r) { return r.text(u"Descri"_s) + u" "_s + plainNumber(r.money(u"Comvst"_s)) + u"%"_s; }));
}

// Both tables are indexed by the value of kind, so their entries must follow the order of
// MatrixKind; a new kind needs an entry in each.
Layout Matrix(const report::DataSet& rows, MatrixKind kind, const QString& firstHeading, const QStringList& rateHeadings)
{
    static const char* names[] = {"TfrmrelComissaoporDepartamentoGeral", "TfrmrelComissaoporClienteAnalitica",
                                  "TfrmrelComissaoporClienteGeral", "TfrmrelComissaoporVendedorAnalitico",
                                  "TfrmrelComissaoporVendedorGeral"};
    static const char* titles[] = {"DEMONSTRATIVO DE COMISSÃO SINTÉTICA POR DEPARTAMENTO", "DEMONSTRATIVO DE COMISSÃO ANALÍTICA POR CLIENTE",
                                   "DEMONSTRATIVO DE COMISSÃO SINTÉTICA POR CLIENTE", "DEMONSTRATIVO ANALÍTICO DE COMISSÃO",
                                   "DEMONSTRATIVO DE COMISSÃO SINTÉTICA POR VENDEDOR"};
    Spec s;
    s.name = QString::fromLatin1(names[int(kind)]);
    s.title = QString::fromUtf8(titles[int(kind)]);
    s.landscape = true;
    s.cols = {{firstHeading, 80, [](const Row& r) { return r.text(u"Codfun"_s) + u" - "_s + r.text(u"Nomabv"_s); }, {}, false}};
    // Six rate columns are printed even if fewer headings come; those left over are headed "%".
    // The width is nearly used up: 80 + 6 x 27 + 30 = 272 of 277.
    for (int i = 1; i <= 6; ++i)
        s.cols << moneyCol(i <= rateHeadings.size() ? rateHeadings[i - 1] : u"%"_s, 27, field(u"Comissao%1"_s.arg(i)));
    s.cols << moneyCol(u"TOTAL"_s, 30, field(u"TotalComissao"_s));
    s.summaries = {u"VALOR TOTAL--------------->>"_s};
    // The renaming needs the finished layout. lblHead1 is the name column, so rate i sits in
    // lblHead(i + 1): lblHead2 becomes lblC1 and lblHead7 becomes lblC6, while the total keeps
    // lblHead8. Afterwards the rate headings answer only to the new names.
    Layout l = build(rows, s);
    // the rate headings carry their own names
    for (int i = 1; i <= 6; ++i)
        if (report::Element* e = l.find(u"lblHead%1"_s.arg(i + 1)))
            e->name = u"lblC%1"_s.arg(i);
    return l;
}

Layout RateTotal(const report::DataSet& rows, RateTotalKind kind, const QString& firstHeading)
{
    static const char* names[] = {"TfrmrelComissaoRecebimentoAnalitico", "TfrmrelComissaoRecebimentoSintetico",
                                  "TfrmrelComissaoPedidoAnalitico", "TfrmrelComissaoPedidoSintetico"};
    static const char* titles[] = {"DEMONSTRATIVO ANALÍTICO DE RECEBIMENTOS", "DEMONSTRATIVO SINTÉTICO DE COMISSÃO POR RECEBIMENTO",
                                   "DEMONSTRATIVO ANALÍTICO DE COMISSÃO POR PEDIDO", "DEMONSTRATIVO SINTÉTICO DE COMISSÃO POR PEDIDO"};
    // Field printed in the first column for each kind. This table, like the two above, must keep
    // the order of RateTotalKind.
    static const char* details[] = {"Nomcli", "Nomcre", "Nomcli", "Nomabv"};
    Spec s;
    s.name = QString::fromLatin1(names[int(kind)]);
    s.title = QString::fromUtf8(titles[int(kind)]);
    // the period under the title; the seller's name is the first heading
    s.opening = {u"lblPeriodo|PERÍODO:"_s};
    // Commission is read ready-made from TotComissao rather than computed. The widths fill the
    // portrait page exactly: 90 + 30 + 35 + 35 = 190.
    s.cols = {textCol(firstHeading, 90, QString::fromLatin1(details[int(kind)])),
              moneyCol(u"Vlr. TAXA"_s, 30, field(u"Comissao"_s), false), moneyCol(u"RECEITA"_s, 35, field(u"Totpago"_s)),
              moneyCol(u"COMISSÃO"_s, 35, field(u"TotComissao"_s))};
    // Two captions print the same totals twice, one line under the other.
    s.summaries = {u"VALOR TOTAL--------------->>"_s, u"RESUMO --------------->>"_s};
    s.pageFooter = true;
    return build(rows, s);
}

namespace {

// Both manager kinds share a caption; anything not named here, including both seller kinds, falls
// to the default.
QString roleCaption(Employee kind)
{
    switch (kind) {
    case Employee::Manager:
    case Employee::ManagerSale:
        return u"GERENTE:"_s;
    case Employee::Collector:
        return u"COBRADOR:"_s;
    default:
        return u"VENDEDOR:"_s;
    }
}

// The table must follow the order of Employee. Index 2 with analytic set gives
// TfrmRelComissaoCobradorAnalitico.
QString employeeLayoutName(Employee kind, bool analytic)
{
    static const char* base[] = {"Gerente", "GerenteVenda", "Cobrador", "Vendedor", "VendedorVenda"};
    return u"TfrmRelComissao"_s + QString::fromLatin1(base[int(kind)]) + (analytic ? u"Analitico"_s : u"Sintetico"_s);
}

// Only the two sale kinds are titled by sale; the others report receipts.
QString employeeTitle(Employee kind, bool analytic)
{
    const bool sale = kind == Employee::ManagerSale || kind == Employee::SellerSale;
    return (analytic ? u"DEMONSTRATIVO ANALÍTICO "_s : u"DEMONSTRATIVO SINTÉTICO "_s) + (sale ? u"POR VENDA"_s : u"DE RECEBIMENTOS"_s);
}

} // namespace

Layout EmployeeAnalytic(const report::DataSet& rows, Employee kind)
{
    Spec s;
    s.name = employeeLayoutName(kind, true);
    s.title = employeeTitle(kind, true);
    s.landscape = true;
    if (kind == Employee::Collector)
        s.pageText = u"Pagina: {PAGE}"_s;
    // The group header adds a space of its own, so ManagerSale shows two spaces before the name
    // and the others one.
    const QString caption = kind == Employee::ManagerSale ? u"GERENTE: "_s : roleCaption(kind);
    s.cols = {textCol(u"CLIENTE"_s, 60, u"nomcli"_s),
              textCol(u"RESPONSAVEL"_s, 35, u"Responsavel"_s),
              textCol(u"LOCAL"_s, 70, u"local"_s),
              {u"DATA"_s, 22, [](const Row& r) { return r.date(u"data"_s).toString(u"dd/MM/yyyy"_s); }, {}, false},
              moneyCol(u"COMISSÃO(%)"_s, 25, field(u"Comissao"_s), false),
              moneyCol(u"TOTAL PAGO"_s, 30, field(u"Totpago"_s)),
              moneyCol(u"COMISSÃO($)"_s, 30, field(u"TotComissao"_s))};
    s.groupField = u"Nomabv"_s;
    s.groupHeader = [caption](const Row& r) { return caption + u" "_s + r.text(u"Nomabv"_s); };
    s.groupName = [](const Row& r) { return r.text(u"Nomabv"_s); };
    // Being set, it makes the footer a total line. The caption starts after the 60 of the first
    // column and runs over RESPONSAVEL and LOCAL, which carry no sums.
    s.groupTotal = u"TOTAL -------------->>"_s;
    s.summaries = {u"RESUMO GERAL --------------->>"_s};
    Layout l = build(rows, s);
    // the rate is not summed in a group's total line
    return l;
}

Layout EmployeeSynthetic(const report::DataSet& rows, Employee kind)
{
    Spec s;
    s.name = employeeLayoutName(kind, false);
    s.title = employeeTitle(kind, false);
    s.cols = {textCol(roleCaption(kind), 80, u"Nomabv"_s), moneyCol(u"COMISSÃO(%)"_s, 30, field(u"Comissao"_s), false),
              moneyCol(u"TOTAL PAGO"_s, 40, field(u"Totpago"_s)), moneyCol(u"TOTAL COMISSÃO"_s, 40, field(u"TotComissao"_s))};
    // Each Nomabv gets one line, printed by the group footer: its name, the rate from a row, and
    // the two sums. No groupTotal is set, since a caption would suppress the rate.
    s.detail = false;
    s.groupField = u"Nomabv"_s;
    s.groupName = [](const Row& r) { return r.text(u"Nomabv"_s); };
    s.summaries = {u"RESUMO GERAL --------------->>"_s};
    return build(rows, s);
}

// ---------------------------------------------------------------- executors, deliverers

namespace {

// The summary's count of lines (any amount: it is counted, not added).
Money countOf(const Row&)
{
    // The column still needs an amount function, because sums() passes over columns without one.
    return Money::fromUnits(1);
}

} // namespace

Layout ExecutorGeneral(const report::DataSet& rows)
{
    Spec s;
    s.name = u"TfrmRelComissaoExecutorGeral"_s;
    s.title = u"DEMONSTRATIVO DE COMISSÃO - EXECUTORES"_s;
    // SERVIÇOS prints each row's own number, but its total counts rows: executors with 5 and 7
    // services give 2, the number of executors listed. The discount total uses a mask without
    // decimals, while its detail lines keep two.
    s.cols = {{u"EXECUTOR"_s, 60, [](const Row& r) { return r.text(u"CODIGO"_s) + u"-"_s + r.text(u"Funcionario"_s); }, {}, false},
              {u"SERVIÇOS"_s, 18, [](const Row& r) { return report::formatMask(r.value(u"Servico"_s).toLongLong(), u"###.##0"); },
               countOf, true, u"###.##0"_s, Aggregate::Count},
              moneyCol(u"Vlr.BRUTO"_s, 25, field(u"vl_Bruto"_s)),
              {u"Vlr.DESC."_s, 22, {}, field(u"vl_Desconto"_s), true, u"###,###,##0"_s},
              moneyCol(u"Vlr.LIQ."_s, 25, field(u"vl_Liquido"_s)),
              {u"COMISSÃO"_s, 18, [](const Row& r) { return report::formatMask(r.money(u"comissao"_s), u"##0.00%"); }, {}, false},
              moneyCol(u"COMISSÃO"_s, 22, field(u"vl_Comissao"_s))};
    s.summaries = {u"RESUMO --------------->>"_s};
    return build(rows, s);
}

Layout Executor(const report::DataSet& rows)
{
    Spec s;
    s.name = u"TfrmRelComissaoExecutor"_s;
    s.title = u"DEMONSTRATIVO DE COMISSÃO POR EXECUTOR"_s;
    // Each row is one service, so the count under SERVIÇO is the number of services listed. The
    // widths add up to the full 190.
    s.cols = {textCol(u"OS."_s, 16, u"NOTA"_s),
              {u"DATA"_s, 20, [](const Row& r) { return r.date(u"DATA"_s).toString(u"dd/MM/yyyy"_s); }, {}, false},
              {u"SERVIÇO"_s, 52, [](const Row& r) { return r.text(u"SERVICO"_s); }, countOf, true, u"###.##0"_s, Aggregate::Count},
              moneyCol(u"Vlr.BRUTO"_s, 22, field(u"vl_bruto"_s)),
              {u"Vlr.DESC."_s, 20, {}, field(u"vl_desconto"_s), true, u"###,###,##0"_s},
              moneyCol(u"Vlr.LIQ."_s, 22, field(u"vl_liquido"_s)),
              {u"COMISSÃO"_s, 16, [](const Row& r) { return report::formatMask(r.money(u"comissao"_s), u"##0.00%"); }, {}, false},
              moneyCol(u"COMISSÃO"_s, 22, field(u"vl_comissao"_s))};
    s.summaries = {u"RESUMO --------------->>"_s};
    return build(rows, s);
}

Layout Delivery(const report::DataSet& rows)
{
    Spec s;
    s.name = u"TfrmRelComissaoEntregas"_s;
    s.title = u"DEMONSTRATIVO DE COMISSÃO DE ENTREGADOR"_s;
    s.pageText = u"Página {PAGE}"_s;
    s.opening = {u"lbli|PERÍODO:"_s, u"+lblf|A"_s};
    // The delivery count is wrapped in Money so that it can be summed like an amount, while the
    // text closure prints the plain number on the line. The fee is not summed: with 10 deliveries
    // at one fee and 4 at another, the total shows 14 deliveries and no fee.
    s.cols = {textCol(u"ENTREGADOR"_s, 80, u"nomfun"_s), moneyCol(u"Vlr. TAXA"_s, 30, field(u"VlrTaxa"_s), false),
              {u"ENTREGAS"_s, 30, [](const Row& r) { return report::formatMask(r.value(u"TotTaxas"_s).toLongLong(), u"###,###,##0"); },
               [](const Row& r) { return Money::fromUnits(r.value(u"TotTaxas"_s).toLongLong()); }, true, u"###,###,##0"_s},
              moneyCol(u"COMISSÃO"_s, 40, field(u"Vlrcom"_s))};
    s.groupField = u"Nomfun"_s;
    // The name already stands on the detail lines; an empty one still moves the total's caption
    // past the first column.
    s.groupName = [](const Row&) { return QString(); };
    s.groupTotal = u"VALOR TOTAL--------------->>"_s;
    s.summaries = {u"RESUMO --------------->>"_s};
    s.pageFooter = true;
    return build(rows, s);
}

} // namespace commissionlayouts
