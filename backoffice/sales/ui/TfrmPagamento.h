#pragma once
// The payment form: the forms of payment, the customer, the entry row
// (code, value, instalments, days to the first one, interval), the payments
// registered so far and the totals. The rules are PaymentRules'; the form
// only shows them and forwards the keys.

#include "backoffice/sales/CardCapture.h"
#include "backoffice/sales/PaymentRules.h"
#include "devices/tef/TLibTEF.h"

#include <QDialog>
#include <QHash>
#include <QPair>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTimer;

class TfrmPagamento : public QDialog {
    Q_OBJECT
public:
    TfrmPagamento(TNucleo& nucleo, TdtmVenda& venda, payment::SaleContext& sale, const QString& system,
                  QWidget* parent = nullptr);
    ~TfrmPagamento() override;

    // Mode, number, store and date of the document (mode false: the till).
    void SetDocument(bool documentMode, const QString& number, const QString& store, const QDateTime& date);
    // The attendance's dialog: the window caption given and the title band
    // "FORMA DE PAGAMENTO DO CUPOM" over the customer data.
    void ShowTitleBand(const QString& caption);
    QLabel* lblTitulo = nullptr;
    void SetDocumentAmounts(Money gross, Money surcharge, Money discount, Money discountPercent);
    payment::PaymentRules& rules() { return m_rules; }
    payment::CardCapture& capture() { return m_capture; }
    tef::TLibTEF& tefExchange() { return m_tef; }
    // The MF-e payment routines of MF-e tills.
    void SetMfe(payment::MfeCardPayments* mfe) { m_capture.SetMfe(mfe); }

    // The TEF panel with the manager's message.
    QWidget* pnlTEFAguarde = nullptr;
    QLabel* lblMsgOperador = nullptr;
    QPushButton* cmdTefOK = nullptr;
    QTimer* tmrAutoClose = nullptr;

    QTableWidget* grdOperacoes = nullptr;
    QTableWidget* grdPagamentos = nullptr;
    QLabel* lblNome = nullptr;
    QLabel* lblEndereco = nullptr;
    QLabel* lblBairro = nullptr;
    QLabel* lblDesde = nullptr;
    QLabel* lblFones = nullptr;
    QLineEdit* txtCodOpe = nullptr;
    QLineEdit* txtVlrpag = nullptr;
    QLineEdit* txtQtdprc = nullptr;
    QLineEdit* txtPrazo = nullptr;
    QLineEdit* txtIntervalo = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblPagar = nullptr;
    QLabel* lblSaldo = nullptr;
    QLabel* totalCaptions[3] = {};   // over lblTotal, lblPagar, lblSaldo
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdFechar = nullptr;

    // The panels: payments, cheque, instalments, card, voucher.
    QStackedWidget* panels = nullptr;
    QWidget* pnPagamento = nullptr;
    QWidget* PnCheque = nullptr;
    QWidget* pnCrediario = nullptr;
    QWidget* pnCartao = nullptr;
    QWidget* pnTicket = nullptr;
    QComboBox* cboBanco = nullptr;
    QLineEdit* txtAgencia = nullptr;
    QLineEdit* txtConta = nullptr;
    QLineEdit* txtCheque = nullptr;
    QLineEdit* txtVctCheque = nullptr;
    QLineEdit* txtVlrCheque = nullptr;
    QLineEdit* txtObsCred = nullptr;
    QLineEdit* txtVctCred = nullptr;
    QLineEdit* txtVlrCred = nullptr;
    QLineEdit* txtPrcCred = nullptr;
    QLineEdit* txtCartao = nullptr;
    QLineEdit* txtAutoriz = nullptr;
    QLineEdit* txtLote = nullptr;
    QLineEdit* txtVlrCartao = nullptr;
    QLineEdit* txtPrcCartao = nullptr;
    QLineEdit* txtTicket = nullptr;
    QLineEdit* txtVlrTicket = nullptr;
    QLineEdit* txtTaxa = nullptr;
    QLineEdit* txtLiquido = nullptr;
    QLabel* lblTotalLiquido = nullptr;

    // The customer identification (the identification window by default,
    // choosing through the credit check at sale) and the supervisor's
    // permission for a right (the access dialog by default). The till's
    // sale screen and the surcharge spread are set on rules().
    void SetCustomerSelector(payment::CustomerSelector* s) { m_rules.SetCustomerSelector(s); }
    void SetPermission(payment::PaymentRules::Permission p) { m_rules.SetPermission(std::move(p)); }

    void reject() override;
    // Closing after OK or FECHAR: the till's sale screen shows its total.
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Mostra_Dados_Cliente();
    void ResetEntryFields();
    void showTotals();
    void showPayments();
    void codeEntered();
    // false when the code box holds a code not checked yet; it is checked now
    bool codeChecked();
    void valueEntered();
    // VALOR left by the keyboard; a form's payment removed; the customer's
    // limits asked for a value (false: refused, the cursor back in VALOR)
    void valueLeft();
    void removeFormPayment(const QString& code);
    // The value typed for the form of payment `code`, once the code is
    // checked; none typed removes the form's payment (no value then).
    std::optional<Money> valueToPay(const QString& code);
    bool limitsAllow(Money value);
    void instalmentsEntered();
    void daysEntered();
    void ConfirmValue();
    void okClicked();
    void closeClicked();
    bool acceptsKey(QLineEdit* box, const QKeyEvent* k) const;
    std::optional<Money> typedValue() const;
    void enableInstalments(bool on);
    // Panels per kind of payment.
    void showPanel(QWidget* panel);
    void showKindPanel(const payment::PaymentForm& f);
    void fillBanks();
    void showTitles();
    payment::PaymentEntry entry() const;
    bool panelKey(QLineEdit* box, const QKeyEvent* k);
    void chequeValueEntered();
    void instalmentValueEntered();
    void voucherValueLeft();
    void voucherNetEntered();
    void cardStep();
    void registerPayment();
    void afterRegistration(bool registered);
    void cardCapture();
    void showTefPanel(const QString& message, bool closesItself, int milliseconds);
    void hideTefPanel();
    QWidget* buildCheque();
    QWidget* buildInstalments();
    QWidget* buildCard();
    QWidget* buildVoucher();
    QLineEdit* panelBox(QWidget* panel, class QGridLayout* l, int col, const QString& caption, const char* name);

    payment::PaymentRules m_rules;
    tef::TLibTEF m_tef;
    payment::CardCapture m_capture;
    bool m_closing = false;
    bool m_opened = false;
    // A store-credit, slip or agreement payment whose value is confirmed and
    // whose instalments are being keyed in the instalment panel.
    bool m_planAsked = false;
    std::pair<QString, Money> m_limitsPassed;   // the form and value whose limits passed as VALOR was left
    std::unique_ptr<payment::CustomerSelector> m_defaultCustomers;
    // Each title panel's grid and the tbTitulo fields of its columns.
    QHash<QWidget*, QPair<QTableWidget*, QStringList>> m_titleGrids;
};
