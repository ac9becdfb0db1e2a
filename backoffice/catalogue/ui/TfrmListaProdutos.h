#pragma once
// The products list's window: title, grid, totals and key legend over the
// rules of ProductList; Ins and F2 open the product register, Del
// inactivates a line, Esc closes.

#include "backoffice/catalogue/ProductList.h"
#include "backoffice/catalogue/ProductRegister.h"

#include <QWidget>

#include <memory>

class QLabel;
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

    // Ins and F2: the register for a new product or the current row's.
    void OpenRegister(int mode);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showRows();

    TNucleo& m_nucleo;
    ProductRegister::Options m_options;
    std::unique_ptr<TdtmProduto> m_produto;
    std::unique_ptr<ProductList> m_rules;
    QLabel *m_title = nullptr, *m_total = nullptr;
    QTableWidget* m_grid = nullptr;
    bool m_shown = false;
};
