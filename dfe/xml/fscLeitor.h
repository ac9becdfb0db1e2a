#pragma once
// Tag reader of the tax authorities' replies and other small XML texts: cuts
// groups out of the text by their opening and closing tags and reads leaf
// values and attributes of the group cut last. Tolerant: a missing element
// reads as an empty or zero value. It interprets no DTD and no entity other
// than the five predefined ones and hexadecimal character references.

#include "dfe/xml/fscGerador.h"

#include <array>
#include <string>

namespace fscLeitor {

using fscGerador::FieldValue;
using fscGerador::TXmlFieldType;

class TLeitor {
public:
    std::string Arquivo;
    std::string Grupo;
    std::array<std::string, 11> LevelTexts;

    // Throws std::runtime_error when the file cannot be read.
    bool LoadFromFile(const std::string& fileName);
    std::string ExtractGroup(int level, const std::string& startTag, const std::string& endTag = {},
                             int occurrence = 1);
    // Throws dfe::EFscDFeException for a type code above 14, and
    // std::invalid_argument for malformed date or time digits.
    FieldValue ReadField(TXmlFieldType type, const std::string& tag, const std::string& limitTag = {});
    std::string ReadAttribute(const std::string& attribute, const std::string& tag);
    std::string ReadCNPJOrCPF(const std::string& limitTag = {});
};

} // namespace fscLeitor
