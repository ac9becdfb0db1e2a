// Price formation and the price adjustment of one product's line.

#include "backoffice/stock/PriceAdjustment.h"
#include "backoffice/stock/PriceFormation.h"
#include "backoffice/stock/PriceInformation.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/Money.h"

using namespace Qt::StringLiterals;
using F = PriceFormation::Field;

namespace {

// Takes SQL-style text with a decimal point, unlike the comma that setText reads. The parse result
// is dereferenced unchecked, so the literal must be a valid amount.
Money money(const char* text) { return *Money::parseSql(QString::fromLatin1(text)); }

} // namespace

// Every case starts from an initial price of 100 and a 10 % discount, so most percentages work on
// 90: an ICMS credit of 12 % is 10.80 and leaves 100 - 10 - 10.80 = 79.20. The incentive is the
// exception, 7 % of the full 100.
TEST(PriceFormationRules, AcquisitionHalf)
{
    struct Case {
        const char* name;
        std::vector<std::pair<F, const char*>> percentages;
        std::vector<std::pair<F, const char*>> expected;
    } cases[] = {
        {"discount and ICMS credit",
         {{F::edtPDescComl, "10"}, {F::edtPCredIcms, "12"}},
         {{F::eDescComl, "10"}, {F::eCreditoIcms, "10.80"}, {F::ePrecoInv, "79.20"}, {F::ePrecoReal, "79.20"}}},
        // freight on the price less the discount, rounded to cents; the
        // anticipation and the financial cost on the inventory price
        {"freights and costs",
         {{F::edtPDescComl, "10"}, {F::edtPFrete, "3.333"}, {F::edtPAntIcms, "5"}, {F::edtPCustoFin, "1"}},
         {{F::eFrete, "3.00"}, {F::eAntecipacaoIcms, "4.5"}, {F::eCustoFin, "0.90"}, {F::ePrecoReal, "98.40"}}},
        {"incentive on the initial price",
         {{F::edtPDescComl, "10"}, {F::edtPIncentivo, "7"}, {F::edtPCredPis, "1.65"}},
         {{F::eIncentivo, "7"}, {F::eCredPis, "1.485"}, {F::ePrecoInv, "81.515"}, {F::ePrecoReal, "81.52"}}},
    };
    for (const Case& c : cases) {
        PriceFormation pf;
        pf.set(F::ePrecoInicial, Money::fromUnits(100));
        // Percentages are entered in the listed order, the discount first, and leaving a field is
        // what calculates. The results are read after the last one, because later fields still
        // move the inventory and real prices: 90 + 3.00 + 4.50 + 0.90 = 98.40.
        for (const auto& [f, p] : c.percentages) {
            pf.set(f, money(p));
            pf.acquisitionFieldLeft(f);
        }
        // Amounts keep up to four decimals while the real price is rounded to cents: 90 - 7 -
        // 1.485 gives an inventory price of 81.515 but a real price of 81.52.
        for (const auto& [f, e] : c.expected)
            EXPECT_EQ(pf.value(f), money(e)) << c.name << " field " << int(f);
    }
}

TEST(PriceFormationRules, SalePriceFromTheMarkupDivisor)
{
    PriceFormation pf;
    pf.set(F::ePrecoReal, money("79.20"));
    pf.set(F::edtPIcms, Money::fromUnits(18));
    pf.set(F::edtPLucro, Money::fromUnits(20));
    // ICMS and the tax total both hold 18 here, yet the 18 may leave the divisor just once: 100 -
    // 18 - 20 = 62. Counting both would leave 44 and a price of 180.
    pf.set(F::edtPImpostos, Money::fromUnits(18));   // shown by the previous recalculation
    pf.saleFieldLeft(F::edtPLucro);
    EXPECT_EQ(pf.value(F::ePrecoaVista), money("127.7419"));   // 79.20 x 100 / 62
    EXPECT_EQ(pf.text(F::ePrecoaVista), u"127,74"_s);
    // The tax amount is rounded to cents, 18 % of 127.7419 being 22.9935, and the tax percentage
    // is then derived back from it: 22.99 / 127.7419 = 17.9972 %, no longer exactly 18.
    EXPECT_EQ(pf.value(F::edtVIcms), money("22.99"));
    EXPECT_EQ(pf.value(F::edtPImpostos), money("17.9972"));

    // a divisor of 100 or more: profit back to 0, the price stays
    pf.set(F::edtPImpostos, Money());
    // Profit and commission alone use up 50 + 50 = 100, so nothing is left to divide by.
    pf.set(F::edtPLucro, Money::fromUnits(50));
    pf.set(F::edtPComissao, Money::fromUnits(50));
    pf.saleFieldLeft(F::edtPComissao);
    EXPECT_EQ(pf.text(F::edtPLucro), u"0,00"_s);
    EXPECT_EQ(pf.value(F::ePrecoaVista), money("127.7419"));
}

TEST(PriceFormationRules, CashPriceSurchargeAndConfirmation)
{
    PriceFormationValues v;
    v.initialPrice = Money::fromUnits(80);
    PriceFormation pf;
    // With no cash price in the values, opening takes the initial price as the real price and does
    // not allow confirmation yet.
    pf.open(v);
    EXPECT_FALSE(pf.canConfirm());
    EXPECT_EQ(pf.value(F::ePrecoReal), Money::fromUnits(80));

    // a keyed cash price leaves the profit it gives
    pf.set(F::ePrecoaVista, Money::fromUnits(100));
    pf.cashPriceEntered();
    // The same gain of 20 is read three ways: 25 % over the cost of 80, an amount of 20, and 20 %
    // of the cash price of 100.
    EXPECT_EQ(pf.value(F::edtPMargem), Money::fromUnits(25));
    EXPECT_EQ(pf.value(F::eLucro), Money::fromUnits(20));
    EXPECT_EQ(pf.value(F::edtPLucro), Money::fromUnits(20));

    // The third decimal is dropped: 10.004 comes back as 10, so the credit price is 110 and not
    // 110.004.
    pf.set(F::edtPAcrescimo, money("10.004"));
    pf.surchargePercentEntered();
    EXPECT_TRUE(pf.canConfirm());
    EXPECT_EQ(pf.value(F::edtPAcrescimo), Money::fromUnits(10));
    EXPECT_EQ(pf.value(F::ePrecoaPrazo), Money::fromUnits(110));

    // The surcharge also works from the amount: 5 over the cash price of 100 gives 5 % and
    // replaces the earlier 10 %, it does not add to it.
    pf.set(F::eAcrescimo, Money::fromUnits(5));
    pf.surchargeValueEntered();
    EXPECT_EQ(pf.value(F::edtPAcrescimo), Money::fromUnits(5));
    EXPECT_EQ(pf.value(F::ePrecoaPrazo), Money::fromUnits(105));

    pf.confirm(v);
    EXPECT_TRUE(v.confirmed);
    EXPECT_EQ(v.cashPrice, Money::fromUnits(100));
    EXPECT_EQ(v.salePrice, Money::fromUnits(105));
    EXPECT_EQ(v.acquisitionPrice, Money::fromUnits(80));
    EXPECT_EQ(v.purchasePrice, Money::fromUnits(80));
    // (105 - 80) / 80 = 31.25 %, whereas the margin field showed 25 % from the cash price.
    EXPECT_EQ(v.markup, money("31.25"));   // over the credit price
    EXPECT_EQ(v.inventoryPrice, Money());
    // Leaving clears the flag that an earlier confirm set, so a caller that tests it does not take
    // the values as accepted.
    PriceFormation::leave(v);
    EXPECT_FALSE(v.confirmed);
}

TEST(PriceFormationRules, OpeningWithACashPriceAndTexts)
{
    PriceFormationValues v;
    v.initialPrice = Money::fromUnits(50);
    v.cashPrice = Money::fromUnits(100);
    v.salePrice = Money::fromUnits(110);
    PriceFormation pf;
    pf.open(v);
    // The surcharge is not stored in the values but derived on opening: 110 over 100 is 10 %. The
    // margin compares the cash price with the cost, 100 over 50.
    EXPECT_EQ(pf.value(F::edtPAcrescimo), Money::fromUnits(10));
    EXPECT_EQ(pf.value(F::ePrecoaPrazo), Money::fromUnits(110));
    EXPECT_EQ(pf.value(F::edtPMargem), Money::fromUnits(100));
    // without a cost the surcharge reads 0
    v.cashPrice = Money();
    // The sale price is still 110, but a cash price of zero is no base for a percentage, so the
    // field has to show 0 and not divide.
    pf.showValues(v);
    EXPECT_EQ(pf.text(F::edtPAcrescimo), u"0,00"_s);
    EXPECT_THROW(pf.setText(F::edtPLucro, u"12x"_s), PriceFormationError);
    pf.setText(F::edtPLucro, u"12,5"_s);
    EXPECT_EQ(pf.value(F::edtPLucro), money("12.5"));
}

// Line L1 has three stock rows, A1 in both stores and A2 in store 01. B1 of line L2 is the control
// row that a save on L1 must not touch.
class PriceAdjustmentTest : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        nucleo().SetUserName(u"MARIA"_s);
        for (const char* c : {"0001", "0002"})
            insertRow(u"Empresas"_s, {{u"Codemp"_s, QString::fromLatin1(c)}});
        for (const char* l : {"L1", "L2"})
            insertRow(u"Linhas"_s, {{u"Codlin"_s, QString::fromLatin1(l)}, {u"Nomlin"_s, u"CAMISA"_s}});
        // Products go in before their stock, because stock() looks the line up in Prodto.
        product(u"A1"_s, u"L1"_s);
        product(u"A2"_s, u"L1"_s);
        product(u"B1"_s, u"L2"_s);
        stock(u"01"_s, u"A1"_s, 40, 60);
        stock(u"02"_s, u"A1"_s, 40, 80);
        stock(u"01"_s, u"A2"_s, 40, 70);
        stock(u"02"_s, u"B1"_s, 40, 90);
    }
    void product(const QString& codprd, const QString& line)
    {
        insertRow(u"Prodto"_s, {{u"Codprd"_s, codprd}, {u"Cod_Produto"_s, codprd}, {u"Codlin"_s, line}, {u"CodMod"_s, u"M1"_s},
                                {u"Lucro"_s, Money::fromUnits(15).toDb()}});
    }
    void stock(const QString& store, const QString& codprd, int cost, int price)
    {
        const QString line = value(u"SELECT Codlin FROM Prodto WHERE Codprd = ?"_s, {codprd}).toString();
        insertRow(u"Estoq"_s, {{u"Codloj"_s, store}, {u"Codprd"_s, codprd}, {u"Cod_Produto"_s, codprd}, {u"Codlin"_s, line},
                               {u"PrecoCompra"_s, Money::fromUnits(cost).toDb()}, {u"PrecoVenda"_s, Money::fromUnits(price).toDb()},
                               {u"PrecoVenda2"_s, Money::fromUnits(price).toDb()}});
    }
    // Joins the stock row with its product, as the adjustment needs prices from Estoq and the
    // profit from Prodto. The row must exist, since the result is unwrapped without a test.
    QSqlRecord row(const QString& store, const QString& codprd)
    {
        return db::fetchOne(db(), u"SELECT E.*, P.* FROM Estoq E INNER JOIN Prodto P ON (P.Codprd = E.Codprd) "
                                  "WHERE E.Codloj = ? AND E.Codprd = ?"_s,
                            {store, codprd})
            .value();
    }
    // A column name cannot be a bound parameter, so it is joined into the SQL and must be a
    // literal from the tests.
    Money cell(const QString& column, const QString& store, const QString& codprd)
    {
        return Money::fromDb(value(u"SELECT "_s + column + u" FROM Estoq WHERE Codloj = ? AND Codprd = ?"_s, {store, codprd}));
    }
};

TEST_F(PriceAdjustmentTest, SavesEveryStoreRowOfTheLineWithOneLogRowPerChangedRow)
{
    PriceFormationValues values;
    ProductPriceAdjustment adj(nucleo(), row(u"01"_s, u"A1"_s), values);
    EXPECT_EQ(adj.salePrice(), Money::fromUnits(60));
    // The constructor fills the shared values with the product's stored profit, 15 from the
    // fixture.
    EXPECT_EQ(values.profit, Money::fromUnits(15));
    // A margin of 75 % over the cost of 40 gives 40 x 1.75 = 70.
    adj.setMargin(Money::fromUnits(75));
    adj.marginLeft();
    EXPECT_EQ(adj.salePrice(), Money::fromUnits(70));
    // The profit is changed in the shared values, not through the adjustment; Save reads it from
    // there.
    values.profit = Money::fromUnits(22);
    // A2 in store 01 already sells at 70: no log row for it
    EXPECT_EQ(adj.Save(), 2);

    for (const auto& [store, codprd] : {std::pair{u"01"_s, u"A1"_s}, {u"02"_s, u"A1"_s}, {u"01"_s, u"A2"_s}}) {
        EXPECT_EQ(cell(u"PrecoVenda"_s, store, codprd), Money::fromUnits(70)) << store.toStdString() << codprd.toStdString();
        EXPECT_EQ(cell(u"PrecoVenda2"_s, store, codprd), Money::fromUnits(70));
        // The margin is written to A2 as well, although its unchanged price brought no log row.
        EXPECT_EQ(cell(u"Margem"_s, store, codprd), Money::fromUnits(75));
        EXPECT_EQ(cell(u"Margem2"_s, store, codprd), Money::fromUnits(75));
        EXPECT_EQ(cell(u"PrecoCompra"_s, store, codprd), Money::fromUnits(40));
    }
    // another line is left alone
    EXPECT_EQ(cell(u"PrecoVenda"_s, u"02"_s, u"B1"_s), Money::fromUnits(90));
    // Profit belongs to the product, not the stock row, and reaches A2 even though the adjustment
    // was opened on A1.
    EXPECT_EQ(Money::fromDb(value(u"SELECT Lucro FROM Prodto WHERE Codprd = 'A2'"_s)), Money::fromUnits(22));
    EXPECT_EQ(Money::fromDb(value(u"SELECT Lucro FROM Prodto WHERE Codprd = 'B1'"_s)), Money::fromUnits(15));

    const auto logs = db::fetchAll(db(), u"SELECT idLoja, CodBarra, PrecoVendaAnterior, PrecoVenda, Responsavel "
                                         "FROM tbProdutoPrecoAlterado ORDER BY idLoja, CodBarra"_s);
    ASSERT_EQ(logs.size(), 2);
    EXPECT_EQ(logs[0].value(0).toString(), u"01"_s);
    EXPECT_EQ(Money::fromDb(logs[0].value(2)), Money::fromUnits(60));
    EXPECT_EQ(logs[1].value(0).toString(), u"02"_s);
    EXPECT_EQ(Money::fromDb(logs[1].value(2)), Money::fromUnits(80));
    EXPECT_EQ(Money::fromDb(logs[1].value(3)), Money::fromUnits(70));
    EXPECT_EQ(logs[1].value(4).toString(), u"MARIA"_s);
    // Besides the rows per store there is a single system log entry for the whole line, with cost
    // and new price in four decimals.
    EXPECT_EQ(value(u"SELECT count(*) FROM tbLogSystem WHERE Operacao LIKE 'Alterando Preço Linha:L1;40,0000;70,0000'"_s).toInt(), 1);
}

TEST_F(PriceAdjustmentTest, FieldsAndCalculatorHandOver)
{
    PriceFormationValues values;
    ProductPriceAdjustment adj(nucleo(), row(u"01"_s, u"A1"_s), values);
    // without a purchase price the sale price gives it through the margin
    adj.setPurchasePrice(Money());
    adj.setMargin(Money::fromUnits(25));
    // 50 / 1.25 = 40 becomes the purchase price. With that cost present, the next sale price of 60
    // changes the margin instead: 60 / 40 is 50 %.
    adj.setSalePrice(Money::fromUnits(50));
    adj.salePriceLeft();
    EXPECT_EQ(adj.purchasePrice(), Money::fromUnits(40));
    adj.setSalePrice(Money::fromUnits(60));
    adj.salePriceLeft();
    EXPECT_EQ(adj.margin(), Money::fromUnits(50));

    adj.setPurchasePrice(Money());
    // Without a purchase price the cost calculator is refused with one message.
    EXPECT_FALSE(adj.prepareCostDialog());
    ASSERT_EQ(responder->texts().size(), 1);
    EXPECT_TRUE(responder->texts().first().contains(ProductPriceAdjustment::InvalidPurchasePriceText()));

    adj.setPurchasePrice(Money::fromUnits(40));
    ASSERT_TRUE(adj.prepareCostDialog());
    EXPECT_EQ(values.initialPrice, Money::fromUnits(40));
    EXPECT_EQ(values.markup, Money::fromUnits(50));
    // left without confirming: the fields stay
    values.salePrice = Money::fromUnits(99);
    values.confirmed = false;
    adj.costDialogClosed();
    EXPECT_EQ(adj.salePrice(), Money::fromUnits(60));
    // the margin's calculator hands its values back even when left
    values.acquisitionPrice = Money::fromUnits(45);
    values.markup = Money::fromUnits(120);
    adj.marginDialogClosed();
    EXPECT_EQ(adj.purchasePrice(), Money::fromUnits(45));
    EXPECT_EQ(adj.salePrice(), Money::fromUnits(99));
    EXPECT_EQ(adj.margin(), Money::fromUnits(120));
    EXPECT_TRUE(ProductPriceAdjustment::marginOpensPriceFormation(2));
    EXPECT_FALSE(ProductPriceAdjustment::marginOpensPriceFormation(0));
}

TEST(PriceInformationRules, AcquisitionOnTheInitialPriceAndTheProfitThatRemains)
{
    PriceInformation pi;
    // A reference to the live fields: inputs are written through it, and results appear in it
    // after each call.
    PriceInformation::Fields& f = pi.fields();
    f.initialPrice = Money::fromUnits(100);
    f.pCredIcms = Money::fromUnits(12);
    f.pDescComl = Money::fromUnits(10);
    f.pIcmsSt = Money::fromUnits(7);   // typed, and put back to 0 on leaving
    pi.calculateAcquisition();
    // The credit is 12 % of the full 100, not of the discounted 90 as in PriceFormation, hence 100
    // - 10 - 12 = 78.
    EXPECT_EQ(f.credIcms, Money::fromUnits(12));
    EXPECT_EQ(f.inventoryPrice, Money::fromUnits(78));
    EXPECT_EQ(f.pIcmsSt, Money());
    EXPECT_EQ(f.acquisition, Money::fromUnits(78));

    // markup 50: S = 117; ICMS 18 % less the credit of 12
    f.pMargem = Money::fromUnits(50);
    f.pIcms = Money::fromUnits(18);
    pi.calculateSalePrice();
    EXPECT_EQ(f.salePrice, Money::fromUnits(117));
    EXPECT_EQ(f.totalTaxes, money("9.06"));   // 21.06 - 12
    // The supplier's share is the acquisition price within the sale price, 78 / 117. Profit is
    // what remains of 100 after this share and the taxes.
    EXPECT_EQ(f.pSupplier, money("66.6667"));
    EXPECT_EQ(f.pLucro, Money::fromUnits(100) - f.pTotalTaxes - f.pSupplier);

    // a keyed sale price moves the profit, not the markup
    const Money profitBefore = f.pLucro;
    f.salePrice = Money::fromUnits(130);
    pi.salePriceEntered();
    EXPECT_EQ(f.pMargem, Money::fromUnits(50));
    EXPECT_NE(f.pLucro, profitBefore);
}

TEST(PriceInformationRules, TargetProfitSearchesTheMarkup)
{
    PriceInformation pi;
    PriceInformation::Fields& f = pi.fields();
    f.initialPrice = Money::fromUnits(100);
    pi.calculateAcquisition();
    f.pIcms = Money::fromUnits(18);
    f.pMargem = Money::fromUnits(30);
    pi.calculateSalePrice();
    // the profit already shown: nothing changes
    const Money price = f.salePrice;
    // A markup of 30 already gives this profit, so the search must not disturb the price by
    // rounding.
    pi.targetProfit();
    EXPECT_EQ(f.salePrice, price);

    f.pLucro = Money::fromUnits(20);
    const int rounds = pi.targetProfit();
    EXPECT_LE(rounds, PriceInformation::MaxRounds);
    // The search may end slightly above the target but not below it, and within a hundredth of a
    // point.
    EXPECT_GE(f.pLucro, Money::fromUnits(20));
    EXPECT_LT(f.pLucro, money("20.01"));
    EXPECT_EQ(f.salePrice, money("161.2903"));   // 100 / (1 - 0.18 - 0.20)

    PriceFormationValues v;
    pi.profitPercentEntered();
    EXPECT_TRUE(pi.canConfirm());
    pi.confirm(v);
    EXPECT_EQ(v.salePrice, f.salePrice);
    EXPECT_EQ(v.markup, f.pMargem);
    // Confirming here fills the values but leaves the flag false, where PriceFormation::confirm
    // sets it. marginDialogClosed takes the values without it.
    EXPECT_FALSE(v.confirmed);
}
