/*
 * Checks the consumer note's receipt as a PDF, as a laid-out page, as ESC/POS bytes and as plain
 * roll lines. The tests start from the same fixture note, marked as authorised by nfce, then
 * change a setting or a field and look for the effect in the output. The PDF tests also render the
 * page to a picture and read its QR code back, so the symbol must be legible and not merely
 * present. Two environment variables make the tests write files of their own: a screen picture for
 * the eye and a new golden file of the printer bytes.
 */
#include "Fixtures.h"
#include "PdfTools.h"

#include "dfe/danfe/DanfceRoll.h"
#include "dfe/danfe/FscNFeDANFEFR.h"
#include "report/Renderer.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace fscDANFE;
using fscNFe::TNFe;
using report::Align;

namespace {

// ASSERT_TRUE returns from the function it stands in, which therefore has to be void. A failed
// write ends this helper but not the test that called it.
void nfce(TNFe& n) {
    fixtures::buildNFCe(n);
    ASSERT_TRUE(fixtures::write(n).ok);
    // Status 100 with a protocol number and a receipt time makes the note count as authorised.
    // Tests that need an unsent note clear procNFe or set its status back to 0.
    n.procNFe.cStat = 100;
    n.procNFe.nProt = "135240000012345";
    n.procNFe.dhRecbto = dfe::DateTime(2024, 3, 15, 10, 31, 5);
}

// The Id is the access key behind a prefix of three letters, "NFe". An Id shorter than three
// characters would make substr throw.
QString key(const TNFe& n) { return QString::fromStdString(n.infNFe.Id.substr(3)); }

// A file that can't be opened reads as empty, so a missing golden file shows up as a difference in
// the comparison and not as an error of its own.
QByteArray readFile(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Follows the receipt to its end: the file's name, the single page, the code read from the
// rendered picture, and the printed texts.
TEST(Danfce, PdfUnderTheKeysNameGivesBackTheQrCodeText) {
    TNFe n;
    nfce(n);
    QTemporaryDir dir;
    TDanfeDatasetSettings s;
    s.setPathPDF(dir.path());
    const QString pdf = WriteDanfcePdf(n, s);
    EXPECT_EQ(pdf, dir.path() + '/' + key(n) + QStringLiteral("-nfe.pdf"));
    const QStringList pngs = reporttest::renderPdf(pdf, dir.filePath(QStringLiteral("danfce")));
    ASSERT_EQ(pngs.size(), 1);
    const QStringList codes = reporttest::readCodes(pngs[0]);
    // The reader puts "QR-Code:" before the content. Comparing the whole list also demands that no
    // second code is found on the page.
    EXPECT_EQ(codes, QStringList{QStringLiteral("QR-Code:") + QString::fromStdString(n.infNFeSupl.qrCode)});

    // simplified() makes one blank of each run of blanks and line breaks, so an expected text
    // matches even where the page wraps it.
    const QString text = reporttest::pdfText(pdf).simplified();
    for (const char* expected : {"DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR ELETRÔNICA", "CONSUMIDOR NÃO IDENTIFICADO",
                                 "Troco R$", "2,13", "QTD. TOTAL DE ITENS 003", "VALOR TOTAL R$ 67,87",
                                 "Protocolo de Autorização: 135240000012345", "Data de Autorização 15/03/2024 10:31:05",
                                 "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO", "SEM VALOR FISCAL", "Cartão de Crédito",
                                 "FORMA DE PAGAMENTO", "Consulte pela Chave de Acesso em"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // Writes the rendered receipt for a person to look at; nothing is checked against it, and
    // normal runs skip it.
    if (qEnvironmentVariableIsSet("DANFE_WRITE_SCREENS"))
        report::renderPage(DanfceDocument(n, s), 0, 200).save(qEnvironmentVariable("DANFE_WRITE_SCREENS") + "/danfce.png");

    // Model 55 is the ordinary NF-e, which has no roll layout, so the line builder has to refuse
    // it. This stands last because it changes the note.
    n.ide.mod = 55;
    EXPECT_THROW(DanfceLines(n, s), std::invalid_argument);
}

// The roll's page is as wide as LarguraBobina, pixels at 96 per inch in
// whole millimetres: 302 gives 80 mm, 219 gives 58 mm; a roll too narrow for
// its lines is refused.
TEST(Danfce, ThePageIsAsWideAsTheRollsWidthInPixels) {
    TNFe n;
    nfce(n);
    TDanfeDatasetSettings s;
    struct Case {
        int pixels;
        double mm;
    };
    // 283 pixels are 283 / 96 * 25.4 = 74.9 mm, rounded to 75. Mm80 is passed each time, so the
    // widths of 58 and 75 mm show that LarguraBobina overrules that argument.
    for (const Case c : {Case{302, 80.0}, Case{219, 58.0}, Case{283, 75.0}}) {
        TFscNFeDANFCEClass roll;
        roll.LarguraBobina = c.pixels;
        EXPECT_DOUBLE_EQ(DanfceDocument(n, s, report::RollWidth::Mm80, &roll).pageSizeMm.width(), c.mm) << c.pixels;
        // The cancellation layout must follow the same width rule as the sale layout.
        EXPECT_DOUBLE_EQ(DanfceCancellationDocument(n, s, report::RollWidth::Mm80, &roll).pageSizeMm.width(), c.mm) << c.pixels;
    }
    TFscNFeDANFCEClass narrow;
    // 100 pixels are about 26 mm.
    narrow.LarguraBobina = 100;
    EXPECT_THROW(DanfceDocument(n, s, report::RollWidth::Mm80, &narrow), std::invalid_argument);
}

// The issuer's lines: centred without a logo; left-justified under the
// logo, or beside it at the left with ImprimeLogoLateral.
TEST(Danfce, TheLogoStandsOverOrBesideTheIssuersLines) {
    TNFe n;
    nfce(n);
    QTemporaryDir dir;
    // The picture is twice as wide as it is high, and is saved as a real file because the setting
    // takes a path.
    QImage mark(60, 30, QImage::Format_RGB32);
    mark.fill(Qt::darkGray);
    const QString logo = dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(mark.save(logo));
    struct Seen {
        const report::Item* picture = nullptr;
        const report::Item* cnpj = nullptr;
    };
    // Finds the first picture and the first text starting with "CNPJ: ", which stands for the
    // issuer's lines as a whole. The result points into the document's own items, so the document
    // must outlive it; that is why each one below is kept in a named variable.
    auto seen = [](const report::Document& d) {
        Seen out;
        for (const report::Item& it : d.pages.first().items) {
            if (it.kind == report::Item::Picture && !out.picture)
                out.picture = &it;
            if (it.kind == report::Item::Text && it.text.startsWith(QStringLiteral("CNPJ: ")) && !out.cnpj)
                out.cnpj = &it;
        }
        return out;
    };
    TDanfeDatasetSettings s;
    TFscNFeDANFCEClass roll;
    const report::Document plain = DanfceDocument(n, s, report::RollWidth::Mm80, &roll);
    ASSERT_TRUE(seen(plain).cnpj);
    // With no Logo set there must be no picture item at all, not an empty one.
    EXPECT_FALSE(seen(plain).picture);
    EXPECT_EQ(seen(plain).cnpj->style.align, Align::Center);

    s.Logo = logo;
    const report::Document over = DanfceDocument(n, s, report::RollWidth::Mm80, &roll);
    const Seen a = seen(over);
    ASSERT_TRUE(a.picture && a.cnpj);
    EXPECT_EQ(a.cnpj->style.align, Align::Left);
    // The left margin is at 4.0 mm, as the check of the sideways logo shows, so a picture starting
    // beyond 4.5 has been moved in from it.
    EXPECT_GT(a.picture->rect.left(), 4.5);                       // centred
    EXPECT_GE(a.cnpj->rect.top(), a.picture->rect.bottom());      // under it

    // Only the position changes here; the logo stays set from the step before.
    roll.ImprimeLogoLateral = true;
    const report::Document beside = DanfceDocument(n, s, report::RollWidth::Mm80, &roll);
    const Seen b = seen(beside);
    ASSERT_TRUE(b.picture && b.cnpj);
    EXPECT_DOUBLE_EQ(b.picture->rect.left(), 4.0);                 // at the left margin
    EXPECT_GE(b.cnpj->rect.left(), b.picture->rect.right());       // beside it
    // The CNPJ line starts above the picture's lower edge, so the two overlap in height. Together
    // with the check on the left edges this tells "beside" from "under and indented".
    EXPECT_LT(b.cnpj->rect.top(), b.picture->rect.bottom());
    EXPECT_EQ(b.cnpj->style.align, Align::Left);
}

// Compares the printer bytes with a stored file, then checks the commands and line widths by
// themselves, so that a wrongly renewed golden file can still be caught.
TEST(Danfce, EscPosOfTheRoll) {
    TNFe n;
    nfce(n);
    TDanfeDatasetSettings s;
    const QByteArray bytes = DanfceEscPos(n, s, report::RollWidth::Mm80);
    const QString golden = QStringLiteral(DANFE_TEST_DATA "/danfce-80mm.escpos");
    // With the variable set, the new bytes replace the golden file, and the comparison below then
    // passes by construction. The file object lives only in this block: its destructor closes and
    // flushes the file before readFile opens it again.
    if (qEnvironmentVariableIsSet("DANFE_WRITE_GOLDEN")) {
        QFile f(golden);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    EXPECT_EQ(bytes, readFile(golden)) << "the ESC/POS bytes of the DANFCe changed";

    // What the command set requires, independently of the golden file.
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x1B@\x1Bt\x03", 5)));
    // The closing command is GS V 66 0, feed and cut. The length is passed explicitly because the
    // literal's last byte is zero, where a conversion from a plain C string would stop.
    EXPECT_TRUE(bytes.endsWith(QByteArray("\x1DV\x42\x00", 4)));
    // The same text as in the PDF's symbol: the UTF-8 byte-order mark, then the note's QR text.
    const QByteArray qr = QByteArray("\xEF\xBB\xBF") + QByteArray::fromStdString(n.infNFeSupl.qrCode);
    // The GS ( k command that stores the symbol's data. Its length counts the three bytes 31 50 30
    // as well as the data, low byte first: 300 bytes of data give 303, sent as 2F 01.
    const QByteArray store = QByteArray("\x1D(k", 3) + char((qr.size() + 3) & 0xFF) + char((qr.size() + 3) >> 8) + "\x31\x50\x30" + qr;
    EXPECT_TRUE(bytes.contains(store));
    // On 48 columns the label takes 8 and the amount 4, which leaves 36 blanks between them.
    EXPECT_TRUE(bytes.contains(QByteArray("Troco R$") + QByteArray(48 - 8 - 4, ' ') + "2,13\n"));
    // No printed line is wider than the roll.
    QByteArray plain = bytes;
    // The QR data is taken out first. It isn't printed as text, and the loop below reads only the
    // low length byte of a GS ( k command, so it couldn't step over data of 256 bytes or more.
    plain.replace(store, "");
    for (const QByteArray& line : plain.split('\n')) {
        QByteArray visible;
        for (int i = 0; i < line.size(); ++i) {
            const unsigned char c = uchar(line[i]);
            // Steps over commands so that only printed characters are counted. The loop's own ++i
            // adds one to each step: ESC @ takes 2 bytes, the other short commands 3, and GS ( k
            // takes 5 plus the length in its fourth byte.
            if (c == 0x1B || c == 0x1D) {
                // ESC @ has no parameter; GS ( k carries its length.
                if (line.mid(i, 2) == QByteArray("\x1B@", 2))
                    i += 1;
                else
                    i += (line.mid(i, 2) == QByteArray("\x1D(", 2)) ? 4 + uchar(line[i + 3]) : 2;
                continue;
            }
            visible += char(c);
        }
        // The text is sent in a single-byte code page, so the number of bytes is the number of
        // columns.
        EXPECT_LE(visible.size(), 48) << visible.toStdString();
    }
    const QByteArray narrow = DanfceEscPos(n, s, report::RollWidth::Mm58);
    // The same line on the 32 columns of the narrow roll has 32 - 8 - 4 = 20 blanks.
    EXPECT_TRUE(narrow.contains(QByteArray("Troco R$") + QByteArray(32 - 8 - 4, ' ') + "2,13\n"));
}

// The roll's settings, each against the lines it changes.
TEST(Danfce, TheRollFollowsItsSettings) {
    // Flattens the lines to the notation of the table below: left and right parts joined by " | ",
    // and the lines beside a QR code as entries of their own after it.
    auto texts = [](const QList<RollLine>& lines) {
        QStringList out;
        for (const RollLine& l : lines) {
            out << (l.right.isEmpty() ? l.left : l.left + QStringLiteral(" | ") + l.right);
            out << l.beside;
        }
        return out;
    };
    // Looks for the text within one line at a time, so an expected text can't run over two lines.
    auto has = [](const QStringList& lines, const QString& what) {
        for (const QString& l : lines)
            if (l.contains(what))
                return true;
        return false;
    };
    // One row of the table: set changes the note, the settings or the roll before printing;
    // present must then occur in some line and absent in none. A null pointer leaves that check
    // out.
    struct Case {
        const char* what;
        std::function<void(TNFe&, TDanfeDatasetSettings&, TFscNFeDANFCEClass&)> set;
        const char* present;
        const char* absent;
    };
    const Case cases[] = {
        {"items printed", [](TNFe&, TDanfeDatasetSettings&, TFscNFeDANFCEClass&) {}, "001 101 PRODUTO 101", nullptr},
        {"items left out", [](TNFe&, TDanfeDatasetSettings&, TFscNFeDANFCEClass& r) { r.ImprimeItens = false; },
         "QTD. TOTAL DE ITENS | 003", "PRODUTO 101"},
        {"an item's discount",
         [](TNFe& n, TDanfeDatasetSettings&, TFscNFeDANFCEClass&) { n.det[0].prod.vDesc = fixtures::m("1.97"); },
         "Valor Líquido | 13,00", nullptr},
        {"no item discounts",
         [](TNFe& n, TDanfeDatasetSettings&, TFscNFeDANFCEClass& r) {
             // The item costs 3 x 4,99 = 14,97, so this discount would print a net value of 13,00.
             // With the switch off that line has to go although the discount is still in the note.
             n.det[0].prod.vDesc = fixtures::m("1.97");
             r.ImprimeDescAcrescItem = false;
         },
         nullptr, "Valor Líquido"},
        {"an item's surcharge",
         [](TNFe& n, TDanfeDatasetSettings&, TFscNFeDANFCEClass&) { n.det[0].prod.vOutro = fixtures::m("0.03"); },
         "Acréscimo | +0,03", nullptr},
        {"the trade name", [](TNFe&, TDanfeDatasetSettings& s, TFscNFeDANFCEClass&) { s.ImprimeNomeFantasia = true; },
         "LOJA TESTE", nullptr},
        {"one line an item", [](TNFe&, TDanfeDatasetSettings& s, TFscNFeDANFCEClass&) { s.ImprimeEmUmaLinha = true; },
         "001 101 PRODUTO 101 | 3 UN X 4,99 14,97", nullptr},
        {"the bar code as the product code",
         [](TNFe& n, TDanfeDatasetSettings& s, TFscNFeDANFCEClass&) {
             // The item gets a bar code of its own here, which must take the place of code 101 in
             // the printed line.
             n.det[0].prod.cEAN = "7891234567895";
             s.ImprimeCodigoEan = true;
         },
         "001 7891234567895 PRODUTO 101", nullptr},
        {"the consumer's copy of a note not yet authorised",
         [](TNFe& n, TDanfeDatasetSettings&, TFscNFeDANFCEClass& r) {
             // Clearing the protocol leaves the note unauthorised, and the offline form makes it a
             // contingency note. Without that form it would print as never sent, which is a case
             // further down.
             n.procNFe = {};
             n.ide.tpEmis = fscConversao::teOffLine;
             r.ViaDoConsumidor = true;
         },
         "Via Consumidor", "Protocolo de Autorização"},
        {"the company's copy in contingency",
         [](TNFe& n, TDanfeDatasetSettings&, TFscNFeDANFCEClass&) {
             // The same note as in the case above, but ViaDoConsumidor keeps its default, which
             // gives the establishment's copy.
             n.procNFe = {};
             n.ide.tpEmis = fscConversao::teOffLine;
         },
         "Pendente de Autorização", "Via Consumidor"},
        {"a note never sent", [](TNFe& n, TDanfeDatasetSettings&, TFscNFeDANFCEClass&) { n.procNFe = {}; },
         "NFC-E NÃO ENVIADA PARA SEFAZ", "3524 0311"},
        {"the change given apart",
         [](TNFe& n, TDanfeDatasetSettings&, TFscNFeDANFCEClass& r) {
             // The note's own change is removed, so the 4,50 printed can only come from the roll's
             // ValorTroco.
             n.pag.vTroco.reset();
             r.ValorTroco = fixtures::m("4.50");
         },
         "Troco R$ | 4,50", nullptr},
        {"a cancelled note", [](TNFe&, TDanfeDatasetSettings& s, TFscNFeDANFCEClass&) { s.NFeCancelada = true; },
         "NFC-e CANCELADA", nullptr},
        {"no approximate taxes", [](TNFe&, TDanfeDatasetSettings& s, TFscNFeDANFCEClass&) { s.ImprimeTributos = trbNenhum; },
         nullptr, "Tributos"},
        {"taxes apart",
         [](TNFe&, TDanfeDatasetSettings& s, TFscNFeDANFCEClass&) {
             s.ImprimeTributos = trbSeparadamente;
             // Federal 1,00 and state 2,00 add up to the total of 3,00; the municipal tax is left
             // unset and still prints, as 0,00.
             s.ValorTributosFederais = fixtures::m("1");
             s.ValorTributosEstaduais = fixtures::m("2");
         },
         "Total R$ 3,00 Federal R$ 1,00 Estadual R$ 2,00 Municipal R$ 0,00", nullptr},
        {"the payment by brand only",
         [](TNFe&, TDanfeDatasetSettings&, TFscNFeDANFCEClass& r) { r.DescricaoPagamentos = TDetSet(1u << icaBandeira); },
         nullptr, "Dinheiro"},
        {"the taxpayer's notes",
         [](TNFe& n, TDanfeDatasetSettings&, TFscNFeDANFCEClass&) {
             auto& o = n.infAdic.obsCont.New();
             o.xCampo = "Pedido";
             o.xTexto = "PED-1";
             // The ";" parts this text into two lines; both are checked after the table's own
             // checks.
             n.infAdic.infCpl = "Volte sempre;Troca em 7 dias";
         },
         "Pedido: PED-1", nullptr},
        // the layouts of "Tipo de Impressão"
        {"the standard layout: one line an item",
         [](TNFe&, TDanfeDatasetSettings& s, TFscNFeDANFCEClass& r) { ApplyDanfceLayout(DanfceLayoutOf(0), s, r); },
         "001 101 PRODUTO 101 | 3 UN X 4,99 14,97", nullptr},
        {"the reduced layout: no items",
         [](TNFe&, TDanfeDatasetSettings& s, TFscNFeDANFCEClass& r) { ApplyDanfceLayout(DanfceLayoutOf(1), s, r); },
         "QTD. TOTAL DE ITENS | 003", "PRODUTO 101"},
        {"the long-description layout: the whole description on its own lines",
         [](TNFe& n, TDanfeDatasetSettings& s, TFscNFeDANFCEClass& r) {
             n.det[0].infAdProd = "LOTE 42";
             // The item's additional information is switched off before the layout is applied, so
             // "LOTE 42" can appear only because the layout overrules that setting.
             s.ExibeInforAdicProduto = infNenhum;
             ApplyDanfceLayout(DanfceLayoutOf(2), s, r);
         },
         "LOTE 42", "PRODUTO 101 | 3 UN"},
        {"the school layout: no product codes",
         [](TNFe&, TDanfeDatasetSettings& s, TFscNFeDANFCEClass& r) { ApplyDanfceLayout(DanfceLayoutOf(3), s, r); },
         "001 PRODUTO 101 | 3 UN X 4,99 14,97", "101 PRODUTO 101"},
        {"an unknown layout is the standard one",
         [](TNFe&, TDanfeDatasetSettings& s, TFscNFeDANFCEClass& r) {
             // Items are switched off first, so the item line proves that the unknown number 7
             // really applied the standard layout instead of leaving the settings alone.
             r.ImprimeItens = false;
             ApplyDanfceLayout(DanfceLayoutOf(7), s, r);
         },
         "001 101 PRODUTO 101 | 3 UN X 4,99 14,97", nullptr},
        {"the QR code beside the consumer",
         [](TNFe&, TDanfeDatasetSettings&, TFscNFeDANFCEClass& r) { r.ImprimeQRCodeLateral = true; }, "CONSUMIDOR NÃO IDENTIFICADO",
         nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A new note, new settings and a new roll for each case keep one case's changes from
        // reaching the next.
        TNFe n;
        nfce(n);
        TDanfeDatasetSettings s;
        TFscNFeDANFCEClass roll;
        k.set(n, s, roll);
        const QList<RollLine> lines = DanfceLines(n, s, &roll);
        const QStringList t = texts(lines);
        if (k.present) {
            EXPECT_TRUE(has(t, QString::fromUtf8(k.present))) << t.join(u'\n').toStdString();
        }
        if (k.absent) {
            EXPECT_FALSE(has(t, QString::fromUtf8(k.absent))) << t.join(u'\n').toStdString();
        }
        // The flattened texts can't show whether the consumer stands beside the code or on a line
        // below it, so the QR line itself is looked up and its beside list read.
        if (roll.ImprimeQRCodeLateral) {
            const auto qr = std::find_if(lines.begin(), lines.end(), [](const RollLine& l) { return l.kind == RollLine::QrCode; });
            ASSERT_NE(qr, lines.end());
            EXPECT_TRUE(qr->beside.contains(QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO")));
        }
        // This case has more expected lines than the table has room for. contains() on the list
        // wants a whole line equal to the text, which proves the split at ";".
        if (QString::fromUtf8(k.what) == QLatin1String("the taxpayer's notes")) {
            EXPECT_TRUE(t.contains(QStringLiteral("Volte sempre")));
            EXPECT_TRUE(t.contains(QStringLiteral("Troca em 7 dias")));
        }
    }
}

// A cancelled run of the printout prints the roll's cancellation layout:
// no items or payments, "DOCUMENTO CANCELADO", the consumer, number and
// copy, the key and the QR code; a note without protocol status shows
// "NFC-E NÃO ENVIADA PARA SEFAZ" instead of its key whatever the form.
TEST(Danfce, CancelledRunPrintsTheCancellationLayout) {
    TNFe n;
    nfce(n);
    QTemporaryDir dir;
    TDanfeDatasetSettings s;
    s.setPathPDF(dir.path());
    s.NFeCancelada = true;
    const QString pdf = WriteDanfceCancellationPdf(n, s);
    // The suffix differs from the sale's "-nfe.pdf", so both files of one note can lie in the same
    // folder.
    EXPECT_EQ(pdf, dir.path() + '/' + key(n) + QStringLiteral("-cancelado-nfe.pdf"));
    const QString text = reporttest::pdfText(pdf).simplified();
    for (const char* expected : {"DANFE NFC-e - Documento Auxiliar", "da Nota Fiscal Eletrônica para Consumidor Final",
                                 "DOCUMENTO CANCELADO", "CONSUMIDOR NÃO IDENTIFICADO", "Número 000098765 - Série 002",
                                 "Via Estabelecimento", "CHAVE DE ACESSO", "NFC-e CANCELADA",
                                 "Protocolo de Autorização: 135240000012345 15/03/2024 10:31:05",
                                 "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // The headings of the sale's payment and total blocks must be gone.
    for (const char* absent : {"FORMA DE PAGAMENTO", "QTD. TOTAL DE ITENS"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent;
    const QStringList pngs = reporttest::renderPdf(pdf, dir.filePath(QStringLiteral("canc")));
    ASSERT_EQ(pngs.size(), 1);
    // The cancelled receipt carries the same QR text as the sale.
    EXPECT_EQ(reporttest::readCodes(pngs[0]), QStringList{QStringLiteral("QR-Code:") + QString::fromStdString(n.infNFeSupl.qrCode)});
    EXPECT_DOUBLE_EQ(DanfceCancellationDocument(n, s).pageSizeMm.width(), 80.0);

    // The printout's cancelled print takes that layout; its sale print the sale's.
    struct Recorder : report::PageOutput {
        // Printed and previewed documents go into the same list, so the test doesn't depend on
        // which of the two the printout chooses.
        QList<report::Document> docs;
        void print(const report::Document& d, const QString&, int) override { docs.append(d); }
        void preview(const report::Document& d) override { docs.append(d); }
    } out;
    TFscNFeDANFEFR printout;
    printout.Saida = &out;
    // The cancelled print comes first on purpose: the sale printed after it by the same object
    // must not keep the cancellation layout.
    printout.ImprimirDANFECancelada(&n);
    printout.ImprimirDANFE(&n);
    ASSERT_EQ(out.docs.size(), 2);
    // Wants an item whose whole text equals the given one, on the first page only.
    auto says = [](const report::Document& d, const QString& what) {
        for (const report::Item& it : d.pages[0].items)
            if (it.text == what)
                return true;
        return false;
    };
    EXPECT_TRUE(says(out.docs[0], QStringLiteral("DOCUMENTO CANCELADO")));
    EXPECT_FALSE(says(out.docs[1], QStringLiteral("DOCUMENTO CANCELADO")));
    EXPECT_TRUE(says(out.docs[1], QStringLiteral("FORMA DE PAGAMENTO")));
    // the cancellation's consumer: the identification and the name on one
    // line; the sale's: the name on a line of its own
    {
        // A copy of the recipient, put back at the end of the block so that the checks after it
        // see the note's own consumer.
        const auto kept = n.dest;
        n.dest.idEstrangeiro = "AB123456";
        n.dest.xNome = "JOHN SMITH";
        EXPECT_TRUE(says(DanfceCancellationDocument(n, s), QStringLiteral("CONSUMIDOR ID Estrangeiro: AB123456 JOHN SMITH")));
        EXPECT_TRUE(says(DanfceDocument(n, s), QStringLiteral("CONSUMIDOR Id. Estrangeiro: AB123456")));
        // The foreign identification is removed so that the tax number alone identifies the
        // consumer; its eleven digits make it a CPF.
        n.dest.idEstrangeiro.clear();
        n.dest.CNPJCPF = "52998224725";
        n.dest.xNome = "MARIA DA SILVA";
        EXPECT_TRUE(says(DanfceCancellationDocument(n, s), QStringLiteral("CONSUMIDOR CPF: 529.982.247-25 MARIA DA SILVA")));
        n.dest = kept;
    }

    // Only the status is cleared and the protocol number stays, so the status alone decides. The
    // sale layout prints an offline note as pending authorisation; this layout must not make that
    // distinction.
    n.procNFe.cStat = 0;
    n.ide.tpEmis = fscConversao::teOffLine;
    bool unsent = false;
    for (const RollLine& l : DanfceCancellationLines(n, s))
        unsent = unsent || l.left == QStringLiteral("NFC-E NÃO ENVIADA PARA SEFAZ");
    EXPECT_TRUE(unsent);
    // Only checks that the cancellation also yields printer bytes; their content isn't compared.
    EXPECT_FALSE(DanfceCancellationEscPos(n, s).isEmpty());
}
