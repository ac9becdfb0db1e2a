#pragma once
// One call to a SEFAZ web service: a descendant (one per service) gives the
// endpoint, service namespace, SOAP action, data message and how the reply
// is read; the base builds the SOAP 1.2 envelope, saves the request and
// reply files, transmits through the component's facade (or its transmit
// event, or the MF-e Integrador), offers failures to the retry hook and
// reports errors through the component.

#include "dfe/component/FscDFe.h"
#include "dfe/xml/fscGerador.h"

#include <string>

namespace FscDFe {

class TDFeWebService {
public:
    explicit TDFeWebService(TFscDFe& owner);
    virtual ~TDFeWebService() = default;
    TDFeWebService(const TDFeWebService&) = delete;
    TDFeWebService& operator=(const TDFeWebService&) = delete;

    virtual const char* ClassName() const { return "TDFeWebService"; }

    std::string PrefixoSoap;
    std::string AtributosEnvelope;
    std::string ElementoCabecalho;
    std::string ElementoCorpo;
    std::string DadosMsg;
    std::string EnvelopeSoap;
    std::string RespostaBruta;
    std::string RespostaServico;
    std::string Mensagem;
    std::string URL;
    std::string VersaoDados;
    std::string ArquivoEnvio;
    std::string ArquivoResposta;
    std::string Servico;
    std::string SoapAction;
    std::string MimeType;

    TConfiguracoes& Configuracoes() const { return m_owner.Configuracoes(); }
    TFscDFe& Dono() const { return m_owner; }

    bool Processar();
    virtual void Limpar();
    bool UsaIntegrador() const { return m_owner.Integrador() != nullptr; }
    // The field writer options of the configuration, for the data message.
    void ConfigurarGerador(fscGerador::TGerador& gerador);

protected:
    virtual void RegistrarLog(const std::string& text, bool show = false);
    virtual void LancarErro(const std::string& text, const std::exception* cause = nullptr);
    virtual void PrepararServico();
    virtual void DefinirServicoEAction();
    virtual void DefinirURL();
    virtual void DefinirDadosMsg();
    virtual void DefinirParametrosIntegrador();
    virtual void MontarEnvelopeSoap();
    virtual void GravarEnvio();
    virtual void TransmitirEnvelope();
    virtual bool TratarResposta();
    virtual void GravarResposta();
    virtual void EncerrarServico() {}
    virtual void ExigirResposta();
    virtual std::string UrlWsdl() const;
    virtual void AssinarDados(const std::string& xml, const std::string& docElement, const std::string& infElement,
                              const std::string& errorPrefix, const std::string& signatureNode = {},
                              const std::string& selectionNamespaces = {}, const std::string& idSignature = {});
    virtual std::string TextoLogResposta() { return {}; }
    virtual std::string TextoErro(const std::exception&) { return {}; }
    virtual std::string MontarCabecalhoSoap();
    virtual std::string GerarVersaoDadosSoap();
    virtual std::string MontarUFSoap();
    virtual std::string PrefixoArquivo();

private:
    void gravar(const std::string& namePart, const std::string& data, const std::string& soap, bool request);
    TFscDFe& m_owner;
};

} // namespace FscDFe
