#pragma once
// The user form ("Usuários do Sistema"): login name, profile and discount
// of one user. The rules are UserEditor's.
#include "core/access/UserRules.h"
#include "core/forms/ui/TfrmPadraoComum.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class TfrmUsuarios : public TfrmPadraoDlg {
    Q_OBJECT
public:
    // mode 2 adds a user, mode 3 edits the named one
    TfrmUsuarios(TdtmSenhas& dtm, int mode, const QString& user = QString(), QWidget* parent = nullptr);
    void SetModuleAndUser(const QString& system, const QString& user);

    UserEditor& rules() { return m_rules; }

    QLineEdit* edtLogin = nullptr;
    QComboBox* cmbPerfil = nullptr;
    QLineEdit* edtDesconto = nullptr;
    QPushButton* btnPerfil = nullptr;
    QPushButton* cmdConfirmar = nullptr;
    QPushButton* cmdCancelar = nullptr;

public slots:
    void cmdConfirmarClick();
    void cmdCancelarClick();
    void btnPerfilClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void fillProfiles();
    void fromForm();

    TdtmSenhas& m_dtm;
    UserEditor m_rules;
    QString m_system;
    QString m_user;
};
