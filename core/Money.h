#pragma once
// Fixed-point money: a 64-bit integer scaled by 10000 (four decimal places).
// Every amount of the suite is a Money; no double ever carries one.
//
// Rounding rules of the suite:
//  - values shown or kept with two decimals round half away from zero (round2);
//  - values kept with four decimals round to the nearest, ties to even
//    (the products and quotients below).
//
// In the database every money or exact-decimal column is a BIGINT holding the
// raw scaled value; toDb()/fromDb() convert.

#include <QString>
#include <QStringView>
#include <QVariant>

#include <compare>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

// Separators used when formatting and parsing amounts in the user interface.
// Brazilian by default; the start-up switches them when the workstation uses
// the US date and number format.
struct NumberSeparators {
    QChar decimal = QLatin1Char(',');
    QChar thousands = QLatin1Char('.');
};
NumberSeparators& numberSeparators();
// A decimal separator typed into a number box, as the workstation writes
// numbers: "." becomes "," unless the parameter GeralPadraoConfigWin is on
// (usFormat), then "," becomes "."; any other character stays.
QChar decimalKey(QChar typed, bool usFormat);


class Money {
public:
    static constexpr int64_t Scale = 10000;

    enum class Rounding { HalfAwayFromZero, HalfEven, TowardZero };

    // A result that does not fit the 64-bit range. The message names the
    // operation ("Money overflow in addition (raw operands ...)").
    class Overflow : public std::overflow_error {
    public:
        explicit Overflow(const std::string& message) : std::overflow_error(message) {}
    };
    // Throws Overflow for the operation, with the operands as raw values.
    [[noreturn]] static void throwOverflow(const char* operation, int64_t a, int64_t b);
    [[noreturn]] static void throwOverflow(const char* operation, int64_t a);

    constexpr Money() = default;
    static constexpr Money fromRaw(int64_t raw) { Money m; m.m_raw = raw; return m; }
    static constexpr Money fromUnits(int64_t units) { return fromRaw(checkedMul(units, Scale, "conversion from units")); }
    static constexpr Money fromCents(int64_t cents) { return fromRaw(checkedMul(cents, 100, "conversion from cents")); }
    // numerator / denominator, kept at four decimals with ties to even.
    static Money fromRatio(int64_t numerator, int64_t denominator, Rounding r = Rounding::HalfEven);

    constexpr int64_t raw() const { return m_raw; }
    // Integer part, cut toward zero.
    constexpr int64_t units() const { return m_raw / Scale; }
    // Cents after rounding to two decimals half away from zero.
    int64_t cents() const { return round2().m_raw / 100; }
    constexpr bool isZero() const { return m_raw == 0; }
    constexpr bool isNegative() const { return m_raw < 0; }
    constexpr bool isPositive() const { return m_raw > 0; }
    constexpr Money abs() const { return m_raw < 0 ? -*this : *this; }

    // Rounds to 0..4 decimal places.
    Money rounded(int places, Rounding r) const;
    Money round2() const { return rounded(2, Rounding::HalfAwayFromZero); }
    Money truncated(int places) const { return rounded(places, Rounding::TowardZero); }

    // Every operation below throws Money::Overflow when the result does not
    // fit; none ever wraps.
    constexpr Money operator-() const
    {
        if (m_raw == std::numeric_limits<int64_t>::min())
            throwOverflow("negation", m_raw);
        return fromRaw(-m_raw);
    }
    constexpr Money operator+(Money o) const
    {
        int64_t r = 0;
        if (__builtin_add_overflow(m_raw, o.m_raw, &r))
            throwOverflow("addition", m_raw, o.m_raw);
        return fromRaw(r);
    }
    constexpr Money operator-(Money o) const
    {
        int64_t r = 0;
        if (__builtin_sub_overflow(m_raw, o.m_raw, &r))
            throwOverflow("subtraction", m_raw, o.m_raw);
        return fromRaw(r);
    }
    constexpr Money& operator+=(Money o) { return *this = *this + o; }
    constexpr Money& operator-=(Money o) { return *this = *this - o; }
    constexpr Money operator*(int64_t n) const { return fromRaw(checkedMul(m_raw, n, "multiplication")); }
    friend constexpr Money operator*(int64_t n, Money m) { return m * n; }

    // Product and quotient of two fixed-point values (amount x quantity,
    // amount x rate), kept at four decimals.
    Money mul(Money other, Rounding r = Rounding::HalfEven) const;
    // Throws std::domain_error on division by zero (here and in divInt,
    // fromRatio).
    Money div(Money other, Rounding r = Rounding::HalfEven) const;
    Money divInt(int64_t n, Rounding r = Rounding::HalfEven) const;
    // this x rate / 100.
    Money percent(Money rate, Rounding r = Rounding::HalfEven) const;
    // this x rate / 100 x rate2 / 100 (a reduced base's tax), rounded once.
    Money percent(Money rate, Money rate2, Rounding r = Rounding::HalfEven) const;

    constexpr auto operator<=>(const Money&) const = default;

    // Text in the user-interface form: optional sign, digits with optional
    // thousands separators (groups of three), optional decimal separator and
    // decimals (more than four are rounded ties to even). Blanks around and a
    // leading "R$" are accepted. Anything else, or a value beyond the range,
    // gives nullopt.
    static std::optional<Money> parse(QStringView text, const NumberSeparators& seps);
    static std::optional<Money> parse(QStringView text) { return parse(text, numberSeparators()); }
    // Text with a decimal point and no thousands separators ("1234.5600").
    static std::optional<Money> parseSql(QStringView text);
    static Money parseOr(QStringView text, Money fallback) { return parse(text).value_or(fallback); }

    // Formats by a mask in the style "###,###,##0.00": "," in the integer
    // part groups thousands, "0" is a required digit, "#" an optional one;
    // the count of placeholders after "." gives the decimals, rounded half
    // away from zero. Characters outside the placeholders are copied.
    QString format(QStringView mask, const NumberSeparators& seps) const;
    QString format(QStringView mask = u"###,###,##0.00") const { return format(mask, numberSeparators()); }

    // Two decimals, decimal point, no thousands separator: "1234.50".
    QString toSqlNumber() const;
    // Plain decimal text with the given places and a point: "1234.5000".
    QString toDecimalString(int places = 4) const;
    // The shortest plain decimal text with the workstation's decimal
    // separator and no thousands separator, as audit texts write amounts:
    // "10", "10,5", "-0,0001".
    QString toPlainText() const;

    // Database form: the raw scaled integer.
    QVariant toDb() const { return QVariant::fromValue<qlonglong>(m_raw); }
    // Reads a raw scaled value back (integer, or numeric text/double produced
    // by an aggregate over raw values). NULL gives zero; a number beyond the
    // range throws Money::Overflow.
    static Money fromDb(const QVariant& v);
    // An amount column as it is read back: a money column (fromDb), or one
    // of the few old columns that keep their amount as decimal text
    // ("12.5000": Notven's vseguro and vtipi). NULL or unreadable text gives
    // zero.
    static Money fromDbAmount(const QVariant& v);

private:
    static constexpr int64_t checkedMul(int64_t a, int64_t b, const char* operation)
    {
        int64_t r = 0;
        if (__builtin_mul_overflow(a, b, &r))
            throwOverflow(operation, a, b);
        return r;
    }

    int64_t m_raw = 0;
};

Q_DECLARE_METATYPE(Money)
