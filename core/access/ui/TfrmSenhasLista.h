#pragma once
// The user list ("LISTA DE USUÁRIOS"): Insert adds a user (and asks its
// password at once), F2 edits, F3 sets the password, F4 opens the profiles,
// Delete removes the selected user.
// It owns the data module of the user screens while it is open.
#include "core/access/TdtmSenhas.h"
#include "core/forms/ui/TfrmPadraoLista.h"

class TfrmSenhasLista : public TfrmPadraoLista {
    Q_OBJECT
public:
    explicit TfrmSenhasLista(QSqlDatabase db, QWidget* parent = nullptr);
    void SetModuleAndUser(const QString& system, const QString& user);

    TdtmSenhas& dtm() { return m_dtm; }
    // SE_NOMOPE of the selected row (empty when none).
    QString selectedUser() const;

    void insertUser();
    void editUser();
    void changePassword();
    void openProfiles();
    void deleteUser();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void reopen();
    // The password dialog of that user.
    void askPassword(const QString& name);

    TdtmSenhas m_dtm;
    QString m_system;
    QString m_user;
};
