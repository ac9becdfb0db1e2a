#include "core/ui/StartCheck.h"

#include "core/ui/FormKeys.h"
#include "core/ui/ScreenFit.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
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

// The login windows marked, each logged in once.
struct LoginWindow {
    QPointer<QWidget> window;
    QPointer<QLineEdit> user;
    QPointer<QLineEdit> password;
    QPointer<QAbstractButton> confirm;
    bool typed = false;
};

QList<LoginWindow>& loginWindows()
{
    static QList<LoginWindow> windows;
    return windows;
}

bool startLoginOn()
{
    return !qEnvironmentVariableIsEmpty(kExitAtFirstWindow) && !qEnvironmentVariableIsEmpty(kStartLogin);
}

// Types text into box key by key, as the keyboard would: the box's own
// handlers (upper case, length) see every key.
void typeInto(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

// Logs in at window when it is a login window not yet tried: true when
// the keys were typed and the confirm button's press queued.
bool logInAt(QWidget* window)
{
    // a program that asks again after a login refused shows its message
    // first; a few logins are enough for any start
    static int tried = 0;
    if (!window || !startLoginOn() || tried >= 3)
        return false;
    for (LoginWindow& login : loginWindows()) {
        if (login.window != window || login.typed || !login.user || !login.password || !login.confirm)
            continue;
        login.typed = true;
        ++tried;
        QFile file(qEnvironmentVariable(kStartLogin));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        typeInto(login.user, lines.value(0).trimmed());
        typeInto(login.password, lines.value(1).trimmed());
        QPointer<QAbstractButton> confirm = login.confirm;
        QTimer::singleShot(0, confirm, [confirm] {
            if (confirm)
                confirm->click();
        });
        return true;
    }
    return false;
}

} // namespace

void markLoginWindow(QWidget* window, QLineEdit* user, QLineEdit* password, QAbstractButton* confirm)
{
    if (!startLoginOn())
        return;
    QList<LoginWindow>& windows = loginWindows();
    windows.removeIf([](const LoginWindow& w) { return !w.window; });
    windows.append({window, user, password, confirm, false});
}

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

QString windowMissesReport(QWidget* window)
{
    QStringList misses;
    if (window) {
        // the window with the title bar and borders the window manager adds
        const QRect frame = window->geometry().marginsAdded(screenfit::frameMargins(window));
        const QRect area = screenfit::availableArea(window);
        if (!area.contains(frame))
            misses << QStringLiteral("window %1x%2 at %3,%4 outside the screen %5x%6")
                          .arg(frame.width()).arg(frame.height()).arg(frame.x()).arg(frame.y()).arg(area.width()).arg(area.height());
        misses << formkeys::keyboardMisses(window);
    }
    return QStringLiteral("WINDOW MISSES: ") + misses.join(QStringLiteral(" / "));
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
            if (logInAt(window)) {
                state->seen = false;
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
            std::fprintf(stderr, "%s\n%s\n", firstWindowReport(window).toUtf8().constData(),
                         windowMissesReport(window).toUtf8().constData());
            std::fflush(stderr);
            std::fflush(stdout);
            // ends here, in whatever loop the window runs, as a killed program would
            std::_Exit(0);
        });
    });
}

} // namespace coreui
