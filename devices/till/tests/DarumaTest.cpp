// The Daruma driver: argument texts, status bytes, return codes and a whole
// coupon against the simulated printer.

#include "devices/till/DarumaFiscal.h"
#include "devices/till/RotinasECF.h"
#include "devices/till/tests/TillSupport.h"
#include "devices/FscECF.h"
#include "devices/tests/DarumaSimulator.h"

#include <QFile>

namespace {

// Same arrangement as for the other makers: a model 3 driver, its logging library layer and the
// fixture's printer. last() needs a call already in the log.
class Daruma : public TillFixture {
protected:
    Daruma32 lib{printer};
    DarumaFiscal driver{ctx, lib, 3};
    QString result;
    const MakerCall& last() { return lib.log().calls().back(); }
};

} // namespace

TEST_F(Daruma, ArgumentTexts)
{
    // Quantities are sent without padding and with a comma: 1.5 is type "F" as "1,5", 2 is type
    // "I" as "2".
    struct Case { const char* qty; const char* type; const char* text; } cases[] = {
        {"1.5", "F", "1,5"}, {"2", "I", "2"}, {"0.125", "F", "0,125"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DarumaFiscal::quantityType(M(c.qty)), QString::fromLatin1(c.type)) << c.qty;
        EXPECT_EQ(DarumaFiscal::quantityText(M(c.qty)), QString::fromLatin1(c.text)) << c.qty;
    }
    // The single letter is doubled, while a two-character rate such as "01" passes unchanged.
    EXPECT_EQ(DarumaFiscal::rateText(QStringLiteral("T")), QStringLiteral("TT"));
    EXPECT_EQ(DarumaFiscal::rateText(QStringLiteral("01")), QStringLiteral("01"));
}

// Here the item discount travels inside the sale call, as the last argument "0,75", so no second
// command is needed to grant it.
TEST_F(Daruma, SellItemCarriesTheDiscount)
{
    ASSERT_EQ(printer.openCoupon(), SimulatedPrinter::Error::None);
    ctx.itemDiscount = M("0.75");
    const QString description(30, u'D');
    driver.SellItem(QStringLiteral("789"), description, QStringLiteral("T"), QStringLiteral("UN"), M("15"),
                    M("10"), M("1.5"), result);
    EXPECT_EQ(result, QStringLiteral("OK"));
    EXPECT_EQ(last(), (MakerCall{QStringLiteral("Daruma_FI_VendeItem"),
                                 {QStringLiteral("0000000000789"), QString(24, u'D'), QStringLiteral("TT"),
                                  QStringLiteral("F"), QStringLiteral("1,5"), QStringLiteral("2"),
                                  QStringLiteral("10,00"), QStringLiteral("$"), QStringLiteral("0,75")}}));
    // the discount went with the item; a zero discount leaves the caller's result
    ctx.itemDiscount = Money();
    // A marker text: with a zero discount this driver leaves the caller's variable alone and does
    // not copy ctx.result into it.
    result = QStringLiteral("caller");
    driver.DiscountLastItem(result);
    EXPECT_EQ(result, QStringLiteral("caller"));
}

// First a status bit that brings a low-paper warning and an empty result, then the failure codes,
// each with its message and notice label.
TEST_F(Daruma, StatusAndReturnCodes)
{
    printer.edit([](SimulatedPrinter::State& s) { s.st1 = 64; });
    driver.CheckPrinterAndDay(true, result);
    EXPECT_EQ(result, QString());
    ASSERT_EQ(answers->shown().size(), 1);
    EXPECT_TRUE(answers->lastText().startsWith(QStringLiteral("ECF está Indicando que há Pouco Papel.")));

    // label is the notice expected afterwards. Code -8 shows a message but leaves the label at the
    // value set before the call.
    struct Case { int code; const char* starts; const char* label; } cases[] = {
        {-1, "Erro de Execução de Função com o ECF.", "FALHA DE FUNÇÃO"},
        {-2, "Erro de Passagem de Parâmetro.", "FALHA DE PASSAGEM DE PARÂMETRO"},
        {-3, "Alíquota não programada no ECF.", "ALÍQUOTA NÃO CADASTRADA"},
        {-8, "Erro ao Criar ou Gravar", "CAIXA DISPONÍVEL"},
    };
    for (const Case& c : cases) {
        answers->clear();
        ctx.form.lblAviso = QStringLiteral("CAIXA DISPONÍVEL");
        // st1 goes back to 0, otherwise the low-paper bit from the first step would remain during
        // the failure codes.
        printer.edit([&](SimulatedPrinter::State& s) { s.st1 = 0; s.failNext = c.code; });
        driver.CancelCoupon(result);
        EXPECT_EQ(result, QString::number(c.code));
        ASSERT_EQ(answers->shown().size(), 1);
        EXPECT_TRUE(answers->lastText().startsWith(QString::fromUtf8(c.starts))) << c.code;
        EXPECT_EQ(ctx.form.lblAviso, QString::fromUtf8(c.label)) << c.code;
    }
    // The list is cleared for each case, so this is the caption of the message for -8.
    EXPECT_EQ(answers->shown().last().caption, QStringLiteral("Erro"));
}

// Exactly 24 hours behind: the time of day agrees and just the date differs, so a single message
// appears, with the printer's year in two digits and the computer's in four.
TEST_F(Daruma, PrinterDateOfYesterdayClosesTheSaleScreen)
{
    printer.edit([](SimulatedPrinter::State& s) { s.offsetSeconds = -24 * 3600; });
    driver.CheckPrinterAndDay(true, result);
    EXPECT_EQ(answers->texts(), QStringList{fiscal::dateMessage(QStringLiteral("31/01/27"), QStringLiteral("01/02/2027"))});
    EXPECT_TRUE(ctx.form.closeRequested);
}

// One sale of 20.00 with an item discount of 1.00 and a closing discount of 2.50, which leaves
// 16.50 to pay.
TEST_F(Daruma, WholeCouponThroughTheDispatcher)
{
    // The dispatcher gets two functions, one that gives the configured model and one that finds
    // its driver; models other than 3 have none here.
    RotinasECF ecf{ctx, [] { return 3; }, [this](int m) -> FiscalDriver* { return m == 3 ? &driver : nullptr; }};
    QString r;
    ecf.CheckPrinterAndDay(1, r);
    ASSERT_EQ(r, QStringLiteral("OK"));
    ecf.OpenCoupon(QString(), r);
    ASSERT_EQ(r, QStringLiteral("OK"));
    ctx.itemDiscount = M("1");
    ecf.SellItem(QStringLiteral("789"), QStringLiteral("CANETA"), QStringLiteral("F"), r, QStringLiteral("UN"),
                 M("20"), M("10"), M("2"));
    ASSERT_EQ(r, QStringLiteral("OK"));
    ecf.DiscountLastItem(r);
    ecf.StartCouponClosing(r, M("2.50"), M("20"));
    // The closing discount of 2.50 is sent in cents, as "250".
    EXPECT_EQ(last().args.last(), QStringLiteral("250"));
    // Pays exactly what is left: 20.00 - 1.00 - 2.50 = 16.50.
    ecf.RegisterPayment(QStringLiteral("1"), r, M("16.50"));
    ASSERT_EQ(r, QStringLiteral("OK"));
    EXPECT_EQ(last().args, (QStringList{QStringLiteral("DINHEIRO"), QStringLiteral("1650")}));
    ecf.FinishPaymentsStep(r);
    ecf.EndCouponClosing(QStringLiteral("OBRIGADO"), r);
    ASSERT_EQ(r, QStringLiteral("OK"));
    answers->type(QStringLiteral("01/02/2027"));
    ecf.ReducaoZECF(r);
    // The outcome of the reduction is checked in the context, not in the caller's variable.
    EXPECT_EQ(ctx.result, QStringLiteral("OK"));
    const auto s = printer.load();
    // 20.00 sold; 16.50 of it in the substitution's totaliser
    EXPECT_EQ(s.grandTotal, M("20"));
    ASSERT_EQ(s.reductions.size(), 1u);
    EXPECT_EQ(s.reductions[0].gross, M("20"));
    EXPECT_EQ(s.reductions[0].totals.substitution, M("16.50"));

    // the identification report
    const QString file = dir.filePath(QStringLiteral("md5wjx.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Written with a bare LF; the check below expects the line to reach the printer with CR LF.
    f.write("WJX 1.0\n");
    f.close();
    ecf.PrintPafIdentification(file, r);
    const QStringList printed = printer.load().printed;
    EXPECT_TRUE(printed.contains(QStringLiteral("WJX 1.0\r\n")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Marca: Daruma\r\n")));
    EXPECT_EQ(printed.last(), QStringLiteral("FIM DO RELATORIO GERENCIAL"));
}

// The identification report takes the serial number through the sale
// screen's component, which talks to the printer on its own port.
TEST_F(Daruma, SerialNumberThroughTheComponent)
{
    // A separate simulator at the level of the serial line, independent of the printer behind the
    // library layer, so the number read below can only have come through the component.
    DarumaSimulator sim;
    ASSERT_TRUE(sim.ready());
    sim.scriptFS600("DR0312BR000000654321");
    TFscECF component;
    component.SetModelo(TFscECFModelo::ecfDaruma);
    component.SetPorta(sim.port());
    // No retry question and a short timeout, so that a failing port ends the call without waiting
    // for an answer.
    component.SetReTentar(false);
    component.SetTimeOut(2);
    component.ECF().IntervaloAposComando = 0;
    DarumaFiscal viaComponente{ctx, lib, 3, &component};
    EXPECT_EQ(viaComponente.ReadSerialNumber(), QStringLiteral("DR0312BR000000654321"));
    EXPECT_EQ(ctx.result, QStringLiteral("OK"));
    // The component is inactive again after the reading, which leaves its port free.
    EXPECT_FALSE(component.Ativo());
    EXPECT_EQ(sim.commands().last(), DarumaSimulator::reg(78));

    // No printer on the component's port: the library's reading stands.
    component.SetPorta(QStringLiteral("/dev/quorvel-sem-impressora"));
    EXPECT_FALSE(viaComponente.ReadSerialNumber().isEmpty());
    EXPECT_EQ(ctx.result, QStringLiteral("OK"));
}

// The Z raises the reduction counter from 2 to 3; the coupon number 17 and the grand total of
// 1500.50 (150050 cents) stay as set.
TEST_F(Daruma, CountersOfTheLastReduction)
{
    printer.edit([](SimulatedPrinter::State& s) {
        s.couponNumber = 17;
        s.reductionCounter = 2;
        s.restartCounter = 1;
        s.grandTotal = Money::fromCents(150050);
        s.movementDate = QDate(2027, 2, 1);
    });
    // Reduced on the printer itself, so no date question has to be answered.
    ASSERT_EQ(printer.reduceZ(), SimulatedPrinter::Error::None);
    PrinterCounters c;
    driver.ReadCounters(c, result);
    ASSERT_EQ(result, QStringLiteral("OK"));
    EXPECT_EQ(c.crz, 3);
    EXPECT_EQ(c.cro, 1);
    EXPECT_EQ(c.coo, 17);
    EXPECT_EQ(c.grandTotal, Money::fromCents(150050));
    EXPECT_EQ(c.movementDate, QDate(2027, 2, 1));
}
