#pragma once
// precolux's only window: the product search of the shop floor. Enter moves
// through the nine criteria boxes and, in the price box, runs the search;
// Esc in the boxes closes the window (and ends the program); F7 in the list
// shows or hides the stock of the current product in every store.

#include "programs/precolux/PriceSearch.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QStatusBar;
class QTableWidget;
class TNucleo;

namespace precoluxui {

class TfrmPesquisa : public QWidget {
    Q_OBJECT
public:
    TfrmPesquisa(TNucleo& nucleo, precolux::PriceSearch& rules, QWidget* parent = nullptr);

    QLineEdit *txtCod_Produto, *txtLinha, *txtRef, *txtCor, *txtTamanho, *txtMarca, *txtDepto, *txtSetor, *txtPreco;
    QTableWidget* dbgprodutos;
    QTableWidget* grdFiliais;
    QLabel *lblMarca, *lblDepto, *lblEndereco, *lblPrecoPraticado;
    QStatusBar* status;
    QLabel* statusForm;

    // Runs the search with the criteria in the boxes.
    void pesquisar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

private:
    void fillGrid();
    void rowChanged(int row);
    int currentRow() const;

    TNucleo& m_nucleo;
    precolux::PriceSearch& m_rules;
    QWidget* m_wholesaleBox = nullptr;
};

} // namespace precoluxui
