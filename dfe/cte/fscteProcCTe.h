#pragma once
// The authorisation protocol of one CT-e: the infProt part of the protCTe
// group of a processed CT-e file.

#include "dfe/model/DateTime.h"
#include "dfe/model/fscConversao.h"

#include <string>

namespace fscteProcCTe {

class TProcCTe {
public:
    fscConversao::TfscTipoAmbiente tpAmb = fscConversao::taProducao;
    std::string verAplic;
    std::string chCTe;
    dfe::DateTime dhRecbto;
    std::string nProt;
    std::string digVal;
    int cStat = 0;
    std::string xMotivo;
    int cMsg = 0;
    std::string xMsg;
};

} // namespace fscteProcCTe
