#pragma once
// Text routines of the CNAB remittance records: fixed-width fields, digits,
// dates, amounts in cents, the upper-casing and the accent stripper the
// layouts apply, and the record builder that checks every position.
//
// Field rules shared by every layout: numbers right-aligned and zero-filled,
// texts left-aligned and blank-filled. The free formatters keep the leftmost
// characters of a longer value; a record refuses a number longer than its
// field and cuts only texts. Every value put into a field is first made safe for
// a record: control characters (a line break would split the record) become
// blanks and characters Windows-1252 cannot carry become "?", one per
// character, so a field always keeps its width in the file.

#include "core/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace boleto::cnab {

// Control characters to blanks, characters outside Windows-1252 to "?".
QString recordSafe(const QString& text);

// Z: right-aligned, "0" on the left. B: left-aligned, blanks on the right.
// R: right-aligned, blanks on the left. ZR: left-aligned, "0" on the right.
// Longer values keep their leftmost characters.
QString Z(const QString& value, int width);
QString Z(int64_t value, int width);
QString B(const QString& value, int width);
QString R(const QString& value, int width);
QString ZR(const QString& value, int width);

// The text without every character other than 0 to 9.
QString digits(const QString& text);
// The rightmost n characters, zero-filled on the left when the text is shorter.
QString rightZ(const QString& text, int n);

// The digits of the text read as an integer (0 when there are none).
int64_t digitsValue(const QString& text);
// Strict decimal reading of the trimmed text; throws boleto::Error naming
// the value when it is not an integer.
int64_t strictInteger(const QString& text);
// Decimal reading of the trimmed text; 0 when it is not an integer.
int64_t integerOr0(const QString& text);

// Amount in cents: the amount x 100 rounded to the nearest, ties to even.
int64_t cents(Money amount);
// amount x percent / 100, in cents, rounded to the nearest, ties to even.
int64_t percentOfInCents(Money amount, Money percent);

// "ddmmyy" / "ddmmyyyy"; an unset date gives zeros.
QString date6(QDate d);
QString date8(QDate d);
// "ddmmyy", or "000000" for a date before 01/01/2000 (an unset one included).
QString date6Since2000(QDate d);
// Whole days from a to b, without sign.
int64_t daysBetween(QDate a, QDate b);

// Letters to upper case, accented ones included ("ç" gives "Ç"), one
// character for one so that fields keep their width; a letter whose capital
// Windows-1252 lacks ("ß", "µ") stays as it is.
QString upperText(const QString& text);

// Accented letters of Windows-1252 to their plain letters ("Ã" gives "A",
// "Š" gives "S"), then every character other than 8, 10, 13 and 32 to 126 to
// a blank.
QString stripAccents(const QString& text);

// Appends a text to a list of lines the way the 400 layouts expect: the text
// is split at its CR LF (or lone CR or LF), one line per record.
void appendText(QStringList& lines, const QString& text);

// Builds one record field by field. Each field names its first and last
// position (1-based); a field that does not start right after the previous
// one, or a value of the wrong width, is a fault of the layout and throws
// std::logic_error, as does a finished record of the wrong length. A value
// a numeric field (Z) cannot hold, negative or longer than the field, throws
// boleto::Error naming the positions: it is never cut. Texts (B, R, ZR) keep
// their leftmost characters.
class Record {
public:
    explicit Record(int length) : m_length(length) {}

    Record& lit(int from, int to, const QString& text);   // text of exactly the width
    Record& Z(int from, int to, const QString& value);
    Record& Z(int from, int to, int64_t value);
    Record& B(int from, int to, const QString& value);
    Record& R(int from, int to, const QString& value);
    Record& ZR(int from, int to, const QString& value);
    Record& blanks(int from, int to);
    Record& zeros(int from, int to);

    QString text() const;

private:
    Record& put(int from, int to, const QString& formatted);

    int m_length;
    QString m_text;
};

} // namespace boleto::cnab
