#pragma once
// The customer register ("CADASTRO DE CLIENTES", customer-form type 0): a
// thin window over TfrmClienteVAREJORules.

#include "backoffice/registers/TdmVeiculo.h"
#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/TfrmClienteVAREJORules.h"
#include "backoffice/registers/TfrmClienteVAREJOTabs.h"

#include <QDialog>

#include <functional>

#include <memory>

class QCheckBox;
class QLabel;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTextEdit;
class TNucleo;

class TfrmClienteVAREJO : public QDialog {
    Q_OBJECT
    // the code of the customer saved as a new one; empty when none
    Q_PROPERTY(QString insertedCode READ insertedCode)
public:
    TfrmClienteVAREJO(TNucleo& nucleo, const QString& system, const QString& user, const QString& profile, QWidget* parent = nullptr);

    void SetCustomerCode(const QString& code) { m_rules.SetCustomerCode(code); }
    void SetMode(TfrmClienteVAREJORules::Mode mode) { m_rules.SetMode(mode); }
    TfrmClienteVAREJORules& rules() { return m_rules; }
    QString insertedCode() const { return m_rules.insertedCode(); }
    // Where the ZIP look-up goes (config.ini's service unless set).
    void SetPostalCodeService(const PostalCodeLookup& service) { m_postal = service; }
    // Opens a screen of the back office by number (the main menu's
    // dispatcher); set by the opener. The account's "..." opens screen 63.
    std::function<void(int)> openScreen;
    QPushButton* btnConta = nullptr;

    QLineEdit *txtCodigo = nullptr, *txtNome = nullptr, *txtcpf = nullptr, *txtRg = nullptr, *txtCNPJ = nullptr, *txtIe = nullptr,
              *txtIm = nullptr, *txtFantasia = nullptr, *txtEndereco = nullptr, *txtNumero = nullptr, *txtBairro = nullptr,
              *txtComplemento = nullptr, *txtCep = nullptr, *txtFone1 = nullptr, *txtFone2 = nullptr, *txtFax = nullptr,
              *txtEmail = nullptr, *txtHomePage = nullptr, *txtPesquisa = nullptr;
    QComboBox *cbPessoa = nullptr, *cbPais = nullptr, *cbUF = nullptr, *cbCidade = nullptr, *cbPesquisa = nullptr,
              *cbCategoria = nullptr, *cbGenero = nullptr, *cbConta = nullptr, *cbBonus = nullptr, *cbConveniado = nullptr,
              *cbListarPor = nullptr;
    QCheckBox *chkInativo = nullptr, *chkWhatsapp = nullptr, *chkSms = nullptr, *chkEmail = nullptr, *chkTelefonema = nullptr,
              *chkCarta = nullptr, *chkQuinzenal = nullptr, *chkAposFec = nullptr, *chkAposEnt = nullptr, *chkDescAuto = nullptr,
              *chkPedAutorizacao = nullptr;
    QLineEdit *txtDtaInativo = nullptr, *txtMotivoInativo = nullptr, *txtDia = nullptr, *txtMes = nullptr, *txtAno = nullptr,
              *txtVlrBonus = nullptr, *txtCodAss = nullptr, *txtCodmat = nullptr, *txtLimite = nullptr, *txtPrazoCred = nullptr,
              *txtParcCred = nullptr, *txtLimiteCred = nullptr, *txtDescCred = nullptr, *txtTipoExp = nullptr,
              *txtDesconto = nullptr, *txtDtaven = nullptr, *txtDtaent = nullptr, *txtDtafec = nullptr, *txtProfissao = nullptr,
              *txtLocalTrabalho = nullptr, *txtPai = nullptr, *txtMae = nullptr, *txtContato = nullptr;
    QTabWidget* tabsAdicionais = nullptr;
    // "CADASTRO:" and "ATUALIZ.:" of the address group
    QLabel* lblCadastro = nullptr;
    QTextEdit* txtObs = nullptr;
    QTabWidget* tabs = nullptr;
    QTableWidget* grdPesquisa = nullptr;
    // the purchases, receivables, ledgers, prices and vehicles tabs
    QLineEdit *txtDtInicio = nullptr, *txtDtFim = nullptr, *txtLoja = nullptr;
    QTableWidget *grdCompras = nullptr, *grdContas = nullptr, *grdPagtos = nullptr, *grdBonus = nullptr, *grdFidelidade = nullptr,
                 *grdPrecos = nullptr, *grdVeiculos = nullptr;
    // LIMITE, USADO and DISPONÍVEL of BÔNUS, CONVÊNIO and CREDIÁRIO
    QLabel* lblSaldos[3][3] = {};
    QLabel *lblSaldoTotal = nullptr, *lblSaldoFidelidade = nullptr;
    // count, amount and days of TOTAL, PAGO, ATRASO and VENCER
    QLabel* lblContas[4][3] = {};
    QPushButton *cmdItens = nullptr, *cmdFormasPagto = nullptr, *cmdVencimentos = nullptr, *cmdImpressao = nullptr,
                *cmdInserirFidelidade = nullptr, *cmdCriarVeiculo = nullptr, *cmdEditarVeiculo = nullptr, *cmdExcluirVeiculo = nullptr;
    QWidget *tabCompras = nullptr, *tabPagamentos = nullptr, *tabBonus = nullptr, *tabFidelidade = nullptr, *tabPrecos = nullptr,
            *tabVeiculos = nullptr;
    TfrmClienteVAREJOTabs& accountTabs() { return m_tabs; }

    QPushButton *cmdnovo = nullptr, *cmdeditar = nullptr, *cmdSalvar = nullptr, *cmdCancelar = nullptr, *cmdExcluir = nullptr,
                *cmdfechar = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    // Esc and "Fechar" with a record typed and not saved: a question first,
    // as "Cancelar" asks
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool m_typed = false;   // typed into the record being edited
    void build();
    QWidget* buildAdditional();
    void showRecord();
    void takeFields();
    void syncState();
    void fillLists();
    void fillMunicipalities();
    void runSearch();
    // the purchases, receivables, ledgers, prices and vehicles tabs
    void buildAccountTabs();
    void accountTabEntered(QWidget* page);
    void refreshPurchases();
    bool periodTyped();
    void refreshAccount();
    void showPayments();
    void refreshVehicles();
    // INS on the loyalty tab; the vehicle buttons
    void insertLoyaltyEntry();
    void createVehicle();
    void editVehicle();
    void deleteVehicle();
    // F7 on the purchases tab: the printer chosen, then the purchases printout previewed
    // F2 (items) and F3 (payments) of the purchases row: the sales screens' views.
    void openPurchase(bool payments);
    void printPurchases();
    // the period and store the customer's loading set
    void showPurchasesFilter();

    TNucleo& m_nucleo;
    QString m_system, m_user;
    Tdmclientes m_customers;
    TfrmClienteVAREJORules m_rules;
    TfrmClienteVAREJOTabs m_tabs;
    TdmVeiculo m_vehicles;
    PostalCodeLookup m_postal;
    QString m_postalPending;   // the code the service is being asked about
    void lookUpPostalCode();
    struct Binding {
        enum Kind { Text, Lower, Number, Check, ComboData, ComboIndex, Memo, Amount, Date, Masked };
        QString column;
        QWidget* widget;
        Kind kind;
    };
    // The widget shows the column; a text box takes the column's width.
    void bind(const char* column, QWidget* widget, Binding::Kind kind);
    void followChoices();
    void checkFinanceRight();
    // A page's right checked on entering it: at once from the profile, or
    // by the supervisor's window queued after the keys that entered it; a
    // refusal disables the page's fields for the window's life.
    struct RightCheck {
        bool refused = false, asking = false;
    };
    void checkRight(RightCheck& check, const std::function<bool()>& allowed, const std::function<void()>& disable);
    RightCheck m_finance, m_history;
    QList<Binding> m_bindings;
    bool m_showing = false;
    int m_previousTab = 0;
};
