#pragma once
// "INSERINDO PRODUTO" / "EDITANDO PRODUTO": a product's line added to
// another store's stock, or its prices edited in one store, over the rules of
// StoreStockEditor.

#include "backoffice/stock/StoreStock.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

class TfrmInserirEstoqProduto : public QDialog {
    Q_OBJECT
public:
    // row: the caller's selected stock row; line: the current product's line.
    TfrmInserirEstoqProduto(TNucleo& nucleo, StoreStockEditor::Mode mode, const QSqlRecord& row, const QString& line,
                            PriceFormationValues& values = PriceFormationValues::instance(), QWidget* parent = nullptr);

    // The caller's opening: its right checked for the mode, then the form
    // shown modally; refresh runs after every save (the caller's list).
    static bool Open(TNucleo& nucleo, StoreStockEditor::Mode mode, const QSqlRecord& row, const QString& line,
                     QWidget* parent = nullptr, std::function<void()> refresh = {});

    StoreStockEditor& rules() { return m_rules; }

    QLabel* lbTitulo = nullptr;
    QLineEdit *edLoja = nullptr, *edCompra = nullptr, *edMargem = nullptr, *edVenda = nullptr;
    QPushButton* btnFormacao = nullptr;
    QStatusBar* statusBar = nullptr;

    // The price formation the "..." opens; tests replace it.
    std::function<void(PriceFormationValues&)> openCalculator;
    // The caller's list, refreshed after each save.
    std::function<void()> refreshList;

    // Enter in the sale price.
    void Save();
    void btnFormacaoClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The typed prices into the rules; false after the error box (lenient:
    // a text that is no number counts 0, as the edit mode reads them).
    bool readFields(bool lenient);
    void showFields();

    StoreStockEditor m_rules;
    PriceFormationValues& m_values;
};
