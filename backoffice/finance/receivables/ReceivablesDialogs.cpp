/*
 * Backs three small dialogs: one edits the instalment loaded in the finance module, one turns tick
 * boxes and typed texts into the receivables list state, and one finds instalments by title, due
 * date and name. The editor and the filter finish their checks before they write, so a refused
 * entry leaves the instalment or the state as it was. Filter and search take the same state
 * instance by default; applying the filter changes it without a reload, while choosing a search
 * row also reloads the list. The filter's lists must be opened before its values are applied,
 * because the company name is looked up in them.
 */
#include "backoffice/finance/receivables/ReceivablesDialogs.h"

#include "backoffice/finance/receivables/ReceivablesList.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/DocumentNumbers.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"

#include <tuple>

using namespace Qt::StringLiterals;

namespace receivables {

// ------------------------------------------------------------------ instalment editor

InstalmentEditor::InstalmentEditor(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session)
    : m_nucleo(nucleo), m_finance(finance), m_session(std::move(session))
{
}

// The ORDER BY fragments come from the dialect of the live connection, so the query text follows
// the database in use.
void InstalmentEditor::OpenLists()
{
    QSqlDatabase d = m_finance.Connection();
    const db::Dialect x = db::Dialect::of(d);
    m_accounts = db::fetchAll(d, u"SELECT Codigo, Conta || ' - ' || Descricao AS Nome FROM tbPlanoContas ORDER BY "_s + x.ciOrder(u"Conta"_s)
                                     + u", "_s + x.ciOrder(u"Descricao"_s));
    // DISTINCT keeps an employee to one line even if several cCargo rows match the same codcar.
    m_collectors = db::fetchAll(d, u"SELECT DISTINCT f.codfun, f.nomfun FROM tbFuncionarios f JOIN cCargo c ON (c.Codcar = f.codcar) "
                                   "WHERE c.Descar = 'COBRADOR' ORDER BY "_s
                                       + x.ciOrder(u"f.nomfun"_s));
}

// With no instalment loaded the result is a default Fields: empty texts, but editable still true,
// so the flag alone does not show that something was loaded.
InstalmentEditor::Fields InstalmentEditor::Load() const
{
    Fields f;
    const TParcelaReceber* p = m_finance.installment();
    if (!p)
        return f;
    f.title = p->GetTitleNumber();
    f.instalment = p->GetInstallmentNumber();
    // For display: Save never reads due back, so this fixed day-first text need not follow the
    // month-first setting that the filter uses.
    f.due = p->GetDueDate().date().toString(u"dd/MM/yyyy"_s);
    f.value = finance::AmountText(p->GetValue());
    f.interest = finance::AmountText(p->GetInterest());
    f.fine = finance::AmountText(p->GetFine());
    f.discount = finance::AmountText(p->GetDiscount());
    f.account = p->GetAccount();
    f.collector = p->GetCollector();
    f.note = p->GetHistory();
    f.editable = !p->GetSettled();
    return f;
}

// Runs in two passes, first reading and checking, then setting. The instalment and due fields are
// ignored, so neither the number nor the due date can be changed here.
bool InstalmentEditor::Save(const Fields& f, bool allOpen)
{
    TParcelaReceber* p = m_finance.installment();
    if (!p)
        return false;
    // Pairs each text with the setter that will receive it. The position in this list also links
    // the pair to its parsed amount in read, so the two lists must keep the same order.
    const QList<std::pair<QString, void (TParcelaReceber::*)(Money)>> amounts{{f.value, &TParcelaReceber::SetValue},
                                                                              {f.interest, &TParcelaReceber::SetInterest},
                                                                              {f.fine, &TParcelaReceber::SetFine},
                                                                              {f.discount, &TParcelaReceber::SetDiscount}};
    QList<Money> read;
    for (const auto& a : amounts) {
        const auto v = finance::AmountOfText(a.first);
        // Zero is accepted; unreadable text and negative amounts are refused. The first bad amount
        // ends the save, before any setter has run.
        if (!v || v->isNegative()) {
            prompts::error(u"ERRO!!!\r\n\r\nVOCÊ PRECISA INFORMAR UM VALOR VÁLIDO."_s, finance::Caption());
            return false;
        }
        read << *v;
    }
    // 250 characters pass and 251 are refused. size() counts UTF-16 units, so a character outside
    // the basic plane counts as two.
    if (f.note.size() > 250) {
        prompts::warning(u"A OBSERVAÇÃO TEM NO MÁXIMO 250 CARACTERES."_s, finance::Caption());
        return false;
    }
    p->SetTitleNumber(f.title);
    // Index 1, for example, sends the parsed interest through SetInterest.
    for (int i = 0; i < amounts.size(); ++i)
        (p->*amounts.at(i).second)(read.at(i));
    p->SetHistory(f.note);
    p->SetAccount(f.account.trimmed());
    p->SetCollector(f.collector.trimmed());
    // Both calls carry just the session, so the new values must already be in the loaded
    // instalment when they run.
    if (allOpen)
        m_finance.UpdateInstallmentValues(m_session.system, m_session.user);
    else
        m_finance.UpdateInstallmentCharges(m_session.system, m_session.user);
    return true;
}

// ------------------------------------------------------------------ filter

ReceivablesFilter::ReceivablesFilter(TNucleo& nucleo, TdmFinanceiro& finance, ReceivablesListState& state)
    : ListFilter(nucleo, finance), m_state(state)
{
}

void ReceivablesFilter::OpenLists()
{
    QSqlDatabase d = m_finance.Connection();
    const db::Dialect x = db::Dialect::of(d);
    // Without COALESCE a null Nomfan would make the whole Empresa text null in standard SQL.
    // Codemp and Nomfan are also fetched on their own because Apply looks them up.
    m_companies = db::fetchAll(d, u"SELECT Codemp, Codemp || ' - ' || COALESCE(Nomfan, '') AS Empresa, Nomfan FROM Empresas ORDER BY "_s
                                      + x.ciOrder(u"Codemp"_s));
    m_accounts = db::fetchAll(d, u"SELECT Conta, Descricao FROM tbPlanoContas ORDER BY "_s + x.ciOrder(u"Conta"_s));
}

// Expects freshly constructed boxes: for an open period the three date boxes are not assigned at
// all and keep whatever the caller passed in.
void ReceivablesFilter::Initial(Boxes& b, Values& v)
{
    const ReceivablesListState& s = m_state;
    const bool us = monthFirst();
    v.periodStart = finance::DateText(s.PeriodStart, us);
    v.periodEnd = finance::DateText(s.PeriodEnd, us);
    v.accountFrom = s.AccountFrom;
    v.accountTo = s.AccountTo;
    // Both ends must reach the limits. 01/01/1900 to 31/12/2050 counts as open, while the same
    // start with 30/12/2050 is an ordinary period and gets a date box ticked.
    const bool openPeriod = s.PeriodStart.isValid() && s.PeriodStart <= QDate(1900, 1, 1) && s.PeriodEnd.isValid()
                            && s.PeriodEnd >= QDate(2050, 12, 31);
    if (!openPeriod) {
        b.emissionDate = s.ByEmissionDate != 0;
        b.paymentDate = s.ByPaymentDate != 0;
        // A bounded period needs a date to apply to, so with all three flags at 0 the due date box
        // is ticked.
        b.dueDate = s.ByDueDate != 0 || (!b.emissionDate && !b.paymentDate);
    }
    finance::ShowStored(b.paymentForm, v.paymentForm, s.PaymentFormText);
    // One box covers three fields, so a stored code alone is enough to tick it.
    b.customer = !s.CustomerName.isEmpty() || !s.CustomerCode.isEmpty() || !s.CustomerDocument.isEmpty();
    v.customerName = s.CustomerName;
    v.customerCode = s.CustomerCode;
    v.customerDocument = s.CustomerDocument;
    // The tuples hold addresses, which lets one loop set box and text in the caller's structures.
    for (const auto& [box, field, stored] : {std::tuple{&b.company, &v.company, &s.CompanyCode}, {&b.seller, &v.seller, &s.SellerName},
                                             {&b.collector, &v.collector, &s.CollectorName}, {&b.document, &v.document, &s.DocumentNumber}})
        finance::ShowStored(*box, *field, *stored);
    b.settled = s.SettledOnly == 1;
    b.open = s.OpenOnly == 1;
    b.account = s.AccountRangeActive();
}

// Does not reload the list, and the number stays cleared even if Apply is refused or never called
// afterwards.
void ReceivablesFilter::DocumentUnticked() { m_state.DocumentNumber.clear(); }

// This widest range stands for no account limit. Apply stores the same two texts for empty ends
// and the list's Open starts with them, so the three places must agree.
void ReceivablesFilter::AccountUnticked()
{
    m_state.AccountFrom = u"0"_s;
    m_state.AccountTo = u"999999999999999"_s;
}

// Blank text passes here, so a field can be left empty while the dialog is being filled in; Apply
// refuses it later.
bool ReceivablesFilter::CheckPeriodText(const QString& text)
{
    if (text.trimmed().isEmpty() || finance::DateOfText(text, monthFirst()).isValid())
        return true;
    prompts::warning(u"Data Inválida!!!"_s, finance::Caption());
    return false;
}

// Looks at the ticks and not at the texts, so a ticked box with an empty field still counts as a
// filter.
bool ReceivablesFilter::FilterOn(const Boxes& b)
{
    return b.dueDate || b.emissionDate || b.paymentDate || b.open || b.settled || b.paymentForm || b.customer || b.company || b.seller
           || b.collector || b.document || b.account;
}

bool ReceivablesFilter::Apply(const Boxes& b, const Values& v)
{
    const bool us = monthFirst();
    const QDate from = finance::DateOfText(v.periodStart, us);
    const QDate to = finance::DateOfText(v.periodEnd, us);
    // Both ends are required, and a blank one is refused as well.
    if (!from.isValid() || !to.isValid()) {
        prompts::warning(u"Data Inválida!!!"_s, finance::Caption());
        return false;
    }
    QString document = v.customerDocument;
    // Punctuation goes first because the length picks the check: 000.000.000-00 shrinks to 11
    // characters for the CPF, 00.000.000/0000-00 to 14 for the CNPJ. Any other length is refused.
    document.remove(u'.').remove(u'/').remove(u'-').remove(u' ');
    document = document.toUpper();
    if (!document.isEmpty()) {
        const bool valid = (document.size() == 11 && docnumbers::ValidateCpf(document))
                           || (document.size() == 14 && docnumbers::ValidateCnpj(document));
        if (!valid) {
            prompts::warning(u"CLIENTE\r\n\r\nCPF/CNPJ INVÁLIDO. VERIFIQUE OS DÍGITOS INFORMADOS."_s, finance::Caption());
            return false;
        }
    }
    ReceivablesListState& s = m_state;
    // No check follows this point, so the state is rewritten as a whole.
    s.FilterOn = FilterOn(b);
    s.PeriodStart = from;
    s.PeriodEnd = to;
    s.AccountFrom = v.accountFrom.isEmpty() ? u"0"_s : v.accountFrom;
    s.AccountTo = v.accountTo.isEmpty() ? u"999999999999999"_s : v.accountTo;
    // An unticked box stores an empty text, so something left in its field cannot go on filtering.
    s.PaymentFormText = b.paymentForm ? v.paymentForm : QString();
    s.CustomerName = b.customer ? v.customerName : QString();
    s.CustomerCode = b.customer ? v.customerCode : QString();
    s.CustomerDocument = b.customer ? document : QString();
    s.SellerName = b.seller ? v.seller : QString();
    s.DocumentNumber = b.document ? v.document : QString();
    s.CollectorName = b.collector ? v.collector : QString();
    // Cleared before the lookup, so an unticked box or a code absent from the fetched companies
    // leaves both code and name empty.
    s.CompanyCode.clear();
    s.CompanyName.clear();
    if (b.company)
        for (const QSqlRecord& r : m_companies)
            if (r.value(u"Codemp"_s).toString() == v.company) {
                s.CompanyCode = v.company;
                s.CompanyName = r.value(u"Nomfan"_s).toString();
            }
    s.SettledOnly = b.settled ? 1 : 0;
    s.OpenOnly = b.open ? 1 : 0;
    s.ByDueDate = b.dueDate ? 1 : 0;
    s.ByEmissionDate = b.emissionDate ? 1 : 0;
    s.ByPaymentDate = b.paymentDate ? 1 : 0;
    return true;
}

// ------------------------------------------------------------------ search

ReceivablesSearch::ReceivablesSearch(TNucleo& nucleo, TdmFinanceiro& finance, int kind, ReceivablesListState& state)
    : m_nucleo(nucleo), m_finance(finance), m_kind(kind), m_state(state)
{
}

// Reads the text with the same setting as Search, so a date accepted here means the same day
// there.
bool ReceivablesSearch::CheckDueDate(const QString& text)
{
    if (text.trimmed().isEmpty() || finance::DateOfText(text, m_nucleo.parametro().GetGeralPadraoConfigWin()).isValid())
        return true;
    prompts::warning(u"Data Inválida !!!"_s, finance::Caption());
    return false;
}

int ReceivablesSearch::Search(const QString& title, const QString& dueText, const QString& name)
{
    // Emptied before anything can return, so after a bad date Choose finds no row left from an
    // earlier search.
    m_rows.clear();
    QSqlDatabase d = m_finance.Connection();
    const db::Dialect x = db::Dialect::of(d);
    QString columns, joins, nameColumn;
    // Each variant delivers the aliases Desban and nomcli, so readers of the rows need not know
    // the kind. For kind 2 the name is matched against the creditor, while nomcli holds the
    // company. Values other than 1 and 2 take the default.
    switch (m_kind) {
    case 1:
        columns = u"b.Razsoc AS Desban, c.nomcli"_s;
        joins = u"LEFT JOIN tbDistribuidor b ON (cf.codcre = b.codforn) LEFT JOIN Clientes c ON (c.codcli = cf.codcli) "_s;
        nameColumn = u"c.Nomcli"_s;
        break;
    case 2:
        columns = u"r.Nomcre AS Desban, c.razsoc AS nomcli"_s;
        joins = u"LEFT JOIN tbDistribuidor b ON (cf.codcre = b.codforn) LEFT JOIN Empresas c ON (c.codemp = cf.codemp) "_s;
        nameColumn = u"r.Nomcre"_s;
        break;
    default:
        columns = u"b.Desban, c.nomcli"_s;
        joins = u"LEFT JOIN Bancos b ON (cf.codban = b.codban) LEFT JOIN Clientes c ON (c.codcli = cf.codcli) "_s;
        nameColumn = u"c.Nomcli"_s;
        break;
    }
    // COALESCE lets instalments with a null Numlote through when the title is blank, since the
    // pattern %% matches an empty text but not a null.
    QString sql = u"SELECT cf.Numlote, cf.numtit, cf.codemp, cf.codcli, cf.codcre, cf.status AS stcp, cf.numparc, cf.venc, "_s + columns
                  + u", cf.dtapag, cf.valor, cf.status AS stcf FROM tbContas01 cf LEFT JOIN Credor r ON (cf.codcre = r.codcre) "_s + joins
                  + u"WHERE COALESCE(cf.Numlote, '') LIKE ? ESCAPE '\\'"_s;
    // Values are bound by position, so they must be added in the order of the question marks:
    // title, the two day limits, name.
    QVariantList params{u"%"_s + title + u"%"_s};
    if (!dueText.trimmed().isEmpty()) {
        const QDate due = finance::DateOfText(dueText, m_nucleo.parametro().GetGeralPadraoConfigWin());
        if (!due.isValid())
            return 0;
        // the whole day
        sql += u" AND cf.venc >= ? AND cf.venc < ?"_s;
        // The upper limit is excluded: for 10 March the range runs from 10 March 00:00 up to, but
        // not including, 11 March 00:00, so a time of 15:30 on that day is found.
        params << QDateTime(due, QTime(0, 0)) << QDateTime(due.addDays(1), QTime(0, 0));
    }
    if (!name.trimmed().isEmpty()) {
        sql += u" AND "_s + x.ciLike(nameColumn, u"?"_s);
        params << u"%"_s + name + u"%"_s;
    }
    sql += u" ORDER BY cf.Venc, "_s + x.ciOrder(u"cf.Numtit"_s) + u", cf.Numparc"_s;
    m_rows = db::fetchAll(d, sql, params);
    return int(m_rows.size());
}

// A row outside the last result returns false and leaves the state untouched.
bool ReceivablesSearch::Choose(int row, ReceivablesList& list)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    const QSqlRecord& r = m_rows.at(row);
    const QDate due = db::toDate(r.value(u"venc"_s));
    m_state.PeriodStart = due;
    m_state.PeriodEnd = due;
    m_state.PaymentFormText.clear();
    m_state.CustomerName.clear();
    m_state.CompanyCode.clear();
    m_state.SellerName.clear();
    m_state.SettledOnly = 0;
    m_state.OpenOnly = 0;
    // These are the same four keys the list stores for itself to find a row again after a reload.
    m_state.LocateTitle = r.value(u"numtit"_s).toString();
    m_state.LocateCustomer = r.value(u"codcli"_s).toString();
    m_state.LocateSeller = r.value(u"codcre"_s).toString();
    m_state.LocateCompany = r.value(u"codemp"_s).toString();
    // Comes last because the query reads the state; the list must have been built on the same
    // state object for the settings above to count.
    list.Ativa_Consulta_ContaReceber();
    return true;
}

} // namespace receivables
