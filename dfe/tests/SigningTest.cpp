#include "Fixtures.h"
#include "TestPki.h"

#include "core/SecretStore.h"
#include "dfe/ssl/FscDFeOpenSSL.h"
#include "dfe/ssl/FscDFeSSL.h"
#include "dfe/ssl/FscDFeXmlSign.h"
#include "dfe/xml/DFeSchemas.h"
#include "dfe/xml/fscNFeW.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <tuple>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace FscDFeSSL;
namespace fs = std::filesystem;

namespace {

const std::string kSenha = "s3nh@-A1";

// One folder, one authority and the certificates of these tests, made once.
struct Pki {
    std::string dir;
    testpki::Certificate valid, expired;
    Pki()
    {
        dir = (fs::temp_directory_path() / ("dfe-pki-" + std::to_string(::getpid()))).string();
        fs::create_directories(dir);
        valid = testpki::Make(dir, "empresa", kSenha);
        expired = testpki::Make(dir, "vencido", kSenha, "EMPRESA VENCIDA LTDA", "11222333000181", -400, -30, 9);
    }
    ~Pki() { fs::remove_all(dir); }
};

Pki& pki()
{
    static Pki p;
    return p;
}

void useA1(TDFeSSL& ssl, const std::string& pfx = pki().valid.pfxPath, const std::string& senha = kSenha)
{
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetSSLXmlSignLib(xsLibXml2);
    ssl.SetArquivoPFX(pfx);
    ssl.SetSenha(senha);
}

std::string signedFixture(TDFeSSL& ssl, bool nfce)
{
    fscNFe::TNFe nfe;
    if (nfce)
        fixtures::buildNFCe(nfe);
    else
        fixtures::buildNFe(nfe);
    const auto w = fixtures::write(nfe);
    EXPECT_TRUE(w.ok) << fixtures::joined(w.alerts);
    return ssl.SignXml(w.xml, "NFe", "infNFe");
}

std::string message(const std::function<void()>& f)
{
    try {
        f();
    } catch (const dfe::EFscDFeException& e) {
        return e.what();
    }
    return "(nothing raised)";
}

int count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        ++n;
    return n;
}

} // namespace

TEST(Certificate, A1DataReadFromThePkcs12File)
{
    TDFeSSL ssl;
    useA1(ssl);
    ssl.EnsureCertificate();
    const TDadosCertificado& d = ssl.GetCertificateData();
    EXPECT_EQ(d.NumeroSerie, "010203");
    EXPECT_EQ(d.RazaoSocial, "EMPRESA TESTE LTDA");
    EXPECT_EQ(d.CNPJ, "11222333000181");
    EXPECT_EQ(d.AutoridadeCertificadora, "AC TESTE");
    EXPECT_NE(d.SubjectName().find("CN=EMPRESA TESTE LTDA:11222333000181"), std::string::npos) << d.SubjectName();
    EXPECT_NE(d.IssuerName().find("CN=AC TESTE RFB G5"), std::string::npos) << d.IssuerName();
    EXPECT_EQ(d.HashSHA1.size(), 40u);
    EXPECT_EQ(d.TipoCertificado, tcArquivo);
    EXPECT_FALSE(d.CertificadoBase64.empty());
    // Not-after about a year from now, in UTC.
    const std::time_t t = std::time(nullptr) + 365 * 86400;
    std::tm tm{};
    gmtime_r(&t, &tm);
    EXPECT_EQ(d.DataVencimento.year, tm.tm_year + 1900);
    EXPECT_EQ(d.DataVencimento.month, tm.tm_mon + 1);
    EXPECT_EQ(d.DataVencimento.day, tm.tm_mday);
    EXPECT_EQ(ssl.GetCertificateCNPJ(), "11222333000181");
}

TEST(Certificate, RefusalsCarryTheirMessages)
{
    struct Case {
        const char* what;
        std::function<void(TDFeSSL&)> setup;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"no source", [](TDFeSSL& s) { s.SetSSLCryptLib(cryOpenSSL); },
         "Certificado não informado.\r\nUtilize \"ArquivoPFX\" ou \"DadosPFX\""},
        {"serial number only", [](TDFeSSL& s) { s.SetSSLCryptLib(cryOpenSSL); s.SetNumeroSerie("01 02 03"); },
         "TDFeOpenSSL não suporta carga de Certificado pelo número de série.\r\nUtilize \"ArquivoPFX\" ou \"DadosPFX\""},
        {"missing file", [](TDFeSSL& s) { useA1(s, "/nao/existe.pfx"); },
         "Arquivo: /nao/existe.pfx não encontrado, e DadosPFX não informado"},
        {"wrong password", [](TDFeSSL& s) { useA1(s, pki().valid.pfxPath, "errada"); },
         "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada"},
        {"not a PKCS#12 file", [](TDFeSSL& s) { useA1(s, pki().valid.certPem); },
         "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada"},
    };
    for (const auto& c : cases) {
        TDFeSSL ssl;
        c.setup(ssl);
        EXPECT_EQ(message([&] { ssl.EnsureCertificate(); }), c.expected) << c.what;
        EXPECT_FALSE(ssl.IsCertificateLoaded()) << c.what;
    }
}

TEST(Certificate, ExpiredCertificateLoadsButDoesNotSign)
{
    TDFeSSL ssl;
    useA1(ssl, pki().expired.pfxPath);
    ssl.EnsureCertificate();
    EXPECT_EQ(ssl.GetCertificateData().RazaoSocial, "EMPRESA VENCIDA LTDA");
    const std::string msg = message([&] { signedFixture(ssl, true); });
    EXPECT_EQ(msg.rfind("O CERTIFICADO DIGITAL ESTÁ VENCIDO: ", 0), 0u) << msg;
}

TEST(Certificate, PasswordComesFromTheSecretStore)
{
    const std::string dir = pki().dir + "/cofre";
    fs::create_directories(dir);
    SecretStore store(QString::fromStdString(dir + "/chave.key"), QString::fromStdString(dir + "/segredos.dat"));
    TDFeSSL ssl;
    useA1(ssl, pki().valid.pfxPath, "");
    EXPECT_EQ(message([&] { ssl.SetSenhaFromSecretStore(store); }),
              "Senha do Certificado não encontrada: dfe.certificatePassword");
    store.set(TDFeSSL::CertificatePasswordSecret(), QString::fromStdString(kSenha));
    ssl.SetSenhaFromSecretStore(store);
    ssl.EnsureCertificate();
    EXPECT_TRUE(ssl.IsCertificateLoaded());
}

TEST(Facade, SettingsAndPassword)
{
    TDFeSSL ssl;
    ssl.SetArquivoPFX("x.pfx");
    ssl.SetNumeroSerie(" 0a 1b\t2c ");
    EXPECT_EQ(ssl.NumeroSerie(), "0A1B2C");
    EXPECT_TRUE(ssl.ArquivoPFX().empty());
    EXPECT_TRUE(ssl.DadosPFX().empty());

    useA1(ssl);
    ssl.EnsureCertificate();
    ssl.SetSenha(kSenha);   // the same password keeps the certificate
    EXPECT_TRUE(ssl.IsCertificateLoaded());
    EXPECT_EQ(ssl.GetSenha(), kSenha);
    ssl.SetSSLCryptLib(cryOpenSSL);   // the same library too
    EXPECT_TRUE(ssl.IsCertificateLoaded());
    ssl.SetSenha("outra");
    EXPECT_FALSE(ssl.IsCertificateLoaded());
    EXPECT_EQ(ssl.GetSenha(), "outra");

    EXPECT_EQ(Scramble(Scramble("abc\x01xyz", "123456789"), "123456789"), "abc\x01xyz");
    EXPECT_EQ(message([&] { ssl.SetSSLXmlSignLib(xsXmlSec); }).rfind("Suporte a \"xsXmlSec\" foi desativado", 0), 0u);
    EXPECT_EQ(ssl.SSLXmlSignLib(), xsLibXml2);
}

TEST(Facade, DigestsSignaturesAndCnpjCheck)
{
    TDFeSSL ssl;
    useA1(ssl);
    EXPECT_EQ(ssl.CalcHash("abc", dgstSHA1, 0), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    // the digest context is kept from one digest to the next, of any method
    EXPECT_EQ(ssl.CalcHash("abc", dgstSHA256, 0), "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
    EXPECT_EQ(ssl.CalcHash("abc", dgstSHA1, 1), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
    const std::string sig = ssl.CalcHash("abc", dgstSHA1, 2, true);
    EXPECT_EQ(sig.size(), 256u);
    EXPECT_TRUE(ssl.ValidarHash("abc", dgstSHA1, sig, true));
    EXPECT_FALSE(ssl.ValidarHash("abd", dgstSHA1, sig, true));
    EXPECT_EQ(message([&] { ssl.CalcHash("", dgstSHA1); }), "Stream vazio");
    EXPECT_EQ(message([&] { ssl.ValidarHash("abc", dgstSHA1, ""); }), "Hash vazio");

    EXPECT_NO_THROW(ssl.CheckDocumentCNPJ("11.222.333/0002-62"));   // a branch of the same company
    EXPECT_NO_THROW(ssl.CheckDocumentCNPJ("52998224725"));          // 11 digits: not compared
    EXPECT_EQ(message([&] { ssl.CheckDocumentCNPJ("11444777000161"); }),
              "O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
    EXPECT_EQ(message([&] { ssl.CheckDocumentCNPJ("11222333000100"); }).rfind("Erro CNPJ Documento: ", 0), 0u);

    TDFeSSL bare;
    EXPECT_EQ(message([&] { bare.CalcHash("abc", dgstSHA1); }), "\"CalcHash\" não suportado em: TDFeSSLCryptClass");
    EXPECT_EQ(message([&] { bare.SignXml("<a/>"); }), "TDFeSSLXmlSignClass.Assinar, não implementado");
}

TEST(CertificateNames, HolderCnpjAndAuthority)
{
    EXPECT_EQ(TDadosCertificado::ExtrairRazaoSocial("C=BR, CN=LOJA X:11222333000181"), "LOJA X");
    EXPECT_EQ(TDadosCertificado::ExtrairRazaoSocial("C=BR, CN=FULANO, O=X"), "FULANO");
    EXPECT_EQ(TDadosCertificado::ExtrairCNPJ("C=BR, CN=LOJA X:11222333000181"), "11222333000181");
    EXPECT_EQ(TDadosCertificado::ExtrairCNPJ("C=BR, CN=FULANO:52998224725"), "52998224725");
    EXPECT_EQ(TDadosCertificado::ExtrairCNPJ("C=BR, CN=LOJA X:11222333000100"), "");
    EXPECT_EQ(TDadosCertificado::ExtrairAutoridade("C=BR, CN=AC EXAMPLE RFB G5"), "AC EXAMPLE");
    EXPECT_EQ(TDadosCertificado::ExtrairAutoridade("CN=AC OUTRA, O=ICP"), "AC OUTRA");
}

TEST(XmlSignature, SignedNFeAndNFCeValidateAndVerify)
{
    TDFeSSL ssl;
    useA1(ssl);
    for (bool nfce : {false, true}) {
        const std::string xml = signedFixture(ssl, nfce);
        SCOPED_TRACE(nfce ? "NFC-e" : "NF-e");
        EXPECT_EQ(fixtures::validate(xml), "");
        EXPECT_EQ(xml.find('\n'), std::string::npos);
        EXPECT_EQ(xml.find('\r'), std::string::npos);
        EXPECT_EQ(count(xml, "<Signature "), 1);
        // The reference names the Id of infNFe; the signature closes NFe.
        const size_t id = xml.find("Id=\"NFe");
        ASSERT_NE(id, std::string::npos);
        const std::string nfeId = xml.substr(id + 4, 47);
        EXPECT_NE(xml.find("<Reference URI=\"#" + nfeId + "\">"), std::string::npos);
        EXPECT_NE(xml.find("</Signature></NFe>"), std::string::npos);
        EXPECT_NE(xml.find("xmldsig#rsa-sha1"), std::string::npos);
        EXPECT_NE(xml.find("<X509Certificate>" + ssl.GetCertificateData().CertificadoBase64 + "</X509Certificate>"),
                  std::string::npos);

        std::string msg;
        EXPECT_TRUE(ssl.VerifySignature(xml, msg, "infNFe")) << msg;

        // The command line of xmlsec1 agrees, trusting the test authority.
        const std::string file = pki().dir + (nfce ? "/nfce.xml" : "/nfe.xml");
        testpki::WriteFile(file, xml);
        std::string out;
        const int rc = testpki::Run("xmlsec1 --verify --id-attr:Id infNFe --trusted-pem " + pki().valid.caPem
                                        + " " + file,
                                    &out);
        EXPECT_EQ(rc, 0) << out;
        EXPECT_NE(out.find("OK"), std::string::npos) << out;
    }
}

TEST(XmlSignature, AlteredContentAndMovedSignaturesAreRefused)
{
    TDFeSSL ssl;
    useA1(ssl);
    const std::string xml = signedFixture(ssl, true);
    std::string msg;

    std::string altered = xml;
    const size_t v = altered.find("<vNF>");
    ASSERT_NE(v, std::string::npos);
    altered[v + 5] = altered[v + 5] == '9' ? '8' : '9';
    EXPECT_FALSE(ssl.VerifySignature(altered, msg, "infNFe"));
    EXPECT_EQ(msg, "DigestValue não confere. Conteúdo de \"infNFe\" foi alterado");

    // The signature moved inside another element of the document.
    const size_t s = xml.find("<Signature ");
    const size_t e = xml.find("</Signature>") + 12;
    const std::string sig = xml.substr(s, e - s);
    std::string moved = xml.substr(0, s) + xml.substr(e);
    moved.insert(moved.find("</infNFeSupl>"), sig);
    EXPECT_FALSE(ssl.VerifySignature(moved, msg, "infNFe"));
    EXPECT_EQ(msg, "Erro: Falha ao localizar o nó de Assinatura");

    // Wrapping: the signed original kept aside, a changed infNFe in its place.
    std::string wrapped = altered;
    const size_t inf = xml.find("<infNFe");
    const size_t infEnd = xml.find("</infNFe>") + 9;
    wrapped.insert(wrapped.find("<SignatureValue>"), "<Object>" + xml.substr(inf, infEnd - inf) + "</Object>");
    EXPECT_FALSE(ssl.VerifySignature(wrapped, msg, "infNFe"));
    EXPECT_EQ(msg, "A assinatura não se refere ao elemento \"infNFe\" do documento");

    // Anything the layout does not put in the signature: an Object after
    // KeyInfo (which XML-DSig itself would allow).
    std::string withObject = xml;
    withObject.insert(withObject.find("</KeyInfo>") + 10, "<Object><dado>1</dado></Object>");
    EXPECT_FALSE(ssl.VerifySignature(withObject, msg, "infNFe"));
    EXPECT_EQ(msg, "A assinatura traz SignedInfo, SignatureValue, KeyInfo, Object; o leiaute põe ali SignedInfo, "
                   "SignatureValue, KeyInfo, um de cada");

    // Another element claiming the Id through xml:id.
    std::string xmlId = altered;
    const std::string nfeId = xml.substr(xml.find("Id=\"NFe") + 4, 47);
    xmlId.insert(xmlId.find("<SignatureValue>"), "<Object><infNFe xml:id=\"" + nfeId + "\"/></Object>");
    EXPECT_FALSE(ssl.VerifySignature(xmlId, msg, "infNFe"));
    EXPECT_EQ(msg, "A assinatura não se refere ao elemento \"infNFe\" do documento");
    std::string xmlIdOnly = altered;
    xmlIdOnly.insert(xmlIdOnly.find("<infNFeSupl>"), "<infAdicional xml:id=\"" + nfeId + "\"/>");
    EXPECT_FALSE(ssl.VerifySignature(xmlIdOnly, msg, "infNFe"));
    EXPECT_EQ(msg, "A assinatura não se refere ao elemento \"infNFe\" do documento");

    // A reference to another Id than that of the signed element.
    std::string otherRef = xml;
    const size_t r = otherRef.find("URI=\"#NFe") + 9;
    otherRef[r] = otherRef[r] == '1' ? '2' : '1';
    EXPECT_FALSE(ssl.VerifySignature(otherRef, msg, "infNFe"));
    EXPECT_EQ(msg, "A assinatura não se refere ao elemento \"infNFe\" do documento");

    // Another key's signature value.
    std::string forged = xml;
    const size_t sv = forged.find("<SignatureValue>") + 16;
    forged[sv + 10] = forged[sv + 10] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(ssl.VerifySignature(forged, msg, "infNFe"));
    EXPECT_FALSE(msg.empty());

    EXPECT_FALSE(ssl.VerifySignature("<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>", msg, "infNFe"));
    EXPECT_NE(msg.find("DOCTYPE"), std::string::npos) << msg;
}

TEST(XmlSignature, ResigningSha256AndTheDeclaration)
{
    TDFeSSL ssl;
    useA1(ssl);
    const std::string once = signedFixture(ssl, false);
    const std::string twice = ssl.SignXml(once, "NFe", "infNFe");
    EXPECT_EQ(count(twice, "<Signature "), 1);
    std::string msg;
    EXPECT_TRUE(ssl.VerifySignature(twice, msg, "infNFe")) << msg;

    ssl.SSLDgst = dgstSHA256;
    const std::string sha256 = ssl.SignXml(once, "NFe", "infNFe");
    EXPECT_NE(sha256.find("xmldsig-more#rsa-sha256"), std::string::npos);
    EXPECT_NE(sha256.find("xmlenc#sha256"), std::string::npos);
    EXPECT_TRUE(ssl.VerifySignature(sha256, msg, "infNFe")) << msg;
    EXPECT_EQ(TDFeSSLXmlSignClass::LerAlgoritmoAssinatura(sha256), dgstSHA256);
    ssl.SSLDgst = dgstSHA1;

    // A UTF-8 declaration comes back as it was; no declaration stays none.
    const std::string body = once.substr(once.find("<NFe"));
    const std::string decl = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>";
    EXPECT_EQ(ssl.SignXml(decl + body, "NFe", "infNFe").rfind(decl, 0), 0u);
    EXPECT_EQ(ssl.SignXml(body, "NFe", "infNFe").rfind("<NFe", 0), 0u);

    // A handler that changes the text bypasses the library.
    ssl.AntesDeAssinar = [](std::string& x, auto&&...) { x = "<assinado/>"; };
    EXPECT_EQ(ssl.SignXml(body, "NFe", "infNFe"), "<assinado/>");
}

// Documents as the writers produce them are canonicalised from their text;
// one with anything else (here a comment after the root) goes through the
// parser. Both must sign to the same text, and verify.
TEST(XmlSignature, TextReadAndParsedDocumentsSignAlike)
{
    TDFeSSL ssl;
    useA1(ssl);
    for (bool nfce : {false, true}) {
        fscNFe::TNFe nfe;
        if (nfce)
            fixtures::buildNFCe(nfe);
        else
            fixtures::buildNFe(nfe);
        nfe.signature = {};   // unsigned, as the writer leaves a new document
        const std::string written = fixtures::write(nfe).xml;
        ASSERT_EQ(written.find("<Signature"), std::string::npos);
        // A prefixed namespace on the root is in scope of the signature too.
        std::string withPrefix = written;
        const std::string root = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
        ASSERT_NE(withPrefix.find(root), std::string::npos);
        withPrefix.insert(withPrefix.find(root) + root.size(),
                          " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"");
        // each signature method: its SignedInfo is written apart on each path
        for (const TSSLDgst digest : {dgstSHA1, dgstSHA256, dgstSHA512})
            for (const std::string& xml : {written, withPrefix}) {
                SCOPED_TRACE(std::string(nfce ? "NFC-e" : "NF-e") + (&xml == &written ? "" : " with xmlns:xsi")
                             + " digest " + std::to_string(int(digest)));
                ssl.SSLDgst = digest;
                const std::string fromText = ssl.SignXml(xml, "NFe", "infNFe");
                const std::string parsed = ssl.SignXml(xml + "<!-- fim -->", "NFe", "infNFe");
                EXPECT_EQ(parsed, fromText + "<!-- fim -->");
                std::string msg;
                EXPECT_TRUE(ssl.VerifySignature(fromText, msg, "infNFe")) << msg;
                EXPECT_EQ(TDFeSSLXmlSignClass::LerAlgoritmoAssinatura(fromText), digest);
            }
    }
}

// The writer's canonical infNFe signs as the text read does; one that is not
// the text's (another document's, a changed one) is not taken.
TEST(XmlSignature, TheWritersCanonicalFormSignsAsTheTextRead)
{
    TDFeSSL ssl;
    useA1(ssl);
    const auto written = [](int number, const std::string& xProd) {
        fscNFe::TNFe nfe;
        fixtures::buildNFCe(nfe);
        nfe.ide.nNF = number;
        nfe.det[1].prod.xProd = xProd;
        fscNFeW::TNFeW writer(nfe);
        writer.GerarXml();
        return std::pair{writer.Gerador.ArquivoFormatoXML(), writer.CanonicalInfNFe};
    };
    const auto [xml, canonical] = written(1, "CAFE & LEITE");
    const auto [other, otherCanonical] = written(2, "CAFE & LEITE");
    ASSERT_FALSE(canonical.empty());
    const std::string fromText = ssl.SignXml(xml, "NFe", "infNFe");
    EXPECT_EQ(ssl.SignXml(xml, "NFe", "infNFe", {}, {}, {}, {}, canonical), fromText);
    std::string msg;
    EXPECT_TRUE(ssl.VerifySignature(fromText, msg, "infNFe")) << msg;
    EXPECT_TRUE(fixtures::validate(fromText).empty()) << fixtures::validate(fromText);
    std::string changedTag = canonical;
    changedTag.replace(changedTag.find("versao=\"4.00\""), 13, "versao=\"3.10\"");
    std::string changedText = canonical;
    changedText.replace(changedText.find("CAFE &amp; LEITE"), 4, "CHAS");
    const std::string withDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + xml;
    // the writer's own forms (which it knows hold no Signature) and forms
    // changed after it
    const auto same = [&](const char* what, const std::string& text, const auto& given) {
        SCOPED_TRACE(what);
        EXPECT_EQ(ssl.SignXml(text, "NFe", "infNFe", {}, {}, {}, {}, given), ssl.SignXml(text, "NFe", "infNFe"));
    };
    same("another document's", xml, otherCanonical);
    same("another start tag", xml, changedTag);
    same("other content", xml, changedText);
    same("a declaration before", withDeclaration, canonical);
    same("a signature after", xml.substr(0, xml.size() - 6) + "<Signature/></NFe>", canonical);
    same("a signature after, the form as a text", xml.substr(0, xml.size() - 6) + "<Signature/></NFe>",
         canonical.str());
    // A signature in infNFe, in the text and in the form given alike, at
    // every place a block of the search can see it from.
    const size_t bodyAt = xml.find("<ide>"), canonicalBodyAt = canonical.str().find("<ide>");
    size_t end = bodyAt;
    for (int k = 0; k < 18; ++k) {
        end = xml.find("</", end + 1);
        const size_t at = xml.find('>', end) + 1;
        std::string text = xml, given = canonical;
        text.insert(at, "<Signature/>");
        given.insert(canonicalBodyAt + (at - bodyAt), "<Signature/>");
        SCOPED_TRACE(at);
        EXPECT_EQ(ssl.SignXml(text, "NFe", "infNFe", {}, {}, {}, {}, given), ssl.SignXml(text, "NFe", "infNFe"));
    }
}

TEST(XmlSignature, SchemaValidationThroughTheFacade)
{
    TDFeSSL ssl;
    useA1(ssl);
    std::string msg;
    EXPECT_EQ(message([&] { ssl.ValidateSchema("<a/>", "", msg); }), "Arquivo de Schema não especificado");
    EXPECT_EQ(message([&] { ssl.ValidateSchema("<a/>", "/nao/ha.xsd", msg); }),
              "Arquivo \r\n/nao/ha.xsd\r\nNão encontrado");
    const std::string xml = signedFixture(ssl, false);
    EXPECT_TRUE(ssl.ValidateSchema(xml, fixtures::schemaDir() + "/nfe_v4.00.xsd", msg)) << msg;
    // A document the schema refuses: the error's code, " - " and the text
    // naming the element.
    EXPECT_FALSE(ssl.ValidateSchema("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><outro/></NFe>",
                                    fixtures::schemaDir() + "/nfe_v4.00.xsd", msg));
    EXPECT_NE(msg.find(" - Element '{http://www.portalfiscal.inf.br/nfe}outro'"), std::string::npos) << msg;
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(msg.front()))) << msg;
    // A schema file that is not a schema.
    const std::string broken = pki().dir + "/quebrado.xsd";
    testpki::WriteFile(broken, "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element/></xs:schema>");
    EXPECT_FALSE(ssl.ValidateSchema("<a/>", broken, msg));
    EXPECT_EQ(msg, "Erro: Schema inválido");
}

// The token of the tests (SoftHSM2), made once: the company's key and
// certificate under id 01, a branch's certificate alone under id 02. (The
// module stays initialised in the process once the engine has used it, so
// every test reads the same token.)
const std::string& tokenModule()
{
    static const std::string module = [] {
        const std::string folder = pki().dir + "/token";
        const std::string m = testpki::MakeSoftHsmToken(folder, pki().valid, "loja", "1234");
        const testpki::Certificate other =
            testpki::Make(folder, "filial", kSenha, "FILIAL TESTE LTDA", "11444777000161", -1, 200, 4);
        std::string out;
        if (testpki::Run("pkcs11-tool --module " + m + " --token-label loja --login --pin 1234 --write-object "
                             + other.certDer + " --type cert --id 02 --label filial",
                         &out)
            != 0)
            throw std::runtime_error("pkcs11-tool: " + out);
        return m;
    }();
    return module;
}

// A facade that reaches its certificate through the token back end.
void useToken(TDFeSSL& ssl)
{
    ssl.SetSSLCryptLib(cryWinCrypt);
    ssl.SetSSLXmlSignLib(xsLibXml2);
    ssl.PKCS11Module = tokenModule();
}

// A3: the same signing through a PKCS#11 token (SoftHSM2) that the test
// creates and loads with the company's key and certificate.
TEST(Pkcs11Token, SignsAndVerifiesThroughTheToken)
{
    TDFeSSL ssl;
    useToken(ssl);
    ssl.PKCS11URI = "pkcs11:token=loja;id=%01";

    ssl.SetSenha("0000");
    EXPECT_EQ(message([&] { ssl.EnsureCertificate(); }),
              "O cartão não pode ser acessado porque o PIN errado foi apresentado.");
    EXPECT_EQ(ssl.GetSenha(), "");   // the wrong PIN is not presented again

    ssl.SetSenha("1234");
    const std::string xml = signedFixture(ssl, true);
    EXPECT_EQ(ssl.GetCertificateData().TipoCertificado, tcHardware);
    EXPECT_EQ(ssl.GetCertificateData().CNPJ, "11222333000181");
    EXPECT_EQ(ssl.GetCertificateData().NumeroSerie, "010203");
    EXPECT_EQ(fixtures::validate(xml), "");
    std::string msg;
    EXPECT_TRUE(ssl.VerifySignature(xml, msg, "infNFe")) << msg;

    // The token's signature is the A1 key's signature (PKCS#1 v1.5 is deterministic).
    TDFeSSL a1;
    useA1(a1);
    EXPECT_EQ(a1.CalcHash("abc", dgstSHA1, 1, true), ssl.CalcHash("abc", dgstSHA1, 1, true));

    ssl.SetNumeroSerie("FFFF");
    ssl.SetSenha("1234");
    EXPECT_EQ(message([&] { ssl.EnsureCertificate(); }), "Certificado \"FFFF\" não encontrado!");
}

// The certificates of a token are listed, and the one the user picks is
// taken and loaded.
TEST(Pkcs11Token, ListsTheTokensCertificatesAndTakesTheOneChosen)
{
    TDFeSSL ssl;
    useToken(ssl);
    const TListaCertificados& list = ssl.LerCertificadosStore();
    ASSERT_EQ(list.Count(), 2u);
    std::map<std::string, const TDadosCertificado*> bySerial;
    for (size_t i = 0; i < list.Count(); ++i)
        bySerial[list[i].NumeroSerie] = &list[i];
    ASSERT_EQ(bySerial.count("010203"), 1u);
    ASSERT_EQ(bySerial.count("01020304"), 1u);
    const TDadosCertificado& company = *bySerial["010203"];
    EXPECT_EQ(company.RazaoSocial, "EMPRESA TESTE LTDA");
    EXPECT_EQ(company.CNPJ, "11222333000181");
    EXPECT_EQ(company.PKCS11URI, "pkcs11:token=loja;id=%01");
    EXPECT_EQ(company.TipoCertificado, tcHardware);
    EXPECT_FALSE(company.DataVencimento.isZero());
    EXPECT_EQ(bySerial["01020304"]->CNPJ, "11444777000161");
    EXPECT_EQ(bySerial["01020304"]->PKCS11URI, "pkcs11:token=loja;id=%02");
    EXPECT_FALSE(ssl.IsCertificateLoaded());

    // Two certificates and nobody to choose: refused.
    EXPECT_EQ(message([&] { ssl.SelecionarCertificado(); }),
              "Há mais de um Certificado Digital no token: selecione um da lista");
    // The choice cancelled: nothing taken.
    ssl.OnSelecionarCertificado = [](const TListaCertificados&) { return -1; };
    EXPECT_EQ(ssl.SelecionarCertificado(), "");
    EXPECT_FALSE(ssl.IsCertificateLoaded());
    // The company's certificate chosen: taken, loaded with its PIN, and it signs.
    ssl.OnSelecionarCertificado = [](const TListaCertificados& l) {
        for (size_t i = 0; i < l.Count(); ++i)
            if (l[i].NumeroSerie == "010203")
                return int(i);
        return -1;
    };
    ssl.SetSenha("1234");
    EXPECT_EQ(ssl.SelecionarCertificado(), "010203");
    EXPECT_EQ(ssl.NumeroSerie(), "010203");
    EXPECT_EQ(ssl.PKCS11URI, "pkcs11:token=loja;id=%01");
    EXPECT_TRUE(ssl.IsCertificateLoaded());
    EXPECT_EQ(fixtures::validate(signedFixture(ssl, true)), "");

    // The A1 back end has no store to list.
    TDFeSSL a1;
    useA1(a1);
    EXPECT_EQ(message([&] { a1.LerCertificadosStore(); }), "\"LerCertificadosStore\" não suportado em: TDFeOpenSSL");
}

namespace {

// A transport that answers after a delay, or never (until aborted).
class SlowHttp : public TDFeSSLHttpClass {
public:
    SlowHttp(TDFeSSL& ssl, int delayMs) : TDFeSSLHttpClass(ssl), m_delay(delayMs) {}
    std::string Enviar(const std::string& content, const std::string&, const std::string&,
                       const std::string& mime) override
    {
        std::unique_lock<std::mutex> lock(m_m);
        if (m_delay < 0)
            m_cv.wait(lock, [&] { return m_aborted; });
        else
            m_cv.wait_for(lock, std::chrono::milliseconds(m_delay), [&] { return m_aborted; });
        if (m_aborted)
            throw dfe::EFscDFeException("abortado");
        return "resposta a " + content + " (" + mime + ")";
    }
    void Abortar() override
    {
        std::lock_guard<std::mutex> lock(m_m);
        m_aborted = true;
        m_cv.notify_all();
    }

private:
    int m_delay;
    std::mutex m_m;
    std::condition_variable m_cv;
    bool m_aborted = false;
};

} // namespace

TEST(Facade, SendsDirectlyOrOnAWorkerWithATimeOut)
{
    TDFeSSL ssl;
    ssl.UseCertificateHTTP = false;
    EXPECT_EQ(message([&] { ssl.Enviar("<a/>", "https://x"); }),
              "Método \"Enviar\" não implementado em: TDFeSSLHttpClass");

    int delay = 100;
    ssl.SetHttpFactory([&](TDFeSSL& s, TSSLHttpLib) { return std::make_unique<SlowHttp>(s, delay); });
    EXPECT_EQ(ssl.Enviar("<a/>", "https://x"), "resposta a <a/> (application/soap+xml; charset=utf-8)");

    ssl.TimeOutPorThread = true;
    ssl.TimeOut = 1500;   // one whole second
    EXPECT_EQ(ssl.Enviar("<a/>", "https://x"), "resposta a <a/> (application/soap+xml; charset=utf-8)");
    EXPECT_EQ(message([&] { ssl.Enviar("<a/>", ""); }), "TDFeSendThread, parâmetros inválidos");
    delay = -1;   // a server that never answers: the worker is aborted
    EXPECT_EQ(message([&] { ssl.Enviar("<a/>", "https://x"); }),
              "Timeout - Não foi possível obter a resposta do servidor");
    ssl.TimeOut = 800;   // no whole second: gives up at once
    EXPECT_EQ(message([&] { ssl.Enviar("<a/>", "https://x"); }),
              "Timeout - Não foi possível obter a resposta do servidor");
}

// A transport that fails: the direct send lets its error through as it is,
// the worker's error comes back named as the worker's.
TEST(Facade, TransportErrorOfTheWorkerIsRaisedByTheCaller)
{
    class FailingHttp : public TDFeSSLHttpClass {
    public:
        using TDFeSSLHttpClass::TDFeSSLHttpClass;
        std::string Enviar(const std::string&, const std::string&, const std::string&, const std::string&) override
        {
            throw dfe::EFscDFeException("Conexão recusada");
        }
    };
    TDFeSSL ssl;
    ssl.UseCertificateHTTP = false;
    ssl.SetHttpFactory([](TDFeSSL& s, TSSLHttpLib) { return std::make_unique<FailingHttp>(s); });
    EXPECT_EQ(message([&] { ssl.Enviar("<a/>", "https://x"); }), "Conexão recusada");
    ssl.TimeOutPorThread = true;
    ssl.TimeOut = 5000;
    EXPECT_EQ(message([&] { ssl.Enviar("<a/>", "https://x"); }), "Erro na thread de envio: Conexão recusada");
    EXPECT_EQ(ssl.AbandonedSends(), 0u);
}

// A send given up after its time-out leaves its worker behind until the
// worker ends; the next send joins it, so a console that meets a
// slow authoriser all day does not keep one finished thread per time-out.
TEST(Facade, WorkersGivenUpAreJoinedOnceTheyEnd)
{
    TDFeSSL ssl;
    ssl.UseCertificateHTTP = false;
    int delay = -1;   // never answers until aborted
    ssl.SetHttpFactory([&](TDFeSSL& s, TSSLHttpLib) { return std::make_unique<SlowHttp>(s, delay); });
    ssl.TimeOutPorThread = true;
    ssl.TimeOut = 800;   // no whole second: given up at once
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(message([&] { ssl.Enviar("<a/>", "https://x"); }),
                  "Timeout - Não foi possível obter a resposta do servidor");
    EXPECT_GE(ssl.AbandonedSends(), 1u);

    delay = 0;
    ssl.SetHttpFactory([&](TDFeSSL& s, TSSLHttpLib) { return std::make_unique<SlowHttp>(s, delay); });   // answering now
    ssl.TimeOut = 5000;
    // the workers given up were aborted and end by themselves; each send
    // that follows, threaded or direct, joins those that have ended
    for (int i = 0; i < 500 && ssl.AbandonedSends() > 0; ++i) {
        ssl.TimeOutPorThread = i % 2 == 0;
        EXPECT_EQ(ssl.Enviar("<b/>", "https://x"), "resposta a <b/> (application/soap+xml; charset=utf-8)");
        if (ssl.AbandonedSends() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(ssl.AbandonedSends(), 0u);
}
