#include "core/ui/MouseWheel.h"

#include "core/ui/AppFilter.h"
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace mousewheel {

namespace {

// The grid or list the pointer is over (its viewport gets the wheel).
QAbstractItemView* viewUnder(QWidget* w)
{
    if (auto* v = qobject_cast<QAbstractItemView*>(w))
        return v;
    if (auto* v = qobject_cast<QAbstractItemView*>(w->parentWidget()); v && v->viewport() == w)
        return v;
    return nullptr;
}

// The page that scrolls around the widget under the pointer, when it can
// scroll the way the wheel turned.
QScrollBar* pageBar(QWidget* w, bool vertical)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (p->isWindow())
            break;
        auto* area = qobject_cast<QScrollArea*>(p);
        if (!area)
            continue;
        QScrollBar* bar = vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
        if (bar && bar->maximum() > bar->minimum())
            return bar;
    }
    return nullptr;
}

bool valueBox(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p))
            return true;
    return false;
}

void arrow(QWidget* target, int delta)
{
    QKeyEvent press(QEvent::KeyPress, delta > 0 ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

class WheelFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // a list box or number box takes no focus from the wheel: Qt would
        // give it the focus first, and the turn would then change it
        if (e->type() == QEvent::Polish && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if ((qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w))
                && (w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
                w->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (e->type() != QEvent::Wheel || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        // a scroll bar scrolls what it belongs to
        if (qobject_cast<QScrollBar*>(w))
            return false;
        auto* wheel = static_cast<QWheelEvent*>(e);
        const QPoint turn = wheel->angleDelta();
        const bool vertical = turn.y() != 0;
        const int delta = vertical ? turn.y() : turn.x();
        if (delta == 0)
            return false;
        QWidget* focus = QApplication::focusWidget();
        if (QAbstractItemView* view = viewUnder(w)) {
            if (!vertical)
                return false;   // a grid scrolls its columns itself
            arrow(view, delta);
            return true;
        }
        // the focused list box or number box under the pointer changes
        const bool onFocus = focus && (focus == w || focus->isAncestorOf(w)) && valueBox(w);
        if (onFocus && vertical) {
            arrow(focus, delta);
            return true;
        }
        if (QScrollBar* bar = pageBar(w, vertical)) {
            QWheelEvent copy(wheel->position(), wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                             wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
            QApplication::sendEvent(bar, &copy);
            return true;
        }
        // a list box or number box without the focus keeps its value
        if (valueBox(w))
            return true;
        if (focus && vertical) {
            arrow(focus, delta);
            return true;
        }
        return false;
    }
};

} // namespace

void install()
{
    coreui::installAppFilterOnce<WheelFilter>();
}

} // namespace mousewheel
