#pragma once
// The line conventions of the text-mode documents: control bytes, rules,
// columns padded to their widths (never cut: a longer text pushes the rest
// of its line to the right) and the number masks with the Brazilian
// separators.

#include "core/Money.h"

#include <QDate>
#include <QString>

namespace textdocs::cols {

// SI: condensed print; SO; ESC SO: double width; ESC DC2: back to normal
// width; FF: the end of a page.
inline const QString SI = QString(QChar(15));
inline const QString SO = QString(QChar(14));
inline const QString EscSO = QString(QChar(27)) + QChar(14);
inline const QString EscDC2 = QString(QChar(27)) + QChar(18);
inline const QString FF = QString(QChar(12));

// n blanks (none for n below 1).
inline QString Sp(int n) { return n > 0 ? QString(n, QLatin1Char(' ')) : QString(); }
// The text followed by blanks up to w characters.
inline QString L(const QString& text, int w) { return text + Sp(w - int(text.size())); }
// Blanks in front of the text up to w characters.
inline QString R(const QString& text, int w) { return Sp(w - int(text.size())) + text; }
// Half of the missing blanks (rounded down) on each side.
inline QString C(const QString& text, int w)
{
    const int half = (w - int(text.size())) / 2;
    return Sp(half) + text + Sp(half);
}
// The first n characters.
inline QString First(const QString& text, int n) { return text.left(n); }

inline QString Rule137() { return SI + QString(137, QLatin1Char('-')); }
inline QString Rule40() { return QString(40, QLatin1Char('-')); }
inline QString EscRule40() { return EscDC2 + Rule40(); }
inline QString SiRule40() { return SI + Rule40(); }
inline QString Underscores40() { return QString(40, QLatin1Char('_')); }

// A number by a mask ("#,##0.00", "0%", "R$ #,##0.00", "000").
QString Fmt(Money value, QStringView mask);
QString FmtInt(qint64 value, QStringView mask);
// "####0", then "." and casaDecimal zeros when it is above 0.
QString QuantityMask(int decimals);
// dd/mm/yyyy; empty for no date.
QString DateText(const QDate& date);

}  // namespace textdocs::cols
