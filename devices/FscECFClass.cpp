/*
 * Supplies the shared behaviour of a fiscal printer driver: port activation, the command cycle,
 * the wait form, logging, lazily loaded tables and default document routines. A command passes
 * from EnviaComando to EnviaComando_ECF, which a concrete driver overrides; TransmitirComando
 * writes the bytes, and AguardaResposta and LerResposta collect the answer into RespostaComando.
 * Most printer operations here just throw through ErroNaoImplementado, so a driver overrides what
 * its model supports. Composite routines call back through the owner m_ecf, so they need a driver
 * that is linked to a component. Activation must come before the first command, and one command
 * must end before the next begins.
 */
#include "devices/FscECFClass.h"

#include "devices/FscECF.h"
#include "core/Prompt.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QThread>

namespace {

// Delphi-style Format for the few patterns the drivers use: each %s or %d
// takes the next argument in turn.
QString fmt(const QString& pattern, const QStringList& args)
{
    QString out;
    int next = 0;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // A percent sign in the last position, or before any other letter, is copied as it stands;
        // there is no escape for a literal "%s".
        if (c == QLatin1Char('%') && i + 1 < pattern.size()
            && (pattern.at(i + 1) == QLatin1Char('s') || pattern.at(i + 1) == QLatin1Char('d'))) {
            // A placeholder without an argument becomes empty text and surplus arguments are
            // ignored: "%s x %s" with the single argument "A" gives "A x ".
            out += next < args.size() ? args.at(next) : QString();
            ++next;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// Indexed by the character code, so the position of each entry matters. A null entry has no name
// here and showControls prints its number instead.
const char* const kControlNames[32] = {
    "[NUL]", "[SOH]", "[STX]", "[ETX]", nullptr, "[ENQ]", "[ACK]", nullptr, "[BS]", "[TAB]", "[LF]",
    nullptr, "[FF]", "[CR]", nullptr, nullptr, nullptr, "[WAK]", nullptr, nullptr, nullptr, "[NAK]",
    nullptr, nullptr, nullptr, nullptr, nullptr, "[ESC]", "[FS]", "[GS]", nullptr, nullptr};

// Makes protocol bytes readable in the log. Code 2 becomes [STX], code 4 has no name and becomes
// [4], and a byte above 126 such as 233 becomes [233]; printable ASCII passes through unchanged.
QString showControls(const QString& text)
{
    QString out;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u < 32 && kControlNames[u])
            out += QLatin1String(kControlNames[u]);
        else if (u >= 32 && u <= 126)
            out += c;
        else
            out += u'[' + QString::number(u) + u']';
    }
    return out;
}

// The result points into the list itself, so it is good just until the list is reloaded or
// changed. The first match wins and a miss gives nullptr.
template <typename List, typename Pred>
auto findIn(List& list, Pred pred) -> decltype(&*list.begin())
{
    for (auto& e : list)
        if (pred(e))
            return &e;
    return nullptr;
}

// A decimal text with "." or "," as separator (no thousands): 18, 18,00,
// -1.5. Places beyond four are refused.
std::optional<Money> parseDecimal(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // The sign is kept apart and applied at the end, because "-0,5" has an integer part of zero
    // that could not carry it.
    bool neg = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        neg = t.startsWith(QLatin1Char('-'));
        t = t.mid(1);
    }
    // With both separators reduced to a dot, "1.234,56" splits into three parts and is refused
    // rather than misread.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const QStringList parts = t.split(QLatin1Char('.'));
    // One side of the separator may be missing: "5," and ",5" pass, while a lone "," or a bare
    // sign is refused.
    if (parts.size() > 2 || (parts[0].isEmpty() && (parts.size() == 1 || parts[1].isEmpty())))
        return std::nullopt;
    // QChar::isDigit also accepts digits of other scripts, so the code is limited to ASCII as
    // well. This check also catches a second sign.
    for (const QString& p : parts)
        for (QChar c : p)
            if (!c.isDigit() || c.unicode() > 127)
                return std::nullopt;
    // Fourteen integer digits leave room in 64 bits for the scaling by Money::Scale below. Leading
    // zeros count towards the limit.
    if (parts[0].size() > 14)
        return std::nullopt;
    int64_t raw = parts[0].isEmpty() ? 0 : parts[0].toLongLong() * Money::Scale;
    if (parts.size() == 2) {
        QString frac = parts[1];
        // Zeros past the fourth place carry no value, so "1,50000" is cut to "5000" and accepted,
        // while "1,00001" keeps five places and is refused.
        while (frac.size() > 4 && frac.endsWith(QLatin1Char('0')))
            frac.chop(1);
        if (frac.size() > 4)
            return std::nullopt;
        // The fraction is padded on the right to count ten-thousandths: "5" becomes 5000 and "05"
        // becomes 500. An empty fraction, as in "5,", adds zero.
        raw += frac.leftJustified(4, QLatin1Char('0')).toLongLong();
    }
    return Money::fromRaw(neg ? -raw : raw);
}

} // namespace

namespace fscecf {
// These two wrappers give other units access to the helpers above, which are local to this one.
std::optional<Money> ParseDecimal(const QString& text) { return parseDecimal(text); }
QString Format(const QString& pattern, const QStringList& args) { return fmt(pattern, args); }
} // namespace fscecf

// The enum value is the index into the array, so names must keep the order and the number of the
// enum's members; a new state needs its name at the same position.
QString EstadoToStr(TFscECFEstado e)
{
    static const char* const names[] = {"estNaoInicializada", "estDesconhecido", "estLivre", "estVenda",
                                        "estPagamento", "estRelatorio", "estBloqueada", "estRequerZ",
                                        "estRequerX", "estNaoFiscal"};
    return QLatin1String(names[int(e)]);
}

// The driver borrows the owner's device and does not own it. Creating a driver also resets that
// device to its default values, so settings made on it beforehand do not outlast this call.
TFscECFClass::TFscECFClass(TFscECF* owner) : m_ecf(owner), m_device(nullptr)
{
    if (!owner)
        throw EFscECFErro(QStringLiteral("Essa Classe deve ser instanciada por TFscECF"));
    m_device = &owner->Device();
    m_device->SetDefaultValues();
}

// A driver without an owner has no device: TransmitirComando then reports success, EmLinha answers
// true and LerResposta returns at once. Routines that go through m_ecf without testing it need
// Vincula first.
TFscECFClass::TFscECFClass(SemDono) : m_ecf(nullptr), m_device(nullptr) {}

// Owner and device change together, and a null argument detaches both. Unlike the constructor,
// this leaves the device's settings as they are.
void TFscECFClass::Vincula(TFscECF* ecf)
{
    m_ecf = ecf;
    m_device = ecf ? &ecf->Device() : nullptr;
}

TFscECFClass::~TFscECFClass()
{
    // An exception leaving a destructor would end the program, so a failure to close the port is
    // dropped here. The derived part of the object is already gone, so no driver override of
    // Desativar runs.
    try {
        Desativar();
    } catch (...) {
    }
}

// ------------------------------------------------------------ activation

void TFscECFClass::Ativar()
{
    if (m_ativo)
        return;
    if (m_device) {
        const QString dashes(80, QLatin1Char('-'));
        // The text is logged without tag translation, because showControls would turn its line
        // breaks into [LF].
        RegistraLog(QStringLiteral("\n") + dashes + QStringLiteral("\nATIVAR - ")
                        + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy hh:mm:ss:zzz"))
                        + QStringLiteral(" - Modelo: ") + NomeModelo() + QStringLiteral(" - Porta: ")
                        + m_device->Porta() + QStringLiteral(" - TimeOut: ") + QString::number(TimeOut())
                        + QStringLiteral("\n         Device: ") + m_device->DeviceToString() + u'\n' + dashes
                        + u'\n',
                    false);
        // If the port fails to open, the exception leaves before m_ativo is set, so the driver
        // stays inactive and Ativar can be called again.
        m_device->Ativar();
    }
    // An open port says nothing about the printer, so the state is unknown until it is read.
    // TestaPodeAbrirCupom refuses a sale while this value stands.
    m_estado = TFscECFEstado::estDesconhecido;
    m_ativo = true;
}

// The waiting flags and the state are reset even for a driver that was not active. m_ativo falls
// after the device has closed, so it stays true if closing throws.
void TFscECFClass::Desativar()
{
    SetAguardandoResposta(false);
    AguardaImpressao = false;
    m_estado = TFscECFEstado::estNaoInicializada;
    if (m_ativo) {
        if (m_device)
            m_device->Desativar();
        m_ativo = false;
    }
}

void TFscECFClass::AtivarPorta()
{
    // An open port is left alone, which lets both EnviaComando and TransmitirComando call this
    // during the same command.
    if (m_device && !m_device->Ativo()) {
        RegistraLog(QStringLiteral("   Ativando a porta: ") + m_device->Porta());
        m_device->Ativar();
    }
}

// Closes the port but leaves m_ativo as it is. With ControlePorta that flag tells EnviaComando
// that a closed port belongs to an active driver and may be opened again.
void TFscECFClass::DesativarPorta()
{
    if (m_device) {
        RegistraLog(QStringLiteral("   Desativando a porta: ") + m_device->Porta());
        m_device->Desativar();
    }
}

void TFscECFClass::SetAguardandoResposta(bool v)
{
    // The event reports changes and not every assignment. It fires after the new value is stored,
    // so a handler reads the current one.
    if (v == m_aguardandoResposta)
        return;
    m_aguardandoResposta = v;
    if (OnAguardandoRespostaChange)
        OnAguardandoRespostaChange();
}

// ------------------------------------------------------------ command cycle

// A command of a driver that was never activated is refused before the
// port is opened: opening it here would put commands on the line behind
// the component's back (no activation reads, no daily record running), and
// the port's own opening error would hide that the component is inactive.
// With ControlePorta an active driver still opens its port per command.
void TFscECFClass::EnviaComando(const QString& cmd)
{
    try {
        if (m_device && !m_device->Ativo() && !m_ativo)
            throw EFscECFNaoInicializado(QStringLiteral("Componente FscECF não está Ativo"));
        AtivarPorta();
        RegistraLog(OperacaoLog, true);
        // Repeated after AtivarPorta, because the first test lets an active driver through with
        // its port closed, and the port may still be closed now.
        if (m_device && !m_device->Ativo())
            throw EFscECFNaoInicializado(QStringLiteral("Componente FscECF não está Ativo"));
        // An event handler that runs during the wait could send a command of its own. It is
        // refused here, before finish exists, so the flag of the outer command is not cleared.
        if (m_aguardandoResposta)
            throw EFscECFOcupado(QStringLiteral("Componente FscECF ocupado\r\nAguardando resposta do comando anterior"));
        // This runs before the driver is marked busy, so a printer that is not in line leaves no
        // waiting flag behind.
        VerEmLinha(3);
        // LerResposta compares the answer's size with this counter to notice new bytes, so a count
        // left from the previous command would mislead it.
        BytesLidos = 0;
        SetAguardandoResposta(true);
        // Runs after success and after failure alike. It ends the busy state, drops
        // IgnorarSemPapel, which holds for a single command, logs what was received and, with
        // ControlePorta, releases the port.
        auto finish = [&] {
            SetAguardandoResposta(false);
            IgnorarSemPapel = false;
            RegistraLog(QStringLiteral("    RX <- ") + RespostaComando, true);
            if (ControlePorta)
                DesativarPorta();
        };
        try {
            // The returned text is not used here; the answer is taken from RespostaComando, which
            // LerResposta fills.
            EnviaComando_ECF(cmd);
        } catch (...) {
            finish();
            throw;
        }
        // Placed outside the inner try so that an error inside finish does not make it run a
        // second time.
        finish();
    } catch (const std::exception& e) {
        // The component's own errors carry their text as a QString; other exceptions hold bytes
        // that are decoded in the local encoding.
        const QString msg = dynamic_cast<const EFscECFErro*>(&e) ? static_cast<const EFscECFErro&>(e).Message()
                                                                 : QString::fromLocal8Bit(e.what());
        RegistraLog(QStringLiteral("\r\n----------------- ERRO -----------------\r\n") + msg + QStringLiteral("\r\n")
                        + QString(40, QLatin1Char('-')) + QStringLiteral("\r\n"),
                    false);
        // OperacaoLog describes one command and is cleared on both ways out, so it does not appear
        // in the log of the next one. The rethrow keeps the exception's type, so callers can still
        // tell a timeout from a busy driver.
        OperacaoLog.clear();
        throw;
    }
    OperacaoLog.clear();
}

void TFscECFClass::EnviaComando(const QString& cmd, int segundos)
{
    const int old = TimeOut();
    // A command may lengthen the timeout but not shorten it: with TimeOut 10, asking for 3 keeps
    // 10 and asking for 30 gives 30. The old value comes back even when the command throws.
    SetTimeOut(qMax(segundos, old));
    try {
        EnviaComando(cmd);
    } catch (...) {
        SetTimeOut(old);
        throw;
    }
    SetTimeOut(old);
}

// Raises in the same way the number of seconds that pass before the wait message appears, then
// hands over to the overload that raises the timeout.
void TFscECFClass::EnviaComando(const QString& cmd, int segundos, int segundosMsg)
{
    const int old = TempoInicioMsg;
    TempoInicioMsg = qMax(old, segundosMsg);
    try {
        EnviaComando(cmd, segundos);
    } catch (...) {
        TempoInicioMsg = old;
        throw;
    }
    TempoInicioMsg = old;
}

// The concrete driver frames the command, sends it and waits for the answer in its override.
// ErroNaoImplementado ends in a throw, so no value is returned here.
QString TFscECFClass::EnviaComando_ECF(const QString&)
{
    ErroNaoImplementado(QStringLiteral("EnviaComando_ECF"));
}

// True means the bytes were handed over, or that there is no device. False means a retry was
// accepted and the command has still not gone out, so the caller has to call again. A refused
// retry throws.
bool TFscECFClass::TransmitirComando(const QString& cmd)
{
    if (!m_device)
        return true;
    AtivarPorta();
    RegistraLog(QStringLiteral("                TX -> ") + cmd, true);
    // toLatin1 turns each character into one byte, which fits the byte strings
    // CodificaPaginaDeCodigo produces. A character above 255 has no byte of its own and would be
    // lost.
    if (m_device->EnviaString(cmd.toLatin1()))
        return true;
    if (PerguntaRetentar(fmt(QStringLiteral("Comandos não estão sendo enviados para Impressora %s "), {NomeModelo()}),
                         QStringLiteral("TransmitirComando")))
        return false;
    throw EFscECFSemResposta(fmt(QStringLiteral("Erro ao enviar comandos para a Impressora %s "), {NomeModelo()}));
}

bool TFscECFClass::UsaFormMsg() const
{
    // The form is meant for long waits: with TempoInicioMsg 3, a TimeOut of 5 qualifies and one of
    // 4 does not, unless the printing itself is awaited. FormMsgPodeExibir turns it off while an
    // outer form is running.
    return (ExibeMensagem || BloqueiaMouseTeclado) && (AguardaImpressao || TimeOut() - TempoInicioMsg >= 2)
           && FormMsgPodeExibir && QCoreApplication::instance() != nullptr;
}

// LerResposta reports a timeout through a mark in RespostaComando, and the exception is raised
// here after any form has closed. Thrown inside ExecutaComFormMsg it would come out as a plain
// EFscECFErro and lose its type.
void TFscECFClass::AguardaResposta()
{
    if (UsaFormMsg())
        ExecutaComFormMsg([this] { LerResposta(); });
    else
        LerResposta();
    // The mark "FscErro: " is nine characters; only the mark goes, so the
    // partial answer logged keeps its first byte.
    if (RespostaComando.startsWith(QLatin1String("FscErro:"))) {
        RespostaComando = RespostaComando.mid(9);
        RegistraLog(QStringLiteral("RespostaComando: ") + RespostaComando, true);
        throw EFscECFTimeOut(fmt(QStringLiteral("Impressora %s não está respondendo"), {NomeModelo()}));
    }
}

void TFscECFClass::LerResposta()
{
    if (!m_device)
        return;
    // The destructor of this guard runs on every way out, exceptions included. AguardaImpressao
    // therefore holds for one answer and the event receives an empty text to take its message
    // down.
    struct End {
        TFscECFClass* d;
        ~End()
        {
            d->AguardaImpressao = false;
            if (d->OnMsgAguarde)
                d->OnMsgAguarde(QString());
        }
    } end{this};

    RespostaComando.clear();
    const bool mostra = m_formMsg && FormMsgPodeExibir;
    // A monotonic clock: a change of the computer's time does not end or
    // stretch the wait.
    QDeadlineTimer deadline(qint64(TimeOut()) * 1000);
    // Counts from the start of the wait and is not restarted along with the deadline, so once the
    // message is due it stays due.
    const QDeadlineTimer inicioMsg(qint64(TempoInicioMsg) * 1000);
    bool completo = false;
    for (;;) {
        if (mostra && inicioMsg.hasExpired()) {
            // Rounded up, so 4200 ms left shows as 5 and the display does not reach 0 before the
            // time is over.
            const int left = int((deadline.remainingTime() + 999) / 1000);
            // With TimeOut 10, the general message shows while 10 or 9 seconds are left and the
            // countdown starts at 8. Newly received bytes move the deadline, so the number can
            // rise again.
            MostraMensagem(TimeOut() - left < 2 ? MsgTrabalhando : fmt(MsgAguarde, {QString::number(left)}));
        }
        if (deadline.hasExpired()) {
            // An accepted retry restarts the wait without sending the command again, and keeps the
            // bytes already received.
            if (ReTentar && PerguntaRetentar(fmt(QStringLiteral("A impressora %s não está repondendo."), {NomeModelo()}),
                                             QStringLiteral("LerResposta")))
                deadline.setRemainingTime(qint64(TimeOut()) * 1000);
            // Tested again because the retry above may have moved the deadline; if it did not, the
            // wait is over.
            if (deadline.hasExpired()) {
                RespostaComando = QStringLiteral("FscErro: ") + RespostaComando;
                break;
            }
        }
        if (!completo) {
            // A read error counts as nothing received so far. The short sleep keeps the loop from
            // spinning, and the deadline still bounds the wait.
            try {
                RespostaComando += QString::fromLatin1(m_device->LeString(100));
            } catch (const EFscECFErro&) {
                QThread::msleep(10);
            }
            // Every arrival restarts the deadline, so TimeOut limits the silence between bytes and
            // not the length of the whole answer.
            if (RespostaComando.size() != BytesLidos) {
                deadline.setRemainingTime(qint64(TimeOut()) * 1000);
                BytesLidos = int(RespostaComando.size());
            }
            // The driver decides when an answer is complete. It is asked after every read,
            // including one that brought nothing, so its test must cope with empty and partial
            // text.
            completo = VerificaFimLeitura(RespostaComando);
        } else {
            // A complete answer ends the wait unless the driver also asked to wait for the
            // printing. The deadline goes along so that an override of VerificaFimImpressao can
            // extend it.
            if (!AguardaImpressao || VerificaFimImpressao(deadline))
                break;
            QThread::msleep(200);
        }
    }
}

// Nothing here opens the report, so it has to be open already. Each copy is sent as one block, and
// FechaRelatorio runs once after the last copy; with vias 0 the report is just closed.
void TFscECFClass::ImprimeRelatorioGerencial(const QStringList& relatorio, int vias, int)
{
    for (int i = 1; i <= vias; ++i) {
        MostraMensagem(fmt(MsgRelatorio, {QStringLiteral("Relatório Gerencial"), QString::number(i)}));
        m_ecf->LinhaRelatorioGerencial(relatorio.join(u'\n'), 0);
        // Feed, cut and pause come between copies: for vias 2 they run once, after the first. The
        // last copy goes straight on to the closing.
        if (i < vias) {
            m_ecf->PulaLinhas(0);
            m_ecf->CortaPapel(false);
            AguardaPausa(i);
        }
    }
    MostraMensagem(QStringLiteral("Fechando Relatório Gerencial"));
    m_ecf->FechaRelatorio();
}

// Works like ImprimeRelatorioGerencial but sends the lines as a linked coupon, which must be open;
// CupomVinculadoCompleto opens it before coming here.
void TFscECFClass::ImprimeCupomVinculado(const QStringList& relatorio, int vias)
{
    for (int i = 1; i <= vias; ++i) {
        MostraMensagem(fmt(MsgRelatorio, {QStringLiteral("Cupom Vinculado"), QString::number(i)}));
        m_ecf->LinhaCupomVinculado(relatorio.join(u'\n'));
        if (i < vias) {
            m_ecf->PulaLinhas(0);
            m_ecf->CortaPapel(false);
            AguardaPausa(i);
        }
    }
    MostraMensagem(QStringLiteral("Fechando Cupom Vinculado"));
    m_ecf->FechaRelatorio();
}

void TFscECFClass::AguardaPausa(int via)
{
    // Enter on the wait form ends the pause early
    FormMsgTecla = QChar(13);
    QDeadlineTimer deadline(qint64(PausaRelatorio) * 1000);
    // A value no countdown can show, so the first pass displays the message.
    qint64 shown = -1;
    while (!deadline.hasExpired() && EstadoFormMsg == 1) {
        const qint64 left = (deadline.remainingTime() + 999) / 1000;
        // The text is redrawn when the whole second changes. MostraMensagem polls the key itself,
        // so the other branch has to do it on the remaining passes.
        if (left != shown) {
            MostraMensagem(fmt(MsgPausaRelatorio, {QString::number(via), QString::number(left)}));
            shown = left;
        } else {
            VerificaTeclaFormMsg();
        }
        if (EstadoFormMsg == 1)
            QThread::msleep(50);
    }
    // Leaving the state at 3 would make the next pause end at once and make ExecutaComFormMsg
    // record the whole run as interrupted, so Enter shortens just this one pause.
    FormMsgTecla = QChar();
    EstadoFormMsg = 1;
}

void TFscECFClass::CupomVinculadoCompleto(const QString& coo, const QString& codFormaPagto, const QString& codCNF,
                                          Money valor, const QStringList& relatorio, int vias)
{
    // Opened before ReTentar is switched off, so this step may still offer a retry. If it throws,
    // there is nothing to restore.
    m_ecf->AbreCupomVinculado(coo, codFormaPagto, codCNF, valor);
    const bool reTentar = ReTentar;
    // With retries off, a printer that stops answering or is not in line partway through the
    // coupon raises an error rather than a question.
    ReTentar = false;
    try {
        if (ExibeMensagem) {
            // The whole printing shares one form. Without this, a command inside it could ask for
            // a second one, which ExecutaComFormMsg refuses as a recursive call.
            FormMsgPodeExibir = false;
            ExecutaComFormMsg([&] { ImprimeCupomVinculado(relatorio, vias); });
        } else {
            ImprimeCupomVinculado(relatorio, vias);
        }
    } catch (...) {
        // Both settings have to come back on the error path as well, or later commands would run
        // with neither form nor retries.
        FormMsgPodeExibir = true;
        ReTentar = reTentar;
        throw;
    }
    FormMsgPodeExibir = true;
    ReTentar = reTentar;
}

// There is no general end mark for an answer, so a driver that reads through LerResposta must
// override this. The exception is not caught by the read loop and ends the wait.
bool TFscECFClass::VerificaFimLeitura(const QString&)
{
    throw EFscECFErro(fmt(QStringLiteral("Erro Function VerificaFimLeitura não implementada em %s "), {NomeModelo()}));
}

// By default the printing counts as finished when the printer is in line again. The deadline is
// not used here.
bool TFscECFClass::VerificaFimImpressao(QDeadlineTimer&) { return EmLinha(1); }

// Without a device the answer is true, so the checks before a command do not stop a driver that
// has no owner.
bool TFscECFClass::EmLinha(int segundos) { return m_device ? m_device->EmLinha(segundos) : true; }

// Returns when the printer is in line and throws otherwise. Each accepted retry repeats the test,
// with no limit on the number of rounds; with ReTentar off the first failure is final.
void TFscECFClass::VerEmLinha(int segundos)
{
    for (;;) {
        if (EmLinha(segundos))
            return;
        if (!ReTentar)
            break;
        if (!PerguntaRetentar(fmt(QStringLiteral("A impressora %s não está pronta."), {NomeModelo()}),
                              QStringLiteral("VerEmLinha")))
            break;
    }
    throw EFscECFSemResposta(fmt(QStringLiteral("Impressora %s não está em linha"), {NomeModelo()}));
}

bool TFscECFClass::PerguntaRetentar(const QString& mensagem, const QString& situacao)
{
    // A handler takes precedence over ReTentar. LerResposta and VerEmLinha test that setting
    // before they call, but TransmitirComando does not, so a handler can be asked there with
    // retries off.
    if (OnMsgRetentar)
        return OnMsgRetentar(mensagem, situacao);
    if (!ReTentar)
        return false;
    return prompts::confirm(mensagem + QStringLiteral("\n\nDeseja tentar novamente ?"));
}

// Runs the procedure on the calling thread and keeps the text of an error until the form is
// closed, then throws it as EFscECFErro. Callers get the message but not the original exception
// type. EstadoFormMsg is 1 while running, 2 after a normal end and 3 after the key.
bool TFscECFClass::ExecutaComFormMsg(const std::function<void()>& procedimento, QChar tecla)
{
    // Key, state and error text exist once per driver, so a nested form would overwrite those of
    // the outer one.
    if (m_formMsg)
        throw EFscECFErro(QStringLiteral("Erro. Chamada recurssiva de FormMsgDoProcedure"));
    m_formMsg = true;
    (void)prompts::responder().takeWaitKey();   // a key pressed before the form counts for nothing
    FormMsgTecla = tecla;
    EstadoFormMsg = 1;
    m_formMsgErro.clear();
    try {
        procedimento();
    } catch (const EFscECFErro& e) {
        m_formMsgErro = e.Message();
    } catch (const std::exception& e) {
        m_formMsgErro = QString::fromLocal8Bit(e.what());
    }
    if (OnMsgAguarde)
        OnMsgAguarde(QString());
    EstadoFormMsg = EstadoFormMsg == 1 ? 2 : 3;
    // The form appears with the first MostraMensagem while ExibeMensagem is on, so a short
    // procedure may end without anything to close.
    if (prompts::responder().waitVisible())
        prompts::responder().closeWait();
    m_formMsg = false;
    if (!m_formMsgErro.isEmpty())
        throw EFscECFErro(m_formMsgErro);
    return true;
}

void TFscECFClass::MostraMensagem(const QString& texto)
{
    if (OnMsgAguarde)
        OnMsgAguarde(texto);
    // The event gets the text with its line breaks, while the form gets a copy on one line.
    if (m_formMsg && ExibeMensagem)
        prompts::responder().showWait(QString(texto).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    // The key is polled whenever a message is shown, which is how a long procedure on this same
    // thread notices it.
    VerificaTeclaFormMsg();
}

void TFscECFClass::VerificaTeclaFormMsg()
{
    if (!m_formMsg)
        return;
    const QChar k = prompts::responder().takeWaitKey();
    // The typed key is converted to upper case, so a letter in FormMsgTecla must be upper case to
    // match. With a null FormMsgTecla the key is taken and ignored.
    if (!k.isNull() && !FormMsgTecla.isNull() && k.toUpper() == FormMsgTecla && EstadoFormMsg != 3)
        EstadoFormMsg = 3;
}

void TFscECFClass::RegistraLog(const QString& texto, bool traduzirTags)
{
    const QString t = traduzirTags ? showControls(texto) : texto;
    // A handler sees the text first and can set tratado to keep it out of the file. Without ArqLOG
    // the handler is the sole destination.
    if (OnGravarLog) {
        bool tratado = false;
        OnGravarLog(t, tratado);
        if (tratado)
            return;
    }
    if (ArqLOG.isEmpty())
        return;
    // The file is opened and closed for each entry, so nothing stays buffered between entries. If
    // it cannot be opened the entry is dropped and the command goes on.
    QFile f(ArqLOG);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString line = QStringLiteral("-- ")
                         + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM hh:mm:ss:zzz")) + u' ' + t
                         + u'\n';
    f.write(line.toUtf8());
}

void TFscECFClass::AvisaPoucoPapel(const QString& mensagem)
{
    // MsgPoucoPapel is the interval between warnings in seconds, and a negative value turns them
    // off. With 60, a second notice after exactly 60 seconds is still held back and one after 61
    // is shown.
    if (MsgPoucoPapel < 0)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    if (UltimoAvisoPapel.isValid() && UltimoAvisoPapel.secsTo(now) <= MsgPoucoPapel)
        return;
    if (OnMsgPoucoPapel)
        OnMsgPoucoPapel();
    else
        prompts::error(mensagem.isEmpty() ? QStringLiteral("Detectado pouco papel") : mensagem);
    // The time was taken before the message, so however long the message takes counts towards the
    // interval.
    UltimoAvisoPapel = now;
}

// A handler replaces the exception, so with one installed the driver simply continues after it.
// IgnorarSemPapel silences both for the current command.
void TFscECFClass::AvisaSemPapel()
{
    if (IgnorarSemPapel)
        return;
    if (OnErrorSemPapel) {
        OnErrorSemPapel();
        return;
    }
    throw EFscECFSemPapel(QStringLiteral("FIM DE PAPEL"));
}

// Shared ending of the default routines. It throws, and methods that return a value depend on that
// because they have no return of their own.
void TFscECFClass::ErroNaoImplementado(const QString& nomeProcedure) const
{
    throw EFscECFCMDInvalido(
        fmt(QStringLiteral("Procedure: %s \r\n não implementada para a Impressora: %s"), {nomeProcedure, NomeModelo()})
        + QStringLiteral("\r\n\r\nAjude no desenvolvimento do componente FscECF.\r\n"
                         "Fale com a equipe no fórum de suporte do Quorvel."));
}

// ------------------------------------------------------------ read-outs

Money TFscECFClass::TotalNaoFiscal()
{
    // Any failure gives zero, which a caller cannot tell from a true total of zero. This includes
    // the default LerTotaisComprovanteNaoFiscal, which throws.
    try {
        LerTotaisComprovanteNaoFiscal();
        Money s;
        for (const auto& c : ComprovantesNaoFiscais())
            s += c.Total;
        return s;
    } catch (...) {
        return Money();
    }
}

QString TFscECFClass::DadosUltimaReducaoZ() { ErroNaoImplementado(QStringLiteral("DadosUltimaReducaoZ")); }

// Tells active from inactive and nothing more, without asking the printer; reading the real state
// is left to the driver's override.
TFscECFEstado TFscECFClass::Estado()
{
    return m_ativo ? TFscECFEstado::estDesconhecido : TFscECFEstado::estNaoInicializada;
}

void TFscECFClass::IniciaDadosReducaoZ()
{
    // Cleared first so that a reading that fails leaves an empty field and not the value of an
    // earlier call. Each reading has its own try, so one unsupported field does not cost the
    // others.
    DadosRZ.Zera();
    try { DadosRZ.DataECF = m_ecf->DataHora(); } catch (...) {}
    try { DadosRZ.NumSerie = m_ecf->NumSerie(); } catch (...) {}
    try { DadosRZ.NumSerieMFD = m_ecf->NumSerieMFD(); } catch (...) {}
    try { DadosRZ.NumECF = m_ecf->NumECF(); } catch (...) {}
    try { DadosRZ.NumLoja = m_ecf->NumLoja(); } catch (...) {}
}

// Builds the record from current readings, mostly through the component. Each reading is guarded,
// so a model that lacks some of them still gives a text, with the cleared values in those places.
QString TFscECFClass::DadosReducaoZAtual()
{
    TFscECF& c = *m_ecf;
    TFscECFDadosRZ& z = DadosRZ;
    auto guard = [](const std::function<void()>& f) {
        try {
            f();
        } catch (...) {
        }
    };
    // Counters arrive as text: "000123" becomes 123, and text that is not a number becomes 0.
    auto num = [](const QString& s) {
        bool ok = false;
        const int v = s.trimmed().toInt(&ok);
        return ok ? v : 0;
    };
    // Must come before the readings below, because it clears DadosRZ.
    IniciaDadosReducaoZ();
    guard([&] { z.DefineDataMovimento(c.DataMovimento()); });
    guard([&] { z.NumCOOInicial = c.NumCOOInicial(); });
    guard([&] { z.NumCOO = num(c.NumCupom()); });
    guard([&] { z.NumGNF = num(c.NumGNF()); });
    guard([&] { z.NumCRO = num(c.NumCRO()); });
    guard([&] { z.NumCRZ = num(c.NumCRZ()); });
    guard([&] { z.NumCCF = num(c.NumCCF()); });
    guard([&] { z.NumCDC = num(c.NumCDC()); });
    guard([&] { z.NumCFC = num(c.NumCFC()); });
    guard([&] { z.NumGRG = num(c.NumGRG()); });
    guard([&] { z.NumGNFC = num(c.NumGNFC()); });
    guard([&] { z.NumCFD = num(c.NumCFD()); });
    guard([&] { z.NumNCN = num(c.NumNCN()); });
    guard([&] { z.NumCCDC = num(c.NumCCDC()); });
    guard([&] { z.GrandeTotal = c.GrandeTotal(); });
    guard([&] { z.VendaBruta = c.VendaBruta(); });
    guard([&] { z.TotalCancelamentos = c.TotalCancelamentos() + c.TotalCancelamentosEmAberto(); });
    guard([&] { z.TotalDescontos = c.TotalDescontos(); });
    guard([&] { z.TotalAcrescimos = c.TotalAcrescimos(); });
    guard([&] { z.TotalCancelamentosISSQN = TotalCancelamentosEmAbertoISSQN() + c.TotalCancelamentosISSQN(); });
    guard([&] { z.TotalDescontosISSQN = c.TotalDescontosISSQN(); });
    guard([&] { z.TotalAcrescimosISSQN = c.TotalAcrescimosISSQN(); });
    guard([&] { z.TotalCancelamentosOPNF = c.TotalCancelamentosOPNF(); });
    guard([&] { z.TotalDescontosOPNF = c.TotalDescontosOPNF(); });
    guard([&] { z.TotalAcrescimosOPNF = c.TotalAcrescimosOPNF(); });
    guard([&] {
        c.CarregaAliquotas();
        c.LerTotaisAliquota();
        for (const auto& a : Aliquotas()) {
            // A rate without movement is kept when its index consists of digits: index "01" with
            // total zero stays, index "A" with total zero goes. A negative total is left out in
            // either case.
            const bool digits = !a.Indice.isEmpty()
                                && std::all_of(a.Indice.begin(), a.Indice.end(), [](QChar ch) { return ch.isDigit(); });
            if (a.Total > Money() || (a.Total.isZero() && digits))
                z.AdicionaAliquota(a);
        }
    });
    guard([&] { z.TotalSubstituicaoTributaria = c.TotalSubstituicaoTributaria(); });
    guard([&] { z.TotalIsencao = c.TotalIsencao(); });
    guard([&] { z.TotalNaoTributado = c.TotalNaoTributado(); });
    guard([&] { z.TotalSubstituicaoTributariaISSQN = c.TotalSubstituicaoTributariaISSQN(); });
    guard([&] { z.TotalIsencaoISSQN = c.TotalIsencaoISSQN(); });
    guard([&] { z.TotalNaoTributadoISSQN = c.TotalNaoTributadoISSQN(); });
    // The entries are stored before the overall total is read, so a failure there still leaves the
    // list filled.
    guard([&] {
        c.CarregaComprovantesNaoFiscais();
        c.LerTotaisComprovanteNaoFiscal();
        for (const auto& n : ComprovantesNaoFiscais())
            z.NaoFiscais.push_back(n);
        z.TotalNaoFiscal = c.TotalNaoFiscal();
    });
    guard([&] {
        c.CarregaRelatoriosGerenciais();
        for (const auto& r : RelatoriosGerenciais())
            z.RelatoriosGerenciais.push_back(r);
    });
    guard([&] {
        c.CarregaFormasPagamento();
        c.LerTotaisFormaPagamento();
        for (const auto& p : FormasPagamento())
            z.MeiosDePagamento.push_back(p);
        z.TotalTroco = TotalTroco();
    });
    // Runs after the readings because it works on what they left in the record. It is outside the
    // guards, so an error here reaches the caller.
    z.CompletaValores();
    return z.TextoReducaoZ();
}

// ------------------------------------------------------------ tables

void TFscECFClass::CarregaAliquotas() { m_aliquotas.emplace(); }
// Totals and programming have no default and throw. The Carrega defaults store an empty table,
// which counts as loaded, so the getters below do not try again on each access.
void TFscECFClass::LerTotaisAliquota() { ErroNaoImplementado(QStringLiteral("LerTotaisAliquota")); }
void TFscECFClass::ProgramaAliquota(Money, QChar, const QString&) { ErroNaoImplementado(QStringLiteral("ProgramaAliquota")); }

// This table is fixed and needs no printer. InterpretaAliquota accepts a code for untaxed items
// just when its index is listed here, so a driver with more totalizers must add them.
void TFscECFClass::CarregaTotalizadoresNaoTributados()
{
    m_totalizadores.emplace();
    for (const char* i : {"F1", "I1", "N1"})
        m_totalizadores->push_back({QLatin1String(i), QLatin1Char('T'), Money()});
    if (PossuiMFD)
        for (const char* i : {"FS1", "IS1", "NS1"})
            m_totalizadores->push_back({QLatin1String(i), QLatin1Char('S'), Money()});
}

// Fills the table from the separate total readings; an entry whose index is not one of these keeps
// its total.
void TFscECFClass::LerTotaisNaoTributados()
{
    for (auto& t : TotalizadoresNaoTributados()) {
        if (t.Indice == QLatin1String("F1")) t.Total = TotalSubstituicaoTributaria();
        else if (t.Indice == QLatin1String("I1")) t.Total = TotalIsencao();
        else if (t.Indice == QLatin1String("N1")) t.Total = TotalNaoTributado();
        else if (t.Indice == QLatin1String("FS1")) t.Total = TotalSubstituicaoTributariaISSQN();
        else if (t.Indice == QLatin1String("IS1")) t.Total = TotalIsencaoISSQN();
        else if (t.Indice == QLatin1String("NS1")) t.Total = TotalNaoTributadoISSQN();
    }
}

Money TFscECFClass::SomaTotaisNaoTributados(const QString& prefixo)
{
    const QString p = prefixo.toUpper();
    Money s;
    for (const auto& t : TotalizadoresNaoTributados()) {
        const QString i = t.Indice.toUpper();
        // The prefix must be followed directly by a digit from 1 to 9, so "F" adds up F1 but not
        // FS1, which needs the prefix "FS".
        if (i.startsWith(p) && i.size() > p.size() && i.at(p.size()).isDigit() && i.at(p.size()) > QLatin1Char('0'))
            s += t.Total;
    }
    return fscecf::Arredonda2(s);
}

void TFscECFClass::CarregaFormasPagamento() { m_formas.emplace(); }
void TFscECFClass::LerTotaisFormaPagamento() { ErroNaoImplementado(QStringLiteral("LerTotaisFormaPagamento")); }
void TFscECFClass::ProgramaFormaPagamento(const QString&, bool, const QString&) { ErroNaoImplementado(QStringLiteral("ProgramaFormaPagamento")); }
void TFscECFClass::CarregaRelatoriosGerenciais() { m_relatorios.emplace(); }
void TFscECFClass::LerTotaisRelatoriosGerenciais() { ErroNaoImplementado(QStringLiteral("LerTotaisRelatoriosGerenciais")); }
void TFscECFClass::ProgramaRelatoriosGerenciais(const QString&, const QString&) { ErroNaoImplementado(QStringLiteral("ProgramaRelatóriosGerenciais")); }
void TFscECFClass::CarregaComprovantesNaoFiscais() { m_cnfs.emplace(); }
void TFscECFClass::LerTotaisComprovanteNaoFiscal() { ErroNaoImplementado(QStringLiteral("LerTotaisComprovanteNaoFiscal")); }
void TFscECFClass::ProgramaComprovanteNaoFiscal(const QString&, const QString&, const QString&) { ErroNaoImplementado(QStringLiteral("ProgramaComprovanteNaoFiscal")); }
void TFscECFClass::CarregaUnidadesMedida() { m_unidades.emplace(); }
void TFscECFClass::ProgramaUnidadeMedida(const QString&) { ErroNaoImplementado(QStringLiteral("ProgramaUnidadeMedida")); }

namespace {
// Loads a table on first use. When this driver is the one the component is using, the load goes
// through the component, which is expected to fill this same table; otherwise the driver's own
// routine runs.
template <typename T, typename Load, typename Own>
T& loaded(std::optional<T>& list, bool viaComponente, Load load, Own own)
{
    if (!list) {
        if (viaComponente)
            load();
        else
            own();
    }
    if (!list) {
        // A failed load leaves the table not loaded; searches find nothing.
        static thread_local T empty;
        // This substitute outlives the call, so entries a caller added to it earlier are cleared
        // before it is handed out again.
        empty.clear();
        return empty;
    }
    return *list;
}
} // namespace

// Callers receive the live table, so changes reach the driver's own data. A later Carrega call
// rebuilds it, and pointers to its entries are then no longer valid.
TFscECFAliquotas& TFscECFClass::Aliquotas() { return loaded(m_aliquotas, m_ecf && &m_ecf->ECF() == this, [this] { m_ecf->CarregaAliquotas(); }, [this] { CarregaAliquotas(); }); }
TFscECFTotalizadoresNaoTributados& TFscECFClass::TotalizadoresNaoTributados() { return loaded(m_totalizadores, m_ecf && &m_ecf->ECF() == this, [this] { m_ecf->CarregaTotalizadoresNaoTributados(); }, [this] { CarregaTotalizadoresNaoTributados(); }); }
TFscECFFormasPagamento& TFscECFClass::FormasPagamento() { return loaded(m_formas, m_ecf && &m_ecf->ECF() == this, [this] { m_ecf->CarregaFormasPagamento(); }, [this] { CarregaFormasPagamento(); }); }
TFscECFRelatoriosGerenciais& TFscECFClass::RelatoriosGerenciais() { return loaded(m_relatorios, m_ecf && &m_ecf->ECF() == this, [this] { m_ecf->CarregaRelatoriosGerenciais(); }, [this] { CarregaRelatoriosGerenciais(); }); }
TFscECFComprovantesNaoFiscais& TFscECFClass::ComprovantesNaoFiscais() { return loaded(m_cnfs, m_ecf && &m_ecf->ECF() == this, [this] { m_ecf->CarregaComprovantesNaoFiscais(); }, [this] { CarregaComprovantesNaoFiscais(); }); }
TFscECFUnidadesMedida& TFscECFClass::UnidadesMedida() { return loaded(m_unidades, m_ecf && &m_ecf->ECF() == this, [this] { m_ecf->CarregaUnidadesMedida(); }, [this] { CarregaUnidadesMedida(); }); }

const TFscECFAliquota* TFscECFClass::AchaAliquotaIndice(const QString& indice)
{
    const QString u = indice.toUpper();
    return findIn(Aliquotas(), [&](const TFscECFAliquota& a) { return a.Indice.toUpper() == u; });
}

// Both sides are rounded to two places, so 17.995 matches a rate of 18.00. A tipo other than S or
// T accepts either kind, and the first entry in table order wins.
const TFscECFAliquota* TFscECFClass::AchaAliquotaValor(QChar tipo, Money aliquota)
{
    const Money v = aliquota.rounded(2, Money::Rounding::HalfAwayFromZero);
    const bool anyType = tipo != QLatin1Char('S') && tipo != QLatin1Char('T');
    return findIn(Aliquotas(), [&](const TFscECFAliquota& a) {
        return a.Aliquota.rounded(2, Money::Rounding::HalfAwayFromZero) == v && (anyType || a.Tipo == tipo);
    });
}

const TFscECFTotalizadorNaoTributado* TFscECFClass::AchaNaoTributadoIndice(const QString& indice)
{
    const QString u = indice.toUpper();
    return findIn(TotalizadoresNaoTributados(),
                  [&](const TFscECFTotalizadorNaoTributado& t) { return t.Indice.toUpper() == u; });
}

// Rewrites codigo to the index the printer knows and returns the rate, if there is one. Null has
// two meanings: an untaxed code such as "FF", which becomes "F1", or an index after T or S that is
// not in the table, where codigo merely loses its letter. An unknown percentage throws.
const TFscECFAliquota* TFscECFClass::InterpretaAliquota(QString& codigo)
{
    Aliquotas();
    const QString original = codigo;
    // Reads the digit at a position and limits it to 1 to 3: a missing digit or "0" gives 1, and
    // "7" gives 3.
    auto n = [](const QString& s, int pos) {
        if (pos >= s.size() || !s.at(pos).isDigit() || s.at(pos).unicode() > 127)
            return 1;
        return qBound(1, s.at(pos).digitValue(), 3);
    };
    // codigo is replaced before the check, so it holds the normalized code even when the exception
    // is thrown.
    auto naoTributado = [&](const QString& c) -> const TFscECFAliquota* {
        codigo = c;
        if (!AchaNaoTributadoIndice(c))
            throw EFscECFCMDInvalido(QStringLiteral("Aliquota inválida: ") + c);
        return nullptr;
    };
    const QChar first = codigo.isEmpty() ? QChar() : codigo.at(0);
    const QChar second = codigo.size() > 1 ? codigo.at(1) : QChar();
    const TFscECFAliquota* found = nullptr;
    if (first == u'F' || first == u'I' || first == u'N') {
        if (second != u'S')
            return naoTributado(QString(first) + QString::number(n(codigo, 1)));
        return naoTributado(codigo.left(2) + QString::number(n(codigo, 2)));
    } else if (first == u'S') {
        // The service mark may come first: "SF2" is turned round to "FS2", the order the table
        // uses. Any other code with a leading S is a rate index.
        if (second == u'I' || second == u'N' || second == u'F')
            return naoTributado(QString(second) + u'S' + QString::number(n(codigo, 2)));
        codigo = codigo.mid(1);
        found = AchaAliquotaIndice(codigo);
    } else if (first == u'T') {
        codigo = codigo.mid(1);
        found = AchaAliquotaIndice(codigo);
    } else {
        QString t = codigo;
        QChar tipo = u' ';
        // A trailing letter selects the kind: "18T" looks for 18 percent of type T, while "18"
        // takes the first rate with that value. Lower-case letters are not recognized and fail as
        // a number.
        if (t.endsWith(u'T') || t.endsWith(u'S')) {
            tipo = t.back();
            t.chop(1);
        }
        const auto pct = parseDecimal(t);
        if (!pct)
            throw EFscECFCMDInvalido(QStringLiteral("Aliquota inválida: ") + original);
        found = AchaAliquotaValor(tipo, *pct);
        if (!found)
            throw EFscECFCMDInvalido(QStringLiteral("Aliquota não encontrada: ") + original);
    }
    if (found)
        codigo = found->Indice;
    return found;
}

const TFscECFFormaPagamento* TFscECFClass::AchaFormaPagamentoDescricao(const QString& descricao, bool exato,
                                                                      bool ignoraCaixa, bool semAcento)
{
    // The same normalization is applied to the argument and to each description, so both sides
    // stay comparable.
    auto norm = [&](QString s) {
        while (!s.isEmpty() && s.back().isSpace())
            s.chop(1);
        if (semAcento)
            s = fscecf::TiraAcentos(s);
        if (ignoraCaixa)
            s = s.toUpper();
        return s;
    };
    const QString arg = norm(descricao);
    return findIn(FormasPagamento(), [&](const TFscECFFormaPagamento& p) {
        QString d = p.Descricao;
        while (!d.isEmpty() && d.back().isSpace())
            d.chop(1);
        // Without exato the description is cut to the length of the argument, so "DIN" finds
        // "DINHEIRO". An empty argument then matches the first entry.
        if (!exato)
            d = d.left(arg.size());
        return norm(d) == arg;
    });
}

// Compares the index exactly as stored, case included, unlike AchaAliquotaIndice.
const TFscECFFormaPagamento* TFscECFClass::AchaFPGIndice(const QString& indice)
{
    return findIn(FormasPagamento(), [&](const TFscECFFormaPagamento& p) { return p.Indice == indice; });
}

namespace {
// Follows the rules of AchaFormaPagamentoDescricao without the accent option, for the two tables
// that share a Descricao field. Accents must therefore match.
template <typename List>
auto* findByDescription(List& list, const QString& descricao, bool exato, bool ignoraCaixa)
{
    auto norm = [&](QString s) {
        while (!s.isEmpty() && s.back().isSpace())
            s.chop(1);
        return ignoraCaixa ? s.toUpper() : s;
    };
    const QString arg = norm(descricao);
    return findIn(list, [&](const auto& e) {
        QString d = e.Descricao;
        while (!d.isEmpty() && d.back().isSpace())
            d.chop(1);
        if (!exato)
            d = d.left(arg.size());
        return norm(d) == arg;
    });
}
} // namespace

const TFscECFRelatorioGerencial* TFscECFClass::AchaRelatorioGerencialDescricao(const QString& d, bool exato, bool ic)
{
    return findByDescription(RelatoriosGerenciais(), d, exato, ic);
}

const TFscECFRelatorioGerencial* TFscECFClass::AchaRelatorioGerencialIndice(const QString& indice)
{
    return findIn(RelatoriosGerenciais(), [&](const TFscECFRelatorioGerencial& r) { return r.Indice == indice; });
}

const TFscECFComprovanteNaoFiscal* TFscECFClass::AchaComprovanteNaoFiscalDescricao(const QString& d, bool exato, bool ic)
{
    return findByDescription(ComprovantesNaoFiscais(), d, exato, ic);
}

const TFscECFComprovanteNaoFiscal* TFscECFClass::AchaCNFIndice(const QString& indice)
{
    return findIn(ComprovantesNaoFiscais(), [&](const TFscECFComprovanteNaoFiscal& c) { return c.Indice == indice; });
}

const TFscECFComprovanteNaoFiscal* TFscECFClass::AchaComprovanteNaoFiscalFormaPagamento(const QString& i)
{
    return findIn(ComprovantesNaoFiscais(), [&](const TFscECFComprovanteNaoFiscal& c) { return c.FormaPagamento == i; });
}

const TFscECFUnidadeMedida* TFscECFClass::AchaUnidadeMedidaDescricao(const QString& descricao)
{
    // Spaces are removed at both ends and case is ignored, so " kg" finds "KG ".
    const QString a = descricao.trimmed().toUpper();
    return findIn(UnidadesMedida(), [&](const TFscECFUnidadeMedida& u) { return u.Descricao.trimmed().toUpper() == a; });
}

const TFscECFUnidadeMedida* TFscECFClass::AchaUnidadeMedidaIndice(const QString& indice)
{
    return findIn(UnidadesMedida(), [&](const TFscECFUnidadeMedida& u) { return u.Indice == indice; });
}

// ------------------------------------------------------------ documents

void TFscECFClass::AbreCupom() { ErroNaoImplementado(QStringLiteral("AbreCupom")); }
void TFscECFClass::VendeItem(const QString&, const QString&, const QString&, Money, Money, Money, const QString&,
                             const QString&, const QString&, int)
{
    ErroNaoImplementado(QStringLiteral("VendeItem"));
}
void TFscECFClass::DescontoAcrescimoItemAnterior(Money, const QString&, const QString&, int)
{
    ErroNaoImplementado(QStringLiteral("DescontoAcrescimoItemAnterior"));
}
void TFscECFClass::SubtotalizaCupom(Money, const QString&) { ErroNaoImplementado(QStringLiteral("SubtotalizaCupom")); }
void TFscECFClass::EfetuaPagamento(const QString&, Money, const QString&, bool, int)
{
    ErroNaoImplementado(QStringLiteral("EfetuaPagamento"));
}
void TFscECFClass::FechaCupom(const QString&, int) { ErroNaoImplementado(QStringLiteral("FechaCupom")); }
void TFscECFClass::CancelaCupom(int) { ErroNaoImplementado(QStringLiteral("CancelaCupom")); }
void TFscECFClass::CancelaItemVendido(int) { ErroNaoImplementado(QStringLiteral("CancelaItemVendido")); }
void TFscECFClass::AbreBilhetePassagem(const QString&, const QString&, const QString&, const QString&, const QDateTime&,
                                       const QString&, const QString&, TFscECFTipoBilhete, const QString&, const QString&,
                                       const QString&, const QString&)
{
    ErroNaoImplementado(QStringLiteral("AbreBilhetePassagem"));
}
void TFscECFClass::LegendaInmetroProximoItem() { ErroNaoImplementado(QStringLiteral("LegendaInmetroProximoItem")); }
void TFscECFClass::VendeItemEx(TFscECFItemEx) { ErroNaoImplementado(QStringLiteral("VendeItemEx")); }
void TFscECFClass::CancelaDescontoAcrescimoSubTotal(QChar) { ErroNaoImplementado(QStringLiteral("CancelaDescontoAcrescimoSubTotal")); }
void TFscECFClass::EstornaPagamento(const QString&, const QString&, Money, const QString&)
{
    ErroNaoImplementado(QStringLiteral("EstornaPagamento"));
}
void TFscECFClass::CancelaItemVendidoParcial(int, Money) { ErroNaoImplementado(QStringLiteral("CancelaItemVendidoParcial")); }
void TFscECFClass::CancelaDescontoAcrescimoItem(int, const QString&) { ErroNaoImplementado(QStringLiteral("CancelaDescontoAcrescimoItem")); }
void TFscECFClass::AbreNaoFiscal(const QString&, const QString&, const QString&) { ErroNaoImplementado(QStringLiteral("AbreNaoFiscal")); }
void TFscECFClass::RegistraItemNaoFiscal(const QString&, Money, const QString&) { ErroNaoImplementado(QStringLiteral("RegistraItemNaoFiscal")); }
// Unless a driver overrides them, non-fiscal receipts use the coupon routines for subtotal,
// payment, closing and cancelling. Implementing the coupon side is then enough for these steps.
void TFscECFClass::SubtotalizaNaoFiscal(Money v, const QString& m) { SubtotalizaCupom(v, m); }
void TFscECFClass::EfetuaPagamentoNaoFiscal(const QString& c, Money v, const QString& o, bool i) { EfetuaPagamento(c, v, o, i, 0); }
void TFscECFClass::FechaNaoFiscal(const QString& o, int b) { FechaCupom(o, b); }
void TFscECFClass::CancelaNaoFiscal() { CancelaCupom(0); }
void TFscECFClass::CancelaItemNaoFiscal(int) { ErroNaoImplementado(QStringLiteral("CancelaItemNaoFiscal")); }
// Goes through the component rather than this driver's methods. The payment equals the single
// item's value and the subtotal carries no adjustment, so nothing remains to be paid at closing.
void TFscECFClass::ComprovanteNaoFiscalCompleto(const QString& codCNF, const QString& codFormaPagto, Money valor,
                                                const QString& obs, int indiceBMP)
{
    m_ecf->AbreNaoFiscal();
    try {
        m_ecf->RegistraItemNaoFiscal(codCNF, valor);
        m_ecf->SubtotalizaNaoFiscal(Money());
        m_ecf->EfetuaPagamentoNaoFiscal(codFormaPagto, valor);
        m_ecf->FechaNaoFiscal(obs, indiceBMP);
    } catch (...) {
        // The first error is the one worth reporting, so it is kept before the cancellation, whose
        // own failure must not replace it.
        const std::exception_ptr first = std::current_exception();
        try {
            m_ecf->CancelaNaoFiscal();
        } catch (...) {
        }
        std::rethrow_exception(first);
    }
}

void TFscECFClass::Sangria(Money valor, const QString& obs, const QString& descricaoCNF, const QString& descricaoFPG,
                           int)
{
    // Descriptions must match in full apart from case and trailing spaces. Both lookups are done
    // before anything is opened, so a wrong name leaves no receipt to cancel.
    const TFscECFComprovanteNaoFiscal* cnf = AchaComprovanteNaoFiscalDescricao(descricaoCNF, true, true);
    if (!cnf)
        throw EFscECFErro(fmt(QStringLiteral("Não existe nenhum Comprovante Não Fiscal cadastrado como: \"%s\" "),
                              {descricaoCNF}));
    const TFscECFFormaPagamento* fpg = AchaFormaPagamentoDescricao(descricaoFPG, true, true, false);
    if (!fpg)
        throw EFscECFErro(fmt(QStringLiteral("Não existe nenhuma Forma de Pagamento cadastrada como: \"%s\" "),
                              {descricaoFPG}));
    // The indices are copied because both pointers lead into tables that could be reloaded during
    // the printing.
    const QString cnfIndice = cnf->Indice, fpgIndice = fpg->Indice;
    ComprovanteNaoFiscalCompleto(cnfIndice, fpgIndice, valor, obs, 0);
}

void TFscECFClass::Suprimento(Money valor, const QString& obs, const QString& descricaoCNF,
                              const QString& descricaoFPG, int indiceBMP)
{
    // The same steps serve both operations; what distinguishes them is the receipt named by
    // descricaoCNF.
    Sangria(valor, obs, descricaoCNF, descricaoFPG, indiceBMP);
}

void TFscECFClass::RecarregaTabelas()
{
    // A report left open is closed before the tables are read. When none is open the call may
    // fail, which is ignored, but errors from the loading calls reach the caller.
    try {
        m_ecf->FechaRelatorio();
    } catch (...) {
    }
    m_ecf->CarregaAliquotas();
    m_ecf->CarregaFormasPagamento();
    m_ecf->CarregaComprovantesNaoFiscais();
}

// Takes the number from the text of an X reading and gives an empty string when the label is
// missing. It depends on LeituraXSerial, which a driver has to override.
QString TFscECFClass::NumReducoesZRestantes()
{
    QStringList linhas;
    LeituraXSerial(linhas);
    // Searched from the end, so the last line with the label counts.
    for (int i = int(linhas.size()) - 1; i >= 0; --i) {
        if (!linhas[i].toUpper().contains(QStringLiteral("REDUÇÕES RESTANTES:")))
            continue;
        QString digits;
        // The number is expected from column 29 on, counted from zero, within 40 characters.
        // Non-digits are dropped, so "1.234" becomes "1234".
        for (QChar c : linhas[i].mid(29, 40).trimmed())
            if (c.isDigit())
                digits += c;
        return digits.trimmed();
    }
    return {};
}

int TFscECFClass::EstornaCCD(bool) { ErroNaoImplementado(QStringLiteral("EstornaCCD")); }
void TFscECFClass::AbreGaveta()
{
    LancaErro(EFscECFCMDInvalido(fmt(QStringLiteral("A Impressora %s não manipula Gavetas"), {NomeModelo()})));
}
void TFscECFClass::LeituraX() { ErroNaoImplementado(QStringLiteral("LeituraX")); }
void TFscECFClass::LeituraXSerial(QStringList&) { ErroNaoImplementado(QStringLiteral("LeituraXSerial")); }
void TFscECFClass::ReducaoZ(const QDateTime&) { ErroNaoImplementado(QStringLiteral("ReducaoZ")); }
void TFscECFClass::AbreRelatorioGerencial(int) { ErroNaoImplementado(QStringLiteral("AbreRelatorioGerencial")); }
void TFscECFClass::LinhaRelatorioGerencial(const QString&, int) { ErroNaoImplementado(QStringLiteral("LinhaRelatorioGerencial")); }
void TFscECFClass::AbreCupomVinculado(const QString&, const QString&, const QString&, Money)
{
    ErroNaoImplementado(QStringLiteral("AbreCupomVinculado"));
}
void TFscECFClass::LinhaCupomVinculado(const QString&) { ErroNaoImplementado(QStringLiteral("LinhaCupomVinculado")); }
void TFscECFClass::SegundaViaVinculado() { ErroNaoImplementado(QStringLiteral("SegundaViaVinculado")); }
void TFscECFClass::ReimpressaoVinculado() { ErroNaoImplementado(QStringLiteral("ReimpressãoVinculado")); }
void TFscECFClass::FechaRelatorio() { ErroNaoImplementado(QStringLiteral("FechaRelatorio")); }
// Zero stands for the configured LinhasEntreCupons. The line feeds go out as a report line, so a
// printer that needs another command for a linked coupon has to override this.
void TFscECFClass::PulaLinhas(int numLinhas)
{
    LinhaRelatorioGerencial(QString(numLinhas == 0 ? LinhasEntreCupons : numLinhas, QLatin1Char('\n')), 0);
}
// No cutting command is sent at this level; three line feeds move the paper forward instead.
void TFscECFClass::CortaPapel(bool) { LinhaRelatorioGerencial(QStringLiteral("\n\n\n"), 0); }
void TFscECFClass::LeituraMFDSerial(const QDateTime&, const QDateTime&, QStringList&, TFscECFTipoDocumentoSet)
{
    ErroNaoImplementado(QStringLiteral("LeituraMFDSerial"));
}
void TFscECFClass::LeituraMFDSerial(int, int, QStringList&, TFscECFTipoDocumentoSet)
{
    ErroNaoImplementado(QStringLiteral("LeituraMFDSerial"));
}
void TFscECFClass::LeituraMemoriaFiscal(const QDateTime&, const QDateTime&, bool) { ErroNaoImplementado(QStringLiteral("LeituraMemoriaFiscal")); }
void TFscECFClass::LeituraMemoriaFiscal(int, int, bool) { ErroNaoImplementado(QStringLiteral("LeituraMemoriaFiscal")); }
void TFscECFClass::LeituraMemoriaFiscalSerial(const QDateTime&, const QDateTime&, QStringList&, bool)
{
    ErroNaoImplementado(QStringLiteral("LeituraMemoriaFiscalSerial"));
}
void TFscECFClass::LeituraMemoriaFiscalSerial(int, int, QStringList&, bool)
{
    ErroNaoImplementado(QStringLiteral("LeituraMemoriaFiscalSerial"));
}
void TFscECFClass::ImprimeCheque(const QString&, Money, const QString&, const QString&, const QDateTime&, const QString&)
{
    LancaErro(EFscECFCMDInvalido(fmt(QStringLiteral("Rotina de Impressão de Cheques não implementada para Impressora %s "), {NomeModelo()})));
}
void TFscECFClass::CancelaImpressaoCheque() { ErroNaoImplementado(QStringLiteral("CancelaImpressaoCheque")); }
QString TFscECFClass::LeituraCMC7()
{
    LancaErro(EFscECFCMDInvalido(fmt(QStringLiteral("Rotina de Leitura de CMC7 de Cheques não implementada para Impressora %s "), {NomeModelo()})));
    return {};
}
void TFscECFClass::MudaHorarioVerao() { ErroNaoImplementado(QStringLiteral("MudaHorarioVerao")); }
void TFscECFClass::MudaHorarioVerao(bool) { ErroNaoImplementado(QStringLiteral("MudaHorarioVerao(EHorarioVerao: Boolean)")); }
void TFscECFClass::MudaArredondamento(bool) { ErroNaoImplementado(QStringLiteral("MudaArredondamento")); }
void TFscECFClass::ImpactoAgulhas(int)
{
    LancaErro(EFscECFCMDInvalido(fmt(QStringLiteral("A Impressora %s não permite ajustar o Impacto das Agulhas"), {NomeModelo()})));
}
void TFscECFClass::IdentificaPAF(const QString&, const QString&) { ErroNaoImplementado(QStringLiteral("IdentificaPAF")); }
void TFscECFClass::EspelhoMFD_DLL(const QDateTime&, const QDateTime&, const QString&, TFscECFTipoDocumentoSet)
{
    ErroNaoImplementado(QStringLiteral("EspelhoMFD_DLL"));
}
void TFscECFClass::EspelhoMFD_DLL(int, int, const QString&, TFscECFTipoDocumentoSet)
{
    ErroNaoImplementado(QStringLiteral("EspelhoMFD_DLL"));
}

void TFscECFClass::ArquivosMFD_DLL(const QDateTime& dataInicial, const QDateTime& dataFinal, const QString& pasta,
                                   const QString& numSerie)
{
    const QString serie = numSerie.isEmpty() ? NumSerie() : numSerie;
    // An empty folder stays empty, since adding a slash would turn it into the root directory.
    const QString dir = pasta.isEmpty() || pasta.endsWith(u'/') ? pasta : pasta + u'/';
    QDate d = dataInicial.date();
    // Writes one file per day, both ends included, so a range of three days gives three files. The
    // test comes last, so the first day is written even when the final date is earlier.
    do {
        const QString nome = dir + TFscECF::MontaNomeArquivoCAT52(SiglaFabricante, serie, d);
        ArquivoMFD_DLL(QDateTime(d, QTime(0, 0)), QDateTime(d, QTime(0, 0)), nome, 1u << 18, 6);
        d = d.addDays(1);
    } while (d <= dataFinal.date());
}

// Finds the date and time of the last software version listed in the fiscal memory report. Where
// the section or a usable line is missing, the result is an invalid QDateTime and not an error.
QDateTime TFscECFClass::DataHoraSB()
{
    bool ok = false;
    // A counter that cannot be read as a number falls back to 1, so the report covers a single
    // reduction in either case.
    int crz = NumCRZ().trimmed().toInt(&ok);
    if (!ok)
        crz = 1;
    QStringList linhas;
    LeituraMemoriaFiscalSerial(crz, crz, linhas, false);
    static const QRegularExpression versao(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d"));
    int i = 0;
    while (i < linhas.size() && !linhas[i].contains(QLatin1String("SOFTWARE B")))
        ++i;
    QString ultima;
    // Starts on the line after the heading. If the heading was not found, the index is already
    // past the end and the loop does not run.
    for (++i; i < linhas.size(); ++i) {
        const QString t = linhas[i].trimmed();
        // Blank lines are skipped up to the first version line; after it, a blank or any other
        // line ends the section.
        if (t.isEmpty() && ultima.isEmpty())
            continue;
        // Version lines begin with three pairs of digits separated by dots, like 01.00.01. They
        // are overwritten one after another, so the last one remains.
        if (!versao.match(t.left(8)).hasMatch())
            break;
        ultima = linhas[i];
    }
    if (ultima.isEmpty())
        return {};
    // The version has neither slash nor colon, so the first of each lies in the date and in the
    // time. With the slash at 12 the date is columns 10 to 19, and with the colon at 24 the time
    // is columns 22 to 29.
    const int barra = int(ultima.indexOf(u'/')), doisPontos = int(ultima.indexOf(u':'));
    // Covers a missing mark, which gives -1, and one too near the start to have two digits before
    // it.
    if (barra < 2 || doisPontos < 2)
        return {};
    return QDateTime::fromString(ultima.mid(barra - 2, 10) + u' ' + ultima.mid(doisPontos - 2, 8),
                                 QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

void TFscECFClass::ArquivoMF_Binario_DLL(const QString&) { ErroNaoImplementado(QStringLiteral("ArquivoMF_Binario_DLL")); }
void TFscECFClass::ArquivoMFD_DLL(const QDateTime&, const QDateTime&, const QString&, TFscECFTipoDocumentoSet, int)
{
    ErroNaoImplementado(QStringLiteral("ArquivoMFD_DLL"));
}
void TFscECFClass::ArquivoMFD_DLL(int, int, const QString&, TFscECFTipoDocumentoSet, int, int)
{
    ErroNaoImplementado(QStringLiteral("ArquivoMFD_DLL"));
}
void TFscECFClass::ArquivoMFD_Binario_DLL(const QString&, const QString&, const QString&, const QString&)
{
    ErroNaoImplementado(QStringLiteral("ArquivoMFD_Binario_DLL"));
}
void TFscECFClass::DecodificaTexto(QChar, const QString&, QString&) { ErroNaoImplementado(QStringLiteral("DecodificaTexto")); }
void TFscECFClass::ProgramarBitmapPromocional(int, const QString&, int)
{
    ErroNaoImplementado(QStringLiteral("ProgramarBitmapPromocional"));
}

QString TFscECFClass::RetornaInfoECF(const QString&) { ErroNaoImplementado(QStringLiteral("RetornaInfoECF")); }

// Judges by the stored m_estado and does not call Estado(), so the answer is as recent as the last
// update of that field. A free printer is the one state that passes.
bool TFscECFClass::TestaPodeAbrirCupom()
{
    QString msg;
    switch (m_estado) {
    case TFscECFEstado::estLivre: return true;
    case TFscECFEstado::estNaoInicializada: msg = QStringLiteral("Impressora nao foi Inicializada (Ativo = false)"); break;
    case TFscECFEstado::estVenda: msg = QStringLiteral("Cupom Fiscal aberto"); break;
    case TFscECFEstado::estBloqueada: msg = QStringLiteral("Reduçao Z de hoje já emitida, ECF bloqueado até as 00:00"); break;
    case TFscECFEstado::estRequerZ:
        msg = QStringLiteral("Redução Z de dia anterior não emitida.\n Imprima uma Redução Z para poder vender");
        break;
    case TFscECFEstado::estRequerX:
        msg = fmt(QStringLiteral("A impressora %s requer Leitura X todo inicio de dia.\n Imprima uma Leitura X para poder vender"),
                  {NomeModelo()});
        break;
    // Takes the remaining states, among them an open payment or report and the unknown state that
    // Ativar sets.
    default:
        msg = fmt(QStringLiteral("Estado da impressora %s  é \r\n %s (não é Livre) "), {NomeModelo(), EstadoToStr(m_estado)});
    }
    LancaErro(EFscECFCMDInvalido(msg));
    return false;
}

// Tries to bring the printer back to the free state, first with the step that fits the current
// state and then with general closing attempts. Errors of those attempts are dropped, so a caller
// that needs a free printer must check Estado() afterwards.
void TFscECFClass::CorrigeEstadoErro(bool reducaoZ)
{
    switch (Estado()) {
    case TFscECFEstado::estVenda:
    case TFscECFEstado::estPagamento: CancelaCupom(0); break;
    case TFscECFEstado::estRelatorio: FechaRelatorio(); break;
    case TFscECFEstado::estBloqueada:
        LancaErro(EFscECFCMDInvalido(QStringLiteral("Reduçao Z de hoje já emitida, ECF bloqueado até as 00:00")));
        break;
    case TFscECFEstado::estRequerZ:
        // A Z reduction closes the day, so it is issued just when the caller allows it.
        if (reducaoZ) {
            try {
                ReducaoZ(QDateTime::currentDateTime());
            } catch (...) {
                // An open coupon can stand in the way of the reduction, so it is cancelled and the
                // reduction is tried once more.
                try {
                    CancelaCupom(0);
                    ReducaoZ(QDateTime::currentDateTime());
                } catch (...) {
                }
            }
        }
        break;
    case TFscECFEstado::estRequerX: LeituraX(); break;
    case TFscECFEstado::estNaoFiscal: CancelaNaoFiscal(); break;
    default: break;
    }
    for (const auto& step : std::initializer_list<std::function<void()>>{
             [this] { FechaNaoFiscal(QString(), 0); }, [this] { CancelaNaoFiscal(); }, [this] { FechaRelatorio(); }}) {
        // The state is read again before each attempt, so the sequence stops as soon as one has
        // worked.
        if (Estado() == TFscECFEstado::estLivre)
            break;
        try {
            step();
        } catch (...) {
        }
    }
}

// Translates the opening and closing tags separately and leaves the content as it is. For "<B>"
// the tag is lowered to "<b>" and the closing one is built as "</" plus "b>".
QString TFscECFClass::TraduzTagBloco(const QString& tag, const QString& conteudo)
{
    const QString t = tag.toLower();
    return TraduzTag(t) + conteudo + TraduzTag(QStringLiteral("</") + t.mid(1));
}

bool TFscECFClass::ContemTagBarras(const QString& texto) const
{
    // Opening tags are compared in lower case exactly, so text with "<EAN13>" is not recognized
    // unless it was lowered before.
    for (const char* t : {"<ean8>", "<ean13>", "<std>", "<inter>", "<code11>", "<code39>", "<code93>", "<code128>",
                          "<upca>", "<upce>", "<codabar>", "<msi>", "<code128a>", "<code128b>", "<code128c>", "<qrcode>"})
        if (texto.contains(QLatin1String(t)))
            return true;
    return false;
}

// Texts at the driver's level are byte strings: each character holds one
// byte of the printer's code page.
QString TFscECFClass::CodificaPaginaDeCodigo(const QString& texto) const
{
    // Without a code page, or with one the converter does not know, accents are removed so that
    // the text stays readable on the printer.
    if (PaginaDeCodigo == 0)
        return fscecf::TiraAcentos(texto);
    QStringEncoder enc(QStringLiteral("IBM%1").arg(PaginaDeCodigo).toLatin1().constData());
    if (!enc.isValid())
        return fscecf::TiraAcentos(texto);
    const QByteArray bytes = enc.encode(texto);
    // Each encoded byte becomes the character with the same number. With page 850, "ç" is byte 135
    // and travels as character 135 until TransmitirComando's toLatin1 turns it back into that
    // byte.
    return QString::fromLatin1(bytes);
}

// Reverses CodificaPaginaDeCodigo for text from the printer. Without a usable code page the text
// comes back unchanged, and accents removed on the way out are not restored.
QString TFscECFClass::DecodificaPaginaDeCodigo(const QString& texto) const
{
    if (PaginaDeCodigo == 0)
        return texto;
    QStringDecoder dec(QStringLiteral("IBM%1").arg(PaginaDeCodigo).toLatin1().constData());
    if (!dec.isValid())
        return texto;
    return dec.decode(texto.toLatin1());
}
