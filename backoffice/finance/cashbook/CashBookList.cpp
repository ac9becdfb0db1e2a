/*
 * Runs the cash book list, its entry form and the register of cash accounts, turning user commands
 * into calls on TdmFinanceiro and audit lines through TdtmSistema. The list and the form meet in
 * one ListState: the list keeps the filter and the entry to return to there, and a saved entry
 * leaves the values the next insert opens with. The rows live in the finance module's row set, so
 * the list methods read and move its current row and hold no copy. Reverse and Recompute store the
 * current entry, then reopen the list, in that order, because the reopening looks for the stored
 * entry.
 */
#include "backoffice/finance/cashbook/CashBookList.h"

#include "backoffice/finance/TdmFinanceiro.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"

#include <QRegularExpression>

namespace cashbook {

namespace {

// Text that doesn't fit the day/month/year pattern gives an invalid QDate, not an error, so the
// caller has to test isValid().
QDate dateOf(const QString& text) { return QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy")); }

} // namespace

// Touches the filter, the sort column and the indicator and leaves the relocate and next-insert
// values alone, so those survive a new showing of the list. The last day is found by going one
// month on from the first and one day back: in a leap year 15 February gives 1 February, then 1
// March, then 29 February.
void ListState::reset(const QDate& today)
{
    filter = CashBookFilter();
    filter.from = QDate(today.year(), today.month(), 1);
    filter.to = filter.from.addMonths(1).addDays(-1);
    filter.account = QStringLiteral("0001");
    sortColumn = 1;
    filterOn = true;
}

// Created at the first call and shared by reference from then on. It starts with the member
// defaults; the month and the account come in with the first reset.
ListState& ListState::instance()
{
    static ListState s;
    return s;
}

QString FilterIndicator(bool on) { return on ? QStringLiteral("F6 - Filtro (Ativado)") : QStringLiteral("F6 - Filtro (Desativado)"); }

QString RefusalText(const QString& command)
{
    return command + QStringLiteral("\r\n\r\nOPERAÇÃO BLOQUEADA!!!\r\nVOCÊ NÃO PODE REALIZAR A OPERAÇÃO SOLICITADA");
}

// Shows a box itself when the right is missing, so a caller just stops on false and adds no
// message of its own.
bool Granted(TNucleo& nucleo, const Session& session, const QString& rightKey, const QString& command)
{
    if (nucleo.conexao().CheckAccessRight(rightKey, session.profile, true))
        return true;
    prompts::cancelBox(Prompt::Icon::Warning, RefusalText(command), Tmsn::defaultCaption());
    return false;
}

// The session is the list's own copy, but the module, the finance object and the state are held by
// reference and must outlive the list. With the default state, two lists share one filter and one
// entry to return to.
CashBookList::CashBookList(TNucleo& nucleo, TdmFinanceiro& finance, Session session, ListState& state)
    : m_nucleo(nucleo), m_finance(finance), m_session(std::move(session)), m_state(state)
{
}

void CashBookList::Show(const QDate& today)
{
    m_state.reset(today);
    Refresh();
}

// Reopening replaces the rows, so the position has to be found again by value. The first row with
// the remembered Numdoc wins; if none matches, the current row stays where OpenCashBook left it.
void CashBookList::Refresh()
{
    m_finance.OpenCashBook(m_state.filter);
    RowSet& rows = m_finance.qrMovCaixaEmpresa();
    for (int i = 0; i < rows.count(); ++i) {
        const QSqlRecord& r = rows.rows.at(i);
        // The account narrows the match only when one is remembered, since a document number may
        // occur in more than one account.
        if (r.value(QStringLiteral("Numdoc")).toString() == m_state.relocateNumber
            && (m_state.relocateAccount.isEmpty() || r.value(QStringLiteral("Codcaixa")).toString() == m_state.relocateAccount)) {
            rows.current = i;
            break;
        }
    }
    // The company stands for all three values: once it is filled, none of them is taken from the
    // list again, and later changes come from Save. An empty list leaves them empty, so a later
    // Refresh that finds rows can still fill them.
    if (m_state.nextCompany.isEmpty() && rows.row()) {
        m_state.nextCompany = rows.value(QStringLiteral("Codemp")).toString();
        m_state.nextAccount = rows.value(QStringLiteral("Codcaixa")).toString();
        m_state.nextDate = db::toDate(rows.value(QStringLiteral("Dtadoc")));
    }
}

const RowSet& CashBookList::rows() const { return m_finance.qrMovCaixaEmpresa(); }

int CashBookList::current() const { return m_finance.qrMovCaixaEmpresa().current; }

// A row outside 0 to count - 1 is ignored and the old current row stays, so a grid reporting -1
// for no selection does no harm to the position.
void CashBookList::setCurrent(int row)
{
    RowSet& r = m_finance.qrMovCaixaEmpresa();
    if (row >= 0 && row < r.count())
        r.current = row;
}

QVariant CashBookList::currentValue(const QString& field) const { return m_finance.qrMovCaixaEmpresa().value(field); }

// Must run before Refresh, which reads these two values; called afterwards it would store whatever
// row the reopened list happens to stand on.
void CashBookList::KeepCurrent()
{
    m_state.relocateAccount = currentValue(QStringLiteral("Codcaixa")).toString();
    m_state.relocateNumber = currentValue(QStringLiteral("Numdoc")).toString();
}

// Both fields are set before Refresh because the order is part of the filter it passes on. Column
// 2 sets byAccountName; column 3, say, clears it and is merely remembered as the sort column.
void CashBookList::SortBy(int column)
{
    m_state.sortColumn = column;
    m_state.filter.byAccountName = column == 2;
    Refresh();
}

// Writes no audit line and does not reopen the list; Recompute adds both. On an empty list there
// is no account or date to start from, so it does nothing.
void CashBookList::RecalculateCurrent()
{
    if (!rows().row())
        return;
    m_finance.RecalculateCashBookBalance(currentValue(QStringLiteral("Codcaixa")).toString(),
                                         db::toDate(currentValue(QStringLiteral("Dtadoc"))), m_state.filter.showReversed ? 1 : 0);
}

bool CashBookList::Reverse()
{
    const QSqlRecord* row = rows().row();
    if (!row)
        return false;
    // A copy, not the pointer into the row set, so the remaining steps work on the entry the user
    // confirmed whatever happens to the current row meanwhile.
    const QSqlRecord entry = *row;
    if (entry.value(QStringLiteral("Estornado")).toInt() != 0) {
        prompts::cancelBox(Prompt::Icon::Warning,
                           QStringLiteral("ESTORNO (DEL)\r\n\r\nOPERAÇÃO JÁ ESTORNADA!!!\r\nVOCÊ NÃO PODE REALIZAR ESTA OPERAÇÃO NOVAMENTE."),
                           Tmsn::defaultCaption());
        return false;
    }
    if (!prompts::confirm(QStringLiteral("Deseja Realmente Estornar Este Lançamento ?"), QStringLiteral("Confirmar"), false))
        return false;
    // One filled link is enough to refuse: such an entry has to be reversed from the payables and
    // receivables list. The test comes after the question, so the user may answer Yes and still be
    // refused.
    if (!entry.value(QStringLiteral("idxCP")).isNull() || !entry.value(QStringLiteral("idxCR")).isNull()) {
        prompts::cancelBox(Prompt::Icon::Warning,
                           QStringLiteral("ESTORNO (DEL)\r\n\r\nOPERAÇÃO BLOQUEADA!!!\r\nESTE REGISTRO SOMENTE PODE SER ESTORNADO PELA LISTA DE "
                                          "CONTAS PAGAR/RECEBER."),
                           Tmsn::defaultCaption());
        return false;
    }
    const QString account = entry.value(QStringLiteral("Codcaixa")).toString();
    const QString company = entry.value(QStringLiteral("Codemp")).toString();
    const QString number = entry.value(QStringLiteral("Numlan")).toString();
    {
        // the counter entry, the balances from the entry's day on and the
        // audit row: all of them or none
        QSqlDatabase d = m_finance.Connection();
        db::Transaction t(d);
        // An empty result means no counter entry was made. This is the check that counts when two
        // workstations act on one entry, because the Estornado test above sees only the value read
        // with the list.
        if (m_finance.ReverseCashBookEntry(number, account, m_session.system, m_session.user, 0, 0, company,
                                           entry.value(QStringLiteral("Codope")).toString())
                .isEmpty()) {
            // reversed at another workstation since the list was read
            t.rollback();
            // The rollback precedes the box, so no transaction stays open while the user reads it.
            // The list is then reopened to show the entry's new state.
            prompts::cancelBox(Prompt::Icon::Warning,
                               QStringLiteral("ESTORNO (DEL)\r\n\r\nO LANÇAMENTO ") + number + QStringLiteral(" DO CAIXA ") + account
                                   + QStringLiteral(" JÁ FOI ESTORNADO EM OUTRA ESTAÇÃO.\r\nVOCÊ NÃO PODE REALIZAR ESTA OPERAÇÃO NOVAMENTE."),
                               Tmsn::defaultCaption());
            KeepCurrent();
            Refresh();
            return false;
        }
        // Runs after the counter entry is posted, so that the recomputed balances take it in,
        // starting at the original entry's document date.
        m_finance.RecalculateCashBookBalance(account, db::toDate(entry.value(QStringLiteral("Dtadoc"))), m_state.filter.showReversed ? 1 : 0);
        // The connection d is handed over so that the audit row belongs to the same transaction;
        // Recompute, which opens none, uses the form without a connection.
        TdtmSistema(m_nucleo).WriteSystemLog(d, m_session.system, m_session.user,
                                             QStringLiteral("Estonando Movimento de Caixa - Emp.: ") + company + QStringLiteral(" Caixa: ")
                                                 + account + QStringLiteral(" Desc.: ") + entry.value(QStringLiteral("Descri")).toString());
        t.commit();
    }
    // Comes after the commit and outside its block, so the reopened list reads the final data.
    KeepCurrent();
    Refresh();
    return true;
}

void CashBookList::Recompute()
{
    if (!rows().row())
        return;
    {
        // The notice lives as long as these braces, which end before the list is reopened.
        prompts::WaitNotice wait(QStringLiteral("Aguarde... reprocessando os saldos do caixa"));
        RecalculateCurrent();
        TdtmSistema(m_nucleo).WriteSystemLog(m_session.system, m_session.user, QStringLiteral("Realizando Reprocesso de Saldo de Caixa"));
    }
    KeepCurrent();
    Refresh();
}

// ------------------------------------------------------------ the entry form

std::optional<Money> ParseAmount(const QString& typed)
{
    // The shape test lets through digits, commas and points, so a minus sign or a currency sign is
    // refused and no negative amount can result. For "1.234,56" the last mark is the comma:
    // "1.234" loses its point and becomes "1234", the fraction is "56", and "1234.56" is parsed. A
    // lone mark works too: ",5" becomes "0.5" and "5," becomes "5.0". By the same rule "1.234" has
    // the point as its decimal mark and reads one and 234 thousandths.
    QString t = typed.trimmed();
    if (t.isEmpty())
        return Money();
    static const QRegularExpression shape(QStringLiteral("^[0-9.,]+$"));
    if (!shape.match(t).hasMatch())
        return std::nullopt;
    const int sep = std::max(t.lastIndexOf(u','), t.lastIndexOf(u'.'));
    QString whole = sep < 0 ? t : t.left(sep);
    QString fraction = sep < 0 ? QString() : t.mid(sep + 1);
    whole.remove(u'.').remove(u',');
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    // Counted after the grouping marks are gone, so 14 digits pass however they are grouped;
    // leading zeros count as well.
    if (whole.size() > 14)
        return std::nullopt;
    return Money::parseSql(whole + QLatin1Char('.') + (fraction.isEmpty() ? QStringLiteral("0") : fraction));
}

// The record is taken by value, so the form keeps the entry it was opened on even when the list
// moves on.
CashBookEntry::CashBookEntry(TNucleo& nucleo, TdmFinanceiro& finance, Session session, Mode mode, QSqlRecord current)
    : m_nucleo(nucleo), m_finance(finance), m_session(std::move(session)), m_mode(mode), m_current(std::move(current))
{
}

// The texts produced here go back through Save: dates use the pattern dateOf reads, and amounts a
// format ParseAmount accepts. An insert without a remembered date opens with an empty date, and
// its other fields keep their defaults.
EntryFields CashBookEntry::Initial(const ListState& state) const
{
    EntryFields f;
    const QString zero = Money().format(u"0.00");
    if (m_mode == Mode::Insert) {
        f.company = state.nextCompany;
        f.account = state.nextAccount;
        f.date = state.nextDate.isValid() ? state.nextDate.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        f.debit = f.credit = zero;
        return f;
    }
    f.company = m_current.value(QStringLiteral("Codemp")).toString();
    f.account = m_current.value(QStringLiteral("Codcaixa")).toString();
    f.paymentForm = m_current.value(QStringLiteral("Codope")).toString();
    f.date = db::toDate(m_current.value(QStringLiteral("Dtadoc"))).toString(QStringLiteral("dd/MM/yyyy"));
    f.description = m_current.value(QStringLiteral("Descri")).toString();
    f.debit = Money::fromDb(m_current.value(QStringLiteral("VlrDebito"))).format(u"0.00");
    f.credit = Money::fromDb(m_current.value(QStringLiteral("VlrCredito"))).format(u"0.00");
    f.chartAccount = m_current.value(QStringLiteral("Planoconta")).toString();
    return f;
}

// The checks run in a fixed order and stop at the first failure, with the field to focus. All of
// them come before the first write, so a refusal leaves both the data and the state untouched.
std::optional<EntryRefusal> CashBookEntry::Save(const EntryFields& f, ListState& state)
{
    if (f.company.trimmed().isEmpty())
        return EntryRefusal{QStringLiteral("Você precisa Selecionar uma empresa Válida!!!"), EntryField::Company};
    if (m_mode == Mode::Insert && f.transfer && f.destination.trimmed().isEmpty())
        return EntryRefusal{QStringLiteral("Você precisa selecionar um Caixa Válido!!!"), EntryField::Destination};
    if (f.account.trimmed().isEmpty())
        return EntryRefusal{QStringLiteral("Você precisa selecionar um Caixa Válido!!!"), EntryField::Account};
    if (f.chartAccount.trimmed().isEmpty())
        return EntryRefusal{QStringLiteral("Você precisa selecionar uma Conta Válida!!!"), EntryField::ChartAccount};
    const QDate date = dateOf(f.date);
    if (!date.isValid())
        return EntryRefusal{QStringLiteral("Data Inválida!!!"), EntryField::Date};
    const std::optional<Money> debit = ParseAmount(f.debit);
    if (!debit)
        return EntryRefusal{QStringLiteral("Valor Inválido!!!"), EntryField::Debit};
    // A transfer is entered as a debit alone: whatever stands in the credit field is neither read
    // nor refused, and the credit counts as zero.
    const std::optional<Money> credit = m_mode == Mode::Insert && f.transfer ? std::optional<Money>(Money()) : ParseAmount(f.credit);
    if (!credit)
        return EntryRefusal{QStringLiteral("Valor Inválido!!!"), EntryField::Credit};
    // The balance is queried last, and just when the parameter forbids the overdraft and there is
    // a debit. A debit equal to the balance passes: with 100.00 in the account, 100.00 is accepted
    // and 100.01 refused.
    if (!m_nucleo.parametro().GetPermiteDebitoSemCredito() && debit->isPositive()
        && *debit > m_finance.GetCashAccountBalance(f.account, date))
        return EntryRefusal{QStringLiteral("Valor acima do saldo atual do caixa!!!"), EntryField::Debit};
    if (!debit->isPositive() && !credit->isPositive())
        return EntryRefusal{QStringLiteral("Você precisa colocar um valor!!!"), EntryField::Debit};

    if (m_mode == Mode::Edit) {
        m_finance.UpdateCashBookEntryDescription(f.account, f.paymentForm, m_current.value(QStringLiteral("Numlan")).toString(), f.description,
                                                 f.chartAccount);
        TdtmSistema(m_nucleo).WriteSystemLog(m_session.system, m_session.user,
                                             QStringLiteral("Alt. Movimento de Caixa - Emp.: ") + f.company + QStringLiteral(" Caixa: ") + f.account
                                                 + QStringLiteral(" Desc.: ") + f.description);
    } else {
        TdmFinanceiro::CashBookPosting p;
        p.company = f.company;
        p.account = f.account;
        p.system = m_session.system;
        p.user = m_session.user;
        p.debit = *debit;
        p.credit = *credit;
        p.documentDate = date;
        p.chartAccount = f.chartAccount;
        p.description = f.description;
        p.paymentForm = f.paymentForm;
        QStringList accounts{f.account};
        db::Transaction t(m_nucleo.conexao().GetAdoConnection());
        if (f.transfer) {
            p.description = QStringLiteral("TRANSFERÊNCIA:") + f.description;
            p.origin = f.account;
            p.destination = f.destination;
            m_finance.PostCashBookEntry(p);
            // The second half of a transfer swaps the amounts and changes the account; origin,
            // destination and description stay the same in both. Moving 50.00 from 0001 to 0002
            // posts debit 50.00 on 0001 and credit 50.00 on 0002.
            TdmFinanceiro::CashBookPosting mirror = p;
            mirror.account = f.destination;
            mirror.debit = *credit;
            mirror.credit = *debit;
            m_finance.PostCashBookEntry(mirror);
            accounts << f.destination;
        } else {
            m_finance.PostCashBookEntry(p);
        }
        // an entry in the past: the account's later balances follow it
        for (const QString& a : accounts) {
            // The comparison is strict: with a last date of the 15th, an entry of the 10th has the
            // balances recomputed from the 10th, while one of the 15th needs nothing more. A
            // transfer checks both accounts, as either may have later entries.
            const QDate last = m_finance.GetLastCashBookDate(a);
            if (last.isValid() && last > date)
                m_finance.RecalculateCashBookBalance(a, date, 1);
        }
        t.commit();
    }
    state.nextCompany = f.company;
    state.nextAccount = f.account;
    state.nextDate = date;
    return std::nullopt;
}

// The connection is fetched first because the ORDER BY expression depends on its dialect.
QList<QSqlRecord> CashAccounts(TNucleo& nucleo)
{
    QSqlDatabase d = nucleo.conexao().GetAdoConnection();
    return db::fetchAll(d, QStringLiteral("SELECT * FROM tbCaixaEmpresa ORDER BY ") + db::Dialect::of(d).ciOrder(QStringLiteral("CodCaixa")));
}

// Hands out a reference, so callers both read and assign the code through it; it is empty until
// the first assignment.
QString& CashAccountToRelocate()
{
    static QString code;
    return code;
}

// An empty editedCode selects the insert, whose code comes back from InsertCashAccount; an edit
// returns the code it was given. The caller can therefore use the result to find the account again
// in both cases.
QString SaveCashAccount(TNucleo& nucleo, TdmFinanceiro& finance, const Session& session, const CashAccountFields& f, const QString& editedCode)
{
    QString code = editedCode;
    QString text;
    if (editedCode.isEmpty()) {
        code = finance.InsertCashAccount(f.company, QString(), f.name, f.opening, Money(), f.holdsCash);
        text = QStringLiteral("Ins. Caixa Empresa - Emp.: ");
    } else {
        finance.UpdateCashAccount(f.company, QString(), f.holdsCash, f.name, editedCode);
        text = QStringLiteral("Alt. Caixa Empresa - Emp.: ");
    }
    TdtmSistema(nucleo).WriteSystemLog(session.system, session.user, text + f.company + QStringLiteral(" Desc.: ") + f.name);
    return code;
}

// Entries are looked for before the question, so the user is not asked about an account that can't
// be deleted. The audit line follows the deletion and is not written when the user says No.
bool DeleteCashAccount(TNucleo& nucleo, TdmFinanceiro& finance, const Session& session, const QString& company, const QString& code)
{
    if (finance.CashAccountHasEntries(company, code)) {
        prompts::cancelBox(Prompt::Icon::Warning,
                           QStringLiteral("EXCLUSÃO (DEL)\r\n\r\nCAIXA POSSUI REGISTRO DE MOVIMENTAÇÃO!!!\r\nVOCÊ NÃO PODE MAIS REALIZAR A "
                                          "OPERAÇÃO SOLICITADA"),
                           Tmsn::defaultCaption());
        return false;
    }
    if (!prompts::confirm(QStringLiteral("Deseja realmente Excluir este Caixa"), QStringLiteral("Exclusão"), false))
        return false;
    finance.DeleteCashAccount(company, code);
    TdtmSistema(nucleo).WriteSystemLog(session.system, session.user,
                                       QStringLiteral("Excl. Caixa de Empresa - Emp.: ") + company + QStringLiteral("Cod.: ") + code);
    return true;
}

} // namespace cashbook
