/*
 * Folds text for searching and ordering through a character map built once from two parallel
 * strings. A letter and its base share the same position, so an insertion in one string needs its
 * partner in the other.
 */
#include "core/TextFold.h"

#include <QHash>

namespace textfold {

const QString& accentedLetters()
{
    static const QString s = QStringLiteral(
        "ÁÀÂÃÄÅáàâãäåÉÈÊËéèêëÍÌÎÏíìîïÓÒÔÕÖóòôõöÚÙÛÜúùûüÇçÑñÝýÿ");
    return s;
}

const QString& baseLetters()
{
    static const QString s = QStringLiteral(
        "AAAAAAaaaaaaEEEEeeeeIIIIiiiiOOOOOoooooUUUUuuuuCcNnYyy");
    return s;
}

namespace {
const QHash<QChar, QChar>& foldMap()
{
    static const QHash<QChar, QChar> map = [] {
        QHash<QChar, QChar> m;
        const QString& a = accentedLetters();
        const QString& b = baseLetters();
        for (qsizetype i = 0; i < a.size(); ++i)
            m.insert(a.at(i), b.at(i));
        return m;
    }();
    return map;
}
} // namespace

QString fold(const QString& s)
{
    QString out = s;
    const auto& map = foldMap();
    for (QChar& c : out) {
        // The table's lowest letter is À, U+00C0, so plain ASCII skips the lookup. Characters
        // without an entry stay and are only lowercased.
        if (c.unicode() >= 0xC0) {
            auto it = map.constFind(c);
            if (it != map.constEnd())
                c = *it;
        }
    }
    return out.toLower();
}

int compare(const QString& a, const QString& b)
{
    const int c = fold(a).compare(fold(b));
    if (c != 0)
        return c;
    return a.compare(b);
}

} // namespace textfold
