#pragma once
// Request and reply models of the tax authorities' NF-e services: the batch
// submission and receipt replies, the situation query reply, the event
// registration reply and the DF-e distribution reply. Each reply is first
// checked by the hardened parser (no DOCTYPE, no entities, well formed);
// a refused or incomplete reply reads as false.

#include "core/Money.h"
#include "dfe/model/DateTime.h"
#include "dfe/model/fscConversao.h"
#include "dfe/xml/fscEventoNFe.h"
#include "dfe/xml/fscLeitor.h"
#include "dfe/xml/fscSignature.h"

#include <memory>
#include <string>
#include <vector>

namespace fscRetornos {

using dfe::DateTime;
using fscConversao::TfscTipoAmbiente;

// Why the last LerXml of a model answered false (empty after a true).
struct TRetornoBase {
    fscLeitor::TLeitor Leitor;
    std::string MsgErro;

protected:
    // False, with MsgErro, when the hardened parser refuses the text.
    bool Verificar();
};

class TInfREC {
public:
    std::string nRec;
    DateTime dhRecbto;
    int tMed = 0;
};

class TretEnvNFe : public TRetornoBase {
public:
    std::string versao;
    TfscTipoAmbiente tpAmb = fscConversao::taProducao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    TInfREC infRec;
    bool LerXml();
};

class TProtDFeCollectionItem {
public:
    std::string Id;
    TfscTipoAmbiente tpAmb = fscConversao::taProducao;
    std::string verAplic;
    std::string chDFe;
    DateTime dhRecbto;
    std::string nProt;
    std::string digVal;
    int cStat = 0;
    std::string xMotivo;
    std::string XMLprotDFe;
};

class TRetConsReciDFe : public TRetornoBase {
public:
    explicit TRetConsReciDFe(std::string documentKind = "NFe") : m_kind(std::move(documentKind)) {}
    std::string versao;
    TfscTipoAmbiente tpAmb = fscConversao::taProducao;
    std::string verAplic;
    std::string nRec;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    int cMsg = 0;
    std::string xMsg;
    std::vector<TProtDFeCollectionItem> ProtDFe;
    bool LerXml();

private:
    std::string m_kind;
};

// --- events ---------------------------------------------------------------

class TRetInfEvento {
public:
    std::string Id;
    TfscTipoAmbiente tpAmb = fscConversao::taProducao;
    std::string verAplic;
    int cOrgao = 0;
    int cStat = 0;
    std::string xMotivo;
    std::string chNFe;
    fscConversao::TfscTpEvento tpEvento = fscConversao::teNaoMapeado;
    std::string xEvento;
    int nSeqEvento = 0;
    std::string CNPJDest;
    std::string emailDest;
    int cOrgaoAutor = 0;
    DateTime dhRegEvento;
    std::string nProt;
    std::vector<std::string> chNFePend;
    std::string XML;
};

class TRetEventoNFe : public TRetornoBase {
public:
    long long idLote = 0;
    std::string versao;
    TfscTipoAmbiente tpAmb = fscConversao::taProducao;
    std::string verAplic;
    int cStat = 0;
    int cOrgao = 0;
    std::string xMotivo;
    std::vector<TRetInfEvento> retEvento;
    fscEventoNFe::TInfEvento InfEvento;   // the event read from an "evento" group
    fscDFe::TSignature signature;
    std::string XML;
    bool LerXml();
};

// --- situation query ------------------------------------------------------

class TRetCancNFe {
public:
    TfscTipoAmbiente tpAmb = fscConversao::taProducao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    std::string chNFe;
    DateTime dhRecbto;
    std::string nProt;
};

class TRetConsSitNFe : public TRetornoBase {
public:
    std::string versao;
    TfscTipoAmbiente tpAmb = fscConversao::taProducao;
    std::string verAplic;
    std::string nRec;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    DateTime dhRecbto;
    std::string chNFe;
    std::string XMLprotNFe;
    fscDFe::TProcNFe protNFe;
    TRetCancNFe retCancNFe;
    std::vector<std::unique_ptr<TRetEventoNFe>> procEventoNFe;
    bool LerXml();
};

// --- distribution -----------------------------------------------------------

class TresDFe {
public:
    std::string chDFe, CNPJCPF, xNome, IE;
    DateTime dhEmi;
    fscConversao::TfscTpNF tpNF = fscConversao::tnEntrada;
    Money vNF;
    std::string digVal;
    DateTime dhRecbto;
    std::string nProt;
    fscConversao::TfscCSitNFe cSitDFe = fscConversao::csnAutorizado;
};

class TresEvento {
public:
    int cOrgao = 0;
    std::string CNPJCPF, chDFe;
    DateTime dhEvento;
    fscConversao::TfscTpEvento tpEvento = fscConversao::teNaoMapeado;
    int nSeqEvento = 0;
    std::string xEvento;
    DateTime dhRecbto;
    std::string nProt;
};

// The CT-e an event names (a CT-e authorised or cancelled for the note).
class TDetEventoCTe {
public:
    std::string chCTe;
    fscConversao::TfscModal modal = fscConversao::mdRodoviario;
    DateTime dhEmi;
    std::string nProt;
    DateTime dhRecbto;
};

class TDetEventoEmit {
public:
    std::string CNPJ, IE, xNome;
};

// One item of an export registration (averbação); the quantity has four
// decimals and may be negative (a correction).
class TitensAverbadosCollectionItem {
public:
    DateTime dhEmbarque, dhAverbacao;
    std::string nDue;
    int nItem = 0, nItemDue = 0;
    Money qItem;
    int motAlteracao = 0;
};

class TprocEvento_DetEvento {
public:
    std::string versao, descEvento, nProt, xJust, xCorrecao;
    int tpAutor = 0;
    std::string verAplic;
    TDetEventoCTe CTe;
    TDetEventoEmit emit;
    std::vector<TitensAverbadosCollectionItem> itensAverbados;
};

class TprocEvento {
public:
    std::string Id;
    int cOrgao = 0;
    TfscTipoAmbiente tpAmb = fscConversao::taProducao;
    std::string CNPJ, chDFe;
    DateTime dhEvento;
    fscConversao::TfscTpEvento tpEvento = fscConversao::teNaoMapeado;
    int nSeqEvento = 0;
    std::string verEvento;
    TprocEvento_DetEvento detEvento;
    TRetInfEvento RetinfEvento;
};

class TdocZipCollectionItem {
public:
    std::string NSU;
    fscConversao::TSchemaDFe schema{};
    std::string InfZip;
    TresDFe resDFe;
    TresEvento resEvento;
    TprocEvento procEvento;
    std::string XML;
};

class TRetDistDFeInt : public TRetornoBase {
public:
    explicit TRetDistDFeInt(std::string documentKind = "NFe") : m_kind(std::move(documentKind)) {}
    std::string versao;
    TfscTipoAmbiente tpAmb = fscConversao::taProducao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    DateTime dhResp;
    std::string ultNSU, maxNSU;
    std::string XML;
    std::vector<TdocZipCollectionItem> docZip;
    // The most bytes one document may unpack to; a larger one is refused.
    size_t TamanhoMaximoDocumento = 16u * 1024u * 1024u;
    // Raises EFscDFeException for a document that cannot be unpacked or
    // whose schema is unknown.
    bool LerXml();

private:
    std::string m_kind;
};

// Base64 + gzip (or zlib) text unpacked, refusing more than `limit` bytes.
std::string UnpackDocZip(const std::string& base64, size_t limit);

} // namespace fscRetornos
