#include "core/ui/ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace screenfit {

QRect availableArea(const QWidget* window)
{
    QScreen* s = window ? window->screen() : nullptr;
    if (!s)
        s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

QWidget* scrollBody(QWidget* page)
{
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* area = new QScrollArea(page);
    area->setObjectName(page->objectName().isEmpty() ? QStringLiteral("scrollPage") : page->objectName() + QStringLiteral("Scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // the scroll area itself never takes the focus: its fields do
    area->setFocusPolicy(Qt::NoFocus);
    auto* body = new QWidget(area);
    body->setObjectName(QStringLiteral("scrollBody"));
    area->setWidget(body);
    outer->addWidget(area);
    return body;
}

void fitToScreen(QWidget* window)
{
    if (!window || !window->isWindow() || (window->windowFlags() & Qt::Popup) == Qt::Popup)
        return;
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect area = availableArea(window);
    if (area.isEmpty())
        return;
    // the frame the window manager adds (none before the first show)
    const QRect frame = window->frameGeometry();
    const int extraW = std::max(0, frame.width() - window->width());
    const int extraH = std::max(0, frame.height() - window->height());
    const int maxW = area.width() - extraW;
    const int maxH = area.height() - extraH;
    QSize size = window->size();
    if (size.width() > maxW || size.height() > maxH) {
        size = size.boundedTo(QSize(maxW, maxH)).expandedTo(window->minimumSize());
        window->resize(size);
    }
    // inside the area, as near to where it was as it can be
    QRect g = window->frameGeometry();
    if (g.width() <= area.width())
        g.moveLeft(std::clamp(g.left(), area.left(), area.right() - g.width() + 1));
    else
        g.moveLeft(area.left());
    if (g.height() <= area.height())
        g.moveTop(std::clamp(g.top(), area.top(), area.bottom() - g.height() + 1));
    else
        g.moveTop(area.top());
    if (g.topLeft() != window->frameGeometry().topLeft())
        window->move(g.topLeft());
}

namespace {

class FitFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow())
                fitToScreen(w);
        }
        return false;
    }
};

} // namespace

void install()
{
    static QPointer<FitFilter> filter;
    if (!filter && qApp) {
        filter = new FitFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

} // namespace screenfit
