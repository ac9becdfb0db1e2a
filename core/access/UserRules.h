#pragma once
// The rules of the user form and the password dialog, without a window.
#include "core/Money.h"

#include <QString>

class TdtmSenhas;

// TfrmUsuarios: adds (mode 2) or edits (mode 3) one row of Senhas.
class UserEditor {
public:
    enum Mode { Insert = 2, Edit = 3 };
    enum class Field { None, Name, Profile, Discount };

    UserEditor(TdtmSenhas& dtm, int mode, const QString& user = QString());

    void SetModuleAndUser(const QString& system, const QString& user);

    // Loads the row (edit mode) or starts an empty one (insert mode) and
    // remembers the name at opening.
    void FormShow();

    QString name;
    QString profileCode;
    QString discountText;

    int mode() const { return m_mode; }
    QString nameAtOpening() const { return m_nameAtOpening; }

    // Leaving the name: "ADMIN" keeps its name (warning, then the name is
    // set back). False when the name was set back.
    bool LeaveName();
    // Leaving the discount: false (and the error box) when the text is no
    // amount.
    bool LeaveDiscount();
    // Validates and writes the row, then the audit row. Returns the field
    // a message was shown for, or Field::None when saved.
    Field Confirm();

    static QString adminName() { return QStringLiteral("ADMIN"); }

private:
    TdtmSenhas& m_dtm;
    int m_mode;
    QString m_user;
    QString m_nameAtOpening;
    QString m_system;
    QString m_operator;
};

// TfrmSenha: sets the password of one user.
class PasswordChange {
public:
    PasswordChange(TdtmSenhas& dtm, const QString& user) : m_dtm(dtm), m_user(user) {}
    void SetModuleAndUser(const QString& system, const QString& user);

    // the dialog's fields take at most six characters
    static constexpr int kMaxLength = 6;

    // Both texts must be equal ("Senhas diferentes" otherwise); the hash of
    // the new password is stored and the audit row written.
    bool Confirm(const QString& nova, const QString& confirma);

private:
    TdtmSenhas& m_dtm;
    QString m_user;
    QString m_system;
    QString m_operator;
};

namespace userlist {
// Delete in the user list: after Yes to "Deseja Excluir Usuário?", the
// audit row and the deletion of the user and of its right rows. True when
// deleted.
bool DeleteUser(TdtmSenhas& dtm, const QString& name, const QString& system, const QString& user);
} // namespace userlist
