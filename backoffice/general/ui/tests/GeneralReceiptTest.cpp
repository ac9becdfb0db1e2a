// The general receipt drawn to a PDF and read back, and its preview opened
// after the printer choice.

#include "backoffice/registers/ui/GeneralReceiptPreview.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "report/Renderer.h"
#include "report/tests/PdfTools.h"
#include "report/ui/ReportPrinter.h"

using namespace Qt::StringLiterals;

// Draws one shared receipt through GeneralReceiptDocument to a PDF and checks the text read back
// from it, then runs the launcher with its dialogs intercepted. SetUp must store company 0001
// first, because the receipt names it by code only. A test may change the receipt freely: gtest
// builds a new fixture for each test.
class GeneralReceiptTest : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // the workstation's store is 01; the municipality table comes filled:
        // 41 06902 is Curitiba
        city = value(u"SELECT NomeMunic FROM tbMunicipio WHERE UF = '41' AND Munic = '06902'"_s).toString();
        // CODCGC is stored as bare digits, while the page is expected to show 12.345.678/0001-95.
        // idEstado and idCidade repeat the pair queried above, so the date line must open with the
        // name held in city.
        insertRow(u"Empresas"_s, {{u"CODEMP"_s, u"0001"_s}, {u"RAZSOC"_s, u"LOJAS MARLUNE LTDA"_s}, {u"CODCGC"_s, u"12345678000195"_s},
                                  {u"INSEST"_s, u"9012"_s}, {u"IM"_s, u"345"_s}, {u"ENDCOM"_s, u"RUA XV"_s}, {u"Numero"_s, u"100"_s},
                                  {u"BAIRRO"_s, u"CENTRO"_s}, {u"FONE01"_s, u"41999998888"_s}, {u"FONE02"_s, u"4133334444"_s},
                                  {u"EMAIL"_s, u"loja@example.com"_s}, {u"idEstado"_s, u"41"_s}, {u"idCidade"_s, u"06902"_s}});
    }
    QString pdfOf(const GeneralReceipt& r)
    {
        const QString pdf = QDir(folder()).filePath(u"recibo.pdf"_s);
        report::writePdf(GeneralReceiptDocument(nucleo(), r), pdf, 300);
        // simplified() turns line breaks and runs of spaces into single spaces, so an expected
        // phrase still matches where the page wraps it.
        return reporttest::pdfText(pdf).simplified();
    }
    QString city;
    GeneralReceipt receipt{u"000123"_s, u"JOAO DA SILVA"_s, u"REFERENTE AO ALUGUEL DE MARÇO"_s, QDate(2027, 3, 5),
                           Money::fromCents(123456), u"0001"_s};
};

TEST_F(GeneralReceiptTest, ThePageCarriesTheCompanyTheAmountAndTheDate)
{
    EXPECT_EQ(ReceiptDateLine(u"CURITIBA"_s, QDate(2027, 3, 5)), u"CURITIBA, 05 de Março de 2027."_s);
    // With an empty city the expected ", 05 de Março de 2027." would match after any town's name,
    // so the test stops here instead.
    ASSERT_FALSE(city.isEmpty());
    const QString text = pdfOf(receipt);
    for (const QString& expected : {u"RECIBO"_s, u"Nº 000123"_s, u"*1.234,56*"_s, u"JOAO DA SILVA"_s, u"A IMPORTÂNCIA DE"_s,
                                    u"REFERENTE AO ALUGUEL DE MARÇO"_s, city + u", 05 de Março de 2027."_s,
                                    u"CNPJ:12.345.678/0001-95 IE:9012 IM:345"_s, u"RUA XV 100 CENTRO"_s, u"Email:loja@example.com"_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(u"UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS***"_s)) << text.toStdString();
    EXPECT_TRUE(responder->texts().isEmpty());
}

TEST_F(GeneralReceiptTest, ABrokenLogoIsReportedAndAnUnknownCompanyRefused)
{
    const QString broken = QDir(folder()).filePath(u"logo.png"_s);
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists and opens, but its bytes are no picture; the receipt must still be drawn,
    // with one message.
    f.write("not a picture");
    f.close();
    setParameter(u"GeralImagemRecibo"_s, broken);
    EXPECT_TRUE(pdfOf(receipt).contains(u"RECIBO"_s));
    ASSERT_EQ(responder->texts().size(), 1);
    EXPECT_TRUE(responder->lastText().startsWith(u"Ocorreu algum Tipo de Erro ao Tentar Carregar Wallpaper: \r\n"_s));
    EXPECT_TRUE(responder->lastText().endsWith(u"Tente Novamente!!!"_s));

    receipt.company = u"0009"_s;
    EXPECT_THROW(GeneralReceiptDocument(nucleo(), receipt), std::runtime_error);
}

TEST_F(GeneralReceiptTest, PrintingChoosesThePrinterThenPreviews)
{
    QStringList shown;
    // Nothing is executed here, so the test cannot block on a modal dialog. The preview follows
    // even though the printer dialog got no answer.
    pickers::shower() = [&](QDialog& d) {
        shown << d.objectName();
        if (auto* preview = qobject_cast<reportui::ReportPreview*>(&d)) {
            EXPECT_EQ(preview->pageCount(), 1);
        }
    };
    pickers::PrintGeneralReceipt(nucleo(), receipt);
    // The shower is program-wide and the one above refers to the local list, so the modal default
    // goes back before the test ends.
    pickers::shower() = [](QDialog& d) { d.exec(); };
    EXPECT_EQ(shown, (QStringList{u"TfrmSelecionaImpressora"_s, u"TfrmrelReciboGeral"_s}));
}
