#pragma once
// The scale the till weighs with: the line settings of the workstation's
// parameters (GeralBalanca...), the reading device the program installs,
// and the weight dialog that asks the cashier to confirm a reading.
//
// A reading gives the weight in kilograms (above 0) or a code: 0 nothing
// within the time-out, -1 unstable, -2 negative, -9 the reading failed,
// -10 overload.

#include <QString>

#include <functional>
#include <memory>

class TFscBAL;

namespace scale {

struct LineSettings {
    int model = 0;         // GeralBalancaModelo (0: no scale)
    QString port;          // "COM" + (GeralBalancaPorta + 1)
    int baudRate = 0;
    int dataBits = 0;
    int parity = 0, stopBits = 0, handshake = 0;
};

// "COM" followed by index + 1.
QString ScalePortName(int index);
// 0 110, 1 300, 2 600, 3 1200, 4 2400, 5 4800, 6 9600, 7 14400, 8 19200,
// 9 38400, 10 56000, 11 57600; 0 for any other index.
int GetBaudRate(int index);
// 0 5, 1 6, 2 7, 3 8; 0 for any other index.
int GetDataBits(int index);

constexpr double kNoWeight = 0, kUnstable = -1, kNegative = -2, kReadFailed = -9, kOverload = -10;

// The scale component of the program.
class Device {
public:
    virtual ~Device() = default;
    virtual bool active() const = 0;
    virtual void setActive(bool on) = 0;
    virtual void configure(const LineSettings& line) = 0;
    // One reading, waiting at most timeoutMs: the weight or its code.
    virtual double read(int timeoutMs) = 0;
};
// The serial device of a port name: "COM1" .. "COM99" are the machine's
// serial lines /dev/ttyS0 ..; any other name (a device path) stays.
QString SerialDeviceOfPort(const QString& port);

// The serial counter scale of the till (the component TFscBAL): the model
// of GeralBalancaModelo and the line settings; a reading waits at most its
// time-out.
class SerialScale : public Device {
public:
    SerialScale();
    ~SerialScale() override;
    bool active() const override;
    void setActive(bool on) override;
    void configure(const LineSettings& line) override;
    double read(int timeoutMs) override;
    TFscBAL& component() { return *m_bal; }

private:
    std::unique_ptr<TFscBAL> m_bal;
};

// The device the program installed (null: the till has none, and every
// reading fails).
Device*& installedDevice();

// The box shown for a reading that gave no weight, by its code.
QString ReadingErrorText(double code);

// The weight dialog (TfrmExibePeso) with its text: true when the cashier
// confirmed it (Enter), false when left (Esc). Without an installed dialog
// the question goes through the message service.
using WeightDialog = std::function<bool(const QString& text)>;
WeightDialog& installedWeightDialog();
bool ShowWeightDialog(const QString& text);
inline int WeightFontSize() { return 77; }

// The pause between two readings (an event loop by default; tests make it
// nothing).
std::function<void(int ms)>& pause();

} // namespace scale
