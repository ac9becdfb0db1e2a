/*
 * Turns the choices made for the sales ranking into procedure parameters, and its rows into
 * totals, text lines and print layouts. It runs no query itself: the caller passes the parameter
 * maps on and brings the rows back. The list of quantity columns is shared by the totals, the
 * sheet fields and the volume layout, which rely on its order or length. The layouts are all built
 * by one helper from a list of columns and keep a pointer to the data they print.
 */
#include "backoffice/reports/rankings/SalesRanking.h"

#include "backoffice/sales/documents/LayoutParts.h"

#include <QDateTime>

using report::Aggregate;
using report::Layout;
using namespace layoutparts;

namespace salesranking {

namespace {

QString u8(const char* t) { return QString::fromUtf8(t); }
QString dateText(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
// Makes a contains pattern of the typed text: CANETA with spaces around it becomes %CANETA%. An
// empty field becomes %%, which as a LIKE pattern matches any text.
QString pattern(const QString& text) { return QLatin1Char('%') + text.trimmed() + QLatin1Char('%'); }
QVariant day(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

// Accepts spaces around the number but neither an empty text nor a fraction: 30 passes, 1,5 does
// not. On failure value is 0, so the result must be tested before value is used.
bool wholeNumber(const QString& text, int& value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

}  // namespace

QString StoreOf(const Selection& s)
{
    if (!s.byStore || s.company.trimmed().isEmpty())
        return QStringLiteral("%%");
    // The store is the third and fourth character of the company text, so 0012 gives 12. The text
    // has to start with the four-character code for this to hold.
    return s.company.trimmed().mid(2, 2);
}

// Gives nothing and sets error when either number of days is not whole. On success error is left
// as it was, so callers should go by the returned optional and not by the text.
std::optional<QVariantMap> Parameters(const Selection& s, bool markupDecimal, QString& error)
{
    int minimum = 0, maximum = 0;
    if (!wholeNumber(s.minDays, minimum) || !wholeNumber(s.maxDays, maximum)) {
        error = u8("A demanda (em dias) deve ser um número inteiro.");
        return std::nullopt;
    }
    // The position in this list is the sale kind: 0 for both, 1 for VAREJO, 2 for ATACADO.
    static const char* const kinds[] = {"%%", "VAREJO", "ATACADO"};
    // Both ends count: 1 to 31 March is 30 days apart and gives 31, and a single day gives 1. The
    // dates must be in order, since an end one day before the start would give 0.
    const int days = int(s.from.daysTo(s.to)) + 1;
    // Colour, material and size are not part of the selection and are passed as match-all
    // patterns. A sale kind outside 0 to 2 falls back to the first entry, which also keeps the
    // index inside the list. PERIODO is wrapped with fromValue because Money is not one of Qt's
    // own variant types.
    return QVariantMap{{QStringLiteral("DI"), day(s.from)},
                       {QStringLiteral("DF"), day(s.to)},
                       {QStringLiteral("Loja"), StoreOf(s)},
                       {QStringLiteral("Linha"), pattern(s.product)},
                       {QStringLiteral("Marca"), pattern(s.brand)},
                       {QStringLiteral("Fabric"), pattern(s.manufacturer)},
                       {QStringLiteral("Segmento"), pattern(s.department)},
                       {QStringLiteral("Setor"), pattern(s.sector)},
                       {QStringLiteral("Cor"), QStringLiteral("%%")},
                       {QStringLiteral("Material"), QStringLiteral("%%")},
                       {QStringLiteral("Tamanho"), QStringLiteral("%%")},
                       {QStringLiteral("Agrupar"), s.grouping},
                       {QStringLiteral("MIN"), minimum},
                       {QStringLiteral("MAX"), maximum},
                       {QStringLiteral("PERIODO"), QVariant::fromValue(Money::fromUnits(days))},
                       {QStringLiteral("MarkupDecimal"), markupDecimal},
                       {QStringLiteral("TipoVenda"), QString::fromLatin1(kinds[s.saleKind >= 0 && s.saleKind <= 2 ? s.saleKind : 0])},
                       {QStringLiteral("Tipo"), s.rankingKind}};
}

// A sale kind other than the two named ones leaves the title without a suffix.
QString Title(const Selection& s)
{
    const QString base = u8("ANÁLISE DE PERFORMANCE DE PRODUTO");
    if (s.saleKind == Retail)
        return base + QStringLiteral(" - VAREJO");
    if (s.saleKind == Wholesale)
        return base + QStringLiteral(" - ATACADO");
    return base;
}

QString PeriodLine(const Selection& s)
{
    const QString period = u8("Período: ") + dateText(s.from) + u8(" Até ") + dateText(s.to);
    if (s.byStore)
        return period + QStringLiteral(" - LOJA: ") + s.company.trimmed();
    return period + QStringLiteral(" GERAL");
}

QString NoRowsText()
{
    return u8("Não foram Encontrados registros de Vendas \nNeste Período e/ou com esta(s) característica(s)!!!");
}

QString NotAvailableText() { return u8("OPÇÃO NÃO DISPONÍVEL NO MOMENTO"); }

// The order is a contract. Sum stores its results by position in this list and the volume layout
// pairs its headings with it, both counting to nine, so a column added or moved here needs the
// same change there. The list is built once and the reference stays valid.
const QStringList& QuantityColumns()
{
    static const QStringList c{QStringLiteral("Qtdini"), QStringLiteral("Qtdinv"), QStringLiteral("Qtdent"),
                               QStringLiteral("QtdTE"),  QStringLiteral("QtdET"),  QStringLiteral("Qtd"),
                               QStringLiteral("QtdTS"),  QStringLiteral("QtdST"),  QStringLiteral("Qtdest")};
    return c;
}

Totals Sum(const QList<QSqlRecord>& rows)
{
    Totals t;
    Money q[9];
    for (const QSqlRecord& r : rows) {
        // Adds the exact values and leaves rounding to the end. Three rows of 0.4 make 1.2 and
        // show as 1; rounded row by row they would show as 0.
        for (int i = 0; i < 9; ++i)
            q[i] += Money::fromDb(r.value(QuantityColumns()[i]));
        t.cost += Money::fromDb(r.value(QStringLiteral("Compra")));
        t.sales += Money::fromDb(r.value(QStringLiteral("Venda")));
        t.discount += Money::fromDb(r.value(QStringLiteral("Desconto")));
    }
    for (int i = 0; i < 9; ++i)
        t.quantities[i] = q[i].rounded(0, Money::Rounding::HalfAwayFromZero).units();
    return t;
}

// The flag beside each name is true for a number and false for text. The names must match the
// columns of the ranking's rows.
const QList<std::pair<QString, bool>>& SheetFields()
{
    static const QList<std::pair<QString, bool>> f = [] {
        QList<std::pair<QString, bool>> out;
        for (const char* text : {"Codlin", "CodFis", "Und", "Destam", "Referencia", "Nomcor", "Material", "Tamanho", "Descri", "Nomseg", "Nomlin"})
            out << std::pair{QString::fromLatin1(text), false};
        // Taken from the shared list, so that the sheet and the totals keep the same quantities.
        for (const QString& q : QuantityColumns())
            out << std::pair{q, true};
        for (const char* number : {"IndiceVolume", "IndiceValor", "IndiceLBruto", "PrcCompra", "Compra", "PrcVenda", "Venda", "Desconto",
                                   "Liquido", "LucroEstimado", "MarkupEstimado", "LucroApurado", "MarkupApurado", "Minimo", "Maximo",
                                   "TempoEst", "Curva", "Sugestao"})
            out << std::pair{QString::fromLatin1(number), true};
        return out;
    }();
    return f;
}

namespace {

Money markup(Money value, Money cost, bool decimal)
{
    // A cost of zero or below gives a markup of 0, which also rules out a division by zero.
    if (!cost.isPositive())
        return Money();
    const Money ratio = value.div(cost);
    // Sales of 150 on a cost of 100 give a ratio of 1.5. In decimal form that is the result;
    // otherwise it is (1.5 - 1) x 100 = 50.
    return decimal ? ratio : (ratio - Money::fromUnits(1)).mul(Money::fromUnits(100));
}

}  // namespace

// The estimate uses the sales before discount and the achieved figure uses net(), so the two
// differ by the effect of the discount.
Money Totals::estimatedMarkup(bool d) const { return markup(sales, cost, d); }
Money Totals::achievedMarkup(bool d) const { return markup(net(), cost, d); }

QString FinancialLine(const Totals& t, bool markupDecimal)
{
    // Without a positive cost the whole line shrinks to its caption, so sales and discount are not
    // shown either.
    if (!t.cost.isPositive())
        return QStringLiteral("TOTAL: ");
    const auto m = [](Money v) { return report::formatMask(v, u"###,###,##0.00"); };
    // The mask follows the same flag as the markup, because the value is a plain ratio in one case
    // and a percentage in the other.
    const auto mk = [markupDecimal](Money v) { return report::formatMask(v, markupDecimal ? u"###,###,##0.00" : u"###,###,##0.00%"); };
    // The discount as a percentage of the sales: 10 on 200 gives 0.05 x 100 = 5. Without sales it
    // is 0.
    const Money rate = t.sales.isZero() ? Money() : t.discount.div(t.sales).mul(Money::fromUnits(100));
    return QStringLiteral("CMV: ") + m(t.cost) + QStringLiteral("   Venda: ") + m(t.sales) + QStringLiteral(" - ") + m(t.discount)
           + QStringLiteral(" (") + report::formatMask(rate, u"##0.00%") + QStringLiteral(" )  =   ") + m(t.net())
           + QStringLiteral("   Lucro Est: ") + m(t.estimatedProfit()) + QStringLiteral("   Lucro Apu: ") + m(t.achievedProfit())
           + QStringLiteral("   Markup Est: ") + mk(t.estimatedMarkup(markupDecimal)) + QStringLiteral("   Markup Apu: ")
           + mk(t.achievedMarkup(markupDecimal));
}

// ---------------------------------------------------------------- layouts

namespace {

const QSizeF Letter(215.9, 279.4);
// The width of a letter page less 20 mm: 215.9 - 20 = 195.9. Titles and rules span it, and column
// widths are chosen against it.
constexpr double W = 195.9;

// The mask decides how a column behaves. Without one it is text on the left and has no total; with
// one it is a number on the right, totalled unless summed is false. The field name # stands for
// the row counter and not for a column of the data.
struct Col {
    QString head, field, mask;
    double width;
    Aggregate total = Aggregate::Sum;
    bool summed = true;
};

// Title, headings, the position counter, the columns and the totals.
Layout positioned(const QString& name, const QString& title, const report::DataSet& rows, const QList<Col>& cols,
                  const QString& subtitleName = QString())
{
    Layout l(name, Letter, false);
    l.documentTitle = title;
    // Only the address is kept, so the data set must outlive the layout and everything printed
    // from it.
    l.data = &rows;
    l.topMargin = l.bottomMargin = 10;
    Band& t = l.title;
    t.label({}, {0, 0, W, 6}, title, style(11, true, Align::Center));
    // Has a name but no text: the layout reserves the place for the period and does not know its
    // value.
    t.label(QStringLiteral("lblPeriodo"), {0, 6, W, Ln}, QString(), style(8, true, Align::Center));
    // Runs down the title band. A subtitle pushes the headings one line lower, and the height of
    // the band is taken from the final value, so it grows along.
    double y = 6 + Ln;
    if (!subtitleName.isEmpty()) {
        t.label(subtitleName, {0, y, W, Ln}, QString(), style(8, true, Align::Center));
        y += Ln;
    }
    double x = 0;
    for (const Col& c : cols) {
        t.label({}, {x, y + 1, c.width, Ln}, c.head, x == 0 ? style(8, true) : style(8, true, Align::Right));
        x += c.width;
    }
    t.height = y + 1 + Ln + 1;
    Band& d = l.detail;
    d = Band(QStringLiteral("detail"), Ln + 1);
    x = 0;
    for (const Col& c : cols) {
        // The row index starts at 0, so the first row prints as 001.
        if (c.field == QLatin1String("#"))
            d.field({}, {x, 0, c.width, Ln}, [](const Row& r) { return report::formatMask(qint64(r.index() + 1), u"000"); }, style(8));
        else if (c.mask.isEmpty())
            d.field({}, {x, 0, c.width, Ln}, fieldOf(c.field), style(8));
        else {
            // Copied because the lambda runs when a row is printed, by which time the column list
            // is gone. Capturing c itself would leave a dangling reference.
            const QString field = c.field, mask = c.mask;
            d.field({}, {x, 0, c.width, Ln}, [field, mask](const Row& r) { return report::formatMask(r.money(field), mask); },
                    style(8, false, Align::Right));
        }
        x += c.width;
    }
    d.rule({0, Ln + 0.5, W, 0});
    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), Ln + 2);
    // Takes the first 40 mm of the band, so the first totalled column has to start beyond that.
    // The closest is the size layout, where it starts at 10 + 40 = 50.
    s.label({}, {0, 1, 40, Ln}, QStringLiteral("TOTAL: "), style(8, true));
    x = 0;
    for (const Col& c : cols) {
        // The position moves on for skipped columns too, which keeps each total under its own
        // column.
        if (!c.mask.isEmpty() && c.summed)
            s.aggregate({}, {x, 1, c.width, Ln}, c.total, valueOf(c.field), c.mask, style(8, true, Align::Right));
        x += c.width;
    }
    return l;
}

}  // namespace

namespace {

// The preview of the three ranking layouts is captioned as one window.
Layout previewed(Layout l)
{
    // Replaces only the document title. The heading printed on the page was already placed as a
    // label by positioned and stays as it was.
    l.documentTitle = u8("Rank de Vendas ( Visualização )");
    return l;
}

}  // namespace

Layout RankLayout(Tab tab, const report::DataSet& rows)
{
    const QString q = QStringLiteral("###,###,##0.###"), m = QStringLiteral("###,###,##0.00");
    // The row counter and the Codlin column open all three layouts, taking 22 mm before the
    // columns of the tab begin.
    QList<Col> cols{{QString(), QStringLiteral("#"), QString(), 8}, {QString(), QStringLiteral("Codlin"), QString(), 14}};
    switch (tab) {
    case Tab::Volume: {
        cols << Col{QStringLiteral("Produto"), QStringLiteral("Nomlin"), QString(), 55};
        const QStringList heads{QStringLiteral("Ini."), QStringLiteral("Inv."), QStringLiteral("Ent."), QStringLiteral("Tra.(E)"),
                                QStringLiteral("Trc.(E)"), u8("Saída"), QStringLiteral("Tra.(S)"), QStringLiteral("Trc.(S)"),
                                QStringLiteral("Atual")};
        // Heading and column are paired by index. The widths fill the page exactly: 8 + 14 + 55 +
        // 9 x 12.5 + 6.4 = 195.9, so widening one column means narrowing another.
        for (int i = 0; i < 9; ++i)
            cols << Col{heads[i], QuantityColumns()[i], q, 12.5};
        cols << Col{QStringLiteral("(%)"), QStringLiteral("IndiceVolume"), QStringLiteral("##0.00"), 6.4, Aggregate::Sum, false};
        return previewed(positioned(QStringLiteral("TfrmRelRankVendasVolume"), QStringLiteral("RANK DE PRODUTOS - VOLUME"), rows, cols));
    }
    case Tab::Cost: {
        cols << Col{QStringLiteral("Produto"), QStringLiteral("Nomlin"), QString(), 50} << Col{u8("Saída"), QStringLiteral("Qtd"), q, 14};
        const QList<std::pair<QString, QString>> money{{QStringLiteral("Custo"), QStringLiteral("Compra")},
                                                       {QStringLiteral("Venda"), QStringLiteral("Venda")},
                                                       {QStringLiteral("Desc."), QStringLiteral("Desconto")},
                                                       {QStringLiteral("Liq."), QStringLiteral("Liquido")},
                                                       {QStringLiteral("Lucro.E"), QStringLiteral("LucroEstimado")},
                                                       {QStringLiteral("Lucro.A"), QStringLiteral("LucroApurado")}};
        for (const auto& [head, field] : money)
            cols << Col{head, field, m, 15};
        // Markups cannot be added up: two products at 50 do not make 100. Their columns therefore
        // carry no total.
        cols << Col{QStringLiteral("ME"), QStringLiteral("MarkupEstimado"), m, 12.95, Aggregate::Sum, false}
             << Col{QStringLiteral("MA"), QStringLiteral("MarkupApurado"), m, 12.95, Aggregate::Sum, false};
        Layout l = positioned(QStringLiteral("TfrmRelRankVendasCMV"), QStringLiteral("RANK DE PRODUTOS - CMV"), rows, cols);
        // the overall markups under their columns
        l.summary.label(QStringLiteral("lblME"), {W - 25.9, 1, 12.95, Ln}, QString(), style(8, true, Align::Right));
        l.summary.label(QStringLiteral("lblMA"), {W - 12.95, 1, 12.95, Ln}, QString(), style(8, true, Align::Right));
        return previewed(std::move(l));
    }
    case Tab::Turnover: {
        // Turnover and days are averaged in the summary, since adding them across products has no
        // meaning: 10 and 20 days give 15, not 30. The widths again add up to 195.9.
        cols << Col{QStringLiteral("Produto"), QStringLiteral("Nomlin"), QString(), 53.9} << Col{QStringLiteral("Ent."), QStringLiteral("Qtdent"), q, 14}
             << Col{QStringLiteral("Venda"), QStringLiteral("Qtd"), q, 14} << Col{QStringLiteral("Estoq."), QStringLiteral("Qtdest"), q, 14}
             << Col{QStringLiteral("Giro %"), QStringLiteral("Curva"), m, 14, Aggregate::Avg}
             << Col{QStringLiteral("Min."), QStringLiteral("Minimo"), QStringLiteral("###,###,##0"), 13}
             << Col{u8("Máx."), QStringLiteral("Maximo"), QStringLiteral("###,###,##0"), 13}
             << Col{QStringLiteral("Dias"), QStringLiteral("TempoEst"), QStringLiteral("###,###,##0"), 13, Aggregate::Avg}
             << Col{QStringLiteral("Suges."), QStringLiteral("Sugestao"), QStringLiteral("###,###,##0"), 13}
             << Col{QString(), QStringLiteral("Und"), QString(), 12};
        return previewed(positioned(QStringLiteral("TfrmRelRankVendasGiro"), QStringLiteral("RANK DE PRODUTOS - GIRO"), rows, cols));
    }
    }
    // A tab without a case gets a layout with no name, no columns and no data set.
    return Layout(QString(), Letter, false);
}

// Skips previewed, so the document title stays the heading of the report. It is the one layout
// here with a subtitle, placed empty under the name lblLinhaProduto. The widths are 10 + 40 + 4 x
// 29 + 29.9 = 195.9.
Layout SizeLayout(const report::DataSet& rows)
{
    const QString q = QStringLiteral("###,###,##0.###");
    const QList<Col> cols{{QString(), QStringLiteral("#"), QString(), 10},
                          {QStringLiteral("Tamanho"), QStringLiteral("Codtam"), QString(), 40},
                          {QStringLiteral("Ent."), QStringLiteral("Qtdent"), q, 29},
                          {QStringLiteral("Transf."), QStringLiteral("Qtdtrf"), q, 29},
                          {u8("Saída"), QStringLiteral("Qtdsai"), q, 29},
                          {QStringLiteral("Est."), QStringLiteral("Qtdest"), q, 29},
                          {QStringLiteral("(%)"), QStringLiteral("Perc"), q, 29.9}};
    return positioned(QStringLiteral("TfrmRelRankVendasGrade"), QStringLiteral("RANK DE PRODUTOS - GRADE"), rows, cols,
                      QStringLiteral("lblLinhaProduto"));
}

// ---------------------------------------------------------------- drill-downs

namespace {

// The store is passed as it stands, without going through StoreOf, so the drill-down must already
// hold it in the form the procedure takes.
QVariantMap base(const DrillDown& d)
{
    return {{QStringLiteral("DI"), day(d.from)}, {QStringLiteral("DF"), day(d.to)}, {QStringLiteral("Loja"), d.store}};
}

}  // namespace

QVariantMap SizeParameters(const DrillDown& d, const QString& model, const QString& colour)
{
    QVariantMap p = base(d);
    p.insert(QStringLiteral("Linha"), d.code);
    p.insert(QStringLiteral("Modelo"), model);
    // Map keys are case-sensitive: this one is cor, while StoreOrSellerParameters uses Cor. Code
    // that reads or replaces the value must use the matching spelling.
    p.insert(QStringLiteral("cor"), colour);
    return p;
}

std::optional<QVariantMap> StoreOrSellerParameters(const DrillDown& d, const QString& model)
{
    // The code of the row is a product or a brand only under these two groupings. Under another
    // one it fits neither parameter, so nothing is returned and the caller has to test for that.
    if (d.grouping != Product && d.grouping != Brand)
        return std::nullopt;
    QVariantMap p = base(d);
    p.insert(QStringLiteral("Modelo"), model);
    p.insert(QStringLiteral("Cor"), QStringLiteral("%%"));
    p.insert(QStringLiteral("Tamanho"), QStringLiteral("%%"));
    // The code goes to one of the two parameters and the other is left open. With the code 0123
    // under Product, Linha is 0123 and Marca is %%; under Brand it is the other way round.
    p.insert(QStringLiteral("Linha"), d.grouping == Product ? d.code : QStringLiteral("%%"));
    p.insert(QStringLiteral("Marca"), d.grouping == Product ? QStringLiteral("%%") : d.code);
    return p;
}

// Narrows by the code of the row alone; ColourParameters adds the model to the same set.
QVariantMap ModelParameters(const DrillDown& d)
{
    QVariantMap p = base(d);
    p.insert(QStringLiteral("Linha"), d.code);
    return p;
}

QVariantMap ColourParameters(const DrillDown& d, const QString& model)
{
    QVariantMap p = base(d);
    p.insert(QStringLiteral("Linha"), d.code);
    p.insert(QStringLiteral("Modelo"), model);
    return p;
}

}  // namespace salesranking
