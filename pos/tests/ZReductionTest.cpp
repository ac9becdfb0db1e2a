// The Z reduction keeps the printer's counters for the store, till and
// movement day, where the Sintegra day summary reads them.

#include "devices/till/Bemafi32.h"
#include "devices/till/BematechFiscal.h"
#include "devices/till/RotinasECF.h"
#include "devices/till/SimulatedPrinter.h"
#include "devices/till/ZDateDialogs.h"
#include "pos/FiscalMenu.h"
#include "pos/tests/TillTestSupport.h"
#include "sped/sintegra/PrinterDays.h"

#include <QTemporaryDir>

namespace {

class ZReduction : public TillTest {
protected:
    void SetUp() override
    {
        TillTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(dir.isValid());
        setParameter(QStringLiteral("idEstoqueAcabado"), QStringLiteral("01"));
        // The driver's pauses are replaced by nothing, so the test does not wait.
        ctx.pause = [](int) {};
        zdialogs::Windows w;
        // Answers the date window with the date it offers, as if it were confirmed at once.
        w.zDate = [](const QDate& d) { return d; };
        m_previous = zdialogs::install(w);
    }
    void TearDown() override
    {
        // The windows are installed globally; putting the previous ones back keeps this answer out
        // of later tests.
        zdialogs::install(m_previous);
        TillTest::TearDown();
    }

    zdialogs::Windows m_previous;
    // Members are built in the order written, and the later ones hold on to the earlier: the
    // printer's file lies in dir, lib uses the printer, driver uses ctx and lib, and ecf uses them
    // all. Keep that order when adding one.
    QTemporaryDir dir;
    SimulatedPrinter printer{dir.filePath(QStringLiteral("ecf.json"))};
    FiscalContext ctx;
    Bemafi32 lib{printer};
    BematechFiscal driver{ctx, lib, 1};
    int model = 1;
    // The model is read through the callback, so a test can change it midway; the same driver is
    // returned whatever number is asked for.
    RotinasECF ecf{ctx, [this] { return model; }, [this](int) -> FiscalDriver* { return &driver; }};
};

} // namespace

TEST_F(ZReduction, TheDaysCountersAreKeptOncePerStoreTillAndDay)
{
    const QDate day(2027, 1, 31);
    printer.edit([&](SimulatedPrinter::State& s) {
        s.couponCounter = 88;
        // The reduction advances this counter by one, so 12 is kept below, while the restart
        // counter and the grand total stay as set.
        s.reductionCounter = 11;
        s.restartCounter = 3;
        s.grandTotal = Money::fromRatio(987654321, 100);
        s.movementDate = day;
    });
    ASSERT_EQ(fiscalmenu::RunZReduction(nucleo(), ecf), QStringLiteral("OK")) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(count(QStringLiteral("tbReducaoZ")), 1);
    const std::optional<sintegra::PrinterDay> kept = sintegra::ReadPrinterDay(db(), QStringLiteral("01"), QStringLiteral("01"), day);
    // Stops the test when no row was found, before kept is dereferenced.
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->crz, 12);
    EXPECT_EQ(kept->cro, 3);
    EXPECT_EQ(kept->grandTotal, Money::fromRatio(987654321, 100));
    EXPECT_EQ(value(QStringLiteral("select COO from tbReducaoZ")).toInt(), 88);

    // the same reduction read again replaces the day's row
    fiscalmenu::KeepPrinterCounters(nucleo(), ecf);
    EXPECT_EQ(count(QStringLiteral("tbReducaoZ")), 1);

    // a printer that does not answer: warned, nothing more kept
    printer.edit([](SimulatedPrinter::State& s) { s.online = false; });
    responder->clear();
    // Starts from a good result, so that the warning stems from this reading and not from a state
    // left in the shared context.
    ecf.context().result = QStringLiteral("OK");
    fiscalmenu::KeepPrinterCounters(nucleo(), ecf);
    EXPECT_TRUE(responder->lastText().startsWith(QStringLiteral("Os contadores da redução Z"))) << responder->lastText().toStdString();
    EXPECT_EQ(count(QStringLiteral("tbReducaoZ")), 1);

    // no fiscal printer (NFC-e): nothing read, nothing asked
    model = 8;
    responder->clear();
    fiscalmenu::KeepPrinterCounters(nucleo(), ecf);
    EXPECT_TRUE(responder->texts().isEmpty());
}
