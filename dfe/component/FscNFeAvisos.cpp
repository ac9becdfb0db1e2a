/*
 * Asks the NFC-e user whether to repeat a failed step and shows or closes the wait and status
 * notices, all through the core's prompt service. TentarAteDesistir catches the step's exception
 * and hands its message to TentarNovamente, which fills a TRetentarNFCe and turns its answer into
 * yes or no. The text helpers at the end are independent of the dialogs and work on a copy.
 */
#include "dfe/component/FscNFeAvisos.h"

#include "core/Prompt.h"
#include "core/TextRoutines.h"

#include <exception>

namespace FscNFe {

int TRetentarNFCe::Executar()
{
    // The window of the retry question: the red title, the message, the
    // contingency (or later) button at the left, trying again at the right.
    Prompt p;
    p.icon = Prompt::Icon::Error;
    p.buttons = Prompt::Buttons::YesNo;
    p.defaultYes = true;
    p.caption = QStringLiteral("Erro NFCe");
    p.heading = QStringLiteral("ALERTA NFC-e");
    p.text = m_mensagem;
    p.noText = m_textoContingencia;
    p.yesText = QStringLiteral("&Tentar Novamente");
    const PromptAnswer a = prompts::ask(p);
    // Only the other button gives up; closing the box tries again.
    m_opcao = a.button == PromptAnswer::Button::No ? OpcaoDesistir : OpcaoTentar;
    return m_opcao;
}

bool TentarNovamente(const QString& message)
{
    TRetentarNFCe dialog;
    dialog.SetMensagem(message);
    dialog.SetTextoContingencia(QStringLiteral("Tentar Mais Tarde"));
    return dialog.Executar() != TRetentarNFCe::OpcaoDesistir;
}

// Only exceptions derived from std::exception lead to the question; any other type leaves the loop
// and reaches the caller. The number of attempts has no limit.
bool TentarAteDesistir(const std::function<void()>& step)
{
    for (;;) {
        try {
            step();
            return true;
        } catch (const std::exception& e) {
            if (!TentarNovamente(QString::fromStdString(e.what())))
                return false;
        }
    }
}

void MostrarAguarde(bool show)
{
    if (show)
        prompts::responder().showWait(QStringLiteral("Aguarde..."));
    else
        prompts::responder().closeWait();
}

void MostrarStatus(const QString& text)
{
    // MostrarAguarde closes through the same call, so either function can end the other's notice.
    if (text.isEmpty())
        prompts::responder().closeWait();
    else
        prompts::responder().showWait(QStringLiteral("Status do Emissor NFCe\n") + text);
}

QString RemoveAccents(const QString& text)
{
    return textroutines::RemoveAccents(text);
}

QString RemoveSpecialChars(const QString& text)
{
    static const QString special = QStringLiteral("!@#$%^&*()+={}|\\][\":;?/>.<,-");
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!special.contains(c))
            out += c;
    return out;
}

QString RemoveBlanks(const QString& text)
{
    QString out = text;
    out.remove(QLatin1Char(' '));
    return out;
}

} // namespace FscNFe
