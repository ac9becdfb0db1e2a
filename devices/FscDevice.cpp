/*
 * Opens, configures, reads and writes one serial port with blocking calls that need no event loop.
 * Ativar creates the port object and Desativar destroys it, so an open m_port is the sign of an
 * active device. On a closed port LeString throws, while the other transfer calls return false, 0
 * or do nothing. The list of port names can be replaced through InstalaListaPortas.
 */
#include "devices/FscDevice.h"
#include "core/SystemTexts.h"

#include "devices/FscECFErro.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QThread>

#include <utility>

TFscDevice::TFscDevice() = default;
TFscDevice::~TFscDevice() { Desativar(); }

void TFscDevice::SetPorta(const QString& porta)
{
    // Setting the same name leaves an open port open. A new name closes the old port and does not
    // open the new one.
    if (porta == m_porta)
        return;
    Desativar();
    m_porta = porta;
}

void TFscDevice::SetDefaultValues()
{
    Baud = 9600;
    Parity = QSerialPort::NoParity;
    DataBits = QSerialPort::Data8;
    StopBits = QSerialPort::OneStop;
    HandShake = QSerialPort::NoFlowControl;
}

bool TFscDevice::Ativo() const { return m_port && m_port->isOpen(); }

bool TFscDevice::IsSerialPort() const
{
    const QString p = m_porta.trimmed();
    if (p.isEmpty())
        return false;
    if (p.startsWith(QLatin1Char('/')))
        return p.startsWith(QLatin1String("/dev/"));
    // A COM name is accepted without checking that the port exists; other bare names must match a
    // port the system lists.
    if (p.startsWith(QLatin1String("COM"), Qt::CaseInsensitive))
        return true;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        if (info.portName() == p)
            return true;
    return false;
}

void TFscDevice::Ativar()
{
    if (Ativo())
        return;
    m_port = std::make_unique<QSerialPort>();
    m_port->setPortName(m_porta);
    if (!m_port->open(QIODevice::ReadWrite)) {
        // The error text has to be fetched before reset destroys the port that holds it.
        const QString err = systemtexts::failureText(m_port->errorString());
        m_port.reset();
        throw EFscECFErro(QStringLiteral("Erro abrindo a porta %1: %2").arg(m_porta, err));
    }
    // A pseudo-terminal or an adapter may refuse a setting it cannot carry;
    // the line still works with what it accepts.
    m_port->setBaudRate(Baud);
    m_port->setDataBits(DataBits);
    m_port->setParity(Parity);
    m_port->setStopBits(StopBits);
    m_port->setFlowControl(HandShake);
    // EmLinha takes any pending port error as "no modem signals", so an error left by a refused
    // setting would mislead it.
    m_port->clearError();
}

void TFscDevice::Desativar()
{
    if (m_port) {
        if (m_port->isOpen())
            m_port->close();
        m_port.reset();
    }
}

void TFscDevice::Limpar()
{
    if (!Ativo())
        return;
    // clear drops what the driver and Qt still hold in both directions, including bytes not yet
    // sent.
    m_port->clear(QSerialPort::AllDirections);
    m_port->readAll();
}

bool TFscDevice::EnviaString(const QByteArray& bytes)
{
    if (!Ativo())
        return false;
    qint64 done = 0;
    QDeadlineTimer deadline(WriteTimeoutMs);
    while (done < bytes.size()) {
        const qint64 n = m_port->write(bytes.constData() + done, bytes.size() - done);
        if (n < 0)
            return false;
        done += n;
    }
    while (m_port->bytesToWrite() > 0) {
        // A failed wait is not yet a failure to send: an empty write buffer decides. One deadline
        // covers the whole text, not each wait.
        if (deadline.hasExpired() || !m_port->waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
            return m_port->bytesToWrite() == 0;
    }
    return true;
}

QByteArray TFscDevice::LeString(int milliseconds)
{
    if (!Ativo())
        throw EFscECFNaoInicializado(QStringLiteral("Porta %1 não está aberta").arg(m_porta));
    // Bytes already buffered are returned at once. The result may be only part of a reply, and is
    // empty after a silent time-out.
    QByteArray out = m_port->readAll();
    if (out.isEmpty() && m_port->waitForReadyRead(milliseconds))
        out = m_port->readAll();
    return out;
}

qint64 TFscDevice::BytesWaiting() const
{
    if (!Ativo())
        return 0;
    // A wait of 0 lets Qt fetch bytes from the driver, since bytesAvailable counts only its own
    // buffer.
    m_port->waitForReadyRead(0);
    return m_port->bytesAvailable();
}

bool TFscDevice::EmLinha(int seconds)
{
    if (!Ativo())
        return false;
    // A negative time counts as 0, which still gives one check of the signals.
    QDeadlineTimer deadline(qMax(0, seconds) * 1000);
    for (;;) {
        const QSerialPort::PinoutSignals s = m_port->pinoutSignals();
        if (m_port->error() != QSerialPort::NoError) {
            // The line does not report modem signals (a pseudo-terminal):
            // an open port is all there is to know.
            m_port->clearError();
            return true;
        }
        if (HandShake != QSerialPort::HardwareControl
            || (s & (QSerialPort::ClearToSendSignal | QSerialPort::DataSetReadySignal)))
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
}

QString TFscDevice::DeviceToString() const
{
    const char* parity = Parity == QSerialPort::EvenParity ? "E"
                         : Parity == QSerialPort::OddParity ? "O" : "N";
    const char* hs = HandShake == QSerialPort::HardwareControl ? "RTS/CTS"
                     : HandShake == QSerialPort::SoftwareControl ? "XON/XOFF" : "Nenhum";
    // Gives for example "COM1 9600 8N1 HandShake: Nenhum".
    return QStringLiteral("%1 %2 %3%4%5 HandShake: %6")
        .arg(m_porta).arg(Baud).arg(int(DataBits)).arg(QLatin1String(parity))
        .arg(StopBits == QSerialPort::TwoStop ? 2 : 1).arg(QLatin1String(hs));
}

namespace {
TFscDevice::ListaPortas& listaPortas()
{
    // Built at the first call, so it can be used during static initialisation too.
    static TFscDevice::ListaPortas lista;
    return lista;
}
} // namespace

TFscDevice::ListaPortas TFscDevice::InstalaListaPortas(ListaPortas lista)
{
    // The former function is returned so that the caller can put it back.
    return std::exchange(listaPortas(), std::move(lista));
}

QStringList TFscDevice::AcharPortasSeriais()
{
    if (listaPortas())
        return listaPortas()();
    QStringList out;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        out << info.systemLocation();
    return out;
}
