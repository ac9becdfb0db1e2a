#pragma once
// The window watcher of the widget tests that run a screen's functions:
// while it lives, every modal window that comes in front is noted by its
// class (once each time it comes), checked as every window of the system is
// (coreui::windowMissesReport: inside the screen, every button reached by
// Tab and carrying its key), handed to the test to act on, and closed; and,
// when the test gives a check for it, what the window opens in its turn.

#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;

namespace coreuitesting {

class WindowWatcher {
public:
    // What the test does with a window before it is closed; a window the
    // action closes itself is not closed again.
    using Action = std::function<void(QWidget* window)>;

    // Watches from its creation, every `interval` ms; `behind` (the screen
    // whose functions run, when it is modal itself) is never taken.
    explicit WindowWatcher(QWidget* behind = nullptr, int interval = 10);
    WindowWatcher(const WindowWatcher&) = delete;
    WindowWatcher& operator=(const WindowWatcher&) = delete;

    void setAction(Action action) { m_action = std::move(action); }
    // A check of what the window opens in its turn (the windows of its
    // buttons, one level down), run before the action while the watcher
    // takes no window: what it returns, one line each, is noted under the
    // window's class in belowMisses().
    using BelowCheck = std::function<QStringList(QWidget* window)>;
    void setBelowCheck(BelowCheck check) { m_below = std::move(check); }
    void start() { m_timer.start(); }
    void stop() { m_timer.stop(); }

    // The windows that came in front, in their order, by their class names
    // as the meta-object gives them ("attendanceui::TfrmCalendario").
    const QStringList& opened() const { return m_opened; }
    // The same without the namespaces ("TfrmCalendario").
    QStringList openedClasses() const;
    // Forgets the windows noted so far (the misses stay).
    void clearOpened() { m_opened.clear(); }

    // What the check found, by class name without namespaces: "class:
    // WINDOW MISSES: ..."; empty when every window held.
    const QMap<QString, QString>& misses() const { return m_misses; }
    // The misses one a line, for a test's failure message.
    QString missesText() const;
    // What the check below found: "class: line", in their order.
    const QStringList& belowMisses() const { return m_belowMisses; }

    // Runs one round at once (the timer's work), for a test that waits on
    // its own loop.
    void check();

    // The class name without its namespaces.
    static QString className(const QWidget* window);

private:
    static void close(QWidget* window);

    QTimer m_timer;
    QPointer<QWidget> m_behind;
    QPointer<QWidget> m_current;
    QPointer<QWidget> m_acting;
    Action m_action;
    BelowCheck m_below;
    QStringList m_belowMisses;
    QStringList m_opened;
    QMap<QString, QString> m_misses;
};

} // namespace coreuitesting
