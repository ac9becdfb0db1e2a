#pragma once
// The values of a product or work-line row as the attendance's rules read
// them: money columns fixed-point, flags true for any non-zero value (or a
// server's "true").

#include "core/Money.h"

#include <QSqlRecord>
#include <QString>

namespace attendance::rowvalues {

inline Money money(const QSqlRecord& r, const QString& name) { return Money::fromDb(r.value(name)); }
inline QString text(const QSqlRecord& r, const QString& name) { return r.value(name).toString(); }
inline bool flag(const QSqlRecord& r, const QString& name)
{
    const QVariant v = r.value(name);
    return v.toInt() != 0 || v.toString().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

} // namespace attendance::rowvalues
