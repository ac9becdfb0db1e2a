// The NF-e component and its list of notes: defaults of a new note, file
// names, loading, signing with the NFC-e supplement, schema validation,
// status tests, QR-code texts and the paper-contingency key.

#include "Fixtures.h"
#include "TestPki.h"

#include "core/SecretStore.h"
#include "dfe/component/FscMail.h"
#include "dfe/component/FscNFe.h"
#include "dfe/xml/DFeException.h"
#include "dfe/xml/fscAuxiliar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <unistd.h>

using namespace FscNFe;
using FscDFe::moNFCe;
using FscDFe::moNFe;
namespace fs = std::filesystem;

namespace {

// The certificate is made with this password and the component opens it with the same one, so both
// uses must go on reading this constant.
const std::string kSenha = "s3nh@-comp";

// Owns the temporary folder of the test process and the certificate made in it. The destructor
// removes the whole tree, so nothing a test writes there outlives the run.
struct Folder {
    std::string dir;
    testpki::Certificate cert;
    Folder()
    {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder, which matters because the destructor deletes everything below it.
        dir = (fs::temp_directory_path() / ("dfe-comp-" + std::to_string(::getpid()))).string();
        fs::create_directories(dir);
        cert = testpki::Make(dir, "empresa", kSenha);
    }
    ~Folder() { fs::remove_all(dir); }
};

// The folder is built on the first call, when the certificate is made, and is destroyed at program
// exit. Tests run in one process share it, so a file left by one is visible to the next. A check
// that a file does not exist therefore needs a subfolder of its own, as "/somente" and
// "/recusadas" are.
Folder& folder()
{
    static Folder f;
    return f;
}

// A component for NFC-e in SP homologation, schemas of the project, files
// under the test folder, the test certificate and the time zone by state.
struct Component {
    TFscNFe nfe;
    explicit Component(FscDFe::TfscModeloDF model = moNFCe)
    {
        auto& c = nfe.Configuracoes();
        c.Geral().SetModeloDF(model);
        c.Geral().SetSSLCryptLib(FscDFeSSL::cryOpenSSL);
        c.Geral().SetSSLXmlSignLib(FscDFeSSL::xsLibXml2);
        // Both save settings start switched off, so a test that expects files has to turn on
        // Arquivos().Salvar itself and may point PathNFe to its own subfolder.
        c.Geral().Salvar = false;
        c.Arquivos().Salvar = false;
        c.Arquivos().SetPathSchemas(fixtures::schemaDir());
        c.Arquivos().SetPathSalvar(folder().dir + "/docs");
        c.Arquivos().PathNFe = folder().dir + "/nfe";
        c.WebServices().SetUF("SP");
        c.WebServices().Ambiente = fscConversao::taHomologacao;
        c.WebServices().TimeZoneConf.SetModoDeteccao(fscAuxiliar::tzPCN);
        c.Certificados().SetArquivoPFX(folder().cert.pfxPath);
        c.Certificados().SetSenha(kSenha);
        c.Geral().SetIdCSC("1");
        c.Geral().SetCSC("0123456789ABCDEF0123456789ABCDEF");
        // This sets the process-wide time zone setting, apart from the component's own set above.
        // It outlives the component, which is why the destructor has to put it back.
        fscAuxiliar::GetTimeZoneConf().SetModoDeteccao(fscAuxiliar::tzPCN);
    }
    // The mode goes back to the fixed value tzSistema, not to the one found at construction. With
    // two components alive, the first one destroyed already switches the global mode for the
    // other.
    ~Component() { fscAuxiliar::GetTimeZoneConf().SetModoDeteccao(fscAuxiliar::tzSistema); }

    // Adds a filled note to the component's list and returns a reference to that entry, not a
    // copy, so changes made through it are what Sign later works on.
    NotaFiscal& addFixture(bool nfce = true)
    {
        NotaFiscal& n = nfe.NotasFiscais().Add();
        if (nfce)
            fixtures::buildNFCe(n.NFe());
        else
            fixtures::buildNFe(n.NFe());
        // Signature and supplement are emptied so that whatever a test later finds in them was
        // produced by signing and did not come with the fixture.
        n.NFe().signature = {};
        n.NFe().infNFeSupl = {};
        return n;
    }
};

// Runs the call and returns the text of its exception, so one comparison checks both that it
// failed and why. Only EFscDFeException is caught; another type escapes and fails the test. Tests
// compare with the literal "(nothing raised)", so that text must not change here alone.
std::string raised(const std::function<void()>& f)
{
    try {
        f();
    } catch (const dfe::EFscDFeException& e) {
        return e.what();
    }
    return "(nothing raised)";
}

// Returns what lies between the first `a` and the first `b` after it. For "<q>ab</q>" with "<q>"
// and "</q>", s is 0 and e is 5, so 5 - 0 - 3 = 2 characters from position 3 give "ab". A missing
// marker gives an empty text, the same as markers with nothing between them.
std::string between(const std::string& text, const std::string& a, const std::string& b)
{
    const size_t s = text.find(a);
    if (s == std::string::npos)
        return {};
    const size_t e = text.find(b, s + a.size());
    return e == std::string::npos ? std::string() : text.substr(s + a.size(), e - s - a.size());
}

// Checks the signature with the xmlsec1 program, independently of the library that signed. It must
// be installed on the machine. The result is that of the command, 0 when it succeeds, and `out`
// takes its output for the failure message.
int xmlsecVerify(const std::string& xml, const std::string& name, std::string& out)
{
    const std::string file = folder().dir + "/" + name;
    testpki::WriteFile(file, xml);
    // The signature refers to "#NFe" plus the key. Without a DTD the tool does not know that Id on
    // infNFe is an identifier, so --id-attr has to say so or the reference would not resolve. The
    // path goes in unquoted, so `name` must have no spaces.
    return testpki::Run("xmlsec1 --verify --id-attr:Id infNFe --trusted-pem " + folder().cert.caPem + " " + file,
                        &out);
}

} // namespace

TEST(NFeComponent, StatusSetsAndAuthorisationLayout)
{
    struct Case {
        int cStat;
        bool confirmed, cancelled;
    };
    // No status is expected in both sets, and 304 and 225 are in neither. 304 sits right beside
    // 302, so the confirmed set cannot be tested as a simple range.
    for (const Case& c : {Case{100, true, false}, Case{110, true, false}, Case{150, true, false},
                          Case{302, true, false}, Case{304, false, false}, Case{135, false, true},
                          Case{101, false, true}, Case{155, false, true}, Case{225, false, false}}) {
        EXPECT_EQ(TFscNFe::IsConfirmedStatus(c.cStat), c.confirmed) << c.cStat;
        EXPECT_EQ(TFscNFe::IsProcessedStatus(c.cStat), c.confirmed) << c.cStat;
        EXPECT_EQ(TFscNFe::IsCancelledStatus(c.cStat), c.cancelled) << c.cStat;
    }
    struct Layout {
        FscDFe::TfscVersaoDF version;
        FscDFe::TfscModeloDF model;
        int cUF;
        bool expected;
    };
    // For NFC-e at 3.10 the answer depends on the state: 13 gives false and 35 gives true. At 4.00
    // even state 13 gives true, and below 3.10 state 35 gives false.
    for (const Layout& l : {Layout{FscDFe::ve310, moNFCe, 13, false}, Layout{FscDFe::ve310, moNFCe, 35, true},
                            Layout{FscDFe::ve300, moNFe, 35, false}, Layout{FscDFe::ve200, moNFCe, 35, false},
                            Layout{FscDFe::ve400, moNFe, 13, true}})
        EXPECT_EQ(TFscNFe::UsesAuthorizationLayout(l.version, l.model, l.cUF), l.expected)
            << int(l.version) << " " << int(l.model) << " " << l.cUF;
}

// The component mails through the mail component linked to it: none
// linked, "Componente FscMail não associado"; linked, the message made anew
// (recipient, subject, the body lines as markup with the tag-stripped text
// as its plain alternative, the stream and the files attached, copies and
// reply-to addresses), the component in its mail state meanwhile and idle
// again after a failure; a mail freed first leaves the component unlinked.
TEST(NFeComponent, SendMailGoesThroughTheLinkedMailWithAPlainAlternative)
{
    TFscNFe nfe;
    std::vector<int> states;
    // Records the status at each notification, so the order of changes can be compared and not
    // just the final value.
    nfe.OnStatusChange = [&] { states.push_back(nfe.Status()); };
    try {
        nfe.SendMail(QStringLiteral("cliente@exemplo.com.br"), QStringLiteral("NF-e"));
        ADD_FAILURE() << "sent without a mail component";
    } catch (const dfe::EFscDFeException& e) {
        EXPECT_STREQ(e.what(), "Componente FscMail não associado");
    }
    // Even the call refused for want of a mail component enters the mail state and returns to 0. A
    // caller that shows progress from this event is therefore not left in the mail state by the
    // failure.
    EXPECT_EQ(states, (std::vector<int>{TFscNFe::kStatusEmail, 0}));
    const std::string pdfPath = folder().dir + "/DANFE.pdf";
    testpki::WriteFile(pdfPath, "%PDF-1.4 danfe");
    {
        // a mail of a server that is none: composed, then refused at the sending
        FscMail::TFscMail mail;
        mail.settings().from = QStringLiteral("loja@teste.com.br");
        // An address left over from an earlier message. The recipient list checked below holds
        // only the new one, which proves that the list is cleared before it is filled.
        mail.AddAddress(QStringLiteral("antigo@exemplo.com.br"));
        nfe.SetMAIL(&mail);
        states.clear();
        const QByteArray xml("<nfeProc/>");
        // The exception comes from the sending step, after the message is composed. That is why
        // the fields of `mail` can be inspected afterwards without a server.
        EXPECT_THROW(nfe.SendMail(QStringLiteral("cliente@exemplo.com.br"), QStringLiteral("Sua NF-e"),
                                  {QStringLiteral("<p>Obrigado pela <b>compra</b>.</p>"), QStringLiteral("<br/>Volte sempre")},
                                  {QStringLiteral("copia@exemplo.com.br")}, {QString::fromStdString(pdfPath)}, &xml,
                                  QStringLiteral("CHAVE-nfe.xml"), {QStringLiteral("sac@teste.com.br")}),
                     std::runtime_error);
        EXPECT_EQ(states, (std::vector<int>{TFscNFe::kStatusEmail, 0}));
        EXPECT_EQ(mail.Recipients(), QStringList{QStringLiteral("cliente@exemplo.com.br")});
        EXPECT_EQ(mail.Copies(), QStringList{QStringLiteral("copia@exemplo.com.br")});
        EXPECT_EQ(mail.ReplyTo(), QStringList{QStringLiteral("sac@teste.com.br")});
        EXPECT_EQ(mail.Subject, QStringLiteral("Sua NF-e"));
        // The body lines are joined with CRLF. The plain alternative keeps the same line break
        // while losing the tags, including the <br/> that opens the second line.
        EXPECT_EQ(mail.Body, QStringLiteral("<p>Obrigado pela <b>compra</b>.</p>\r\n<br/>Volte sempre"));
        EXPECT_EQ(mail.AltBody, QStringLiteral("Obrigado pela compra.\r\nVolte sempre"));
        // The stream comes first and the files follow, so index 0 is the XML under the name given
        // in the call and index 1 is the PDF under its file name without the folder.
        ASSERT_EQ(mail.Attachments().size(), 2);
        EXPECT_EQ(mail.Attachments().at(0).fileName, QStringLiteral("CHAVE-nfe.xml"));
        EXPECT_EQ(mail.Attachments().at(0).mimeType, QStringLiteral("application/xml"));
        EXPECT_EQ(mail.Attachments().at(1).fileName, QStringLiteral("DANFE.pdf"));
        EXPECT_EQ(mail.Attachments().at(1).mimeType, QStringLiteral("application/pdf"));
        const QByteArray message = mail.BuildMessage();
        EXPECT_TRUE(message.contains("Content-Type: multipart/alternative;"));
        EXPECT_TRUE(message.contains("Content-Type: text/plain; charset=UTF-8"));
        EXPECT_TRUE(message.contains("Content-Type: text/html; charset=UTF-8"));
        EXPECT_TRUE(message.contains("Reply-To: <sac@teste.com.br>"));
        EXPECT_EQ(nfe.MAIL(), &mail);
    }
    // The mail went out of scope at the brace above while the component lives on. The link must be
    // null by now, or the next SendMail would use a destroyed object.
    EXPECT_EQ(nfe.MAIL(), nullptr);
    // without body lines the message has no bodies
    FscMail::TFscMail plain;
    // A body from an earlier use. A call without body lines has to empty it, or the old text would
    // go out with the new message.
    plain.Body = QStringLiteral("<p>velho</p>");
    nfe.SetMAIL(&plain);
    EXPECT_THROW(nfe.SendMail(QStringLiteral("cliente@exemplo.com.br"), QStringLiteral("NF-e")), std::runtime_error);
    EXPECT_TRUE(plain.Body.isEmpty());
    EXPECT_TRUE(plain.AltBody.isEmpty());
    EXPECT_FALSE(plain.BuildMessage().contains("multipart/alternative"));
    // The "<" after "1 " opens a tag that runs to the next ">", the one closing "</a>", so " 2"
    // disappears with it and two spaces remain. A ">" outside a tag is kept as text, as in "3 >
    // 2".
    EXPECT_EQ(FscMail::StripMarkup(QStringLiteral("<a href=\"x\">1 < 2</a> e 3 > 2")), QStringLiteral("1  e 3 > 2"));
}

// Nothing is filled in here, so each value read comes from Add. Model and environment follow the
// component's settings: moNFCe gives 65, and homologation gives the matching tpAmb.
TEST(NFeComponent, NewNoteTakesTheComponentDefaults)
{
    Component c;
    NotaFiscal& n = c.nfe.NotasFiscais().Add();
    const auto& m = n.NFe();
    EXPECT_EQ(m.ide.mod, 65);
    EXPECT_DOUBLE_EQ(m.infNFe.versao, 4.00);
    EXPECT_EQ(m.ide.tpNF, fscConversao::tnSaida);
    EXPECT_EQ(m.ide.indPag, fscConversao::ipVista);
    EXPECT_EQ(m.ide.verProc, "FscNFe");
    EXPECT_EQ(m.ide.tpAmb, fscConversao::taHomologacao);
    EXPECT_EQ(m.emit.enderEmit.xPais, "BRASIL");
    EXPECT_EQ(m.emit.enderEmit.cPais, 1058);
    EXPECT_EQ(m.emit.enderEmit.nro, "SEM NUMERO");
    EXPECT_EQ(m.dest.enderDest.xPais, "BRASIL");
    EXPECT_EQ(c.nfe.NotasFiscais().GetNamePath(), "NotaFiscal");
    EXPECT_EQ(raised([&] { c.nfe.NotasFiscais().PrintDanfe(); }), "Componente DANFE não associado.");
    EXPECT_EQ(raised([&] { n.PrintDanfe(); }), "Componente DANFCe não associado.");
    // A list needs its owning component; building one without it is refused at construction, not
    // at the first use.
    EXPECT_EQ(raised([&] { TNotasFiscais list(nullptr); }), "AOwner deve ser do tipo TFscNFe");
}

TEST(NFeComponent, FileNames)
{
    Component c;
    NotaFiscal& n = c.nfe.NotasFiscais().Add();
    // The default name is made from the note's Id, which a new note does not have yet, so asking
    // for the name fails instead of giving one without a key.
    EXPECT_EQ(raised([&] { n.BuildFileName(); }), "ID Inválido. Impossível Salvar XML");
    n.NFe().infNFe.Id = "NFe35240311222333000181650020000987651000000010";
    const std::string key = "35240311222333000181650020000987651000000010";
    // A name that already has a folder wins over the folder argument; a bare name is put in that
    // folder; with neither, the name is the key without its "NFe" prefix, under PathNFe.
    EXPECT_EQ(n.BuildFileName("/x/y/nota.xml", "/outra"), "/x/y/nota.xml");
    EXPECT_EQ(n.BuildFileName("nota.xml", "/outra"), "/outra/nota.xml");
    EXPECT_EQ(n.BuildFileName(), folder().dir + "/nfe/" + key + "-nfe.xml");

    // A loaded note whose key changes on regeneration is renamed in its folder.
    NotaFiscal& f = c.addFixture();
    f.GenerateXml();
    f.SetNomeArq("/arquivo/" + f.GetAccessKey() + "-nfe.xml");
    // The number is part of the key, and clearing the Id makes GenerateXml compute a new key in
    // place of keeping the old one.
    f.NFe().ide.nNF += 1;
    f.NFe().infNFe.Id.clear();
    f.GenerateXml();
    EXPECT_EQ(f.NomeArq(), "/arquivo/" + f.GetAccessKey() + "-nfe.xml");
    // The number follows state (2), year and month (4), CNPJ (14), model (2) and series (3), so it
    // starts at position 25 and has 9 digits. It was 000098765 before the increment, and this
    // shows that the key really changed.
    EXPECT_NE(f.GetAccessKey().substr(25, 9), "000098765");
}

// Follows one NFC-e through signing, its QR code, the schema, an outside signature check and the
// saved file. All of them look at the same text, so a step that altered it after signing would
// show up.
TEST(NFeComponent, SignedNFCeCarriesQrCodeValidatesAndVerifies)
{
    Component c;
    c.nfe.Configuracoes().Arquivos().Salvar = true;
    c.nfe.Configuracoes().Geral().VersaoQRCode = FscDFe::veqr200;
    NotaFiscal& n = c.addFixture();
    n.Sign();
    const std::string xml = n.XmlAssinado();
    ASSERT_FALSE(xml.empty());
    EXPECT_EQ(xml, n.XmlOriginal());
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);

    const std::string qr = between(xml, "<qrCode><![CDATA[", "]]></qrCode>");
    // After the key come QR version 2, environment 2 for homologation and token identifier 1, then
    // the hash. The prefix check leaves the hash out; QrCodeTexts compares whole texts.
    EXPECT_EQ(qr.rfind("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=" + n.GetAccessKey() + "|2|2|1|",
                       0),
              0u)
        << qr;
    EXPECT_EQ(between(xml, "<urlChave>", "</urlChave>"),
              "https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica");
    EXPECT_EQ(n.NFe().signature.URI, "#NFe" + n.GetAccessKey());
    EXPECT_FALSE(n.NFe().signature.DigestValue.empty());

    EXPECT_EQ(fixtures::validate(xml), "");
    EXPECT_NO_THROW(n.Validate());
    std::string out;
    EXPECT_EQ(xmlsecVerify(xml, "nfce-comp.xml", out), 0) << out;

    // Saved under the note's default name, the file name left unset.
    EXPECT_TRUE(n.NomeArq().empty());
    // The file is compared whole with the signed text, since even a small change in the signed
    // part would break the signature.
    EXPECT_EQ(testpki::ReadFile(folder().dir + "/nfe/" + n.GetAccessKey() + "-nfe.xml"), xml);

    // Only processed notes saved: signing writes nothing.
    Component only;
    only.nfe.Configuracoes().Arquivos().Salvar = true;
    only.nfe.Configuracoes().Arquivos().SalvarApenasNFeProcessadas = true;
    // A folder of its own is needed: the first note was saved under /nfe with a name built the
    // same way, and could be mistaken for a file of this one.
    only.nfe.Configuracoes().Arquivos().PathNFe = folder().dir + "/somente";
    NotaFiscal& o = only.addFixture();
    o.Sign();
    EXPECT_FALSE(fs::exists(folder().dir + "/somente/" + o.GetAccessKey() + "-nfe.xml"));
}

TEST(NFeComponent, SignedNFeValidatesAndAForeignIssuerIsRefused)
{
    Component c(moNFe);
    NotaFiscal& n = c.addFixture(false);
    n.Sign();
    EXPECT_EQ(n.XmlAssinado().find("<infNFeSupl>"), std::string::npos);
    EXPECT_NO_THROW(n.Validate());
    std::string out;
    EXPECT_EQ(xmlsecVerify(n.XmlAssinado(), "nfe-comp.xml", out), 0) << out;

    NotaFiscal& other = c.addFixture(false);
    // The recipient's CNPJ stands in as issuer, so it no longer matches the certificate. Sign must
    // refuse it and leave no signed text behind.
    other.NFe().emit.CNPJCPF = fixtures::kCnpjDest;
    EXPECT_NE(raised([&] { other.Sign(); }), "(nothing raised)");
    EXPECT_TRUE(other.XmlAssinado().empty());
}

// A value the writer refuses is the note's refusal: nothing signed, no file
// written, and no CPF made of the digits of an alphanumeric CNPJ.
TEST(NFeComponent, WriterAlertsRefuseTheNoteWithTheirText)
{
    // `issuer` picks the field that receives `number`, and `expected` is a part of the message.
    // "ÁÉ529982247Ó25" shows the danger: dropping the letters leaves the 11 digits of a CPF, so
    // the value must be refused before it is reduced to digits. Dots, slash and hyphen are not the
    // reason for refusal: in "529.982.247-25§" it is the last sign.
    const struct {
        const char* name;
        bool nfce;
        bool issuer;
        std::string number;
        std::string expected;
    } cases[] = {
        {"NF-e, recipient CNPJ with letters", false, false, "12ABC34501DE35",
         "CNPJ do destinatário \"12ABC34501DE35\" tem letras: o leiaute 4.00 só aceita números"},
        {"NFC-e, recipient CNPJ with letters", true, false, "12.ABC.345/01DE-35",
         "CNPJ do destinatário \"12.ABC.345/01DE-35\" tem letras: o leiaute 4.00 só aceita números"},
        {"NF-e, recipient CPF of 12 digits", false, false, "123456789012", "CNPJ-CPF"},
        {"NFC-e, recipient CPF of 12 digits", true, false, "123456789012", "CNPJ-CPF"},
        {"NF-e, issuer CNPJ with letters", false, true, "12ABC34501DE35",
         "CNPJ do emitente \"12ABC34501DE35\" tem letras: o leiaute 4.00 só aceita números"},
        // accented letters and symbols around the digits of a valid CPF or CNPJ
        {"NF-e, recipient CPF among accented letters", false, false, "ÁÉ529982247Ó25",
         "CNPJ do destinatário \"ÁÉ529982247Ó25\" tem letras: o leiaute 4.00 só aceita números"},
        {"NFC-e, recipient CPF among accented letters", true, false, "ÁÉ529982247Ó25",
         "CNPJ do destinatário \"ÁÉ529982247Ó25\" tem letras: o leiaute 4.00 só aceita números"},
        {"NF-e, recipient number among accented letters", false, false, "12ÇÑÕ34501ÉÊ35",
         "CNPJ do destinatário \"12ÇÑÕ34501ÉÊ35\" tem letras: o leiaute 4.00 só aceita números"},
        {"NFC-e, recipient number among symbols", true, false, "12#$%34501&*35",
         "CNPJ do destinatário \"12#$%34501&*35\" tem símbolos: o leiaute 4.00 só aceita números"},
        {"NF-e, recipient CPF with a symbol", false, false, "529.982.247-25§",
         "CNPJ do destinatário \"529.982.247-25§\" tem símbolos: o leiaute 4.00 só aceita números"},
        {"NF-e, issuer CNPJ among accented letters", false, true, "ÁÉ11222333000181",
         "CNPJ do emitente \"ÁÉ11222333000181\" tem letras: o leiaute 4.00 só aceita números"},
        {"NFC-e, issuer CNPJ with a symbol", true, true, "11.222.333/0001#81",
         "CNPJ do emitente \"11.222.333/0001#81\" tem símbolos: o leiaute 4.00 só aceita números"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Component c(k.nfce ? moNFCe : moNFe);
        // Saving is on, so the missing folder checked below proves that the refusal stopped the
        // writing. All cases share this folder, so one file left behind also fails the cases after
        // it.
        c.nfe.Configuracoes().Arquivos().Salvar = true;
        c.nfe.Configuracoes().Arquivos().PathNFe = folder().dir + "/recusadas";
        // the certificate's own issuer check is not what is under test
        if (k.issuer)
            c.nfe.SSL().AntesDeAssinar = [](std::string&, const std::string&, const std::string&, const std::string&,
                                            const std::string&, const std::string&) {};
        NotaFiscal& n = c.addFixture(k.nfce);
        (k.issuer ? n.NFe().emit.CNPJCPF : n.NFe().dest.CNPJCPF) = k.number;
        const std::string msg = raised([&] { n.Sign(); });
        EXPECT_NE(msg.find(k.expected), std::string::npos) << msg;
        EXPECT_NE(msg.find(n.Alertas()), std::string::npos) << msg;
        // This has to go with the check above: searching for an empty text always succeeds at
        // position 0, so empty alerts would pass there unnoticed.
        EXPECT_FALSE(n.Alertas().empty());
        EXPECT_TRUE(n.XmlAssinado().empty());
        EXPECT_EQ(n.XmlOriginal().find("<CPF>"), std::string::npos) << n.XmlOriginal();
        // nor is the refused text written when asked for afterwards
        EXPECT_EQ(raised([&] { n.SaveXml(); }), msg);
        // The stream must stay empty, so the refusal has to come before the first byte is written
        // and not midway through.
        std::ostringstream stream;
        EXPECT_EQ(raised([&] { n.SaveToStream(stream); }), msg);
        EXPECT_TRUE(stream.str().empty());
        EXPECT_FALSE(fs::exists(folder().dir + "/recusadas")) << "a refused note left a file";
        // nor does it pass as valid on its schema alone
        EXPECT_NE(raised([&] { n.Validate(); }), "(nothing raised)");
    }
}

namespace {

// The key of a note of the issuer with the given number, check digit included.
std::string referencedKey(int number)
{
    // Nine digits and the closing zero need 10 characters. The key is only right for numbers of up
    // to nine digits, since %09d pads but does not cut.
    char nnf[16];
    std::snprintf(nnf, sizeof nnf, "%09d", number);
    // 6 + 14 + 5 + 9 + 1 + 8 = 43 digits; the check digit computed from them makes the key 44
    // long.
    const std::string key43 = "352501" + fixtures::kCnpjEmit + "55001" + nnf + "1" + "12345678";
    int dv = 0;
    fscAuxiliar::ComputeKeyCheckDigit(key43, dv);
    return key43 + std::to_string(dv);
}

// Numbers run from 1, so the keys all differ. A count of 0 adds nothing, which the case with too
// many additions relies on.
void addReferences(fscNFe::TNFe& nfe, int count)
{
    for (int i = 1; i <= count; ++i)
        nfe.ide.NFref.New().refNFe = referencedKey(i);
}

} // namespace

// Layout 4.00 takes 999 referenced documents and 999 additions in one import
// declaration: such a note is signed and passes its schema; one more is the
// writer's refusal.
TEST(NFeComponent, NoteAtTheLayoutsOccurrenceLimitsIsSigned)
{
    {
        Component c(moNFe);
        NotaFiscal& n = c.addFixture(false);
        // Both lists are at their maximum in the same note, so an off-by-one in either limit shows
        // as a refusal.
        addReferences(n.NFe(), 999);
        fixtures::addImport(n.NFe(), 999);
        EXPECT_EQ(raised([&] { n.Sign(); }), "(nothing raised)");
        EXPECT_NO_THROW(n.Validate());
        EXPECT_TRUE(n.Alertas().empty()) << n.Alertas();
    }
    // Each case goes one past a single limit and leaves the other list at 0, so the alert can only
    // come from the limit it names.
    const struct {
        int references, additions;
        const char* alert;
    } over[] = {
        {1000, 0, "ID:B12a/NFref(Quantidade de Documento Fiscal) - Número de ocorrências maior que o máximo permitido - "
                  "Máximo 999."},
        {0, 1000, "ID:I25/adi(Numero do item) - Número de ocorrências maior que o máximo permitido - Máximo 999."},
    };
    for (const auto& k : over) {
        SCOPED_TRACE(k.alert);
        Component c(moNFe);
        NotaFiscal& n = c.addFixture(false);
        addReferences(n.NFe(), k.references);
        if (k.additions)
            fixtures::addImport(n.NFe(), k.additions);
        const std::string msg = raised([&] { n.Sign(); });
        EXPECT_NE(msg.find(k.alert), std::string::npos) << msg;
        EXPECT_TRUE(n.XmlAssinado().empty());
    }
}

TEST(NFeComponent, SchemaFailureNamesTheElement)
{
    Component c;
    NotaFiscal& n = c.addFixture();
    n.Sign();
    // An element the layout does not have, in the signed text.
    std::string bad = n.XmlAssinado();
    // 7 and 8 are the lengths of the two tags replaced. Both are renamed so that the text stays
    // well-formed and the failure comes from the schema, not from parsing.
    bad.replace(bad.find("<natOp>"), 7, "<natOpX>");
    bad.replace(bad.find("</natOp>"), 8, "</natOpX>");
    n.SetXmlOriginal(bad);
    const std::string msg = raised([&] { n.Validate(); });
    EXPECT_NE(msg.find("Falha na validação dos dados da nota: 98765"), std::string::npos) << msg;
    EXPECT_NE(msg.find("natOpX"), std::string::npos) << msg;
    // The full text is kept on the note as well as raised, so a caller can still read it after the
    // exception is gone.
    EXPECT_EQ(n.ErroValidacaoCompleto(), msg);

    // With the setting off, the exception carries only the short text, without the element's name.
    c.nfe.Configuracoes().Geral().ExibirErroSchema = false;
    EXPECT_EQ(raised([&] { n.Validate(); }), n.ErroValidacao());
    EXPECT_EQ(n.ErroValidacao().find("natOpX"), std::string::npos);
}

TEST(NFeComponent, LoadsConcatenatedNotesAndKeepsTheSignedState)
{
    Component c;
    NotaFiscal& n = c.addFixture();
    n.Sign();
    // The XML declaration may only stand at the very start of a document, so it is cut off before
    // the note is put inside nfeProc; "+ 2" skips the "?>" itself.
    std::string body = n.XmlAssinado().substr(n.XmlAssinado().find("?>") + 2);
    const std::string proc = "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">" + body
                             + "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFCE</verAplic>"
                               "<chNFe>" + n.GetAccessKey() + "</chNFe><dhRecbto>2024-03-15T10:31:00-03:00</dhRecbto>"
                               "<nProt>135240000000001</nProt><digVal>" + n.NFe().signature.DigestValue +
                             "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt>"
                             "</protNFe></nfeProc>";
    const std::string file = folder().dir + "/tres.xml";
    // Two notes with protocol and one bare note follow one another after a single declaration.
    // That is not one XML document, as it has three roots, so the loader has to split the text
    // before parsing it.
    testpki::WriteFile(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + proc + "\n" + proc + "\n" + body);

    Component r;
    TNotasFiscais& list = r.nfe.NotasFiscais();
    list.Add();   // an entry loaded before keeps its (empty) file name
    ASSERT_TRUE(list.LoadFromFile(file));
    // One entry from before plus the three in the file: loading appends to the list and does not
    // replace it.
    ASSERT_EQ(list.Count(), 4);
    EXPECT_TRUE(list.Items(0).NomeArq().empty());
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(list.Items(i).NomeArq(), file);
        EXPECT_EQ(list.Items(i).GetAccessKey(), n.GetAccessKey());
        EXPECT_FALSE(list.Items(i).XmlAssinado().empty()) << i;
    }
    EXPECT_TRUE(list.Items(1).GetConfirmed());
    EXPECT_EQ(list.Items(1).GetStatusCode(), 100);
    EXPECT_EQ(list.Items(1).GetProtocolReason(), "Autorizado o uso da NF-e");
    // The third note was written without protNFe, so it is signed but not confirmed. Signature and
    // authorisation are separate states.
    EXPECT_FALSE(list.Items(3).GetConfirmed());

    Component e;
    // A text with no note in it returns false, raises nothing and leaves no empty entry in the
    // list.
    EXPECT_FALSE(e.nfe.NotasFiscais().LoadFromString("<nada/>"));
    EXPECT_EQ(e.nfe.NotasFiscais().Count(), 0);

    // A text without a signature clears the signed XML.
    NotaFiscal& s = list.Items(1);
    s.SetXmlOriginal("<NFe/>");
    EXPECT_TRUE(s.XmlAssinado().empty());
    // The text given had no declaration, so the setter put one in front. Saving to the stream
    // below then writes this stored text unchanged.
    EXPECT_EQ(s.XmlOriginal(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe/>");

    std::ostringstream stream;
    EXPECT_TRUE(s.SaveToStream(stream));
    EXPECT_EQ(stream.str(), s.XmlOriginal());
}

// Expected texts computed by hand: the parameters written out, the hash the
// SHA-1 of parameters, token identifier and CSC ("sha1sum" of the text).
TEST(NFeComponent, QrCodeTexts)
{
    Component c;
    auto& g = c.nfe.Configuracoes().Geral();
    // The two keys differ in the emission digit after the number, 1 against 9, and in the check
    // digit. The key is the only argument that differs between the two SP cases of version 2, so
    // it is what decides between the online and the offline form.
    const std::string online = "35240311222333000181650020000987651000000010";
    const std::string offline = "35240311222333000181650020000987659000000015";
    const dfe::DateTime dh(2024, 3, 15, 10, 30, 0);
    // The hexadecimal form is taken from the characters of this text, not from the bytes it
    // encodes: "Q" becomes 51 and "2" becomes 32, hence 5132 at the start of digVal.
    const std::string digest = "Q29tcHJvdmFudGVOQ0Zl4z8=";
    const std::string sp = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode";

    struct Case {
        fscConversao::TfscTipoAmbiente amb;
        int cUF;
        FscDFe::TfscVersaoQrCode version;
        std::string key, dest, expected;
    };
    const Case cases[] = {
        // Version 1 (configured 0 at layout 4.00), SP: hexadecimal texts in lower case.
        {fscConversao::taHomologacao, 35, FscDFe::veqr000, online, "52998224725",
         sp + "?chNFe=" + online + "&nVersao=100&tpAmb=2&cDest=52998224725"
              "&dhEmi=323032342d30332d31355431303a33303a30302d30333a3030&vNF=12.50&vICMS=0.00"
              "&digVal=5132397463484a76646d46756447564f51305a6c347a383d&cIdToken=000001"
              "&cHashQRCode=25FAAC25CC125EC676E5CDDADBCC2DD8CA83E0E3"},
        // Version 2 online.
        {fscConversao::taHomologacao, 35, FscDFe::veqr200, online, "",
         sp + "?p=" + online + "|2|2|1|6A1C9F9A0BECF5C9BC5C44D823279658ADFF376D"},
        // Version 2 offline: day, total and digest (lower case in SP).
        {fscConversao::taHomologacao, 35, FscDFe::veqr200, offline, "",
         sp + "?p=" + offline + "|2|2|15|12.50|5132397463484a76646d46756447564f51305a6c347a383d|1|"
              "DC8D0C562776823C6DE19EB6B39552F237F55E3C"},
        // Another state, production: upper case.
        {fscConversao::taProducao, 13, FscDFe::veqr200, offline, "",
         "https://sistemas.sefaz.am.gov.br/nfceweb/consultarNFCe.jsp?p=" + offline
             + "|2|1|15|12.50|5132397463484A76646D46756447564F51305A6C347A383D|1|"
               "5D194F76CC55C594159BF839D192749B5DB89BEA"},
    };
    for (const Case& k : cases) {
        // `g` refers to the component's own settings, so this changes the version used by the very
        // next call.
        g.VersaoQRCode = k.version;
        const std::string got = c.nfe.GetQrCodeUrl(k.cUF, k.amb, k.key, k.dest, dh, fixtures::m("12.50"),
                                                   fixtures::m("0"), digest, 4.00);
        EXPECT_EQ(got, k.expected);
    }
    // The unset version is resolved by the layout, giving 0 at 3.10 and 1 at 4.00, while an
    // explicit version 2 is kept as it is.
    EXPECT_EQ(TFscNFe::GetQrCodeVersion(FscDFe::veqr000, 3.10), 0);
    EXPECT_EQ(TFscNFe::GetQrCodeVersion(FscDFe::veqr000, 4.00), 1);
    EXPECT_EQ(TFscNFe::GetQrCodeVersion(FscDFe::veqr200, 4.00), 2);
}

TEST(NFeComponent, CscFromTheSecretStore)
{
    SecretStore store(QString::fromStdString(folder().dir + "/chave.key"),
                      QString::fromStdString(folder().dir + "/segredos.dat"));
    Component c;
    auto& g = c.nfe.Configuracoes().Geral();
    // Nothing has been stored yet, so this must fail instead of leaving the component with the CSC
    // set by the fixture.
    EXPECT_NE(raised([&] { g.SetCSCFromSecretStore(store); }), "(nothing raised)");
    // The spaces around the value are there to show that they are trimmed; left in, they would
    // enter the text that is hashed for the QR code.
    store.set(FscDFe::TGeralConfNFe::CSCSecret(), QStringLiteral(" ABCDEF0123456789 "));
    g.SetCSCFromSecretStore(store);
    EXPECT_EQ(g.CSC(), "ABCDEF0123456789");
}

TEST(NFeComponent, ContingencyKey)
{
    fscNFe::TNFe n;
    fixtures::buildNFe(n);
    n.ide.tpNF = fscConversao::tnSaida;
    n.ide.tpEmis = fscConversao::teFSDA;
    n.dest.enderDest.cMun = 3304557;
    n.dest.CNPJCPF = fixtures::kCpf;
    n.total.ICMSTot.vNF = fixtures::m("1234.56");
    // The flags before the day come from these two amounts: ICMS above zero gives 1, and ST of
    // zero gives 2. The total enters in cents, so 1234.56 becomes 123456 padded to 14 digits.
    n.total.ICMSTot.vICMS = fixtures::m("10");
    n.total.ICMSTot.vST = fixtures::m("0");
    n.ide.dEmi = dfe::DateTime(2024, 3, 7, 9, 0, 0);
    // 33 5 00052998224725 00000000123456 1 2 07, check digit by the weights.
    EXPECT_EQ(TFscNFe::GetContingencyKey(n), "335000529982247250000000012345612073");

    // A recipient abroad gives state 99 and a document number of zeros, even though the CPF is
    // still filled in. Normal emission puts 0 where the 5 was, and the check digit moves from 3 to
    // 4.
    n.dest.enderDest.UF = "EX";
    n.ide.tpEmis = fscConversao::teNormal;
    EXPECT_EQ(TFscNFe::GetContingencyKey(n), "990000000000000000000000012345612074");

    n.total.ICMSTot.vNF = fixtures::m("-1");
    EXPECT_NE(raised([&] { TFscNFe::GetContingencyKey(n); }), "(nothing raised)");
}

TEST(NFeComponent, BatchLimitsAreCheckedBeforeSigning)
{
    Component c;
    EXPECT_EQ(raised([&] { c.nfe.Enviar("1"); }), "ERRO: Nenhuma NF-e adicionada ao Lote");
    EXPECT_EQ(raised([&] { c.nfe.Consultar(); }), "ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!");
    EXPECT_EQ(raised([&] { c.nfe.EnviarEvento(1234567890); }), "ERRO: Nenhum Evento adicionado ao Lote");
    // One more than the 50 allowed, the smallest batch that must be refused.
    for (int i = 0; i < 51; ++i)
        c.addFixture();
    EXPECT_EQ(raised([&] { c.nfe.Enviar("1"); }),
              "ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: 51");
    // The refusal must come before any note is touched, or a batch that is never sent would leave
    // signed notes behind.
    for (int i = 0; i < 51; ++i)
        EXPECT_TRUE(c.nfe.NotasFiscais().Items(i).XmlAssinado().empty());
    // The events are left blank: the count is checked before their contents matter, and 21 is one
    // past the limit of 20.
    c.nfe.EventoNFe().Evento.resize(21);
    EXPECT_EQ(raised([&] { c.nfe.EnviarEvento(1234567890); }),
              "ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: 21");
}
