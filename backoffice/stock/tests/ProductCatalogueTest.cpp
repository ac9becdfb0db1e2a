// The product module's lookups, lines, code change and catalogue searches.

#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/Money.h"

using namespace Qt::StringLiterals;

namespace {
// Checks the lookups, line and code changes and searches of TdtmProduto against a small catalogue
// that each test builds in the fixture's database. The helpers write rows that refer to one
// another: a product names its line and model, a line its brand, group and segment, and stock and
// sales name the product by bar code. Brand, group and segment exist once basics() has run, so
// tests that expect a brand name or the segment's commission call it. Results are read from the
// row sets of the TdtmProduto object, which the next call of the same search fills anew.
QVariant m(qint64 units) { return Money::fromUnits(units).toDb(); }
Money money(const QVariant& v) { return Money::fromDb(v); }
} // namespace

// A product has two codes here: codprd is the bar code and id the internal Cod_Produto. The
// helpers take them in that order, and since both are strings, swapped arguments would still
// compile.
class ProductCatalogue : public BackOfficeTest {
protected:
    // codprd is the bar code kept on the line's own row, apart from the one in Prodto. The default
    // brand and the fixed group and segment are the codes 01 that basics() writes.
    void line(const QString& codlin, const QString& name, const QString& reffab = u"REF"_s, const QString& codprd = QString(),
              const QString& brand = u"01"_s)
    {
        insertRow(u"Linhas"_s, {{u"Codlin"_s, codlin}, {u"Nomlin"_s, name}, {u"Reffab"_s, reffab}, {u"Codprd"_s, codprd},
                                {u"Und"_s, u"UN"_s}, {u"Codmar"_s, brand}, {u"Codgrp"_s, u"01"_s}, {u"Codseg"_s, u"01"_s}});
    }
    void model(const QString& codmod, const QString& codlin, const QString& reffab, const QString& colour)
    {
        insertRow(u"Modelo"_s, {{u"Codmod"_s, codmod}, {u"Codlin"_s, codlin}, {u"Reffab"_s, reffab}, {u"Descor"_s, colour}});
    }
    // Later tests count on the fixed values: the commission of 3 can be told from the segment's 5,
    // and DescMaximo 10 is the percentage taken off the price levels.
    void product(const QString& codprd, const QString& id, const QString& codlin, const QString& codmod = QString(),
                 const QString& size = QString())
    {
        insertRow(u"Prodto"_s, {{u"Codprd"_s, codprd}, {u"Cod_Produto"_s, id}, {u"Codlin"_s, codlin}, {u"CodMod"_s, codmod},
                                {u"Codtam"_s, size}, {u"QtdCaixa"_s, m(1)}, {u"Comissao"_s, m(3)}, {u"DescMaximo"_s, m(10)},
                                {u"Promocao"_s, 0}});
    }
    void stock(const QString& store, const QString& codprd, const QString& id, qint64 atual, qint64 price = 10)
    {
        // The prices all derive from one argument: 20 gives a purchase price of 10 and sale prices
        // of 20, 19 and 18. The halving is integer division, so 15 would give 7.
        insertRow(u"Estoq"_s, {{u"Codloj"_s, store}, {u"Codprd"_s, codprd}, {u"Cod_Produto"_s, id}, {u"Atual"_s, m(atual)},
                               {u"PrecoCompra"_s, m(price / 2)}, {u"PrecoVenda"_s, m(price)}, {u"PrecoVenda2"_s, m(price - 1)},
                               {u"PrecoVenda3"_s, m(price - 2)}});
    }
    // Company codes have four digits while stock rows use two: 0002 supplies the nickname for the
    // stock of store 02.
    void company(const QString& code, const QString& nickname)
    {
        insertRow(u"Empresas"_s, {{u"Codemp"_s, code}, {u"Apelido"_s, nickname}});
    }
    // A sale of the store: its header and one exit item.
    void sale(const QString& number, const QString& codprd, qint64 quantity, int cancelled, int issued)
    {
        // cancelled and issued are written to the header alone, so the items by themselves do not
        // tell an open pre-sale from a cancelled or issued one.
        const QDateTime when(QDate(2026, 3, 2), QTime(10, 0));
        insertRow(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, when}, {u"Status"_s, 1},
                                {u"Cancelado"_s, cancelled}, {u"Cupom"_s, issued}});
        insertRow(u"Iteven"_s, {{u"Numnfi"_s, number}, {u"Codloj"_s, u"01"_s}, {u"DTASAI"_s, when}, {u"Status"_s, 1},
                                {u"Codprd"_s, codprd}, {u"Quanti"_s, m(quantity)}, {u"entsai"_s, u"S"_s}, {u"ITENS"_s, 1}});
    }
    // The supplier F1 and the commission of 5 set here are expected again in the supplier brand
    // and product search checks.
    void basics()
    {
        insertRow(u"Marcas"_s, {{u"Codmar"_s, u"01"_s}, {u"Descri"_s, u"ACME"_s}, {u"Codforn"_s, u"F1"_s}});
        insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"01"_s}, {u"Desgrp"_s, u"SETOR"_s}, {u"Subtrib"_s, u"N"_s}});
        insertRow(u"Segmento"_s, {{u"Codseg"_s, u"01"_s}, {u"Nomseg"_s, u"DEPTO"_s}, {u"VlrComissao"_s, m(5)}});
    }
};

TEST_F(ProductCatalogue, LookupsByInternalId)
{
    line(u"L1"_s, u"CAMISA"_s);
    model(u"M1"_s, u"L1"_s, u"R-10"_s, u"AZUL"_s);
    // The bar code differs from the internal id, and the model's reference R-10 from the line's
    // default REF, so a lookup that reads the wrong column shows up.
    product(u"789"_s, u"P1"_s, u"L1"_s, u"M1"_s, u"G"_s);
    TdtmProduto p(nucleo());
    struct Case {
        QString id, codprd, name, reference, colour, size, unit, description;
    };
    const Case cases[] = {
        {u"P1"_s, u"789"_s, u"CAMISA"_s, u"R-10"_s, u"AZUL"_s, u"G"_s, u"UN"_s, u"CAMISA R-10 AZUL G"_s},
        {u"NOPE"_s, QString(), QString(), QString(), QString(), QString(), QString(), u"   "_s},
    };
    // An unknown id yields empty strings and no exception. The description still joins its four
    // empty parts with single spaces, which leaves three spaces.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(p.GetCodprdByProductId(c.id), c.codprd);
        EXPECT_EQ(p.GetLineNameByProductId(c.id), c.name);
        EXPECT_EQ(p.GetReferenceByProductId(c.id), c.reference);
        EXPECT_EQ(p.GetColourByProductId(c.id), c.colour);
        EXPECT_EQ(p.GetSizeByProductId(c.id), c.size);
        EXPECT_EQ(p.GetUnitByProductId(c.id), c.unit);
        EXPECT_EQ(p.GetProductDescription(c.id), c.description);
    }
}

TEST_F(ProductCatalogue, InactiveLines)
{
    // A star and 69 letters make 70 characters, long enough to show the cut to 60 on reactivation.
    const QString longName = u"*"_s + QString(69, u'N');
    line(u"L1"_s, u"*CALCA"_s);
    line(u"L2"_s, u"BLUSA"_s);
    line(u"L3"_s, longName);
    product(u"111"_s, u"P1"_s, u"L1"_s);
    product(u"222"_s, u"P2"_s, u"L2"_s);
    TdtmProduto p(nucleo());

    // both patterns empty: exactly the inactive lines
    EXPECT_EQ(p.OpenInactiveLines(QString(), QString()), 2);
    EXPECT_EQ(p.qryInativos().at(0).value(u"codlin"_s).toString(), u"L1"_s);
    // a line code of an inactive line counts, even when it is no bar code
    EXPECT_TRUE(p.IsBarcodeInactive(u"L1"_s));
    // The bar code is judged through its line: 111 belongs to L1, whose name begins with a star.
    EXPECT_TRUE(p.IsBarcodeInactive(u"111"_s));
    EXPECT_FALSE(p.IsBarcodeInactive(u"222"_s));

    // Marking puts a star before Nomlin, and product 222 turns inactive through its line.
    p.MarkLineInactive(u"L2"_s);
    EXPECT_EQ(value(u"select Nomlin from Linhas where Codlin = 'L2'"_s).toString(), u"*BLUSA"_s);
    EXPECT_TRUE(p.IsBarcodeInactive(u"222"_s));
    p.ReactivateLine(u"L1"_s);
    p.ReactivateLine(u"L3"_s);
    EXPECT_EQ(value(u"select Nomlin from Linhas where Codlin = 'L1'"_s).toString(), u"CALCA"_s);
    // Reactivation drops the star and keeps at most 60 characters, so 69 letters become 60.
    EXPECT_EQ(value(u"select Nomlin from Linhas where Codlin = 'L3'"_s).toString(), longName.mid(1, 60));
}

TEST_F(ProductCatalogue, CodeChangeUpdatesEveryTableOrNothing)
{
    // The line gets the bar code too, so that Linhas has a row to update when the code changes.
    line(u"L1"_s, u"CAMISA"_s, u"REF"_s, u"111"_s);
    product(u"111"_s, u"P1"_s, u"L1"_s);
    product(u"333"_s, u"P3"_s, u"L1"_s);
    stock(u"01"_s, u"111"_s, u"P1"_s, 5);
    stock(u"02"_s, u"111"_s, u"P1"_s, 1);
    sale(u"000001"_s, u"111"_s, 1, 0, 1);
    insertRow(u"tbMovEstoq"_s, {{u"ID_Mov"_s, 1}, {u"Codemp"_s, u"0001"_s}, {u"Codprd"_s, u"111"_s}});
    insertRow(u"tbProdutoPrecoAlterado"_s, {{u"CodBarra"_s, u"111"_s}, {u"idLoja"_s, u"01"_s}});
    TdtmProduto p(nucleo());

    // refused: a code in use, an empty one, an unknown product; nothing changes
    for (const auto& [from, to] : {std::pair{u"111"_s, u"333"_s}, std::pair{u"111"_s, u""_s}, std::pair{u"999"_s, u"555"_s}}) {
        SCOPED_TRACE((from + u" -> "_s + to).toStdString());
        EXPECT_THROW(p.ChangeProductCode(from, to), ProductError);
        // The two rows are the stock of stores 01 and 02. They must still carry 111 after each
        // refusal, or the successful change below would start from altered data.
        EXPECT_EQ(value(u"select count(*) from Estoq where Codprd = '111'"_s).toInt(), 2);
    }

    p.ChangeProductCode(u"111"_s, u"555"_s);
    // Each of these tables was given a row with 111 above. Asking for none of the old code and
    // some of the new catches both a skipped table and a lost row.
    for (const char* t : {"Prodto", "Estoq", "Iteven", "tbMovEstoq", "Linhas"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(value(u"select count(*) from "_s + QLatin1StringView(t) + u" where Codprd = '111'"_s).toInt(), 0);
        EXPECT_GT(value(u"select count(*) from "_s + QLatin1StringView(t) + u" where Codprd = '555'"_s).toInt(), 0);
    }
    // The code sits in the column CodBarra in this table, so it cannot share the loop above.
    EXPECT_EQ(value(u"select count(*) from tbProdutoPrecoAlterado where CodBarra = '555'"_s).toInt(), 1);
    // P3 has a code of its own and shares the line L1, which shows that the change follows the bar
    // code and not the line.
    EXPECT_EQ(value(u"select count(*) from Prodto where Codprd = '333'"_s).toInt(), 1);
}

TEST_F(ProductCatalogue, OpenPreSalesAreReservedStock)
{
    basics();
    line(u"L1"_s, u"CAFÉ"_s, u"REF"_s, u"111"_s);
    product(u"111"_s, u"P1"_s, u"L1"_s);
    line(u"L2"_s, u"ACUCAR"_s, u"REF"_s, u"222"_s);
    product(u"222"_s, u"P2"_s, u"L2"_s);
    line(u"L3"_s, u"SAL"_s, u"REF"_s, u"333"_s);
    product(u"333"_s, u"P3"_s, u"L3"_s);
    stock(u"01"_s, u"111"_s, u"P1"_s, 5);
    // With 5 for L1, -1 for L2 and no stock row for L3, the three products stand for positive,
    // negative and zero stock.
    stock(u"01"_s, u"222"_s, u"P2"_s, -1);
    sale(u"000001"_s, u"111"_s, 2, 0, 0);   // open pre-sale
    sale(u"000002"_s, u"111"_s, 4, 1, 0);   // cancelled: counts nothing
    sale(u"000003"_s, u"111"_s, 7, 0, 1);   // issued: counts nothing
    TdtmProduto p(nucleo());

    TdtmProduto::ProductSearch s;
    // Pv accepts a line code, as here, and a bar code, as in the price test.
    s.Pv = u"L1"_s;
    ASSERT_EQ(p.OpenProductSearch(s), 1);
    const QSqlRecord& r = p.qrProduto().first();
    EXPECT_EQ(money(r.value(u"Atual"_s)), Money::fromUnits(5));
    // Just the open pre-sale of 2 is reserved; with the cancelled and issued sales it would be 2 +
    // 4 + 7 = 13. What is available is then 5 - 2 = 3.
    EXPECT_EQ(money(r.value(u"Reserva"_s)), Money::fromUnits(2));
    EXPECT_EQ(money(r.value(u"Disponivel"_s)), Money::fromUnits(3));
    EXPECT_EQ(money(r.value(u"Precoatacado"_s)), Money::fromUnits(9));
    EXPECT_EQ(r.value(u"Produto"_s).toString(), u"CAFÉ REF (ACME)"_s);
    // The commission comes from the segment's VlrComissao, not from the 3 on the product.
    EXPECT_EQ(money(r.value(u"Comissao"_s)), Money::fromUnits(5));

    // by the other filters, case and accents aside; a product without a stock row has Atual 0
    struct Case {
        const char* name;
        int negativos, zerados, positivos;
        QStringList lines;
    };
    const Case cases[] = {
        {"all", 0, 0, 0, {u"L2"_s, u"L1"_s, u"L3"_s}},
        {"negative wins over zero", 1, 1, 0, {u"L2"_s}},
        {"zero", 0, 1, 0, {u"L3"_s}},
        {"positive", 0, 0, 1, {u"L1"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TdtmProduto::ProductSearch f;
        f.Negativos = c.negativos;
        f.Zerados = c.zerados;
        f.Positivos = c.positivos;
        p.OpenProductSearch(f);
        QStringList got;
        for (const QSqlRecord& x : p.qrProduto())
            got << x.value(u"Codlin"_s).toString();
        // Comparing lists checks the order as well: ACUCAR, CAFÉ, SAL, by name and not by line
        // code.
        EXPECT_EQ(got, c.lines);
    }
    TdtmProduto::ProductSearch byName;
    byName.L = u"%cafe%"_s;
    ASSERT_EQ(p.OpenProductSearch(byName), 1);
    EXPECT_EQ(p.qrProduto().first().value(u"Codlin"_s).toString(), u"L1"_s);
}

TEST_F(ProductCatalogue, SearchRowsCarryTheScreensColumns)
{
    // every row in the shape of the first: the box quantity and the second
    // price give way to the wholesale price, last; the quantities exact
    basics();
    line(u"L1"_s, u"ACUCAR"_s, u"REF"_s, u"111"_s);
    product(u"111"_s, u"P1"_s, u"L1"_s);
    line(u"L2"_s, u"CAFE"_s, u"REF"_s, u"222"_s);
    product(u"222"_s, u"P2"_s, u"L2"_s);
    stock(u"01"_s, u"111"_s, u"P1"_s, 5);
    sale(u"000001"_s, u"111"_s, 2, 0, 0);
    TdtmProduto p(nucleo());
    // An empty search sets no limit, so both products come, sorted by name; the checks by position
    // below depend on that order.
    ASSERT_EQ(p.OpenProductSearch(TdtmProduto::ProductSearch()), 2);
    for (const QSqlRecord& r : p.qrProduto()) {
        SCOPED_TRACE(r.value(u"Codlin"_s).toString().toStdString());
        EXPECT_EQ(r.indexOf(u"qtdcaixa_"_s), -1);
        EXPECT_EQ(r.indexOf(u"precovenda2_"_s), -1);
        EXPECT_EQ(r.fieldName(r.count() - 1), u"Precoatacado"_s);
        // The quantities must arrive as 64-bit integers, not floating point, and this holds for L2
        // too, though it has no stock row.
        for (const char* f : {"Atual", "Reserva", "Disponivel"})
            EXPECT_EQ(r.value(QLatin1StringView(f)).typeId(), QMetaType::LongLong) << f;
    }
    const QSqlRecord& stocked = p.qrProduto().at(0);
    EXPECT_EQ(stocked.value(u"Codlin"_s).toString(), u"L1"_s);
    EXPECT_EQ(money(stocked.value(u"Disponivel"_s)), Money::fromUnits(3));
    EXPECT_EQ(money(stocked.value(u"Precoatacado"_s)), Money::fromUnits(9));
    EXPECT_EQ(stocked.value(u"Produto"_s).toString(), u"ACUCAR REF (ACME)"_s);
    // no stock row in the store: no second price, no wholesale price
    const QSqlRecord& unstocked = p.qrProduto().at(1);
    EXPECT_EQ(unstocked.value(u"Codlin"_s).toString(), u"L2"_s);
    EXPECT_EQ(money(unstocked.value(u"Disponivel"_s)), Money());
    // The missing price stays null, so it can be told from a price of zero, while the available
    // quantity above reads as zero.
    EXPECT_TRUE(unstocked.isNull(u"Precoatacado"_s));
}

TEST_F(ProductCatalogue, ClothingSearchListsOnlyProductsStockedInTheStore)
{
    basics();
    line(u"L1"_s, u"CAMISA"_s);
    model(u"M1"_s, u"L1"_s, u"R-10"_s, u"AZUL"_s);
    product(u"A1"_s, u"P1"_s, u"L1"_s, u"M1"_s, u"P"_s);
    product(u"A2"_s, u"P2"_s, u"L1"_s, u"M1"_s, u"M"_s);
    // This product has stock in store 01, so its absence from the result is due to the star before
    // its size. A2 is left out because its stock is in store 02.
    product(u"A3"_s, u"P3"_s, u"L1"_s, u"M1"_s, u"*G"_s);
    stock(u"01"_s, u"A1"_s, u"P1"_s, 3);
    stock(u"02"_s, u"A2"_s, u"P2"_s, 3);
    stock(u"01"_s, u"A3"_s, u"P3"_s, 3);
    TdtmProduto p(nucleo());
    TdtmProduto::ProductSearch s;
    // With these two settings the search differs from the default one: a product without stock in
    // the store is left out, and the text is built from the model's reference and colour and the
    // size.
    s.Tipo = 1;
    s.Segmento = 2;
    ASSERT_EQ(p.OpenProductSearch(s), 1);
    const QSqlRecord& r = p.qrProduto().first();
    EXPECT_EQ(r.value(u"Codprd"_s).toString(), u"A1"_s);
    EXPECT_EQ(r.value(u"Produto"_s).toString(), u"CAMISA R-10 AZUL P ( ACME )"_s);
    EXPECT_EQ(money(r.value(u"Comissao"_s)), Money::fromUnits(3));   // the product's, not the segment's
    EXPECT_EQ(money(r.value(u"Precoatacado"_s)), Money::fromUnits(9));
    // several filters at once, each with its own value
    struct Filters {
        const char* L;
        const char* Cor;
        const char* M;
        int rows;
    };
    // The second set swaps the colour and brand patterns. It must find nothing, so values handed
    // to the wrong filters would be noticed.
    for (const Filters& f : {Filters{"%camisa%", "%azul%", "%acme%", 1}, Filters{"%camisa%", "%acme%", "%azul%", 0}}) {
        TdtmProduto::ProductSearch x = s;
        x.L = QString::fromLatin1(f.L);
        x.Cor = QString::fromLatin1(f.Cor);
        x.M = QString::fromLatin1(f.M);
        EXPECT_EQ(p.OpenProductSearch(x), f.rows) << f.Cor;
    }
    // The same search finds its row again after one that found none, so the extra filters do not
    // stay behind.
    ASSERT_EQ(p.OpenProductSearch(s), 1);

    // P2 is an internal id, while the lookup of A1 below uses a bar code; the same call takes
    // both.
    ASSERT_EQ(p.LookupProductInStore(u"P2"_s, u"02"_s), 1);
    EXPECT_EQ(p.qry().first().value(u"codprd"_s).toString(), u"A2"_s);
    EXPECT_EQ(p.qry().first().value(u"Produto"_s).toString(), u"CAMISA R-10 AZUL M ACME"_s);
    EXPECT_EQ(p.LookupProductInStore(u"A1"_s, u"02"_s), 1);
    // A1 has no stock in store 02, yet the lookup still returns its row, with a null quantity in
    // place of zero.
    EXPECT_TRUE(p.qry().first().isNull(u"Atual"_s));

    TdtmProduto::ClothingSearch c;
    c.L = u"%camisa%"_s;
    // This search lists the three products, including the one stocked elsewhere and the one with
    // the starred size.
    EXPECT_EQ(p.OpenClothingSearch(c), 3);
    // The column codprd holds the internal id in this result, P3, not the bar code A3. Code that
    // reads it must not treat it as a bar code.
    EXPECT_EQ(p.qrPesqProduto().first().value(u"codprd"_s).toString(), u"P3"_s);   // size "*G" sorts first
}

TEST_F(ProductCatalogue, PriceLevelsAndStockByStore)
{
    basics();
    company(u"0001"_s, u"MATRIZ"_s);
    company(u"0002"_s, u"FILIAL"_s);
    line(u"L1"_s, u"CAFE"_s, u"REF"_s, u"111"_s);
    product(u"111"_s, u"P1"_s, u"L1"_s);
    stock(u"01"_s, u"111"_s, u"P1"_s, 5, 20);
    stock(u"02"_s, u"111"_s, u"P1"_s, 2, 20);
    TdtmProduto p(nucleo());
    ASSERT_EQ(p.OpenProductPrices(u"111"_s, u"01"_s), 1);
    const QSqlRecord& r = p.qrAchaPrd().first();
    EXPECT_EQ(money(r.value(u"PrcMinimoVarejo"_s)), Money::fromUnits(18));      // 20 - 10 %
    EXPECT_EQ(money(r.value(u"PrcMinimoAtacado"_s)), Money::fromCents(1710));   // 19 - 10 %
    EXPECT_EQ(money(r.value(u"PrcMinimoEspecial"_s)), Money::fromCents(1620));  // 18 - 10 %

    // The stock is asked for by internal id, whereas the prices above were asked for by bar code
    // and store.
    ASSERT_EQ(p.OpenStockByStore(u"P1"_s), 2);
    EXPECT_EQ(p.qryLstStq().at(1).value(u"Apelido"_s).toString(), u"FILIAL"_s);
    EXPECT_EQ(money(p.qryLstStq().at(1).value(u"Atual"_s)), Money::fromUnits(2));

    insertRow(u"especifica"_s, {{u"codlin"_s, u"L1"_s}, {u"aplicacao"_s, u"USO GERAL"_s}});
    TdtmProduto::ProductSearch s;
    s.Pv = u"111"_s;
    int refreshed = 0;
    p.partsSearchRefresh = [&] { ++refreshed; };
    ASSERT_EQ(p.OpenProductSearch(s), 1);
    // Moving to a row is simulated by hand with its index. The handler loads the line's especifica
    // rows and the stock by store, then tells the screen through partsSearchRefresh.
    p.qrProdutoAfterScroll(0);
    // The counter was set up before the search was opened, so a total of one also shows that
    // opening did not call the refresh.
    EXPECT_EQ(refreshed, 1);
    ASSERT_EQ(p.qryEspecifica().size(), 1);
    EXPECT_EQ(p.qryEspecifica().first().value(u"aplicacao"_s).toString(), u"USO GERAL"_s);
    EXPECT_EQ(p.qryLstStq().size(), 2);

    EXPECT_EQ(p.OpenSupplierBrands(u"F1"_s), 1);
    p.CloseSupplierBrands();
    EXPECT_FALSE(p.supplierBrandsOpen());
}

TEST_F(ProductCatalogue, StockGridByStoreAndRanges)
{
    basics();
    line(u"000010"_s, u"CAMISA"_s);
    model(u"M1"_s, u"000010"_s, u"R-10"_s, u"AZUL"_s);
    product(u"A1"_s, u"P1"_s, u"000010"_s, u"M1"_s, u"P"_s);
    product(u"A2"_s, u"P2"_s, u"000010"_s, u"M1"_s, u"M"_s);
    stock(u"01"_s, u"A1"_s, u"P1"_s, 5, 20);
    stock(u"01"_s, u"A2"_s, u"P2"_s, 50, 20);
    stock(u"02"_s, u"A1"_s, u"P1"_s, 5, 20);
    // stock() leaves the model and size out of Estoq, so they are filled in here. The statement
    // has no condition, so the three rows get size P, including that of A2.
    sql(u"update Estoq set Codmod = 'M1', Codtam = 'P'"_s);
    TdtmProduto p(nucleo());
    TdtmProduto::StockGridFilter f;
    EXPECT_EQ(p.OpenStockGrid(f), 3);
    f.Loja = u"01"_s;
    // Loja drops the row of store 02, and the upper limit of 10 drops A2 with its 50, which leaves
    // A1 with 5. The pattern spans the line's name and the model's reference, and its lower case
    // still matches.
    f.Qtd2 = Money::fromUnits(10);
    f.Desc = u"%camisa r-10%"_s;
    ASSERT_EQ(p.OpenStockGrid(f), 1);
    const QSqlRecord& r = p.qrEstoqueGrade().first();
    EXPECT_EQ(r.value(u"codprd"_s).toString(), u"A1"_s);
    EXPECT_EQ(r.value(u"marca"_s).toString(), u"ACME"_s);
    EXPECT_EQ(r.value(u"cor"_s).toString(), u"AZUL"_s);
    EXPECT_EQ(Money::fromDb(r.value(u"venda"_s)), Money::fromUnits(20));
    // The earlier filters stay set in f. The new lower bound lies just above the line code 000010,
    // so the remaining row falls out too.
    f.Cod1 = u"000011"_s;
    EXPECT_EQ(p.OpenStockGrid(f), 0);
}

TEST_F(ProductCatalogue, LookupByBarCodeOrInternalIdInEachStore)
{
    basics();
    line(u"L1"_s, u"CAMISA"_s);
    model(u"M1"_s, u"L1"_s, u"R-10"_s, u"AZUL"_s);
    // "X9" is one product's internal id and the other's bar code
    product(u"A1"_s, u"X9"_s, u"L1"_s, u"M1"_s, u"P"_s);
    product(u"X9"_s, u"Q1"_s, u"L1"_s, u"M1"_s, u"M"_s);
    stock(u"01"_s, u"A1"_s, u"X9"_s, 3);
    stock(u"02"_s, u"X9"_s, u"Q1"_s, 7);
    TdtmProduto p(nucleo());
    struct Case {
        QString code, store;
        QStringList rows;   // bar code and stock of the store, by description
    };
    // Descriptions end in the size, so M comes before P and the product with bar code X9 precedes
    // A1. X9 finds both products in either store, Q1 and A1 find one each, and an unknown code
    // finds none.
    const Case cases[] = {
        {u"X9"_s, u"01"_s, {u"X9 -"_s, u"A1 3"_s}},
        {u"X9"_s, u"02"_s, {u"X9 7"_s, u"A1 -"_s}},
        {u"Q1"_s, u"02"_s, {u"X9 7"_s}},
        {u"A1"_s, u"01"_s, {u"A1 3"_s}},
        {u"NADA"_s, u"01"_s, {}},
    };
    // A null quantity becomes "-", so a product without a stock row in the store cannot pass for
    // one with zero stock.
    auto shown = [](const TdtmProduto::Rows& rows) {
        QStringList got;
        for (const QSqlRecord& r : rows)
            got << r.value(u"codprd"_s).toString() + u' '
                       + (r.isNull(u"Atual"_s) ? u"-"_s : QString::number(money(r.value(u"Atual"_s)).units()));
        return got;
    };
    // the rows of each lookup are read in place into those of the last
    // one: a copy taken of them keeps its values
    TdtmProduto::Rows kept;
    QStringList keptRows;
    for (const Case& c : cases) {
        SCOPED_TRACE((c.code + u' ' + c.store).toStdString());
        EXPECT_EQ(p.LookupProductInStore(c.code, c.store), c.rows.size());
        EXPECT_EQ(shown(p.qry()), c.rows);
        // This has to run after the new lookup and before kept is replaced, or it would not show
        // whether the lookup changed the copy. In the first round both sides are empty.
        EXPECT_EQ(shown(kept), keptRows);
        kept = p.qry();
        keptRows = c.rows;
    }
}
