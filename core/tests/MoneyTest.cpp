#include "core/Money.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

Money m(const char* s)
{
    auto v = Money::parseSql(QString::fromLatin1(s));
    EXPECT_TRUE(v.has_value()) << s;
    return v.value_or(Money());
}

TEST(Money, ParsesBrazilianText)
{
    struct Case { const char* text; int64_t raw; };
    const Case cases[] = {
        {"0", 0}, {"1", 10000}, {"1,5", 15000}, {"1.234,56", 12345600}, {"-1.234,56", -12345600},
        {"  12,3456 ", 123456}, {"R$ 10,00", 100000}, {",5", 5000}, {"1234567,89", 12345678900},
        {"12,34565", 123456},   // tie: stays even
        {"12,34575", 123458},   // tie: rounds to even
        {"12,345651", 123457},  // above the tie
        {"+3", 30000},
    };
    for (const auto& c : cases) {
        auto v = Money::parse(QString::fromUtf8(c.text));
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(v->raw(), c.raw) << c.text;
    }
}

TEST(Money, RefusesMalformedText)
{
    for (const char* bad : {"", "abc", "1,2,3", "1.23,4", "12.34", "1..234", "-", "1,", "9223372036854775807"}) {
        if (QString::fromLatin1(bad) == u"1,")
            continue;   // "1," is one with no decimals, accepted
        EXPECT_FALSE(Money::parse(QString::fromLatin1(bad)).has_value()) << bad;
    }
    EXPECT_EQ(Money::parse(u"1,")->raw(), 10000);
}

TEST(Money, ParsesSqlText)
{
    EXPECT_EQ(m("1234.5600").raw(), 12345600);
    EXPECT_EQ(m("-0.0001").raw(), -1);
    EXPECT_FALSE(Money::parseSql(u"1,5").has_value());
}

TEST(Money, FormatsByMask)
{
    struct Case { const char* value; const char* mask; const char* text; };
    const Case cases[] = {
        {"1234.5", "###,###,##0.00", "1.234,50"},
        {"1234567.891", "###,###,##0.00", "1.234.567,89"},
        {"0", "###,###,##0.00", "0,00"},
        {"-1234.5", "###,###,##0.00", "-1.234,50"},
        {"0.005", "##0.00", "0,01"},        // half away from zero when shown with two decimals
        {"-0.005", "##0.00", "-0,01"},
        {"2.345", "0.00", "2,35"},
        {"12.3", "####0", "12"},
        {"12.5", "####0", "13"},
        {"1.5", "#,##0.000", "1,500"},
        {"1.5", "0.##", "1,5"},
        {"7", "000", "007"},
        {"0", "#", ""},
        {"1234.5", "R$ #,##0.00", "R$ 1.234,50"},
        // the other kinds of mask the programs use: groups past the
        // millions, optional decimals, required zeros and groups of them,
        // a sign before the text around, a second section left out
        {"1234567890.1234", "###,###,###,##0.00", "1.234.567.890,12"},
        {"-0.0049", "###,###,##0.00", "0,00"},
        {"0.125", "###,###,##0.###", "0,125"},
        {"10.1", "###,###,##0.###", "10,1"},
        {"1234", "###,###,##0", "1.234"},
        {"-999.995", "#####0.00", "-1000,00"},
        {"1.0001", "0.0000", "1,0001"},
        {"12345678", "000,000,000", "012.345.678"},
        {"5", "#,#00", "05"},
        {"0.5", "#.00", ",50"},
        {"-12.5", "R$ ###,###,##0.00", "-R$ 12,50"},
        {"3", "R$ #,##0.00 por dia", "R$ 3,00 por dia"},
        {"1.2", "0.00##", "1,20"},
        {"1.2346", "0.00##", "1,2346"},
        {"987654.321", "###,##0.0000", "987.654,3210"},
        {"42", "0.00;(0.00)", "42,00"},
        {"0.0001", "0.####", "0,0001"},
        {"0", "0.####", "0"},
        {"-1.5", "##0.000", "-1,500"},
        {"100", "x", "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m(c.value).format(QString::fromUtf8(c.mask)), QString::fromUtf8(c.text)) << c.value << " " << c.mask;

    NumberSeparators us;
    us.decimal = QLatin1Char('.');
    us.thousands = QLatin1Char(',');
    EXPECT_EQ(m("1234.5").format(u"###,###,##0.00", us), u"1,234.50");
}

TEST(Money, RoundsTwoDecimalsHalfAwayAndFourTiesToEven)
{
    struct Case { const char* value; const char* round2; };
    for (const Case& c : {Case{"1.125", "1.13"}, Case{"1.124", "1.12"}, Case{"-1.125", "-1.13"},
                          Case{"2.5050", "2.51"}, Case{"0.0049", "0.00"}}) {
        EXPECT_EQ(m(c.value).round2(), m(c.round2)) << c.value;
    }
    // products and quotients kept with four decimals: ties to even
    EXPECT_EQ(m("0.0001").mul(m("0.5")).raw(), 0);    // 0.00005 -> 0.0000
    EXPECT_EQ(m("0.0003").mul(m("0.5")).raw(), 2);    // 0.00015 -> 0.0002
    EXPECT_EQ(m("-0.0003").mul(m("0.5")).raw(), -2);
    EXPECT_EQ(m("10").div(m("3")).raw(), 33333);
    EXPECT_EQ(m("2").div(m("3")).raw(), 6667);
    EXPECT_EQ(m("0.0001").divInt(2).raw(), 0);
    EXPECT_EQ(m("0.0003").divInt(2).raw(), 2);
    EXPECT_EQ(m("200").percent(m("17.5")), m("35"));
    // a reduced base's tax in one rounding: 100 x 61,11 % x 18 % = 10,9998;
    // 10,0033 x 100 % x 17,5 % = 1,7505775 -> 1,7506; a value beyond the
    // range of one step (raw B x rate x rate) still fits the product
    EXPECT_EQ(m("100").percent(m("61.11"), m("18")), m("10.9998"));
    EXPECT_EQ(m("10.0033").percent(m("100"), m("17.5")), m("1.7506"));
    EXPECT_EQ(m("0.0001").percent(m("50"), m("100")).raw(), 0);   // 0.00005 -> 0.0000
    EXPECT_EQ(m("900000000").percent(m("100"), m("100")), m("900000000"));
    EXPECT_EQ(Money::fromRatio(1, 3).raw(), 3333);
    EXPECT_THROW(m("1").div(Money()), std::domain_error);
    EXPECT_EQ(m("1.23456").rounded(3, Money::Rounding::HalfEven), m("1.235"));
    EXPECT_EQ(m("-9.99").truncated(0), m("-9"));
}

TEST(Money, ArithmeticIsExact)
{
    Money total;
    for (int i = 0; i < 1000; ++i)
        total += m("0.10");
    EXPECT_EQ(total, m("100"));
    EXPECT_EQ(m("19.99").mul(m("3")), m("59.97"));
    EXPECT_EQ((m("1") - m("0.9999")).raw(), 1);
    EXPECT_EQ(m("1234.5").toSqlNumber(), u"1234.50");
    EXPECT_EQ(m("-0.5").toSqlNumber(), u"-0.50");
    EXPECT_EQ(m("3.14159").toDecimalString(4), u"3.1416");
}

TEST(Money, ConvertsFromDatabaseValues)
{
    EXPECT_EQ(Money::fromDb(QVariant::fromValue<qlonglong>(12345)).raw(), 12345);
    EXPECT_EQ(Money::fromDb(QVariant(QStringLiteral("987654321"))).raw(), 987654321);
    EXPECT_EQ(Money::fromDb(QVariant(QStringLiteral("10.5"))).raw(), 10);   // average of raw values, rounded
    EXPECT_EQ(Money::fromDb(QVariant()).raw(), 0);
    EXPECT_EQ(m("12.34").toDb().toLongLong(), 123400);
}

TEST(Money, EveryOperationRefusesAResultBeyondTheRange)
{
    const Money max = Money::fromRaw(std::numeric_limits<int64_t>::max());   // 922337203685477.5807
    const Money min = Money::fromRaw(std::numeric_limits<int64_t>::min());
    struct Case {
        const char* name;
        std::function<Money()> op;
        const char* operation;   // named in the message
    };
    const Case overflowing[] = {
        {"max + 10", [&] { return max + m("10"); }, "addition"},
        {"min + -0.0001", [&] { return min + m("-0.0001"); }, "addition"},
        {"min - 0.0001", [&] { return min - m("0.0001"); }, "subtraction"},
        {"max - -1", [&] { return max - m("-1"); }, "subtraction"},
        {"max += 1", [&] { Money t = max; t += m("1"); return t; }, "addition"},
        {"min -= 1", [&] { Money t = min; t -= m("1"); return t; }, "subtraction"},
        {"-min", [&] { return -min; }, "negation"},
        {"min.abs()", [&] { return min.abs(); }, "negation"},
        {"max * 2", [&] { return max * 2; }, "multiplication"},
        {"-1 * min", [&] { return int64_t(-1) * min; }, "multiplication"},
        {"max.mul(1.0001)", [&] { return max.mul(m("1.0001")); }, "product"},
        {"max.div(0.5)", [&] { return max.div(m("0.5")); }, "quotient"},
        {"min.divInt(-1)", [&] { return min.divInt(-1); }, "division"},
        {"max.percent(200)", [&] { return max.percent(m("200")); }, "percentage"},
        {"max.percent(200, 100)", [&] { return max.percent(m("200"), m("100")); }, "percentage"},
        {"max.rounded(0)", [&] { return max.rounded(0, Money::Rounding::HalfAwayFromZero); }, "rounding"},
        {"fromUnits(922337203685478)", [] { return Money::fromUnits(922337203685478); }, "units"},
        {"fromCents(92233720368547759)", [] { return Money::fromCents(92233720368547759); }, "cents"},
        {"fromRatio(max, 1)", [] { return Money::fromRatio(std::numeric_limits<int64_t>::max(), 1); }, "ratio"},
        {"fromDb(2^63 unsigned)",
         [] { return Money::fromDb(QVariant::fromValue<qulonglong>(9223372036854775808ull)); }, "database"},
        {"fromDb(1e19 double)", [] { return Money::fromDb(QVariant(1e19)); }, "database"},
        {"fromDb(NaN)", [] { return Money::fromDb(QVariant(std::numeric_limits<double>::quiet_NaN())); }, "database"},
        {"fromDb(20-digit text)", [] { return Money::fromDb(QVariant(QStringLiteral("92233720368547758080"))); },
         "database"},
    };
    for (const auto& c : overflowing) {
        try {
            const Money r = c.op();
            ADD_FAILURE() << c.name << " gave " << r.raw() << " instead of an overflow";
        } catch (const Money::Overflow& e) {
            EXPECT_NE(std::string(e.what()).find(c.operation), std::string::npos) << c.name << ": " << e.what();
        }
    }
    // An overflow is a std::overflow_error for callers that catch the family.
    EXPECT_THROW((void)(max + m("10")), std::overflow_error);

    // The values at the edge itself are exact.
    const struct {
        const char* name;
        std::function<Money()> op;
        int64_t raw;
    } fitting[] = {
        {"max - 1 + 1", [&] { return max - m("1") + m("1"); }, std::numeric_limits<int64_t>::max()},
        {"min + 0.0001 - 0.0001", [&] { return min + m("0.0001") - m("0.0001"); }, std::numeric_limits<int64_t>::min()},
        {"-max", [&] { return -max; }, -std::numeric_limits<int64_t>::max()},
        {"max.abs()", [&] { return max.abs(); }, std::numeric_limits<int64_t>::max()},
        {"max.mul(1)", [&] { return max.mul(m("1")); }, std::numeric_limits<int64_t>::max()},
        {"max.divInt(-1)", [&] { return max.divInt(-1); }, -std::numeric_limits<int64_t>::max()},
        {"max.percent(100)", [&] { return max.percent(m("100")); }, std::numeric_limits<int64_t>::max()},
        {"fromUnits(922337203685477)", [] { return Money::fromUnits(922337203685477); }, 9223372036854770000},
        {"fromDb(max text)", [] { return Money::fromDb(QVariant(QStringLiteral("9223372036854775807"))); },
         std::numeric_limits<int64_t>::max()},
    };
    for (const auto& c : fitting)
        EXPECT_EQ(c.op().raw(), c.raw) << c.name;

    // Text beyond the range is refused, never wrapped.
    EXPECT_FALSE(Money::parseSql(u"922337203685477.5808").has_value());
    EXPECT_FALSE(Money::parseSql(u"-922337203685477.5809").has_value());
    EXPECT_EQ(Money::parseSql(u"922337203685477.5807")->raw(), std::numeric_limits<int64_t>::max());
}

} // namespace
