#pragma once
// The windows of the chart of accounts ("PLANO DE CONTAS", its entry form,
// filter and the picker "SELECIONAR CONTA") and of the history entries
// ("HISTÓRICOS DE LANÇAMENTO", its entry form, filter and the report
// dialog "HISTÓRICOS"), over the rules of chartaccounts:: and
// historyentries::.

#include "backoffice/finance/cashbook/ChartOfAccounts.h"
#include "backoffice/finance/cashbook/CashBookList.h"

#include <QDialog>
#include <QSqlRecord>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TNucleo;
class TdmFinanceiro;

// --------------------------------------------------------------- chart of accounts

class TfrmListaPlanoContas : public QDialog {
    Q_OBJECT
public:
    TfrmListaPlanoContas(TNucleo& nucleo, TdmFinanceiro& finance, const cashbook::Session& session, QWidget* parent = nullptr);

    void Refresh();
    QString currentCode() const;
    void command(int key);
    // The rules its entry form saves through.
    chartaccounts::ChartOfAccounts& chart() { return m_chart; }

    QLabel* lblTitulo = nullptr;
    QTableWidget* grid = nullptr;
    QLabel* lblFiltro = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void openEntry(int mode);
    void sortBy(int column);
    TNucleo& m_nucleo;
    TdmFinanceiro& m_finance;
    chartaccounts::ChartOfAccounts m_chart;
    chartaccounts::ListState& m_state;
    QList<QSqlRecord> m_rows;
    int m_sorted = 0;
    bool m_shown = false;
};

class TfrmPlanoContas : public QDialog {
    Q_OBJECT
public:
    enum Mode { Insert = 0, Edit = 1, Copy = 2 };
    TfrmPlanoContas(chartaccounts::ChartOfAccounts& chart, chartaccounts::ListState& state, Mode mode, const QSqlRecord& current,
                    QWidget* parent = nullptr);

    // The number typed, digits only.
    QString digits() const;
    // Leaving "CONTA": a number held by another account is refused (false).
    bool CheckNumber();
    void Save();

    QLabel* lblCodigo = nullptr;
    QLineEdit* edConta = nullptr;
    QLabel* lblGrau = nullptr;
    QLabel* lblTipo = nullptr;
    QLineEdit* edCD = nullptr;
    QLineEdit* edDescricao = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnSair = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // A blank nature or description refused with its warning, the focus
    // put back in its box; true when refused.
    bool refusedBlank(QLineEdit* box);
    chartaccounts::ChartOfAccounts& m_chart;
    chartaccounts::ListState& m_state;
    Mode m_mode;
    bool m_refusing = false;   // a refusal is putting the focus back
};

class TfrmFiltroPlanoContas : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFiltroPlanoContas(chartaccounts::ListState& state, QWidget* parent = nullptr);
    QCheckBox *chkCodigo = nullptr, *chkConta = nullptr, *chkDescricao = nullptr;
    QLineEdit *edCodigoDe = nullptr, *edCodigoAte = nullptr, *edContaDe = nullptr, *edContaAte = nullptr, *edDescricao = nullptr;
    QPushButton *btnOK = nullptr, *btnCancelar = nullptr;

private:
    chartaccounts::ListState& m_state;
};

class TfrmSelecionarContadoPlanodeContas : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelecionarContadoPlanodeContas(TdmFinanceiro& finance, QWidget* parent = nullptr);
    void Search();
    void Choose();
    QLineEdit* edConta = nullptr;
    QLineEdit* edDescricao = nullptr;
    QTableWidget* grid = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TdmFinanceiro& m_finance;
};

// --------------------------------------------------------------- history entries

class TfrmListaMovHistorico : public QDialog {
    Q_OBJECT
public:
    TfrmListaMovHistorico(TNucleo& nucleo, TdmFinanceiro& finance, const cashbook::Session& session, QWidget* parent = nullptr);

    void Refresh();
    QString currentCode() const;
    void command(int key);

    QLabel* lblTitulo = nullptr;
    QTableWidget* grid = nullptr;
    QLabel* lblFiltro = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void sortBy(int column);
    TNucleo& m_nucleo;
    TdmFinanceiro& m_finance;
    cashbook::Session m_session;
    historyentries::ListState& m_state;
    QList<QSqlRecord> m_rows;
    int m_sorted = 0;
    bool m_shown = false;
};

class TfrmMovHistorico : public QDialog {
    Q_OBJECT
public:
    TfrmMovHistorico(QSqlDatabase db, historyentries::ListState& state, bool edit, const QSqlRecord& current, QWidget* parent = nullptr);
    void Save();
    QLabel* lblCodigo = nullptr;
    QLineEdit* edHistorico = nullptr;
    QRadioButton *rbCredito = nullptr, *rbDebito = nullptr;
    QRadioButton *rbObrigatorio = nullptr, *rbOpcional = nullptr, *rbNaoTem = nullptr;
    QPushButton *btnSalvar = nullptr, *btnSair = nullptr;

private:
    // A blank text refused with its warning, the focus back in it; true
    // when refused.
    bool refusedBlank();
    QSqlDatabase m_db;
    historyentries::ListState& m_state;
    bool m_edit;
};

class TfrmFiltroMovHistorico : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFiltroMovHistorico(historyentries::ListState& state, QWidget* parent = nullptr);
    QCheckBox *chkCodigo = nullptr, *chkHistorico = nullptr;
    QLineEdit *edDe = nullptr, *edAte = nullptr, *edHistorico = nullptr;
    QPushButton *btnOK = nullptr, *btnCancelar = nullptr;
};

// "HISTÓRICOS": the company's cash-book entries of the period (those whose
// description holds the text), as "Saldo de Transações" when a text is
// given, else as "Extrato de Caixa", titled "CONTROLE DE CAIXA".
class TfrmRelHistorico : public QDialog {
    Q_OBJECT
public:
    TfrmRelHistorico(TNucleo& nucleo, TdmFinanceiro& finance, QWidget* parent = nullptr);
    void Print();
    QLineEdit *edDe = nullptr, *edAte = nullptr, *edDescricao = nullptr;
    QComboBox* cbEmpresa = nullptr;
    QPushButton *btnOk = nullptr, *btnCancelar = nullptr;

private:
    TNucleo& m_nucleo;
    TdmFinanceiro& m_finance;
};

// Makes TdmFinanceiro::ShowChartAccountPicker show "SELECIONAR CONTA".
void InstallChartAccountPicker();
