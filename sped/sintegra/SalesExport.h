#pragma once
// The Sintegra file of a store's coupon sales in a period: records 10 and
// 11 of the store's company, per day the fiscal-printer summary 60M with its
// 60A (per tax situation), 60D (per product) and 60I (per coupon item), the
// 60R of each month (per product), the 75 of every product sold, and the
// totals 90.
//
// The coupons are read once (ReadCouponDays, CouponDay.h: which column
// holds what), of the request's till when it names one. A day's first and
// last COO are the lowest and highest coupon numbers of the day, cancelled
// coupons included (the last one raised to the counter the printer had at
// the reduction when the till kept it). The day's 60M and its 60A of the
// totalisers are the printer's Z: the gross sale, the partial totalisers by
// rate and situation, "CANC" its cancellations (items and coupons) and
// "DESC" its discounts, with the printer's serial number; the day's rows
// are checked against that Z first, and a day that disagrees stops the
// export naming the till and the day (the layout has no code for an
// increase: with one, the 60A add up to the gross sale plus the increase,
// as the printer's totalisers hold it). A day kept without the printer's
// totals takes them from its rows (the coupons cancelled after their
// closing as "CANC", the discounts given as "DESC"). The other records take
// the coupons not cancelled: the type-60 records their items with a
// positive quantity, record 75 every product of those documents; each
// item's value is its net, so the day's 60A of the tax situations add up
// to its 60D and the month's 60R.
// Tax situations come from the product's CST (the item's when the product
// has none) and the rate the item was sold at.
//
// The day counters of the printer (Z reduction, restart and grand total)
// are the printer's: the caller gives them per day and till, and a day
// without them stops the export with a clear message. Each day's 60M takes
// its till's number as the printer's order (the request's for a till not
// numbered) and the serial number its reduction kept (the request's, the
// workstation's printer, for a day of its own printer that kept none); a
// day whose serial number is known nowhere stops the export too. Only reads
// the database.

#include "core/ZReading.h"
#include "sped/sintegra/SintegraRecords.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

namespace sintegra {

struct PrinterDay {
    qint64 crz = 0;      // Z-reduction counter of the day
    qint64 cro = 0;      // restart counter
    Money grandTotal;    // GT at the end of the day
    qint64 coo = 0;      // operation counter at the reduction; 0 when not kept
    QString serial = {};   // the printer's serial number in its reduction; empty when not kept
    std::optional<ZTotals> totals = std::nullopt;   // what the printer totalled; nullopt when not kept
};

struct SalesExportRequest {
    QDate from, to;
    QString store;        // two digits, "01"
    QString serial;       // the workstation's fiscal-printer serial number, for its days whose reduction has none
    QString till;         // the till whose coupons are written (empty: every till's)
    int printerOrder = 1; // the workstation's printer's order number in the store (its till number)
    // the printer's day of a till (as the coupons name it) and a day
    std::function<std::optional<PrinterDay>(const QDate& day, const QString& till)> counters;
};

struct SalesExportResult {
    int type60 = 0, type75 = 0, lines = 0;
};

// Writes the file at path (a temporary file renamed at the end: a refused
// export leaves any earlier file as it was). Throws LayoutError with the
// reason.
SalesExportResult WriteSalesFile(QSqlDatabase db, const SalesExportRequest& request, const QString& path);

// The company row of the store ("00" + store) in the record form.
Company CompanyOfStore(QSqlDatabase db, const QString& store);

} // namespace sintegra
