#pragma once
// The small pieces the list layouts share: unwrapped text styles and the
// field expressions over a row.

#include "core/Money.h"
#include "report/Bands.h"

#include <QString>

#include <functional>

namespace listlayouts {

// A one-line style (a text longer than its box is cut, never wrapped).
inline report::TextStyle style(double size, bool bold = false, report::Align a = report::Align::Left, bool italic = false)
{
    report::TextStyle s = report::textStyle(size, bold, a);
    s.wrap = false;
    s.italic = italic;
    return s;
}

inline std::function<QString(const report::Row&)> textOf(const QString& field)
{
    return [field](const report::Row& r) { return r.text(field); };
}

inline std::function<Money(const report::Row&)> moneyOf(const QString& field)
{
    return [field](const report::Row& r) { return r.money(field); };
}

// The value through the mask; empty for a null field.
inline std::function<QString(const report::Row&)> maskOf(const QString& field, const QString& mask)
{
    return [field, mask](const report::Row& r) { return r.value(field).isNull() ? QString() : report::formatMask(r.money(field), mask); };
}

inline std::function<QString(const report::Row&)> masked(std::function<Money(const report::Row&)> of, const QString& mask)
{
    return [of, mask](const report::Row& r) { return report::formatMask(of(r), mask); };
}

} // namespace listlayouts
