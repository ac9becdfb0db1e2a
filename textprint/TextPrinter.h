#pragma once
// The text-printer output every text-mode document shares: the one print
// file with its page, line and form counters, the blank-line writer that
// moves the print head down a pre-printed form, the printer control codes,
// the two paper-cut commands, the settings that name the printer and the
// nota-fiscal form, the folders and names of the document files and the
// sending of a finished file to the printer.
//
// The files are written in Windows-1252 (what the shops' dot-matrix and
// roll printers are set up for), every line ended by CR LF. The printer is
// named by a setting: a raw CUPS queue ("cups:QUEUE", handed to lp with an
// argument list), a device path (/dev/usb/lp0) or a file. A send that fails
// is reported through the message service and never counted as printed.

#include "report/EscPos.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <stdexcept>

class IniFile;

namespace textprint {

// An input/output failure of the print file: it ends the document routine
// and reaches the program's error handler.
class TextPrintError : public std::runtime_error {
public:
    explicit TextPrintError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Control bytes written into the documents.
inline constexpr char CondensedOn = 15;   // SI at the start of a line: condensed print
inline constexpr char FormFeed = 12;      // with the line end: the end of a page
inline constexpr char Escape = 27;
inline constexpr char ShiftOut = 14;      // ESC SO at the start of a line: double width
// ESC SO: the line that follows it prints in double width.
QString DoubleWidth();
// SI: the line that follows it prints condensed.
QString Condensed();

// The settings of the text printer, read once at start-up.
struct Settings {
    QString printerPath = QStringLiteral("Lpt1:");   // Orcamento / PATH_PRINT
    int notaFiscalModel = 1;                          // NOTA FISCAL / MODELO
    // PREVENDA / TPDESCITEM: "P" heads the item discount "DESC.%", any
    // other value "DESC."
    QString itemDiscountKind = QStringLiteral("P");
    // Prevenda / EmiteAvisoDevolucaoTroca exactly "SIM": the exchange
    // document prints the amount to give back
    bool exchangeRefundNotice = true;

    // The program's settings (PrinterPath, NotaFiscalModel).
    static Settings& instance();
};
// Reads the keys; missing keys give the defaults.
Settings ReadSettings(const IniFile& ini);

// The fixed folders of the document files, inside the workstation's data
// folder (apppaths::dataFolder).
enum class Folder { Temp, Notas };
// The data folder's "Temp" or "NOTAS" folder with the file name. The
// name must be a plain file name (letters, digits, "_", "-" and at most one
// "." before its extension, no folder part): anything else, a note number
// typed with a "/" for instance, is refused with TextPrintError, so a
// document never lands outside its folder.
QString DocumentPath(Folder folder, const QString& fileName);

// The unit's state: one print file and its counters, shared by every
// document routine of the program (one document is built at a time).
class TextPrinter {
public:
    static TextPrinter& instance();

    // PrintFile: binds it to the path and creates the file (an existing
    // file of the name is truncated). A missing folder, a locked file or a
    // full disk throws TextPrintError.
    void Create(const QString& path);
    // Text of a line without its end, then CR LF.
    void WriteLine(const QString& text = QString());
    // Text with no line end.
    void Write(const QString& text);
    void WriteBytes(const QByteArray& bytes);
    // Count blank lines: the byte 13 and the line end (13, 13, 10) each;
    // nothing for a count of 0 or less.
    void WriteBlankLines(int count);
    // ESC "0" (1/8-inch line spacing) with no line end; the file's buffer
    // is flushed, so no byte stays behind.
    void SelectEighthInchSpacing();
    // Form feed and line end: the end of a page of a paged report.
    void EndPage();
    void Close();
    bool IsOpen() const;
    QString FileName() const;

    // Counters of the paged reports and of the block-built nota-fiscal
    // forms. Each routine sets them before use.
    int PageNumber = 1;
    int LineCount = 0;
    int FormNumber = 1;
    // "Pag. " and the page number with the mask "000".
    QString PageText() const;
    // "-" and the form number with the mask "000".
    QString FormText() const;

    // The paper cut of Sweda and Bematech roll printers: the byte 1 and a
    // line end written to the printer path. A printer that cannot be
    // reached shows its warning and the routine returns normally (false),
    // so the caller goes on with its next copy.
    bool CutPaperSweda();
    bool CutPaperBematech();

    // Sends a finished file whole to the target, copies times in one job. With
    // ExistingFile::Refuse an ordinary file already at the target is left
    // as it is. A failure shows "Não foi possível imprimir ..." with the
    // reason and gives false: nothing counts as printed.
    bool Send(const QString& fileName, const QString& target, report::ExistingFile existing, int copies = 1);
    // Asks the Yes/No question (question icon) and sends on Yes; false on
    // No (the file stays in its folder) or when the send failed.
    bool AskAndSend(const QString& question, const QString& caption, const QString& fileName, const QString& target,
                    report::ExistingFile existing, int copies = 1);

    // Windows-1252 bytes of a text; a character it lacks becomes "?".
    static QByteArray Encode(const QString& text);

private:
    bool cut(const QString& warning);
    std::unique_ptr<QFile> m_file;
};

// The text-printing unit of the program: its print file and counters.
inline TextPrinter& UConstrutor_Rel_Dos() { return TextPrinter::instance(); }

}  // namespace textprint
