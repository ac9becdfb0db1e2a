// The MF-e Integrador exchange against a stand-in Integrador process that
// answers the request files of its input folder.

#include "SefazFixture.h"
#include "TestPki.h"

#include "dfe/component/FscIntegrador.h"
#include "dfe/testing/MockSefaz.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Exercises a request and reply exchange that runs through files in shared folders. Each test gets
// a temporary folder with in, out and rec beneath it, and a client that writes requests to in and
// reads replies from out. startFake launches a script on the same folders, which keeps the
// requests it took in rec, so a test can send first and then inspect what was written. It has to
// run before Send, because Send waits for the answer. One test lends the client to a document
// component, so that a service call travels the same way.
class Integrador : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        root = m_dir.path().toStdString();
        for (const char* f : {"in", "out", "rec"})
            QDir().mkpath(QString::fromStdString(root + "/" + f));
        integrador.SetPastaInput(root + "/in");
        integrador.SetPastaOutput(root + "/out");
    }
    void TearDown() override
    {
        // Tests that never call startFake leave m_fake null and have nothing to stop. Stopping
        // here, before the members are destroyed, ends the script while its folders still exist.
        if (m_fake)
            dfetesting::StopScript(*m_fake);
    }
    void startFake(const QStringList& extra)
    {
        m_fake = dfetesting::StartScript(dfetesting::FakeIntegradorScript(),
                                         QStringList{"--input", QString::fromStdString(root + "/in"), "--output",
                                                     QString::fromStdString(root + "/out"), "--record",
                                                     QString::fromStdString(root + "/rec")}
                                             + extra,
                                         nullptr);
    }
    // Declared first and so destroyed last: the client and the process work on paths beneath it
    // and must be gone before the folder is removed.
    QTemporaryDir m_dir;
    std::string root;
    FscDFe::TFscIntegrador integrador;
    std::unique_ptr<QProcess> m_fake;
};

TEST_F(Integrador, SessionFileIsAnsweredAndSplit)
{
    // A reply of another session stays where it is.
    testpki::WriteFile(root + "/out/outra.xml",
                       "<Integrador><Identificador><Valor>1</Valor></Identificador></Integrador>");
    // The handler hands the number over through its reference. Fixing it at 4242 makes the file
    // name, the Identificador and the numeroSessao parameter predictable below.
    integrador.OnGetNumeroSessao = [](int& n) { n = 4242; };
    // The doubled bar stands for an empty field: a|b||c must split into four replies, the third
    // empty, so that later fields keep their positions.
    startFake({"--retorno", "a|b||c"});
    integrador.ComponentName = "NFCE";
    // The true flag puts an H before the method name; the tests that pass false get file names
    // without it.
    integrador.SetNomeMetodo("NfeStatusServico2Soap12", true);
    EXPECT_EQ(integrador.NomeMetodo, "HNfeStatusServico2Soap12");
    integrador.AddParameter("versaoDados", "4.00");
    // The less-than sign has to be written as an entity, or the request would not be well-formed
    // XML.
    integrador.AddParameter("dados", "x<y");
    const std::string answer = integrador.Send(true);
    EXPECT_EQ(answer, "a|b||c");
    EXPECT_EQ(integrador.Replies, (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(integrador.SessionNumber, 4242);
    EXPECT_FALSE(integrador.ErroTimeout());

    const QStringList taken = QDir(QString::fromStdString(root + "/rec")).entryList(QDir::Files);
    ASSERT_EQ(taken.size(), 1);
    EXPECT_TRUE(taken[0].startsWith("hnfestatusservico2soap12-")) << taken[0].toStdString();
    EXPECT_TRUE(taken[0].endsWith("-4242.xml")) << taken[0].toStdString();
    const std::string request = testpki::ReadFile(root + "/rec/" + taken[0].toStdString());
    EXPECT_EQ(request,
              "<Integrador><Identificador><Valor>4242</Valor></Identificador><Componente Nome=\"NFCE\">"
              "<Metodo Nome=\"HNfeStatusServico2Soap12\"><Parametros>"
              "<Parametro><Nome>numeroSessao</Nome><Valor>4242</Valor></Parametro>"
              "<Parametro><Nome>versaoDados</Nome><Valor>4.00</Valor></Parametro>"
              "<Parametro><Nome>dados</Nome><Valor>x&lt;y</Valor></Parametro>"
              "</Parametros></Metodo></Componente></Integrador>");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(root + "/out/outra.xml")));
    EXPECT_TRUE(QDir(QString::fromStdString(root + "/in")).entryList(QDir::Files).isEmpty());
}

TEST_F(Integrador, ServiceCallGoesThroughTheIntegrador)
{
    startFake({"--soap-reply", QString::fromStdString(std::string(DFE_TEST_DATA)
                                                      + "/sefaz/NFeStatusServico4-resposta.xml")});
    sefaztest::TNFCeTeste dfe;
    dfe.Conf().WebServices().Params = {"[NFCe_SP_H]", "NfeStatusServico_4.00=https://nunca.usado/ws"};
    // The client belongs to the fixture; dfe is only given its address.
    dfe.SetIntegrador(&integrador);
    struct ViaIntegrador : sefaztest::TStatusServicoTeste {
        using TStatusServicoTeste::TStatusServicoTeste;
        void DefinirParametrosIntegrador() override
        {
            // The base step is kept and the names are set after it. A method name is needed
            // because Send throws without one.
            TStatusServicoTeste::DefinirParametrosIntegrador();
            Dono().Integrador()->ComponentName = "NFCE";
            Dono().Integrador()->SetNomeMetodo("NfeStatusServico2Soap12", true);
        }
    } ws(dfe);
    ASSERT_TRUE(ws.Processar());
    EXPECT_EQ(ws.Retorno.cStat, 107);
    const QStringList taken = QDir(QString::fromStdString(root + "/rec")).entryList(QDir::Files);
    ASSERT_EQ(taken.size(), 1);
    const std::string request = testpki::ReadFile(root + "/rec/" + taken[0].toStdString());
    EXPECT_NE(request.find("<Nome>cUF</Nome><Valor>35</Valor>"), std::string::npos);
    // The envelope travels as Base64 text, so its own markup cannot mix with that of the request
    // around it.
    EXPECT_NE(request.find("<Nome>dados</Nome><Valor>" + FscDFeSSL::Base64Encode(ws.EnvelopeSoap) + "</Valor>"),
              std::string::npos);
    dfe.SetIntegrador(nullptr);
}

TEST_F(Integrador, MissingMethodNameIsRefused)
{
    EXPECT_THROW(integrador.Send(true), FscDFe::EIntegradorException);
}

TEST_F(Integrador, RequestNotTakenInFiveSecondsIsWrittenAgainUnderANewName)
{
    // Six seconds outlast the client's five by one, so the first file is still lying there when
    // the client gives it up.
    startFake({"--retorno", "ok", "--take-after", "6"});
    integrador.ComponentName = "NFCE";
    integrador.SetNomeMetodo("NfeStatusServico2Soap12", false);
    std::vector<std::string> log;
    integrador.OnGravarLog = [&](const std::string& line, bool&) { log.push_back(line); };
    EXPECT_EQ(integrador.Send(true), "ok");
    const QStringList taken = QDir(QString::fromStdString(root + "/rec")).entryList(QDir::Files);
    // A single taken file shows that the first one was withdrawn and not left beside its
    // replacement.
    ASSERT_EQ(taken.size(), 1);
    // method-date-session, then "-" and the time of day (HHNNSS) of the new file
    const QRegularExpression name(QStringLiteral("^nfestatusservico2soap12-\\d{14}-%1-\\d{6}\\.xml$")
                                      .arg(integrador.SessionNumber));
    // The trailing six digits are what tells the second file from the first: a name ending right
    // after the session number, as in the first test, would not match.
    EXPECT_TRUE(name.match(taken[0]).hasMatch()) << taken[0].toStdString();
    bool removed = false;
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test and the rest of the line is left open.
    for (const auto& line : log)
        removed = removed || line.rfind("Apagando arquivo não processado: ", 0) == 0;
    EXPECT_TRUE(removed);
}

TEST_F(Integrador, NoReplyWithinTheWaitIsATimeOut)
{
    // No Integrador runs: the wait is the shortest the exchange allows (25 s).
    integrador.SetTimeout(1);
    integrador.SetNomeMetodo("NfeStatusServico2Soap12", false);
    // A try block lets the message be checked as well as the type. FAIL is reached only if Send
    // returns normally.
    try {
        integrador.Send(true);
        FAIL() << "answered";
    } catch (const FscDFe::EComandoIntegradorException& e) {
        EXPECT_STREQ(e.what(), "Sem Resposta do Integrador");
    }
    EXPECT_TRUE(integrador.ErroTimeout());
    // The request left behind is removed.
    EXPECT_TRUE(QDir(QString::fromStdString(root + "/in")).entryList(QDir::Files).isEmpty());
}

} // namespace
