#include "core/ui/ScreenFit.h"
#include "core/ui/AppFilter.h"
#include "core/ui/WindowFit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>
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

namespace {

// The frame the window manager has added so far (none before the first show).
QMargins decoration(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect g = window->geometry();
    return QMargins(g.left() - frame.left(), g.top() - frame.top(), frame.right() - g.right(), frame.bottom() - g.bottom());
}

} // namespace

QMargins frameMargins(const QWidget* window)
{
    if (!window || !window->isWindow())
        return QMargins();
    const Qt::WindowFlags flags = window->windowFlags();
    const Qt::WindowType type = window->windowType();
    // a maximised window has its title bar inside the screen already
    if ((flags & Qt::FramelessWindowHint) || type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen
        || type == Qt::Desktop || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return decoration(window);
    // room for a title bar and the borders, before the window manager has
    // decorated the window and where its title bar is thinner
    const QMargins d = decoration(window);
    return QMargins(std::max(d.left(), kAssumedBorder), std::max(d.top(), kAssumedTitleBar), std::max(d.right(), kAssumedBorder),
                    std::max(d.bottom(), kAssumedBorder));
}

void placeMaximized(QWidget* window)
{
    if (!window)
        return;
    // a window maximised already keeps the place it has when restored (its
    // frame now is the maximised one, which would put it there at the edges)
    const QRect area = availableArea(window);
    if (!area.isEmpty() && !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        window->setGeometry(area.marginsRemoved(frameMargins(window)));
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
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
    // the frame the window manager adds (before the first show, the room
    // a title bar and borders take)
    const QMargins m = frameMargins(window);
    const QMargins d = decoration(window);
    const bool decorated = !d.isNull();
    const int maxW = area.width() - m.left() - m.right();
    const int maxH = area.height() - m.top() - m.bottom();
    QSize size = window->size();
    if (size.width() > maxW || size.height() > maxH) {
        size = size.boundedTo(QSize(maxW, maxH)).expandedTo(window->minimumSize());
        window->resize(size);
    }
    // inside the area, title bar included, as near to where it was as it can be
    QRect g = window->geometry().marginsAdded(m);
    if (g.width() <= area.width())
        g.moveLeft(std::clamp(g.left(), area.left(), area.right() - g.width() + 1));
    else
        g.moveLeft(area.left());
    if (g.height() <= area.height())
        g.moveTop(std::clamp(g.top(), area.top(), area.bottom() - g.height() + 1));
    else
        g.moveTop(area.top());
    const QRect client = g.marginsRemoved(m);
    if (client.topLeft() == window->geometry().topLeft())
        return;
    // a decorated window moves by its frame; being kept inside is no place
    // the program chose for it
    const bool placed = window->testAttribute(Qt::WA_Moved);
    if (decorated)
        window->move(client.topLeft() - QPoint(d.left(), d.top()));
    else
        window->setGeometry(client);
    window->setAttribute(Qt::WA_Moved, placed);
}

void centre(QWidget* window)
{
    if (!window || !window->isWindow() || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const Qt::WindowType type = window->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop)
        return;
    const QRect area = availableArea(window);
    if (area.isEmpty())
        return;
    // over the window it opens from, when that one is on the screen (a
    // maximised one is the screen's free area)
    const QWidget* below = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const bool onBelow = below && below->isVisible() && !(below->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
                         && area.intersects(below->frameGeometry());
    const QPoint middle = onBelow ? below->geometry().marginsAdded(frameMargins(below)).center() : area.center();
    const QMargins m = frameMargins(window);
    QRect frame = window->geometry().marginsAdded(m);
    frame.moveCenter(middle);
    const bool placed = window->testAttribute(Qt::WA_Moved);
    window->move(window->pos() + (frame.marginsRemoved(m).topLeft() - window->geometry().topLeft()));
    window->setAttribute(Qt::WA_Moved, placed);
    fitToScreen(window);
}

namespace {

const char* const kFitted = "screenfit.fitted";
// on a window at its first show: the program had placed it itself
const char* const kPlacedByProgram = "screenfit.placedByProgram";

QHeaderView* columnsOf(const QAbstractItemView* v)
{
    if (auto* t = qobject_cast<const QTableView*>(v))
        return t->horizontalHeader();
    if (auto* t = qobject_cast<const QTreeView*>(v))
        return t->header();
    return nullptr;
}

bool shown(const QWidget* w, const QWidget* root)
{
    return w->isVisibleTo(const_cast<QWidget*>(root)) && !w->isHidden();
}

// The width a grid's columns take: the last one, when it stretches, at
// least as wide as its heading.
int columnsWidth(const QHeaderView* h)
{
    int width = 0;
    int last = -1;
    for (int i = h->count() - 1; i >= 0 && last < 0; --i)
        if (!h->isSectionHidden(h->logicalIndex(i)))
            last = h->logicalIndex(i);
    for (int i = 0; i < h->count(); ++i) {
        if (h->isSectionHidden(i))
            continue;
        width += (i == last && h->stretchLastSection()) ? std::max(h->sectionSizeHint(i), h->minimumSectionSize()) : h->sectionSize(i);
    }
    return width;
}

} // namespace

namespace {

void widenHeadings(QHeaderView* h)
{
    if (!h->model())
        return;
    for (int i = 0; i < h->count(); ++i) {
        if (h->isSectionHidden(i) || (h->sectionResizeMode(i) != QHeaderView::Interactive && h->sectionResizeMode(i) != QHeaderView::Fixed))
            continue;
        const int wanted = h->sectionSizeHint(i);
        if (wanted > h->sectionSize(i) && !h->model()->headerData(i, Qt::Horizontal).toString().isEmpty())
            h->resizeSection(i, wanted);
    }
}

const char* const kHeadingsWatched = "screenfit.headingsWatched";

} // namespace

void widenCutHeadings(QWidget* window)
{
    if (!window)
        return;
    for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>()) {
        QHeaderView* h = columnsOf(v);
        if (!h)
            continue;
        // columns set or read again after the window opened come back at
        // the default width: widened again once they are there
        if (!h->property(kHeadingsWatched).toBool()) {
            h->setProperty(kHeadingsWatched, true);
            QObject::connect(h, &QHeaderView::sectionCountChanged, h, [h] { widenHeadings(h); }, Qt::QueuedConnection);
        }
        widenHeadings(h);
    }
}

namespace {
QWidget* frameOf(QWidget* w);
void refitLater(QWidget* frame);
} // namespace

void widenToValues(QAbstractItemView* view)
{
    QHeaderView* h = view ? columnsOf(view) : nullptr;
    if (!h || !h->model())
        return;
    // (a grid not laid out yet has the room of its window)
    const int cap = std::max({view->viewport()->width(), view->width(), view->window()->width()}) / 2;
    const int last = h->logicalIndex(h->count() - 1);
    bool widened = false;
    for (int i = 0; i < h->count(); ++i) {
        if (h->isSectionHidden(i) || (i == last && h->stretchLastSection())
            || (h->sectionResizeMode(i) != QHeaderView::Interactive && h->sectionResizeMode(i) != QHeaderView::Fixed))
            continue;
        const int wanted = std::min(std::max(h->sectionSizeHint(i), view->sizeHintForColumn(i)), std::max(cap, h->sectionSizeHint(i)));
        if (wanted > h->sectionSize(i)) {
            h->resizeSection(i, wanted);
            widened = true;
        }
    }
    // the window grows for the wider columns, as far as the screen goes
    if (widened)
        refitLater(frameOf(view));
}

QSize contentsShortfall(const QWidget* window)
{
    int dw = 0, dh = 0;
    if (!window)
        return QSize();
    for (const QScrollArea* a : window->findChildren<QScrollArea*>()) {
        if (!a->widget() || !shown(a, window))
            continue;
        const QSize want = a->widget()->minimumSizeHint().expandedTo(a->widget()->sizeHint());
        const QSize have = a->viewport()->size();
        dw = std::max(dw, want.width() - have.width());
        dh = std::max(dh, want.height() - have.height());
    }
    for (const QAbstractItemView* v : window->findChildren<QAbstractItemView*>()) {
        const QHeaderView* h = columnsOf(v);
        if (!h || !shown(v, window) || !h->model() || h->count() == 0)
            continue;
        // (a stretching last column keeps at least the width it was given)
        int need = std::max(h->length(), columnsWidth(h));
        if (auto* t = qobject_cast<const QTableView*>(v); t && t->verticalHeader()->isVisible())
            need += t->verticalHeader()->width();
        const QScrollBar* bar = v->verticalScrollBar();
        if (bar && !bar->isVisible() && v->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            need += v->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v);
        const int have = v->viewport()->width() + (qobject_cast<const QTableView*>(v) && static_cast<const QTableView*>(v)->verticalHeader()->isVisible()
                                                       ? static_cast<const QTableView*>(v)->verticalHeader()->width()
                                                       : 0);
        dw = std::max(dw, need - have);
    }
    // a sub-window takes what its window's layout asks for
    if (auto* sub = qobject_cast<const QMdiSubWindow*>(window); sub && sub->widget()) {
        const QSize want = sub->widget()->sizeHint().expandedTo(sub->widget()->minimumSizeHint());
        dw = std::max(dw, want.width() - sub->widget()->width());
        dh = std::max(dh, want.height() - sub->widget()->height());
    }
    return QSize(std::max(0, dw), std::max(0, dh));
}

int titleWidth(const QWidget* window)
{
    const QString title = window->windowTitle().trimmed();
    if (title.isEmpty())
        return 0;
    QFont bold = window->font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) + kTitleBarButtons;
}

QSize room(const QWidget* window)
{
    if (auto* sub = qobject_cast<const QMdiSubWindow*>(window); sub && sub->mdiArea())
        return sub->mdiArea()->viewport()->size();
    const QRect area = availableArea(window);
    const QMargins m = frameMargins(window);
    return QSize(area.width() - m.left() - m.right(), area.height() - m.top() - m.bottom());
}

void fitContents(QWidget* window)
{
    if (!window)
        return;
    auto* sub = qobject_cast<QMdiSubWindow*>(window);
    if (!sub && (!window->isWindow() || (window->windowFlags() & Qt::Popup) == Qt::Popup))
        return;
    widenCutHeadings(window);
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QSize max = room(window);
    if (max.isEmpty())
        return;
    // a dialog as wide as its title, which the window manager cuts otherwise
    if (!sub && window->windowType() != Qt::Tool) {
        const int wanted = std::min(titleWidth(window), max.width());
        if (window->width() < wanted)
            window->resize(wanted, window->height());
    }
    // a field in a column of the window's layout gets only part of what the
    // window grows: measured again after each step
    for (int pass = 0; pass < 4; ++pass) {
        const QSize lack = contentsShortfall(window);
        if (lack.width() <= 0 && lack.height() <= 0)
            break;
        const QSize wanted = window->size() + lack;
        if (sub && (wanted.width() > max.width() || wanted.height() > max.height())) {
            sub->showMaximized();
            return;
        }
        const QSize next = wanted.boundedTo(max).expandedTo(window->minimumSize());
        if (next == window->size())
            break;
        window->resize(next);
        if (QLayout* l = window->layout())
            l->activate();
    }
    if (sub) {
        // inside the work area
        QRect g = sub->geometry();
        g.moveLeft(std::clamp(g.left(), 0, std::max(0, max.width() - g.width())));
        g.moveTop(std::clamp(g.top(), 0, std::max(0, max.height() - g.height())));
        sub->move(g.topLeft());
    } else {
        fitToScreen(window);
    }
}

namespace {

// The window or sub-window a widget shows in.
QWidget* frameOf(QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(p))
            return p;
        if (p->isWindow())
            return p;
    }
    return nullptr;
}

// A window shown and fitted already fitted again once the event in hand is
// over (a grid shown or widened after its opening); one it centred stays
// centred as it grows.
void refitLater(QWidget* frame)
{
    if (!frame || !frame->property(kFitted).toBool() || !frame->isVisible())
        return;
    const QPointer<QWidget> kept(frame);
    QMetaObject::invokeMethod(frame, [kept] {
        if (!kept || !kept->isVisible())
            return;
        const QSize before = kept->size();
        fitContents(kept);
        if (kept->size() != before && kept->isWindow() && !kept->property(kPlacedByProgram).toBool())
            centre(kept);
    }, Qt::QueuedConnection);
}

class FitFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow()) {
                if (!w->property(kFitted).toBool())
                    w->setProperty(kPlacedByProgram, w->testAttribute(Qt::WA_Moved));
                fitToScreen(w);
            }
        }
        // once the window's own show has set it up: its contents in view,
        // and, unless the program placed it, the window centred (no window
        // manager need do it)
        if (e->type() == QEvent::ShowToParent && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if ((w->isWindow() || qobject_cast<QMdiSubWindow*>(w)) && !w->property(kFitted).toBool()) {
                w->setProperty(kFitted, true);
                fitContents(w);
                if (w->isWindow() && !w->property(kPlacedByProgram).toBool())
                    centre(w);
                else
                    w->setProperty(kPlacedByProgram, true);
            } else if (qobject_cast<QAbstractScrollArea*>(w)) {
                // a grid or page the window shows later: the window grows
                // for it too, once the show is over
                refitLater(frameOf(w));
            }
        }
        return false;
    }
};

} // namespace

void install()
{
    coreui::installAppFilterOnce<FitFilter>();
}

} // namespace screenfit
