// Checks of tax ids, state registrations, postal and municipality codes.

#include "sped/efd/Validation.h"

#include <gtest/gtest.h>

using namespace sped;

namespace {

// Each row makes two calls, one that must pass and one that must fail. BA, PE, RN and SP have more
// than one row because their numbers come in more than one form: BA has 8 or 9 digits, PE 9 or 14,
// RN 9 or 10, and SP 12 digits or a P before 12 digits.
TEST(Validation, StateRegistrationsOfEveryState)
{
    // Published examples of each state's rule; the second column is the
    // same number with its last check digit changed.
    struct Case { const char* uf; const char* valid; const char* wrong; };
    const Case cases[] = {
        {"AC", "0100482300112", "0100482300113"}, {"AL", "240000048", "240000049"},
        {"AP", "030123459", "030123458"},         {"BA", "12345663", "12345664"},
        {"BA", "61234557", "61234558"},           {"BA", "100000306", "100000307"},
        {"CE", "060000015", "060000016"},         {"DF", "0730000100109", "0730000100108"},
        {"ES", "999999990", "999999991"},         {"GO", "109876547", "109876548"},
        {"MA", "120000385", "120000386"},         {"MG", "0623079040081", "0623079040082"},
        {"MT", "00130000019", "00130000018"},     {"PA", "159999995", "159999996"},
        {"PB", "060000015", "060000016"},         {"PE", "032141840", "032141841"},
        {"PE", "18100100000049", "18100100000048"}, {"PI", "193016567", "193016568"},
        {"PR", "1234567850", "1234567851"},       {"RJ", "99999993", "99999994"},
        {"RN", "200400401", "200400402"},         {"RN", "2000400400", "2000400401"},
        {"RO", "00000000625213", "00000000625214"}, {"RR", "240066281", "240066282"},
        {"RS", "2243658792", "2243658793"},       {"SC", "251040852", "251040853"},
        {"SE", "271234563", "271234564"},         {"SP", "110042490114", "110042490115"},
        {"SP", "P011004243002", "P011004253002"}, {"TO", "29010227836", "29010227837"},
    };
    // EXPECT macros don't stop the test, so a failing row leaves the others checked. The streamed
    // state and number tell which row failed.
    for (const Case& c : cases) {
        const QString uf = QString::fromLatin1(c.uf);
        EXPECT_TRUE(ValidIE(QString::fromLatin1(c.valid), uf)) << c.uf << " " << c.valid;
        EXPECT_FALSE(ValidIE(QString::fromLatin1(c.wrong), uf)) << c.uf << " " << c.wrong;
    }
    // The SP number that passes above fails under RJ: the state picks the rule.
    EXPECT_FALSE(ValidIE(QStringLiteral("110042490114"), QStringLiteral("RJ")));
    // Punctuation is refused, not stripped, so callers must pass the bare number.
    EXPECT_FALSE(ValidIE(QStringLiteral("110.042.490.114"), QStringLiteral("SP")));
    // An empty registration fails, unlike an empty CNPJ or CPF below.
    EXPECT_FALSE(ValidIE(QString(), QStringLiteral("SP")));
    EXPECT_FALSE(ValidIE(QStringLiteral("110042490114"), QStringLiteral("XX")));
}

TEST(Validation, TaxIds)
{
    // Empty counts as valid, so a mandatory tax id needs its own check for presence.
    EXPECT_TRUE(ValidCNPJ(QString()));
    // The first twelve digits give the weighted sum 102, remainder 3, check digit 11 - 3 = 8. With
    // that 8 added the sum is 120, remainder 10, check digit 1.
    EXPECT_TRUE(ValidCNPJ(QStringLiteral("11222333000181")));
    EXPECT_FALSE(ValidCNPJ(QStringLiteral("11222333000182")));
    // All zeros satisfy the check-digit arithmetic, so this needs a refusal of its own.
    EXPECT_FALSE(ValidCNPJ(QStringLiteral("00000000000000")));
    EXPECT_FALSE(ValidCNPJ(QStringLiteral("11.222.333/0001-81")));
    // Letters count as their ASCII code less 48, so A is 17. The sum is 459, remainder 8, first
    // check digit 3.
    EXPECT_TRUE(ValidCNPJ(QStringLiteral("12ABC34501DE35")));   // alphanumeric form
    EXPECT_FALSE(ValidCNPJ(QStringLiteral("12ABC34501DE36")));
    EXPECT_TRUE(ValidCPF(QString()));
    EXPECT_TRUE(ValidCPF(QStringLiteral("11144477735")));
    EXPECT_FALSE(ValidCPF(QStringLiteral("11144477736")));
    // Repeated ones also satisfy the arithmetic: 54 and 65 both leave remainder 10, giving 1 and
    // 1.
    EXPECT_FALSE(ValidCPF(QStringLiteral("11111111111")));
}

TEST(Validation, StatesPostalCodesMunicipalitiesAndCodes)
{
    EXPECT_TRUE(ValidUF(QStringLiteral("SP")));
    EXPECT_TRUE(ValidUF(QStringLiteral("TO")));
    EXPECT_FALSE(ValidUF(QString()));
    // State codes are case-sensitive.
    EXPECT_FALSE(ValidUF(QStringLiteral("sp")));
    EXPECT_FALSE(ValidUF(QStringLiteral("EX")));

    // The postal code is judged together with the state: the same code passes for SP and fails for
    // RJ.
    EXPECT_TRUE(ValidCEP(QStringLiteral("01310100"), QStringLiteral("SP")));
    EXPECT_FALSE(ValidCEP(QStringLiteral("01310100"), QStringLiteral("RJ")));
    EXPECT_TRUE(ValidCEP(QStringLiteral("69301000"), QStringLiteral("RR")));
    EXPECT_TRUE(ValidCEP(QStringLiteral("73700000"), QStringLiteral("GO")));
    EXPECT_FALSE(ValidCEP(QStringLiteral("00000000"), QStringLiteral("SP")));
    EXPECT_FALSE(ValidCEP(QStringLiteral("0131010"), QStringLiteral("SP")));

    // The last digit is a check digit: 5300108 gives 5+6+0+0+1+0 = 12, and 8 more reaches 20.
    EXPECT_TRUE(ValidCodMun(5300108));   // Brasília
    EXPECT_TRUE(ValidCodMun(3550308));   // São Paulo
    EXPECT_TRUE(ValidCodMun(1100015));
    EXPECT_FALSE(ValidCodMun(3550309));
    EXPECT_FALSE(ValidCodMun(0));

    EXPECT_TRUE(ValidGenero(QStringLiteral("00")));
    EXPECT_TRUE(ValidGenero(QStringLiteral("99")));
    EXPECT_FALSE(ValidGenero(QStringLiteral("100")));
    EXPECT_FALSE(ValidGenero(QStringLiteral("5")));
    // Padding lengthens short text and never cuts: "100" stays whole at width 2.
    EXPECT_EQ(ZeroLeftFill(QStringLiteral("5"), 2), QStringLiteral("05"));
    EXPECT_EQ(ZeroLeftFill(QStringLiteral("100"), 2), QStringLiteral("100"));

    // The second code is judged by the first: "08" passes with "06" but fails with "29".
    EXPECT_TRUE(ValidClasseConsumo(QStringLiteral("06"), QStringLiteral("08")));
    EXPECT_FALSE(ValidClasseConsumo(QStringLiteral("28"), QStringLiteral("00")));
    EXPECT_TRUE(ValidClasseConsumo(QStringLiteral("29"), QStringLiteral("99")));
    EXPECT_FALSE(ValidClasseConsumo(QStringLiteral("29"), QStringLiteral("08")));
    EXPECT_FALSE(ValidClasseConsumo(QStringLiteral("21"), QStringLiteral("01")));
}

} // namespace
