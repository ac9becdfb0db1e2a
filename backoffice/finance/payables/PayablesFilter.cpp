/*
 * Moves the payables criteria between the filter dialog and the shared Criteria object, and finds
 * titles for the search dialog. Initial turns the stored criteria into boxes and values; Apply
 * writes them back without reloading the list, while the search's Choose changes the criteria and
 * reloads the list itself. Both classes hold references to Criteria and ListState, so a change
 * reaches whoever shares those objects. OpenLists has to run before Apply, which takes the
 * company's name from the loaded list, and Search before Choose, which picks from the rows found.
 */
#include "backoffice/finance/payables/PayablesFilter.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"

#include <tuple>

using namespace Qt::StringLiterals;

namespace payables {

namespace {

// The bounds of an open account range. They are text and are compared as text, character by
// character: "10" is above "0", and "9" is below the upper bound because it is a prefix of it.
const QString kLowest = u"0"_s;
const QString kHighest = u"999999999999999"_s;

} // namespace

PayablesFilter::PayablesFilter(TNucleo& nucleo, TdmFinanceiro& finance, Criteria& criteria, ListState& state)
    : ListFilter(nucleo, finance), m_criteria(criteria), m_state(state)
{
}

void PayablesFilter::OpenLists()
{
    QSqlDatabase d = m_finance.Connection();
    const db::Dialect x = db::Dialect::of(d);
    // Conta and Descricao are joined without COALESCE, so an account with a NULL description gets
    // a NULL Nome; the company and cash lists below keep "code - " in that case.
    m_accounts = db::fetchAll(d, u"SELECT Codigo, Conta, Descricao, Conta || ' - ' || Descricao AS Nome FROM tbPlanoContas ORDER BY "_s
                                     + x.ciOrder(u"Conta"_s));
    m_companies = db::fetchAll(d, u"SELECT codemp, Nomfan, codemp || ' - ' || COALESCE(Nomfan, '') AS Nome FROM Empresas ORDER BY "_s
                                      + x.ciOrder(u"codemp"_s));
    m_cash = db::fetchAll(d, u"SELECT CodCaixa AS Codcaixa, CodCaixa || ' - ' || COALESCE(NomCaixa, '') AS Nome FROM tbCaixaEmpresa ORDER BY "_s
                                 + x.ciOrder(u"CodCaixa"_s));
    // Cleared first because the loop appends; a second call would otherwise double the entries.
    // The other three lists are replaced by assignment.
    m_chargeTypes.clear();
    for (const QSqlRecord& r :
         db::fetchAll(d, u"SELECT DISTINCT Tipcob FROM Duppag WHERE Tipcob IS NOT NULL ORDER BY "_s + x.ciOrder(u"Tipcob"_s)))
        m_chargeTypes << r.value(0).toString();
}

void PayablesFilter::Initial(Boxes& b, Values& v)
{
    const Criteria& c = m_criteria;
    v.periodStart = c.periodStart;
    v.periodEnd = c.periodEnd;
    v.accountFrom = c.accountFrom;
    v.accountTo = c.accountTo;
    b.dueDate = c.byDueDate;
    b.paymentDate = c.byPaymentDate;
    b.issueDate = c.byIssueDate;
    // No box state is stored for the account: the tick is derived from the range. "0" to the upper
    // bound leaves it unticked, and a lower bound of "3" alone is enough to tick it.
    b.account = c.accountFrom > kLowest || c.accountTo < kHighest;
    // Each triple ties a box and its field to the stored criterion, so a new text criterion needs
    // one more entry here and its counterpart line in Apply.
    for (const auto& [box, field, stored] : {std::tuple{&b.supplier, &v.supplier, &c.supplier}, {&b.company, &v.company, &c.companyCode},
                                             {&b.cash, &v.cashAccount, &c.cashAccount},
                                             {&b.paymentDocument, &v.paymentDocument, &c.paymentDocument},
                                             {&b.invoiceDocument, &v.invoiceDocument, &c.invoiceDocument},
                                             {&b.chargeType, &v.chargeType, &c.collectionType}})
        finance::ShowStored(*box, *field, *stored);
    b.paid = c.paidOnly;
    b.open = c.openOnly;
    b.authorised = c.authorisedOnly;
    b.bookkeeping = c.bookkeepingOnly;
    b.nonBookkeeping = c.nonBookkeepingOnly;
}

void PayablesFilter::AccountUnticked()
{
    m_criteria.accountFrom = kLowest;
    m_criteria.accountTo = kHighest;
}

bool PayablesFilter::FilterOn(const Boxes& b)
{
    return b.dueDate || b.paymentDate || b.issueDate || b.paid || b.open || b.supplier || b.company || b.account || b.cash
           || b.authorised || b.paymentDocument || b.invoiceDocument;
}

void PayablesFilter::Apply(const Boxes& b, const Values& v)
{
    Criteria& c = m_criteria;
    // The period is stored even when no date box is ticked, because the list's reload stops with a
    // warning unless both texts are valid dates.
    c.periodStart = v.periodStart;
    c.periodEnd = v.periodEnd;
    c.byDueDate = b.dueDate;
    c.byPaymentDate = b.paymentDate;
    c.byIssueDate = b.issueDate;
    // A bound is written only when it narrows the open range; an empty choice leaves the stored
    // bound as it was. The account box is not consulted here, so it is AccountUnticked that
    // reopens the range.
    if (!v.accountFrom.isEmpty() && v.accountFrom > kLowest)
        c.accountFrom = v.accountFrom;
    if (!v.accountTo.isEmpty() && v.accountTo < kHighest)
        c.accountTo = v.accountTo;
    c.supplier = b.supplier ? v.supplier : QString();
    c.companyCode = b.company ? v.company : QString();
    // The name is cleared before the lookup, so a code that is not in the loaded list leaves it
    // empty instead of keeping the previous company's name.
    c.companyName.clear();
    if (b.company)
        for (const QSqlRecord& r : m_companies)
            if (r.value(u"codemp"_s).toString() == v.company)
                c.companyName = r.value(u"Nomfan"_s).toString();
    c.cashAccount = b.cash ? v.cashAccount : QString();
    c.paymentDocument = b.paymentDocument ? v.paymentDocument : QString();
    c.invoiceDocument = b.invoiceDocument ? v.invoiceDocument : QString();
    c.collectionType = b.chargeType ? v.chargeType : QString();
    c.paidOnly = b.paid;
    c.openOnly = b.open;
    c.authorisedOnly = b.authorised;
    c.bookkeepingOnly = b.bookkeeping;
    c.nonBookkeepingOnly = b.nonBookkeeping;
    m_state.filterOn = FilterOn(b);
}

// ------------------------------------------------------------------ search

QDate& SearchDueBound()
{
    // A function-local static: every search object shares this bound, and it outlives the dialog.
    static QDate bound(1900, 1, 1);
    return bound;
}

PayablesSearch::PayablesSearch(TNucleo& nucleo, TdmFinanceiro& finance, Criteria& criteria, ListState& state)
    : m_nucleo(nucleo), m_finance(finance), m_criteria(criteria), m_state(state)
{
}

bool PayablesSearch::ConfirmDueDate(const QString& text)
{
    if (text.trimmed().isEmpty()) {
        SearchDueBound() = QDate(1900, 1, 1);
        return true;
    }
    // A refused text returns before the assignment, so the last confirmed bound stays in force.
    const QDate d = finance::DateOfText(text, m_nucleo.parametro().GetGeralPadraoConfigWin());
    if (!d.isValid()) {
        prompts::warning(u"Data Inválida !!!"_s, finance::Caption());
        return false;
    }
    SearchDueBound() = d;
    return true;
}

int PayablesSearch::Search(const QString& invoice, const QString& title, const QString& supplier, const QString& store)
{
    QSqlDatabase d = m_finance.Connection();
    const db::Dialect x = db::Dialect::of(d);
    // An empty text becomes "%%", which matches any value except NULL, so it does not narrow the
    // search by content.
    auto pct = [](const QString& t) { return u"%"_s + t + u"%"_s; };
    // The values are bound by position, in the order of the question marks: bound, supplier,
    // title, invoice, store. This differs from the parameter order, so a new condition must be
    // added at the same place in both.
    m_rows = db::fetchAll(d,
                          u"SELECT d.numdpl, d.notfis, d.vlrtit, d.dtavct, d.dtapag, f.razsoc, d.status, b.desban FROM Duppag d "
                          "LEFT JOIN Bancos b ON (b.codban = d.codban) LEFT JOIN tbDistribuidor f ON (d.codfab = f.codforn) "
                          "WHERE d.dtavct >= ? AND "_s
                              + x.ciLike(u"f.razsoc"_s, u"?"_s)
                              + u" AND d.Numdpl LIKE ? ESCAPE '\\' AND d.notfis LIKE ? ESCAPE '\\' AND d.codemp LIKE ? ESCAPE '\\' ORDER BY d.dtavct, "_s
                              + x.ciOrder(u"f.razsoc"_s) + u", d.dtapag"_s,
                          {QDateTime(SearchDueBound(), QTime(0, 0)), pct(supplier), pct(title), pct(invoice), pct(store)});
    return int(m_rows.size());
}

bool PayablesSearch::Choose(int row, PayablesList& list)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    const QSqlRecord& r = m_rows.at(row);
    // Written in the configured day and month order, because the reload parses the criteria texts
    // with that same setting.
    const QString due = finance::DateText(db::toDate(r.value(u"dtavct"_s)), m_nucleo.parametro().GetGeralPadraoConfigWin());
    m_criteria.periodStart = due;
    m_criteria.periodEnd = due;
    m_criteria.supplier.clear();
    m_criteria.companyName.clear();
    m_criteria.companyCode.clear();
    m_criteria.paidOnly = false;
    m_criteria.openOnly = false;
    // Set before the reload, which looks for this number among the new rows to place the cursor.
    // Criteria not reset above, such as the account range and the cash account, still apply.
    m_state.rememberedTitle = r.value(u"numdpl"_s).toString();
    list.Ativa_Consulta_ContaPagar();
    return true;
}

} // namespace payables
