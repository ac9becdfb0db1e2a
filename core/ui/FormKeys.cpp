#include "core/ui/FormKeys.h"

#include "core/ui/AppFilter.h"
#include "core/Prompt.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/TextBoxGuard.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QDialog>
#include <QAbstractSpinBox>
#include <QDoubleSpinBox>
#include <QRegularExpression>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QRadioButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QSet>
#include <QShowEvent>
#include <QFocusEvent>
#include <QHash>

#include <algorithm>

namespace formkeys {

namespace {

const char* const kWindowProperty = "formkeys.enterMovesOn";
const char* const kKeepProperty = "formkeys.keepOnEnter";
const char* const kTabOnlyProperty = "formkeys.tabOnly";
const char* const kPickerProperty = "formkeys.picker";
const char* const kSelectOnRelease = "formkeys.selectOnRelease";
// the key a window's own key handler presses a button with (setButtonKey)
const char* const kButtonKeyProperty = "formkeys.buttonKey";
// a letter given here, not by the window: it may move to another letter
// of its caption
const char* const kGivenLetterProperty = "formkeys.givenLetter";
const char* const kOutsideProperty = "formkeys.outsideTheRecord";
// on an action: its letter (Alt+S) set aside while a panel with the same
// letter is shown over its window (panelLetters)
const char* const kSetAsideProperty = "formkeys.setAside";
const char* const kFocusedProperty = "formkeys.focused";
// on a window: the control that had the focus when another window (a
// notice) came in front of it
const char* const kFocusLeftProperty = "formkeys.focusLeft";
// on a field: focusField put the focus in it while a notice stood in front
// of its window; it is entered when the window is the active one again
const char* const kEnterOnReturnProperty = "formkeys.enterOnReturn";
// on a dialog: whether it had a default button of its own when first shown
const char* const kOwnDefaultProperty = "formkeys.ownDefault";

// The text of an editable box selected, so what is typed replaces it (a
// masked box's too, from its first position).
void selectText(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (!e->isReadOnly())
            e->selectAll();
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable() && c->lineEdit())
            c->lineEdit()->selectAll();
    } else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
        if (!s->isReadOnly())
            s->selectAll();
    }
}

bool isEnter(const QKeyEvent* k)
{
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}

// Controls whose Enter is their own.
bool keepsItsEnter(const QWidget* w)
{
    if (w->property(kKeepProperty).toBool())
        return true;
    if (qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
        return true;
    if (qobject_cast<const QAbstractItemView*>(w))
        return true;
    // the box a grid opens in one of its cells is the grid's: its Enter
    // ends the cell's editing (the grid writes the row), the focus staying
    // in the grid
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

bool readOnly(const QWidget* w)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->isReadOnly();
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w))
        return s->isReadOnly();
    if (const auto* t = qobject_cast<const QTextEdit*>(w))
        return t->isReadOnly();
    if (const auto* t = qobject_cast<const QPlainTextEdit*>(w))
        return t->isReadOnly();
    return false;
}

// The page of a tab widget that holds `c` and is not shown now; null when
// every page holding it is shown.
QWidget* hiddenPageOf(const QWidget* c, const QWidget* window)
{
    QWidget* page = nullptr;
    for (const QWidget* w = c; w && w != window; w = w->parentWidget()) {
        auto* stack = qobject_cast<const QStackedWidget*>(w->parentWidget());
        if (stack && qobject_cast<const QTabWidget*>(stack->parentWidget()) && stack->currentWidget() != w)
            page = const_cast<QWidget*>(w);
    }
    return page;
}

// A page that is no part of the record: marked so, or a register's search
// page ("Consulta", "Pesquisa").
bool outsideTheRecord(const QWidget* page, const QString& tab)
{
    if (page->property(kOutsideProperty).toBool())
        return true;
    const QString t = QString(tab).remove(QLatin1Char('&')).trimmed();
    return t.compare(QStringLiteral("Consulta"), Qt::CaseInsensitive) == 0 || t.compare(QStringLiteral("Pesquisa"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool shownOrOnPage(const QWidget* c, const QWidget* window, bool outsideToo)
{
    if (c->isVisible())
        return true;
    if (!window->isVisible())
        return false;
    for (const QWidget* w = c; w && w != window; w = w->parentWidget()) {
        if (!w->isHidden())
            continue;
        auto* stack = qobject_cast<const QStackedWidget*>(w->parentWidget());
        auto* tabs = stack ? qobject_cast<const QTabWidget*>(stack->parentWidget()) : nullptr;
        if (!tabs)
            return false;
        const int i = tabs->indexOf(const_cast<QWidget*>(w));
        if (i < 0 || !tabs->isTabVisible(i) || !tabs->isTabEnabled(i) || (!outsideToo && outsideTheRecord(w, tabs->tabText(i))))
            return false;
    }
    return true;
}

namespace {

// A control the Enter key may move the focus to.
bool takesField(const QWidget* c, const QWidget* window)
{
    if (c->window() != window || !c->isEnabled() || !shownOrOnPage(c, window))
        return false;
    // on a page not shown only boxes are walked: a grid or a text of
    // several lines there would keep the Enter that walks the record (a
    // box whose own Enter decides where the focus goes is a box)
    if (!c->isVisible() && keepsItsEnter(c) && !c->property(kKeepProperty).toBool())
        return false;
    if (!(c->focusPolicy() & Qt::TabFocus))
        return false;
    if (c->focusProxy())
        return false;   // its proxy stands in the chain for it
    if (qobject_cast<const QTabBar*>(c) || qobject_cast<const QTabWidget*>(c) || qobject_cast<const QStackedWidget*>(c))
        return false;
    // frames that only scroll others; grids and text boxes are fields
    if (qobject_cast<const QAbstractScrollArea*>(c) && !qobject_cast<const QAbstractItemView*>(c) && !qobject_cast<const QTextEdit*>(c)
        && !qobject_cast<const QPlainTextEdit*>(c))
        return false;
    if (readOnly(c))
        return false;
    return true;
}

// The operator sees which control has the focus: Qt draws the focus frame
// of buttons and boxes when the focus came from the keyboard.
void markKeyboardFocus(QWidget* field)
{
    if (QWidget* w = field->window())
        w->setAttribute(Qt::WA_KeyboardFocusChange);
}

// Shows the page of every tab widget that holds the field.
void showPageOf(QWidget* field)
{
    for (QWidget* p = field->parentWidget(); p; p = p->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(p))
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->widget(i) == field || tabs->widget(i)->isAncestorOf(field)) {
                        if (tabs->currentIndex() != i)
                            tabs->setCurrentIndex(i);
                        break;
                    }
            }
}

void scrollIntoView(QWidget* field)
{
    for (QWidget* p = field->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p)) {
            if (area->widget() && area->widget()->isAncestorOf(field))
                area->ensureWidgetVisible(field);
        }
}

// The window, or the sub-window's form of a main window's work area, that
// moves on by Enter (EnterMovesOn) and holds `w`; null when none does.
QWidget* enterScope(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (p->property(kWindowProperty).toBool())
            return const_cast<QWidget*>(p);
        if (p->isWindow())
            break;
    }
    return nullptr;
}

QWidget* frameOf(QWidget* w);
bool boxAfter(QWidget* field);

class EnterFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show) {
            // before the dialog guesses a default among its buttons: whether
            // it has one of its own
            if (auto* d = qobject_cast<QDialog*>(watched); d && d->isWindow() && !d->property(kOwnDefaultProperty).isValid()) {
                bool own = false;
                for (const QPushButton* b : d->findChildren<QPushButton*>())
                    own = own || b->isDefault();
                d->setProperty(kOwnDefaultProperty, own);
            }
            return false;
        }
        if (e->type() != QEvent::KeyPress || e == m_passing)
            return false;
        if (e == m_event) {
            // the field gets it; its window and the window's parents do not
            // (the field passed it on: noted)
            if (watched != m_target)
                m_passedOn = true;
            return watched != m_target;
        }
        auto* k = static_cast<QKeyEvent*>(e);
        if (!isEnter(k))
            return false;
        auto* field = qobject_cast<QWidget*>(watched);
        if (!field || field != QApplication::focusWidget())
            return false;
        QWidget* window = field->window();
        if (keepsItsEnter(field)) {
            // a grid's Enter is the grid's, and then its window's own keys':
            // what they leave presses no button of a dialog that has no
            // default of its own (Qt's guess, the first button), only one
            // the dialog made its default
            if (qobject_cast<QAbstractItemView*>(field) && qobject_cast<QDialog*>(window)
                && window->property(kOwnDefaultProperty) == QVariant(false)) {
                QList<QPointer<QPushButton>> guessed;
                for (QPushButton* b : window->findChildren<QPushButton*>())
                    if (b->isDefault()) {
                        guessed << b;
                        b->setDefault(false);
                    }
                QEvent* const outerPassing = m_passing;
                m_passing = e;
                QCoreApplication::sendEvent(field, e);
                m_passing = outerPassing;
                for (const QPointer<QPushButton>& b : std::as_const(guessed))
                    if (b)
                        b->setDefault(true);
                return true;
            }
            return false;
        }
        // Enter presses a focused button in every window; a check box or an
        // option is a field: Enter moves on from it
        auto* b = qobject_cast<QAbstractButton*>(field);
        // (a button with neither text nor icon that a window focuses to take
        // the keyboard itself, as the calculator's, keeps its window's Enter)
        if (b && b->text().isEmpty() && b->icon().isNull())
            return false;
        if (b && !qobject_cast<QCheckBox*>(field) && !qobject_cast<QRadioButton*>(field)) {
            if (b->isEnabled())
                b->click();
            e->accept();
            return true;
        }
        // a list, number or date box of a window of Enter keys of its own:
        // its Enter reaches the box (and the window's handler on it) and
        // then moves on, never through to the dialog's default button
        // behind it (those boxes pass Enter on to their window)
        // (the last box of such a window keeps Qt's way: its Enter presses
        // the dialog's default button, a choice confirmed by Enter)
        if (!enterScope(field) && ((!qobject_cast<QAbstractSpinBox*>(field) && !qobject_cast<QComboBox*>(field)) || !boxAfter(field)))
            return false;
        // a box holding a date that does not exist or an amount with a
        // letter is not left: the operator is told which and mends it
        if (auto* box = qobject_cast<QLineEdit*>(field)) {
            const QString why = inputboxes::refusal(box);
            if (!why.isEmpty()) {
                const QPointer<QLineEdit> kept(box);
                prompts::warning(why);
                // the box entered again: what is typed next replaces it
                if (kept && kept->window()->isVisible())
                    focusField(kept);
                e->accept();
                return true;
            }
        }
        // the field's own Enter first
        const QPointer<QWidget> target(field);
        const bool passedOn = sendToFieldAlone(field, e);
        // (in a window of keys of its own only a box that passed its Enter
        // on moves on: one its window took, to refuse it, keeps it)
        const bool own = enterScope(field) != nullptr;
        if (target && QApplication::focusWidget() == target && target->window() == window && window->isVisible()
            && (own || passedOn))
            own ? focusNext(window) : moveOn(frameOf(field));
        e->accept();
        return true;
    }

private:
    // The field gets the Enter; its window and the window's parents do not.
    // A dialog the field's Enter opens has Enters of its own. True when the
    // field passed it on (neither it nor a handler on it took it).
    bool sendToFieldAlone(QWidget* field, QEvent* e)
    {
        QEvent* const outerEvent = m_event;
        QObject* const outerTarget = m_target;
        const bool outerPassed = m_passedOn;
        m_event = e;
        m_target = field;
        m_passedOn = false;
        QCoreApplication::sendEvent(field, e);
        const bool passedOn = m_passedOn;
        m_event = outerEvent;
        m_target = outerTarget;
        m_passedOn = outerPassed;
        return passedOn;
    }

    QEvent* m_event = nullptr;
    QObject* m_target = nullptr;
    // a grid's Enter on its way through the grid and its window
    QEvent* m_passing = nullptr;
    // the field passed the Enter sent to it alone on to its window
    bool m_passedOn = false;
};

void installFilter()
{
    coreui::installAppFilterOnce<EnterFilter>();
}

// On the window itself: the Esc its controls passed on, or pressed with the
// focus on the window.
class EscFilter : public QObject {
public:
    explicit EscFilter(QWidget* window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != m_window || e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Escape || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        k->accept();
        m_window->close();
        return true;
    }

private:
    QWidget* m_window;
};

} // namespace

namespace {

// The letters a panel's controls answer: its buttons' (check and radio
// boxes too), its pages' and its captions' that lead to a box.
QSet<QChar> lettersIn(QWidget* panel)
{
    QSet<QChar> letters;
    const auto add = [&letters](const QString& text) {
        if (const QChar m = mnemonicOf(text); !m.isNull())
            letters.insert(m);
    };
    for (QAbstractButton* b : panel->findChildren<QAbstractButton*>())
        add(b->text());
    for (QTabBar* t : panel->findChildren<QTabBar*>())
        for (int i = 0; i < t->count(); ++i)
            add(t->tabText(i));
    for (QLabel* l : panel->findChildren<QLabel*>())
        if (l->buddy())
            add(l->text());
    return letters;
}

// While its panel is shown, the window's actions and buttons outside it
// that answer one of its letters are set aside; hidden, they are given
// their keys back.
class PanelLetters : public QObject {
public:
    explicit PanelLetters(QWidget* panel) : QObject(panel), m_panel(panel) {}

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == m_panel && e->type() == QEvent::Show)
            setAside();
        else if (watched == m_panel && e->type() == QEvent::Hide)
            giveBack();
        return false;
    }

private:
    bool inPanel(QObject* o) const
    {
        auto* w = qobject_cast<QWidget*>(o);
        return w && (w == m_panel || m_panel->isAncestorOf(w));
    }

    void setAside()
    {
        giveBack();
        QSet<QKeySequence> keys;
        for (const QChar c : lettersIn(m_panel))
            if (c.unicode() < 128 && c.isLetterOrNumber())
                keys.insert(QKeySequence(Qt::ALT | Qt::Key(c.toUpper().unicode())));
        if (keys.isEmpty())
            return;
        QWidget* window = m_panel->window();
        for (QAction* a : window->findChildren<QAction*>()) {
            const QList<QObject*> owners = a->associatedObjects();
            if (a->shortcut().isEmpty() || !keys.contains(a->shortcut())
                || std::any_of(owners.begin(), owners.end(), [this](QObject* o) { return inPanel(o); }))
                continue;
            m_aside.append({QPointer<QObject>(a), a->shortcut()});
            a->setProperty(kSetAsideProperty, a->shortcut().toString(QKeySequence::PortableText));
            a->setShortcut(QKeySequence());
        }
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            if (inPanel(b) || b->shortcut().isEmpty() || !keys.contains(b->shortcut()))
                continue;
            m_aside.append({QPointer<QObject>(b), b->shortcut()});
            b->setShortcut(QKeySequence());
        }
    }

    void giveBack()
    {
        for (const auto& [o, key] : std::as_const(m_aside)) {
            if (auto* a = qobject_cast<QAction*>(o.data())) {
                a->setProperty(kSetAsideProperty, QVariant());
                a->setShortcut(key);
            } else if (auto* b = qobject_cast<QAbstractButton*>(o.data())) {
                b->setShortcut(key);
            }
        }
        m_aside.clear();
    }

    QWidget* m_panel;
    QList<std::pair<QPointer<QObject>, QKeySequence>> m_aside;
};

} // namespace

void panelLetters(QWidget* panel)
{
    if (!panel || panel->property("formkeysPanelLetters").toBool())
        return;
    panel->setProperty("formkeysPanelLetters", true);
    panel->installEventFilter(new PanelLetters(panel));
}

void escCloses(QWidget* window)
{
    if (!window || window->property("formkeysEscCloses").toBool())
        return;
    window->setProperty("formkeysEscCloses", true);
    window->installEventFilter(new EscFilter(window));
}

void EnterMovesOn(QWidget* window)
{
    if (!window)
        return;
    installFilter();
    window->setProperty(kWindowProperty, true);
}

bool entersMoveOn(const QWidget* window)
{
    return window && window->property(kWindowProperty).toBool();
}

void outsideTheRecord(QWidget* page)
{
    if (page)
        page->setProperty(kOutsideProperty, true);
}

void keepOnEnter(QWidget* box)
{
    if (box)
        box->setProperty(kKeepProperty, true);
}

void pickerButton(QAbstractButton* button, QWidget* box)
{
    if (!button)
        return;
    setPicker(box, button);
    button->setFocusPolicy(Qt::StrongFocus);
    if (auto* push = qobject_cast<QPushButton*>(button))
        push->setAutoDefault(false);
    // right after its box in the Tab order
    if (box)
        QWidget::setTabOrder(box, button);
}

namespace {

QString plainCaption(const QAbstractButton* b)
{
    return b->text().remove(QLatin1Char('&')).trimmed();
}

bool isPushButton(const QWidget* c)
{
    return qobject_cast<const QAbstractButton*>(c) && !qobject_cast<const QCheckBox*>(c) && !qobject_cast<const QRadioButton*>(c);
}

bool isPicker(const QWidget* c)
{
    const auto* b = qobject_cast<const QAbstractButton*>(c);
    if (!b)
        return false;
    const QString t = b->text().trimmed();
    return t == QStringLiteral("...") || t == QStringLiteral("\u2026");
}

// Buttons a box's Enter never lands on: they discard or leave the record
// being keyed, or move to another one.
bool leavesTheRecord(const QWidget* c)
{
    if (!isPushButton(c))
        return false;
    static const QStringList captions{QStringLiteral("Cancelar"), QStringLiteral("Fechar"), QStringLiteral("Sair"),
                                      QStringLiteral("Excluir"),  QStringLiteral("Novo"),   QStringLiteral("Editar"),
                                      QStringLiteral("|<"),       QStringLiteral("<"),      QStringLiteral(">"),
                                      QStringLiteral(">|")};
    return captions.contains(plainCaption(static_cast<const QAbstractButton*>(c)), Qt::CaseInsensitive);
}

bool isOk(const QWidget* c)
{
    return isPushButton(c) && plainCaption(static_cast<const QAbstractButton*>(c)).compare(QStringLiteral("OK"), Qt::CaseInsensitive) == 0;
}

bool confirms(const QWidget* c)
{
    if (!isPushButton(c))
        return false;
    const QString t = plainCaption(static_cast<const QAbstractButton*>(c));
    return t.compare(QStringLiteral("Confirmar"), Qt::CaseInsensitive) == 0 || t.compare(QStringLiteral("Salvar"), Qt::CaseInsensitive) == 0
           || t.compare(QStringLiteral("Gravar"), Qt::CaseInsensitive) == 0 || isOk(c);
}

// The window's Confirmar (or Salvar, Gravar, OK) that may be pressed.
QWidget* confirmButton(QWidget* scope)
{
    QWidget* found = nullptr;
    for (QAbstractButton* b : scope->findChildren<QAbstractButton*>())
        if (b->window() == scope->window() && b->isVisible() && b->isEnabled() && confirms(b)) {
            if (plainCaption(b).compare(QStringLiteral("Confirmar"), Qt::CaseInsensitive) == 0)
                return b;
            if (!found)
                found = b;
        }
    return found;
}

// Passed over by a box's Enter: the pickers (Tab and F4 reach them) and the
// buttons that take the focus only from Tab.
bool passedByEnter(const QWidget* c)
{
    return isPicker(c) || c->property(kTabOnlyProperty).toBool();
}

// The window's focus chain from its first control.
QList<QWidget*> focusChain(QWidget* window)
{
    QList<QWidget*> chain;
    for (QWidget* c = window->nextInFocusChain(); c && c != window && chain.size() < 20000; c = c->nextInFocusChain())
        chain << c;
    return chain;
}

// The options of an exclusive group `c` belongs to (its button group, or
// the auto-exclusive options of its parent), with `c`; empty for any other
// control.
QList<QAbstractButton*> exclusiveGroupOf(const QWidget* c)
{
    auto* b = qobject_cast<QAbstractButton*>(const_cast<QWidget*>(c));
    if (!b || !b->isCheckable())
        return {};
    if (QButtonGroup* g = b->group())
        return g->exclusive() ? g->buttons() : QList<QAbstractButton*>{};
    if (!b->autoExclusive() || !b->parentWidget())
        return {};
    QList<QAbstractButton*> out;
    for (QAbstractButton* o : b->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (o->autoExclusive() && o->isCheckable() && !o->group())
            out << o;
    return out;
}

bool isBoxField(const QWidget* c, const QWidget* window)
{
    return !isPushButton(c) && takesField(c, window);
}

// A grid whose cells nothing edits: its Enter is its rows'.
bool readOnlyGrid(const QWidget* c)
{
    const auto* v = qobject_cast<const QAbstractItemView*>(c);
    return v && v->editTriggers() == QAbstractItemView::NoEditTriggers && !c->property(kKeepProperty).toBool();
}

// A box a box's Enter walks on to (a grid nothing is typed in keeps its
// Enter for its rows and is passed by while one remains).
bool isWalkedBox(const QWidget* c, const QWidget* window)
{
    return isBoxField(c, window) && !readOnlyGrid(c);
}

// True when a box of the field's frame (its sub-window, else its window)
// comes after it in the focus chain.
bool boxAfter(QWidget* field)
{
    QWidget* window = field->window();
    const QWidget* frame = frameOf(field);
    const QList<QWidget*> chain = focusChain(window);
    for (qsizetype k = chain.indexOf(field) + 1; k > 0 && k < chain.size(); ++k) {
        QWidget* c = chain.at(k);
        if ((frame == window || frame->isAncestorOf(c)) && !isPushButton(c) && isWalkedBox(c, window))
            return true;
    }
    return false;
}

} // namespace

namespace {

QWidget* nextFieldIn(QWidget* from, QWidget* scope)
{
    if (!from)
        return nullptr;
    QWidget* window = from->window();
    const bool fromBox = !isPushButton(from);
    // a sub-window's form that moves on by Enter walks its own controls
    if (!scope)
        scope = enterScope(from);
    if (!scope)
        scope = window;
    QList<QWidget*> chain = focusChain(window);
    if (scope != window)
        chain.removeIf([scope](const QWidget* c) { return !scope->isAncestorOf(c); });
    const qsizetype at = chain.indexOf(from);
    // the controls after `from`, then round from the start
    QList<QWidget*> order;
    qsizetype ahead = 0;   // how many of `order` lie after `from` in the chain
    if (at >= 0) {
        order = chain.mid(at + 1);
        ahead = order.size();
        order += chain.mid(0, at);
    } else {
        for (QWidget* c = from->nextInFocusChain(); c && c != from && order.size() < 20000; c = c->nextInFocusChain())
            order << c;
    }
    // a box of the window still to come (on this page or a later one)
    const auto boxAhead = [&](qsizetype k) {
        for (qsizetype j = k; j < ahead; ++j)
            if (isBoxField(order.at(j), window))
                return true;
        return false;
    };
    // a box typed in still to come (a grid nothing is typed in aside)
    const auto typedBoxAhead = [&](qsizetype k) {
        for (qsizetype j = k; j < ahead; ++j)
            if (isWalkedBox(order.at(j), window))
                return true;
        return false;
    };
    QWidget* const confirm = fromBox ? confirmButton(scope) : nullptr;
    for (qsizetype k = 0; k < order.size(); ++k) {
        // past the last box of a register (the chain goes round): its
        // Confirmar, never its first boxes again
        if (confirm && at >= 0 && k >= ahead)
            return confirm;
        QWidget* c = order.at(k);
        if (!takesField(c, window))
            continue;
        // a group of options is entered at its checked one, as Tab enters
        // it, and left as a whole
        if (const QList<QAbstractButton*> group = exclusiveGroupOf(c); !group.isEmpty()) {
            if (group.contains(qobject_cast<QAbstractButton*>(from)))
                continue;
            for (QAbstractButton* option : group)
                if (option->isChecked() && option != c && option->isEnabled() && shownOrOnPage(option, window))
                    return option;
        }
        // a grid nothing is typed in among the boxes (a filter's result
        // between its boxes) keeps its Enter for its rows: a box's Enter
        // passes it by while a box of the window remains further on
        if (fromBox && readOnlyGrid(c) && typedBoxAhead(k + 1))
            continue;
        // the buttons that discard or leave what is keyed are never where a
        // box's Enter lands (the next Enter would throw the record away):
        // past the last box the walk goes round to the first
        if (fromBox && leavesTheRecord(c))
            continue;
        if (fromBox && isPushButton(c)) {
            // a button of a page not shown is pressed there, never from a box
            if (passedByEnter(c) || !c->isVisible())
                continue;
            // the buttons that end or leave the record wait for its last
            // box; in a register (a window with Confirmar) so do the others:
            // Enter walks the boxes, Tab reaches the buttons among them
            // (an OK, a filter's or a report's, waits only for the last box
            // typed in: the grid of what it lists comes after it)
            if (isOk(c) ? typedBoxAhead(k + 1) : (leavesTheRecord(c) || confirms(c) || confirm) && boxAhead(k + 1))
                continue;
            // the last box of a record goes to Confirmar, never to Cancelar,
            // the navigator or another button
            if (confirm)
                return confirm;
        }
        return c;
    }
    return nullptr;
}

} // namespace

QWidget* nextField(QWidget* from)
{
    return nextFieldIn(from, nullptr);
}

bool moveOn(QWidget* form)
{
    if (!form)
        return false;
    QWidget* from = QApplication::focusWidget();
    if (!from || (from != form && !form->isAncestorOf(from)))
        return false;
    QWidget* next = nextFieldIn(from, form->isWindow() ? nullptr : form);
    if (!next)
        return false;
    focusField(next);
    return true;
}

bool focusNext(QWidget* window)
{
    if (!window)
        return false;
    QWidget* from = window->focusWidget();
    if (!from)
        return false;
    QWidget* next = nextField(from);
    if (!next)
        return false;
    focusField(next);
    return true;
}

void bringBack(QWidget* field)
{
    if (!field)
        return;
    QWidget* window = field->window();
    if (window->isVisible()) {
        window->raise();
        window->activateWindow();
    }
    focusField(field);
}

bool leftForItsDropDown(const QWidget* box)
{
    const auto* combo = qobject_cast<const QComboBox*>(box);
    const QWidget* next = QApplication::focusWidget();
    return combo && next && combo->view() && next->window() == combo->view()->window();
}

void focusField(QWidget* field)
{
    if (!field)
        return;
    // a field on a hidden page of a tab widget: that page first
    showPageOf(field);
    markKeyboardFocus(field);
    // a window behind a notice (a refusal's, the notice just answered)
    // gets its focus only when it is the active one again: the field is
    // entered then; a field that has the focus already is entered anew
    QWidget* window = field->window();
    const bool had = window->focusWidget() == field;
    if (!window->isActiveWindow() && window->property(kFocusLeftProperty).isValid())
        field->setProperty(kEnterOnReturnProperty, true);
    field->setFocus(Qt::TabFocusReason);
    if (had && window->isActiveWindow())
        selectText(field);
    scrollIntoView(field);
}

namespace {


// The navigator's buttons and the keys that press them.
QKeySequence navigatorKey(const QString& caption)
{
    if (caption == QStringLiteral("|<"))
        return QKeySequence(Qt::ALT | Qt::Key_Home);
    if (caption == QStringLiteral("<"))
        return QKeySequence(Qt::ALT | Qt::Key_PageUp);
    if (caption == QStringLiteral(">"))
        return QKeySequence(Qt::ALT | Qt::Key_PageDown);
    if (caption == QStringLiteral(">|"))
        return QKeySequence(Qt::ALT | Qt::Key_End);
    // a list's row up and down (the touch screens' arrows)
    if (caption == QStringLiteral("▲"))
        return QKeySequence(Qt::CTRL | Qt::Key_Up);
    if (caption == QStringLiteral("▼"))
        return QKeySequence(Qt::CTRL | Qt::Key_Down);
    return QKeySequence();
}

// The function key a label starts with ("F8 - Recuperar Pedido": 8); 0
// when it starts with none.
int labelledFunctionKey(const QString& caption)
{
    const QString t = QString(caption).remove(QLatin1Char('&')).trimmed();
    if (t.size() < 2 || t.at(0).toUpper() != u'F' || !t.at(1).isDigit())
        return 0;
    qsizetype i = 1;
    int n = 0;
    while (i < t.size() && t.at(i).isDigit() && i < 3)
        n = n * 10 + t.at(i++).digitValue();
    if (i < t.size() && (t.at(i).isLetterOrNumber()))
        return 0;
    return n >= 1 && n <= 12 ? n : 0;
}

// A button of the window's own (not of a message box, a tool bar's action, a grid's
// cell or a standard widget's insides).
bool ownButton(const QAbstractButton* b)
{
    if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b))
        return false;
    // a tool button is a window's button when it shows its caption (a
    // toolbar's too, the button of one of its actions); one that shows only
    // a picture or an arrow is not
    const auto* tool = qobject_cast<const QToolButton*>(b);
    const bool captioned = tool && !b->text().trimmed().isEmpty()
                           && (tool->toolButtonStyle() != Qt::ToolButtonIconOnly || b->icon().isNull()) && tool->arrowType() == Qt::NoArrow;
    if (!qobject_cast<const QPushButton*>(b) && !(tool && (isPicker(b) || captioned)))
        return false;
    for (const QObject* p = b->parent(); p; p = p->parent()) {
        if (qobject_cast<const QToolBar*>(p) && !captioned)
            return false;
        if (qobject_cast<const QMessageBox*>(p) || qobject_cast<const QTabBar*>(p) || qobject_cast<const QCalendarWidget*>(p)
            || qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p)
            || qobject_cast<const QLineEdit*>(p))
            return false;
        if (p->isWidgetType() && static_cast<const QWidget*>(p)->isWindow())
            break;
    }
    return true;
}

// The frame an operator works in: the sub-window of a main window's work
// area, else the window.
QWidget* frameOf(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(p) || p->isWindow())
            return p;
    }
    return w;
}

// A letter for a button that has none: the first letter of one of its
// words, else one of its letters, that its window does not use yet.
void giveLetter(QAbstractButton* b)
{
    // the button of a tool bar's action: the action's letter is made its
    // key (a bar's actions are no menu's, whose letters work by themselves)
    auto* tool = qobject_cast<QToolButton*>(b);
    QAction* action = tool ? tool->defaultAction() : nullptr;
    if (action && (!action->shortcut().isEmpty() || action->property(kSetAsideProperty).isValid()))
        return;
    if (action) {
        if (const QChar m = mnemonicOf(action->text()); !m.isNull()) {
            if (m.unicode() < 128 && m.isLetterOrNumber())
                action->setShortcut(QKeySequence(Qt::ALT | Qt::Key(m.toUpper().unicode())));
            return;
        }
    }
    if (!mnemonicOf(b->text()).isNull() || isPicker(b) || !navigatorKey(plainCaption(b)).isEmpty()
        || b->property(kButtonKeyProperty).isValid())
        return;
    const QString text = action ? action->text() : b->text();
    bool anyLetter = false;
    for (QChar c : text)
        if (c.isLetter())
            anyLetter = true;
    if (!anyLetter || text.contains(u'&'))
        return;
    QWidget* window = b->window();
    // the letters of what the window shows, the controls its show reaches
    // after this button included
    const auto shown = [window](const QWidget* w) { return w->isVisibleTo(window); };
    QSet<QChar> used;
    for (QAbstractButton* o : window->findChildren<QAbstractButton*>())
        if (o != b && shown(o)) {
            if (const QChar m = mnemonicOf(o->text()); !m.isNull())
                used.insert(m);
            if (auto* t = qobject_cast<QToolButton*>(o); t && t->defaultAction())
                if (const QChar m = mnemonicOf(t->defaultAction()->text()); !m.isNull())
                    used.insert(m);
        }
    for (QTabBar* t : window->findChildren<QTabBar*>())
        if (shown(t))
            for (int i = 0; i < t->count(); ++i)
                if (const QChar m = mnemonicOf(t->tabText(i)); !m.isNull())
                    used.insert(m);
    for (QLabel* l : window->findChildren<QLabel*>())
        if (shown(l) && l->buddy())
            if (const QChar m = mnemonicOf(l->text()); !m.isNull())
                used.insert(m);
    // the first letter of a word, else any letter, not used yet; the
    // letters of a leading function key ("F8 - ...") are not the label's
    const int skip = labelledFunctionKey(text) ? int(text.indexOf(u' ')) : 0;
    qsizetype pick = -1;
    for (qsizetype i = std::max(0, skip); i < text.size() && pick < 0; ++i)
        if (text.at(i).isLetter() && (i == 0 || !text.at(i - 1).isLetterOrNumber()) && !used.contains(text.at(i).toLower()))
            pick = i;
    for (qsizetype i = std::max(0, skip); i < text.size() && pick < 0; ++i)
        if (text.at(i).isLetter() && text.at(i).unicode() < 128 && !used.contains(text.at(i).toLower()))
            pick = i;
    // every letter of the caption taken (a window of many buttons): a
    // button lettered here before moves to another letter of its own still
    // free, and leaves this one its letter
    for (qsizetype i = std::max(0, skip); i < text.size() && pick < 0 && !action; ++i) {
        const QChar c = text.at(i).toLower();
        if (!text.at(i).isLetter() || c.unicode() >= 128)
            continue;
        for (QAbstractButton* o : window->findChildren<QAbstractButton*>()) {
            if (o == b || !o->isVisible() || !o->property(kGivenLetterProperty).toBool() || mnemonicOf(o->text()) != c)
                continue;
            const QString other = QString(o->text()).remove(u'&');
            const int otherSkip = labelledFunctionKey(other) ? int(other.indexOf(u' ')) : 0;
            for (qsizetype j = std::max(0, otherSkip); j < other.size(); ++j)
                if (other.at(j).isLetter() && other.at(j).unicode() < 128 && other.at(j).toLower() != c
                    && !used.contains(other.at(j).toLower())) {
                    o->setText(QString(other).insert(j, u'&'));
                    pick = i;
                    break;
                }
            break;
        }
    }
    if (pick < 0)
        return;
    if (action) {
        action->setText(QString(text).insert(pick, u'&'));
        if (text.at(pick).unicode() < 128)
            action->setShortcut(QKeySequence(Qt::ALT | Qt::Key(text.at(pick).toUpper().unicode())));
        return;
    }
    b->setText(QString(text).insert(pick, u'&'));
    b->setProperty(kGivenLetterProperty, true);
}


// The first field of a page a person goes to type in (the buttons reached
// only by Tab and the pickers passed over); false when it has none.
bool focusFirstFieldOf(QWidget* page, QWidget* window)
{
    for (QWidget* c : focusChain(window))
        if (page->isAncestorOf(c) && takesField(c, window) && !passedByEnter(c)) {
            focusField(c);
            return true;
        }
    return false;
}

// The tab widget a widget stands in (its nearest); null when none.
QTabWidget* tabsAround(const QWidget* w, const QWidget* window)
{
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (auto* t = qobject_cast<QTabWidget*>(p))
            return t;
    return nullptr;
}

// The tab widgets a page holds directly (the page itself when it is one).
QList<QTabWidget*> innerTabsOf(QTabWidget* tabs, int i, QWidget* window)
{
    QList<QTabWidget*> inner;
    if (auto* t = qobject_cast<QTabWidget*>(tabs->widget(i)))
        inner << t;
    else
        for (QTabWidget* t : tabs->widget(i)->findChildren<QTabWidget*>())
            if (!t->isHidden() && tabsAround(t, window) == tabs)
                inner << t;
    return inner;
}

bool pageTakes(const QTabWidget* tabs, int i)
{
    return tabs->isTabVisible(i) && tabs->isTabEnabled(i);
}

// Shows page i of `tabs` (its outer pages first: a page's own reaction to
// being shown may show its first inner page), and within it the first (or
// the last, going back) of the pages it holds; the page shown in the end.
QWidget* showStep(QTabWidget* tabs, int i, bool forward, QWidget* window)
{
    showPageOf(tabs);
    tabs->setCurrentIndex(i);
    const QList<QTabWidget*> inner = innerTabsOf(tabs, i, window);
    if (inner.isEmpty())
        return tabs->widget(i);
    QTabWidget* t = forward ? inner.first() : inner.last();
    for (int k = 0; k < t->count(); ++k) {
        const int j = forward ? k : t->count() - 1 - k;
        if (pageTakes(t, j))
            return showStep(t, j, forward, window);
    }
    return tabs->widget(i);
}

// Ctrl+Tab (forward) or Ctrl+Shift+Tab from `focus`: the next page of the
// tab widget it stands in (the window's first one when it stands in none);
// past its last page, the next page of the tab widget around it, round at
// the outermost one; true when a page was shown.
bool stepPage(QWidget* focus, QWidget* window, bool forward)
{
    QTabWidget* tabs = nullptr;
    for (QWidget* p = focus; p && p != window && !tabs; p = p->parentWidget())
        tabs = qobject_cast<QTabWidget*>(p);
    if (!tabs) {
        for (QTabWidget* t : window->findChildren<QTabWidget*>())
            if (t->isVisible() && t->window() == window && !tabsAround(t, window)) {
                tabs = t;
                break;
            }
        // the pages shown within its page shown
        for (int guard = 0; tabs && tabs->currentIndex() >= 0 && guard < 8; ++guard) {
            const QList<QTabWidget*> inner = innerTabsOf(tabs, tabs->currentIndex(), window);
            if (inner.isEmpty())
                break;
            tabs = inner.first();
        }
    }
    if (!tabs)
        return false;
    // the page changed (a page holding pages of its own shows its first)
    QWidget* page = nullptr;
    for (QTabWidget* t = tabs; t && !page;) {
        for (int i = t->currentIndex() + (forward ? 1 : -1); i >= 0 && i < t->count(); i += forward ? 1 : -1)
            if (pageTakes(t, i)) {
                showStep(t, i, forward, window);
                page = t->widget(i);
                break;
            }
        if (page)
            break;
        QTabWidget* outer = tabsAround(t, window);
        if (!outer) {
            // round from the last page to the first
            for (int k = 0; k < t->count() && !page; ++k) {
                const int i = forward ? k : t->count() - 1 - k;
                if (pageTakes(t, i)) {
                    showStep(t, i, forward, window);
                    page = t->widget(i);
                }
            }
            break;
        }
        t = outer;
    }
    if (!page)
        return false;
    // the focus on a tab bar stays on it; elsewhere it goes where a page
    // shown takes it: the control of the page that had it last, else the
    // first one Tab reaches after the control that had it
    if (qobject_cast<QTabBar*>(focus))
        return true;
    const auto takes = [page](const QWidget* c) {
        return c && page->isAncestorOf(c) && (c->focusPolicy() & Qt::TabFocus) && c->isVisible() && c->isEnabled() && !c->focusProxy();
    };
    if (QWidget* last = page->focusWidget(); takes(last)) {
        focusField(last);
        return true;
    }
    for (QWidget* c = focus->nextInFocusChain(); c && c != focus; c = c->nextInFocusChain())
        if (takes(c)) {
            focusField(c);
            return true;
        }
    if (auto* around = tabsAround(page, window))
        around->tabBar()->setFocus(Qt::TabFocusReason);
    return true;
}

// The keys that step through the pages: +1 forward, -1 back, 0 none.
int pageStep(const QKeyEvent* k)
{
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier && (k->key() == Qt::Key_Tab || k->key() == Qt::Key_PageDown))
        return 1;
    if (mods == Qt::ControlModifier && k->key() == Qt::Key_PageUp)
        return -1;
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && (k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Tab))
        return -1;
    return 0;
}


class ConventionsFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        switch (e->type()) {
        case QEvent::Polish:
            polish(w);
            return false;
        case QEvent::Show:
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && ownButton(b) && !b->isWindow())
                giveLetter(b);
            return false;
        case QEvent::FocusIn:
            return focusIn(w, static_cast<QFocusEvent*>(e));
        case QEvent::FocusOut:
            // the window left for another one: what had its focus
            if (static_cast<QFocusEvent*>(e)->reason() == Qt::ActiveWindowFocusReason && !w->isWindow())
                w->window()->setProperty(kFocusLeftProperty, QVariant::fromValue(QPointer<QWidget>(w)));
            return false;
        case QEvent::MouseButtonRelease:
            if (w->property(kSelectOnRelease).toBool()) {
                w->setProperty(kSelectOnRelease, QVariant());
                auto* box = qobject_cast<QLineEdit*>(w);
                if (box && box->hasFocus() && !box->hasSelectedText())
                    box->selectAll();
            }
            return false;
        case QEvent::KeyPress:
            return keyPress(w, static_cast<QKeyEvent*>(e));
        case QEvent::Shortcut:
            if (auto* bar = qobject_cast<QTabBar*>(w))
                return pageLetter(bar, e);
            return false;
        default:
            return false;
        }
    }

private:
    // A page's letter (Alt+D on "&Destinatário") shows the page and puts
    // the focus in its first field, as the operator goes there to type.
    bool pageLetter(QTabBar* bar, QEvent* e)
    {
        auto* tabs = qobject_cast<QTabWidget*>(bar->parentWidget());
        if (!tabs || e == e_shortcut)
            return false;
        QEvent* const outer = e_shortcut;
        e_shortcut = e;
        const bool taken = QCoreApplication::sendEvent(bar, e);
        e_shortcut = outer;
        if (!taken)
            return false;
        QWidget* page = tabs->currentWidget();
        QWidget* window = bar->window();
        QWidget* focus = QApplication::focusWidget();
        if (!page || (focus && page->isAncestorOf(focus)))
            return true;
        focusFirstFieldOf(page, window);
        return true;
    }

    void polish(QWidget* w)
    {
        auto* b = qobject_cast<QAbstractButton*>(w);
        // the arrows of a tab bar too narrow for its tabs take no Tab: the
        // bar's Left and Right move through the pages, and Tab from the bar
        // goes to the page whatever the screen's width
        if (b && qobject_cast<QToolButton*>(b) && qobject_cast<QTabBar*>(b->parentWidget())) {
            b->setFocusPolicy(Qt::NoFocus);
            return;
        }
        if (!b || !ownButton(b))
            return;
        // every button is reached by Tab; one that takes no focus from a
        // click keeps it so (the box being typed keeps the focus)
        if (!(b->focusPolicy() & Qt::TabFocus)) {
            b->setFocusPolicy(Qt::FocusPolicy(b->focusPolicy() | Qt::TabFocus));
            b->setProperty(kTabOnlyProperty, true);
            // it never becomes the button a box's Enter presses
            if (auto* push = qobject_cast<QPushButton*>(b))
                push->setAutoDefault(false);
        }
        const QKeySequence nav = navigatorKey(plainCaption(b));
        if (!nav.isEmpty() && b->shortcut().isEmpty()) {
            b->setShortcut(nav);
            // a hint the window gives stays as it is; one without a hint
            // names the move and its key
            if (b->toolTip().isEmpty()) {
                static const QHash<QString, QString> tips{{QStringLiteral("|<"), QStringLiteral("Primeiro Registro")},
                                                          {QStringLiteral("<"), QStringLiteral("Registro Anterior")},
                                                          {QStringLiteral(">"), QStringLiteral("Próximo Registro")},
                                                          {QStringLiteral(">|"), QStringLiteral("Último Registro")},
                                                          {QStringLiteral("▲"), QStringLiteral("Linha Anterior")},
                                                          {QStringLiteral("▼"), QStringLiteral("Próxima Linha")}};
                b->setToolTip(tips.value(plainCaption(b)) + QStringLiteral(" (") + nav.toString(QKeySequence::NativeText) + u')');
            }
        }
    }

    bool focusIn(QWidget* w, QFocusEvent* f)
    {
        if (e_focus == f)
            return false;
        // the first focus of a window goes where it went before its
        // buttons were in the Tab order: the first control that takes it
        QWidget* window = w->window();
        const bool first = w != window && !window->property(kFocusedProperty).toBool();
        if (w != window)
            window->setProperty(kFocusedProperty, true);
        if (first && w->property(kTabOnlyProperty).toBool() && f->reason() != Qt::TabFocusReason
            && f->reason() != Qt::BacktabFocusReason && f->reason() != Qt::MouseFocusReason && f->reason() != Qt::ShortcutFocusReason) {
            for (QWidget* c = w->nextInFocusChain(); c && c != w; c = c->nextInFocusChain())
                if (c->window() == window && (c->focusPolicy() & Qt::TabFocus) && !c->property(kTabOnlyProperty).toBool()
                    && c->isVisible() && c->isEnabled() && !c->focusProxy()) {
                    QTimer::singleShot(0, c, [c, window, reason = f->reason()] {
                        if (window->focusWidget() && window->focusWidget()->property(kTabOnlyProperty).toBool())
                            c->setFocus(reason);
                    });
                    break;
                }
        }
        // a box given the focus on a page not shown: its page first
        if (w->window()->isVisible() && !w->isVisible() && hiddenPageOf(w, w->window())) {
            showPageOf(w);
            scrollIntoView(w);
        }
        const Qt::FocusReason reason = f->reason();
        // the window active again: a control the focus was put in while a
        // notice stood in front (a refusal's) is entered as the program
        // put it there; the one the window was left at stays as it was
        bool entered = false;
        if (reason == Qt::ActiveWindowFocusReason) {
            const QPointer<QWidget> left = window->property(kFocusLeftProperty).value<QPointer<QWidget>>();
            window->setProperty(kFocusLeftProperty, QVariant());
            entered = w->property(kEnterOnReturnProperty).toBool() || (left && left != w);
        }
        w->setProperty(kEnterOnReturnProperty, QVariant());
        const bool editable = qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)
                              || (qobject_cast<QComboBox*>(w) && static_cast<QComboBox*>(w)->isEditable());
        if (!editable)
            return false;
        if (reason == Qt::MouseFocusReason) {
            if (qobject_cast<QLineEdit*>(w))
                w->setProperty(kSelectOnRelease, true);
            return false;
        }
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::OtherFocusReason
            && reason != Qt::ShortcutFocusReason && !entered)
            return false;
        // the box takes its focus first (a masked box puts its cursor on
        // its first blank), then its text is selected
        QFocusEvent* const outer = e_focus;
        e_focus = f;
        QCoreApplication::sendEvent(w, f);
        e_focus = outer;
        if (w->hasFocus())
            selectText(w);
        return true;
    }

    bool keyPress(QWidget* w, QKeyEvent* k)
    {
        if (k == e_key)
            return false;
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        // Ctrl+Tab, Ctrl+PgDown and back: the pages of the window
        if (const int step = pageStep(k); step != 0) {
            QWidget* focus = QApplication::focusWidget();
            if (w != (focus ? focus : w->window()) || w->window()->isHidden())
                return false;
            if (!stepPage(w, w->window(), step > 0))
                return false;
            k->accept();
            return true;
        }
        // F4 in a box presses its "..." picker
        if (k->key() == Qt::Key_F4 && mods == Qt::NoModifier && w == QApplication::focusWidget()) {
            QWidget* box = w;
            if (auto* combo = qobject_cast<QComboBox*>(w->parentWidget()); combo && combo->lineEdit() == w)
                box = combo;
            if (QAbstractButton* picker = pickerOf(box); picker && picker->isEnabled() && picker->isVisible()) {
                picker->click();
                k->accept();
                return true;
            }
            return false;
        }
        // a function key no control and no window took: the button whose
        // label shows it
        if (w->isWindow() && mods == Qt::NoModifier && k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F12) {
            QKeyEvent* const outer = e_key;
            e_key = k;
            const bool taken = QCoreApplication::sendEvent(w, k) && k->isAccepted();
            e_key = outer;
            if (taken)
                return true;
            const int n = k->key() - Qt::Key_F1 + 1;
            QWidget* focus = QApplication::focusWidget();
            QWidget* frame = focus && w->isAncestorOf(focus) ? frameOf(focus) : w;
            for (QAbstractButton* b : frame->findChildren<QAbstractButton*>())
                if (b->isVisible() && b->isEnabled() && ownButton(b) && frameOf(b) == frame && labelledFunctionKey(b->text()) == n) {
                    b->click();
                    k->accept();
                    return true;
                }
            return true;
        }
        return false;
    }

    QFocusEvent* e_focus = nullptr;
    QKeyEvent* e_key = nullptr;
    QEvent* e_shortcut = nullptr;
};

} // namespace

void installConventions()
{
    installFilter();
    coreui::installAppFilterOnce<ConventionsFilter>();
}

QChar mnemonicOf(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != u'&')
            continue;
        if (text.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        return text.at(i + 1).toLower();
    }
    return QChar();
}

void setButtonKey(QAbstractButton* button, const QKeySequence& key)
{
    if (button)
        button->setProperty(kButtonKeyProperty, key.toString(QKeySequence::PortableText));
}

void setPicker(QWidget* box, QAbstractButton* picker)
{
    if (box)
        box->setProperty(kPickerProperty, QVariant::fromValue<QObject*>(picker));
}

QAbstractButton* pickerOf(const QWidget* box)
{
    if (!box)
        return nullptr;
    const QVariant set = box->property(kPickerProperty);
    if (set.isValid())
        return qobject_cast<QAbstractButton*>(set.value<QObject*>());
    QWidget* parent = box->parentWidget();
    if (!parent)
        return nullptr;
    // the "..." to the right of the box, on its row
    const QRect r(box->mapTo(box->window(), QPoint(0, 0)), box->size());
    QAbstractButton* best = nullptr;
    int bestGap = 0;
    for (QWidget* scope = parent; scope && !best; scope = scope->isWindow() ? nullptr : scope->parentWidget()) {
        for (QAbstractButton* b : scope->findChildren<QAbstractButton*>()) {
            if (!isPicker(b) || b->window() != box->window() || b->isHidden())
                continue;
            const QRect br(b->mapTo(box->window(), QPoint(0, 0)), b->size());
            const int middle = br.center().y();
            if (middle < r.top() || middle > r.bottom() || br.left() < r.right() - 2)
                continue;
            const int gap = br.left() - r.right();
            if (gap > 80)
                continue;
            if (!best || gap < bestGap) {
                best = b;
                bestGap = gap;
            }
        }
        if (scope == parent->parentWidget())
            break;
    }
    return best;
}

void giveLetters(QWidget* window)
{
    if (!window)
        return;
    installConventions();
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisible() && ownButton(b))
            giveLetter(b);
}

QStringList keyboardMisses(QWidget* window)
{
    QStringList out;
    if (!window)
        return out;
    const auto named = [](const QAbstractButton* b) {
        return QStringLiteral("\"") + QString(b->text()).remove(QLatin1Char('&')) + QStringLiteral("\" (") + b->objectName()
               + QLatin1Char(')');
    };
    QList<QWidget*> boxes;
    for (QWidget* f : window->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(f) || qobject_cast<QComboBox*>(f))
            boxes << f;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || !ownButton(b) || b->text().trimmed().isEmpty())
            continue;
        if (!(b->focusPolicy() & Qt::TabFocus))
            out << QStringLiteral("button ") + named(b) + QStringLiteral(" not reached by Tab");
        if (isPicker(b)) {
            if (std::none_of(boxes.begin(), boxes.end(), [b](QWidget* box) { return pickerOf(box) == b; }))
                out << QStringLiteral("picker ") + named(b) + QStringLiteral(" beside no box (F4)");
        } else if (buttonKey(b).isEmpty()) {
            out << QStringLiteral("button ") + named(b) + QStringLiteral(" without a letter");
        }
    }
    // the picture buttons of a tool bar (a preview's zoom and pages): each
    // reached by Tab and pressed by a key of its own
    for (QToolButton* t : window->findChildren<QToolButton*>()) {
        QAction* a = t->defaultAction();
        if (!t->isVisible() || !a || a->isSeparator() || ownButton(t) || !qobject_cast<QToolBar*>(t->parentWidget()))
            continue;
        const QString name = QStringLiteral("\"") + QString(a->text()).remove(QLatin1Char('&')) + QStringLiteral("\" (") + a->objectName()
                             + QLatin1Char(')');
        if (!(t->focusPolicy() & Qt::TabFocus))
            out << QStringLiteral("tool button ") + name + QStringLiteral(" not reached by Tab");
        if (buttonKey(t).isEmpty())
            out << QStringLiteral("tool button ") + name + QStringLiteral(" without a key");
    }
    return out;
}

QString buttonKey(const QAbstractButton* button)
{
    if (!button)
        return QString();
    if (const QVariant key = button->property(kButtonKeyProperty); key.isValid())
        return key.toString();
    if (const QChar m = mnemonicOf(button->text()); !m.isNull())
        return QStringLiteral("Alt+") + m.toUpper();
    if (auto* tool = qobject_cast<const QToolButton*>(button); tool && tool->defaultAction()) {
        if (!tool->defaultAction()->shortcut().isEmpty())
            return tool->defaultAction()->shortcut().toString(QKeySequence::PortableText);
        // its letter, given back when the panel over its window is hidden
        if (const QVariant aside = tool->defaultAction()->property(kSetAsideProperty); aside.isValid())
            return aside.toString();
    }
    if (!button->shortcut().isEmpty())
        return button->shortcut().toString(QKeySequence::PortableText);
    if (const int n = labelledFunctionKey(button->text()))
        return QStringLiteral("F%1").arg(n);
    return QString();
}


namespace {

// The boxes an operator keys in: line boxes, list boxes, number and date
// boxes, check boxes (options of a group move by their arrows).
bool isKeyedBox(const QWidget* c)
{
    return qobject_cast<const QLineEdit*>(c) || qobject_cast<const QComboBox*>(c) || qobject_cast<const QAbstractSpinBox*>(c)
           || qobject_cast<const QCheckBox*>(c);
}

// How a miss names a control: its caption and its name.
QString named(const QWidget* w)
{
    QString caption;
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        caption = QString(b->text()).remove(QLatin1Char('&')).trimmed();
    if (caption.isEmpty())
        caption = coreui::boxCaption(w);
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return QStringLiteral("\"") + caption + QStringLiteral("\" (") + name + QLatin1Char(')');
}

// The line box a control is typed in.
const QLineEdit* lineOf(const QWidget* w)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e;
    if (const auto* c = qobject_cast<const QComboBox*>(w))
        return c->isEditable() ? c->lineEdit() : nullptr;
    return nullptr;
}

} // namespace

QWidget* firstWalkedBox(QWidget* window)
{
    if (!window || entersMoveOn(window))
        return nullptr;
    QList<QWidget*> boxes;
    for (QWidget* c : focusChain(window))
        if (isKeyedBox(c) && c->isVisible() && isBoxField(c, window) && !keepsItsEnter(c))
            boxes << c;
    return boxes.size() >= 2 ? boxes.first() : nullptr;
}

QString namedControl(const QWidget* w)
{
    return w ? named(w) : QString();
}

void decimalPointShown(QWidget* box)
{
    if (box)
        box->setProperty("formkeys.decimalPoint", true);
}

QStringList decimalsMisses(QWidget* window)
{
    QStringList out;
    if (!window)
        return out;
    static const QRegularExpression pointed(QStringLiteral("^-?\\d+\\.(\\d{1,2}|\\d{4,})$"));
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window)
            continue;
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // (the box inside a number box is its box's; a list box shows
            // its entries as listed)
            if (qobject_cast<QAbstractSpinBox*>(e->parentWidget()) || qobject_cast<QComboBox*>(e->parentWidget())
                || e->echoMode() != QLineEdit::Normal || e->property("formkeys.decimalPoint").toBool())
                continue;
            const QString t = e->text().trimmed();
            if (t.isEmpty())
                continue;
            if (const int places = inputboxes::decimalsOf(e); places >= 0) {
                const QRegularExpression form(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*") + (places > 0 ? QStringLiteral(",\\d{%1}$").arg(places)
                                                                                                   : QStringLiteral("$")));
                if (!form.match(t).hasMatch() && !e->hasFocus())
                    out << QStringLiteral("amount box %1 shows \"%2\", not an amount of %3 decimals").arg(named(e), t).arg(places);
            } else if (pointed.match(t).hasMatch()) {
                out << QStringLiteral("box %1 shows \"%2\" with a decimal point").arg(named(e), t);
            }
        } else if (auto* d = qobject_cast<QDoubleSpinBox*>(w)) {
            const QString t = d->text();
            if (d->decimals() > 0 && !t.contains(QLatin1Char(',')))
                out << QStringLiteral("number box %1 shows \"%2\" without its decimal comma").arg(named(d), t);
        }
    }
    return out;
}

bool textSelected(const QWidget* box)
{
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(box)) {
        // the number's box: the whole text but the prefix and suffix; a
        // date box's typing goes from its first part on, which is selected
        const auto* line = s->findChild<QLineEdit*>();
        return !line || s->isReadOnly() || line->text().isEmpty() || line->hasSelectedText();
    }
    const QLineEdit* e = lineOf(box);
    if (!e || e->isReadOnly())
        return true;
    const QString t = e->text();
    // an empty masked box shows only its punctuation
    if (std::none_of(t.begin(), t.end(), [](QChar c) { return c.isLetterOrNumber(); }))
        return true;
    return e->hasSelectedText() && e->selectionStart() == 0 && e->selectionLength() >= e->displayText().size();
}

QStringList selectionMisses(QWidget* window)
{
    QStringList out;
    if (!window || !window->isVisible())
        return out;
    const QPointer<QWidget> guard(window), before = window->focusWidget();
    QList<QPointer<QWidget>> chain;
    for (QWidget* c : focusChain(window))
        chain << c;
    for (const QPointer<QWidget>& c : std::as_const(chain)) {
        if (!c || !c->isVisible() || !isBoxField(c, window) || qobject_cast<const QCheckBox*>(c) || !isKeyedBox(c) || textSelected(c))
            continue;
        // entered as Tab enters it (the box the window focused left first),
        // what the entry queued run
        if (c->hasFocus())
            window->setFocus(Qt::OtherFocusReason);
        c->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        if (!c || !guard || !window->isVisible())
            break;
        if (c->hasFocus() && !textSelected(c))
            out << QStringLiteral("box %1 entered without its text selected").arg(named(c));
    }
    if (guard && before && before->isVisible())
        before->setFocus(Qt::OtherFocusReason);
    return out;
}

} // namespace formkeys
