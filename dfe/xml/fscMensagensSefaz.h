#pragma once
// Small request documents of the SEFAZ services and the service-status
// reply: service status ("consStatServ" / "retConsStatServ"), protocol query
// ("consSitNFe"), receipt query ("consReciNFe") and taxpayer-registry query
// ("ConsCad"). Writers return true when the field writer raised no alert;
// the reader returns false (never raises) on any failure.

#include "dfe/model/DateTime.h"
#include "dfe/model/fscConversao.h"
#include "dfe/xml/fscGerador.h"
#include "dfe/xml/fscRetornos.h"
#include "dfe/xml/fscSignature.h"

#include <string>

namespace fscRetornos {

// The namespace of the published NF-e layout.
inline const char* NFeNamespace() { return "http://www.portalfiscal.inf.br/nfe"; }
inline std::string NFeNamespaceAttribute() { return std::string("xmlns=\"") + NFeNamespace() + "\""; }

class TConsStatServ {
public:
    TConsStatServ(std::string versao, bool gerarCUF, std::string sufixo = {},
                  std::string namespaceAttribute = NFeNamespaceAttribute());
    fscGerador::TGerador Gerador;
    fscConversao::TfscTipoAmbiente tpAmb = fscConversao::taHomologacao;
    int cUF = 0;
    bool GerarXML();

private:
    std::string m_versao, m_sufixo, m_ns;
    bool m_gerarCUF;
};

class TRetConsStatServ : public TRetornoBase {
public:
    explicit TRetConsStatServ(std::string sufixo = {}) : m_sufixo(std::move(sufixo)) {}
    std::string versao;
    fscConversao::TfscTipoAmbiente tpAmb = fscConversao::taProducao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    DateTime dhRecbto;
    int tMed = 0;
    DateTime dhRetorno;
    std::string xObs;
    bool LerXml();

private:
    std::string m_sufixo;
};

class TConsSitNFe {
public:
    fscGerador::TGerador Gerador;
    fscConversao::TfscTipoAmbiente tpAmb = fscConversao::taHomologacao;
    std::string chNFe;
    std::string Versao = "4.00";
    bool GerarXML();
};

class TConsReciDFe {
public:
    TConsReciDFe(std::string versao, std::string tipo = "NFe", std::string namespaceAttribute = NFeNamespaceAttribute());
    fscGerador::TGerador Gerador;
    fscConversao::TfscTipoAmbiente tpAmb = fscConversao::taHomologacao;
    std::string nRec;
    bool GerarXML();

private:
    std::string m_versao, m_tipo, m_ns;
};

class TConsCad {
public:
    fscGerador::TGerador Gerador;
    std::string UF, IE, CNPJ, CPF;
    std::string Versao = "2.00";
    bool GerarXML();
};

// Number-voiding reply ("retInutNFe"), also read from a processed voiding
// document (whose first "infInut" is the request's).
class TRetInutNFe : public TRetornoBase {
public:
    std::string Id, versao;
    fscConversao::TfscTipoAmbiente tpAmb = fscConversao::taProducao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo, xJust;
    int cUF = 0, ano = 0;
    std::string CNPJ;
    int mod = 0, serie = 0, nNFIni = 0, nNFFin = 0;
    DateTime dhRecbto;
    std::string nProt;
    bool LerXml();
};

// Number-voiding request ("inutNFe"); its signature group follows
// "infInut" when the signature writer has a reference.
class TinutNFe {
public:
    fscGerador::TGerador Gerador;
    fscConversao::TfscTipoAmbiente tpAmb = fscConversao::taHomologacao;
    int cUF = 0, ano = 0;
    std::string CNPJ;
    int mod = 0, serie = 0, nNFIni = 0, nNFFin = 0;
    std::string xJust;
    std::string Versao = "4.00";
    std::string Id;   // composed by GerarXML
    TRetInutNFe RetInutNFe;
    fscDFe::TSignature Signature;
    bool GerarXML();
};

} // namespace fscRetornos
