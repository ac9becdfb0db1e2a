/*
 * Compares formatted text character by character, so leading, trailing and padding blanks are part
 * of each expected value. Amounts and month bounds run through tables whose rows hold input and
 * result; the other routines get single calls. The tests share no state and can run in any order.
 * The last one differs from the rest: it needs a real failed file open and captures the log while
 * the message is translated.
 */
#include "core/TextRoutines.h"
#include "core/SystemTexts.h"
#include "core/testing/WarningCapture.h"

#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace textroutines;

namespace {
// The text must be one parseSql accepts, because its result is dereferenced at once.
Money m(const char* s)
{
    return *Money::parseSql(QString::fromLatin1(s));
}
} // namespace

TEST(AmountInWords, TableOfAmounts)
{
    struct Case { const char* value; const char* words; };
    // The blanks are uneven and must stay so: most results open with one, but those starting with
    // CEM or CENTO do not, and whole amounts end with one. Zero and negatives give a single blank.
    // "DE" comes before REAIS only when nothing follows the millions or higher groups: 1000000.50
    // has it, 1000001.00 does not.
    const Case cases[] = {
        {"1234.56", " UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS"},
        {"1.00", " UM REAL "},
        {"0.01", " UM CENTAVO"},
        {"100.00", "CEM REAIS "},
        {"0", " "},
        {"-5", " "},
        {"3.00", " TRÊS REAIS "},
        {"13.00", " TREZE REAIS "},
        {"1000.00", " UM MIL REAIS "},
        {"2000000.00", " DOIS MILHÕES DE REAIS "},
        {"1000000.50", " UM MILHÃO DE REAIS E CINQUENTA CENTAVOS"},
        {"1000001.00", " UM MILHÃO, UM REAIS "},
        {"2001000.00", " DOIS MILHÕES, UM MIL REAIS "},
        {"1.01", " UM REAL E UM CENTAVO"},
        {"0.99", " NOVENTA E NOVE CENTAVOS"},
        {"115.00", "CENTO E QUINZE REAIS "},
        {"3000000000.00", " TRÊS BILHÕES DE REAIS "},
        {"1000000000000.00", " UM TRILHÃO DE REAIS "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AmountInWords(m(c.value)), QString::fromUtf8(c.words)) << c.value;
}

TEST(TextRoutines, PaddingAndColumns)
{
    EXPECT_EQ(BlankString(3), u"   ");
    EXPECT_EQ(Spaces(0), u"");
    EXPECT_EQ(Spaces(-2), u"");
    EXPECT_EQ(PadRight(u"ab"_s, 4), u"ab  ");
    // Text wider than the column comes back whole, not cut.
    EXPECT_EQ(PadRight(u"abcdef"_s, 4), u"abcdef");
    // C centres with half the spare width on each side, rounded down: 5 - 2 = 3 gives one blank
    // left and one right, so the line has 9 characters, not 10. D pads on the left, E on the
    // right.
    EXPECT_EQ(AlignThreeColumns({u"ab"_s, 5, u"C"_s}, {u"x"_s, 3, u"D"_s}, {u"y"_s, 2, u"E"_s}), u" ab   xy ");
    // Too long a text pushes the later columns along, and the unlisted letter Q adds no padding.
    EXPECT_EQ(AlignThreeColumns({u"abcdef"_s, 3, u"E"_s}, {u"z"_s, 4, u"Q"_s}, {QString(), 2, u"E"_s}), u"abcdefz  ");
}

TEST(TextRoutines, MonthNames)
{
    EXPECT_EQ(MonthName(1), u"Janeiro");
    EXPECT_EQ(MonthName(3), QString::fromUtf8("Março"));
    EXPECT_EQ(MonthName(12), u"Dezembro");
    QString out = u"keep"_s;
    // A month out of range leaves the caller's string untouched.
    MonthName(13, out);
    EXPECT_EQ(out, u"keep");
}

TEST(TextRoutines, LastDayOfMonth)
{
    // The flag sets the order for both reading and writing: false is day first, true month first.
    EXPECT_EQ(LastDayOfMonthText(u"15/02/2024"_s, false), u"29/02/2024");
    EXPECT_EQ(LastDayOfMonthText(u"02/15/2024"_s, true), u"02/29/2024");
    EXPECT_EQ(LastDayOfMonthText(u"31/12/2023"_s, false), u"31/12/2023");
    EXPECT_EQ(LastDayOfMonthText(u"01/02/2023"_s, false), u"28/02/2023");
    EXPECT_EQ(LastDayOfMonthText(u"xx"_s, false), u"");
}

TEST(TextRoutines, PlaceAndDateLine)
{
    EXPECT_EQ(PlaceAndDateLine(u"CURITIBA"_s, QDate(2027, 1, 5), false), u"CURITIBA, 5 de Janeiro de 2027."_s);
    EXPECT_EQ(PlaceAndDateLine(u"CURITIBA"_s, QDate(2027, 1, 5), true), u"CURITIBA, 05 de Janeiro de 2027."_s);
    EXPECT_EQ(PlaceAndDateLine(u"CURITIBA"_s, QDate(2027, 12, 31), false), u"CURITIBA, 31 de Dezembro de 2027."_s);
}

// A month's first and last day keep two digits for a day and a month of
// one ("01/01/2027"), also month first.
TEST(TextRoutines, FirstAndLastDayOfTheMonthOfADate)
{
    const struct {
        QDate day;
        bool us;
        const char *first, *last;
    } cases[] = {
        {QDate(2027, 1, 5), false, "01/01/2027", "31/01/2027"},
        {QDate(2027, 1, 5), true, "01/01/2027", "01/31/2027"},
        {QDate(2027, 9, 30), false, "01/09/2027", "30/09/2027"},
        {QDate(2028, 2, 29), false, "01/02/2028", "29/02/2028"},
        {QDate(2027, 12, 31), true, "12/01/2027", "12/31/2027"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(FirstDayOfMonthText(c.day, c.us), QString::fromLatin1(c.first));
        EXPECT_EQ(LastDayOfMonthText(c.day, c.us), QString::fromLatin1(c.last));
    }
    EXPECT_EQ(FirstDayOfMonthText(QDate(), false), u"");
    EXPECT_EQ(LastDayOfMonthText(QDate(), false), u"");
}

TEST(TextRoutines, EanCheckDigit)
{
    // Weights alternate 1 and 3 from the left: 7 + 24 + 9 + 3 + 3 = 46, and 4 more reach 50.
    EXPECT_EQ(ComputeEanCheckDigit(u"789100000001"_s), u"4");
    // A sum already a multiple of ten must give 0, not 10.
    EXPECT_EQ(ComputeEanCheckDigit(u"000000000000"_s), u"0");
    EXPECT_EQ(ComputeEanCheckDigit(u"789835741001"_s), u"5");   // 27 + 3 x 26 = 105
    EXPECT_THROW(ComputeEanCheckDigit(u"78910A000001"_s), std::invalid_argument);
}

TEST(TextRoutines, SplitPath)
{
    EXPECT_EQ(SplitPathAtLastBackslash(u"C:\\dir\\file.txt"_s, 1), u"C:\\dir\\");
    EXPECT_EQ(SplitPathAtLastBackslash(u"C:\\dir\\file.txt"_s, 2), u"file.txt");
    // Without a backslash the directory part is empty and the whole text is the file name.
    EXPECT_EQ(SplitPathAtLastBackslash(u"file.txt"_s, 1), u"");
    EXPECT_EQ(SplitPathAtLastBackslash(u"file.txt"_s, 2), u"file.txt");
}

// The system's words of a failed file said in Portuguese, the original in
// the log; words no rule knows stand as they are.
TEST(SystemTexts, AFailedFileIsSaidInPortugueseWithTheOriginalInTheLog)
{
    QTemporaryDir dir;
    // The parent folder does not exist in the fresh directory, so the open must fail.
    QFile missing(dir.filePath(QStringLiteral("nao/existe.txt")));
    ASSERT_FALSE(missing.open(QIODevice::ReadOnly));
    // Must exist before failureText runs, or the original words logged there would be missed.
    testdb::WarningCapture log;
    EXPECT_EQ(systemtexts::failureText(missing.errorString()), QStringLiteral("arquivo ou pasta não encontrado"))
        << missing.errorString().toStdString();
    EXPECT_TRUE(log.joined().contains(missing.errorString())) << log.joined().toStdString();
    EXPECT_EQ(systemtexts::failureText(QStringLiteral("Permission denied")), QStringLiteral("permissão negada"));
    EXPECT_EQ(systemtexts::failureText(QStringLiteral("Arquivo sem cabeçalho")), QStringLiteral("Arquivo sem cabeçalho"));
}
