/*
 * Filters the application's key, mouse, drop and menu events and holds back text that a box would
 * not take. An event is traced to its box, the incoming text goes through boxRefusal, and a
 * non-empty reason makes the filter swallow the event. The limits are set by limitBox and
 * bindColumn: a line edit keeps its in maxLength, a box of several lines in a dynamic property,
 * and boxWidth reads either. The name in a message is the caption stored on the box or one found
 * among the window's labels.
 */
#include "core/ui/TextBoxGuard.h"

#include "core/ui/AppFilter.h"
#include "core/Prompt.h"
#include "core/TextInput.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include <algorithm>

namespace coreui {

namespace {

// Dynamic properties set on the box itself, so a box's caption and width go away with it and need
// no table of their own.
const char* const kCaption = "quorvelFieldCaption";
const char* const kWidth = "quorvelFieldWidth";
constexpr int kNoMaxLength = 32767;   // QLineEdit's own default

// The box an event's receiver belongs to: the box itself, or the viewport of
// a box of several lines (which gets its mouse, drop and menu events).
QWidget* boxOf(QObject* o)
{
    auto* w = qobject_cast<QWidget*>(o);
    if (!w)
        return nullptr;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
        return w;
    // A click in a QPlainTextEdit arrives at its viewport, whose parent is the box. The viewport()
    // == w test keeps out the other children, such as scroll bars.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget()); area && area->viewport() == w)
        if (qobject_cast<QPlainTextEdit*>(area) || qobject_cast<QTextEdit*>(area))
            return area;
    return nullptr;
}

bool editable(const QWidget* box)
{
    if (!box->isEnabled())
        return false;
    if (auto* e = qobject_cast<const QLineEdit*>(box))
        return !e->isReadOnly() && e->inputMask().isEmpty();   // a mask governs its own text
    if (auto* p = qobject_cast<const QPlainTextEdit*>(box))
        return !p->isReadOnly();
    if (auto* t = qobject_cast<const QTextEdit*>(box))
        return !t->isReadOnly();
    return false;
}

bool severalLines(const QWidget* box)
{
    return qobject_cast<const QPlainTextEdit*>(box) || qobject_cast<const QTextEdit*>(box);
}

// The box's text and the length of what a paste would replace.
void current(const QWidget* box, int& length, int& selected)
{
    length = selected = 0;
    if (auto* e = qobject_cast<const QLineEdit*>(box)) {
        length = int(e->text().size());
        selected = int(e->selectedText().size());
    } else if (auto* p = qobject_cast<const QPlainTextEdit*>(box)) {
        length = int(p->toPlainText().size());
        // selectedText gives a paragraph separator where toPlainText gives a line break, one
        // character each, so the two lengths can be subtracted.
        selected = int(p->textCursor().selectedText().size());
    } else if (auto* t = qobject_cast<const QTextEdit*>(box)) {
        length = int(t->toPlainText().size());
        selected = int(t->textCursor().selectedText().size());
    }
}

void paste(QWidget* box)
{
    if (auto* e = qobject_cast<QLineEdit*>(box))
        e->paste();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(box))
        p->paste();
    else if (auto* t = qobject_cast<QTextEdit*>(box))
        t->paste();
}

// The Paste of a box's standard menu: by its name where Qt gives one, else
// by the key it shows (the same in every language).
QAction* pasteAction(QMenu* menu)
{
    const QList<QAction*> actions = menu->actions();
    for (QAction* a : actions)
        if (a->objectName() == u"edit-paste")
            return a;
    const QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Paste);
    for (QAction* a : actions) {
        // Qt shows the key after a tab: "&Paste\tCtrl+V" yields "Ctrl+V", which is compared with
        // the platform's paste keys. An entry without a tab yields an empty string and is passed
        // over.
        const QString shown = a->text().section(QLatin1Char('\t'), 1);
        if (!shown.isEmpty() && keys.contains(QKeySequence::fromString(shown, QKeySequence::NativeText)))
            return a;
    }
    return nullptr;
}

// True (after the message) when the text may not go in.
bool refuse(QWidget* box, const QString& incoming)
{
    // The result doubles as the event filter's answer: true swallows the event, false lets the box
    // do its own insertion.
    const QString why = boxRefusal(box, incoming);
    if (why.isEmpty())
        return false;
    prompts::warning(why);
    return true;
}

class Guard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The events of the whole application pass through here, so the other types leave before
        // any cast or box lookup.
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonRelease:
        case QEvent::Drop:
        case QEvent::ContextMenu:
            break;
        default:
            return false;
        }
        QWidget* box = boxOf(o);
        if (!box || !editable(box))
            return false;
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->matches(QKeySequence::Paste))
                return refuse(box, QGuiApplication::clipboard()->text(QClipboard::Clipboard));
            // typing into a box of several lines stops at its width
            if (severalLines(box) && !k->text().isEmpty() && (k->text().at(0).isPrint() || k->key() == Qt::Key_Return
                                                              || k->key() == Qt::Key_Enter)) {
                // A single space stands in for the typed character, so this asks only whether
                // there is room for one more. In a full box of width 10 with 3 characters
                // selected, the 7 that remain leave room and the key passes. Line edits skip this
                // because their maxLength already stops typing.
                if (!boxRefusal(box, QStringLiteral(" ")).isEmpty()) {
                    QApplication::beep();
                    return true;
                }
            }
            return false;
        }
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(e);
            // Only where the platform has a mouse selection does a middle click paste, and then it
            // takes that text, not the clipboard's.
            if (m->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
                return false;
            return refuse(box, QGuiApplication::clipboard()->text(QClipboard::Selection));
        }
        case QEvent::Drop: {
            auto* d = static_cast<QDropEvent*>(e);
            if (!d->mimeData() || !d->mimeData()->hasText())
                return false;
            if (!refuse(box, d->mimeData()->text()))
                return false;
            // Returning true keeps the drop from the box; ignoring it as well tells the drag's
            // source that nothing was taken.
            d->ignore();
            return true;
        }
        case QEvent::ContextMenu: {
            // the box's own menu, with its Paste through the guard
            auto* c = static_cast<QContextMenuEvent*>(e);
            QMenu* menu = nullptr;
            if (auto* le = qobject_cast<QLineEdit*>(box))
                menu = le->createStandardContextMenu();
            else if (auto* p = qobject_cast<QPlainTextEdit*>(box))
                menu = p->createStandardContextMenu(c->pos());
            else if (auto* t = qobject_cast<QTextEdit*>(box))
                menu = t->createStandardContextMenu(c->pos());
            if (!menu)
                return false;
            if (QAction* a = pasteAction(menu)) {
                // The menu's own connection pastes directly. It has to go first, or the text would
                // enter unchecked and an accepted paste would happen twice.
                QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
                QPointer<QWidget> target(box);
                QObject::connect(a, &QAction::triggered, box, [target] {
                    // The clipboard is read when Paste is chosen, not when the menu opens, so the
                    // text checked is the one current at that moment.
                    if (target && !refuse(target, QGuiApplication::clipboard()->text(QClipboard::Clipboard)))
                        paste(target);
                });
            }
            // popup returns at once while the menu is still open, so the menu must outlive this
            // function and deletes itself on closing.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(c->globalPos());
            return true;
        }
        default:
            return false;
        }
    }
};

} // namespace

void installTextBoxGuard()
{
    coreui::installAppFilterOnce<Guard>();
}

void limitBox(QWidget* box, int width, const QString& caption)
{
    if (!box || !(qobject_cast<QLineEdit*>(box) || severalLines(box)))
        return;
    // Stored before the width is looked at, so a call with width 0 can still name the box.
    if (!caption.isEmpty())
        box->setProperty(kCaption, caption);
    if (width <= 0)
        return;
    if (auto* e = qobject_cast<QLineEdit*>(box)) {
        // The limit is only ever lowered: 20 after 40 gives 20, and a later 60 leaves it at 20.
        if (e->maxLength() > width)
            e->setMaxLength(width);
        return;
    }
    // A property never set reads as 0, which counts here as no limit yet; otherwise the smaller
    // width wins, as for a line edit.
    const int before = box->property(kWidth).toInt();
    if (before <= 0 || before > width)
        box->setProperty(kWidth, width);
}

void bindColumn(QWidget* box, const QString& table, const QString& column, const QString& caption)
{
    // A column width of zero or less adds no limit, but the caption is still stored.
    limitBox(box, textinput::columnWidth(table, column), caption);
}

int boxWidth(const QWidget* box)
{
    // A line edit still at Qt's default of 32767 reports 0, the same "no limit" value a box of
    // several lines gives without its property.
    if (auto* e = qobject_cast<const QLineEdit*>(box))
        return e->maxLength() < kNoMaxLength ? e->maxLength() : 0;
    return box ? box->property(kWidth).toInt() : 0;
}

namespace {

// A label's text as a field's name: without its letter's "&", the ":"
// after it and the "*" of a required field.
QString labelCaption(const QLabel* l)
{
    // The markup of rich text would end up in the message, so such a label counts as having no
    // name.
    if (l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text()))
        return QString();
    QString t = l->text();
    t.remove(QLatin1Char('&'));
    t = t.trimmed();
    // Each pass drops one mark and trims again, since spaces may hide the next: "* Nome :" becomes
    // "* Nome", then "Nome".
    while (t.endsWith(QLatin1Char(':')) || t.startsWith(QLatin1Char('*')))
        t = (t.endsWith(QLatin1Char(':')) ? t.chopped(1) : t.mid(1)).trimmed();
    return t.simplified();
}

// The label a box is read by, when none names it its buddy: on the box's
// page, the nearest to its left on its line, else the one just above it
// over its left edge (a caption over its box).
const QLabel* labelBeside(const QWidget* box)
{
    const QWidget* page = box->parentWidget();
    if (!page)
        return nullptr;
    // Box and labels are both mapped to window coordinates so that their rectangles can be
    // compared.
    const QRect b(box->mapTo(box->window(), QPoint(0, 0)), box->size());
    const QLabel* left = nullptr;
    const QLabel* above = nullptr;
    int leftGap = 0, aboveGap = 0;
    for (const QLabel* l : page->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (l->isHidden() || l->buddy() || labelCaption(l).isEmpty())
            continue;
        const QRect r(l->mapTo(box->window(), QPoint(0, 0)), l->size());
        const int middle = r.center().y();
        // The label must end at most 2 pixels past the box's left edge, with its middle within the
        // box's height. Ending at 100 beside a box starting at 108 makes a gap of 8; over 160 is
        // too far.
        if (r.right() <= b.left() + 2 && middle >= b.top() && middle <= b.bottom()) {
            const int gap = b.left() - r.right();
            if (gap <= 160 && (!left || gap < leftGap)) {
                left = l;
                leftGap = gap;
            }
        } else if (r.bottom() <= b.top() + 2 && r.left() <= b.left() + 8 && r.right() >= b.left()) {
            const int gap = b.top() - r.bottom();
            // A caption above may be as far off as the box is high, or 12 pixels for a very low
            // box.
            if (gap <= std::max(12, b.height()) && (!above || gap < aboveGap)) {
                above = l;
                aboveGap = gap;
            }
        }
    }
    return left ? left : above;
}

} // namespace

QString boxCaption(const QWidget* box)
{
    if (!box)
        return QString();
    const QString given = box->property(kCaption).toString();
    if (!given.isEmpty())
        return given;
    // the line of a list or a spin box is read by the label of its list
    const QWidget* field = box;
    if (field->parentWidget() && (field->parentWidget()->inherits("QComboBox") || field->parentWidget()->inherits("QAbstractSpinBox")))
        field = field->parentWidget();
    // The whole window is searched, because a buddy label may sit on another parent than the box.
    // A buddy without usable text is passed over and the search goes on.
    if (QWidget* window = box->window())
        for (const QLabel* l : window->findChildren<QLabel*>())
            if (l->buddy() == box || l->buddy() == field)
                if (const QString t = labelCaption(l); !t.isEmpty())
                    return t;
    if (!box->accessibleName().isEmpty())
        return box->accessibleName();
    // Given the list or spin box rather than its inner line, since labelBeside looks only among
    // the siblings of what it gets.
    if (const QLabel* l = labelBeside(field))
        return labelCaption(l);
    return QString();
}

QString boxRefusal(const QWidget* box, const QString& incoming)
{
    if (!box)
        return QString();
    // Control characters are checked before the width, so a text with both faults is refused for
    // its character. A negative code means none was found.
    const int code = textinput::firstControlCharacter(incoming, severalLines(box));
    if (code >= 0)
        return textinput::controlCharacterText(boxCaption(box), code);
    const int width = boxWidth(box);
    if (width <= 0)
        return QString();
    int length = 0, selected = 0;
    current(box, length, selected);
    // The selection is about to be replaced, so it does not count: 8 characters with 3 selected
    // plus 6 incoming make 11, which a width of 10 refuses.
    const int after = length - selected + textinput::length(incoming);
    if (after > width)
        return textinput::tooLongText(boxCaption(box), width, after);
    return QString();
}

void typeInCapitals(QLineEdit* box)
{
    // textEdited is emitted for the user's edits and not for setText, so the setText below does
    // not call this again. It does move the cursor to the end, hence the position saved first.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
        const int at = box->cursorPosition();
        box->setText(t.toUpper());
        box->setCursorPosition(at);
    });
}

} // namespace coreui
