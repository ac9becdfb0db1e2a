#pragma once
// The company cash book's list ("MOVIMENTO DE CAIXA") and its entry form
// ("LANÇAMENTO DE CAIXA") without their windows: the filter state the list,
// its filter, search, entry form and printouts share; the refresh with the
// row to return to; the reversal and the recompute of balances; and the
// checks and postings of a manual entry or a transfer.

#include "backoffice/finance/CashBookFilter.h"
#include "core/Money.h"
#include "core/RowSet.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>

#include <optional>

class TNucleo;
class TdmFinanceiro;

namespace cashbook {

// Who works: the program's system name, the user and the user's profile.
struct Session {
    QString system, user, profile;
};

// The list's state for the program's run. The filter is reset each time the
// list is shown; the entry to return to and the next insert's company,
// account and date last.
struct ListState {
    CashBookFilter filter;
    int sortColumn = 1;                 // the grid column whose title is red
    bool filterOn = true;               // the filter indicator
    QString relocateAccount, relocateNumber;
    QString nextCompany, nextAccount;
    QDate nextDate;
    // The current month, account "0001", nothing else filtered, by date.
    void reset(const QDate& today);
    static ListState& instance();
};

// "F6 - Filtro (Ativado)" or "F6 - Filtro (Desativado)".
QString FilterIndicator(bool on);
// The refusal of a guarded command: its name with its key, then
// "OPERAÇÃO BLOQUEADA!!!" and "VOCÊ NÃO PODE REALIZAR A OPERAÇÃO SOLICITADA".
QString RefusalText(const QString& command);
// The right (with the access check's own box) and, when refused, the
// command's refusal box. True when granted.
bool Granted(TNucleo& nucleo, const Session& session, const QString& rightKey, const QString& command);

class CashBookList {
public:
    CashBookList(TNucleo& nucleo, TdmFinanceiro& finance, Session session, ListState& state = ListState::instance());

    // Showing the list: the state's filter reset to the month of today.
    void Show(const QDate& today);
    // Reopens the entries of the filter, back on the entry to return to;
    // the next insert's values come from the current row while they are
    // still empty.
    void Refresh();
    const RowSet& rows() const;
    int current() const;
    void setCurrent(int row);
    QVariant currentValue(const QString& field) const;
    // The current entry becomes the one to return to.
    void KeepCurrent();
    // A click on a column title: "Caixa" (2) orders by account name, every
    // other column by date.
    void SortBy(int column);

    // Delete (after its right): the current entry's counter entry, unless
    // it is reversed already, the user says No, or it came from a payable
    // or receivable; then the balances recomputed and the audit line, all
    // in one transaction. An entry another workstation reversed since the
    // list was read is refused with a warning naming it. True when the
    // entry was reversed.
    bool Reverse();
    // F10 (after its right): the current account's balances from the
    // current entry's date on, then the audit line.
    void Recompute();
    // The current account from the current entry's date, reversed entries
    // counted when they are shown.
    void RecalculateCurrent();

    ListState& state() { return m_state; }
    const Session& session() const { return m_session; }
    TdmFinanceiro& finance() { return m_finance; }

private:
    TNucleo& m_nucleo;
    TdmFinanceiro& m_finance;
    Session m_session;
    ListState& m_state;
};

// ------------------------------------------------------------ the entry form

enum class EntryField { Company, Date, Account, Description, Debit, Credit, ChartAccount, PaymentForm, Destination };

struct EntryFields {
    QString company;
    QString date;            // dd/mm/yyyy
    QString account;
    QString description;
    QString debit, credit;   // decimal texts
    QString chartAccount;    // Codigo
    QString paymentForm;
    bool transfer = false;
    QString destination;
};

struct EntryRefusal {
    QString text;
    EntryField focus;
};

// A typed amount ("1.234,56", "10.5", "100"): the last "," or "." is the
// decimal separator; empty text reads 0. Four places kept, rounded.
std::optional<Money> ParseAmount(const QString& text);

class CashBookEntry {
public:
    enum class Mode { Insert, Edit };
    // current: the list's entry (edit mode).
    CashBookEntry(TNucleo& nucleo, TdmFinanceiro& finance, Session session, Mode mode, QSqlRecord current = {});

    Mode mode() const { return m_mode; }
    // The fields the form opens with: an insert takes the next insert's
    // company, account and date of the state; an edit the entry's own.
    EntryFields Initial(const ListState& state) const;
    // Saves: the first refusal (nothing written), or nothing when posted.
    // An insert posts one entry, or a transfer's two (the mirror on the
    // destination), both described "TRANSFERÊNCIA:" + the text, in one
    // transaction; an entry dated before the account's last one has the
    // account's balances chained again from its date. An edit changes the
    // payment form, the description and the chart account. Then the state's
    // next insert values are the form's.
    std::optional<EntryRefusal> Save(const EntryFields& fields, ListState& state);

private:
    TNucleo& m_nucleo;
    TdmFinanceiro& m_finance;
    Session m_session;
    Mode m_mode;
    QSqlRecord m_current;
};

// The rows of tbCaixaEmpresa of every company by code (qrCaixaEmpresa).
QList<QSqlRecord> CashAccounts(TNucleo& nucleo);

// ------------------------------------------------- the register of cash accounts

// The account the register's list returns to, for the program's run.
QString& CashAccountToRelocate();

// "REGISTRO DE CAIXA" saved: an insert takes the next code, an empty
// category and a zero opening balance; an edit changes the company, the
// name and the cash flag (the opening date and balance stay). Each writes
// its audit line. Returns the account's code.
struct CashAccountFields {
    QString company, name;
    QDate opening;
    bool holdsCash = false;
};
QString SaveCashAccount(TNucleo& nucleo, TdmFinanceiro& finance, const Session& session, const CashAccountFields& fields,
                        const QString& editedCode = QString());
// Delete on the list (after its right): refused while the account has
// entries, then asked; true when the account was deleted (audit line
// written).
bool DeleteCashAccount(TNucleo& nucleo, TdmFinanceiro& finance, const Session& session, const QString& company, const QString& code);

} // namespace cashbook
