// Kits, lots and sale units of the product module.

#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/Money.h"

using namespace Qt::StringLiterals;

// The fixture seeds brand 01 and four products, but no stock rows, so each test decides through
// stock() which components have prices. Every product gets its own line: K1 becomes line LK1 with
// barcode BK1, while the tests address it by the plain id K1.
class ProductComponents : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        setParameter(u"idEstoqueAcabado"_s, u"01"_s);
        insertRow(u"Marcas"_s, {{u"Codmar"_s, u"01"_s}, {u"Descri"_s, u"ACME"_s}});
        product(u"K1"_s, u"KIT"_s, u"01"_s);
        product(u"C1"_s, u"PARAFUSO"_s, u"01"_s);
        product(u"C2"_s, u"ARRUELA"_s, QString());   // its line has no brand
        product(u"C3"_s, u"PORCA"_s, u"01"_s);
    }
    void product(const QString& id, const QString& name, const QString& brand)
    {
        insertRow(u"Linhas"_s, {{u"Codlin"_s, u"L"_s + id}, {u"Nomlin"_s, name}, {u"Reffab"_s, u"R"_s}, {u"Codmar"_s, brand}});
        insertRow(u"Prodto"_s, {{u"Codprd"_s, u"B"_s + id}, {u"Cod_Produto"_s, id}, {u"Codlin"_s, u"L"_s + id}});
    }
    // The row belongs to store 01, the same store that SetUp names in idEstoqueAcabado and that
    // the kit is opened with. Prices stored for another store would not show up in these totals.
    void stock(const QString& id, const Money& cost, const Money& price)
    {
        insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, u"B"_s + id}, {u"Cod_Produto"_s, id},
                               {u"PrecoCompra"_s, cost.toDb()}, {u"PrecoVenda"_s, price.toDb()}});
    }
};

TEST_F(ProductComponents, KitTotalsAreTheSumOfItsComponents)
{
    stock(u"C1"_s, Money::fromCents(125), Money::fromCents(250));
    stock(u"C2"_s, Money::fromCents(10), Money::fromCents(33));
    TdtmProduto p(nucleo());
    // An empty kit is a normal state: opening it returns 0 rows and both totals are zero, not an
    // error.
    EXPECT_EQ(p.OpenKitComponents(u"01"_s, u"K1"_s), 0);
    EXPECT_EQ(p.KitPurchaseTotal(), Money());
    EXPECT_EQ(p.KitSaleTotal(), Money());

    // Quantities use the same fixed-point type as prices, so fromUnits(4) is four pieces and
    // fromCents(250) is 2.5 pieces.
    p.AddKitComponent(u"K1"_s, u"C1"_s, Money::fromUnits(4));
    p.AddKitComponent(u"K1"_s, u"C2"_s, Money::fromCents(250));
    p.AddKitComponent(u"K1"_s, u"C3"_s, Money::fromUnits(1));   // no stock row: no prices
    ASSERT_EQ(p.qryItensdoKit().size(), 3);
    // The list is sorted by name, not by order of adding: ARRUELA, PARAFUSO, PORCA. The trailing
    // space is part of the expected text, because the brand that would follow the reference is
    // empty for C2.
    EXPECT_EQ(p.qryItensdoKit().at(0).value(u"ProdutoK"_s).toString(), u"ARRUELA R "_s);
    // Row 2 is PORCA. Its missing price stays null rather than becoming zero, and the totals below
    // still have to come out with that null in the list.
    EXPECT_TRUE(p.qryItensdoKit().at(2).isNull(u"PrecoVenda"_s));
    // 4 x 1.25 + 2.5 x 0.10 and 4 x 2.50 + 2.5 x 0.33
    EXPECT_EQ(p.KitPurchaseTotal(), Money::fromCents(525));
    // The sale total is 10.00 + 0.825 = 10.825. It has three decimals, so it is given as a raw
    // value at four decimals (108250); a total rounded to cents would fail here.
    EXPECT_EQ(p.KitSaleTotal(), Money::fromRaw(108250));

    // the grid's quantity edit is stored and the list reopened
    p.qryItensdoKitquantidadeChange(0, Money::fromUnits(2));   // ARRUELA sorts first
    // ARRUELA now counts 2 instead of 2.5: 4 x 1.25 + 2 x 0.10 = 5.20.
    EXPECT_EQ(p.KitPurchaseTotal(), Money::fromCents(520));
    p.RemoveKitComponent(u"K1"_s, u"C1"_s);
    EXPECT_EQ(p.qryItensdoKit().size(), 2);
    // Without PARAFUSO only 2 x 0.33 = 0.66 is left, since PORCA has no price to add.
    EXPECT_EQ(p.KitSaleTotal(), Money::fromCents(66));

    // refused before anything is written
    struct Case {
        const char* name;
        QString component;
        Money quantity;
    } cases[] = {
        {"the kit itself", u"K1"_s, Money::fromUnits(1)},
        {"unknown component", u"C9"_s, Money::fromUnits(1)},
        {"already in the kit", u"C2"_s, Money::fromUnits(1)},
        {"no quantity", u"C1"_s, Money()},
    };
    // C1 was removed above, so the last case can't be refused as a duplicate and tests the zero
    // quantity alone. The two rows counted afterwards are C2 and C3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(p.AddKitComponent(u"K1"_s, c.component, c.quantity), ProductError);
    }
    EXPECT_EQ(value(u"select count(*) from LinhasKit"_s).toInt(), 2);
}

TEST_F(ProductComponents, LotsAndTheirActiveQuantity)
{
    TdtmProduto p(nucleo());
    // One struct serves the whole test. Lot B takes over every field of lot A except the id, the
    // quantity and the validity year, and later steps rely on what the struct still holds.
    TdtmProduto::Lot lot;
    lot.company = u"0001"_s;
    lot.stockStore = u"0001"_s;
    lot.productId = u"C1"_s;
    lot.barcode = u"BC1"_s;
    lot.responsible = u"MARIA"_s;
    lot.application = u"WJX"_s;
    lot.validityMonth = 3;
    lot.validityYear = 2027;
    lot.manufactureMonth = 1;
    lot.manufactureYear = 2026;
    lot.documentDate = QDate(2026, 1, 10);
    lot.lotId = u"A"_s;
    lot.quantity = Money::fromUnits(1500);
    p.InsertLot(lot);
    lot.lotId = u"B"_s;
    lot.quantity = Money::fromUnits(5);
    lot.validityYear = 2028;
    p.InsertLot(lot);
    // The log text writes the quantity with a point as thousands separator, so 1500 units appear
    // as 1.500.
    EXPECT_EQ(value(u"select Operacao from tbLogSystem where Operacao like 'INSERINDO LOTE:A%'"_s).toString(),
              u"INSERINDO LOTE:A ID PRODUTO:C1 EMPRESA:0001 QTD: 1.500"_s);

    TdtmProduto::LotFilter all;
    EXPECT_EQ(p.OpenProductLots(all), Money::fromUnits(1505));
    p.DeactivateLot(u"0001"_s, u"C1"_s, u"B"_s, u"JOSE"_s, u"WJX"_s);
    EXPECT_TRUE(p.LotExists(u"0001"_s, u"C1"_s, u"B"_s));
    EXPECT_FALSE(p.LotExists(u"0002"_s, u"C1"_s, u"B"_s));
    // inactive lots listed, only the active quantity returned
    EXPECT_EQ(p.OpenProductLots(all), Money::fromUnits(1500));
    EXPECT_EQ(p.qrylstLoteProduto().size(), 2);
    EXPECT_EQ(p.qrylstLoteProduto().at(0).value(u"dtVal"_s).toString(), u"03/2027"_s);
    TdtmProduto::LotFilter active;
    active.activeOnly = true;
    p.OpenProductLots(active);
    EXPECT_EQ(p.qrylstLoteProduto().size(), 1);
    // Only lot B expires in 2028. While it is inactive the filter still matches it, but its
    // quantity counts as zero; after reactivation the same filter gives 5.
    TdtmProduto::LotFilter byYear;
    byYear.validityYear = 2028;
    EXPECT_EQ(p.GetLotQuantity(byYear), Money());
    p.ReactivateLot(u"0001"_s, u"C1"_s, u"B"_s, u"JOSE"_s, u"WJX"_s);
    EXPECT_EQ(p.GetLotQuantity(byYear), Money::fromUnits(5));
    TdtmProduto::LotFilter none;
    none.productId = u"C3"_s;
    EXPECT_EQ(p.GetLotQuantity(none), Money());

    lot.quantity = Money::fromUnits(7);
    // The struct still carries id B and year 2028, so this updates lot B and the year filter reads
    // the new 7.
    p.UpdateLot(lot);
    EXPECT_EQ(p.GetLotQuantity(byYear), Money::fromUnits(7));
    lot.validityMonth = 13;
    EXPECT_THROW(p.InsertLot(lot), ProductError);
}

TEST_F(ProductComponents, SaleUnitsSmallestFirst)
{
    TdtmProduto p(nucleo());
    TdtmProduto::SaleUnit box{u"C1"_s, u"BOX12"_s, u"CX"_s, Money::fromUnits(12), Money::fromUnits(10), Money(), Money::fromUnits(20), Money(), Money(), true};
    TdtmProduto::SaleUnit unit{u"C1"_s, u"BC1"_s, u"UN"_s, Money::fromUnits(1), Money::fromUnits(1), Money(), Money::fromUnits(2), Money(), Money(), false};
    // The larger unit goes in first, and CX also precedes UN alphabetically, so finding UN at row
    // 0 shows that neither insertion order nor name decides the order.
    p.InsertSaleUnit(box);
    p.InsertSaleUnit(unit);
    // The duplicate surfaces as db::Error, not ProductError: the database key catches it, not a
    // check in the module.
    EXPECT_THROW(p.InsertSaleUnit(unit), db::Error);   // the key refuses a second UN
    ASSERT_EQ(p.OpenSaleUnits(u"C1"_s), 2);
    EXPECT_EQ(p.qryUndVenda().at(0).value(u"Und"_s).toString(), u"UN"_s);
    EXPECT_TRUE(p.SaleUnitExists(u"C1"_s, u"CX"_s));
    // the multiple is kept as the column's fixed point, as every reader takes it
    EXPECT_EQ(Money::fromDb(value(u"select Multiplo from tbConversaoUND where Und = 'CX'"_s)), Money::fromUnits(12));
    box.retailPrice = Money::fromUnits(22);
    p.UpdateSaleUnit(box);
    EXPECT_EQ(Money::fromDb(value(u"select PrecoVenda from tbConversaoUND where Und = 'CX'"_s)), Money::fromUnits(22));
    p.DeleteSaleUnit(u"C1"_s, u"CX"_s, u"MARIA"_s, u"WJX"_s, u"Excluindo Unidade de Venda:C1-CX"_s);
    EXPECT_FALSE(p.SaleUnitExists(u"C1"_s, u"CX"_s));
    // Two inserts, one update and one delete make four entries; the refused second UN leaves none.
    // The delete is counted because the text passed to it contains the searched word.
    EXPECT_EQ(value(u"select count(*) from tbLogSystem where Operacao like '%Unidade%'"_s).toInt(), 4);
}
