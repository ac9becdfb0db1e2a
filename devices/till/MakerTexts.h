#pragma once
// The text forms the makers' library layers read and give back: amounts in
// whole cents (never negative), dates as ddMMyy and times as HHmmss, zeros
// when unknown.

#include "core/Money.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

namespace makertexts {

inline QString ddmmyy(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000");
}

inline QString hhmmss(const QTime& t)
{
    return t.isValid() ? t.toString(QStringLiteral("HHmmss")) : QStringLiteral("000000");
}

// An amount in cents; nothing for a text that is not a whole number or is
// negative.
inline std::optional<Money> cents(const QString& text)
{
    bool ok = false;
    const qlonglong c = text.trimmed().toLongLong(&ok);
    if (!ok || c < 0)
        return std::nullopt;
    return Money::fromCents(c);
}

} // namespace makertexts
