/*
 * Turns the workstation's line settings into a configured serial scale and its readings into a
 * weight or a code for the cashier. The index helpers translate stored settings into real values,
 * SerialScale passes them to the TFscBAL component, and its read gives back a weight or one of the
 * codes that ReadingErrorText words. The installed device, the weight dialog and the pause are
 * function-local statics handed out by reference, so the program replaces them by assignment
 * before the till weighs.
 */
#include "pos/ScaleReading.h"

#include "core/Prompt.h"
#include "core/Tmsn.h"
#include "devices/FscBAL.h"

#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>

namespace scale {

QString ScalePortName(int index)
{
    return QStringLiteral("COM") + QString::number(index + 1);
}

int GetBaudRate(int index)
{
    static const int rates[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600};
    return index >= 0 && index < int(std::size(rates)) ? rates[index] : 0;
}

int GetDataBits(int index)
{
    return index >= 0 && index <= 3 ? 5 + index : 0;
}

QString SerialDeviceOfPort(const QString& port)
{
    // Matches COM1 to COM99 in either case. "com3" becomes /dev/ttyS2, while "COM0", "COM100" and
    // a device path do not match and go back unchanged.
    static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]?)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(port);
    if (!m.hasMatch())
        return port;
    return QStringLiteral("/dev/ttyS") + QString::number(m.captured(1).toInt() - 1);
}

SerialScale::SerialScale()
    : m_bal(std::make_unique<TFscBAL>())
{
}

SerialScale::~SerialScale() = default;

bool SerialScale::active() const
{
    return m_bal->Ativo();
}

void SerialScale::setActive(bool on)
{
    m_bal->SetAtivo(on);
}

void SerialScale::configure(const LineSettings& line)
{
    // the model first: a new model object puts the line back to 9600 8N1
    const int model = line.model >= balNenhum && line.model <= balDigitron_UL ? line.model : balNenhum;
    m_bal->SetModelo(TFscBALModelo(model));
    TFscDevice& d = m_bal->Device();
    m_bal->SetPorta(SerialDeviceOfPort(line.port));
    // GetBaudRate and GetDataBits answer 0 for an unlisted index, so a 0 here leaves the value
    // that setting the model put on the line.
    if (line.baudRate > 0)
        d.Baud = line.baudRate;
    if (line.dataBits >= 5 && line.dataBits <= 8)
        d.DataBits = QSerialPort::DataBits(line.dataBits);
    // parity index: none, odd, even, mark, space
    static const QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::OddParity, QSerialPort::EvenParity,
                                                   QSerialPort::MarkParity, QSerialPort::SpaceParity};
    // Unlike baud and data bits, parity, stop bits and flow control are written even for an index
    // out of range, which falls back to none, one stop bit and none.
    d.Parity = line.parity >= 0 && line.parity < 5 ? parities[line.parity] : QSerialPort::NoParity;
    // stop-bit index: 1, 1.5, 2
    static const QSerialPort::StopBits stops[] = {QSerialPort::OneStop, QSerialPort::OneAndHalfStop, QSerialPort::TwoStop};
    d.StopBits = line.stopBits >= 0 && line.stopBits < 3 ? stops[line.stopBits] : QSerialPort::OneStop;
    // flow index: none, XON/XOFF, RTS/CTS, DTR/DSR
    static const QSerialPort::FlowControl flows[] = {QSerialPort::NoFlowControl, QSerialPort::SoftwareControl,
                                                     QSerialPort::HardwareControl, QSerialPort::HardwareControl};
    // Index 3 gives the same hardware control as index 2, because QSerialPort has no separate
    // DTR/DSR mode.
    d.HandShake = line.handshake >= 0 && line.handshake < 4 ? flows[line.handshake] : QSerialPort::NoFlowControl;
}

// Failures come back as a code and not as an exception, so callers have one value to test.
double SerialScale::read(int timeoutMs)
{
    try {
        // a scale left without a time-out still gets one: a silent line
        // must not hold the till
        return m_bal->ReadWeight(timeoutMs > 0 ? timeoutMs : 3000);
    } catch (const std::exception&) {
        // the port could not be opened
        return kReadFailed;
    }
}

Device*& installedDevice()
{
    static Device* d = nullptr;
    return d;
}

// Exact comparison of doubles works here because the codes are small whole constants. A code
// without its own text, such as -9, is shown as a number in the last message.
QString ReadingErrorText(double code)
{
    if (code == kOverload)
        return QStringLiteral("Sobrepeso!\r\nTente Nova Leitura.");
    if (code == kNegative)
        return QStringLiteral("Peso Negativo!\r\nTente Nova Leitura.");
    if (code == kUnstable)
        return QStringLiteral("Peso Instavel! \r\nTente Nova Leitura.");
    if (code == kNoWeight)
        return QStringLiteral("TimeOut!\r\nColoque o produto sobre a Balança!\r\nTente Nova Leitura.");
    return QStringLiteral("Erro de Leitura. Verifique a Balança (") + QString::number(code) + QStringLiteral(")\r\nTente Nova Leitura.");
}

WeightDialog& installedWeightDialog()
{
    static WeightDialog d;
    return d;
}

bool ShowWeightDialog(const QString& text)
{
    if (installedWeightDialog())
        return installedWeightDialog()(text);
    // the weight drawn large (the dialog's 77-pixel label): Enter confirms
    // it, Esc refuses it
    Prompt p;
    p.icon = Prompt::Icon::Information;
    p.buttons = Prompt::Buttons::OkCancel;
    p.caption = Tmsn::defaultCaption();
    p.text = text;
    p.fontSize = WeightFontSize();
    return prompts::ask(p).button == PromptAnswer::Button::Ok;
}

std::function<void(int)>& pause()
{
    static std::function<void(int)> p = [](int ms) {
        // the window keeps processing its messages meanwhile
        QEventLoop loop;
        // The loop is the timer's receiver, so the quit reaches this loop, and exec returns after
        // about ms milliseconds.
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    return p;
}

} // namespace scale
