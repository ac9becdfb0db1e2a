#pragma once
// The monthly time-clock sheet "FOLHA DE REGISTRO DE PONTO" of one
// employee: one row a calendar day of the period with the entry and exit
// punched at the time clock (TBMARCACAOPONTO), Sundays marked "DOMINGO", and
// the page layout with the declaration the employee and a witness sign.

#include "report/ReportDocument.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace vestrane {

struct TimeClockRow {
    QDate day;
    QString entry;        // HORAE
    QString breakText;    // HORAINT
    QString exit;         // HORAS
    QString signature1;   // ASSINATURA1
    QString signature2;   // ASSINATURA2
};

struct TimeClockSheet {
    QString employeeCode, employeeName, companyName;
    QDate first, last;
    QList<TimeClockRow> rows;
};

// One punch's text: day in characters 1-2, month 4-5, two-digit year 7-8,
// hour 10-11 and the time of day 10-14. Invalid: a null date.
struct Punch {
    QDate day;
    int hour = -1;
    QString time;
};
Punch ParsePunch(const QString& data);

// The rows of the period, first to last inclusive: each Sunday with
// "DOMINGO" in both signature columns and twenty "#" as break text; then
// every punch of the employee on a day of the period, in the text order of
// its Data, taken as the entry when it was made less than four hours after
// the hour of the scheduled entry (Horent), else as the exit, with the
// scheduled break (Horint); a later punch of the same kind overwrites.
// A punch is matched to its own date, year included: the sheet is signed
// as the hours the employee punched in the period, and a punch of the same
// day and month of another year is no hour of it.
TimeClockSheet BuildTimeClockSheet(QSqlDatabase db, const QString& employee, const QDate& first, const QDate& last);

// The footer's second declaration line for the period's first and last day.
QString DeclarationLine2(const QDate& first, const QDate& last);
// The A4 sheet.
report::Document TimeClockDocument(const TimeClockSheet& sheet);

} // namespace vestrane
