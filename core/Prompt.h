#pragma once
// Every modal prompt of the suite (message box, confirmation, input) and the
// wait notice go through one responder. Programs with windows install the
// widget responder (message boxes on screen, core/ui/WidgetResponder.h);
// tests install a scripted one that answers in order and records what was
// shown. Without either the console responder is in force: no screen, every
// message written to standard error.

#include <QString>

#include <functional>
#include <memory>

struct Prompt {
    enum class Icon { Information, Question, Warning, Error };
    enum class Buttons { Ok, YesNo, YesNoCancel, OkCancel, Input, Password, Cancel };

    Icon icon = Icon::Information;
    Buttons buttons = Buttons::Ok;
    bool defaultYes = true;   // for YesNo: which button Enter presses
    QString caption;
    QString text;
    QString value;            // Input: the initial text
    // An alert drawn as its own window: a red bold heading over the text,
    // and the captions of the Yes and No buttons ("&" marks the key), the No
    // button at the left; closing the window answers Cancel.
    QString heading{};
    QString yesText{}, noText{};
    // The text's size in pixels (the till's notices are drawn large); 0 is
    // the box's own.
    int fontSize = 0;
    // The notice form of the general procedures (its caption, black face and
    // large red text, closed by its OK) in place of a message box.
    bool notice = false;
};

// What the user answered.
struct PromptAnswer {
    enum class Button { Ok, Yes, No, Cancel };
    Button button = Button::Ok;
    QString value;            // Input: the text typed

    bool accepted() const { return button == Button::Ok || button == Button::Yes; }
};

class PromptResponder {
public:
    virtual ~PromptResponder() = default;
    virtual PromptAnswer ask(const Prompt& prompt) = 0;
    // The modeless wait notice: shown with its text, then closed.
    virtual void showWait(const QString& text) = 0;
    virtual void closeWait() = 0;
    virtual bool waitVisible() const = 0;
    // A wait for a device (a monitor, a reader, a printer): the prompt's
    // text says what is awaited while poll() is asked, every intervalMs,
    // until it answers true. False when the user cancelled the wait. Without
    // a screen poll() is asked in turn until it answers.
    virtual bool waitForDevice(const Prompt& prompt, const std::function<bool()>& poll, int intervalMs);
    // The key last pressed on the wait notice, taken once (a null character
    // when none was).
    virtual QChar takeWaitKey() { return {}; }
};

// No screen: each message is written out (caption, text and, for a
// question, the answer taken) and answered without anyone: questions take
// their default button, input prompts are cancelled, since nobody typed.
class ConsoleResponder : public PromptResponder {
public:
    // Writes to standard error unless another writer is given.
    explicit ConsoleResponder(std::function<void(const QString&)> write = {});
    PromptAnswer ask(const Prompt& prompt) override;
    void showWait(const QString& text) override;
    void closeWait() override { m_wait = false; }
    bool waitVisible() const override { return m_wait; }

    // The text written for a prompt (line breaks as "\n").
    static QString render(const Prompt& prompt, const PromptAnswer& answer);

private:
    std::function<void(const QString&)> m_write;
    bool m_wait = false;
};

namespace prompts {

// The responder in force (the console responder unless one was installed).
PromptResponder& responder();
// Installs a responder; returns the previous one so it can be restored.
std::shared_ptr<PromptResponder> install(std::shared_ptr<PromptResponder> r);

PromptAnswer ask(const Prompt& p);
void info(const QString& text, const QString& caption = QString());
void warning(const QString& text, const QString& caption = QString());
void error(const QString& text, const QString& caption = QString());
// The box of a database write that failed ("URGENTE !!!", caption "ERRO DE
// SISTEMA"): the table written ("NA TEBELA DE " + table), the database's
// message and what to check ("VERIFIQUE SE OS VALORES DA " + checked).
void writeError(const QString& table, const QString& checked, const QString& message);
// A box whose only button is Cancel.
void cancelBox(Prompt::Icon icon, const QString& text, const QString& caption = QString());
bool confirm(const QString& text, const QString& caption = QString(), bool defaultYes = true);
// A wait for a device with its text and a Cancel button (Esc); false
// when the user cancelled it.
bool waitForDevice(const QString& text, const QString& caption, const std::function<bool()>& poll, int intervalMs = 250);
// Returns false when the user cancels.
bool input(const QString& caption, const QString& label, QString& value, bool password = false);

// The wait notice while a printout or a report is prepared: shown when the
// object is made, closed by close() or at the latest when it goes.
class WaitNotice {
public:
    explicit WaitNotice(const QString& text = QStringLiteral("Aguarde... preparando a impressão"));
    ~WaitNotice();
    WaitNotice(const WaitNotice&) = delete;
    WaitNotice& operator=(const WaitNotice&) = delete;
    void close();

private:
    bool m_open = true;
};

} // namespace prompts
