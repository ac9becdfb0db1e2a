#include "core/ui/WidgetResponder.h"

#include "core/ui/TfrmAguardar.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

PromptAnswer WidgetResponder::ask(const Prompt& p)
{
    PromptAnswer a;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return m_console.ask(p);   // no screen after all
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
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        m_console.showWait(text);
        return;
    }
    if (!m_wait)
        m_wait = new TfrmAguardar;
    static_cast<TfrmAguardar*>(m_wait.data())->ShowNow(text);
}

void WidgetResponder::closeWait()
{
    m_console.closeWait();
    if (m_wait)
        m_wait->hide();
}

bool WidgetResponder::waitVisible() const
{
    return (m_wait && m_wait->isVisible()) || m_console.waitVisible();
}
