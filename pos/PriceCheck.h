#pragma once
// The price check of the kiosk (the program raruv and the till's function
// 35): a typed or scanned code looked up in the stock of the workstation's
// store (the parameter idEstoqueAcabado) with its product, brand,
// department, section, prices, stock and the prices of its other sale
// units. A code without a stock row in the store is not registered there.

#include "core/Money.h"

#include <QList>
#include <QString>

class TNucleo;

struct PriceCheckUnit {
    QString unit;
    Money multiple;
    Money price;
};

struct PriceCheckResult {
    bool found = false;
    QString lineCode, productCode;
    QString product, brand, department, section;
    Money retail, wholesale, price3, price4, stock;
    QList<PriceCheckUnit> units;
};

class PriceCheck {
public:
    explicit PriceCheck(TNucleo& nucleo);

    // The store whose stock is read.
    QString store() const;
    PriceCheckResult Lookup(const QString& code) const;

    static QString NotRegisteredText() { return QStringLiteral("PRODUTO NÃO CADASTRADO"); }
    // "###,##0.00", "####0" and the units' "###,###,##0.00".
    static QString PriceText(Money value) { return value.format(u"###,##0.00"); }
    static QString StockText(Money value) { return value.format(u"####0"); }
    static QString UnitPriceText(Money value) { return value.format(u"###,###,##0.00"); }
    // The code box holds at most this many characters.
    static constexpr int kCodeLength = 20;

private:
    TNucleo& m_nucleo;
};
