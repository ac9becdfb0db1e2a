#pragma once
// The products list's window: title, grid, totals and key legend over the
// rules of ProductList; Ins and F2 open the product register, Del
// inactivates a line, Esc closes.

#include "backoffice/catalogue/ProductList.h"
#include "backoffice/catalogue/ProductRegister.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class TfrmFiltroProdutoSimples;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TfrmListaProdutos : public QWidget {
    Q_OBJECT
public:
    TfrmListaProdutos(TNucleo& nucleo, ProductRegister::Options options, QWidget* parent = nullptr);
    ~TfrmListaProdutos() override;

    ProductList& rules() { return *m_rules; }
    QTableWidget* grid() const { return m_grid; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* totalLabel() const { return m_total; }
    QLabel* filterLabel() const { return m_filter; }
    // The two lines of keys under the grid (an edition writes its own).
    QLabel *lblTeclas1 = nullptr, *lblTeclas2 = nullptr;
    QWidget* searchPanel() const { return m_search; }
    QLineEdit* searchBox(int i) const { return m_searchBoxes.value(i); }

    // F12: "MUDANÇA DE CÓDIGO" over the current line.
    QWidget* codePanel() const { return m_codePanel; }
    QLineEdit *edOriginal = nullptr, *edNovo = nullptr;
    QPushButton *btnSalvarCodigo = nullptr, *btnCancelarCodigo = nullptr;
    void ShowCodePanel();
    void SaveCode();

    // "REAJUSTE DE PREÇO" of the current row in the workstation's store;
    // a double click on its cost or sale price opens it (right
    // WJXListaProdutoReajustar).
    QWidget* pricePanel() const { return m_pricePanel; }
    QLineEdit *edPCompra = nullptr, *edmargem = nullptr, *edPVenda = nullptr, *edPAtacado = nullptr, *edMAtacado = nullptr;
    // the clothing edition's "Atualizar todas as lojas" (checked; hidden elsewhere)
    QCheckBox* chkAtualizarTodasLojas = nullptr;
    QPushButton *btnSalvarPreco = nullptr, *btnCancelarPreco = nullptr;
    void ShowPricePanel();
    void SavePrices();

    // Ins and F2: the register for a new product or the current row's.
    void OpenRegister(int mode);
    // How the register opens the screens of brands, departments and
    // sections (the main menu's dispatcher).
    std::function<void(int)> openScreen;
    // Ins (mode 0) and F2 (mode 1, with the current row's line) in an
    // edition with a register of its own (empty: the shared register); the
    // list is reloaded after it closes.
    std::function<void(int mode, const QString& line)> registerWindow;
    // F7 in an edition with a prices list of its own, for the current line.
    std::function<void(const QString& line)> pricesWindow;
    // F5 in an edition with a search window of its own (empty: the list's
    // own search boxes).
    std::function<void()> searchWindow;
    // The clothing edition's "Relatório de Estoque de Produtos em Grade" of
    // F3 (empty: the item is not offered).
    std::function<void()> gradeReport;
    // The clothing edition's own keys of the grid (Delete, F11, F12): true
    // when it handled the key.
    std::function<bool(int key)> editionKey;
    // The clothing edition's boxes of the F6 filter, set before it shows.
    std::function<void(TfrmFiltroProdutoSimples&)> editionFilter;
    // Moves to the line of the code; false when the list does not hold it.
    bool LocateLine(const QString& line);
    // Brought forward again: the rows read anew (stock and prices as they
    // are now), on the same line.
    Q_INVOKABLE void refreshList();
    // F3: the stock report of the listed rows in the preview (kind 0
    // standard, 1 with cost, 2 with sale price).
    void Exibe_Relatorio_Produtos(int kind);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Esc anywhere in the list but the search boxes closes it
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showRows();

    TNucleo& m_nucleo;
    ProductRegister::Options m_options;
    std::unique_ptr<TdtmProduto> m_produto;
    std::unique_ptr<ProductList> m_rules;
    QLabel *m_title = nullptr, *m_total = nullptr, *m_filter = nullptr;
    QTableWidget* m_grid = nullptr;
    QWidget* m_search = nullptr;
    QList<QLineEdit*> m_searchBoxes;
    QWidget *m_codePanel = nullptr, *m_pricePanel = nullptr;
    ProductList::PricePanel m_prices;
    void buildPanels(class QVBoxLayout* layout);
    void pullPrices();
    void pushPrices();
    bool panelLeft(QLineEdit* box);
    bool m_shown = false;
    void openRegisterOf(bool grainDealer, int mode);
};
