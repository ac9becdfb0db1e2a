#pragma once
// The fiscal printer's Z reduction of each movement day as the till keeps
// it (tables tbReducaoZ, one row per store, till and day, and
// tbReducaoZAliquota, its rates' totalisers), and its reading for the
// day's files (the Sintegra's 60M/60A, the SPED's C405/C420).

#include "core/ZReading.h"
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
    std::optional<ZTotals> totals = std::nullopt;   // what the printer totalled (nullopt: not reported)
};

// Keeps the day's row with its rates (a second reduction of the same day
// replaces it), in one transaction.
void SavePrinterDay(QSqlDatabase db, const StoredPrinterDay& day);

// The reduction of a store and till on a day; nullopt when the till kept none.
std::optional<PrinterDay> ReadPrinterDay(QSqlDatabase db, const QString& store, const QString& till, const QDate& day);

// The reductions the tills of a store kept in the period, by till and day.
QList<StoredPrinterDay> ReadPrinterDays(QSqlDatabase db, const QString& store, const QDate& from, const QDate& to);

} // namespace sintegra
