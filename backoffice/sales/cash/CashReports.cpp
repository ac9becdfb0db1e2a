/*
 * Turns row sets from the cash and sales data modules into printed rolls or previewed sheets. A
 * routine wraps its rows in a RowSetData, has cashlayouts build the layout over them, fills the
 * named labels through setText, and hands the result to docoutput. Some rows come from the caller
 * or are read as the data module holds them; where a routine opens a query itself, it does so
 * before building the closing texts or rendering from it. The closing lines come from one shared
 * function, and the number of copies mostly comes from the shared PrintChoice.
 */
#include "backoffice/sales/cash/CashReports.h"

#include "backoffice/general/Pickers.h"
#include "backoffice/sales/cash/CashLayouts.h"
#include "backoffice/sales/documents/DocumentOutput.h"
#include "backoffice/sales/documents/RollDocuments.h"
#include "backoffice/sales/documents/RollLayouts.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/TdmDataAccess.h"
#include "core/Tparametro.h"
#include "core/TWinini.h"

using report::Composite;
using report::Element;
using report::Layout;
using rolldocs::RowSetData;

namespace cashreports {

namespace {

// Appends each row's Numnfi after a blank, in row order and without dropping repeats: rows 101 and
// 102 add " 101 102" to the prefix. With no rows the prefix comes back alone, so a caller that
// wants an empty line must test the count itself.
QString numbers(const QString& prefix, const RowSet& rows)
{
    QString out = prefix;
    for (const QSqlRecord& r : rows.rows)
        out += QLatin1Char(' ') + r.value(QStringLiteral("Numnfi")).toString().trimmed();
    return out;
}

// A name the layout does not have is skipped silently. That lets one routine fill layouts with
// different label sets, but a mistyped name raises no error and simply leaves the label's text as
// the layout built it.
void setText(Layout& l, const QString& name, const QString& text)
{
    if (Element* e = l.find(name))
        e->text = text;
}

void setClosing(Layout& l, const Closing& c)
{
    setText(l, QStringLiteral("lblVeredito"), c.verdict);
    setText(l, QStringLiteral("lblPendencias"), c.pending);
    setText(l, QStringLiteral("lblCanceladas"), c.cancelled);
    setText(l, QStringLiteral("lblSaidas"), c.exits);
}

// Throws when the module has not been created, so the routines below can use the reference without
// testing it.
TdmDataAccess& access()
{
    TdmDataAccess* a = TdmDataAccess::instance();
    if (!a)
        throw std::logic_error("o módulo de acesso a dados não foi criado");
    return *a;
}

// Reads the text in the program's short date format, blanks around it ignored. An empty or
// malformed text throws instead of yielding an invalid date, which would otherwise go on into the
// movement query's bounds.
QDate dateOf(const QString& text)
{
    const QDate d = QDate::fromString(text.trimmed(), nucleo::ShortDateFormat());
    if (!d.isValid())
        throw std::invalid_argument(("Data inválida: " + text).toStdString());
    return d;
}

// Prints a roll job; a printer that refuses it is reported and ends the routine.
bool printRoll(const Composite& job)
{
    // Only a PrintError is caught here; any other exception goes on to the caller. The false
    // result lets the copy loops stop, so a refusal is reported once and not again for each
    // remaining copy.
    try {
        docoutput::PrintRoll(job);
        return true;
    } catch (const docoutput::PrintError& e) {
        docoutput::ReportFailure(e);
        return false;
    }
}

// Joins the dates as the texts received, without parsing them: 01/03 and 05/03 give "Período:
// 01/03 à 05/03".
QString period(const QString& start, const QString& end, bool english = false)
{
    return (english ? QStringLiteral("Period: ") : QStringLiteral("Período: ")) + start + QStringLiteral(" à ") + end;
}

} // namespace

// The verdict depends on the pending rows alone: cancelled notes or exits, however many, still
// leave the cash closed normally. A caller with no use for a list passes an empty RowSet and gets
// just its caption back.
Closing ClosingTexts(const RowSet& pending, const RowSet& cancelled, const RowSet& exits, bool english)
{
    Closing c;
    if (pending.count() == 0)
        c.verdict = english ? QStringLiteral("CASHIER CLOSED NORMALLY !!!") : QStringLiteral("CAIXA ENCERRADO NORMALMENTE !!!");
    else
        c.verdict = english ? QStringLiteral("CASHIER CLOSED WITH PENDENCIES !!!") : QStringLiteral("CAIXA ENCERRADO COM PENDÊNCIAS !!!");
    c.pending = numbers(english ? QStringLiteral("PENDENCIES: ") : QStringLiteral("PENDÊNCIAS: "), pending);
    c.cancelled = numbers(english ? QStringLiteral("SALES CANCELED: ") : QStringLiteral("NOTAS CANCELADAS: "), cancelled);
    c.exits = numbers(english ? QStringLiteral("MISCELLANEOUS EXITS: ") : QStringLiteral("SAÍDAS DIVERSAS: "), exits);
    return c;
}

CashReports::CashReports(TNucleo& nucleo) : m_nucleo(nucleo), m_venda(nucleo) {}

// A blank store stands for the whole group and needs no lookup. Otherwise the code is prefixed
// with "00" for the name lookup only: store "01" is looked up as "0001" but printed as "01-" and
// the name.
QString CashReports::storeLine(const QString& store, bool english)
{
    if (store.trimmed().isEmpty())
        return english ? QStringLiteral("ALL GROUP COMPANIES") : QStringLiteral("TODAS AS EMPRESAS DO GRUPO");
    return store + QLatin1Char('-') + access().GetCompanyName(1, QStringLiteral("00") + store);
}

// ---------------------------------------------------------------- the roll summaries

void CashReports::printSummary(bool tdm, const QString& store, const QString& till, const QString& operatorCode,
                               const QString& operatorName, const QString& startDate, const QString& endDate, bool withMovements)
{
    // Both summary rolls come through here; tdm picks the row source and the matching layout
    // together, and the two must stay paired. Only the store movements are opened here: the
    // summary rows and the closing lists are taken as the data module hands them over.
    Tparametro& p = m_nucleo.parametro();
    TdmDataAccess& a = access();
    prompts::WaitNotice wait;
    const RowSetData lines(tdm ? a.spResumoCaixaTDM() : a.spConsVendas());
    Layout summary = cashlayouts::CashSummary40(lines, tdm);
    rolldocs::SetCompanyBlock(summary, rolldocs::ReadCompanyBlock(p, false, true));
    setText(summary, QStringLiteral("lblCaixa"), till);
    setText(summary, QStringLiteral("lblData"), startDate + QStringLiteral(" até ") + endDate);
    // Without an operator code the label is emptied, name included, so no lone " - " is printed.
    setText(summary, QStringLiteral("lblOperador"), operatorCode.isEmpty() ? QString() : operatorCode + QStringLiteral(" - ") + operatorName);
    const Closing c = ClosingTexts(a.qrPendenciasCaixa(), a.qrCanceladas(), a.qrSaidasDiversas());
    setText(summary, QStringLiteral("lblVeredito"), c.verdict);
    setText(summary, QStringLiteral("lblPendencias"), c.pending);
    setText(summary, QStringLiteral("lblCanceladas"), c.cancelled);
    const RowSetData movements(m_venda.qry());
    Layout list = cashlayouts::CashMovements40(movements);
    // The operator code is wrapped in percent signs, so an empty one becomes "%%". For a period of
    // 01/03 to 05/03 the bounds are 01/03 at 00:00 and 06/03 at 00:00. A date that cannot be read
    // throws here, before anything has been printed.
    if (withMovements) {
        // the movements from the first day up to the day after the last, that
        // day left out: its movements belong to the next closing, and a
        // movement dated at its midnight would count in both; the store and
        // the till as their codes (a part of them, "%01%", would take store
        // 10's movements too)
        m_venda.OpenStoreCashMovements(store, till, QStringLiteral("%") + operatorCode + QStringLiteral("%"), dateOf(startDate).startOfDay(),
                                       dateOf(endDate).addDays(1).startOfDay());
        setText(list, QStringLiteral("lblTitulo"), QStringLiteral("MOVIMENTAÇÃO DE CAIXA"));
        setText(list, QStringLiteral("lblPeriodo"), startDate + QStringLiteral(" até ") + endDate);
    }
    // The notice is closed before the first print job, so it is no longer up when printRoll
    // reports a printer failure.
    wait.close();
    const bool itemsSold = p.GetECFEmitirResumodeItensVendidos();
    // The movements join the summary's roll only when both the caller and the parameter ask for
    // it.
    const bool together = withMovements && p.GetResumoDeCaixaComSangria();
    RollDocuments rolls(m_nucleo);
    // Turns a blank till or operator into "%%" for the items-sold roll; the store is passed on
    // unchanged.
    const auto all = [](const QString& t) { return t.trimmed().isEmpty() ? QStringLiteral("%%") : t; };
    // Copies come out as complete sets: with two copies and the items-sold roll enabled, the order
    // is items, summary, items, summary. A refused summary ends the routine, leaving out the sets
    // still to come, and a count of zero prints nothing.
    for (int i = 0; i < PrintChoice::instance().copies; ++i) {
        if (itemsSold)
            rolls.PrintItemsSold40(store, all(till), all(operatorCode), operatorName, startDate, endDate, 40, 1);
        if (!printRoll(together ? Composite({&summary, &list}) : Composite({&summary})))
            return;
    }
}

void CashReports::PrintCashSummary40(const QString& store, const QString& till, const QString& operatorCode, const QString& operatorName,
                                     const QString& startDate, const QString& endDate, int, bool withMovements)
{
    printSummary(false, store, till, operatorCode, operatorName, startDate, endDate, withMovements);
}

void CashReports::PrintCashSummaryTdm40(const QString& store, const QString& till, const QString& operatorCode, const QString& operatorName,
                                        const QString& startDate, const QString& endDate, int, bool withMovements)
{
    printSummary(true, store, till, operatorCode, operatorName, startDate, endDate, withMovements);
}

// ---------------------------------------------------------------- the sheets

void CashReports::PreviewPeriodCashMovement(const QString& store, const QString& operatorName, const QString& startDate,
                                            const QString& endDate)
{
    Tparametro& p = m_nucleo.parametro();
    TdmDataAccess& a = access();
    // One flag sets the language of the store line, the period and the closing texts, so they must
    // all receive it or the sheet mixes languages. Here it comes from a parameter, while the
    // confirmed and cancelled notes get it from their caller.
    const bool english = p.GetGeralPadraoConfigWin();
    const RowSetData lines(a.spConsVendas());
    Layout l = cashlayouts::PeriodMovement(lines, false);
    setText(l, QStringLiteral("lblLoja"), storeLine(store, english));
    setText(l, QStringLiteral("lblOperador"), operatorName);
    setText(l, QStringLiteral("lblPeriodo"), period(startDate, endDate, english));
    setClosing(l, ClosingTexts(a.qrPendenciasCaixa(), a.qrCanceladas(), a.qrSaidasDiversas(), english));
    // The parameter says to omit the print date, hence the negation: true hides the label.
    l.find(QStringLiteral("lblEmissao"))->visible = !p.GetGeralRelatorioOmitirDataEmissaoResumoCaixa();
    docoutput::PreviewSheets(l.render(), PrintChoice::instance().copies);
}

void CashReports::PreviewPeriodCashMovementCheck(const QString& store, const QString& operatorName, const QString& startDate,
                                                 const QString& endDate)
{
    Tparametro& p = m_nucleo.parametro();
    TdmDataAccess& a = access();
    const RowSetData lines(a.spConsVendas());
    // Takes the same rows as the full period sheet; the true flag is what selects the layout with
    // blank values. No language flag is read, and the store line is asked for in Portuguese.
    Layout l = cashlayouts::PeriodMovement(lines, true);
    setText(l, QStringLiteral("lblLoja"), storeLine(store, false));
    setText(l, QStringLiteral("lblOperador"), operatorName);
    setText(l, QStringLiteral("lblPeriodo"), period(startDate, endDate));
    setClosing(l, ClosingTexts(a.qrPendenciasCaixa(), a.qrCanceladas(), a.qrSaidasDiversas()));
    l.find(QStringLiteral("lblEmissao"))->visible = !p.GetGeralRelatorioOmitirDataEmissaoResumoCaixa();
    docoutput::PreviewSheets(l.render(), PrintChoice::instance().copies);
}

void CashReports::PreviewCashSalesAnalysis(const QString& store, const QString& till, const QString&, const QString& operatorName,
                                           const QString& startDate, const QString& endDate, int columns)
{
    // Only 40 (the roll layout) and 80 (the A4 sheet) are accepted; any other width returns
    // without a preview or a message.
    if (columns != 40 && columns != 80)
        return;
    Tparametro& p = m_nucleo.parametro();
    TdmDataAccess& a = access();
    const RowSetData lines(a.spAnaliticoCaixa());
    Layout l = columns == 40 ? cashlayouts::CashAnalysis40(lines) : cashlayouts::CashAnalysisA4(lines);
    // The two widths differ in their heading: the roll gets the company block and the till, while
    // the A4 sheet has its print date shown or hidden by the parameter.
    if (columns == 40) {
        rolldocs::SetCompanyBlock(l, rolldocs::ReadCompanyBlock(p, false, true));
        setText(l, QStringLiteral("lblCaixa"), till);
    } else {
        l.find(QStringLiteral("lblEmissao"))->visible = !p.GetGeralRelatorioOmitirDataEmissaoResumoCaixa();
    }
    setText(l, QStringLiteral("lblLoja"), storeLine(store, false));
    setText(l, QStringLiteral("lblOperador"), operatorName);
    setText(l, QStringLiteral("lblPeriodo"), period(startDate, endDate));
    // The empty RowSet stands in for the exits, whose text is not placed on this report.
    const Closing c = ClosingTexts(a.qrPendenciasCaixa(), a.qrCanceladas(), RowSet());
    setText(l, QStringLiteral("lblVeredito"), c.verdict);
    setText(l, QStringLiteral("lblPendencias"), c.pending);
    setText(l, QStringLiteral("lblCanceladas"), c.cancelled);
    docoutput::PreviewSheets(l.render(), PrintChoice::instance().copies);
}

void CashReports::PreviewConfirmedNotesByPeriod(const QString& store, const QString& till, const QString& startDate, const QString& endDate,
                                                const QString& operationCode, const QString& operatorName, const RowSet& confirmed,
                                                bool english)
{
    TdmDataAccess& a = access();
    // Must run before ClosingTexts below, which reads the pending rows this call opens; otherwise
    // the verdict would rest on whatever an earlier query left. The confirmed notes themselves
    // come from the caller.
    a.OpenPendingCashDocuments(store, till, QString(), startDate, endDate);
    const RowSetData notes(confirmed);
    Layout l = cashlayouts::ConfirmedNotes(notes);
    setText(l, QStringLiteral("lblTitulo"), english ? QStringLiteral("CONFIRMED NOTES") : QStringLiteral("NOTAS CONFIRMADAS"));
    setText(l, QStringLiteral("lblLoja"), m_nucleo.parametro().GetCompanyRazsoc());
    setText(l, QStringLiteral("lblPeriodo"), period(startDate, endDate, english));
    const QString code = operationCode.trimmed();
    const QString all = english ? QStringLiteral("ALL NOTES") : QStringLiteral("TODAS AS NOTAS");
    // A blank code and "000" both mean no filter and print the all-notes text; a code such as
    // "012" prints "OPERAÇÃO: 012".
    setText(l, QStringLiteral("lblOperacao"), code.isEmpty() || code == QLatin1String("000") ? all : QStringLiteral("OPERAÇÃO: ") + code);
    setText(l, QStringLiteral("lblOperador"), operatorName);
    const Closing c = ClosingTexts(a.qrPendenciasCaixa(), RowSet(), RowSet(), english);
    setText(l, QStringLiteral("lblVeredito"), c.verdict);
    // With nothing pending the line is emptied, because ClosingTexts would still return the bare
    // caption.
    setText(l, QStringLiteral("lblPendencias"), a.qrPendenciasCaixa().count() > 0 ? c.pending : QString());
    docoutput::PreviewSheets(l.render(), PrintChoice::instance().copies);
}

void CashReports::PrintCancelledNotes40(const QString& startDate, const QString& endDate, const QString& operatorName, const QString& store,
                                        const QString& till, const QString& startHour, const QString& endHour)
{
    cancelled(false, startDate, endDate, operatorName, store, till, startHour, endHour);
}

void CashReports::PreviewCancelledNotes(const QString& startDate, const QString& endDate, const QString& operatorName, const QString& store,
                                        const QString& till, const QString& startHour, const QString& endHour, bool english)
{
    cancelled(true, startDate, endDate, operatorName, store, till, startHour, endHour, english);
}

// Shared by the roll and the sheet, which differ only in layout and output. The documents are
// opened first, since the layout is then built over the rows of sp_NotasCancel.
void CashReports::cancelled(bool sheet, const QString& startDate, const QString& endDate, const QString& operatorName, const QString& store,
                            const QString& till, const QString& startHour, const QString& endHour, bool english)
{
    m_venda.OpenCancelledDocuments(store, till, startDate, endDate, startHour, endHour);
    const RowSetData notes(m_venda.sp_NotasCancel());
    Layout l = sheet ? cashlayouts::CancelledNotesSheet(notes) : cashlayouts::CancelledNotes40(notes);
    setText(l, QStringLiteral("lblTitulo"), english ? QStringLiteral("NOTES CANCELED") : QStringLiteral("NOTAS CANCELADAS"));
    setText(l, QStringLiteral("lblLoja"), m_nucleo.parametro().GetCompanyRazsoc());
    setText(l, QStringLiteral("lblPeriodo"), period(startDate, endDate, english));
    setText(l, QStringLiteral("lblOperador"), operatorName);
    // The sheet is previewed with the shared copy count, whereas the roll goes straight to the
    // printer once. The result of printRoll can be ignored, as nothing follows it.
    if (sheet)
        docoutput::PreviewSheets(l.render(), PrintChoice::instance().copies);
    else
        printRoll(Composite({&l}));
}

void CashReports::PreviewInstalments(InstalmentList kind, const RowSet& instalments, const QString& store, const QString& operatorName,
                                     const QString& startDate, const QString& endDate)
{
    const RowSetData rows(instalments);
    // The enumerator's number goes straight to the layout, so InstalmentList must keep cheques at
    // 0, store credit at 1 and agreements at 2. Reordering it would put rows under the wrong
    // layout.
    Layout l = cashlayouts::Instalments(rows, int(kind));
    setText(l, QStringLiteral("lblLoja"), storeLine(store, false));
    setText(l, QStringLiteral("lblOperador"), operatorName);
    setText(l, QStringLiteral("lblPeriodo"), period(startDate, endDate));
    docoutput::PreviewSheets(l.render(), PrintChoice::instance().copies);
}

void CashReports::PreviewCards(const RowSet& instalments, int columns, const QString& store, const QString& till, const QString& operatorName,
                               const QString& startDate, const QString& endDate)
{
    const RowSetData rows(instalments);
    // the fiscal number with plain products, the sale's number with size grids
    const bool fiscalNumber = m_nucleo.winini().ini().readInt(QStringLiteral("Marlune"), QStringLiteral("Produto"), 0) == 0;
    // Any width other than 40 gives the Letter sheet, unlike the sales analysis, which rejects
    // unknown widths. A missing Produto setting reads as 0 and so selects the fiscal number.
    Layout l = columns == 40 ? cashlayouts::Cards40(rows, fiscalNumber) : cashlayouts::Cards(rows, fiscalNumber);
    if (columns == 40) {
        rolldocs::SetCompanyBlock(l, rolldocs::ReadCompanyBlock(m_nucleo.parametro(), false, true));
        setText(l, QStringLiteral("lblCaixa"), till);
    }
    setText(l, QStringLiteral("lblLoja"), storeLine(store, false));
    setText(l, QStringLiteral("lblOperador"), operatorName);
    setText(l, QStringLiteral("lblPeriodo"), period(startDate, endDate));
    docoutput::PreviewSheets(l.render(), PrintChoice::instance().copies);
}

void CashReports::PreviewReceiptsSummary(const RowSet& rows, const QString& store, const QString& operatorCode, const QString& startDate,
                                         const QString& endDate)
{
    const RowSetData data(rows);
    // The print date is decided when the layout is built, not by hiding lblEmissao afterwards as
    // the cash movement sheets do; the parameter is negated because it means omit.
    Layout l = cashlayouts::ReceiptsSummary(data, !m_nucleo.parametro().GetGeralRelatorioOmitirDataEmissaoResumoCaixa());
    setText(l, QStringLiteral("lblLoja"), storeLine(store, false));
    setText(l, QStringLiteral("lblOperador"), operatorCode);
    setText(l, QStringLiteral("lblPeriodo"), period(startDate, endDate));
    // One copy is requested here whatever PrintChoice holds.
    docoutput::PreviewSheets(l.render(), 1);
}

void CashReports::PreviewExchangedProducts(const RowSet& items, const QString& startDate, const QString& endDate)
{
    const RowSetData rows(items);
    Layout l = cashlayouts::ExchangedProducts(rows);
    // Writes the bare range, without the "Período: " that period() would put in front.
    setText(l, QStringLiteral("lblPeriodo"), startDate + QStringLiteral(" à ") + endDate);
    docoutput::PreviewSheets(l.render(), 1);
}

// ---------------------------------------------------------------- vouchers

void CashReports::PrintCashWithdrawalSupplySlip(int layout, const QString& title, const QString& operation, const QString& value,
                                                const QString& date, const QString& time, const QString& reason, const QString& tillCaption,
                                                const QString& managerCaption, int copies)
{
    // Layout 0 is the roll and 1 the A4 sheet; any other number returns before the wait notice
    // appears.
    if (layout != 0 && layout != 1)
        return;
    prompts::WaitNotice wait;
    Layout l = layout == 0 ? cashlayouts::Voucher40() : cashlayouts::VoucherA4();
    // The first pass fills lblTitulo and its companions, the second lblTitulo2 and the rest, so
    // both vouchers on the sheet carry the same texts. Where a layout has no second set, setText
    // skips those names.
    for (const QString& n : {QString(), QStringLiteral("2")}) {
        setText(l, QStringLiteral("lblTitulo") + n, title);
        setText(l, QStringLiteral("lblOperacao") + n, operation);
        setText(l, QStringLiteral("lblValor") + n, value);
        setText(l, QStringLiteral("lblDataHora") + n, QStringLiteral("DATA: ") + date + QStringLiteral(" HORA: ") + time);
        setText(l, QStringLiteral("lblMotivo") + n, reason);
        setText(l, QStringLiteral("lblVistoCaixa") + n, tillCaption);
        setText(l, QStringLiteral("lblVistoGerente") + n, managerCaption);
    }
    wait.close();
    if (layout == 0) {
        // Each copy is a print job of its own. If the second of three is refused, the third is not
        // tried; a count of zero or less prints nothing.
        for (int i = 0; i < copies; ++i)
            if (!printRoll(Composite({&l})))
                return;
        return;
    }
    // the sheet carries two vouchers; it prints the copies its caller asks
    // for (the receipts' CopiasRecebimentos, the till's copies) like the
    // roll: the program-wide count is whatever the last print set-up of
    // another document left, which these screens never show
    if (copies > 0)
        docoutput::PreviewSheets(l.render(), copies);
}

}  // namespace cashreports
