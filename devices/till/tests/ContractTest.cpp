// The rules every driver shares: argument forms, the day-check messages and
// the clock rule, the simulated printer's day and coupon.

#include "devices/till/tests/TillSupport.h"
#include "devices/till/ZDateDialogs.h"

// Padding fills a code up to 13 digits but does not shorten a longer one: 14 digits pass
// unchanged. A description of 30 characters is cut after the 24th, the letter X.
TEST(TillContract, CodeAndDescriptionForms)
{
    EXPECT_EQ(fiscal::padCode(QStringLiteral("789")), QStringLiteral("0000000000789"));
    EXPECT_EQ(fiscal::padCode(QStringLiteral("78912345678901")), QStringLiteral("78912345678901"));
    EXPECT_EQ(fiscal::cutDescription(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234")),
              QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWX"));
}

// Exactly 15 minutes is still accepted; the difference counts the same whether the printer is
// ahead or behind, so 10:16 and 9:44 are both off against 10:00.
TEST(TillContract, ClockRuleAllowsFifteenMinutesEitherWay)
{
    const QTime computer(10, 0, 0);
    struct Case { QTime printer; bool off; } cases[] = {
        {QTime(9, 46, 0), false}, {QTime(10, 14, 0), false}, {QTime(10, 15, 0), false},
        {QTime(10, 16, 0), true}, {QTime(9, 44, 0), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fiscal::clockOff(computer, c.printer), c.off) << c.printer.toString().toStdString();
}

// Text that is zero-filled, too short or not numeric gives no value instead of a wrong date or
// time. Two-digit years fall in this century, so "27" reads as 2027, and colonTime drops the
// seconds.
TEST(TillContract, PrinterDatesAndTimes)
{
    EXPECT_EQ(fiscal::dateFromDdmmyy(QStringLiteral("310127")), QDate(2027, 1, 31));
    EXPECT_FALSE(fiscal::dateFromDdmmyy(QStringLiteral("000000")));
    EXPECT_FALSE(fiscal::dateFromDdmmyy(QStringLiteral("3101")));
    EXPECT_FALSE(fiscal::timeFromHhmmss(QStringLiteral("25xx00")));
    EXPECT_EQ(fiscal::slashDate(QStringLiteral("010227")), QStringLiteral("01/02/27"));
    EXPECT_EQ(fiscal::colonTime(QStringLiteral("101600")), QStringLiteral("10:16"));
}

// The first break is LF CR and the later ones CR LF. The comparison is exact, so making the breaks
// uniform would fail here.
TEST(TillContract, MessagesBreakFirstWithLfCr)
{
    const QString m = fiscal::clockMessage(QStringLiteral("10:16"), QStringLiteral("10:00:00"));
    EXPECT_TRUE(m.startsWith(QStringLiteral("ATENÇÃO\n\r \r\nHORA DO ECF ESTÁ COM MAIS DE 15 MINUTOS DE DIFERENÇA")));
    EXPECT_TRUE(m.contains(QStringLiteral("\r\nHORA DO ECF     : 10:16\r\nHORA DO SISTEMA : 10:00:00\r\n")));
}

// Takes the printer through a coupon and a Z without a driver, checking the order it enforces:
// items, start of closing, payment, end of closing.
TEST_F(TillFixture, SimulatedPrinterKeepsTheCouponInItsFile)
{
    ASSERT_EQ(printer.openCoupon(), SimulatedPrinter::Error::None);
    SimulatedPrinter::Item it;
    it.code = QStringLiteral("1");
    it.quantity = M("2");
    it.price = M("12.50");
    it.total = M("25");
    ASSERT_EQ(printer.sellItem(it), SimulatedPrinter::Error::None);
    // Paying before the closing has started is refused, and so, below, is ending the closing
    // before a payment.
    EXPECT_EQ(printer.pay(QStringLiteral("Dinheiro"), M("25")), SimulatedPrinter::Error::WrongStage);
    ASSERT_EQ(printer.startClosing(M("1")), SimulatedPrinter::Error::None);
    EXPECT_EQ(printer.endClosing(QString()), SimulatedPrinter::Error::WrongStage);
    // 30 is more than the 24 due after the discount of 1 and is accepted.
    ASSERT_EQ(printer.pay(QStringLiteral("Dinheiro"), M("30")), SimulatedPrinter::Error::None);
    ASSERT_EQ(printer.endClosing(QStringLiteral("OBRIGADO")), SimulatedPrinter::Error::None);

    // a second object over the same file sees the same printer
    SimulatedPrinter again(printer.stateFile());
    const auto s = again.load();
    EXPECT_FALSE(s.couponOpen);
    // the grand total counts the item before the coupon's discount
    EXPECT_EQ(s.grandTotal, M("25"));
    EXPECT_EQ(s.movementDate, now.date());

    // Reduced through the second object and read through the first, which shows that load() sees
    // what the other object saved.
    ASSERT_EQ(again.reduceZ(), SimulatedPrinter::Error::None);
    const auto z = printer.load();
    ASSERT_EQ(z.reductions.size(), 1u);
    EXPECT_EQ(z.reductions[0].gross, M("25"));
    EXPECT_EQ(z.reductions[0].totals.discounts, M("1"));
    // the day closed by a Z takes no more sales until the date changes
    EXPECT_EQ(printer.openCoupon(), SimulatedPrinter::Error::DayClosed);
    // Moving the clock one day ahead is enough to lift the closed-day refusal.
    TillClock::set(now.addDays(1));
    EXPECT_EQ(printer.openCoupon(), SimulatedPrinter::Error::None);
}

// A file that cannot be parsed raises an exception; starting again from an empty state would lose
// the totals unnoticed.
TEST_F(TillFixture, SimulatedPrinterRefusesADamagedStateFile)
{
    QFile f(printer.stateFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{not json");
    f.close();
    EXPECT_THROW(printer.load(), std::runtime_error);
}

// The answers are queued in the order of the questions: kind of range, medium, first bound, last
// bound. A change in that order breaks the scripts below.
TEST_F(TillFixture, FiscalMemoryQuestions)
{
    // by reduction, complete, counters as typed
    answers->type(QStringLiteral("1")).type(QStringLiteral("1")).type(QStringLiteral("0001")).type(QStringLiteral("0010"));
    FiscalMemoryRequest r = zdialogs::askFiscalMemoryReading();
    EXPECT_TRUE(r.confirmed);
    EXPECT_EQ(r.rangeKind, 1);
    EXPECT_EQ(r.readingKind, 1);
    EXPECT_EQ(r.firstReduction, QStringLiteral("0001"));
    EXPECT_EQ(r.lastReduction, QStringLiteral("0010"));

    // by date: an invalid date is asked again, a blank box gives eight blanks
    answers->clear();
    // 31 February does not exist, so the error message comes up; ok() dismisses it before the same
    // bound is asked again.
    answers->type(QStringLiteral("0")).type(QStringLiteral("0")).type(QStringLiteral("31/02/2027"))
        .ok().type(QStringLiteral("01/01/2027")).type(QStringLiteral("__/__/____"));
    r = zdialogs::askFiscalMemoryReading();
    EXPECT_TRUE(r.confirmed);
    EXPECT_TRUE(answers->texts().contains(QStringLiteral("Data Inválida")));
    EXPECT_EQ(r.firstDate, QStringLiteral("01012027"));
    EXPECT_EQ(r.lastDate, QString(8, u' '));

    // Cancels at the very first question.
    answers->cancel();
    EXPECT_FALSE(zdialogs::askFiscalMemoryReading().confirmed);
}

// 15 March gives 16 March. A cancel does not keep that earlier reference: it takes today, 1
// February, plus one day.
TEST_F(TillFixture, ZDateIsTheChosenDayPlusOne)
{
    answers->type(QStringLiteral("15/03/2027"));
    zdialogs::askZDate();
    EXPECT_EQ(zdialogs::zReferenceDate(), QDate(2027, 3, 16));
    answers->cancel();
    zdialogs::askZDate();
    EXPECT_EQ(zdialogs::zReferenceDate(), QDate(2027, 2, 2));
}
