/*
 * Implements the shared base of the document components: handing settings to the SSL facade,
 * finding service endpoints and schemas, saving XML, sending mail and reporting errors. Init must
 * run before anything that uses Configuracoes(), because the configuration pointer is null until
 * then. An endpoint lookup loads the services table on demand, follows redirects between its
 * sections, and lets the schema files on disk settle the version handed back by reference. A
 * failed save goes through RaiseError, which informs the log handler and throws unless that
 * handler marks it handled.
 */
#include "dfe/component/FscDFe.h"

#include "core/IniFile.h"
#include "dfe/component/FscMail.h"
#include "dfe/xml/fscAuxiliar.h"

#include "dfe/xml/DFeException.h"
#include "dfe/xml/FscDFeUtil.h"

#include <QDebug>
#include <QDir>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace FscDFe {

using dfe::EFscDFeException;

namespace {

bool validUtf8(const std::string& s)
{
    // Decoding replaces a malformed sequence with U+FFFD, so encoding again gives different bytes:
    // a lone E9 comes back as EF BF BD.
    const QByteArray bytes = QByteArray::fromStdString(s);
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

// A version with two decimals and a point: 4 gives "4.00".
std::string twoDecimals(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

double readNumber(const std::string& text)
{
    // A comma counts as the decimal point and the whole text must be a number: "3,10" gives 3.1,
    // while "4.00a" or an empty text gives 0, which callers read as no version.
    std::string t = fscAuxiliar::Trim(text);
    std::replace(t.begin(), t.end(), ',', '.');
    if (t.empty())
        return 0;
    try {
        size_t pos = 0;
        const double v = std::stod(t, &pos);
        return pos == t.size() ? v : 0;
    } catch (...) {
        return 0;
    }
}

} // namespace

std::string ConverteXMLtoUTF8(const std::string& xml)
{
    if (FscDFeUtil::DeclaresUtf8(xml))
        return xml;
    std::string body = xml;
    // A declaration of another encoding gives way to the UTF-8 one.
    if (body.compare(0, 5, "<?xml") == 0) {
        const size_t end = body.find("?>");
        if (end != std::string::npos)
            body.erase(0, end + 2);
    }
    // Bytes that already form valid UTF-8 merely gain the declaration, since reading them as
    // Latin-1 would encode accented letters twice. A Latin-1 E9 becomes C3 A9.
    if (!validUtf8(body))
        body = QString::fromLatin1(QByteArray::fromStdString(body)).toUtf8().toStdString();
    return Utf8Declaration() + body;
}

TFscDFe::TFscDFe() = default;

TFscDFe::~TFscDFe()
{
    // The mail component holds a callback that captures this object, so it is unlinked before the
    // object goes away.
    SetMAIL(nullptr);
}

void TFscDFe::SetMAIL(FscMail::TFscMail* value)
{
    if (value == m_mail)
        return;
    if (m_mail)
        m_mail->Unlink(this);
    m_mail = value;
    if (m_mail)
        m_mail->Link(this, [this] { m_mail = nullptr; });
}

void TFscDFe::SendMail(const QString& to, const QString& subject, const QStringList& body, const QStringList& copyTo,
                       const QStringList& files, const QByteArray* stream, const QString& streamName, const QStringList& replyTo)
{
    if (!m_mail)
        throw EFscDFeException("Componente FscMail não associado");
    FscMail::TFscMail& mail = *m_mail;
    // The linked component may still hold an earlier message, so it is cleared before the new
    // recipient is added.
    mail.Clear();
    mail.AddAddress(to);
    mail.Subject = subject;
    if (!body.isEmpty()) {
        mail.Body = body.join(QStringLiteral("\r\n"));
        mail.AltBody = FscMail::StripMarkup(mail.Body);
    }
    mail.ClearAttachments();
    if (stream)
        mail.AddAttachment(*stream, streamName);
    for (const QString& f : files)
        mail.AddAttachment(f);
    for (const QString& a : copyTo)
        mail.AddCC(a);
    for (const QString& a : replyTo)
        mail.AddReplyTo(a);
    mail.Send();
}

std::unique_ptr<TConfiguracoes> TFscDFe::NewConfiguration()
{
    return std::make_unique<TConfiguracoes>(this);
}

void TFscDFe::Init()
{
    // NewConfiguration is virtual: called from this base's constructor it would build the base
    // configuration, not the descendant's, hence the separate Init.
    m_configuracoes = NewConfiguration();
    m_configuracoes->Init();
    TConfiguracoes& c = *m_configuracoes;
    m_ssl.SetArquivoPFX(c.Certificados().ArquivoPFX());
    m_ssl.SetDadosPFX(c.Certificados().DadosPFX());
    m_ssl.NameSpaceURI = DocumentNamespace();
    m_ssl.SetNumeroSerie(c.Certificados().NumeroSerie());
    m_ssl.SetSenha(c.Certificados().Senha());
    m_ssl.ProxyHost = c.WebServices().ProxyHost();
    m_ssl.ProxyPass = c.WebServices().ProxyPass();
    m_ssl.ProxyPort = c.WebServices().ProxyPort();
    m_ssl.ProxyUser = c.WebServices().ProxyUser();
    m_ssl.TimeOut = c.WebServices().TimeOut();
    m_ssl.TimeOutPorThread = c.WebServices().TimeOutPorThread();
    m_ssl.CABundle = c.WebServices().CABundle();
    m_ssl.NaoVerificarServidor = c.WebServices().NaoVerificarServidor();
    m_ssl.SetSSLCryptLib(c.Geral().SSLCryptLib());
    m_ssl.SetSSLHttpLib(c.Geral().SSLHttpLib());
    m_ssl.SetSSLXmlSignLib(c.Geral().SSLXmlSignLib());
    // The facade's own lines (an unverified server) join the component's log.
    m_ssl.OnLog = [this](const std::string& line) {
        // The handler is looked up when a line arrives, so one set after Init is used too. Without
        // one, the line goes to the Qt log instead of being lost.
        bool handled = false;
        WriteLog(line, handled);
        if (!OnGerarLog)
            qWarning().noquote() << QString::fromStdString(line);
    };
    // The new configuration has its own service lines, so the table parsed earlier must be
    // replaced on the next lookup.
    m_paramsLoaded = false;
}

void TFscDFe::ForwardWarnings(std::function<void(const QString& warning)> warn)
{
    // Replaces the log handler set before. Other lines, "ERRO:" ones included, are dropped, and
    // the handled flag stays false, so RaiseError still throws.
    OnGerarLog = [warn = std::move(warn)](const std::string& line, bool&) {
        const QString text = QString::fromStdString(line);
        if (text.startsWith(QStringLiteral("AVISO:")))
            warn(text);
    };
}

void TFscDFe::WriteLog(const std::string& line, bool& handled)
{
    // Reset first so that an empty line or an absent handler reads as unhandled, which makes
    // RaiseError throw.
    handled = false;
    if (!line.empty() && OnGerarLog)
        OnGerarLog(line, handled);
}

void TFscDFe::RaiseError(const std::string& message, const std::exception* cause)
{
    std::string text = message;
    // An empty message takes the cause's text alone, without a leading break.
    if (cause)
        text += (text.empty() ? std::string() : std::string("\r\n")) + cause->what();
    bool handled = false;
    WriteLog("ERRO: " + text, handled);
    if (!handled)
        throw EFscDFeException(text);
}

bool TFscDFe::SaveXmlFile(const std::string& fileName, const std::string& xml, const std::string& defaultFolder,
                          bool alreadyUtf8)
{
    try {
        const std::filesystem::path p(fileName);
        const std::string file = p.filename().string();
        if (file.empty())
            throw EFscDFeException("Nome de arquivo não informado");
        std::string folder = p.parent_path().string();
        if (folder.empty())
            folder = defaultFolder;
        if (folder.empty())
            folder = Configuracoes().Arquivos().PathSalvar();
        folder = IncludeTrailingPathDelimiter(fscAuxiliar::Trim(folder));

        std::string text = xml;
        // Searching from the start after each removal also catches a marker that forms when the
        // text around a removed one closes up.
        for (size_t at; (at = text.find("<-><->")) != std::string::npos;)
            text.erase(at, 6);
        // The converter returns a text that declares UTF-8 unchanged, so it does not get a second
        // declaration. With alreadyUtf8 set and none present, the declaration is added without
        // touching the bytes.
        if (!alreadyUtf8 || FscDFeUtil::DeclaresUtf8(text))
            text = ConverteXMLtoUTF8(text);
        else
            text = Utf8Declaration() + text;

        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        // create_directories returns false for a folder that already exists, so ec decides and not
        // the return value.
        if (ec)
            throw EFscDFeException("Erro ao criar a pasta: " + folder + " (" + ec.message() + ")");
        const std::string target = folder + file;
        if (text.empty() && std::filesystem::exists(target, ec))
            return true;
        // The text goes into a temporary file beside the target, renamed
        // over it only once complete: an authorised note's XML saved before
        // stays whole when the disk fills or the program dies mid-write.
        // Unbuffered, so a write the disk cuts short shows in its count
        // (a buffered one is taken whole and the commit would not notice).
        QSaveFile out(QString::fromStdString(target));
        const bool written = out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
            && out.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
        // A failed open or a short write skips the commit; the QSaveFile destructor then discards
        // the temporary file and the old target stays.
        if (!written || !out.commit()) {
            const std::string why = out.error() == QFileDevice::NoError ? std::string("gravação incompleta")
                                                                          : out.errorString().toStdString();
            throw EFscDFeException("Erro ao gravar o arquivo: " + target + " (" + why + ")");
        }
        return true;
    } catch (const std::exception& e) {
        // RaiseError throws unless the handler took the error, so false is returned just in the
        // handled case.
        RaiseError("Erro ao salvar.", &e);
        return false;
    }
}

void TFscDFe::LoadServiceParams(bool onlyIfNotLoaded)
{
    if (onlyIfNotLoaded && m_paramsLoaded)
        return;
    TWebServicesConf& ws = Configuracoes().WebServices();
    // Passing false parses Params again but does not fetch its lines anew while it has content;
    // ApplyWorkstationSettings clears it first for that reason.
    if (ws.Params.empty())
        ws.LoadParams();
    m_serviceIni.SetLines(ws.Params);
    m_paramsLoaded = true;
}

std::string TFscDFe::ApplyWorkstationSettings(const QString& iniPath)
{
    const IniFile ini(iniPath);
    const QString section = QStringLiteral("DFe");
    auto text = [&](const char* key) { return ini.readString(section, QString::fromLatin1(key)).trimmed().toStdString(); };
    TWebServicesConf& w = Configuracoes().WebServices();
    w.SetNaoVerificarServidor(ini.readInt(section, QStringLiteral("NaoVerificarServidor"), 0) != 0);
    // a line taken out of the file goes back to the default when applied
    // again: the system's authorities, the shipped or built-in services table
    w.SetCABundle(text("CABundle"));
    TArquivosConf& files = Configuracoes().Arquivos();
    const std::string before = files.IniServicos();
    files.SetIniServicos(text("IniServicos"));
    if (files.IniServicos() != before) {
        w.Params.clear();   // read again, from that file
        LoadServiceParams(false);
    }
    const int mode = ini.readInt(section, QStringLiteral("TimeZone.Modo"), 0);
    w.TimeZoneConf.SetModoDeteccao(mode >= 0 && mode <= int(fscAuxiliar::tzManual) ? fscAuxiliar::TTimeZoneModoDeteccao(mode)
                                                                                   : fscAuxiliar::tzSistema);
    try {
        w.TimeZoneConf.SetTimeZoneStr(text("TimeZone.Str"));
    } catch (const std::exception& e) {
        // The settings applied above stay in force; a refused offset resets the zone mode and is
        // reported through the returned text instead of an exception.
        w.TimeZoneConf.SetModoDeteccao(fscAuxiliar::tzSistema);
        return std::string("FUSO HORÁRIO INVÁLIDO EM CONFIG.INI ([DFe] TimeZone.Str): ") + e.what();
    }
    return {};
}

std::string TFscDFe::ReadVersionedKey(const std::string& section, const std::string& key, double& version)
{
    LoadServiceParams(true);
    if (!m_serviceIni.SectionExists(section))
        return {};
    const std::string prefix = TIniDoc::Upper(key + "_");
    // The exact key is tried first. Otherwise the scan keeps the highest version not above the one
    // asked: for 4.00 with keys ending in _2.00, _3.10 and _5.00 it picks _3.10 and version
    // becomes 3.1. A suffix that is not a number reads as 0 and cannot win.
    std::string chosen = prefix + twoDecimals(version);
    double found = m_serviceIni.ReadString(section, chosen).empty() ? 0 : version;
    if (found == 0) {
        for (const std::string& k : m_serviceIni.Keys(section)) {
            const std::string u = TIniDoc::Upper(k);
            if (u.compare(0, prefix.size(), prefix) != 0)
                continue;
            const double v = readNumber(u.substr(prefix.size()));
            if (v > found && v <= version) {
                found = v;
                chosen = u;
            }
        }
    }
    // Without a versioned key the plain one is read and version becomes 0, telling the caller that
    // the table settled no version.
    version = found;
    return found > 0 ? m_serviceIni.ReadString(section, chosen) : m_serviceIni.ReadString(section, key);
}

void TFscDFe::LoadServiceUrl(const std::string& modelName, const std::string& uf, fscConversao::TfscTipoAmbiente env,
                             const std::string& service, double& version, std::string& url, std::string& wsdl,
                             std::string& soapAction)
{
    if (modelName.empty())
        throw EFscDFeException("ModeloDFe não pode ser vazio");
    if (uf.empty())
        throw EFscDFeException("UF não pode ser vazia");
    LoadServiceParams(true);
    const std::string resource = Configuracoes().WebServices().RecursoServicos;
    std::string section = modelName + "_" + uf + "_" + (env == fscConversao::taProducao ? "P" : "H");
    // v follows the version the table gives, while version stays as asked until the end. The WSDL
    // and SoapAction entries name further sections, searched with copies of v so that their
    // fallbacks cannot change it.
    double v = version;
    auto lookups = [&] {
        url = ReadVersionedKey(section, service, v);
        const std::string w = m_serviceIni.ReadString(section, "WSDL");
        const std::string a = m_serviceIni.ReadString(section, "SoapAction");
        double vw = v, va = v;
        wsdl = w.empty() ? std::string() : ReadVersionedKey(w, service, vw);
        soapAction = a.empty() ? std::string() : ReadVersionedKey(a, service, va);
    };
    lookups();
    std::vector<std::string> visited;
    while (url.empty()) {
        if (!section.empty()) {
            // Names are compared in upper case, so a chain from A to B to a is caught as circular
            // on the third step instead of looping.
            const std::string u = TIniDoc::Upper(section);
            if (std::find(visited.begin(), visited.end(), u) != visited.end())
                throw EFscDFeException("Redirecionamento circular detectado: Sessão \"" + section + "\" no arquivo \""
                                       + resource + "\"");
            visited.push_back(u);
        }
        if (!m_serviceIni.SectionExists(section))
            throw EFscDFeException("Sessão \"" + section + "\", não encontrada no arquivo \"" + resource + "\"");
        const std::string next = m_serviceIni.ReadString(section, "Usar");
        if (next.empty())
            throw EFscDFeException("URL para o serviço \"" + service + "\" não encontrada na sessão \"" + section
                                   + "\" no arquivo \"" + resource + "\"");
        section = next;
        // The failed lookup may have set v to 0, so the next section starts from the version
        // asked.
        v = version;
        lookups();
    }
    const std::string schema = SchemaNameOfService(service);
    if (!schema.empty()) {
        // This search also starts from the version asked. For 4.00 with a URL key at 4.00 and the
        // highest schema at 3.10, the caller gets 3.1 back. Without a matching schema the URL's
        // version stands, and if neither has one the argument is unchanged.
        double v2 = version;
        FindSchemaFile(schema, v2);
        if (v2 > 0)
            v = v2;
    }
    if (v > 0)
        version = v;
}

void TFscDFe::LoadServiceUrl(const std::string& modelName, const std::string& uf, fscConversao::TfscTipoAmbiente env,
                             const std::string& service, double& version, std::string& url)
{
    std::string wsdl, action;
    LoadServiceUrl(modelName, uf, env, service, version, url, wsdl, action);
}

double TFscDFe::LookupServiceVersion(const std::string& modelName, const std::string& uf,
                                     fscConversao::TfscTipoAmbiente env, const std::string& service, double version)
{
    std::string url;
    // version is a by-value copy that the lookup overwrites, so the caller's variable is
    // untouched.
    LoadServiceUrl(modelName, uf, env, service, version, url);
    return version;
}

std::string TFscDFe::LookupServiceUrl(const std::string& modelName, const std::string& uf,
                                      fscConversao::TfscTipoAmbiente env, const std::string& service, double version)
{
    std::string url;
    LoadServiceUrl(modelName, uf, env, service, version, url);
    return url;
}

std::string TFscDFe::SchemaVersionText(const std::string& fileName) const
{
    const size_t v = fileName.find("_v");
    if (v == std::string::npos)
        return {};
    // For "nfe_v4.00.xsd" this gives "4.00"; without the extension the rest of the name is taken.
    const size_t end = fileName.find(".xsd", v + 2);
    return fileName.substr(v + 2, end == std::string::npos ? std::string::npos : end - v - 2);
}

std::string TFscDFe::VersionToText(double version) const
{
    return version > 0 ? twoDecimals(version) : std::string();
}

double TFscDFe::TextToVersion(const std::string& text) const
{
    return readNumber(text);
}

std::string TFscDFe::FindSchemaFile(const std::string& schemaName, double& version)
{
    if (schemaName.empty())
        return {};
    const std::string folder = Configuracoes().Arquivos().PathSchemas();
    // The listing is kept per folder, so a file added there later is not seen once the list is
    // filled. An empty folder raises and is listed again on the next call.
    if (m_schemaFolder != folder) {
        m_schemaFiles.clear();
        m_schemaFolder = folder;
    }
    if (m_schemaFiles.empty()) {
        const QStringList names = QDir(QString::fromStdString(folder))
                                      .entryList({QStringLiteral("*.xsd")}, QDir::Files, QDir::Name);
        for (const QString& n : names)
            m_schemaFiles.push_back(n.toStdString());
        std::sort(m_schemaFiles.begin(), m_schemaFiles.end());
        if (m_schemaFiles.empty())
            throw EFscDFeException("Nenhum arquivo de Schema encontrado na pasta: \r\n" + folder);
    }
    const std::string candidate =
        version != 0 ? schemaName + "_v" + VersionToText(version) + ".xsd" : schemaName + ".xsd";
    std::string result;
    double found = 0;
    for (const std::string& n : m_schemaFiles)
        if (TIniDoc::Upper(n) == TIniDoc::Upper(candidate)) {
            result = n;
            found = version;
        }
    // Falls back to the highest version not above the one asked: 4.00 with files at 2.00 and 3.10
    // selects 3.10. Unlike the full-name comparison above, this prefix is matched with case.
    if (result.empty() && version > 0) {
        const std::string prefix = schemaName + "_v";
        for (const std::string& n : m_schemaFiles) {
            if (n.compare(0, prefix.size(), prefix) != 0)
                continue;
            const double v = TextToVersion(SchemaVersionText(n));
            if (v > 0 && v > found && v <= version) {
                found = v;
                result = n;
            }
        }
    }
    // A version of 0 can mean no match or an unversioned file, so the returned path tells them
    // apart. The name is appended directly, so PathSchemas has to end with a separator.
    version = found;
    return result.empty() ? result : folder + result;
}

} // namespace FscDFe
