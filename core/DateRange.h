#pragma once
// Comparisons on date and date-time columns. A WHERE clause compares the
// bare column, so its indexes serve the query: a day, a period of days or a
// year is the half-open range [first instant, first instant after) of bound
// values, "col >= ? AND col < ?" (inRange), never a function of the column
// (date(col), strftime(..., col), year(col)). An exact instant (a document's
// date-time key) is "col = ?": both engines keep one form of every date-time
// (core/Dialect.h).

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>

namespace db {

// The first instant of the day.
QDateTime dayStart(const QDate& d);
// {start of from, start of the day after to}: the days from..to read whole.
QVariantList wholeDays(const QDate& from, const QDate& to);
// {start of the day, start of the next day}.
QVariantList wholeDay(const QDate& d);
// {1 January of year, 1 January of the next year}.
QVariantList wholeYear(int year);
// "(column >= ? AND column < ?)", for the two values above.
QString inRange(const QString& column);

} // namespace db
