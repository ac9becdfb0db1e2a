#pragma once
// The two questions asked before fiscal-printer readings: which
// fiscal-memory reading to print, and the date before a Z reduction. A
// program with windows installs its dialogs (the till's "MEMÓRIA FISCAL"
// and "Informe a data " windows); without them the questions go through
// the message service.

#include <QDate>
#include <QString>

#include <functional>

// What the reading dialog leaves for the dispatcher.
struct FiscalMemoryRequest {
    int rangeKind = 0;      // 0 by date, 1 by reduction counter
    int readingKind = 0;    // 0 simple (on the printer), 1 complete (to disk)
    QString firstDate, lastDate;            // "ddmmyyyy"
    QString firstReduction, lastReduction;  // as typed
    bool confirmed = false;
};

namespace zdialogs {

// The windows of the program: the reading request the dialog leaves, and
// the date chosen before a Z (the dialog cannot be cancelled).
struct Windows {
    std::function<FiscalMemoryRequest()> reading;
    std::function<QDate(const QDate& today)> zDate;
};
// Installs the windows (empty members: the message service's questions);
// returns the previous ones.
Windows install(Windows windows);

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
