// The NFC-e of a sale finalised at the till against the stand-in SEFAZ:
// authorised at once (synchronous) or after the batch's result, awaited on
// the event loop; a rejection left pending; SEFAZ out of reach and the
// operator's choice of contingency; the till already offline; a sale
// documented already finished, never issued twice.

#include "NFCeIssueFixture.h"

#include "core/Db.h"
#include "core/IniFile.h"
#include "core/TNucleo.h"
#include "core/TWinini.h"
#include "core/SecretStore.h"
#include "dfe/component/FscConfiguracoesNFe.h"
#include "dfe/ssl/FscDFeSSL.h"
#include "dfe/xml/DFeSchemas.h"
#include "nfce/NFCeTill.h"
#include "dfe/xml/XmlDocument.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace nfcetest;

namespace {

std::string inProcess()
{
    return soap("nfeResultMsg", "NFeRetAutorizacao4",
                "<retConsReciNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
                "<verAplic>SP_NFCE_PL_009_V400</verAplic><nRec>351000000123456</nRec><cStat>105</cStat>"
                "<xMotivo>Lote em processamento</xMotivo><cUF>35</cUF></retConsReciNFe>");
}

// The codes zbarimg reads on the PDF's first page.
QStringList codesOf(const QString& pdf, const QString& work)
{
    const QString png = QDir(work).filePath(u"danfce"_s);
    QProcess raster;
    raster.start(u"pdftoppm"_s, {u"-r"_s, u"300"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-png"_s, u"-singlefile"_s, pdf, png});
    raster.waitForFinished(60000);
    QProcess read;
    read.start(u"zbarimg"_s, {u"-q"_s, u"--raw"_s, png + u".png"_s});
    read.waitForFinished(60000);
    return QString::fromUtf8(read.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class NFCeTillIssue : public NFCeIssue {
protected:
    void SetUp() override
    {
        NFCeIssue::SetUp();
        if (HasFatalFailure())
            return;
        m_till = std::make_unique<nfce::NFCeTill>(*m_console);
        m_till->pollIntervalMs = 50;
        m_till->authorisationWaitMs = 3000;
        m_till->status = [this](const QString& text) {
            m_status << text;
            if (text == u"NFCe: Enviando XML"_s && onSending)
                onSending();
        };
        m_till->offline = [this] { return m_offline; };
        m_till->finished = [this] { ++m_finished; };
        m_console->spool = [this](const QStringList& args) {
            m_spooled << args;
            return true;
        };
        m_console->settings.general.printer = u"Caixa 1"_s;
        m_day = QDate::currentDate();
        addSale(u"000123"_s, m_day);
    }
    bool issueSale(const QString& document = QString())
    {
        return m_till->EmiteNFCe(u"123"_s, u"01"_s, u"01"_s, u"00007"_s, document, m_day, Money());
    }
    // The stored note's key and digest, read when it is about to be sent.
    std::pair<std::string, std::string> stored()
    {
        const std::string xml = value(u"select XML from tbNFCe where NUMNFCe = '000000001'"_s).toString().toStdString();
        return {keyOf(xml), tag(xml, "DigestValue")};
    }
    QString saleNumberField() { return value(u"select NumeroNF from Notven where Numnfi = '000123'"_s).toString(); }
    void expectSignedAndValid(const std::string& xml)
    {
        // the note itself (an authorised file wraps it with its protocol)
        const size_t from = xml.find("<NFe "), to = xml.find("</NFe>");
        ASSERT_NE(from, std::string::npos);
        EXPECT_EQ(schemaErrors("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + xml.substr(from, to + 6 - from)), "");
        std::string out;
        const std::string copy = m_pki + "/verify.xml";
        testpki::WriteFile(copy, xml);
        EXPECT_EQ(testpki::Run("xmlsec1 --verify --id-attr:Id infNFe --trusted-pem " + m_cert.caPem + " " + copy, &out), 0)
            << out;
    }

    // The files under a folder of the data folder, sorted.
    QStringList filesUnder(const QString& relative)
    {
        QStringList out;
        QDirIterator it(QDir(folder()).filePath(relative), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next();
        out.sort();
        return out;
    }

    std::unique_ptr<nfce::NFCeTill> m_till;
    std::function<void()> onSending;
    QStringList m_status;
    QList<QStringList> m_spooled;
    bool m_offline = false;
    int m_finished = 0;
    QDate m_day;
};

TEST_F(NFCeTillIssue, AnAuthorisedNoteIsStoredOnItsRowAndOnTheSaleAndPrinted)
{
    m_console->settings.general.synchronisation = 1;
    startSefaz({});
    onSending = [this] {
        const auto [key, digest] = stored();
        startSefaz({{"/ws/NFeAutorizacao4.asmx", {syncReply(key, digest, 100, "Autorizado o uso da NF-e")}}});
    };
    ASSERT_TRUE(issueSale()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(m_till->outcome(), nfce::NFCeTill::Outcome::Authorised);
    EXPECT_EQ(m_finished, 1);
    const QString number = m_till->number();
    ASSERT_EQ(number, u"000000001"_s);
    const QString path = rowValue(number, u"PATH"_s);
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    const std::string xml = rowValue(number, u"XML"_s).toStdString();
    EXPECT_EQ(xml, fileText(path));
    expectSignedAndValid(xml);
    EXPECT_EQ(rowValue(number, u"SITUACAO"_s), nfce::kAuthorised);
    EXPECT_EQ(rowValue(number, u"CHAVE_ACESSO"_s).toStdString(), keyOf(xml));
    EXPECT_EQ(rowValue(number, u"NUMNFI"_s), u"000123"_s);
    EXPECT_EQ(saleNumberField(), number);
    EXPECT_EQ(tag(xml, "tpEmis"), "1");
    EXPECT_EQ(tag(xml, "nProt"), "135260000012345");
    // SEFAZ's status and protocol on the row; the note in the authorised
    // folder alone
    EXPECT_EQ(rowValue(number, u"STATUS"_s), u"100"_s);
    EXPECT_EQ(rowValue(number, u"PROT_ACEITACAO"_s), u"135260000012345"_s);
    EXPECT_EQ(filesUnder(u"NFCE/AUT"_s), QStringList{path});
    EXPECT_EQ(filesUnder(u"NFCE/VALIDADA"_s), QStringList());
    ASSERT_EQ(m_spooled.size(), 1);
    EXPECT_EQ(m_spooled[0].mid(0, 3), (QStringList{u"-d"_s, u"Caixa 1"_s, u"--"_s}));
    EXPECT_TRUE(m_spooled[0][3].endsWith(QString::fromStdString(keyOf(xml)) + u"-nfe.pdf"_s));
    for (const char* s : {"NFCe: Localizando Pedido", "NFCe: Gerando XML", "NFCe: Enviando XML", "NFCe: Atualizando Pedido",
                          "NFCe: Imprimindo"})
        EXPECT_TRUE(m_status.contains(QString::fromUtf8(s))) << s;
    // every step shows its text on the sale screen as it starts
    EXPECT_EQ(m_status.join(u" | "_s).toStdString(),
              "NFCe: Localizando Pedido | NFCe: Gerando Número | NFCe: Gerando XML | NFCe: Assinando XML | NFCe: Salvando XML | "
              "NFCe: Gravando | NFCe: Atualizando Lista | NFCe: Gerando qrCode | NFCe: Enviando XML | NFCe: Atualizando Pedido | "
              "NFCe: Atualizando Lista | NFCe: Imprimindo");
}

// The README's first NFC-e: the stand-in that scripts/sefaz-standin starts
// and the configuration it prints (its authority, its services table, the
// shop's test certificate), the password and the CSC typed as the console's
// configuration saves them; the till's note is authorised by it, its XML
// passes the layout's schema with the protocol and its DANFCe is a PDF.
TEST_F(NFCeTillIssue, TheReadmesStandInAuthorisesTheFirstNote)
{
    StandIn standin = StartStandIn(QStringLiteral(NFCE_STANDIN_SCRIPT), u"11.222.333/0001-81"_s, folder() + u"/sefaz-teste"_s);
    ASSERT_TRUE(standin.process) << standin.printed.join(u'\n').toStdString();
    const QList<IniEdit>& edits = standin.edits;
    const QString& password = standin.password;
    const QString& port = standin.port;
    const QStringList& printed = standin.printed;
    ASSERT_EQ(edits.size(), 5) << printed.join(u'\n').toStdString();
    ASSERT_FALSE(password.isEmpty());
    WriteIniValues(TWinini::ResolveIniPath(u"config.ini"_s), edits);
    m_console->LoadConfiguration();
    // the password and the CSC typed in the console's certificate page
    m_console->settings.certificate.password = password;
    m_console->settings.certificate.cscId = u"000001"_s;
    m_console->settings.certificate.csc = u"CSC-DE-TESTE-0123456789"_s;
    m_console->SaveConfiguration();
    m_console->LoadConfiguration();
    m_console->settings.general.printer = u"Caixa 1"_s;

    ASSERT_TRUE(issueSale()) << responder->texts().join(u" | "_s).toStdString();
    standin.process->kill();
    standin.process->waitForFinished();
    // the server it started goes with it: its port is free again
    QProcess probe;
    probe.start(u"python3"_s, {u"-c"_s, u"import socket,sys,time\n"
                                        "for _ in range(100):\n"
                                        "    s=socket.socket()\n"
                                        "    if s.connect_ex(('127.0.0.1',int(sys.argv[1]))):\n"
                                        "        sys.exit(0)\n"
                                        "    s.close(); time.sleep(0.1)\n"
                                        "sys.exit(1)"_s,
                                port});
    ASSERT_TRUE(probe.waitForFinished(20000));
    EXPECT_EQ(probe.exitCode(), 0) << "the stand-in's server still listens on " << port.toStdString();
    EXPECT_EQ(m_till->outcome(), nfce::NFCeTill::Outcome::Authorised);
    const QString number = m_till->number();
    EXPECT_EQ(rowValue(number, u"SITUACAO"_s), nfce::kAuthorised);
    const QString path = rowValue(number, u"PATH"_s);
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    EXPECT_TRUE(path.startsWith(folder() + u"/NFCE/AUT/"_s)) << path.toStdString();
    const std::string xml = fileText(path);
    // signed by the shop's test certificate of the stand-in's authority
    const std::string copy = m_pki + "/standin-verify.xml";
    testpki::WriteFile(copy, xml);
    std::string out;
    EXPECT_EQ(testpki::Run("xmlsec1 --verify --id-attr:Id infNFe --trusted-pem " + folder().toStdString()
                               + "/sefaz-teste/ac-certificados-teste.pem " + copy, &out),
              0)
        << out;
    // the file in the data folder: the note with the stand-in's protocol,
    // and the note itself, against the layout's schemas
    std::vector<std::string> errors;
    const size_t proc = xml.find("<nfeProc");
    ASSERT_NE(proc, std::string::npos) << xml.substr(0, 200);
    EXPECT_TRUE(dfe::ValidateAgainstSchema(xml.substr(proc), std::string(DFE_XSD_DIR) + "/procNFe_v4.00.xsd", errors))
        << (errors.empty() ? std::string() : errors.front());
    const size_t from = xml.find("<NFe "), to = xml.find("</NFe>");
    ASSERT_NE(from, std::string::npos);
    EXPECT_EQ(schemaErrors("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + xml.substr(from, to + 6 - from)), "");
    EXPECT_EQ(tag(xml, "cStat"), "100");
    EXPECT_EQ(tag(xml, "nProt").size(), 15u);
    // the authorisation's time is the stand-in's clock in the offset it
    // states: the note's offset, within minutes of its emission
    const QDateTime emitted = QDateTime::fromString(QString::fromStdString(tag(xml, "dhEmi")), Qt::ISODate);
    const QDateTime received = QDateTime::fromString(QString::fromStdString(tag(xml, "dhRecbto")), Qt::ISODate);
    ASSERT_TRUE(emitted.isValid() && received.isValid()) << tag(xml, "dhEmi") << " " << tag(xml, "dhRecbto");
    EXPECT_EQ(tag(xml, "dhRecbto").substr(19), tag(xml, "dhEmi").substr(19));
    EXPECT_LT(std::abs(emitted.secsTo(received)), 300) << tag(xml, "dhEmi") << " " << tag(xml, "dhRecbto");
    ASSERT_EQ(m_spooled.size(), 1);
    const QString pdf = m_spooled[0].last();
    EXPECT_TRUE(pdf.endsWith(QString::fromStdString(keyOf(xml)) + u"-nfe.pdf"_s));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pdf.toStdString();
    EXPECT_TRUE(f.read(5) == "%PDF-");
}

TEST_F(NFCeTillIssue, TheBatchResultIsAwaitedOnTheEventLoop)
{
    m_console->settings.general.synchronisation = 0;
    startSefaz({});
    onSending = [this] {
        const auto [key, digest] = stored();
        startSefaz({{"/ws/NFeAutorizacao4.asmx", {receivedReply()}},
                    {"/ws/NFeRetAutorizacao4.asmx", {inProcess(), inProcess(), batchResult({{key, digest}})}}});
    };
    // a timer of the screen fires while the result is awaited
    int ticks = 0;
    QTimer screenTimer;
    QObject::connect(&screenTimer, &QTimer::timeout, [&] { ++ticks; });
    screenTimer.start(10);
    ASSERT_TRUE(issueSale()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(m_till->outcome(), nfce::NFCeTill::Outcome::Authorised);
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(rowValue(u"000000001"_s, u"SITUACAO"_s), nfce::kAuthorised);
    EXPECT_EQ(saleNumberField(), u"000000001"_s);
    // the file holds the note with its protocol, as a synchronous answer leaves it
    const std::string file = fileText(rowValue(u"000000001"_s, u"PATH"_s));
    EXPECT_NE(file.find("<nfeProc"), std::string::npos);
    EXPECT_EQ(tag(file, "nProt"), "135260000012345");
    EXPECT_EQ(rowValue(u"000000001"_s, u"STATUS"_s), u"100"_s);
    EXPECT_EQ(rowValue(u"000000001"_s, u"PROT_ACEITACAO"_s), u"135260000012345"_s);
    int results = 0;
    for (const auto& r : m_sefaz->requests())
        results += r.headers.find("NFeRetAutorizacao4") != std::string::npos;
    EXPECT_EQ(results, 3);
}

TEST_F(NFCeTillIssue, ARejectionIsShownAndTheSaleStaysPending)
{
    m_console->settings.general.synchronisation = 1;
    startSefaz({});
    onSending = [this] {
        const auto [key, digest] = stored();
        startSefaz({{"/ws/NFeAutorizacao4.asmx",
                     {syncReply(key, digest, 778, "Rejeicao: Informado NCM inexistente")}}});
    };
    EXPECT_FALSE(issueSale());
    EXPECT_EQ(m_till->outcome(), nfce::NFCeTill::Outcome::Rejected);
    EXPECT_EQ(responder->lastText(), nfce::NFCeTill::RejectionText(778, u"Rejeicao: Informado NCM inexistente"_s));
    EXPECT_EQ(saleNumberField(), QString());
    EXPECT_EQ(rowValue(u"000000001"_s, u"SITUACAO"_s), u"Rejeicao: Informado NCM inexistente"_s);
    EXPECT_EQ(rowValue(u"000000001"_s, u"STATUS"_s), u"778"_s);
    EXPECT_EQ(rowValue(u"000000001"_s, u"PROT_ACEITACAO"_s), QString());
    EXPECT_EQ(rowValue(u"000000001"_s, u"TIPO"_s), u"NORMAL"_s);
    // a refused note waits apart from the authorised ones
    EXPECT_EQ(filesUnder(u"NFCE/VALIDADA"_s), QStringList{rowValue(u"000000001"_s, u"PATH"_s)});
    EXPECT_EQ(filesUnder(u"NFCE/AUT"_s), QStringList());
    EXPECT_TRUE(m_spooled.isEmpty());
    EXPECT_EQ(m_finished, 1);
}

TEST_F(NFCeTillIssue, OutOfReachTheOperatorsContingencyMarksTheSaleWithTheNumbersLastSixAndPrintsAReadableQrCode)
{
    startSefaz({});
    m_sefaz.reset();   // nobody answers on its port
    responder->no();   // "Tentar Mais Tarde"
    ASSERT_TRUE(issueSale()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(m_till->outcome(), nfce::NFCeTill::Outcome::Contingency);
    // the retry window of the send: "Erro NFCe", its heading, giving up at
    // the left and trying again at the right
    ASSERT_FALSE(responder->shown().isEmpty());
    const Prompt& retry = responder->shown().first();
    EXPECT_EQ(retry.caption, u"Erro NFCe"_s);
    EXPECT_EQ(retry.heading, u"ALERTA NFC-e"_s);
    EXPECT_EQ(retry.noText, u"Tentar Mais Tarde"_s);
    EXPECT_EQ(retry.yesText, u"&Tentar Novamente"_s);
    // the contingency asks SEFAZ first whether the note arrived after all
    const qsizetype contingency = m_status.indexOf(u"NFCe: Emitindo em Contingência"_s);
    ASSERT_GE(contingency, 0) << m_status.join(u" | "_s).toStdString();
    EXPECT_EQ(m_status.value(contingency + 1), u"NFCe: Consultando XML"_s) << m_status.join(u" | "_s).toStdString();
    // nobody answers that either
    EXPECT_EQ(m_status.value(contingency + 2), u"NFCe: Erro ao consultar XML"_s) << m_status.join(u" | "_s).toStdString();
    const QString number = m_till->number();
    // the sale reads "CT-" and characters 4 to 9 of the note's number, as
    // the console writes it
    EXPECT_EQ(number, u"000000001"_s);
    EXPECT_EQ(saleNumberField(), u"CT-000001"_s);
    EXPECT_EQ(rowValue(number, u"TIPO"_s), u"CONTIG.NFCe"_s);
    const std::string xml = fileText(rowValue(number, u"PATH"_s));
    EXPECT_EQ(rowValue(number, u"XML"_s).toStdString(), xml);
    EXPECT_EQ(tag(xml, "tpEmis"), "9");
    EXPECT_FALSE(tag(xml, "dhCont").empty());
    expectSignedAndValid(xml);
    ASSERT_EQ(m_spooled.size(), 1);
    const QString pdf = m_spooled[0].last();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(pdf.endsWith(QString::fromStdString(keyOf(xml)) + u"-nfe.pdf"_s));
    // the DANFCe's QR code is the one the note carries, with the key of the
    // contingency note
    const QStringList codes = codesOf(pdf, folder());
    ASSERT_FALSE(codes.isEmpty()) << "no code read";
    std::string qr = tag(xml, "qrCode");
    if (qr.rfind("<![CDATA[", 0) == 0)
        qr = qr.substr(9, qr.size() - 12);
    EXPECT_TRUE(codes.contains(QString::fromStdString(qr).replace(u"&amp;"_s, u"&"_s))) << codes.join(u" | "_s).toStdString();
    EXPECT_TRUE(codes.join(u' ').contains(QString::fromStdString(keyOf(xml))));
}

TEST_F(NFCeTillIssue, AnOfflineTillBuildsTheContingencyNoteAtOnceAndSendsNothing)
{
    startSefaz({{"/ws/NFeAutorizacao4.asmx", {receivedReply()}}});
    m_offline = true;
    ASSERT_TRUE(issueSale()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(m_till->outcome(), nfce::NFCeTill::Outcome::Contingency);
    EXPECT_TRUE(m_sefaz->requests().empty());
    EXPECT_EQ(tag(fileText(rowValue(u"000000001"_s, u"PATH"_s)), "tpEmis"), "9");
    EXPECT_EQ(saleNumberField(), u"CT-000001"_s);
    EXPECT_EQ(m_spooled.size(), 1);
    EXPECT_TRUE(m_status.contains(u"NFCe: Emitindo em Contingência"_s));
}

// A finalisation that meets its sale documented already (the till stopped
// before the cart's reset) finishes it: nothing asked, built or sent, the
// DANFCe printed only when its printing was not recorded. A sale whose note
// SEFAZ refused is issued again only when asked, or with the warning hidden.
TEST_F(NFCeTillIssue, ASaleIssuedAlreadyIsFinishedAndARefusedOneIssuedAgainOnlyWhenAskedOrWhenTheWarningIsHidden)
{
    startSefaz({});
    m_offline = true;
    ASSERT_TRUE(issueSale());
    ASSERT_EQ(m_spooled.size(), 1);
    responder->clear();
    ASSERT_TRUE(issueSale());
    EXPECT_EQ(m_till->outcome(), nfce::NFCeTill::Outcome::Contingency);
    EXPECT_TRUE(responder->shown().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(value(u"select count(*) from tbNFCe"_s).toInt(), 1);
    EXPECT_EQ(m_spooled.size(), 1);
    EXPECT_EQ(saleNumberField(), u"CT-000001"_s);
    EXPECT_EQ(m_finished, 2);

    // another sale, its note refused by SEFAZ
    addSale(u"000124"_s, m_day);
    m_offline = false;
    m_console->settings.general.synchronisation = 1;
    onSending = [this] {
        const std::string xml = value(u"select XML from tbNFCe where NUMNFCe = '000000002'"_s).toString().toStdString();
        startSefaz({{"/ws/NFeAutorizacao4.asmx", {syncReply(keyOf(xml), tag(xml, "DigestValue"), 778, "Rejeicao: Informado NCM inexistente")}}});
    };
    const auto issueRefused = [this] { return m_till->EmiteNFCe(u"124"_s, u"01"_s, u"01"_s, u"00007"_s, QString(), m_day, Money()); };
    EXPECT_FALSE(issueRefused());
    EXPECT_EQ(m_till->outcome(), nfce::NFCeTill::Outcome::Rejected);
    onSending = nullptr;
    m_offline = true;
    responder->clear();
    responder->no();
    EXPECT_FALSE(issueRefused());
    EXPECT_EQ(responder->lastText(), u"A nota já foi emitida. Deseja emití-la novamente?"_s);
    EXPECT_EQ(value(u"select count(*) from tbNFCe where NUMNFI = '000124'"_s).toInt(), 1);
    setParameter(u"OcultarAvisosNFCe"_s, 1);
    responder->clear();
    ASSERT_TRUE(issueRefused());
    EXPECT_FALSE(responder->texts().contains(u"A nota já foi emitida. Deseja emití-la novamente?"_s));
    EXPECT_EQ(value(u"select count(*) from tbNFCe where NUMNFI = '000124'"_s).toInt(), 2);
    EXPECT_EQ(value(u"select NumeroNF from Notven where Numnfi = '000124'"_s).toString(), u"CT-000003"_s);
}

TEST_F(NFCeTillIssue, ASaleAboveTheLimitWithoutItsRecipientStopsAtTheRecipientCheck)
{
    startSefaz({});
    sql(u"update Iteven set prcven = ? where Numnfi = '000123' and Codprd = 'P1'"_s, {QVariant::fromValue(Money::fromUnits(5000))});
    EXPECT_FALSE(issueSale());
    EXPECT_EQ(m_status.join(u" | "_s).toStdString(), "NFCe: Localizando Pedido | NFCe: Destinatário");
    EXPECT_FALSE(responder->shown().isEmpty());
    EXPECT_EQ(value(u"select count(*) from tbNFCe"_s).toInt(), 0);
    EXPECT_EQ(m_finished, 1);
}

TEST_F(NFCeTillIssue, AnUnknownSaleStopsWithItsMessage)
{
    startSefaz({});
    EXPECT_FALSE(m_till->EmiteNFCe(u"999"_s, u"01"_s, u"01"_s, u"00007"_s, QString(), m_day, Money()));
    EXPECT_EQ(responder->lastText(), u"NFCe: PEDIDO 000999 NÃO LOCALIZADO."_s);
    EXPECT_EQ(value(u"select count(*) from tbNFCe"_s).toInt(), 0);
    EXPECT_FALSE(m_till->EmiteNFCe(u"12a"_s, u"01"_s, u"01"_s, u"00007"_s, QString(), m_day, Money()));
    EXPECT_EQ(m_finished, 2);
}

TEST_F(NFCeTillIssue, TheTechnicalResponsibleOfTheInstallationGoesInTheNoteOnlyWhenComplete)
{
    startSefaz({});
    m_offline = true;
    setParameter(u"AdicionarTagsRespTecnicoNFCE"_s, 1);
    // incomplete: refused before anything leaves, the number kept for the sale
    EXPECT_FALSE(issueSale());
    EXPECT_TRUE(responder->lastText().contains(u"responsável técnico incompletos"_s)) << responder->lastText().toStdString();
    EXPECT_EQ(value(u"select count(*) from tbNFCe"_s).toInt(), 1);
    EXPECT_TRUE(rowValue(u"000000001"_s, u"SITUACAO"_s).startsWith(nfce::kUnissued)) << rowValue(u"000000001"_s, u"SITUACAO"_s).toStdString();
    WriteIniValues(TWinini::ResolveIniPath(u"config.ini"_s),
                   {{u"ResponsavelTecnico"_s, u"CNPJ"_s, u"11.222.333/0001-81"_s},
                    {u"ResponsavelTecnico"_s, u"Contato"_s, u"SUPORTE QUORVEL"_s},
                    {u"ResponsavelTecnico"_s, u"Email"_s, u"suporte@quorvel.com.br"_s},
                    {u"ResponsavelTecnico"_s, u"Fone"_s, u"(11) 3333-4444"_s}});
    nucleo().winini().LoadConnectionKeys(u"config.ini"_s, true);
    ASSERT_TRUE(issueSale()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(m_till->number(), u"000000001"_s);
    const std::string xml = fileText(rowValue(m_till->number(), u"PATH"_s));
    const std::string group = tag(xml, "infRespTec");
    EXPECT_EQ(tag(group, "CNPJ"), "11222333000181");
    EXPECT_EQ(tag(group, "xContato"), "SUPORTE QUORVEL");
    EXPECT_EQ(tag(group, "fone"), "1133334444");
    expectSignedAndValid(xml);
}

// Each way an attempt stops before anything leaves it (its data, the
// schemas, the signature) keeps the sale's number: the next attempt takes
// it, so once the note is authorised the sequence has one number, the
// authorised folder one file, and nothing of the attempts is left.
TEST_F(NFCeTillIssue, AnAttemptRefusedBeforeItLeavesKeepsItsNumberForTheNext)
{
    m_console->settings.general.synchronisation = 1;
    startSefaz({});
    QTemporaryDir noSchemas;
    ASSERT_TRUE(noSchemas.isValid());
    const QString passwordSecret = FscDFeSSL::TDFeSSL::CertificatePasswordSecret(u"0001"_s, 1);
    struct Attempt {
        const char* name;
        std::function<void()> spoil, mend;
        QString said;
    };
    const Attempt attempts[] = {
        {"a letter in the issuer's registration", [this] { m_console->settings.emitter.ie = u"110.042.490.1A14"_s; },
         [this] { m_console->LoadConfiguration(); }, u"Conteúdo inválido [1100424901A14]"_s},
        {"the schemas missing from the installation",
         [&] {
             dfe::SetSchemaFolder(noSchemas.path().toStdString());
             m_console->LoadConfiguration();
         },
         [this] {
             dfe::SetSchemaFolder({});
             m_console->LoadConfiguration();
         },
         u"Nenhum arquivo de Schema encontrado na pasta"_s},
        {"the certificate's password wrong",
         [&] {
             nucleo().secrets().set(passwordSecret, u"errada"_s);
             m_console->LoadConfiguration();
         },
         [&] {
             nucleo().secrets().set(passwordSecret, u"senha123"_s);
             m_console->LoadConfiguration();
         },
         u"Ocorreu o seguinte Erro ao Tentar Assinar NFCe"_s},
    };
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(a.name);
        a.spoil();
        responder->clear();
        EXPECT_FALSE(issueSale());
        a.mend();
        EXPECT_EQ(m_till->outcome(), nfce::NFCeTill::Outcome::NotIssued);
        EXPECT_TRUE(responder->texts().join(u" | "_s).contains(a.said)) << responder->texts().join(u" | "_s).toStdString();
        EXPECT_TRUE(responder->lastText().contains(u"A NFC-e 000000001 NÃO FOI EMITIDA"_s)) << responder->lastText().toStdString();
        // the number held by its row, which says why; nothing went out
        EXPECT_EQ(value(u"select count(*) from tbNFCe"_s).toInt(), 1);
        EXPECT_TRUE(rowValue(u"000000001"_s, u"SITUACAO"_s).startsWith(u"NÃO EMITIDA: "_s)) << rowValue(u"000000001"_s, u"SITUACAO"_s).toStdString();
        EXPECT_EQ(rowValue(u"000000001"_s, u"NUMNFI"_s), u"000123"_s);
        EXPECT_TRUE(m_sefaz->requests().empty());
        EXPECT_EQ(filesUnder(u"NFCE/AUT"_s), QStringList());
        EXPECT_EQ(filesUnder(u"NFCE/VALIDADA"_s), QStringList());
        EXPECT_EQ(saleNumberField(), QString());
        // the console tells of the number and proposes it for voiding
        EXPECT_TRUE(m_console->UnissuedWarningText().contains(u"000000001"_s));
        EXPECT_EQ(m_console->ProposedVoidingNumber(), u"000000001"_s);
    }
    // what the last attempt made is kept apart, named by its state
    ASSERT_EQ(filesUnder(u"NFCE/NAO_EMITIDA"_s).size(), 1);
    EXPECT_EQ(rowValue(u"000000001"_s, u"PATH"_s), filesUnder(u"NFCE/NAO_EMITIDA"_s).first());

    m_console->settings.general.synchronisation = 1;
    onSending = [this] {
        const auto [key, digest] = stored();
        startSefaz({{"/ws/NFeAutorizacao4.asmx", {syncReply(key, digest, 100, "Autorizado o uso da NF-e")}}});
    };
    responder->clear();
    ASSERT_TRUE(issueSale()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(m_till->outcome(), nfce::NFCeTill::Outcome::Authorised);
    EXPECT_EQ(m_till->number(), u"000000001"_s);
    EXPECT_EQ(value(u"select count(*) from tbNFCe"_s).toInt(), 1);
    EXPECT_EQ(rowValue(u"000000001"_s, u"SITUACAO"_s), nfce::kAuthorised);
    EXPECT_EQ(rowValue(u"000000001"_s, u"STATUS"_s), u"100"_s);
    EXPECT_EQ(saleNumberField(), u"000000001"_s);
    const QString path = rowValue(u"000000001"_s, u"PATH"_s);
    EXPECT_EQ(filesUnder(u"NFCE/AUT"_s), QStringList{path});
    EXPECT_EQ(filesUnder(u"NFCE/VALIDADA"_s), QStringList());
    EXPECT_EQ(filesUnder(u"NFCE/NAO_EMITIDA"_s), QStringList());
    expectSignedAndValid(fileText(path));
    EXPECT_EQ(m_console->UnissuedWarningText(), QString());
    EXPECT_EQ(m_console->GetNextNFCeNumber(1, u"001"_s), u"000000002"_s);
}

// A number whose sale is not issued again is not skipped silently: the
// next sale takes the next number and the console proposes the held one
// for voiding; once voided, nothing is proposed.
TEST_F(NFCeTillIssue, ANumberWhoseSaleIsNotIssuedAgainIsProposedForVoiding)
{
    startSefaz({});
    m_offline = true;
    m_console->settings.emitter.ie = u"110.042.490.1A14"_s;
    EXPECT_FALSE(issueSale());
    m_console->LoadConfiguration();
    addSale(u"000124"_s, m_day);
    ASSERT_TRUE(m_till->EmiteNFCe(u"124"_s, u"01"_s, u"01"_s, u"00007"_s, QString(), m_day, Money()))
        << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(m_till->number(), u"000000002"_s);
    EXPECT_EQ(m_console->ProposedVoidingNumber(), u"000000001"_s);
    const QString warning = m_console->UnissuedWarningText();
    EXPECT_TRUE(warning.contains(u"000000001"_s) && warning.contains(u"INUTILIZE"_s)) << warning.toStdString();
    // the console's showing says it
    responder->clear();
    m_console->FormShow();
    EXPECT_TRUE(responder->texts().contains(warning)) << responder->texts().join(u" | "_s).toStdString();

    startSefaz({{"/ws/NFeInutilizacao4.asmx", {voided()}}});
    m_console->VoidNumberRange(kIssuer, u"VENDA DESISTIDA PELO CLIENTE"_s, m_day.year() % 100, 65, 1, 1, 1, false);
    EXPECT_EQ(rowValue(u"000000001"_s, u"SITUACAO"_s), nfce::kVoided);
    EXPECT_EQ(m_console->ProposedVoidingNumber(), QString());
    EXPECT_EQ(m_console->UnissuedWarningText(), QString());
}

// A DANFCe the printer does not take is said on screen with the way to
// print it again, whatever refused it; the note stays issued.
TEST_F(NFCeTillIssue, ADanfceThePrinterRefusesIsSaidWithTheWayToPrintItAgain)
{
    startSefaz({});
    m_offline = true;
    QTemporaryDir tools;
    ASSERT_TRUE(tools.isValid());
    QFile lp(QDir(tools.path()).filePath(u"lp"_s));
    ASSERT_TRUE(lp.open(QIODevice::WriteOnly));
    lp.write("#!/bin/sh\necho 'lp: Error - No default destination.' >&2\nexit 1\n");
    lp.close();
    lp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    struct Case {
        const char* name;
        std::function<void()> printer;
        QString reason;
    };
    // the list named by the till's key that opens it, or, with none, by
    // the console program and where a key is given it
    const QString noKey = u"NO PROGRAMA \"Cupomar\"; NO CAIXA, A FUNÇÃO \"LISTAR NFCe\" DEPOIS DE POSTA NUMA TECLA"_s;
    const Case cases[] = {
        {"the queue refuses it", [this] { m_console->spool = [](const QStringList&) { return false; }; }, QString()},
        {"lp has no printer", [&] {
             m_console->spool = nullptr;
             qputenv("PATH", QDir(tools.path()).absolutePath().toUtf8() + ':' + path);
         },
         // the spooler's English said in Portuguese
         u"Nenhuma impressora padrão definida neste computador: informe a impressora na configuração ou defina a padrão do sistema"_s},
        {"the list on F5", [&] {
             m_console->spool = [](const QStringList&) { return false; };
             setParameter(u"caixaF5"_s, 33);
         },
         QString()},
    };
    int sale = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool onKey = QString::fromUtf8(c.name) == u"the list on F5";
        c.printer();
        const QString number = QString::number(++sale);
        addSale(u"000"_s + number, m_day);
        responder->clear();
        ASSERT_TRUE(m_till->EmiteNFCe(number, u"01"_s, u"01"_s, u"00007"_s, QString(), m_day, Money()))
            << responder->texts().join(u" | "_s).toStdString();
        qputenv("PATH", path);
        EXPECT_EQ(m_till->outcome(), nfce::NFCeTill::Outcome::Contingency);
        EXPECT_EQ(responder->lastText(), nfce::NFCeConsole::PrintFailureText(m_till->number(), c.reason));
        EXPECT_TRUE(responder->lastText().contains(u"\"LISTAR NFCe\""_s) && responder->lastText().contains(u"\"Imprimir\""_s));
        EXPECT_TRUE(responder->lastText().contains(onKey ? u"(NO CAIXA, TECLA F5 \"LISTAR NFCe\")"_s : noKey))
            << responder->lastText().toStdString();
    }
    // printed again from the list
    m_console->spool = [this](const QStringList& args) {
        m_spooled << args;
        return true;
    };
    ASSERT_TRUE(m_console->StandOn(m_till->number()));
    responder->clear();
    EXPECT_TRUE(m_console->ReprintCurrent());
    EXPECT_TRUE(responder->texts().isEmpty());
    EXPECT_EQ(m_spooled.size(), 1);
}

// A till started before the certificate's password and the CSC were typed
// in the console: its sale says what is missing and takes no number; once
// the console's settings save them (cupomar, its own console on the same
// database), the till's next attempt is signed with that password, its QR
// code made with that CSC, and SEFAZ authorises it, without a restart.
TEST_F(NFCeTillIssue, TheSecretsTheConsoleSavesAfterTheTillStartedAreUsedWithoutARestart)
{
    const QString passwordSecret = FscDFeSSL::TDFeSSL::CertificatePasswordSecret(u"0001"_s, 1);
    const QString cscSecret = FscDFe::TGeralConfNFe::CSCSecret(u"0001"_s, 1);
    nucleo().secrets().remove(passwordSecret);
    nucleo().secrets().remove(cscSecret);
    WriteIniValues(TWinini::ResolveIniPath(u"config.ini"_s), {{u"Certificado"_s, u"IdToken"_s, QString()}});
    m_console->LoadConfiguration();
    m_console->settings.general.printer = u"Caixa 1"_s;
    m_console->settings.general.synchronisation = 1;
    startSefaz({}, true);

    EXPECT_FALSE(issueSale());
    EXPECT_TRUE(responder->lastText().startsWith(u"A SENHA DO CERTIFICADO DIGITAL"_s)) << responder->lastText().toStdString();
    EXPECT_TRUE(responder->lastText().contains(u"Config, Configurações, Certificado"_s));
    EXPECT_EQ(value(u"select count(*) from tbNFCe"_s).toInt(), 0);
    // the password alone: the CSC is named next
    nucleo().secrets().set(passwordSecret, u"senha123"_s);
    responder->clear();
    EXPECT_FALSE(issueSale());
    EXPECT_TRUE(responder->lastText().startsWith(u"O CSC DA NFC-e (ID CSC)"_s)) << responder->lastText().toStdString();
    EXPECT_EQ(value(u"select count(*) from tbNFCe"_s).toInt(), 0);
    nucleo().secrets().remove(passwordSecret);

    // typed in cupomar's configuration
    nfce::TdmNFCe cupomarModule(nucleo());
    nfce::NFCeConsole cupomar(nucleo(), cupomarModule);
    cupomar.LoadConfiguration();
    cupomar.settings.certificate.password = u"senha123"_s;
    cupomar.settings.certificate.cscId = u"000002"_s;
    cupomar.settings.certificate.csc = u"CSC-DIGITADO-NO-CUPOMAR-01"_s;
    cupomar.SaveConfiguration();

    responder->clear();
    ASSERT_TRUE(issueSale()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(m_till->outcome(), nfce::NFCeTill::Outcome::Authorised);
    EXPECT_EQ(rowValue(m_till->number(), u"SITUACAO"_s), nfce::kAuthorised);
    EXPECT_EQ(saleNumberField(), m_till->number());
    const std::string xml = fileText(rowValue(m_till->number(), u"PATH"_s));
    expectSignedAndValid(xml);
    // the QR code's hash is taken over the CSC typed, under its ID
    std::string qr = tag(xml, "qrCode");
    if (qr.rfind("<![CDATA[", 0) == 0)
        qr = qr.substr(9, qr.size() - 12);
    const QString p = QString::fromStdString(qr).section(u"?p="_s, 1);
    const QStringList parts = p.split(u'|');
    ASSERT_EQ(parts.size(), 5) << qr;
    EXPECT_EQ(parts[3], u"2"_s);
    const QByteArray hashed = (parts.mid(0, 3).join(u'|') + u"|2CSC-DIGITADO-NO-CUPOMAR-01"_s).toUtf8();
    EXPECT_EQ(parts[4].toUpper(), QString::fromLatin1(QCryptographicHash::hash(hashed, QCryptographicHash::Sha1).toHex()).toUpper());
}

// A note stored and never answered (the till stopped before its send) meets
// SEFAZ out of reach at the restart: it goes to contingency under its
// number, and its row takes the contingency note's key.
TEST_F(NFCeTillIssue, AtTheRestartOutOfReachTheContingencyNotesKeyIsOnItsRow)
{
    startSefaz({});
    nfce::NFCeSale sale(*m_console);
    sale.shown = false;
    sale.checkServiceFirst = false;
    ASSERT_TRUE(sale.LoadSale(u"000123"_s, m_day));
    ASSERT_TRUE(sale.Generate(false)) << responder->texts().join(u" | "_s).toStdString();
    const std::string normal = fileText(rowValue(sale.number, u"PATH"_s));
    EXPECT_EQ(rowValue(sale.number, u"CHAVE_ACESSO"_s).toStdString(), keyOf(normal));
    m_sefaz.reset();   // nobody answers
    ASSERT_TRUE(issueSale()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(m_till->outcome(), nfce::NFCeTill::Outcome::Contingency);
    const std::string xml = fileText(rowValue(sale.number, u"PATH"_s));
    EXPECT_EQ(tag(xml, "tpEmis"), "9");
    EXPECT_EQ(rowValue(sale.number, u"CHAVE_ACESSO"_s).toStdString(), keyOf(xml));
    EXPECT_NE(keyOf(xml), keyOf(normal));
    EXPECT_EQ(saleNumberField(), u"CT-"_s + sale.number.mid(3, 6));
    EXPECT_EQ(value(u"select count(*) from tbNFCe"_s).toInt(), 1);
}
