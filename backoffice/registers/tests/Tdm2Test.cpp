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
