#pragma once
// The report of amounts by chart-of-accounts account ("TfrmrelAnaliticoPC"):
// one line per account (what is owed, what was paid, what is still open),
// the accounts grouped by the first character of their number under the
// group's name and totals, and the grand total. The payables list prints
// the expenses with it (F12), the receivables list the receipts (F12); the
// synthetic form prints the group lines and the total only.

#include "core/Money.h"
#include "report/Bands.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>

#include <memory>

namespace finance {

struct AccountLine {
    QString group;        // the first character of the account number
    QString account;      // tbPlanoContas.Conta
    QString description;
    Money owed, paid;     // Titulo, Total
    QDate date;           // a movement's date, for the date column
};

struct AccountReportCriteria {
    QDate periodStart, periodEnd;   // whole days
    QString companyCode;            // part of Codemp; empty: every company
    QString accountFrom = QStringLiteral("0"), accountTo = QStringLiteral("999999999999999");
};

// Expenses: per account, the payable titles due in the period and open, or
// paid in the period (owed vlrtit - vlrdes + vlrjur + vlrcar, paid vlrpag +
// vlrpag2), and the store-cash movements of the period (their value both
// owed and paid, whatever their type); titles and movements without an
// account are left out. By account number.
QList<AccountLine> ExpensesByAccount(QSqlDatabase db, const AccountReportCriteria& c);
// Receipts: per account of the title, the instalments due in the period and
// open, or paid in the period, or of titles issued in the period (owed
// valor - desconto + totjuros + protesto, paid vlrpag + vlrpag2).
QList<AccountLine> ReceiptsByAccount(QSqlDatabase db, const AccountReportCriteria& c);
// The store-cash expenses of the till: one line per movement of the store
// cash book (every store) dated in the period whose account code (Conta,
// the chart's Codigo) lies between the first and the last, described as the
// account's description, " - " and the movement's note, its value both
// owed and paid; by account number, then date.
QList<AccountLine> StoreCashMovementsByAccount(QSqlDatabase db, const QString& firstAccount, const QString& lastAccount,
                                               const QDate& start, const QDate& end);

// The name of an account group (the one-character account of
// tbPlanoContas), empty when there is none.
QString AccountGroupName(QSqlDatabase db, const QString& group);

class AccountReport {
public:
    // groupNames: the group character's name for its heading line.
    AccountReport(QList<AccountLine> lines, QMap<QString, QString> groupNames);
    AccountReport(const AccountReport&) = delete;
    AccountReport& operator=(const AccountReport&) = delete;

    static QString Question() { return QStringLiteral("Deseja Emitir este Relatório no Modo Sintético ?"); }
    static QString QuestionCaption() { return QStringLiteral("Tipo do Relatório"); }

    const QList<AccountLine>& lines() const { return m_lines; }
    // The group's sums (zero for a group without lines).
    Money groupOwed(const QString& group) const;
    Money groupPaid(const QString& group) const;

    // title, the period text and the company text as the caller gives them;
    // withDate shows the lines' date column.
    report::Layout Layout(const QString& title, const QString& period, const QString& company, bool synthetic,
                          bool withDate = false) const;

private:
    QList<AccountLine> m_lines;
    QMap<QString, QString> m_groupNames;
    std::unique_ptr<report::TableDataSet> m_data;
};

// Asks the report's question; true for the synthetic form.
bool AskSynthetic();
// The lines of the groups they use, named from the chart of accounts.
std::unique_ptr<AccountReport> MakeAccountReport(QSqlDatabase db, QList<AccountLine> lines);

} // namespace finance
