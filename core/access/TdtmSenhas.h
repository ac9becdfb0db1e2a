#pragma once
// The data module of the user register: the user list, the profiles, the
// user rows and the deletions of users and profiles. One instance while the
// user list is open (TdtmSenhas::instance()); the user, password and profile
// screens work on it. Every value travels as a bound parameter.
#include "core/Money.h"

#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QString>

#include <optional>

// The user list: USUÁRIO, PERFIL, DESCONTO (shown with two decimals).
class UserListModel : public QSqlQueryModel {
    Q_OBJECT
public:
    using QSqlQueryModel::QSqlQueryModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

struct UserRow {
    QString name;          // SE_NOMOPE
    QString profileCode;   // CodPerfil
    Money discount;        // Desconto
};

class TdtmSenhas {
public:
    explicit TdtmSenhas(QSqlDatabase db);
    ~TdtmSenhas();
    TdtmSenhas(const TdtmSenhas&) = delete;
    TdtmSenhas& operator=(const TdtmSenhas&) = delete;

    static TdtmSenhas* instance();
    QSqlDatabase database() const { return m_db; }

    // Users whose profile exists, by name (columns SE_NOMOPE, NomePerfil,
    // Desconto, CodPerfil).
    UserListModel& qrySenhas() { return m_senhas; }
    const UserListModel& qrySenhas() const { return m_senhas; }
    void OpenUsers();
    // Profiles by code (CodPerfil, NomePerfil, dtInserido).
    QSqlQueryModel& qryPerfil() { return m_perfil; }
    const QSqlQueryModel& qryPerfil() const { return m_perfil; }
    // Reopens the profiles and returns their count.
    int RefreshProfiles();
    // The row of the profile code in qryPerfil, or -1.
    int ProfileRow(const QString& code) const;

    void DeleteUser(const QString& name);
    void DeleteProfile(const QString& code);
    bool UserExists(const QString& name);
    bool ProfileNameExists(const QString& name);
    // True when a profile other than exceptCode has the name.
    bool ProfileNameExists(const QString& name, const QString& exceptCode);
    // Highest code plus one, "000" format (non-numeric or none: 0); the
    // profile editor checks it again under the counter lock when it posts.
    QString NextProfileCode();

    QString GetCurrentProfile() const { return m_currentProfile; }
    void SetCurrentProfile(const QString& code) { m_currentProfile = code; }

    // The editable user rows.
    std::optional<UserRow> LoadUser(const QString& name);
    void InsertUser(const UserRow& row);
    // Writes the row over the user named oldName (the name may change).
    void UpdateUser(const QString& oldName, const UserRow& row);
    // Stores the password hash of the user.
    void SetPasswordHash(const QString& name, const QString& hash);

private:
    QSqlDatabase m_db;
    UserListModel m_senhas;
    QSqlQueryModel m_perfil;
    QString m_currentProfile;
};
