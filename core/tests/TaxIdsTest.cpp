// The suite's one check of CPF, CNPJ and state registrations, with the
// examples the state tax authorities publish for their registrations
// (SINTEGRA), each also with a wrong check digit.

#include "core/TaxIds.h"

#include <gtest/gtest.h>

TEST(TaxIds, StateRegistrationsPassAndFailAsPublished)
{
    struct Case {
        const char* uf;
        const char* valid;
        const char* wrong;
    };
    const Case cases[] = {
        {"SP", "110042490114", "110042490115"}, {"SP", "P011004243002", "P011004253002"},
        {"MG", "0623079040081", "0623079040082"}, {"PR", "1234567850", "1234567851"},
        {"RS", "2243658792", "2243658793"},     {"SC", "251040852", "251040853"},
        {"BA", "12345663", "12345664"},         {"GO", "109876547", "109876548"},
        {"AC", "0100482300112", "0100482300113"}, {"PE", "032141840", "032141841"},
    };
    for (const Case& c : cases) {
        const QString uf = QString::fromLatin1(c.uf);
        EXPECT_TRUE(taxids::ValidIE(QString::fromLatin1(c.valid), uf)) << c.uf << " " << c.valid;
        EXPECT_FALSE(taxids::ValidIE(QString::fromLatin1(c.wrong), uf)) << c.uf << " " << c.wrong;
    }
    // the registration of one state is not another's, punctuation is not a digit
    EXPECT_FALSE(taxids::ValidIE(QStringLiteral("110042490114"), QStringLiteral("RJ")));
    EXPECT_FALSE(taxids::ValidIE(QStringLiteral("110.042.490.114"), QStringLiteral("SP")));
    EXPECT_FALSE(taxids::ValidIE(QStringLiteral("110042490114"), QStringLiteral("XX")));
}

TEST(TaxIds, CpfAndCnpjRefuseOtherCharactersAndRepeatedDigits)
{
    EXPECT_TRUE(taxids::ValidCPF(QStringLiteral("52998224725")));
    EXPECT_FALSE(taxids::ValidCPF(QStringLiteral("52998224726")));
    EXPECT_FALSE(taxids::ValidCPF(QStringLiteral("529.982.247-25")));
    EXPECT_FALSE(taxids::ValidCPF(QStringLiteral("11111111111")));   // its check digits hold all the same
    EXPECT_TRUE(taxids::ValidCNPJ(QStringLiteral("11222333000181")));
    EXPECT_FALSE(taxids::ValidCNPJ(QStringLiteral("11222333000182")));
    EXPECT_FALSE(taxids::ValidCNPJ(QStringLiteral("00000000000000")));
    EXPECT_FALSE(taxids::ValidCNPJ(QStringLiteral("1122233300018A")));
}
