/*
 * Runs the payables list: it turns the shared criteria into a query, acts on the selected titles
 * and lays out the two printouts. Ativa_Consulta_ContaPagar is the centre: opening, sorting,
 * deleting, authorising, reversing and forecasting end in it, and it puts the cursor back on the
 * title remembered in ListState. Operations take row indexes into the finance module's current row
 * set, so the indexes are good only until the next reload. Writes run in transactions together
 * with their audit entry. PrepareSettlement writes nothing to the database: it gathers totals in a
 * shared settlement context.
 */
#include "backoffice/finance/payables/PayablesList.h"

#include "backoffice/finance/payables/PrintoutFields.h"

#include "backoffice/finance/payables/SettlementContext.h"
#include "backoffice/sales/documents/RollLayouts.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/RowLocks.h"
#include "core/TNucleo.h"
#include "core/TextRoutines.h"
#include "core/Tparametro.h"

#include <QDateTime>

#include <stdexcept>

using namespace Qt::StringLiterals;
using finance::MoneyOf;

namespace settlement {

// One context for the whole process, built on first use. PrepareSettlement fills it, so a second
// preparation replaces the totals of the first.
Context& Context::instance()
{
    static Context c;
    return c;
}

} // namespace settlement

namespace payables {

// The same object on every call, which is how the filter, the search and the list come to work on
// one set of criteria when they are given this instance.
Criteria& Criteria::instance()
{
    static Criteria c;
    return c;
}

ListState& ListState::instance()
{
    static ListState s;
    return s;
}

QString FilterText(bool on) { return on ? u"F6 - Filtro (Ativado)"_s : u"F6 - Filtro (Desativado)"_s; }

const QList<ColumnInfo>& Columns()
{
    static const QList<ColumnInfo> columns{
        {u"Apelido"_s, u"Empresa"_s, 0},     {u"NUMDPL"_s, u"Título"_s, 100},    {u"Cupom"_s, QString(), 20},
        {u"NOTFIS"_s, u"Nota"_s, 50},        {u"TIPCOB"_s, u"Cob."_s, 30},       {u"razsoc"_s, u"Fornecedor"_s, 240},
        {u"DTAVCT"_s, u"Venc."_s, 70},       {u"Autorizado"_s, u"Aut."_s, 30},   {u"VLRTIT"_s, u"Valor"_s, 80},
        {u"VLRJUR"_s, u"Juros"_s, 60},       {u"VLRCAR"_s, u"Prot."_s, 60},      {u"VLRDES"_s, u"Desc."_s, 60},
        {u"Vlrliq"_s, u"Total"_s, 90},       {u"Saldo"_s, u"Vlr Aberto"_s, 90},  {u"VlrpagTot"_s, u"Vlr.Pago"_s, 90},
        {u"DTAPAG"_s, u"DT.Pag."_s, 60},     {u"Nomcaixa"_s, u"Caixa"_s, 64},    {u"STATUS"_s, u"Fin."_s, 40},
        {u"OBS"_s, u"OBS"_s, 250}};
    return columns;
}

// Paid is tested first, so a settled title is never overdue. With a total of 100.00, 40.00 paid
// and the due date on the 10th, the title is Open on the 10th and Overdue from the 11th. A total
// of zero with nothing paid counts as Paid, and a title without a valid due date stays Open.
RowState StateOf(const QSqlRecord& row, const QDate& today)
{
    if (!(MoneyOf(row, u"Vlrliq"_s) > MoneyOf(row, u"VlrpagTot"_s)))
        return RowState::Paid;
    const QDate due = db::toDate(row.value(u"DTAVCT"_s));
    return due.isValid() && today > due ? RowState::Overdue : RowState::Open;
}

// Reads "month/year". "3/2025" and " 03 / 2025 " both give month 3 of 2025; "13/2025", "03/25" and
// "01/03/2025" give nothing, since the month must be 1 to 12, the year four characters long and
// the slash the only one.
std::optional<ForecastMonth> ForecastMonthOf(const QString& text)
{
    const QStringList parts = text.trimmed().split(u'/');
    if (parts.size() != 2)
        return std::nullopt;
    bool okMonth = false, okYear = false;
    const int month = parts.at(0).trimmed().toInt(&okMonth);
    const int year = parts.at(1).trimmed().toInt(&okYear);
    if (!okMonth || !okYear || month < 1 || month > 12 || parts.at(1).trimmed().size() != 4)
        return std::nullopt;
    return ForecastMonth{month, year};
}

// Keeps the source's day, cut to the length of the target month: a title due on the 31st falls on
// 28 February 2025, then again on 31 March, because each month starts from the source date and not
// from the previous copy. The source date must be valid and the month 1 to 12.
QDate ForecastDueDate(const QDate& sourceDue, int month, int year)
{
    const QDate first(year, month, 1);
    return QDate(year, month, std::min(sourceDue.day(), first.daysInMonth()));
}

// The print data is bound to the finance module's payables row set, not to a copy, so the
// printouts show the rows of the latest reload.
PayablesList::PayablesList(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session, Criteria& criteria, ListState& state)
    : m_nucleo(nucleo), m_finance(finance), m_session(std::move(session)), m_criteria(criteria), m_state(state)
    , m_printData(std::make_unique<rolldocs::RowSetData>(finance.qrContasPagar()))
{
}

QStringList PayablesList::HelpLines()
{
    return {u"INS  - Inserir"_s, u"DEL - Excluir"_s,
            u"F2 - Editar    F3 - Relatório    F4 - Recibo       F5 - Pesquisa   F7 - Autorizar"_s,
            u"F8 - Baixar   F9 - Estornar     F10 - Provisão   F11 - Pagtos.   F12 - Analítico"_s};
}

// The one date order for the criteria texts: they must be written and parsed with the same
// setting, or day and month would change places.
bool PayablesList::monthFirst() const { return m_nucleo.parametro().GetGeralPadraoConfigWin(); }

void PayablesList::Open(const QDate& today)
{
    const bool us = monthFirst();
    // Starting from a fresh object drops every criterion of the previous visit except the
    // collection type, which is carried over by hand. The period becomes the whole month of the
    // given day.
    Criteria fresh;
    fresh.collectionType = m_criteria.collectionType;
    fresh.periodStart = textroutines::FirstDayOfMonthText(today, us);
    fresh.periodEnd = textroutines::LastDayOfMonthText(today, us);
    m_criteria = fresh;
    m_state.lastCompany.clear();
    m_state.lastSupplier.clear();
    m_state.lastBank.clear();
    Ativa_Consulta_ContaPagar();
    // Set after the reset, so the indicator reads as active from the start, with the current month
    // as the period.
    m_state.filterOn = true;
}

void PayablesList::Ativa_Consulta_ContaPagar()
{
    const bool us = monthFirst();
    const QDate from = finance::DateOfText(m_criteria.periodStart, us);
    const QDate to = finance::DateOfText(m_criteria.periodEnd, us);
    // Leaves before the query, so the rows already loaded, and the cursor on them, remain as they
    // were.
    if (!from.isValid() || !to.isValid()) {
        prompts::warning(u"ERRO!!!\r\n\r\nO PERÍODO DO FILTRO NÃO É UMA DATA VÁLIDA: "_s + m_criteria.periodStart + u" A "_s
                             + m_criteria.periodEnd,
                         finance::Caption());
        return;
    }
    // Held in a named variable so that it lives until the method returns, covering the query and
    // the cursor search.
    const prompts::WaitNotice wait(u"Aguarde..."_s);
    TdmFinanceiro::PayablesQuery q;
    q.company = m_criteria.companyCode;
    q.cashAccount = m_criteria.cashAccount;
    q.supplier = m_criteria.supplier;
    q.accountFrom = m_criteria.accountFrom;
    q.accountTo = m_criteria.accountTo;
    q.paymentDocument = m_criteria.paymentDocument;
    q.invoiceDocument = m_criteria.invoiceDocument;
    q.collectionType = m_criteria.collectionType;
    q.sortColumn = m_criteria.sortColumn;
    q.periodStart = from;
    q.periodEnd = to;
    q.byDueDate = m_criteria.byDueDate;
    q.byPaymentDate = m_criteria.byPaymentDate;
    q.byIssueDate = m_criteria.byIssueDate;
    q.paidOnly = m_criteria.paidOnly;
    q.openOnly = m_criteria.openOnly;
    q.authorisedOnly = m_criteria.authorisedOnly;
    q.bookkeepingOnly = m_criteria.bookkeepingOnly;
    q.nonBookkeepingOnly = m_criteria.nonBookkeepingOnly;
    m_finance.OpenPayables(q);
    RowSet& r = m_finance.qrContasPagar();
    // The match is by title number alone, and the first one wins: where two suppliers share a
    // number, the cursor goes to whichever comes first in the sort order. Without a match the
    // cursor stays where the query left it.
    for (int i = 0; i < r.count(); ++i)
        if (r.rows.at(i).value(u"NUMDPL"_s).toString() == m_state.rememberedTitle) {
            r.current = i;
            break;
        }
}

// A column that cannot sort keeps the previous sort column, but the list is still read again.
void PayablesList::Ordena_Lista(int column)
{
    if (TdmFinanceiro::PayablesColumnSorts(column))
        m_criteria.sortColumn = column;
    Ativa_Consulta_ContaPagar();
}

void PayablesList::setCurrent(int row)
{
    RowSet& r = m_finance.qrContasPagar();
    // An index outside the rows is ignored and the cursor stays, so callers can pass a row that
    // may no longer exist.
    if (row >= 0 && row < r.count())
        r.current = row;
}

void PayablesList::RememberCurrent()
{
    // With no current row, the number remembered earlier is kept.
    if (const QSqlRecord* r = currentRow())
        m_state.rememberedTitle = r->value(u"NUMDPL"_s).toString();
}

// The number has to be taken before the reload, which replaces the rows it is read from.
void PayablesList::RememberAndReload()
{
    RememberCurrent();
    Ativa_Consulta_ContaPagar();
}

// Returns the records by value, so the loops that write to the database do not depend on the row
// set while they run.
QList<QSqlRecord> PayablesList::recordsOf(const QList<int>& rows) const
{
    QList<QSqlRecord> out;
    for (int row : rows)
        out << rowAt(row);
    return out;
}

// The audit trail gets the title's face value, without interest, costs or discount.
QString PayablesList::auditValue(const QSqlRecord& row) const { return MoneyOf(row, u"VLRTIT"_s).toPlainText(); }

namespace {

// NULL and non-numeric text convert to 0 and so read as false.
bool flag(const QSqlRecord& r, const QString& field) { return r.value(field).toInt() != 0; }
int idOf(const QSqlRecord& r) { return r.value(u"idxctp"_s).toInt(); }
// The shared middle of the audit texts, for instance " - Emp.: 1 Forn.: 25 Vlr.: 150.00"; callers
// put the operation before it and the title's id after it.
QString parts(const QSqlRecord& r, const QString& value)
{
    return u" - Emp.: "_s + r.value(u"CODEMP"_s).toString() + u" Forn.: "_s + r.value(u"CODFAB"_s).toString() + u" Vlr.: "_s + value;
}

} // namespace

// Deletes all the selected titles or none. One authorised title in the selection refuses the whole
// request before the user is asked, and a title changed elsewhere ends the loop before the commit.
// Returns true only when the deletion was committed.
bool PayablesList::DeleteTitles(const QList<int>& rows)
{
    if (rows.isEmpty())
        return false;
    for (int row : rows)
        if (flag(rowAt(row), u"Autorizado"_s)) {
            prompts::cancelBox(Prompt::Icon::Warning,
                               u"EXCLUSÃO (DEL)\r\n\r\nTÍTULO JÁ AUTORIZADO OU PAGO!!!\r\nVOCÊ NÃO PODE MAIS REALIZAR A OPERAÇÃO SOLICITADA"_s,
                               finance::Caption());
            return false;
        }
    if (!prompts::confirm(u"Deseja realmente Excluir este Item"_s, u"Exclusão"_s, false))
        return false;
    // Taken before the transaction, so each title can be compared with what the list showed when
    // the user confirmed.
    const QList<QSqlRecord> titles = recordsOf(rows);
    try {
        db::Transaction tx(m_finance.Connection());
        for (const QSqlRecord& t : titles) {
            // a title authorised or paid elsewhere since the list was read stays
            m_finance.RequirePayableAsListed(t);
            m_finance.DeletePayable(idOf(t));
            m_finance.WriteAudit(m_session.system, m_session.user,
                                 u"Excl. Conta a Pagar"_s + parts(t, auditValue(t)) + u" idxCTP: "_s + QString::number(idOf(t)));
        }
        // Reached only when every title passed its check and was deleted and audited. Only
        // ChangedElsewhere is handled below; any other exception goes on to the caller.
        tx.commit();
    } catch (const db::ChangedElsewhere& e) {
        prompts::warning(e.message(), finance::Caption());
        setCurrent(rows.last());
        RememberAndReload();
        return false;
    }
    setCurrent(rows.last());
    RememberAndReload();
    return true;
}

// Flips each title on its own: every one has its own transaction, so a paid title or one changed
// elsewhere is reported and skipped while the others go through. In a selection of one authorised
// and one unauthorised title, the two swap states.
void PayablesList::ToggleAuthorisation(const QList<int>& rows)
{
    const QList<QSqlRecord> titles = recordsOf(rows);
    for (const QSqlRecord& t : titles) {
        if (!MoneyOf(t, u"VlrpagTot"_s).isZero()) {
            prompts::cancelBox(Prompt::Icon::Warning,
                               u"TÍTULO PAGO (F7)\r\n\r\nTÍTULO JÁ AUTORIZADO E PAGO!!!\r\nVOCÊ NÃO PODE MAIS REALIZAR A OPERAÇÃO SOLICITADA"_s,
                               finance::Caption());
            continue;
        }
        // Read from the listed record; the check inside the transaction comes before the write
        // because the new state is simply the opposite of this one.
        const bool authorised = flag(t, u"Autorizado"_s);
        db::Transaction tx(m_finance.Connection());
        try {
            m_finance.RequirePayableAsListed(t);
        } catch (const db::ChangedElsewhere& e) {
            prompts::warning(e.message(), finance::Caption());
            continue;
        }
        m_finance.SetPayableAuthorisation(idOf(t), !authorised, m_session.user);
        m_finance.WriteAudit(m_session.system, m_session.user,
                             (authorised ? u"Desautorizando Conta a Pagar"_s : u"Autorizando Conta a Pagar"_s) + parts(t, auditValue(t))
                                 + u" IDXCTP:"_s + QString::number(idOf(t)));
        tx.commit();
    }
    if (!rows.isEmpty())
        setCurrent(rows.last());
    RememberAndReload();
}

// Adds up the selected titles for the settlement. The result is true only for a non-empty
// selection in which every title is authorised and not yet settled. A refused title does not stop
// the loop, so each one gets its message, and the context may hold partial sums when the result is
// false: test the result before using them.
bool PayablesList::PrepareSettlement(const QList<int>& rows)
{
    settlement::Context& c = settlement::Context::instance();
    // Without this, the sums below would be added to those of the previous preparation.
    c.clear();
    c.mode = 1;
    bool allowed = !rows.isEmpty();
    for (int row : rows) {
        const QSqlRecord& t = rowAt(row);
        // Moves the cursor along with the loop, so it stands on the title a message is about and
        // ends on the last one selected.
        setCurrent(row);
        if (flag(t, u"STATUS"_s)) {
            prompts::info(u"TÍTULO JÁ PAGO!!!"_s, u"AVISO"_s);
            allowed = false;
        } else if (flag(t, u"Autorizado"_s)) {
            // A partly paid title contributes its remaining balance only; an untouched one
            // contributes face value, interest, costs and discount separately. A partly paid title
            // with 40.00 left and an untouched one of 100.00 with 5.00 interest give 140.00 open
            // and 5.00 interest.
            if (!MoneyOf(t, u"VlrpagTot"_s).isZero()) {
                c.open += m_finance.GetPayableBalance(idOf(t));
            } else {
                c.open += MoneyOf(t, u"VLRTIT"_s);
                c.interest += MoneyOf(t, u"VLRJUR"_s);
                c.notary += MoneyOf(t, u"VLRCAR"_s);
                c.discount += MoneyOf(t, u"VLRDES"_s);
            }
            // Overwritten by each accepted title, so the context ends with the due date of the
            // last one, not the earliest or latest.
            c.due = db::toDate(t.value(u"DTAVCT"_s));
        } else {
            prompts::warning(u"TÍTULO NÃO AUTORIZADO A SER PAGO!!!\r\nTÍTULO: "_s + t.value(u"NUMDPL"_s).toString() + u" Forn.: "_s
                                 + t.value(u"razsoc"_s).toString()
                                 + u"\r\nESTE TÍTULO PRECISA DE UMA AUTORIZAÇÃO ELETRÔNICA\r\nPARA SER BAIXADO."_s,
                             finance::Caption());
            allowed = false;
        }
    }
    return allowed;
}

// Asks title by title and commits title by title: a refusal, or a title changed elsewhere, skips
// that one and leaves the earlier reversals committed.
void PayablesList::ReverseSettlements(const QList<int>& rows)
{
    const QList<QSqlRecord> titles = recordsOf(rows);
    for (const QSqlRecord& t : titles) {
        if (!prompts::confirm(u"Deseja Realmente Estornar este Pagamento?"_s, u"Contas a Pagar"_s, false))
            continue;
        db::Transaction tx(m_finance.Connection());
        try {
            m_finance.RequirePayableAsListed(t);
        } catch (const db::ChangedElsewhere& e) {
            prompts::warning(e.message(), finance::Caption());
            continue;
        }
        m_finance.ReversePayableSettlement(idOf(t), m_session.user, m_session.system);
        // Runs after the reversal and in the same transaction, so the payments taken back and the
        // title's new status are committed together.
        m_finance.UpdatePayableStatus(idOf(t));
        m_finance.WriteAudit(m_session.system, m_session.user,
                             u"Estornando Conta a Pagar"_s + parts(t, auditValue(t)) + u" idxctp: "_s + QString::number(idOf(t)));
        tx.commit();
    }
    if (!rows.isEmpty())
        setCurrent(rows.last());
    RememberAndReload();
}

// Copies each selected title into every month from the first to the last, both included, and
// returns the number of copies. Two titles over three months give 6; a first month later than the
// last gives 0. One transaction covers everything, so an exception on the way leaves no copy
// committed.
int PayablesList::WriteForecast(const QList<int>& rows, const ForecastMonth& from, const ForecastMonth& to)
{
    const QList<QSqlRecord> titles = recordsOf(rows);
    int written = 0;
    {
        db::Transaction tx(m_finance.Connection());
        for (const QSqlRecord& t : titles) {
            const QDate sourceDue = db::toDate(t.value(u"DTAVCT"_s));
            // The day of every copy comes from this date, so a title without one is skipped and
            // not counted.
            if (!sourceDue.isValid())
                continue;
            TdmFinanceiro::PayableTitle copy;
            copy.company = t.value(u"CODEMP"_s).toString();
            copy.supplier = t.value(u"CODFAB"_s).toString();
            copy.bank = t.value(u"CODBAN"_s).toString();
            // The number is carried over unchanged, so all copies of a title share it, and differ
            // from each other only in the due date.
            copy.titleNumber = t.value(u"NUMDPL"_s).toString();
            copy.noteNumber = t.value(u"NOTFIS"_s).toString();
            copy.issueDate = db::toDate(t.value(u"DTAEMI"_s));
            copy.value = MoneyOf(t, u"VLRTIT"_s);
            copy.interest = MoneyOf(t, u"VLRJUR"_s);
            copy.notaryCosts = MoneyOf(t, u"VLRCAR"_s);
            copy.discount = MoneyOf(t, u"VLRDES"_s);
            copy.chargeType = t.value(u"TIPCOB"_s).toString();
            copy.account = t.value(u"PlanoConta"_s).toString();
            copy.resultCentre = t.value(u"CentroResultado"_s).toString();
            copy.accounting = flag(t, u"Contabil"_s);
            // The prefix takes 9 of the 100 characters, which leaves room for the first 91 of the
            // source's observation.
            copy.observation = (u"PROVISÃO-"_s + t.value(u"OBS"_s).toString()).left(100);
            copy.paid = false;
            // Year and month are packed into one number so that a plain comparison orders them:
            // November 2025 is 202511, then 202512, and the step after December goes to 202601
            // instead of 202513.
            for (int ym = from.year * 100 + from.month; ym <= to.year * 100 + to.month;) {
                const int year = ym / 100, month = ym % 100;
                copy.dueDate = ForecastDueDate(sourceDue, month, year);
                m_finance.InsertPayable(copy, m_session.system, m_session.user);
                // The id written to the audit is that of the source title, not of the new copy, so
                // all copies of one title carry the same id there.
                m_finance.WriteAudit(m_session.system, m_session.user,
                                     u"Provisionando Conta a Pagar"_s + parts(t, auditValue(t)) + u" idxctp: "_s + QString::number(idOf(t)));
                ++written;
                ym = month == 12 ? (year + 1) * 100 + 1 : ym + 1;
            }
        }
        // The enclosing block ends right after this, so the transaction object is gone before the
        // list is read again.
        tx.commit();
    }
    Ativa_Consulta_ContaPagar();
    return written;
}

// One receipt for the whole selection: the amount is summed over all titles, while number,
// creditor, text, company and date come from the last one selected. An empty selection gives a
// default receipt.
GeneralReceipt PayablesList::ReceiptOf(const QList<int>& rows, const QDate& today) const
{
    GeneralReceipt r;
    if (rows.isEmpty())
        return r;
    for (int row : rows) {
        const QSqlRecord& t = rowAt(row);
        // Decided by the settled flag, not by what was paid: a title of 100.00 with 40.00 paid but
        // not yet settled counts for 100.00.
        r.amount += flag(t, u"STATUS"_s) ? MoneyOf(t, u"VlrpagTot"_s) : MoneyOf(t, u"VLRTIT"_s);
    }
    const QSqlRecord& last = rowAt(rows.last());
    // Padded with zeros on the left to ten digits: id 1234 becomes "0000001234".
    r.number = QString::number(idOf(last)).rightJustified(10, u'0');
    r.creditor = last.value(u"Empresa"_s).toString();
    r.text = last.value(u"OBS"_s).toString();
    r.company = last.value(u"CODEMP"_s).toString();
    const QDate paid = db::toDate(last.value(u"DTAPAG"_s));
    // a title not paid yet is received on the day the receipt is printed
    r.date = paid.isValid() ? paid : today;
    return r;
}

// ------------------------------------------------------------------ printouts

namespace {

using report::Aggregate;
using report::Row;

using finance::printout::amount;
using finance::printout::date;
using finance::printout::money;
using finance::printout::style;
using finance::printout::text;

// What is still to pay, computed from the row: 105.00 total less 40.00 paid gives 65.00. The
// detail cells and the sums both use this function, so they cannot disagree.
Money openOf(const Row& r) { return r.money(u"Vlrliq"_s) - r.money(u"VlrpagTot"_s); }
QString supplierOf(const Row& r) { return r.text(u"Codfab"_s) + u" - "_s + r.text(u"razsoc"_s); }

// Joins up to two payment codes with their document numbers, leaving out the empty parts: codes 1
// and 3 with documents 445 and 12 give "1 - 445 / 3 - 12", and code 1 alone gives "1".
QString paymentDocuments(const Row& r)
{
    QString s = r.text(u"CodPag"_s);
    if (!r.text(u"Numdoc1"_s).isEmpty())
        s += u" - "_s + r.text(u"Numdoc1"_s);
    if (!r.text(u"Codpag2"_s).isEmpty())
        s += u" / "_s + r.text(u"Codpag2"_s);
    if (!r.text(u"Numdoc2"_s).isEmpty())
        s += u" - "_s + r.text(u"Numdoc2"_s);
    return s;
}

// The left margin of the sheets.
constexpr double L = 10;

// The seven sums of the detailed layout at a band's height.
void sevenSums(report::Band& b, double top, const QString& prefix)
{
    const report::TextStyle right = style(7, true, report::Align::Right);
    // Offsets from the left margin. The first five match the amount columns in the detail of
    // DetailedLayout, so a column moved there has to be moved here too.
    const QList<std::pair<QString, double>> cols{{u"VLRTIT"_s, 20}, {u"VLRJUR"_s, 44}, {u"VLRCAR"_s, 68}, {u"VLRDES"_s, 92},
                                                 {u"Vlrliq"_s, 116}, {u"VlrpagTot"_s, 142}};
    // The prefix keeps the names apart where the same sums appear in two bands, such as
    // "grpVLRTIT" and "sumVLRTIT".
    for (const auto& [field, x] : cols)
        b.aggregate(prefix + field, {L + x, top, 23, 4}, Aggregate::Sum, money(field), u"###,###,##0.00"_s, right);
    b.aggregate(prefix + u"Aberto"_s, {L + 166, top, 24, 4}, Aggregate::Sum, openOf, u"###,###,##0.00"_s, right);
}

void pageHeader(report::Layout& l, const QString& period, const QString& company, bool landscape)
{
    // The paper width less a margin of 10 on each side: 297 gives 277 and 210 gives 190.
    const double width = landscape ? 277 : 190;
    report::Band& h = l.pageHeader;
    // Replaces the whole band, so the layouts must call this first and add their column captions
    // afterwards. The texts here end at 16, which leaves the space below for the captions at 17
    // and the rule at 21.5.
    h = report::Band(u"pageHeader"_s, 22);
    h.label(u"lblEmpresa"_s, {L, 0, width - 50, 5}, company, style(9, true));
    h.label(u"lblPagina"_s, {L + width - 50, 0, 50, 4}, (landscape ? u"Página: "_s : u"Página "_s) + u"{PAGE}"_s,
            style(7, false, report::Align::Right));
    // The day the layout is built, taken from the computer's clock.
    h.label(u"lblData"_s, {L + width - 50, 4, 50, 4},
            (landscape ? u"Emissão: "_s : QString()) + QDate::currentDate().toString(u"dd/MM/yyyy"_s), style(7, false, report::Align::Right));
    h.label(u"lblTitulo"_s, {L, 6, width, 6}, u"CONTAS A PAGAR - GERAL"_s, style(11, true, report::Align::Center));
    h.label(u"lblPeriodo"_s, {L, 12, width, 4}, period, style(8, false, report::Align::Center));
}

} // namespace

// The portrait sheet: three lines per title, a subtotal for each due date and a grand total.
report::Layout PayablesList::DetailedLayout(const QString& companyName) const
{
    report::Layout l(u"TfrmrelContasPagarGeral"_s, QSizeF(210, 297), false);
    l.documentTitle = u"CONTAS A PAGAR - GERAL"_s;
    l.topMargin = 10;
    l.bottomMargin = 10;
    // A plain pointer to an object this list owns, so the layout must not be used after the list
    // is destroyed.
    l.data = m_printData.get();
    pageHeader(l, m_criteria.periodStart + u" A "_s + m_criteria.periodEnd, companyName, false);
    report::Band& h = l.pageHeader;
    const report::TextStyle head = style(7, true);
    // The offsets repeat those of the fields on the detail's first line; a caption and its field
    // have to be moved together.
    const QList<std::pair<QString, double>> captions{{u"Título"_s, 0},  {u"Fornecedor"_s, 30}, {u"Empresa"_s, 96}, {u"Observação"_s, 118},
                                                     {u"Nota"_s, 154},  {u"Cob."_s, 170},      {u"Caixa"_s, 178}};
    for (const auto& [caption, x] : captions)
        h.label({}, {L + x, 17, 30, 4}, caption, head);
    h.rule({L, 21.5, 190, 0});
    const report::TextStyle plain = style(7);
    const report::TextStyle right = style(7, false, report::Align::Right);
    const report::TextStyle small = style(6, true);
    const report::TextStyle smallRight = style(6, true, report::Align::Right);
    report::Band& d = l.detail;
    d = report::Band(u"detail"_s, 17);
    d.field(u"fldNumdpl"_s, {L, 0, 30, 4}, text(u"NUMDPL"_s), style(7, true));
    d.field(u"fldFornecedor"_s, {L + 30, 0, 66, 4}, supplierOf, plain);
    d.field(u"fldApelido"_s, {L + 96, 0, 22, 4}, text(u"Apelido"_s), plain);
    d.field(u"fldObs"_s, {L + 118, 0, 36, 4}, text(u"OBS"_s), plain);
    d.field(u"fldNotfis"_s, {L + 154, 0, 16, 4}, text(u"NOTFIS"_s), plain);
    d.field(u"fldTipcob"_s, {L + 170, 0, 8, 4}, text(u"TIPCOB"_s), plain);
    d.field(u"fldCaixa"_s, {L + 178, 0, 12, 4}, text(u"Nomcaixa"_s), plain);
    d.label({}, {L, 4.5, 18, 3}, u"VENC"_s, small);
    d.field(u"fldDtavct"_s, {L, 8, 18, 4}, date(u"DTAVCT"_s), plain);
    const QList<std::tuple<QString, QString, double>> values{{u"VALOR R$"_s, u"VLRTIT"_s, 20}, {u"JUROS R$"_s, u"VLRJUR"_s, 44},
                                                             {u"CARTÓRIO"_s, u"VLRCAR"_s, 68}, {u"DESCONTO"_s, u"VLRDES"_s, 92},
                                                             {u"TOTAL"_s, u"Vlrliq"_s, 116}};
    // Caption and amount share one position and width, so the right-aligned figures sit under
    // their headings.
    for (const auto& [caption, field, x] : values) {
        d.label({}, {L + x, 4.5, 23, 3}, caption, smallRight);
        d.field(u"fld"_s + field, {L + x, 8, 23, 4}, amount(field), right);
    }
    d.label({}, {L + 142, 4.5, 23, 3}, u"DT.PAGO"_s, small);
    d.field(u"fldDtapag"_s, {L + 142, 8, 23, 4}, date(u"DTAPAG"_s), plain);
    d.label({}, {L + 166, 4.5, 24, 3}, u"VALOR R$"_s, smallRight);
    d.field(u"fldVlrpagtot"_s, {L + 166, 8, 24, 4}, amount(u"VlrpagTot"_s), right);
    d.label({}, {L, 12.5, 12, 4}, u"PGTO.:"_s, small);
    d.field(u"fldPagamentos"_s, {L + 12, 12.5, 120, 4}, paymentDocuments, plain);
    d.label({}, {L + 142, 12.5, 20, 4}, u"Aberto"_s, small);
    d.field(u"fldAberto"_s, {L + 166, 12.5, 24, 4}, [](const Row& r) { return openOf(r).format(u"###,###,##0.00"); }, right);
    d.rule({L, 16.8, 190, 0}, 0.1);
    // Grouped on the due date as printed. The group is copied into the layout when it is added, so
    // its footer must be complete before that.
    report::Group g;
    g.name = u"Dtavct"_s;
    g.key = date(u"DTAVCT"_s);
    g.footer = report::Band(u"groupFooter"_s, 5);
    sevenSums(g.footer, 0.5, u"grp"_s);
    l.groups << g;
    l.summary = report::Band(u"summary"_s, 6);
    l.summary.rule({L, 0.3, 190, 0}, 0.3);
    l.summary.label({}, {L, 1, 20, 4}, u"TOTAL"_s, style(7, true));
    // The same sums as in the group footer, here in the summary band for the whole report.
    sevenSums(l.summary, 1, u"sum"_s);
    return l;
}

// The landscape sheet: one line per title and a grand total, with no subtotals. It prints the same
// rows as the detailed layout.
report::Layout PayablesList::SummaryLayout(const QString& companyName) const
{
    report::Layout l(u"TfrmrelContasPagarResumido"_s, QSizeF(297, 210), false);
    l.documentTitle = u"CONTAS A PAGAR - GERAL"_s;
    l.topMargin = 10;
    l.bottomMargin = 10;
    l.data = m_printData.get();
    pageHeader(l, m_criteria.periodStart + u" A "_s + m_criteria.periodEnd, companyName, true);
    report::Band& h = l.pageHeader;
    struct C {
        QString caption, field;
        double x, w;
        int kind;   // 0 text, 1 date, 2 amount
    };
    // One table drives both the captions in the page header and the fields in the detail, so the
    // two cannot drift apart. The entries without a field are computed from several fields of the
    // row.
    const QList<C> cols{{u"Título"_s, u"NUMDPL"_s, 0, 28, 0},       {u"Venc."_s, u"DTAVCT"_s, 28, 16, 1},
                        {u"Fornecedor"_s, QString(), 44, 50, 0},    {u"Histórico"_s, u"OBS"_s, 94, 46, 0},
                        {u"Nota Fiscal"_s, u"NOTFIS"_s, 140, 16, 0}, {u"Emissão"_s, u"Dtanfi"_s, 156, 15, 1},
                        {u"Chegada"_s, u"Dtaent"_s, 171, 15, 1},    {u"R$"_s, u"Vlrliq"_s, 186, 22, 2},
                        {u"Pagamento"_s, u"DTAPAG"_s, 210, 15, 1},  {QString(), u"VlrpagTot"_s, 225, 24, 2},
                        {u"Aberto"_s, QString(), 251, 26, 2}};
    const report::TextStyle plain = style(7);
    const report::TextStyle right = style(7, false, report::Align::Right);
    report::Band& d = l.detail;
    d = report::Band(u"detail"_s, 4.5);
    for (const C& c : cols) {
        h.label({}, {L + c.x, 17, c.w, 4}, c.caption, style(7, true, c.kind == 2 ? report::Align::Right : report::Align::Left));
        const QRectF at{L + c.x, 0, c.w, 4};
        // The two computed columns are recognised by their caption and must be tested before the
        // kind: their field is empty, so a changed caption would send them to the general branches
        // with no field name to read.
        if (c.caption == u"Fornecedor"_s)
            d.field(u"fldFornecedor"_s, at, supplierOf, plain);
        else if (c.caption == u"Aberto"_s)
            d.field(u"fldAberto"_s, at, [](const Row& r) { return openOf(r).format(u"###,###,##0.00"); }, right);
        else if (c.kind == 1)
            d.field(u"fld"_s + c.field, at, date(c.field), plain);
        else if (c.kind == 2)
            d.field(u"fld"_s + c.field, at, amount(c.field), right);
        else
            d.field(u"fld"_s + c.field, at, text(c.field), plain);
    }
    h.rule({L, 21.5, 277, 0});
    l.summary = report::Band(u"summary"_s, 6);
    l.summary.rule({L, 0.3, 277, 0}, 0.3);
    l.summary.label({}, {L, 1, 40, 4}, u"TOTAL"_s, style(7, true));
    const report::TextStyle bold = style(7, true, report::Align::Right);
    // Positions and widths repeat the entries at 186, 225 and 251 in the column table, which keeps
    // each total under its column.
    l.summary.aggregate(u"sumVlrliq"_s, {L + 186, 1, 22, 4}, Aggregate::Sum, money(u"Vlrliq"_s), u"###,###,##0.00"_s, bold);
    l.summary.aggregate(u"sumVlrpagtot"_s, {L + 225, 1, 24, 4}, Aggregate::Sum, money(u"VlrpagTot"_s), u"###,###,##0.00"_s, bold);
    l.summary.aggregate(u"sumAberto"_s, {L + 251, 1, 26, 4}, Aggregate::Sum, openOf, u"###,###,##0.00"_s, bold);
    return l;
}

} // namespace payables
