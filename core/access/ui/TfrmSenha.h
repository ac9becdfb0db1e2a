/*
 * Declares a dialog whose user is fixed at construction, while its password rules sit in a member.
 */
#pragma once
// The password dialog ("Muda Senha") of one user.
#include "core/access/UserRules.h"
#include "core/forms/ui/TfrmPadraoComum.h"

class QLineEdit;
class QPushButton;

class TfrmSenha : public TfrmPadraoDlg {
    Q_OBJECT
public:
    TfrmSenha(TdtmSenhas& dtm, const QString& user, QWidget* parent = nullptr);
    // Goes straight to the rules, as the dialog keeps no copy; call it before exec so that Confirm
    // has the values.
    void SetModuleAndUser(const QString& system, const QString& user) { m_rules.SetModuleAndUser(system, user); }

    QLineEdit* edtNova = nullptr;
    QLineEdit* edtConfirma = nullptr;
    QPushButton* cmdConfirmar = nullptr;

public slots:
    void cmdConfirmarClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    PasswordChange m_rules;
};
