#pragma once
// The serial transport of the fiscal printer: a QSerialPort with the
// settings, time-out and purge the drivers need. Reads and writes are
// blocking with a time limit, so no event loop is required.

#include <QByteArray>
#include <QSerialPort>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TFscDevice {
public:
    TFscDevice();
    ~TFscDevice();

    QString Porta() const { return m_porta; }
    void SetPorta(const QString& porta);
    int TimeOut() const { return m_timeOut; }      // seconds
    void SetTimeOut(int seconds) { m_timeOut = seconds < 1 ? 1 : seconds; }

    qint32 Baud = 9600;
    QSerialPort::Parity Parity = QSerialPort::NoParity;
    QSerialPort::DataBits DataBits = QSerialPort::Data8;
    QSerialPort::StopBits StopBits = QSerialPort::OneStop;
    QSerialPort::FlowControl HandShake = QSerialPort::NoFlowControl;
    int WriteTimeoutMs = 1000;

    // Default line values (9600 8N1, no handshake) before a driver sets its own.
    void SetDefaultValues();

    bool Ativo() const;
    void Ativar();      // opens the port; throws EFscECFErro with the port's error
    void Desativar();

    // True for a name that a serial port can carry (a device path or a name
    // of the system's serial-port list).
    bool IsSerialPort() const;

    void Limpar();                         // drops pending input and output
    bool EnviaString(const QByteArray& bytes);
    // Whatever arrives within the given milliseconds (may be empty).
    QByteArray LeString(int milliseconds);
    // Bytes received and not read yet (0 when the port is closed).
    qint64 BytesWaiting() const;
    // The printer is ready to receive: the port is open and, where the line
    // reports its modem signals, CTS or DSR is up within the given seconds.
    bool EmLinha(int seconds);

    QString DeviceToString() const;
    // The machine's serial ports, in the order the system lists them (the
    // port search of the printer component tries them in turn).
    static QStringList AcharPortasSeriais();
    // Who lists the machine's serial ports (by default the system's list);
    // tests put their pseudo-terminals in place of the hardware. Returns
    // the lister it replaces; an empty one restores the system's.
    using ListaPortas = std::function<QStringList()>;
    static ListaPortas InstalaListaPortas(ListaPortas lista);

private:
    QString m_porta;
    int m_timeOut = 3;
    std::unique_ptr<QSerialPort> m_port;
};
