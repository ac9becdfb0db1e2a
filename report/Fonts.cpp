/*
 * Maps requested font names to a small fixed set of families, builds fonts from them, and tests
 * whether a text fits a width. Name lookups are cached per thread, and the fit test tries a cheap
 * sum of letter widths before measuring the whole text.
 */
#include "report/Fonts.h"

#include <QHash>
#include <QStringList>

namespace report {

namespace {

const QString Sans = QStringLiteral("Liberation Sans");
const QString Serif = QStringLiteral("Liberation Serif");
const QString Mono = QStringLiteral("Liberation Mono");

bool containsAny(const QString& name, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (name.contains(QLatin1String(w), Qt::CaseInsensitive))
            return true;
    return false;
}

QString familyOf(const QString& name) {
    static const QStringList installed{Sans,
                                       Serif,
                                       Mono,
                                       QStringLiteral("DejaVu Sans"),
                                       QStringLiteral("DejaVu Serif"),
                                       QStringLiteral("DejaVu Sans Mono")};
    // Exact names come first, so "DejaVu Sans Mono" keeps its family and is not turned into Mono
    // by the word search below.
    for (const QString& f : installed)
        if (name.compare(f, Qt::CaseInsensitive) == 0)
            return f;
    if (containsAny(name, {"courier", "mono", "consolas", "lucida console", "fixedsys", "terminal"}))
        return Mono;
    // "sans" rules out the serif words: "MS Sans Serif" ends up as Sans, "Times New Roman" as
    // Serif.
    if (!containsAny(name, {"sans"})
        && containsAny(name, {"times", "serif", "roman", "georgia", "garamond", "bookman", "palatino", "century", "cambria"}))
        return Serif;
    return Sans;
}

}  // namespace

QString drawnFamily(const QString& family) {
    // asked for at every text measured and drawn: each name is looked up
    // once a thread
    thread_local QHash<QString, QString> drawn;
    if (const auto it = drawn.constFind(family); it != drawn.constEnd())
        return *it;
    // Bounds the cache; dropped names are simply worked out again with the same result.
    if (drawn.size() >= 256)
        drawn.clear();
    const QString name = family.simplified();
    return drawn.insert(family, familyOf(name)).value();
}

QFont fontOf(const TextStyle& style, double pointSize) {
    const QString family = drawnFamily(style.family);
    QFont f(family);
    // The suffix test is enough because drawnFamily() returns only names from the fixed set.
    f.setStyleHint(family.endsWith(QLatin1String("Mono"))    ? QFont::Monospace
                   : family.endsWith(QLatin1String("Serif")) ? QFont::Serif
                                                             : QFont::SansSerif);
    f.setPointSizeF(pointSize);
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setKerning(false);
    return f;
}

// When the quick sum decides, shaped is left unwritten, so a caller may read it only if it can
// tell that the full measurement ran; a false result guarantees that.
bool FontMeasure::fits(const QString& text, double width, double* shaped) {
    double sum = 0;
    bool margin = true;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Only printable Latin-1 has a slot in the advance table; any other character forces the
        // full measurement.
        if (u < 0x20 || u > 0xFF || (u >= 0x7F && u < 0xA0)) {
            margin = false;
            break;
        }
        double& a = m_letters.advance[u];
        // A negative advance marks a letter not measured yet.
        if (a < 0)
            a = metrics().horizontalAdvance(c);
        sum += a;
    }
    // The 3% reserve covers differences between the sum and the shaped width: for a width of 100,
    // a sum of 96 passes at once and 98 is measured in full.
    if (margin && sum <= width * 0.97)
        return true;
    const double wide = this->width(text);
    if (shaped)
        *shaped = wide;
    return wide <= width;
}

}  // namespace report
