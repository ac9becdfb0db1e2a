/*
 * Checks and numbers codes and builds SQL fragments as text for code that runs them with its own
 * bound values. A new number comes from drawNext, which takes the counter's lock, asks its
 * callback for the highest number in the table and stores the larger plus one; padded can then
 * turn a number into a fixed-width code. Values that would not fit are refused with an exception.
 */
#include "backoffice/finance/FinanceSql.h"

#include "core/Counters.h"
#include "core/Dialect.h"

#include <algorithm>
#include <stdexcept>

namespace finance::detail {

void requireFits(const QString& table, const QString& what, const QString& value, int width)
{
    if (value.size() > width)
        throw std::invalid_argument((table + QStringLiteral(": ") + what + QStringLiteral(" com mais de ") + QString::number(width)
                                     + QStringLiteral(" caracteres: ") + value)
                                        .toStdString());
}

QString padded(qint64 n, int width, const QString& what)
{
    // rightJustified pads but does not cut: with width 6, 42 gives "000042", while 1000000 stays
    // seven characters long and is refused below.
    const QString s = QString::number(n).rightJustified(width, QLatin1Char('0'));
    if (n < 0 || s.size() > width)
        throw std::overflow_error((what + QStringLiteral(": numeração esgotada (") + s + QStringLiteral(")")).toStdString());
    return s;
}

// Equal length and digits only make text order the same as numeric order; without the length test
// "99" would sort above "100". Only the placeholders in where are bound; table, column and where
// enter the statement as written.
qint64 highestCode(QSqlDatabase db, const QString& table, const QString& column, int width, const QString& where,
                   const QVariantList& params)
{
    const db::Dialect d = db::Dialect::of(db);
    const QString digits = d.isPostgres() ? column + QStringLiteral(" ~ '^[0-9]+$'")
                                          : column + QStringLiteral(" NOT GLOB '*[^0-9]*'");
    QString sql = QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ");
    if (!where.isEmpty())
        sql += where + QStringLiteral(" AND ");
    sql += QStringLiteral("length(") + column + QStringLiteral(") = ") + QString::number(width) + QStringLiteral(" AND ") + digits
        + QStringLiteral(" ORDER BY ") + column + QStringLiteral(" DESC LIMIT 1");
    const QVariant v = db::scalar(db, sql, params);
    return v.isNull() ? 0 : v.toString().toLongLong();
}

qint64 counterValue(QSqlDatabase db, const QString& counter, const QString& key)
{
    // A null QString binds as SQL NULL, and Chave = NULL matches no row.
    return db::scalar(db, QStringLiteral("SELECT Valor FROM tbContador WHERE Nome = ? AND Chave = ?"),
                      {counter, key.isNull() ? QStringLiteral("") : key})
        .toLongLong();
}

qint64 drawNext(QSqlDatabase db, const QString& counter, const QString& key, const std::function<qint64()>& highest)
{
    const qint64 last = counters::lock(db, counter, key);
    // With the counter at 12 and the highest row at 9 the next is 13; with the rows at 15 it is
    // 16.
    const qint64 next = std::max(last, highest()) + 1;
    counters::set(db, counter, key, next);
    return next;
}

// Computes (2n + den) / 2den on the magnitude, then restores the sign: 5 / 2 gives 12 / 4 = 3, and
// -5 / 2 gives -3. The text of num is repeated, so a placeholder inside it would need binding more
// than once.
QString roundedDivision(const db::Dialect& d, const QString& num, qint64 den)
{
    // a value kept as a real number by an older program divides as one: the
    // cast takes the whole part, which integer division would have given
    const QString n = d.toInteger(num);
    const QString half = QString::number(den);
    const QString twice = QString::number(2 * den);
    const QString up = d.toInteger(QStringLiteral("(2 * ") + n + QStringLiteral(" + ") + half + QStringLiteral(") / ") + twice);
    const QString down = d.toInteger(QStringLiteral("(0 - 2 * ") + n + QStringLiteral(" + ") + half + QStringLiteral(") / ") + twice);
    return QStringLiteral("(CASE WHEN ") + n + QStringLiteral(" >= 0 THEN ") + up + QStringLiteral(" ELSE 0 - ") + down
        + QStringLiteral(" END)");
}

// Both forms hold exactly one placeholder, so the caller's value list is the same either way.
// COALESCE matters because NULL plus a number stays NULL.
QString setOrAdd(const char* column, bool add)
{
    const QString c = QLatin1String(column);
    return add ? c + QStringLiteral(" = COALESCE(") + c + QStringLiteral(", 0) + ?") : c + QStringLiteral(" = ?");
}

QString likeLiteral(const QString& text) { return db::likeLiteral(text); }

} // namespace finance::detail
