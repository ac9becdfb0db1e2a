/*
 * Builds the byte stream of a thermal printout and delivers it. The writer appends commands and
 * encoded text to one buffer in call order, so settings such as alignment or bold affect what is
 * appended after them, and initialize() belongs first because it resets the printer and selects
 * the code page the text bytes assume. Text is measured in characters against the column count
 * fixed at construction. The finished bytes go in one piece to a print queue, a device or a file;
 * failures surface as EscPosError.
 */
#include "report/EscPos.h"
#include "core/SystemTexts.h"

#include "report/Barcode.h"
#include "report/Spooler.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>

namespace report {

namespace {

// PC860 (Portuguese): the letters of the language above 127.
struct Cp860 {
    char16_t unicode;
    unsigned char code;
};
// The array length must equal the number of entries: a spare slot would be zero-filled and make
// encode() accept U+0000 as a byte 0.
constexpr std::array<Cp860, 44> Cp860Table{{
    {u'Ç', 0x80}, {u'ü', 0x81}, {u'é', 0x82}, {u'â', 0x83}, {u'ã', 0x84}, {u'à', 0x85}, {u'Á', 0x86},
    {u'ç', 0x87}, {u'ê', 0x88}, {u'Ê', 0x89}, {u'è', 0x8A}, {u'Í', 0x8B}, {u'Ô', 0x8C}, {u'ì', 0x8D},
    {u'Ã', 0x8E}, {u'Â', 0x8F}, {u'É', 0x90}, {u'À', 0x91}, {u'È', 0x92}, {u'ô', 0x93}, {u'õ', 0x94},
    {u'ò', 0x95}, {u'Ú', 0x96}, {u'ù', 0x97}, {u'Ì', 0x98}, {u'Õ', 0x99}, {u'Ü', 0x9A}, {u'¢', 0x9B},
    {u'£', 0x9C}, {u'Ù', 0x9D}, {u'Ó', 0x9F}, {u'á', 0xA0}, {u'í', 0xA1}, {u'ó', 0xA2}, {u'ú', 0xA3},
    {u'ñ', 0xA4}, {u'Ñ', 0xA5}, {u'ª', 0xA6}, {u'º', 0xA7}, {u'¿', 0xA8}, {u'Ò', 0xA9}, {u'½', 0xAB},
    {u'¼', 0xAC}, {u'°', 0xF8},
}};

}  // namespace

int columnsOf(RollWidth width) { return width == RollWidth::Mm80 ? 48 : 32; }

EscPosWriter::EscPosWriter(RollWidth width) : m_columns(columnsOf(width)) {}

// Each UTF-16 unit becomes exactly one byte ("ç" gives 0x87), so a string's size() is also its
// width in columns. Control characters are refused too, line feed and ESC among them, so text
// cannot carry printer commands; the writer adds its line feeds itself.
QByteArray EscPosWriter::encode(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u >= 0x20 && u < 0x7F) {
            out.append(char(u));
            continue;
        }
        bool found = false;
        for (const Cp860& e : Cp860Table)
            if (e.unicode == u) {
                out.append(char(e.code));
                found = true;
                break;
            }
        if (!found)
            throw EscPosError(QStringLiteral("O caractere \"%1\" (U+%2) não existe na página de código da impressora (PC860)")
                                  .arg(ch)
                                  .arg(unsigned(u), 4, 16, QLatin1Char('0'))
                                  .toStdString());
    }
    return out;
}

// Fills lines greedily and collapses runs of blanks to one. With 3 columns "ab cdefgh" gives "ab",
// "cde", "fgh". columns must be at least 1, or the loop that cuts long words would never shorten
// them.
QStringList EscPosWriter::wrap(const QString& text, int columns) {
    QStringList out;
    QString current;
    for (QString word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        if (candidate.size() <= columns) {
            current = candidate;
            continue;
        }
        if (!current.isEmpty())
            out << current;
        while (word.size() > columns) {
            out << word.left(columns);
            word = word.mid(columns);
        }
        current = word;
    }
    // A blank text still gives one empty line, so line("") advances the paper.
    if (!current.isEmpty() || out.isEmpty())
        out << current;
    return out;
}

void EscPosWriter::initialize() { m_out.append("\x1B@\x1Bt\x03", 5); }

void EscPosWriter::align(Align a) {
    m_out.append("\x1B" "a", 2);
    m_out.append(char(a == Align::Left ? 0 : a == Align::Center ? 1 : 2));
}

void EscPosWriter::bold(bool on) {
    m_out.append("\x1B" "E", 2);
    m_out.append(char(on ? 1 : 0));
}

// The column count stays as constructed, so wrapping and padding keep the same width in either
// font.
void EscPosWriter::condensed(bool on) {
    m_out.append("\x1B" "M", 2);
    m_out.append(char(on ? 1 : 0));
}

void EscPosWriter::line(const QString& text) {
    for (const QString& l : wrap(text, m_columns)) {
        m_out.append(encode(l));
        m_out.append('\n');
    }
}

// At 48 columns, parts of 10 and 8 characters get a gap of 30. Parts of 40 and 8 leave no blank
// between them, so the left part is printed first, wrapped if need be, and the right part follows
// on its own line behind 40 blanks.
void EscPosWriter::columnsLine(const QString& left, const QString& right) {
    const int gap = m_columns - int(left.size()) - int(right.size());
    if (gap < 1) {
        line(left);
        const int pad = std::max(0, m_columns - int(right.size()));
        m_out.append(encode(QString(pad, QLatin1Char(' ')) + right));
        m_out.append('\n');
        return;
    }
    m_out.append(encode(left + QString(gap, QLatin1Char(' ')) + right));
    m_out.append('\n');
}

// The cut comes before the encoding, so a character beyond the roll's width cannot cause a
// refusal.
void EscPosWriter::fixedLine(const QString& text) {
    m_out.append(encode(text.left(m_columns)));
    m_out.append('\n');
}

void EscPosWriter::separator(QChar c) {
    m_out.append(encode(QString(m_columns, c)));
    m_out.append('\n');
}

void EscPosWriter::feed(int lines) {
    m_out.append("\x1B" "d", 2);
    // The count travels as one byte, hence the clamp to 255.
    m_out.append(char(std::clamp(lines, 0, 255)));
}

// Each pair of digits becomes one byte holding its value: "1234" is sent as "{C", 12, 34. All
// checks run before the first append, so a refused code leaves the buffer unchanged.
void EscPosWriter::code128(const QString& digits) {
    QByteArray data = "{C";
    if (digits.size() % 2 != 0 || digits.isEmpty())
        throw EscPosError("CODE-128C precisa de um número par de dígitos");
    for (int i = 0; i < digits.size(); i += 2) {
        if (!digits[i].isDigit() || !digits[i + 1].isDigit())
            throw EscPosError("CODE-128C aceita somente dígitos");
        data.append(char(digits.mid(i, 2).toInt()));
    }
    // The length byte counts the "{C" prefix as well, which leaves room for 253 pairs, 506 digits.
    if (data.size() > 255)
        throw EscPosError("código de barras longo demais");
    m_out.append("\x1Dh\x50", 3);   // height 80 dots
    m_out.append("\x1Dw\x02", 3);   // module width 2
    // The explicit length matters: the command ends in a zero byte, which would otherwise be taken
    // as the string's end.
    m_out.append("\x1DH\x00", 3);   // no human-readable text
    m_out.append("\x1Dk\x49", 3);   // GS k 73
    m_out.append(char(data.size()));
    m_out.append(data);
    m_out.append('\n');
}

void EscPosWriter::qrCode(const QString& text, int moduleSize) {
    const QByteArray data = qrBytes(text);
    // The announced length includes the three bytes 31 50 30 sent ahead of the data.
    const int len = int(data.size()) + 3;
    if (len > 7092)
        throw EscPosError("texto do QR code longo demais");
    auto fn = [this](const char* bytes, int n) { m_out.append(bytes, n); };
    fn("\x1D(k\x04\x00\x31\x41\x32\x00", 9);                 // model 2
    m_out.append("\x1D(k\x03\x00\x31\x43", 7);
    m_out.append(char(std::clamp(moduleSize, 1, 16)));      // module size
    fn("\x1D(k\x03\x00\x31\x45\x30", 8);                     // level L
    m_out.append("\x1D(k", 3);
    // Low byte first: 300 data bytes make 303, sent as 2F 01.
    m_out.append(char(len & 0xFF));
    m_out.append(char((len >> 8) & 0xFF));
    m_out.append("\x31\x50\x30", 3);                          // store
    m_out.append(data);
    fn("\x1D(k\x03\x00\x31\x51\x30", 8);                     // print
    m_out.append('\n');
}

void EscPosWriter::cut() { m_out.append("\x1DV\x42\x00", 4); }

bool isDosPortName(const QString& target) {
    // Anchored at both ends, so a file name such as "com1.txt" is no port name.
    static const QRegularExpression dosPort(QStringLiteral("^(lpt|com|prn)[0-9]*:?$"), QRegularExpression::CaseInsensitiveOption);
    return dosPort.match(target.trimmed()).hasMatch();
}

// Blank targets and port names are turned away before anything is opened, since a name like "COM2"
// would otherwise be created as a plain file.
void sendToPrinter(const QByteArray& bytes, const QString& target, ExistingFile existing) {
    if (target.trimmed().isEmpty())
        throw EscPosError("nenhuma impressora de texto configurada");
    if (isDosPortName(target))
        throw EscPosError(("a porta " + target.trimmed() + " não existe nesta estação: informe o dispositivo, a fila (cups:FILA) ou o arquivo")
                              .toStdString());
    if (target.startsWith(QLatin1String("cups:"))) {
        const QString queue = target.mid(5);
        // A queue name starting with "-" could be read as an option by the spooler command.
        if (queue.isEmpty() || queue.contains(QLatin1Char(' ')) || queue.startsWith(QLatin1Char('-')))
            throw EscPosError(("fila de impressão inválida: " + queue).toStdString());
        QString failure;
        if (!runSpooler({QStringLiteral("-d"), queue, QStringLiteral("-o"), QStringLiteral("raw")}, &bytes, &failure))
            throw EscPosError(failure.toStdString());
        return;
    }
    const QString path = target.startsWith(QLatin1String("file:")) ? target.mid(5) : target;
    const QFileInfo info(path);
    // isFile() is false for a device node, so a printer device is still opened under
    // ExistingFile::Refuse.
    if (existing == ExistingFile::Refuse && info.exists() && info.isFile())
        throw EscPosError(("o arquivo de destino já existe e não foi substituído: " + path).toStdString());
    QFile f(path);
    // Unbuffered, so a failed write shows in the result of write() below and not only when the
    // file is closed.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw EscPosError(("não foi possível abrir " + path + ": " + systemtexts::failureText(f.errorString())).toStdString());
    if (f.write(bytes) != bytes.size())
        throw EscPosError(("falha ao gravar em " + path + ": " + systemtexts::failureText(f.errorString())).toStdString());
    f.close();
}

}  // namespace report
