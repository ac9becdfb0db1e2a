/*
 * Checks the two layers that turn text into a storable form: a key-dependent byte stream and a
 * radix-64 spelling of three bytes in four characters. Known answers pin the alphabet, and round
 * trips cover short, accented and long input.
 */
#include "core/Scrambler.h"

#include <gtest/gtest.h>

using namespace scrambler;

TEST(Radix64, KnownAnswerAndGroupSizes)
{
    EXPECT_EQ(EncodeRadix64Text(QByteArray("abc")), u"hJ2Y");
    EXPECT_EQ(DecodeRadix64Text(QStringLiteral("hJ2Y")), QByteArray("abc"));
    EXPECT_EQ(EncodeRadix64Group(QByteArray("a")).size(), 2);
    EXPECT_EQ(EncodeRadix64Group(QByteArray("ab")).size(), 3);
    // Four bytes are a full group and one left over: 4 + 2 characters, with no padding.
    EXPECT_EQ(EncodeRadix64Text(QByteArray("abcd")).size(), 6);
    EXPECT_EQ(DecodeRadix64Text(EncodeRadix64Text(QByteArray("abcd"))), QByteArray("abcd"));
    // One character carries six bits, too few for a byte.
    EXPECT_TRUE(DecodeRadix64Group(QStringLiteral("h")).isEmpty());
}

TEST(Radix64, TrailingSingleCharacterIsIgnored)
{
    const QString stored = EncodeRadix64Text(QByteArray("abc"));
    EXPECT_EQ(DecodeRadix64Text(stored + QLatin1Char('Q')), QByteArray("abc"));
}

TEST(Scrambler, RoundTripsAndDependsOnTheKey)
{
    const QString samples[] = {QString(), QStringLiteral("a"), QStringLiteral("senha123"),
                               QStringLiteral("Ação Ímpar çÇ"), QString(300, QLatin1Char('x'))};
    for (const QString& s : samples) {
        const QString enc = EncodeScrambledText(s);
        EXPECT_EQ(DecodeScrambledText(enc), s);
        if (!s.isEmpty()) {
            // Empty text is left out because it decodes to the same empty text under either key.
            EXPECT_NE(DecodeScrambledText(enc, kStoredTextKey ^ 0x0100), s);
        }
    }
    EXPECT_TRUE(EncodeScrambledText(QString()).isEmpty());
}

TEST(Scrambler, KeepsLengthOfHighBitBytes)
{
    QByteArray bytes;
    for (int i = 128; i < 256; ++i)
        bytes.append(char(i));
    const QByteArray x = XorKeyStream(bytes, 1234, Direction::Encode);
    EXPECT_EQ(x.size(), bytes.size());
    EXPECT_EQ(XorKeyStream(x, 1234, Direction::Decode), bytes);
}
