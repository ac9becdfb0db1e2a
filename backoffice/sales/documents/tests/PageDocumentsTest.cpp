// The sheet documents of stored documents, previewed on the printer chosen
// and read back from their PDFs with pdftotext: the loan without prices,
// the customer's document label, the lots of each item, the delivery
// receipt with its promissory text and booklet, the detailed booklet's
// refusal, the sale contract's buyer, guarantor and late-payment rate, the
// butcher's weight grid, and the dispatcher reaching them.

#include "backoffice/sales/documents/DocumentDispatcher.h"
#include "backoffice/sales/documents/PageDocuments.h"
#include "backoffice/sales/documents/PageLayouts.h"
#include "backoffice/sales/documents/RollDocuments.h"

#include "PdfTools.h"
#include "backoffice/general/Pickers.h"
#include "backoffice/testing/RecordingPageOutput.h"
#include "backoffice/testing/StoredDocuments.h"
#include "core/TextRoutines.h"
#include "report/PageOutput.h"
#include "report/Renderer.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Each test stores documents through the base fixture's helpers, calls one preview, and reads the
// result from the recording output instead of a printer. A recorded job holds the laid-out
// document with its printer and copies; text() turns one into a PDF and extracts its words, so the
// checks see what a reader of the page would. Prompts are answered and remembered by the base
// fixture's responder. The page output and the print choice are shared by the whole process, so
// SetUp replaces them and TearDown puts them back.
class PageDocumentsTest : public StoredDocumentsTest {
protected:
    // The base fixture goes first because setParameter needs the store it prepares. Both globals
    // are saved before they are replaced; a preview run before this point would go to the real
    // output.
    void SetUp() override
    {
        StoredDocumentsTest::SetUp();
        m_previous = report::installPageOutput(m_output);
        m_savedChoice = PrintChoice::instance();
        PrintChoice::instance() = PrintChoice{3, 2};
        setParameter(QStringLiteral("checkoutTipoImpressao"), 3);
    }
    // Undoes SetUp in reverse: the globals are restored while the base fixture still stands, and
    // the base is torn down last.
    void TearDown() override
    {
        report::installPageOutput(m_previous);
        PrintChoice::instance() = m_savedChoice;
        StoredDocumentsTest::TearDown();
    }

    // The text of a recorded preview, its pages joined.
    QString text(int index)
    {
        // The file name carries the job's index, so texts of several jobs in one test do not
        // overwrite each other.
        const QString pdf = path(QStringLiteral("preview%1.pdf").arg(index));
        report::writePdf(m_output->jobs.at(index).doc, pdf);
        return reporttest::pdfText(pdf);
    }
    static int count(const QString& text, const QString& what) { return int(text.count(what)); }

    // The loan 000123: two items, paid in cash and by store credit.
    void storedLoan(const QString& number = QStringLiteral("000123"))
    {
        // The totals are chosen to agree: 1 x 43,75 plus 2,5 x 11,90 = 29,75 gives 73,50, less the
        // 3,50 discount leaves 70,00, which the payments of 40,00 and 30,00 cover exactly. Tests
        // look for these printed figures, so changing one amount means changing the others and
        // their expectations.
        document(number, 1, {{QStringLiteral("Vlrtab"), m(Money::fromCents(7350))}, {QStringLiteral("Descon"), m(Money::fromCents(350))},
                             {QStringLiteral("Vlrnfi"), m(units(70))}});
        // Only this item carries lots, two of them; the other two leave theirs empty so the lots
        // line can be checked for both cases.
        item(number, 1, 1, QStringLiteral("7891000100103"), QStringLiteral("FURADEIRA DE IMPACTO"), units(1), Money::fromCents(4375),
             {{QStringLiteral("Lote01"), QStringLiteral("L-2024-07")}, {QStringLiteral("Lote02"), QStringLiteral("L-2024-09")}});
        // Five over two is a quantity of 2,5, so the line total also exercises a fractional
        // quantity.
        item(number, 1, 2, QStringLiteral("7891000100110"), QStringLiteral("BROCA DE VIDIA"), Money::fromRatio(5, 2), Money::fromCents(1190));
        // A price of zero adds a third row without moving the sub-total.
        item(number, 1, 3, QStringLiteral("7891000100127"), QStringLiteral("PARAFUSO"), units(3), Money());
        payment(number, 1, QStringLiteral("901"), units(40), Money::fromCents(0));
        payment(number, 2, QStringLiteral("903"), units(30), Money(), 3);
    }

    // GoogleTest builds a new fixture for each test, so the job list starts empty. The test keeps
    // its own pointer to the output after installing it, which is how it can read the jobs
    // afterwards.
    std::shared_ptr<RecordingPageOutput> m_output = std::make_shared<RecordingPageOutput>();
    std::shared_ptr<report::PageOutput> m_previous;
    PrintChoice m_savedChoice;
};

TEST_F(PageDocumentsTest, LoanAnsweredNoHidesEveryPriceButKeepsThePayments)
{
    storedLoan();
    PageDocuments sheets(nucleo());
    // The order matters below: the run answered yes becomes job 0 and the one answered no becomes
    // job 1.
    for (bool prices : {true, false}) {
        if (prices)
            responder->yes();
        else
            responder->no();
        sheets.PreviewA4Document(QStringLiteral("CAUTELA"), QStringLiteral("000123"), store, QStringLiteral("01/03/2024"), QStringLiteral("1"), 2);
    }
    ASSERT_EQ(m_output->jobs.size(), 2);
    // The first prompt shown must be the question about prices, which proves the answer given
    // above went to it and not to some other box.
    EXPECT_EQ(responder->shown().first().text, QStringLiteral("EMITIR COM PREÇOS ?"));
    EXPECT_EQ(m_output->jobs[1].printer, QStringLiteral("laser-escritorio"));
    EXPECT_EQ(m_output->jobs[1].copies, 2);
    const QString with = text(0), without = text(1);
    for (const QString& t : {with, without}) {
        EXPECT_TRUE(t.contains(QStringLiteral("CAUTELA:"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("FURADEIRA DE IMPACTO")));
        // the payments stay, one per memo line
        EXPECT_TRUE(t.contains(QStringLiteral("901 - DINHEIRO R$ 40,00"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("903 - CREDIARIO R$ 30,00")));
        EXPECT_TRUE(t.contains(QStringLiteral("ASSINATURA")));
    }
    // with prices: the unit price, the line total, the sub-total, the note's discount and the total
    for (const QString& v : {QStringLiteral("43,75"), QStringLiteral("29,75"), QStringLiteral("73,50"), QStringLiteral("3,50"),
                             QStringLiteral("70,00"), QStringLiteral("PREÇO"), QStringLiteral("SubTotal")}) {
        // Each value is looked for in both texts. The payment lines, which stay in both, print
        // 40,00 and 30,00 and contain none of these strings, so a hit in the second text can only
        // be a price that leaked through.
        EXPECT_TRUE(with.contains(v)) << v.toStdString();
        EXPECT_FALSE(without.contains(v)) << v.toStdString();
    }
}

TEST_F(PageDocumentsTest, CustomerDocumentLabelFollowsTheNumberOfDigits)
{
    struct Case {
        const char* cpf;
        const char* cgc;
        int kind;
        const char* label;
    };
    // Each case fills one document number and blanks the other: eleven digits for the CPF,
    // fourteen for the CNPJ.
    const Case cases[] = {{"12345678909", "", 0, "CPF:"}, {"", "12345678000195", 1, "CNPJ:"}};
    int n = 0;
    for (const Case& c : cases) {
        sql(QStringLiteral("UPDATE Clientes SET Cpf = ?, Cgc = ?, Tipcli = ? WHERE Codcli = '0100000001'"),
            {QString::fromLatin1(c.cpf), QString::fromLatin1(c.cgc), c.kind});
        // A fresh number for each round, 000701 and then 000702, so the second document does not
        // collide with the first.
        const QString number = QStringLiteral("00070%1").arg(++n);
        document(number, 5, {{QStringLiteral("TipNatureza"), QStringLiteral("ORCAMENTO")}});
        item(number, 5, 1, QStringLiteral("7891000100103"), QStringLiteral("CANETA"), units(1), units(10));
        PageDocuments(nucleo()).PreviewA4Document(QStringLiteral("ORÇAMENTO"), number, store, QStringLiteral("01/03/2024"), QStringLiteral("5"), 1);
        // Jobs pile up over the rounds, so the page just previewed is the last one.
        const QString t = text(int(m_output->jobs.size()) - 1);
        // The pattern ties the label to its number, allowing whatever run of white space the
        // extraction leaves between them. The number expected is the CPF when that string is not
        // empty, otherwise the CNPJ.
        EXPECT_TRUE(t.contains(QRegularExpression(QString::fromLatin1(c.label) + QStringLiteral("\\s+") + QString::fromLatin1(*c.cpf ? c.cpf : c.cgc))))
            << c.label << " " << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("ORÇAMENTO:")));
        EXPECT_TRUE(t.contains(QStringLiteral("JOSE DA SILVA")));
    }
}

TEST_F(PageDocumentsTest, LotsLineCarriesEachItemsOwnLots)
{
    storedLoan();
    TdtmVenda venda(nucleo());
    // The load returns the number of item rows, and it has to come before the row set is wrapped,
    // since LotsText walks the rows it leaves there.
    ASSERT_EQ(venda.LoadDocumentForPrinting(store, QStringLiteral("000123"), date, 1), 3);
    const rolldocs::RowSetData invoice(venda.qrNotaFatura());
    // An item without lots keeps its place and label with nothing after it, hence the two spaces
    // before the slash and the trailing space at the end.
    EXPECT_EQ(sheetdocs::LotsText(invoice), QStringLiteral("Lotes: Item 001: L-2024-07, L-2024-09 / Item 002:  / Item 003: "));
    PageDocuments(nucleo()).PreviewA4DocumentWithLots(QStringLiteral("VENDA"), QStringLiteral("000123"), store, QStringLiteral("01/03/2024"),
                                                      QStringLiteral("1"), 1);
    const QString t = text(0);
    EXPECT_TRUE(t.contains(QStringLiteral("NOTA DE VENDA")));
    EXPECT_TRUE(t.contains(QStringLiteral("Item 001: L-2024-07, L-2024-09"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("CNPJ: 12345678000195 INSC.EST.: 110042490114 INSC.MUN.: 4455")));
    // the two payment lines push the lots line under them
    const QStringList over = overlappingTexts(m_output->jobs.at(0).doc);
    // Checked on the laid-out document, because extracted text would still contain both strings if
    // one were printed over the other.
    EXPECT_TRUE(over.isEmpty()) << over.join(QStringLiteral(" | ")).toStdString();
}

// A sale the till wrote, items added after its item 1: the added-items page
// lists items 2 and 3 and leaves item 1 out, the lots line numbers all three.
TEST_F(PageDocumentsTest, TheAddedItemsOfASaleTheTillWroteAreTheItemsAfterTheGivenOne)
{
    document(QStringLiteral("000124"), 1, {{QStringLiteral("Vlrnfi"), m(units(30))}});
    QList<TdtmVenda::DocumentItem> items;
    const QStringList names{QStringLiteral("MARTELO"), QStringLiteral("SERROTE"), QStringLiteral("ALICATE")};
    for (int n = 1; n <= 3; ++n) {
        TdtmVenda::DocumentItem i;
        i.store = store;
        i.number = QStringLiteral("000124");
        // The loop number ends the code, so item 1 is 7891000100101 and its standard code, the
        // last six digits, is 100101.
        i.productCode = QStringLiteral("789100010010%1").arg(n);
        i.standardCode = i.productCode.right(6);
        i.description = names.at(n - 1);
        i.date = date.date();
        i.item = n;
        i.inOut = QStringLiteral("S");
        i.orderedQuantity = i.quantity = units(1);
        // Three items of one unit at 10,00 add up to the 30,00 stored on the document.
        i.orderPrice = i.salePrice = i.total = units(10);
        items << i;
    }
    TdtmVenda venda(nucleo());
    venda.InsertDocumentItems(items);
    ASSERT_EQ(venda.LoadDocumentForPrinting(store, QStringLiteral("000124"), date, 1), 3);
    EXPECT_EQ(sheetdocs::LotsText(rolldocs::RowSetData(venda.qrNotaFatura())),
              QStringLiteral("Lotes: Item 001:  / Item 002:  / Item 003: "));
    // The last argument is the item after which the listing starts: with 1, items 2 and 3 are
    // printed.
    PageDocuments(nucleo()).PreviewAddedItems(QStringLiteral("000124"), store, QStringLiteral("01/03/2024"), QStringLiteral("1"), 1);
    const QString t = text(0);
    EXPECT_FALSE(t.contains(QStringLiteral("MARTELO"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("SERROTE"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("ALICATE"))) << t.toStdString();

    // a logo file that does not read: the information box, and the page all the same
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("logo.jpg"));
    {
        // The inner block closes the file before the preview opens it, so the bytes are on disk by
        // then.
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    setParameter(QStringLiteral("GeralImagemRecibo"), bad);
    // Prompts and jobs of the first preview are dropped, so the box and the single page checked
    // below belong to the run with the bad logo.
    responder->clear();
    m_output->jobs.clear();
    PageDocuments(nucleo()).PreviewAddedItems(QStringLiteral("000124"), store, QStringLiteral("01/03/2024"), QStringLiteral("1"), 1);
    ASSERT_FALSE(responder->shown().isEmpty());
    const Prompt& box = responder->shown().last();
    EXPECT_EQ(box.icon, Prompt::Icon::Information);
    // Only the start and the end of the message are compared; the error's own text stands between
    // them and is left free.
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Ocorreu algum Tipo de Erro ao Tentar Carregar Wallpaper: \r\n"))) << box.text.toStdString();
    EXPECT_TRUE(box.text.endsWith(QStringLiteral("\r\nTente Novamente!!!"))) << box.text.toStdString();
    EXPECT_EQ(m_output->jobs.size(), 1u);
}

TEST_F(PageDocumentsTest, DeliveryReceiptOfAThreeInstalmentSaleGivesItsBookletWithThreeHalvesForEachInstalment)
{
    // Moved before the loan is stored, to agree with the 20/05/2024 passed to the preview and with
    // the instalments, which then fall due on the 20th of June, July and August.
    date = QDateTime(QDate(2024, 5, 20), QTime());
    storedLoan();
    for (int i = 1; i <= 3; ++i)
        instalment(QStringLiteral("000123"), QStringLiteral("903"), i, units(10), QDate(2024, 5 + i, 20));
    PageDocuments(nucleo()).PreviewDeliveryReceipt(QStringLiteral("VENDA"), QStringLiteral("000123"), store, QStringLiteral("20/05/2024"),
                                                   QStringLiteral("1"), 1);
    ASSERT_EQ(m_output->jobs.size(), 2);
    // Collapsing white space joins sentences that wrapped over several lines; without it a phrase
    // split by a line break would not be found.
    const QString receipt = text(0).simplified();
    EXPECT_TRUE(receipt.contains(QStringLiteral("VENDA:")));
    EXPECT_TRUE(receipt.contains(QStringLiteral("portador do CPF Nr. 123.456.789-09"))) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains(QStringLiteral("CASA QUORVEL LTDA, CNPJ Nr. 12.345.678/0001-95")));
    EXPECT_TRUE(receipt.contains(QStringLiteral("CREDIARIO - 20/06/2024 R$ 10,00"))) << receipt.toStdString();
    const QString booklet = text(1);
    // Six is three instalments times two: the document number, the interest field and the
    // company's CNPJ appear twice for each instalment, and so each due date appears twice in all.
    EXPECT_EQ(count(booklet, QStringLiteral("2024.000123")), 6) << booklet.toStdString();
    EXPECT_EQ(count(booklet, QStringLiteral("Juros:")), 6);
    for (const QString& due : {QStringLiteral("20/06/2024"), QStringLiteral("20/07/2024"), QStringLiteral("20/08/2024")})
        EXPECT_EQ(count(booklet, due), 2) << due.toStdString();
    EXPECT_EQ(count(booklet, QStringLiteral("12.345.678/0001-95")), 6);
    EXPECT_EQ(m_output->jobs[1].copies, 1);
}

TEST_F(PageDocumentsTest, DetailedBookletWithoutInstalmentsSaysSo)
{
    // The loan has a store-credit payment but no instalment rows, and it is the rows that the
    // booklet needs.
    storedLoan();
    PageDocuments(nucleo()).PreviewDetailedPaymentBooklet(QStringLiteral("CASA"), QString(), QString(), date.date(), store, QStringLiteral("000123"),
                                                          QString(), QString(), QString(), QString());
    EXPECT_TRUE(m_output->jobs.isEmpty());
    EXPECT_EQ(responder->lastText(), QStringLiteral("Não há Vencimentos para esta Nota!"));
    // The plain booklet also prints nothing for such a sale; only the absence of a page is checked
    // here, not its message.
    PageDocuments(nucleo()).PreviewPaymentBooklet(QStringLiteral("CASA"), QString(), QString(), date.date(), store, QStringLiteral("000123"),
                                                  QString());
    EXPECT_TRUE(m_output->jobs.isEmpty());
}

TEST_F(PageDocumentsTest, SaleContractNamesTheBuyersRegistryTheGuarantorAndTheLawfulRate)
{
    storedLoan();
    for (int i = 1; i <= 3; ++i)
        instalment(QStringLiteral("000123"), QStringLiteral("903"), i, units(10), QDate(2024, 3 + i, 1));
    PageDocuments sheets(nucleo());
    // Everything but the guarantor is fixed, and the result tells whether the contract was printed
    // or refused.
    auto contract = [&](const QString& guarantor) {
        return sheets.PreviewSaleContract(QStringLiteral("CASA QUORVEL LTDA"), QStringLiteral("JOSE DA SILVA"), QStringLiteral("000123"), date.date(),
                                          QStringLiteral("SETENTA REAIS"), QStringLiteral("70,00"), store, guarantor);
    };
    // no rate, or one above the legal limit: refused, nothing printed
    for (const Money rate : {Money(), Money::fromCents(250)}) {
        setParameter(QStringLiteral("WJXTaxaPadraoparaRecebimentos"), m(rate));
        EXPECT_FALSE(contract(QStringLiteral("MARIA FIADORA")));
        EXPECT_TRUE(responder->lastText().contains(QStringLiteral("limite legal"))) << responder->lastText().toStdString();
    }
    setParameter(QStringLiteral("WJXTaxaPadraoparaRecebimentos"), m(Money::fromCents(100)));
    // the buyer is never his own guarantor
    EXPECT_FALSE(contract(QStringLiteral("jose da silva")));
    // Covers all three refusals above, which also makes the next two contracts jobs 0 and 1.
    EXPECT_TRUE(m_output->jobs.isEmpty());
    ASSERT_TRUE(contract(QStringLiteral("MARIA FIADORA")));
    // An empty guarantor is allowed and yields a contract without one.
    ASSERT_TRUE(contract(QString()));
    ASSERT_EQ(m_output->jobs.size(), 2);
    const QString with = text(0).simplified(), without = text(1).simplified();
    EXPECT_TRUE(with.contains(QStringLiteral("JOSE DA SILVA, RG:RG-998877, aqui denominados"))) << with.toStdString();
    EXPECT_TRUE(with.contains(QStringLiteral("uma taxa de 1,00% ao mês")));
    EXPECT_FALSE(with.contains(QStringLiteral("99,99")));
    EXPECT_TRUE(with.contains(QStringLiteral("o/a sr(a). MARIA FIADORA, que assume")));
    EXPECT_TRUE(with.contains(QStringLiteral("AVALISTA")));
    // the down payment first, then the instalments number/instalment
    const int down = int(with.indexOf(QStringLiteral("ENTRADA R$ 40,00")));
    const int first = int(with.indexOf(QStringLiteral("000123/01 R$ 10,00")));
    // indexOf gives -1 for a missing text, so this check comes first; once it holds, the next one
    // proves both that the instalment was found and that it follows.
    EXPECT_GE(down, 0) << with.toStdString();
    EXPECT_GT(first, down);
    // dated the day it prints
    EXPECT_TRUE(with.contains(QStringLiteral(" de ") + textroutines::MonthName(QDate::currentDate().month()) + QStringLiteral(" de ")
                              + QString::number(QDate::currentDate().year()) + QLatin1Char('.')));
    // The guarantor's clause is dropped, yet the following one keeps its number 15 and is not
    // moved up.
    EXPECT_FALSE(without.contains(QStringLiteral("CLÁUSULA 14ª")));
    EXPECT_FALSE(without.contains(QStringLiteral("AVALISTA")));
    EXPECT_TRUE(without.contains(QStringLiteral("CLÁUSULA 15ª")));
}

TEST_F(PageDocumentsTest, ButcherQuoteLaysTwelvePiecesOnTwoRowsOfItsWeightGrid)
{
    document(QStringLiteral("000900"), 5, {{QStringLiteral("TipNatureza"), QStringLiteral("ORCAMENTO")}});
    // The weights run from 1,01 to 1,12, all different, so each piece can be recognised by its
    // weight in the extracted text.
    for (int i = 1; i <= 12; ++i)
        item(QStringLiteral("000900"), 5, i, QStringLiteral("CARNE01"), QStringLiteral("PICANHA"), Money::fromCents(100 + i), units(50));
    PageDocuments(nucleo()).PreviewButcherQuote(QStringLiteral("ORÇAMENTO"), QStringLiteral("000900"), store, QStringLiteral("01/03/2024"),
                                                QStringLiteral("5"), 1);
    ASSERT_EQ(m_output->jobs.size(), 1);
    const report::Document& doc = m_output->jobs[0].doc;
    // The width of a Letter sheet, 8.5 inches.
    EXPECT_DOUBLE_EQ(doc.pageSizeMm.width(), 215.9);
    const QString t = text(0);
    EXPECT_TRUE(t.contains(QStringLiteral("Qtd: 12"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("ORÇAMENTO:")));
    // the first ten weights on one row of the grid, the 11th and 12th under the 1st and 2nd
    const QStringList lines = t.split(QLatin1Char('\n'));
    int row1 = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(QStringLiteral("1,01")) && lines[i].contains(QStringLiteral("1,10")))
            row1 = i;
    // Stops the test when the row was not found, before row1 is used as an index.
    ASSERT_GE(row1, 0) << t.toStdString();
    EXPECT_TRUE(lines[row1 + 1].contains(QStringLiteral("1,11")) && lines[row1 + 1].contains(QStringLiteral("1,12")));
}

TEST_F(PageDocumentsTest, DispatcherSendsTheSheetLayoutsTheirDocuments)
{
    storedLoan();
    document(QStringLiteral("000124"), 5, {{QStringLiteral("TipNatureza"), QStringLiteral("ORCAMENTO")}});
    item(QStringLiteral("000124"), 5, 1, QStringLiteral("7891000100103"), QStringLiteral("CANETA"), units(1), units(10));
    DocumentPrinting printing(nucleo());
    struct Case {
        QString number;
        int status, model;
        bool columns;
        QString expected;
    };
    // The same sale runs under several models, and model 1 appears both with and without columns,
    // so the expected heading depends on status, model and columns together.
    const QList<Case> cases{{QStringLiteral("000124"), 5, 1, false, QStringLiteral("ORÇAMENTO:")},
                            {QStringLiteral("000123"), 1, 0, false, QStringLiteral("VENDA:")},
                            {QStringLiteral("000123"), 1, 1, true, QStringLiteral("NOTA DE VENDA")},
                            {QStringLiteral("000123"), 1, 4, false, QStringLiteral("COMMERCIAL INVOICE - 000123")},
                            {QStringLiteral("000123"), 1, 5, false, QStringLiteral("LOCALIZAÇÃO")}};
    for (const Case& c : cases) {
        // Both parameters are written in each round, so no case inherits a setting from the one
        // before, and they are set before the dispatch that has to obey them.
        setParameter(QStringLiteral("checkoutModeloRelatorioVenda"), c.model);
        setParameter(QStringLiteral("checkoutColuna"), c.columns ? 1 : 0);
        const int before = int(m_output->jobs.size());
        PrintDocumentByType(printing, StoredDocumentRequest(nucleo(), store, c.number, date, c.status), false);
        // Exactly one new page is expected, and its index is the count taken before. A failure
        // also lists the prompts shown, since a refused document leaves its reason there; stopping
        // here keeps text() from asking for a job that does not exist.
        ASSERT_EQ(int(m_output->jobs.size()), before + 1) << c.expected.toStdString() << " " << responder->texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(text(before).contains(c.expected)) << c.expected.toStdString();
    }
}

} // namespace
