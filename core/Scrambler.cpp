/*
 * Text is turned into Latin-1 bytes, XORed with a running key and written in groups of up to three
 * bytes as four characters; decoding runs the same steps backwards. The digits look like Base64
 * but the bits are packed low end first and nothing is padded, so a standard Base64 codec cannot
 * read the result.
 */
#include "core/Scrambler.h"

namespace scrambler {

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int digitValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= 'A' && u <= 'Z')
        return u - 'A';
    if (u >= 'a' && u <= 'z')
        return u - 'a' + 26;
    if (u >= '0' && u <= '9')
        return u - '0' + 52;
    if (u == '+')
        return 62;
    if (u == '/')
        return 63;
    // Any other character counts as 0, the same as 'A', so a damaged text decodes to wrong bytes
    // without an error.
    return 0;
}
} // namespace

QByteArray XorKeyStream(const QByteArray& text, uint16_t key, Direction direction)
{
    QByteArray out(text.size(), '\0');
    uint32_t k = key;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto in = static_cast<uint8_t>(text.at(i));
        const auto o = static_cast<uint8_t>(in ^ (k >> 8));
        out[i] = static_cast<char>(o);
        // The key is fed with the scrambled byte in both directions, which is the output when
        // encoding and the input when decoding; otherwise the two key streams would part after the
        // first byte. With key 0x1234, 'A' (0x41) becomes 0x41 ^ 0x12 = 0x53, and 0x53 goes into
        // the next key.
        const uint8_t c = direction == Direction::Encode ? o : in;
        k = ((k + c) * kMultiplier + kAddend) & 0xFFFF;
    }
    return out;
}

QString EncodeRadix64Group(const QByteArray& bytes)
{
    const int n = int(bytes.size());
    if (n < 1 || n > 3)
        return QString();
    // The first byte takes the lowest bits: the single byte 0x41 is 65, whose low six bits give 1
    // ('B') and the rest 1 ('B'), hence "BB".
    uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v |= uint32_t(static_cast<uint8_t>(bytes.at(i))) << (8 * i);
    QString out;
    for (int k = 0; k < n + 1; ++k)
        out.append(QLatin1Char(kAlphabet[(v >> (6 * k)) & 0x3F]));
    return out;
}

QByteArray DecodeRadix64Group(const QString& chars)
{
    const int n = int(chars.size());
    if (n < 2 || n > 4)
        return QByteArray();
    uint32_t v = 0;
    for (int k = 0; k < n; ++k)
        v |= uint32_t(digitValue(chars.at(k))) << (6 * k);
    QByteArray out;
    for (int i = 0; i < n - 1; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out;
}

QString EncodeRadix64Text(const QByteArray& bytes)
{
    QString out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (qsizetype i = 0; i < bytes.size(); i += 3)
        out += EncodeRadix64Group(bytes.mid(i, 3));
    return out;
}

QByteArray DecodeRadix64Text(const QString& text)
{
    QByteArray out;
    // A single character left over at the end holds less than a byte and adds nothing.
    for (qsizetype i = 0; i < text.size(); i += 4)
        out += DecodeRadix64Group(text.mid(i, 4));
    return out;
}

QString EncodeScrambledText(const QString& plain, uint16_t key)
{
    return EncodeRadix64Text(XorKeyStream(plain.toLatin1(), key, Direction::Encode));
}

QString DecodeScrambledText(const QString& stored, uint16_t key)
{
    return QString::fromLatin1(XorKeyStream(DecodeRadix64Text(stored), key, Direction::Decode));
}

} // namespace scrambler
