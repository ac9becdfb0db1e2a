#include "core/ui/StartCheck.h"

#include "core/ui/EnterWalk.h"
#include "core/ui/FormKeys.h"
#include "core/ui/ScreenFit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QFile>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace coreui {

namespace {

// True while the report walks Enter over a window: the probes and the
// watch of the boxes entered leave what the walk does to it alone.
bool g_walking = false;

// The windows (and sub-windows' forms) the keys have typed a character in:
// what they show since is what was typed, which the walk leaves alone.
QList<QPointer<QWidget>>& keyedWindows()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

void noteKeyed(QWidget* box)
{
    QList<QPointer<QWidget>>& keyed = keyedWindows();
    keyed.removeIf([](const QPointer<QWidget>& w) { return !w; });
    QList<QWidget*> scopes{box->window()};
    for (QWidget* p = box->parentWidget(); p; p = p->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p); sub && sub->widget())
            scopes << sub->widget();
    for (QWidget* w : std::as_const(scopes))
        if (!keyed.contains(w))
            keyed << w;
}

// The lines of the windows walked, not yet printed.
QStringList& enterWalkLines()
{
    static QStringList lines;
    return lines;
}

// The walk of Enter over window (and the form of the sub-window in front
// of a main window's work area): each window as the program shows it,
// before the keys type a character in it (what they type is theirs), once
// for each set of boxes: its misses.
QStringList enterWalkMisses(QWidget* window)
{
    if (!window || qEnvironmentVariableIsEmpty(kStartEnterWalk) || g_walking)
        return {};
    QList<QWidget*> scopes{window};
    for (QMdiArea* area : window->findChildren<QMdiArea*>())
        if (QMdiSubWindow* sub = area->activeSubWindow(); sub && sub->widget() && sub->isVisible())
            scopes << sub->widget();
    // the windows walked before: by this program, and by those started
    // before it with the same file named by the variable
    static QSet<QString> walked;
    static bool loaded = false;
    const QString file = qEnvironmentVariable(kStartEnterWalk);
    const bool shared = file != QLatin1String("1");
    if (!loaded && shared) {
        loaded = true;
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (!line.isEmpty())
                    walked.insert(QString::fromUtf8(line));
    }
    QStringList misses;
    for (QWidget* scope : std::as_const(scopes)) {
        if (keyedWindows().contains(scope))
            continue;
        const QString boxes = formkeys::walkedBoxes(scope);
        if (boxes.isEmpty() || walked.contains(boxes))
            continue;
        walked.insert(boxes);
        if (shared) {
            QFile f(file);
            if (f.open(QIODevice::Append))
                f.write(boxes.toUtf8() + '\n');
        }
        g_walking = true;
        const formkeys::EnterWalk walk = formkeys::walkEnter(scope, false);
        g_walking = false;
        for (const QString& m : walk.misses)
            misses << QStringLiteral("Enter: ") + m;
        enterWalkLines() << QStringLiteral("ENTER WALKED: ") + formkeys::describe(walk);
    }
    return misses;
}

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

bool keysNameWindow(QWidget* window);

// Logs in at window when it is a login window not yet tried: true when
// the keys were typed and the confirm button's press queued.
bool logInAt(QWidget* window)
{
    // a program that asks again after a login refused shows its message
    // first; a few logins are enough for any start. A login window the
    // keys' next line names (a supervisor's right asked) is the keys' to
    // type, as any other window
    static int tried = 0;
    if (!window || !startLoginOn() || tried >= 3 || keysNameWindow(window))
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

// ---- the keys of QUORVEL_START_KEYS

struct KeyStep {
    QRegularExpression window;
    QString keys;
};

struct KeyScript {
    QList<KeyStep> steps;
    int next = 0;
    QElapsedTimer waiting;   // since the window in front last matched or was typed at
    bool loaded = false;
    bool typing = false;     // a line's keys not all typed yet
};

KeyScript& keyScript()
{
    static KeyScript script;
    if (!script.loaded) {
        script.loaded = true;
        QFile file(qEnvironmentVariable(kStartKeys));
        if (!qEnvironmentVariableIsEmpty(kStartKeys) && file.open(QIODevice::ReadOnly)) {
            for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
                const QString l = line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line;
                if (l.trimmed().isEmpty() || l.startsWith(QLatin1Char('#')))
                    continue;
                const qsizetype tab = l.indexOf(QLatin1Char('\t'));
                script.steps.append({QRegularExpression(tab < 0 ? l : l.left(tab)), tab < 0 ? QString() : l.mid(tab + 1)});
            }
        }
        script.waiting.start();
    }
    return script;
}

bool keysOn()
{
    return !qEnvironmentVariableIsEmpty(kExitAtFirstWindow) && !qEnvironmentVariableIsEmpty(kStartKeys);
}

// True when the keys' next line names window.
bool keysNameWindow(QWidget* window)
{
    if (!keysOn())
        return false;
    const KeyScript& script = keyScript();
    return script.next < script.steps.size()
           && script.steps.at(script.next).window.match(firstWindowReport(window).section(QStringLiteral(": "), 1)).hasMatch();
}

// The key of a {Name} (with its "Alt+", "Ctrl+" or "Shift+" in front);
// 0 when it names none.
int namedKey(QString name, Qt::KeyboardModifiers& modifiers)
{
    static const QHash<QString, int> keys = {
        {QStringLiteral("Enter"), Qt::Key_Return}, {QStringLiteral("Tab"), Qt::Key_Tab},      {QStringLiteral("Esc"), Qt::Key_Escape},
        {QStringLiteral("End"), Qt::Key_End},      {QStringLiteral("Backspace"), Qt::Key_Backspace},
        {QStringLiteral("Up"), Qt::Key_Up},        {QStringLiteral("Down"), Qt::Key_Down},    {QStringLiteral("Left"), Qt::Key_Left},
        {QStringLiteral("Right"), Qt::Key_Right},  {QStringLiteral("Home"), Qt::Key_Home},    {QStringLiteral("Space"), Qt::Key_Space},
        {QStringLiteral("PgUp"), Qt::Key_PageUp},  {QStringLiteral("PgDown"), Qt::Key_PageDown},  {QStringLiteral("Ins"), Qt::Key_Insert},
        {QStringLiteral("Del"), Qt::Key_Delete},
    };
    modifiers = Qt::NoModifier;
    static const QList<std::pair<QString, Qt::KeyboardModifier>> prefixes = {
        {QStringLiteral("Alt+"), Qt::AltModifier}, {QStringLiteral("Ctrl+"), Qt::ControlModifier}, {QStringLiteral("Shift+"), Qt::ShiftModifier}};
    for (bool more = true; more;) {
        more = false;
        for (const auto& [prefix, modifier] : prefixes)
            if (name.startsWith(prefix) && name.size() > prefix.size()) {
                modifiers |= modifier;
                name = name.mid(prefix.size());
                more = true;
            }
    }
    if (keys.contains(name))
        return keys.value(name);
    if (name.size() >= 2 && name.at(0) == QLatin1Char('F')) {
        bool ok = false;
        const int n = name.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= 12)
            return Qt::Key_F1 + n - 1;
    }
    // a letter or digit with its modifier: Alt+C
    if (modifiers != Qt::NoModifier && name.size() == 1 && name.at(0).isLetterOrNumber() && name.at(0).unicode() < 128)
        return name.at(0).toUpper().unicode();
    return 0;
}

// One key as the keyboard gives it, to the box with the focus (the
// window when none has it); the focus is looked up again for every key. A
// function key or a key with a modifier meets the application's shortcuts
// first, as from the keyboard.
// True when a shortcut took the key.
bool press(QWidget* window, int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = window->focusWidget();
    if (!target)
        target = QApplication::focusWidget();
    if (!target || target->window() != window->window())
        target = window;
    // an open menu (a menu bar's, a box's list) takes the keys while it is
    // open, as it takes them from the keyboard
    if (QWidget* popup = QApplication::activePopupWidget())
        target = popup->focusWidget() ? popup->focusWidget() : popup;
    return formkeys::pressKey(target, key, modifiers, text, modifiers != Qt::NoModifier || (key >= Qt::Key_F1 && key <= Qt::Key_F12));
}

// How long a button pressed by its shortcut takes to click (its pressed
// look shown first): the keys after it, and the next line, wait as much.
constexpr int kShortcutClick = 150;

void typeKeys(QPointer<QWidget> window, const QString& keys, int tries = 0);

// The buttons a shortcut has just pressed: shown down until their click.
QList<QPointer<QAbstractButton>> buttonsDown()
{
    QList<QPointer<QAbstractButton>> down;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isDown())
            down << b;
    return down;
}

// The keys after a shortcut: once the button it pressed has clicked, and
// what the click queued (a box focused, a window shown later) has run; not
// before the click's time either. A machine too busy to run the click's
// timer in time runs both timers at once, and the keys would come before
// the click's queued work.
void afterTheClick(const QPointer<QWidget>& window, const QString& rest, const std::shared_ptr<bool>& clicked,
                   const QElapsedTimer& since)
{
    if (!*clicked || since.elapsed() < kShortcutClick) {
        QTimer::singleShot(10, qApp, [window, rest, clicked, since] { afterTheClick(window, rest, clicked, since); });
        return;
    }
    QTimer::singleShot(0, qApp, [window, rest] { typeKeys(window, rest, 50); });
}

// Waits for the click of the buttons a shortcut pressed (none: a menu's or
// an action's shortcut, done when it returns), then types the rest.
void typeAfterTheClick(const QPointer<QWidget>& window, const QString& rest)
{
    auto clicked = std::make_shared<bool>(true);
    for (const QPointer<QAbstractButton>& b : buttonsDown()) {
        *clicked = false;
        // released comes before clicked: a window the click opens runs its
        // loop after it
        QObject::connect(b, &QAbstractButton::released, qApp, [clicked] { *clicked = true; }, Qt::SingleShotConnection);
        QObject::connect(b, &QObject::destroyed, qApp, [clicked] { *clicked = true; }, Qt::SingleShotConnection);
    }
    QElapsedTimer since;
    since.start();
    afterTheClick(window, rest, clicked, since);
}

// After a key that left the window shown but no longer the active one (a
// notice shown and gone took the activation where the platform gave it):
// the rest of the keys wait until it is active again, as a person's would
// reach it only then. True when they wait.
bool waitForTheKeys(const QPointer<QWidget>& window, const QString& rest)
{
    if (!window || rest.isEmpty() || window->isActiveWindow() || !window->isVisible())
        return false;
    keyScript().typing = true;
    QTimer::singleShot(0, qApp, [window, rest] { typeKeys(window, rest); });
    return true;
}

void typeKeys(QPointer<QWidget> window, const QString& keys, int tries)
{
    // the window the keys go to is the one a person looks at: the keys
    // wait until the window system has made it the active one (its focused
    // box the application's), a moment at most
    if (!window) {
        keyScript().typing = false;
        return;
    }
    if (!window->isActiveWindow() && tries < 50) {
        if (tries == 0)
            window->activateWindow();
        QTimer::singleShot(10, qApp, [window, keys, tries] { typeKeys(window, keys, tries + 1); });
        return;
    }
    // a key that opens a window runs that window's loop: the line counts
    // as typed from its first key on
    keyScript().typing = false;
    for (qsizetype i = 0; i < keys.size() && window; ++i) {
        const QChar c = keys.at(i);
        if (c == QLatin1Char('{')) {
            const qsizetype close = keys.indexOf(QLatin1Char('}'), i);
            Qt::KeyboardModifiers modifiers;
            const int key = close < 0 ? 0 : namedKey(keys.mid(i + 1, close - i - 1), modifiers);
            if (key) {
                const QString text = modifiers & (Qt::AltModifier | Qt::ControlModifier) ? QString()
                                     : key == Qt::Key_Return                             ? QStringLiteral("\r")
                                     : key == Qt::Key_Tab                                ? QStringLiteral("\t")
                                     : key == Qt::Key_Space                              ? QStringLiteral(" ")
                                                                                         : QString();
                if (press(window, key, text, modifiers)) {
                    // the line is not typed until the click came
                    keyScript().typing = true;
                    typeAfterTheClick(window, keys.mid(close + 1));
                    return;
                }
                i = close;
                if (waitForTheKeys(window, keys.mid(close + 1)))
                    return;
                continue;
            }
        }
        // a character as the keyboard gives it: with its key ("*" is
        // Qt::Key_Asterisk, "a" Qt::Key_A), as its handlers read it
        press(window, c.unicode() > 0x20 && c.unicode() < 0x7f ? int(c.toUpper().unicode()) : 0, QString(c));
        if (waitForTheKeys(window, keys.mid(i + 1)))
            return;
    }
}

// What the script does at the window in front that waits: true when it
// typed there (the window is watched afresh); `exit` when the window is the
// one to report (its {Exit} line, or one no line matches in time).
bool scriptAt(QWidget* window, bool& exit)
{
    exit = false;
    if (!keysOn())
        return false;
    KeyScript& script = keyScript();
    if (script.typing) {
        script.waiting.restart();
        return false;
    }
    if (script.next >= script.steps.size()) {
        exit = true;
        return false;
    }
    const KeyStep step = script.steps.at(script.next);
    // the report line without its "FIRST WINDOW: "
    const QString line = firstWindowReport(window).section(QStringLiteral(": "), 1);
    if (!step.window.match(line).hasMatch()) {
        bool ok = false;
        const int limit = qEnvironmentVariable("QUORVEL_START_KEYS_WAIT").toInt(&ok);
        exit = script.waiting.elapsed() > qint64(ok && limit > 0 ? limit : 60) * 1000;
        // the line it waited for, before the window reported in its place
        if (exit)
            std::fprintf(stderr, "KEYS WAITING FOR: %s\n", step.window.pattern().toUtf8().constData());
        return false;
    }
    ++script.next;
    script.waiting.restart();
    // each window the keys walk through is reported as it waits for them
    const QString misses = windowMissesReport(window).section(QStringLiteral(": "), 1);
    std::fprintf(stderr, "WINDOW WALKED: %s\nWALKED MISSES: %s\n%s", line.toUtf8().constData(), misses.toUtf8().constData(),
                 enterWalksReport().toUtf8().constData());
    std::fflush(stderr);
    if (step.keys.trimmed() == QLatin1String("{Exit}")) {
        exit = true;
        return false;
    }
    // typed from the loop, outside the check: a key that opens a window
    // runs that window's loop, where the check goes on
    QPointer<QWidget> target = window;
    const QString keys = step.keys;
    script.typing = true;
    QTimer::singleShot(0, qApp, [target, keys] {
        typeKeys(target, keys);
        keyScript().waiting.restart();
    });
    return true;
}

// The boxes entered by the keys (Tab, Enter, a letter, the program's own
// move) whose text was not selected whole when the first character was
// typed into them.
QStringList& entryMisses()
{
    static QStringList misses;
    return misses;
}

// The box entered last: the first character typed into it must replace
// its text, which is selected whole if the entry selected it.
class EntryWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!o->isWidgetType() || g_walking)
            return false;
        if (e->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
            m_entered = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason
                                || reason == Qt::OtherFocusReason
                            ? static_cast<QWidget*>(o)
                            : nullptr;
            return false;
        }
        if (e->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(e)->text().isEmpty()
            && static_cast<QKeyEvent*>(e)->text().at(0).isPrint())
            noteKeyed(static_cast<QWidget*>(o));
        if (e->type() != QEvent::KeyPress || o != m_entered)
            return false;
        QWidget* box = m_entered;
        m_entered = nullptr;
        const QString text = static_cast<QKeyEvent*>(e)->text();
        if (text.isEmpty() || !text.at(0).isPrint() || !box->hasFocus() || formkeys::textSelected(box))
            return false;
        // (a grid's cell editor is the grid's)
        for (QWidget* p = box->parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<QAbstractItemView*>(p))
                return false;
        const QString name = box->objectName().isEmpty() ? QString::fromLatin1(box->metaObject()->className()) : box->objectName();
        const QString miss = QStringLiteral("box %1 of %2 entered without its text selected")
                                 .arg(name, QString::fromLatin1(box->window()->metaObject()->className()));
        if (!entryMisses().contains(miss))
            entryMisses() << miss;
        return false;
    }

private:
    QPointer<QWidget> m_entered;
};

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
        misses << formkeys::decimalsMisses(window);
        misses << enterWalkMisses(window);
    }
    // a maximised window (the one in front or the program's main window
    // behind it) stands inside the screen when no window manager maximises
    // it, or when it is restored: its frame around its normal geometry
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || !(top->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            continue;
        const QRect restored = top->normalGeometry();
        if (restored.isEmpty())
            continue;
        const QRect frame = restored.marginsAdded(
            QMargins(screenfit::kAssumedBorder, screenfit::kAssumedTitleBar, screenfit::kAssumedBorder, screenfit::kAssumedBorder));
        const QRect area = screenfit::availableArea(top);
        if (!area.contains(frame))
            misses << QStringLiteral("%1 restored %2x%3 at %4,%5 outside the screen %6x%7")
                          .arg(QString::fromLatin1(top->metaObject()->className()))
                          .arg(frame.width()).arg(frame.height()).arg(frame.x()).arg(frame.y()).arg(area.width()).arg(area.height());
    }
    // the boxes the keys entered since the last report without their text selected
    misses << entryMisses();
    entryMisses().clear();
    return QStringLiteral("WINDOW MISSES: ") + misses.join(QStringLiteral(" / "));
}

QString enterWalksReport()
{
    QString out;
    for (const QString& line : std::as_const(enterWalkLines()))
        out += line + u'\n';
    enterWalkLines().clear();
    return out;
}

void installStartCheck()
{
    if (qEnvironmentVariableIsEmpty(kExitAtFirstWindow) || !QCoreApplication::instance())
        return;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return;
    qApp->installEventFilter(new EntryWatch(qApp));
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
            // (a walk of Enter under way: its windows are its own)
            if (g_walking)
                return;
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
            bool exit = false;
            if (scriptAt(window, exit)) {
                state->seen = false;
                state->rounds = 0;
                return;
            }
            if (keysOn() && !exit) {
                // waiting for the window the script's next line names
                state->rounds = 0;
                return;
            }
            const QString misses = windowMissesReport(window);
            std::fprintf(stderr, "%s\n%s\n%s", firstWindowReport(window).toUtf8().constData(), misses.toUtf8().constData(),
                         enterWalksReport().toUtf8().constData());
            std::fflush(stderr);
            std::fflush(stdout);
            // ends here, in whatever loop the window runs, as a killed program would
            std::_Exit(0);
        });
    });
}

} // namespace coreui
