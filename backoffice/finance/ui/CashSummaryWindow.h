#pragma once
// "RESUMO DE VENDAS" (TfrmResumoCaixa, screen 70): store, till, period and
// operator, the payments per payment form with the totals line, and the
// print menu of the cash reports.

#include "backoffice/finance/cashsummary/CashSummary.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TNucleo;

class TfrmResumoCaixa : public QDialog {
    Q_OBJECT
public:
    explicit TfrmResumoCaixa(TNucleo& nucleo, QWidget* parent = nullptr);

    cashsummary::CashSummary& rules() { return m_rules; }

    QLineEdit* edLoja = nullptr;
    QLineEdit* edCaixa = nullptr;
    QLineEdit* EdInicio = nullptr;
    QLineEdit* EdFim = nullptr;
    QLineEdit* edHini = nullptr;
    QLineEdit* edHFin = nullptr;
    QLineEdit* medtOperador = nullptr;
    QLabel* lblNomeOperador = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QLabel* lblTotal = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* BtnPrint = nullptr;

    void summarise();
    // A print-menu entry: the print set-up first where the report asks it.
    void print(const QString& entry);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    bool takeSelection();
    void showRows();

    TNucleo& m_nucleo;
    cashsummary::CashSummary m_rules;
    bool m_opened = false;
};
