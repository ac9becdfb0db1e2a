// The sale screen's calculator, the item discount limit and the till's scale.

#include "core/access/LoginSession.h"
#include "core/testing/ScriptedResponder.h"
#include "devices/FscBAL.h"
#include "devices/tests/FakeScale.h"
#include "pos/Calculator.h"
#include "pos/SaleDialogRules.h"
#include "pos/ScaleReading.h"
#include "pos/TillDiscounts.h"

#include <gtest/gtest.h>

namespace {

// Presses the keys, written with the buttons' captions separated by blanks,
// and gives the display after each.
QStringList press(Calculator& c, const QString& keys)
{
    QStringList shown;
    // Skipping empty parts keeps doubled blanks from pressing an empty key, so the list has one
    // display per key and index n holds the display after key n+1.
    for (const QString& k : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        c.Press(k);
        shown << c.display();
    }
    return shown;
}

} // namespace

TEST(Calculator, KeySequencesShowTheDisplaysOfThePocketCalculator)
{
    // A row gives the keys and the display after the last one; the displays in between are checked
    // in the next test.
    struct Case {
        const char* keys;
        const char* last;
    };
    // Operators work strictly left to right, so "2 + 3 * 4 =" is (2+3)*4 = 20,00. A minus with no
    // number before it, at the start or after another operator, is a sign: "5 * - 3 =" is -15,00.
    // With an operator pending, % takes its share of the first number, so "2 0 0 + 1 0 %" shows
    // 20,00 and not 220,00; alone it divides by 100 without padding, so 50 gives "0,5". CE drops
    // just the number being typed: "9 + 4 CE 1 =" is 9+1.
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
        // Each row gets its own calculator, since the accumulator and the pending operator outlive
        // a key sequence.
        Calculator c;
        // FAIL returns from this lambda alone, so the display is still compared after an
        // unexpected division by zero.
        c.divisionByZero = [] { FAIL() << "no division by zero here"; };
        EXPECT_EQ(press(c, QString::fromLatin1(t.keys)).last(), QString::fromUtf8(t.last)) << t.keys;
    }
}

TEST(Calculator, IntermediateResultsHaveNoPrecedence)
{
    Calculator c;
    // The first operator leaves the entry as typed, "2". The second one carries out the pending
    // addition first and shows 5,00 before the 4 is typed.
    EXPECT_EQ(press(c, QStringLiteral("2 + 3 * 4 =")), (QStringList{"2", "2", "3", "5,00", "4", "20,00"}));
    Calculator d;
    // Index 5 is the second "+". A digit typed after "=" drops the old result, so the display is
    // 4,00 and not 5+4 = 9,00.
    EXPECT_EQ(press(d, QStringLiteral("2 + 3 = 4 + 1 =")).at(5), QStringLiteral("4,00"));
}

TEST(Calculator, DivisionByZeroKeepsTheAccumulatorAndALoneMinusIsNoNumber)
{
    // No divisionByZero handler is set on this calculator, so the message is looked for in the
    // responder, which has to exist before the keys are pressed.
    ScopedResponder r;
    Calculator c;
    EXPECT_EQ(press(c, QStringLiteral("8 / 0 =")).last(), QStringLiteral("8,00"));
    EXPECT_EQ(r->lastText(), QStringLiteral("Can not Divide by zero"));

    // "=" right after a minus typed after an operator: the display reads "-"
    Calculator d;
    press(d, QStringLiteral("5 * -"));
    // Checked first, so that the exception below comes from converting a lone "-" and not from
    // some other display.
    EXPECT_EQ(d.display(), QStringLiteral("-"));
    EXPECT_THROW(d.OperatorClick(QLatin1Char('=')), Calculator::ConversionError);
}

TEST(Calculator, ActivationStartsANewCalculation)
{
    Calculator c;
    press(c, QStringLiteral("9 +"));
    // Without this call the pending "9 +" would turn "2 =" into 11,00. The plain "2", with no
    // decimals, shows that no operation was carried out.
    c.Activate();
    EXPECT_EQ(press(c, QStringLiteral("2 =")).last(), QStringLiteral("2"));
}

TEST(ItemDiscount, TheCompanyCapAsksTheSupervisorAboveItOnly)
{
    ScopedResponder r;
    // The cap is a percentage of the line: 10 % of 50,00 is 5,00, and the amounts below are set
    // around that edge.
    const Money line = Money::fromUnits(50);
    const Money cap = Money::fromUnits(10);
    QStringList asked;
    int supervisorLimit = 20;
    bool grant = true;
    // Stands in for the supervisor's login. The answer has two parts: the return value, and the
    // discount limit left in the shared session, which the check has to read after the request
    // returns. Both are captured by reference, so later changes to supervisorLimit and grant reach
    // the same request.
    const tilldiscounts::AccessRequest request = [&](int mode, int level, const QString& key) {
        EXPECT_EQ(mode, 2);
        EXPECT_EQ(level, 8);
        asked << key;
        login::session().authoriserDiscountLimit = Money::fromUnits(supervisorLimit);
        return grant;
    };
    using R = tilldiscounts::ItemDiscountResult;
    // 5,00 is the cap itself: no authorisation
    EXPECT_EQ(tilldiscounts::CheckItemDiscount(Money::fromCents(500), line, cap, request), R::Accepted);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(r->shown().isEmpty());

    // 5,01 asks ECFDescontoporItem; the supervisor's 20 % allows it
    EXPECT_EQ(tilldiscounts::CheckItemDiscount(Money::fromCents(501), line, cap, request), R::Accepted);
    // One entry in the list also proves that the accepted 5,00 before it asked nothing.
    EXPECT_EQ(asked, QStringList{QStringLiteral("ECFDescontoporItem")});
    EXPECT_TRUE(r->lastText().contains(QStringLiteral("ACIMA DO PERMITIDO PELA EMPRESA")));

    // above the supervisor's own limit, or refused: no discount
    supervisorLimit = 10;
    // The request is granted here, yet 10 % of 50,00 allows just 5,00, so 5,01 is refused by the
    // limit alone.
    EXPECT_EQ(tilldiscounts::CheckItemDiscount(Money::fromCents(501), line, cap, request), R::Refused);
    EXPECT_TRUE(r->lastText().contains(QStringLiteral("ACIMA DO PERMITIDO PARA O SEU USUÁRIO")));
    // A 50 % limit would allow 25,00, which leaves the refused request as the one reason for the
    // next refusal.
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
    // COM ports count from 1 and the ttyS devices from 0, so COM1 becomes ttyS0. A name that is
    // already a device path passes unchanged.
    EXPECT_EQ(scale::SerialDeviceOfPort(QStringLiteral("COM1")), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(scale::SerialDeviceOfPort(QStringLiteral("/dev/ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));

    // The literal is split because a hex escape takes in every hex digit after it: joined, \x02
    // and the "02" of the weight would be read as one escape. The weight travels between an STX
    // and an ETX byte.
    FakeScale fake(QByteArray("\x02" "02.500\x03"));
    ASSERT_TRUE(fake.ready());
    scale::SerialScale device;
    scale::LineSettings line;
    line.model = balFilizola;
    line.port = fake.port();
    // The line settings are given as codes, not as speeds: code 6 stands for 9600, which is
    // checked on the configured device below.
    line.baudRate = scale::GetBaudRate(6);
    line.dataBits = scale::GetDataBits(3);
    device.configure(line);
    EXPECT_EQ(device.component().Modelo(), balFilizola);
    EXPECT_EQ(device.component().Device().Baud, 9600);
    EXPECT_DOUBLE_EQ(device.read(2000), 2.5);
    // A reading leaves the port closed again, so every call to read has to open it anew.
    EXPECT_FALSE(device.active());

    fake.setSilent(true);
    const double silent = device.read(300);
    // Silence and a port that cannot be opened have different return values; the time-out text is
    // built from this one.
    EXPECT_DOUBLE_EQ(silent, scale::kNoWeight);
    EXPECT_TRUE(scale::ReadingErrorText(silent).startsWith(QStringLiteral("TimeOut!")));

    // a port that does not open is a failed reading, not an error
    line.port = QStringLiteral("/nonexistent/scale");
    // The changed port takes effect through another configure before the next reading.
    device.configure(line);
    EXPECT_DOUBLE_EQ(device.read(300), scale::kReadFailed);
}

// The weight read is shown large for the cashier: Enter takes it, Esc not.
TEST(TillScale, TheWeightDialogShowsTheWeightLargeAndEscRefusesIt)
{
    ScopedResponder r;
    // The answers are queued in the order of the dialogs: the first is accepted with Enter, the
    // second left with Esc.
    r->ok().cancel();
    EXPECT_TRUE(scale::ShowWeightDialog(QStringLiteral("PESO: 1,250")));
    // An assertion that stops the test here, because last() on an empty list is not allowed.
    ASSERT_EQ(r->shown().size(), 1);
    EXPECT_EQ(r->shown().last().text, QStringLiteral("PESO: 1,250"));
    EXPECT_EQ(r->shown().last().fontSize, 77);
    EXPECT_FALSE(scale::ShowWeightDialog(QStringLiteral("PESO: 1,250")));
}

// ---------------------------------------------------------------- the sale dialogs' rules

TEST(SaleDialogs, TheConsumerDocumentTakesValidCpfAndCnpjOnly)
{
    using saledialogs::DocumentCheck;
    struct Case {
        const char* typed;
        DocumentCheck expected;
        const char* box;
    };
    // A wrong last digit gives the error of the document's own kind, by length: 11 digits are a
    // CPF, 14 a CNPJ. Eleven equal digits satisfy the check-digit sums (54*10 mod 11 and 65*10 mod
    // 11 are both 1) and must be refused all the same. Lengths of 12 and 13 belong to neither
    // kind.
    const Case cases[] = {
        {"", DocumentCheck::Empty, nullptr},
        // the check-digit examples the Receita Federal publishes
        {"52998224725", DocumentCheck::Valid, nullptr},
        {"11144477735", DocumentCheck::Valid, nullptr},
        {"11222333000181", DocumentCheck::Valid, nullptr},
        {"52998224724", DocumentCheck::InvalidCpf, "CPF INVÁLIDO"},
        {"11111111111", DocumentCheck::InvalidCpf, "CPF INVÁLIDO"},
        {"11222333000180", DocumentCheck::InvalidCnpj, "CNPJ INVÁLIDO"},
        {"529982247251", DocumentCheck::InvalidLength, "DOCUMENTO INVÁLIDO"},
        {"1122233300018", DocumentCheck::InvalidLength, "DOCUMENTO INVÁLIDO"},
    };
    for (const Case& c : cases) {
        // A new responder per row, so that a message from an earlier row cannot satisfy or spoil
        // this one.
        ScopedResponder r;
        EXPECT_EQ(saledialogs::CheckConsumerDocument(QString::fromLatin1(c.typed)), c.expected) << c.typed;
        if (c.box)
            EXPECT_TRUE(r->lastText().startsWith(QString::fromUtf8(c.box))) << c.typed << " " << r->lastText().toStdString();
        else
            EXPECT_TRUE(r->texts().isEmpty()) << c.typed;
    }
}

TEST(SaleDialogs, SalespersonIdsRatingsAndExchangeReasons)
{
    // Codes are filled with zeros to five places, "12" to "00012", and an empty one gives no code
    // at all.
    EXPECT_EQ(saledialogs::SalespersonCode(QStringLiteral("12")), QStringLiteral("00012"));
    EXPECT_EQ(saledialogs::SalespersonCode(QStringLiteral("00034")), QStringLiteral("00034"));
    EXPECT_FALSE(saledialogs::SalespersonCode(QString()));
    // Ratings run up to 10 inclusive: 0 and 11 lie just outside and give no value.
    EXPECT_FALSE(saledialogs::Rating(QStringLiteral("0")));
    EXPECT_FALSE(saledialogs::Rating(QStringLiteral("11")));
    EXPECT_EQ(saledialogs::Rating(QStringLiteral("10")), 10);
    ScopedResponder r;
    // Blanks alone do not count as a reason. The flag picks the prefix: AVARIA when true, CORTESIA
    // when false.
    EXPECT_FALSE(saledialogs::ExchangeReason(true, QStringLiteral("  ")));
    EXPECT_EQ(r->lastText(), QStringLiteral("VOCÊ PRECISA INFORMAR UM MOTIVO PARA A TROCA!"));
    EXPECT_EQ(saledialogs::ExchangeReason(true, QStringLiteral("RASGADO")), QStringLiteral("AVARIA - RASGADO"));
    EXPECT_EQ(saledialogs::ExchangeReason(false, QStringLiteral("CLIENTE")), QStringLiteral("CORTESIA - CLIENTE"));
}

TEST(SaleDialogs, TheCouponDiscountTakesPercentagesAndAsksAboveTheCap)
{
    ScopedResponder r;
    QStringList asked;
    bool grant = true;
    // A percentage, like the cap. On the coupon of 200,00 the cap of 10 allows 20,00 and this
    // limit of 15 allows 30,00.
    Money userLimit = Money::fromUnits(15);
    // The callbacks hold references to the locals, so grant can be changed later for a discount
    // object that already exists.
    auto make = [&] {
        return saledialogs::CouponDiscount(Money::fromUnits(200), Money::fromUnits(10), [&] { return userLimit; },
                                           [&](int, int level, const QString& right) {
                                               asked << right + QLatin1Char('/') + QString::number(level);
                                               return grant;
                                           });
    };
    saledialogs::CouponDiscount d = make();
    // 10% of 200,00 is 20,00, the cap itself: no authorisation
    EXPECT_EQ(d.EnterDiscount(QStringLiteral("10%")), Money::fromUnits(20));
    EXPECT_EQ(d.percent(), Money::fromUnits(10));
    EXPECT_EQ(d.total(), Money::fromUnits(180));
    EXPECT_TRUE(asked.isEmpty());
    // a cent above the cap asks the supervisor, whose 15% allows it
    EXPECT_EQ(d.EnterDiscount(QStringLiteral("20,01")), Money::fromCents(2001));
    EXPECT_EQ(asked, QStringList{QStringLiteral("GeralDescontoporNota/8")});
    // above the supervisor's own limit: refused, the discount back to 0
    EXPECT_FALSE(d.EnterDiscount(QStringLiteral("30,01")));
    EXPECT_TRUE(r->lastText().contains(QStringLiteral("O VALOR DE DESCONTO ESTÁ ACIMA DO PERMITIDO.")));
    EXPECT_EQ(d.discount(), Money());
    grant = false;
    // Without a % sign the text is an amount. 25,00 lies between the cap and the supervisor's
    // 30,00, so the refusal comes from the request alone.
    EXPECT_FALSE(d.EnterDiscount(QStringLiteral("25")));
    EXPECT_EQ(d.discount(), Money());
    // not a number
    EXPECT_FALSE(d.EnterDiscount(QStringLiteral("abc")));
    EXPECT_EQ(r->lastText(), QStringLiteral("Você Precisa Informar um Valor Númerico Válido!!!!"));
    // the surcharge has no cap
    EXPECT_EQ(d.EnterSurcharge(QStringLiteral("50%")), Money::fromUnits(100));
    // A total of zero gives a cap of zero instead of a division by zero.
    EXPECT_EQ(saledialogs::CouponDiscount::CapOfLimit(Money::fromUnits(10), Money()), Money());
    // 10 of 30 is 33.3333 %, kept to four decimals, hence the raw value 333333.
    EXPECT_EQ(saledialogs::CouponDiscount::CapOfLimit(Money::fromUnits(10), Money::fromUnits(30)), Money::fromRaw(333333));
}
