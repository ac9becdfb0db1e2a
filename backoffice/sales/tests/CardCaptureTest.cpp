// Card capture of the payment form through a TEF manager of the test's own
// (watching the request folder) and through a recording MF-e Integrador.

#include "backoffice/sales/CardCapture.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/sales/tests/PaymentFixture.h"
#include "devices/tef/TLibTEF.h"
#include "devices/tef/tests/TefManagerPeer.h"

#include <QThread>

using namespace payment;

namespace {

// Follows a card payment from a PaymentEntry through CardValueLeft to its results: the next step
// for the form, the rows in tbTitulo and tbPagamento, and the requests that reached the other
// side. A form whose kind has the Tef mark goes through request and response folders answered by a
// TefManagerPeer. The one without it goes to this recorder when the ECF parameter is 9. The
// recorder notes its calls as text and answers with fixed figures. The rules, the TEF client and
// the sale's values are shared within a test, so a second capture sees the balance and counters
// the first one left.
class RecordingMfe : public MfeCardPayments {
public:
    // The flag is written as a number, so a card without TEF reads "send 000070 0 50,00 100,00
    // 100,00". The call is noted before the answer is given, so a refused one is recorded too.
    bool SendCardPaymentToIntegrator(const QString& saleNumber, bool tef, Money value, Money total, Money due) override
    {
        calls << QStringLiteral("send %1 %2 %3 %4 %5").arg(saleNumber).arg(tef).arg(value.format(u"0.00"), total.format(u"0.00"),
                                                                              due.format(u"0.00"));
        return accept;
    }
    QString BuildPaymentIdentifier(const QString& saleNumber) override { return QStringLiteral("07-05-2026-01-01-") + saleNumber; }
    // Answers 45.5 and two instalments whatever was sent, so a test that sends 50,00 can tell the
    // integrator's figures from its own.
    std::optional<MfePaymentRow> OpenPayment(const QString& identifier) override
    {
        calls << QStringLiteral("open ") + identifier;
        return MfePaymentRow{identifier, QStringLiteral("45.5"), 2};
    }
    // Read at each send, so a test can turn it off between two captures and have the second one
    // refused.
    bool accept = true;
    QStringList calls;
};

} // namespace

// Sets up document 000070 of 100,00 in session T1 with its date fixed at 7 May 2026. SetUp opens
// the rules on that document before the capture is built on them, and starts the peer last, once
// the folders it watches exist.
class CardCaptureTest : public PaymentFixture {
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        if (HasFatalFailure())
            return;
        QDir(folder()).mkpath(QStringLiteral("req"));
        QDir(folder()).mkpath(QStringLiteral("resp"));
        // The client learns its folders from this section, and they have to be the same two the
        // peer is given below, or no request would be answered.
        writeConfig(QStringLiteral("[TEF]\nDirReq=%1/req\nDirResp=%1/resp\n").arg(folder()));
        // Kind 07 has the Tef mark and 08 does not. Forms 007 and 008 are otherwise set up alike,
        // so the mark decides which way a card goes.
        kind(QStringLiteral("07"), {{QStringLiteral("TipCart"), 1}, {QStringLiteral("Tef"), 1}});
        kind(QStringLiteral("08"), {{QStringLiteral("TipCart"), 1}});
        paymentForm(QStringLiteral("007"), QStringLiteral("CARTAO TEF"), QStringLiteral("07"), 6, 30);
        paymentForm(QStringLiteral("008"), QStringLiteral("CARTAO"), QStringLiteral("08"), 6, 30);
        sale.session = QStringLiteral("T1");
        sale.saleNumber = QStringLiteral("000070");
        venda = std::make_unique<TdtmVenda>(nucleo());
        rules = std::make_unique<PaymentRules>(nucleo(), *venda, sale, QStringLiteral("Marlune"));
        // Due dates count from this day, so the dates the tests expect do not depend on when they
        // run.
        rules->SetClock([] { return QDate(2026, 5, 7); });
        rules->SetDocument(true, QStringLiteral("000070"), QStringLiteral("01"), QDateTime(QDate(2026, 5, 7), QTime()));
        // The 100,00 is the balance that the payments of a test use up.
        rules->SetDocumentAmounts(Money::fromUnits(100), Money(), Money(), Money());
        rules->Open();
        lib.SetProgramFolder(folder());
        // Waits are cut to a fiftieth: a pause of 1000 ms lasts 20 ms, and one below 50 ms becomes
        // 0 by integer division.
        lib.SetSleeper([](int ms) { QThread::msleep(ulong(ms / 50)); });
        lib.SetWaitLimitSeconds(20);
        capture = std::make_unique<CardCapture>(*rules, lib);
        capture->SetMfe(&mfe);
        capture->Reset();
        peer = std::make_unique<TefManagerPeer>(folder() + QStringLiteral("/req"), folder() + QStringLiteral("/resp"));
    }
    void TearDown() override
    {
        // The peer watches folders under the test's own folder, so it has to stop before the base
        // class tears that down.
        peer.reset();
        BackOfficeTest::TearDown();
    }
    // Has the rules accept the code before the entry is used, as the cash payment further down
    // does by hand. A fatal assertion cannot be used in a function that returns a value, so a
    // refused code is reported but the entry is still returned.
    PaymentEntry card(const QString& code, Money value, int interval)
    {
        EXPECT_EQ(rules->Checa_Codope(code), PaymentRules::Accepted);
        PaymentEntry e;
        e.code = code;
        e.value = value;
        e.interval = interval;
        return e;
    }
    // Instalments are rows of tbTitulo and the payment they belong to is one row of tbPagamento,
    // so an approval in three gives 3 here and 1 below.
    int titles() { return value(QStringLiteral("select count(*) from tbTitulo where idSessao = 'T1'")).toInt(); }
    int payments() { return value(QStringLiteral("select count(*) from tbPagamento where idSessao = 'T1'")).toInt(); }

    // The order of these members matters: the capture is built on the rules, the client and the
    // recorder, and as it is declared after them it is destroyed before them.
    SaleContext sale;
    std::unique_ptr<TdtmVenda> venda;
    std::unique_ptr<PaymentRules> rules;
    tef::TLibTEF lib;
    RecordingMfe mfe;
    std::unique_ptr<CardCapture> capture;
    std::unique_ptr<TefManagerPeer> peer;
};

// The number of instalments comes from the manager's answer, not from the entry, and is written
// back into the entry. The 90,00 is then split over three titles that add up to 90,00 again.
TEST_F(CardCaptureTest, AnApprovalInThreeInstalmentsWritesThreeCardTitlesAndOnePayment)
{
    peer->setInstalments(QStringLiteral("03"));
    PaymentEntry e = card(QStringLiteral("007"), Money::fromUnits(90), 30);
    const CardCapture::Outcome o = capture->CardValueLeft(e);
    ASSERT_EQ(o.next, CardCapture::Next::Registered) << responder->texts().join(u'|').toStdString();
    EXPECT_EQ(e.instalments, 3);
    EXPECT_EQ(o.panelMessage, QStringLiteral("Transacao OK!"));
    EXPECT_TRUE(o.panelClosesItself);
    EXPECT_EQ(o.panelMilliseconds, 15000);
    EXPECT_EQ(titles(), 3);
    EXPECT_EQ(payments(), 1);
    // A count of 3 means that each title carries the card's name, the authorisation and the batch,
    // not just the first.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbTitulo where idSessao = 'T1' and NumeroCartao = 'VISA' and "
                                   "AutorizacaoCartao = 'AUT987' and LoteCartao = '123456'")).toInt(), 3);
    EXPECT_EQ(value(QStringLiteral("select Qtdprc from tbPagamento where idSessao = 'T1'")).toInt(), 3);
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select sum(ValParc) from tbTitulo where idSessao = 'T1'"))), Money::fromUnits(90));
    // the request carried the sale and the value in cents; the receipt was confirmed at once
    EXPECT_EQ(peer->kinds(), (QStringList{QStringLiteral("CRT"), QStringLiteral("CNF")}));
    EXPECT_TRUE(peer->requests().first().contains(QStringLiteral("002-000 = 000070\r\n003-000 = 9000\r\n")));
    // This file marks a transaction that was approved but not yet confirmed, so it must be gone
    // once the CNF request has been sent.
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath(QStringLiteral("PENDENTE.TXT"))));
    // The number starts at 1 and moves on after an approval. After a refusal or a missing answer
    // it stays at 1.
    EXPECT_EQ(capture->TefNumber(), 2);
    // the till reads the counters from the sale's values after the form
    EXPECT_EQ(sale.tefTransactionNumber, 2);
    EXPECT_EQ(sale.tefTransactionCount, 2);
    EXPECT_TRUE(sale.lastTefRequest.isValid());
    EXPECT_TRUE(capture->TefApproved());
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem where Operacao = 'Operação TEF - Resposta:Transacao OK!;Valor:90,00;SessãoT1'")).toInt(), 1);
}

// An answer that names no instalments counts as one. Its due date is 30 days after 7 May, Saturday
// 6 June, and moves on to Monday the 8th.
TEST_F(CardCaptureTest, AnApprovalWithoutInstalmentsIsOneTitleForTheWholeValue)
{
    PaymentEntry e = card(QStringLiteral("007"), Money::fromUnits(40), 30);
    ASSERT_EQ(capture->CardValueLeft(e).next, CardCapture::Next::Registered);
    EXPECT_EQ(e.instalments, 1);
    ASSERT_EQ(titles(), 1);
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select ValParc from tbTitulo where idSessao = 'T1'"))), Money::fromUnits(40));
    // 2026-06-06 is a Saturday
    EXPECT_EQ(db::toDateTime(value(QStringLiteral("select DtaVct from tbTitulo where idSessao = 'T1'"))).date(), QDate(2026, 6, 8));
}

// The two failures are reported in different places. A refusal puts the manager's own text on the
// form's panel and shows no message, while silence shows the not-active message and leaves the
// panel empty. In both the panel waits to be closed and the operator goes back to the payment
// code.
TEST_F(CardCaptureTest, RefusedAndUnansweredTransactionsLeaveNothing)
{
    struct Case { TefManagerPeer::Mode mode; QString panel; QString shown; };
    for (const Case& c : {Case{TefManagerPeer::Mode::Refuse, QStringLiteral("TRANSACAO NEGADA"), QString()},
                          Case{TefManagerPeer::Mode::Silent, QString(), tef::texts::NotActive}}) {
        SCOPED_TRACE(c.panel.toStdString());
        peer->setMode(c.mode);
        responder->clear();
        PaymentEntry e = card(QStringLiteral("007"), Money::fromUnits(50), 30);
        const CardCapture::Outcome o = capture->CardValueLeft(e);
        EXPECT_EQ(o.next, CardCapture::Next::BackToCode);
        EXPECT_EQ(o.panelMessage, c.panel);
        EXPECT_FALSE(o.panelClosesItself);
        EXPECT_EQ(responder->lastText(), c.shown);
        EXPECT_EQ(titles(), 0);
        EXPECT_EQ(payments(), 0);
        EXPECT_FALSE(capture->TefApproved());
        EXPECT_EQ(capture->TefNumber(), 1);
    }
}

TEST_F(CardCaptureTest, AValueAboveTheBalanceIsNeverSent)
{
    PaymentEntry cash;
    ASSERT_EQ(rules->Checa_Codope(QStringLiteral("001")), PaymentRules::Accepted);
    cash.code = QStringLiteral("001");
    cash.value = Money::fromUnits(50);
    // The cash has to be registered with the rules, not just filled in, for the balance to drop
    // from 100,00 to 50,00 and make the 60,00 on the card too much.
    ASSERT_TRUE(rules->Registra_Pagamento_Temporario(cash));
    PaymentEntry e = card(QStringLiteral("007"), Money::fromUnits(60), 30);
    EXPECT_EQ(capture->CardValueLeft(e).next, CardCapture::Next::Stop);
    // Only the last two messages are compared, so anything shown while the cash was registered
    // does not count.
    EXPECT_EQ(responder->texts().mid(responder->texts().size() - 2),
              (QStringList{texts::ValueAboveBalance, texts::ValueAboveBalanceHint}));
    EXPECT_TRUE(peer->requests().isEmpty());
}

TEST_F(CardCaptureTest, TheMfeIntegratorGivesTheValueAndInstalments)
{
    setParameter(QStringLiteral("ECF"), 9);
    PaymentEntry e = card(QStringLiteral("008"), Money::fromUnits(50), 30);
    EXPECT_EQ(capture->CardValueLeft(e).next, CardCapture::Next::Continue);
    // The identifier is built from the sale number with the two-digit counter after it: 000070 and
    // 01 give 00007001 at its end.
    EXPECT_EQ(mfe.calls, (QStringList{QStringLiteral("send 000070 0 50,00 100,00 100,00"),
                                      QStringLiteral("open 07-05-2026-01-01-00007001")}));
    // The integrator's 45.5 replaces the 50,00 that was entered, and its two instalments replace
    // the entry's own.
    EXPECT_EQ(e.value, Money::fromCents(4550));
    EXPECT_EQ(e.instalments, 2);
    EXPECT_EQ(capture->MfeCounter(), 2);
    EXPECT_EQ(sale.mfePaymentCounter, 2);

    // A refused send leaves the counter at 2, the value the accepted one moved it to, so the
    // number is still free for the next try.
    mfe.accept = false;
    EXPECT_EQ(capture->CardValueLeft(e).next, CardCapture::Next::BackToCode);
    EXPECT_EQ(capture->MfeCounter(), 2);
    EXPECT_TRUE(peer->requests().isEmpty());
}

TEST_F(CardCaptureTest, ClosingWithARegisteredApprovalAsksFirst)
{
    // 80,00 of the 100,00 is approved and 20,00 is still open, which is the state in which leaving
    // has to be questioned.
    PaymentEntry e = card(QStringLiteral("007"), Money::fromUnits(80), 30);
    ASSERT_EQ(capture->CardValueLeft(e).next, CardCapture::Next::Registered);
    responder->clear();
    // The answers are taken in order: ok closes the notice and no answers the question whether to
    // leave.
    responder->ok().no();
    EXPECT_FALSE(capture->CloseAllowed());
    EXPECT_EQ(responder->texts(), (QStringList{texts::TefRegistered, texts::ReallyLeave}));
    // the notice is shown large, the way the till's notices are
    EXPECT_EQ(responder->shown().first().fontSize, 20);
    responder->ok().yes();
    EXPECT_TRUE(capture->CloseAllowed());
    // One row after a no and a yes: staying on the form is not logged as closing it.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem where Operacao like 'Operador Fechou a tela de Pagamento%'")).toInt(), 1);

    // with the sale covered it closes without a question
    PaymentEntry rest = card(QStringLiteral("007"), Money::fromUnits(20), 30);
    ASSERT_EQ(capture->CardValueLeft(rest).next, CardCapture::Next::Registered);
    responder->clear();
    EXPECT_TRUE(capture->CloseAllowed());
    EXPECT_TRUE(responder->texts().isEmpty());
}

TEST_F(CardCaptureTest, APendingTransactionOfAnEarlierSaleIsConfirmedFirst)
{
    // an earlier sale stopped between approval and confirmation
    tef::TRespostaTransacao earlier;
    // The client is used directly here, without the capture, so its folders have to be loaded by
    // hand before the transaction runs.
    lib.LoadTefFolders();
    // The amount is in cents, so 1000 is 10,00. The approval is left unconfirmed, which the file
    // checked next proves.
    ASSERT_EQ(lib.RunTefTransaction(QStringLiteral("000069"), QStringLiteral("1000"), 1, earlier, QTime(9, 0, 0), false), tef::Approved);
    ASSERT_TRUE(QFile::exists(QDir(folder()).filePath(QStringLiteral("PENDENTE.TXT"))));

    PaymentEntry e = card(QStringLiteral("007"), Money::fromUnits(30), 30);
    ASSERT_EQ(capture->CardValueLeft(e).next, CardCapture::Next::Registered);
    const QStringList kinds = peer->kinds();
    // The confirmation of the new sale may already be there as a fourth request, so a minimum is
    // asked for and the first three are compared.
    ASSERT_GE(kinds.size(), 3);
    EXPECT_EQ(kinds.mid(0, 3), (QStringList{QStringLiteral("CRT"), QStringLiteral("CNF"), QStringLiteral("CRT")}));
    // The confirmation sent in between carries the time 09:00:00 as 090000 and document 000069,
    // the data of the earlier sale and not of 000070.
    EXPECT_TRUE(peer->requests().at(1).contains(QStringLiteral("001-000 = 090000\r\n002-000 = 000069\r\n")));
}

// A till whose coupon runs on a Bematech printer: the card request goes to
// the manager's fixed folders with the coupon's number as the document.
TEST_F(CardCaptureTest, ABematechTillChargesThroughTheFixedFoldersWithTheCouponNumber)
{
    QDir(folder()).mkpath(QStringLiteral("fixreq"));
    QDir(folder()).mkpath(QStringLiteral("fixresp"));
    // The fixed folders are separate from the configured ones and have a peer of their own, so
    // traffic in the wrong pair can be seen.
    lib.SetFixedFolders(folder() + QStringLiteral("/fixreq"), folder() + QStringLiteral("/fixresp"));
    TefManagerPeer fixedPeer(folder() + QStringLiteral("/fixreq"), folder() + QStringLiteral("/fixresp"));
    fixedPeer.setInstalments(QStringLiteral("02"));
    std::optional<QString> coupon = QStringLiteral("000042");
    int printerChecks = 0;
    // The callback stands for the printer check and gives the coupon's number, or no value when
    // the printer is not fit. It holds the coupon by reference, so resetting that variable later
    // changes the answer of the callback already installed.
    capture->SetFixedFolderTef([&] {
        ++printerChecks;
        return coupon;
    });

    PaymentEntry e = card(QStringLiteral("007"), Money::fromUnits(60), 30);
    const CardCapture::Outcome o = capture->CardValueLeft(e);
    ASSERT_EQ(o.next, CardCapture::Next::Registered) << responder->texts().join(u'|').toStdString();
    EXPECT_EQ(printerChecks, 1);
    EXPECT_EQ(e.instalments, 2);
    EXPECT_EQ(titles(), 2);
    EXPECT_EQ(payments(), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbTitulo where idSessao = 'T1' and AutorizacaoCartao = 'AUT987' and "
                                   "LoteCartao = '123456'")).toInt(), 2);
    // the request carried the coupon's number, the receipt was confirmed at once, and the
    // configured folders saw nothing
    ASSERT_EQ(fixedPeer.kinds(), (QStringList{QStringLiteral("CRT"), QStringLiteral("CNF")}));
    // The document is the coupon's 000042 instead of the sale's 000070, and 60,00 is sent as 6000
    // cents.
    EXPECT_TRUE(fixedPeer.requests().first().contains(QStringLiteral("002-000 = 000042\r\n003-000 = 6000\r\n")));
    EXPECT_TRUE(peer->kinds().isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath(QStringLiteral("PENDENTE.TXT"))));
    EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(QStringLiteral("IMPRIME1.TXT"))));
    // the client showed the manager's message itself; the form's panel stays hidden
    EXPECT_EQ(responder->texts(), QStringList{QStringLiteral("Transacao OK!")});
    EXPECT_TRUE(o.panelMessage.isEmpty());
    EXPECT_EQ(capture->TefNumber(), 2);

    // a printer that is not fit: nothing is sent, the form of payment is chosen again
    coupon.reset();
    // 40,00 is just what the first card left open, so the balance cannot be the reason this
    // capture stops.
    PaymentEntry again = card(QStringLiteral("007"), Money::fromUnits(40), 30);
    EXPECT_EQ(capture->CardValueLeft(again).next, CardCapture::Next::BackToCode);
    EXPECT_EQ(printerChecks, 2);
    // Still the CRT and the CNF of the first card: the printer is asked before a request is
    // written.
    EXPECT_EQ(fixedPeer.kinds().size(), 2);
    EXPECT_EQ(titles(), 2);
    EXPECT_EQ(payments(), 1);
    // The earlier approval does not carry over: this tells about the latest capture, which was not
    // approved.
    EXPECT_FALSE(capture->TefApproved());
}

TEST_F(CardCaptureTest, ABematechTillConfirmsThePendingTransactionThroughTheFixedFolders)
{
    QDir(folder()).mkpath(QStringLiteral("fixreq"));
    QDir(folder()).mkpath(QStringLiteral("fixresp"));
    lib.SetFixedFolders(folder() + QStringLiteral("/fixreq"), folder() + QStringLiteral("/fixresp"));
    // The peer has to be running before the earlier sale's request below, or that request would
    // get no answer and no approval.
    TefManagerPeer fixedPeer(folder() + QStringLiteral("/fixreq"), folder() + QStringLiteral("/fixresp"));
    // an earlier sale stopped between approval and confirmation
    ASSERT_EQ(lib.SendTefCardRequest(QStringLiteral("000041"), QStringLiteral("1000"), 1, QTime(9, 0, 0)), tef::Approved);
    ASSERT_TRUE(QFile::exists(QDir(folder()).filePath(QStringLiteral("PENDENTE.TXT"))));
    // The new coupon is 000042, while the pending transaction belongs to 000041. The confirmation
    // checked further down must carry the old number.
    capture->SetFixedFolderTef([] { return std::optional<QString>(QStringLiteral("000042")); });

    PaymentEntry e = card(QStringLiteral("007"), Money::fromUnits(30), 30);
    ASSERT_EQ(capture->CardValueLeft(e).next, CardCapture::Next::Registered);
    const QStringList kinds = fixedPeer.kinds();
    ASSERT_GE(kinds.size(), 3);
    EXPECT_EQ(kinds.mid(0, 3), (QStringList{QStringLiteral("CRT"), QStringLiteral("CNF"), QStringLiteral("CRT")}));
    EXPECT_TRUE(fixedPeer.requests().at(1).contains(QStringLiteral("001-000 = 090000\r\n002-000 = 000041\r\n")));
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath(QStringLiteral("PENDENTE.TXT"))));
    EXPECT_TRUE(peer->kinds().isEmpty());
}
