// The 40-column roll documents printed from stored documents: the pre-sale
// through the dispatcher as the back office calls it (PDF read back with
// pdftotext), its composite and plain paths, the delivery band, the
// signature block of credit payments, the paper cut per copy, the exchange
// voucher, the stock-side documents, ESC/POS output and the failures.

#include "backoffice/sales/documents/DocumentDispatcher.h"
#include "backoffice/sales/documents/RollDocuments.h"

#include "PdfTools.h"
#include "backoffice/general/Pickers.h"
#include "backoffice/testing/RecordingPageOutput.h"
#include "backoffice/testing/StoredDocuments.h"
#include "core/IniFile.h"
#include "report/PageOutput.h"
#include "report/Renderer.h"
#include "textprint/TextPrinter.h"

#include <QDir>
#include <QFile>

namespace {

// Records every job the documents print.
class RecordingOutput : public report::PageOutput {
public:
    // Holds one entry per printed copy, not per call, so its size can be compared with the copies
    // asked for. The printers list gets its entry in the same loop of print, so index i in both is
    // the same copy.
    QList<report::Document> jobs;
    QStringList printers;
    // Unrolls the copies: one call asking for three leaves the same record as three calls asking
    // for one, so the tests do not depend on how the documents split the work. A count of zero
    // records nothing.
    void print(const report::Document& doc, const QString& printerName, int copies) override
    {
        for (int i = 0; i < copies; ++i) {
            jobs << doc;
            printers << printerName;
        }
    }
    // A preview lands among the jobs without a printer name, so it counts as a job and the two
    // lists then differ in length.
    void preview(const report::Document& doc) override { jobs << doc; }
};

// Runs the roll documents against stored rows with the recorder in place of a printer. The page
// output, the text settings and the roll settings are shared by the whole process, so they are
// saved in SetUp and put back in TearDown; a test may change them freely in between.
class RollDocumentsTest : public StoredDocumentsTest {
protected:
    // The base set-up comes first and the parameters below are written after it, so these values
    // are the ones each test starts from. A test that needs another path overrides just the
    // parameter concerned.
    void SetUp() override
    {
        StoredDocumentsTest::SetUp();
        // Installing an output hands back the one it replaces, which is kept for TearDown. The
        // recorder itself is new for each test, because googletest builds a fixture object per
        // test, so its lists start empty.
        m_previous = report::installPageOutput(m_output);
        m_savedText = textprint::Settings::instance();
        m_savedRoll = RollPrinterSettings::instance();
        // The roll settings go back to their defaults here, not just into the saved copy: a
        // leftover printer name would change the names recorded, and a leftover ESC/POS target
        // would take the jobs away from the recorder.
        RollPrinterSettings::instance() = RollPrinterSettings{};
        // The baseline for the reprint: print type 1 and three copies, which the first test
        // expects to find again in PrintChoice and in the number of jobs.
        setParameter(QStringLiteral("checkoutTipoImpressao"), 1);
        setParameter(QStringLiteral("copiasCupom"), 3);
        setParameter(QStringLiteral("modoCheckOut"), 1);
        setParameter(QStringLiteral("checkoutModeloRelatorioVenda"), 1);
        setParameter(QStringLiteral("checkoutColuna"), 0);
        setParameter(QStringLiteral("checkoutDadosEmpresa"), 1);
        setParameter(QStringLiteral("cnpjIEempresa"), 1);
    }

    // Undoes SetUp in reverse, with the base class last. It also runs when a fatal assertion has
    // ended the test body early, so the shared settings do not leak into the next test.
    void TearDown() override
    {
        report::installPageOutput(m_previous);
        textprint::Settings::instance() = m_savedText;
        RollPrinterSettings::instance() = m_savedRoll;
        StoredDocumentsTest::TearDown();
    }

    // An item of a direction ("S" out, "E" coming back) at a cost.
    void item(const QString& number, int status, int n, const QString& product, const QString& description, Money qty, Money price,
              const QString& direction = QStringLiteral("S"), Money cost = Money())
    {
        // This method hides the base method of the same name, hence the qualified call. The
        // direction, the cost, a zero Icms and an empty CodigoPadrao go in as extra columns on top
        // of the ones the base writes.
        StoredDocumentsTest::item(number, status, n, product, description, qty, price,
                                  {{QStringLiteral("entsai"), direction}, {QStringLiteral("prccus"), m(cost)}, {QStringLiteral("Icms"), m(Money())},
                                   {QStringLiteral("CodigoPadrao"), QString()}});
    }

    // The sale 000123: two items, paid in cash with change.
    void storedPreSale()
    {
        // The figures tie together: 2 x 10,00 plus 1 x 30,00 is 50,00 of goods, and 50,00 handed
        // over less 5,00 change leaves 45,00. Both 45,00 and 50,00 are looked for on the printed
        // page.
        document(QStringLiteral("000123"), 1);
        item(QStringLiteral("000123"), 1, 1, QStringLiteral("7891000100103"), QStringLiteral("CANETA AZUL"), Money::fromUnits(2), Money::fromUnits(10));
        item(QStringLiteral("000123"), 1, 2, QStringLiteral("7891000100110"), QStringLiteral("CADERNO"), Money::fromUnits(1), Money::fromUnits(30));
        payment(QStringLiteral("000123"), 1, QStringLiteral("901"), Money::fromUnits(50), Money::fromUnits(5));
    }

    // Records the cuts through an lp of the test's own: the printer path is a queue.
    QString cutLog() const { return QDir(folder()).filePath(QStringLiteral("cuts")); }
    // Puts a small shell script called lp at the front of PATH, so whatever is sent to the queue
    // is appended to the log instead of reaching a spooler. Call it before printing and
    // restorePath afterwards; the script appends, so cuts from several copies add up in one log.
    void recordCuts()
    {
        const QString bin = QDir(folder()).filePath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        QFile lp(bin + QStringLiteral("/lp"));
        ASSERT_TRUE(lp.open(QIODevice::WriteOnly));
        lp.write(QStringLiteral("#!/bin/sh\ncat >> \"%1\"\n").arg(cutLog()).toUtf8());
        lp.close();
        // Files created by QFile are not executable, and a PATH search passes over a file it
        // cannot run, so without this the system's own lp would be picked instead.
        QFile::setPermissions(lp.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The old value has to be read before it is replaced. It also stays behind the new folder
        // in PATH, because the script itself needs to find cat.
        m_path = qgetenv("PATH");
        qputenv("PATH", bin.toUtf8() + ":" + m_path);
        // The text settings are changed in place here; SetUp has saved them already, so TearDown
        // brings the old path back.
        textprint::Settings::instance().printerPath = QStringLiteral("cups:sweda");
        setParameter(QStringLiteral("checkoutAtivarGuilhotinaSweda"), 1);
    }
    // Counts how often the three bytes 01 0D 0A occur in the log, one for each cut. When nothing
    // was cut the log does not exist, the open fails and the answer is 0.
    int cuts() const
    {
        QFile f(cutLog());
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().count("\x01\r\n")) : 0;
    }
    // The saved value is empty until recordCuts has run, so calling this without it leaves PATH
    // alone instead of blanking it.
    void restorePath()
    {
        if (!m_path.isEmpty())
            qputenv("PATH", m_path);
    }

    // Writes the job as a real PDF and reads its text back, one string per page. pdftotext ends
    // each page with a form feed, so the split leaves an empty piece at the end, which is skipped;
    // a page without any text would be dropped from the count the same way.
    QStringList pdfPages(const report::Document& doc, const QString& name)
    {
        const QString pdf = QDir(folder()).filePath(name);
        report::writePdf(doc, pdf);
        return reporttest::pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    }

    // Shared with the installed output: the test reads the lists through this pointer while the
    // documents print through the other. It also keeps the recorder alive when a test uninstalls
    // it.
    std::shared_ptr<RecordingOutput> m_output = std::make_shared<RecordingOutput>();
    std::shared_ptr<report::PageOutput> m_previous;
    textprint::Settings m_savedText;
    RollPrinterSettings m_savedRoll;
    QByteArray m_path;
};

} // namespace

// The back office's reprint: PrintType 1 from checkoutTipoImpressao,
// PrintCopies 3 from copiasCupom, through the dispatcher.
TEST_F(RollDocumentsTest, StoredPreSalePrintsThreeRollPagesWithTheCompanyBlockAndThePayments)
{
    storedPreSale();
    // Must run before the request is printed: it loads the type and the copies from the parameters
    // into the shared PrintChoice, which the next two lines check.
    PresetPrintChoice(nucleo());
    EXPECT_EQ(PrintChoice::instance().kind, 1);
    EXPECT_EQ(PrintChoice::instance().copies, 3);
    DocumentPrinting printing(nucleo());
    PrintDocumentByType(printing, StoredDocumentRequest(nucleo(), store, QStringLiteral("000123"), date, 1), false);
    // The documents report trouble through message boxes, which the responder collects. An empty
    // list means nothing was complained about, and the texts are printed if something was.
    EXPECT_TRUE(responder->shown().isEmpty()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(m_output->jobs.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const report::Document& job = m_output->jobs[i];
        EXPECT_TRUE(job.roll);
        ASSERT_EQ(job.pages.size(), 1);
        // The width is a floating-point number in millimetres, so it is compared with a tolerance.
        EXPECT_NEAR(job.pageSizeMm.width(), 80.2, 1e-6);
        const QStringList pages = pdfPages(job, QStringLiteral("copia%1.pdf").arg(i + 1));
        // Fatal on purpose: first() on an empty list is not allowed, so the loop must not go on
        // without a page.
        ASSERT_EQ(pages.size(), 1);
        const QString text = pages.first();
        for (const QString& expected :
             {QStringLiteral("CASA QUORVEL LTDA"), QStringLiteral("CNPJ:12345678000195 IE:110042490114"), QStringLiteral("RUA DAS FLORES,100"),
              QStringLiteral("Bairro:CENTRO CEP:01001000"), QStringLiteral("PEDIDO:"), QStringLiteral("000123 / T1"), QStringLiteral("CANETA AZUL"),
              QStringLiteral("CADERNO"), QStringLiteral("901 - DINHEIRO"), QStringLiteral("45,00"), QStringLiteral("50,00"),
              QStringLiteral("VALOR PAGO"), QStringLiteral("NÃO É DOCUMENTO FISCAL"), QStringLiteral("10,00")})
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    }
    // the payments follow the items on the same roll
    const QStringList texts = textsOf(m_output->jobs[0]);
    // indexOf gives -1 for a text that is missing, which would pass as smaller; the search for
    // CADERNO in the PDF text above rules that out.
    EXPECT_LT(texts.indexOf(QStringLiteral("CADERNO")), texts.indexOf(QStringLiteral("901 - DINHEIRO")));
    // Three empty names: the roll settings were reset, so no printer is named, and each copy
    // leaves its own entry.
    EXPECT_EQ(m_output->printers, QStringList(3, QString()));
}

// A sale just recorded by the till or an attendance program: the print
// settings of the parameters, or those of the credit type of the first
// payment form when it prints its own document; the screen's captions and
// exchange flag go with them.
TEST_F(RollDocumentsTest, ARecordedSaleTakesThePrintSettingsOfItsFirstPaymentFormsCreditType)
{
    // Model 2 differs from the baseline and from the models of the credit types below, so the
    // model in a request tells which source it came from.
    setParameter(QStringLiteral("checkoutModeloRelatorioVenda"), 2);
    // 950: prints its own document on 80 columns; 951: the same, 40 columns
    // and a model that does not exist; 952: EmitirDAVDiferente off
    auto form = [&](const QString& code, const QString& type, int own, int columns, int model, int copies, int printer) {
        // Writes the credit type and then a payment form that points to it through Codtip. A
        // sale's payment line carries only the form's code, so the print settings are found in two
        // steps: code to form, form to type.
        insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), type}, {QStringLiteral("NOMTIP"), type},
                                             {QStringLiteral("EmitirDAVDiferente"), own}, {QStringLiteral("ColunasDAV"), columns},
                                             {QStringLiteral("ModeloDAV"), model}, {QStringLiteral("CopiasDAV"), copies},
                                             {QStringLiteral("TipoImpressoraDAV"), printer}});
        insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), code}, {QStringLiteral("Codtip"), type}, {QStringLiteral("Descri"), type}});
    };
    form(QStringLiteral("950"), QStringLiteral("XD8"), 1, 80, 4, 2, 3);
    // This row feeds the sale 000802: the 5 copies and printer type 0 are taken over as they are,
    // 40 columns becomes a false column setting, and the unknown model 9 falls back to 0.
    form(QStringLiteral("951"), QStringLiteral("XD4"), 1, 40, 9, 5, 0);
    form(QStringLiteral("952"), QStringLiteral("XNO"), 0, 80, 4, 2, 3);
    const struct Case {
        const char* number;
        QStringList forms;   // the payment lines, in order
        int printType, copies, model;
        // The expected columnSetting: true for a credit type with 80 columns, false for 40. The
        // cases that fall back to the parameters expect false, from checkoutColuna 0.
        bool columns;
        bool exchange = false;   // the screen's exchange flag, passed on
    } cases[] = {
        {"000801", {QStringLiteral("950")}, 3, 2, 4, true},
        {"000802", {QStringLiteral("951")}, 0, 5, 0, false, true},
        // the parameters: cash, a credit type that does not print its own,
        // one that does but is not the first form, no payment at all
        {"000803", {QStringLiteral("901")}, 1, 3, 2, false},
        {"000804", {QStringLiteral("952")}, 1, 3, 2, false},
        {"000805", {QStringLiteral("901"), QStringLiteral("950")}, 1, 3, 2, false},
        {"000806", {}, 1, 3, 2, false},
    };
    for (const Case& c : cases) {
        const QString n = QString::fromLatin1(c.number);
        document(n, 1);
        for (int i = 0; i < c.forms.size(); ++i)
            payment(n, i + 1, c.forms.at(i), units(10));
        // Only the calendar day is passed in, yet the request must carry the full date value the
        // sale was stored with, as the check on q.date shows.
        const DocumentPrintRequest q =
            RecordedSaleRequest(nucleo(), store, n, date.date(), 1, QStringLiteral("JOSE"), QStringLiteral("MARIA"), c.exchange);
        EXPECT_EQ(q.printType, c.printType) << c.number;
        EXPECT_EQ(q.copies, c.copies) << c.number;
        EXPECT_EQ(q.layoutModel, c.model) << c.number;
        EXPECT_EQ(q.columnSetting, c.columns) << c.number;
        EXPECT_EQ(q.store, store);
        EXPECT_EQ(q.number, n);
        EXPECT_EQ(q.date, date);
        EXPECT_EQ(q.status, 1);
        EXPECT_EQ(q.customerText, QStringLiteral("JOSE"));
        EXPECT_EQ(q.sellerText, QStringLiteral("MARIA"));
        EXPECT_EQ(q.isExchange, c.exchange) << c.number;
        EXPECT_FALSE(q.extraEntryText);
        EXPECT_FALSE(q.extraLoanText);
    }

    // through the dispatcher: the pre-sale roll in the credit type's copies,
    // with no print set-up asked
    storedPreSale();
    form(QStringLiteral("953"), QStringLiteral("XR1"), 1, 40, 0, 2, 1);
    // The stored sale was paid with form 901; switching its line to 953 is what makes the credit
    // type XR1 decide the print settings.
    sql(QStringLiteral("update Notven3 set Codope = '953' where Numnfi = '000123'"));
    DocumentPrinting printing(nucleo());
    PrintDocumentByType(printing, RecordedSaleRequest(nucleo(), store, QStringLiteral("000123"), date.date(), 1, QString(), QString(), false),
                        false);
    EXPECT_TRUE(responder->shown().isEmpty()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    // Two is CopiasDAV of XR1. The parameter copiasCupom still says 3, so three jobs would mean
    // that the credit type had been ignored.
    ASSERT_EQ(m_output->jobs.size(), 2);
    EXPECT_TRUE(m_output->jobs.first().roll);
    EXPECT_TRUE(textsOf(m_output->jobs.first()).contains(QStringLiteral("CADERNO")));
}

// The two paths are told apart by one text: the composite path prints NÃO É DOCUMENTO FISCAL and
// the plain one does not. In the first four prints takeFirst empties the job list as it reads it,
// so each size check counts one print only. The parameters set along the way stay in force for the
// steps after them.
TEST_F(RollDocumentsTest, PlainAndCompositePathsAndTheDeliveryBand)
{
    // no payment lines and no instalments: modoCheckOut 1 takes the plain path
    document(QStringLiteral("000200"), 1,
             {{QStringLiteral("Cupom"), 0}, {QStringLiteral("EndEntrega"), QStringLiteral("AV BRASIL 900")},
              {QStringLiteral("TxEntrega"), m(Money::fromUnits(5))}, {QStringLiteral("VFrete"), m(Money::fromUnits(10))}});
    item(QStringLiteral("000200"), 1, 1, QStringLiteral("P1"), QStringLiteral("MESA"), Money::fromUnits(1), Money::fromUnits(50));
    RollDocuments rolls(nucleo());
    rolls.PrintPreSale40(store, QStringLiteral("000200"), 1, date, 40, 1, nullptr);
    ASSERT_EQ(m_output->jobs.size(), 1);
    // the print job goes by the label and number the roll prints
    EXPECT_TRUE(m_output->jobs.first().title.startsWith(QStringLiteral("PEDIDO: 000200"))) << m_output->jobs.first().title.toStdString();
    // Compares whole texts in print order, taken from the job itself and not from a PDF.
    QStringList t = textsOf(m_output->jobs.takeFirst());
    EXPECT_FALSE(t.contains(QStringLiteral("NÃO É DOCUMENTO FISCAL")));
    // a fee and a freight: the freight takes the fee line, alone with its
    // value; not issued yet: no paid amount
    EXPECT_TRUE(t.contains(QStringLiteral("AV BRASIL 900")));
    const int freight = t.indexOf(QStringLiteral("VALOR FRETE: "));
    // Without this stop a missing label would give -1, and the next line would then compare the
    // first text of the roll.
    ASSERT_GE(freight, 0);
    // A label is followed directly by its value. The result is 10,00 and not 15,00: the freight
    // replaces the fee of 5,00 and is not added to it. value() yields an empty string past the end
    // of the list, so a label printed last fails the check without a crash.
    EXPECT_EQ(t.value(freight + 1), QStringLiteral("10,00"));
    EXPECT_FALSE(t.contains(QStringLiteral("TX ENTREGA: ")));
    EXPECT_FALSE(t.contains(QStringLiteral("VALOR PAGO")));
    EXPECT_FALSE(t.contains(QStringLiteral("TROCO")));

    // modoCheckOut 0 always takes the composite path
    setParameter(QStringLiteral("modoCheckOut"), 0);
    // The same stored document as before, so the parameter alone accounts for the change of path.
    rolls.PrintPreSale40(store, QStringLiteral("000200"), 1, date, 40, 1, nullptr);
    ASSERT_EQ(m_output->jobs.size(), 1);
    t = textsOf(m_output->jobs.takeFirst());
    EXPECT_TRUE(t.contains(QStringLiteral("NÃO É DOCUMENTO FISCAL")));

    // the fee alone keeps its line
    document(QStringLiteral("000203"), 1,
             {{QStringLiteral("EndEntrega"), QStringLiteral("AV BRASIL 900")}, {QStringLiteral("TxEntrega"), m(Money::fromUnits(5))}});
    item(QStringLiteral("000203"), 1, 1, QStringLiteral("P1"), QStringLiteral("MESA"), Money::fromUnits(1), Money::fromUnits(50));
    rolls.PrintPreSale40(store, QStringLiteral("000203"), 1, date, 40, 1, nullptr);
    ASSERT_EQ(m_output->jobs.size(), 1);
    t = textsOf(m_output->jobs.takeFirst());
    const int fee = t.indexOf(QStringLiteral("TX ENTREGA: "));
    ASSERT_GE(fee, 0);
    EXPECT_EQ(t.value(fee + 1), QStringLiteral("5,00"));
    EXPECT_FALSE(t.contains(QStringLiteral("VALOR FRETE: ")));

    // a fee without a delivery address shows no fee
    document(QStringLiteral("000201"), 1, {{QStringLiteral("TxEntrega"), m(Money::fromUnits(5))}});
    // The document has the same fee of 5,00 as 000203 but no EndEntrega, so the address is what
    // decides whether the line appears.
    item(QStringLiteral("000201"), 1, 1, QStringLiteral("P1"), QStringLiteral("MESA"), Money::fromUnits(1), Money::fromUnits(50));
    rolls.PrintPreSale40(store, QStringLiteral("000201"), 1, date, 40, 1, nullptr);
    ASSERT_EQ(m_output->jobs.size(), 1);
    t = textsOf(m_output->jobs.takeFirst());
    EXPECT_FALSE(t.contains(QStringLiteral("TX ENTREGA: ")));

    // delivery data asked and no customer: the header, then the simple slip
    setParameter(QStringLiteral("modoCheckOut"), 1);
    // modoCheckOut is back at 1 for this step, and this parameter asks for the delivery data.
    setParameter(QStringLiteral("prevendaComDadosEntrega"), 1);
    document(QStringLiteral("000202"), 1,
             {{QStringLiteral("Codcli"), QString()}, {QStringLiteral("EndEntrega"), QStringLiteral("RUA B 12")},
              {QStringLiteral("BaiEntrega"), QStringLiteral("JARDIM")}});
    item(QStringLiteral("000202"), 1, 1, QStringLiteral("P1"), QStringLiteral("MESA"), Money::fromUnits(1), Money::fromUnits(50));
    rolls.PrintPreSale40(store, QStringLiteral("000202"), 1, date, 40, 1, nullptr);
    // Two jobs from a request for one copy: the header comes first and the slip second, which is
    // why the texts are read from index 1.
    ASSERT_EQ(m_output->jobs.size(), 2);
    t = textsOf(m_output->jobs[1]);
    EXPECT_TRUE(t.contains(QStringLiteral("DADOS PARA ENTREGA")));
    EXPECT_TRUE(t.contains(QStringLiteral("RUA B 12")));
    EXPECT_TRUE(t.contains(QStringLiteral("JARDIM")));
    EXPECT_TRUE(t.contains(QStringLiteral("ASSINATURA DO RECEBEDOR")));
}

// The sale of 45,00 is split into 15,00 in cash and 30,00 on credit, so one roll shows both kinds
// of payment, and a single signature line proves that the cash payment got none.
TEST_F(RollDocumentsTest, ACreditPaymentGetsTheSignatureBlockUnderItOnly)
{
    document(QStringLiteral("000300"), 1);
    item(QStringLiteral("000300"), 1, 1, QStringLiteral("P1"), QStringLiteral("SOFA"), Money::fromUnits(1), Money::fromUnits(45));
    payment(QStringLiteral("000300"), 1, QStringLiteral("901"), Money::fromUnits(15));
    payment(QStringLiteral("000300"), 2, QStringLiteral("903"), Money::fromUnits(30));
    RollDocuments rolls(nucleo());
    rolls.PrintPreSale40(store, QStringLiteral("000300"), 1, date, 40, 1, nullptr);
    ASSERT_EQ(m_output->jobs.size(), 1);
    const QStringList t = textsOf(m_output->jobs.first());
    EXPECT_EQ(t.count(QStringLiteral("________________________________________")), 1);
    const int credit = t.indexOf(QStringLiteral("903 - CREDIARIO"));
    const int sign = t.indexOf(QStringLiteral("________________________________________"));
    EXPECT_GT(credit, t.indexOf(QStringLiteral("901 - DINHEIRO")));
    EXPECT_GT(sign, credit);
    // The order under the line is fixed: the customer's name directly below it, then the
    // acknowledgement.
    EXPECT_EQ(t.value(sign + 1), QStringLiteral("JOSE DA SILVA"));
    EXPECT_TRUE(t.value(sign + 2).startsWith(QStringLiteral("RECONHEÇO ESTA COMPRA COMO CERTA")));
}

// The till's signature slip: payments, due dates and the customer's
// signature, twice for a sale with a customer; a sale without instalments
// prints nothing.
TEST_F(RollDocumentsTest, TheSignatureSlipPrintsTwiceForACustomersInstalments)
{
    document(QStringLiteral("000310"), 1);
    item(QStringLiteral("000310"), 1, 1, QStringLiteral("P1"), QStringLiteral("SOFA"), Money::fromUnits(1), Money::fromUnits(45));
    payment(QStringLiteral("000310"), 1, QStringLiteral("903"), Money::fromUnits(45));
    RollDocuments rolls(nucleo());
    // The sale is already paid with a credit form here, and that is not enough: without an
    // instalment row the method returns false and prints nothing. The same document prints once
    // the row is added.
    EXPECT_FALSE(rolls.PrintSaleSignature40(store, QStringLiteral("000310"), 1, date));
    EXPECT_TRUE(m_output->jobs.isEmpty());
    instalment(QStringLiteral("000310"), QStringLiteral("903"), 1, Money::fromUnits(45), date.date().addDays(30));
    EXPECT_TRUE(rolls.PrintSaleSignature40(store, QStringLiteral("000310"), 1, date));
    // No number of copies is passed in; the method settles it itself, two with a customer and one
    // without.
    ASSERT_EQ(m_output->jobs.size(), 2);
    EXPECT_EQ(m_output->jobs.first().title, QStringLiteral("PEDIDO: 000310"));
    const QStringList t = textsOf(m_output->jobs.first());
    EXPECT_TRUE(t.contains(QStringLiteral("903 - CREDIARIO"))) << t.join(u'|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("45,00")));
    EXPECT_EQ(t.last(), QStringLiteral("ASSINATURA"));
    EXPECT_TRUE(t.contains(QStringLiteral("JOSE DA SILVA")));
    // The second slip repeats the first text for text.
    EXPECT_EQ(textsOf(m_output->jobs[1]), t);
    // no customer: one slip
    m_output->jobs.clear();
    // Only the customer is removed; the payment and the instalment stay, so the change from two
    // slips to one comes from the missing customer.
    sql(QStringLiteral("update Notven set Codcli = NULL where Numnfi = '000310'"));
    EXPECT_TRUE(rolls.PrintSaleSignature40(store, QStringLiteral("000310"), 1, date));
    EXPECT_EQ(m_output->jobs.size(), 1);
}

// Three copies with the cut on: three cuts; the voucher after them prints
// three copies and cuts after each; its deadline is 15 days after the sale.
TEST_F(RollDocumentsTest, PaperCutAfterEveryCopyAndTheExchangeVoucher)
{
    storedPreSale();
    setParameter(QStringLiteral("GeralImprimirDocumentoPTroca"), 1);
    // Also switches the cut on, and that parameter stays on for the second half of the test.
    recordCuts();
    RollDocuments rolls(nucleo());
    rolls.PrintPreSale40(store, QStringLiteral("000123"), 1, date, 40, 3, nullptr);
    // PATH goes back before the first assertion, because a fatal failure leaves the test at once
    // and would skip a later call.
    restorePath();
    EXPECT_TRUE(responder->shown().isEmpty()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    // Three copies of the sale and three of the voucher. They arrive in that order, so indexes 0
    // to 2 are the sale and index 3 is the first voucher.
    ASSERT_EQ(m_output->jobs.size(), 6);
    EXPECT_EQ(cuts(), 6);
    const QStringList voucher = textsOf(m_output->jobs[3]);
    EXPECT_TRUE(voucher.contains(QStringLiteral("DOCUMENTO OBRIGATÓRIO PARA TROCA")));
    // The sale is dated 01/03/2024, and 15 days later is 16/03/2024. Both the date and the number
    // of days are printed.
    EXPECT_TRUE(voucher.contains(QStringLiteral("ATÉ O DIA: 16/03/2024 (15 DIAS)")));
    EXPECT_TRUE(voucher.contains(QStringLiteral("PRODUTO DEVE SER TROCADO COM SUA EMBALAGEM ORIGINAL")));
    EXPECT_TRUE(voucher.contains(QStringLiteral("CANETA AZUL")));

    // an unreachable cutter warns once per copy and the copies still print
    m_output->jobs.clear();
    responder->clear();
    // With the voucher off only the two sale copies are left to count, so two jobs and two
    // warnings match one to one.
    setParameter(QStringLiteral("GeralImprimirDocumentoPTroca"), 0);
    textprint::Settings::instance().printerPath = QStringLiteral("Lpt1:");
    rolls.PrintPreSale40(store, QStringLiteral("000123"), 1, date, 40, 2, nullptr);
    EXPECT_EQ(m_output->jobs.size(), 2);
    // The full list is compared: exactly two identical warnings and nothing else. A cut that fails
    // does not stop the copy it belongs to or the one after it.
    EXPECT_EQ(responder->texts(), QStringList(2, QStringLiteral("Impressora SWEDA Não Localizada. POR FAVOR VERIFIQUE O DISPOSITIVO!!")));
}

// A transfer is a document of status 2 whose Codcli holds the destination store instead of a
// customer. The mode picks the price shown: 1 takes the sale price, 0 the cost.
TEST_F(RollDocumentsTest, TransferLabelsAndValueModes)
{
    document(QStringLiteral("000400"), 2, {{QStringLiteral("Codloj"), QStringLiteral("03")}, {QStringLiteral("Codcli"), QStringLiteral("07")},
                                          {QStringLiteral("Descon"), m(Money())}});
    // Written directly because the item helper has no argument for the store, and this line
    // belongs to store 03. The sale price and the cost differ, so each mode gives its own figures.
    insertRow(QStringLiteral("Iteven"), {{QStringLiteral("Numnfi"), QStringLiteral("000400")}, {QStringLiteral("DTASAI"), date},
                                         {QStringLiteral("Codloj"), QStringLiteral("03")}, {QStringLiteral("Status"), 2},
                                         {QStringLiteral("ITENS"), 1}, {QStringLiteral("Codprd"), QStringLiteral("P1")},
                                         {QStringLiteral("DESPRD"), QStringLiteral("CADEIRA")}, {QStringLiteral("Qtdped"), m(Money::fromUnits(4))},
                                         {QStringLiteral("Undped"), QStringLiteral("UN")}, {QStringLiteral("PRCVEN"), m(Money::fromUnits(25))},
                                         {QStringLiteral("prccus"), m(Money::fromUnits(11))}});
    // PrintTransferNote40 has no argument for copies; it takes the number from the print set-up.
    PrintChoice::instance().copies = 1;
    RollDocuments rolls(nucleo());
    struct Case {
        int mode;
        QString unit, total;
    };
    // With 4 units, mode 1 gives 4 x 25,00 = 100,00 and mode 0 gives 4 x 11,00 = 44,00.
    for (const Case& c : {Case{1, QStringLiteral("25,00"), QStringLiteral("100,00")}, Case{0, QStringLiteral("11,00"), QStringLiteral("44,00")}}) {
        m_output->jobs.clear();
        rolls.PrintTransferNote40(c.mode, QStringLiteral("03"), QStringLiteral("000400"), date, 2, 40);
        ASSERT_EQ(m_output->jobs.size(), 1) << responder->texts().join(QStringLiteral(" | ")).toStdString();
        const QStringList t = textsOf(m_output->jobs.first());
        // Store codes are padded to four digits on the roll: 03 prints as 0003 and 07 as 0007.
        EXPECT_TRUE(t.contains(QStringLiteral("0003 - LOJA NORTE")));
        EXPECT_TRUE(t.contains(QStringLiteral("0007 - LOJA SUL")));
        EXPECT_TRUE(t.contains(c.unit)) << c.mode;
        // sub-total and total (no discount) both show the sum of the lines
        EXPECT_GE(t.count(c.total), 3) << c.mode;
        EXPECT_TRUE(t.contains(QStringLiteral("TRANSFERÊNCIA - NÃO É DOCUMENTO FISCAL")));
    }
    // a destination that is not a number
    sql(QStringLiteral("update Notven set Codcli = 'XX' where Numnfi = '000400'"));
    m_output->jobs.clear();
    // A destination that cannot be read as a number does not stop the note: it still prints, with
    // a fixed text in place of the store's name.
    rolls.PrintTransferNote40(1, QStringLiteral("03"), QStringLiteral("000400"), date, 2, 40);
    ASSERT_EQ(m_output->jobs.size(), 1);
    EXPECT_TRUE(textsOf(m_output->jobs.first()).contains(QStringLiteral("DETINO NÃO LOCALIZADO")));
}

// Two returned items and one taken: the entries first, exactly two copies.
TEST_F(RollDocumentsTest, ExchangeSlipGroupsEntriesAndExits)
{
    document(QStringLiteral("000500"), 1, {{QStringLiteral("TROCA"), 1}});
    item(QStringLiteral("000500"), 1, 1, QStringLiteral("P1"), QStringLiteral("CAMISA P"), Money::fromUnits(1), Money::fromUnits(40), QStringLiteral("E"));
    item(QStringLiteral("000500"), 1, 2, QStringLiteral("P2"), QStringLiteral("CAMISA M"), Money::fromUnits(1), Money::fromUnits(40), QStringLiteral("E"));
    item(QStringLiteral("000500"), 1, 3, QStringLiteral("P3"), QStringLiteral("CALCA G"), Money::fromUnits(1), Money::fromUnits(95), QStringLiteral("S"));
    // Five is set to show that it has no effect: the slip must still come out exactly twice.
    PrintChoice::instance().copies = 5;
    DocumentPrinting printing(nucleo());
    DocumentPrintRequest q = StoredDocumentRequest(nucleo(), store, QStringLiteral("000500"), date, 1);
    EXPECT_TRUE(q.isExchange);
    // PresetPrintChoice is not called in this test, so the print type is set by hand.
    q.printType = 1;
    PrintDocumentByType(printing, q, true);
    ASSERT_EQ(m_output->jobs.size(), 2);
    const QStringList t = textsOf(m_output->jobs.first());
    const int in = t.indexOf(QStringLiteral("=== ENTRADA ===")), inTotal = t.indexOf(QStringLiteral("SubTotal(E):"));
    const int out = t.indexOf(QStringLiteral("=== SAÍDA ===")), outTotal = t.indexOf(QStringLiteral("SubTotal(S):"));
    // Only the first position is checked against zero. The comparisons below form a chain in which
    // each position must be greater than the one before, so a missing text, at -1, breaks it.
    ASSERT_GE(in, 0);
    EXPECT_LT(in, t.indexOf(QStringLiteral("CAMISA M")));
    EXPECT_LT(t.indexOf(QStringLiteral("CAMISA M")), inTotal);
    EXPECT_LT(inTotal, out);
    EXPECT_LT(out, t.indexOf(QStringLiteral("CALCA G")));
    EXPECT_LT(t.indexOf(QStringLiteral("CALCA G")), outTotal);
    // The two returned items add up to 40,00 + 40,00 = 80,00. The item taken is kept apart with
    // its own 95,00; the subtotals are not netted against each other.
    EXPECT_EQ(t.value(inTotal + 1), QStringLiteral("80,00"));
    EXPECT_EQ(t.value(outTotal + 1), QStringLiteral("95,00"));

    // the sale note's path leaves the exchange flag off: a TROCA sale prints nothing
    m_output->jobs.clear();
    // The request is the same one, still marked as an exchange; only the last argument differs.
    PrintDocumentByType(printing, q, false);
    EXPECT_TRUE(m_output->jobs.isEmpty());
}

TEST_F(RollDocumentsTest, ExitsQuoteAndItemsSold)
{
    // Applies to the three exits and to the quote, which all take their copies from here.
    PrintChoice::instance().copies = 2;
    struct Case {
        int status;
        QString kind;
    };
    DocumentPrinting printing(nucleo());
    // The status alone selects the kind of document and its heading. It also ends the document
    // number, so status 4 is stored as 000604 and the three do not collide.
    for (const Case& c : {Case{4, QStringLiteral("SAÍDAS DIVERSAS")}, Case{6, QStringLiteral("DEVOLUÇÃO")}, Case{7, QStringLiteral("REQUISIÇÃO")}}) {
        const QString n = QStringLiteral("00060") + QString::number(c.status);
        document(n, c.status);
        item(n, c.status, 1, QStringLiteral("P1"), QStringLiteral("PARAFUSO"), Money::fromUnits(10), Money::fromCents(50));
        m_output->jobs.clear();
        DocumentPrintRequest q = StoredDocumentRequest(nucleo(), store, n, date, c.status);
        q.printType = 1;
        PrintDocumentByType(printing, q, false);
        ASSERT_EQ(m_output->jobs.size(), 2) << c.status;
        const QStringList t = textsOf(m_output->jobs.first());
        EXPECT_TRUE(t.contains(c.kind)) << c.status;
        EXPECT_TRUE(t.contains(QStringLiteral("NÃO É DOCUMENTO FISCAL")));
        // A whole quantity prints without decimals, followed by its unit.
        EXPECT_TRUE(t.contains(QStringLiteral("10 UN")));
    }

    // the quote: "ORC.:", copies from PrintCopies
    document(QStringLiteral("000700"), 5);
    item(QStringLiteral("000700"), 5, 1, QStringLiteral("P1"), QStringLiteral("TINTA"), Money::fromUnits(1), Money::fromUnits(45));
    m_output->jobs.clear();
    printing.rolls().PrintQuote40(store, QStringLiteral("000700"), 5, date, 40);
    ASSERT_EQ(m_output->jobs.size(), 2);
    EXPECT_TRUE(textsOf(m_output->jobs.first()).contains(QStringLiteral("ORC.:")));

    // items sold of every till and operator: empty captions
    m_output->jobs.clear();
    // The pattern %% stands for every till and every operator, as an SQL LIKE pattern would. One
    // job is expected although PrintChoice still says 2, so this report does not follow the print
    // set-up.
    printing.rolls().PrintItemsSold40(store, QStringLiteral("%%"), QStringLiteral("%%"), QStringLiteral("ANA"), QStringLiteral("01/03/2024"),
                                      QStringLiteral("01/03/2024"), 40, 1);
    ASSERT_EQ(m_output->jobs.size(), 1);
    const QStringList t = textsOf(m_output->jobs.first());
    EXPECT_TRUE(t.contains(QStringLiteral("ITENS VENDIDOS")));
    EXPECT_TRUE(t.contains(QStringLiteral("01/03/2024 até 01/03/2024")));
    EXPECT_FALSE(t.contains(QStringLiteral("%%")));
    // contains on a string list compares whole entries, so the pattern joined to the operator's
    // name needs a check of its own.
    EXPECT_FALSE(t.contains(QStringLiteral("%% - ANA")));
}

TEST_F(RollDocumentsTest, EscPosTargetAndFailuresAreReported)
{
    storedPreSale();
    RollDocuments rolls(nucleo());
    const QString target = QDir(folder()).filePath(QStringLiteral("thermal.bin"));
    // With a target set, the printer commands go to the file as raw bytes and the page output is
    // bypassed, hence the empty job list below.
    RollPrinterSettings::instance().escPosTarget = QStringLiteral("file:") + target;
    // Calls the composite path directly, so the outcome does not depend on modoCheckOut.
    rolls.PrintPreSaleComposite40(store, QStringLiteral("000123"), 1, date, 40, 1, nullptr);
    EXPECT_TRUE(m_output->jobs.isEmpty());
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // ESC @ resets the printer and ESC t 3 selects code page 3, PC860. They have to come before
    // any text, or accented letters would print from another page.
    EXPECT_TRUE(bytes.startsWith("\x1B@\x1Bt\x03"));
    EXPECT_TRUE(bytes.contains("PEDIDO:"));
    EXPECT_TRUE(bytes.contains("901 - DINHEIRO"));
    // In that code page Ã is the byte 8E and É is 90, so this also proves that the text was
    // converted and not sent as UTF-8.
    EXPECT_TRUE(bytes.contains("N\x8E" "O \x90 DOCUMENTO FISCAL"));  // PC860

    // a target that takes nothing: reported, nothing counted
    RollPrinterSettings::instance().escPosTarget = QStringLiteral("file:") + folder();
    responder->clear();
    rolls.PrintPreSaleComposite40(store, QStringLiteral("000123"), 1, date, 40, 2, nullptr);
    // Two copies were asked for and one message is expected, unlike the cutter warning, which
    // comes once per copy.
    ASSERT_EQ(responder->shown().size(), 1);
    EXPECT_TRUE(responder->lastText().startsWith(QStringLiteral("Não foi possível imprimir o documento")));

    // no printer installed in the program
    RollPrinterSettings::instance().escPosTarget.clear();
    report::installPageOutput(nullptr);
    responder->clear();
    rolls.PrintPreSaleComposite40(store, QStringLiteral("000123"), 1, date, 40, 1, nullptr);
    ASSERT_EQ(responder->shown().size(), 1);
    EXPECT_TRUE(responder->lastText().startsWith(QStringLiteral("Não foi possível imprimir o documento")));

    // a document that is not there prints nothing and says so
    report::installPageOutput(m_output);
    responder->clear();
    rolls.PrintQuote40(store, QStringLiteral("999999"), 5, date, 40);
    EXPECT_TRUE(m_output->jobs.isEmpty());
    ASSERT_EQ(responder->shown().size(), 1);
    EXPECT_TRUE(responder->lastText().startsWith(QStringLiteral("DOCUMENTO NÃO LOCALIZADO!")));
}

TEST_F(RollDocumentsTest, RollPrinterSettingsComeFromConfigIni)
{
    writeConfig(QStringLiteral("[Orcamento]\nIMPRESSORA_ROLO=Termica_Balcao\nESCPOS_ROLO=cups:termica\n"));
    // Reads from the file just written: IMPRESSORA_ROLO becomes the printer name and ESCPOS_ROLO
    // the raw target, prefix included.
    const RollPrinterSettings s = ReadRollPrinterSettings(IniFile(QDir(folder()).filePath(QStringLiteral("config.ini"))));
    EXPECT_EQ(s.printerName, QStringLiteral("Termica_Balcao"));
    EXPECT_EQ(s.escPosTarget, QStringLiteral("cups:termica"));
    storedPreSale();
    // Only the name is carried over to the shared settings. With the target set as well, the job
    // would go to that queue and the recorder would see nothing.
    RollPrinterSettings::instance().printerName = s.printerName;
    RollDocuments(nucleo()).PrintPreSale40(store, QStringLiteral("000123"), 1, date, 40, 1, nullptr);
    EXPECT_EQ(m_output->printers, QStringList{QStringLiteral("Termica_Balcao")});
}

// The children register's reprint reads the document's exchange flag, its
// nature and its salesperson, on both engines, with the parameter and the
// copies the print set-up left.
TEST_F(RollDocumentsTest, ACustomersPurchaseIsReadForItsReprint)
{
    // The full name and the short name differ so that the result shows which one is used: the
    // reprint takes the short one, ZE.
    insertRow(QStringLiteral("tbFuncionarios"), {{QStringLiteral("Codfun"), QStringLiteral("00007")}, {QStringLiteral("Nomfun"), QStringLiteral("JOSE")},
                                                 {QStringLiteral("Nomabv"), QStringLiteral("ZE")}});
    document(QStringLiteral("000600"), 1, {{QStringLiteral("TROCA"), 1}, {QStringLiteral("TipNatureza"), QStringLiteral("TROCA")},
                                           {QStringLiteral("Codven"), QStringLiteral("00007")}});
    // No exchange flag and no salesperson are given here, so the seller MARIA expected below comes
    // from the stored defaults.
    document(QStringLiteral("000601"), 1, {{QStringLiteral("TipNatureza"), QStringLiteral("CAUTELA")}});
    setParameter(QStringLiteral("checkoutTipoImpressao"), 1);
    PrintChoice::instance().copies = 2;
    // The customer's text is handed in by the caller and returned as it is; the flag, the nature
    // and the seller are looked up from the stored document.
    const PurchaseReprint exchange = StoredPurchaseReprint(nucleo(), store, QStringLiteral("000600"), date, 1, QStringLiteral("ANA"));
    EXPECT_TRUE(exchange.isExchange);
    EXPECT_EQ(exchange.sellerText, QStringLiteral("ZE"));
    EXPECT_EQ(exchange.customerText, QStringLiteral("ANA"));
    EXPECT_EQ(exchange.printParameter, 1);
    EXPECT_EQ(exchange.copies, 2);
    const PurchaseReprint loan = StoredPurchaseReprint(nucleo(), store, QStringLiteral("000601"), date, 1, QStringLiteral("ANA"));
    EXPECT_FALSE(loan.isExchange);
    EXPECT_EQ(loan.nature, QStringLiteral("CAUTELA"));
    EXPECT_EQ(loan.sellerText, QStringLiteral("MARIA"));
}
