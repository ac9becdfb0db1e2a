/*
 * Holds the working state of the NF-e issuer and carries it from config.ini, the company row and
 * the secret store into the NF-e component and its DANFE printer. ConfigureComponent is the main
 * path: it runs LoadSettings, which ends up in ApplyIssuer, so the settings, the issuer and the
 * certificate serial are current before they are copied into the component, and ConfigurePaths
 * sets the folders last. SaveSettings goes the other way, from the panel to the store and the
 * file, and changes the state in memory only once the file is written. The certificate methods
 * work on the component's own SSL object, and the list methods on a filter that InitFilters fills
 * from the loaded issuer and environment.
 */
#include "nfe/NFeConsole.h"

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/IniFile.h"
#include "core/Prompt.h"
#include "core/SecretStore.h"
#include "core/TNucleo.h"
#include "core/TWinini.h"
#include "core/TdtmSistema.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"
#include "dfe/component/FscNFe.h"
#include "dfe/component/FscNFeAvisos.h"
#include "dfe/danfe/FscNFeDANFeRL.h"
#include "dfe/xml/DFeSchemas.h"
#include "nfce/OrderSources.h"
#include "pos/TillParameters.h"

#include <QDir>

#include <stdexcept>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTimeZone>

#include <optional>

namespace nfe {

namespace {

// Brings document numbers to one bare form. LoadIssuer stores the issuer's CNPJ through it and
// TradeNameOf compares through it, so both must keep using the same cleaning or the names would no
// longer be found.
QString stripped(const QString& s)
{
    return FscNFe::RemoveBlanks(FscNFe::RemoveSpecialChars(s));
}

std::string str(const QString& s)
{
    return s.toStdString();
}

// The certificate's expiry (UTC) in local time; none when it is not set.
std::optional<QDateTime> toQt(const dfe::DateTime& d)
{
    // A certificate without a usable date gives no value instead of an arbitrary one, which lets
    // the caller tell an unknown expiry from a past one.
    if (!d.isSet() || !d.isValid())
        return std::nullopt;
    // The conversion can move the calendar day: 02:00 UTC on 10 March is 23:00 on 9 March at
    // UTC-3, and the day is what a user compares with today.
    return QDateTime(QDate(d.year, d.month, d.day), QTime(d.hour, d.minute, d.second), QTimeZone::utc()).toLocalTime();
}

} // namespace

NFeConsole::NFeConsole(TNucleo& nucleo, TdmNFe& dm, TdtmSistema& log)
    : m_nucleo(nucleo), m_dm(dm), m_log(log), m_component(std::make_unique<FscNFe::TFscNFe>()),
      m_danfe(std::make_unique<fscDANFE::TFscNFeDANFeRL>())
{
    // The printer is given a plain pointer to the component, which this console owns; the
    // destructor takes it back.
    m_danfe->SetFscNFe(m_component.get());
    // the component's warnings (a server whose certificate goes unchecked)
    // reach the console's status and the system log at every call
    m_component->ForwardWarnings([this](const QString& text) {
        // The log receives at most 250 characters, the screen the whole text. showStatus is tested
        // at each warning because the screen may install it after construction.
        writeSystemLog(text.left(250));
        if (showStatus)
            showStatus(text);
    });
}

nfce::TdmOficina& NFeConsole::workshop()
{
    if (!m_workshop)
        m_workshop = std::make_unique<nfce::TdmOficina>(m_nucleo);
    return *m_workshop;
}

NFeConsole::~NFeConsole()
{
    // Members are destroyed in reverse order of declaration, the printer before the component.
    // Cutting the link first means the printer goes away without a component attached.
    m_danfe->SetFscNFe(nullptr);
}

QString NFeConsole::missingStoreText()
{
    return QStringLiteral("ATENÇÃO\r\n\r\nFALTA DEFINIR PARÂMETRO DE INICIALIZAÇÃO LOJA (ESTABELECIMENTO)\r\n\r\nAPLICAÇÃO SERÁ ENCERRADA!!");
}

bool NFeConsole::StoreMissing() const
{
    // This is a text comparison, not a numeric one: "" and " 1" sort before "00" and count as
    // missing, while "01" and also "1" sort after it and pass.
    return m_nucleo.parametro().GetIdEstoqueAcabado() < QStringLiteral("00");
}

bool NFeConsole::RequestAccess(int mode, const QString& rightKey, bool becomeUser)
{
    // Cleared before anything else, so an earlier grant cannot survive a request that is refused
    // or has no dialog to answer it.
    m_granted = false;
    if (!accessDialog)
        return false;
    // the dialog makes whoever logs in the core's user: a supervisor's
    // authorisation leaves the run's operator as it was
    const QString operatorName = m_nucleo.GetUserName();
    // The dialog may change the core's user while it runs, which is why the operator's name has to
    // be read before this call.
    m_granted = accessDialog(mode, rightKey);
    // Only a granted request with becomeUser keeps the new user and copies the name into the login
    // session. Every other outcome, a refusal included, puts the previous operator back.
    if (m_granted && becomeUser)
        login::session().userName = m_nucleo.GetUserName();
    else
        m_nucleo.SetUserName(operatorName);
    return m_granted;
}

QString NFeConsole::userName() const
{
    return m_nucleo.GetUserName();
}

// --- settings -------------------------------------------------------------------

void NFeConsole::LoadSettings()
{
    const IniFile ini(TWinini::ResolveIniPath(QStringLiteral("config.ini")));
    m_settings = nfe::LoadSettings(ini);
    m_dm.aplicativo = m_settings.aplicativo;
    // Must come before ApplyIssuer, because LoadIssuer looks up the certificate for the
    // environment held in m_settings; applied later, the serial could belong to homologation.
    if (TillParameters(m_nucleo).GetObrigarEmissaoNFeProducao())
        m_settings.ambiente = 0;
    // the profile keeps the series of the file and the IE SUB.TRIB. typed in this run
    const QString ieSub = m_issuer.ieSub;
    // The whole profile is replaced by the file's, so the value set aside above is put back
    // afterwards. ApplyIssuer then carries it on through LoadIssuer.
    m_issuer = m_settings.issuer;
    m_issuer.ieSub = ieSub;
    // The company code is the store code with "00" in front: store "01" becomes "0001".
    ApplyIssuer(QStringLiteral("00") + m_nucleo.parametro().GetIdEstoqueAcabado());
    FscDFe::TWebServicesConf& ws = m_component->Configuracoes().WebServices();
    ws.SetTentativas(m_settings.tentativas);
    // Negative values are raised to 0 before the cast; -1 turned into a 32-bit unsigned number
    // would be a wait of 4294967295.
    ws.SetIntervaloTentativas(unsigned(std::max(0, m_settings.intervaloTentativas)));
    ws.SetTimeOut(m_settings.timeOut);
    ws.AguardarConsultaRet = unsigned(std::max(0, m_settings.aguardarConsultaRet));
    ws.AjustaAguardaConsultaRet = m_settings.ajustaAguardaConsultaRet;
}

QString NFeConsole::issuerNotFoundText()
{
    return QStringLiteral("EMITENTE NÃO CADASTRADA! Favor verificar o código ou Digite os dados do Emitente.");
}

// Builds its result without changing the console, so a company can be looked up before it is
// adopted; ApplyIssuer is the method that keeps it.
IssuerLoad NFeConsole::LoadIssuer(const QString& companyCode)
{
    IssuerLoad out;
    IssuerProfile& p = out.profile;
    const RowSet companies = m_dm.Issuers(companyCode);
    p.codigo = companyCode;
    // These values are set before the row is examined, so they survive when no company is found.
    // CRT is replaced further down if a row exists, whereas the series and the IE SUB.TRIB. are
    // not read from it.
    p.crt = m_issuer.crt;
    p.ieSub = m_issuer.ieSub;
    p.serie = m_issuer.serie;
    out.certificateSerial = m_settings.certificateSerial;
    if (companies.isEmpty())
        return out;
    out.found = true;
    const QSqlRecord& row = companies.rows.first();
    const IssuerProfile& file = m_settings.issuer;
    // a column the row lacks takes the file's value
    auto col = [&](const char* name, const QString& fallback) {
        // The fallback depends on the column being absent from the result, not on its content: a
        // column that is present but null or empty gives empty text and hides the file's value.
        const int i = row.indexOf(QString::fromLatin1(name));
        return i < 0 ? fallback : row.value(i).toString();
    };
    p.razao = col("Razsoc", file.razao);
    p.fantasia = col("Nomfan", file.fantasia);
    p.cnpj = stripped(col("CODCGC", file.cnpj));
    p.ie = stripped(col("INSEST", file.ie));
    p.im = stripped(col("IM", file.im));
    p.cnae = stripped(col("CNAE", file.cnae));
    // Only the first character is kept, so a text such as "3 - Normal" is reduced to "3".
    p.crt = col("CRT", file.crt).left(1);
    p.logradouro = col("Endcom", file.logradouro);
    p.numero = col("Numero", file.numero);
    p.complemento = col("Complemento", file.complemento);
    p.bairro = col("Bairro", file.bairro);
    p.cep = FscNFe::RemoveSpecialChars(col("CodCep", file.cep));
    p.fone = stripped(col("Fone01", file.fone));
    out.stateCode = col("idEstado", QString()).trimmed();
    out.cityCode = col("idCidade", QString()).trimmed();
    // The certificate belongs to a company and an environment. Its serial replaces the file's only
    // when it is not blank, so an incomplete row does not wipe out a configured certificate.
    if (const auto cert = m_dm.Certificate(companyCode, m_settings.ambiente)) {
        const QString serial = cert->value(QStringLiteral("numcertifdigital")).toString().trimmed();
        if (!serial.isEmpty())
            out.certificateSerial = serial;
    }
    return out;
}

IssuerLoad NFeConsole::ApplyIssuer(const QString& companyCode)
{
    IssuerLoad load = LoadIssuer(companyCode);
    m_issuerLoad = load;
    m_issuer = load.profile;
    m_certificateSerial = load.certificateSerial;
    // The data module keeps its own copy of the issuer's CNPJ, which has to change together with
    // m_issuer; this is a reason to change company through this method and not by assigning the
    // profile.
    m_dm.settingsIssuerDocument = m_issuer.cnpj;
    return load;
}

QString NFeConsole::SaveSettings(const Settings& s, IssuerProfile issuer, const Passwords& passwords)
{
    const IssuerCheck check = CheckIssuerFields(issuer);
    // Assigned before the early return and also on success, so a refusal from an earlier attempt
    // does not linger.
    m_refusedIssuerField = check.field;
    if (!check.message.isEmpty())
        return check.message;
    const QString iniPath = TWinini::ResolveIniPath(QStringLiteral("config.ini"));
    SecretStore& secrets = m_nucleo.secrets();
    // Typed passwords go into the store before the migration below, whose contains() test then
    // finds them and leaves them alone.
    if (!passwords.certificate.isEmpty())
        secrets.set(certificatePasswordSecret(), passwords.certificate);
    if (!passwords.proxy.isEmpty())
        secrets.set(proxyPasswordSecret(), passwords.proxy);
    if (!passwords.email.isEmpty())
        secrets.set(emailPasswordSecret(), passwords.email);
    // a clear password an older file held moves into the store before the
    // file loses it
    const IniFile old(iniPath);
    for (const auto& [secret, section, key] :
         {std::tuple{certificatePasswordSecret(), QStringLiteral("Certificado"), QStringLiteral("Senha")},
          std::tuple{proxyPasswordSecret(), QStringLiteral("Proxy"), QStringLiteral("Pass")},
          std::tuple{emailPasswordSecret(), QStringLiteral("Email"), QStringLiteral("Pass")}}) {
        const QString clear = old.readString(section, key);
        // An entry already in the store wins over the clear text in the file, so an old password
        // cannot overwrite a newer one.
        if (!clear.isEmpty() && !secrets.contains(secret))
            secrets.set(secret, clear);
    }
    // Both failures return before the assignments further down, so the console goes on with its
    // previous settings and issuer. The two handlers do not overlap: std::invalid_argument derives
    // from std::logic_error and not from std::runtime_error.
    try {
        nfe::SaveSettings(iniPath, s, issuer);
    } catch (const std::invalid_argument&) {
        return QStringLiteral("AS CONFIGURAÇÕES NÃO PODEM CONTER QUEBRAS DE LINHA.");
    } catch (const std::runtime_error&) {
        return QStringLiteral("NÃO FOI POSSÍVEL GRAVAR AS CONFIGURAÇÕES EM ") + QDir::toNativeSeparators(iniPath) + QLatin1Char('.');
    }
    m_settings = s;
    m_issuer = issuer;
    m_log.WriteSystemLog(QStringLiteral("NFe"), userName(),
                         QStringLiteral("Gravando Configuração da NFe - Ambiente:") + QString::number(s.ambiente));
    return QString();
}

// --- the component -------------------------------------------------------------------

void NFeConsole::ConfigureComponent()
{
    // Has to run first: the company, the environment and the serial number used below all come
    // from it.
    LoadSettings();
    FscDFe::TConfiguracoesNFe& c = m_component->Configuracoes();
    const IniFile ini(TWinini::ResolveIniPath(QStringLiteral("config.ini")));
    SecretStore& secrets = m_nucleo.secrets();
    const QString company = m_issuer.codigo;
    const int environment = m_settings.ambiente;

    // 2. the certificate and the security back ends: a company's A1 file
    // (the company register keeps its path) is read by OpenSSL, any other
    // certificate is looked up by its serial number in the token store
    const QString pfx = secrets.get(FscDFeSSL::TDFeSSL::CertificateFileSecret(company, environment)).value_or(QString());
    FscDFe::TGeralConfNFe& g = c.Geral();
    g.SetSSLLib(FscDFe::libWinCrypt);
    g.SetSSLCryptLib(pfx.isEmpty() ? FscDFeSSL::cryWinCrypt : FscDFeSSL::cryOpenSSL);
    g.SetSSLHttpLib(FscDFeSSL::httpWinHttp);
    g.SetSSLXmlSignLib(FscDFeSSL::xsLibXml2);
    // 1. certificate password and serial number
    FscDFe::TCertificadosConf& cert = c.Certificados();
    // Also set when empty, so a file path left from a previously configured company is cleared and
    // the token store is used.
    cert.SetArquivoPFX(str(pfx));
    if (pfx.isEmpty())
        cert.SetNumeroSerie(str(m_certificateSerial));
    // The password stored for this company and environment takes precedence over the general one.
    // The argument of value_or is evaluated in either case, so ReadPassword runs even when its
    // result is not needed.
    const QString password = secrets.get(FscDFeSSL::TDFeSSL::CertificatePasswordSecret(company, environment))
                                 .value_or(ReadPassword(secrets, certificatePasswordSecret(), ini, QStringLiteral("Certificado"),
                                                        QStringLiteral("Senha")));
    cert.SetSenha(str(password));
    // The serial is read back in the form the component keeps, so later comparisons and displays
    // use that one. With a certificate file, the serial found by LoadIssuer stays until
    // CheckCertificate reads the real one.
    if (pfx.isEmpty())
        m_certificateSerial = QString::fromStdString(cert.NumeroSerie());
    // 3. TLS
    FscDFe::TWebServicesConf& ws = c.WebServices();
    // LT_all is what the transport offers, which is TLS 1.2 or newer only
    // (FscDFeHttp): neither choice lets an older protocol through
    ws.SetSSLType(TillParameters(m_nucleo).GetUsarTLS1_2() ? FscDFeSSL::LT_TLSv1_2 : FscDFeSSL::LT_all);
    // 4. environment (LoadSettings applied ObrigarEmissaoNFeProducao)
    ws.Ambiente = environment == 1 ? fscConversao::taHomologacao : fscConversao::taProducao;
    // 5. web services and proxy
    ws.SetUF(str(m_settings.uf));
    ws.Visualizar = m_settings.visualizar;
    ws.SetProxyHost(str(m_settings.proxyHost));
    ws.SetProxyPort(str(m_settings.proxyPort));
    ws.SetProxyUser(str(m_settings.proxyUser));
    ws.SetProxyPass(str(ReadPassword(secrets, proxyPasswordSecret(), ini, QStringLiteral("Proxy"), QStringLiteral("Pass"))));
    ws.QuebradeLinha = std::string(1, '|');
    // the transport and zone settings every program of the workstation shares
    // (the server checks' switch is warned at every call)
    const std::string zone = m_component->ApplyWorkstationSettings(ini.path());
    // A non-empty answer is the text of a time zone problem. It is only a warning: configuration
    // goes on with the computer's own zone.
    if (!zone.empty())
        prompts::cancelBox(Prompt::Icon::Warning,
                           QString::fromStdString(zone) + QStringLiteral("\r\nAS NF-e USAM O FUSO HORÁRIO DESTE COMPUTADOR."),
                           Tmsn::defaultCaption());
    // the fixed settings
    g.SetFormatoAlerta("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    g.ValidarDigest = false;
    g.FormaEmissao = fscConversao::TfscTipoEmissao(m_settings.formaEmissao);
    g.SetModeloDF(FscDFe::moNFe);
    g.VersaoDF = FscDFe::ve400;
    g.VersaoQRCode = FscDFe::veqr000;
    c.RespTec().IdCSRT = 0;
    // 6. DANFE
    fscDANFE::TFscNFeDANFeRL& d = *m_danfe;
    // Any value other than 1 or 2 falls back to portrait.
    d.SetTipoDANFE(m_settings.danfe == 2   ? fscConversao::tiSimplificado
                   : m_settings.danfe == 1 ? fscConversao::tiPaisagem
                                           : fscConversao::tiRetrato);
    d.Logo = m_settings.logo;
    d.ExpandeLogoMarca = m_settings.logoEstendida;
    d.Impressora = m_settings.impressora;
    d.MargemInferior = d.MargemSuperior = d.MargemEsquerda = d.MargemDireita = 0.7;
    d.CasasDecimais.setqCom(2);
    d.CasasDecimais.setvUnCom(2);
    d.CasasDecimais.MaskqCom = QStringLiteral(",0.00");
    d.CasasDecimais.MaskvUnCom = QStringLiteral(",0.00");
    d.ExibeCampoFatura = false;
    // 8. the folders
    ConfigurePaths(m_settings.pathNFe);
}

void NFeConsole::ConfigurePaths(const QString& baseIn)
{
    // An empty base stands for the program's data folder, made absolute so the result does not
    // depend on the current directory.
    const QString base = baseIn.isEmpty() ? QDir(apppaths::dataFolder()).absolutePath() + QLatin1Char('/') : baseIn;
    FscDFe::TArquivosConfNFe& a = m_component->Configuracoes().Arquivos();
    // the base and the folder joined with one separator
    auto under = [&](const QString& folder) {
        // "C:/notas" and "C:/notas/" both lead to "C:/notas/NFE/AUT".
        return str(base.endsWith(QLatin1Char('/')) ? base + folder : base + QLatin1Char('/') + folder);
    };
    a.EmissaoPathNFe = true;
    a.SetSepararPorMes(true);
    a.PathNFe = under(QStringLiteral("NFE/AUT"));
    a.PathEvento = under(QStringLiteral("NFE/CAN"));
    a.PathInu = under(QStringLiteral("NFE/INU"));
    m_danfe->setPathPDF(QString::fromStdString(under(QStringLiteral("NFE/PDF"))));
    a.Salvar = true;
    a.SetPathSalvar(under(QStringLiteral("NFe/Temp")));
    // the schemas are the ones shipped with the programs, wherever the
    // documents go
    a.SetPathSchemas(dfe::SchemaFolder());
    // The model and version are set here as well as in ConfigureComponent, so a call to this
    // method alone also leaves the component on the NF-e model.
    FscDFe::TGeralConfNFe& g = m_component->Configuracoes().Geral();
    g.Salvar = true;
    g.SetModeloDF(FscDFe::moNFe);
    g.VersaoDF = FscDFe::ve400;
}

nfce::CertificateCheck NFeConsole::CheckCertificate(const QDate& today)
{
    FscDFe::TCertificadosConf& cert = m_component->Configuracoes().Certificados();
    QString serial = m_certificateSerial.trimmed();
    std::optional<QDateTime> expiry;
    // With neither a file nor a serial number the SSL object is not touched, and the evaluation
    // receives an empty serial and no expiry.
    if (!cert.ArquivoPFX().empty() || !serial.isEmpty()) {
        try {
            FscDFeSSL::TDFeSSL& ssl = m_component->SSL();
            // Loads the certificate before its data is read. The serial then comes from the
            // certificate itself, replacing the configured text.
            ssl.EnsureCertificate();
            serial = QString::fromStdString(ssl.GetCertificateData().NumeroSerie);
            expiry = toQt(ssl.GetCertificateExpiry());
        } catch (const std::exception&) {
            // a configured certificate that cannot be read
            if (serial.isEmpty())
                serial = QString::fromStdString(cert.ArquivoPFX());
            expiry.reset();
        }
    }
    return nfce::EvaluateCertificate(serial, expiry, today);
}

QString NFeConsole::SelectCertificate(const std::function<int(const QStringList&)>& choose)
{
    FscDFeSSL::TDFeSSL& ssl = m_component->SSL();
    // The handler holds `choose` by reference, so it is valid only during this call and must not
    // stay installed afterwards.
    ssl.OnSelecionarCertificado = [&choose](const FscDFeSSL::TListaCertificados& list) {
        QStringList descriptions;
        // One description is added per certificate, with none skipped or reordered, because the
        // index the user picks is handed back as a position in the component's list.
        for (size_t i = 0; i < list.Count(); ++i) {
            const FscDFeSSL::TDadosCertificado& c = list[i];
            descriptions << QString::fromStdString(c.NumeroSerie) + QStringLiteral(" - ") + QString::fromStdString(c.RazaoSocial)
                    + QStringLiteral(" (") + QString::fromStdString(c.CNPJ) + QStringLiteral(")");
        }
        return choose(descriptions);
    };
    // Removes the handler on every way out, including an exception from a store that cannot be
    // read.
    const auto reset = qScopeGuard([&ssl] { ssl.OnSelecionarCertificado = nullptr; });
    return QString::fromStdString(ssl.SelecionarCertificado());
}

// --- the list -----------------------------------------------------------------

void NFeConsole::InitFilters(const QDate& today)
{
    // Starting from a fresh filter drops every earlier choice, not just the four values set below.
    // The issuer and settings must already be loaded, since the CNPJ and the environment are
    // copied, not followed.
    filter = NoteFilter();
    filter.issuerDocument = m_issuer.cnpj;
    filter.from = today;
    filter.to = today;
    filter.environmentIndex = m_settings.ambiente;
}

const RowSet& NFeConsole::RefreshList()
{
    const RowSet& rows = m_dm.ListNotes(filter);
    // the values used stay in the filter
    filter = m_dm.lastFilter();
    return rows;
}

QString NFeConsole::TradeNameOf(const QString& cnpj) const
{
    for (const QSqlRecord& r : m_dm.Issuers(QStringLiteral("%%")).rows)
        if (stripped(r.value(QStringLiteral("CODCGC")).toString()) == cnpj)
            return r.value(QStringLiteral("Nomfan")).toString();
    return QString();
}

QString NFeConsole::FilterPanelText() const
{
    // With an unknown issuer the name is simply left out, as in "Filtro:  (01/03/2024 -
    // 31/03/2024)".
    return QStringLiteral("Filtro: ") + TradeNameOf(filter.issuerDocument) + QStringLiteral(" (")
        + filter.from.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ") + filter.to.toString(QStringLiteral("dd/MM/yyyy"))
        + QStringLiteral(")");
}

} // namespace nfe
