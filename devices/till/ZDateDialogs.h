#pragma once
// The two questions asked before fiscal-printer readings, through the
// message service: which fiscal-memory reading to print, and the date
// before a Z reduction.

#include <QDate>
#include <QString>

// What the reading dialog leaves for the dispatcher.
struct FiscalMemoryRequest {
    int rangeKind = 0;      // 0 by date, 1 by reduction counter
    int readingKind = 0;    // 0 simple (on the printer), 1 complete (to disk)
    QString firstDate, lastDate;            // "ddmmyyyy"
    QString firstReduction, lastReduction;  // as typed
    bool confirmed = false;
};

namespace zdialogs {

// "Tipo da Leitura", "Meio para Saída", then the two bounds ("dd/mm/yyyy"
// for dates, a four-digit counter for reductions); a date that does not
// convert shows "Data Inválida" and is asked again; a blank bound is taken
// as it is. Cancelling any question leaves the request unconfirmed.
FiscalMemoryRequest askFiscalMemoryReading();

// The box text "dd/mm/yyyy" as "ddmmyyyy" (characters 1-2, 4-5, 7-10); a
// never-entered box ("__/__/____" or empty) gives eight blanks.
QString dateBoxToDdmmyyyy(const QString& box);

// "Informe a data ": today offered; the Z reference date becomes the date
// chosen plus one day. The reduction follows whatever is answered.
void askZDate();
QDate zReferenceDate();

} // namespace zdialogs
