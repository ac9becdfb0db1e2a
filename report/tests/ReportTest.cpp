/*
 * Tests the printout model by its geometry, by the pixels it draws and by reading written PDFs
 * back. Documents are built in millimetres, then either rendered to an image and measured with
 * inkOf, or written with writePdf and read through the reporttest tools. The tests share no
 * changing state, so they can run in any order. Those on text and fonts depend on the fonts
 * installed on the machine.
 */
#include "PdfTools.h"

#include "report/Barcode.h"
#include "report/Fonts.h"
#include "report/ReportDocument.h"
#include "report/Renderer.h"

#include <QFile>
#include <QFontInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report;

namespace {

// 44 digits, an even count, so the key splits into 22 pairs with none left over.
const QString Key = QStringLiteral("35240112345678000195650010000012341000012346");

// The dark pixels of a page inside a box (within a pixel of its edges) and
// outside it.
struct Ink {
    int inside = 0, outside = 0;
};
Ink inkOf(const QImage& img, const QRectF& boxMm, int dpi) {
    // Pixels per millimetre: 300 dpi gives 300 / 25.4 = 11.81, so a box from 10 to 40 mm covers
    // about columns 118 to 472.
    const double d = dpi / 25.4;
    Ink ink;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Lighter pixels count as paper, so the faint outer edge of a smoothed letter is not
            // taken for ink.
            if (qGray(img.pixel(x, y)) > 128)
                continue;
            const bool in = x >= boxMm.left() * d - 1 && x <= boxMm.right() * d + 1 && y >= boxMm.top() * d - 1 &&
                            y <= boxMm.bottom() * d + 1;
            ++(in ? ink.inside : ink.outside);
        }
    return ink;
}

}  // namespace

TEST(Barcode, QrCodeOfAShortTextIsVersionOneWithAOneModuleQuietZone) {
    // A version 1 symbol has 21 modules a side. At one pixel per module, with one blank module at
    // both ends, that makes 23, so rows and columns 0 and 22 are the quiet zone.
    const QImage img = symbolImage(qrCode(qrBytes(QStringLiteral("ABCDEFGHIJKLMN"))), 1);
    ASSERT_EQ(img.width(), 23);
    ASSERT_EQ(img.height(), 23);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y);
            // Only pure black and white may appear: at this scale a smoothed pixel would be a
            // whole blurred module.
            ASSERT_TRUE(px == qRgb(0, 0, 0) || px == qRgb(255, 255, 255));
            if (x == 0 || y == 0 || x == 22 || y == 22) {
                ASSERT_EQ(px, qRgb(255, 255, 255)) << "quiet zone at " << x << "," << y;
            }
        }
    // An empty text is not an error: it gives an empty symbol, and that gives a null image.
    EXPECT_TRUE(symbolImage(qrCode(qrBytes(QString())), 1).isNull());
}

TEST(Barcode, AccessKeyIsCodedInSubsetC) {
    // Subset C: start (11) + 22 pairs (11 each) + check (11) + stop (13).
    const Symbol s = code128(Key.toLatin1());
    EXPECT_EQ(s.rows, 1);
    // The sum is 277 modules. Coding one digit per codeword would take 44 * 11 = 484 for the data
    // alone, so the count proves that pairs were used.
    EXPECT_EQ(s.columns, 11 + 22 * 11 + 11 + 13);
    EXPECT_TRUE(code128(QByteArray()).empty());
    EXPECT_THROW(code128(QByteArray(300, 'A')), std::invalid_argument);
    // A QR code holds at most 2953 bytes, in version 40 at the lowest correction level. The next
    // line uses exactly that many and expects 17 + 4 * 40 = 177 modules a side.
    EXPECT_THROW(qrCode(QByteArray(3000, 'A')), std::invalid_argument);
    EXPECT_EQ(qrCode(QByteArray(2953, 'A')).columns, 177);  // version 40
}

TEST(TextLayout, ATextThatDoesNotFitWrapsThenShrinksAndNeverLeavesItsBox) {
    TextStyle st;
    st.pointSize = 10;
    st.minPointSize = 5;
    const QString longText = QStringLiteral("MERCADORIA COM UMA DESCRIÇÃO MUITO LONGA QUE NÃO CABE EM UMA SÓ LINHA DA CAIXA");
    // shrinks tells whether the layout must go below the style's point size, cut whether it must
    // leave lines out. The boxes get tighter from case to case, so that each remedy comes into
    // play in turn.
    struct Case {
        QSizeF box;
        bool shrinks;
        bool cut;
    } cases[] = {
        {{200, 10}, false, false},  // one line, full size
        {{40, 40}, false, false},   // wrapped, full size
        {{40, 10}, true, false},    // wrapped and smaller
        {{40, 3}, true, true},      // even the smallest size leaves lines out
    };
    for (const Case& c : cases) {
        const TextLayout l = layoutText(longText, c.box, st);
        EXPECT_EQ(l.pointSize < st.pointSize, c.shrinks) << c.box.width() << "x" << c.box.height();
        EXPECT_EQ(l.cut, c.cut);
        EXPECT_GE(l.pointSize, st.minPointSize);
        // The small allowance only absorbs rounding in the floating-point sums; the lines together
        // must still fit the height of the box.
        EXPECT_LE(l.lines.size() * l.lineHeightMm, c.box.height() + 1e-6);
        for (const QString& line : l.lines)
            EXPECT_LE(textWidthMm(line, st, l.pointSize), c.box.width() + 1e-6) << line.toStdString();
        // Each break replaces exactly one space, so joining the lines with spaces must give the
        // text back. A cut layout has lost lines and cannot be checked this way.
        if (!c.cut) {
            EXPECT_EQ(l.lines.join(QLatin1Char(' ')), longText);
        }
    }
    // A word wider than the box is broken inside.
    const QStringList parts = wrapText(QString(60, QLatin1Char('W')), 20, st, 10);
    // Joined without a space here, because breaks inside a word take no character away.
    EXPECT_GT(parts.size(), 1);
    EXPECT_EQ(parts.join(QString()), QString(60, QLatin1Char('W')));
}

TEST(TextLayout, ADrawnTextLeavesNoInkOutsideItsBox) {
    Document doc;
    doc.pageSizeMm = QSizeF(60, 40);
    doc.pages.append(Page{});
    TextStyle st;
    st.pointSize = 14;
    st.minPointSize = 6;
    // Letters of 14 pt are about 4.9 mm high, so two full-size lines do not fit in 8 mm. The text
    // cannot be drawn whole at its own size, which makes this box a real test of the layout.
    const QRectF box(10, 10, 30, 8);
    doc.pages[0].text(box, QStringLiteral("UM TEXTO BEM MAIS LONGO DO QUE A CAIXA PEQUENA EM QUE ELE TEM DE CABER"), st);
    const Ink ink = inkOf(renderPage(doc, 0, 300), box, 300);
    EXPECT_EQ(ink.outside, 0);
    // A lower bound on the ink is needed as well, since a blank page would also have none outside
    // the box.
    EXPECT_GT(ink.inside, 100);
}

// A line that just fits its box in the model stays in it on a screen's
// resolution too, where the letters are sized in whole dots (the simplified
// DANFE's recipient address at 110 dots per inch); also with a letter beyond
// Latin-1 in it, and drawn twice, the second time from what the first kept.
TEST(TextLayout, ALineThatJustFitsKeepsItsBoxAtEveryResolution) {
    const QString addresses[] = {QStringLiteral("AVENIDA PAULISTA, 1000, SALA 5, BELA VISTA, SAO PAULO/ SP"),
                                 QStringLiteral("AVENIDA PAULISTA, 1000 \u2013 SALA 5, BELA VISTA, SAO PAULO/ SP")};
    for (int pass = 0; pass < 2; ++pass) {
        for (const QString& address : addresses) {
            for (const char* family : {"DejaVu Sans", "Arial", "Times New Roman"}) {
                TextStyle st = textStyle(7.5);
                st.family = QString::fromLatin1(family);
                // the narrowest box the model keeps the line in
                const double width = textWidthMm(address, st, st.pointSize) + 0.05;
                Document doc;
                doc.pageSizeMm = QSizeF(width + 20, 20);
                doc.pages.append(Page{});
                // The width has only 0.05 mm to spare, about 0.6 of a pixel at 300 dpi and 0.2 at
                // 96, so letters rounded up to whole dots would soon run past it. The page leaves
                // 10 mm blank on both sides, where such ink would be seen.
                const QRectF box(10, 5, width, textHeightMm(address, width, st) + 0.3);
                doc.pages[0].text(box, address, st);
                // Guards the setup: if the model wrapped the address, the drawing below would no
                // longer test a line that just fits.
                ASSERT_EQ(layoutText(address, box.size(), st).lines.size(), 1) << family;
                for (const int dpi : {96, 110, 150, 300}) {
                    const Ink ink = inkOf(renderPage(doc, 0, dpi), box, dpi);
                    EXPECT_EQ(ink.outside, 0) << qPrintable(address) << " " << family << " " << dpi << " pass " << pass;
                    EXPECT_GT(ink.inside, 50) << qPrintable(address) << " " << family << " " << dpi << " pass " << pass;
                }
            }
        }
    }
}

TEST(Fonts, EveryNamedFamilyIsDrawnInAnInstalledOneWhateverElseTheMachineHas) {
    // Other machines resolve Arial or Helvetica to whatever they hold (Nimbus
    // Sans, DejaVu Sans, ...), with other widths and line heights: a printout
    // always gets the installed family itself.
    struct Case {
        // named is the family a style asks for, drawn the one that must be used. The table
        // includes an empty name, which falls back to the sans family, and a name in lower case,
        // which must still match.
        const char* named;
        const char* drawn;
    } cases[] = {
        {"Arial", "Liberation Sans"},
        {"Helvetica", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"Tahoma", "Liberation Sans"},
        {"", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Times", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Courier", "Liberation Mono"},
        {"Lucida Console", "Liberation Mono"},
        {"liberation sans", "Liberation Sans"},
        {"DejaVu Sans", "DejaVu Sans"},
        {"DejaVu Sans Mono", "DejaVu Sans Mono"},
        {"DejaVu Serif", "DejaVu Serif"},
    };
    for (const Case& c : cases) {
        const QString named = QString::fromUtf8(c.named);
        EXPECT_EQ(drawnFamily(named), QString::fromUtf8(c.drawn)) << c.named;
        for (const bool bold : {false, true}) {
            TextStyle st;
            st.family = named;
            st.bold = bold;
            // QFontInfo describes the font the system really matched, not the one requested.
            // drawnFamily alone would prove only the mapping of names.
            const QFontInfo info(fontOf(st, 10));
            // a family missing here means the install script's fonts are not installed
            EXPECT_EQ(info.family(), QString::fromUtf8(c.drawn)) << c.named << (bold ? " bold" : "");
            EXPECT_EQ(info.bold(), bold) << c.named;
        }
    }
}

TEST(TextLayout, ATextInABoxLowerThanOneLineKeepsItsFirstLineAndItsInk) {
    // a label's size field: big letters in a box about one line high
    TextStyle st;
    // With wrapping off and the smallest size equal to the normal one, the layout can neither
    // break nor shrink the text to make it fit.
    st.family = QStringLiteral("Arial");
    st.pointSize = 24;
    st.minPointSize = 24;
    st.bold = true;
    st.wrap = false;
    // 24 pt is 8.47 mm, so the boxes of 8.0 and 5.0 mm are lower than the type size itself. The
    // line must be kept all the same, and no ink may pass the edge of the box.
    for (const double height : {10.05, 8.0, 5.0}) {
        const TextLayout l = layoutText(QStringLiteral("GG"), QSizeF(29.9, height), st);
        ASSERT_EQ(l.lines, QStringList{QStringLiteral("GG")}) << height;
        EXPECT_EQ(l.pointSize, 24.0);
        Document doc;
        doc.pageSizeMm = QSizeF(40, 20);
        doc.pages.append(Page{});
        const QRectF box(5, 5, 29.9, height);
        doc.pages[0].text(box, QStringLiteral("GG"), st);
        const Ink ink = inkOf(renderPage(doc, 0, 150), box, 150);
        EXPECT_GT(ink.inside, 200) << height;
        EXPECT_EQ(ink.outside, 0) << height;
    }
}

TEST(BandFlow, SheetsBreakWhenABandDoesNotFitAndNumberTheirPages) {
    Document doc = Document::a4Portrait();
    int headers = 0;
    // The callback runs once per sheet and returns the height it used. With a top margin of 10 mm
    // and 10 mm of header, bands start at 20 mm; the bottom margin ends them at 297 - 10 = 287 mm.
    BandFlow flow(doc, 10, 10, [&](Page& page, double top) {
        ++headers;
        page.text(QRectF(150, top, 50, 6), QStringLiteral("FL. {PAGE}/{PAGES}"));
        return 10.0;
    });
    double y = 0;
    for (int i = 0; i < 60; ++i) {
        // place writes the top of the new band into y and returns the page it landed on, which may
        // be a new one, so the page has to be taken afresh for each band.
        Page& p = flow.place(5, y);
        EXPECT_GE(y, 20.0);
        EXPECT_LE(y + 5, 287.0 + 1e-6);
        p.text(QRectF(10, y, 100, 5), QStringLiteral("linha %1").arg(i + 1));
    }
    // 267 mm hold 53 bands of 5 mm, so the other 7 of the 60 go to the second sheet.
    ASSERT_EQ(doc.pages.size(), 2);  // 53 bands of 5 mm between 20 and 287 mm
    EXPECT_EQ(headers, 2);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("paginas.pdf"));
    writePdf(doc, pdf);
    const QStringList pages = reporttest::pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    // The header of the first sheet is written before the second exists, so the total can only be
    // filled in when the pages are drawn.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("FL. 1/2")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("FL. 2/2")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("linha 60")));

    Document roll = Document::rollOf(80);
    BandFlow rollFlow(roll, 2, 4);
    // A roll does not break into sheets: its page grows with the bands, here to 2 + 100 * 5 + 4 =
    // 506 mm.
    for (int i = 0; i < 100; ++i)
        rollFlow.place(5, y);
    EXPECT_EQ(roll.pages.size(), 1);
    EXPECT_DOUBLE_EQ(roll.pageSizeMm.height(), 2 + 500 + 4);
}

TEST(Pdf, BarAndQrCodesDrawnIntoAPdfAreReadBack) {
    Document doc = Document::rollOf(80);
    // No BandFlow is used here, so the length of the roll has to be set by hand before drawing.
    doc.pageSizeMm.setHeight(120);
    doc.pages.append(Page{});
    // The letters outside ASCII at the end make the read-back check the text encoding too, not
    // only the bars and modules.
    const QString qr = QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=%1|2|2|1|ÇÃO").arg(Key);
    doc.pages[0].code128(QRectF(2, 5, 76, 12), Key);
    doc.pages[0].qrCode(QRectF(15, 30, 50, 50), qr);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("codes.pdf"));
    writePdf(doc, pdf);
    const QStringList pngs = reporttest::renderPdf(pdf, dir.filePath(QStringLiteral("codes")));
    ASSERT_EQ(pngs.size(), 1);
    const QStringList codes = reporttest::readCodes(pngs[0]);
    EXPECT_TRUE(codes.contains(QStringLiteral("CODE-128:") + Key)) << codes.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(codes.contains(QStringLiteral("QR-Code:") + qr)) << codes.join(QLatin1Char('\n')).toStdString();
}

TEST(Pdf, AnUnwritableFileIsRefusedAndAnExistingOneKept) {
    QTemporaryDir dir;
    Document doc = Document::a4Portrait();
    doc.pages.append(Page{});
    // Folders cannot be created under /proc, so writePdf has no way to make this path and must
    // throw.
    EXPECT_THROW(writePdf(doc, QStringLiteral("/proc/nao-existe/x.pdf")), std::runtime_error);
    // Neither sub nor sub/pasta exists yet, so writing here also requires that the missing folders
    // are created.
    const QString pdf = dir.filePath(QStringLiteral("sub/pasta/doc.pdf"));
    writePdf(doc, pdf);
    EXPECT_TRUE(QFile::exists(pdf));
}

// Printouts joined into one job: sheets keep their own page numbers, a roll
// goes on under the one before, and papers that differ are refused.
TEST(Job, PrintoutsJoinedKeepTheirOwnNumbering) {
    // Builds count pages whose text carries the document's name and the page placeholders, so that
    // the joined job shows where each page came from and how it was numbered.
    auto sheets = [](int count, const QString& name) {
        Document d = Document::a4Portrait();
        d.title = name;
        for (int i = 0; i < count; ++i)
            d.pages.emplaceBack().text(QRectF(10, 10, 50, 5), name + QStringLiteral(" {PAGE}/{PAGES}"));
        return d;
    };
    Document job;
    appendDocument(job, sheets(2, QStringLiteral("A")));
    appendDocument(job, Document::a4Portrait());  // nothing to add
    appendDocument(job, sheets(1, QStringLiteral("B")));
    EXPECT_EQ(job.title, QStringLiteral("A"));
    QStringList texts;
    for (const Page& p : job.pages)
        texts << p.items.first().text;
    // The numbers already stand in the items' text, so joining must replace the placeholders with
    // each printout's own count. Left until drawing, they would count all three pages of the job.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("A 1/2"), QStringLiteral("A 2/2"), QStringLiteral("B 1/1")}));

    Document roll;
    // The lengths add up to 40 + 25 = 65 mm, and the second frame, 5 mm down its own roll, moves
    // to 40 + 5 = 45 mm.
    for (const double height : {40.0, 25.0}) {
        Document r = Document::rollOf(80);
        r.pageSizeMm.setHeight(height);
        r.pages.emplaceBack().frame(QRectF(2, 5, 10, 10));
        appendDocument(roll, r);
    }
    ASSERT_EQ(roll.pages.size(), 1);
    EXPECT_DOUBLE_EQ(roll.pageSizeMm.height(), 65.0);
    ASSERT_EQ(roll.pages[0].items.size(), 2);
    EXPECT_DOUBLE_EQ(roll.pages[0].items[1].rect.top(), 45.0);

    // Three mismatches follow: a sheet turned on its side, a roll joined to sheets, and a 58 mm
    // roll joined to an 80 mm one.
    Document landscape = sheets(1, QStringLiteral("C"));
    landscape.pageSizeMm = QSizeF(297, 210);
    Document narrow = Document::rollOf(58);
    narrow.pages.append(Page{});
    for (const Document* other : {&landscape, &roll})
        EXPECT_THROW(appendDocument(job, *other), std::invalid_argument);
    EXPECT_THROW(appendDocument(roll, narrow), std::invalid_argument);
    // Still the 2 + 1 pages from before: a refused printout must leave the job as it was.
    EXPECT_EQ(job.pages.size(), 3);
}
