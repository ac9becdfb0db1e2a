#pragma once
// The EFD line writer. Every block writer of the EFD ICMS/IPI file is one:
// it turns record fields into delimited text, keeps finished lines in a
// buffer and appends them to the output file in batches, so that a large
// file never sits in memory whole. Lines reach the file as single-byte
// Latin-1 text ending in CR LF.
//
// Two ways of building a line: the public field operations (PadField,
// IntegerField, ...) return the field texts and AddLine takes a whole line;
// block writers use the protected composing operations (Line, fT, fM, ...),
// which apply the same rules directly to a byte buffer.

#include "core/Money.h"
#include "sped/efd/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace sped {

// Base of the exceptions of the EFD writer; carries the message as text.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& Message() const { return m_message; }

private:
    QString m_message;
};

// Exception of the line writer.
class EFscTXTClassErro : public Exception {
public:
    using Exception::Exception;
};

// Exception base of the SPED units.
class EFscSPEDException : public Exception {
public:
    using Exception::Exception;
};

// A value that its field cannot hold (a negative amount in a field without
// sign): the record is refused and the file is not written.
class EFscSPEDCampoInvalido : public EFscSPEDException {
public:
    using EFscSPEDException::EFscSPEDException;
};

// Receives the message of a failed record check.
using TErrorEvent = std::function<void(const QString& message)>;
// A write hook: receives the line text and may change it.
using TWriteRegistroEvent = std::function<void(QString& ALinha)>;

// A number mask in the style "#0.00": "0" a digit always shown, "#" a digit
// shown when significant, "." the place of the decimal separator, ","
// thousands grouping; other characters are copied. Only the first section
// (up to ";") counts.
struct NumberMask {
    std::string prefix, suffix;
    bool grouping = false;
    int minInt = 0;
    int reqFrac = 0;
    int maxFrac = 0;
    bool hasPlaceholders = false;
    bool plain = true;   // the mask is empty or "#": digits are written without a separator
    // "#0.00"-like: every decimal shown, one integer digit at least, no
    // grouping, prefix or suffix (the masks of the layout's amounts)
    bool fixed = false;
    static NumberMask parse(QStringView mask);
};

// Appends the value mantissa / 10^scale rendered through the mask, rounded
// half away from zero, with "," as the decimal separator and "." grouping.
void appendMasked(std::string& out, int64_t mantissa, int scale, const NumberMask& mask);
// Appends the value with exactly `places` decimals (integer form below 1),
// rounded half away from zero, "," as the decimal separator, no grouping.
void appendFixed(std::string& out, int64_t mantissa, int scale, int places, char separator = ',');
// Appends the text as Latin-1; characters outside Latin-1 become "?".
void appendLatin1(std::string& out, QStringView text);

class TFscTXTClass {
public:
    TFscTXTClass();
    virtual ~TFscTXTClass();
    TFscTXTClass(const TFscTXTClass&) = delete;
    TFscTXTClass& operator=(const TFscTXTClass&) = delete;

    // Settings.
    int LinhasBuffer() const { return m_linhasBuffer; }
    void SetLinhasBuffer(int value);
    const QString& NomeArquivo() const { return m_nomeArquivo; }
    void SetNomeArquivo(const QString& value);
    const TErrorEvent& OnError() const { return m_onError; }
    void SetOnError(TErrorEvent handler) { m_onError = std::move(handler); }
    const QString& Delimitador() const { return m_delimitador; }
    void SetDelimitador(const QString& value);
    bool TrimString() const { return m_trimString; }
    void SetTrimString(bool value) { m_trimString = value; }
    const QString& CurMascara() const { return m_curMascara; }
    void SetCurMascara(const QString& value);

    // Lines.
    int AddLine(const QString& line, bool close);
    void FlushToFile();
    void ResetFile();
    int BufferedLineCount() const { return m_bufferLines; }
    QStringList BufferedLines() const;
    void ClearBuffer();

    // Checks: a failed check reports through OnError and never stops writing.
    void CheckCondition(bool condition, const QString& message);
    void CheckFormatted(bool condition, const QString& format, const QStringList& args);
    void NotifyError(const QString& message);

    // Field texts, each beginning with the delimiter.
    QString PadField(const QString& text, int size, QChar fill, bool emptyAbsent) const;
    QString IntegerField(int64_t value, int size, QChar fill, bool zeroAbsent) const;
    QString DecimalField(Money value, int size, int decimals, const QString& mask, QChar fill, bool zeroAbsent) const;
    QString DecimalField(Decimal value, int size, int decimals, const QString& mask, QChar fill, bool zeroAbsent) const;
    QString PlainDecimalField(Decimal value, int decimals, bool zeroAbsent) const;
    QString PlainDecimalField(Money value, int decimals, bool zeroAbsent) const;
    QString DateField(const QDate& value, const QString& format, bool zeroAbsent) const;
    // A null or empty value gives the delimiter alone; Money, Decimal, integer
    // and floating values are written by DecimalField; anything else raises.
    QString VariantDecimalField(const QVariant& value, int size, int decimals, const QString& mask, QChar fill) const;

protected:
    // Composing a record line: Line() starts it with the register code, the
    // f... operations append fields, Commit adds it with the closing
    // delimiter and returns the buffer index (-1 when nothing was added).
    // Numeric fields have no sign in the layout: a negative value raises
    // EFscSPEDCampoInvalido naming the record and the field.
    void Line(const char* code);
    // Texts: a value longer than its field's size, or with a character the
    // Latin-1 file cannot hold, is refused (EFscSPEDCampoInvalido), never
    // cut or replaced.
    void fT(const QString& text);                   // T
    void fT(const QString& text, int size);         // Tn, fill "0"
    void fTz(const QString& text, int size = 0);    // T/z: empty text absent
    void fCode(const char* code);                   // a code of a value table
    // CST_ICMS: the origin (0 to 8) and the situation of table B (00, 10,
    // 20, 30, 40, 41, 50, 51, 60, 70, 90), the layout's table 4.3.1; with
    // `leftFill` (T3) a shorter code is left-filled with "0" ("60" is
    // "060"), without it (T) written as held (an empty one empty). Any
    // other code (a CSOSN of the Simples Nacional, "102", among them) is
    // refused.
    void fCstIcms(const QString& cst, bool leftFill = true);
    void fI(int64_t value, int size = 0);           // I, In
    void fIz(int64_t value, int size = 0);          // I/z
    void fD(const QDate& date);                     // D: empty when zero
    void fM(Money value, int size = 0, int decimals = 2);           // M
    void fMz(Money value, int size = 0, int decimals = 2);          // M/z
    void fM(Money value, bool zeroAbsent) { zeroAbsent ? fMz(value) : fM(value); }
    void fMask(Money value, const NumberMask& mask, bool zeroAbsent = false);    // M "mask"
    void fMask(Decimal value, const NumberMask& mask, bool zeroAbsent = false);
    void fF(Decimal value, int places);             // Fn
    void fFz(Decimal value, int places);            // Fn/z
    void fF(Money value, int places);
    void fInt(Money value);                         // a count held as Money: refused unless whole
    void fV(const QVariant& value, int size = 0, int decimals = 2);
    int Commit();
    // Passes the composed line (without the closing delimiter) through the
    // write hook, when assigned, then adds it.
    int Commit(const TWriteRegistroEvent& onWrite);
    // Calls a before or after hook with an empty line and adds a non-empty
    // answer as a line of its own.
    void HookLine(const TWriteRegistroEvent& hook);

    // The same rules on any byte buffer (the public field operations use them).
    // What a record's field cannot hold (appendPad with `problem`: nothing
    // is cut or replaced then).
    enum class PadProblem { None, TooLong, NotLatin1 };
    void appendPad(std::string& out, QStringView text, int size, char fill, bool emptyAbsent,
                   PadProblem* problem = nullptr) const;
    void appendInteger(std::string& out, int64_t value, int size, char fill, bool zeroAbsent) const;
    void appendDecimal(std::string& out, int64_t mantissa, int scale, int size, int decimals,
                       const NumberMask* mask, char fill, bool zeroAbsent) const;
    void appendDate(std::string& out, const QDate& date, bool zeroAbsent) const;

private:
    int addBytes(const char* data, qsizetype size, bool close);
    void nextField() { ++m_field; }
    // T, Tn, T/z: a text longer than the field's size, or with a character
    // outside Latin-1, is refused naming the record and the field.
    void padField(const QString& text, int size, bool emptyAbsent);
    void nextNumber(bool negative);
    [[noreturn]] void refuseNegative() const;
    [[noreturn]] void refuse(const char* what) const;
    void refuseWider(int64_t value, int size) const;
    void trimTail(std::string& out, size_t fieldStart) const;

    int m_linhasBuffer = 0;
    QString m_nomeArquivo;
    TErrorEvent m_onError;
    QString m_delimitador;
    std::string m_delim;      // the delimiter in Latin-1
    char m_delimChar = 0;     // a one-character delimiter, replaced inside values
    bool m_trimString = false;
    QString m_curMascara;
    NumberMask m_curMask;
    std::string m_buffer;     // buffered lines, each ending in CR LF
    int m_bufferLines = 0;
    std::string m_line;       // line being composed
    const char* m_reg = "";   // register of the line being composed
    int m_field = 0;          // position of its last field (0 = REG)
};

// Base of every block writer.
class TFscSPED : public TFscTXTClass {
public:
    QDate DT_INI;
    QDate DT_FIN;
    bool BlockWritten = false;

    virtual void CreateRecords() {}
    virtual void FreeRecords() {}
    virtual void ResetRecords();
};

} // namespace sped
