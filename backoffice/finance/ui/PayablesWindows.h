#pragma once
// The payables windows over the rules of backoffice/finance/payables: the
// list ("LISTA DE CONTAS A PAGAR", screen 59) with its keys, the title
// entry, the filter, the search, the payment history, the forecast period
// and the settlement dialog of payables and receivables.

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/finance/payables/PayableEntry.h"
#include "backoffice/finance/payables/PayablesFilter.h"
#include "backoffice/finance/payables/PayablesList.h"
#include "backoffice/finance/payables/SettlementDialog.h"
#include "backoffice/finance/ui/FinanceWidgets.h"

#include <QDialog>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableWidget;
class TNucleo;

class TfrmListaContasPagar : public finui::FinanceListWindow<payables::PayablesList> {
    Q_OBJECT
public:
    TfrmListaContasPagar(TNucleo& nucleo, finance::Session session, QWidget* parent = nullptr);
    ~TfrmListaContasPagar() override;

    // Reloads the list and shows it (Ativa_Consulta_ContaPagar).
    void Ativa_Consulta_ContaPagar() { reload(); }
    void command(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) override;

    finui::SelectionGrid* grListaContasPagar = nullptr;

private:
    void showRows() override;
    // The title entry in the mode; true when it saved.
    bool openEntry(payables::PayableEntry::Mode mode);
    void print();
    void forecast();
    // F12: the expenses by account, analytic or synthetic.
    void expenseReport();
};

class Tfrmcontpag : public finui::FirstShowDialog {
    Q_OBJECT
public:
    Tfrmcontpag(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session, payables::PayableEntry::Mode mode,
                const QSqlRecord& title, QWidget* parent = nullptr);

    payables::PayableEntry& rules() { return m_rules; }
    ScreenOpener openScreen;

    QComboBox *cbemp = nullptr, *cbforn = nullptr, *cbbanco = nullptr, *cbConta = nullptr;
    QList<QRadioButton*> chargeButtons;
    QLineEdit *edNotfis = nullptr, *edNumdpl = nullptr, *edDtaemi = nullptr, *edDtavct = nullptr;
    QLineEdit *edVlrtit = nullptr, *edtVlrJur = nullptr, *edtVlrCar = nullptr, *edVlrdes = nullptr;
    QLabel* lblNumdpl = nullptr;
    QCheckBox* cbContabil = nullptr;
    QLineEdit* edOBS = nullptr;
    QGroupBox* pnlPlano = nullptr;
    QCheckBox* ckProvisionar = nullptr;
    QLineEdit *edQtd = nullptr, *edIntervalo = nullptr, *edDiaFixo = nullptr;
    QRadioButton *rbIntervalo = nullptr, *rbDiaFixo = nullptr;
    QTableWidget* grdPlano = nullptr;
    QPushButton *cmdSalvar = nullptr, *cmdFechar = nullptr;

    // Builds the plan grid from the fields (Enter in the value boxes).
    void buildPlan();
    void save();

protected:
    void opened() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    payables::PayableEntry::Fields fields() const;
    void load(const payables::PayableEntry::Fields& f);
    // The plain text boxes with the fields they show.
    QList<std::pair<QLineEdit*, QString*>> texts(payables::PayableEntry::Fields& f) const;
    QList<payables::PlanRow> planRows() const;
    void planTicked(bool on);
    void focusOn(const QString& field);

    TNucleo& m_nucleo;
    payables::PayableEntry m_rules;
    QString m_chargeCode = QStringLiteral("BOL");
};

class TfrmFiltroContasPagar : public finui::FilterWindow {
    Q_OBJECT
public:
    TfrmFiltroContasPagar(TNucleo& nucleo, TdmFinanceiro& finance, QWidget* parent = nullptr);

    payables::PayablesFilter& rules() { return m_rules; }

    QCheckBox *ckVenc = nullptr, *ckFornecedor = nullptr, *ckEmpresa = nullptr, *ckPagas = nullptr, *ckAPagar = nullptr,
              *ckConta = nullptr, *ckCaixa = nullptr, *ckDocPagto = nullptr, *ckContabil = nullptr, *ckNaoContabil = nullptr,
              *ckPag = nullptr, *ckTpCob = nullptr, *ckDocNota = nullptr, *ckEmis = nullptr, *ckAutorizado = nullptr;
    QLineEdit *edDtIni = nullptr, *edDtFim = nullptr, *edFornecedor = nullptr, *edDocPagto = nullptr, *edDocNota = nullptr;
    QComboBox *cbConta1 = nullptr, *cbConta2 = nullptr, *cbEmpresa = nullptr, *cbCaixa = nullptr, *cbTipCob = nullptr;
    QGroupBox *grpPeriodo = nullptr, *grpContas = nullptr, *grpFornecedor = nullptr, *grpEmpresa = nullptr, *grpCaixa = nullptr,
              *grpDocPagto = nullptr, *grpTipCob = nullptr, *grpDocNota = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;

    void ok();

private:
    QList<std::pair<QGroupBox*, QCheckBox*>> groups() const override;
    std::pair<QString, QString> storedPeriod() const override;
    void periodTicked(bool any) override;
    // Each box with the filter's flag it shows.
    QList<std::pair<QCheckBox*, bool*>> ticks(payables::PayablesFilter::Boxes& b) const;

    payables::PayablesFilter m_rules;
};

class TfrmPesquisaContasPagar : public QDialog {
    Q_OBJECT
public:
    TfrmPesquisaContasPagar(TNucleo& nucleo, TdmFinanceiro& finance, payables::PayablesList& list, QWidget* parent = nullptr);

    QLineEdit *edNota = nullptr, *edTitulo = nullptr, *edVencimento = nullptr, *edFornecedor = nullptr, *edLoja = nullptr;
    QTableWidget* grdPesquisa = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void search();

    payables::PayablesSearch m_rules;
    payables::PayablesList& m_list;
};

class TfrmHistoricoPagto : public QDialog {
    Q_OBJECT
public:
    // payable: the title (0 for an instalment); instalment: the receivable instalment.
    TfrmHistoricoPagto(TdmFinanceiro& finance, int payable, int instalment, QWidget* parent = nullptr);
    QTableWidget* grdPagtos = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TdmFinanceiro& m_finance;
    int m_payable, m_instalment;
};

class TfrmPrevisaoDespesas : public finui::PeriodDialog {
    Q_OBJECT
public:
    explicit TfrmPrevisaoDespesas(QWidget* parent = nullptr);
    payables::ForecastMonth from() const { return m_from; }
    payables::ForecastMonth to() const { return m_to; }
    // Leaving the fields: the month checks; the final one enables "SALVAR".
    bool leaveInitial();
    bool leaveFinal();

private:
    payables::ForecastMonth m_from, m_to;
};

// "PAGAMENTO DE TÍTULO": the settlement of the rows handed over.
class Tfrmdtcontpag : public finui::SettlementWindow {
    Q_OBJECT
public:
    Tfrmdtcontpag(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session, QList<QSqlRecord> rows, QSqlRecord current,
                  bool receivableDateEditable, QWidget* parent = nullptr);

    settlement::SettlementDialog& rules() { return m_rules; }

    QLineEdit *edtData = nullptr, *edtTxJurosMes = nullptr, *edtVlrJurosDia = nullptr, *edtVlrJurosTotal = nullptr,
              *edtVlrCartorio = nullptr, *edtVlrDesconto = nullptr, *edtVlrPago = nullptr, *edtDoc1 = nullptr;
    QLabel *lblAtraso = nullptr, *lblOriginal = nullptr, *lblTotal = nullptr, *lblDiferenca = nullptr;
    QComboBox *cbCaixa = nullptr, *cbPag = nullptr;
    // the observation: one line of at most fifty characters, which Enter
    // leaves as it leaves every box
    QLineEdit* mmoObservacao = nullptr;

    void ok() override;

protected:
    void opened() override;

private:
    void showValues() override;

    settlement::SettlementDialog m_rules;
    bool m_receivableDateEditable;
};
