#pragma once
// What a list's cell shows of a stored value, the same on both engines:
// SQLite hands a date column back as its ISO text ("2026-11-10T00:00:00.000"),
// PostgreSQL as a date or date-time; a list shows either as dd/mm/yyyy.

#include <QString>
#include <QVariant>

namespace listcells {

// A date or date-time column as "dd/mm/yyyy"; empty for a null or for what
// holds no date.
QString date(const QVariant& value);

} // namespace listcells
