// The cash reports of a till day and the fiscal-document lists printed from
// fixture databases: the closing verdict with the pending notes of the
// operator (Portuguese and English), the copies and the items sold, the
// cash movements up to the day after the end date, the counts of cancelled
// notes, the vouchers' copies, and the NFC-e lists with their cancelled
// documents and payment groups (PDFs read back with pdftotext).

#include "backoffice/sales/cash/CashReports.h"
#include "backoffice/sales/cash/FiscalLists.h"

#include "PdfTools.h"
#include "backoffice/general/Pickers.h"
#include "backoffice/sales/documents/DocumentOutput.h"
#include "backoffice/sales/TdtmFiscal.h"
#include "backoffice/testing/RecordingPageOutput.h"
#include "backoffice/testing/StoredDocuments.h"
#include "core/TdmDataAccess.h"
#include "report/PageOutput.h"
#include "report/Renderer.h"

namespace {

// Each test runs against recorded pages instead of a printer: calls add jobs to m_output, and the
// tests read them back by position. GoogleTest builds a new fixture object for each test, so the
// job list starts empty and an index such as jobs[2] means the third job since the start of the
// test or the last clear.
class CashReportsTest : public StoredDocumentsTest {
protected:
    // The reports take their dates as day/month/year text. Rows inserted directly by the tests use
    // QDate(2024, 3, 1) to fall on this same day.
    const QString day = QStringLiteral("01/03/2024");

    void SetUp() override
    {
        StoredDocumentsTest::SetUp();
        // The page output, the printer choice and the roll settings are shared by the whole
        // process. They are saved before being replaced, because the values read after the
        // replacement would be the test's own and TearDown could not restore the earlier ones.
        m_previous = report::installPageOutput(m_output);
        m_choice = PrintChoice::instance();
        m_roll = RollPrinterSettings::instance();
        RollPrinterSettings::instance() = RollPrinterSettings{};
        PrintChoice::instance() = PrintChoice{1, 1};
    }
    // Undoes SetUp in reverse, with the base fixture last, so a copies value set by one test does
    // not change the number of jobs in the next.
    void TearDown() override
    {
        report::installPageOutput(m_previous);
        PrintChoice::instance() = m_choice;
        RollPrinterSettings::instance() = m_roll;
        StoredDocumentsTest::TearDown();
    }

    // A till day: one issued cash sale, notes 000123 and 000130 pending (the
    // second keyed by another operator), one cancelled note.
    void tillDay(bool pending = true)
    {
        // Codcai holds the operator and CodCaixa the till, in spite of their likeness. All the
        // notes share till 03, so a list by till and a list by operator give different results
        // only through 000130.
        document(QStringLiteral("000100"), 1, {{QStringLiteral("Codcai"), QStringLiteral("00001")}, {QStringLiteral("CodCaixa"), QStringLiteral("03")}});
        payment(QStringLiteral("000100"), 1, QStringLiteral("901"), units(45));
        // The pending notes are the ones with Cupom 0. Passing false leaves just the issued sale
        // 000100 and the cancelled 000140, for tests in which a pending note plays no part.
        if (pending) {
            document(QStringLiteral("000123"), 1, {{QStringLiteral("Cupom"), 0}, {QStringLiteral("Codcai"), QStringLiteral("00001")},
                                                   {QStringLiteral("CodCaixa"), QStringLiteral("03")}});
            document(QStringLiteral("000130"), 1, {{QStringLiteral("Cupom"), 0}, {QStringLiteral("Codcai"), QStringLiteral("00002")},
                                                   {QStringLiteral("CodCaixa"), QStringLiteral("03")}});
        }
        document(QStringLiteral("000140"), 1, {{QStringLiteral("Cancelado"), 1}, {QStringLiteral("Codcai"), QStringLiteral("00001")},
                                               {QStringLiteral("CodCaixa"), QStringLiteral("03")}});
    }
    // Has to run before a summary is printed, and again when the operator changes, because the
    // report reads the data sets as they were last opened. The routine data set gets the operator
    // between percent signs: 00001 becomes %00001%, and an empty code becomes %%, the pattern that
    // matches any operator. Both calls need the same operator, or the parts of one summary would
    // cover different sales.
    void openSummary(const QString& operatorCode)
    {
        TdmDataAccess& a = *TdmDataAccess::instance();
        a.OpenCashSummaryQueries(store, QStringLiteral("03"), operatorCode, day, day);
        a.OpenRoutineDataset(QStringLiteral("spConsVendas"),
                             {{QStringLiteral("Caixa"), QStringLiteral("03")}, {QStringLiteral("Operador"), QStringLiteral("%") + operatorCode + QStringLiteral("%")},
                              {QStringLiteral("DataInicio"), date}, {QStringLiteral("DataFim"), date}, {QStringLiteral("HI"), QString()},
                              {QStringLiteral("HF"), QString()}, {QStringLiteral("Loja"), store}});
    }
    // Used where a test needs whole printed lines, since the PDF text puts the cells of a row side
    // by side, while textsOf gives the single text items. The job number is part of the file name,
    // so two jobs of a test do not overwrite each other.
    QString pdf(int job)
    {
        const QString file = path(QStringLiteral("job%1.pdf").arg(job));
        report::writePdf(m_output->jobs.at(job).doc, file);
        return reporttest::pdfText(file);
    }

    std::shared_ptr<RecordingPageOutput> m_output = std::make_shared<RecordingPageOutput>();
    std::shared_ptr<report::PageOutput> m_previous;
    PrintChoice m_choice;
    RollPrinterSettings m_roll;
};

// Walks through four reports on one till day, jobs 0 to 3 in the order of the calls. Every step
// builds on the state left by the one before, both the opened data sets and the parameters, so
// moving a block changes what the later ones print.
TEST_F(CashReportsTest, TillDaySummaryNamesThePendingNotesOfTheTillInBothLanguages)
{
    tillDay();
    cashreports::CashReports reports(nucleo());
    // the summary of every operator lists both pending notes, the prefix keeping its own blank
    openSummary(QString());
    reports.PrintCashSummary40(store, QStringLiteral("03"), QString(), QString(), day, day, 40, false);
    ASSERT_EQ(m_output->jobs.size(), 1) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    const QStringList roll = textsOf(m_output->jobs[0].doc);
    EXPECT_TRUE(roll.contains(QStringLiteral("CAIXA ENCERRADO COM PENDÊNCIAS !!!"))) << roll.join(QStringLiteral(" | ")).toStdString();
    // The two blanks after the colon are intended: the prefix ends with one and each number brings
    // its own in front, so "PENDÊNCIAS: " plus " 000123" plus " 000130" gives this text. The
    // comparison is with a whole text item, so a single blank would fail.
    EXPECT_TRUE(roll.contains(QStringLiteral("PENDÊNCIAS:  000123 000130")));
    EXPECT_TRUE(roll.contains(QStringLiteral("NOTAS CANCELADAS:  000140")));
    EXPECT_TRUE(roll.contains(QStringLiteral("RESUMO DE CAIXA - GERENCIAL")));
    EXPECT_TRUE(roll.contains(QStringLiteral("CNPJ:12345678000195 IE:110042490114")));
    EXPECT_TRUE(roll.contains(QStringLiteral("01/03/2024 até 01/03/2024")));
    // the operator's own summary: the pending list is the till's, the note
    // pending on another operator of the same till and store included
    openSummary(QStringLiteral("00001"));
    reports.PrintCashSummary40(store, QStringLiteral("03"), QStringLiteral("00001"), QStringLiteral("ANA"), day, day, 40, false);
    const QStringList own = textsOf(m_output->jobs[1].doc);
    EXPECT_TRUE(own.contains(QStringLiteral("PENDÊNCIAS:  000123 000130"))) << own.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(own.contains(QStringLiteral("00001 - ANA")));
    // the period movement in English; the layout's captions stay as drawn
    setParameter(QStringLiteral("GeralPadraoConfigWin"), 1);
    // Opened again without an operator, since the data sets still hold the selection for 00001
    // from the step before. The empty store in the next call is what brings the heading ALL GROUP
    // COMPANIES.
    openSummary(QString());
    reports.PreviewPeriodCashMovement(QString(), QStringLiteral("TODOS"), day, day);
    ASSERT_EQ(m_output->jobs.size(), 3);
    EXPECT_TRUE(m_output->jobs[2].preview);
    const QStringList english = textsOf(m_output->jobs[2].doc);
    for (const QString& t : {QStringLiteral("CASHIER CLOSED WITH PENDENCIES !!!"), QStringLiteral("PENDENCIES:  000123 000130"),
                             QStringLiteral("SALES CANCELED:  000140"), QStringLiteral("ALL GROUP COMPANIES"),
                             QStringLiteral("Period: 01/03/2024 à 01/03/2024"), QStringLiteral("MOVIMENTO DE CAIXA")})
        EXPECT_TRUE(english.contains(t)) << t.toStdString() << " in " << english.join(QStringLiteral(" | ")).toStdString();
    // the confirmed notes: every operation, the pending notes of the store and till
    reports.PreviewConfirmedNotesByPeriod(store, QStringLiteral("03"), day, day, QStringLiteral("000"), QStringLiteral("TODOS"), RowSet());
    ASSERT_EQ(m_output->jobs.size(), 4);
    const QStringList confirmed = textsOf(m_output->jobs[3].doc);
    // Portuguese is expected although GeralPadraoConfigWin is still 1: this report takes its
    // language from its english argument, left at false here. The row set of confirmed notes is
    // empty, which shows that the headings and the pending list do not depend on it.
    EXPECT_TRUE(confirmed.contains(QStringLiteral("NOTAS CONFIRMADAS")));
    EXPECT_TRUE(confirmed.contains(QStringLiteral("TODAS AS NOTAS")));
    EXPECT_TRUE(confirmed.contains(QStringLiteral("PENDÊNCIAS:  000123 000130"))) << confirmed.join(QStringLiteral(" | ")).toStdString();
    // a day without pending notes closes normally, the list's prefix alone
    const RowSet none;
    // ClosingTexts needs no database and no report object, so the case without notes is checked
    // directly on three empty row sets.
    const cashreports::Closing normal = cashreports::ClosingTexts(none, none, none);
    EXPECT_EQ(normal.verdict, QStringLiteral("CAIXA ENCERRADO NORMALMENTE !!!"));
    EXPECT_EQ(normal.pending, QStringLiteral("PENDÊNCIAS: "));
}

// Checks the number and order of the print jobs for 0, 2 and 1 copies, and the upper limit of the
// cash movements. The two parameters set at the start decide whether the items sold and the
// movements appear at all.
TEST_F(CashReportsTest, CopiesInterleaveTheItemsSoldAndTheMovementsRunToTheDayAfterExclusive)
{
    tillDay(false);
    setParameter(QStringLiteral("ECFEmitirResumodeItensVendidos"), 1);
    setParameter(QStringLiteral("resumoDeCaixaComSangria"), 1);
    // Both movements share till, operator, type and value and differ in number, time and note. The
    // note is thus the mark by which a printed roll shows which of them was selected.
    auto movement = [&](const QString& number, const QDateTime& at, const QString& note) {
        insertRow(QStringLiteral("tbMovCaixaLoja"),
                  {{QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("Numdoc"), number}, {QStringLiteral("Codcaixa"), QStringLiteral("03")},
                   {QStringLiteral("IDOperador"), QStringLiteral("00001")}, {QStringLiteral("Dtamov"), at}, {QStringLiteral("Hormov"), at.time().toString()},
                   {QStringLiteral("TipMov"), QStringLiteral("S")}, {QStringLiteral("Estornado"), 0}, {QStringLiteral("Valor"), m(units(20))},
                   {QStringLiteral("Observacao"), note}});
    };
    // The pair sits on either side of the limit. For the end date 01/03 the period stops before
    // 02/03 at 00:00, so 23:00 on the first is listed and midnight itself is not; an inclusive
    // limit would let the second one in.
    movement(QStringLiteral("0000000001"), QDateTime(QDate(2024, 3, 1), QTime(23, 0)), QStringLiteral("SANGRIA DA NOITE"));
    movement(QStringLiteral("0000000002"), QDateTime(QDate(2024, 3, 2), QTime(0, 0)), QStringLiteral("SANGRIA DO DIA SEGUINTE"));
    cashreports::CashReports reports(nucleo());
    openSummary(QString());
    // The copies are read from the shared choice at the time of the call. With 0 not even the
    // items sold are printed, so the next call starts from an empty job list.
    PrintChoice::instance().copies = 0;
    reports.PrintCashSummary40(store, QStringLiteral("03"), QString(), QString(), day, day, 40, true);
    EXPECT_TRUE(m_output->jobs.isEmpty());
    PrintChoice::instance().copies = 2;
    reports.PrintCashSummary40(store, QStringLiteral("03"), QString(), QString(), day, day, 40, true);
    // Two copies at two jobs each make four: items sold, summary, items sold, summary. Hence the
    // even indexes are checked for the items and the odd ones for the summary.
    ASSERT_EQ(m_output->jobs.size(), 4);
    for (int i : {0, 2})
        EXPECT_TRUE(textsOf(m_output->jobs[i].doc).contains(QStringLiteral("ITENS VENDIDOS"))) << i;
    for (int i : {1, 3}) {
        // the summary and the movement list in one job
        const QStringList t = textsOf(m_output->jobs[i].doc);
        EXPECT_TRUE(t.contains(QStringLiteral("RESUMO DE CAIXA - GERENCIAL"))) << i;
        EXPECT_TRUE(t.contains(QStringLiteral("MOVIMENTAÇÃO DE CAIXA"))) << i;
        EXPECT_TRUE(t.contains(QStringLiteral("SANGRIA DA NOITE"))) << i;
        EXPECT_FALSE(t.contains(QStringLiteral("SANGRIA DO DIA SEGUINTE"))) << i;
    }
    // the movement list prepared but not printed without resumoDeCaixaComSangria
    setParameter(QStringLiteral("resumoDeCaixaComSangria"), 0);
    // With the items sold switched off too, one copy is a single job, the fifth in all. The call
    // still passes true for the movements, so their absence comes from the parameter alone.
    setParameter(QStringLiteral("ECFEmitirResumodeItensVendidos"), 0);
    PrintChoice::instance().copies = 1;
    reports.PrintCashSummary40(store, QStringLiteral("03"), QString(), QString(), day, day, 40, true);
    ASSERT_EQ(m_output->jobs.size(), 5);
    EXPECT_FALSE(textsOf(m_output->jobs[4].doc).contains(QStringLiteral("MOVIMENTAÇÃO DE CAIXA")));
}

// Covers two printed forms that share little: the roll of cancelled notes, with its figures and
// column positions, and the voucher, with its copies and titles for each layout.
TEST_F(CashReportsTest, CancelledNotesCountWithTheMoneyMaskAndVouchersPrintTheirCopies)
{
    tillDay(false);
    // A second cancelled note beside 000140 of tillDay, this one with a reason. The issued sale
    // 000100 must stay out, so the count is 2 and shows as 2,00; counting it as well would give
    // 3,00.
    document(QStringLiteral("000141"), 1, {{QStringLiteral("Cancelado"), 1}, {QStringLiteral("CodCaixa"), QStringLiteral("03")},
                                           {QStringLiteral("MOTIVCANCEL"), QStringLiteral("DESISTIU")}});
    cashreports::CashReports reports(nucleo());
    reports.PrintCancelledNotes40(day, day, QStringLiteral("ANA"), store, QStringLiteral("03"), QStringLiteral("00:00:00"), QStringLiteral("23:59:59"));
    ASSERT_EQ(m_output->jobs.size(), 1);
    const QStringList cancelled = textsOf(m_output->jobs[0].doc);
    // two notes counted with the money mask
    EXPECT_TRUE(cancelled.contains(QStringLiteral("2,00"))) << cancelled.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(cancelled.contains(QStringLiteral("90,00")));
    // the count and the total on the roll, the value and the reason apart
    const report::Document& roll = m_output->jobs[0].doc;
    // Looks for text running off the paper: each non-empty item on the first page must end within
    // the page width in millimetres. The 0.01 allows for rounding in the floating-point positions.
    for (const report::Item& it : roll.pages.first().items) {
        if (it.kind == report::Item::Text && !it.text.isEmpty()) {
            EXPECT_LE(it.rect.right(), roll.pageSizeMm.width() + 0.01) << it.text.toStdString();
        }
    }
    // Takes the positions of the two column headings, which must lie at least 1 mm apart. If
    // MOTIVO were not found, its rectangle would stay at 0 and the comparison below would fail.
    QRectF value, reason;
    for (const report::Item& it : roll.pages.first().items) {
        if (it.text == QStringLiteral("VALOR"))
            value = it.rect;
        if (it.text == QStringLiteral("MOTIVO"))
            reason = it.rect;
    }
    EXPECT_GE(reason.left(), value.right() + 1);
    EXPECT_TRUE(cancelled.contains(QStringLiteral("DESISTIU")));
    EXPECT_EQ(m_output->jobs[0].doc.title, QStringLiteral("NOTAS CANCELADAS"));   // the print job goes by the roll's heading
    // the voucher: the roll its copies, the sheet the copies asked for (not the set-up's), any other layout nothing
    m_output->jobs.clear();
    // Only the layout and the copies vary between the calls; the fixed texts are the ones looked
    // for on the sheet below.
    auto voucher = [&](int layout, int copies) {
        reports.PrintCashWithdrawalSupplySlip(layout, QStringLiteral("SANGRIA DE CAIXA"), QStringLiteral("DINHEIRO"), QStringLiteral("R$ 50,00"), day,
                                              QStringLiteral("18:00"), QStringLiteral("RECOLHIMENTO AO COFRE"), QStringLiteral("VISTO CAIXA"),
                                              QStringLiteral("VISTO GERENTE"), copies);
    };
    voucher(0, 2);
    // The roll turns copies into separate jobs, so two copies are two entries, both printed with
    // the voucher's own title.
    ASSERT_EQ(m_output->jobs.size(), 2);
    EXPECT_EQ(m_output->jobs[0].doc.title, QStringLiteral("SANGRIA DE CAIXA"));
    voucher(1, 3);
    ASSERT_EQ(m_output->jobs.size(), 3);
    EXPECT_TRUE(m_output->jobs[2].preview);
    // The sheet is one job that carries its copies as a number, unlike the roll. The shared choice
    // still says 1, so a 3 here can only come from the argument.
    EXPECT_EQ(m_output->jobs[2].copies, 3);
    EXPECT_EQ(m_output->jobs[2].doc.title, QStringLiteral("SANGRIA DE CAIXA"));   // the preview is titled as the voucher
    const QStringList sheet = textsOf(m_output->jobs[2].doc);
    // Each text appears twice because one sheet holds two vouchers; the three copies do not
    // multiply it, as they are not laid out in the document.
    EXPECT_EQ(sheet.count(QStringLiteral("SANGRIA DE CAIXA")), 2);
    EXPECT_EQ(sheet.count(QStringLiteral("DATA: 01/03/2024 HORA: 18:00")), 2);
    EXPECT_EQ(sheet.count(QStringLiteral("VISTO GERENTE")), 2);
    voucher(2, 1);
    reports.PreviewCashSalesAnalysis(store, QStringLiteral("03"), QString(), QString(), day, day, 60);
    // Still the three jobs from before: neither voucher layout 2 nor an analysis of 60 columns
    // adds one.
    EXPECT_EQ(m_output->jobs.size(), 3);
}

// Follows three NFC-e, two authorised and one cancelled, from the opened list to the group totals
// on the sheet, then checks how the rolls name an empty store.
TEST_F(CashReportsTest, NfceListsKeepCancelledDocumentsInTheirOwnGroupWithoutIcms)
{
    // Every document gets the same amounts: 110 gross less 10 discount is 100 net, with a base of
    // 100 and ICMS of 18. The cancelled one is stored with base and ICMS as well, so the zeros
    // expected later are made by the list and not by the data.
    auto nfce = [&](const QString& number, const QString& situation, const QString& docNumber, const QDateTime& when) {
        insertRow(QStringLiteral("tbNFCe"), {{QStringLiteral("NUMNFCE"), number}, {QStringLiteral("SERIE"), QStringLiteral("1")},
                                             {QStringLiteral("Doc_Emit"), QStringLiteral("12345678000195")}, {QStringLiteral("ambiente"), QStringLiteral("Produção")},
                                             {QStringLiteral("situacao"), situation}, {QStringLiteral("CFOP"), QStringLiteral("5102")}, {QStringLiteral("Data"), when},
                                             {QStringLiteral("Numnfi"), docNumber}, {QStringLiteral("VLR_BRUTO"), m(units(110))},
                                             {QStringLiteral("Desconto"), m(units(10))}, {QStringLiteral("Vlr_Liquido"), m(units(100))},
                                             {QStringLiteral("bc_icms"), m(units(100))}, {QStringLiteral("valor_icms"), m(units(18))}});
    };
    const QDateTime at(QDate(2024, 3, 1), QTime(10, 0));
    nfce(QStringLiteral("000011"), QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("000011"), at);
    nfce(QStringLiteral("000012"), QStringLiteral("Cancelamento de NF-e homologado"), QStringLiteral("000012"), at);
    // One minute before midnight, to show that the NFC-e list takes in the whole last day; with a
    // limit at the start of that day the count below would not be 3.
    nfce(QStringLiteral("000013"), QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("000013"), QDateTime(QDate(2024, 3, 1), QTime(23, 59)));
    TdtmFiscal fiscal(nucleo());
    const QString computer = value(QStringLiteral("select max(computador) from tbParametroSistema")).toString();
    // The list must be opened before it is printed, as FiscalLists only reads the module it is
    // given. That module is held by reference and so is declared first, to outlive the lists
    // object.
    ASSERT_EQ(fiscal.OpenNfceList(day, day, store, computer), 3);
    cashreports::FiscalLists lists(nucleo(), fiscal);
    lists.PreviewNfceList(day, day);
    ASSERT_EQ(m_output->jobs.size(), 1);
    EXPECT_EQ(m_output->jobs[0].doc.title, QStringLiteral("DOCUMENTOS FISCAIS EMITIDOS"));   // the preview's title, not the layout's name
    const QString sheet = pdf(0);
    EXPECT_TRUE(sheet.contains(QStringLiteral("DOCUMENTOS FISCAIS EMITIDOS")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("CASA QUORVEL LTDA")));
    // the authorised group: two notes, their base and ICMS; the cancelled one in a group of its own with 0
    const QStringList lines = sheet.split(QLatin1Char('\n'));
    // Gives the first line containing the text, with each run of blanks reduced to one, so the
    // expected strings do not depend on the column gaps. When nothing matches, the empty result
    // makes the contains check fail.
    auto line = [&](const QString& what) {
        for (const QString& l : lines)
            if (l.contains(what))
                return l.simplified();
        return QString();
    };
    // The three figures are the net value, the base and the ICMS. The cancelled document keeps its
    // 100,00 and shows zero for the other two.
    EXPECT_TRUE(line(QStringLiteral("000012")).contains(QStringLiteral("100,00 0,00 0,00"))) << sheet.toStdString();
    EXPECT_TRUE(line(QStringLiteral("000011")).contains(QStringLiteral("100,00 100,00 18,00")));
    QStringList groups;
    // Collects the totals lines in printed order, the groups first and the summary last, so the
    // indexes below depend on the authorised group coming before the cancelled one.
    for (const QString& l : lines)
        if (l.contains(QStringLiteral("NOTAS")))
            groups << l.simplified();
    ASSERT_EQ(groups.size(), 3) << sheet.toStdString();   // two groups and the summary
    // Two documents at 100 and 18 give 200,00 and 36,00. In the summary the cancelled one raises
    // the count to 3 and the total to 300,00, while base and ICMS stay at 200,00 and 36,00.
    EXPECT_TRUE(groups[0].startsWith(QStringLiteral("NOTAS 2 TOTAL CONTÁBIL 200,00 TOTAL BASE 200,00 TOTAL ICMS 36,00"))) << groups[0].toStdString();
    EXPECT_TRUE(groups[1].startsWith(QStringLiteral("NOTAS 1 TOTAL CONTÁBIL 100,00 TOTAL BASE 0,00 TOTAL ICMS 0,00"))) << groups[1].toStdString();
    EXPECT_TRUE(groups[2].startsWith(QStringLiteral("NOTAS 3 TOTAL CONTÁBIL 300,00 TOTAL BASE 200,00 TOTAL ICMS 36,00")));
    // the roll: "TODAS" for every store
    lists.PrintNfceList40(day, day, QString());
    ASSERT_EQ(m_output->jobs.size(), 2);
    EXPECT_TRUE(textsOf(m_output->jobs[1].doc).contains(QStringLiteral("TODAS")));
    lists.PrintNfeList40(day, day, QString());
    // The NF-e roll is the exception: it writes the store as given, so an empty one stays empty.
    EXPECT_FALSE(textsOf(m_output->jobs[2].doc).contains(QStringLiteral("TODAS")));
}

// Shows the same two payments grouped in two ways, which needs descriptions that are alike at the
// start and differ further on.
TEST_F(CashReportsTest, PaymentListGroupsBySevenCharactersOnTheSheetAndTheWholeTextOnTheRoll)
{
    insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("11")}, {QStringLiteral("Descri"), QStringLiteral("CARTAO CREDITO")}});
    insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("12")}, {QStringLiteral("Descri"), QStringLiteral("CARTAO DEBITO")}});
    const QDateTime at(QDate(2024, 3, 1), QTime(10, 0));
    // Each document is tied to its payment row by the same number and date, and the payment to its
    // description through Codope. One payment each keeps the opened list at two rows.
    for (const auto& [number, form] : {std::pair{QStringLiteral("000021"), QStringLiteral("11")}, std::pair{QStringLiteral("000022"), QStringLiteral("12")}}) {
        insertRow(QStringLiteral("tbNFCe"), {{QStringLiteral("NUMNFCE"), number}, {QStringLiteral("SERIE"), QStringLiteral("1")},
                                             {QStringLiteral("Doc_Emit"), QStringLiteral("12345678000195")}, {QStringLiteral("ambiente"), QStringLiteral("Produção")},
                                             {QStringLiteral("situacao"), QStringLiteral("Autorizado o uso da NF-e")}, {QStringLiteral("Data"), at},
                                             {QStringLiteral("Numnfi"), number}, {QStringLiteral("Vlr_Liquido"), m(units(10))}});
        insertRow(QStringLiteral("Notven3"), {{QStringLiteral("Codloj"), store}, {QStringLiteral("Numnfi"), number}, {QStringLiteral("Dtanfi"), at},
                                              {QStringLiteral("Item"), 1}, {QStringLiteral("Codope"), form}, {QStringLiteral("Vlrpag"), m(units(10))}});
    }
    TdtmFiscal fiscal(nucleo());
    const QString computer = value(QStringLiteral("select max(computador) from tbParametroSistema")).toString();
    ASSERT_EQ(fiscal.OpenNfcePaymentList(day, day, store, computer), 2);
    cashreports::FiscalLists lists(nucleo(), fiscal);
    // Both forms read the list opened once above; job 0 is the sheet and job 1 the roll.
    lists.PreviewNfcePaymentList(day, day);
    lists.PrintNfcePaymentList40(day, day, store);
    ASSERT_EQ(m_output->jobs.size(), 2);
    // "CARTAO C..." and "CARTAO D..." share their first seven letters: one
    // group on the sheet, two on the roll
    EXPECT_EQ(pdf(0).count(QStringLiteral("NOTAS")), 2);   // one group and the summary
    // Counts the items that are exactly one equals sign, of which each block of totals on the roll
    // has one. The full texts CARTAO CREDITO and CARTAO DEBITO differ, so there are two blocks and
    // the summary; cut to seven characters, both would be CARTAO and a blank.
    EXPECT_EQ(textsOf(m_output->jobs[1].doc).count(QStringLiteral("=")), 3);   // two groups and the summary
}

} // namespace
