#include "core/Money.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

NumberSeparators& numberSeparators()
{
    static NumberSeparators seps;
    return seps;
}

QChar decimalKey(QChar typed, bool usFormat)
{
    if (!usFormat && typed == QLatin1Char('.'))
        return QLatin1Char(',');
    if (usFormat && typed == QLatin1Char(','))
        return QLatin1Char('.');
    return typed;
}

void Money::throwOverflow(const char* operation, int64_t a, int64_t b)
{
    throw Overflow(std::string("Money overflow in ") + operation + " (raw operands " + std::to_string(a) + " and "
                   + std::to_string(b) + ")");
}

void Money::throwOverflow(const char* operation, int64_t a)
{
    throw Overflow(std::string("Money overflow in ") + operation + " (raw operand " + std::to_string(a) + ")");
}

namespace {

using i128 = __int128;

constexpr int64_t pow10(int n)
{
    int64_t p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// num / den with the rounding rule; den > 0 is not required.
i128 divRound(i128 num, i128 den, Money::Rounding r)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // (operands within 64 bits, as nearly all are, divided without the
    // routine of the 128-bit division)
    constexpr i128 most = std::numeric_limits<int64_t>::max();
    const bool narrow = num >= -most && num <= most && den <= most;
    const i128 q = narrow ? i128(int64_t(num) / int64_t(den)) : num / den;
    const i128 rem = narrow ? i128(int64_t(num) % int64_t(den)) : num % den;
    if (rem == 0 || r == Money::Rounding::TowardZero)
        return q;
    const i128 absRem2 = (rem < 0 ? -rem : rem) * 2;
    const int sign = num < 0 ? -1 : 1;
    bool up = false;
    if (r == Money::Rounding::HalfAwayFromZero)
        up = absRem2 >= den;
    else
        up = absRem2 > den || (absRem2 == den && (q % 2 != 0));
    return up ? q + sign : q;
}

int64_t checked(i128 v, const char* operation, int64_t a, int64_t b)
{
    if (v > std::numeric_limits<int64_t>::max() || v < std::numeric_limits<int64_t>::min())
        Money::throwOverflow(operation, a, b);
    return static_cast<int64_t>(v);
}

// Optional sign, digits, optionally a point and more digits.
bool isPlainNumber(const QString& s)
{
    qsizetype i = (s.startsWith(u'-') || s.startsWith(u'+')) ? 1 : 0;
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c >= u'0' && c <= u'9')
            digits = true;
        else if (c == u'.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

} // namespace

Money Money::fromRatio(int64_t numerator, int64_t denominator, Rounding r)
{
    if (denominator == 0)
        throw std::domain_error("division by zero");
    return fromRaw(checked(divRound(i128(numerator) * Scale, denominator, r), "ratio", numerator, denominator));
}

Money Money::rounded(int places, Rounding r) const
{
    if (places >= 4)
        return *this;
    if (places < 0)
        places = 0;
    const int64_t d = pow10(4 - places);
    return fromRaw(checked(divRound(m_raw, d, r) * d, "rounding", m_raw, places));
}

Money Money::mul(Money other, Rounding r) const
{
    return fromRaw(checked(divRound(i128(m_raw) * other.m_raw, Scale, r), "product", m_raw, other.m_raw));
}

Money Money::div(Money other, Rounding r) const
{
    if (other.m_raw == 0)
        throw std::domain_error("division by zero");
    return fromRaw(checked(divRound(i128(m_raw) * Scale, other.m_raw, r), "quotient", m_raw, other.m_raw));
}

Money Money::divInt(int64_t n, Rounding r) const
{
    if (n == 0)
        throw std::domain_error("division by zero");
    return fromRaw(checked(divRound(m_raw, n, r), "division", m_raw, n));
}

Money Money::percent(Money rate, Rounding r) const
{
    return fromRaw(checked(divRound(i128(m_raw) * rate.m_raw, i128(Scale) * 100, r), "percentage", m_raw, rate.m_raw));
}

Money Money::percent(Money rate, Money rate2, Rounding r) const
{
    const i128 num = i128(m_raw) * rate.m_raw * rate2.m_raw;
    return fromRaw(checked(divRound(num, i128(Scale) * Scale * 100 * 100, r), "percentage", m_raw, rate.m_raw));
}

std::optional<Money> Money::parse(QStringView text, const NumberSeparators& seps)
{
    QStringView t = text.trimmed();
    if (t.startsWith(u"R$"))
        t = t.mid(2).trimmed();
    bool negative = false;
    if (!t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
        negative = t.front() == u'-';
        t = t.mid(1).trimmed();
    }
    if (t.isEmpty())
        return std::nullopt;

    i128 intPart = 0;
    int intDigits = 0;
    int groupLen = -1;       // digits since the last thousands separator; -1 before any
    bool sawGroup = false;
    qsizetype i = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            intPart = intPart * 10 + (c.unicode() - '0');
            if (intPart > i128(std::numeric_limits<int64_t>::max()))
                return std::nullopt;
            ++intDigits;
            if (groupLen >= 0)
                ++groupLen;
        } else if (c == seps.thousands && seps.thousands != seps.decimal) {
            if (intDigits == 0 || (sawGroup && groupLen != 3) || (!sawGroup && intDigits > 3))
                return std::nullopt;
            sawGroup = true;
            groupLen = 0;
        } else {
            break;
        }
    }
    if (sawGroup && groupLen != 3)
        return std::nullopt;

    i128 frac = 0;
    int fracDigits = 0;
    bool extraNonZero = false;
    int roundDigit = -1;
    if (i < t.size()) {
        if (t.at(i) != seps.decimal)
            return std::nullopt;
        ++i;
        for (; i < t.size(); ++i) {
            const QChar c = t.at(i);
            if (!(c.isDigit() && c.unicode() < 128))
                return std::nullopt;
            const int d = c.unicode() - '0';
            if (fracDigits < 4) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (roundDigit < 0) {
                roundDigit = d;
            } else if (d != 0) {
                extraNonZero = true;
            }
        }
    }
    if (intDigits == 0 && fracDigits == 0)
        return std::nullopt;
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    i128 raw = intPart * Scale + frac;
    if (roundDigit >= 0) {
        // ties to even on the fifth decimal and beyond
        const bool up = roundDigit > 5 || (roundDigit == 5 && (extraNonZero || raw % 2 != 0));
        if (up)
            ++raw;
    }
    if (negative)
        raw = -raw;
    if (raw > i128(std::numeric_limits<int64_t>::max()) || raw < i128(std::numeric_limits<int64_t>::min()))
        return std::nullopt;
    return fromRaw(static_cast<int64_t>(raw));
}

std::optional<Money> Money::parseSql(QStringView text)
{
    NumberSeparators seps;
    seps.decimal = QLatin1Char('.');
    seps.thousands = QLatin1Char('.');   // same as decimal: no grouping accepted
    return parse(text, seps);
}

QString Money::format(QStringView mask, const NumberSeparators& seps) const
{
    // Only the first section of the mask counts.
    const qsizetype semi = mask.indexOf(u';');
    if (semi >= 0)
        mask = mask.left(semi);

    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == u'0' || c == u'#' || c == u'.' || c == u',') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return mask.toString();
    const QStringView prefix = mask.left(first);
    const QStringView suffix = mask.mid(last + 1);
    const QStringView body = mask.mid(first, last - first + 1);

    const qsizetype point = body.indexOf(u'.');
    const QStringView intMask = point >= 0 ? body.left(point) : body;
    const QStringView fracMask = point >= 0 ? body.mid(point + 1) : QStringView();
    const bool grouping = intMask.contains(u',');
    const qsizetype minInt = intMask.count(u'0');
    int reqFrac = 0, maxFrac = 0;
    for (QChar c : fracMask) {
        if (c == u'0') {
            ++maxFrac;
            reqFrac = maxFrac;
        } else if (c == u'#') {
            ++maxFrac;
        }
    }
    if (maxFrac > 4)
        maxFrac = 4;
    if (reqFrac > 4)
        reqFrac = 4;

    const Money r = rounded(maxFrac, Rounding::HalfAwayFromZero);
    const bool neg = r.m_raw < 0;
    const uint64_t absRaw = neg ? uint64_t(0) - uint64_t(r.m_raw) : uint64_t(r.m_raw);
    uint64_t ip = absRaw / Scale;

    // the integer digits (none for a zero), right to left, then the
    // decimals kept: up to maxFrac, their trailing zeros dropped down to
    // the reqFrac required
    char16_t digits[20];
    int intCount = 0;
    for (; ip > 0; ip /= 10)
        digits[intCount++] = char16_t(u'0' + ip % 10);
    char16_t frac[4];
    uint64_t fp = absRaw % Scale;
    for (int i = 3; i >= 0; --i, fp /= 10)
        frac[i] = char16_t(u'0' + fp % 10);
    int fracCount = maxFrac;
    while (fracCount > reqFrac && frac[fracCount - 1] == u'0')
        --fracCount;

    // every character counted first: the text is written once, in place
    const qsizetype width = std::max<qsizetype>(intCount, minInt);
    const qsizetype separators = grouping && width > 0 ? (width - 1) / 3 : 0;
    const bool sign = neg && (width > 0 || fracCount > 0);
    QString out(qsizetype(sign) + prefix.size() + width + separators + (fracCount > 0 ? 1 + fracCount : 0) + suffix.size(),
                Qt::Uninitialized);
    QChar* at = out.data();
    if (sign)
        *at++ = QLatin1Char('-');
    at = std::copy(prefix.begin(), prefix.end(), at);
    for (qsizetype i = 0; i < width; ++i) {
        // a separator before each group of three counted from the right
        if (grouping && i > 0 && (width - i) % 3 == 0)
            *at++ = seps.thousands;
        const qsizetype place = width - 1 - i;   // the digit's power of ten
        *at++ = place < intCount ? QChar(digits[place]) : QLatin1Char('0');
    }
    if (fracCount > 0) {
        *at++ = seps.decimal;
        for (int i = 0; i < fracCount; ++i)
            *at++ = QChar(frac[i]);
    }
    std::copy(suffix.begin(), suffix.end(), at);
    return out;
}

QString Money::toDecimalString(int places) const
{
    if (places > 4)
        places = 4;
    const Money r = places < 4 ? rounded(places, Rounding::HalfAwayFromZero) : *this;
    const bool neg = r.m_raw < 0;
    const uint64_t absRaw = neg ? uint64_t(0) - uint64_t(r.m_raw) : uint64_t(r.m_raw);
    QString out = QString::number(absRaw / Scale);
    if (places > 0) {
        out.append(QLatin1Char('.'));
        out.append(QString::number(absRaw % Scale).rightJustified(4, QLatin1Char('0')).left(places));
    }
    if (neg)
        out.prepend(QLatin1Char('-'));
    return out;
}

QString Money::toPlainText() const
{
    QString t = toDecimalString(4);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    t.replace(QLatin1Char('.'), numberSeparators().decimal);
    return t;
}

QString Money::toSqlNumber() const
{
    return toDecimalString(2);
}

Money Money::fromDbAmount(const QVariant& v)
{
    if (v.isNull())
        return Money();
    if (v.typeId() == QMetaType::QString)
        return parseSql(v.toString().trimmed()).value_or(Money());
    return fromDb(v);
}

Money Money::fromDb(const QVariant& v)
{
    // a money column as it is read most, straight (a null one holds zero)
    if (v.typeId() == QMetaType::LongLong)
        return fromRaw(*static_cast<const qlonglong*>(v.constData()));
    if (!v.isValid() || v.isNull())
        return Money();
    // a value that already holds an amount (a routine's result row)
    if (v.typeId() == qMetaTypeId<Money>())
        return v.value<Money>();
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return fromRaw(v.toLongLong());
    case QMetaType::ULongLong: {
        const qulonglong n = v.toULongLong();
        if (n > qulonglong(std::numeric_limits<int64_t>::max()))
            throw Money::Overflow("Money overflow in conversion from the database (" + std::to_string(n) + ")");
        return fromRaw(static_cast<int64_t>(n));
    }
    case QMetaType::Double: {
        const double d = std::round(v.toDouble());
        // 2^63 is the first double beyond the range; NaN fails both tests.
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
            throw Money::Overflow("Money overflow in conversion from the database (" + v.toString().toStdString() + ")");
        return fromRaw(static_cast<int64_t>(d));
    }
    default: {
        // numeric text of raw units, possibly with a fraction (an average)
        const QString s = v.toString().trimmed();
        bool ok = false;
        const qlonglong n = s.toLongLong(&ok);
        if (ok)
            return fromRaw(n);
        if (auto m = parseSql(s))
            return fromRaw(m->rounded(0, Rounding::HalfEven).raw() / Scale);
        if (isPlainNumber(s))
            throw Money::Overflow("Money overflow in conversion from the database (" + s.toStdString() + ")");
        return Money();
    }
    }
}
