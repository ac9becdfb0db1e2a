/*
 * Turns text into a fixed-point number with eight decimals and back, using integers alone. parse
 * collects the sign, the whole part and the decimals separately and joins them into one
 * range-checked raw value; fromString wraps it and throws where parse gives nullopt. toString
 * rounds the absolute value and puts the sign back last.
 */
#include "sped/efd/Decimal.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace sped {

std::optional<Decimal> Decimal::parse(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    bool neg = false;
    if (text[0] == u'-' || text[0] == u'+') {
        neg = text[0] == u'-';
        ++i;
    }
    // 128 bits leave room for the next digit before the limit is tested. The whole part may reach
    // 92233720368, the largest that still fits once scaled.
    unsigned __int128 intPart = 0;
    int64_t frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    bool anyDigit = false, seenPoint = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.' || c == u',') {
            if (seenPoint)
                return std::nullopt;
            seenPoint = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        anyDigit = true;
        const int d = c.unicode() - u'0';
        if (!seenPoint) {
            intPart = intPart * 10 + d;
            if (intPart > uint64_t(std::numeric_limits<int64_t>::max() / Scale))
                return std::nullopt;
        } else if (fracDigits < Places) {
            frac = frac * 10 + d;
            ++fracDigits;
        } else if (fracDigits == Places) {
            // Only the ninth decimal decides the rounding; later digits are checked but ignored.
            roundUp = d >= 5;
            ++fracDigits;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    // Pads to eight places: "12.5" gives frac 5, then 50000000, and a raw value of 1250000000.
    for (int k = std::min(fracDigits, Places); k < Places; ++k)
        frac *= 10;
    unsigned __int128 v = intPart * Scale + uint64_t(frac) + (roundUp ? 1 : 0);
    if (v > uint64_t(std::numeric_limits<int64_t>::max()))
        return std::nullopt;
    const int64_t raw = int64_t(v);
    return fromRaw(neg ? -raw : raw);
}

Decimal Decimal::fromString(QStringView text)
{
    auto v = parse(text);
    if (!v)
        throw std::invalid_argument("not a decimal number: " + text.toString().toStdString());
    return *v;
}

QString Decimal::toString(int places) const
{
    places = std::clamp(places, 0, Places);
    int64_t div = 1;
    for (int k = places; k < Places; ++k)
        div *= 10;
    const bool neg = m_raw < 0;
    // Negating as unsigned also works for the lowest int64_t, whose positive value does not fit
    // the signed type.
    const uint64_t a = neg ? uint64_t(0) - uint64_t(m_raw) : uint64_t(m_raw);
    uint64_t q = a / uint64_t(div);
    if ((a % uint64_t(div)) * 2 >= uint64_t(div) && div > 1)
        ++q;
    uint64_t scale = 1;
    for (int k = 0; k < places; ++k)
        scale *= 10;
    QString out = QString::number(q / scale);
    if (places > 0)
        out += QLatin1Char('.') + QString::number(q % scale).rightJustified(places, QLatin1Char('0'));
    // The sign depends on the rounded value: -0.004 with two places gives "0.00", -0.005 gives
    // "-0.01".
    if (neg && q != 0)
        out.prepend(QLatin1Char('-'));
    return out;
}

} // namespace sped
