// The till's page printouts: the TEF receipt on the roll, the customer
// return note, the store-cash expenses report and the till's print set-up.

#include "backoffice/general/Pickers.h"
#include "backoffice/testing/RecordingPageOutput.h"
#include "backoffice/testing/StoredDocuments.h"
#include "core/Prompt.h"
#include "backoffice/finance/payables/AccountReport.h"
#include "pos/TillPrintouts.h"
#include "report/PageOutput.h"

class TillPrintouts : public StoredDocumentsTest {
protected:
    void SetUp() override
    {
        StoredDocumentsTest::SetUp();
        if (HasFatalFailure())
            return;
        m_previous = report::installPageOutput(m_output);
        PrintChoice::instance() = PrintChoice();
    }
    void TearDown() override
    {
        report::installPageOutput(m_previous);
        PrintChoice::instance() = PrintChoice();
        StoredDocumentsTest::TearDown();
    }
    void account(const QString& code, const QString& number, const QString& description)
    {
        insertRow(QStringLiteral("tbPlanoContas"), {{QStringLiteral("Codigo"), code}, {QStringLiteral("Conta"), number},
                                                   {QStringLiteral("Descricao"), description}, {QStringLiteral("CD"), QStringLiteral("D")},
                                                   {QStringLiteral("Grau"), QStringLiteral("A")}, {QStringLiteral("Tipo"), QStringLiteral("A")}});
    }
    void movement(const QString& number, const QDate& day, const QString& accountCode, Money value, const QString& note)
    {
        insertRow(QStringLiteral("tbMovCaixaLoja"),
                  {{QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("Numdoc"), number},
                   {QStringLiteral("Dtamov"), QDateTime(day, QTime())}, {QStringLiteral("Hormov"), QStringLiteral("09:00:00")},
                   {QStringLiteral("Tipmov"), QStringLiteral("S")}, {QStringLiteral("Codope"), QStringLiteral("901")},
                   {QStringLiteral("Valor"), m(value)}, {QStringLiteral("Conta"), accountCode}, {QStringLiteral("Observacao"), note},
                   {QStringLiteral("CodCaixa"), QStringLiteral("03")}});
    }
    std::shared_ptr<RecordingPageOutput> m_output = std::make_shared<RecordingPageOutput>();
    std::shared_ptr<report::PageOutput> m_previous;
};

TEST_F(TillPrintouts, TheTefReceiptPrintsOnceOnTheRollWithoutPreview)
{
    const QString text = QStringLiteral("COMPROVANTE DE CREDITO\r\nVALOR APROVADO: R$ 45,00\r\nAUT: 123456\r\n");
    const report::Layout l = tillprint::TefReceipt(text);
    EXPECT_TRUE(l.roll);
    EXPECT_DOUBLE_EQ(l.page.width(), 78.6);
    ASSERT_TRUE(tillprint::PrintTefReceipt(text));
    ASSERT_EQ(m_output->jobs.size(), 1);
    EXPECT_FALSE(m_output->jobs[0].preview);
    EXPECT_EQ(m_output->jobs[0].copies, 1);
    const QStringList texts = textsOf(m_output->jobs[0].doc);
    EXPECT_EQ(texts.first(), QStringLiteral("."));
    EXPECT_TRUE(texts.join(u'\n').contains(QStringLiteral("AUT: 123456"))) << texts.join(u'|').toStdString();
    // no printer in the program: not printed, so the receipt file is kept
    report::installPageOutput(nullptr);
    EXPECT_FALSE(tillprint::PrintTefReceipt(text));
    EXPECT_TRUE(responder->lastText().contains(QStringLiteral("nenhuma impressora")));
}

TEST_F(TillPrintouts, TheReturnNoteShowsTheDocumentItsItemsAndTheSignatures)
{
    document(QStringLiteral("000410"), 6, {{QStringLiteral("Vlrtab"), m(units(30))}, {QStringLiteral("Vlrnfi"), m(units(30))}});
    item(QStringLiteral("000410"), 6, 1, QStringLiteral("0000000101"), QStringLiteral("CANECA AZUL"), units(2), units(10),
         {{QStringLiteral("Reffab"), QStringLiteral("REF-77")}, {QStringLiteral("prccus"), m(units(10))}});
    item(QStringLiteral("000410"), 6, 2, QStringLiteral("0000000102"), QStringLiteral("PRATO"), units(1), units(10),
         {{QStringLiteral("prccus"), m(units(10))}});
    // a sale of the same number is another document
    document(QStringLiteral("000410"), 1);
    item(QStringLiteral("000410"), 1, 1, QStringLiteral("0000000999"), QStringLiteral("OUTRO"), units(9), units(1));
    PrintChoice::instance().copies = 2;

    tillprint::PrintCustomerReturnNote(nucleo(), QStringLiteral("000410"), store, QStringLiteral("01/03/2024"), QStringLiteral("6"));
    ASSERT_EQ(m_output->jobs.size(), 1);
    EXPECT_TRUE(m_output->jobs[0].preview);
    EXPECT_EQ(m_output->jobs[0].copies, 2);
    const QStringList texts = textsOf(m_output->jobs[0].doc);
    for (const QString& t : {QStringLiteral("NOTA DE DEVOLUÇÃO DE PRODUTOS"), QStringLiteral("JOSE DA SILVA"), QStringLiteral("000410"),
                             QStringLiteral("01/03/2024"), QStringLiteral("000101"), QStringLiteral("REF-77"), QStringLiteral("20,00"),
                             QStringLiteral("Valor Final da Nota:"), QStringLiteral("30,00"), QStringLiteral("ASSINATURA DO CLIENTE"),
                             QStringLiteral("ASSINATURA DO CAIXA"), QStringLiteral("ASSINATURA DO GERENTE")})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString() << ": " << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("000999")));
    // the item count of the summary
    EXPECT_TRUE(texts.contains(QStringLiteral("2")));

    // a missing document prints the layout with empty fields
    m_output->jobs.clear();
    tillprint::PrintCustomerReturnNote(nucleo(), QStringLiteral("999999"), store, QStringLiteral("01/03/2024"), QStringLiteral("6"));
    ASSERT_EQ(m_output->jobs.size(), 1);
    EXPECT_FALSE(textsOf(m_output->jobs[0].doc).contains(QStringLiteral("JOSE DA SILVA")));
    // a date or status that is not one is refused before any query
    EXPECT_THROW(tillprint::ReturnNoteRows(nucleo(), QStringLiteral("000410"), store, QStringLiteral("31/02/2024"), QStringLiteral("6")),
                 std::runtime_error);
    EXPECT_THROW(tillprint::ReturnNoteRows(nucleo(), QStringLiteral("000410"), store, QStringLiteral("01/03/2024"), QStringLiteral("x")),
                 std::runtime_error);
}

TEST_F(TillPrintouts, TheExpensesReportListsTheMovementsOfTheRangeAndPeriod)
{
    account(QStringLiteral("000010"), QStringLiteral("3"), QStringLiteral("DESPESAS"));
    account(QStringLiteral("000011"), QStringLiteral("3.01"), QStringLiteral("LIMPEZA"));
    account(QStringLiteral("000012"), QStringLiteral("3.02"), QStringLiteral("LANCHES"));
    account(QStringLiteral("000090"), QStringLiteral("4.01"), QStringLiteral("FORA DA FAIXA"));
    const QDate day(2024, 3, 1);
    movement(QStringLiteral("000001"), day, QStringLiteral("000011"), units(12), QStringLiteral("DETERGENTE"));
    movement(QStringLiteral("000002"), day.addDays(1), QStringLiteral("000012"), units(8), QStringLiteral("CAFE"));
    movement(QStringLiteral("000003"), day, QStringLiteral("000011"), units(3), QStringLiteral("PANO"));
    movement(QStringLiteral("000004"), day, QStringLiteral("000090"), units(500), QStringLiteral("OUTRA CONTA"));
    movement(QStringLiteral("000005"), day.addDays(5), QStringLiteral("000011"), units(70), QStringLiteral("DEPOIS DO PERIODO"));

    const QList<finance::AccountLine> lines =
        finance::StoreCashMovementsByAccount(db(), QStringLiteral("000011"), QStringLiteral("000050"), day, day.addDays(1));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].description, QStringLiteral("LIMPEZA - DETERGENTE"));
    EXPECT_EQ(lines[2].description, QStringLiteral("LANCHES - CAFE"));
    EXPECT_EQ(lines[2].date, day.addDays(1));
    EXPECT_EQ(lines[0].group, QStringLiteral("3"));

    // No: the analytic form with its lines and dates
    responder->no();
    tillprint::PrintCashExpensesReport(nucleo(), QStringLiteral("000011"), QStringLiteral("000050"), day, day.addDays(1));
    ASSERT_EQ(m_output->jobs.size(), 1);
    EXPECT_EQ(responder->shown().first().text, QStringLiteral("Deseja Emitir este Relatório no Modo Sintético ?"));
    QStringList texts = textsOf(m_output->jobs[0].doc);
    for (const QString& t : {QStringLiteral("RELATÓRIO ANALÍTICO DE DESPESAS"), QStringLiteral("01/03/2024 A 02/03/2024"),
                             QStringLiteral("LIMPEZA - PANO"), QStringLiteral("DATA"), QStringLiteral("02/03/2024"),
                             QStringLiteral("3. - DESPESAS"), QStringLiteral("23,00")})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString() << ": " << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("500,00")));
    // Yes: the synthetic form, group and summary lines only
    responder->yes();
    tillprint::PrintCashExpensesReport(nucleo(), QStringLiteral("000011"), QStringLiteral("000050"), day, day.addDays(1));
    ASSERT_EQ(m_output->jobs.size(), 2);
    texts = textsOf(m_output->jobs[1].doc);
    EXPECT_TRUE(texts.contains(QStringLiteral("RELATÓRIO SINTÉTICO DE DESPESAS")));
    EXPECT_TRUE(texts.contains(QStringLiteral("3. - DESPESAS")));
    EXPECT_FALSE(texts.contains(QStringLiteral("LIMPEZA - PANO")));
    EXPECT_TRUE(texts.contains(QStringLiteral("23,00")));
}

TEST_F(TillPrintouts, TheTillsPrintSetUpStartsWithOneCopyAndGivesNinetyNineWhenClosed)
{
    PrintChoice& choice = PrintChoice::instance();
    choice.copies = 4;
    {
        PrintSetup s = PrintSetup::ForTill(choice);
        EXPECT_EQ(choice.copies, 1);
        s.show();
        EXPECT_EQ(s.copiesText(), QStringLiteral("1"));
        s.fechar();
        s.close();
        EXPECT_EQ(s.result(), PrintChoice::Cancelled);
        EXPECT_EQ(choice.copies, 1);
    }
    {
        PrintSetup s = PrintSetup::ForTill(choice);
        s.show();
        EXPECT_FALSE(s.ok(3, QStringLiteral("dois")));
        EXPECT_EQ(choice.copies, 1);
        EXPECT_TRUE(s.ok(3, QStringLiteral("2")));
        s.close();
        EXPECT_EQ(s.result(), 3);
        EXPECT_EQ(choice.copies, 2);
        EXPECT_EQ(tillprint::CouponCopies(), 2);
    }
    // the sale screen's start takes copiasCupom again
    setParameter(QStringLiteral("copiasCupom"), 3);
    setParameter(QStringLiteral("portaImpressora"), QStringLiteral("LPT9"));
    tillprint::LoadPrinterSettings(nucleo());
    EXPECT_EQ(tillprint::CouponCopies(), 3);
}
