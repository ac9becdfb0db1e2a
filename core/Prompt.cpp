/*
 * Routes every message, question and wait notice of the free functions to one shared responder,
 * which install() can swap. The box functions, confirm() and input() fill a Prompt and pass it
 * through ask(), which closes a visible wait notice first; waitForDevice() goes to the responder
 * directly and does that step itself. Until another responder is installed, the console one
 * answers at once from the prompt's button set and writes the question with its answer as text.
 */
#include "core/Prompt.h"

#include <cstdio>

namespace prompts {

namespace {
// A function-local static, so a prompt raised before any install() already finds the console
// responder. The pointer is never null, which responder() relies on when it dereferences it.
std::shared_ptr<PromptResponder>& current()
{
    static std::shared_ptr<PromptResponder> r = std::make_shared<ConsoleResponder>();
    return r;
}
} // namespace

PromptResponder& responder()
{
    return *current();
}

// Returns the responder it replaces, so a caller can put it back later. Passing null does not
// leave a gap: it brings in a fresh console responder.
std::shared_ptr<PromptResponder> install(std::shared_ptr<PromptResponder> r)
{
    auto previous = current();
    current() = r ? std::move(r) : std::make_shared<ConsoleResponder>();
    return previous;
}

PromptAnswer ask(const Prompt& p)
{
    // a message must never hide behind the wait notice
    if (responder().waitVisible())
        responder().closeWait();
    return responder().ask(p);
}

static void box(Prompt::Icon icon, const QString& text, const QString& caption,
                Prompt::Buttons buttons = Prompt::Buttons::Ok)
{
    Prompt p;
    p.icon = icon;
    p.buttons = buttons;
    p.text = text;
    p.caption = caption;
    ask(p);
}

WaitNotice::WaitNotice(const QString& text) { responder().showWait(text); }

WaitNotice::~WaitNotice() { close(); }

// The flag makes a second close() do nothing, so closing early and then leaving the scope closes
// once. ask() may already have closed the notice without this object knowing, so a responder can
// receive closeWait() with nothing showing.
void WaitNotice::close()
{
    if (m_open)
        responder().closeWait();
    m_open = false;
}

void cancelBox(Prompt::Icon icon, const QString& text, const QString& caption)
{
    box(icon, text, caption, Prompt::Buttons::Cancel);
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

void writeError(const QString& table, const QString& checked, const QString& message)
{
    const QString nl = QStringLiteral("\n\r");
    error(QStringLiteral("URGENTE !!!\n\r \n\rOCORREU UM ERRO NA TENTATIVA DE GRAVAR DADOS\n\rNA TEBELA DE ") + table
              + QStringLiteral(".\n\r \n\rERRO:\r\n") + message + QStringLiteral("\r\n") + QStringLiteral("VERIFIQUE SE OS VALORES DA ")
              + checked + nl + QStringLiteral("ESTÃO CORRETAMENTE PREENCHIDOS OU ") + nl
              + QStringLiteral("SE A CONEXÃO COM O SERVIDOR DO BANCO DE DADOS") + nl + QStringLiteral("ESTÁ NO AR.") + nl
              + QStringLiteral(" ") + nl + QStringLiteral("EM CASO DE DÚVIDA CONSULTE O SUPORTE TÉCNICO"),
          QStringLiteral("ERRO DE SISTEMA"));
}

// Any answer other than Yes counts as a refusal. With the console responder the result is simply
// defaultYes, so that argument decides what an unattended run does.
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

bool waitForDevice(const QString& text, const QString& caption, const std::function<bool()>& poll, int intervalMs)
{
    if (responder().waitVisible())
        responder().closeWait();
    Prompt p;
    p.icon = Prompt::Icon::Information;
    p.buttons = Prompt::Buttons::Cancel;
    p.text = text;
    p.caption = caption;
    return responder().waitForDevice(p, poll, intervalMs);
}

// The incoming value is offered as the initial text and is overwritten only on acceptance; after a
// cancel the caller's string is unchanged.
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

// --- the responders' common part -------------------------------------------

bool PromptResponder::waitForDevice(const Prompt&, const std::function<bool()>& poll, int)
{
    while (!poll()) {
    }
    return true;
}

// --- console responder -------------------------------------------------------

ConsoleResponder::ConsoleResponder(std::function<void(const QString&)> write)
    : m_write(std::move(write))
{
    // An empty writer is replaced by one that sends UTF-8 to stderr, so m_write can be called
    // without a check.
    if (!m_write)
        m_write = [](const QString& text) {
            std::fputs(text.toUtf8().constData(), stderr);
            std::fflush(stderr);
        };
}

static QString plainLines(const QString& text)
{
    QString t = text;
    // Pairs go before the lone "\r"; otherwise "\r\n" would turn into two line breaks. Both pair
    // orders occur, as in the text writeError() builds.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// Builds the text without writing it. A warning "Sem papel" captioned "Caixa" becomes "Aviso
// [Caixa]: Sem papel" and a line end; blank captions and headings leave no brackets or dash
// behind.
QString ConsoleResponder::render(const Prompt& p, const PromptAnswer& a)
{
    QString kind;
    switch (p.icon) {
    case Prompt::Icon::Information: kind = QStringLiteral("Informação"); break;
    case Prompt::Icon::Question: kind = QStringLiteral("Pergunta"); break;
    case Prompt::Icon::Warning: kind = QStringLiteral("Aviso"); break;
    case Prompt::Icon::Error: kind = QStringLiteral("Erro"); break;
    }
    QString out = kind;
    if (!p.caption.trimmed().isEmpty())
        out += QStringLiteral(" [") + plainLines(p.caption).trimmed() + QLatin1Char(']');
    out += QStringLiteral(": ");
    if (!p.heading.trimmed().isEmpty())
        out += plainLines(p.heading).trimmed() + QStringLiteral(" - ");
    out += plainLines(p.text);
    if (!out.endsWith(QLatin1Char('\n')))
        out += QLatin1Char('\n');
    switch (p.buttons) {
    case Prompt::Buttons::YesNo:
    case Prompt::Buttons::YesNoCancel:
        out += a.button == PromptAnswer::Button::Yes ? QStringLiteral("(sem tela: respondido Sim)\n")
                                                     : QStringLiteral("(sem tela: respondido Não)\n");
        break;
    case Prompt::Buttons::Input:
    case Prompt::Buttons::Password:
        out += QStringLiteral("(sem tela: nada foi digitado)\n");
        break;
    default:
        break;
    }
    return out;
}

// Never waits for a person. Yes/No prompts take the default, and a YesNoCancel prompt is never
// answered with Cancel here; text entry and cancel-only prompts get Cancel.
PromptAnswer ConsoleResponder::ask(const Prompt& p)
{
    PromptAnswer a;
    switch (p.buttons) {
    case Prompt::Buttons::YesNo:
    case Prompt::Buttons::YesNoCancel:
        a.button = p.defaultYes ? PromptAnswer::Button::Yes : PromptAnswer::Button::No;
        break;
    case Prompt::Buttons::Input:
    case Prompt::Buttons::Password:
    case Prompt::Buttons::Cancel:
        a.button = PromptAnswer::Button::Cancel;
        break;
    default:
        a.button = PromptAnswer::Button::Ok;
        break;
    }
    // Rendered after the answer is chosen, because the text states it.
    m_write(render(p, a));
    return a;
}

void ConsoleResponder::showWait(const QString& text)
{
    // Set even when a blank text prints nothing.
    m_wait = true;
    if (!text.trimmed().isEmpty())
        m_write(plainLines(text).trimmed() + QLatin1Char('\n'));
}
