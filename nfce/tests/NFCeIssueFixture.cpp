/*
 * Writes SEFAZ's answers as SOAP text and sets up a whole shop around the database, so that a test
 * can take a sale all the way to an issued NFC-e. SetUp prepares the certificates, the company,
 * the settings and the console. A test then hands reply texts to startSefaz, which serves them
 * from a mock server and points the console's component at it, writes a sale with addSale and
 * sends it with issue. The reply builders put in the key and digest they are given, while receipt
 * and protocol numbers are fixed and have to agree between builders. keyOf, tags and schemaErrors
 * examine the XML that results.
 */
#include "NFCeIssueFixture.h"

#include "core/IniFile.h"
#include "core/SecretStore.h"
#include "core/TNucleo.h"
#include "core/TWinini.h"
#include "core/access/PasswordHash.h"
#include "dfe/component/FscConfiguracoesNFe.h"
#include "dfe/component/FscNFe.h"
#include "dfe/ssl/FscDFeSSL.h"
#include "dfe/xml/XmlDocument.h"
#include "dfe/xml/fscAuxiliar.h"

#include <QFile>

#include <ctime>
#include <filesystem>

using namespace Qt::StringLiterals;

namespace nfcetest {

// Wraps a body in a SOAP 1.2 envelope. The service name goes into the namespace of the result
// element, so each builder must pass the name of the service that its reply belongs to. The body
// goes in as it stands, without escaping, and has to be well-formed XML.
std::string soap(const std::string& resultElement, const std::string& wsdl, const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/"
           "soap-envelope\"><soap:Body><"
           + resultElement + " xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/" + wsdl + "\">" + body + "</"
           + resultElement + "></soap:Body></soap:Envelope>";
}

namespace {
// Builds the protocol of a single note. A protocol number appears only with status 100; with any
// other status the element is left out altogether, not sent empty. It declares no namespace and
// takes that of the reply it is placed in.
std::string protNFe(const std::string& key, const std::string& digest, int cStat, const std::string& motivo)
{
    return "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFCE_PL_009_V400</verAplic><chNFe>" + key
           + "</chNFe><dhRecbto>2026-12-19T10:31:02-03:00</dhRecbto>"
           + (cStat == 100 ? "<nProt>135260000012345</nProt>" : "") + "<digVal>" + digest + "</digVal><cStat>"
           + std::to_string(cStat) + "</cStat><xMotivo>" + motivo + "</xMotivo></infProt></protNFe>";
}
} // namespace

std::string statusReply()
{
    return soap("nfeResultMsg", "NFeStatusServico4",
                "<retConsStatServ versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
                "<verAplic>SP_NFCE_PL_009_V400</verAplic><cStat>107</cStat><xMotivo>Servico em Operacao</xMotivo>"
                "<cUF>35</cUF><dhRecbto>2026-12-19T10:30:12-03:00</dhRecbto><tMed>1</tMed></retConsStatServ>");
}

// The answer to a batch that is handled later: 103 says only that it was received, and the caller
// has to ask again with the receipt number. batchResult repeats this same number, so the two must
// be changed together.
std::string receivedReply()
{
    return soap("nfeResultMsg", "NFeAutorizacao4",
                "<retEnviNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
                "<verAplic>SP_NFCE_PL_009_V400</verAplic><cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo>"
                "<cUF>35</cUF><dhRecbto>2026-12-19T10:31:00-03:00</dhRecbto><infRec><nRec>351000000123456</nRec>"
                "<tMed>1</tMed></infRec></retEnviNFe>");
}

// The status 104 speaks for the batch, and each note carries its own 100 inside. An empty list
// gives a processed batch without any protocol.
std::string batchResult(const std::vector<std::pair<std::string, std::string>>& keysAndDigests)
{
    std::string inner;
    for (const auto& [key, digest] : keysAndDigests)
        inner += protNFe(key, digest, 100, "Autorizado o uso da NF-e");
    return soap("nfeResultMsg", "NFeRetAutorizacao4",
                "<retConsReciNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
                "<verAplic>SP_NFCE_PL_009_V400</verAplic><nRec>351000000123456</nRec><cStat>104</cStat>"
                "<xMotivo>Lote processado</xMotivo><cUF>35</cUF><dhRecbto>2026-12-19T10:31:05-03:00</dhRecbto>"
                    + inner + "</retConsReciNFe>");
}

// The status passed in is the note's own. The outer one stays at 104 even when the note is
// refused, so a reader that stops at the first cStat takes a refusal for a processed batch.
std::string syncReply(const std::string& key, const std::string& digest, int cStat, const std::string& motivo)
{
    return soap("nfeResultMsg", "NFeAutorizacao4",
                "<retEnviNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
                "<verAplic>SP_NFCE_PL_009_V400</verAplic><cStat>104</cStat><xMotivo>Lote processado</xMotivo>"
                "<cUF>35</cUF><dhRecbto>2026-12-19T10:31:00-03:00</dhRecbto>"
                    + protNFe(key, digest, cStat, motivo) + "</retEnviNFe>");
}

// Here the status and reason passed in belong to the consultation itself, while the protocol
// inside says 100 whatever they are. That is the other way round from syncReply.
std::string consultation(const std::string& key, const std::string& digest, int cStat, const std::string& motivo)
{
    return soap("nfeResultMsg", "NFeConsultaProtocolo4",
                "<retConsSitNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
                "<verAplic>SP_NFCE_PL_009_V400</verAplic><cStat>"
                    + std::to_string(cStat) + "</cStat><xMotivo>" + motivo
                    + "</xMotivo><cUF>35</cUF><dhRecbto>2026-12-19T10:45:00-03:00</dhRecbto><chNFe>" + key + "</chNFe>"
                    + protNFe(key, digest, 100, "Autorizado o uso da NF-e") + "</retConsSitNFe>");
}

// Two levels again: 128 says that the batch of events was processed, and 135 inside says that the
// cancellation, event type 110111, was registered. The protocol number is the event's own and
// differs from the one that authorised the note.
std::string cancellation(const std::string& key)
{
    return soap("nfeResultMsg", "NFeRecepcaoEvento4",
                "<retEnvEvento versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><idLote>1</idLote>"
                "<tpAmb>2</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao><cStat>128</cStat>"
                "<xMotivo>Lote de Evento Processado</xMotivo><retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb>"
                "<verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao><cStat>135</cStat>"
                "<xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>"
                    + key + "</chNFe><tpEvento>110111</tpEvento><xEvento>Cancelamento registrado</xEvento>"
                            "<nSeqEvento>1</nSeqEvento><dhRegEvento>2026-12-19T11:00:00-03:00</dhRegEvento>"
                            "<nProt>135260000099999</nProt></infEvento></retEvento></retEnvEvento>");
}

std::string cancelledConsultation(const std::string& key, const std::string& digest)
{
    // The issuer's CNPJ is cut out of the key: after two digits for the state and four for year
    // and month come its 14 digits, hence substr(6, 14). A key shorter than six characters makes
    // substr throw. The event quotes the protocol number that protNFe gives to an authorised note,
    // since that is the authorisation being cancelled.
    const std::string event =
        "<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID110111" + key + "01\">"
        "<cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>" + key.substr(6, 14) + "</CNPJ><chNFe>" + key + "</chNFe>"
        "<dhEvento>2026-12-19T10:59:00-03:00</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>"
        "<verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>Cancelamento</descEvento>"
        "<nProt>135260000012345</nProt><xJust>Venda cancelada a pedido do cliente</xJust></detEvento>"
        "</infEvento></evento><retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic>"
        "<cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>" + key
        + "</chNFe><tpEvento>110111</tpEvento><xEvento>Cancelamento registrado</xEvento><nSeqEvento>1</nSeqEvento>"
          "<dhRegEvento>2026-12-19T11:00:00-03:00</dhRegEvento><nProt>135260000099999</nProt></infEvento></retEvento>"
          "</procEventoNFe>";
    // The note's protocol still says 100 after the cancellation. Only the outer 101 and the event
    // behind the protocol show that the note is no longer valid.
    return soap("nfeResultMsg", "NFeConsultaProtocolo4",
                "<retConsSitNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
                "<verAplic>SP_NFCE_PL_009_V400</verAplic><cStat>101</cStat><xMotivo>Cancelamento de NF-e homologado"
                "</xMotivo><cUF>35</cUF><dhRecbto>2026-12-19T11:05:00-03:00</dhRecbto><chNFe>"
                    + key + "</chNFe>" + protNFe(key, digest, 100, "Autorizado o uso da NF-e") + event + "</retConsSitNFe>");
}

// Takes no arguments: the reply is fixed to numbers 1 to 1000 of series 1 in year 26, for the CNPJ
// of the company that SetUp writes. A test has to void that same range for the answer to match.
std::string voided()
{
    return soap("nfeResultMsg", "NFeInutilizacao4",
                "<retInutNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infInut><tpAmb>2</tpAmb>"
                "<verAplic>SP_NFCE_PL_009_V400</verAplic><cStat>102</cStat><xMotivo>Inutilizacao de numero homologado"
                "</xMotivo><cUF>35</cUF><ano>26</ano><CNPJ>11222333000181</CNPJ><mod>65</mod><serie>1</serie>"
                "<nNFIni>1</nNFIni><nNFFin>1000</nNFFin><dhRecbto>2026-12-19T10:40:00-03:00</dhRecbto>"
                "<nProt>135260000000777</nProt></infInut></retInutNFe>");
}

std::string schemaErrors(const std::string& xml)
{
    std::vector<std::string> errors;
    if (dfe::ValidateAgainstSchema(xml, std::string(DFE_XSD_DIR) + "/nfe_v4.00.xsd", errors))
        return {};
    std::string all;
    for (const std::string& e : errors)
        all += e + "\n";
    // An empty result means valid, so a failed validation that reports no messages still has to
    // return some text.
    return all.empty() ? std::string("invalid") : all;
}

// Takes the 44 digits after the first Id attribute that begins with NFe; the 7 is the length of
// the searched text itself. Without such an attribute the result is empty.
std::string keyOf(const std::string& xml)
{
    const size_t a = xml.find("Id=\"NFe");
    return a == std::string::npos ? std::string() : xml.substr(a + 7, 44);
}

// Collects the text of each element with this name in document order. Only an opening tag without
// attributes is matched, so an element written with a versao attribute is not found. If the
// closing tag is missing, the rest of the text is returned.
std::vector<std::string> tags(const std::string& xml, const std::string& name)
{
    std::vector<std::string> out;
    const std::string open = "<" + name + ">", close = "</" + name + ">";
    for (size_t a = xml.find(open); a != std::string::npos; a = xml.find(open, a + 1)) {
        const size_t from = a + open.size();
        out.push_back(xml.substr(from, xml.find(close, from) - from));
    }
    return out;
}

// Gives the first match only. For a text from syncReply, tag(xml, "cStat") is therefore the
// batch's 104; the note's status is the second entry of tags().
std::string tag(const std::string& xml, const std::string& name)
{
    const auto all = tags(xml, name);
    return all.empty() ? std::string() : all.front();
}

} // namespace nfcetest

void NFCeIssue::SetUp()
{
    // Set ahead of the base set-up, so that password hashes made there already use this count.
    passwordhash::setIterations(1000);
    BackOfficeTest::SetUp();
    if (HasFatalFailure())
        return;
    m_pki = (folder() + u"/pki"_s).toStdString();
    std::filesystem::create_directories(m_pki);
    // Two separate authorities are made: this one for the shop's client certificate, the next for
    // the server. The password given here must equal the one put into the secret store below, or
    // the certificate file cannot be opened.
    m_cert = testpki::Make(m_pki, "empresa", "senha123");
    m_server = dfetesting::MakeServerPki(m_pki, "sefaz", "AC SEFAZ TESTE", {"localhost"}, {"127.0.0.1"});
    // the shop's computer keeps São Paulo's clock, as the machine of a shop
    // there does; the programs find their zone, and their schemas, themselves
    m_zone = qgetenv("TZ");
    qputenv("TZ", "America/Sao_Paulo");
    tzset();

    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"COMERCIO DE TESTE LTDA"_s},
                              {u"CODCGC"_s, u"11.222.333/0001-81"_s}, {u"INSEST"_s, u"110.042.490.114"_s},
                              {u"CNAE"_s, u"4711-3/02"_s}, {u"CRT"_s, u"1"_s}, {u"idEstado"_s, u"35"_s},
                              {u"idCidade"_s, u"50308"_s}, {u"ENDCOM"_s, u"RUA DAS FLORES"_s}, {u"Numero"_s, u"7"_s},
                              {u"BAIRRO"_s, u"CENTRO"_s}, {u"CODCEP"_s, u"01001-000"_s}, {u"FONE01"_s, u"1133334444"_s}});
    // Ties the settings to the rows: the issuer parameter names the Codemp just inserted, and the
    // till 01 is the one the operator's log row is written for. Changing one side alone leaves the
    // issue without its company or operator.
    setParameter(u"IdEmitenteNFCE"_s, u"0001"_s);
    setParameter(u"idEstoqueAcabado"_s, u"01"_s);
    setParameter(u"caixa"_s, u"01"_s);
    setParameter(u"checkoutCFOP"_s, u"5102"_s);
    setParameter(u"VersaoQrCodeNFCe"_s, 2);
    insertRow(u"tbLogOperadorCaixa"_s, {{u"CODEMP"_s, u"0001"_s}, {u"IDCaixa"_s, u"01"_s}, {u"CodCaixa"_s, u"00007"_s}});
    sql(u"update tbLogOperadorCaixa set Horfch = NULL"_s);
    // A row with this code may already be there and would clash with the insert. The payment chain
    // is operac 991, then type 91; addSale pays with 991.
    sql(u"delete from tipcrd where CODTIP = '91'"_s);
    insertRow(u"tipcrd"_s, {{u"CODTIP"_s, u"91"_s}, {u"NOMTIP"_s, u"DINHEIRO TESTE"_s}, {u"TipDin"_s, 1}});
    insertRow(u"operac"_s, {{u"Codope"_s, u"991"_s}, {u"Codtip"_s, u"91"_s}});

    const QString ini = TWinini::ResolveIniPath(u"config.ini"_s);
    // The file must be complete before LoadConfiguration reads it below. Ambiente 1 is the
    // program's own number for homologation, while the replies above carry tpAmb 2, the code that
    // the NF-e layout uses for the same environment.
    WriteIniValues(ini, {{u"WebService"_s, u"Ambiente"_s, u"1"_s}, {u"WebService"_s, u"UF"_s, u"SP"_s},
                         {u"WebService"_s, u"AguardarConsultaRet"_s, u"200"_s},
                         {u"WebService"_s, u"IntervaloTentativas"_s, u"200"_s},
                         {u"WebService"_s, u"AjustaAguardaConsultaRet"_s, u"0"_s},
                         {u"WebService"_s, u"TimeOut"_s, u"10000"_s}, {u"Geral"_s, u"PathNFCe"_s, folder()},
                         {u"Geral"_s, u"Processamento"_s, u"1"_s}, {u"NFCE"_s, u"CodigoBarras"_s, u"0"_s},
                         {u"Certificado"_s, u"Caminho"_s, QString::fromStdString(m_cert.pfxPath)},
                         {u"Certificado"_s, u"IdToken"_s, u"000001"_s},
                         // the stand-in's authority, as a technician sets it
                         {u"DFe"_s, u"CABundle"_s, QString::fromStdString(m_server.caPem)}});
    // The certificate's password and the consumer code go into the secret store and not into the
    // ini file. Their names are built from the company code, so 0001 must match the Codemp
    // inserted above.
    nucleo().secrets().set(FscDFeSSL::TDFeSSL::CertificatePasswordSecret(u"0001"_s, 1), u"senha123"_s);
    nucleo().secrets().set(FscDFe::TGeralConfNFe::CSCSecret(u"0001"_s, 1), u"0123456789ABCDEF0123456789ABCDEF"_s);

    m_dm = std::make_unique<nfce::TdmNFCe>(nucleo());
    m_dm->hostedByTill = true;
    // The console receives the data module by reference, so the module is created first and has to
    // live longer than the console.
    m_console = std::make_unique<nfce::NFCeConsole>(nucleo(), *m_dm);
    m_console->LoadConfiguration();
    // Set after LoadConfiguration, so that loading cannot overwrite it.
    m_console->barCodeSetting = 0;
    m_dm->CreateTempItemTable();
}

void NFCeIssue::TearDown()
{
    // Takes things down against the order of use: the server, then the console, then the module
    // that the console refers to. The base comes last, because both were built on its nucleus.
    m_sefaz.reset();
    m_console.reset();
    m_dm.reset();
    if (m_zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", m_zone);
    // The C library keeps the zone it read earlier, so it has to be told after TZ changes. Without
    // this, later tests in the same process could go on with São Paulo's clock.
    tzset();
    BackOfficeTest::TearDown();
}

// Serves the given texts from a fresh server. The map's keys are the service paths and must be
// spelt as in the addresses below, for example /ws/NFeAutorizacao4.asmx; a path can have several
// replies.
void NFCeIssue::startSefaz(const std::map<std::string, std::vector<std::string>>& replies, bool answering)
{
    dfetesting::MockSefaz::Options o;
    o.answer = answering;
    o.server = m_server;
    o.clientCaPem = m_cert.caPem;
    // The counter lasts for the whole process, so a second start in one test gets new file names
    // and a new record folder. Two replies in the first call become reply1 and reply2, and the
    // requests go to rec3.
    static int n = 0;
    for (const auto& [path, texts] : replies) {
        std::string files;
        for (const std::string& t : texts) {
            const std::string file = m_pki + "/reply" + std::to_string(++n) + ".xml";
            testpki::WriteFile(file, t);
            // Several replies for one path are passed as one string, with a semicolon between the
            // file names and none in front of the first.
            files += (files.empty() ? "" : ";") + file;
        }
        o.replies[path] = files;
    }
    m_recordFolder = m_pki + "/rec" + std::to_string(++n);
    std::filesystem::create_directories(m_recordFolder);
    o.recordFolder = m_recordFolder;
    // Stops the old server before the new one is built. With the assignment alone, make_unique
    // would start the new server while the old one was still running.
    m_sefaz.reset();
    m_sefaz = std::make_unique<dfetesting::MockSefaz>(o);
    auto& conf = m_console->component().Configuracoes();
    const auto url = [&](const char* path) { return m_sefaz->url(path); };
    // The addresses come from the running server, so this list can only be made after the start,
    // and it has to be made again at each start. The section name is the one for NFC-e in São
    // Paulo in homologation, which fits the Ambiente and UF in the ini file.
    conf.WebServices().Params = {"[NFCe_SP_H]",
                                 "NFeAutorizacao_4.00=" + url("/ws/NFeAutorizacao4.asmx"),
                                 "NFeRetAutorizacao_4.00=" + url("/ws/NFeRetAutorizacao4.asmx"),
                                 "NfeStatusServico_4.00=" + url("/ws/NFeStatusServico4.asmx"),
                                 "NfeConsultaProtocolo_4.00=" + url("/ws/NFeConsultaProtocolo4.asmx"),
                                 "NfeInutilizacao_4.00=" + url("/ws/NFeInutilizacao4.asmx"),
                                 "RecepcaoEvento_4.00=" + url("/ws/NFeRecepcaoEvento4.asmx"),
                                 "URL-QRCode=https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode",
                                 "URL-ConsultaNFCe=https://www.homologacao.nfce.fazenda.sp.gov.br/consulta"};
    m_console->component().LoadServiceParams(false);
}

void NFCeIssue::addSale(const QString& number, const QDate& day)
{
    const QDateTime at(day, QTime(0, 0));
    insertRow(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, at}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                            {u"Cancelado"_s, 0}, {u"Cupom"_s, 1}, {u"Descon"_s, QVariant::fromValue(Money::fromUnits(1))}});
    // The products are shared by the sales of a test and written with the first one only. P1
    // stands for both, since they are inserted together.
    if (!value(u"select count(*) from Prodto where Codprd = 'P1'"_s).toInt()) {
        for (const char* p : {"P1", "P2"})
            insertRow(u"Prodto"_s, {{u"Codprd"_s, QString::fromLatin1(p)}, {u"Cod_produto"_s, QString::fromLatin1(p)},
                                    {u"Codlin"_s, QString::fromLatin1(p)}, {u"NCM"_s, u"61091000"_s},
                                    {u"CSTORIGEM"_s, u"0"_s}, {u"CSTICMS"_s, u"00"_s}, {u"CSOSN"_s, u"102"_s},
                                    {u"CSTPIS"_s, u"99"_s}, {u"CSTCOFINS"_s, u"99"_s}});
    }
    auto item = [&](int order, const char* product, Money quantity, Money price, Money discount) {
        insertRow(u"Iteven"_s, {{u"Numnfi"_s, number}, {u"DTASAI"_s, at}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                                {u"Codprd"_s, QString::fromLatin1(product)}, {u"CODLIN"_s, QString::fromLatin1(product)},
                                {u"DESPRD"_s, u"CAMISETA "_s + QString::fromLatin1(product)}, {u"und"_s, u"UN"_s},
                                {u"entsai"_s, u"S"_s}, {u"Quanti"_s, QVariant::fromValue(quantity)},
                                {u"prcven"_s, QVariant::fromValue(price)}, {u"Multiplo"_s, QVariant::fromValue(Money::fromUnits(1))},
                                {u"DescItem"_s, QVariant::fromValue(discount)}, {u"ITENS"_s, order}, {u"Servico"_s, 0}});
    };
    // Raw 19990 is 1,999, a price with three decimals that makes rounding matter: 3 x 1,999 =
    // 5,997, and 10 less its discount of 1 is 9, together 14,997, which rounds to 15,00. The
    // sale's own Descon of 1 is the same amount as this item discount.
    item(1, "P1", Money::fromUnits(3), Money::fromRaw(19990), Money());
    item(2, "P2", Money::fromUnits(1), Money::fromUnits(10), Money::fromUnits(1));
    // 20 paid less 5 change leaves 15, the rounded total of the items. When an item changes, these
    // amounts have to change with it.
    insertRow(u"notven3"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, at}, {u"Codloj"_s, u"01"_s}, {u"Codope"_s, u"991"_s},
                             {u"Vlrpag"_s, QVariant::fromValue(Money::fromUnits(20))},
                             {u"Troco"_s, QVariant::fromValue(Money::fromUnits(5))}});
}

QString NFCeIssue::issue(const QString& saleNumber, const QDate& day)
{
    // Loads and issues the sale as the till does and returns the note's number. Both checks are
    // EXPECT, because a fatal assertion cannot be used in a function that returns a value. After a
    // failure the function therefore goes on, and a caller should not take the returned number as
    // proof of success.
    nfce::NFCeSale sale(*m_console);
    sale.shown = false;
    EXPECT_TRUE(sale.LoadSale(saleNumber, day)) << sale.notice.toStdString();
    EXPECT_TRUE(sale.Generate(false)) << responder->texts().join(u" | "_s).toStdString();
    return sale.number;
}

QString NFCeIssue::rowValue(const QString& number, const QString& column)
{
    // A column name cannot be bound as a parameter, so it is joined into the statement and must
    // come from the test itself; the number is bound. The row is found by its number alone,
    // without series or environment. A NULL reads as an empty string.
    return value(u"select "_s + column + u" from tbNFCe where NUMNFCe = ?"_s, {number}).toString();
}

std::string NFCeIssue::fileText(const QString& path)
{
    // Returns a std::string, the type that schemaErrors, keyOf and tags take, so a stored note can
    // go straight into those checks.
    return testpki::ReadFile(path.toStdString());
}
