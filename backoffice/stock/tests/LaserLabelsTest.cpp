// Laser label sheets: three labels of 25.4 x 63.5 mm on A4, written to a
// PDF and rendered back, sit at their places on the sheet.

#include "backoffice/stock/LaserLabels.h"
#include "PdfTools.h"
#include "report/Renderer.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

bool dark(QRgb p) { return qGray(p) < 128; }

// The dark pixels of a rectangle given in millimetres.
int inkIn(const QImage& img, const QRectF& mm, double dpi)
{
    const double k = dpi / 25.4;
    int n = 0;
    for (int y = int(mm.top() * k); y < int(mm.bottom() * k) && y < img.height(); ++y)
        for (int x = int(mm.left() * k); x < int(mm.right() * k) && x < img.width(); ++x)
            n += dark(img.pixel(x, y));
    return n;
}

} // namespace

TEST(LaserLabels, SheetLayoutsAndPlaces)
{
    struct Case {
        int kind, perSheet;
        QRectF second;   // the second label of a sheet
    } cases[] = {
        {0, 33, {7.15 + 63.5 + 2.6, 8.8, 63.5, 25.4}},
        {1, 44, {7.15 + 46.83 + 2.6, 8.8, 46.83, 25.4}},
        {2, 30, {4.8 + 66.94 + 2.8, 12.7, 66.94, 25.4}},
        {3, 60, {4.0 + 38.36 + 2.5, 11.0, 38.36, 22.225}},
        {4, 80, {15.0 + 44.45 + 3.0, 13.0, 44.45, 12.7}},
    };
    for (const Case& c : cases) {
        const auto l = laserlabels::layout(c.kind);
        ASSERT_TRUE(l) << c.kind;
        EXPECT_EQ(laserlabels::labelsPerSheet(*l), c.perSheet) << c.kind;
        const QRectF r = laserlabels::labelRect(*l, 1);
        EXPECT_NEAR(r.left(), c.second.left(), 1e-9) << c.kind;
        EXPECT_NEAR(r.top(), c.second.top(), 1e-9) << c.kind;
        EXPECT_NEAR(r.width(), c.second.width(), 1e-9) << c.kind;
    }
    EXPECT_FALSE(laserlabels::layout(5));
    EXPECT_FALSE(laserlabels::sheetDocument({}, -1));
    // a second sheet starts after a full one
    QList<ProductLabels::SheetLabel> many(34, {u"CAMISA"_s, u"R1"_s, u"AZUL"_s, u"P"_s, u"789"_s, Money()});
    EXPECT_EQ(laserlabels::sheetDocument(many, 0)->pages.size(), 2);
}

TEST(LaserLabels, ThreeLabelsOnA4AtTheirPlaces)
{
    const QList<ProductLabels::SheetLabel> labels{
        {u"CAMISA POLO"_s, u"R1"_s, u"AZUL"_s, u"P"_s, u"7891234567895"_s, Money()},
        {u"CAMISA POLO"_s, u"R1"_s, u"AZUL"_s, u"M"_s, u"7891234567896"_s, Money()},
        {u"CALCA"_s, u"R2"_s, u"PRETA"_s, u"G"_s, u"7890000000017"_s, Money()},
    };
    const auto doc = laserlabels::sheetDocument(labels, 0);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->pages.size(), 1);
    EXPECT_EQ(doc->title, u"Etiqueta de Produtos"_s);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"labels.pdf"_s);
    report::writePdf(*doc, pdf);
    const int dpi = 150;
    const QStringList pages = reporttest::renderPdf(pdf, dir.filePath(u"page"_s), dpi);
    ASSERT_EQ(pages.size(), 1);
    const QImage img(pages.first());
    ASSERT_FALSE(img.isNull());
    // the page is A4
    EXPECT_NEAR(img.width(), 210.0 / 25.4 * dpi, 2);
    EXPECT_NEAR(img.height(), 297.0 / 25.4 * dpi, 2);
    const double top = 8.8, h = 25.4, w = 63.5, gap = 2.6, left = 7.15;
    for (int c = 0; c < 3; ++c) {
        const double x = left + c * (w + gap);
        // the first row of the label holds ink: its line, its size and its code
        EXPECT_GT(inkIn(img, {x, top, w, 5}, dpi), 30) << "label " << c;
        EXPECT_GT(inkIn(img, {x + 32, top + 9.5, 30, 10.5}, dpi), 100) << "size of label " << c;
        EXPECT_GT(inkIn(img, {x, top + 20.4, w, 4.4}, dpi), 30) << "code of label " << c;
    }
    // nothing in the gaps between the columns, above the first row, or below it
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(inkIn(img, {left + (c + 1) * w + c * gap + 0.3, top, gap - 0.6, h}, dpi), 0) << "gap " << c;
    EXPECT_EQ(inkIn(img, {0, 0, 210, top}, dpi), 0);
    EXPECT_EQ(inkIn(img, {0, top + h, 210, 297 - top - h}, dpi), 0);
    EXPECT_EQ(inkIn(img, {0, 0, left, 297}, dpi), 0);
    const QString text = reporttest::pdfText(pdf);
    for (const char* code : {"7891234567895", "7891234567896", "7890000000017"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(code))) << code;
    EXPECT_TRUE(text.contains(u"R2 - PRETA"_s));
}
