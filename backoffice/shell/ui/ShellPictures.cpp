/*
 * Supplies the shell's icons and wallpaper. UseIconTheme() chooses the theme that Picture() then
 * searches, so it has to run before pictures are requested. Picture() tries its names in order and
 * falls back to DrawnPicture(), which paints a simple symbol, so a missing theme still leaves each
 * button with an icon.
 */
#include "backoffice/shell/ui/ShellPictures.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace shellpictures {

namespace {

const QString kSystemIcons = QStringLiteral("/usr/share/icons");

bool themeInstalled(const QString& name)
{
    for (const QString& folder : QIcon::themeSearchPaths())
        if (QFileInfo::exists(QDir(folder).filePath(name + QStringLiteral("/index.theme"))))
            return true;
    return false;
}

} // namespace

// The exit test comes before the help test, and other names get the card. An empty list is
// allowed: value(0) then gives an empty string.
QIcon DrawnPicture(const QStringList& names)
{
    const QString first = names.value(0);
    const bool help = std::any_of(names.begin(), names.end(), [](const QString& n) { return n.startsWith(u"help"); });
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x23, 0x3f, 0x63);
    if (names.contains(u"application-exit"_s)) {
        // a door with an arrow leaving through it
        p.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF{QPointF(34, 14), QPointF(14, 14), QPointF(14, 50), QPointF(34, 50)});
        p.setPen(QPen(QColor(0xc0, 0x39, 0x2b), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(26, 32), QPointF(54, 32));
        p.drawPolyline(QPolygonF{QPointF(44, 22), QPointF(54, 32), QPointF(44, 42)});
    } else if (help) {
        // a question mark in a ring
        p.setPen(QPen(QColor(0x1d, 0x6f, 0xb8), 5));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(8, 8, 48, 48));
        QFont f = p.font();
        f.setPixelSize(34);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(8, 8, 48, 48), Qt::AlignCenter, QStringLiteral("?"));
    } else {
        // a card with a coloured band and three lines
        const QColor band = QColor::fromHsv(int(qHash(first) % 360), 150, 190);
        p.setPen(QPen(ink, 3));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(10, 8, 44, 48), 6, 6);
        p.setPen(Qt::NoPen);
        // The band's hue is the first name's hash modulo 360, so a hash of 725 gives hue 5;
        // reordering the names can change the colour.
        p.setBrush(band);
        p.drawRect(QRectF(12, 10, 41, 12));
        p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
        for (int y : {31, 39, 47})
            p.drawLine(QPointF(18, y), QPointF(y == 47 ? 34 : 46, y));
    }
    // The painter has to let go of the pixmap before it is copied into the icon.
    p.end();
    return QIcon(pm);
}

void UseIconTheme()
{
    QStringList paths = QIcon::themeSearchPaths();
    if (!paths.contains(kSystemIcons))
        paths << kSystemIcons;
    // Set before the loop because themeInstalled() reads these paths. The first theme found wins;
    // with neither installed, the current theme stays.
    QIcon::setThemeSearchPaths(paths);
    for (const QString& name : {QStringLiteral("breeze"), QStringLiteral("Adwaita")}) {
        if (themeInstalled(name)) {
            QIcon::setThemeName(name);
            break;
        }
    }
    // Adwaita fills in for icons the chosen theme lacks, which is pointless when it is the theme
    // itself.
    if (QIcon::themeName() != u"Adwaita" && themeInstalled(QStringLiteral("Adwaita")))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}

QString IconThemeName()
{
    return QIcon::themeName();
}

QIcon Picture(const QStringList& names)
{
    for (const QString& name : names) {
        if (!QIcon::hasThemeIcon(name))
            continue;
        QIcon icon = QIcon::fromTheme(name);
        // a theme of vector pictures needs the SVG image plugin to render
        if (!icon.pixmap(32, 32).isNull())
            return icon;
    }
    return DrawnPicture(names);
}

QIcon ProgramIcon()
{
    return Picture({QStringLiteral("applications-office"), QStringLiteral("x-office-spreadsheet"), QStringLiteral("office-chart-bar")});
}

QImage BuiltInWallpaper(const QSize& size)
{
    QImageReader reader(QStringLiteral(":/marlune/wallpaper.svg"));
    // Set before read() so that the vector picture is rendered at this size instead of being
    // stretched afterwards. A failed read returns a null image.
    reader.setScaledSize(size);
    return reader.read();
}

} // namespace shellpictures
