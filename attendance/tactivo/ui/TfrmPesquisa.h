#pragma once
// The touch product search: one search box with the on-screen keyboard,
// the field to search in (radio buttons), the stock filters, large up and
// down buttons and the result grid whose add cell hands the product to the
// sale screen. Rules: tactivo::TouchProductSearch.

#include "attendance/tactivo/TouchProductSearch.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QLabel;

namespace tactivoui {

class TfrmPesquisa : public QDialog {
    Q_OBJECT
public:
    // addProduct: the sale screen's item entry of a chosen code (addCell:
    // chosen by the add cell, which also puts the sale back on retail).
    TfrmPesquisa(TNucleo& nucleo, TdtmProduto& produto, std::function<void(const QString& code, bool addCell)> addProduct,
                 QWidget* parent = nullptr);

    tactivo::TouchProductSearch& rules() { return m_rules; }
    // The last product chosen (empty after Esc).
    QString lastCode() const { return m_lastCode; }
    int field() const;
    void setField(int field);

    // pesquisar
    void pesquisar();
    // A touch on the grid's cell (the add column adds the row's product).
    void dbgprodutosCellClick(int row, int column);

    QLineEdit* txtPesq = nullptr;
    QButtonGroup* rgPesq = nullptr;
    QPushButton* btnPesquisa = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* btnUp = nullptr;
    QPushButton* tbnDown = nullptr;
    QCheckBox* cbNegativos = nullptr;
    QCheckBox* cbZerados = nullptr;
    QCheckBox* cbPositivos = nullptr;
    QTableWidget* dbgprodutos = nullptr;
    QLabel* statusBar = nullptr;

    enum Column { ColCode, ColProduct, ColPrice, ColAvailable, ColAdd, ColumnCount };

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void done(int r) override;

private:
    void fill();
    void choose(int row, bool ownCode);
    TNucleo& m_nucleo;
    tactivo::TouchProductSearch m_rules;
    std::function<void(const QString&, bool)> m_addProduct;
    QString m_lastCode;
};

} // namespace tactivoui
