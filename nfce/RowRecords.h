#pragma once
// Rows the NFC-e modules build themselves (a sale's items with their
// shares, an outside order's items): fields by name as the screens read a
// query's rows, amounts as the raw money values the database gives.

#include "core/Money.h"
#include "core/RowSet.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <utility>

namespace nfce::rows {

inline QSqlRecord record(const QList<std::pair<QString, QVariant>>& values)
{
    QSqlRecord r;
    for (const auto& [name, value] : values)
        setRecordValue(r, name, value);
    return r;
}

inline QVariant raw(Money m)
{
    return QVariant(qlonglong(m.raw()));
}

} // namespace nfce::rows
