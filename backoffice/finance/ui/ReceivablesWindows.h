#pragma once
// The receivables windows over the rules of backoffice/finance/receivables:
// the list ("LISTA DE CONTAS A RECEBER", screen 60) with its keys, the title
// entry, the instalment editor, the due-date extension, the filter, the
// search, a customer's open instalments ("VENCIMENTOS", F5 of the customer
// screens) and the receipt of the instalments chosen there.

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/finance/receivables/InstalmentSettlement.h"
#include "backoffice/finance/receivables/ReceivableEntry.h"
#include "backoffice/finance/receivables/ReceivablesDialogs.h"
#include "backoffice/finance/receivables/ReceivablesList.h"
#include "backoffice/finance/receivables/ReceivablesPrintouts.h"
#include "backoffice/finance/ui/PayablesWindows.h"

#include <QColor>
#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QStatusBar;
class QTableWidget;
class TNucleo;

namespace finui {
class SelectionGrid;
}

// The installation's settings the receivables windows read (config.ini
// section Marlune, loaded at start-up).
struct ReceivablesOptions {
    bool paymentDateEditable = true;   // PERMITE_ALTERAR_DATA_PAGTO_RECEBER
    int segment = 0;                   // Segmento
    int searchKind = 0;                // tpReceber
};

// The colour of a receivables grid row: green once settled, red when due
// before today, else black.
QColor ReceivableRowColour(receivables::RowState state);

class TfrmListaContasReceber : public finui::FinanceListWindow<receivables::ReceivablesList> {
    Q_OBJECT
public:
    TfrmListaContasReceber(TNucleo& nucleo, finance::Session session, ReceivablesOptions options, QWidget* parent = nullptr);
    ~TfrmListaContasReceber() override;

    void Ativa_Consulta_ContaReceber() { reload(); }
    void command(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) override;

    finui::SelectionGrid* grListaContasReceber = nullptr;

private:
    void showRows() override;
    void menu(const QStringList& entries);
    // The printout or letter of a menu entry of F3 or F7, previewed.
    void printout(const QString& entry);
    // F12: the receipts by account, analytic or synthetic.
    void receiptsReport();

    ReceivablesOptions m_options;
    std::unique_ptr<receivables::ReceivablesPrintouts> m_printouts;
};

class Tfrmconreceber : public finui::FirstShowDialog {
    Q_OBJECT
public:
    Tfrmconreceber(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session, int segment, QWidget* parent = nullptr);

    receivables::ReceivableEntry& rules() { return m_rules; }
    ScreenOpener openScreen;

    QComboBox *cbemp = nullptr, *cbcli = nullptr, *cbcre = nullptr, *cbConta = nullptr, *cbCobrador = nullptr, *cbcodope = nullptr,
              *cbBanco = nullptr;
    QLineEdit *txtnumtit = nullptr, *txtdtemissao = nullptr, *txtvlrtit = nullptr, *txtVlrdes = nullptr, *edPDesconto = nullptr,
              *txtparc = nullptr, *edComissao = nullptr, *txtvlrtot = nullptr, *txtNumLote = nullptr, *TXTDTVENC = nullptr,
              *edCheque = nullptr, *edVenc = nullptr;
    QPlainTextEdit* txtObs = nullptr;
    QStackedWidget* panels = nullptr;   // card panel or cheque panel
    QTableWidget* GridCartao = nullptr;
    QPushButton *cmdsalvar = nullptr, *cmdcancel = nullptr;

    void confirm();
    // Enter on the cheque's due date.
    void keyCheque();
    void choosePaymentForm();
    // A row of the instalment grid edited in place: stored with its cells.
    void storeInstalmentRow(int row);

protected:
    void opened() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    receivables::ReceivableEntry::Title title() const;
    void showTitle(const receivables::ReceivableEntry::Title& t);
    void showInstalments();
    void focusOn(const QString& field);
    void fillLists();

    TNucleo& m_nucleo;
    TdmFinanceiro& m_finance;
    receivables::ReceivableEntry m_rules;
};

class TfrmParcelaReceber : public finui::FirstShowDialog {
    Q_OBJECT
public:
    TfrmParcelaReceber(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session, QWidget* parent = nullptr);

    // Screens opened by number (the chart of accounts of the account's "...").
    ScreenOpener openScreen;

    QLineEdit *edtTitulo = nullptr, *edtPrc = nullptr, *edtdtVenc = nullptr, *edtVlrtit = nullptr, *edtVlrJur = nullptr,
              *edtVlrCar = nullptr, *edtVlrdes = nullptr;
    QComboBox *cbConta = nullptr, *cbCobrador = nullptr;
    // the instalment's history: one line of at most 250 characters (the
    // receipts extend it with a space and their note), which Enter leaves
    QLineEdit* mmoOBS = nullptr;
    QCheckBox* ckbTodasParcelas = nullptr;
    QPushButton *cmdSalvar = nullptr, *cmdFechar = nullptr, *cmdConta = nullptr;

    void save();

protected:
    void opened() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    receivables::InstalmentEditor m_rules;
};

class TfrmProrrogarTitulo : public finui::PeriodDialog {
    Q_OBJECT
public:
    TfrmProrrogarTitulo(const QDate& current, QWidget* parent = nullptr);
    QString newDateText() const;
};

class TfrmFiltroContasReceber : public finui::FilterWindow {
    Q_OBJECT
public:
    TfrmFiltroContasReceber(TNucleo& nucleo, TdmFinanceiro& finance, QWidget* parent = nullptr);
    // The same dialog over another list's state (the school list's).
    TfrmFiltroContasReceber(TNucleo& nucleo, TdmFinanceiro& finance, ReceivablesListState& state, QWidget* parent = nullptr);

    QCheckBox *ckVenc = nullptr, *ckEmis = nullptr, *ckPag = nullptr, *ckAberto = nullptr, *ckRecebidas = nullptr, *ckTpPag = nullptr,
              *ckCliente = nullptr, *ckEmpresa = nullptr, *ckVendedor = nullptr, *ckCobrador = nullptr, *ckDocumento = nullptr,
              *ckConta = nullptr;
    QLineEdit *edVencimento1 = nullptr, *edVencimento2 = nullptr, *edOperacao = nullptr, *edtCodCliente = nullptr,
              *edtDocCliente = nullptr, *edCliente = nullptr, *edVendedor = nullptr, *edtCobrador = nullptr, *edDocumento = nullptr;
    QComboBox *cmbEmpresa = nullptr, *cbConta1 = nullptr, *cbConta2 = nullptr;
    QGroupBox *grpPeriodo = nullptr, *grpTpPag = nullptr, *grpCliente = nullptr, *grpEmpresa = nullptr, *grpVendedor = nullptr,
              *grpCobrador = nullptr, *grpDocumento = nullptr, *grpConta = nullptr;
    QPushButton *btnOK = nullptr, *btnCancelar = nullptr;

    void ok();

private:
    QList<std::pair<QGroupBox*, QCheckBox*>> groups() const override;
    void enableGroups() override;
    std::pair<QString, QString> storedPeriod() const override;
    void periodTicked(bool) override { enableGroups(); }
    // Each box with the filter's flag it shows.
    QList<std::pair<QCheckBox*, bool*>> ticks(receivables::ReceivablesFilter::Boxes& b) const;

    receivables::ReceivablesFilter m_rules;
};

class TfrmPesquisaContasReceber : public QDialog {
    Q_OBJECT
public:
    TfrmPesquisaContasReceber(TNucleo& nucleo, TdmFinanceiro& finance, int kind, receivables::ReceivablesList& list,
                              QWidget* parent = nullptr);

    QLineEdit *edTitulo = nullptr, *edVencimento = nullptr, *edCliente = nullptr;
    QTableWidget* grdPesquisa = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    receivables::ReceivablesSearch m_rules;
    receivables::ReceivablesList& m_list;
};

// "PAGAMENTO DE TÍTULO": the receipt of a customer's chosen instalments.
class TfrmPagarTitulo : public finui::SettlementWindow {
    Q_OBJECT
public:
    TfrmPagarTitulo(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session, QList<QSqlRecord> rows, int mode,
                    QWidget* parent = nullptr);

    receivables::InstalmentSettlement& rules() { return m_rules; }

    QLineEdit *eddtPag = nullptr, *edTxJurosMes = nullptr, *edtVlrJurosTotal = nullptr, *edVlrCartorio = nullptr, *edVlrDesconto = nullptr,
              *edtDoc1 = nullptr, *edVlrPago = nullptr, *edObs = nullptr;
    QComboBox* cmbPagto = nullptr;
    QLabel *lblVlrOriginal1 = nullptr, *lblVlrOriginal = nullptr, *lblVlrTotal = nullptr, *lblVlrDiferenca = nullptr;
    QTableWidget* grdVenc = nullptr;

    void ok() override;

protected:
    void opened() override;

private:
    void showValues() override;

    receivables::InstalmentSettlement m_rules;
};

// "VENCIMENTOS": a customer's open instalments.
class TfrmInfVencCliente : public finui::FirstShowDialog {
    Q_OBJECT
public:
    TfrmInfVencCliente(TNucleo& nucleo, finance::Session session, const QString& customer, QWidget* parent = nullptr);
    ~TfrmInfVencCliente() override;

    receivables::CustomerOpenInstalments& rules() { return *m_rules; }

    finui::SelectionGrid* grdVenc = nullptr;
    QTableWidget* GridItens = nullptr;
    QCheckBox* ckCrediario = nullptr;
    QLabel *lblTotal = nullptr, *lblMedia = nullptr;

    void refresh();
    void command(int key);

protected:
    void opened() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showItems(int row);
    void print();

    TNucleo& m_nucleo;
    finance::Session m_session;
    std::unique_ptr<TdmFinanceiro> m_finance;
    std::unique_ptr<receivables::CustomerOpenInstalments> m_rules;
};

namespace finui {

// Installs the customer screens' openers (customerui) of a customer's
// purchase history ("TfrmInfCompraValCliente") and open instalments
// ("TfrmInfVencCliente"), with who works read when one opens; every
// program that shows the customer screens installs them at its start.
void InstallCustomerFinanceOpeners(TNucleo& nucleo, std::function<finance::Session()> session);

} // namespace finui
