#include "core/Money.h"
#include "core/RowSet.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Rows of one shape made one after the other share their fields' shape;
// each keeps its own values and its values' types, and a row of another
// shape (other names, or a value of another type) has its own.
TEST(RecordOf, EachRowKeepsItsNamesTypesAndValues)
{
    const QStringList names{u"Codprd"_s, u"Preco"_s, u"Qtd"_s};
    const QSqlRecord first = recordOf(names, {u"0001"_s, QVariant::fromValue(Money::fromUnits(2)), 3});
    const QSqlRecord second = recordOf(names, {u"0002"_s, QVariant::fromValue(Money::fromUnits(5)), 7});
    const QSqlRecord nulls = recordOf(names, {QVariant(), QVariant::fromValue(Money()), 0});
    const QSqlRecord otherType = recordOf(names, {u"0003"_s, u"9,99"_s, 1});
    const QSqlRecord otherNames = recordOf({u"A"_s, u"B"_s}, {1, 2});
    const QSqlRecord again = recordOf(names, {u"0004"_s, QVariant::fromValue(Money::fromUnits(1)), 4});

    EXPECT_EQ(first.value(0).toString(), u"0001"_s);
    EXPECT_EQ(first.value(1).value<Money>(), Money::fromUnits(2));
    EXPECT_EQ(first.value(2).toInt(), 3);
    EXPECT_EQ(second.value(0).toString(), u"0002"_s);
    EXPECT_EQ(second.value(1).value<Money>(), Money::fromUnits(5));
    EXPECT_EQ(second.value(u"Qtd"_s).toInt(), 7);
    EXPECT_FALSE(nulls.value(0).isValid());
    EXPECT_FALSE(nulls.field(0).metaType().isValid());
    EXPECT_EQ(otherType.field(1).metaType(), QMetaType::fromType<QString>());
    EXPECT_EQ(otherType.value(1).toString(), u"9,99"_s);
    ASSERT_EQ(otherNames.count(), 2);
    EXPECT_EQ(otherNames.fieldName(1), u"B"_s);
    EXPECT_EQ(again.field(1).metaType(), QMetaType::fromType<Money>());
    EXPECT_EQ(again.value(0).toString(), u"0004"_s);
    EXPECT_EQ(again.fieldName(2), u"Qtd"_s);
    // the first row was not changed by the ones made after it
    EXPECT_EQ(first.value(0).toString(), u"0001"_s);
    EXPECT_EQ(first.field(1).metaType(), QMetaType::fromType<Money>());
}
