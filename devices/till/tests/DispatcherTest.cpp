// The dispatcher by printer model: models without a printer, the "##"
// switch, the Z reduction's result and the drawer through the printer port.

#include "devices/till/BematechFiscal.h"
#include "devices/till/RotinasECF.h"
#include "devices/till/TillFiscalPrinters.h"
#include "devices/till/tests/TillSupport.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// RotinasECF asks one callback for the current model code and a second for the driver of that
// code, then hands the coupon step over or answers by itself. The fixture's lookup gives the
// Bematech driver for 1 and 7 and null for other codes, so a test picks its path by setting the
// model. Tests that cover all makers build TillFiscalPrinters on the simulated printer's state
// file instead, so seven drivers work on one shared state. Coupon number, open flag, driver result
// and form texts pass between the steps through ctx. The order of calls therefore counts: a coupon
// has to be closed or cancelled before the next one can open.
class Dispatcher : public TillFixture {
protected:
    Bemafi32 lib{printer};
    BematechFiscal bematech{ctx, lib, 1};
    // Read through the callback at the time of each call, so a test may change it halfway and the
    // same dispatcher follows.
    int model = 1;
    RotinasECF ecf{ctx, [this] { return model; },
                   [this](int m) -> FiscalDriver* { return m == 1 || m == 7 ? &bematech : nullptr; }};

    // Every coupon operation of the dispatcher, each answering its result.
    QStringList runCoupon()
    {
        // Collects eight results, one per step, in the order a sale makes them; callers compare
        // the list by position.
        QStringList r;
        // The text is reset after every step, so a step that writes nothing shows up as "unset"
        // instead of passing with the OK of the step before.
        QString out = QStringLiteral("unset");
        ecf.CheckPrinterAndDay(1, out); r << out; out = QStringLiteral("unset");
        ecf.OpenCoupon(QString(), out); r << out; out = QStringLiteral("unset");
        ctx.itemDiscount = M("1");
        ecf.SellItem(QStringLiteral("789"), QStringLiteral("CANETA"), QStringLiteral("F"), out, QStringLiteral("UN"),
                     M("25"), M("12.50"), M("2"));
        r << out; out = QStringLiteral("unset");
        // The discount step works on an item already sold, so the number of that item is put in
        // ctx first.
        ctx.itemNumber = QStringLiteral("001");
        ecf.DiscountLastItem(out); r << out; out = QStringLiteral("unset");
        ecf.StartCouponClosing(out, Money(), M("25")); r << out; out = QStringLiteral("unset");
        // 24 is the 25 sold less the item discount of 1.
        ecf.RegisterPayment(QStringLiteral("1"), out, M("24")); r << out; out = QStringLiteral("unset");
        ecf.FinishPaymentsStep(out); r << out; out = QStringLiteral("unset");
        ecf.EndCouponClosing(QStringLiteral("OBRIGADO"), out); r << out;
        return r;
    }
};

} // namespace

TEST_F(Dispatcher, ModelsWithoutPrinterAnswerOkWithoutAnyCall)
{
    // 10 is how the parameter object reads a stored 9 (MF-e)
    for (int m : {0, 8, 10, 10 | 0x80}) {
        model = m;
        // Cleared for each model, so that the check for an empty log speaks of this model alone.
        lib.log().clear();
        EXPECT_EQ(runCoupon(), QStringList(8, QStringLiteral("OK"))) << m;
        QString out;
        ecf.ReducaoZECF(out);
        ecf.PrintXReading(1, out);
        EXPECT_EQ(out, QStringLiteral("OK"));
        ecf.CancelCoupon(out);
        EXPECT_EQ(out, QStringLiteral("OK"));
        EXPECT_TRUE(lib.log().calls().empty()) << m;
    }
}

TEST_F(Dispatcher, SwitchedOffPrinterBypassesTheCouponOnlyUnderControlaECF)
{
    ctx.form.caption = QStringLiteral("## CAIXA 01");
    ctx.settings.controlaECF = true;
    // A leftover number shows that the bypassed opening empties it and does not just leave it
    // alone.
    ctx.couponNumber = QStringLiteral("000099");
    QString out;
    ecf.OpenCoupon(QString(), out);
    EXPECT_EQ(out, QStringLiteral("OK"));
    EXPECT_EQ(ctx.result, QStringLiteral("OK"));
    EXPECT_TRUE(ctx.couponNumber.isEmpty());
    // The first result belongs to the printer check, which still talks to the printer under the
    // bypass; the seven coupon steps after it have to answer OK.
    EXPECT_EQ(runCoupon().mid(1), QStringList(7, QStringLiteral("OK")));
    // The whole log is compared, names and order. It holds readings only, so an opening, item or
    // payment call that slipped through would break the match.
    EXPECT_EQ(lib.log().names(), QStringList({QStringLiteral("Bematech_FI_VerificaEstadoImpressora"),
                                              QStringLiteral("Bematech_FI_DataHoraImpressora"),
                                              QStringLiteral("Bematech_FI_DataMovimento"),
                                              QStringLiteral("Bematech_FI_SubTotal"),
                                              QStringLiteral("Bematech_FI_DataHoraReducao"),
                                              QStringLiteral("Bematech_FI_DadosUltimaReducao")}));
    EXPECT_FALSE(printer.load().couponOpen);

    // The caption still starts with "##"; with this setting off it no longer has an effect and the
    // coupon is really printed.
    ctx.settings.controlaECF = false;
    lib.log().clear();
    EXPECT_EQ(runCoupon(), QStringList(8, QStringLiteral("OK")));
    EXPECT_TRUE(lib.log().names().contains(QStringLiteral("Bematech_FI_VendeItem")));
    // the item's gross, before the coupon's discount
    EXPECT_EQ(printer.load().grandTotal, M("25"));
}

TEST_F(Dispatcher, ZReductionAnswersOkAndLeavesTheDriverResult)
{
    answers->type(QStringLiteral("01/02/2027"));
    // Makes the next printer command fail with -1, which has to reach ctx.result while the
    // caller's text stays OK.
    printer.edit([](SimulatedPrinter::State& s) { s.failNext = -1; });
    QString out;
    ecf.ReducaoZECF(out);
    EXPECT_EQ(out, QStringLiteral("OK"));
    EXPECT_EQ(ctx.result, QStringLiteral("-1"));
    EXPECT_EQ(ctx.form.lblAviso, QStringLiteral("CAIXA DISPONÍVEL"));

    // Each reduction asks for the date again, so it is queued a second time.
    answers->type(QStringLiteral("01/02/2027"));
    ecf.ReducaoZECF(out);
    EXPECT_EQ(ctx.result, QStringLiteral("OK"));
    EXPECT_EQ(ctx.form.lblAviso, QStringLiteral("CAIXA ENCERRADO"));
    // One record after two attempts: the failed one left nothing behind.
    EXPECT_EQ(printer.load().reductions.size(), 1u);
}

TEST_F(Dispatcher, DrawerThroughThePrinterPort)
{
    // Model 0 has no driver, so the drawer command is written straight to the configured port.
    model = 0;
    // A plain file stands in for the port, which lets the test read back the bytes written.
    ctx.settings.portaImpressora = dir.filePath(QStringLiteral("lpt1"));
    QString out;
    ecf.OpenDrawer(out);
    EXPECT_EQ(out, QStringLiteral("OK"));
    QFile port(ctx.settings.portaImpressora);
    ASSERT_TRUE(port.open(QIODevice::ReadOnly));
    // The length of 12 is given because the sequence contains a zero byte; without it the text
    // would end there and the comparison would miss the tail.
    EXPECT_EQ(port.readAll(), QByteArray("\x1b\x76\x8c\r\n\x1b\x70\x00\x0a\x64\r\n", 12));

    // a port that cannot be written: warned about, still OK
    ctx.settings.portaImpressora = dir.filePath(QStringLiteral("no/such/port"));
    ecf.CheckDrawer(out);
    EXPECT_EQ(out, QStringLiteral("OK"));
    EXPECT_EQ(answers->lastText(), QStringLiteral("GAVETA NÃO LOCALIZADA. POR FAVOR VERIFIQUE O DISPOSITIVO!!"));
}

TEST_F(Dispatcher, FiscalMemoryReadingFollowsTheQuestion)
{
    // by reduction, on the printer
    answers->type(QStringLiteral("1")).type(QStringLiteral("0")).type(QStringLiteral("0001")).type(QStringLiteral("0010"));
    // Four answers are queued: the first two choose the kind and the destination, the last two are
    // the first and last reduction and reach the printer call as typed.
    ecf.LeituraMemoriaFiscalECF();
    EXPECT_EQ(lib.log().calls().back(), (MakerCall{QStringLiteral("Bematech_FI_LeituraMemoriaFiscalReducao"),
                                                   {QStringLiteral("0001"), QStringLiteral("0010")}}));
    // model 7, the other Bematech code, reads the same way
    model = 7;
    // Without this the last call would still be the one made under model 1, and the check would
    // pass even if model 7 did nothing.
    lib.log().clear();
    answers->type(QStringLiteral("1")).type(QStringLiteral("0")).type(QStringLiteral("0001")).type(QStringLiteral("0010"));
    ecf.LeituraMemoriaFiscalECF();
    // Stops the test before back() is taken from an empty log.
    ASSERT_FALSE(lib.log().calls().empty());
    EXPECT_EQ(lib.log().calls().back(), (MakerCall{QStringLiteral("Bematech_FI_LeituraMemoriaFiscalReducao"),
                                                   {QStringLiteral("0001"), QStringLiteral("0010")}}));
    model = 1;
    // cancelled: nothing runs
    lib.log().clear();
    answers->cancel();
    ecf.LeituraMemoriaFiscalECF();
    EXPECT_TRUE(lib.log().calls().empty());
}

TEST_F(Dispatcher, ModelWithoutADriverIsAnError)
{
    // The dispatcher knows 3 as a printer model, but the fixture's lookup has no driver for it.
    // That differs from models such as 0 or 8, which answer OK.
    model = 3;
    QString out;
    ecf.OpenCoupon(QString(), out);
    EXPECT_EQ(out, QStringLiteral("ERRO"));
    // a code the parameter object never gives leaves the caller's text
    model = 9;
    out = QStringLiteral("caller");
    ecf.SellItem(QStringLiteral("1"), QStringLiteral("X"), QStringLiteral("F"), out, QStringLiteral("UN"), M("1"),
                 M("1"), M("1"));
    EXPECT_EQ(out, QStringLiteral("caller"));
}

TEST_F(Dispatcher, CouponOpeningFromTheSaleScreen)
{
    // The second argument decides the path here: 2 and 0 both refuse the opening, each with its
    // own closing sentence, and 1 lets it through.
    ecf.OpenCouponFromSaleScreen(QString(), 2, QStringLiteral("ANA"));
    EXPECT_TRUE(answers->lastText().endsWith(QStringLiteral("EM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO.")));
    ecf.OpenCouponFromSaleScreen(QString(), 0, QString());
    EXPECT_TRUE(answers->lastText().endsWith(QStringLiteral("EM CASO DE DÚVIDA CONTATE O SUPERVISOR.")));
    EXPECT_FALSE(printer.load().couponOpen);

    int headers = 0;
    // Counts the notifications; a successful opening has to give exactly one.
    ecf.onCouponOpened = [&] { ++headers; };
    ctx.result = QStringLiteral("OK");
    ecf.OpenCouponFromSaleScreen(QString(), 1, QStringLiteral("ANA"));
    EXPECT_EQ(headers, 1);
    EXPECT_EQ(ctx.form.lblAviso, QStringLiteral("CUPOM FISCAL ABERTO"));
    EXPECT_TRUE(printer.load().couponOpen);
    // The wait notice must be gone once the opening is done, or it would stay over the sale
    // screen.
    EXPECT_FALSE(answers->waitVisible());
}

TEST_F(Dispatcher, EveryModelReachesItsMakerOverOnePrinter)
{
    // Built on the same state file as the fixture's printer, so what a driver does shows up in
    // printer.load() and the reverse.
    TillFiscalPrinters printers(ctx, printer.stateFile(), nullptr);
    int m = 0;
    RotinasECF all{ctx, [&] { return m; }, [&](int code) { return printers.driverFor(code); }};
    // one coupon per model: each opens the next coupon number on the same printer
    int expected = 0;
    // The loop reuses the outer m that the callbacks captured. Declaring a new one here would
    // leave the dispatcher at model 0.
    for (m = 1; m <= 7; ++m) {
        QString r;
        all.OpenCoupon(QString(), r);
        ASSERT_EQ(r, QStringLiteral("OK")) << m;
        ++expected;
        // Models 1 to 3 bring the counter to 1, 2 and 3. At model 4 it stays at 3 while expected
        // is 4, and after the step back model 5 makes it 4.
        EXPECT_EQ(printer.load().couponCounter, m == 4 ? expected - 1 : expected) << m;
        if (m == 4)
            --expected;   // this printer opens the coupon with its first item
        // The next model finds the same printer, so the coupon is cancelled before its turn.
        all.CancelCoupon(r);
    }
    EXPECT_EQ(printers.driverFor(8), nullptr);
}

TEST_F(Dispatcher, EveryPrinterGivesTheCountersOfItsLastReduction)
{
    TillFiscalPrinters printers(ctx, printer.stateFile(), nullptr);
    int m = 0;
    RotinasECF all{ctx, [&] { return m; }, [&](int code) { return printers.driverFor(code); }};
    // Distinct values are set for every counter, so a driver that reads the wrong field is
    // noticed.
    printer.edit([](SimulatedPrinter::State& s) {
        s.couponCounter = s.couponNumber = 41;
        s.reductionCounter = 6;
        s.restartCounter = 2;
        s.grandTotal = M("123456.78");
        s.movementDate = QDate(2027, 1, 31);
    });
    // The reduction is made on the printer itself, not through a driver, so the seven drivers read
    // one and the same record.
    ASSERT_EQ(printer.reduceZ(), SimulatedPrinter::Error::None);
    for (m = 1; m <= 7; ++m) {
        const std::optional<PrinterCounters> c = all.ReadCounters();
        ASSERT_TRUE(c) << m;
        // The counter stood at 6 and the reduction raised it to 7.
        EXPECT_EQ(c->crz, 7) << m;
        EXPECT_EQ(c->cro, 2) << m;
        EXPECT_EQ(c->coo, 41) << m;
        EXPECT_EQ(c->grandTotal, M("123456.78")) << m;
        EXPECT_EQ(c->movementDate, QDate(2027, 1, 31)) << m;
    }
    // a printer that does not answer gives none, whatever its maker
    printer.edit([](SimulatedPrinter::State& s) { s.online = false; });
    for (m = 1; m <= 7; ++m)
        EXPECT_FALSE(all.ReadCounters()) << m;
}

// The day's totalisers as the printer keeps them and every maker's driver
// reads them after the Z: a coupon with an item discount, an item
// cancelled, an item under substitution and an increase on the subtotal,
// and a second coupon cancelled whole; gross = totalisers + cancellations +
// discounts - increases.
TEST_F(Dispatcher, EveryPrinterGivesTheTotalisersOfItsLastReduction)
{
    TillFiscalPrinters printers(ctx, printer.stateFile(), nullptr);
    int m = 0;
    RotinasECF all{ctx, [&] { return m; }, [&](int code) { return printers.driverFor(code); }};
    // Sells a single unit, so price and total are equal, and hands back the printer's error for
    // the caller to check.
    const auto sale = [&](const QString& rate, const char* total) {
        SimulatedPrinter::Item it;
        it.code = QStringLiteral("1");
        it.rate = rate;
        it.quantity = M("1");
        it.price = it.total = M(total);
        return printer.sellItem(it);
    };
    ASSERT_EQ(printer.openCoupon(), SimulatedPrinter::Error::None);
    ASSERT_EQ(sale(QStringLiteral("01"), "15.90"), SimulatedPrinter::Error::None);   // 18 %
    ASSERT_EQ(printer.discountItem(1, M("1")), SimulatedPrinter::Error::None);
    ASSERT_EQ(sale(QStringLiteral("03"), "4.50"), SimulatedPrinter::Error::None);    // 7 %, cancelled
    // Items are numbered from 1 in order of sale, so this takes out the 4.50.
    ASSERT_EQ(printer.cancelItem(2), SimulatedPrinter::Error::None);
    ASSERT_EQ(sale(QStringLiteral("FF"), "5"), SimulatedPrinter::Error::None);       // substitution
    ASSERT_EQ(sale(QStringLiteral("02"), "10"), SimulatedPrinter::Error::None);      // 12 %
    // 1,20 added over 15,90 / 5,00 / 10,00 of gross: 0,62, 0,19 and 0,39
    ASSERT_EQ(printer.startClosing(M("-1.20")), SimulatedPrinter::Error::None);
    // 14.90 + 5.00 + 10.00 + 1.20 makes 31.10.
    ASSERT_EQ(printer.pay(QStringLiteral("Dinheiro"), M("31.10")), SimulatedPrinter::Error::None);
    ASSERT_EQ(printer.endClosing(QString()), SimulatedPrinter::Error::None);
    ASSERT_EQ(printer.openCoupon(), SimulatedPrinter::Error::None);
    ASSERT_EQ(sale(QStringLiteral("03"), "20.40"), SimulatedPrinter::Error::None);
    ASSERT_EQ(printer.cancelCoupon(), SimulatedPrinter::Error::None);
    ASSERT_EQ(printer.reduceZ(), SimulatedPrinter::Error::None);
    const SimulatedPrinter::State s = printer.load();
    // 15.90 + 4.50 + 5.00 + 10.00 + 20.40: cancelled sales stay in the grand total.
    EXPECT_EQ(s.grandTotal, M("55.80"));
    for (m = 1; m <= 7; ++m) {
        const std::optional<PrinterCounters> c = all.ReadCounters();
        ASSERT_TRUE(c) << m;
        ASSERT_TRUE(c->totals) << m;
        const ZTotals& z = *c->totals;
        EXPECT_EQ(z.gross, M("55.80")) << m;
        // The cancelled item of 4.50 and the cancelled coupon of 20.40.
        EXPECT_EQ(z.cancellations, M("24.90")) << m;
        EXPECT_EQ(z.discounts, M("1")) << m;
        EXPECT_EQ(z.increases, M("1.20")) << m;
        EXPECT_EQ(z.substitution, M("5.19")) << m;
        EXPECT_EQ(z.exempt, Money()) << m;
        // 15.90 less the discount of 1.00 plus its 0.62 share of the increase.
        EXPECT_EQ(z.icmsAt(M("18")), M("15.52")) << m;
        EXPECT_EQ(z.icmsAt(M("12")), M("10.39")) << m;
        // Both sales at 7 % were cancelled, so nothing is left at this rate.
        EXPECT_EQ(z.icmsAt(M("7")), Money()) << m;
        // Net is 55.80 - 24.90 - 1.00 + 1.20 = 31.10, the same as 5.19 + 15.52 + 10.39.
        EXPECT_EQ(z.partials(), z.net()) << m;
        // A rate without sales is still listed, as the 7 % one shows.
        EXPECT_EQ(z.rates.size(), s.rates.size()) << m;
        // The expected time is rebuilt from hours, minutes and seconds to drop the milliseconds,
        // which the drivers do not report.
        EXPECT_EQ(c->reducedAt, QDateTime(s.lastZ.date(), QTime(s.lastZ.time().hour(), s.lastZ.time().minute(), s.lastZ.time().second())))
            << m;
    }
}

// Every maker's driver reads the printer's programmed rates with the codes
// its item sale takes, and the printer's own coupon state; the dispatcher's
// flag follows that state, and every end of a coupon clears it.
TEST_F(TillFixture, EveryDriverReadsTheRatesAndTheCouponStateOfThePrinter)
{
    TillFiscalPrinters printers(ctx, printer.stateFile(), nullptr);
    printer.edit([](SimulatedPrinter::State& s) {
        s.rates = {{1, M("18"), u'T'}, {2, M("7"), u'T'}, {3, M("5"), u'S'}};
    });
    // Models 5 and 6 name a rate with one digit, the others with two; the code must be the form
    // that the driver's own item sale accepts.
    const struct Case {
        int model;
        QStringList codes;
    } cases[] = {{1, {u"01"_s, u"02"_s, u"03"_s}}, {7, {u"01"_s, u"02"_s, u"03"_s}}, {2, {u"01"_s, u"02"_s, u"03"_s}},
                 {3, {u"01"_s, u"02"_s, u"03"_s}}, {4, {u"01"_s, u"02"_s, u"03"_s}}, {5, {u"1"_s, u"2"_s, u"3"_s}},
                 {6, {u"1"_s, u"2"_s, u"3"_s}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        RotinasECF ecf(ctx, [&c] { return c.model; }, [&printers](int m) { return printers.driverFor(m); });
        const std::optional<std::vector<PrinterRate>> rates = ecf.ReadRates();
        ASSERT_TRUE(rates);
        QStringList codes;
        for (const PrinterRate& r : *rates)
            codes << r.code;
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(rates->at(0).percent, M("18"));
        EXPECT_EQ(rates->at(0).kind, u'T');
        EXPECT_EQ(rates->at(2).kind, u'S');

        // The optional keeps two answers apart: a value of false means the coupon is closed, no
        // value means the printer did not answer.
        EXPECT_EQ(ecf.PrinterCouponOpen(), std::optional<bool>(false));
        // Opened directly on the printer, so ctx can learn of the coupon only through the reading
        // that follows.
        ASSERT_EQ(printer.openCoupon(), SimulatedPrinter::Error::None);
        // Emptied to show that the reading also fills in the number.
        ctx.couponNumber.clear();
        EXPECT_EQ(ecf.PrinterCouponOpen(), std::optional<bool>(true));
        EXPECT_TRUE(ctx.couponOpen);
        // Compared as numbers, so the padding of the text does not matter.
        EXPECT_EQ(ctx.couponNumber.toInt(), printer.load().couponNumber) << ctx.couponNumber.toStdString();
        ASSERT_EQ(printer.cancelCoupon(), SimulatedPrinter::Error::None);
        EXPECT_EQ(ecf.PrinterCouponOpen(), std::optional<bool>(false));
        EXPECT_FALSE(ctx.couponOpen);

        // a printer switched off answers nothing
        printer.edit([](SimulatedPrinter::State& s) { s.online = false; });
        EXPECT_FALSE(ecf.ReadRates());
        // This tests that the optional is empty, not that the coupon is closed.
        EXPECT_FALSE(ecf.PrinterCouponOpen());
        // The next model uses the same printer and needs it back online.
        printer.edit([](SimulatedPrinter::State& s) { s.online = true; });
    }
    // without a printer there is nothing to read
    RotinasECF none(ctx, [] { return 8; }, [&printers](int m) { return printers.driverFor(m); });
    EXPECT_FALSE(none.ReadRates());
    EXPECT_FALSE(none.PrinterCouponOpen());
}

TEST_F(Dispatcher, TheCouponsEndClearsItsStateAndAFailedOpeningLeavesNone)
{
    // a coupon closed
    EXPECT_EQ(runCoupon(), QStringList(8, QStringLiteral("OK")));
    EXPECT_FALSE(ctx.couponOpen);
    EXPECT_FALSE(printer.load().couponOpen);
    // a coupon cancelled
    QString out;
    ecf.OpenCoupon(QString(), out);
    ASSERT_EQ(out, QStringLiteral("OK"));
    EXPECT_TRUE(ctx.couponOpen);
    ecf.CancelCoupon(out);
    EXPECT_FALSE(ctx.couponOpen);
    // the printer refuses the opening: no coupon is taken for open
    printer.edit([](SimulatedPrinter::State& s) { s.failNext = -1; });
    ecf.OpenCoupon(QString(), out);
    EXPECT_NE(ctx.result, QStringLiteral("OK"));
    EXPECT_FALSE(ctx.couponOpen);
}
