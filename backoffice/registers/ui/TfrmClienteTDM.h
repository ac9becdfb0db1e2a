/*
 * Holds a customer dialog's widgets together with the two objects behind them, a customers object
 * and a rules object, both owned by value. What a caller sets, the customer code and the mode,
 * goes straight through to the rules, and the code of a newly saved customer is read back from the
 * same place. The window keeps no copy of these values, so the rules object is the one source for
 * them.
 */
#pragma once
// The reduced customer register ("CADASTRO DE CRIANÇAS", customer-form
// type 1): a thin window over TfrmClienteTDMRules.

#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/TfrmClienteTDMRules.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTextEdit;
class TNucleo;

class TfrmClienteTDM : public QDialog {
    Q_OBJECT
    // the code of the customer saved as a new one; empty when none
    Q_PROPERTY(QString insertedCode READ insertedCode)
public:
    TfrmClienteTDM(TNucleo& nucleo, const QString& system, const QString& user, const QString& profile, QWidget* parent = nullptr);

    // This and SetMode pass the value on to the rules and touch no widget, so neither call
    // refreshes the boxes by itself.
    void SetCustomerCode(const QString& code) { m_rules.SetCustomerCode(code); }
    void SetMode(TfrmClienteVAREJORules::Mode mode) { m_rules.SetMode(mode); }
    // The reference points into the dialog and ends with it.
    TfrmClienteTDMRules& rules() { return m_rules; }
    QString insertedCode() const { return m_rules.insertedCode(); }

    QLineEdit *txtCodigo = nullptr, *txtNome = nullptr, *txtResponsavel = nullptr, *txtcpf = nullptr, *txtFone1 = nullptr,
              *txtFone2 = nullptr, *txtEmail = nullptr, *txtDia = nullptr, *txtMes = nullptr, *txtAno = nullptr,
              *txtDtaInativo = nullptr, *txtMotivoInativo = nullptr, *txtDtacad = nullptr, *txtDtaatu = nullptr,
              *txtPesquisa = nullptr;
    QCheckBox* chkInativo = nullptr;
    QTextEdit* txtObs = nullptr;
    QComboBox* cbPesquisa = nullptr;
    QTabWidget* tabs = nullptr;
    QWidget *tabDados = nullptr, *tabCompras = nullptr, *tabConsulta = nullptr;
    QTableWidget *grdCompras = nullptr, *grdPesquisa = nullptr;
    QLabel* lblSaldos[3][3] = {};
    QLabel* lblSaldoTotal = nullptr;
    QPushButton *cmdPrimeiro = nullptr, *cmdAnterior = nullptr, *cmdProximo = nullptr, *cmdUltimo = nullptr;
    QPushButton *cmdnovo = nullptr, *cmdeditar = nullptr, *cmdSalvar = nullptr, *cmdCancelar = nullptr, *cmdExcluir = nullptr,
                *cmdfechar = nullptr, *cmdItens = nullptr, *cmdFormasPagto = nullptr, *cmdVencimentos = nullptr,
                *cmdReimpressao = nullptr;

    // F2 (items) and F3 (payments) of the purchases row: the sales screens' views.
    void openPurchase(bool payments);
    void reprintPurchase();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    void showRecord();
    void takeFields();
    void syncState();
    void showPurchases();
    void runSearch();
    void afterMove();

    // Declared before m_rules on purpose to keep: members are constructed in this order and
    // destroyed in reverse, so the rules may hold a reference to it for their whole life.
    Tdmclientes m_customers;
    TfrmClienteTDMRules m_rules;
    bool m_showing = false;
};
