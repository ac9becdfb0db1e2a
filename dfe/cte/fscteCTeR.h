#pragma once
// Reader of one CT-e or CT-e OS XML document (bare, or with its
// authorisation protocol) into the document model. The text is parsed by
// libxml2 without network, external entities or document type
// declarations. Every value is kept as the document says it or refused: an
// unknown code, a number or date that does not read, raises
// dfe::EFscDFeException naming the element, and the model keeps what was
// stored before. Inside a group the document carries, a tag it leaves out
// stores the empty value: a preset of the model survives only where its
// whole group is missing.

#include "dfe/cte/fscteCTe.h"

#include <string>

namespace fscteCTeR {

class TCTeR {
public:
    explicit TCTeR(fscteCTe::TCTe& document) : CTe(document) {}

    fscteCTe::TCTe& CTe;

    // Fills the model from the text; true. Raises "Não encontrei o
    // atributo: Id" when infCte has no Id with digits and "Não encontrei o
    // atributo: versao" when its versao is not a number.
    bool ReadXml(const std::string& xml);
};

} // namespace fscteCTeR
