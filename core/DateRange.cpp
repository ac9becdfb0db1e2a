/*
 * Builds the start and end values of day and year periods, in the order inRange's two placeholders
 * bind them.
 */
#include "core/DateRange.h"

namespace db {

QDateTime dayStart(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

QVariantList wholeDays(const QDate& from, const QDate& to)
{
    // 28 to 29 February 2024 ends at 1 March 00:00, excluded by inRange's "<".
    return {dayStart(from), dayStart(to.addDays(1))};
}

QVariantList wholeDay(const QDate& d)
{
    return wholeDays(d, d);
}

QVariantList wholeYear(int year)
{
    return {dayStart(QDate(year, 1, 1)), dayStart(QDate(year + 1, 1, 1))};
}

QString inRange(const QString& column)
{
    return QLatin1Char('(') + column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" < ?)");
}

} // namespace db
