#pragma once
// The product-label form: the label list, the store and model choices and
// the print, over the rules of ProductLabels.

#include "backoffice/stock/ProductLabels.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TNucleo;

class TfrmEtiquetaProdutos : public QWidget {
    Q_OBJECT
public:
    TfrmEtiquetaProdutos(TNucleo& nucleo, const LabelSettings& settings, QWidget* parent = nullptr);
    ~TfrmEtiquetaProdutos() override;

    ProductLabels& labels() { return *m_labels; }
    void AddProductToLabelList(const QString& code, const QString& monthYear, Money quantity, const QString& date);
    void SetStore(const QString& companyCode);
    // "&IMPRIMIR".
    void cmdPrintClick();
    // F5 in the code box or "...": the product search of the chosen store;
    // the picked product is added with its stock as the number of labels.
    void OpenProductSearch();
    // Shows the detailed search in label mode for a store (two characters);
    // the program sets it. It leaves the pick in productsearch::SearchResult.
    std::function<void(const QString& store)> productSearch;

    // "..." beside the model: the model list's editor shown or hidden over
    // the label list.
    void ToggleModelEditor();

    QLineEdit* txtcod = nullptr;
    QPushButton* btnModelos = nullptr;
    QTableWidget* grModelos = nullptr;   // Arquivo, Descrição, Padrão
    QComboBox* cbEmpresa = nullptr;
    QComboBox* cbModelo = nullptr;
    QComboBox* RdEtiq = nullptr;
    QTableWidget* grOrcamento = nullptr;
    QPushButton *btnImprimir = nullptr, *btnLimpar = nullptr, *btnFechar = nullptr, *btnPesquisa = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void fillModels();
    void showModelGrid();
    void run(const std::function<void()>& action);

    TNucleo& m_nucleo;
    LabelSettings m_settings;
    std::unique_ptr<ProductLabels> m_labels;
    bool m_filling = false;
};
