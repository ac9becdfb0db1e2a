#pragma once
// A customer's agreement and bonus purchases in the clothing edition
// ("TOTAL EM COMPRAS"): per payment form, year and month of the sale, the
// sum of the customer's instalments of issued, not cancelled sales paid
// with a credit type that is an agreement or a bonus; their sum and the
// average instalment.

#include "core/Money.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace vestrane {

struct PurchaseMonth {
    QString form, description;
    int year = 0, month = 0;
    Money value;
};

struct PurchaseTotals {
    QList<PurchaseMonth> months;   // by year and month, then payment form
    Money total, average;
    QString totalText() const;     // "TOTAL EM COMPRAS : R$ " ...
    QString averageText() const;   // "MÉDIA DE COMPRAS POR CUPOM : R$ " ...
};

PurchaseTotals CustomerPurchaseTotals(QSqlDatabase db, const QString& customer);

} // namespace vestrane
