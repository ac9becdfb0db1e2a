/*
 * Builds fixed-width record text and converts the amounts, dates and numbers that go into it.
 * Values are first made safe for Windows-1252, then padded or cut to their width, and Record
 * appends them in strict column order. The free formatters cut a long value silently, while
 * Record's numeric fields refuse it with Error. A field out of place or a record of the wrong
 * length raises std::logic_error instead, since it comes from the calling code and not from the
 * data.
 */
#include "boleto/CnabText.h"

#include "boleto/BoletoError.h"

#include <QStringView>

#include <stdexcept>

namespace boleto::cnab {

namespace {

// The characters Windows-1252 places in 0x80..0x9F.
bool inWindows1252(char32_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return true;
    switch (u) {
    case 0x20AC: case 0x201A: case 0x0192: case 0x201E: case 0x2026: case 0x2020:
    case 0x2021: case 0x02C6: case 0x2030: case 0x0160: case 0x2039: case 0x0152:
    case 0x017D: case 0x2018: case 0x2019: case 0x201C: case 0x201D: case 0x2022:
    case 0x2013: case 0x2014: case 0x02DC: case 0x2122: case 0x0161: case 0x203A:
    case 0x0153: case 0x017E: case 0x0178:
        return true;
    default:
        return false;
    }
}

QString fit(const QString& value, int width, QChar fill, bool right)
{
    if (width <= 0)
        return QString();
    // Cleaning comes before measuring because it can shorten the text: a surrogate pair becomes
    // one '?'.
    const QString v = recordSafe(value);
    // The cut keeps the leftmost characters even for right-aligned fields: "12345" in width 3
    // gives "123".
    if (v.size() >= width)
        return v.left(width);
    const QString pad(width - v.size(), fill);
    return right ? pad + v : v + pad;
}

} // namespace

QString recordSafe(const QString& text)
{
    bool plain = true;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= 0x7F) {
            plain = false;
            break;
        }
    }
    if (plain)
        return text;
    QString out;
    out.reserve(text.size());
    for (char32_t u : text.toUcs4()) {
        // Controls are tested first, since inWindows1252 accepts everything below 0x80; a line
        // break let through here would split the record.
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0))
            out.append(QLatin1Char(' '));
        else if (!inWindows1252(u))
            out.append(QLatin1Char('?'));
        else
            out.append(QChar(char16_t(u)));
    }
    return out;
}

QString Z(const QString& value, int width) { return fit(value, width, QLatin1Char('0'), true); }
QString Z(int64_t value, int width) { return fit(QString::number(value), width, QLatin1Char('0'), true); }
QString B(const QString& value, int width) { return fit(value, width, QLatin1Char(' '), false); }
QString R(const QString& value, int width) { return fit(value, width, QLatin1Char(' '), true); }
QString ZR(const QString& value, int width) { return fit(value, width, QLatin1Char('0'), false); }

QString digits(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (c.unicode() >= '0' && c.unicode() <= '9')
            out.append(c);
    return out;
}

// Keeps the last n characters where Z keeps the first: "12345" with n = 3 gives "345", and "7"
// gives "007".
QString rightZ(const QString& text, int n)
{
    return Z(text.right(n), n);
}

int64_t digitsValue(const QString& text)
{
    const QString d = digits(text);
    int64_t v = 0;
    for (QChar c : d) {
        // Stops before v * 10 + 9 could overflow, so an overlong number yields only its leading
        // digits. Text without digits gives 0.
        if (v > (INT64_MAX - 9) / 10)
            break;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

// Surrounding blanks are accepted; empty text, other characters and values beyond 64 bits throw.
int64_t strictInteger(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' não é um número inteiro válido").arg(text));
    return v;
}

int64_t integerOr0(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

int64_t cents(Money amount)
{
    // After rounding to two places the raw value is a multiple of 100, so the division is exact:
    // 12.345 is a tie, goes to 12.34 and gives 1234.
    return amount.rounded(2, Money::Rounding::HalfEven).raw() / 100;
}

int64_t percentOfInCents(Money amount, Money percent)
{
    // amount x percent / 100 in reais is amount x percent in cents:
    // raw x raw / 10^8, ties to even.
    using i128 = __int128;
    // The product of two raw values can exceed 64 bits. For 10.00 at 2.25 percent it is 100000 x
    // 22500, or 22.5 cents, and the tie stays at the even 22.
    const i128 num = i128(amount.raw()) * percent.raw();
    const i128 den = i128(Money::Scale) * Money::Scale;
    i128 q = num / den;
    const i128 rem = num % den;
    if (rem != 0) {
        const i128 twice = (rem < 0 ? -rem : rem) * 2;
        // Division truncates towards zero, so rounding steps away from it; the sign comes from num
        // because q may be 0.
        if (twice > den || (twice == den && q % 2 != 0))
            q += num < 0 ? -1 : 1;
    }
    return static_cast<int64_t>(q);
}

QString date6(QDate d)
{
    return d.isValid() ? d.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000");
}

QString date8(QDate d)
{
    return d.isValid() ? d.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000");
}

// Two year digits drop the century, so a date before 2000 is written as zeros rather than read as
// a later one.
QString date6Since2000(QDate d)
{
    return d.isValid() && d >= QDate(2000, 1, 1) ? date6(d) : QStringLiteral("000000");
}

int64_t daysBetween(QDate a, QDate b)
{
    if (!a.isValid() || !b.isValid())
        return 0;
    const int64_t n = a.daysTo(b);
    return n < 0 ? -n : n;
}

QString upperText(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= 'a' && u <= 'z') {
            c = QChar(char16_t(u - 'a' + 'A'));
        } else if (u >= 0x80 && c.isLower()) {
            const QChar upper = c.toUpper();
            // A letter whose capital lies outside Windows-1252 stays as it is, such as the micro
            // sign, whose capital is a Greek letter.
            if (upper != c && inWindows1252(upper.unicode()))
                c = upper;
        }
    }
    return out;
}

QString stripAccents(const QString& text)
{
    // Replacements for U+00C0 .. U+00FF, in order.
    static const QString upperHalf = QStringLiteral(
        "AAAAAAACEEEEIIII"      // À..Ï (Æ gives A)
        "DNOOOOOx0UUUUYbB"      // Ð..ß
        "aaaaaaaceeeeiiii"      // à..ï
        "onooooo/0uuuuyby");    // ð..ÿ
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        char16_t u = c.unicode();
        if (u >= 0xC0 && u <= 0xFF)
            u = upperHalf.at(u - 0xC0).unicode();
        else if (u == 0x160 || u == 0x161)   // Š š
            u = u == 0x160 ? 'S' : 's';
        else if (u == 0x17D || u == 0x17E)   // Ž ž
            u = u == 0x17D ? 'Z' : 'z';
        else if (u == 0x178)                 // Ÿ
            u = 'Y';
        // Each UTF-16 unit yields exactly one character, so the length is kept. Line breaks
        // survive here, unlike in recordSafe; a tab becomes a blank.
        if (u == 8 || u == 10 || u == 13 || (u >= 32 && u <= 126))
            out.append(QChar(u));
        else
            out.append(QLatin1Char(' '));
    }
    return out;
}

void appendText(QStringList& lines, const QString& text)
{
    QString t = text;
    // Pairs are replaced before lone carriage returns, or each "\r\n" would become two line ends.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Only one final line end is dropped: "a\n" adds one line, "a\n\n" adds "a" and an empty one.
    // Empty text adds one empty line.
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    lines.append(t.split(QLatin1Char('\n')));
}

Record& Record::put(int from, int to, const QString& formatted)
{
    // Positions count from 1 and include both ends, so after a field 1-3 the next must start at 4.
    // The check precedes the append, so a refused field leaves the record unchanged.
    if (from != m_text.size() + 1 || to < from || formatted.size() != to - from + 1)
        throw std::logic_error("record field " + std::to_string(from) + "-" + std::to_string(to)
                               + " out of place (record at " + std::to_string(m_text.size()) + ")");
    m_text.append(formatted);
    return *this;
}

Record& Record::lit(int from, int to, const QString& text) { return put(from, to, text); }
Record& Record::Z(int from, int to, const QString& value)
{
    const QString v = recordSafe(value);
    // Checked here because cnab::Z would cut the excess and write a different number.
    if (v.size() > to - from + 1)
        throw Error(QStringLiteral("Valor \"%1\" não cabe no campo numérico das posições %2 a %3 da remessa")
                        .arg(v)
                        .arg(from)
                        .arg(to));
    return put(from, to, cnab::Z(v, to - from + 1));
}
Record& Record::Z(int from, int to, int64_t value)
{
    const QString text = QString::number(value);
    // A negative value is refused because zeros would be padded before its sign: -5 in four
    // positions would read "00-5".
    if (value < 0 || text.size() > to - from + 1)
        throw Error(QStringLiteral("Valor %1 não cabe no campo numérico das posições %2 a %3 da remessa")
                        .arg(text)
                        .arg(from)
                        .arg(to));
    return put(from, to, cnab::Z(text, to - from + 1));
}
Record& Record::B(int from, int to, const QString& value) { return put(from, to, cnab::B(value, to - from + 1)); }
Record& Record::R(int from, int to, const QString& value) { return put(from, to, cnab::R(value, to - from + 1)); }
Record& Record::ZR(int from, int to, const QString& value) { return put(from, to, cnab::ZR(value, to - from + 1)); }
Record& Record::blanks(int from, int to) { return put(from, to, QString(to - from + 1, QLatin1Char(' '))); }
Record& Record::zeros(int from, int to) { return put(from, to, QString(to - from + 1, QLatin1Char('0'))); }

QString Record::text() const
{
    // Catches a layout whose last fields were left out, which put alone cannot notice.
    if (m_text.size() != m_length)
        throw std::logic_error("record of " + std::to_string(m_text.size()) + " characters, expected "
                               + std::to_string(m_length));
    return m_text;
}

} // namespace boleto::cnab
