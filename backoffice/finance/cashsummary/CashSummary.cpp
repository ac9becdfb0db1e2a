/*
 * Holds one selection of store, till, operator and period and answers it as an on-screen summary,
 * a report or a spreadsheet. Open sets the defaults, settles the operator and runs Summarise;
 * later changes made through selection() show up when Summarise, Print or ExportSheet is next
 * called. The summary rows live in the shared TdmDataAccess instance, while the totals line is
 * kept here. Print and ExportSheet pick their work by comparing the menu text itself and open the
 * queries an entry needs before passing the data on.
 */
#include "backoffice/finance/cashsummary/CashSummary.h"

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/finance/payables/FinanceScreens.h"
#include "backoffice/sales/cash/CashReports.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/general/SheetExport.h"
#include "backoffice/general/TillShifts.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/access/LoginSession.h"
#include "core/Tconexao.h"
#include "core/TdmDataAccess.h"
#include "core/Tparametro.h"
#include "report/Bands.h"

#include <QDir>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace cashsummary {

namespace {

// Turns a missing data module into an exception at the point of use, so callers work with a
// reference and need no null test.
TdmDataAccess& access()
{
    TdmDataAccess* a = TdmDataAccess::instance();
    if (!a)
        throw std::logic_error("o módulo de acesso a dados não foi criado");
    return *a;
}

} // namespace

// The average is divided out only for a positive total and at least one payment, so divInt is not
// given a zero. Four payments totalling 50,00 average 12,50; two payments totalling -10,00 keep
// that total but show a zero average.
QString TotalsLine(qint64 payments, Money total)
{
    const Money average = total.isPositive() && payments > 0 ? total.divInt(payments) : Money();
    return u"Pagtos.: "_s + report::formatMask(payments, u"###,###,##0") + u" "_s + u"Total: "_s + report::formatMask(total, u"###,###,##0.00")
           + u"  "_s + u"Ticket Médio: "_s + report::formatMask(average, u"###,###,##0.00");
}

// Only the reference is kept, so the TNucleo must outlive this object. No query runs yet: until
// the first Summarise the totals line is just "Total:".
CashSummary::CashSummary(TNucleo& nucleo) : m_nucleo(nucleo) {}

// These texts double as keys: Print and ExportSheet compare them whole, accents included. A
// caption changed here alone would end in their "not available" messages.
QStringList CashSummary::MenuEntries()
{
    return {u"Resumo do Caixa"_s,     u"Resumo de Caixa p/ Conferência"_s, u"Resumo de Recebimentos"_s, QString(),
            u"Analítico do Caixa"_s,  QString(),                           u"Itens de Troca"_s,         u"Itens de Troca com Avarias"_s,
            QString(),                u"Notas Canceladas"_s,               QString(),                   u"Lista de Cartões"_s,
            u"Lista de Cheques"_s,    u"Lista de Convênios"_s,             u"Lista de Crediários"_s};
}

QString CashSummary::date(const QDate& d) const { return d.toString(nucleo::ShortDateFormat()); }

QString CashSummary::module() { return login::session().systemName; }

// Starts from a fresh Selection, so an earlier till, operator or period is dropped and the hours
// return to 00:00 and 23:59. The order matters: the till is set before its shift is looked up, and
// the operator is settled before Summarise filters by it.
void CashSummary::Open(const QDate& today)
{
    m_selection = Selection();
    Tparametro& p = m_nucleo.parametro();
    m_selection.store = p.GetIdEstoqueAcabado();
    m_selection.start = m_selection.end = today;
    QString operatorCode;
    if (module() != u"WJX"_s) {
        // the till and the attendance: this computer's till and, with the
        // store known, the period and the operator of its open shift
        m_selection.till = p.GetCaixa();
        if (!m_selection.store.isEmpty()) {
            // Shifts are looked up by company, the store with "00" in front: store "01" is asked
            // for as "0001".
            const QString company = u"00"_s + m_selection.store;
            QString opened;
            // Field 2 is read as the shift's opening date and field 1 as its operator. The date
            // must be exactly day, month and four-digit year; a text with a time after it would
            // not parse and would leave the start at today.
            tillshifts::OpenShiftField(m_nucleo, 2, company, m_selection.till, opened);
            tillshifts::OpenShiftField(m_nucleo, 1, company, m_selection.till, operatorCode);
            const QDate start = QDate::fromString(opened.trimmed(), u"dd/MM/yyyy"_s);
            if (start.isValid())
                m_selection.start = start;
        }
    }
    // In the back office the code is still empty here, which simply clears the operator. The
    // result is not used: the summary runs even when the shift's operator was not found.
    CheckOperator(operatorCode);
    Summarise();
}

// Brings the code to the form the employee table is searched by, so "7" and "00007" find the same
// person. The selection changes even on a false return: an unknown code stays selected.
bool CashSummary::CheckOperator(const QString& typed)
{
    const QString code = typed.trimmed();
    if (code.isEmpty()) {
        m_selection.operatorCode.clear();
        m_selection.operatorName.clear();
        return true;
    }
    bool ok = false;
    const qlonglong n = code.toLongLong(&ok);
    // toLongLong accepts a sign, so "-3" parses and is turned away by the second test; "12A"
    // already fails the first.
    if (!ok || n < 0) {
        // the code stays as typed: the summary matches it as it stands
        m_selection.operatorCode = code;
        prompts::cancelBox(Prompt::Icon::Error, u"CÓDIGO INVÁLIDO!!!"_s, finance::Caption());
        return false;
    }
    // 42 becomes "00042". A number longer than five digits keeps its full length, because
    // rightJustified does not truncate by default.
    m_selection.operatorCode = QString::number(n).rightJustified(5, u'0');
    const QList<QSqlRecord> r = db::fetchAll(m_nucleo.conexao().GetAdoConnection(), u"SELECT Nomabv FROM tbFuncionarios WHERE Codfun = ?"_s,
                                             {m_selection.operatorCode});
    if (r.isEmpty()) {
        m_selection.operatorName.clear();
        prompts::cancelBox(Prompt::Icon::Warning, u"CÓDIGO NÃO LOCALIZADO!!!"_s, finance::Caption());
        return false;
    }
    m_selection.operatorName = r.first().value(0).toString();
    return true;
}

// A start and end on the same day pass. Neither Summarise nor Print calls this, so the caller
// decides when the period is checked.
bool CashSummary::CheckPeriod()
{
    if (m_selection.end < m_selection.start) {
        prompts::info(u"PERÍODO INVÁLIDO!!!\r\n \r\nDATA INICAL MAIOR QUE A DATA FINAL\r\nPOR FAVOR AJUSTE A MESMA."_s, finance::Caption());
        return false;
    }
    return true;
}

int CashSummary::Summarise()
{
    prompts::WaitNotice wait(u"Aguarde..."_s);
    const Selection& s = m_selection;
    const int n = access().OpenCashPaymentSummary(s.store, s.till, s.operatorCode, s.start.toString(u"dd/MM/yyyy"_s), s.end.toString(u"dd/MM/yyyy"_s));
    const RowSet& rows = access().qryResumoCaixa();
    const QSqlRecord* first = rows.isEmpty() ? nullptr : &rows.rows.first();
    // The overall count and sum are columns of the result, read from the first row alone; nothing
    // is added up here. An empty result still rewrites the line with zeros, so the previous
    // selection's figures do not linger.
    m_totals = TotalsLine(first ? first->value(u"ContPag"_s).toLongLong() : 0, first ? Money::fromDb(first->value(u"TotPag"_s)) : Money());
    return n;
}

// Refers to the data module's own set, not a snapshot: the next Summarise replaces what the
// reference shows.
const RowSet& CashSummary::rows() const { return access().qryResumoCaixa(); }

bool CashSummary::Print(const QString& entry, int output, bool eightyColumns)
{
    if (output < 0 || output > 3)
        return false;
    // Leaves before any report is prepared, since the sheet opens its own queries. A cancelled
    // folder choice or a failed write comes back as an empty path, and so as false.
    if (output == 2)
        return !ExportSheet(entry).isEmpty();
    const Selection& s = m_selection;
    // the reports take the workstation's short dates, the data module dd/mm/yyyy
    const QString start = date(s.start), end = date(s.end);
    const QString from = s.start.toString(u"dd/MM/yyyy"_s), to = s.end.toString(u"dd/MM/yyyy"_s);
    // True means the 40-column form: output 1 without eightyColumns is roll, output 3 never is,
    // whatever eightyColumns says.
    const bool roll = output != 3 && !eightyColumns;
    cashreports::CashReports reports(m_nucleo);
    TdmDataAccess& a = access();
    if (entry == u"Resumo do Caixa"_s || entry == u"Resumo de Caixa p/ Conferência"_s) {
        // The report calls below receive the selection but no rows, so the data module's queries
        // are opened for that selection first.
        a.OpenCashSummaryQueries(s.store, s.till, s.operatorCode, from, to);
        // Tested before the roll width, so the conference has the same layout for outputs 0, 1 and
        // 3.
        if (entry == u"Resumo de Caixa p/ Conferência"_s)
            reports.PreviewPeriodCashMovementCheck(s.store, s.operatorName, start, end);
        else if (!roll)
            reports.PreviewPeriodCashMovement(s.store, s.operatorName, start, end);
        else if (m_nucleo.parametro().GetRelatoriosResumoCaixaTDM())
            reports.PrintCashSummaryTdm40(s.store, s.till, s.operatorCode, s.operatorName, start, end, 40, true);
        else
            reports.PrintCashSummary40(s.store, s.till, s.operatorCode, s.operatorName, start, end, 40, true);
        return true;
    }
    if (entry == u"Analítico do Caixa"_s) {
        prompts::WaitNotice wait(u"Aguarde..."_s);
        a.OpenCashAnalytic(s.store, s.till, s.operatorCode, from, to, s.startHour, s.endHour, module(), QString());
        a.OpenCashSummaryQueries(s.store, s.till, s.operatorCode, from, to);
        // Closed by hand; otherwise the notice would last to the end of this block and still be up
        // during the preview.
        wait.close();
        reports.PreviewCashSalesAnalysis(s.store, s.till, s.operatorCode, s.operatorName, start, end, roll ? 40 : 80);
        return true;
    }
    if (entry == u"Notas Canceladas"_s) {
        // Outputs 0 and 1 both take the 40-column form here; eightyColumns plays no part.
        if (output == 3)
            reports.PreviewCancelledNotes(start, end, s.operatorName, s.store, s.till, s.startHour, s.endHour);
        else
            reports.PrintCancelledNotes40(start, end, s.operatorName, s.store, s.till, s.startHour, s.endHour);
        return true;
    }
    if (entry == u"Resumo de Recebimentos"_s) {
        TdmFinanceiro finance(m_nucleo);
        // The store goes in as a company code, "01" as "0001", and a blank one as a wildcard text.
        // The local finance object must last until the preview returns, because the report is
        // given its row set.
        finance.OpenReceiptsSummary(s.store.trimmed().isEmpty() ? u"%%"_s : u"00"_s + s.store.trimmed(), s.end, s.start);
        reports.PreviewReceiptsSummary(finance.qrResumoRecebimentos(), s.store.trimmed(), s.operatorCode, start, end);
        return true;
    }
    if (entry == u"Itens de Troca"_s || entry == u"Itens de Troca com Avarias"_s) {
        TdtmProduto produto(m_nucleo);
        produto.OpenExchangedProducts(s.store, s.till, s.operatorCode, s.startHour, s.endHour, s.start, s.end,
                                      entry == u"Itens de Troca com Avarias"_s);
        // The query gives a plain list, while the report takes a RowSet.
        RowSet items;
        items.rows = produto.qrProdutoTroca();
        reports.PreviewExchangedProducts(items, start, end);
        return true;
    }
    // The four calls below take the operator before the store and till, unlike those of the data
    // module. All three are strings, so a swapped order would still compile.
    TdtmVenda venda(m_nucleo);
    if (entry == u"Lista de Cartões"_s) {
        venda.OpenCardReceivables(s.operatorCode, s.store, s.till, from, to);
        reports.PreviewCards(venda.qrCartoes(), roll ? 40 : 80, s.store, s.till, s.operatorName, start, end);
        return true;
    }
    if (entry == u"Lista de Cheques"_s) {
        venda.OpenChequeReceivables(s.operatorCode, s.store, s.till, from, to);
        reports.PreviewInstalments(cashreports::InstalmentList::Cheques, venda.qrCheques(), s.store, s.operatorName, start, end);
        return true;
    }
    if (entry == u"Lista de Crediários"_s) {
        venda.OpenStoreCreditReceivables(s.operatorCode, s.store, s.till, from, to);
        reports.PreviewInstalments(cashreports::InstalmentList::StoreCredit, venda.qrCred(), s.store, s.operatorName, start, end);
        return true;
    }
    if (entry == u"Lista de Convênios"_s) {
        // the agreement list has a sheet layout only: the text outputs print
        // it, as the cheque and store-credit lists do theirs
        venda.OpenAgreementReceivables(s.operatorCode, s.store, s.till, from, to);
        reports.PreviewInstalments(cashreports::InstalmentList::Agreements, venda.qrConv(), s.store, s.operatorName, start, end);
        return true;
    }
    // Any text not matched above ends here, the empty separators included.
    prompts::info(u"\""_s + entry + u"\" NÃO ESTÁ DISPONÍVEL NESTA TELA."_s, finance::Caption());
    return false;
}

// Gathers rows and columns, asks for the folder, then writes. An entry without a sheet is thus
// refused before a folder is asked for, and a cancelled choice comes after the query has run.
QString CashSummary::ExportSheet(const QString& entry)
{
    const Selection& s = m_selection;
    const QString from = s.start.toString(u"dd/MM/yyyy"_s), to = s.end.toString(u"dd/MM/yyyy"_s);
    TdtmVenda venda(m_nucleo);
    QString name;
    QList<QSqlRecord> rows;
    QList<sheets::Column> columns;
    // the receivables lists: their instalment value is the money column
    auto instalments = [&](const RowSet& set) {
        rows = set.rows;
        columns = sheets::AllFields(rows, {u"ValParc"_s});
    };
    if (entry == u"Resumo do Caixa"_s) {
        name = u"RESUMO DE CAIXA"_s;
        // Queries again so that the sheet follows the present selection even if the screen was not
        // refreshed; the totals line is renewed with it.
        Summarise();
        // The local list named rows hides the method, hence this->.
        rows = this->rows().rows;
        columns = {{u"Codope"_s, u"Codope"_s}, {u"Descri"_s, u"Descri"_s}, {u"Notas"_s, u"Notas"_s}, {u"Soma"_s, u"Soma"_s, true},
                   {u"Media"_s, u"Media"_s, true}};
    } else if (entry == u"Resumo de Caixa p/ Conferência"_s) {
        name = u"RESUMO DE CAIXA PARA CONFERENCIA"_s;
        access().OpenCashSummaryQueries(s.store, s.till, s.operatorCode, from, to);
        rows = access().spConsVendas().rows;
        columns = sheets::AllFields(rows, {u"Soma"_s, u"Desconto"_s, u"Media"_s, u"TotDin"_s});
    } else if (entry == u"Analítico do Caixa"_s) {
        name = u"ANALITICO DE CAIXA"_s;
        prompts::WaitNotice wait(u"Aguarde..."_s);
        access().OpenCashAnalytic(s.store, s.till, s.operatorCode, from, to, s.startHour, s.endHour, module(), QString());
        rows = access().spAnaliticoCaixa().rows;
        columns = sheets::AllFields(rows, {u"Soma"_s, u"Desconto"_s, u"Media"_s});
    } else if (entry == u"Notas Canceladas"_s) {
        name = u"NOTAS CANCELADAS"_s;
        venda.OpenCancelledDocuments(s.store, s.till, date(s.start), date(s.end), s.startHour, s.endHour);
        rows = venda.sp_NotasCancel().rows;
        columns = sheets::AllFields(rows, {u"Valor_Nota"_s});
    } else if (entry == u"Lista de Cartões"_s) {
        name = u"LISTA DE CARTÕES"_s;
        venda.OpenCardReceivables(s.operatorCode, s.store, s.till, from, to);
        instalments(venda.qrCartoes());
    } else if (entry == u"Lista de Cheques"_s) {
        name = u"LISTA DE CHEQUES"_s;
        venda.OpenChequeReceivables(s.operatorCode, s.store, s.till, from, to);
        instalments(venda.qrCheques());
    } else if (entry == u"Lista de Convênios"_s) {
        name = u"LISTA DE CONVENIOS"_s;
        venda.OpenAgreementReceivables(s.operatorCode, s.store, s.till, from, to);
        instalments(venda.qrConv());
    } else if (entry == u"Lista de Crediários"_s) {
        name = u"LISTA DE CREDIARIOS"_s;
        venda.OpenStoreCreditReceivables(s.operatorCode, s.store, s.till, from, to);
        instalments(venda.qrCred());
    } else {
        prompts::info(u"A EXPORTAÇÃO PARA PLANILHA DESTE RELATÓRIO NÃO ESTÁ DISPONÍVEL."_s, finance::Caption());
        return {};
    }
    // Both callbacks are optional, and calling an empty std::function would throw. An unset
    // chooseFolder counts as a cancelled choice.
    const QString folder = chooseFolder ? chooseFolder() : QString();
    if (folder.isEmpty())
        return {};
    // The name depends on the entry alone: another period exported to the same folder targets the
    // same file, and only the heading line tells them apart.
    const QString path = QDir(folder).filePath(name + u".xlsx"_s);
    // Only the writing is guarded; exceptions from the queries above pass on to the caller. A
    // failed write returns before openFile is reached.
    try {
        sheets::WriteSheet(path, {name + u" - PERÍODO: "_s + from + u" à "_s + to}, columns, rows);
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()), finance::Caption());
        return {};
    }
    if (openFile)
        openFile(path);
    return path;
}

} // namespace cashsummary
