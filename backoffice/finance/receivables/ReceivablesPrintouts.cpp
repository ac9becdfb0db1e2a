/*
 * Builds the receivables list's printouts as report layouts and composes the text of its
 * collection letters. The list layouts and the personalised letter bind to one of two data sets
 * made in the constructor, one over the list's rows and one over the finance module's
 * qryVencCliente rows, while the standard letter carries its whole text in its title band.
 * Headings, period and company come from the shared list state, so they describe whatever the list
 * was last filtered by. PrepareListPrintout has to run before the two list layouts, and
 * OpenPersonalisedLetter before LetterTotal and PersonalisedLetter, because the layout methods
 * only read rows that are already loaded and ordered.
 */
#include "backoffice/finance/receivables/ReceivablesPrintouts.h"

#include "backoffice/finance/payables/FinanceScreens.h"
#include "backoffice/finance/payables/PrintoutFields.h"
#include "backoffice/sales/documents/RollLayouts.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/TextRoutines.h"
#include "core/Tparametro.h"

using namespace Qt::StringLiterals;

namespace receivables {

namespace {

using report::Aggregate;
using report::Align;
using report::Row;

using finance::printout::amount;
using finance::printout::date;
using finance::printout::money;
using finance::printout::style;
using finance::printout::text;

// The letters' paragraphs are long single strings; wrap makes them break at the width of their
// box, which the plain styles used for labels and columns do not ask for.
report::TextStyle memoStyle(double size)
{
    report::TextStyle s = report::textStyle(size, false, Align::Left, size);
    s.wrap = true;
    return s;
}

// Shared by the letters, the sums and the open balance of the collection list, so figures of one
// printout keep the same form. The zeros of the mask keep a digit before the decimals and two
// after, so a nil amount still prints as a figure.
const QString Mask = u"###,###,##0.00"_s;

// These two read straight from a QSqlRecord, for text composed before printing; the bands' fields
// use the finance::printout functions, which work on the report's Row instead. QSqlRecord finds a
// column without regard to case and gives an invalid value for a name it lacks.
Money moneyOf(const QSqlRecord& r, const QString& field) { return Money::fromDb(r.value(field)); }
QString shortDate(const QSqlRecord& r, const QString& field) { return finance::ShortDate(r.value(field)); }

// Each x of the general report is an offset from here. Its rules are 197 wide, so they end at 202
// on a page 210 wide.
constexpr double L = 5;   // the sheets' left margin

// The seven sums of the general report under their columns.
void sevenSums(report::Band& b, double top, const QString& prefix)
{
    // Used for both the customer footer and the grand total; the prefix keeps the element names
    // apart, as in grpValor and sumValor. The x values repeat those of the amount columns in
    // GeneralLayout, so a column moved there has to be moved here too.
    const report::TextStyle right = style(7, true, Align::Right);
    const QList<std::pair<QString, double>> cols{{u"Valor"_s, 16},     {u"TotJuros"_s, 35},  {u"Protesto"_s, 52}, {u"Desconto"_s, 69},
                                                 {u"ValorLiq"_s, 86}, {u"VlrpagTot"_s, 149}, {u"vlrAberto"_s, 169}};
    for (const auto& [field, x] : cols)
        b.aggregate(prefix + field, {L + x, top, field == u"vlrAberto"_s ? 21.0 : 19.0, 4}, Aggregate::Sum, money(field), Mask, right);
}

} // namespace

// Read afresh from the parameters each time a letter is built, so a changed phone or address shows
// on the next letter without reopening the list.
LetterCompany LetterCompany::OfComputer(TNucleo& nucleo)
{
    Tparametro& p = nucleo.parametro();
    LetterCompany c;
    c.razsoc = p.GetCompanyRazsoc();
    c.street = p.GetCompanyEndcom();
    c.number = p.GetCompanyNumero();
    c.cnpj = p.GetCompanyCodcgc();
    c.phone = p.GetCompanyFone01();
    c.fax = p.GetCompanyFax_01();
    c.city = p.GetCompanyNomeMunic();
    return c;
}

// Counts from the due date forward to today: due on 1 March and printed on 11 March gives 10, and
// five days late is written 05. An instalment not yet due gives a negative count, and a missing
// due date counts as 0.
QString LetterDays(const QDate& due, const QDate& today)
{
    return report::formatMask(qint64(due.isValid() ? due.daysTo(today) : 0), u"#,#00");
}

// The first notice and the unified one share a title; only the protest notice has its own.
QString LetterTitle(LetterKind kind) { return kind == LetterKind::Protest ? u"AVISO DE PROTESTO"_s : u"AVISO DE COBRANÇA"_s; }

// Returns the memo one entry per paragraph, with empty entries as blank lines; StandardLetter
// joins them with line breaks. With no row to write about the result is an empty list, not a
// letter with gaps.
QStringList LetterLines(LetterKind kind, const RowSet& rows, const QDate& today, const QString& razsoc)
{
    // The unified letter starts from the first row wherever the cursor stands; the other two
    // follow the current row. StandardLetter makes the same choice for the customer's name, so the
    // two must change together or the name and the text could come from different rows.
    const QSqlRecord* row = kind == LetterKind::Unified ? (rows.isEmpty() ? nullptr : &rows.rows.first()) : rows.row();
    if (!row)
        return {};
    // A single count serves the whole letter. For the unified kind it is that of the first row, so
    // the order of the list decides which instalment the days are taken from.
    const QString days = LetterDays(db::toDate(row->value(u"venc"_s)), today);
    // Shared by the three kinds; the unified letter adds the instalment's number, due date and
    // value to the same line, while the others print them on a line of their own.
    auto purchase = [](const QSqlRecord& r) {
        return u"Compra: "_s + r.value(u"numlote"_s).toString() + u" Data: "_s + shortDate(r, u"dtemissao"_s);
    };
    auto instalment = [](const QSqlRecord& r) {
        return u"Parcela: "_s + r.value(u"numparc"_s).toString() + u" Vencimento: "_s + shortDate(r, u"venc"_s) + u" Valor: "_s
               + moneyOf(r, u"ValorLiq"_s).format(Mask);
    };
    // Goes into the first and unified notices only. Streaming a list into another appends its
    // entries, so these two strings become two separate lines.
    const QStringList automatic{u"Tendo em vista que a emissão deste aviso é automática, por computador, caso V. Sa. já tenha pago até a data da"_s,
                                u"entrega do mesmo, solicitamos desconsiderar este aviso de cobrança."_s};
    QStringList out;
    // There is no default branch: a kind added to LetterKind without a case here would print its
    // title and frame around an empty memo.
    switch (kind) {
    case LetterKind::First:
        out << u"Nosso controle de recebimentos acusa, em sua conta, prestação vencida há mais de "_s + days
                   + u" dias, motivo pelo qual pedimos a V. Sa. sua imediata regularização."_s
            << QString() << purchase(*row) << instalment(*row) << QString() << automatic << QString() << u"Atenciosamente,"_s << QString()
            << QString() << razsoc;
        break;
    // The 48 hours are fixed wording and are not calculated; the only values filled in are the
    // days, the purchase, the instalment and the company's name.
    case LetterKind::Protest:
        out << u"Devido todas as nossas tentativas, anteriormente realizadas, de renegocição de prestação vencida há mais de "_s + days
                   + u" dias terem fracassado. Conforme compra abaixo descriminada:"_s
            << QString() << purchase(*row) << instalment(*row) << QString()
            << u"Vimos por meio desta informar a V. Sa. que em 48 horas, seu nome será incluso no SISTEMA DE PROTEÇÃO AO CRÉDITO (SPC) e SERASA."_s
            << u"Desta forma o nome de V.Sa. ficará restrito para a realização de qualquer operação de crédito para compras em estabelecimentos comerciais e bancários."_s
            << QString()
            << u"Contamos com a Vossa compreensão para ainda dentro deste prazo tentarmos solucionar esta pendência, evitando assim contrangimentos futuros."_s
            << QString() << u"Atenciosamente,"_s << QString() << QString() << razsoc;
        break;
    case LetterKind::Unified:
        out << u"Nosso controle de recebimentos acusa, em sua conta, prestações vencidas há mais de "_s + days
                   + u" dias, motivo pelo qual pedimos a V. Sa. sua imediata regularização."_s
            << QString();
        // One line for each row of the list, settled or not, since no filter is applied here.
        // Three rows give three lines between the opening and the closing paragraphs.
        for (const QSqlRecord& r : rows.rows)
            out << purchase(r) + u" Prc.: "_s + r.value(u"numparc"_s).toString() + u" Venc.: "_s + shortDate(r, u"venc"_s) + u" Valor: "_s
                       + moneyOf(r, u"ValorLiq"_s).format(Mask);
        out << QString() << automatic << QString() << u"Atenciosamente,"_s << QString() << QString() << razsoc;
        break;
    }
    return out;
}

// ------------------------------------------------------------------ the list printouts

ReceivablesPrintouts::ReceivablesPrintouts(TNucleo& nucleo, ReceivablesList& list)
    : m_nucleo(nucleo), m_list(list), m_listData(std::make_unique<rolldocs::RowSetData>(list.rows()))
    , m_letterData(std::make_unique<rolldocs::RowSetData>(list.finance().qryVencCliente()))
{
}

// The data sets end with this object, and the layouts hold only plain pointers to them, so a
// layout from GeneralLayout, CollectionListLayout or PersonalisedLetter must be finished with
// before this object goes.
ReceivablesPrintouts::~ReceivablesPrintouts() = default;

// Changes the list as well as checking it: the new order stays after printing, as nothing here
// puts the former column back. Both list layouts group on the customer's name, and a group breaks
// where the name changes, so rows in another order would split one customer into several groups.
bool ReceivablesPrintouts::PrepareListPrintout()
{
    if (m_list.rows().isEmpty())
        return false;
    // Taken before the reordering, while the current row is still the one the user chose.
    m_list.RememberCurrent();
    m_list.state().SortedColumn = 4;
    m_list.Ordena_Lista(4);
    // Asked again after the ordering, so the answer is about the rows that will actually be
    // printed.
    return !m_list.rows().isEmpty();
}

// Both forms share this layout and differ only in the detail band. It reads the state at the time
// of the call, so a filter changed afterwards does not reach a layout already built.
report::Layout ReceivablesPrintouts::GeneralLayout(bool detailed) const
{
    const ReceivablesListState& s = m_list.state();
    report::Layout l(u"TfrmrelContasReceberGeral"_s, QSizeF(210, 297), false);
    // The same choice of wording is made again for the printed heading below; a change to one has
    // to be made to both. An empty SellerName means the report is not limited to one seller in its
    // title.
    l.documentTitle = s.SellerName.isEmpty() ? u"RELATÓRIO DE CONTAS RECEBER - GERAL"_s
                                             : u"RELATÓRIO DE CONTAS RECEBER - VENDEDOR: "_s + s.SellerName;
    l.topMargin = 10;
    l.bottomMargin = 10;
    l.data = m_listData.get();
    report::Band& h = l.pageHeader;
    h = report::Band(u"pageHeader"_s, 24);
    h.label(u"qrlblEmpresa"_s, {L, 0, 150, 5}, s.CompanyName, style(9, true));
    h.label(u"lblPagina"_s, {L + 150, 0, 47, 4}, u"Página {PAGE}"_s, style(7, false, Align::Right));
    h.label(u"lbltitulo"_s, {L, 6, 197, 6},
            s.SellerName.isEmpty() ? u"RELATÓRIO DE CONTAS RECEBER - GERAL"_s : u"RELATÓRIO DE CONTAS RECEBER - VENDEDOR: "_s + s.SellerName,
            style(11, true, Align::Center));
    // The dates are those of the list's filter, whichever kind of date it applies to. An invalid
    // QDate formats as empty text, so an unset period prints only the "A" between its two ends.
    h.label({}, {L + 60, 12.5, 22, 4}, u"Período de:"_s, style(8, true));
    h.label(u"lbldi"_s, {L + 82, 12.5, 60, 4},
            s.PeriodStart.toString(u"dd/MM/yyyy"_s) + u" A "_s + s.PeriodEnd.toString(u"dd/MM/yyyy"_s), style(8));
    const report::TextStyle head = style(7, true);
    // Captions for the first line of each instalment only. The second line, with dates and
    // amounts, carries its captions inside the detail band.
    const QList<std::pair<QString, double>> titles{{u"NOTA"_s, 0}, {u"PRC."_s, 22}, {u"EMPRESA"_s, 32}, {u"CLIENTE"_s, 46}, {u"HISTÓRICO"_s, 120}};
    for (const auto& [caption, x] : titles)
        h.label({}, {L + x, 18.5, 30, 4}, caption, head);
    h.rule({L, 23.5, 197, 0});

    const report::TextStyle plain = style(7), right = style(7, false, Align::Right);
    const report::TextStyle small = style(5.5, true), smallRight = style(5.5, true, Align::Right);
    report::Band& d = l.detail;
    // the summary form prints no instalment lines, only the customers' totals
    d = report::Band(u"qrDetalhe"_s, detailed ? report::units(43) : 0);
    // The fields below are added in either form, and the disabled band keeps them off the summary
    // one. The sums are unaffected, as they sit in the group footer and the summary.
    d.enabled = detailed;
    d.field(u"fldNumlote"_s, {L, 0, 22, 4}, text(u"numlote"_s), style(7, true));
    d.field(u"fldNumparc"_s, {L + 22, 0, 10, 4}, text(u"numparc"_s), plain);
    d.field(u"fldCodemp"_s, {L + 32, 0, 14, 4}, text(u"codemp"_s), plain);
    d.field(u"fldNomcli"_s, {L + 46, 0, 74, 4}, text(u"Nomcli"_s), plain);
    d.field(u"fldHistorico"_s, {L + 120, 0, 77, 4}, text(u"Historico"_s), plain);
    // kind picks both the formatter and the alignment, and kind 2 also marks the columns whose
    // caption is repeated over the customer's totals.
    struct C {
        QString caption, field;
        double x, w;
        int kind;   // 0 text, 1 date, 2 amount
    };
    // Offsets from L, each with its width: VLR.ORIGINAL starts at 16 and is 19 wide, ending at 35
    // where JUROS begins. The last column ends at 190, inside the 197 of the rules. The seven
    // entries of kind 2 are the same seven fields that sevenSums adds up.
    const QList<C> cols{{u"VENC"_s, u"venc"_s, 0, 16, 1},           {u"VLR.ORIGINAL"_s, u"Valor"_s, 16, 19, 2},
                        {u"JUROS"_s, u"TotJuros"_s, 35, 17, 2},     {u"CARTÓRIO"_s, u"Protesto"_s, 52, 17, 2},
                        {u"DESCONTO"_s, u"Desconto"_s, 69, 17, 2},  {u"TOT. RECEBER"_s, u"ValorLiq"_s, 86, 19, 2},
                        {u"DT.PAGO"_s, u"dtapag"_s, 107, 16, 1},    {u"PAGAMENTO"_s, u"Codpag"_s, 123, 14, 0},
                        {u"ATRASO"_s, u"DiasAtrazo"_s, 137, 12, 0}, {u"VLR.PAGO"_s, u"VlrpagTot"_s, 149, 19, 2},
                        {u"VLR.ABERTO"_s, u"vlrAberto"_s, 169, 21, 2}};
    for (const C& c : cols) {
        d.label({}, {L + c.x, 4.2, c.w, 3}, c.caption, c.kind == 2 ? smallRight : small);
        const QRectF at{L + c.x, 7, c.w, 4};
        if (c.kind == 1)
            d.field(u"fld"_s + c.field, at, date(c.field), plain);
        else if (c.kind == 2)
            d.field(u"fld"_s + c.field, at, amount(c.field), right);
        else
            d.field(u"fld"_s + c.field, at, text(c.field), plain);
    }
    // Placed from the same measure as the band's height, less 0.3, so that it stays just inside
    // the lower edge; change both if the band grows.
    d.rule({L, report::units(43) - 0.3, 197, 0}, 0.1);

    // The key is the printed name and not the customer's code, so neighbouring rows with an equal
    // name fall into one group.
    report::Group g;
    g.name = u"Nomcli"_s;
    g.key = text(u"Nomcli"_s);
    g.footer = report::Band(u"groupFooter"_s, 10);
    g.footer.label({}, {L, 0.5, 14, 4}, u"CLIENTE"_s, style(7, true));
    g.footer.field(u"fldCliente"_s, {L + 14, 0.5, 180, 4}, text(u"Nomcli"_s), style(7, true));
    // The captions are needed again here because the summary form has no detail band to show them.
    for (const C& c : cols)
        if (c.kind == 2)
            g.footer.label({}, {L + c.x, 4.5, c.w, 2.5}, c.caption, smallRight);
    sevenSums(g.footer, 6.5, u"grp"_s);
    l.groups << g;

    l.summary = report::Band(u"summary"_s, 7);
    l.summary.rule({L, 0.3, 197, 0}, 0.3);
    l.summary.label({}, {L, 1.5, 16, 4}, u"TOTAL:"_s, style(7, true));
    sevenSums(l.summary, 1.5, u"sum"_s);
    return l;
}

// The same rows as the general report, on a landscape page with one line per instalment. Without a
// company, seller or period of its own, it takes them from the list state.
report::Layout ReceivablesPrintouts::CollectionListLayout() const
{
    const ReceivablesListState& s = m_list.state();
    report::Layout l(u"TfrmrelContasReceberCobranca"_s, QSizeF(297, 210), false);
    l.documentTitle = s.SellerName.isEmpty() ? u"RELATÓRIO DE COBRANÇAS A RECEBER"_s
                                             : u"RELATÓRIO DE COBRANÇAS A RECEBER - VENDEDOR: "_s + s.SellerName;
    l.topMargin = 10;
    l.bottomMargin = 10;
    l.data = m_listData.get();
    // 277 wide from 10 leaves 10 free on either side of the 297 page.
    constexpr double W = 277, X = 10;
    report::Band& h = l.pageHeader;
    h = report::Band(u"pageHeader"_s, 24);
    h.label(u"lbltitulo"_s, {X, 0, W, 6},
            s.SellerName.isEmpty() ? u"RELATÓRIO DE COBRANÇAS A RECEBER"_s : u"RELATÓRIO DE COBRANÇAS A RECEBER - VENDEDOR: "_s + s.SellerName,
            style(11, true, Align::Center));
    h.label(u"qrlblEmpresa"_s, {X, 6, W, 5}, s.CompanyName, style(9, true, Align::Center));
    h.label(u"lbldi"_s, {X, 11.5, W, 4},
            u"Período: "_s + s.PeriodStart.toString(u"dd/MM/yyyy"_s) + u" A "_s + s.PeriodEnd.toString(u"dd/MM/yyyy"_s),
            style(8, false, Align::Center));
    h.label({}, {X + W - 50, 0, 50, 4}, u"Página: {PAGE}"_s, style(7, false, Align::Right));
    // The issue date is the day the layout is built, read from the clock, whereas the letters are
    // given their date by the caller.
    h.label({}, {X + W - 50, 4, 50, 4}, u"Emissão: "_s + QDate::currentDate().toString(u"dd/MM/yyyy"_s), style(7, false, Align::Right));
    struct C {
        QString caption;
        double x, w;
        bool right;
    };
    // The offsets and widths are written again in the detail fields below, so a column has to be
    // moved in both places. The last one, 264 plus 13, ends exactly at the width of 277.
    const QList<C> cols{{u"CLIENTE"_s, 0, 70, false}, {u"ENDEREÇO"_s, 70, 90, false}, {u"PAGTO."_s, 160, 30, false},
                        {u"NOTA"_s, 190, 22, false},  {u"PRC."_s, 212, 10, false},     {u"VENC."_s, 222, 18, false},
                        {u"VALOR"_s, 240, 24, true},  {u"DIAS"_s, 264, 13, true}};
    for (const C& c : cols)
        h.label({}, {X + c.x, 18.5, c.w, 4}, c.caption, style(7, true, c.right ? Align::Right : Align::Left));
    h.rule({X, 23.5, W, 0});
    const report::TextStyle plain = style(7), right = style(7, false, Align::Right);
    report::Band& d = l.detail;
    d = report::Band(u"detail"_s, 4.5);
    // silver and white in turn, from silver
    d.frame(u"shade"_s, {X, 0, W, 4.5}, true, 0);
    // The frame is looked up by name, so this must match the name given to it just above. Rows 0,
    // 2 and 4 show it and rows 1 and 3 hide it. The function captures nothing, so it can run after
    // this method has returned.
    d.beforePrint = [](report::Band& b, const Row& r) { b.find(u"shade"_s)->visible = r.index() % 2 == 0; };
    d.field({}, {X, 0.3, 70, 4}, text(u"nomcli"_s), plain);
    d.field({}, {X + 70, 0.3, 90, 4},
            [](const Row& r) { return r.text(u"Endereco"_s) + u", "_s + r.text(u"Numero"_s) + u" - "_s + r.text(u"Bairro"_s); }, plain);
    d.field({}, {X + 160, 0.3, 30, 4}, text(u"Operacao"_s), plain);
    d.field({}, {X + 190, 0.3, 22, 4}, text(u"numlote"_s), plain);
    d.field({}, {X + 212, 0.3, 10, 4}, text(u"numparc"_s), plain);
    d.field({}, {X + 222, 0.3, 18, 4}, date(u"venc"_s), plain);
    // Worked out from the net value less what was paid, not read from vlrAberto as in the general
    // report: 150.00 with 50.00 paid prints 100.00. The total in the summary repeats the
    // subtraction and must stay equal to it, or the column would not add up.
    d.field(u"fldAberto"_s, {X + 240, 0.3, 24, 4}, [](const Row& r) { return (r.money(u"Valorliq"_s) - r.money(u"Vlrpagtot"_s)).format(Mask); },
            right);
    d.field({}, {X + 264, 0.3, 13, 4}, text(u"DiasAtrazo"_s), right);
    // keeps each customer's rows together without a band of its own
    report::Group g;
    g.name = u"Nomcli"_s;
    g.key = text(u"Nomcli"_s);
    l.groups << g;
    l.summary = report::Band(u"summary"_s, 6);
    l.summary.rule({X, 0.3, W, 0}, 0.3);
    l.summary.aggregate(u"sumAberto"_s, {X + 240, 1, 24, 4}, Aggregate::Sum,
                        [](const Row& r) { return r.money(u"Valorliq"_s) - r.money(u"Vlrpagtot"_s); }, Mask, style(7, true, Align::Right));
    return l;
}

// ------------------------------------------------------------------ letters

report::Layout ReceivablesPrintouts::StandardLetter(LetterKind kind, const QDate& today) const
{
    // No data set is given to this layout: everything is composed here and put in the title band,
    // with the list's rows already turned into memo text.
    const LetterCompany company = LetterCompany::OfComputer(m_nucleo);
    const RowSet& rows = m_list.rows();
    const QSqlRecord* row = kind == LetterKind::Unified ? (rows.isEmpty() ? nullptr : &rows.rows.first()) : rows.row();
    report::Layout l(u"TfrmrelCartaCobranca"_s, QSizeF(210, 297), false);
    l.documentTitle = LetterTitle(kind);
    l.topMargin = 10;
    l.bottomMargin = 10;
    report::Band& b = l.title;
    // The parts are stacked by hand within 150: the logo box to 32, the letter's frame from 34 to
    // 144, and the cutting line at 146.
    b = report::Band(u"detail"_s, 150);
    constexpr double X = 15, W = 180;
    b.frame(u"frmLogo"_s, {X, 0, W, 32});
    // a logo that does not load leaves the box empty
    const QImage logo(m_nucleo.parametro().GetGeralImagemRecibo());
    if (!logo.isNull())
        b.picture(u"imgLogo"_s, {X + 2, 2, 60, 28}, logo);
    b.frame(u"frmCarta"_s, {X, 34, W, 110});
    b.label(u"lblAviso"_s, {X, 37, W, 7}, LetterTitle(kind), style(13, true, Align::Center));
    b.label(u"lblData"_s, {X + 2, 46, W - 4, 5}, company.city + u", "_s + today.toString(u"dd/MM/yyyy"_s), style(9, false, Align::Right));
    b.label({}, {X + 2, 53, 12, 5}, u"Sr.(a)"_s, style(9, true));
    // With no row the name is left empty and the memo has no lines, but the layout is still
    // returned; a caller that wants nothing printed has to check the list first.
    b.label(u"lblCliente"_s, {X + 14, 53, W - 16, 5}, row ? row->value(u"Nomcli"_s).toString() : QString(), style(9, true));
    report::Element& memo = b.label(u"QRMemo1"_s, {X + 2, 60, W - 4, 80}, LetterLines(kind, rows, today, company.razsoc).join(u'\n'), memoStyle(8));
    // Lets the memo grow past its height of 80, which a unified letter with many instalments can
    // need.
    memo.stretch = true;
    b.label(u"lblCorte"_s, {X, 146, W, 3}, QString(120, u'-'), style(6));
    return l;
}

// Loads the rows that LetterTotal and PersonalisedLetter then read. Without a current row it
// returns false with no message, unlike the case where the query finds nothing.
bool ReceivablesPrintouts::OpenPersonalisedLetter(bool unified)
{
    const QSqlRecord* row = m_list.currentRow();
    if (!row)
        return false;
    const ReceivablesListState& s = m_list.state();
    TdmFinanceiro& f = m_list.finance();
    // Both calls answer true when they found nothing, hence the name and the reversed result at
    // the end. The unified form searches by customer code within the list's company, period and
    // date choices; the other needs just the instalment's idxcr1.
    const bool empty = unified ? f.OpenCustomerLetterInstallments(row->value(u"codcli"_s).toString(), s.CompanyCode, s.PeriodStart, s.PeriodEnd,
                                                                  s.ByDueDate != 0, s.ByEmissionDate != 0)
                               : f.OpenCollectionLetterData(row->value(u"idxcr1"_s).toInt());
    if (empty) {
        prompts::warning(u"CLIENTE NÃO POSSUI TÍTULOS EM ATRASO!!!\r\n Cliente: "_s + row->value(u"Nomcli"_s).toString() + u"\r\n"_s,
                         finance::Caption());
        return false;
    }
    return true;
}

// Adds TotalAberto2, a different column from the TotalAberto printed on each line of the letter,
// so the two need not be read as one figure. An empty set adds nothing.
Money ReceivablesPrintouts::LetterTotal() const
{
    Money total;
    for (const QSqlRecord& r : m_list.finance().qryVencCliente().rows)
        total += moneyOf(r, u"TotalAberto2"_s);
    return total;
}

report::Layout ReceivablesPrintouts::PersonalisedLetter(const QDate& today) const
{
    const LetterCompany c = LetterCompany::OfComputer(m_nucleo);
    const RowSet& rows = m_list.finance().qryVencCliente();
    // The customer's details are taken from the last letter row, which suffices as the rows belong
    // to one customer. With no rows the record is empty and each value read through v becomes
    // empty text, so the layout can still be built.
    const QSqlRecord last = rows.isEmpty() ? QSqlRecord() : rows.rows.last();
    auto v = [&](const char* field) { return last.value(QString::fromLatin1(field)).toString(); };
    const QString name = v("Nomcli");
    const QString total = LetterTotal().format(Mask);
    report::Layout l(u"TfrmRelCartaCobrancaPersonalizada"_s, QSizeF(210, 297), false);
    l.documentTitle = u"CARTA DE COBRANÇA"_s;
    l.topMargin = 15;
    l.bottomMargin = 15;
    l.data = m_letterData.get();
    constexpr double X = 20, W = 170;
    // The opening prints once in the title band, the instalments follow one per detail line, and
    // the closing paragraphs and the acknowledgement come after the last of them in the summary
    // and its child bands.
    report::Band& t = l.title;
    t = report::Band(u"title"_s, 62);
    t.label(u"lblEmpresa1"_s, {X, 0, W, 6}, c.razsoc, style(12, true, Align::Center));
    t.label(u"lblEnd"_s, {X, 6, W, 4}, u"END. :"_s + c.street + u" "_s + c.number, style(8, false, Align::Center));
    t.label(u"lblCNPJ"_s, {X, 10, W, 4}, u"CNPJ: "_s + c.cnpj, style(8, false, Align::Center));
    t.label(u"lblFones"_s, {X, 14, W, 4}, u"FONES: "_s + TNucleo::FormatPhone11(c.phone) + u" / "_s + TNucleo::FormatPhone11(c.fax),
            style(8, false, Align::Center));
    t.label(u"lblData"_s, {X, 22, W, 5},
            textroutines::PlaceAndDateLine(c.city, today, false),
            style(9, false, Align::Right));
    t.label(u"mmInicio"_s, {X, 30, W, 24},
            u"Prezado(a) Senhor(a), "_s + name + u", RG:"_s + v("Rg") + u"\n\n"_s
                + u"Vimos pela presente informar a V.sa. que se encontra em aberto o débito relacionado abaixo junto à nossa empresa."_s,
            memoStyle(9));
    // Caption, field, offset and width, from which both the heading and the detail field are made,
    // so the two cannot drift apart. The last column ends at 145 plus 25, the full width of 170.
    const QList<std::tuple<QString, QString, double, double>> cols{
        {u"Duplicata"_s, u"Duplicata"_s, 0, 26},  {u"Data do Vencimento"_s, u"Venc"_s, 26, 30}, {u"Atraso"_s, u"Dias"_s, 56, 14},
        {u"Subtotal"_s, u"Valor"_s, 70, 25},      {u"Vlr. Juros"_s, u"Juros"_s, 95, 25},         {u"Vlr. Pago"_s, u"Vlrpag"_s, 120, 25},
        {u"Total"_s, u"TotalAberto"_s, 145, 25}};
    report::Band& d = l.detail;
    d = report::Band(u"detail"_s, 5);
    for (const auto& [caption, field, x, w] : cols) {
        // Alignment follows from position: the first two columns, at 0 and 26, are left aligned,
        // and from the days column at 56 onward they are right aligned. A text column added beyond
        // 56 would need its own rule.
        const bool rightAligned = x >= 56;
        t.label({}, {X + x, 57, w, 4}, caption, style(8, true, rightAligned ? Align::Right : Align::Left));
        // Only the due date has a formatter of its own; the amounts go through text() and do not
        // use Mask, unlike the total below.
        d.field(u"fld"_s + field, {X + x, 0.5, w, 4}, field == u"Venc"_s ? date(field) : text(field),
                style(8, false, rightAligned ? Align::Right : Align::Left));
    }
    t.rule({X, 61.5, W, 0});
    report::Band& s = l.summary;
    s = report::Band(u"summary"_s, 46);
    s.label(u"mmClaus2"_s, {X, 4, W, 42},
            u"Tendo em vista que até o presente momento não acusamos o recebimento do referido pagamento, solicitamos a V.sa. a quitação deste ou entre em contato com o nosso setor financeiro a fim de regularizar tal pendencia no prazo máximo de 20 dias.\n\n"
            "Informamos ainda que a não regularização da referida pendência no prazo acima estabelecido ensejará no encaminhamento de vosso nome ao SPC (Serviço de Proteção ao Crédito) e após 90 dias medidas judiciais.\n\n"
            "Desta forma, a fim de evitar-se tal situação, reiteramos o pedido no sentido de promover a quitação da referida dívida."_s,
            memoStyle(9));
    // the three bands after the fixed paragraphs print on every letter
    s.child(u"child1"_s, 14).label(u"mmTelefone"_s, {X, 1, W, 12},
                                   u"Caso já tenha quitado favor desconsiderar este e entre em contato com o setor financeiro através do telefone "_s
                                       + TNucleo::FormatPhone11(c.phone) + u" para que seja enviado os comprovantes de pagamento."_s,
                                   memoStyle(9));
    // The address as held in the last letter row; a column that is empty leaves its caption
    // standing alone.
    s.child(u"child2"_s, 22).label(u"mmCliente"_s, {X, 1, W, 20},
                                   u"Endereço: "_s + v("End1") + u"    Número: "_s + v("Numero") + u"\nComplemento: "_s + v("Ref1")
                                       + u"\nBairro: "_s + v("BaiDados") + u"\nCidade: "_s + v("NomeMunic"),
                                   memoStyle(9));
    report::Band& c3 = s.child(u"child3"_s, 50);
    // Runs once all three bands exist, because it switches on only those already added; a fourth
    // added below this loop would be missed.
    for (report::Band& child : s.children)
        child.enabled = true;
    c3.label(u"lblEmpresa2"_s, {X, 1, W, 5}, c.razsoc, style(10, true));
    c3.label(u"lblTotal"_s, {X, 7, W, 5}, u"VALOR TOTAL DO DÉBITO : "_s + total, style(10, true));
    c3.label({}, {X, 15, W, 5}, u"Declaro que recebi a CARTA DE COBRANÇA e estou ciente."_s, style(9));
    // The gaps are left for the customer to date by hand; only the city is filled in. The line for
    // the signature follows, with the customer's name under it.
    c3.label(u"lblLocal"_s, {X, 23, W, 5}, c.city + u", ____ de __________________________ de _______"_s, style(9));
    c3.label({}, {X + 40, 38, 90, 4}, u"_____________________________________________________"_s, style(9, false, Align::Center));
    c3.label(u"lblNomeCliente"_s, {X + 40, 42, 90, 4}, name, style(9, false, Align::Center));
    return l;
}

// Only whether the parameter is empty matters here; its content is not used in building the
// letter.
bool ReceivablesPrintouts::PersonalisedLetters() { return !m_nucleo.parametro().GetGeralModeloCartaCobranca().isEmpty(); }

// ------------------------------------------------------------------ receipts by account

std::unique_ptr<finance::AccountReport> ReceivablesPrintouts::ReceiptsReport() const
{
    // Takes the period, company and account range of the list and nothing else: a seller chosen in
    // the list does not narrow this report. The caller owns the report returned.
    const ReceivablesListState& s = m_list.state();
    finance::AccountReportCriteria c;
    c.periodStart = s.PeriodStart;
    c.periodEnd = s.PeriodEnd;
    c.companyCode = s.CompanyCode;
    c.accountFrom = s.AccountFrom;
    c.accountTo = s.AccountTo;
    // A QSqlDatabase is a handle, so this copy works on the finance module's own connection and
    // opens no new one.
    QSqlDatabase db = m_list.finance().Connection();
    return finance::MakeAccountReport(db, finance::ReceiptsByAccount(db, c));
}

// An empty company code stands for the whole group, so the company's name is used only when a code
// is set.
QString ReceivablesPrintouts::ReceiptsCompanyText() const
{
    const ReceivablesListState& s = m_list.state();
    return s.CompanyCode.isEmpty() ? u"TODAS EMPRESAS DO GRUPO"_s : s.CompanyName;
}

QString ReceivablesPrintouts::ReceiptsTitle(bool synthetic)
{
    return synthetic ? u"RELATÓRIO SINTÉTICO DE RECEITAS"_s : u"RELATÓRIO ANALÍTICO DE RECEITAS"_s;
}

} // namespace receivables
