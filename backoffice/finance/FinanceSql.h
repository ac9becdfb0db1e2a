#pragma once
// Helpers the finance module's files share (not part of its interface).

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>

namespace finance::detail {

// A text the column cannot hold is refused, never cut.
void requireFits(const QString& table, const QString& what, const QString& value, int width);

// A number as a zero-padded code of the width; a number past the width's
// range is refused (the column could not hold it).
QString padded(qint64 n, int width, const QString& what);

// The highest code of exactly `width` digits among the rows of `table`
// (optionally narrowed by `where`, with its bound values), 0 when none:
// the rows are walked in descending text order, so an index on the
// filter and the code serves it.
qint64 highestCode(QSqlDatabase db, const QString& table, const QString& column, int width, const QString& where,
                   const QVariantList& params);

// The value of a counter row (0 when it has none), without its lock.
qint64 counterValue(QSqlDatabase db, const QString& counter, const QString& key);

// The next number of a counter row under its lock (the caller's
// transaction): one past both the counter and the highest in the table,
// read once the lock is held (so a writer that held it before is seen).
qint64 drawNext(QSqlDatabase db, const QString& counter, const QString& key, const std::function<qint64()>& highest);

// The start of a day, the form the date-time columns keep.
inline QDateTime dayStart(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

// Money as a bound value, rounded to two decimals.
inline QVariant money2(Money m) { return QVariant::fromValue(m.round2()); }
inline QVariant money4(Money m) { return QVariant::fromValue(m); }

// An integer expression num / den rounded half away from zero (den a
// positive constant), in SQL both engines run.
QString roundedDivision(const db::Dialect& d, const QString& num, qint64 den);

// "column = ?", or after an earlier payment "column = COALESCE(column, 0) + ?".
QString setOrAdd(const char* column, bool add);

// A LIKE pattern matching the text literally.
QString likeLiteral(const QString& text);
inline constexpr const char* kLikeEscape = " ESCAPE '\\'";

// The customer's open instalments (dataset qrLstParcPendentes; parameters
// :idCliente and :Taxa, the monthly rate as stored).
QString pendingInstalmentsSql(const db::Dialect& x);

} // namespace finance::detail
