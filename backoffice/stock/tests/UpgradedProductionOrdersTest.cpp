// Production orders on a shop's database of an older build brought up by
// the updater: the plans it held keep their product, and new orders are
// written and listed as on a new database.

#include "backoffice/stock/ProductionOrders.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/Money.h"
#include "schema/tests/OldBuildFixtures.h"

using namespace Qt::StringLiterals;

namespace {

class UpgradedProduction : public BackOfficeTest {
protected:
    bool buildsItsDatabase() const override { return true; }
    void buildDatabase() override
    {
        QSqlDatabase d = db();
        schema::createFromCatalogue(d, schema::Catalogue::atBuild(1600));
        db::exec(d, u"DELETE FROM tbVersaoSistema"_s);
        db::exec(d, u"INSERT INTO tbVersaoSistema (build, sprintAtualizacao) VALUES ('2017.6.30 (Build 1600)', 6)"_s);
        oldbuilds::oldProductionPlans(d);
        db::exec(d, u"INSERT INTO tbPCP01 (numpcp, dtapcp, codprd, desprd, undplanejado, undproduzido, qtdproduzido) "
                    "VALUES ('0000001', ?, '000010', 'CESTA', 'UN', 'UN', ?)"_s,
                 {QDateTime(QDate(2017, 6, 1), QTime(0, 0)), Money::fromUnits(3).toDb()});
        oldbuilds::runUpdate(d);
    }
};

TEST_F(UpgradedProduction, AnUpgradedShopMakesItsProductionOrders)
{
    production::ProductionOrders orders(nucleo(), 0);
    const QString number = orders.NextNumber();
    EXPECT_EQ(number, u"0000002"_s);
    ASSERT_NO_THROW(orders.Save({number, QDate(2025, 3, 10), u"000010"_s, u"CESTA"_s, u"UN"_s, Money::fromUnits(2)}, true, u"ANA"_s));
    const QList<QSqlRecord> listed = orders.List(QDate(2017, 1, 1), QDate(2025, 12, 31), u"ORDER BY P1.numpcp"_s);
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed.at(0).value(u"idProduto"_s).toString(), u"000010"_s);   // the old plan's product
    EXPECT_EQ(listed.at(1).value(u"numpcp"_s).toString(), number);
    EXPECT_EQ(Money::fromDb(listed.at(1).value(u"qtdproduzido"_s)), Money::fromUnits(2));
}

} // namespace
