/*
 * Puts one printer interface in front of interchangeable drivers: calls go to m_driver, which is
 * either owned through m_driverProprio or borrowed from a linked virtual printer. A typical
 * document method cleans its arguments, labels the operation with SetComando, sends it through
 * Guarda with the before and error events, then updates the daily record (m_rfd), the auxiliary
 * file (m_aac) and the paper mirror before raising the after event. Model, port and links are set
 * up first and Ativar follows, since the model and the companion links refuse to change while
 * m_ativo is true.
 */
#include "devices/FscECF.h"
#include "core/SystemTexts.h"

#include "devices/FscRFD.h"

#include "devices/FscAAC.h"
#include "devices/FscECFDaruma.h"
#include "devices/FscECFFiscNET.h"
#include "devices/FscECFVirtual.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <utility>

namespace fscecf {
QString Format(const QString& pattern, const QStringList& args);
}

namespace {

// Only trailing white space goes; leading spaces stay, because they may indent a printed line.
QString trimRight(QString s)
{
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

// Turns the two accepted line separators into a plain line feed. For example "a|b\r\nc" becomes
// three lines, while a carriage return standing alone is left as it is.
QString lineFeeds(QString s)
{
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(u'|', u'\n');
    return s;
}

// Used for the operation texts handed to SetComando, where true shows as -1 and false as 0. The
// driver itself receives the real bool.
QString boolArg(bool b) { return b ? QStringLiteral("-1") : QStringLiteral("0"); }

// A driver for the models whose protocols this suite does not speak: it
// reports its model and refuses every command.
class TFscECFSemProtocolo : public TFscECFClass {
public:
    // The model name is all that sets one of these drivers apart from another; the behaviour is
    // inherited from TFscECFClass.
    TFscECFSemProtocolo(TFscECF* owner, const QString& nome) : TFscECFClass(owner) { SetNomeModelo(nome); }
};

// Indexed by the numeric value of TFscECFModelo, so the order must follow the enumeration. There
// are 18 entries, 0 to 17, which is why TrocaDriver sends values above 17 to the base driver
// before it reads this table.
const char* const kModelNames[] = {"", "NaoFiscal", "Bematech", "Sweda", "Daruma", "Schalter", "Mecaf",
                                   "Yanco", "DataRegis", "Urano", "ICash", "Quattro", "FiscNET", "Epson",
                                   "NCR", "SwedaSTX", "EscECF", "ECFVirtual"};

} // namespace

// Starts with a base driver, so m_driver can be dereferenced from the first setter call on, before
// a model is chosen. m_driver is a plain alias; ownership sits in m_driverProprio.
TFscECF::TFscECF()
{
    m_device.SetPorta(QStringLiteral("COM1"));
    m_driverProprio = std::make_unique<TFscECFClass>(this);
    m_driver = m_driverProprio.get();
    MemoParams = MemoParamsPadrao();
}

// Takes things down in dependency order: first the printer is deactivated while its driver exists,
// then the companions are unlinked, and the driver goes last.
TFscECF::~TFscECF()
{
    // A destructor must not let an exception out, so a failing port or printer is ignored here and
    // the unlinking below still takes place.
    try {
        Desativar();
    } catch (...) {
    }
    // the links go without the setters' checks: a printer that would not
    // deactivate still lets its companions go
    if (TFscRFD* rfd = std::exchange(m_rfd, nullptr); rfd && rfd->ECF() == this)
        rfd->SetECF(nullptr);
    // The member is emptied before the virtual printer is told. Should it call back into
    // SetECFVirtual(nullptr) or ECFVirtualRemovido, both find nothing to do and no driver is
    // swapped in the middle of the destruction.
    if (TFscECFVirtual* v = std::exchange(m_virtual, nullptr); v && v->ECF() == this)
        v->SetECF(nullptr);
    // The alias may point at the virtual printer's driver, which is not owned here, so it is only
    // forgotten. The reset that follows destroys a driver only when this object owns one.
    m_driver = nullptr;
    m_driverProprio.reset();
}

// Names the operation about to run and drops the bytes sent and received by the previous one.
// Because it overwrites the label, a method that reads a value halfway (Subtotal, NumCupom,
// Estado) has to set its own text again before it sends its command.
void TFscECF::SetComando(const QString& texto)
{
    m_driver->OperacaoLog = texto;
    m_driver->ComandoEnviado.clear();
    m_driver->RespostaComando.clear();
}

// Keeps the label of an operation already named, so a lookup made inside a larger command, such as
// AchaFPGIndice inside EfetuaPagamento, does not replace the outer text or clear its sent and
// received bytes.
void TFscECF::SetComandoSeVazio(const QString& texto)
{
    if (m_driver->OperacaoLog.isEmpty())
        SetComando(texto);
}

// ------------------------------------------------------------ settings

void TFscECF::SetTimeOut(int s) { m_driver->SetTimeOut(s); }

// The waiting message may not start later than the time-out ends. With a time-out of 3, a request
// for 10 is stored as 3; with a time-out of 0 the requested value is stored unchanged. The limit
// is applied only at this moment, so the time-out has to be set first.
void TFscECF::SetTempoInicioMsg(int s) { m_driver->TempoInicioMsg = qMin(s, TimeOut() > 0 ? TimeOut() : s); }

// Records the name without talking to the printer. A changed name raises m_operadorAlterado, and
// the next Ativar then sends it; IdentificaOperador is the call that sends it at once.
void TFscECF::SetOperador(const QString& op)
{
    if (op != m_driver->Operador)
        m_operadorAlterado = true;
    m_driver->Operador = op;
}

void TFscECF::SetDecimaisPreco(int d)
{
    if (d < 0 || d > 3)
        throw EFscECFErro(QStringLiteral("Valor de DecimaisPreco deve estar entre 0-3"));
    m_driver->DecimaisPreco = d;
}

void TFscECF::SetDecimaisQtd(int d)
{
    if (d < 0 || d > 4)
        throw EFscECFErro(QStringLiteral("Valor de DecimaisQtd deve estar entre 0-4"));
    m_driver->DecimaisQtd = d;
}

// Choosing the virtual model needs a linked virtual printer. TrocaDriver itself accepts that model
// without one, because SetECFVirtual and ECFVirtualRemovido use it to fall back to a base driver
// when the link goes away.
void TFscECF::SetModelo(TFscECFModelo value)
{
    if (value == m_modelo)
        return;
    if (m_ativo)
        throw EFscECFErro(QStringLiteral("Não é possível mudar o Modelo com o ECF Ativo"));
    if (value == TFscECFModelo::ecfECFVirtual && !m_virtual)
        throw EFscECFErro(QStringLiteral("FscECF.ECFVirtual não foi atribuido"));
    TrocaDriver(value);
}

// Replaces the driver and carries the user's settings over. Everything is copied into locals
// first, since the old driver may be destroyed halfway. A new setting that should survive a change
// of model must be added twice: to the copies above and to the assignments below.
void TFscECF::TrocaDriver(TFscECFModelo value)
{
    // This reference is valid only until m_driverProprio is reset below; nothing may be read
    // through it after that.
    const TFscECFClass& o = *m_driver;
    const bool reTentar = o.ReTentar, controlePorta = o.ControlePorta, bloqueia = o.BloqueiaMouseTeclado,
               exibe = o.ExibeMensagem, arredondaQtd = o.ArredondaPorQtd, arredondaMFD = o.ArredondaItemMFD,
               descricaoGrande = o.DescricaoGrande, ignorarTags = o.IgnorarTagsFormatacao;
    const int timeOut = o.TimeOut(), intervalo = o.IntervaloAposComando, pausa = o.PausaRelatorio,
              linhas = o.LinhasEntreCupons, maxBuffer = o.MaxLinhasBuffer, decPreco = o.DecimaisPreco,
              decQtd = o.DecimaisQtd, inicioMsg = o.TempoInicioMsg, poucoPapel = o.MsgPoucoPapel;
    const QString msgAguarde = o.MsgAguarde, msgTrabalhando = o.MsgTrabalhando, operador = o.Operador,
                  msgRelatorio = o.MsgRelatorio, arqLog = o.ArqLOG;
    auto onMsgAguarde = o.OnMsgAguarde;
    auto onMsgPoucoPapel = o.OnMsgPoucoPapel;
    auto onMsgRetentar = o.OnMsgRetentar;
    auto onAguardando = o.OnAguardandoRespostaChange;
    auto onGravarLog = o.OnGravarLog;
    const bool cupomMania = o.InfoRodapeCupom.CupomMania, minasLegal = o.InfoRodapeCupom.MinasLegal,
               paraibaLegal = o.InfoRodapeCupom.ParaibaLegal, nlImprimir = o.InfoRodapeCupom.NotaLegalDF.Imprimir,
               nlCredito = o.InfoRodapeCupom.NotaLegalDF.ProgramaDeCredito,
               restImprimir = o.InfoRodapeCupom.Restaurante.Imprimir;
    const QString md5 = o.InfoRodapeCupom.MD5();

    // The alias is cleared before the owner is reset, so it does not point at a destroyed driver
    // while the new one is being built.
    m_driver = nullptr;
    m_driverProprio.reset();
    // The virtual printer's driver is borrowed: m_driverProprio stays empty, and the settings
    // below are written into the driver that the virtual printer owns.
    if (value == TFscECFModelo::ecfECFVirtual && m_virtual)
        m_driver = &m_virtual->Driver();
    else if (value == TFscECFModelo::ecfECFVirtual)
        m_driverProprio = std::make_unique<TFscECFClass>(this);   // until a virtual printer is linked
    else if (value == TFscECFModelo::ecfFiscNET)
        m_driverProprio = std::make_unique<TFscECFFiscNET>(this);
    else if (value == TFscECFModelo::ecfDaruma)
        m_driverProprio = std::make_unique<TFscECFDaruma>(this);
    else if (value == TFscECFModelo::ecfNenhum || quint8(value) > 17)
        m_driverProprio = std::make_unique<TFscECFClass>(this);
    else
        m_driverProprio = std::make_unique<TFscECFSemProtocolo>(this, QLatin1String(kModelNames[quint8(value)]));
    // With an owned driver the alias is taken from it here; with a borrowed one it was already set
    // above and must be kept.
    if (m_driverProprio)
        m_driver = m_driverProprio.get();

    TFscECFClass& n = *m_driver;
    n.ReTentar = reTentar;
    n.ControlePorta = controlePorta;
    // The time-out comes before the message start, because SetTempoInicioMsg limits its value by
    // the time-out in force. In the reverse order the limit would come from the new driver's own
    // default.
    SetTimeOut(timeOut);
    n.IntervaloAposComando = intervalo;
    SetTempoInicioMsg(inicioMsg);
    // Goes through the setter on purpose: when the new driver holds a different operator,
    // m_operadorAlterado is raised and the name is sent to the printer at the next activation.
    SetOperador(operador);
    n.MsgAguarde = msgAguarde;
    n.MsgTrabalhando = msgTrabalhando;
    n.MsgRelatorio = msgRelatorio;
    n.PausaRelatorio = pausa;
    n.LinhasEntreCupons = linhas;
    n.MaxLinhasBuffer = maxBuffer;
    n.ArredondaPorQtd = arredondaQtd;
    n.ArredondaItemMFD = arredondaMFD;
    SetDecimaisPreco(decPreco);
    n.ArqLOG = arqLog;
    SetDecimaisQtd(decQtd);
    n.ExibeMensagem = exibe;
    n.BloqueiaMouseTeclado = bloqueia;
    n.MsgPoucoPapel = poucoPapel;
    n.OnMsgAguarde = onMsgAguarde;
    n.OnMsgPoucoPapel = onMsgPoucoPapel;
    n.OnMsgRetentar = onMsgRetentar;
    n.OnAguardandoRespostaChange = onAguardando;
    n.OnGravarLog = onGravarLog;
    n.DescricaoGrande = descricaoGrande;
    n.IgnorarTagsFormatacao = ignorarTags;
    n.InfoRodapeCupom.SetMD5(md5);
    n.InfoRodapeCupom.CupomMania = cupomMania;
    n.InfoRodapeCupom.MinasLegal = minasLegal;
    n.InfoRodapeCupom.ParaibaLegal = paraibaLegal;
    n.InfoRodapeCupom.NotaLegalDF.Imprimir = nlImprimir;
    n.InfoRodapeCupom.NotaLegalDF.ProgramaDeCredito = nlCredito;
    n.InfoRodapeCupom.Restaurante.Imprimir = restImprimir;
    m_modelo = value;
}

// ------------------------------------------------------------ activation

void TFscECF::Ativar()
{
    // A second call on an active component does nothing, so callers need not test the state first.
    if (m_ativo)
        return;
    if (m_modelo == TFscECFModelo::ecfNenhum)
        throw EFscECFErro(QStringLiteral("Modelo não definido"));
    if (m_modelo == TFscECFModelo::ecfECFVirtual && !m_virtual)
        throw EFscECFErro(QStringLiteral("FscECF.ECFVirtual não foi atribuido"));
    if (Porta().isEmpty() || Porta().toLower() == QLatin1String("procurar")) {
        // the virtual printer has no port to look for
        if (m_modelo == TFscECFModelo::ecfECFVirtual)
            throw EFscECFErro(QStringLiteral("Porta não definida"));
        // The search calls Ativar again for each candidate port. Those inner calls see a concrete
        // port name and so skip this branch, and m_procurandoPorta stops a search from starting
        // inside another.
        AcharPorta(3);
    }
    m_driver->Ativar();
    // Set only after the driver has started, so a driver that throws leaves the component
    // inactive. The reads that follow already run in the active state.
    m_ativo = true;
    // Another printer may be connected since the last activation, so the serial number is read
    // afresh when the auxiliary file next needs it.
    m_numSerieCache.clear();
    const TFscECFEstado e = Estado();
    // The printer may still have a coupon open from before, for example after the program was
    // restarted. The mirror's item number, subtotal and paid amount are then taken from the
    // printer, so the next item or payment continues from the right figures.
    if (e == TFscECFEstado::estVenda || e == TFscECFEstado::estPagamento) {
        ItemBobina = NumUltimoItem();
        SubtotalBobina = Subtotal();
        TotalPagoBobina = TotalPago();
    }
    if (BobinaEmUso())
        CarregaParametrosBobina();
    // The daily record is left out for the non-fiscal and the virtual model, and for a printer
    // with MFD when the record is set to ignore those.
    if (m_rfd && m_modelo != TFscECFModelo::ecfNaoFiscal && m_modelo != TFscECFModelo::ecfECFVirtual
        && !(PossuiMFD() && m_rfd->IgnoraEcfMfd)) {
        try {
            m_rfd->Ativar();
        } catch (...) {
            // Without its daily record the printer must not stay in use, so the activation is
            // undone as a whole before the error goes on to the caller.
            Desativar();
            throw;
        }
    }
    // the operator goes to the printer once the daily record is running
    if (m_operadorAlterado) {
        // A refused operator name does not undo the activation. IdentificaOperador clears
        // m_operadorAlterado only after the driver has accepted the name, so the next activation
        // tries again.
        try {
            IdentificaOperador(Operador());
        } catch (...) {
        }
    }
}

// Links both sides. The member is changed before either partner is told, so a partner that calls
// back with the same pointer meets the equality test at the top and the two setters cannot call
// each other endlessly.
void TFscECF::SetRFD(TFscRFD* rfd)
{
    if (rfd == m_rfd)
        return;
    if (m_ativo)
        throw EFscECFErro(QStringLiteral("Não é possível mudar FscECF.RFD com o componente ativo"));
    TFscRFD* antigo = m_rfd;
    m_rfd = rfd;
    if (antigo && antigo->ECF() == this)
        antigo->SetECF(nullptr);
    if (rfd && rfd->ECF() != this)
        rfd->SetECF(this);
}

void TFscECF::SetECFVirtual(TFscECFVirtual* virtualEcf)
{
    if (virtualEcf == m_virtual)
        return;
    if (m_ativo)
        throw EFscECFErro(QStringLiteral("Não é possível mudar FscECF.ECFVirtual com o componente ativo"));
    // The previous partner is remembered because it may be unlinked only after the driver swap:
    // TrocaDriver still reads the settings out of the old virtual printer's driver.
    TFscECFVirtual* antigo = m_virtual;
    m_virtual = virtualEcf;
    // on the virtual model the driver is the linked virtual printer's (none
    // linked: the component's own base driver, which refuses activation)
    if (m_modelo == TFscECFModelo::ecfECFVirtual)
        TrocaDriver(TFscECFModelo::ecfECFVirtual);
    if (antigo && antigo->ECF() == this)
        antigo->SetECF(nullptr);
    if (virtualEcf && virtualEcf->ECF() != this)
        virtualEcf->SetECF(this);
}

// Lets a daily record drop the link from its side. It has no check for the active state and simply
// forgets the pointer; a record that is not the linked one changes nothing.
void TFscECF::RFDRemovido(TFscRFD* rfd)
{
    if (m_rfd == rfd)
        m_rfd = nullptr;
}

// Must be called while the virtual printer's driver still exists, since TrocaDriver copies the
// settings out of it. Afterwards the component works with its own base driver and keeps the
// virtual model selected.
void TFscECF::ECFVirtualRemovido(TFscECFVirtual* virtualEcf)
{
    if (m_virtual != virtualEcf)
        return;
    m_virtual = nullptr;
    if (m_modelo == TFscECFModelo::ecfECFVirtual && m_driver == &virtualEcf->Driver()) {
        // The state is just switched off, without a Desativar command, because the driver that
        // would carry it out is being taken away.
        m_ativo = false;
        TrocaDriver(TFscECFModelo::ecfECFVirtual);
    }
}

bool TFscECF::RFDAtivo() const { return m_rfd && m_rfd->Ativo(); }

// Closes the driver first and the daily record second. If the driver throws, m_ativo stays true
// and the record is not touched, so the call can be repeated.
void TFscECF::Desativar()
{
    if (!m_ativo)
        return;
    SetComando(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QStringLiteral(" Desativar"));
    m_driver->Desativar();
    m_ativo = false;
    if (m_rfd)
        m_rfd->Desativar();
}

// Tries the candidate ports one after another by really activating the printer on each. On success
// the component is left active on the port found and the result is true; otherwise the old port
// name is put back and the result is false. Time-out and retry setting are restored on each way
// out, including an exception.
bool TFscECF::AcharPorta(int timeOut)
{
    if (m_procurandoPorta)
        return false;
    m_driver->RegistraLog(QStringLiteral("AcharPorta( ") + QString::number(timeOut) + QStringLiteral(" )"));
    if (m_modelo == TFscECFModelo::ecfNenhum)
        throw EFscECFErro(QStringLiteral("Modelo não definido"));
    if (m_modelo == TFscECFModelo::ecfNaoFiscal)
        throw EFscECFErro(fscecf::Format(QStringLiteral("Modelo: %s não consegue efetuar busca automática de Porta"),
                                         {ModeloStr()})
                          + QStringLiteral("\r\nFavor definir a Porta Ex: (COM1, LPT1, /dev/lp0, etc)"));
    // These three are changed during the search. The retry is switched off so that a silent port
    // fails once instead of asking the user again, and a time-out of 0 in the argument keeps the
    // current one.
    const QString portaAnterior = Porta();
    const int timeOutAnterior = TimeOut();
    const bool reTentarAnterior = ReTentar();
    m_procurandoPorta = true;
    SetReTentar(false);
    if (timeOut != 0)
        SetTimeOut(timeOut);
    m_driver->FormMsgPodeExibir = false;
    bool achou = false;
    try {
        m_driver->ExecutaComFormMsg([&] {
            QStringList portas;
            // A port already named is the only one tried; the system's list is used when the name
            // is empty or "procurar".
            if (!Porta().isEmpty() && Porta().toLower() != QLatin1String("procurar"))
                portas << Porta();
            else
                portas = TFscDevice::AcharPortasSeriais();
            for (const QString& p : portas) {
                // The loop goes on only while EstadoFormMsg is 1. It is tested before each port
                // and again after the message is shown, so a cancelled search does not open one
                // more port.
                if (achou || m_driver->EstadoFormMsg != 1)
                    break;
                try {
                    Desativar();
                    // A failed attempt leaves m_ativo false, so the component's own Desativar
                    // returns at once. The device is therefore closed separately, or the port
                    // opened by that attempt could not be swapped for the next.
                    m_device.Desativar();
                    SetPorta(p);
                    QString texto = fscecf::Format(QStringLiteral("Procurando por ECF: %s na porta: %s "), {ModeloStr(), p});
                    if (m_driver->ExibeMensagem || m_driver->BloqueiaMouseTeclado)
                        texto += QStringLiteral(" Pressione <C> para cancelar");
                    m_driver->MostraMensagem(texto);
                    if (m_driver->EstadoFormMsg != 1)
                        break;
                    // A port that does not answer shows up as an exception, which the empty
                    // handler below turns into trying the next one. The flag is set only when the
                    // whole activation has succeeded.
                    Ativar();
                    achou = true;
                } catch (...) {
                }
            }
            if (!achou) {
                QThread::msleep(200);
                // The port name carries the outcome out of the search: "abortado" marks a
                // cancelled one and an empty name one without a result. Both end up empty further
                // down and count as not found.
                SetPorta(m_driver->EstadoFormMsg == 3 ? QStringLiteral("abortado") : QString());
            }
        }, u'C');
    } catch (...) {
        m_driver->FormMsgPodeExibir = true;
        m_procurandoPorta = false;
        SetTimeOut(timeOutAnterior);
        SetReTentar(reTentarAnterior);
        Desativar();
        SetPorta(portaAnterior);
        throw;
    }
    // The marker must not survive as a port name, or the test for a non-empty name that follows
    // would report a cancelled search as a success.
    if (Porta() == QLatin1String("abortado"))
        SetPorta(QString());
    const bool result = !Porta().isEmpty();
    m_driver->FormMsgPodeExibir = true;
    m_procurandoPorta = false;
    SetTimeOut(timeOutAnterior);
    SetReTentar(reTentarAnterior);
    if (!result) {
        Desativar();
        SetPorta(portaAnterior);
    }
    return result;
}

// The name is stored and the pending flag cleared only after the driver has accepted the command.
// When it throws, the old name stays and a pending change remains pending.
void TFscECF::IdentificaOperador(const QString& nome)
{
    SetComando(QStringLiteral("IdentificaOperador(") + nome + u')');
    m_driver->IdentificaOperador(nome);
    m_driver->Operador = nome;
    m_operadorAlterado = false;
}

QString TFscECF::RetornaInfoECF(const QString& registrador)
{
    SetComando(QStringLiteral("RetornaInfoECF(") + registrador + u')');
    return m_driver->RetornaInfoECF(registrador);
}

// Gives 0 to 9 as digits and 10 to 35 as A to Z: 10 becomes character 65, "A". Larger values are
// held at 35, "Z".
QChar TFscECF::DigitoBase36(int n)
{
    if (n >= 0 && n <= 9)
        return QChar(u'0' + n);
    return QChar(55 + qMin(n, 35));
}

// Builds a name of eight characters, a dot and three date digits in base 36. Code "BE", serial
// "123" and 15 May 2023 give "BE100123.F5N": the code is filled with 1 to three characters, the
// serial with leading zeros to five, then day 15 is F, month 5 is 5 and year 23 is N.
QString TFscECF::MontaNomeArquivoCAT52(const QString& codigo, const QString& numSerie, const QDate& data)
{
    const QString c = codigo.leftJustified(3, u'1', true);
    const QString s = numSerie.right(5).trimmed().rightJustified(5, u'0');
    return c + s + u'.' + DigitoBase36(data.day()) + DigitoBase36(data.month()) + DigitoBase36(data.year() % 100);
}

// ------------------------------------------------------------ read-outs

#define READ_IF_UNSET(Type, Name)             \
    Type TFscECF::Name()                      \
    {                                         \
        SetComandoSeVazio(QStringLiteral(#Name)); \
        return m_driver->Name();              \
    }
// Unlike the variant above, this one overwrites the operation label. A caller in the middle of its
// own command has to save OperacaoLog before such a read and set it again afterwards.
#define READ_ALWAYS(Type, Name)               \
    Type TFscECF::Name()                      \
    {                                         \
        SetComando(QStringLiteral(#Name));    \
        return m_driver->Name();              \
    }
// Money read-outs also replace the label, and their result passes through Arredonda2. The two
// names are separate because a driver method can be spelled differently, as with Subtotal and
// SubTotal.
#define READ_MONEY(Name, DriverName)          \
    Money TFscECF::Name()                     \
    {                                         \
        SetComando(QStringLiteral(#Name));    \
        return fscecf::Arredonda2(m_driver->DriverName()); \
    }

// The choice of macro matters here: the entries with READ_IF_UNSET can be used inside another
// operation without touching its label, which is what VerificarECFnoAAC does with NumSerie.
READ_IF_UNSET(QDateTime, DataHora)
READ_IF_UNSET(QString, NumCupom)
READ_IF_UNSET(QString, NumECF)
READ_IF_UNSET(QString, NumLoja)
READ_IF_UNSET(QString, NumSerie)
READ_ALWAYS(QString, NumSerieMFD)
READ_ALWAYS(QString, NumVersao)
READ_ALWAYS(QString, NumCRO)
READ_ALWAYS(QString, NumCCF)
READ_ALWAYS(QString, NumGNF)
READ_ALWAYS(QString, NumGRG)
READ_ALWAYS(QString, NumCDC)
READ_ALWAYS(QString, NumCFC)
READ_ALWAYS(QString, NumGNFC)
READ_ALWAYS(QString, NumCRZ)
READ_ALWAYS(QString, NumCFD)
READ_ALWAYS(QString, NumNCN)
READ_ALWAYS(QString, NumCCDC)
READ_ALWAYS(QString, NumCOOInicial)
READ_IF_UNSET(QDateTime, DataMovimento)
READ_IF_UNSET(QDateTime, DataHoraUltimaReducaoZ)
READ_IF_UNSET(TFscECFTipoDocumento, TipoUltimoDocumento)
READ_IF_UNSET(QString, DadosUltimaReducaoZ)
READ_ALWAYS(int, NumUltimoItem)
READ_MONEY(Subtotal, SubTotal)
READ_MONEY(TotalPago, TotalPago)
READ_MONEY(VendaBruta, VendaBruta)
READ_MONEY(TotalAcrescimos, TotalAcrescimos)
READ_MONEY(TotalCancelamentos, TotalCancelamentos)
READ_MONEY(TotalCancelamentosEmAberto, TotalCancelamentosEmAberto)
READ_MONEY(TotalDescontos, TotalDescontos)
READ_MONEY(TotalSubstituicaoTributaria, TotalSubstituicaoTributaria)
READ_MONEY(TotalNaoTributado, TotalNaoTributado)
READ_MONEY(TotalIsencao, TotalIsencao)
READ_MONEY(TotalNaoFiscal, TotalNaoFiscal)
READ_MONEY(TotalAcrescimosISSQN, TotalAcrescimosISSQN)
READ_MONEY(TotalCancelamentosISSQN, TotalCancelamentosISSQN)
READ_MONEY(TotalDescontosISSQN, TotalDescontosISSQN)
READ_MONEY(TotalIsencaoISSQN, TotalIsencaoISSQN)
READ_MONEY(TotalNaoTributadoISSQN, TotalNaoTributadoISSQN)
READ_MONEY(TotalSubstituicaoTributariaISSQN, TotalSubstituicaoTributariaISSQN)
READ_MONEY(TotalAcrescimosOPNF, TotalAcrescimosOPNF)
READ_MONEY(TotalCancelamentosOPNF, TotalCancelamentosOPNF)
READ_MONEY(TotalDescontosOPNF, TotalDescontosOPNF)

QString TFscECF::CNPJ()
{
    SetComandoSeVazio(QStringLiteral("CNPJ"));
    return m_driver->CNPJ().trimmed();
}

QString TFscECF::IE()
{
    SetComandoSeVazio(QStringLiteral("IE"));
    return m_driver->IE().trimmed();
}

// The total must be readable when the paper has run out, so the paper check is suspended for this
// one read and put back on both the normal and the error path.
Money TFscECF::GrandeTotal()
{
    SetComandoSeVazio(QStringLiteral("GrandeTotal"));
    const bool old = m_driver->IgnorarSemPapel;
    m_driver->IgnorarSemPapel = true;
    try {
        const Money v = fscecf::Arredonda2(m_driver->GrandeTotal());
        m_driver->IgnorarSemPapel = old;
        return v;
    } catch (...) {
        m_driver->IgnorarSemPapel = old;
        throw;
    }
}

// An MFD printer also counts as rounding when the driver is set to round items for it, even if the
// driver's own answer is no.
bool TFscECF::Arredonda()
{
    SetComandoSeVazio(QStringLiteral("Arredonda"));
    return m_driver->Arredonda() || (PossuiMFD() && m_driver->ArredondaItemMFD);
}

// Asks the printer for its state, with the paper check suspended, and raises OnChangeEstado only
// when the answer differs from the last one seen. It replaces the operation label, so callers
// inside a command must set theirs again.
TFscECFEstado TFscECF::Estado()
{
    const bool old = m_driver->IgnorarSemPapel;
    m_driver->IgnorarSemPapel = true;
    TFscECFEstado e = TFscECFEstado::estDesconhecido;
    // The destructor writes the state to the log and restores the paper check on each way out. It
    // holds a reference to e, so it logs the value read, or estDesconhecido when the read threw.
    struct Final {
        TFscECF* c;
        const TFscECFEstado& e;
        bool old;
        ~Final()
        {
            c->m_driver->RegistraLog(QStringLiteral("  ") + EstadoToStr(e));
            c->m_driver->IgnorarSemPapel = old;
        }
    } final{this, e, old};
    SetComando(QStringLiteral("Estado"));
    e = m_driver->Estado();
    if (e != m_ultimoEstado) {
        const TFscECFEstado anterior = m_ultimoEstado;
        // The new state is stored before the event is raised, so a handler that calls Estado again
        // does not get the same change reported twice.
        m_ultimoEstado = e;
        if (OnChangeEstado)
            OnChangeEstado(anterior, e);
    }
    return e;
}

// ------------------------------------------------------------ tables

TFscECFFormasPagamento& TFscECF::FormasPagamento() { SetComando(QStringLiteral("FormasPagamento")); return m_driver->FormasPagamento(); }
TFscECFRelatoriosGerenciais& TFscECF::RelatoriosGerenciais() { SetComando(QStringLiteral("RelatoriosGerenciais")); return m_driver->RelatoriosGerenciais(); }
TFscECFComprovantesNaoFiscais& TFscECF::ComprovantesNaoFiscais() { SetComando(QStringLiteral("ComprovantesNaoFiscais")); return m_driver->ComprovantesNaoFiscais(); }
TFscECFUnidadesMedida& TFscECF::UnidadesMedida() { SetComando(QStringLiteral("UnidadesMedida")); return m_driver->UnidadesMedida(); }
void TFscECF::CarregaAliquotas() { SetComando(QStringLiteral("CarregaAliquotas")); m_driver->CarregaAliquotas(); }
void TFscECF::LerTotaisAliquota() { SetComando(QStringLiteral("LerTotaisAliquota")); m_driver->LerTotaisAliquota(); }
void TFscECF::CarregaTotalizadoresNaoTributados() { SetComando(QStringLiteral("CarregaTotalizadoresNaoTributados")); m_driver->CarregaTotalizadoresNaoTributados(); }
void TFscECF::LerTotaisFormaPagamento() { SetComando(QStringLiteral("LerTotaisFormaPagamento")); m_driver->LerTotaisFormaPagamento(); }
void TFscECF::LerTotaisComprovanteNaoFiscal() { SetComando(QStringLiteral("LerTotaisComprovanteNaoFiscal")); m_driver->LerTotaisComprovanteNaoFiscal(); }

// Reloads the list and then converts the descriptions from the printer's code page, in place in
// the driver's own list. The conversion belongs to a fresh load; applied to the same entries again
// it would decode text already decoded. The list pointer may be null after the load.
void TFscECF::CarregaFormasPagamento()
{
    SetComando(QStringLiteral("CarregaFormasPagamento"));
    m_driver->CarregaFormasPagamento();
    if (m_driver->m_formas)
        for (auto& p : *m_driver->m_formas)
            p.Descricao = m_driver->DecodificaPaginaDeCodigo(p.Descricao);
}

void TFscECF::CarregaRelatoriosGerenciais()
{
    SetComando(QStringLiteral("CarregaRelatoriosGerenciais"));
    m_driver->CarregaRelatoriosGerenciais();
    if (m_driver->m_relatorios)
        for (auto& r : *m_driver->m_relatorios)
            r.Descricao = m_driver->DecodificaPaginaDeCodigo(r.Descricao);
}

void TFscECF::CarregaComprovantesNaoFiscais()
{
    SetComando(QStringLiteral("CarregaComprovantesNaoFiscais"));
    m_driver->CarregaComprovantesNaoFiscais();
    if (m_driver->m_cnfs)
        for (auto& c : *m_driver->m_cnfs)
            c.Descricao = m_driver->DecodificaPaginaDeCodigo(c.Descricao);
}

void TFscECF::CarregaUnidadesMedida()
{
    SetComando(QStringLiteral("CarregaUnidadesMedida"));
    m_driver->CarregaUnidadesMedida();
    if (m_driver->m_unidades)
        for (auto& u : *m_driver->m_unidades)
            u.Descricao = m_driver->DecodificaPaginaDeCodigo(u.Descricao);
}

// Gives null when no payment form has this index, which callers test before using it. The label is
// kept if one is set, so the search can run within a payment.
const TFscECFFormaPagamento* TFscECF::AchaFPGIndice(const QString& indice)
{
    const QString i = indice.trimmed();
    SetComandoSeVazio(QStringLiteral("AchaFPGIndice( ") + i + QStringLiteral(" )"));
    return m_driver->AchaFPGIndice(i);
}

// Works like AchaFPGIndice, for the non-fiscal receipts: the index is trimmed and null means not
// found.
const TFscECFComprovanteNaoFiscal* TFscECF::AchaCNFIndice(const QString& indice)
{
    const QString i = indice.trimmed();
    SetComandoSeVazio(QStringLiteral("AchaCNFIndice( ") + i + QStringLiteral(" )"));
    return m_driver->AchaCNFIndice(i);
}

// ------------------------------------------------------------ tags

QString TFscECF::DecodificarTagsFormatacao(const QString& texto, bool codificarPagina)
{
    // The code page conversion comes before the tags are replaced. Done afterwards it would also
    // convert the control characters that the driver supplies for the tags.
    QString t = codificarPagina ? m_driver->CodificaPaginaDeCodigo(texto) : texto;
    const int cols = Colunas();
    static const QStringList blocos = {QStringLiteral("ad"), QStringLiteral("ae"), QStringLiteral("ce"),
                                       QStringLiteral("ean8"), QStringLiteral("ean13"), QStringLiteral("std"),
                                       QStringLiteral("inter"), QStringLiteral("code11"), QStringLiteral("code39"),
                                       QStringLiteral("code93"), QStringLiteral("code128"), QStringLiteral("upca"),
                                       QStringLiteral("upce"), QStringLiteral("codabar"), QStringLiteral("msi"),
                                       QStringLiteral("code128a"), QStringLiteral("code128b"),
                                       QStringLiteral("code128c"), QStringLiteral("qrcode")};
    // Each block tag is handled over the whole text before the next one is looked at. An opening
    // tag without its closing tag ends the work for that name and stays in the text.
    for (const QString& b : blocos) {
        const QString open = u'<' + b + u'>', close = QStringLiteral("</") + b + u'>';
        int from = 0;
        for (;;) {
            const int s = int(t.indexOf(open, from));
            if (s < 0)
                break;
            const int e = int(t.indexOf(close, s + open.size()));
            if (e < 0)
                break;
            const QString conteudo = t.mid(s + open.size(), e - s - open.size());
            QString r = m_driver->IgnorarTagsFormatacao ? conteudo : m_driver->TraduzTagBloco(open, conteudo);
            // A result equal to the content means the driver did nothing with the tag, or tags are
            // being ignored. Alignment is then made with spaces; the other block tags just lose
            // their markers.
            if (r == conteudo && (b == u"ad" || b == u"ae" || b == u"ce")) {
                // Cutting to the line width first keeps falta from going negative, as it is used
                // as a length below.
                QString c = conteudo.left(cols);
                const int falta = cols - int(c.size());
                if (b == u"ad")
                    r = QString(falta, u' ') + c;
                else if (b == u"ae")
                    r = c + QString(falta, u' ');
                else {
                    // An odd number of spaces puts the extra one on the left. With 10 columns and
                    // "abc", 7 are missing: 3.5 rounds to 4 on the left, and 3 remain for the
                    // right.
                    const int left = int(std::lround(falta / 2.0));
                    r = QString(left, u' ') + c + QString(falta - left, u' ');
                }
            }
            t.replace(s, e + close.size() - s, r);
            // The search continues behind the inserted text, so the result of one replacement is
            // not examined again for the same tag, and the loop ends even if that result contains
            // the tag.
            from = s + int(r.size());
        }
    }
    static const QStringList simples = {
        QStringLiteral("<e>"), QStringLiteral("</e>"), QStringLiteral("<a>"), QStringLiteral("</a>"),
        QStringLiteral("<n>"), QStringLiteral("</n>"), QStringLiteral("<s>"), QStringLiteral("</s>"),
        QStringLiteral("<c>"), QStringLiteral("</c>"), QStringLiteral("<i>"), QStringLiteral("</i>"),
        QStringLiteral("</fn>"), QStringLiteral("</linha_simples>"), QStringLiteral("</linha_dupla>"),
        QStringLiteral("</pular_linhas>")};
    for (const QString& tag : simples) {
        if (!t.contains(tag))
            continue;
        QString r = m_driver->IgnorarTagsFormatacao ? QString() : m_driver->TraduzTag(tag);
        // An empty translation normally removes the tag. The two rulers and the line skip are
        // still produced, from plain characters, even when formatting tags are ignored: with 40
        // columns a simple ruler is 40 hyphens.
        if (r.isEmpty()) {
            if (tag == u"</linha_simples>")
                r = QString(cols, u'-');
            else if (tag == u"</linha_dupla>")
                r = QString(cols, u'=');
            else if (tag == u"</pular_linhas>")
                r = QString(m_driver->LinhasEntreCupons, u'\n');
        }
        t.replace(tag, r);
    }
    return t;
}

// ------------------------------------------------------------ documents

void TFscECF::Guarda(const std::function<void()>& antes, const std::function<void()>& chamada,
                     const std::function<void(bool&)>& onError)
{
    // The before event runs outside the try block. A handler can thus stop the operation by
    // throwing, and that exception reaches the caller without going through the error event.
    if (antes)
        antes();
    try {
        chamada();
    } catch (const EFscECFErro&) {
        if (!onError)
            throw;
        // The handler decides: if it sets the flag, the error ends here and the calling method
        // goes on with its later steps as after a normal command. If the flag stays false, the
        // original exception is thrown again. Exceptions of other types never reach the handler.
        bool tratado = false;
        onError(tratado);
        if (!tratado)
            throw;
    }
}

void TFscECF::SubtotalizaCupom(Money descontoAcrescimo, const QString& mensagemRodape)
{
    const Money valor = fscecf::Arredonda2(descontoAcrescimo);
    // Kept beyond this call, because FechaCupom prints this message when it is given none of its
    // own.
    m_mensagemRodape = lineFeeds(mensagemRodape);
    SetComando(QStringLiteral("SubtotalizaCupom( ") + fscecf::FloatToStr(valor) + QStringLiteral(" , ")
               + m_mensagemRodape + QStringLiteral(" )"));
    const QString comando = m_driver->OperacaoLog;
    Money novoSubtotal;
    if (BobinaEmUso()) {
        // Worked out before the command, while the printer still reports the old subtotal: 100.00
        // with a discount of -5.00 gives 95.00. Subtotal() replaces the label, so the saved text
        // is set again right after.
        novoSubtotal = valor + Subtotal();
        SetComando(comando);
    }
    RecarregaAAC();
    Guarda([&] { if (OnAntesSubtotalizaCupom) OnAntesSubtotalizaCupom(valor, mensagemRodape); },
           [&] { m_driver->SubtotalizaCupom(valor, m_mensagemRodape); }, OnErrorSubtotalizaCupom);
    // Only a surcharge leads to a new grand total being written to the auxiliary file; a discount
    // or a zero leaves the file alone.
    if (valor.isPositive())
        AtualizarGTnoAAC();
    if (RFDAtivo())
        m_rfd->SubTotalizaCupom(valor);
    if (BobinaEmUso()) {
        SubtotalBobina = novoSubtotal;
        BlocoSubtotalBobina(valor);
    }
    if (OnDepoisSubtotalizaCupom)
        OnDepoisSubtotalizaCupom(valor, m_mensagemRodape);
}

void TFscECF::EfetuaPagamento(const QString& codFormaPagto, Money valor, const QString& observacao,
                              bool imprimeVinculado, int codMeioPagamento)
{
    const QString cod = codFormaPagto.trimmed();
    // The remark has to be a single line. Breaks are removed without a space in their place, so
    // "a", line feed, "b" is sent as "ab".
    QString obs = trimRight(observacao);
    obs.remove(u'\r');
    obs.remove(u'\n');
    const Money v = fscecf::Arredonda2(valor);
    SetComando(QStringLiteral("EfetuaPagamento( ") + cod + QStringLiteral(" , ") + fscecf::FloatToStr(v)
               + QStringLiteral(" , ") + obs + QStringLiteral(", ") + boolArg(imprimeVinculado) + QStringLiteral(", ")
               + QString::number(codMeioPagamento) + QStringLiteral(" )"));
    const QString comando = m_driver->OperacaoLog;
    Money novoPago;
    if (BobinaEmUso()) {
        // The paid amount is read before the payment is sent: 30.00 already paid plus 20.00 now
        // gives 50.00 for the mirror. Reading it afterwards would count the new payment twice.
        novoPago = v + TotalPago();
        SetComando(comando);
    }
    RecarregaAAC();
    // Index and linked-receipt permission are checked before the printer receives anything, so a
    // wrong form leaves the open coupon as it was. The entry also supplies the description for the
    // daily record and the mirror.
    const TFscECFFormaPagamento* fpg = AchaFPGIndice(cod);
    if (!fpg)
        throw EFscECFErro(fscecf::Format(QStringLiteral("Forma de Pagamento: %s inválida"), {cod}));
    if (imprimeVinculado && !fpg->PermiteVinculado)
        throw EFscECFErro(fscecf::Format(QStringLiteral("Forma de Pagamento: %s \nnão permite Cupom Vinculado"), {cod}));
    Guarda([&] { if (OnAntesEfetuaPagamento) OnAntesEfetuaPagamento(cod, v, obs, imprimeVinculado); },
           [&] { m_driver->EfetuaPagamento(cod, v, obs, imprimeVinculado, codMeioPagamento); }, OnErrorEfetuaPagamento);
    if (RFDAtivo())
        m_rfd->EfetuaPagamento(fpg->Descricao, v);
    if (BobinaEmUso()) {
        TotalPagoBobina = novoPago;
        BlocoPagamentoBobina(fpg->Descricao, obs, v);
    }
    if (OnDepoisEfetuaPagamento)
        OnDepoisEfetuaPagamento(cod, v, obs, imprimeVinculado);
}

void TFscECF::FechaCupom(const QString& observacao, int indiceBMP)
{
    // A message given here takes precedence; otherwise the one left by SubtotalizaCupom is used.
    QString obs = observacao.isEmpty() ? m_mensagemRodape : observacao;
    TFscECFConsumidor& c = m_driver->Consumidor;
    if (!c.SemPendencia()) {
        QString consumidor;
        if (!c.CPF_CNPJ.isEmpty())
            consumidor += QStringLiteral("|CPF/CNPJ consumidor: ") + c.CPF_CNPJ;
        if (!c.Nome.isEmpty())
            consumidor += QStringLiteral("|Nome: ") + c.Nome;
        if (!c.Endereco.isEmpty())
            consumidor += QStringLiteral("|Endereco: ") + c.Endereco;
        // Consumer data goes into the closing message unless ConsumidorPeloECF is set. In that
        // case the message is left alone and only the mirror gets these lines, so that it still
        // shows the consumer.
        if (!m_driver->ConsumidorPeloECF) {
            obs += consumidor;
        } else if (BobinaEmUso()) {
            consumidor.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            consumidor.replace(u'|', u'\n');
            AdicionaLinhasBobina(
                fscecf::QuebraLinhas(m_driver->DecodificaPaginaDeCodigo(consumidor).trimmed(), ColunasBobina, 8));
        }
    }
    // The pair is replaced before the single carriage return; the other way round each "\r\n"
    // would turn into two line feeds and print an empty line.
    obs.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    obs.replace(u'\r', u'\n');
    obs.replace(u'|', u'\n');
    const QString textos = MontaTextosRodape().trimmed();
    // The footer texts stand before the message. When the driver limits the lines, the limit
    // applied below counts both together, so long footer texts leave less room for the message.
    if (!textos.isEmpty())
        obs = textos + u'\n' + obs;
    if (m_driver->MaxLinhasRodape > 0)
        obs = fscecf::QuebraLinhas(obs, Colunas(), m_driver->MaxLinhasRodape);
    SetComando(QStringLiteral("FechaCupom( ") + obs + QStringLiteral(" )"));
    RecarregaAAC();
    // Tags are translated only for the driver. The before event and the mirror work with the text
    // that still carries them.
    Guarda([&] { if (OnAntesFechaCupom) OnAntesFechaCupom(obs, indiceBMP); },
           [&] { m_driver->FechaCupom(DecodificarTagsFormatacao(obs, true), indiceBMP); }, OnErrorFechaCupom);
    if (RFDAtivo())
        m_rfd->FechaCupom();
    if (BobinaEmUso()) {
        OperacaoBobina = QStringLiteral("fechacupom");
        AdicionaLinhasBobina(fscecf::QuebraLinhas(obs, ColunasBobina, m_driver->MaxLinhasRodape) + QStringLiteral("\r\n")
                             + RodapeBobina);
    }
    if (OnDepoisFechaCupom)
        OnDepoisFechaCupom(m_driver->DecodificaPaginaDeCodigo(obs), indiceBMP);
    // Message, consumer and footer data belong to one coupon and are cleared last. If closing
    // throws, they are still there and the call can be repeated; once closed, they must not show
    // up on the next coupon.
    m_mensagemRodape.clear();
    m_driver->Consumidor.Zera();
    m_driver->InfoRodapeCupom.Zera();
}

void TFscECF::AbreNaoFiscal(const QString& cpfCnpj, const QString& nome, const QString& endereco)
{
    SetComando(QStringLiteral("AbreNaoFiscal( ") + cpfCnpj + u',' + nome + u',' + endereco + QStringLiteral(" )"));
    // Forces the check that follows to read the serial number from the printer again, so a printer
    // exchanged since the last document is noticed.
    m_numSerieCache.clear();
    // Throws when the auxiliary file does not accept this printer, before the open command is
    // sent, so no document has to be cancelled.
    VerificarECFnoAAC();
    if (RFDAtivo())
        m_rfd->VerificaParametros();
    Guarda([&] { if (OnAntesAbreNaoFiscal) OnAntesAbreNaoFiscal(cpfCnpj, nome, endereco); },
           [&] { m_driver->AbreNaoFiscal(cpfCnpj, nome, endereco); }, OnErrorAbreNaoFiscal);
    if (RFDAtivo())
        m_rfd->Documento(QStringLiteral("CN"));
    if (BobinaEmUso()) {
        OperacaoBobina = QStringLiteral("abrenaofiscal");
        NovoDocumentoBobina();
        if (!cpfCnpj.trimmed().isEmpty()) {
            AdicionaLinhasBobina((QStringLiteral("CPF/CNPJ Consumidor: ") + cpfCnpj).left(ColunasBobina));
            AdicionaLinhasBobina(QStringLiteral("<hr>"));
        }
        TituloBobina(QStringLiteral("CUPOM NAO FISCAL"));
    }
    if (OnDepoisAbreNaoFiscal)
        OnDepoisAbreNaoFiscal(cpfCnpj, nome, endereco);
}

void TFscECF::RegistraItemNaoFiscal(const QString& codCNF, Money valor, const QString& obs)
{
    const QString cod = codCNF.trimmed();
    const Money v = fscecf::Arredonda2(valor);
    const QString o = trimRight(obs);
    SetComando(QStringLiteral("RegistraItemNaoFiscal( ") + cod + QStringLiteral(" , ") + fscecf::FloatToStr(v)
               + QStringLiteral(" , ") + o + QStringLiteral(" )"));
    // An unknown receipt is refused before anything is sent. The lookup keeps the operation label
    // set above.
    const TFscECFComprovanteNaoFiscal* cnf = AchaCNFIndice(cod);
    if (!cnf)
        throw EFscECFErro(fscecf::Format(QStringLiteral("Comprovante não fiscal: %s inválido"), {cod}));
    // A copy, so the mirror line below does not depend on the list entry staying in place while
    // the command runs.
    const QString descricao = cnf->Descricao;
    m_driver->RegistraItemNaoFiscal(cod, v, o);
    AtualizarGTnoAAC();
    if (BobinaEmUso()) {
        // The mirror numbers the items itself, in three digits: the seventh item appears as 007.
        // The count rises only after the driver has accepted the item.
        ++ItemBobina;
        QString linha = QStringLiteral("<table width=100%><tr><td align=left>")
                        + QStringLiteral("%1").arg(ItemBobina, 3, 10, QLatin1Char('0')) + QStringLiteral("  ") + descricao
                        + QStringLiteral("</td><td align=right>") + v.format(u"#,###,##0.00")
                        + QStringLiteral("</td></tr></table>");
        if (!o.trimmed().isEmpty())
            linha += QStringLiteral("\n") + o;
        AdicionaLinhasBobina(linha);
    }
}

void TFscECF::SubtotalizaNaoFiscal(Money descontoAcrescimo, const QString& mensagemRodape)
{
    const Money valor = fscecf::Arredonda2(descontoAcrescimo);
    // Stored for FechaNaoFiscal, which falls back to it when it is called without a message.
    m_mensagemRodape = lineFeeds(mensagemRodape);
    SetComando(QStringLiteral("SubtotalizaNaoFiscal( ") + fscecf::FloatToStr(valor) + QStringLiteral(" , ")
               + m_mensagemRodape + QStringLiteral(" )"));
    Guarda([&] { if (OnAntesSubtotalizaNaoFiscal) OnAntesSubtotalizaNaoFiscal(valor, mensagemRodape); },
           [&] { m_driver->SubtotalizaNaoFiscal(valor, m_mensagemRodape); }, OnErrorSubtotalizaNaoFiscal);
    if (valor.isPositive())
        AtualizarGTnoAAC();
    if (BobinaEmUso())
        BlocoSubtotalBobina(valor);
    if (OnDepoisSubtotalizaNaoFiscal)
        OnDepoisSubtotalizaNaoFiscal(valor, mensagemRodape);
}

void TFscECF::EfetuaPagamentoNaoFiscal(const QString& codFormaPagto, Money valor, const QString& observacao,
                                       bool imprimeVinculado)
{
    const QString cod = codFormaPagto.trimmed();
    QString obs = trimRight(observacao);
    obs.remove(u'\r');
    obs.remove(u'\n');
    const Money v = fscecf::Arredonda2(valor);
    SetComando(QStringLiteral("EfetuaPagamentoNaoFiscal( ") + cod + QStringLiteral(" , ") + fscecf::FloatToStr(v)
               + QStringLiteral(" , ") + obs + QStringLiteral(", ") + boolArg(imprimeVinculado) + QStringLiteral(" )"));
    // As in EfetuaPagamento, the form and its permission are checked before the command, so a
    // refused payment does not reach the printer.
    const TFscECFFormaPagamento* fpg = AchaFPGIndice(cod);
    if (!fpg)
        throw EFscECFErro(fscecf::Format(QStringLiteral("Forma de Pagamento: %s inválida"), {cod}));
    if (imprimeVinculado && !fpg->PermiteVinculado)
        throw EFscECFErro(fscecf::Format(QStringLiteral("Forma de Pagamento: %s \nnão permite Cupom Vinculado"), {cod}));
    Guarda([&] { if (OnAntesEfetuaPagamentoNaoFiscal) OnAntesEfetuaPagamentoNaoFiscal(cod, v, obs, imprimeVinculado); },
           [&] { m_driver->EfetuaPagamentoNaoFiscal(cod, v, obs, imprimeVinculado); },
           OnErrorEfetuaPagamentoNaoFiscal);
    if (RFDAtivo())
        m_rfd->EfetuaPagamento(fpg->Descricao, v);
    if (BobinaEmUso())
        BlocoPagamentoBobina(fpg->Descricao, obs, v);
    if (OnDepoisEfetuaPagamentoNaoFiscal)
        OnDepoisEfetuaPagamentoNaoFiscal(cod, v, obs, imprimeVinculado);
}

void TFscECF::FechaNaoFiscal(const QString& observacao, int indiceBMP)
{
    // Takes the message of the preceding SubtotalizaNaoFiscal when none is given, and works on a
    // copy, so clearing m_mensagemRodape below does not affect the mirror or the after event.
    QString obs = trimRight(observacao.isEmpty() ? m_mensagemRodape : observacao);
    obs = lineFeeds(obs);
    SetComando(QStringLiteral("FechaNaoFiscal( ") + obs + QStringLiteral(" )"));
    Guarda([&] { if (OnAntesFechaNaoFiscal) OnAntesFechaNaoFiscal(obs, indiceBMP); },
           [&] { m_driver->FechaNaoFiscal(DecodificarTagsFormatacao(obs, true), indiceBMP); }, OnErrorFechaNaoFiscal);
    m_mensagemRodape.clear();
    m_driver->Consumidor.Zera();
    m_driver->InfoRodapeCupom.Zera();
    if (BobinaEmUso()) {
        OperacaoBobina = QStringLiteral("fechanaofiscal");
        AdicionaLinhasBobina(fscecf::QuebraLinhas(obs, ColunasBobina, 8) + QStringLiteral("\r\n") + RodapeBobina);
    }
    if (OnDepoisFechaNaoFiscal)
        OnDepoisFechaNaoFiscal(m_driver->DecodificaPaginaDeCodigo(obs), indiceBMP);
}

void TFscECF::CancelaNaoFiscal()
{
    SetComando(QStringLiteral("CancelaNaoFiscal"));
    TFscECFEstado estado = TFscECFEstado::estDesconhecido;
    Money subtotal;
    QString coo;
    // State, subtotal and number are read before the cancellation, as they describe the document
    // that is about to go. They are needed for the mirror only, so without one the printer is not
    // asked. The label is set again because these reads replace it.
    if (BobinaEmUso()) {
        estado = Estado();
        subtotal = Subtotal();
        coo = QStringLiteral("%1").arg(NumCupom().trimmed().toInt(), 6, 10, QLatin1Char('0'));
        SetComando(QStringLiteral("CancelaNaoFiscal"));
    }
    Guarda(OnAntesCancelaNaoFiscal, [&] { m_driver->CancelaNaoFiscal(); }, OnErrorCancelaNaoFiscal);
    if (RFDAtivo())
        m_rfd->Documento(QStringLiteral("NC"));
    if (BobinaEmUso()) {
        OperacaoBobina = QStringLiteral("CancelaNaoFiscal");
        // If no non-fiscal document was open, the cancellation concerns a finished one: the mirror
        // starts a new document and names the number and value cancelled. If one was open, the
        // cancelled title is simply added to it.
        if (estado != TFscECFEstado::estNaoFiscal)
            NovoDocumentoBobina();
        TituloBobina(QStringLiteral("* COMPROVANTE NÃO-FISCAL *"));
        TituloBobina(QStringLiteral("***      CANCELADO     ***"));
        if (estado != TFscECFEstado::estNaoFiscal) {
            AdicionaLinhasBobina(QStringLiteral("<table width=100%><tr><td align=left>COO do CNF Cancelado:</td>"
                                                "<td align=right><b>")
                                 + coo + QStringLiteral("</b></td></tr></table><br><br>"));
            AdicionaLinhasBobina(QStringLiteral("<table width=100%><tr><td align=left>Valor da Operacao  R$:</td>"
                                                "<td align=right><b>")
                                 + subtotal.format(u"#,###,##0.00") + QStringLiteral("</b></td></tr></table><br><br>"));
        }
        AdicionaLinhasBobina(RodapeBobina);
    }
    if (OnDepoisCancelaNaoFiscal)
        OnDepoisCancelaNaoFiscal();
}

int TFscECF::EstornaCCD(bool estornarTodos)
{
    SetComando(QStringLiteral("EstornaCCD( ") + boolArg(estornarTodos) + QStringLiteral(" )"));
    RecarregaAAC();
    int coo = 0;
    // The last number is read before the reversal, because it is the start for the numbers written
    // to the mirror afterwards.
    if (BobinaEmUso()) {
        const QString comando = m_driver->OperacaoLog;
        coo = NumCupom().trimmed().toInt();
        SetComando(comando);
    }
    // Stays 0 when the error event declares a failure handled, so the mirror then gets no reversal
    // blocks and the caller receives 0.
    int n = 0;
    Guarda(OnAntesCancelaNaoFiscal, [&] { n = m_driver->EstornaCCD(estornarTodos); }, OnErrorCancelaNaoFiscal);
    if (RFDAtivo())
        m_rfd->Documento(QStringLiteral("NC"));
    if (BobinaEmUso()) {
        OperacaoBobina = QStringLiteral("EstornaCCD");
        for (int i = 1; i <= n; ++i) {
            TituloBobina(QStringLiteral("*** ESTORNO de CCD  ****"));
            // Counts back from the number read beforehand: with 120 and three reversals the blocks
            // show 000120, 000119 and 000118.
            AdicionaLinhasBobina(QStringLiteral("       COO: ") + QStringLiteral("%1").arg(coo - i + 1, 6, 10, QLatin1Char('0')));
            AdicionaLinhasBobina(RodapeBobina);
        }
    }
    if (OnDepoisCancelaNaoFiscal)
        OnDepoisCancelaNaoFiscal();
    return n;
}

void TFscECF::AbreRelatorioGerencial(int indice)
{
    SetComando(QStringLiteral("AbreRelatorioGerencial"));
    m_numSerieCache.clear();
    VerificarECFnoAAC();
    // Remembered so that EnviaPecasRelatorio can open the same report again if the printer has
    // closed it in the meantime.
    m_indiceUltimoRelatorio = indice;
    if (RFDAtivo())
        m_rfd->VerificaParametros();
    // The error event also takes the report index, so it is wrapped to fit Guarda. The wrapper is
    // made only when a handler exists; otherwise an empty function is passed, which tells Guarda
    // to let the error through.
    Guarda([&] { if (OnAntesAbreRelatorioGerencial) OnAntesAbreRelatorioGerencial(indice); },
           [&] { m_driver->AbreRelatorioGerencial(indice); },
           OnErrorAbreRelatorioGerencial ? std::function<void(bool&)>([&](bool& t) { OnErrorAbreRelatorioGerencial(t, indice); })
                                         : std::function<void(bool&)>());
    if (RFDAtivo())
        m_rfd->Documento(QStringLiteral("RG"));
    if (BobinaEmUso()) {
        OperacaoBobina = QStringLiteral("abrerelatoriogerencial");
        NovoDocumentoBobina();
        TituloBobina(QStringLiteral("RELATORIO GERENCIAL"));
    }
    if (OnDepoisAbreRelatorioGerencial)
        OnDepoisAbreRelatorioGerencial(indice);
}

// Sends one piece and recovers from a report that is no longer open. After an error the state is
// read: a free printer means the report was closed, so it is opened again and the same piece is
// sent once more. In any other state the first error's text is thrown.
void TFscECF::EnviaPecasRelatorio(const QString& peca, int indiceBMP)
{
    const QString comando = QStringLiteral("LinhaRelatorioGerencial( \"") + peca + QStringLiteral("\", ")
                            + QString::number(indiceBMP) + QStringLiteral(" )");
    SetComando(comando);
    try {
        m_driver->LinhaRelatorioGerencial(peca, indiceBMP);
    } catch (const EFscECFErro& e) {
        const QString msg = e.Message();
        const int old = TimeOut();
        // The state is read with a time-out of at least 5, so 3 is raised to 5 and 8 stays 8. The
        // old value is restored on the normal path and in the handler.
        SetTimeOut(qMax(old, 5));
        TFscECFEstado est = TFscECFEstado::estDesconhecido;
        try {
            est = Estado();
            if (est == TFscECFEstado::estLivre) {
                // Goes through the full opening method, so its events, the daily record and the
                // mirror see a new report. The label is set again afterwards, because opening
                // replaced it.
                AbreRelatorioGerencial(m_indiceUltimoRelatorio);
                SetComando(comando);
                m_driver->LinhaRelatorioGerencial(peca, indiceBMP);
            }
        } catch (...) {
            SetTimeOut(old);
            throw;
        }
        SetTimeOut(old);
        if (est != TFscECFEstado::estLivre)
            throw EFscECFErro(msg);
    }
}

void TFscECF::LinhaRelatorioGerencial(const QString& linha, int indiceBMP)
{
    const int max = m_driver->MaxLinhasBuffer;
    if (BobinaEmUso())
        OperacaoBobina = QStringLiteral("linharelatoriogerencial");
    // Without a buffer limit the text goes to the driver in one call, neither wrapped nor divided
    // here.
    if (max == 0) {
        SetComando(QStringLiteral("LinhaRelatorioGerencial( \"") + linha + QStringLiteral("\", ")
                   + QString::number(indiceBMP) + QStringLiteral(" )"));
        m_driver->LinhaRelatorioGerencial(DecodificarTagsFormatacao(linha, true), indiceBMP);
        if (BobinaEmUso())
            AdicionaLinhasBobina(fscecf::QuebraLinhas(linha, ColunasBobina));
        return;
    }
    // Tags are translated and lines wrapped before the division, so a piece holds final printer
    // lines and no tag is cut in two.
    QString t = fscecf::QuebraLinhas(DecodificarTagsFormatacao(linha, true), Colunas(), 0);
    while (!t.isEmpty()) {
        int pos = -1, count = 0;
        // Finds the line feed that ends line number max. With a limit of 3, a text of seven lines
        // goes out as pieces of 3, 3 and 1; when fewer lines remain, pos stays -1 and the rest is
        // sent whole.
        for (int i = 0; i < t.size(); ++i)
            if (t.at(i) == u'\n' && ++count == max) {
                pos = i;
                break;
            }
        const QString peca = pos < 0 ? t : t.left(pos + 1);
        t = pos < 0 ? QString() : t.mid(pos + 1);
        EnviaPecasRelatorio(peca, indiceBMP);
    }
    if (BobinaEmUso())
        AdicionaLinhasBobina(fscecf::QuebraLinhas(linha, ColunasBobina));
}

void TFscECF::FechaRelatorio()
{
    SetComando(QStringLiteral("FechaRelatorio"));
    // The state before closing is needed only for the mirror. Reading it replaces the label, which
    // is why the label is set a second time.
    const TFscECFEstado antes = BobinaEmUso() ? Estado() : TFscECFEstado::estDesconhecido;
    SetComando(QStringLiteral("FechaRelatorio"));
    Guarda(OnAntesFechaRelatorio, [&] { m_driver->FechaRelatorio(); }, OnErrorFechaRelatorio);
    // The footer is added only if the state really changed, so closing when no report was open
    // leaves the mirror without a stray footer.
    if (BobinaEmUso() && Estado() != antes) {
        OperacaoBobina = QStringLiteral("fecharelatorio");
        AdicionaLinhasBobina(RodapeBobina);
    }
    if (OnDepoisFechaRelatorio)
        OnDepoisFechaRelatorio();
}

void TFscECF::AbreCupomVinculado(const QString& coo, const QString& codFormaPagto,
                                 const QString& codComprovanteNaoFiscal, Money valor)
{
    const Money v = fscecf::Arredonda2(valor);
    const QString fpg = codFormaPagto.trimmed(), cnf = codComprovanteNaoFiscal.trimmed();
    SetComando(QStringLiteral("AbreCupomVinculado( ") + coo + QStringLiteral(" , ") + fpg + QStringLiteral(" , ") + cnf
               + QStringLiteral(" , ") + fscecf::FloatToStr(v) + QStringLiteral(" )"));
    m_driver->AbreCupomVinculado(coo, fpg, cnf, v);
    if (RFDAtivo())
        m_rfd->Documento(QStringLiteral("CC"));
    if (BobinaEmUso()) {
        OperacaoBobina = QStringLiteral("abrecupomvinculado");
        NovoDocumentoBobina();
        TituloBobina(QStringLiteral("CUPOM VINCULADO"));
    }
}

void TFscECF::LinhaCupomVinculado(const QString& linha)
{
    // Zero means that the driver takes the text as a whole, the same convention as in
    // LinhaRelatorioGerencial.
    const int max = m_driver->MaxLinhasBuffer;
    if (BobinaEmUso())
        OperacaoBobina = QStringLiteral("linhacupomvinculado");
    if (max == 0) {
        SetComando(QStringLiteral("LinhaCupomVinculado( ") + linha + QStringLiteral(" )"));
        m_driver->LinhaCupomVinculado(DecodificarTagsFormatacao(linha, true));
        if (BobinaEmUso())
            AdicionaLinhasBobina(fscecf::QuebraLinhas(linha, ColunasBobina));
        return;
    }
    const QStringList linhas = fscecf::QuebraLinhas(DecodificarTagsFormatacao(linha, true), Colunas(), 0).split(u'\n');
    QString buffer;
    // Sends what has been gathered and empties the buffer, labelling each block with its own text
    // so that the log shows what went out with which command.
    auto envia = [&] {
        SetComando(QStringLiteral("LinhaCupomVinculado( ") + buffer + QStringLiteral(" )"));
        m_driver->LinhaCupomVinculado(buffer);
        buffer.clear();
    };
    for (int i = 0; i < linhas.size(); ++i) {
        buffer += linhas[i] + QStringLiteral("\r\n");
        if (i % max == 0)
            envia();
    }
    // Sends the lines left over when the loop ends between two blocks; an empty buffer must not
    // cause another command.
    if (!buffer.isEmpty())
        envia();
    if (BobinaEmUso())
        AdicionaLinhasBobina(fscecf::QuebraLinhas(linha, ColunasBobina));
}

void TFscECF::PulaLinhas(int numLinhas)
{
    SetComando(QStringLiteral("PulaLinhas( ") + QString::number(numLinhas) + QStringLiteral(" ) "));
    m_driver->PulaLinhas(numLinhas);
    if (BobinaEmUso()) {
        // the mirror feeds what the paper was fed (0: the lines between coupons)
        OperacaoBobina = QStringLiteral("pulalinhas");
        const int linhas = numLinhas == 0 ? m_driver->LinhasEntreCupons : numLinhas;
        if (linhas > 0)
            AdicionaLinhasBobina(QString(linhas, u'\n'));
    }
}

void TFscECF::CortaPapel(bool corteParcial)
{
    SetComando(QStringLiteral("CortaPapel"));
    m_driver->CortaPapel(corteParcial);
}

void TFscECF::LeituraMFDSerial(const QDateTime& dataInicial, const QDateTime& dataFinal, QStringList& linhas,
                               TFscECFTipoDocumentoSet tipos)
{
    // Refused before any command, since only printers with MFD can give this reading. The
    // overloads that write a file come through here too, so the check covers them.
    if (!PossuiMFD())
        throw EFscECFErro(QStringLiteral("ECF ") + ModeloStr() + QStringLiteral(" não é MFD"));
    SetComandoSeVazio(QStringLiteral("LeituraMFDSerial( ") + dataInicial.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                      + QStringLiteral(" , ") + dataFinal.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                      + QStringLiteral(" , Linhas) "));
    m_driver->LeituraMFDSerial(dataInicial, dataFinal, linhas, tipos);
    // The driver delivers the lines in the printer's code page. The conversion runs over the
    // entire list in place, so it should reach this point with nothing in it but this reading.
    for (QString& l : linhas)
        l = m_driver->DecodificaPaginaDeCodigo(l);
}

void TFscECF::LeituraMFDSerial(int cooInicial, int cooFinal, QStringList& linhas, TFscECFTipoDocumentoSet tipos)
{
    if (!PossuiMFD())
        throw EFscECFErro(QStringLiteral("ECF ") + ModeloStr() + QStringLiteral(" não é MFD"));
    SetComandoSeVazio(QStringLiteral("LeituraMFDSerial( ") + QString::number(cooInicial) + QStringLiteral(" , ")
                      + QString::number(cooFinal) + QStringLiteral(" , Linhas) "));
    m_driver->LeituraMFDSerial(cooInicial, cooFinal, linhas, tipos);
    for (QString& l : linhas)
        l = m_driver->DecodificaPaginaDeCodigo(l);
}

// Writes UTF-8 with "\r\n" after each line, the last one included, and replaces an existing file.
// Failure to open it or a short write is thrown as EFscECFErro with the system's reason.
void TFscECF::GravaLinhas(const QStringList& linhas, const QString& nomeArquivo)
{
    QFile f(nomeArquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFscECFErro(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(nomeArquivo, systemtexts::failureText(f.errorString())));
    QByteArray out;
    for (const QString& l : linhas)
        out += l.toUtf8() + "\r\n";
    if (f.write(out) != out.size())
        throw EFscECFErro(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(nomeArquivo, systemtexts::failureText(f.errorString())));
}

void TFscECF::LeituraMFDSerial(const QDateTime& dataInicial, const QDateTime& dataFinal, const QString& nomeArquivo,
                               TFscECFTipoDocumentoSet tipos)
{
    // The label with the file name is set first; the overload called below keeps a label that
    // already exists, so the log shows the file and not the list.
    SetComando(QStringLiteral("LeituraMFDSerial( ") + dataInicial.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
               + QStringLiteral(" , ") + dataFinal.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QStringLiteral(" , ")
               + nomeArquivo + QStringLiteral(" ) "));
    QStringList linhas;
    LeituraMFDSerial(dataInicial, dataFinal, linhas, tipos);
    // The file is touched only after the reading has succeeded, so a failed one leaves an existing
    // file unchanged.
    GravaLinhas(linhas, nomeArquivo);
}

void TFscECF::LeituraMFDSerial(int cooInicial, int cooFinal, const QString& nomeArquivo, TFscECFTipoDocumentoSet tipos)
{
    SetComando(QStringLiteral("LeituraMFDSerial( ") + QString::number(cooInicial) + QStringLiteral(" , ")
               + QString::number(cooFinal) + QStringLiteral(" , ") + nomeArquivo + QStringLiteral(" ) "));
    QStringList linhas;
    LeituraMFDSerial(cooInicial, cooFinal, linhas, tipos);
    GravaLinhas(linhas, nomeArquivo);
}

// ------------------------------------------------------------ auxiliary file

void TFscECF::SetAAC(TFscAAC* aac)
{
    if (aac == m_aac)
        return;
    if (m_ativo)
        throw EFscECFErro(QStringLiteral("Não é possível mudar FscECF.AAC com o componente ativo"));
    m_aac = aac;
}

// Takes in changes made to the auxiliary file from outside before a command relies on it; without
// a linked file it does nothing.
void TFscECF::RecarregaAAC()
{
    if (m_aac)
        m_aac->RecarregarSeAlterado();
}

// Compares the connected printer with the auxiliary file and throws if they do not agree; a
// component without such a file passes. The result -1 stands for an unknown serial number, -2 for
// a differing grand total.
void TFscECF::VerificarECFnoAAC()
{
    if (!m_aac)
        return;
    if (m_numSerieCache.isEmpty())
        m_numSerieCache = NumSerie();
    int r = 0;
    // In this mode the grand total is neither read nor compared, so the only possible failure is a
    // serial number that is not in the file.
    if (VerificarApenasNumeroSerieNoAAC) {
        r = m_aac->IndiceECF(m_numSerieCache) < 0 ? -1 : 0;
    } else {
        Money gt = GrandeTotal();
        r = m_aac->VerificarGTECF(m_numSerieCache, gt);
    }
    if (r == -1)
        throw EFscAAC_NumSerieNaoEncontrado(fscecf::Format(
            QStringLiteral("ECF de Número de série %s não encontrado no Arquivo Auxiliar Criptografado."), {m_numSerieCache}));
    if (r == -2)
        throw EFscAAC_ValorGTInvalido(QStringLiteral("Divergência no Valor do Grande Total."));
}

// Called by the methods here after the printer has accepted a command, so that the file follows
// the printer's grand total. When only the serial number is checked, the total in the file is not
// used and is not updated.
void TFscECF::AtualizarGTnoAAC()
{
    if (!m_aac || VerificarApenasNumeroSerieNoAAC)
        return;
    if (m_numSerieCache.isEmpty())
        m_numSerieCache = NumSerie();
    // Running out of paper at this point is ignored, because the command that led here has already
    // been carried out and should not be reported as failed. Other errors still reach the caller.
    try {
        m_aac->AtualizarGTECF(m_numSerieCache, GrandeTotal());
    } catch (const EFscECFSemPapel&) {
    }
}
