#pragma once
// "FILTRO DE CADASTRO DE PRODUTOS": the item picker's window over the rules
// of ItemPicker. Enter in a filter box searches; Enter in the grid adds the
// current product to the document, F2 every listed one. A product not found
// may be registered in the products list, which the program installs
// (ItemPickerProductList). The clothing edition (picker::ClothingEdition)
// adds the size, department, sector and colour boxes; there Enter moves
// from box to box and lists only in "Data Cadastro", Escape closes.

#include "backoffice/sales/ItemPicker.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QTableWidget;

// The products list shown modally when a searched product is not found and
// the user wants to register it; set by the back office (the list's screen
// library stands above this one). Without it nothing opens.
std::function<void(QWidget* parent)>& ItemPickerProductList();

class TfrmFiltroItensCadastrados : public QDialog {
    Q_OBJECT
public:
    TfrmFiltroItensCadastrados(TNucleo& nucleo, picker::DocumentKind kind, const picker::DocumentKey& document,
                               QWidget* parent = nullptr);

    ItemPicker& rules() { return m_rules; }

    // What the calling screen does after a line was added (it reloads its
    // lines) and after a duplicate (its grid moves to that product).
    std::function<void()> linesAdded;
    std::function<void(const QString& product)> moveToProduct;

    QLineEdit *TxtCodigo = nullptr, *txtLinha = nullptr, *txtReferencia = nullptr, *dtCadastro = nullptr;
    // the clothing edition's boxes (hidden elsewhere)
    QLineEdit *txtTamanho = nullptr, *txtDepto = nullptr, *txtSetor = nullptr, *txtCor = nullptr;
    QComboBox *cboMarca = nullptr, *cboFornecedor = nullptr;
    QTableWidget* grid = nullptr;
    QLabel* lblAjuda = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // Enter in a filter box (Ativa_Consulta).
    void search();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    picker::Filter filter() const;
    void fillGrid();
    void addCurrent();
    void addAll();

    TNucleo& m_nucleo;
    ItemPicker m_rules;
    int m_segment = 0;
    bool m_clothing = false;
};
