#pragma once
// libxml2 documents parsed the safe way: no network, no external entities,
// no entity substitution and no document type declaration at all.

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dfe {

class XmlDocument {
public:
    // Throws EFscDFeException with the parser's message when the text is not
    // a well-formed document or carries a document type declaration.
    static XmlDocument Parse(std::string_view text);
    // Whether the text parses; the parser's message goes to `error`.
    static bool IsWellFormed(std::string_view text, std::string* error = nullptr);

    xmlDocPtr doc() const { return m_doc.get(); }
    xmlNodePtr root() const;

private:
    struct Free {
        void operator()(xmlDocPtr d) const { xmlFreeDoc(d); }
    };
    std::unique_ptr<xmlDoc, Free> m_doc;
};

// Validates a document against an XML Schema file (its includes and imports
// are read from the schema's own folder; the network is never used). Each
// problem is one line of `errors`.
bool ValidateAgainstSchema(std::string_view xml, const std::string& schemaFile, std::vector<std::string>& errors);

// Element helpers over libxml2 nodes.
namespace xmlnode {
std::string name(xmlNodePtr node);
// First child element of that local name, or null.
xmlNodePtr child(xmlNodePtr node, std::string_view name);
std::vector<xmlNodePtr> children(xmlNodePtr node, std::string_view name = {});
// Text content of the node itself.
std::string content(xmlNodePtr node);
// Text content of the first child element of that name; empty when absent.
std::string text(xmlNodePtr node, std::string_view name);
bool has(xmlNodePtr node, std::string_view name);
std::string attribute(xmlNodePtr node, std::string_view name);
} // namespace xmlnode

} // namespace dfe
