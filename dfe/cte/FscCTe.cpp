/*
 * Splits a text holding one or more CT-e or CT-e OS documents into single documents and loads each
 * into a list item of its own. LoadFromFile hands its text to LoadFromString, which cuts off one
 * document at a time, checks the namespace of its root, and only then calls Add for a preset item
 * and ReadDocumentXml to fill it. The presets come from the component's configuration, so that has
 * to exist before the first Add. The factory overrides supply the CT-e settings types on which the
 * static casts of the accessors depend.
 */
#include "dfe/cte/FscCTe.h"

#include "dfe/xml/XmlDocument.h"
#include "dfe/xml/XmlFileRead.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace FscCTe {

namespace {

const std::string kCTeNamespace = "http://www.portalfiscal.inf.br/cte";

bool declaresUtf8(const std::string& text)
{
    // The usual declaration with version and UTF-8 encoding takes 38 characters, so 50 cover it
    // without lowering a whole document.
    std::string head = text.substr(0, 50);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const size_t enc = head.find("encoding");
    return enc != std::string::npos && head.find("utf-8", enc) != std::string::npos;
}

std::string trimmed(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t\r\n");
    // A blank text has no first character to keep; npos as a start position would make substr
    // throw.
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

} // namespace

void TConfiguracoesCTe::Init()
{
    // The base runs first so that the CT-e values below are the ones that remain.
    TConfiguracoes::Init();
    SecaoDocumento = "CTe";
    WebServices().RecursoServicos = "FscCTeServicos";
}

// Geral() casts the result statically to TGeralConfCTe, so another type here would make that cast
// undefined. CreateArquivosConf is bound to Arquivos() in the same way.
std::unique_ptr<FscDFe::TGeralConf> TConfiguracoesCTe::CreateGeralConf()
{
    return std::make_unique<TGeralConfCTe>(*this);
}

std::unique_ptr<FscDFe::TArquivosConf> TConfiguracoesCTe::CreateArquivosConf()
{
    return std::make_unique<TArquivosConfCTe>(*this);
}

Conhecimento::Conhecimento()
    : m_cte(std::make_unique<fscteCTe::TCTe>()), m_reader(std::make_unique<fscteCTeR::TCTeR>(*m_cte))
{
}

bool Conhecimento::ReadDocumentXml(const std::string& xml)
{
    // The text keeps its own declaration; one without any is UTF-8 by the
    // rules of XML, and gets the declaration written out.
    SourceXml = xml.rfind("<?xml", 0) == 0 ? xml : std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + xml;
    std::string lower = SourceXml;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // The copy is lowered only for the search; the stored text keeps its case, since changing a
    // byte would break the signature.
    SignedXml = lower.find("<signature") != std::string::npos ? SourceXml : std::string();
    return m_reader->ReadXml(xml);
}

TConhecimentos::TConhecimentos(TFscCTe* owner) : m_owner(owner)
{
    // Add and Owner dereference the pointer without a test, so null is refused here.
    if (!owner)
        throw EFscCTeException("AOwner deve ser do tipo TFscCTe");
}

Conhecimento& TConhecimentos::Add()
{
    // The list holds pointers, so the returned reference stays valid when the vector grows.
    m_items.push_back(std::make_unique<Conhecimento>());
    Conhecimento& item = *m_items.back();
    const TConfiguracoesCTe& conf = m_owner->Configuracoes();
    fscteCTe::TCTe& cte = item.CTe();
    cte.ide.mod = conf.Geral().ModeloDFCodigo();
    cte.infCTe.versao = fscteConversaoCTe::VersaoCTeToDbl(conf.Geral().VersaoDF);
    cte.ide.tpCTe = fscteConversaoCTe::tcNormal;
    cte.ide.verProc = "FscCTe";
    cte.ide.tpAmb = conf.WebServices().Ambiente;
    cte.ide.tpEmis = conf.Geral().FormaEmissao;
    cte.ide.indGlobalizado = fscConversao::tieNao;
    cte.infCTeNorm.infCteSub.indAlteraToma = fscConversao::tieNao;
    return item;
}

Conhecimento& TConhecimentos::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return *m_items[size_t(index)];
}

bool TConhecimentos::LoadFromFile(const std::string& path)
{
    const std::string text = dfe::ReadXmlFile(path);
    // Items loaded earlier keep their own file name: with 2 items before and 5 after, only indexes
    // 2 to 4 are named.
    const int before = Count();
    const bool ok = LoadFromString(text);
    if (ok)
        for (int i = before; i < Count(); ++i)
            m_items[size_t(i)]->SourceFileName = path;
    return ok;
}

bool TConhecimentos::LoadFromString(const std::string& text)
{
    // The declaration belongs to the first document only; each document is
    // read with it so that its encoding is known.
    std::string declaration;
    std::string rest = text;
    if (rest.rfind("<?xml", 0) == 0) {
        const size_t end = rest.find("?>");
        if (end != std::string::npos) {
            declaration = rest.substr(0, end + 2);
            rest = trimmed(rest.substr(end + 2));
        }
    }
    // Another encoding, such as ISO-8859-1, keeps its declaration, because the bytes of every
    // document cut from the text need it to be decoded.
    if (declaration.empty() || declaresUtf8(declaration))
        declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    // The kind is decided once for the whole text, so all its documents are cut by the same set of
    // closing tags.
    const bool os = text.find("</CTeOS>") != std::string::npos;
    const std::string closing = os ? "</CTeOS>" : "</CTe>";
    // Wrapper tags are tried before the bare closing tag: a wrapped document also contains the
    // bare one, and cutting there would lose the protocol that follows it.
    const char* procTags[2] = {os ? "</cteOSProc>" : "</cteProc>", os ? "</procCTeOS>" : "</procCTe>"};
    while (rest.find(closing) != std::string::npos) {
        size_t end = std::string::npos;
        std::string tag;
        for (const char* t : procTags) {
            end = rest.find(t);
            if (end != std::string::npos) {
                tag = t;
                break;
            }
        }
        if (end == std::string::npos) {
            end = rest.find(closing);
            tag = closing;
        }
        const std::string document = rest.substr(0, end + tag.size());
        // Each pass removes at least one closing tag from the rest, so the loop ends.
        rest = trimmed(rest.substr(end + tag.size()));
        // a document of another namespace, or none, is no CT-e
        {
            // The check stands before Add, so a refused document leaves no empty item behind.
            const dfe::XmlDocument parsed = dfe::XmlDocument::Parse(declaration + document);
            const xmlNodePtr root = parsed.root();
            const std::string ns = root && root->ns && root->ns->href ? reinterpret_cast<const char*>(root->ns->href) : "";
            if (ns != kCTeNamespace)
                throw EFscCTeException("O documento não é um CT-e: namespace \"" + ns + "\" em vez de \"" + kCTeNamespace + "\".");
        }
        Add().ReadDocumentXml(declaration + document);
    }
    // This counts the whole list: a text without documents still gives true when earlier items are
    // present.
    return Count() > 0;
}

TFscCTe::TFscCTe()
{
    // Add reads the configuration through the owner, so the settings are prepared before the list
    // is created. In this constructor body virtual calls already reach the overrides of TFscCTe,
    // NewConfiguration among them.
    Init();
    m_conhecimentos = std::make_unique<TConhecimentos>(this);
}

TFscCTe::~TFscCTe() = default;

std::unique_ptr<FscDFe::TConfiguracoes> TFscCTe::NewConfiguration()
{
    return std::make_unique<TConfiguracoesCTe>(this);
}

} // namespace FscCTe
