#pragma once
// What the finance screens' rules share: who works (program, user and
// profile for the rights and the audit rows), the guarded commands with
// their refusal boxes, the work rows of a multiple selection, the date texts
// of the workstation's order and the amounts typed into the boxes.

#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>

#include <optional>

class TNucleo;
class TdmFinanceiro;

namespace finance {

// The logged-in user's program name (audit rows), name and profile (rights).
struct Session {
    QString system;
    QString user;
    QString profile;
};

// The caption of the finance windows and their boxes.
QString Caption();

// "label", an empty line, "OPERAÇÃO BLOQUEADA!!!" and the reason.
QString BlockedText(const QString& label, const QString& reason = QStringLiteral("VOCÊ NÃO PODE REALIZAR A OPERAÇÃO SOLICITADA"));
// Shows the blocked box (warning, Cancel only).
void ShowBlocked(const QString& label, const QString& reason = QStringLiteral("VOCÊ NÃO PODE REALIZAR A OPERAÇÃO SOLICITADA"));

// A guarded command: the right is asked of the core (which shows its own
// refusal box); refused, the command's own blocked box follows unless the
// label is empty. True when the command may run.
bool CommandAllowed(TNucleo& nucleo, const Session& s, const QString& right, const QString& label,
                    const QString& reason = QStringLiteral("VOCÊ NÃO PODE REALIZAR A OPERAÇÃO SOLICITADA"));

// The rows a command works on: the selected ones in the order they were
// selected, or the current row when none is selected (none on an empty list).
QList<int> WorkRows(const QList<int>& selectedInOrder, int current, int rowCount);

// Dates as the workstation writes them: dd/mm/yyyy, or mm/dd/yyyy with the
// parameter GeralPadraoConfigWin. A text that is not such a date gives an
// invalid date.
QDate DateOfText(const QString& text, bool monthFirst);
QString DateText(const QDate& date, bool monthFirst);
// "dd/mm/yyyy" of a date column's value (empty when null).
QString ShortDate(const QVariant& value);

// A money column of a row (null reads 0).
Money MoneyOf(const QSqlRecord& row, const QString& field);
// An amount typed in a box (user-interface separators); nullopt when it is
// not a number.
std::optional<Money> AmountOfText(const QString& text);
// An amount shown with two decimals ("0.00" in the workstation's form).
QString AmountText(Money value);
// The key typed into an amount box: digits, the decimal separators
// (turned into the workstation's), Backspace and Enter pass; anything else
// gives a null character (dropped).
QChar AmountKey(QChar typed, bool monthFirst);

// What the payables' and the receivables' list filters share: the
// workstation's date order and the period the dialog shows once every date
// box is unticked.
class ListFilter {
public:
    bool monthFirst() const;
    static QString OpenStart() { return QStringLiteral("01/01/1900"); }
    QString OpenEnd() const;

protected:
    ListFilter(TNucleo& nucleo, TdmFinanceiro& finance) : m_nucleo(nucleo), m_finance(finance) {}

    TNucleo& m_nucleo;
    TdmFinanceiro& m_finance;
};
// A filter's choice as the dialog opens from what was stored: its box
// ticked when the stored value holds anything, the value in its field.
void ShowStored(bool& box, QString& field, const QString& stored);

} // namespace finance
