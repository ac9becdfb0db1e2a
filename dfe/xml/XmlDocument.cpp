/*
 * Wraps libxml2 for parsing, schema validation and reading of nodes. Parse, IsWellFormed and
 * ValidateAgainstSchema all go through parseDoc, so the same options and the refusal of DOCTYPE
 * hold for each. Parse throws on bad input, while the other two return false and hand over the
 * message. Validation shares a cache of parsed schemas between threads. The xmlnode helpers accept
 * a null node, so lookups can be chained and tested at the end.
 */
#include "dfe/xml/XmlDocument.h"

#include "dfe/xml/DFeException.h"

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace dfe {

namespace {

// NOCDATA turns CDATA sections into plain text nodes. The last two flags keep libxml2 from
// printing; parseDoc fetches the message from the context instead.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOWARNING | XML_PARSE_NOERROR;

void initOnce()
{
    // The entity loader is a setting of the whole process, so it is installed once, before the
    // first parse.
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        // Every resource a document or schema names is read from local files only.
        xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
    });
}

// Called by libxml2 once for each problem, with the caller's error list as context. The closing
// line break of the message is cut so that each entry is one line.
void collectError(void* ctx, xmlErrorPtr error)
{
    auto* errors = static_cast<std::vector<std::string>*>(ctx);
    if (!error || !errors)
        return;
    // The error's code and its text (which names the element).
    std::string msg = error->message ? error->message : "erro";
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == '\r'))
        msg.pop_back();
    errors->push_back(std::to_string(error->code) + " - " + msg);
}

xmlDocPtr parseDoc(std::string_view text, std::string& error)
{
    initOnce();
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        error = "Sem memória para o analisador XML";
        return nullptr;
    }
    // The encoding given here takes precedence over the one the document declares: the text must
    // be UTF-8. The caller owns the returned document; null means that the error text was filled.
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, text.data(), int(text.size()), nullptr, "UTF-8", kParseOptions);
    if (!doc) {
        // The last error belongs to the context, so its text is copied before the context is
        // freed.
        const xmlError* e = xmlCtxtGetLastError(ctxt);
        error = e && e->message ? e->message : "XML mal formado";
        while (!error.empty() && (error.back() == '\n' || error.back() == '\r'))
            error.pop_back();
    } else if (doc->intSubset || doc->extSubset) {
        xmlFreeDoc(doc);
        doc = nullptr;
        error = "Documento com declaração DOCTYPE não é aceito";
    }
    xmlFreeParserCtxt(ctxt);
    return doc;
}

} // namespace

XmlDocument XmlDocument::Parse(std::string_view text)
{
    std::string error;
    xmlDocPtr doc = parseDoc(text, error);
    if (!doc)
        throw EFscDFeException("XML inválido: " + error);
    XmlDocument d;
    // The result now owns the tree, so nodes taken from root() must not outlive it.
    d.m_doc.reset(doc);
    return d;
}

bool XmlDocument::IsWellFormed(std::string_view text, std::string* error)
{
    std::string e;
    xmlDocPtr doc = parseDoc(text, e);
    if (!doc) {
        // The error text is written only on failure; on success the caller's string stays as it
        // was.
        if (error)
            *error = e;
        return false;
    }
    xmlFreeDoc(doc);
    return true;
}

xmlNodePtr XmlDocument::root() const
{
    return m_doc ? xmlDocGetRootElement(m_doc.get()) : nullptr;
}

bool ValidateAgainstSchema(std::string_view xml, const std::string& schemaFile, std::vector<std::string>& errors)
{
    initOnce();
    std::string parseError;
    xmlDocPtr doc = parseDoc(xml, parseError);
    if (!doc) {
        errors.push_back(parseError);
        return false;
    }
    // A parsed schema is kept for the next document (parsing the layout's
    // schemas costs far more than validating a note); a file changed on
    // disk is parsed again. Parsed schemas are only read while validating:
    // each validation holds its own reference, so a schema replaced in the
    // cache is freed when the last validation with it ends, and the cache
    // frees the rest at exit.
    using Schema = std::shared_ptr<xmlSchema>;
    static std::mutex cacheLock;
    static std::map<std::string, std::pair<std::filesystem::file_time_type, Schema>> cache;
    std::error_code ec;
    // The time is read before the schema is parsed. If the file is replaced during parsing, the
    // older time is cached and the next call parses again.
    const auto stamp = std::filesystem::last_write_time(schemaFile, ec);
    Schema schema;
    {
        std::lock_guard<std::mutex> guard(cacheLock);
        const auto it = cache.find(schemaFile);
        // When the time could not be read, the cache is neither used here nor filled below.
        if (it != cache.end() && !ec && it->second.first == stamp)
            schema = it->second.second;
    }
    if (!schema) {
        // Parsing runs outside the lock, so other validations are not held up. Two threads may
        // parse the same schema at once; the later one stays in the cache and the other lives as
        // long as its validation.
        xmlSchemaParserCtxtPtr pctxt = xmlSchemaNewParserCtxt(schemaFile.c_str());
        if (!pctxt) {
            xmlFreeDoc(doc);
            errors.push_back("Error: não foi possivel criar um contexto de validação para o Schema");
            return false;
        }
        // Entries the caller already had are kept when the schema's own errors are dropped.
        const size_t before = errors.size();
        xmlSchemaSetParserStructuredErrors(pctxt, collectError, &errors);
        // A shared_ptr built with a deleter calls it even for a null pointer, hence the test
        // inside.
        schema = Schema(xmlSchemaParse(pctxt), [](xmlSchemaPtr p) {
            if (p)
                xmlSchemaFree(p);
        });
        xmlSchemaFreeParserCtxt(pctxt);
        if (!schema) {
            // What is wrong inside the schema file is no concern of the document's.
            errors.resize(before);
            xmlFreeDoc(doc);
            errors.push_back("Erro: Schema inválido");
            return false;
        }
        if (!ec) {
            std::lock_guard<std::mutex> guard(cacheLock);
            cache[schemaFile] = {stamp, schema};
        }
    }
    xmlSchemaValidCtxtPtr vctxt = xmlSchemaNewValidCtxt(schema.get());
    if (!vctxt) {
        xmlFreeDoc(doc);
        errors.push_back("Erro: Não foi possivel criar um contexto para o Schema");
        return false;
    }
    xmlSchemaSetValidStructuredErrors(vctxt, collectError, &errors);
    const int rc = xmlSchemaValidateDoc(vctxt, doc);
    xmlSchemaFreeValidCtxt(vctxt);
    xmlFreeDoc(doc);
    // Zero means valid. A positive error code and the -1 of an internal failure both count as
    // invalid.
    return rc == 0;
}

namespace xmlnode {

std::string name(xmlNodePtr node)
{
    // This is the local name: a namespace prefix is not part of it.
    return node && node->name ? reinterpret_cast<const char*>(node->name) : std::string();
}

xmlNodePtr child(xmlNodePtr node, std::string_view n)
{
    if (!node)
        return nullptr;
    // Looks at direct children alone and returns the first match; text and comment nodes are
    // skipped.
    for (xmlNodePtr c = node->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && name(c) == n)
            return c;
    return nullptr;
}

std::vector<xmlNodePtr> children(xmlNodePtr node, std::string_view n)
{
    std::vector<xmlNodePtr> out;
    if (!node)
        return out;
    // An empty name selects all child elements, in document order.
    for (xmlNodePtr c = node->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && (n.empty() || name(c) == n))
            out.push_back(c);
    return out;
}

std::string content(xmlNodePtr node)
{
    if (!node)
        return {};
    // The content is the joined text of the node and its descendants, in a buffer the caller must
    // free, so it is copied first.
    xmlChar* t = xmlNodeGetContent(node);
    std::string s = t ? reinterpret_cast<const char*>(t) : "";
    xmlFree(t);
    return s;
}

std::string text(xmlNodePtr node, std::string_view n)
{
    // A missing element and an empty one both give an empty text; has() tells them apart.
    return content(child(node, n));
}

bool has(xmlNodePtr node, std::string_view n)
{
    return child(node, n) != nullptr;
}

std::string attribute(xmlNodePtr node, std::string_view n)
{
    if (!node)
        return {};
    // A string_view need not end in a zero, so the name is copied into a temporary string that
    // lasts until the call returns. A missing attribute reads as empty.
    xmlChar* v = xmlGetProp(node, reinterpret_cast<const xmlChar*>(std::string(n).c_str()));
    std::string s = v ? reinterpret_cast<const char*>(v) : "";
    xmlFree(v);
    return s;
}

} // namespace xmlnode

} // namespace dfe
