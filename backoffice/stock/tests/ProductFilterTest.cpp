// Code completion and the product filter dialog's boxes and values.

#include "backoffice/stock/ProductFilter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using B = ProductFilterDialog::Box;

// Codes made of digits are padded with zeros to 6 places, or to 13 when longer than 6: 12345
// becomes 012345 and 1234567 becomes 0000001234567. Outer spaces are trimmed, and codes with
// letters are not padded.
TEST(ProductFilter, CompleteProductCode)
{
    struct Case {
        const char *typed, *completed;
    } cases[] = {
        {"123", "000123"}, {"000123", "000123"}, {"123456", "123456"}, {"1234567", "0000001234567"},
        {"ABC", "ABC"},    {" AB ", "AB"},       {"12345", "012345"},  {"ABCDEF", "ABCDEF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompleteProductCode(QString::fromLatin1(c.typed)), QString::fromLatin1(c.completed)) << c.typed;
    ProductFilterDialog d;
    QString field = u"123"_s;
    // Leaving the field applies the same completion in place, to the string passed in.
    d.codeLeft(field);
    EXPECT_EQ(field, u"000123"_s);
}

TEST(ProductFilter, BoxesFollowTheValues)
{
    ProductFilterValues v = ProductFilterValues::initial(u"01"_s, u"LOJA CENTRO"_s);
    ProductFilterDialog d;
    d.show(v);
    // 9999999.99 is below 9999999999: the price boxes count as set
    EXPECT_TRUE(d.checked(B::Purchase));
    EXPECT_TRUE(d.checked(B::Sale));
    // The quantity range sits exactly at its limit of 9999999999 either way, which counts as not
    // set.
    EXPECT_FALSE(d.checked(B::Quantity));
    EXPECT_FALSE(d.checked(B::Code));
    EXPECT_TRUE(d.checked(B::Company));
    EXPECT_EQ(d.fields().company, u"0001"_s);
    EXPECT_EQ(d.fields().purchaseTo, u"9999999,9900"_s);
    EXPECT_EQ(d.fields().quantityFrom, u"-9999999999"_s);

    // unchecking the purchase box and confirming gives 0 to 99999.99, still "set"
    d.setChecked(B::Purchase, false, v);
    d.setChecked(B::Company, false, v);
    d.ok(v);
    EXPECT_EQ(v.purchaseFrom, Money());
    // 99999.99 is below the limit that means "no filter", so showing the values again checks the
    // box.
    EXPECT_EQ(v.purchaseTo, Money::fromCents(9999999));
    EXPECT_EQ(v.storeCode, QString());
    EXPECT_EQ(v.storeName, u"GERAL"_s);
    d.show(v);
    EXPECT_TRUE(d.checked(B::Purchase));

    // a brand chosen and then unchecked still filters by it
    d.fields().brand = u"ACME"_s;
    d.setChecked(B::Brand, true, v);
    d.setChecked(B::Brand, false, v);
    d.ok(v);
    EXPECT_EQ(v.brand, u"ACME"_s);

    // the caption: the supplier alone does not count
    ProductFilterValues none;
    // The ranges are put at their outer limits so that they don't count as filters and the
    // supplier is tested alone.
    none.quantityFrom = -Money::fromUnits(9999999999LL);
    none.quantityTo = Money::fromUnits(9999999999LL);
    none.purchaseTo = none.saleTo = Money::fromUnits(9999999999LL);
    none.supplier = u"DISTRIB"_s;
    d.show(none);
    EXPECT_TRUE(d.checked(B::Supplier));
    EXPECT_FALSE(d.filterActive());
    EXPECT_EQ(d.caption(), u"F6 - Filtro (Desativado)"_s);
    d.setChecked(B::Code, true, none);
    d.fields().codeFrom = u"000100"_s;
    // No ok() comes before this, so the caption follows the dialog's fields, not the stored
    // values.
    EXPECT_EQ(d.caption(), u"F6 - Filtro (Ativado)"_s);
}

// ok() stores field by field, so a failure leaves the values partly updated: the code is already
// taken over when the price 1x throws.
TEST(ProductFilter, ANumberFieldThatIsNoNumberStopsAfterTheFieldsBeforeIt)
{
    ProductFilterValues v;
    ProductFilterDialog d;
    d.show(v);
    d.fields().codeFrom = u"000500"_s;
    d.fields().purchaseFrom = u"1x"_s;
    EXPECT_THROW(d.ok(v), ProductFilterError);
    EXPECT_EQ(v.codeFrom, u"000500"_s);
}
