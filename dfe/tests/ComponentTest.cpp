// The document component's services table, settings, folders and saved
// files, and the small SEFAZ request documents.

#include "SefazFixture.h"
#include "TestPki.h"

#include "dfe/component/FscNFeWebServices.h"
#include "dfe/xml/DFeException.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <csignal>

#include <sys/resource.h>

using namespace sefaztest;
using dfe::EFscDFeException;

namespace {

// The process may write files of at most `bytes` bytes while it lives
// (a larger write fails with EFBIG instead of raising SIGXFSZ).
class FileSizeLimit {
public:
    // The constructor saves the current limit and signal handler before changing either, so the
    // destructor can put both back. An instance has to be a named local: an unnamed temporary
    // would be destroyed at the end of its statement and lift the limit at once.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // SIGXFSZ ends the process by default, so it is ignored before the limit drops. From then
        // on an oversized write returns an error that the code under test can handle.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_old;
        // Lowering just the soft limit and copying the hard one from the saved value lets an
        // unprivileged process raise the soft limit again. A lowered hard limit could not be
        // undone without privileges.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // The limit is restored before the handler. In the opposite order, an oversized write between
    // the two calls would meet the default action and end the test program.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // Each copy would restore the process-wide limit when it died, so the first one destroyed
    // would lift it while another was still in scope.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    // Holds both the soft and the hard limit as found; the whole structure is needed because
    // setrlimit sets the two together.
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
};

// Runs f and turns its outcome into text, so a test can compare an error message with one EXPECT.
// Exceptions outside the EFscDFeException family are not caught here and fail the calling test
// through gtest.
std::string errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EFscDFeException& e) {
        return e.what();
    }
    // A fixed text rather than an empty string makes a call that wrongly succeeded easy to
    // recognise in the failure output.
    return "(no error)";
}

TEST(ServicesTable, ShippedTableResolvesNFCeSPWithVersionFallbackAndRedirects)
{
    TNFCeTeste dfe;
    struct Case {
        const char* model;
        const char* uf;
        const char* service;
        // The version sent in and the one expected back are separate because the lookup may settle
        // on a lower one: RecepcaoEvento is asked at 4.00 and found at 1.00. The QR-code rows ask
        // for 0 and get 0 back.
        double asked;
        double found;
        const char* url;
    };
    const Case cases[] = {
        {"NFCe", "SP", "NfeStatusServico", 4.00, 4.00,
         "https://homologacao.nfce.fazenda.sp.gov.br/ws/NFeStatusServico4.asmx"},
        // A later layout than the table knows takes the highest listed one.
        {"NFCe", "SP", "NfeStatusServico", 4.50, 4.00,
         "https://homologacao.nfce.fazenda.sp.gov.br/ws/NFeStatusServico4.asmx"},
        {"NFCe", "SP", "URL-QRCode", 0, 0,
         "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode"},
        {"NFe", "AC", "NfeStatusServico", 4.00, 4.00,
         "https://nfe-homologacao.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx"},
        {"NFCe", "RJ", "NFeAutorizacao", 4.00, 4.00,
         "https://nfce-homologacao.svrs.rs.gov.br/ws/NfeAutorizacao/NFeAutorizacao4.asmx"},
        // A state served through SVRS keeps its own QR-code address.
        {"NFCe", "RJ", "URL-QRCode", 0, 0, "http://www4.fazenda.rj.gov.br/consultaNFCe/QRCode"},
        // Ceará's documents go through SVRS.
        {"NFe", "CE", "NfeAutorizacao", 4.00, 4.00,
         "https://nfe-homologacao.svrs.rs.gov.br/ws/NfeAutorizacao/NFeAutorizacao4.asmx"},
        // Events, the registry query and the CSC administration at their
        // services' own versions.
        {"NFe", "MG", "RecepcaoEvento", 4.00, 1.00, "https://hnfe.fazenda.mg.gov.br/nfe2/services/NFeRecepcaoEvento4"},
        {"NFe", "PR", "NfeConsultaCadastro", 4.00, 2.00,
         "https://homologacao.nfe.sefa.pr.gov.br/nfe/CadConsultaCadastro4"},
        {"NFCe", "AM", "AdministrarCSCNFCe", 4.00, 1.00,
         "https://homnfce.sefaz.am.gov.br/nfce-services/services/CscNFCe"},
        {"NFCe", "SP", "EventoEPEC", 4.00, 1.00,
         "https://homologacao.nfce.epec.fazenda.sp.gov.br/EPECws/RecepcaoEPEC.asmx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + "_" + c.uf + " " + c.service);
        // The version is passed by reference and overwritten with the one found, so each row works
        // on its own copy and cannot affect the next row.
        double v = c.asked;
        std::string url, wsdl, action;
        dfe.LoadServiceUrl(c.model, c.uf, fscConversao::taHomologacao, c.service, v, url, wsdl, action);
        EXPECT_EQ(url, c.url);
        EXPECT_DOUBLE_EQ(v, c.found);
    }
    // The rows above check the address and version; this call checks the SOAP action that the same
    // lookup fills in, here for the production environment.
    double v = 4.00;
    std::string url, wsdl, action;
    dfe.LoadServiceUrl("NFe", "BA", fscConversao::taProducao, "NfeStatusServico", v, url, wsdl, action);
    EXPECT_EQ(action, "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/NfeStatusServicoNF");
}

TEST(ServicesTable, VersionSearchRedirectsAndErrorsOfAGivenTable)
{
    TNFCeTeste dfe;
    // The table is a flat list of INI lines. A section is named by model, state and environment,
    // with H for taHomologacao; a key is the service name with an optional version suffix; and
    // Usar names another section to search. The sections after NFe_YY_H exist to produce the
    // errors checked further down.
    dfe.Conf().WebServices().Params = {
        "[NFe_XX_H]", "Usar=NFe_YY_H", "NfeConsultaCadastro_2.00=https://xx/cad",
        "[NFe_YY_H]", "nfestatusservico_2.00=https://yy/200", "NfeStatusServico_3.10=https://yy/310",
        "NfeInutilizacao=https://yy/plain",
        "[NFe_SELF_H]", "Usar=NFe_SELF_H",
        "[NFe_A_H]", "Usar=NFe_B_H", "[NFe_B_H]", "Usar=NFe_A_H",
        "[NFe_NOURL_H]", "Outro_4.00=https://x",
        "[NFe_LOST_H]", "Usar=NFe_NADA_H",
    };
    struct Case {
        const char* uf;
        const char* service;
        double asked;
        double found;
        const char* url;
    };
    // In the first row NFe_XX_H has no status entry, so Usar leads to NFe_YY_H, where 3.10 is the
    // highest version not above 4.00. Asking for 3.00 rules out 3.10 and leaves 2.00, whose key is
    // in lower case, so key names match without regard to case. The NfeConsultaCadastro row shows
    // that a section's own entry wins even though its Usar line comes first.
    const Case found[] = {
        {"XX", "NfeStatusServico", 4.00, 3.10, "https://yy/310"},   // redirect, then the highest at or below
        {"YY", "NfeStatusServico", 3.00, 2.00, "https://yy/200"},
        {"XX", "NfeConsultaCadastro", 4.00, 2.00, "https://xx/cad"},
        {"YY", "NfeInutilizacao", 4.00, 4.00, "https://yy/plain"},  // the plain key keeps the asked version
    };
    for (const Case& c : found) {
        SCOPED_TRACE(std::string(c.uf) + " " + c.service);
        double v = c.asked;
        std::string url;
        dfe.LoadServiceUrl("NFe", c.uf, fscConversao::taHomologacao, c.service, v, url);
        EXPECT_EQ(url, c.url);
        EXPECT_DOUBLE_EQ(v, c.found);
    }
    // LookupServiceUrl takes the version as a plain value and raises on failure, so wrapping it in
    // errorOf gives the message for one model and state.
    auto lookup = [&](const char* model, const char* uf) {
        return errorOf([&] { dfe.LookupServiceUrl(model, uf, fscConversao::taHomologacao, "NfeStatusServico", 4); });
    };
    EXPECT_EQ(lookup("NFe", "SELF"),
              "Redirecionamento circular detectado: Sessão \"NFe_SELF_H\" no arquivo \"FscNFeServicos\"");
    // NFe_A_H leads to NFe_B_H and back again. The message names the section reached for the
    // second time, and the search stops there instead of looping.
    EXPECT_EQ(lookup("NFe", "A"),
              "Redirecionamento circular detectado: Sessão \"NFe_A_H\" no arquivo \"FscNFeServicos\"");
    // A section that exists but lacks the service gives a different error from a section that does
    // not exist, and the message names both the service and the section.
    EXPECT_EQ(lookup("NFe", "NOURL"), "URL para o serviço \"NfeStatusServico\" não encontrada na sessão "
                                      "\"NFe_NOURL_H\" no arquivo \"FscNFeServicos\"");
    // The error names the target of the redirect, NFe_NADA_H, not NFe_LOST_H where the search
    // began, so it points at the name that has to be corrected.
    EXPECT_EQ(lookup("NFe", "LOST"), "Sessão \"NFe_NADA_H\", não encontrada no arquivo \"FscNFeServicos\"");
    // An empty model or state gets its own message instead of a complaint about an oddly named
    // section.
    EXPECT_EQ(lookup("", "SP"), "ModeloDFe não pode ser vazio");
    EXPECT_EQ(lookup("NFe", ""), "UF não pode ser vazia");
}

TEST(ServicesTable, AFileBesideTheProgramReplacesTheBuiltInTable)
{
    // Declared before the component so that it is destroyed after it; the folder and the file in
    // it are deleted with this object.
    QTemporaryDir dir;
    const std::string file = dir.path().toStdString() + "/FscNFeServicos.ini";
    testpki::WriteFile(file, "[NFCe_SP_H]\r\nNfeStatusServico_4.00=https://local/status\r\n");
    TNFCeTeste dfe;
    dfe.Conf().Arquivos().SetIniServicos(file);
    EXPECT_EQ(dfe.LookupServiceUrl("NFCe", "SP", fscConversao::taHomologacao, "NfeStatusServico", 4),
              "https://local/status");
    // The file replaces the table as a whole and is not merged with it: NFe for AC resolves in the
    // shipped table but is not found here. Just part of the message is compared, so the text that
    // follows it may vary.
    EXPECT_NE(errorOf([&] { dfe.LookupServiceUrl("NFe", "AC", fscConversao::taHomologacao, "NfeStatusServico", 4); })
                  .find("Sessão \"NFe_AC_H\", não encontrada"),
              std::string::npos);
}

TEST(Settings, RulesOfTheSettingsTree)
{
    TNFCeTeste dfe;
    auto& ws = dfe.Conf().WebServices();
    EXPECT_EQ(ws.UF(), "SP");
    EXPECT_EQ(ws.UFCodigo(), 35);
    EXPECT_EQ(ws.Ambiente, fscConversao::taHomologacao);
    EXPECT_EQ(ws.TimeOut(), 5000);
    EXPECT_EQ(ws.RecursoServicos, "FscNFeServicos");
    // The state setter accepts exact upper-case codes. A lower-case, unknown or empty value is
    // dropped without an error and the previous state stays, which is why SP is still there after
    // each attempt.
    for (const char* refused : {"rj", "XX", ""}) {
        ws.SetUF(refused);
        EXPECT_EQ(ws.UF(), "SP") << refused;
    }
    ws.SetUF("RJ");
    EXPECT_EQ(ws.UFCodigo(), 33);
    for (int t : {0, -3}) {
        // Zero and negative counts become 5. This is a reset and not a refusal: the INI test
        // further down starts from 7, loads 0 and also ends at 5.
        ws.SetTentativas(t);
        EXPECT_EQ(ws.Tentativas(), 5);
    }
    // Intervals below 1000 are raised to 1000, so 200 becomes 1000, while the 2500 used in the INI
    // test is kept.
    ws.SetIntervaloTentativas(200);
    EXPECT_EQ(ws.IntervaloTentativas(), 1000u);
    // These setters also copy the value into the SSL object, which has fields of its own. A setter
    // that stopped doing so would leave the two out of step.
    ws.SetProxyHost("proxy.loja");
    ws.SetTimeOut(9000);
    EXPECT_EQ(dfe.SSL().ProxyHost, "proxy.loja");
    EXPECT_EQ(dfe.SSL().TimeOut, 9000);

    auto& g = dfe.Conf().Geral();
    // SSLLib is derived from the three separate choices. WinCrypt, WinHttp and LibXml2 together
    // are recognised as libWinCrypt; replacing one of them with Indy breaks the match and the
    // result is libCustom.
    g.SetSSLCryptLib(FscDFeSSL::cryWinCrypt);
    g.SetSSLHttpLib(FscDFeSSL::httpWinHttp);
    g.SetSSLXmlSignLib(FscDFeSSL::xsLibXml2);
    EXPECT_EQ(g.SSLLib(), FscDFe::libWinCrypt);
    g.SetSSLHttpLib(FscDFeSSL::httpIndy);
    EXPECT_EQ(g.SSLLib(), FscDFe::libCustom);
    // The derivation also runs the other way: choosing a combined library sets the separate ones,
    // and the HTTP class in use changes with it.
    g.SetSSLLib(FscDFe::libOpenSSL);
    EXPECT_EQ(dfe.SSL().SSLHttpLib(), FscDFeSSL::httpOpenSSL);
    EXPECT_STREQ(dfe.SSL().SSLHttpClass().ClassName(), "TDFeHttpOpenSSL");
    // A format without its markers would lose the alert's content, so the default takes its place.
    // A format such as %TAG%: %MSG% is kept, as the INI test shows.
    g.SetFormatoAlerta("sem marcas");
    EXPECT_EQ(g.FormatoAlerta(), FscDFe::TGeralConf::DefaultFormatoAlerta());
    EXPECT_EQ(g.ModeloDFCodigo(), 55);
    g.SetModeloDF(FscDFe::moNFCe);
    EXPECT_EQ(g.ModeloDFCodigo(), 65);
    // The identifier is stored as six digits padded with zeros on the left. Text that is not a
    // number counts as zero, so abc gives 000000 and not an error.
    g.SetIdCSC("12");
    EXPECT_EQ(g.IdCSC(), "000012");
    g.SetIdCSC("abc");
    EXPECT_EQ(g.IdCSC(), "000000");

    auto& cert = dfe.Conf().Certificados();
    // Spaces are removed and letters raised to upper case before the serial number is stored, and
    // the SSL object receives the same normalised value.
    cert.SetNumeroSerie(" 0a 1b 2c ");
    EXPECT_EQ(cert.NumeroSerie(), "0A1B2C");
    EXPECT_EQ(dfe.SSL().NumeroSerie(), "0A1B2C");
    cert.SetSenha("segredo");
    EXPECT_EQ(cert.Senha(), "segredo");
    EXPECT_EQ(dfe.SSL().GetSenha(), "segredo");

    auto& a = dfe.Conf().Arquivos();
    // The two flags keep one rule: a day folder implies a month folder. Setting the day turns the
    // month on, and clearing the month turns the day off, so both have to be changed through their
    // setters.
    a.SetSepararPorDia(true);
    EXPECT_TRUE(a.SepararPorMes());
    a.SetSepararPorMes(false);
    EXPECT_FALSE(a.SepararPorDia());
}

// Checks how folder names are put together from the separation flags, and that the order of the
// parts is kept in OrdenacaoPath after the first use. Later changes to the flags have no effect on
// the path until that list is cleared.
TEST(Settings, DocumentFolderFollowsTheOrderFilledOnFirstUse)
{
    QTemporaryDir dir;
    TNFCeTeste dfe;
    auto& a = dfe.Conf().Arquivos();
    a.SetPathSalvar(dir.path().toStdString());
    a.SepararPorCNPJ = true;
    a.SetSepararPorMes(true);
    a.AdicionarLiteral = true;
    const dfe::DateTime may(2024, 5, 10);
    const std::string base = dir.path().toStdString() + "/";
    // The punctuation of the CNPJ is dropped and the date becomes year and month, so the parts are
    // 11222333000181, 202405 and the literal NFe, in that order.
    const std::string first = a.GetPath({}, "NFe", "11.222.333/0001-81", may);
    EXPECT_EQ(first, base + "11222333000181/202405/NFe");
    // Asking for the path also creates the folder, including the levels between.
    EXPECT_TRUE(QDir(QString::fromStdString(first)).exists());
    // The flag is now off, yet the next call returns the same path, because the order recorded by
    // the first call still contains the CNPJ. The digits are passed without punctuation this time
    // and give the same folder.
    a.SepararPorCNPJ = false;
    EXPECT_EQ(a.GetPath({}, "NFe", "11222333000181", may), first);

    FscDFe::TArquivosConfNFe& n = dfe.Conf().Arquivos();
    // Emptying the list makes the next call build the order again from the flags as they stand
    // then. Without this the CNPJ and month folders would still appear.
    n.OrdenacaoPath.clear();
    a.AdicionarLiteral = false;
    a.SetSepararPorMes(false);
    a.SepararPorModelo = true;
    // Model 65 selects the NFCe folder name. With the other flags off, it is the sole level below
    // the base folder.
    const std::string nfce = n.GetPathNFe(may, {}, 65);
    EXPECT_EQ(nfce, base + "NFCe");

    // Downloads and events: under PathSalvar when no download folder is set,
    // a folder by name, then the ordering; events add the event's name.
    n.OrdenacaoPath.clear();
    a.SepararPorModelo = false;
    a.AdicionarLiteral = true;
    a.DownloadDFe.SepararPorNome = true;
    // The space and the exclamation mark are removed from the name before it becomes a folder, so
    // Loja 1! gives Loja1, followed by the literal Down.
    EXPECT_EQ(a.GetPathDownload("Loja 1!", {}, may), base + "Loja1/Down");
    const std::string evento = a.GetPathEvento(fscConversao::teCancelamento, "Loja 1!", {}, may);
    EXPECT_EQ(evento, base + "Loja1/Evento/" + fscConversao::TpEventoToNomeStr(fscConversao::teCancelamento));
    EXPECT_TRUE(QDir(QString::fromStdString(evento)).exists());
}

TEST(Settings, SaveXmlFileWritesIntoTheSaveFolderAndReportsAMissingName)
{
    QTemporaryDir dir;
    TNFCeTeste dfe;
    // Neither novo nor docs exists yet, so a successful save also proves that missing folders are
    // created.
    dfe.Conf().Arquivos().SetPathSalvar(dir.path().toStdString() + "/novo/docs");
    std::vector<std::string> log;
    // This handler records the line but leaves the flag alone, so a failure is still raised to the
    // caller after it has been logged.
    dfe.OnGerarLog = [&](const std::string& line, bool&) { log.push_back(line); };
    // The <-> marks inside the text are removed and an XML declaration is put in front, so the
    // stored content differs from the string passed in.
    ASSERT_TRUE(dfe.SaveXmlFile("a.xml", "<a>x<-><->y</a>"));
    EXPECT_EQ(testpki::ReadFile(dir.path().toStdString() + "/novo/docs/a.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>xy</a>");
    const std::string declared = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><b/>";
    // This text already starts with a declaration, and the file has to match it byte for byte,
    // without a second declaration.
    ASSERT_TRUE(dfe.SaveXmlFile("b.xml", declared, {}, true));
    EXPECT_EQ(testpki::ReadFile(dir.path().toStdString() + "/novo/docs/b.xml"), declared);

    // A path that ends in a slash names a folder and no file. The failure is raised here because
    // the handler did not mark it as handled.
    EXPECT_EQ(errorOf([&] { dfe.SaveXmlFile(dir.path().toStdString() + "/", "<a/>"); }),
              "Erro ao salvar.\r\nNome de arquivo não informado");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "ERRO: Erro ao salvar.\r\nNome de arquivo não informado");
    // Once the handler sets the flag, the same failure is reported by a false return value and
    // nothing is raised. Callers with such a handler must check the result.
    dfe.OnGerarLog = [](const std::string&, bool& handled) { handled = true; };
    EXPECT_FALSE(dfe.SaveXmlFile(dir.path().toStdString() + "/", "<a/>"));
}

// A write that fails halfway (here the process's file-size limit, which
// holds for root too, as a full disk would) leaves the note saved before
// whole and reports the failure.
TEST(Settings, SaveXmlFileThatFailsMidWriteKeepsTheEarlierFile)
{
    QTemporaryDir dir;
    TNFCeTeste dfe;
    dfe.Conf().Arquivos().SetPathSalvar(dir.path().toStdString());
    const std::string target = dir.path().toStdString() + "/nota-procNFe.xml";
    const std::string earlier = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc>autorizada</nfeProc>";
    // The earlier note is written before the limit applies, and the test stops here if that fails,
    // since the later comparison would mean nothing.
    ASSERT_TRUE(dfe.SaveXmlFile("nota-procNFe.xml", earlier, {}, true));
    std::vector<std::string> log;
    dfe.OnGerarLog = [&](const std::string& line, bool& handled) {
        log.push_back(line);
        handled = true;
    };
    // The 4096 filler characters put this text well over the 1024-byte limit set below, while the
    // earlier note is far under it.
    const std::string bigger = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc>" + std::string(4096, 'x') + "</nfeProc>";
    // Starts as true so that the check below passes only if the call itself returned false.
    bool saved = true;
    {
        // The inner block keeps the limit to this one save. It covers the whole process, so
        // leaving it on would also affect the second save and any output file of the test program.
        FileSizeLimit limit(1024);
        saved = dfe.SaveXmlFile("nota-procNFe.xml", bigger, {}, true);
    }
    EXPECT_FALSE(saved);
    ASSERT_FALSE(log.empty());
    // A search from the end that may start no later than position 0 matches just at the beginning,
    // so this checks the prefix and leaves the system's own error text free.
    EXPECT_EQ(log.back().rfind("ERRO: Erro ao salvar.", 0), 0u) << log.back();
    // The old content has to survive complete, so the new text cannot be written straight over the
    // target; it may take the target's place only after it has been written in full.
    EXPECT_EQ(testpki::ReadFile(target), earlier);
    // nothing half-written is left beside it
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("nota-procNFe.xml")});
    // and the next save, with room, replaces it whole
    ASSERT_TRUE(dfe.SaveXmlFile("nota-procNFe.xml", bigger, {}, true));
    EXPECT_EQ(testpki::ReadFile(target), bigger);
}

TEST(WebServiceBase, EmptyEndpointFailsBeforeAnyDataIsBuilt)
{
    TNFCeTeste dfe;
    // The key is present but its value is empty, which the lookup treats like a missing address
    // and reports with the same message.
    dfe.Conf().WebServices().Params = {"[NFCe_SP_H]", "NfeStatusServico_4.00="};
    TStatusServicoTeste ws(dfe);
    const std::string text = errorOf([&] { ws.Processar(); });
    EXPECT_NE(text.find("URL para o serviço \"NfeStatusServico\""), std::string::npos) << text;
    // DadosMsg is still empty, which shows that the address is resolved before the request is
    // built. Swapping those steps in Processar would break this check.
    EXPECT_TRUE(ws.DadosMsg.empty());
}

TEST(WebServiceBase, TransmitEventAndStarActionAndNoHeader)
{
    TNFCeTeste dfe;
    dfe.Conf().WebServices().Params = {"[NFCe_SP_H]", "NfeStatusServico_4.00=https://x/ws"};
    // The exchange files go to a folder of the test's own, not the current one.
    QTemporaryDir files;
    dfe.Conf().Arquivos().SetPathSalvar(files.path().toStdString());
    // A starting value that is not empty separates an empty action that was really passed on from
    // a handler that never ran.
    std::string sentAction = "unset";
    // The handler takes the place of the HTTP exchange: it sees the outgoing envelope and action,
    // and supplies the reply from a stored file. The two integer results are left as the caller
    // set them.
    dfe.OnTransmit = [&](const std::string& dados, const std::string&, const std::string& action, const std::string&,
                         std::string& resposta, int&, int&) {
        sentAction = action;
        EXPECT_EQ(dados.find("Header"), std::string::npos);
        resposta = testpki::ReadFile(std::string(DFE_TEST_DATA) + "/sefaz/NFeStatusServico4-resposta.xml");
    };
    // Keeps the normal status service but sets the action to a star, which means that no action is
    // sent; the handler must receive an empty string and not the star itself.
    struct NoAction : TStatusServicoTeste {
        using TStatusServicoTeste::TStatusServicoTeste;
        void DefinirServicoEAction() override
        {
            Servico = StatusWsdl();
            SoapAction = "*";
        }
    } ws(dfe);
    // With no header element name the envelope has no header part, which the handler checks by
    // searching the outgoing text for the word Header.
    ws.ElementoCabecalho.clear();
    ASSERT_TRUE(ws.Processar());
    EXPECT_EQ(sentAction, "");
    // The code 107 comes from the stored reply file, so this also shows that the handler's answer
    // went through the normal parsing.
    EXPECT_EQ(ws.Retorno.cStat, 107);
}

TEST(SefazMessages, StatusRequestAndRegistryQuery)
{
    // The constructor's second argument decides whether the state code is written. cUF is set in
    // both rounds, so its absence in the second comes from that argument and not from an empty
    // field.
    for (bool withState : {true, false}) {
        fscRetornos::TConsStatServ c("4.00", withState);
        c.tpAmb = fscConversao::taHomologacao;
        c.cUF = 35;
        EXPECT_TRUE(c.GerarXML());
        EXPECT_EQ(c.Gerador.ArquivoFormatoXML(),
                  std::string("<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>")
                      + (withState ? "<cUF>35</cUF>" : "") + "<xServ>STATUS</xServ></consStatServ>");
    }
    // Both identifiers are filled in, but just one goes into the query: the state registration
    // takes precedence and the CNPJ is left out.
    fscRetornos::TConsCad cad;
    cad.UF = "SP";
    cad.IE = "110042490114";
    cad.CNPJ = "11222333000181";
    cad.GerarXML();
    EXPECT_NE(cad.Gerador.ArquivoFormatoXML().find("<IE>110042490114</IE>"), std::string::npos);
    EXPECT_EQ(cad.Gerador.ArquivoFormatoXML().find("<CNPJ>"), std::string::npos);

    fscRetornos::TConsSitNFe sit;
    sit.chNFe = "3524051122233300018165001000000010123456789";   // 43 digits: one short
    EXPECT_FALSE(sit.GerarXML());

    fscRetornos::TRetConsStatServ r;
    // LerXml reports an unusable reply through its return value and does not raise. The first text
    // has the expected root but a tpAmb of 7; the second has another root altogether.
    r.Leitor.Arquivo = "<retConsStatServ versao=\"4.00\"><tpAmb>7</tpAmb></retConsStatServ>";
    EXPECT_FALSE(r.LerXml());
    r.Leitor.Arquivo = "<outra/>";
    EXPECT_FALSE(r.LerXml());
}

TEST(SefazMessages, NumberVoidingRequestAndReply)
{
    fscRetornos::TinutNFe inut;
    inut.cUF = 35;
    inut.ano = 2024;
    inut.CNPJ = "11.222.333/0001-81";
    inut.mod = 65;
    inut.serie = 1;
    inut.nNFIni = 10;
    inut.nNFFin = 12;
    // The double space, the line break and the accents test the clean-up of free text: the spaces
    // collapse into one, the line break becomes a semicolon and the accented letters lose their
    // marks.
    inut.xJust = "Falha  no sistema\r\nnumeração pulada";
    EXPECT_TRUE(inut.GerarXML()) << inut.Gerador.AlertText();
    // The identifier is ID followed by fixed-width fields: state 35, year 24, the 14 digits of the
    // CNPJ, model 65, series 001, then first and last number as 000000010 and 000000012. That is
    // 2+2+2+14+2+3+9+9 = 43 characters.
    EXPECT_EQ(inut.Id, "ID35241122233300018165001000000010000000012");
    EXPECT_EQ(inut.Id.size(), 43u);
    EXPECT_EQ(inut.Gerador.ArquivoFormatoXML(),
              "<inutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut Id=\"" + inut.Id
                  + "\"><tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ><cUF>35</cUF><ano>24</ano>"
                    "<CNPJ>11222333000181</CNPJ><mod>65</mod><serie>1</serie><nNFIni>10</nNFIni><nNFFin>12</nNFFin>"
                    "<xJust>Falha no sistema;numeracao pulada</xJust></infInut></inutNFe>");
    // The range now ends before it starts, 10 to 9. GerarXML returns false with exactly one alert
    // but still produces the XML, so callers have to check the return value and not whether there
    // is text.
    inut.nNFFin = 9;
    EXPECT_FALSE(inut.GerarXML());
    ASSERT_EQ(inut.Gerador.ListaDeAlertas.size(), 1u);
    EXPECT_NE(inut.Gerador.ListaDeAlertas[0].find("O numero final não pode ser menor que o inicial"), std::string::npos);
    EXPECT_FALSE(inut.Gerador.ArquivoFormatoXML().empty());

    // The document holds the request and its reply together, and the reader gathers fields from
    // both. The Id and the justification appear just in the request, the status and protocol
    // number just in the reply.
    fscRetornos::TRetInutNFe r;
    r.Leitor.Arquivo =
        "<procInutNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><inutNFe versao=\"4.00\">"
        "<infInut Id=\"ID35241122233300018165001000000010000000012\"><tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ>"
        "<cUF>35</cUF><ano>24</ano><CNPJ>11222333000181</CNPJ><mod>65</mod><serie>1</serie><nNFIni>10</nNFIni>"
        "<nNFFin>12</nNFFin><xJust>Falha no sistema do caixa</xJust></infInut></inutNFe>"
        "<retInutNFe versao=\"4.00\"><infInut><tpAmb>2</tpAmb><verAplic>SP_NFCE</verAplic><cStat>102</cStat>"
        "<xMotivo>Inutilizacao de numero homologado</xMotivo><cUF>35</cUF><ano>24</ano>"
        "<CNPJ>11222333000181</CNPJ><mod>65</mod><serie>1</serie><nNFIni>10</nNFIni><nNFFin>12</nNFFin>"
        "<dhRecbto>2024-05-10T10:00:00-03:00</dhRecbto><nProt>135240000000001</nProt></infInut></retInutNFe>"
        "</procInutNFe>";
    ASSERT_TRUE(r.LerXml()) << r.MsgErro;
    EXPECT_EQ(r.Id, "ID35241122233300018165001000000010000000012");
    EXPECT_EQ(r.cStat, 102);
    EXPECT_EQ(r.xMotivo, "Inutilizacao de numero homologado");
    EXPECT_EQ(r.nProt, "135240000000001");
    EXPECT_EQ(r.nNFFin, 12);
    EXPECT_EQ(r.xJust, "Falha no sistema do caixa");
    EXPECT_EQ(r.dhRecbto.year, 2024);
}

// Saves one component's settings and loads them into a fresh one, so whatever matches at the end
// must have travelled through the text. Passwords and the CSRT must not appear in that text, while
// the certificate data must come back intact.
TEST(Settings, IniDocumentKeepsTheSettingsButNoSecret)
{
    TNFCeTeste a;
    auto& c = a.Conf();
    c.Geral().SetSSLLib(FscDFe::libOpenSSL);
    c.Geral().FormaEmissao = fscConversao::teOffLine;
    c.WebServices().SetUF("MG");
    c.WebServices().Ambiente = fscConversao::taProducao;
    c.WebServices().SetTimeOut(12000);
    c.WebServices().SetProxyHost("proxy.loja");
    c.WebServices().SetProxyPass("segredo-do-proxy");
    c.Certificados().SetNumeroSerie("0a1b");
    c.Certificados().SetSenha("segredo-do-certificado");
    // The length is given explicitly because the data contains a zero byte; built from the bare
    // literal, the string would end after two bytes. It also checks that binary data survives a
    // text format.
    c.Certificados().SetDadosPFX(std::string("\x30\x82\x00pfx", 6));
    c.Arquivos().SetPathSalvar("/dados/docs");
    c.Arquivos().SetSepararPorDia(true);
    c.RespTec().IdCSRT = 7;
    c.RespTec().CSRT = "csrt-secreto";
    // The same key is set on the receiving component before it loads, and the two have to agree.
    c.IniCipherKey = "chave";
    FscDFe::TIniDoc ini;
    c.SaveToIni(ini);
    const std::string text = ini.Text();
    // The list holds secret values and also key names. The line break before CSRT= ties the match
    // to the start of a line, so the permitted IdCSRT key does not trigger it.
    for (const char* secret : {"segredo-do-proxy", "segredo-do-certificado", "csrt-secreto", "Senha", "\nCSRT="})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    EXPECT_EQ(ini.ReadString("NFe", "FormaEmissao"), "8");
    EXPECT_EQ(ini.ReadString("Proxy", "Servidor"), "proxy.loja");

    TNFCeTeste b;
    b.Conf().IniCipherKey = "chave";
    FscDFe::TIniDoc back;
    back.SetText(text);
    b.Conf().LoadFromIni(back);
    EXPECT_EQ(b.Conf().Geral().SSLLib(), FscDFe::libOpenSSL);
    EXPECT_EQ(b.Conf().Geral().FormaEmissao, fscConversao::teOffLine);
    EXPECT_EQ(b.Conf().WebServices().UFCodigo(), 31);
    EXPECT_EQ(b.Conf().WebServices().Ambiente, fscConversao::taProducao);
    EXPECT_EQ(b.SSL().TimeOut, 12000);
    EXPECT_EQ(b.SSL().ProxyHost, "proxy.loja");
    // The password was never written, so the loaded component has none and the user has to supply
    // it again.
    EXPECT_EQ(b.SSL().ProxyPass, "");
    EXPECT_EQ(b.Conf().Certificados().NumeroSerie(), "0A1B");
    EXPECT_EQ(b.Conf().Certificados().DadosPFX(), std::string("\x30\x82\x00pfx", 6));
    // The setter adds a closing slash to the folder, so the loaded value differs from the string
    // first given.
    EXPECT_EQ(b.Conf().Arquivos().PathSalvar(), "/dados/docs/");
    EXPECT_TRUE(b.Conf().Arquivos().SepararPorMes());
    EXPECT_EQ(b.Conf().RespTec().IdCSRT, 7);
}

// The INI document is read by the other workstations' programs: every
// setting goes under its section and key name, libraries, enumerations and
// flags as numbers; a key the document lacks keeps the current value.
TEST(Settings, IniDocumentNamesEverySettingUnderItsSectionAndKey)
{
    TNFCeTeste a;
    auto& c = a.Conf();
    c.Geral().SetSSLCryptLib(FscDFeSSL::cryWinCrypt);
    c.Geral().SetSSLHttpLib(FscDFeSSL::httpWinHttp);
    c.Geral().SetSSLXmlSignLib(FscDFeSSL::xsLibXml2);
    c.Geral().FormaEmissao = fscConversao::teSVCAN;
    c.Geral().Salvar = false;
    c.Geral().ExibirErroSchema = false;
    c.Geral().RetirarAcentos = false;
    c.Geral().RetirarEspacos = false;
    c.Geral().IdentarXML = true;
    c.Geral().ValidarDigest = false;
    c.Geral().SetFormatoAlerta("%TAG%: %MSG%");
    auto& w = c.WebServices();
    w.SetUF("RJ");
    w.TimeZoneConf.SetModoDeteccao(fscAuxiliar::tzManual);
    w.TimeZoneConf.SetTimeZoneStr("-03:00");
    w.SetProxyHost("proxy.loja");
    w.SetProxyPort("3128");
    w.SetProxyUser("caixa");
    w.Ambiente = fscConversao::taProducao;
    w.SetTimeOut(9000);
    w.AguardarConsultaRet = 3000;
    w.SetIntervaloTentativas(2500);
    w.SetTentativas(7);
    w.SetSSLType(FscDFeSSL::LT_TLSv1_2);
    w.Salvar = true;
    w.SetTimeOutPorThread(true);
    w.Visualizar = true;
    w.AjustaAguardaConsultaRet = true;
    w.QuebradeLinha = ";";
    c.Certificados().SetNumeroSerie("0a1b");
    c.Certificados().VerificarValidade = false;
    auto& f = c.Arquivos();
    f.SetPathSalvar("/dados/docs");
    f.SetPathSchemas("/dados/schemas");
    f.SetIniServicos("/dados/servicos.ini");
    f.Salvar = false;
    f.AdicionarLiteral = true;
    f.SepararPorCNPJ = true;
    f.SepararPorModelo = true;
    f.SepararPorAno = true;
    // The month flag is never set directly in this test; the list below still expects
    // SepararPorMes to be 1 because the day setter turns it on.
    f.SetSepararPorDia(true);
    // This is a plain field and not a setter, so the path is saved as given, without the closing
    // slash that PathSalvar and PathSchemas receive.
    f.DownloadDFe.PathDownload = "/dados/down";
    f.DownloadDFe.SepararPorNome = true;
    c.RespTec().IdCSRT = 3;
    FscDFe::TIniDoc ini;
    c.SaveToIni(ini);

    // The section name comes from the component, so the same list of keys holds whatever the
    // document section is called.
    const std::string doc = c.SecaoDocumento;
    struct Key {
        std::string section;
        const char* key;
        const char* value;
    };
    // Values are compared as text exactly as stored. Other programs depend on these names and
    // numbers, so renaming a key or renumbering an enumeration has to show up here as a failure.
    const Key keys[] = {
        {"DFe", "SSLCryptLib", "3"}, {"DFe", "SSLHttpLib", "2"}, {"DFe", "SSLXmlSignLib", "4"},
        {doc, "FormaEmissao", "5"}, {doc, "SalvarGer", "0"}, {doc, "ExibirErroSchema", "0"},
        {doc, "RetirarAcentos", "0"}, {doc, "RetirarEspacos", "0"}, {doc, "IdentarXML", "1"},
        {doc, "ValidarDigest", "0"}, {doc, "FormatoAlerta", "%TAG%: %MSG%"},
        {"DFe", "UF", "RJ"}, {"DFe", "TimeZone.Modo", "2"}, {"DFe", "TimeZone.Str", "-03:00"},
        {"Proxy", "Servidor", "proxy.loja"}, {"Proxy", "Porta", "3128"}, {"Proxy", "Usuario", "caixa"},
        {doc, "Ambiente", "0"}, {doc, "Timeout", "9000"}, {doc, "AguardarConsultaRet", "3000"},
        {doc, "IntervaloTentativas", "2500"}, {doc, "Tentativas", "7"}, {doc, "SSLType", "5"},
        {doc, "SalvarWS", "1"}, {doc, "TimeoutPorThread", "1"}, {doc, "Visualizar", "1"},
        {doc, "AjustaAguardaConsultaRet", "1"}, {doc, "QuebradeLinha", ";"},
        {"DFe", "NumeroSerie", "0A1B"}, {"DFe", "VerificarValidade", "0"},
        {doc, "PathSalvar", "/dados/docs/"}, {doc, "PathSchemas", "/dados/schemas/"},
        {doc, "IniServicos", "/dados/servicos.ini"}, {doc, "SalvarArq", "0"}, {doc, "AdicionarLiteral", "1"},
        {doc, "SepararPorCNPJ", "1"}, {doc, "SepararPorModelo", "1"}, {doc, "SepararPorAno", "1"},
        {doc, "SepararPorMes", "1"}, {doc, "SepararPorDia", "1"}, {doc, "Download.PathDownload", "/dados/down"},
        {doc, "Download.SepararPorNome", "1"}, {doc, "IdCSRT", "3"},
    };
    // With an empty section name the lookups below would prove nothing, so the test stops here in
    // that case.
    ASSERT_FALSE(doc.empty());
    for (const Key& k : keys)
        EXPECT_EQ(ini.ReadString(k.section, k.key), k.value) << "[" << k.section << "] " << k.key;

    // a document with a few keys leaves the rest of the settings as they are
    FscDFe::TIniDoc few;
    // Three keys are enough to show both sides: they change their own settings, and the checks on
    // time-out, libraries, alert format, proxy and IdCSRT show that absent keys reset nothing.
    few.SetText("[DFe]\nUF=MG\n[" + doc + "]\nTentativas=0\nSepararPorMes=0\n");
    c.LoadFromIni(few);
    EXPECT_EQ(w.UFCodigo(), 31);
    // The count was 7 and the document says 0, so a result of 5 shows that loading goes through
    // the setter's rule and does not store the raw number.
    EXPECT_EQ(w.Tentativas(), 5);   // through its setter
    EXPECT_FALSE(f.SepararPorDia());   // clearing the month clears the day
    EXPECT_EQ(w.TimeOut(), 9000);
    EXPECT_EQ(c.Geral().SSLLib(), FscDFe::libWinCrypt);
    EXPECT_EQ(c.Geral().FormatoAlerta(), "%TAG%: %MSG%");
    EXPECT_EQ(w.ProxyHost(), "proxy.loja");
    EXPECT_EQ(c.RespTec().IdCSRT, 3);
}

TEST(ServicesTable, SchemaFilesOfTheFolderSetTheVersion)
{
    // Links the status service to its schema name and gives an empty name for other services, so
    // that the lookup takes the schema folder into account.
    struct WithSchemas : TNFCeTeste {
        std::string SchemaNameOfService(const std::string& service) const override
        {
            return service == "NfeStatusServico" ? "consStatServ" : std::string();
        }
    } dfe;
    dfe.Conf().WebServices().Params = {"[NFCe_SP_H]", "NfeStatusServico_4.00=https://x/4", "NfeStatusServico_3.10=https://x/3"};
    dfe.Conf().Arquivos().SetPathSchemas(DFE_XSD_DIR);
    double v = 4.00;
    EXPECT_EQ(dfe.FindSchemaFile("consStatServ", v), std::string(DFE_XSD_DIR) + "/consStatServ_v4.00.xsd");
    EXPECT_DOUBLE_EQ(v, 4.00);
    // The version has to be set again before each call, because FindSchemaFile overwrites it with
    // that of the file found: 3.50 goes in and 3.10 comes out.
    v = 3.50;   // the highest schema at or below
    EXPECT_EQ(dfe.FindSchemaFile("consStatServ", v), std::string(DFE_XSD_DIR) + "/consStatServ_v3.10.xsd");
    EXPECT_DOUBLE_EQ(v, 3.10);
    // No schema is at or below 2.00, so the path is empty and the version becomes 0. Neither the
    // old version nor a higher schema is used in its place.
    v = 2.00;
    EXPECT_EQ(dfe.FindSchemaFile("consStatServ", v), "");
    EXPECT_DOUBLE_EQ(v, 0);
    EXPECT_DOUBLE_EQ(dfe.LookupServiceVersion("NFCe", "SP", fscConversao::taHomologacao, "NfeStatusServico", 4.00), 4.00);

    QTemporaryDir empty;
    // A folder without schemas makes the address lookup fail, even though the table still has a
    // matching entry. The message shows the folder with the slash added by its setter.
    dfe.Conf().Arquivos().SetPathSchemas(empty.path().toStdString());
    EXPECT_EQ(errorOf([&] { dfe.LookupServiceUrl("NFCe", "SP", fscConversao::taHomologacao, "NfeStatusServico", 4); }),
              "Nenhum arquivo de Schema encontrado na pasta: \r\n" + empty.path().toStdString() + "/");
}

} // namespace

// Checks when one hour is taken off the time in a status reply. The address must contain the
// configured host, the reply must differ from the local time by more than 50 whole minutes in
// either direction, and the state must not be in summer time.
TEST(StatusReply, TimeOfTheSvrsAuthoriserIsCorrectedOutsideSummerTime)
{
    const std::string svrs = "https://nfe-homologacao.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx";
    const std::string other = "https://homologacao.nfce.fazenda.sp.gov.br/ws/NFeStatusServico4.asmx";
    const std::string host = "svrs.rs.gov.br";
    struct Case {
        const char* name;
        std::string url;
        dfe::DateTime now;
        // The difference counts in whole minutes: 50 minutes and 59 seconds is still 50 and stays
        // as it is, while 51 minutes is corrected.
        int minutes;     // the reply's time minus now
        int seconds;
        bool corrected;
    };
    const dfe::DateTime winter(2024, 5, 10, 14, 0, 0);   // no summer time any more
    const dfe::DateTime summer(2017, 12, 10, 14, 0, 0);  // summer time in SP
    const Case cases[] = {
        {"SVRS, 49 minutes ahead", svrs, winter, 49, 0, false},
        {"SVRS, 50 minutes ahead", svrs, winter, 50, 0, false},
        {"SVRS, 50 minutes and 59 seconds ahead", svrs, winter, 50, 59, false},
        {"SVRS, 51 minutes ahead", svrs, winter, 51, 0, true},
        {"SVRS, 49 minutes behind", svrs, winter, -49, 0, false},
        {"SVRS, 50 minutes behind", svrs, winter, -50, 0, false},
        {"SVRS, 51 minutes behind", svrs, winter, -51, 0, true},
        {"SVRS, an hour ahead", svrs, winter, 60, 0, true},
        {"SVRS in summer time, an hour ahead", svrs, summer, 60, 0, false},
        {"SVRS in summer time, 51 minutes behind", svrs, summer, -51, 0, false},
        {"another authoriser, an hour ahead", other, winter, 60, 0, false},
        {"another authoriser, 51 minutes behind", other, winter, -51, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The seconds take the sign of the minutes, so that both parts move the time in the same
        // direction.
        const int64_t at = c.now.toSeconds() + c.minutes * 60 + (c.minutes < 0 ? -c.seconds : c.seconds);
        // Rebuilds a date and time from a count of seconds. For 14:51 the remainder within the day
        // is 53460, which gives hour 14, then 3060 seconds within the hour, which gives minute 51.
        dfe::DateTime reply = dfe::DateTime::fromDayNumber(at / 86400);
        reply.hour = int(at % 86400 / 3600);
        reply.minute = int(at % 3600 / 60);
        reply.second = int(at % 60);
        // An offset of three hours behind UTC, in minutes. It is set so the check below can show
        // that the correction changes the time and leaves the offset alone.
        reply.utcOffset = -180;
        const dfe::DateTime got = FscNFe::StatusReceiptTime(reply, c.now, c.url, host, 35);
        // The correction always subtracts an hour, even when the reply is behind: a reply 51
        // minutes behind ends up 111 minutes behind.
        EXPECT_EQ(got.toSeconds(), reply.toSeconds() - (c.corrected ? 3600 : 0));
        EXPECT_EQ(got.utcOffset, -180);
    }
    // The host name is a setting, compared without regard to case; without
    // one nothing is corrected, nor a reply without a time.
    const dfe::DateTime ahead(2024, 5, 10, 15, 0, 0);
    EXPECT_EQ(FscNFe::StatusReceiptTime(ahead, winter, "https://NFE.SVRS.RS.GOV.BR/ws", host, 35),
              dfe::DateTime(2024, 5, 10, 14, 0, 0));
    // The host may be any text found in the address, here an IP address followed by a port, so a
    // local server can be treated as this authoriser.
    EXPECT_EQ(FscNFe::StatusReceiptTime(ahead, winter, "https://127.0.0.1:4443/ws", "127.0.0.1", 35),
              dfe::DateTime(2024, 5, 10, 14, 0, 0));
    EXPECT_EQ(FscNFe::StatusReceiptTime(ahead, winter, svrs, "", 35), ahead);
    // A default DateTime counts as not set and must stay so; subtracting an hour from it would
    // turn a missing time into a false one.
    EXPECT_FALSE(FscNFe::StatusReceiptTime(dfe::DateTime(), winter, svrs, host, 35).isSet());
    // The hour before midnight is on the day before.
    EXPECT_EQ(FscNFe::StatusReceiptTime(dfe::DateTime(2024, 5, 11, 0, 30, 0), winter, svrs, host, 35),
              dfe::DateTime(2024, 5, 10, 23, 30, 0));
}

// The host setting has to survive three separate routes: saving to the INI document, loading from
// it, and Assign. A field left out of one of them would silently return to its default.
TEST(StatusReply, SvrsHostIsAKeptSetting)
{
    TNFCeTeste a;
    EXPECT_EQ(a.Conf().WebServices().HostSVRS, "svrs.rs.gov.br");
    a.Conf().WebServices().HostSVRS = "svrs.example.br";
    FscDFe::TIniDoc ini;
    a.Conf().SaveToIni(ini);
    // A fresh component starts with the default host, so finding the changed one after loading
    // proves that it came from the document.
    TNFCeTeste b;
    FscDFe::TIniDoc back;
    back.SetText(ini.Text());
    b.Conf().LoadFromIni(back);
    EXPECT_EQ(b.Conf().WebServices().HostSVRS, "svrs.example.br");
    TNFCeTeste c;
    c.Conf().WebServices().Assign(a.Conf().WebServices());
    EXPECT_EQ(c.Conf().WebServices().HostSVRS, "svrs.example.br");
}
