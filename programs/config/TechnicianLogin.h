#pragma once
// The technician login of the configuration program: the support account
// "ADMIN" with the code of the day, or a user of the user table whose
// password matches and whose profile holds the right "ConfigAcessar".
// There is no built-in technician password.

#include <QString>

class TNucleo;

namespace config {

inline const QString kConfigRight = QStringLiteral("ConfigAcessar");

class TechnicianLogin {
public:
    enum class Result { Accepted, WrongPassword, NoPassword, NoRight };

    explicit TechnicianLogin(TNucleo& nucleo);

    // The name is compared in upper case, the password exactly as typed.
    Result ValidaLogin(const QString& user, const QString& password);
    bool accepted() const { return m_accepted; }
    void reset() { m_accepted = false; }

    static QString WrongText() { return QStringLiteral("Usuário ou senha incorretos"); }

private:
    TNucleo& m_nucleo;
    bool m_accepted = false;
};

} // namespace config
