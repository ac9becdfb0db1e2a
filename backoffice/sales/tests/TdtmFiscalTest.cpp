// The Simples Nacional rates of a company's month and the store's CNPJ.

#include "backoffice/sales/TdtmFiscal.h"
#include "backoffice/testing/BackOfficeFixture.h"

using SimplesRates = BackOfficeTest;

TEST_F(SimplesRates, MonthKeptOnceAndItsSums)
{
    TdtmFiscal dm(nucleo());
    const QString c = QStringLiteral("0001");
    auto pct = [](int hundredths) { return Money::fromCents(hundredths); };
    EXPECT_TRUE(dm.SimplesRatesMissing(c, 2026, 3));
    EXPECT_THROW(dm.GetSimplesRateWithIcms(c, 2026, 3), db::Error);
    EXPECT_EQ(dm.InsertSimplesRates(c, 2026, 3, pct(55), pct(35), pct(127), pct(28), pct(434), pct(341), QStringLiteral("Marlune"), QStringLiteral("ANA")), 1);
    EXPECT_FALSE(dm.SimplesRatesMissing(c, 2026, 3));
    EXPECT_TRUE(dm.SimplesRatesMissing(c, 2026, 4));
    // a second insert of the month keeps the first row
    EXPECT_EQ(dm.InsertSimplesRates(c, 2026, 3, pct(1), pct(1), pct(1), pct(1), pct(1), pct(1), QStringLiteral("Marlune"), QStringLiteral("ANA")), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbFiscalAliqSimplesNacional")).toInt(), 1);
    EXPECT_EQ(dm.GetSimplesRateWithoutIcms(c, 2026, 3), pct(679));
    EXPECT_EQ(dm.GetSimplesRateWithIcms(c, 2026, 3), pct(1020));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem where Operacao = ?"),
                    {QStringLiteral("Inserindo composição de Aliquotas Simples Nacional: Loja: 0001 Ano: 2026 Mês: 3")})
                  .toInt(),
              1);

    EXPECT_EQ(dm.UpdateSimplesRates(c, 2026, 3, pct(100), pct(0), pct(0), pct(0), pct(0), pct(200), QStringLiteral("Marlune"), QStringLiteral("ANA")), 1);
    EXPECT_EQ(dm.GetSimplesRateWithIcms(c, 2026, 3), pct(300));
    EXPECT_EQ(dm.UpdateSimplesRates(c, 2025, 3, pct(100), pct(0), pct(0), pct(0), pct(0), pct(200), QStringLiteral("Marlune"), QStringLiteral("ANA")), 0);
}

TEST_F(SimplesRates, StoreCnpj)
{
    sql(QStringLiteral("delete from Empresas"));
    insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("codcgc"), QStringLiteral("11222333000181")}});
    TdtmFiscal dm(nucleo());
    QString cnpj = QStringLiteral("x");
    dm.GetStoreCnpj(QStringLiteral("01"), cnpj);
    EXPECT_EQ(cnpj, QStringLiteral("11222333000181"));
    dm.GetStoreCnpj(QStringLiteral("1"), cnpj);
    EXPECT_TRUE(cnpj.isEmpty());
}
