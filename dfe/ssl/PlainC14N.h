#pragma once
// Canonical form (inclusive C14N 1.0, without comments) of one element read
// straight from the text of a plain document, without building a tree.
//
// "Plain" is what the document writers of this system produce: an optional
// XML 1.0 declaration, elements and attributes without prefixes (namespace
// declarations allowed), text with the predefined entities and character
// references, CDATA sections, and nothing else. Anything outside that
// (comments, processing instructions, a document type, prefixed names, xml:* attributes,
// text the parser would refuse, very deep nesting) makes the reader give up,
// and the caller goes the full way through the parser, which also reports
// what is wrong with the text.

#include <optional>
#include <string>
#include <string_view>

namespace FscDFeSSL {

struct PlainDocument {
    std::string rootName;
    // Offset in the text of the root's end tag ("</" + rootName + ">").
    size_t rootEndTag = 0;
    // Namespace declarations of the root, in the order written, as the text
    // of attributes (" xmlns=\"...\" xmlns:p=\"...\"").
    std::string rootDeclarations;
    // Whether some element of the document has that local name.
    bool hasSignature = false;
    // The first element (document order) of the asked local name: whether
    // found, its attribute asked for (when present) and its canonical text.
    bool found = false;
    std::optional<std::string> attribute;
    std::string canonical;
};

// Reads `xml` and canonicalises its first element named `element`, reading
// its attribute `attribute` on the way. Empty when the text is not plain.
std::optional<PlainDocument> ReadPlainDocument(std::string_view xml, std::string_view element,
                                               std::string_view attribute);

} // namespace FscDFeSSL
