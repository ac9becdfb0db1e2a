// The products list's rules: query, title, orders, filters and inactivation.

#include "backoffice/catalogue/ProductList.h"
#include "backoffice/catalogue/ProductStockReport.h"
#include "backoffice/catalogue/tests/CatalogueFixture.h"

using namespace Qt::StringLiterals;

// Starts each test with two products: BISCOITO with stock 2 and AGUA with none, both at the
// default cost of 10 and price of 20.
class ProductListTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        if (HasFatalFailure())
            return;
        add(u"BISCOITO"_s, u"2"_s);
        add(u"AGUA"_s, u"0"_s);
    }
    QString add(const QString& name, const QString& stock) { return addProduct(name, stock).code; }
    std::unique_ptr<ProductList> open(const QString& profile = u"000"_s)
    {
        auto l = std::make_unique<ProductList>(nucleo(), *m_produto, u"WJX"_s, u"MARIA"_s, profile);
        l->Show();
        return l;
    }
    // Names in list order, so a comparison checks order and content at once.
    QStringList names(const ProductList& l)
    {
        QStringList out;
        for (const QSqlRecord& r : l.rows())
            out << r.value(u"Nomlin"_s).toString();
        return out;
    }
};

TEST_F(ProductListTest, ListsTheStoreWithTitleTotalAndOrders)
{
    auto l = open();
    EXPECT_EQ(l->title(), u"CADASTRO DE PRODUTOS - LOJA 0001"_s);
    // Before a sort is chosen, the rows stand in the order they were added.
    EXPECT_EQ(names(*l), (QStringList{u"BISCOITO"_s, u"AGUA"_s}));
    EXPECT_EQ(l->total(), u"Total: 2"_s);
    EXPECT_EQ(Money::fromDb(l->rows().first().value(u"Atual"_s)), Money::fromUnits(2));
    l->Ordena_Lista(2);
    EXPECT_EQ(names(*l), (QStringList{u"AGUA"_s, u"BISCOITO"_s}));
    l->Ordena_Lista(15);   // no order of its own: the previous one stays
    EXPECT_EQ(l->sortColumn(), 2);
    EXPECT_EQ(names(*l), (QStringList{u"AGUA"_s, u"BISCOITO"_s}));

    // every store, and the filters
    l->criteria.store = u"%%"_s;
    // A range of 1 to 10 lets the stock of 2 in and keeps 0 out.
    l->criteria.qtd1 = Money::fromUnits(1);
    l->criteria.qtd2 = Money::fromUnits(10);
    l->Ativa_Consulta_PrdSimples();
    EXPECT_EQ(l->title(), u"CADASTRO DE PRODUTOS - GERAL"_s);
    EXPECT_EQ(names(*l), QStringList{u"BISCOITO"_s});
    // The range now takes in 0, which leaves the name filter to pick AGUA.
    l->criteria.qtd1 = Money::fromUnits(-5);
    l->criteria.qtd2 = Money::fromUnits(9999999999LL);
    l->criteria.description = u"agu"_s;
    l->Ativa_Consulta_PrdSimples();
    EXPECT_EQ(names(*l), QStringList{u"AGUA"_s});
}

// Stock decides first: a product with stock is refused with a message, and one without needs a
// Yes.
TEST_F(ProductListTest, DelInactivatesALineWithoutStock)
{
    auto l = open();
    // with stock: refused
    l->setCurrent(l->findLine(l->rows().at(0).value(u"Codlin"_s).toString()));
    ASSERT_EQ(l->currentValue(u"Nomlin"_s), u"BISCOITO"_s);
    EXPECT_FALSE(l->InactivateCurrent());
    EXPECT_EQ(responder->lastText(), u"Impossível Inativar. Existe Estoque Para Este Produto!"_s);

    // without stock: asked, marked "*" and gone from the list
    l->setCurrent(1);
    // Kept now because the row leaves the list once inactivated, and the checks below look it up
    // in the table.
    const QString line = l->currentValue(u"Codlin"_s);
    responder->no();
    EXPECT_FALSE(l->InactivateCurrent());
    EXPECT_EQ(value(u"select Nomlin from Linhas where Codlin = ?"_s, {line}).toString(), u"AGUA"_s);
    responder->yes();
    EXPECT_TRUE(l->InactivateCurrent());
    EXPECT_EQ(value(u"select Nomlin from Linhas where Codlin = ?"_s, {line}).toString(), u"*AGUA"_s);
    EXPECT_EQ(names(*l), QStringList{u"BISCOITO"_s});
    EXPECT_EQ(auditRows(u"Inativando Linha: "_s + line), 1);
    l->criteria.showInactive = true;
    l->Ativa_Consulta_PrdSimples();
    // The inactive line is still stored, so both rows come back.
    EXPECT_EQ(l->rows().size(), 2);
}

TEST_F(ProductListTest, StockReportOfTheListedRows)
{
    auto l = open();
    // Collects the text items of the pages in stored order and leaves out other kinds of item.
    auto texts = [](const report::Document& d) {
        QStringList out;
        for (const report::Page& p : d.pages)
            for (const report::Item& i : p.items)
                if (i.kind == report::Item::Text)
                    out << i.text;
        return out;
    };
    const QDateTime at(QDate(2026, 3, 2), QTime(10, 0));
    const report::Document cost = catalogue::ProductStockReport(l->rows(), 1, u"MERCADO MODELO"_s, at);
    ASSERT_EQ(cost.pages.size(), 1);
    EXPECT_EQ(cost.pageSizeMm, QSizeF(297, 210));
    const QStringList t = texts(cost);
    EXPECT_TRUE(t.contains(u"Custo"_s));
    EXPECT_TRUE(t.contains(u"MERCADO MODELO"_s));
    EXPECT_TRUE(t.contains(u"BISCOITO"_s));
    EXPECT_TRUE(t.contains(u"20,00"_s));   // 2 x 10,00, and the grand total
    // Two matches exactly: the BISCOITO row and the sum, as AGUA adds 0,00. The sale price is
    // 20,00 as well and would raise the count if it were printed.
    EXPECT_EQ(t.count(u"20,00"_s), 2);
    EXPECT_TRUE(t.contains(u"2"_s));       // the quantity sum
    // Kind 0 drops the price and total columns with their titles and the money sum.
    const QStringList standard = texts(catalogue::ProductStockReport(l->rows(), 0, u"MERCADO MODELO"_s, at));
    EXPECT_FALSE(standard.contains(u"Custo"_s));
    EXPECT_FALSE(standard.contains(u"Total"_s));
    EXPECT_FALSE(standard.contains(u"20,00"_s));
    EXPECT_TRUE(catalogue::ProductStockReport({}, 2, u"X"_s, at).pages.isEmpty());

    // many rows run over several sheets, each with its header
    QList<QSqlRecord> many;
    // Rows are 5 mm high and the header takes 19 of the 210 mm, so a sheet holds at most 38 and 80
    // rows need three or more.
    for (int i = 0; i < 80; ++i)
        many << l->rows().first();
    const report::Document long_ = catalogue::ProductStockReport(many, 2, u"MERCADO MODELO"_s, at);
    EXPECT_GE(long_.pages.size(), 3);
    // The header draws this text once a sheet, so its count must equal the page count.
    EXPECT_EQ(texts(long_).count(u"Página: {PAGE}"_s), long_.pages.size());
}

TEST_F(ProductListTest, SearchPanelFindsOrOffersToRegister)
{
    auto l = open();
    using By = ProductList::SearchBy;
    using Result = ProductList::SearchResult;
    EXPECT_EQ(l->Search(By::Description, u"agu"_s), Result::Found);
    EXPECT_EQ(l->currentValue(u"Nomlin"_s), u"AGUA"_s);
    // A search by description also leaves the list sorted by column 2, the name order.
    EXPECT_EQ(l->sortColumn(), 2);
    // Read from the table and not from the list, so the searches are checked against stored codes.
    const QString biscoito = value(u"select Codlin from Linhas where Nomlin = 'BISCOITO'"_s).toString();
    const QString barcode = value(u"select Codprd from Linhas where Nomlin = 'BISCOITO'"_s).toString();
    EXPECT_EQ(l->Search(By::Barcode, barcode), Result::Found);
    EXPECT_EQ(l->currentValue(u"Codlin"_s), biscoito);
    EXPECT_EQ(l->Search(By::Code, biscoito), Result::Found);
    // Both products carry the same reference from fill, so the test does not look at which row was
    // found.
    EXPECT_EQ(l->Search(By::Reference, u"LATA"_s), Result::Found);
    EXPECT_EQ(l->Search(By::Description, u"ZZZ"_s), Result::NotFound);
    EXPECT_EQ(responder->lastText(), u"PRODUTO NÃO LOCALIZADO!!!"_s);

    // an unknown bar code: asked to register it (No by default)
    responder->yes();
    // The same unknown code gives Register after a Yes and NotFound after a No, so the answer
    // decides the result.
    EXPECT_EQ(l->Search(By::Barcode, u"789999"_s), Result::Register);
    EXPECT_EQ(responder->shown().last().caption, u"Pesquisa"_s);
    EXPECT_FALSE(responder->shown().last().defaultYes);
    responder->no();
    EXPECT_EQ(l->Search(By::Barcode, u"789999"_s), Result::NotFound);
    EXPECT_EQ(responder->lastText(), u"Produto não localizado no cadastro."_s);
}
