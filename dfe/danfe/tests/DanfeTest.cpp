/*
 * Checks printed fiscal notes in two ways: as a report::Document in memory, whose items give text,
 * rectangle and style, and as a PDF file read back through its text, its page images and its bar
 * codes. The tests of the A4 sheet start from nfe(), which builds and writes a fixture note and
 * then adds its protocol; each test changes that note or the settings and draws afterwards.
 * Expected counts build on what the fixture already holds, so several tests first assert that
 * number. PDFs, pictures and page images go to temporary directories that are deleted when their
 * objects leave scope, so these must outlive the reading.
 */
#include "Fixtures.h"
#include "PdfTools.h"

#include "dfe/danfe/DanfceRoll.h"
#include "dfe/danfe/DanfeA4.h"
#include "report/Renderer.h"

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace fscDANFE;
using fscNFe::TNFe;

namespace {

// Adds extraItems to the items the fixture already has, so det.Count() ends above extraItems.
// ASSERT_TRUE needs a void function and returns only from this one: after a failed write the
// calling test is marked failed but runs on, with a note that has no protocol.
void nfe(TNFe& n, int extraItems) {
    fixtures::buildNFe(n);
    for (int i = 0; i < extraItems; ++i) {
        // The first argument differs for each item, from "500" upwards.
        auto& item = fixtures::addItem(n, std::to_string(500 + i).c_str(), "3.50", "2");
        item.imposto.ICMS.CST = fscConversao::cst40;
    }
    ASSERT_TRUE(fixtures::write(n).ok);
    n.procNFe.cStat = 100;
    n.procNFe.nProt = "135240000012345";
    // Printed right after the protocol number, as "135240000012345 15/03/2024 10:31:05", which the
    // first test looks for.
    n.procNFe.dhRecbto = dfe::DateTime(2024, 3, 15, 10, 31, 5);
}

// The Id of a note is "NFe" followed by the access key; dropping three characters leaves the key
// that the file name and the bar code carry. An Id shorter than three characters makes substr
// throw std::out_of_range.
QString key(const TNFe& n) { return QString::fromStdString(n.infNFe.Id.substr(3)); }

}  // namespace

TEST(Danfe, FortyItemsTakeTwoNumberedSheetsEachWithTheKeysBarCode) {
    TNFe n;
    // Built first to learn how many items the fixture brings, so that the second note gets exactly
    // what is missing to 40. It serves again at the end as the short note.
    nfe(n, 0);
    const int extra = 40 - n.det.Count();
    ASSERT_GT(extra, 0);
    TNFe full;
    nfe(full, extra);
    ASSERT_EQ(full.det.Count(), 40);

    QTemporaryDir dir;
    TDanfeDatasetSettings s;
    s.setPathPDF(dir.path());
    const QString pdf = WriteDanfePdf(full, s);
    EXPECT_EQ(pdf, dir.path() + '/' + key(full) + QStringLiteral("-nfe.pdf"));
    const QStringList pngs = reporttest::renderPdf(pdf, dir.filePath(QStringLiteral("danfe")), 200);
    ASSERT_EQ(pngs.size(), 2);
    // The whole list is compared, so each page must yield exactly one code: a missing one, a
    // second one or another key fails.
    for (const QString& png : pngs)
        EXPECT_EQ(reporttest::readCodes(png), QStringList{QStringLiteral("CODE-128:") + key(full)}) << png.toStdString();
    // Pages are parted by form feeds; skipping empty parts keeps a feed after the last page from
    // counting as a page. The size is asserted before pages[0] and pages[1] are read.
    const QStringList pages = reporttest::pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("FL. 1/2")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("FL. 2/2")));
    // Runs of blanks and line breaks become one space, so a phrase is found even where the
    // extracted text breaks it.
    const QString first = pages[0].simplified();
    for (const char* expected : {"PROTOCOLO DE AUTORIZAÇÃO DE USO", "135240000012345 15/03/2024 10:31:05", "CLIENTE DE TESTE S/A",
                                 "11.444.777/0001-61", "VENDA DE MERCADORIA"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_TRUE(first.contains(QStringLiteral("DADOS ADICIONAIS")));
    // Saves the first sheet for viewing when the variable names a directory; no expectation
    // depends on it.
    if (qEnvironmentVariableIsSet("DANFE_WRITE_SCREENS"))
        report::renderPage(DanfeDocument(full, s), 0, 110).save(qEnvironmentVariable("DANFE_WRITE_SCREENS") + "/danfe.png");

    // Every sheet carries the watermark of a homologation note, turned.
    const report::Document doc = DanfeDocument(full, s);
    for (const report::Page& page : doc.pages) {
        // The first turned item is taken for the watermark. The assertion that follows must stop
        // the test when there is none, as end() cannot be dereferenced.
        const auto mark = std::find_if(page.items.begin(), page.items.end(), [](const report::Item& it) { return it.rotation != 0; });
        ASSERT_NE(mark, page.items.end());
        EXPECT_TRUE(mark->text.startsWith(QStringLiteral("NFe sem Valor Fiscal - HOMOLOGAÇÃO")));
    }

    // A short note takes one sheet.
    const report::Document one = DanfeDocument(n, s);
    EXPECT_EQ(one.pages.size(), 1);
    // Changes n itself, so it comes after the last use of n as a valid note for the sheet.
    n.ide.mod = 65;
    EXPECT_THROW(DanfeDocument(n, s), std::invalid_argument);
}

// Carrier, vehicle, volume, invoice, instalment, the complementary
// information and the taxpayer's observations are on the first sheet, as
// the note gives them.
TEST(Danfe, TheFirstSheetCarriesTheTransportBillingAndAdditionalInformation) {
    TNFe n;
    nfe(n, 0);
    // A reference into n, filled after nfe() has written the note: the sheet must show the object
    // as it stands when drawn. Some values are expected in another form than given here, such as
    // "Jundiaí" as "JUNDIAI" and the carrier's CNPJ with its punctuation.
    auto& t = n.transp;
    t.modFrete = fscConversaoNFe::mfContaDestinatario;
    t.transporta.CNPJCPF = "11444777000161";
    t.transporta.xNome = "TRANSPORTADORA RAPIDA LTDA";
    t.transporta.IE = "110042490114";
    t.transporta.xEnder = "RODOVIA DOS BANDEIRANTES KM 20";
    t.transporta.xMun = "Jundiaí";
    t.transporta.UF = "SP";
    t.veicTransp.placa = "ABC1D23";
    t.veicTransp.UF = "SP";
    t.veicTransp.RNTC = "12345678";
    // The counts further down start from this one volume, and likewise from the single instalment
    // asserted below.
    ASSERT_EQ(t.vol.Count(), 1);
    t.vol[0].marca = "QUORVEL";
    t.vol[0].nVol = "1/2";
    ASSERT_EQ(n.cobr.dup.Count(), 1);
    ASSERT_EQ(n.infAdic.obsCont.Count(), 1);

    QTemporaryDir dir;
    TDanfeDatasetSettings s;
    s.setPathPDF(dir.path());
    const QString pdf = WriteDanfePdf(n, s);
    const QStringList pages = reporttest::pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 1);
    const QString first = pages[0].simplified();
    for (const char* expected :
         {// carrier and vehicle
          "TRANSPORTADOR / VOLUMES TRANSPORTADOS", "TRANSPORTADORA RAPIDA LTDA", "1 - DESTINATARIO", "12345678", "ABC1D23",
          "RODOVIA DOS BANDEIRANTES KM 20", "JUNDIAI", "110042490114",
          // the volume: quantity, species, brand, numbering and weights of three decimals
          "CAIXA", "QUORVEL", "1/2", "4,250", "3,500",
          // invoice and instalment
          "FATURA", "DADOS DA FATURA", "1234", "535,29", "DUPLICATAS", "001", "15/04/2024",
          // additional information
          "INFORMAÇÕES COMPLEMENTARES", "Pedido: PED-778", "Documento emitido em ambiente de testes"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(expected))) << expected << "\n" << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("11.444.777/0001-61")));
    if (qEnvironmentVariableIsSet("DANFE_WRITE_SCREENS"))
        report::renderPage(DanfeDocument(n, s), 0, 110).save(qEnvironmentVariable("DANFE_WRITE_SCREENS") + "/danfe-blocos.png");

    // Three volumes take three rows; five instalments two rows of the four
    // slots; the box of the first sheet holds sixty (the rest continue
    // after the items).
    auto slotsAndRows = [&](const TNFe& note, const QString& caption) {
        // Laid out anew at each call, so volumes and instalments added since the last call are
        // counted. Each row or slot prints its caption once, so items whose text equals the
        // caption give the number of slots on the first sheet.
        const report::Document doc = DanfeDocument(note, s);
        int count = 0;
        for (const report::Item& it : doc.pages[0].items)
            count += it.text == caption;
        return count;
    };
    // Another name for n, not a copy: what is added stays for the checks after it.
    TNFe& more = n;
    // The fixture's one volume and these two make three.
    for (int i = 0; i < 2; ++i)
        more.transp.vol.New().esp = "FARDO";
    EXPECT_EQ(slotsAndRows(more, QStringLiteral("PESO BRUTO")), 3);
    // Four more instalments after the fixture's one make five, numbered "002" to "005" by padding
    // i + 1 to three digits.
    for (int i = 1; i < 5; ++i) {
        auto& d = more.cobr.dup.New();
        d.nDup = QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')).toStdString();
        d.vDup = fixtures::m("1");
    }
    EXPECT_EQ(slotsAndRows(more, QStringLiteral("Nº DUPLICATA")), 5);
    // Adds 56, from the 6th to the 61st: one more than the first sheet holds, so the count must
    // stop at 60.
    for (int i = 5; i < 61; ++i)
        more.cobr.dup.New().nDup = std::to_string(i + 1);
    EXPECT_EQ(slotsAndRows(more, QStringLiteral("Nº DUPLICATA")), 60);
}

// Twenty-five lines of complementary information: ten in the box of the
// first sheet, the rest continued after the items on the next one.
TEST(Danfe, AdditionalInformationBeyondTheBoxContinuesOnTheNextSheet) {
    TNFe n;
    nfe(n, 0);
    // Observations are printed with the complementary information and would take lines of the box,
    // moving the point where it is full.
    n.infAdic.obsCont.Clear();
    std::string text;
    // Each line has 75 characters (5 + 3 + 67) and ends with the semicolon that parts lines.
    // Numbering from 101 keeps all labels the same length, so none is found inside another, as
    // "LINHA1" would be in "LINHA10".
    for (int i = 1; i <= 25; ++i)
        text += "LINHA" + std::to_string(100 + i) + std::string(67, 'x') + ";";
    n.infAdic.infCpl = text;
    TDanfeDatasetSettings s;
    const report::Document doc = DanfeDocument(n, s);
    ASSERT_EQ(doc.pages.size(), 2);
    auto onPage = [&](int page, const QString& what) {
        for (const report::Item& it : doc.pages[page].items)
            if (it.text.contains(what))
                return true;
        return false;
    };
    EXPECT_TRUE(onPage(0, QStringLiteral("LINHA101")));
    // This line and the next fix the limit at ten: LINHA110 is the last in the box and LINHA111
    // must not be on the first sheet.
    EXPECT_TRUE(onPage(0, QStringLiteral("LINHA110")));
    EXPECT_FALSE(onPage(0, QStringLiteral("LINHA111")));
    EXPECT_TRUE(onPage(1, QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES")));
    EXPECT_TRUE(onPage(1, QStringLiteral("LINHA111")));
    EXPECT_TRUE(onPage(1, QStringLiteral("LINHA125")));
}

// Compares the rectangle of every item on every page with an A4 sheet of 210 by 297 millimetres,
// under default settings and with texts that are hard to break.
TEST(Danfe, EveryTextStaysOnItsSheet) {
    TNFe n;
    nfe(n, 30);
    // Neither this text nor the 3000 letters below has a space, so breaking between words alone
    // would not fit them.
    n.det[0].prod.xProd = std::string(400, 'W');
    n.infAdic.infCpl = std::string(3000, 'X');
    TDanfeDatasetSettings s;
    const report::Document doc = DanfeDocument(n, s);
    for (const report::Page& p : doc.pages)
        for (const report::Item& it : p.items) {
            EXPECT_GE(it.rect.left(), 0.0);
            EXPECT_GE(it.rect.top(), 0.0);
            EXPECT_LE(it.rect.right(), 210.0);
            EXPECT_LE(it.rect.bottom(), 297.0) << it.text.left(40).toStdString();
        }
}

// The component's margins (centimetres) give the printable area of every
// sheet; the layout is scaled into it at one scale, letters too.
TEST(Danfe, SheetsFillTheAreaTheMarginsLeave) {
    TNFe n;
    nfe(n, 30);
    TDanfeDatasetSettings plain;
    // Margins of 6 mm leave 198 by 285 mm, the area to which the scale k below refers; this
    // document is the unscaled reference.
    plain.MargemEsquerda = 0.6;
    plain.MargemDireita = 0.6;
    plain.MargemSuperior = 0.6;
    plain.MargemInferior = 0.6;
    const report::Document reference = DanfeDocument(n, plain);

    TDanfeDatasetSettings s;
    s.MargemEsquerda = 2.0;
    s.MargemDireita = 1.0;
    s.MargemSuperior = 1.5;
    s.MargemInferior = 1.0;
    const report::Document doc = DanfeDocument(n, s);
    // Pages and items are paired by index with the reference, so both counts must agree before any
    // item is compared.
    ASSERT_EQ(doc.pages.size(), reference.pages.size());
    // The margins leave 180 by 272 mm, so the ratios are 180 / 198 = 0.909 and 272 / 285 = 0.954.
    // The smaller one rules, here the width, and applies to both directions and to the letters.
    const double k = std::min((210.0 - 30.0) / 198.0, (297.0 - 25.0) / 285.0);
    // Starts at the far edges so that any item lowers them.
    double minLeft = 210, minTop = 297;
    for (int i = 0; i < doc.pages.size(); ++i) {
        const report::Page& page = doc.pages[i];
        ASSERT_EQ(page.items.size(), reference.pages[i].items.size());
        for (int j = 0; j < page.items.size(); ++j) {
            const report::Item& it = page.items[j];
            const report::Item& was = reference.pages[i].items[j];
            if (it.rotation != 0)
                continue;  // the watermark is centred on the sheet
            EXPECT_GE(it.rect.left(), 20.0 - 1e-6);
            EXPECT_GE(it.rect.top(), 15.0 - 1e-6);
            EXPECT_LE(it.rect.right(), 200.0 + 1e-6);
            EXPECT_LE(it.rect.bottom(), 287.0 + 1e-6);
            EXPECT_NEAR(it.rect.width(), was.rect.width() * k, 1e-6);
            EXPECT_NEAR(it.style.pointSize, was.style.pointSize * k, 1e-9);
            minLeft = std::min(minLeft, it.rect.left());
            minTop = std::min(minTop, it.rect.top());
        }
    }
    // The bounds in the loop would also hold for a layout drawn too far in; this requires it to
    // begin right at the left and top margins. The bottom is not required to be reached: 285 mm at
    // 0.909 is about 259 of the 272 available.
    EXPECT_NEAR(minLeft, 20.0, 1e-6);
    EXPECT_NEAR(minTop, 15.0, 1e-6);

    s.MargemEsquerda = -0.1;
    EXPECT_THROW(DanfeDocument(n, s), std::invalid_argument);
    // Two margins of 100 mm leave only 10 mm of width, which is refused just like a negative
    // margin.
    s.MargemEsquerda = 10.0;
    s.MargemDireita = 10.0;
    EXPECT_THROW(DanfeDocument(n, s), std::invalid_argument);
}

namespace {

// The pixels of the page image that are the logo's own colour.
int logoPixels(const QString& pdf, const QString& prefix) {
    const QStringList pngs = reporttest::renderPdf(pdf, prefix, 100);
    // With no page rendered the result is -1, which fails both the check for more than 50 pixels
    // and the one for exactly 0, so it cannot pass for a page without a logo.
    if (pngs.isEmpty())
        return -1;
    const QImage page(pngs.first());
    int n = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // The range encloses the picture's colour, 230, 20, 160, with some room for scaling;
            // the two must be changed together.
            n += c.red() > 200 && c.green() < 60 && c.blue() > 120 && c.blue() < 200 ? 1 : 0;
        }
    return n;
}

}  // namespace

// The issuer's logo, when set, is drawn on the A4 DANFE (beside the name or
// over the whole issuer box) and on the DANFCe; a logo file that does not
// load prints none, and without one nothing of its colour is on the page.
TEST(Danfe, TheLogoSetIsDrawnOnTheSheetAndTheRoll) {
    QTemporaryDir dir;
    QImage picture(120, 60, QImage::Format_RGB32);
    picture.fill(QColor(230, 20, 160));
    const QString logoFile = dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(picture.save(logoFile));
    TNFe a4;
    nfe(a4, 0);
    TNFe roll;
    fixtures::buildNFCe(roll);
    ASSERT_TRUE(fixtures::write(roll).ok);
    // One way of setting the logo, tried on both the sheet and the roll; drawn tells whether its
    // colour must appear.
    struct Case {
        const char* name;
        QString logo;
        bool expanded;
        bool drawn;
    };
    const Case cases[] = {{"no logo", QString(), false, false},
                          {"beside the name", logoFile, false, true},
                          {"expanded", logoFile, true, true},
                          {"a file that does not load", dir.filePath(QStringLiteral("none.png")), false, false}};
    int beside = 0, expanded = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool sheet : {true, false}) {
            TDanfeDatasetSettings s;
            // A new directory for each drawing keeps its PDF and page images apart from those of
            // the other cases.
            QTemporaryDir out;
            s.setPathPDF(out.path());
            s.Logo = c.logo;
            s.ExpandeLogoMarca = c.expanded;
            QString pdf;
            try {
                pdf = sheet ? WriteDanfePdf(a4, s) : WriteDanfcePdf(roll, s);
            } catch (const std::exception& e) {
                // the datasets refuse a logo file they cannot read
                EXPECT_FALSE(c.drawn) << e.what();
                // No PDF exists after an exception, so there are no pixels to count.
                continue;
            }
            const int pixels = logoPixels(pdf, out.filePath(QStringLiteral("page")));
            if (c.drawn) {
                EXPECT_GT(pixels, 50) << (sheet ? "DANFE" : "DANFCe");
            } else {
                EXPECT_EQ(pixels, 0) << (sheet ? "DANFE" : "DANFCe");
            }
            // Only the sheet's counts are kept, for the comparison after the loops; the
            // conditional picks which of the two variables is assigned.
            if (sheet && c.drawn)
                (c.expanded ? expanded : beside) = pixels;
        }
    }
    EXPECT_GT(expanded, beside);
}

// The issuer's phone under its caption "TEL:"; NCM and CFOP whole in a row
// made tall by a long description.
TEST(Danfe, IssuerPhoneCaptionAndCodesKeptWhole) {
    TNFe n;
    nfe(n, 0);
    // "CAMISA LONGA" has 12 characters and replaces as many, so the description keeps its length
    // of 400.
    n.det.Items(0).prod.xProd = std::string(400, 'X').replace(0, 12, "CAMISA LONGA");
    QTemporaryDir dir;
    TDanfeDatasetSettings s;
    s.setPathPDF(dir.path());
    // Read before the second drawing, which uses the same note and directory and therefore the
    // same file name.
    const QString plain = reporttest::pdfText(WriteDanfePdf(n, s));
    EXPECT_FALSE(plain.contains(QStringLiteral("DATA / HORA DA IMPRESSÃO")));
    // the footer: the system at the right, the moment and the user at the left
    s.Sistema = QStringLiteral("QUORVEL RETAIL");
    s.Usuario = QStringLiteral("MARIA CAIXA");
    const QString text = reporttest::pdfText(WriteDanfePdf(n, s));
    EXPECT_TRUE(text.contains(QStringLiteral("QUORVEL RETAIL"))) << text.toStdString();
    // Only the date is compared, as the time of printing differs from run to run.
    EXPECT_TRUE(text.contains(QStringLiteral("DATA / HORA DA IMPRESSÃO: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" - MARIA CAIXA"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("TEL: (11)3333-4444"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Fone:")));
    EXPECT_TRUE(text.contains(QStringLiteral("61091000"))) << text.toStdString();
    // The code may be printed with or without its point, but not broken across lines.
    EXPECT_TRUE(text.contains(QStringLiteral("5.102")) || text.contains(QStringLiteral("5102"))) << text.toStdString();
}

// The sheet's own settings: letters (family, bold values and their size),
// the watermark picture and the shaded second item lines.
TEST(Danfe, TheSheetsSettingsChangeWhatIsDrawn) {
    TNFe n;
    nfe(n, 3);
    ASSERT_GE(n.det.Count(), 4);
    QTemporaryDir dir;
    QImage mark(40, 40, QImage::Format_RGB32);
    mark.fill(Qt::gray);
    const QString markFile = dir.filePath(QStringLiteral("marca.png"));
    ASSERT_TRUE(mark.save(markFile));
    const auto texts = [](const report::Document& d) {
        QList<report::Item> out;
        for (const report::Item& it : d.pages.first().items)
            if (it.kind == report::Item::Text && !it.text.isEmpty())
                out << it;
        return out;
    };
    const auto count = [](const report::Document& d, const std::function<bool(const report::Item&)>& pick) {
        int c = 0;
        for (const report::Item& it : d.pages.first().items)
            c += pick(it) ? 1 : 0;
        return c;
    };
    TDanfeDatasetSettings plain;
    const report::Document before = DanfeDocument(n, plain);
    // the default letters are Times New Roman, the memos' fixed pitch kept
    for (const report::Item& it : texts(before))
        EXPECT_TRUE(it.style.family == QStringLiteral("Times New Roman") || it.style.family.contains(QStringLiteral("Mono")))
            << it.text.toStdString() << " " << it.style.family.toStdString();
    // A filled frame without an outline is a shaded row; frames drawn with a pen do not count.
    const auto shaded = [](const report::Item& it) { return it.kind == report::Item::Frame && it.filled && it.penWidth == 0.0; };
    const auto pictures = [](const report::Item& it) { return it.kind == report::Item::Picture; };
    // With none of either kind before, whatever is counted afterwards comes from the settings.
    EXPECT_EQ(count(before, shaded), 0);
    EXPECT_EQ(count(before, pictures), 0);

    TDanfeDatasetSettings s;
    s.Fonte.Nome = TDanfeDatasetSettings::nfArial;
    s.Fonte.Negrito = true;
    s.MarcadAgua = markFile;
    s.AlternaCoresProdutos = true;
    const report::Document after = DanfeDocument(n, s);
    // Every second item is shaded, and the integer division leaves out an odd last one: 4 items
    // give 2, 5 also give 2. The count reads the first page only, so the items must all be there.
    EXPECT_EQ(count(after, shaded), n.det.Count() / 2);
    EXPECT_EQ(count(after, pictures), 1);
    bool boldValue = false;
    for (const report::Item& it : texts(after)) {
        // Fixed pitch texts keep their family whatever letters are set, so they are left out.
        if (!it.style.family.contains(QStringLiteral("Mono"))) {
            EXPECT_EQ(it.style.family, QStringLiteral("Arial")) << it.text.toStdString();
        }
        // One bold item with this value is enough; the loop goes on to check the family of the
        // others.
        boldValue = boldValue || (it.text == QStringLiteral("VENDA DE MERCADORIA") && it.style.bold);
    }
    EXPECT_TRUE(boldValue);
    // the note still fits its one sheet
    EXPECT_EQ(after.pages.size(), before.pages.size());
}
