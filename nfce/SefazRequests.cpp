/*
 * Builds, sends and reads back SEFAZ requests through one shared component, whose first loaded
 * note supplies the key and issuer of an event. Cancellation and correction letter both clear the
 * component's event list, fill a single event and go through the same send routine, which copies
 * the first answer into a plain result. Voiding resets the component's voiding object before the
 * request, so that success and failure can both be read from it afterwards. The loaders at the end
 * take the opposite path: they find stored XML files by the digits in their names and put request
 * and reply back into the same component objects, as if just sent.
 */
#include "nfce/SefazRequests.h"

#include "core/Prompt.h"
#include "core/Tmsn.h"
#include "dfe/component/FscNFe.h"
#include "dfe/component/FscNFeWebServices.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace sefazops {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// The clock is read once, so date and time cannot fall on different sides of midnight. The value
// is the machine's local time.
dfe::DateTime nowStamp()
{
    const QDateTime now = QDateTime::currentDateTime();
    return dfe::DateTime(now.date().year(), now.date().month(), now.date().day(), now.time().hour(), now.time().minute(),
                         now.time().second());
}

// The event batch sent; the first event's answer. A batch SEFAZ did not
// process raises the component's text.
EventOutcome sendEvents(FscNFe::TFscNFe& component, long long batch)
{
    // A reference, not a copy: the status fields read after a failed send are the ones left on
    // this same object.
    FscNFe::TNFeEnvEvento& s = component.WebServices().EventSending;
    if (!component.EnviarEvento(batch)) {
        const auto& events = component.EventoNFe().Evento;
        const int organ = events.empty() ? 0 : events.front().InfEvento.cOrgao;
        // The environment's enum value is raised by one for display, so a value of 0 prints as
        // "Ambiente: 1".
        throw std::runtime_error((u"Ocorreram erros ao tentar efetuar o cancelamento:\r\nLote: "_s + QString::number(s.idLote)
                                  + u"\r\nAmbiente: "_s + QString::number(int(s.tpAmb) + 1) + u"\r\nOrgao: "_s
                                  + QString::number(organ) + u"\r\n\r\nStatus: "_s + QString::number(s.cStat)
                                  + u"\r\nMotivo: "_s + q(s.xMotivo))
                                     .toStdString());
    }
    // A batch can be accepted and still carry no event answer; without this test front() would be
    // called on an empty list.
    if (!s.EventReply || s.EventReply->retEvento.empty())
        throw std::runtime_error("A SEFAZ não devolveu o resultado do evento.");
    const auto& ret = s.EventReply->retEvento.front();
    EventOutcome o;
    o.cStat = ret.cStat;
    o.reason = q(ret.xMotivo);
    o.protocol = q(ret.nProt);
    o.registered = ret.dhRegEvento;
    return o;
}

} // namespace

std::optional<QString> AskJustification(const QString& caption, const QString& label)
{
    // Blanks at the ends are cut before counting, so fifteen spaces count as zero and the box
    // comes back. The trimmed text is what the caller receives.
    for (;;) {
        QString value;
        if (!prompts::input(caption, label, value))
            return std::nullopt;
        const QString justification = value.trimmed();
        if (justification.size() >= 15)
            return justification;
        prompts::warning(u"Justificativa menor que 15 caracteres!"_s, Tmsn::defaultCaption());
    }
}

long long CancelBatchNumber(const QDateTime& at)
{
    // 5 March 2024 at 14:07 gives 2403051407, which is beyond a signed 32-bit integer, hence long
    // long. Seconds are left out, so two calls within the same minute give the same number.
    return at.toString(u"yyMMddHHmm"_s).toLongLong();
}

EventOutcome SendCancellation(FscNFe::TFscNFe& component, long long batch, const QString& justification)
{
    FscNFe::NotaFiscal& n = component.NotasFiscais().Items(0);
    auto& ev = component.EventoNFe();
    // Events left from an earlier request or a loaded file must go first, because sendEvents reads
    // only the first answer.
    ev.Evento.clear();
    auto& e = ev.Evento.emplace_back().InfEvento;
    const std::string key = n.GetAccessKey();
    // the state is the key's first two digits
    e.cOrgao = std::stoi(key.substr(0, 2));
    e.chNFe = key;
    e.CNPJ = n.NFe().emit.CNPJCPF;
    e.dhEvento = nowStamp();
    e.tpEvento = fscConversao::teCancelamento;
    e.nSeqEvento = 1;
    // The protocol comes from the note's own processing data, so the note must be loaded together
    // with its authorisation.
    e.detEvento.nProt = n.NFe().procNFe.nProt;
    e.detEvento.xJust = justification.toStdString();
    const EventOutcome o = sendEvents(component, batch);
    if (o.cStat != 135)
        throw std::runtime_error(
            QStringLiteral("Ocorreu o seguinte erro ao cancelar a nota fiscal eletrônica:\r\nCódigo:%1\r\nMotivo: %2")
                .arg(o.cStat)
                .arg(o.reason)
                .toStdString());
    return o;
}

// Day, month and time parts are padded to two digits and the year is written as it is: 5/3/2024
// 9:07:02 becomes "05/03/2024 09:07:02".
QString DateTimeText(const dfe::DateTime& d)
{
    return QStringLiteral("%1/%2/%3 %4:%5:%6")
        .arg(d.day, 2, 10, QLatin1Char('0'))
        .arg(d.month, 2, 10, QLatin1Char('0'))
        .arg(d.year)
        .arg(d.hour, 2, 10, QLatin1Char('0'))
        .arg(d.minute, 2, 10, QLatin1Char('0'))
        .arg(d.second, 2, 10, QLatin1Char('0'));
}

QString ServiceStatusText(const fscRetornos::TRetConsStatServ& r)
{
    QString t = QStringLiteral("ESTADO DO SERVIÇO\r\n\r\n");
    if (r.tpAmb == fscConversao::taProducao)
        t += QStringLiteral("Ambiente: 1 - PRODUÇÃO\r\n");
    else if (r.tpAmb == fscConversao::taHomologacao)
        t += QStringLiteral("Ambiente: 2 - HOMOLOGAÇÃO\r\n");
    else
        t += QStringLiteral("Ambiente: DESCONHECIDO\r\n");
    const auto q = [](const std::string& s) { return QString::fromStdString(s); };
    t += QStringLiteral("VERSÃO: ") + q(r.verAplic) + QStringLiteral("\r\n");
    t += QStringLiteral("STATUS: ") + QString::number(r.cStat) + QStringLiteral("\r\n");
    t += QStringLiteral("MOTIVO: ") + q(r.xMotivo) + QStringLiteral("\r\n");
    t += QStringLiteral("UF: ") + QString::number(r.cUF) + QStringLiteral("\r\n");
    t += QStringLiteral("DATA RECEBIMENTO: ") + DateTimeText(r.dhRecbto) + QStringLiteral("\r\n");
    t += QStringLiteral("TEMPO MÉDIO: ") + QString::number(r.tMed) + QStringLiteral("\r\n");
    if (r.dhRetorno.isSet())
        t += QStringLiteral("DATA RETORNO: ") + DateTimeText(r.dhRetorno) + QStringLiteral("\r\n");
    t += QStringLiteral("OBSERVAÇÃO: ") + q(r.xObs) + QStringLiteral("\r\n");
    return t;
}

QString CancellationRegisteredText(const EventOutcome& o)
{
    return u"CANCELAMENTO REGISTRADO\r\n\r\nPROTOCOLO: "_s + o.protocol + u"\r\nDATA E HORA: "_s + DateTimeText(o.registered)
        + u"\r\nSTATUS: "_s + QString::number(o.cStat);
}

EventOutcome SendCorrectionLetter(FscNFe::TFscNFe& component, int sequence, const QString& correction)
{
    FscNFe::NotaFiscal& n = component.NotasFiscais().Items(0);
    auto& ev = component.EventoNFe();
    ev.Evento.clear();
    auto& e = ev.Evento.emplace_back().InfEvento;
    e.chNFe = n.GetAccessKey();
    e.CNPJ = n.NFe().emit.CNPJCPF;
    e.dhEvento = nowStamp();
    e.tpEvento = fscConversao::teCCe;
    // The caller supplies the sequence number here, whereas a cancellation always uses 1.
    e.nSeqEvento = sequence;
    e.detEvento.xCorrecao = correction.toStdString();
    // Unlike SendCancellation, the event's own status is not tested here; the caller has to look
    // at cStat.
    return sendEvents(component, 1);
}

VoidingReply RequestVoiding(FscNFe::TFscNFe& component, const QString& issuerDocument, const QString& justification, int year,
                            int model, int series, qint64 first, qint64 last)
{
    VoidingReply r;
    FscNFe::TNFeInutilizacao& v = component.WebServices().Voiding;
    // the reply read below is this request's own
    v.Limpar();
    try {
        component.WebServices().Inutiliza(issuerDocument.toStdString(), justification.toUpper().toStdString(), year, model,
                                          series, int(first), int(last));
        r.reason = q(v.Retorno.xMotivo);
        r.answered = true;
    } catch (const std::exception& e) {
        // An exception can also follow a real reply. A non-zero status shows that SEFAZ answered,
        // which relies on the reset above having cleared the previous status.
        r.answered = v.Retorno.cStat != 0;
        r.reason = r.answered ? q(v.Retorno.xMotivo) : QString::fromUtf8(e.what());
    }
    // The reason is compared as a whole, case included, so these two strings must stay exactly as
    // SEFAZ writes them.
    r.voided = r.answered
        && (r.reason == u"Inutilizacao de numero homologado"_s
            || r.reason == u"Rejeicao: NF-e ja esta inutilizada na Base de dados da SEFAZ"_s);
    return r;
}

QList<QPair<qint64, qint64>> VoidingBlocks(qint64 first, qint64 last)
{
    QList<QPair<qint64, qint64>> blocks;
    // 1 to 2500 gives 1-1000, 1001-2000 and 2001-2500. When first is greater than last the list is
    // empty.
    for (qint64 from = first; from <= last; from += 1000)
        blocks.append({from, std::min(last, from + 999)});
    return blocks;
}

namespace {

QStringList filesUnder(const QString& root, const QString& pattern)
{
    QStringList out;
    if (root.isEmpty())
        return out;
    QDirIterator it(root, {pattern}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    // Directory iteration has no guaranteed order, and sub-folders would otherwise affect it, so
    // only the bare file name is compared.
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return QFileInfo(a).fileName() < QFileInfo(b).fileName(); });
    return out;
}

std::string readWhole(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("Arquivo não pode ser lido: " + path).toStdString());
    return f.readAll().toStdString();
}

} // namespace

QStringList EventFilesOfKey(const QString& eventsFolder, const QString& key)
{
    const QString k = key.trimmed();
    if (k.size() != 44)
        return {};
    // the event's Id digits: tpEvento (6) + the key + nSeqEvento (2)
    return filesUnder(eventsFolder, QStringLiteral("??????") + k + QStringLiteral("?" "?-procEventoNFe.xml"));
}

void LoadEventFile(FscNFe::TFscNFe& component, const QString& file)
{
    // The file is parsed into a separate object first, so an invalid one raises before the
    // component's current event is touched.
    auto reply = std::make_unique<fscRetornos::TRetEventoNFe>();
    reply->Leitor.Arquivo = readWhole(file);
    if (!reply->LerXml() || reply->InfEvento.chNFe.empty())
        throw std::runtime_error(("Arquivo de evento inválido: " + file).toStdString());
    fscEventoNFe::TEventoNFe& request = component.EventoNFe();
    request.Evento.clear();
    // The event data must be copied before the next statement moves the reply into the component,
    // which then owns it.
    request.Evento.emplace_back().InfEvento = reply->InfEvento;
    component.WebServices().EventSending.EventReply = std::move(reply);
}

bool LoadVoidingFile(FscNFe::TFscNFe& component, const QString& voidingsFolder, const QString& issuer, int series,
                     qint64 number)
{
    // the file's name is the voiding's Id digits: cUF (2) AA (2) CNPJ (14)
    // mod (2) serie (3) nNFIni (9) nNFFin (9)
    for (const QString& f : filesUnder(voidingsFolder, QStringLiteral("*-procInutNFe.xml"))) {
        const QString id = QFileInfo(f).fileName().section(QLatin1Char('-'), 0, 0);
        // The length test comes first because the fixed offsets hold only for 41 digits:
        // 2+2+14+2+3+9+9. The series is compared as a number, so "001" matches 1.
        if (id.size() != 41 || id.mid(4, 14) != issuer.trimmed() || id.mid(20, 3).toInt() != series)
            continue;
        const qint64 first = id.mid(23, 9).toLongLong(), last = id.mid(32, 9).toLongLong();
        if (number < first || number > last)
            continue;
        const std::string xml = readWhole(f);
        FscNFe::TNFeInutilizacao& v = component.WebServices().Voiding;
        v.Retorno = fscRetornos::TRetInutNFe();
        v.Retorno.Leitor.Arquivo = xml;
        if (!v.Retorno.LerXml())
            throw std::runtime_error(("Arquivo de inutilização inválido: " + f).toStdString());
        v.Id = "ID" + id.toStdString();
        v.CNPJ = issuer.trimmed().toStdString();
        v.ano = id.mid(2, 2).toInt();
        v.mod = id.mid(18, 2).toInt();
        v.serie = series;
        // Nine digits reach at most 999999999, which fits an int.
        v.nNFIni = int(first);
        v.nNFFin = int(last);
        // The justification is cut from the raw text; 7 is the length of the opening tag. A
        // missing tag gives an empty justification.
        const size_t at = xml.find("<xJust>"), end = xml.find("</xJust>");
        v.SetXJust(at != std::string::npos && end != std::string::npos && end > at ? xml.substr(at + 7, end - at - 7)
                                                                                     : std::string());
        // what a reply leaves out of the range is the request's
        fscRetornos::TRetInutNFe& got = v.Retorno;
        if (got.ano == 0)
            got.ano = v.ano;
        if (got.CNPJ.empty())
            got.CNPJ = v.CNPJ;
        if (got.mod == 0)
            got.mod = v.mod;
        if (got.serie == 0)
            got.serie = v.serie;
        // The two ends are filled in only as a pair, so a range given by the reply is never mixed
        // with the one from the file name.
        if (got.nNFIni == 0 && got.nNFFin == 0) {
            got.nNFIni = v.nNFIni;
            got.nNFFin = v.nNFFin;
        }
        return true;
    }
    return false;
}

} // namespace sefazops
