// The batch services of the NF-e component against the stand-in SEFAZ:
// synchronous and asynchronous submission, the batch result with its
// attempts, rejections and the protocols attached as nfeProc.

#include "Fixtures.h"
#include "TestPki.h"

#include "dfe/component/FscIntegrador.h"
#include "dfe/component/FscNFeWebServices.h"
#include "dfe/testing/MockSefaz.h"
#include "dfe/xml/DFeException.h"
#include "dfe/xml/fscAuxiliar.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>

using namespace FscNFe;
using dfetesting::MockSefaz;

namespace {

// These paths do two jobs: startMock() takes them as the keys of the replies, and pointAt() turns
// each into a full address with mock.url(). The facade test also looks for kRet in the recorded
// request headers to count the calls to one service, so no path here may be a part of another.
const std::string kAut = "/ws/NFeAutorizacao4.asmx";
const std::string kRet = "/ws/NFeRetAutorizacao4.asmx";
const std::string kSta = "/ws/NFeStatusServico4.asmx";
const std::string kSit = "/ws/NFeConsultaProtocolo4.asmx";
const std::string kInu = "/ws/NFeInutilizacao4.asmx";
const std::string kEve = "/ws/NFeRecepcaoEvento4.asmx";
// The password that the client's PFX file is made with in SetUp() and opened with in component().
// Both must use this constant, or the component could not load its certificate.
const std::string kSenha = "senha123";

// Wraps a reply body in a SOAP 1.2 envelope. The text is joined as it stands, with no escaping, so
// callers pass well-formed XML. The result element sets the service's own namespace as the default
// one, which is why the documents put inside it declare the fiscal namespace again.
std::string soap(const std::string& resultElement, const std::string& wsdl, const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/"
           "soap-envelope\"><soap:Body><"
           + resultElement + " xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/" + wsdl + "\">" + body + "</"
           + resultElement + "></soap:Body></soap:Envelope>";
}

// Builds the protocol of one note. The protocol number is written for status 100 and left out
// otherwise: a call with 225 gives a protNFe without nProt. There is no xmlns here, so the element
// takes the default namespace of whatever it is placed in. The digest must be the DigestValue of
// the signed note if the component is to accept the protocol.
std::string protNFe(const std::string& key, const std::string& digest, int cStat, const std::string& motivo)
{
    return "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFCE_PL_009_V400</verAplic><chNFe>" + key
           + "</chNFe><dhRecbto>2024-03-15T10:31:02-03:00</dhRecbto>"
           + (cStat == 100 ? "<nProt>135240000012345</nProt>" : "") + "<digVal>" + digest + "</digVal><cStat>"
           + std::to_string(cStat) + "</cStat><xMotivo>" + motivo + "</xMotivo></infProt></protNFe>";
}

// Builds the reply of the reception service. The status given here is that of the batch, not of a
// note. What goes in `inner` follows from it: a protNFe for a processed batch (104), an infRec
// with the receipt for an accepted one (103), or nothing when the batch itself is rejected (215).
std::string retEnvi(int cStat, const std::string& motivo, const std::string& inner)
{
    return soap("nfeResultMsg", "NFeAutorizacao4",
                "<retEnviNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
                "<verAplic>SP_NFCE_PL_009_V400</verAplic><cStat>"
                    + std::to_string(cStat) + "</cStat><xMotivo>" + motivo
                    + "</xMotivo><cUF>35</cUF><dhRecbto>2024-03-15T10:31:00-03:00</dhRecbto>" + inner
                    + "</retEnviNFe>");
}

// Builds the reply of the batch-result service, with one protNFe per note in `inner`, or none
// while the batch is in processing. The receipt number in it is fixed: it does not follow the
// number that was asked for, so a test that queries another receipt still reads this one in the
// reply.
std::string retConsReci(int cStat, const std::string& motivo, const std::string& inner)
{
    return soap("nfeResultMsg", "NFeRetAutorizacao4",
                "<retConsReciNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
                "<verAplic>SP_NFCE_PL_009_V400</verAplic><nRec>351000000123456</nRec><cStat>"
                    + std::to_string(cStat) + "</cStat><xMotivo>" + motivo
                    + "</xMotivo><cUF>35</cUF><dhRecbto>2024-03-15T10:31:05-03:00</dhRecbto>" + inner
                    + "</retConsReciNFe>");
}

// The reply to a batch of one cancellation of the note of `key`, registered.
std::string cancellationRegistered(const std::string& key, const std::string& lote)
{
    // Two levels of status are in this reply: 128 for the batch and 135 for the event inside it.
    // The protocol of the event ends in 99999 while that of the authorisation ends in 12345, so a
    // test can tell which of the two the component has kept.
    return soap("nfeResultMsg", "NFeRecepcaoEvento4",
                "<retEnvEvento versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><idLote>" + lote
                    + "</idLote><tpAmb>2</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao>"
                      "<cStat>128</cStat><xMotivo>Lote de Evento Processado</xMotivo><retEvento versao=\"1.00\">"
                      "<infEvento><tpAmb>2</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao>"
                      "<cStat>135</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>"
                    + key + "</chNFe><tpEvento>110111</tpEvento><xEvento>Cancelamento registrado</xEvento>"
                            "<nSeqEvento>1</nSeqEvento><dhRegEvento>2024-03-15T11:00:00-03:00</dhRegEvento>"
                            "<nProt>135240000099999</nProt></infEvento></retEvento></retEnvEvento>");
}

// A cancellation of the note of `key` (authorised under 135240000012345).
fscEventoNFe::TInfEvento& addCancellation(fscEventoNFe::TEventoNFe& eventos, const std::string& key)
{
    // The reference returned points into `eventos`, which must therefore outlive it. The caller
    // can go on to change the event, or read what the component fills in on sending, such as its
    // Id.
    auto& ev = eventos.Evento.emplace_back().InfEvento;
    ev.tpAmb = fscConversao::taHomologacao;
    ev.CNPJ = fixtures::kCnpjEmit;
    ev.chNFe = key;
    // The event falls after the authorisation written by protNFe() (10:31:02) and one minute
    // before the registration time in cancellationRegistered() (11:00:00), so the three times are
    // in a plausible order.
    ev.dhEvento = dfe::DateTime(2024, 3, 15, 10, 59, 0);
    ev.tpEvento = fscConversao::teCancelamento;
    // The sequence number ends the event's Id in two digits: type 110111, the key and 1 give
    // "ID110111" + key + "01", which the tests expect in the Id and in the file names.
    ev.nSeqEvento = 1;
    // The same number that protNFe() writes for status 100: a cancellation names the protocol of
    // the authorisation that it undoes.
    ev.detEvento.nProt = "135240000012345";
    ev.detEvento.xJust = "Venda cancelada a pedido do cliente";
    return ev;
}

// Each test gets a new object of this class, and so its own temporary folder, client certificate
// and server certificate. A test makes a component, signs a note, builds the reply from the key
// and digest of that note, starts the mock and points the component at it, in that order: the
// reply needs the signed note, and the addresses need the running mock.
class NFeServices : public ::testing::Test {
protected:
    // A failed assertion here is fatal, and GoogleTest then skips the body of the test, so nothing
    // is written under an invalid folder. The folder must exist before the two certificate calls,
    // which both write into it.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        folder = m_dir.path().toStdString();
        // This authority's file, client.caPem, is used twice later: the mock takes it to check the
        // client in the TLS handshake, and xmlsec1 takes it as the trusted root when it verifies
        // the signatures the component made.
        client = testpki::Make(folder, "empresa", kSenha);
        server = dfetesting::MakeServerPki(folder, "sefaz", "AC SEFAZ TESTE", {"localhost"}, {"127.0.0.1"});
        // This time zone setting is reached without a component and is shared by the whole
        // process, so TearDown() has to put it back. Component() sets the same mode on its own
        // configuration. The times expected in the tests, such as the -03:00 of dhCont, must not
        // depend on the zone of the machine.
        fscAuxiliar::GetTimeZoneConf().SetModoDeteccao(fscAuxiliar::tzPCN);
    }
    // Puts the shared mode back for the tests that run after this one in the same process.
    // GoogleTest calls it even when SetUp() or the body failed.
    void TearDown() override { fscAuxiliar::GetTimeZoneConf().SetModoDeteccao(fscAuxiliar::tzSistema); }

    // Replies by path, each a list of texts served in turn.
    std::unique_ptr<MockSefaz> startMock(const std::map<std::string, std::vector<std::string>>& replies)
    {
        // The mock is given both sides of the TLS trust: its own certificate from `server`, and
        // the authority of the client's certificate. The component gets the opposite pair in
        // component().
        MockSefaz::Options o;
        o.server = server;
        o.clientCaPem = client.caPem;
        // The count runs over all paths, so no two replies share a file. With one text for the
        // first path in the map and two for the second, the files are reply1.xml for the one and
        // reply2.xml and reply3.xml for the other. It starts again at 1 in the next call, which
        // overwrites the files of the previous mock.
        int n = 0;
        for (const auto& [path, texts] : replies) {
            std::string files;
            for (const std::string& t : texts) {
                const std::string file = folder + "/reply" + std::to_string(++n) + ".xml";
                testpki::WriteFile(file, t);
                // Several files for one path are joined by semicolons, in the order in which they
                // are to be served: "…/reply2.xml;…/reply3.xml". The separator goes before every
                // file but the first, so a single reply has none.
                files += (files.empty() ? "" : ";") + file;
            }
            o.replies[path] = files;
        }
        // The record folder is emptied for each new mock. Tests that start one mock per case count
        // the requests from zero each time, and what was sent to the mock of the case before is
        // not counted again.
        std::filesystem::remove_all(folder + "/rec");
        std::filesystem::create_directories(folder + "/rec");
        o.recordFolder = folder + "/rec";
        return std::make_unique<MockSefaz>(o);
    }

    // Makes a component for model 65 in São Paulo in the test environment. These three choices
    // decide the section "[NFCe_SP_H]" that pointAt() fills; a test that changes one of them must
    // give its addresses under the matching section. No address is set here, so a component that
    // is to send needs them set first.
    std::unique_ptr<TFscNFe> component()
    {
        auto c = std::make_unique<TFscNFe>();
        auto& conf = c->Configuracoes();
        conf.Geral().SetModeloDF(FscDFe::moNFCe);
        conf.Geral().SetSSLLib(FscDFe::libOpenSSL);
        conf.Geral().VersaoQRCode = FscDFe::veqr200;
        // This number is expected again near the end of the QR code of the offline note, where the
        // text after the digest is "|1|".
        conf.Geral().SetIdCSC("1");
        conf.Geral().SetCSC("0123456789ABCDEF0123456789ABCDEF");
        conf.WebServices().SetUF("SP");
        conf.WebServices().Ambiente = fscConversao::taHomologacao;
        // Five seconds in milliseconds, ample for a mock on the same machine. The test with the
        // silent authority lowers it, as it has to wait for the whole time-out.
        conf.WebServices().SetTimeOut(5000);
        conf.WebServices().TimeZoneConf.SetModoDeteccao(fscAuxiliar::tzPCN);
        // The authority that issued the mock's certificate, without which the TLS connection to
        // the mock would be refused. The client certificate set further down is the one that the
        // mock asks for, and it also signs the notes, events and voidings.
        conf.WebServices().SetCABundle(server.caPem);
        // Messages and replies go under docs, the notes themselves under nfe. The tests look for
        // names such as 42-env-lot.xml in the first and key + "-nfe.xml" in the second, and remove
        // the two folders separately between cases.
        conf.Arquivos().SetPathSalvar(folder + "/docs");
        conf.Arquivos().SetPathSchemas(fixtures::schemaDir());
        conf.Arquivos().PathNFe = folder + "/nfe";
        // With this on, signing writes the note's file and an authorisation rewrites it. The tests
        // that compare the file with XmlOriginal() depend on it.
        conf.Arquivos().Salvar = true;
        conf.Certificados().SetArquivoPFX(client.pfxPath);
        conf.Certificados().SetSenha(kSenha);
        return c;
    }

    // Replaces the service addresses with those of one mock. The parameters read like an INI file,
    // a section line followed by name=address lines. It must be called again for every new mock,
    // even with the same component, or the requests would go on to the address of the old one.
    void pointAt(TFscNFe& c, const MockSefaz& mock)
    {
        c.Configuracoes().WebServices().Params = {"[NFCe_SP_H]",
                                                  "NFeAutorizacao_4.00=" + mock.url(kAut),
                                                  "NFeRetAutorizacao_4.00=" + mock.url(kRet),
                                                  "NfeStatusServico_4.00=" + mock.url(kSta),
                                                  "NfeConsultaProtocolo_4.00=" + mock.url(kSit),
                                                  "NfeInutilizacao_4.00=" + mock.url(kInu),
                                                  "RecepcaoEvento_4.00=" + mock.url(kEve),
                                                  "URL-QRCode=https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode",
                                                  "URL-ConsultaNFCe=https://www.homologacao.nfce.fazenda.sp.gov.br/consulta"};
        // Setting Params alone is not enough: the lines are taken over by this call, so it comes
        // after the assignment. Tests that write their own Params do the same.
        c.LoadServiceParams(false);
    }

    // Adds a note to the component's list and returns a reference into that list, so it is valid
    // as long as the component holds the note. On return the note is signed, valid against the
    // schema and, with Salvar on, written to the nfe folder. Key and digest can be read from then
    // on, and a reply built from them.
    NotaFiscal& signedNote(TFscNFe& c)
    {
        NotaFiscal& n = c.NotasFiscais().Add();
        fixtures::buildNFCe(n.NFe());
        // The signature and the supplement with the QR code are emptied so that Sign() makes both
        // for this note and this certificate. Validate() comes last because the schema is checked
        // on the signed document.
        n.NFe().signature = {};
        n.NFe().infNFeSupl = {};
        n.Sign();
        n.Validate();
        return n;
    }

    // Checks a document in two independent ways: against the official schema, and its signature
    // with the xmlsec1 program, which has to be installed. A document can pass one and fail the
    // other, for instance when a signed note is written again with a changed space. Both are
    // EXPECT checks, so the test goes on after a failure.
    void expectValidAndVerified(const std::string& xml, const std::string& schema,
                                const std::string& signedElement = "infNFe")
    {
        // An empty text means that the schema found nothing wrong; otherwise the text is the
        // error, and it shows in the failure message.
        EXPECT_EQ(fixtures::validate(xml, schema), "");
        const std::string file = folder + "/verify.xml";
        testpki::WriteFile(file, xml);
        std::string out;
        // The option --id-attr tells xmlsec1 which element's Id the signature refers to, since
        // without a DTD no attribute counts as an ID. That is infNFe in a note, infInut in a
        // voiding and infEvento in an event. The chain is checked up to the client's own
        // authority. The exit code is 0 when the signature verifies; the program's output goes
        // into the message if not.
        EXPECT_EQ(testpki::Run("xmlsec1 --verify --id-attr:Id " + signedElement + " --trusted-pem " + client.caPem
                                   + " " + file,
                               &out),
                  0)
            << out;
    }

    // Declared first and so destroyed last; its destructor removes the folder with everything in
    // it.
    QTemporaryDir m_dir;
    // The path of m_dir as a standard string, without a slash at the end: every use adds "/name"
    // to it.
    std::string folder;
    testpki::Certificate client;
    dfetesting::ServerPki server;
};

// The synchronous case from end to end: one request, the protocol in the same reply, the note
// wrapped as nfeProc and its file rewritten.
TEST_F(NFeServices, SynchronousBatchAuthorisedAttachesTheProtocolAndRewritesTheFile)
{
    auto c = component();
    NotaFiscal& n = signedNote(*c);
    // Key and digest are read after signing, since signing settles both, and go into the reply,
    // which is why the mock is started after the note is made.
    const std::string key = n.GetAccessKey();
    const std::string digest = n.NFe().signature.DigestValue;
    auto mock = startMock({{kAut, {retEnvi(104, "Lote processado", protNFe(key, digest, 100, "Autorizado o uso da NF-e"))}}});
    pointAt(*c, *mock);

    TNFeRecepcao ws(*c, c->NotasFiscais());
    ws.idLote = "42";
    ws.indSinc = true;
    ASSERT_TRUE(ws.Processar()) << ws.Mensagem;
    // The batch has status 104 and the note 100. In a synchronous reply the component reports the
    // status of the protocol, not that of the batch, and the message is the protocol's too.
    EXPECT_EQ(ws.Retorno.cStat, 100);
    EXPECT_EQ(ws.Mensagem, "Autorizado o uso da NF-e");
    // 0 is the idle state: the status test further down records 1 while a service works and 0 at
    // the end. It must be back here whatever the outcome.
    EXPECT_EQ(c->Status(), 0);

    // The request: no SOAP header at 4.00, the batch with indSinc 1 and the note.
    const auto received = mock->requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].body.find("Header"), std::string::npos);
    EXPECT_NE(received[0].body.find("<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                    "<idLote>42</idLote><indSinc>1</indSinc><NFe xmlns"),
              std::string::npos);
    // In SOAP 1.2 the action travels in the HTTP headers, not in the envelope, so it is looked for
    // there.
    EXPECT_NE(received[0].headers.find("NFeAutorizacao4/nfeAutorizacaoLote"), std::string::npos);

    EXPECT_TRUE(n.GetConfirmed());
    EXPECT_EQ(n.NFe().procNFe.nProt, "135240000012345");
    // The declaration <?xml version="1.0" encoding="UTF-8"?> is 38 characters long, so nfeProc at
    // position 38 means that it follows at once, with no line break and nothing else between.
    EXPECT_EQ(n.XmlOriginal().find("<nfeProc"), 38u) << n.XmlOriginal().substr(0, 120);
    expectValidAndVerified(n.XmlOriginal(), "procNFe_v4.00.xsd");

    const std::string file = folder + "/nfe/" + key + "-nfe.xml";
    EXPECT_EQ(n.NomeArq(), file);
    // Memory and disk must hold the same bytes: the signature covers the text of the note, so a
    // file written in another form might no longer verify.
    EXPECT_EQ(testpki::ReadFile(file), n.XmlOriginal());
    // No receipt in the reply: the reply file is named after the batch.
    EXPECT_TRUE(std::filesystem::exists(folder + "/docs/42-env-lot.xml"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/docs/42-pro-lot.xml"));
}

// A rejection can come at two levels. In the first case the batch is processed (104) and its
// protocol rejects the note (225); in the second the batch itself is rejected (215) and there is
// no protocol at all. The caller must see both in the same way: false, the status and the reason.
TEST_F(NFeServices, RejectionsReachTheCallerAndLeaveTheNoteUnsent)
{
    struct Case {
        std::string reply;
        int cStat;
        std::string motivo;
    };
    auto c = component();
    NotaFiscal& n = signedNote(*c);
    const std::string key = n.GetAccessKey();
    const std::string digest = n.NFe().signature.DigestValue;
    // The document as it was signed. Neither rejection may change it, so the two cases can share
    // one component and one note: the second starts from the state that the first left.
    const std::string signedXml = n.XmlOriginal();
    const Case cases[] = {
        {retEnvi(104, "Lote processado", protNFe(key, digest, 225, "Rejeição: Falha no Schema XML do lote de NFe")),
         225, "Rejeição: Falha no Schema XML do lote de NFe"},
        {retEnvi(215, "Rejeição: Falha no schema XML", ""), 215, "Rejeição: Falha no schema XML"},
    };
    for (const Case& k : cases) {
        auto mock = startMock({{kAut, {k.reply}}});
        pointAt(*c, *mock);
        TNFeRecepcao ws(*c, c->NotasFiscais());
        ws.idLote = "7";
        ws.indSinc = true;
        // A rejection is an ordinary answer here: Processar() returns false and does not raise.
        // The facade's Envia() turns such an outcome into an exception.
        EXPECT_FALSE(ws.Processar());
        EXPECT_EQ(ws.Retorno.cStat, k.cStat);
        EXPECT_EQ(ws.Mensagem, k.motivo);
        EXPECT_FALSE(n.GetConfirmed());
        EXPECT_EQ(n.XmlOriginal(), signedXml);
        // The file written at signing is left as it was.
        EXPECT_EQ(testpki::ReadFile(folder + "/nfe/" + key + "-nfe.xml"), signedXml);
    }
}

// The first reply brings a receipt, and the result is then asked for with it until the batch is no
// longer in processing or the attempts run out. The configured number counts the retries after the
// first query: with 1 and the replies 105, 105 there are two queries, then it gives up; with 5 the
// third query finds 104 and the rest are not used.
TEST_F(NFeServices, AsynchronousBatchQueriesTheReceiptTheConfiguredTimes)
{
    struct Case {
        int tentativas;
        std::vector<int> replies;   // cStat of each batch-result reply in turn
        size_t attempts;
        bool result;
    };
    const Case cases[] = {
        {5, {105, 105, 104}, 3, true},   // processed on the third attempt
        {1, {105, 105, 104}, 2, false},  // one retry allowed: still in processing
    };
    for (const Case& k : cases) {
        auto c = component();
        c->Configuracoes().WebServices().SetTentativas(k.tentativas);
        c->Configuracoes().WebServices().SetIntervaloTentativas(1000);
        NotaFiscal& n = signedNote(*c);
        const std::string key = n.GetAccessKey();
        std::vector<std::string> ret;
        // Turns the list of status codes into reply texts: 104 carries the protocol that
        // authorises the note, anything else becomes a 105 without one. The mock serves them in
        // this order.
        for (int s : k.replies)
            ret.push_back(s == 104 ? retConsReci(104, "Lote processado",
                                                 protNFe(key, n.NFe().signature.DigestValue, 100,
                                                         "Autorizado o uso da NF-e"))
                                   : retConsReci(105, "Lote em processamento", ""));
        const std::string accepted =
            retEnvi(103, "Lote recebido com sucesso",
                    "<infRec><nRec>351000000123456</nRec><tMed>1</tMed></infRec>");
        auto mock = startMock({{kAut, {accepted}}, {kRet, ret}});
        pointAt(*c, *mock);

        // indSinc is not set, so the batch goes out as an asynchronous one.
        TNFeRecepcao env(*c, c->NotasFiscais());
        env.idLote = "43";
        ASSERT_TRUE(env.Processar()) << env.Mensagem;
        // Being accepted counts as success for the reception, though no note is authorised yet.
        // The receipt and the average time are read from infRec and are what the next step needs.
        EXPECT_EQ(env.Retorno.cStat, 103);
        EXPECT_EQ(env.nRec, "351000000123456");
        EXPECT_EQ(env.tMed, 1);
        EXPECT_TRUE(std::filesystem::exists(folder + "/docs/43-rec.xml"));

        // The second service is a separate object: the receipt number is the link between the two,
        // and it has to be handed over before Executar().
        TNFeRetRecepcao ret2(*c, c->NotasFiscais());
        ret2.nRec = env.nRec;
        EXPECT_EQ(ret2.Executar(), k.result) << ret2.Mensagem;
        EXPECT_EQ(size_t(ret2.Tentativas), k.attempts);
        // One request for the reception and one for each query: 1 + 3 = 4 in the first case and 1
        // + 2 = 3 in the second.
        EXPECT_EQ(mock->requests().size(), 1 + k.attempts);
        EXPECT_EQ(c->Status(), 0);
        if (k.result) {
            EXPECT_TRUE(n.GetConfirmed());
            EXPECT_EQ(ret2.nProt, "135240000012345");
            expectValidAndVerified(testpki::ReadFile(folder + "/nfe/" + key + "-nfe.xml"), "procNFe_v4.00.xsd");
            EXPECT_TRUE(std::filesystem::exists(folder + "/docs/351000000123456-pro-rec.xml"));
        } else {
            // When the attempts run out the last status stays readable, so the caller can see that
            // the batch is still in processing and ask again later with the same receipt.
            EXPECT_EQ(ret2.Retorno.cStat, 105);
            EXPECT_FALSE(n.GetConfirmed());
        }
        // Both cases use the same folder, and a file left by the first would satisfy the checks of
        // the second.
        std::filesystem::remove_all(folder + "/nfe");
        std::filesystem::remove_all(folder + "/docs");
    }
}

// Envia() sends the batch and decides by the mode asked for and the reply whether to query the
// result. A synchronous batch that is processed ends there; an asynchronous one goes on with the
// receipt. A synchronous batch answered with a receipt is raised as an error with the state's own
// reason, and the note stays unconfirmed.
TEST_F(NFeServices, FacadeGoesOnToTheBatchResultOnlyWhenTheReplyIsNotFinal)
{
    struct Case {
        std::string name;
        bool sincrono;
        bool asyncAnswer;          // the reception answers 103 with a receipt
        size_t batchResultCalls;   // requests to the batch-result service
        bool confirmed;
        std::string raised;        // empty: Envia returns true
    };
    const Case cases[] = {
        {"synchronous 104/100", true, false, 0, true, ""},
        {"asynchronous 103, 105, 104/100", false, true, 2, true, ""},
        // A synchronous request the state answered asynchronously is not final.
        {"synchronous answered 103", true, true, 0, false, "Lote recebido com sucesso"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = component();
        // Three retries are more than the one 105 in the replies calls for, so the asynchronous
        // case ends with its second query.
        c->Configuracoes().WebServices().SetTentativas(3);
        c->Configuracoes().WebServices().SetIntervaloTentativas(1000);
        NotaFiscal& n = signedNote(*c);
        const std::string prot = protNFe(n.GetAccessKey(), n.NFe().signature.DigestValue, 100, "Autorizado o uso da NF-e");
        // The receipt ends in 654321, unlike the fixed one in retConsReci(). The checks on nRec
        // below can then tell the number from the reception apart from the one in the later reply.
        const std::string received =
            retEnvi(103, "Lote recebido com sucesso", "<infRec><nRec>351000000654321</nRec><tMed>1</tMed></infRec>");
        auto mock = startMock({{kAut, {k.asyncAnswer ? received : retEnvi(104, "Lote processado", prot)}},
                               {kRet, {retConsReci(105, "Lote em processamento", ""),
                                       retConsReci(104, "Lote processado", prot)}}});
        pointAt(*c, *mock);

        std::string raised;
        // An empty `raised` stands for no exception. Together with the EXPECT_TRUE this separates
        // three outcomes: success, a plain false, which fails the check, and an exception, whose
        // text is compared with the case's.
        try {
            EXPECT_TRUE(c->WebServices().Envia("50", k.sincrono));
        } catch (const dfe::EFscDFeException& e) {
            raised = e.what();
        }
        EXPECT_EQ(raised, k.raised);
        // The recorded headers begin with the request line, so the path of the service can be
        // found in them. Each request adds 1 if it went to the batch-result path and 0 otherwise.
        size_t toResult = 0;
        for (const auto& r : mock->requests())
            toResult += r.headers.find(kRet) != std::string::npos;
        EXPECT_EQ(toResult, k.batchResultCalls);
        EXPECT_EQ(n.GetConfirmed(), k.confirmed);
        if (k.confirmed)
            expectValidAndVerified(testpki::ReadFile(folder + "/nfe/" + n.GetAccessKey() + "-nfe.xml"),
                                   "procNFe_v4.00.xsd");
        // The facade keeps its service objects after the call, even one that ended in an
        // exception, so the receipt of a batch that was not final is still there for the caller.
        const TNFeRecepcao& sub = c->WebServices().Submission;
        if (k.asyncAnswer) {
            EXPECT_EQ(sub.nRec, "351000000654321");
            EXPECT_EQ(sub.Retorno.cStat, 103);
        }
        if (k.sincrono && k.asyncAnswer) {   // the synchronous reply named after its receipt
            EXPECT_TRUE(std::filesystem::exists(folder + "/docs/351000000654321-pro-rec.xml"));
        }
        if (!k.sincrono) {
            // The receipt of the reception, not the 351000000123456 that the batch-result reply
            // carries.
            EXPECT_EQ(c->WebServices().BatchResult.nRec, "351000000654321");
        }
        std::filesystem::remove_all(folder + "/nfe");
        std::filesystem::remove_all(folder + "/docs");
    }
}

// One reply with two protocols, the first authorising and the second rejecting. Each must reach
// its own note by the key. The two services on the same receipt are then compared: BatchResult
// applies the protocols to the notes, ReceiptQuery just reads them.
TEST_F(NFeServices, BatchResultListsTheUnconfirmedNotesAndTheReceiptQueryLeavesThemAlone)
{
    auto c = component();
    NotaFiscal& first = signedNote(*c);
    NotaFiscal& second = c->NotasFiscais().Add();
    fixtures::buildNFCe(second.NFe());
    // The number is part of the key, so a new one gives the second note a key of its own. The Id
    // has to be cleared as well, or the note would keep the one from the fixture. The assertion
    // below stops the test if the keys are equal, since the protocols could not be told apart
    // then.
    second.NFe().ide.nNF = 98766;
    second.NFe().infNFe.Id.clear();
    second.NFe().signature = {};
    second.NFe().infNFeSupl = {};
    second.Sign();
    second.Validate();
    ASSERT_NE(first.GetAccessKey(), second.GetAccessKey());
    const std::string reply = retConsReci(
        104, "Lote processado",
        protNFe(first.GetAccessKey(), first.NFe().signature.DigestValue, 100, "Autorizado o uso da NF-e")
            + protNFe(second.GetAccessKey(), second.NFe().signature.DigestValue, 539,
                      "Rejeição: Duplicidade de NF-e com diferença na Chave de Acesso"));
    auto mock = startMock({{kRet, {reply}}});
    pointAt(*c, *mock);

    // The facade's object works on the notes of the component, so both notes are found without
    // being passed.
    TNFeRetRecepcao& ret = c->WebServices().BatchResult;
    ret.nRec = "351000000123456";
    EXPECT_TRUE(ret.Executar());
    // The query succeeds although one note was rejected, and the message lists the notes that
    // failed, one to a line: the number of the note, "->", the status, "-" and the reason. Here
    // that is note 98766 with 539. The authorised note is not in the list.
    EXPECT_EQ(ret.Mensagem, "Nota(s) não confirmadas:\r\n98766->539-Rejeição: Duplicidade de NF-e com diferença na "
                            "Chave de Acesso\r\n");
    // Protocol number and key of the result are those of the authorised note, not of the rejected
    // one that comes last in the reply.
    EXPECT_EQ(ret.nProt, "135240000012345");
    EXPECT_EQ(ret.chNFe, first.GetAccessKey());
    EXPECT_TRUE(first.GetConfirmed());
    EXPECT_FALSE(second.GetConfirmed());
    EXPECT_EQ(second.GetStatusCode(), 539);
    // The rejected note keeps the protocol values but is not wrapped.
    EXPECT_EQ(second.XmlOriginal().find("<nfeProc"), std::string::npos);
    // Position 38 is just after the XML declaration, as in the synchronous test. The rejected note
    // keeps its signed form, so it is checked against the schema of a bare note and not against
    // that of nfeProc.
    EXPECT_EQ(first.XmlOriginal().find("<nfeProc"), 38u);
    expectValidAndVerified(first.XmlOriginal(), "procNFe_v4.00.xsd");
    expectValidAndVerified(second.XmlOriginal(), "nfe_v4.00.xsd");

    // The receipt query reads the same protocols, query after query, without
    // touching the notes.
    const std::string authorised = first.XmlOriginal();
    // Run twice on one object to show that the list of protocols is replaced and not added to: it
    // must hold two entries after the second query, not four.
    TNFeRecibo& rec = c->WebServices().ReceiptQuery;
    for (int i = 0; i < 2; ++i) {
        rec.nRec = "351000000123456";
        ASSERT_TRUE(rec.Processar()) << rec.Mensagem;
        EXPECT_EQ(rec.Retorno.cStat, 104);
        ASSERT_EQ(rec.BatchReply->ProtDFe.size(), 2u);
        EXPECT_EQ(rec.BatchReply->ProtDFe[1].cStat, 539);
        EXPECT_EQ(first.NFe().procNFe.nProt, "135240000012345");
        EXPECT_EQ(first.XmlOriginal(), authorised);
        EXPECT_EQ(second.GetStatusCode(), 539);
    }
    // One query for the batch result and two for the receipt. The mock was given one text for this
    // path and serves it all three times.
    EXPECT_EQ(mock->requests().size(), 3u);
}

// With Compressed on the batch travels as Base64 text of a gzip stream in an element of another
// name, and the SOAP action changes with it. The reply is handled like that of a plain batch: the
// note is confirmed in the end.
TEST_F(NFeServices, CompressedBatchGoesAsGzipInItsOwnBodyElement)
{
    auto c = component();
    NotaFiscal& n = signedNote(*c);
    auto mock = startMock({{kAut, {retEnvi(104, "Lote processado",
                                           protNFe(n.GetAccessKey(), n.NFe().signature.DigestValue, 100,
                                                   "Autorizado o uso da NF-e"))}}});
    pointAt(*c, *mock);
    TNFeRecepcao& ws = c->WebServices().Submission;
    ws.idLote = "51";
    ws.indSinc = true;
    ws.Compressed = true;
    ASSERT_TRUE(ws.Processar()) << ws.Mensagem;
    const auto received = mock->requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_NE(received[0].headers.find("NFeAutorizacao4/nfeAutorizacaoLoteZIP"), std::string::npos)
        << received[0].headers;
    const std::string& body = received[0].body;
    const size_t a = body.find("<nfeDadosMsgZip");
    ASSERT_NE(a, std::string::npos) << body.substr(0, 400);
    // Goes to the end of the opening tag first, since it may carry attributes such as a namespace;
    // the Base64 text runs from there to the closing tag.
    const size_t from = body.find('>', a) + 1;
    const std::string text = body.substr(from, body.find("</nfeDadosMsgZip>") - from);
    const QByteArray gz = QByteArray::fromBase64(QByteArray::fromStdString(text));
    // RFC 1952: magic, deflate, no flags (no name, comment) and no time stamp.
    ASSERT_GE(gz.size(), 18);
    EXPECT_EQ(gz.left(8).toHex().toStdString(), "1f8b080000000000");
    EXPECT_TRUE(n.GetConfirmed());
}

// Two refusals on one object, one on each side of the send. After a wrong digest the request has
// already gone out and the reply is refused; with the wrong environment the request count must
// stay as it was. The second part also shows that the service can be used again after an
// exception.
TEST_F(NFeServices, RefusalsBeforeAndAfterTheSend)
{
    auto c = component();
    NotaFiscal& n = signedNote(*c);
    // The reply authorises the right key with status 100 but carries a made-up digest. The key
    // alone must not be enough to attach a protocol to a note.
    auto mock = startMock({{kAut, {retEnvi(104, "Lote processado",
                                           protNFe(n.GetAccessKey(), "AAAAAAAAAAAAAAAAAAAAAAAAAAA=", 100,
                                                   "Autorizado o uso da NF-e"))}}});
    pointAt(*c, *mock);
    TNFeRecepcao ws(*c, c->NotasFiscais());
    ws.idLote = "9";
    ws.indSinc = true;
    // A protocol whose digest is not the note's is not attached.
    try {
        ws.Processar();
        // Reached when nothing was raised, which would otherwise let the test pass without
        // checking anything. The same line stands in the other tests that expect an exception.
        ADD_FAILURE() << "nothing raised";
    } catch (const dfe::EFscDFeException& e) {
        EXPECT_NE(std::string(e.what()).find("DigestValue do documento " + n.GetAccessKey() + " não confere."),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(n.NFe().procNFe.nProt, "");
    // The component returns to idle even when the service is left through an exception.
    EXPECT_EQ(c->Status(), 0);

    // A note of the other environment is never sent.
    n.NFe().ide.tpAmb = fscConversao::taProducao;
    // Counted before the call because the first part has already sent a request: the comparison is
    // with this number, not with zero.
    const size_t before = mock->requests().size();
    try {
        ws.Processar();
        ADD_FAILURE() << "nothing raised";
    } catch (const dfe::EFscDFeException& e) {
        EXPECT_NE(std::string(e.what()).find("Ambiente do XML (tpAmb) é diferente do configurado"), std::string::npos);
    }
    EXPECT_EQ(mock->requests().size(), before);
}

// With AjustaAguardaConsultaRet on, the average time in the status reply sets the wait before a
// batch result is queried. The reply gives it in seconds and the setting is in milliseconds, so a
// tMed of 3 gives 3000.
TEST_F(NFeServices, StatusInOperationSetsTheWaitFromTheAverageTime)
{
    const std::string reply = soap("nfeResultMsg", "NFeStatusServico4",
                                   "<retConsStatServ versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                                   "<tpAmb>2</tpAmb><verAplic>SP_NFCE_PL_009_V400</verAplic><cStat>107</cStat>"
                                   "<xMotivo>Serviço em Operação</xMotivo><cUF>35</cUF>"
                                   "<dhRecbto>2024-05-10T14:30:12-03:00</dhRecbto><tMed>3</tMed></retConsStatServ>");
    auto mock = startMock({{kSta, {reply}}});
    auto c = component();
    pointAt(*c, *mock);
    c->Configuracoes().WebServices().AjustaAguardaConsultaRet = true;
    std::vector<int> statuses;
    // The callback is stored in the component itself, so it takes a plain pointer: it does not own
    // the component and cannot run after it is gone.
    TFscNFe* raw = c.get();
    c->OnStatusChange = [&statuses, raw] { statuses.push_back(raw->Status()); };
    TNFeStatusServico ws(*c);
    ASSERT_TRUE(ws.Processar()) << ws.Mensagem;
    EXPECT_EQ(ws.Retorno.cStat, 107);
    // The status service ends its message with a line break, unlike the reception, whose message
    // is the bare reason.
    EXPECT_EQ(ws.Mensagem, "Serviço em Operação\r\n");
    EXPECT_EQ(c->Configuracoes().WebServices().AguardarConsultaRet, 3000u);
    // Two changes and no more: to 1 when the query starts and back to 0 when it ends.
    EXPECT_EQ(statuses, (std::vector<int>{1, 0}));
    const auto received = mock->requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_NE(received[0].body.find("<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                    "<tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>"),
              std::string::npos)
        << received[0].body;
}

// The same reply is read twice, first from an ordinary authoriser and then from one whose host is
// named as the SVRS one. The time must be left alone in the first case and set back by one hour in
// the second.
TEST_F(NFeServices, StatusOfTheSvrsAuthoriserHasItsTimeCorrected)
{
    // The reply says two hours from now; the address is the SVRS authoriser's
    // by the host setting, and no state keeps summer time any more.
    const std::time_t t = std::time(nullptr) + 2 * 3600;
    std::tm local{};
    localtime_r(&t, &local);
    // Twenty characters are needed, 19 for a text such as 2024-03-15T10:31:02 and one for the
    // closing zero. The offset is added when the reply is put together.
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", &local);
    const std::string reply = soap("nfeResultMsg", "NFeStatusServico4",
                                   "<retConsStatServ versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                                   "<tpAmb>2</tpAmb><verAplic>SVRS202401</verAplic><cStat>107</cStat>"
                                   "<xMotivo>Servico em Operacao</xMotivo><cUF>35</cUF><dhRecbto>"
                                   + std::string(when) + "-03:00</dhRecbto><tMed>1</tMed></retConsStatServ>");
    // The case without SVRS is the control: it shows that the hour changes because of the host and
    // not on account of the reply.
    for (const bool svrs : {false, true}) {
        SCOPED_TRACE(svrs ? "SVRS" : "another authoriser");
        auto mock = startMock({{kSta, {reply}}});
        auto c = component();
        pointAt(*c, *mock);
        if (svrs)
            c->Configuracoes().WebServices().HostSVRS = "LOCALHOST";
        TNFeStatusServico ws(*c);
        ASSERT_TRUE(ws.Processar()) << ws.Mensagem;
        const dfe::DateTime& got = ws.Retorno.dhRecbto;
        // Adding 23 and taking the remainder by 24 is one hour back without going below zero: 14
        // becomes 37 % 24 = 13, and 0 becomes 23. The date is not compared, since it changes too
        // when the hour passes midnight.
        EXPECT_EQ(got.hour, (local.tm_hour + (svrs ? 23 : 0)) % 24);
        EXPECT_EQ(got.minute, local.tm_min);
        EXPECT_EQ(got.second, local.tm_sec);
    }
}

// A range of unused numbers is voided, and the signed request and the state's answer are written
// together as one document. The second half uses the same object for two refusals that must not
// reach the mock.
TEST_F(NFeServices, VoidingHomologatedWritesItsProcessedDocument)
{
    const std::string reply = soap(
        "nfeResultMsg", "NFeInutilizacao4",
        "<retInutNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infInut><tpAmb>2</tpAmb>"
        "<verAplic>SP_NFCE_PL_009_V400</verAplic><cStat>102</cStat><xMotivo>Inutilizacao de numero homologado"
        "</xMotivo><cUF>35</cUF><ano>24</ano><CNPJ>11222333000181</CNPJ><mod>65</mod><serie>2</serie>"
        "<nNFIni>10</nNFIni><nNFFin>12</nNFFin><dhRecbto>2024-03-15T10:40:00-03:00</dhRecbto>"
        "<nProt>135240000000777</nProt></infInut></retInutNFe>");
    auto mock = startMock({{kInu, {reply}}});
    auto c = component();
    // component() sets no folder for voidings, so each test that looks for their files gives one.
    c->Configuracoes().Arquivos().PathInu = folder + "/inu";
    pointAt(*c, *mock);
    TNFeInutilizacao ws(*c);
    ws.CNPJ = fixtures::kCnpjEmit;
    ws.mod = 65;
    ws.serie = 2;
    ws.ano = 2024;
    ws.nNFIni = 10;
    ws.nNFFin = 12;
    ws.SetXJust("Numeracao pulada por falha do sistema");
    ASSERT_TRUE(ws.Processar()) << ws.Mensagem;
    // The Id is put together from the fields at fixed widths: 35 for the state, 24 from the year
    // 2024, the 14 digits of the CNPJ, 65, the series as 002, then 000000010 and 000000012. A
    // padding error would show here as a shift of the digits.
    EXPECT_EQ(ws.Id, "ID35241122233300018165002000000010000000012");
    EXPECT_EQ(ws.Retorno.nProt, "135240000000777");
    // The file name is the Id without its two letters, followed by the kind of document.
    EXPECT_EQ(ws.FileName, folder + "/inu/35241122233300018165002000000010000000012-procInutNFe.xml");
    EXPECT_EQ(testpki::ReadFile(ws.FileName), ws.ProcInutXml);
    // Here the signature covers infInut, so this element is named in place of the default infNFe.
    expectValidAndVerified(ws.ProcInutXml, "procInutNFe_v4.00.xsd", "infInut");

    // Refusals before anything is sent.
    const size_t sent = mock->requests().size();
    EXPECT_THROW(ws.SetXJust("curta"), dfe::EFscDFeException);
    // A valid reason is set again after the refused one, so that the model is the one thing wrong
    // in the call below and the message can be compared word for word.
    ws.SetXJust("Numeracao pulada por falha do sistema");
    ws.mod = 59;
    try {
        ws.Processar();
        ADD_FAILURE() << "nothing raised";
    } catch (const dfe::EFscDFeException& e) {
        EXPECT_STREQ(e.what(), "Modelo Inválido: 59");
    }
    EXPECT_EQ(mock->requests().size(), sent);
}

// Inutiliza() takes everything in one call and raises when the voiding does not succeed. The cases
// separate three outcomes: homologated, refused by the state, and refused before the send because
// of the document number.
TEST_F(NFeServices, VoidingThroughTheFacade)
{
    // Builds the reply with the parts that differ between cases. `number` is the whole nProt
    // element or empty: a refused voiding has no protocol number.
    auto replyOf = [](int cStat, const std::string& motivo, const std::string& doc, const std::string& number) {
        return soap("nfeResultMsg", "NFeInutilizacao4",
                    "<retInutNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infInut><tpAmb>2</tpAmb>"
                    "<verAplic>SP_NFCE_PL_009_V400</verAplic><cStat>"
                        + std::to_string(cStat) + "</cStat><xMotivo>" + motivo + "</xMotivo><cUF>35</cUF><ano>24</ano>"
                        + doc + "<mod>65</mod><serie>2</serie><nNFIni>10</nNFIni><nNFFin>12</nNFFin>"
                          "<dhRecbto>2024-03-15T10:40:00-03:00</dhRecbto>"
                        + number + "</infInut></retInutNFe>");
    };
    struct Case {
        std::string name, cnpj;
        int cStat;
        std::string motivo, raised;
        // `sent` says whether a request reaches the mock and `written` whether the processed
        // document is on disk. They are true together in all four cases, also for the range that
        // the state refused.
        bool sent, written;
    };
    const std::string cnpjTag = "<CNPJ>" + fixtures::kCnpjEmit + "</CNPJ>";
    const Case cases[] = {
        {"a CNPJ written with dots, slash and dash", "11.222.333/0001-81", 102, "Inutilizacao de numero homologado",
         "", true, true},
        // The state refused the range: the processed document is kept all the same.
        {"a duplicated voiding", fixtures::kCnpjEmit, 563,
         "Rejeicao: Ja existe pedido de inutilizacao com a mesma faixa de inutilizacao",
         "Rejeicao: Ja existe pedido de inutilizacao com a mesma faixa de inutilizacao", true, true},
        {"an invalid CNPJ", "11.222.333/0001-80", 102, "", "CNPJ: 11222333000180, inválido.", false, false},
        {"an invalid CPF", "529.982.247-26", 102, "", "CNPJ: 52998224726, inválido.", false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Every case has a reply ready, even the two that must not send. If one of them did, it
        // would get a proper answer and the count of requests would show it.
        auto mock = startMock(
            {{kInu, {replyOf(k.cStat, k.motivo, cnpjTag, k.cStat == 102 ? "<nProt>135240000000777</nProt>" : "")}}});
        auto c = component();
        c->Configuracoes().Arquivos().PathInu = folder + "/inu";
        pointAt(*c, *mock);
        std::string raised;
        try {
            // After the CNPJ and the reason come year, model, series, first and last number. The
            // file name expected below is built from the same values, so two of them in the wrong
            // order would be noticed.
            c->WebServices().Inutiliza(k.cnpj, "Numeracao pulada por falha do sistema", 2024, 65, 2, 10, 12);
        } catch (const dfe::EFscDFeException& e) {
            raised = e.what();
        }
        EXPECT_EQ(raised, k.raised);
        EXPECT_EQ(mock->requests().size(), k.sent ? 1u : 0u);
        // The digits of the CNPJ stand in the name without punctuation, whichever way the caller
        // wrote them: the first case passes 11.222.333/0001-81 and the second the bare digits.
        const std::string file = folder + "/inu/35241122233300018165002000000010000000012-procInutNFe.xml";
        EXPECT_EQ(std::filesystem::exists(file), k.written);
        if (k.written) {
            // The result stays in the facade's object after Inutiliza() has raised, so status and
            // document can still be read for the refused range.
            const TNFeInutilizacao& v = c->WebServices().Voiding;
            EXPECT_EQ(v.Retorno.cStat, k.cStat);
            EXPECT_EQ(testpki::ReadFile(file), v.ProcInutXml);
            expectValidAndVerified(v.ProcInutXml, "procInutNFe_v4.00.xsd", "infInut");
        }
        // All cases lead to the same file name. Without this a case that must write nothing would
        // find the file of an earlier one.
        std::filesystem::remove_all(folder + "/inu");
    }
}

TEST_F(NFeServices, EventsAreRoutedByTheirType)
{
    // The recipient's awareness of a supplier's NF-e goes to the national
    // environment; a cancellation to the state of the key.
    const std::string supplierKey = "35240311444777000161550010000001231000001235";
    const std::string reply = soap(
        "nfeResultMsg", "NFeRecepcaoEvento4",
        "<retEnvEvento versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><idLote>1</idLote>"
        "<tpAmb>2</tpAmb><verAplic>AN_1.0</verAplic><cOrgao>91</cOrgao><cStat>128</cStat>"
        "<xMotivo>Lote de Evento Processado</xMotivo><retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb>"
        "<verAplic>AN_1.0</verAplic><cOrgao>91</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a "
        "NF-e</xMotivo><chNFe>" + supplierKey + "</chNFe><tpEvento>210210</tpEvento><nSeqEvento>1</nSeqEvento>"
        "<dhRegEvento>2024-03-15T11:00:00-03:00</dhRegEvento><nProt>891240000000001</nProt></infEvento>"
        "</retEvento></retEnvEvento>");
    // Each route has its own path on the mock, both with the same reply, so the one thing that can
    // differ is the path in the recorded request.
    auto mock = startMock({{"/an", {reply}}, {kEve, {reply}}});
    auto c = component();
    c->Configuracoes().Arquivos().PathEvento = folder + "/eventos";
    // The key of the supplier's note has 55 at positions 20 and 21, the model, while the component
    // is set up for model 65. The parameters offer an address for the national environment and for
    // the state under both models, so a wrong choice would still reach the mock and be seen.
    c->Configuracoes().WebServices().Params = {"[NFe_AN_H]", "RecepcaoEvento_4.00=" + mock->url("/an"),
                                               "[NFe_SP_H]", "RecepcaoEvento_4.00=" + mock->url(kEve),
                                               "[NFCe_SP_H]", "RecepcaoEvento_4.00=" + mock->url(kEve)};
    c->LoadServiceParams(false);

    auto& ev = c->EventoNFe().Evento.emplace_back().InfEvento;
    ev.cOrgao = 91;
    ev.tpAmb = fscConversao::taHomologacao;
    ev.CNPJ = fixtures::kCnpjEmit;
    ev.chNFe = supplierKey;
    ev.dhEvento = dfe::DateTime(2024, 3, 15, 10, 59, 0);
    ev.tpEvento = fscConversao::teManifDestCiencia;
    ev.nSeqEvento = 1;
    // The facade's object sends the events held by the component, which is why the event was added
    // to EventoNFe() and is not passed here.
    TNFeEnvEvento& ws = c->WebServices().EventSending;
    ws.idLote = 1;
    ASSERT_TRUE(ws.Processar()) << ws.Mensagem;
    auto received = mock->requests();
    ASSERT_EQ(received.size(), 1u);
    // The space after the path is part of the search: it makes sure that the path ends there.
    EXPECT_NE(received[0].headers.find("POST /an "), std::string::npos) << received[0].headers;
    EXPECT_EQ(ws.Resultados.at(0).cStat, 135);

    // A type that has no schema is refused before anything is sent.
    ev.tpEvento = fscConversao::teRegistroPassagem;
    try {
        ws.Processar();
        ADD_FAILURE() << "nothing raised";
    } catch (const dfe::EFscDFeException& e) {
        EXPECT_STREQ(e.what(), "Falha na validação da Mensagem do Evento: Schema do Evento não foi definido");
    }
    // Still the one request of the first half: the second event was refused while its message was
    // being checked.
    EXPECT_EQ(mock->requests().size(), 1u);
}

// The service is given an event list of the test's own and not the component's. It signs the
// event, sends it, and writes request and answer together as one document in the events folder.
TEST_F(NFeServices, CancellationEventRegisteredWritesItsProcessedEvent)
{
    auto c = component();
    NotaFiscal& n = signedNote(*c);
    const std::string key = n.GetAccessKey();
    auto mock = startMock({{kEve, {cancellationRegistered(key, "1234567890")}}});
    pointAt(*c, *mock);
    // Set after pointAt(), which is fine: pointAt() replaces the addresses and leaves the folders
    // alone.
    c->Configuracoes().Arquivos().PathEvento = folder + "/eventos";

    fscEventoNFe::TEventoNFe eventos;
    // Kept as a reference, because the service fills in the Id on the caller's list while sending,
    // and the check below reads it from here.
    const fscEventoNFe::TInfEvento& ev = addCancellation(eventos, key);

    TNFeEnvEvento ws(*c, eventos);
    ws.idLote = 1234567890;
    ASSERT_TRUE(ws.Processar()) << ws.Mensagem;
    // 128 belongs to the batch, and the 135 below to its single event. A batch that was processed
    // says nothing yet about whether an event was registered, so both are checked.
    EXPECT_EQ(ws.cStat, 128);
    ASSERT_EQ(ws.Resultados.size(), 1u);
    const auto& r = ws.Resultados[0];
    EXPECT_EQ(r.cStat, 135);
    EXPECT_EQ(r.nProt, "135240000099999");
    EXPECT_EQ(ev.Id, "ID110111" + key + "01");
    // The Id without its first two letters, then the kind of document, in the same way as for a
    // voiding.
    EXPECT_EQ(r.FileName, folder + "/eventos/110111" + key + "01-procEventoNFe.xml");
    const std::string proc = testpki::ReadFile(r.FileName);
    expectValidAndVerified(proc, "procEventoCancNFe_v1.00.xsd", "infEvento");
}

// Both kinds of batch share the rule of 1 to 15 digits, but an event batch has a number and a note
// batch a text. The text can also be wrong by a letter or by being empty, and must go out just as
// it was given.
TEST_F(NFeServices, BatchNumbersGoOutAsGivenUpToFifteenDigits)
{
    auto c = component();
    NotaFiscal& n = signedNote(*c);
    const std::string key = n.GetAccessKey();
    struct EventCase {
        long long lote;
        bool sent;
    };
    // The first value is above 2147483647, the largest signed 32-bit number, and would come out
    // changed if it were held in such a type on the way. The next two are on either side of the
    // limit of fifteen digits.
    const EventCase events[] = {
        {3000000000LL, true},        // beyond 32 bits
        {999999999999999LL, true},   // fifteen digits
        {1000000000000000LL, false}, // sixteen
        {-1, false},
    };
    for (const EventCase& k : events) {
        SCOPED_TRACE(k.lote);
        const std::string lote = std::to_string(k.lote);
        // The reply repeats the number of the request, so the check on EventReply also covers
        // reading a long number back.
        auto mock = startMock({{kEve, {cancellationRegistered(key, lote)}}});
        pointAt(*c, *mock);
        c->Configuracoes().Arquivos().PathEvento = folder + "/eventos";
        // A new list for each number, so that every batch holds exactly one event and nothing from
        // the previous turn.
        fscEventoNFe::TEventoNFe eventos;
        addCancellation(eventos, key);
        TNFeEnvEvento ws(*c, eventos);
        ws.idLote = k.lote;
        std::string raised;
        try {
            EXPECT_TRUE(ws.Processar()) << ws.Mensagem;
        } catch (const dfe::EFscDFeException& e) {
            raised = e.what();
        }
        const auto received = mock->requests();
        // A fatal check, because received[0] is read below for the cases that are sent.
        ASSERT_EQ(received.size(), k.sent ? 1u : 0u) << raised;
        if (k.sent) {
            EXPECT_NE(received[0].body.find("<idLote>" + lote + "</idLote>"), std::string::npos);
            EXPECT_EQ(eventos.idLote, k.lote);
            EXPECT_EQ(ws.EventReply->idLote, k.lote);
            EXPECT_TRUE(std::filesystem::exists(folder + "/eventos/" + lote + "-ped-eve.xml"));
        } else {
            // The text of the message is not fixed for events; it just has to name the field at
            // fault.
            EXPECT_NE(raised.find("idLote"), std::string::npos) << raised;
        }
    }

    // The batch of notes: digits only, 1 to 15 of them.
    const std::string protocol = protNFe(key, n.NFe().signature.DigestValue, 100, "Autorizado o uso da NF-e");
    struct NoteCase {
        const char* lote;
        bool sent;
    };
    // Fifteen digits pass and sixteen do not; a letter or an empty text is refused too. Being
    // text, the number is repeated in the error in quotes, so that the empty one can be seen as
    // "".
    const NoteCase notes[] = {{"3000000000", true}, {"999999999999999", true}, {"1000000000000000", false},
                              {"12A", false},       {"", false}};
    for (const NoteCase& k : notes) {
        SCOPED_TRACE(k.lote);
        auto mock = startMock({{kAut, {retEnvi(104, "Lote processado", protocol)}}});
        pointAt(*c, *mock);
        TNFeRecepcao ws(*c, c->NotasFiscais());
        ws.idLote = k.lote;
        ws.indSinc = true;
        std::string raised;
        try {
            ws.Processar();
        } catch (const dfe::EFscDFeException& e) {
            raised = e.what();
        }
        const auto received = mock->requests();
        ASSERT_EQ(received.size(), k.sent ? 1u : 0u) << raised;
        if (k.sent)
            EXPECT_NE(received[0].body.find(std::string("<idLote>") + k.lote + "</idLote>"), std::string::npos);
        else
            EXPECT_EQ(raised, std::string("Número do lote inválido: \"") + k.lote + "\" (de 1 a 15 dígitos)");
    }
}

// A note whose reply never arrived can still be completed: the query by key brings the protocol,
// and the note is wrapped and saved just as after a normal submission.
TEST_F(NFeServices, ProtocolQueryAttachesTheAuthorisation)
{
    auto c = component();
    NotaFiscal& n = signedNote(*c);
    const std::string key = n.GetAccessKey();
    const std::string reply = soap(
        "nfeResultMsg", "NFeConsultaProtocolo4",
        "<retConsSitNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
        "<verAplic>SP_NFCE_PL_009_V400</verAplic><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
        "<cUF>35</cUF><dhRecbto>2024-03-15T10:45:00-03:00</dhRecbto><chNFe>" + key + "</chNFe>"
        + protNFe(key, n.NFe().signature.DigestValue, 100, "Autorizado o uso da NF-e") + "</retConsSitNFe>");
    auto mock = startMock({{kSit, {reply}}});
    pointAt(*c, *mock);

    TNFeConsulta ws(*c, c->NotasFiscais());
    // A key has 44 digits. With the last one cut off it is refused as it is set, before any
    // request is made.
    EXPECT_THROW(ws.SetChNFe(key.substr(0, 43)), dfe::EFscDFeException);
    ws.SetChNFe(key);
    ASSERT_TRUE(ws.Processar()) << ws.Mensagem;
    EXPECT_EQ(ws.nProt, "135240000012345");
    EXPECT_TRUE(n.GetConfirmed());
    expectValidAndVerified(n.XmlOriginal(), "procNFe_v4.00.xsd");
    EXPECT_EQ(testpki::ReadFile(folder + "/nfe/" + key + "-nfe.xml"), n.XmlOriginal());
}

// Enviar() is given notes that were not signed beforehand, so signing, validation and sending all
// happen in it. The first part stops at validation, the second at the network, after which the
// note is issued again in offline form.
TEST_F(NFeServices, ComponentSendsOnlyValidNotesAndGoesOfflineWhenTheAuthorityIsSilent)
{
    // A note that fails the schema is never sent; the error names the element.
    {
        // The block ends the life of this mock and component before the second part, which uses
        // the same names.
        auto mock = startMock({{kAut, {retEnvi(104, "Lote processado", "")}}});
        auto c = component();
        pointAt(*c, *mock);
        NotaFiscal& n = c->NotasFiscais().Add();
        fixtures::buildNFCe(n.NFe());
        n.NFe().signature = {};
        n.NFe().infNFeSupl = {};
        n.NFe().ide.natOp.clear();   // required by the layout
        try {
            c->Enviar("1", false, true);
            ADD_FAILURE() << "nothing raised";
        } catch (const dfe::EFscNFeException& e) {
            EXPECT_NE(std::string(e.what()).find("natOp"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(mock->requests().empty());
    }

    // Silent authority: the send fails within the time-out; the note is made
    // again in offline contingency, with a key and a QR code of that form.
    MockSefaz::Options o;
    // The options are filled in by hand and not by startMock(), since a silent mock has no replies
    // to write. It still takes the connection with the same certificates, so that the failure is
    // the missing answer and not the handshake.
    o.server = server;
    o.clientCaPem = client.caPem;
    o.silent = true;
    MockSefaz mock(o);
    auto c = component();
    // The test lasts at least as long as the time-out, so it is cut from 5000 to 1500.
    c->Configuracoes().WebServices().SetTimeOut(1500);
    pointAt(*c, mock);
    NotaFiscal& n = c->NotasFiscais().Add();
    fixtures::buildNFCe(n.NFe());
    n.NFe().signature = {};
    n.NFe().infNFeSupl = {};
    EXPECT_THROW(c->Enviar("2", false, true), dfe::EFscDFeException);
    EXPECT_EQ(c->Status(), 0);
    EXPECT_FALSE(n.GetConfirmed());
    // Taken as a copy before the note is changed, to compare the two keys below.
    const std::string onlineKey = n.GetAccessKey();
    // In a key, 34 digits come before the type of issue: 2 for the state, 4 for year and month, 14
    // for the CNPJ, 2 for the model, 3 for the series and 9 for the number. Position 34, counted
    // from zero, is therefore the type: 1 for a normal note and 9 for an offline one.
    EXPECT_EQ(onlineKey[34], '1');

    auto& ide = n.NFe().ide;
    // Offline issue needs three fields together: the type, the time at which contingency began and
    // the reason for it.
    ide.tpEmis = fscConversao::teOffLine;
    ide.dhCont = dfe::DateTime(2024, 3, 15, 10, 31, 0);
    ide.xJust = "Falha de comunicacao com a SEFAZ";
    // Changing tpEmis changes the key, so the old Id and the old signature must go before signing.
    // Otherwise the note would keep a key that says normal issue.
    n.NFe().infNFe.Id.clear();
    n.NFe().signature = {};
    n.Sign();
    n.Validate();
    const std::string key = n.GetAccessKey();
    EXPECT_EQ(key[34], '9');
    // State, month, CNPJ, model, series and number are the same: it is the same note issued in
    // another way.
    EXPECT_EQ(key.substr(0, 34), onlineKey.substr(0, 34));
    const std::string& xml = n.XmlAssinado();
    EXPECT_NE(xml.find("<tpEmis>9</tpEmis>"), std::string::npos);
    EXPECT_NE(xml.find("<dhCont>2024-03-15T10:31:00-03:00</dhCont>"), std::string::npos);
    // The QR code carries the digest as the hexadecimal codes of its Base64 characters, not of the
    // bytes they stand for: the character A becomes 41. A digest text of 28 characters therefore
    // gives 56 digits. Going through unsigned char keeps each code at two digits, and the buffer
    // has room for those and the closing zero.
    const std::string digestHex = [&] {
        std::string h;
        for (unsigned char ch : n.NFe().signature.DigestValue) {
            char b[3];
            std::snprintf(b, sizeof b, "%02x", ch);
            h += b;
        }
        return h;
    }();
    // The offline form of the code has more fields than the online one. After the key come version
    // 2, environment 2, the day of issue 15, the total with two decimals, the digest in
    // hexadecimal and the number of the CSC. The search stops at the bar after it, as what follows
    // is not computed here.
    EXPECT_NE(xml.find("?p=" + key + "|2|2|15|" + n.NFe().total.ICMSTot.vNF.toDecimalString(2).toStdString() + "|"
                       + digestHex + "|1|"),
              std::string::npos)
        << xml.substr(xml.find("<qrCode>"), 300);
    expectValidAndVerified(xml, "nfe_v4.00.xsd");
}

// EnviarEvento() fills the gaps of an event from the notes that are loaded. A key that matches
// none of them is an error; an empty key means the first note.
TEST_F(NFeServices, ComponentEventsAreCompletedFromTheLoadedNotes)
{
    auto c = component();
    NotaFiscal& n = signedNote(*c);
    // Put in by hand because the note was never sent in this test, and the cancellation takes its
    // protocol number from here.
    n.NFe().procNFe.nProt = "135240000012345";
    auto& ev = c->EventoNFe().Evento.emplace_back().InfEvento;
    // A key of the right form and length that belongs to no loaded note, so that the lookup is
    // what fails. The message must name this key.
    ev.chNFe = "35240311222333000181650020000987651999999990";
    ev.tpEvento = fscConversao::teCancelamento;
    ev.dhEvento = dfe::DateTime(2024, 3, 15, 10, 59, 0);
    ev.detEvento.xJust = "Venda cancelada a pedido do cliente";
    try {
        c->EnviarEvento(1234567890);
        ADD_FAILURE() << "nothing raised";
    } catch (const dfe::EFscDFeException& e) {
        EXPECT_NE(std::string(e.what()).find("Não existe NFe com a chave [" + ev.chNFe + "] carregada"),
                  std::string::npos)
            << e.what();
    }

    // With an empty key the first note gives key, CNPJ and protocol.
    const std::string reply = soap(
        "nfeResultMsg", "NFeRecepcaoEvento4",
        "<retEnvEvento versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><idLote>1234567890</idLote>"
        "<tpAmb>2</tpAmb><verAplic>SP</verAplic><cOrgao>35</cOrgao><cStat>128</cStat><xMotivo>Lote de Evento "
        "Processado</xMotivo><retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
        "<cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>"
            + n.GetAccessKey()
            + "</chNFe><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>2024-03-15T11:00:00-03:00"
              "</dhRegEvento><nProt>135240000099999</nProt></infEvento></retEvento></retEnvEvento>");
    auto mock = startMock({{kEve, {reply}}});
    pointAt(*c, *mock);
    c->Configuracoes().Arquivos().PathEvento = folder + "/eventos";
    // The event stayed in the list after the failed call, and `ev` still refers to it. Clearing
    // the key is all it takes to try again.
    ev.chNFe.clear();
    ASSERT_TRUE(c->EnviarEvento(1234567890));
    EXPECT_EQ(ev.chNFe, n.GetAccessKey());
    // The sequence number was never set in this test, so the 1 comes from the component, like the
    // key and the protocol number.
    EXPECT_EQ(ev.nSeqEvento, 1);
    EXPECT_EQ(ev.detEvento.nProt, "135240000012345");
    EXPECT_EQ(c->WebServices().EventSending.Resultados.at(0).cStat, 135);
    const auto received = mock->requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_NE(received[0].body.find("<CNPJ>" + fixtures::kCnpjEmit + "</CNPJ>"), std::string::npos);
}

// Two services that differ from the rest: the registry query goes to the state being asked about,
// with a body of its own shape, and the CSC service must leave no file behind.
TEST_F(NFeServices, RegistryQueryAndCscAdministration)
{
    const std::string cad = soap(
        "nfeResultMsg", "CadConsultaCadastro4",
        "<retConsCad versao=\"2.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infCons><verAplic>SP</verAplic>"
        "<cStat>111</cStat><xMotivo>Consulta cadastro com uma ocorrência</xMotivo><UF>MT</UF>"
        "<CNPJ>11222333000181</CNPJ><dhCons>2024-03-15T10:00:00-04:00</dhCons><cUF>51</cUF><infCad>"
        "<IE>131234565</IE><CNPJ>11222333000181</CNPJ><UF>MT</UF><cSit>1</cSit><indCredNFe>1</indCredNFe>"
        "<indCredCTe>4</indCredCTe><xNome>EMPRESA TESTE LTDA</xNome></infCad></infCons></retConsCad>");
    const std::string csc = soap(
        "cscNFCeResult", "CscNFCe",
        "<retAdmCscNFCe versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
        "<indOp>1</indOp><cStat>150</cStat><xMotivo>Consulta realizada com sucesso</xMotivo><dadosCsc>"
        "<idCsc>000001</idCsc><codigoCsc>0123456789ABCDEF0123456789ABCDEF</codigoCsc></dadosCsc>"
        "</retAdmCscNFCe>");
    auto mock = startMock({{"/cad", {cad}}, {"/csc", {csc}}});
    auto c = component();
    // Saving the messages of the services is turned on here on purpose: the check at the end, that
    // the CSC service wrote nothing, would say little with it off.
    c->Configuracoes().WebServices().Salvar = true;
    // The registry address stands under Mato Grosso though the component is set up for São Paulo:
    // the section follows the UF of the query. The CSC service stays with the configured state.
    c->Configuracoes().WebServices().Params = {"[NFCe_MT_H]", "NfeConsultaCadastro_4.00=" + mock->url("/cad"),
                                               "[NFCe_SP_H]", "AdministrarCSCNFCe_1.00=" + mock->url("/csc")};
    c->LoadServiceParams(false);

    TNFeConsultaCadastro& reg = c->WebServices().RegistryQuery;
    reg.UF = "MT";
    reg.CNPJ = fixtures::kCnpjEmit;
    ASSERT_TRUE(reg.Processar()) << reg.Mensagem;
    EXPECT_EQ(reg.RegistryReply->cStat, 111);
    auto received = mock->requests();
    ASSERT_EQ(received.size(), 1u);
    // Mato Grosso takes version 2.00 in its own body element, wrapped.
    EXPECT_NE(received[0].body.find("<consultaCadastro xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/"
                                    "CadConsultaCadastro4\"><nfeDadosMsg><ConsCad "),
              std::string::npos)
        << received[0].body;
    EXPECT_NE(received[0].body.find("versao=\"2.00\""), std::string::npos);

    // The CSC service writes no file: its messages carry the secret.
    std::filesystem::remove_all(folder + "/docs");
    TAdministrarCSCNFCe& adm = c->WebServices().CscAdministration;
    // The service takes the first eight digits of the CNPJ, 11222333, which all branches of a
    // company share.
    adm.raizCNPJ = fixtures::kCnpjEmit.substr(0, 8);
    adm.indOp = fscConversao::ioConsultaCSC;
    ASSERT_TRUE(adm.Processar()) << adm.Mensagem;
    ASSERT_EQ(adm.CscReply->dadosCsc.size(), 1u);
    // The reply writes the number as 000001 and it is read as an integer, so the leading zeros are
    // gone.
    EXPECT_EQ(adm.CscReply->dadosCsc[0].idCsc, 1);
    // The folder was removed just before the call, so any message saved there would have created
    // it again.
    EXPECT_FALSE(std::filesystem::exists(folder + "/docs"));
}

// The reply brings two packed documents, a note summary and an event summary. Both are unpacked
// and named, but whether each one is written depends on a different setting.
TEST_F(NFeServices, DistributionSavesNotesAndEventsByTheSettings)
{
    // A note summary and an event summary of a supplier (gzip + Base64).
    const std::string reply = soap(
        "nfeDistDFeInteresseResult", "NFeDistribuicaoDFe",
        "<retDistDFeInt versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
        "<verAplic>1.5.11</verAplic><cStat>138</cStat><xMotivo>Documento localizado</xMotivo>"
        "<dhResp>2024-03-15T10:00:00-03:00</dhResp><ultNSU>000000000000002</ultNSU><maxNSU>000000000000002</maxNSU>"
        "<loteDistDFeInt><docZip NSU=\"000000000000001\" schema=\"resNFe_v1.01.xsd\">"
        "H4sIAAAAAAACA3VRXYuDMBD8K+J7zUbjScsaKK3CHYctVu7d2ngKfqGh9uffaq4PPbglZHcnMzuwwVFNSaysR9t0U2hXWg87xuZ5doZ+1HlT1lORN07dlc51ZF2pbOuuxinvQ5s7wG2JRUV66fmuAI9zIUQQBADA37jvU4I1uOvxZ+EjMxo8JOcP+apBtoL4SPpWyfiUJtEhOp5SK4suWWR9Zsc9MvOI7xGJAYQrtkBTkBGAtypqa+mCKzbgbThksN0B0KGWbmSGgHpIYkl2a8b70vjgLISlxlv9/ZU3cv9/hDTKkMgzVcVV939t+YvtLwe789hrydeNmZ1QIDMwFpdaL8sh5FkiM58kfwCBc0BVrQEAAA=="
        "</docZip><docZip NSU=\"000000000000002\" schema=\"resEvento_v1.01.xsd\">"
        "H4sIAAAAAAACA2VQ0W7CIBT9FdN3y72Urpm58mLmgw/OzP0AMrqaVOgosX7+ENtmZjcEzjkcuAfIm/7tamxwi9ultf06a0LoVowNw5B3zgfV1udeqzY/2zo/eWZrky2uxvfKrTPMATNJ+t1/KyeLktgIabM/7CSiEKKqKgDAFySWRNLNfmuimQsonh1lGRdIhbzACdyvTWfoq3lklRy4WEKxRPyE1xVAHJHGmdjsodCNCBEQY/9ZIHs0P9MmsT+MbiPYKKtNqy53QmxSY4IPo0//E+BTgtFD9uBdkJjemorHiv2STGz+e/kLjx6v+ocBAAA="
        "</docZip></loteDistDFeInt></retDistDFeInt>");
    auto mock = startMock({{"/dist", {reply}}});
    auto c = component();
    // Distribution is a national service, so its address goes under the AN section, here with the
    // model the component is configured for.
    c->Configuracoes().WebServices().Params = {"[NFCe_AN_H]", "NFeDistribuicaoDFe_1.01=" + mock->url("/dist")};
    c->LoadServiceParams(false);
    c->Configuracoes().Arquivos().DownloadDFe.PathDownload = folder + "/download";
    c->Configuracoes().Arquivos().PathEvento = folder + "/eventos";

    TDistribuicaoDFe& ws = c->WebServices().Distribution;
    ws.cUFAutor = 35;
    ws.CNPJCPF = fixtures::kCnpjEmit;
    ws.ultNSU = "000000000000000";
    ASSERT_TRUE(ws.Processar()) << ws.Mensagem;
    const std::string key = "35240311444777000161550010000001231000001235";
    // The names come in the order of the reply and take in the event, though the check below shows
    // that its file is not there. A name in this list is therefore no proof that a file was
    // written.
    EXPECT_EQ(ws.FileNames, (std::vector<std::string>{key + "-resNFe.xml", "110111" + key + "01-resEventoNFe.xml"}));
    // Events are written only with SalvarEvento on.
    EXPECT_TRUE(std::filesystem::exists(folder + "/download/" + key + "-resNFe.xml"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/eventos/110111" + key + "01-resEventoNFe.xml"));
    const auto received = mock->requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_NE(received[0].body.find("<nfeDistDFeInteresse xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/"
                                    "NFeDistribuicaoDFe\"><nfeDadosMsg><distDFeInt"),
              std::string::npos)
        << received[0].body;
}

// The counterpart of the summaries: whole documents, with the saving of events turned on. The note
// is packed here from one just signed, so that its signature can still be verified after unpacking
// and writing.
TEST_F(NFeServices, DistributionSavesCompleteNotesAndEvents)
{
    // A complete note and a complete event, packed as the national
    // environment does (gzip + Base64).
    auto c = component();
    NotaFiscal& n = signedNote(*c);
    const std::string key = n.GetAccessKey();
    std::string signedBody = n.XmlAssinado();
    // The XML declaration may stand at the very start of a document and nowhere else, so it is cut
    // off before the note goes inside nfeProc. The 2 is the length of "?>".
    signedBody = signedBody.substr(signedBody.find("?>") + 2);
    // The text of the signed note goes in untouched; building it again from the model could break
    // the signature. The protocol has no namespace of its own and takes that of nfeProc.
    const std::string procNFe = "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">" + signedBody
                                + protNFe(key, n.NFe().signature.DigestValue, 100, "Autorizado o uso da NF-e")
                                + "</nfeProc>";
    const std::string procEvento =
        "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><evento versao=\"1.00\">"
        "<infEvento Id=\"ID110111" + key + "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>" + fixtures::kCnpjEmit
        + "</CNPJ><chNFe>" + key + "</chNFe><dhEvento>2024-03-15T10:59:00-03:00</dhEvento><tpEvento>110111"
          "</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>"
          "Cancelamento</descEvento><nProt>135240000012345</nProt><xJust>Venda cancelada a pedido do cliente"
          "</xJust></detEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb>"
          "<verAplic>SP</verAplic><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a "
          "NF-e</xMotivo><chNFe>" + key + "</chNFe><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>"
          "<dhRegEvento>2024-03-15T11:00:00-03:00</dhRegEvento><nProt>135240000099999</nProt></infEvento>"
          "</retEvento></procEventoNFe>";
    // Packs a text as docZip content. With -n gzip leaves out the file name and time, and with -w0
    // base64 writes a single line. The line ends that may follow the output are removed so that
    // the element holds just the Base64 text. The same file is used for each call, which works
    // because the output is read before the next one.
    auto packed = [&](const std::string& xml) {
        const std::string file = folder + "/doc.xml";
        testpki::WriteFile(file, xml);
        std::string out;
        EXPECT_EQ(testpki::Run("gzip -nc " + file + " | base64 -w0", &out), 0);
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
            out.pop_back();
        return out;
    };
    const std::string reply = soap(
        "nfeDistDFeInteresseResult", "NFeDistribuicaoDFe",
        "<retDistDFeInt versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
        "<verAplic>1.5.11</verAplic><cStat>138</cStat><xMotivo>Documento localizado</xMotivo>"
        "<dhResp>2024-03-15T10:00:00-03:00</dhResp><ultNSU>000000000000004</ultNSU><maxNSU>000000000000004</maxNSU>"
        "<loteDistDFeInt><docZip NSU=\"000000000000003\" schema=\"procNFe_v4.00.xsd\">"
            + packed(procNFe) + "</docZip><docZip NSU=\"000000000000004\" schema=\"procEventoNFe_v1.00.xsd\">"
            + packed(procEvento) + "</docZip></loteDistDFeInt></retDistDFeInt>");
    auto mock = startMock({{"/dist", {reply}}});
    c->Configuracoes().WebServices().Params = {"[NFCe_AN_H]", "NFeDistribuicaoDFe_1.01=" + mock->url("/dist")};
    c->LoadServiceParams(false);
    c->Configuracoes().Arquivos().DownloadDFe.PathDownload = folder + "/download";
    c->Configuracoes().Arquivos().PathEvento = folder + "/eventos";
    // Off in the test with the summaries, where the event was not written; here both documents
    // must reach the disk.
    c->Configuracoes().Arquivos().SalvarEvento = true;

    TDistribuicaoDFe& ws = c->WebServices().Distribution;
    ws.cUFAutor = 35;
    ws.CNPJCPF = fixtures::kCnpjEmit;
    ws.ultNSU = "000000000000002";
    ASSERT_TRUE(ws.Processar()) << ws.Mensagem;
    EXPECT_EQ(ws.FileNames, (std::vector<std::string>{key + "-nfe.xml", "110111" + key + "01-procEventoNFe.xml"}));
    // The folders are searched with all their subfolders, so the check holds wherever below them
    // the files are put. The two path filters keep out the note that signing wrote under nfe,
    // which has the same name as the downloaded one.
    std::vector<std::string> written;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file()
            && (e.path().string().find("/download") != std::string::npos
                || e.path().string().find("/eventos") != std::string::npos))
            written.push_back(e.path().filename().string());
    // The order in which the iterator gives the files is not defined, so the names are sorted. The
    // event comes first, as 110111 sorts before a key that begins with 35.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"110111" + key + "01-procEventoNFe.xml", key + "-nfe.xml"}));
    // The note arrives as it was issued: still valid and signed.
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder + "/download"))
        if (e.path().filename() == key + "-nfe.xml")
            expectValidAndVerified(testpki::ReadFile(e.path().string()), "procNFe_v4.00.xsd");
}

// Address, action and message all come from the caller, so no service parameters are loaded and
// pointAt() is not needed.
TEST_F(NFeServices, GenericSendingPostsTheCallersMessage)
{
    const std::string reply = soap("nfeResultMsg", "NFeStatusServico4",
                                   "<retConsStatServ versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                                   "<tpAmb>2</tpAmb><cStat>107</cStat></retConsStatServ>");
    auto mock = startMock({{"/any", {reply}}});
    auto c = component();
    TNFeEnvioWebService& ws = c->WebServices().GenericSending;
    ws.XMLEnvio = "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                  "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>";
    ws.URLEnvio = mock->url("/any");
    ws.SoapActionEnvio = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4";
    ASSERT_TRUE(ws.Processar());
    // The version is not set by the test: it is taken from the versao attribute of the message.
    EXPECT_EQ(ws.versao, "4.00");
    // The answer is given without its envelope and without the namespace declaration that the
    // reply had, so the text expected here differs from the one served.
    EXPECT_NE(ws.RespostaServico.find("<retConsStatServ versao=\"4.00\"><tpAmb>2</tpAmb>"), std::string::npos)
        << ws.RespostaServico;
    ASSERT_EQ(mock->requests().size(), 1u);
    EXPECT_NE(mock->requests()[0].body.find(ws.XMLEnvio), std::string::npos);
}

// The reply holds both the authorisation and the cancelling event, each with its own protocol
// number. Where each number ends up is checked twice: with the default settings the note keeps its
// authorisation, and with AtualizarXMLCancelado on it takes the cancellation.
TEST_F(NFeServices, ProtocolQueryOfACancelledNoteKeepsTheEvents)
{
    auto c = component();
    NotaFiscal& n = signedNote(*c);
    const std::string key = n.GetAccessKey();
    // The event has no namespace declaration, since it is placed inside retConsSitNFe, whose
    // default namespace it takes.
    const std::string event =
        "<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID110111" + key + "01\">"
        "<cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>" + fixtures::kCnpjEmit + "</CNPJ><chNFe>" + key + "</chNFe>"
        "<dhEvento>2024-03-15T10:59:00-03:00</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>"
        "<verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>Cancelamento</descEvento>"
        "<nProt>135240000012345</nProt><xJust>Venda cancelada a pedido do cliente</xJust></detEvento>"
        "</infEvento></evento><retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
        "<cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>" + key
        + "</chNFe><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>2024-03-15T11:00:00-03:00"
          "</dhRegEvento><nProt>135240000099999</nProt></infEvento></retEvento></procEventoNFe>";
    const std::string reply = soap(
        "nfeResultMsg", "NFeConsultaProtocolo4",
        "<retConsSitNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
        "<verAplic>SP_NFCE_PL_009_V400</verAplic><cStat>101</cStat><xMotivo>Cancelamento de NF-e homologado"
        "</xMotivo><cUF>35</cUF><dhRecbto>2024-03-15T11:05:00-03:00</dhRecbto><chNFe>" + key + "</chNFe>"
        + protNFe(key, n.NFe().signature.DigestValue, 100, "Autorizado o uso da NF-e") + event + "</retConsSitNFe>");
    auto mock = startMock({{kSit, {reply}}});
    pointAt(*c, *mock);

    TNFeConsulta& ws = c->WebServices().ProtocolQuery;
    ws.SetChNFe(key);
    ASSERT_TRUE(ws.Processar()) << ws.Mensagem;
    // The cancelling event decides the protocol; the authorisation is attached.
    EXPECT_EQ(ws.nProt, "135240000099999");
    EXPECT_EQ(ws.Mensagem, "Evento registrado e vinculado a NF-e");
    EXPECT_EQ(n.NFe().procNFe.nProt, "135240000012345");
    expectValidAndVerified(n.XmlOriginal(), "procNFe_v4.00.xsd");
    // A second file beside the note's own, which puts the note and its events together under one
    // root.
    const std::string combined = testpki::ReadFile(folder + "/nfe/" + key + "-NFeDFe.xml");
    EXPECT_EQ(combined, ws.NFeDFeXml);
    // rfind() with position 0 can match nowhere but at the start, so a result of 0 means that the
    // text begins this way.
    EXPECT_EQ(combined.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFeDFe><procNFe versao=\"4.00\"><NFe xmlns", 0),
              0u)
        << combined.substr(0, 200);
    EXPECT_NE(combined.find("<nProt>135240000099999</nProt>"), std::string::npos);

    // With AtualizarXMLCancelado on the note takes the cancellation, is
    // written again from its model and saved.
    const std::string noteFile = folder + "/nfe/" + key + "-nfe.xml";
    // The file as the first query left it, read before the setting is changed, to show that the
    // second query really rewrites it.
    const std::string authorised = testpki::ReadFile(noteFile);
    c->Configuracoes().Geral().AtualizarXMLCancelado = true;
    // A new mock has a new address, so pointAt() has to follow. The same query object is used
    // again and still holds the key.
    auto again = startMock({{kSit, {reply}}});
    pointAt(*c, *again);
    ASSERT_TRUE(ws.Processar()) << ws.Mensagem;
    EXPECT_EQ(n.GetStatusCode(), 101);
    // Now the note itself holds the number of the event, in contrast to the first query. Its
    // signature is not verified again, as the document was written anew from the model.
    EXPECT_EQ(n.NFe().procNFe.nProt, "135240000099999");
    EXPECT_NE(n.XmlOriginal(), authorised);
    EXPECT_EQ(testpki::ReadFile(noteFile), n.XmlOriginal());
}

} // namespace

TEST_F(NFeServices, EveryServiceNamesItsIntegradorMethodAndParameters)
{
    auto c = component();
    NotaFiscal& n = signedNote(*c);
    const std::string key = n.GetAccessKey();
    const std::string digest = n.NFe().signature.DigestValue;

    // The Integrador's answers, by method.
    const std::string answers = folder + "/respostas";
    std::filesystem::create_directories(answers);
    const std::string protocol = protNFe(key, digest, 100, "Autorizado o uso da NF-e");
    // The keys become file names for the script and lack the leading H that the methods have in
    // the table of cases: the request names HNfeAutorizacaoLote12 and the answer is in
    // NfeAutorizacaoLote12.xml.
    const std::map<std::string, std::string> replies = {
        {"NfeStatusServico2Soap12", testpki::ReadFile(std::string(DFE_TEST_DATA) + "/sefaz/NFeStatusServico4-resposta.xml")},
        {"NfeAutorizacaoLote12", retEnvi(104, "Lote processado", protocol)},
        {"NfeRetAutorizacaoLote12", retConsReci(104, "Lote processado", protocol)},
        {"NfeConsulta2Soap12",
         soap("nfeResultMsg", "NFeConsultaProtocolo4",
              "<retConsSitNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
              "<verAplic>SP_NFCE_PL_009_V400</verAplic><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
              "<cUF>35</cUF><dhRecbto>2024-03-15T10:45:00-03:00</dhRecbto><chNFe>"
                  + key + "</chNFe>" + protocol + "</retConsSitNFe>")},
        {"NfeInutilizacao2Soap12",
         soap("nfeResultMsg", "NFeInutilizacao4",
              "<retInutNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infInut><tpAmb>2</tpAmb>"
              "<verAplic>SP_NFCE_PL_009_V400</verAplic><cStat>102</cStat><xMotivo>Inutilizacao de numero homologado"
              "</xMotivo><cUF>35</cUF><ano>24</ano><CNPJ>11222333000181</CNPJ><mod>65</mod><serie>2</serie>"
              "<nNFIni>10</nNFIni><nNFFin>12</nNFFin><dhRecbto>2024-03-15T10:40:00-03:00</dhRecbto>"
              "<nProt>135240000000777</nProt></infInut></retInutNFe>")},
        {"CadConsultaCadastro2Soap12",
         soap("nfeResultMsg", "CadConsultaCadastro4",
              "<retConsCad versao=\"2.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infCons><verAplic>SP"
              "</verAplic><cStat>111</cStat><xMotivo>Consulta cadastro com uma ocorrência</xMotivo><UF>SP</UF>"
              "<CNPJ>11222333000181</CNPJ><dhCons>2024-03-15T10:00:00-03:00</dhCons><cUF>35</cUF><infCad>"
              "<IE>110042490114</IE><CNPJ>11222333000181</CNPJ><UF>SP</UF><cSit>1</cSit><indCredNFe>1</indCredNFe>"
              "<indCredCTe>4</indCredCTe><xNome>EMPRESA TESTE LTDA</xNome></infCad></infCons></retConsCad>")},
        {"RecepcaoEvento", cancellationRegistered(key, "77")},
    };
    // All answers must be on disk before the script is started and the first service runs.
    for (const auto& [method, text] : replies)
        testpki::WriteFile(answers + "/" + method + ".xml", text);

    // The input and output folders connect the component and the script; the third is where the
    // script keeps a copy of each request for lastRequest().
    for (const char* f : {"in", "out", "rec"})
        std::filesystem::create_directories(folder + "/integrador/" + f);
    // Declared after the component and so destroyed before it, which is why the component's
    // pointer to it is cleared at the end of the test.
    FscDFe::TFscIntegrador integrador;
    integrador.SetPastaInput(folder + "/integrador/in");
    integrador.SetPastaOutput(folder + "/integrador/out");
    auto fake = dfetesting::StartScript(
        dfetesting::FakeIntegradorScript(),
        {"--input", QString::fromStdString(folder + "/integrador/in"), "--output",
         QString::fromStdString(folder + "/integrador/out"), "--record",
         QString::fromStdString(folder + "/integrador/rec"), "--soap-dir", QString::fromStdString(answers)},
        nullptr);
    // Addresses the Integrador path never reaches, but every service needs.
    c->Configuracoes().WebServices().Params = {
        "[NFCe_SP_H]", "NFeAutorizacao_4.00=https://nunca.usado/aut", "NFeRetAutorizacao_4.00=https://nunca.usado/ret",
        "NfeStatusServico_4.00=https://nunca.usado/sta", "NfeConsultaProtocolo_4.00=https://nunca.usado/sit",
        "NfeInutilizacao_4.00=https://nunca.usado/inu", "RecepcaoEvento_1.00=https://nunca.usado/eve",
        "NfeConsultaCadastro_2.00=https://nunca.usado/cad", "AdministrarCSCNFCe_1.00=https://nunca.usado/csc",
        "[NFCe_AN_H]", "NFeDistribuicaoDFe_1.01=https://nunca.usado/dist"};
    c->LoadServiceParams(false);
    // The component keeps a plain pointer, so `integrador` must live for as long as it is set.
    // From here on the services go through the folders.
    c->SetIntegrador(&integrador);

    // What the Integrador received last: component, method and parameters
    // (the session number and the Base64 envelope left out).
    struct Request {
        std::string component, method;
        std::vector<std::string> parameters;
    };
    // Reads the newest recorded request and deletes it, so that the next call cannot see it again.
    // When there is none it returns an empty Request, which the last part of the test uses to show
    // that nothing was sent.
    auto lastRequest = [&]() {
        Request r;
        const QStringList files = QDir(QString::fromStdString(folder + "/integrador/rec"))
                                      .entryList(QDir::Files, QDir::Time);
        if (files.isEmpty())
            return r;
        const std::string xml = testpki::ReadFile(folder + "/integrador/rec/" + files.first().toStdString());
        std::filesystem::remove(folder + "/integrador/rec/" + files.first().toStdString());
        // Gives the Nome attribute of an element, or an empty text when the element is absent. The
        // value starts after "<", the element name and " Nome=\"", that is 1 + 7 characters
        // besides the name: for Metodo, 6 + 8 = 14 after the start of the tag.
        auto attribute = [&](const std::string& element) {
            const size_t a = xml.find("<" + element + " Nome=\"");
            if (a == std::string::npos)
                return std::string();
            const size_t s = a + element.size() + 8;
            return xml.substr(s, xml.find('"', s) - s);
        };
        r.component = attribute("Componente");
        r.method = attribute("Metodo");
        // Walks through the parameters in the order of the document, which the comparison below
        // keeps. The 6 and 7 are the lengths of <Nome> and <Valor>. Searching again from p + 1
        // passes the current element and finds the next.
        for (size_t p = xml.find("<Parametro>"); p != std::string::npos; p = xml.find("<Parametro>", p + 1)) {
            const size_t n1 = xml.find("<Nome>", p) + 6, n2 = xml.find("</Nome>", n1);
            const size_t v1 = xml.find("<Valor>", n2) + 7, v2 = xml.find("</Valor>", v1);
            const std::string name = xml.substr(n1, n2 - n1);
            // The session number and the envelope are not the same in every run or are too long to
            // compare, so they are left out here.
            if (name == "numeroSessao" || name == "dados")
                continue;
            r.parameters.push_back(name + "=" + xml.substr(v1, v2 - v1));
        }
        return r;
    };

    const std::string versao = "versaoDados=4.00", cUF = "cUF=35";
    // The services that send something about a note also pass its key, its time of issue as plain
    // digits, 2024-03-15 10:30:00 becoming 20240315103000, and its total with two decimals.
    const std::vector<std::string> ofTheNote = {"NumeroNFCe=" + key, "DataHoraNFCeGerado=20240315103000",
                                                "ValorNFCe=67.87"};
    // Joins two parameter lists. The first is taken by value, so the common list can be extended
    // here without changing it for the other cases.
    auto plus = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    TWebServices& ws = c->WebServices();
    struct Case {
        const char* name;
        std::function<bool()> run;
        const char* method;
        std::vector<std::string> parameters;
    };
    // The cases run in this order on one component with one note. The submission and the
    // cancellation pass the note's parameters after the version and the state; the other services
    // pass just those two. The batch result and the receipt query name the same method, as they
    // ask the same question.
    const Case cases[] = {
        {"status", [&] { return ws.StatusService.Processar(); }, "HNfeStatusServico2Soap12", {versao, cUF}},
        {"submission",
         [&] {
             ws.Submission.idLote = "42";
             ws.Submission.indSinc = true;
             return ws.Submission.Processar();
         },
         "HNfeAutorizacaoLote12", plus({versao, cUF}, ofTheNote)},
        {"batch result",
         [&] {
             ws.BatchResult.nRec = "351000000123456";
             return ws.BatchResult.Executar();
         },
         "HNfeRetAutorizacaoLote12", {versao, cUF}},
        {"receipt",
         [&] {
             ws.ReceiptQuery.nRec = "351000000123456";
             return ws.ReceiptQuery.Processar();
         },
         "HNfeRetAutorizacaoLote12", {versao, cUF}},
        {"protocol query",
         [&] {
             ws.ProtocolQuery.SetChNFe(key);
             return ws.ProtocolQuery.Processar();
         },
         "HNfeConsulta2Soap12", {versao, cUF}},
        {"voiding",
         [&] {
             TNFeInutilizacao& v = ws.Voiding;
             v.CNPJ = fixtures::kCnpjEmit;
             v.mod = 65;
             v.serie = 2;
             v.ano = 2024;
             v.nNFIni = 10;
             v.nNFFin = 12;
             v.SetXJust("Numeracao pulada por falha do sistema");
             return v.Processar();
         },
         "HNfeInutilizacao2Soap12", {versao, cUF}},
        {"registry query",
         [&] {
             ws.RegistryQuery.UF = "SP";
             ws.RegistryQuery.CNPJ = fixtures::kCnpjEmit;
             return ws.RegistryQuery.Processar();
         },
         "HCadConsultaCadastro2Soap12", {versao, cUF}},
        {"cancellation event",
         [&] {
             addCancellation(c->EventoNFe(), key);
             ws.EventSending.idLote = 77;
             return ws.EventSending.Processar();
         },
         "HRecepcaoEvento", plus({versao, cUF}, ofTheNote)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        bool ok = false;
        // An exception is turned into a failure of this case, so the remaining services are still
        // tried. `ok` stays false and the check below fails as well.
        try {
            ok = k.run();
        } catch (const dfe::EFscDFeException& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_TRUE(ok);
        // Read once per case, right after the run: the call removes the file, so a second one
        // would find nothing.
        const Request r = lastRequest();
        EXPECT_EQ(r.component, "NFCE");
        EXPECT_EQ(r.method, k.method);
        EXPECT_EQ(r.parameters, k.parameters);
    }
    // The answers that came through the Integrador are applied to the note just as those from a
    // web service are.
    EXPECT_TRUE(n.GetConfirmed());

    // The services that name no method on the Integrador are refused
    // before anything is written for it.
    struct Refused {
        const char* name;
        std::function<bool()> run;
    };
    const Refused refused[] = {
        {"CSC administration",
         [&] {
             ws.CscAdministration.raizCNPJ = fixtures::kCnpjEmit.substr(0, 8);
             return ws.CscAdministration.Processar();
         }},
        {"distribution",
         [&] {
             ws.Distribution.CNPJCPF = fixtures::kCnpjEmit;
             ws.Distribution.ultNSU = "0";
             return ws.Distribution.Processar();
         }},
    };
    for (const Refused& k : refused) {
        SCOPED_TRACE(k.name);
        std::string raised;
        try {
            // The result is not looked at: what counts is the text of the exception, and if there
            // is none `raised` stays empty and the check fails.
            k.run();
        } catch (const std::exception& e) {
            raised = e.what();
        }
        EXPECT_NE(raised.find("NomeMetodo não definido"), std::string::npos) << raised;
        // The earlier cases have each removed their own recorded request, so an empty method means
        // that this service wrote none.
        EXPECT_TRUE(lastRequest().method.empty());
    }
    // Done before the end of the test, so that the component, which is destroyed after
    // `integrador`, is not left with a pointer to it. The script is a separate process and is
    // stopped last.
    c->SetIntegrador(nullptr);
    dfetesting::StopScript(*fake);
}
