/*
 * Puts an on-screen keyboard under the text box being touched and turns its buttons into key
 * events for that box. Event filters, one per attached box and one for the whole application, open
 * it on a mouse press and close it when the box loses the focus. Both work through the single
 * TouchKeyboard, which remembers its target box, so a close is asked for only while the leaving
 * box is still that target.
 */
#include "attendance/tactivo/ui/TouchKeyboard.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

using namespace Qt::Literals::StringLiterals;

namespace tactivoui {

namespace {

// The captions are also the keys' identities: press() compares them and key() finds buttons by
// them. Each full row fills 11 grid columns, and the row counts are repeated in build().
const QStringList kFullRows[] = {
    {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s, u"0"_s, u"Back"_s},
    {u"Q"_s, u"W"_s, u"E"_s, u"R"_s, u"T"_s, u"Y"_s, u"U"_s, u"I"_s, u"O"_s, u"P"_s, u"Clear"_s},
    {u"A"_s, u"S"_s, u"D"_s, u"F"_s, u"G"_s, u"H"_s, u"J"_s, u"K"_s, u"L"_s, u"Ç"_s, u"Enter"_s},
    {u"Z"_s, u"X"_s, u"C"_s, u"V"_s, u"B"_s, u"N"_s, u"M"_s, u","_s, u"."_s, u"-"_s, u"/"_s},
    {u"Space"_s},
};
const QStringList kNumberRows[] = {
    {u"7"_s, u"8"_s, u"9"_s, u"Back"_s},
    {u"4"_s, u"5"_s, u"6"_s, u"Clear"_s},
    {u"1"_s, u"2"_s, u"3"_s, u","_s},
    {u"0"_s, u"Enter"_s},
};

class KeyboardAttachment : public QObject {
public:
    KeyboardAttachment(QLineEdit* box, KeyboardLayout layout) : QObject(box), m_box(box), m_layout(layout) {}
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // A box that loses the focus after another one has taken the keyboard over must not close
        // it, hence the target check. The event itself is never consumed, so the press still
        // places the cursor.
        if (watched == m_box) {
            if (e->type() == QEvent::MouseButtonPress)
                ShowVirtualKeyboard(m_box, m_layout);
            else if (e->type() == QEvent::FocusOut && TouchKeyboard::instance().target() == m_box)
                CloseVirtualKeyboard();
        }
        return false;
    }

private:
    QLineEdit* m_box;
    KeyboardLayout m_layout;
};

// The editable box a touch or a focus change concerns: a line box, or a
// memo (whose touches reach its viewport); none otherwise.
QWidget* editableBox(QObject* watched, QEvent::Type type)
{
    // Read-only matters for a press only: a box made read-only while the keyboard is up must still
    // close it on leaving.
    if (auto* line = qobject_cast<QLineEdit*>(watched))
        return line->isReadOnly() && type == QEvent::MouseButtonPress ? nullptr : line;
    QPlainTextEdit* memo = qobject_cast<QPlainTextEdit*>(watched);
    // A memo's mouse press arrives at its viewport, so the parent is checked to find the memo; its
    // focus change arrives at the memo itself.
    if (!memo && type == QEvent::MouseButtonPress && watched->isWidgetType())
        if (auto* owner = qobject_cast<QPlainTextEdit*>(watched->parent()); owner && owner->viewport() == watched)
            memo = owner;
    if (memo && memo->isReadOnly() && type == QEvent::MouseButtonPress)
        return nullptr;
    return memo;
}

// The application-wide form of the attachment: any editable text box or
// memo that has none of its own.
class EveryBoxAttachment : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::FocusOut)
            return false;
        QWidget* box = editableBox(watched, e->type());
        // Boxes set up by AttachKeyboard carry this property and are skipped, otherwise a box
        // attached with the Numbers layout would also be given the Full one.
        if (!box || box->property("touchKeyboard").isValid())
            return false;
        if (e->type() == QEvent::MouseButtonPress)
            ShowVirtualKeyboard(box, KeyboardLayout::Full);
        else if (TouchKeyboard::instance().target() == box)
            CloseVirtualKeyboard();
        return false;
    }
};

} // namespace

TouchKeyboard& TouchKeyboard::instance()
{
    // ShowFor makes the keyboard a child of the box's window, so it is destroyed with that window.
    // The QPointer then becomes null and the next call creates a new keyboard.
    static QPointer<TouchKeyboard> keyboard;
    if (!keyboard)
        keyboard = new TouchKeyboard;
    return *keyboard;
}

TouchKeyboard::TouchKeyboard(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"frmTouchKeyboard"_s);
    setWindowTitle(u"Keyboard"_s);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setStyleSheet(u"QPushButton { font-size: 20px; font-weight: bold; min-width: 64px; min-height: 56px; "
                  "background: rgb(177,185,237); color: rgb(0,25,65); } QWidget#frmTouchKeyboard { background: rgb(0,25,65); }"_s);
}

void TouchKeyboard::build(KeyboardLayout layout)
{
    // m_built is needed because m_layout starts as Full: without it the first Full request would
    // look already built and show no keys.
    if (m_built && layout == m_layout)
        return;
    m_layout = layout;
    m_built = true;
    qDeleteAll(findChildren<QPushButton*>(Qt::FindDirectChildrenOnly));
    // A widget holds one layout at a time, so the old one must go before the new grid is set.
    delete this->layout();
    auto* grid = new QGridLayout(this);
    grid->setSpacing(4);
    const QStringList* rows = layout == KeyboardLayout::Full ? kFullRows : kNumberRows;
    const int count = layout == KeyboardLayout::Full ? 5 : 4;
    for (int r = 0; r < count; ++r) {
        int column = 0;
        for (const QString& caption : rows[r]) {
            auto* b = new QPushButton(caption, this);
            b->setObjectName(u"key_"_s + caption);
            // A key that took the focus would cause a FocusOut in the box, and the filters would
            // close the keyboard in mid-typing.
            b->setFocusPolicy(Qt::NoFocus);
            // Space fills the 11 columns of the full layout; in the number layout "0" plus an
            // Enter of 3 columns fills the 4.
            const int span = caption == u"Space" ? 11 : (caption == u"Enter" && layout == KeyboardLayout::Numbers ? 3 : 1);
            grid->addWidget(b, r, column, 1, span);
            column += span;
            connect(b, &QPushButton::clicked, this, [this, caption] { press(caption); });
        }
    }
    adjustSize();
}

QPushButton* TouchKeyboard::key(const QString& caption) const
{
    return findChild<QPushButton*>(u"key_"_s + caption, Qt::FindDirectChildrenOnly);
}

void TouchKeyboard::ShowFor(QWidget* box, KeyboardLayout layout)
{
    if (!box)
        return;
    hide();
    m_target = box;
    // a window of the box's dialog, so that a modal dialog lets it through
    QWidget* owner = box->window();
    // Setting the parent with new window flags also hides the widget, so show() has to come after
    // this.
    if (parentWidget() != owner)
        setParent(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint);
    build(layout);
    adjustSize();
    const QRect area = owner->screen() ? owner->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    // Centred at the bottom of the screen: an 800 wide keyboard on a 1024 wide area starting at 0
    // gets x = 112.
    move(area.left() + (area.width() - width()) / 2, area.bottom() - height());
    show();
    raise();
}

void TouchKeyboard::CloseKeyboard()
{
    hide();
    m_target = nullptr;
}

void TouchKeyboard::press(const QString& caption)
{
    // The target is a QPointer, so a box destroyed meanwhile reads as null and the key does
    // nothing.
    QWidget* box = m_target;
    if (!box)
        return;
    int key = 0;
    QString text;
    if (caption == u"Enter") {
        key = Qt::Key_Return;
        text = u"\r"_s;
    } else if (caption == u"Back") {
        key = Qt::Key_Backspace;
    } else if (caption == u"Clear") {
        // Clear has no key event of its own; it empties the box directly and respects read-only.
        if (auto* line = qobject_cast<QLineEdit*>(box); line && !line->isReadOnly())
            line->clear();
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(box); memo && !memo->isReadOnly())
            memo->clear();
        return;
    } else if (caption == u"Space") {
        key = Qt::Key_Space;
        text = u" "_s;
    } else {
        text = caption;
        // Digits and A to Z map by offset, so "5" gives Key_0 + 5 and "C" gives Key_A + 2. Others,
        // such as "Ç" or ",", have an unknown key code and are entered through the event's text.
        const QChar c = caption.at(0);
        if (c >= u'0' && c <= u'9')
            key = Qt::Key_0 + (c.unicode() - u'0');
        else if (c >= u'A' && c <= u'Z')
            key = Qt::Key_A + (c.unicode() - u'A');
        else
            key = Qt::Key_unknown;
    }
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    // sendEvent delivers before it returns, which is why the events can live on the stack.
    QApplication::sendEvent(box, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(box, &up);
}

void ShowVirtualKeyboard(QWidget* box, KeyboardLayout layout) { TouchKeyboard::instance().ShowFor(box, layout); }

void CloseVirtualKeyboard() { TouchKeyboard::instance().CloseKeyboard(); }

void AttachKeyboard(QLineEdit* box, KeyboardLayout layout)
{
    box->setProperty("touchKeyboard", true);
    // The box owns the filter, so the filter's raw pointer to it cannot outlive it.
    box->installEventFilter(new KeyboardAttachment(box, layout));
}

void AttachKeyboardToEveryBox()
{
    static bool installed = false;
    // Without an application object nothing is marked as installed, so a later call can still
    // succeed. A second filter would handle each event twice.
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new EveryBoxAttachment(qApp));
}

} // namespace tactivoui
