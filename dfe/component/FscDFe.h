#pragma once
// The base of every electronic-document component: owns its configuration
// and its TDFeSSL facade, reads the services table (the SEFAZ endpoints by
// model, authoriser and environment, following "Usar" redirects), finds the
// schema file of a service, saves XML files and reports log lines and
// errors through its events.

#include "dfe/component/FscDFeConfiguracoes.h"
#include "dfe/component/FscIniDoc.h"
#include "dfe/ssl/FscDFeSSL.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace FscMail {
class TFscMail;
}

namespace FscDFe {

class TFscIntegrador;

using TFscGravarLog = std::function<void(const std::string& ALogLine, bool& Tratado)>;
using TFscDFeOnTransmit =
    std::function<void(const std::string& Dados, const std::string& URL, const std::string& SoapAction,
                       const std::string& MimeType, std::string& Resposta, int& HTTPResultCode,
                       int& InternalErrorCode)>;
using TFscDFeOnTransmitError =
    std::function<void(int HttpError, int InternalError, const std::string& URL, const std::string& DadosEnviados,
                       const std::string& SoapAction, bool& Retentar, bool& Tratado)>;

class TFscDFe {
public:
    TFscDFe();
    virtual ~TFscDFe();
    TFscDFe(const TFscDFe&) = delete;
    TFscDFe& operator=(const TFscDFe&) = delete;
    // Creates the configuration through NewConfiguration and seeds the
    // facade from it; a descendant's constructor body calls it.
    void Init();

    TConfiguracoes& Configuracoes() const { return *m_configuracoes; }
    FscDFeSSL::TDFeSSL& SSL() { return m_ssl; }

    // Not owned; the owner of the Integrador clears the link before freeing it.
    TFscIntegrador* Integrador() const { return m_integrador; }
    void SetIntegrador(TFscIntegrador* value) { m_integrador = value; }
    // The mail component SendMail sends through. Not owned; a mail freed
    // first clears the link.
    FscMail::TFscMail* MAIL() const { return m_mail; }
    void SetMAIL(FscMail::TFscMail* value);

    TFscDFeOnTransmit OnTransmit;
    TFscDFeOnTransmitError OnTransmitError;
    std::function<void()> OnStatusChange;
    TFscGravarLog OnGerarLog;
    // Hands the log's warnings ("AVISO:" lines, such as a call to a server
    // whose certificate goes unchecked) to `warn`, at every call.
    void ForwardWarnings(std::function<void(const QString& warning)> warn);

    virtual std::string DocumentModelName() const { return {}; }
    virtual std::string DocumentNamespace() const { return {}; }
    virtual std::string SchemaNameOfService(const std::string&) const { return {}; }

    // The message of the linked mail component made anew and sent: the
    // recipient, the subject, the body lines as its markup body with the
    // same text without its tags as the plain alternative (no lines, no
    // bodies), the stream attached under its name, the files, the copies
    // and the reply-to addresses. Raises EFscDFeException "Componente
    // FscMail não associado" without a mail component, and the mail's
    // error when the sending fails.
    virtual void SendMail(const QString& to, const QString& subject, const QStringList& body = {}, const QStringList& copyTo = {},
                          const QStringList& files = {}, const QByteArray* stream = nullptr, const QString& streamName = {},
                          const QStringList& replyTo = {});

    // false when the failure was reported and the log handler marked it handled.
    bool SaveXmlFile(const std::string& fileName, const std::string& xml, const std::string& defaultFolder = {},
                     bool alreadyUtf8 = false);

    virtual void LoadServiceParams(bool onlyIfNotLoaded = true);
    // The settings of the config.ini at `iniPath`, section [DFe], that every
    // program of the workstation talking to SEFAZ shares: NaoVerificarServidor
    // (the technician's switch), CABundle (the authorities the servers'
    // certificates are checked against), IniServicos (a services table read
    // in place of the built-in one) and TimeZone.Modo / TimeZone.Str (the zone
    // of the documents' date-times: 0 the workstation's, 1 the state's, 2 the
    // fixed offset). A key the file lacks is the default again (called
    // again once a line is taken out). A fixed offset the component refuses leaves the
    // workstation's zone and the text to tell is returned ("FUSO HORÁRIO
    // INVÁLIDO EM CONFIG.INI ...", with the reason); empty when all was taken.
    std::string ApplyWorkstationSettings(const QString& iniPath);
    std::string ReadVersionedKey(const std::string& section, const std::string& key, double& version);
    void LoadServiceUrl(const std::string& modelName, const std::string& uf, fscConversao::TfscTipoAmbiente env,
                        const std::string& service, double& version, std::string& url, std::string& wsdl,
                        std::string& soapAction);
    void LoadServiceUrl(const std::string& modelName, const std::string& uf, fscConversao::TfscTipoAmbiente env,
                        const std::string& service, double& version, std::string& url);
    virtual double LookupServiceVersion(const std::string& modelName, const std::string& uf,
                                        fscConversao::TfscTipoAmbiente env, const std::string& service,
                                        double version);
    virtual std::string LookupServiceUrl(const std::string& modelName, const std::string& uf,
                                         fscConversao::TfscTipoAmbiente env, const std::string& service,
                                         double version);

    virtual std::string SchemaVersionText(const std::string& fileName) const;
    virtual std::string VersionToText(double version) const;
    virtual double TextToVersion(const std::string& text) const;
    virtual std::string FindSchemaFile(const std::string& schemaName, double& version);

    void WriteLog(const std::string& line, bool& handled);
    // Logs "ERRO: " + the text and raises it, unless the log handler marks it handled.
    void RaiseError(const std::string& message, const std::exception* cause = nullptr);

    const TIniDoc& ServiceIni() const { return m_serviceIni; }
    bool ParamsLoaded() const { return m_paramsLoaded; }

protected:
    virtual std::unique_ptr<TConfiguracoes> NewConfiguration();

private:
    FscDFeSSL::TDFeSSL m_ssl;
    std::unique_ptr<TConfiguracoes> m_configuracoes;
    TFscIntegrador* m_integrador = nullptr;
    FscMail::TFscMail* m_mail = nullptr;
    TIniDoc m_serviceIni;
    bool m_paramsLoaded = false;
    std::vector<std::string> m_schemaFiles;
    std::string m_schemaFolder;
};

// The text as UTF-8 with its declaration: left alone when its first 50
// characters declare UTF-8, else taken as Latin-1, converted and given the
// declaration.
std::string ConverteXMLtoUTF8(const std::string& xml);
inline const char* Utf8Declaration() { return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"; }

} // namespace FscDFe
