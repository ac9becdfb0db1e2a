// The Bematech driver: argument texts, return codes, the pre-sale check and
// a whole coupon against the simulated printer.

#include "devices/till/BematechFiscal.h"
#include "devices/till/tests/TillSupport.h"

#include <functional>

namespace {

// Puts a model 1 driver over the maker's library layer, which logs its calls, and that layer over
// the fixture's simulated printer. Tests can therefore check both what was sent (the log) and what
// it did (the printer's state).
class Bematech : public TillFixture {
protected:
    Bemafi32 lib{printer};
    BematechFiscal driver{ctx, lib, 1};
    QString result;

    // Needs at least one logged call, since back() on an empty log is undefined.
    const MakerCall& last() { return lib.log().calls().back(); }
    // Sets the three dates the day check depends on. Leaving lastZ out does not keep the earlier
    // value: it clears it, so the printer then has no last Z.
    void setDay(QDate movement, QDate record, QDateTime lastZ = {})
    {
        printer.edit([&](SimulatedPrinter::State& s) {
            s.movementDate = movement;
            s.lastRecordDate = record;
            s.lastZ = lastZ;
        });
    }
};

} // namespace

// Code, description, rate, quantity and price are converted on the way: "789" is padded to 13
// digits, the description cut to 24 characters, "F" doubled, 2 sent as type "I" with "0002", and
// 12.50 written with a comma. The item total of 25 is not among the arguments.
TEST_F(Bematech, SellItemSendsTheItemTexts)
{
    // Opened on the printer itself, past the library layer, so the driver's own opening plays no
    // part in this test.
    ASSERT_EQ(printer.openCoupon(), SimulatedPrinter::Error::None);
    const QString description = QStringLiteral("DESCRICAO COM MAIS DE VINTE E CINCO");
    driver.SellItem(QStringLiteral("789"), description, QStringLiteral("F"), QStringLiteral("UN"), M("25"),
                    M("12.50"), M("2"), result);
    EXPECT_EQ(result, QStringLiteral("OK"));
    const MakerCall expected{QStringLiteral("Bematech_FI_VendeItem"),
                             {QStringLiteral("0000000000789"), description.left(24), QStringLiteral("FF"),
                              QStringLiteral("I"), QStringLiteral("0002"), QStringLiteral("2"),
                              QStringLiteral("12,50"), QStringLiteral("$"), QStringLiteral("0,00")}};
    EXPECT_EQ(last(), expected);
    // The sale form receives the converted texts, not the ones the caller passed.
    EXPECT_EQ(ctx.form.edAliq, QStringLiteral("FF"));
    EXPECT_EQ(ctx.form.edQtd, QStringLiteral("0002"));
}

TEST_F(Bematech, ArgumentTexts)
{
    // A whole quantity is type "I" with four digits; a fractional one is type "F" with three
    // digits on each side of the comma, so 1.5 becomes "001,500".
    struct Case { const char* qty; const char* type; const char* text; } cases[] = {
        {"2", "I", "0002"}, {"1.5", "F", "001,500"}, {"0.125", "F", "000,125"}, {"12", "I", "0012"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BematechFiscal::quantityType(M(c.qty)), QString::fromLatin1(c.type)) << c.qty;
        EXPECT_EQ(BematechFiscal::quantityText(M(c.qty)), QString::fromLatin1(c.text)) << c.qty;
    }
    EXPECT_EQ(BematechFiscal::rateText(QStringLiteral("F")), QStringLiteral("FF"));
    EXPECT_EQ(BematechFiscal::rateText(QStringLiteral("T18")), QStringLiteral("T18"));
}

// Amounts go out in cents, but padded differently: the item discount of 1.50 is "0150", the
// closing discount of 1.50 is "150" and the payment of 12.50 is "1250".
TEST_F(Bematech, ItemDiscountAndPayments)
{
    ASSERT_EQ(printer.openCoupon(), SimulatedPrinter::Error::None);
    driver.SellItem(QStringLiteral("1"), QStringLiteral("X"), QStringLiteral("T18"), QStringLiteral("UN"), M("10"),
                    M("10"), M("1"), result);
    // DiscountLastItem takes its item and amount from the context, not from parameters, so both
    // must be set before the call.
    ctx.itemNumber = QStringLiteral("001");
    ctx.itemDiscount = M("1.50");
    driver.DiscountLastItem(result);
    EXPECT_EQ(last(), (MakerCall{QStringLiteral("Bematech_FI_AcrescimoDescontoItemMFD"),
                                 {QStringLiteral("001"), QStringLiteral("D"), QStringLiteral("$"), QStringLiteral("0150")}}));
    // the printer's -2 to that command still counts as done
    printer.edit([](SimulatedPrinter::State& s) { s.failNext = -2; });
    driver.DiscountLastItem(result);
    EXPECT_EQ(result, QStringLiteral("OK"));
    // no discount: nothing sent, the previous result stays
    ctx.itemDiscount = Money();
    // With a zero discount the driver hands back ctx.result, so a recognisable text there shows
    // where the caller's result came from.
    ctx.result = QStringLiteral("PREVIOUS");
    // The count taken here proves that nothing was sent; last() alone could not tell a repeated
    // call from no call.
    const size_t calls = lib.log().calls().size();
    driver.DiscountLastItem(result);
    EXPECT_EQ(lib.log().calls().size(), calls);
    EXPECT_EQ(result, QStringLiteral("PREVIOUS"));

    driver.StartCouponClosing(M("1.50"), Money(), result);
    EXPECT_EQ(last().args, (QStringList{QStringLiteral("D"), QStringLiteral("$"), QStringLiteral("150")}));
    // Form code "1" is translated to the description "Dinheiro" before it is sent.
    driver.RegisterPayment(QStringLiteral("1"), M("12.50"), result);
    EXPECT_EQ(last(), (MakerCall{QStringLiteral("Bematech_FI_EfetuaFormaPagamentoDescricaoForma"),
                                 {QStringLiteral("Dinheiro"), QStringLiteral("1250"), QString()}}));
}

// A failing command returns its code as text, shows one message and, for the communication
// failures 0, -5 and -6, also changes the notice label of the sale form.
TEST_F(Bematech, ReturnCodes)
{
    // shows holds just the beginning of the expected message; commLabel tells whether the label
    // must change to the communication failure text.
    struct Case { int code; const char* shows; bool commLabel; } cases[] = {
        {0, "Ocorreu uma Falha de Comunicação com o ECF.", true},
        {-1, "Erro de Execução de Função com o ECF.", false},
        {-3, "Alíquota não programada no ECF.", false},
        {-5, "Ocorreu uma Falha de Comunicação ao Abrir", true},
        {-6, "Ocorreu uma Falha de Comunicação com\n\rECF.", true},
        {-24, "Forma de pagamento não programada.", false},
        {-27, "Não há Informações para serem Impressas !", false},
    };
    for (const Case& c : cases) {
        answers->clear();
        // Put back for each case, otherwise the label left by code 0 would make the check of -1
        // fail.
        ctx.form.lblAviso = QStringLiteral("CAIXA DISPONÍVEL");
        // code 0 is what a printer that does not answer gives
        printer.edit([&](SimulatedPrinter::State& s) { s.failNext = c.code; s.online = c.code != 0; });
        driver.CancelCoupon(result);
        EXPECT_EQ(result, QString::number(c.code));
        ASSERT_EQ(answers->shown().size(), 1) << c.code;
        EXPECT_TRUE(answers->lastText().startsWith(QString::fromUtf8(c.shows))) << c.code;
        EXPECT_EQ(ctx.form.lblAviso == u"FALHA DE COMUNICAÇÃO", c.commLabel) << c.code;
    }
    answers->clear();
    // A code without a message of its own still reaches the caller as "-99", but nothing is shown.
    printer.edit([](SimulatedPrinter::State& s) { s.failNext = -99; });
    driver.CancelCoupon(result);
    EXPECT_EQ(result, QStringLiteral("-99"));
    EXPECT_TRUE(answers->shown().isEmpty());
}

// Covers both sides of the limit and both directions: a printer 14 minutes behind passes without a
// message, one 16 minutes ahead (10:16 against 10:00) shows the clock message and asks the sale
// form to close.
TEST_F(Bematech, PrinterClockFourteenMinutesOffPassesSixteenDoNot)
{
    // Movement of today with the last record and last Z on the day before: a state in which the
    // day rules show nothing, so a message can only come from the clock.
    setDay(now.date(), QDate(2027, 1, 31), QDateTime(QDate(2027, 1, 31), QTime(22, 0)));
    printer.edit([](SimulatedPrinter::State& s) { s.offsetSeconds = -14 * 60; });
    driver.CheckPrinterAndDay(true, result);
    EXPECT_EQ(result, QStringLiteral("OK"));
    EXPECT_TRUE(answers->shown().isEmpty());
    EXPECT_FALSE(ctx.form.closeRequested);

    printer.edit([](SimulatedPrinter::State& s) { s.offsetSeconds = 16 * 60; });
    driver.CheckPrinterAndDay(true, result);
    ASSERT_EQ(answers->shown().size(), 1);
    EXPECT_EQ(answers->lastText(), fiscal::clockMessage(QStringLiteral("10:16"), QStringLiteral("10:00:00")));
    EXPECT_TRUE(ctx.form.closeRequested);
}

// The turn of the month is what matters here: compared as text, "31/01" sorts after "01/02", while
// as dates 31 January comes first and its Z is pending.
TEST_F(Bematech, PendingZIsComparedAsDates)
{
    // movement 31 January, printer 1 February, last record 30 January
    setDay(QDate(2027, 1, 31), QDate(2027, 1, 30), QDateTime(QDate(2027, 1, 30), QTime(22, 0)));
    driver.CheckPrinterAndDay(true, result);
    EXPECT_EQ(answers->texts(), QStringList{fiscal::pendingZMessage()});
    // The check runs the reduction by itself, with both arguments empty, and still ends in OK.
    EXPECT_EQ(last(), (MakerCall{QStringLiteral("Bematech_FI_ReducaoZ"), {QString(), QString()}}));
    EXPECT_EQ(result, QStringLiteral("OK"));
    const auto s = printer.load();
    ASSERT_EQ(s.reductions.size(), 1u);
    // The reduction belongs to the pending day, 31 January, not to the day on which it was
    // printed.
    EXPECT_EQ(s.reductions[0].movementDate, QDate(2027, 1, 31));
}

// Three states of the printer's day in turn: movement ahead of the printer's date, day already
// closed by a Z, and no movement at all.
TEST_F(Bematech, DayOpeningAndClosedDay)
{
    // the printer reports a movement ahead of its own date: the day is opened
    setDay(QDate(2027, 2, 2), QDate(2027, 1, 31));
    driver.CheckPrinterAndDay(true, result);
    EXPECT_EQ(last(), (MakerCall{QStringLiteral("Bematech_FI_AberturaDoDia"), {QStringLiteral("0,00"), QStringLiteral("DINHEIRO")}}));

    // everything dated today and a Z today: the day is closed
    answers->clear();
    // The request flag stays set once raised, so it is lowered here to prove that the closed day
    // raises it.
    ctx.form.closeRequested = false;
    // The Z lies one minute back, so it falls on the same day as the movement and the last record.
    setDay(now.date(), now.date(), now.addSecs(-60));
    driver.CheckPrinterAndDay(true, result);
    ASSERT_EQ(answers->shown().size(), 1);
    EXPECT_TRUE(answers->lastText().contains(QStringLiteral("ECF COM MOVIMENTAÇÃO DE VENDAS ENCERRADA")));
    EXPECT_TRUE(ctx.form.closeRequested);

    // no movement: the day rules are skipped
    answers->clear();
    // A null movement date stands for no movement. closeRequested is still true from the step
    // before, so this step is judged by its messages and result alone.
    setDay(QDate(), QDate(2027, 1, 31));
    driver.CheckPrinterAndDay(true, result);
    EXPECT_TRUE(answers->shown().isEmpty());
    EXPECT_EQ(result, QStringLiteral("OK"));
}

// The status changes add up, because each edit touches just the fields it names: the 0x80 in ST1
// remains set during the two later checks.
TEST_F(Bematech, StatusBytes)
{
    // paper out in ST1 only: still OK
    printer.edit([](SimulatedPrinter::State& s) { s.paperOut = false; s.st1 = 0x80; });
    driver.CheckPrinterAndDay(true, result);
    EXPECT_EQ(result, QStringLiteral("OK"));
    // ST2 bit 4: the rate message only, result empty
    printer.edit([](SimulatedPrinter::State& s) { s.st2 = 0x10; });
    driver.CheckPrinterAndDay(true, result);
    // The answers were not cleared after the first check, so a count of one also proves that ST1
    // alone showed no message.
    ASSERT_EQ(answers->shown().size(), 1);
    EXPECT_TRUE(answers->lastText().startsWith(QStringLiteral("Alíquota Não Programada.")));
    EXPECT_EQ(result, QString());
    // NAK ends the program
    answers->clear();
    // 21 is the ASCII code of NAK; ST2 is cleared so that the rate message does not interfere.
    printer.edit([](SimulatedPrinter::State& s) { s.st2 = 0; s.ack = 21; });
    driver.CheckPrinterAndDay(true, result);
    EXPECT_EQ(endedProgram, 1);
}

// Follows one coupon from opening to Z. The items are 2 x 12.50 = 25, 1.5 x 2 = 3 and 1 x 2 = 2,
// together 30; discounts of 0.50 and 1.00 leave 28.50 to pay, covered by 20 and 10.
TEST_F(Bematech, WholeCouponLeavesTotalsAndAReduction)
{
    driver.OpenCoupon(QString(), result);
    ASSERT_EQ(result, QStringLiteral("OK"));
    EXPECT_EQ(ctx.couponNumber, QStringLiteral("000001"));
    ctx.itemDiscount = Money();
    driver.SellItem(QStringLiteral("789"), QStringLiteral("CANETA"), QStringLiteral("F"), QStringLiteral("UN"),
                    M("25"), M("12.50"), M("2"), result);
    ASSERT_EQ(result, QStringLiteral("OK"));
    driver.SellItem(QStringLiteral("790"), QStringLiteral("LAPIS"), QStringLiteral("T18"), QStringLiteral("UN"),
                    M("3"), M("2"), M("1.5"), result);
    ASSERT_EQ(result, QStringLiteral("OK"));
    // an item discount is granted once
    ctx.itemNumber = QStringLiteral("002");
    ctx.itemDiscount = M("0.50");
    driver.SellItem(QStringLiteral("791"), QStringLiteral("BORRACHA"), QStringLiteral("F"), QStringLiteral("UN"),
                    M("2"), M("2"), M("1"), result);
    // The sale call carries "0,00" while the form shows "0,50": the discount goes out later
    // through DiscountLastItem, and sending it in both places would grant it twice.
    EXPECT_EQ(lib.log().calls().back().args.last(), QStringLiteral("0,00"));
    EXPECT_EQ(ctx.form.edDesc, QStringLiteral("0,50"));
    // Must name the item just sold, the third, before the discount is sent; items[2] below
    // confirms where it landed.
    ctx.itemNumber = QStringLiteral("003");
    driver.DiscountLastItem(result);
    ASSERT_EQ(result, QStringLiteral("OK"));
    driver.RegisterPayment(QStringLiteral("1"), M("1"), result);
    EXPECT_NE(result, QStringLiteral("OK"));   // no payment before the closing starts
    // Drops whatever the refused payment showed before the closing begins.
    answers->clear();
    driver.StartCouponClosing(M("1"), M("30"), result);
    ASSERT_EQ(result, QStringLiteral("OK"));
    driver.RegisterPayment(QStringLiteral("2"), M("20"), result);
    driver.RegisterPayment(QStringLiteral("1"), M("10"), result);
    ASSERT_EQ(result, QStringLiteral("OK"));
    driver.FinishPaymentsStep(result);
    driver.EndCouponClosing(QStringLiteral("VOLTE SEMPRE"), result);
    ASSERT_EQ(result, QStringLiteral("OK"));
    // Queued beforehand because the reduction asks for the Z date.
    answers->type(QStringLiteral("01/02/2027"));
    driver.ReduceZ(result);
    ASSERT_EQ(result, QStringLiteral("OK"));

    const auto s = printer.load();
    // the items' 30,00 before the discounts of 0,50 and 1,00
    EXPECT_EQ(s.grandTotal, M("30"));
    EXPECT_EQ(s.items[2].discount, M("0.50"));
    // Exactly two payments, in the order made: the one refused before the closing left no trace.
    ASSERT_EQ(s.payments.size(), 2u);
    EXPECT_EQ(s.payments[0].form, QStringLiteral("CARTAO"));
    EXPECT_EQ(s.payments[1].form, QStringLiteral("Dinheiro"));
    ASSERT_EQ(s.reductions.size(), 1u);
    EXPECT_EQ(s.reductions[0].gross, M("30"));
    EXPECT_EQ(s.reductions[0].totals.discounts, M("1.50"));
    EXPECT_EQ(s.footer, QStringLiteral("VOLTE SEMPRE"));
}

// Model 7 starts its utility with the port and both bounds as arguments; model 1 starts a
// different one with no arguments, so the dates given to it do not appear in the command.
TEST_F(Bematech, CompleteReadingRunsTheUtility)
{
    // A second driver over the same library layer, differing in the model number alone.
    BematechFiscal model7(ctx, lib, 7);
    ctx.settings.portaEcf = QStringLiteral("3");
    model7.ReadFullFiscalMemoryByReduction(QStringLiteral("0001"), QStringLiteral("0010"), result);
    EXPECT_EQ(result, QStringLiteral(" "));
    EXPECT_EQ(started, (QStringList{dir.filePath(QStringLiteral("Y8000MF")), QStringLiteral("3"),
                                    QStringLiteral("0001"), QStringLiteral("0010")}));
    started.clear();
    driver.ReadFullFiscalMemoryByDate(QStringLiteral("01012027"), QStringLiteral("31012027"), result);
    EXPECT_EQ(started, QStringList{dir.filePath(QStringLiteral("LEITURA"))});
}

TEST_F(Bematech, DrawerFileGoesToThePortWithoutOverwriting)
{
    // An ordinary file in the test folder plays the port, so the bytes written can be read back.
    ctx.settings.portaImpressora = dir.filePath(QStringLiteral("lpt1"));
    driver.OpenDrawer(result);
    EXPECT_EQ(result, QStringLiteral("OK"));
    EXPECT_EQ(printer.load().drawerOpenings, 1);
    QFile port(ctx.settings.portaImpressora);
    ASSERT_TRUE(port.open(QIODevice::ReadOnly));
    // The length of 7 is needed because the third byte is zero; without it the QByteArray would
    // end after two bytes.
    EXPECT_EQ(port.readAll(), QByteArray("\x1b\x70\x00\x0a\x64\r\n", 7));
    port.close();
    // an existing file is left as it is
    ASSERT_TRUE(port.open(QIODevice::WriteOnly | QIODevice::Truncate));
    port.write("keep");
    port.close();
    driver.OpenDrawer(result);
    ASSERT_TRUE(port.open(QIODevice::ReadOnly));
    EXPECT_EQ(port.readAll(), QByteArray("keep"));
}

// The counters are read after a Z, so the reduction counter set to 6 comes back as 7, while the
// restart counter 2, the coupon counter 41 and the grand total come back unchanged.
TEST_F(Bematech, CountersOfTheLastReduction)
{
    printer.edit([](SimulatedPrinter::State& s) {
        s.couponCounter = 41;
        s.reductionCounter = 6;
        s.restartCounter = 2;
        s.grandTotal = M("123456.78");
        s.movementDate = QDate(2027, 1, 31);
    });
    answers->type(QStringLiteral("31/01/2027"));
    driver.ReduceZ(result);
    ASSERT_EQ(result, QStringLiteral("OK"));
    PrinterCounters c;
    driver.ReadCounters(c, result);
    ASSERT_EQ(result, QStringLiteral("OK"));
    EXPECT_EQ(c.crz, 7);
    EXPECT_EQ(c.cro, 2);
    EXPECT_EQ(c.coo, 41);
    EXPECT_EQ(c.grandTotal, M("123456.78"));
    EXPECT_EQ(c.movementDate, QDate(2027, 1, 31));
    EXPECT_EQ(c.serial, printer.load().serial);

    // a printer that does not answer leaves the counters as they were
    printer.edit([](SimulatedPrinter::State& s) { s.online = false; });
    // A fresh object, so that crz still at 0 shows the failed reading wrote nothing into it.
    PrinterCounters none;
    driver.ReadCounters(none, result);
    EXPECT_NE(result, QStringLiteral("OK"));
    EXPECT_EQ(none.crz, 0);
}

// The card payment's document number: the open coupon's number, read with
// the printer's check of a card payment's printing calls.
TEST_F(Bematech, TheCardRequestTakesTheCouponNumberOfAFitPrinter)
{
    ASSERT_EQ(printer.openCoupon(), SimulatedPrinter::Error::None);
    // Read first as the reference value; the log is then cleared so that it holds just the calls
    // made by TefDocumentNumber.
    const QString coupon = driver.ReadCouponNumber();
    ASSERT_FALSE(coupon.isEmpty());
    lib.log().clear();
    EXPECT_EQ(driver.TefDocumentNumber(), std::optional<QString>(coupon));
    EXPECT_EQ(lib.log().names(), (QStringList{QStringLiteral("Bematech_FI_NumeroCupom"), QStringLiteral("Bematech_FI_RetornoImpressora")}));
    EXPECT_TRUE(answers->texts().isEmpty());

    // what labels the case in a failure, set puts the fault into the printer, shown is the
    // complete message, and tefModeEnded tells whether the call that ends TEF mode must appear in
    // the log.
    struct Case {
        const char* what;
        std::function<void(SimulatedPrinter::State&)> set;
        QString shown;
        bool tefModeEnded;
    };
    const Case cases[] = {
        {"paper out", [](SimulatedPrinter::State& s) { s.paperOut = true; }, QStringLiteral("Fim de Papel\r"), true},
        {"NAK", [](SimulatedPrinter::State& s) { s.ack = 21; },
         QStringLiteral("A Impressora retornou NAK !\rErro de Protocolo de Comunicação !"), true},
        {"status bits", [](SimulatedPrinter::State& s) { s.st1 = 0x01; s.st2 = 0x01; },
         QStringLiteral("Número de Parâmetros Inválidos\rComando não executado\r"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restores a fit printer before each fault, since the state persists: the paper-out of the
        // first case would otherwise still be there for the NAK case.
        printer.edit([](SimulatedPrinter::State& s) { s.paperOut = false; s.ack = 6; s.st1 = 0; s.st2 = 0; s.online = true; });
        printer.edit(c.set);
        answers->clear();
        lib.log().clear();
        EXPECT_EQ(driver.TefDocumentNumber(), std::nullopt);
        // Compares the whole list, so the two status-bit texts must arrive joined in a single
        // message.
        EXPECT_EQ(answers->texts(), QStringList{c.shown});
        EXPECT_EQ(lib.log().names().contains(QStringLiteral("Bematech_FI_FinalizaModoTEF")), c.tefModeEnded);
    }
    // a printer that does not answer: its code is reported, no number
    printer.edit([](SimulatedPrinter::State& s) { s.paperOut = false; s.ack = 6; s.st1 = 0; s.st2 = 0; s.online = false; });
    answers->clear();
    EXPECT_EQ(driver.TefDocumentNumber(), std::nullopt);
    ASSERT_EQ(answers->texts().size(), 1);
    EXPECT_TRUE(answers->texts().first().startsWith(QStringLiteral("Ocorreu uma Falha de Comunicação com o ECF.")));
}
