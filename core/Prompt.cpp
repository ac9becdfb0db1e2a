#include "core/Prompt.h"

#include "core/WidgetResponder.h"
#include "core/TfrmAguardar.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

namespace prompts {

namespace {
std::shared_ptr<PromptResponder>& current()
{
    static std::shared_ptr<PromptResponder> r = std::make_shared<WidgetResponder>();
    return r;
}
} // namespace

PromptResponder& responder()
{
    return *current();
}

std::shared_ptr<PromptResponder> install(std::shared_ptr<PromptResponder> r)
{
    auto previous = current();
    current() = r ? std::move(r) : std::make_shared<WidgetResponder>();
    return previous;
}

PromptAnswer ask(const Prompt& p)
{
    // a message must never hide behind the wait notice
    if (responder().waitVisible())
        responder().closeWait();
    return responder().ask(p);
}

static void box(Prompt::Icon icon, const QString& text, const QString& caption)
{
    Prompt p;
    p.icon = icon;
    p.text = text;
    p.caption = caption;
    ask(p);
}

void info(const QString& text, const QString& caption)
{
    box(Prompt::Icon::Information, text, caption);
}

void warning(const QString& text, const QString& caption)
{
    box(Prompt::Icon::Warning, text, caption);
}

void error(const QString& text, const QString& caption)
{
    box(Prompt::Icon::Error, text, caption);
}

bool confirm(const QString& text, const QString& caption, bool defaultYes)
{
    Prompt p;
    p.icon = Prompt::Icon::Question;
    p.buttons = Prompt::Buttons::YesNo;
    p.defaultYes = defaultYes;
    p.text = text;
    p.caption = caption;
    return ask(p).button == PromptAnswer::Button::Yes;
}

bool input(const QString& caption, const QString& label, QString& value, bool password)
{
    Prompt p;
    p.icon = Prompt::Icon::Question;
    p.buttons = password ? Prompt::Buttons::Password : Prompt::Buttons::Input;
    p.caption = caption;
    p.text = label;
    p.value = value;
    const PromptAnswer a = ask(p);
    if (!a.accepted())
        return false;
    value = a.value;
    return true;
}

} // namespace prompts

// --- widget responder ------------------------------------------------------

PromptAnswer WidgetResponder::ask(const Prompt& p)
{
    PromptAnswer a;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // no screen (command-line use): answer the default
        a.button = p.buttons == Prompt::Buttons::YesNo ? (p.defaultYes ? PromptAnswer::Button::Yes : PromptAnswer::Button::No)
                   : p.buttons == Prompt::Buttons::Cancel ? PromptAnswer::Button::Cancel
                                                          : PromptAnswer::Button::Ok;
        a.value = p.value;
        return a;
    }
    QWidget* parent = QApplication::activeWindow();
    if (p.buttons == Prompt::Buttons::Input || p.buttons == Prompt::Buttons::Password) {
        bool ok = false;
        const QString v = QInputDialog::getText(parent, p.caption, p.text,
                                                p.buttons == Prompt::Buttons::Password ? QLineEdit::Password : QLineEdit::Normal,
                                                p.value, &ok);
        a.button = ok ? PromptAnswer::Button::Ok : PromptAnswer::Button::Cancel;
        a.value = v;
        return a;
    }
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (p.icon) {
    case Prompt::Icon::Information: icon = QMessageBox::Information; break;
    case Prompt::Icon::Question: icon = QMessageBox::Question; break;
    case Prompt::Icon::Warning: icon = QMessageBox::Warning; break;
    case Prompt::Icon::Error: icon = QMessageBox::Critical; break;
    }
    QMessageBox mb(icon, p.caption, p.text, QMessageBox::NoButton, parent);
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
    const int r = mb.exec();
    switch (r) {
    case QMessageBox::Yes: a.button = PromptAnswer::Button::Yes; break;
    case QMessageBox::No: a.button = PromptAnswer::Button::No; break;
    case QMessageBox::Cancel: a.button = PromptAnswer::Button::Cancel; break;
    default: a.button = PromptAnswer::Button::Ok; break;
    }
    return a;
}

void WidgetResponder::showWait(const QString& text)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (!m_wait)
        m_wait = new TfrmAguardar;
    static_cast<TfrmAguardar*>(m_wait.data())->ShowNow(text);
}

void WidgetResponder::closeWait()
{
    if (m_wait)
        m_wait->hide();
}

bool WidgetResponder::waitVisible() const
{
    return m_wait && m_wait->isVisible();
}
