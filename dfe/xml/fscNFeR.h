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

    // Fills the document with what the text says; false (with Erro) when the
    // text is not a readable NF-e or a value cannot be kept as it stands (an
    // unknown code, a number that does not parse or does not fit its field,
    // a malformed date): Erro names the element, and the document is left as
    // it was. Date-times keep their UTC offsets.
    bool LerXml(const std::string& xml);
};

} // namespace fscNFeR
