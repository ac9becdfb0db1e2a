#pragma once
// Message boxes, input dialogs and the wait notice on screen. In a process
// without a QApplication it answers as the console responder does.

#include "core/Prompt.h"

#include <QPointer>

class QWidget;

class WidgetResponder : public PromptResponder {
public:
    PromptAnswer ask(const Prompt& prompt) override;
    void showWait(const QString& text) override;
    void closeWait() override;
    bool waitVisible() const override;
    bool waitForDevice(const Prompt& prompt, const std::function<bool()>& poll, int intervalMs) override;

    // The window a box belongs to: the modal box in front, else the active
    // window, else the program's window on the screen (a box asked while no
    // window of the program is active still stands over it, never behind).
    static QWidget* ownerWindow();
    // Lets pending events run with the wait notice up; meanwhile the input
    // goes to the notice alone (as to a modal form) and the last key pressed
    // is answered.
    QChar takeWaitKey() override;

private:
    QPointer<QWidget> m_wait;
    ConsoleResponder m_console;
};
