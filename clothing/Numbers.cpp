/*
 * Rounds Money values and turns numbers, product codes and months into display text. The rounding
 * functions and FormatZeroPadded first bring the requested decimals into the range 0 to 4, and
 * RoundHalfEven then works on the raw integer in 1/10000, without floating point. The functions
 * share no state and can be called in any order.
 */
#include "clothing/Numbers.h"

#include "core/TextRoutines.h"

namespace clothing {

namespace {
constexpr int64_t kPowers[] = {1, 10, 100, 1000, 10000};

int clampDecimals(int decimals)
{
    return decimals < 0 ? 0 : (decimals > 4 ? 4 : decimals);
}
} // namespace

Money RoundHalfEven(int decimals, Money value)
{
    const int d = clampDecimals(decimals);
    const bool negative = value.isNegative();
    const int64_t raw = negative ? -value.raw() : value.raw();
    const int64_t integerPart = raw / Money::Scale;
    const int64_t fraction = raw % Money::Scale;       // in 1/10000
    // the fraction scaled by 10^d: its whole part and what is left, in 1/10000
    const int64_t scaled = fraction * kPowers[d];
    // For 2.3450 and two decimals, 345000 splits into whole 34 and remainder 5000; 34 is even, so
    // the result is 2.34, while 2.3550 gives 2.36. With no decimals whole is 0 here, so a tie
    // stays down.
    int64_t whole = scaled / Money::Scale;
    const int64_t remainder = scaled % Money::Scale;
    if (remainder > 5000 || (remainder == 5000 && (whole % 2) == 1))
        ++whole;
    const int64_t result = integerPart * Money::Scale + whole * (Money::Scale / kPowers[d]);
    return Money::fromRaw(negative ? -result : result);
}

Money RoundByText(int decimals, Money value)
{
    return value.rounded(clampDecimals(decimals), Money::Rounding::HalfAwayFromZero);
}

QString FormatProductCode(const QString& text)
{
    if (text.size() == 10)
        return text;
    const QString t = text.trimmed();
    bool ok = false;
    const qulonglong n = t.toULongLong(&ok);
    if (!ok || t.isEmpty())
        return t;
    // The width follows the length before trimming; leading zeros are lost in the number and
    // written again, so "1234" becomes "0000001234".
    return QString::number(n).rightJustified(text.size() >= 11 ? 13 : 10, QLatin1Char('0'));
}

QString FormatZeroPadded(int width, int decimals, Money value)
{
    const int d = clampDecimals(decimals);
    const QString t = value.rounded(d, Money::Rounding::HalfAwayFromZero).toDecimalString(d).trimmed();
    return t.rightJustified(width, QLatin1Char('0'));
}

bool MonthName(int month, QString& text)
{
    if (month < 1 || month > 12)
        return false;
    text = textroutines::MonthName(month).toUpper();
    return true;
}

QString FormatTwoDecimals(Money value)
{
    return value.format(u"0.00");
}

} // namespace clothing
