#pragma once
// The small catalogue windows over the rules of ProductLookups.h: prices
// per store, inactive products, the product sheet, the line search and the
// NCM picker. Each is modal and closes with Esc.

#include "backoffice/catalogue/ProductLookups.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QTableWidget;
class TNucleo;
class TdtmProduto;

namespace catalogueui {

struct GridColumn {
    const char* title;
    const char* field;
    const char* mask = nullptr;   // money columns
};
// Fills a read-only grid with the rows, money columns by their masks.
void fillGrid(QTableWidget* grid, const lookups::Rows& rows, const QList<GridColumn>& columns);
QTableWidget* makeGrid(const QList<GridColumn>& columns);

} // namespace catalogueui

class TfrmExibeVariosPrecos : public QDialog {
    Q_OBJECT
public:
    // F10's price form; the clothing edition opens its own over the row
    // (empty: the shared TfrmAjustedePreco).
    std::function<void(const QSqlRecord& row)> adjustWindow;
    // segment: config.ini Marlune/Segmento, which chooses the calculator of
    // the price adjustment's margin.
    TfrmExibeVariosPrecos(TNucleo& nucleo, const QString& line, int segment = 0, QWidget* parent = nullptr);
    void Ativa_Lista_Estoque();
    QTableWidget* grid() const { return m_grid; }
    const lookups::StorePrices& rules() const { return m_rules; }
    // The clothing edition's target: mode 0 the line per store, 1 one bar
    // code; the total then shows the quantity decimals given.
    void SetListTarget(int mode, const QString& code, int quantityDecimals = 0);

    // Ins, F2 and F10 on the list, each behind its right: the store stock
    // form to add the line to a store, or to edit the selected store's
    // prices, and the price adjustment of the selected row; the list is
    // reloaded afterwards.
    void InsertStore();
    void EditStore();
    void AdjustPrices();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TNucleo& m_nucleo;
    QString m_line;
    int m_segment = 0;
    int m_targetMode = -1;   // -1: the shared listing of the line
    QString m_targetCode;
    int m_decimals = 0;
    lookups::StorePrices m_rules;
    QTableWidget* m_grid = nullptr;
    QLabel* m_total = nullptr;
};

class TfrmListaProdutosInativos : public QDialog {
    Q_OBJECT
public:
    TfrmListaProdutosInativos(TNucleo& nucleo, TdtmProduto& produto, const QString& system, const QString& user,
                              QWidget* parent = nullptr);
    void AtivaListaInativos(const QString& codePattern, const QString& namePattern);
    QTableWidget* grid() const { return m_grid; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TNucleo& m_nucleo;
    TdtmProduto& m_produto;
    QString m_system, m_user;
    lookups::InactiveProducts m_rules;
    QLineEdit *m_code = nullptr, *m_name = nullptr;
    QTableWidget* m_grid = nullptr;
    QLabel* m_total = nullptr;
};

class TfrmFichaProduto : public QDialog {
    Q_OBJECT
public:
    TfrmFichaProduto(TNucleo& nucleo, const QString& line, QWidget* parent = nullptr);
    void Ativa_Listas();
    const lookups::ProductSheet& sheet() const { return m_rules; }

private:
    TNucleo& m_nucleo;
    QString m_line;
    lookups::ProductSheet m_rules;
    QLabel *m_product = nullptr, *m_supplier = nullptr, *m_prices = nullptr, *m_totals = nullptr;
    QTableWidget *m_sales = nullptr, *m_purchases = nullptr, *m_stock = nullptr;
};

class TfrmLinhasEstoqPesquisa : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLinhasEstoqPesquisa(TNucleo& nucleo, QWidget* parent = nullptr);
    QString GetSelectedCode() const { return m_rules.GetSelectedCode(); }
    bool chosen() const { return m_rules.chosen; }
    void Busca();
    QLineEdit* codeBox() const { return m_code; }
    QLineEdit* nameBox() const { return m_name; }
    QTableWidget* grid() const { return m_grid; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void choose(int row);

    TNucleo& m_nucleo;
    lookups::LineSearch m_rules;
    QLineEdit *m_code = nullptr, *m_name = nullptr;
    QList<QLineEdit*> m_fields;
    QTableWidget* m_grid = nullptr;
};

class TfrmListaNCM : public QDialog {
    Q_OBJECT
public:
    explicit TfrmListaNCM(TNucleo& nucleo, QWidget* parent = nullptr);
    void Ativa_Lista_NCM();
    // The NCM chosen by Enter on a row (empty when none).
    QString chosenNcm() const { return m_chosen; }
    QTableWidget* grid() const { return m_grid; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TNucleo& m_nucleo;
    lookups::NcmList m_rules;
    QLineEdit *m_code = nullptr, *m_description = nullptr;
    QTableWidget* m_grid = nullptr;
    QString m_chosen;
};
