#include "report/ReportDocument.h"

#include "report/Fonts.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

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

double textWidthMm(const QString& text, const TextStyle& style, double pointSize) {
    const QFontMetricsF fm(fontOf(style, pointSize), &measureDevice());
    return fm.horizontalAdvance(text) * mmPerDot;
}

double lineHeightMm(const TextStyle& style, double pointSize) {
    const QFontMetricsF fm(fontOf(style, pointSize), &measureDevice());
    return fm.height() * mmPerDot;
}

QStringList wrapText(const QString& text, double widthMm, const TextStyle& style, double pointSize) {
    const QFontMetricsF fm(fontOf(style, pointSize), &measureDevice());
    const double width = widthMm / mmPerDot;
    QStringList out;
    const QStringList paragraphs = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString& para : paragraphs) {
        if (!style.wrap) {
            out << para;
            continue;
        }
        const QStringList words = para.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString current;
        for (QString word : words) {
            const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
            if (fm.horizontalAdvance(candidate) <= width) {
                current = candidate;
                continue;
            }
            if (!current.isEmpty())
                out << current;
            current.clear();
            // A word wider than the box is broken where it reaches the edge.
            while (fm.horizontalAdvance(word) > width && word.size() > 1) {
                int n = 1;
                while (n < word.size() && fm.horizontalAdvance(word.left(n + 1)) <= width)
                    ++n;
                out << word.left(n);
                word = word.mid(n);
            }
            current = word;
        }
        out << current;
    }
    return out;
}

TextLayout layoutText(const QString& text, const QSizeF& boxMm, const TextStyle& style) {
    TextLayout layout;
    double size = style.pointSize;
    const double minSize = std::min(style.minPointSize, style.pointSize);
    for (;;) {
        layout.pointSize = size;
        layout.lineHeightMm = lineHeightMm(style, size);
        layout.lines = wrapText(text, boxMm.width(), style, size);
        bool widthOk = true;
        if (!style.wrap) {
            for (const QString& l : layout.lines)
                if (textWidthMm(l, style, size) > boxMm.width())
                    widthOk = false;
        }
        const bool heightOk = layout.lines.size() * layout.lineHeightMm <= boxMm.height() + 1e-6;
        if (widthOk && heightOk)
            return layout;
        if (size - 0.25 < minSize - 1e-9)
            break;
        size -= 0.25;
    }
    // Smallest size and still too much: keep the lines that fit, and at least
    // the first even in a box lower than one line, so a text never vanishes.
    layout.cut = true;
    const int fit = std::max(1, int(std::floor((boxMm.height() + 1e-6) / layout.lineHeightMm)));
    while (layout.lines.size() > fit)
        layout.lines.removeLast();
    return layout;
}

double textHeightMm(const QString& text, double widthMm, const TextStyle& style) {
    return wrapText(text, widthMm, style, style.pointSize).size() * lineHeightMm(style, style.pointSize);
}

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
    return m_doc.roll || m_y + heightMm <= m_doc.pageSizeMm.height() - bottom + 1e-6;
}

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
