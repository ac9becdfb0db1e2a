#pragma once
// "LISTAGEM DE LOTES": the lots of a product in a company, over the rules
// of ProductLotList.

#include "backoffice/stock/ProductLots.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

class TfrmListaLoteProduto : public QDialog {
    Q_OBJECT
public:
    explicit TfrmListaLoteProduto(TNucleo& nucleo, QWidget* parent = nullptr);

    void SetupLotList(const QString& description, const QString& productId, const QString& companyCode,
                      const QString& moduleName, const QString& userName);
    void refresh();

    // Shows the lot form set up by the list (tests replace it).
    std::function<void(ProductLotForm&)> showForm;

    QTableWidget* grid = nullptr;
    QLabel *lbTitulo = nullptr, *lbTotal = nullptr, *lbEstoque = nullptr;
    QPushButton *btnSair = nullptr, *btnCriar = nullptr, *btnEditar = nullptr, *btnInativar = nullptr, *btnReativar = nullptr;

private:
    void openForm(int row);

    TNucleo& m_nucleo;
    ProductLotList m_rules;
};
