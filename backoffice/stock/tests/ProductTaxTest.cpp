// Fiscal-code checks and tax defaults of the product module.

#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/Money.h"
#include "core/access/LoginSession.h"

using namespace Qt::StringLiterals;

using ProductTax = BackOfficeTest;

// Pairs an ICMS situation with a rate. Situations 00, 10, 20 and 70 need a rate above zero; 30,
// 40, 41, 50 and 60 must have none; 51 and 90 take either. The rule needs no database, so this is
// a plain TEST without the fixture.
TEST(IcmsRateRule, SituationsAndRates)
{
    struct Case {
        const char* cst;
        // The rate in hundredths of a percent: 1200 is 12,00%.
        qint64 cents;
        bool valid;
    };
    // A three-digit code is judged like its last two digits: 000 as 00, 060 as 60. The cases 99,
    // 101 and the empty code are refused even at a rate of zero, and a negative rate fails also
    // for 90, which accepts zero.
    const Case cases[] = {
        {"00", 0, false},    {"00", 1200, true},  {"000", 1200, true}, {"10", 1800, true},  {"10", 0, false},
        {"20", 700, true},   {"20", 0, false},    {"30", 0, true},     {"30", 1200, false}, {"40", 0, true},
        {"40", 1200, false}, {"41", 0, true},     {"50", 0, true},     {"51", 0, true},     {"51", 1200, true},
        {"060", 0, true},    {"60", 1200, false}, {"70", 1200, true},  {"70", 0, false},    {"90", 0, true},
        {"90", 400, true},   {"00", -100, false}, {"90", -100, false}, {"99", 0, false},    {"101", 0, false},
        {"", 0, false},
    };
    for (const Case& c : cases) {
        // Names the code and the rate in a failure message, since all cases share one EXPECT line.
        SCOPED_TRACE(std::string(c.cst) + " " + std::to_string(c.cents));
        EXPECT_EQ(TdtmProduto::IsIcmsRateValidForCst(QString::fromLatin1(c.cst), Money::fromCents(c.cents)), c.valid);
    }
}

// Checks codes against the registered ones, then the proposal of a CEST for an NCM. The proposal
// looks for a product with that NCM first, then for an exact match in the CEST table, then for one
// that shares the first four digits.
TEST_F(ProductTax, CodeChecksAndCestProposal)
{
    TdtmProduto p(nucleo());
    // None of the accepted codes is inserted by this test; it relies on their being registered
    // beforehand.
    EXPECT_TRUE(p.IsCstIcmsRegistered(u"00"_s));
    EXPECT_FALSE(p.IsCstIcmsRegistered(u"07"_s));
    EXPECT_TRUE(p.IsCstPisRegistered(u"01"_s));
    EXPECT_TRUE(p.IsCstCofinsRegistered(u"01"_s));
    EXPECT_TRUE(p.IsCstIpiRegistered(u"50"_s));
    EXPECT_TRUE(p.IsCsosnRegistered(u"102"_s));
    EXPECT_FALSE(p.IsCsosnRegistered(u"1x"_s));
    EXPECT_FALSE(p.IsNcmRegistered(u"00000000"_s));

    // The two rows share 9999 and differ after it, so an exact match can be told from a match on
    // four digits.
    insertRow(u"tbFiscalCEST"_s, {{u"CEST"_s, u"9900001"_s}, {u"NCM"_s, u"99991234"_s}});
    insertRow(u"tbFiscalCEST"_s, {{u"CEST"_s, u"9900002"_s}, {u"NCM"_s, u"99995678"_s}});
    EXPECT_TRUE(p.IsCestRegistered(u"9900001"_s));
    EXPECT_TRUE(p.HasCestForNcm(u"99990000"_s));    // only the first four digits agree
    EXPECT_FALSE(p.HasCestForNcm(u"99980000"_s));
    // Both rows agree on the first four digits, so getting 9900002 shows that the exact match goes
    // first.
    EXPECT_EQ(p.FindCestForNcm(u"99995678"_s), u"9900002"_s);
    // No row has this NCM. Both agree on 9999, and 9900001 is the one proposed.
    EXPECT_EQ(p.FindCestForNcm(u"99990000"_s), u"9900001"_s);
    // Without a match the proposal is an empty text, not an error.
    EXPECT_EQ(p.FindCestForNcm(u"99980000"_s), QString());
    // the last changed product of the NCM wins over the table
    insertRow(u"Prodto"_s, {{u"Codprd"_s, u"1"_s}, {u"Cod_Produto"_s, u"1"_s}, {u"NCM"_s, u"99995678"_s}, {u"CEST"_s, u"1111111"_s},
                            {u"Dtaatu"_s, QDateTime(QDate(2026, 1, 1), QTime(8, 0))}});
    // Changed in February, after product 1 in January, so its CEST is the one expected.
    insertRow(u"Prodto"_s, {{u"Codprd"_s, u"2"_s}, {u"Cod_Produto"_s, u"2"_s}, {u"NCM"_s, u"99995678"_s}, {u"CEST"_s, u"2222222"_s},
                            {u"Dtaatu"_s, QDateTime(QDate(2026, 2, 1), QTime(8, 0))}});
    // This product has no change date. Databases differ in whether nulls sort first or last, so
    // the row checks that a missing date is not taken for the latest.
    insertRow(u"Prodto"_s, {{u"Codprd"_s, u"3"_s}, {u"Cod_Produto"_s, u"3"_s}, {u"NCM"_s, u"99995678"_s}, {u"CEST"_s, u"3333333"_s}});
    EXPECT_EQ(p.FindCestForNcm(u"99995678"_s), u"2222222"_s);
}

// The search finds the product through its line: the line has NCM 61091000 while the product
// itself has 00000000. The returned row fills gaps with defaults, and the stored product must stay
// as it was.
TEST_F(ProductTax, TaxColumnsOfASimilarProductLeaveTheProductsAsTheyAre)
{
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"L1"_s}, {u"NCM"_s, u"61091000"_s}});
    insertRow(u"Prodto"_s, {{u"Codprd"_s, u"1"_s}, {u"Cod_Produto"_s, u"1"_s}, {u"Codlin"_s, u"L1"_s}, {u"NCM"_s, u"00000000"_s}, {u"CSTICMS"_s, u"00"_s},
                            {u"Icms"_s, Money::fromUnits(18).toDb()}, {u"Dtaatu"_s, QDateTime(QDate(2026, 1, 1), QTime(8, 0))}});
    // Nulls are set explicitly so that the defaults in the result can be told from stored values.
    sql(u"update Prodto set Iss = null, II = null, csosn = null, CEST = null"_s);
    TdtmProduto p(nucleo());
    ASSERT_TRUE(p.FindFiscalDataByNcm(u"61091000"_s));
    // The search leaves its result in the module's own query, which is read here; ASSERT_TRUE
    // above makes sure there is a row.
    const QSqlRecord& r = p.qry().first();
    EXPECT_EQ(r.value(u"csticms"_s).toString(), u"00"_s);
    EXPECT_EQ(Money::fromDb(r.value(u"icms"_s)), Money::fromUnits(18));
    // The null Iss comes back as 0 and the null CEST as an empty text.
    EXPECT_EQ(Money::fromDb(r.value(u"iss"_s)), Money());
    EXPECT_EQ(r.value(u"cest"_s).toString(), QString());
    // The product's own NCM gives no match.
    EXPECT_FALSE(p.FindFiscalDataByNcm(u"00000000"_s));
    EXPECT_EQ(value(u"select NCM from Prodto"_s).toString(), u"00000000"_s);
    // Reading turned the null into 0 in the result alone; the column is still null.
    EXPECT_TRUE(value(u"select Iss from Prodto"_s).isNull());
}

// The first rate goes to products with situation 00, the second to those with another one.
// Products 1 to 4 have 00, 40, null and an empty text.
TEST_F(ProductTax, SimplesRatesByIcmsSituation)
{
    // an empty situation is one other than "00": only a product with none keeps its rate
    for (const auto& [code, cst] : {std::pair{"1", QVariant(u"00"_s)}, std::pair{"2", QVariant(u"40"_s)}, std::pair{"3", QVariant()},
                                    std::pair{"4", QVariant(u""_s)}})
        insertRow(u"Prodto"_s, {{u"Codprd"_s, QString::fromLatin1(code)}, {u"Cod_Produto"_s, QString::fromLatin1(code)}, {u"CSTICMS"_s, cst}});
    // The log row takes the user from the session. The session is shared by the whole process, so
    // the name is cleared again below to keep it out of later tests.
    login::session().userName = u"MARIA"_s;
    TdtmProduto p(nucleo());
    p.SetSimplesRates(Money::fromCents(450), Money::fromCents(275));
    // Returns the raw value and not a Money, so that a null rate can be told from a rate of 0.
    auto rate = [&](const char* code) { return value(u"select simples from Prodto where Codprd = ?"_s, {QString::fromLatin1(code)}); };
    EXPECT_EQ(Money::fromDb(rate("1")), Money::fromCents(450));
    EXPECT_EQ(Money::fromDb(rate("2")), Money::fromCents(275));
    EXPECT_TRUE(rate("3").isNull());
    EXPECT_EQ(Money::fromDb(rate("4")), Money::fromCents(275));
    // The rates appear in the log in Brazilian notation: 450 cents as 4,50%.
    EXPECT_EQ(value(u"select Operacao from tbLogSystem where Usuario = 'MARIA'"_s).toString(),
              u"Alt.Aliquotas Simples Nacional: com ICMS-4,50% sem ICMS-2,75%"_s);
    login::session().userName.clear();
    // Adds a unit of its own, so the list cannot be empty whatever else the table holds.
    insertRow(u"tbFiscalUndTributavel"_s, {{u"und"_s, u"ZZ"_s}, {u"nmUnd"_s, u"TESTE"_s}});
    EXPECT_GT(p.OpenTaxUnits(), 0);
}
