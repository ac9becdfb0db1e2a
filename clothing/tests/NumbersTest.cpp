// The clothing edition's rounding, product-code formatting and small
// formatters.

#include "clothing/ClothingCatalogue.h"
#include "clothing/Numbers.h"

#include <gtest/gtest.h>

using namespace clothing;

namespace {
// The parse result is dereferenced without a test, so every text passed must be a number with a
// decimal point that parseSql accepts.
Money m(const char* text) { return *Money::parseSql(QString::fromLatin1(text)); }
} // namespace

TEST(ClothingNumbers, RoundHalfEvenLooksAtTheKeptDigits)
{
    struct Case {
        int decimals;
        const char* value;
        const char* expected;
    };
    // An exact tie goes to the even kept digit: 0.125 gives 0.12 and 0.375 gives 0.38. Anything
    // past the tie goes up, as 2.1251 does. With no decimals kept, the table expects both 2.5 and
    // 3.5 to go down.
    const Case cases[] = {
        {2, "0.125", "0.12"}, {2, "0.375", "0.38"}, {2, "2.125", "2.12"}, {2, "2.135", "2.14"}, {2, "2.1251", "2.13"},
        {2, "2.1249", "2.12"}, {0, "2.5", "2"},     {0, "3.5", "3"},      {0, "3.5001", "4"},   {1, "0.25", "0.2"},
        {1, "0.35", "0.4"},    {3, "1.0005", "1.000"}, {3, "1.0015", "1.002"}, {4, "1.2345", "1.2345"}, {2, "-0.126", "-0.13"},
        {2, "-2.135", "-2.14"}, {2, "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " to " + std::to_string(c.decimals));
        EXPECT_EQ(RoundHalfEven(c.decimals, m(c.value)), m(c.expected));
    }
    // a tie read through text goes away from zero
    EXPECT_EQ(RoundByText(2, m("0.125")), m("0.13"));
}

TEST(ClothingNumbers, ProductCodesHaveTenDigits)
{
    // Blanks are trimmed first. Up to ten digits are filled to ten, eleven digits to thirteen, and
    // codes with letters or no text at all are not filled.
    const std::pair<const char*, const char*> cases[] = {
        {"123", "0000000123"},   {"ABCDEFGHIJ", "ABCDEFGHIJ"}, {"12345678901", "0012345678901"}, {"0000000042", "0000000042"},
        {" 42 ", "0000000042"},  {"CAMISA ", "CAMISA"},        {"", ""},                          {"7891234567890", "7891234567890"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(FormatProductCode(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(ClothingNumbers, SmallFormattersAndTheCheckDigit)
{
    // The width of 8 includes the decimal point.
    EXPECT_EQ(FormatZeroPadded(8, 2, m("12.5")), QStringLiteral("00012.50"));
    // A marker text, to show that a month out of range leaves the caller's string untouched.
    QString month = QStringLiteral("antes");
    EXPECT_FALSE(MonthName(13, month));
    EXPECT_EQ(month, QStringLiteral("antes"));
    EXPECT_TRUE(MonthName(3, month));
    EXPECT_EQ(month, QStringLiteral("MARÇO"));
    // EAN-13: odd positions once, even positions three times
    EXPECT_EQ(ClothingCatalogue::Ean13CheckDigit(QStringLiteral("200123000001")), QStringLiteral("1"));
    // 7 + 3x8 + 9 + 3x1 = 43, and 7 more reach the next multiple of ten.
    EXPECT_EQ(ClothingCatalogue::Ean13CheckDigit(QStringLiteral("789100000000")), QStringLiteral("7"));
    // a weighted sum already a multiple of ten
    EXPECT_EQ(ClothingCatalogue::Ean13CheckDigit(QStringLiteral("000000000000")), QStringLiteral("0"));
}
