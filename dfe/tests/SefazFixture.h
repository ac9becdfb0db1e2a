/*
 * Asks a SEFAZ service for its status and reads the answer into Retorno. The web-service class
 * fills the address, service, action and message fields of its base through overrides, and
 * TratarResposta then cuts the result element out of the raw reply and parses it. It takes its
 * settings from the component it is built on and keeps a reference to it, so the component has to
 * outlive the call.
 */
#pragma once
// A document component and a service-status call for the tests of the
// transport, the web-service base and the Integrador exchange.

#include "dfe/component/FscConfiguracoesNFe.h"
#include "dfe/component/FscDFe.h"
#include "dfe/ssl/FscDFeWebService.h"
#include "dfe/xml/fscMensagensSefaz.h"

#include <string>
#include <vector>

namespace sefaztest {

class TNFCeTeste : public FscDFe::TFscDFe {
public:
    // Run from this constructor because virtual calls made in a base constructor would not reach
    // the overrides below.
    TNFCeTeste() { Init(); }
    std::string DocumentModelName() const override { return "NFCe"; }
    std::string DocumentNamespace() const override { return "http://www.portalfiscal.inf.br/nfe"; }
    // The unchecked cast holds as long as NewConfiguration creates a TConfiguracoesNFe.
    FscDFe::TConfiguracoesNFe& Conf() const { return static_cast<FscDFe::TConfiguracoesNFe&>(Configuracoes()); }
    std::vector<std::string> Log;

protected:
    std::unique_ptr<FscDFe::TConfiguracoes> NewConfiguration() override
    {
        return std::make_unique<FscDFe::TConfiguracoesNFe>(this);
    }
};

inline const char* StatusWsdl() { return "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4"; }

class TStatusServicoTeste : public FscDFe::TDFeWebService {
public:
    explicit TStatusServicoTeste(TNFCeTeste& owner) : TDFeWebService(owner), m_owner(owner)
    {
        ArquivoEnvio = "ped-sta";
        ArquivoResposta = "sta";
    }
    const char* ClassName() const override { return "TStatusServicoTeste"; }
    fscRetornos::TRetConsStatServ Retorno;

protected:
    void DefinirURL() override
    {
        double versao = 4.00;
        const auto& ws = Configuracoes().WebServices();
        m_owner.LoadServiceUrl("NFCe", ws.UF(), ws.Ambiente, "NfeStatusServico", versao, URL);
        VersaoDados = "4.00";
    }
    void DefinirServicoEAction() override
    {
        Servico = StatusWsdl();
        SoapAction = Servico + "/nfeStatusServicoNF";
    }
    void DefinirDadosMsg() override
    {
        fscRetornos::TConsStatServ c("4.00", true);
        ConfigurarGerador(c.Gerador);
        c.tpAmb = Configuracoes().WebServices().Ambiente;
        c.cUF = Configuracoes().WebServices().UFCodigo();
        c.GerarXML();
        DadosMsg = c.Gerador.ArquivoFormatoXML();
    }
    std::string GerarVersaoDadosSoap() override { return "<versaoDados>" + VersaoDados + "</versaoDados>"; }
    bool TratarResposta() override
    {
        const size_t a = RespostaBruta.find("<retConsStatServ");
        const size_t b = RespostaBruta.find("</retConsStatServ>");
        // An empty or foreign body lacks the tags and yields false instead of an exception.
        if (a == std::string::npos || b == std::string::npos)
            return false;
        // The closing tag is 18 characters long, so b + 18 - a takes it in whole.
        RespostaServico = RespostaBruta.substr(a, b + 18 - a);
        Retorno.Leitor.Arquivo = RespostaServico;
        return Retorno.LerXml();
    }

private:
    TNFCeTeste& m_owner;
};

} // namespace sefaztest
