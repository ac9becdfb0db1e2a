// What the NF-e services share, on the real status service answered through
// the transmit event: the SOAP header by layout version, the NF-e namespace
// taken off the reply whatever its letter case, the protocol choice and the
// component's status given back after a failed call, and the request and
// reply files by the two save settings.

#include "Fixtures.h"

#include "dfe/component/FscNFeWebServices.h"
#include "dfe/xml/DFeException.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace FscNFe;

namespace {

// The status reply with `rootAttributes` on its root element.
std::string statusReply(const std::string& rootAttributes)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/"
           "soap-envelope\"><soap:Body><nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/"
           "NFeStatusServico4\"><retConsStatServ versao=\"4.00\""
           + rootAttributes
           + "><tpAmb>2</tpAmb><verAplic>SP_NFCE</verAplic><cStat>107</cStat><xMotivo>Servico em Operacao</xMotivo>"
             "<cUF>35</cUF><dhRecbto>2024-05-10T14:30:12-03:00</dhRecbto><tMed>1</tMed></retConsStatServ>"
             "</nfeResultMsg></soap:Body></soap:Envelope>";
}

// An NFC-e component of SP homologation whose calls are answered with
// `reply`; what it sent is kept in `sent`; files go to its own folder.
struct Component {
    QTemporaryDir dir;
    TFscNFe nfe;
    std::string sent;
    std::string reply = statusReply("");

    explicit Component(FscDFe::TfscVersaoDF version = FscDFe::ve400)
    {
        auto& conf = nfe.Configuracoes();
        conf.Geral().SetModeloDF(FscDFe::moNFCe);
        conf.Geral().VersaoDF = version;
        conf.Geral().Salvar = false;
        conf.WebServices().Salvar = false;
        conf.WebServices().SetUF("SP");
        conf.WebServices().Ambiente = fscConversao::taHomologacao;
        conf.Arquivos().SetPathSalvar(dir.path().toStdString());
        conf.Arquivos().SetPathSchemas(fixtures::schemaDir());
        conf.WebServices().Params = {"[NFCe_SP_H]", "NfeStatusServico_4.00=https://sefaz.test/ws4",
                                     "NfeStatusServico_3.10=https://sefaz.test/ws3"};
        nfe.LoadServiceParams(false);
        nfe.OnTransmit = [this](const std::string& data, const std::string&, const std::string&, const std::string&,
                                std::string& answer, int&, int&) {
            sent = data;
            answer = reply;
        };
    }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
};

} // namespace

TEST(NFeServiceBase, HeaderByLayoutVersionAndTheNamespaceTakenOffInAnyCase)
{
    struct Case {
        FscDFe::TfscVersaoDF version;
        const char* header;   // empty: no SOAP header
    } cases[] = {
        {FscDFe::ve400, ""},
        {FscDFe::ve310, "<soap12:Header><nfeCabecMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NfeStatusServico2\">"
                        "<cUF>35</cUF><versaoDados>3.10</versaoDados></nfeCabecMsg></soap12:Header>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.version));
        Component t(c.version);
        t.reply = statusReply(" XMLNS=\"HTTP://WWW.PORTALFISCAL.INF.BR/NFE\"");
        TNFeStatusServico ws(t.nfe);
        ASSERT_TRUE(ws.Processar()) << ws.Mensagem;
        if (*c.header)
            EXPECT_NE(t.sent.find(c.header), std::string::npos) << t.sent;
        else
            EXPECT_EQ(t.sent.find("Header"), std::string::npos) << t.sent;
        EXPECT_EQ(ws.RespostaServico.rfind("<retConsStatServ versao=\"4.00\"><tpAmb>", 0), 0u) << ws.RespostaServico;
        EXPECT_EQ(ws.Retorno.cStat, 107);
        // neither save setting on: no file
        EXPECT_TRUE(t.files().isEmpty()) << t.files().join(u',').toStdString();
        // the header of a later call follows the setting again
        EXPECT_EQ(ws.ElementoCabecalho, "nfeCabecMsg");
    }
}

TEST(NFeServiceBase, AFailedCallGivesBackTheProtocolChoiceAndTheIdleStatus)
{
    Component t;
    t.nfe.SSL().SSLType = FscDFeSSL::LT_TLSv1_2;
    t.reply = "<html>Servico indisponivel</html>";
    TNFeStatusServico ws(t.nfe);
    std::string raised;
    try {
        ws.Processar();
    } catch (const dfe::EFscDFeException& e) {
        raised = e.what();
    }
    EXPECT_NE(raised.find("Erro ao obter resposta do webservice.\r\n<html>Servico indisponivel</html>"), std::string::npos)
        << raised;
    EXPECT_EQ(t.nfe.Status(), 0);
    EXPECT_EQ(t.nfe.SSL().SSLType, FscDFeSSL::LT_TLSv1_2);
}

TEST(NFeServiceBase, OnlyTheWebServiceSaveWritesTheTwoSoapFiles)
{
    Component t;
    t.nfe.Configuracoes().WebServices().Salvar = true;
    TNFeStatusServico ws(t.nfe);
    ASSERT_TRUE(ws.Processar()) << ws.Mensagem;
    QStringList suffixes;
    for (const QString& f : t.files())
        suffixes << f.mid(14);   // after the yyyymmddhhnnss prefix
    EXPECT_EQ(suffixes, (QStringList{u"-ped-sta-soap.xml"_qs, u"-sta-soap.xml"_qs}));
}

namespace {

// A service of the base alone: its endpoint and action as the test sets them,
// a fixed message, and the reply it was handed kept for the test.
class ProbeService : public FscDFe::TDFeWebService {
public:
    using TDFeWebService::TDFeWebService;
    const char* ClassName() const override { return "ProbeService"; }
    std::string url = "https://sefaz.test/probe";
    std::string action = "*";
    bool messageBuilt = false;
    bool answered = false;
    std::string replySeen = "(none)";

protected:
    void DefinirURL() override { URL = url; }
    void DefinirServicoEAction() override
    {
        Servico = "http://www.portalfiscal.inf.br/nfe/wsdl/Probe";
        SoapAction = action;
    }
    void DefinirDadosMsg() override
    {
        messageBuilt = true;
        DadosMsg = "<probe/>";
    }
    std::string GerarVersaoDadosSoap() override { return "<versaoDados>4.00</versaoDados>"; }
    bool TratarResposta() override
    {
        answered = true;
        replySeen = RespostaBruta;
        return true;
    }
};

} // namespace

// The life cycle of the base: a service that gives no endpoint stops before
// any message is built, naming itself; a transmit failure goes to the retry
// hook, which repeats it while it asks and, marked handled, lets the call go
// on to the reply with nothing received.
TEST(WebServiceBase, NoEndpointStopsTheCallAndTheRetryHookDecidesAFailure)
{
    Component c;
    {
        ProbeService s(c.nfe);
        s.url.clear();
        EXPECT_THROW(
            {
                try {
                    s.Processar();
                } catch (const dfe::EFscDFeException& e) {
                    EXPECT_STREQ(e.what(), "URL não definida para: ProbeService");
                    throw;
                }
            },
            dfe::EFscDFeException);
        EXPECT_FALSE(s.messageBuilt);
    }
    {
        ProbeService s(c.nfe);
        int attempts = 0;
        c.nfe.OnTransmit = [&](const std::string&, const std::string&, const std::string&, const std::string&,
                               std::string&, int&, int& internal) {
            ++attempts;
            internal = 12;
        };
        c.nfe.OnTransmitError = [&](int, int internal, const std::string&, const std::string&, const std::string&,
                                    bool& retry, bool& handled) {
            EXPECT_EQ(internal, 12);
            retry = attempts < 3;
            handled = true;
        };
        EXPECT_TRUE(s.Processar());
        EXPECT_EQ(attempts, 3);
        EXPECT_TRUE(s.answered);
        EXPECT_EQ(s.replySeen, "");
        c.nfe.OnTransmitError = nullptr;
    }
}
