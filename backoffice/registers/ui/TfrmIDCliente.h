#pragma once
// The customer identification window: a thin window over TfrmIDClienteRules.
// The opener sets IdentificationMode and IdentifyingPayer in currentSale()
// first and reads the outcome there after the modal call.

#include "backoffice/registers/TfrmIDClienteRules.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QTableWidget;
class TNucleo;
class Tdmclientes;

class TfrmIDCliente : public QDialog {
    Q_OBJECT
public:
    TfrmIDCliente(TNucleo& nucleo, Tdmclientes& customers, QWidget* parent = nullptr);

    TfrmIDClienteRules& rules() { return m_rules; }

    // The windows the list opens: the customer register (new with an empty
    // code, else on that code; it gives the code of the customer it saved as
    // a new one, empty when none), the agreement purchases, the purchase
    // history (customer, plate filter) and the open instalments of the
    // selected customer.
    std::function<QString(const QString&)> openRegister;
    std::function<void(const QString&)> openAgreementPurchases;
    std::function<void(const QString&, const QString&)> openPurchaseHistory;
    std::function<void(const QString&)> openDueInstalments;

    // the mode's title ("CLIENTES CADASTRADOS", ...) above the boxes
    QLabel* lblTitulo = nullptr;
    QLabel *lblFone = nullptr, *lblEmpresa = nullptr;
    QLineEdit *txtFone = nullptr, *txtCodigo = nullptr, *txtCNPJ = nullptr, *txtNome = nullptr, *txtEmpresa = nullptr;
    QTableWidget *GridFone = nullptr, *GridConv = nullptr, *GridVeiculo = nullptr;

    // The grid of the current mode.
    QTableWidget* grid() const;
    void search();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void fillGrid();
    bool gridKey(int key);
    QString selectedCode() const;

    TfrmIDClienteRules m_rules;
    int m_mode = 0;
};

// How the identification opens the customer register for a code ("%%" or
// empty: a new customer), as the program sets it (the till opens the form
// of its customer-form type); unset, the retail register. It gives the code
// of the customer the register saved as a new one (empty when none): the
// customer registered from the list is the one chosen.
using CustomerRegisterOpener = std::function<QString(const QString& code, QWidget* parent)>;
CustomerRegisterOpener& customerRegisterOpener();

// Opens, modally, the identification window for the modes 0 to 2, the
// lead form (keyed by the phone) for 3 and the CPF look-up for 4, with the
// payer flag given; then the loyalty-balance notice of the customer left in
// the sale, and the customer data display when the program asks for it and
// one was chosen.
void IdentifyCustomer(TNucleo& nucleo, Tdmclientes& customers, int mode, bool payer, QWidget* parent = nullptr);
// The customer of that code chosen for the sale through the sale's customer
// selection (its credit check and authorisation included), with the hooks
// of the window below.
void ChooseSaleCustomer(TNucleo& nucleo, Tdmclientes& customers, const QString& customerCode, QWidget* parent = nullptr);
// The hooks the sale's customer selection needs of a window: the
// supervisor's authorisation, the quick register and the birthday notice.
void InstallSaleChoiceHooks(TfrmIDClienteRules& rules, TNucleo& nucleo, Tdmclientes& customers, QWidget* window);
// A cancellation of a confirmed sale that needs the customer's CPF
// (parameter ExigirCPFClienteCancelarVenda): the sale's customer cleared,
// then the CPF look-up opened again and again until a customer is chosen;
// that customer's code (its document is left in TNucleo::CustomerDocument).
QString IdentifyCustomerByCpfForCancellation(TNucleo& nucleo, Tdmclientes& customers, QWidget* parent = nullptr);
// "CLIENTE POSSUI R$ ... EM CRÉDITO NA LOJA", shown after the identification
// when the customer holds a loyalty balance.
QString loyaltyBalanceNotice(const Money& balance);
