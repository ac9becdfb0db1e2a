// The product module's stock rows, their price log and the posting of a
// document's stock effect.

#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/Money.h"
#include "core/ProcedureCall.h"
#include "schema/procedures/Procedures.h"

using namespace Qt::StringLiterals;

namespace {
// Whole units in the form in which the database stores money and quantities.
QVariant m(qint64 units) { return Money::fromUnits(units).toDb(); }
} // namespace

// Three companies and one product, P1 with barcode 111, but no stock row: each test adds the rows
// it needs, because a missing row is a case of its own in reading, saving and copying.
class StockRows : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // Procedure calls go through a replaceable caller. This installs the regular one; the
        // posting test swaps it for a while and puts it back.
        schema::procedures::installCaller();
        for (const char* c : {"0001", "0002", "0003"})
            insertRow(u"Empresas"_s, {{u"Codemp"_s, QString::fromLatin1(c)}});
        insertRow(u"Prodto"_s, {{u"Codprd"_s, u"111"_s}, {u"Cod_Produto"_s, u"P1"_s}, {u"Codlin"_s, u"L1"_s}});
    }
    // The wholesale price is one below the retail price, so a test can keep one and change the
    // other. The entry date is set and the exit date left out, which gives both date readings a
    // case.
    void stock(const QString& store, qint64 atual, qint64 retail, const QString& location = QString())
    {
        insertRow(u"Estoq"_s, {{u"Codloj"_s, store}, {u"Codprd"_s, u"111"_s}, {u"Cod_Produto"_s, u"P1"_s}, {u"Codlin"_s, u"L1"_s},
                               {u"Atual"_s, m(atual)}, {u"PrecoVenda"_s, m(retail)}, {u"PrecoVenda2"_s, m(retail - 1)},
                               {u"Endereco"_s, location}, {u"Dt_ent"_s, QDateTime(QDate(2026, 1, 5), QTime(9, 0))}});
    }
    // Builds the data of a save. The store may be a code or a pattern such as "%%"; purchase price
    // and margin are fixed, so a test varies store, sale prices and location.
    TdtmProduto::StockRecord record(const QString& store, qint64 retail, qint64 wholesale, const QString& location = QString())
    {
        TdtmProduto::StockRecord r;
        r.storePattern = store;
        r.productId = u"P1"_s;
        r.barcode = u"111"_s;
        r.line = u"L1"_s;
        r.model = u"M1"_s;
        r.location = location;
        r.responsible = u"MARIA"_s;
        r.purchasePrice = Money::fromUnits(5);
        r.salePrice = Money::fromUnits(retail);
        r.wholesalePrice = Money::fromUnits(wholesale);
        r.margin = Money::fromUnits(100);
        return r;
    }
    // Counts the price log over all stores, so a log row written for the wrong store shows up too.
    int logRows() { return value(u"select count(*) from tbProdutoPrecoAlterado"_s).toInt(); }
};

// Reads rows that exist and rows that do not. A missing row gives 0, an empty text or a substitute
// date, and no exception.
TEST_F(StockRows, ReadingOneStoresRow)
{
    stock(u"01"_s, 5, 10, u"A-3"_s);
    stock(u"02"_s, -2, 10);
    TdtmProduto p(nucleo());
    EXPECT_EQ(p.ReadStoreStock(u"01"_s, u"111"_s), Money::fromUnits(5));
    EXPECT_EQ(p.ReadStoreStock(u"03"_s, u"111"_s), Money());
    // Store 02 holds -2, yet the product counts as stocked there: the row decides, not the
    // quantity.
    EXPECT_TRUE(p.IsProductStockedInStore(u"02"_s, u"111"_s));
    EXPECT_FALSE(p.IsProductStockedInStore(u"03"_s, u"111"_s));
    EXPECT_EQ(p.GetLastEntryDate(u"01"_s, u"111"_s), QDate(2026, 1, 5));
    // 1 January 1950 stands for "no date". It is returned for store 03, which has no row, and
    // below for store 01, whose row has no exit date.
    EXPECT_EQ(p.GetLastEntryDate(u"03"_s, u"111"_s), QDate(1950, 1, 1));
    EXPECT_EQ(p.GetLastExitDate(u"01"_s, u"111"_s), QDate(1950, 1, 1));
    EXPECT_EQ(p.GetStockLocation(u"01"_s, u"111"_s), u"A-3"_s);
    EXPECT_EQ(p.GetStockLocation(u"03"_s, u"111"_s), QString());
    // The pattern adds up the stores, with the negative one included: 5 - 2 = 3.
    EXPECT_EQ(p.GetStockQuantity(u"%%"_s, u"111"_s), Money::fromUnits(3));
    EXPECT_EQ(p.GetStockQuantity(u"%%"_s, u"999"_s), Money());
}

// One product is saved three ways: in a store without a row, in a store that has one, and in all
// stores. Each step starts from the rows and the log left by the one before, so the log counts
// grow through the test.
TEST_F(StockRows, SavingARowLogsOnlyPriceChanges)
{
    stock(u"01"_s, 5, 10, u"A-3"_s);
    TdtmProduto p(nucleo());

    // a store without a row gets one with stock 0
    p.SaveStoreStockRecord(record(u"03"_s, 12, 11));
    auto row = db::fetchOne(db(), u"select Atual, PrecoVenda, Codloj from Estoq where Codloj = '03' and Codprd = '111'"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(Money::fromDb(row->value(0)), Money());
    EXPECT_EQ(Money::fromDb(row->value(1)), Money::fromUnits(12));
    // The new row is logged as a change because its price before counts as 0.
    EXPECT_EQ(logRows(), 1);   // from 0 to 12

    // the same prices again: no log row; a new retail price: one row
    p.SaveStoreStockRecord(record(u"03"_s, 12, 11));
    EXPECT_EQ(logRows(), 1);
    // The stored prices are 10 and 9. The record brings 15 and 9, so the retail price is the sole
    // difference and one log row is due.
    p.SaveStoreStockRecord(record(u"01"_s, 15, 9));
    EXPECT_EQ(logRows(), 2);
    auto log = db::fetchOne(db(), u"select idLoja, PrecoVendaAnterior, PrecoVenda, Responsavel, idProduto from tbProdutoPrecoAlterado "
                                  "where idLoja = '01'"_s);
    ASSERT_TRUE(log);
    EXPECT_EQ(Money::fromDb(log->value(1)), Money::fromUnits(10));
    EXPECT_EQ(Money::fromDb(log->value(2)), Money::fromUnits(15));
    EXPECT_EQ(log->value(3).toString(), u"MARIA"_s);
    EXPECT_EQ(Money::fromDb(value(u"select PrecoVenda from Estoq where Codloj = '01'"_s)), Money::fromUnits(15));
    // an empty location keeps the stored one
    EXPECT_EQ(value(u"select Endereco from Estoq where Codloj = '01'"_s).toString(), u"A-3"_s);
    // The product was inserted without a change date, so a value here comes from the save.
    EXPECT_FALSE(value(u"select Dtaatu from Prodto where Codprd = '111'"_s).isNull());

    // every store: each row updated, one log row per company
    p.SaveStoreStockRecord(record(u"%%"_s, 20, 9, u"B-1"_s));
    EXPECT_EQ(value(u"select count(*) from Estoq where PrecoVenda = ? and Endereco = 'B-1'"_s, {m(20)}).toInt(), 2);
    EXPECT_EQ(value(u"select count(*) from tbProdutoPrecoAlterado where PrecoVenda = ?"_s, {m(20)}).toInt(), 3);
}

// The product has no stock row here, so a save would have to insert one and would need a real
// store code. A pattern or an empty text is refused instead. In the test above "%%" works because
// there are rows to update.
TEST_F(StockRows, APatternNeverBecomesAStoreCode)
{
    TdtmProduto p(nucleo());
    for (const QString& pattern : {u"%%"_s, u"0%"_s, u""_s}) {
        SCOPED_TRACE(pattern.toStdString());
        EXPECT_THROW(p.SaveStoreStockRecord(record(pattern, 12, 11)), ProductError);
    }
    // The refusal comes before any write, to the stock as well as to the price log.
    EXPECT_EQ(value(u"select count(*) from Estoq"_s).toInt(), 0);
    EXPECT_EQ(logRows(), 0);
}

// A new store receives a row for each product, with stock 0 but with the price and location of the
// existing row. Calling it twice checks that a product already there is not added again.
TEST_F(StockRows, NewStoreGetsTheCataloguesRowsOnce)
{
    stock(u"01"_s, 5, 10, u"A-3"_s);
    // This row has no line, so the line prices set below must pass it by.
    insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, u"222"_s}, {u"Cod_Produto"_s, u"P2"_s}, {u"Atual"_s, m(1)}});
    TdtmProduto p(nucleo());
    p.CopyStockToNewStore(u"04"_s);
    p.CopyStockToNewStore(u"04"_s);
    EXPECT_EQ(value(u"select count(*) from Estoq where Codloj = '04'"_s).toInt(), 2);
    auto row = db::fetchOne(db(), u"select Atual, PrecoVenda, Endereco from Estoq where Codloj = '04' and Codprd = '111'"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(Money::fromDb(row->value(0)), Money());
    EXPECT_EQ(Money::fromDb(row->value(1)), Money::fromUnits(10));
    EXPECT_EQ(row->value(2).toString(), u"A-3"_s);
    // Copied prices are not price changes and leave no log row.
    EXPECT_EQ(logRows(), 0);
    EXPECT_THROW(p.CopyStockToNewStore(u"%"_s), ProductError);

    // The new price of 6 reaches barcode 111 in stores 01 and 04; the two rows of 222 keep theirs.
    // This call writes no price log either.
    p.SetLinePrices(QString(), u"L1"_s, Money::fromUnits(4), Money::fromUnits(50), Money::fromUnits(6), Money(), Money());
    EXPECT_EQ(value(u"select count(*) from Estoq where PrecoVenda = ?"_s, {m(6)}).toInt(), 2);
    EXPECT_EQ(logRows(), 0);
    // Neither copying nor pricing moves stock, so the movement history is still empty.
    EXPECT_EQ(p.CountStoreStockHistory(u"0001"_s), 0);
}

TEST_F(StockRows, PostingASaleMovesTheStock)
{
    stock(u"01"_s, 5, 10);
    const QDateTime when(QDate(2026, 3, 2), QTime(0, 0));
    // The header, the item and the posting must agree in number, store, date and status, since
    // these identify the document whose items are moved.
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000010"_s}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, when}, {u"Status"_s, 1}});
    insertRow(u"Iteven"_s, {{u"Numnfi"_s, u"000010"_s}, {u"Codloj"_s, u"01"_s}, {u"DTASAI"_s, when}, {u"Status"_s, 1},
                            {u"Codprd"_s, u"111"_s}, {u"codigopadrao"_s, u"P1"_s}, {u"Quanti"_s, m(2)}, {u"entsai"_s, u"S"_s},
                            {u"ITENS"_s, 1}});
    TdtmProduto p(nucleo());
    TdtmProduto::StockPosting post;
    post.store = u"01"_s;
    post.documentNumber = u"000010"_s;
    post.documentName = u"VENDA"_s;
    post.operation = u"C"_s;
    post.documentDate = when;
    post.documentKind = 1;
    post.responsible = u"MARIA"_s;
    post.application = u"WJX"_s;
    p.PostStockMovement(post);
    // 5 in stock less the 2 sold.
    EXPECT_EQ(p.ReadStoreStock(u"01"_s, u"111"_s), Money::fromUnits(3));
    // The document's name from the posting becomes the type shown in the movement history.
    EXPECT_EQ(value(u"select Tipdoc from tbMovEstoq where Codprd = '111'"_s).toString(), u"VENDA"_s);
    // The posting names the store 01, the history is asked for by company code 0001.
    EXPECT_EQ(p.CountStoreStockHistory(u"0001"_s), 1);

    // the workstation's date setting travels as @Padrao
    QVariantMap seen;
    // This caller keeps the parameters and runs nothing, so the second posting moves no stock.
    procedurecall::install([&](QSqlDatabase, const QString&, const QVariantMap& params) {
        seen = params;
        return ProcedureResult();
    });
    setParameter(u"GeralPadraoConfigWin"_s, 1);
    p.PostStockMovement(post);
    schema::procedures::installCaller();
    EXPECT_EQ(seen.value(u"Padrao"_s).toInt(), 1);
    // The document kind of the posting arrives as tpDoc.
    EXPECT_EQ(seen.value(u"tpDoc"_s).toInt(), 1);
}
