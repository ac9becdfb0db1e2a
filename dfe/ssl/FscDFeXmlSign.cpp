#include "dfe/ssl/FscDFeXmlSign.h"

#include "dfe/ssl/PlainC14N.h"
#include "dfe/xml/XmlDocument.h"

#include <libxml/c14n.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/valid.h>
#include <openssl/err.h>
#include <openssl/x509.h>
#include <xmlsec/base64.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/openssl/app.h>
#include <xmlsec/openssl/crypto.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>


namespace FscDFeSSL {

using dfe::EFscDFeException;

namespace {

const xmlChar* kDsig = reinterpret_cast<const xmlChar*>("http://www.w3.org/2000/09/xmldsig#");

thread_local std::string g_lastXmlSecError;

void quietErrors(const char* file, int line, const char* func, const char* errorObject, const char* errorSubject,
                 int reason, const char* msg)
{
    (void)file;
    (void)line;
    (void)errorObject;
    if (!g_lastXmlSecError.empty())
        return;   // the first error is the cause
    g_lastXmlSecError = std::string(func ? func : "") + " " + (errorSubject ? errorSubject : "") + " "
        + std::to_string(reason) + " " + (msg ? msg : "");
}

// An Id written the same in the text and in its canonical form.
bool plainId(const std::string& id)
{
    if (id.empty())
        return false;
    for (const char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-' || c == '.'))
            return false;
    return true;
}

std::string localName(const std::string& name)
{
    const size_t c = name.find(':');
    return c == std::string::npos ? name : name.substr(c + 1);
}

bool matches(xmlNodePtr n, const std::string& name, const xmlChar* ns)
{
    if (!n || n->type != XML_ELEMENT_NODE || name != reinterpret_cast<const char*>(n->name))
        return false;
    if (!ns)
        return true;
    return n->ns && n->ns->href && xmlStrEqual(n->ns->href, ns);
}

// Depth-first search below `start` (the start itself when it matches).
xmlNodePtr findNode(xmlNodePtr start, const std::string& name, const xmlChar* ns = nullptr)
{
    if (!start || name.empty() || matches(start, name, ns))
        return start;
    for (xmlNodePtr c = start->children; c; c = c->next) {
        if (matches(c, name, ns))
            return c;
        if (xmlNodePtr f = findNode(c->children ? c : nullptr, name, ns); f && f != c)
            return f;
    }
    return nullptr;
}

void countNodes(xmlNodePtr n, const std::string& name, int& count)
{
    for (; n; n = n->next) {
        if (matches(n, name, nullptr))
            ++count;
        countNodes(n->children, name, count);
    }
}

// The signature of `inf`: among the children of its parent from the last
// back to it, then among its following siblings, then the root's last child.
xmlNodePtr findSignature(xmlDocPtr doc, xmlNodePtr inf)
{
    if (inf && inf->parent && inf->parent->type == XML_ELEMENT_NODE) {
        for (xmlNodePtr c = inf->parent->last; c && c != inf; c = c->prev)
            if (matches(c, "Signature", kDsig))
                return c;
        for (xmlNodePtr c = inf->next; c; c = c->next)
            if (matches(c, "Signature", kDsig))
                return c;
    }
    xmlNodePtr root = xmlDocGetRootElement(doc);
    if (root && root->last && matches(root->last, "Signature", kDsig))
        return root->last;
    return nullptr;
}

std::string attributeName(const std::string& idAttribute)
{
    return idAttribute.empty() ? std::string("Id") : idAttribute;
}

std::string idOf(xmlNodePtr node, const std::string& attr)
{
    xmlChar* v = xmlGetProp(node, reinterpret_cast<const xmlChar*>(attr.c_str()));
    std::string out = v ? reinterpret_cast<const char*>(v) : "";
    xmlFree(v);
    return out;
}

// Makes the Id attribute of `node` the one the reference resolves to; false
// when another element already holds that Id (an xml:id, for instance).
bool registerId(xmlDocPtr doc, xmlNodePtr node, const std::string& attr)
{
    xmlAttrPtr a = xmlHasProp(node, reinterpret_cast<const xmlChar*>(attr.c_str()));
    if (!a)
        return false;
    xmlChar* v = xmlNodeListGetString(doc, a->children, 1);
    bool ok = false;
    if (v) {
        xmlAttrPtr existing = xmlGetID(doc, v);
        if (!existing)
            ok = xmlAddID(nullptr, doc, v, a) != nullptr;
        else
            ok = existing->parent == node;
        xmlFree(v);
    }
    return ok;
}

// Where the XML declaration at the start of `xml` ends (after blanks); 0
// when it has none.
size_t declarationEnd(const std::string& xml)
{
    size_t a = 0;
    while (a < xml.size() && std::isspace(static_cast<unsigned char>(xml[a])))
        ++a;
    if (xml.compare(a, 5, "<?xml") != 0)
        return 0;
    const size_t b = xml.find("?>", a);
    return b == std::string::npos ? 0 : b + 2;
}

std::string withoutDeclaration(const std::string& xml)
{
    const size_t end = declarationEnd(xml);
    return end == 0 ? xml : xml.substr(end);
}

void dropDeclaration(std::string& xml)
{
    if (const size_t end = declarationEnd(xml))
        xml.erase(0, end);
}

bool plainNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.'
        || c == '-';
}

// The attributes of a start tag's text after its name, one blank before
// each and none around "=", in the order of their text, put in `out` (left
// empty when the text is not of that form). The caller keeps `out` from one
// document to the next, so its room is made once.
void tagAttributes(std::string_view text, std::vector<std::string_view>& out)
{
    out.clear();
    size_t p = 0;
    while (p < text.size()) {
        if (text[p] != ' ') {
            out.clear();
            return;
        }
        const size_t next = text.find(' ', p + 1);
        out.push_back(text.substr(p + 1, next == std::string_view::npos ? std::string_view::npos : next - p - 1));
        p = next == std::string_view::npos ? text.size() : next;
    }
}

// Whether `text` ends in the end tag of `name` ("</name>").
bool endsWithEndTag(std::string_view text, std::string_view name)
{
    const size_t size = name.size() + 3;
    if (text.size() < size)
        return false;
    const std::string_view tail = text.substr(text.size() - size);
    return tail[0] == '<' && tail[1] == '/' && tail.compare(2, name.size(), name) == 0 && tail.back() == '>';
}

// Whether any of the characters of `set` stands in `text` (a character at a
// time against a short set, not a search of the set for each of them).
bool holdsAnyOf(std::string_view text, std::string_view set)
{
    // a set of characters below 64 (those asked about): a bit of a word each
    uint64_t low = 0;
    bool onlyLow = true;
    for (const char s : set) {
        const unsigned char u = static_cast<unsigned char>(s);
        if (u < 64)
            low |= uint64_t(1) << u;
        else
            onlyLow = false;
    }
    if (onlyLow) {
        for (const char c : text) {
            const unsigned char u = static_cast<unsigned char>(c);
            if (u < 64 && ((low >> u) & 1) != 0)
                return true;
        }
        return false;
    }
    for (const char c : text)
        for (const char s : set)
            if (c == s)
                return true;
    return false;
}

// Whether "<Signature" stands anywhere in `text`. Its "g" is rare in a
// document (the lower case letters are those of the tags, and few of them
// have one): the text is searched for that letter, and only where it stands
// is the whole tag compared.
bool holdsSignatureTag(std::string_view text)
{
    static constexpr std::string_view tag = "<Signature";
    static constexpr size_t g = tag.find('g');
    if (text.size() < tag.size())
        return false;
    const char* p = text.data() + g;
    const char* const last = text.data() + (text.size() - tag.size()) + g;   // the last "g" that can be the tag's
    while (p <= last) {
        const void* hit = std::memchr(p, 'g', size_t(last - p) + 1);
        if (!hit)
            return false;
        p = static_cast<const char*>(hit);
        if (std::memcmp(p - g, tag.data(), tag.size()) == 0)
            return true;
        ++p;
    }
    return false;
}

// What the reader of plain documents gives for `xml`, made from the
// canonical form of its element `inf` its writer gives, when that is the
// form of the element there: a root of a name and its default namespace,
// `inf` its first child, the same attributes (plain values without blanks)
// and the same content, the root's end tag last and no Signature anywhere.
// Empty when any of that does not hold (the text is then read). Its
// canonical text is left empty: it is `canonical`. `withoutSignature`: the
// writer of `canonical` knows no Signature stands in it, so neither does
// the content of `inf` in the text, which is the same.
std::optional<PlainDocument> writtenDocument(const std::string& xml, std::string_view inf, const std::string& id,
                                             const std::string& canonical, bool withoutSignature)
{
    const std::string_view text(xml);
    const size_t r = declarationEnd(xml);
    if (r >= text.size() || text[r] != '<')
        return std::nullopt;
    size_t q = r + 1;
    while (q < text.size() && plainNameChar(text[q]))
        ++q;
    const std::string_view root = text.substr(r + 1, q - r - 1);
    if (root.empty() || text.compare(q, 8, " xmlns=\"") != 0)
        return std::nullopt;
    const size_t uriEnd = text.find('"', q + 8);
    if (uriEnd == std::string_view::npos || uriEnd + 1 >= text.size() || text[uriEnd + 1] != '>')
        return std::nullopt;
    const std::string_view uri = text.substr(q + 8, uriEnd - q - 8);
    if (holdsAnyOf(uri, "&<"))
        return std::nullopt;
    // the canonical start tag: the namespace, then the same attributes
    const std::string_view written(canonical);
    const size_t headSize = 1 + inf.size() + 8 + uri.size() + 1;   // <inf xmlns="uri"
    const size_t canonicalTagEnd = written.find('>');
    if (written.size() < headSize || written[0] != '<' || written.compare(1, inf.size(), inf) != 0
        || written.compare(1 + inf.size(), 8, " xmlns=\"") != 0 || written.compare(9 + inf.size(), uri.size(), uri) != 0
        || written[headSize - 1] != '"' || canonicalTagEnd == std::string::npos)
        return std::nullopt;
    const std::string_view body = std::string_view(canonical).substr(canonicalTagEnd + 1);
    if (!endsWithEndTag(body, inf))
        return std::nullopt;
    const size_t infAt = uriEnd + 2;
    if (text.size() < infAt + inf.size() + 2 || text[infAt] != '<' || text.compare(infAt + 1, inf.size(), inf) != 0
        || text[infAt + 1 + inf.size()] != ' ')
        return std::nullopt;
    const size_t infTagEnd = text.find('>', infAt);
    if (infTagEnd == std::string_view::npos || text.compare(infTagEnd + 1, body.size(), body) != 0)
        return std::nullopt;
    thread_local std::vector<std::string_view> given, canonicalAttributes;
    tagAttributes(text.substr(infAt + 1 + inf.size(), infTagEnd - infAt - 1 - inf.size()), given);
    tagAttributes(written.substr(headSize, canonicalTagEnd - headSize), canonicalAttributes);
    // in the order of their names, as the canonical form has them
    const auto name = [](std::string_view a) { return a.substr(0, a.find('=')); };
    std::sort(given.begin(), given.end(), [&](std::string_view a, std::string_view b) { return name(a) < name(b); });
    const auto isId = [&](std::string_view a) {
        return a.size() == id.size() + 5 && a.compare(0, 4, "Id=\"") == 0 && a.compare(4, id.size(), id) == 0
            && a.back() == '"';
    };
    if (given.empty() || given != canonicalAttributes || std::none_of(given.begin(), given.end(), isId))
        return std::nullopt;
    for (const std::string_view a : given)
        if (holdsAnyOf(a, "&<>'\t") || a.compare(0, 5, "xmlns") == 0)
            return std::nullopt;
    if (!endsWithEndTag(text, root))
        return std::nullopt;
    // A "<Signature" holds no '>': one that begins before the content of
    // `inf` or after it stands whole there.
    const size_t contentEnd = infTagEnd + 1 + body.size();
    if (withoutSignature ? holdsSignatureTag(text.substr(0, infTagEnd + 1)) || holdsSignatureTag(text.substr(contentEnd))
                         : holdsSignatureTag(text))
        return std::nullopt;
    PlainDocument doc;
    doc.rootName = std::string(root);
    doc.rootEndTag = text.size() - (root.size() + 3);
    doc.rootDeclarations = " xmlns=\"" + std::string(uri) + "\"";
    doc.found = true;
    doc.attribute = id;
    return doc;
}

bool hasLineBreak(std::string_view s)
{
    return s.find('\r') != std::string_view::npos || s.find('\n') != std::string_view::npos;
}

std::string withoutLineBreaks(std::string s)
{
    if (hasLineBreak(s))
        s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n'; }), s.end());
    return s;
}

void appendDump(std::string& out, xmlDocPtr doc, xmlNodePtr node)
{
    xmlBufferPtr b = xmlBufferCreate();
    xmlNodeDump(b, doc, node, 0, 0);
    out.append(reinterpret_cast<const char*>(xmlBufferContent(b)), size_t(xmlBufferLength(b)));
    xmlBufferFree(b);
}

struct KeyFree {
    void operator()(xmlSecKeyPtr k) const { xmlSecKeyDestroy(k); }
};
struct CtxFree {
    void operator()(xmlSecDSigCtxPtr c) const { xmlSecDSigCtxDestroy(c); }
};

std::unique_ptr<xmlSecKey, KeyFree> keyFromEvp(EVP_PKEY* pkey)
{
    EVP_PKEY* dup = xmlSecOpenSSLEvpKeyDup(pkey);
    if (!dup)
        return nullptr;
    xmlSecKeyDataPtr data = xmlSecOpenSSLEvpKeyAdopt(dup);
    if (!data) {
        EVP_PKEY_free(dup);
        return nullptr;
    }
    std::unique_ptr<xmlSecKey, KeyFree> key(xmlSecKeyCreate());
    if (!key || xmlSecKeySetValue(key.get(), data) < 0) {
        xmlSecKeyDataDestroy(data);
        return nullptr;
    }
    return key;
}

struct Subset {
    xmlNodePtr apex;      // null: the whole document
    xmlNodePtr excluded;  // null: nothing left out
    // The last element asked about and the answer: its attributes and
    // namespaces are asked about right after it.
    xmlNodePtr lastElement = nullptr;
    int lastAnswer = 0;
};

bool within(xmlNodePtr node, xmlNodePtr ancestor)
{
    for (; node; node = node->parent)
        if (node == ancestor)
            return true;
    return false;
}

int visible(void* user, xmlNodePtr node, xmlNodePtr parent)
{
    auto* subset = static_cast<Subset*>(user);
    // Namespace nodes come with the element that carries them in `parent`.
    xmlNodePtr element = (node && node->type == XML_NAMESPACE_DECL) ? parent : node;
    if (element && element == subset->lastElement)
        return subset->lastAnswer;
    const int answer =
        (subset->excluded && within(element, subset->excluded)) ? 0 : (!subset->apex || within(element, subset->apex));
    subset->lastElement = element;
    subset->lastAnswer = answer;
    return answer;
}

// Inclusive C14N 1.0 without comments of the subtree of `apex` (its
// namespaces in scope included, as the reference of an Id selects them).
std::string canonical(xmlDocPtr doc, xmlNodePtr apex, xmlNodePtr excluded)
{
    Subset subset{apex, excluded};
    xmlOutputBufferPtr out = xmlAllocOutputBuffer(nullptr);
    if (!out)
        throw EFscDFeException("Erro ao selecionar os elementos do XML.");
    const int rc = xmlC14NExecute(doc, visible, &subset, XML_C14N_1_0, nullptr, 0, out);
    std::string text;
    if (rc >= 0 && xmlOutputBufferGetSize(out) > 0)
        text.assign(reinterpret_cast<const char*>(xmlOutputBufferGetContent(out)), xmlOutputBufferGetSize(out));
    xmlOutputBufferClose(out);
    if (text.empty())
        throw EFscDFeException("Erro ao aplicar transformação C14N");
    return text;
}

std::string qualifiedName(xmlNodePtr n)
{
    std::string name = reinterpret_cast<const char*>(n->name);
    if (n->ns && n->ns->prefix)
        name = std::string(reinterpret_cast<const char*>(n->ns->prefix)) + ":" + name;
    return name;
}

void restrictTransforms(xmlSecDSigCtxPtr ctx)
{
    ctx->enabledReferenceUris = xmlSecTransformUriTypeEmpty | xmlSecTransformUriTypeSameDocument;
    xmlSecDSigCtxEnableReferenceTransform(ctx, xmlSecTransformEnvelopedId);
    xmlSecDSigCtxEnableReferenceTransform(ctx, xmlSecTransformInclC14NId);
    xmlSecDSigCtxEnableReferenceTransform(ctx, xmlSecTransformSha1Id);
    xmlSecDSigCtxEnableReferenceTransform(ctx, xmlSecTransformSha256Id);
    xmlSecDSigCtxEnableReferenceTransform(ctx, xmlSecTransformSha512Id);
    xmlSecDSigCtxEnableSignatureTransform(ctx, xmlSecTransformInclC14NId);
    xmlSecDSigCtxEnableSignatureTransform(ctx, xmlSecTransformRsaSha1Id);
    xmlSecDSigCtxEnableSignatureTransform(ctx, xmlSecTransformRsaSha256Id);
    xmlSecDSigCtxEnableSignatureTransform(ctx, xmlSecTransformRsaSha512Id);
}

} // namespace

void IniciarXmlSec()
{
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        xmlInitParser();
        if (xmlSecInit() < 0 || xmlSecCheckVersion() != 1 || xmlSecOpenSSLAppInit(nullptr) < 0
            || xmlSecOpenSSLInit() < 0)
            return;
        xmlSecErrorsSetCallback(quietErrors);
        // Base64 values are written on one line.
        xmlSecBase64SetDefaultLineSize(0);
        ok = true;
    });
    if (!ok)
        throw EFscDFeException("Erro ao inicializar a biblioteca de assinatura XML");
}

std::string TDFeSSLXmlSignLibXml2::Assinar(const std::string& ConteudoXML, const std::string& docElement,
                                           const std::string& infElement, const std::string&, const std::string&,
                                           const std::string& IdSignature, const std::string& IdAttribute,
                                           const std::string& CanonicalInf, bool CanonicalWithoutSignature)
{
    IniciarXmlSec();
    const bool utf8 = FscDFeUtil::DeclaresUtf8(ConteudoXML);
    // Line breaks between and inside values would not survive the one-line
    // form of the signed document; they go before the digest is taken. A
    // UTF-8 text without them (as this system writes its documents) is
    // read where it stands.
    const bool asGiven = (utf8 || declarationEnd(ConteudoXML) == 0) && !hasLineBreak(ConteudoXML);
    std::string rewritten;
    if (!asGiven) {
        rewritten = withoutLineBreaks(utf8 ? ConteudoXML : withoutDeclaration(ConteudoXML));
        if (!utf8)
            rewritten = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + rewritten;
    }
    const std::string& xml = asGiven ? ConteudoXML : rewritten;
    const std::string attr = attributeName(IdAttribute);
    const std::string id = FscDFeUtil::ExtractURI(xml, docElement, attr);

    // The documents this system writes are read and canonicalised straight
    // from their text; anything else goes through the parser.
    if (!id.empty() && !infElement.empty()) {
        std::optional<PlainDocument> plain;
        if (asGiven && !CanonicalInf.empty() && attr == "Id")
            plain = writtenDocument(xml, localName(infElement), id, CanonicalInf, CanonicalWithoutSignature);
        const bool written = plain.has_value();
        if (!plain)
            plain = ReadPlainDocument(xml, localName(infElement), attr);
        const std::string& referenced = written ? CanonicalInf : plain->canonical;
        const std::string closing = plain ? "</" + plain->rootName + ">" : std::string();
        if (plain && plain->found && plain->attribute && !plain->hasSignature
            && (docElement.empty() || localName(docElement) == plain->rootName)
            && xml.rfind(closing) == plain->rootEndTag) {
            if (IdSignature.empty() && plain->rootDeclarations.find("xmlns:") == std::string::npos && plainId(id)) {
                std::string out;
                // the signature with its certificate is some 3,000 characters
                out.reserve(xml.size() + 4096);
                out.append(xml, 0, plain->rootEndTag);
                appendSignature(out, id, referenced);
                // a text without line breaks can only get them from the
                // signature put into it
                const bool breaks = !asGiven
                    || hasLineBreak(std::string_view(out).substr(plain->rootEndTag, out.size() - plain->rootEndTag));
                out.append(xml, plain->rootEndTag, std::string::npos);
                if (!utf8)
                    dropDeclaration(out);
                if (breaks)
                    return withoutLineBreaks(std::move(out));
                return out;
            }
            // The signature is written as the root's last child: its
            // SignedInfo sees the root's namespaces.
            const std::string tmpl = FscDFeUtil::MakeSignatureTemplate(id, true, IdSignature, FpDFeSSL.SSLDgst);
            dfe::XmlDocument sigDoc = dfe::XmlDocument::Parse("<a" + plain->rootDeclarations + ">" + tmpl + "</a>");
            xmlNodePtr sig = xmlDocGetRootElement(sigDoc.doc())->children;
            fillSignature(sigDoc.doc(), sig, referenced);
            std::string out = xml.substr(0, plain->rootEndTag);
            appendDump(out, sigDoc.doc(), sig);
            out.append(xml, plain->rootEndTag, std::string::npos);
            if (!utf8)
                dropDeclaration(out);
            return withoutLineBreaks(std::move(out));
        }
    }

    const std::string tmpl = FscDFeUtil::MakeSignatureTemplate(id, true, IdSignature, FpDFeSSL.SSLDgst);
    dfe::XmlDocument parsed = [&] {
        try {
            return dfe::XmlDocument::Parse(xml);
        } catch (const EFscDFeException& e) {
            throw EFscDFeException(std::string(e.what()) + "\r\nErro: Falha ao interpretar o XML \"xmlParseDoc\"");
        }
    }();
    xmlDocPtr doc = parsed.doc();
    xmlNodePtr root = xmlDocGetRootElement(doc);
    if (!root)
        throw EFscDFeException("Erro: Falha ao localizar o nó Raiz");

    xmlNodePtr inf = infElement.empty() ? root : findNode(root, localName(infElement));
    if (!inf)
        throw EFscDFeException("Erro: Falha ao localizar o nó de Assinatura");
    // Signing a signed document replaces its signature.
    bool replaced = false;
    if (xmlNodePtr old = findSignature(doc, inf)) {
        xmlUnlinkNode(old);
        xmlFreeNode(old);
        replaced = true;
    }

    xmlNodePtr target = docElement.empty() ? root : findNode(root, localName(docElement));
    if (!target)
        throw EFscDFeException("Nenhum elemento encontrado");
    dfe::XmlDocument tmplDoc = dfe::XmlDocument::Parse("<a>" + tmpl + "</a>");
    xmlNodePtr sigCopy = xmlDocCopyNode(xmlDocGetRootElement(tmplDoc.doc())->children, doc, 1);
    if (!sigCopy || !xmlAddChild(target, sigCopy))
        throw EFscDFeException("Erro ao selecionar os elementos do XML.");
    xmlNodePtr sig = sigCopy;
    if (!id.empty() && !registerId(doc, inf, attr))
        throw EFscDFeException("O Id \"" + id + "\" de " + infElement + " não é único no documento");

    // Reference digest over the canonical signed element (the signature, a
    // sibling, is outside it; signing the whole document leaves it out).
    fillSignature(doc, sig, id.empty() ? canonical(doc, nullptr, sig) : canonical(doc, inf, nullptr));

    std::string out;
    const std::string closing = "</" + qualifiedName(root) + ">";
    const size_t end = xml.rfind(closing);
    if (!replaced && target == root && end != std::string::npos) {
        // Only the signature was added, as the last child of the root: the
        // text read gets the signature written in before its closing tag.
        out = xml.substr(0, end);
        appendDump(out, doc, sig);
        out.append(xml, end, std::string::npos);
    } else {
        xmlChar* buf = nullptr;
        int len = 0;
        xmlDocDumpMemoryEnc(doc, &buf, &len, "UTF-8");
        out.assign(reinterpret_cast<const char*>(buf), size_t(std::max(len, 0)));
        xmlFree(buf);
    }
    if (!utf8)
        dropDeclaration(out);
    return withoutLineBreaks(std::move(out));
}

namespace {

// The fixed text of a Signature around the Id its Reference names and the
// digest: `head` up to the URI's "#", `middle` from the URI's end up to the
// DigestValue's content. Written once for each signature method, in the
// form written into the document and in the canonical form of SignedInfo.
struct SignedInfoText {
    std::string head, middle;
};

SignedInfoText makeSignedInfoText(const FscDFeUtil::SignatureMethods& m, bool canonicalForm)
{
    static const std::string_view c14n = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
    static const std::string_view enveloped = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";
    const auto element = [canonicalForm](std::string& to, std::string_view name, std::string_view algorithm) {
        to += '<';
        to += name;
        to += " Algorithm=\"";
        to += algorithm;
        if (canonicalForm) {
            to += "\"></";
            to += name;
            to += '>';
        } else {
            to += "\"/>";
        }
    };
    SignedInfoText t;
    t.head = canonicalForm ? "<SignedInfo xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"
                           : "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>";
    element(t.head, "CanonicalizationMethod", c14n);
    element(t.head, "SignatureMethod", m.signature);
    t.head += "<Reference URI=\"#";
    t.middle = "\"><Transforms>";
    element(t.middle, "Transform", enveloped);
    element(t.middle, "Transform", c14n);
    t.middle += "</Transforms>";
    element(t.middle, "DigestMethod", m.digest);
    t.middle += "<DigestValue>";
    return t;
}

// The texts of the methods of `digest`: those of the methods this system
// signs with are made once; any other method's are made when asked.
const SignedInfoText& signedInfoText(FscDFeUtil::TSSLDgst digest, bool canonicalForm, SignedInfoText& other)
{
    struct Known {
        FscDFeUtil::SignatureMethods methods;
        SignedInfoText written, canonical;
    };
    static constexpr FscDFeUtil::TSSLDgst digests[] = {FscDFeUtil::dgstSHA1, FscDFeUtil::dgstSHA256,
                                                       FscDFeUtil::dgstSHA512};
    static const std::array<Known, 3> known = [] {
        std::array<Known, 3> k;
        for (size_t i = 0; i < k.size(); ++i) {
            k[i].methods = FscDFeUtil::SignatureMethodsOf(digests[i]);
            k[i].written = makeSignedInfoText(k[i].methods, false);
            k[i].canonical = makeSignedInfoText(k[i].methods, true);
        }
        return k;
    }();
    // the methods are those of the digest: one of these is found by it
    for (size_t i = 0; i < known.size(); ++i)
        if (digest == digests[i])
            return canonicalForm ? known[i].canonical : known[i].written;
    const FscDFeUtil::SignatureMethods m = FscDFeUtil::SignatureMethodsOf(digest);
    for (const Known& k : known)
        if (std::string_view(k.methods.signature) == m.signature && std::string_view(k.methods.digest) == m.digest)
            return canonicalForm ? k.canonical : k.written;
    other = makeSignedInfoText(m, canonicalForm);
    return other;
}

} // namespace

void TDFeSSLXmlSignLibXml2::appendSignature(std::string& out, const std::string& id, const std::string& referenced)
{
    // The Signature as the parser would write it, and its SignedInfo in the
    // canonical form it has there: the root declares no prefixed namespace,
    // so the only namespace in scope of SignedInfo is the signature's own.
    FpDFeSSL.EnsureCertificate();
    FpDFeSSL.CheckCertificateValid();
    TDFeSSLCryptClass& crypt = FpDFeSSL.SSLCryptClass();
    if (!crypt.ChavePrivada())
        throw EFscDFeException("Falha ao obter a Chave Privada do Certificado para Assinatura.");
    static constexpr std::string_view signedInfoEnd = "</DigestValue></Reference></SignedInfo>";
    const std::string digest = FpDFeSSL.CalcHash(referenced, FpDFeSSL.SSLDgst, 1, false);
    SignedInfoText other;
    const SignedInfoText& c = signedInfoText(FpDFeSSL.SSLDgst, true, other);
    std::string canonicalSignedInfo;
    canonicalSignedInfo.reserve(c.head.size() + id.size() + c.middle.size() + digest.size() + signedInfoEnd.size());
    canonicalSignedInfo.append(c.head).append(id).append(c.middle).append(digest).append(signedInfoEnd);
    const std::string signature = FpDFeSSL.CalcHash(canonicalSignedInfo, FpDFeSSL.SSLDgst, 1, true);
    const SignedInfoText& w = signedInfoText(FpDFeSSL.SSLDgst, false, other);
    static constexpr std::string_view valueStart = "<SignatureValue>";
    static constexpr std::string_view certificateStart = "</SignatureValue><KeyInfo><X509Data><X509Certificate>";
    static constexpr std::string_view signatureEnd = "</X509Certificate></X509Data></KeyInfo></Signature>";
    const std::string& certificate = crypt.DadosCertificado.CertificadoBase64;
    out.reserve(out.size() + w.head.size() + id.size() + w.middle.size() + digest.size() + signedInfoEnd.size()
                + valueStart.size() + signature.size() + certificateStart.size() + certificate.size()
                + signatureEnd.size());
    out.append(w.head).append(id).append(w.middle).append(digest).append(signedInfoEnd);
    out.append(valueStart).append(signature).append(certificateStart).append(certificate).append(signatureEnd);
}

void TDFeSSLXmlSignLibXml2::fillSignature(xmlDocPtr doc, xmlNodePtr sig, const std::string& referenced)
{
    FpDFeSSL.EnsureCertificate();
    FpDFeSSL.CheckCertificateValid();
    TDFeSSLCryptClass& crypt = FpDFeSSL.SSLCryptClass();
    if (!crypt.ChavePrivada())
        throw EFscDFeException("Falha ao obter a Chave Privada do Certificado para Assinatura.");
    xmlNodePtr certNode = findNode(sig, "X509Certificate", kDsig);
    if (!certNode)
        throw EFscDFeException("Node X509Certificate não encontrado");
    xmlNodeSetContent(certNode, reinterpret_cast<const xmlChar*>(crypt.DadosCertificado.CertificadoBase64.c_str()));
    xmlNodePtr digestNode = findNode(sig, "DigestValue", kDsig);
    if (!digestNode)
        throw EFscDFeException("Node DigestValue não encontrado");
    const std::string digest = FpDFeSSL.CalcHash(referenced, FpDFeSSL.SSLDgst, 1, false);
    xmlNodeSetContent(digestNode, reinterpret_cast<const xmlChar*>(digest.c_str()));
    xmlNodePtr signedInfo = findNode(sig, "SignedInfo", kDsig);
    if (!signedInfo)
        throw EFscDFeException("Node SignedInfo não encontrado");
    const std::string signature = FpDFeSSL.CalcHash(canonical(doc, signedInfo, nullptr), FpDFeSSL.SSLDgst, 1, true);
    xmlNodePtr valueNode = findNode(sig, "SignatureValue", kDsig);
    if (!valueNode)
        throw EFscDFeException("Node SignatureValue não encontrado");
    xmlNodeSetContent(valueNode, reinterpret_cast<const xmlChar*>(signature.c_str()));
}

bool TDFeSSLXmlSignLibXml2::Validar(const std::string& xml, const std::string& schemaFile, std::string& msgErro)
{
    msgErro.clear();
    if (!dfe::XmlDocument::IsWellFormed(xml, &msgErro))
        return false;
    std::vector<std::string> errors;
    const bool ok = dfe::ValidateAgainstSchema(xml, schemaFile, errors);
    for (const auto& e : errors)
        msgErro += (msgErro.empty() ? "" : "\r\n") + e;
    if (!ok && msgErro.empty())
        msgErro = "Erro indefinido, ao validar o Documento com o Schema";
    return ok;
}

namespace {

// An element's name as a reason names it: with its namespace when it is
// not the signature's.
std::string shownName(xmlNodePtr n)
{
    std::string out = reinterpret_cast<const char*>(n->name);
    if (!n->ns || !n->ns->href)
        out += " (sem namespace)";
    else if (!xmlStrEqual(n->ns->href, kDsig))
        out += " (namespace " + std::string(reinterpret_cast<const char*>(n->ns->href)) + ")";
    return out;
}

std::vector<xmlNodePtr> elementChildren(xmlNodePtr n)
{
    std::vector<xmlNodePtr> out;
    for (xmlNodePtr c = n ? n->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            out.push_back(c);
    return out;
}

// Every element of the local name at or below `n`, in any namespace.
void collectNamed(xmlNodePtr n, const char* name, std::vector<xmlNodePtr>& out)
{
    for (; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, reinterpret_cast<const xmlChar*>(name)))
            out.push_back(n);
        collectNamed(n->children, name, out);
    }
}

// Whether the element children of `n` are the XML-DSig elements `names`,
// one each, in that order; otherwise `why` names what stands there.
bool holdsExactly(xmlNodePtr n, std::initializer_list<const char*> names, std::string& why)
{
    const std::vector<xmlNodePtr> children = elementChildren(n);
    bool ok = children.size() == names.size();
    size_t i = 0;
    for (const char* name : names) {
        if (!ok)
            break;
        ok = matches(children[i++], name, kDsig);
    }
    if (ok)
        return true;
    std::string found;
    for (xmlNodePtr c : children)
        found += (found.empty() ? "" : ", ") + shownName(c);
    std::string wanted;
    for (const char* name : names)
        wanted += (wanted.empty() ? "" : ", ") + std::string(name);
    const std::string where = matches(n, "Signature", kDsig)
                                  ? std::string("A assinatura")
                                  : std::string(reinterpret_cast<const char*>(n->name)) + " da assinatura";
    why = where + " traz " + (found.empty() ? "nada" : found) + "; o leiaute põe ali " + wanted + ", um de cada";
    return false;
}

std::string derOf(xmlNodePtr certNode)
{
    xmlChar* text = xmlNodeGetContent(certNode);
    std::string der;
    try {
        der = Base64Decode(text ? reinterpret_cast<const char*>(text) : "");
    } catch (const EFscDFeException&) {
        der.clear();
    }
    xmlFree(text);
    return der;
}

std::string contentOf(xmlNodePtr n)
{
    xmlChar* text = n ? xmlNodeGetContent(n) : nullptr;
    std::string out = text ? reinterpret_cast<const char*>(text) : "";
    xmlFree(text);
    return out;
}

} // namespace

// The one reading of a document's signature: the Signature the layout
// places (an XML-DSig Signature child of the signed element's parent, the
// only element of that name there), its one Reference naming the signed
// element's Id, its KeyInfo holding one X509Data with one X509Certificate
// and nothing else; the signature is verified with the key of exactly that
// certificate (whatever else KeyInfo may name is never asked), and that
// certificate is what `lida` gets.
bool TDFeSSLXmlSignLibXml2::ValidarAssinatura(const std::string& xml, std::string& msgErro,
                                              const std::string& infElement, const std::string&,
                                              const std::string&, TAssinaturaLida* lida)
{
    IniciarXmlSec();
    msgErro.clear();
    std::unique_ptr<dfe::XmlDocument> parsed;
    try {
        parsed = std::make_unique<dfe::XmlDocument>(dfe::XmlDocument::Parse(xml));
    } catch (const EFscDFeException& e) {
        msgErro = std::string(e.what()) + "\r\nErro: Falha ao interpretar o XML \"xmlParseDoc\"";
        return false;
    }
    xmlDocPtr doc = parsed->doc();
    xmlNodePtr root = xmlDocGetRootElement(doc);
    if (!root) {
        msgErro = "Erro: Falha ao localizar o nó Raiz";
        return false;
    }
    const std::string name = localName(infElement);
    xmlNodePtr inf = name.empty() ? root : findNode(root, name);
    // the element that holds the signature: the signed element's parent
    // (the root itself when the root is what is signed)
    xmlNodePtr holder = nullptr;
    if (inf)
        holder = inf == root || !inf->parent || inf->parent->type != XML_ELEMENT_NODE ? root : inf->parent;
    xmlNodePtr sig = nullptr;
    for (xmlNodePtr c : elementChildren(holder))
        if (matches(c, "Signature", kDsig)) {
            sig = c;
            break;
        }
    if (!sig) {
        msgErro = "Erro: Falha ao localizar o nó de Assinatura";
        return false;
    }
    std::vector<xmlNodePtr> signatures;
    collectNamed(holder->children, "Signature", signatures);
    if (signatures.size() != 1) {
        std::string found;
        for (xmlNodePtr n : signatures)
            found += (found.empty() ? "" : ", ") + shownName(n);
        msgErro = std::string(reinterpret_cast<const char*>(holder->name)) + " traz " + std::to_string(signatures.size())
            + " elementos Signature (" + found + "): a assinatura do documento é uma só";
        return false;
    }
    // The signature must be the document's own: one signed element of that
    // name, one reference, and that reference naming its Id.
    const std::string refused = "A assinatura não se refere ao elemento \"" + infElement + "\" do documento";
    int count = 0;
    countNodes(root, name, count);
    xmlNodePtr signedInfo = findNode(sig, "SignedInfo", kDsig);
    int references = 0;
    xmlNodePtr reference = nullptr;
    for (xmlNodePtr c = signedInfo ? signedInfo->children : nullptr; c; c = c->next)
        if (matches(c, "Reference", kDsig)) {
            ++references;
            reference = c;
        }
    if (!name.empty() && count != 1) {
        msgErro = refused;
        return false;
    }
    if (references != 1) {
        msgErro = refused;
        return false;
    }
    const std::string uri = idOf(reference, "URI");
    const std::string id = name.empty() ? std::string() : idOf(inf, "Id");
    if (name.empty() ? !uri.empty() : (id.empty() || uri != "#" + id)) {
        msgErro = refused;
        return false;
    }
    if (!id.empty() && !registerId(doc, inf, "Id")) {
        msgErro = refused;
        return false;
    }

    // The signature's key is its one certificate: nothing else there may
    // name one.
    std::string why;
    if (!holdsExactly(sig, {"SignedInfo", "SignatureValue", "KeyInfo"}, why)) {
        msgErro = why;
        return false;
    }
    xmlNodePtr keyInfo = elementChildren(sig).back();
    if (!holdsExactly(keyInfo, {"X509Data"}, why) || !holdsExactly(elementChildren(keyInfo).front(), {"X509Certificate"}, why)) {
        msgErro = why;
        return false;
    }
    xmlNodePtr certNode = elementChildren(elementChildren(keyInfo).front()).front();
    const std::string der = derOf(certNode);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
    X509* cert = d2i_X509(nullptr, &p, long(der.size()));
    EVP_PKEY* pub = cert ? X509_get0_pubkey(cert) : nullptr;
    auto key = pub ? keyFromEvp(pub) : nullptr;
    X509_free(cert);
    ERR_clear_error();
    if (!key) {
        msgErro = "Erro obter a Chave Publica de <X509Certificate>";
        return false;
    }

    std::unique_ptr<xmlSecDSigCtx, CtxFree> ctx(xmlSecDSigCtxCreate(nullptr));
    // a key given beforehand: xmlsec reads no KeyInfo for one
    ctx->signKey = key.release();
    restrictTransforms(ctx.get());
    g_lastXmlSecError.clear();
    const int rc = xmlSecDSigCtxVerify(ctx.get(), sig);
    ERR_clear_error();
    if (rc < 0) {
        msgErro = "Erro ao verificar assinatura do arquivo: " + g_lastXmlSecError;
        return false;
    }
    if (ctx->status == xmlSecDSigStatusSucceeded) {
        if (lida) {
            lida->Certificado = der;
            lida->DigestValue = contentOf(findNode(reference, "DigestValue", kDsig));
            lida->OutrosCertificados.clear();
            std::vector<xmlNodePtr> carried;
            collectNamed(root, "X509Certificate", carried);
            for (xmlNodePtr n : carried)
                if (n != certNode)
                    if (std::string other = derOf(n); !other.empty())
                        lida->OutrosCertificados.push_back(std::move(other));
        }
        return true;
    }
    for (xmlSecSize i = 0; i < xmlSecPtrListGetSize(&ctx->signedInfoReferences); ++i) {
        auto* ref = static_cast<xmlSecDSigReferenceCtxPtr>(xmlSecPtrListGetItem(&ctx->signedInfoReferences, i));
        if (ref && ref->status != xmlSecDSigStatusSucceeded) {
            msgErro = "DigestValue não confere. Conteúdo de \"" + infElement + "\" foi alterado";
            return false;
        }
    }
    msgErro = "SignatureValue não confere. A assinatura não foi feita com a chave do certificado";
    return false;
}

} // namespace FscDFeSSL
