// The NFC-e of a sale against the stand-in SEFAZ: issued, signed and stored
// "VALIDADA" with totals the layout's checks accept; sent by the timer as
// one compressed batch; cancelled; numbers voided in blocks; a folder of XML
// files imported once; mailed to a local SMTP server; the checks that stop
// an issue before anything is written.

#include "NFCeIssueFixture.h"

#include "dfe/component/FscMail.h"
#include "PdfTools.h"

#include "core/Db.h"
#include "core/IniFile.h"
#include "core/TWinini.h"
#include "core/testing/TestDatabase.h"
#include "core/TNucleo.h"
#include "dfe/component/FscNFe.h"
#include "dfe/xml/DFeSchemas.h"
#include "dfe/xml/XmlDocument.h"
#include "report/PageOutput.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <ctime>
#include <filesystem>

#include <zlib.h>

using namespace Qt::StringLiterals;
using namespace nfcetest;

namespace {

// The text of a gzip member.
std::string gunzip(const QByteArray& gz)
{
    // Value-initialising the stream leaves zalloc, zfree and opaque null, which zlib reads as "use
    // the default allocator"; inflateInit2 looks at these fields, so they must be set before the
    // call.
    z_stream z{};
    // Adding 16 to MAX_WBITS makes zlib expect a gzip header and trailer. A raw deflate or
    // zlib-wrapped payload is refused, so a batch compressed in another form comes back as empty
    // text.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        return {};
    std::string out;
    char buffer[65536];
    // Without ZLIB_CONST, zlib declares next_in as a pointer to non-const data although inflate
    // does not write to its input, hence the const_cast.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.constData()));
    z.avail_in = uInt(gz.size());
    int rc = Z_OK;
    // Each pass offers the whole buffer again and goes on while inflate reports Z_OK. A complete
    // member ends the loop with Z_STREAM_END; truncated input ends it too, because a call that can
    // make no progress returns Z_BUF_ERROR.
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        // Appends what this pass produced, the buffer size less what was left of it. A text of
        // 100000 bytes takes two passes at least, for instance 65536 bytes and then 34464.
        out.append(buffer, sizeof buffer - z.avail_out);
    }
    inflateEnd(&z);
    // Text decoded before an error is dropped, so a damaged or cut batch cannot pass a comparison
    // on its first part.
    return rc == Z_STREAM_END ? out : std::string();
}

// Text that parseSql cannot read counts as -1, not as zero: an unreadable amount then shifts a sum
// and fails the comparison instead of disappearing in it.
Money money(const std::string& text) { return Money::parseSql(QString::fromStdString(text)).value_or(Money::fromUnits(-1)); }

} // namespace

// Follows one sale from its rows to the row in tbNFCe, the stored file, the signature and the
// figures in the XML. With the status service alone given a reply, the note must be complete
// without being submitted.
TEST_F(NFCeIssue, ASaleBecomesASignedSchemaValidNoteWhoseTotalsAddUp)
{
    startSefaz({{"/ws/NFeStatusServico4.asmx", {statusReply()}}});
    const QDate day = QDate::currentDate();
    addSale(u"000123"_s, day);
    const QString number = issue(u"000123"_s, day);
    // The number is the key of the rowValue and value queries below, hence an assertion that ends
    // the test. It is nine digits with leading zeros, and the first one in this database is 1.
    ASSERT_EQ(number, u"000000001"_s);

    EXPECT_EQ(rowValue(number, u"SITUACAO"_s), u"VALIDADA"_s);
    EXPECT_EQ(rowValue(number, u"NUMNFI"_s), u"000123"_s);
    EXPECT_EQ(value(u"select count(*) from tbNFCeItem where NUMNFCe = ?"_s, {number}).toInt(), 2);
    EXPECT_EQ(Money::fromDb(value(u"select VALOR from tbNFCeItem where NUMNFCe = ? and ITEM = 1"_s, {number})),
              Money::fromUnits(2));   // 1.999 rounded to the two places of the sale's price
    const QString path = rowValue(number, u"PATH"_s);
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    const std::string xml = fileText(path);
    // The XML is kept twice, in the row and in the file, and both must be the same text. A
    // difference would mean that one of them is not the document that was signed.
    EXPECT_EQ(rowValue(number, u"XML"_s).toStdString(), xml);
    EXPECT_EQ(schemaErrors(xml), "");
    std::string out;
    const std::string copy = m_pki + "/verify.xml";
    testpki::WriteFile(copy, xml);
    // No DTD tells xmlsec1 which attribute is an identifier, so --id-attr names Id on infNFe;
    // without it the signature's reference to the signed element cannot be resolved. The test's
    // own CA is given as trusted so that the signing certificate's chain can be verified.
    EXPECT_EQ(testpki::Run("xmlsec1 --verify --id-attr:Id infNFe --trusted-pem " + m_cert.caPem + " " + copy, &out), 0) << out;

    // the totals are the sums of the items, as SEFAZ checks them
    Money items;
    // The search stops at <total> because ICMSTot has a vProd of its own. With it the sum would be
    // 6.00 + 10.00 + 16.00 = 32.00 instead of 16.00.
    for (const std::string& v : tags(xml.substr(0, xml.find("<total>")), "vProd"))
        items += money(v);
    // The helper takes the first element of a name, and the items carry vProd and vDesc as well.
    // Cutting the text at ICMSTot makes the first match the total's.
    const std::string total = xml.substr(xml.find("<ICMSTot>"));
    EXPECT_EQ(items, money(tag(total, "vProd")));
    EXPECT_EQ(money(tag(total, "vProd")), Money::fromUnits(16));   // 6.00 + 10.00
    EXPECT_EQ(money(tag(total, "vDesc")), Money::fromUnits(1));
    // The net value is the products less the discount, 16.00 - 1.00 = 15.00.
    EXPECT_EQ(money(tag(total, "vNF")), Money::fromUnits(15));
    // the payments less the change are the note's value
    Money paid;
    for (const std::string& v : tags(xml, "vPag"))
        paid += money(v);
    // vPag holds what was handed over, not what was due: 20.00 paid less 5.00 of vTroco gives the
    // 15.00 of vNF.
    EXPECT_EQ(paid - money(tag(xml, "vTroco")), money(tag(total, "vNF")));
    EXPECT_EQ(money(tag(xml, "vTroco")), Money::fromUnits(5));
    // cNF: eight digits drawn, not the number, kept with the row
    const std::string cnf = tag(xml, "cNF");
    EXPECT_EQ(cnf.size(), 8u);
    // A code equal to the note's number would be 00000001, which reads as 1 here because stoi
    // works in base ten and ignores the leading zeros.
    EXPECT_NE(std::stoi(cnf), 1);
    EXPECT_EQ(rowValue(number, u"CNF"_s).toStdString(), cnf);
    // The access key has 44 digits: state 2, year and month 4, CNPJ 14, model 2, series 3, number
    // 9, emission type 1, code 8, check digit 1. The code therefore starts at 2+4+14+2+3+9+1 = 35.
    EXPECT_EQ(keyOf(xml).substr(35, 8), cnf);
}

// The note's time is the instant of its emission on the shop's clock, with
// that clock's offset: the workstation's zone, or the issuer's state's
// where config.ini says so ([DFe] TimeZone.Modo=1); the QR code carries
// the very same text.
TEST_F(NFCeIssue, TheNotesTimeIsTheShopsClockAndTheQrCodeCarriesTheSameText)
{
    setParameter(u"VersaoQrCodeNFCe"_s, 1);   // the code whose parameters carry dhEmi
    // The third and fourth cases share a zone and differ in the mode alone, as do the second and
    // fifth, so a changed offset can come from TimeZone.Modo and nothing else. The expected
    // offsets hold while these zones keep no daylight saving time, since the notes are issued on
    // the current date.
    const struct {
        const char* name;
        const char* zone;
        const char* mode;
        const char* offset;
    } cases[] = {
        {"a computer in São Paulo", "America/Sao_Paulo", "0", "-03:00"},
        {"a computer in Manaus", "America/Manaus", "0", "-04:00"},
        {"a computer on UTC", "UTC", "0", "+00:00"},
        {"a computer on UTC, the state's zone configured", "UTC", "1", "-03:00"},
        {"a computer in Manaus, the state's zone (São Paulo) configured", "America/Manaus", "1", "-03:00"},
    };
    const QDate day = QDate::currentDate();
    int sale = 300;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qputenv("TZ", c.zone);
        // The C library keeps the zone it read earlier; tzset makes it read TZ again. The variable
        // belongs to the whole process, which is why the fixture keeps the run's own value to give
        // back.
        tzset();
        // The mode must be in config.ini before LoadConfiguration reads it. In the other order a
        // case would run with the mode of the case before it.
        WriteIniValues(TWinini::ResolveIniPath(u"config.ini"_s), {{u"DFe"_s, u"TimeZone.Modo"_s, QString::fromLatin1(c.mode)}});
        m_console->LoadConfiguration();
        m_console->barCodeSetting = 0;
        // A fresh order for each case, in the six-digit form of the sale numbers: the counter
        // starts at 300, so the first is 000301.
        const QString order = u"000"_s + QString::number(++sale);
        addSale(order, day);
        // The two readings around the issue bracket the emission. They are taken in whole seconds,
        // like dhEmi, so an emission within the same second as either of them still passes.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const QString number = issue(order, day);
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        const std::string xml = fileText(rowValue(number, u"PATH"_s));
        const std::string dhEmi = tag(xml, "dhEmi");
        // The layout's form is date, T, time and offset, 19 + 6 = 25 characters. The assertion
        // also protects the substr(19) below, which throws on a text shorter than that.
        ASSERT_EQ(dhEmi.size(), 25u) << dhEmi;
        EXPECT_EQ(dhEmi.substr(19), c.offset);
        // Compared as an instant, the text cannot pass with the right clock and the wrong offset.
        // A Manaus clock at 10:00 is 14:00 UTC; written as 10:00-03:00 it would mean 13:00 UTC, an
        // hour before the lower bound.
        const qint64 instant = QDateTime::fromString(QString::fromStdString(dhEmi), Qt::ISODate).toSecsSinceEpoch();
        EXPECT_GE(instant, before) << dhEmi;
        EXPECT_LE(instant, after) << dhEmi;
        std::string qr = tag(xml, "qrCode");
        // The helper may return the element's raw content. The opening mark of a CDATA section is
        // 9 characters and its closing mark 3, so the URL is the text from position 9, 12
        // characters shorter than the whole.
        if (qr.rfind("<![CDATA[", 0) == 0)
            qr = qr.substr(9, qr.size() - 12);
        // The parameter holds the hexadecimal form of the characters of dhEmi, so it is decoded
        // before it is compared with the element.
        const QString hex = QUrlQuery(QUrl(QString::fromStdString(qr))).queryItemValue(u"dhEmi"_s);
        EXPECT_EQ(QByteArray::fromHex(hex.toLatin1()).toStdString(), dhEmi) << qr;
    }
}

// Runs a note through its life: validated, sent in a batch, authorised, cancelled, and its event
// printed. The second note travels in the same batch and then takes the path where the
// consultation after the cancellation fails.
TEST_F(NFCeIssue, TheTimerSendsTheValidatedNotesAsOneCompressedBatchAndACancellationFollows)
{
    startSefaz({{"/ws/NFeStatusServico4.asmx", {statusReply()}}});
    const QDate day = QDate::currentDate();
    addSale(u"000123"_s, day);
    addSale(u"000124"_s, day);
    const QString a = issue(u"000123"_s, day), b = issue(u"000124"_s, day);
    ASSERT_EQ(b, u"000000002"_s);
    // The replies of the second startSefaz carry the keys and the digests of these very notes,
    // which exist only once the notes are signed. This is why the mock is started a second time
    // after the issue.
    const std::string xa = fileText(rowValue(a, u"PATH"_s)), xb = fileText(rowValue(b, u"PATH"_s));
    const std::string ka = keyOf(xa), kb = keyOf(xb);
    const std::string da = tag(xa, "DigestValue"), db = tag(xb, "DigestValue");
    // Replies of one service are served in turn, so their order is part of the test. The
    // consultations are the first note authorised, the second authorised, the first cancelled, and
    // last a page that is no answer of the service, met by the consultation after the second
    // note's cancellation.
    startSefaz({{"/ws/NFeStatusServico4.asmx", {statusReply()}},
                {"/ws/NFeAutorizacao4.asmx", {receivedReply()}},
                {"/ws/NFeRetAutorizacao4.asmx", {batchResult({{ka, da}, {kb, db}})}},
                {"/ws/NFeConsultaProtocolo4.asmx",
                 {consultation(ka, da, 100, "Autorizado o uso da NF-e"), consultation(kb, db, 100, "Autorizado o uso da NF-e"),
                  cancelledConsultation(ka, da), "<html>busy</html>"}},
                {"/ws/NFeRecepcaoEvento4.asmx", {cancellation(ka), cancellation(kb)}}});

    // the first note was printed offline: its sale carries the contingency mark
    sql(u"update Notven set NumeroNF = ? where Numnfi = '000123'"_s, {u"CT-"_s + a.mid(3, 6)});
    // One tick has to do everything: find the validated notes, submit them, collect the result and
    // update the rows and the sale.
    m_console->AutomaticTick();
    // sent: the sale's number is the note's
    EXPECT_EQ(value(u"select NumeroNF from Notven where Numnfi = '000123'"_s).toString(), a);
    // LoadConfiguration ran again: the stand-in's addresses stay
    EXPECT_EQ(rowValue(a, u"SITUACAO"_s), u"Autorizado o uso da NF-e"_s);
    EXPECT_EQ(rowValue(b, u"SITUACAO"_s), u"Autorizado o uso da NF-e"_s);
    EXPECT_EQ(rowValue(a, u"CHAVE_ACESSO"_s).toStdString(), ka);
    const auto requests = m_sefaz->requests();
    // Counted as well as checked: if no request matched the service, the checks inside the loop
    // would not run at all, and the count of one below would catch it.
    int batches = 0;
    for (const auto& r : requests)
        if (r.headers.find("NFeAutorizacao4.asmx") != std::string::npos) {
            ++batches;
            // The name of the compressed operation must be in the headers; the service's address
            // alone would not tell a zipped batch from a plain one.
            EXPECT_NE(r.headers.find("nfeAutorizacaoLoteZIP"), std::string::npos);
            // This a is an offset into the body and hides the note number of the same name until
            // the end of the block. The search leaves the tag open because the element may carry
            // attributes; the payload begins after the next '>'.
            const size_t a = r.body.find("<nfeDadosMsgZip");
            ASSERT_NE(a, std::string::npos);
            const size_t from = r.body.find('>', a) + 1;
            // The element's text is base64 over gzip, undone in that order. Anything incomplete
            // decodes to an empty string and fails the comparison of the signatures.
            const std::string batch = gunzip(QByteArray::fromBase64(
                QByteArray::fromStdString(r.body.substr(from, r.body.find("</nfeDadosMsgZip>") - from))));
            // both notes, each with the signature stored in its file: sent as signed
            EXPECT_EQ(tags(batch, "SignatureValue"),
                      (std::vector<std::string>{tag(xa, "SignatureValue"), tag(xb, "SignatureValue")}));
        }
    EXPECT_EQ(batches, 1);

    m_console->RefreshList();
    auto& list = m_dm->qrNFCe();
    list.first();
    // CancelNoteButton takes no argument and works on the list's current row. If another note
    // stood first, that one would be cancelled and the checks below would mislead.
    ASSERT_EQ(list.value(u"NUMNFCe"_s).toString(), a);
    // the cancel button asks no right
    bool rightAsked = false;
    // The hook replaces the login dialog and merely records the call, so a right asked for by the
    // button shows up as a failed check instead of a window waiting for someone.
    m_console->showLoginDialog = [&] { rightAsked = true; };
    // The log still holds the requests of the batch. Remembering its size lets the loop below look
    // at what the cancellation sent and nothing earlier.
    const size_t sentBefore = m_sefaz->requests().size();
    // The reason is queued before the button is pressed, because the prompt is answered while
    // CancelNoteButton is still running. The layout wants at least 15 characters here; this text
    // has 35.
    responder->type(u"Venda cancelada a pedido do cliente"_s);
    m_console->CancelNoteButton();
    EXPECT_FALSE(rightAsked);
    EXPECT_EQ(rowValue(a, u"SITUACAO"_s), u"Cancelamento de NFC-e Homologado"_s);
    EXPECT_EQ(rowValue(a, u"CHAVE_ACESSO"_s).toStdString(), ka);
    // registered, the note was consulted again: the row holds what SEFAZ says
    const auto after = m_sefaz->requests();
    std::vector<std::string> services;
    for (size_t i = sentBefore; i < after.size(); ++i)
        for (const char* service : {"NFeRecepcaoEvento4", "NFeConsultaProtocolo4"})
            if (after[i].headers.find(service) != std::string::npos)
                services.emplace_back(service);
    // The order matters as much as the presence: the event has to be registered before the
    // consultation, or the consultation would still describe an authorised note.
    EXPECT_EQ(services, (std::vector<std::string>{"NFeRecepcaoEvento4", "NFeConsultaProtocolo4"}));
    EXPECT_EQ(rowValue(b, u"SITUACAO"_s), u"Autorizado o uso da NF-e"_s);
    EXPECT_GE(value(u"select count(*) from tbLogSystem where Operacao like 'Cancelamento da NFCe:%'"_s).toInt(), 1);

    // the list's event printout of the cancelled note, read back from its PDF
    m_console->RefreshList();
    m_dm->qrNFCe().first();
    ASSERT_EQ(m_dm->qrNFCe().value(u"NUMNFCe"_s).toString(), a);
    const QStringList sheets = m_console->EventPdfsCurrent();
    ASSERT_EQ(sheets.size(), 1) << responder->texts().join(u" | "_s).toStdString();
    const QString sheet = reporttest::pdfText(sheets.first());
    EXPECT_TRUE(sheet.contains(u"CANCELAMENTO DE NF-E"_s)) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(u"135260000099999"_s)) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(u"Venda cancelada a pedido do cliente"_s)) << sheet.toStdString();
    // the authorised one has none
    m_dm->qrNFCe().current = 1;
    responder->clear();
    EXPECT_TRUE(m_console->EventPdfsCurrent().isEmpty());
    EXPECT_TRUE(responder->lastText().contains(u"Nenhum evento"_s));

    // registered, but the consultation after it fails: the row is cancelled
    // all the same and the failure logged
    responder->type(u"Venda cancelada a pedido do cliente"_s);
    // Called directly with series, number, issuer and file, without the list. It must return true
    // although the consultation that follows cannot be read, since the event itself was
    // registered.
    ASSERT_TRUE(m_console->CancelNFCe(u"001"_s, b, kIssuer, rowValue(b, u"PATH"_s)));
    EXPECT_EQ(rowValue(b, u"SITUACAO"_s), u"Cancelamento de NFC-e Homologado"_s);
    EXPECT_EQ(rowValue(b, u"CHAVE_ACESSO"_s).toStdString(), kb);
    // The failed consultation leaves one error entry, while the system log counts two
    // cancellations, the first note's and this one's. The failure is recorded beside the
    // cancellation, not in place of it.
    EXPECT_EQ(value(u"select count(*) from tbLogError where Message like 'ConsultarNFCe-%'"_s).toInt(), 1);
    EXPECT_EQ(value(u"select count(*) from tbLogSystem where Operacao like 'Cancelamento da NFCe:%'"_s).toInt(), 2);
}

// With the clothing edition as the order source, the batch send marks the
// edition's order by the list row's order number (NUMNFI), not by the
// note's random code.
TEST_F(NFCeIssue, TheBatchMarksTheClothingOrderOfTheRow)
{
    startSefaz({{"/ws/NFeStatusServico4.asmx", {statusReply()}}});
    const QDate day = QDate::currentDate();
    addSale(u"000123"_s, day);
    const QString a = issue(u"000123"_s, day);
    ASSERT_EQ(rowValue(a, u"NUMNFI"_s), u"000123"_s);
    const std::string xa = fileText(rowValue(a, u"PATH"_s));
    const std::string ka = keyOf(xa), da = tag(xa, "DigestValue");
    // The test can tell the two identifiers apart only if they differ. If the drawn code were
    // 00000123, marking by the code and marking by the order number would find the same order.
    ASSERT_NE(tag(xa, "cNF"), "00000123");

    // the edition's sales database, named in config.ini
    testdb::TestDatabase edition;
    const db::Settings& es = edition.settings();
    // Each edit is a section, a key and a value. Aplicativo chooses the order source and the
    // vestrane section tells where its database is; the remaining keys depend on the engine the
    // test database runs on.
    QList<IniEdit> edits{{u"vestrane"_s, u"Database"_s, es.database}, {u"NFCE"_s, u"Aplicativo"_s, u"2"_s}};
    if (es.engine == db::Engine::SQLite)
        edits << IniEdit{u"vestrane"_s, u"Driver"_s, u"SQLITE"_s};
    else
        edits << IniEdit{u"vestrane"_s, u"Driver"_s, u"PSQL"_s}
              << IniEdit{u"vestrane"_s, u"Server"_s, es.host + (es.port ? u":"_s + QString::number(es.port) : QString())}
              << IniEdit{u"vestrane"_s, u"USUARIO"_s, es.user}
              << IniEdit{u"vestrane"_s, u"Password"_s, es.password.isEmpty() ? u"0"_s : u"1"_s};
    WriteIniValues(TWinini::ResolveIniPath(u"config.ini"_s), edits);
    // The note was issued from the shop's own sale before the source was changed, so the edition
    // needs no items or payments here. The table holds the order's identification and the two
    // columns that the send fills, Notfis and Cupom.
    db::exec(edition.db(), u"CREATE TABLE Notven (Numnfi VARCHAR(10), Dtanfi DATE, Codloj VARCHAR(2), Notfis VARCHAR(10), Cupom INTEGER)"_s);
    db::exec(edition.db(), u"INSERT INTO Notven VALUES ('000123', ?, '01', NULL, 0)"_s, {day});
    // the console made with that source
    ASSERT_TRUE(m_console->FormCreate());
    ASSERT_TRUE(m_console->cdm());

    startSefaz({{"/ws/NFeStatusServico4.asmx", {statusReply()}},
                {"/ws/NFeAutorizacao4.asmx", {receivedReply()}},
                {"/ws/NFeRetAutorizacao4.asmx", {batchResult({{ka, da}})}},
                {"/ws/NFeConsultaProtocolo4.asmx", {consultation(ka, da, 100, "Autorizado o uso da NF-e")}}});
    m_console->AutomaticTick();
    ASSERT_EQ(rowValue(a, u"SITUACAO"_s), u"Autorizado o uso da NF-e"_s) << responder->texts().join(u" | "_s).toStdString();
    // Notfis takes the number as six digits, so 000000001 becomes 000001. This differs from the
    // shop's own sale, whose NumeroNF takes all nine.
    EXPECT_EQ(db::scalar(edition.db(), u"SELECT Notfis FROM Notven WHERE Numnfi = '000123'"_s).toString(),
              QStringLiteral("%1").arg(a.toInt(), 6, 10, QLatin1Char('0')));
    EXPECT_EQ(db::scalar(edition.db(), u"SELECT Cupom FROM Notven WHERE Numnfi = '000123'"_s).toInt(), 1);
}

// Covers the range checks, the splitting into blocks, the rows left behind and the printed sheet.
// The mock has one reply to serve, and it has to do for all three blocks.
TEST_F(NFCeIssue, AVoidingOf2500NumbersGoesOutInBlocksOfAThousand)
{
    startSefaz({{"/ws/NFeInutilizacao4.asmx", {voided()}}});
    // The authorised 3000 is the highest number issued and so bounds what may be voided. The
    // rejected 10 lies inside the range voided below and must change its own row instead of
    // gaining a second one.
    insertRow(u"tbNFCe"_s, {{u"DOC_EMIT"_s, kIssuer}, {u"AMBIENTE"_s, u"HOMOLOGAÇÃO"_s}, {u"SERIE"_s, u"001"_s},
                            {u"NUMNFCe"_s, u"000003000"_s}, {u"SITUACAO"_s, u"Autorizado o uso da NF-e"_s}});
    insertRow(u"tbNFCe"_s, {{u"DOC_EMIT"_s, kIssuer}, {u"AMBIENTE"_s, u"HOMOLOGAÇÃO"_s}, {u"SERIE"_s, u"001"_s},
                            {u"NUMNFCe"_s, u"000000010"_s}, {u"SITUACAO"_s, u"Rejeicao: Duplicidade"_s}});
    const int year = QDate::currentDate().year();
    // numbers the sequence has not reached are refused before anything is sent
    EXPECT_FALSE(m_console->ConfirmVoiding(u"NUMERACAO PULADA POR FALHA"_s, year, u"001"_s, u"2990"_s, u"3002"_s, false));
    EXPECT_EQ(responder->lastText(), u"Número Final superior a última nota emitida"_s);
    // The range 1 to 2 is acceptable, so the reason is what fails: it has 5 characters and the
    // layout asks for at least 15.
    EXPECT_FALSE(m_console->ConfirmVoiding(u"CURTA"_s, year, u"001"_s, u"1"_s, u"2"_s, false));
    EXPECT_TRUE(m_sefaz->requests().empty());

    ASSERT_TRUE(m_console->ConfirmVoiding(u"NUMERACAO PULADA POR FALHA"_s, year, u"001"_s, u"1"_s, u"2500"_s, false));
    const auto requests = m_sefaz->requests();
    ASSERT_EQ(requests.size(), 3u);
    // 2500 numbers make two full blocks and a remainder, 1000 + 1000 + 500. The blocks join
    // without a gap or an overlap; both ends are included.
    const std::vector<std::pair<int, int>> blocks{{1, 1000}, {1001, 2000}, {2001, 2500}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NE(requests[i].body.find("<nNFIni>" + std::to_string(blocks[i].first) + "</nNFIni>"), std::string::npos);
        EXPECT_NE(requests[i].body.find("<nNFFin>" + std::to_string(blocks[i].second) + "</nNFFin>"), std::string::npos);
    }
    // Exactly one row for each number of the range: 2499 created and the existing row of number 10
    // changed. A duplicate for number 10 would give 2501.
    EXPECT_EQ(value(u"select count(*) from tbNFCe where SITUACAO = ?"_s, {nfce::kVoided}).toInt(), 2500);
    EXPECT_EQ(rowValue(u"000000010"_s, u"SITUACAO"_s), nfce::kVoided);
    EXPECT_EQ(rowValue(u"000003000"_s, u"SITUACAO"_s), u"Autorizado o uso da NF-e"_s);

    // the voiding sheet of a voided number of the list: its range, from the
    // file kept, read back from the PDF
    RowSet& list = m_dm->qrNFCe();
    // The rows are put into the list directly and the current index set, so the list's filter and
    // order play no part in which number the printout is asked for.
    list.rows = db::fetchAll(db(), u"select * from tbNFCe where NUMNFCe = '000000010'"_s);
    list.current = 0;
    const QString pdf = m_console->VoidingPdfCurrent();
    ASSERT_FALSE(pdf.isEmpty()) << responder->texts().join(u" | "_s).toStdString();
    const QString sheet = reporttest::pdfText(pdf);
    EXPECT_TRUE(sheet.contains(u"INUTILIZAÇÃO DE NUMERAÇÃO"_s)) << sheet.toStdString();
    // Number 10 was voided with the first block, so its sheet states that block's range and not
    // the whole 1 to 2500 that was asked for.
    EXPECT_TRUE(sheet.contains(u"1 a 1000"_s)) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(u"135260000000777"_s)) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(u"NUMERACAO PULADA POR FALHA"_s)) << sheet.toStdString();
    // an authorised number has no voiding to print
    list.rows = db::fetchAll(db(), u"select * from tbNFCe where NUMNFCe = '000003000'"_s);
    responder->clear();
    EXPECT_TRUE(m_console->VoidingPdfCurrent().isEmpty());
    EXPECT_TRUE(responder->lastText().contains(u"inutilizado"_s));
}

// The notes are issued, their files copied aside and the tables emptied, so the import has to
// rebuild notes and items from the XML alone. The second run over the same folder must then
// recognise them.
TEST_F(NFCeIssue, ImportingAFolderTwiceAddsItsNotesOnce)
{
    startSefaz({{"/ws/NFeStatusServico4.asmx", {statusReply()}}});
    const QDate day = QDate::currentDate();
    addSale(u"000123"_s, day);
    addSale(u"000124"_s, day);
    const QString a = issue(u"000123"_s, day), b = issue(u"000124"_s, day);
    const QString in = folder() + u"/import"_s;
    QDir().mkpath(in);
    // The copies are made before the deletes because the path of each file is read from its row in
    // tbNFCe.
    for (const QString& n : {a, b})
        ASSERT_TRUE(QFile::copy(rowValue(n, u"PATH"_s), in + u"/"_s + n + u".xml"_s));
    // Items are deleted before their notes, so no item row is left without its note in between.
    sql(u"delete from tbNFCeItem"_s);
    sql(u"delete from tbNFCe"_s);
    EXPECT_EQ(m_console->ImportXmlFolder(in), 2);
    // the gauge hears the folder's count before the first file and a step
    // after each
    QList<std::pair<int, int>> steps;
    EXPECT_EQ(m_console->ImportXmlFolder(in, [&](int done, int total) { steps.append({done, total}); }), 0);
    // Two files give three calls, the first before any work. The steps are counted even though
    // this second run adds nothing, so a skipped file still moves the gauge and it reaches its
    // end.
    EXPECT_EQ(steps, (QList<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));
    EXPECT_EQ(value(u"select count(*) from tbNFCe"_s).toInt(), 2);
    // Two items for each of the two notes. Had the second run stored the items again, there would
    // be 8.
    EXPECT_EQ(value(u"select count(*) from tbNFCeItem"_s).toInt(), 4);
    EXPECT_EQ(Money::fromDb(value(u"select VLR_LIQUIDO from tbNFCe where NUMNFCe = ?"_s, {a})), Money::fromUnits(15));
    // The copied files were signed but not yet sent, so they carry no answer of SEFAZ; the
    // imported row is left without a situation instead of being called validated or authorised.
    EXPECT_EQ(rowValue(a, u"SITUACAO"_s), QString());
    EXPECT_EQ(rowValue(a, u"TIPO"_s), u"NORMAL"_s);
    EXPECT_EQ(rowValue(a, u"AMBIENTE"_s), u"HOMOLOGAÇÃO"_s);
}

namespace {
// The decoded body of a message's part of the type (base64, as the mail
// writes its parts).
QByteArray mailPart(const QByteArray& mail, const QByteArray& type)
{
    // The semicolon asks for a type followed by parameters and keeps a longer type name from
    // matching. The first part of that type is taken, and a mail without one gives an empty
    // result.
    const qsizetype at = mail.indexOf("Content-Type: " + type + ";");
    if (at < 0)
        return {};
    const qsizetype start = mail.indexOf("\r\n\r\n", at);
    // The part's body runs from the blank line after its headers to the line break before the next
    // boundary, which begins with two hyphens. Both positions are tested after the searches, so a
    // missing one gives an empty result and no cut is made.
    const qsizetype end = mail.indexOf("\r\n--", start);
    if (start < 0 || end < 0)
        return {};
    // Skips the four characters of the blank line's CRLF pairs, then joins the folded base64 lines
    // before decoding them.
    return QByteArray::fromBase64(mail.mid(start + 4, end - start - 4).replace("\r\n", ""));
}
} // namespace

// Sends a real message over SMTP to a local server process and reads back the file it delivers, so
// the attachments, the encryption and both forms of the text are checked as a recipient would get
// them.
TEST_F(NFCeIssue, TheMailReachesTheServerWithTheXmlAndTheDanfce)
{
    startSefaz({{"/ws/NFeStatusServico4.asmx", {statusReply()}}});
    const QDate day = QDate::currentDate();
    addSale(u"000123"_s, day);
    const QString number = issue(u"000123"_s, day);
    const QString box = folder() + u"/mailbox"_s;
    QDir().mkpath(box);
    QProcess smtp;
    // Standard error is kept apart because the first line of standard output is read as the port
    // announcement; a warning mixed into it would be taken for that line.
    smtp.setProcessChannelMode(QProcess::SeparateChannels);
    // The -u switch turns off Python's output buffering. Without it the PORT line could sit in the
    // buffer of the pipe and the wait below would run out.
    smtp.start(u"/usr/bin/python3"_s,
               {u"-u"_s, QStringLiteral(NFCE_SMTP_SCRIPT), u"--cert"_s, QString::fromStdString(m_server.certPem),
                u"--key"_s, QString::fromStdString(m_server.keyPem), u"--user"_s, u"loja@teste.com.br"_s, u"--password"_s,
                u"segredo"_s, u"--mailbox"_s, box});
    ASSERT_TRUE(smtp.waitForReadyRead(20000)) << smtp.readAllStandardError().toStdString();
    const QString first = QString::fromUtf8(smtp.readLine()).trimmed();
    ASSERT_TRUE(first.startsWith(u"PORT "_s)) << first.toStdString();
    nfce::EmailFields& m = m_console->settings.email;
    m.host = u"localhost"_s;
    // The server announces its own port on its first line. "PORT " is 5 characters, so the number
    // starts at position 5, and it stays a string as the setting is one.
    m.port = first.mid(5);
    m.user = u"loja@teste.com.br"_s;
    m.password = u"segredo"_s;
    m.subject = u"Sua NFC-e"_s;
    m.message = {u"<p>Obrigado pela <b>compra</b>.</p>"_s, u"<p>Volte sempre!</p>"_s};
    // With ssl off the connection opens in the clear; the STARTTLS check further down expects it
    // to be upgraded all the same. The test's CA is given as the bundle so that the server's
    // certificate can be verified.
    m.ssl = false;
    m.caBundle = QString::fromStdString(m_server.caPem);

    EXPECT_FALSE(m_console->MailNFCe(rowValue(number, u"PATH"_s), u"cliente@x.com"_s));   // one character before the point
    EXPECT_EQ(responder->lastText(), u"DIGITE UM ENDEREÇO DE EMAIL VÁLIDO!!!"_s);
    ASSERT_TRUE(m_console->MailNFCe(rowValue(number, u"PATH"_s), u"cliente@exemplo.com.br"_s)) << responder->lastText().toStdString();
    QStringList mails;
    // The message file may appear a little after the call returns, so the folder is polled up to
    // 100 times with waits of up to 100 ms, about 10 seconds at most.
    for (int i = 0; i < 100 && mails.isEmpty(); ++i) {
        smtp.waitForReadyRead(100);
        mails = QDir(box).entryList({u"*.eml"_s}, QDir::Files);
    }
    smtp.kill();
    // Waiting after the kill lets the process end before its QProcess object is destroyed.
    smtp.waitForFinished();
    ASSERT_EQ(mails.size(), 1);
    QFile f(box + u'/' + mails.first());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray mail = f.readAll();
    const std::string key = keyOf(fileText(rowValue(number, u"PATH"_s)));
    // Both attachments are named after the note's access key, taken from the stored file, which
    // ties the mail to this note and not just to some XML and some PDF.
    EXPECT_TRUE(mail.contains(QByteArray::fromStdString("filename=\"" + key + "-nfe.xml\"")));
    EXPECT_TRUE(mail.contains(QByteArray::fromStdString("filename=\"" + key + "-nfe.pdf\"")));
    EXPECT_TRUE(mail.contains("application/pdf"));
    EXPECT_TRUE(mail.contains("STARTTLS-USED: yes"));
    EXPECT_TRUE(mail.contains("X-Rcpt: cliente@exemplo.com.br"));
    // the message as markup with its plain text beside it
    EXPECT_TRUE(mail.contains("Content-Type: multipart/alternative;"));
    // The plain form is made from the markup: the tags go, the words stay, and the two entries of
    // the message become two lines joined by CRLF. The HTML form keeps the entries unchanged,
    // joined in the same way.
    EXPECT_EQ(mailPart(mail, "text/plain"), QByteArray("Obrigado pela compra.\r\nVolte sempre!"));
    EXPECT_EQ(mailPart(mail, "text/html"), QByteArray("<p>Obrigado pela <b>compra</b>.</p>\r\n<p>Volte sempre!</p>"));
    // the component is idle again and its link went with the mail
    EXPECT_EQ(m_console->component().Status(), 0);
    EXPECT_EQ(m_console->component().MAIL(), nullptr);
}

// The mail's copy-to addresses receive it and stand in its "Cc"; the
// reply-to ones stand in its "Reply-To"; an address that is not a plain one
// is refused before anything is sent.
TEST_F(NFCeIssue, TheMailTakesCopyToAndReplyToLists)
{
    const QString box = folder() + u"/mailbox2"_s;
    QDir().mkpath(box);
    QProcess smtp;
    smtp.setProcessChannelMode(QProcess::SeparateChannels);
    smtp.start(u"/usr/bin/python3"_s,
               {u"-u"_s, QStringLiteral(NFCE_SMTP_SCRIPT), u"--cert"_s, QString::fromStdString(m_server.certPem),
                u"--key"_s, QString::fromStdString(m_server.keyPem), u"--user"_s, u"loja@teste.com.br"_s, u"--password"_s,
                u"segredo"_s, u"--mailbox"_s, box});
    ASSERT_TRUE(smtp.waitForReadyRead(20000)) << smtp.readAllStandardError().toStdString();
    const QString first = QString::fromUtf8(smtp.readLine()).trimmed();
    ASSERT_TRUE(first.startsWith(u"PORT "_s)) << first.toStdString();
    // Calls the mail unit directly, without a console or a note, since the lists of copies and
    // replies are arguments of Send. The last two arguments are the copy-to and the reply-to list.
    const FscMail::Settings s = FscMail::ServerSettings(u"localhost"_s, first.mid(5), u"loja@teste.com.br"_s, u"segredo"_s, false,
                                                        QString::fromStdString(m_server.caPem));
    // A line break inside an address would end the header line, and the text after it would become
    // a header of its own, here a hidden copy. The address must be refused as a whole, not
    // shortened.
    EXPECT_THROW(FscMail::Send(s, u"cliente@exemplo.com.br"_s, u"NFC-e"_s, {u"texto"_s}, {},
                               {u"contador@exemplo.com.br\r\nBcc: outro@exemplo.com"_s}),
                 std::runtime_error);
    EXPECT_THROW(FscMail::Send(s, u"cliente@exemplo.com.br"_s, u"NFC-e"_s, {u"texto"_s}, {}, {}, {u"sem arroba"_s}),
                 std::runtime_error);
    FscMail::Send(s, u"cliente@exemplo.com.br"_s, u"NFC-e"_s, {u"texto"_s}, {},
                  {u"contador@exemplo.com.br"_s, u"gerente@exemplo.com.br"_s}, {u"sac@loja.com.br"_s});
    QStringList mails;
    for (int i = 0; i < 100 && mails.isEmpty(); ++i) {
        smtp.waitForReadyRead(100);
        mails = QDir(box).entryList({u"*.eml"_s}, QDir::Files);
    }
    smtp.kill();
    smtp.waitForFinished();
    // The two refused calls came first, so a single message in the box also shows that neither of
    // them delivered anything.
    ASSERT_EQ(mails.size(), 1);
    QFile f(box + u'/' + mails.first());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray mail = f.readAll();
    for (const char* rcpt : {"cliente@exemplo.com.br", "contador@exemplo.com.br", "gerente@exemplo.com.br"})
        EXPECT_TRUE(mail.contains(QByteArray("X-Rcpt: ") + rcpt + "\r\n")) << rcpt;
    // Both addresses stand in one header, in the order given and in angle brackets. Matching up to
    // the CRLF pins the end of the line, so nothing else can follow them.
    EXPECT_TRUE(mail.contains("Cc: <contador@exemplo.com.br>, <gerente@exemplo.com.br>\r\n"));
    EXPECT_TRUE(mail.contains("Reply-To: <sac@loja.com.br>\r\n"));
    EXPECT_FALSE(mail.contains("X-Rcpt: sac@loja.com.br")) << "the reply-to address receives nothing";
}

// F3 on a note of the list rebuilds it from its sale: the note already
// issued for the order is asked about first (No changes nothing), and a sale
// above 10000,00 needs its recipient as at the first issue.
TEST_F(NFCeIssue, TheReissueAsksAboutTheIssuedNoteAndChecksTheRecipientAboveTheLimit)
{
    startSefaz({{"/ws/NFeStatusServico4.asmx", {statusReply()}}});
    const QDate day = QDate::currentDate();
    addSale(u"000123"_s, day);
    const QString number = issue(u"000123"_s, day);
    ASSERT_FALSE(number.isEmpty());
    const QString path = rowValue(number, u"PATH"_s);
    const std::string before = fileText(path);
    // ReissueCurrent works on the list's current row, so the list is placed on the note before
    // each attempt.
    ASSERT_TRUE(m_console->StandOn(number));
    responder->clear();
    // Answers are queued ahead of the call that asks. Here No is given, and the list of texts must
    // hold that one question alone: a refusal ends the reissue without another message.
    responder->no();
    EXPECT_FALSE(m_console->ReissueCurrent(false, true));
    EXPECT_EQ(responder->texts(), QStringList{u"A nota já foi emitida. Deseja emití-la novamente?"_s});
    EXPECT_EQ(fileText(path), before);

    // above the limit without a recipient: refused by the recipient's check
    sql(u"update Iteven set prcven = ? where Numnfi = '000123' and Codprd = 'P2'"_s,
        {QVariant::fromValue(Money::fromUnits(20000))});
    ASSERT_TRUE(m_console->StandOn(number));
    responder->clear();
    responder->yes();
    EXPECT_FALSE(m_console->ReissueCurrent(false, true));
    EXPECT_EQ(responder->lastText(), u"Digite apenas algarismos numéricos no campo Documento do Destinatário"_s)
        << responder->texts().join(u" | "_s).toStdString();
    // The recipient is checked before the note is rebuilt, so a refused reissue leaves the earlier
    // signed file byte for byte as it was.
    EXPECT_EQ(fileText(path), before);

    // within the limit and answered Yes: rebuilt in normal emission
    sql(u"update Iteven set prcven = ? where Numnfi = '000123' and Codprd = 'P2'"_s, {QVariant::fromValue(Money::fromUnits(10))});
    ASSERT_TRUE(m_console->StandOn(number));
    responder->clear();
    responder->yes();
    EXPECT_TRUE(m_console->ReissueCurrent(false, true)) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(rowValue(number, u"TIPO"_s), u"NORMAL"_s);
    EXPECT_EQ(schemaErrors(fileText(rowValue(number, u"PATH"_s))), "");
}

// Each case spoils one thing in a sale that could otherwise be issued and expects its own message
// with no row in tbNFCe. No service is started, as these checks come before any request.
TEST_F(NFCeIssue, ChecksStopTheIssueBeforeAnythingIsWritten)
{
    const QDate day = QDate::currentDate();
    addSale(u"000123"_s, day);
    nfce::NFCeSale sale(*m_console);
    sale.shown = true;
    ASSERT_TRUE(sale.LoadSale(u"000123"_s, day));
    struct Case {
        const char* name;
        std::function<void()> change;
        QString message;
    };
    // The cases change the console's shared settings or the sale's recipient. Starting each pass
    // from this copy and an empty recipient keeps one case's error from answering for the next.
    const nfce::NFCeSettings kept = m_console->settings;
    // The IE ends in 5 where the valid one ends in 4, so its last check digit fails. The repeated
    // CPF 11111111111 passes the arithmetic: the weights sum to 54 and 65, and both 540 and 650
    // leave 1 modulo 11. It therefore needs a rule of its own. A name without a document falls
    // under the digits-only message.
    const Case cases[] = {
        {"an issuer IE that fails its state's check digits", [&] { m_console->settings.emitter.ie = u"110042490115"_s; },
         u"IE Informada para o Emitente é Inválida para a UF Informada. Favor Verificar a Mesma."_s},
        {"an issuer mobile phone", [&] { m_console->settings.emitter.phone = u"11987654321"_s; },
         u"Não é permitido informar Número de Celular para o Emitente"_s},
        {"a recipient named without a document", [&] { sale.recipient.name = u"MARIA"_s; },
         u"Digite apenas algarismos numéricos no campo Documento do Destinatário"_s},
        {"a CPF of one repeated digit", [&] {
             sale.recipient.name = u"MARIA"_s;
             sale.recipient.document = u"11111111111"_s;
         },
         u"CPF Informado do Destinatário é Inválido. Favor Verificar o Mesmo."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_console->settings = kept;
        sale.ClearRecipient();
        c.change();
        responder->clear();
        EXPECT_FALSE(sale.Generate(false));
        EXPECT_EQ(responder->lastText(), c.message);
        EXPECT_EQ(value(u"select count(*) from tbNFCe"_s).toInt(), 0);
    }
    EXPECT_FALSE(nfce::NFCeSale::IsValidCpf(u"529.982.247-25"_s));   // only digits
    // The check digits of 529982247 are 2 and 5: the weighted sums are 295 and 347, and 2950 and
    // 3470 leave 2 and 5 modulo 11. The CPF check takes bare digits only, while the CNPJ check
    // accepts the punctuated form.
    EXPECT_TRUE(nfce::NFCeSale::IsValidCpf(u"52998224725"_s));
    EXPECT_TRUE(nfce::NFCeSale::IsValidCnpj(u"11.222.333/0001-81"_s));
    // Fourteen zeros satisfy the check-digit arithmetic, since each sum is zero and gives the
    // digit 0, so they have to be refused separately.
    EXPECT_FALSE(nfce::NFCeSale::IsValidCnpj(u"00000000000000"_s));
}

// An item whose discount is above its value: the note is refused naming
// the item, never issued with a smaller discount than the sale gave (its
// total would then exceed what the customer paid).
TEST_F(NFCeIssue, AnItemDiscountAboveItsValueRefusesTheNote)
{
    startSefaz({}, true);
    const QDate day = QDate::currentDate();
    addSale(u"000125"_s, day);
    // The second item is one piece at 10.00; a discount of 12.00 exceeds it by 2.00.
    sql(u"update Iteven set DescItem = ? where Numnfi = '000125' and Codprd = 'P2'"_s,
        {QVariant::fromValue(Money::fromUnits(12))});
    nfce::NFCeSale sale(*m_console);
    sale.shown = false;
    ASSERT_TRUE(sale.LoadSale(u"000125"_s, day)) << sale.notice.toStdString();
    ASSERT_EQ(m_dm->qrtmpItmNFe().count(), 2);
    // Loading keeps the discount as the sale recorded it. The refusal belongs to Generate, which
    // can name the item only if the value was not trimmed on the way in.
    EXPECT_EQ(Money::fromDb(m_dm->qrtmpItmNFe().rows.at(1).value(u"DescItem"_s)), Money::fromUnits(12));
    responder->clear();
    EXPECT_FALSE(sale.Generate(false));
    EXPECT_TRUE(responder->texts().join(u" | "_s).contains(u"O desconto do item 2 é maior que o seu valor."_s))
        << responder->texts().join(u" | "_s).toStdString();
    // The situation is part of the query because what matters is that no validated note exists for
    // the order; the test does not rule out a row kept to say that the note was not issued.
    EXPECT_EQ(value(u"select count(*) from tbNFCe where NUMNFI = '000125' and SITUACAO = 'VALIDADA'"_s).toInt(), 0);
}

// The console's issue on an installation without the schemas the programs
// ship: the status check says the schemas are missing and where they were
// looked for (no failed connection, no contingency), and nothing is built,
// signed, kept or sent.
TEST_F(NFCeIssue, WithoutTheSchemasTheConsoleSaysWhereItLookedAndIssuesNothing)
{
    // The mock is ready to authorise whatever arrives, so the empty request log at the end shows
    // that the console held back, not that nobody was listening.
    startSefaz({}, true);
    QTemporaryDir noSchemas;
    ASSERT_TRUE(noSchemas.isValid());
    dfe::SetSchemaFolder(noSchemas.path().toStdString());
    m_console->LoadConfiguration();
    const QDate day = QDate::currentDate();
    addSale(u"000123"_s, day);
    nfce::NFCeSale sale(*m_console);
    sale.shown = true;
    ASSERT_TRUE(sale.LoadSale(u"000123"_s, day));
    responder->clear();
    // The result is kept in a variable so that the schema folder, which applies to the whole
    // process, can be reset before the checks are made.
    const bool issued = sale.Generate(true);
    dfe::SetSchemaFolder({});
    EXPECT_FALSE(issued);
    EXPECT_TRUE(responder->lastText().startsWith(u"OS SCHEMAS DA NF-e NÃO FORAM ENCONTRADOS NA PASTA:"_s))
        << responder->texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(responder->lastText().contains(QDir::toNativeSeparators(noSchemas.path()))) << responder->lastText().toStdString();
    EXPECT_FALSE(responder->texts().join(u' ').contains(u"CONEXÃO FALHOU"_s));
    // The emission form is still 0, the on-line mode. Missing schemas are a fault of the
    // installation, and taking them for a lost connection would have moved the console to
    // contingency.
    EXPECT_EQ(m_console->settings.general.emissionForm, 0);
    EXPECT_EQ(m_console->emissionModeText(), u"ON-LINE"_s);
    EXPECT_EQ(value(u"select count(*) from tbNFCe"_s).toInt(), 0);
    QDirIterator files(folder() + u"/NFCE"_s, QDir::Files, QDirIterator::Subdirectories);
    // The folders may exist; no file may. The message after << is evaluated only when the check
    // fails, which is when next has a file to return.
    EXPECT_FALSE(files.hasNext()) << files.next().toStdString();
    EXPECT_TRUE(m_sefaz->requests().empty());
}

// The issuer's registrations go into the note without their formatting; a
// letter among the digits stops the note with the value quoted, instead of
// another registration made of the digits that are left.
TEST_F(NFCeIssue, TheIssuersRegistrationsLoseTheirFormattingButALetterStopsTheNote)
{
    startSefaz({{"/ws/NFeStatusServico4.asmx", {statusReply()}}});
    const QDate day = QDate::currentDate();
    addSale(u"000123"_s, day);
    const nfce::NFCeSettings kept = m_console->settings;
    struct Case {
        const char* name;
        std::function<void(nfce::EmitterFields&)> change;
        QString refused;
    };
    const Case cases[] = {
        {"a letter in the IE", [](nfce::EmitterFields& e) { e.ie = u"110.042.490.1A14"_s; }, u"1100424901A14"_s},
        {"a letter in the IE of the tax substitute", [](nfce::EmitterFields& e) { e.iest = u"12345678911O"_s; },
         u"12345678911O"_s},
        {"a letter in the CNAE", [](nfce::EmitterFields& e) {
             e.im = u"12345"_s;
             e.cnae = u"4711-3/O2"_s;
         },
         u"47113O2"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_console->settings = kept;
        c.change(m_console->settings.emitter);
        nfce::NFCeSale sale(*m_console);
        sale.shown = false;
        ASSERT_TRUE(sale.LoadSale(u"000123"_s, day));
        responder->clear();
        EXPECT_FALSE(sale.Generate(false));
        EXPECT_TRUE(responder->lastText().contains(u"Conteúdo inválido ["_s + c.refused + u']'))
            << responder->lastText().toStdString();
        // nothing left: the number stays with the sale, said not issued
        EXPECT_EQ(value(u"select count(*) from tbNFCe"_s).toInt(), 1);
        EXPECT_TRUE(rowValue(u"000000001"_s, u"SITUACAO"_s).startsWith(u"NÃO EMITIDA: "_s));
    }

    m_console->settings = kept;
    nfce::EmitterFields& e = m_console->settings.emitter;
    e.im = u"12345"_s;
    e.cnae = u"4711-3/02"_s;
    e.iest = u"123.456.789.110"_s;
    const QString number = issue(u"000123"_s, day);
    // Once the settings are right the same sale is issued under the number that the failed
    // attempts had kept, so no gap is left in the sequence.
    EXPECT_EQ(number, u"000000001"_s);
    const std::string xml = fileText(rowValue(number, u"PATH"_s));
    // The punctuation is gone, for instance 4711-3/02 becomes 4711302. The elements are searched
    // as one run because the schema fixes their order: IE, IEST, IM, CNAE.
    EXPECT_NE(xml.find("<IE>110042490114</IE><IEST>123456789110</IEST><IM>12345</IM><CNAE>4711302</CNAE>"),
              std::string::npos)
        << xml;
    EXPECT_EQ(schemaErrors(xml), "");
}

// A note generated online is sent at once: the console's list shows SEFAZ's
// answer, and "Enviar" on all the validated notes afterwards leaves the
// authorised one as it is.
TEST_F(NFCeIssue, ANoteSentAtItsIssueIsListedAuthorisedAndTheNextSendLeavesIt)
{
    startSefaz({}, true);
    const QDate day = QDate::currentDate();
    addSale(u"000123"_s, day);
    m_console->settings.general.emissionForm = 0;
    // The spooler is replaced by a function that reports success, so the printout belonging to the
    // issue reaches no printer and cannot fail the test.
    m_console->spool = [](const QStringList&) { return true; };
    nfce::NFCeSale sale(*m_console);
    sale.shown = false;
    ASSERT_TRUE(sale.LoadSale(u"000123"_s, day)) << sale.notice.toStdString();
    ASSERT_TRUE(sale.Generate(true)) << responder->texts().join(u" | "_s).toStdString();
    const QString number = sale.number;
    ASSERT_EQ(rowValue(number, u"SITUACAO"_s), u"Autorizado o uso da NF-e"_s) << responder->texts().join(u" | "_s).toStdString();
    // the list the console shows stands on the note as SEFAZ answered it
    ASSERT_EQ(m_dm->qrNFCe().value(u"NUMNFCe"_s).toString(), number);
    EXPECT_EQ(m_dm->qrNFCe().value(u"SITUACAO"_s).toString(), u"Autorizado o uso da NF-e"_s);
    // The stored path must point into the AUT folder, so the row has to follow the file's new
    // place after the authorisation.
    EXPECT_TRUE(m_dm->qrNFCe().value(u"PATH"_s).toString().contains(u"/NFCE/AUT/"_s))
        << m_dm->qrNFCe().value(u"PATH"_s).toString().toStdString();
    responder->clear();
    // A Yes is ready in case the button asks for confirmation. The authorised note must stay out
    // of the selection, and its situation and its status 100 must come through unchanged.
    responder->yes();
    m_console->SendButton();
    EXPECT_EQ(rowValue(number, u"SITUACAO"_s), u"Autorizado o uso da NF-e"_s) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(rowValue(number, u"STATUS"_s), u"100"_s);
}

// Covers the offline path from the print to the mark on the sale, and then the forms of the
// printout: full roll, reduced roll and the raw text for a receipt printer.
TEST_F(NFCeIssue, OfflineNotesArePrintedThroughTheSpoolerAndMarkTheirSale)
{
    startSefaz({{"/ws/NFeStatusServico4.asmx", {statusReply()}}});
    const QDate day = QDate::currentDate();
    addSale(u"000123"_s, day);
    const QString number = issue(u"000123"_s, day);
    QList<QStringList> spooled;
    m_console->spool = [&](const QStringList& args) {
        spooled << args;
        return true;
    };
    m_console->settings.general.printer = u"Caixa 1; rm -rf /"_s;
    // With form 5 SendCurrentNFCe prints the note and does not submit it; form 0 is the on-line
    // one. The row stays VALIDADA, which is what lets a later batch pick the note up.
    m_console->settings.general.emissionForm = 5;
    // The order of these calls counts: RefreshList applies the filter and then stands on
    // currentNumber, so both have to be set before it.
    m_console->ResetListFilter();
    m_console->currentNumber = number;
    m_console->RefreshList();
    ASSERT_EQ(m_dm->qrNFCe().value(u"NUMNFCe"_s).toString(), number);
    m_console->SendCurrentNFCe(true, false);
    // nothing went to SEFAZ beyond the status check of the issue
    for (const auto& r : m_sefaz->requests())
        EXPECT_EQ(r.headers.find("NFeAutorizacao4"), std::string::npos);
    EXPECT_EQ(rowValue(number, u"SITUACAO"_s), u"VALIDADA"_s);
    // "CT-" and the last six of the nine digits
    EXPECT_EQ(value(u"select NumeroNF from Notven where Numnfi = '000123'"_s).toString(), u"CT-000001"_s);
    ASSERT_EQ(spooled.size(), 1);
    // the printer's name is one argument, never read by a shell
    ASSERT_EQ(spooled[0].size(), 4);
    // The arguments are those of the lp command: -d names the printer and -- ends the options, so
    // a file name beginning with a hyphen would still be taken as a file.
    EXPECT_EQ(spooled[0][0], u"-d"_s);
    EXPECT_EQ(spooled[0][1], u"Caixa 1; rm -rf /"_s);
    EXPECT_EQ(spooled[0][2], u"--"_s);
    EXPECT_TRUE(spooled[0][3].endsWith(u"-nfe.pdf"_s)) << spooled[0][3].toStdString();
    EXPECT_TRUE(QFile::exists(spooled[0][3]));
    EXPECT_TRUE(m_console->ReprintCurrent());
    EXPECT_EQ(spooled.size(), 2);
    EXPECT_TRUE(reporttest::pdfText(spooled[1][3]).contains(u"CAMISETA P2"_s)) << reporttest::pdfText(spooled[1][3]).toStdString();
    // the roll follows "Tipo de Impressão": the reduced one has no items
    m_console->settings.general.printoutType = 1;
    EXPECT_TRUE(m_console->ReprintCurrent());
    ASSERT_EQ(spooled.size(), 3);
    const QString reduced = reporttest::pdfText(spooled[2][3]);
    EXPECT_FALSE(reduced.contains(u"CAMISETA P2"_s)) << reduced.toStdString();
    // Text taken from a PDF can have runs of spaces and line breaks between columns; simplified
    // reduces them to single spaces so that the label and its value can be matched together.
    EXPECT_TRUE(reduced.simplified().contains(u"QTD. TOTAL DE ITENS 002"_s)) << reduced.toStdString();
    // a receipt printer takes the roll's ESC/POS text on its queue, in the same layout
    QList<std::pair<QByteArray, QString>> raw;
    m_console->sendRaw = [&](const QByteArray& bytes, const QString& queue) {
        raw.append({bytes, queue});
        return true;
    };
    // With the ESC/POS roll on, the printout goes to sendRaw with the queue's name and no longer
    // to the spooler, so the number of spooled jobs stays at three.
    m_console->escPosRoll = true;
    m_console->settings.general.printoutType = 0;
    EXPECT_TRUE(m_console->ReprintCurrent());
    EXPECT_EQ(spooled.size(), 3);
    ASSERT_EQ(raw.size(), 1);
    EXPECT_EQ(raw[0].second, u"Caixa 1; rm -rf /"_s);
    // ESC followed by @ is the ESC/POS command that initialises the printer; sent first, it clears
    // settings left by an earlier job.
    EXPECT_TRUE(raw[0].first.startsWith("\x1b@")) << raw[0].first.left(8).toHex().toStdString();
    EXPECT_TRUE(raw[0].first.contains("CAMISETA P2"));
}

// One row for each kind of state, and RemoveCurrent has to decide for each whether SEFAZ could
// hold the note. Where that cannot be ruled out, the row stays and the operator is sent to consult
// the note's status.
TEST_F(NFCeIssue, OnlyRowsSefazCannotHoldAreRemoved)
{
    // Removal asks for a right through the login dialog. The hook grants it at once, so what
    // decides the outcome is the state of the row and not the access.
    m_console->showLoginDialog = [this] { m_console->access.accessGranted = true; };
    struct Case {
        const char* number;
        QString situation, type, key, path;
        bool removed;
    };
    const QString file = u"/x.xml"_s;
    const Case cases[] = {
        {"000000001", u"VALIDADA"_s, u"NORMAL"_s, QString(), file, false},   // its file may have gone out unanswered
        {"000000006", u"VALIDADA"_s, u"NORMAL"_s, QString(), QString(), true},   // no signed file: never sent
        {"000000007", QString(), u"NORMAL"_s, QString(), file, true},            // no situation
        {"000000002", u"Rejeicao: NF-e nao consta na base de dados da SEFAZ"_s, u"NORMAL"_s, u"3526"_s, file, true},
        {"000000008", u"REJEICAO: NF-E NAO CONSTA NA BASE DE DADOS DA SEFAZ"_s, u"NORMAL"_s, u"3526"_s, file, true},
        {"000000009", u"$entidade.xMotivo"_s, u"NORMAL"_s, QString(), file, true},
        {"000000003", u"Autorizado o uso da NF-e"_s, u"NORMAL"_s, u"3526"_s, file, false},
        {"000000010", u"Autorizado o uso da NF-e"_s, u"NORMAL"_s, u"3526"_s, QString(), false},   // SEFAZ's answer kept
        {"000000004", u"Timeout ao enviar"_s, u"NORMAL"_s, QString(), file, false},               // SEFAZ may have it
        {"000000005", u"Rejeicao: NF-e nao consta na base de dados da SEFAZ"_s, u"CONTIG.NFCe"_s, QString(), file,
         false},   // handed to the consumer
    };
    for (const Case& c : cases)
        insertRow(u"tbNFCe"_s, {{u"DOC_EMIT"_s, kIssuer}, {u"AMBIENTE"_s, u"HOMOLOGAÇÃO"_s}, {u"SERIE"_s, u"001"_s},
                                {u"NUMNFCe"_s, QString::fromLatin1(c.number)}, {u"SITUACAO"_s, c.situation}, {u"TIPO"_s, c.type},
                                {u"CHAVE_ACESSO"_s, c.key}, {u"DATA"_s, QDateTime::currentDateTime()},
                                {u"IDCAIXA"_s, u"01"_s}, {u"IDOPERADOR"_s, u"00007"_s}, {u"PATH"_s, c.path}});
    m_console->ResetListFilter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        m_console->currentNumber = QString::fromLatin1(c.number);
        m_console->RefreshList();
        ASSERT_EQ(m_dm->qrNFCe().value(u"NUMNFCe"_s).toString(), QString::fromLatin1(c.number));
        // The Yes is queued for the refused rows too. That no answer is left over at the end of
        // the pass shows that the question came up in both outcomes.
        responder->yes();
        EXPECT_EQ(m_console->RemoveCurrent(), c.removed);
        // Counted in the table and not in the list, so a row merely hidden from view would not
        // pass as removed.
        EXPECT_EQ(value(u"select count(*) from tbNFCe where NUMNFCe = ?"_s, {QString::fromLatin1(c.number)}).toInt(), c.removed ? 0 : 1);
        if (!c.removed) {
            EXPECT_EQ(responder->lastText(), u"A NFC-e não pode ser excluída! Consulte seu Status na Sefaz."_s);
        }
        // the audit row names the removed note and the configured environment
        EXPECT_EQ(value(u"select count(*) from tbLogSystem where Sistema = 'NFCe' and Operacao = ?"_s,
                        {u"Excluido NFCe: 001 - "_s + QString::fromLatin1(c.number) + u" Ambiente: 1"_s})
                      .toInt(),
                  c.removed ? 1 : 0);
        EXPECT_EQ(responder->pending(), 0);
        responder->clear();
    }
}

TEST_F(NFCeIssue, ANoteAboveTenThousandNeedsItsRecipient)
{
    const QDate day = QDate::currentDate();
    addSale(u"000123"_s, day);
    nfce::NFCeSale sale(*m_console);
    sale.shown = false;
    ASSERT_TRUE(sale.LoadSale(u"000123"_s, day));
    sale.recipient.name = u"MARIA"_s;
    sale.recipient.document = u"52998224725"_s;
    // hidden screen, no CEP: at 10.000,00 the note may go with the CPF only
    m_console->totals.nota = Money::fromUnits(10000);
    responder->yes();
    EXPECT_TRUE(sale.ValidateRecipient());
    // Accepting the offer moves the CPF to consumerDocument and empties the recipient's name. That
    // is why both recipient fields are filled again before the second half.
    EXPECT_EQ(sale.consumerDocument, u"52998224725"_s);
    EXPECT_TRUE(sale.recipient.name.isEmpty());
    // above it the note needs the whole recipient
    sale.recipient.name = u"MARIA"_s;
    sale.recipient.document = u"52998224725"_s;
    // 1000001 cents are 10000.01, the smallest amount above the limit: the limit itself still
    // belongs to the lenient side. No answer is queued, as here nothing may be offered.
    m_console->totals.nota = Money::fromCents(1000001);
    responder->clear();
    EXPECT_FALSE(sale.ValidateRecipient());
    EXPECT_TRUE(responder->lastText().startsWith(u"DADOS DO CLIENTE ESTÃO INCOMPLETOS PARA EMISSÃO DE NOTA FISCAL!\r\nCOMPLETE"_s));
}

// A school's monthly fee: a service item (LC 116 item 08.01) with ISS at the
// issuer's rate, paid in one form, issued as an NFC-e and printed on the roll.
TEST_F(NFCeIssue, ASchoolFeeBecomesAServiceNoteWithItsIssqnGroup)
{
    startSefaz({{"/ws/NFeStatusServico4.asmx", {statusReply()}}});
    // The rate has to be in the company's row before FormShow, after which issRate reports it.
    db::exec(db(), u"update Empresas set AliquotaISS = ? where Codemp = '0001'"_s, {QVariant::fromValue(Money::fromUnits(2))});
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"000123"_s}, {u"Nomcli"_s, u"JOAO DA SILVA"_s}});
    nfce::NFCeSchoolFee fee(*m_console);
    fee.FormShow();
    EXPECT_EQ(fee.issRate(), Money::fromUnits(2));
    // Nothing has been added yet, and a note without items cannot be generated.
    EXPECT_FALSE(fee.CanGenerate());

    fee.enrolment = u"000123"_s;
    // Stands for the operator leaving the enrolment field, which looks the code up among the
    // customers and fills in the student's name.
    fee.EnrolmentLeft();
    EXPECT_EQ(fee.student, u"JOAO DA SILVA"_s);
    fee.month = u"032024"_s;
    fee.amount = u"150,00"_s;
    ASSERT_TRUE(fee.AddFee()) << responder->lastText().toStdString();
    EXPECT_EQ(fee.itemCount(), 1);
    // The fee counts as a service and not as a product, so the product total stays zero while the
    // note's total takes the whole 150.00. The ISS is 2 % of it, 3.00.
    EXPECT_EQ(m_console->totals.servicos, Money::fromUnits(150));
    EXPECT_EQ(m_console->totals.produtos, Money());
    EXPECT_EQ(m_console->totals.nota, Money::fromUnits(150));
    EXPECT_EQ(m_console->totals.iss, Money::fromUnits(3));
    const QSqlRecord row = m_dm->qrtmpItmNFe().rows.first();
    EXPECT_EQ(row.value(u"Descricao"_s).toString(), u"PAGAMENTO DE MENSALIDADE (032024) - JOAO DA SILVA"_s);
    EXPECT_EQ(Money::fromDb(row.value(u"ValorIss"_s)), Money::fromUnits(3));
    // 12.42 % of 150.00 is 18.63.
    EXPECT_EQ(Money::fromDb(row.value(u"ValorAproxTributos"_s)), Money::fromCents(1863));
    ASSERT_TRUE(fee.CanGenerate());

    ASSERT_TRUE(fee.Generate(2, false)) << responder->texts().join(u" | "_s).toStdString();
    // the approximate taxes at the item's own rate (12,42 % of 150,00), not
    // the ISS alone
    {
        // The reference points into the component's own note, so it is kept inside this small
        // block and dropped before the later calls can change the collection.
        const auto& note = m_console->component().NotasFiscais().Items(0).NFe();
        ASSERT_EQ(note.det.Count(), 1);
        EXPECT_EQ(note.det.Items(0).imposto.vTotTrib, Money::fromCents(1863));
        EXPECT_EQ(note.total.ICMSTot.vTotTrib, Money::fromCents(1863));
    }
    const QString number = fee.sale().number;
    EXPECT_EQ(rowValue(number, u"SITUACAO"_s), u"VALIDADA"_s);
    // A fee has no sale behind it, so the row's order number stays empty.
    EXPECT_EQ(rowValue(number, u"NUMNFI"_s), QString());
    // the record keeps the CFOP the document carries
    EXPECT_EQ(rowValue(number, u"CFOP"_s), u"5933"_s);
    EXPECT_EQ(value(u"select CFOP from tbNFCeItem where NUMNFCe = ?"_s, {number}).toString(), u"5933"_s);
    EXPECT_EQ(Money::fromDb(value(u"select VLR_LIQUIDO from tbNFCe where NUMNFCe = ?"_s, {number})), Money::fromUnits(150));

    const std::string xml = fileText(rowValue(number, u"PATH"_s));
    EXPECT_EQ(schemaErrors(xml), "");
    EXPECT_EQ(tag(xml, "cListServ"), "08.01");
    EXPECT_EQ(tag(xml, "vISSQN"), "3.00");
    EXPECT_EQ(tag(xml, "vAliq"), "2.0000");
    EXPECT_EQ(tag(xml, "vServ"), "150.00");
    EXPECT_EQ(tag(xml, "CFOP"), "5933");
    EXPECT_EQ(tag(xml, "cEAN"), "SEM GTIN");
    EXPECT_EQ(tags(xml, "detPag").size(), 1u);
    // The payment form 2 chosen in Generate comes out as code 04, a debit card in the layout, and
    // tpIntegra 2 says that the card was not handled by an integrated terminal.
    EXPECT_EQ(tag(xml, "tPag"), "04");
    EXPECT_EQ(tag(xml, "tpIntegra"), "2");
    EXPECT_EQ(tag(xml, "vPag"), "150.00");
    // In the layout a service item carries its ISSQN group in place of ICMS; both together would
    // contradict each other.
    EXPECT_EQ(xml.find("<ICMS>"), std::string::npos);

    // the roll DANFCe: an 80 mm page
    QList<QStringList> spooled;
    m_console->spool = [&](const QStringList& args) {
        spooled << args;
        return true;
    };
    m_console->ResetListFilter();
    m_console->currentNumber = number;
    m_console->RefreshList();
    ASSERT_EQ(m_dm->qrNFCe().value(u"NUMNFCe"_s).toString(), number);
    ASSERT_TRUE(m_console->ReprintCurrent());
    ASSERT_EQ(spooled.size(), 1);
    QProcess info;
    info.start(u"pdfinfo"_s, {spooled[0].last()});
    ASSERT_TRUE(info.waitForFinished(20000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpressionMatch m = QRegularExpression(u"Page size:\\s+([0-9.]+) x"_s).match(out);
    ASSERT_TRUE(m.hasMatch()) << out.toStdString();
    // pdfinfo gives the width in points of 1/72 inch, so it is turned into millimetres: 80 mm are
    // about 226.8 points. Half a millimetre is allowed for rounding.
    EXPECT_NEAR(m.captured(1).toDouble() / 72.0 * 25.4, 80.0, 0.5);
}

// The fee checks and the amount as typed.
TEST_F(NFCeIssue, TheFeeChecksRefuseABadMonthOrAmount)
{
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"000123"_s}, {u"Nomcli"_s, u"JOAO DA SILVA"_s}});
    nfce::NFCeSchoolFee fee(*m_console);
    fee.FormShow();
    fee.month = u"032024"_s;
    fee.amount = u"150,00"_s;
    // Month and amount are already good, so the refusal can come from the missing enrolment alone.
    EXPECT_FALSE(fee.ValidateFee());
    EXPECT_EQ(responder->lastText(), u"Você precisa informar o código de MATRÍCULA do aluno!!!"_s);
    fee.enrolment = u"000123"_s;
    fee.EnrolmentLeft();
    // The month is typed as MMYYYY. The cases take the month just outside both ends, 00 and 13,
    // the year 1999, an accepted 122000, and texts that are empty or too short.
    const struct {
        const char* month;
        bool ok;
    } months[] = {{"002024", false}, {"132024", false}, {"011999", false}, {"122000", true}, {"", false}, {"0320", false}};
    for (const auto& c : months) {
        fee.month = QString::fromLatin1(c.month);
        responder->clear();
        EXPECT_EQ(fee.ValidateFee(), c.ok) << c.month;
        if (!c.ok) {
            EXPECT_EQ(responder->lastText(), u"Você precisa informar corretamente o MÊS e o ANO da Mensalidade!!!"_s);
        }
    }
    // the amount as the field shows it: digits and one decimal comma (a
    // point typed is a comma already); a thousands mark is refused, never
    // guessed
    const struct {
        const char* typed;
        const char* value;   // nullptr: refused
    } amounts[] = {{"150,00", "150"},  {"150.00", "150"},  {"150", "150"},     {"1.234,56", nullptr}, {"1,234,56", nullptr},
                   {"1,234", "1.234"}, {"1,5", "1.5"},     {"12,345,6", nullptr}, {"1,23,45", nullptr}, {"abc", nullptr},
                   {"", nullptr},      {"1,234.5678", nullptr}, {"0,00", "0"},  {"1,23456", nullptr}, {" 150,5 ", "150.5"}};
    for (const auto& c : amounts) {
        const std::optional<Money> v = nfce::NFCeSchoolFee::ReadAmount(QString::fromLatin1(c.typed));
        if (!c.value) {
            EXPECT_FALSE(v.has_value()) << c.typed;
        } else {
            // Both sides are optional values, so an amount wrongly refused compares as empty
            // against a number and fails.
            EXPECT_EQ(v, Money::parseSql(QString::fromLatin1(c.value))) << c.typed;
        }
    }
    fee.month = u"122000"_s;
    // Zero is a readable amount but no fee, so this refusal comes from the check on the value and
    // not from the reading.
    fee.amount = u"0,00"_s;
    EXPECT_FALSE(fee.ValidateFee());
    EXPECT_EQ(responder->lastText(), u"Você precisa informar corretamente o VALOR da Mensalidade!!!"_s);
    // an issuer without ISS: the fee is still a service and the note can go
    fee.amount = u"1234,56"_s;
    // No rate was set for the company in this test, so the ISS rate is zero; the amount must still
    // be totalled as a service.
    ASSERT_TRUE(fee.AddFee());
    EXPECT_EQ(fee.issRate(), Money());
    EXPECT_EQ(m_console->totals.servicos, Money::fromCents(123456));
    EXPECT_EQ(m_console->totals.nota, Money::fromCents(123456));
    EXPECT_TRUE(fee.CanGenerate());
    fee.ClearItems();
    EXPECT_EQ(fee.itemCount(), 0);
    EXPECT_FALSE(fee.CanGenerate());
}

// With [DFe] NaoVerificarServidor on, every call to the authority says the
// server goes unchecked, in the status and in the system log; off, none.
TEST_F(NFCeIssue, AnUncheckedServerIsSaidAtEveryCall)
{
    for (const bool unchecked : {false, true}) {
        // The option takes effect when LoadConfiguration reads the file, so it is written first
        // and the component's own setting is checked before any call is made.
        WriteIniValues(TWinini::ResolveIniPath(u"config.ini"_s),
                       {{u"DFe"_s, u"NaoVerificarServidor"_s, unchecked ? u"1"_s : u"0"_s}});
        m_console->LoadConfiguration();
        EXPECT_EQ(m_console->component().Configuracoes().WebServices().NaoVerificarServidor(), unchecked);
        // The log is emptied and the statuses start afresh for each setting, so the counts below
        // belong to one pass.
        sql(u"delete from tbLogSystem"_s);
        QStringList statuses;
        m_console->showStatus = [&](const QString& t) { statuses << t; };
        startSefaz({{"/ws/NFeStatusServico4.asmx", {statusReply(), statusReply()}}});
        m_console->StatusButton();
        m_console->StatusButton();
        const qsizetype calls = qsizetype(m_sefaz->requests().size());
        ASSERT_EQ(calls, 2);
        // One notice for each call when the check is off, not one for the session: two calls must
        // give two notices, and with the check on there must be none.
        const qsizetype said = unchecked ? calls : 0;
        EXPECT_EQ(statuses.filter(u"NÃO verificados"_s).size(), said) << statuses.join(u'\n').toStdString();
        EXPECT_EQ(value(u"select count(*) from tbLogSystem where Operacao like 'AVISO: certificado%'"_s).toInt(), said);
    }
}

namespace {

// An outside order source's database, named in config.ini with the
// console's order source.
std::unique_ptr<testdb::TestDatabase> outsideSource(const QString& section, int source)
{
    // The caller receives the database and must keep it for as long as the console reads from it;
    // when the returned pointer goes, the source goes with it.
    auto outside = std::make_unique<testdb::TestDatabase>();
    const db::Settings& s = outside->settings();
    // The section's name differs by source while its keys are the same. The port joins the
    // server's name only when it is not zero, and the password is written as a mere 0 or 1, for
    // empty or not.
    QList<IniEdit> edits{{section, u"Database"_s, s.database}, {u"NFCE"_s, u"Aplicativo"_s, QString::number(source)}};
    if (s.engine == db::Engine::SQLite)
        edits << IniEdit{section, u"Driver"_s, u"SQLITE"_s};
    else
        edits << IniEdit{section, u"Driver"_s, u"PSQL"_s}
              << IniEdit{section, u"Server"_s, s.host + (s.port ? u":"_s + QString::number(s.port) : QString())}
              << IniEdit{section, u"USUARIO"_s, s.user}
              << IniEdit{section, u"Password"_s, s.password.isEmpty() ? u"0"_s : u"1"_s};
    WriteIniValues(TWinini::ResolveIniPath(u"config.ini"_s), edits);
    return outside;
}

void execAll(QSqlDatabase c, std::initializer_list<const char*> statements, const QDate& day)
{
    for (const char* s : statements) {
        const QString text = QString::fromUtf8(s);
        // The date is bound only where the statement has a marker, because a CREATE TABLE takes no
        // parameter. At most one marker is provided for, as one value is given.
        db::exec(c, text, text.contains(u'?') ? QVariantList{day} : QVariantList{});
    }
}

} // namespace

// An order of each outside source becomes a signed note: its items with the
// order's discount shared among them, its payments by their kinds' names
// (the workshop's, which keeps none, in cash) and the workshop's customer.
TEST_F(NFCeIssue, OutsideOrdersBecomeNotesWithTheirPaymentKinds)
{
    startSefaz({{"/ws/NFeStatusServico4.asmx", {statusReply()}}});
    // CRT 3 is the normal tax regime in the NF-e layout. It is set once, before the loop, since
    // the issuer is the same for the three sources.
    sql(u"update Empresas set CRT = '3' where Codemp = '0001'"_s);
    const QDate day = QDate::currentDate();
    // The first case, dbGAL: 2 x 10.00 + 5.00 = 25.00 less 2.50 gives 22.50. The order states the
    // discount both as 2.50 and as 10 %, which is the same amount, taken once. The payments 10.00
    // + 9.00 + 2.50 + 1.00 add up to the same 22.50, the voucher going under 99.
    struct Case {
        const char* section;
        int source;
        std::initializer_list<const char*> data;
        const char* order;
        const char* vNF;
        const char* vDesc;
        std::vector<std::string> kinds, amounts;
        const char* recipient;
    };
    // The second case, vestrane, keeps its amounts as whole numbers of ten-thousandths: 3000000 is
    // 300.00 and a quantity of 10000 is one piece. 100.00 + 2 x 100.00 less 30.00 is 270.00. The
    // card's 200.00 less its 50.00 of change is paid as 150.00, and with 120.00 in cash this makes
    // 270.00.
    const Case cases[] = {
        {"dbGAL", 1,
         {"CREATE TABLE Atendimento (NumAtendimento INTEGER, DataCompetencia DATE, ValorDescontoExtra NUMERIC(12,2), "
          "PercDescontoExtra NUMERIC(12,2), TemDinheiro INTEGER, TemCartaoCredito INTEGER, TemCartaoDebito INTEGER, "
          "TemCheque INTEGER, TemVale INTEGER, TemFinanciamento INTEGER)",
          "CREATE TABLE ProdutoAtendimento (NumAtendimento INTEGER, DataCompetencia DATE, Referencia VARCHAR(20), "
          "Quantidade NUMERIC(12,3), ValorNominal NUMERIC(12,2), AliquotaIcms NUMERIC(6,2))",
          "CREATE TABLE GalProduto (Referencia VARCHAR(20), DescrUnidade VARCHAR(10), DescrProduto VARCHAR(300), "
          "CodigoNCM VARCHAR(10), SitTributaria VARCHAR(12))",
          "CREATE TABLE DinheiroAtendimento (NumAtendimento INTEGER, DataCompetencia DATE, Valor NUMERIC(12,2))",
          "CREATE TABLE CartaoCreditoAtendimento (NumAtendimento INTEGER, DataCompetencia DATE, Valor NUMERIC(12,2))",
          "CREATE TABLE CartaoDebitoAtendimento (NumAtendimento INTEGER, DataCompetencia DATE, Valor NUMERIC(12,2))",
          "CREATE TABLE ChequeAtendimento (NumAtendimento INTEGER, DataCompetencia DATE, Valor NUMERIC(12,2))",
          "CREATE TABLE ValeAtendimento (NumAtendimento INTEGER, DataCompetencia DATE, Valor NUMERIC(12,2))",
          "INSERT INTO Atendimento VALUES (7, ?, 2.50, 10, 1, 1, 1, 0, 1, 0)",
          "INSERT INTO ProdutoAtendimento VALUES (7, ?, 'X000000000001', 2, 10.00, 18)",
          "INSERT INTO ProdutoAtendimento VALUES (7, ?, 'X000000000002', 1, 5.00, 18)",
          "INSERT INTO GalProduto VALUES ('X000000000001', 'UN', 'CAMISA', '61051000', '000')",
          "INSERT INTO GalProduto VALUES ('X000000000002', 'UN', 'MEIA', '61159500', '000')",
          "INSERT INTO DinheiroAtendimento VALUES (7, ?, 10.00)", "INSERT INTO CartaoCreditoAtendimento VALUES (7, ?, 9.00)",
          "INSERT INTO CartaoDebitoAtendimento VALUES (7, ?, 2.50)", "INSERT INTO ValeAtendimento VALUES (7, ?, 1.00)"},
         "000007", "22.50", "2.50", {"01", "03", "04", "99"}, {"10.00", "9.00", "2.50", "1.00"}, ""},
        {"vestrane", 2,
         {"CREATE TABLE Notven (Numnfi VARCHAR(10), Dtanfi DATE, Codloj VARCHAR(2), Status VARCHAR(1), Notpag INTEGER, "
          "Descon BIGINT, Vlrtab BIGINT, Notfis VARCHAR(10), Cupom INTEGER)",
          "CREATE TABLE Iteven (Numnfi VARCHAR(10), Dtasai DATE, Codloj VARCHAR(2), Codlin VARCHAR(6), Codprd VARCHAR(20), "
          "Desprd VARCHAR(100), Quanti BIGINT, Und VARCHAR(6), Prcven BIGINT, Codven VARCHAR(6), Codcli VARCHAR(10))",
          "CREATE TABLE tbFuncionarios (Codfun VARCHAR(10), Nomabv VARCHAR(50))",
          "CREATE TABLE Linhas (Codlin VARCHAR(6), NCM VARCHAR(10))",
          "CREATE TABLE notven3 (Numnfi VARCHAR(10), Dtanfi DATE, Codloj VARCHAR(2), Codope VARCHAR(4), Vlrpag BIGINT, Troco BIGINT)",
          "CREATE TABLE operac (Codope VARCHAR(4), Codtip VARCHAR(4))",
          "CREATE TABLE tipcrd (CODTIP VARCHAR(4), NOMTIP VARCHAR(30))",
          // a sale of 300,00 less 30,00, paid 200,00 by card (50,00 back) and 120,00 as "A VISTA"
          "INSERT INTO Notven VALUES ('000050', ?, '01', 'F', 1, 300000, 3000000, NULL, 0)",
          "INSERT INTO Iteven VALUES ('000050', ?, '01', 'L1', 'P1', 'CALCA', 10000, 'UN', 1000000, '001', '1')",
          "INSERT INTO Iteven VALUES ('000050', ?, '01', 'L2', 'P2', 'SAIA', 20000, 'UN', 1000000, '001', '1')",
          "INSERT INTO Linhas VALUES ('L1', '62034200')", "INSERT INTO Linhas VALUES ('L2', '62045300')",
          "INSERT INTO operac VALUES ('1', '10')", "INSERT INTO operac VALUES ('2', '20')",
          "INSERT INTO tipcrd VALUES ('10', 'CARTAO')", "INSERT INTO tipcrd VALUES ('20', 'A VISTA')",
          "INSERT INTO notven3 VALUES ('000050', ?, '01', '1', 2000000, 500000)",
          "INSERT INTO notven3 VALUES ('000050', ?, '01', '2', 1200000, 0)"},
         "000050", "270.00", "30.00", {"01", "03"}, {"120.00", "150.00"}, ""},
        {"OFICINA", 3,
         {"CREATE TABLE tbNFe (Num_NFe VARCHAR(9), Ser_NFe VARCHAR(3), Codcli VARCHAR(10), Total_Produtos NUMERIC(12,2), "
          "Desconto NUMERIC(12,2))",
          "CREATE TABLE tbNFeItem (Num_NFe VARCHAR(9), Ser_NFe VARCHAR(3), Codigo VARCHAR(14), Barras VARCHAR(14), "
          "Descricao VARCHAR(120), Qtd NUMERIC(12,3), Und VARCHAR(6), ValorBruto NUMERIC(12,2), Icms NUMERIC(6,2), "
          "Pis NUMERIC(6,2), Cofins NUMERIC(6,2), Iss NUMERIC(6,2), CST VARCHAR(6), NCM VARCHAR(10), Desconto NUMERIC(12,2))",
          "CREATE TABLE ctCliente (contCliente VARCHAR(10), Nome VARCHAR(80), Endereco VARCHAR(80), Numero VARCHAR(10), "
          "Complemento VARCHAR(60), Documento VARCHAR(20), IE VARCHAR(20), Suframa VARCHAR(20), Bairro VARCHAR(60), "
          "Cep VARCHAR(10), Fone VARCHAR(20), Cidade VARCHAR(60), UF VARCHAR(2), Email VARCHAR(80))",
          "INSERT INTO tbNFe VALUES ('000000031', '001', '12', 80.00, 5.00)",
          "INSERT INTO tbNFeItem VALUES ('000000031', '001', 'F1', '', 'FILTRO', 2, 'UN', 15.00, 18, 0, 0, 0, '0-00', '84212300', 2.00)",
          "INSERT INTO tbNFeItem VALUES ('000000031', '001', 'O1', '', 'OLEO', 1, 'LT', 50.00, 18, 0, 0, 0, '0-00', '27101932', 0)",
          "INSERT INTO ctCliente VALUES ('000012', 'JOSE DA SILVA', 'RUA B', '5', '', '529.982.247-25', '', '', 'CENTRO', "
          "'69000000', '92-3333-4444', 'Manaus', 'AM', '')"},
         "31", "75.00", "5.00", {"01"}, {"75.00"}, "52998224725"},
    };
    // The third case, OFICINA, is 2 x 15.00 + 50.00 = 80.00 less 5.00, so 75.00, all in cash as it
    // has no payment tables. The order typed as 31 finds 000000031, customer 12 is found as
    // 000012, and the CPF loses its punctuation in the note.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        // The database lives for one pass of the loop; the next pass writes its own section and
        // source number to config.ini.
        const auto outside = outsideSource(QString::fromLatin1(c.section), c.source);
        execAll(outside->db(), c.data, day);
        // FormCreate comes after the new source was written, so that the console connects to it;
        // the configuration is then loaded again for the issue.
        ASSERT_TRUE(m_console->FormCreate());
        m_console->LoadConfiguration();
        nfce::NFCeSale sale(*m_console);
        sale.shown = false;
        ASSERT_TRUE(sale.LoadSale(QString::fromLatin1(c.order), day)) << sale.notice.toStdString();
        ASSERT_TRUE(sale.Generate(false)) << responder->texts().join(u" | "_s).toStdString();
        const std::string xml = fileText(rowValue(sale.number, u"PATH"_s));
        EXPECT_EQ(tag(xml, "vNF"), c.vNF);
        EXPECT_EQ(tags(xml, "vDesc").back(), c.vDesc);   // the total's
        EXPECT_EQ(tags(xml, "tPag"), c.kinds);
        // The amounts are compared as ordered lists beside the kinds, so a right value under the
        // wrong code also fails.
        EXPECT_EQ(tags(xml, "vPag"), c.amounts);
        // An empty text in the table means a sale without a named customer, and then the note must
        // have no dest element at all, not an empty one.
        if (*c.recipient)
            EXPECT_EQ(tag(xml, "CPF"), c.recipient);
        else
            EXPECT_TRUE(tags(xml, "dest").empty());
    }
}

// A consultation SEFAZ does not answer asks, in the shared retry window,
// whether to try again or leave it for later: trying again repeats the
// query, "Tentar Mais Tarde" gives up and leaves the note as it was.
TEST_F(NFCeIssue, AConsultationWithoutAnswerAsksToTryAgainOrLater)
{
    startSefaz({{"/ws/NFeStatusServico4.asmx", {statusReply()}}});
    const QDate day = QDate::currentDate();
    addSale(u"000123"_s, day);
    const QString number = issue(u"000123"_s, day);
    m_sefaz.reset();   // nobody answers on its port
    m_console->ResetListFilter();
    m_console->currentNumber = number;
    m_console->RefreshList();
    ASSERT_EQ(m_dm->qrNFCe().value(u"NUMNFCe"_s).toString(), number);
    // asked in the manual send mode (the automatic one says nothing)
    m_console->settings.general.sendMode = 0;
    responder->clear();
    // Two answers for two windows: Yes repeats the query, which fails again, and No leaves it for
    // later. The final No is what ends the repetition.
    responder->yes().no();
    EXPECT_EQ(m_console->ConsultCurrentNFCe(), 0);
    int asked = 0;
    // The consultation may show other texts too, so the retry windows are picked out by their
    // heading before they are counted.
    for (const Prompt& p : responder->shown())
        if (p.heading == u"ALERTA NFC-e"_s) {
            ++asked;
            EXPECT_EQ(p.caption, u"Erro NFCe"_s);
            EXPECT_EQ(p.noText, u"Tentar Mais Tarde"_s);
            EXPECT_EQ(p.yesText, u"&Tentar Novamente"_s);
            EXPECT_FALSE(p.text.isEmpty());
        }
    EXPECT_EQ(asked, 2) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(rowValue(number, u"SITUACAO"_s), u"VALIDADA"_s);
}

// Each payment row of the till's sale goes under the code of its kind's
// flag (the later flags of the list win), the cards with their integration
// by the TEF flag.
TEST_F(NFCeIssue, EachPaymentKindOfTheSaleGoesUnderItsCode)
{
    startSefaz({{"/ws/NFeStatusServico4.asmx", {statusReply()}}});
    const QDate day = QDate::currentDate();
    struct Case {
        const char* flag;
        int tef;
        const char* tPag;
        const char* tpIntegra;
    };
    // The convenience and the credit flag share code 05. The integration mark belongs to the cards
    // alone, 1 with TEF and 2 without; for the other kinds the element is absent, which the helper
    // reports as empty text.
    const Case cases[] = {{"TipCart", 1, "03", "1"}, {"TipDeb", 0, "04", "2"}, {"TipCheq", 0, "02", ""},
                          {"TipConv", 0, "05", ""},  {"TipCred", 0, "05", ""}, {"TipTicket", 0, "10", ""}};
    int sale = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        // All the flags are cleared first, so the case's own flag is the only one set and no later
        // flag of the list can win over it. The row changed is the kind used by the sale's
        // payment.
        sql(u"update tipcrd set TipDin = 0, TipCart = 0, TipDeb = 0, TipCheq = 0, TipConv = 0, TipCred = 0, TipTicket = 0,"
            " Tef = ? where CODTIP = '91'"_s,
            {c.tef});
        // A column name cannot be a bound parameter, so it is put into the text; it comes from the
        // fixed table above.
        sql(u"update tipcrd set %1 = 1 where CODTIP = '91'"_s.arg(QString::fromLatin1(c.flag)));
        // Pads the counter to the six digits of a sale number, so the first is 000201.
        const QString order = QString::number(++sale).rightJustified(6, u'0');
        addSale(order, day);
        const QString number = issue(order, day);
        const std::string xml = fileText(rowValue(number, u"PATH"_s));
        EXPECT_EQ(tag(xml, "tPag"), c.tPag);
        EXPECT_EQ(tag(xml, "tpIntegra"), c.tpIntegra);
    }
}

// The console's print button shows the DANFCe in the print preview, on the
// configured printer; with a "STAR" receipt printer it goes as a PDF to the
// spooler instead, never previewed. The till's own reprints print at once.
TEST_F(NFCeIssue, ThePrintButtonPreviewsTheDanfceButAStarGetsItsPdf)
{
    startSefaz({{"/ws/NFeStatusServico4.asmx", {statusReply()}}});
    const QDate day = QDate::currentDate();
    addSale(u"000123"_s, day);
    const QString number = issue(u"000123"_s, day);
    // Keeps the title and the printer of each preview instead of opening a window. The variant
    // without a printer records an empty name, so a preview that lost the configured printer would
    // show in the check.
    struct Recorder : report::PageOutput {
        QList<std::pair<QString, QString>> previews;   // title, printer
        void print(const report::Document&, const QString&, int) override {}
        void preview(const report::Document& d) override { previews.append({d.title, QString()}); }
        void preview(const report::Document& d, const QString& printer, int) override { previews.append({d.title, printer}); }
    };
    auto recorder = std::make_shared<Recorder>();
    // The page output is shared by the whole process, so the one in place before is kept and put
    // back at the end.
    const std::shared_ptr<report::PageOutput> previous = report::installPageOutput(recorder);
    QList<QStringList> spooled;
    m_console->spool = [&](const QStringList& args) {
        spooled << args;
        return true;
    };
    m_console->settings.general.printer = u"Balcao"_s;
    m_console->ResetListFilter();
    m_console->currentNumber = number;
    m_console->RefreshList();
    ASSERT_EQ(m_dm->qrNFCe().value(u"NUMNFCe"_s).toString(), number);

    // The argument true asks for the console's preview; left out, as in the second call, the note
    // goes straight to the spooler. The two counters must therefore move one at a time.
    EXPECT_TRUE(m_console->ReprintCurrent(true));
    ASSERT_EQ(recorder->previews.size(), 1);
    EXPECT_EQ(recorder->previews[0].second, u"Balcao"_s);
    EXPECT_TRUE(spooled.isEmpty());

    EXPECT_TRUE(m_console->ReprintCurrent());   // the till's: at once
    EXPECT_EQ(recorder->previews.size(), 1);
    EXPECT_EQ(spooled.size(), 1);

    // the model's name is compared exactly: "star" names no Star printer
    setParameter(u"checkoutModeloImpNFBematech"_s, u"star"_s);
    EXPECT_TRUE(m_console->ReprintCurrent(true));
    EXPECT_EQ(recorder->previews.size(), 2);
    EXPECT_EQ(spooled.size(), 1);

    setParameter(u"checkoutModeloImpNFBematech"_s, u"STAR"_s);
    EXPECT_TRUE(m_console->ReprintCurrent(true));
    EXPECT_EQ(recorder->previews.size(), 2);
    ASSERT_EQ(spooled.size(), 2);
    // The PDF made for this printer is a working copy in the Temp folder and not a file kept with
    // the notes.
    EXPECT_TRUE(spooled[1].last().contains(u"NFCE/Temp"_s, Qt::CaseInsensitive)) << spooled[1].last().toStdString();
    report::installPageOutput(previous);
}

// The school-fee screen checks its note as its own screen does: the
// issuer's CEP may be empty and the texts are the screen's own; the
// recipient is checked by its document, not by a name.
TEST_F(NFCeIssue, TheSchoolFeesChecksAreTheSchoolScreensOwn)
{
    // Both screens check the same console settings, so a different outcome below comes from the
    // screen's own rules and not from its data.
    nfce::NFCeSale sale(*m_console);
    sale.shown = false;
    nfce::NFCeSchoolFee fee(*m_console);
    fee.sale().shown = false;
    // With the settings untouched both screens accept the issuer; each refusal that follows is
    // then due to the field just emptied.
    ASSERT_TRUE(sale.ValidateIssuer()) << responder->texts().join(u" | "_s).toStdString();
    ASSERT_TRUE(fee.sale().ValidateIssuer()) << responder->texts().join(u" | "_s).toStdString();

    m_console->settings.emitter.cep.clear();
    responder->clear();
    EXPECT_FALSE(sale.ValidateIssuer());
    EXPECT_EQ(responder->lastText(), u"Você precisa informar o CEP do Emitente"_s);
    responder->clear();
    EXPECT_TRUE(fee.sale().ValidateIssuer()) << responder->texts().join(u" | "_s).toStdString();

    // The CEP is still empty at this point, yet the sale now names the legal name: that check
    // comes before the CEP's.
    m_console->settings.emitter.legalName.clear();
    EXPECT_FALSE(sale.ValidateIssuer());
    EXPECT_EQ(responder->lastText(), u"Você precisa informar a Razao Social do Emitente"_s);
    EXPECT_FALSE(fee.sale().ValidateIssuer());
    // The two texts differ in their first letter alone, which is how the test tells the school
    // screen's message from the sale's.
    EXPECT_EQ(responder->lastText(), u"você precisa informar a Razao Social do Emitente"_s);

    // a recipient's name without a document: the sale checks it, the fee does not
    m_console->totals.nota = Money::fromUnits(100);
    sale.recipient.name = fee.sale().recipient.name = u"MARIA"_s;
    responder->clear();
    EXPECT_FALSE(sale.RecipientChecked());
    EXPECT_EQ(responder->lastText(), u"Digite apenas algarismos numéricos no campo Documento do Destinatário"_s);
    EXPECT_TRUE(fee.sale().RecipientChecked());
    // The right check digits for 123456789 are 09, so 01 fails. With a document present the fee
    // screen does check it, and the name plays no part.
    fee.sale().recipient.document = u"12345678901"_s;   // a CPF whose digits do not check
    EXPECT_FALSE(fee.sale().RecipientChecked());
    EXPECT_EQ(responder->lastText(), u"CPF Informado do Destinatário é Inválido. Favor Verificar o Mesmo."_s);
}

// The console's "DANFE" choice reaches the printout: an NF-e of the list
// prints portrait under "Resumido" and landscape under "Detalhado".
TEST_F(NFCeIssue, TheDanfeChoiceOfTheConsoleGivesTheSheetsLayout)
{
    const QString xml = folder() + u"/nfe-55.xml"_s;
    // Works on a copy in the test's own folder, so whatever the printout does with the file, the
    // shared sample stays as it is.
    ASSERT_TRUE(QFile::copy(QStringLiteral(DFE_TEST_DATA_DIR) + u"/nfe-itens-simples.xml"_s, xml));
    insertRow(u"tbNFCe"_s, {{u"DOC_EMIT"_s, kIssuer}, {u"AMBIENTE"_s, u"HOMOLOGAÇÃO"_s}, {u"SERIE"_s, u"001"_s},
                            {u"NUMNFCe"_s, u"000000504"_s}, {u"SITUACAO"_s, u"Autorizado o uso da NF-e"_s}, {u"PATH"_s, xml}});
    // Both preview variants store the page size, so the test does not depend on which of them the
    // console calls.
    struct Recorder : report::PageOutput {
        QList<QSizeF> papers;
        void print(const report::Document&, const QString&, int) override {}
        void preview(const report::Document& d) override { papers << d.pageSizeMm; }
        void preview(const report::Document& d, const QString&, int) override { papers << d.pageSizeMm; }
    };
    auto recorder = std::make_shared<Recorder>();
    const std::shared_ptr<report::PageOutput> previous = report::installPageOutput(recorder);
    m_console->settings.general.printer = u"Balcao"_s;
    RowSet& list = m_dm->qrNFCe();
    list.rows = db::fetchAll(db(), u"select * from tbNFCe where NUMNFCe = '000000504'"_s);
    list.current = 0;
    // Choice 0 must give an A4 sheet upright, 210 x 297 mm, and choice 1 the same sheet turned.
    // The choice is set on the live settings, so it has to be read at each print.
    for (const auto& [choice, paper] : {std::pair{0, QSizeF(210, 297)}, std::pair{1, QSizeF(297, 210)}}) {
        SCOPED_TRACE(choice);
        m_console->settings.general.danfe = choice;
        ASSERT_TRUE(m_console->ReprintCurrent(true)) << responder->texts().join(u" | "_s).toStdString();
        ASSERT_FALSE(recorder->papers.isEmpty());
        EXPECT_EQ(recorder->papers.last(), paper);
    }
    // Checks the translation of the choice by itself as well, so a wrong sheet above can be traced
    // either to this mapping or to the printout.
    EXPECT_EQ(nfce::ConsoleDanfeType(0), fscConversao::tiRetrato);
    EXPECT_EQ(nfce::ConsoleDanfeType(1), fscConversao::tiPaisagem);
    report::installPageOutput(previous);
}
