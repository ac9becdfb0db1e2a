// The sale screen's fiscal-printer component as the till and the
// attendance programs build it: the settings the sale forms keep, the
// printer found by the port search, and the two calls the sale makes of it
// (the Elgin subtotal discount over FiscNET); the pause after each item,
// which only the till makes.

#include "core/TDmCaixa.h"
#include "devices/FscDevice.h"
#include "devices/tests/FiscNetSimulator.h"
#include "pos/TillFiscal.h"
#include "pos/TillSettings.h"
#include "pos/WorkstationFiscal.h"
#include "pos/tests/TillTestSupport.h"

#include <QDir>
#include <QFile>

namespace {

class SaleComponent : public TillTest {
protected:
    void SetUp() override
    {
        TillTest::SetUp();
        if (HasFatalFailure())
            return;
        setParameter(QStringLiteral("ECF"), 6);   // Elgin
        // the machine's one serial port is the printer's
        m_ports = TFscDevice::InstalaListaPortas([this] { return QStringList{printer.portName()}; });
        // a coupon open on the printer, as the sale leaves it before its subtotal
        TFscECF other;
        other.SetModelo(TFscECFModelo::ecfFiscNET);
        other.SetPorta(printer.portName());
        other.Ativar();
        other.ECF().AbreCupom();
        other.Desativar();
        printer.clearFrames();
    }
    void TearDown() override
    {
        TFscDevice::InstalaListaPortas(m_ports);
        TillTest::TearDown();
    }
    // The discount of the coupon's subtotal asked as the sale finalisation
    // asks it; the frames the printer got.
    QStringList discount(RotinasECF& dispatcher, Money value)
    {
        QString result;
        dispatcher.StartCouponClosing(result, value, Money());
        EXPECT_EQ(result, QStringLiteral("OK")) << responder->texts().join(u'|').toStdString();
        return printer.frames();
    }
    static void expectSaleFormSettings(TFscECF& c)
    {
        EXPECT_EQ(c.Modelo(), TFscECFModelo::ecfFiscNET);
        EXPECT_FALSE(c.ReTentar());
        EXPECT_TRUE(c.ECF().DescricaoGrande);
        EXPECT_EQ(c.ECF().PaginaDeCodigo, 850);
        EXPECT_EQ(c.Device().Baud, 115200);
        EXPECT_EQ(c.Device().Parity, QSerialPort::EvenParity);
        EXPECT_EQ(c.Device().HandShake, QSerialPort::HardwareControl);
        EXPECT_EQ(c.ConfigBarras.LarguraLinha, 3);
        EXPECT_EQ(c.ConfigBarras.Altura, 10);
        EXPECT_TRUE(c.ConfigBarras.MostrarCodigo);
        EXPECT_TRUE(c.MemoParams.contains(QStringLiteral("HTML_Title_Size=4")));
        EXPECT_TRUE(c.MemoParams.contains(QStringLiteral("LIN000=ITEM   CODIGO     DESCRICAO")));
        EXPECT_NE(c.RFD(), nullptr);
        EXPECT_FALSE(c.Ativo());
    }
    static bool sentTheDiscount(const QStringList& frames, const QString& value)
    {
        for (const QString& f : frames)
            if (f.contains(QStringLiteral(";AcresceSubtotal;Cancelar=f ValorAcrescimo=") + value + u';'))
                return true;
        return false;
    }
    QString log() const
    {
        QFile f(QDir(folder()).filePath(QStringLiteral("TEMP/Caixa01/fsclog.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    FiscNetSimulator printer;
    TFscDevice::ListaPortas m_ports;
};

} // namespace

// The till's: the component searches its port at the first call, keeps the
// port found, logs into the till's work folder and deactivates after each
// call.
TEST_F(SaleComponent, TheTillsComponentFindsThePrinterAndSendsTheSubtotalDiscount)
{
    TillSettings& settings = TillSettings::instance();
    tillconfig::LoadTillSettings(settings, &nucleo());
    TDmCaixa caixa;
    TillFiscal fiscal(nucleo(), caixa, *m_access, settings);
    TFscECF& c = fiscal.component();
    expectSaleFormSettings(c);
    EXPECT_EQ(c.Porta(), QStringLiteral("procurar"));
    EXPECT_EQ(c.DecimaisPreco(), 2);
    EXPECT_EQ(c.RFD(), &fiscal.dailyRecord());

    const QStringList frames = discount(fiscal.dispatcher(), Money::fromUnits(2));
    EXPECT_TRUE(sentTheDiscount(frames, QStringLiteral("-2"))) << frames.join(u'\n').toStdString();
    EXPECT_EQ(c.Porta(), printer.portName());
    EXPECT_FALSE(c.Ativo());
    const QString written = log();
    EXPECT_TRUE(written.contains(QStringLiteral("AcharPorta( 3 )"))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("SubtotalizaCupom( -2 ,  )"))) << written.toStdString();

    // the next call goes straight to the port found
    printer.clearFrames();
    const QStringList again = discount(fiscal.dispatcher(), Money::fromCents(150));
    EXPECT_TRUE(sentTheDiscount(again, QStringLiteral("-1,5"))) << again.join(u'\n').toStdString();
    EXPECT_EQ(log().count(QStringLiteral("AcharPorta(")), 1);
}

// The attendance's and the clothing edition's printer keep the same
// component: the Elgin discount reaches the printer there too.
TEST_F(SaleComponent, TheWorkstationsComponentSendsTheSubtotalDiscount)
{
    WorkstationFiscal fiscal(nucleo());
    expectSaleFormSettings(fiscal.component());
    const QStringList frames = discount(fiscal.dispatcher(), Money::fromUnits(3));
    EXPECT_TRUE(sentTheDiscount(frames, QStringLiteral("-3"))) << frames.join(u'\n').toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("SubtotalizaCupom( -3 ,  )")));
}

namespace {

class ItemWait : public TillTest {
protected:
    // One item sold on the printer of the model through the program's
    // dispatcher; the seconds it paused after the item.
    static int secondsAfterOneItem(FiscalContext& ctx, RotinasECF& dispatcher)
    {
        int seconds = 0;
        ctx.pause = [&seconds](int s) { seconds += s; };
        QString result;
        dispatcher.OpenCoupon(QString(), result);
        dispatcher.SellItem(QStringLiteral("789"), QStringLiteral("CANETA"), QStringLiteral("01"), result,
                            QStringLiteral("UN"), Money::fromUnits(2), Money::fromUnits(1), Money::fromUnits(2));
        dispatcher.CancelCoupon(result);
        return seconds;
    }
};

} // namespace

// The wait after each item is the till's: its config.ini CUPOM DELAY. The
// programs that sell on the workstation's printer (the attendance, the
// touch attendance, the clothing edition's back office) read no such key
// and do not wait.
TEST_F(ItemWait, OnlyTheTillWaitsAfterEachItem)
{
    TillSettings& settings = TillSettings::instance();
    tillconfig::LoadTillSettings(settings, &nucleo());
    ASSERT_EQ(settings.itemDelaySeconds, 2);
    for (int model : {3, 5, 6}) {   // Daruma, Schalter, Elgin
        SCOPED_TRACE(model);
        setParameter(QStringLiteral("ECF"), model);
        TDmCaixa caixa;
        TillFiscal till(nucleo(), caixa, *m_access, settings);
        EXPECT_EQ(secondsAfterOneItem(till.context(), till.dispatcher()), 2);
        WorkstationFiscal workstation(nucleo());
        EXPECT_EQ(secondsAfterOneItem(workstation.context(), workstation.dispatcher()), 0);
    }
}
