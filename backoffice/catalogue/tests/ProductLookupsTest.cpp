// The small catalogue windows' rules: prices per store, inactive products,
// product sheet, line search and NCM picker.

#include "backoffice/catalogue/ProductLookups.h"
#include "backoffice/catalogue/tests/CatalogueFixture.h"

using namespace Qt::StringLiterals;

// Runs the price, sheet, inactive, line and NCM lookups against the fixture's database. Rows go in
// first through add, item or insertRow. A lookup object then queries and fills its public members,
// which are compared with figures worked out from those rows. A lookup object keeps the result of
// its last query, so the order of the calls counts. Where an action asks for confirmation, the
// answer is set on responder beforehand.
class ProductLookups : public CatalogueTest {
protected:
    QString add(const QString& name, const QString& stock = u"0"_s) { return addProduct(name, stock).code; }
    // Writes a header in Notven and its single line in Iteven, joined by store and document
    // number. The sheet counts status 1 under sales and status 3 under purchases, where party is
    // the supplier's code.
    void item(const QString& line, int status, const QDateTime& when, Money price, Money quantity, const QString& party = QString())
    {
        // Static, so the number goes on rising across calls and no two headers share one: 000001,
        // 000002 and so on.
        static int number = 0;
        const QString numnfi = QStringLiteral("%1").arg(++number, 6, 10, QLatin1Char('0'));
        insertRow(u"Notven"_s, {{u"Codloj"_s, u"01"_s}, {u"Numnfi"_s, numnfi}, {u"Status"_s, status}, {u"Dtanfi"_s, when},
                                {u"Cancelado"_s, 0}, {u"Cupom"_s, 1}, {u"Codcli"_s, party}});
        // One price fills both the sale and the cost column, and the total is quantity times
        // price, so 2 at 5 gives 10.
        insertRow(u"Iteven"_s, {{u"Codloj"_s, u"01"_s}, {u"Numnfi"_s, numnfi}, {u"Status"_s, status}, {u"DTASAI"_s, when},
                                {u"CODLIN"_s, line}, {u"Codprd"_s, u"B"_s + line}, {u"ITENS"_s, 1}, {u"PRCVEN"_s, price.toDb()}, {u"prccus"_s, price.toDb()},
                                {u"Quanti"_s, quantity.toDb()}, {u"PrecoTotal"_s, quantity.mul(price).toDb()}, {u"Cancelado"_s, 0},
                                {u"Cupom"_s, 1}});
    }
};

TEST_F(ProductLookups, PricesPerStoreAndTheSheet)
{
    const QString line = add(u"CAFE"_s, u"3"_s);
    lookups::StorePrices prices;
    prices.Ativa_Lista_Estoque(nucleo(), line);
    // One row per store, although the stock of 3 is the total of both.
    ASSERT_EQ(prices.rows.size(), 2);
    EXPECT_EQ(prices.rows.first().value(u"Loja"_s).toString(), u"LOJA 0001"_s);
    EXPECT_EQ(prices.totalStock, Money::fromUnits(3));

    // sales in fourteen months: the latest twelve, newest first
    for (int m = 0; m < 14; ++m)
        item(line, 1, QDateTime(QDate(2025, 1, 10).addMonths(m), QTime(10, 0)), Money::fromUnits(5), Money::fromUnits(2));
    // Shares February 2026 with the loop's last sale (m = 13). The total is 2 x 5 + 1 x 7 = 17 for
    // 3 units, but the average is (5 + 7) / 2 = 6: the mean of the line prices, not 17 / 3.
    item(line, 1, QDateTime(QDate(2026, 2, 11), QTime(10, 0)), Money::fromUnits(7), Money::fromUnits(1));
    insertRow(u"tbDistribuidor"_s, {{u"Codforn"_s, u"F1"_s}, {u"Nomfan"_s, u"TORREFADORA"_s}});
    item(line, 3, QDateTime(QDate(2026, 1, 5), QTime(9, 0)), Money::fromUnits(4), Money::fromUnits(10), u"F1"_s);
    lookups::ProductSheet sheet;
    sheet.Ativa_Listas(nucleo(), line);
    ASSERT_EQ(sheet.sales.size(), 12);
    EXPECT_EQ(sheet.sales.first().year, 2026);
    EXPECT_EQ(sheet.sales.first().month, 2);
    EXPECT_EQ(sheet.sales.first().averagePrice, Money::fromUnits(6));
    EXPECT_EQ(sheet.sales.first().quantity, Money::fromUnits(3));
    EXPECT_EQ(sheet.sales.first().total, Money::fromUnits(17));
    EXPECT_EQ(sheet.sales.last().month, 3);   // March 2025 is the twelfth
    ASSERT_EQ(sheet.purchases.size(), 1);
    EXPECT_EQ(sheet.supplier, u"FORNECEDOR: TORREFADORA"_s);
    // Agrees with the purchase at 4, not with the 5 and 7 that the sale lines carry as cost.
    EXPECT_EQ(sheet.cost, u"CUSTO: 4,00"_s);
    EXPECT_EQ(sheet.product, u"CAFE - LATA 350ML"_s);
    EXPECT_EQ(sheet.stockTotal, Money::fromUnits(3));
    ASSERT_EQ(sheet.stock.size(), 2);
}

TEST_F(ProductLookups, InactiveListReactivatesOneAsteriskAtATime)
{
    const QString once = add(u"*CHA"_s), twice = add(u"**MATE"_s);
    add(u"LEITE"_s);
    lookups::InactiveProducts list;
    list.AtivaListaInativos(*m_produto, u"%%"_s, u"*%"_s);
    EXPECT_EQ(list.rows.size(), 2);
    EXPECT_EQ(list.total, u"Total: 2"_s);
    // "**MATE" doesn't begin with "*MA" but holds it from its second character, so it is found;
    // "*CHA" is not.
    list.Filter(*m_produto, QString(), u"*MA"_s);
    ASSERT_EQ(list.rows.size(), 1);
    // The answer has to be set before Reactivate, which asks for it. Row 0 is an index into the
    // filtered list, here "**MATE".
    responder->yes();
    ASSERT_TRUE(list.Reactivate(nucleo(), *m_produto, 0, u"WJX"_s, u"MARIA"_s));
    EXPECT_EQ(value(u"select Nomlin from Linhas where Codlin = ?"_s, {twice}).toString(), u"*MATE"_s);
    // Two rows again means the "*MA" filter is no longer applied, since "*CHA" is back.
    EXPECT_EQ(list.rows.size(), 2);   // still inactive, the list shown again
    EXPECT_EQ(auditRows(u"Reativou Linha: "_s + twice), 1);
    responder->no();
    EXPECT_FALSE(list.Reactivate(nucleo(), *m_produto, 0, u"WJX"_s, u"MARIA"_s));
    EXPECT_EQ(value(u"select Nomlin from Linhas where Codlin = ?"_s, {once}).toString(), u"*CHA"_s);
}

TEST_F(ProductLookups, LineSearchAndNcmPicker)
{
    const QString cafe = add(u"CAFE"_s);
    add(u"CAFE SOLUVEL"_s);
    add(u"*CAFE VELHO"_s);
    lookups::LineSearch search;
    // Lower case finds both CAFE lines; the one marked with an asterisk stays out.
    EXPECT_EQ(search.Busca(nucleo(), QString(), u"caf"_s), 2);
    EXPECT_EQ(search.Busca(nucleo(), cafe, QString()), 1);
    const QString barcode = value(u"select Codprd from Linhas where Codlin = ?"_s, {cafe}).toString();
    EXPECT_EQ(search.Busca(nucleo(), barcode, QString()), 1);
    EXPECT_EQ(search.Busca(nucleo(), barcode.left(5), QString()), 0);   // a bar code matches whole
    // The search before this one found nothing, so the list is filled again before row 0 can be
    // chosen.
    search.Busca(nucleo(), cafe, QString());
    search.Choose(0);
    EXPECT_TRUE(search.chosen);
    EXPECT_EQ(search.GetSelectedCode(), cafe);

    lookups::NcmList ncm;
    EXPECT_GT(ncm.Ativa_Lista_NCM(nucleo()), 1000);
    EXPECT_GT(ncm.Ativa_Lista_NCM(nucleo(), QString(), u"reprodutores de ra"_s), 0);
    // The first letter is left out so that a capital or a small R passes.
    for (const QSqlRecord& r : ncm.rows)
        EXPECT_TRUE(r.value(u"Descricao"_s).toString().contains(u"eprodutores"_s));
    ASSERT_GE(ncm.Ativa_Lista_NCM(nucleo(), u"01012100"_s), 1);
    EXPECT_EQ(ncm.rows.first().value(u"NCM"_s).toString(), u"01012100"_s);
}
