#include "core/ui/tests/WindowWatcher.h"

#include "core/ui/StartCheck.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace coreuitesting {

WindowWatcher::WindowWatcher(QWidget* behind, int interval)
    : m_behind(behind)
{
    m_timer.setInterval(interval);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { check(); });
    m_timer.start();
}

QString WindowWatcher::className(const QWidget* window)
{
    return QString::fromLatin1(window->metaObject()->className()).section(QStringLiteral("::"), -1);
}

QStringList WindowWatcher::openedClasses() const
{
    QStringList names;
    for (const QString& name : m_opened)
        names << name.section(QStringLiteral("::"), -1);
    return names;
}

QString WindowWatcher::missesText() const
{
    return QStringList(m_misses.values()).join(QLatin1Char('\n'));
}

void WindowWatcher::check()
{
    // a window hidden since the last round comes anew when it shows again
    if (m_current && !m_current->isVisible())
        m_current.clear();
    QPointer<QWidget> window = QApplication::activeModalWidget();
    // the window the test is acting on is left to it
    if (!window || window == m_behind || window == m_acting)
        return;
    if (window == m_current) {
        // one that would not close is asked again
        close(window);
        return;
    }
    m_current = window;
    m_opened << QString::fromLatin1(window->metaObject()->className());
    const QString name = className(window);
    if (const QString report = coreui::windowMissesReport(window); report != QStringLiteral("WINDOW MISSES: "))
        m_misses[name] = name + QStringLiteral(": ") + report;
    // acted on and closed out of the timer's round, so that a window the
    // action opens is taken by the next rounds
    QPointer<QWidget> outer = m_acting;
    m_acting = window;
    QTimer::singleShot(0, &m_timer, [this, window, outer, name] {
        if (m_below && window) {
            const bool running = m_timer.isActive();
            m_timer.stop();
            for (const QString& line : m_below(window))
                m_belowMisses << name + QStringLiteral(": ") + line;
            if (running)
                m_timer.start();
        }
        if (m_action && window)
            m_action(window);
        m_acting = outer;
        m_current = window;
        close(window);
    });
}

void WindowWatcher::close(QWidget* window)
{
    if (!window || !window->isVisible())
        return;
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
}

} // namespace coreuitesting
