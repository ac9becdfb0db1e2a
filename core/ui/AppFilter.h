#pragma once
// One application-wide event filter of a kind: made and installed on the
// application the first time, and only once however often it is asked for.

#include <QCoreApplication>
#include <QPointer>

namespace coreui {

template <class Filter>
void installAppFilterOnce()
{
    static QPointer<Filter> installed;
    if (installed || !qApp)
        return;
    installed = new Filter(qApp);
    qApp->installEventFilter(installed);
}

} // namespace coreui
