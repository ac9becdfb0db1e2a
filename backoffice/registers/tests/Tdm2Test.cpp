// The reload of a session's work lines.

#include "backoffice/registers/Tdm2.h"
#include "backoffice/testing/BackOfficeFixture.h"

using WorkTableReload = BackOfficeTest;

// OpenCartLines does two jobs: it removes lines with an empty product code from Orc2, whatever
// their terminal or session, and loads the lines of the session asked for, sorted by item. The
// lines below are chosen to tell those two scopes apart.
TEST_F(WorkTableReload, BlankLinesGoAndTheSessionsLinesComeBackByItem)
{
    // The product is a QVariant so that a line can hold an empty code or a database null, which
    // the reload treats differently.
    auto line = [&](const QString& terminal, const QString& session, int item, const QVariant& product) {
        insertRow(QStringLiteral("Orc2"), {{QStringLiteral("terminal"), terminal},
                                           {QStringLiteral("sessao"), session},
                                           {QStringLiteral("item"), item},
                                           {QStringLiteral("codprd"), product}});
    };
    // Items go in as 3, 2, 1, so the ascending order checked below cannot come from the order of
    // insertion.
    line(QStringLiteral("01"), QStringLiteral("S1"), 3, QStringLiteral("P3"));
    // Built from an empty literal, the QString is empty but not null. A default QString would be
    // null and be stored as NULL, missing the case meant here.
    line(QStringLiteral("01"), QStringLiteral("S1"), 2, QString(QLatin1String("")));
    line(QStringLiteral("01"), QStringLiteral("S1"), 1, QStringLiteral("P1"));
    line(QStringLiteral("02"), QStringLiteral("S9"), 1, QString(QLatin1String("")));
    // A typed variant without a value is stored as NULL, so this line has no code at all.
    line(QStringLiteral("02"), QStringLiteral("S9"), 2, QVariant(QMetaType(QMetaType::QString)));
    line(QStringLiteral("01"), QStringLiteral("S2"), 1, QStringLiteral("P7"));

    Tdm2 dm(nucleo());
    // Items 1 and 3 remain of S1. An assert, because the next two lines index rows 0 and 1.
    ASSERT_EQ(dm.OpenCartLines(QStringLiteral("01"), QStringLiteral("S1")), 2);
    EXPECT_EQ(dm.tbOrca().rows[0].value(QStringLiteral("item")).toInt(), 1);
    EXPECT_EQ(dm.tbOrca().rows[1].value(QStringLiteral("item")).toInt(), 3);
    // every terminal's blank lines are gone; a line with no code at all stays
    EXPECT_EQ(value(QStringLiteral("select count(*) from Orc2 where codprd = ''")).toInt(), 0);
    // In SQL, codprd = '' is not true for NULL, so this line needs its own count.
    EXPECT_EQ(value(QStringLiteral("select count(*) from Orc2 where codprd is null")).toInt(), 1);
    EXPECT_EQ(dm.OpenCartLines(QStringLiteral("01"), QStringLiteral("S2")), 1);

    // A session without lines gives 0, but the table is still open and merely empty.
    EXPECT_EQ(dm.OpenCartLines(QStringLiteral("09"), QStringLiteral("none")), 0);
    EXPECT_TRUE(dm.tbOrcaActive());
    EXPECT_TRUE(dm.tbOrca().isEmpty());
}

namespace {

// Carries the amount as Money inside the variant: cents(333) is 3.33.
QVariant cents(qint64 c) { return QVariant::fromValue(Money::fromCents(c)); }

} // namespace

// The cart lines of the spreads: sold, returned and deleted lines of two
// sessions of one terminal, with products whose maximum discount is given.
class CouponSpread : public BackOfficeTest {
protected:
    // The maximum discount is a whole percentage: 10 means 10% of the line's gross.
    void product(const QString& code, int maxDiscountPercent)
    {
        insertRow(QStringLiteral("Prodto"), {{QStringLiteral("Codprd"), code}, {QStringLiteral("Cod_produto"), code}, {QStringLiteral("DescMaximo"), Money::fromUnits(maxDiscountPercent).toDb()}});
    }
    // Troca "S" marks a sold line and "E" a returned one. The price and discount are in cents, the
    // quantity in whole units. vlrtot is not filled in, so the tests that read it see what the
    // spread wrote.
    void line(const QString& session, int item, const char* product, const char* troca, qint64 price, qint64 qty, qint64 discount = 0,
              int deleted = 0)
    {
        insertRow(QStringLiteral("Orc2"), {{QStringLiteral("terminal"), QStringLiteral("01")}, {QStringLiteral("sessao"), session},
                                           {QStringLiteral("item"), item}, {QStringLiteral("codprd"), QString::fromLatin1(product)},
                                           {QStringLiteral("desprd"), QStringLiteral("ITEM ") + QString::fromLatin1(product)},
                                           {QStringLiteral("Troca"), QString::fromLatin1(troca)}, {QStringLiteral("Precoped"), cents(price)},
                                           {QStringLiteral("qtdped"), QVariant::fromValue(Money::fromUnits(qty))},
                                           {QStringLiteral("nDesc"), cents(discount)}, {QStringLiteral("Deletado"), deleted},
                                           {QStringLiteral("nAcres"), cents(0)}});
    }
    // A column name cannot be a bound value, so it is joined into the statement; session and item
    // are bound. The terminal is fixed to 01, as in line().
    Money column(const QString& session, int item, const char* name)
    {
        return Money::fromDb(value(QStringLiteral("select ") + QString::fromLatin1(name)
                                       + QStringLiteral(" from Orc2 where terminal = '01' and sessao = ? and item = ?"),
                                   {session, item}));
    }
    // the three-line cart, a deleted line between them and a returned line
    void threeLines()
    {
        line(QStringLiteral("A"), 1, "P1", "S", 1000, 1);
        line(QStringLiteral("A"), 2, "P2", "S", 333, 3);
        line(QStringLiteral("A"), 3, "P2", "S", 5000, 1, 0, 1);
        line(QStringLiteral("A"), 4, "P3", "S", 777, 1);
        line(QStringLiteral("A"), 5, "P3", "E", 2000, 1);
        line(QStringLiteral("B"), 1, "P1", "S", 999, 3, 150);
    }
};

TEST_F(CouponSpread, ACouponDiscountSumsToItselfOverTheLiveSoldLines)
{
    product(QStringLiteral("P1"), 10);
    // P2 has a maximum of 0 and P3 gets no product row. Both still take their full shares in the
    // case with limits, so neither counts as limited.
    product(QStringLiteral("P2"), 0);
    threeLines();
    Tdm2 dm(nucleo());
    // gross 10.00 + 9.99 + 7.77 = 27.76; ratio 10 / 27.76 = 0.36023
    const struct Case {
        const char* what;
        qint64 amount;
        bool ignoreLimits;
        qint64 shares[3];   // items 1, 2 and 4
        bool limitBox;
    } cases[] = {
        {"without limits: 3.60, 3.60 and the last takes the 2.80 left", 1000, true, {360, 360, 280}, false},
        {"item 1 is held to 10% of 10.00; what it cannot take moves on", 1000, false, {100, 360, 540}, true},
        {"a smaller spread leaves nothing of the earlier one behind", 1, false, {0, 0, 1}, false},
    };
    // The cases run one after another on the same rows, without a reset. That lets the last one,
    // 0.01 after 10.00, show that shares are replaced and not added up.
    for (const Case& c : cases) {
        responder->clear();
        // Shares are worked out from the gross, not from what an earlier discount left. With
        // limits, item 1 stops at 1.00, item 2 takes 3.60 again, and item 4 gets 10.00 - 1.00 -
        // 3.60 = 5.40.
        dm.DistributeCouponDiscount(QStringLiteral("01"), QStringLiteral("A"), c.ignoreLimits, Money::fromCents(c.amount));
        const int items[] = {1, 2, 4};
        // Price times quantity in cents; item 2 is 3 x 333 = 999.
        const qint64 gross[] = {1000, 999, 777};
        Money sum;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(column(QStringLiteral("A"), items[i], "nDesc"), Money::fromCents(c.shares[i])) << c.what << " item " << items[i];
            EXPECT_EQ(column(QStringLiteral("A"), items[i], "vlrtot"), Money::fromCents(gross[i] - c.shares[i])) << c.what;
            sum += column(QStringLiteral("A"), items[i], "nDesc");
        }
        // Rounding must not lose or add a cent, which is why the last live line takes the
        // remainder and not its own rounded share.
        EXPECT_EQ(sum, Money::fromCents(c.amount)) << c.what;
        // the deleted and the returned line take no share; the other session is untouched
        EXPECT_EQ(column(QStringLiteral("A"), 3, "nDesc"), Money()) << c.what;
        EXPECT_EQ(column(QStringLiteral("A"), 5, "nDesc"), Money()) << c.what;
        EXPECT_EQ(column(QStringLiteral("B"), 1, "nDesc"), Money::fromCents(150)) << c.what;
        EXPECT_EQ(responder->texts().size(), c.limitBox ? 1 : 0) << c.what;
        if (c.limitBox) {
            // The limit is shown as an amount, not a percentage: 10% of 10.00 is 1,00.
            EXPECT_EQ(responder->lastText(), QStringLiteral("DESCONTO ACIMA DO LIMITE PERMITIDO\r\nITEM: ITEM P1\r\nDESC.MÁXIMO: R$ 1,00"));
        }
    }
    // The spread leaves the whole session loaded, with its deleted and returned lines; the line of
    // session B is not among them.
    EXPECT_EQ(dm.tbOrca().count(), 5);
}

// A single sold line is also the last one, so the whole amount falls to it as the remainder.
TEST_F(CouponSpread, TheOnlySoldLineTakesTheWholeDiscountUpToItsLimit)
{
    product(QStringLiteral("P1"), 10);
    line(QStringLiteral("C"), 1, "P1", "S", 2000, 1);
    line(QStringLiteral("C"), 2, "P1", "E", 2000, 1);
    Tdm2 dm(nucleo());
    dm.DistributeCouponDiscount(QStringLiteral("01"), QStringLiteral("C"), true, Money::fromCents(333));
    EXPECT_EQ(column(QStringLiteral("C"), 1, "nDesc"), Money::fromCents(333));
    dm.DistributeCouponDiscount(QStringLiteral("01"), QStringLiteral("C"), false, Money::fromCents(333));
    // The limit holds for the remainder too: 10% of 20.00 is 2.00, so the line does not take the
    // full 3.33. The earlier 3.33 is replaced.
    EXPECT_EQ(column(QStringLiteral("C"), 1, "nDesc"), Money::fromCents(200));
    // With no lines to share among, nothing is spread and the result is 0.
    EXPECT_EQ(dm.DistributeCouponDiscount(QStringLiteral("01"), QStringLiteral("none"), false, Money::fromCents(100)), 0);
}

TEST_F(CouponSpread, SurchargeSpreadOverTheSessionsSoldLines)
{
    // Product "P" has no row in Prodto; the surcharge is spread without one.
    auto sold = [&](int item, const char* troca, qint64 price, int qty, qint64 discount, int deleted = 0) {
        line(QStringLiteral("A"), item, "P", troca, price, qty, discount, deleted);
    };
    // sold 10.00 + 20.00 + 3.33 = 33.33; a returned and a deleted line take no share
    sold(1, "S", 1000, 1, 100);
    sold(2, "E", 5000, 1, 0);
    sold(3, "S", 1000, 2, 0);
    sold(4, "S", 333, 1, 0, 1);
    sold(5, "S", 333, 1, 0);
    line(QStringLiteral("B"), 1, "P", "S", 999, 3);
    Tdm2 dm(nucleo());
    const struct Case {
        const char* what;
        const char* session;
        qint64 amount;
        // Lines that received more than zero: in the 0.01 case item 1 rounds to 0.00 and is not
        // counted, so the result is 1.
        int given;
        QList<QPair<int, qint64>> surcharges;   // item, nAcres
    } cases[] = {
        // ratio 1.00 / 33.33 = 0.03000 (five places): 0.30, 0.60, and the last takes the 0.10 left
        {"shares by the ratio", "A", 100, 3, {{1, 30}, {2, 0}, {3, 60}, {4, 0}, {5, 10}}},
        {"one sold line takes it whole", "B", 7, 1, {{1, 7}}},
        // 0.01 / 33.33: the first share rounds to 0.00, the second (0.006) reaches the 0.01 left, the last gets 0
        {"a share reaching what is left ends the spread", "A", 1, 1, {{1, 0}, {3, 1}, {5, 0}}},
        {"a session without lines", "none", 100, 0, {}},
    };
    // The rows keep their values between cases. The 0.01 case must therefore bring items 1 and 5
    // back to 0 from the 0.30 and 0.10 of the first case.
    for (const Case& c : cases) {
        const QString session = QString::fromLatin1(c.session);
        EXPECT_EQ(dm.DistributeCouponSurcharge(QStringLiteral("01"), session, Money::fromCents(c.amount)), c.given) << c.what;
        for (const auto& [item, acres] : c.surcharges)
            EXPECT_EQ(column(session, item, "nAcres"), Money::fromCents(acres)) << c.what << " item " << item;
    }
    // price x quantity + surcharge - discount
    EXPECT_EQ(column(QStringLiteral("A"), 1, "vlrtot"), Money::fromCents(900));
    // These totals follow the last spread on session A: item 3 is 2 x 10.00 + 0.01. Item 1 has no
    // surcharge left and keeps its discount, 10.00 - 1.00.
    EXPECT_EQ(column(QStringLiteral("A"), 3, "vlrtot"), Money::fromCents(2001));
    // 3 x 9.99 + 0.07 = 30.04; the later spread on session A did not touch it.
    EXPECT_EQ(column(QStringLiteral("B"), 1, "vlrtot"), Money::fromCents(3004));
}
