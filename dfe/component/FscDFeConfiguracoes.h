#pragma once
// Settings of a document component (TFscDFe): general options, web-service
// options, certificate options, files and folders, the technical
// responsible. Setters that concern the transport or the certificate pass
// the value at once to the component's TDFeSSL.

#include "dfe/model/DateTime.h"
#include "dfe/model/fscConversao.h"
#include "dfe/ssl/FscDFeSSL.h"
#include "dfe/xml/fscAuxiliar.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace FscDFe {

class TFscDFe;
class TConfiguracoes;
class TIniDoc;

using FscDFeSSL::TSSLCryptLib;
using FscDFeSSL::TSSLHttpLib;
using FscDFeSSL::TSSLType;
using FscDFeSSL::TSSLXmlSignLib;

enum TSSLLib : unsigned char { libNone, libOpenSSL, libCapicom, libCapicomSoapClient, libWinCrypt, libCustom };

// The folder separator of the paths this layer builds.
inline constexpr char PathDelim = '/';
std::string IncludeTrailingPathDelimiter(const std::string& path);

class TGeralConf {
public:
    explicit TGeralConf(TConfiguracoes& conf) : m_conf(conf) {}
    virtual ~TGeralConf() = default;
    virtual void Assign(const TGeralConf& source);
    virtual void SaveToIni(TIniDoc& ini) const;
    virtual void LoadFromIni(const TIniDoc& ini);

    TSSLLib SSLLib() const { return m_sslLib; }
    void SetSSLLib(TSSLLib value);
    TSSLCryptLib SSLCryptLib() const { return m_crypt; }
    void SetSSLCryptLib(TSSLCryptLib value);
    TSSLHttpLib SSLHttpLib() const { return m_http; }
    void SetSSLHttpLib(TSSLHttpLib value);
    TSSLXmlSignLib SSLXmlSignLib() const { return m_xmlSign; }
    void SetSSLXmlSignLib(TSSLXmlSignLib value);

    fscConversao::TfscTipoEmissao FormaEmissao = fscConversao::teNormal;
    int FormaEmissaoCodigo() const { return int(FormaEmissao) + 1; }
    bool Salvar = true;
    bool ExibirErroSchema = true;
    std::string FormatoAlerta() const;
    void SetFormatoAlerta(const std::string& value) { m_formatoAlerta = value; }
    bool RetirarAcentos = true;
    bool RetirarEspacos = true;
    bool IdentarXML = false;
    bool ValidarDigest = true;

    static const char* DefaultFormatoAlerta() { return "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%."; }

protected:
    TConfiguracoes& m_conf;

private:
    void recomputeSSLLib();
    TSSLLib m_sslLib = libNone;
    TSSLCryptLib m_crypt = FscDFeSSL::cryNone;
    TSSLHttpLib m_http = FscDFeSSL::httpNone;
    TSSLXmlSignLib m_xmlSign = FscDFeSSL::xsNone;
    bool m_applyingPreset = false;
    std::string m_formatoAlerta = DefaultFormatoAlerta();
};

class TWebServicesConf {
public:
    explicit TWebServicesConf(TConfiguracoes& conf) : m_conf(conf) {}
    virtual ~TWebServicesConf() = default;
    virtual void Assign(const TWebServicesConf& source);
    virtual void SaveToIni(TIniDoc& ini) const;
    virtual void LoadFromIni(const TIniDoc& ini);
    // The services table's text: the IniServicos file when it exists, else
    // the built-in table named RecursoServicos.
    virtual std::string ReadParamsFromFile() const;
    virtual std::string ReadParamsFromResource() const;
    virtual void LoadParams();

    std::string RecursoServicos = "FscServicos";
    bool Visualizar = false;
    const std::string& UF() const { return m_uf; }
    void SetUF(const std::string& value);
    int UFCodigo() const { return m_ufCodigo; }
    fscConversao::TfscTipoAmbiente Ambiente = fscConversao::taHomologacao;
    int AmbienteCodigo() const { return Ambiente == fscConversao::taProducao ? 1 : 2; }

    const std::string& ProxyHost() const { return m_proxyHost; }
    const std::string& ProxyPort() const { return m_proxyPort; }
    const std::string& ProxyUser() const { return m_proxyUser; }
    const std::string& ProxyPass() const { return m_proxyPass; }
    void SetProxyHost(const std::string& v);
    void SetProxyPort(const std::string& v);
    void SetProxyUser(const std::string& v);
    void SetProxyPass(const std::string& v);

    unsigned AguardarConsultaRet = 0;
    int Tentativas() const { return m_tentativas; }
    void SetTentativas(int v) { m_tentativas = v <= 0 ? 5 : v; }
    unsigned IntervaloTentativas() const { return m_intervalo; }
    void SetIntervaloTentativas(unsigned v) { m_intervalo = v < 1000 ? 1000 : v; }
    bool AjustaAguardaConsultaRet = false;
    // The host name that marks a service address as the SVRS authoriser's
    // (its status replies have their time corrected).
    std::string HostSVRS = "svrs.rs.gov.br";
    bool Salvar = false;
    std::vector<std::string> Params;

    int TimeOut() const { return m_timeOut; }
    void SetTimeOut(int v);
    bool TimeOutPorThread() const { return m_timeOutPorThread; }
    void SetTimeOutPorThread(bool v);
    std::string QuebradeLinha = "|";
    fscAuxiliar::TTimeZoneConf TimeZoneConf;
    TSSLType SSLType() const { return m_sslType; }
    void SetSSLType(TSSLType v);
    // The CA bundle the SEFAZ servers' chains are checked against (empty: the
    // system's) and the technician's switch that turns the server checks off;
    // both forwarded to the facade.
    const std::string& CABundle() const { return m_caBundle; }
    void SetCABundle(const std::string& v);
    bool NaoVerificarServidor() const { return m_naoVerificar; }
    void SetNaoVerificarServidor(bool v);

protected:
    TConfiguracoes& m_conf;

private:
    std::string m_uf = "SP";
    int m_ufCodigo = 35;
    std::string m_proxyHost, m_proxyPort, m_proxyUser, m_proxyPass;
    int m_tentativas = 5;
    unsigned m_intervalo = 1000;
    int m_timeOut = 5000;
    bool m_timeOutPorThread = false;
    TSSLType m_sslType = FscDFeSSL::LT_all;
    std::string m_caBundle;
    bool m_naoVerificar = false;
};

class TCertificadosConf {
public:
    explicit TCertificadosConf(TConfiguracoes& conf) : m_conf(conf) {}
    virtual ~TCertificadosConf() = default;
    virtual void Assign(const TCertificadosConf& source);
    virtual void SaveToIni(TIniDoc& ini) const;
    virtual void LoadFromIni(const TIniDoc& ini);

    const std::string& ArquivoPFX() const { return m_arquivoPFX; }
    void SetArquivoPFX(const std::string& v);
    const std::string& DadosPFX() const { return m_dadosPFX; }
    void SetDadosPFX(const std::string& v);
    const std::string& NumeroSerie() const { return m_numeroSerie; }
    void SetNumeroSerie(const std::string& v);
    // Held enciphered under a key taken from the time of day.
    std::string Senha() const;
    void SetSenha(const std::string& v);
    bool VerificarValidade = true;

protected:
    TConfiguracoes& m_conf;

private:
    std::string m_arquivoPFX, m_dadosPFX, m_numeroSerie;
    std::string m_senha, m_senhaKey;
};

enum TTagOrdenacaoPath : unsigned char { opNenhum, opCNPJ, opModelo, opData, opLiteral };
std::string OrdenacaoPathDisplayName(TTagOrdenacaoPath item);

class TDownloadConf {
public:
    std::string PathDownload;
    bool SepararPorNome = false;
    void Assign(const TDownloadConf& source) { *this = source; }
};

class TArquivosConf {
public:
    explicit TArquivosConf(TConfiguracoes& conf) : m_conf(conf) {}
    virtual ~TArquivosConf() = default;
    virtual void Assign(const TArquivosConf& source);
    virtual void SaveToIni(TIniDoc& ini) const;
    virtual void LoadFromIni(const TIniDoc& ini);
    // The folder of a document's files under `baseFolder` (PathSalvar when
    // empty), in the order of OrdenacaoPath; created when missing.
    virtual std::string GetPath(const std::string& baseFolder, const std::string& literal,
                                const std::string& cnpj = {}, const dfe::DateTime& date = {},
                                const std::string& modelName = {});
    std::string GetPathDownload(const std::string& name = {}, const std::string& cnpj = {},
                                const dfe::DateTime& date = {});
    std::string GetPathEvento(fscConversao::TfscTpEvento eventType, const std::string& name = {},
                              const std::string& cnpj = {}, const dfe::DateTime& date = {});

    // Read at run time with a default: the documents under the data folder,
    // the schemas and the services table those the programs ship
    // (apppaths::shippedPath).
    std::string PathSalvar();
    void SetPathSalvar(const std::string& v) { m_pathSalvar = v; }
    std::string PathSchemas();
    void SetPathSchemas(const std::string& v) { m_pathSchemas = v; }
    std::string IniServicos();
    void SetIniServicos(const std::string& v) { m_iniServicos = v; }

    bool Salvar = true;
    bool AdicionarLiteral = false;
    bool SepararPorCNPJ = false;
    bool SepararPorModelo = false;
    std::vector<TTagOrdenacaoPath> OrdenacaoPath;
    bool SepararPorAno = false;
    bool SepararPorMes() const { return m_porMes; }
    void SetSepararPorMes(bool v);
    bool SepararPorDia() const { return m_porDia; }
    void SetSepararPorDia(bool v);
    TDownloadConf DownloadDFe;

protected:
    TConfiguracoes& m_conf;

private:
    std::string pathDefault(std::string& stored, const std::function<std::string()>& byDefault);
    std::string downloadBase(const std::string& name);
    std::string m_pathSalvar, m_pathSchemas, m_iniServicos;
    bool m_porMes = false, m_porDia = false;
};

class TRespTecConf {
public:
    explicit TRespTecConf(TConfiguracoes& conf) : m_conf(conf) {}
    virtual ~TRespTecConf() = default;
    virtual void Assign(const TRespTecConf& source) { IdCSRT = source.IdCSRT; CSRT = source.CSRT; }
    virtual void SaveToIni(TIniDoc& ini) const;
    virtual void LoadFromIni(const TIniDoc& ini);
    int IdCSRT = 0;
    std::string CSRT;

protected:
    TConfiguracoes& m_conf;
};

class TConfiguracoes {
public:
    // `owner` may be null (a free-standing configuration, nothing forwarded).
    explicit TConfiguracoes(TFscDFe* owner);
    virtual ~TConfiguracoes();
    TConfiguracoes(const TConfiguracoes&) = delete;
    TConfiguracoes& operator=(const TConfiguracoes&) = delete;
    // Creates the five parts through the factories; called once by the owner.
    virtual void Init();
    virtual void Assign(const TConfiguracoes& source);
    // The settings as an INI document. Passwords and the CSRT are secrets:
    // they stay in the core's secret store and are neither written nor read.
    virtual void SaveToIni(TIniDoc& ini) const;
    virtual void LoadFromIni(const TIniDoc& ini);

    TFscDFe* Owner() const { return m_owner; }
    FscDFeSSL::TDFeSSL* OwnerSSL() const;

    TGeralConf& Geral() const { return *m_geral; }
    TWebServicesConf& WebServices() const { return *m_webServices; }
    TCertificadosConf& Certificados() const { return *m_certificados; }
    TArquivosConf& Arquivos() const { return *m_arquivos; }
    TRespTecConf& RespTec() const { return *m_respTec; }

    std::string SecaoDocumento;
    std::string IniCipherKey;

protected:
    virtual std::unique_ptr<TGeralConf> CreateGeralConf();
    virtual std::unique_ptr<TWebServicesConf> CreateWebServicesConf();
    virtual std::unique_ptr<TCertificadosConf> CreateCertificadosConf();
    virtual std::unique_ptr<TArquivosConf> CreateArquivosConf();
    virtual std::unique_ptr<TRespTecConf> CreateRespTecConf();

private:
    TFscDFe* m_owner;
    std::unique_ptr<TGeralConf> m_geral;
    std::unique_ptr<TWebServicesConf> m_webServices;
    std::unique_ptr<TCertificadosConf> m_certificados;
    std::unique_ptr<TArquivosConf> m_arquivos;
    std::unique_ptr<TRespTecConf> m_respTec;
};

} // namespace FscDFe
