/*
 * Checks a technician's name and password along one of two paths: the support account against the
 * code of the day, any other name against the user table and then its profile's right. On success
 * both paths hand the upper-cased name to the nucleus and raise the flag behind accepted().
 */
#include "programs/config/TechnicianLogin.h"

#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/access/PasswordHash.h"
#include "core/access/UserPassword.h"

namespace config {

TechnicianLogin::TechnicianLogin(TNucleo& nucleo) : m_nucleo(nucleo) {}

TechnicianLogin::Result TechnicianLogin::ValidaLogin(const QString& user, const QString& password)
{
    const QString name = user.toUpper();
    if (name == QStringLiteral("ADMIN")) {
        // without a support secret on this installation there is no code of the day
        const QString daily = m_nucleo.BuildDailySupportPassword();
        // Emptiness is tested first, so an empty password cannot equal an absent code.
        m_accepted = !daily.isEmpty() && passwordhash::sameSecret(password, daily);
        if (m_accepted)
            m_nucleo.SetUserName(name);
        return m_accepted ? Result::Accepted : Result::WrongPassword;
    }
    login::StoredUser stored;
    switch (login::CheckUserPassword(m_nucleo.conexao().GetAdoConnection(), name, password, stored)) {
    case login::PasswordCheck::Match:
        break;
    case login::PasswordCheck::NoPassword:
        return Result::NoPassword;
    case login::PasswordCheck::UnknownUser:
    case login::PasswordCheck::WrongPassword:
        return Result::WrongPassword;
    }
    // Uses the profile code CheckUserPassword left in stored, so it can only follow a match.
    if (!m_nucleo.conexao().CheckAccessRight(kConfigRight, stored.profileCode, false))
        return Result::NoRight;
    m_accepted = true;
    m_nucleo.SetUserName(name);
    return Result::Accepted;
}

} // namespace config
