// The sale screen's calculator and the item discount limit.

#include "core/access/LoginSession.h"
#include "core/testing/ScriptedResponder.h"
#include "pos/Calculator.h"
#include "pos/TillDiscounts.h"

#include <gtest/gtest.h>

namespace {

// Presses the keys, written with the buttons' captions separated by blanks,
// and gives the display after each.
QStringList press(Calculator& c, const QString& keys)
{
    QStringList shown;
    for (const QString& k : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (k.size() == 1 && k[0].isDigit())
            c.NumberClick(k[0].digitValue());
        else if (k == u".")
            c.DecimalClick();
        else if (k == u"%")
            c.PercentClick();
        else if (k == u"CE")
            c.ClearEntry();
        else if (k == u"C")
            c.ClearAll();
        else if (k == u"+/-")
            c.ChangeSign();
        else
            c.OperatorClick(k[0]);
        shown << c.display();
    }
    return shown;
}

} // namespace

TEST(Calculator, KeySequencesShowTheDisplaysOfThePocketCalculator)
{
    struct Case {
        const char* keys;
        const char* last;
    };
    const Case cases[] = {
        {"2 + 3 =", "5,00"},
        {"2 + 3 = =", "5,00"},
        {"2 + 3 * 4 =", "20,00"},
        {"5 * - 3 =", "-15,00"},
        {"- 7 + 2 =", "-5,00"},
        {"2 0 0 * 1 0 %", "20,00"},
        {"2 0 0 + 1 0 %", "20,00"},
        {"5 0 %", "0,5"},
        {"0 0 7", "7"},
        {"1 . 5 0", "1,50"},
        {"1 . 5 . 0", "1,50"},
        {"2 + .", "0,"},
        {"1 . 5 + .", "0,"},
        {"2 + 3 = 4 + 1 =", "5,00"},
        {"9 + 4 CE 1 =", "10,00"},
        {"7 +/-", "-7"},
        {"7 +/- +/-", "7"},
        {"0 +/-", "0"},
        {"9 + 4 = C", "0"},
        {"1 0 / 4 =", "2,50"},
    };
    for (const Case& t : cases) {
        Calculator c;
        c.divisionByZero = [] { FAIL() << "no division by zero here"; };
        EXPECT_EQ(press(c, QString::fromLatin1(t.keys)).last(), QString::fromUtf8(t.last)) << t.keys;
    }
}

TEST(Calculator, IntermediateResultsHaveNoPrecedence)
{
    Calculator c;
    EXPECT_EQ(press(c, QStringLiteral("2 + 3 * 4 =")), (QStringList{"2", "2", "3", "5,00", "4", "20,00"}));
    Calculator d;
    EXPECT_EQ(press(d, QStringLiteral("2 + 3 = 4 + 1 =")).at(5), QStringLiteral("4,00"));
}

TEST(Calculator, DivisionByZeroKeepsTheAccumulatorAndALoneMinusIsNoNumber)
{
    ScopedResponder r;
    Calculator c;
    EXPECT_EQ(press(c, QStringLiteral("8 / 0 =")).last(), QStringLiteral("8,00"));
    EXPECT_EQ(r->lastText(), QStringLiteral("Can not Divide by zero"));

    // "=" right after a minus typed after an operator: the display reads "-"
    Calculator d;
    press(d, QStringLiteral("5 * -"));
    EXPECT_EQ(d.display(), QStringLiteral("-"));
    EXPECT_THROW(d.OperatorClick(QLatin1Char('=')), Calculator::ConversionError);
}

TEST(Calculator, ActivationStartsANewCalculation)
{
    Calculator c;
    press(c, QStringLiteral("9 +"));
    c.Activate();
    EXPECT_EQ(press(c, QStringLiteral("2 =")).last(), QStringLiteral("2"));
}

TEST(ItemDiscount, TheCompanyCapAsksTheSupervisorAboveItOnly)
{
    ScopedResponder r;
    const Money line = Money::fromUnits(50);
    const Money cap = Money::fromUnits(10);
    QStringList asked;
    int supervisorLimit = 20;
    bool grant = true;
    const tilldiscounts::AccessRequest request = [&](int mode, int level, const QString& key) {
        EXPECT_EQ(mode, 2);
        EXPECT_EQ(level, 8);
        asked << key;
        login::session().discountLimit = Money::fromUnits(supervisorLimit);
        return grant;
    };
    using R = tilldiscounts::ItemDiscountResult;
    // 5,00 is the cap itself: no authorisation
    EXPECT_EQ(tilldiscounts::CheckItemDiscount(Money::fromCents(500), line, cap, request), R::Accepted);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(r->shown().isEmpty());

    // 5,01 asks ECFDescontoporItem; the supervisor's 20 % allows it
    EXPECT_EQ(tilldiscounts::CheckItemDiscount(Money::fromCents(501), line, cap, request), R::Accepted);
    EXPECT_EQ(asked, QStringList{QStringLiteral("ECFDescontoporItem")});
    EXPECT_TRUE(r->lastText().contains(QStringLiteral("ACIMA DO PERMITIDO PELA EMPRESA")));

    // above the supervisor's own limit, or refused: no discount
    supervisorLimit = 10;
    EXPECT_EQ(tilldiscounts::CheckItemDiscount(Money::fromCents(501), line, cap, request), R::Refused);
    EXPECT_TRUE(r->lastText().contains(QStringLiteral("ACIMA DO PERMITIDO PARA O SEU USUÁRIO")));
    supervisorLimit = 50;
    grant = false;
    EXPECT_EQ(tilldiscounts::CheckItemDiscount(Money::fromCents(501), line, cap, request), R::Refused);

    // the line's whole value is never a discount
    asked.clear();
    EXPECT_EQ(tilldiscounts::CheckItemDiscount(Money::fromUnits(50), line, cap, request), R::AboveProduct);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(r->lastText().contains(QStringLiteral("ACIMA DO VALOR DO PRODUTO")));
}
