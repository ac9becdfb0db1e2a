#pragma once
// The XML-DSig Signature block of a fiscal document and the distribution
// form of an authorised NF-e (nfeProc: the signed NF-e with its protocol).

#include "dfe/model/DateTime.h"
#include "dfe/model/fscConversao.h"
#include "dfe/xml/fscGerador.h"

#include <string>

namespace fscDFe {

class TSignature {
public:
    fscGerador::TGerador Gerador;
    std::string URI;
    std::string DigestValue;
    std::string SignatureValue;
    std::string X509Certificate;

    bool GerarXml();
    void Assign(const TSignature& source);
};

class TProcNFe {
public:
    fscGerador::TGerador Gerador;
    std::string NFeFilePath;
    std::string ReceiptReplyFilePath;
    std::string SituationReplyFilePath;
    std::string IdProt;   // Id attribute of infProt, when the reply has one
    fscConversao::TfscTipoAmbiente tpAmb = fscConversao::taProducao;
    std::string verAplic;
    std::string chNFe;
    dfe::DateTime dhRecbto;
    std::string nProt;
    std::string digVal;
    int cStat = 0;
    std::string xMotivo;
    int cMsg = 0;
    std::string xMsg;
    std::string Versao;
    std::string XmlNFe;
    std::string XmlProt;

    bool GerarXml();
};

inline constexpr const char* NAMESPACE_NFE = "http://www.portalfiscal.inf.br/nfe";
inline constexpr const char* NAMESPACE_DSIG = "http://www.w3.org/2000/09/xmldsig#";

} // namespace fscDFe
