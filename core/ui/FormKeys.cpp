#include "core/ui/FormKeys.h"

#include "core/ui/AppFilter.h"
#include "core/Prompt.h"
#include "core/ui/InputBoxes.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QRadioButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

namespace formkeys {

namespace {

const char* const kWindowProperty = "formkeys.enterMovesOn";
const char* const kKeepProperty = "formkeys.keepOnEnter";
const char* const kPickerProperty = "formkeys.picker";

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

// A control the Enter key may move the focus to.
bool takesField(const QWidget* c, const QWidget* window)
{
    if (c->window() != window || !c->isVisible() || !c->isEnabled())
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

void scrollIntoView(QWidget* field)
{
    for (QWidget* p = field->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p)) {
            if (area->widget() && area->widget()->isAncestorOf(field))
                area->ensureWidgetVisible(field);
        }
}

class EnterFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        if (e == m_event)
            // the field gets it; its window and the window's parents do not
            return watched != m_target;
        auto* k = static_cast<QKeyEvent*>(e);
        if (!isEnter(k))
            return false;
        auto* field = qobject_cast<QWidget*>(watched);
        if (!field || field != QApplication::focusWidget())
            return false;
        QWidget* window = field->window();
        if (!entersMoveOn(window) || keepsItsEnter(field))
            return false;
        // a check box or an option is a field: Enter moves on from it
        auto* b = qobject_cast<QAbstractButton*>(field);
        if (b && !qobject_cast<QCheckBox*>(field) && !qobject_cast<QRadioButton*>(field)) {
            if (b->isEnabled())
                b->click();
            e->accept();
            return true;
        }
        // a box holding a date that does not exist or an amount with a
        // letter is not left: the operator is told which and mends it
        if (auto* box = qobject_cast<QLineEdit*>(field)) {
            const QString why = inputboxes::refusal(box);
            if (!why.isEmpty()) {
                const QPointer<QLineEdit> kept(box);
                prompts::warning(why);
                if (kept && kept->window()->isVisible())
                    kept->setFocus(Qt::OtherFocusReason);
                e->accept();
                return true;
            }
        }
        // the field's own Enter first
        const QPointer<QWidget> target(field);
        // a dialog the field's Enter opens has Enters of its own
        QEvent* const outerEvent = m_event;
        QObject* const outerTarget = m_target;
        m_event = e;
        m_target = field;
        QCoreApplication::sendEvent(field, e);
        m_event = outerEvent;
        m_target = outerTarget;
        if (target && QApplication::focusWidget() == target && target->window() == window && window->isVisible())
            focusNext(window);
        e->accept();
        return true;
    }

private:
    QEvent* m_event = nullptr;
    QObject* m_target = nullptr;
};

void installFilter()
{
    coreui::installAppFilterOnce<EnterFilter>();
}

} // namespace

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

void keepOnEnter(QWidget* box)
{
    if (box)
        box->setProperty(kKeepProperty, true);
}

void pickerButton(QAbstractButton* button, QWidget* box)
{
    if (!button)
        return;
    button->setProperty(kPickerProperty, true);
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

// Buttons a box's Enter never lands on: they discard or leave the record
// being keyed, or move to another one.
bool leavesTheRecord(const QWidget* c)
{
    const auto* b = qobject_cast<const QAbstractButton*>(c);
    if (!b || qobject_cast<const QCheckBox*>(c) || qobject_cast<const QRadioButton*>(c))
        return false;
    static const QStringList captions{QStringLiteral("Cancelar"), QStringLiteral("Fechar"), QStringLiteral("Sair"),
                                      QStringLiteral("Excluir"),  QStringLiteral("Novo"),   QStringLiteral("Editar"),
                                      QStringLiteral("|<"),       QStringLiteral("<"),      QStringLiteral(">"),
                                      QStringLiteral(">|")};
    return captions.contains(plainCaption(b), Qt::CaseInsensitive);
}

// The window's Confirmar that may be pressed.
QWidget* confirmButton(QWidget* window)
{
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->window() == window && b->isVisible() && b->isEnabled()
            && plainCaption(b).compare(QStringLiteral("Confirmar"), Qt::CaseInsensitive) == 0)
            return b;
    return nullptr;
}

} // namespace

QWidget* nextField(QWidget* from)
{
    if (!from)
        return nullptr;
    QWidget* window = from->window();
    for (QWidget* c = from->nextInFocusChain(); c && c != from; c = c->nextInFocusChain()) {
        if (!takesField(c, window))
            continue;
        // a box's "..." is reached by Tab, not by the Enter that walks the boxes
        if (c->property(kPickerProperty).toBool())
            continue;
        // the last box of a record goes to Confirmar, never to Cancelar
        // or the navigator
        if (!qobject_cast<QAbstractButton*>(from) || qobject_cast<QCheckBox*>(from) || qobject_cast<QRadioButton*>(from))
            if (leavesTheRecord(c))
                if (QWidget* confirm = confirmButton(window))
                    return confirm;
        return c;
    }
    return nullptr;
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

void focusField(QWidget* field)
{
    if (!field)
        return;
    // a field on a hidden page of a tab widget: that page first
    for (QWidget* p = field->parentWidget(); p; p = p->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(p))
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->widget(i) == field || tabs->widget(i)->isAncestorOf(field)) {
                        tabs->setCurrentIndex(i);
                        break;
                    }
            }
    markKeyboardFocus(field);
    field->setFocus(Qt::TabFocusReason);
    scrollIntoView(field);
}

} // namespace formkeys
