// The sale screen's calculator, the item discount limit and the till's scale.

#include "core/access/LoginSession.h"
#include "core/testing/ScriptedResponder.h"
#include "devices/FscBAL.h"
#include "devices/tests/FakeScale.h"
#include "pos/Calculator.h"
#include "pos/ScaleReading.h"
#include "pos/TillDiscounts.h"

#include <gtest/gtest.h>

namespace {

// Presses the keys, written with the buttons' captions separated by blanks,
// and gives the display after each.
QStringList press(Calculator& c, const QString& keys)
{
    QStringList shown;
    for (const QString& k : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        c.Press(k);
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

TEST(TillScale, TheInstalledSerialScaleReadsTheLineAndASilentOneEndsInTheTimeOutMessage)
{
    EXPECT_EQ(scale::SerialDeviceOfPort(QStringLiteral("COM1")), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(scale::SerialDeviceOfPort(QStringLiteral("/dev/ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));

    FakeScale fake(QByteArray("\x02" "02.500\x03"));
    ASSERT_TRUE(fake.ready());
    scale::SerialScale device;
    scale::LineSettings line;
    line.model = balFilizola;
    line.port = fake.port();
    line.baudRate = scale::GetBaudRate(6);
    line.dataBits = scale::GetDataBits(3);
    device.configure(line);
    EXPECT_EQ(device.component().Modelo(), balFilizola);
    EXPECT_EQ(device.component().Device().Baud, 9600);
    EXPECT_DOUBLE_EQ(device.read(2000), 2.5);
    EXPECT_FALSE(device.active());

    fake.setSilent(true);
    const double silent = device.read(300);
    EXPECT_DOUBLE_EQ(silent, scale::kNoWeight);
    EXPECT_TRUE(scale::ReadingErrorText(silent).startsWith(QStringLiteral("TimeOut!")));

    // a port that does not open is a failed reading, not an error
    line.port = QStringLiteral("/nonexistent/scale");
    device.configure(line);
    EXPECT_DOUBLE_EQ(device.read(300), scale::kReadFailed);
}
