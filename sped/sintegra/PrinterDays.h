#pragma once
// The fiscal printer's counters of each movement day as the till keeps them
// at the Z reduction (table tbReducaoZ, one row per store, till and day),
// and their reading for the day summary 60M.

#include "sped/sintegra/SalesExport.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace sintegra {

struct StoredPrinterDay {
    QString store, till, serial;
    QDate day;            // the movement day the reduction closed
    qint64 crz = 0, cro = 0, coo = 0;
    Money grandTotal;
    QDateTime madeAt;     // when the till read them
};

// Keeps the day's row (a second reduction of the same day replaces it).
void SavePrinterDay(QSqlDatabase db, const StoredPrinterDay& day);

// The counters of a store and till on a day; nullopt when the till kept none.
std::optional<PrinterDay> ReadPrinterDay(QSqlDatabase db, const QString& store, const QString& till, const QDate& day);

} // namespace sintegra
