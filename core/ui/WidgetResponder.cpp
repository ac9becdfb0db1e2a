/*
 * Puts prompts, device waits and the wait notice on screen as modal dialogs, and hands them to
 * m_console when the process has no QApplication. ask picks the kind of box from the prompt, runs
 * it over ownerWindow() and turns its result into a PromptAnswer. FrontAndFocus accompanies each
 * modal box, bringing it forward and giving the focus back afterwards. The wait notice works
 * differently: showWait, closeWait and takeWaitKey share one window held in m_wait, which stays up
 * while the caller goes on working.
 */
#include "core/ui/WidgetResponder.h"

#include "core/ui/TAguarde.h"
#include "core/ui/TfrmAguardar.h"

#include <QApplication>
#include <algorithm>
#include <QDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QFont>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

bool isOwnerCandidate(const QWidget* w)
{
    // A hidden or minimised owner could take its box out of sight with it. Null is accepted, so
    // callers can pass what QApplication returns unchecked.
    if (!w || !w->isVisible() || w->isMinimized())
        return false;
    const Qt::WindowType type = w->windowType();
    // the wait notice, tool palettes, pop-ups and tips own no box
    return type == Qt::Window || type == Qt::Dialog;
}

// The box in front of its owner and active, its owner's focus given back
// when it closes: the keys go where they went before it.
class FrontAndFocus {
public:
    // Must be built before the box is shown, while the focus is still in the owner's window. The
    // zero timer fires once exec() runs its event loop, when the box is on screen; with the box as
    // context, the call is dropped if the box is gone by then.
    explicit FrontAndFocus(QWidget* box) : m_focus(QApplication::focusWidget())
    {
        QTimer::singleShot(0, box, [box] {
            box->raise();
            box->activateWindow();
        });
    }
    // Declared after its box in each function, this object is destroyed first, when exec() has
    // returned and the box is already hidden.
    ~FrontAndFocus()
    {
        if (!m_focus || !m_focus->isVisible() || !m_focus->isEnabled())
            return;
        QWidget* window = m_focus->window();
        // With another modal window still up, the focus stays there: activating a window it blocks
        // would take the keys nowhere.
        if (!QApplication::activeModalWidget() || QApplication::activeModalWidget() == window) {
            window->activateWindow();
            m_focus->setFocus(Qt::OtherFocusReason);
        }
    }
    FrontAndFocus(const FrontAndFocus&) = delete;
    FrontAndFocus& operator=(const FrontAndFocus&) = delete;

private:
    // Becomes null if the widget is deleted while the box is open, which the destructor checks.
    QPointer<QWidget> m_focus;
};

// An alert with a heading of its own: the red bold heading at the top, the
// text in the middle, the No button at the left and the Yes button at the
// right; the close box answers Cancel.
PromptAnswer askAlert(const Prompt& p, QWidget* parent)
{
    QDialog dlg(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dlg.setObjectName(QStringLiteral("AlertDialog"));
    dlg.setWindowTitle(p.caption);
    auto* layout = new QVBoxLayout(&dlg);
    auto* heading = new QLabel(p.heading, &dlg);
    heading->setObjectName(QStringLiteral("heading"));
    heading->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-size: 23px;"));
    heading->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel(p.text, &dlg);
    text->setObjectName(QStringLiteral("lblMensagem"));
    text->setStyleSheet(QStringLiteral("font-size: 15px;"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setMinimumHeight(90);
    layout->addWidget(heading);
    layout->addWidget(text, 1);
    auto* buttons = new QHBoxLayout;
    auto* no = new QPushButton(p.noText.isEmpty() ? QStringLiteral("&Não") : p.noText, &dlg);
    auto* yes = new QPushButton(p.yesText.isEmpty() ? QStringLiteral("&Sim") : p.yesText, &dlg);
    no->setObjectName(QStringLiteral("no"));
    yes->setObjectName(QStringLiteral("yes"));
    for (QPushButton* b : {no, yes}) {
        b->setMinimumSize(169, 57);
        b->setStyleSheet(QStringLiteral("font-size: 17px;"));
    }
    (p.defaultYes ? yes : no)->setDefault(true);
    buttons->addWidget(no);
    buttons->addStretch();
    buttons->addWidget(yes);
    layout->addLayout(buttons);
    PromptAnswer a;
    // Set beforehand because Esc and the close box end exec() without running either button's
    // handler.
    a.button = PromptAnswer::Button::Cancel;
    const FrontAndFocus front(&dlg);
    QObject::connect(no, &QPushButton::clicked, &dlg, [&] {
        a.button = PromptAnswer::Button::No;
        dlg.accept();
    });
    QObject::connect(yes, &QPushButton::clicked, &dlg, [&] {
        a.button = PromptAnswer::Button::Yes;
        dlg.accept();
    });
    dlg.exec();
    return a;
}

} // namespace

QWidget* WidgetResponder::ownerWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget(); isOwnerCandidate(modal))
        return modal;
    if (QWidget* active = QApplication::activeWindow(); isOwnerCandidate(active))
        return active;
    // nothing of the program active: a visible modal box first, then the
    // program's main window, then any window it shows
    QWidget* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!isOwnerCandidate(w))
            continue;
        if (w->isModal())
            return w;
        // The first window found is kept until a main window turns up: a plain dialog followed by
        // a main window gives the main window, and a second main window does not replace the
        // first. A modal one ends the search at once.
        if (!found || (w->inherits("QMainWindow") && !found->inherits("QMainWindow")))
            found = w;
    }
    // Null when no window qualifies; the box then opens without a parent.
    return found;
}

PromptAnswer WidgetResponder::ask(const Prompt& p)
{
    PromptAnswer a;
    // The cast also fails for a plain QCoreApplication, where creating a widget would abort the
    // process.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return m_console.ask(p);   // no screen after all
    QWidget* parent = ownerWindow();
    // The order of these branches matters: a notice is shown as such whatever its buttons say, and
    // input comes before the alert and the message box.
    if (p.notice) {
        TAguarde form(parent);
        form.SetMessage(p.text, p.fontSize);
        form.SetOkVisible(true);
        const FrontAndFocus front(&form);
        form.exec();
        return a;
    }
    if (p.buttons == Prompt::Buttons::Input || p.buttons == Prompt::Buttons::Password) {
        QInputDialog dlg(parent);
        dlg.setWindowTitle(p.caption);
        dlg.setLabelText(p.text);
        dlg.setTextEchoMode(p.buttons == Prompt::Buttons::Password ? QLineEdit::Password : QLineEdit::Normal);
        dlg.setTextValue(p.value);
        const FrontAndFocus front(&dlg);
        const bool ok = dlg.exec() == QDialog::Accepted;
        a.button = ok ? PromptAnswer::Button::Ok : PromptAnswer::Button::Cancel;
        // A cancelled input gives an empty value, the same as an empty text confirmed; the button
        // tells them apart.
        a.value = ok ? dlg.textValue() : QString();
        return a;
    }
    // A heading selects the alert only together with Yes/No; any other set of buttons goes on to
    // the message box.
    if (!p.heading.isEmpty() && p.buttons == Prompt::Buttons::YesNo)
        return askAlert(p, parent);
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (p.icon) {
    case Prompt::Icon::Information: icon = QMessageBox::Information; break;
    case Prompt::Icon::Question: icon = QMessageBox::Question; break;
    case Prompt::Icon::Warning: icon = QMessageBox::Warning; break;
    case Prompt::Icon::Error: icon = QMessageBox::Critical; break;
    }
    QMessageBox mb(icon, p.caption, p.text, QMessageBox::NoButton, parent);
    // The size is in pixels; zero or less keeps the box's own font.
    if (p.fontSize > 0) {
        QFont f = mb.font();
        f.setPixelSize(p.fontSize);
        mb.setFont(f);
    }
    switch (p.buttons) {
    case Prompt::Buttons::YesNo:
        mb.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        mb.setDefaultButton(p.defaultYes ? QMessageBox::Yes : QMessageBox::No);
        break;
    case Prompt::Buttons::YesNoCancel:
        mb.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        mb.setDefaultButton(p.defaultYes ? QMessageBox::Yes : QMessageBox::No);
        break;
    case Prompt::Buttons::OkCancel:
        mb.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Prompt::Buttons::Cancel:
        mb.setStandardButtons(QMessageBox::Cancel);
        break;
    default:
        mb.setStandardButtons(QMessageBox::Ok);
        break;
    }
    const FrontAndFocus front(&mb);
    const int r = mb.exec();
    // Esc in a Yes/No box comes back as No, since Qt takes the single No button as the escape
    // button; the alert above answers Cancel instead.
    switch (r) {
    case QMessageBox::Yes: a.button = PromptAnswer::Button::Yes; break;
    case QMessageBox::No: a.button = PromptAnswer::Button::No; break;
    case QMessageBox::Cancel: a.button = PromptAnswer::Button::Cancel; break;
    default: a.button = PromptAnswer::Button::Ok; break;
    }
    return a;
}

bool WidgetResponder::waitForDevice(const Prompt& p, const std::function<bool()>& poll, int intervalMs)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return m_console.waitForDevice(p, poll, intervalMs);
    // the device may answer at once: no box then
    if (poll())
        return true;
    // Made without a close button: the user leaves by Cancel or Esc, and both reject.
    QDialog dlg(ownerWindow(), Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    dlg.setObjectName(QStringLiteral("DeviceWaitDialog"));
    dlg.setWindowTitle(p.caption);
    dlg.setModal(true);
    auto* layout = new QVBoxLayout(&dlg);
    auto* text = new QLabel(p.text, &dlg);
    text->setObjectName(QStringLiteral("lblMensagem"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold;"));
    layout->addWidget(text, 1);
    auto* cancel = new QPushButton(QStringLiteral("&Cancelar (Esc)"), &dlg);
    cancel->setObjectName(QStringLiteral("btnCancelar"));
    cancel->setDefault(true);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    QObject::connect(cancel, &QPushButton::clicked, &dlg, &QDialog::reject);   // Esc rejects as well
    bool answered = false;
    // Declared after dlg so that it is destroyed first and leaves dlg's children; the other way
    // round, dlg would delete an object on the stack.
    QTimer timer(&dlg);
    // At least 1 ms: an interval of 0 would poll on every turn of the event loop.
    timer.setInterval(std::max(1, intervalMs));
    QObject::connect(&timer, &QTimer::timeout, &dlg, [&] {
        // Stopped during the poll, so a slow poll, or one that runs events itself, is not entered
        // again. The next interval counts from the end of the poll.
        timer.stop();
        if (poll()) {
            // A device that answers counts even if Cancel was pressed during that same poll, as
            // the result comes from this flag and not from exec().
            answered = true;
            dlg.accept();
        } else if (dlg.isVisible()) {
            // Not restarted when the dialog was closed during the poll.
            timer.start();
        }
    });
    timer.start();
    const FrontAndFocus front(&dlg);
    dlg.exec();
    timer.stop();
    return answered;
}

void WidgetResponder::showWait(const QString& text)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        m_console.showWait(text);
        return;
    }
    // Created at the first call and then reused, as closeWait only hides it. If it was deleted
    // meanwhile, the QPointer is null and a new one is made.
    if (!m_wait)
        m_wait = new TfrmAguardar;
    // The cast holds because m_wait is assigned nowhere but here, with a TfrmAguardar.
    static_cast<TfrmAguardar*>(m_wait.data())->ShowNow(text);
}

void WidgetResponder::closeWait()
{
    // Closed without asking which of the two showed the notice, so a console notice does not
    // outlast a later QApplication.
    m_console.closeWait();
    if (m_wait)
        m_wait->hide();
}

namespace {

// Installed on the application, it sees events before their receivers do. It keeps the last key
// that has a character and swallows keyboard, mouse button and wheel input, while painting, timers
// and the rest pass.
class WaitKeys : public QObject {
public:
    QChar key;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress: {
            const auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                key = QChar(13);
            else if (!k->text().isEmpty())
                key = k->text().at(0);
            return true;
        }
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        default:
            return QObject::eventFilter(watched, e);
        }
    }
};

} // namespace

QChar WidgetResponder::takeWaitKey()
{
    // Without a visible notice no events are run and the null QChar comes back, the same answer as
    // when no key was pressed.
    if (!m_wait || !m_wait->isVisible())
        return {};
    WaitKeys keys;
    // The filter is in place for this one round of events; it must be removed before keys goes out
    // of scope. Input that arrives in this round is lost to the program's other windows.
    qApp->installEventFilter(&keys);
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&keys);
    return keys.key;
}

bool WidgetResponder::waitVisible() const
{
    return (m_wait && m_wait->isVisible()) || m_console.waitVisible();
}
