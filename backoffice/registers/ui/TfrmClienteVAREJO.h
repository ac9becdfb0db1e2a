#pragma once
// The customer register ("CADASTRO DE CLIENTES", customer-form type 0): a
// thin window over TfrmClienteVAREJORules.

#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/TfrmClienteVAREJORules.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTextEdit;
class TNucleo;

class TfrmClienteVAREJO : public QDialog {
    Q_OBJECT
public:
    TfrmClienteVAREJO(TNucleo& nucleo, const QString& system, const QString& user, const QString& profile, QWidget* parent = nullptr);

    void SetCustomerCode(const QString& code) { m_rules.SetCustomerCode(code); }
    void SetMode(TfrmClienteVAREJORules::Mode mode) { m_rules.SetMode(mode); }
    TfrmClienteVAREJORules& rules() { return m_rules; }
    // Where the ZIP look-up goes (config.ini's service unless set).
    void SetPostalCodeService(const PostalCodeLookup& service) { m_postal = service; }

    QLineEdit *txtCodigo = nullptr, *txtNome = nullptr, *txtcpf = nullptr, *txtRg = nullptr, *txtCNPJ = nullptr, *txtIe = nullptr,
              *txtIm = nullptr, *txtFantasia = nullptr, *txtEndereco = nullptr, *txtNumero = nullptr, *txtBairro = nullptr,
              *txtComplemento = nullptr, *txtCep = nullptr, *txtFone1 = nullptr, *txtFone2 = nullptr, *txtFax = nullptr,
              *txtEmail = nullptr, *txtHomePage = nullptr, *txtPesquisa = nullptr;
    QComboBox *cbPessoa = nullptr, *cbPais = nullptr, *cbUF = nullptr, *cbCidade = nullptr, *cbPesquisa = nullptr;
    QTextEdit* txtObs = nullptr;
    QTabWidget* tabs = nullptr;
    QTableWidget* grdPesquisa = nullptr;
    QPushButton *cmdnovo = nullptr, *cmdeditar = nullptr, *cmdSalvar = nullptr, *cmdCancelar = nullptr, *cmdExcluir = nullptr,
                *cmdfechar = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void build();
    void showRecord();
    void takeFields();
    void syncState();
    void fillLists();
    void fillMunicipalities();
    void runSearch();

    Tdmclientes m_customers;
    TfrmClienteVAREJORules m_rules;
    PostalCodeLookup m_postal;
    QList<QWidget*> m_recordFields;
    bool m_showing = false;
    int m_previousTab = 0;
};
