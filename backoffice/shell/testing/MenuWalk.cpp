// The walk over a program's menu: each window its entries open, checked.

#include "backoffice/shell/testing/MenuWalk.h"

#include "backoffice/shell/testing/WindowChecks.h"
#include "backoffice/shell/ui/ScreenDispatcher.h"
#include "backoffice/shell/ui/ScreenTable.h"
#include "backoffice/shell/ui/TfrmMenu.h"
#include "core/ui/FormKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace windowchecks {

namespace {

// KNOWN failures of the walk of Enter: windows whose keyboard the walk
// still finds at fault, each with what it found, until they are repaired.
// The walk lists them apart (MenuWalk::knownEnterMisses); every other
// fault it finds is a problem of the walk.
struct KnownEnterMiss {
    const char* window;   // the window's class
    const char* miss;     // the line the walk writes
};
// (none left: a window the walk finds at fault again is repaired, or
// listed here with what the walk found, as {"TfrmClass", "the line"})
const QList<KnownEnterMiss> kKnownEnterWalkFailures{};

bool knownEnterMiss(const QString& window, const QString& miss)
{
    const QString cls = window.section(u' ', 0, 0);
    for (const KnownEnterMiss& k : kKnownEnterWalkFailures)
        if (cls == QLatin1String(k.window) && miss == QString::fromUtf8(k.miss))
            return true;
    return false;
}

} // namespace

void ModalDriver::start(std::function<void(QWidget*)> drive)
{
    m_timer.stop();
    m_timer.disconnect();
    m_driven.clear();
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this, drive = std::move(drive)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || m_driven.contains(modal))
            return;
        m_driven << modal;
        const QPointer<QWidget> window(modal);
        drive(modal);
        // a failed check leaves no window waiting for nobody
        if (window && window->isVisible()) {
            if (auto* d = qobject_cast<QDialog*>(window.data()))
                d->reject();
            else
                window->close();
        }
    });
    m_timer.start();
}

namespace {

// The main window in front again, as the keyboard finds it (a dialog
// closed before leaves the offscreen screen no active window).
bool bringToFront(QWidget* w)
{
    if (QApplication::activeWindow() == w)
        return true;
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// The menu's entry of a node: the main window's action of its number,
// unless a submenu of the same number took it (an entry without a number
// of its own is known by its screen); then the entry of its caption not
// walked yet.
QAction* entryOf(TfrmMenu& menu, const menu::MenuNode& node, QList<QAction*>& walked)
{
    const auto plain = [](QString text) { return text.remove(u'&'); };
    QAction* a = menu.menuAction(node.tag ? node.tag : node.screen);
    if (!a || a->menu() || plain(a->text()) != plain(node.caption)) {
        a = nullptr;
        std::function<void(const QList<QAction*>&)> find = [&](const QList<QAction*>& actions) {
            for (QAction* x : actions) {
                if (a)
                    return;
                if (x->menu())
                    find(x->menu()->actions());
                else if (plain(x->text()) == plain(node.caption) && x->data().toInt() == node.tag && !walked.contains(x))
                    a = x;
            }
        };
        find(menu.menuBar()->actions());
    }
    if (a)
        walked << a;
    return a;
}

// Records the widgets shown as windows of their own that are no window: a
// box or a panel shown before it was put in its window flashes up on the
// screen and takes the keyboard from the window the user works in.
class StrayWindows : public QObject {
public:
    explicit StrayWindows(QWidget* main) : m_main(main) { qApp->installEventFilter(this); }
    ~StrayWindows() override { qApp->removeEventFilter(this); }
    QStringList found;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Show || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        const Qt::WindowType type = w->windowType();
        if (w->isWindow() && !w->parentWidget() && w != m_main && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen
            && !qobject_cast<QDialog*>(w) && !w->inherits("QMainWindow") && !w->inherits("QMenu"))
            found << QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
        return false;
    }

private:
    QWidget* m_main;
};

// A row whose screen is a window of this program.
bool opensWindow(const menu::ScreenRow& row)
{
    return row.action == menu::Action::Modal || row.action == menu::Action::AppModal || row.action == menu::Action::SingleList
           || row.action == menu::Action::ByParameter;
}

} // namespace

MenuWalk walkMenu(TfrmMenu& menu, const QList<int>& closedByEsc, Reach reach)
{
    MenuWalk out;
    QStringList& problems = out.problems;
    const QRect screen = shopScreen();
    const menu::Edition& edition = menu.dispatcher().edition();
    QList<QAction*> walked;
    // Enter over the boxes of a window, what it met noted
    const auto walkEnterOver = [&](QWidget* w, const QString& caption) {
        formkeys::EnterWalk walk;
        QElapsedTimer t;
        t.start();
        for (const QString& p : enterWalkMisses(w, &walk))
            (knownEnterMiss(walk.window, p) ? out.knownEnterMisses : problems) << caption + u": "_s + p;
        if (walk.boxes == 0)
            return;
        out.enterWalks << caption + u": "_s + formkeys::describe(walk) + u" (%1 ms)"_s.arg(t.elapsed());
        out.enterBoxes += walk.boxes;
        out.enterReached += walk.reached;
    };
    // one window opened by `open` (its menu entry, or the dispatcher for
    // the screens no entry opens) and checked
    const std::function<void(const QString&, int, const menu::ScreenRow*, const std::function<void()>&)> visit =
        [&](const QString& caption, int number, const menu::ScreenRow* row, const std::function<void()>& opener) {
        {
            ModalDriver driver([&](QWidget* w) {
                ++out.opened;
                for (const QString& p : misfits(w, screen))
                    problems << caption + u": "_s + p;
                for (const QString& p : hiddenContents(w))
                    problems << caption + u": "_s + p;
                for (const QString& p : duplicateMnemonics(w))
                    problems << caption + u": "_s + p;
                for (const QString& p : keyboardMisses(w))
                    problems << caption + u": "_s + p;
                // one level down: the windows its "..." buttons open
                for (const QString& p : pickerWindowMisses(w, screen))
                    problems << caption + u" "_s + p;
                // a new record has its country and state lists on a new database
                QAbstractButton* novo = nullptr;
                for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                    if (b->text() == u"&Novo"_s && b->isVisible() && b->isEnabled())
                        novo = b;
                if (novo) {
                    novo->click();
                    for (QComboBox* c : w->findChildren<QComboBox*>()) {
                        const QString name = c->objectName();
                        if (!name.endsWith(u"Pais"_s) && !name.endsWith(u"UF"_s))
                            continue;
                        ++out.placeLists;
                        if (c->count() < 2)
                            problems << caption + u": empty list "_s + name;
                    }
                    for (const QString& p : misfits(w, screen))
                        problems << caption + u" (Novo): "_s + p;
                }
                // and the windows its function keys open
                const QPointer<QWidget> window(w);
                for (const QString& p : functionKeyWindowMisses(w, screen))
                    problems << caption + u" "_s + p;
                if (!window)
                    return;
                // its boxes entered with their text selected
                if (window->isVisible())
                    for (const QString& p : formkeys::selectionMisses(w))
                        problems << caption + u": "_s + p;
                // Enter walks its boxes, box after box, page after page
                if (window && window->isVisible())
                    walkEnterOver(w, caption);
                // Enter on each of its buttons presses it, its OK and
                // Confirmar last (the window is opened for the check)
                if (window && window->isVisible())
                    for (const QString& p : enterMisses(w, screen, true))
                        problems << caption + u": "_s + p;
                if (!window)
                    return;
                w->close();
            });
            // the menu is used from the shop's window in front
            if (!bringToFront(&menu))
                problems << caption + u": the main window is not in front"_s;
            const int before = out.opened;
            StrayWindows strays(&menu);
            opener();
            for (const QString& w : strays.found)
                problems << caption + u": "_s + w + u" shown as a window of its own"_s;
            if (row->action != menu::Action::SingleList && out.opened == before)
                out.silent << caption;
        }
        if (row->action != menu::Action::SingleList)
            return;
        QWidget* list = menu.dispatcher().singleList(number);
        if (!list) {
            out.silent << caption;
            return;
        }
        ++out.opened;
        QCoreApplication::processEvents();
        QWidget* frame = list->parentWidget() && qobject_cast<QMdiSubWindow*>(list->parentWidget()) ? list->parentWidget() : list;
        for (const QString& p : misfits(frame, screen))
            problems << caption + u": "_s + p;
        for (const QString& p : hiddenContents(list))
            problems << caption + u": "_s + p;
        for (const QString& p : keyboardMisses(list))
            problems << caption + u": "_s + p;
        // the keys typed go to the list as soon as it opened
        QWidget* focus = QApplication::focusWidget();
        if (focus != list && !list->isAncestorOf(focus))
            problems << caption + u": the keys go to "_s
                            + (focus ? QString::fromLatin1(focus->metaObject()->className()) + u' ' + focus->objectName() : u"no box"_s);
        // Enter over its boxes (a filter's, a search's)
        walkEnterOver(list, caption);
        // one level down: the windows its function keys open, dialogs in
        // front of it or sub-windows beside it
        QMdiArea* area = menu.findChild<QMdiArea*>();
        const QPointer<QWidget> open(list);
        // each key from where the list opened (a search box one key opened
        // is left again, as the user does before the next)
        const QPointer<QWidget> home(focus != list && list->isAncestorOf(focus) ? focus : nullptr);
        StrayWindows strays(&menu);
        for (const auto& [key, name] : functionKeys()) {
            if (!open || !open->isVisible())
                break;
            const QList<QMdiSubWindow*> before = area->subWindowList();
            const QWidgetList tops = QApplication::topLevelWidgets();
            // the shop's window in front again, its focus where it was
            if (!bringToFront(&menu))
                problems << caption + u": the main window is not in front"_s;
            if (home && home->isVisible())
                home->setFocus(Qt::OtherFocusReason);
            const auto press = [&, key] {
                QWidget* target = QApplication::focusWidget();
                QTest::keyClick(target && list->isAncestorOf(target) ? target : list, Qt::Key(key));
            };
            QStringList titles;
            for (const QString& p : checkWindowOpenedWhile(list, press, screen, false, &titles))
                problems << caption + u" "_s + name + u": "_s + p;
            for (const QString& t : titles)
                out.keyWindows << caption + u" "_s + name + u": "_s + t;
            for (QMdiSubWindow* sub : area->subWindowList()) {
                if (before.contains(sub))
                    continue;
                out.keyWindows << caption + u" "_s + name + u": "_s + sub->windowTitle();
                QCoreApplication::processEvents();
                for (const QString& p : misfits(sub, screen))
                    problems << caption + u" "_s + name + u": "_s + p;
                if (sub->widget())
                    for (const QString& p : hiddenContents(sub->widget()))
                        problems << caption + u" "_s + name + u": "_s + p;
                sub->close();
            }
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (tops.contains(top) || !top->isVisible() || top->windowType() == Qt::ToolTip || top->windowType() == Qt::Popup)
                    continue;
                out.keyWindows << caption + u" "_s + name + u": "_s + top->windowTitle();
                for (const QString& p : misfits(top, screen))
                    problems << caption + u" "_s + name + u": "_s + p;
                top->close();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        for (const QString& w : strays.found)
            problems << caption + u": "_s + w + u" shown as a window of its own"_s;
        if (!open) {
            problems << caption + u": closed by a function key"_s;
            return;
        }
        // the lists close with Esc, or with their window's close
        if (!bringToFront(&menu))
            problems << caption + u": the main window is not in front"_s;
        if (home && home->isVisible())
            home->setFocus(Qt::OtherFocusReason);
        if (closedByEsc.contains(number))
            QTest::keyClick(list->focusWidget() ? list->focusWidget() : list, Qt::Key_Escape);
        else
            list->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        if (menu.dispatcher().singleList(number))
            problems << caption + u": the list stays open after it closed"_s;
    };
    QList<int> reached;
    std::function<void(const menu::MenuNode&)> walk = [&](const menu::MenuNode& node) {
        for (const menu::MenuNode& child : node.children)
            walk(child);
        if (node.command != menu::Command::Screen)
            return;
        QAction* a = entryOf(menu, node, walked);
        const menu::ScreenRow* row = edition.findRow(node.screen);
        if (!a || !a->isEnabled() || !row || !opensWindow(*row))
            return;
        reached << node.screen;
        visit(node.caption, node.screen, row, [a] { a->trigger(); });
    };
    for (const menu::MenuNode& top : edition.tree())
        walk(top);
    // the screens of the table no menu entry opens (the picture buttons',
    // the ones other windows open), through the dispatcher
    if (reach == Reach::EveryScreen)
        for (const menu::ScreenRow& row : edition.rows())
            if (opensWindow(row) && !reached.contains(row.number) && menu.dispatcher().available(row.number))
                visit(row.entry + u" ("_s + QString::number(row.number) + u')', row.number, &row,
                      [&menu, n = row.number] { menu.Abre_Tela(n); });
    return out;
}

QString enterWalkReport(const MenuWalk& walked)
{
    QString out = u"Enter walked %1 windows: %2 of %3 boxes reached by Enter\n"_s.arg(walked.enterWalks.size())
                      .arg(walked.enterReached)
                      .arg(walked.enterBoxes);
    if (!walked.knownEnterMisses.isEmpty())
        out += u"KNOWN failures of the walk of Enter:\n"_s + walked.knownEnterMisses.join(u"\n"_s) + u"\n"_s;
    if (qEnvironmentVariableIsSet("EVERY_ENTER_WALK"))
        out += walked.enterWalks.join(u"\n"_s) + u"\n"_s;
    return out;
}

} // namespace windowchecks
