// The page model of the printouts: pages (A4 sheets or a paper roll) made of
// positioned items (text boxes, frames, lines, pictures, bar codes and QR
// codes), all measured in millimetres from the top-left corner of the page.
// The model holds no drawing code; a renderer paints it onto a PDF, a
// printer or a picture, and the text lines of a roll go to ESC/POS.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

namespace report {

enum class Align { Left, Center, Right };

struct TextStyle {
    // The family as the printout names it; it is drawn in one of the
    // families the install script installs (see report/Fonts.h).
    QString family = QStringLiteral("DejaVu Sans");
    double pointSize = 8.0;
    bool bold = false;
    bool italic = false;
    Align align = Align::Left;
    // A text longer than its box is broken into lines at blanks (a word
    // longer than the box is broken inside), then, when the lines still do
    // not fit the box's height, drawn in smaller letters down to
    // minPointSize; what does not fit even then is cut at the box (the
    // first line is always kept).
    bool wrap = true;
    double minPointSize = 4.0;
    bool verticalCenter = false;
    // The letters' colour; unset: black (or the item's grey).
    QColor colour;
};

// A style of the size, weight and alignment, never drawn below minPointSize.
TextStyle textStyle(double pointSize, bool bold = false, Align align = Align::Left, double minPointSize = 4.0);

enum class BarcodeKind { Code128, QrCode, Itf };

struct Item {
    enum Kind { Text, Frame, Line, Picture, Barcode };
    Kind kind = Text;
    QRectF rect;             // mm; for a line, from topLeft to bottomRight
    QString text;            // text, or the data of a bar code
    TextStyle style;
    double penWidth = 0.2;   // mm, frames and lines
    bool filled = false;     // frames: filled with light grey
    double rotation = 0;     // text: degrees around the box centre (watermarks)
    int grey = 0;            // text: 0 black .. 255 white
    QImage image;
    BarcodeKind barcode = BarcodeKind::Code128;
};

// "{PAGE}" and "{PAGES}" in a text are replaced when the page is drawn by
// its number and by the number of pages of the document.
struct Page {
    QList<Item> items;

    // Moves what was drawn for the area `fromMm` into the area `toMm`, at one
    // scale for both directions (the smaller of the two), from the top-left
    // corner: boxes, pen widths and letter sizes alike.
    void fit(const QRectF& fromMm, const QRectF& toMm);

    Item& text(const QRectF& rectMm, const QString& text, const TextStyle& style = {});
    Item& frame(const QRectF& rectMm, double penWidthMm = 0.2, bool filled = false);
    Item& line(QPointF fromMm, QPointF toMm, double penWidthMm = 0.2);
    Item& picture(const QRectF& rectMm, const QImage& image);
    Item& code128(const QRectF& rectMm, const QString& data);
    Item& qrCode(const QRectF& rectMm, const QString& data);
    // Interleaved 2 of 5 of an even number of digits, no check character
    // added, wide bars three times the narrow ones (the bank slips' code).
    Item& itf(const QRectF& rectMm, const QString& digits);
};

struct Document {
    QString title;
    QString creator;  // the program named in a PDF; empty: the suite's name
    QString keywords; // the PDF's keywords (in its XMP metadata); none when empty
    QString subject;  // the PDF's subject (in its XMP metadata); none when empty
    QSizeF pageSizeMm{210.0, 297.0};
    // A roll has one page as tall as its content; its height grows as bands
    // are added (see BandFlow).
    bool roll = false;
    QList<Page> pages;

    static Document a4Portrait();
    static Document rollOf(double widthMm);
};

// Puts `part` at the end of `job`, so that several printouts go out as one
// job: sheets follow the job's sheets, numbered within their own printout
// ("{PAGE}" and "{PAGES}" of `part` are its own page and page count); a
// roll goes on under what the job's roll holds. An empty job takes the
// part's paper and metadata. Sheets and rolls, or sheets of other sizes,
// cannot share one job: std::invalid_argument.
void appendDocument(Document& job, const Document& part);

// Text laid out in a box: the lines and the letter size that make it fit.
struct TextLayout {
    QStringList lines;
    double pointSize = 0;
    double lineHeightMm = 0;
    bool cut = false;  // the text did not fit even at the smallest size
    // Some line is wider than the box, or the lines are taller than it: the
    // drawing cuts them at the box.
    bool overflows = false;
};

// Width of a text in millimetres in a style (measured at a fixed high
// resolution, so a layout is the same on every device).
double textWidthMm(const QString& text, const TextStyle& style, double pointSize);
double lineHeightMm(const TextStyle& style, double pointSize);
// Breaks a text into the lines of a box width at one letter size.
QStringList wrapText(const QString& text, double widthMm, const TextStyle& style, double pointSize);
TextLayout layoutText(const QString& text, const QSizeF& boxMm, const TextStyle& style);
// Height a wrapped text needs in a box width at its style's size.
double textHeightMm(const QString& text, double widthMm, const TextStyle& style);

// Places bands one under another; on a sheet a band that does not fit
// above the bottom margin starts a new page, which first gets the page
// header drawn by `newPage` (it returns the height it took). On a roll the
// one page grows.
class BandFlow {
public:
    using PageHeader = std::function<double(Page& page, double topMm)>;
    BandFlow(Document& doc, double topMm, double bottomMarginMm, PageHeader header = {});

    // Reserves a band of the height; returns the page and the band's top.
    Page& place(double heightMm, double& topMm);
    double y() const { return m_y; }
    bool fits(double heightMm) const;
    Page& current();
    void newPage();
    // The first sheet keeps more room at its foot (a block drawn there).
    void setFirstPageBottomMargin(double mm) { m_firstBottomMargin = mm; }

private:
    Document& m_doc;
    double m_top;
    double m_bottomMargin;
    double m_firstBottomMargin = -1;
    PageHeader m_header;
    double m_y = 0;
};

}  // namespace report
