// The lot list and the lot form of a product: months, years, expiry,
// duplicates and the quantity against the store's stock.

#include "backoffice/stock/ProductLots.h"
#include "backoffice/testing/BackOfficeFixture.h"

using namespace Qt::StringLiterals;
using F = ProductLotForm::Field;

namespace {
// The checks take the day as an argument, so a fixed date keeps the expiry cases independent of
// the clock. On 15 June 2026 a validity of 06/2026 still passes and 05/2026 is refused: the month
// counts, not the day.
const QDate kToday(2026, 6, 15);
}

// Every test starts from product P1 with a stock of 10 in store 01 and three lots: A with 5 and B
// with 3 active, C with 2 deactivated. The active total is therefore 8, which leaves room for 2
// more units; the quantities in the tests are worked out from these numbers.
class ProductLots : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        insertRow(u"Linhas"_s, {{u"Codlin"_s, u"L1"_s}, {u"Nomlin"_s, u"XAROPE"_s}, {u"Und"_s, u"FR"_s}});
        insertRow(u"Prodto"_s, {{u"Codprd"_s, u"789"_s}, {u"Cod_Produto"_s, u"P1"_s}, {u"Codlin"_s, u"L1"_s}});
        // The stock has to exist before the first lot is saved, because Save compares the lots'
        // total with it.
        insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, u"789"_s}, {u"Cod_Produto"_s, u"P1"_s},
                               {u"Atual"_s, Money::fromUnits(10).toDb()}});
        lot(u"A"_s, 5);
        lot(u"C"_s, 2);
        // C keeps its row but its 2 units leave the total, so the tests count 8 and not 10.
        TdtmProduto(nucleo()).DeactivateLot(u"0001"_s, u"P1"_s, u"C"_s, u"ANA"_s, u"WJX"_s);
        lot(u"B"_s, 3);
        // Messages recorded while the lots were set up are dropped, because the tests compare the
        // whole list of texts.
        responder->clear();
    }
    // Creates a lot through the form itself, so the setup passes the same checks as a user's
    // entry. A failing ASSERT leaves just this helper, but as it is a fatal failure inside SetUp,
    // GoogleTest then skips the test body.
    void lot(const QString& id, int quantity)
    {
        ProductLotForm f(nucleo());
        f.SetupLotForm(0, u"0001"_s, u"P1"_s, id, u"WJX"_s, u"ANA"_s, u"12"_s, u"2027"_s, u"01"_s, u"2026"_s,
                       Money::fromUnits(quantity));
        ASSERT_TRUE(f.Save(kToday)) << responder->texts().join(u'|').toStdString();
    }
};

// Runs Check on its own, without saving, and compares the fields it would focus. The limits are
// tested from both sides: validity 2031 and manufacture 2021 are five years from 2026 and pass,
// while 2032 and 2020 are six years away and fail.
TEST_F(ProductLots, FormChecksBeforeSaving)
{
    struct Case {
        // 0 creates a lot, 1 edits an existing one. Creating adds the quantity to the active
        // total: 8 + 2 = 10 equals the stock and passes. Editing first takes out the lot's own old
        // quantity: 8 + 8 - 5 = 11 is refused.
        int mode;
        const char *lot, *validityMonth, *validityYear, *manufactureYear;
        int quantity;
        QList<F> refused;   // the focus of each failing check
    } cases[] = {
        {0, "N", "06", "2026", "2026", 2, {}},
        {0, "N", "01", "2027", "2026", 1, {}},
        {0, "N", "05", "2026", "2026", 1, {F::ValidityMonth}},   // expired
        {0, "N", "12", "2031", "2021", 1, {}},
        {0, "N", "12", "2032", "2020", 1, {F::ValidityYear, F::ManufactureYear}},
        {0, "N", "13", "2027", "2026", 1, {F::ValidityMonth, F::ManufactureMonth}},
        {0, "N", "12", "2027", "2026", 3, {F::Quantity}},          // 8 + 3 above a stock of 10
        {0, "A", "12", "2027", "2026", 1, {F::ValidityMonth}},     // already there
        {0, "C", "12", "2027", "2026", 1, {F::ValidityMonth}},     // deactivated, still there
        {1, "A", "12", "2027", "2026", 7, {}},                     // 8 + 7 - 5
        {1, "A", "12", "2027", "2026", 8, {F::Quantity}},
        {1, "C", "12", "2027", "2026", 2, {}},                     // inactive: counts nothing
    };
    // Check stores nothing, so lot N can be new again in case after case.
    for (const Case& c : cases) {
        ProductLotForm f(nucleo());
        // The validity month is passed as the manufacture month too. That is why month 13 gives
        // two failures in one case.
        f.SetupLotForm(c.mode, u"0001"_s, u"P1"_s, QString::fromLatin1(c.lot), u"WJX"_s, u"ANA"_s,
                       QString::fromLatin1(c.validityMonth), QString::fromLatin1(c.validityYear),
                       QString::fromLatin1(c.validityMonth), QString::fromLatin1(c.manufactureYear), Money::fromUnits(c.quantity));
        QList<F> focus;
        for (const ProductLotForm::Failure& x : f.Check(kToday))
            focus << x.focus;
        // The lists are compared in order, so the sequence of the checks is tested along with
        // their results.
        EXPECT_EQ(focus, c.refused) << c.lot << " " << c.validityMonth << "/" << c.validityYear << " qty " << c.quantity;
    }
}

// One entry breaks three rules at once: 05/2026 is past, lot A exists, and 8 + 9 = 17 exceeds the
// stock of 10. Save must report all three and not stop at the first.
TEST_F(ProductLots, SavingShowsEveryFailingBoxAndWritesNothing)
{
    ProductLotForm f(nucleo());
    f.SetupLotForm(0, u"0001"_s, u"P1"_s, u"A"_s, u"WJX"_s, u"ANA"_s, u"05"_s, u"2026"_s, u"05"_s, u"2026"_s, Money::fromUnits(9));
    EXPECT_FALSE(f.Save(kToday));
    EXPECT_EQ(responder->texts(),
              (QStringList{u"PRODUTO VENCIDO\r\n\r\nVOCÊ NÃO PODE REGISTRAR ESSE LOTE COM ESSA VALIDADE: 05/2026"_s,
                           u"LOTE JÁ EXISTE\r\n\r\nLOTE JÁ CADASTRADO PARA ESSE PRODUTO: A(05/2026)"_s,
                           u"LIMITE EXCEDIDO\r\n\r\nQUANTIDADE INFORMADA EXCEDE O TOTAL DISPONÍVEL EM ESTOQUE.\r\n\r\n"
                           "ESTOQUE: 10 LOTES: 17"_s}));
    EXPECT_EQ(responder->shown().first().buttons, Prompt::Buttons::Cancel);
    EXPECT_EQ(responder->shown().first().icon, Prompt::Icon::Error);
    // Still the three lots of the setup.
    EXPECT_EQ(value(u"SELECT count(*) FROM tbLoteProduto"_s).toInt(), 3);

    // field exits
    responder->clear();
    // Leaving the validity month pads it to two digits and copies it into the manufacture month.
    EXPECT_TRUE(f.leaveMonth(F::ValidityMonth, u"7"_s));
    EXPECT_EQ(f.text(F::ValidityMonth), u"07"_s);
    EXPECT_EQ(f.text(F::ManufactureMonth), u"07"_s);
    // A year is filled with zeros to four digits; no century is added.
    EXPECT_TRUE(f.leaveYear(F::ValidityYear, u"27"_s));
    EXPECT_EQ(f.text(F::ValidityYear), u"0027"_s);
    // A refused entry leaves the field's earlier text in place and shows a message.
    EXPECT_FALSE(f.leaveMonth(F::ManufactureMonth, u"x"_s));
    EXPECT_EQ(f.text(F::ManufactureMonth), u"07"_s);
    EXPECT_FALSE(f.leaveQuantity(u"1a"_s));
    // One message for the month "x" and one for the quantity "1a"; the accepted exits above show
    // none.
    EXPECT_EQ(responder->texts().size(), 2);
}

// The list holds inactive lots too, hence three rows, while the total counts active ones: 5 + 3 =
// 8.
TEST_F(ProductLots, ListShowsTheActiveTotalAndSwitchesLots)
{
    ProductLotList list(nucleo());
    list.SetupLotList(u"XAROPE"_s, u"P1"_s, u"0001"_s, u"WJX"_s, u"ANA"_s);
    list.Refresh();
    ASSERT_EQ(list.lots().size(), 3);
    EXPECT_EQ(list.totalText(), u"8"_s);
    EXPECT_EQ(list.stockText(), u"ESTOQUE DISPONÍVEL: 10"_s);
    // Finds the row by lot code, so the test does not depend on the list's order. It is called
    // again before each action because a row number may be out of date once the list has changed.
    const auto rowOf = [&](const QString& lot) {
        for (int i = 0; i < list.lots().size(); ++i)
            if (list.lots().at(i).value(u"idLote"_s).toString() == lot)
                return i;
        return -1;
    };
    // an active lot cannot be reactivated: nothing asked
    list.Reactivate(rowOf(u"A"_s));
    EXPECT_TRUE(responder->texts().isEmpty());
    // The answer has to be set before the call that asks. With "no" the lot stays active and the
    // total stays 8; with "yes" the 5 units of A leave it and 3 remain.
    responder->no();
    list.Deactivate(rowOf(u"A"_s));
    EXPECT_EQ(list.totalText(), u"8"_s);
    responder->yes();
    list.Deactivate(rowOf(u"A"_s));
    EXPECT_EQ(list.totalText(), u"3"_s);
    EXPECT_EQ(responder->texts().last(), u"Tem Certeza que Deseja Inativar Este Lote?"_s);

    ProductLotForm edit(nucleo());
    // Given a row, the list prepares the form for editing: the lot code is locked and the stored
    // quantity is filled in. Without a row it prepares a new lot, with an open code and quantity
    // 0.
    list.SetupForm(edit, rowOf(u"B"_s));
    EXPECT_FALSE(edit.lotEditable());
    EXPECT_EQ(edit.quantityText(), u"3"_s);
    EXPECT_EQ(edit.barcode(), u"789"_s);
    ProductLotForm create(nucleo());
    list.SetupForm(create);
    EXPECT_TRUE(create.lotEditable());
    EXPECT_EQ(create.quantityText(), u"0"_s);
}
