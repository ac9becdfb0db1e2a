#pragma once
// Reader of NF-e / NFC-e XML (a bare NFe or an nfeProc with its protocol)
// into the document model. The text is parsed by libxml2 without network,
// external entities or entity substitution.

#include "dfe/model/fscNFe.h"

#include <string>

namespace fscNFeR {

class TNFeR {
public:
    explicit TNFeR(fscNFe::TNFe& document) : NFe(document) {}

    fscNFe::TNFe& NFe;
    // Message of the last failure.
    std::string Erro;

    // Fills the document; false (with Erro) when the text is not a readable
    // NF-e. Malformed values inside a readable document read as empty or zero.
    bool LerXml(const std::string& xml);
};

} // namespace fscNFeR
