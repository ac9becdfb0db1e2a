#pragma once
// Numbers of the sales documents (Notven.Numnfi). Two schemes: per store, six
// digits "000001" to "999999" per kind; per terminal, the terminal code and
// four digits "0001" to "9999". After the last number a sequence starts again
// at 1.
//
// A number is handed out before its header is written, so every number is
// reserved on a counter row of its own ("NotvenNumero", kind|store|terminal|
// year) under its lock: a second workstation asking before the first has
// written its header gets the number after the reserved one. The store's
// series also locks the document counter of the kind and store (the one the
// document routines take); a terminal's series holds that counter shared
// (counters::share), so tills numbering at once wait only for the store's
// series, never for each other. Numbers a document of the kind and store
// already holds today are stepped over; when the day's documents hold every
// number of the series, the number is refused (db::Error, with
// NoFreeNumberText) and nothing is reserved.
//
// The seven-digit numbers of the registers that keep their own (cargo
// manifests, production orders) are taken likewise under their counter.

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace salesnumbers {

// Reserve: the number is handed out (and reserved, see above). Peek: the
// number the next Reserve would give, nothing kept (what a new document's
// window shows before it is saved).
enum class Taking { Reserve, Peek };

// The refusal of a series whose every number, first to last, a document of
// the store already holds today.
QString NoFreeNumberText(const QString& first, const QString& last, const QString& store);

// Per store, of the year given: the last number by date and number; when it
// is "999999" and the document written last (by time) holds another one,
// that one (the day the sequence wrapped). None or "999999" gives "000001".
QString NextStoreNumber(QSqlDatabase db, const QString& store, const QString& year, int status, Taking taking = Taking::Reserve);
// Per terminal: the same on the terminal's documents whose numbers are its
// own (its code and four digits), by those four digits.
QString NextTerminalNumber(QSqlDatabase db, const QString& store, const QString& terminal, const QString& year,
                           int status, Taking taking = Taking::Reserve);

// Per store, continuing the year of the latest document of the kind and store
// (so the sequence goes on across the turn of the year): the highest number of
// that year + 1; none gives "000001". Once wrapped, the highest stays
// "999999", so the number of the document written last (by date and time)
// carries the sequence on.
QString NextDocumentNumber(QSqlDatabase db, int status, const QString& store, Taking taking = Taking::Reserve);
// Per terminal, the last document by date and time.
QString NextTerminalDocumentNumber(QSqlDatabase db, const QString& store, const QString& terminal,
                                   const QString& year, int status);

} // namespace salesnumbers

namespace documentnumbers {

// A seven-digit number, "0000001" to "9999999", of a register whose numbers
// are reserved on a counter (name, key) until the editor writes the header:
// one past both the highest number the register holds (`highest`, read under
// the counter's lock) and the last one handed out. Once the highest is
// "9999999" the sequence has started again at "0000001" and follows the
// numbers handed out. One transaction.
QString NextSevenDigitNumber(QSqlDatabase db, const QString& counter, const QString& key, const std::function<QString()>& highest);

} // namespace documentnumbers
