#pragma once
// The purchase order's printout ("PEDIDO DE COMPRA - " + number) and the
// orders listing with the terms, due dates and the summary by month.

#include "backoffice/purchasing/PurchaseOrders.h"
#include "report/ReportDocument.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>

class TNucleo;

namespace purchaseorders {

// One row per line (the header's columns on each), with the product's
// internal code and the supplier's, carrier's and company's names.
QList<QSqlRecord> OrderPrintRows(TNucleo& nucleo, const QString& number);
// "Valor do Frete: (5,00%)" and the discounts' labels; without the
// percentages when a base is zero.
QStringList SummaryLabels(Money table, Money freight, Money d1, Money d2, Money d3);
report::Document OrderPrintout(const QList<QSqlRecord>& rows, const QDateTime& printed);

enum class ListingKind { General, ByCompany, BySupplier, CompanyAndSupplier };
struct Listing {
    QString title, company;
    QList<QSqlRecord> rows;
};
// The orders expected in the period, by kind.
Listing ListOrders(TNucleo& nucleo, ListingKind kind, const QDate& from, const QDate& to, const QString& company,
                   const QString& supplier);
// The listing with the terms of each order and the first twelve buckets;
// the buckets are also written into the summary work table.
report::Document OrdersListing(const Listing& l, const QDate& from, const QDate& to, Tdmpedidos& dm, const QDateTime& printed);

} // namespace purchaseorders
