/*
 * Builds NF-e event requests with TEventoNFe and checks the XML it writes, first as text and then,
 * once signed, against the XSD of each event kind. Each test starts from the cancellation made by
 * cancellation() and changes what its case needs before GerarXml. Where a signature is needed, the
 * generated text goes through a TestSigner, which signs infEvento inside evento, and then to
 * fixtures::validate. The time zone mode is state shared outside the tests, so those that depend
 * on the offset hold a ZoneByState while they run.
 */
#include "Fixtures.h"
#include "TestPki.h"

#include "dfe/ssl/FscDFeSSL.h"
#include "dfe/xml/fscAuxiliar.h"
#include "dfe/xml/fscEventoNFe.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace fscEventoNFe;
namespace fs = std::filesystem;

namespace {

// Takes the 43 digits before the check digit and returns the full 44-digit key, so a test can
// state the issuer, model, series and number without working out the last digit by hand.
std::string key(const std::string& key43)
{
    int digit = 0;
    fscAuxiliar::ComputeKeyCheckDigit(key43, digit);
    return key43 + std::to_string(digit);
}

// NF-e 1, series 1, of 11.222.333/0001-81 in SP, January 2024.
const std::string kKey = key("3524011122233300018155001000000001100000001");

// A complete request that GerarXml accepts as it stands. The CNPJ is punctuated on purpose of the
// input, while the golden file shows how it is written. Callers reach the one event as Evento[0]
// and override its fields.
TEventoNFe cancellation()
{
    TEventoNFe e;
    e.idLote = 1;
    auto& item = e.Evento.emplace_back();
    auto& ev = item.InfEvento;
    ev.tpAmb = fscConversao::taHomologacao;
    ev.CNPJ = "11.222.333/0001-81";
    ev.chNFe = kKey;
    ev.dhEvento = dfe::DateTime(2024, 1, 16, 8, 0, 0);
    ev.tpEvento = fscConversao::teCancelamento;
    ev.nSeqEvento = 1;
    ev.detEvento.nProt = "135240000000001";
    ev.detEvento.xJust = "Erro na digitacao dos itens";
    return e;
}

// The offsets by state for these tests, then back to the workstation's.
struct ZoneByState {
    ZoneByState() { fscAuxiliar::GetTimeZoneConf().SetModoDeteccao(fscAuxiliar::tzPCN); }
    // Sets the system mode outright rather than the mode found on entry, so a nested use would end
    // the outer one's setting too.
    ~ZoneByState() { fscAuxiliar::GetTimeZoneConf().SetModoDeteccao(fscAuxiliar::tzSistema); }
};

// A signer over a test certificate of its own folder.
struct TestSigner {
    explicit TestSigner(const char* name)
    {
        // The process id keeps test programs that run at the same time out of each other's folder,
        // which the destructor deletes whole. Within one process the names must differ if two
        // signers are alive together.
        dir = (fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()))).string();
        fs::create_directories(dir);
        const auto cert = testpki::Make(dir, "empresa", "senha");
        ssl.SetSSLCryptLib(FscDFeSSL::cryOpenSSL);
        ssl.SetSSLXmlSignLib(FscDFeSSL::xsLibXml2);
        ssl.SetArquivoPFX(cert.pfxPath);
        ssl.SetSenha("senha");
    }
    ~TestSigner() { fs::remove_all(dir); }
    std::string dir;
    FscDFeSSL::TDFeSSL ssl;
};

} // namespace

TEST(EventRequest, CancellationIdAndGoldenRequest)
{
    ZoneByState zone;
    TEventoNFe e = cancellation();
    ASSERT_TRUE(e.GerarXml()) << e.Gerador.AlertText();
    const std::string& id = e.Evento[0].InfEvento.Id;
    // 54 characters are "ID", the 6 digits of the event type, the 44 of the key and 2 of the
    // sequence: 2 + 6 + 44 + 2. The sequence number 1 is therefore padded to "01".
    EXPECT_EQ(id.size(), 54u);
    EXPECT_EQ(id, "ID110111" + kKey + "01");
    // The expected request follows the event layout: cOrgao from the key
    // (35), the author's CNPJ, SP's offset in January, verEvento 1.00.
    std::string golden = testpki::ReadFile(std::string(DFE_TEST_DATA) + "/envEvento-cancelamento.xml");
    // The comparison is exact to the byte, so a line break at the end of the file on disk, in
    // either style, must go first.
    while (!golden.empty() && (golden.back() == '\n' || golden.back() == '\r'))
        golden.pop_back();
    EXPECT_EQ(e.Gerador.ArquivoFormatoXML(), golden);

    // Signed, the request is valid under the cancellation schema.
    TestSigner signer("dfe-evento");
    FscDFeSSL::TDFeSSL& ssl = signer.ssl;
    const std::string signedXml = ssl.SignXml(e.Gerador.ArquivoFormatoXML(), "evento", "infEvento");
    // The signature has to be the last child of evento, after infEvento, which is where the schema
    // expects it.
    EXPECT_NE(signedXml.find("</Signature></evento>"), std::string::npos);
    EXPECT_EQ(fixtures::validate(signedXml, "envEventoCancNFe_v1.00.xsd"), "");
    std::string msg;
    EXPECT_TRUE(ssl.VerifySignature(signedXml, msg, "infEvento")) << msg;
}

TEST(EventRequest, AuthorOrganAndDetailRules)
{
    // A key of series 920 (an individual issuer): the author is the CPF in
    // the key, except in the recipient's manifest.
    const std::string k920 = key("3524010005299822472555920000000001100000001");
    // Characters 7 to 20 of this key are 00052998224725, the CPF padded to 14 digits. The
    // cancellation must drop the three zeros and use the CPF tag, while the manifest keeps all 14
    // digits under CNPJ. The author is cleared below so that it can come only from the key.
    for (auto [type, tag] : {std::pair{fscConversao::teCancelamento, std::string("<CPF>52998224725</CPF>")},
                             std::pair{fscConversao::teManifDestCiencia, std::string("<CNPJ>00052998224725</CNPJ>")}}) {
        TEventoNFe e = cancellation();
        auto& ev = e.Evento[0].InfEvento;
        ev.CNPJ.clear();
        ev.chNFe = k920;
        ev.tpEvento = type;
        e.GerarXml();
        EXPECT_NE(e.Gerador.ArquivoFormatoXML().find(tag), std::string::npos) << e.Gerador.ArquivoFormatoXML();
    }

    // Correction letter: the standard conditions of use when none is given.
    TEventoNFe cce = cancellation();
    auto& ev = cce.Evento[0].InfEvento;
    ev.tpEvento = fscConversao::teCCe;
    ev.detEvento.xCorrecao = "Corrige o endereco do destinatario";
    ev.detEvento.SetxCondUso("");
    EXPECT_TRUE(cce.GerarXml()) << cce.Gerador.AlertText();
    // The expected text comes from the class itself, so this proves that the conditions are
    // written, not what their wording is.
    EXPECT_NE(cce.Gerador.ArquivoFormatoXML().find("<xCondUso>" + TDetEvento::CondicoesDeUso() + "</xCondUso>"),
              std::string::npos);
    EXPECT_NE(cce.Gerador.ArquivoFormatoXML().find("<descEvento>Carta de Correcao</descEvento>"), std::string::npos);

    // EPEC of an NFC-e without recipient: no dest group, vNF and vICMS all the same.
    TEventoNFe epec = cancellation();
    auto& ep = epec.Evento[0].InfEvento;
    ep.chNFe = key("3524011122233300018165001000000001100000001");
    ep.tpEvento = fscConversao::teEPECNFe;
    ep.detEvento.cOrgaoAutor = 35;
    ep.detEvento.verAplic = "1.0";
    ep.detEvento.dhEmi = dfe::DateTime(2024, 1, 16, 7, 0, 0);
    ep.detEvento.IE = "110042490114";
    epec.GerarXml();
    const std::string& x = epec.Gerador.ArquivoFormatoXML();
    EXPECT_EQ(x.find("<dest>"), std::string::npos);
    // Searching for both tags as one string also proves that nothing stands between them. Neither
    // value was set, so the zeros have to be written rather than left out.
    EXPECT_NE(x.find("<vNF>0.00</vNF><vICMS>0.00</vICMS>"), std::string::npos) << x;

    // A bad key is reported, not written as if valid.
    TEventoNFe bad = cancellation();
    // Changes only the check digit, to 1 if it was 0 and to 0 otherwise, so the key keeps its
    // length and is certain to be wrong.
    bad.Evento[0].InfEvento.chNFe = kKey.substr(0, 43) + (kKey[43] == '0' ? "1" : "0");
    EXPECT_FALSE(bad.GerarXml());
    EXPECT_NE(bad.Gerador.AlertText().find("Chave de NFe inválida"), std::string::npos);
}

// Every kind of event the programs send, signed, is valid under its own
// schema of the layout package.
TEST(EventRequest, SignedEventsValidUnderTheirSchemas)
{
    ZoneByState zone;
    TestSigner signer("dfe-eventos");
    FscDFeSSL::TDFeSSL& ssl = signer.ssl;

    struct Case {
        fscConversao::TfscTpEvento type;
        const char* schema;
    };
    // The four manifest kinds share one schema. Plain cancellation is not listed because the
    // golden request test validates it.
    const Case cases[] = {
        {fscConversao::teCCe, "envCCe_v1.00.xsd"},
        {fscConversao::teManifDestConfirmacao, "envConfRecebto_v1.00.xsd"},
        {fscConversao::teManifDestCiencia, "envConfRecebto_v1.00.xsd"},
        {fscConversao::teManifDestDesconhecimento, "envConfRecebto_v1.00.xsd"},
        {fscConversao::teManifDestOperNaoRealizada, "envConfRecebto_v1.00.xsd"},
        {fscConversao::teEPECNFe, "envEPEC_v1.00.xsd"},
        {fscConversao::teCancelamentoPorSubstituicao, "envEventoCancSubst_v1.00.xsd"},
    };
    for (const Case& c : cases) {
        TEventoNFe e = cancellation();
        auto& ev = e.Evento[0].InfEvento;
        ev.tpEvento = c.type;
        // The details of all the kinds are filled in together, on top of the nProt and xJust from
        // cancellation(). A case passes only if the writer picks the fields of its own kind, since
        // the schema rejects elements it does not know.
        auto& d = ev.detEvento;
        d.xCorrecao = "Corrige o endereco do destinatario";
        d.SetxCondUso("");
        d.cOrgaoAutor = 35;
        d.tpAutor = fscConversao::taEmpresaEmitente;
        d.verAplic = "1.0";
        d.dhEmi = dfe::DateTime(2024, 1, 16, 7, 0, 0);
        d.tpNF = fscConversao::tnSaida;
        d.IE = "110042490114";
        d.dest.UF = "SP";
        d.dest.CNPJCPF = "52998224725";
        d.vNF = Money::fromRatio(100, 1);
        d.chNFeRef = key("3524011122233300018165001000000002100000002");
        // Cancellation by substitution applies to an NFC-e, so digits 21 and 22 of the key must be
        // 65 instead of 55. This is note 1, and chNFeRef above names note 2 as its substitute.
        if (c.type == fscConversao::teCancelamentoPorSubstituicao)
            ev.chNFe = key("3524011122233300018165001000000001100000001");
        // A failure here ends the whole test, as there would be nothing sound to sign; a schema
        // failure below lets the remaining cases run.
        ASSERT_TRUE(e.GerarXml()) << c.schema << " " << e.Gerador.AlertText();
        const std::string signedXml = ssl.SignXml(e.Gerador.ArquivoFormatoXML(), "evento", "infEvento");
        EXPECT_EQ(fixtures::validate(signedXml, c.schema), "") << c.schema << "\n" << signedXml;
    }
}
