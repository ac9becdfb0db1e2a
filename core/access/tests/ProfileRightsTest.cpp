// The rights of the profile form against the schema's right columns, and
// the checkboxes each group button reaches.

#include "core/access/ProfileRights.h"
#include "schema/Catalogue.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ProfileRights, CheckboxesAndTheOtherRightsAreExactlyTheSchemasRights)
{
    // Lower-cased keys of both lists end up here. Each key is looked up before it is inserted, so
    // a column listed twice, in another case, or both with and without a checkbox fails.
    QSet<QString> seen;
    for (const rights::RightBox& b : rights::boxes()) {
        EXPECT_FALSE(b.caption.isEmpty()) << b.key.toStdString();
        EXPECT_TRUE(schema::Catalogue::current().isRightColumn(b.key)) << b.key.toStdString();
        EXPECT_FALSE(seen.contains(b.key.toLower())) << b.key.toStdString();
        seen.insert(b.key.toLower());
    }
    EXPECT_EQ(rights::boxes().size(), 297);
    for (const QString& k : rights::columnsWithoutBox()) {
        EXPECT_TRUE(schema::Catalogue::current().isRightColumn(k)) << k.toStdString();
        EXPECT_FALSE(seen.contains(k.toLower())) << k.toStdString();
        seen.insert(k.toLower());
    }
    QSet<QString> schemaRights;
    for (const QString& k : schema::Catalogue::current().rightColumns())
        schemaRights.insert(k.toLower());
    // Equal sets close the check in both directions: a right column added to the schema fails here
    // until it gets a checkbox or an entry in columnsWithoutBox.
    EXPECT_EQ(seen, schemaRights);
}

TEST(ProfileRights, GroupButtonsReachTheirCodes)
{
    // Group membership does not follow the name's prefix: ECFEncerrarAplicativo belongs to ATDMOV
    // and is absent from the ECF group below.
    const QStringList atd = rights::keysOfGroup(u"ATDMOV"_s);
    EXPECT_TRUE(atd.contains(u"ECFEncerrarAplicativo"_s));
    EXPECT_TRUE(atd.contains(u"AtendimentoRegistrarTrocas"_s));
    // The code is given in lower case here and still finds its nine keys.
    const QStringList ecf = rights::keysOfGroup(u"ecfmov"_s);
    EXPECT_EQ(ecf.size(), 9);
    EXPECT_FALSE(ecf.contains(u"ECFEncerrarAplicativo"_s));
    EXPECT_EQ(rights::keysOfGroup(u"ALL"_s).size(), 297);
    // An empty code reaches nothing; it does not select the checkboxes that have no code.
    EXPECT_TRUE(rights::keysOfGroup(QString()).isEmpty());
    // every button's code reaches at least one checkbox; RFATFAT and the
    // boxes without a code only through ALL
    for (const rights::GroupButton& g : rights::groupButtons())
        EXPECT_FALSE(rights::keysOfGroup(g.code).isEmpty()) << g.code.toStdString();
    EXPECT_EQ(rights::groupButtons().size(), 25);
    QSet<QString> buttonCodes;
    for (const rights::GroupButton& g : rights::groupButtons())
        buttonCodes.insert(g.code);
    EXPECT_FALSE(buttonCodes.contains(u"RFATFAT"_s));
}
