/*
 * Renders field values as delimited Latin-1 text and appends finished lines to a file through a
 * memory buffer. A record is composed in one shared line: Line starts it, the f-methods count a
 * field and append the delimiter and its text, and Commit closes it and moves it to the buffer.
 * Amounts arrive as scaled integers and are rounded in integer arithmetic, then rendered by mask
 * or with a given number of places. The operations returning a QString share these renderers, but
 * cut or replace text that the record fields refuse with an exception. The buffer reaches the file
 * at the configured line count or through FlushToFile.
 */
#include "sped/efd/FscTXTClass.h"
#include "sped/efd/Validation.h"

#include "sped/efd/CamposRegistros.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace sped {

namespace {

// The index is the exponent, 0 to 18, which is why the counts of decimals are capped at 18 further
// down.
constexpr uint64_t kPow10[] = {
    1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL, 10000000ULL, 100000000ULL,
    1000000000ULL, 10000000000ULL, 100000000000ULL, 1000000000000ULL, 10000000000000ULL,
    100000000000000ULL, 1000000000000000ULL, 10000000000000000ULL, 100000000000000000ULL,
    1000000000000000000ULL,
};

// Quotient and remainder by 10^n with the divisor known at compile time for
// the usual places (the divisions are the cost of every amount written).
inline void divPow10(uint64_t a, int n, uint64_t& q, uint64_t& r)
{
    switch (n) {
    case 0: q = a; r = 0; return;
    case 1: q = a / 10; r = a % 10; return;
    case 2: q = a / 100; r = a % 100; return;
    case 3: q = a / 1000; r = a % 1000; return;
    case 4: q = a / 10000; r = a % 10000; return;
    case 5: q = a / 100000; r = a % 100000; return;
    case 6: q = a / 1000000; r = a % 1000000; return;
    case 7: q = a / 10000000; r = a % 10000000; return;
    case 8: q = a / 100000000; r = a % 100000000; return;
    default: q = a / kPow10[n]; r = a % kPow10[n]; return;
    }
}

// |mantissa| / 10^scale rounded half away from zero to `places` decimals,
// as a count of 10^-places units.
uint64_t roundedUnits(uint64_t a, int scale, int places)
{
    // With at least as many decimals wanted as held, no digit is lost and the value is scaled up:
    // 12345 at scale 4 and 6 places gives 1234500.
    if (places >= scale)
        return a * kPow10[places - scale];
    const uint64_t div = kPow10[scale - places];
    uint64_t q, r;
    divPow10(a, scale - places, q, r);
    // Tests for half or more without doubling r. 12350 at scale 4 and 2 places gives div 100, q
    // 123 and r 50, and 50 >= 50 raises q to 124. The sign is the caller's business, so up here
    // means away from zero.
    if (r >= div - r)
        ++q;
    return q;
}

void appendUnsigned(std::string& out, uint64_t v)
{
    // Digits come out lowest first and are pushed back in reverse. The do loop gives zero its one
    // digit, and 24 places hold the 20 digits of the largest 64-bit value.
    char tmp[24];
    int n = 0;
    do {
        tmp[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    while (n)
        out.push_back(tmp[--n]);
}

void appendDigitsPadded(std::string& out, uint64_t v, int width)
{
    char tmp[24];
    int n = 0;
    // Takes exactly width digits, so a short number gets leading zeros (5 at width 2 gives 05) and
    // higher digits would be dropped. The width must stay within tmp.
    while (n < width) {
        tmp[n++] = char('0' + v % 10);
        v /= 10;
    }
    while (n)
        out.push_back(tmp[--n]);
}

// Counts the control characters and the space as blank. Without the cast, Latin-1 letters from
// 0x80 up would compare as negative where char is signed, and be trimmed.
bool isTrimmable(char c) { return static_cast<unsigned char>(c) <= 0x20; }

QString latin1(const std::string& s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

} // namespace

// ---------------------------------------------------------------------------
// Number rendering

NumberMask NumberMask::parse(QStringView mask)
{
    NumberMask m;
    // Decided on the whole mask, before it is cut: an empty mask or a lone "#" makes appendDecimal
    // write bare digits.
    m.plain = mask.isEmpty() || mask == u"#";
    // What follows the first semicolon is ignored, so "0.00;(0.00)" parses as "0.00".
    const qsizetype semi = mask.indexOf(u';');
    if (semi >= 0)
        mask = mask.left(semi);
    qsizetype first = -1, last = -1;
    // The span from the first to the last placeholder is the number. Text before it becomes the
    // prefix and text after it the suffix; other characters inside the span have no effect.
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == u'0' || c == u'#' || c == u'.' || c == u',') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // A mask of literal text alone: appendMasked then writes that text and no number.
    if (first < 0) {
        appendLatin1(m.prefix, mask);
        return m;
    }
    m.hasPlaceholders = true;
    appendLatin1(m.prefix, mask.left(first));
    appendLatin1(m.suffix, mask.mid(last + 1));
    const QStringView body = mask.mid(first, last - first + 1);
    // In the mask the point starts the decimals and the comma asks for grouping, although the
    // output prints them the other way round. "#,##0.00" gives grouping, one required integer
    // digit and two decimals.
    const qsizetype point = body.indexOf(u'.');
    const QStringView intMask = point >= 0 ? body.left(point) : body;
    const QStringView fracMask = point >= 0 ? body.mid(point + 1) : QStringView();
    m.grouping = intMask.contains(u',');
    m.minInt = int(intMask.count(u'0'));
    // A 0 makes the decimals up to it required: "0.0#" gives reqFrac 1 and maxFrac 2, "0.#0" gives
    // 2 and 2.
    for (QChar c : fracMask) {
        if (c == u'0') {
            ++m.maxFrac;
            m.reqFrac = m.maxFrac;
        } else if (c == u'#') {
            ++m.maxFrac;
        }
    }
    // Keeps the later divisions by a power of ten inside kPow10.
    m.maxFrac = std::min(m.maxFrac, 18);
    m.reqFrac = std::min(m.reqFrac, 18);
    // True for masks such as "0.00" and "#0.00", which need no grouping, no dropping of zeros and
    // no literal text, so appendMasked can write them in one pass.
    m.fixed = !m.grouping && m.minInt == 1 && m.reqFrac == m.maxFrac && m.prefix.empty() && m.suffix.empty();
    return m;
}

namespace {

constexpr char kTwoDigits[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                              "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                              "8081828384858687888990919293949596979899";

// An amount in ten-thousandths with two decimals ("#0.00", the layout's
// amounts): the cents rounded half away from zero, written two digits at a
// time.
void appendCents(std::string& out, int64_t mantissa)
{
    const bool neg = mantissa < 0;
    // Negating as unsigned keeps the lowest int64_t defined, since its magnitude does not fit the
    // signed type.
    const uint64_t a = neg ? uint64_t(0) - uint64_t(mantissa) : uint64_t(mantissa);
    // Adding half a cent before the division rounds the magnitude: 12350 becomes 124 cents, 12349
    // becomes 123.
    uint64_t q = (a + 50) / 100;
    char buf[32];
    // The text grows backwards from the end of the buffer, cents first, and p stays on its first
    // character.
    char* p = buf + sizeof buf;
    const uint64_t cents = q % 100;
    q /= 100;
    p -= 2;
    std::memcpy(p, kTwoDigits + 2 * cents, 2);
    *--p = ',';
    while (q >= 100) {
        p -= 2;
        std::memcpy(p, kTwoDigits + 2 * (q % 100), 2);
        q /= 100;
    }
    // One or two digits are left here. A single one goes without a leading zero, so nothing before
    // the separator gives 0,00 and not 00,00.
    if (q >= 10) {
        p -= 2;
        std::memcpy(p, kTwoDigits + 2 * q, 2);
    } else {
        *--p = char('0' + q);
    }
    // A negative amount that rounds to zero cents gets no sign: -49 gives 0,00 and -50 gives
    // -0,01.
    if (neg && a >= 50)
        *--p = '-';
    out.append(p, size_t(buf + sizeof buf - p));
}

} // namespace

void appendMasked(std::string& out, int64_t mantissa, int scale, const NumberMask& mask)
{
    // appendCents divides by 100, which is right for four places held and two written and for no
    // other pair.
    if (mask.fixed && mask.maxFrac == 2 && scale == 4) {
        appendCents(out, mantissa);
        return;
    }
    if (!mask.hasPlaceholders) {
        out.append(mask.prefix);
        return;
    }
    const bool neg = mantissa < 0;
    const uint64_t a = neg ? uint64_t(0) - uint64_t(mantissa) : uint64_t(mantissa);
    // Rounding comes before the split so that a carry reaches the integer part: 19999 at scale 4
    // with two decimals gives q 200, then ip 2 and fp 0.
    const uint64_t q = roundedUnits(a, scale, mask.maxFrac);
    uint64_t ip, fp;
    divPow10(q, mask.maxFrac, ip, fp);
    if (mask.fixed) {
        // the integer digits, the separator and every decimal, in one pass
        char buf[48];
        char* p = buf + sizeof buf;
        for (int k = 0; k < mask.maxFrac; ++k) {
            *--p = char('0' + fp % 10);
            fp /= 10;
        }
        if (mask.maxFrac > 0)
            *--p = ',';
        do {
            *--p = char('0' + ip % 10);
            ip /= 10;
        } while (ip != 0);
        if (neg && q != 0)
            *--p = '-';
        out.append(p, size_t(buf + sizeof buf - p));
        return;
    }
    int fracLen = mask.maxFrac;
    // Drops optional zeros at the end, down to the required decimals: 1.50 under "0.0#" is written
    // 1,5.
    while (fracLen > mask.reqFrac && fp % 10 == 0) {
        fp /= 10;
        --fracLen;
    }
    // Built backwards in a local buffer: decimals, separator, integer digits.
    char buf[64];
    char* p = buf + sizeof buf;
    for (int k = 0; k < fracLen; ++k) {
        *--p = char('0' + fp % 10);
        fp /= 10;
    }
    if (fracLen > 0)
        *--p = ',';
    int digits = 0;
    // With no required integer digit and a zero integer part, nothing is written before the
    // separator: 0.5 under "#.00" gives ,50.
    while (ip != 0 || digits < mask.minInt) {
        // The point goes in once three digits stand to its right and another follows, so 1234567
        // becomes 1.234.567 with no point in front.
        if (mask.grouping && digits > 0 && digits % 3 == 0)
            *--p = '.';
        *--p = char('0' + ip % 10);
        ip /= 10;
        ++digits;
    }
    // The sign stands before the prefix, so it is written straight to out and not into the buffer.
    // A value rounded to zero has none.
    if (neg && q != 0)
        out.push_back('-');
    out.append(mask.prefix);
    out.append(p, size_t(buf + sizeof buf - p));
    out.append(mask.suffix);
}

void appendFixed(std::string& out, int64_t mantissa, int scale, int places, char separator)
{
    // The clamp keeps the power table's index in range for whatever count of places a caller
    // passes.
    places = std::clamp(places, 0, 18);
    const bool neg = mantissa < 0;
    const uint64_t a = neg ? uint64_t(0) - uint64_t(mantissa) : uint64_t(mantissa);
    const uint64_t q = roundedUnits(a, scale, places);
    if (neg && q != 0)
        out.push_back('-');
    uint64_t ip, fp;
    divPow10(q, places, ip, fp);
    appendUnsigned(out, ip);
    if (places > 0) {
        out.push_back(separator);
        // The split loses the zeros in front of the decimals: 1.05 at two places leaves fp 5,
        // which has to be written as 05.
        appendDigitsPadded(out, fp, places);
    }
}

void appendLatin1(std::string& out, QStringView text)
{
    const qsizetype n = text.size();
    const QChar* p = text.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = p[i].unicode();
        // Below 0x100 the code unit is already the Latin-1 byte. The control range 0x80 to 0x9F
        // and what lies above 0xFF become a question mark.
        if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
            out.push_back(char(u));
        } else {
            // A surrogate pair is one character, so its second half is skipped and a single
            // question mark stands for both.
            if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(p[i + 1].unicode()))
                ++i;
            out.push_back('?');
        }
    }
}

// ---------------------------------------------------------------------------
// TFscTXTClass

TFscTXTClass::TFscTXTClass()
{
    // An empty mask parses as plain, so amounts are written as bare digits until SetCurMascara
    // gives another mask.
    m_curMask = NumberMask::parse(QStringView());
}

TFscTXTClass::~TFscTXTClass() = default;

void TFscTXTClass::SetLinhasBuffer(int value)
{
    // A negative count becomes 0, which turns off the automatic flush in addBytes.
    value = std::max(value, 0);
    if (value != m_linhasBuffer)
        m_linhasBuffer = value;
}

void TFscTXTClass::SetNomeArquivo(const QString& value)
{
    if (value != m_nomeArquivo)
        m_nomeArquivo = value;
}

void TFscTXTClass::SetDelimitador(const QString& value)
{
    m_delimitador = value;
    m_delim.clear();
    appendLatin1(m_delim, value);
    // A delimiter of one character gets the quick path in appendPad; 0 sends it to the general
    // m_delim instead.
    m_delimChar = m_delim.size() == 1 ? m_delim[0] : 0;
}

void TFscTXTClass::SetCurMascara(const QString& value)
{
    m_curMascara = value;
    // Parsed once here, so that writing an amount does not parse the mask again.
    m_curMask = NumberMask::parse(value);
}

int TFscTXTClass::AddLine(const QString& line, bool close)
{
    std::string bytes;
    bytes.reserve(size_t(line.size()));
    // Characters outside Latin-1 become question marks here, where padField would refuse them.
    // This also applies to lines changed or supplied by a hook.
    appendLatin1(bytes, line);
    return addBytes(bytes.data(), qsizetype(bytes.size()), close);
}

int TFscTXTClass::addBytes(const char* data, qsizetype size, bool close)
{
    // Trimming comes before the closing delimiter is added, so it sees the line's own text and not
    // its ending.
    if (m_trimString) {
        while (size > 0 && isTrimmable(data[0])) {
            ++data;
            --size;
        }
        while (size > 0 && isTrimmable(data[size - 1]))
            --size;
    }
    // -1 tells the caller that nothing was buffered; an empty line is neither written nor counted.
    if (size == 0)
        return -1;
    m_buffer.append(data, size_t(size));
    if (close)
        m_buffer.append(m_delim);
    m_buffer.append("\r\n", 2);
    // The index is the line's place in the current buffer, not in the file. It is taken before the
    // flush below, which sets the counter back to 0.
    const int index = m_bufferLines++;
    if (m_linhasBuffer > 0 && m_bufferLines >= m_linhasBuffer)
        FlushToFile();
    return index;
}

void TFscTXTClass::FlushToFile()
{
    if (m_nomeArquivo.isEmpty())
        throw EFscTXTClassErro(QStringLiteral("\"NomeArquivo\" não especificado"));
    const QByteArray path = QFile::encodeName(m_nomeArquivo);
    // Appending lets each flush continue what earlier ones wrote under the same name, so a new
    // file has to start with ResetFile.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), path.toStdString());
    const char* p = m_buffer.data();
    size_t left = m_buffer.size();
    while (left > 0) {
        // write may accept part of the bytes, so the loop goes on from where it stopped; an
        // interrupted call took nothing and is repeated.
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Saved first because close may overwrite errno.
            const int err = errno;
            ::close(fd);
            throw std::system_error(err, std::generic_category(), path.toStdString());
        }
        p += n;
        left -= size_t(n);
    }
    // A write error can surface as late as close, so its result counts. The buffer is cleared only
    // after it succeeds.
    if (::close(fd) != 0)
        throw std::system_error(errno, std::generic_category(), path.toStdString());
    // Without a line limit the lines stay in memory for BufferedLines, and the caller has to clear
    // them before flushing again, or they are appended twice.
    if (m_linhasBuffer > 0)
        ClearBuffer();
}

void TFscTXTClass::ResetFile()
{
    // Lines still in memory belong to the old content and would otherwise reach the new file with
    // the next flush.
    ClearBuffer();
    if (!m_nomeArquivo.isEmpty() && QFileInfo::exists(m_nomeArquivo))
        QFile::remove(m_nomeArquivo);
}

QStringList TFscTXTClass::BufferedLines() const
{
    QStringList out;
    size_t start = 0;
    while (start < m_buffer.size()) {
        // Relies on addBytes ending each line with CR LF; a tail without it would make find return
        // npos.
        const size_t end = m_buffer.find("\r\n", start);
        out.append(QString::fromLatin1(m_buffer.data() + start, qsizetype(end - start)));
        start = end + 2;
    }
    return out;
}

void TFscTXTClass::ClearBuffer()
{
    m_buffer.clear();
    // The count drives the flush and the returned indexes, so it has to be reset together with the
    // text.
    m_bufferLines = 0;
}

void TFscTXTClass::NotifyError(const QString& message)
{
    if (m_onError)
        m_onError(message);
}

void TFscTXTClass::CheckCondition(bool condition, const QString& message)
{
    // A failed check is reported and not raised: the caller goes on unless the handler itself
    // throws, and without a handler the message is dropped.
    if (!condition)
        NotifyError(message);
}

void TFscTXTClass::CheckFormatted(bool condition, const QString& format, const QStringList& args)
{
    // Leaving first spares a passed check the building of its message.
    if (condition)
        return;
    QString message;
    message.reserve(format.size() + 32);
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u's') {
            // A %s with no argument left disappears from the message. Inserted arguments are not
            // scanned, so a %s inside one stays as text.
            if (next < args.size())
                message += args[next];
            ++next;
            ++i;
        } else {
            message += format[i];
        }
    }
    NotifyError(message);
}

// ---------------------------------------------------------------------------
// Field rules

void TFscTXTClass::trimTail(std::string& out, size_t fieldStart) const
{
    // Works from fieldStart on and leaves earlier fields alone. appendPad passes the position of
    // the delimiter, so with a visible delimiter such as "|" the blanks after the value go, while
    // those in front of it stay.
    size_t end = out.size();
    while (end > fieldStart && isTrimmable(out[end - 1]))
        --end;
    out.resize(end);
    size_t lead = fieldStart;
    while (lead < out.size() && isTrimmable(out[lead]))
        ++lead;
    if (lead > fieldStart)
        out.erase(fieldStart, lead - fieldStart);
}

void TFscTXTClass::appendPad(std::string& out, QStringView text, int size, char fill, bool emptyAbsent, PadProblem* problem) const
{
    const size_t start = out.size();
    if (m_delimChar)
        out.push_back(m_delimChar);
    else
        out.append(m_delim);
    // an empty field without a width is the delimiter alone
    if (text.isEmpty() && (emptyAbsent || size <= 0))
        return;
    // the usual field: printable ASCII without the delimiter, as long as it
    // is, and nothing to trim at its ends
    if ((size <= 0 || text.size() == size) && !text.isEmpty() && text.front().unicode() > 0x20 && text.back().unicode() > 0x20) {
        const qsizetype n = text.size();
        const char16_t* p = reinterpret_cast<const char16_t*>(text.data());
        const size_t base = out.size();
        out.resize(base + size_t(n));
        char* w = out.data() + base;
        qsizetype i = 0;
        for (; i < n; ++i) {
            const char16_t u = p[i];
            if (u < 0x20 || u > 0x7E || char(u) == m_delimChar)
                break;
            w[i] = char(u);
        }
        if (i == n)
            return;
        out.resize(base);   // another character: the general rules below
    }
    if (size > 0 && text.size() > size) {
        // a record's field refuses what it cannot hold; the field operation
        // of its own (PadField) cuts it, as its callers ask
        if (problem) {
            *problem = PadProblem::TooLong;
            return;
        }
        text = text.left(size);
    }
    // The fill goes on the left: "12" with size 4 and fill 0 gives 0012, and an empty text that is
    // not to be left absent gives 0000.
    if (text.size() < size)
        out.append(size_t(size - text.size()), fill);
    // The value is written as Latin-1. A delimiter or a line break inside a
    // value would break the record apart, so such characters become blanks.
    const qsizetype n = text.size();
    const QChar* p = text.data();
    const size_t base = out.size();
    out.resize(base + size_t(n));
    char* w = out.data() + base;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = p[i].unicode();
        char c;
        if (u < 0x20 || u == 0x7F) {
            c = ' ';
        } else if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
            c = char(u);
            if (c == m_delimChar)
                c = ' ';
        } else {
            // no Latin-1 character: a record's field refuses it
            if (problem) {
                *problem = PadProblem::NotLatin1;
                // Takes the delimiter away too, leaving the line as it was before this field.
                out.resize(start);
                return;
            }
            if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(p[i + 1].unicode()))
                ++i;
            c = '?';
        }
        *w++ = c;
    }
    // A surrogate pair yields one character, so the text can be shorter than the room made for it.
    out.resize(size_t(w - out.data()));
    if (m_trimString)
        trimTail(out, start);
}

void TFscTXTClass::appendInteger(std::string& out, int64_t value, int size, char fill, bool zeroAbsent) const
{
    if (zeroAbsent && value == 0) {
        out.append(m_delim);
        return;
    }
    if (size <= 0) {
        out.append(m_delim);
        if (value < 0) {
            out.push_back('-');
            appendUnsigned(out, uint64_t(0) - uint64_t(value));
        } else {
            appendUnsigned(out, uint64_t(value));
        }
        return;
    }
    // No problem is asked for, so a number wider than the field would be cut to its first digits;
    // fI and fIz call refuseWider beforehand for that reason.
    appendPad(out, QString::number(qlonglong(value)), size, fill, false);
}

void TFscTXTClass::appendDecimal(std::string& out, int64_t mantissa, int scale, int size, int decimals,
                                 const NumberMask* mask, char fill, bool zeroAbsent) const
{
    const NumberMask& m = mask ? *mask : m_curMask;
    // This tests the value as held. With a mask, 0.001 at two decimals is therefore still written
    // as 0,00; without one, appendInteger tests the rounded digits again and leaves the field
    // empty.
    if (zeroAbsent && mantissa == 0) {
        out.append(m_delim);
        return;
    }
    // A mask other than "#" renders the value; "#" or none writes the digits.
    if (!m.plain) {
        if (m_delimChar)
            out.push_back(m_delimChar);
        else
            out.append(m_delim);
        appendMasked(out, mantissa, scale, m);
        return;
    }
    std::string digits;
    // The decimals are implied by position: 12.5 with two decimals is rendered 12,50 and loses its
    // separator, giving 1250.
    appendFixed(digits, mantissa, scale, decimals < 1 ? 0 : decimals, ',');
    if (decimals > 0)
        digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
    // Going through a number drops leading zeros: with no width, 0.05 at two decimals gives 5 here
    // and 005 in the other branch.
    if (zeroAbsent)
        appendInteger(out, std::stoll(digits), size, fill, true);
    else
        appendPad(out, latin1(digits), size, fill, false);
}

void TFscTXTClass::appendDate(std::string& out, const QDate& date, bool zeroAbsent) const
{
    // The delimiter goes first so that a date not set still keeps its place in the record.
    out.append(m_delim);
    Q_UNUSED(zeroAbsent);
    // A date that is not set is always an empty field: the layout has no
    // value for it.
    if (!date.isValid())
        return;
    appendDigitsPadded(out, uint64_t(date.day()), 2);
    appendDigitsPadded(out, uint64_t(date.month()), 2);
    appendDigitsPadded(out, uint64_t(date.year()), 4);
}

QString TFscTXTClass::PadField(const QString& text, int size, QChar fill, bool emptyAbsent) const
{
    std::string out;
    // Without a problem pointer, a text that is too long is cut and a character outside Latin-1
    // becomes a question mark.
    appendPad(out, text, size, char(fill.toLatin1()), emptyAbsent);
    return latin1(out);
}

QString TFscTXTClass::IntegerField(int64_t value, int size, QChar fill, bool zeroAbsent) const
{
    std::string out;
    appendInteger(out, value, size, char(fill.toLatin1()), zeroAbsent);
    return latin1(out);
}

QString TFscTXTClass::DecimalField(Money value, int size, int decimals, const QString& mask, QChar fill,
                                   bool zeroAbsent) const
{
    std::string out;
    // An empty mask means the current mask, passed as null, and not bare digits; for those
    // whatever the current mask, pass "#". A mask given here is parsed on each call, while fMask
    // takes one already parsed.
    if (mask.isEmpty()) {
        appendDecimal(out, value.raw(), 4, size, decimals, nullptr, char(fill.toLatin1()), zeroAbsent);
    } else {
        const NumberMask m = NumberMask::parse(mask);
        appendDecimal(out, value.raw(), 4, size, decimals, &m, char(fill.toLatin1()), zeroAbsent);
    }
    return latin1(out);
}

QString TFscTXTClass::DecimalField(Decimal value, int size, int decimals, const QString& mask, QChar fill,
                                   bool zeroAbsent) const
{
    std::string out;
    if (mask.isEmpty()) {
        appendDecimal(out, value.raw(), Decimal::Places, size, decimals, nullptr, char(fill.toLatin1()), zeroAbsent);
    } else {
        const NumberMask m = NumberMask::parse(mask);
        appendDecimal(out, value.raw(), Decimal::Places, size, decimals, &m, char(fill.toLatin1()), zeroAbsent);
    }
    return latin1(out);
}

QString TFscTXTClass::PlainDecimalField(Decimal value, int decimals, bool zeroAbsent) const
{
    std::string out = m_delim;
    // Neither the current mask nor a width plays a part here: the number keeps its separator, and
    // fewer than one decimal rounds it to a whole number.
    if (!(zeroAbsent && value.isZero()))
        appendFixed(out, value.raw(), Decimal::Places, decimals < 1 ? 0 : decimals);
    return latin1(out);
}

QString TFscTXTClass::PlainDecimalField(Money value, int decimals, bool zeroAbsent) const
{
    std::string out = m_delim;
    if (!(zeroAbsent && value.isZero()))
        appendFixed(out, value.raw(), 4, decimals < 1 ? 0 : decimals);
    return latin1(out);
}

QString TFscTXTClass::DateField(const QDate& value, const QString& format, bool zeroAbsent) const
{
    // A date not set takes this path whatever the format, and comes back as the delimiter alone.
    if (format.compare(QLatin1String("ddmmyyyy"), Qt::CaseInsensitive) == 0 || !value.isValid()) {
        std::string out;
        appendDate(out, value, zeroAbsent);
        return latin1(out);
    }
    // Day-month-year formats: "m" is the month.
    QString qtFormat = format;
    // Qt reads M as the month and a lower-case m as minutes.
    qtFormat.replace(QLatin1Char('m'), QLatin1Char('M'));
    return m_delimitador + value.toString(qtFormat);
}

QString TFscTXTClass::VariantDecimalField(const QVariant& value, int size, int decimals, const QString& mask,
                                          QChar fill) const
{
    if (!value.isValid() || value.isNull())
        return m_delimitador;
    const QMetaType type = value.metaType();
    // Money and Decimal get their type ids at run time, so they cannot be case labels in the
    // switch below.
    if (type == QMetaType::fromType<Money>())
        return DecimalField(value.value<Money>(), size, decimals, mask, fill, false);
    if (type == QMetaType::fromType<Decimal>())
        return DecimalField(value.value<Decimal>(), size, decimals, mask, fill, false);
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        try {
            // Whole numbers become Money so that they follow the same mask, width and decimals as
            // an amount; one beyond its range is reported as this class's own error.
            return DecimalField(Money::fromUnits(value.toLongLong()), size, decimals, mask, fill, false);
        } catch (const Money::Overflow&) {
            throw EFscTXTClassErro(QStringLiteral("Parâmetro \"Value\" fora do limite: %1").arg(value.toString()));
        }
    case QMetaType::Double:
    case QMetaType::Float: {
        // The detour through text rounds the binary value to the places a Decimal holds. Text that
        // does not parse falls through to the exception at the end.
        auto d = Decimal::parse(QString::number(value.toDouble(), 'f', Decimal::Places));
        if (d)
            return DecimalField(*d, size, decimals, mask, fill, false);
        break;
    }
    case QMetaType::QString:
        // An empty string counts as an absent value; a string with text is refused even if it
        // reads as a number.
        if (value.toString().isEmpty())
            return m_delimitador;
        break;
    default:
        break;
    }
    throw EFscTXTClassErro(QStringLiteral("Parâmetro \"Value\" não possui um valor numérico."));
}

// ---------------------------------------------------------------------------
// Composing lines

void TFscTXTClass::Line(const char* code)
{
    m_line.clear();
    m_line.append(m_delim);
    m_line.append(code);
    // Keeps the pointer and not a copy, so the code must live as long as the record is being
    // composed, as a string literal does.
    m_reg = code;
    m_field = 0;
}

void TFscTXTClass::nextNumber(bool negative)
{
    // Counted before the check, so that the message names the field being written.
    ++m_field;
    if (negative)
        refuseNegative();
}

void TFscTXTClass::refuseNegative() const { refuse("valor negativo"); }

void TFscTXTClass::refuse(const char* what) const
{
    // The name is looked up by register and field count, so a field left empty has to be counted
    // as well, or later messages would name the wrong one.
    throw EFscSPEDCampoInvalido(QStringLiteral("Registro %1, campo %2: %3")
                                    .arg(QLatin1String(m_reg), NomeCampo(m_reg, m_field), QString::fromUtf8(what)));
}

void TFscTXTClass::padField(const QString& text, int size, bool emptyAbsent)
{
    nextField();
    PadProblem problem = PadProblem::None;
    // Passing a problem makes appendPad report what it would otherwise cut or replace. A refusal
    // throws with the line half composed, and Line clears it for the next record.
    appendPad(m_line, text, size, '0', emptyAbsent, &problem);
    if (problem == PadProblem::TooLong)
        refuse(QStringLiteral("\"%1\" tem %2 caracteres, mais que os %3 do campo").arg(text).arg(text.size()).arg(size).toUtf8().constData());
    if (problem == PadProblem::NotLatin1) {
        // Looks for the first refused character with the same ranges as appendPad, above 0xFF and
        // 0x80 to 0x9F; the two must change together.
        QString odd;
        for (QChar c : text)
            if (c.unicode() > 0xFF || (c.unicode() >= 0x80 && c.unicode() < 0xA0)) {
                odd = c;
                break;
            }
        refuse(QStringLiteral("\"%1\" tem o caractere \"%2\", que o arquivo (Latin-1) não guarda").arg(text, odd).toUtf8().constData());
    }
}

void TFscTXTClass::fT(const QString& text) { padField(text, 0, false); }
// With a width of 3 an empty text becomes 000 here, while fTz leaves the field empty.
void TFscTXTClass::fT(const QString& text, int size) { padField(text, size, false); }
void TFscTXTClass::fTz(const QString& text, int size) { padField(text, size, true); }

void TFscTXTClass::fCstIcms(const QString& cst, bool leftFill)
{
    nextField();
    // the usual code, three digits as held, goes without a copy
    if (cst.size() == 3 && ValidCstIcms(cst)) {
        appendPad(m_line, cst, 0, '0', false);
        return;
    }
    // With leftFill a shortened code gets its leading zeros back before the check, so 60 is
    // checked and written as 060; otherwise it has to be complete once trimmed.
    const QString written = leftFill ? cst.trimmed().rightJustified(3, QLatin1Char('0')) : cst.trimmed();
    // a field left empty is written empty; a code is table 4.3.1's
    if (!written.isEmpty() && !ValidCstIcms(written))
        refuse(("\"" + cst.trimmed().toStdString()
                + "\" não é um CST do ICMS da tabela 4.3.1 (origem de 0 a 8 e a situação da tabela B; um CSOSN do Simples "
                  "Nacional não é aceito)")
                   .c_str());
    appendPad(m_line, written, 0, '0', false);
}

void TFscTXTClass::fCode(const char* code)
{
    nextField();
    // Goes in as it stands, with no check, trimming or fill, so the code must be free of
    // delimiters and already Latin-1.
    m_line.append(m_delim);
    m_line.append(code);
}

void TFscTXTClass::fI(int64_t value, int size)
{
    nextNumber(value < 0);
    // Has to run before the append, because appendInteger would cut the number without a word.
    refuseWider(value, size);
    appendInteger(m_line, value, size, '0', false);
}

void TFscTXTClass::fIz(int64_t value, int size)
{
    nextNumber(value < 0);
    refuseWider(value, size);
    appendInteger(m_line, value, size, '0', true);
}

void TFscTXTClass::refuseWider(int64_t value, int size) const
{
    // In: a number of more digits than the field's is refused, never cut
    const QString digits = QString::number(qlonglong(value));
    // A size of 0 sets no limit. A minus sign would count as a digit, but fI and fIz have refused
    // negatives by now.
    if (size > 0 && digits.size() > size)
        refuse(QStringLiteral("%1 tem mais algarismos que os %2 do campo").arg(digits).arg(size).toUtf8().constData());
}

void TFscTXTClass::fD(const QDate& date) { nextField(); appendDate(m_line, date, true); }

void TFscTXTClass::fM(Money value, int size, int decimals)
{
    nextNumber(value.raw() < 0);
    // Money is held in ten-thousandths, hence the scale of 4. The null mask leaves the choice
    // between masked text and bare digits to the current mask.
    appendDecimal(m_line, value.raw(), 4, size, decimals, nullptr, '0', false);
}

void TFscTXTClass::fMz(Money value, int size, int decimals)
{
    nextNumber(value.raw() < 0);
    appendDecimal(m_line, value.raw(), 4, size, decimals, nullptr, '0', true);
}

void TFscTXTClass::fMask(Money value, const NumberMask& mask, bool zeroAbsent)
{
    nextNumber(value.raw() < 0);
    // The size 0 and the two decimals matter only for a plain mask; another mask brings its own
    // places.
    appendDecimal(m_line, value.raw(), 4, 0, 2, &mask, '0', zeroAbsent);
}

void TFscTXTClass::fMask(Decimal value, const NumberMask& mask, bool zeroAbsent)
{
    nextNumber(value.raw() < 0);
    appendDecimal(m_line, value.raw(), Decimal::Places, 0, 2, &mask, '0', zeroAbsent);
}

void TFscTXTClass::fF(Decimal value, int places)
{
    nextNumber(value.raw() < 0);
    m_line.append(m_delim);
    // Keeps the separator and writes exactly the given places, whatever the current mask is.
    appendFixed(m_line, value.raw(), Decimal::Places, places);
}

void TFscTXTClass::fFz(Decimal value, int places)
{
    nextNumber(value.raw() < 0);
    m_line.append(m_delim);
    // Tests the value as held, so a small amount that rounds to zero is still written.
    if (!value.isZero())
        appendFixed(m_line, value.raw(), Decimal::Places, places);
}

void TFscTXTClass::fF(Money value, int places)
{
    nextNumber(value.raw() < 0);
    m_line.append(m_delim);
    appendFixed(m_line, value.raw(), 4, places);
}

void TFscTXTClass::fInt(Money value)
{
    nextNumber(value.raw() < 0);
    // A fraction is refused and not rounded: 1.5 throws, while 2 is written as 2.
    if (value.raw() % Money::Scale != 0)
        refuse("valor não inteiro");
    m_line.append(m_delim);
    appendFixed(m_line, value.raw(), 4, 0);
}

void TFscTXTClass::fV(const QVariant& value, int size, int decimals)
{
    // The sign is looked up here because VariantDecimalField accepts negatives. Strings are left
    // out, as it either returns them empty or throws.
    bool negative = false;
    if (value.isValid() && !value.isNull()) {
        const QMetaType type = value.metaType();
        if (type == QMetaType::fromType<Money>())
            negative = value.value<Money>().raw() < 0;
        else if (type == QMetaType::fromType<Decimal>())
            negative = value.value<Decimal>().raw() < 0;
        else if (type.id() == QMetaType::Double || type.id() == QMetaType::Float)
            negative = value.toDouble() < 0;
        else if (type.id() != QMetaType::QString)
            negative = value.toLongLong() < 0;
    }
    nextNumber(negative);
    // The returned text already begins with the delimiter, so none is added here.
    appendLatin1(m_line, VariantDecimalField(value, size, decimals, QString(), QLatin1Char('0')));
}

int TFscTXTClass::Commit()
{
    return addBytes(m_line.data(), qsizetype(m_line.size()), true);
}

int TFscTXTClass::Commit(const TWriteRegistroEvent& onWrite)
{
    if (!onWrite)
        return Commit();
    // The handler gets the line without its closing delimiter and line break and may change it. If
    // it empties the line, nothing is buffered and the result is -1.
    QString line = latin1(m_line);
    onWrite(line);
    return AddLine(line, true);
}

void TFscTXTClass::HookLine(const TWriteRegistroEvent& hook)
{
    if (!hook)
        return;
    QString line;
    // The handler starts from an empty line and fills it to add one of its own. That line is
    // written without a closing delimiter, so the handler supplies it if wanted.
    hook(line);
    if (!line.isEmpty())
        AddLine(line, false);
}

// ---------------------------------------------------------------------------

void TFscSPED::ResetRecords()
{
    FreeRecords();
    // Lines not yet flushed are lost here, so a caller that wants them in the file flushes first.
    ClearBuffer();
    CreateRecords();
}

} // namespace sped
