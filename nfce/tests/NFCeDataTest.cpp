// The NFC-e data module: numbering per issuer, series and environment
// (also with eight workstations at once and after the highest row is
// deleted), the console's list by the situation flags, the row writes and
// the sale's items.

#include "backoffice/testing/BackOfficeFixture.h"
#include "core/Db.h"
#include "core/testing/TestDatabase.h"
#include "nfce/NFCeConsole.h"
#include "nfce/TdmNFCe.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;
using nfce::TdmNFCe;

namespace {
// Two issuers, so that a query that forgets to match the issuer picks up rows of the wrong one and
// fails a test. kA holds the same digits as the CNPJ of the company that the issue fixture writes.
const QString kA = u"11222333000181"_s;
const QString kB = u"44555666000199"_s;
} // namespace

// Holds one data module on the back office test database. The tests mostly check a write by
// reading the table with plain SQL through value(), not through the module that wrote it, so an
// error made alike in writing and reading back does not hide itself.
class NFCeData : public BackOfficeTest {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base set-up returns only from the base's function, so the
        // failure has to be asked for here. Going on would build the module on a nucleus that may
        // not be ready.
        BackOfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        m_dm = std::make_unique<TdmNFCe>(nucleo());
    }
    void TearDown() override
    {
        // The module was built on nucleo(), so it goes before the base takes its part down. Left
        // to the fixture's destructor, it would outlive the base's TearDown.
        m_dm.reset();
        BackOfficeTest::TearDown();
    }
    // Inserts a tbNFCe row straight into the table, past the module, so a test can set up
    // situations and dates at will. The environment is the column's text here, while the module's
    // methods take a number: 0 stands for PRODUÇÃO and 1 for HOMOLOGAÇÃO.
    void note(const QString& issuer, const QString& environment, const QString& series, const QString& number,
              const QString& situation = u"VALIDADA"_s, const QDateTime& when = QDateTime(QDate::currentDate(), QTime(10, 0)),
              Money net = Money::fromUnits(10), const QString& till = u"01"_s)
    {
        insertRow(u"tbNFCe"_s, {{u"DOC_EMIT"_s, issuer},
                                {u"AMBIENTE"_s, environment},
                                {u"SERIE"_s, series},
                                {u"NUMNFCe"_s, number},
                                {u"SITUACAO"_s, situation},
                                {u"DATA"_s, when},
                                {u"VLR_LIQUIDO"_s, QVariant::fromValue(net)},
                                {u"IDCAIXA"_s, till},
                                {u"IDOPERADOR"_s, u"00001"_s},
                                {u"TIPO"_s, u"NORMAL"_s}});
    }
    // The header of an issue of a sale of store 01 in homologation.
    static nfce::HeaderRow saleHeader(const QString& sale, const QDate& day)
    {
        // The number and the situation stay empty on purpose. TakeIssueNumber chooses the number
        // itself, and a test that stores a finished note fills in both before it calls
        // InsertHeaderRow.
        nfce::HeaderRow h;
        h.issuer = kA;
        h.environment = 1;
        h.series = u"001"_s;
        h.saleNumber = sale;
        h.store = u"01"_s;
        h.saleDate = day;
        h.registerCode = u"01"_s;
        h.operatorCode = u"00001"_s;
        h.type = u"NORMAL"_s;
        h.purpose = u"NORMAL"_s;
        h.date = QDateTime::currentDateTime();
        return h;
    }
    // Gives the numbers in the order of the module's open row set, so comparing with an expected
    // list checks the sorting as well as the choice of rows.
    QStringList listedNumbers()
    {
        QStringList numbers;
        for (const QSqlRecord& r : m_dm->qrNFCe().rows)
            numbers << r.value(u"NUMNFCe"_s).toString();
        return numbers;
    }
    std::unique_ptr<TdmNFCe> m_dm;
};

TEST_F(NFCeData, NumbersFollowTheHighestOfTheirIssuerSeriesAndEnvironment)
{
    const QString prod = u"PRODUÇÃO"_s, homol = u"HOMOLOGAÇÃO"_s;
    EXPECT_EQ(m_dm->NextNumber(kA, u"001"_s, 0), u"000000001"_s);
    // With no rows there is no last number, yet the next one is already 1. QString() compares
    // equal to an empty string as well, so this does not tell null from empty.
    EXPECT_EQ(m_dm->GetLastNumber(kA, u"001"_s, 0), QString());
    // The issuers, series and environments get different highest numbers (3, 7, 5 and 10), so a
    // lookup that drops one part of the scope gives a number that stands out: without the
    // environment, kA in series 001 would get 8 instead of 4.
    for (int n = 1; n <= 3; ++n)
        note(kA, prod, u"001"_s, nfce::NumberText(n));
    for (int n = 1; n <= 7; ++n)
        note(kA, homol, u"001"_s, nfce::NumberText(n));
    note(kB, prod, u"001"_s, u"000000005"_s);
    note(kA, prod, u"002"_s, u"000000010"_s);
    struct Case {
        QString issuer;
        const char* series;
        int environment;
        const char* next;
    };
    // Each expected number is the highest in its own scope plus one, or 1 where the scope has no
    // row, as for kA in series 003.
    const Case cases[] = {
        {kA, "001", 0, "000000004"}, {kA, "001", 1, "000000008"}, {kB, "001", 0, "000000006"},
        {kB, "001", 1, "000000001"},  // homologation rows of another issuer do not count
        {kA, "002", 0, "000000011"}, {kA, "003", 0, "000000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.issuer.toStdString() + " " + c.series + " " + std::to_string(c.environment));
        // NextNumber only looks. Asking for kA, series 001, in production here reserves nothing,
        // since TakeNextNumber below still receives 000000004.
        EXPECT_EQ(m_dm->NextNumber(c.issuer, QString::fromLatin1(c.series), c.environment), QString::fromLatin1(c.next));
    }
    EXPECT_EQ(m_dm->GetLastNumber(kA, u"001"_s, 1), u"000000007"_s);
    // Numbering needs one definite environment, so 2 is refused with an exception. The list
    // filter, in contrast, accepts 2 and shows both environments.
    EXPECT_THROW(m_dm->NextNumber(kA, u"001"_s, 2), nfce::NFCeDataError);

    // a number handed out is never handed out again, not even after its row
    // is deleted as the highest of the series
    EXPECT_EQ(m_dm->TakeNextNumber(kA, u"001"_s, 0), u"000000004"_s);
    // No row was written for number 4, so the highest row is still 3. The answer 5 shows that
    // numbers taken are remembered apart from the rows of tbNFCe.
    EXPECT_EQ(m_dm->NextNumber(kA, u"001"_s, 0), u"000000005"_s);
    m_dm->DeleteNFCe(u"001"_s, u"000000003"_s, kA, 0);
    EXPECT_EQ(m_dm->TakeNextNumber(kA, u"001"_s, 0), u"000000005"_s);
    // a note written with a number above the sequence moves it past that number
    nfce::HeaderRow h;
    h.issuer = kA;
    h.environment = 0;
    h.series = u"001"_s;
    h.number = u"000000020"_s;
    h.situation = nfce::kValidated;
    h.date = QDateTime::currentDateTime();
    // InsertHeaderRow lifts the sequence to the row's number, here from 5 to 20. The row is
    // deleted straight after, so the 21 expected below can come only from the sequence and not
    // from a highest row.
    m_dm->InsertHeaderRow(h);
    m_dm->DeleteNFCe(u"001"_s, u"000000020"_s, kA, 0);
    EXPECT_EQ(m_dm->NextNumber(kA, u"001"_s, 0), u"000000021"_s);
    // a voided number counts like a note
    m_dm->RecordVoidedNumber(kA, u"001"_s, u"000000021"_s, QDate::currentDate().toString(u"dd/MM/yyyy"_s), u"01"_s, u"00001"_s, 0, 0);
    EXPECT_EQ(m_dm->NextNumber(kA, u"001"_s, 0), u"000000022"_s);
    // Voiding writes a header and an item 1, both carrying the voided text, so the number has a
    // complete entry although nothing was sold under it.
    EXPECT_EQ(value(u"select SITUACAO from tbNFCe where NUMNFCe = '000000021'"_s).toString(), nfce::kVoided);
    EXPECT_EQ(value(u"select DESCRICAO from tbNFCeItem where NUMNFCe = '000000021' and ITEM = 1"_s).toString(), nfce::kVoided);
    // a number written twice is refused by the table's key
    h.number = u"000000002"_s;
    // Row 2 is still there from the loop at the start; only row 3 was deleted from that group. The
    // refusal comes as db::Error from the database, not as the module's own NFCeDataError.
    EXPECT_THROW(m_dm->InsertHeaderRow(h), db::Error);
}

// The number an issue takes is written with its row at once, "NÃO
// EMITIDA", linked to the sale: the sale's next attempt (after a refusal, a
// crash, at another workstation) takes that number again, another sale the
// next one, and the sale has no note until one is stored.
TEST_F(NFCeData, AnIssuesNumberStaysWithItsSaleUntilItsNoteIsStored)
{
    const QDate day = QDate::currentDate();
    const auto attempt = [&](TdmNFCe& dm, const QString& sale) { return dm.TakeIssueNumber(saleHeader(sale, day)); };
    // TakeIssueNumber both chooses the number and writes its row, so from here on the link between
    // sale and number lives in the database and any connection can find it.
    const TdmNFCe::Attempt first = attempt(*m_dm, u"000123"_s);
    EXPECT_EQ(first.number, u"000000001"_s);
    EXPECT_FALSE(first.again);
    EXPECT_EQ(value(u"select SITUACAO from tbNFCe where NUMNFCe = '000000001'"_s).toString(), nfce::kUnissued);
    EXPECT_EQ(value(u"select NUMNFI from tbNFCe where NUMNFCe = '000000001'"_s).toString(), u"000123"_s);
    // The row exists and names the sale, but its situation says that it was not issued.
    // SaleHasNFCe must look at more than the link, or a failed first attempt would block the sale
    // for good.
    EXPECT_FALSE(m_dm->SaleHasNFCe(kA, u"000123"_s, day, 1));
    // another workstation: the same sale again, and another sale
    TdmNFCe::Attempt again, other;
    // The second workstation is a module of its own on a connection of its own, so it can know the
    // first attempt only from the table. The assertion is fatal because the checks below read what
    // the worker filled in.
    ASSERT_EQ(testdb::runOnConnections(m_db->settings(), 1, u"outra"_s,
                                       [&](QSqlDatabase c, int) {
                                           TdmNFCe dm(nucleo(), c);
                                           again = attempt(dm, u"000123"_s);
                                           other = attempt(dm, u"000124"_s);
                                       }),
              0);
    EXPECT_EQ(again.number, u"000000001"_s);
    // The flag tells the caller that the number comes from an earlier attempt, so a code and a
    // file may already exist for it. It is false for sale 000124, which gets a fresh number.
    EXPECT_TRUE(again.again);
    EXPECT_EQ(other.number, u"000000002"_s);
    EXPECT_FALSE(other.again);
    // an attempt refused says why and keeps its code and file for the next
    m_dm->RecordUnissued(u"001"_s, u"000000001"_s, kA, 1, u"CST de PIS inválido"_s,
                         u"35261211222333000181650010000000011123456786"_s, u"12345678"_s, u"/dados/NFCE/NAO_EMITIDA/a.xml"_s);
    // The reason is added after the fixed text and a colon, so code that looks for unissued rows
    // has to accept text after the marker. UnissuedNumbers below still lists this row.
    EXPECT_EQ(value(u"select SITUACAO from tbNFCe where NUMNFCe = '000000001'"_s).toString(), u"NÃO EMITIDA: CST de PIS inválido"_s);
    const TdmNFCe::Attempt third = attempt(*m_dm, u"000123"_s);
    EXPECT_EQ(third.number, u"000000001"_s);
    // In the NF-e key layout these eight digits stand just before the check digit, as in the key
    // recorded above. Keeping them lets the next attempt use the same code with the same number
    // instead of making a different key for it.
    EXPECT_EQ(third.cnf, u"12345678"_s);
    EXPECT_EQ(third.path, u"/dados/NFCE/NAO_EMITIDA/a.xml"_s);
    EXPECT_EQ(m_dm->UnissuedNumbers(kA, u"001"_s, 1), (QStringList{u"000000001"_s, u"000000002"_s}));
    // Unissued rows count as used: numbers 1 and 2 are held by two sales, so the next is 3
    // although no note has been stored yet.
    EXPECT_EQ(m_dm->NextNumber(kA, u"001"_s, 1), u"000000003"_s);
    EXPECT_FALSE(m_dm->SaleHasNFCe(kA, u"000124"_s, day, 1));
}

// One sale, one note SEFAZ may hold: while the sale has one (validated,
// sent, authorised, answered as a duplicate, unknown to SEFAZ), the issue
// takes no number for it; a refusal, a denial or a cancellation gives the
// sale free. The database's unique key refuses a second such note, and a
// note refused before goes to SEFAZ again only while the sale has no other.
TEST_F(NFCeData, ASaleKeepsOneNoteSefazMayHoldAndTakesNoOtherNumberMeanwhile)
{
    const QDate day = QDate::currentDate();
    nfce::HeaderRow h = saleHeader(u"000123"_s, day);
    // Stores a validated note for the sale under the given number. It works on a copy of h, so the
    // header that TakeIssueNumber receives keeps an empty number and situation.
    const auto store = [&](const QString& number) {
        nfce::HeaderRow n = h;
        n.number = number;
        n.situation = nfce::kValidated;
        m_dm->InsertHeaderRow(n);
    };
    // NOTA_VIVA is 1 on the row that holds the sale. A NULL reads as 0 through toInt, so NULL and
    // 0 both count as not holding it.
    const auto keeps = [&](const QString& number) {
        return value(u"select NOTA_VIVA from tbNFCe where NUMNFCe = ?"_s, {number}).toInt() == 1;
    };
    const TdmNFCe::Attempt first = m_dm->TakeIssueNumber(h);
    ASSERT_EQ(first.number, u"000000001"_s);
    EXPECT_FALSE(keeps(first.number));   // a number whose issue never left is no note
    // TakeIssueNumber has already written a row under this number. It has to go first, because the
    // table refuses a second row with the same number when the validated note is inserted.
    m_dm->DeleteNFCe(u"001"_s, first.number, kA, 1);
    store(first.number);
    EXPECT_TRUE(keeps(first.number));

    // what SEFAZ answers says whether the note keeps its sale
    struct Answer {
        int cStat;
        const char* reason;
        bool keeps;
    };
    // The expectations cover both the status code and the reason text. A reason that begins as a
    // rejection settles nothing by itself: 217 and 999 keep the sale, while 778 frees it.
    const Answer answers[] = {
        {100, "Autorizado o uso da NF-e", true},
        {204, "Duplicidade de NF-e [nRec:351000000000001]", true},
        {539, "Duplicidade de NF-e com diferença na Chave de Acesso [chNFe: 35261211222333000181650010000000011123456786]", true},
        {217, "Rejeicao: NF-e nao consta na base de dados da SEFAZ", true},
        {105, "Lote em processamento", true},
        {999, "Rejeição: Duplicidade de NF-e de outro lote", true},
        {110, "Uso Denegado", false},
        {101, "Cancelamento de NF-e homologado", false},
        {778, "Rejeicao: Informado NCM inexistente", false},
    };
    // Each round ends with TakeSaleForSending, which sets the mark again. The next round therefore
    // starts from a note that holds its sale, and an answer that should free the sale really has
    // to clear the mark.
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.cStat);
        // An empty result means that no other note of the sale stood in the way. The end of this
        // test shows the other outcome, where the number of the note that holds the sale comes
        // back.
        EXPECT_EQ(m_dm->RecordSefazAnswer(u"001"_s, first.number, kA, 1, QString::fromUtf8(a.reason), QString(), a.cStat, QString(),
                                          day),
                  QString());
        EXPECT_EQ(keeps(first.number), a.keeps);
        const TdmNFCe::Attempt next = m_dm->TakeIssueNumber(h);
        if (a.keeps) {
            // no number for the sale: its note is named
            EXPECT_EQ(next.number, QString());
            // An empty number alone would not tell the caller why nothing was taken, so heldBy
            // names the note in the way and SaleHasItsNoteText turns it into the message for the
            // user.
            EXPECT_EQ(next.heldBy, first.number);
            EXPECT_TRUE(TdmNFCe::SaleHasItsNoteText(u"000123"_s, next).startsWith(u"A VENDA 000123 JÁ TEM A NFC-e 000000001"_s));
            // Number 2 is not in use, so this refusal cannot come from the key on the number. It
            // is the unique key on the sale that stops a second note, even for code that never
            // asked TakeIssueNumber.
            EXPECT_THROW(store(u"000000002"_s), db::Error);
        } else {
            EXPECT_FALSE(next.number.isEmpty());
            // The freed sale has just received an unissued row. Removing it leaves one note for
            // the next round, and the count after the loop relies on that.
            m_dm->DeleteNFCe(u"001"_s, next.number, kA, 1);
        }
        // an error keeps what SEFAZ's answer said
        m_dm->SetSituationKeyAndDate(u"001"_s, first.number, QString(), u"Falha na conexão"_s, kA, 1, day);
        EXPECT_EQ(keeps(first.number), a.keeps);
        // the note about to go again keeps its sale
        EXPECT_EQ(m_dm->TakeSaleForSending(u"001"_s, first.number, kA, 1), QString());
        // The mark is set before the note is sent, also after an answer that had freed the sale.
        // While the note is on its way, no other note can then take the sale.
        EXPECT_TRUE(keeps(first.number));
    }
    EXPECT_EQ(value(u"select count(*) from tbNFCe"_s).toInt(), 1);

    // refused, the sale takes another note; the refused one does not go
    // again while that one keeps the sale
    m_dm->RecordSefazAnswer(u"001"_s, first.number, kA, 1, u"Rejeicao: Informado NCM inexistente"_s, QString(), 778, QString(), day);
    const TdmNFCe::Attempt second = m_dm->TakeIssueNumber(h);
    ASSERT_FALSE(second.number.isEmpty());
    // The unissued row makes way for a validated one under the same number, and that second note
    // now holds the sale instead of the first.
    m_dm->DeleteNFCe(u"001"_s, second.number, kA, 1);
    store(second.number);
    // The result names the note in the way, and the first note's mark stays clear. A caller must
    // send only when the result is empty.
    EXPECT_EQ(m_dm->TakeSaleForSending(u"001"_s, first.number, kA, 1), second.number);
    EXPECT_FALSE(keeps(first.number));
    // cancelled, the sale is free and the refused note may go again
    m_dm->SetSituationAndKey(u"001"_s, second.number, QString(), nfce::kCancelled, kA, 1);
    // Writing the cancelled situation clears the mark, whereas the connection error written in the
    // loop left it as it was. The text given decides whether the sale is let go.
    EXPECT_FALSE(keeps(second.number));
    EXPECT_EQ(m_dm->TakeSaleForSending(u"001"_s, first.number, kA, 1), QString());
    EXPECT_TRUE(keeps(first.number));
    // an authorisation of a second note of the sale (an older program's) is
    // recorded all the same, without the sale, and names the sale's note
    EXPECT_EQ(m_dm->RecordSefazAnswer(u"001"_s, second.number, kA, 1, nfce::kAuthorised, QString(), 100, QString(), day),
              first.number);
    // The first note holds the sale at this point, so marking the second as well would break the
    // unique key and lose the authorisation. The situation is written without the mark, and the
    // caller learns of the clash from the returned number.
    EXPECT_EQ(value(u"select SITUACAO from tbNFCe where NUMNFCe = ?"_s, {second.number}).toString(), nfce::kAuthorised);
    EXPECT_FALSE(keeps(second.number));
    // a sale of another store, day or issuer is another sale
    h.store = u"02"_s;
    // Only the store differs here. Sale 000123 of store 01 is still held by its first note, so a
    // number for store 02 shows that the store is part of what identifies a sale.
    EXPECT_FALSE(m_dm->TakeIssueNumber(h).number.isEmpty());
}

// SEFAZ's answer reaches the row in one statement: the situation, its
// status code and protocol and the note's file and text; an answer without
// them (an error) keeps the ones given before; a value the columns cannot
// hold is refused, never cut.
TEST_F(NFCeData, TheRowKeepsTheStatusAndProtocolSefazGave)
{
    note(kA, u"HOMOLOGAÇÃO"_s, u"001"_s, u"000000001"_s);
    const QString path = QDir(folder()).filePath(u"nota.xml"_s);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<nfeProc/>");
    // The file is closed before the module reads it, because written bytes may otherwise still sit
    // in the buffer and the XML column would be filled short.
    f.close();
    m_dm->RecordSefazAnswer(u"001"_s, u"000000001"_s, kA, 1, nfce::kAuthorised, u"3526"_s, 100, u"135260000012345"_s,
                            QDate::currentDate(), path);
    const auto row = [&](const char* column) {
        return value(u"select "_s + QString::fromLatin1(column) + u" from tbNFCe where NUMNFCe = '000000001'"_s).toString().trimmed();
    };
    EXPECT_EQ(row("SITUACAO"), nfce::kAuthorised);
    EXPECT_EQ(row("STATUS"), u"100"_s);
    EXPECT_EQ(row("PROT_ACEITACAO"), u"135260000012345"_s);
    EXPECT_EQ(row("PATH"), path);
    EXPECT_EQ(row("XML"), u"<nfeProc/>"_s);
    // Status 0, an empty protocol, a null date and no path mean "not given". Only the situation
    // changes, so a lost connection does not wipe out the protocol of an authorised note.
    m_dm->RecordSefazAnswer(u"001"_s, u"000000001"_s, kA, 1, u"Falha de conexão"_s, u"3526"_s, 0, QString(), QDate());
    EXPECT_EQ(row("SITUACAO"), u"Falha de conexão"_s);
    EXPECT_EQ(row("STATUS"), u"100"_s);
    EXPECT_EQ(row("PROT_ACEITACAO"), u"135260000012345"_s);
    // A status of four digits, and below it a protocol of 21 characters, raise the module's own
    // error. Cutting them would store a different, plausible looking value: 1000 would turn into
    // 100.
    EXPECT_THROW(m_dm->RecordSefazAnswer(u"001"_s, u"000000001"_s, kA, 1, u"x"_s, u"3526"_s, 1000, QString(), QDate()),
                 nfce::NFCeDataError);
    EXPECT_THROW(m_dm->RecordSefazAnswer(u"001"_s, u"000000001"_s, kA, 1, u"x"_s, u"3526"_s, 100, QString(21, u'9'), QDate()),
                 nfce::NFCeDataError);
    EXPECT_EQ(row("STATUS"), u"100"_s);
}

TEST_F(NFCeData, EightWorkstationsTakingNumbersAtOnceGetEachNumberOnceWithoutGaps)
{
    constexpr int kWorkers = 8;
    constexpr int kEach = 15;
    // The list gets its full size before the workers start, and each worker appends only to the
    // entry with its own index.
    QList<QStringList> taken(kWorkers);
    ASSERT_EQ(testdb::runOnConnections(m_db->settings(), kWorkers, u"nfce"_s,
                                       [&](QSqlDatabase c, int w) {
                                           TdmNFCe dm(nucleo(), c);
                                           for (int i = 0; i < kEach; ++i) {
                                               nfce::HeaderRow h;
                                               h.issuer = kA;
                                               h.environment = 0;
                                               h.series = u"001"_s;
                                               // The number is taken and its row inserted in two
                                               // separate calls, so other workers can come in
                                               // between. If two workers had received the same
                                               // number, the second insert would fail on the
                                               // table's key.
                                               h.number = dm.TakeNextNumber(kA, u"001"_s, 0);
                                               h.situation = nfce::kValidated;
                                               h.date = QDateTime::currentDateTime();
                                               dm.InsertHeaderRow(h);
                                               taken[w] << h.number;
                                           }
                                       }),
              0);
    QStringList all;
    for (const QStringList& t : taken)
        all << t;
    // NumberText pads with zeros to nine digits, so sorting as text gives the numeric order:
    // 000000009 comes before 000000010.
    std::sort(all.begin(), all.end());
    QStringList expected;
    for (int n = 1; n <= kWorkers * kEach; ++n)
        expected << nfce::NumberText(n);
    // Comparing with the full run from 1 to 120 (8 workers with 15 numbers each) catches both
    // faults at once: a number given twice or left out shifts the list.
    EXPECT_EQ(all, expected);
    EXPECT_EQ(value(u"select count(*) from tbNFCe"_s).toInt(), kWorkers * kEach);
}

TEST_F(NFCeData, TheSituationFlagsListTheirRows)
{
    const QString prod = u"PRODUÇÃO"_s;
    note(kA, prod, u"001"_s, u"000000001"_s, u"VALIDADA"_s);
    // The amounts of 25 and 5 belong to the two rows with exactly the authorised text. The other
    // rows have 10 each, so the expected total of 30 shows at once if one of them is added by
    // mistake.
    note(kA, prod, u"001"_s, u"000000002"_s, nfce::kAuthorised, QDateTime(QDate::currentDate(), QTime(10, 0)), Money::fromUnits(25));
    note(kA, prod, u"001"_s, u"000000003"_s, nfce::kAuthorised + u" (protocolo 1234)"_s);
    note(kA, prod, u"001"_s, u"000000004"_s, nfce::kCancelled);
    note(kA, prod, u"001"_s, u"000000005"_s, nfce::kVoided);
    note(kA, prod, u"001"_s, u"000000006"_s, u"Rejeicao: NFC-e com Data-Hora de emissao atrasada"_s);
    note(kA, prod, u"001"_s, u"000000007"_s, QString());
    // This text speaks of a cancellation and of an authorisation, so both flags list the row. Its
    // line break is there for the check of the one-line display further down.
    note(kA, prod, u"001"_s, u"000000008"_s, u"Evento de Cancelamento registrado\r\nAutorizado o uso da NF-e"_s);
    // One second before midnight, to prove that the list's last day counts up to its end and not
    // just to its first moment.
    note(kA, prod, u"001"_s, u"000000009"_s, nfce::kAuthorised, QDateTime(QDate::currentDate(), QTime(23, 59, 59)), Money::fromUnits(5));
    // outside the filter: yesterday, homologation, another issuer, another till
    note(kA, prod, u"001"_s, u"000000010"_s, nfce::kAuthorised, QDateTime(QDate::currentDate().addDays(-1), QTime(23, 59)));
    note(kA, u"HOMOLOGAÇÃO"_s, u"001"_s, u"000000011"_s, nfce::kAuthorised);
    note(kB, prod, u"001"_s, u"000000012"_s, nfce::kAuthorised);
    note(kA, prod, u"001"_s, u"000000013"_s, nfce::kAuthorised, QDateTime(QDate::currentDate(), QTime(9, 0)), Money::fromUnits(7), u"02"_s);

    struct Case {
        const char* name;
        bool validated, authorised, cancelled, voided, other;
        const char* otherText;
        QStringList numbers;
    };
    auto nums = [](std::initializer_list<int> l) {
        QStringList s;
        for (int n : l)
            s << nfce::NumberText(n);
        return s;
    };
    // Without any flag the situation does not filter, and "other" with a blank text behaves the
    // same. "Validated" means whatever is not authorised, cancelled or voided, so it also lists
    // the rejected row 6 and the empty row 7. The other text is matched anywhere in the situation,
    // in upper or lower case.
    const Case cases[] = {
        {"none", false, false, false, false, false, "", nums({1, 2, 3, 4, 5, 6, 7, 8, 9})},
        {"validated", true, false, false, false, false, "", nums({1, 6, 7})},
        {"authorised", false, true, false, false, false, "", nums({2, 3, 8, 9})},
        {"cancelled", false, false, true, false, false, "", nums({4, 8})},
        {"voided", false, false, false, true, false, "", nums({5})},
        // boxes ticked together list the rows of any of them
        {"authorised or cancelled", false, true, true, false, false, "", nums({2, 3, 4, 8, 9})},
        {"validated or voided", true, false, false, true, false, "", nums({1, 5, 6, 7})},
        {"voided or other", false, false, false, true, true, "Rejeicao", nums({5, 6})},
        {"other", false, false, false, false, true, "Rejeicao", nums({6})},
        {"other, lower case", false, false, false, false, true, "data-hora", nums({6})},
        {"other, blank", false, false, false, false, true, "", nums({1, 2, 3, 4, 5, 6, 7, 8, 9})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The filter leaves dates, issuer and environment at their defaults, which list today's
        // rows in production for the issuer passed in. Till 01 is set explicitly and keeps row 13
        // out.
        nfce::ListFilter f;
        f.registerCode = u"01"_s;
        f.validated = c.validated;
        f.authorised = c.authorised;
        f.cancelled = c.cancelled;
        f.voided = c.voided;
        f.other = c.other;
        f.otherText = QString::fromUtf8(c.otherText);
        m_dm->FilterNFCeList(f, kA);
        EXPECT_EQ(listedNumbers(), c.numbers);
    }

    // the whole filter: the authorised total counts the exact text only
    nfce::ListFilter f;
    f.registerCode = u"01"_s;
    f.locateNumber = u"000000004"_s;
    nfce::ListFilter used;
    // A number to locate moves the current row without narrowing the list, so the count stays at
    // 9. The third argument receives the filter as it was applied, with the blank issuer and dates
    // filled in.
    EXPECT_EQ(m_dm->FilterNFCeList(f, kA, &used), 9);
    EXPECT_EQ(used.issuerCnpj, kA);
    EXPECT_EQ(used.initialDate, QDate::currentDate().toString(u"dd/MM/yyyy"_s));
    EXPECT_EQ(m_dm->qrNFCe().value(u"NUMNFCe"_s).toString(), u"000000004"_s);
    // Rows 3 and 8 are listed as authorised but carry more than the exact text, so their 10 each
    // stay out: 25 + 5 = 30.
    EXPECT_EQ(m_dm->authorisedTotal(), Money::fromUnits(30));
    EXPECT_EQ(m_dm->CountPanelText(), u"NFCe(s): 9"_s);
    EXPECT_EQ(m_dm->TotalPanelText(), u"R$ 30,00"_s);
    // the situation is shown on one line
    m_dm->qrNFCe().current = 7;
    // Index 7 is row 8 of the list. The carriage return and the line feed each become one space,
    // which gives the two spaces in the expected text.
    EXPECT_EQ(m_dm->qrNFCe().value(u"Situacao"_s).toString(), u"Evento de Cancelamento registrado  Autorizado o uso da NF-e"_s);
    // every till, a limit, another environment, both environments, a wrong date
    f.registerCode.clear();
    f.locateNumber.clear();
    EXPECT_EQ(m_dm->FilterNFCeList(f, kA), 10);
    // With the till cleared, row 13 of till 02 joins the nine others. With no number to locate,
    // the current row is the one with the highest number.
    EXPECT_EQ(m_dm->qrNFCe().value(u"NUMNFCe"_s).toString(), u"000000013"_s);
    f.limit = 3;
    m_dm->FilterNFCeList(f, kA);
    EXPECT_EQ(listedNumbers(), nums({1, 2, 3}));
    // The total covers the listed rows only. Of rows 1 to 3 just row 2 has the exact authorised
    // text, so 25 remains.
    EXPECT_EQ(m_dm->authorisedTotal(), Money::fromUnits(25));
    f.limit = 0;
    f.environment = 1;
    m_dm->FilterNFCeList(f, kA);
    EXPECT_EQ(listedNumbers(), nums({11}));
    f.environment = 2;
    // Both environments together add the homologation row 11 to the ten of production. Yesterday's
    // row 10 and the other issuer's row 12 stay out. The limit of 0 set above means no limit.
    EXPECT_EQ(m_dm->FilterNFCeList(f, kA), 11);
    f.environment = 0;
    f.initialDate = QDate::currentDate().addDays(-1).toString(u"dd/MM/yyyy"_s);
    f.finalDate = u"31/02/2026"_s;
    // 31 February does not exist, and one wrong date sets the whole range back to today. If only
    // the final date were replaced, yesterday's row 10 would be listed too and the count would be
    // 11.
    EXPECT_EQ(m_dm->FilterNFCeList(f, kA, &used), 10);
    EXPECT_EQ(used.finalDate, QDate::currentDate().toString(u"dd/MM/yyyy"_s));
}

TEST_F(NFCeData, TheListColoursFollowTheSituation)
{
    struct Case {
        QString situation;
        nfce::RowColour colour;
    };
    // Text after the full authorised wording still gives green, but a wording that breaks off
    // before its end does not. Anything that is not recognised, including an empty situation,
    // falls back to black.
    const Case cases[] = {
        {nfce::kAuthorised, nfce::RowColour::Green},
        {nfce::kAuthorised + u" fora de prazo"_s, nfce::RowColour::Green},
        {u"Autorizado o uso da NF"_s, nfce::RowColour::Black},
        {nfce::kCancelled, nfce::RowColour::Red},
        {nfce::kVoided, nfce::RowColour::Red},
        {u"Rejeicao: NFC-e com Data-Hora de emissao atrasada"_s, nfce::RowColour::Black},
        {nfce::kValidated, nfce::RowColour::Black},
        {QString(), nfce::RowColour::Black},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nfce::ColourOfSituation(c.situation), c.colour) << c.situation.toStdString();
}

TEST_F(NFCeData, RowWritesKeepTheirColumnsAndReadTheXmlInTheProgram)
{
    note(kA, u"PRODUÇÃO"_s, u"001"_s, u"000000001"_s);
    const QString longText = QString(250, u'x');
    auto situation = [&] { return value(u"select SITUACAO from tbNFCe where NUMNFCe = '000000001'"_s).toString(); };
    m_dm->SetSituationKeyAndDate(u"001"_s, u"000000001"_s, QString(44, u'1'), longText, kA, 0, QDate(2026, 12, 19));
    // A situation that is too long is cut to 200 characters without an error, since it is only a
    // message. A path that is too long is refused further down, because a cut path would point to
    // another file.
    EXPECT_EQ(situation(), longText.left(200));
    EXPECT_EQ(db::toDate(value(u"select DATA_ENVIO from tbNFCe where NUMNFCe = '000000001'"_s)), QDate(2026, 12, 19));
    m_dm->SetSituationAndKey(u"001"_s, u"000000001"_s, QString(44, u'2'), nfce::kAuthorised, kA, 0);
    EXPECT_EQ(situation(), nfce::kAuthorised);
    // another environment is not touched
    m_dm->SetSituationAndKey(u"001"_s, u"000000001"_s, QString(44, u'2'), u"X"_s, kA, 1);
    // The environment is part of the row's address. A write that finds no row changes nothing and
    // raises no error, so a caller cannot tell from this method that it missed.
    EXPECT_EQ(situation(), nfce::kAuthorised);
    m_dm->SetEmissionType(u"001"_s, u"000000001"_s, u"CONTIG.NFCe"_s, kA, 0, Money::fromUnits(3));
    EXPECT_EQ(situation(), nfce::kAuthorised);
    m_dm->SetEmissionType(u"001"_s, u"000000001"_s, u"NORMAL"_s, kA, 0, Money::fromUnits(3));
    // Going back to NORMAL empties the situation, while the contingency type above left it alone.
    // Code that sets the emission type after the situation loses the text in the first case.
    EXPECT_EQ(situation(), QString());
    EXPECT_EQ(Money::fromDb(value(u"select BC_ICMS from tbNFCe"_s)), Money::fromUnits(3));

    const QString path = QDir(folder()).filePath(u"nota-nfe.xml"_s);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The apostrophe would end a string literal if the XML were pasted into the SQL text, and the
    // two escaped bytes are the UTF-8 form of ã. Reading "João's" back proves both the binding and
    // the decoding.
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe><infNFe Id=\"NFe1\"><x>Jo\xc3\xa3o's</x></infNFe></NFe>");
    f.close();
    m_dm->SetPathAndLoadXml(u"001"_s, u"000000001"_s, path, kA, 0);
    EXPECT_EQ(value(u"select PATH from tbNFCe"_s).toString(), path);
    EXPECT_TRUE(value(u"select XML from tbNFCe"_s).toString().contains(u"João's"_s));
    EXPECT_THROW(m_dm->SetPathAndLoadXml(u"001"_s, u"000000001"_s, path + u".absent"_s, kA, 0), nfce::NFCeDataError);
    EXPECT_THROW(m_dm->SetPathAndLoadXml(u"001"_s, u"000000001"_s, QString(201, u'p'), kA, 0), nfce::NFCeDataError);
    // Neither failed call touched the row: the missing file and the path of 201 characters were
    // both found out before anything was written.
    EXPECT_EQ(value(u"select PATH from tbNFCe"_s).toString(), path);
    // The emission type NORMAL emptied the row's situation above. This count leaves such a row
    // out, although the list's "validated" flag shows rows with an empty situation.
    EXPECT_EQ(m_dm->CountValidated(kA, 0), 0);
    EXPECT_TRUE(m_dm->NFCeExists(kA, u"001"_s, u"000000001"_s));
    EXPECT_FALSE(m_dm->NFCeExists(kB, u"001"_s, u"000000001"_s));
}

TEST_F(NFCeData, WorkItemsAreCutOrKeptByTheScaleParameter)
{
    // A second call on the same connection must do no harm, because callers ask for the table
    // without knowing whether it is there.
    m_dm->CreateTempItemTable();
    m_dm->CreateTempItemTable();   // once per connection
    for (int truncate : {1, 0}) {
        SCOPED_TRACE(truncate);
        // The parameter changes while the same module goes on working, so its value has to be read
        // again for the items and not kept from the first use.
        setParameter(u"GeralBalancaTruncarValor"_s, truncate);
        m_dm->ClearTempItemTable();
        nfce::TempItem it;
        it.item = 1;
        it.description = u"ARROZ"_s;
        // Money counts in ten-thousandths, so raw 12390 is 1,2390. Its third decimal is a 9, which
        // makes cutting (1,23) and rounding (1,24) give different results.
        it.quantity = Money::fromRaw(12390);       // 1,239
        it.value = Money::fromRaw(12390);
        it.approxTaxRate = Money::fromRaw(12390);
        m_dm->AddTempItem(it);
        ASSERT_EQ(m_dm->OpenTempItems(), 1);
        EXPECT_EQ(Money::fromDb(m_dm->qrtmpItmNFe().value(u"Qtd"_s)), Money::fromRaw(truncate ? 12300 : 12390));
        // The rate ends with two decimals either way: cut to 1,23 with the parameter on, rounded
        // to 1,24 with it off. The quantity, in contrast, keeps its three decimals when the
        // parameter is off.
        EXPECT_EQ(Money::fromDb(m_dm->qrtmpItmNFe().value(u"AliqAproxTributos"_s)), Money::fromRaw(truncate ? 12300 : 12400));
    }
    // the work table is the connection's own
    EXPECT_FALSE(m_db->openAnother(u"other"_s).tables().contains(u"tmpNFCeItem"_s, Qt::CaseInsensitive));
}

TEST_F(NFCeData, TheSaleItemsComeWithTheirSharesWithoutChangingTheSale)
{
    const QDate day(2026, 12, 19);
    const QDateTime at(day, QTime(0, 0));
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000123"_s}, {u"Dtanfi"_s, at}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                            {u"Cancelado"_s, 0}, {u"Cupom"_s, 1}, {u"Descon"_s, QVariant::fromValue(Money::fromUnits(5))},
                            {u"Acrescimo"_s, QVariant::fromValue(Money::fromUnits(2))}, {u"Codcli"_s, u"000001"_s}});
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"000001"_s}, {u"Nomcli"_s, u"MARIA"_s}, {u"Tipcli"_s, 0}, {u"Cpf"_s, u"52998224725"_s}});
    insertRow(u"Prodto"_s, {{u"Codprd"_s, u"P1"_s}, {u"Cod_produto"_s, u"1"_s}, {u"Codlin"_s, u"L1"_s}, {u"Icms"_s, QVariant::fromValue(Money::fromUnits(18))}});
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"L1"_s}, {u"Codprd"_s, u"P1"_s}, {u"NCM"_s, u"10063021"_s}});
    auto item = [&](int order, const char* product, const char* direction, Money quantity, Money price, Money multiple) {
        insertRow(u"Iteven"_s, {{u"Numnfi"_s, u"000123"_s}, {u"DTASAI"_s, at}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                                {u"Codprd"_s, QString::fromLatin1(product)}, {u"CODLIN"_s, u"L1"_s}, {u"entsai"_s, QString::fromLatin1(direction)},
                                {u"Quanti"_s, QVariant::fromValue(quantity)}, {u"prcven"_s, QVariant::fromValue(price)},
                                {u"Multiplo"_s, QVariant::fromValue(multiple)}, {u"ITENS"_s, order}, {u"Servico"_s, 0}});
    };
    item(1, "P1", "S", Money::fromUnits(2), Money::fromUnits(30), Money());   // multiple 0 reads as 1
    // P2 has no row in Prodto and is still expected among the two items, so a missing product
    // record must not drop an item of the sale.
    item(2, "P2", "S", Money::fromUnits(1), Money::fromUnits(40), Money::fromUnits(2));
    ASSERT_EQ(m_dm->OpenSaleItems(u"01"_s, u"000123"_s, false, day), 2);
    const RowSet& r = m_dm->qrItmVnd();
    EXPECT_EQ(Money::fromDb(r.rows[0].value(u"PrecoTotal"_s)), Money::fromUnits(60));
    // The price of 40 is for a multiple of 2, so the item shows 40 / 2 = 20 for each unit, and one
    // unit makes a total of 20.
    EXPECT_EQ(Money::fromDb(r.rows[1].value(u"PrecoTotal"_s)), Money::fromUnits(20));
    EXPECT_EQ(Money::fromDb(r.rows[1].value(u"Prcven"_s)), Money::fromUnits(20));
    // The sale's total uses the prices before they are divided by the multiple: 2 x 30 + 1 x 40 =
    // 100, not 60 + 20 = 80. The shares are fractions of this total, so raw 500 means 0,05.
    EXPECT_EQ(Money::fromDb(r.rows[0].value(u"TotalSaida"_s)), Money::fromUnits(100));
    EXPECT_EQ(Money::fromDb(r.rows[0].value(u"PercDesc"_s)), Money::fromRaw(500));      // 5 / 100
    EXPECT_EQ(Money::fromDb(r.rows[0].value(u"PercAcrescimo"_s)), Money::fromRaw(200));
    // No reduction was set up for the product, and the base then reads as the full 100 and not as
    // 0.
    EXPECT_EQ(Money::fromDb(r.rows[0].value(u"RedBase"_s)), Money::fromUnits(100));
    EXPECT_EQ(r.rows[0].value(u"NCM"_s).toString(), u"10063021"_s);
    EXPECT_EQ(r.rows[0].value(u"Doc_Dest"_s).toString(), u"52998224725"_s);
    EXPECT_EQ(r.rows[0].value(u"Troca"_s).toInt(), 0);
    // nothing was written back
    EXPECT_EQ(value(u"select count(*) from Iteven where Multiplo = 0"_s).toInt(), 1);
    // a cancelled or not issued sale has no items
    sql(u"update Notven set Cupom = 0"_s);
    EXPECT_EQ(m_dm->OpenSaleItems(u"01"_s, u"000123"_s, false, day), 0);
    // Only the items depend on Cupom. The sale's date is still found and the sale does not count
    // as cancelled, since Cancelado is still 0.
    EXPECT_EQ(m_dm->GetSaleDate(u"000123"_s), day);
    EXPECT_FALSE(m_dm->SaleIsCancelled(u"01"_s, u"000123"_s, day));
}
