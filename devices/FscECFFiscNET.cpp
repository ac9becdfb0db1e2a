/*
 * Drives a fiscal printer that speaks text commands of the form {sequence;name;parameters;length}
 * over a serial line. A driver method starts the shared m_cmd with NovoComando, adds named
 * parameters and calls Envia, which passes through EnviaComando_ECF and leaves the parsed answer
 * in the shared m_resp. Since the next command overwrites both objects, a value must be taken from
 * m_resp before another read-out is called, and no read-out may come between building a command
 * and sending it. Printer refusals come back as exceptions whose text holds the code and error
 * name, and many methods search that text to choose a fallback. Version, numbers, rounding mode
 * and register bases are remembered until Ativar clears them, while m_cupomEmPagamento follows the
 * coupon from subtotal to closing.
 */
#include "devices/FscECFFiscNET.h"

#include "devices/FscECF.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>

namespace fscecf {
std::optional<Money> ParseDecimal(const QString& text);
QString Format(const QString& pattern, const QStringList& args);
} // namespace fscecf

namespace {

// Always at least two digits, so 5 gives "05" and 231 gives "E7"; the \x escapes rely on that
// fixed width.
QString hex2(int b) { return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper(); }

// Blanks around the number are accepted. On failure `out` keeps what the caller put there, which
// is why callers can preset -1 and test it afterwards.
bool isInt(const QString& s, qint64* out = nullptr)
{
    bool ok = false;
    const qint64 v = s.trimmed().toLongLong(&ok);
    if (ok && out)
        *out = v;
    return ok;
}

// The fallback covers empty text, text that is not a number and a number too large for an int.
int toIntOr(const QString& s, int fallback)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

// For codes that must not be replaced by a default. The callers that send payment or voucher codes
// convert them before they start a command, so a bad code reaches the user and nothing goes to the
// printer.
int strictInt(const QString& s)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    if (!ok)
        throw EFscECFErro(QStringLiteral("'%1' is not a valid integer value").arg(s));
    return v;
}

// Undoes the \xHH escapes of a quoted answer value: the four characters \xE7 become the single
// character 0xE7. A sequence without two valid hex digits is copied as it stands.
QString decodeHex(const QString& v)
{
    QString out;
    for (int i = 0; i < v.size(); ++i) {
        // i + 3 must still be inside the text, so both hex digits exist before they are read.
        if (v.at(i) == u'\\' && i + 3 < v.size() && v.at(i + 1) == u'x') {
            bool ok = false;
            const int b = v.mid(i + 2, 2).toInt(&ok, 16);
            if (ok && v.mid(i + 2, 2).size() == 2) {
                out += QChar(b);
                // Three here and one from the loop step over the four characters of the escape.
                i += 3;
                continue;
            }
        }
        out += v.at(i);
    }
    return out;
}

// Errors are told apart by text: EnviaComando_ECF puts the return code, NomeErro and Circunstancia
// into the message, so callers can look for a number such as "8031" or a name such as
// "ComandoInexistente". The search is case-sensitive, and a change to that message's wording must
// keep both parts.
bool contains(const EFscECFErro& e, const char* what) { return e.Message().contains(QLatin1String(what)); }

// Breaks a text into lines of at most `columns` characters, each ended by
// a line feed; CR LF counts as one line feed; 0 maxLines keeps all.
QString linhasComLF(const QString& text, int columns, int maxLines)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines;
    QStringList paras = t.split(QLatin1Char('\n'));
    // A closing line feed ends the last line and does not start another: "a\n" splits into "a" and
    // "", and the second is dropped. Wholly empty text still yields one blank line.
    if (t.endsWith(QLatin1Char('\n')))
        paras.removeLast();
    for (const QString& p : paras) {
        if (p.isEmpty()) {
            lines << QString();
            continue;
        }
        // The step is the column count, which must therefore be above zero. With 57 columns a
        // paragraph of 130 characters gives lines of 57, 57 and 16.
        for (int i = 0; i < p.size(); i += columns)
            lines << p.mid(i, columns);
    }
    if (maxLines > 0 && lines.size() > maxLines)
        lines = lines.mid(0, maxLines);
    QString out;
    for (const QString& l : lines)
        out += l + u'\n';
    return out;
}

} // namespace

// ------------------------------------------------------------ command object

void TFscECFFiscNETComando::NovoComando(const QString& nome)
{
    // The sequence runs from 1 to 250 and then starts at 1 again, so 0 is never sent; 0 is also
    // the value of a cleared answer.
    m_sequencia = m_sequencia < 250 ? quint8(m_sequencia + 1) : quint8(1);
    m_nome = nome.trimmed();
    // The wait and the parameters belong to one command. They are cleared here, so callers set
    // TempoEspera and add parameters only after NovoComando.
    TempoEspera = 0;
    Parametros.clear();
}

// Gives the quoted form of a text value. Control characters and those from 0x80 to 0xFF become
// \xHH (a line feed goes out as \x0A), anything above 0xFF becomes "?", and trailing blanks are
// dropped, so a value of blanks only ends as an empty pair of quotes.
QString TFscECFFiscNETComando::EncodeText(const QString& valor)
{
    QString v = valor;
    // The order counts. Backslashes are doubled before quotes are escaped, or the backslash added
    // for a quote would be doubled too. The third replacement gives \x back its single backslash,
    // so text that already carries hex escapes reaches the printer as escapes.
    v.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    v.replace(QLatin1String("\""), QLatin1String("\\\""));
    v.replace(QLatin1String("\\\\x"), QLatin1String("\\x"));
    QString out;
    for (QChar c : v) {
        const ushort u = c.unicode();
        if (u > 0xFF)
            out += QLatin1Char('?');
        else if (u < 0x20 || u > 0x7F)
            out += QStringLiteral("\\x") + hex2(u);
        else
            out += c;
    }
    while (out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    return u'"' + out + u'"';
}

// Writes the amount with a decimal comma and no trailing zeros. The sign is taken off first so
// that division and remainder work on a positive number, and is put back at the end.
QString TFscECFFiscNETComando::EncodeDecimal(Money valor)
{
    int64_t raw = valor.raw();
    const bool neg = raw < 0;
    if (neg)
        raw = -raw;
    QString s = QString::number(raw / Money::Scale);
    // The remainder is padded to four digits before the zeros are cut: 500 becomes 0500 and then
    // 05, giving "12,05" and not "12,5". A whole amount loses all four digits and gets no comma.
    QString frac = QStringLiteral("%1").arg(raw % Money::Scale, 4, 10, QLatin1Char('0'));
    while (frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    if (!frac.isEmpty())
        s += u',' + frac;
    return neg && raw != 0 ? u'-' + s : s;
}

// An empty text leaves the parameter out altogether, so callers can pass optional texts without a
// test. A parameter that must go out even when empty has to be appended to Parametros directly, as
// the unit of a sale is.
void TFscECFFiscNETComando::IncluiTexto(const QString& nome, const QString& valor)
{
    if (valor.isEmpty())
        return;
    Parametros << nome + u'=' + EncodeText(valor);
}

// Unlike texts, numbers go out even when they are zero.
void TFscECFFiscNETComando::IncluiValor(const QString& nome, Money valor) { Parametros << nome + u'=' + EncodeDecimal(valor); }
void TFscECFFiscNETComando::IncluiInteiro(const QString& nome, qint64 valor) { Parametros << nome + u'=' + QString::number(valor); }
void TFscECFFiscNETComando::IncluiLogico(const QString& nome, bool valor)
{
    Parametros << nome + u'=' + (valor ? QLatin1Char('t') : QLatin1Char('f'));
}

// `tipo` H or T sends the time part as hh:mm:ss, any other letter the date part as dd/MM/yyyy.
// Both go between # marks, which the answer parser also accepts as delimiters.
void TFscECFFiscNETComando::IncluiDataHora(const QString& nome, QChar tipo, const QDateTime& valor)
{
    const bool hora = tipo == u'H' || tipo == u'T';
    Parametros << nome + u'=' + u'#'
                      + (hora ? valor.time().toString(QStringLiteral("hh:mm:ss"))
                              : valor.date().toString(QStringLiteral("dd/MM/yyyy")))
                      + u'#';
}

// Builds the line to send. With sequence 5 and no parameters, AbreGaveta gives
// "{5;AbreGaveta;;14}": the length counts the opening brace and everything up to, but not
// including, the semicolon before the number.
QString TFscECFFiscNETComando::TextoComando() const
{
    QString t = u'{' + QString::number(m_sequencia) + u';' + m_nome + u';';
    for (const QString& p : Parametros)
        t += p.trimmed() + u' ';
    // The blank after the last parameter must go before the length is taken, since the count has
    // to match the text that is sent.
    t = t.trimmed();
    return t + u';' + QString::number(t.size()) + u'}';
}

// ------------------------------------------------------------ answer object

void TFscECFFiscNETResposta::Interpreta(const QString& texto)
{
    // Everything is reset before the text is looked at, so an empty text serves to clear the
    // object. EnviaComando_ECF uses that before sending, and values of the previous answer cannot
    // be read as those of a command that failed.
    TextoResposta.clear();
    Sequencia = 0;
    CodRetorno = 0;
    TamanhoInformado = 0;
    Parametros.clear();
    if (texto.isEmpty())
        return;
    TextoResposta = texto;
    // The two braces are cut off, then the length is taken from the right and the sequence and
    // return code from the left. "{5;0;ValorInteiro=123;21}" gives sequence 5, return code 0, the
    // parameter ValorInteiro=123 and the stated length 21. Working from both ends leaves
    // semicolons inside the parameters untouched.
    QString t = texto.mid(1, texto.size() - 2);
    const int last = int(t.lastIndexOf(u';'));
    if (last >= 0) {
        TamanhoInformado = toIntOr(t.mid(last + 1), 0);
        t = t.left(last);
    }
    int p = int(t.indexOf(u';'));
    qint64 v = 0;
    if (!isInt(p < 0 ? t : t.left(p), &v))
        throw EFscECFErro(QStringLiteral("Num.Identificação inválido"));
    Sequencia = quint8(v);
    t = p < 0 ? QString() : t.mid(p + 1);
    p = int(t.indexOf(u';'));
    if (!isInt(p < 0 ? t : t.left(p), &v))
        throw EFscECFErro(QStringLiteral("Cod.Retorno inválido"));
    CodRetorno = int(v);
    QString params = p < 0 ? QString() : t.mid(p + 1).trimmed();
    if (params.isEmpty())
        return;
    // An escaped quote inside a value would look like its closing quote to the search below. As
    // \x22 it passes unnoticed, and decodeHex turns it back into a quote afterwards.
    params.replace(QLatin1String("\\\""), QLatin1String("\\x22"));
    while (params.contains(u'=')) {
        const int eq = int(params.indexOf(u'='));
        const QChar c = eq + 1 < params.size() ? params.at(eq + 1) : QChar();
        const bool delimited = c == u'"' || c == u'#';
        int end;
        if (delimited) {
            // The search starts after the opening mark. Blanks inside a quoted or # value
            // therefore belong to it, while an unmarked value ends at the first blank. If no end
            // is found, the rest of the text is taken as the value.
            end = int(params.indexOf(c, eq + 2));
            if (end < 0)
                end = int(params.size()) - 1;
        } else {
            end = int(params.indexOf(u' '));
            if (end < 0)
                end = int(params.size()) - 1;
        }
        QString param = params.left(end + 1).trimmed();
        // Every round takes at least one character off the front, so the loop ends even on odd
        // text.
        params = params.mid(end + 1).trimmed();
        const int peq = int(param.indexOf(u'='));
        const QString name = param.left(peq);
        QString value = param.mid(peq + 1);
        // Only values between marks lose their first and last character and have escapes decoded;
        // plain numbers and flags are kept as received.
        if (delimited) {
            value = value.mid(1, value.size() - 2);
            value = decodeHex(value);
        }
        Parametros << name + u'=' + value;
    }
}

// The "=" is part of the key, so "Nome" does not match "NomeErro=...". The first match wins. An
// absent parameter and an empty one both give an empty text; Contem tells them apart.
QString TFscECFFiscNETResposta::Valor(const QString& nome) const
{
    const QString key = nome + u'=';
    for (const QString& p : Parametros)
        if (p.startsWith(key))
            return p.mid(key.size());
    return {};
}

bool TFscECFFiscNETResposta::Contem(const QString& nome) const
{
    const QString key = nome + u'=';
    for (const QString& p : Parametros)
        if (p.startsWith(key))
            return true;
    return false;
}

// ------------------------------------------------------------ driver

TFscECFFiscNET::TFscECFFiscNET(TFscECF* owner) : TFscECFClass(owner)
{
    // The line settings are defaults for when a device exists; the rest of the constructor does
    // not depend on one.
    if (Device()) {
        Device()->HandShake = QSerialPort::HardwareControl;
        Device()->Baud = 115200;
        Device()->Parity = QSerialPort::EvenParity;
    }
    SetNomeModelo(QStringLiteral("FiscNET"));
    PaginaDeCodigo = 850;
    // The starting width. Ativar lowers it to 40 or 48 for the models it recognises.
    Colunas = 57;
    PossuiMFD = ImpressoraTermica = ConsumidorPeloECF = true;
    const QString esc(QChar(0x1B));
    // The control sequences LimpaLeitura strips from readings. Some begin with another one (ESC E1
    // and ESC E), so whoever removes them must take the longer ones first.
    m_codigosFormatacao = {esc + QStringLiteral("E1"), esc + QStringLiteral("E0"), esc + u'E', esc + u'F',
                           esc + QStringLiteral("!("), esc + u'!' + QChar(1), esc + u'!' + QChar(2),
                           esc + QStringLiteral("W1"), esc + QStringLiteral("W0"), QString(QChar(0x1E)),
                           QString(QChar(0x0C))};
}

// The empty command text tells EnviaComando_ECF to send m_cmd as the caller has built it.
void TFscECFFiscNET::Envia() { EnviaComando(QString()); }

// Sends one command and leaves its answer in m_resp; the returned text is always empty. A positive
// return code or an answer that cannot be parsed becomes EFscECFSemResposta, except for the paper
// codes handled near the end.
QString TFscECFFiscNET::EnviaComando_ECF(const QString& cmd)
{
    // A command given as text has the form name;parameters, with the parameters separated by line
    // feeds and already encoded. It replaces whatever m_cmd held.
    if (!cmd.isEmpty()) {
        const int p = int(cmd.indexOf(u';'));
        m_cmd.NovoComando(p < 0 ? cmd : cmd.left(p));
        if (p >= 0)
            m_cmd.Parametros = cmd.mid(p + 1).split(u'\n', Qt::SkipEmptyParts);
    }
    const QString texto = m_cmd.TextoComando();
    ComandoEnviado.clear();
    RespostaComando.clear();
    m_resp.Interpreta(QString());

    const int oldTimeOut = TimeOut();
    // A command can only lengthen the configured timeout, never shorten it. The small guard object
    // below puts the old value back on every way out, exceptions included, so one long command
    // does not slow the failures of the next.
    SetTimeOut(qMax(oldTimeOut, m_cmd.TempoEspera));
    struct Restore {
        TFscECFFiscNET* d;
        int t;
        ~Restore() { d->SetTimeOut(t); }
    } restore{this, oldTimeOut};

    if (Device()) {
        Device()->WriteTimeoutMs = 2000;
        Device()->Limpar();
    }
    // Sending repeats until TransmitirComando reports success; the only other way out is an
    // exception from inside the loop. ComandoEnviado is filled only then, so it stays empty for a
    // command that never left.
    for (;;) {
        if (Device())
            Device()->Limpar();
        if (TransmitirComando(texto)) {
            ComandoEnviado = texto;
            break;
        }
    }
    AguardaResposta();

    QString erro;
    try {
        m_resp.Interpreta(RespostaComando);
        // Zero and negative codes count as success. The texts collected here are what the callers'
        // searches by code or error name rely on.
        if (m_resp.CodRetorno > 0)
            erro = QStringLiteral("Erro: ") + QString::number(m_resp.CodRetorno) + QStringLiteral(" - ")
                   + m_resp.Valor(QStringLiteral("NomeErro")) + u'\n' + m_resp.Valor(QStringLiteral("Circunstancia"));
    } catch (const EFscECFErro& e) {
        erro = QStringLiteral("Resposta do ECF inválida\r\n") + e.Message();
    }
    if (erro.isEmpty()) {
        if (IntervaloAposComando > 0)
            QThread::msleep(IntervaloAposComando);
        return {};
    }
    const QString msg = QStringLiteral("Erro retornado pela Impressora: ") + NomeModelo() + QStringLiteral("\r\n\r\n") + erro;
    const int c = m_resp.CodRetorno;
    // For these three codes AvisaSemPapel is called, and if it returns the method ends without an
    // error, so the caller carries on as after a success. An answer that could not be parsed has
    // left the code at 0 and goes on to the throw.
    if (c == 7003 || c == 7004 || c == 15011) {
        AvisaSemPapel();
        return {};
    }
    throw EFscECFSemResposta(msg);
}

// A closing brace alone is not enough, since one may occur inside a text. A complete answer also
// has its three separators: after the sequence, after the return code and before the length.
bool TFscECFFiscNET::VerificaFimLeitura(const QString& resposta)
{
    return resposta.endsWith(u'}') && resposta.count(u';') >= 3;
}

// A missing or unreadable value gives 0, which callers cannot tell from a true zero; a refused
// register throws instead.
int TFscECFFiscNET::LeInteiro(const QString& nome)
{
    m_cmd.NovoComando(QStringLiteral("LeInteiro"));
    m_cmd.IncluiTexto(QStringLiteral("NomeInteiro"), nome);
    Envia();
    return toIntOr(m_resp.Valor(QStringLiteral("ValorInteiro")), 0);
}

// Thousands dots are removed before parsing, so "1.234,56" is read as "1234,56". A value that
// cannot be parsed counts as zero.
Money TFscECFFiscNET::LeMoeda(const QString& nome)
{
    m_cmd.NovoComando(QStringLiteral("LeMoeda"));
    m_cmd.IncluiTexto(QStringLiteral("NomeDadoMonetario"), nome);
    Envia();
    QString v = m_resp.Valor(QStringLiteral("ValorMoeda"));
    v.remove(u'.');
    return fscecf::ParseDecimal(v).value_or(Money());
}

QString TFscECFFiscNET::LeTexto(const QString& nome)
{
    m_cmd.NovoComando(QStringLiteral("LeTexto"));
    m_cmd.IncluiTexto(QStringLiteral("NomeTexto"), nome);
    Envia();
    return m_resp.Valor(QStringLiteral("ValorTexto"));
}

// The answer can carry an indicator as number and as text; `numerico` picks the field. Either way
// the result is text, which callers compare with "1".
QString TFscECFFiscNET::LeIndicador(const QString& nome, bool numerico)
{
    m_cmd.NovoComando(QStringLiteral("LeIndicador"));
    m_cmd.IncluiTexto(QStringLiteral("NomeIndicador"), nome);
    Envia();
    return m_resp.Valor(numerico ? QStringLiteral("ValorNumericoIndicador") : QStringLiteral("ValorTextoIndicador"));
}

// An answer that is not in dd/MM/yyyy gives an invalid date and no exception.
QDate TFscECFFiscNET::LeData(const QString& nome)
{
    m_cmd.NovoComando(QStringLiteral("LeData"));
    m_cmd.IncluiTexto(QStringLiteral("NomeData"), nome);
    Envia();
    return QDate::fromString(m_resp.Valor(QStringLiteral("ValorData")), QStringLiteral("dd/MM/yyyy"));
}

// Hour, minute and second are taken from positions 0, 3 and 6 of hh:mm:ss. An empty answer reads
// as midnight, because empty pieces convert to 0.
QTime TFscECFFiscNET::LeHora(const QString& nome)
{
    m_cmd.NovoComando(QStringLiteral("LeHora"));
    m_cmd.IncluiTexto(QStringLiteral("NomeHora"), nome);
    Envia();
    const QString v = m_resp.Valor(QStringLiteral("ValorHora"));
    return QTime(v.mid(0, 2).toInt(), v.mid(3, 2).toInt(), v.mid(6, 2).toInt());
}

// ------------------------------------------------------------ activation and read-outs

void TFscECFFiscNET::Ativar()
{
    if (Device() && !Device()->IsSerialPort())
        throw EFscECFErro(QStringLiteral("A impressora: ") + NomeModelo()
                          + QStringLiteral(" requer\r\nPorta Serial:  (COM1, COM2, COM3, ...)"));
    TFscECFClass::Ativar();
    // What was remembered may belong to another printer, so it is all dropped before the first
    // read-out. For the two register bases 99 means not found yet, and -1 means the same for the
    // rounding mode.
    m_numVersaoLido.clear();
    m_numECFLido.clear();
    m_numLojaLido.clear();
    m_comandoVenda.clear();
    m_marcaLida.clear();
    m_modeloLido.clear();
    m_arredondaLido = -1;
    m_baseTotalMeioPagamento = m_baseTotalNaoFiscal = 99;
    DecimaisQtd = 3;
    DecimaisPreco = 3;
    try {
        // The version comes first: it shows that the printer answers, and the remembered value is
        // what DataHora, SensorPoucoPapel and HorarioVerao compare with when a read-out is
        // refused.
        if (NumVersao().isEmpty())
            throw EFscECFNaoInicializado(QStringLiteral("Erro inicializando a impressora ") + NomeModelo());
        // Called for its effect: it fills m_textoPAF, which FechaCupom prints at the foot of each
        // coupon.
        PAF();
        const QString marca = LeTexto(QStringLiteral("Marca"));
        SetNomeModelo(QStringLiteral("FiscNET: ") + marca);
        m_marcaLida = marca.trimmed().toLower();
        m_modeloLido = LeTexto(QStringLiteral("Modelo"));
        SetNomeModelo(NomeModelo() + QStringLiteral(" - ") + m_modeloLido);
        static const QString largos = QStringLiteral("X5|3202DT|ELGIN FIT|ELGIN K|URANO/1FIT LOGGER|ZPM/1FIT LOGGER");
        if (m_modeloLido == QLatin1String("TPF2001"))
            Colunas = 40;
        else if ((!m_modeloLido.isEmpty() && largos.contains(m_modeloLido))
                 || m_modeloLido.toLower().contains(QLatin1String("simulador")))
            Colunas = 48;
    } catch (...) {
        // A failure in any read-out above must not leave a half-initialised driver active; the
        // original exception is passed on.
        Desativar();
        throw;
    }
}

// Pads a counter to six digits, so 123 becomes "000123"; one with more digits keeps its first six.
QString TFscECFFiscNET::Contador6(const QString& registrador)
{
    const QString s = QString::number(LeInteiro(registrador));
    return s.size() > 6 ? s.left(6) : s.rightJustified(6, u'0');
}

QString TFscECFFiscNET::NumCupom() { return Contador6(QStringLiteral("COO")); }
QString TFscECFFiscNET::NumCCF() { return Contador6(QStringLiteral("CCF")); }
QString TFscECFFiscNET::NumCRO() { return Contador6(QStringLiteral("CRO")); }
QString TFscECFFiscNET::NumGRG() { return Contador6(QStringLiteral("GRG")); }
QString TFscECFFiscNET::NumGNF() { return Contador6(QStringLiteral("GNF")); }
QString TFscECFFiscNET::NumCDC() { return Contador6(QStringLiteral("CDC")); }
QString TFscECFFiscNET::NumCFC() { return Contador6(QStringLiteral("CFC")); }
QString TFscECFFiscNET::NumCRZ() { return Contador6(QStringLiteral("CRZ")); }
QString TFscECFFiscNET::NumCOOInicial() { return Contador6(QStringLiteral("COOInicioDia")); }

// Asked once per activation. A change made in the printer meanwhile shows only after the next
// Ativar.
QString TFscECFFiscNET::NumECF()
{
    if (m_numECFLido.isEmpty())
        m_numECFLido = QString::number(LeInteiro(QStringLiteral("ECF"))).rightJustified(5, u'0');
    return m_numECFLido;
}

QString TFscECFFiscNET::NumLoja()
{
    if (m_numLojaLido.isEmpty())
        m_numLojaLido = QString::number(LeInteiro(QStringLiteral("Loja"))).rightJustified(3, u'0');
    return m_numLojaLido;
}

QString TFscECFFiscNET::UsuarioAtual()
{
    return QString::number(LeInteiro(QStringLiteral("ContadorProprietarios"))).rightJustified(3, u'0');
}

int TFscECFFiscNET::NumUltimoItem() { return LeInteiro(QStringLiteral("ContadorDocUltimoItemVendido")); }
QString TFscECFFiscNET::NumSerie() { return LeTexto(QStringLiteral("NumeroSerieECF")).trimmed(); }
QString TFscECFFiscNET::NumSerieMFD() { return LeTexto(QStringLiteral("NumeroSerieMFD")); }

QString TFscECFFiscNET::NumVersao()
{
    if (m_numVersaoLido.isEmpty())
        m_numVersaoLido = LeTexto(QStringLiteral("VersaoSW"));
    return m_numVersaoLido;
}

QString TFscECFFiscNET::CNPJ() { return LeTexto(QStringLiteral("CNPJ")); }
QString TFscECFFiscNET::IE() { return LeTexto(QStringLiteral("IE")); }
QString TFscECFFiscNET::IM() { return LeTexto(QStringLiteral("IM")); }
QString TFscECFFiscNET::Cliche() { return LeTexto(QStringLiteral("Cliche")); }

// Reads the text afresh every time and also replaces m_textoPAF, including what IdentificaPAF
// stored there.
QString TFscECFFiscNET::PAF()
{
    m_textoPAF = LeTexto(QStringLiteral("TextoLivre"));
    return m_textoPAF;
}

// This and the totals below are one round trip to the printer each and overwrite m_cmd and m_resp,
// so none may be called while a command is being built or an answer is still needed.
Money TFscECFFiscNET::SubTotal() { return LeMoeda(QStringLiteral("TotalDocLiquido")); }
Money TFscECFFiscNET::TotalPago() { return LeMoeda(QStringLiteral("TotalDocValorPago")); }
Money TFscECFFiscNET::GrandeTotal() { return LeMoeda(QStringLiteral("GT")); }
Money TFscECFFiscNET::VendaBruta() { return LeMoeda(QStringLiteral("TotalDiaVendaBruta")); }
Money TFscECFFiscNET::TotalTroco() { return LeMoeda(QStringLiteral("TotalDiaTroco")); }
Money TFscECFFiscNET::TotalAcrescimos() { return LeMoeda(QStringLiteral("TotalDiaAcrescimos")); }
Money TFscECFFiscNET::TotalCancelamentos() { return LeMoeda(QStringLiteral("TotalDiaCancelamentosIcms")); }
Money TFscECFFiscNET::TotalDescontos() { return LeMoeda(QStringLiteral("TotalDiaDescontos")); }
Money TFscECFFiscNET::TotalSubstituicaoTributaria() { return LeMoeda(QStringLiteral("TotalDiaSubstituicaoTributariaICMS")); }
Money TFscECFFiscNET::TotalNaoTributado() { return LeMoeda(QStringLiteral("TotalDiaNaoTributadoICMS")); }
Money TFscECFFiscNET::TotalIsencao() { return LeMoeda(QStringLiteral("TotalDiaIsencaoICMS")); }
Money TFscECFFiscNET::TotalAcrescimosISSQN() { return LeMoeda(QStringLiteral("TotalDiaAcrescimosISSQN")); }
Money TFscECFFiscNET::TotalCancelamentosISSQN() { return LeMoeda(QStringLiteral("TotalDiaCancelamentosISSQN")); }
Money TFscECFFiscNET::TotalDescontosISSQN() { return LeMoeda(QStringLiteral("TotalDiaDescontosISSQN")); }
Money TFscECFFiscNET::TotalIsencaoISSQN() { return LeMoeda(QStringLiteral("TotalDiaIsencaoISSQN")); }
Money TFscECFFiscNET::TotalNaoTributadoISSQN() { return LeMoeda(QStringLiteral("TotalDiaNaoTributadoISSQN")); }
Money TFscECFFiscNET::TotalSubstituicaoTributariaISSQN() { return LeMoeda(QStringLiteral("TotalDiaSubstituicaoTributariaISSQN")); }
Money TFscECFFiscNET::TotalAcrescimosOPNF() { return LeMoeda(QStringLiteral("TotalDiaAcrescimosNaoFiscais")); }
Money TFscECFFiscNET::TotalCancelamentosOPNF() { return LeMoeda(QStringLiteral("TotalDiaCancelamentosNaoFiscais")); }
Money TFscECFFiscNET::TotalDescontosOPNF() { return LeMoeda(QStringLiteral("TotalDiaDescontosNaoFiscais")); }

QDateTime TFscECFFiscNET::DataHora()
{
    const QDate d = LeData(QStringLiteral("Data"));
    QTime t;
    try {
        t = LeHora(QStringLiteral("Hora"));
    } catch (const EFscECFErro&) {
        // Only version 01.00.01 may refuse the time; the computer's clock then stands in for it,
        // while the date is still the printer's. With any other version the refusal is passed on.
        if (m_numVersaoLido != QLatin1String("01.00.01"))
            throw;
        t = QTime::currentTime();
    }
    return QDateTime(d, t);
}

// With the day open or already closed, the movement date is the day's opening date, which can be
// earlier than today after midnight. With neither, it is the printer's current date. The time is
// always midnight.
QDateTime TFscECFFiscNET::DataMovimento()
{
    const bool aberto = LeIndicador(QStringLiteral("DiaAberto"), false) == QLatin1String("1");
    const bool fechado = LeIndicador(QStringLiteral("DiaFechado"), false) == QLatin1String("1");
    return QDateTime(LeData(aberto || fechado ? QStringLiteral("DataAbertura") : QStringLiteral("Data")), QTime(0, 0));
}

QDateTime TFscECFFiscNET::DataHoraUltimaReducaoZ()
{
    // The registers are indexed by reduction number, so the counter is fetched first: with 57
    // reductions the names are DataReducao[57] and HoraReducao[57].
    const int n = toIntOr(ECF()->NumCRZ(), 0);
    const QDate d = LeData(QStringLiteral("DataReducao[%1]").arg(n));
    QTime t(0, 0);
    try {
        t = LeHora(QStringLiteral("HoraReducao[%1]").arg(n));
    } catch (const EFscECFErro& e) {
        // Code 11000 on the time register is tolerated and leaves midnight; other errors are
        // passed on.
        if (!contains(e, "11000"))
            throw;
    }
    return QDateTime(d, t);
}

// Translates the printer's fiscal state, then refines it with what the driver knows and with the
// indicator bits. Nothing is sent while the driver is inactive.
TFscECFEstado TFscECFFiscNET::Estado()
{
    if (!Ativo())
        return TFscECFEstado::estNaoInicializada;
    TFscECFEstado e = TFscECFEstado::estDesconhecido;
    SetEstado(e);
    switch (LeInteiro(QStringLiteral("EstadoFiscal"))) {
    case 1: e = TFscECFEstado::estLivre; break;
    case 2: e = TFscECFEstado::estVenda; break;
    case 4: case 8: case 16: e = TFscECFEstado::estPagamento; break;
    case 32: case 64: e = TFscECFEstado::estRelatorio; break;
    case 128: e = TFscECFEstado::estNaoFiscal; break;
    default: break;
    }
    // SubtotalizaCupom sends nothing when there is no discount or surcharge, so the printer may
    // still report a sale in progress. The driver's own flag then says that payment has begun.
    if (e == TFscECFEstado::estVenda && m_cupomEmPagamento)
        e = TFscECFEstado::estPagamento;
    SetEstado(e);
    // The indicators are asked for only when the state is free or unknown, so an open document is
    // never reported as blocked or waiting for a Z reduction. Bit 5 (32) is tested before bit 7
    // (128): a value of 160 has both and gives the blocked state.
    if (e == TFscECFEstado::estDesconhecido || e == TFscECFEstado::estLivre) {
        const int ind = LeInteiro(QStringLiteral("Indicadores"));
        if (ind & (1 << 5))
            e = TFscECFEstado::estBloqueada;
        else if (ind & (1 << 7))
            e = TFscECFEstado::estRequerZ;
    }
    SetEstado(e);
    return e;
}

bool TFscECFFiscNET::SensorGaveta() { return LeIndicador(QStringLiteral("SensorGaveta"), true) == QLatin1String("1"); }
bool TFscECFFiscNET::SensorCheque() { return LeIndicador(QStringLiteral("SensorCheque"), true) == QLatin1String("1"); }

bool TFscECFFiscNET::SensorPoucoPapel()
{
    try {
        return LeIndicador(QStringLiteral("SensorPoucoPapel"), true) == QLatin1String("1");
    } catch (const EFscECFErro&) {
        // Version 01.00.01 may refuse this indicator, which then counts as enough paper; a refusal
        // from any other version is an error.
        if (m_numVersaoLido == QLatin1String("01.00.01"))
            return false;
        throw;
    }
}

bool TFscECFFiscNET::HorarioVerao()
{
    try {
        return LeIndicador(QStringLiteral("HorarioVerao"), true) == QLatin1String("1");
    } catch (const EFscECFErro&) {
        if (m_numVersaoLido == QLatin1String("01.00.01"))
            return false;
        throw;
    }
}

bool TFscECFFiscNET::Arredonda()
{
    // Asked once per activation. A printer that does not know the register is remembered as 1,
    // which gives false, so the question is not repeated for each item; values 0 and 2 give true.
    if (m_arredondaLido < 0) {
        try {
            m_arredondaLido = LeInteiro(QStringLiteral("Arredondamento"));
        } catch (const EFscECFErro& e) {
            if (!contains(e, "ErroProtNomeRegistrador"))
                throw;
            m_arredondaLido = 1;
        }
    }
    return m_arredondaLido == 0 || m_arredondaLido == 2;
}

bool TFscECFFiscNET::PermiteISS()
{
    try {
        // Only the exact value 15 means yes. An unknown register means no, while other errors are
        // passed on.
        return LeInteiro(QStringLiteral("PermiteISS")) == 15;
    } catch (const EFscECFErro& e) {
        if (contains(e, "ErroProtNomeRegistrador"))
            return false;
        throw;
    }
}

// Turns the printer's document codes into the component's types, the reverse of
// TipoDocumentoParametro. Several codes may share a type: 12, 13 and 14 all give 6, the value
// EstornaCCD tests for. An unlisted code gives docNenhum.
TFscECFTipoDocumento TFscECFFiscNET::TipoUltimoDocumento()
{
    switch (LeInteiro(QStringLiteral("TipoUltimoDocEmitido"))) {
    case 1: return 1;
    case 2: return 0;
    case 3: return 2;
    case 4: case 5: case 6: return 11;
    case 7: case 8: return 5;
    case 9: return 12;
    case 10: return 4;
    case 11: return 17;
    case 12: case 13: case 14: return 6;
    case 15: return 16;
    case 16: return 15;
    case 17: return 10;
    default: return docNenhum;
    }
}

// ------------------------------------------------------------ coupon

void TFscECFFiscNET::AbreCupom()
{
    // The texts are cut to 29, 30 and 80 characters. An empty customer number is left out by
    // IncluiTexto.
    m_cmd.NovoComando(QStringLiteral("AbreCupomFiscal"));
    m_cmd.TempoEspera = 10;
    m_cmd.IncluiTexto(QStringLiteral("IdConsumidor"), Consumidor.CPF_CNPJ.left(29));
    if (!Consumidor.Nome.isEmpty())
        m_cmd.IncluiTexto(QStringLiteral("NomeConsumidor"), Consumidor.Nome.left(30));
    if (!Consumidor.Endereco.isEmpty())
        m_cmd.IncluiTexto(QStringLiteral("EnderecoConsumidor"), Consumidor.Endereco.left(80));
    Envia();
    // Set only after the printer has accepted the coupon; a refused opening leaves the customer's
    // state and the payment flag as they were.
    Consumidor.Enviado = true;
    m_cupomEmPagamento = false;
}

void TFscECFFiscNET::VendeItem(const QString& codigo, const QString& descricao, const QString& aliquotaICMS, Money qtd,
                               Money valorUnitario, Money valorDescontoAcrescimo, const QString& unidade,
                               const QString& tipoDescontoAcrescimo, const QString& descontoAcrescimo,
                               int codDepartamento)
{
    VendeItemInterno(codigo, descricao, aliquotaICMS, qtd, valorUnitario, valorDescontoAcrescimo, unidade,
                     tipoDescontoAcrescimo, descontoAcrescimo, codDepartamento, 0);
}

// Sells one item, and on two known refusals changes how it is sold and calls itself again.
// `tentativas` counts those repeats, and no more than two are made.
void TFscECFFiscNET::VendeItemInterno(const QString& codigo, const QString& descricao, const QString& aliquotaICMS,
                                      Money qtd, Money valorUnitario, Money valorDescontoAcrescimo,
                                      const QString& unidade, const QString& tipoDescontoAcrescimo,
                                      const QString& descontoAcrescimo, int codDepartamento, int tentativas)
{
    // Cut or padded to exactly two characters: "UNID" becomes "UN". An empty unit becomes two
    // blanks, which EncodeText then trims to an empty value.
    const QString un = unidade.leftJustified(2, u' ', true);
    qint64 aliq = 0;
    // Only the numeric code that InterpretaAliquota leaves is accepted, such as "5" or "-2". isInt
    // tolerates blanks, so the second test turns away a code with blanks around it.
    if (!isInt(aliquotaICMS, &aliq) || aliquotaICMS.trimmed() != aliquotaICMS)
        throw EFscECFCMDInvalido(QStringLiteral("Aliquota Inválida: ") + aliquotaICMS);
    int depto = codDepartamento;
    // Must stay ahead of NovoComando: Arredonda may have to ask the printer, which would overwrite
    // a sale already being built. A department of -1 means the parameter is not sent.
    if (depto == -1 && ArredondaItemMFD && !Arredonda())
        depto = 1;
    m_cmd.NovoComando(m_comandoVenda.isEmpty() ? QStringLiteral("VendeItem") : m_comandoVenda);
    if (depto != -1)
        m_cmd.IncluiInteiro(QStringLiteral("CodDepartamento"), depto);
    m_cmd.IncluiInteiro(QStringLiteral("CodAliquota"), aliq);
    m_cmd.IncluiTexto(QStringLiteral("CodProduto"), codigo.left(48));
    m_cmd.IncluiTexto(QStringLiteral("NomeProduto"), descricao.left(200));
    m_cmd.IncluiValor(QStringLiteral("PrecoUnitario"), valorUnitario);
    m_cmd.IncluiValor(QStringLiteral("Quantidade"), qtd);
    // An empty unit still goes out, as an empty quoted value.
    m_cmd.Parametros << QStringLiteral("Unidade=") + TFscECFFiscNETComando::EncodeText(un);
    try {
        Envia();
    } catch (const EFscECFErro& e) {
        // Each rule repeats the sale once; a printer that refuses again fails.
        if (tentativas < 2 && contains(e, "8031") && codDepartamento == -1 && ArredondaItemMFD) {
            // Error 8031 is answered by selling without the department that was added above. The
            // switch stays off, so later items go out that way at once.
            ArredondaItemMFD = false;
            VendeItemInterno(codigo, descricao, aliquotaICMS, qtd, valorUnitario, valorDescontoAcrescimo, unidade,
                             tipoDescontoAcrescimo, descontoAcrescimo, -1, tentativas + 1);
            // The repeated call has already sent the discount or surcharge. Going on from here
            // would apply it a second time.
            return;
        }
        if (tentativas < 2 && contains(e, "ComandoInexistente") && m_comandoVenda.isEmpty()) {
            // This printer knows the sale under its other name. The name is kept until the next
            // Ativar, so only the first item pays for the failed attempt.
            m_comandoVenda = QStringLiteral("VendaDeItem");
            VendeItemInterno(codigo, descricao, aliquotaICMS, qtd, valorUnitario, valorDescontoAcrescimo, unidade,
                             tipoDescontoAcrescimo, descontoAcrescimo, -1, tentativas + 1);
            return;
        }
        throw;
    }
    // The discount or surcharge is a command of its own and can only follow an accepted sale. Item
    // number 0 leaves NumItem out of it.
    if (valorDescontoAcrescimo > Money())
        DescontoAcrescimoItemAnterior(valorDescontoAcrescimo, descontoAcrescimo, tipoDescontoAcrescimo, 0);
    m_cupomEmPagamento = false;
}

void TFscECFFiscNET::DescontoAcrescimoItemAnterior(Money valor, const QString& descontoAcrescimo,
                                                   const QString& tipoDescontoAcrescimo, int numItem)
{
    // The printer has one command for both, in which a discount is a negative surcharge: 10 with
    // "D" and "%" goes out as ValorPercentual=-10.
    if (descontoAcrescimo == QLatin1String("D"))
        valor = -valor;
    m_cmd.NovoComando(QStringLiteral("AcresceItemFiscal"));
    m_cmd.IncluiLogico(QStringLiteral("Cancelar"), false);
    if (numItem > 0)
        m_cmd.IncluiInteiro(QStringLiteral("NumItem"), numItem);
    if (tipoDescontoAcrescimo == QLatin1String("%"))
        m_cmd.IncluiValor(QStringLiteral("ValorPercentual"), valor);
    else
        m_cmd.IncluiValor(QStringLiteral("ValorAcrescimo"), valor);
    Envia();
}

// Uses the same command as granting a discount or surcharge, with Cancelar set to true. The type
// is not needed, and an item number of 0 is left out.
void TFscECFFiscNET::CancelaDescontoAcrescimoItem(int numItem, const QString&)
{
    m_cmd.NovoComando(QStringLiteral("AcresceItemFiscal"));
    m_cmd.IncluiLogico(QStringLiteral("Cancelar"), true);
    if (numItem > 0)
        m_cmd.IncluiInteiro(QStringLiteral("NumItem"), numItem);
    Envia();
}

void TFscECFFiscNET::CancelaItemVendido(int numItem)
{
    m_cmd.NovoComando(QStringLiteral("CancelaItemFiscal"));
    m_cmd.IncluiInteiro(QStringLiteral("NumItem"), numItem);
    Envia();
}

void TFscECFFiscNET::SubtotalizaCupom(Money descontoAcrescimo, const QString&)
{
    // The amount carries its own sign, negative for a discount. With zero no command is sent and
    // only the flag changes.
    if (!descontoAcrescimo.isZero()) {
        m_cmd.NovoComando(QStringLiteral("AcresceSubtotal"));
        m_cmd.IncluiLogico(QStringLiteral("Cancelar"), false);
        m_cmd.IncluiValor(QStringLiteral("ValorAcrescimo"), descontoAcrescimo);
        Envia();
    }
    // From here Estado reports payment even if the printer still answers that a sale is open.
    m_cupomEmPagamento = true;
}

void TFscECFFiscNET::EfetuaPagamento(const QString& codFormaPagto, Money valor, const QString& observacao, bool, int)
{
    const int cod = strictInt(codFormaPagto);
    m_cmd.NovoComando(QStringLiteral("PagaCupom"));
    m_cmd.IncluiInteiro(QStringLiteral("CodMeioPagamento"), cod);
    m_cmd.IncluiTexto(QStringLiteral("TextoAdicional"), observacao);
    m_cmd.IncluiValor(QStringLiteral("Valor"), valor);
    Envia();
}

void TFscECFFiscNET::FechaCupom(const QString& observacao, int)
{
    QString obs = observacao;
    // The PAF text is put in front unless the caller's text already contains it. Coming first, it
    // survives when linhasComLF cuts the footer to MaxLinhasRodape lines.
    if (!m_textoPAF.isEmpty() && !obs.contains(m_textoPAF)) {
        obs = obs.isEmpty() ? m_textoPAF : m_textoPAF + u'\n' + obs;
        obs = linhasComLF(obs, Colunas, MaxLinhasRodape);
    }
    if (!obs.isEmpty()) {
        m_cmd.NovoComando(QStringLiteral("ImprimeTexto"));
        m_cmd.IncluiTexto(QStringLiteral("TextoLivre"), obs);
        Envia();
    }
    // A customer not yet identified is sent now, the last chance before the document closes. A
    // refusal here is ignored, so the coupon still closes, and Enviado is then left unset.
    if (!Consumidor.SemPendencia() && !Consumidor.CPF_CNPJ.isEmpty()) {
        try {
            m_cmd.NovoComando(QStringLiteral("IdentificaConsumidor"));
            m_cmd.IncluiTexto(QStringLiteral("IdConsumidor"), Consumidor.CPF_CNPJ.left(29));
            if (!Consumidor.Nome.isEmpty()) {
                m_cmd.IncluiTexto(QStringLiteral("NomeConsumidor"), Consumidor.Nome.left(30));
                m_cmd.IncluiTexto(QStringLiteral("EnderecoConsumidor"), Consumidor.Endereco.left(80));
            }
            Envia();
            Consumidor.Enviado = true;
        } catch (const EFscECFErro&) {
        }
    }
    m_cmd.NovoComando(QStringLiteral("EncerraDocumento"));
    m_cmd.TempoEspera = 5;
    m_cmd.IncluiTexto(QStringLiteral("Operador"), Operador);
    Envia();
    m_cupomEmPagamento = false;
}

void TFscECFFiscNET::CancelaCupom(int)
{
    // Holds the last refusal. A refusal of the first attempt is not yet a failure, since the loop
    // below may clear the way for another.
    QString lembrada;
    m_cmd.NovoComando(QStringLiteral("CancelaCupom"));
    m_cmd.TempoEspera = 30;
    m_cmd.IncluiTexto(QStringLiteral("Operador"), Operador);
    try {
        Envia();
    } catch (const EFscECFErro& e) {
        lembrada = e.Message();
    }
    if (!lembrada.isEmpty()) {
        // Linked vouchers are reversed from the latest document number downwards. If cancelling is
        // refused at 122, voucher 122 is reversed and closed and the cancellation tried again; if
        // that is refused too, the next round takes 121.
        int numero = toIntOr(NumCupom(), 0);
        // A printer that keeps answering 8000/8086 must not hold the driver.
        for (int voltas = 0; voltas < 10 && (lembrada.contains(QLatin1String("8000")) || lembrada.contains(QLatin1String("8086")));
             ++voltas) {
            // An empty text after the round means that everything was accepted, and it ends the
            // loop. A refusal with other codes ends it as well, but is thrown below.
            lembrada.clear();
            try {
                m_cmd.NovoComando(QStringLiteral("EstornaCreditoDebito"));
                m_cmd.IncluiInteiro(QStringLiteral("COO"), numero);
                Envia();
                // Lowered only after the reversal was accepted, so when the reversal itself is
                // refused the next round tries the same number.
                --numero;
                m_cmd.NovoComando(QStringLiteral("EncerraDocumento"));
                m_cmd.IncluiTexto(QStringLiteral("Operador"), Operador);
                Envia();
                m_cmd.NovoComando(QStringLiteral("CancelaCupom"));
                m_cmd.IncluiTexto(QStringLiteral("Operador"), Operador);
                Envia();
            } catch (const EFscECFErro& e) {
                lembrada = e.Message();
            }
        }
        if (!lembrada.isEmpty())
            throw EFscECFErro(lembrada);
    }
    m_cupomEmPagamento = false;
    // Closes a report the printer may still have open; FechaRelatorio checks the state and does
    // nothing otherwise.
    FechaRelatorio();
}

// Reverses credit or debit vouchers from the last document number downwards and returns how many
// were reversed. Nothing happens unless the last document is of that type.
int TFscECFFiscNET::EstornaCCD(bool estornarTodos)
{
    if (TipoUltimoDocumento() != 6)
        return 0;
    int numero = toIntOr(NumCupom(), 0);
    int count = 0;
    for (;;) {
        try {
            m_cmd.NovoComando(QStringLiteral("EstornaCreditoDebito"));
            m_cmd.IncluiInteiro(QStringLiteral("COO"), numero);
            Envia();
            m_cmd.NovoComando(QStringLiteral("EncerraDocumento"));
            m_cmd.IncluiTexto(QStringLiteral("Operador"), Operador);
            Envia();
        } catch (const EFscECFErro& e) {
            // A number that is not such a voucher marks the end of the run and is no failure; the
            // count so far is returned. Any other refusal is passed on.
            if (contains(e, "ErroCMDCOOInvalido"))
                break;
            throw;
        }
        --numero;
        ++count;
        if (!estornarTodos || numero <= 0)
            break;
    }
    return count;
}

void TFscECFFiscNET::AbreNaoFiscal(const QString& cpfCnpj, const QString& nome, const QString& endereco)
{
    m_cmd.NovoComando(QStringLiteral("AbreCupomNaoFiscal"));
    m_cmd.TempoEspera = 5;
    m_cmd.IncluiTexto(QStringLiteral("IdConsumidor"), cpfCnpj.left(29));
    if (!nome.isEmpty())
        m_cmd.IncluiTexto(QStringLiteral("NomeConsumidor"), nome.left(30));
    if (!endereco.isEmpty())
        m_cmd.IncluiTexto(QStringLiteral("EnderecoConsumidor"), endereco.left(80));
    Envia();
}

void TFscECFFiscNET::RegistraItemNaoFiscal(const QString& codCNF, Money valor, const QString&)
{
    const int cod = strictInt(codCNF);
    m_cmd.NovoComando(QStringLiteral("EmiteItemNaoFiscal"));
    m_cmd.TempoEspera = 5;
    m_cmd.IncluiInteiro(QStringLiteral("CodNaoFiscal"), cod);
    m_cmd.IncluiValor(QStringLiteral("Valor"), valor);
    Envia();
}

void TFscECFFiscNET::ComprovanteNaoFiscalCompleto(const QString& codCNF, const QString& codFormaPagto, Money valor,
                                                  const QString& obs, int)
{
    // Runs through the component's public methods and not the driver's own, so the document passes
    // through the component like one the host opens step by step.
    TFscECF& c = *ECF();
    c.AbreNaoFiscal();
    // Cancels the open document and then throws the error that led here. A failure of the
    // cancellation itself is swallowed, so that it does not hide the cause.
    auto cancela = [&](std::exception_ptr first) {
        try {
            c.CancelaNaoFiscal();
        } catch (...) {
        }
        std::rethrow_exception(first);
    };
    try {
        c.RegistraItemNaoFiscal(codCNF, valor);
    } catch (...) {
        cancela(std::current_exception());
    }
    // A refusal in the subtotal or payment does not stop the document; whether it can be closed is
    // decided below.
    try {
        c.SubtotalizaNaoFiscal(Money());
        c.EfetuaPagamentoNaoFiscal(codFormaPagto, valor);
    } catch (const EFscECFErro&) {
    }
    try {
        c.FechaNaoFiscal(obs, 0);
    } catch (const EFscECFErro&) {
        // The closing is tried once more without the text, in case the text was what the printer
        // refused. Only if that fails too is the document cancelled, and the second error is the
        // one thrown.
        try {
            c.FechaNaoFiscal(QString(), 0);
        } catch (...) {
            cancela(std::current_exception());
        }
    }
}

void TFscECFFiscNET::AbreRelatorioGerencial(int indice)
{
    // Report 0 is the general one. If it cannot be read it is defined on the spot, so opening it
    // works on a printer where no report was ever programmed. Other indexes must already exist.
    if (indice == 0) {
        try {
            m_cmd.NovoComando(QStringLiteral("LeGerencial"));
            m_cmd.IncluiInteiro(QStringLiteral("CodGerencial"), 0);
            Envia();
        } catch (const EFscECFErro&) {
            m_cmd.NovoComando(QStringLiteral("DefineGerencial"));
            m_cmd.IncluiInteiro(QStringLiteral("CodGerencial"), 0);
            m_cmd.IncluiTexto(QStringLiteral("DescricaoGerencial"), QStringLiteral("Relatorio Gerencial"));
            m_cmd.IncluiTexto(QStringLiteral("NomeGerencial"), QStringLiteral("Relatorio Gerencial"));
            Envia();
        }
    }
    m_cmd.NovoComando(QStringLiteral("AbreGerencial"));
    m_cmd.TempoEspera = 5;
    m_cmd.IncluiInteiro(QStringLiteral("CodGerencial"), indice);
    Envia();
}

void TFscECFFiscNET::LinhaRelatorioGerencial(const QString& linha, int)
{
    // Wrapping first gives every line its own line feed, and those are the places where the text
    // may be cut into pieces.
    QString resto = linhasComLF(linha, Colunas, 0);
    while (!resto.isEmpty()) {
        int n = int(resto.size());
        // At most 492 characters go out at a time, cut after the last line feed that fits. Full
        // lines of 57 columns take 58 characters each, so a piece holds 8 lines, or 464
        // characters. Without a line feed in reach the cut falls at the column width.
        if (n > 492) {
            n = int(resto.left(492).lastIndexOf(u'\n')) + 1;
            if (n <= 0)
                n = Colunas;
        }
        const QString peca = resto.left(n);
        // The wait grows by one for every four lines, so 8 lines give 2. From 16 lines on,
        // AguardaImpressao is set as well.
        const int k = int(peca.count(u'\n')) / 4;
        if (k > 3)
            AguardaImpressao = true;
        m_cmd.NovoComando(QStringLiteral("ImprimeTexto"));
        m_cmd.TempoEspera = k;
        m_cmd.IncluiTexto(QStringLiteral("TextoLivre"), peca);
        Envia();
        resto = resto.mid(n);
        // After a cut at the column width the printer has already filled the line, so the line
        // feed that follows would print an empty one.
        if (n == Colunas && !peca.endsWith(u'\n') && resto.startsWith(u'\n'))
            resto = resto.mid(1);
    }
}

void TFscECFFiscNET::AbreCupomVinculado(const QString& coo, const QString& codFormaPagto, const QString&, Money valor)
{
    // An unknown payment form is reported here by name, before anything is sent to the printer.
    if (!AchaFPGIndice(codFormaPagto))
        throw EFscECFErro(QStringLiteral("Forma de Pagamento: ") + codFormaPagto + QStringLiteral(" não foi cadastrada."));
    m_cmd.NovoComando(QStringLiteral("AbreCreditoDebito"));
    m_cmd.TempoEspera = 5;
    m_cmd.IncluiInteiro(QStringLiteral("CodMeioPagamento"), toIntOr(codFormaPagto, 0));
    m_cmd.IncluiInteiro(QStringLiteral("COO"), toIntOr(coo, 0));
    m_cmd.IncluiValor(QStringLiteral("Valor"), valor);
    Envia();
}

void TFscECFFiscNET::FechaRelatorio()
{
    // Asking the state first makes the call harmless when no report is open, which CancelaCupom
    // relies on.
    if (Estado() != TFscECFEstado::estRelatorio)
        return;
    m_cmd.NovoComando(QStringLiteral("EncerraDocumento"));
    m_cmd.TempoEspera = 5;
    m_cmd.IncluiTexto(QStringLiteral("Operador"), Operador);
    Envia();
}

void TFscECFFiscNET::PulaLinhas(int numLinhas)
{
    m_cmd.NovoComando(QStringLiteral("AvancaPapel"));
    // The paper moves 30 units per line, so 3 lines give 90. Zero lines means the configured
    // distance between coupons.
    m_cmd.IncluiInteiro(QStringLiteral("Avanco"), (numLinhas == 0 ? LinhasEntreCupons : numLinhas) * 30);
    Envia();
}

void TFscECFFiscNET::CortaPapel(bool corteParcial)
{
    m_cmd.NovoComando(QStringLiteral("CortaPapel"));
    m_cmd.IncluiInteiro(QStringLiteral("TipoCorte"), corteParcial ? 1 : 0);
    Envia();
    QThread::msleep(100);
}

void TFscECFFiscNET::AbreGaveta()
{
    m_cmd.NovoComando(QStringLiteral("AbreGaveta"));
    Envia();
}

void TFscECFFiscNET::CorrigeEstadoErro(bool reducaoZ)
{
    // The base class's own correction runs first; the printer is restarted only if it is still not
    // free afterwards. Errors are swallowed, so the caller has to check the state to learn whether
    // it helped.
    TFscECFClass::CorrigeEstadoErro(reducaoZ);
    try {
        if (Estado() != TFscECFEstado::estLivre) {
            m_cmd.NovoComando(QStringLiteral("ReinicializaEquipamento"));
            Envia();
            QThread::msleep(200);
        }
    } catch (const EFscECFErro&) {
    }
}

QString TFscECFFiscNET::TraduzTag(const QString& tag)
{
    static const QString listados = QStringLiteral("3202DT|X5|ELGIN FIT|ELGIN K|URANO/1FIT LOGGER|ZPM/1FIT LOGGER");
    // The same kind of lookup as in Ativar: the model must be a piece of the list, and an empty
    // model does not count. Listed models use ESC ! followed by a mode byte, the others separate
    // codes; a tag not handled here gives an empty text.
    const bool listado = !m_modeloLido.isEmpty() && listados.contains(m_modeloLido);
    const QString esc(QChar(0x1B));
    if (tag == QLatin1String("<e>"))
        return listado ? esc + u'!' + QChar(0x20) : QString(QChar(0x0E));
    // The listed models need a reset to end the wide print, and the others are sent nothing here.
    // On the listed models this is the same code that ends bold.
    if (tag == QLatin1String("</e>"))
        return listado ? esc + u'!' + QChar(0) : QString();
    if (tag == QLatin1String("<n>"))
        return listado ? esc + u'!' + QChar(0x08) : esc + u'E';
    if (tag == QLatin1String("</n>"))
        return listado ? esc + u'!' + QChar(0) : esc + u'F';
    return {};
}

QString TFscECFFiscNET::TraduzTagBloco(const QString& tag, const QString& conteudo)
{
    static const QList<QPair<QString, int>> tipos = {{QStringLiteral("<upca>"), 0},   {QStringLiteral("<ean13>"), 2},
                                                    {QStringLiteral("<ean8>"), 3},   {QStringLiteral("<code39>"), 4},
                                                    {QStringLiteral("<inter>"), 5},  {QStringLiteral("<codabar>"), 6}};
    int tipo = -1;
    for (const auto& t : tipos)
        if (t.first == tag)
            tipo = t.second;
    // A tag that is not a known bar code gives its content back unchanged, so the text is printed
    // instead of lost.
    if (tipo < 0)
        return conteudo;
    const TFscECFConfigBarras& cfg = ECF()->ConfigBarras;
    const QChar gs(0x1D);
    QString out;
    if (cfg.MostrarCodigo)
        out += gs + u'H' + QChar(2) + gs + u'f' + QChar(0);
    else
        out += gs + u'H' + QChar(0);
    // Zero or less sends nothing and leaves the printer's setting. Other values are held to what
    // the command takes: a height of 300 becomes 255, a line width of 9 becomes 6.
    if (cfg.Altura > 0)
        out += gs + u'h' + QChar(qBound(1, cfg.Altura, 255));
    if (cfg.LarguraLinha > 0)
        out += gs + u'w' + QChar(qBound(2, cfg.LarguraLinha, 6));
    // The data ends at the null character, so the content itself must not contain one.
    out += gs + u'k' + QChar(tipo) + conteudo + QChar(0);
    return out;
}

// ------------------------------------------------------------ tables

void TFscECFFiscNET::CarregaAliquotas()
{
    // The base call comes first because the entries below are added to the list behind
    // m_aliquotas. The same order holds for the other tables.
    TFscECFClass::CarregaAliquotas();
    try {
        for (int i = 0; i <= 15; ++i) {
            try {
                m_cmd.NovoComando(QStringLiteral("LeAliquota"));
                m_cmd.IncluiInteiro(QStringLiteral("CodAliquotaProgramavel"), i);
                Envia();
            } catch (const EFscECFErro& e) {
                // Unused positions between programmed ones are normal and are skipped, so an
                // entry's place in the list need not equal its index.
                if (contains(e, "ErroCMDAliquotaNaoCarregada"))
                    continue;
                throw;
            }
            TFscECFAliquota a;
            const auto pct = fscecf::ParseDecimal(m_resp.Valor(QStringLiteral("PercentualAliquota")));
            if (!pct)
                throw EFscECFErro(QStringLiteral("Percentual de alíquota inválido"));
            a.Aliquota = *pct;
            const QString t = m_resp.Valor(QStringLiteral("AliquotaICMS")).left(1).toUpper();
            // AliquotaICMS is a flag here: an answer starting with F or N marks a service rate
            // (S), anything else a goods rate (T).
            a.Tipo = (t == u"F" || t == u"N") ? QLatin1Char('S') : QLatin1Char('T');
            a.Indice = m_resp.Valor(QStringLiteral("CodAliquotaProgramavel"));
            m_aliquotas->Add(a);
        }
    } catch (const EFscECFErro&) {
        // After any other error the whole table is dropped, so a half-read list is never taken for
        // the full one. The error is not passed on, and the other table loaders below do the same.
        m_aliquotas.reset();
    }
}

void TFscECFFiscNET::LerTotaisAliquota()
{
    // The register is named by the entry's own index and not by its place in the list, so gaps in
    // the table do no harm.
    for (auto& a : Aliquotas())
        a.Total = LeMoeda(QStringLiteral("TotalDiaValorAliquota[") + a.Indice.trimmed() + u']');
}

const TFscECFAliquota* TFscECFFiscNET::InterpretaAliquota(QString& codigo)
{
    // Leading zeros are removed so that "T05" becomes "T5" before the base class looks it up. At
    // most two characters after the T are read.
    if (!codigo.isEmpty() && codigo.at(0).toUpper() == u'T') {
        qint64 n = 0;
        if (!isInt(codigo.mid(1, 2), &n))
            throw EFscECFCMDInvalido(QStringLiteral("Aliquota inválida: ") + codigo);
        codigo = QStringLiteral("T") + QString::number(n);
    }
    const TFscECFAliquota* a = TFscECFClass::InterpretaAliquota(codigo);
    // The two-letter prefixes must be tested first: "FS1" also starts with F and would otherwise
    // become -2 instead of -11. The negative numbers are the codes VendeItemInterno sends as
    // CodAliquota.
    if (codigo.startsWith(QLatin1String("FS"))) codigo = QStringLiteral("-11");
    else if (codigo.startsWith(QLatin1String("NS"))) codigo = QStringLiteral("-13");
    else if (codigo.startsWith(QLatin1String("IS"))) codigo = QStringLiteral("-12");
    else if (codigo.startsWith(u'F')) codigo = QStringLiteral("-2");
    else if (codigo.startsWith(u'I')) codigo = QStringLiteral("-3");
    else if (codigo.startsWith(u'N')) codigo = QStringLiteral("-4");
    return a;
}

void TFscECFFiscNET::CarregaFormasPagamento()
{
    TFscECFClass::CarregaFormasPagamento();
    try {
        // Code -2 is read first and -1 is skipped, then come 0 to 14. LerTotaisFormaPagamento
        // depends on this order: it takes the first entry as cash.
        for (int i = -2; i <= 14; ++i) {
            if (i == -1)
                continue;
            try {
                m_cmd.NovoComando(QStringLiteral("LeMeioPagamento"));
                m_cmd.IncluiInteiro(QStringLiteral("CodMeioPagamentoProgram"), i);
                Envia();
            } catch (const EFscECFErro& e) {
                if (contains(e, "ErroCMDFormaPagamentoIndefinida"))
                    continue;
                throw;
            }
            TFscECFFormaPagamento p;
            p.Indice = m_resp.Valor(QStringLiteral("CodMeioPagamentoProgram"));
            p.Descricao = m_resp.Valor(QStringLiteral("NomeMeioPagamento"));
            const QString v = m_resp.Valor(QStringLiteral("PermiteVinculado")).left(1).toUpper();
            p.PermiteVinculado = v == u"T" || v == u"Y";
            m_formas->push_back(p);
        }
    } catch (const EFscECFErro&) {
        m_formas.reset();
    }
}

// The printer numbers its total registers from a start that differs from its programming codes, so
// they are probed upwards until one answers. `base` refers to the caller's member: once found it
// is reused, and if nothing answers it stays 99 and the next call probes again.
int TFscECFFiscNET::AchaBaseTotal(const QString& prefixo, int& base)
{
    // The register names hold two digits: the probe stops at 99.
    for (int i = 0; base == 99 && i < 99; ++i) {
        try {
            LeMoeda(prefixo + QStringLiteral("%1]").arg(i, 2, 10, QLatin1Char('0')));
            base = i;
        } catch (const EFscECFErro& e) {
            // Error 11017 only means that this number has no register, so the next one is tried;
            // other errors end the search.
            if (!contains(e, "11017"))
                throw;
        }
    }
    return base;
}

void TFscECFFiscNET::LerTotaisFormaPagamento()
{
    auto& formas = FormasPagamento();
    if (formas.empty())
        return;
    const int base = AchaBaseTotal(QStringLiteral("TotalDiaMeioPagamento["), m_baseTotalMeioPagamento);
    // The first payment form has the cash register of its own, so the numbered ones start with the
    // second. With a base of 3, list position 1 reads register 03 and position 2 reads 04.
    for (size_t p = 0; p < formas.size(); ++p)
        formas[p].Total = p == 0 ? LeMoeda(QStringLiteral("TotalDiaDinheiro"))
                                 : LeMoeda(QStringLiteral("TotalDiaMeioPagamento[%1]").arg(base + int(p) - 1, 2, 10, QLatin1Char('0')));
}

void TFscECFFiscNET::CarregaComprovantesNaoFiscais()
{
    TFscECFClass::CarregaComprovantesNaoFiscais();
    try {
        for (int i = 0; i <= 14; ++i) {
            try {
                m_cmd.NovoComando(QStringLiteral("LeNaoFiscal"));
                m_cmd.IncluiInteiro(QStringLiteral("CodNaoFiscal"), i);
                Envia();
            } catch (const EFscECFErro& e) {
                if (contains(e, "ErroCMDNaoFiscalIndefinido"))
                    continue;
                throw;
            }
            TFscECFComprovanteNaoFiscal c;
            c.Indice = m_resp.Valor(QStringLiteral("CodNaoFiscal"));
            c.Descricao = m_resp.Valor(QStringLiteral("NomeNaoFiscal"));
            m_cnfs->push_back(c);
        }
    } catch (const EFscECFErro&) {
        m_cnfs.reset();
    }
}

void TFscECFFiscNET::LerTotaisComprovanteNaoFiscal()
{
    auto& cnfs = ComprovantesNaoFiscais();
    if (cnfs.empty())
        return;
    const int base = AchaBaseTotal(QStringLiteral("TotalDiaNaoFiscal["), m_baseTotalNaoFiscal);
    for (size_t p = 0; p < cnfs.size(); ++p) {
        // Here the first voucher already belongs to the base number. Total and counter share it:
        // with a base of 2, the third voucher reads TotalDiaNaoFiscal[04] and CON[04].
        const QString n = QStringLiteral("%1").arg(base + int(p), 2, 10, QLatin1Char('0'));
        cnfs[p].Total = LeMoeda(QStringLiteral("TotalDiaNaoFiscal[") + n + u']');
        cnfs[p].Contador = LeInteiro(QStringLiteral("CON[") + n + u']');
    }
}

void TFscECFFiscNET::CarregaRelatoriosGerenciais()
{
    TFscECFClass::CarregaRelatoriosGerenciais();
    try {
        for (int i = 0; i <= 19; ++i) {
            try {
                m_cmd.NovoComando(QStringLiteral("LeGerencial"));
                m_cmd.IncluiInteiro(QStringLiteral("CodGerencial"), i);
                Envia();
            } catch (const EFscECFErro& e) {
                if (contains(e, "ErroCMDGerencialNaoDefinido"))
                    continue;
                throw;
            }
            TFscECFRelatorioGerencial r;
            r.Indice = m_resp.Valor(QStringLiteral("CodGerencial"));
            r.Descricao = m_resp.Valor(QStringLiteral("NomeGerencial"));
            m_relatorios->push_back(r);
        }
    } catch (const EFscECFErro&) {
        m_relatorios.reset();
    }
}

void TFscECFFiscNET::LerTotaisRelatoriosGerenciais()
{
    for (auto& r : RelatoriosGerenciais())
        r.Contador = LeInteiro(QStringLiteral("CER[") + r.Indice + u']');
}

// ------------------------------------------------------------ readings

void TFscECFFiscNET::LeituraX()
{
    m_cmd.NovoComando(QStringLiteral("EmiteLeituraX"));
    m_cmd.TempoEspera = 30;
    // Destino "I" prints the reading. LeituraXSerial sends "S" instead and fetches the text with
    // LeImpressao.
    m_cmd.IncluiTexto(QStringLiteral("Destino"), QStringLiteral("I"));
    m_cmd.IncluiTexto(QStringLiteral("Operador"), Operador);
    Envia();
}

// Collects the text of a reading that was sent to the serial line. The answers are joined before
// any cleaning, because a line or a formatting code may be split between two of them.
void TFscECFFiscNET::LeImpressao(QStringList& linhas, int pausaMs)
{
    QThread::msleep(pausaMs);
    QString texto;
    // An empty part ends the reading; the upper limit only keeps a printer that never sends one
    // from holding the driver for ever.
    for (int voltas = 0; voltas < 100000; ++voltas) {
        m_cmd.NovoComando(QStringLiteral("LeImpressao"));
        Envia();
        const QString parte = m_resp.Valor(QStringLiteral("TextoImpressao"));
        if (parte.isEmpty())
            break;
        texto += parte;
        QThread::msleep(100);
    }
    linhas = LimpaLeitura(texto);
}

QStringList TFscECFFiscNET::LimpaLeitura(const QString& texto) const
{
    int largura = Colunas;
    // The reading's real width is taken from its first run of at least 40 dashes: a rule of 48
    // dashes gives 48 columns, whatever Colunas says. Without such a rule, Colunas is used.
    const int p = int(texto.indexOf(QString(40, u'-')));
    if (p >= 0) {
        int e = p;
        while (e < texto.size() && texto.at(e) == u'-')
            ++e;
        largura = e - p;
    }
    QStringList codigos = m_codigosFormatacao;
    // Longest first: if ESC E were removed before ESC E1, a stray "1" would remain in the text.
    std::stable_sort(codigos.begin(), codigos.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QString t = texto;
    for (const QString& c : codigos)
        t.remove(c);
    QString q = linhasComLF(t, largura, 0);
    // The last line feed would make the split add an empty line at the end.
    if (q.endsWith(u'\n'))
        q.chop(1);
    return q.isEmpty() ? QStringList() : q.split(u'\n');
}

void TFscECFFiscNET::LeituraXSerial(QStringList& linhas)
{
    m_cmd.NovoComando(QStringLiteral("EmiteLeituraX"));
    m_cmd.TempoEspera = 10;
    m_cmd.IncluiTexto(QStringLiteral("Destino"), QStringLiteral("S"));
    m_cmd.IncluiTexto(QStringLiteral("Operador"), Operador);
    Envia();
    LeImpressao(linhas, 500);
}

void TFscECFFiscNET::ReducaoZ(const QDateTime& dataHora)
{
    m_cmd.NovoComando(QStringLiteral("EmiteReducaoZ"));
    // By far the longest wait in this driver. It only sets the limit for this one command, as the
    // timeout is restored afterwards.
    m_cmd.TempoEspera = 900;
    if (dataHora.isValid())
        m_cmd.IncluiDataHora(QStringLiteral("Hora"), u'T', dataHora);
    m_cmd.IncluiTexto(QStringLiteral("Operador"), Operador);
    try {
        Envia();
    } catch (const EFscECFErro& e) {
        // Repeated once without the time; a second refusal goes on.
        if (!dataHora.isValid() || !contains(e, "8092"))
            throw;
        // The repeat passes an invalid time, so no Hora is sent, and a further refusal fails the
        // test above and is thrown. The recursion therefore goes one level deep at most.
        ReducaoZ(QDateTime());
    }
}

// Turns the set, one bit per document type, into the printer's list of codes: types 0 and 1 give
// "1,2". Type 18 and an empty set both give an empty text, which IncluiTexto leaves out, so the
// reading is sent without a filter.
QString TFscECFFiscNET::TipoDocumentoParametro(TFscECFTipoDocumentoSet tipos)
{
    auto has = [&](int o) { return (tipos & (1u << o)) != 0; };
    if (has(18))
        return {};
    QStringList codes;
    if (has(1)) codes << QStringLiteral("1");
    if (has(0)) codes << QStringLiteral("2");
    if (has(2)) codes << QStringLiteral("3");
    // Type 11 already covers codes 4, 5 and 6, so 13 and 14 are looked at only without it and no
    // code appears twice.
    if (has(11)) codes << QStringLiteral("4,5,6");
    else {
        if (has(14)) codes << QStringLiteral("5");
        if (has(13)) codes << QStringLiteral("6");
    }
    if (has(5)) codes << QStringLiteral("7,8");
    if (has(12)) codes << QStringLiteral("9");
    if (has(4)) codes << QStringLiteral("10");
    if (has(17)) codes << QStringLiteral("11");
    if (has(6)) codes << QStringLiteral("12,13,14");
    if (has(16)) codes << QStringLiteral("15");
    if (has(15)) codes << QStringLiteral("16");
    if (has(10)) codes << QStringLiteral("17");
    return codes.join(u',');
}

void TFscECFFiscNET::LeituraMFDSerial(const QDateTime& dataInicial, const QDateTime& dataFinal, QStringList& linhas,
                                      TFscECFTipoDocumentoSet tipos)
{
    const QDate a = dataInicial.date(), b = dataFinal.date();
    // Whole months between the dates, never below zero; the wait grows with them, since a longer
    // period takes longer to read.
    const int meses = qMax(0, (b.year() - a.year()) * 12 + b.month() - a.month() - (b.day() < a.day() ? 1 : 0));
    m_cmd.NovoComando(QStringLiteral("EmiteLeituraFitaDetalhe"));
    m_cmd.TempoEspera = meses + 5;
    m_cmd.IncluiDataHora(QStringLiteral("DataFinal"), u'D', dataFinal);
    m_cmd.IncluiDataHora(QStringLiteral("DataInicial"), u'D', dataInicial);
    m_cmd.IncluiTexto(QStringLiteral("Destino"), QStringLiteral("S"));
    m_cmd.IncluiTexto(QStringLiteral("TipoDocumento"), TipoDocumentoParametro(tipos));
    Envia();
    LeImpressao(linhas, 500);
}

void TFscECFFiscNET::LeituraMFDSerial(int cooInicial, int cooFinal, QStringList& linhas, TFscECFTipoDocumentoSet tipos)
{
    m_cmd.NovoComando(QStringLiteral("EmiteLeituraFitaDetalhe"));
    // One unit of wait per document plus five, so COO 100 to 160 gives 65.
    m_cmd.TempoEspera = cooFinal - cooInicial + 5;
    m_cmd.IncluiInteiro(QStringLiteral("COOFinal"), cooFinal);
    m_cmd.IncluiInteiro(QStringLiteral("COOInicial"), cooInicial);
    m_cmd.IncluiTexto(QStringLiteral("Destino"), QStringLiteral("S"));
    m_cmd.IncluiTexto(QStringLiteral("TipoDocumento"), TipoDocumentoParametro(tipos));
    Envia();
    LeImpressao(linhas, 400);
}

// ------------------------------------------------------------ memory files

// The memory files. The makers' libraries that write them read the
// printer's memories over its port; in their place the driver's own layer
// reads them over the printer's protocol, the fiscal memory as its reading
// by reductions or dates and the detail memory as its reading by COO or
// dates, and writes what it read to the file. As around the libraries, the
// driver is as active at the end as it was at the start.
void TFscECFFiscNET::GravaArquivoMemoria(const QString& nomeArquivo, const QString& temporario,
                                         const std::function<void(QStringList&)>& le)
{
    if (nomeArquivo.trimmed().isEmpty())
        throw EFscECFErro(QStringLiteral("Nome do arquivo não informado"));
    const QString destino = QFileInfo(nomeArquivo).absoluteFilePath();
    // The temporary file is placed in the folder of the final one. With no temporary name the
    // lines go straight to the final file.
    const QString arquivo = temporario.isEmpty() ? destino : QFileInfo(destino).absoluteDir().filePath(temporario);
    // Both files are removed before the reading starts, so an old file cannot pass for the result
    // of a reading that failed.
    QFile::remove(arquivo);
    QFile::remove(destino);
    // Must be noted before Ativar below, as it decides whether the driver is closed again at the
    // end.
    const bool ativo = Ativo();
    // Runs on success and on failure alike. Exceptions from Desativar are held back here, because
    // one leaving a destructor during another exception would end the program.
    const auto restaura = qScopeGuard([&] {
        try {
            if (!ativo && Ativo())
                Desativar();
        } catch (...) {
        }
        // the file read so far reaches its name, also after a failure
        if (arquivo.toUpper() != destino.toUpper() && QFile::exists(arquivo)) {
            QFile::remove(destino);
            QFile::copy(arquivo, destino);
        }
    });
    if (!ativo)
        Ativar();
    QStringList linhas;
    le(linhas);
    TFscECF::GravaLinhas(linhas, arquivo);
}

void TFscECFFiscNET::ArquivoMF_Binario_DLL(const QString& nomeArquivo)
{
    // The range from 1 to 9999 is meant to take in all reductions, in the full and not the
    // simplified form.
    GravaArquivoMemoria(nomeArquivo, QStringLiteral("FscMF.MF"),
                        [&](QStringList& linhas) { LeituraMemoriaFiscalSerial(1, 9999, linhas, false); });
}

void TFscECFFiscNET::ArquivoMFD_Binario_DLL(const QString&, const QString& nomeArquivo, const QString& inicio,
                                            const QString& fim)
{
    // the range as the library takes it: two COO, or two dates
    bool cooOk = false, fimOk = false;
    // The kind of interval is worked out from the two texts and not from the first argument: two
    // whole numbers are COO, two dates in dd/MM/yyyy are days. A mixed pair matches neither and is
    // refused before any file is touched.
    const int cooInicial = inicio.trimmed().toInt(&cooOk), cooFinal = fim.trimmed().toInt(&fimOk);
    const QDateTime di(QDate::fromString(inicio.trimmed(), QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
    const QDateTime df(QDate::fromString(fim.trimmed(), QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
    if (!(cooOk && fimOk) && !(di.isValid() && df.isValid()))
        throw EFscECFErro(QStringLiteral("Intervalo inválido: ") + inicio + QStringLiteral(" a ") + fim);
    GravaArquivoMemoria(nomeArquivo, QStringLiteral("FscMFD.MFD"), [&](QStringList& linhas) {
        // The empty set sends no document filter with the reading.
        if (cooOk && fimOk)
            LeituraMFDSerial(cooInicial, cooFinal, linhas, TFscECFTipoDocumentoSet());
        else
            LeituraMFDSerial(di, df, linhas, TFscECFTipoDocumentoSet());
    });
}

void TFscECFFiscNET::ArquivoMFD_DLL(int contadorInicial, int contadorFinal, const QString& nomeArquivo,
                                    TFscECFTipoDocumentoSet tipos, int, int)
{
    GravaArquivoMemoria(nomeArquivo, QString(),
                        [&](QStringList& linhas) { LeituraMFDSerial(contadorInicial, contadorFinal, linhas, tipos); });
}

void TFscECFFiscNET::ArquivoMFD_DLL(const QDateTime& dataInicial, const QDateTime& dataFinal, const QString& nomeArquivo,
                                    TFscECFTipoDocumentoSet tipos, int finalidade)
{
    QString nome = nomeArquivo;
    // the daily-record file name when only a folder is given
    if (finalidade == 6 && QFileInfo(nome).fileName().isEmpty())
        nome += TFscECF::MontaNomeArquivoCAT52(SiglaFabricante, NumSerie(), dataInicial.date());
    GravaArquivoMemoria(nome, QString(), [&](QStringList& linhas) {
        // Purpose 0 takes the fiscal memory, for which the document types have no meaning; every
        // other purpose reads the detail memory with the given types.
        if (finalidade == 0)
            LeituraMemoriaFiscalSerial(dataInicial, dataFinal, linhas, false);
        else
            LeituraMFDSerial(dataInicial, dataFinal, linhas, tipos);
    });
}

// ------------------------------------------------------------ fiscal memory, cheque, identification

namespace {
// The last month counts only once its day is reached: from the 20th of January to the 10th of
// March is 1, to the 20th it is 2. A reversed range gives 0.
int mesesEntre(const QDate& a, const QDate& b)
{
    return qMax(0, (b.year() - a.year()) * 12 + b.month() - a.month() - (b.day() < a.day() ? 1 : 0));
}
} // namespace

// The one place that builds this command for the four public readings. Given `di`, the range is by
// date and `df` must be given too; otherwise it runs from reduction `ri` to `rf`. `linhas` is used
// only for a serial reading and must then not be null.
void TFscECFFiscNET::LeituraMF(const QDateTime* di, const QDateTime* df, int ri, int rf, bool serial,
                               QStringList* linhas, bool simplificada)
{
    m_cmd.NovoComando(QStringLiteral("EmiteLeituraMF"));
    if (di) {
        m_cmd.TempoEspera = mesesEntre(di->date(), df->date()) + 30;
        m_cmd.IncluiDataHora(QStringLiteral("DataFinal"), u'D', *df);
        m_cmd.IncluiDataHora(QStringLiteral("DataInicial"), u'D', *di);
        m_cmd.IncluiTexto(QStringLiteral("Destino"), serial ? QStringLiteral("S") : QStringLiteral("I"));
        m_cmd.IncluiLogico(QStringLiteral("LeituraSimplificada"), simplificada);
        m_cmd.IncluiTexto(QStringLiteral("Operador"), Operador);
    } else {
        // One unit of wait per reduction plus 30, so reductions 10 to 50 give 70.
        m_cmd.TempoEspera = rf - ri + 30;
        m_cmd.IncluiTexto(QStringLiteral("Destino"), serial ? QStringLiteral("S") : QStringLiteral("I"));
        m_cmd.IncluiLogico(QStringLiteral("LeituraSimplificada"), simplificada);
        m_cmd.IncluiTexto(QStringLiteral("Operador"), Operador);
        m_cmd.IncluiInteiro(QStringLiteral("ReducaoFinal"), rf);
        m_cmd.IncluiInteiro(QStringLiteral("ReducaoInicial"), ri);
    }
    Envia();
    if (serial)
        LeImpressao(*linhas, 500);
}

void TFscECFFiscNET::LeituraMemoriaFiscal(const QDateTime& di, const QDateTime& df, bool s) { LeituraMF(&di, &df, 0, 0, false, nullptr, s); }
void TFscECFFiscNET::LeituraMemoriaFiscal(int ri, int rf, bool s) { LeituraMF(nullptr, nullptr, ri, rf, false, nullptr, s); }
void TFscECFFiscNET::LeituraMemoriaFiscalSerial(const QDateTime& di, const QDateTime& df, QStringList& l, bool s)
{
    LeituraMF(&di, &df, 0, 0, true, &l, s);
}
void TFscECFFiscNET::LeituraMemoriaFiscalSerial(int ri, int rf, QStringList& l, bool s)
{
    LeituraMF(nullptr, nullptr, ri, rf, true, &l, s);
}

void TFscECFFiscNET::CancelaImpressaoCheque()
{
    m_cmd.NovoComando(QStringLiteral("ChancelaCheque"));
    Envia();
}

QString TFscECFFiscNET::LeituraCMC7()
{
    m_cmd.NovoComando(QStringLiteral("LeTexto"));
    m_cmd.IncluiTexto(QStringLiteral("NomeTexto"), QStringLiteral("CMC7Documento"));
    // Written out here instead of calling LeTexto, because this flag has to be set for the
    // command. The value is read after the pause, which is possible since m_resp stays unchanged
    // until the next command.
    AguardaImpressao = true;
    Envia();
    QThread::msleep(500);
    return m_resp.Valor(QStringLiteral("ValorTexto"));
}

void TFscECFFiscNET::MudaHorarioVerao(bool horarioVerao)
{
    m_cmd.NovoComando(QStringLiteral("AcertaHorarioVerao"));
    m_cmd.IncluiInteiro(QStringLiteral("EntradaHV"), horarioVerao ? 1 : 0);
    Envia();
}

void TFscECFFiscNET::IdentificaPAF(const QString& linha1, const QString& linha2)
{
    // The second line goes first. Trimming removes the line feed that is left over when either
    // line is empty. The text is also kept in the driver for FechaCupom.
    m_textoPAF = (linha2 + u'\n' + linha1).trimmed();
    m_cmd.NovoComando(QStringLiteral("EscreveTexto"));
    m_cmd.IncluiTexto(QStringLiteral("NomeTexto"), QStringLiteral("TextoLivre"));
    m_cmd.IncluiTexto(QStringLiteral("ValorTexto"), m_textoPAF);
    Envia();
}

void TFscECFFiscNET::ProgramaAliquota(Money aliquota, QChar tipo, const QString& posicao)
{
    QChar t = tipo.toUpper();
    // Any letter other than S counts as a goods rate, so the type sent and the type stored are
    // always one of the two.
    if (t != u'S' && t != u'T')
        t = u'T';
    m_cmd.NovoComando(QStringLiteral("DefineAliquota"));
    m_cmd.IncluiLogico(QStringLiteral("AliquotaICMS"), t == u'T');
    // A position that is no number goes out as -1, and the position actually used is then read
    // from the answer.
    m_cmd.IncluiInteiro(QStringLiteral("CodAliquotaProgramavel"), toIntOr(posicao, -1));
    m_cmd.IncluiTexto(QStringLiteral("DescricaoAliquota"),
                      (t == u'T' ? QStringLiteral("ICMS: ") : QStringLiteral("ISS: ")) + fscecf::FloatToStr(aliquota) + u'%');
    m_cmd.IncluiValor(QStringLiteral("PercentualAliquota"), aliquota);
    Envia();
    // A table not loaded yet is left alone: starting it with this one entry would make it look
    // complete. If it is loaded, the new rate is added with the index the printer answered.
    if (m_aliquotas) {
        TFscECFAliquota a;
        a.Indice = m_resp.Valor(QStringLiteral("CodAliquotaProgramavel"));
        a.Aliquota = aliquota;
        a.Tipo = t;
        m_aliquotas->Add(a);
    }
}

void TFscECFFiscNET::ProgramaFormaPagamento(const QString& descricao, bool permiteVinculado, const QString& posicao)
{
    m_cmd.NovoComando(QStringLiteral("DefineMeioPagamento"));
    qint64 pos = -1;
    // Unlike for rates, a missing or negative position is not sent at all. The name goes out in 16
    // characters and the description in 80, while the entry kept in the driver has the full text.
    if (isInt(posicao, &pos) && pos >= 0)
        m_cmd.IncluiInteiro(QStringLiteral("CodMeioPagamentoProgram"), pos);
    m_cmd.IncluiTexto(QStringLiteral("DescricaoMeioPagamento"), descricao.left(80));
    m_cmd.IncluiTexto(QStringLiteral("NomeMeioPagamento"), descricao.left(16));
    m_cmd.IncluiLogico(QStringLiteral("PermiteVinculado"), permiteVinculado);
    Envia();
    if (m_formas) {
        TFscECFFormaPagamento p;
        p.Indice = m_resp.Valor(QStringLiteral("CodMeioPagamentoProgram"));
        p.Descricao = descricao;
        p.PermiteVinculado = permiteVinculado;
        m_formas->push_back(p);
    }
}

void TFscECFFiscNET::ProgramaComprovanteNaoFiscal(const QString& descricao, const QString& tipo, const QString& posicao)
{
    const QString t1 = tipo.left(1).toUpper();
    m_cmd.NovoComando(QStringLiteral("DefineNaoFiscal"));
    m_cmd.IncluiInteiro(QStringLiteral("CodNaoFiscal"), toIntOr(posicao, -1));
    m_cmd.IncluiTexto(QStringLiteral("DescricaoNaoFiscal"), descricao);
    m_cmd.IncluiTexto(QStringLiteral("NomeNaoFiscal"), descricao);
    // A type starting with "-", "0" or "F" is sent as false; everything else, an empty type
    // included, as true.
    m_cmd.IncluiLogico(QStringLiteral("TipoNaoFiscal"), !(t1 == u"-" || t1 == u"0" || t1 == u"F"));
    Envia();
    if (m_cnfs) {
        TFscECFComprovanteNaoFiscal c;
        c.Indice = m_resp.Valor(QStringLiteral("CodNaoFiscal"));
        c.Descricao = descricao;
        m_cnfs->push_back(c);
    }
}

void TFscECFFiscNET::ProgramaRelatoriosGerenciais(const QString& descricao, const QString& posicao)
{
    m_cmd.NovoComando(QStringLiteral("DefineGerencial"));
    qint64 pos = -1;
    // Only a position of zero or more is sent. The index stored below comes from the answer, so it
    // is right in both cases.
    if (isInt(posicao, &pos) && pos >= 0)
        m_cmd.IncluiInteiro(QStringLiteral("CodGerencial"), pos);
    m_cmd.IncluiTexto(QStringLiteral("DescricaoGerencial"), descricao);
    m_cmd.IncluiTexto(QStringLiteral("NomeGerencial"), descricao);
    Envia();
    if (m_relatorios) {
        TFscECFRelatorioGerencial r;
        r.Indice = m_resp.Valor(QStringLiteral("CodGerencial"));
        r.Descricao = descricao;
        m_relatorios->push_back(r);
    }
}

// ------------------------------------------------------------ last Z reduction

QString TFscECFFiscNET::DadosUltimaReducaoZ()
{
    // The previous figures are cleared and both tables are fetched before the data is read, since
    // the layouts below are walked along them.
    IniciaDadosReducaoZ();
    Aliquotas();
    ComprovantesNaoFiscais();
    TFscECFDadosRZ& z = DadosRZ;
    TFscECF& c = *ECF();

    int crz = -1, cro = -1;
    QDateTime dt;
    Money vb = TFscECFDadosRZ::Unset();
    // Each value is read under its own guard, so a refused one leaves its marker (-1, an invalid
    // date or Unset) and does not cost the others. The data block that follows has no such guard:
    // without it the method fails.
    try { crz = strictInt(c.NumCRZ()); } catch (...) { crz = -1; }
    try { cro = strictInt(c.NumCRO()); } catch (...) { cro = -1; }
    try { dt = c.DataHoraUltimaReducaoZ(); } catch (...) { dt = QDateTime(); }
    try { vb = LeMoeda(QStringLiteral("VendaBrutaReducao[%1]").arg(crz)); } catch (...) { vb = TFscECFDadosRZ::Unset(); }
    const QString dados = LeTexto(QStringLiteral("DadosUltimaReducaoZ"));

    z.DataHoraEmissao = dt;
    z.NumCRO = cro;
    z.NumCRZ = crz;
    z.VendaBruta = vb;

    // Positions are one-based, in the text as received; money fields are
    // cents. An unreadable amount reads -1 cent, a rate or voucher total 0.
    auto campo = [&](int from, int len) { return dados.mid(from - 1, len); };
    // A field past the end of the text comes out empty and counts as unreadable. The digit test
    // also turns away blanks and signs, which isInt would accept. "00000000012345" gives 123.45.
    auto centavos = [&](int from, int len, Money unreadable) {
        qint64 v = 0;
        const QString f = campo(from, len);
        if (f.isEmpty() || !std::all_of(f.begin(), f.end(), [](QChar ch) { return ch.isDigit(); }) || !isInt(f, &v))
            return unreadable;
        return Money::fromCents(v);
    };
    const Money menos1 = Money::fromCents(-1);
    // A two-digit year is parsed as 19xx, so years before 2000 are moved on by a century: 24
    // becomes 1924 and then 2024.
    auto data6 = [&](int from) {
        const QDate d = QDate::fromString(campo(from, 6), QStringLiteral("ddMMyy"));
        return d.isValid() ? QDateTime(d.addYears(d.year() < 2000 ? 100 : 0), QTime(0, 0)) : QDateTime();
    };

    // The length of the text decides between two layouts whose fields lie at different positions.
    // The sale and date stored above are replaced here by those of the block.
    if (dados.trimmed().size() == 468) {
        z.GrandeTotal = centavos(3, 18, menos1);
        z.TotalCancelamentos = centavos(21, 14, menos1);
        z.TotalDescontos = centavos(35, 14, menos1);
        z.TotalAcrescimos = centavos(63, 14, menos1);
        z.VendaBruta = centavos(77, 14, menos1);
        // The rates follow each other in table order, 14 digits each, so the third one starts at
        // 155 + 28 = 183.
        int pos = 155;
        for (const auto& a : Aliquotas()) {
            TFscECFAliquota copia = a;
            copia.Total = centavos(pos, 14, Money());
            z.AdicionaAliquota(copia);
            pos += 14;
        }
        z.TotalSubstituicaoTributaria = centavos(395, 14, menos1);
        z.TotalIsencao = centavos(409, 14, menos1);
        z.TotalNaoTributado = centavos(423, 14, menos1);
        z.NumCOO = toIntOr(campo(451, 6), -1);
        z.DataHoraEmissao = data6(463);
        z.DefineDataMovimento(data6(463));
        z.VendaLiquida = z.VendaBruta - z.TotalDescontos - z.TotalCancelamentos;
        z.TotalISSQN = Money();
    } else {
        z.GrandeTotal = centavos(3, 18, menos1);
        z.TotalCancelamentos = centavos(21, 14, menos1);
        z.TotalDescontos = centavos(35, 14, menos1);
        const auto& aliquotas = Aliquotas();
        for (size_t p = 0; p < aliquotas.size(); ++p) {
            TFscECFAliquota copia = aliquotas[p];
            // In this layout the place depends on the rate's own index: index 3 is read at 113 +
            // 42 = 155. An index that is no number falls back to the list position. Only 0 to 15
            // have a field, and these 16 fields end exactly where the one at 337 begins.
            const int idx = toIntOr(copia.Indice.trimmed(), int(p));
            copia.Total = idx >= 0 && idx < 16 ? centavos(113 + idx * 14, 14, Money()) : Money();
            z.AdicionaAliquota(copia);
        }
        z.TotalSubstituicaoTributaria = centavos(337, 14, menos1);
        z.TotalIsencao = centavos(351, 14, menos1);
        z.TotalNaoTributado = centavos(365, 14, menos1);
        const auto& cnfs = ComprovantesNaoFiscais();
        for (size_t p = 0; p < cnfs.size(); ++p) {
            TFscECFComprovanteNaoFiscal copia = cnfs[p];
            // The block has room for nine vouchers: their totals fill 407 to 532 and their
            // four-digit counters 533 to 568. Later vouchers are still listed, with the values
            // they have in the table.
            if (p < 9) {
                copia.Total = centavos(407 + int(p) * 14, 14, Money());
                copia.Contador = toIntOr(campo(533 + int(p) * 4, 4), 0);
            }
            z.NaoFiscais.push_back(copia);
        }
        // The text may end early, so each of the last fields is read only when the text reaches
        // it; otherwise the field keeps its initial value.
        if (dados.size() > 569)
            z.NumCOO = toIntOr(campo(569, 6), 0);
        if (dados.size() > 587)
            z.DefineDataMovimento(data6(583));
        if (dados.size() > 589)
            z.TotalAcrescimos = centavos(589, 14, menos1);
    }
    z.CompletaValores();
    return z.TextoReducaoZ();
}

// Goes through the component because its reading takes a file name, while the driver's own
// readings fill a list of lines.
void TFscECFFiscNET::EspelhoMFD_DLL(const QDateTime& dataInicial, const QDateTime& dataFinal, const QString& nomeArquivo,
                                    TFscECFTipoDocumentoSet tipos)
{
    // on every brand, the printer's own reading (Elgin's library in its place)
    ECF()->LeituraMFDSerial(dataInicial, dataFinal, nomeArquivo, tipos);
}

void TFscECFFiscNET::EspelhoMFD_DLL(int cooInicial, int cooFinal, const QString& nomeArquivo,
                                    TFscECFTipoDocumentoSet tipos)
{
    ECF()->LeituraMFDSerial(cooInicial, cooFinal, nomeArquivo, tipos);
}
