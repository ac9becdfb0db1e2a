#pragma once
// What a text box of the suite takes: at most its column's width, and no
// control characters (NUL and the others below a blank, DEL and the C1
// range), line breaks excepted in a box of several lines. The screens'
// guard (core/ui/TextBoxGuard.h) refuses them at input with these texts; the
// routines that fit a value to its column cut it here, never inside a
// character.
//
// Widths come from the schema catalogue: the schema library installs the
// source at start-up (schema::installColumnWidths); without it no width is
// known.

#include <QString>

#include <functional>

namespace textinput {

// The code of the first control character of text, or -1 when it has none;
// with multiLine, line feed and carriage return are allowed.
int firstControlCharacter(const QString& text, bool multiLine);

// The length a box and a column count: UTF-16 units, so a value a box takes
// always fits a column of that many characters on either engine.
inline int length(const QString& text) { return int(text.size()); }

// At most width units of text, cut before the character (a letter with its
// combining accents, a surrogate pair) that would not fit whole. A width of
// 0 or less leaves the text as it is.
QString cut(const QString& text, int width);

// The refusals, naming the field (its caption; "este campo" without one).
QString controlCharacterText(const QString& caption, int code);
QString tooLongText(const QString& caption, int width, int length);
// A date box holding a date that does not exist (31/02/1980) or is not
// complete; an amount box holding what is not an amount ("1O00,00").
QString invalidDateText(const QString& caption, const QString& typed);
QString invalidAmountText(const QString& caption, const QString& typed);

using WidthSource = std::function<int(const QString& table, const QString& column)>;
void setColumnWidthSource(WidthSource source);
// The characters table.column holds by the catalogue; 0 when it has no
// limit, is not a text column or is unknown.
int columnWidth(const QString& table, const QString& column);

} // namespace textinput
