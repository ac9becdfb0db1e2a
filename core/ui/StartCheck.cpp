#include "core/ui/StartCheck.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace coreui {

namespace {

// The window the user faces: the modal one in front, else the active one,
// else the first shown.
QWidget* windowInFront()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !(w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup))
            return w;
    return nullptr;
}

// A program of the notification area: its icon shown.
QSystemTrayIcon* trayIcon()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        for (QSystemTrayIcon* icon : w->findChildren<QSystemTrayIcon*>())
            if (icon->isVisible())
                return icon;
    return nullptr;
}

} // namespace

QString firstWindowReport(QWidget* window)
{
    if (!window)
        return trayIcon() ? QStringLiteral("FIRST WINDOW: QSystemTrayIcon | | ") : QStringLiteral("FIRST WINDOW: none | | ");
    QStringList texts;
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisibleTo(window) && !label->text().trimmed().isEmpty())
            texts << label->text().simplified();
    return QStringLiteral("FIRST WINDOW: ") + QString::fromLatin1(window->metaObject()->className()) + QStringLiteral(" | ")
           + window->windowTitle() + QStringLiteral(" | ") + texts.join(QStringLiteral(" / "));
}

void installStartCheck()
{
    if (qEnvironmentVariableIsEmpty(kExitAtFirstWindow) || !QCoreApplication::instance())
        return;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return;
    // The program waits for the user when an event loop comes round again
    // and again with the same window in front: a probe is queued each time a
    // loop is about to wait (never by start-up work that only processes
    // pending events), and the window seen by three probes in a row is the
    // one reported. Work already queued (a start-up run on the first show)
    // runs before the probes that come after it.
    struct State {
        bool queued = false;
        QPointer<QObject> front;
        bool seen = false;
        int rounds = 0;
    };
    auto state = std::make_shared<State>();
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [state, dispatcher] {
        if (state->queued)
            return;
        state->queued = true;
        QTimer::singleShot(0, dispatcher, [state] {
            state->queued = false;
            QWidget* window = windowInFront();
            QObject* front = window ? static_cast<QObject*>(window) : trayIcon();
            if (!front) {
                state->rounds = 0;
                return;
            }
            if (state->seen && state->front == front) {
                ++state->rounds;
            } else {
                state->front = front;
                state->seen = true;
                state->rounds = 1;
            }
            if (state->rounds < 3)
                return;
            std::fprintf(stderr, "%s\n", firstWindowReport(window).toUtf8().constData());
            std::fflush(stderr);
            std::fflush(stdout);
            // ends here, in whatever loop the window runs, as a killed program would
            std::_Exit(0);
        });
    });
}

} // namespace coreui
