#pragma once
// The till's cash movement list (TfrmMovCaixaLoja, function 8) and daily
// cash summary (TfrmResumoCaixaDia, function 18), over the rules of
// pos/CashLists.

#include "pos/CashLists.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tillprintui {
// TfrmDlgSetupPrint.GetPrintType: the chosen print kind, 99 after "&FECHAR";
// "&OK" makes its copies the program's number of coupon copies.
int GetPrintType(QWidget* parent);
// The print set-up before a receipt, preselected with the till's print
// type; false when it was cancelled (kind 99).
bool ReceiptPrintSetup(QWidget* parent);
} // namespace tillprintui

class TfrmMovCaixaLoja : public QDialog {
    Q_OBJECT
public:
    TfrmMovCaixaLoja(TNucleo& nucleo, TdmFinanceiro& finance, std::function<bool(int, int, const QString&)> requestAccess,
                     QWidget* parent = nullptr);

    QDateEdit* dtInicio = nullptr;
    QDateEdit* dtFim = nullptr;
    QLineEdit* edtLoja = nullptr;
    QLineEdit* edtCaixa = nullptr;
    QLineEdit* edtContaDe = nullptr;
    QLineEdit* edtContaAte = nullptr;
    QTableWidget* grid = nullptr;
    QGroupBox* pnlRegistro = nullptr;
    QRadioButton* rbSuprimento = nullptr;
    QRadioButton* rbRetirada = nullptr;
    QComboBox* cmbOperacao = nullptr;
    QLineEdit* edtValor = nullptr;
    QComboBox* cmbConta = nullptr;
    QLineEdit* edtConta = nullptr;   // the account's code
    QLineEdit* edtDescricao = nullptr;
    QCheckBox* chkRemessa = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnSair = nullptr;
    QPushButton* btnImprimir = nullptr;
    QPushButton* btnFechar = nullptr;

    void Refresh();
    void StartNew();       // Insert
    void EditCurrent();    // F2
    void Reprint();        // F6
    void ReverseCurrent(); // F9
    void Save();           // "&OK"
    // The list as a workbook in the folder (type 2 of the print set-up).
    void ExportTo(const QString& folder);
    // The print button: the print set-up, then kinds 0, 1 and 3 the expenses
    // report of the account range and period, kind 2 the workbook.
    void Print();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

    // "VALOR ERRADO ...": a value that is not an amount.
    static QString WrongValueText();

private:
    CashMovementListRules::Filter filter() const;
    // The value of a new movement as it is left (Enter, Tab, a click
    // elsewhere): not an amount, a withdrawal above what the drawer took, a
    // balance that would reach the cap are refused with their boxes and the
    // value keeps the focus. True when it may be left.
    bool valueLeft();
    TNucleo& m_nucleo;
    CashMovementListRules m_rules;
    std::function<bool(int, int, const QString&)> m_requestAccess;
    QList<QSqlRecord> m_rows;
    enum class Mode { None, Insert, Edit } m_mode = Mode::None;
    bool m_usFormat = false;
    bool m_shown = false;
};

class TfrmResumoCaixaDia : public QDialog {
    Q_OBJECT
public:
    TfrmResumoCaixaDia(TNucleo& nucleo, const QString& systemName, QWidget* parent = nullptr);

    QDateEdit* dtInicio = nullptr;
    QDateEdit* dtFim = nullptr;
    QLineEdit* edtLoja = nullptr;
    QLineEdit* edtCaixa = nullptr;
    QLineEdit* edtOperador = nullptr;
    QLabel* lblOperador = nullptr;
    QTableWidget* grid = nullptr;

    void Run();     // "&OK"
    void Print();   // "&IMPRIMIR"
    const QList<dailysummary::Row>& rows() const { return m_rows; }

protected:
    // Enter moves through the filters (the end date checked against the
    // start, the till running the summary, the operator looked up), Enter
    // in the grid goes back to the start date; Esc closes, but in the
    // operator's code.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void leaveOperator();
    void selectStart();
    TNucleo& m_nucleo;
    QList<dailysummary::Row> m_rows;
};
