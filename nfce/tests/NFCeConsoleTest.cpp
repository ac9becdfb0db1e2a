// The NFC-e console's rules: its login, its config.ini and secrets, the
// certificate warning, the configuration it gives the NF-e component, the
// issuer panel, the filter panel's formats and the outside order sources.

#include "backoffice/testing/BackOfficeFixture.h"
#include "core/IniFile.h"
#include "core/SecretStore.h"
#include "core/TWinini.h"
#include "core/access/PasswordHash.h"
#include "core/access/UserPassword.h"
#include "dfe/component/FscNFe.h"
#include "nfce/NFCeConsole.h"
#include "nfce/NFCeLogin.h"
#include "nfce/NFCeSettings.h"
#include "nfce/OrderSources.h"

#include <QFile>

using namespace Qt::StringLiterals;

// Builds a console on a test database and gives the tests small writers for users, companies and
// config.ini, so that a test sets up rows and keys, calls the console's rules directly and reads
// back their flags, fields and message boxes. No window is opened: the boxes are collected by the
// base fixture's responder, and the dialogs are callbacks that a test replaces. OrderSources,
// further down, adds a second database that config.ini points to. The data module, the console and
// the core object behind nucleo() are shared by the steps of a test, so state left by one step is
// there for the next unless the test clears it.
class NFCeConsoleRules : public BackOfficeTest {
protected:
    void SetUp() override
    {
        // Set before the base SetUp, so that a hash made there or later by addUser uses the same
        // iteration count.
        passwordhash::setIterations(1000);
        BackOfficeTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function; without this check
        // the lines below would go on to use nucleo() after a failed setup.
        if (HasFatalFailure())
            return;
        m_dm = std::make_unique<nfce::TdmNFCe>(nucleo());
        // Set before the console is built, because the console receives this data module by
        // reference and should find the flag in place from the start. Tests that go through
        // FormCreate and FormShow depend on it.
        m_dm->hostedByTill = true;
        m_console = std::make_unique<nfce::NFCeConsole>(nucleo(), *m_dm);
    }
    void TearDown() override
    {
        // The console refers to the data module, and both were built on nucleo(), so they go in
        // the reverse order of their creation and before the base fixture ends.
        m_console.reset();
        m_dm.reset();
        BackOfficeTest::TearDown();
    }
    void addUser(const QString& name, const QString& password, const QString& profile, bool right)
    {
        // The profile row is written once, so two users can share a profile. The right given with
        // the first user of a profile is the one that counts: a later call with the same profile
        // and another value of right changes nothing.
        if (!value(u"select count(*) from tbPerfilUsuarios where CodPerfil = ?"_s, {profile}).toInt())
            insertRow(u"tbPerfilUsuarios"_s, {{u"CodPerfil"_s, profile}, {u"NomePerfil"_s, u"PERFIL "_s + profile},
                                              {u"ECFCancelarCupomFiscal"_s, right ? 1 : 0}});
        // Only the hash of the password is stored. Level 4 and the discount limit of 12 are fixed
        // here and expected again by the login test, so change them together.
        insertRow(u"senhas"_s, {{u"se_Nomope"_s, name}, {u"SE_NSENHA"_s, passwordhash::hash(password)}, {u"SE_NIVELO"_s, 4},
                                {u"Desconto"_s, QVariant::fromValue(Money::fromUnits(12))}, {u"CodPerfil"_s, profile}});
    }
    QString iniPath() const { return TWinini::ResolveIniPath(u"config.ini"_s); }
    // A file that cannot be opened gives an empty text, which would pass any check that a secret
    // is absent. The test that uses it therefore also asserts some text that must be present.
    QByteArray iniText() const
    {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // CNPJ, CNAE and CEP can hold punctuation here, as the tests on the cleaned issuer fields need
    // it. State and city are stored apart, 13 and 02603, and are expected joined as 1302603.
    void addCompany(const QString& code, const QString& cnpj)
    {
        insertRow(u"Empresas"_s, {{u"Codemp"_s, code}, {u"Razsoc"_s, u"LOJA "_s + code + u" LTDA"_s}, {u"CODCGC"_s, cnpj},
                                  {u"INSEST"_s, u"123.456.789"_s}, {u"CNAE"_s, u"4711-3/02"_s}, {u"CRT"_s, u"1"_s},
                                  {u"idEstado"_s, u"13"_s}, {u"idCidade"_s, u"02603"_s}, {u"ENDCOM"_s, u"RUA A"_s},
                                  {u"Numero"_s, u"10"_s}, {u"BAIRRO"_s, u"CENTRO"_s}, {u"CODCEP"_s, u"69000-000"_s}});
    }
    // Declared before m_console, so that even without TearDown the console, which refers to it,
    // would be destroyed first.
    std::unique_ptr<nfce::TdmNFCe> m_dm;
    std::unique_ptr<nfce::NFCeConsole> m_console;
};

// Runs the login first as a table of single attempts, each with new access data, then as sequences
// on one rules object, to show what a refusal, a later success and a cancel leave behind.
TEST_F(NFCeConsoleRules, TheLoginChecksTheUserThePasswordAndTheRight)
{
    // The four users differ in what decides the outcome: ANA has the right through her profile,
    // BETO has a good password but no right, CHEFE has the right switched off but belongs to
    // profile 000, and ADMIN has a registered password that must not work.
    addUser(u"ANA"_s, u"Segredo1"_s, u"010"_s, true);
    addUser(u"BETO"_s, u"outra"_s, u"011"_s, false);
    addUser(u"CHEFE"_s, u"chefe"_s, u"000"_s, false);
    addUser(u"ADMIN"_s, u"suporte"_s, u"011"_s, false);
    // a user of the register never given a password
    insertRow(u"senhas"_s, {{u"se_Nomope"_s, u"NOVA"_s}, {u"CodPerfil"_s, u"010"_s}});
    // Held in a named variable because the table keeps only the pointer from constData(); a
    // temporary would be gone before the loop reads it.
    const QByteArray noPassword = login::NoPasswordText().toUtf8();
    // The expected result of one attempt: whether the window closes, which fields are emptied,
    // whether access is granted, and the box shown, with a null pointer for no box.
    struct Case {
        const char* name;
        const char* password;
        bool close, clearName, clearPassword, granted;
        const char* box;
    };
    // Closing and granting are separate results. A wrong password of ANA closes the window with a
    // box, BETO's missing right closes it without one, and neither is granted; an unknown name or
    // the support account leaves the window open for another try.
    const Case cases[] = {
        {"ninguem", "x", false, true, true, false, "Usuário Não Cadastrado!"},
        {"ana", "Segredo1", true, false, false, true, nullptr},   // typed in lower case
        {"ANA", "segredo1", true, false, true, false, "Senha Inválida!"},   // closes at once
        {"BETO", "outra", true, false, false, false, nullptr},    // no right
        {"CHEFE", "chefe", true, false, false, true, nullptr},    // profile 000 holds every right
        {"ADMIN", "errada", false, false, true, false, "Senha Inválida!"},   // the support account tries again
        // the support login takes today's support password only, not a
        // password registered for that name
        {"admin", "suporte", false, false, true, false, "Senha Inválida!"},
        // refused whatever is typed, naming why
        {"NOVA", "", false, true, true, false, noPassword.constData()},
        {"nova", "x", false, true, true, false, noPassword.constData()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The responder collects boxes across attempts, so it is emptied to compare this case's
        // boxes alone.
        responder->clear();
        // New for each case, so that a grant from the case before cannot make this one pass.
        nfce::ConsoleAccess access;
        access.rightKey = u"ECFCancelarCupomFiscal"_s;
        // The rules write their result into access, which is why the checks below read the grant
        // from there and only the window's behaviour from the returned value.
        nfce::TfrmLoginNFCeRules rules(nucleo(), access);
        rules.FormShow();
        const auto r = rules.Ok(QString::fromUtf8(c.name), QString::fromUtf8(c.password));
        EXPECT_EQ(r.close, c.close);
        EXPECT_EQ(r.clearName, c.clearName);
        EXPECT_EQ(r.clearPassword, c.clearPassword);
        EXPECT_EQ(access.accessGranted, c.granted);
        EXPECT_EQ(access.loginResult, c.granted);
        // The whole list is compared, so a second, unexpected box fails the case as well.
        EXPECT_EQ(responder->texts(), c.box ? QStringList{QString::fromUtf8(c.box)} : QStringList());
    }
    // today's support password of the installation's secret: level 10, a
    // limit of 100,00 and every right; without a secret there is none
    {
        // The secret has to be stored before the daily password is built, since that password is
        // derived from it.
        nucleo().secrets().set(SecretStore::supportSecretName(), u"segredo-do-suporte"_s);
        const QString daily = nucleo().BuildDailySupportPassword();
        // Stops here if no password was produced; otherwise the grant and the refusal below would
        // be tried with an unusable value.
        ASSERT_EQ(daily.size(), 8);
        responder->clear();
        nfce::ConsoleAccess support;
        support.rightKey = u"ECFCancelarCupomFiscal"_s;
        nfce::TfrmLoginNFCeRules rules(nucleo(), support);
        const auto r = rules.Ok(u"admin"_s, daily);
        EXPECT_TRUE(r.close);
        EXPECT_TRUE(support.accessGranted);
        EXPECT_TRUE(support.loginResult);
        // The name was typed in lower case and comes back in capitals. Level and limit are not
        // those of the ADMIN row, which has 4 and 12: the support login brings its own.
        EXPECT_EQ(support.userName, u"ADMIN"_s);
        EXPECT_EQ(support.userLevel, 10);
        EXPECT_EQ(support.discountLimit, Money::fromUnits(100));
        // A granted login also becomes the current user of the core object, not just of this
        // access data.
        EXPECT_EQ(nucleo().GetUserName(), u"ADMIN"_s);
        EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u'|').toStdString();
        // The same password, accepted a moment ago, is refused once the secret is gone, so an
        // earlier success is not remembered.
        nucleo().secrets().remove(SecretStore::supportSecretName());
        // Cleared by hand because the login above left it true; the check after the second attempt
        // then shows that a refusal does not set it.
        support.accessGranted = false;
        EXPECT_FALSE(rules.Ok(u"ADMIN"_s, daily).close);
        EXPECT_FALSE(support.accessGranted);
        EXPECT_EQ(responder->lastText(), u"Senha Inválida!"_s);
    }
    // the wrong support password is an error box, another user's an information box
    nfce::ConsoleAccess access;
    access.rightKey = u"ECFCancelarCupomFiscal"_s;
    nfce::TfrmLoginNFCeRules rules(nucleo(), access);
    responder->clear();
    rules.Ok(u"ADMIN"_s, u"x"_s);
    rules.Ok(u"ANA"_s, u"x"_s);
    // Fatal, because the two lines below index the list. The order follows the attempts: ADMIN
    // first, ANA second.
    ASSERT_EQ(responder->shown().size(), 2);
    EXPECT_EQ(responder->shown()[0].icon, Prompt::Icon::Error);
    EXPECT_EQ(responder->shown()[1].icon, Prompt::Icon::Information);
    // The same rules object grants after two refusals, and the user's data now come from the row
    // written by addUser.
    rules.Ok(u"ANA"_s, u"Segredo1"_s);
    EXPECT_EQ(access.userName, u"ANA"_s);
    EXPECT_EQ(access.userLevel, 4);
    EXPECT_EQ(access.discountLimit, Money::fromUnits(12));
    EXPECT_EQ(nucleo().GetUserName(), u"ANA"_s);
    // cancelling refuses; mode 1 ends the program
    rules.Cancel();
    // The login just above had granted access, so this shows that cancelling takes a grant back
    // and does not merely leave it unset.
    EXPECT_FALSE(access.accessGranted);
    EXPECT_FALSE(nucleo().TerminationRequested());
    // The mode is changed after the rules object was made and still takes effect, since it is read
    // from access when Cancel runs.
    access.mode = 1;
    rules.Cancel();
    EXPECT_TRUE(nucleo().TerminationRequested());
}

// A file that does not exist is no error for ReadSettings: it returns usable settings. These
// values are what an installation runs with until config.ini says otherwise, so a changed default
// shows up here.
TEST_F(NFCeConsoleRules, AMissingConfigurationGivesTheDefaults)
{
    const nfce::NFCeSettings s = nfce::ReadSettings(QDir(folder()).filePath(u"absent.ini"_s), nucleo().secrets(), u"0001"_s);
    EXPECT_EQ(s.web.state, u"AM"_s);
    EXPECT_EQ(s.emitter.series, u"001"_s);
    EXPECT_EQ(s.web.attempts, 20);
    EXPECT_EQ(s.web.waitBeforeQuery, 7000);
    EXPECT_EQ(s.web.attemptInterval, 2000);
    EXPECT_EQ(s.web.timeOut, 15000);
    EXPECT_TRUE(s.web.adjustWait);
    EXPECT_EQ(s.general.interval, 1);
    EXPECT_EQ(s.general.barCode, 1);
    EXPECT_TRUE(s.general.saveFiles);
    // Environment 0 is production, as the component test below pairs it with taProducao; a missing
    // file therefore does not select homologation.
    EXPECT_EQ(s.web.environment, 0);
    EXPECT_EQ(s.general.orderSource, 0);
}

// Writes the settings, looks at the raw file, reads them back, and then puts clear passwords in
// the file to follow their move to the store.
TEST_F(NFCeConsoleRules, TheSettingsKeepTheirSecretsInTheStoreOnly)
{
    nfce::NFCeSettings s;
    s.emitter.code = u"0001"_s;
    s.web.environment = 1;
    s.web.state = u"SP"_s;
    s.certificate.serialNumber = u"ABCDEF"_s;
    s.certificate.cscId = u"000001"_s;
    // These four values must go to the secret store; the serial number and the CSC id beside them
    // are ordinary keys of the file.
    s.certificate.password = u"senha-do-certificado"_s;
    s.certificate.csc = u"CSC-SECRETO-123"_s;
    s.web.proxyPassword = u"senha-do-proxy"_s;
    s.email.password = u"senha-do-email"_s;
    // Two lines, to check that a text with several lines survives a file format of one value per
    // line.
    s.email.message = {u"Prezado cliente,"_s, u"segue a nota fiscal."_s};
    s.general.sendMode = 1;
    s.general.interval = 5;
    nfce::WriteSettings(iniPath(), nucleo().secrets(), s);
    const QByteArray text = iniText();
    for (const char* secret : {"senha-do-certificado", "CSC-SECRETO-123", "senha-do-proxy", "senha-do-email"})
        EXPECT_FALSE(text.contains(secret)) << secret;
    // the connection keys are kept as they were
    EXPECT_TRUE(text.startsWith("[Conexao]\n"));
    // Part of the [Conexao] section that was in the file beforehand: WriteSettings adds to the
    // file and does not replace it.
    EXPECT_TRUE(text.contains("TI=1\n"));
    // The match runs over line ends, so it also fixes the order: UF comes directly after the
    // section name and Ambiente directly after UF.
    EXPECT_TRUE(text.contains("[WebService]\nUF=SP\nAmbiente=1\n"));

    // The secrets are absent from the file, as just checked, so the values compared below can only
    // have come from the store.
    const nfce::NFCeSettings back = nfce::ReadSettings(iniPath(), nucleo().secrets(), u"0001"_s);
    EXPECT_EQ(back.certificate.password, s.certificate.password);
    EXPECT_EQ(back.certificate.csc, s.certificate.csc);
    EXPECT_EQ(back.web.proxyPassword, s.web.proxyPassword);
    EXPECT_EQ(back.email.password, s.email.password);
    EXPECT_EQ(back.email.message, s.email.message);
    EXPECT_EQ(back.certificate.serialNumber, u"ABCDEF"_s);
    EXPECT_EQ(back.general.interval, 5);
    EXPECT_EQ(back.web.state, u"SP"_s);
    // the names the company register and the document layer read
    EXPECT_EQ(nucleo().secrets().get(FscDFeSSL::TDFeSSL::CertificatePasswordSecret(u"0001"_s, 1)).value_or(QString()),
              s.certificate.password);
    // Asked for with the company code and environment written above, 0001 and 1. If the console
    // stored the secrets under other names, its own round trip would still pass while the other
    // readers found nothing.
    EXPECT_EQ(nucleo().secrets().get(FscDFe::TGeralConfNFe::CSCSecret(u"0001"_s, 1)).value_or(QString()), s.certificate.csc);

    // an older file's passwords in the clear move into the store
    WriteIniValues(iniPath(), {{u"Certificado"_s, u"Senha"_s, u"antiga"_s}, {u"Email"_s, u"Pass"_s, u"velha"_s}});
    // Makes sure the clear password really is in the file before the read; otherwise its absence
    // afterwards would prove nothing.
    ASSERT_TRUE(iniText().contains("Senha=antiga"));
    // Reading has a side effect here: ReadSettings stores the clear passwords and rewrites the
    // file without them, so the file must be writable.
    const nfce::NFCeSettings moved = nfce::ReadSettings(iniPath(), nucleo().secrets(), u"0001"_s);
    // The store already held another certificate password from the first half of the test, so a
    // value found in the file wins over the stored one.
    EXPECT_EQ(moved.certificate.password, u"antiga"_s);
    EXPECT_EQ(moved.email.password, u"velha"_s);
    EXPECT_FALSE(iniText().contains("antiga"));
    EXPECT_FALSE(iniText().contains("velha"));
}

// The day is passed in and not taken from the clock, so the limits can be tested to the hour with
// fixed dates.
TEST_F(NFCeConsoleRules, TheCertificateWarnsFromThirtyDaysBeforeItsExpiry)
{
    const QDate today(2026, 12, 19);
    using Kind = nfce::CertificateCheck::Kind;
    // An expiry without a value stands for a certificate whose date could not be read, which is a
    // different result from having no certificate configured.
    struct Case {
        const char* name;
        std::optional<QDateTime> expiry;
        Kind kind;
    };
    // Both limits are midnights. With today at 19/12/2026, an expiry up to 18/01/2027 00:00 is
    // soon, while 10:00 of that day is still valid. Likewise 19/12/2026 00:00 has already expired,
    // but 10:00 of the same day only expires soon.
    const Case cases[] = {
        {"midnight in 30 days", QDateTime(today.addDays(30), QTime(0, 0)), Kind::ExpiresSoon},
        {"10:00 in 30 days", QDateTime(today.addDays(30), QTime(10, 0)), Kind::Valid},
        {"in 31 days", QDateTime(today.addDays(31), QTime(0, 0)), Kind::Valid},
        {"tomorrow", QDateTime(today.addDays(1), QTime(8, 0)), Kind::ExpiresSoon},
        {"midnight today", QDateTime(today, QTime(0, 0)), Kind::Expired},
        {"10:00 today", QDateTime(today, QTime(10, 0)), Kind::ExpiresSoon},
        {"yesterday", QDateTime(today.addDays(-1), QTime(23, 0)), Kind::Expired},
        {"unreadable", std::nullopt, Kind::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const nfce::CertificateCheck check = nfce::EvaluateCertificate(u"1A2B"_s, c.expiry, today);
        EXPECT_EQ(check.kind, c.kind);
        // Red and a warning text go together: each kind in the table except Valid has both.
        EXPECT_EQ(check.red, c.kind != Kind::Valid);
        EXPECT_EQ(check.warning.isEmpty(), c.kind == Kind::Valid);
    }
    // a certificate at 10:00 thirty days ahead warns from the next day
    EXPECT_EQ(nfce::EvaluateCertificate(u"1A2B"_s, QDateTime(today.addDays(30), QTime(10, 0)), today.addDays(1)).kind, Kind::ExpiresSoon);
    // The missing serial number is decided first: this expiry alone would give Expired, as the
    // table shows for midnight today.
    const nfce::CertificateCheck none = nfce::EvaluateCertificate(QString(), QDateTime(today, QTime(0, 0)), today);
    EXPECT_EQ(none.kind, Kind::NotConfigured);
    EXPECT_EQ(none.panelText, u"Certificado: FALTA CONFIGURAR"_s);
    EXPECT_EQ(none.warning, u"CERTIFICADO DIGITAL NÃO CONFIGURADO"_s);
    // The date is 72 days ahead, well past the warning limit, so the panel shows the serial number
    // and the full validity.
    const nfce::CertificateCheck valid = nfce::EvaluateCertificate(u"1A2B"_s, QDateTime(QDate(2027, 3, 1), QTime(10, 0)), today);
    EXPECT_EQ(valid.panelText, u"Certificado: 1A2B Validade: 01/03/2027 10:00:00"_s);
}

// Follows values from config.ini, the parameters and the company row through LoadConfiguration
// into the component's own configuration.
TEST_F(NFCeConsoleRules, TheConfigurationReachesTheComponent)
{
    addCompany(u"0001"_s, u"11.222.333/0001-81"_s);
    setParameter(u"IdEmitenteNFCE"_s, u"0001"_s);
    // Attempts and time-out are left out on purpose of the check below: the component must then
    // receive the defaults 20 and 15000.
    WriteIniValues(iniPath(), {{u"WebService"_s, u"Ambiente"_s, u"1"_s}, {u"WebService"_s, u"UF"_s, u"SP"_s},
                               {u"NFCe"_s, u"FormaEmissao"_s, u"5"_s}, {u"Geral"_s, u"PathNFCe"_s, folder()}});
    struct Case {
        int forceProduction;
        int environment;
        fscConversao::TfscTipoAmbiente ambiente;
    };
    // The file says Ambiente=1 in both passes. With the parameter at 0 that stands, giving
    // homologation; with 1 the console answers environment 0 and the component goes to production.
    // The second pass also shows that loading again replaces the earlier choice.
    for (const Case c : {Case{0, 1, fscConversao::taHomologacao}, Case{1, 0, fscConversao::taProducao}}) {
        SCOPED_TRACE(c.forceProduction);
        setParameter(u"ObrigarEmissaoNFeProducao"_s, c.forceProduction);
        m_console->LoadConfiguration();
        EXPECT_EQ(m_console->environment(), c.environment);
        const FscDFe::TConfiguracoesNFe& conf = m_console->component().Configuracoes();
        EXPECT_EQ(conf.WebServices().Ambiente, c.ambiente);
        EXPECT_EQ(conf.WebServices().UF(), "SP");
        EXPECT_EQ(conf.WebServices().Tentativas(), 20);
        EXPECT_EQ(conf.WebServices().TimeOut(), 15000);
        // Comes from FormaEmissao=5 in the file.
        EXPECT_EQ(conf.Geral().FormaEmissao, fscConversao::teOffLine);
        EXPECT_EQ(conf.Geral().ModeloDF(), FscDFe::moNFCe);
        // the replies' digests are checked
        EXPECT_TRUE(conf.Geral().ValidarDigest);
        // Only the base folder is configured; the console adds NFCE/AUT below it for the
        // component's files.
        EXPECT_EQ(conf.Arquivos().PathNFe, QDir(folder()).filePath(u"NFCE/AUT"_s).toStdString());
    }
    // the issuer comes from its company row, cleaned
    const nfce::EmitterFields& e = m_console->settings.emitter;
    // The row holds 11.222.333/0001-81, 4711-3/02 and 69000-000; only the digits are kept.
    EXPECT_EQ(e.cnpj, u"11222333000181"_s);
    EXPECT_EQ(e.cnae, u"4711302"_s);
    EXPECT_EQ(e.cep, u"69000000"_s);
    // State 13 followed by city 02603.
    EXPECT_EQ(e.cityKey, u"1302603"_s);
    // Still the file's value after the pass that forced production: the override acts on
    // environment() and the component, not on the settings, so saving them would not turn the
    // file's choice into production.
    EXPECT_EQ(m_console->settings.web.environment, 1);
    EXPECT_EQ(nfce::NFCeConsole::EmissionFormOfIndex(0), fscConversao::teNormal);
    EXPECT_EQ(nfce::NFCeConsole::EmissionFormOfIndex(4), fscConversao::teFSDA);
}

// Loads the issuer by code, then tries to save and to cancel with bad, good and missing fields.
TEST_F(NFCeConsoleRules, TheIssuerPanelLoadsChecksAndSaves)
{
    addCompany(u"0012"_s, u"11222333000181"_s);
    responder->clear();
    // The code is completed with zeros before the search, so 12 finds company 0012.
    m_console->EmitterCodeEntered(u"12"_s);
    EXPECT_EQ(m_console->settings.emitter.code, u"0012"_s);
    EXPECT_EQ(m_console->settings.emitter.legalName, u"LOJA 0012 LTDA"_s);
    EXPECT_TRUE(responder->texts().isEmpty());
    m_console->EmitterCodeEntered(u"99"_s);
    // An unknown code empties the fields of the company loaded before; otherwise its name and CNPJ
    // would stay on screen under the new code.
    EXPECT_EQ(m_console->settings.emitter.legalName, QString());
    EXPECT_EQ(m_console->settings.emitter.cnpj, QString());
    EXPECT_EQ(responder->lastText(), u"EMITENTE NÃO CADASTRADA! Favor verificar o código ou Digite os dados do Emitente."_s);

    m_console->EmitterCodeEntered(u"12"_s);
    // A reference into the console's settings, so the edits below are what SaveButton and
    // CancelButton check.
    nfce::EmitterFields& e = m_console->settings.emitter;
    struct Case {
        const char* crt;
        const char* series;
        const char* message;
    };
    // The other fields come from the reloaded company, so just the CRT or the series can cause a
    // refusal. A series that is not a number is treated like 0.
    const Case cases[] = {
        {"4", "1", "VOCÊ PRECISA INFORMAR UM VALOR VÁLIDO PARA O CAMPO CRT."},
        {"1", "0", "VOCÊ PRECISA INFORMAR UM VALOR VÁLIDO PARA O CAMPO SÉRIE."},
        {"1", "x", "VOCÊ PRECISA INFORMAR UM VALOR VÁLIDO PARA O CAMPO SÉRIE."},
        {"3", "7", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crt);
        e.crt = QString::fromLatin1(c.crt);
        e.series = QString::fromLatin1(c.series);
        responder->clear();
        const bool closes = m_console->SaveButton();
        // SaveButton returns true when the window may close, which here is the one case without a
        // message.
        EXPECT_EQ(closes, c.message == nullptr);
        if (c.message) {
            EXPECT_TRUE(responder->lastText().startsWith(QString::fromUtf8(c.message))) << responder->lastText().toStdString();
        }
    }
    // the saved series and the audit row
    EXPECT_EQ(IniFile(iniPath()).readString(u"Emitente"_s, u"SerieNFCe"_s), u"007"_s);
    // Exactly one row: the three refused attempts before the good one leave no audit entry.
    EXPECT_EQ(value(u"select count(*) from tbLogSystem where Sistema = 'NFCe' and Operacao = 'Gravando Configuração da NFCe - Ambiente:0'"_s)
                  .toInt(),
              1);
    e.district.clear();
    // Cancelling does not get round the required fields: with the district empty the window stays
    // open.
    EXPECT_FALSE(m_console->CancelButton());
    EXPECT_TRUE(responder->lastText().startsWith(u"ALGUNS CAMPOS OBRIGATÓRIOS ESTÃO EM BRANCO!"_s));
    // the refusal's own line names the empty fields and where they are kept
    m_console->EmitterCodeEntered(u"12"_s);
    // The company was just loaded again, so the two fields emptied here are the only ones missing.
    e.district.clear();
    // Spaces alone count as empty.
    e.cnae = u"  "_s;
    responder->clear();
    EXPECT_FALSE(m_console->SaveButton());
    // The fields are named in a fixed order, CNAE before BAIRRO, although the district was emptied
    // first.
    EXPECT_EQ(responder->lastText(),
              u"ALGUNS CAMPOS OBRIGATÓRIOS ESTÃO EM BRANCO! VOLTE AO CADASTRO DE EMITENTE E PREENCHA-OS CORRETAMENTE!\r\n"_s
                  + nfce::EmitterWindowText({u"*CNAE"_s, u"*BAIRRO"_s}))
        << responder->lastText().toStdString();
    EXPECT_TRUE(nfce::EmitterWindowText({u"*CNAE"_s}).contains(u"\"Cupomar\""_s));
}

// Codes are filled with zeros to the width of their field: two digits for the register, five for
// the operator, four for the company and six for the CSC id.
TEST_F(NFCeConsoleRules, TheFilterPanelFormatsItsFields)
{
    EXPECT_EQ(nfce::FormatRegisterCode(u"7"_s), u"07"_s);
    EXPECT_EQ(nfce::FormatOperatorCode(u"12"_s), u"00012"_s);
    // A blank stays empty and does not become 00000, so an unused filter is not turned into a
    // search for operator zero.
    EXPECT_EQ(nfce::FormatOperatorCode(u" "_s), QString());
    EXPECT_EQ(nfce::FormatCompanyCode(u"12"_s), u"0012"_s);
    EXPECT_EQ(nfce::FormatCscId(u"12"_s), u"000012"_s);
    EXPECT_EQ(nfce::LimitText(QString()), u"0"_s);
    EXPECT_TRUE(nfce::DigitKeyAccepted(Qt::Key_5, u"5"_s));
    EXPECT_FALSE(nfce::DigitKeyAccepted(Qt::Key_A, u"a"_s));
    // Backspace brings no text, so it has to be accepted by its key and not by the digit test.
    EXPECT_TRUE(nfce::DigitKeyAccepted(Qt::Key_Backspace, QString()));

    // The situation boxes act on each other, so the order of the calls matters: 1 is authorised, 3
    // voided and 4 the other situation.
    nfce::ListFilter& f = m_console->filter;
    f.otherText = u"Rejeicao"_s;
    m_console->CheckSituation(4);
    m_console->CheckSituation(1);
    EXPECT_TRUE(f.authorised);
    EXPECT_FALSE(f.other);
    // Once another situation has taken over, its search text is gone too and cannot go on
    // filtering unseen.
    EXPECT_TRUE(f.otherText.isEmpty());
    m_console->CheckSituation(3);
    m_console->CheckSituation(4);
    EXPECT_TRUE(f.voided);   // "Outra Situação" keeps the voided box
    EXPECT_TRUE(f.other);
    EXPECT_FALSE(f.authorised);
}

// The login window is replaced by a callback that refuses the first time and grants the second.
TEST_F(NFCeConsoleRules, RightsAreAskedThroughTheLoginAndRefusalsSaySo)
{
    int shown = 0;
    m_console->showLoginDialog = [&] {
        ++shown;
        // Written to the console's own access data, where the console looks for the answer once
        // the dialog returns.
        m_console->access.accessGranted = shown == 2;
    };
    EXPECT_FALSE(m_console->RequestMaintenanceRight());
    EXPECT_EQ(responder->lastText(), u"VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO!"_s);
    // The console fills in the right and the request number itself, so the login knows what is
    // being asked for.
    EXPECT_EQ(m_console->access.rightKey, u"ECFCancelarCupomFiscal"_s);
    EXPECT_EQ(m_console->access.requestNumber, 6);
    responder->clear();
    // The grant can only come from a second showing, so an earlier refusal does not settle later
    // requests.
    EXPECT_TRUE(m_console->RequestMaintenanceRight());
    EXPECT_TRUE(responder->texts().isEmpty());
}

// ---- outside order sources

class OrderSources : public NFCeConsoleRules {
protected:
    // A database of its own, named by the config.ini section.
    QSqlDatabase outside(const QString& section)
    {
        // A second call in the same test would replace the first database, so a test can use one
        // outside source at a time.
        m_outside = std::make_unique<testdb::TestDatabase>();
        const db::Settings& s = m_outside->settings();
        QList<IniEdit> edits{{section, u"Database"_s, s.database}};
        // The outside database uses the same engine as the test run. SQLite needs only the
        // database and the driver; a server also needs its address, user and password flag.
        if (s.engine == db::Engine::SQLite) {
            edits << IniEdit{section, u"Driver"_s, u"SQLITE"_s};
        } else {
            // The port is added to the host after a colon, and only if one is set.
            edits << IniEdit{section, u"Driver"_s, u"PSQL"_s}
                  << IniEdit{section, u"Server"_s, s.host + (s.port ? u":"_s + QString::number(s.port) : QString())}
                  << IniEdit{section, u"USUARIO"_s, s.user}
                  // the program's own database password, when the server asks for one
                  << IniEdit{section, u"Password"_s, s.password.isEmpty() ? u"0"_s : u"1"_s};
        }
        // Written before the tests build their data modules, so that the link is in config.ini
        // when a module looks for it.
        WriteIniValues(iniPath(), edits);
        return m_outside->db();
    }
    // Owns the database behind the handle that outside() returns, and so must live as long as the
    // test uses it.
    std::unique_ptr<testdb::TestDatabase> m_outside;
};

// Building the data module without a section in config.ini is allowed; the error comes when
// something is opened.
TEST_F(OrderSources, ALinkThatIsNotConfiguredSaysSo)
{
    nfce::TdmExterno externo(nucleo());
    EXPECT_FALSE(externo.dbGal().configured());
    // Caught by hand because the text matters: it must name the link and the section of config.ini
    // to fill in.
    try {
        externo.OpenProdutoAtendimento(1, QDate::currentDate());
        FAIL() << "opened without a link";
    } catch (const nfce::NFCeDataError& e) {
        EXPECT_TRUE(e.message().contains(u"\"dbGAL\" NÃO ESTÁ CONFIGURADO"_s)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(u"[dbGAL]"_s));
    }
    nfce::TdmOficina oficina(nucleo());
    EXPECT_THROW(oficina.OpenCustomer(u"1"_s), nfce::NFCeDataError);
}

// Builds one attendance with one item and three payment rows in the outside database, then checks
// the values worked out from them.
TEST_F(OrderSources, TheOutsideAttendanceGivesItsItemsAndTheKindsOfPaymentItUses)
{
    QSqlDatabase o = outside(u"dbGAL"_s);
    const QDate day(2026, 12, 19);
    for (const char* ddl : {"CREATE TABLE Atendimento (NumAtendimento INTEGER, DataCompetencia DATE, ValorDescontoExtra NUMERIC(12,2), "
                            "PercDescontoExtra NUMERIC(12,2), TemDinheiro INTEGER, TemCartaoCredito INTEGER, TemCartaoDebito INTEGER, "
                            "TemCheque INTEGER, TemVale INTEGER, TemFinanciamento INTEGER)",
                            "CREATE TABLE ProdutoAtendimento (NumAtendimento INTEGER, DataCompetencia DATE, Referencia VARCHAR(20), "
                            "Quantidade NUMERIC(12,3), ValorNominal NUMERIC(12,2), AliquotaIcms NUMERIC(6,2))",
                            "CREATE TABLE GalProduto (Referencia VARCHAR(20), DescrUnidade VARCHAR(10), DescrProduto VARCHAR(300), "
                            "CodigoNCM VARCHAR(10), SitTributaria VARCHAR(12))"})
        db::exec(o, QString::fromLatin1(ddl));
    for (const char* table : {"DinheiroAtendimento", "CartaoCreditoAtendimento", "CartaoDebitoAtendimento", "ChequeAtendimento",
                              "ValeAtendimento"})
        db::exec(o, u"CREATE TABLE "_s + QString::fromLatin1(table) + u" (NumAtendimento INTEGER, DataCompetencia DATE, Valor NUMERIC(12,2))"_s);
    // The numbers after the day are an extra discount of 1,50, a discount of 10 % and six flags
    // for the kinds of payment: cash and debit are on, the others off.
    db::exec(o, u"INSERT INTO Atendimento VALUES (7, ?, 1.50, 10, 1, 0, 1, 0, 0, 0)"_s, {day});
    db::exec(o, u"INSERT INTO ProdutoAtendimento VALUES (7, ?, 'X0001234567890123', 2, 10.00, 18)"_s, {day});
    db::exec(o, u"INSERT INTO GalProduto VALUES ('X0001234567890123', 'UN', 'CAMISA', '61051000', '000')"_s);
    db::exec(o, u"INSERT INTO DinheiroAtendimento VALUES (7, ?, 5.00)"_s, {day});
    db::exec(o, u"INSERT INTO CartaoCreditoAtendimento VALUES (7, ?, 9.00)"_s, {day});   // its flag is 0
    db::exec(o, u"INSERT INTO CartaoDebitoAtendimento VALUES (7, ?, 13.00)"_s, {day});

    nfce::TdmExterno externo(nucleo());
    // The call returns the number of rows; the checks below read from the row it opened.
    ASSERT_EQ(externo.OpenProdutoAtendimento(7, day), 1);
    const RowSet& items = externo.qrProdutoAtendimento();
    EXPECT_EQ(items.value(u"Referencia"_s).toString(), u"20001234567890"_s);   // "2" and characters 2 to 14
    // The unit is not in the item's table: it comes from GalProduto through the reference.
    EXPECT_EQ(items.value(u"DescrUnidade"_s).toString(), u"UN"_s);
    // The tax is taken on the price of one unit, not on the quantity of 2. Raw amounts have four
    // decimals, so 18000 is 1,80.
    EXPECT_EQ(Money::fromDb(items.value(u"ValorICMS"_s)), Money::fromRaw(18000));   // 10,00 x 18 %
    EXPECT_EQ(Money::fromDb(items.value(u"Total"_s)), Money::fromUnits(18));        // 20,00 less 10 %
    // The 1,50 is handed on as a discount of its own; the total of 18,00 has only the 10 % taken
    // off.
    EXPECT_EQ(Money::fromDb(items.value(u"Desconto"_s)), Money::fromRaw(15000));
    // Two of the three payment rows: the credit card's 9,00 is left out because its flag is 0,
    // even though the row exists.
    ASSERT_EQ(externo.OpenPagamento(7, day), 2);
    EXPECT_EQ(externo.qrPagamento().rows[0].value(u"TIPO"_s).toString(), u"DINHEIRO"_s);
    EXPECT_EQ(externo.qrPagamento().rows[1].value(u"TIPO"_s).toString(), u"DEBITO"_s);
    EXPECT_EQ(Money::fromDb(externo.qrPagamento().rows[1].value(u"VALOR"_s)), Money::fromUnits(13));
}

// The workshop keeps the city as a name, so the codes must be found in this program's own
// tbMunicipio.
TEST_F(OrderSources, TheWorkshopsCustomerTakesTheSuitesCityCodes)
{
    QSqlDatabase o = outside(u"OFICINA"_s);
    db::exec(o, u"CREATE TABLE ctCliente (contCliente VARCHAR(10), Nome VARCHAR(80), Endereco VARCHAR(80), Numero VARCHAR(10), "
                "Complemento VARCHAR(60), Documento VARCHAR(20), IE VARCHAR(20), Suframa VARCHAR(20), Bairro VARCHAR(60), "
                "Cep VARCHAR(10), Fone VARCHAR(20), Cidade VARCHAR(60), UF VARCHAR(2), Email VARCHAR(80))"_s);
    db::exec(o, u"INSERT INTO ctCliente VALUES ('1', 'JOSE', 'RUA B', '5', '', '52998224725', '', '', 'CENTRO', '69000000', "
                "'92-3333-4444', 'Manaus', 'AM', 'j@x.com')"_s);
    // This city is in no register, to show what happens when the search finds nothing.
    db::exec(o, u"INSERT INTO ctCliente VALUES ('2', 'ANA', 'RUA C', '6', '', '52998224725', '', '', 'CENTRO', '69000000', "
                "'', 'Cidade Que Nao Existe', 'AM', '')"_s);
    // The expected codes are read from the register itself, so the test does not depend on fixed
    // numbers.
    const QString state = value(u"select UF from tbMunicipio where SiglaUF = 'AM' limit 1"_s).toString();
    const QString city = value(u"select munic from tbMunicipio where NomeMunic = 'MANAUS'"_s).toString();
    // If the register lacked the city, two empty texts would compare as equal and the test would
    // pass without a code.
    ASSERT_FALSE(city.isEmpty());
    nfce::TdmOficina oficina(nucleo());
    ASSERT_EQ(oficina.OpenCustomer(u"1"_s), 1);
    EXPECT_EQ(oficina.qrCliente().value(u"idEstado"_s).toString(), state);
    // The outside row has Manaus and the register MANAUS, so the match does not depend on
    // capitals.
    EXPECT_EQ(oficina.qrCliente().value(u"idCidade"_s).toString(), city);
    EXPECT_EQ(oficina.qrCliente().value(u"Fon1"_s).toString(), u"9233334444"_s);
    // The outside table has no country column; the data module supplies this value itself.
    EXPECT_EQ(oficina.qrCliente().value(u"idPais"_s).toInt(), 1058);
    ASSERT_EQ(oficina.OpenCustomer(u"2"_s), 1);
    // The customer is still returned, with an empty city code and no error.
    EXPECT_EQ(oficina.qrCliente().value(u"idCidade"_s).toString(), QString());
}

// The discount share is a part of the list total, so a total of zero must give a share of zero
// instead of a division.
TEST_F(OrderSources, AClothingSaleWithoutAListTotalHasNoDiscountShare)
{
    QSqlDatabase o = outside(u"vestrane"_s);
    db::exec(o, u"CREATE TABLE Notven (Numnfi VARCHAR(10), Dtanfi DATE, Codloj VARCHAR(2), Status VARCHAR(1), Notpag INTEGER, "
                "Descon BIGINT, Vlrtab BIGINT, Notfis VARCHAR(10), Cupom INTEGER)"_s);
    db::exec(o, u"CREATE TABLE Iteven (Numnfi VARCHAR(10), Dtasai DATE, Codloj VARCHAR(2), Codlin VARCHAR(6), Codprd VARCHAR(20), "
                "Desprd VARCHAR(100), Quanti BIGINT, Und VARCHAR(6), Prcven BIGINT, Codven VARCHAR(6), Codcli VARCHAR(10))"_s);
    db::exec(o, u"CREATE TABLE tbFuncionarios (Codfun VARCHAR(10), Nomabv VARCHAR(50))"_s);
    db::exec(o, u"CREATE TABLE Linhas (Codlin VARCHAR(6), NCM VARCHAR(10))"_s);
    const QDate day(2026, 12, 19);
    // Amounts are whole numbers with four implied decimals: the discount of 50000 is 5,00 and the
    // list total is 0.
    db::exec(o, u"INSERT INTO Notven VALUES ('000050', ?, '01', 'F', 1, 50000, 0, NULL, 0)"_s, {day});
    // Quantity 10000 is 1 and price 1000000 is 100,00, hence the total of 100,00 below. The seller
    // and product line tables are left empty, and the item must be returned all the same.
    db::exec(o, u"INSERT INTO Iteven VALUES ('000050', ?, '01', 'L1', 'P1', 'CALCA', 10000, 'UN', 1000000, '001', '1')"_s, {day});
    nfce::TdmCDM cdm(nucleo());
    ASSERT_EQ(cdm.OpenSaleItems(u"01"_s, u"000050"_s), 1);
    EXPECT_EQ(Money::fromDb(cdm.qrItmVnd().value(u"PercDesc"_s)), Money());
    EXPECT_EQ(Money::fromDb(cdm.qrItmVnd().value(u"PrecoTotal"_s)), Money::fromUnits(100));
    // The item has no tax rate of its own; the amount is 18 % of the 100,00.
    EXPECT_EQ(Money::fromDb(cdm.qrItmVnd().value(u"ValorIcms"_s)), Money::fromUnits(18));
    cdm.MarkOrderInvoiced(u"01"_s, u"000050"_s, u"000000009"_s, 2026);
    // The column was null before, so the number can only come from MarkOrderInvoiced.
    EXPECT_EQ(db::scalar(o, u"SELECT Notfis FROM Notven"_s).toString(), u"000000009"_s);
    // Store and date are found from the order number alone.
    EXPECT_EQ(cdm.GetOrderStore(u"000050"_s), u"01"_s);
    EXPECT_EQ(cdm.GetOrderDate(u"000050"_s), day);
}

// Inside the till these steps belong to the host, so the console must start up without them.
TEST_F(NFCeConsoleRules, HostedByTheTillTheConsoleNeitherConnectsNorChecksTheShiftNorLoadsTheList)
{
    // Gives the list something to find, so that its being empty afterwards means it was not
    // loaded.
    insertRow(u"tbNFCe"_s, {{u"DOC_EMIT"_s, u"11222333000181"_s}, {u"AMBIENTE"_s, u"PRODUÇÃO"_s}, {u"SERIE"_s, u"001"_s},
                            {u"NUMNFCe"_s, u"000000001"_s}, {u"DATA"_s, QDateTime::currentDateTime()}});
    bool shiftAsked = false;
    m_console->openShiftDialog = [&] {
        shiftAsked = true;
        return true;
    };
    // Uses the same flag as the shift dialog, so that either window being opened fails the test.
    m_console->showLoginDialog = [&] { shiftAsked = true; };
    ASSERT_TRUE(m_console->FormCreate());
    ASSERT_TRUE(m_console->FormShow());
    EXPECT_FALSE(shiftAsked);
    EXPECT_TRUE(m_dm->qrNFCe().isEmpty());
    // The certificate is still examined when hosted; no serial number is configured here.
    EXPECT_EQ(m_console->status.certificate, u"Certificado: FALTA CONFIGURAR"_s);
    // The console leaves no row for itself among the connected computers.
    EXPECT_EQ(value(u"select count(*) from tbComputador where Sistema = 'NFCe'"_s).toInt(), 0);
}
