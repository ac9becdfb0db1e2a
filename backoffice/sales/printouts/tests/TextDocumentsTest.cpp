// The text-mode documents written from stored documents, read back line by
// line against the layouts' rules (columns, control bytes, page breaks):
// the 80-column sale of twenty items through the dispatcher, the 40-column
// agreement sale, the transfer sent three times, the exchange in both
// layouts, the parts-sale pre-sale and the failures of the print file.

#include "backoffice/sales/printouts/TextDocuments.h"
#include "textprint/documents/ListTextReports.h"

#include "backoffice/general/Pickers.h"
#include "backoffice/sales/documents/DocumentDispatcher.h"
#include "backoffice/sales/documents/RollDocuments.h"
#include "backoffice/sales/ExchangeLines.h"
#include "backoffice/testing/StoredDocuments.h"
#include "textprint/TextPrinter.h"

#include <QSqlField>

// QString values shown as text when a line differs.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The print file is compared byte for byte, so control codes are spelled out as characters. Each
// of them takes one place in a string but no column on paper, which is why the widths below are
// counted after the code.
const QString SI = QString(QChar(15));
const QString SO = QString(QChar(14));
const QString EscSO = QString(QChar(27)) + QChar(14);
const QString EscDC2 = QString(QChar(27)) + QChar(18);
QString sp(int n) { return QString(n, QLatin1Char(' ')); }
// The string is 138 characters long, the control byte and then 137 dashes.
QString rule137() { return SI + QString(137, QLatin1Char('-')); }

// Print settings, print choice and the exchange flag are process-wide, so the fixture keeps copies
// of the first two and forces the flag to false on both sides of a test. Without that, a test
// changing the copies or the refund notice would alter the ones run after it.
class TextDocumentsTest : public StoredDocumentsTest {
protected:
    void SetUp() override
    {
        StoredDocumentsTest::SetUp();
        // Both are copies by value, taken before the first change below; a reference would follow
        // the changes and restore nothing.
        m_savedText = textprint::Settings::instance();
        m_savedChoice = PrintChoice::instance();
        // Two separate files stand in for the two ways out: texto.prn for the text printer of the
        // settings, porta.prn for the workstation's port parameter. A test sees where a document
        // went by which of the files holds its bytes.
        textprint::Settings::instance().printerPath = QStringLiteral("file:") + path(QStringLiteral("texto.prn"));
        setParameter(QStringLiteral("portaImpressora"), QStringLiteral("file:") + path(QStringLiteral("porta.prn")));
        // 1 selects the wide layout and 0 the 40-column one; tests of the narrow paper override it
        // before printing.
        setParameter(QStringLiteral("checkoutColuna"), 1);
        // The page break of the twenty-item sale rests on this 31: 12 header lines and 19 items
        // fill the page, and the next item goes to page 2. Changing it moves the line indexes from
        // l[31] on in that test.
        setParameter(QStringLiteral("GeralImpressoraLinhasporPagina"), 31);
        setParameter(QStringLiteral("checkoutTipoImpressao"), 1);
        setParameter(QStringLiteral("copiasCupom"), 1);
        // The second number is the copies: with {1, 3} the transfer arrives three times at the
        // text printer, with {1, 2} the caution arrives twice.
        PrintChoice::instance() = PrintChoice{1, 1};
        // HasExchangeLines() gives access to a shared flag, not to a value of this fixture. It is
        // cleared here as well as in TearDown, so the starting state does not depend on what ran
        // before.
        HasExchangeLines() = false;
    }
    // GoogleTest calls this even when an ASSERT has ended the test body early, so the shared
    // settings are put back after a failure too.
    void TearDown() override
    {
        textprint::Settings::instance() = m_savedText;
        PrintChoice::instance() = m_savedChoice;
        HasExchangeLines() = false;
        // The base fixture is torn down last, in the reverse order of SetUp.
        StoredDocumentsTest::TearDown();
    }

    // Turns a print file into lines that can be indexed. An empty file gives an empty list, so
    // tests assert the size before they index and fail with a message instead of reading past the
    // end.
    QStringList lines(const QString& file) const
    {
        // Latin-1 maps each byte to exactly one character, so control bytes survive and a position
        // in the string is a position in the file.
        QStringList out = QString::fromLatin1(read(file)).split(QStringLiteral("\r\n"));
        // A file ending in CR LF splits into one piece too many: "A\r\nB\r\n" gives "A", "B" and
        // "". Just that one piece is dropped, so a blank line printed before the end still counts.
        if (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        return out;
    }
    QString temp(const QString& name) const { return path(QStringLiteral("Temp/") + name); }

    // Takes the route of the application: the request is built from the stored document, and the
    // dispatcher picks the printout from its type. The rows must therefore be stored before the
    // call.
    void dispatch(const QString& number, int status)
    {
        DocumentPrinting printing(nucleo());
        PrintDocumentByType(printing, StoredDocumentRequest(nucleo(), store, number, date, status));
    }

    // Held from SetUp to TearDown; tests change the shared instances, never these copies.
    textprint::Settings m_savedText;
    PrintChoice m_savedChoice;
};

// Covers the page break, the running header and the totals in one document. The indexes are
// absolute, so one line more or less in the header shifts every later check.
TEST_F(TextDocumentsTest, TwentyItemSaleBreaksItsPageAfterNineteenItemsAndPrintsItsTotalOnItsOnePaymentAndTheChange)
{
    // The figures agree with the items: 20 x 1 x 10,00 = 200,00 before discount, and 200,00 - 5,00
    // = 195,00 as the document's total.
    document(QStringLiteral("000123"), 1, {{QStringLiteral("Vlrtab"), m(units(200))}, {QStringLiteral("Vlrnfi"), m(units(195))}});
    // Item 1 gets the code 7891000100101, of which the printout shows the last six digits, 100101.
    // The two-digit names keep the later searches unambiguous: "CANETA 1" would also be found in
    // "CANETA 19".
    for (int i = 1; i <= 20; ++i)
        item(QStringLiteral("000123"), 1, i, QStringLiteral("7891000%1").arg(100100 + i), QStringLiteral("CANETA %1").arg(i, 2, 10, QLatin1Char('0')),
             units(1), units(10));
    // The customer hands over 200,00 and gets 5,00 back. The amount differs from the document's
    // total on purpose, so the payment line shows which of the two was printed.
    payment(QStringLiteral("000123"), 1, QStringLiteral("901"), units(200), units(5));
    dispatch(QStringLiteral("000123"), 1);

    const QStringList l = lines(temp(QStringLiteral("Venda.txt")));
    ASSERT_GT(l.size(), 40) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    // page header: an empty line, the company with the page, the kind line in double width
    EXPECT_EQ(l[0], QString());
    // The company text is 16 characters long, so 110 - 16 blanks bring PAGINA to column 110, where
    // the right-hand block of the header begins.
    EXPECT_EQ(l[1], SI + QStringLiteral("LOJA CENTRO (01)") + sp(110 - 16) + QStringLiteral("PAGINA   : 001"));
    const QString address = QStringLiteral("END. COM. : RUA DAS FLORES  Fone(s): 1133334444");
    // This line is not padded to 110 like its neighbours. The address has 47 characters, so the
    // gap is (110 - 47) / 2 + 10 = 31 + 10 = 41 by integer division, and the SO byte follows 88
    // characters. The closing SI ends the wide part.
    EXPECT_EQ(l[2], SI + address + sp((110 - int(address.size())) / 2 + 10) + SO + QStringLiteral("    VENDA: 000123/T1") + SI);
    EXPECT_EQ(l[3], SI + QStringLiteral("CNPJ: 12345678000195  INSC.EST.: 110042490114  INSC.MUN.: 4455").leftJustified(110)
                        + QStringLiteral("EMISSAO  : 01/03/2024"));
    EXPECT_EQ(l[4], SI + QStringLiteral("CLIENTE   : JOSE DA SILVA(ZE)").leftJustified(110) + QStringLiteral("HORA     : 10:15:00"));
    EXPECT_EQ(l[6], SI + QStringLiteral("REFERENCIA: PERTO DA PRACA").leftJustified(110) + QStringLiteral("VENDEDOR : MARIA VENDEDORA"));
    EXPECT_EQ(l[8], EscSO + QStringLiteral("NAO E DOCUMENTO FISCAL - EXIJA O CUPOM FISCAL") + EscDC2);
    EXPECT_EQ(l[9], rule137());
    // the first page's long headings, written whole; "ALIQ.%" right after "TOTAL"
    EXPECT_EQ(l[10], SI + QStringLiteral("CODIGO") + sp(5) + QStringLiteral("PRODUTO") + sp(54) + QStringLiteral("MARCA") + sp(12)
                         + QStringLiteral("  QTD.") + QStringLiteral("     PRECO") + QStringLiteral("    DESC.%") + sp(7)
                         + QStringLiteral("TOTAL") + QStringLiteral("ALIQ.%"));
    EXPECT_EQ(l[11], rule137());
    // 19 items fill page 1: the quantity text of seven characters pushes the line on
    EXPECT_EQ(l[12], SI + QStringLiteral("100101") + sp(5) + QStringLiteral("CANETA 01") + sp(52) + sp(17) + QStringLiteral("1,00 UN")
                         + QStringLiteral("   10,00") + QStringLiteral("    0,00") + sp(7) + QStringLiteral("10,00") + QStringLiteral("     18%"));
    // Item i stands at l[11 + i], so the 19th is at l[30]. Counted from l[0] that is the 31st
    // line, the page length set in SetUp.
    EXPECT_TRUE(l[30].contains(QStringLiteral("CANETA 19")));
    // the 20th item: form feed, then the header of page 002 with the short headings
    EXPECT_EQ(l[31], QString(QChar(12)));
    // The form feed has a line of its own, so page 2 starts one index later and repeats the 12
    // header lines from l[32] to l[43].
    EXPECT_EQ(l[32], QString());
    EXPECT_EQ(l[33], SI + QStringLiteral("LOJA CENTRO (01)") + sp(110 - 16) + QStringLiteral("PAGINA   : 002"));
    // The price and discount headings are two characters narrower each than on page 1, 8 instead
    // of 10, while ALIQ.% gains two blanks. The two heading lines therefore cannot share one
    // expected string.
    EXPECT_EQ(l[42], SI + QStringLiteral("CODIGO") + sp(5) + QStringLiteral("PRODUTO") + sp(54) + QStringLiteral("MARCA") + sp(12)
                         + QStringLiteral("  QTD.") + QStringLiteral("   PRECO") + QStringLiteral("  DESC.%") + sp(7) + QStringLiteral("TOTAL")
                         + QStringLiteral("  ALIQ.%"));
    // The header of page 2 ends at l[43], so the one remaining item comes directly after it and
    // the totals follow on the same page.
    EXPECT_TRUE(l[44].contains(QStringLiteral("CANETA 20")));
    // totals, the one payment with the document's total and the change
    EXPECT_EQ(l[45], rule137());
    // ITENS counts the lines and QTD adds up their quantities, over both pages. Before the label
    // stand 11 + 61 + 17 + 11 = 100 columns, the same 100 that the discount, total and change
    // lines fill with blanks, so the amounts stand under each other.
    EXPECT_EQ(l[46], SI + sp(11) + QStringLiteral("ITENS: 20").leftJustified(61) + QStringLiteral("QTD: 20,00").leftJustified(17) + sp(11)
                         + QStringLiteral(" SUBTOT:") + sp(8) + QStringLiteral("      200,00") + sp(8));
    EXPECT_EQ(l[47], SI + sp(100) + QStringLiteral("  DESC.:") + QStringLiteral("       -") + QStringLiteral("        5,00") + sp(8));
    EXPECT_EQ(l[48], SI + sp(100) + QStringLiteral("  TOTAL:") + QStringLiteral("       =") + QStringLiteral("      195,00") + sp(8));
    EXPECT_EQ(l[49], rule137());
    // With a single payment the line carries the document's total of 195,00, not the 200,00 handed
    // over; the difference appears as TROCO on the next line.
    EXPECT_EQ(l[50], EscSO + QStringLiteral("901 - DINHEIRO R$ 195,00") + EscDC2);
    EXPECT_EQ(l[51], SI + sp(100) + QStringLiteral("  TROCO:") + QStringLiteral("       =") + QStringLiteral("        5,00") + sp(8));
    EXPECT_EQ(l[52], rule137());
    EXPECT_EQ(l.last(), SI + QLatin1Char(' '));
    // one copy to the workstation's printer port, the bytes of the file
    EXPECT_EQ(read(path(QStringLiteral("porta.prn"))), read(temp(QStringLiteral("Venda.txt"))));
}

// Counterpart of the single payment above: once there are two forms, the document's total can no
// longer stand for the payment, and the stored amounts 60,00 and 40,00 must be printed.
TEST_F(TextDocumentsTest, ASalePaidOnTwoFormsPrintsTheAmountOfEach)
{
    document(QStringLiteral("000125"), 1, {{QStringLiteral("Vlrtab"), m(units(100))}, {QStringLiteral("Vlrnfi"), m(units(100))}});
    item(QStringLiteral("000125"), 1, 1, QStringLiteral("7891000100101"), QStringLiteral("CANETA"), units(10), units(10));
    payment(QStringLiteral("000125"), 1, QStringLiteral("901"), units(60));
    // The amount is followed by the change, none here, and by the number of instalments, the same
    // 2 that the 40-column agreement prints as "(2x)".
    payment(QStringLiteral("000125"), 1, QStringLiteral("904"), units(40), Money(), 2);
    dispatch(QStringLiteral("000125"), 1);

    const QStringList l = lines(temp(QStringLiteral("Venda.txt")));
    // Picks out the payment lines, since the total lines of this layout print their amounts
    // without R$. Exactly two may remain, so a line with the summed 100,00 would fail the check.
    const QStringList paid = l.filter(QStringLiteral(" R$ "));
    ASSERT_EQ(paid.size(), 2) << l.join(u'\n').toStdString();
    EXPECT_TRUE(paid.at(0).startsWith(EscSO + QStringLiteral("901 - DINHEIRO R$ 60,00")));
    EXPECT_TRUE(paid.at(1).contains(QStringLiteral(" R$ 40,00")));
}

// Calls the sale printout directly, without the dispatcher, because the test needs to pass the
// reprint argument itself. The head is compared line by line; the later blocks are found by their
// text and checked relative to it.
TEST_F(TextDocumentsTest, FortyColumnAgreementReprintCarriesTheAgreementBlockWithItsInstalments)
{
    setParameter(QStringLiteral("checkoutColuna"), 0);
    setParameter(QStringLiteral("checkoutDadosEmpresa"), 1);
    setParameter(QStringLiteral("checkoutImprimirMensagemRodape1"), QStringLiteral("OBRIGADO"));
    document(QStringLiteral("000124"), 1, {{QStringLiteral("InfAdicional1"), QStringLiteral("ENTREGAR A TARDE")}});
    item(QStringLiteral("000124"), 1, 1, QStringLiteral("7891000100103"), QStringLiteral("CADERNO UNIVERSITARIO 10 MATERIAS CAPA DURA"),
         Money::fromRatio(5, 2), units(20));
    // The two instalments below add up to this payment: 2 x 22,50 = 45,00. The item alone comes to
    // 2,5 x 20,00 = 50,00, so the block's amount is seen to come from the payment and not from the
    // item.
    payment(QStringLiteral("000124"), 1, QStringLiteral("904"), units(45), Money(), 2);
    instalment(QStringLiteral("000124"), QStringLiteral("904"), 1, Money::fromCents(2250), QDate(2024, 4, 1));
    instalment(QStringLiteral("000124"), QStringLiteral("904"), 2, Money::fromCents(2250), QDate(2024, 5, 1));
    // The second argument "2" brings the REIMPRESSAO line into the head.
    textdocs::TextDocuments(nucleo()).PrintSaleDocument(QStringLiteral("S"), QStringLiteral("2"), QStringLiteral("000124"), store,
                                                        QStringLiteral("01/03/2024"), QStringLiteral("1"), 1);

    const QStringList l = lines(temp(QStringLiteral("Venda.txt")));
    const QStringList expectedHead{QString(),
                                   QString(40, QLatin1Char('-')),
                                   EscSO + QStringLiteral("  CONTROLE INTERNO  ") + EscDC2,
                                   EscSO + QStringLiteral("    REIMPRESSAO    ") + EscDC2,
                                   EscDC2 + QStringLiteral("CASA QUORVEL LTDA (01)"),
                                   EscDC2 + QStringLiteral("RUA DAS FLORES"),
                                   EscDC2 + QStringLiteral("Fone(s):1133334444"),
                                   EscDC2 + QStringLiteral("CNPJ: 12345678000195"),
                                   EscDC2 + QStringLiteral("INSC.EST.: 110042490114 INSC.MUN.: 4455"),
                                   QString(40, QLatin1Char('-')),
                                   EscSO + QStringLiteral("DOC.: 000124/T1") + EscDC2,
                                   QString(40, QLatin1Char('-')),
                                   // no shift open on the till: the operator's fields are empty
                                   EscDC2 + QStringLiteral("OPERADOR:  - "),
                                   EscDC2 + QStringLiteral("EMISSAO: 01/03/2024 10:15:00"),
                                   QString(40, QLatin1Char('-')),
                                   QStringLiteral("CODIGO   DESCRICAO") + sp(15),
                                   QStringLiteral("  QTD.       PRECO     DESC.%   TOTAL   ALIQ.%"),
                                   QString(40, QLatin1Char('-')),
                                   // the unit and the description, then the figures: 2,5 kept exact
                                   EscDC2 + QStringLiteral("100103 ") + QStringLiteral("UN  CADERNO UNIVERSITARIO 10 MATERIAS CAPA DURA"),
                                   EscDC2 + QStringLiteral("2,5    ") + QStringLiteral("    20,00  ") + QStringLiteral("0,00   ") + EscDC2
                                       + QStringLiteral(" 50,00  ") + QStringLiteral("     18%")};
    // The loop indexes the file by the expected head, so a shorter file has to stop the test here.
    ASSERT_GE(l.size(), expectedHead.size());
    for (int i = 0; i < expectedHead.size(); ++i)
        EXPECT_EQ(l[i], expectedHead[i]) << "line " << i;
    // indexOf gives -1 when the title is missing. Asserting a value above 0 covers that and also
    // makes l[a - 1] a valid index.
    const int a = int(l.indexOf(EscSO + QStringLiteral(" DADOS DO CONVENIO ") + EscDC2));
    ASSERT_GT(a, 0);
    EXPECT_EQ(l[a - 1], EscDC2 + QString(40, QLatin1Char('-')));
    EXPECT_EQ(l[a + 2], EscDC2 + QStringLiteral("Empresa  : ASSOCIACAO DOS SERVIDORES"));
    EXPECT_EQ(l[a + 3], EscDC2 + QStringLiteral("VALOR: R$ 45,00"));
    // One line per instalment, at a + 4 and a + 5. The offsets after them count on exactly two
    // instalments; a third in the test data would move the signature down by one.
    EXPECT_EQ(l[a + 4], EscDC2 + QStringLiteral("01/04/2024 - R$ 22,50"));
    EXPECT_EQ(l[a + 5], EscDC2 + QStringLiteral("01/05/2024 - R$ 22,50"));
    // Four lines holding a single blank leave room to sign above the rule at a + 10. They are not
    // empty strings, so the comparison needs the blank.
    EXPECT_EQ(l.mid(a + 6, 4), QStringList(4, QStringLiteral(" ")));
    EXPECT_EQ(l[a + 10], EscDC2 + QString(40, QLatin1Char('_')));
    EXPECT_EQ(l[a + 11], EscDC2 + QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(l[a + 12], EscDC2 + QStringLiteral("Matricula: M-77"));
    EXPECT_TRUE(l.contains(EscSO + QStringLiteral("CONVENIO(2x): 45,00") + EscDC2));
    EXPECT_TRUE(l.contains(EscSO + QStringLiteral("TROCO: 0,00") + EscDC2));
    // Here the two counts differ, one item line but 2,5 units, so a mix-up of ITENS and QTD would
    // show, as it could not with twenty items of one unit.
    EXPECT_TRUE(l.contains(EscDC2 + QStringLiteral("ITENS: 1    QTD: 2,5")));
    // observations, then the footer: messages 2 and 3 empty still take their 40 blanks
    EXPECT_TRUE(l.contains(EscSO + QStringLiteral("ENTREGAR A TARDE")));
    // The message is centred on the 40 columns: 8 characters leave 32, split into 16 and 16.
    const int f = int(l.indexOf(EscDC2 + sp(16) + QStringLiteral("OBRIGADO") + sp(16)));
    ASSERT_GT(f, 0);
    EXPECT_EQ(l[f + 1], EscDC2 + sp(40));
    EXPECT_EQ(l[f + 2], EscDC2 + sp(40));
    // mid without a length runs to the end of the file, so this also says that nothing follows the
    // eight feed lines.
    EXPECT_EQ(l.mid(f + 3), QStringList(8, QStringLiteral(" ")));
    EXPECT_FALSE(l.join(QString()).contains(QStringLiteral("COMPRA EM BONUS")));
}

// F6 in a customer's purchase history reprints a sale in text: as a
// reprint ("REIMPRESSAO" under "CONTROLE INTERNO"), one copy, whatever
// the print set-up's copies.
TEST_F(TextDocumentsTest, ThePurchaseHistoryReprintsOneCopyMarkedAsAReprint)
{
    setParameter(QStringLiteral("checkoutColuna"), 0);
    setParameter(QStringLiteral("checkoutTipoImpressao"), 0);
    // Three copies are asked for here so that the comparison at the end means something: if the
    // reprint followed this choice, the port file would hold the document three times.
    PrintChoice::instance() = PrintChoice{0, 3};
    document(QStringLiteral("000125"), 1);
    item(QStringLiteral("000125"), 1, 1, QStringLiteral("7891000100103"), QStringLiteral("CADERNO"), units(1), units(20));
    DocumentPrinting printing(nucleo());
    ReprintCustomerPurchase(printing, StoredPurchaseReprint(nucleo(), store, QStringLiteral("000125"), date, 1, QStringLiteral("JOSE DA SILVA")));

    const QStringList l = lines(temp(QStringLiteral("Venda.txt")));
    ASSERT_GT(l.size(), 4) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    // The same two positions as in the agreement reprint, l[2] and l[3], although this sale comes
    // in through the customer history.
    EXPECT_EQ(l[2], EscSO + QStringLiteral("  CONTROLE INTERNO  ") + EscDC2);
    EXPECT_EQ(l[3], EscSO + QStringLiteral("    REIMPRESSAO    ") + EscDC2);
    EXPECT_EQ(read(path(QStringLiteral("porta.prn"))), read(temp(QStringLiteral("Venda.txt"))));
}

TEST_F(TextDocumentsTest, TransferGoesToTheTextPrinterAsManyTimesAsTheCopiesAndNeverOverAnExistingFile)
{
    // The copies are raised above one so that a loop that sends once, or starts the file anew for
    // each copy, is told apart from one that adds them up.
    PrintChoice::instance() = PrintChoice{1, 3};
    // For a transfer Codcli holds the receiving store: "07" is printed below as 0007 with that
    // store's name.
    document(QStringLiteral("000200"), 2, {{QStringLiteral("Codcli"), QStringLiteral("07")}, {QStringLiteral("TipNatureza"), QStringLiteral("TRANSFERENCIA")},
                                          {QStringLiteral("Vlrtab"), m(units(30))}, {QStringLiteral("Descon"), m(Money())},
                                          {QStringLiteral("Vlrnfi"), m(units(30))}});
    // Cost 6,00 and sale price 10,00 differ so that the price column shows which was taken. The
    // description of 90 characters is longer than its column of 80.
    item(QStringLiteral("000200"), 2, 1, QStringLiteral("7891000100103"), QString(90, QLatin1Char('X')), units(3), units(10),
         {{QStringLiteral("prccus"), m(units(6))}});
    dispatch(QStringLiteral("000200"), 2);

    const QStringList l = lines(temp(QStringLiteral("Transf.txt")));
    ASSERT_GT(l.size(), 20) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(l[1], SI + QStringLiteral("NATUREZA DA OP. : ").leftJustified(110) + QStringLiteral("PAGINA   : 001"));
    EXPECT_EQ(l[2], SI + QStringLiteral("ORIGEM  : 0001 - LOJA CENTRO").leftJustified(110) + QStringLiteral("TRANSF.  : 000200/T1"));
    EXPECT_EQ(l[3], SI + QStringLiteral("DESTINO : 0007 - LOJA SUL").leftJustified(110) + QStringLiteral("EMISSAO  : 01/03/2024"));
    EXPECT_EQ(l[4], SI + sp(110) + QStringLiteral("HORA     : 10:15:00"));
    EXPECT_EQ(l[8], EscSO + QStringLiteral("NAO E DOCUMENTO FISCAL") + EscDC2);
    EXPECT_EQ(l[10], SI + QStringLiteral("CODIGO").leftJustified(11) + QStringLiteral("PRODUTO").leftJustified(80) + QLatin1Char(' ')
                         + QStringLiteral("    QTD.") + QStringLiteral("   PRECO") + QStringLiteral("  DESC.%") + QStringLiteral("       TOTAL")
                         + QStringLiteral("  ALIQ.%"));
    // the description cut at 80, the sale price of the item
    EXPECT_EQ(l[12], SI + QStringLiteral("100103").leftJustified(11) + QString(80, QLatin1Char('X')) + QLatin1Char(' ') + QStringLiteral("    3 UN")
                         + QStringLiteral("   10,00") + QStringLiteral("    0,00") + QStringLiteral("       30,00") + QStringLiteral("   18,00"));
    // Without a brand column the widths are 11 + 80 + 9, which again makes 100 before the label,
    // so the amounts stand in the same columns as on the sale.
    EXPECT_EQ(l[15], SI + QStringLiteral("ITENS: 1").leftJustified(11) + QStringLiteral("QTD: 3").leftJustified(80) + sp(9)
                         + QStringLiteral(" SUBTOT:") + sp(8) + QStringLiteral("       30,00") + sp(8));
    EXPECT_TRUE(l[20].contains(QStringLiteral("SEPARADOR")));
    // three copies in one job to the text printer
    const QByteArray file = read(temp(QStringLiteral("Transf.txt")));
    EXPECT_EQ(read(path(QStringLiteral("texto.prn"))), file + file + file);
    // a file already at the printer path is left as it was, and that is said
    responder->clear();
    // The document is sent again while texto.prn still exists. Its contents must stay at three
    // copies, neither six from appending nor three newly written ones without a message.
    dispatch(QStringLiteral("000200"), 2);
    EXPECT_EQ(read(path(QStringLiteral("texto.prn"))), file + file + file);
    EXPECT_TRUE(responder->lastText().contains(QStringLiteral("Não foi possível imprimir")));
}

// The caution document: on 80 columns the company's header with the kind
// label, the customer's block, the items with their brand column and the
// signature; on 40 columns the company for a customer and the supplier's
// name and address for a supplier; the file replaces what the printer path
// held, once per copy.
TEST_F(TextDocumentsTest, CautionCarriesItsHeadersItemsAndSignatureInBothLayouts)
{
    PrintChoice::instance() = PrintChoice{1, 2};
    // This row gives the code F00001 a name, an address and a phone; the document 000301 carries
    // the same code in Codcli.
    insertRow(QStringLiteral("tbDistribuidor"), {{QStringLiteral("Codforn"), QStringLiteral("F00001")}, {QStringLiteral("Razsoc"), QStringLiteral("FORNECEDORA LTDA")},
                                                  {QStringLiteral("End1"), QStringLiteral("AV. DAS INDUSTRIAS")}, {QStringLiteral("Fone"), QStringLiteral("1144445555")}});
    document(QStringLiteral("000300"), 6, {{QStringLiteral("TipNatureza"), QStringLiteral("CAUTELA")}});
    document(QStringLiteral("000301"), 6, {{QStringLiteral("TipNatureza"), QStringLiteral("CAUTELA")}, {QStringLiteral("Codcli"), QStringLiteral("F00001")}});
    // Both documents get the same two items, 2 + 3 = 5 units. The first description has 70
    // characters, which is cut to 60 in the wide layout and kept whole in the narrow one.
    for (const char* n : {"000300", "000301"}) {
        item(QString::fromLatin1(n), 6, 1, QStringLiteral("7891000100103"), QString(70, QLatin1Char('C')), units(2), units(10));
        item(QString::fromLatin1(n), 6, 2, QStringLiteral("7891000100110"), QStringLiteral("LAPIS"), units(3), units(1));
    }
    // One object prints four times and writes the same file each time, so the lines are read again
    // after a call before the next one replaces them.
    textdocs::TextDocuments docs(nucleo());
    const QString file = temp(QStringLiteral("CauteSP.txt"));
    docs.PrintConsignmentDocument(QStringLiteral("S"), QStringLiteral("1"), QStringLiteral("000300"), store, QStringLiteral("01/03/2024"), QStringLiteral("6"));
    QStringList l = lines(file);
    ASSERT_GE(l.size(), 22) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(l[0], QString());
    EXPECT_EQ(l[1], SI + QStringLiteral("CASA QUORVEL LTDA (01)").leftJustified(110) + QStringLiteral("PAGINA   : 001"));
    EXPECT_EQ(l[2], SI + QStringLiteral("END. COM. : RUA DAS FLORES  Fone(s): 1133334444").leftJustified(110) + QStringLiteral("CAUT.SAID: 000300/T1"));
    EXPECT_EQ(l[3], SI + QStringLiteral("CNPJ: 12345678000195  INSC.EST.: 110042490114  INSC.MUN.: 4455").leftJustified(110)
                         + QStringLiteral("EMISSAO  : 01/03/2024"));
    EXPECT_EQ(l[4], SI + QStringLiteral("CLIENTE   : JOSE DA SILVA").leftJustified(110) + QStringLiteral("HORA     : 10:15:00"));
    EXPECT_EQ(l[5], SI + QStringLiteral("ENDERECO  : RUA A").leftJustified(110) + QStringLiteral("BAIRRO   : VILA NOVA"));
    // Only the beginning is compared, up to the seller's label; the name after it is left open.
    EXPECT_TRUE(l[6].startsWith(SI + QStringLiteral("REFERENCIA: PERTO DA PRACA").leftJustified(110) + QStringLiteral("VENDEDOR : "))) << l[6].toStdString();
    EXPECT_EQ(l[7], SI + QStringLiteral("FONES(S) PARA CONTATO: 1199990000 /  / ").leftJustified(110));
    EXPECT_EQ(l[8], EscSO + QStringLiteral("CAUTELA DE VENDA  - 000300/T1") + EscDC2);
    EXPECT_EQ(l[9], rule137());
    EXPECT_EQ(l[10], SI + QStringLiteral("CODIGO").leftJustified(11) + QStringLiteral("PRODUTO").leftJustified(61) + QStringLiteral("MARCA").leftJustified(20)
                         + QStringLiteral("    QTD.") + sp(36));
    EXPECT_EQ(l[11], rule137());
    // the description cut at 60 in its column of 61; quantity and unit
    EXPECT_EQ(l[12], SI + QStringLiteral("100103").leftJustified(11) + QString(60, QLatin1Char('C')) + QLatin1Char(' ') + sp(20) + QStringLiteral("    2 UN")
                         + sp(36));
    EXPECT_EQ(l[13], SI + QStringLiteral("100110").leftJustified(11) + QStringLiteral("LAPIS").leftJustified(61) + sp(20) + QStringLiteral("    3 UN") + sp(36));
    EXPECT_EQ(l[14], rule137());
    // The counts use the columns of the item lines, 11, 61 and 20 wide, so ITENS stands under the
    // descriptions and QTD under the brands.
    EXPECT_EQ(l[15], SI + sp(11) + QStringLiteral("ITENS: 2").leftJustified(61) + QStringLiteral("QTD: 5").leftJustified(20));
    EXPECT_EQ(l[16], rule137());
    for (int i = 17; i < 20; ++i)
        EXPECT_EQ(l[i], SI + QLatin1Char(' ')) << i;
    EXPECT_EQ(l[20], SI + sp(11) + QStringLiteral("______________________    ____/____/____").leftJustified(61) + sp(20));
    EXPECT_EQ(l[21], SI + sp(11) + QStringLiteral("    ASSINATURA                 DATA       ").leftJustified(61) + sp(20));
    // two copies, in place of what the printer path held
    const QByteArray wide = read(file);
    EXPECT_EQ(read(path(QStringLiteral("texto.prn"))), wide + wide);
    // Printing again over the existing file still leaves two copies, not four, and no refusal.
    // This is the opposite of the transfer, which leaves an existing file alone.
    docs.PrintConsignmentDocument(QStringLiteral("S"), QStringLiteral("1"), QStringLiteral("000300"), store, QStringLiteral("01/03/2024"), QStringLiteral("6"));
    EXPECT_EQ(read(path(QStringLiteral("texto.prn"))), wide + wide);

    // 40 columns: the company for a customer, the supplier for a supplier
    setParameter(QStringLiteral("checkoutColuna"), 0);
    // The object made for the wide layout follows the changed parameter on its next call, and the
    // "2" now adds the REIMPRESSAO line.
    docs.PrintConsignmentDocument(QStringLiteral("S"), QStringLiteral("2"), QStringLiteral("000300"), store, QStringLiteral("01/03/2024"), QStringLiteral("6"));
    l = lines(file);
    ASSERT_GE(l.size(), 20);
    EXPECT_EQ(l.mid(0, 10), (QStringList{QString(), SI + QString(40, QLatin1Char('-')), EscSO + QStringLiteral("  CAUTELA DE VENDA "),
                                         SI + QStringLiteral("LOJA CENTRO (01)"), SI + QStringLiteral("RUA DAS FLORES"),
                                         SI + QStringLiteral("Fone(s):1133334444"), SI + QString(40, QLatin1Char('-')),
                                         EscSO + QStringLiteral("    REIMPRESSAO    "), EscSO + QStringLiteral("REQ.: 000300/T1"),
                                         SI + QStringLiteral("EMISSAO: 01/03/2024 10:15:00")}));
    EXPECT_EQ(l[11], SI + QStringLiteral("CODIGO ") + QStringLiteral("DESCRICAO").leftJustified(26));
    EXPECT_EQ(l[12], SI + QStringLiteral("  QTD.") + sp(18));
    EXPECT_EQ(l[14], SI + QStringLiteral("100103 ") + QString(70, QLatin1Char('C')));   // 70 characters, written whole
    // An item takes two lines here, the description and then the quantity without its unit. The
    // second item thus fills l[16] and l[17], and the closing part starts at l[18].
    EXPECT_EQ(l[15], SI + QStringLiteral("     2") + sp(18));
    EXPECT_EQ(l[18], SI + QStringLiteral("CONTROLE INTERNO"));
    EXPECT_EQ(l[20], SI + QStringLiteral("ITENS: 2    QTD: 5"));
    EXPECT_TRUE(l.contains(SI + QStringLiteral("            ASS. RESPONSAVEL           ")));
    // "E" instead of "S" turns the title into CAUTELA DE COMPRA and the head into the supplier's
    // data.
    docs.PrintConsignmentDocument(QStringLiteral("E"), QStringLiteral("1"), QStringLiteral("000301"), store, QStringLiteral("01/03/2024"), QStringLiteral("6"));
    l = lines(file);
    ASSERT_GE(l.size(), 10);
    EXPECT_EQ(l.mid(2, 4), (QStringList{EscSO + QStringLiteral("CAUTELA DE COMPRA"), SI + QStringLiteral("FORNECEDORA LTDA"),
                                        SI + QStringLiteral("AV. DAS INDUSTRIAS"), SI + QStringLiteral("Fone(s):1144445555")}));
    // In the customer's reprint REIMPRESSAO stood at l[7] and REQ. at l[8]; with "1" that line is
    // absent and the number moves up by one.
    EXPECT_EQ(l[7], EscSO + QStringLiteral("REQ.: 000301/T1"));   // no kind label, no reprint line
}

TEST_F(TextDocumentsTest, ExchangeShowsWhatTheCustomerPaysOrGetsBackInBothLayouts)
{
    // One row of the table is one exchange, in whole currency units. The expected text follows
    // from exits - entries - discount.
    struct Case {
        int columns;
        qint64 entries, exits, discount;
        bool notice;
        QString line;   // the last amount line, empty when none
    };
    // 50 - 30 - 5 = 15,00 is still owed by the customer, while 50 - 60 = -10 is printed as 10,00
    // to give back. A balance of exactly zero counts as an amount to receive, 0,00. With the
    // notice switched off, a refund prints neither line.
    const QList<Case> cases{
        {1, 30, 50, 5, true, QStringLiteral("VALOR A RECEBER DO CLIENTE E 15,00")},
        {0, 30, 50, 5, true, QStringLiteral("VALOR A RECEBER DO CLIENTE E 15,00")},
        {1, 60, 50, 0, true, QStringLiteral("VALOR A DEVOLVER PARA O CLIENTE E 10,00")},
        {0, 60, 50, 0, true, QStringLiteral("VALOR A DEVOLVER PARA O CLIENTE E 10,00")},
        {1, 60, 50, 0, false, QString()},
        {0, 50, 50, 0, true, QStringLiteral("VALOR A RECEBER DO CLIENTE E 0,00")},
    };
    int n = 300;
    for (const Case& c : cases) {
        // The counter is raised before use, so the six cases are stored as 000301 to 000306; the
        // last part of the test prints 000301 again.
        const QString number = QString::number(++n).rightJustified(6, QLatin1Char('0'));
        setParameter(QStringLiteral("checkoutColuna"), c.columns);
        // A process-wide setting, changed in each round; TearDown puts the saved one back.
        textprint::Settings::instance().exchangeRefundNotice = c.notice;
        document(number, 1, {{QStringLiteral("TROCA"), 1}, {QStringLiteral("Descon"), m(units(c.discount))}});
        // the entry: half a unit of 2 x entries (a fraction of a unit kept), the exit at its value
        item(number, 1, 1, QStringLiteral("7891000100103"), QStringLiteral("CAMISA DEVOLVIDA"), Money::fromRatio(1, 2), units(2 * c.entries),
             {{QStringLiteral("entsai"), QStringLiteral("E")}});
        // The entry line is marked with "E" in entsai, this one is not; that mark decides on which
        // side of the balance an item counts. The price is the exit value itself, since the
        // quantity is one.
        item(number, 1, 2, QStringLiteral("7891000100110"), QStringLiteral("CAMISA NOVA"), units(1), units(c.exits));
        // Starts each round without a printer file, so the bytes compared at its end were sent in
        // this round.
        QFile::remove(path(QStringLiteral("texto.prn")));
        // The answer has to be set before the printing call, because the question is asked inside
        // it.
        responder->yes();
        if (c.columns) {
            // the dispatcher's text-mode exchange, as the sale screen marks it
            HasExchangeLines() = true;
            dispatch(number, 1);
        } else {
            // the 40 columns: the customer history's reprint
            textdocs::TextDocuments(nucleo()).PrintExchangeDocument(number, QStringLiteral("01/03/2024"), store, QString(), QString());
        }
        const QStringList l = lines(temp(QStringLiteral("TROCA.Txt")));
        const QString all = l.join(QLatin1Char('\n'));
        // issued at the moment of printing, not on the document's day
        const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        // The layouts put the date differently: after a label in the wide one, directly after the
        // control byte in the narrow one. The stored time 10:15:00 must not turn up in either.
        const QString at = c.columns ? QStringLiteral("EMISSAO  : ") + today : SI + today + QLatin1Char(' ');
        EXPECT_TRUE(all.contains(at)) << c.columns;
        EXPECT_FALSE(all.contains(QStringLiteral("10:15:00"))) << c.columns;
        // the entries' subtotal: 0,5 x price, kept exact
        const QString sub = QString::number(c.entries) + QStringLiteral(",00");
        // For 30,00 the wide layout ends "R$ 30,00" at column 108, and the narrow one puts the
        // amount in 8 characters after 18 blanks. That 30,00 comes from 0,5 x 60,00; a quantity
        // rounded to 0 or 1 would give 0,00 or 60,00.
        EXPECT_TRUE(l.contains(c.columns ? SI + (QStringLiteral("R$ ") + sub).rightJustified(108) : SI + sp(18) + sub.rightJustified(8)))
            << c.columns << " " << all.toStdString();
        if (c.line.isEmpty()) {
            EXPECT_FALSE(all.contains(QStringLiteral("VALOR A DEVOLVER"))) << c.columns;
            EXPECT_FALSE(all.contains(QStringLiteral("VALOR A RECEBER"))) << c.columns;
        } else {
            EXPECT_TRUE(all.contains(c.line)) << c.columns << " " << c.line.toStdString();
        }
        EXPECT_EQ(read(path(QStringLiteral("texto.prn"))), read(temp(QStringLiteral("TROCA.Txt"))));
        EXPECT_EQ(responder->lastText(), QStringLiteral("Deseja Imprimir esta Troca Agora !!!"));
    }
    // No: the file stays, nothing is sent
    QFile::remove(path(QStringLiteral("texto.prn")));
    // The printer file has just been removed, so its absence after the call shows that a "no"
    // stops the sending.
    responder->no();
    textdocs::TextDocuments(nucleo()).PrintExchangeDocument(QStringLiteral("000301"), QStringLiteral("01/03/2024"), store, QString(), QString());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("texto.prn"))));
    EXPECT_TRUE(QFile::exists(temp(QStringLiteral("TROCA.Txt"))));
}

// The narrow paper is selected, yet the header below is still checked at 110 columns: this
// document keeps its wide form whatever checkoutColuna says.
TEST_F(TextDocumentsTest, PartsSaleKeepsTheExecutorOfALongDescriptionAndPrintsWithoutItsFortyColumnLayout)
{
    setParameter(QStringLiteral("checkoutColuna"), 0);
    setParameter(QStringLiteral("checkoutModeloRelatorioVenda"), 5);
    setParameter(QStringLiteral("casaDecimal"), 2);
    document(QStringLiteral("000400"), 1);
    // The description of 70 characters is too long to stand beside the executor. The suffix "
    // EXEC.: 00007" takes 13 of the 60 characters and leaves 47 for the text.
    item(QStringLiteral("000400"), 1, 1, QStringLiteral("PECA01"), QString(70, QLatin1Char('D')), units(2), units(10),
         {{QStringLiteral("idExecutor"), QStringLiteral("00007")}});
    item(QStringLiteral("000400"), 1, 2, QStringLiteral("PECA02"), QStringLiteral("FILTRO"), units(1), units(25));
    // Gives the second item a shelf text, which is printed after its description; the first has no
    // such row here and shows 58 blanks in that place.
    insertRow(QStringLiteral("Estoq"), {{QStringLiteral("Codprd"), QStringLiteral("PECA02")}, {QStringLiteral("Cod_produto"), QStringLiteral("0000000002")}, {QStringLiteral("Codloj"), store},
                                        {QStringLiteral("Endereco"), QStringLiteral("PRATELEIRA B3")}});
    // 2 x 10,00 + 25,00 = 45,00, so the payment covers the items exactly.
    payment(QStringLiteral("000400"), 1, QStringLiteral("901"), units(45));
    textdocs::TextDocuments(nucleo()).PrintPartsSaleDocument(QStringLiteral("S"), QStringLiteral("1"), QStringLiteral("000400"), store,
                                                             QStringLiteral("01/03/2024"), QStringLiteral("1"), 1);
    const QStringList l = lines(temp(QStringLiteral("Venda.txt")));
    ASSERT_GT(l.size(), 14);
    EXPECT_EQ(l[0], EscSO + QStringLiteral("LOJA CENTRO") + EscDC2);
    EXPECT_EQ(l[7], SI + QStringLiteral("FONES(S) PARA CONTATO: 1199990000 /  / ").leftJustified(110));
    EXPECT_EQ(l[8], EscSO + QStringLiteral("DOCUMENTO AUXILIAR DE VENDA - (PRE-VENDA) - NAO E DOCUMENTO FISCAL") + EscDC2);
    // 47 letters of the description and the executor make the 60 characters
    EXPECT_EQ(l[12], SI + QStringLiteral("PECA01").leftJustified(10) + QString(47, QLatin1Char('D')) + QStringLiteral(" EXEC.: 00007") + sp(58)
                         + QStringLiteral("    2,00 UN") + QStringLiteral("      10,00") + QStringLiteral("    0,00") + QStringLiteral("   20,00")
                         + QStringLiteral("         18%"));
    // The figures do not start in a common column: they follow 10 + 14 + 58 = 82 characters here,
    // but 10 + 60 + 58 = 128 on the line before, because the description is not padded to a fixed
    // width.
    EXPECT_EQ(l[13], SI + QStringLiteral("PECA02").leftJustified(10) + QStringLiteral("FILTRO").leftJustified(14) + QStringLiteral("PRATELEIRA B3").leftJustified(58)
                         + QStringLiteral("    1,00 UN") + QStringLiteral("      25,00") + QStringLiteral("    0,00") + QStringLiteral("   25,00")
                         + QStringLiteral("         18%"));
    EXPECT_EQ(read(path(QStringLiteral("porta.prn"))), read(temp(QStringLiteral("Venda.txt"))));
}

// The file is written before anything is sent, so an error while making it must reach the caller
// as an exception and leave both outputs untouched.
TEST_F(TextDocumentsTest, AFailingPrintFileEndsTheDocumentBeforeAnythingIsSent)
{
    document(QStringLiteral("000500"), 5, {{QStringLiteral("TipNatureza"), QStringLiteral("ORCAMENTO")}});
    item(QStringLiteral("000500"), 5, 1, QStringLiteral("7891000100103"), QStringLiteral("CANETA"), units(1), units(10));
    // the working folder cannot be made: a file holds its name
    QDir(path(QStringLiteral("Temp"))).removeRecursively();
    {
        // The inner block closes the file before printing starts. It stays on disk under the
        // folder's name, since QFile does not delete what it created.
        QFile blocker(path(QStringLiteral("Temp")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    textdocs::TextDocuments docs(nucleo());
    EXPECT_THROW(docs.PrintSaleDocument(QStringLiteral("S"), QStringLiteral("1"), QStringLiteral("000500"), store, QStringLiteral("01/03/2024"),
                                        QStringLiteral("5"), 1),
                 textprint::TextPrintError);
    // A second printout is tried with a day that does not exist, 31/02/2024; it too must end in
    // TextPrintError and in no other exception.
    EXPECT_THROW(docs.PrintTransferDocument(QStringLiteral("S"), QStringLiteral("1"), QStringLiteral("000500"), store, QStringLiteral("31/02/2024"),
                                            QStringLiteral("5")),
                 textprint::TextPrintError);
    // Neither way out may have been opened: the sale would go to the port and the transfer to the
    // text printer, so both files are checked.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("porta.prn"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("texto.prn"))));
    // The exception leaves the printing call midway, and waitVisible() must be false even so.
    EXPECT_FALSE(responder->waitVisible());
}

// A ranking goes to the workstation's report port; the documents printed
// after it keep going to the text printer's own path.
TEST_F(TextDocumentsTest, ARankingGoesToTheReportPortAndTheNextDocumentToItsOwnPath)
{
    // The row is built by hand, so no stored sales are needed. setValue goes by position, so the
    // fields must be appended in this order: name first, sum second.
    QSqlRecord customer;
    customer.append(QSqlField(QStringLiteral("Nomcli"), QMetaType(QMetaType::QString)));
    customer.append(QSqlField(QStringLiteral("SOMA_NOTAS"), QMetaType(QMetaType::Double)));
    customer.setValue(0, QStringLiteral("MARIA DA SILVA"));
    customer.setValue(1, m(units(150)));
    RowSet rows;
    rows.rows << customer;
    // The ranking's printing is confirmed in advance, as for the exchange.
    responder->yes();
    textdocs::ListTextReports(nucleo()).PrintRanking(rows, QStringLiteral("RANKING DE CLIENTES"), QStringLiteral("PERIODO: "),
                                                     QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"), QString());
    const QByteArray ranking = read(temp(textdocs::RankingFile));
    // Checked before the comparison with the port, because two empty files would also be equal.
    ASSERT_TRUE(ranking.contains("MARIA DA SILVA")) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(read(path(QStringLiteral("porta.prn"))), ranking);
    // The shared settings must come out of the report unchanged. If the port's path stayed in
    // printerPath, the transfer below would follow the ranking there.
    EXPECT_EQ(textprint::Settings::instance().printerPath, QStringLiteral("file:") + path(QStringLiteral("texto.prn")));

    // a transfer printed next goes to the text printer, not to the port
    document(QStringLiteral("000200"), 2, {{QStringLiteral("Codcli"), QStringLiteral("07")}, {QStringLiteral("TipNatureza"), QStringLiteral("TRANSFERENCIA")},
                                          {QStringLiteral("Vlrtab"), m(units(30))}, {QStringLiteral("Vlrnfi"), m(units(30))}});
    item(QStringLiteral("000200"), 2, 1, QStringLiteral("7891000100103"), QStringLiteral("CANETA"), units(3), units(10));
    dispatch(QStringLiteral("000200"), 2);
    // One copy is enough here, as set in SetUp, so the printer file equals the print file itself.
    EXPECT_EQ(read(path(QStringLiteral("texto.prn"))), read(temp(QStringLiteral("Transf.txt"))))
        << responder->texts().join(QStringLiteral(" | ")).toStdString();
    // The port still holds the ranking alone, neither overwritten nor extended by the transfer.
    EXPECT_EQ(read(path(QStringLiteral("porta.prn"))), ranking);
}

} // namespace
