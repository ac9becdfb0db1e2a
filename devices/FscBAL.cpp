#include "devices/FscBAL.h"

#include "devices/FscECFErro.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QTimer>

namespace {

constexpr char ENQ = 5;

struct ModelInfo {
    const char* name;
    TFscBALClass::Request request;
    TFscBALClass::Reading reading;
};

using Rq = TFscBALClass::Request;
using Rd = TFscBALClass::Reading;

// By TFscBALModelo value.
const ModelInfo kModels[] = {
    {"Generica", Rq::Base, Rd::Waiting},                 // balNenhum
    {"Filizola", Rq::Base, Rd::Waiting},
    {"Toledo", Rq::Base, Rd::Base},
    {"Toledo 2090", Rq::EnqOnly, Rd::Base},
    {"Toledo 2180", Rq::Base, Rd::Series5},
    {"Urano", Rq::Base, Rd::Waiting},
    {"LucasTec", Rq::Base, Rd::Series4},
    {"Magna", Rq::SendP, Rd::Base},
    {"Digitron", Rq::Base, Rd::Base},
    {"Magellan", Rq::SendW, Rd::Base},
    {"Urano", Rq::Base, Rd::UranoPOP},
    {"Lider", Rq::None, Rd::WaitingNoRequest},
    {"Rinnert", Rq::Base, Rd::Waiting},
    {"Muller", Rq::Base, Rd::Waiting},
    {"Saturno", Rq::Base, Rd::Base},
    {"AFTS", Rq::Base, Rd::Base},
    {"Generica", Rq::Base, Rd::Waiting},                 // balGenerica
    {"Libratek", Rq::None, Rd::Libratek},
    {"Micheletti", Rq::Base, Rd::Base},
    {"Alfa", Rq::Base, Rd::Base},
    {"Toledo 9091 8530 8540", Rq::Base, Rd::Base},
    {"Weightech WT1000", Rq::Base, Rd::Waiting},
    {"Marel", Rq::Base, Rd::Waiting},
    {"Weightech WT3000_ABS", Rq::Base, Rd::Waiting},
    {"Toledo 2090N", Rq::Base, Rd::Base},
    {"Toledo BCS21", Rq::Base, Rd::Base},
    {"Precision", Rq::None, Rd::Base},
    {"Digitron_UL", Rq::Base, Rd::Base},
};

const ModelInfo& info(int model)
{
    return model >= 0 && model < int(std::size(kModels)) ? kModels[model] : kModels[0];
}

// Control characters by name, as the log shows them.
QString visible(const QString& text)
{
    static const char* names[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "HT", "LF",
                                    "VT", "FF", "CR", "SO", "SI", "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                    "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US"};
    QString out;
    for (QChar c : text)
        out += c.unicode() < 32 ? QStringLiteral("[%1]").arg(QLatin1String(names[c.unicode()])) : QString(c);
    return out;
}

QString now(const char* format)
{
    return QDateTime::currentDateTime().toString(QLatin1String(format));
}

} // namespace

// ---------------------------------------------------------------- the model object

TFscBALClass::TFscBALClass(TFscBAL& owner, int model)
    : m_device(owner.Device())
    , m_model(model)
{
    m_device.SetDefaultValues();
    const ModelInfo& i = info(model);
    m_name = QString::fromLatin1(i.name);
    m_request = i.request;
    m_reading = i.reading;
    if (model == balLibratek) {
        m_state.posIni = 7;
        m_state.posFim = 9;
    }
}

QString TFscBALClass::ModelName(int model)
{
    return QString::fromLatin1(info(model).name);
}

void TFscBALClass::log(const QString& line)
{
    if (ArqLOG.isEmpty())
        return;
    QFile f(ArqLOG);
    if (f.open(QIODevice::Append | QIODevice::Text))
        f.write((line + QLatin1Char('\n')).toUtf8());
}

void TFscBALClass::Activate()
{
    if (m_active)
        return;
    const QString rule(80, QLatin1Char('-'));
    log(QString());
    log(rule);
    log(QStringLiteral("ATIVAR - ") + now("dd/MM/yy hh:mm:ss:zzz") + QStringLiteral(" - Modelo: ") + m_name
        + QStringLiteral(" - Porta: ") + m_device.Porta() + QStringLiteral("         Device: ") + m_device.DeviceToString());
    log(rule);
    if (!m_device.Porta().isEmpty())
        m_device.Ativar();
    m_active = true;
    m_lastResponse.clear();
    m_lastWeight = 0;
}

void TFscBALClass::Deactivate()
{
    if (!m_active)
        return;
    if (!m_device.Porta().isEmpty())
        m_device.Desativar();
    m_active = false;
}

void TFscBALClass::SendWeightRequest()
{
    QByteArray request(1, ENQ);
    switch (m_request) {
    case Request::None:
        return;
    case Request::SendP:
        request = "P";
        break;
    case Request::SendW:
        request = "W";
        break;
    default:
        break;
    }
    log(QStringLiteral(" - ") + now("hh:mm:ss:zzz") + QStringLiteral(" TX -> ") + visible(QString::fromLatin1(request)));
    if (m_request != Request::EnqOnly)
        m_device.Limpar();
    m_device.EnviaString(request);
}

QString TFscBALClass::receive(int timeoutMs, QChar terminator)
{
    QDeadlineTimer deadline(qMax(0, timeoutMs));
    QByteArray got;
    while (!deadline.hasExpired()) {
        const int left = int(qMax<qint64>(1, deadline.remainingTime()));
        // once the first bytes are in, a short quiet gap ends the reply
        const QByteArray part = m_device.LeString(got.isEmpty() || !terminator.isNull() ? left : qMin(left, 60));
        if (part.isEmpty()) {
            if (!got.isEmpty() && terminator.isNull())
                break;
            continue;
        }
        got += part;
        if (!terminator.isNull() && got.contains(char(terminator.unicode())))
            break;
    }
    return QString::fromLatin1(got);
}

void TFscBALClass::logReply(const QString& separator)
{
    log(QStringLiteral("              UltimoPesoLido: ") + QString::number(m_lastWeight) + separator
        + visible(m_lastResponse));
}

void TFscBALClass::ReadWeightResponse(int timeoutMs)
{
    m_lastWeight = 0;
    m_lastResponse.clear();
    try {
        if (m_reading == Reading::Libratek) {
            m_lastResponse = receive(timeoutMs);
            log(QStringLiteral("- ") + now("hh:mm:ss:zzz") + QStringLiteral(" RX <- ") + visible(m_lastResponse));
            QString text;
            m_lastWeight = balparse::Libratek(m_lastResponse, m_state.posIni, m_state.posFim, &text);
            log(QStringLiteral("              UltimoPesoLido: ") + QString::number(m_lastWeight)
                + QStringLiteral(" , Resposta: ") + visible(text));
            return;
        }
        if (m_reading == Reading::Series5 || m_reading == Reading::Series4) {
            m_lastWeight = readSeries(m_reading == Reading::Series5 ? 5 : 4, timeoutMs);
        } else {
            m_lastResponse = receive(timeoutMs);
            log(QStringLiteral(" - ") + now("hh:mm:ss:zzz") + QStringLiteral(" RX <- ") + visible(m_lastResponse));
            m_state.frameSet = false;
            m_lastWeight = ParseWeightResponse(m_lastResponse);
            if (m_state.frameSet)
                m_lastResponse = m_state.frame;
        }
    } catch (const std::exception& e) {
        m_lastWeight = balparse::kFailed;
        if (m_reading == Reading::Series4)
            m_lastResponse = QString::fromStdString(e.what());
    }
    QString separator = QStringLiteral(" - Resposta: ");
    if (m_model == balToledo)
        separator = QStringLiteral(" - Protocolo: ") + m_state.protocol + separator;
    else if (m_reading == Reading::Series4 || m_reading == Reading::WaitingNoRequest)
        separator = QStringLiteral(" , Resposta: ");
    logReply(separator);
}

double TFscBALClass::readSeries(int count, int timeoutMs)
{
    QList<double> weights;
    for (int i = 0; i < count; ++i) {
        const QString reply = receive(timeoutMs, QChar(13));
        if (reply.isEmpty())
            return balparse::kFailed;
        m_lastResponse = reply;
        log(QStringLiteral(" - ") + now("hh:mm:ss:zzz") + QStringLiteral(" RX <- ") + visible(reply));
        weights << ParseWeightResponse(reply);
    }
    // the last three (four-reply series: the last three too) must agree
    const int n = int(weights.size());
    return weights[n - 1] == weights[n - 2] && weights[n - 2] == weights[n - 3] ? weights[n - 1] : balparse::kUnstable;
}

double TFscBALClass::ParseWeightResponse(const QString& text)
{
    return balparse::Parse(m_model, text, m_state);
}

double TFscBALClass::WaitForWeight(int timeoutMs, bool sendRequest)
{
    QDeadlineTimer deadline(qMax(0, timeoutMs));
    double result = balparse::kUnstable;
    while (result == balparse::kUnstable && !deadline.hasExpired()) {
        if (sendRequest) {
            SendWeightRequest();
            QThread::msleep(200);
        }
        ReadWeightResponse(int(qMax<qint64>(1000, deadline.remainingTime())));
        result = m_lastWeight;
    }
    return result;
}

double TFscBALClass::ReadWeight(int timeoutMs)
{
    switch (m_reading) {
    case Reading::Waiting:
        return WaitForWeight(timeoutMs, true);
    case Reading::WaitingNoRequest:
        return WaitForWeight(timeoutMs, false);
    case Reading::UranoPOP:
        m_lastWeight = balparse::kUnstable;
        SendWeightRequest();
        QThread::msleep(600);
        ReadWeightResponse(timeoutMs);
        return m_lastWeight;
    case Reading::Libratek: {
        QDeadlineTimer deadline(qMax(0, timeoutMs));
        do {
            ReadWeightResponse(int(qMax<qint64>(1, deadline.remainingTime())));
        } while (!(m_lastWeight > 0) && !deadline.hasExpired());
        return m_lastWeight;
    }
    default:
        SendWeightRequest();
        QThread::msleep(200);
        ReadWeightResponse(timeoutMs);
        return m_lastWeight;
    }
}

// ---------------------------------------------------------------- the component

TFscBAL::TFscBAL(QObject* parent)
    : QObject(parent)
{
    m_device.SetPorta(QStringLiteral("COM1"));
    m_device.SetTimeOut(1);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &TFscBAL::MonitorTimerTick);
    m_class = std::make_unique<TFscBALClass>(*this, balNenhum);
}

TFscBAL::~TFscBAL()
{
    Deactivate();
    m_timer->stop();
}

void TFscBAL::SetModelo(TFscBALModelo model)
{
    if (model == m_modelo)
        return;
    if (m_ativo)
        throw EFscECFErro(QStringLiteral("Não é possível mudar o Modelo com FscBAL Ativo"));
    const QString logFile = m_class->ArqLOG;
    const int posIni = m_class->PosIni();
    const int posFim = m_class->PosFim();
    m_class.reset();
    m_class = std::make_unique<TFscBALClass>(*this, model);
    m_class->PosIni() = posIni;
    m_class->PosFim() = posFim;
    m_class->ArqLOG = logFile;
    m_modelo = model;
}

void TFscBAL::applyInterval()
{
    m_timer->setInterval(qMax(0, m_intervalo));
    m_intervalo = m_timer->interval();
    if (m_monitorar && m_ativo && m_intervalo > 0)
        m_timer->start();
    else
        m_timer->stop();
}

void TFscBAL::SetIntervalo(int ms)
{
    m_intervalo = ms;
    applyInterval();
}

void TFscBAL::SetMonitorarBalanca(bool on)
{
    m_monitorar = on;
    applyInterval();
}

void TFscBAL::Activate()
{
    if (m_ativo)
        return;
    m_class->Activate();
    m_ativo = true;
    applyInterval();
}

void TFscBAL::Deactivate()
{
    if (!m_ativo)
        return;
    m_timer->stop();
    m_class->Deactivate();
    m_ativo = false;
}

double TFscBAL::ReadWeight(int timeoutMs)
{
    const bool wasActive = m_ativo;
    const bool wasMonitoring = m_monitorar;
    SetMonitorarBalanca(false);
    struct Restore {
        TFscBAL& c;
        bool active, monitoring;
        ~Restore()
        {
            try {
                c.SetAtivo(active);
            } catch (...) {
                // the port's own error already reached the caller
            }
            c.SetMonitorarBalanca(monitoring);
        }
    } restore{*this, wasActive, wasMonitoring};
    if (!m_ativo)
        Activate();
    const double result = m_class->ReadWeight(timeoutMs);
    if (OnLePeso)
        OnLePeso(m_class->lastWeight(), m_class->lastResponse());
    return result;
}

void TFscBAL::MonitorTimerTick()
{
    m_timer->stop();
    if (m_device.Ativo() && m_device.BytesWaiting() > 0) {
        m_class->ReadWeightResponse(500);
        if (OnLePeso)
            OnLePeso(m_class->lastWeight(), m_class->lastResponse());
    }
    m_timer->start();
}
