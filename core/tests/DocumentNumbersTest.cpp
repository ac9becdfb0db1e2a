#include "core/DocumentNumbers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace docnumbers;

TEST(DocumentNumbers, Cpf)
{
    EXPECT_TRUE(ValidateCpf(u"52998224725"_s));
    EXPECT_FALSE(ValidateCpf(u"52998224724"_s));
    EXPECT_FALSE(ValidateCpf(u"11111111111"_s));   // passes the arithmetic, refused as repeated
    EXPECT_FALSE(ValidateCpf(u"5299822472"_s));
    EXPECT_FALSE(ValidateCpf(u"5299822472X"_s));
    EXPECT_EQ(FormatCpf(u"52998224725"_s), u"529.982.247-25");
}

TEST(DocumentNumbers, CnpjNumericAndAlphanumeric)
{
    struct Case { const char* text; bool valid; };
    const Case cases[] = {
        {"11222333000181", true},
        {"11.222.333/0001-81", true},
        {"11222333000182", false},
        {"12ABC34501DE35", true},         // alphanumeric, the federal revenue's example
        {"12.ABC.345/01DE-35", true},
        {"12abc34501de35", true},
        {"12ABC34501DE36", false},
        {"12ABC34501DEA5", false},        // check digits are always digits
        {"00", false},                    // too short
        {"", false},
        {"1122233300018", false},
        {"00000000000000", false},        // passes the arithmetic, refused as all alike
        {"00.000.000/0000-00", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValidateCnpj(QString::fromLatin1(c.text)), c.valid) << c.text;
    EXPECT_EQ(FormatCnpj(u"11222333000181"_s), u"11.222.333/0001-81");
}
