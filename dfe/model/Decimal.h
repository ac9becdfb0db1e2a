#pragma once
// Exact decimal value: a signed 64-bit mantissa and a count of decimal places.
// Carries the unit values and quantities of the fiscal documents that take
// more than the four places of Money (the layout allows up to ten).

#include "core/Money.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dfe {

class Decimal {
public:
    static constexpr int MaxScale = 18;

    constexpr Decimal() = default;
    constexpr Decimal(int64_t mantissa, int scale) : m_mantissa(mantissa), m_scale(scale) {}
    static Decimal fromMoney(Money m) { return Decimal(m.raw(), 4).normalized(); }
    static constexpr Decimal fromInt(int64_t v) { return Decimal(v, 0); }

    constexpr int64_t mantissa() const { return m_mantissa; }
    constexpr int scale() const { return m_scale; }
    constexpr bool isZero() const { return m_mantissa == 0; }
    constexpr bool isNegative() const { return m_mantissa < 0; }
    bool isWhole() const;

    // Drops trailing zero decimals.
    Decimal normalized() const;
    // The same value with exactly `places` decimals, rounded half away from
    // zero when places are dropped. Throws std::overflow_error when the value
    // does not fit.
    Decimal rescaled(int places) const;
    // Four decimals, ties to even, as Money keeps them; Money::Overflow when
    // the value is beyond the range of Money.
    Money toMoney() const;

    // Plain decimal text with exactly `places` decimals (half away from
    // zero), `sep` as separator, no thousands separators. Never throws: any
    // value can be written with more places.
    std::string toFixed(int places, char sep = '.') const;
    // The text of toFixed written backwards, ending at `end` (with room for
    // FixedTextSize characters before it); where it starts.
    static constexpr int FixedTextSize = 2 * MaxScale + 26;
    char* writeFixed(char* end, int places, char sep = '.') const;
    // The same text written from `begin` on (with room for FixedTextSize
    // characters after it), each character stored once where it stays;
    // where it ends.
    char* writeFixedAt(char* begin, int places, char sep = '.') const;
    // Shortest text that keeps every decimal ("1.5", "2").
    std::string toString() const;

    // Reads "-12.345", "12,345", "7"; blanks around are allowed. Anything
    // else, or more than MaxScale decimals, gives nullopt.
    static std::optional<Decimal> parse(std::string_view text);

    int compare(const Decimal& other) const;
    bool operator==(const Decimal& o) const { return compare(o) == 0; }
    bool operator<(const Decimal& o) const { return compare(o) < 0; }
    bool operator>(const Decimal& o) const { return compare(o) > 0; }

private:
    int64_t m_mantissa = 0;
    int m_scale = 0;
};

// Decimal text of a Money with exactly `places` decimals (half away from zero).
std::string moneyToFixed(Money m, int places, char sep = '.');

} // namespace dfe
