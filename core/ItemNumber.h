#pragma once
// The item number of a document line (Iteven.ITENS). The column is a money
// column, as on every server and in every exchanged file: item 3 is kept as
// the amount 3 (raw 30000), and "3.0000" is what a peer sends and expects.
// Every statement that writes, looks up or shows an item number goes through
// these two, so one document reads alike in every program.

#include "core/Money.h"

#include <QList>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>

namespace itemnumber {

// The stored value of item n, as the amount n: bound to a statement it is the
// raw value, and a routine's row writer keeps it as the amount it is.
inline QVariant toDb(int64_t item) { return QVariant::fromValue(Money::fromUnits(item)); }

// The item number of a stored value (NULL reads as 0).
inline int fromDb(const QVariant& stored) { return int(Money::fromDb(stored).units()); }

// A document's lines (rows with their ITENS) in the order they were keyed,
// as a coupon lists them; the reading of a sale for its printouts gives
// them by exit or entry, then price.
inline void keyedOrder(QList<QSqlRecord>& lines)
{
    std::stable_sort(lines.begin(), lines.end(), [](const QSqlRecord& a, const QSqlRecord& b) {
        return fromDb(a.value(QStringLiteral("ITENS"))) < fromDb(b.value(QStringLiteral("ITENS")));
    });
}

} // namespace itemnumber
