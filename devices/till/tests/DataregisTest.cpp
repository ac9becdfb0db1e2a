// The Dataregis driver: argument texts, status letters, return codes and a
// whole coupon against the simulated printer.

#include "devices/till/DataregisFiscal.h"
#include "devices/till/RotinasECF.h"
#include "devices/till/tests/TillSupport.h"

namespace {

// Each driver call turns its values into fixed-width texts, passes them to the maker library
// object, which logs them, and from there reaches the simulated printer. The tests look at all
// three ends: the logged arguments, the result text with the form and prompts in ctx, and the
// printer's stored state. Within one test the printer state carries over from step to step, so the
// order of the edits matters. The last test goes through the dispatcher instead of calling the
// driver, which adds the model lookup and the values kept in ctx between steps.
class Dataregis : public TillFixture {
protected:
    // Members are built in the order they are declared, so lib has to stand above the driver that
    // is built from it.
    Dtif32 lib{printer};
    DataregisFiscal driver{ctx, lib};
    QString result;
    // Needs at least one logged call, because back() on an empty container is undefined.
    const MakerCall& last() { return lib.log().calls().back(); }
};

} // namespace

TEST_F(Dataregis, ArgumentTexts)
{
    // Quantities travel in thousandths over six digits: 0.5 becomes 500, then 000500.
    EXPECT_EQ(DataregisFiscal::quantityText(M("0.5")), QStringLiteral("000500"));
    EXPECT_EQ(DataregisFiscal::quantityText(M("2")), QStringLiteral("002000"));
    // Prices also carry three decimals, over nine digits: 3.99 is sent as 3990 thousandths.
    EXPECT_EQ(DataregisFiscal::priceText(M("3.99")), QStringLiteral("000003990"));
    EXPECT_EQ(DataregisFiscal::rateText(QStringLiteral("7")), QStringLiteral("07"));
    EXPECT_EQ(DataregisFiscal::rateText(QStringLiteral("17")), QStringLiteral("17"));
    // The discount is turned into a percentage of the price, in hundredths: 1 off 10 is 10.00 %,
    // hence 1000.
    EXPECT_EQ(DataregisFiscal::discountPercentText(M("1"), M("10")), QStringLiteral("1000"));
    EXPECT_EQ(DataregisFiscal::discountPercentText(Money(), M("10")), QStringLiteral("0000"));
    // The printer's payment codes run one below the till's, so 1 maps to 00 and 4 to 03.
    EXPECT_EQ(DataregisFiscal::paymentCode(QStringLiteral("1")), QStringLiteral("00"));
    EXPECT_EQ(DataregisFiscal::paymentCode(QStringLiteral("4")), QStringLiteral("03"));
}

TEST_F(Dataregis, SellItemSendsElevenTexts)
{
    // Only KG has a code here; the empty answer for UN makes the driver send 11 as the unit.
    ctx.unitCode = [](const QString& u) { return u == u"KG" ? QStringLiteral("03") : QString(); };
    const QString desc23 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVW");
    // The three amounts are total, unit price and quantity, in that order: 0.5 at 3.99 gives 2
    // after rounding.
    driver.SellItem(QStringLiteral("789"), desc23, QStringLiteral("7"), QStringLiteral("UN"), M("2"), M("3.99"),
                    M("0.5"), result);
    EXPECT_EQ(result, QStringLiteral("OK"));
    EXPECT_EQ(last(), (MakerCall{QStringLiteral("IF_Vende_Item"),
                                 {QStringLiteral("0000000000789"), QStringLiteral("07"), QStringLiteral("000500"),
                                  QStringLiteral("000003990"), QStringLiteral("3"), QStringLiteral("0000"),
                                  QStringLiteral("11"), QStringLiteral("A"), QStringLiteral("A"), desc23,
                                  QStringLiteral(" ")}}));
    // A 24th character is added to the description to show that it is cut to 23.
    driver.SellItem(QStringLiteral("790"), desc23 + u'X', QStringLiteral("7"), QStringLiteral("KG"), M("2"), M("1"),
                    M("1"), result);
    EXPECT_EQ(last().args[6], QStringLiteral("03"));
    EXPECT_EQ(last().args[9], desc23);
    EXPECT_TRUE(printer.load().couponOpen);   // the first item opened it
}

TEST_F(Dataregis, StatusLetters)
{
    // a sale in progress is paid off and cancelled, and the new sale does not start
    ASSERT_EQ(printer.openCoupon(), SimulatedPrinter::Error::None);
    driver.CheckPrinterAndDay(true, result);
    EXPECT_EQ(result, QStringLiteral("-6"));
    ASSERT_EQ(answers->shown().size(), 1);
    EXPECT_TRUE(answers->lastText().contains(QStringLiteral("Cupom Fiscal em Aberto")));
    EXPECT_EQ(answers->shown()[0].buttons, Prompt::Buttons::Cancel);
    EXPECT_TRUE(lib.log().names().contains(QStringLiteral("IF_Cancela_Cupom")));
    EXPECT_FALSE(printer.load().couponOpen);

    // a day to be opened gets its X reading
    answers->clear();
    // The cancelled coupon above has to be gone by now, or the check would answer -6 again.
    printer.edit([](SimulatedPrinter::State& s) { s.dayOpeningDue = true; });
    driver.CheckPrinterAndDay(true, result);
    EXPECT_EQ(result, QStringLiteral("-8"));
    EXPECT_TRUE(answers->shown().isEmpty());
    EXPECT_EQ(printer.load().printed.last(), QStringLiteral("LEITURA X"));

    // a Z due
    printer.edit([](SimulatedPrinter::State& s) { s.movementDate = QDate(2027, 1, 31); });
    driver.CheckPrinterAndDay(true, result);
    EXPECT_EQ(result, QStringLiteral("-7"));
    EXPECT_EQ(ctx.form.lblAviso, QStringLiteral("ENCERRAMENTO DE DIA"));

    // free, and the clock 16 minutes off
    answers->clear();
    // The null movement date takes away the pending Z, which would otherwise answer first. An
    // offset of 960 seconds moves 10:00 to 10:16.
    printer.edit([](SimulatedPrinter::State& s) { s.movementDate = QDate(); s.offsetSeconds = 16 * 60; });
    driver.CheckPrinterAndDay(true, result);
    EXPECT_EQ(result, QStringLiteral("OK"));
    EXPECT_EQ(answers->texts(), QStringList{fiscal::clockMessage(QStringLiteral("10:16"), QStringLiteral("10:00:00"))});
    EXPECT_TRUE(ctx.form.closeRequested);
}

TEST_F(Dataregis, ReturnCodeLabels)
{
    struct Case { int code; const char* label; } cases[] = {
        {-1, "FALHA DE RESPOSTA"}, {-2, "FALHA DE ENVIO"}, {-3, "FALHA DE COMUNICAÇÃO"},
        {-4, "FALHA DE COMANDO"}, {-5, "FALHA DE RECEBIMENTO"},
    };
    for (const Case& c : cases) {
        answers->clear();
        // The forced failure serves one command, so it is set again for each code.
        printer.edit([&](SimulatedPrinter::State& s) { s.failNext = c.code; });
        driver.OpenDrawer(result);
        EXPECT_EQ(result, QString::number(c.code));
        EXPECT_EQ(ctx.form.lblAviso, QString::fromUtf8(c.label));
        EXPECT_EQ(answers->shown().size(), 1);
    }
}

TEST_F(Dataregis, WholeCouponThroughTheDispatcher)
{
    RotinasECF ecf{ctx, [] { return 4; }, [this](int m) -> FiscalDriver* { return m == 4 ? &driver : nullptr; }};
    QString r;
    ecf.CheckPrinterAndDay(1, r);
    ASSERT_EQ(r, QStringLiteral("OK"));
    ecf.OpenCoupon(QString(), r);
    ASSERT_EQ(r, QStringLiteral("OK"));
    EXPECT_EQ(ctx.couponNumber, QStringLiteral("000001"));
    // The discount is per unit: 1 off the price of 10 is 10 %, sent with the item as 1000. Over
    // the total of 20 that makes 2.00.
    ctx.itemDiscount = M("1");
    ecf.SellItem(QStringLiteral("789"), QStringLiteral("CANETA"), QStringLiteral("F"), r, QStringLiteral("UN"),
                 M("20"), M("10"), M("2"));
    ASSERT_EQ(r, QStringLiteral("OK"));
    EXPECT_EQ(last().args[5], QStringLiteral("1000"));
    // The item already carried its discount, so this step must not take it a second time; the 3.50
    // of discounts checked at the end would then be 5.50.
    ecf.DiscountLastItem(r);
    ecf.StartCouponClosing(r, M("1.50"), M("20"));
    ASSERT_EQ(r, QStringLiteral("OK"));
    EXPECT_EQ(last().args, (QStringList{QStringLiteral("01"), QStringLiteral("0000000000000150"),
                                        QStringLiteral("00000000000150"), QStringLiteral("D")}));
    // The two payments, 10.50 and 6.00, add up to the 16.50 left to pay, and the amount goes out
    // in hundredths without padding.
    ecf.RegisterPayment(QStringLiteral("1"), r, M("10.50"));
    ASSERT_EQ(r, QStringLiteral("OK"));
    EXPECT_EQ(last().args, (QStringList{QStringLiteral("00"), QStringLiteral("1050")}));
    ecf.RegisterPayment(QStringLiteral("2"), r, M("6"));
    ecf.FinishPaymentsStep(r);
    ecf.EndCouponClosing(QStringLiteral("OBRIGADO"), r);
    ASSERT_EQ(r, QStringLiteral("OK"));
    // The reduction asks for the date, so the answer is queued before the call.
    answers->type(QStringLiteral("01/02/2027"));
    ecf.ReducaoZECF(r);
    // The outcome is read from ctx.result, since the dispatcher answers OK in r even when the
    // reduction fails.
    EXPECT_EQ(ctx.result, QStringLiteral("OK"));

    const auto s = printer.load();
    EXPECT_FALSE(s.couponOpen);
    // 20.00 sold, less 10% on the item (2.00) less 1.50 on the coupon:
    // the grand total and the gross sale count the 20.00, the
    // substitution's totaliser the 16.50
    EXPECT_EQ(s.grandTotal, M("20"));
    ASSERT_EQ(s.reductions.size(), 1u);
    EXPECT_EQ(s.reductions[0].gross, M("20"));
    EXPECT_EQ(s.reductions[0].totals.discounts, M("3.50"));
    EXPECT_EQ(s.reductions[0].totals.substitution, M("16.50"));
}
