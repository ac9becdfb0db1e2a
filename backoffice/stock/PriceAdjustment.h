#pragma once
// Price adjustment of one product ("AJUSTE DE PREÇOS", TfrmAjustedePreco)
// without its widgets: purchase price, margin and sale price of a stock
// row, worked out with the two pricing dialogs as calculators, and stored
// with the product's price-formation percentages on every product of its
// line in every store.

#include "backoffice/stock/PriceFormation.h"
#include "core/Money.h"

#include <QSqlRecord>
#include <QString>

class TNucleo;

// An opener's start of the price formation from its purchase and sale
// prices: refused with the warning when the purchase price is not above 0;
// otherwise the initial and purchase prices, the sale price and the markup.
bool StartPriceFormation(PriceFormationValues& values, Money purchase, Money sale);

class ProductPriceAdjustment {
public:
    static QString InvalidPurchasePriceText();

    // `row`: the current row of the per-store list (Estoq with every Prodto
    // column of its product). Loads the price-formation values and the fields.
    ProductPriceAdjustment(TNucleo& nucleo, const QSqlRecord& row, PriceFormationValues& values);

    Money purchasePrice() const { return m_purchase; }
    Money margin() const { return m_margin; }
    Money salePrice() const { return m_sale; }
    void setPurchasePrice(Money m) { m_purchase = m.rounded(4, Money::Rounding::HalfEven); }
    void setMargin(Money m) { m_margin = m.rounded(4, Money::Rounding::HalfEven); }
    void setSalePrice(Money m) { m_sale = m.rounded(4, Money::Rounding::HalfEven); }

    // Leaving the margin: sale price = purchase x (1 + margin / 100).
    void marginLeft();
    // Leaving the sale price: the margin over the purchase price, or the
    // purchase price under the margin when there is none.
    void salePriceLeft();

    // "..." beside the purchase price, before the price-formation dialog:
    // false (with the warning box) when the purchase price is not above 0;
    // otherwise the values are set from the fields.
    bool prepareCostDialog();
    // After it: the returned prices when it was confirmed.
    void costDialogClosed();
    // "..." beside the margin: which calculator opens (Marlune/Segmento 2:
    // the price formation, otherwise the price information).
    static bool marginOpensPriceFormation(int segment) { return segment == 2; }
    // After either closes, confirmed or not.
    void marginDialogClosed();

    // "&SALVAR": in one transaction the price-change rows of the line's
    // stock rows whose sale price changes, the products of the line, their
    // stock rows in every store and the audit row. Returns the stock rows
    // whose sale price changed.
    int Save();

    const QString& line() const { return m_line; }

private:
    void takeValues();

    TNucleo& m_nucleo;
    PriceFormationValues& m_values;
    QString m_line, m_model;
    Money m_purchase, m_margin, m_sale;
};
