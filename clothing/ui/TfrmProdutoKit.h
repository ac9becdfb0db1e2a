#pragma once
// "Composição de Kit": the components of one kit product. Every refresh with
// components shows the totals and writes the kit's prices in every store and
// its decompose-at-sale flag. INS opens the item picker in its kit kind,
// DEL removes the current component, a quantity typed in the grid is stored
// at once.

#include <QDialog>
#include <QString>

class ClothingCatalogue;
class QCheckBox;
class QLabel;
class QTableWidget;
class TNucleo;
class TdtmProduto;

class TfrmProdutoKit : public QDialog {
    Q_OBJECT
public:
    TfrmProdutoKit(TNucleo& nucleo, ClothingCatalogue& catalogue, TdtmProduto& produto, QWidget* parent = nullptr);

    void Define_Kit(const QString& code, bool decompose);
    QString CodigoKit() const { return m_codigoKit; }
    bool DecomporKit() const { return m_decomporKit; }

    // Totals, then the kit's prices and flag stored.
    void Atualiza_Totais();
    // Reopens the component list; with components, Atualiza_Totais.
    void refresh();

    QTableWidget* grdKit = nullptr;
    QLabel* lblTotCompra = nullptr;
    QLabel* lblTotVenda = nullptr;
    QCheckBox* ckbDecomporNaVenda = nullptr;

    // The grid's keys (Enter, Delete, Insert).
    void insertItems();
    void deleteCurrent();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void fillGrid();
    void quantityEdited(int row, int column);

    TNucleo& m_nucleo;
    ClothingCatalogue& m_catalogue;
    TdtmProduto& m_produto;
    QString m_codigoKit;
    bool m_decomporKit = false;
    bool m_filling = false;
    bool m_refreshing = false;
};
