/*
 * Turns the laid-out pages of a document into a PDF, an HTML file or a picture. drawPage is the
 * common path for painting: it scales each item from millimetres to device dots and paints it by
 * kind, texts through layoutText and a font cache kept per thread, bar codes through their module
 * grids. writePdf and renderPage prepare a device and hand it their pages. writeHtml builds
 * positioned elements instead, but takes its line breaks from the same layoutText and has drawPage
 * paint its bar codes into small pictures.
 */
#include "report/Renderer.h"
#include "core/SystemTexts.h"

#include "report/Barcode.h"
#include "report/Fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QBuffer>
#include <QDateTime>

#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>

namespace report {

namespace {

QString withPageNumbers(QString text, int page, int pages) {
    if (!text.contains(QLatin1Char('{')))
        return text;
    // The closing brace is part of each placeholder, so replacing {PAGE} cannot damage {PAGES}. On
    // page 2 of 5, "{PAGE}/{PAGES}" becomes "2/5".
    text.replace(QLatin1String("{PAGE}"), QString::number(page));
    text.replace(QLatin1String("{PAGES}"), QString::number(pages));
    return text;
}

// Fills the dark modules in black. A square symbol takes the smaller module size and is centred:
// 25 by 25 modules in a box of 300 by 200 dots get 8 dots each, so the symbol is 200 wide and
// starts 50 dots from the left. Other symbols are stretched to the box.
void drawSymbol(QPainter& p, const Symbol& sym, const QRectF& box, bool square) {
    if (sym.empty())
        return;
    double mw = box.width() / sym.columns;
    double mh = box.height() / sym.rows;
    if (square)
        mw = mh = std::min(mw, mh);
    const double left = box.left() + (box.width() - mw * sym.columns) / 2;
    const double top = box.top() + (box.height() - mh * sym.rows) / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (int r = 0; r < sym.rows; ++r) {
        int c = 0;
        while (c < sym.columns) {
            if (!sym.dark(r, c)) {
                ++c;
                continue;
            }
            // Neighbouring dark modules of a row are joined into one rectangle; drawn one by one,
            // their edges could round to different dots and leave light seams in a bar.
            int e = c;
            while (e < sym.columns && sym.dark(r, e))
                ++e;
            p.drawRect(QRectF(left + c * mw, top + r * mh, (e - c) * mw, mh));
            c = e;
        }
    }
}

// The font a text is drawn in on a device and its letters' advances there,
// kept a thread: a printout draws in a handful of faces and sizes, page
// after page. Keyed on all the font is made of (fontOf's style fields and
// the sizes) and on the resolution its metrics take from the device.
struct DrawnFace {
    QFont font;
    LetterAdvances letters;
};

// The reference stays good only until a later call on the same thread empties the map, so a caller
// must finish with it before asking for another face.
DrawnFace& drawnFace(const TextStyle& style, double pointSize, int pixelSize, const QPaintDevice* device) {
    using Key = std::tuple<QString, bool, bool, double, int, int, int>;
    thread_local std::map<Key, DrawnFace> faces;
    Key key{style.family, style.bold, style.italic, pointSize, pixelSize, device->logicalDpiX(), device->logicalDpiY()};
    if (const auto it = faces.find(key); it != faces.end())
        return it->second;
    if (faces.size() >= 256)
        faces.clear();
    DrawnFace& face = faces[std::move(key)];
    face.font = fontOf(style, pointSize);
    // This replaces the point size fontOf gave, so the letter height no longer depends on the
    // resolution the device reports.
    face.font.setPixelSize(pixelSize);
    return face;
}

// Lays the text out in millimetres and paints the lines in dots. Size, breaks and line height come
// from layoutText, so they do not change with the device; only letter widths can differ slightly,
// which the loop at the end evens out.
void drawText(QPainter& p, const Item& it, const QRectF& box, double dotsPerMm, const QString& text) {
    const TextLayout layout = layoutText(text, it.rect.size(), it.style);
    // The model measures at its own resolution; on the device the letters
    // are sized in dots so a line takes the width it was laid out for.
    const QPaintDevice* device = p.device();
    // At 1200 dpi a 10 point text gets 10 / 72 * 1200 = 166.7, so 167 dots. At least one dot is
    // asked for because Qt refuses a pixel size of zero.
    DrawnFace& face = drawnFace(it.style, layout.pointSize,
                                std::max(1, int(std::lround(layout.pointSize / 72.0 * 25.4 * dotsPerMm))), device);
    p.setFont(face.font);
    p.setPen(it.style.colour.isValid() ? it.style.colour : QColor(it.grey, it.grey, it.grey));
    // Only a turned text or one larger than its box changes the painter's
    // state: most texts fit and are drawn as they are.
    const bool turned = it.rotation != 0;
    const bool clipped = layout.overflows || layout.cut;
    if (turned || clipped)
        p.save();
    // A turned text (a watermark) turns its box with it.
    if (turned) {
        // Moving the origin to the box's centre, turning and moving back turns about that centre.
        // The clip is set afterwards, so it is turned with the box.
        p.translate(box.center());
        p.rotate(it.rotation);
        p.translate(-box.center());
    }
    if (clipped)
        p.setClipRect(box);
    const double lh = layout.lineHeightMm * dotsPerMm;
    double y = box.top();
    // a line taller than its box is centred on it, so the letters keep the
    // box and only the line's spacing above and below is cut
    const double block = lh * layout.lines.size();
    if (it.style.verticalCenter || block > box.height())
        y += (box.height() - block) / 2;
    Qt::Alignment h = Qt::AlignLeft;
    if (it.style.align == Align::Center)
        h = Qt::AlignHCenter;
    else if (it.style.align == Align::Right)
        h = Qt::AlignRight;
    // the letters sized in whole dots (and hinted) may take a little more
    // than the width the line was laid out for: such a line is drawn
    // narrower to its box instead of running past it
    FontMeasure onDevice(face.letters, [&face, device] { return QFontMetricsF(face.font, device); });
    for (const QString& line : layout.lines) {
        double wide = 0;
        // With a box 1000 dots wide and a line of 1010, the scale is 0.990 across and 1 down.
        // Scaling works from the origin, so that is moved to the box's left edge first and the
        // rectangle starts at 0. A box without width would give a scale of zero.
        if (box.width() > 0 && !onDevice.fits(line, box.width(), &wide)) {
            p.save();
            p.translate(box.left(), 0);
            p.scale(box.width() / wide, 1.0);
            p.drawText(QRectF(0, y, wide, lh), int(h | Qt::AlignVCenter) | Qt::TextDontClip, line);
            p.restore();
        } else {
            p.drawText(QRectF(box.left(), y, box.width(), lh), int(h | Qt::AlignVCenter) | Qt::TextDontClip, line);
        }
        y += lh;
    }
    if (turned || clipped)
        p.restore();
}

}  // namespace

// Paints the items in list order, so a later one covers an earlier one. The painter keeps its pen
// and brush between items, so each kind must set those it uses.
void drawPage(QPainter& p, const Page& page, double dotsPerMm, int pageNumber, int pageCount) {
    // Without antialiasing the edges of bars and modules stay hard instead of turning grey.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const Item& it : page.items) {
        const QRectF box(it.rect.left() * dotsPerMm, it.rect.top() * dotsPerMm,
                         it.rect.width() * dotsPerMm, it.rect.height() * dotsPerMm);
        switch (it.kind) {
        case Item::Text:
            drawText(p, it, box, dotsPerMm, withPageNumbers(it.text, pageNumber, pageCount));
            break;
        case Item::Frame: {
            QPen pen(Qt::black);
            pen.setWidthF(it.penWidth * dotsPerMm);
            // a shaded box without a border: no pen
            p.setPen(it.penWidth > 0 ? pen : QPen(Qt::NoPen));
            p.setBrush(it.filled ? QBrush(QColor(225, 225, 225)) : QBrush(Qt::NoBrush));
            p.drawRect(box);
            break;
        }
        case Item::Line: {
            QPen pen(Qt::black);
            pen.setWidthF(it.penWidth * dotsPerMm);
            p.setPen(pen);
            p.drawLine(box.topLeft(), box.bottomRight());
            break;
        }
        case Item::Picture:
            if (!it.image.isNull()) {
                // The picture keeps its proportions and is centred: 400 by 200 pixels in a box of
                // 300 by 300 dots become 300 by 150, 75 dots below the top.
                const QSizeF fitted = QSizeF(it.image.size()).scaled(box.size(), Qt::KeepAspectRatio);
                const QRectF target(box.left() + (box.width() - fitted.width()) / 2,
                                    box.top() + (box.height() - fitted.height()) / 2, fitted.width(), fitted.height());
                p.drawImage(target, it.image);
            }
            break;
        case Item::Barcode:
            if (it.barcode == BarcodeKind::QrCode)
                drawSymbol(p, qrCode(qrBytes(it.text)), box, true);
            else if (it.barcode == BarcodeKind::Itf)
                drawSymbol(p, itf(it.text.toLatin1()), box, false);
            else
                drawSymbol(p, code128(it.text.toLatin1()), box, false);
            break;
        }
    }
}

namespace {

QString xmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

// The document's XMP metadata with its subject and keywords: Qt's writer
// has neither, so the packet it would write is written here whole (title,
// creator, producer, dates) with dc:description and pdf:Keywords beside them.
QByteArray xmpWithKeywords(const QString& title, const QString& subject, const QString& creator, const QString& keywords) {
    const QDateTime local = QDateTime::currentDateTime();
    // A plain local time would be written without its offset from UTC; converted like this it ends
    // in one, such as -03:00.
    const QString now = local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
    QString x;
    x += QLatin1String("<?xpacket begin='") + QChar(0xFEFF) + QLatin1String("' id='W5M0MpCehiHzreSzNTczkc9d'?>\n");
    x += QLatin1String("<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n");
    x += QLatin1String("<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n");
    x += QLatin1String("<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'>\n");
    x += QLatin1String("<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>") + xmlEscaped(title) +
         QLatin1String("</rdf:li></rdf:Alt></dc:title>\n");
    if (!subject.isEmpty())
        x += QLatin1String("<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>") + xmlEscaped(subject) +
             QLatin1String("</rdf:li></rdf:Alt></dc:description>\n");
    x += QLatin1String("</rdf:Description>\n");
    x += QLatin1String("<rdf:Description rdf:about='' xmlns:pdf='http://ns.adobe.com/pdf/1.3/'>\n");
    if (!keywords.isEmpty())
        x += QLatin1String("<pdf:Keywords>") + xmlEscaped(keywords) + QLatin1String("</pdf:Keywords>\n");
    x += QLatin1String("<pdf:Producer>Qt ") + QLatin1String(qVersion()) + QLatin1String("</pdf:Producer>\n");
    x += QLatin1String("</rdf:Description>\n");
    x += QLatin1String("<rdf:Description rdf:about='' xmlns:xmp='http://ns.adobe.com/xap/1.0/'>\n");
    x += QLatin1String("<xmp:CreatorTool>") + xmlEscaped(creator) + QLatin1String("</xmp:CreatorTool>\n");
    x += QLatin1String("<xmp:CreateDate>") + now + QLatin1String("</xmp:CreateDate>\n");
    x += QLatin1String("<xmp:ModifyDate>") + now + QLatin1String("</xmp:ModifyDate>\n");
    x += QLatin1String("</rdf:Description>\n");
    x += QLatin1String("</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>\n");
    return x.toUtf8();
}

}  // namespace

void writePdf(const Document& doc, const QString& fileName, int dpi) {
    const QFileInfo info(fileName);
    if (!QDir().mkpath(info.absolutePath()))
        throw std::runtime_error("cannot create the folder of " + fileName.toStdString());
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("não foi possível gravar " + fileName.toStdString() + ": " + systemtexts::failureText(file.errorString()).toStdString());
    {
        // The inner block ends the painter and the writer before the commit, so nothing can still
        // write to the file when it is put in place.
        QPdfWriter writer(&file);
        writer.setResolution(dpi);
        const QString creator = doc.creator.isEmpty() ? QStringLiteral("Quorvel") : doc.creator;
        writer.setTitle(doc.title);
        writer.setCreator(creator);
        // A packet set here replaces the writer's own metadata, so title and creator are passed in
        // again. Without subject or keywords the writer's own packet is enough.
        if (!doc.keywords.isEmpty() || !doc.subject.isEmpty())
            writer.setDocumentXmpMetadata(xmpWithKeywords(doc.title, doc.subject, creator, doc.keywords));
        // ExactMatch keeps Qt from taking a standard size close to the one given. With zero
        // margins the model's coordinates count from the corner of the sheet.
        const QPageSize size(doc.pageSizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        writer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&writer))
            throw std::runtime_error("cannot start the PDF " + fileName.toStdString());
        const double dotsPerMm = dpi / 25.4;
        for (int i = 0; i < doc.pages.size(); ++i) {
            // The painter starts on a first page already, so a new one is asked for only between
            // pages.
            if (i > 0)
                writer.newPage();
            drawPage(painter, doc.pages[i], dotsPerMm, i + 1, int(doc.pages.size()));
        }
        painter.end();
    }
    // A write that failed while the pages were painted also shows up here, as QSaveFile then
    // refuses to commit.
    if (!file.commit())
        throw std::runtime_error("não foi possível gravar " + fileName.toStdString() + ": " + systemtexts::failureText(file.errorString()).toStdString());
}

namespace {

QString mm(double v) { return QString::number(v, 'f', 2) + QLatin1String("mm"); }

QString pngData(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QLatin1String("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

// A bar code drawn alone into a picture of its box, at 12 dots a millimetre.
QImage symbolPicture(const Item& it) {
    constexpr double dotsPerMm = 12.0;
    // Partial dots are rounded up: 30.05 mm makes 360.6, so 361 dots. A box without size still
    // gives one dot, as a painter cannot open an empty picture.
    QImage img(std::max(1, int(std::ceil(it.rect.width() * dotsPerMm))), std::max(1, int(std::ceil(it.rect.height() * dotsPerMm))),
               QImage::Format_RGB32);
    img.fill(Qt::white);
    Page alone;
    // The picture covers only the box, so the copy is moved to its corner; at its place on the
    // page it would be painted partly or wholly outside.
    Item moved = it;
    moved.rect.moveTopLeft(QPointF(0, 0));
    alone.items << moved;
    QPainter p(&img);
    drawPage(p, alone, dotsPerMm, 1, 1);
    return img;
}

// Builds one element for an item, or an empty string when there is nothing to show, which
// writeHtml leaves out.
QString htmlItem(const Item& it, int pageNumber, int pageCount) {
    QString style = QLatin1String("position:absolute;left:") + mm(it.rect.left()) + QLatin1String(";top:") + mm(it.rect.top());
    switch (it.kind) {
    case Item::Text: {
        // Page numbers go in before the layout, since their digits count toward the width. The
        // lines found here are joined with breaks, and white-space:pre keeps the browser from
        // breaking them again.
        const TextLayout layout = layoutText(withPageNumbers(it.text, pageNumber, pageCount), it.rect.size(), it.style);
        const QColor colour = it.style.colour.isValid() ? it.style.colour : QColor(it.grey, it.grey, it.grey);
        style += QLatin1String(";width:") + mm(it.rect.width()) + QLatin1String(";height:") + mm(it.rect.height())
            + QLatin1String(";overflow:hidden;white-space:pre;font-family:'") + it.style.family.toHtmlEscaped()
            + QLatin1String("';font-size:") + QString::number(layout.pointSize, 'f', 2) + QLatin1String("pt;line-height:")
            + mm(layout.lineHeightMm) + QLatin1String(";color:") + colour.name();
        if (it.style.bold)
            style += QLatin1String(";font-weight:bold");
        if (it.style.italic)
            style += QLatin1String(";font-style:italic");
        if (it.style.align != Align::Left)
            style += it.style.align == Align::Center ? QLatin1String(";text-align:center") : QLatin1String(";text-align:right");
        // CSS and QPainter both turn clockwise for positive degrees, and CSS turns about the
        // element's centre by default, as drawText does.
        if (it.rotation != 0)
            style += QLatin1String(";transform:rotate(") + QString::number(it.rotation) + QLatin1String("deg)");
        QStringList lines;
        for (const QString& l : layout.lines)
            lines << l.toHtmlEscaped();
        return QLatin1String("<div style=\"") + style + QLatin1String("\">") + lines.join(QLatin1String("<br>"))
            + QLatin1String("</div>");
    }
    case Item::Frame:
        // With border-box the border lies within the stated size: a frame of 50 mm with a 0.3 mm
        // pen stays 50 mm wide.
        style += QLatin1String(";width:") + mm(it.rect.width()) + QLatin1String(";height:") + mm(it.rect.height())
            + QLatin1String(";box-sizing:border-box");
        if (it.penWidth > 0)
            style += QLatin1String(";border:") + mm(it.penWidth) + QLatin1String(" solid #000");
        if (it.filled)
            style += QLatin1String(";background:#e1e1e1");
        return QLatin1String("<div style=\"") + style + QLatin1String("\"></div>");
    case Item::Line: {
        // the page model's lines run across or down the page
        const bool across = std::abs(it.rect.height()) < std::abs(it.rect.width());
        // A line running left or up has a negative width or height, which CSS does not take. From
        // (100, 20) to (10, 20) the width is -90; normalised, the left is 10 and the width 90, so
        // the position is written anew.
        const QRectF r = it.rect.normalized();
        style = QLatin1String("position:absolute;left:") + mm(r.left()) + QLatin1String(";top:") + mm(r.top());
        style += across ? QLatin1String(";width:") + mm(r.width()) + QLatin1String(";border-top:") + mm(it.penWidth)
                              + QLatin1String(" solid #000")
                        : QLatin1String(";height:") + mm(r.height()) + QLatin1String(";border-left:") + mm(it.penWidth)
                              + QLatin1String(" solid #000");
        return QLatin1String("<div style=\"") + style + QLatin1String("\"></div>");
    }
    case Item::Picture:
        if (it.image.isNull())
            return QString();
        return QLatin1String("<img style=\"") + style + QLatin1String(";width:") + mm(it.rect.width()) + QLatin1String(";height:")
            + mm(it.rect.height()) + QLatin1String(";object-fit:contain\" src=\"") + pngData(it.image) + QLatin1String("\">");
    case Item::Barcode:
        return QLatin1String("<img style=\"") + style + QLatin1String(";width:") + mm(it.rect.width()) + QLatin1String(";height:")
            + mm(it.rect.height()) + QLatin1String("\" alt=\"") + it.text.toHtmlEscaped() + QLatin1String("\" src=\"")
            + pngData(symbolPicture(it)) + QLatin1String("\">");
    }
    return QString();
}

}  // namespace

void writeHtml(const Document& doc, const QString& fileName) {
    const QFileInfo info(fileName);
    if (!QDir().mkpath(info.absolutePath()))
        throw std::runtime_error("cannot create the folder of " + fileName.toStdString());
    // The page box is positioned relative so that its items' absolute positions count from their
    // own page, and it hides what runs past its edge as paper would.
    QString html = QLatin1String("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") + doc.title.toHtmlEscaped()
        + QLatin1String("</title><style>@page{size:") + mm(doc.pageSizeMm.width()) + QLatin1Char(' ')
        + mm(doc.pageSizeMm.height()) + QLatin1String(";margin:0}body{margin:0}.page{position:relative;overflow:hidden;width:")
        + mm(doc.pageSizeMm.width()) + QLatin1String(";height:") + mm(doc.pageSizeMm.height())
        + QLatin1String(";page-break-after:always}</style></head><body>\n");
    const int pages = int(doc.pages.size());
    for (int i = 0; i < pages; ++i) {
        html += QLatin1String("<div class=\"page\">\n");
        for (const Item& it : doc.pages[i].items)
            if (const QString item = htmlItem(it, i + 1, pages); !item.isEmpty())
                html += item + QLatin1Char('\n');
        html += QLatin1String("</div>\n");
    }
    html += QLatin1String("</body></html>\n");
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0 || !file.commit())
        throw std::runtime_error("não foi possível gravar " + fileName.toStdString() + ": " + systemtexts::failureText(file.errorString()).toStdString());
}

// pageIndex counts from 0 and must name an existing page, while drawPage is given the number from
// 1.
QImage renderPage(const Document& doc, int pageIndex, int dpi) {
    const double dotsPerMm = dpi / 25.4;
    // Rounded up so no part of the page is lost: A4 at 100 dpi is 826.8 by 1169.3, so 827 by 1170
    // dots.
    QImage img(int(std::ceil(doc.pageSizeMm.width() * dotsPerMm)), int(std::ceil(doc.pageSizeMm.height() * dotsPerMm)),
               QImage::Format_RGB32);
    img.fill(Qt::white);
    // The picture must report the resolution it is drawn at, since font metrics take it from the
    // device; 100 dpi is 3937 dots a metre.
    const int dpm = int(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    QPainter p(&img);
    drawPage(p, doc.pages.at(pageIndex), dotsPerMm, pageIndex + 1, int(doc.pages.size()));
    return img;
}

}  // namespace report
