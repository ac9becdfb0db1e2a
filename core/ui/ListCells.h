#pragma once
// What a list's cell shows of a stored value, the same on both engines:
// SQLite hands a date column back as its ISO text ("2026-11-10T00:00:00.000"),
// PostgreSQL as a date or date-time; a list shows either as dd/mm/yyyy, and
// a column of date and time as dd/mm/yyyy hh:mm:ss, whatever the desktop's
// locale.

#include <QString>
#include <QVariant>

class QAbstractItemView;

namespace listcells {

// A date or date-time column as "dd/mm/yyyy"; empty for a null or for what
// holds no date.
QString date(const QVariant& value);
// A date-time column as "dd/mm/yyyy hh:mm:ss"; empty for a null, the value
// as it stands when it holds no date.
QString dateTime(const QVariant& value);

enum class Kind { Date, DateTime };

// The view shows that column of its model through `date` or `dateTime`;
// the model keeps the values as read, only the grid's text is formatted.
void showDates(QAbstractItemView* view, int column, Kind kind);

} // namespace listcells
