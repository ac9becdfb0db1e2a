#pragma once
// "RELATÓRIO DE DESPESAS" (TfrmDlgRelatorioDespesas, screen 105): store,
// period, account, description and group of the cash-book debits, in the
// summary or the detailed form; printed or written to a spreadsheet.

#include "backoffice/finance/payables/ExpensesReport.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TNucleo;

class TfrmDlgRelatorioDespesas : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDlgRelatorioDespesas(TNucleo& nucleo, QWidget* parent = nullptr);

    finance::ExpensesReport& report() { return m_report; }

    QComboBox* cbLoja = nullptr;
    QLineEdit* edInicio = nullptr;
    QLineEdit* edFim = nullptr;
    QLineEdit* edConta = nullptr;
    QLineEdit* edDescricao = nullptr;
    QLineEdit* edGrupo = nullptr;
    QCheckBox* ckDetalhado = nullptr;
    QPushButton* btnOk = nullptr;

    // The spreadsheet's folder (a folder dialog; tests replace it) and the
    // opening of the written file.
    std::function<QString()> chooseFolder;
    std::function<void(const QString&)> openFile;

    void ok();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TNucleo& m_nucleo;
    finance::ExpensesReport m_report;
};
