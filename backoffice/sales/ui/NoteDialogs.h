#pragma once
// The dialogs the sale-notes list and the other document screens open on a
// note: the agreement adjustment, the delivery place and address (the
// registered payments are SaleNoteWindows.h'), the confirmed-note search, the cancellation reason
// and the customer's name; and the launchers the lists share (the payment
// form on a stored note, the reprint). Each window shows and forwards; its
// rules are in backoffice/sales.

#include "backoffice/sales/AgreementAdjustment.h"
#include "backoffice/sales/DeliveryData.h"
#include "backoffice/sales/NoteDialogRules.h"
#include "backoffice/sales/PaymentRules.h"
#include "backoffice/sales/SaleNote.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TNucleo;
class TdtmVenda;

// "VENDA CONVENIADA".
class TfrmAjustarNotadeVenda : public QDialog {
    Q_OBJECT
public:
    TfrmAjustarNotadeVenda(TNucleo& nucleo, const QSqlRecord& note, QWidget* parent = nullptr);
    salenotes::TfrmAjustarNotadeVendaRules& rules() { return m_rules; }

    // "..." of the customer: the customer register (screen 49).
    std::function<void(int)> openScreen;

    QLabel *lblDocumento = nullptr, *lblNumeroNF = nullptr, *lblData = nullptr, *lblValorTabela = nullptr,
           *lblDesconto = nullptr, *lblValorNota = nullptr, *lblNomeCliente = nullptr, *lblAssociacao = nullptr;
    QLineEdit *txtCliente = nullptr, *txtRequisicao = nullptr, *txtParcelas = nullptr, *txtValorParcela = nullptr,
              *txtVencimento = nullptr;
    QPushButton *btnCliente = nullptr, *btnSalvar = nullptr, *btnCancelar = nullptr;
    QTableWidget* grdParcelas = nullptr;

    // The steps of leaving a field.
    void leaveCustomer();
    void leaveCount();
    void leaveDueDate();

private:
    void takeFields();
    void showInstalments(const QList<salenotes::TfrmAjustarNotadeVendaRules::Instalment>& rows);
    void showStored();

    salenotes::TfrmAjustarNotadeVendaRules m_rules;
};

// "DADOS PARA ENTREGA" with the schedule and the fee.
class TfrmLocalEntregaCliente : public QDialog {
    Q_OBJECT
public:
    TfrmLocalEntregaCliente(TNucleo& nucleo, const QString& system, const salenotes::DeliveryKey& key, QWidget* parent = nullptr);
    salenotes::TfrmLocalEntregaClienteRules& rules() { return m_rules; }

    QLineEdit *txtEndereco = nullptr, *txtComplemento = nullptr, *txtBairro = nullptr, *txtData = nullptr, *txtHora = nullptr,
              *txtTaxa = nullptr;
    QList<QLineEdit*> txtObservacoes;
    QPushButton *btnOK = nullptr, *btnFechar = nullptr;

    // Leaving "HORA": false (the notice shown, the focus back) for a time
    // the box does not take.
    bool leaveTime();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    salenotes::DeliveryFields fields() const;

    salenotes::TfrmLocalEntregaClienteRules m_rules;
    salenotes::DeliveryKey m_key;
};

// "DADOS PARA ENTREGA": address and remarks (mode 1 a stored note, 0 the
// sale being keyed).
class TfrmEntregaCliente : public QDialog {
    Q_OBJECT
public:
    TfrmEntregaCliente(TNucleo& nucleo, int mode, const QString& system, const QString& user, const salenotes::DeliveryKey& key,
                       QWidget* parent = nullptr);
    salenotes::TfrmEntregaClienteRules& rules() { return m_rules; }

    QLineEdit *txtEndereco = nullptr, *txtComplemento = nullptr, *txtBairro = nullptr;
    QList<QLineEdit*> txtObservacoes;
    QPushButton *btnOK = nullptr, *btnFechar = nullptr;

private:
    salenotes::TfrmEntregaClienteRules m_rules;
    salenotes::DeliveryKey m_key;
};

// "PESQUISA DE NOTAS".
class TfrmPesquisaListaNotas : public QDialog {
    Q_OBJECT
public:
    // start, end: the period the caller fills.
    TfrmPesquisaListaNotas(TNucleo& nucleo, const QString& start, const QString& end, QWidget* parent = nullptr);
    salenotes::TfrmPesquisaListaNotasRules& rules() { return m_rules; }

    QLineEdit *txtInicio = nullptr, *txtTermino = nullptr, *txtPedido = nullptr, *txtNumeroNF = nullptr, *txtCliente = nullptr,
              *txtPlaca = nullptr;
    QTableWidget* grdNotas = nullptr;

    void SearchNotes();
    // Whether the search offers the vehicle plate (off in the clothing
    // edition), program-wide.
    static bool& platesShown();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void choose();

    salenotes::TfrmPesquisaListaNotasRules m_rules;
};

// "MOTIVO DE CANCELAMENTO".
class TfrmMotivCancel : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMotivCancel(QWidget* parent = nullptr);
    salenotes::TfrmMotivCancelRules& rules() { return m_rules; }

    QPlainTextEdit* memMotivo = nullptr;
    QPushButton *btnOK = nullptr, *btnCancelar = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    salenotes::TfrmMotivCancelRules m_rules;
};

// "INFORME O NOME DO CLIENTE".
class TfrmPedeNomeCliente : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPedeNomeCliente(QWidget* parent = nullptr);
    salenotes::TfrmPedeNomeClienteRules& rules() { return m_rules; }

    QLineEdit* txtNome = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    salenotes::TfrmPedeNomeClienteRules m_rules;
};

class TfrmPagamento;

namespace notedialogs {

// The payment values of a note's customer for the payment form.
payment::SaleContext NoteSaleContext(const QString& store, const QString& number, const SaleNote::Customer& customer);
// The payment form bound to a stored note with its totals; true when it
// finished and wrote the note's payments.
bool ShowPaymentFormOnNote(QWidget* parent, TNucleo& nucleo, TdtmVenda& venda, payment::SaleContext& sale,
                           const salenotes::PaymentNote& note, Money percent);
// The same for a note of the list, its customer read from the register.
bool ShowPaymentFormOnNote(QWidget* parent, TNucleo& nucleo, const salenotes::PaymentNote& note, const QString& customer,
                           Money percent);
// The program's own setting of the form a note's payments are changed in
// (the attendance program installs its payment entry's); none, the form
// is the back office's.
using PaymentFormSetup = std::function<void(TfrmPagamento& form)>;
PaymentFormSetup& paymentFormSetup();
// The cancellation reason; nothing when the dialog was cancelled.
std::optional<QString> AskCancellationReason(QWidget* parent);
// A stored document printed again: the print type and copies of the
// parameters, which the print set-up may change, then the document printing
// dispatcher; with ownExchangeFlag (the note list's grids) the document's
// TROCA is the sale's exchange lines (PrintStoredDocumentByType).
void ReprintDocument(QWidget* parent, TNucleo& nucleo, const QString& store, const QString& number, const QDateTime& date,
                     int status, bool ownExchangeFlag = false);
// A customer's purchase printed again from the children's register: the
// print set-up (preset from the parameters), then the document by the
// parameter checkoutTipoImpressao (ReprintCustomerPurchase).
void ReprintCustomerPurchase(QWidget* parent, TNucleo& nucleo, const QString& store, const QString& number, const QDateTime& date,
                             int status, const QString& customerName);

} // namespace notedialogs
