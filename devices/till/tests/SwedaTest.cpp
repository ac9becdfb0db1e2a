// The Sweda driver: argument texts, the status reading, return codes and a
// whole coupon against the simulated printer.

#include "devices/till/RotinasECF.h"
#include "devices/till/SwedaMFD.h"
#include "devices/till/tests/TillSupport.h"

namespace {

// Prompts and form come from the shared fixture. last() needs a log with at least one call.
class Sweda : public TillFixture {
protected:
    Convecf lib{printer};
    SwedaMFD driver{ctx, lib};
    QString result;
    const MakerCall& last() { return lib.log().calls().back(); }
};

} // namespace

// A whole quantity is of type "I" and goes in four digits; one with a fraction is "F" with three
// decimals, so 1.5 becomes "001,500". A one-letter rate is doubled and filled with blanks to four
// characters, whereas "T18" passes unchanged.
TEST_F(Sweda, ArgumentTexts)
{
    EXPECT_EQ(SwedaMFD::quantityType(M("2")), QStringLiteral("I"));
    EXPECT_EQ(SwedaMFD::quantityText(M("2")), QStringLiteral("0002"));
    EXPECT_EQ(SwedaMFD::quantityType(M("1.5")), QStringLiteral("F"));
    EXPECT_EQ(SwedaMFD::quantityText(M("1.5")), QStringLiteral("001,500"));
    EXPECT_EQ(SwedaMFD::rateText(QStringLiteral("I")), QStringLiteral("II  "));
    EXPECT_EQ(SwedaMFD::rateText(QStringLiteral("T18")), QStringLiteral("T18"));
    EXPECT_EQ(SwedaMFD::amountText(M("1.50")), QStringLiteral("150"));
}

TEST_F(Sweda, StatusBytes)
{
    printer.edit([](SimulatedPrinter::State& s) { s.st1 = 64; });
    ctx.result = QStringLiteral("OK");
    driver.CheckPrinterAndDay(false, result);
    EXPECT_EQ(result, QStringLiteral("OK"));
    EXPECT_TRUE(answers->lastText().startsWith(QStringLiteral("ECF está Indicando Pouco Papel.")));

    answers->clear();
    // Low paper (64) warns and lets the sale go on, but 128 refuses it and changes the form's
    // label. The assignment replaces the byte, so the earlier bit is not set as well.
    printer.edit([](SimulatedPrinter::State& s) { s.st1 = 128; });
    driver.CheckPrinterAndDay(false, result);
    EXPECT_EQ(result, QStringLiteral("ERRO"));
    EXPECT_EQ(ctx.form.lblAviso, QStringLiteral("TROCAR BOBINA DO ECF"));

    // a healthy printer with day checks answers the pending-Z query's code
    printer.edit([](SimulatedPrinter::State& s) { s.st1 = 0; });
    driver.CheckPrinterAndDay(true, result);
    EXPECT_EQ(result, QStringLiteral("1"));
}

TEST_F(Sweda, RefusedCommandReadsTheErrorNumber)
{
    // no coupon open: the printer refuses, ST3 names the reason
    driver.SellItem(QStringLiteral("1"), QStringLiteral("X"), QStringLiteral("F"), QStringLiteral("UN"), M("1"),
                    M("1"), M("1"), result);
    EXPECT_EQ(result, QStringLiteral("ERRO"));
    const QStringList t = answers->texts();
    // The three prompts are read by index below, so the test stops here if their number differs.
    // They go from the general status to the reason that ST3 gives.
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[0], QStringLiteral("Status do ECF diferente de 6,0,0,0 (ACK,ST1,ST2 e ST3)"));
    EXPECT_TRUE(t[1].startsWith(QStringLiteral("ECF está Indicando que o Comando Não foi Executado\n\rdevido ao Status")));
    EXPECT_EQ(t[2], QStringLiteral("ECF está Indicando: CUPOM FISCAL FECHADO"));
    // an unlisted code stays as it is
    printer.edit([](SimulatedPrinter::State& s) { s.failNext = -99; });
    driver.OpenDrawer(result);
    EXPECT_EQ(result, QStringLiteral("-99"));
}

TEST_F(Sweda, WholeCouponThroughTheDispatcher)
{
    RotinasECF ecf{ctx, [] { return 2; }, [this](int m) -> FiscalDriver* { return m == 2 ? &driver : nullptr; }};
    QString r;
    // The first argument 0 leaves the day checks out. With them a healthy Sweda printer answers
    // "1", and the "OK" required here would not come.
    ecf.CheckPrinterAndDay(0, r);
    ASSERT_EQ(r, QStringLiteral("OK"));
    ecf.ProgramTruncation(r);
    ASSERT_EQ(r, QStringLiteral("OK"));
    ecf.OpenCoupon(QStringLiteral("12345678909"), r);
    ASSERT_EQ(r, QStringLiteral("OK"));
    EXPECT_EQ(last().function, QStringLiteral("ECF_NumeroCupom"));
    // Opening is followed by a query for the coupon number, so the opening itself, with the
    // customer's document, is the call before the last.
    EXPECT_EQ(lib.log().calls()[lib.log().calls().size() - 2].args, QStringList{QStringLiteral("12345678909")});
    EXPECT_EQ(ctx.couponNumber, QStringLiteral("000001"));
    ctx.itemDiscount = M("1.50");
    ecf.SellItem(QStringLiteral("789"), QStringLiteral("CANETA"), QStringLiteral("F"), r, QStringLiteral("UN"),
                 M("25"), M("12.50"), M("2"));
    ASSERT_EQ(r, QStringLiteral("OK"));
    // The quantity of 2 goes as type "I" with "0002". The item discount of 1.50 is not part of the
    // sale, whose discount field is zero; it follows in a call of its own as "150" cents.
    EXPECT_EQ(last().args, (QStringList{QStringLiteral("0000000000789"), QStringLiteral("CANETA"), QStringLiteral("FF  "),
                                        QStringLiteral("I"), QStringLiteral("0002"), QStringLiteral("2"),
                                        QStringLiteral("12,50"), QStringLiteral("$"), QStringLiteral("0,00")}));
    ctx.itemNumber = QStringLiteral("001");
    ecf.DiscountLastItem(r);
    ASSERT_EQ(r, QStringLiteral("OK"));
    EXPECT_EQ(last().args, (QStringList{QStringLiteral("001"), QStringLiteral("$"), QStringLiteral("150")}));
    ecf.StartCouponClosing(r, M("0.50"), M("25"));
    ASSERT_EQ(r, QStringLiteral("OK"));
    // 25.00 less 1.50 on the item and 0.50 on the coupon leaves 23.00, sent as "2300".
    ecf.RegisterPayment(QStringLiteral("01"), r, M("23"));
    ASSERT_EQ(r, QStringLiteral("OK"));
    EXPECT_EQ(last().args, (QStringList{QStringLiteral("01"), QStringLiteral("2300")}));
    ecf.FinishPaymentsStep(r);
    ecf.EndCouponClosing(QStringLiteral("OBRIGADO"), r);
    ASSERT_EQ(r, QStringLiteral("OK"));
    ecf.ReducaoZECF(r);
    EXPECT_EQ(ctx.result, QStringLiteral("OK"));
    const auto s = printer.load();
    // 25.00 sold; 23.00 of it in the substitution's totaliser
    EXPECT_EQ(s.grandTotal, M("25"));
    ASSERT_EQ(s.reductions.size(), 1u);
    // The gross is taken before discounts. The item was sold with rate "F", so the net 23 lands in
    // the substitution total.
    EXPECT_EQ(s.reductions[0].gross, M("25"));
    EXPECT_EQ(s.reductions[0].totals.substitution, M("23"));
}
