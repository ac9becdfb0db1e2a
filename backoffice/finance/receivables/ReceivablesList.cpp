/*
 * Runs the receivables list and the actions on its rows. The finance module holds the row set and
 * refills it from the list state, which also carries the keys of the row to return to. Actions
 * that write to the database work on copies of the rows, have the finance module confirm that each
 * is still as listed, add an audit entry in the same transaction and reload afterwards. Row
 * numbers are positions in the current row set, so a reload can make earlier ones stale. Preparing
 * a settlement writes nothing to the database; it leaves totals in the shared settlement context.
 */
#include "backoffice/finance/receivables/ReceivablesList.h"

#include "backoffice/finance/payables/SettlementContext.h"
#include "backoffice/registers/GeneralReceipt.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/RowLocks.h"
#include "core/TNucleo.h"
#include "core/TextRoutines.h"
#include "core/Tparametro.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;
using finance::MoneyOf;

namespace receivables {

// Built on the first call and kept for the life of the program, so the reference stays valid. Each
// pair is a record field and its heading; codpag has an empty heading.
const QList<ColumnInfo>& Columns()
{
    static const QList<ColumnInfo> columns{
        {u"numlote"_s, u"Doc."_s},       {u"dtemissao"_s, u"Emissão"_s},  {u"venc"_s, u"Venc."_s},        {u"numparc"_s, u"Prc."_s},
        {u"Nomcli"_s, u"Cliente"_s},     {u"Cobrador"_s, u"Cobrador"_s},  {u"Operacao"_s, u"Pagto."_s},   {u"Valor"_s, u"Valor"_s},
        {u"TotJuros"_s, u"Juros"_s},     {u"Protesto"_s, u"Cartório"_s},  {u"Desconto"_s, u"Desc."_s},    {u"ValorLiq"_s, u"Total"_s},
        {u"VlrpagTot"_s, u"Vl.Pago"_s},  {u"vlrAberto"_s, u"Vl.Aberto"_s}, {u"dtapag"_s, u"DT.Pag."_s},   {u"codpag"_s, QString()},
        {u"DiasAtrazo"_s, u"Dias"_s},    {u"stcf"_s, u"Fin."_s},          {u"Observacao"_s, u"Observação"_s}};
    return columns;
}

// The settled test comes first, so a paid instalment never shows as overdue. With today at 10 May,
// a due date of 9 May is Overdue and 10 May is still Open; a missing date counts as Open too.
RowState StateOf(const QSqlRecord& row, const QDate& today)
{
    if (row.value(u"stcf"_s).toInt() != 0)
        return RowState::Settled;
    const QDate due = db::toDate(row.value(u"venc"_s));
    return due.isValid() && due < today ? RowState::Overdue : RowState::Open;
}

ReceivablesList::ReceivablesList(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session, ReceivablesListState& state)
    : m_nucleo(nucleo), m_finance(finance), m_session(std::move(session)), m_state(state)
{
}

QStringList ReceivablesList::HelpLines()
{
    return {u"INS  - Inserir"_s, u"DEL - Excluir"_s,
            u"F2 - Ajustar Parcela   F3 - Relatório   F4 - Recibo   F5 - Pesquisa   F7 - Carta Cobrança   F8 - Baixar"_s,
            u"F9 - Estornar   F10 - Prorrogar   F11 - Pagtos.   F12 - Analítico"_s};
}

// Puts the state back to the current month by due date for the own company, so filters from an
// earlier visit do not carry over.
void ReceivablesList::Open(const QDate& today)
{
    ReceivablesListState& s = m_state;
    Tparametro& p = m_nucleo.parametro();
    s.PeriodStart = QDate(today.year(), today.month(), 1);
    // Needs PeriodStart set first, as the month length is taken from it: 15 February 2024 gives 1
    // to 29 February.
    s.PeriodEnd = QDate(today.year(), today.month(), s.PeriodStart.daysInMonth());
    s.PaymentFormText.clear();
    s.CustomerName.clear();
    s.CustomerCode.clear();
    s.CustomerDocument.clear();
    // The code is the parameter behind a fixed prefix, so 1 becomes 001.
    s.CompanyCode = u"00"_s + p.GetIdEstoqueAcabado();
    s.CompanyName = p.GetCompanyNomfan();
    s.SellerName.clear();
    s.CollectorName.clear();
    s.DocumentNumber.clear();
    s.OrderColumn = -1;
    s.EntryCompany.clear();
    s.EntrySeller.clear();
    // Kept as text in the date order of the parameter, unlike the period, which is stored as
    // dates.
    s.EntryEmissionDate = finance::DateText(today, p.GetGeralPadraoConfigWin());
    s.AccountFrom = u"0"_s;
    s.AccountTo = u"999999999999999"_s;
    s.SettledOnly = 0;
    s.OpenOnly = 0;
    s.ByDueDate = 1;
    s.ByEmissionDate = 0;
    s.ByPaymentDate = 0;
    Ativa_Consulta_ContaReceber();
    // Set after the reload, so the query above still runs with the previous value of the flag.
    s.FilterOn = true;
}

// The other methods come here to refill the rows after changing the state or the database. The
// notice is a named object so that it lives until the query returns; an unnamed one would be
// destroyed at once.
void ReceivablesList::Ativa_Consulta_ContaReceber()
{
    const prompts::WaitNotice wait(u"Aguarde..."_s);
    m_finance.OpenReceivables(m_state);
}

// Sorting is left to the query: the column is stored and the rows are fetched again, so the order
// also holds for later reloads.
void ReceivablesList::Ordena_Lista(int column)
{
    m_state.OrderColumn = column;
    Ativa_Consulta_ContaReceber();
}

// A position outside the row set is ignored and the current row stays as it is.
void ReceivablesList::setCurrent(int row)
{
    RowSet& r = m_finance.qrContasReceber();
    if (row >= 0 && row < r.count())
        r.current = row;
}

// Must run before the reload that is meant to find the row again, because it reads the old record.
// The keys hold no instalment number, so instalments of one title can share them.
void ReceivablesList::keep(const QSqlRecord& r)
{
    m_state.LocateTitle = r.value(u"numtit"_s).toString();
    m_state.LocateCustomer = r.value(u"codcli"_s).toString();
    m_state.LocateSeller = r.value(u"codcre"_s).toString();
    m_state.LocateCompany = r.value(u"codemp"_s).toString();
}

void ReceivablesList::RememberCurrent()
{
    if (const QSqlRecord* r = currentRow())
        keep(*r);
}

// With an empty list the keys from before remain, as they do in RememberCurrent when there is no
// current row.
void ReceivablesList::RememberLast()
{
    if (!rows().isEmpty())
        keep(rows().rows.last());
}

// Returns copies, so callers can go on using the records while boxes are open. The positions must
// belong to the row set as it stands now.
QList<QSqlRecord> ReceivablesList::recordsOf(const QList<int>& rows) const
{
    QList<QSqlRecord> out;
    for (int r : rows)
        out << rowAt(r);
    return out;
}

bool ReceivablesList::DeleteCurrent()
{
    const QSqlRecord* current = currentRow();
    // An instalment with nothing left open is refused, and so is the case of no current row.
    if (!current || !MoneyOf(*current, u"vlrAberto"_s).isPositive()) {
        finance::ShowBlocked(u"EXCLUSÃO (DEL)"_s);
        return false;
    }
    // The pointer leads into the list's row set, so the record is copied before the box opens.
    const QSqlRecord r = *current;
    if (!prompts::confirm(u"Deseja realmente Excluir este Item"_s, u"Exclusão"_s, false))
        return false;
    try {
        // Declared inside the try, so the transaction object is already gone when the handler
        // shows its warning and reloads.
        db::Transaction tx(m_finance.Connection());
        // Must come before the delete: if it throws, nothing has been changed and the handler
        // shows the list afresh.
        m_finance.RequireInstallmentAsListed(TdmFinanceiro::ListedOf(r));
        m_finance.DeleteReceivableInstallment(r.value(u"idxcr1"_s).toInt());
        // Shares the transaction with the delete, so both are committed together. The texts come
        // from the copy, since the row itself has just been deleted.
        m_finance.WriteAudit(m_session.system, m_session.user,
                             u"Excl. a Conta a Receber - Emp.:"_s + r.value(u"codemp"_s).toString() + u" Cliente:"_s
                                 + r.value(u"codcli"_s).toString() + u" Vendedor:"_s + r.value(u"codcre"_s).toString() + u" Vlr.:"_s
                                 + MoneyOf(r, u"Valor"_s).toPlainText() + u" idxcr1: "_s + r.value(u"idxcr1"_s).toString()
                                 + u" idxcr0: "_s + r.value(u"idxcr0"_s).toString() + u" NumLote: "_s + r.value(u"numlote"_s).toString()
                                 + u" dtEmissao: "_s + finance::ShortDate(r.value(u"dtemissao"_s)) + u" Parcela: "_s
                                 + r.value(u"numparc"_s).toString());
        tx.commit();
    } catch (const db::ChangedElsewhere& e) {
        prompts::warning(e.message(), finance::Caption());
        keep(r);
        Ativa_Consulta_ContaReceber();
        return false;
    }
    // The deleted instalment's keys can still fit another instalment of the same title, which lets
    // the list return to that title.
    keep(r);
    Ativa_Consulta_ContaReceber();
    return true;
}

// Asks the finance module for the balance by idxcr1 instead of trusting the amount shown in the
// row, which may be older. No current row gives false.
bool ReceivablesList::CurrentHasBalance()
{
    const QSqlRecord* r = currentRow();
    return r && m_finance.GetInstallmentBalance(r->value(u"idxcr1"_s).toInt()).isPositive();
}

// Adds up the chosen rows in the shared settlement context. A settled row warns, is left out and
// turns the result to false, but the rows after it are still added; the context therefore holds
// totals even when the result is false, and callers must test it. An empty choice also gives
// false.
bool ReceivablesList::PrepareSettlement(const QList<int>& rows)
{
    settlement::Context& c = settlement::Context::instance();
    // The context is a single shared instance, so totals from an earlier settlement would
    // otherwise be added to.
    c.clear();
    c.mode = 2;
    Tparametro& p = m_nucleo.parametro();
    const Money rate = p.GetWJXTaxaPadraoparaRecebimentos().round2();
    const Money fineRate = p.GetWJXTaxaMultaParaRecebimentos().round2();
    bool allowed = !rows.isEmpty();
    for (const QSqlRecord& r : recordsOf(rows)) {
        if (r.value(u"stcf"_s).toInt() != 0) {
            prompts::warning(u"TÍTULO JÁ CONFIRMADO!!!\r\nTÍTULO: "_s + r.value(u"numtit"_s).toString() + u" Cliente: "_s
                                 + r.value(u"Nomcli"_s).toString()
                                 + u"\r\nPOR FAVOR CHEQUE ESTE TÍTULO POIS O MESMO\r\nJÁ SE ENCONTRA CONFIRMADO."_s,
                             finance::Caption());
            allowed = false;
            continue;
        }
        // Overwritten by each unsettled row, so with several rows the due date of the last one
        // remains.
        c.due = db::toDate(r.value(u"venc"_s));
        const int days = r.value(u"DiasAtrazo"_s).toInt();
        if (!MoneyOf(r, u"VlrpagTot"_s).isZero()) {
            const Money saldo = MoneyOf(r, u"saldo"_s);
            // Once something has been paid, the remaining saldo and not the original value is what
            // counts as open and bears interest.
            c.open += saldo;
            if (days > 0)
                c.interest += TdmFinanceiro::RateOf(saldo, rate, 3000) * days;
            c.notary = Money();
            c.discount = Money();
        } else {
            const Money value = MoneyOf(r, u"Valor"_s);
            // Interest is calculated only with a positive rate, a late row and a payment form that
            // charges it. If one of these fails, the amount stored in TotJuros is used instead.
            if (rate.isPositive() && days > 0 && m_finance.GetPaymentFormChargesInterest(r.value(u"codope"_s).toString()))
                c.interest += TdmFinanceiro::RateOf(value, rate, 3000) * days;
            else
                c.interest += MoneyOf(r, u"TotJuros"_s).round2();
            // A positive fine rate replaces the amount stored in Protesto; the two are never added
            // together for one row.
            c.notary += fineRate.isPositive() ? TdmFinanceiro::RateOf(value, fineRate, 100) : MoneyOf(r, u"Protesto"_s).round2();
            c.open += value;
            c.discount = (c.discount + MoneyOf(r, u"Desconto"_s)).round2();
        }
    }
    return allowed;
}

// Every row has its own question and its own transaction. Answering no skips just that row, while
// a row changed elsewhere ends the loop; reversals already committed stay in place.
void ReceivablesList::ReverseReceipts(const QList<int>& rows)
{
    const QSqlRecord* current = currentRow();
    if (!current || !MoneyOf(*current, u"VlrpagTot"_s).isPositive()) {
        finance::ShowBlocked(u"ESTORNO DE PAGAMENTO (F9)"_s, u"NÃO EXISTE VALOR A SER ESTORNADO."_s);
        Ativa_Consulta_ContaReceber();
        return;
    }
    for (const QSqlRecord& r : recordsOf(rows)) {
        if (!prompts::confirm(u"Deseja Realmente Estornar este Recebimento?"_s, u"Contas a Receber"_s, false))
            continue;
        const int id = r.value(u"idxcr1"_s).toInt();
        // Opened after the answer, so no transaction waits on the confirmation box.
        db::Transaction tx(m_finance.Connection());
        try {
            m_finance.RequireInstallmentAsListed(TdmFinanceiro::ListedOf(r));
        } catch (const db::ChangedElsewhere& e) {
            prompts::warning(e.message(), finance::Caption());
            break;
        }
        m_finance.ReverseReceivableSettlement(id, m_session.user, m_session.system);
        // The amount to take back comes from the listed row, which is why the row has to be
        // confirmed as unchanged first.
        m_finance.ReverseStoreCashForInstallment(r.value(u"numlote"_s).toString(), r.value(u"numparc"_s).toString(),
                                                 MoneyOf(r, u"VlrpagTot"_s), id, m_session.user, QString(), r.value(u"Nomcli"_s).toString());
        m_finance.WriteAudit(m_session.system, m_session.user,
                             u"Estonando. a Conta a Receber - Emp.:"_s + r.value(u"codemp"_s).toString() + u" Cliente:"_s
                                 + r.value(u"codcli"_s).toString() + u" Vendedor:"_s + r.value(u"codcre"_s).toString() + u" Vlr.:"_s
                                 + MoneyOf(r, u"Valor"_s).toPlainText() + u" Num.:"_s + r.value(u"numlote"_s).toString());
        tx.commit();
    }
    Ativa_Consulta_ContaReceber();
}

// Without a current row the answer is false and no box appears. It looks at the current row alone;
// ExtendDueDate skips settled ones among the chosen rows itself.
bool ReceivablesList::ExtensionAllowed()
{
    const QSqlRecord* r = currentRow();
    if (r && r->value(u"stcf"_s).toInt() != 0) {
        finance::ShowBlocked(u"PRORROGAÇÃO DE TÍTULO (F10)"_s, u"VOCÊ NÃO PODE REALIZAR EM UM TÍTULO\r\nCOM RECEBIMENTO JÁ CONFIRMADO."_s);
        return false;
    }
    return r != nullptr;
}

// Uses one transaction for all rows, unlike ReverseReceipts: if the third row turns out to be
// changed, the commit is never reached for the first two either.
void ReceivablesList::ExtendDueDate(const QList<int>& rows, const QDate& due)
{
    // An invalid date skips the whole try block, and the list is still reloaded.
    if (due.isValid()) try {
        db::Transaction tx(m_finance.Connection());
        for (const QSqlRecord& r : recordsOf(rows)) {
            // a settled instalment keeps the date it was received by
            if (r.value(u"stcf"_s).toInt() != 0)
                continue;
            m_finance.RequireInstallmentAsListed(TdmFinanceiro::ListedOf(r));
            m_finance.SyncSaleInstallmentDueDate(r.value(u"idxcr1"_s).toInt(), due);
            m_finance.WriteAudit(m_session.system, m_session.user,
                                 u"Prorrogando data de vencimento a Conta a Receber - Emp.:"_s + r.value(u"codemp"_s).toString()
                                     + u" Cliente:"_s + r.value(u"codcli"_s).toString() + u" Vendedor:"_s + r.value(u"codcre"_s).toString()
                                     + u" Vlr.:"_s + MoneyOf(r, u"Valor"_s).toPlainText() + u" Num.:"_s + r.value(u"numlote"_s).toString());
        }
        tx.commit();
    } catch (const db::ChangedElsewhere& e) {
        prompts::warning(e.message(), finance::Caption());
    }
    Ativa_Consulta_ContaReceber();
}

report::Document ReceivablesList::ReceiptDocument(const QDate& today)
{
    report::Document doc = report::Document::a4Portrait();
    doc.title = u"RECIBO"_s;
    const QSqlRecord* current = currentRow();
    // Without a current row an empty record is used, so the form is still built, with its row
    // texts blank.
    const QSqlRecord r = current ? *current : QSqlRecord();
    // Figures and words are both printed from this one amount, so they cannot disagree.
    const Money amount = MoneyOf(r, u"ValorLiq"_s);
    report::Page& page = doc.pages.emplace_back();
    // A4 is 210 mm wide, so 15 plus 180 leaves an equal margin of 15 on the right.
    const double left = 15, width = 180;
    page.frame(QRectF(left - 3, 10, width + 6, 120), 0.4);
    const QString logoFile = m_nucleo.parametro().GetGeralImagemRecibo().trimmed();
    if (!logoFile.isEmpty()) {
        const QImage logo = LoadReceiptLogo(logoFile);
        // The height follows the proportions at a width of 60: a 600 by 200 image gets 20, a 300
        // by 150 one would need 30 and is held to 25. That ends at 38, just above the heading at
        // 40. The max avoids a division by zero.
        if (!logo.isNull())
            page.picture(QRectF(left, 13, 60, std::min(25.0, 60.0 * logo.height() / std::max(1, logo.width()))), logo);
    }
    const report::TextStyle body = report::textStyle(10);
    const report::TextStyle bold = report::textStyle(10, true);
    page.text(QRectF(left, 40, width, 10), u"RECIBO"_s, report::textStyle(18, true, report::Align::Center));
    page.text(QRectF(left + 110, 40, 20, 8), u"R$"_s, report::textStyle(12, true, report::Align::Right));
    page.text(QRectF(left + 130, 40, 50, 8), amount.format(u"###,###,##0.00"), report::textStyle(12, true, report::Align::Right));
    page.text(QRectF(left, 56, 50, 6), u"Recebi(emos) do(s) Sr.(s)"_s, body);
    // QSqlRecord finds fields without regard to case, so nomcli and Nomcli name the same column.
    page.text(QRectF(left + 50, 56, width - 50, 6), r.value(u"nomcli"_s).toString(), bold);
    page.text(QRectF(left, 64, 35, 6), u"a importância de"_s, body);
    // This box and the one for Historico are 12 high instead of 6, leaving room for longer texts
    // before the next row.
    page.text(QRectF(left + 35, 64, width - 35, 12), textroutines::AmountInWords(amount), bold);
    page.text(QRectF(left, 78, 30, 6), u"referente a:"_s, body);
    page.text(QRectF(left + 30, 78, width - 30, 12), r.value(u"Historico"_s).toString(), body);
    page.text(QRectF(left, 92, 80, 6), r.value(u"numlote"_s).toString() + u" / "_s + r.value(u"numparc"_s).toString(), body);
    page.text(QRectF(left + 90, 92, 90, 6), u"Vencimento: "_s + finance::ShortDate(r.value(u"venc"_s)), body);
    page.text(QRectF(left, 108, width, 6), ReceiptDateLine(m_nucleo.parametro().GetCompanyNomeMunic(), today),
              report::textStyle(10, false, report::Align::Right));
    page.line({left + 90, 124}, {left + width, 124});
    return doc;
}

} // namespace receivables
