/*
 * Decides the outcome of one operator login asked for by a guarded console action and leaves it in
 * the ConsoleAccess it shares with the console. FormShow clears the flags, then Ok takes the
 * support path or the stored-user path and fills in name, level, discount limit and flags, or
 * Cancel ends the request. The requester has to set rightKey and mode beforehand, because Ok and
 * Cancel read them.
 */
#include "nfce/NFCeLogin.h"

#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "core/access/LoginController.h"
#include "core/access/UserPassword.h"
#include "nfce/NFCeConsole.h"

using namespace Qt::StringLiterals;

namespace nfce {

TfrmLoginNFCeRules::TfrmLoginNFCeRules(TNucleo& nucleo, ConsoleAccess& access) : m_nucleo(nucleo), m_access(access) {}

void TfrmLoginNFCeRules::FormShow()
{
    // Cleared before anything is typed, so a grant left by an earlier request cannot pass as the
    // answer to this one.
    m_access.accessGranted = false;
    m_access.loginResult = false;
}

QString TfrmLoginNFCeRules::statusText() const
{
    return LoginController(m_nucleo).statusText();
}

TfrmLoginNFCeRules::Result TfrmLoginNFCeRules::Ok(const QString& typedName, const QString& password)
{
    const QString name = typedName.toUpper();
    // The comparison uses the upper-cased name, so "admin" also comes here and is never looked up
    // among the stored users.
    if (name == supportName()) {
        // the support login: today's support password of the installation
        if (!LoginController::IsSupportPassword(m_nucleo, password)) {
            prompts::error(u"Senha Inválida!"_s, Tmsn::defaultCaption());
            return Result{false, false, true, Focus::Password};
        }
        m_access.userName = name;
        m_nucleo.SetUserName(name);
        m_access.userLevel = 10;
        m_access.discountLimit = Money::fromUnits(100);
        m_access.accessGranted = true;
        m_access.loginResult = true;
        return Result{true, false, false, Focus::Password};
    }
    login::StoredUser user;
    const login::PasswordCheck check = login::CheckUserPassword(m_nucleo.conexao().GetAdoConnection(), name, password, user);
    if (check == login::PasswordCheck::UnknownUser) {
        prompts::info(u"Usuário Não Cadastrado!"_s, Tmsn::defaultCaption());
        return Result{false, true, true, Focus::Name};
    }
    if (check == login::PasswordCheck::NoPassword) {
        prompts::info(login::NoPasswordText(), Tmsn::defaultCaption());
        return Result{false, true, true, Focus::Name};
    }
    if (check == login::PasswordCheck::WrongPassword) {
        prompts::info(u"Senha Inválida!"_s, Tmsn::defaultCaption());
        m_access.accessGranted = false;
        m_access.loginResult = false;
        return Result{true, false, true, Focus::Password};
    }
    m_access.userLevel = user.level;
    m_access.discountLimit = user.discountLimit;
    m_access.userName = name;
    m_nucleo.SetUserName(name);
    // Name, level and discount limit are already written here, so a user with the right password
    // but without the right is refused by the flags alone.
    const bool granted = m_nucleo.conexao().CheckAccessRight(m_access.rightKey, user.profileCode, false);
    m_access.accessGranted = granted;
    m_access.loginResult = granted;
    return Result{true, false, false, Focus::Password};
}

void TfrmLoginNFCeRules::Cancel()
{
    m_access.accessGranted = false;
    m_access.loginResult = false;
    if (m_access.mode == 1)
        m_nucleo.RequestTermination();
}

} // namespace nfce
