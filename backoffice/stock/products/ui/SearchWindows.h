#pragma once
// The product search windows over the rules of ProductSearch.h: the
// detailed search TfrmPesquisa, the quick search TfrmPesquisaSuper, the
// partial search TfrmPesquisaParcial, the parts search TfrmPesquisaPecas,
// and the stock address dialog TfrmCadEnderecoEstoque. They only show and
// forward; the dialogs they open show through pickers::shower().

#include "backoffice/stock/products/ProductSearch.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QGridLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QStatusBar;
class QTableWidget;
class TNucleo;
class TdmProdutos;
class TdtmProduto;

// "ENDEREÇAMENTO": the stock address of every product of a model.
class TfrmCadEnderecoEstoque : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCadEnderecoEstoque(TNucleo& nucleo, QWidget* parent = nullptr);
    // The model and its current address, before the dialog is shown.
    void SetModel(const QString& model, const QString& address);
    QLineEdit* edEndereco = nullptr;
    bool saved() const { return m_saved; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TNucleo& m_nucleo;
    QString m_model;
    bool m_saved = false;
};

// What the search windows share: the rules, the modules they search with
// (their own when the opener gives none), the result and per-store grids,
// the status bar and the keys of the result grids.
class ProductSearchWindow : public QDialog {
    Q_OBJECT
public:
    ProductSearchWindow(productsearch::Member member, TNucleo& nucleo, TdtmProduto& produto, TdmProdutos& produtos,
                        const productsearch::Settings& settings, QWidget* parent);
    ~ProductSearchWindow() override;
    // The window keeps modules of its own for its whole life.
    void keepModules(std::unique_ptr<TdtmProduto> produto, std::unique_ptr<TdmProdutos> produtos);

    productsearch::SearchRules& rules() { return m_rules; }
    QTableWidget* dbgprodutos = nullptr;   // the products found
    QTableWidget* grdFiliais = nullptr;    // the current product's stock in every store
    QStatusBar* status = nullptr;

    // Runs the window's search with its fields.
    void pesquisar();

protected:
    virtual productsearch::Fields fields() const = 0;
    // The result grid's columns: title and how a row's cell reads.
    struct Column {
        QString title;
        std::function<QString(int row)> text;
    };
    virtual QList<Column> columns() const = 0;
    // After a search with its rows shown: where the focus goes.
    virtual void afterSearch(int row);
    // The current row changed.
    virtual void rowChanged(int row);
    // A key of the result grids not shared by every member; true when taken.
    virtual bool gridKey(int key, int row);
    // A double click on a row; true when the window closes.
    virtual bool gridActivated(int row);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

    // The window's frame: its name, size and the title line.
    QVBoxLayout* startLayout(const char* objectName, int width, int height);
    // A filter field in the next column of the filters, captioned.
    QLineEdit* addFilter(QGridLayout* filters, const QString& caption, const char* name, int maxLength = 60);
    // The filter fields' keys: Enter moves on (in the price field after its
    // check, then priceAccepted), Esc closes. True when taken.
    bool filterKeys(QObject* watched, int key, QLineEdit* price, const std::function<void()>& priceAccepted);
    void fillGrid();
    void fillStores();
    int currentRow() const;
    // F4: the address dialog on the row's model, then the search again.
    void editAddress(int row);
    // F2 in label mode: the rows added to the label screen, then close.
    void addToLabels();
    QString money(const QSqlRecord& r, const QString& field, const QString& mask) const;
    QString quantityMask() const;

    TNucleo& m_nucleo;
    TdtmProduto* m_produto;
    TdmProdutos* m_produtos;
    productsearch::SearchRules m_rules;

private:
    std::unique_ptr<TdtmProduto> m_ownProduto;
    std::unique_ptr<TdmProdutos> m_ownProdutos;
};

class TfrmPesquisa : public ProductSearchWindow {
    Q_OBJECT
public:
    TfrmPesquisa(TNucleo& nucleo, TdtmProduto& produto, TdmProdutos& produtos, const productsearch::Settings& settings,
                 QWidget* parent = nullptr);
    QLineEdit *txtCod_Produto, *txtLinha, *txtRef, *txtCor, *txtTamanho, *txtMarca, *txtDepto, *txtSetor, *txtPreco;
    QCheckBox *cbNegativos, *cbZerados, *cbPositivos;
    QLabel *lblMarca, *lblDepto, *lblEndereco, *lblPrecoPraticado;

protected:
    productsearch::Fields fields() const override;
    QList<Column> columns() const override;
    void rowChanged(int row) override;
    bool gridKey(int key, int row) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
};

class TfrmPesquisaSuper : public ProductSearchWindow {
    Q_OBJECT
public:
    TfrmPesquisaSuper(TNucleo& nucleo, TdtmProduto& produto, TdmProdutos& produtos, const productsearch::Settings& settings,
                      QWidget* parent = nullptr);
    QLineEdit* txtPesquisa = nullptr;   // "CÓDIGO / DESCRIÇÃO"
    QLabel *lblDescricao, *lblPreco, *lblMarca, *lblDepto, *lblDisponivel;

protected:
    productsearch::Fields fields() const override;
    QList<Column> columns() const override;
    void afterSearch(int row) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void showFirst();
};

class TfrmPesquisaParcial : public ProductSearchWindow {
    Q_OBJECT
public:
    TfrmPesquisaParcial(TNucleo& nucleo, TdtmProduto& produto, TdmProdutos& produtos, const productsearch::Settings& settings,
                        QWidget* parent = nullptr);
    QLineEdit *txtCod_Produto, *txtLinha, *txtRef, *txtMarca, *txtDepto, *txtSetor, *txtPreco;
    QLabel* lblPrecoPraticado = nullptr;

protected:
    productsearch::Fields fields() const override;
    QList<Column> columns() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
};

class TfrmPesquisaPecas : public ProductSearchWindow {
    Q_OBJECT
public:
    TfrmPesquisaPecas(TNucleo& nucleo, TdtmProduto& produto, TdmProdutos& produtos, const productsearch::Settings& settings,
                      QWidget* parent = nullptr);
    ~TfrmPesquisaPecas() override;
    QLineEdit *txtCod_Produto, *txtLinha, *txtRef, *txtQtd;
    QLabel *lblAtual, *lblPreco, *lblDepto, *lblAplicacao, *lblLocalizacao, *imgFoto;
    // Fills the boxes from the current row.
    void ShowPartDetails();

protected:
    productsearch::Fields fields() const override;
    QList<Column> columns() const override;
    void afterSearch(int row) override;
    void rowChanged(int row) override;
    bool gridKey(int key, int row) override;
    bool gridActivated(int row) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
};

namespace productsearchui {

// A search window of the member, over modules of its own (the back office's
// menu and screens).
ProductSearchWindow* create(productsearch::Member member, TNucleo& nucleo, const productsearch::Settings& settings,
                            QWidget* parent);
// The same over the program's modules (the sale screens).
ProductSearchWindow* create(productsearch::Member member, TNucleo& nucleo, TdtmProduto& produto, TdmProdutos& produtos,
                            const productsearch::Settings& settings, QWidget* parent);
// The member of tipoPesquisaProduto: 0 detailed, 1 quick, 2 partial, 3 parts;
// nothing for any other value.
std::optional<productsearch::Member> memberOfParameter(int tipoPesquisaProduto);
// Shows the window through pickers::shower() and frees it.
void show(ProductSearchWindow* window);

} // namespace productsearchui
