#pragma once
// The quick customer register ("CADASTRO  DE  CLIENTES"): a thin window over
// TfrmCadastroSimplesClienteRules.
#include "backoffice/registers/TfrmCadastroSimplesClienteRules.h"

#include <QDialog>
#include <QMap>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class TfrmCadastroSimplesCliente : public QDialog {
    Q_OBJECT
public:
    // operation 0: a new customer; 1: the customer of that code.
    TfrmCadastroSimplesCliente(TNucleo& nucleo, Tdmclientes& customers, int operation, const QString& customerCode,
                               QWidget* parent = nullptr);
    TfrmCadastroSimplesClienteRules& rules() { return m_rules; }

    // The text boxes by column; the lists.
    QMap<QString, QLineEdit*> boxes;
    QComboBox *cbPais = nullptr, *cbUF = nullptr, *cbCidade = nullptr, *cbAtendente = nullptr, *cbEmpresa = nullptr;
    QWidget* pnlConvenio = nullptr;
    QPushButton *btnConfirmar = nullptr, *btnCancelar = nullptr;
    QLabel* lblEmail = nullptr;   // its click opens the cities of the auxiliary registers

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void reject() override;

private:
    void confirmar();
    void fillCities();

    TNucleo& m_nucleo;
    TfrmCadastroSimplesClienteRules m_rules;
};

// The quick register as the identification opens it: true when confirmed.
bool OpenQuickCustomerRegister(TNucleo& nucleo, Tdmclientes& customers, int operation, const QString& customerCode,
                               QWidget* parent = nullptr);
