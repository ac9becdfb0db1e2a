// The fiscal-coupon request of the note list over the till's dispatcher and
// its simulated printer, and the start of the data collector's reader.

#include "backoffice/sales/FiscalCouponRequest.h"
#include "backoffice/stock/CollectorFile.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "devices/till/RotinasECF.h"
#include "devices/till/TillClock.h"
#include "devices/till/TillFiscalPrinters.h"
#include "schema/procedures/Procedures.h"

using namespace Qt::StringLiterals;

// Sets up a till whose clock, shift date and printer agree on 1 February 2027, with the outside
// actions replaced by stubs. The tests then drive FiscalCouponRequest against it and read the
// messages from the responder.
class CouponRequest : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        schema::procedures::installCaller();
        // The clock is set globally and outlives the test object, so TearDown has to reset it.
        TillClock::set(now);
        ctx.settings.programFolder = folder();
        // The stubs keep a test from waiting, ending the test program or starting another one.
        ctx.pause = [](int) {};
        ctx.endProgram = [] {};
        ctx.startProgram = [](const QString&, const QStringList&) { return true; };
        ctx.openShiftDate = [] { return u"01/02/2027"_s; };
        // The printer's last record and last Z fall on the evening before `now`, so the simulated
        // day starts with the previous one closed.
        printers.printer().edit([](SimulatedPrinter::State& s) {
            s.lastRecordDate = QDate(2027, 1, 31);
            s.lastZ = QDateTime(QDate(2027, 1, 31), QTime(22, 0));
        });
    }
    void TearDown() override
    {
        TillClock::reset();
        BackOfficeTest::TearDown();
    }
    // Writes a note's header, its single item and, on request, one payment line, all joined by
    // number, date and store. Product 789 gets no Prodto row here; the service test adds its own.
    void document(const QString& number, int exchange, bool withPayment)
    {
        insertRow(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, day}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1}, {u"TROCA"_s, exchange}});
        insertRow(u"Iteven"_s, {{u"Numnfi"_s, number}, {u"Dtasai"_s, day}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1}, {u"Itens"_s, 1},
                                {u"Codprd"_s, u"789"_s}});
        if (withPayment)
            insertRow(u"Notven3"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, day}, {u"Codloj"_s, u"01"_s}, {u"Codope"_s, u"01"_s},
                                     {u"Item"_s, 1}});
    }

    const QDateTime now{QDate(2027, 2, 1), QTime(10, 0, 0)};
    const QDateTime day{QDate(2027, 2, 1), QTime()};
    // The order of these members matters, since they are built from top to bottom: printers takes
    // ctx, and ecf takes ctx and asks printers for its drivers.
    FiscalContext ctx;
    TillFiscalPrinters printers{ctx, m_dir.filePath(u"ecf.json"_s), nullptr};
    RotinasECF ecf{ctx, [] { return 1; }, [this](int m) { return printers.driverFor(m); }};
    SaleState state;
};

TEST_F(CouponRequest, ADeviceErrorSuspendsTheRequest)
{
    // The document is complete, with payment and no exchange, so the printer is the only thing
    // that can stop the request.
    document(u"000001"_s, 0, true);
    // a printer that does not answer, and one that reports a CMOS failure
    const std::function<void(SimulatedPrinter::State&)> faults[] = {
        [](SimulatedPrinter::State& s) { s.online = false; },
        [](SimulatedPrinter::State& s) { s.online = true; s.st2 = 0x20; },
    };
    // One request object meets both faults, so the second round also shows that the first left
    // nothing behind. The second fault puts the printer back online, leaving the status bit as the
    // only trouble.
    FiscalCouponRequest r(nucleo(), ecf, state);
    for (const auto& fault : faults) {
        responder->clear();
        printers.printer().edit(fault);
        r.IssueFiscalCoupon(u"000001"_s, u"01"_s, day);
        EXPECT_NE(r.status(), u"OK"_s);
        // An ASSERT, because lastText() below has nothing to read when no message was shown.
        ASSERT_FALSE(responder->texts().isEmpty());
        EXPECT_EQ(responder->lastText(), FiscalCouponRequest::PrinterProblemText());
        // stopped before the document was looked for
        EXPECT_TRUE(responder->waitTexts().isEmpty());
        // The request's document number stays empty, as the search never began.
        EXPECT_TRUE(r.TPedido().isEmpty());
    }
}

TEST_F(CouponRequest, DocumentPaymentsExchangeAndThePrinterSwitch)
{
    // Three documents for three endings: 000001 is complete, 000002 has no payment and 000003 is
    // an exchange. 000009 is never written, so its search fails.
    document(u"000001"_s, 0, true);
    document(u"000002"_s, 0, false);
    document(u"000003"_s, 1, true);
    struct Case {
        const char* number;
        QString message;
        bool noPaymentLines;
    } cases[] = {
        {"000009", u"Pedido de Venda:000009 Data:01/02/2027 Local:01 Não Foi Localizado!!!"_s, false},
        {"000002", u"Pagamento de Venda:000002 Data:01/02/2027 Local:01 Não Foi Localizado!!!"_s, false},
        {"000003", FiscalCouponRequest::ExchangeText(), true},
        {"000001", FiscalCouponRequest::NotActivatedText(), false},
    };
    FiscalCouponRequest r(nucleo(), ecf, state);
    for (const Case& c : cases) {
        responder->clear();
        // Set to the opposite of the expected value, so that a request which leaves the flag alone
        // fails the check. For 000001 it starts true and must end false.
        state.noPaymentLines = !c.noPaymentLines;
        r.IssueFiscalCoupon(QString::fromLatin1(c.number), u"01"_s, day);
        // A document that is missing or refused still gives OK; another status is for printer
        // trouble, as in the test above.
        EXPECT_EQ(r.status(), u"OK"_s) << c.number;
        EXPECT_EQ(responder->texts(), QStringList{c.message}) << c.number;
        // The wait text shows that the search was reached, and it must be hidden again however the
        // request ends.
        EXPECT_EQ(responder->waitTexts().size(), 1) << c.number;
        EXPECT_FALSE(responder->waitVisible()) << c.number;
        // The flag is checked only for the documents whose header and payment were both found.
        if (QByteArray(c.number) != "000009" && QByteArray(c.number) != "000002") {
            EXPECT_EQ(state.noPaymentLines, c.noPaymentLines) << c.number;
        }
    }
}

TEST_F(CouponRequest, AServiceOnlyDocumentFollowsThePrintServicesParameter)
{
    // a document whose one item is a service
    document(u"000004"_s, 0, true);
    // Servico = 1 on the product behind the document's only item makes it a document of services
    // alone.
    insertRow(u"Prodto"_s, {{u"Codprd"_s, u"789"_s}, {u"Cod_produto"_s, u"789"_s}, {u"Servico"_s, 1}});
    const QString missing = u"Pedido de Venda:000004 Data:01/02/2027 Local:01 Não Foi Localizado!!!"_s;
    const struct {
        int parameter;
        // With the parameter at 0 the document is found and the request goes on to the
        // not-activated message; with 1 it is reported as not found.
        QString message;
    } cases[] = {{0, FiscalCouponRequest::NotActivatedText()}, {1, missing}};
    // The same object serves both cases, so the parameter has to be read on each call and not once
    // at construction.
    FiscalCouponRequest r(nucleo(), ecf, state);
    for (const auto& c : cases) {
        responder->clear();
        setParameter(u"ECFemitirServiconoCupomFiscal"_s, c.parameter);
        r.IssueFiscalCoupon(u"000004"_s, u"01"_s, day);
        EXPECT_EQ(responder->texts(), QStringList{c.message}) << c.parameter;
    }
}

TEST_F(CouponRequest, DataCollectorCommandLine)
{
    // Blank settings still keep their places: the path is followed by eight commas, as many as in
    // the filled line below.
    CollectorSettings settings;
    EXPECT_EQ(DataCollectorCommandLine(u"C:\\coleta.txt"_s, settings), u"232_read C:\\coleta.txt,,,,,,,,"_s);
    settings = {u"COM1"_s, u"9600"_s, u"N"_s, u"8"_s, u"1"_s, u"0"_s, u"X"_s};
    QString program;
    QStringList args;
    // The starter passed here records the program and its arguments instead of launching anything,
    // and its true becomes the function's result.
    EXPECT_TRUE(LoadDataCollector(u"/tmp/c.txt"_s, settings, [&](const QString& p, const QStringList& a) {
        program = p;
        args = a;
        return true;
    }));
    EXPECT_TRUE(program.endsWith(u"/232_read"_s));
    // One single argument with commas inside, not a list of nine. The second place stays empty
    // even with the settings filled.
    EXPECT_EQ(args, QStringList{u"/tmp/c.txt,,COM1,9600,N,8,1,0,X"_s});
    EXPECT_TRUE(responder->lastText().startsWith(u"ATENÇÃO\r\n\r\nANTES DE INICIAR O PROCESSO DE TRANSFERÊNCIA"_s));
    // the reader is not part of this system: its absence is said, not silent
    responder->clear();
    // Without a starter the real launch is tried and fails. `program` still holds the path
    // recorded above, which the message has to name.
    EXPECT_FALSE(LoadDataCollector(u"/tmp/c.txt"_s, settings));
    EXPECT_EQ(responder->lastText(), DataCollectorMissingText(program));
}
