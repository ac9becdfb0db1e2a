/*
 * Builds the till's printed documents and sends them out: the TEF receipt goes straight to the
 * installed page output, while the return note, the daily cash summary and the expenses report
 * open as previews. The previewed documents follow one path: rows are fetched under a wait notice,
 * a layout is built over them, and the rendered sheets go to docoutput::PreviewSheets. The layout
 * functions for the note and the summary keep a pointer to the caller's rows, so the rows must
 * live until render() has run. The number of coupon copies is shared through PrintChoice, filled
 * by LoadPrinterSettings and read by CouponCopies.
 */
#include "pos/TillPrintouts.h"

#include "backoffice/finance/payables/AccountReport.h"
#include "backoffice/general/Pickers.h"
#include "backoffice/sales/documents/DocumentOutput.h"
#include "core/Db.h"
#include "core/ItemNumber.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "pos/TillSettings.h"
#include "report/PageOutput.h"

#include <QSqlRecord>

#include <algorithm>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace tillprint {

namespace {

using report::Align;
using report::Row;

// Text style with wrapping turned off, so a long value stays on its own line instead of running
// into the row below. Used for the fixed grid of labels and columns in these layouts.
report::TextStyle style(double size, bool bold = false, Align a = Align::Left)
{
    report::TextStyle s = report::textStyle(size, bold, a);
    s.wrap = false;
    return s;
}

QString day(const QDate& d) { return d.toString(u"dd/MM/yyyy"_s); }

// The two masks differ in how many digit groups they spell out: kMask serves the quantities and
// amounts of the return note, kSumMask the values and totals of the daily summaries.
const QString kMask = u"###,##0.00"_s;
const QString kSumMask = u"###,###,##0.00"_s;

} // namespace

// Copies the workstation's printer port and coupon copies into the shared settings objects. It has
// to run before printing for the configured values to apply, and again after they change. A stored
// count of 0 or less becomes 1.
void LoadPrinterSettings(TNucleo& nucleo)
{
    Tparametro& p = nucleo.parametro();
    TillSettings::instance().textPrinterPort = p.GetPortaImpressora();
    PrintChoice::instance().copies = std::max(1, p.GetCopiasCupom());
}

// Applies the minimum of 1 again on reading, because PrintChoice is shared and its count can be
// set without passing through LoadPrinterSettings.
int CouponCopies() { return std::max(1, PrintChoice::instance().copies); }

// ---------------------------------------------------------------- the TEF receipt

report::Layout TefReceipt(const QString& text)
{
    // Content starts 2 from the left edge and is width - 4 wide, 74.6 of 78.6, which leaves an
    // equal margin on both sides.
    constexpr double width = 78.6;
    report::Layout l(u"TfrmRelComprovanteTEF"_s, QSizeF(width, 335.5), true);
    l.documentTitle = u"Comprovante TEF"_s;
    l.title = report::Band(u"title"_s, 5);
    l.title.label(u"lblPonto"_s, {2, 0, width - 4, 4}, u"."_s, style(8, true));
    l.summary = report::Band(u"detail"_s, 4);
    // The style comes straight from report::textStyle and not from style(), so wrapping is not
    // switched off for the receipt text. The fixed-width font keeps columns that were aligned with
    // blanks in line.
    report::TextStyle receipt = report::textStyle(6, true);
    receipt.family = u"Consolas"_s;
    report::Element& e = l.summary.label(u"qrComprovanteTEF"_s, {2, 0, width - 4, 3}, text, receipt);
    // The element is declared only 3 high, while the receipt has as many lines as the text brings;
    // stretch lets it grow with them.
    e.stretch = true;
    return l;
}

// Prints one copy without a preview. Returns false both when no output is installed and when
// printing fails, and the operator has been told in either case, so the caller need not show its
// own message.
bool PrintTefReceipt(const QString& text)
{
    report::PageOutput* out = report::installedPageOutput();
    if (!out) {
        prompts::warning(u"Não foi possível imprimir o comprovante TEF: nenhuma impressora está disponível neste programa."_s);
        return false;
    }
    // Rendering is inside the try as well, so its failures are reported like those of the printer.
    // Exceptions other than std::runtime_error pass on to the caller.
    try {
        out->print(TefReceipt(text).render(), QString(), 1);
        return true;
    } catch (const std::runtime_error& e) {
        docoutput::ReportFailure(e);
        return false;
    }
}

// ---------------------------------------------------------------- the return note

report::Layout CustomerReturnNote(const report::DataSet& rows, const QString& company)
{
    // L is the left margin, and all horizontal positions are offsets from it. The rules are 190
    // long, so content runs from 10 to 200 on a sheet 210 wide.
    constexpr double L = 10;
    report::Layout l(u"TFrmrelNotaDevolucaoCliente"_s, QSizeF(210, 297), false);
    l.topMargin = 10;
    l.bottomMargin = 10;
    l.data = &rows;
    report::Band& h = l.pageHeader;
    // The new Band replaces the whole band through the reference, so this assignment has to come
    // before the elements are added; placed after them it would discard them.
    h = report::Band(u"pageHeader"_s, 34);
    h.label(u"lblTitulo"_s, {L, 0, 190, 6}, u"NOTA DE DEVOLUÇÃO DE PRODUTOS"_s, style(12, true, Align::Center));
    h.label(u"lblEmpresa"_s, {L, 7, 140, 5}, company, style(9, true));
    h.label(u"lblPagina"_s, {L + 140, 7, 50, 4}, u"Página {PAGE}"_s, style(7, false, Align::Right));
    const report::TextStyle caption = style(8, true), value = style(8);
    h.label({}, {L, 14, 12, 4}, u"Data:"_s, caption);
    h.field(u"fldDtanfi"_s, {L + 12, 14, 30, 4}, [](const Row& r) { return r.date(u"DTANFI"_s).toString(u"dd/MM/yyyy"_s); }, value);
    h.label({}, {L + 45, 14, 15, 4}, u"Cliente:"_s, caption);
    h.field(u"fldFornecedor"_s, {L + 60, 14, 90, 4}, [](const Row& r) { return r.text(u"Fornecedor"_s); }, value);
    h.label({}, {L + 150, 14, 22, 4}, u"N.Devolução"_s, caption);
    h.field(u"fldNumnfi"_s, {L + 172, 14, 18, 4}, [](const Row& r) { return r.text(u"Numnfi"_s); }, value);
    h.rule({L, 20, 190, 0});
    // Each heading is a text, an offset from L, a width and an alignment. The offsets repeat those
    // of the detail fields below, so a column that moves must be changed in both places. The gap
    // from 140 to 150 is where the detail prints the unit, which has no heading.
    const QList<std::tuple<QString, double, double, Align>> heads{
        {u"Item"_s, 0, 10, Align::Left},       {u"Código"_s, 10, 25, Align::Left},  {u"Descrição"_s, 35, 60, Align::Left},
        {u"Referência"_s, 95, 25, Align::Left}, {u"QTD."_s, 120, 20, Align::Right},  {u"Venda"_s, 150, 20, Align::Right},
        {u"Total"_s, 170, 20, Align::Right}};
    for (const auto& [text, x, w, a] : heads)
        h.label({}, {L + x, 22, w, 4}, text, style(7, true, a));
    h.rule({L, 27, 190, 0});

    report::Band& d = l.detail;
    d = report::Band(u"detail"_s, 5);
    const report::TextStyle plain = style(7), right = style(7, false, Align::Right);
    // The item number goes through itemnumber::fromDb instead of being printed as stored.
    d.field(u"fldItem"_s, {L, 0.5, 10, 4}, [](const Row& r) { return QString::number(itemnumber::fromDb(r.value(u"ITENS"_s))); }, plain);
    d.field(u"fldCodigo"_s, {L + 10, 0.5, 25, 4}, [](const Row& r) { return r.text(u"codigopadrao"_s); }, plain);
    // the layout's description column is bound to the standard code when it shows
    d.field(u"fldDescricao"_s, {L + 35, 0.5, 60, 4}, [](const Row& r) { return r.text(u"CodigoPadrao"_s); }, plain);
    d.field(u"fldReffab"_s, {L + 95, 0.5, 25, 4}, [](const Row& r) { return r.text(u"Reffab"_s); }, plain);
    d.field(u"fldQtdped"_s, {L + 120, 0.5, 20, 4}, [](const Row& r) { return r.money(u"Qtdped"_s).format(kMask); }, right);
    d.field(u"fldUndPed"_s, {L + 141, 0.5, 9, 4}, [](const Row& r) { return r.text(u"UndPed"_s); }, plain);
    d.field(u"fldPrccus"_s, {L + 150, 0.5, 20, 4}, [](const Row& r) { return r.money(u"PRCCUS"_s).format(kMask); }, right);
    d.field(u"fldPrecoTotal"_s, {L + 170, 0.5, 20, 4}, [](const Row& r) { return r.money(u"PRECOTOTAL"_s).format(kMask); }, right);

    report::Band& s = l.summary;
    s = report::Band(u"summary"_s, 60);
    s.rule({L, 0.5, 190, 0}, 0.3);
    s.label({}, {L, 2, 30, 4}, u"TOTAL DEVOL."_s, caption);
    // This is a count of the item rows; the value function returns an empty Money because a count
    // needs no amount. The mask "0" prints it without decimals.
    s.aggregate(u"sumItens"_s, {L + 30, 2, 15, 4}, report::Aggregate::Count, [](const Row&) { return Money(); }, u"0"_s, value);
    // Vlrtab and VLRNFI are totals of the whole note that the join repeats on every item row. They
    // are printed as plain fields, since summing them would multiply the total by the number of
    // items.
    s.field(u"fldVlrtab"_s, {L + 150, 2, 40, 4}, [](const Row& r) { return r.money(u"Vlrtab"_s).format(kMask); }, style(8, false, Align::Right));
    s.label({}, {L + 130, 7, 20, 4}, u"(=)"_s, caption);
    s.label({}, {L + 90, 12, 60, 4}, u"Valor Final da Nota:"_s, style(8, true, Align::Right));
    s.field(u"fldVlrnfi"_s, {L + 150, 12, 40, 4}, [](const Row& r) { return r.money(u"VLRNFI"_s).format(kMask); }, style(8, true, Align::Right));
    const QStringList signatures{u"ASSINATURA DO CLIENTE"_s, u"ASSINATURA DO CAIXA"_s, u"ASSINATURA DO GERENTE"_s};
    for (int i = 0; i < signatures.size(); ++i) {
        // Each block is 58 wide and starts 64 after the previous one, at 10, 74 and 138. The last
        // ends at 196, inside the right edge at 200.
        const double x = L + i * 64.0;
        s.rule({x, 35, 58, 0});
        s.label({}, {x, 36, 58, 4}, signatures[i], style(7, true, Align::Center));
        s.label({}, {x, 44, 58, 4}, u"DATA"_s, style(7, false, Align::Center));
        s.label({}, {x, 48, 58, 4}, u"____/____/________"_s, style(7, false, Align::Center));
    }
    return l;
}

// Turns the texts that identify a note into its rows, one per item in item order. An invalid date
// or status throws before the database is touched; a note that is not found, or has no items,
// gives an empty list.
QList<QSqlRecord> ReturnNoteRows(TNucleo& nucleo, const QString& number, const QString& store, const QString& dateText,
                                 const QString& statusText)
{
    const QDate date = QDate::fromString(dateText.trimmed(), u"dd/MM/yyyy"_s);
    if (!date.isValid())
        throw std::runtime_error("data do documento inválida: " + dateText.toStdString());
    bool isNumber = false;
    const int status = statusText.trimmed().toInt(&isNumber);
    if (!isNumber)
        throw std::runtime_error("situação do documento inválida: " + statusText.toStdString());
    // Items join on number, store, status and the exact date value of the note, since a number
    // alone does not identify a note. Customer and company are left joins, so a note whose
    // customer is not registered still prints, with the name empty. The company is looked up with
    // the "00" prefix that Empresas uses.
    return db::fetchAll(nucleo.conexao().GetAdoConnection(),
                        u"SELECT N.*, I.*, C.Nomcli AS Fornecedor, '' AS Transportadora, E.Razsoc AS Empresa "
                        "FROM Notven N JOIN Iteven I ON (I.Numnfi = N.Numnfi AND I.DTASAI = N.Dtanfi AND I.Codloj = N.Codloj "
                        "AND I.Status = N.Status) "
                        "LEFT JOIN Clientes C ON (C.Codcli = N.Codcli) "
                        "LEFT JOIN Empresas E ON (E.Codemp = ?) "
                        "WHERE N.Numnfi = ? AND N.Dtanfi >= ? AND N.Dtanfi < ? AND N.Codloj = ? AND N.Status = ? ORDER BY I.ITENS"_s,
                        {u"00"_s + store, number, date.startOfDay(), date.addDays(1).startOfDay(), store, status});
}

// Errors thrown for an invalid date or status are not caught here and reach the caller.
void PrintCustomerReturnNote(TNucleo& nucleo, const QString& number, const QString& store, const QString& dateText,
                             const QString& statusText)
{
    // Declared outside the block because the layout points to the rows and renders them after the
    // block ends. The block itself closes the wait notice before the preview opens.
    std::unique_ptr<report::RecordDataSet> rows;
    {
        prompts::WaitNotice wait;
        rows = std::make_unique<report::RecordDataSet>(ReturnNoteRows(nucleo, number, store, dateText, statusText));
    }
    const report::Layout l = CustomerReturnNote(*rows, nucleo.parametro().GetCompanyRazsoc());
    docoutput::PreviewSheets(l.render(), CouponCopies());
}

// ---------------------------------------------------------------- the daily cash summary

report::TableDataSet DailySummaryData(const QList<dailysummary::Row>& rows)
{
    report::TableDataSet data({u"Data"_s, u"Pagto"_s, u"Valor"_s});
    for (const dailysummary::Row& r : rows)
        data.append({r.date, r.count, r.total.toDb()});
    return data;
}

// The narrow version, for paper 80 wide. Company data is read from the parameters while the layout
// is built, the rows only when it is rendered.
report::Layout DailySummary40(TNucleo& nucleo, const report::DataSet& rows, const QString& till, const QString& operatorCode,
                              const QString& operatorName, const QDate& start, const QDate& end)
{
    Tparametro& p = nucleo.parametro();
    // With a left margin of 4 the content ends at 76. The columns fill that width without gaps:
    // date 4 to 28, count 28 to 42, value 42 to 76.
    constexpr double W = 72;
    report::Layout l(u"TfrmRelResumoCaixaporDia40"_s, QSizeF(80, 297), true);
    l.data = &rows;
    report::Band& t = l.title;
    t = report::Band(u"title"_s, 44);
    const report::TextStyle centre = style(8, false, Align::Center), plain = style(8), bold = style(8, true);
    t.label(u"lblTitulo"_s, {4, 0, W, 5}, u"RESUMO DIÁRIO - GERENCIAL"_s, style(9, true, Align::Center));
    t.label(u"lblRazsoc"_s, {4, 6, W, 4}, p.GetCompanyRazsoc(), style(8, true, Align::Center));
    t.label(u"lblCnpjIE"_s, {4, 10, W, 4}, u"CNPJ:"_s + p.GetCompanyCodcgc() + u" IE:"_s + p.GetCompanyInsEst(), centre);
    t.label(u"lblEndereco1"_s, {4, 14, W, 4}, p.GetCompanyEndcom() + u","_s + p.GetCompanyNumero(), centre);
    t.label(u"lblEndereco2"_s, {4, 18, W, 4}, u" Bairro:"_s + p.GetCompanyBairro() + u" CEP:"_s + p.GetCompanyCodCep(), centre);
    t.label({}, {4, 24, 14, 4}, u"Caixa:"_s, bold);
    t.label(u"lblCaixa"_s, {18, 24, W - 14, 4}, till, plain);
    t.label(u"lblPeriodo"_s, {4, 28, W, 4}, day(start) + u" até "_s + day(end), plain);
    t.label({}, {4, 32, 18, 4}, u"Operador:"_s, bold);
    // Without an operator code the line stays blank, so a summary of all operators does not print
    // a lone dash.
    t.label(u"lblOperador"_s, {22, 32, W - 18, 4}, operatorCode.isEmpty() ? QString() : operatorCode + u" - "_s + operatorName, plain);
    t.label({}, {4, 38, 24, 4}, u"DATA"_s, bold);
    t.label({}, {28, 38, 14, 4}, u"QTD"_s, style(8, true, Align::Right));
    t.label({}, {42, 38, 34, 4}, u"VALOR"_s, style(8, true, Align::Right));
    t.rule({4, 43, W, 0});

    report::Band& d = l.detail;
    d = report::Band(u"detail"_s, 4.5);
    d.field(u"fldData"_s, {4, 0.2, 24, 4}, [](const Row& r) { return r.date(u"Data"_s).toString(u"dd/MM/yyyy"_s); }, plain);
    d.field(u"fldPagto"_s, {28, 0.2, 14, 4}, [](const Row& r) { return r.text(u"Pagto"_s); }, style(8, false, Align::Right));
    d.field(u"fldValor"_s, {42, 0.2, 34, 4}, [](const Row& r) { return r.money(u"Valor"_s).format(kSumMask); },
            style(8, false, Align::Right));

    report::Band& s = l.summary;
    s = report::Band(u"summary"_s, 12);
    s.rule({4, 0.5, W, 0});
    s.label({}, {4, 1.5, 10, 4}, u"="_s, bold);
    s.aggregate(u"sumValor"_s, {42, 1.5, 34, 4}, report::Aggregate::Sum, [](const Row& r) { return r.money(u"Valor"_s); }, kSumMask,
                style(8, true, Align::Right));
    return l;
}

report::Layout DailySummary80(TNucleo& nucleo, const report::DataSet& rows, const QString& operatorName, const QDate& start,
                              const QDate& end)
{
    constexpr double L = 10;
    report::Layout l(u"TfrmRelResumoDia"_s, QSizeF(210, 297), false);
    l.topMargin = 10;
    l.bottomMargin = 10;
    l.data = &rows;
    report::Band& h = l.pageHeader;
    h = report::Band(u"pageHeader"_s, 30);
    const report::TextStyle plain = style(8), bold = style(8, true);
    h.label(u"lblTitulo"_s, {L, 0, 190, 6}, u"MOVIMENTO DIÁRIO DE CAIXA"_s, style(11, true, Align::Center));
    h.label({}, {L, 8, 12, 4}, u"LOJA:"_s, bold);
    h.label(u"qrLoja"_s, {L + 12, 8, 130, 4}, nucleo.parametro().GetCompanyRazsoc(), plain);
    h.label(u"lblPagina"_s, {L + 140, 8, 50, 4}, u"Página {PAGE}"_s, style(7, false, Align::Right));
    h.label(u"lblPeriodo"_s, {L, 13, 190, 4}, u"Período: "_s + day(start) + u" à "_s + day(end), plain);
    h.label(u"lblOperador"_s, {L, 18, 190, 4}, u"OPERADOR: "_s + (operatorName.trimmed().isEmpty() ? u"TODOS"_s : operatorName), plain);
    h.label({}, {L, 24, 40, 4}, u"DATA"_s, bold);
    h.label({}, {L + 60, 24, 50, 4}, u"QTD. REGISTROS"_s, style(8, true, Align::Right));
    h.label({}, {L + 130, 24, 60, 4}, u"BRUTO"_s, style(8, true, Align::Right));
    h.rule({L, 29, 190, 0});

    report::Band& d = l.detail;
    d = report::Band(u"detail"_s, 5);
    d.field(u"fldData"_s, {L, 0.5, 40, 4}, [](const Row& r) { return r.date(u"Data"_s).toString(u"dd/MM/yyyy"_s); }, plain);
    d.field(u"fldPagto"_s, {L + 60, 0.5, 50, 4}, [](const Row& r) { return r.text(u"Pagto"_s); }, style(8, false, Align::Right));
    d.field(u"fldValor"_s, {L + 130, 0.5, 60, 4}, [](const Row& r) { return r.money(u"Valor"_s).format(kSumMask); },
            style(8, false, Align::Right));

    report::Band& s = l.summary;
    s = report::Band(u"summary"_s, 8);
    s.rule({L, 0.5, 190, 0}, 0.3);
    s.label({}, {L, 1.5, 40, 4}, u"TOTAL"_s, bold);
    // The aggregate adds Money values, so each count is turned into whole units first. Days with 3
    // and 5 records add up to 8, and the mask "0" keeps the decimals off.
    s.aggregate(u"sumPagto"_s, {L + 60, 1.5, 50, 4}, report::Aggregate::Sum,
                [](const Row& r) { return Money::fromUnits(r.value(u"Pagto"_s).toLongLong()); }, u"0"_s, style(8, true, Align::Right));
    s.aggregate(u"sumValor"_s, {L + 130, 1.5, 60, 4}, report::Aggregate::Sum, [](const Row& r) { return r.money(u"Valor"_s); }, kSumMask,
                style(8, true, Align::Right));
    return l;
}

// The end date comes before the start date in the parameters. Both are QDate, so a call with the
// two swapped compiles and asks for a reversed period.
void PrintDailyCashSummary(TNucleo& nucleo, const QString& store, const QString& till, const QString& operatorCode, int columns,
                           const QDate& end, const QDate& start, const QString& operatorName)
{
    report::TableDataSet rows;
    {
        prompts::WaitNotice wait;
        rows = DailySummaryData(dailysummary::Summary(nucleo, start, end, store, till, operatorCode));
    }
    // Only the value 80 selects the A4 layout; any other number of columns gets the narrow one.
    const report::Layout l = columns == 80 ? DailySummary80(nucleo, rows, operatorName, start, end)
                                           : DailySummary40(nucleo, rows, till, operatorCode, operatorName, start, end);
    docoutput::PreviewSheets(l.render(), 1);
}

// ---------------------------------------------------------------- the expenses report

void PrintCashExpensesReport(TNucleo& nucleo, const QString& firstAccount, const QString& lastAccount, const QDate& start,
                             const QDate& end)
{
    // Asked before the wait notice goes up, so the question is not shown while the program reports
    // itself busy.
    const bool synthetic = finance::AskSynthetic();
    // Kept outside the block so that the report still exists when its layout is built and
    // rendered, after the wait notice has closed.
    std::unique_ptr<finance::AccountReport> r;
    {
        prompts::WaitNotice wait;
        QSqlDatabase db = nucleo.conexao().GetAdoConnection();
        r = finance::MakeAccountReport(db, finance::StoreCashMovementsByAccount(db, firstAccount, lastAccount, start, end));
    }
    const report::Layout l =
        r->Layout(synthetic ? u"RELATÓRIO SINTÉTICO DE DESPESAS"_s : u"RELATÓRIO ANALÍTICO DE DESPESAS"_s,
                  day(start) + u" A "_s + day(end), nucleo.parametro().GetCompanyRazsoc(), synthetic, true);
    docoutput::PreviewSheets(l.render(), 1);
}

} // namespace tillprint
