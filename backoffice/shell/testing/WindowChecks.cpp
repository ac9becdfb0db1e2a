// The checks a window of the menu goes through on a shop's screen.

#include "backoffice/shell/testing/WindowChecks.h"

#include "core/TextFold.h"
#include "core/ui/FormKeys.h"
#include "core/ui/ListCells.h"
#include "core/ui/ScreenFit.h"
#include "core/ui/WindowFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace windowchecks {


// The screen of a shop computer the test runs on.
QRect shopScreen()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The buttons of a window an operator must reach: shown, and not inside a
// scrolling page (those scroll into view).
static QList<QAbstractButton*> windowButtons(QWidget* w)
{
    QList<QAbstractButton*> out;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || qobject_cast<QCheckBox*>(b) || b->inherits("QRadioButton"))
            continue;
        bool scrolled = false;
        for (QWidget* p = b->parentWidget(); p && p != w; p = p->parentWidget())
            if (qobject_cast<QScrollArea*>(p) || p->inherits("QAbstractItemView") || p->inherits("QTabBar"))
                scrolled = true;
        if (!scrolled)
            out << b;
    }
    return out;
}

// What does not fit: the window beyond the screen, or a button outside the
// window; empty when it fits.
QStringList misfits(QWidget* w, const QRect& screen)
{
    QStringList out;
    // a window with the title bar and borders a window manager adds
    const QRect frame = w->isWindow() ? w->geometry().marginsAdded(screenfit::frameMargins(w))
                                      : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    if (!screen.contains(frame))
        out << u"window %1x%2 at %3,%4"_s.arg(frame.width()).arg(frame.height()).arg(frame.x()).arg(frame.y());
    // a title the window manager would cut
    if (w->isWindow() && w->windowType() != Qt::Tool && !(w->windowState() & Qt::WindowMaximized)
        && w->width() < std::min(screenfit::titleWidth(w), screen.width()))
        out << u"title \"%1\" cut at %2 px"_s.arg(w->windowTitle()).arg(w->width());
    const QRect inside(QPoint(0, 0), w->size());
    for (QAbstractButton* b : windowButtons(w)) {
        const QRect r(b->mapTo(w, QPoint(0, 0)), b->size());
        if (!inside.contains(r))
            out << u"button \"%1\" at %2,%3"_s.arg(b->text()).arg(r.x()).arg(r.y());
    }
    return out;
}

// The letters that mean two things in a window: its shown buttons, the
// tabs of its shown tab bars and the labels that lead to a box. Empty when
// each letter means one thing.
QStringList duplicateMnemonics(QWidget* w)
{
    QHash<QChar, QStringList> uses;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(w) && b->isVisible() && !formkeys::mnemonicOf(b->text()).isNull())
            uses[formkeys::mnemonicOf(b->text())] << b->text();
    for (QTabBar* t : w->findChildren<QTabBar*>())
        if (t->isVisible())
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabEnabled(i) && t->isTabVisible(i) && !formkeys::mnemonicOf(t->tabText(i)).isNull())
                    uses[formkeys::mnemonicOf(t->tabText(i))] << u"tab "_s + t->tabText(i);
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->isVisible() && l->buddy() && !formkeys::mnemonicOf(l->text()).isNull())
            uses[formkeys::mnemonicOf(l->text())] << l->text();
    QStringList out;
    for (auto it = uses.cbegin(); it != uses.cend(); ++it)
        if (it.value().size() > 1)
            out << u"Alt+%1: %2"_s.arg(it.key().toUpper(), it.value().join(u", "_s));
    out.sort();
    return out;
}

// What of a window's contents is out of view while the window could still
// grow: a page with scroll bars, a grid with its columns beyond its width,
// a field outside the window; and headings cut narrower than their text.
// Empty when all shows.
QStringList misplaced(QWidget* w, const QRect& screen)
{
    QCoreApplication::processEvents();
    const QRect frame = w->geometry().marginsAdded(screenfit::frameMargins(w));
    const auto text = [&](const char* what) {
        return u"%1 %2x%3 at %4,%5 on the screen %6x%7"_s.arg(QString::fromUtf8(what))
            .arg(frame.width()).arg(frame.height()).arg(frame.x()).arg(frame.y()).arg(screen.width()).arg(screen.height());
    };
    if (!screen.contains(frame))
        return {text("outside the screen:")};
    if ((w->windowState() & Qt::WindowMaximized) && frame == screen)
        return {};
    // centred within a few points, on the screen or on the window below
    const auto centredOn = [&](const QRect& r) {
        return std::abs(frame.center().x() - r.center().x()) <= 8 && std::abs(frame.center().y() - r.center().y()) <= 8;
    };
    const QWidget* below = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    if (centredOn(screen)
        || (below && below->isVisible() && centredOn(below->geometry().marginsAdded(screenfit::frameMargins(below)))))
        return {};
    return {text(w->windowState() & Qt::WindowMaximized ? "maximised short of the screen:" : "neither centred nor maximised:")};
}

QStringList cutColumns(QWidget* w)
{
    QStringList out;
    QCoreApplication::processEvents();
    for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>()) {
        auto* table = qobject_cast<QTableView*>(v);
        if (!table || !v->isVisibleTo(w) || v->isHidden() || !v->model())
            continue;
        const QHeaderView* h = table->horizontalHeader();
        const QString grid = v->objectName().isEmpty() ? QString::fromLatin1(v->metaObject()->className()) : v->objectName();
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i))
                continue;
            const QString heading = v->model()->headerData(i, Qt::Horizontal).toString();
            const int need = std::max(h->sectionSizeHint(i), v->sizeHintForColumn(i));
            const int right = h->sectionViewportPosition(i) + h->sectionSize(i);
            if (h->sectionSize(i) < need)
                out << u"%1 column \"%2\" %3 px, its heading and values need %4"_s.arg(grid, heading).arg(h->sectionSize(i)).arg(need);
            else if (right > table->viewport()->width())
                out << u"%1 column \"%2\" past the grid's right edge by %3 px"_s.arg(grid, heading).arg(right - table->viewport()->width());
        }
    }
    return out;
}

QStringList hiddenContents(QWidget* w)
{
    QStringList out;
    QCoreApplication::processEvents();
    const QSize room = screenfit::room(w->parentWidget() && qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w);
    const QWidget* frame = w->parentWidget() && qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w;
    const bool wider = frame->width() < room.width() - 4, taller = frame->height() < room.height() - 4;
    const auto name = [](const QWidget* x) {
        return x->objectName().isEmpty() ? QString::fromLatin1(x->metaObject()->className()) : x->objectName();
    };
    for (QAbstractScrollArea* a : w->findChildren<QAbstractScrollArea*>()) {
        if (!a->isVisibleTo(w) || a->isHidden())
            continue;
        const bool grid = a->inherits("QAbstractItemView");
        if (!grid && !qobject_cast<QScrollArea*>(a))
            continue;
        // a grid scrolls its rows; its columns and a page's fields show whole
        auto* table = qobject_cast<QTableView*>(a);
        const int beyond = std::max(a->horizontalScrollBar()->maximum(),
                                    table ? table->horizontalHeader()->length() - table->viewport()->width() : 0);
        if (wider && beyond > 0)
            out << u"%1 %2 px wider than shown"_s.arg(name(a)).arg(beyond);
        if (!grid && taller && a->verticalScrollBar()->maximum() > 0)
            out << u"%1 %2 px taller than shown"_s.arg(name(a)).arg(a->verticalScrollBar()->maximum());
    }
    for (QHeaderView* h : w->findChildren<QHeaderView*>()) {
        if (h->orientation() != Qt::Horizontal || !h->isVisibleTo(w) || !h->model())
            continue;
        for (int i = 0; i < h->count(); ++i) {
            const QString heading = h->model()->headerData(i, Qt::Horizontal).toString();
            if (!h->isSectionHidden(i) && !heading.isEmpty() && h->sectionSize(i) < h->sectionSizeHint(i)
                && h->sectionResizeMode(i) != QHeaderView::Stretch)
                out << u"heading \"%1\" cut"_s.arg(heading);
        }
    }
    const QRect inside(QPoint(0, 0), w->size());
    for (QWidget* f : w->findChildren<QWidget*>()) {
        if (!f->isVisibleTo(w) || !(f->inherits("QLineEdit") || f->inherits("QComboBox") || f->inherits("QAbstractSpinBox")
                                    || f->inherits("QCheckBox") || f->inherits("QAbstractItemView")))
            continue;
        bool scrolled = false;
        for (QWidget* p = f->parentWidget(); p && p != w; p = p->parentWidget())
            if (p->inherits("QAbstractScrollArea") || p->inherits("QComboBox") || p->inherits("QAbstractSpinBox"))
                scrolled = true;
        const QRect r(f->mapTo(w, QPoint(0, 0)), f->size());
        if (!scrolled && !inside.contains(r))
            out << u"field %1 at %2,%3 outside %4x%5"_s.arg(name(f)).arg(r.x()).arg(r.y()).arg(w->width()).arg(w->height());
    }
    return out;
}


// The buttons of a window's own: shown push buttons, not of a message box,
// a grid's cell or a standard control's insides.
static QList<QAbstractButton*> ownButtons(QWidget* w)
{
    QList<QAbstractButton*> out;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || qobject_cast<QCheckBox*>(b) || b->inherits("QRadioButton") || b->text().trimmed().isEmpty())
            continue;
        bool inside = false;
        for (QWidget* p = b->parentWidget(); p && p != w; p = p->parentWidget())
            if (p->inherits("QAbstractItemView") || p->inherits("QTabBar") || p->inherits("QToolBar") || p->inherits("QComboBox")
                || p->inherits("QAbstractSpinBox") || p->inherits("QLineEdit") || p->inherits("QMessageBox"))
                inside = true;
        if (!inside && (b->inherits("QPushButton") || b->text().trimmed() == u"..."_s))
            out << b;
    }
    return out;
}

bool isPickerButton(const QAbstractButton* b)
{
    return b->text().trimmed() == u"..."_s || b->text().trimmed() == u"\u2026"_s;
}

// What of a window's keyboard and lists is missing: a shown button that
// Tab does not reach, a button without its key (its letter, a shortcut or
// the function key its label shows; a "..." picker the F4 of its box), a
// cell of a list showing a date as stored (ISO, or in English) or a
// document, postal code or phone without its mask. Empty when all holds.
QStringList keyboardMisses(QWidget* w)
{
    QStringList out = formkeys::keyboardMisses(w);
    // the boxes' numbers in their form
    out << formkeys::decimalsMisses(w);
    static const QRegularExpression raw(u"^\\d{4}-\\d{2}-\\d{2}|\\b(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)\\b"_s);
    for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>()) {
        if (!v->isVisible() || !v->model() || v->parentWidget()->inherits("QComboBox"))
            continue;
        QAbstractItemModel* m = v->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString heading = m->headerData(c, Qt::Horizontal).toString();
            const listcells::Kind kind = listcells::kindOfHeading(heading);
            for (int r = 0; r < std::min(m->rowCount(), 20); ++r) {
                const QString t = listcells::shownText(v, m->index(r, c)).trimmed();
                const bool digits = !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar ch) { return ch.isDigit(); });
                if (raw.match(t).hasMatch()
                    || (digits && ((kind == listcells::Kind::Document && (t.size() == 11 || t.size() == 14))
                                   || (kind == listcells::Kind::PostalCode && t.size() == 8)
                                   || (kind == listcells::Kind::Phone && (t.size() == 10 || t.size() == 11))))) {
                    out << u"list %1 column \"%2\" shows \"%3\""_s.arg(v->objectName(), heading, t);
                    break;
                }
            }
        }
    }
    return out;
}

QStringList checkWindowOpenedBy(QWidget* from, QAbstractButton* b, const QRect& screen, bool mustOpen)
{
    return checkWindowOpenedWhile(from, [b] { b->click(); }, screen, mustOpen);
}

QStringList checkWindowOpenedByKey(QWidget* from, int key, const QRect& screen)
{
    return checkWindowOpenedWhile(from, [from, key] {
        QWidget* target = from->focusWidget() ? from->focusWidget() : from;
        QTest::keyClick(target, Qt::Key(key));
    }, screen, false);
}

QStringList checkWindowOpenedWhile(QWidget* from, const std::function<void()>& act, const QRect& screen, bool mustOpen,
                                   QStringList* titles)
{
    QStringList problems;
    QTimer closer;
    closer.setInterval(10);
    QList<QPointer<QWidget>> seen;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // a pop-up menu (print choices...) inside the screen, then closed
        if (QWidget* popup = QApplication::activePopupWidget()) {
            if (!screen.contains(popup->geometry()))
                problems << u"menu at %1,%2 %3x%4 off the screen"_s.arg(popup->x()).arg(popup->y()).arg(popup->width()).arg(popup->height());
            popup->close();
            return;
        }
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == from || seen.contains(w))
            return;
        seen << w;
        if (titles)
            *titles << w->windowTitle();
        for (const QString& p : misfits(w, screen))
            problems << p;
        for (const QString& p : hiddenContents(w))
            problems << p;
        // its buttons reached by Tab and carrying their keys, its lists in their forms
        if (!w->inherits("QMessageBox"))
            for (const QString& p : keyboardMisses(w))
                problems << w->windowTitle() + u": "_s + p;
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
    });
    closer.start();
    act();
    closer.stop();
    if (mustOpen && seen.isEmpty())
        problems << u"no window opened"_s;
    return problems;
}

QStringList enterMisses(QWidget* w, const QRect& screen, bool openedForTheCheck)
{
    QStringList out;
    static const QStringList leaving{u"FECHAR"_s, u"SAIR"_s,   u"EXCLUIR"_s,    u"CANCELAR"_s, u"IMPRIMIR"_s, u"ENVIAR"_s,
                                     u"TRANSMITIR"_s, u"APAGAR"_s, u"ESTORNAR"_s, u"VOLTAR"_s, u"ENCERRAR"_s, u"FINALIZAR"_s,
                                     u"DESCARTAR"_s, u"RETORNAR"_s,
                                     // the touch attendance's windows speak English
                                     u"CLOSE"_s, u"EXIT"_s, u"CANCEL"_s, u"DELETE"_s, u"PRINT"_s, u"SEND"_s, u"BACK"_s};
    // the buttons that confirm what the window holds: pressed, last, on a
    // window opened for the check alone
    static const QStringList confirming{u"OK"_s, u"CONFIRMAR"_s, u"SALVAR"_s, u"GRAVAR"_s};
    const auto captionOf = [](const QAbstractButton* b) {
        // (a caption of signs only, "<", says what it does in its tip)
        QString caption = textfold::fold(b->text().remove(u'&')).toUpper();
        if (std::none_of(caption.begin(), caption.end(), [](QChar ch) { return ch.isLetter(); }))
            caption += u' ' + textfold::fold(b->toolTip()).toUpper();
        return caption;
    };
    const auto confirms = [&](const QAbstractButton* b) {
        const QString caption = captionOf(b);
        return std::any_of(confirming.begin(), confirming.end(), [&](const QString& word) {
            return QRegularExpression(u"\\b"_s + word + u"\\b"_s).match(caption).hasMatch();
        });
    };
    QList<QPointer<QAbstractButton>> buttons;
    for (QAbstractButton* b : ownButtons(w))
        if (!confirms(b))
            buttons << b;
    if (openedForTheCheck)
        for (QAbstractButton* b : ownButtons(w))
            if (confirms(b))
                buttons << b;
    const QPointer<QWidget> window(w);
    for (const QPointer<QAbstractButton>& b : std::as_const(buttons)) {
        if (!window || !window->isVisible())
            break;
        if (!b || !b->isVisible() || !b->isEnabled() || isPickerButton(b) || formkeys::buttonKey(b).isEmpty())
            continue;
        const QString caption = captionOf(b);
        if (std::any_of(leaving.begin(), leaving.end(), [&](const QString& word) { return caption.contains(word); }))
            continue;
        QSignalSpy pressed(b.data(), &QAbstractButton::clicked);
        const QString text = b->text().remove(u'&');
        const QString name = b->objectName();
        // (a menu a key before left open is closed, as the operator's Esc
        // does, and the window is in front again: the keys go to its
        // focused control)
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (QApplication::activeWindow() != w) {
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(w))
                out << u"the window is not in front again after a button"_s;
        }
        // (the window the button opens is checked as the menu's are)
        for (const QString& p : checkWindowOpenedWhile(w, [&] {
                 formkeys::focusField(b);
                 // (a window a box's leaving showed may have taken the
                 // activation: the window in front again, the button focused)
                 if (!b->hasFocus()) {
                     w->activateWindow();
                     if (QTest::qWaitForWindowActive(w))
                         formkeys::focusField(b);
                 }
                 QTest::keyClick(b.data(), Qt::Key_Return);
             }, screen, false))
            out << u"\""_s + text + u"\": "_s + p;
        if (pressed.isEmpty())
            out << u"Enter on \""_s + text + u"\" ("_s + name + u") does nothing"_s;
    }
    return out;
}

QStringList enterWalkMisses(QWidget* w, formkeys::EnterWalk* walk)
{
    formkeys::EnterWalk walked = formkeys::walkEnter(w);
    if (walk)
        *walk = walked;
    return walked.misses;
}

QStringList pickerWindowMisses(QWidget* w, const QRect& screen)
{
    QStringList out;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || !b->isEnabled() || !isPickerButton(b))
            continue;
        for (const QString& p : checkWindowOpenedBy(w, b, screen))
            out << u"\""_s + (b->objectName().isEmpty() ? b->text() : b->objectName()) + u"\": "_s + p;
    }
    return out;
}

QStringList functionKeyWindowMisses(QWidget* w, const QRect& screen)
{
    QStringList out;
    const QPointer<QWidget> window(w);
    for (const auto& [key, name] : functionKeys()) {
        // a key that closes the window (confirms or leaves it) ends the round
        if (!window || !window->isVisible())
            break;
        for (const QString& p : checkWindowOpenedByKey(w, key, screen))
            out << name + u": "_s + p;
    }
    return out;
}

QStringList buttonWindowMisses(QWidget* w, const QRect& screen)
{
    const QPointer<QWidget> window(w);
    // Enter over its boxes first, as a user keys the window
    QStringList out;
    for (const QString& p : enterWalkMisses(w))
        out << u"Enter: "_s + p;
    if (window && window->isVisible())
        out << pickerWindowMisses(w, screen);
    if (window && window->isVisible())
        out << enterMisses(w, screen, false);
    if (window && window->isVisible())
        out << functionKeyWindowMisses(w, screen);
    return out;
}

// The function keys a window may answer, with their names.
QList<std::pair<int, QString>> functionKeys()
{
    QList<std::pair<int, QString>> keys;
    for (int k = Qt::Key_F2; k <= Qt::Key_F12; ++k)
        keys.append({k, u"F%1"_s.arg(k - Qt::Key_F1 + 1)});
    keys.append({Qt::Key_Insert, u"Ins"_s});
    return keys;
}

} // namespace windowchecks
