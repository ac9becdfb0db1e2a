// The reload of a session's work lines.

#include "backoffice/registers/Tdm2.h"
#include "backoffice/testing/BackOfficeFixture.h"

using WorkTableReload = BackOfficeTest;

TEST_F(WorkTableReload, BlankLinesGoAndTheSessionsLinesComeBackByItem)
{
    auto line = [&](const QString& terminal, const QString& session, int item, const QVariant& product) {
        insertRow(QStringLiteral("Orc2"), {{QStringLiteral("terminal"), terminal},
                                           {QStringLiteral("sessao"), session},
                                           {QStringLiteral("item"), item},
                                           {QStringLiteral("codprd"), product}});
    };
    line(QStringLiteral("01"), QStringLiteral("S1"), 3, QStringLiteral("P3"));
    line(QStringLiteral("01"), QStringLiteral("S1"), 2, QString(QLatin1String("")));
    line(QStringLiteral("01"), QStringLiteral("S1"), 1, QStringLiteral("P1"));
    line(QStringLiteral("02"), QStringLiteral("S9"), 1, QString(QLatin1String("")));
    line(QStringLiteral("02"), QStringLiteral("S9"), 2, QVariant(QMetaType(QMetaType::QString)));
    line(QStringLiteral("01"), QStringLiteral("S2"), 1, QStringLiteral("P7"));

    Tdm2 dm(nucleo());
    ASSERT_EQ(dm.OpenCartLines(QStringLiteral("01"), QStringLiteral("S1")), 2);
    EXPECT_EQ(dm.tbOrca().rows[0].value(QStringLiteral("item")).toInt(), 1);
    EXPECT_EQ(dm.tbOrca().rows[1].value(QStringLiteral("item")).toInt(), 3);
    // every terminal's blank lines are gone; a line with no code at all stays
    EXPECT_EQ(value(QStringLiteral("select count(*) from Orc2 where codprd = ''")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Orc2 where codprd is null")).toInt(), 1);
    EXPECT_EQ(dm.OpenCartLines(QStringLiteral("01"), QStringLiteral("S2")), 1);

    EXPECT_EQ(dm.OpenCartLines(QStringLiteral("09"), QStringLiteral("none")), 0);
    EXPECT_TRUE(dm.tbOrcaActive());
    EXPECT_TRUE(dm.tbOrca().isEmpty());
}

TEST_F(WorkTableReload, SurchargeSpreadOverTheSessionsSoldLines)
{
    auto m = [](qint64 cents) { return QVariant::fromValue(Money::fromCents(cents)); };
    auto line = [&](const QString& session, int item, const char* troca, qint64 price, int qty, qint64 discount, int deleted = 0) {
        insertRow(QStringLiteral("Orc2"), {{QStringLiteral("terminal"), QStringLiteral("01")}, {QStringLiteral("sessao"), session},
                                           {QStringLiteral("item"), item}, {QStringLiteral("codprd"), QStringLiteral("P")},
                                           {QStringLiteral("Troca"), QString::fromLatin1(troca)}, {QStringLiteral("Precoped"), m(price)},
                                           {QStringLiteral("qtdped"), QVariant::fromValue(Money::fromUnits(qty))}, {QStringLiteral("nDesc"), m(discount)},
                                           {QStringLiteral("Deletado"), deleted}, {QStringLiteral("nAcres"), m(0)}});
    };
    // sold 10.00 + 20.00 + 3.33 = 33.33; a returned and a deleted line take no share
    line(QStringLiteral("A"), 1, "S", 1000, 1, 100);
    line(QStringLiteral("A"), 2, "E", 5000, 1, 0);
    line(QStringLiteral("A"), 3, "S", 1000, 2, 0);
    line(QStringLiteral("A"), 4, "S", 333, 1, 0, 1);
    line(QStringLiteral("A"), 5, "S", 333, 1, 0);
    line(QStringLiteral("B"), 1, "S", 999, 3, 0);
    Tdm2 dm(nucleo());
    // ratio 1.00 / 33.33 = 0.03000 (five places): 0.30, 0.60, and the last takes the 0.10 left
    EXPECT_EQ(dm.SpreadSurcharge(QStringLiteral("01"), QStringLiteral("A"), Money::fromCents(100)), 3);
    ASSERT_EQ(dm.tbOrca().count(), 5);
    const struct { int row; qint64 acres; qint64 total; } cases[] = {{0, 30, 930}, {2, 60, 2060}, {4, 10, 343}};
    for (const auto& c : cases) {
        EXPECT_EQ(Money::fromDb(dm.tbOrca().rows[c.row].value(QStringLiteral("nAcres"))), Money::fromCents(c.acres)) << c.row;
        EXPECT_EQ(Money::fromDb(dm.tbOrca().rows[c.row].value(QStringLiteral("vlrtot"))), Money::fromCents(c.total)) << c.row;
    }
    EXPECT_EQ(Money::fromDb(dm.tbOrca().rows[1].value(QStringLiteral("nAcres"))), Money());
    // one sold line takes the whole surcharge; a share reaching what is left ends the spread
    EXPECT_EQ(dm.SpreadSurcharge(QStringLiteral("01"), QStringLiteral("B"), Money::fromCents(7)), 1);
    EXPECT_EQ(Money::fromDb(dm.tbOrca().value(QStringLiteral("nAcres"))), Money::fromCents(7));
    EXPECT_EQ(Money::fromDb(dm.tbOrca().value(QStringLiteral("vlrtot"))), Money::fromCents(3004));
    // 0.01 / 33.33: the first line's share rounds to 0.00, the second's (0.006) reaches the 0.01 left
    EXPECT_EQ(dm.SpreadSurcharge(QStringLiteral("01"), QStringLiteral("A"), Money::fromCents(1)), 2);
    EXPECT_EQ(Money::fromDb(dm.tbOrca().rows[0].value(QStringLiteral("nAcres"))), Money());
    EXPECT_EQ(Money::fromDb(dm.tbOrca().rows[2].value(QStringLiteral("nAcres"))), Money::fromCents(1));
    EXPECT_EQ(Money::fromDb(dm.tbOrca().rows[4].value(QStringLiteral("nAcres"))), Money::fromCents(10));
    EXPECT_EQ(dm.SpreadSurcharge(QStringLiteral("01"), QStringLiteral("none"), Money::fromCents(100)), 0);
}
