/*
 * Declares three dialogs that share one pattern: a reference to the nucleus, a rules object held
 * by value, and widget pointers that the constructor fills. Callers can drive a dialog without the
 * mouse, by setting the public boxes and calling summarise or print, and can read the outcome
 * through rules(). Each dialog also overrides eventFilter for its own keys.
 */
#pragma once
// "RESUMO DE VENDAS" (TfrmResumoCaixa, screen 70): store, till, period and
// operator, the payments per payment form with the totals line, and the
// print menu of the cash reports.

#include "backoffice/finance/cashsummary/CashSummary.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;
class TNucleo;

class TfrmResumoCaixa : public QDialog {
    Q_OBJECT
public:
    explicit TfrmResumoCaixa(TNucleo& nucleo, QWidget* parent = nullptr);

    // Hands out the dialog's own object, so a change made through it affects the next summary, and
    // the reference ends with the dialog.
    cashsummary::CashSummary& rules() { return m_rules; }

    // The widgets are owned by the dialog through Qt's parent links; holders of these pointers
    // must not delete them.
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
    QStatusBar* StatusBar1 = nullptr;

    void summarise();
    // A print-menu entry: the print set-up first where the report asks it.
    void print(const QString& entry);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // False means a date was invalid and the user has been told.
    bool takeSelection();
    void showRows();

    // Only referenced: the nucleus has to outlive the dialog.
    TNucleo& m_nucleo;
    cashsummary::CashSummary m_rules;
    // Set at the first show, so the boxes are loaded once.
    bool m_opened = false;
};

#include "backoffice/finance/cashsummary/SalesSummaries.h"

#include <array>

class QCheckBox;
class QComboBox;

// "RESUMO DE VENDAS POR LOJA" (TfrmResumoCaixaLojas, screen 69).
class TfrmResumoCaixaLojas : public QDialog {
    Q_OBJECT
public:
    explicit TfrmResumoCaixaLojas(TNucleo& nucleo, QWidget* parent = nullptr);

    cashsummary::StoreSummary& rules() { return m_rules; }
    QLineEdit* EdInicio = nullptr;
    QLineEdit* EdFim = nullptr;
    QComboBox* cbEstado = nullptr;
    QCheckBox* ckFranquias = nullptr;
    // Indexed by payment form, in the order of the grid columns after the store.
    std::array<QCheckBox*, 6> ckTipos{};
    QTableWidget* DBGrid1 = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnImprimir = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    void summarise();
    void print();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Same indexes as ckTipos; true means ticked.
    std::array<bool, 6> shownKinds() const;
    TNucleo& m_nucleo;
    cashsummary::StoreSummary m_rules;
};

// "RESUMO DE VENDAS ANUAL" (TfrmResumoCaixaAnual, screen 68).
class TfrmResumoCaixaAnual : public QDialog {
    Q_OBJECT
public:
    explicit TfrmResumoCaixaAnual(TNucleo& nucleo, QWidget* parent = nullptr);

    cashsummary::YearSummary& rules() { return m_rules; }
    QLineEdit* edLoja = nullptr;
    QComboBox* cbAno = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnImprimir = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    void summarise();
    void print();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TNucleo& m_nucleo;
    cashsummary::YearSummary m_rules;
};
