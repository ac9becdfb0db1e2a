// The campaign data on both engines: numbering and positions, adding one
// or many products, the price operations, and the seller rankings.

#include "CampaignFixture.h"

#include "core/Db.h"

#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;
using campaigns::RankingFilter;
using campaigns::TdtmCampanhas;

// Each test gets a fresh data module over the rows the base fixture seeds, and reads its results
// back mostly from the row sets the module leaves behind after a call.
class CampaignData : public CampaignTest {
protected:
    // The base set-up has to run first: the module is built on nucleo(), and the base seeds the
    // rows the tests query and sets the user name.
    void SetUp() override
    {
        CampaignTest::SetUp();
        data = std::make_unique<TdtmCampanhas>(nucleo(), u"Marlune"_s);
    }
    std::unique_ptr<TdtmCampanhas> data;

    // Creates a campaign by period (the first flag) and not by quantity (the second), then
    // attaches the first company. It adds no products, so a test inserts its own items afterwards.
    void campaign(const QString& id, const QString& description, const QDateTime& start, const QDateTime& end)
    {
        data->CreateCampaign(id, description, start, end, true, false);
        data->AddCampaignStore(id, u"0001"_s);
    }
};

TEST_F(CampaignData, NumbersPositionsAndAdditionsAreKeptOnce)
{
    EXPECT_EQ(data->NextCampaignId(), u"00000001"_s);
    // Both counters start at 1 with nothing stored. Item positions count within one campaign, so
    // the campaign number is passed even before that campaign exists.
    EXPECT_EQ(data->NextItemSequence(u"00000001"_s), 1);
    campaign(u"00000001"_s, u"A"_s, QDateTime::currentDateTime(), QDateTime::currentDateTime().addDays(3));
    // The repeated insert of the same product must be ignored without an error, which is why the
    // list opened below holds one item and not two.
    data->InsertCampaignItem(u"01"_s, u"00000001"_s, kShirt);
    data->InsertCampaignItem(u"01"_s, u"00000001"_s, kShirt);
    // no stock row in store 03: nothing
    data->InsertCampaignItem(u"03"_s, u"00000001"_s, kPants);
    ASSERT_EQ(data->OpenCampaignItems(u"00000001"_s), 1);
    const QSqlRecord& r = data->qryListaItensCampanha().rows[0];
    // The description is put together from the line, reference, colour, size and brand: CAMISA,
    // R10, AZUL, M, ACME.
    EXPECT_EQ(r.value(u"DescricaoProduto"_s).toString(), u"CAMISA REF.: R10 AZUL M ACME"_s);
    EXPECT_EQ(r.value(u"IdProduto"_s).toString(), u"0000000011"_s);
    // A new item copies its figures from the stock row of store 01: cost 5,00 from the purchase
    // price, campaign price 9,00 from the sale price, and an initial quantity of 10 from the stock
    // on hand.
    EXPECT_EQ(Money::fromDb(r.value(u"PrecoCusto"_s)), Money::fromUnits(5));
    EXPECT_EQ(Money::fromDb(r.value(u"PrecoCampanha"_s)), Money::fromUnits(9));
    EXPECT_EQ(r.value(u"QtdInicial"_s).toInt(), 10);
    EXPECT_EQ(r.value(u"QtdVendida"_s).toInt(), 0);
    EXPECT_EQ(data->NextItemSequence(u"00000001"_s), 2);
    // many at once, twice: each product once, in name order after the last
    campaigns::ProductFilter f;
    // Typed in lower case and cut short, "cami" still finds the line CAMISA. Both products belong
    // to it, but the shirt is already item 1, so only the trousers are added, at position 2.
    f.line = u"cami"_s;
    data->InsertFilteredItems(u"01"_s, u"00000001"_s, f);
    data->InsertFilteredItems(u"01"_s, u"00000001"_s, f);
    ASSERT_EQ(data->OpenCampaignItems(u"00000001"_s), 2);
    EXPECT_EQ(data->qryListaItensCampanha().rows[1].value(u"IdSequenciaProduto"_s).toInt(), 2);
    // The second bulk call adds no item yet still leaves its audit row, hence two rows for two
    // calls.
    EXPECT_EQ(auditRows(u"Inserirdo vários itens para Campanha de Vendas: 00000001"_s), 2);
    // the filter's search: a wildcard typed is a character, no pattern
    f.reference = u"%"_s;
    EXPECT_EQ(data->SearchProducts(u"01"_s, f), 0);
    f.reference = u"r1"_s;
    // The line text is still set in the filter, so both conditions apply. Store 03 has no stock
    // rows: the products are found all the same, with a null price. Size G sorts before M, so the
    // trousers come first.
    ASSERT_EQ(data->SearchProducts(u"03"_s, f), 2);
    EXPECT_TRUE(data->qryPesquisaProdutos().rows[0].value(u"precovenda"_s).isNull());
    EXPECT_EQ(data->qryPesquisaProdutos().rows[0].value(u"Produto"_s).toString(), u"CAMISA REF.: R10 AZUL G ACME"_s);
    EXPECT_EQ(data->NextCampaignId(), u"00000002"_s);
    // price operations reprice cancelled items too
    data->CancelCampaignItem(u"00000001"_s, u"0000000011"_s);
    // The shirt costs 9,00, so taking off 9,00 leaves exactly zero and a stored discount of 100.
    // That column holds percent figures, while SetDiscountByPercent takes a fraction where 1 means
    // 100 %.
    data->SetDiscountByValue(u"00000001"_s, Money::fromUnits(9));
    data->OpenCampaignItems(u"00000001"_s);
    EXPECT_EQ(Money::fromDb(data->qryListaItensCampanha().rows[0].value(u"PrecoCampanha"_s)), Money());
    EXPECT_EQ(Money::fromDb(data->qryListaItensCampanha().rows[0].value(u"DescontoPerc"_s)), Money::fromUnits(100));
    EXPECT_EQ(auditRows(u"Definido Desconto Geral por Valor: 9,00 para Campanha de Vendas: 00000001"_s), 1);
    EXPECT_EQ(data->ListCompanies(), (QStringList{u"0001 - LOJA 0001"_s, u"0002 - LOJA 0002"_s, u"0003 - LOJA 0003"_s}));
}

// No operation gives an item a campaign price below zero: the whole
// operation is refused naming the item, nothing written and no audit row.
TEST_F(CampaignData, NoPriceOperationTakesAnItemBelowZero)
{
    const QString id = u"00000001"_s;
    campaign(id, u"A"_s, QDateTime::currentDateTime(), QDateTime::currentDateTime().addDays(3));
    data->InsertCampaignItem(u"01"_s, id, kShirt);   // 9,00
    data->InsertCampaignItem(u"01"_s, id, kPants);   // 19,99
    // Reads the prices straight from the table in item order, so the check does not depend on a
    // row set the module may have loaded earlier.
    const auto prices = [&] {
        QList<Money> out;
        for (const QSqlRecord& r : db::fetchAll(db(), u"SELECT PrecoCampanha FROM tbCampanhaItens ORDER BY IdSequenciaProduto"_s))
            out << Money::fromDb(r.value(0));
        return out;
    };
    const QList<Money> before = prices();
    struct Case {
        const char* name;
        std::function<void()> run;
        // Null for an operation whose audit trail is not checked here.
        const char* audit;
    };
    // Each amount just crosses zero for the shirt at 9,00: a discount of 9,01 leaves -0,01, and
    // 1.01 (101 %) leaves -0,09. The trousers at 19,99 would survive the 9,01, which shows that
    // one bad item stops the whole operation.
    const Case cases[] = {
        {"single price", [&] { data->SetSinglePrice(id, Money::fromCents(-1)); }, "Definido Preço único: "},
        {"discount by value", [&] { data->SetDiscountByValue(id, Money::fromCents(901)); }, "Definido Desconto Geral por Valor: "},
        {"discount by percent", [&] { data->SetDiscountByPercent(id, *Money::parseSql(u"1.01"_s)); }, "Definido Desconto Geral percentual: "},
        {"item price", [&] { data->UpdateCampaignItem(id, u"0000000011"_s, Money::fromCents(-50), 10, 0); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.run();
            ADD_FAILURE() << "written";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      u"O NOVO PREÇO DO PRODUTO 0000000011 FICARIA ABAIXO DE ZERO. NENHUM PREÇO FOI ALTERADO."_s);
        }
        EXPECT_EQ(prices(), before);
        if (c.audit) {
            // Matched by prefix, because the rest of an audit text varies with the value and the
            // campaign.
            EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao LIKE ?"_s, {QString::fromUtf8(c.audit) + u'%'}).toInt(), 0);
        }
    }
    // down to zero is a price
    data->SetDiscountByPercent(id, Money::fromUnits(1));
    EXPECT_EQ(prices(), (QList<Money>{Money(), Money()}));
}

TEST_F(CampaignData, RankingsCountCampaignSalesOfTheChosenCampaigns)
{
    const QDateTime now = QDateTime::currentDateTime();
    campaign(u"00000001"_s, u"VERAO"_s, now.addDays(-10), now.addDays(10));
    campaign(u"00010001"_s, u"INVERNO"_s, now.addDays(-10), now.addDays(10));   // same last four digits
    campaign(u"00000002"_s, u"OUTONO"_s, now.addDays(-10), now.addDays(-5));    // ended
    // The shirt is put in all three campaigns, so a single sale line can count up to three times.
    for (const char* id : {"00000001", "00010001", "00000002"})
        data->InsertCampaignItem(u"01"_s, QString::fromLatin1(id), kShirt);
    // Three different prices let a total tell which campaigns went into it: 21 is all three, 15
    // leaves out the ended one.
    data->SetSinglePrice(u"00000001"_s, Money::fromUnits(8));
    data->SetSinglePrice(u"00010001"_s, Money::fromUnits(7));
    data->SetSinglePrice(u"00000002"_s, Money::fromUnits(6));
    const QDateTime d5 = now.addDays(-5), d1 = now.addDays(-1);
    saleLine(u"01"_s, u"000001"_s, d5, kShirt, 3, u"00001"_s);                     // quantity 3, prices once
    saleLine(u"01"_s, u"000002"_s, d1, kShirt, 1, u"00002"_s);
    saleLine(u"01"_s, u"000003"_s, d1, kShirt, 1, u"00002"_s, false);              // not at a campaign price
    saleLine(u"02"_s, u"000004"_s, d1, kShirt, 1, u"00002"_s, true, 1, 1);         // an exchange
    saleLine(u"02"_s, u"000005"_s, d1, kShirt, 1, u"00001"_s);                     // store 02

    // Runs a ranking and keys it by seller name. The map sorts by name, so the order of the
    // ranking itself has to be read from the module's row set.
    auto rank = [&](RankingFilter f) {
        QMap<QString, QPair<Money, Money>> out;
        data->OpenSellerRanking(f);
        for (const QSqlRecord& r : data->qryRankVendedores().rows)
            out[r.value(u"NomeFun"_s).toString()] = {Money::fromDb(r.value(u"TotalPrecoCampanha"_s)), Money::fromDb(r.value(u"QtdVendido"_s))};
        return out;
    };
    RankingFilter all;
    // every campaign: a line counts once per campaign of its product
    auto r = rank(all);
    ASSERT_EQ(r.size(), 2);
    // ANA has two counting lines, 000001 and 000005: 21 twice makes 42. Her quantities, 3 and 1,
    // count once per campaign and make 12. The line of yesterday counts for the ended campaign as
    // well.
    EXPECT_EQ(r[u"ANA"_s].first, Money::fromUnits((8 + 7 + 6) * 2));
    EXPECT_EQ(r[u"ANA"_s].second, Money::fromUnits((3 + 1) * 3));
    // Of BETO's three lines only 000002 counts, the other two being a retail sale and an exchange.
    EXPECT_EQ(r[u"BETO"_s].first, Money::fromUnits(8 + 7 + 6));
    EXPECT_EQ(data->qryRankVendedores().rows[0].value(u"NomeFun"_s).toString(), u"ANA"_s);
    // key "0001": both campaigns ending so, ranked together
    RankingFilter key = all;
    key.key = u"0001"_s;
    EXPECT_EQ(rank(key)[u"ANA"_s].first, Money::fromUnits((8 + 7) * 2));
    // in force only: the ended campaign counts for nothing
    RankingFilter active = all;
    active.inactiveToo = false;
    EXPECT_EQ(rank(active)[u"BETO"_s].first, Money::fromUnits(8 + 7));
    // the store text and the period, whose end day counts whole
    RankingFilter store = all;
    store.store = u"2"_s;
    // The text "2" finds store 02 as a part of its code, and only ANA's sale 000005 was made
    // there.
    EXPECT_EQ(rank(store).keys(), QList<QString>{u"ANA"_s});
    RankingFilter period = all;
    period.from = d1.date();
    period.to = d1.date();
    period.byPeriod = true;
    // Yesterday alone keeps 000002 and 000005, one line for each seller. The plain ranking called
    // next honours the period too: ANA's quantity is 1 times three campaigns, not 12.
    EXPECT_EQ(data->OpenSellerRankingInPeriod(period), 2);
    EXPECT_EQ(rank(period)[u"ANA"_s].second, Money::fromUnits(3));
    // the items of one seller: lines counted, their campaign prices summed
    RankingFilter items = all;
    items.seller = u"AN"_s;
    // One row for each campaign price of the shirt. The top row is 2 lines at 8,00, so 16,00; the
    // 3 pieces of sale 000001 do not multiply the price.
    ASSERT_EQ(data->OpenSellerItemRanking(items), 3);
    const QSqlRecord& top = data->qryRankVendedoresItens().rows[0];
    EXPECT_EQ(top.value(u"nomfun"_s).toString(), u"ANA SILVA"_s);
    EXPECT_EQ(top.value(u"qtd"_s).toInt(), 2);
    EXPECT_EQ(Money::fromDb(top.value(u"TotalVendido"_s)), Money::fromUnits(16));
    // With false the ended OUTONO is left out. The two others share the key 0001 because a choice
    // shows only the last four digits of the number.
    EXPECT_EQ(data->CampaignChoices(false),
              (QStringList{u"0000 - Todas as Campanhas"_s, u"0001 - VERAO"_s, u"0001 - INVERNO"_s}));
}
