// The products data module and the sales-analysis module on each engine:
// document items (a repeated bar code, the purchase parameter, the line a
// quantity goes into), item numbers, line codes and their renaming
// everywhere the code is kept, the small product lookups, the sale
// operation the searches read, and the sales total of a store.

#include "backoffice/stock/products/TdmVestrane.h"
#include "backoffice/stock/products/tests/ProductModulesFixture.h"
#include "core/Money.h"
#include "schema/procedures/Procedures.h"

using namespace Qt::StringLiterals;

namespace {

// Whole units in the form the database stores; money() below reads a column back, so the tests
// compare Money with Money and not raw column values.
QVariant m(qint64 units) { return Money::fromUnits(units).toDb(); }
Money money(const QVariant& v) { return Money::fromDb(v); }
// The date part of the document keys. Rows a test inserts itself must carry the same value in
// DTASAI to belong to the document.
const QDateTime kWhen(QDate(2026, 3, 2), QTime(0, 0));

} // namespace

class ProductsModule : public ProductModulesTest {
protected:
    void SetUp() override
    {
        // The base comes first: it builds the core and the two product modules that the tests use.
        ProductModulesTest::SetUp();
        // the routine datasets are reached by name, as in the programs
        schema::procedures::installCaller();
    }

    // A plain product: its line, model, product and a stock row per store.
    void plain(const QString& code, const QString& barcode, const QString& name, const QStringList& stores = {u"01"_s})
    {
        // One code serves as line, model and internal code, so a rename has to reach each of these
        // columns even though they hold the same text.
        insertRow(u"Linhas"_s, {{u"Codlin"_s, code}, {u"Codprd"_s, barcode}, {u"Nomlin"_s, name}, {u"Und"_s, u"UN"_s}});
        insertRow(u"Modelo"_s, {{u"Codmod"_s, code}, {u"Codlin"_s, code}, {u"Reffab"_s, u"R1"_s}});
        insertRow(u"Prodto"_s, {{u"Codprd"_s, barcode}, {u"Codlin"_s, code}, {u"CodMod"_s, code}, {u"Cod_Produto"_s, code},
                                {u"Codtam"_s, u""_s}});
        // One stock row of 4 units per store; a product given two stores therefore has two Estoq
        // rows, which the rename test counts.
        for (const QString& s : stores)
            insertRow(u"Estoq"_s, {{u"Codloj"_s, s}, {u"Codprd"_s, barcode}, {u"Codlin"_s, code}, {u"Cod_Produto"_s, code},
                                   {u"Codmod"_s, code}, {u"Atual"_s, m(4)}});
    }
    static TdtmProduto::DocumentItem item(const QString& barcode, const QString& code)
    {
        // Cost 6 and sale price 10 differ on purpose: after two units the line total tells which
        // price was used, 12 for cost and 20 for sale.
        TdtmProduto::DocumentItem i;
        i.barcode = barcode;
        i.productId = code;
        i.line = code;
        i.description = u"PRODUTO "_s + code;
        i.unit = u"UN"_s;
        i.quantity = Money::fromUnits(1);
        i.costPrice = Money::fromUnits(6);
        i.salePrice = Money::fromUnits(10);
        i.margin = Money::fromUnits(40);
        return i;
    }
    QList<QSqlRecord> lines(const TdmProdutos::DocKey& k)
    {
        // Sorted by item, so the first record is the document's lowest item number. The date is
        // not part of the filter, so documents within a test need different numbers or statuses.
        return db::fetchAll(db(), u"SELECT ITENS, Codprd, Quanti, Qtdped, PrecoTotal, Prcped, Prccus, entsai FROM Iteven "
                                  "WHERE Numnfi = ? AND Codloj = ? AND Status = ? ORDER BY ITENS"_s,
                            {k.number, k.store, k.kind});
    }

};

// Each case adds the same item twice to a document of its own and then looks at how many lines
// there are and what they hold. The parameter is set again for each case, because the value of the
// case before would otherwise remain.
TEST_F(ProductsModule, ARepeatedBarCodeGoesIntoItsLineUnlessAPurchaseMayRepeatIt)
{
    struct Case {
        const char* what;
        int status;
        bool duplicates;        // WJXPermiteItemDuplicadonaCompra
        int lines;
        int totalOfFirst;       // PrecoTotal of the first line
        const char* entsai;
    };
    const Case cases[] = {
        {"sale", 1, false, 1, 20, "S"},             // 2 x sale price
        {"sale, parameter on", 1, true, 1, 20, "S"}, // the parameter is the purchases'
        {"quotation", 5, false, 1, 20, "S"},
        {"transfer", 2, false, 1, 12, "S"},         // 2 x cost
        {"purchase", 3, false, 1, 12, "E"},
        {"purchase, parameter on", 3, true, 2, 6, "E"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setParameter(u"WJXPermiteItemDuplicadonaCompra"_s, c.duplicates ? 1 : 0);
        // The counter gives every case a new document number, "000001", "000002" and so on, so no
        // case finds the lines of another.
        const TdmProdutos::DocKey k{u"01"_s, QString::number(++n).rightJustified(6, u'0'), kWhen, c.status};
        // Asked before any line exists, so the numbering has to start at 1.
        EXPECT_EQ(produtos().NextDocumentItemNumber(k), 1);
        produtos().AddDocumentItem(k, item(u"789"_s, u"000001"_s));
        produtos().AddDocumentItem(k, item(u"789"_s, u"000001"_s));
        const QList<QSqlRecord> got = lines(k);
        ASSERT_EQ(got.size(), c.lines);
        // A merged line totals 2 x 10 = 20 at sale price or 2 x 6 = 12 at cost. With repeats
        // allowed the first line keeps its single unit, 1 x 6 = 6.
        EXPECT_EQ(money(got[0].value(u"PrecoTotal"_s)), Money::fromUnits(c.totalOfFirst));
        // Holds for sales too: the ordered price comes from the cost, 6, and not from the sale
        // price of 10.
        EXPECT_EQ(money(got[0].value(u"Prcped"_s)), Money::fromUnits(6));   // ordered at cost
        EXPECT_EQ(money(got[0].value(u"Prccus"_s)), Money::fromUnits(6));
        EXPECT_EQ(got[0].value(u"entsai"_s).toString(), QString::fromLatin1(c.entsai));
        // Merging must raise the ordered quantity together with the quantity; a repeated purchase
        // line takes the next item number instead.
        if (c.lines == 1) {
            EXPECT_EQ(money(got[0].value(u"Quanti"_s)), Money::fromUnits(2));
            EXPECT_EQ(money(got[0].value(u"Qtdped"_s)), Money::fromUnits(2));
        } else {
            EXPECT_EQ(money(got[1].value(u"ITENS"_s)), Money::fromUnits(2));
        }
        // The quantity is summed over the lines of the bar code: one line of 2 and two lines of 1
        // both give 2.
        EXPECT_EQ(produtos().GetDocumentItemQuantity(k, u"789"_s), Money::fromUnits(2));
    }
}

// Covers a document that already holds the bar code twice when merging is switched back on, and a
// match by internal code.
TEST_F(ProductsModule, TheQuantityGoesIntoOneLine)
{
    const TdmProdutos::DocKey k{u"01"_s, u"000009"_s, kWhen, 3};
    // two lines of the bar code, keyed while the parameter was on
    setParameter(u"WJXPermiteItemDuplicadonaCompra"_s, 1);
    produtos().AddDocumentItem(k, item(u"789"_s, u"000001"_s));
    produtos().AddDocumentItem(k, item(u"789"_s, u"000001"_s));
    setParameter(u"WJXPermiteItemDuplicadonaCompra"_s, 0);
    // Two lines now match. An update by bar code alone would raise both and make the document's
    // quantity 4; the right result is 2 + 1 = 3, with the first line taking the unit.
    produtos().AddDocumentItem(k, item(u"789"_s, u"000001"_s));
    EXPECT_EQ(produtos().GetDocumentItemQuantity(k, u"789"_s), Money::fromUnits(3));
    QList<QSqlRecord> got = lines(k);
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(money(got[0].value(u"Quanti"_s)), Money::fromUnits(2));
    EXPECT_EQ(money(got[1].value(u"Quanti"_s)), Money::fromUnits(1));

    // a line found by its internal code alone takes the quantity too
    const TdmProdutos::DocKey other{u"01"_s, u"000010"_s, kWhen, 1};
    // The two items share the internal code 000002 but not the bar code, so only the internal code
    // can bring the second into the first one's line.
    produtos().AddDocumentItem(other, item(u"OLD"_s, u"000002"_s));
    produtos().AddDocumentItem(other, item(u"NEW"_s, u"000002"_s));
    got = lines(other);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(money(got[0].value(u"Quanti"_s)), Money::fromUnits(2));
}

TEST_F(ProductsModule, ItemNumbersFollowTheHighestItem)
{
    const TdmProdutos::DocKey k{u"01"_s, u"000001"_s, kWhen, 1};
    // The gap between 2 and 5 tells the highest item from a count of lines: 5 + 1 = 6, where
    // counting three lines would give 4.
    for (int itens : {1, 2, 5})
        insertRow(u"Iteven"_s, {{u"Numnfi"_s, k.number}, {u"Codloj"_s, k.store}, {u"DTASAI"_s, kWhen}, {u"Status"_s, 1},
                                {u"ITENS"_s, m(itens)}, {u"Codprd"_s, u"X%1"_s.arg(itens)}});
    EXPECT_EQ(produtos().NextDocumentItemNumber(k), 6);
    // The same store, date and status under another number is another document, so the lines above
    // must not count.
    EXPECT_EQ(produtos().NextDocumentItemNumber({u"01"_s, u"000002"_s, kWhen, 1}), 1);
}

TEST_F(ProductsModule, NextLineCodeFollowsTheHighestNumericCode)
{
    EXPECT_EQ(produtos().NextLineCode(), 1);
    // "ABC" and "12A" are not all digits and must be passed over rather than make the conversion
    // fail. The highest left is 000123, so the next is 124, returned as a number without the
    // leading zeros.
    for (const char* code : {"000007", "ABC", "000123", "12A"})
        insertRow(u"Linhas"_s, {{u"Codlin"_s, QString::fromLatin1(code)}, {u"Nomlin"_s, u"X"_s}});
    EXPECT_EQ(produtos().NextLineCode(), 124);
}

TEST_F(ProductsModule, SmallLookups)
{
    // The asterisk is put on the line name and on one reference as well as on one size, to show
    // that only the size makes a bar code inactive.
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"L1"_s}, {u"Nomlin"_s, u"*CAMISA"_s}});
    insertRow(u"Modelo"_s, {{u"Codmod"_s, u"M1"_s}, {u"Codlin"_s, u"L1"_s}, {u"Reffab"_s, u"*R10"_s}, {u"Descor"_s, u"AZUL"_s},
                            {u"DesMaterial"_s, u"ALGODAO"_s}});
    // This model is given no material, which is what leaves the description of A3 empty.
    insertRow(u"Modelo"_s, {{u"Codmod"_s, u"M2"_s}, {u"Codlin"_s, u"L1"_s}, {u"Reffab"_s, u"R20"_s}, {u"Descor"_s, u"VERDE"_s}});
    insertRow(u"Prodto"_s, {{u"Codprd"_s, u"A1"_s}, {u"Cod_Produto"_s, u"P1"_s}, {u"Codlin"_s, u"L1"_s}, {u"CodMod"_s, u"M1"_s},
                            {u"Codtam"_s, u"G"_s}});
    insertRow(u"Prodto"_s, {{u"Codprd"_s, u"A2"_s}, {u"Cod_Produto"_s, u"P2"_s}, {u"Codlin"_s, u"L1"_s}, {u"CodMod"_s, u"M1"_s},
                            {u"Codtam"_s, u"*GG"_s}});
    insertRow(u"Prodto"_s, {{u"Codprd"_s, u"A3"_s}, {u"Cod_Produto"_s, u"P3"_s}, {u"Codlin"_s, u"L1"_s}, {u"CodMod"_s, u"M2"_s},
                            {u"Codtam"_s, u"P"_s}});
    insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, u"A1"_s}, {u"Cod_Produto"_s, u"P1"_s}, {u"Atual"_s, m(7)}});

    // One code is put to all five lookups. The line lookup takes a bar code or an internal code,
    // while the others take one kind only, so P2 has a line but neither a known bar code nor a
    // description.
    struct Case {
        QString code;
        bool inactive, codeExists, idExists;
        QString line, description;
    };
    const Case cases[] = {
        // line name and reference begin with "*", the size does not
        {u"A1"_s, false, true, false, u"L1"_s, u"*CAMISA *R10 ALGODAO AZUL G"_s},
        {u"A2"_s, true, true, false, u"L1"_s, u"*CAMISA *R10 ALGODAO AZUL *GG"_s},
        {u"A3"_s, false, true, false, u"L1"_s, QString()},      // the model has no material
        {u"P2"_s, false, false, true, u"L1"_s, QString()},      // an internal code
        {u"NOPE"_s, false, false, false, QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        EXPECT_EQ(produtos().IsBarcodeInactive(c.code), c.inactive);
        EXPECT_EQ(produtos().ProductCodeExists(c.code), c.codeExists);
        EXPECT_EQ(produtos().ProductIdExists(c.code), c.idExists);
        EXPECT_EQ(produtos().GetProductLineCode(c.code), c.line);
        EXPECT_EQ(produtos().OpenModelSizeList(c.code), c.description);
    }
    EXPECT_EQ(produtos().GetStoreStock(u"01"_s, u"A1"_s), Money::fromUnits(7));
    // GetStoreStock turns a missing row into zero, unlike OpenProductWithStock further down, which
    // leaves the column null.
    EXPECT_EQ(produtos().GetStoreStock(u"02"_s, u"A1"_s), Money());   // no stock row there
    // the product with the store's row, and one without a row in the store
    ASSERT_EQ(produtos().OpenProductWithStock(u"P1"_s, u"01"_s), 1);
    EXPECT_EQ(money(produtos().qry().first().value(u"Atual"_s)), Money::fromUnits(7));
    // A3 has no stock row at all and must still be returned. Its Atual is null, so a caller can
    // tell "no row" from a stock of zero.
    ASSERT_EQ(produtos().OpenProductWithStock(u"A3"_s, u"01"_s), 1);
    EXPECT_TRUE(produtos().qry().first().isNull(u"Atual"_s));
}

// Fills the tables with the old code, renames it once and counts the rows that hold the new code.
// A second part renames lines whose bar codes are of another kind.
TEST_F(ProductsModule, RenamingALineCodeReachesEveryPlaceItIsKept)
{
    const QString from = u"000010"_s, to = u"000020"_s;
    // For 000010 this is "20", then 0000000010, then the EAN-13 check digit: the weighted sum is 2
    // + 1 = 3, so the digit is 7 and the code 2000000000107. The code 000020 gives 2000000000206.
    const QString internal = TdmProdutos::InternalBarcode(from);
    plain(from, internal, u"CAMISA"_s, {u"01"_s, u"02"_s});
    // A second line with a typed bar code, there to show that the rename leaves other lines alone.
    plain(u"000011"_s, u"7891234567895"_s, u"CALCA"_s);
    insertRow(u"especifica"_s, {{u"codlin"_s, from}, {u"aplicacao"_s, u"USO GERAL"_s}});
    insertRow(u"Iteven"_s, {{u"Numnfi"_s, u"000001"_s}, {u"Codloj"_s, u"01"_s}, {u"DTASAI"_s, kWhen}, {u"Status"_s, 1}, {u"ITENS"_s, 1},
                            {u"Codprd"_s, internal}, {u"CODLIN"_s, from}, {u"codigopadrao"_s, from}});
    insertRow(u"tbInventario02"_s, {{u"CODEMP"_s, u"0001"_s}, {u"DTAINV"_s, kWhen}, {u"C_INV"_s, u"00000001"_s}, {u"Codprd"_s, internal},
                                    {u"CODLIN"_s, from}, {u"Cod_Produto"_s, from}});
    // The renamed line is the kit's idInsumo here and 000011 its idProduto, so the two renames of
    // this test reach one column each.
    insertRow(u"LinhasKit"_s, {{u"idProduto"_s, u"000011"_s}, {u"idInsumo"_s, from}, {u"quantidade"_s, m(1)}});
    insertRow(u"tbMovEstoq"_s, {{u"ID_Mov"_s, 1}, {u"Codemp"_s, u"0001"_s}, {u"Codprd"_s, internal}, {u"Cod_Produto"_s, from}});

    produtos().RenameLineCode(from, to);

    const QString renamedBarcode = TdmProdutos::InternalBarcode(to);
    struct Where {
        const char* table;
        const char* column;
        QString value;
        int rows;
    };
    // No row holds the new code beforehand, so each count comes from the rename alone. Estoq
    // expects 2 because the line was set up in two stores.
    const Where expected[] = {
        {"Linhas", "Codlin", to, 1},          {"Linhas", "Codprd", renamedBarcode, 1},
        {"Modelo", "Codmod", to, 1},          {"Modelo", "Codlin", to, 1},
        {"Prodto", "Codlin", to, 1},          {"Prodto", "Cod_Produto", to, 1},
        {"Prodto", "Codprd", renamedBarcode, 1}, {"Estoq", "Cod_Produto", to, 2},
        {"Estoq", "Codlin", to, 2},           {"Estoq", "Codprd", renamedBarcode, 2},
        {"Iteven", "CODLIN", to, 1},          {"Iteven", "codigopadrao", to, 1},
        {"Iteven", "Codprd", renamedBarcode, 1}, {"tbInventario02", "CODLIN", to, 1},
        {"tbInventario02", "Cod_Produto", to, 1}, {"especifica", "codlin", to, 1},
        {"LinhasKit", "idInsumo", to, 1},     {"tbMovEstoq", "Cod_Produto", to, 1},
        {"tbMovEstoq", "Codprd", renamedBarcode, 1},
    };
    for (const Where& w : expected) {
        SCOPED_TRACE(std::string(w.table) + "." + w.column);
        // Table and column names cannot be bound, so they are joined in from the fixed list above;
        // the value itself is bound.
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(w.table) + u" WHERE "_s + QString::fromLatin1(w.column)
                            + u" = ?"_s,
                        {w.value})
                      .toInt(),
                  w.rows);
    }
    // the other line is untouched, its typed bar code too
    EXPECT_EQ(value(u"SELECT Codprd FROM Prodto WHERE Codlin = '000011'"_s).toString(), u"7891234567895"_s);
    // The old code must be gone, which shows that the line was renamed and not copied.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Linhas WHERE Codlin = ?"_s, {from}).toInt(), 0);

    // a bar code that is the line code itself follows it; a typed one stays
    plain(u"000030"_s, u"000030"_s, u"BONE"_s);
    // The bar code equals the old line code here, so it becomes 000031 itself and not the internal
    // bar code of 000031.
    produtos().RenameLineCode(u"000030"_s, u"000031"_s);
    EXPECT_EQ(value(u"SELECT Codprd FROM Prodto WHERE Codlin = '000031'"_s).toString(), u"000031"_s);
    produtos().RenameLineCode(u"000011"_s, u"000012"_s);
    EXPECT_EQ(value(u"SELECT Codprd FROM Prodto WHERE Codlin = '000012'"_s).toString(), u"7891234567895"_s);
    // The only kit row, so no filter is needed: its idProduto followed the rename from 000011 to
    // 000012.
    EXPECT_EQ(value(u"SELECT idProduto FROM LinhasKit"_s).toString(), u"000012"_s);
}

// Each refused rename must throw ProductError and leave the rows as they were. The cases share one
// set of rows, so a rename that got through would also upset the cases after it.
TEST_F(ProductsModule, ARenameThatCannotBeDoneChangesNothing)
{
    plain(u"000010"_s, u"789"_s, u"CAMISA"_s);
    plain(u"000011"_s, u"790"_s, u"CALCA"_s);
    insertRow(u"Prodto"_s, {{u"Codprd"_s, u"791"_s}, {u"Codlin"_s, u"000099"_s}, {u"Cod_Produto"_s, u"000050"_s}});
    struct Case {
        const char* what;
        QString from, to;
    };
    // Each case breaks one rule. "0000010" has seven characters, one above the limit; 000077 was
    // never inserted as a line.
    const Case cases[] = {
        {"empty", u"000010"_s, u""_s},
        {"unchanged", u"000010"_s, u"000010"_s},
        {"too long", u"000010"_s, u"0000010"_s},
        {"no such line", u"000077"_s, u"000078"_s},
        {"a line's code", u"000010"_s, u"000011"_s},
        {"a product's internal code", u"000010"_s, u"000050"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(produtos().RenameLineCode(c.from, c.to), ProductError);
        // Product and stock are checked apart, so a rename that stopped after changing one table
        // would show up.
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM Prodto WHERE Codlin = '000010' AND Cod_Produto = '000010'"_s).toInt(), 1);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM Estoq WHERE Codlin = '000010'"_s).toInt(), 1);
    }
}

TEST_F(ProductsModule, TheSaleOperationOfTheAttendancePrograms)
{
    // The record is still empty here, so the type falls back to "S".
    EXPECT_EQ(produtos().SaleOperationType(), u"S"_s);
    // Written straight into the shared record after the module was made: the module has to read it
    // at each call and not keep a copy from its construction. The fixture's TearDown empties it
    // again.
    currentSale().WorkRecord.tipoNatureza = u"E"_s;
    currentSale().WorkRecord.natureza = u"1202"_s;
    EXPECT_EQ(produtos().SaleOperationType(), u"E"_s);
    EXPECT_EQ(produtos().sp_Temp_().natureza, u"1202"_s);
}

// Opens the price table, the store list and one analysis routine with real parameters; the four
// stock and inventory datasets are only checked to be procedures.
TEST_F(ProductsModule, ReportDatasetsOpenWithTheirParameters)
{
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Nomfan"_s, u"CENTRO"_s}});
    insertRow(u"Marcas"_s, {{u"Codmar"_s, u"01"_s}, {u"Descri"_s, u"ACME"_s}});
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"L1"_s}, {u"Nomlin"_s, u"CAFÉ"_s}, {u"Codmar"_s, u"01"_s}});
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"L2"_s}, {u"Nomlin"_s, u"*CAFE VELHO"_s}});
    // No Modelo row is inserted for these products, so the price table must also list a product
    // without a model when the Reffab pattern is "%".
    for (const char* p : {"L1", "L2"}) {
        const QString code = QString::fromLatin1(p);
        insertRow(u"Prodto"_s, {{u"Codprd"_s, code}, {u"Codlin"_s, code}, {u"Cod_Produto"_s, code}});
        insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, code}, {u"Cod_Produto"_s, code}, {u"Atual"_s, m(3)},
                               {u"PrecoVenda"_s, m(9)}});
    }
    Dataset& prices = produtos().dataset(u"qrTabela_Preco"_s);
    // The pattern is lower case without an accent and the line is named "CAFÉ", so the match has
    // to ignore both case and accents. Only the store is compared exactly; "%" leaves a column
    // open.
    const QVariantMap all{{u"LOJA"_s, u"01"_s}, {u"LINHA"_s, u"%cafe%"_s}, {u"Reffab"_s, u"%"_s}, {u"Depto"_s, u"%"_s},
                          {u"GRUPO"_s, u"%"_s}, {u"MARCA"_s, u"%"_s}, {u"RAZSOCI"_s, u"%"_s}};
    ASSERT_EQ(prices.Open(all), 1);   // the inactive line is left out
    EXPECT_EQ(prices.value(0, u"CODPRD"_s).toString(), u"L1"_s);
    EXPECT_EQ(prices.value(0, u"DESCRI"_s).toString(), u"ACME"_s);
    EXPECT_EQ(money(prices.value(0, u"PrecoVenda"_s)), Money::fromUnits(9));
    for (const char* name : {"sp_Itens_Estoque", "Sp_Itens_Estoque_Vestrane", "sp_Itens_Inventario", "sp_Itens_InvRes"})
        EXPECT_TRUE(produtos().dataset(QString::fromLatin1(name)).isProcedure()) << name;

    // A local module also becomes the one instance() returns, until the end of the test destroys
    // it.
    TdmVestrane vestrane(nucleo());
    ASSERT_EQ(vestrane.dataset(u"qrLojas"_s).Open(), 1);
    EXPECT_EQ(vestrane.dataset(u"qrLojas"_s).value(0, u"Estabelecimento"_s).toString(), u"0001-CENTRO"_s);
    // No sales exist, so any row count will do: the point is that the routine is found by name,
    // through the caller installed in SetUp, and takes these four parameters.
    EXPECT_GE(vestrane.dataset(u"sp_Analisa_Modelo_Produtos"_s)
                  .Open({{u"DI"_s, QDate(2026, 1, 1)}, {u"DF"_s, QDate(2026, 1, 31)}, {u"Loja"_s, u"01"_s}, {u"Linha"_s, u"L1"_s}}),
              0);
    // The column names are given in mixed case, since the lookup must not depend on how a routine
    // spells them.
    EXPECT_EQ(TdmVestrane::DisplayMask(u"Qtdest"_s), u"###,###,##0.###"_s);
    EXPECT_EQ(TdmVestrane::DisplayMask(u"Sugestao"_s), u"###,###,##0"_s);
}

TEST_F(ProductsModule, SalesTotalOfAStore)
{
    // (store, number, day, issued, cancelled, paid, change)
    struct Sale {
        const char* store;
        const char* number;
        int day;
        int issued, cancelled;
        int paid, change;
    };
    // Each sale left out of store 01's total fails one condition only, so a lost condition changes
    // the sum by an amount that points to it: 70 for an unissued or cancelled sale, 40 for the one
    // of the 9th.
    const Sale sales[] = {
        {"01", "000001", 2, 1, 0, 100, 10},   // 90
        {"01", "000002", 3, 1, 0, 50, 50},    // nothing paid net: left out
        {"02", "000003", 3, 1, 0, 30, 0},     // another store
        {"01", "000004", 3, 0, 0, 70, 0},     // not issued
        {"01", "000005", 3, 1, 1, 70, 0},     // cancelled
        {"01", "000006", 9, 1, 0, 40, 0},     // outside the period
    };
    for (const Sale& s : sales) {
        // An afternoon time matters: a period ending at midnight of 3 March would lose the sales
        // of that day. Document and payment get the same moment because the query joins them on
        // the date too.
        const QDateTime when(QDate(2026, 3, s.day), QTime(15, 30));
        insertRow(u"Notven"_s, {{u"Numnfi"_s, QString::fromLatin1(s.number)}, {u"Codloj"_s, QString::fromLatin1(s.store)},
                                {u"Dtanfi"_s, when}, {u"Status"_s, 1}, {u"Cupom"_s, s.issued}, {u"Cancelado"_s, s.cancelled}});
        insertRow(u"Notven3"_s, {{u"Numnfi"_s, QString::fromLatin1(s.number)}, {u"Codloj"_s, QString::fromLatin1(s.store)},
                                 {u"Dtanfi"_s, when}, {u"Item"_s, 1}, {u"Codope"_s, u"001"_s}, {u"Vlrpag"_s, m(s.paid)},
                                 {u"Troco"_s, m(s.change)}});
    }
    TdmVestrane vestrane(nucleo());
    struct Case {
        QString store;
        int from, to, total;
    };
    // All stores give 90 + 30 = 120, for the empty code and for "00" alike. From the 4th to the
    // 8th no row matches, and the empty sum must read as zero.
    const Case cases[] = {
        {u"01"_s, 1, 3, 90},     // the last day is read whole
        {u"02"_s, 1, 3, 30},
        {u""_s, 1, 3, 120},      // every store
        {u"00"_s, 1, 3, 120},
        {u"01"_s, 4, 8, 0},      // no issued sale: 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store.toStdString() + " " + std::to_string(c.from));
        EXPECT_EQ(vestrane.Total_Venda_Estabelecimento(c.store, QDate(2026, 3, c.from), QDate(2026, 3, c.to)),
                  Money::fromUnits(c.total));
    }
}
