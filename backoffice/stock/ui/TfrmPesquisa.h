#pragma once
// "PESQUISA DE PRODUTOS", the detailed product search, over the rules of
// productsearch::DetailedSearch: the filters in their Enter order, the
// search on Enter on a check box, the rows with the chosen row's brand,
// department and stock address, the stock in every store (F7), the choice
// (Enter, double click) and, opened by the label screen, F2.

#include "backoffice/stock/ProductSearch.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTableWidget;

class TfrmPesquisa : public QDialog {
    Q_OBJECT
public:
    // store: the store searched (the label screen's company's store, or the
    // workstation's).
    TfrmPesquisa(TNucleo& nucleo, const QString& store, QWidget* parent = nullptr);
    ~TfrmPesquisa() override;

    productsearch::DetailedSearch& rules() { return *m_rules; }
    void pesquisar();

    // F2 in label mode: every row with stock available goes to the label
    // screen with that quantity.
    std::function<void(const QString& code, Money quantity)> addToLabels;

    QLineEdit *edCodigo = nullptr, *edProduto = nullptr, *edReferencia = nullptr, *edCor = nullptr, *edTamanho = nullptr,
              *edMarca = nullptr, *edDepartamento = nullptr, *edSetor = nullptr, *edPreco = nullptr;
    QCheckBox *chkNegativos = nullptr, *chkZerados = nullptr, *chkPositivos = nullptr;
    QTableWidget* grid = nullptr;
    QTableWidget* gridLojas = nullptr;
    QLabel *lblMarca = nullptr, *lblDepto = nullptr, *lblEndereco = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showRows();
    void showDetails();

    std::unique_ptr<TdtmProduto> m_produto;
    std::unique_ptr<productsearch::DetailedSearch> m_rules;
    QList<QWidget*> m_order;
};
