/*
 * Checks the text, number and date helpers against fixed answers, then the responder that stands
 * in when there is no screen. The short date format, the number separators and the installed
 * responder are shared by the whole process, so a test that changes the format or installs a
 * responder keeps the former value and puts it back at its end. The date check both judges the
 * current format and sets the separators, which is why its test sets a format before each group of
 * calls.
 */
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/testing/ScriptedResponder.h"

#include <memory>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(Nucleo, SqlTextRoutines)
{
    EXPECT_EQ(nucleo::QuoteSql(u"D'Ávila"_s), u"'D''Ávila'");
    EXPECT_EQ(nucleo::QuoteSql(u""_s), u"''");
    EXPECT_EQ(nucleo::BoolToBitText(true), u"1");
    // Text made of spaces counts as blank, so the default 7 is used; "3" is kept as it stands.
    EXPECT_EQ(nucleo::DefaultIfBlank(u"  "_s, 7), u"7");
    EXPECT_EQ(nucleo::DefaultIfBlank(u"3"_s, 7), u"3");
    EXPECT_EQ(nucleo::CurrToSqlNumber(*Money::parseSql(u"1234.5"_s)), u"1234.50");
    // A tie on a negative amount goes to the larger magnitude here (.555 gives .56), unlike
    // RoundDecimals below, which takes -1.125 to -1.12.
    EXPECT_EQ(nucleo::CurrToSqlNumber(*Money::parseSql(u"-1234567.555"_s)), u"-1234567.56");

    const QString saved = nucleo::ShortDateFormat();
    nucleo::SetShortDateFormat(u"dd/MM/yy"_s);
    EXPECT_EQ(nucleo::DateToSqlText(QDate(2024, 12, 31)), u"'31-12-2024'");
    nucleo::SetShortDateFormat(u"dd/MM/yyyy"_s);
    EXPECT_EQ(nucleo::DateToSqlText(QDate(1999, 2, 3)), u"'03-02-1999'");
    nucleo::SetShortDateFormat(saved);
}

TEST(Nucleo, Rounding)
{
    struct Case {
        int places;
        const char* number;
        const char* expected;
    };
    // Ties go upwards, not away from zero: 1.125 becomes 1.13 but -1.125 becomes -1.12, and 2.5
    // becomes 3. At three places 0.0004 falls to zero.
    const Case cases[] = {{2, "1.125", "1.13"}, {2, "1.124", "1.12"}, {2, "-1.125", "-1.12"}, {0, "2.5", "3"}, {3, "0.0004", "0"}};
    for (const Case& c : cases) {
        EXPECT_EQ(nucleo::RoundDecimals(c.places, *Money::parseSql(QString::fromLatin1(c.number))),
                  *Money::parseSql(QString::fromLatin1(c.expected)))
            << c.places << " " << c.number;
    }
    // A zero amount comes back as one whole unit, while 2.345 is simply rounded to 2.35.
    EXPECT_EQ(nucleo::RoundCurrAtLeastOne(Money()), Money::fromUnits(1));
    EXPECT_EQ(nucleo::RoundCurrAtLeastOne(*Money::parseSql(u"2.345"_s)), *Money::parseSql(u"2.35"_s));
    EXPECT_EQ(nucleo::TextToCurr(u""_s, 0), Money());
    EXPECT_EQ(nucleo::TextToCurr(u"1.234,56"_s, 0), *Money::parseSql(u"1234.56"_s));
    EXPECT_EQ(TNucleo::TruncateDecimals(2, *Money::parseSql(u"3.14159"_s)), *Money::parseSql(u"3.14"_s));
    EXPECT_EQ(TNucleo::TruncateDecimals(2, Money::fromUnits(3)), Money::fromUnits(3));
    // Truncation drops digits towards zero, so -3.149 gives -3.14 and not -3.15.
    EXPECT_EQ(TNucleo::TruncateDecimals(2, *Money::parseSql(u"-3.149"_s)), *Money::parseSql(u"-3.14"_s));
}

TEST(Nucleo, MasksFormatsAndChecks)
{
    EXPECT_EQ(TNucleo::BuildNumberMask(3, true), u"###,###,##0.000");
    EXPECT_EQ(TNucleo::BuildNumberMask(0, false), u"####0");
    EXPECT_EQ(TNucleo::FormatPhone11(u"01133334444"_s), u"(011)3333-4444");
    EXPECT_EQ(TNucleo::FormatPhone10(u"0113334444"_s), u"(011)333-4444");
    // Eleven equal digits satisfy the check-digit arithmetic, so they need a refusal of their own.
    EXPECT_FALSE(TNucleo::ValidateCpf(u"11111111111"_s));
    EXPECT_TRUE(TNucleo::ValidateCpf(u"52998224725"_s));
    EXPECT_TRUE(TNucleo::ValidateCnpj(u"11.222.333/0001-81"_s));
    EXPECT_EQ(TNucleo::RemoveChars(u"12.345-6/7"_s, u".-/"_s), u"1234567");
    EXPECT_EQ(TNucleo::RemoveDots(u"1.234.567"_s), u"1234567");
    EXPECT_EQ(nucleo::DigitValue(QLatin1Char('7')), 7);
    // A character that is no digit yields 0, the same value as '0'; callers cannot tell the two
    // apart.
    EXPECT_EQ(nucleo::DigitValue(QLatin1Char('x')), 0);
    // 1 January 2026 is a Thursday (5): day 0 -> (0+5-1) div 7 = 0 -> 52
    EXPECT_EQ(TNucleo::WeekOfYear(QDate(2026, 1, 1)), 52);
    // Day 3 of the same year: (3+5-1) div 7 = 1, so the first Sunday opens week 1.
    EXPECT_EQ(TNucleo::WeekOfYear(QDate(2026, 1, 4)), 1);
    EXPECT_EQ(Tconexao::FormatVersionText(u"2.8.8.82"_s), u"2.8.8  ( Build 82 )");
}

// A program started from a shell of another language (LC_ALL=C, no
// LC_TIME) reads and shows Brazilian dates all the same.
TEST(Nucleo, TheProgramsDatesAreBrazilianWhateverTheLocale)
{
    ScopedResponder r;
    EXPECT_EQ(nucleo::ShortDateFormat(), u"dd/MM/yyyy");
    EXPECT_EQ(QDate(2026, 3, 9).toString(nucleo::ShortDateFormat()), u"09/03/2026");
    EXPECT_TRUE(nucleo::CheckDateFormatAndSetLocale(0));
    EXPECT_TRUE(r->shown().isEmpty());
}

TEST(Nucleo, DateFormatCheckSetsTheSeparators)
{
    ScopedResponder r;
    const QString saved = nucleo::ShortDateFormat();
    // The two-digit year is what makes the check fail and show its message.
    nucleo::SetShortDateFormat(u"dd/MM/yy"_s);
    EXPECT_FALSE(nucleo::CheckDateFormatAndSetLocale(0));
    // the message names what a shop changes on this system
    EXPECT_TRUE(r->lastText().startsWith(u"O formato da data dos programas [dd/MM/yy] não é o que a configuração desta estação pede (Formato Padrão: PT-BR)"_s))
        << r->lastText().toStdString();
    EXPECT_TRUE(r->lastText().contains(u"programa de configuração (config)"_s));
    EXPECT_FALSE(r->lastText().contains(u"windows"_s, Qt::CaseInsensitive));
    EXPECT_EQ(r->shown().last().caption, u"Formato da Data");
    nucleo::SetShortDateFormat(u"MM/dd/yyyy"_s);
    // Argument 1 accepts the month-first format and makes the point the decimal separator;
    // argument 0 goes with day-first and the comma.
    EXPECT_TRUE(nucleo::CheckDateFormatAndSetLocale(1));
    EXPECT_EQ(numberSeparators().decimal, QLatin1Char('.'));
    nucleo::SetShortDateFormat(u"dd/MM/yyyy"_s);
    EXPECT_TRUE(nucleo::CheckDateFormatAndSetLocale(0));
    EXPECT_EQ(numberSeparators().decimal, QLatin1Char(','));
    EXPECT_TRUE(nucleo::CheckDateFormatAndSetLocale(7));
    nucleo::SetShortDateFormat(saved);
}

TEST(Nucleo, NoSupportPasswordWithoutASecret)
{
    ScopedResponder r;
    TNucleo n;
    EXPECT_TRUE(n.BuildDailySupportPassword().isEmpty());
}

// No screen: every message is written out and answered without anyone.
TEST(ConsoleResponder, WritesEveryMessageAndAnswersAlone)
{
    // The callback writes into this local string by reference, so the former responder must be
    // back in place before the test returns.
    QString written;
    auto console = std::make_shared<ConsoleResponder>([&](const QString& t) { written += t; });
    const auto previous = prompts::install(console);

    prompts::error(u"URGENTE !!!\n\rARQUIVO INI.\r\nCONSULTE O SUPORTE"_s, u"Erro inicialização"_s);
    // Both "\n\r" and "\r\n" collapse into a single line break.
    EXPECT_EQ(written, u"Erro [Erro inicialização]: URGENTE !!!\nARQUIVO INI.\nCONSULTE O SUPORTE\n"_s);

    struct Case {
        bool defaultYes;
        bool answer;
        const char16_t* line;
    };
    // With nobody to ask, confirm() returns the default it was given and writes down which answer
    // that was.
    for (const Case& c : {Case{true, true, u"(sem tela: respondido Sim)\n"}, Case{false, false, u"(sem tela: respondido Não)\n"}}) {
        written.clear();
        EXPECT_EQ(prompts::confirm(u"Confirma?"_s, QString(), c.defaultYes), c.answer);
        EXPECT_EQ(written, u"Pergunta: Confirma?\n"_s + QString::fromUtf16(c.line));
    }

    // nobody typed: an input prompt is cancelled, its value kept
    written.clear();
    QString value = u"inicial"_s;
    EXPECT_FALSE(prompts::input(u"Senha"_s, u"Digite a senha"_s, value, true));
    EXPECT_EQ(value, u"inicial");
    EXPECT_TRUE(written.startsWith(u"Pergunta [Senha]: Digite a senha\n"_s));

    written.clear();
    prompts::responder().showWait(u"Aguarde alguns minutos..."_s);
    EXPECT_TRUE(prompts::responder().waitVisible());
    prompts::warning(u"pronto"_s);   // a message closes the notice first
    EXPECT_FALSE(prompts::responder().waitVisible());
    EXPECT_EQ(written, u"Aguarde alguns minutos...\nAviso: pronto\n"_s);

    prompts::install(previous);
}

} // namespace
