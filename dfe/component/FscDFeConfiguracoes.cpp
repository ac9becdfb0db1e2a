/*
 * Holds a document component's settings, passes transport and certificate values on to the owner's
 * TDFeSSL, and works out the folders documents are saved in. A TConfiguracoes owns five parts,
 * built by Init, and each part reaches the others, the owner and the facade through its m_conf
 * reference. Setters keep a local copy and forward it when there is an owner, so Assign and
 * LoadFromIni go through them rather than writing fields. INI data is split between shared
 * sections and the one named by SecaoDocumento, which must be set before saving or loading for the
 * document's own values to take part.
 */
#include "dfe/component/FscDFeConfiguracoes.h"

#include "core/DataFolder.h"
#include "dfe/xml/fscAuxiliar.h"

#include "dfe/component/FscDFe.h"
#include "dfe/component/FscIniDoc.h"
#include "dfe/xml/DFeException.h"
#include "dfe/xml/DFeSchemas.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace FscDFe {

using dfe::EFscDFeException;
using namespace FscDFeSSL;

namespace {

// One named library choice and the three separate choices it stands for. SetSSLLib reads it from
// name to parts, recomputeSSLLib from parts to name.
struct Preset {
    TSSLLib lib;
    TSSLCryptLib crypt;
    TSSLHttpLib http;
    TSSLXmlSignLib sign;
};

// The three parts of each row must stay unique as a combination, because recomputeSSLLib
// identifies a preset by them alone. libCustom has no row: it means that no row matches.
constexpr Preset Presets[] = {
    {libNone, cryNone, httpNone, xsNone},
    {libOpenSSL, cryOpenSSL, httpOpenSSL, xsLibXml2},
    {libCapicom, cryCapicom, httpWinINet, xsMsXmlCapicom},
    {libCapicomSoapClient, cryCapicom, httpIndy, xsMsXmlCapicom},
    {libWinCrypt, cryWinCrypt, httpWinHttp, xsLibXml2},
};

// Creates missing parent folders too, and a folder that already exists is not an error. The
// error_code overload is used so that a failure surfaces as the EFscDFeException callers expect,
// not as a filesystem exception.
void makeFolder(const std::string& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        throw EFscDFeException("Erro ao criar a pasta: " + folder + " (" + ec.message() + ")");
}

dfe::DateTime nowLocal()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    // localtime_r fills the caller's own struct, so threads do not share a static result as they
    // may with localtime.
    localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0: tm_year 124 and tm_mon 2 become 2024 and 3.
    return dfe::DateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// Makes a name usable as a single folder level by dropping separators, spaces and punctuation:
// "Loja A-1" becomes "LojaA1". The result can be empty, which downloadBase checks for.
std::string lettersAndDigits(const std::string& s)
{
    std::string out;
    // The cast below matters because isalnum is undefined for negative values, which a plain char
    // can hold for non-ASCII bytes.
    for (char c : s)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += c;
    return out;
}

} // namespace

// An empty path comes back as "/", the root, so callers for whom empty means "not set" must test
// for that first, as pathDefault does.
std::string IncludeTrailingPathDelimiter(const std::string& path)
{
    if (!path.empty() && path.back() == PathDelim)
        return path;
    return path + PathDelim;
}

// The workstation's data folder, where the documents are written.
std::string DataPath()
{
    // Without an application object the result is empty, and the default of PathSalvar then
    // becomes the relative folder "Docs/".
    if (!QCoreApplication::instance())
        return {};
    return IncludeTrailingPathDelimiter(apppaths::dataFolder().toStdString());
}

// --- general ------------------------------------------------------------------

void TGeralConf::SetSSLLib(TSSLLib value)
{
    // While this flag is set, the part setters skip recomputeSSLLib, so the half-applied
    // combinations in between are not given a name.
    m_applyingPreset = true;
    try {
        // libCustom matches no row, so choosing it leaves the three parts as they are and only
        // changes the name. libWinCrypt, by contrast, sets cryWinCrypt, httpWinHttp and xsLibXml2.
        for (const Preset& p : Presets)
            if (p.lib == value) {
                SetSSLCryptLib(p.crypt);
                SetSSLHttpLib(p.http);
                SetSSLXmlSignLib(p.sign);
            }
    } catch (...) {
        // The flag has to be cleared on failure as well, or later calls to the part setters would
        // no longer update m_sslLib.
        m_applyingPreset = false;
        throw;
    }
    m_applyingPreset = false;
    m_sslLib = value;
}

// The facade is told first, so if it throws, the stored value and the preset name stay unchanged.
// The HTTP and signature setters keep the same order.
void TGeralConf::SetSSLCryptLib(TSSLCryptLib value)
{
    if (auto* ssl = m_conf.OwnerSSL())
        ssl->SetSSLCryptLib(value);
    m_crypt = value;
    recomputeSSLLib();
}

void TGeralConf::SetSSLHttpLib(TSSLHttpLib value)
{
    if (auto* ssl = m_conf.OwnerSSL())
        ssl->SetSSLHttpLib(value);
    m_http = value;
    recomputeSSLLib();
}

void TGeralConf::SetSSLXmlSignLib(TSSLXmlSignLib value)
{
    if (auto* ssl = m_conf.OwnerSSL())
        ssl->SetSSLXmlSignLib(value);
    m_xmlSign = value;
    recomputeSSLLib();
}

// Derives the preset name from the three parts. For example, cryOpenSSL with httpOpenSSL and
// xsLibXml2 gives libOpenSSL; changing only the HTTP part to httpWinHttp gives libCustom.
void TGeralConf::recomputeSSLLib()
{
    if (m_applyingPreset)
        return;
    m_sslLib = libCustom;
    for (const Preset& p : Presets)
        if (p.crypt == m_crypt && p.http == m_http && p.sign == m_xmlSign)
            m_sslLib = p.lib;
}

// A stored format counts only if it contains at least one of the marks; "Erro" or an empty text
// yields the default. The stored text itself is not altered, so the setter accepts anything and
// the check happens on each read.
std::string TGeralConf::FormatoAlerta() const
{
    static const char* marks[] = {"%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%", "%DESCRICAO%"};
    if (!m_formatoAlerta.empty())
        for (const char* m : marks)
            if (m_formatoAlerta.find(m) != std::string::npos)
                return m_formatoAlerta;
    return DefaultFormatoAlerta();
}

// Copies the three library parts and not the preset name, which the setters work out again. The
// alert format is read through its getter, so an unusable one in the source arrives here as the
// default.
void TGeralConf::Assign(const TGeralConf& s)
{
    SetSSLCryptLib(s.SSLCryptLib());
    SetSSLHttpLib(s.SSLHttpLib());
    SetSSLXmlSignLib(s.SSLXmlSignLib());
    FormaEmissao = s.FormaEmissao;
    Salvar = s.Salvar;
    ExibirErroSchema = s.ExibirErroSchema;
    SetFormatoAlerta(s.FormatoAlerta());
    RetirarAcentos = s.RetirarAcentos;
    RetirarEspacos = s.RetirarEspacos;
    IdentarXML = s.IdentarXML;
    ValidarDigest = s.ValidarDigest;
}

// --- web services ---------------------------------------------------------------

void TWebServicesConf::SetUF(const std::string& value)
{
    // A value that is invalid or not in upper case is ignored without an error, and the previous
    // state stays: "sp" changes nothing. m_uf and m_ufCodigo are changed together so that they
    // always describe the same state.
    if (!fscAuxiliar::IsValidUF(value) || value != TIniDoc::Upper(value))
        return;
    m_uf = value;
    m_ufCodigo = fscAuxiliar::GetCodeFromUF(value);
}

// Like the other forwarding setters of this class, it stores first and then writes to the facade,
// if there is one. A free-standing configuration just keeps the value.
void TWebServicesConf::SetProxyHost(const std::string& v)
{
    m_proxyHost = v;
    if (auto* ssl = m_conf.OwnerSSL())
        ssl->ProxyHost = v;
}

void TWebServicesConf::SetProxyPort(const std::string& v)
{
    m_proxyPort = v;
    if (auto* ssl = m_conf.OwnerSSL())
        ssl->ProxyPort = v;
}

void TWebServicesConf::SetProxyUser(const std::string& v)
{
    m_proxyUser = v;
    if (auto* ssl = m_conf.OwnerSSL())
        ssl->ProxyUser = v;
}

void TWebServicesConf::SetProxyPass(const std::string& v)
{
    m_proxyPass = v;
    if (auto* ssl = m_conf.OwnerSSL())
        ssl->ProxyPass = v;
}

void TWebServicesConf::SetTimeOut(int v)
{
    m_timeOut = v;
    if (auto* ssl = m_conf.OwnerSSL())
        ssl->TimeOut = v;
}

void TWebServicesConf::SetTimeOutPorThread(bool v)
{
    m_timeOutPorThread = v;
    if (auto* ssl = m_conf.OwnerSSL())
        ssl->TimeOutPorThread = v;
}

void TWebServicesConf::SetSSLType(TSSLType v)
{
    m_sslType = v;
    if (auto* ssl = m_conf.OwnerSSL())
        ssl->SSLType = v;
}

void TWebServicesConf::SetCABundle(const std::string& v)
{
    m_caBundle = v;
    if (auto* ssl = m_conf.OwnerSSL())
        ssl->CABundle = v;
}

void TWebServicesConf::SetNaoVerificarServidor(bool v)
{
    m_naoVerificar = v;
    if (auto* ssl = m_conf.OwnerSSL())
        ssl->NaoVerificarServidor = v;
}

// An empty result tells LoadParams to use the built-in table. It is returned when no name is set
// or the name is not a regular file; the error_code keeps a failing file check from throwing.
std::string TWebServicesConf::ReadParamsFromFile() const
{
    const std::string name = m_conf.Arquivos().IniServicos();
    std::error_code ec;
    if (name.empty() || !std::filesystem::is_regular_file(name, ec))
        return {};
    // Binary mode leaves line ends as they are; LoadParams strips the carriage returns.
    std::ifstream f(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

std::string TWebServicesConf::ReadParamsFromResource() const
{
    // With the default RecursoServicos the resource path is ":/dfe/FscServicos.ini".
    QFile f(QStringLiteral(":/dfe/") + QString::fromStdString(RecursoServicos) + QStringLiteral(".ini"));
    if (!f.open(QIODevice::ReadOnly))
        throw EFscDFeException("Recurso \"" + RecursoServicos + "\" não encontrado");
    return f.readAll().toStdString();
}

// Splits the services table into Params, one entry per line. An existing but empty file also falls
// back to the resource.
void TWebServicesConf::LoadParams()
{
    std::string text = ReadParamsFromFile();
    if (text.empty())
        text = ReadParamsFromResource();
    // Cleared only after the text has been obtained, so a missing resource throws with the earlier
    // Params still in place.
    Params.clear();
    size_t start = 0;
    // The bound includes text.size() so that the last line is handled even without a newline.
    // "a\r\n\nb\n" gives "a", "" and "b".
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank lines inside the text are kept; only the empty remainder after a final newline is
        // dropped.
        if (end < text.size() || !line.empty())
            Params.push_back(line);
        start = end + 1;
    }
}

// Values the facade also holds go through their setters, so this component's TDFeSSL follows the
// copy. Params is copied as it stands, without reading the table again.
void TWebServicesConf::Assign(const TWebServicesConf& s)
{
    RecursoServicos = s.RecursoServicos;
    Visualizar = s.Visualizar;
    SetUF(s.UF());
    Ambiente = s.Ambiente;
    SetProxyHost(s.ProxyHost());
    SetProxyPort(s.ProxyPort());
    SetProxyUser(s.ProxyUser());
    SetProxyPass(s.ProxyPass());
    AguardarConsultaRet = s.AguardarConsultaRet;
    SetTentativas(s.Tentativas());
    SetIntervaloTentativas(s.IntervaloTentativas());
    AjustaAguardaConsultaRet = s.AjustaAguardaConsultaRet;
    HostSVRS = s.HostSVRS;
    Salvar = s.Salvar;
    Params = s.Params;
    SetTimeOut(s.TimeOut());
    SetTimeOutPorThread(s.TimeOutPorThread());
    QuebradeLinha = s.QuebradeLinha;
    TimeZoneConf.Assign(s.TimeZoneConf);
    SetSSLType(s.SSLType());
    SetCABundle(s.CABundle());
    SetNaoVerificarServidor(s.NaoVerificarServidor());
}

// --- certificates -------------------------------------------------------------

void TCertificadosConf::SetArquivoPFX(const std::string& v)
{
    // An unchanged value is not sent to the facade again; SetDadosPFX does the same.
    if (v == m_arquivoPFX)
        return;
    m_arquivoPFX = v;
    if (auto* ssl = m_conf.OwnerSSL())
        ssl->SetArquivoPFX(v);
}

void TCertificadosConf::SetDadosPFX(const std::string& v)
{
    if (v == m_dadosPFX)
        return;
    m_dadosPFX = v;
    if (auto* ssl = m_conf.OwnerSSL())
        ssl->SetDadosPFX(v);
}

void TCertificadosConf::SetNumeroSerie(const std::string& v)
{
    if (v == m_numeroSerie)
        return;
    // The normalised form is what is stored and forwarded, so NumeroSerie() may return a different
    // text from the one passed in.
    const std::string clean = NormalizarNumeroSerie(v);
    m_numeroSerie = clean;
    if (auto* ssl = m_conf.OwnerSSL())
        ssl->SetNumeroSerie(clean);
}

// The same Scramble call with the same key both enciphers and deciphers, so m_senha and m_senhaKey
// are only meaningful as a pair and must be replaced together.
std::string TCertificadosConf::Senha() const
{
    return Scramble(m_senha, m_senhaKey);
}

void TCertificadosConf::SetSenha(const std::string& v)
{
    // Compares by enciphering the new value under the current key. The key is empty until the
    // first call, so that call goes through even for an empty password.
    if (!m_senhaKey.empty() && Scramble(v, m_senhaKey) == m_senha)
        return;
    m_senhaKey = TimeOfDayKey();
    m_senha = Scramble(v, m_senhaKey);
    // The facade receives the plain password, not the enciphered one.
    if (auto* ssl = m_conf.OwnerSSL())
        ssl->SetSenha(v);
}

void TCertificadosConf::Assign(const TCertificadosConf& s)
{
    SetArquivoPFX(s.ArquivoPFX());
    SetDadosPFX(s.DadosPFX());
    SetNumeroSerie(s.NumeroSerie());
    // The password is deciphered with the source's key and enciphered again here under a key of
    // this object's own.
    SetSenha(s.Senha());
    VerificarValidade = s.VerificarValidade;
}

// --- files and folders ----------------------------------------------------------

std::string OrdenacaoPathDisplayName(TTagOrdenacaoPath item)
{
    switch (item) {
    case opCNPJ: return "CNPJ";
    case opModelo: return "Modelo";
    case opData: return "Data";
    case opLiteral: return "Literal";
    // opNenhum and values outside the enum both end up here.
    default: return "(nenhum)";
    }
}

// An empty folder setting is the default, kept with its trailing separator.
std::string TArquivosConf::pathDefault(std::string& stored, const std::function<std::string()>& byDefault)
{
    // The cleaned or default value is written back to `stored`, so the getters built on this
    // change the object. " /srv/docs " is kept as "/srv/docs/".
    std::string v = fscAuxiliar::Trim(stored);
    // The default needs an owner. In a free-standing configuration an empty setting stays empty,
    // and the test below keeps it from turning into "/".
    if (v.empty() && m_conf.Owner())
        v = byDefault();
    if (!v.empty())
        v = IncludeTrailingPathDelimiter(v);
    stored = v;
    return v;
}

std::string TArquivosConf::PathSalvar()
{
    // the documents saved are written under the data folder
    return pathDefault(m_pathSalvar, [] { return DataPath() + "Docs"; });
}

std::string TArquivosConf::PathSchemas()
{
    // the schemas the programs ship
    return pathDefault(m_pathSchemas, [] { return dfe::SchemaFolder(); });
}

std::string TArquivosConf::IniServicos()
{
    // a services table shipped with the programs replaces the built-in one
    if (m_iniServicos.empty() && m_conf.Owner())
        m_iniServicos = apppaths::shippedPath(QString::fromStdString(m_conf.WebServices().RecursoServicos + ".ini")).toStdString();
    return m_iniServicos;
}

// Together with SetSepararPorDia this keeps one rule: day folders exist only inside month folders.
// Turning months off turns days off, and turning days on turns months on.
void TArquivosConf::SetSepararPorMes(bool v)
{
    m_porMes = v;
    if (!v)
        m_porDia = false;
}

void TArquivosConf::SetSepararPorDia(bool v)
{
    m_porDia = v;
    if (v)
        m_porMes = true;
}

// Adds one level for each entry of OrdenacaoPath, then creates the whole path. The result has no
// trailing separator once a level has been added, but keeps the one of PathSalvar when none was.
std::string TArquivosConf::GetPath(const std::string& baseFolder, const std::string& literal,
                                   const std::string& cnpj, const dfe::DateTime& date, const std::string& modelName)
{
    std::string dir = baseFolder.empty() ? PathSalvar() : baseFolder;
    // The flags determine the order only while the list is empty, and the list built here is kept.
    // An order supplied by the caller therefore decides which levels appear, though the date flags
    // still shape the opData level.
    if (OrdenacaoPath.empty()) {
        if (SepararPorCNPJ)
            OrdenacaoPath.push_back(opCNPJ);
        if (SepararPorModelo)
            OrdenacaoPath.push_back(opModelo);
        if (SepararPorAno || SepararPorMes() || SepararPorDia())
            OrdenacaoPath.push_back(opData);
        if (AdicionarLiteral)
            OrdenacaoPath.push_back(opLiteral);
    }
    for (TTagOrdenacaoPath item : OrdenacaoPath) {
        switch (item) {
        case opCNPJ: {
            std::string digits = fscAuxiliar::OnlyDigits(cnpj);
            // Without a CNPJ from the caller, the certificate's is used. If that cannot be
            // obtained either, the level is left out rather than the save failing; only
            // EFscDFeException is treated this way.
            if (digits.empty() && m_conf.OwnerSSL()) {
                try {
                    digits = fscAuxiliar::OnlyDigits(m_conf.OwnerSSL()->GetCertificateCNPJ());
                } catch (const EFscDFeException&) {
                    digits.clear();   // no certificate: no CNPJ level
                }
            }
            if (!digits.empty())
                dir = IncludeTrailingPathDelimiter(dir) + digits;
            break;
        }
        case opModelo: {
            std::string model = modelName;
            // The caller's model name wins; the owner's is used only when it is empty.
            if (model.empty() && m_conf.Owner())
                model = m_conf.Owner()->DocumentModelName();
            dir = IncludeTrailingPathDelimiter(dir) + model;
            break;
        }
        case opData: {
            // An unset date means today in local time.
            const dfe::DateTime d = date.isSet() ? date : nowLocal();
            char year[8], month[4], day[4];
            std::snprintf(year, sizeof year, "%04d", d.year);
            std::snprintf(month, sizeof month, "%02d", d.month);
            std::snprintf(day, sizeof day, "%02d", d.day);
            if (SepararPorAno)
                dir = IncludeTrailingPathDelimiter(dir) + year;
            if (SepararPorMes()) {
                // For 5 March 2024 with all three date flags on, the levels are 2024/03/05.
                // Without SepararPorAno the year moves into the month level, 202403/05, so that
                // the same month of different years stays apart.
                dir = IncludeTrailingPathDelimiter(dir) + (SepararPorAno ? std::string(month) : std::string(year) + month);
                if (SepararPorDia())
                    dir = IncludeTrailingPathDelimiter(dir) + day;
            }
            break;
        }
        case opLiteral:
            // The literal is not repeated when the path already ends with it: "/d/Down" with
            // "Down" stays as it is. The length test must come first, because the subtraction
            // would wrap around for a shorter path and compare would throw.
            if (!literal.empty() && (dir.size() < literal.size()
                                     || dir.compare(dir.size() - literal.size(), literal.size(), literal) != 0))
                dir = IncludeTrailingPathDelimiter(dir) + literal;
            break;
        default: break;
        }
    }
    makeFolder(dir);
    return dir;
}

// Chooses the base folder for downloads and events. An empty PathDownload is filled from
// PathSalvar and keeps that value from then on.
std::string TArquivosConf::downloadBase(const std::string& name)
{
    if (DownloadDFe.PathDownload.empty())
        DownloadDFe.PathDownload = PathSalvar();
    std::string base = DownloadDFe.PathDownload;
    // The name is tested after filtering, so one made only of punctuation adds no level.
    if (DownloadDFe.SepararPorNome && !lettersAndDigits(name).empty())
        base = IncludeTrailingPathDelimiter(base) + lettersAndDigits(name);
    return base;
}

std::string TArquivosConf::GetPathDownload(const std::string& name, const std::string& cnpj,
                                           const dfe::DateTime& date)
{
    // "Down" becomes a folder only if opLiteral is in the order GetPath uses.
    return GetPath(downloadBase(name), "Down", cnpj, date);
}

std::string TArquivosConf::GetPathEvento(fscConversao::TfscTpEvento eventType, const std::string& name,
                                         const std::string& cnpj, const dfe::DateTime& date)
{
    std::string dir = GetPath(downloadBase(name), "Evento", cnpj, date);
    // The event's own folder goes below the one GetPath has already created, so it needs a second
    // makeFolder.
    if (AdicionarLiteral) {
        dir = IncludeTrailingPathDelimiter(dir) + fscConversao::TpEventoToNomeStr(eventType);
        makeFolder(dir);
    }
    return dir;
}

void TArquivosConf::Assign(const TArquivosConf& s)
{
    // The path getters store their defaults and so are not const. Copying therefore fills in the
    // source's empty paths too, and the copy receives the resolved paths.
    auto& src = const_cast<TArquivosConf&>(s);
    SetPathSalvar(src.PathSalvar());
    SetPathSchemas(src.PathSchemas());
    SetIniServicos(src.IniServicos());
    Salvar = s.Salvar;
    AdicionarLiteral = s.AdicionarLiteral;
    SepararPorCNPJ = s.SepararPorCNPJ;
    SepararPorModelo = s.SepararPorModelo;
    OrdenacaoPath = s.OrdenacaoPath;
    SepararPorAno = s.SepararPorAno;
    SetSepararPorMes(s.SepararPorMes());
    SetSepararPorDia(s.SepararPorDia());
    DownloadDFe.Assign(s.DownloadDFe);
}

// --- the tree -------------------------------------------------------------------

TConfiguracoes::TConfiguracoes(TFscDFe* owner) : m_owner(owner) {}

TConfiguracoes::~TConfiguracoes() = default;

// Must run before any part accessor, since those dereference the pointers set here. It cannot move
// into the constructor: there, virtual calls would not reach the factories a derived class
// overrides.
void TConfiguracoes::Init()
{
    m_geral = CreateGeralConf();
    m_webServices = CreateWebServicesConf();
    m_certificados = CreateCertificadosConf();
    m_arquivos = CreateArquivosConf();
    m_respTec = CreateRespTecConf();
}

// Null for a free-standing configuration, which is why the setters test it before forwarding.
FscDFeSSL::TDFeSSL* TConfiguracoes::OwnerSSL() const
{
    return m_owner ? &m_owner->SSL() : nullptr;
}

// Each factory hands the part a reference to this object, so the parts depend on it staying at the
// same address. A derived class overrides a factory to supply its own part type.
std::unique_ptr<TGeralConf> TConfiguracoes::CreateGeralConf() { return std::make_unique<TGeralConf>(*this); }
std::unique_ptr<TWebServicesConf> TConfiguracoes::CreateWebServicesConf()
{
    return std::make_unique<TWebServicesConf>(*this);
}
std::unique_ptr<TCertificadosConf> TConfiguracoes::CreateCertificadosConf()
{
    return std::make_unique<TCertificadosConf>(*this);
}
std::unique_ptr<TArquivosConf> TConfiguracoes::CreateArquivosConf() { return std::make_unique<TArquivosConf>(*this); }
std::unique_ptr<TRespTecConf> TConfiguracoes::CreateRespTecConf() { return std::make_unique<TRespTecConf>(*this); }

// Both trees must have been through Init. SecaoDocumento and IniCipherKey are not copied; the
// target keeps its own.
void TConfiguracoes::Assign(const TConfiguracoes& s)
{
    Geral().Assign(s.Geral());
    WebServices().Assign(s.WebServices());
    Certificados().Assign(s.Certificados());
    Arquivos().Assign(s.Arquivos());
    RespTec().Assign(s.RespTec());
}

// --- INI document ---------------------------------------------------------------

void TGeralConf::SaveToIni(TIniDoc& ini) const
{
    // The libraries are written as enum ordinals, so reordering those enums would change the
    // meaning of saved files. The preset name is not written, as loading derives it again.
    ini.WriteInteger("DFe", "SSLCryptLib", int(m_crypt));
    ini.WriteInteger("DFe", "SSLHttpLib", int(m_http));
    ini.WriteInteger("DFe", "SSLXmlSignLib", int(m_xmlSign));
    const std::string& doc = m_conf.SecaoDocumento;
    if (doc.empty())
        return;
    ini.WriteInteger(doc, "FormaEmissao", int(FormaEmissao));
    ini.WriteBool(doc, "SalvarGer", Salvar);
    ini.WriteBool(doc, "ExibirErroSchema", ExibirErroSchema);
    ini.WriteBool(doc, "RetirarAcentos", RetirarAcentos);
    ini.WriteBool(doc, "RetirarEspacos", RetirarEspacos);
    ini.WriteBool(doc, "IdentarXML", IdentarXML);
    ini.WriteBool(doc, "ValidarDigest", ValidarDigest);
    ini.WriteString(doc, "FormatoAlerta", FormatoAlerta());
}

void TGeralConf::LoadFromIni(const TIniDoc& ini)
{
    // Returns the stored number only if it lies between 0 and `last`; otherwise, as with a missing
    // key, the current choice stays. This keeps the casts below within the enums.
    auto ordinal = [&](const char* key, int current, int last) {
        const int v = ini.ReadInteger("DFe", key, current);
        return v >= 0 && v <= last ? v : current;
    };
    SetSSLCryptLib(TSSLCryptLib(ordinal("SSLCryptLib", m_crypt, cryWinCrypt)));
    SetSSLHttpLib(TSSLHttpLib(ordinal("SSLHttpLib", m_http, httpIndy)));
    SetSSLXmlSignLib(TSSLXmlSignLib(ordinal("SSLXmlSignLib", m_xmlSign, xsLibXml2)));
    const std::string& doc = m_conf.SecaoDocumento;
    if (doc.empty())
        return;
    const int forma = ini.ReadInteger(doc, "FormaEmissao", int(FormaEmissao));
    // The range check comes before the cast, so an unknown number leaves the current value.
    if (forma >= 0 && forma <= int(fscConversao::teOffLine))
        FormaEmissao = fscConversao::TfscTipoEmissao(forma);
    Salvar = ini.ReadBool(doc, "SalvarGer", Salvar);
    ExibirErroSchema = ini.ReadBool(doc, "ExibirErroSchema", ExibirErroSchema);
    RetirarAcentos = ini.ReadBool(doc, "RetirarAcentos", RetirarAcentos);
    RetirarEspacos = ini.ReadBool(doc, "RetirarEspacos", RetirarEspacos);
    IdentarXML = ini.ReadBool(doc, "IdentarXML", IdentarXML);
    ValidarDigest = ini.ReadBool(doc, "ValidarDigest", ValidarDigest);
    SetFormatoAlerta(ini.ReadString(doc, "FormatoAlerta", FormatoAlerta()));
}

void TWebServicesConf::SaveToIni(TIniDoc& ini) const
{
    ini.WriteString("DFe", "UF", m_uf);
    ini.WriteInteger("DFe", "TimeZone.Modo", int(TimeZoneConf.ModoDeteccao()));
    ini.WriteString("DFe", "TimeZone.Str", TimeZoneConf.TimeZoneStr());
    ini.WriteString("Proxy", "Servidor", m_proxyHost);
    ini.WriteString("Proxy", "Porta", m_proxyPort);
    ini.WriteString("Proxy", "Usuario", m_proxyUser);
    ini.WriteString("DFe", "CABundle", m_caBundle);
    ini.WriteBool("DFe", "NaoVerificarServidor", m_naoVerificar);
    const std::string& doc = m_conf.SecaoDocumento;
    if (doc.empty())
        return;
    ini.WriteInteger(doc, "Ambiente", int(Ambiente));
    ini.WriteInteger(doc, "Timeout", m_timeOut);
    ini.WriteInteger(doc, "AguardarConsultaRet", int(AguardarConsultaRet));
    ini.WriteInteger(doc, "IntervaloTentativas", int(m_intervalo));
    ini.WriteInteger(doc, "Tentativas", m_tentativas);
    ini.WriteInteger(doc, "SSLType", int(m_sslType));
    ini.WriteBool(doc, "SalvarWS", Salvar);
    ini.WriteBool(doc, "TimeoutPorThread", m_timeOutPorThread);
    ini.WriteBool(doc, "Visualizar", Visualizar);
    ini.WriteBool(doc, "AjustaAguardaConsultaRet", AjustaAguardaConsultaRet);
    ini.WriteString(doc, "HostSVRS", HostSVRS);
    ini.WriteString(doc, "QuebradeLinha", QuebradeLinha);
}

// Missing keys keep the current values, because each read passes them as its default. The setters
// still apply their own rules, so an invalid UF in the file is ignored.
void TWebServicesConf::LoadFromIni(const TIniDoc& ini)
{
    SetUF(ini.ReadString("DFe", "UF", m_uf));
    const int modo = ini.ReadInteger("DFe", "TimeZone.Modo", int(TimeZoneConf.ModoDeteccao()));
    if (modo >= 0 && modo <= int(fscAuxiliar::tzManual))
        TimeZoneConf.SetModoDeteccao(fscAuxiliar::TTimeZoneModoDeteccao(modo));
    TimeZoneConf.SetTimeZoneStr(ini.ReadString("DFe", "TimeZone.Str", TimeZoneConf.TimeZoneStr()));
    SetProxyHost(ini.ReadString("Proxy", "Servidor", m_proxyHost));
    SetProxyPort(ini.ReadString("Proxy", "Porta", m_proxyPort));
    SetProxyUser(ini.ReadString("Proxy", "Usuario", m_proxyUser));
    SetCABundle(ini.ReadString("DFe", "CABundle", m_caBundle));
    SetNaoVerificarServidor(ini.ReadBool("DFe", "NaoVerificarServidor", m_naoVerificar));
    const std::string& doc = m_conf.SecaoDocumento;
    if (doc.empty())
        return;
    const int amb = ini.ReadInteger(doc, "Ambiente", int(Ambiente));
    // The file holds the enum ordinal SaveToIni wrote, not the 1 or 2 of AmbienteCodigo(); a 2
    // here leaves the setting alone.
    if (amb == 0 || amb == 1)
        Ambiente = fscConversao::TfscTipoAmbiente(amb);
    SetTimeOut(ini.ReadInteger(doc, "Timeout", m_timeOut));
    // Negative numbers are raised to 0 before the cast, since -1 would become 4294967295 with a
    // 32-bit unsigned. For the retry interval below, the setter then lifts that 0 to 1000.
    AguardarConsultaRet = unsigned(std::max(0, ini.ReadInteger(doc, "AguardarConsultaRet", int(AguardarConsultaRet))));
    SetIntervaloTentativas(unsigned(std::max(0, ini.ReadInteger(doc, "IntervaloTentativas", int(m_intervalo)))));
    // The setter turns zero or a negative count into 5.
    SetTentativas(ini.ReadInteger(doc, "Tentativas", m_tentativas));
    const int type = ini.ReadInteger(doc, "SSLType", int(m_sslType));
    if (type >= 0 && type <= int(FscDFeSSL::LT_SSHv2))
        SetSSLType(TSSLType(type));
    Salvar = ini.ReadBool(doc, "SalvarWS", Salvar);
    SetTimeOutPorThread(ini.ReadBool(doc, "TimeoutPorThread", m_timeOutPorThread));
    Visualizar = ini.ReadBool(doc, "Visualizar", Visualizar);
    AjustaAguardaConsultaRet = ini.ReadBool(doc, "AjustaAguardaConsultaRet", AjustaAguardaConsultaRet);
    HostSVRS = ini.ReadString(doc, "HostSVRS", HostSVRS);
    QuebradeLinha = ini.ReadString(doc, "QuebradeLinha", QuebradeLinha);
}

void TCertificadosConf::SaveToIni(TIniDoc& ini) const
{
    ini.WriteString("DFe", "ArquivoPFX", m_arquivoPFX);
    ini.WriteString("DFe", "NumeroSerie", m_numeroSerie);
    // The PFX content is protected by its own password; enciphered again
    // when the configuration has an INI key. The scrambler leaves a byte
    // equal to its key byte alone, so it cannot carry a zero byte back: it
    // runs over the Base64 text of the content, never over the bytes.
    const std::string& key = m_conf.IniCipherKey;
    const std::string text = Base64Encode(m_dadosPFX);
    ini.WriteString("DFe", "DadosPFX", key.empty() ? text : Base64Encode(Scramble(text, key)));
    ini.WriteBool("DFe", "VerificarValidade", VerificarValidade);
}

void TCertificadosConf::LoadFromIni(const TIniDoc& ini)
{
    SetArquivoPFX(ini.ReadString("DFe", "ArquivoPFX", m_arquivoPFX));
    SetNumeroSerie(ini.ReadString("DFe", "NumeroSerie", m_numeroSerie));
    const std::string stored = ini.ReadString("DFe", "DadosPFX");
    const std::string& key = m_conf.IniCipherKey;
    // Undoes SaveToIni in reverse: with a key, the outer Base64 is decoded, the scrambling
    // removed, and the inner Base64 decoded to the content. IniCipherKey must be the one used when
    // saving. A missing or empty entry leaves the present content in place.
    if (!stored.empty())
        SetDadosPFX(Base64Decode(key.empty() ? stored : Scramble(Base64Decode(stored), key)));
    VerificarValidade = ini.ReadBool("DFe", "VerificarValidade", VerificarValidade);
}

// Writes the resolved folders, so defaults become explicit entries in the INI document.
// OrdenacaoPath is not part of it.
void TArquivosConf::SaveToIni(TIniDoc& ini) const
{
    const std::string& doc = m_conf.SecaoDocumento;
    if (doc.empty())
        return;
    auto& self = const_cast<TArquivosConf&>(*this);   // the readers store their defaults
    ini.WriteString(doc, "PathSalvar", self.PathSalvar());
    ini.WriteString(doc, "PathSchemas", self.PathSchemas());
    ini.WriteString(doc, "IniServicos", self.IniServicos());
    ini.WriteBool(doc, "SalvarArq", Salvar);
    ini.WriteBool(doc, "AdicionarLiteral", AdicionarLiteral);
    ini.WriteBool(doc, "SepararPorCNPJ", SepararPorCNPJ);
    ini.WriteBool(doc, "SepararPorModelo", SepararPorModelo);
    ini.WriteBool(doc, "SepararPorAno", SepararPorAno);
    ini.WriteBool(doc, "SepararPorMes", m_porMes);
    ini.WriteBool(doc, "SepararPorDia", m_porDia);
    ini.WriteString(doc, "Download.PathDownload", DownloadDFe.PathDownload);
    ini.WriteBool(doc, "Download.SepararPorNome", DownloadDFe.SepararPorNome);
}

void TArquivosConf::LoadFromIni(const TIniDoc& ini)
{
    const std::string& doc = m_conf.SecaoDocumento;
    if (doc.empty())
        return;
    // The getter supplying the default runs even when the key exists. An empty entry in the file
    // brings the default back at the next read.
    SetPathSalvar(ini.ReadString(doc, "PathSalvar", PathSalvar()));
    SetPathSchemas(ini.ReadString(doc, "PathSchemas", PathSchemas()));
    SetIniServicos(ini.ReadString(doc, "IniServicos", IniServicos()));
    Salvar = ini.ReadBool(doc, "SalvarArq", Salvar);
    AdicionarLiteral = ini.ReadBool(doc, "AdicionarLiteral", AdicionarLiteral);
    SepararPorCNPJ = ini.ReadBool(doc, "SepararPorCNPJ", SepararPorCNPJ);
    SepararPorModelo = ini.ReadBool(doc, "SepararPorModelo", SepararPorModelo);
    SepararPorAno = ini.ReadBool(doc, "SepararPorAno", SepararPorAno);
    SetSepararPorMes(ini.ReadBool(doc, "SepararPorMes", m_porMes));
    // Days are applied after months, so a file with months off and days on ends with both on; in
    // the opposite order both would end off.
    SetSepararPorDia(ini.ReadBool(doc, "SepararPorDia", m_porDia));
    DownloadDFe.PathDownload = ini.ReadString(doc, "Download.PathDownload", DownloadDFe.PathDownload);
    DownloadDFe.SepararPorNome = ini.ReadBool(doc, "Download.SepararPorNome", DownloadDFe.SepararPorNome);
}

void TRespTecConf::SaveToIni(TIniDoc& ini) const
{
    if (!m_conf.SecaoDocumento.empty())
        ini.WriteInteger(m_conf.SecaoDocumento, "IdCSRT", IdCSRT);
}

void TRespTecConf::LoadFromIni(const TIniDoc& ini)
{
    if (!m_conf.SecaoDocumento.empty())
        IdCSRT = ini.ReadInteger(m_conf.SecaoDocumento, "IdCSRT", IdCSRT);
}

void TConfiguracoes::SaveToIni(TIniDoc& ini) const
{
    Geral().SaveToIni(ini);
    WebServices().SaveToIni(ini);
    Certificados().SaveToIni(ini);
    Arquivos().SaveToIni(ini);
    RespTec().SaveToIni(ini);
}

// SecaoDocumento and IniCipherKey are not read from the document, so the caller sets them
// beforehand, with the same values as when it was saved.
void TConfiguracoes::LoadFromIni(const TIniDoc& ini)
{
    Geral().LoadFromIni(ini);
    WebServices().LoadFromIni(ini);
    Certificados().LoadFromIni(ini);
    Arquivos().LoadFromIni(ini);
    RespTec().LoadFromIni(ini);
}

} // namespace FscDFe
