/*
 * Draws the touch screens' icons in code, each on a transparent 64 by 64 pixmap. The round buttons
 * share one helper that paints a coloured disc and lets a callback add the white mark; the arrows
 * and the named symbols paint straight onto the canvas. Coordinates are absolute pixels, so they
 * do not follow a change of kSize.
 */
#include "attendance/tactivo/ui/TouchPictures.h"

#include <QPainter>

#include <functional>
#include <QPainterPath>
#include <QPixmap>

using namespace Qt::Literals::StringLiterals;

namespace touchpictures {

namespace {

constexpr int kSize = 64;

QPixmap canvas() 
{
    QPixmap p(kSize, kSize);
    // A new pixmap's content is undefined until it is filled; the transparent fill also lets the
    // button show around the shape.
    p.fill(Qt::transparent);
    return p;
}

QIcon round(const QColor& colour, const std::function<void(QPainter&)>& mark)
{
    QPixmap p = canvas();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(colour);
    // The disc is 60 pixels wide, which leaves a margin of 2 on each side for the smoothed edge.
    g.drawEllipse(2, 2, kSize - 4, kSize - 4);
    // The pen is set after the disc, which has no outline, so that the callback only has to draw
    // lines.
    g.setPen(QPen(Qt::white, 8, Qt::SolidLine, Qt::RoundCap));
    mark(g);
    return QIcon(p);
}

} // namespace

QIcon plus()
{
    return round(QColor(0, 150, 60), [](QPainter& g) {
        g.drawLine(18, 32, 46, 32);
        g.drawLine(32, 18, 32, 46);
    });
}

QIcon minus()
{
    return round(QColor(230, 140, 0), [](QPainter& g) { g.drawLine(18, 32, 46, 32); });
}

QIcon remove()
{
    return round(QColor(200, 30, 30), [](QPainter& g) {
        g.drawLine(21, 21, 43, 43);
        g.drawLine(43, 21, 21, 43);
    });
}

QIcon add()
{
    // The mark is a tick whose strokes meet at (28, 43), not a plus sign.
    return round(QColor(0, 110, 200), [](QPainter& g) {
        g.drawLine(18, 33, 28, 43);
        g.drawLine(28, 43, 46, 22);
    });
}

QIcon arrow(bool up)
{
    QPixmap p = canvas();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(177, 185, 237));
    QPainterPath path;
    // The two triangles mirror each other about the middle: y becomes 64 - y, so 8 turns into 56
    // and 48 into 16.
    if (up) {
        path.moveTo(32, 8);
        path.lineTo(58, 48);
        path.lineTo(6, 48);
    } else {
        path.moveTo(32, 56);
        path.lineTo(58, 16);
        path.lineTo(6, 16);
    }
    path.closeSubpath();
    g.drawPath(path);
    return QIcon(p);
}

QIcon symbol(const QString& name)
{
    QPixmap p = canvas();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(177, 185, 237), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.setBrush(Qt::NoBrush);
    // The names are matched exactly, and one that matches no branch yields a fully transparent
    // icon.
    if (name == u"seller" || name == u"client" || name == u"rank") {
        g.drawEllipse(22, 6, 20, 20);
        // Angles are in sixteenths of a degree, counted anticlockwise from three o'clock, so 180 *
        // 16 draws the upper half of the circle.
        g.drawArc(10, 30, 44, 44, 0, 180 * 16);
        if (name == u"rank")
            g.drawLine(8, 60, 56, 60);
        if (name == u"client")
            g.drawRect(44, 40, 14, 14);
    } else if (name == u"products") {
        g.drawRect(10, 18, 44, 36);
        g.drawLine(10, 30, 54, 30);
        g.drawLine(32, 18, 32, 54);
    } else if (name == u"discount") {
        g.drawLine(14, 52, 50, 12);
        g.drawEllipse(10, 10, 14, 14);
        g.drawEllipse(40, 40, 14, 14);
    } else if (name == u"confirm") {
        g.drawLine(12, 34, 26, 48);
        g.drawLine(26, 48, 54, 16);
    } else if (name == u"sales" || name == u"summary") {
        g.drawRect(12, 8, 40, 48);
        // Three lines, at y = 20, 32 and 44.
        for (int y = 20; y <= 44; y += 12)
            g.drawLine(20, y, 44, y);
    } else if (name == u"clear") {
        g.drawLine(16, 16, 48, 48);
        g.drawLine(48, 16, 16, 48);
    } else if (name == u"return") {
        // The arc starts at the top, (32, 12), and runs 270 degrees anticlockwise to the right
        // side; the two short lines put the arrowhead at its start.
        g.drawArc(12, 12, 40, 40, 90 * 16, 270 * 16);
        g.drawLine(32, 12, 24, 4);
        g.drawLine(32, 12, 24, 20);
    } else if (name == u"addcode") {
        g.drawLine(14, 32, 50, 32);
        g.drawLine(32, 14, 32, 50);
    }
    return QIcon(p);
}

} // namespace touchpictures
