#include "core/testing/ScriptedResponder.h"

PromptAnswer ScriptedResponder::ask(const Prompt& prompt)
{
    QMutexLocker l(&m_lock);
    m_shown.append(prompt);
    if (!m_script.isEmpty())
        return m_script.takeFirst();
    PromptAnswer a;
    if (prompt.buttons == Prompt::Buttons::YesNo || prompt.buttons == Prompt::Buttons::YesNoCancel)
        a.button = prompt.defaultYes || m_yesToAll ? PromptAnswer::Button::Yes : PromptAnswer::Button::No;
    else if (prompt.buttons == Prompt::Buttons::Cancel)
        a.button = PromptAnswer::Button::Cancel;
    a.value = prompt.value;
    return a;
}

void ScriptedResponder::showWait(const QString& text)
{
    QMutexLocker l(&m_lock);
    m_waitTexts.append(text);
    m_waitVisible = true;
}

void ScriptedResponder::closeWait()
{
    QMutexLocker l(&m_lock);
    m_waitVisible = false;
}

ScriptedResponder& ScriptedResponder::yes()
{
    QMutexLocker l(&m_lock);
    m_script.append({PromptAnswer::Button::Yes, {}});
    return *this;
}

ScriptedResponder& ScriptedResponder::no()
{
    QMutexLocker l(&m_lock);
    m_script.append({PromptAnswer::Button::No, {}});
    return *this;
}

ScriptedResponder& ScriptedResponder::ok()
{
    QMutexLocker l(&m_lock);
    m_script.append({PromptAnswer::Button::Ok, {}});
    return *this;
}

ScriptedResponder& ScriptedResponder::cancel()
{
    QMutexLocker l(&m_lock);
    m_script.append({PromptAnswer::Button::Cancel, {}});
    return *this;
}

ScriptedResponder& ScriptedResponder::type(const QString& value)
{
    QMutexLocker l(&m_lock);
    m_script.append({PromptAnswer::Button::Ok, value});
    return *this;
}

ScriptedResponder& ScriptedResponder::yesToAll()
{
    QMutexLocker l(&m_lock);
    m_yesToAll = true;
    return *this;
}

QStringList ScriptedResponder::texts() const
{
    QMutexLocker l(&m_lock);
    QStringList t;
    for (const Prompt& p : m_shown)
        t.append(p.text);
    return t;
}

ScopedResponder::ScopedResponder() : m_r(std::make_shared<ScriptedResponder>())
{
    m_previous = prompts::install(m_r);
}

ScopedResponder::~ScopedResponder()
{
    prompts::install(m_previous);
}
