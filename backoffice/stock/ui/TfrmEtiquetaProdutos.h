#pragma once
// The product-label form: the label list, the store and model choices and
// the print, over the rules of ProductLabels.

#include "backoffice/stock/ProductLabels.h"

#include <QWidget>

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

    QLineEdit* txtcod = nullptr;
    QComboBox* cbEmpresa = nullptr;
    QComboBox* cbModelo = nullptr;
    QComboBox* RdEtiq = nullptr;
    QTableWidget* grOrcamento = nullptr;
    QPushButton *btnImprimir = nullptr, *btnLimpar = nullptr, *btnFechar = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void run(const std::function<void()>& action);

    TNucleo& m_nucleo;
    LabelSettings m_settings;
    std::unique_ptr<ProductLabels> m_labels;
    bool m_filling = false;
};
