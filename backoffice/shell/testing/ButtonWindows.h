#pragma once
// The windows a screen's functions open, checked one level down as the
// menu's windows are: the windows each of their buttons opens (the
// pickers', and Enter's on every button that neither closes, cancels,
// deletes, prints nor sends) and each of their function keys, with the
// window's class and the button or the key.

#include "backoffice/shell/testing/WindowChecks.h"
#include "core/ui/tests/WindowWatcher.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace windowchecks {

// Has `watcher` check the windows of the buttons of each window it takes
// (noted in its belowMisses()). What the message service showed meanwhile
// (`shown` gives all it showed) is added to `belowTexts`: it is the
// buttons', not the function's.
inline void checkButtonWindows(coreuitesting::WindowWatcher& watcher, std::function<QStringList()> shown, QStringList* belowTexts)
{
    watcher.setBelowCheck([shown = std::move(shown), belowTexts](QWidget* window) {
        const qsizetype before = shown().size();
        const QStringList misses = buttonWindowMisses(window, shopScreen());
        if (belowTexts)
            *belowTexts << shown().mid(before);
        return misses;
    });
}

// The texts shown less those of `below` (each taken once).
inline QStringList withoutTexts(QStringList texts, const QStringList& below)
{
    for (const QString& t : below)
        texts.removeOne(t);
    return texts;
}

// The misses not listed: `listed` holds the start of a miss ("class:
// \"button\"") with the reason its window cannot meet the check.
inline QStringList unlistedMisses(const QStringList& misses, const QMap<QString, QString>& listed)
{
    QStringList out;
    for (const QString& m : misses) {
        bool known = false;
        for (auto it = listed.cbegin(); it != listed.cend(); ++it)
            known = known || m.startsWith(it.key());
        if (!known)
            out << m;
    }
    return out;
}

} // namespace windowchecks
