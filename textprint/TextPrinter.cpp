/*
 * Turns text into Windows-1252 bytes, collects them in one shared print file and hands finished
 * files to a printer. A document calls Create, then the write methods, then Close, and then Send,
 * which reads the file back from disk by name. The text and control-byte writers all pass through
 * WriteBytes, which refuses to work without an open file. Failures while building the file throw
 * TextPrintError, while printer failures end in a warning and a false result. The paper cuts
 * bypass the print file and go straight to the configured printer path.
 */
#include "textprint/TextPrinter.h"
#include "core/SystemTexts.h"

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/IniFile.h"
#include "core/Prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace textprint {

QString DoubleWidth() { return QString(QChar(Escape)) + QChar(ShiftOut); }

QString Condensed() { return QString(QChar(CondensedOn)); }

Settings& Settings::instance()
{
    // Holds the defaults of the struct until a caller assigns to it.
    static Settings s;
    return s;
}

Settings ReadSettings(const IniFile& ini)
{
    // Fills a separate object, so the values read take effect for the program once the caller
    // stores them in Settings::instance().
    Settings s;
    s.printerPath = ini.readString(QStringLiteral("Orcamento"), QStringLiteral("PATH_PRINT"), QStringLiteral("Lpt1:"));
    s.notaFiscalModel = ini.readInt(QStringLiteral("NOTA FISCAL"), QStringLiteral("MODELO"), 1);
    s.itemDiscountKind = ini.readString(QStringLiteral("PREVENDA"), QStringLiteral("TPDESCITEM"), QStringLiteral("P"));
    // The comparison is exact: "Sim" or "sim" turns the notice off, while a missing key leaves it
    // on.
    s.exchangeRefundNotice =
        ini.readString(QStringLiteral("Prevenda"), QStringLiteral("EmiteAvisoDevolucaoTroca"), QStringLiteral("SIM")) == QLatin1String("SIM");
    return s;
}

QString DocumentPath(Folder folder, const QString& fileName)
{
    // "nota-12.txt" passes; "a.b.txt", ".." and an empty name don't. The length limit of 120
    // includes the extension.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+(\\.[A-Za-z0-9]+)?$"));
    if (fileName.size() > 120 || !plain.match(fileName).hasMatch())
        throw TextPrintError(QStringLiteral("Nome de arquivo inválido para o documento: \"") + fileName + QStringLiteral("\""));
    // the working folder Temp is made when a new data folder has none; a
    // missing NOTAS stays the writer's input/output error
    QString dir = folder == Folder::Temp ? apppaths::workFolder() : QString();
    // Reached for Notas, and for Temp when workFolder gives no path.
    if (dir.isEmpty())
        dir = apppaths::findCaseInsensitive(apppaths::dataFolder(),
                                            folder == Folder::Temp ? QStringLiteral("Temp") : QStringLiteral("NOTAS"));
    return apppaths::findCaseInsensitive(dir, fileName);
}

TextPrinter& TextPrinter::instance()
{
    static TextPrinter p;
    return p;
}

// Gives one byte for each UTF-16 unit, so the byte count equals text.size(). A character stored as
// a surrogate pair therefore becomes two question marks.
QByteArray TextPrinter::Encode(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    // Windows-1252 above 127 where it differs from Latin-1
    static const char16_t high[32] = {u'€', 0, u'‚', u'ƒ', u'„', u'…', u'†', u'‡', u'ˆ', u'‰', u'Š', u'‹', u'Œ', 0, u'Ž', 0,
                                      0, u'‘', u'’', u'“', u'”', u'•', u'–', u'—', u'˜', u'™', u'š', u'›', u'œ', 0, u'ž', u'Ÿ'};
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        // Values below 0x80 pass unchanged, control characters included, so codes such as ESC and
        // SI can travel inside ordinary text.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        char code = '?';
        // The table index is the offset from 0x80: the en dash stands at index 22 and becomes
        // 0x96. Zero entries mark bytes that Windows-1252 leaves unassigned.
        for (int i = 0; i < 32; ++i)
            if (high[i] != 0 && high[i] == u)
                code = char(0x80 + i);
        out.append(code);
    }
    return out;
}

void TextPrinter::Create(const QString& path)
{
    // Replaces the previous QFile. One still open would be closed by its destructor without the
    // error check made in Close, so call Close first.
    m_file = std::make_unique<QFile>(path);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // The reason is taken before the reset, because the error text belongs to the QFile. After
        // the reset IsOpen gives false.
        const QString reason = systemtexts::failureText(m_file->errorString());
        m_file.reset();
        throw TextPrintError(QStringLiteral("Erro de E/S ao criar o arquivo de impressão ") + path + QStringLiteral(": ") + reason);
    }
}

bool TextPrinter::IsOpen() const { return m_file && m_file->isOpen(); }

QString TextPrinter::FileName() const { return m_file ? m_file->fileName() : QString(); }

void TextPrinter::WriteBytes(const QByteArray& bytes)
{
    if (!IsOpen())
        throw TextPrintError(QStringLiteral("Erro de E/S: o arquivo de impressão não está aberto"));
    // QFile buffers its writes, so a full disk may show up only at a later flush.
    if (m_file->write(bytes) != bytes.size())
        throw TextPrintError(QStringLiteral("Erro de E/S ao gravar ") + m_file->fileName() + QStringLiteral(": ") + systemtexts::failureText(m_file->errorString()));
}

void TextPrinter::Write(const QString& text) { WriteBytes(Encode(text)); }

void TextPrinter::WriteLine(const QString& text) { WriteBytes(Encode(text) + "\r\n"); }

void TextPrinter::WriteBlankLines(int count)
{
    for (int i = 0; i < count; ++i)
        WriteBytes(QByteArrayLiteral("\r\r\n"));
}

void TextPrinter::SelectEighthInchSpacing()
{
    // The literal is split on purpose: written as one, the hex escape would take the 0 as a
    // further digit. WriteBytes also throws when no file is open, which protects the use of m_file
    // below.
    WriteBytes(QByteArrayLiteral("\x1B" "0"));
    if (!m_file->flush())
        throw TextPrintError(QStringLiteral("Erro de E/S ao gravar ") + m_file->fileName() + QStringLiteral(": ") + systemtexts::failureText(m_file->errorString()));
}

// Leaves PageNumber and LineCount alone; the caller advances them.
void TextPrinter::EndPage() { WriteBytes(QByteArrayLiteral("\x0C\r\n")); }

void TextPrinter::Close()
{
    if (!m_file)
        return;
    // The flush comes first because QFile::close gives no result to test. Name and reason are
    // copied before the reset, and the reset precedes the throw, so even a failed close leaves no
    // file behind. A second call does nothing, and FileName is empty afterwards.
    const bool flushed = !m_file->isOpen() || m_file->flush();
    const QString name = m_file->fileName(), reason = systemtexts::failureText(m_file->errorString());
    m_file->close();
    m_file.reset();
    if (!flushed)
        throw TextPrintError(QStringLiteral("Erro de E/S ao fechar ") + name + QStringLiteral(": ") + reason);
}

// Page 7 gives "Pag. 007"; 1234 keeps its four digits.
QString TextPrinter::PageText() const { return QStringLiteral("Pag. ") + QString::number(PageNumber).rightJustified(3, QLatin1Char('0')); }

QString TextPrinter::FormText() const { return QStringLiteral("-") + QString::number(FormNumber).rightJustified(3, QLatin1Char('0')); }

bool TextPrinter::cut(const QString& warning)
{
    try {
        report::sendToPrinter(QByteArrayLiteral("\x01\r\n"), Settings::instance().printerPath);
        return true;
    } catch (const std::exception&) {
        prompts::warning(warning);
        return false;
    }
}

bool TextPrinter::CutPaperSweda() { return cut(QStringLiteral("Impressora SWEDA Não Localizada. POR FAVOR VERIFIQUE O DISPOSITIVO!!")); }

bool TextPrinter::CutPaperBematech() { return cut(QStringLiteral("Impressora BEMATECH Não Localizada. POR FAVOR VERIFIQUE O DISPOSITIVO!!")); }

bool TextPrinter::Send(const QString& fileName, const QString& target, report::ExistingFile existing, int copies)
{
    // The file is opened afresh by name, so it must be closed first, or bytes still in the
    // writer's buffer would be left out.
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        prompts::warning(QStringLiteral("Não foi possível imprimir: o arquivo ") + fileName + QStringLiteral(" não pôde ser lido (")
                         + systemtexts::failureText(f.errorString()) + QStringLiteral(")."));
        return false;
    }
    const QByteArray bytes = f.readAll();
    // A count of 0 or less still sends one copy, since repeated would otherwise return no bytes.
    try {
        // the copies go as one job, so a file target takes them all
        report::sendToPrinter(bytes.repeated(std::max(1, copies)), target, existing);
    } catch (const std::exception& e) {
        prompts::warning(QStringLiteral("Não foi possível imprimir em ") + target + QStringLiteral(": ") + QString::fromUtf8(e.what())
                         + QStringLiteral(". POR FAVOR VERIFIQUE O DISPOSITIVO!!"));
        return false;
    }
    return true;
}

bool TextPrinter::AskAndSend(const QString& question, const QString& caption, const QString& fileName, const QString& target,
                             report::ExistingFile existing, int copies)
{
    Prompt p;
    p.icon = Prompt::Icon::Question;
    p.buttons = Prompt::Buttons::YesNo;
    p.caption = caption;
    p.text = question;
    // False here means the user declined; a false from Send comes after its own warning. The
    // caller can't tell the two apart by the result.
    if (!prompts::ask(p).accepted())
        return false;
    return Send(fileName, target, existing, copies);
}

} // namespace textprint
