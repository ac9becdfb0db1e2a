#pragma once
// Plain text, number and date routines of the general procedures: text-printer
// line layout, amounts in Portuguese words, month names, last day of a
// month, EAN check digits, paths, query dumps and a wait that keeps the
// window alive. None keeps state.

#include "core/Money.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>

namespace textroutines {

QString BlankString(int count);
QString Spaces(int count);
QString PadRight(const QString& text, int width);
// The accented letters of Portuguese replaced by their plain letters, case
// kept ("Açougue São João" -> "Acougue Sao Joao"); every other character
// is kept.
QString RemoveAccents(const QString& text);

struct Column {
    QString text;
    int width = 0;
    QString alignment;   // "E" left, "D" right, "C" centred; anything else leaves the text as it is
};
QString AlignThreeColumns(const Column& a, const Column& b, const Column& c);

// Month 1..12 -> "Janeiro".."Dezembro"; any other number leaves out unchanged.
void MonthName(int month, QString& out);
QString MonthName(int month);
// A printout's place-and-date line: "CURITIBA, 5 de Março de 2027.", the
// day with two digits ("05") when twoDigitDay is set.
QString PlaceAndDateLine(const QString& city, const QDate& date, bool twoDigitDay);

// The amount in Portuguese words in upper case, as receipts print it.
// The words are spelt and joined as the language writes an amount on a
// receipt or a promissory note, where they stand for the figure: "TRÊS"
// (never "TREIS"), no comma before the currency word (" UM MIL REAIS "),
// and "DE REAIS" after an exact million, billion or trillion
// (" DOIS MILHÕES DE REAIS "). The blanks are those of the older layout:
// a leading blank, and a trailing one when there are no cents.
QString AmountInWords(Money amount);

// The last day of the month of a "dd/mm/yyyy" date, as "dd/mm/yyyy", or
// "mm/dd/yyyy" when usFormat is set (parameter GeralPadraoConfigWin); an
// invalid date gives an empty text.
QString LastDayOfMonthText(const QString& dateText, bool usFormat);
// The first and the last day of the date's month, two-digit day and month
// ("01/01/2027" to "31/01/2027"), month first with usFormat; an invalid date
// gives an empty text.
QString FirstDayOfMonthText(const QDate& date, bool usFormat);
QString LastDayOfMonthText(const QDate& date, bool usFormat);

// EAN-13 check digit of the digits given. A non-digit throws
// std::invalid_argument.
QString ComputeEanCheckDigit(const QString& digits);

// part 1: the path up to and including its last backslash; part 2: what follows.
QString SplitPathAtLastBackslash(const QString& path, int part);

// One line per record: the texts of all fields run together; replaces the file.
// Returns false when the file cannot be written.
bool SaveQueryToTextFile(QSqlQuery& query, const QString& fileName);

// Returns after that many seconds, processing window events all the time.
void WaitSeconds(double seconds);

} // namespace textroutines
