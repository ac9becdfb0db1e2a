// Text printouts for ESC/POS thermal printers (80 mm: 48 columns, 58 mm:
// 32 columns in the printer's standard font) and where their bytes go.
#pragma once

#include "report/ReportDocument.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace report {

class EscPosError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class RollWidth { Mm80, Mm58 };
int columnsOf(RollWidth width);

class EscPosWriter {
public:
    explicit EscPosWriter(RollWidth width);

    int columns() const { return m_columns; }
    // ESC @, then code page PC860 (Portuguese), ESC t 3.
    void initialize();
    void align(Align a);
    void bold(bool on);
    void condensed(bool on);  // ESC M: font B, more columns
    // One printed line; a text wider than the roll is broken at blanks.
    // A character the code page does not hold is refused with EscPosError.
    void line(const QString& text);
    // Left and right parts on one line, the gap filled with blanks.
    void columnsLine(const QString& left, const QString& right);
    // One printed line exactly as given (blanks kept), cut at the roll's
    // width.
    void fixedLine(const QString& text);
    void separator(QChar c = QLatin1Char('-'));
    void feed(int lines = 1);
    // CODE-128 (GS k 73), subset C for an even number of digits.
    void code128(const QString& digits);
    // QR code (GS ( k, model 2, level L) of the bytes of qrBytes().
    void qrCode(const QString& text, int moduleSize = 4);
    // GS V 66 0: feed and partial cut.
    void cut();

    const QByteArray& bytes() const { return m_out; }
    static QByteArray encode(const QString& text);  // PC860; throws EscPosError
    static QStringList wrap(const QString& text, int columns);

private:
    int m_columns;
    QByteArray m_out;
};

// What a send does with an ordinary file that already exists at the target.
enum class ExistingFile { Replace, Refuse };

// Sends bytes to a text printer named by a setting: "file:PATH" or a plain
// path writes the file or device (/dev/usb/lp0, /dev/ttyS0), "cups:QUEUE"
// hands them to the raw CUPS queue (lp -d QUEUE -o raw, an argument list).
// A port name of the old workstations ("Lpt1:", "COM2", "PRN") names no
// device here and is refused; with ExistingFile::Refuse an existing
// ordinary file is left as it is and the send refused. Throws EscPosError
// with the reason when the bytes could not be delivered.
void sendToPrinter(const QByteArray& bytes, const QString& target, ExistingFile existing = ExistingFile::Replace);
// True for a port name of the old workstations.
bool isDosPortName(const QString& target);

}  // namespace report
