// The Schalter driver: argument texts, status text, return codes and a
// whole coupon against the simulated printer.

#include "devices/till/RotinasECF.h"
#include "devices/till/SchalterFiscal.h"
#include "devices/till/tests/TillSupport.h"

#include <QFile>

namespace {

// The library also receives the temporary directory, where the complete reading later leaves its
// file. It is declared before the driver that is built on it.
class Schalter : public TillFixture {
protected:
    Dll32phi lib{printer, dir.path()};
    SchalterFiscal driver{ctx, lib};
    QString result;
    // Valid only once a call has been logged, and the reference should be used before the log is
    // cleared or grows.
    const MakerCall& last() { return lib.log().calls().back(); }
};

} // namespace

// The payment code is one less than the form's number, in two digits: "3" gives "02" and "01"
// gives "00". Prices go in cents without padding, so 0.99 is "99". A quantity is split into two
// texts of three digits, 1.25 becoming "001" and "250".
TEST_F(Schalter, ArgumentTexts)
{
    EXPECT_EQ(SchalterFiscal::paymentCode(QStringLiteral("3")), QStringLiteral("02"));
    EXPECT_EQ(SchalterFiscal::paymentCode(QStringLiteral("01")), QStringLiteral("00"));
    EXPECT_EQ(SchalterFiscal::priceText(M("0.99")), QStringLiteral("99"));
    EXPECT_EQ(SchalterFiscal::priceText(M("12.34")), QStringLiteral("1234"));
    struct Case { const char* qty; const char* whole; const char* fraction; } cases[] = {
        {"12", "012", "000"}, {"1.25", "001", "250"}, {"0.5", "000", "500"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SchalterFiscal::wholeQuantity(M(c.qty)), QString::fromLatin1(c.whole));
        EXPECT_EQ(SchalterFiscal::fractionQuantity(M(c.qty)), QString::fromLatin1(c.fraction));
    }
}

TEST_F(Schalter, SellItemAndTheRateIndex)
{
    int paused = 0;
    ctx.settings.delaySeconds = 3;
    // Adds up the seconds asked for instead of waiting, so the check below proves that the
    // configured delay of 3 was used.
    ctx.pause = [&](int s) { paused += s; };
    ASSERT_EQ(printer.openCoupon(), SimulatedPrinter::Error::None);
    driver.SellItem(QStringLiteral("789"), QStringLiteral("CANETA"), QStringLiteral("02"), QStringLiteral("UN"),
                    M("15"), M("12"), M("1.25"), result);
    EXPECT_EQ(result, QStringLiteral("OK"));
    // The rate code "02" goes out as the index "2", the price of 12 as "1200", and the quantity in
    // its two parts. Neither the unit nor the total of 15 is sent.
    EXPECT_EQ(last(), (MakerCall{QStringLiteral("ecfVenda_Item"),
                                 {QStringLiteral("0000000000789"), QStringLiteral("CANETA"), QStringLiteral("001"),
                                  QStringLiteral("250"), QStringLiteral("1200"), QStringLiteral("2")}}));
    EXPECT_EQ(paused, 3);
    // a rate code that is not a number: nothing sent
    const size_t calls = lib.log().calls().size();
    driver.SellItem(QStringLiteral("1"), QStringLiteral("X"), QStringLiteral("FF"), QStringLiteral("UN"), M("1"),
                    M("1"), M("1"), result);
    EXPECT_EQ(result, QStringLiteral("ERRO"));
    EXPECT_EQ(lib.log().calls().size(), calls);
}

// Codes 100 and 124 both count as success and become "OK". Other codes stay in the result as their
// number, with a prompt and, for some, a changed label.
TEST_F(Schalter, ReturnCodes)
{
    struct Case { int code; const char* starts; const char* label; const char* result; } cases[] = {
        {100, nullptr, "CAIXA DISPONÍVEL", "OK"},
        {124, nullptr, "CAIXA DISPONÍVEL", "OK"},
        {7, "ERRO NO ECF.\r\nOcorreu o erro de número 7\r\n", "FALHA DE COMUNICAÇÃO", "7"},
        {114, "ABERTURA DE DIA INVÁLIDA.", "DIA JÁ ENCERRADO", "114"},
        {86, "NÃO HOUVE PAGAMENTO.", "CAIXA DISPONÍVEL", "86"},
        {16, "ERRO DE COMUNICAÇÃO.\n\rA impressora detectou um erro de formato.", "FALHA DE COMUNICAÇÃO", "16"},
    };
    for (const Case& c : cases) {
        answers->clear();
        // Restored by hand in each pass, because an earlier code may have changed the label and
        // the next row would otherwise inherit it.
        ctx.form.lblAviso = QStringLiteral("CAIXA DISPONÍVEL");
        printer.edit([&](SimulatedPrinter::State& s) { s.failNext = c.code; });
        driver.OpenDrawer(result);
        EXPECT_EQ(result, QString::fromUtf8(c.result)) << c.code;
        EXPECT_EQ(ctx.form.lblAviso, QString::fromUtf8(c.label)) << c.code;
        if (c.starts) {
            ASSERT_EQ(answers->shown().size(), 1) << c.code;
            EXPECT_TRUE(answers->lastText().startsWith(QString::fromUtf8(c.starts))) << c.code;
        } else {
            EXPECT_TRUE(answers->shown().isEmpty()) << c.code;
        }
    }
}

TEST_F(Schalter, PrinterCheck)
{
    // low paper with status 000 still answers OK
    printer.edit([](SimulatedPrinter::State& s) { s.paperOut = true; });
    driver.CheckPrinterAndDay(true, result);
    EXPECT_EQ(result, QStringLiteral("OK"));
    ASSERT_EQ(answers->shown().size(), 1);
    EXPECT_TRUE(answers->lastText().startsWith(QStringLiteral("ECF está Indicando que há Pouco Papel.")));

    // a printer clock 16 minutes behind
    answers->clear();
    // The paper is put back so that its prompt cannot return. The offset of -16 * 60 seconds turns
    // 10:00:00 into the 09:44 of the expected message.
    printer.edit([](SimulatedPrinter::State& s) { s.paperOut = false; s.offsetSeconds = -16 * 60; });
    driver.CheckPrinterAndDay(true, result);
    EXPECT_EQ(answers->texts(), QStringList{fiscal::clockMessage(QStringLiteral("09:44"), QStringLiteral("10:00:00"))});
    EXPECT_TRUE(ctx.form.closeRequested);
}

// Follows one coupon through all its steps. Of 20 sold, 2 go as item discount and 1 as coupon
// discount, which leaves the 17 that is paid.
TEST_F(Schalter, WholeCouponThroughTheDispatcher)
{
    RotinasECF ecf{ctx, [] { return 5; }, [this](int m) -> FiscalDriver* { return m == 5 ? &driver : nullptr; }};
    ecf.AbrePortaECF(QStringLiteral("2"));
    EXPECT_EQ(last(), (MakerCall{QStringLiteral("ecfSelecionaPorta"), {QStringLiteral("2")}}));
    // Cleared so that an empty log afterwards proves that closing the port makes no library call
    // at all.
    lib.log().clear();
    ecf.FechaPortaECF();
    EXPECT_TRUE(lib.log().calls().empty());

    QString r;
    ecf.CheckPrinterAndDay(1, r);
    ASSERT_EQ(r, QStringLiteral("OK"));
    ecf.OpenCoupon(QString(), r);
    ASSERT_EQ(r, QStringLiteral("OK"));
    EXPECT_EQ(ctx.couponNumber, QStringLiteral("000001"));
    ctx.itemDiscount = M("2");
    ecf.SellItem(QStringLiteral("789"), QStringLiteral("CANETA"), QStringLiteral("1"), r, QStringLiteral("UN"),
                 M("20"), M("10"), M("2"));
    ASSERT_EQ(r, QStringLiteral("OK"));
    ecf.DiscountLastItem(r);
    ASSERT_EQ(r, QStringLiteral("OK"));
    // The item discount of 2 is sent as cents in nine digits, unlike the coupon discount below,
    // which goes as a plain "100".
    EXPECT_EQ(last().args.last(), QStringLiteral("000000200"));
    ecf.StartCouponClosing(r, M("1"), M("20"));
    EXPECT_EQ(last().args.last(), QStringLiteral("100"));
    ecf.RegisterPayment(QStringLiteral("3"), r, M("17"));
    ASSERT_EQ(r, QStringLiteral("OK"));
    EXPECT_EQ(last().args, (QStringList{QStringLiteral("0"), QStringLiteral("02"), QStringLiteral("1700"), QStringLiteral("0")}));
    ecf.FinishPaymentsStep(r);
    ecf.EndCouponClosing(QStringLiteral("OBRIGADO"), r);
    ASSERT_EQ(r, QStringLiteral("OK"));
    // The typed answer has to be waiting before the Z reduction starts, as that step asks for the
    // date. Its outcome is read from ctx.result and not from r.
    answers->type(QStringLiteral("01/02/2027"));
    ecf.ReducaoZECF(r);
    EXPECT_EQ(ctx.result, QStringLiteral("OK"));
    const auto s = printer.load();
    // 20.00 sold; 17.00 of it in the first rate's totaliser
    EXPECT_EQ(s.grandTotal, M("20"));
    ASSERT_EQ(s.reductions.size(), 1u);
    // The gross keeps the full 20 with both discounts still in it, while the rate totaliser holds
    // the net 20 - 2 - 1 = 17.
    EXPECT_EQ(s.reductions[0].gross, M("20"));
    EXPECT_EQ(s.reductions[0].totals.byRate, (std::map<int, Money>{{1, M("17")}}));

    // the complete reading writes its file and shows it
    ctx.settings.textViewer = QStringLiteral("viewer");
    driver.ReadFullFiscalMemoryByReduction(QStringLiteral("0001"), QStringLiteral("0001"), r);
    EXPECT_EQ(last().args, (QStringList{QStringLiteral("4"), QString(), QString(), QStringLiteral("1"),
                                        QStringLiteral("1"), QStringLiteral("\\MEMFISCALRED.TXT")}));
    // The viewer gets the full path in the test directory, although the library was given just the
    // file name with a leading backslash.
    EXPECT_EQ(started, (QStringList{QStringLiteral("viewer"), dir.filePath(QStringLiteral("MEMFISCALRED.TXT"))}));
    QFile f(dir.filePath(QStringLiteral("MEMFISCALRED.TXT")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("0001 01/02/2027 20,00\n"));
}
