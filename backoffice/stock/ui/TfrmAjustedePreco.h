#pragma once
// "AJUSTE DE PREÇOS": purchase price, margin and sale price of a product's
// line, over the rules of ProductPriceAdjustment.

#include "backoffice/stock/PriceAdjustment.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TNucleo;

class TfrmAjustedePreco : public QDialog {
    Q_OBJECT
public:
    // row: the current row of the per-store list; segment: Marlune/Segmento.
    TfrmAjustedePreco(TNucleo& nucleo, const QSqlRecord& row, int segment,
                      PriceFormationValues& values = PriceFormationValues::instance(), QWidget* parent = nullptr);

    QLineEdit *edPCompra = nullptr, *edmargem = nullptr, *edPVenda = nullptr;
    QPushButton *btnCusto = nullptr, *sbMargem = nullptr, *btnSalvar = nullptr, *btnCancelar = nullptr;

    // The price formation the "..." beside the purchase price opens (and the
    // one beside the margin with Segmento 2); tests replace it. When set,
    // openMarginCalculator replaces the margin's calculator.
    std::function<void(PriceFormationValues&)> openCalculator;
    std::function<void(PriceFormationValues&)> openMarginCalculator;
    std::function<void(PriceFormationValues&)> openInformation;   // the price information

    void btnCustoClick();
    void sbMargemClick();
    void btnSalvarClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool readFields();
    void showFields();

    ProductPriceAdjustment m_rules;
    PriceFormationValues& m_values;
    int m_segment;
};
