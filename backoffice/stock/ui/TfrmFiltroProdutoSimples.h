#pragma once
// "FILTRO DE PRODUTOS": the product list's filter boxes and fields, over the
// rules of ProductFilterDialog.

#include "backoffice/stock/ProductFilter.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TNucleo;

class TfrmFiltroProdutoSimples : public QDialog {
    Q_OBJECT
public:
    TfrmFiltroProdutoSimples(TNucleo& nucleo, ProductFilterValues& values = ProductFilterValues::instance(),
                             QWidget* parent = nullptr);

    QCheckBox* box(ProductFilterDialog::Box b) const { return m_boxes.value(b); }
    // An edition without the box: it and its fields are unchecked and hidden.
    void hideBox(ProductFilterDialog::Box b);
    QLineEdit *edCodigo1 = nullptr, *edCodigo2 = nullptr, *edQtd1 = nullptr, *edQtd2 = nullptr, *edCompra1 = nullptr,
              *edCompra2 = nullptr, *edVenda1 = nullptr, *edVenda2 = nullptr, *edDescr = nullptr, *edObs = nullptr,
              *edReferencia = nullptr, *edNCM = nullptr, *edCST = nullptr;
    QComboBox *cbMarca = nullptr, *cbSecao = nullptr, *cbDepartamento = nullptr, *cbFornecedor = nullptr, *cbEmpresa = nullptr;
    QPushButton *btnOK = nullptr, *btnCancelar = nullptr;

    // The product list's caption after "&OK", and whether it is red.
    QString caption() const { return m_rules.caption(); }
    bool captionRed() const { return m_rules.filterActive(); }

    void btnOKClick();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void toFields();
    void fromFields();

    ProductFilterValues& m_values;
    ProductFilterDialog m_rules;
    QHash<ProductFilterDialog::Box, QCheckBox*> m_boxes;
    QHash<ProductFilterDialog::Box, QList<QWidget*>> m_groups;
};
