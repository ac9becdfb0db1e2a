/*
 * Runs a school's fee receivables list by wrapping the finance receivables list and filter with
 * the school's columns, sort orders and commands. The filter and the list work on one shared
 * ReceivablesListState: the filter translates its boxes and values for the finance filter, and the
 * list loads by that state. A reload refreshes the late charges, lets the finance list query, then
 * fills in the columns the query does not give. Commands that change instalments take copies of
 * the rows first and reload afterwards, so row indexes given to them refer to the list as it stood
 * before the call.
 */
#include "backoffice/school/SchoolReceivables.h"

#include "backoffice/finance/receivables/ReceivablesPrintouts.h"
#include "backoffice/school/SchoolPrintouts.h"
#include "backoffice/school/SchoolSettlement.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/RowLocks.h"
#include "core/TNucleo.h"

using namespace Qt::StringLiterals;
using finance::MoneyOf;

namespace school {

// The positions here must agree with ListColumnIndex and with the column numbers ReceivablesOrder
// tests: "Nomcli" is entry 2 (ColStudent) and "stcf" entry 13 (ColSettled), of 15. Inserting a
// column in the middle shifts both.
const QList<ListColumn>& ReceivablesColumns()
{
    static const QList<ListColumn> columns{
        {u"Mensalidade"_s, u"Mensal."_s}, {u"venc"_s, u"Venc."_s},      {u"Nomcli"_s, u"Aluno"_s},      {u"Operacao"_s, u"Pagto."_s},
        {u"Valor"_s, u"Valor"_s},         {u"TotJuros"_s, u"Juros"_s},  {u"Protesto"_s, u"Multa"_s},    {u"Desconto"_s, u"Desc."_s},
        {u"ValorLiq"_s, u"Total"_s},      {u"dtapag"_s, u"DT.Pag."_s},  {u"VlrpagTot"_s, u"Vl.Pago"_s}, {u"codpag"_s, QString()},
        {u"DiasAtrazo"_s, u"Dias"_s},     {u"stcf"_s, u"Fin."_s},       {u"Historico"_s, u"Historico"_s}};
    return columns;
}

QString FeeMonthOrder(const db::Dialect& x)
{
    // Joined as text, so the month decides before the year: "1/2025" sorts before "2/2024". The
    // parentheses around it on PostgreSQL make the collation cover the whole joined text.
    const QString month = x.toText(x.month(u"cf.Venc"_s)) + u" || '/' || "_s + x.toText(x.year(u"cf.Venc"_s));
    // character by character ("10/2024" before "2/2024"), whatever the
    // server's own collation
    return x.isPostgres() ? u"("_s + month + u") COLLATE \"C\""_s : month;
}

// The result goes into the state's FixedOrder and takes effect at the next load. Later terms only
// break ties; column 0 and the columns without a case of their own fall to the fee month order.
QString ReceivablesOrder(int column, const db::Dialect& x)
{
    switch (column) {
    case -1: return u"cf.Venc, cp.Numtit, cf.Numparc, {E.Razsoc}, {C.Nomcli}"_s;
    case 1: return u"cf.Venc, "_s + FeeMonthOrder(x) + u", {E.Razsoc}, {C.Nomcli}"_s;
    case 2: return u"{C.Nomcli}, cf.Venc, {cf.Numlote}, cf.Numparc, {E.Razsoc}"_s;
    default: return FeeMonthOrder(x) + u", {E.Razsoc}, {C.Nomcli}, cf.Venc"_s;
    }
}

// One object for the whole process, returned by reference. It is the default state of both the
// filter and the list, which is how a filter applied in one reaches the other.
ReceivablesListState& SchoolReceivablesState()
{
    static ReceivablesListState s;
    return s;
}

// The inner finance filter gets the same state object, so what its Apply stores is what Initial
// reads the next time.
SchoolReceivablesFilter::SchoolReceivablesFilter(TNucleo& nucleo, TdmFinanceiro& finance, ReceivablesListState& state)
    : ListFilter(nucleo, finance), m_state(state), m_general(nucleo, finance, state)
{
}

void SchoolReceivablesFilter::OpenLists()
{
    m_general.OpenLists();
    m_accounts = m_general.accounts();
    // The prefix goes into this class's own copy of the accounts. As the copy is taken afresh on
    // each call, a second call does not prefix twice.
    for (QSqlRecord& r : m_accounts)
        r.setValue(u"Descricao"_s, r.value(u"Conta"_s).toString() + u" - "_s + r.value(u"Descricao"_s).toString());
}

namespace {

// The school's boxes beside the receivables filter's: the student is its
// customer; the seller and the collector the school has not.
QList<std::pair<bool*, bool*>> sameBoxes(SchoolReceivablesFilter::Boxes& b, receivables::ReceivablesFilter::Boxes& g)
{
    // Pairs of pointers, so one table serves both directions: Initial copies from right to left,
    // Apply from left to right. The pairs are valid only while both box structures live, and a new
    // box must be added here and in FilterOn.
    return {{&b.dueDate, &g.dueDate}, {&b.emissionDate, &g.emissionDate}, {&b.paymentDate, &g.paymentDate},
            {&b.paymentForm, &g.paymentForm}, {&b.company, &g.company},   {&b.document, &g.document},
            {&b.account, &g.account},         {&b.settled, &g.settled},   {&b.open, &g.open},
            {&b.student, &g.customer}};
}

} // namespace

void SchoolReceivablesFilter::Initial(Boxes& b, Values& v)
{
    receivables::ReceivablesFilter::Boxes gb;
    receivables::ReceivablesFilter::Values gv;
    m_general.Initial(gb, gv);
    for (const auto& [mine, general] : sameBoxes(b, gb))
        *mine = *general;
    // the customer's code or document, which the school has no box for, do not tick the student
    b.student = !m_state.CustomerName.isEmpty();
    v.periodStart = gv.periodStart;
    v.periodEnd = gv.periodEnd;
    v.student = m_state.CustomerName;
    v.paymentForm = gv.paymentForm;
    v.company = gv.company;
    v.document = gv.document;
    // Without an account condition the fields show the full range, 000000 to 999999, which Apply
    // turns back into no condition. This needs b.account already copied by the loop above.
    v.accountFrom = b.account ? gv.accountFrom : FirstAccount();
    v.accountTo = b.account ? gv.accountTo : LastAccount();
}

void SchoolReceivablesFilter::AccountUnticked() { m_general.AccountUnticked(); }

bool SchoolReceivablesFilter::FilterOn(const Boxes& b)
{
    return b.dueDate || b.emissionDate || b.paymentDate || b.student || b.paymentForm || b.company || b.document || b.account
           || b.settled || b.open;
}

bool SchoolReceivablesFilter::Apply(const Boxes& b, const Values& v)
{
    // The pair table needs pointers to non-const boxes, hence this copy of the constant argument.
    Boxes mine = b;
    receivables::ReceivablesFilter::Boxes gb;
    for (const auto& [school, general] : sameBoxes(mine, gb))
        *general = *school;
    receivables::ReceivablesFilter::Values gv;
    gv.periodStart = v.periodStart;
    gv.periodEnd = v.periodEnd;
    gv.paymentForm = v.paymentForm;
    gv.customerName = v.student;
    gv.company = v.company;
    gv.document = v.document;
    // outside the school's range the condition is left out: the state then
    // holds the whole range
    const bool narrowed = v.accountFrom > FirstAccount() && !v.accountTo.isEmpty() && v.accountTo < LastAccount();
    // Both ends are passed on or neither. From 000100 to 000200 goes through as typed; 000000 to
    // 999999 becomes two empty texts.
    gv.accountFrom = narrowed ? v.accountFrom : QString();
    gv.accountTo = narrowed ? v.accountTo : QString();
    return m_general.Apply(gb, gv);
}

SchoolReceivablesList::SchoolReceivablesList(TNucleo& nucleo, TdtmEscolar& school, TdmFinanceiro& finance, finance::Session session,
                                             ReceivablesListState& state)
    : m_nucleo(nucleo), m_school(school), m_finance(finance), m_session(session), m_state(state), m_list(nucleo, finance, session, state)
{
}

QStringList SchoolReceivablesList::HelpLines()
{
    return {u"INS  - Inserir"_s, u"DEL - Excluir"_s,
            u"F2 - Editar   F3 - Relatório   F4 - Recibo   F7 - Carta Cobrança   F8 - Baixar Mensalidade   F9 - Estornar Mensalidade"_s,
            u"F11 - Pagtos.   F12 - Analítico"_s};
}

void SchoolReceivablesList::Open(const QDate& today)
{
    // The order must be in the state before the list loads, and the late charges refreshed before
    // it too, so that the first rows shown already reflect both.
    state().FixedOrder = ReceivablesOrder(-1, db::Dialect::of(m_finance.Connection()));
    m_school.RefreshLateCharges();
    m_list.Open(today);
    addComputedColumns();
}

void SchoolReceivablesList::Ativa_Consulta_ContaReceber()
{
    m_school.RefreshLateCharges();
    m_list.Ativa_Consulta_ContaReceber();
    addComputedColumns();
}

void SchoolReceivablesList::Ordena_Lista(int column)
{
    state().SortedColumn = column;
    state().FixedOrder = ReceivablesOrder(column, db::Dialect::of(m_finance.Connection()));
    Ativa_Consulta_ContaReceber();
}

// Must follow every load, because it writes into the freshly loaded rows. A fee without a valid
// due date gets an empty "Ano".
void SchoolReceivablesList::addComputedColumns()
{
    for (QSqlRecord& r : m_finance.qrContasReceber().rows) {
        const QDate due = db::toDate(r.value(u"venc"_s));
        setRecordValue(r, u"Mensalidade"_s, TdtmEscolar::MonthText(due));
        setRecordValue(r, u"Ano"_s, due.isValid() ? QString::number(due.year()) : QString());
    }
}

QList<QSqlRecord> SchoolReceivablesList::recordsOf(const QList<int>& rows) const
{
    QList<QSqlRecord> out;
    // Indexes outside the list are skipped, so the result can be shorter than the argument: rows 0
    // and 7 of a five-row list give one record.
    for (int r : rows)
        if (r >= 0 && r < this->rows().count())
            out << this->rows().rows.at(r);
    return out;
}

bool SchoolReceivablesList::DeleteCurrent()
{
    const QSqlRecord* current = currentRow();
    if (!current)
        return false;
    // A fee with something received is not deleted: the instalment is the
    // only record of what the family paid (value, date, the cash entries
    // of NumLanCaixa1/2). Deleted, the receipt could no longer be reversed
    // (F9 works on the instalment), the store and company cash books would
    // keep entries of a fee that no longer exists, and the receipts, the
    // payment history and the income-tax declaration would lose the
    // payment. The receipt is reversed first (F9), then the fee deleted.
    if (!MoneyOf(*current, u"VlrpagTot"_s).isZero()) {
        finance::ShowBlocked(u"EXCLUSÃO (DEL)"_s, u"MENSALIDADE COM RECEBIMENTO. ESTORNE O RECEBIMENTO PRIMEIRO."_s);
        return false;
    }
    // A copy, since the pointer leads into the list's rows, which a reload replaces.
    const QSqlRecord r = *current;
    if (!prompts::confirm(u"Deseja realmente Excluir este Item"_s, u"Exclusão"_s, false))
        return false;
    try {
        // Opened only after the user has confirmed, so no transaction waits on the prompt. The
        // check, the deletion and the audit row share it and take effect together at the commit.
        db::Transaction tx(m_finance.Connection());
        // received (or changed) at another workstation since it was listed:
        // refused, as above
        m_finance.RequireInstallmentAsListed(TdmFinanceiro::ListedOf(r));
        m_finance.DeleteReceivableInstallment(r.value(u"idxcr1"_s).toInt());
        m_finance.WriteAudit(m_session.system, m_session.user, u"Excl. Mensalidade - Título: "_s + r.value(u"numtit"_s).toString());
        tx.commit();
    } catch (const db::ChangedElsewhere& e) {
        // Another workstation's change ends in a warning and a reload, so the user sees the
        // current rows before trying again. Other exceptions pass to the caller.
        prompts::warning(e.message(), finance::Caption());
        Ativa_Consulta_ContaReceber();
        return false;
    }
    Ativa_Consulta_ContaReceber();
    return true;
}

bool SchoolReceivablesList::CurrentHasBalance()
{
    const QSqlRecord* r = currentRow();
    return r && m_finance.GetInstallmentBalance(r->value(u"idxcr1"_s).toInt()).isPositive();
}

// The namespace qualifier is needed: an unqualified call would find this member, which takes row
// indexes, instead of the function that takes records.
bool SchoolReceivablesList::PrepareSettlement(const QList<int>& rows) { return school::PrepareSettlement(m_nucleo, recordsOf(rows)); }

QList<int> SchoolReceivablesList::ApplySettlement(const QList<int>& rows, const std::function<void(int)>& printed)
{
    m_list.RememberCurrent();
    // The records are copied out and settled before the reload below; afterwards the same indexes
    // may stand for other fees.
    const QList<int> settled = school::ApplySettlement(m_finance, m_session, recordsOf(rows), printed);
    Ativa_Consulta_ContaReceber();
    return settled;
}

void SchoolReceivablesList::ReverseReceipts(const QList<int>& rows)
{
    m_list.RememberCurrent();
    school::ReverseReceipts(m_finance, m_session, currentRow(), recordsOf(rows));
    Ativa_Consulta_ContaReceber();
}

bool SchoolReceivablesList::PrepareListPrintout()
{
    if (rows().isEmpty())
        return false;
    m_list.RememberCurrent();
    const QString order = state().FixedOrder;
    // Only this load uses the student order. The former order goes back into the state straight
    // after, so the printout reads rows sorted by student while the next reload returns to the
    // user's order.
    state().FixedOrder = ReceivablesOrder(ColStudent, db::Dialect::of(m_finance.Connection()));
    Ativa_Consulta_ContaReceber();
    state().FixedOrder = order;
    return true;
}

QString SchoolReceivablesList::PeriodText() const
{
    const ReceivablesListState& s = state();
    return s.PeriodStart.toString(u"dd/MM/yyyy"_s) + u" A "_s + s.PeriodEnd.toString(u"dd/MM/yyyy"_s);
}

report::Document SchoolReceivablesList::GeneralList() const
{
    return ReceivablesGeneralList(rows().rows, PeriodText(), state().CompanyName);
}

report::Document SchoolReceivablesList::CollectionList() const
{
    return ReceivablesCollectionList(rows().rows, PeriodText(), state().CompanyName);
}

std::optional<report::Document> SchoolReceivablesList::Receipt(const QString& kind)
{
    const QSqlRecord* r = currentRow();
    if (!r)
        return std::nullopt;
    m_list.RememberCurrent();
    // The last argument selects the receivables list's wording of the receipt reference.
    return PaymentReceipt(m_nucleo, m_school, kind, r->value(u"codcli"_s).toString(), r->value(u"idxcr1"_s).toInt(), true);
}

std::optional<report::Document> SchoolReceivablesList::Letter(int kind, const QDate& today)
{
    const QSqlRecord* r = currentRow();
    if (!r)
        return std::nullopt;
    m_list.RememberCurrent();
    return CollectionLetter(m_nucleo, kind, *r, today);
}

std::unique_ptr<finance::AccountReport> SchoolReceivablesList::RevenueSummary()
{
    receivables::ReceivablesPrintouts p(m_nucleo, m_list);
    return p.ReceiptsReport();
}

QString SchoolReceivablesList::RevenueCompanyText() const
{
    const QString name = state().CompanyName;
    return name.isEmpty() ? u"TODAS EMPRESAS DO GRUPO"_s : name;
}

} // namespace school
