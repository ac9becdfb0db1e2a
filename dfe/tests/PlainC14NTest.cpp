// The canonical text read straight from a plain document must be the very
// text libxml2's C14N gives for the same element; whatever the reader does
// not take on is left to the parser.

#include "Fixtures.h"

#include "dfe/ssl/PlainC14N.h"
#include "dfe/xml/XmlDocument.h"
#include "dfe/xml/fscNFeW.h"

#include <libxml/c14n.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using FscDFeSSL::ReadPlainDocument;

namespace {

xmlNodePtr firstNamed(xmlNodePtr n, const char* name)
{
    for (; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0)
            return n;
        if (xmlNodePtr f = firstNamed(n->children, name))
            return f;
    }
    return nullptr;
}

int inSubtree(void* apex, xmlNodePtr node, xmlNodePtr parent)
{
    xmlNodePtr n = node && node->type == XML_NAMESPACE_DECL ? parent : node;
    for (; n; n = n->parent)
        if (n == apex)
            return 1;
    return 0;
}

std::string parserCanonical(const std::string& xml, const char* element)
{
    dfe::XmlDocument doc = dfe::XmlDocument::Parse(xml);
    xmlNodePtr apex = firstNamed(doc.root(), element);
    EXPECT_NE(apex, nullptr);
    xmlOutputBufferPtr out = xmlAllocOutputBuffer(nullptr);
    xmlC14NExecute(doc.doc(), inSubtree, apex, XML_C14N_1_0, nullptr, 0, out);
    std::string text(reinterpret_cast<const char*>(xmlOutputBufferGetContent(out)), xmlOutputBufferGetSize(out));
    xmlOutputBufferClose(out);
    return text;
}

} // namespace

TEST(PlainCanonical, SameTextAsTheParsersCanonicalisation)
{
    struct Case {
        const char* what;
        std::string xml;
        const char* element;
    };
    const Case cases[] = {
        {"namespaces in scope, attribute order, empty element",
         R"(<r xmlns="urn:a" xmlns:p="urn:p"><e b="2" a="1" Id="x"><c/><d></d></e></r>)", "e"},
        {"superfluous and changed declarations",
         R"(<r xmlns="urn:a"><e><f xmlns="urn:a"><g xmlns="urn:b" xmlns:q="urn:q"><h xmlns:q="urn:q"/></g></f></e></r>)",
         "e"},
        {"undeclared default namespace", R"(<r xmlns="urn:a"><e><f xmlns=""><g xmlns=""/></f></e></r>)", "e"},
        {"empty default namespace at the apex", R"(<r><e xmlns=""><f xmlns="">t</f></e></r>)", "e"},
        {"prefixes of ancestors and of the apex",
         R"(<r xmlns:x="urn:x"><m xmlns:y="urn:y"><e xmlns:x="urn:x2" xmlns:a="urn:a">t</e></m></r>)", "e"},
        {"references in attributes and text",
         "<r><e a=\"x&amp;y&lt;&quot;&#9;&#10;&#13;'&gt;\" b='q\"z'>a&amp;b&lt;c&gt;d&#13;e&#x41;&apos;&quot;]&gt; "
         "&#xE7;&#128512;></e></r>",
         "e"},
        {"literal white space in attribute values and text", "<r><e a=\"x\ty\r\nz\rw\">l1\r\nl2\rl3\tt</e></r>", "e"},
        {"CDATA", "<r><e><![CDATA[a<b&c>]]]>d<![CDATA[]]></e></r>", "e"},
        {"UTF-8 text", "<r><e a=\"São\">Ação ç 😀 ﻿</e></r>", "e"},
        {"declaration and spaces around markup",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<r>\n <e  a = \"1\"\tb='2' >\r\n x </e >\n</r>\n",
         "e"},
        {"signature of a root with prefixes",
         R"(<r xmlns="urn:a" xmlns:x="urn:x"><e/><Signature xmlns="urn:s"><SignedInfo><m/></SignedInfo></Signature></r>)",
         "SignedInfo"},
        {"the apex is the root", R"(<r xmlns="urn:a" z="1" a="2"><e/></r>)", "r"},
        {"first of its name in document order", R"(<r><a><e n="1"><e n="2"/></e></a><e n="3"/></r>)", "e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto plain = ReadPlainDocument(c.xml, c.element, "Id");
        ASSERT_TRUE(plain.has_value());
        EXPECT_TRUE(plain->found);
        EXPECT_EQ(plain->canonical, parserCanonical(c.xml, c.element));
    }
}

TEST(PlainCanonical, RootSignatureAndAttributeFacts)
{
    const auto plain = ReadPlainDocument(
        R"(<NFe xmlns="urn:nfe" xmlns:x="a&amp;b"><infNFe Id="NFe1" versao="4.00"/><Signature xmlns="urn:s"/></NFe>)",
        "infNFe", "Id");
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->rootName, "NFe");
    EXPECT_EQ(plain->rootDeclarations, R"( xmlns="urn:nfe" xmlns:x="a&amp;b")");
    EXPECT_TRUE(plain->hasSignature);
    EXPECT_EQ(plain->attribute.value_or("(none)"), "NFe1");
    EXPECT_EQ(plain->rootEndTag, std::string_view(R"(<NFe xmlns="urn:nfe" xmlns:x="a&amp;b"><infNFe Id="NFe1" )"
                                                  R"(versao="4.00"/><Signature xmlns="urn:s"/>)")
                                     .size());

    const auto missing = ReadPlainDocument("<r><a Id=\"1\"/></r>", "e", "Id");
    ASSERT_TRUE(missing.has_value());
    EXPECT_FALSE(missing->found);
    EXPECT_FALSE(missing->attribute.has_value());
    EXPECT_FALSE(missing->hasSignature);
}

TEST(PlainCanonical, AnythingElseIsLeftToTheParser)
{
    const std::pair<const char*, std::string> cases[] = {
        {"comment", "<r><e><!-- x --></e></r>"},
        {"comment after the root", "<r><e/></r><!-- x -->"},
        {"processing instruction", "<r><?pi x?><e/></r>"},
        {"document type", "<!DOCTYPE r><r><e/></r>"},
        {"prefixed element", R"(<r xmlns:p="urn:p"><p:e/></r>)"},
        {"xml:lang", R"(<r xml:lang="pt"><e/></r>)"},
        {"prefixed attribute", R"(<r xmlns:xsi="urn:xsi"><e xsi:type="t"/></r>)"},
        {"xmlns:xml declaration", R"(<r xmlns:xml="http://www.w3.org/XML/1998/namespace"><e/></r>)"},
        {"undeclared prefix", R"(<r xmlns:p=""><e/></r>)"},
        {"mismatched end tag", "<r><e></f></r>"},
        {"end tag longer than the open name", "<r><e></ee></r>"},
        {"end tag shorter than the open name", "<r><ee></e></r>"},
        {"unclosed element", "<r><e>"},
        {"unquoted attribute", "<r><e a=1/></r>"},
        {"attributes run together", R"(<r><e a="1"b="2"/></r>)"},
        {"duplicate attribute", R"(<r><e a="1" a="2"/></r>)"},
        {"duplicate declaration", R"(<r xmlns:p="a" xmlns:p="b"><e/></r>)"},
        {"less-than in an attribute", R"(<r><e a="<"/></r>)"},
        {"unknown entity", "<r><e>&nbsp;</e></r>"},
        {"bare ampersand", "<r><e>a & b</e></r>"},
        {"reference to a forbidden character", "<r><e>&#0;&#x1;</e></r>"},
        {"reference out of range", "<r><e>&#x110000;</e></r>"},
        {"CDATA end in text", "<r><e>a]]>b</e></r>"},
        {"control character", "<r><e>a\x01</e></r>"},
        {"invalid UTF-8", "<r><e>\xC3(</e></r>"},
        {"overlong UTF-8", "<r><e>\xC0\xAF</e></r>"},
        {"UTF-8 surrogate", "<r><e>\xED\xA0\x80</e></r>"},
        {"byte-order mark", "\xEF\xBB\xBF<r><e/></r>"},
        {"XML 1.1", R"(<?xml version="1.1"?><r><e/></r>)"},
        {"space before the declaration", R"( <?xml version="1.0"?><r><e/></r>)"},
        {"empty root", "<r/>"},
        {"text after the root", "<r><e/></r>x"},
        {"two roots", "<r><e/></r><r/>"},
        {"text before the root", "x<r/>"},
        {"empty text", ""},
        {"non-ASCII name", "<r><é/></r>"},
    };
    for (const auto& [what, xml] : cases) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(ReadPlainDocument(xml, "e", "Id").has_value());
    }
}

// The canonical infNFe the NF-e writer gives of what it wrote must be
// libxml2's C14N of it; where its text is not in that form (references
// other than &amp; &lt; &gt;, characters outside ASCII, empty-element tags,
// indentation) it gives none and the text is read.
TEST(WriterCanonical, SameTextAsTheParsersCanonicalisation)
{
    struct Case {
        const char* what;
        std::function<void(fscNFe::TNFe&, fscNFeW::TNFeW&)> change;
        bool given;          // whether the writer gives its canonical form
        const char* shows;   // text the document has
    };
    // an observation of the taxpayer of that field name (the group's attribute)
    const auto observation = [](const char* field) {
        return [field](fscNFe::TNFe& n, fscNFeW::TNFeW&) {
            auto& o = n.infAdic.obsCont.New();
            o.xCampo = field;
            o.xTexto = "TEXTO";
        };
    };
    const Case cases[] = {
        {"the NFC-e as it is", [](fscNFe::TNFe&, fscNFeW::TNFeW&) {}, true, "<det nItem=\"1\">"},
        {"ampersand, less-than and greater-than in a text",
         [](fscNFe::TNFe& n, fscNFeW::TNFeW&) { n.det[1].prod.xProd = "CAFE & LEITE <1L> 2>1"; }, true,
         "<xProd>CAFE &amp; LEITE &lt;1L&gt; 2&gt;1</xProd>"},
        {"line breaks and a tab in a text",
         [](fscNFe::TNFe& n, fscNFeW::TNFeW&) { n.infAdic.infCpl = "LINHA 1\r\nLINHA 2\tFIM"; }, true, "<infCpl>LINHA 1;LINHA 2"},
        {"plain attribute of a group", observation("CAMPO 1"), true, "<obsCont xCampo=\"CAMPO 1\">"},
        {"double quote in a text", [](fscNFe::TNFe& n, fscNFeW::TNFeW&) { n.det[1].prod.xProd = "TELA 32\" LED"; }, false,
         "TELA 32&quot; LED"},
        {"apostrophe in a text", [](fscNFe::TNFe& n, fscNFeW::TNFeW&) { n.det[1].prod.xProd = "PAO D'AGUA"; }, false, "PAO D&#39;AGUA"},
        {"characters outside ASCII kept",
         [](fscNFe::TNFe& n, fscNFeW::TNFeW& w) {
             n.det[1].prod.xProd = "AÇÃO São João 😀";
             w.Gerador.Opcoes.RetirarAcentos = false;
         },
         false, "AÇÃO São João 😀"},
        {"characters outside ASCII taken off",
         [](fscNFe::TNFe& n, fscNFeW::TNFeW&) { n.det[1].prod.xProd = "AÇÃO São João"; }, true,
         "<xProd>ACAO Sao Joao</xProd>"},
        {"ampersand and tab in an attribute", observation("A&B\tC"), false, "xCampo=\"A&amp;B"},
        {"empty element", [](fscNFe::TNFe& n, fscNFeW::TNFeW&) { n.emit.xNome.clear(); }, false, "<xNome/>"},
        {"indented", [](fscNFe::TNFe&, fscNFeW::TNFeW& w) { w.Gerador.Opcoes.IdentarXML = true; }, false,
         "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fscNFe::TNFe nfe;
        fixtures::buildNFCe(nfe);
        fscNFeW::TNFeW writer(nfe);
        c.change(nfe, writer);
        writer.GerarXml();
        const std::string& xml = writer.Gerador.ArquivoFormatoXML();
        EXPECT_NE(xml.find(c.shows), std::string::npos) << xml;
        EXPECT_EQ(!writer.CanonicalInfNFe.empty(), c.given);
        if (!writer.CanonicalInfNFe.empty()) {
            EXPECT_EQ(writer.CanonicalInfNFe, parserCanonical(xml, "infNFe"));
            const auto plain = ReadPlainDocument(xml, "infNFe", "Id");
            ASSERT_TRUE(plain.has_value());
            EXPECT_EQ(writer.CanonicalInfNFe, plain->canonical);
        }
    }
}
