/*
 * Declares the modal vehicle dialog and the function that runs it. The dialog owns its rules
 * object but borrows the vehicle module, and both work on that same module. The private helpers
 * carry values from the boxes to the rules and bring the cursor to a refused field.
 */
#pragma once
// The vehicle form ("VEÍCULO"): a thin window over TfrmVeiculoClienteRules.
#include "backoffice/registers/TfrmVeiculoClienteRules.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TdmVeiculo;

class TfrmVeiculoCliente : public QDialog {
    Q_OBJECT
public:
    TfrmVeiculoCliente(TNucleo& nucleo, TdmVeiculo& module, const QString& customerCode, QWidget* parent = nullptr);
    // Hands out the dialog's own rules object; the reference is dead once the dialog is destroyed.
    TfrmVeiculoClienteRules& rules() { return m_rules; }

    QRadioButton *rbAntigo = nullptr, *rbMercosul = nullptr;
    QLineEdit *txtPlaca = nullptr, *txtMarca = nullptr, *txtModelo = nullptr, *txtPotencia = nullptr, *txtCor = nullptr,
              *txtCombustivel = nullptr, *txtAnoModelo = nullptr, *txtAnoFab = nullptr, *txtAro = nullptr;
    QComboBox* cbUF = nullptr;
    QPushButton *btnSalvar = nullptr, *btnSair = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void applyMask();
    void toRules();
    void focusField(TfrmVeiculoClienteRules::Field f);
    void salvar();

    TdmVeiculo& module() { return m_module; }

    // A borrowed reference: the module must outlive the dialog.
    TdmVeiculo& m_module;
    TfrmVeiculoClienteRules m_rules;
};

// Creates the vehicle form on the module's mode, shows it modally and frees it.
void ShowVehicleForm(TNucleo& nucleo, TdmVeiculo& module, const QString& customerCode, QWidget* parent = nullptr);
