// A service call through the document component against the stand-in
// SEFAZ: the envelope on the wire, the saved files, the parsed reply, and
// the refusals of the TLS checks, the time-out and the retry hook.

#include "SefazFixture.h"
#include "TestPki.h"

#include "core/SecretStore.h"
#include "dfe/component/FscMail.h"
#include "dfe/ssl/FscDFeHttp.h"
#include "dfe/testing/MockSefaz.h"
#include "dfe/xml/DFeException.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

using namespace sefaztest;
using dfetesting::MockSefaz;

namespace {

const std::string kPath = "/ws/NFeStatusServico4.asmx";

// Gives each test its own folder and certificates, as GoogleTest builds a new fixture object per
// test. m_dir is declared first and so destroyed last; with it QTemporaryDir deletes the keys,
// recordings and saved documents.
class SefazTransport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        folder = m_dir.path().toStdString();
        client = testpki::Make(folder, "empresa", "senha123");
        server = dfetesting::MakeServerPki(folder, "sefaz", "AC SEFAZ TESTE", {"localhost"}, {"127.0.0.1"});
        // Same host names as server but another authority, so a refusal of this one can only come
        // from the authority check.
        other = dfetesting::MakeServerPki(folder, "outra", "AC OUTRA", {"localhost"}, {"127.0.0.1"});
        QDir().mkpath(QString::fromStdString(folder + "/rec"));
    }

    // Starts a server that lives as long as the returned pointer. By default it answers kPath at
    // once with status 200; the arguments make it silent, late, failing or limited to old TLS.
    std::unique_ptr<MockSefaz> startMock(const dfetesting::ServerPki& pki, bool silent = false, int status = 200,
                                         double delaySeconds = 0, bool olderTlsOnly = false)
    {
        MockSefaz::Options o;
        o.olderTlsOnly = olderTlsOnly;
        o.server = pki;
        // Client certificates are judged against the authority that issued client, so a call that
        // presents none is turned away.
        o.clientCaPem = client.caPem;
        o.replies[kPath] = std::string(DFE_TEST_DATA) + "/sefaz/NFeStatusServico4-resposta.xml";
        o.statuses[kPath] = status;
        o.silent = silent;
        o.delaySeconds = delaySeconds;
        o.recordFolder = folder + "/rec";
        return std::make_unique<MockSefaz>(o);
    }

    // The error of a status call to `url` under the protocol choice;
    // "(answered)" when the call went through.
    std::string statusCallError(const std::string& url, FscDFeSSL::TSSLType type)
    {
        auto dfe = component(url);
        dfe->Conf().WebServices().SetSSLType(type);
        TStatusServicoTeste ws(*dfe);
        try {
            // The result is dropped: a call that returns false without raising still counts as
            // "(answered)".
            ws.Processar();
        } catch (const dfe::EFscDFeException& e) {
            return e.what();
        }
        return "(answered)";
    }

    // A component whose table points NFCe_SP_H at the stand-in.
    std::unique_ptr<TNFCeTeste> component(const std::string& url, bool withCertificate = true)
    {
        auto c = std::make_unique<TNFCeTeste>();
        auto& conf = c->Conf();
        conf.Geral().SetSSLLib(FscDFe::libOpenSSL);
        conf.WebServices().SetUF("SP");
        conf.WebServices().Ambiente = fscConversao::taHomologacao;
        conf.WebServices().Salvar = true;
        conf.WebServices().SetTimeOut(5000);
        // Section and key have to spell what DefinirURL looks up: model NFCe, state SP, the
        // taHomologacao environment, service NfeStatusServico and version 4.00. A change of UF,
        // Ambiente or version without the matching name here leaves the call without this address.
        conf.WebServices().Params = {"[NFCe_SP_H]", "NfeStatusServico_4.00=" + url};
        conf.Arquivos().SetPathSalvar(folder + "/docs");
        if (withCertificate) {
            conf.Certificados().SetArquivoPFX(client.pfxPath);
            conf.Certificados().SetSenha("senha123");
        }
        c->SSL().UseCertificateHTTP = withCertificate;
        conf.WebServices().SetCABundle(server.caPem);
        // The handler keeps a plain pointer because c is moved out to the caller; the object
        // itself stays at the same address, and the handler is stored inside it.
        TNFCeTeste* raw = c.get();
        c->OnGerarLog = [raw](const std::string& line, bool&) { raw->Log.push_back(line); };
        return c;
    }

    QTemporaryDir m_dir;
    std::string folder;
    testpki::Certificate client;
    dfetesting::ServerPki server, other;
};

TEST_F(SefazTransport, StatusCallSendsTheEnvelopeSavesTheFilesAndReadsTheReply)
{
    auto mock = startMock(server);
    auto dfe = component(mock->url(kPath));
    TStatusServicoTeste ws(*dfe);
    ASSERT_TRUE(ws.Processar());

    // Compared character by character, so even added white space fails. cUF 35 follows from SP and
    // tpAmb 2 from taHomologacao in component(); the service name returns as the namespace of both
    // nfeCabecMsg and nfeDadosMsg.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
        "<soap12:Header><nfeCabecMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">"
        "<cUF>35</cUF><versaoDados>4.00</versaoDados></nfeCabecMsg></soap12:Header>"
        "<soap12:Body><nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">"
        "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF>"
        "<xServ>STATUS</xServ></consStatServ></nfeDadosMsg></soap12:Body></soap12:Envelope>";
    const auto received = mock->requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].body, expected);
    EXPECT_EQ(ws.EnvelopeSoap, expected);
    EXPECT_NE(received[0].headers.find("POST " + kPath + " HTTP/1.1"), std::string::npos);
    EXPECT_NE(received[0].headers.find("Content-Type: application/soap+xml; charset=utf-8"), std::string::npos);
    EXPECT_NE(received[0].headers.find("SOAPAction: \"" + std::string(StatusWsdl()) + "/nfeStatusServicoNF\""),
              std::string::npos);

    EXPECT_EQ(ws.Retorno.cStat, 107);
    EXPECT_EQ(ws.Retorno.xMotivo, "Serviço em Operação");
    EXPECT_EQ(ws.Retorno.tpAmb, fscConversao::taHomologacao);
    EXPECT_EQ(ws.Retorno.versao, "4.00");
    EXPECT_EQ(ws.Retorno.cUF, 35);
    EXPECT_EQ(ws.Retorno.tMed, 1);

    // Prefix (yyyymmddhhnnss) + "-" + name part + ".xml" / "-soap.xml".
    const QStringList files = QDir(QString::fromStdString(folder + "/docs")).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 4) << files.join(',').toStdString();
    QStringList suffixes;
    for (const QString& f : files) {
        // The time stamp has 4 + 2 + 2 + 2 + 2 + 2 = 14 digits, so the first hyphen is at index
        // 14, and mid(14) keeps the name from that hyphen on.
        EXPECT_EQ(f.indexOf('-'), 14) << f.toStdString();
        suffixes << f.mid(14);
    }
    // The listing is ordered by time stamp first, so a second that passes between two saves would
    // change the order of the suffixes; sorting them again removes that.
    suffixes.sort();
    EXPECT_EQ(suffixes, (QStringList{"-ped-sta-soap.xml", "-ped-sta.xml", "-sta-soap.xml", "-sta.xml"}));
    for (const QString& f : files) {
        const std::string text = testpki::ReadFile(folder + "/docs/" + f.toStdString());
        if (f.endsWith("-ped-sta-soap.xml")) {
            EXPECT_EQ(text, expected);
        } else if (f.endsWith("-sta.xml") && !f.endsWith("ped-sta.xml")) {
            // The request file also ends in -sta.xml, hence the exclusion in the condition.
            // RespostaServico begins at the result element, so the declaration in the file was put
            // there on saving.
            EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + ws.RespostaServico);
        }
    }
}

TEST_F(SefazTransport, ServerChecksRefuseAnotherAuthorityAndAWrongHostName)
{
    auto wrongName = dfetesting::MakeServerPki(folder, "nome", "AC NOME", {"sefaz.invalid"}, {});
    struct Case {
        const char* what;
        const dfetesting::ServerPki* pki;
        std::string caBundle;
    };
    // Each case leaves one fault: the first server has the right host names under an authority
    // missing from the bundle, the second is issued by the trusted authority for a name that is
    // not the one called.
    const Case cases[] = {
        {"server certificate from another CA", &other, server.caPem},
        {"host name not in the certificate", &wrongName, wrongName.caPem},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto mock = startMock(*c.pki);
        auto dfe = component(mock->url(kPath));
        dfe->SSL().CABundle = c.caBundle;
        TStatusServicoTeste ws(*dfe);
        try {
            ws.Processar();
            // Without this a call that goes through would pass the test, since the checks sit in
            // the handler.
            FAIL() << "accepted";
        } catch (const dfe::EFscDFeException& e) {
            const std::string text = e.what();
            // rfind with position 0 matches at the very start or not at all, which makes it a
            // prefix test. Both faults arrive under the same code 60, and HTTP 0 means that no
            // status was received.
            EXPECT_EQ(text.rfind("Erro Interno: 60\r\nErro HTTP: 0\r\nURL: " + mock->url(kPath) + "\r\n", 0), 0u)
                << text;
        }
        EXPECT_TRUE(mock->requests().empty());
    }
}

// A server that refuses the connection: the text the caller shows says it
// in Portuguese; libcurl's own words ("Failed to connect to ... port ...")
// go to the log beside it, in the direct send and in the threaded one.
TEST_F(SefazTransport, ARefusedConnectionIsSaidInPortugueseWithTheLibrarysWordsInTheLog)
{
    // the port of a server just stopped: nothing listens there
    std::string url;
    {
        auto mock = startMock(server);
        url = mock->url(kPath);
    }
    for (const bool threaded : {false, true}) {
        SCOPED_TRACE(threaded ? "threaded" : "direct");
        auto dfe = component(url);
        dfe->Conf().WebServices().SetTimeOutPorThread(threaded);
        TStatusServicoTeste ws(*dfe);
        try {
            ws.Processar();
            FAIL() << "answered";
        } catch (const dfe::EFscDFeException& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find("Erro Interno: 7\r\nErro HTTP: 0\r\nURL: " + url + "\r\n"
                                "Não foi possível conectar ao servidor (servidor fora do ar ou conexão recusada)"),
                      std::string::npos)
                << text;
            EXPECT_EQ(text.find("Failed"), std::string::npos) << text;
        }
        // One line has to carry both the Portuguese start with address and code and libcurl's own
        // words; its place in the log does not matter.
        bool logged = false;
        for (const auto& line : dfe->Log)
            logged = logged || (line.rfind("Falha de comunicação com " + url + " (libcurl 7: ", 0) == 0
                                && line.find("Failed to connect") != std::string::npos);
        EXPECT_TRUE(logged);
    }
    // the e-mail of a document, to a mail server that is not there, alike
    const QString port = QString::fromStdString(url.substr(url.rfind(':') + 1, url.find('/', url.rfind(':')) - url.rfind(':') - 1));
    // The port was cut from url between its last colon and the slash after it: an address ending
    // in :40123/ws/NFeStatusServico4.asmx gives 40123, where nothing listens any more.
    try {
        FscMail::Send(FscMail::ServerSettings(QStringLiteral("localhost"), port, QStringLiteral("loja@teste.com.br"), QString(), false, QString()),
                      QStringLiteral("cliente@exemplo.com.br"), QStringLiteral("NFC-e"), {QStringLiteral("texto")}, {});
        FAIL() << "sent";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Falha no envio do e-mail: Não foi possível conectar ao servidor (servidor fora do ar ou conexão recusada)");
    }
}

TEST_F(SefazTransport, TechnicianSwitchSkipsTheChecksAndLogsEveryRequest)
{
    // This authority is not in the bundle, and the test of the server checks shows such a server
    // refused; that the calls succeed here is due to the switch.
    auto mock = startMock(other);
    auto dfe = component(mock->url(kPath));
    EXPECT_FALSE(dfe->SSL().NaoVerificarServidor);
    dfe->Conf().WebServices().SetNaoVerificarServidor(true);
    TStatusServicoTeste ws(*dfe);
    ASSERT_TRUE(ws.Processar());
    // A second call on the same component shows that the warning is repeated per request and not
    // given once.
    ASSERT_TRUE(ws.Processar());
    int warnings = 0;
    for (const auto& line : dfe->Log)
        if (line.find("NÃO verificados") != std::string::npos && line.find(mock->url(kPath)) != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 2);
}

TEST_F(SefazTransport, ClientWithoutCertificateIsRefusedAndTheCallerGetsTheTransportText)
{
    auto mock = startMock(server);
    auto dfe = component(mock->url(kPath), false);
    TStatusServicoTeste ws(*dfe);
    try {
        ws.Processar();
        FAIL() << "accepted without a client certificate";
    } catch (const dfe::EFscDFeException& e) {
        const std::string text = e.what();
        // The code after the prefix is left open: under TLS 1.3 a client can finish its side of
        // the handshake before the refusal reaches it, so the failure may surface at different
        // points.
        EXPECT_EQ(text.rfind("Erro Interno: ", 0), 0u) << text;
        EXPECT_NE(text.find("\r\nErro HTTP: 0\r\nURL: " + mock->url(kPath) + "\r\n"), std::string::npos) << text;
        ASSERT_FALSE(dfe->Log.empty());
        EXPECT_EQ(dfe->Log.back(), "ERRO: " + text);
    }
    EXPECT_TRUE(mock->requests().empty());
}

TEST_F(SefazTransport, SilentServerEndsWithTheTimeOutAfterTheWholeSeconds)
{
    auto mock = startMock(server, true);
    struct Case {
        bool threaded;
        int timeOutMs;
        std::string start;
    };
    // 2500 ms hold two whole seconds, so both cases share the lower bound of 2 s. The worker's
    // time-out has its own text, the direct send reports libcurl's 28.
    const Case cases[] = {
        {true, 2500, "Timeout - Não foi possível obter a resposta do servidor"},
        {false, 2000, "Erro Interno: 28\r\nErro HTTP: 0\r\nURL: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threaded ? "threaded" : "direct");
        auto dfe = component(mock->url(kPath));
        dfe->Conf().WebServices().SetTimeOut(c.timeOutMs);
        dfe->Conf().WebServices().SetTimeOutPorThread(c.threaded);
        TStatusServicoTeste ws(*dfe);
        const auto t0 = std::chrono::steady_clock::now();
        try {
            ws.Processar();
            FAIL() << "answered";
        } catch (const dfe::EFscDFeException& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.start, 0), 0u) << e.what();
        }
        const auto waited = std::chrono::steady_clock::now() - t0;
        EXPECT_GE(waited, std::chrono::seconds(2));
        EXPECT_LT(waited, std::chrono::seconds(30));   // the stand-in stays silent far longer
    }
}

TEST_F(SefazTransport, HttpStatusDecidesSuccessAndTheRetryHookRepeats)
{
    {
        auto mock = startMock(server, false, 202);
        auto dfe = component(mock->url(kPath));
        TStatusServicoTeste ws(*dfe);
        EXPECT_TRUE(ws.Processar());
    }
    auto mock = startMock(server, false, 500);
    auto dfe = component(mock->url(kPath));
    int calls = 0;
    dfe->OnTransmitError = [&](int http, int, const std::string& url, const std::string& sent, const std::string&,
                               bool& retry, bool& handled) {
        ++calls;
        EXPECT_EQ(http, 500);
        EXPECT_EQ(url, mock->url(kPath));
        EXPECT_FALSE(sent.empty());
        // Calls 1 and 2 ask for a repeat; call 3 sets retry to false and handled to true, which
        // ends the loop without an exception. That makes three requests in all.
        retry = calls < 3;
        handled = calls == 3;
    };
    TStatusServicoTeste ws(*dfe);
    EXPECT_FALSE(ws.Processar());   // handled: the reply reader finds nothing
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(mock->requests().size(), 3u);
    EXPECT_TRUE(ws.RespostaBruta.empty());

    dfe->OnTransmitError = nullptr;
    try {
        ws.Processar();
        FAIL() << "500 accepted";
    } catch (const dfe::EFscDFeException& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("\r\nErro HTTP: 500\r\n"), std::string::npos) << text;
    }
}

TEST_F(SefazTransport, TokenCertificateIsPresentedToTheServer)
{
    const std::string module = testpki::MakeSoftHsmToken(folder + "/token", client, "loja", "1234");
    auto mock = startMock(server);
    auto dfe = component(mock->url(kPath), false);
    // Selects the back end that reads the certificate through PKCS#11 rather than from a PFX file.
    dfe->Conf().Geral().SetSSLLib(FscDFe::libWinCrypt);
    dfe->SSL().PKCS11Module = module;
    // Token name and PIN are those given to MakeSoftHsmToken; %01 is the percent-encoded byte 01
    // of the key's id.
    dfe->SSL().PKCS11URI = "pkcs11:token=loja;id=%01";
    dfe->SSL().SetSenha("1234");
    // component() switched this off because it was asked for no certificate.
    dfe->SSL().UseCertificateHTTP = true;
    TStatusServicoTeste ws(*dfe);
    ASSERT_TRUE(ws.Processar());
    EXPECT_EQ(ws.Retorno.cStat, 107);
    EXPECT_EQ(dfe->SSL().GetCertificateData().TipoCertificado, FscDFeSSL::tcHardware);
}

TEST_F(SefazTransport, ExpiredCertificateStopsTheCallBeforeAnyConnection)
{
    const testpki::Certificate expired = testpki::Make(folder, "vencido", "senha123", "EMPRESA TESTE LTDA",
                                                       "11222333000181", -30, -2, 9);
    auto mock = startMock(server);
    auto dfe = component(mock->url(kPath), false);
    dfe->Conf().Certificados().SetArquivoPFX(expired.pfxPath);
    dfe->Conf().Certificados().SetSenha("senha123");
    TStatusServicoTeste ws(*dfe);
    auto errorOf = [&] {
        try {
            ws.Processar();
        } catch (const dfe::EFscDFeException& e) {
            return std::string(e.what());
        }
        return std::string("(no error)");
    };
    const std::string text = errorOf();
    EXPECT_EQ(text.rfind("Data de Validade do Certificado já expirou: ", 0), 0u) << text;
    // The date changes with the day of the run, so its length is checked and not its value: ten
    // characters after the prefix.
    EXPECT_EQ(text.size(), std::string("Data de Validade do Certificado já expirou: ").size() + 10) << text;
    EXPECT_TRUE(mock->requests().empty());

    // Not checked: the call goes on to the server, which refuses the
    // certificate during the handshake.
    dfe->Conf().Certificados().VerificarValidade = false;
    // A text that starts as a transport error shows that the call got past the validity check;
    // "(no error)" would fail here.
    EXPECT_EQ(errorOf().rfind("Erro Interno: ", 0), 0u);
}

TEST_F(SefazTransport, OlderProtocolsAreRefusedBeforeAnyConnection)
{
    auto mock = startMock(server);
    for (const auto type : {FscDFeSSL::LT_SSHv2, FscDFeSSL::LT_TLSv1, FscDFeSSL::LT_TLSv1_1, FscDFeSSL::LT_SSLv3}) {
        const std::string text = statusCallError(mock->url(kPath), type);
        EXPECT_NE(text.find(", não suporta " + FscDFeSSL::TDFeHttpOpenSSL::SSLTypeName(type)), std::string::npos) << text;
    }
    EXPECT_TRUE(mock->requests().empty());
    auto dfe = component(mock->url(kPath));
    dfe->Conf().WebServices().SetSSLType(FscDFeSSL::LT_TLSv1_2);
    TStatusServicoTeste ws(*dfe);
    EXPECT_TRUE(ws.Processar());
}

// Whichever protocol the programs' setting chooses (UsarTLS1_2 on gives
// LT_TLSv1_2, off LT_all), a server that offers nothing newer than TLS 1.1
// is never talked to: the handshake refuses it, as the transport says.
TEST_F(SefazTransport, AServerOfferingOnlyTlsOlderThan12IsRefusedWhateverTheSetting)
{
    auto mock = startMock(server, false, 200, 0, true);
    for (const auto type : {FscDFeSSL::LT_all, FscDFeSSL::LT_TLSv1_2}) {
        const std::string text = statusCallError(mock->url(kPath), type);
        EXPECT_EQ(text.rfind("Erro Interno: ", 0), 0u) << FscDFeSSL::TDFeHttpOpenSSL::SSLTypeName(type) << ": " << text;
    }
    EXPECT_TRUE(mock->requests().empty());
}

TEST_F(SefazTransport, ProxyPasswordComesFromTheSecretStore)
{
    // Key and data files lie in the temporary folder, so the store starts empty and the first read
    // has to raise instead of leaving an empty password.
    SecretStore store(QString::fromStdString(folder + "/quorvel.key"), QString::fromStdString(folder + "/segredos.dat"));
    FscDFeSSL::TDFeSSL ssl;
    EXPECT_THROW(ssl.SetProxyPassFromSecretStore(store), dfe::EFscDFeException);
    store.set(FscDFeSSL::TDFeSSL::ProxyPasswordSecret(), QStringLiteral("senha do proxy"));
    ssl.SetProxyPassFromSecretStore(store);
    EXPECT_EQ(ssl.ProxyPass, "senha do proxy");
}

TEST_F(SefazTransport, LateAnswerArrivesWithinTheTimeOutOrIsGivenUp)
{
    // The answer takes 1.5 s: the limit of 1000 ms expires before it and gives code 28, the later
    // one of 8000 ms leaves room for it.
    auto mock = startMock(server, false, 200, 1.5);
    auto dfe = component(mock->url(kPath));
    dfe->Conf().WebServices().SetTimeOut(1000);
    TStatusServicoTeste ws(*dfe);
    try {
        ws.Processar();
        FAIL() << "waited past the time-out";
    } catch (const dfe::EFscDFeException& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Erro Interno: 28\r\n", 0), 0u) << e.what();
    }
    dfe->Conf().WebServices().SetTimeOut(8000);
    // The same object is used after the failed call, so a time-out must not leave it unusable.
    EXPECT_TRUE(ws.Processar());
    EXPECT_EQ(ws.Retorno.cStat, 107);
}

} // namespace
