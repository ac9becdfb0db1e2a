// Eight workstations posting at once on one server: store-cash movements of
// one company and cash-book entries of one account, each drawn under its
// counter's lock inside the posting's transaction.

#include "backoffice/finance/tests/FinanceFixture.h"

#include <QSet>

#include <atomic>

using Concurrency = FinanceTest;

// Each worker posts 60 store-cash movements and 60 cash-book entries, alternating, so that both
// counters are contended for at the same time. Afterwards the numbers must be 1 to 480 without a
// gap or a duplicate, and the balances must form one unbroken chain.
TEST_F(Concurrency, EightWorkstationsPostingAtOnce)
{
    if (m_db->engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "many writers at once: PostgreSQL";
    constexpr int kWorkers = 8;
    constexpr int kEach = 60;
    const QDate day(2025, 3, 10);
    // One list for each worker, picked by its index w, so no two workers append to the same list.
    // The total below is shared by them all and is atomic for that reason.
    QList<QStringList> storeNumbers(kWorkers), bookNumbers(kWorkers);
    std::atomic<qint64> credited{0};
    ASSERT_EQ(testdb::runOnConnections(m_db->settings(), kWorkers, QStringLiteral("finance"),
                                       [&](QSqlDatabase c, int w) {
                                           // A module of its own on the worker's connection: a Qt
                                           // database connection may be used only from the thread
                                           // that owns it.
                                           TdmFinanceiro finance(nucleo(), c);
                                           for (int i = 0; i < kEach; ++i) {
                                               StoreCashMovement m;
                                               m.company = QStringLiteral("0001");
                                               m.date = day;
                                               m.type = QStringLiteral("E");
                                               m.value = Money::fromUnits(1);
                                               storeNumbers[w] << finance.PostStoreCashMovement(m);
                                               // every fifth entry a withdrawal, the others deposits of their own size
                                               TdmFinanceiro::CashBookPosting p;
                                               p.company = QStringLiteral("0001");
                                               p.account = QStringLiteral("0001");
                                               // Worker 0 posts 1.00 to 1.59 and worker 7 posts
                                               // 8.00 to 8.59. The ranges don't overlap, so no two
                                               // entries have the same amount and a mix-up between
                                               // them changes the figures.
                                               const Money amount = Money::fromCents(100 * (w + 1) + i);
                                               // True for i = 4, 9, ... 59, which makes 12 debits
                                               // and 48 credits for each worker.
                                               if (i % 5 == 4)
                                                   p.debit = amount;
                                               else
                                                   p.credit = amount;
                                               p.documentDate = day;
                                               p.description = QStringLiteral("W%1/%2").arg(w).arg(i);
                                               bookNumbers[w] << finance.PostCashBookEntry(p);
                                               // Adds the signed raw amount after the posting has
                                               // returned, so an entry that threw is not counted.
                                               credited += (i % 5 == 4 ? -amount.raw() : amount.raw());
                                           }
                                       }),
              0);
    // The same two checks for both counters. The set catches a number handed out twice, and the
    // loop from 1 to 480 catches one that was drawn and lost.
    for (const auto* taken : {&storeNumbers, &bookNumbers}) {
        QSet<QString> all;
        for (const QStringList& l : *taken)
            for (const QString& n : l) {
                EXPECT_FALSE(all.contains(n)) << "taken twice: " << n.toStdString();
                all.insert(n);
            }
        ASSERT_EQ(all.size(), kWorkers * kEach);
        for (int i = 1; i <= kWorkers * kEach; ++i)
            EXPECT_TRUE(all.contains(QString::number(i).rightJustified(10, QLatin1Char('0')))) << "skipped: " << i;
    }
    // each entry follows the one before it, and the balance is the sum
    Money previous;
    // Numbers are padded to ten digits, so ordering them as text is also ordering them by value.
    for (const QSqlRecord& r : db::fetchAll(db(), QStringLiteral("select Numlan, VlrSaldoAnt, VlrSaldoAtual, VlrCredito, VlrDebito "
                                                                 "from tbMovCaixaEmpresa where Codcaixa = '0001' order by Numlan"))) {
        EXPECT_EQ(Money::fromDb(r.value(1)), previous) << r.value(0).toString().toStdString();
        // Works out the closing balance from the opening one, the credit and the debit, and not
        // from the stored closing balance, which the next line checks against it.
        previous = Money::fromDb(r.value(1)) + Money::fromDb(r.value(3)) - Money::fromDb(r.value(4));
        EXPECT_EQ(Money::fromDb(r.value(2)), previous) << r.value(0).toString().toStdString();
    }
    EXPECT_EQ(previous, Money::fromRaw(credited.load()));
    EXPECT_EQ(fin().GetCashAccountBalance(QStringLiteral("0001"), day), Money::fromRaw(credited.load()));
    // 480 audit rows for 960 postings, the number of cash-book entries alone.
    EXPECT_EQ(count(QStringLiteral("tbLogSystem")), kWorkers * kEach);
}
