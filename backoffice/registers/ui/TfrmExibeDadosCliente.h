#pragma once
// The customer data display ("HISTÓRICO DO CLIENTE"): a thin read-only
// window over TfrmExibeDadosClienteRules.

#include "backoffice/registers/TfrmExibeDadosClienteRules.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;
class TNucleo;

class TfrmExibeDadosCliente : public QDialog {
    Q_OBJECT
public:
    TfrmExibeDadosCliente(TNucleo& nucleo, const TfrmExibeDadosClienteRules::Customer& customer, QWidget* parent = nullptr);

    TfrmExibeDadosClienteRules& rules() { return m_rules; }

    QLabel *lblNome = nullptr, *lblEndereco = nullptr, *lblReferencia = nullptr, *lblBairro = nullptr, *lblSaldoBonus = nullptr,
           *lblSaldoConvenio = nullptr, *lblSaldoCrediario = nullptr, *lblUltimaData = nullptr, *lblUltimaIdade = nullptr,
           *lblUltimaValor = nullptr, *lblUltimaItens = nullptr, *lblUltimaUnidades = nullptr, *lblMediaValor = nullptr,
           *lblMediaUnidades = nullptr, *lblFrequencia = nullptr, *lblTituloGrade = nullptr;
    QTableWidget *grdItens = nullptr, *grdPagamentos = nullptr;
    QPushButton* cmdOk = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void showData();

    TfrmExibeDadosClienteRules m_rules;
    TfrmExibeDadosClienteRules::Customer m_customer;
    bool m_showing = false;
};
