// The Elgin driver: argument texts, the subtotal discount through the
// fiscal-printer component on FiscNET, the status check and a whole coupon
// against the simulated printer.

#include "devices/FscECF.h"
#include "devices/FscECFClass.h"
#include "devices/till/ElginFiscal.h"
#include "devices/till/RotinasECF.h"
#include "devices/till/tests/TillSupport.h"
#include "devices/tests/FiscNetSimulator.h"

namespace {

// The driver under test has two ways out. Items, payments and status go through the maker library
// object to the simulated printer, while a discount on the subtotal goes through the TFscECF
// component, which talks to a separate FiscNET simulator. The first way is checked in the call
// log, the second in the frames that simulator received. The two simulators share no state, so a
// coupon opened on one is not open on the other.
class Elgin : public TillFixture {
protected:
    ElginDll lib{printer};
    TFscECF component;
    // Takes the address of the component, so both it and lib are declared above.
    ElginFiscal driver{ctx, lib, &component};
    QString result;
    const MakerCall& last() { return lib.log().calls().back(); }
};

} // namespace

TEST_F(Elgin, ArgumentTexts)
{
    // Thousandths over seven digits: 2 becomes 2000, then 0002000.
    EXPECT_EQ(ElginFiscal::quantityText(M("2")), QStringLiteral("0002000"));
    EXPECT_EQ(ElginFiscal::quantityText(M("1.5")), QStringLiteral("0001500"));
    // Prices go in hundredths without padding, unlike quantities.
    EXPECT_EQ(ElginFiscal::priceText(M("12.50")), QStringLiteral("1250"));
}

TEST_F(Elgin, SellItemAndPayment)
{
    // Opened on the simulator itself, so the log starts empty and holds only what the driver
    // sends.
    ASSERT_EQ(printer.openCoupon(), SimulatedPrinter::Error::None);
    // Set to a value other than zero to show that the item still goes out with 0000 as its
    // discount.
    ctx.itemDiscount = M("0.50");
    driver.SellItem(QStringLiteral("789"), QStringLiteral("CANETA"), QStringLiteral("01"), QStringLiteral("UN"),
                    M("25"), M("12.50"), M("2"), result);
    EXPECT_EQ(result, QStringLiteral("OK"));
    EXPECT_EQ(last(), (MakerCall{QStringLiteral("Elgin_VendeItem"),
                                 {QStringLiteral("0000000000789"), QStringLiteral("CANETA"), QStringLiteral("01"),
                                  QStringLiteral("F"), QStringLiteral("0002000"), QStringLiteral("2"),
                                  QStringLiteral("1250"), QStringLiteral("%"), QStringLiteral("0000")}}));
    // the item discount is never sent
    const size_t calls = lib.log().calls().size();
    driver.DiscountLastItem(result);
    EXPECT_EQ(lib.log().calls().size(), calls);
    // a rate or payment code that is not a number: refused, nothing sent
    driver.SellItem(QStringLiteral("1"), QStringLiteral("X"), QStringLiteral("T"), QStringLiteral("UN"), M("1"),
                    M("1"), M("1"), result);
    EXPECT_EQ(result, QStringLiteral("ERRO"));
    driver.RegisterPayment(QStringLiteral("X"), M("1"), result);
    EXPECT_EQ(result, QStringLiteral("ERRO"));
    EXPECT_EQ(lib.log().calls().size(), calls);

    driver.RegisterPayment(QStringLiteral("1"), M("25"), result);
    EXPECT_EQ(last().args, (QStringList{QStringLiteral("01"), QStringLiteral("2500")}));
    // a printer failure is not hidden from the caller
    printer.edit([](SimulatedPrinter::State& s) { s.failNext = 7; });
    driver.EndCouponClosing(QStringLiteral("OBRIGADO"), result);
    EXPECT_EQ(result, QStringLiteral("7"));
}

TEST_F(Elgin, SubtotalDiscountGoesThroughTheComponent)
{
    FiscNetSimulator fiscnet;
    // Model, port and timing are set before the component is activated, since activation opens the
    // connection with them.
    component.SetModelo(TFscECFModelo::ecfFiscNET);
    component.SetPorta(fiscnet.portName());
    component.SetReTentar(false);
    component.SetTimeOut(2);
    component.ECF().IntervaloAposComando = 0;
    component.Ativar();
    // The subtotal command needs an open coupon, and this simulator knows nothing of the one on
    // the other printer.
    component.ECF().AbreCupom();
    // The component is handed over inactive; the driver has to activate it for the command and
    // leave it inactive again.
    component.Desativar();
    // Drops the frames of the preparation, so the search below sees the driver's own.
    fiscnet.clearFrames();

    driver.StartCouponClosing(M("3"), Money(), result);
    EXPECT_EQ(result, QStringLiteral("OK"));
    EXPECT_FALSE(component.Ativo());
    bool sent = false;
    // There is no separate discount command in use here: a discount of 3 goes out as an increase
    // of -3.
    for (const QString& f : fiscnet.frames())
        if (f.contains(QStringLiteral("AcresceSubtotal")) && f.contains(QStringLiteral("ValorAcrescimo=-3;")))
            sent = true;
    EXPECT_TRUE(sent) << fiscnet.frames().join(u'\n').toStdString();
    EXPECT_TRUE(lib.log().calls().empty());

    // a discount of zero sends nothing
    fiscnet.clearFrames();
    driver.StartCouponClosing(Money(), Money(), result);
    EXPECT_EQ(result, QStringLiteral("OK"));
    EXPECT_TRUE(fiscnet.frames().isEmpty());
}

TEST_F(Elgin, StatusCheckAndClock)
{
    // Two things at once: the paper warning has to appear, while a clock 14 minutes off passes
    // without a message.
    printer.edit([](SimulatedPrinter::State& s) { s.st1 = 0x40; s.offsetSeconds = 14 * 60; });
    driver.CheckPrinterAndDay(true, result);
    EXPECT_EQ(result, QStringLiteral("OK"));
    ASSERT_EQ(answers->shown().size(), 1);
    EXPECT_EQ(answers->lastText(), QStringLiteral("Pouco Papel\r"));
    EXPECT_FALSE(ctx.form.closeRequested);

    answers->clear();
    // The status byte is cleared so that the clock message is the only text. At 16 minutes the
    // form is also asked to close, so the limit lies between the two offsets.
    printer.edit([](SimulatedPrinter::State& s) { s.st1 = 0; s.offsetSeconds = 16 * 60; });
    driver.CheckPrinterAndDay(true, result);
    EXPECT_EQ(answers->texts(), QStringList{fiscal::clockMessage(QStringLiteral("10:16"), QStringLiteral("10:00:00"))});
    EXPECT_TRUE(ctx.form.closeRequested);
}

TEST_F(Elgin, WholeCouponThroughTheDispatcher)
{
    RotinasECF ecf{ctx, [] { return 6; }, [this](int m) -> FiscalDriver* { return m == 6 ? &driver : nullptr; }};
    QString r;
    ecf.CheckPrinterAndDay(1, r);
    ASSERT_EQ(r, QStringLiteral("OK"));
    ecf.OpenCoupon(QString(), r);
    ASSERT_EQ(r, QStringLiteral("OK"));
    EXPECT_EQ(ctx.couponNumber, QStringLiteral("000001"));
    // The rate has to be numeric for this driver, which refuses a letter such as T with ERRO.
    ecf.SellItem(QStringLiteral("789"), QStringLiteral("CANETA"), QStringLiteral("1"), r, QStringLiteral("UN"),
                 M("25"), M("12.50"), M("2"));
    ASSERT_EQ(r, QStringLiteral("OK"));
    // With a discount of zero the component is not used, so this test needs no FiscNET simulator.
    ecf.StartCouponClosing(r, Money(), M("25"));
    // 30 is paid for 25; the change must not enter the grand total or the gross of the reduction.
    ecf.RegisterPayment(QStringLiteral("1"), r, M("30"));
    ASSERT_EQ(r, QStringLiteral("OK"));
    ecf.FinishPaymentsStep(r);
    ecf.EndCouponClosing(QStringLiteral("OBRIGADO"), r);
    ASSERT_EQ(r, QStringLiteral("OK"));
    answers->type(QStringLiteral("01/02/2027"));
    ecf.ReducaoZECF(r);
    EXPECT_EQ(ctx.result, QStringLiteral("OK"));
    const auto s = printer.load();
    EXPECT_EQ(s.grandTotal, M("25"));
    ASSERT_EQ(s.reductions.size(), 1u);
    EXPECT_EQ(s.reductions[0].gross, M("25"));
}
