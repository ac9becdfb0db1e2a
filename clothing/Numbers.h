#pragma once
// The clothing edition's number and code routines: its rounding, its
// product-code formatter and the small text formatters of its screens.

#include "core/Money.h"

#include <QString>

namespace clothing {

// Rounds to the given decimals (0 to 4) looking only at the kept decimal
// digits for a tie: a tie goes up when the last kept digit is odd, down when
// it is even, and with no decimals a tie always goes down (3.5 gives 3).
// Negative values round as their absolute value does.
Money RoundHalfEven(int decimals, Money value);
// The value written in fixed format with the decimals and read back: a tie
// goes away from zero.
Money RoundByText(int decimals, Money value);

// Product codes of the edition have ten digits: ten characters come back as
// they are; a shorter number is written with ten digits, a longer one with
// thirteen; a text that is not a number comes back trimmed. The edition's
// product filter does not use it: the list it filters has one row a line,
// its "CÓDIGO" bounds are six-digit line codes (completed as the back
// office's filter completes them), and ten digits would put every line
// outside the range.
QString FormatProductCode(const QString& text);

// The value with the decimals, then "0" on the left up to the width.
QString FormatZeroPadded(int width, int decimals, Money value);
// The month's name in capitals; false (text untouched) outside 1 to 12.
bool MonthName(int month, QString& text);
// The value with two decimals ("0.00").
QString FormatTwoDecimals(Money value);

} // namespace clothing
