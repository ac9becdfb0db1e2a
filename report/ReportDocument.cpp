/*
 * Builds the page model and lays texts out in it, in millimetres. Pages collect items in drawing
 * order; BandFlow stacks bands down a document's pages and opens a new page when one is full, and
 * appendDocument joins documents into one job. Text is measured at a fixed 1200 dpi, so its breaks
 * do not depend on the device it is drawn on. layoutText lowers the letter size step by step,
 * calling lineHeightMm and breakLines at each, and both use metrics cached per thread.
 */
#include "report/ReportDocument.h"

#include "report/Fonts.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>
#include <tuple>

namespace report {

TextStyle textStyle(double pointSize, bool bold, Align align, double minPointSize) {
    TextStyle s;
    s.pointSize = pointSize;
    s.bold = bold;
    s.align = align;
    s.minPointSize = minPointSize;
    return s;
}

namespace {

constexpr double MeasureDpi = 1200.0;

// Only the resolution of this one-dot picture matters; nothing is drawn on it. 1200 / 0.0254 gives
// 47244 dots a metre.
const QImage& measureDevice() {
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_Mono);
        const int dpm = int(std::lround(MeasureDpi / 0.0254));
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return device;
}

constexpr double mmPerDot = 25.4 / MeasureDpi;

}  // namespace

// Scales the items from one rectangle into the other by the smaller ratio: 200 by 100 into 100 by
// 80 gives 0.5, and 30 of the 80 stay free at the bottom, since items keep to the top left corner.
// An empty rectangle on either side leaves the page unchanged.
void Page::fit(const QRectF& from, const QRectF& to) {
    if (from.isEmpty() || to.isEmpty())
        return;
    const double k = std::min(to.width() / from.width(), to.height() / from.height());
    auto point = [&](QPointF p) { return to.topLeft() + (p - from.topLeft()) * k; };
    for (Item& it : items) {
        it.rect = QRectF(point(it.rect.topLeft()), point(it.rect.bottomRight()));
        it.penWidth *= k;
        it.style.pointSize *= k;
        it.style.minPointSize *= k;
    }
}

// Like the other adders, returns a reference into the page's own list for setting further fields
// at once; adding another item may make it stale.
Item& Page::text(const QRectF& rectMm, const QString& t, const TextStyle& style) {
    Item it;
    it.kind = Item::Text;
    it.rect = rectMm;
    it.text = t;
    it.style = style;
    items.append(it);
    return items.last();
}

Item& Page::frame(const QRectF& rectMm, double penWidthMm, bool filled) {
    Item it;
    it.kind = Item::Frame;
    it.rect = rectMm;
    it.penWidth = penWidthMm;
    it.filled = filled;
    items.append(it);
    return items.last();
}

Item& Page::line(QPointF fromMm, QPointF toMm, double penWidthMm) {
    Item it;
    it.kind = Item::Line;
    it.rect = QRectF(fromMm, toMm);
    it.penWidth = penWidthMm;
    items.append(it);
    return items.last();
}

Item& Page::picture(const QRectF& rectMm, const QImage& image) {
    Item it;
    it.kind = Item::Picture;
    it.rect = rectMm;
    it.image = image;
    items.append(it);
    return items.last();
}

Item& Page::code128(const QRectF& rectMm, const QString& data) {
    Item it;
    it.kind = Item::Barcode;
    it.barcode = BarcodeKind::Code128;
    it.rect = rectMm;
    it.text = data;
    items.append(it);
    return items.last();
}

Item& Page::qrCode(const QRectF& rectMm, const QString& data) {
    Item it;
    it.kind = Item::Barcode;
    it.barcode = BarcodeKind::QrCode;
    it.rect = rectMm;
    it.text = data;
    items.append(it);
    return items.last();
}

Item& Page::itf(const QRectF& rectMm, const QString& digits) {
    Item& it = code128(rectMm, digits);
    it.barcode = BarcodeKind::Itf;
    return it;
}

Document Document::a4Portrait() {
    Document d;
    d.pageSizeMm = QSizeF(210.0, 297.0);
    return d;
}

Document Document::rollOf(double widthMm) {
    Document d;
    d.roll = true;
    d.pageSizeMm = QSizeF(widthMm, 0.0);
    return d;
}

namespace {

// Fixes the numbers while a part is joined, so each part counts its own pages; left in place, the
// placeholders would be filled with the whole job's numbers when drawn.
void numberWithin(Item& it, int page, int pages) {
    if (it.kind != Item::Text || !it.text.contains(QLatin1Char('{')))
        return;
    it.text.replace(QLatin1String("{PAGE}"), QString::number(page));
    it.text.replace(QLatin1String("{PAGES}"), QString::number(pages));
}

}  // namespace

void appendDocument(Document& job, const Document& part) {
    if (part.pages.isEmpty())
        return;
    if (job.pages.isEmpty()) {
        // The first part gives the job its paper and other settings. Its pages, and a roll's
        // height, are taken out again because the code below adds them.
        job = part;
        job.pages.clear();
        if (job.roll)
            job.pageSizeMm.setHeight(0);
    } else if (job.roll != part.roll || (!job.roll && job.pageSizeMm != part.pageSizeMm) ||
               (job.roll && job.pageSizeMm.width() != part.pageSizeMm.width())) {
        throw std::invalid_argument("impressões em papéis diferentes não formam um só trabalho de impressão");
    }
    const int count = int(part.pages.size());
    if (job.roll) {
        // the roll's one page grows by the part's
        if (job.pages.isEmpty())
            job.pages.append(Page{});
        // A part of 60 mm joined to a roll of 100 mm has its items moved down by 100, and the roll
        // becomes 160 mm long.
        const double top = job.pageSizeMm.height();
        for (int i = 0; i < count; ++i)
            for (Item it : part.pages[i].items) {
                numberWithin(it, i + 1, count);
                it.rect.translate(0, top);
                job.pages.last().items.append(it);
            }
        job.pageSizeMm.setHeight(top + part.pageSizeMm.height());
        return;
    }
    for (int i = 0; i < count; ++i) {
        Page page = part.pages[i];
        for (Item& it : page.items)
            numberWithin(it, i + 1, count);
        job.pages.append(page);
    }
}

double textWidthMm(const QString& text, const TextStyle& style, double pointSize) {
    const QFontMetricsF fm(fontOf(style, pointSize), &measureDevice());
    return fm.horizontalAdvance(text) * mmPerDot;
}

namespace {

// What a face at a size measures, kept a thread (a printout uses a handful
// of faces and sizes): its line height, and the advance of each letter of
// Latin-1 once it was asked for. No Qt object is kept.
struct FaceMetrics {
    double lineHeight = -1;
    LetterAdvances letters;
};

// The reference is lost when a later call on the same thread clears the map, so a Measure must not
// be in use while another is made.
FaceMetrics& faceMetrics(const TextStyle& style, double pointSize) {
    using Key = std::tuple<QString, double, bool, bool>;
    thread_local std::map<Key, FaceMetrics> faces;
    Key key{style.family, pointSize, style.bold, style.italic};
    if (const auto it = faces.find(key); it != faces.end())
        return it->second;
    if (faces.size() >= 256)
        faces.clear();
    return faces[std::move(key)];
}

// Measures texts in one face and size at the model's resolution; the font
// is made when a text needs it.
class Measure : public FontMeasure {
public:
    // The face is looked up once and handed to the private constructor, because the base needs its
    // letters before m_face exists. The style is held by reference and must outlive the Measure.
    Measure(const TextStyle& style, double pointSize) : Measure(style, pointSize, faceMetrics(style, pointSize)) {}

    double lineHeight() {
        if (m_face.lineHeight < 0)
            m_face.lineHeight = metrics().height();
        return m_face.lineHeight;
    }

private:
    Measure(const TextStyle& style, double pointSize, FaceMetrics& face)
        : FontMeasure(face.letters, [&style, pointSize] { return QFontMetricsF(fontOf(style, pointSize), &measureDevice()); }),
          m_face(face) {}

    FaceMetrics& m_face;
};

}  // namespace

double lineHeightMm(const TextStyle& style, double pointSize) {
    return Measure(style, pointSize).lineHeight() * mmPerDot;
}

namespace {

// A paragraph the word-by-word breaking gives back unchanged when it fits:
// no blank at either end, none doubled.
bool singleBlanks(const QString& para) {
    if (para.startsWith(QLatin1Char(' ')) || para.endsWith(QLatin1Char(' ')))
        return false;
    return !para.contains(QLatin1String("  "));
}

// The lines of the text in the box width; `tooWide` tells whether a line
// (a letter wider than the box, or a paragraph not broken) is wider than it.
QStringList breakLines(const QString& text, double widthMm, const TextStyle& style, double pointSize, bool* tooWide) {
    Measure m(style, pointSize);
    const double width = widthMm / mmPerDot;
    bool wide = false;
    QStringList out;
    // Both kinds of line end count as one break. An empty text still gives one empty line, and so
    // takes a line's height.
    const QStringList paragraphs = text.contains(QLatin1Char('\n'))
        ? QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'))
        : QStringList{text};
    for (const QString& para : paragraphs) {
        if (!style.wrap) {
            wide = wide || (tooWide && !m.fits(para, width));
            out << para;
            continue;
        }
        // most texts of a printout fit their boxes: one measure then
        if (singleBlanks(para) && m.fits(para, width)) {
            out << para;
            continue;
        }
        const QStringList words = para.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString current;
        for (QString word : words) {
            const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
            if (m.fits(candidate, width)) {
                current = candidate;
                continue;
            }
            // In a box five equal letters wide, "ab cdefghij" gives "ab", then "cdefg", and "hij"
            // waits as the start of the next line.
            if (!current.isEmpty())
                out << current;
            current.clear();
            // A word wider than the box is broken where it reaches the edge.
            while (!m.fits(word, width)) {
                if (word.size() <= 1) {
                    wide = true;  // a letter wider than the box
                    break;
                }
                // Taking at least one letter shortens the word on every pass, so the loop ends
                // even when not one fits.
                int n = 1;
                while (n < word.size() && m.fits(word.left(n + 1), width))
                    ++n;
                out << word.left(n);
                word = word.mid(n);
            }
            current = word;
        }
        out << current;
    }
    if (tooWide)
        *tooWide = wide;
    return out;
}

}  // namespace

QStringList wrapText(const QString& text, double widthMm, const TextStyle& style, double pointSize) {
    return breakLines(text, widthMm, style, pointSize, nullptr);
}

TextLayout layoutText(const QString& text, const QSizeF& boxMm, const TextStyle& style) {
    TextLayout layout;
    double size = style.pointSize;
    // From 10 points with a least size of 9 the loop tries 10, 9.75, 9.5, 9.25 and 9. A least size
    // above the style's own means no shrinking.
    const double minSize = std::min(style.minPointSize, style.pointSize);
    for (;;) {
        layout.pointSize = size;
        layout.lineHeightMm = lineHeightMm(style, size);
        bool tooWide = false;
        layout.lines = breakLines(text, boxMm.width(), style, size, &tooWide);
        const bool heightOk = layout.lines.size() * layout.lineHeightMm <= boxMm.height() + 1e-6;
        // a wrapped text too wide only where a single letter is wider than
        // the box takes no smaller letters for it
        const bool widthOk = style.wrap || !tooWide;
        // Set even when the layout is accepted: a wrapped text with a letter wider than its box is
        // returned, and drawText then clips it.
        layout.overflows = tooWide || !heightOk;
        if (widthOk && heightOk)
            return layout;
        if (size - 0.25 < minSize - 1e-9)
            break;
        size -= 0.25;
    }
    // Smallest size and still too much: keep the lines that fit, and at least
    // the first even in a box lower than one line, so a text never vanishes.
    layout.cut = true;
    // A box of 10 mm holds two lines of 4 mm; a box of 3 mm would hold none and keeps one.
    const int fit = std::max(1, int(std::floor((boxMm.height() + 1e-6) / layout.lineHeightMm)));
    while (layout.lines.size() > fit)
        layout.lines.removeLast();
    return layout;
}

// Measures at the style's full size, so a wrapped text laid out in a box of this width and height
// is not shrunk for its height.
double textHeightMm(const QString& text, double widthMm, const TextStyle& style) {
    return wrapText(text, widthMm, style, style.pointSize).size() * lineHeightMm(style, style.pointSize);
}

// Keeps a reference to the document, which must outlive it. On a document that has pages it goes
// on at the top of the last one, without drawing the header.
BandFlow::BandFlow(Document& doc, double topMm, double bottomMarginMm, PageHeader header)
    : m_doc(doc), m_top(topMm), m_bottomMargin(bottomMarginMm), m_header(std::move(header)) {
    if (m_doc.pages.isEmpty())
        newPage();
    else
        m_y = m_top;
}

Page& BandFlow::current() { return m_doc.pages.last(); }

void BandFlow::newPage() {
    m_doc.pages.append(Page{});
    m_y = m_top;
    if (m_header)
        m_y += m_header(m_doc.pages.last(), m_top);
}

bool BandFlow::fits(double heightMm) const {
    const double bottom = m_doc.pages.size() == 1 && m_firstBottomMargin >= 0 ? m_firstBottomMargin : m_bottomMargin;
    // On a 297 mm page with a 10 mm margin, a band of 7 mm at 280 still fits and one of 8 does
    // not; the small tolerance absorbs rounding in the sum.
    return m_doc.roll || m_y + heightMm <= m_doc.pageSizeMm.height() - bottom + 1e-6;
}

// Reserves the height and tells where to draw: the caller puts its items on the returned page from
// topMm down. A band taller than a page gets one new page at most and runs past its bottom.
Page& BandFlow::place(double heightMm, double& topMm) {
    if (!fits(heightMm))
        newPage();
    topMm = m_y;
    m_y += heightMm;
    if (m_doc.roll)
        m_doc.pageSizeMm.setHeight(std::max(m_doc.pageSizeMm.height(), m_y + m_bottomMargin));
    return current();
}

}  // namespace report
