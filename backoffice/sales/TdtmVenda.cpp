/*
 * Works on sale documents and on the till session that leads up to them. A session is keyed by
 * terminal and session in Orc2, tbPagamento and tbTitulo; a finished document is keyed by number,
 * store, status and date in Notven and Iteven, and its payments and receivables by number, store
 * and date in Notven3 and tbContasReceber. The Open methods load a row set kept in the object,
 * place its cursor and return the row count, so a later load of the same set replaces what a
 * caller was reading. SetLastPaymentChange works on the loaded payments and therefore needs
 * OpenSessionPayments first. Numbering, loyalty and receivables rules are delegated to their own
 * helpers over the connection chosen here.
 */
#include "backoffice/sales/TdtmVenda.h"

#include "backoffice/general/DocumentNumbering.h"
#include "backoffice/sales/ExchangeLines.h"
#include "backoffice/sales/DocumentReceivables.h"
#include "backoffice/general/LoyaltyLedger.h"
#include "core/Counters.h"
#include "core/ProcedureCall.h"
#include "core/Db.h"
#include "core/StatementCache.h"
#include "core/StepTransaction.h"
#include "core/ItemNumber.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"

#include <QSqlField>

namespace {

// The four values must be bound as number, store, status, date, which is not the order in which
// most methods here take their arguments. The columns carry no alias, so this suits statements on
// Notven alone; the joined queries use documentKeyOf.
QString documentWhere()
{
    return QStringLiteral("Numnfi = ? AND Codloj = ? AND Status = ? AND Dtanfi = ?");
}

QList<QSqlRecord> rowsOf(QSqlDatabase db, const QString& sql, const QVariantList& params) { return db::fetchAll(db, sql, params); }

} // namespace

TdtmVenda::TdtmVenda(TNucleo& nucleo) : m_nucleo(nucleo), m_log(nucleo) {}

// Ties the object to a given connection. The separate flag, not the state of the handle, decides
// which one connection() returns, so a closed or invalid handle passed here is not replaced by the
// shared one.
TdtmVenda::TdtmVenda(TNucleo& nucleo, QSqlDatabase connection)
    : m_nucleo(nucleo), m_connection(connection), m_ownConnection(true), m_log(nucleo)
{
}

// Without a connection of its own the object asks conexao() again on each call instead of keeping
// the handle. Code that needs several statements in one transaction must therefore fetch it once
// and pass that same handle along.
QSqlDatabase TdtmVenda::connection() const { return m_ownConnection ? m_connection : m_nucleo.conexao().GetAdoConnection(); }

// The audit log is built from the nucleus alone in both constructors, so the connection given to
// the second one is not passed to it.
void TdtmVenda::log(const QString& system, const QString& user, const QString& text) { m_log.WriteSystemLog(system, user, text); }

// ---------------------------------------------------------------- numbering

void TdtmVenda::AssignNextDocumentNumber(const QString& store, const QString& terminal, const QString& year, int status,
                                         QString& number)
{
    // Only this overload reads the configured mode; the other takes it from the caller and applies
    // the same rule.
    AssignNextDocumentNumber(m_nucleo.parametro().GetModoCaixa(), store, terminal, year, status, number);
}

// Mode 0 numbers by terminal and any other value by store; in store mode the terminal is ignored.
// Both branches write the result into number.
void TdtmVenda::AssignNextDocumentNumber(int mode, const QString& store, const QString& terminal, const QString& year, int status,
                                         QString& number)
{
    if (mode != 0)
        NextStoreNumber(store, year, status, number);
    else
        NextTerminalNumber(store, terminal, year, status, number);
}

// Must choose between store and terminal numbering exactly as AssignNextDocumentNumber does, or
// the number shown beforehand would come from a different sequence than the one assigned.
// Taking::Peek is the only difference in the calls.
QString TdtmVenda::PeekNextDocumentNumber(const QString& store, const QString& terminal, const QString& year, int status)
{
    using salesnumbers::Taking;
    if (m_nucleo.parametro().GetModoCaixa() != 0)
        return salesnumbers::NextStoreNumber(connection(), store, year, status, Taking::Peek);
    return salesnumbers::NextTerminalNumber(connection(), store, terminal, year, status, Taking::Peek);
}

void TdtmVenda::NextStoreNumber(const QString& store, const QString& year, int status, QString& number)
{
    number = salesnumbers::NextStoreNumber(connection(), store, year, status);
}

void TdtmVenda::NextTerminalNumber(const QString& store, const QString& terminal, const QString& year, int status,
                                   QString& number)
{
    number = salesnumbers::NextTerminalNumber(connection(), store, terminal, year, status);
}

// ---------------------------------------------------------------- document lock

QString TdtmVenda::DocumentOpenElsewhereText()
{
    return QStringLiteral("Documento aberto em outro Aplicativo do sistema! Verifique antes de continuar.");
}

// Sets the flag whatever its present value, so it cannot tell whether another program already
// holds the document. Use OpenDocumentExclusive where that matters.
void TdtmVenda::MarkDocumentOpen(const QString& store, const QString& number, const QDateTime& date, int status,
                                 const QString& user, const QString& system, const QString& auditText)
{
    QSqlDatabase d = connection();
    db::exec(d, QStringLiteral("UPDATE Notven SET NotaAberta = 1 WHERE ") + documentWhere(),
             {number, store, status, date});
    log(system, user, auditText);
}

// Reports the flag without changing it. A missing document, a NULL flag and a failed read all give
// false, and the audit text is written in each of these cases. Testing here and then calling
// MarkDocumentOpen leaves a gap between the two steps; OpenDocumentExclusive has none.
bool TdtmVenda::ReadDocumentOpenFlag(const QString& store, const QString& number, const QDateTime& date, int status,
                                     const QString& user, const QString& system, const QString& auditText)
{
    bool open = false;
    try {
        QSqlDatabase d = connection();
        open = db::scalar(d, QStringLiteral("SELECT NotaAberta FROM Notven WHERE ") + documentWhere(),
                          {number, store, status, date})
                   .toInt()
               == 1;
    } catch (const db::Error&) {
        open = false;
    }
    log(system, user, auditText);
    return open;
}

// Takes the document for this program and returns true only if this call turned the flag on. The
// caller that got true has to call ReleaseDocument later, since nothing here clears the flag by
// itself.
bool TdtmVenda::OpenDocumentExclusive(const QString& store, const QString& number, const QDateTime& date, int status,
                                      const QString& user, const QString& system, const QString& auditText)
{
    QSqlDatabase d = connection();
    // test and mark in one statement: of two programs only one changes the row
    const int taken = db::execAffected(d,
                                       QStringLiteral("UPDATE Notven SET NotaAberta = 1 WHERE coalesce(NotaAberta, 0) = 0 AND ")
                                           + documentWhere(),
                                       {number, store, status, date});
    // Logged before the outcome is tested, so refused attempts leave an audit line too.
    log(system, user, auditText);
    // No row changed means the flag was already 1 or no document has this key; the user sees the
    // same warning for both.
    if (taken == 0) {
        prompts::warning(DocumentOpenElsewhereText());
        return false;
    }
    return true;
}

// Clears the flag without checking who set it and without an audit line, so only the program that
// took the document should call it.
void TdtmVenda::ReleaseDocument(const QString& store, const QString& number, const QDateTime& date, int status)
{
    QSqlDatabase d = connection();
    db::exec(d, QStringLiteral("UPDATE Notven SET NotaAberta = 0 WHERE ") + documentWhere(),
             {number, store, status, date});
}

// ---------------------------------------------------------------- work lines

int TdtmVenda::CountCartLines(const QString& terminal, const QString& session, const QString& troca)
{
    // A line whose deletado is NULL counts as live. The troca value separates the kinds of line in
    // one cart, so each kind is counted by its own call.
    return db::scalar(connection(),
                      QStringLiteral("SELECT COUNT(*) FROM Orc2 WHERE terminal = ? AND sessao = ? AND troca = ? AND "
                                     "coalesce(deletado, 0) = 0"),
                      {terminal, session, troca})
        .toInt();
}

void TdtmVenda::PurgeEmptyCartLines(const QString& terminal, const QString& session)
{
    // run for every total of the cart: one kept statement (atomic by itself)
    db::runKept(connection(), QStringLiteral("DELETE FROM Orc2 WHERE ") + EmptyCartLinesCondition(), {terminal, session});
}

// Expects terminal and session as its two values, in that order. The text has an OR at its top
// level, so a statement that joins it to another condition with AND must put it in brackets, or
// the codprd IS NULL part would escape the added condition.
QString TdtmVenda::EmptyCartLinesCondition()
{
    // the lines without a product of any cart and the blank ones of this cart
    return QStringLiteral("codprd IS NULL OR (terminal = ? AND sessao = ? AND codprd = '')");
}

// Sums the cart and picks the part for one troca value: mode B gives its gross, L its total. Any
// other mode, and a failed read, gives zero, so a zero result does not prove that the cart is
// empty.
Money TdtmVenda::GetCartTotal(const QString& terminal, const QString& session, const QString& troca, const QString& mode)
{
    try {
        const CartSums sums = SumCart(terminal, session).of(troca);
        if (mode == QStringLiteral("B"))
            return sums.gross;
        if (mode == QStringLiteral("L"))
            return sums.total;
    } catch (const db::Error&) {
    }
    return Money();
}

// Returns the gross of the S lines only and, as a side effect, records whether the cart has E
// lines of positive gross. With S lines of 100.00 and E lines of 30.00 it returns 100.00 and sets
// the flag to true; the 30.00 is not subtracted.
Money TdtmVenda::GetCartSaleTotal(const QString& terminal, const QString& session)
{
    const Money sold = GetCartTotal(terminal, session, QStringLiteral("S"), QStringLiteral("B"));
    m_exchangeSale = GetCartTotal(terminal, session, QStringLiteral("E"), QStringLiteral("B")).isPositive();
    // The function returns a reference, so this assignment changes the flag shared by the whole
    // process as well as the member set just above.
    HasExchangeLines() = m_exchangeSale;
    return sold;
}

// ---------------------------------------------------------------- temporary payments

int TdtmVenda::OpenSessionPayments(const QString& terminal, const QString& session)
{
    // Ordering by Item makes the last row the payment added most recently, and the cursor is left
    // there.
    m_payments.rows = rowsOf(connection(),
                             QStringLiteral("SELECT * FROM tbPagamento WHERE idTerminal = ? AND idSessao = ? ORDER BY Item"),
                             {terminal, session});
    m_payments.last();
    return m_payments.count();
}

// With reopen false the rows already loaded in m_payments stay as they were although the table no
// longer has them. Use that only when the loaded set will not be read again before the next load.
void TdtmVenda::ClearSessionPayments(const QString& terminal, const QString& session, bool reopen)
{
    db::exec(connection(), QStringLiteral("DELETE FROM tbPagamento WHERE idTerminal = ? AND idSessao = ?"), {terminal, session});
    if (reopen)
        OpenSessionPayments(terminal, session);
}

void TdtmVenda::DeleteSessionPaymentsOfForm(const QString& terminal, const QString& session, const QString& form)
{
    db::exec(connection(), QStringLiteral("DELETE FROM tbPagamento WHERE idTerminal = ? AND idSessao = ? AND Codope = ?"),
             {terminal, session, form});
    OpenSessionPayments(terminal, session);
}

// SUM over no rows yields NULL, which becomes zero here, and a failed read also gives zero. The
// figure is what was tendered: Troco is not taken off.
Money TdtmVenda::SumTemporaryPayments(const QString& terminal, const QString& session)
{
    try {
        const QVariant v = db::scalar(connection(), QStringLiteral("SELECT SUM(Vlrpag) FROM tbPagamento WHERE idTerminal = ? AND idSessao = ?"),
                                      {terminal, session});
        return v.isNull() ? Money() : Money::fromDb(v);
    } catch (const db::Error&) {
        return Money();
    }
}

// Takes the row to change from the loaded set, not from arguments, so the session affected is
// whichever was opened last. With nothing loaded it does nothing.
void TdtmVenda::SetLastPaymentChange(Money change)
{
    m_payments.last();
    const QSqlRecord* r = m_payments.row();
    if (!r)
        return;
    db::exec(connection(), QStringLiteral("UPDATE tbPagamento SET Troco = ? WHERE idTerminal = ? AND idSessao = ? AND Item = ?"),
             {QVariant::fromValue(change), r->value(QStringLiteral("idTerminal")), r->value(QStringLiteral("idSessao")),
              r->value(QStringLiteral("Item"))});
    // The loaded row gets the same change as the table, which spares a reload and keeps the cursor
    // on this payment.
    m_payments.rows[m_payments.current].setValue(QStringLiteral("Troco"), change.toDb());
}

// Adds a payment under the next item number of its session, then reloads the set and places the
// cursor on a row of the same form. The caller passes no item number because it can only be chosen
// under the lock.
void TdtmVenda::AppendSessionPayment(const QString& terminal, const QString& session, const QString& form,
                                     const QString& customer, const QString& bankCode, const QString& documentNumber,
                                     const QString& agency, const QString& account, Money amount, Money change,
                                     Money standardDiscount, int instalments, int days, int interval,
                                     const QDateTime& firstDue)
{
    QSqlDatabase d = connection();
    {
        // Reading the highest item and inserting the next one have to sit in one transaction under
        // the lock; otherwise two programs adding to the same session could both choose the same
        // number.
        db::Transaction t(d);
        // the session's last item, read again under the lock of the
        // counter ("tbPagamento", terminal|session)
        counters::lock(d, QStringLiteral("tbPagamento"), terminal + QLatin1Char('|') + session);
        const int last = db::scalar(d, QStringLiteral("SELECT MAX(Item) FROM tbPagamento WHERE idTerminal = ? AND idSessao = ?"),
                                    {terminal, session})
                             .toInt();
        // MAX over an empty session is NULL, read as 0, so the first payment gets item 1; after
        // items 1 to 3 the next is 4. Numbers freed in the middle are not used again, while
        // deleting the highest one frees it.
        const int item = last > 0 ? last + 1 : 1;
        db::exec(d,
                 QStringLiteral("INSERT INTO tbPagamento (idTerminal, idSessao, Item, Codope, CodCli, Vlrpag, Troco, DescontoPadrao, "
                                "Dtavct, Qtdprc, Numdia, Intervalo, Codbanco, Numdoc, Agencia, Conta) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {terminal, session, item, form, customer, QVariant::fromValue(amount), QVariant::fromValue(change),
                  QVariant::fromValue(standardDiscount), firstDue, instalments, days, interval, bankCode, documentNumber,
                  agency, account});
        t.commit();
    }
    // Done after the transaction's block has closed, so the reload sees the committed row.
    OpenSessionPayments(terminal, session);
    // The search stops at the first match in Item order. If items 1 and 3 both have this form, the
    // cursor lands on item 1; the last() position set by the reload remains only if no row
    // matches.
    for (int i = 0; i < m_payments.count(); ++i)
        if (m_payments.rows[i].value(QStringLiteral("Codope")).toString() == form) {
            m_payments.current = i;
            break;
        }
}

// ---------------------------------------------------------------- temporary titles

int TdtmVenda::OpenSessionTitles(const QString& terminal, const QString& session)
{
    // Rows run by due date and then instalment, so the cursor ends on the title due last, which
    // need not be the one added last.
    m_titles.rows = rowsOf(connection(), QStringLiteral("SELECT * FROM tbTitulo WHERE idTerminal = ? AND idSessao = ? ORDER BY DtaVct, Parc"),
                           {terminal, session});
    m_titles.last();
    return m_titles.count();
}

// As with the payments, reopen false removes the table rows but leaves the loaded set untouched.
void TdtmVenda::ClearSessionTitles(const QString& terminal, const QString& session, bool reopen)
{
    db::exec(connection(), QStringLiteral("DELETE FROM tbTitulo WHERE idTerminal = ? AND idSessao = ?"), {terminal, session});
    if (reopen)
        OpenSessionTitles(terminal, session);
}

void TdtmVenda::DeleteSessionTitlesOfForm(const QString& terminal, const QString& session, const QString& form)
{
    db::exec(connection(), QStringLiteral("DELETE FROM tbTitulo WHERE idTerminal = ? AND idSessao = ? AND Codope = ?"),
             {terminal, session, form});
    OpenSessionTitles(terminal, session);
}

// Titles have no item number to allocate, so a single insert is enough and no counter lock is
// taken. SegurancaCartao is a literal inside the statement: seventeen bound values fill eighteen
// columns, and the card validity follows the card number directly in the list.
void TdtmVenda::AppendSessionTitle(const QString& terminal, const QString& session, const QString& form, const QString& customer,
                                   const QString& instalment, const QString& bankCode, const QString& documentNumber,
                                   const QString& agency, const QString& account, const QString& cardNumber,
                                   const QString& cardValidity, const QString& authorisation, const QString& batch,
                                   const QString& note, Money value, Money netValue, const QDateTime& due)
{
    db::exec(connection(),
             QStringLiteral("INSERT INTO tbTitulo (idTerminal, idSessao, Codope, Codcli, Parc, CodBanco, Numdoc, Agencia, Conta, "
                            "NumeroCartao, SegurancaCartao, ValidadeCartao, AutorizacaoCartao, LoteCartao, Observacao, ValParc, "
                            "ValLiq, DtaVct) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?)"),
             {terminal, session, form, customer, instalment, bankCode, documentNumber, agency, account, cardNumber, cardValidity,
              authorisation, batch, note, QVariant::fromValue(value), QVariant::fromValue(netValue), due});
    OpenSessionTitles(terminal, session);
    // Because the set is ordered by due date, the cursor goes to the earliest title of this form,
    // whichever one was just added.
    for (int i = 0; i < m_titles.count(); ++i)
        if (m_titles.rows[i].value(QStringLiteral("Codope")).toString() == form) {
            m_titles.current = i;
            break;
        }
}

// ---------------------------------------------------------------- loyalty ledger

Money TdtmVenda::GetLoyaltyBalance(const QString& customer) { return LoyaltyLedger(m_nucleo, connection()).Balance(customer); }

// A ledger object is built for each call over this object's connection, so it holds no state
// between calls and follows the own or shared connection like the other methods.
void TdtmVenda::GetLastLoyaltyEntryNumber(const QString& customer, QString& number)
{
    LoyaltyLedger(m_nucleo, connection()).LastEntryNumber(customer, number);
}

void TdtmVenda::NextLoyaltyEntryNumber(const QString& customer, QString& number)
{
    LoyaltyLedger(m_nucleo, connection()).NextEntryNumber(customer, number);
}

// One flag for the whole process, created on first use and handed out by reference so that callers
// can both read and set it. It outlives each TdtmVenda object and holds the result of whichever
// cart was totalled last.
bool& HasExchangeLines()
{
    static bool flag = false;
    return flag;
}

void TdtmVenda::PostLoyaltyEntry(const QString& company, const QString& customer, const QString& document,
                                 const QString& description, const QDateTime& documentDate, Money credit, Money debit,
                                 const QString& user, const QString& system)
{
    LoyaltyLedger(m_nucleo, connection()).Post(company, customer, document, description, documentDate, credit, debit, user, system);
}

// ---------------------------------------------------------------- loading and reading

namespace {

// Customer, municipality, vehicle and delivery columns shared by the printouts;
// Codcli is the document's own (a transfer keeps its destination store there).
QString customerColumns(const QString& docRule)
{
    // docRule is an SQL expression pasted in as the Doc column, so it must be built in code and
    // refer to the alias c. A named customer with an empty IE1 prints ISENTO, while a document
    // without a customer row keeps NULL there, so blank forms do not claim an exemption.
    return QStringLiteral(", n.Codcli, c.Nomcli, c.Nomfan, c.CPF, c.End1, c.Numero, c.Baidados, c.Ref1, c.Cep1, c.Fon1, c.Fon2, c.Tipcli, ")
           + docRule
           + QStringLiteral(" AS Doc, CASE WHEN coalesce(c.Nomcli, '') <> '' AND coalesce(c.IE1, '') = '' THEN 'ISENTO' ELSE c.IE1 END AS IE1, "
                            "mu.NomeMunic, mu.SiglaUF, ma.Descri AS MarcaProd, n.Placa, n.uf_placa AS Uf_Placa, n.kmveiculo AS Kmveiculo, "
                            "n.EndEntrega, n.RefEntrega, n.BaiEntrega, n.CLIENTEDESC AS ClienteDesc");
}

// The join to Iteven is an inner one, so a document without items returns no rows at all; the
// others are left joins, so an unknown customer, employee or product only leaves its columns NULL.
// Iteven holds the document date in DTASAI. The employee table is joined twice, by Codven as fv
// and by Codcai as fc, and Estoq is limited to the document's own store so that stock held
// elsewhere does not repeat the items.
const QString kDocumentJoins = QStringLiteral(
    " FROM Notven n JOIN Iteven i ON (i.Numnfi = n.Numnfi AND i.Codloj = n.Codloj AND i.Status = n.Status AND i.DTASAI = n.Dtanfi) "
    "LEFT JOIN Clientes c ON (c.Codcli = n.Codcli) "
    "LEFT JOIN tbMunicipio mu ON (mu.UF = c.idEstado AND mu.Munic = c.idCidade) "
    "LEFT JOIN tbFuncionarios fv ON (fv.Codfun = n.Codven) "
    "LEFT JOIN tbFuncionarios fc ON (fc.Codfun = n.Codcai) "
    "LEFT JOIN Prodto p ON (p.Codprd = i.Codprd) "
    "LEFT JOIN Linhas l ON (l.Codlin = i.CODLIN) "
    "LEFT JOIN Marcas ma ON (ma.Codmar = l.Codmar) "
    "LEFT JOIN Estoq e ON (e.Codprd = i.Codprd AND e.Codloj = n.Codloj) ");

// The aliased form of documentWhere, with the same value order: number, store, status, date.
QString documentKeyOf(const QString& alias)
{
    return alias + QStringLiteral(".Numnfi = ? AND ") + alias + QStringLiteral(".Codloj = ? AND ") + alias + QStringLiteral(".Status = ? AND ")
           + alias + QStringLiteral(".Dtanfi = ?");
}

// Payments and receivables are looked up without Status, so three values are bound: number, store,
// date. Passing the four document values here would put the status in the place of the date.
QString paymentKeyOf(const QString& alias)
{
    return alias + QStringLiteral(".Numnfi = ? AND ") + alias + QStringLiteral(".Codloj = ? AND ") + alias + QStringLiteral(".Dtanfi = ?");
}

} // namespace

// Fills two sets from one key, the item list and the invoice set, and returns the count of the
// first. The item list is always in ITENS order; only the invoice set follows the alphabetical
// setting.
int TdtmVenda::LoadDocumentForPrinting(const QString& store, const QString& number, const QDateTime& date, int status)
{
    QSqlDatabase d = connection();
    m_docItems.rows = rowsOf(
        d,
        QStringLiteral("SELECT n.Numnfi, n.Dtanfi, n.Codloj, n.Status, n.Horven, n.Vlrtab, n.Descon, n.Acrescimo, n.Vlrnfi, n.NumeroNF, "
                       "n.InfAdicional1, n.InfAdicional2, n.InfAdicional3, n.Terminal, n.RespCancel, n.TxEntrega, n.VFrete, n.Cupom, "
                       "n.Cancelado, fv.Nomabv AS NomFun, fc.Nomabv AS Nomcai, i.ITENS AS Itens, i.Codprd, i.DESPRD AS Desprd, i.Qtdped, "
                       "i.Undped, i.prccus AS Prccus, i.Prcped, i.DescItem, i.PrecoTotal, i.Icms, e.PrecoVenda2, l.obsLinha AS ObsLinha, "
                       "c.Nomcli AS NomCli, c.Nomfan, c.CPF, c.End1, c.Numero AS Num, c.Baidados AS Bairro, c.Ref1 AS Ref, c.Cep1, c.Fon1, "
                       "c.Tipcli, CASE WHEN length(coalesce(c.CPF, '')) = 14 THEN c.CPF ELSE c.CGC END AS Doc, "
                       "CASE WHEN coalesce(c.Nomcli, '') <> '' AND coalesce(c.IE1, '') = '' THEN 'ISENTO' ELSE c.IE1 END AS IE1, "
                       "p.PesoLiquido * i.Qtdped AS PesoLiquido, p.PesoBruto * i.Qtdped AS PesoBruto, mu.NomeMunic, mu.NomeUF, "
                       "ma.Descri AS MarcaProd, n.Placa, n.uf_placa AS Uf_Placa, n.kmveiculo AS Kmveiculo, n.EndEntrega, n.RefEntrega, "
                       "n.BaiEntrega")
            + kDocumentJoins + QStringLiteral("WHERE ") + documentKeyOf(QStringLiteral("n")) + QStringLiteral(" ORDER BY i.ITENS"),
        {number, store, status, date});
    m_docItems.first();
    OpenInvoiceDocument(store, number, date, status, m_nucleo.parametro().GetATDOrdenarItemAlfabetico());
    return m_docItems.count();
}

// Builds the invoice rows, one per item, with the header, customer, vehicle and payment totals
// repeated on each. Readers should take those totals from one row and not add them up over the
// items.
int TdtmVenda::OpenInvoiceDocument(const QString& store, const QString& number, const QDateTime& date, int status,
                                   bool byDescription)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    // byDescription selects the document rule as well as the order. For a customer with an
    // 11-character CPF and a 14-character CGC, Doc is the CGC when the flag is set and the CPF
    // when it is not.
    const QString docRule = byDescription ? QStringLiteral("CASE WHEN length(coalesce(c.CGC, '')) = 14 THEN c.CGC ELSE c.CPF END")
                                          : QStringLiteral("CASE WHEN length(coalesce(c.CPF, '')) = 11 THEN c.CPF ELSE c.CGC END");
    // The sums are subqueries because joining Notven3 would repeat each item once per payment
    // line: two items and two payments would give four rows. The %1 is filled once with Vlrpag and
    // once with Troco, and coalesce turns a document without payments into 0.
    const QString paid = QStringLiteral("(SELECT coalesce(SUM(p3.%1), 0) FROM Notven3 p3 WHERE p3.Numnfi = n.Numnfi AND p3.Codloj = n.Codloj AND ")
                         + QStringLiteral("p3.Dtanfi = n.Dtanfi)");
    // Both payment totals are forced to 0 for status 5. DISTINCT folds rows that the joins repeat
    // with identical values. When sorting by description, ITENS breaks ties, so equal descriptions
    // keep a stable order.
    const QString sql =
        QStringLiteral("SELECT DISTINCT fv.Nomabv AS NomFun, fv.Codfun AS codfun, fc.Nomabv AS Nomcai, "
                       "CASE WHEN n.Status = 5 THEN 0 ELSE ")
        + paid.arg(QStringLiteral("Vlrpag")) + QStringLiteral(" END AS totpago, CASE WHEN n.Status = 5 THEN 0 ELSE ")
        + paid.arg(QStringLiteral("Troco"))
        + QStringLiteral(" END AS tottroco, n.Numnfi, n.Dtanfi, n.Codloj, n.Status, n.Horven, n.Vlrtab, n.Descon, n.Acrescimo, n.Vlrnfi, "
                         "n.NumeroNF, n.txEntrega, n.VFrete, n.InfAdicional1, n.InfAdicional2, n.InfAdicional3, n.InfAdicional4, "
                         "n.InfAdicional5, n.Terminal, n.RespCancel, n.idEstoque, n.idCobranca, i.ITENS AS Itens, i.CODLIN AS Codlin, "
                         "i.Codprd, i.DESPRD AS Desprd, i.Qtdped, i.Undped, i.prccus AS Prccus, i.Prcped, i.PRCVEN AS Prcven, i.DescItem, "
                         "i.vlrAcrescimoItem AS VlrAcrescimoItem, i.PrecoTotal, i.Icms, i.idExecutor, i.entsai, e.PrecoVenda2, "
                         "l.obsLinha AS ObsLinha, l.NCM, l.Reffab, i.DESPRD AS Nomlin, p.PesoLiquido * i.Qtdped AS PesoLiquido, "
                         "p.PesoBruto * i.Qtdped AS PesoBruto, coalesce(p.Servico, 0) AS tpBase, i.Lote01, i.Lote02, i.Lote03, i.Lote04, "
                         "i.Lote05, i.Lote06, i.Lote07, i.Lote08, i.Lote09, i.Lote10")
        + customerColumns(docRule)
        + QStringLiteral(", v.MarcaVeiculo, v.ModeloVeiculo, v.CorVeiculo, v.CombustivelVeiculo, v.AnoModeloVeiculo, "
                         "v.AnoFabricacaoVeiculo, '' AS Observacao")
        + kDocumentJoins
        + QStringLiteral("LEFT JOIN tbClienteVeiculo v ON (v.idCliente = n.Codcli AND v.PlacaVeiculo = n.Placa) WHERE ")
        + documentKeyOf(QStringLiteral("n"))
        + (byDescription ? QStringLiteral(" ORDER BY ") + x.ciOrder(QStringLiteral("i.DESPRD")) + QStringLiteral(", i.ITENS")
                         : QStringLiteral(" ORDER BY i.ITENS"));
    m_invoice.rows = rowsOf(d, sql, {number, store, status, date});
    m_invoice.first();
    return m_invoice.count();
}

// Lists one row per payment line in Item order. The form, its type and the customer are left
// joins, so a payment whose form no longer exists still appears, with its name NULL.
int TdtmVenda::OpenDocumentPayments(const QString& store, const QString& number, const QDateTime& date)
{
    QSqlDatabase d = connection();
    m_docPayments.rows = rowsOf(
        d,
        QStringLiteral("SELECT DISTINCT c.Nomcli, p.Numnfi, p.Dtanfi, p.Codloj, p.Item, p.Codope AS idPag, o.DESCRI AS nmPag, p.Vlrpag, "
                       "p.Troco, p.DTAVCT AS Dtavct, p.QtdPrc AS Qtdprc, p.NumDia AS Numdia, t.TipConv AS tipconv, t.TipCred AS tipcred "
                       "FROM Notven3 p LEFT JOIN Operac o ON (o.Codope = p.Codope) LEFT JOIN Tipcrd t ON (t.CODTIP = o.Codtip) "
                       "LEFT JOIN Clientes c ON (c.Codcli = p.Codcli) WHERE ")
            + paymentKeyOf(QStringLiteral("p")) + QStringLiteral(" ORDER BY p.Item"),
        {number, store, date});
    m_docPayments.first();
    return m_docPayments.count();
}

int TdtmVenda::OpenDocumentInstallments(const QString& store, const QString& number, const QDateTime& date)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    // numparc is returned as stored and also converted to an integer as Parcela. The sort uses the
    // integer within each payment form, so instalment 10 comes after 2, which a text comparison
    // would reverse.
    m_docInstalments.rows = rowsOf(
        d,
        QStringLiteral("SELECT DISTINCT c.Nomcli, r.Numnfi, r.Dtanfi, r.Codloj, r.codope AS idPag, r.numparc AS Numparc, ")
            + x.toInteger(QStringLiteral("r.numparc"))
            + QStringLiteral(" AS Parcela, r.valparc AS ValParc, r.dtavct AS Dtavct, t.TipConv AS tipconv, t.TipCred AS tipcred "
                             "FROM tbContasReceber r LEFT JOIN Operac o ON (o.Codope = r.codope) LEFT JOIN Tipcrd t ON (t.CODTIP = o.Codtip) "
                             "LEFT JOIN Clientes c ON (c.Codcli = r.Codcli) WHERE ")
            + paymentKeyOf(QStringLiteral("r")) + QStringLiteral(" ORDER BY r.Numnfi, r.Dtanfi, r.Codloj, r.codope, Parcela"),
        {number, store, date});
    m_docInstalments.first();
    return m_docInstalments.count();
}

// Loads the items of a status 1 document for the exchange note, grouped by entsai and then in item
// order. The status is fixed in the bound values, so the caller cannot ask for another kind.
int TdtmVenda::OpenExchangeNoteItems(const QString& store, const QString& number, const QDateTime& date)
{
    QSqlDatabase d = connection();
    // With the notice setting on, the InfAdicional1 column carries a fixed heading in place of the
    // text stored on the document; the column name stays the same, so the printout needs no second
    // layout.
    const bool notice = m_nucleo.parametro().GetImprimeAvisosTroca();
    m_exchangeItems.rows = rowsOf(
        d,
        QStringLiteral("SELECT n.Numnfi, n.Dtanfi, n.Horven, fv.Nomabv AS NomFun, n.NumeroNF AS NUMERONF, n.Vlrnfi AS VLRNFI, n.Descon, "
                       "ma.Descri AS NomMarca, ")
            + (notice ? QStringLiteral("'NOTA DE TROCA'") : QStringLiteral("n.InfAdicional1"))
            + QStringLiteral(" AS InfAdicional1, n.Terminal, i.Codprd, i.codigopadrao, i.entsai AS ENTSAI, i.PRCVEN, c.Nomcli, i.DESPRD, "
                             "i.Quanti AS QUANTI, i.Icms AS ICMS, i.Qtdped, i.Undped, i.Prcped, i.PrecoTotal AS PRECOTOTAL, i.DescItem")
            + kDocumentJoins + QStringLiteral("WHERE ") + documentKeyOf(QStringLiteral("n"))
            + QStringLiteral(" ORDER BY i.entsai, i.ITENS"),
        {number, store, 1, date});
    m_exchangeItems.first();
    return m_exchangeItems.count();
}

// Gives the form of the payment with the lowest Item only, even when the document was paid in
// several forms. Without payments the output is cleared, so no earlier value remains in it.
void TdtmVenda::GetDocumentPaymentForm(const QString& store, const QString& number, const QDateTime& date, QString& form)
{
    QSqlDatabase d = connection();
    const auto r = db::fetchOne(d, QStringLiteral("SELECT p.Codope FROM Notven3 p WHERE ") + paymentKeyOf(QStringLiteral("p"))
                                       + QStringLiteral(" ORDER BY p.Item LIMIT 1"),
                                {number, store, date});
    form = r ? r->value(0).toString() : QString();
}

// Paid less change: one line of 100.00 with 12.50 change gives 87.50. Each term has its own
// coalesce because a NULL change would make the whole difference NULL and SUM would then skip that
// payment. No payments and a failed read both give zero.
Money TdtmVenda::GetDocumentNetPaid(const QString& store, const QString& number, const QDateTime& date)
{
    try {
        QSqlDatabase d = connection();
        const QVariant v = db::scalar(d, QStringLiteral("SELECT SUM(coalesce(p.Vlrpag, 0) - coalesce(p.Troco, 0)) FROM Notven3 p WHERE ")
                                             + paymentKeyOf(QStringLiteral("p")),
                                      {number, store, date});
        return v.isNull() ? Money() : Money::fromDb(v);
    } catch (const db::Error&) {
        return Money();
    }
}

namespace {
// Shared by the two queries that fill m_paymentKinds. A column added here must also be added to
// the GROUP BY of OpenDocumentPaymentTotalsByKind, where it is selected beside sums.
const QString kKindFlags = QStringLiteral("t.TipDin, t.TipCheq AS tipCheq, t.TipCart AS tipCart, t.TipCred AS tipCred, "
                                          "t.TipTicket AS tipTicket, t.TipDeb AS tipDeb, t.TipConv AS tipConv, t.Tef AS TEF");
}

// Adds up payments by kind, not by form: two forms of one kind paying 50.00 and 30.00 give one row
// of 80.00. The inner joins leave out a payment whose form or kind is missing, so these rows can
// total less than the lines from OpenDocumentPayments.
int TdtmVenda::OpenDocumentPaymentTotalsByKind(const QString& number, const QDateTime& date, const QString& store)
{
    QSqlDatabase d = connection();
    m_paymentKinds.rows = rowsOf(d,
                                 QStringLiteral("SELECT t.NOMTIP AS FormaPag, ") + kKindFlags
                                     + QStringLiteral(", SUM(p.Vlrpag) AS VlrPag, SUM(p.Troco) AS Troco FROM Notven3 p "
                                                      "JOIN Operac o ON (o.Codope = p.Codope) JOIN Tipcrd t ON (t.CODTIP = o.Codtip) WHERE ")
                                     + paymentKeyOf(QStringLiteral("p"))
                                     + QStringLiteral(" GROUP BY t.NOMTIP, t.TipDin, t.TipCheq, t.TipCart, t.TipCred, t.TipTicket, t.TipDeb, "
                                                      "t.TipConv, t.Tef"),
                                 {number, store, date});
    m_paymentKinds.first();
    return m_paymentKinds.count();
}

// Loads the kind of a single form into the same set as the totals by kind, replacing them. These
// rows have no VlrPag or Troco column, so code reading amounts must run after the other method.
int TdtmVenda::OpenPaymentFormKind(const QString& form)
{
    m_paymentKinds.rows = rowsOf(connection(),
                                 QStringLiteral("SELECT t.NOMTIP AS FormaPag, ") + kKindFlags
                                     + QStringLiteral(" FROM Operac o JOIN Tipcrd t ON (t.CODTIP = o.Codtip) WHERE o.Codope = ?"),
                                 {form});
    m_paymentKinds.first();
    return m_paymentKinds.count();
}

// Builds a printable list in memory: one down payment row, then one row per store credit
// instalment. Document 000123 with 50.00 in cash and two instalments gives ENTRADA, 000123/1 and
// 000123/2.
int TdtmVenda::OpenSaleDueDates(const QString& number, const QString& store, const QDateTime& date)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    // The set is appended to below, so it has to start empty; otherwise the rows of the previous
    // document would stay in front.
    m_dueDates = RowSet();
    // SUM stays NULL when no payment used a form outside store credit, and that is what suppresses
    // the ENTRADA row later. A form without a known kind counts as not credit through the
    // coalesce.
    const QVariant down = db::scalar(d,
                                     QStringLiteral("SELECT SUM(p.Vlrpag) FROM Notven3 p LEFT JOIN Operac o ON (o.Codope = p.Codope) "
                                                    "LEFT JOIN Tipcrd t ON (t.CODTIP = o.Codtip) WHERE coalesce(t.TipCred, 0) <> 1 AND ")
                                         + paymentKeyOf(QStringLiteral("p")),
                                     {number, store, date});
    // Expects exactly five values in the order of the names, since the loop indexes both lists up
    // to 5. Each field takes the type of its value, so Venc stays a date while valor is ready-made
    // text.
    auto record = [](const QVariantList& values) {
        QSqlRecord r;
        const char* names[] = {"Venc", "valor", "duplicata", "rg", "cpf"};
        for (int i = 0; i < 5; ++i) {
            r.append(QSqlField(QString::fromLatin1(names[i]), values[i].metaType()));
            r.setValue(i, values[i]);
        }
        return r;
    };
    // the down payment: what was paid by the forms that are not store credit, when anything was
    if (!down.isNull())
        m_dueDates.rows << record({date, QStringLiteral("R$ ") + Money::fromDb(down).format(u"0.00"), QStringLiteral("ENTRADA"), QString(),
                                   QString()});
    // Only rows with TipCred equal to 1 are taken, the complement of the down payment query, so a
    // kind is counted in one part or the other. Sorting by the converted number keeps instalment 2
    // ahead of 10.
    const auto rows = rowsOf(d,
                             QStringLiteral("SELECT r.dtavct, r.valparc, r.numparc, c.RG, c.CPF FROM tbContasReceber r "
                                            "LEFT JOIN Operac o ON (o.Codope = r.codope) LEFT JOIN Tipcrd t ON (t.CODTIP = o.Codtip) "
                                            "LEFT JOIN Clientes c ON (c.Codcli = r.Codcli) WHERE t.TipCred = 1 AND ")
                                 + paymentKeyOf(QStringLiteral("r")) + QStringLiteral(" ORDER BY ")
                                 + x.toInteger(QStringLiteral("r.numparc")),
                             {number, store, date});
    for (const QSqlRecord& r : rows)
        m_dueDates.rows << record({r.value(0), QStringLiteral("R$ ") + Money::fromDb(r.value(1)).format(u"0.00"),
                                   number + QLatin1Char('/') + r.value(2).toString().trimmed(), r.value(3), r.value(4)});
    m_dueDates.first();
    return m_dueDates.count();
}

// ---------------------------------------------------------------- payment-form flags

int TdtmVenda::kindFlag(const QString& column, const QString& form)
{
    // The column name is joined into the statement because a name cannot be bound; it must come
    // from fixed text in this class, as in the four callers below, while the form is bound. An
    // unknown form, a NULL flag and a failed read all return 0.
    try {
        const QVariant v = db::scalar(connection(),
                                      QStringLiteral("SELECT t.") + column
                                          + QStringLiteral(" FROM Operac o JOIN Tipcrd t ON (t.CODTIP = o.Codtip) WHERE o.Codope = ?"),
                                      {form});
        return v.isNull() ? 0 : v.toInt();
    } catch (const db::Error&) {
        return 0;
    }
}

int TdtmVenda::GetCreditTypeAutoBillingFlag(const QString& form) { return kindFlag(QStringLiteral("FatAutRec"), form); }
int TdtmVenda::GetCreditTypeBonusFlag(const QString& form) { return kindFlag(QStringLiteral("TipBonus"), form); }
int TdtmVenda::GetCreditTypeLoyaltyFlag(const QString& form) { return kindFlag(QStringLiteral("tipfid"), form); }
int TdtmVenda::GetCreditTypeAgreementFlag(const QString& form) { return kindFlag(QStringLiteral("TipConv"), form); }

// This flag sits on the form itself in Operac, not on its kind in Tipcrd, which is why kindFlag
// cannot read it. The fallback to 0 is the same.
int TdtmVenda::GetDeductsCustomerCreditFlag(const QString& form)
{
    try {
        const QVariant v = db::scalar(connection(), QStringLiteral("SELECT AbaterCreditoCliente FROM Operac WHERE Codope = ?"), {form});
        return v.isNull() ? 0 : v.toInt();
    } catch (const db::Error&) {
        return 0;
    }
}

// ---------------------------------------------------------------- payment lines

void TdtmVenda::InsertPaymentLine(const QString& store, const QString& number, const QString& form, const QDateTime& date,
                                  int item, Money amount, Money change, int instalments, int days, const QString& bankCode,
                                  const QString& agency, const QString& account, const QString& documentNumber,
                                  const QString& customer, const QDateTime& due)
{
    QSqlDatabase d = connection();
    // The payment line and the filling of the sale's customer share one transaction, so a failure
    // in the second does not keep the first alone. Item comes from the caller here, unlike in
    // AppendSessionPayment, and the customer update touches only the status 1 document.
    db::Transaction t(d);
    db::exec(d,
             QStringLiteral("INSERT INTO Notven3 (Numnfi, Dtanfi, Codloj, Codope, Vlrpag, Troco, QtdPrc, NumDia, CodBan, Agencia, Conta, "
                            "Numdoc, Codcli, DTAVCT, Item) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {number, date, store, form, QVariant::fromValue(amount), QVariant::fromValue(change), instalments, days, bankCode, agency,
              account, documentNumber, customer, due, item});
    // the sale's customer is filled from the paying one, never replaced
    db::exec(d,
             QStringLiteral("UPDATE Notven SET Codcli = ? WHERE coalesce(Codcli, '') = '' AND ") + documentWhere(),
             {customer, number, store, 1, date});
    t.commit();
}

// Removes the payments together with the receivables they produced, so that no title remains for a
// payment that is gone. The audit text goes to the receivables helper and no log line is written
// here.
void TdtmVenda::DeleteDocumentPayments(const QString& store, const QString& number, const QDateTime& date, const QString& user,
                                       const QString& system, const QString& auditText)
{
    QSqlDatabase d = connection();
    db::StepTransaction t(d);
    db::runKept(d, QStringLiteral("DELETE FROM Notven3 WHERE ") + paymentKeyOf(QStringLiteral("Notven3")), {number, store, date});
    // The helper is given the handle d so that its deletions run on the connection that t covers,
    // before the commit.
    DocumentReceivables(m_nucleo).DeleteDocumentReceivables(d, store, number, auditText, system, user, date);
    t.commit();
}

// ---------------------------------------------------------------- changes to a document

int TdtmVenda::SetDocumentSeller(const QString&, const QString& store, const QString& number, const QString& seller,
                                 const QDateTime& date, int status)
{
    // The result is always 1, also when no document matched, so it says nothing about whether a
    // row changed. The first argument is not used.
    QSqlDatabase d = connection();
    db::exec(d, QStringLiteral("UPDATE Notven SET Codven = ? WHERE ") + documentWhere(), {seller, number, store, status, date});
    return 1;
}

int TdtmVenda::SetItemExecutor(const QString&, const QString& store, const QString& number, const QString& executor,
                               const QDateTime& date, int status, int item)
{
    QSqlDatabase d = connection();
    // An item carries the document date in DTASAI, so documentWhere does not fit here. The item
    // number goes through itemnumber::toDb because ITENS is compared in its stored form. As with
    // the seller, the returned 1 does not confirm a change.
    db::exec(d,
             QStringLiteral("UPDATE Iteven SET idExecutor = ? WHERE Numnfi = ? AND Codloj = ? AND Status = ? AND ITENS = ? AND DTASAI = ?"),
             {executor, number, store, status, itemnumber::toDb(item), date});
    return 1;
}

void TdtmVenda::SetDeliveryStatus(const QString& store, const QString& number, const QString& deliverer, const QString& system,
                                  const QString& user, const QDateTime& date, int status, int deliveryStatus)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    QString set = QStringLiteral("StatusEntrega = ?");
    const QString now = x.currentDateTime();
    // Each stage stamps its own time and clears those of later stages. Moving a returned document
    // (3) back to separation (1) sets a new dataSeparacao and empties both DataDespacho and
    // DataRetorno; going back to 2 empties only DataRetorno. Any other status changes
    // StatusEntrega and leaves the times alone.
    switch (deliveryStatus) {
    case 1: set += QStringLiteral(", dataSeparacao = ") + now + QStringLiteral(", DataDespacho = NULL, DataRetorno = NULL"); break;
    case 2: set += QStringLiteral(", DataDespacho = ") + now + QStringLiteral(", DataRetorno = NULL"); break;
    case 3: set += QStringLiteral(", DataRetorno = ") + now; break;
    default: break;
    }
    // Values have to follow the question marks from left to right: the status, then the deliverer
    // if present, then the document key. The times are SQL expressions inside the text and take no
    // value.
    QVariantList params{deliveryStatus};
    // A blank deliverer leaves the stored one in place, so a status change without a name does not
    // erase it; this method therefore cannot clear the field.
    if (!deliverer.trimmed().isEmpty()) {
        set += QStringLiteral(", IDEntregador = ?");
        params << deliverer;
    }
    params << number << store << status << date;
    db::exec(d, QStringLiteral("UPDATE Notven SET ") + set + QStringLiteral(" WHERE ") + documentWhere(), params);
    log(system, user,
        QStringLiteral("ALTERADO STATUS DA ENTREGA (") + QString::number(deliveryStatus) + QStringLiteral(") - Local:") + store
            + QStringLiteral(" Doc:") + number + QStringLiteral(" Data:") + date.toString(QStringLiteral("dd/MM/yyyy")));
}

// Granting and revoking write the same three columns, so a revocation replaces the name and time
// of the earlier authorisation, and only the latest action can be read from the document. The time
// is an SQL expression, which is why only value and name precede the key.
void TdtmVenda::setAuthorization(const QString& store, const QString& number, const QDateTime& date, int status, const QString& name,
                                 int value)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    db::exec(d,
             QStringLiteral("UPDATE Notven SET Autorizado = ?, nmAutorizador = ?, dtAutorizacao = ") + x.currentDateTime()
                 + QStringLiteral(" WHERE ") + documentWhere(),
             {value, name, number, store, status, date});
}

void TdtmVenda::AuthorizeDocument(const QString& store, const QString& number, const QDateTime& date, int status, const QString& name)
{
    setAuthorization(store, number, date, status, name, 1);
}

void TdtmVenda::RevokeDocumentAuthorization(const QString& store, const QString& number, const QDateTime& date, int status,
                                            const QString& name)
{
    setAuthorization(store, number, date, status, name, 0);
}

// Returns 0 for a revoked, never authorised or missing document and also when the read fails, so
// doubt counts as not authorised.
int TdtmVenda::ReadDocumentAuthorization(const QString& store, const QString& number, const QDateTime& date, int status)
{
    try {
        QSqlDatabase d = connection();
        return db::scalar(d, QStringLiteral("SELECT Autorizado FROM Notven WHERE ") + documentWhere(),
                          {number, store, status, date})
            .toInt();
    } catch (const db::Error&) {
        return 0;
    }
}

// Records only the customer tied to the cancellation; Cancelado itself is not changed here.
void TdtmVenda::SetCancellingCustomer(const QString& store, const QString& number, const QString& customer, const QDateTime& date,
                                      int status, const QString& user, const QString& system, const QString& auditText)
{
    QSqlDatabase d = connection();
    db::exec(d, QStringLiteral("UPDATE Notven SET idClienteCancel = ? WHERE ") + documentWhere(),
             {customer, number, store, status, date});
    log(system, user, auditText);
}

// Runs the cancelling procedure on the document and then clears its cancelled and coupon marks,
// leaving it reversed but not flagged as cancelled.
void TdtmVenda::ReverseDocument(const QString& system, const QString& user, const QString& number, const QString& store,
                                const QDateTime& date, int status)
{
    QSqlDatabase d = connection();
    // Read once so that the cancellation date and hour passed below belong to the same instant,
    // even when the call falls around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    {
        db::Transaction t(d);
        // The date goes in at the start of its day and the hour as separate text, so the two
        // values together give the moment.
        procedurecall::call(d, QStringLiteral("Sp_Cancela_Nota_IMP"),
                            {{QStringLiteral("NumNfi"), number},
                             {QStringLiteral("DtaNfi"), date},
                             {QStringLiteral("Codloj"), store},
                             {QStringLiteral("status"), status},
                             {QStringLiteral("DataCancel"), now.date().startOfDay()},
                             {QStringLiteral("HoraCancel"), now.time().toString(QStringLiteral("hh:mm:ss"))},
                             {QStringLiteral("RespCancel"), user},
                             {QStringLiteral("MotivCancel"), QString()},
                             {QStringLiteral("Padrao"), m_nucleo.parametro().GetGeralPadraoConfigWin() ? 1 : 0}});
        // Must come after the procedure, so that both marks end at 0 whatever it wrote to them,
        // and inside the same transaction, so that others do not see the state in between once
        // isolation hides uncommitted rows.
        db::exec(d, QStringLiteral("UPDATE Notven SET Cancelado = 0, Cupom = 0 WHERE ") + documentWhere(),
                 {number, store, status, date});
        t.commit();
    }
    // Written after the transaction's block has ended, so the line describes a reversal that was
    // already committed.
    log(system, user,
        QStringLiteral("Estornando Documento:") + number + QStringLiteral(";Dt:") + date.toString(QStringLiteral("dd/MM/yyyy"))
            + QStringLiteral(";Lj:") + store + QStringLiteral(";Status:") + QString::number(status));
}

