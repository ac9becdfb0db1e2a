// The login rules: start-up login, wrong passwords and unknown users, the support
// account, authorisation requests by a supervisor (the session stays), the
// right checks with their boxes, the till programs, Cancel, and the dialog
// driven offscreen.

#include "core/access/tests/LoginFixture.h"

#include "core/access/UserPassword.h"

using namespace Qt::StringLiterals;

// Runs the plain start-up path with the name typed in lower case. The session must hold it in
// upper case, and the core object must report the same user.
TEST_F(Login, AUserWithItsPasswordOpensTheBackOffice)
{
    startup();
    LoginController c(nucleo());
    c.FormShow();
    EXPECT_EQ(c.statusText(), connectedTo());
    const auto r = c.Ok(u"caixa1"_s, u"Caixa1"_s);
    EXPECT_TRUE(r.close);
    EXPECT_TRUE(c.loggedIn());
    EXPECT_TRUE(responder->shown().isEmpty());
    const login::Session& s = login::session();
    EXPECT_EQ(s.userName, u"CAIXA1");
    EXPECT_EQ(nucleo().GetUserName(), u"CAIXA1");
    EXPECT_EQ(s.userLevel, 3);
    // The 12.50 that addUser gives each user.
    EXPECT_EQ(s.discountLimit, Money::fromCents(1250));
    EXPECT_EQ(s.profileCode, u"001");
    // In order: level 3 from the fixture, 7 from SE_SOMA, the profile name and the user name. List
    // equality also proves that the menu was asked for once and the sale screen not at all.
    EXPECT_EQ(host.calls, QStringList{u"menu 3 7 CAIXA CAIXA1"_s});
    // A start-up login for the opening purpose leaves the request row alone, with no second row
    // about an authorisation.
    EXPECT_EQ(auditRows(), QStringList{u"CAIXA1|Solicitação de Acesso a recurso Abertura do Sistema"_s});
}

// Sends every kind of refusal through one controller, so each case also shows that the refusals
// before it left no state behind. The last part logs in on that same controller.
TEST_F(Login, WrongPasswordsAndUnknownUsersKeepTheDialogOpen)
{
    addUser(u"ORFAO"_s, u"099"_s);   // a profile that does not exist
    addUser(u"NOVO"_s, u"001"_s);    // never given a password
    // The text is empty but its address is not null, so addUser stores a hash of the empty text.
    // NOVO above has no stored hash at all.
    const QString none;
    addUser(u"VAZIO"_s, u"001"_s, &none);   // given an empty one
    db::exec(db(), u"insert into senhas (se_Nomope, SE_NSENHA, CodPerfil) values ('LEGADO', 'texto-antigo', '001')"_s);
    // clearName and focus go together: a wrong password keeps the name and returns to the password
    // field, while an unknown user or one without a password has the name cleared and focused.
    struct Case {
        QString name;
        QString password;
        QString message;
        bool clearName;
        LoginController::Focus focus;
    };
    using F = LoginController::Focus;
    // VAZIO gives two results: the empty text verifies against its hash and is then refused as no
    // password, while "x" fails the verification and is a wrong password. NOVO never reaches the
    // verification, so both of its lines give the same message. The name with quotes is an
    // ordinary unknown user because it travels as a bound value.
    const Case cases[] = {
        {u"CAIXA1"_s, u"caixa1"_s, u"Senha Inválida!"_s, false, F::Password},   // case matters
        {u"CAIXA1"_s, u""_s, u"Senha Inválida!"_s, false, F::Password},
        {u"CAIXA1"_s, u"Caixa1 "_s, u"Senha Inválida!"_s, false, F::Password},
        // a user without a password is refused whatever is typed, naming why
        {u"NOVO"_s, u"x"_s, login::NoPasswordText(), true, F::Name},
        {u"NOVO"_s, u""_s, login::NoPasswordText(), true, F::Name},
        {u"vazio"_s, u""_s, login::NoPasswordText(), true, F::Name},
        {u"VAZIO"_s, u"x"_s, u"Senha Inválida!"_s, false, F::Password},
        {u"LEGADO"_s, u"texto-antigo"_s, u"Senha Inválida!"_s, false, F::Password},   // only hashes match
        {u"NINGUEM"_s, u"x"_s, u"Usuário Não Cadastrado!"_s, true, F::Name},
        {u"ORFAO"_s, u""_s, u"Usuário Não Cadastrado!"_s, true, F::Name},
        {u"' OR '1'='1"_s, u"x"_s, u"Usuário Não Cadastrado!"_s, true, F::Name},
    };
    startup();
    LoginController c(nucleo());
    c.FormShow();
    for (const Case& k : cases) {
        responder->clear();
        const auto r = c.Ok(k.name, k.password);
        EXPECT_FALSE(r.close) << k.name.toStdString();
        EXPECT_TRUE(r.clearPassword);
        EXPECT_EQ(r.clearName, k.clearName);
        EXPECT_EQ(r.focus, k.focus);
        // Asserted rather than expected, because the following lines read the last box shown.
        ASSERT_EQ(responder->shown().size(), 1);
        EXPECT_EQ(responder->lastText(), k.message) << k.name.toStdString();
        EXPECT_EQ(responder->shown().last().icon, Prompt::Icon::Information);
    }
    EXPECT_FALSE(c.loggedIn());
    // No refusal may name a user in the session or write an audit row.
    EXPECT_TRUE(login::session().userName.isEmpty());
    EXPECT_TRUE(auditRows().isEmpty());
    // once given a password, that user enters with it
    const QString set = u"Novo1"_s;
    // Deleted and added anew because addUser only inserts.
    db::exec(db(), u"delete from senhas where se_Nomope = 'NOVO'"_s);
    addUser(u"NOVO"_s, u"001"_s, &set);
    responder->clear();
    EXPECT_TRUE(c.Ok(u"NOVO"_s, set).close);
    EXPECT_TRUE(c.loggedIn());
}

// Covers the account that logs in with the daily password instead of a row of the users table: a
// wrong password, a user row of the same name, the login itself, and the state without a secret.
TEST_F(Login, TheSupportAccount)
{
    const QString today = daily();
    // The wrong password below is built with this length, so it fails by its content and not by
    // its size.
    ASSERT_EQ(today.size(), 8);
    startup();
    LoginController c(nucleo());
    c.FormShow();
    // Takes eight zeros unless that happens to be today's password, and then eight ones, so the
    // attempt is wrong on every day.
    auto r = c.Ok(u"admin"_s, u"00000000"_s == today ? u"11111111"_s : u"00000000"_s);
    EXPECT_FALSE(r.close);
    EXPECT_EQ(responder->lastText(), u"Senha Inválida!");
    // The support account gets the Error icon, where a user's wrong password gets Information.
    EXPECT_EQ(responder->shown().last().icon, Prompt::Icon::Error);
    // a user row named ADMIN does not open the support account
    const QString pw = u"x"_s;
    addUser(u"ADMIN"_s, u"001"_s, &pw);
    EXPECT_FALSE(c.Ok(u"ADMIN"_s, pw).close);

    responder->clear();
    EXPECT_TRUE(c.Ok(u"ADMIN"_s, today).close);
    EXPECT_TRUE(c.loggedIn());
    EXPECT_TRUE(responder->shown().isEmpty());
    const login::Session& s = login::session();
    EXPECT_EQ(s.userName, u"ADMIN");
    // None of these values comes from the ADMIN row added above, which has level 5, a limit of
    // 12.50 and profile 001.
    EXPECT_EQ(s.userLevel, 10);
    EXPECT_EQ(s.discountLimit, Money::fromUnits(100));
    EXPECT_EQ(s.profileCode, u"000");
    // The text between the two ends holds the opening time, which changes from run to run, so only
    // the ends are compared.
    EXPECT_TRUE(host.statusText.startsWith(u".:::. Usuário: ADMIN .:::. Perfil: SUPORTE TI .:::. Abertura: "_s));
    EXPECT_TRUE(host.statusText.endsWith(u" .:::."_s));
    EXPECT_EQ(auditRows(), QStringList{u"ADMIN|Solicitação de Acesso a recurso Abertura do Sistema"_s});

    // without a support secret there is no support login
    nucleo().secrets().remove(SecretStore::supportSecretName());
    // The empty daily password is what makes the next check matter: an empty typed text would
    // equal it and still has to be refused.
    EXPECT_TRUE(daily().isEmpty());
    LoginController again(nucleo());
    again.FormShow();
    EXPECT_FALSE(again.Ok(u"ADMIN"_s, QString()).close);
    // The password that worked a moment ago stops working together with the secret.
    EXPECT_FALSE(again.Ok(u"ADMIN"_s, today).close);
}

// For an authorisation the support account is measured by its level 10 against the required level:
// 8 and 10 are granted, 11 is not. The dialog closes in all three cases, so the outcome is found
// in accessGranted alone.
TEST_F(Login, TheSupportAccountAuthorisesByLevelWithoutBoxes)
{
    const QString today = daily();
    for (const auto& [level, granted] : {std::pair{8, true}, std::pair{10, true}, std::pair{11, false}}) {
        request(kRight, level);
        LoginController c(nucleo());
        c.FormShow();
        EXPECT_TRUE(c.Ok(u"ADMIN"_s, today).close);
        EXPECT_EQ(login::session().accessGranted, granted) << level;
        EXPECT_TRUE(responder->shown().isEmpty());
        // the session stays the till operator's
        EXPECT_EQ(login::session().userName, u"CAIXA1");
        EXPECT_EQ(login::session().profileCode, u"001");
        // Exactly two rows, because request() empties the log after its own login of CAIXA1. The
        // author is the one who authorises, and the session's user follows in brackets.
        EXPECT_EQ(auditRows(), (QStringList{u"ADMIN|Solicitação de Acesso a recurso "_s + kRight + u" (Usuário da sessão: CAIXA1)"_s,
                                            u"ADMIN|Acesso a recurso "_s + kRight + (granted ? u" Autorizado!"_s : u" Negado!"_s)
                                                + u" (Usuário da sessão: CAIXA1)"_s}));
    }
}

// An authorisation must lend a right for one operation without changing who is logged in. The test
// therefore checks the authoriser's fields and the session's own fields side by side.
TEST_F(Login, ASupervisorAuthorisesOneOperationAndTheSessionStays)
{
    request(kRight);
    // Before anyone authorises, the authoriser's limit is that of the logged-in user, set by the
    // login inside request().
    EXPECT_EQ(login::session().authoriserDiscountLimit, Money::fromCents(1250));
    // the supervisor's own discount limit is the one the operation applies
    db::exec(db(), u"update senhas set Desconto = ? where se_Nomope = 'GERENTE'"_s, {QVariant::fromValue(Money::fromUnits(30))});
    LoginController c(nucleo());
    c.FormShow();
    EXPECT_TRUE(c.Ok(u"GERENTE"_s, u"Gere2"_s).close);
    const login::Session& s = login::session();
    EXPECT_TRUE(s.accessGranted);
    EXPECT_EQ(s.authoriserName, u"GERENTE");
    // The limit was raised to 30 because addUser gives everyone 12.50; with equal limits this line
    // and the next could not tell the supervisor from the operator.
    EXPECT_EQ(s.authoriserDiscountLimit, Money::fromUnits(30));
    EXPECT_EQ(s.discountLimit, Money::fromCents(1250));
    EXPECT_EQ(s.userName, u"CAIXA1");
    EXPECT_EQ(s.userLevel, 3);
    EXPECT_EQ(s.profileCode, u"001");
    EXPECT_EQ(nucleo().GetUserName(), u"CAIXA1");
    EXPECT_TRUE(responder->shown().isEmpty());
    EXPECT_EQ(auditRows(), (QStringList{u"GERENTE|Solicitação de Acesso a recurso "_s + kRight + u" (Usuário da sessão: CAIXA1)"_s,
                                        u"GERENTE|Acesso a recurso "_s + kRight + u" Autorizado! (Usuário da sessão: CAIXA1)"_s}));
    // later checks still use the session's profile
    EXPECT_FALSE(nucleo().conexao().CheckAccessRight(kRight, s.profileCode, false));
}

// CAIXA1 authorises its own request, with a right password but a profile lacking the right. The
// password is accepted and the right refused, so the dialog closes and no second try is offered.
TEST_F(Login, AProfileWithoutTheRightGetsBothRefusalBoxes)
{
    request(kRight);
    LoginController c(nucleo());
    c.FormShow();
    EXPECT_TRUE(c.Ok(u"CAIXA1"_s, u"Caixa1"_s).close);   // the dialog closes after the first right password
    EXPECT_FALSE(login::session().accessGranted);
    // The first box comes from the right check and names the cause; the second is the refusal of
    // the login itself.
    ASSERT_EQ(responder->shown().size(), 2);
    EXPECT_EQ(responder->shown().at(0).text, kRefusedRight);
    EXPECT_EQ(responder->shown().at(1).text, LoginController::refusalText());
    EXPECT_EQ(responder->shown().at(1).icon, Prompt::Icon::Warning);
    EXPECT_EQ(auditRows().last(), u"CAIXA1|Acesso a recurso "_s + kRight + u" Negado! (Usuário da sessão: CAIXA1)"_s);

    // a key that is no right: its own message, then the refusal box
    request(u"GeralAbrirGaveta"_s);
    LoginController m(nucleo());
    m.FormShow();
    EXPECT_TRUE(m.Ok(u"GERENTE"_s, u"Gere2"_s).close);
    EXPECT_FALSE(login::session().accessGranted);
    ASSERT_EQ(responder->shown().size(), 2);
    EXPECT_EQ(responder->shown().at(0).text, u"GeralAbrirGaveta Não Existe no Banco de Dados de Direitos de Acesso.");
    EXPECT_EQ(responder->shown().at(1).text, LoginController::refusalText());
    // A key that is no right column is still logged in full: the request and then its refusal.
    EXPECT_EQ(auditRows().size(), 2);
    EXPECT_TRUE(auditRows().last().contains(u"Negado!"_s));
}

// Profile code 000 is granted by its code and not by its stored columns, so no key that exists may
// be refused.
TEST_F(Login, ProfileZeroPassesEveryExistingKey)
{
    const QString pw = u"Sup3r"_s;
    addUser(u"SUPERVISOR"_s, u"000"_s, &pw, 9);
    // Clears one right in the profile's row; if the stored value were consulted, that key would
    // fail below.
    db::exec(db(), u"update tbPerfilUsuarios set GeralRegistrarMovCaixa = 0 where CodPerfil = '000'"_s);
    QStringList keys = schema::Catalogue::current().rightColumns();
    // Every key costs two logins, so the first 40 columns and the last 10 stand for the whole
    // list. The cleared right is appended because it may lie outside both ranges; meeting it twice
    // does no harm.
    keys = keys.mid(0, 40) + keys.mid(keys.size() - 10);
    keys << u"GeralRegistrarMovCaixa"_s;
    for (const QString& key : keys) {
        request(key);
        LoginController c(nucleo());
        c.FormShow();
        EXPECT_TRUE(c.Ok(u"SUPERVISOR"_s, pw).close);
        EXPECT_TRUE(login::session().accessGranted) << key.toStdString();
        EXPECT_TRUE(responder->shown().isEmpty());
    }
}

// In the till programs the start-up login asks for a right as well, so being logged in depends on
// both password and profile. The test goes through two programs, a refused operator and the
// support account, changing the same session as it goes.
TEST_F(Login, TillProgramsCheckTheRightAtStartUpAndFillTheSaleScreen)
{
    addProfile(u"003"_s, u"OPERADOR"_s, {u"GeralAbrirOperador"_s});
    const QString pw = u"op"_s;
    addUser(u"OPERADOR"_s, u"003"_s, &pw);

    // the till asks for the right of opening a shift
    startup(u"CAIXA"_s);
    // Has to follow startup(), which sets the purpose back to the plain opening.
    login::session().loginPurpose = u"GeralAbrirOperador"_s;
    LoginController c(nucleo());
    c.FormShow();
    EXPECT_TRUE(c.Ok(u"OPERADOR"_s, pw).close);
    EXPECT_TRUE(c.loggedIn());
    EXPECT_TRUE(login::session().accessGranted);
    EXPECT_EQ(host.userLabel, u"OPERADOR");
    // Joined from the two answers of RecordingHost::openCashierSessionField, the one for kind 2
    // first.
    EXPECT_EQ(host.openingLabel, u"18/12/2026 08:00");
    // At start-up the text ends without an exclamation mark and without the session's user, unlike
    // the rows of an authorisation request.
    EXPECT_EQ(auditRows().last(), u"OPERADOR|Acesso a recurso GeralAbrirOperador Autorizado");

    // the attendance program labels
    startup(u"ATENDIMENTO"_s);
    login::session().loginPurpose = u"GeralAbrirOperador"_s;
    LoginController a(nucleo());
    a.FormShow();
    EXPECT_TRUE(a.Ok(u"OPERADOR"_s, pw).close);
    // The same login fills the labels differently by program: CAIXA shows the bare name,
    // ATENDIMENTO puts a caption before it.
    EXPECT_EQ(host.userLabel, u"Usuário: OPERADOR");
    EXPECT_TRUE(host.openingLabel.startsWith(u"Abertura: "_s));

    // refused: the refusal box, not logged in
    responder->clear();
    LoginController r(nucleo());
    r.FormShow();
    // A closed dialog does not mean a login: close is true here while loggedIn() is false, so a
    // program has to ask for the latter.
    EXPECT_TRUE(r.Ok(u"CAIXA1"_s, u"Caixa1"_s).close);
    EXPECT_FALSE(r.loggedIn());
    EXPECT_FALSE(login::session().accessGranted);
    ASSERT_EQ(responder->shown().size(), 2);
    EXPECT_EQ(responder->shown().at(1).text, LoginController::refusalText());

    // the support account asks the sale screen's level check
    host.saleAgrees = false;
    responder->clear();
    LoginController s(nucleo());
    s.FormShow();
    // The password is right, but the host refuses in saleScreenAccess, and that answer counts even
    // for the support account.
    EXPECT_TRUE(s.Ok(u"ADMIN"_s, daily()).close);
    EXPECT_FALSE(login::session().accessGranted);
    // Level, profile name and user as handed to the host.
    EXPECT_EQ(host.calls.last(), u"sale 10 SUPORTE TI ADMIN");
    EXPECT_EQ(responder->lastText(), LoginController::refusalText());
    EXPECT_EQ(auditRows().last(), u"ADMIN|Acesso a recurso GeralAbrirOperador Negado!");
}

// Cancel depends on the opening mode: in an authorisation request it only withholds the right, at
// start-up it ends the program. Both halves share one core object, so the half that must leave the
// termination flag unset runs first.
TEST_F(Login, CancelEndsTheProgramOnlyAtStartUp)
{
    request(kRight);
    LoginController c(nucleo());
    c.FormShow();
    c.Cancel();
    EXPECT_FALSE(login::session().accessGranted);
    // The operator who was logged in before the request stays logged in.
    EXPECT_EQ(login::session().userName, u"CAIXA1");
    EXPECT_FALSE(nucleo().TerminationRequested());

    // Switches the session from the authorisation mode left by request() back to the start-up
    // mode.
    startup();
    LoginController s(nucleo());
    s.FormShow();
    s.Cancel();
    EXPECT_FALSE(s.loggedIn());
    EXPECT_TRUE(nucleo().TerminationRequested());
}
