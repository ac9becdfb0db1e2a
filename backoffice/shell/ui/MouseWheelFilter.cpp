#include "backoffice/shell/ui/MouseWheelFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

bool MouseWheelFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* wheel = static_cast<QWheelEvent*>(event);
    const int delta = wheel->angleDelta().y();
    if (delta == 0)
        return QObject::eventFilter(watched, event);
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = static_cast<QWidget*>(watched);
    QKeyEvent press(QEvent::KeyPress, delta > 0 ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    // the wheel event is consumed: it has become the arrow key
    return true;
}
