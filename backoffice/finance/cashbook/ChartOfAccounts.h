#pragma once
// The chart of accounts (tbPlanoContas) and the history entries
// (tbMovHistoricos): their lists with filter, order and the row to return
// to, the next six-digit code, the saves with their audit lines, and the
// printout of the chart.
//
// Codes are six digits, the highest all-digit code plus one ("000001" for
// the first), taken under the lock of a counter row in the transaction that
// writes the row, so two workstations never take one code. Filters are bound
// values; the texts typed are held literally.

#include "core/Money.h"
#include "report/ReportDocument.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include <optional>

class TNucleo;

namespace chartaccounts {

// The level ("1" to "5") and type ("S" synthetic, "A" analytic) of an
// account number by its digits: 1, 2 and 3 digits levels 1 to 3, 4 or 5
// digits level 4, all synthetic; 6 digits or more level 5, analytic. An
// empty number is level 1, synthetic.
struct Level {
    QString grade, type;
};
Level LevelOf(const QString& digits);
// "SINTÉTICA" for "S", "ANALÍTICA" otherwise.
QString TypeCaption(const QString& type);
// The number shown with its mask "0.99.99.99.99999" (groups of 1, 2, 2, 2
// and 5 digits), as far as the digits go.
QString MaskedNumber(const QString& digits);
// The proposal for the next insert after the number last inserted: a
// twelve-digit number is followed by its next sibling (the last group of
// five digits plus one); any other number is proposed unchanged.
QString NextNumberProposal(const QString& lastNumber);
// The code one below (six digits), where a list returns after a delete.
QString CodeBelow(const QString& code);
// The warning of a number already taken by another account.
QString DuplicateNumberWarning(const QSqlRecord& found);

// What the list shows, for the program's run: the filter and order are
// reset each time the list is shown; the row to return to and the values of
// the last insert last.
struct ListState {
    QString relocate;
    QString codeFrom = QStringLiteral("000001"), codeTo = QStringLiteral("999999");
    QString numberFrom = QStringLiteral("0"), numberTo = QStringLiteral("9999999999");
    QString description;
    enum class Order { Number, Code, Description } order = Order::Number;
    QString lastNumber, lastNature;
    void resetFilter();
    static ListState& instance();
};

class ChartOfAccounts {
public:
    ChartOfAccounts(TNucleo& nucleo, QString system, QString user);

    // The accounts of the filter in the state's order (Codigo, Conta,
    // Descricao, Grau, Tipo, CD).
    QList<QSqlRecord> Refresh(const ListState& s) const;
    // The code the next insert takes (only read; the save draws its own).
    QString NextCode() const;
    // The account holding the number, if any.
    std::optional<QSqlRecord> FindByNumber(const QString& digits) const;
    // Inserts the account under the next code, with its level and type, and
    // its audit line; the number and nature become the state's last ones.
    // Returns the code.
    QString Insert(const QString& digits, const QString& nature, const QString& description, ListState& s);
    void Update(const QString& code, const QString& digits, const QString& nature, const QString& description);
    // The clothing edition's entry form saves an account (insert or change)
    // without its audit line; the deletion keeps its own.
    void SetSavesAudited(bool on) { m_auditSaves = on; }
    void Delete(const QString& code, const QString& digits, const QString& description);

    // The printout: "PLANO DE CONTAS", the company, the accounts with their
    // number masked and the description indented by the number's digits,
    // shaded and white rows by turns.
    static report::Document Printout(const QList<QSqlRecord>& rows, const QString& companyName, const QDateTime& printedAt);

private:
    void audit(const QString& text) const;
    TNucleo& m_nucleo;
    QSqlDatabase m_db;
    QString m_system, m_user;
    bool m_auditSaves = true;
};

} // namespace chartaccounts

namespace historyentries {

struct ListState {
    QString relocate;
    QString codeFrom = QStringLiteral("000001"), codeTo = QStringLiteral("999999");
    QString text;
    enum class Order { Code, Text, Nature, Kind } order = Order::Code;
    void resetFilter();
    bool filterOn() const;
    static ListState& instance();
};

// The history entries of the filter in the state's order (Codhis,
// Historico, TipMov, Tiphis).
QList<QSqlRecord> Refresh(QSqlDatabase db, const ListState& s);
QString NextCode(QSqlDatabase db);
// Nature "C" or "D"; document "O" obligatory, "P" optional, "N" none.
// Returns the new code.
QString Insert(QSqlDatabase db, const QString& text, const QString& nature, const QString& document);
void Update(QSqlDatabase db, const QString& code, const QString& text, const QString& nature, const QString& document);
void Delete(QSqlDatabase db, const QString& code);

} // namespace historyentries
