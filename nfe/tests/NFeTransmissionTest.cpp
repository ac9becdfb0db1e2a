// The list window's work against the stand-in SEFAZ: sale 123 sent and
// authorised (the situation, key and the sale's note number written, the
// DANFE printed), a rejected send that keeps the note "VALIDADA" until a
// consultation, the correction letter and the cancellation stored with
// their protocols, voiding in blocks of a thousand, the DANFE PDF whose key
// bar code reads back, a folder imported once and the removal rule.

#include "nfe/tests/NFeSaleFixture.h"

#include "NFCeIssueFixture.h"
#include "backoffice/testing/RecordingPageOutput.h"
#include "core/IniFile.h"
#include "core/TNucleo.h"
#include "core/TWinini.h"
#include "dfe/testing/MockSefaz.h"
#include "dfe/xml/XmlDocument.h"
#include "programs/livrofix/tests/MonthsEfd.h"
#include "report/tests/PdfTools.h"
#include "sped/tests/EfdStructureCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace nfe;
using namespace nfcetest;

namespace {

// Two levels of status travel in this reply. The batch is always 104, processed, while cStat and
// motivo go into infProt and speak for the note itself. With 225 the batch was handled and the
// note still refused, so the inner status has to decide.
std::string retConsReci(const std::string& key, int cStat, const std::string& motivo)
{
    return soap("nfeResultMsg", "NFeRetAutorizacao4",
                "<retConsReciNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>1</tpAmb>"
                "<verAplic>SP_NFE_PL009_V4</verAplic><nRec>351000000123456</nRec><cStat>104</cStat>"
                "<xMotivo>Lote processado</xMotivo><cUF>35</cUF><dhRecbto>2026-12-19T10:31:05-03:00</dhRecbto>"
                "<protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>"
                    + key + "</chNFe><dhRecbto>2026-12-19T10:31:02-03:00</dhRecbto><digVal>x</digVal><cStat>"
                    + std::to_string(cStat) + "</cStat><xMotivo>" + motivo + "</xMotivo></infProt></protNFe></retConsReciNFe>");
}

// A consultation reply with no protNFe in it: the status and reason stand at the top level alone.
// It serves the answers that bring no protocol along, here 217 for a note SEFAZ does not hold and
// 101 for a cancelled one.
std::string consultationOnly(const std::string& key, int cStat, const std::string& motivo)
{
    return soap("nfeResultMsg", "NFeConsultaProtocolo4",
                "<retConsSitNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>1</tpAmb>"
                "<verAplic>SP_NFE_PL009_V4</verAplic><cStat>"
                    + std::to_string(cStat) + "</cStat><xMotivo>" + motivo
                    + "</xMotivo><cUF>35</cUF><dhRecbto>2026-12-19T10:45:00-03:00</dhRecbto><chNFe>" + key
                    + "</chNFe></retConsSitNFe>");
}

// The outer 128 only says that the event batch was processed; cStat inside infEvento is the result
// of the event. An empty protocol leaves the nProt element out altogether, as the refused
// cancellation with 155 needs, instead of sending an empty one.
std::string eventReply(const std::string& key, const std::string& type, int cStat, const std::string& motivo,
                       const std::string& protocol)
{
    return soap("nfeResultMsg", "NFeRecepcaoEvento4",
                "<retEnvEvento versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><idLote>1</idLote>"
                "<tpAmb>1</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao><cStat>128</cStat>"
                "<xMotivo>Lote de Evento Processado</xMotivo><retEvento versao=\"1.00\"><infEvento><tpAmb>1</tpAmb>"
                "<verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao><cStat>"
                    + std::to_string(cStat) + "</cStat><xMotivo>" + motivo + "</xMotivo><chNFe>" + key + "</chNFe><tpEvento>"
                    + type + "</tpEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>2026-12-19T11:00:00-03:00</dhRegEvento>"
                    + (protocol.empty() ? "" : "<nProt>" + protocol + "</nProt>") + "</infEvento></retEvento></retEnvEvento>");
}

// The reply names no number range, so the same text can answer any block. The range a test later
// finds on the voiding sheet therefore cannot have come from here.
std::string voidingReply(int cStat, const std::string& motivo)
{
    return soap("nfeResultMsg", "NFeInutilizacao4",
                "<retInutNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infInut><tpAmb>1</tpAmb>"
                "<verAplic>SP_NFE_PL009_V4</verAplic><cStat>"
                    + std::to_string(cStat) + "</cStat><xMotivo>" + motivo
                    + "</xMotivo><cUF>35</cUF><dhRecbto>2026-12-19T10:40:00-03:00</dhRecbto></infInut></retInutNFe>");
}

} // namespace

// Adds a local SEFAZ with its own certificate and a recording printer to the sale fixture. The
// usual order is generated(), then startSefaz(), then the operation: the replies must carry the
// key and digest of the note, which exist only once it has been generated. Tests call select()
// again before a further list operation, so that the current row shows what the last one stored.
class NFeTransmission : public NFeSaleTest {
protected:
    void SetUp() override
    {
        NFeSaleTest::SetUp();
        if (HasFatalFailure())
            return;
        // the batch result asked for at once, retries 200 ms apart
        WriteIniValues(TWinini::ResolveIniPath(QStringLiteral("config.ini")),
                       {{QStringLiteral("WebService"), QStringLiteral("AguardarConsultaRet"), QStringLiteral("200")},
                        {QStringLiteral("WebService"), QStringLiteral("IntervaloTentativas"), QStringLiteral("200")},
                        {QStringLiteral("WebService"), QStringLiteral("Tentativas"), QStringLiteral("3")},
                        {QStringLiteral("WebService"), QStringLiteral("AjustaAguardaConsultaRet"), QStringLiteral("0")},
                        {QStringLiteral("WebService"), QStringLiteral("UF"), QStringLiteral("SP")}});
        // The folder that certify() returns is used for everything on disk that belongs to the
        // server: its certificate, the reply files and the recorded requests.
        m_pki = certify();
        m_server = dfetesting::MakeServerPki(m_pki, "sefaz", "AC SEFAZ TESTE", {"localhost"}, {"127.0.0.1"});
        // The server's certificate is signed by an authority made for the test, which no ordinary
        // bundle contains. The component is given that authority, so the calls can run with the
        // server checks left on.
        m_console->component().Configuracoes().WebServices().SetCABundle(m_server.caPem);
        m_output = std::make_shared<RecordingPageOutput>();
        // From here print jobs are collected in m_output instead of reaching a printer. The output
        // that was installed before is kept, because TearDown has to put it back.
        m_previousOutput = report::installPageOutput(m_output);
    }

    void TearDown() override
    {
        // The installed output is not part of this object, so leaving the recorder in place would
        // let it collect the jobs of later tests.
        report::installPageOutput(m_previousOutput);
        m_sefaz.reset();
        NFeSaleTest::TearDown();
    }

    // The replies per path; `answer`: a path without replies answered from
    // its request, as a homologation SEFAZ that authorises every note.
    void startSefaz(const std::map<std::string, std::vector<std::string>>& replies, bool answer = false)
    {
        dfetesting::MockSefaz::Options o;
        o.server = m_server;
        o.answer = answer;
        // The server is told which authority issued the client's certificate, the counterpart of
        // the CA bundle given to the component in SetUp.
        o.clientCaPem = m_cert.caPem;
        // Every reply text becomes a file, and the files of one path are joined with semicolons in
        // the order they are to be given. The map is walked in path order: in the correction
        // letter test the authorisation gets reply1, the consultation "reply2;reply3", the events
        // reply4 to reply6 and the batch result reply7.
        for (const auto& [path, texts] : replies) {
            std::string files;
            for (const std::string& t : texts) {
                const std::string file = m_pki + "/reply" + std::to_string(++m_files) + ".xml";
                testpki::WriteFile(file, t);
                files += (files.empty() ? "" : ";") + file;
            }
            o.replies[path] = files;
        }
        // The counter is shared with the reply files and never goes back, so a second start within
        // one test gets a folder of its own and does not mix its requests with the earlier ones.
        o.recordFolder = m_pki + "/rec" + std::to_string(++m_files);
        std::filesystem::create_directories(o.recordFolder);
        // The old server is stopped first. Without this line make_unique would start the new one
        // while the old one was still running, since the assignment releases the old object last.
        m_sefaz.reset();
        m_sefaz = std::make_unique<dfetesting::MockSefaz>(o);
        auto& conf = m_console->component().Configuracoes();
        std::vector<std::string> params;
        // Both sections get the same addresses, so these six services lead to the local server
        // whichever of the two the component looks up.
        for (const char* section : {"[NFe_SP_P]", "[NFe_SP_H]"}) {
            params.push_back(section);
            for (const auto& [key, path] : std::vector<std::pair<std::string, std::string>>{
                     {"NFeAutorizacao_4.00", "/ws/NFeAutorizacao4.asmx"},
                     {"NFeRetAutorizacao_4.00", "/ws/NFeRetAutorizacao4.asmx"},
                     {"NfeStatusServico_4.00", "/ws/NFeStatusServico4.asmx"},
                     {"NfeConsultaProtocolo_4.00", "/ws/NFeConsultaProtocolo4.asmx"},
                     {"NfeInutilizacao_4.00", "/ws/NFeInutilizacao4.asmx"},
                     {"RecepcaoEvento_4.00", "/ws/NFeRecepcaoEvento4.asmx"}})
                params.push_back(key + "=" + m_sefaz->url(path));
        }
        conf.WebServices().Params = params;
        // The addresses are asked of the running server, so they can be filled in and loaded only
        // after it has been created.
        m_console->component().LoadServiceParams(false);
    }

    // Sale 123 generated, listed and selected; its key and digest.
    void generated()
    {
        BuildInput b;
        NoteInput in;
        m_note = generateSale123(b, in);
        // A failed ASSERT returns from this function alone, not from the test. That is why the
        // tests call generated() inside ASSERT_NO_FATAL_FAILURE; otherwise they would go on with
        // an empty key.
        ASSERT_FALSE(m_note.fileName.isEmpty());
        const std::string xml = testpki::ReadFile(m_note.fileName.toStdString());
        // An NF-e access key has 44 digits and the note's file name begins with it, so the key is
        // taken from there without parsing the XML.
        m_key = QFileInfo(m_note.fileName).fileName().left(44).toStdString();
        // The digest goes back in the replies that authorise the note, so that they speak of
        // exactly the content that was signed.
        m_digest = tag(xml, "DigestValue");
        select(m_note.number);
    }

    // Lists the issuer's notes of today and moves the data module's cursor to the wanted number.
    // The index found in the returned rows is used as the cursor of qrNFe(), so both must be the
    // same row set. A number that is not listed raises no failure here: the cursor stays where the
    // refresh left it.
    void select(const QString& number)
    {
        NoteFilter f;
        f.issuerDocument = issuerCnpj();
        f.from = f.to = QDate::currentDate();
        f.environmentIndex = 0;
        m_console->filter = f;
        const RowSet& rows = m_console->RefreshList();
        for (int i = 0; i < rows.count(); ++i)
            if (rows.rows[i].value(QStringLiteral("Num_NFe")).toString() == number)
                m_dm->qrNFe().current = i;
    }

    // Reads the database and not the list, so it sees a change before the list is refreshed. A
    // null situation comes back as an empty string, so an empty result by itself does not prove
    // that the note exists.
    QString situation(const QString& number)
    {
        return value(QStringLiteral("select Sit_NFe from tbNFe where Num_NFe = ?"), {number}).toString();
    }

    // The files under the events' folder holding the text.
    int eventFilesWith(const std::string& text)
    {
        // Counts files, not occurrences: a file that holds the text twice counts once. Subfolders
        // are searched too, so a test need not know how the events are filed below the folder.
        int n = 0;
        QDirIterator it(folder() + QStringLiteral("/NFE/CAN"), {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            if (testpki::ReadFile(it.next().toStdString()).find(text) != std::string::npos)
                ++n;
        return n;
    }

    std::string m_pki;
    dfetesting::ServerPki m_server;
    std::unique_ptr<dfetesting::MockSefaz> m_sefaz;
    std::shared_ptr<RecordingPageOutput> m_output;
    std::shared_ptr<report::PageOutput> m_previousOutput;
    GeneratedNote m_note;
    std::string m_key, m_digest;
    int m_files = 0;
};

// A send is three exchanges: the batch is received, its result is fetched, and the note is
// consulted. The test follows the outcome into the note, the sale, the printer and the status
// line, and then uses the authorised note to try a failing mail and a refused removal.
TEST_F(NFeTransmission, EnviarAuthorisesTheNoteAndWritesItsNumberIntoTheSale)
{
    ASSERT_NO_FATAL_FAILURE(generated());
    startSefaz({{"/ws/NFeAutorizacao4.asmx", {receivedReply()}},
                {"/ws/NFeRetAutorizacao4.asmx", {batchResult({{m_key, m_digest}})}},
                {"/ws/NFeConsultaProtocolo4.asmx", {consultation(m_key, m_digest, 100, "Autorizado o uso da NF-e")}}});
    QStringList statuses;
    m_console->showStatus = [&](const QString& t) { statuses << t; };
    m_console->SendCurrent();
    // What is stored as the situation is the reason text of the reply, not its status number, so
    // the wording given to consultation() above must match this one to the letter.
    EXPECT_EQ(situation(m_note.number), QStringLiteral("Autorizado o uso da NF-e"));
    EXPECT_EQ(value(QStringLiteral("select Cha_NFe from tbNFe where Num_NFe = ?"), {m_note.number}).toString().toStdString(), m_key);
    // no address: the flag stays as stored
    EXPECT_FALSE(value(QStringLiteral("select Sit_Email from tbNFe where Num_NFe = ?"), {m_note.number}).toBool());
    // The sale is found by its own number, 000123, and must now carry the number of the note,
    // which is a different one.
    EXPECT_EQ(value(QStringLiteral("select numeronf from Notven where Numnfi = '000123'")).toString(), m_note.number);
    // the DANFE of the authorised note was printed once
    EXPECT_EQ(m_output->jobs.size(), 1);
    EXPECT_TRUE(statuses.contains(QStringLiteral("Enviando dados da NFe...")));
    EXPECT_TRUE(statuses.contains(QStringLiteral("Consultando NFe...")));
    // The last message is empty: the status line is cleared when the send is over.
    EXPECT_EQ(statuses.last(), QString());
    // the batch is the note's number and carries the signature of its file
    const auto requests = m_sefaz->requests();
    // An ASSERT, because the lines below index the requests and would read past the end if nothing
    // had been sent.
    ASSERT_GE(requests.size(), 3u);
    // The number is stored with nine digits, 000000001, and goes out as a batch number without its
    // leading zeros, 1.
    EXPECT_NE(requests[0].body.find("<idLote>1</idLote>"), std::string::npos);
    EXPECT_NE(requests[0].body.find(tag(testpki::ReadFile(m_note.fileName.toStdString()), "SignatureValue")), std::string::npos);
    // a mail server that cannot be reached: the box, and no mail counted as sent
    m_console->settings().emailHost = QStringLiteral("127.0.0.1");
    // The host is this machine and the port one where no mail server is expected, so the attempt
    // fails locally without depending on a network.
    m_console->settings().emailPort = QStringLiteral("1");
    // The earlier texts are dropped, so that lastText() can only come from the mail attempt that
    // follows.
    responder->clear();
    EXPECT_FALSE(m_console->MailNote(m_note.fileName, QStringLiteral("cliente@exemplo.com.br")));
    EXPECT_EQ(responder->lastText(), QStringLiteral("FALHA NO ENVIO! Verifique a configuração do provedor!"));
    responder->clear();
    EXPECT_FALSE(m_console->MailNote(m_note.fileName, QStringLiteral("cliente@x.com")));
    EXPECT_EQ(responder->lastText(), QStringLiteral("FALHA NO ENVIO! Verifique a configuração do provedor!"));
    // an authorised note cannot be removed
    m_grant = true;
    select(m_note.number);
    responder->yes();
    // The right is granted and the confirmation is answered with yes, so it is the note's own
    // situation that refuses the removal.
    EXPECT_FALSE(m_console->RemoveCurrent());
    EXPECT_EQ(responder->lastText(), QStringLiteral("A NFe não pode ser excluída pois já foi enviada !"));
}

// The note authorised is the month's NF-e of the SPED generator's block C
// (livrofix's feeding and writer): its C190 from the note's XML, each
// item's CST with the base it carries; sale 123's goods are of tax
// substitution charged before (CST 60), so the note's lines and the C100
// have no ICMS base, and the month's debits no ICMS of it.
TEST_F(NFeTransmission, TheAuthorisedNoteIsBookedInTheMonthsEfdWithTheBaseOfItsItemsCst)
{
    ASSERT_NO_FATAL_FAILURE(generated());
    startSefaz({{"/ws/NFeAutorizacao4.asmx", {receivedReply()}},
                {"/ws/NFeRetAutorizacao4.asmx", {batchResult({{m_key, m_digest}})}},
                {"/ws/NFeConsultaProtocolo4.asmx", {consultation(m_key, m_digest, 100, "Autorizado o uso da NF-e")}}});
    m_console->SendCurrent();
    // Stops here if the send failed, since the checks below are about an authorised note in the
    // month's books.
    ASSERT_EQ(situation(m_note.number), QStringLiteral("Autorizado o uso da NF-e"));
    const QDate today = QDate::currentDate();
    // The period runs from the first to the last day of the current month. Adding a month and
    // taking one day off gives the right end whatever the length: 1 February 2026 becomes 1 March
    // and then 28 February.
    const QDate from(today.year(), today.month(), 1);
    QTemporaryDir out;
    const QStringList errors = livrofixtest::WriteMonthsEfd(db(), QStringLiteral("01"), from, from.addMonths(1).addDays(-1), out.path());
    const QByteArray bytes = efdtest::readFile(QDir(out.path()).filePath(QStringLiteral("SPED.TXT")));
    efdtest::expectStructure(bytes);
    QList<QList<QByteArray>> c100, c190;
    for (const QByteArray& l : efdtest::fileLines(bytes)) {
        // A SPED line begins with a bar, so the split yields an empty first part. Dropping it puts
        // the record's name at index 0, and each index is then one less than the field's number in
        // the layout: f[4] is field 05, the model, and f[8] is field 09, the key.
        const QList<QByteArray> f = l.split('|').mid(1);
        // value(0) gives an empty array for a line without fields, where indexing would go out of
        // range.
        if (f.value(0) == "C100")
            c100 << f;
        else if (f.value(0) == "C190")
            c190 << f;
    }
    ASSERT_EQ(c100.size(), 1) << bytes.toStdString();
    EXPECT_EQ(c100[0][4], "55");
    EXPECT_EQ(c100[0][8].toStdString(), m_key);
    EXPECT_EQ(c100[0][20], "0,00");   // VL_BC_ICMS
    EXPECT_EQ(c100[0][21], "0,00");   // VL_ICMS
    // C190 sums the items that share CST, CFOP and rate. The three goods of sale 123 agree in
    // these, so one record must stand for the whole note.
    ASSERT_EQ(c190.size(), 1) << bytes.toStdString();
    // The code has three digits: the origin of the goods, 0, followed by CST 60.
    EXPECT_EQ(c190[0][1], "060");
    EXPECT_EQ(c190[0][2], "5405");
    EXPECT_EQ(c190[0][5], "0,00") << "a CST 60 good has no ICMS base of its own";
    EXPECT_EQ(c190[0][6], "0,00");
    EXPECT_EQ(c190[0][4], c100[0][11]) << "the line's operation is the note's value";
}

// With the server checks turned off every call says so, in the status and
// in the system log.
TEST_F(NFeTransmission, AnUncheckedServerIsSaidAtEveryCall)
{
    ASSERT_NO_FATAL_FAILURE(generated());
    startSefaz({{"/ws/NFeAutorizacao4.asmx", {receivedReply()}},
                {"/ws/NFeRetAutorizacao4.asmx", {batchResult({{m_key, m_digest}})}},
                {"/ws/NFeConsultaProtocolo4.asmx", {consultation(m_key, m_digest, 100, "Autorizado o uso da NF-e")}}});
    m_console->component().Configuracoes().WebServices().SetNaoVerificarServidor(true);
    QStringList statuses;
    m_console->showStatus = [&](const QString& t) { statuses << t; };
    m_console->SendCurrent();
    // The number of calls is taken from what the server received, so the test does not fix how
    // many exchanges a send needs.
    const qsizetype calls = qsizetype(m_sefaz->requests().size());
    // Without a lower bound the two comparisons below would also pass with no call and no warning,
    // as 0 equals 0.
    ASSERT_GE(calls, 3);
    EXPECT_EQ(statuses.filter(QStringLiteral("NÃO verificados")).size(), calls) << statuses.join(u'\n').toStdString();
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem where Operacao like 'AVISO: certificado%'")).toInt(), calls);
}

// Follows a refused note through its life: the send fails and changes nothing, a consultation
// writes the refusal, a second one leaves the row alone, and the note can then be removed.
TEST_F(NFeTransmission, ARejectedSendKeepsTheNoteValidatedUntilAConsultation)
{
    ASSERT_NO_FATAL_FAILURE(generated());
    startSefaz({{"/ws/NFeAutorizacao4.asmx", {receivedReply()}},
                {"/ws/NFeRetAutorizacao4.asmx", {retConsReci(m_key, 225, "Rejeicao: Falha no Schema XML")}},
                {"/ws/NFeConsultaProtocolo4.asmx", {consultationOnly(m_key, 217, "Rejeicao: NF-e nao consta na base de dados da SEFAZ")}}});
    // The batch itself is answered as processed, 104, and the refusal 225 stands in the note's own
    // protocol. The send must look that deep and throw.
    EXPECT_THROW(m_console->SendCurrent(), std::exception);
    EXPECT_EQ(situation(m_note.number), QStringLiteral("VALIDADA"));
    EXPECT_TRUE(m_output->jobs.isEmpty());

    // answered No on the last row: that row only, being "VALIDADA"
    responder->no();
    m_console->ConsultButton();
    // The text of the 217 reply has replaced "VALIDADA". From now on the row counts as rejected,
    // which the next two steps depend on.
    EXPECT_EQ(situation(m_note.number), QStringLiteral("Rejeicao: NF-e nao consta na base de dados da SEFAZ"));
    // a rejection is skipped by the consultation of several rows
    const size_t asked = m_sefaz->requests().size();
    // The list is read again, so the current row now carries the rejection text instead of the
    // situation it had before the consultation.
    select(m_note.number);
    responder->no();
    m_console->ConsultButton();
    // The number of requests has not grown, which shows that the row was left out and not merely
    // answered the same way again.
    EXPECT_EQ(m_sefaz->requests().size(), asked);

    // a note SEFAZ does not hold can be removed, with its audit row
    m_grant = true;
    select(m_note.number);
    responder->yes();
    ASSERT_TRUE(m_console->RemoveCurrent());
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbNFe where Num_NFe = ?"), {m_note.number}).toInt(), 0);
    // The item rows have to go with the note; left behind, they would belong to a number that no
    // longer exists.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbNFeItem where Num_NFe = ?"), {m_note.number}).toInt(), 0);
    // auditRows compares the whole text, so series, number and environment must all appear exactly
    // like this, and a second row for the same removal would fail the test.
    EXPECT_EQ(auditRows(QStringLiteral("Excluida NFe: 001 - 000000001 Ambiente: 0")), 1);
}

// The event replies are used up in order: the letter is accepted, the first cancellation refused
// with 155, the second accepted. An extra event request anywhere would shift the rest, so the
// refused access and the short justification must not reach SEFAZ. The two consultation replies
// belong to the send and to the accepted cancellation.
TEST_F(NFeTransmission, CorrectionLetterAndCancellationAreStoredWithTheirProtocols)
{
    ASSERT_NO_FATAL_FAILURE(generated());
    startSefaz({{"/ws/NFeAutorizacao4.asmx", {receivedReply()}},
                {"/ws/NFeRetAutorizacao4.asmx", {batchResult({{m_key, m_digest}})}},
                {"/ws/NFeRecepcaoEvento4.asmx",
                 {eventReply(m_key, "110110", 135, "Evento registrado e vinculado a NF-e", "135260000088888"),
                  eventReply(m_key, "110111", 155, "Rejeicao: Prazo de Cancelamento superior ao previsto", ""),
                  eventReply(m_key, "110111", 135, "Evento registrado e vinculado a NF-e", "135260000099999")}},
                {"/ws/NFeConsultaProtocolo4.asmx",
                 {consultation(m_key, m_digest, 100, "Autorizado o uso da NF-e"),
                  consultationOnly(m_key, 101, "Cancelamento de NF-e homologado")}}});
    m_console->SendCurrent();
    ASSERT_EQ(situation(m_note.number), QStringLiteral("Autorizado o uso da NF-e"));

    // every event needs the right
    select(m_note.number);
    m_grant = false;
    // Refused before anything is sent. Otherwise this call would take the letter's reply and the
    // real letter would receive the one with 155.
    EXPECT_FALSE(m_console->CorrectionLetterCurrent());
    EXPECT_EQ(responder->lastText(), QStringLiteral("VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO!"));
    m_grant = true;
    ASSERT_TRUE(m_console->CorrectionLetterCurrent());
    EXPECT_EQ(responder->lastText(), QStringLiteral("Carta de Correção na Sefaz!"));
    EXPECT_GE(eventFilesWith("135260000088888"), 1);

    // a justification of 14 characters is asked again; 155 is an error
    select(m_note.number);
    // The answers are queued in the order the boxes come up: a text of 14 characters, the OK that
    // closes the warning, and a second text of 16 characters, which passes the limit of 15.
    responder->type(QStringLiteral("CLIENTE DESIST")).ok().type(QStringLiteral("CLIENTE DESISTIU"));
    try {
        m_console->CancelCurrent();
        // Reached only if no exception came. The try is written out because the message itself is
        // compared, which EXPECT_THROW does not offer.
        ADD_FAILURE() << "a cancellation answered 155 was taken";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Ocorreu o seguinte erro ao cancelar a nota fiscal eletrônica:\r\nCódigo:155\r\nMotivo: "
                                 "Rejeicao: Prazo de Cancelamento superior ao previsto"));
    }
    // The whole history is searched, because the warning was followed by another question and is
    // no longer the last text.
    EXPECT_TRUE(responder->texts().contains(QStringLiteral("Justificativa menor que 15 caracteres!")));
    // The refused cancellation leaves the situation as it was. Had the note been consulted here,
    // the second consultation reply would already have marked it as cancelled.
    EXPECT_EQ(situation(m_note.number), QStringLiteral("Autorizado o uso da NF-e"));

    select(m_note.number);
    responder->type(QStringLiteral("CLIENTE DESISTIU DA COMPRA"));
    ASSERT_TRUE(m_console->CancelCurrent());
    // The stored text is that of the consultation made after the event, 101, and not the event's
    // own reason, which says that it was registered and linked.
    EXPECT_EQ(situation(m_note.number), QStringLiteral("Cancelamento de NF-e homologado"));
    EXPECT_TRUE(responder->texts().join(QLatin1Char('|')).contains(QStringLiteral("PROTOCOLO: 135260000099999")));
    EXPECT_GE(eventFilesWith("135260000099999"), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem where Operacao like 'Retorno de Cancelamento da NFe: Lote:%Status:135%'"))
                  .toInt(),
              1);
    // One such row is written for each cancellation that is attempted, so the one refused with 155
    // counts too and the total is 2, while the row with status 135 above exists once. The retyped
    // justification belongs to the first attempt and adds none.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem where Operacao like 'Criando Cancelamento de NFe: %'")).toInt(), 2);

    // the list's events printout: one sheet per registered event, read
    // back from its PDF
    select(m_note.number);
    const QStringList sheets = m_console->EventPdfsCurrent();
    // Three events were sent, but the cancellation refused with 155 was never registered and gets
    // no sheet. The exact size also keeps the loop below within the two expected entries.
    ASSERT_EQ(sheets.size(), 2) << responder->texts().join(u" | ").toStdString();
    struct Sheet { const char* title; const char* protocol; };
    const Sheet expected[] = {{"CARTA DE CORREÇÃO ELETRÔNICA", "135260000088888"}, {"CANCELAMENTO DE NF-E", "135260000099999"}};
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const QString text = reporttest::pdfText(sheets[i]);
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected[i].title))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(expected[i].protocol))) << text.toStdString();
        // Only the first four digits of the key are looked for, so the check holds whether the
        // sheet prints the key in one piece or in groups.
        EXPECT_TRUE(text.contains(QString::fromStdString(m_key).left(4))) << text.toStdString();
    }
    // The send has already left the DANFE among the jobs; without the reset it would be counted
    // with the two event sheets.
    m_output->jobs.clear();
    select(m_note.number);
    ASSERT_TRUE(m_console->PrintEventsCurrent());
    EXPECT_EQ(m_output->jobs.size(), 2);

    // the cancelled note prints with its mark, whatever the case of its text
    sql(QStringLiteral("update tbNFe set Sit_NFe = 'CANCELAMENTO DE NF-E HOMOLOGADO'"));
    // The update went straight to the database, so the list has to be read again before the row
    // shows the text in capitals.
    select(m_note.number);
    m_output->jobs.clear();
    ASSERT_TRUE(m_console->PrintCurrent());
    ASSERT_EQ(m_output->jobs.size(), 1);
}

// Each operation of the list reaches SEFAZ as one well-formed SOAP envelope
// with its service's message in the body: a message that comes from its
// signer with a declaration of its own (the voiding's) goes in without it.
// The stand-in answers as a homologation SEFAZ, the note consulted after its
// cancellation as cancelled.
TEST_F(NFeTransmission, EveryOperationSendsAWellFormedEnvelope)
{
    ASSERT_NO_FATAL_FAILURE(generated());
    // No replies are given, so each path is answered from the request it receives, and neither the
    // key nor the digest has to be passed in.
    startSefaz({}, true);
    m_console->SendCurrent();
    ASSERT_EQ(situation(m_note.number), QStringLiteral("Autorizado o uso da NF-e"));
    m_console->ServiceStatus();
    m_grant = true;
    select(m_note.number);
    ASSERT_TRUE(m_console->CorrectionLetterCurrent()) << responder->lastText().toStdString();
    select(m_note.number);
    responder->type(QStringLiteral("CLIENTE DESISTIU DA COMPRA"));
    ASSERT_TRUE(m_console->CancelCurrent()) << responder->lastText().toStdString();
    // consulted again after it: cancelled
    EXPECT_EQ(situation(m_note.number), QStringLiteral("Cancelamento de NF-e homologado"));
    // Number 1 belongs to the note just generated, so the voiding takes number 2, as a range that
    // starts and ends with it. It has no row before this; the voiding creates one under the
    // nine-digit number.
    ASSERT_TRUE(m_console->ConfirmVoiding(QStringLiteral("NUMERACAO PULADA POR FALHA"), QString::number(QDate::currentDate().year()),
                                          QStringLiteral("001"), QStringLiteral("2"), QStringLiteral("2"), false));
    EXPECT_EQ(value(QStringLiteral("select Sit_NFe from tbNFe where Num_NFe = '000000002'")).toString(),
              QStringLiteral("Inutilizacao de numero homologado"));

    QStringList messages;
    for (const dfetesting::ReceivedRequest& r : m_sefaz->requests()) {
        std::string error;
        EXPECT_TRUE(dfe::XmlDocument::IsWellFormed(r.body, &error)) << error << "\n" << r.headers << r.body.substr(0, 400);
        // Captures the name of the first element inside nfeDadosMsg. If an XML declaration stood
        // there, the character after the bracket would be a question mark, the pattern would not
        // match, and the list would get "?" in place of the message's name.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("<nfeDadosMsg [^>]*>\\s*<(\\w+)")).match(QString::fromStdString(r.body));
        messages << (m.hasMatch() ? m.captured(1) : QStringLiteral("?"));
    }
    // The exact order is compared. The first three are the send, then come the service status, the
    // correction letter, the cancellation with the consultation that follows it, and the voiding.
    EXPECT_EQ(messages, (QStringList{QStringLiteral("enviNFe"), QStringLiteral("consReciNFe"), QStringLiteral("consSitNFe"),
                                     QStringLiteral("consStatServ"), QStringLiteral("envEvento"), QStringLiteral("envEvento"),
                                     QStringLiteral("consSitNFe"), QStringLiteral("inutNFe")}));
}

// Covers the voiding of number ranges: how a long range is divided, what each kind of reply does
// to the register, and which input stops the run. The first three replies are for the blocks of
// the long range, the fourth and fifth for two numbers voided one by one.
TEST_F(NFeTransmission, AVoidingOf2500NumbersGoesOutAsThreeRequests)
{
    startSefaz({{"/ws/NFeInutilizacao4.asmx",
                 {voidingReply(102, "Inutilizacao de numero homologado"), voidingReply(102, "Inutilizacao de numero homologado"),
                  voidingReply(102, "Inutilizacao de numero homologado"),
                  voidingReply(206, "Rejeicao: NF-e ja esta inutilizada na Base de dados da SEFAZ"),
                  voidingReply(241, "Rejeicao: Um numero da faixa ja foi utilizado")}}});
    // Number 10 lies inside the range and already has a row, so the voiding must update that row
    // while it creates the others.
    storedNote(QStringLiteral("000000010"), QDate::currentDate(), QStringLiteral("Rejeicao: Duplicidade"));
    sql(QStringLiteral("update tbNFe set Cha_NFe = 'K10' where Num_NFe = '000000010'"));
    const QString year = QString::number(QDate::currentDate().year());
    // The justification has 12 characters and the limit is 15. The call returns false and sends
    // nothing, which the count of exactly three requests further down confirms.
    EXPECT_FALSE(m_console->ConfirmVoiding(QStringLiteral("CURTA DEMAIS"), year, QStringLiteral("001"), QStringLiteral("1"),
                                           QStringLiteral("2"), false));
    EXPECT_EQ(responder->lastText(), QStringLiteral("Justificativa menor que 15 caracteres!"));
    ASSERT_TRUE(m_console->ConfirmVoiding(QStringLiteral("NUMERACAO PULADA POR FALHA"), year, QStringLiteral("001"),
                                          QStringLiteral("00000001"), QStringLiteral("2500"), false));
    const auto requests = m_sefaz->requests();
    ASSERT_EQ(requests.size(), 3u) << m_console->voidingLog.join(QLatin1Char('\n')).toStdString();
    // With 1000 numbers to a request, 2500 numbers end in a shorter block of 500. Each block
    // begins one after the end of the last, so no number is sent twice or left out.
    const std::vector<std::pair<int, int>> blocks{{1, 1000}, {1001, 2000}, {2001, 2500}};
    for (size_t i = 0; i < 3; ++i) {
        // The limits go out as plain numbers, although the first one was typed as 00000001.
        EXPECT_NE(requests[i].body.find("<nNFIni>" + std::to_string(blocks[i].first) + "</nNFIni>"), std::string::npos);
        EXPECT_NE(requests[i].body.find("<nNFFin>" + std::to_string(blocks[i].second) + "</nNFFin>"), std::string::npos);
        EXPECT_NE(requests[i].body.find("<mod>55</mod>"), std::string::npos);
    }
    const QString voided = QStringLiteral("Inutilizacao de numero homologado");
    // 2499 rows are new and one is the stored note 000000010 with its situation changed. A second
    // row for that number would make it 2501.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbNFe where Sit_NFe = ?"), {voided}).toInt(), 2500);
    // the stored note keeps its key
    EXPECT_EQ(value(QStringLiteral("select Cha_NFe from tbNFe where Num_NFe = '000000010'")).toString(), QStringLiteral("K10"));
    EXPECT_EQ(m_console->voidingLog.first(), QStringLiteral("Iniciando Processo de Inutilização de Sequência, AGUARDE..."));
    EXPECT_TRUE(m_console->voidingLog.contains(QStringLiteral("Enviado Solicitação de Inutilização: de 000001001 até 000002000")));
    EXPECT_EQ(m_console->voidingLog.last(), QStringLiteral("Inutilização de Sequência Concluída!!!"));

    // the voiding sheet of a voided number of the list, read back from its PDF
    select(QStringLiteral("000001500"));
    // Number 1500 was voided within the second block, so its sheet has to show the limits of that
    // request and not the single number.
    const QString voidingPdf = m_console->VoidingPdfCurrent();
    ASSERT_FALSE(voidingPdf.isEmpty()) << responder->texts().join(u" | ").toStdString();
    // Text read back from a PDF may lose its spaces, so the range is accepted below with and
    // without them.
    const QString voidingText = reporttest::pdfText(voidingPdf);
    EXPECT_TRUE(voidingText.contains(QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO"))) << voidingText.toStdString();
    EXPECT_TRUE(voidingText.contains(QStringLiteral("NUMERACAO PULADA POR FALHA"))) << voidingText.toStdString();
    // the range voided with the number: 1001 to 2000 of series 1, model 55
    EXPECT_TRUE(voidingText.contains(QStringLiteral("1001a2000")) || voidingText.contains(QStringLiteral("1001 a 2000")))
        << voidingText.toStdString();
    EXPECT_TRUE(voidingText.contains(QStringLiteral("55"))) << voidingText.toStdString();

    // already voided at SEFAZ (an error reply) still counts; another refusal does not
    ASSERT_TRUE(m_console->ConfirmVoiding(QStringLiteral("NUMERACAO PULADA POR FALHA"), year, QStringLiteral("001"),
                                          QStringLiteral("3001"), QStringLiteral("3002"), true));
    // With the last argument true, the two numbers went out as one request each: 3 + 2 = 5. That
    // is why 3001 and 3002 could be answered differently.
    EXPECT_EQ(m_sefaz->requests().size(), 5u);
    // Number 3001 was answered 206. The stored text is nevertheless the one of a successful
    // voiding, not the reason of the reply.
    EXPECT_EQ(value(QStringLiteral("select Sit_NFe from tbNFe where Num_NFe = '000003001'")).toString(), voided);
    // Number 3002 was answered 241, a number already used, so no row may mark it as voided. The
    // call still returned true: the result says that the run was carried out, not that every
    // number was voided.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbNFe where Num_NFe = '000003002'")).toInt(), 0);
    // a voided number of its own has no XML file: it can be removed
    m_grant = true;
    select(QStringLiteral("000003001"));
    responder->yes();
    EXPECT_TRUE(m_console->RemoveCurrent()) << responder->lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbNFe where Num_NFe = '000003001'")).toInt(), 0);
    // an issuer document the component refuses sends nothing and records nothing
    m_console->issuer().cnpj = QStringLiteral("11222333000100");
    // The document has the right length but its last two digits, the check digits, do not fit the
    // rest. The run again returns true, so the outcome has to be read from the requests and the
    // register, as the next two checks do.
    ASSERT_TRUE(m_console->ConfirmVoiding(QStringLiteral("NUMERACAO PULADA POR FALHA"), year, QStringLiteral("001"),
                                          QStringLiteral("4001"), QStringLiteral("4001"), false));
    EXPECT_EQ(m_sefaz->requests().size(), 5u);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbNFe where Num_NFe = '000004001'")).toInt(), 0);
}

// Works without any SEFAZ: the DANFE is drawn from a note that was generated but not sent, and the
// same file then serves for the import.
TEST_F(NFeTransmission, TheDanfePdfKeyReadsBackAndAFolderImportsOnce)
{
    ASSERT_NO_FATAL_FAILURE(generated());
    const QString pdf = m_console->PdfCurrent();
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
    EXPECT_TRUE(pdf.endsWith(QString::fromStdString(m_key) + QStringLiteral("-nfe.pdf")));
    const QStringList pages = reporttest::renderPdf(pdf, folder() + QStringLiteral("/danfe"), 300);
    ASSERT_FALSE(pages.isEmpty());
    // The page is turned into an image and the bar code read from it, so this covers the drawn
    // bars and not just the digits printed beside them. The code must hold the whole key of 44
    // digits.
    EXPECT_TRUE(reporttest::readCodes(pages.first()).contains(QStringLiteral("CODE-128:") + QString::fromStdString(m_key)))
        << reporttest::readCodes(pages.first()).join(QLatin1Char(' ')).toStdString();

    // The standard layout must not carry the simplified title; without this the check after the
    // change of layout would prove nothing.
    EXPECT_FALSE(reporttest::pdfText(pdf).contains(QStringLiteral("DANFE Simpli")));

    // "Simplificado" chosen under DANFE: the simplified layout
    WriteIniValues(TWinini::ResolveIniPath(QStringLiteral("config.ini")), {{QStringLiteral("Geral"), QStringLiteral("DANFE"), QStringLiteral("2")}});
    // The new layout is only in config.ini so far. The console is configured again to take it up,
    // and the paths are set again after that.
    m_console->ConfigureComponent();
    m_console->ConfigurePaths(folder());
    EXPECT_EQ(m_console->settings().danfe, 2);
    const QString simplified = m_console->PdfCurrent();
    // (pdftotext gives the "fi" of "Simplificado" as one ligature)
    EXPECT_TRUE(reporttest::pdfText(simplified).contains(QStringLiteral("DANFE Simpli")))
        << reporttest::pdfText(simplified).toStdString();

    // the note's file imported into an empty register, twice
    const QString in = folder() + QStringLiteral("/import");
    QDir().mkpath(in);
    // The copy is called a.xml, so nothing about the note can be taken from its file name; the
    // import has to rely on the content.
    ASSERT_TRUE(QFile::copy(m_note.fileName, in + QStringLiteral("/a.xml")));
    // The items are deleted before the notes, so that at no moment an item is left without its
    // note.
    sql(QStringLiteral("delete from tbNFeItem"));
    sql(QStringLiteral("delete from tbNFe"));
    EXPECT_EQ(m_console->ImportXmlFolder(in), 1);
    // The note is already registered, so the second run imports none. The counts below confirm
    // that neither the note nor its three items were doubled.
    EXPECT_EQ(m_console->ImportXmlFolder(in), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbNFe")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbNFeItem")).toInt(), 3);
    // The imported file is the note before it was sent and holds no reply from SEFAZ, so there is
    // no situation to store. The filter at the end must still find such a note among the validated
    // ones.
    EXPECT_EQ(situation(QStringLiteral("000000001")), QString());
    EXPECT_EQ(value(QStringLiteral("select Tip_NFe from tbNFe")).toString(), QStringLiteral("NORMAL"));
    EXPECT_EQ(value(QStringLiteral("select Fin_NFe from tbNFe")).toString(), QStringLiteral("NORMAL"));
    EXPECT_EQ(value(QStringLiteral("select UF_Dest from tbNFe")).toString(), QStringLiteral("SP"));
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select Desconto from tbNFe"))), m("12"));
    // The sale's goods come to 55, and the discount of 12 leaves 43.
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select Total_Nota from tbNFe"))), m("43"));
    EXPECT_EQ(value(QStringLiteral("select CFOP from tbNFeItem where Item = 3")).toString(), QStringLiteral("5405"));
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select ValorDesc from tbNFeItem where Item = 3"))), m("2"));
    // listed under "Validadas"
    NoteFilter f;
    f.issuerDocument = issuerCnpj();
    f.from = f.to = QDate::currentDate();
    f.validated = true;
    m_console->filter = f;
    EXPECT_EQ(m_console->RefreshList().count(), 1);
}

// An item with an import declaration carries its DI and addition, and the
// company's authorised-download parties are listed: the note still passes
// the layout's schemas.
TEST_F(NFeTransmission, ImportDeclarationAndAuthorisedDownloadPartiesReachTheNote)
{
    // The parameter switches the autXML groups on, and the row inserted next is the party to be
    // listed for company 0001.
    setParameter(QStringLiteral("AdicionarCPFCNPJAutXMLNFE"), 1);
    insertRow(QStringLiteral("tbEmpresaAutXML"), {{QStringLiteral("idempresa"), QStringLiteral("0001")},
                                                  {QStringLiteral("idautxml"), QStringLiteral("01")},
                                                  {QStringLiteral("tipoautxml"), 1},
                                                  {QStringLiteral("docautxml"), QStringLiteral("98765432000198")},
                                                  {QStringLiteral("nomeautxml"), QStringLiteral("CONTABILIDADE")}});
    BuildInput b;
    NoteInput in;
    const GeneratedNote g = generateSale123(b, in, [this] {
        // This is a copy of the item, so the values set on it count only after UpdateTempItem has
        // written them back. The callback runs before the note is built, early enough for them to
        // reach the XML.
        TempItem t = m_dm->TempItems().first();
        t.diNumero = QStringLiteral("2412345678");
        t.diData = QDate(2026, 12, 1);
        t.diDataDesembaraco = QDate(2026, 12, 3);
        t.diLocalDesembaraco = QStringLiteral("PORTO DE MANAUS");
        t.adiDI = QStringLiteral("1");
        t.seqadiDI = QStringLiteral("1");
        t.codfabDI = QStringLiteral("FAB01");
        m_dm->UpdateTempItem(t);
    });
    ASSERT_FALSE(g.fileName.isEmpty());
    const std::string xml = testpki::ReadFile(g.fileName.toStdString());
    EXPECT_EQ(tag(xml, "nDI"), "2412345678");
    EXPECT_EQ(tag(xml, "xLocDesemb"), "PORTO DE MANAUS");
    // The test gives the item a manufacturer but no exporter, so this code is supplied while the
    // note is being built.
    EXPECT_EQ(tag(xml, "cExportador"), "0100000042");
    EXPECT_EQ(tag(xml, "nAdicao"), "1");
    EXPECT_EQ(tag(xml, "cFabricante"), "FAB01");
    // The group is compared as a whole: it holds the document as CNPJ and nothing else, so the
    // party's name from the table must not appear in it.
    EXPECT_NE(xml.find("<autXML><CNPJ>98765432000198</CNPJ></autXML>"), std::string::npos);
    std::string out;
    const std::string copy = m_pki + "/di.xml";
    testpki::WriteFile(copy, xml);
    // xmllint runs as a separate program and must be installed where the tests run. It ends with 0
    // only if the file is valid against the schema, and its output is shown otherwise.
    EXPECT_EQ(testpki::Run("xmllint --noout --schema " + std::string(NFE_XSD_DIR) + "/nfe_v4.00.xsd " + copy, &out), 0) << out;
}

// A sale's instalments on a bank slip are billed in cobr (a card instalment
// is not), and the technical responsible of config.ini goes in infRespTec
// when the parameter asks for it; without those settings the note is
// refused before anything is stored. Both notes pass the layout's schemas.
TEST_F(NFeTransmission, SaleInstalmentsAndTheTechnicalResponsibleReachTheNote)
{
    // Two kinds of payment are set up: XB is a bank slip and XC a card. The forms B01 and C01
    // below lead to them through Codtip, and the instalments name only the form.
    insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), QStringLiteral("XB")}, {QStringLiteral("Boleto"), 1},
                                         {QStringLiteral("RegReceber"), 1}, {QStringLiteral("TipCart"), 0}});
    insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), QStringLiteral("XC")}, {QStringLiteral("TipCart"), 1},
                                         {QStringLiteral("RegReceber"), 1}});
    insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("B01")}, {QStringLiteral("Codtip"), QStringLiteral("XB")}});
    insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("C01")}, {QStringLiteral("Codtip"), QStringLiteral("XC")}});
    const QDate today = QDate::currentDate();
    // The amounts add up to the sale's gross value, 23 + 20 + 12 = 55, and the two slips alone to
    // its net value, 43. The second slip is inserted before the first, so the order checked later
    // cannot simply be that of insertion.
    const struct {
        const char *form, *number, *value;
        int days;
    } instalments[] = {{"B01", "02", "23", 60}, {"B01", "01", "20", 30}, {"C01", "01", "12", 30}};
    for (const auto& i : instalments)
        insertRow(QStringLiteral("tbContasReceber"),
                  {{QStringLiteral("Numnfi"), QStringLiteral("000123")}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                   {QStringLiteral("Dtanfi"), day}, {QStringLiteral("codope"), QString::fromLatin1(i.form)},
                   {QStringLiteral("numparc"), QString::fromLatin1(i.number)}, {QStringLiteral("valparc"), mv(i.value)},
                   {QStringLiteral("dtavct"), today.addDays(i.days).startOfDay()}});
    setParameter(QStringLiteral("AdicionarTagsRespTecnicoNFE"), 1);

    BuildInput b;
    NoteInput in;
    // the sale loaded again brings its instalments along
    const auto reload = [&] {
        // The working items are emptied first, so that the reload starts from none and the sale's
        // goods are not at risk of standing there twice.
        m_dm->DeleteTempItems();
        const LoadedDocument d = m_entry->LoadDocument(request("V - VENDA", QStringLiteral("000123")));
        m_entry->Totalize(QStringLiteral("V - VENDA"));
        // b is the same object that generateSale123 received, so the instalments put in here are
        // there when the note is built after the callback.
        b.instalments = d.instalments;
        return d.instalments;
    };
    QList<SaleInstalment> loaded;
    // The list is filled inside the callback, before the exception, so it can still be checked
    // afterwards. It also shows that the refusal came after the sale had been loaded, from the
    // settings that are absent.
    EXPECT_THROW(generateSale123(b, in, [&] { loaded = reload(); }), std::invalid_argument);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbNFe")).toInt(), 0);
    // Three instalments are stored and two loaded: the one on the card stays out.
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded[0].number, QStringLiteral("01"));
    EXPECT_EQ(loaded[0].value, Money::fromUnits(20));
    EXPECT_EQ(loaded[1].due, today.addDays(60));

    // The document and the telephone are written with punctuation here, while the note must carry
    // their digits alone.
    WriteIniValues(TWinini::ResolveIniPath(QStringLiteral("config.ini")),
                   {{QStringLiteral("ResponsavelTecnico"), QStringLiteral("CNPJ"), QStringLiteral("11.222.333/0001-81")},
                    {QStringLiteral("ResponsavelTecnico"), QStringLiteral("Contato"), QStringLiteral("Suporte Quorvel")},
                    {QStringLiteral("ResponsavelTecnico"), QStringLiteral("Email"), QStringLiteral("suporte@quorvel.com.br")},
                    {QStringLiteral("ResponsavelTecnico"), QStringLiteral("Fone"), QStringLiteral("(11) 3333-4444")}});
    // The section was added after the settings had been loaded, so they are read again; otherwise
    // the second note would be refused like the first.
    nucleo().winini().LoadConnectionKeys(QStringLiteral("config.ini"), true);
    // generateSale123 enters the sale itself, so the rows of the first attempt have to go before
    // it runs again. The instalments were entered by the test and stay.
    sql(QStringLiteral("delete from Iteven"));
    sql(QStringLiteral("delete from Notven"));
    const GeneratedNote g = generateSale123(b, in, [&] { reload(); });
    ASSERT_FALSE(g.fileName.isEmpty());
    const std::string xml = testpki::ReadFile(g.fileName.toStdString());
    // The conversion drops the leading zeros, because the bill and its instalments use the plain
    // number: note 000000001 would give 1 and 1-01.
    const std::string n = std::to_string(g.number.toInt());
    // The bill repeats the sale's sums, 55.00 less 12.00 leaves 43.00, and the first instalment
    // must follow at once with the due date 30 days ahead. Matching it in one piece also fixes the
    // order of the elements.
    EXPECT_NE(xml.find("<cobr><fat><nFat>" + n + "</nFat><vOrig>55.00</vOrig><vDesc>12.00</vDesc><vLiq>43.00</vLiq></fat>"
                       "<dup><nDup>" + n + "-01</nDup><dVenc>" + today.addDays(30).toString(Qt::ISODate).toStdString()
                       + "</dVenc><vDup>20.00</vDup></dup>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<nDup>" + n + "-02</nDup>"), std::string::npos);
    // The card instalment is 12.00, the same amount as the discount, so the tag is part of the
    // search; the amount alone would be found in vDesc.
    EXPECT_EQ(xml.find("<vDup>12.00</vDup>"), std::string::npos);
    EXPECT_NE(xml.find("<infRespTec><CNPJ>11222333000181</CNPJ><xContato>Suporte Quorvel</xContato>"
                       "<email>suporte@quorvel.com.br</email><fone>1133334444</fone></infRespTec>"),
              std::string::npos);
    std::string out;
    const std::string copy = m_pki + "/cobr.xml";
    testpki::WriteFile(copy, xml);
    // The schema also checks the place and order of cobr and infRespTec within the note, which the
    // text searches above do not.
    EXPECT_EQ(testpki::Run("xmllint --noout --schema " + std::string(NFE_XSD_DIR) + "/nfe_v4.00.xsd " + copy, &out), 0) << out;
}
