#pragma once
// The event-registration request of NF-e and NFC-e documents ("envEvento"):
// correction letters, cancellations, the recipient's manifest, EPEC,
// extension requests and cancellation by substitution. The event's Id, its
// issuing body and its description follow from its type and access key.

#include "core/Money.h"
#include "dfe/model/DateTime.h"
#include "dfe/model/fscConversao.h"
#include "dfe/xml/fscGerador.h"
#include "dfe/xml/fscSignature.h"

#include <string>
#include <vector>

namespace fscEventoNFe {

using dfe::DateTime;

class TDestinatario {
public:
    std::string UF, CNPJCPF, idEstrangeiro, IE;
};

class TitemPedidoCollectionItem {
public:
    int numItem = 0;
    Money qtdeItem;
};

class TDetEvento {
public:
    std::string descEvento;
    std::string xCorrecao;
    const std::string& xCondUso() const { return m_xCondUso; }
    // An empty text stores the standard conditions of use.
    void SetxCondUso(const std::string& value);
    std::string nProt;
    std::string xJust;
    int cOrgaoAutor = 0;
    fscConversao::TfscTpAutor tpAutor{};
    std::string verAplic;
    DateTime dhEmi;
    fscConversao::TfscTpNF tpNF = fscConversao::tnSaida;
    std::string IE;
    TDestinatario dest;
    Money vNF, vICMS, vST;
    std::vector<TitemPedidoCollectionItem> itemPedido;
    std::string idPedidoCancelado;
    std::string chNFeRef;

    static const std::string& CondicoesDeUso();

private:
    std::string m_xCondUso = CondicoesDeUso();
};

class TInfEvento {
public:
    std::string Id;
    fscConversao::TfscTipoAmbiente tpAmb = fscConversao::taProducao;
    std::string CNPJ;
    int cOrgao = 0;
    std::string chNFe;
    DateTime dhEvento;
    fscConversao::TfscTpEvento tpEvento = fscConversao::teNaoMapeado;
    int nSeqEvento = 0;
    std::string versaoEvento;
    TDetEvento detEvento;

    int GetOrgaoCode() const;
    std::string GetEventTypeCode() const;
    std::string GetEventDescription() const;
};

class TInfEventoCollectionItem {
public:
    TInfEvento InfEvento;
    fscDFe::TSignature signature;
};

class TEventoNFe {
public:
    fscGerador::TGerador Gerador;
    long long idLote = 0;   // up to 15 digits
    std::vector<TInfEventoCollectionItem> Evento;
    std::string Versao = "1.00";

    // True when no alert was recorded; the request is in Gerador.ArquivoFormatoXML().
    bool GerarXml();
};

} // namespace fscEventoNFe
