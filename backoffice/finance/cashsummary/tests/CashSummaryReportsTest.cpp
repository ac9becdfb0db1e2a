// The cash summary screen's reports from a fixture database: the receipts
// summary per company, kind and payment form (a document without its
// salesperson left out), the card lists on the roll and the sheet, the
// exchanged items, and the sheets of the conference, the analytic and the
// cancelled notes.

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/finance/cashsummary/CashSummary.h"
#include "backoffice/general/Pickers.h"
#include "backoffice/sales/cash/CashReports.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/testing/RecordingPageOutput.h"
#include "backoffice/testing/StoredDocuments.h"
#include "report/PageOutput.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Fixture for the cash summary's printed reports. SetUp puts a recording page output in place of
// the installed one, so a printed report ends up as a job in m_output whose texts a test can
// search. Both the page output and the print choice are shared by the whole process, so they are
// saved before they are changed and put back afterwards; otherwise a later test would print with
// this test's settings. The helper methods insert the receivables and store cash movements that
// the shared document fixture is not asked for here.
class CashSummaryReportsTest : public StoredDocumentsTest {
protected:
    void SetUp() override
    {
        StoredDocumentsTest::SetUp();
        // installPageOutput hands back the output that was active until now; it is kept because
        // TearDown must reinstall exactly that one.
        m_previous = report::installPageOutput(m_output);
        // Copied before the next line overwrites the shared instance; in the other order the
        // test's own choice would be saved and later restored.
        m_choice = PrintChoice::instance();
        PrintChoice::instance() = PrintChoice{1, 1};
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the page output and print choice go back first,
        // and the base fixture is torn down last.
        report::installPageOutput(m_previous);
        PrintChoice::instance() = m_choice;
        StoredDocumentsTest::TearDown();
    }

    // A receivable title of the company with one instalment (id instalmentId).
    void title(int id, const QString& company, const QString& seller, const QString& origin)
    {
        // The title number is the id padded with zeros to six digits, so id 1 is stored as 000001.
        // An empty seller is stored as given, which lets a test build a title without a
        // salesperson.
        insertRow(u"tbContas00"_s, {{u"idxcr0"_s, id}, {u"Numtit"_s, QString::number(id).rightJustified(6, u'0')}, {u"Codcli"_s, u"0100000001"_s},
                                    {u"Codemp"_s, company}, {u"Codope"_s, u"903"_s}, {u"Codcre"_s, seller}, {u"dtEmissao"_s, date},
                                    {u"NumLote"_s, origin}, {u"qtdParc"_s, 1}, {u"Vlrtit"_s, m(units(50))}, {u"Status"_s, 0}});
        // The instalment id is the title id times ten: title 1 owns instalment 10 and title 3 owns
        // 30. Cash movements must pass this id, not the title's, to be linked to the title.
        insertRow(u"tbContas01"_s, {{u"idxcr1"_s, id * 10}, {u"idxcr0"_s, id}, {u"Numtit"_s, QString::number(id).rightJustified(6, u'0')},
                                    {u"Codemp"_s, company}, {u"NumParc"_s, u"01"_s}, {u"Valor"_s, m(units(50))}, {u"Status"_s, 1}});
    }
    // Records a store cash movement settling an instalment. Type E counts as a receipt and S as
    // its reversal: with a value of 50 the summary expects 50 and -50. The value passed is
    // positive in both cases; the sign comes from the type.
    void storeCash(const QString& number, const QString& company, const QString& type, Money value, int instalment)
    {
        insertRow(u"tbMovCaixaLoja"_s, {{u"Numdoc"_s, number}, {u"Codemp"_s, company}, {u"Dtamov"_s, date}, {u"Tipmov"_s, type},
                                        {u"Codope"_s, u"901"_s}, {u"Valor"_s, m(value)}, {u"idxcr"_s, instalment}, {u"Operador"_s, u"ANA"_s}});
    }
    QStringList previewed()
    {
        // EXPECT does not stop the function, so the next line checks for an empty list again
        // before calling last(), which must not be called on an empty list.
        EXPECT_FALSE(m_output->jobs.isEmpty());
        return m_output->jobs.isEmpty() ? QStringList() : textsOf(m_output->jobs.last().doc);
    }

    // Shared with the installed output: the reports write to the same object whose jobs the tests
    // read and clear.
    std::shared_ptr<RecordingPageOutput> m_output = std::make_shared<RecordingPageOutput>();
    std::shared_ptr<report::PageOutput> m_previous;
    PrintChoice m_choice;
};

// Runs the summary first through the data module, where rows and amounts are compared one by one,
// then through the screen's menu, where the printed sheet must show the same data added up.
TEST_F(CashSummaryReportsTest, ReceiptsSummarySumsEachKindPerCompanyAndLeavesOutDocumentsWithoutSalesperson)
{
    title(1, u"0001"_s, u"00001"_s, u"000100"_s);
    title(2, u"0003"_s, u"00001"_s, u"000101"_s);
    title(3, u"0001"_s, QString(), u"000999"_s);   // no salesperson and no document to take one from
    storeCash(u"0000000001"_s, u"0001"_s, u"E"_s, units(50), 10);
    storeCash(u"0000000002"_s, u"0001"_s, u"S"_s, units(50), 10);
    storeCash(u"0000000003"_s, u"0003"_s, u"E"_s, units(50), 20);
    // Belongs to title 3 through instalment 30. As that title has no salesperson, these 50 must
    // not show up; if they did, the company's receipts row would have count 2 and total 100.
    storeCash(u"0000000004"_s, u"0001"_s, u"E"_s, units(50), 30);
    insertRow(u"tbMovCaixaEmpresa"_s, {{u"Numlan"_s, u"0000000001"_s}, {u"Codcaixa"_s, u"0001"_s}, {u"Codemp"_s, u"0001"_s}, {u"Codope"_s, u"901"_s},
                                       {u"Numdoc"_s, u"0000000001"_s}, {u"Descri"_s, u"RECEBIMENTO"_s}, {u"dtadoc"_s, date},
                                       {u"VlrCredito"_s, m(units(20))}, {u"VlrDebito"_s, m(Money())}, {u"idxCR"_s, 10}});
    document(u"000200"_s, 1);
    // 35 paid less 5 change gives the 30 expected in the sale row; summing the paid value alone
    // would give 35.
    payment(u"000200"_s, 1, u"901"_s, units(35), units(5));
    // The empty Codven overrides the helper's default, so the 40 paid below must stay out of the
    // sale row, which keeps count 1.
    document(u"000201"_s, 1, {{u"Codven"_s, QString()}});
    payment(u"000201"_s, 1, u"901"_s, units(40));
    document(u"000202"_s, 1);
    payment(u"000202"_s, 1, u"902"_s, units(60));   // a card: not a cash sale
    // Gives the returns row, expected as one document of -45 with both payment forms empty. No
    // payment is inserted for it, so the amount comes from the document.
    document(u"000300"_s, 6);
    // the day after the period is left out
    storeCash(u"0000000005"_s, u"0001"_s, u"E"_s, units(70), 10);
    // storeCash writes the fixture's date into the movement, so the row is moved to the next day
    // afterwards. Inside the period it would raise the store receipts from 50 to 120.
    db::exec(db(), u"UPDATE tbMovCaixaLoja SET Dtamov = ? WHERE Numdoc = '0000000005'"_s, {date.addDays(1)});

    TdmFinanceiro finance(nucleo());
    // Must be an ASSERT: the loop below reads five rows by index and would run past the end if
    // fewer came back.
    ASSERT_EQ(finance.OpenReceiptsSummary(u"0001"_s, date.date(), date.date()), 5);
    struct Expected {
        const char16_t* operation;
        const char16_t* saleForm;
        const char16_t* movementForm;
        qint64 count;
        qint64 total;
    };
    // The order matters, since row i is compared with entry i. The trailing spaces after LOJA and
    // RETAGUARDA are part of the row's text.
    const QList<Expected> expected{{u"0001 RECEBIMENTO LOJA ", u"CREDIARIO", u"DINHEIRO", 1, 50},
                                   {u"0001 EST. RECEB. LOJA ", u"CREDIARIO", u"DINHEIRO", 1, -50},
                                   {u"0001 RECEBIMENTO RETAGUARDA ", u"CREDIARIO", u"DINHEIRO", 1, 20},
                                   {u"0001 VENDA", u"DINHEIRO", u"", 1, 30},
                                   {u"0001 DEVOLUÇÕES", u"", u"", 1, -45}};
    // A reference to the module's own rows, not a snapshot: after the second OpenReceiptsSummary
    // the same variable shows the new result.
    const RowSet& rows = finance.qrResumoRecebimentos();
    for (int i = 0; i < expected.size(); ++i) {
        const QSqlRecord& r = rows.rows.at(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(r.value(u"Operacao"_s).toString(), QString::fromUtf16(expected[i].operation));
        EXPECT_EQ(r.value(u"PagVenda"_s).toString(), QString::fromUtf16(expected[i].saleForm));
        EXPECT_EQ(r.value(u"PagRecebimento"_s).toString(), QString::fromUtf16(expected[i].movementForm));
        EXPECT_EQ(r.value(u"Qtd"_s).toLongLong(), expected[i].count);
        EXPECT_EQ(Money::fromDb(r.value(u"Total"_s)), units(expected[i].total));
    }
    // every company: the other store's receipt comes after, with its own prefix
    ASSERT_EQ(finance.OpenReceiptsSummary(u"%%"_s, date.date(), date.date()), 6);
    EXPECT_EQ(rows.rows.last().value(u"Operacao"_s).toString(), u"0003 RECEBIMENTO LOJA "_s);
    // the rows were only read: the title keeps its empty salesperson
    EXPECT_EQ(db::scalar(db(), u"SELECT COALESCE(Codcre, '') FROM tbContas00 WHERE idxcr0 = 3"_s).toString(), QString());

    // from the screen's menu, without a store: every company of the group
    cashsummary::CashSummary s(nucleo());
    s.Open(date.date());
    s.selection().store.clear();
    // Drops earlier jobs, so the sheet read below can come only from this Print call.
    m_output->jobs.clear();
    ASSERT_TRUE(s.Print(u"Resumo de Recebimentos"_s, 3, false));
    const QStringList sheet = previewed();
    EXPECT_TRUE(sheet.contains(u"RECEBIMENTOS"_s));
    EXPECT_TRUE(sheet.contains(u"TODAS AS EMPRESAS DO GRUPO"_s)) << sheet.join(u" | "_s).toStdString();
    // QStringList::contains compares whole texts, so this matches the sheet's text without the
    // trailing space that the row itself carries.
    EXPECT_TRUE(sheet.contains(u"0003 RECEBIMENTO LOJA"_s));
    EXPECT_TRUE(sheet.contains(u"(=)"_s));
    EXPECT_TRUE(sheet.contains(u"55,00"_s));   // 50 - 50 + 20 + 30 - 45 + 50
}

TEST_F(CashSummaryReportsTest, CardListsShowTheFiscalNumberOnTheRollAndTheSheet)
{
    // The document number 000100 and the fiscal number 000555 differ on purpose, so the checks can
    // tell which of the two the lists print.
    document(u"000100"_s, 1, {{u"NumeroNF"_s, u"000555"_s}, {u"CodCaixa"_s, u"03"_s}});
    payment(u"000100"_s, 1, u"902"_s, units(45));
    instalment(u"000100"_s, u"902"_s, 1, units(45), date.date().addDays(30));
    // Has no WHERE clause, so it marks all receivables in the table. The card number,
    // authorization and batch are short, distinct texts that can be found again on the roll.
    db::exec(db(), u"UPDATE tbContasReceber SET NumCartao = '4111', NumAutorizacao = 'A77', NumLote = 'L9'"_s);
    cashsummary::CashSummary s(nucleo());
    s.Open(date.date());
    PrintChoice::instance() = PrintChoice{1, 1};
    // Output 1 gives the roll and output 3, further down, the sheet; the two carry different
    // headings for the same card payment.
    ASSERT_TRUE(s.Print(u"Lista de Cartões"_s, 1, false));
    const QStringList roll = previewed();
    for (const QString& t : {u"MOVIMENTO DE CAIXA - CARTÕES"_s, u"000555"_s, u"4111"_s, u"A77"_s, u"L9"_s, u"45,00"_s, u"NÃO É DOCUMENTO FISCAL"_s,
                             u"CAIXA"_s, u"01-LOJA CENTRO"_s})
        EXPECT_TRUE(roll.contains(t)) << t.toStdString() << ": " << roll.join(u" | "_s).toStdString();
    ASSERT_TRUE(s.Print(u"Lista de Cartões"_s, 3, false));
    const QStringList sheet = previewed();
    EXPECT_TRUE(sheet.contains(u"MOVIMENTO DE CAIXA - CARTÕES DE CRÉDITO"_s));
    EXPECT_TRUE(sheet.contains(u"000555"_s));
    // Together with the line above, shows that the fiscal number takes the place of the document
    // number instead of being printed beside it.
    EXPECT_FALSE(sheet.contains(u"000100"_s));
    EXPECT_EQ(sheet.count(u"45,00"_s), 2);   // the line and the total
}

// The agreement list has a sheet layout alone: the text outputs print it as
// the cheque and store-credit lists print theirs.
TEST_F(CashSummaryReportsTest, TheAgreementListPrintsItsSheetForEveryOutput)
{
    document(u"000200"_s, 1, {{u"CodCaixa"_s, u"03"_s}});
    payment(u"000200"_s, 1, u"904"_s, units(37));
    instalment(u"000200"_s, u"904"_s, 1, units(37), date.date().addDays(30));
    cashsummary::CashSummary s(nucleo());
    s.Open(date.date());
    for (const int output : {0, 1, 3}) {
        SCOPED_TRACE(output);
        // Cleared on each pass, or an output that printed nothing would still pass on the job left
        // by the pass before.
        m_output->jobs.clear();
        ASSERT_TRUE(s.Print(u"Lista de Convênios"_s, output, false));
        EXPECT_TRUE(previewed().contains(u"37,00"_s));
    }
}

TEST_F(CashSummaryReportsTest, ExchangedItemsGroupPerDocumentAndTheDamagedOnesAlone)
{
    // Both documents are exchanges and differ in their reason: 000400 names damage, 000401 a size.
    // The second report must tell them apart by that.
    for (const auto& [number, reason] : {std::pair{u"000400"_s, u"AVARIA NA COSTURA"_s}, {u"000401"_s, u"TAMANHO"_s}}) {
        document(number, 1, {{u"TROCA"_s, 1}, {u"MotivoTroca"_s, reason}, {u"Codcai"_s, u"00001"_s}, {u"CodCaixa"_s, u"03"_s},
                             {u"Horven"_s, u"10:15"_s}});
        // The item's name ends in its document's number, so a name found on the sheet shows which
        // document it came from.
        item(number, 1, 1, u"0000000011"_s, u"CAMISA "_s + number, units(1), units(45), {{u"entsai"_s, u"E"_s}, {u"Quanti"_s, m(units(1))}});
    }
    cashsummary::CashSummary s(nucleo());
    s.Open(date.date());
    ASSERT_TRUE(s.Print(u"Itens de Troca"_s, 3, false));
    const QStringList all = previewed();
    EXPECT_TRUE(all.contains(u"PRODUTOS DE TROCA"_s));
    EXPECT_TRUE(all.contains(u"CAMISA 000400"_s)) << all.join(u" | "_s).toStdString();
    EXPECT_TRUE(all.contains(u"CAMISA 000401"_s));
    EXPECT_TRUE(all.contains(u"TAMANHO"_s));
    ASSERT_TRUE(s.Print(u"Itens de Troca com Avarias"_s, 3, false));
    // previewed reads the last job, so the jobs of the first report need not be cleared before
    // this one.
    const QStringList damaged = previewed();
    EXPECT_TRUE(damaged.contains(u"AVARIA NA COSTURA"_s));
    EXPECT_FALSE(damaged.contains(u"CAMISA 000401"_s));
}

TEST_F(CashSummaryReportsTest, ConferenceAnalyticAndCancelledNotesGoToTheirSheets)
{
    document(u"000100"_s, 1, {{u"CodCaixa"_s, u"03"_s}});
    payment(u"000100"_s, 1, u"901"_s, units(45));
    // The cancelled document has a reason but no payment; it gives the cancelled notes sheet a
    // row.
    document(u"000140"_s, 1, {{u"Cancelado"_s, 1}, {u"CodCaixa"_s, u"03"_s}, {u"MOTIVCANCEL"_s, u"DESISTIU"_s}});
    cashsummary::CashSummary s(nucleo());
    s.Open(date.date());
    const QString dir = folder();
    // Answers the folder question in place of a user. The lambda holds dir by reference, so dir
    // must outlive the exports below.
    s.chooseFolder = [&] { return dir; };
    for (const auto& [entry, file] : {std::pair{u"Resumo de Caixa p/ Conferência"_s, u"RESUMO DE CAIXA PARA CONFERENCIA.xlsx"_s},
                                      {u"Analítico do Caixa"_s, u"ANALITICO DE CAIXA.xlsx"_s},
                                      {u"Notas Canceladas"_s, u"NOTAS CANCELADAS.xlsx"_s}}) {
        SCOPED_TRACE(entry.toStdString());
        const QString path = s.ExportSheet(entry);
        // The file name is fixed per report and not the menu entry's text: it is in capitals
        // without accents, and ExportSheet returns it joined to the chosen folder.
        EXPECT_EQ(path, QDir(dir).filePath(file));
        EXPECT_GT(QFileInfo(path).size(), 0);
    }
}

} // namespace
