#pragma once
// How a list shows a column of dates: dd/mm/aaaa, and hh:mm:ss after it in
// a column of date and time, on both engines alike (SQLite keeps dates as
// ISO text, PostgreSQL returns them as dates) and whatever the desktop's
// locale. The model keeps the values as read; only what the grid shows is
// formatted.

#include <QString>
#include <QVariant>

class QAbstractItemView;

namespace listcolumns {

enum class Kind { Date, DateTime };

// The text of one value: empty for NULL, the value as it stands when it is
// no date.
QString cellText(const QVariant& value, Kind kind);
// The view shows that column of its model in the kind's form.
void showDates(QAbstractItemView* view, int column, Kind kind);

} // namespace listcolumns
