#pragma once
// Message boxes, input dialogs and the wait notice on screen.

#include "core/Prompt.h"

#include <QPointer>

class QWidget;

class WidgetResponder : public PromptResponder {
public:
    PromptAnswer ask(const Prompt& prompt) override;
    void showWait(const QString& text) override;
    void closeWait() override;
    bool waitVisible() const override;

private:
    QPointer<QWidget> m_wait;
};
