// The daily stock snapshot.

#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/Money.h"

using StockSnapshot = BackOfficeTest;

TEST_F(StockSnapshot, CopiesTheStoresNonZeroStockOnceADay)
{
    // Wrapping Money in a QVariant lets the same lambda argument also take a null margin, passed
    // as an empty QVariant().
    auto m = [](int units) { return QVariant::fromValue(Money::fromUnits(units)); };
    auto stock = [&](const char* code, const char* store, int atual, const QVariant& margin, const char* reffab) {
        insertRow(QStringLiteral("Estoq"), {{QStringLiteral("Codprd"), QString::fromLatin1(code)},
                                            {QStringLiteral("Cod_produto"), QString::fromLatin1(code)},
                                            {QStringLiteral("Codloj"), QString::fromLatin1(store)},
                                            {QStringLiteral("Atual"), m(atual)},
                                            {QStringLiteral("Margem"), margin},
                                            {QStringLiteral("PrecoCompra"), m(10)},
                                            {QStringLiteral("PrecoVenda"), m(13)},
                                            {QStringLiteral("Codlin"), QStringLiteral("L1")},
                                            {QStringLiteral("Codmod"), QStringLiteral("M1")},
                                            {QStringLiteral("Reffab"), QString::fromLatin1(reffab)}});
    };
    // Each row stands for one case: A1 is plain stock, A2 is negative with a null margin, A3 is
    // zero and must be skipped, and A1 of store 02 shows what happens outside the store being
    // copied. Its null margin matters too, as the clean-up of margins is not limited to store 01.
    stock("A1", "01", 5, m(30), "R-1");
    stock("A2", "01", -2, QVariant(), "");
    stock("A3", "01", 0, m(1), "");
    stock("A1", "02", 7, QVariant(), "");

    TdtmProduto produto(nucleo());
    // The date is read once, so that every call below speaks of the same day even if midnight
    // passes during the test.
    const QDate today = QDate::currentDate();
    EXPECT_FALSE(produto.HasStockSnapshot(QStringLiteral("01"), today));
    produto.TakeStockSnapshot(QStringLiteral("01"), today);
    EXPECT_TRUE(produto.HasStockSnapshot(QStringLiteral("01"), today));
    // A snapshot belongs to one store and one day: neither the day before nor store 02 may count
    // as taken.
    EXPECT_FALSE(produto.HasStockSnapshot(QStringLiteral("01"), today.addDays(-1)));
    EXPECT_FALSE(produto.HasStockSnapshot(QStringLiteral("02"), today));

    // zero stock left out, negative kept, the other store untouched
    const auto rows = db::fetchAll(db(), QStringLiteral("select codprd, qtd, margem, reffab from tbInventarioEstoque order by codprd"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value(0).toString(), QStringLiteral("A1"));
    EXPECT_EQ(Money::fromDb(rows[0].value(1)), Money::fromUnits(5));
    EXPECT_EQ(rows[0].value(3).toString(), QStringLiteral("R-1"));
    EXPECT_EQ(Money::fromDb(rows[1].value(1)), Money::fromUnits(-2));
    // A2 had no margin, and its copy holds 0 instead of null.
    EXPECT_EQ(Money::fromDb(rows[1].value(2)), Money());
    // null margins became 0 in every store
    EXPECT_EQ(value(QStringLiteral("select count(*) from Estoq where Margem is null")).toInt(), 0);

    // a second workstation of the store taking it the same day adds nothing
    produto.TakeStockSnapshot(QStringLiteral("01"), today);
    // The count stays at A1 and A2; a repeated copy would have made it 4.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbInventarioEstoque")).toInt(), 2);
}

// Workstations of one store starting together take the day's snapshot at
// once: one of them writes it, the others find it written and none fails.
TEST_F(StockSnapshot, WorkstationsStartingTogetherTakeItOnce)
{
    // Quantities run from 1 to 40, so no product has zero stock and each day's snapshot must hold
    // all 40.
    for (int i = 0; i < 40; ++i)
        insertRow(QStringLiteral("Estoq"), {{QStringLiteral("Codprd"), QStringLiteral("P%1").arg(i)},
                                            {QStringLiteral("Cod_produto"), QStringLiteral("P%1").arg(i)},
                                            {QStringLiteral("Codloj"), QStringLiteral("01")},
                                            {QStringLiteral("Atual"), QVariant::fromValue(Money::fromUnits(i + 1))},
                                            {QStringLiteral("Margem"), QVariant::fromValue(Money())}});
    const QDate today = QDate::currentDate();
    constexpr int kWorkers = 6;
    EXPECT_EQ(testdb::runOnConnections(m_db->settings(), kWorkers, QStringLiteral("start"),
                                       [&](QSqlDatabase c, int) {
                                           // Each round uses another date, which gives the workers
                                           // 20 separate contests over a day not yet written
                                           // instead of one. They go through the static overload,
                                           // which takes the worker's own connection rather than
                                           // the fixture's.
                                           for (int round = 0; round < 20; ++round)
                                               TdtmProduto::TakeStockSnapshot(c, QStringLiteral("01"), today.addDays(round));
                                       }),
              0);
    // 40 products over 20 days make 800 rows. A day written twice would add 40 to that, and a day
    // lost would take 40 away.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbInventarioEstoque")).toInt(), 40 * 20);
}
