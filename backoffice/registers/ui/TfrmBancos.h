/*
 * Declares the bank register window, which overrides the base form's button and display hooks and
 * leaves the register's logic to the rules object it owns.
 */
#pragma once
// "CADASTRO BANCÁRIO": the bank register on the base register form.

#include "backoffice/registers/TdtmBancos.h"
#include "backoffice/registers/ui/FamilyForm.h"

class QLineEdit;

class TfrmBancos : public FamilyForm {
    Q_OBJECT
public:
    TfrmBancos(TNucleo& nucleo, QWidget* parent = nullptr);

    // Static like the rules' own setter, so it can be called before any window exists.
    static void SetModuleAndUser(const QString& module, const QString& user) { TfrmBancosRules::SetModuleAndUser(module, user); }

    QLineEdit* edtCodBan = nullptr;
    QLineEdit* edtDesBan = nullptr;

    void btnNovoClick() override;
    void btnEditarClick() override;
    void btnCancelarClick() override;
    void btnConfirmarClick() override;

protected:
    void FormShow() override;
    void ShowRecord() override;

private:
    void SetEditState(bool on);

    TfrmBancosRules m_rules;
};
