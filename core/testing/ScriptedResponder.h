#pragma once
// A prompt responder for tests: answers from a script, in order, and records
// every prompt shown. An unscripted question is answered with its default
// (Yes when defaultYes, OK otherwise), or Yes after yesToAll(). Workstations
// running on threads of one test share it: each call holds its lock.

#include "core/Prompt.h"

#include <QList>
#include <QMutex>
#include <QRecursiveMutex>
#include <QStringList>

#include <memory>

class ScriptedResponder : public PromptResponder {
public:
    PromptAnswer ask(const Prompt& prompt) override;
    void showWait(const QString& text) override;
    void closeWait() override;
    bool waitVisible() const override { return m_waitVisible; }

    // Queue answers.
    ScriptedResponder& yes();
    ScriptedResponder& no();
    ScriptedResponder& ok();
    ScriptedResponder& cancel();
    ScriptedResponder& type(const QString& value);
    // Every unscripted Yes/No question answered Yes.
    ScriptedResponder& yesToAll();
    // A key pressed on the wait notice once a wait text holding `after` has
    // been shown; it is taken once.
    ScriptedResponder& pressOnWait(QChar key, const QString& after)
    {
        QMutexLocker l(&m_lock);
        m_waitKeys.append({key, after});
        return *this;
    }
    QChar takeWaitKey() override
    {
        QMutexLocker l(&m_lock);
        if (m_waitKeys.isEmpty() || m_waitTexts.filter(m_waitKeys.first().second).isEmpty())
            return {};
        return m_waitKeys.takeFirst().first;
    }

    const QList<Prompt>& shown() const { return m_shown; }
    QStringList texts() const;
    QString lastText() const
    {
        QMutexLocker l(&m_lock);
        return m_shown.isEmpty() ? QString() : m_shown.last().text;
    }
    const QStringList& waitTexts() const { return m_waitTexts; }
    void clear()
    {
        QMutexLocker l(&m_lock);
        m_shown.clear();
        m_waitTexts.clear();
    }
    int pending() const
    {
        QMutexLocker l(&m_lock);
        return int(m_script.size());
    }

private:
    mutable QRecursiveMutex m_lock;
    bool m_yesToAll = false;
    QList<PromptAnswer> m_script;
    QList<Prompt> m_shown;
    QStringList m_waitTexts;
    QList<QPair<QChar, QString>> m_waitKeys;
    bool m_waitVisible = false;
};

// Installs a scripted responder for the life of the object.
class ScopedResponder {
public:
    ScopedResponder();
    ~ScopedResponder();
    ScriptedResponder& operator*() { return *m_r; }
    ScriptedResponder* operator->() { return m_r.get(); }

private:
    std::shared_ptr<ScriptedResponder> m_r;
    std::shared_ptr<PromptResponder> m_previous;
};
