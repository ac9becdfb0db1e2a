// A product's line added to another store's stock, and its prices edited
// in one store.

#include "backoffice/stock/ModelProducts.h"
#include "backoffice/stock/StoreStock.h"
#include "backoffice/testing/BackOfficeFixture.h"

using namespace Qt::StringLiterals;

// Two companies and one stocked line are enough for each outcome of adding a store. Store 01 holds
// all of line L1, store 03 exists as a company but has no stock, and no company stands behind
// store 02. Company codes have four digits and stock rows carry only two, so 0003 is the company
// of store 03.
class StoreStock : public BackOfficeTest {
protected:
    void SetUp() override
    {
        // This override replaces the base's SetUp, so the base part must be called by hand, and
        // before the inserts below.
        BackOfficeTest::SetUp();
        nucleo().SetUserName(u"MARIA"_s);
        for (const char* e : {"0001", "0003"})
            insertRow(u"Empresas"_s, {{u"Codemp"_s, QString::fromLatin1(e)}});
        for (const char* p : {"P", "M", "G"})
            insertRow(u"Prodto"_s, {{u"Codprd"_s, u"B"_s + QString::fromLatin1(p)}, {u"Cod_Produto"_s, QString::fromLatin1(p)},
                                    {u"Codlin"_s, u"L1"_s}});
        // The prices agree with each other: 10 plus a margin of 50% gives 15. The quantity of 3
        // lets a test tell these rows from newly added ones, which start at 0.
        for (const char* p : {"P", "M", "G"})
            insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, u"B"_s + QString::fromLatin1(p)},
                                   {u"Cod_Produto"_s, QString::fromLatin1(p)}, {u"Codlin"_s, u"L1"_s},
                                   {u"PrecoCompra"_s, Money::fromUnits(10).toDb()}, {u"PrecoVenda"_s, Money::fromUnits(15).toDb()},
                                   {u"Margem"_s, Money::fromUnits(50).toDb()}, {u"Atual"_s, Money::fromUnits(3).toDb()}});
    }
    QSqlRecord row()
    {
        return db::fetchOne(db(), u"SELECT * FROM Estoq WHERE Codloj = '01' AND Codprd = 'BP'"_s).value();
    }
};

// The two checks share the work. ValidateStoreCode refuses a badly formed code with a message, and
// storeLeft then lets that code pass in silence, so the user is told once. A well-formed code is
// looked up by storeLeft.
TEST_F(StoreStock, StoreCodeChecks)
{
    StoreStockEditor e(nucleo(), StoreStockEditor::Insert, row(), u"L1"_s);
    EXPECT_EQ(e.title(), u"INSERINDO PRODUTO"_s);
    struct Case {
        const char* typed;
        bool valid, accepted;
        QString message;
    } cases[] = {
        {"", false, true, u"A LOJA NÃO PODE SER EM BRANCO"_s},
        {"123", false, true, u"CÓDIGO ÍNVALIDO! O CÓDIGO DA LOJA TEM APENAS DOIS CARACTERES"_s},
        {"2", true, false, u"ESTA LOJA NÃO EXISTE NO CADASTRO DE EMPRESA"_s},
        {"1", true, false,
         u"OPERAÇÃO NÃO PODE SER REALIZADA COM ESTA LOJA,\r\nPOIS A MESMA JÁ POSSUI ESTE PRODUTO CADASTRADO NO SEU ESTOQUE"_s},
        {"3", true, true, QString()},
    };
    for (const Case& c : cases) {
        // Without this, the messages of earlier cases would be joined to this one's.
        responder->clear();
        EXPECT_EQ(e.ValidateStoreCode(QString::fromLatin1(c.typed)), c.valid) << c.typed;
        EXPECT_EQ(e.storeLeft(QString::fromLatin1(c.typed)), c.accepted) << c.typed;
        EXPECT_EQ(responder->texts().join(u'|'), c.message) << c.typed;
    }
    // The editor is shared by the cases, so the accepted code has to come last. The typed "3" is
    // kept as "03".
    EXPECT_EQ(e.store(), u"03"_s);
}

TEST_F(StoreStock, InsertGivesEveryProductOfTheLineARowInTheNewStore)
{
    // The row handed over is product BP alone, yet the save must cover P, M and G, because the
    // line L1 decides which products are written.
    StoreStockEditor e(nucleo(), StoreStockEditor::Insert, row(), u"L1"_s);
    ASSERT_TRUE(e.ValidateStoreCode(u"3"_s));
    ASSERT_TRUE(e.storeLeft(u"3"_s));
    e.setPurchasePrice(Money::fromUnits(10));
    e.setMargin(Money::fromUnits(50));
    e.marginLeft();
    EXPECT_EQ(e.salePrice(), Money::fromUnits(15));
    // The margin still stands at 50 here. Save works it out again from the prices: (12 - 10) / 10
    // gives 20%, and that figure goes to the rows and the log.
    e.setSalePrice(Money::fromUnits(12));
    e.Save();
    EXPECT_EQ(e.margin(), Money::fromUnits(20));
    EXPECT_EQ(value(u"SELECT count(*) FROM Estoq WHERE Codloj = '03' AND Atual = 0 AND PrecoVenda = ? AND Margem = ?"_s,
                    {Money::fromUnits(12).toDb(), Money::fromUnits(20).toDb()})
                  .toInt(),
              3);
    EXPECT_EQ(value(u"SELECT count(*) FROM tbLogSystem WHERE Operacao = ?"_s,
                    {u"Realizando Inserção de Produto na Estoque - CodLoja: 03 Linha: L1;10,0000;20,0000;12,0000"_s})
                  .toInt(),
              1);
    EXPECT_EQ(value(u"SELECT count(*) FROM tbProdutoPrecoAlterado"_s).toInt(), 0);
}

// Two tables are watched: tbProdutoPrecoAlterado gains a row only when the sale price moves, while
// tbLogSystem gains one at each successful save.
TEST_F(StoreStock, EditLogsOnlyASalePriceChange)
{
    StoreStockEditor e(nucleo(), StoreStockEditor::Edit, row(), u"L1"_s);
    EXPECT_EQ(e.store(), u"01"_s);
    e.setPurchasePrice(Money::fromUnits(11));
    e.Save();   // the purchase price alone
    EXPECT_EQ(value(u"SELECT count(*) FROM tbProdutoPrecoAlterado"_s).toInt(), 0);
    EXPECT_EQ(value(u"SELECT count(*) FROM Estoq WHERE PrecoCompra = ?"_s, {Money::fromUnits(11).toDb()}).toInt(), 3);
    e.setSalePrice(Money::fromUnits(22));
    e.Save();
    // One row for the whole line, although three products changed price.
    EXPECT_EQ(value(u"SELECT count(*) FROM tbProdutoPrecoAlterado"_s).toInt(), 1);
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoVendaAnterior FROM tbProdutoPrecoAlterado"_s)), Money::fromUnits(15));
    EXPECT_EQ(value(u"SELECT count(*) FROM tbLogSystem WHERE Operacao LIKE 'Realizando Ajuste de Preço no Estoque da Loja: 01; Linha: L1;%'"_s)
                  .toInt(),
              2);
    // a purchase price of 0 cannot give a margin: nothing written
    e.setPurchasePrice(Money());
    EXPECT_THROW(e.Save(), ProductError);
    // The same zero price is answered here with false, not an exception.
    EXPECT_FALSE(e.preparePriceFormation());
    EXPECT_EQ(value(u"SELECT count(*) FROM tbLogSystem WHERE Operacao LIKE 'Realizando Ajuste%'"_s).toInt(), 2);
}

TEST_F(StoreStock, ModelProductsOfAStoreBySizeWithTheLastCurrent)
{
    // Sizes become the letters themselves, so they sort as text: G, M, P.
    sql(u"UPDATE Prodto SET CodMod = 'M1', Codtam = Cod_Produto"_s);
    const RowSet rows = OpenModelProducts(nucleo(), u"M1"_s, u"01"_s);
    ASSERT_EQ(rows.count(), 3);
    // by the product's size: G, M, P
    EXPECT_EQ(rows.rows[0].value(u"Codprd"_s).toString(), u"BG"_s);
    // value() reads the current row, unlike rows[0] above, which picks one by position.
    EXPECT_EQ(rows.value(u"Codprd"_s).toString(), u"BP"_s);   // the last row is current
    EXPECT_TRUE(OpenModelProducts(nucleo(), u"M1"_s, u"02"_s).isEmpty());
}
