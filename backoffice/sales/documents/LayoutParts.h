#pragma once
// The small pieces the sheet and cash layouts are built from: text styles,
// the fields of a row as text, money and dates, and a caption beside its
// field.

#include "core/Money.h"
#include "core/TNucleo.h"
#include "report/Bands.h"

#include <QString>

#include <functional>

namespace layoutparts {

using report::Align;
using report::Band;
using report::Row;
using report::TextStyle;

// One line of 8-point text.
constexpr double Ln = 4.2;

// A style of the size, weight and alignment on one line (no wrapping).
inline TextStyle style(double pt = 8, bool bold = false, Align align = Align::Left)
{
    TextStyle s = report::textStyle(pt, bold, align, 5);
    s.wrap = false;
    return s;
}
inline TextStyle wrapping(TextStyle s)
{
    s.wrap = true;
    return s;
}

inline QString text(const Row& r, const QString& field) { return r.text(field).trimmed(); }
inline QString fmt(Money m, const char16_t* mask = u"###,###,##0.00") { return report::formatMask(m, mask); }
inline QString dateOf(const Row& r, const QString& field) { return r.date(field).toString(nucleo::ShortDateFormat()); }

inline std::function<QString(const Row&)> fieldOf(const QString& name)
{
    return [name](const Row& r) { return text(r, name); };
}
inline std::function<QString(const Row&)> moneyOf(const QString& name, const char16_t* mask = u"###,###,##0.00")
{
    return [name, mask](const Row& r) { return fmt(r.money(name), mask); };
}
inline std::function<Money(const Row&)> valueOf(const QString& name)
{
    return [name](const Row& r) { return r.money(name); };
}
// An integer column (a count) as an amount of units, for the aggregates.
inline std::function<Money(const Row&)> unitsOf(const QString& name)
{
    return [name](const Row& r) { return Money::fromUnits(r.value(name).toLongLong()); };
}
inline std::function<QString(const Row&)> dateField(const QString& name)
{
    return [name](const Row& r) { return dateOf(r, name); };
}

// A caption and its field on one line.
inline void captioned(Band& b, double x, double y, double captionWidth, double width, const QString& caption, const QString& name,
                      std::function<QString(const Row&)> value, const TextStyle& captionStyle = style(8, true),
                      const TextStyle& valueStyle = style())
{
    b.label({}, {x, y, captionWidth, Ln}, caption, captionStyle);
    b.field(name, {x + captionWidth, y, width - captionWidth, Ln}, std::move(value), valueStyle);
}

}  // namespace layoutparts
