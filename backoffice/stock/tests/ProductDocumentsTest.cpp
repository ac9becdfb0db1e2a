// Document operations of the product module.

#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/Money.h"

using namespace Qt::StringLiterals;

// The tests write document headers (Notven) and items (Iteven) straight into the tables, then let
// the module work on them. Number, store, date and kind together identify a document, and the kind
// is stored in Status. The kinds used are 1 for a sale, 2 for a transfer and 3 for a purchase.
class ProductDocuments : public BackOfficeTest {
protected:
    // The date is fixed, so a header and its items built from separate calls with the same number
    // and kind still share one key.
    TdtmProduto::DocKey key(const QString& number, int kind = 1)
    {
        return {u"01"_s, number, QDateTime(QDate(2026, 3, 2), QTime(0, 0)), kind};
    }
    void header(const TdtmProduto::DocKey& k, const QVariantMap& extra = {})
    {
        QVariantMap v{{u"Numnfi"_s, k.number}, {u"Codloj"_s, k.store}, {u"Dtanfi"_s, k.date}, {u"Status"_s, k.kind}};
        // Inserting one map into another replaces equal keys, so a test can override a default
        // column through extra as well as add new ones. The same holds in item().
        v.insert(extra);
        insertRow(u"Notven"_s, v);
    }
    void item(const TdtmProduto::DocKey& k, int n, const QString& codprd, Money qtd, Money price, const QVariantMap& extra = {})
    {
        // The document date sits in DTASAI here but in Dtanfi in the header. The item number is
        // stored in fixed point too, which is why queries on ITENS compare with
        // Money::fromUnits(n).toDb() and not with a plain integer.
        QVariantMap v{{u"Numnfi"_s, k.number}, {u"Codloj"_s, k.store}, {u"DTASAI"_s, k.date}, {u"Status"_s, k.kind},
                      {u"ITENS"_s, Money::fromUnits(n).toDb()}, {u"Codprd"_s, codprd}, {u"Qtdped"_s, qtd.toDb()},
                      {u"Quanti"_s, qtd.toDb()}, {u"Prcped"_s, price.toDb()}, {u"PRCVEN"_s, price.toDb()}};
        v.insert(extra);
        insertRow(u"Iteven"_s, v);
    }
    // Cost 4 and sale price 10 differ on purpose of the totals: PrecoTotal then shows which of the
    // two a kind of document was valued with.
    TdtmProduto::DocumentItem product(const QString& codprd, Money qtd)
    {
        TdtmProduto::DocumentItem i;
        i.barcode = codprd;
        i.productId = u"P"_s + codprd;
        i.description = u"ITEM "_s + codprd;
        i.quantity = qtd;
        i.costPrice = Money::fromUnits(4);
        i.salePrice = Money::fromUnits(10);
        return i;
    }
};

TEST_F(ProductDocuments, ApportionmentMeetsEveryHeaderValueExactly)
{
    const auto k = key(u"000001"_s, 3);
    // Vlrtab is zero, so the base has to come from the items: three at 5.00 give 15.00 and a third
    // of each header value apiece.
    header(k, {{u"VFrete"_s, Money::fromUnits(10).toDb()}, {u"Descon"_s, Money::fromCents(100).toDb()},
               {u"vseguro"_s, u"0.05"_s}, {u"out_desp"_s, Money::fromCents(2).toDb()}, {u"Vlrtab"_s, Money().toDb()}});
    for (int n = 1; n <= 3; ++n)
        item(k, n, u"A"_s + QString::number(n), Money::fromUnits(1), Money::fromUnits(5));
    // another note holding the same values is left alone
    const auto other = key(u"000002"_s, 3);
    // This note has the same store, date, kind and freight and differs only in its number. An
    // update that left the number out of its condition would give its item a freight share.
    header(other, {{u"VFrete"_s, Money::fromUnits(10).toDb()}});
    item(other, 1, u"A1"_s, Money::fromUnits(1), Money::fromUnits(5));

    TdtmProduto p(nucleo());
    p.ApportionNoteValues(k);   // the header's Vlrtab is 0: the items' value is the base
    // The column name is pasted into the SQL text because a bound parameter can't stand for a
    // column. Pass only literals to it, as the calls below do.
    auto sum = [&](const char* column) {
        return Money::fromDb(value(u"select sum("_s + QLatin1StringView(column) + u") from Iteven where Numnfi = '000001'"_s));
    };
    EXPECT_EQ(sum("freteItem"), Money::fromUnits(10));
    EXPECT_EQ(sum("DescItem"), Money::fromUnits(1));
    EXPECT_EQ(sum("seguroItem"), Money::fromCents(5));
    // 0.02 over three items is the tight case: rounding each share by itself gives 0.01 three
    // times, or 0.03. The shares must be corrected to meet the header's value.
    EXPECT_EQ(sum("outDespItem"), Money::fromCents(2));
    EXPECT_EQ(sum("Proporcao"), Money::fromUnits(100));
    // three equal items: 3,33 + 3,33 + 3,34, the remainder to one item only
    EXPECT_EQ(value(u"select count(*) from Iteven where Numnfi = '000001' and freteItem = ?"_s, {Money::fromCents(333).toDb()}).toInt(), 2);
    EXPECT_EQ(Money::fromDb(value(u"select freteItem from Iteven where Numnfi = '000002'"_s)), Money());

    // a note whose items have no value is refused
    const auto empty = key(u"000003"_s, 3);
    header(empty, {{u"VFrete"_s, Money::fromUnits(10).toDb()}});
    // A price of zero makes the base zero, so no proportion can be worked out; the call must throw
    // instead of dividing.
    item(empty, 1, u"A1"_s, Money::fromUnits(1), Money());
    EXPECT_THROW(p.ApportionNoteValues(empty), ProductError);
}

TEST_F(ProductDocuments, AddingTheSameProductAddsItsQuantity)
{
    const auto sale = key(u"000010"_s, 1);
    header(sale);
    TdtmProduto p(nucleo());
    EXPECT_EQ(p.NextItemNumber(sale), 1);
    p.AddDocumentItem(sale, product(u"111"_s, Money::fromUnits(2)));
    // The second call finds product 111 already on the sale and raises its quantity: 2 + 3 = 5 in
    // a single row, valued at the sale price as 5 x 10 = 50.
    p.AddDocumentItem(sale, product(u"111"_s, Money::fromUnits(3)));
    EXPECT_EQ(value(u"select count(*) from Iteven where Numnfi = '000010'"_s).toInt(), 1);
    EXPECT_EQ(p.GetDocumentProductQuantity(sale, u"111"_s), Money::fromUnits(5));
    EXPECT_EQ(Money::fromDb(value(u"select PrecoTotal from Iteven where Numnfi = '000010'"_s)), Money::fromUnits(50));
    // The product is found by its id alone, with no barcode given.
    EXPECT_TRUE(p.IsProductInDocument(sale, QString(), u"P111"_s));
    EXPECT_FALSE(p.AllItemsHaveStockRecord(sale));
    // This row is what turns the stock check from false to true. Its Atual of 7 also reappears in
    // the opened item list, so that column comes from the stock table and not from the item.
    insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, u"111"_s}, {u"Cod_Produto"_s, u"P111"_s}, {u"Atual"_s, Money::fromUnits(7).toDb()}});
    EXPECT_TRUE(p.AllItemsHaveStockRecord(sale));
    ASSERT_EQ(p.OpenDocumentItems(sale, QString()), 1);
    EXPECT_EQ(Money::fromDb(p.qryItemDoc().first().value(u"Atual"_s)), Money::fromUnits(7));

    // a purchase takes a second item when the parameter allows it
    setParameter(u"WJXPermiteItemDuplicadonaCompra"_s, 1);
    const auto purchase = key(u"000011"_s, 3);
    header(purchase);
    p.AddDocumentItem(purchase, product(u"111"_s, Money::fromUnits(2)));
    p.AddDocumentItem(purchase, product(u"111"_s, Money::fromUnits(2)));
    const auto rows = db::fetchAll(db(), u"select ITENS, entsai, PrecoTotal from Iteven where Numnfi = '000011' order by ITENS"_s);
    ASSERT_EQ(rows.size(), 2);
    // Ordered by ITENS, the second row carries number 2: the repeated product became an item of
    // its own instead of raising the first one's quantity.
    EXPECT_EQ(Money::fromDb(rows[1].value(0)), Money::fromUnits(2));
    EXPECT_EQ(rows[0].value(1).toString(), u"E"_s);
    // A purchase is valued at cost, 2 x 4 = 8; the sale price would have given 20. Its items are
    // also marked E in entsai, checked just above.
    EXPECT_EQ(Money::fromDb(rows[0].value(2)), Money::fromUnits(8));
}

TEST_F(ProductDocuments, FlagsHeaderItemsAndPrintout)
{
    const auto transfer = key(u"000020"_s, 2);
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Nomfan"_s, u"MATRIZ"_s}});
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0002"_s}, {u"Nomfan"_s, u"FILIAL"_s}});
    // For a transfer, Codcli holds the destination store. The two-digit store 02 has to be matched
    // to company 0002, and the document's own store 01 to 0001, to yield the names FILIAL and
    // MATRIZ.
    header(transfer, {{u"Codcli"_s, u"02"_s}});
    item(transfer, 1, u"A1"_s, Money::fromUnits(1), Money::fromUnits(5), {{u"Codcli"_s, u"02"_s}});
    // This item goes to store 03 while the header says 02, so that a count of the whole document
    // and a list for one destination give different results.
    item(transfer, 2, u"A2"_s, Money::fromUnits(1), Money::fromUnits(5), {{u"Codcli"_s, u"03"_s}});
    TdtmProduto p(nucleo());
    // A document that doesn't exist reads as flag 0 rather than raising an error, so 0 alone
    // doesn't prove that the document is there.
    EXPECT_EQ(p.ReadDocumentCouponFlag(key(u"999999"_s)), 0);
    p.MarkDocumentChecked(transfer);
    EXPECT_EQ(p.ReadDocumentCheckedFlag(transfer), 1);
    p.CancelDocument(transfer, u"ERRO"_s, u"MARIA"_s, u"WJX"_s, u"Cancelando transferência 000020"_s);
    EXPECT_EQ(p.ReadDocumentCancelledFlag(transfer), 1);
    EXPECT_EQ(value(u"select count(*) from tbLogSystem where Operacao = 'Cancelando transferência 000020'"_s).toInt(), 1);

    ASSERT_EQ(p.OpenDocumentHeader(transfer, u"02"_s), 1);
    EXPECT_EQ(p.qryDocumento().first().value(u"Destino"_s).toString(), u"FILIAL"_s);
    EXPECT_EQ(p.qryDocumento().first().value(u"Origem"_s).toString(), u"MATRIZ"_s);
    // The header's count takes in both items whatever their destination; opening the items for
    // store 02 then lists just A1.
    EXPECT_EQ(p.qryDocumento().first().value(u"TotItens"_s).toInt(), 2);
    ASSERT_EQ(p.OpenDocumentItems(transfer, u"02"_s), 1);
    EXPECT_EQ(p.qryItemDoc().first().value(u"Codprd"_s).toString(), u"A1"_s);
    // No stock row is inserted in this test, so the item bound for store 02 has no record there.
    EXPECT_FALSE(p.AllItemsHaveDestinationStock(transfer, u"02"_s));

    // the printout shows the margin of the prices and leaves the item as it is
    const auto purchase = key(u"000021"_s, 3);
    header(purchase);
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"L1"_s}, {u"Nomlin"_s, u"CAFE"_s}, {u"Und"_s, u"KG"_s}});
    // MARGEM is stored as 0 so that a computed margin can be told from a stored one. With cost 8
    // and price 10 it is (10 - 8) / 8 = 25 percent.
    for (int n = 1; n <= 2; ++n)
        item(purchase, n, u"A"_s + QString::number(n), Money::fromUnits(2), Money::fromUnits(10),
             {{u"CODLIN"_s, u"L1"_s}, {u"Prccus"_s, Money::fromUnits(8).toDb()}, {u"MARGEM"_s, 0},
              {u"PrecoTotal"_s, Money::fromUnits(16).toDb()}});
    ASSERT_EQ(p.OpenNoteForPrint(u"N"_s, purchase), 2);
    EXPECT_EQ(Money::fromDb(p.qrNota().first().value(u"Margem"_s)), Money::fromUnits(25));
    EXPECT_EQ(Money::fromDb(value(u"select MARGEM from Iteven where Numnfi = '000021' and ITENS = ?"_s, {Money::fromUnits(1).toDb()})),
              Money());
    // Mode R joins items of the same line into one row, where N kept one per item. Quantities give
    // 2 + 2 = 4 and totals 16 + 16 = 32, while the margin stays 25 and isn't added up. The
    // description becomes the line's name.
    ASSERT_EQ(p.OpenNoteForPrint(u"R"_s, purchase), 1);
    const QSqlRecord& r = p.qrNota().first();
    EXPECT_EQ(r.value(u"Desprd"_s).toString(), u"CAFE"_s);
    EXPECT_EQ(Money::fromDb(r.value(u"Qtdped"_s)), Money::fromUnits(4));
    EXPECT_EQ(Money::fromDb(r.value(u"PrecoTotal"_s)), Money::fromUnits(32));
    EXPECT_EQ(Money::fromDb(r.value(u"Margem"_s)), Money::fromUnits(25));
    // This checks that the column exists in the result, not that it has a value; no due date was
    // written.
    EXPECT_TRUE(r.contains(u"VVENC12"_s));
}

TEST_F(ProductDocuments, SaleAndPurchaseHeadersWithTheirParties)
{
    // Codcli points to a different table for each kind: a customer in Clientes for the sale, a
    // supplier in tbDistribuidor for the purchase. Both are seeded so the two lookups can be told
    // apart.
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000001"_s}, {u"Nomcli"_s, u"JOAO"_s}, {u"Baidados"_s, u"CENTRO"_s}});
    insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"V1"_s}, {u"Nomabv"_s, u"ANA"_s}});
    insertRow(u"tbDistribuidor"_s, {{u"Codforn"_s, u"F1"_s}, {u"RAZSOC"_s, u"FORNECEDORA LTDA"_s}, {u"Nomfan"_s, u"FORNEC"_s}});
    const auto sale = key(u"000030"_s, 1);
    header(sale, {{u"Codcli"_s, u"0100000001"_s}, {u"Codven"_s, u"V1"_s}});
    const auto purchase = key(u"000031"_s, 3);
    header(purchase, {{u"Codcli"_s, u"F1"_s}});
    TdtmProduto p(nucleo());
    ASSERT_EQ(p.OpenDocumentHeader(sale, QString()), 1);
    EXPECT_EQ(p.qryDocumento().first().value(u"Cliente"_s).toString(), u"JOAO"_s);
    EXPECT_EQ(p.qryDocumento().first().value(u"Bairro"_s).toString(), u"CENTRO"_s);
    EXPECT_EQ(p.qryDocumento().first().value(u"Nomven"_s).toString(), u"ANA"_s);
    ASSERT_EQ(p.OpenDocumentHeader(purchase, u"F1"_s), 1);
    // For a purchase, Cliente shows the supplier's RAZSOC, while Origem shows its Nomfan.
    EXPECT_EQ(p.qryDocumento().first().value(u"Cliente"_s).toString(), u"FORNECEDORA LTDA"_s);
    EXPECT_EQ(p.qryDocumento().first().value(u"Origem"_s).toString(), u"FORNEC"_s);
    // Kind 4 ends in ProductError, not in an empty result.
    EXPECT_THROW(p.OpenDocumentHeader(key(u"000032"_s, 4), QString()), ProductError);
    p.SetDocumentDeliveryDate(sale, QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    EXPECT_EQ(db::toDate(value(u"select DataEntrega from Notven where Numnfi = '000030'"_s)), QDate(2026, 3, 5));
}
