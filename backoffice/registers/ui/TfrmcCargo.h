#pragma once
// "CADASTRO DE CARGOS": the job-role register on the base register form.

#include "backoffice/registers/TdtmCargo.h"
#include "core/forms/ui/TfrmPadrao.h"

class QLineEdit;
class RegisterListModel;

class TfrmcCargo : public TfrmPadrao {
    Q_OBJECT
public:
    TfrmcCargo(TNucleo& nucleo, QWidget* parent = nullptr);

    static void SetModuleAndUser(const QString& module, const QString& user) { TfrmcCargoRules::SetModuleAndUser(module, user); }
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

private:
    void ShowRecord();
    void SetEditState(bool on);
    void reloadAndShow();

    TfrmcCargoRules m_rules;
    RegisterListModel* m_model = nullptr;
};
