/*
 * Declares the job-role register, which pairs two line boxes with a rules object it owns. The
 * button overrides drive those rules, and SetEditState() switches the form between viewing and
 * typing.
 */
#pragma once
// "CADASTRO DE CARGOS": the job-role register on the base register form.

#include "backoffice/registers/TdtmCargo.h"
#include "backoffice/registers/ui/FamilyForm.h"

class QLineEdit;

class TfrmcCargo : public FamilyForm {
    Q_OBJECT
public:
    TfrmcCargo(TNucleo& nucleo, QWidget* parent = nullptr);

    static void SetModuleAndUser(const QString& module, const QString& user) { TfrmcCargoRules::SetModuleAndUser(module, user); }
    // Gives callers the concrete rules type, by reference to the form's own object.
    TfrmcCargoRules& cargoRules() { return m_rules; }

    QLineEdit* txtCODCAR = nullptr;
    QLineEdit* txtDESCAR = nullptr;

    void btnNovoClick() override;
    void btnEditarClick() override;
    void btnCancelarClick() override;
    void btnConfirmarClick() override;
    void btnExcluirClick() override;

protected:
    void FormShow() override;
    void ShowRecord() override;

private:
    void SetEditState(bool on);

    TfrmcCargoRules m_rules;
};
