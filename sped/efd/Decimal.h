#pragma once
// Exact decimal for the quantities, unit values and rates of the EFD records
// that carry more places than money: a 64-bit integer scaled by 10^8 (eight
// decimal places, the most any field of the layout writes). No double ever
// carries one of these values.

#include "core/Money.h"

#include <QMetaType>
#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

namespace sped {

class Decimal {
public:
    static constexpr int Places = 8;
    static constexpr int64_t Scale = 100000000;

    constexpr Decimal() = default;
    static constexpr Decimal fromRaw(int64_t raw) { Decimal d; d.m_raw = raw; return d; }
    static constexpr Decimal fromUnits(int64_t units) { return fromRaw(units * Scale); }
    static constexpr Decimal fromMoney(Money m) { return fromRaw(m.raw() * (Scale / Money::Scale)); }
    // Text with "." or "," as the decimal separator and no grouping ("12.5",
    // "-0,001"); more than eight decimals round half away from zero.
    // Anything else gives nullopt.
    static std::optional<Decimal> parse(QStringView text);
    // As parse; throws std::invalid_argument on a text that is not a number.
    static Decimal fromString(QStringView text);

    constexpr int64_t raw() const { return m_raw; }
    constexpr bool isZero() const { return m_raw == 0; }
    constexpr bool isPositive() const { return m_raw > 0; }
    constexpr bool isNegative() const { return m_raw < 0; }

    constexpr Decimal operator-() const { return fromRaw(-m_raw); }
    constexpr Decimal operator+(Decimal o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Decimal operator-(Decimal o) const { return fromRaw(m_raw - o.m_raw); }
    constexpr auto operator<=>(const Decimal&) const = default;

    // Exactly `places` decimals (0..8), rounded half away from zero, "."
    // as separator: "12.500".
    QString toString(int places = Places) const;

private:
    int64_t m_raw = 0;
};

} // namespace sped

Q_DECLARE_METATYPE(sped::Decimal)
