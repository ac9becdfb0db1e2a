/*
 * Holds the state and rules for correcting an agreement sale: a note is opened into editable text
 * fields, a plan is proposed or previewed from them, and saving replaces the stored one. Open()
 * must come first, since the number, date, store and status it keeps are the keys of the later
 * reads and updates. Preview() is the one place where the fields are validated and turned into
 * instalments, and Salvar() writes exactly what it returns. The customer lookup supplies the
 * association's calendar, on which the proposed first due date depends.
 */
#include "backoffice/sales/AgreementAdjustment.h"

#include "backoffice/sales/DocumentReceivables.h"
#include "backoffice/sales/SaleNoteOperations.h"
#include "backoffice/sales/TdtmVenda.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"

using namespace Qt::StringLiterals;

namespace salenotes {

namespace {

// Blank text, text that is not a whole number and values outside 0 to 99 all give nullopt. The
// upper limit keeps instalment numbers at two digits.
std::optional<int> countOf(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < 0 || n > 99)
        return std::nullopt;
    return n;
}

// Strict about the form and the calendar: "31/02/2024" or a two-digit year gives an invalid date,
// which Preview() refuses.
QDate dateOf(const QString& text) { return QDate::fromString(text.trimmed(), u"dd/MM/yyyy"_s); }

} // namespace

QString PlainAmount(Money m) { return m.round2().format(u"0.00"); }

TfrmAjustarNotadeVendaRules::TfrmAjustarNotadeVendaRules(TNucleo& nucleo, const QString& system, const QString& user)
    : m_nucleo(nucleo), m_system(system), m_user(user)
{
}

QString TfrmAjustarNotadeVendaRules::AuditText(const QString& number, const QDate& date, const QString& customer)
{
    return u"Ajuste de Convênio na Nota de Venda: "_s + number + u";"_s + date.toString(u"dd/MM/yyyy"_s) + u"; Cliente: "_s
        + customer;
}

// The header fields are copied before the two lookups because those use them: the customer code
// for the first, number, date and store for the second. A null Numpar becomes an empty count
// rather than "0", which would be a valid count meaning no instalments.
void TfrmAjustarNotadeVendaRules::Open(const QSqlRecord& note)
{
    m_number = NumberOf(note);
    m_fiscalNumber = note.value(u"NumeroNF"_s).toString();
    m_date = DateOf(note);
    m_store = StoreOf(note);
    m_status = StatusOf(note);
    m_tableValue = MoneyOf(note, u"Vlrtab"_s);
    m_discount = MoneyOf(note, u"Descon"_s);
    m_noteValue = MoneyOf(note, u"Vlrnfi"_s);
    customer = note.value(u"Codcli"_s).toString();
    requisition = note.value(u"Formpag"_s).toString();
    count = note.value(u"Numpar"_s).isNull() ? QString() : QString::number(note.value(u"Numpar"_s).toInt());
    Pesquisa_Cliente(customer);
    Exibir_Parcelas_Receber();
    if (!m_stored.isEmpty()) {
        const QSqlRecord& first = m_stored.first();
        value = PlainAmount(Money::fromDb(first.value(u"ValParc"_s)));
        firstDue = db::toDate(first.value(u"Dtavct"_s)).toString(u"dd/MM/yyyy"_s);
    }
}

// "01123" becomes "0100000123": the prefix "01" stays and 123 is padded to eight digits.
// Characters after the tenth are dropped when the number reads. The trimmed comparison is there
// because toLongLong tolerates surrounding blanks; such a code, like one with nothing after the
// prefix, comes back unchanged.
QString TfrmAjustarNotadeVendaRules::NormaliseCustomerCode(const QString& code)
{
    const QString rest = code.mid(2, 8);
    bool ok = false;
    const qlonglong n = rest.toLongLong(&ok);
    if (!ok || n < 0 || rest.trimmed() != rest)
        return code;
    return code.left(2) + QString::number(n).rightJustified(8, u'0');
}

void TfrmAjustarNotadeVendaRules::Pesquisa_Cliente(const QString& code)
{
    // Cleared before the queries, so a customer that is not found, or one without an association,
    // does not keep the names and calendar of the customer looked up before.
    m_customerName.clear();
    m_associationName.clear();
    m_closingDay = m_dueDay = 0;
    m_afterClosing = m_afterEntry = false;
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    const auto c = db::fetchOne(d, u"SELECT Nomcli, CodAss FROM Clientes WHERE Codcli = ?"_s, {code});
    if (!c)
        return;
    m_customerName = c->value(0).toString();
    // An association is itself a row of Clientes, reached through the customer's CodAss.
    const auto a = db::fetchOne(d, u"SELECT Nomcli, Dtafec, Dtaven, AposFec, AposEnt FROM Clientes WHERE Codcli = ?"_s, {c->value(1)});
    if (!a)
        return;
    m_associationName = a->value(0).toString();
    m_closingDay = a->value(1).toInt();
    m_dueDay = a->value(2).toInt();
    m_afterClosing = a->value(3).toInt() != 0;
    m_afterEntry = a->value(4).toInt() != 0;
}

void TfrmAjustarNotadeVendaRules::ProposeFromCount()
{
    const std::optional<int> n = countOf(count);
    if (!n || *n == 0)
        return;
    const QDate noteDay = m_date.date();
    // For a note of 20 March with closing day 15, the closing has passed and months becomes 1;
    // with due day 31 that proposes 30 April. If AposFec is also set, months is 2 and the proposal
    // is 31 May. A closing day equal to the note's day does not add a month.
    int months = 0;
    if (m_closingDay < noteDay.day())
        ++months;
    months += int(m_afterClosing) + int(m_afterEntry);
    // a due day past the month's end falls on its last day; a customer
    // without an association has no calendar to propose from
    if (m_dueDay > 0) {
        const QDate month = QDate(noteDay.year(), noteDay.month(), 1).addMonths(months);
        firstDue = QDate(month.year(), month.month(), std::min(m_dueDay, month.daysInMonth())).toString(u"dd/MM/yyyy"_s);
    }
    value = PlainAmount(m_noteValue.divInt(*n));
}

std::optional<QList<TfrmAjustarNotadeVendaRules::Instalment>> TfrmAjustarNotadeVendaRules::Preview(QString* refusal) const
{
    const auto refuse = [refusal](const QString& text) {
        if (refusal)
            *refusal = text;
        return std::nullopt;
    };
    const std::optional<int> n = countOf(count);
    if (!n)
        return refuse(BadCountText());
    QList<Instalment> out;
    if (*n == 0)
        return out;
    const std::optional<Money> each = Money::parse(value.trimmed());
    if (!each || !each->isPositive())
        return refuse(BadValueText());
    const QDate first = dateOf(firstDue);
    if (!first.isValid())
        return refuse(BadDueDateText());
    // For a note of 100,00 in 3 instalments of 33,33, the last one is 100,00 - 66,66 = 33,34. With
    // 50,00 typed it would be 0,00, which is refused. With a count of 1 the typed value drops out
    // and the single instalment is the whole note.
    const Money rounded = each->round2();
    const Money last = m_noteValue - rounded * (*n - 1);
    if (!last.isPositive())
        return refuse(ValueTooHighText());
    // Each date is counted from the first one, not from the one before: 31 January gives 28 or 29
    // February and then 31 March, where chaining would stay on the shorter day.
    for (int i = 1; i <= *n; ++i)
        // addMonths keeps the day, or takes the month's last one
        out.append({QString::number(i).rightJustified(2, u'0'), first.addMonths(i - 1), i == *n ? last : rounded});
    return out;
}

bool TfrmAjustarNotadeVendaRules::Salvar()
{
    QString refusal;
    const std::optional<QList<Instalment>> plan = Preview(&refusal);
    // Only a missing plan is a refusal. An empty plan, from a count of 0, goes on: the stored
    // instalments are deleted, none is inserted and the note gets a count of 0.
    if (!plan) {
        prompts::warning(refusal, Title());
        return false;
    }
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    TdtmVenda sales(m_nucleo);
    QString form;
    sales.GetDocumentPaymentForm(m_store, m_number, m_date, form);
    {
        // The delete, the inserts, both updates and the log entry share this scope, and commit()
        // is its last step, so an exception from one of them skips the commit.
        db::Transaction t(d);
        DocumentReceivables finance(m_nucleo);
        finance.DeleteSaleInstallments(m_number, m_store, m_date);
        for (const Instalment& i : *plan) {
            DocumentReceivables::SaleInstallment s;
            s.store = m_store;
            s.number = m_number;
            s.date = m_date;
            s.paymentForm = form;
            s.instalment = i.number;
            s.value = i.value;
            s.due = i.due.startOfDay();
            s.customer = customer;
            finance.InsertSaleInstallment(s);
        }
        const int n = countOf(count).value_or(0);
        db::exec(d, u"UPDATE Notven SET Codcli = ?, Formpag = ?, Numpar = ? WHERE Numnfi = ? AND Dtanfi = ? AND Codloj = ? AND Status = ?"_s,
                 {customer, requisition, n, m_number, m_date, m_store, m_status});
        db::exec(d, u"UPDATE Notven3 SET Codcli = ?, QtdPrc = ? WHERE Numnfi = ? AND Dtanfi = ? AND Codloj = ?"_s,
                 {customer, n, m_number, m_date, m_store});
        TdtmSistema(m_nucleo).WriteSystemLog(d, m_system, m_user, AuditText(m_number, m_date.date(), customer));
        t.commit();
    }
    // Reads the plan back after the commit, so StoredInstalments() shows what the table now holds.
    Exibir_Parcelas_Receber();
    return true;
}

void TfrmAjustarNotadeVendaRules::Exibir_Parcelas_Receber()
{
    // The order matters to Open(), which takes the first row for the value and first due date
    // fields.
    m_stored = db::fetchAll(m_nucleo.conexao().GetAdoConnection(),
                            u"SELECT Numparc, Dtavct, ValParc FROM tbContasReceber WHERE Numnfi = ? AND Dtanfi = ? AND Codloj = ? "
                            "ORDER BY Numparc, Dtavct"_s,
                            {m_number, m_date, m_store});
}

} // namespace salenotes
