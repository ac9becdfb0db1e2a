#pragma once
// The attendance's small windows around recording: the pre-sale retrieval
// by card number, the added-items window over the pending pre-sales, and the
// pickers (price plan, payment forms, walk-in consumer, reseller). Each is
// created by the main screen, shown modally and freed after it closes.

#include "attendance/AttendanceDocuments.h"
#include "attendance/OperationChoice.h"

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;
class TNucleo;

namespace attendanceui {

// TfrmRecuperaPrevenda: "INFORME O NÚMERO" / "DA PRÉ-VENDA"; digits only;
// Enter looks the card number up, Esc closes.
class TfrmRecuperaPrevenda : public QDialog {
    Q_OBJECT
public:
    TfrmRecuperaPrevenda(attendance::DocumentRecovery& recovery, QWidget* parent = nullptr);
    // The pre-sale found (set when the window closed on one).
    const std::optional<attendance::DocumentRecovery::Found>& found() const { return m_found; }
    QLineEdit* txtNumero = nullptr;
    // Enter in the number box.
    void Lookup();

private:
    attendance::DocumentRecovery& m_recovery;
    std::optional<attendance::DocumentRecovery::Found> m_found;
};

// TfrmIncluirNovosItensnaPrevenda: the store's pending pre-sales; "Salvar"
// adds the session's lines to the one under the cursor.
class TfrmIncluirNovosItensnaPrevenda : public QDialog {
    Q_OBJECT
public:
    TfrmIncluirNovosItensnaPrevenda(attendance::DocumentRecovery& recovery, QWidget* parent = nullptr);
    QTableWidget* grdPedidos = nullptr;
    // "Salvar": false when no pre-sale is chosen.
    bool Salvar();
    // The pre-sale the items went to.
    const std::optional<attendance::PendingPresale>& saved() const { return m_saved; }

private:
    attendance::DocumentRecovery& m_recovery;
    QList<attendance::PendingPresale> m_list;
    std::optional<attendance::PendingPresale> m_saved;
};

// TfrmListatpPags ("PAGAMENTOS"): the payment forms by code; Enter or Esc closes.
class TfrmListatpPags : public QDialog {
    Q_OBJECT
public:
    TfrmListatpPags(TNucleo& nucleo, QWidget* parent = nullptr);
    QTableWidget* grdPagamentos = nullptr;
};

// TfrmClienteConsumidor ("CLIENTES ORÇAMENTO"): the walk-in consumer's name
// for a quote; a blank name is refused.
class TfrmClienteConsumidor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmClienteConsumidor(TNucleo& nucleo, QWidget* parent = nullptr);
    QLineEdit* txtNome = nullptr;
    QStatusBar* status = nullptr;
    bool confirmed() const { return m_confirmed; }
    QString name() const;
    // "&OK": false (with the warning) for a blank name.
    bool Ok();
    static QString BlankNameText() { return QStringLiteral("PREENCHA O NOME DO CLIENTE!"); }

private:
    bool m_confirmed = false;
};

// TfrmListaPlanos ("SELECIONE PLANO"): the price plans; a plan with a
// password needs the supervisor, refused gives the first plan of the list.
class TfrmListaPlanos : public QDialog {
    Q_OBJECT
public:
    TfrmListaPlanos(TNucleo& nucleo, attendance::AttendanceState& state, std::function<bool(int, int, const QString&)> requestAccess,
                    QWidget* parent = nullptr);
    QTableWidget* grdPlanos = nullptr;
    QStatusBar* status = nullptr;
    // Enter on the row.
    void Choose(int row);

private:
    attendance::AttendanceState& m_state;
    std::function<bool(int, int, const QString&)> m_requestAccess;
    struct Plan {
        QString name;
        Money margin;
        bool password = false;
    };
    QList<Plan> m_plans;
};

// TFrmInfCliente ("MOVIMENTAÇÃO DE PRODUTOS"): the operation's nature and
// its counterpart, over OperationChoice.
class TFrmInfCliente : public QDialog {
    Q_OBJECT
public:
    TFrmInfCliente(attendance::OperationChoice& choice, const QString& user, QWidget* parent = nullptr);
    QComboBox* cboOperacao = nullptr;
    QLineEdit* txtRazao = nullptr;
    QTableWidget* grdClientes = nullptr;
    QLabel* lblResponsavel = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnFechar = nullptr;
    QStatusBar* status = nullptr;
    // Enter in the name box: the counterparts of the nature.
    void Search();
    // "&OK".
    bool Ok();
    bool chosen() const { return m_chosen; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    const attendance::OperationNature* nature() const;
    // A nature chosen, or the refusal with the focus back on the picker.
    bool requireNature();
    // The current row's name into the name box; an empty one is refused.
    bool takeName();
    attendance::OperationChoice& m_choice;
    QList<attendance::OperationNature> m_natures;
    QList<attendance::Counterpart> m_found;
    bool m_chosen = false;
};

// TfrmPesqRevendedor ("SELECIONAR REVENDEDOR"): the resellers by code,
// CPF/CNPJ and name; Enter on the list takes one (never the sale's customer).
class TfrmPesqRevendedor : public QDialog {
    Q_OBJECT
public:
    TfrmPesqRevendedor(TNucleo& nucleo, attendance::AttendanceState& state, QWidget* parent = nullptr);
    QLineEdit* txtCodigo = nullptr;
    QLineEdit* txtDocumento = nullptr;
    QLineEdit* txtNome = nullptr;
    QTableWidget* grdRevendedores = nullptr;
    void Search();
    // Enter on the list; true when the reseller was taken.
    bool Choose(int row);
    bool chosen() const { return m_chosen; }
    QString chosenName() const { return m_name; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TNucleo& m_nucleo;
    attendance::AttendanceState& m_state;
    QList<attendance::Reseller> m_found;
    bool m_chosen = false;
    QString m_name;
};

// The confirmation's exchange-reason, seller-evaluation and pre-sale card
// steps through the till's dialogs (TfrmMotivoTroca, TfrmAvaliacaoVendedor,
// TfrmPedeIDPrevenda), for both attendance screens.
void InstallConfirmationDialogs(attendance::ConfirmHooks& hooks, TNucleo& nucleo, QWidget* parent);

// The recorded document's printout for both attendance screens: the sale's
// print settings (RecordedSaleRequest) with the screen's customer and seller
// captions, the exchange mark and the entry nature of the state.
void InstallRecordedDocumentPrint(attendance::ConfirmHooks& hooks, TNucleo& nucleo, const attendance::AttendanceState& state,
                                  const QLabel* customerLabel, const QLabel* sellerLabel);

} // namespace attendanceui
