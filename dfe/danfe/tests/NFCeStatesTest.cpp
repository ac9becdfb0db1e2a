// An NFC-e issued in every state, in both environments: signed by the NF-e
// component with the shipped services table, checked against the shipped
// schema, printed as a DANFCe and read back. The QR code (read with zbarimg)
// and the consultation address (read with pdftotext) must be the ones the
// state publishes; the addresses below are typed from the authorities'
// published lists, not taken from the table.

#include "Fixtures.h"
#include "PdfTools.h"
#include "TestPki.h"

#include "dfe/component/FscNFe.h"
#include "dfe/danfe/DanfceRoll.h"
#include "dfe/xml/fscAuxiliar.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

using fscNFe::TNFe;

namespace {

// Expected values for one state. The consultation addresses are compared as text, so the presence
// or absence of a scheme in front matters.
struct StateAddresses {
    const char* uf;
    // The IBGE town code, whose first two digits are those of the state: 3550308 begins with 35,
    // São Paulo's code.
    int cMun;  // the capital
    // The part before the query; the test adds the key and the other parameters itself.
    const char* qrProducao;
    const char* consultaProducao;
    // Some states use one address for both environments, Alagoas for example. There the
    // environment shows in the QR parameters and not in the address.
    const char* qrHomologacao;
    const char* consultaHomologacao;
};

// One row for each state and one for the Federal District. A change of address by an authority has
// to be made here as well as in the services table, otherwise the test fails.
const StateAddresses kStates[] = {
    {"AC", 1200401, "http://www.sefaznet.ac.gov.br/nfce/qrcode", "www.sefaznet.ac.gov.br/nfce/consulta",
     "http://www.hml.sefaznet.ac.gov.br/nfce/qrcode", "www.sefaznet.ac.gov.br/nfce/consulta"},
    {"AL", 2704302, "http://nfce.sefaz.al.gov.br/QRCode/consultarNFCe.jsp", "www.sefaz.al.gov.br/nfce/consulta",
     "http://nfce.sefaz.al.gov.br/QRCode/consultarNFCe.jsp", "www.sefaz.al.gov.br/nfce/consulta"},
    {"AM", 1302603, "https://sistemas.sefaz.am.gov.br/nfceweb/consultarNFCe.jsp", "www.sefaz.am.gov.br/nfce/consulta",
     "https://sistemas.sefaz.am.gov.br/nfceweb-hom/consultarNFCe.jsp", "www.sefaz.am.gov.br/nfce/consulta"},
    {"AP", 1600303, "https://www.sefaz.ap.gov.br/nfce/nfcep.php", "www.sefaz.ap.gov.br/nfce/consulta",
     "https://www.sefaz.ap.gov.br/nfcehml/nfce.php", "www.sefaz.ap.gov.br/nfce/consulta"},
    {"BA", 2927408, "http://nfe.sefaz.ba.gov.br/servicos/nfce/qrcode.aspx", "http://www.sefaz.ba.gov.br/nfce/consulta",
     "http://hnfe.sefaz.ba.gov.br/servicos/nfce/qrcode.aspx", "http://hinternet.sefaz.ba.gov.br/nfce/consulta"},
    {"CE", 2304400, "http://nfce.sefaz.ce.gov.br/pages/ShowNFCe.html", "www.sefaz.ce.gov.br/nfce/consulta",
     "http://nfceh.sefaz.ce.gov.br/pages/ShowNFCe.html", "www.sefaz.ce.gov.br/nfce/consulta"},
    {"DF", 5300108, "http://www.fazenda.df.gov.br/nfce/qrcode", "www.fazenda.df.gov.br/nfce/consulta",
     "http://dec.fazenda.df.gov.br/ConsultarNFCe.aspx", "www.fazenda.df.gov.br/nfce/consulta"},
    {"ES", 3205309, "http://app.sefaz.es.gov.br/ConsultaNFCe/qrcode.aspx", "www.sefaz.es.gov.br/nfce/consulta",
     "http://homologacao.sefaz.es.gov.br/ConsultaNFCe/qrcode.aspx", "www.sefaz.es.gov.br/nfce/consulta"},
    {"GO", 5208707, "https://nfeweb.sefaz.go.gov.br/nfeweb/sites/nfce/danfeNFCe", "www.sefaz.go.gov.br/nfce/consulta",
     "https://nfewebhomolog.sefaz.go.gov.br/nfeweb/sites/nfce/danfeNFCe",
     "www.nfce.go.gov.br/post/ver/214413/consulta-nfc-e-homologacao"},
    {"MA", 2111300, "http://www.nfce.sefaz.ma.gov.br/portal/consultarNFCe.jsp", "www.sefaz.ma.gov.br/nfce/consulta",
     "http://www.hom.nfce.sefaz.ma.gov.br/portal/consultarNFCe.jsp", "www.sefaz.ma.gov.br/nfce/consulta"},
    {"MG", 3106200, "https://portalsped.fazenda.mg.gov.br/portalnfce/sistema/qrcode.xhtml",
     "https://portalsped.fazenda.mg.gov.br/portalnfce",
     "https://portalsped.fazenda.mg.gov.br/portalnfce/sistema/qrcode.xhtml",
     "https://hportalsped.fazenda.mg.gov.br/portalnfce"},
    {"MS", 5002704, "http://www.dfe.ms.gov.br/nfce/qrcode", "http://www.dfe.ms.gov.br/nfce/consulta",
     "http://www.dfe.ms.gov.br/nfce/qrcode", "http://www.dfe.ms.gov.br/nfce/consulta"},
    {"MT", 5103403, "http://www.sefaz.mt.gov.br/nfce/consultanfce", "http://www.sefaz.mt.gov.br/nfce/consultanfce",
     "http://homologacao.sefaz.mt.gov.br/nfce/consultanfce", "http://homologacao.sefaz.mt.gov.br/nfce/consultanfce"},
    {"PA", 1501402, "https://appnfc.sefa.pa.gov.br/portal/view/consultas/nfce/nfceForm.seam",
     "www.sefa.pa.gov.br/nfce/consulta",
     "https://appnfc.sefa.pa.gov.br/portal-homologacao/view/consultas/nfce/nfceForm.seam",
     "www.sefa.pa.gov.br/nfce/consulta"},
    {"PB", 2507507, "http://www.sefaz.pb.gov.br/nfce", "www.sefaz.pb.gov.br/nfce/consulta",
     "http://www.sefaz.pb.gov.br/nfcehom", "www.sefaz.pb.gov.br/nfcehom"},
    {"PE", 2611606, "http://nfce.sefaz.pe.gov.br/nfce/consulta", "nfce.sefaz.pe.gov.br/nfce/consulta",
     "http://nfcehomolog.sefaz.pe.gov.br/nfce/consulta", "nfce.sefaz.pe.gov.br/nfce/consulta"},
    {"PI", 2211001, "http://www.sefaz.pi.gov.br/nfce/qrcode", "www.sefaz.pi.gov.br/nfce/consulta",
     "http://www.sefaz.pi.gov.br/nfce/qrcode", "www.sefaz.pi.gov.br/nfce/consulta"},
    {"PR", 4106902, "http://www.fazenda.pr.gov.br/nfce/qrcode", "http://www.fazenda.pr.gov.br/nfce/consulta",
     "http://www.fazenda.pr.gov.br/nfce/qrcode", "http://www.fazenda.pr.gov.br/nfce/consulta"},
    {"RJ", 3304557, "https://consultadfe.fazenda.rj.gov.br/consultaNFCe/QRCode", "www.fazenda.rj.gov.br/nfce/consulta",
     "http://www4.fazenda.rj.gov.br/consultaNFCe/QRCode", "www.fazenda.rj.gov.br/nfce/consulta"},
    {"RN", 2408102, "http://nfce.set.rn.gov.br/consultarNFCe.aspx", "www.set.rn.gov.br/nfce/consulta",
     "http://hom.nfce.set.rn.gov.br/consultarNFCe.aspx", "www.set.rn.gov.br/nfce/consulta"},
    {"RO", 1100205, "http://www.nfce.sefin.ro.gov.br/consultanfce/consulta.jsp", "www.sefin.ro.gov.br/nfce/consulta",
     "http://www.nfce.sefin.ro.gov.br/consultanfce/consulta.jsp", "www.sefin.ro.gov.br/nfce/consulta"},
    {"RR", 1400100, "https://www.sefaz.rr.gov.br/servlet/qrcode", "www.sefaz.rr.gov.br/nfce/consulta",
     "http://200.174.88.103:8080/nfce/servlet/qrcode", "www.sefaz.rr.gov.br/nfce/consulta"},
    {"RS", 4314902, "https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx", "www.sefaz.rs.gov.br/nfce/consulta",
     "https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx", "www.sefaz.rs.gov.br/nfce/consulta"},
    {"SC", 4205407, "https://sat.sef.sc.gov.br/nfce/consulta", "https://sat.sef.sc.gov.br/nfce/consulta",
     "https://hom.sat.sef.sc.gov.br/nfce/consulta", "https://hom.sat.sef.sc.gov.br/nfce/consulta"},
    {"SE", 2800308, "http://www.nfce.se.gov.br/nfce/qrcode", "http://www.nfce.se.gov.br/nfce/consulta",
     "http://www.hom.nfe.se.gov.br/nfce/qrcode", "http://www.hom.nfe.se.gov.br/nfce/consulta"},
    {"SP", 3550308, "https://www.nfce.fazenda.sp.gov.br/qrcode", "https://www.nfce.fazenda.sp.gov.br/NFCeConsultaPublica",
     "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode",
     "https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica"},
    {"TO", 1721000, "http://www.sefaz.to.gov.br/nfce/qrcode", "www.sefaz.to.gov.br/nfce/consulta",
     "http://homologacao.sefaz.to.gov.br/nfce/qrcode", "http://homologacao.sefaz.to.gov.br/nfce/consulta.jsf"},
};

// Used both to create the PFX file and to open it, so the two places have to agree.
const std::string kSenha = "s3nh@-uf";

}  // namespace

// Issues 27 x 2 = 54 notes through one component, and follows the addresses from the signed note
// through its XML to the printed page.
TEST(NFCeStates, EveryStateIssuesAValidNFCeWhoseReceiptCarriesItsAddresses) {
    // 26 states and the Federal District. Without this check a lost row would go unnoticed, since
    // the loop would simply run fewer times.
    ASSERT_EQ(std::size(kStates), 27u);
    // Holds the certificate, the PDFs and the page pictures. It is declared before the component,
    // so it is destroyed after it and the files last as long as the component does.
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    // Made anew on each run, so the test needs no certificate installed on the machine.
    const testpki::Certificate cert = testpki::Make(folder, "empresa", kSenha);

    FscNFe::TFscNFe component;
    // A reference to the component's own configuration: the state and environment set inside the
    // loop reach the same component that signs.
    auto& c = component.Configuracoes();
    c.Geral().SetModeloDF(FscDFe::moNFCe);
    c.Geral().SetSSLCryptLib(FscDFeSSL::cryOpenSSL);
    c.Geral().SetSSLXmlSignLib(FscDFeSSL::xsLibXml2);
    // This version is the first field after the access key in the QR code, the 2 in "|2|1|1|".
    c.Geral().VersaoQRCode = FscDFe::veqr200;
    // The identifier is printed as the last field of the expected prefix. The code set next is not
    // printed; it goes into the hash that follows.
    c.Geral().SetIdCSC("1");
    c.Geral().SetCSC("0123456789ABCDEF0123456789ABCDEF");
    // Saving is off here and in Arquivos below; the test takes the signed XML from memory through
    // XmlAssinado.
    c.Geral().Salvar = false;
    c.Arquivos().Salvar = false;
    c.Arquivos().SetPathSchemas(fixtures::schemaDir());
    c.Certificados().SetArquivoPFX(cert.pfxPath);
    c.Certificados().SetSenha(kSenha);

    fscDANFE::TDanfeDatasetSettings printout;
    // Sends the PDFs to the temporary folder, which is cleaned up with dir.
    printout.setPathPDF(dir.path());

    for (const StateAddresses& st : kStates) {
        for (const auto tpAmb : {fscConversao::taProducao, fscConversao::taHomologacao}) {
            const bool producao = tpAmb == fscConversao::taProducao;
            // Names the state and environment in a failure message, which would otherwise look
            // alike for all 54 notes. A failed EXPECT lets the loop go on, but a failed ASSERT
            // ends the whole test.
            SCOPED_TRACE(std::string(st.uf) + (producao ? " produção" : " homologação"));
            // State and environment are set twice, in the component here and in the note further
            // down. Keep both in step, otherwise the note and the configuration would describe
            // different issuers.
            c.WebServices().SetUF(st.uf);
            c.WebServices().Ambiente = tpAmb;
            // One note at a time. References to the note of the previous turn must not be used
            // after this.
            component.NotasFiscais().Clear();
            FscNFe::NotaFiscal& note = component.NotasFiscais().Add();
            TNFe& n = note.NFe();
            fixtures::buildNFCe(n);
            // Drops the signature and the supplement that the fixture may carry, so that what is
            // checked below was produced by Sign() for this state.
            n.signature = {};
            n.infNFeSupl = {};
            n.ide.tpAmb = tpAmb;
            // The numeric code has to follow the state like the town and the address do, because
            // the fixture is the same for all rows.
            n.ide.cUF = fscAuxiliar::GetCodeFromUF(st.uf);
            n.ide.cMunFG = st.cMun;
            n.emit.enderEmit.UF = st.uf;
            n.emit.enderEmit.cMun = st.cMun;
            // Besides signing, this fills infNFeSupl with the QR code and consultation address.
            // Nothing below makes sense without them, hence an ASSERT.
            ASSERT_NO_THROW(note.Sign());
            const std::string& xml = note.XmlAssinado();
            // An empty text means valid; otherwise the comparison prints what validate() returned.
            EXPECT_EQ(fixtures::validate(xml), "");

            const std::string qrAddress = producao ? st.qrProducao : st.qrHomologacao;
            const std::string consulta = producao ? st.consultaProducao : st.consultaHomologacao;
            EXPECT_EQ(n.infNFeSupl.urlChave, consulta);
            // Looks in the XML text as well as in the structure, so an address lost in writing is
            // noticed. The plain search works because none of the addresses holds a character that
            // XML escapes.
            EXPECT_NE(xml.find("<urlChave>" + consulta + "</urlChave>"), std::string::npos);

            // The receipt as printed: its QR code and its consultation text.
            const QString pdf = fscDANFE::WriteDanfcePdf(n, printout);
            const QStringList pngs = reporttest::renderPdf(pdf, dir.filePath(QStringLiteral("qr")), 150);
            // One picture means one page: the receipt must not run over onto a second.
            ASSERT_EQ(pngs.size(), 1);
            const QStringList codes = reporttest::readCodes(pngs[0]);
            ASSERT_EQ(codes.size(), 1);
            // The fields after the key are the QR version, the environment (1 production, 2
            // homologation) and the CSC identifier. The hash is left out because the comparison
            // with qrCode below covers it.
            const QString prefix = QStringLiteral("QR-Code:") + QString::fromStdString(qrAddress) + QStringLiteral("?p=") +
                                   QString::fromStdString(note.GetAccessKey()) + (producao ? "|2|1|1|" : "|2|2|1|");
            EXPECT_TRUE(codes[0].startsWith(prefix)) << codes[0].toStdString();
            // Skips the eight characters of "QR-Code:", the symbol type zbarimg puts in front, and
            // compares the whole content with the one in the note.
            EXPECT_EQ(codes[0].mid(8).toStdString(), n.infNFeSupl.qrCode);
            // Ligatures folded ("fi"), blanks and line breaks dropped.
            const QString text =
                reporttest::pdfText(pdf).normalized(QString::NormalizationForm_KC).simplified().remove(QLatin1Char(' '));
            // An address broken over two printed lines still matches, since the addresses hold no
            // blanks of their own.
            EXPECT_TRUE(text.contains(QString::fromStdString(consulta))) << text.toStdString();
        }
    }
}
