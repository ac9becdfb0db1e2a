/*
 * Tests the card payment exchange of TLibTEF against a TefManagerPeer that plays the manager in
 * temporary folders. The record tests call the static builders and free functions directly. The
 * exchange tests share a fixture that points the library at its folders through a config.ini and
 * replaces the sleeper. A test sets the peer's mode, runs an operation, then compares the result
 * with the files left behind, the request kinds the peer saw, the messages shown and the sleeps
 * asked for. Order matters throughout: an approved sale stays pending until it is confirmed, so
 * tests that run several sales confirm one before starting the next.
 */
#include "devices/tef/TLibTEF.h"
#include "devices/tef/tests/TefManagerPeer.h"

#include "core/AppPaths.h"
#include "core/testing/ScriptedResponder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace tef;

namespace {

// Gives the same empty text for a file that cannot be opened and for an empty one, so comparing
// with a non-empty text also proves that the file exists. The file is opened without text
// translation, which keeps CR LF visible to the comparisons, and Latin-1 maps each byte to one
// character.
QString readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

} // namespace

// Record texts as the manager reads them.
TEST(TefRecords, RequestsAndConfirmationFollowTheLayout)
{
    // Hour, minute and second are all below ten, so 9:05:07 must come out as "090507"; a lost
    // leading zero would change the identification in field 001.
    const QTime t(9, 5, 7);
    EXPECT_EQ(TLibTEF::BuildCardRequest(QStringLiteral("000123"), QStringLiteral("1250"), t),
              QStringLiteral("000-000 = CRT\r\n001-000 = 090507\r\n002-000 = 000123\r\n003-000 = 1250\r\n999-999 = 0\r\n"));
    EXPECT_EQ(TLibTEF::BuildAdminRequest(t), QStringLiteral("000-000 = ADM\r\n001-000 = 090507\r\n999-999 = 0\r\n"));
    // Fields 009, 013 and 029 are here to be dropped by the confirmation. Field 010 appears with
    // two sequences because lines are chosen by field alone, so both must survive. The answer's
    // own 000-000 line gives way to the CNF one.
    const QStringList answer = {
        QStringLiteral("000-000 = CRT"), QStringLiteral("001-000 = 090507"), QStringLiteral("002-000 = 000123"),
        QStringLiteral("009-000 = 0"),   QStringLiteral("010-000 = REDE"),   QStringLiteral("010-004 = VISA"),
        QStringLiteral("012-000 = 55"),  QStringLiteral("013-000 = A1"),     QStringLiteral("027-000 = F"),
        QStringLiteral("029-001 = \"X\""), QStringLiteral("999-999 = 0")};
    EXPECT_EQ(TLibTEF::BuildConfirmation(answer),
              QStringLiteral("000-000 = CNF\r\n001-000 = 090507\r\n002-000 = 000123\r\n010-000 = REDE\r\n"
                             "010-004 = VISA\r\n012-000 = 55\r\n027-000 = F\r\n999-999 = 0\r\n"));
}

TEST(TefRecords, LinesAmountsAndCardNumbers)
{
    const auto l = ParseTefLine(QStringLiteral("029-012 = \"VALOR 12,50\""));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->field, 29);
    EXPECT_EQ(l->sequence, 12);
    EXPECT_EQ(UnquoteReceiptLine(l->value), QStringLiteral("VALOR 12,50"));
    // Three digits are required on both sides of the dash, so a short "29-1" is no record line
    // even though its numbers could be read.
    EXPECT_FALSE(ParseTefLine(QStringLiteral("29-1 = x")));
    EXPECT_FALSE(ParseTefLine(QStringLiteral("ABC-000 = x")));

    // A run of digits is masked on its length and its Luhn sum together. The two 16-digit numbers
    // sum to 30 and 60, multiples of ten, and become twelve asterisks plus four digits. The
    // 13-digit NSU is long enough but sums to 55, so it must stay readable; "1250" is too short to
    // be considered.
    struct Case { const char* in; const char* out; };
    for (const Case& c : {Case{"CARTAO 4111111111111111", "CARTAO ************1111"},
                          Case{"5555555555554444 X", "************4444 X"},
                          Case{"NSU 1234567890123", "NSU 1234567890123"},      // 13 digits, not a card number
                          Case{"VALOR 1250", "VALOR 1250"},
                          Case{"", ""}})
        EXPECT_EQ(MaskCardNumbers(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;

    EXPECT_EQ(CentsText(Money::fromCents(1250)), QStringLiteral("1250"));
    // One cent gives "1", not "001": the text is the plain count of cents without padding.
    EXPECT_EQ(CentsText(Money::fromCents(1)), QStringLiteral("1"));
    EXPECT_THROW(CentsText(Money()), std::invalid_argument);
    EXPECT_THROW(CentsText(Money::fromCents(-100)), std::invalid_argument);
}

// GoogleTest builds a new fixture for each test, so folders, library state and recorded sleeps do
// not carry over between tests. Within one test they do accumulate, which is why loops over
// several cases clear the prompts and sleeps themselves.
class TefExchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, so no test runs against folders that were not
        // created.
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("req"));
        QDir(dir.path()).mkpath(QStringLiteral("resp"));
        QDir(dir.path()).mkpath(QStringLiteral("exe"));
        const QString ini = dir.filePath(QStringLiteral("exe/config.ini"));
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Both paths go in with a single arg call: a path that itself held "%2" would be damaged
        // by two chained calls.
        f.write(QStringLiteral("[TEF]\nDirReq=%1\nDirResp=%2\n").arg(req(), resp()).toUtf8());
        // Closing flushes the buffered text; until then a reader of config.ini could find it
        // empty.
        f.close();
        apppaths::setConfigOverride(ini);
        lib.SetProgramFolder(exe());
        // Twenty protocol seconds take about 400 ms of real time with the sleeper below. Tests
        // that need a wait to run out lower this further.
        lib.SetWaitLimitSeconds(20);
        // Each second of the protocol lasts 20 ms here.
        lib.SetSleeper([this](int ms) {
            sleeps << ms;
            QThread::msleep(ulong(ms / 50));
        });
        peer = std::make_unique<TefManagerPeer>(req(), resp());
    }
    // Runs even when SetUp failed early; resetting a peer that was never created does nothing. The
    // peer goes before the folders it works on, since dir is removed later, with the fixture
    // itself.
    void TearDown() override
    {
        peer.reset();
        apppaths::setConfigOverride(QString());
    }
    QString req() const { return dir.filePath(QStringLiteral("req")); }
    QString resp() const { return dir.filePath(QStringLiteral("resp")); }
    QString exe() const { return dir.filePath(QStringLiteral("exe")); }
    QString exeFile(const QString& n) const { return exe() + u'/' + n; }
    QString respFile(const QString& n) const { return resp() + u'/' + n; }
    // A sale of 100,00 with fixed document and amount, so tests can state the expected request and
    // receipt literally. The time becomes the identification; pass different times when two sales
    // must be told apart.
    int sale(int n, TRespostaTransacao& a, const QTime& t = QTime(10, 20, 30))
    {
        return lib.RunTefTransaction(QStringLiteral("000777"), QStringLiteral("10000"), n, a, t, false);
    }
    // Every file the exchange left in the three folders, as one text.
    QString everything() const
    {
        QString all;
        // The recursive flag is essential: the exchange's files lie in the three subfolders and a
        // flat listing of the root would find none of them.
        QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            all += readFile(it.next());
        return all;
    }

    // Declared first, so it is destroyed last, after the library and the peer that use paths
    // inside it.
    QTemporaryDir dir;
    TLibTEF lib;
    // Milliseconds as the library asked for them, in order, not the shortened time really slept.
    QList<int> sleeps;
    std::unique_ptr<TefManagerPeer> peer;
    ScopedResponder prompts;
};

// Runs the same sale without and with instalments. Field 010 must come from sequence 004, not from
// sequence 000, and the receipt must already be masked in the answer, not just in the file.
TEST_F(TefExchange, ApprovalKeepsTheAnswerWritesTheReceiptAndLeavesItPending)
{
    for (const QString& instalments : {QString(), QStringLiteral("03")}) {
        SCOPED_TRACE(instalments.toStdString());
        peer->setInstalments(instalments);
        TRespostaTransacao a;
        ASSERT_EQ(sale(1, a), Approved);
        EXPECT_EQ(a.Status, QStringLiteral("0"));
        EXPECT_EQ(a.Parcelas, instalments);
        EXPECT_EQ(a.NSU, QStringLiteral("123456"));
        EXPECT_EQ(a.Autorizacao, QStringLiteral("AUT987"));
        EXPECT_EQ(a.Campo010, QStringLiteral("VISA"));
        EXPECT_EQ(a.Campo015, QStringLiteral("1912"));
        EXPECT_EQ(a.Mensagem, QStringLiteral("Transacao OK!"));
        EXPECT_EQ(a.Comprovante, (QStringList{QStringLiteral("COMPROVANTE TEF\r\n"), QStringLiteral("CARTAO ************1111\r\n"),
                                              QStringLiteral("VALOR 10000\r\n")}));
        // Each receipt line carries its own CR LF, so joining with nothing between reproduces the
        // file exactly.
        EXPECT_EQ(readFile(exeFile(QStringLiteral("IMPRIME1.TXT"))), a.Comprovante.join(QString()));
        EXPECT_FALSE(QFile::exists(exeFile(QStringLiteral("IMPRIME1.via1"))));
        EXPECT_TRUE(QFile::exists(respFile(QStringLiteral("INTPOS1.001"))));
        // The file holds the transaction number, here 1, which leads the later confirmation to the
        // answer copy INTPOS1.001.
        EXPECT_EQ(readFile(exeFile(QStringLiteral("PENDENTE.TXT"))), QStringLiteral("1\r\n"));
        EXPECT_FALSE(QFile::exists(respFile(QStringLiteral("INTPOS.STS"))));
        EXPECT_FALSE(QFile::exists(respFile(QStringLiteral("INTPOS.001"))));
        // Only the last kind is compared, because in the second pass the list already holds the
        // first sale and its confirmation.
        EXPECT_EQ(peer->kinds().last(), QStringLiteral("CRT"));
        EXPECT_EQ(readFile(exeFile(QStringLiteral("INTPOS.TEMP"))),
                  TLibTEF::BuildCardRequest(QStringLiteral("000777"), QStringLiteral("10000"), QTime(10, 20, 30)));
        // Ends the pending state, so the second pass starts with nothing left to confirm.
        EXPECT_TRUE(lib.ConfirmPendingTransaction(false));
    }
}

TEST_F(TefExchange, SeparateCopiesGoToTheirOwnFiles)
{
    peer->setMode(TefManagerPeer::Mode::TwoCopies);
    TRespostaTransacao a;
    ASSERT_EQ(sale(2, a), Approved);
    // Unlike the lines of Comprovante, those of the two separate copies are held without a line
    // end; CR LF is added when the .via1 and .via2 files are written.
    EXPECT_EQ(a.PrimeiraVia, QStringList{QStringLiteral("VIA CLIENTE")});
    EXPECT_EQ(a.SegundaVia, QStringList{QStringLiteral("VIA LOJA")});
    EXPECT_EQ(readFile(exeFile(QStringLiteral("IMPRIME2.via1"))), QStringLiteral("VIA CLIENTE\r\n"));
    EXPECT_EQ(readFile(exeFile(QStringLiteral("IMPRIME2.via2"))), QStringLiteral("VIA LOJA\r\n"));
    EXPECT_FALSE(QFile::exists(exeFile(QStringLiteral("IMPRIME2.TXT"))));
}

// Three ways a sale can fail, all required to leave no pending mark, receipt, answer copy or
// request behind. A leftover pending mark would make the next start confirm a sale that was never
// approved. Here the sale itself shows a message for the silent manager but not for a refusal,
// whose text is handed back in the answer.
TEST_F(TefExchange, RefusalSilenceAndForeignAnswersLeaveNothingPending)
{
    struct Case { TefManagerPeer::Mode mode; int result; QString shown; };
    for (const Case& c : {Case{TefManagerPeer::Mode::Refuse, Refused, QString()},
                          Case{TefManagerPeer::Mode::Silent, NotActive, texts::NotActive},
                          Case{TefManagerPeer::Mode::ForeignId, ForeignAnswer, QString()}}) {
        SCOPED_TRACE(c.result);
        peer->setMode(c.mode);
        prompts->clear();
        sleeps.clear();
        TRespostaTransacao a;
        EXPECT_EQ(sale(1, a), c.result);
        EXPECT_EQ(prompts->lastText(), c.shown);
        EXPECT_FALSE(QFile::exists(exeFile(QStringLiteral("PENDENTE.TXT"))));
        EXPECT_FALSE(QFile::exists(exeFile(QStringLiteral("IMPRIME1.TXT"))));
        EXPECT_FALSE(QFile::exists(respFile(QStringLiteral("INTPOS1.001"))));
        EXPECT_FALSE(QFile::exists(req() + QStringLiteral("/INTPOS.001")));   // withdrawn or taken
        if (c.mode == TefManagerPeer::Mode::Refuse) {
            EXPECT_EQ(a.Status, QStringLiteral("1"));
            EXPECT_EQ(a.Mensagem, QStringLiteral("TRANSACAO NEGADA"));
        }
        if (c.mode == TefManagerPeer::Mode::Silent) {
            // With no status file the check gives up after seven polls of one second. That is
            // below the 20 second bound, so the result comes from the poll count and not from the
            // bound running out.
            EXPECT_EQ(sleeps, QList<int>(7, 1000));
        }
    }
}

// A manager that takes the request (status file) and never answers: the
// request ends within one wait bound, not one bound per poll.
TEST_F(TefExchange, AnAcknowledgedRequestThatIsNeverAnsweredEndsWithinOneBound)
{
    peer->setMode(TefManagerPeer::Mode::AcknowledgeOnly);
    lib.SetWaitLimitSeconds(5);
    // Both clients are pointed at the same folders, so one peer can serve them and the same limits
    // can be checked for each.
    lib.SetFixedFolders(req(), resp());
    struct Client {
        const char* name;
        std::function<int()> request;
    };
    const Client clients[] = {
        {"configured folders",
         [&] {
             TRespostaTransacao a;
             return sale(1, a);
         }},
        {"fixed folders", [&] { return lib.SendTefCardRequest(QStringLiteral("000321"), QStringLiteral("5000"), 1, QTime(12, 0, 0)); }},
    };
    for (const Client& c : clients) {
        SCOPED_TRACE(c.name);
        prompts->clear();
        sleeps.clear();
        EXPECT_EQ(c.request(), NotActive);
        EXPECT_EQ(prompts->lastText(), texts::NotActive);
        // Adds up protocol time. With a bound of 5 seconds the total must lie between 5000 and
        // 12000 ms; it is a range because the number of polls before the status file appears
        // depends on the peer's timing. The lower limit proves that the client really waited, the
        // upper one that successive polls did not each start a bound of their own.
        int slept = 0;
        for (int ms : sleeps)
            slept += ms;
        // the bound, plus at most the seven one-second polls of the manager check
        EXPECT_LE(slept, lib.WaitLimitSeconds() * 1000 + 7 * 1000);
        EXPECT_GE(slept, lib.WaitLimitSeconds() * 1000);
        EXPECT_FALSE(QFile::exists(exeFile(QStringLiteral("PENDENTE.TXT"))));
        EXPECT_FALSE(QFile::exists(req() + QStringLiteral("/INTPOS.001")));
    }
}

TEST_F(TefExchange, APendingTransactionIsConfirmedBeforeTheNextRequest)
{
    // The two sales differ in their time, so the 080001 found in the confirmation below proves
    // that it belongs to the first sale; the second would give 080300.
    TRespostaTransacao first;
    ASSERT_EQ(sale(1, first, QTime(8, 0, 1)), Approved);
    // The program stopped here; the next sale starts with the confirmation.
    TRespostaTransacao second;
    ASSERT_TRUE(lib.ConfirmPendingTransaction(false));
    ASSERT_EQ(sale(1, second, QTime(8, 3, 0)), Approved);

    EXPECT_EQ(peer->kinds(), (QStringList{QStringLiteral("CRT"), QStringLiteral("CNF"), QStringLiteral("CRT")}));
    // Index 1 is the confirmation, between the two card requests.
    const QString cnf = peer->requests().at(1);
    EXPECT_EQ(cnf, QStringLiteral("000-000 = CNF\r\n001-000 = 080001\r\n002-000 = 000777\r\n010-000 = REDE\r\n010-004 = VISA\r\n"
                                  "012-000 = 123456\r\n027-000 = FINAL42\r\n999-999 = 0\r\n"));
    // Both sales use number 1, so this mark is the second sale's, which is still waiting for its
    // own confirmation.
    EXPECT_EQ(readFile(exeFile(QStringLiteral("PENDENTE.TXT"))), QStringLiteral("1\r\n"));
}

TEST_F(TefExchange, AnUnacknowledgedConfirmationStaysPending)
{
    TRespostaTransacao a;
    ASSERT_EQ(sale(1, a), Approved);
    peer->setIgnoreConfirmations(true);
    // Lowered after the sale, so the unanswered confirmation gives up after three protocol
    // seconds, about 60 ms here.
    lib.SetWaitLimitSeconds(3);
    // Placed by hand so that its absence at the end shows that the exchange removed it.
    QFile tef(exeFile(QStringLiteral("TEF.TXT")));
    ASSERT_TRUE(tef.open(QIODevice::WriteOnly));
    tef.close();
    EXPECT_FALSE(lib.ConfirmPendingTransaction(false));
    EXPECT_TRUE(QFile::exists(exeFile(QStringLiteral("PENDENTE.TXT"))));

    peer->setIgnoreConfirmations(false);
    // The retry can succeed because the failed attempt kept both the pending mark and the answer
    // copy from which the confirmation is built.
    EXPECT_TRUE(lib.ConfirmPendingTransaction(false));
    EXPECT_FALSE(QFile::exists(exeFile(QStringLiteral("PENDENTE.TXT"))));
    EXPECT_FALSE(QFile::exists(exeFile(QStringLiteral("TEF.TXT"))));
    EXPECT_FALSE(QFile::exists(respFile(QStringLiteral("INTPOS.STS"))));
}

TEST_F(TefExchange, NoFullCardNumberIsWrittenAnywhere)
{
    for (auto mode : {TefManagerPeer::Mode::Approve, TefManagerPeer::Mode::TwoCopies}) {
        peer->setMode(mode);
        TRespostaTransacao a;
        ASSERT_EQ(sale(1, a), Approved);
        ASSERT_TRUE(lib.ConfirmPendingTransaction(false));
        // Created after the first pass, so the second one runs with deletion tracing switched on
        // and the log is searched too. Append mode creates the file when missing without emptying
        // an existing one.
        QFile log(exeFile(QStringLiteral("LOG.TXT")));
        ASSERT_TRUE(log.open(QIODevice::Append));
        log.close();
    }
    EXPECT_FALSE(everything().contains(TefManagerPeer::cardNumber()));
    // Guards the search above against passing for lack of files: the answer copy, the likeliest
    // place for a card number, was still there to be read.
    EXPECT_TRUE(QFile::exists(respFile(QStringLiteral("INTPOS1.001"))));
}

TEST_F(TefExchange, ResponseCleanUpIsTracedOnlyWhenTheLogExists)
{
    // Creates an empty file, or empties an existing one; the QFile closes it when the lambda
    // returns. The result is asserted, since a file that was not created would make the later
    // absence checks meaningless.
    const auto touch = [](const QString& p) {
        QFile f(p);
        return f.open(QIODevice::WriteOnly);
    };
    ASSERT_TRUE(touch(respFile(QStringLiteral("INTPOS.STS"))));
    // No operation has run yet in this test, so the folders are read from config.ini explicitly
    // before anything is deleted from them.
    lib.LoadTefFolders();
    lib.ClearTefResponseFiles(true);
    EXPECT_FALSE(QFile::exists(respFile(QStringLiteral("INTPOS.STS"))));
    EXPECT_FALSE(QFile::exists(exeFile(QStringLiteral("LOG.TXT"))));

    ASSERT_TRUE(touch(exeFile(QStringLiteral("LOG.TXT"))));
    ASSERT_TRUE(touch(respFile(QStringLiteral("INTPOS.STS"))));
    ASSERT_TRUE(touch(respFile(QStringLiteral("INTPOS.fim"))));
    lib.ClearTefResponseFiles(true);
    // INTPOS.001 was not created and so leaves no trace line: just the files found are traced, the
    // status file before the .fim file. Each "-1" is there because the outcome was asked for.
    EXPECT_EQ(readFile(exeFile(QStringLiteral("LOG.TXT"))),
              QStringLiteral("if (FileExists(DirTEFResp + INTPOS.STS)) then FileDelete(DirTEFResp + INTPOS.STS)\r\n-1\r\n"
                             "if (FileExists(DirTEFResp + INTPOS.fim)) then FileDelete(DirTEFResp + INTPOS.fim)\r\n-1\r\n"));
    EXPECT_FALSE(QFile::exists(respFile(QStringLiteral("INTPOS.fim"))));
}

TEST_F(TefExchange, AdministrativeOperationIsConfirmedAndItsReceiptPrinted)
{
    QStringList printed;
    // The printer captures a local list by reference, while the library outlives the test body, so
    // nothing may print after the body ends.
    lib.SetReceiptPrinter([&](const QString& text) {
        printed << text;
        return true;
    });
    lib.OperacaoAdministrativaTEF(QTime(11, 0, 0), false);
    // The manager answers the ADM request; wait for its answer file.
    for (int i = 0; i < 500 && !QFile::exists(respFile(QStringLiteral("INTPOS.001"))); ++i)
        QThread::msleep(5);
    ASSERT_EQ(lib.ExecutaTransacaoTEF(0), Approved);
    EXPECT_EQ(prompts->texts(), QStringList{texts::Processing});
    // The confirmation is sent by ExecutaTransacaoTEF itself; the test never asks for it.
    EXPECT_EQ(peer->kinds(), (QStringList{QStringLiteral("ADM"), QStringLiteral("CNF")}));
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed.first().startsWith(QStringLiteral("COMPROVANTE TEF\r\n")));
    // Once printed, the receipt file is removed, so it cannot be printed again later.
    EXPECT_FALSE(QFile::exists(exeFile(QStringLiteral("IMPRIME0.TXT"))));
    EXPECT_FALSE(QFile::exists(respFile(QStringLiteral("INTPOS.001"))));

    // Without an answer the operation ends as a silent manager.
    prompts->clear();
    // No new request is written: the call just looks for an answer, finds none and must not show
    // the processing message.
    peer->setMode(TefManagerPeer::Mode::Silent);
    EXPECT_EQ(lib.ExecutaTransacaoTEF(0), NotActive);
    EXPECT_EQ(prompts->texts(), QStringList{texts::NotActive});
}

// An administrative answer approved with its receipt only in two copies
// (no single receipt) ends at once as approved and is confirmed: it is
// never reported as a manager that is not running nor left unconfirmed.
// The answer's identification is not checked here, so an answer carrying
// another time is still this operation's.
TEST_F(TefExchange, AnAdministrativeApprovalWithoutASingleReceiptIsConfirmed)
{
    for (TefManagerPeer::Mode mode : {TefManagerPeer::Mode::TwoCopies, TefManagerPeer::Mode::ForeignId}) {
        SCOPED_TRACE(static_cast<int>(mode));
        prompts->clear();
        peer->setMode(mode);
        // The peer keeps the kinds of both passes, so each pass compares from the count taken
        // before it.
        const qsizetype before = peer->kinds().size();
        lib.OperacaoAdministrativaTEF(QTime(11, 0, 0), false);
        for (int i = 0; i < 500 && !QFile::exists(respFile(QStringLiteral("INTPOS.001"))); ++i)
            QThread::msleep(5);
        EXPECT_EQ(lib.ExecutaTransacaoTEF(0), Approved);
        EXPECT_EQ(prompts->texts(), QStringList{texts::Processing});
        EXPECT_EQ(peer->kinds().mid(before), (QStringList{QStringLiteral("ADM"), QStringLiteral("CNF")}));
        // Also matters to the next pass: a leftover answer would end its waiting loop at once and
        // be taken for the new one.
        EXPECT_FALSE(QFile::exists(respFile(QStringLiteral("INTPOS.001"))));
    }
}

TEST_F(TefExchange, ReceiptsOfTheSaleArePrintedAndCleared)
{
    QStringList printed;
    lib.SetReceiptPrinter([&](const QString& text) {
        printed << text;
        return true;
    });
    peer->setMode(TefManagerPeer::Mode::TwoCopies);
    TRespostaTransacao a;
    ASSERT_EQ(sale(1, a), Approved);
    ASSERT_TRUE(lib.ConfirmPendingTransaction(false));
    peer->setMode(TefManagerPeer::Mode::Approve);
    ASSERT_EQ(sale(2, a), Approved);
    ASSERT_TRUE(lib.ConfirmPendingTransaction(false));
    QFile tef(exeFile(QStringLiteral("TEF.TXT")));
    ASSERT_TRUE(tef.open(QIODevice::WriteOnly));
    tef.close();

    // Transaction 1 has two separate copies and transaction 2 a single receipt, so three prints
    // are due, in transaction order with the customer's copy first. Printing also clears the
    // answer copies and TEF.TXT, which the confirmations need no more.
    lib.PrintAllTefReceipts(2);
    ASSERT_EQ(printed.size(), 3);
    EXPECT_EQ(printed[0], QStringLiteral("VIA CLIENTE\r\n"));
    EXPECT_EQ(printed[1], QStringLiteral("VIA LOJA\r\n"));
    EXPECT_TRUE(printed[2].startsWith(QStringLiteral("COMPROVANTE TEF")));
    for (const QString& gone : {respFile(QStringLiteral("INTPOS1.001")), respFile(QStringLiteral("INTPOS2.001")),
                                exeFile(QStringLiteral("IMPRIME1.via1")), exeFile(QStringLiteral("IMPRIME2.TXT")),
                                exeFile(QStringLiteral("TEF.TXT"))})
        EXPECT_FALSE(QFile::exists(gone)) << gone.toStdString();
}

TEST_F(TefExchange, TheFixedFolderClientShowsTheMessagesAndNeverReplacesARequest)
{
    lib.SetFixedFolders(req(), resp());
    peer->setInstalments(QStringLiteral("02"));
    ASSERT_EQ(lib.SendTefCardRequest(QStringLiteral("000321"), QStringLiteral("5000"), 1, QTime(12, 0, 0)), Approved);
    // Unlike the sale through the configured folders, this client shows the manager's message
    // itself, on approval as well as on refusal.
    EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("Transacao OK!")});
    EXPECT_EQ(readFile(exeFile(QStringLiteral("PENDENTE.TXT"))), QStringLiteral("1\r\n"));
    EXPECT_TRUE(readFile(exeFile(QStringLiteral("IMPRIME1.TXT"))).startsWith(QStringLiteral("COMPROVANTE TEF\r\n")));
    EXPECT_FALSE(QFile::exists(respFile(QStringLiteral("INTPOS.STS"))));
    ASSERT_TRUE(lib.ConfirmTefTransaction(1));
    EXPECT_EQ(peer->kinds(), (QStringList{QStringLiteral("CRT"), QStringLiteral("CNF")}));

    // a request already waiting in the folder is left as it is
    peer->setMode(TefManagerPeer::Mode::Silent);
    QFile waiting(req() + QStringLiteral("/INTPOS.001"));
    ASSERT_TRUE(waiting.open(QIODevice::WriteOnly));
    waiting.write("000-000 = ADM\r\n");
    waiting.close();
    // Drops the approval's message, so the exact list below holds just what this call shows.
    prompts->clear();
    EXPECT_EQ(lib.SendTefCardRequest(QStringLiteral("000322"), QStringLiteral("100"), 2, QTime(12, 1, 0)), NotActive);
    EXPECT_EQ(prompts->texts(), QStringList{texts::NotActive});

    // a refusal shows the manager's message
    peer->setMode(TefManagerPeer::Mode::Refuse);
    prompts->clear();
    EXPECT_EQ(lib.SendTefCardRequest(QStringLiteral("000323"), QStringLiteral("100"), 2, QTime(12, 2, 0)), Refused);
    EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("TRANSACAO NEGADA")});
    EXPECT_FALSE(QFile::exists(exeFile(QStringLiteral("IMPRIME2.TXT"))));
}
