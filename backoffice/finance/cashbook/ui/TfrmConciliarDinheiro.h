#pragma once
// "CONCILIAÇÃO DE DINHEIRO": one cash operator's day at a store, its lines
// with their accounts and descriptions, and "Lançar" into the company cash
// book (cashbook::CashReconciliation).

#include "backoffice/finance/cashbook/CashReconciliation.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TNucleo;
class TdmFinanceiro;

class TfrmConciliarDinheiro : public QDialog {
    Q_OBJECT
public:
    TfrmConciliarDinheiro(TNucleo& nucleo, const cashbook::Session& session, QWidget* parent = nullptr);
    ~TfrmConciliarDinheiro() override;

    // Leaving the company box: its operators, none chosen.
    void CompanyLeft();
    // Enter in the operator box.
    void Search();
    void ChooseAccount();
    void Post();
    TdmFinanceiro& finance() { return *m_finance; }

    QComboBox* cbEmpresa = nullptr;
    QComboBox* cbOperador = nullptr;
    QLineEdit* edData = nullptr;
    QPushButton* btnLancar = nullptr;
    QPushButton* btnSair = nullptr;
    QLabel* lblTotal = nullptr;
    QTableWidget* grid = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void draw();
    std::unique_ptr<TdmFinanceiro> m_finance;
    cashbook::CashReconciliation m_rules;
};
