#pragma once
// The NFC-e screens' retry question after a failed call to the tax
// authority, the wait notice and the emitter's status line, all through the
// core's message service (so tests answer them), and the text routines that
// make texts acceptable to the NF-e layout.

#include <QString>

#include <functional>

namespace FscNFe {

// The retry dialog: "Tentar Novamente" (Yes, and closing the box) gives
// OpcaoTentar, the other button (its caption `textoContingencia`) gives
// OpcaoDesistir.
class TRetentarNFCe {
public:
    static constexpr int OpcaoTentar = 0;
    static constexpr int OpcaoDesistir = 5;

    void SetMensagem(const QString& v) { m_mensagem = v; }
    void SetTextoContingencia(const QString& v) { m_textoContingencia = v; }
    void SetOpcao(int v) { m_opcao = v; }
    const QString& Mensagem() const { return m_mensagem; }
    const QString& TextoContingencia() const { return m_textoContingencia; }
    int Opcao() const { return m_opcao; }

    // Asks and keeps the answer in Opcao.
    int Executar();

private:
    QString m_mensagem = QStringLiteral("Ocorreu uma rejeição ao emitir NFC-e");
    QString m_textoContingencia = QStringLiteral("&Contingência");
    int m_opcao = 0;
};

// The retry question after a failed call, as every NFC-e step asks it:
// `message` the failure, "Tentar Mais Tarde" the button that gives up. True
// to try again (that button's other, or the box closed).
bool TentarNovamente(const QString& message);

// Runs `step` until it succeeds (true) or the user gives up after a failure
// (false); each failure's message is shown in the retry question.
bool TentarAteDesistir(const std::function<void()>& step);

// The wait notice ("Aguarde...") shown before a long step, closed after it.
void MostrarAguarde(bool show);
// The emitter's status line ("Status do Emissor NFCe") with the given text;
// an empty text closes it.
void MostrarStatus(const QString& text);

// "àâãáä..." to "aaaaa..." (the accented letters of Portuguese, ñ and Ñ);
// other characters stay.
QString RemoveAccents(const QString& text);
// Without any of !@#$%^&*()+={}|\][":;?/>.<,-
QString RemoveSpecialChars(const QString& text);
// Without blanks (code 32).
QString RemoveBlanks(const QString& text);

} // namespace FscNFe
