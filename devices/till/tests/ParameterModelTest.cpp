// The dispatcher reads the printer model through the parameter object of a
// real database: a stored 9 (MF-e) is model 10 and drives no printer.

#include "core/ComputerRegistration.h"
#include "core/tests/CoreFrameFixture.h"
#include "devices/till/BematechFiscal.h"
#include "devices/till/RotinasECF.h"

using namespace Qt::StringLiterals;

namespace {
class DispatcherParameters : public corefixture::CoreFrame {};
} // namespace

// The same dispatcher object is used for both stored values, so the test also shows that the model
// is read again on use and not kept from construction.
TEST_F(DispatcherParameters, StoredNineIsTenAndAnswersOkWithoutAnyCall)
{
    ASSERT_TRUE(start());
    // Created for what its constructor does; the object is gone at the end of the statement. It
    // must come before the update, which can change only rows that already exist.
    computers::ComputerRegistration(nucleo(), u"tbParametroSistema"_s);
    db::exec(db(), u"update tbParametroSistema set ECF = ?"_s, {9});

    QTemporaryDir dir;
    SimulatedPrinter printer(dir.filePath(u"ecf.json"_s));
    Bemafi32 lib(printer);
    FiscalContext ctx;
    BematechFiscal bematech(ctx, lib, 1);
    // The lookup gives a driver for model 1 and null for others, so with model 10 each "OK" below
    // has to come from the dispatcher itself.
    RotinasECF ecf(ctx, RotinasECF::modelFromParameters(par()),
                   [&](int m) -> FiscalDriver* { return m == 1 ? &bematech : nullptr; });
    EXPECT_EQ(ecf.model(), 10);
    QString r;
    ecf.OpenCoupon(QString(), r);
    EXPECT_EQ(r, u"OK"_s);
    r.clear();
    ecf.SellItem(u"789"_s, u"CANETA"_s, u"F"_s, r, u"UN"_s, Money::fromUnits(25), Money::fromCents(1250),
                 Money::fromUnits(2));
    EXPECT_EQ(r, u"OK"_s);
    r.clear();
    ecf.CheckPrinterAndDay(1, r);
    EXPECT_EQ(r, u"OK"_s);
    EXPECT_TRUE(lib.log().calls().empty());

    // a stored 1 reaches the Bematech printer
    db::exec(db(), u"update tbParametroSistema set ECF = ?"_s, {1});
    EXPECT_EQ(ecf.model(), 1);
    ecf.OpenCoupon(QString(), r);
    EXPECT_EQ(r, u"OK"_s);
    EXPECT_EQ(lib.log().calls().front().function, u"Bematech_FI_AbreCupom"_s);
}
