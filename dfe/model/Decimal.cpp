#include "dfe/model/Decimal.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace dfe {

namespace {

constexpr int64_t pow10(int n)
{
    int64_t r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// m / d rounded half away from zero.
inline int64_t roundedQuotient(int64_t m, int64_t d)
{
    int64_t q = m / d;
    const int64_t r = m % d;
    const int64_t absR = r < 0 ? -r : r;
    if (absR * 2 >= d)
        q += (m < 0 ? -1 : 1);
    return q;
}

// Rounds m / 10^drop half away from zero. The drops amounts take (four
// decimals written with two or three) divide by a constant, which the
// processor does without a division.
int64_t dropDigits(int64_t m, int drop)
{
    if (drop <= 0)
        return m;
    switch (drop) {
    case 1: return roundedQuotient(m, 10);
    case 2: return roundedQuotient(m, 100);
    case 3: return roundedQuotient(m, 1000);
    case 4: return roundedQuotient(m, 10000);
    default: break;
    }
    if (drop > 18)
        return 0;
    return roundedQuotient(m, pow10(drop));
}

} // namespace

bool Decimal::isWhole() const
{
    return m_scale == 0 || m_mantissa % pow10(m_scale) == 0;
}

Decimal Decimal::normalized() const
{
    Decimal r = *this;
    while (r.m_scale > 0 && r.m_mantissa % 10 == 0) {
        r.m_mantissa /= 10;
        --r.m_scale;
    }
    if (r.m_mantissa == 0)
        r.m_scale = 0;
    return r;
}

Decimal Decimal::rescaled(int places) const
{
    if (places < 0)
        places = 0;
    if (places > MaxScale)
        places = MaxScale;
    if (places == m_scale)
        return *this;
    if (places < m_scale)
        return Decimal(dropDigits(m_mantissa, m_scale - places), places);
    int64_t m = m_mantissa;
    for (int i = m_scale; i < places; ++i) {
        if (__builtin_mul_overflow(m, int64_t(10), &m))
            throw std::overflow_error("Decimal: value out of range");
    }
    return Decimal(m, places);
}

Money Decimal::toMoney() const
{
    if (m_scale <= 4) {
        int64_t m = m_mantissa;
        for (int i = m_scale; i < 4; ++i)
            if (__builtin_mul_overflow(m, int64_t(10), &m))
                throw Money::Overflow("Money overflow in conversion of " + toString());
        return Money::fromRaw(m);
    }
    const int drop = m_scale - 4;
    const int64_t d = pow10(drop);
    int64_t q = m_mantissa / d;
    const int64_t r = m_mantissa % d;
    const int64_t absR = r < 0 ? -r : r;
    if (absR * 2 > d || (absR * 2 == d && (q % 2 != 0)))
        q += (m_mantissa < 0 ? -1 : 1);
    return Money::fromRaw(q);
}

std::string Decimal::toFixed(int places, char sep) const
{
    char text[FixedTextSize];
    char* const end = text + sizeof text;
    const char* const p = writeFixed(end, places, sep);
    return std::string(p, size_t(end - p));
}

namespace {

// "00" to "99", the two digits of each number below a hundred.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> t{};
    for (int i = 0; i < 100; ++i) {
        t[size_t(2 * i)] = char('0' + i / 10);
        t[size_t(2 * i + 1)] = char('0' + i % 10);
    }
    return t;
}();

// The last two digits of `v` written before `p`; where they start.
inline char* pairBefore(char* p, uint64_t& v)
{
    const size_t pair = size_t(v % 100);
    v /= 100;
    p -= 2;
    std::memcpy(p, kDigitPairs.data() + 2 * pair, 2);
    return p;
}

} // namespace

namespace {

// The text of a mantissa already of at most `places` decimals (`scale` of
// them) written backwards, ending at `end`; where it starts.
[[gnu::always_inline]] inline char* fixedBefore(char* end, uint64_t absM, int scale, bool neg, int places, char sep)
{
    // Written from the last digit back, two digits at a time (every amount
    // of a document comes through here): zeros from the scale up to the
    // places (eight at a time while they last), the scale's digits, the
    // separator, and the whole part, at least one digit.
    char* p = end;
    int z = scale;
    for (; z + 8 <= places; z += 8) {
        p -= 8;
        std::memcpy(p, "00000000", 8);
    }
    for (; z < places; ++z)
        *--p = '0';
    const bool zero = absM == 0;
    int d = scale;
    for (; d >= 2; d -= 2)
        p = pairBefore(p, absM);
    if (d == 1) {
        *--p = char('0' + absM % 10);
        absM /= 10;
    }
    if (places > 0)
        *--p = sep;
    while (absM >= 100)
        p = pairBefore(p, absM);
    if (absM >= 10)
        p = pairBefore(p, absM);
    else
        *--p = char('0' + absM);
    if (neg && !zero)
        *--p = '-';
    return p;
}

// The count of decimal digits of `v` (one for zero).
int digitCount(uint64_t v)
{
    int n = 1;
    for (; v >= 10000; v /= 10000)
        n += 4;
    return n + (v >= 10) + (v >= 100) + (v >= 1000);
}

} // namespace

namespace {

// A value as its fixed text writes it: its places kept within the scale
// allowed, rounded to them (dropping places rounds; adding places only
// appends zeros, so no value is too large to be written), and its digits
// without the sign.
struct FixedParts {
    uint64_t absM;
    int scale, places;
    bool neg;
};

[[gnu::always_inline]] inline FixedParts fixedParts(int64_t mantissa, int scale, int places)
{
    places = std::clamp(places, 0, int(Decimal::MaxScale));
    if (places < scale) {
        mantissa = dropDigits(mantissa, scale - places);
        scale = places;
    }
    const bool neg = mantissa < 0;
    return {neg ? uint64_t(0) - uint64_t(mantissa) : uint64_t(mantissa), scale, places, neg};
}

} // namespace

char* Decimal::writeFixed(char* end, int places, char sep) const
{
    const FixedParts f = fixedParts(m_mantissa, m_scale, places);
    return fixedBefore(end, f.absM, f.scale, f.neg, f.places, sep);
}

char* Decimal::writeFixedAt(char* begin, int places, char sep) const
{
    const FixedParts f = fixedParts(m_mantissa, m_scale, places);
    // its length first: the sign, the whole part (the digits beyond the
    // scale, at least one), the separator and the places
    const size_t size = size_t((f.neg && f.absM != 0) ? 1 : 0) + size_t(std::max(1, digitCount(f.absM) - f.scale))
        + size_t(f.places > 0 ? f.places + 1 : 0);
    char* const end = begin + size;
    fixedBefore(end, f.absM, f.scale, f.neg, f.places, sep);
    return end;
}

std::string Decimal::toString() const
{
    const Decimal n = normalized();
    return n.toFixed(n.m_scale);
}

std::optional<Decimal> Decimal::parse(std::string_view text)
{
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
        --e;
    text = text.substr(b, e - b);
    if (text.empty())
        return std::nullopt;
    bool neg = false;
    size_t i = 0;
    if (text[0] == '-' || text[0] == '+') {
        neg = text[0] == '-';
        ++i;
    }
    int64_t m = 0;
    int scale = 0;
    bool sepSeen = false, digitSeen = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' || c == ',') {
            if (sepSeen)
                return std::nullopt;
            sepSeen = true;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        digitSeen = true;
        if (sepSeen) {
            if (++scale > MaxScale)
                return std::nullopt;
        }
        if (__builtin_mul_overflow(m, int64_t(10), &m) || __builtin_add_overflow(m, int64_t(c - '0'), &m))
            return std::nullopt;
    }
    if (!digitSeen)
        return std::nullopt;
    return Decimal(neg ? -m : m, scale);
}

int Decimal::compare(const Decimal& other) const
{
    const int s = m_scale > other.m_scale ? m_scale : other.m_scale;
    // Compare at the common scale; values that overflow there are far apart.
    try {
        const int64_t a = rescaled(s).m_mantissa;
        const int64_t b = other.rescaled(s).m_mantissa;
        return a < b ? -1 : (a > b ? 1 : 0);
    } catch (const std::overflow_error&) {
        const long double a = (long double)m_mantissa / (long double)pow10(m_scale);
        const long double b = (long double)other.m_mantissa / (long double)pow10(other.m_scale);
        return a < b ? -1 : (a > b ? 1 : 0);
    }
}

std::string moneyToFixed(Money m, int places, char sep)
{
    return Decimal(m.raw(), 4).toFixed(places, sep);
}

} // namespace dfe
