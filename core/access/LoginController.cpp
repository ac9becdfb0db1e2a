/*
 * Decides a login or an authorisation request and records the outcome in login::session() and the
 * audit log. Ok sends the support name to supportLogin and checks other names with
 * login::CheckUserPassword; it then branches on the program (sale or back office) and on
 * startup(). In this class only a start-up login overwrites the session's user, level and profile.
 * FormShow has to run before an attempt, because the session outlives the dialog and would still
 * carry the previous answer. The returned Result tells the dialog whether to close, what to clear
 * and where to put the focus.
 */
#include "core/access/LoginController.h"

#include "core/Db.h"
#include "core/Money.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "core/access/AuditLog.h"
#include "core/access/LoginHost.h"
#include "core/access/LoginSession.h"
#include "core/access/PasswordHash.h"
#include "core/access/UserPassword.h"

#include <QDateTime>
#include <QDir>
#include <QSqlDatabase>


namespace {

const QString kSupportProfileName = QStringLiteral("SUPORTE TI");
constexpr int kSupportLevel = 10;

bool isSaleProgram(const QString& system)
{
    return system == u"ATENDIMENTO" || system == u"CAIXA" || system == u"TACTIVO";
}

void box(Prompt::Icon icon, const QString& text)
{
    Prompt p;
    p.icon = icon;
    p.buttons = Prompt::Buttons::Ok;
    p.caption = Tmsn::defaultCaption();
    p.text = text;
    prompts::ask(p);
}

// The sale screen's user and opening labels.
void fillSaleScreenLabels(const QString& system, const QString& user)
{
    login::LoginHost* host = login::host();
    if (!host)
        return;
    // The till shows the date and hour of the open shift, fetched from the host; the other
    // programs show the current time.
    if (system == u"CAIXA")
        host->setSaleScreenLabels(user, host->openCashierSessionField(2) + QLatin1Char(' ') + host->openCashierSessionField(3));
    else
        host->setSaleScreenLabels(QStringLiteral("Usuário: ") + user,
                                  QStringLiteral("Abertura: ") + QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
}

} // namespace

LoginController::LoginController(TNucleo& nucleo) : m_nucleo(nucleo) {}

QString LoginController::refusalText()
{
    return QStringLiteral("VOCÊ NÃO POSSUI AUTORIZAÇÃO PARA ACESSAR ESTE RECURSO!!!\r\n\r\n"
                          "FAVOR CONTACTAR IMEDIATAMENTE UM RESPONSÁVEL, OU EM\r\n"
                          "CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO.");
}

bool LoginController::startup() const
{
    return login::session().openingMode == 1;
}

void LoginController::FormShow()
{
    m_loggedIn = false;
    login::session().accessGranted = false;
}

QString LoginController::statusText() const
{
    const Tconexao& c = m_nucleo.conexao();
    if (c.GetEngine() != db::Engine::SQLite)
        return QStringLiteral("Conectado a: ") + c.GetServerName();
    QString file;
    // contains() comes first because database() on an unregistered name gives an invalid
    // connection and a warning; the false keeps this label from opening a closed connection.
    if (QSqlDatabase::contains(Tconexao::mainConnectionName()))
        file = QSqlDatabase::database(Tconexao::mainConnectionName(), false).databaseName();
    // With no registered connection, or one without a file name, the name held by Tconexao is
    // shown instead.
    if (file.isEmpty())
        file = c.GetDatabaseName();
    return QStringLiteral("Conectado a: ") + QDir::toNativeSeparators(file);
}

void LoginController::log(const QString& user, const QString& text)
{
    const login::Session& s = login::session();
    QString line = text;
    // an authorisation request names the session's user beside the
    // supervisor who typed the password
    if (!startup())
        line += QStringLiteral(" (Usuário da sessão: ") + s.userName + QLatin1Char(')');
    audit::write(s.systemName, user, line);
}

// Relies on m_checkedDiscountLimit, which Ok and supportLogin set for the person just checked
// before they get here; calling it earlier would hand out the previous person's limit.
void LoginController::granted(const QString& user, const QString& suffix)
{
    login::Session& s = login::session();
    s.accessGranted = true;
    s.authoriserDiscountLimit = m_checkedDiscountLimit;
    m_loggedIn = true;
    log(user, QStringLiteral("Acesso a recurso ") + s.loginPurpose + QStringLiteral(" Autorizado") + suffix);
}

// Leaves authoriserDiscountLimit and m_loggedIn untouched, so a refused request does not disturb
// the limit already in force.
void LoginController::refused(const QString& user)
{
    login::Session& s = login::session();
    s.accessGranted = false;
    log(user, QStringLiteral("Acesso a recurso ") + s.loginPurpose + QStringLiteral(" Negado!"));
}

void LoginController::showRefusal()
{
    box(Prompt::Icon::Warning, refusalText());
}

bool LoginController::IsSupportPassword(TNucleo& nucleo, const QString& password)
{
    // no support secret on this installation: no support login
    const QString daily = nucleo.BuildDailySupportPassword();
    // sameSecret finds two empty texts equal, so without the emptiness test an empty typed
    // password would pass when there is no daily password.
    return !daily.isEmpty() && passwordhash::sameSecret(password, daily);
}

LoginController::Result LoginController::supportLogin(const QString& password)
{
    login::Session& s = login::session();
    if (!IsSupportPassword(m_nucleo, password)) {
        box(Prompt::Icon::Error, QStringLiteral("Senha Inválida!"));
        return Result{false, false, true, Focus::Password};
    }
    const QString name = supportName();
    s.authoriserName = name;
    // The limit is a percentage, so 100 lets support authorise a full discount.
    m_checkedDiscountLimit = Money::fromUnits(100);
    if (startup()) {
        s.userName = name;
        m_nucleo.SetUserName(name);
        s.userLevel = kSupportLevel;
        s.discountLimit = Money::fromUnits(100);
        s.authoriserDiscountLimit = s.discountLimit;
        s.profileCode = QStringLiteral("000");
        s.profileName = kSupportProfileName;
        m_loggedIn = true;
    }
    log(name, QStringLiteral("Solicitação de Acesso a recurso ") + s.loginPurpose);

    // Support has level 10, so a request requiring 10 is granted and one requiring 11 is refused.
    auto compareLevels = [&] {
        if (kSupportLevel < s.requiredLevel)
            refused(name);
        else
            granted(name);
    };
    if (isSaleProgram(s.systemName)) {
        if (startup()) {
            login::LoginHost* host = login::host();
            if (host && host->saleScreenAccess(kSupportLevel, kSupportProfileName, name)) {
                fillSaleScreenLabels(s.systemName, name);
                granted(name);
            } else {
                showRefusal();
                refused(name);
            }
        } else {
            compareLevels();
        }
    } else if (startup()) {
        if (login::LoginHost* host = login::host())
            host->setMainStatusText(QStringLiteral(".:::. Usuário: ") + name + QStringLiteral(" .:::. Perfil: SUPORTE TI")
                                    + QStringLiteral(" .:::. Abertura: ")
                                    + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                                    + QStringLiteral(" .:::."));
    } else {
        compareLevels();
    }
    return Result{true, false, false, Focus::Password};
}

LoginController::Result LoginController::Ok(const QString& typedName, const QString& password)
{
    login::Session& s = login::session();
    // Upper-casing first makes "admin" match the support name. That name goes to supportLogin and
    // is not looked up in the user table; other names are looked up in upper case.
    const QString name = typedName.toUpper();
    if (name == supportName())
        return supportLogin(password);

    login::StoredUser user;
    const login::PasswordCheck check = login::CheckUserPassword(m_nucleo.conexao().GetAdoConnection(), name, password, user);
    if (check == login::PasswordCheck::UnknownUser) {
        box(Prompt::Icon::Information, QStringLiteral("Usuário Não Cadastrado!"));
        return Result{false, true, true, Focus::Name};
    }
    if (check == login::PasswordCheck::WrongPassword) {
        box(Prompt::Icon::Information, QStringLiteral("Senha Inválida!"));
        // The name is kept so that only the password has to be typed again; the other two failures
        // clear both and return to the name.
        return Result{false, false, true, Focus::Password};
    }
    if (check == login::PasswordCheck::NoPassword) {
        box(Prompt::Icon::Information, login::NoPasswordText());
        return Result{false, true, true, Focus::Name};
    }

    const QString profileName = user.profileName;
    const int level = user.level;
    const QString profile = user.profileCode;
    const int soma = user.soma;
    // Set before the right check, so it names the person whose password passed even when the
    // request is then refused.
    s.authoriserName = name;
    m_checkedDiscountLimit = user.discountLimit;
    if (startup()) {
        s.userLevel = level;
        s.discountLimit = user.discountLimit;
        s.authoriserDiscountLimit = user.discountLimit;
        s.profileCode = profile;
        s.profileName = profileName;
        s.userName = name;
        m_nucleo.SetUserName(name);
    }
    // Written before the right check, so the request row comes ahead of any granted or refused row
    // in the audit log.
    log(name, QStringLiteral("Solicitação de Acesso a recurso ") + s.loginPurpose);

    if (isSaleProgram(s.systemName)) {
        if (m_nucleo.conexao().CheckAccessRight(s.loginPurpose, profile, true)) {
            if (startup())
                fillSaleScreenLabels(s.systemName, name);
            // The empty suffix drops the default exclamation mark: the row ends in "Autorizado"
            // here and in "Autorizado!" for a back-office request.
            granted(name, QString());
        } else {
            showRefusal();
            refused(name);
        }
    } else if (startup()) {
        // any registered user with the right password opens the back office
        if (login::LoginHost* host = login::host())
            host->mainMenuAccess(level, soma, profileName, name);
        m_loggedIn = true;
    } else if (m_nucleo.conexao().CheckAccessRight(s.loginPurpose, profile, true)) {
        granted(name);
    } else {
        s.accessGranted = false;
        showRefusal();
        refused(name);
    }
    // After a refused right the dialog closes too, so close alone does not mean that access was
    // granted.
    return Result{true, false, false, Focus::Password};
}

void LoginController::Cancel()
{
    login::session().accessGranted = false;
    if (startup())
        m_nucleo.RequestTermination();
}
