#pragma once
// What the small registers share: the module and user names their openers
// give them for the audit trail, the list query with its current row, the
// "greatest code plus one" numbering taken under a counter lock, and the
// audit entry written inside the save's own transaction.

#include "backoffice/sales/RowSet.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

class TNucleo;

namespace regfamily {

// The names an opener gives a register for its audit entries; they stay
// stored for the program's run and serve every later opening.
struct ModuleAndUser {
    QString module;
    QString user;
};

// The greatest value of `column` that is a whole number (0 when there is
// none). Call it inside a db::Transaction after lockCounter.
qint64 highestNumber(QSqlDatabase d, const QString& table, const QString& column);
// Takes the counter lock `counter` for the rest of the enclosing
// transaction, then returns the greatest numeric code plus one.
qint64 nextNumber(QSqlDatabase d, const QString& counter, const QString& table, const QString& column);
// `n` zero-padded to `width`; a number that needs more digits than the code
// holds is refused with `tooLarge` (a RegisterError).
QString padCode(qint64 n, int width, const QString& tooLarge);

// A refusal of a register's rule: the message has been shown (or is to be
// shown by the caller) and nothing was written.
struct RegisterError {
    QString message;
};

// A list query of a register: its rows and current row.
class RegisterList {
public:
    RegisterList(QString sql, QVariantList params = {}) : m_sql(std::move(sql)), m_params(std::move(params)) {}
    void setQuery(QString sql, QVariantList params = {})
    {
        m_sql = std::move(sql);
        m_params = std::move(params);
    }
    // Closes and reopens the query; the first row becomes current.
    int reopen(QSqlDatabase d);
    // Moves to the first row whose `field` equals `value` (text compare);
    // stays where it is when none does. True when found.
    bool locate(const QString& field, const QString& value);
    void moveTo(int row);
    QString text(const QString& field) const { return m_rows.value(field).toString(); }
    QVariant value(const QString& field) const { return m_rows.value(field); }
    const RowSet& rows() const { return m_rows; }
    int current() const { return m_rows.current; }
    int count() const { return m_rows.count(); }

private:
    QString m_sql;
    QVariantList m_params;
    RowSet m_rows;
};

// Writes one tbLogSystem row with the register's module and user.
void audit(TNucleo& nucleo, const ModuleAndUser& names, const QString& operation);

} // namespace regfamily
