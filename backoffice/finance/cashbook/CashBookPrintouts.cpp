/*
 * Lays out the printed sheets of the cash book and the chart of accounts and renders each to a
 * report document. A sheet function wraps its rows as a data set, describes the columns once as a
 * list, then fills the header, detail and summary bands from that list, so captions and values
 * line up. The small helpers pass a vertical position along: each returns the y where the next
 * part starts, and the last one gives the band its height. The layout keeps pointers to local
 * data, so rendering has to happen before the function returns.
 */
#include "backoffice/finance/cashbook/CashBookPrintouts.h"

#include "backoffice/finance/cashbook/ChartOfAccounts.h"
#include "backoffice/sales/documents/LayoutParts.h"
#include "backoffice/sales/documents/RollLayouts.h"
#include "core/Db.h"

using report::Aggregate;
using report::Layout;
using namespace layoutparts;

namespace cashbook {

namespace {

// Page sizes and positions are in millimetres. X is the left margin; with the same margin on the
// right, 190 is left for columns on the upright page and 277 on the landscape one, and the column
// widths below add up to that.
const QSizeF A4(210, 297);
const QSizeF A4Landscape(297, 210);
constexpr double X = 10;
const TextStyle Plain = style(7.5);
const TextStyle Bold = style(7.5, true);
const TextStyle Right = style(7.5, false, Align::Right);
const TextStyle BoldRight = style(7.5, true, Align::Right);
const TextStyle Title = style(11, true);

// One printed column: its caption, width and the function that gets the cell's text from a row.
// Positions are not stored but follow from the widths before it, so changing a width moves the
// columns to its right. An empty function leaves the cell blank.
struct Col {
    QString head;
    double width;
    std::function<QString(const Row&)> value;
    bool right = false;
};

QString dateText(const Row& r, const QString& field) { return r.date(field).toString(QStringLiteral("dd/MM/yyyy")); }
// The field name is captured by value, since the function is called at render time, long after the
// argument is gone.
std::function<QString(const Row&)> dateAt(const QString& field)
{
    return [field](const Row& r) { return dateText(r, field); };
}

// The layout holds the address of the data set, not a copy. The caller must keep that object, and
// the rows behind it, alive until render() has run.
Layout sheet(const QString& name, const report::DataSet& data, QSizeF size = A4)
{
    Layout l(name, size, false);
    l.data = &data;
    l.topMargin = l.bottomMargin = 10;
    return l;
}

// The heading lines: the title, a second line, and the date with the page.
double heading(Band& b, double width, const QString& title, const QString& second, const QDateTime& printedAt, double y = 0)
{
    b.label(QStringLiteral("lblTitulo"), {X, y, width - 60, 6}, title, Title);
    b.label({}, {X + width - 60, y, 60, Ln}, printedAt.toString(QStringLiteral("dd/MM/yyyy hh:mm")), Right);
    b.label({}, {X + width - 60, y + Ln, 60, Ln}, QStringLiteral("Página: {PAGE}"), Right);
    y += 6.5;
    b.label(QStringLiteral("lblCabecalho"), {X, y, width - 60, Ln}, second, Bold);
    return y + Ln + 1;
}

// After the loop x stands at the right edge of the last column, so x - X is the total width and
// the rule spans the columns exactly.
double heads(Band& b, double y, const QList<Col>& cols)
{
    double x = X;
    for (const Col& c : cols) {
        b.label({}, {x, y, c.width, Ln}, c.head, c.right ? BoldRight : Bold);
        x += c.width;
    }
    b.rule({X, y + Ln + 0.3, x - X, 0});
    return y + Ln + 1;
}

// The position advances even for a column without a value function; otherwise the cells after it
// would slide out from under their captions.
void fields(Band& b, const QList<Col>& cols, double y = 0)
{
    double x = X;
    for (const Col& c : cols) {
        if (c.value)
            b.field({}, {x, y, c.width, Ln}, c.value, c.right ? Right : Plain);
        x += c.width;
    }
}

double widthOf(const QList<Col>& cols)
{
    double w = 0;
    for (const Col& c : cols)
        w += c.width;
    return w;
}

// Rows shaded by turns: the shade drawn under the rows of one parity.
void shadeByTurns(Band& d, double width, bool firstShaded)
{
    d.frame(QStringLiteral("frmFundo"), {X, 0, width, d.height}, true, 0);
    d.beforePrint = [firstShaded](Band& b, const Row& r) {
        if (report::Element* e = b.find(QStringLiteral("frmFundo")))
            e->visible = (r.index() % 2 == 0) == firstShaded;
    };
}

// A zero whole gives zero instead of a division by zero. Both raw values carry the same scale,
// which cancels out: 50.00 of 200.00 gives 25.
Money percentOf(Money part, Money whole)
{
    return whole.isZero() ? Money() : Money::fromRatio(part.raw() * 100, whole.raw());
}

// Builds one of two column sets, each 190 wide. The full one has the posting date, origin,
// destination and the stored balance; the short one spends that room on a wider description and
// takes its balance from the list passed in. That list is used through its pointer at render time,
// so it must live until then; the full set never reads it, which is why null is accepted there.
QList<Col> entryColumns(const PaymentFormName& paymentName, bool full, const QList<Money>* balances)
{
    QList<Col> cols{{QStringLiteral("Lancto."), 18, fieldOf(QStringLiteral("Numlan"))}};
    if (full)
        cols << Col{QStringLiteral("Dt. Lancto."), 17, dateAt(QStringLiteral("Dtalan"))};
    cols << Col{QStringLiteral("Dt. Doc."), 17, dateAt(QStringLiteral("Dtadoc"))}
         << Col{QStringLiteral("Descrição"), full ? 44.0 : 66.0, fieldOf(QStringLiteral("Descri"))}
         << Col{QStringLiteral("Pagamento"), full ? 20.0 : 24.0,
                [paymentName](const Row& r) { return paymentName(text(r, QStringLiteral("Codope"))); }}
         << Col{QStringLiteral("Crédito"), 18, moneyOf(QStringLiteral("VlrCredito")), true}
         << Col{QStringLiteral("Débito"), 18, moneyOf(QStringLiteral("VlrDebito")), true};
    if (full)
        cols << Col{QStringLiteral("Origem"), 11, fieldOf(QStringLiteral("idCaixaOrigem"))}
             << Col{QStringLiteral("Destino"), 11, fieldOf(QStringLiteral("idCaixaDestino"))}
             << Col{QStringLiteral("Saldo"), 16, moneyOf(QStringLiteral("VlrSaldoAtual")), true};
    else
        cols << Col{QStringLiteral("Saldo"), 29, [balances](const Row& r) { return fmt(balances->value(r.index())); }, true};
    return cols;
}

// The summary line: four captions over their values.
void summaryLine(Band& s, double y, const QList<std::pair<QString, QString>>& parts)
{
    s.label({}, {X, y, 80, Ln}, QStringLiteral("RESUMO DAS OPERAÇÕES:"), Bold);
    y += Ln + 0.5;
    double x = X;
    const QStringList signs{QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("=")};
    for (int i = 0; i < parts.size(); ++i) {
        s.label({}, {x, y, 36, Ln}, parts[i].first, BoldRight);
        s.label(QStringLiteral("lblResumo%1").arg(i), {x, y + Ln, 36, Ln}, parts[i].second, Right);
        x += 36;
        if (i < signs.size()) {
            s.label({}, {x, y + Ln, 8, Ln}, signs[i], style(7.5, true, Align::Center));
            x += 8;
        }
    }
}

} // namespace

// Starts from zero, not from an earlier balance, and gives one result per row in row order. A
// credit of 100.00 followed by a debit of 30.00 gives 100.00 and 70.00. The rounding is applied at
// every step, so the next row builds on the rounded figure that was printed.
QList<Money> RunningBalances(const RowSet& entries)
{
    QList<Money> out;
    Money balance;
    for (const QSqlRecord& r : entries.rows) {
        balance = (balance + Money::fromDb(r.value(QStringLiteral("VlrCredito"))) - Money::fromDb(r.value(QStringLiteral("VlrDebito")))).round2();
        out << balance;
    }
    return out;
}

// Prints figures computed elsewhere: the balance column is the stored VlrSaldoAtual and the totals
// come from the summary argument, so nothing is added up here. The opening balance appears twice,
// under the column captions and again in the closing line.
report::Document StatementSheet(const RowSet& entries, const QString& title, const QString& headingText,
                                const TdmFinanceiro::CashStatementSummary& summary, const PaymentFormName& paymentName,
                                const QDateTime& printedAt)
{
    const rolldocs::RowSetData data(entries);
    Layout l = sheet(QStringLiteral("TfrmRelExtratoCaixaEmpresa_01"), data);
    l.documentTitle = title;
    const QList<Col> cols = entryColumns(paymentName, true, nullptr);
    const double w = widthOf(cols);
    Band& h = l.pageHeader;
    h = Band(QStringLiteral("pageHeader"), 0);
    // The inner call runs first and draws the heading; the y it returns places the captions. The
    // band starts with height 0 and gets its real height once the opening balance line has been
    // placed below them.
    double y = heads(h, heading(h, w, title, headingText, printedAt), cols);
    h.label({}, {X + w - 70, y, 40, Ln}, QStringLiteral("SALDO ANTERIOR"), BoldRight);
    h.label(QStringLiteral("lblSaldoAnterior"), {X + w - 30, y, 30, Ln}, fmt(summary.opening), BoldRight);
    h.height = y + Ln + 1;
    l.detail = Band(QStringLiteral("detail"), Ln + 0.3);
    fields(l.detail, cols);
    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), 3 * Ln + 4);
    s.rule({X, 0.5, w, 0});
    summaryLine(s, 1.5,
                {{QStringLiteral("SALDO INICIAL"), fmt(summary.opening)}, {QStringLiteral("CRÉDITO"), fmt(summary.credit)},
                 {QStringLiteral("DÉBITO"), fmt(summary.debit)}, {QStringLiteral("SALDO FINAL"), fmt(summary.closing)}});
    return l.render();
}

// Unlike the statement, this sheet works out its own balances from the rows given. Its opening
// balance is therefore printed as zero, and its closing one is the last running balance, or zero
// when there are no rows. The balances are a named local because the columns point to them until
// render().
report::Document TransactionBalanceSheet(const RowSet& entries, const QString& title, const QString& headingText,
                                         const PaymentFormName& paymentName, const QDateTime& printedAt)
{
    const rolldocs::RowSetData data(entries);
    const QList<Money> balances = RunningBalances(entries);
    Layout l = sheet(QStringLiteral("TfrmRelExtratoCaixaEmpresa_02"), data);
    l.documentTitle = title;
    const QList<Col> cols = entryColumns(paymentName, false, &balances);
    const double w = widthOf(cols);
    Band& t = l.title;
    t = Band(QStringLiteral("title"), 0);
    t.height = heads(t, heading(t, w, title, headingText, printedAt), cols);
    l.detail = Band(QStringLiteral("detail"), Ln + 0.3);
    fields(l.detail, cols);
    // The totals are added up beforehand because summaryLine takes finished texts, not aggregates.
    Money credit, debit;
    for (const QSqlRecord& r : entries.rows) {
        credit += Money::fromDb(r.value(QStringLiteral("VlrCredito")));
        debit += Money::fromDb(r.value(QStringLiteral("VlrDebito")));
    }
    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), 3 * Ln + 4);
    s.rule({X, 0.5, w, 0});
    summaryLine(s, 1.5,
                {{QStringLiteral("SALDO INICIAL"), fmt(Money())}, {QStringLiteral("CRÉDITO"), fmt(credit)},
                 {QStringLiteral("DÉBITO"), fmt(debit)}, {QStringLiteral("SALDO FINAL"), fmt(balances.isEmpty() ? Money() : balances.last())}});
    return l.render();
}

// Prints one line per row of the cash flow, with totals for the columns that can be added over
// days. The opening and closing balances get none, because a sum of daily balances has no meaning.
report::Document CashFlowSheet(const RowSet& days, const QString& title, const QString& companyLine, const QDateTime& printedAt)
{
    const rolldocs::RowSetData data(days);
    Layout l = sheet(QStringLiteral("TfrmRelFluxoCaixa"), data);
    l.documentTitle = title;
    const QList<Col> cols{{QStringLiteral("Data"), 30, dateAt(QStringLiteral("Data"))},
                          {QStringLiteral("Inicial"), 32, moneyOf(QStringLiteral("SaldoIni")), true},
                          {QStringLiteral("Receber"), 32, moneyOf(QStringLiteral("Receber")), true},
                          {QStringLiteral("Pagar"), 32, moneyOf(QStringLiteral("Pagar")), true},
                          {QStringLiteral("Dia"), 32, moneyOf(QStringLiteral("SaldoDia")), true},
                          {QStringLiteral("Final"), 32, moneyOf(QStringLiteral("SaldoFin")), true}};
    const double w = widthOf(cols);
    Band& h = l.pageHeader;
    h = Band(QStringLiteral("pageHeader"), 0);
    h.height = heads(h, heading(h, w, title, companyLine, printedAt), cols);
    l.detail = Band(QStringLiteral("detail"), Ln + 0.3);
    fields(l.detail, cols);
    // The loop serves the percentage label, which needs its figures as the layout is built; the
    // three printed totals are summed separately by the aggregates.
    Money in, out, day;
    for (const QSqlRecord& r : days.rows) {
        in += Money::fromDb(r.value(QStringLiteral("Receber")));
        out += Money::fromDb(r.value(QStringLiteral("Pagar")));
        day += Money::fromDb(r.value(QStringLiteral("SaldoDia")));
    }
    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), 2 * Ln + 2);
    s.rule({X, 0.5, w, 0});
    // The offsets are the column starts worked out by hand: 30 + 32 = 62 for Receber, then 94 and
    // 126. They don't follow the column list, so a changed width has to be carried over here.
    s.aggregate(QStringLiteral("sumReceber"), {X + 62, 1.5, 32, Ln}, Aggregate::Sum, valueOf(QStringLiteral("Receber")), QStringLiteral("###,###,##0.00"), BoldRight);
    s.aggregate(QStringLiteral("sumPagar"), {X + 94, 1.5, 32, Ln}, Aggregate::Sum, valueOf(QStringLiteral("Pagar")), QStringLiteral("###,###,##0.00"), BoldRight);
    s.aggregate(QStringLiteral("sumDia"), {X + 126, 1.5, 32, Ln}, Aggregate::Sum, valueOf(QStringLiteral("SaldoDia")), QStringLiteral("###,###,##0.00"), BoldRight);
    // The days' net result as a share of the receipts, under its own column: 500.00 left over from
    // 2,000.00 received prints 25. Without receipts it prints zero.
    s.label(QStringLiteral("lblPercentual"), {X + 126, 1.5 + Ln, 32, Ln}, fmt(percentOf(day, in), u"###,##0.00 %"), BoldRight);
    return l.render();
}

// The heading goes in the page header and the column captions in the title band, where they start
// at y 0. The account numbers are masked for display, while the grouping works on the plain Tipo
// text.
report::Document CashByAccountSheet(const RowSet& accounts, const QDateTime& printedAt)
{
    const rolldocs::RowSetData data(accounts);
    Layout l = sheet(QStringLiteral("TfrmRelMovCaixaDRE"), data);
    l.documentTitle = QStringLiteral("MOVIMENTO DE CAIXA");
    const QList<Col> cols{{QStringLiteral("Conta"), 30, [](const Row& r) { return chartaccounts::MaskedNumber(text(r, QStringLiteral("Conta"))); }},
                          {QStringLiteral("Descrição"), 70, fieldOf(QStringLiteral("Descricao"))},
                          {QStringLiteral("Tipo"), 12, fieldOf(QStringLiteral("Tipo"))},
                          {QStringLiteral("Crédito"), 26, moneyOf(QStringLiteral("VlrCredito")), true},
                          {QStringLiteral("Débito"), 26, moneyOf(QStringLiteral("VlrDebito")), true},
                          {QStringLiteral("Saldo"), 26, moneyOf(QStringLiteral("VlrSaldo")), true}};
    const double w = widthOf(cols);
    Band& h = l.pageHeader;
    h = Band(QStringLiteral("pageHeader"), 0);
    h.height = heading(h, w, QStringLiteral("MOVIMENTO DE CAIXA"), QString(), printedAt);
    Band& t = l.title;
    t = Band(QStringLiteral("title"), 0);
    t.height = heads(t, 0, cols);
    l.detail = Band(QStringLiteral("detail"), Ln + 0.3);
    fields(l.detail, cols);
    // Draws the same line of totals for a subtotal and for the grand total; the band it is added
    // to decides which rows are summed. The offset 112 is the width of the three text columns, 30
    // + 70 + 12, and the amounts follow at steps of 26, so these numbers must change together with
    // the column widths.
    auto sums = [&](Band& b, const QString& caption) {
        b.rule({X + 112, 0.3, w - 112, 0});
        b.label({}, {X + 70, 0.8, 42, Ln}, caption, BoldRight);
        b.aggregate({}, {X + 112, 0.8, 26, Ln}, Aggregate::Sum, valueOf(QStringLiteral("VlrCredito")), QStringLiteral("###,###,##0.00"), BoldRight);
        b.aggregate({}, {X + 138, 0.8, 26, Ln}, Aggregate::Sum, valueOf(QStringLiteral("VlrDebito")), QStringLiteral("###,###,##0.00"), BoldRight);
        b.aggregate({}, {X + 164, 0.8, 26, Ln}, Aggregate::Sum, valueOf(QStringLiteral("VlrSaldo")), QStringLiteral("###,###,##0.00"), BoldRight);
    };
    report::Group g;
    g.name = QStringLiteral("grupoTipo");
    g.key = fieldOf(QStringLiteral("Tipo"));
    g.footer = Band(QStringLiteral("groupFooter"), Ln + 2);
    sums(g.footer, QStringLiteral("SUBTOTAL:"));
    // The list stores a copy of the group, so the footer has to be complete by now; totals added
    // to g later would not be printed.
    l.groups << g;
    l.summary = Band(QStringLiteral("summary"), Ln + 2);
    sums(l.summary, QStringLiteral("TOTAL:"));
    return l.render();
}

// One row per account with twelve months and a total, on a landscape page. The rows already hold
// the monthly and yearly amounts; the one figure summed here is the grand total.
report::Document AnnualCashSheet(const RowSet& accounts, const QString& companyName, int year, const QDateTime& printedAt)
{
    const rolldocs::RowSetData data(accounts);
    Layout l = sheet(QStringLiteral("TfrmRelMovCaixaAnual"), data, A4Landscape);
    l.documentTitle = QStringLiteral("MOVIMENTO DE CAIXA ANUAL");
    static const char* months[] = {"Jan.", "Fev.", "Mar.", "Abr.", "Mai.", "Jun.", "Jul.", "Ago.", "Set.", "Out.", "Nov.", "Dez."};
    // Runs parallel to the captions above: index m picks both the caption and the field, so the
    // two arrays must keep the same order and length.
    static const char* fieldsOfMonths[] = {"JanV", "FevV", "MarV", "AbrV", "MaiV", "JunV", "JulV", "AgoV", "SetV", "OutV", "NovV", "DezV"};
    QList<Col> cols{{QStringLiteral("CONTA"), 22, [](const Row& r) { return chartaccounts::MaskedNumber(text(r, QStringLiteral("Conta"))); }},
                    {QStringLiteral("DESCRIÇÃO"), 47, fieldOf(QStringLiteral("Descricao"))}};
    for (int m = 0; m < 12; ++m)
        cols << Col{QString::fromLatin1(months[m]), 16.5, moneyOf(QString::fromLatin1(fieldsOfMonths[m])), true};
    cols << Col{QStringLiteral("Total"), 10 + 0.0, moneyOf(QStringLiteral("TotV")), true};
    // The total takes what is left of the 277: 277 - 22 - 47 - 198 = 10. The width given when the
    // column was added is replaced here, so wider months or descriptions shrink this column.
    cols.last().width = 277 - 22 - 47 - 12 * 16.5;
    const double w = widthOf(cols);
    Band& t = l.title;
    t = Band(QStringLiteral("title"), 0);
    double y = heading(t, w, QStringLiteral("MOVIMENTO DE CAIXA ANUAL"), QStringLiteral("EMPRESA: ") + companyName, printedAt);
    t.label(QStringLiteral("lblAno"), {X, y, 60, Ln}, QStringLiteral("ANO: ") + QString::number(year), Bold);
    t.height = heads(t, y + Ln + 0.5, cols);
    const TextStyle small = style(6.5, false, Align::Right);
    // The height is set here because the shading frame on the next line reads it.
    l.detail = Band(QStringLiteral("detail"), Ln);
    shadeByTurns(l.detail, w, false);
    double x = X;
    // Repeats the walk of fields() in order to use a smaller type, which the narrow month columns
    // need.
    for (const Col& c : cols) {
        l.detail.field({}, {x, 0, c.width, Ln}, c.value, c.right ? small : style(6.5));
        x += c.width;
    }
    l.summary = Band(QStringLiteral("summary"), Ln + 2);
    l.summary.rule({X, 0.3, w, 0});
    // The total's column is just 10 wide, too little for a grand total at this size, so the box
    // starts 10 further left and is 20 wide. Its right edge still meets that of the column.
    l.summary.aggregate(QStringLiteral("sumTotal"), {X + w - cols.last().width - 10, 0.8, cols.last().width + 10, Ln}, Aggregate::Sum,
                        valueOf(QStringLiteral("TotV")), QStringLiteral("###,###,##0.00"), BoldRight);
    return l.render();
}

} // namespace cashbook

namespace chartaccounts {

// Here set owns the records, data reads from set and the layout points to data; all three are
// locals that last until render() returns. Header and detail walk the same column list with x
// going from 10 to 200, which keeps captions over values.
report::Document ChartOfAccounts::Printout(const QList<QSqlRecord>& rows, const QString& companyName, const QDateTime& printedAt)
{
    RowSet set;
    set.rows = rows;
    const rolldocs::RowSetData data(set);
    Layout l(QStringLiteral("TfrmrelPlanoContas"), QSizeF(210, 297), false);
    l.documentTitle = QStringLiteral("PLANO DE CONTAS");
    l.data = &data;
    l.topMargin = l.bottomMargin = 10;
    // The depth is read from the length of the unmasked account number: 1 character gives no
    // blanks, 2 give two, 3 give four, 4 or 5 give six and longer ones eight. An empty number is
    // treated like the top level. Using the masked number here would shift the steps, as its
    // length may differ.
    auto indent = [](const Row& r) {
        const int n = int(text(r, QStringLiteral("Conta")).size());
        const int blanks = n <= 1 ? 0 : n == 2 ? 2 : n == 3 ? 4 : n <= 5 ? 6 : 8;
        return QString(blanks, QLatin1Char(' ')) + text(r, QStringLiteral("Descricao"));
    };
    // The widths add up to 190, the figure the rule and the shading frame below use as a plain
    // number. The last column has no caption but still prints its field.
    const QList<std::tuple<QString, double, std::function<QString(const Row&)>>> cols{
        {QStringLiteral("Conta"), 32, [](const Row& r) { return MaskedNumber(text(r, QStringLiteral("Conta"))); }},
        {QStringLiteral("Código"), 18, fieldOf(QStringLiteral("Codigo"))},
        {QStringLiteral("Descrição"), 110, indent},
        {QStringLiteral("Grau"), 10, fieldOf(QStringLiteral("Grau"))},
        {QStringLiteral("Tipo"), 10, fieldOf(QStringLiteral("Tipo"))},
        {QString(), 10, fieldOf(QStringLiteral("CD"))}};
    Band& h = l.pageHeader;
    h = Band(QStringLiteral("pageHeader"), 0);
    h.label(QStringLiteral("lblTitulo"), {10, 0, 130, 6}, QStringLiteral("PLANO DE CONTAS"), style(11, true));
    h.label({}, {130, 0, 70, Ln}, printedAt.toString(QStringLiteral("dd/MM/yyyy hh:mm")), style(7.5, false, Align::Right));
    h.label({}, {130, Ln, 70, Ln}, QStringLiteral("Página: {PAGE}"), style(7.5, false, Align::Right));
    h.label(QStringLiteral("lblEmpresa"), {10, 6.5, 130, Ln}, companyName, style(7.5, true));
    double x = 10;
    const double y = 6.5 + Ln + 1;
    for (const auto& [head, width, value] : cols) {
        h.label({}, {x, y, width, Ln}, head, style(7.5, true));
        x += width;
    }
    h.rule({10, y + Ln + 0.3, 190, 0});
    h.height = y + Ln + 1;
    Band& d = l.detail;
    d = Band(QStringLiteral("detail"), Ln + 0.3);
    // Added before the fields so that the shade lies beneath the text.
    d.frame(QStringLiteral("frmFundo"), {10, 0, 190, Ln + 0.3}, true, 0);
    // Even indexes are shaded, so the first row is, which is the reverse of the annual sheet.
    d.beforePrint = [](Band& b, const Row& r) {
        if (report::Element* e = b.find(QStringLiteral("frmFundo")))
            e->visible = r.index() % 2 == 0;
    };
    // The header loop left x at the right edge, so it goes back to the margin for the detail
    // cells.
    x = 10;
    for (const auto& [head, width, value] : cols) {
        TextStyle s = style(7.5);
        // The band has a fixed height of one line, so a long description must not wrap into the
        // row below.
        s.wrap = false;
        d.field({}, {x, 0, width, Ln}, value, s);
        x += width;
    }
    return l.render();
}

} // namespace chartaccounts
