// Document numbers per store and per terminal, their wrap, the reservation of
// a number handed out before its header is written, and many workstations
// numbering at once.

#include "backoffice/general/DocumentNumbering.h"
#include "backoffice/sales/Tdmpedidos.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "schema/procedures/Procedures.h"
#include "schema/testing/TableRows.h"

#include <QSet>
#include <QThread>

#include <atomic>

namespace {

const QString kStore = QStringLiteral("01");

} // namespace

class Numbering : public BackOfficeTest {
protected:
    void document(const QString& number, const QDateTime& when, int status = 1, const QString& terminal = QString(),
                  const QString& store = kStore)
    {
        insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), number},
                                             {QStringLiteral("Dtanfi"), QDateTime(when.date(), QTime())},
                                             {QStringLiteral("Codloj"), store},
                                             {QStringLiteral("Status"), status},
                                             {QStringLiteral("Horven"), when.time().toString(QStringLiteral("hh:mm:ss"))},
                                             {QStringLiteral("Terminal"), terminal}});
    }
    QString year() const { return QString::number(QDate::currentDate().year()); }
    QDateTime today(int hour) const { return QDateTime(QDate::currentDate(), QTime(hour, 0)); }
};

TEST_F(Numbering, PerStoreSequenceAndWrap)
{
    TdtmVenda venda(nucleo());
    QString n;
    venda.NextStoreNumber(kStore, year(), 1, n);
    EXPECT_EQ(n, QStringLiteral("000001"));

    document(QStringLiteral("000041"), today(9));
    venda.NextStoreNumber(kStore, year(), 1, n);
    EXPECT_EQ(n, QStringLiteral("000042"));
    // another kind and another store ("1" is not "01") have their own sequences
    venda.NextStoreNumber(kStore, year(), 3, n);
    EXPECT_EQ(n, QStringLiteral("000001"));
    venda.NextStoreNumber(QStringLiteral("1"), year(), 1, n);
    EXPECT_EQ(n, QStringLiteral("000001"));
}

TEST_F(Numbering, PerStoreAfterTheTopNumber)
{
    TdtmVenda venda(nucleo());
    QString n;
    document(QStringLiteral("999999"), today(9));
    venda.NextStoreNumber(kStore, year(), 1, n);
    EXPECT_EQ(n, QStringLiteral("000001"));
    document(n, today(10));
    // the document written last by time carries the sequence on
    venda.NextStoreNumber(kStore, year(), 1, n);
    EXPECT_EQ(n, QStringLiteral("000002"));
}

TEST_F(Numbering, PerTerminalSequenceAndWrap)
{
    TdtmVenda venda(nucleo());
    QString n;
    venda.NextTerminalNumber(kStore, QStringLiteral("03"), year(), 1, n);
    EXPECT_EQ(n, QStringLiteral("030001"));
    document(QStringLiteral("010041"), today(8), 1, QStringLiteral("01"));
    document(QStringLiteral("020777"), today(9), 1, QStringLiteral("02"));
    venda.NextTerminalNumber(kStore, QStringLiteral("01"), year(), 1, n);
    EXPECT_EQ(n, QStringLiteral("010042"));
    document(n, today(9), 1, QStringLiteral("01"));
    document(QStringLiteral("019999"), today(10), 1, QStringLiteral("01"));
    venda.NextTerminalNumber(kStore, QStringLiteral("01"), year(), 1, n);
    EXPECT_EQ(n, QStringLiteral("010001"));
    venda.NextTerminalNumber(kStore, QStringLiteral("02"), year(), 1, n);
    EXPECT_EQ(n, QStringLiteral("020778"));
}

// A till whose day's documents hold every one of its numbers gets none: the
// number reached would be one of today's again, and its header would be
// refused by the documents' key. A number freed is found, the others stepped
// over.
TEST_F(Numbering, ASeriesUsedUpTodayIsRefused)
{
    const db::Dialect d = db::Dialect::of(db());
    testrows::insertSeries(db(), QStringLiteral("Notven"),
                           {{QStringLiteral("Numnfi"), testrows::padded(d, QStringLiteral("07"), QStringLiteral("x"), 4)},
                            {QStringLiteral("Dtanfi"), testrows::dayPlus(d, QDate::currentDate(), QStringLiteral("0"), QStringLiteral("0"))},
                            {QStringLiteral("Codloj"), QStringLiteral("'01'")},
                            {QStringLiteral("Status"), QStringLiteral("1")},
                            {QStringLiteral("Horven"), QStringLiteral("'08:00:00'")},
                            {QStringLiteral("Terminal"), QStringLiteral("'07'")}},
                           9999);
    TdtmVenda venda(nucleo());
    QString n;
    try {
        venda.NextTerminalNumber(kStore, QStringLiteral("07"), year(), 1, n);
        ADD_FAILURE() << "handed out " << n.toStdString();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), salesnumbers::NoFreeNumberText(QStringLiteral("070001"), QStringLiteral("079999"), kStore));
    }
    sql(QStringLiteral("DELETE FROM Notven WHERE Numnfi = '070500'"));
    venda.NextTerminalNumber(kStore, QStringLiteral("07"), year(), 1, n);
    EXPECT_EQ(n, QStringLiteral("070500"));
}

// Pre-sales of the store's sequence finalised at a till carry its terminal:
// the till's own numbers go on from its last own number, never from theirs.
TEST_F(Numbering, PreSalesAtATillLeaveItsSequenceAlone)
{
    TdtmVenda venda(nucleo());
    Tdmpedidos pedidos(nucleo());
    const QDateTime yesterday(QDate::currentDate().addDays(-1), QTime(9, 0));
    QString n;
    // the first sale of the till after a pre-sale, the same day and a later one
    document(QStringLiteral("000001"), today(8), 1, QStringLiteral("01"));
    venda.NextTerminalNumber(kStore, QStringLiteral("01"), year(), 1, n);
    EXPECT_EQ(n, QStringLiteral("010001"));
    pedidos.NextTerminalDocumentNumber(kStore, QStringLiteral("01"), year(), 1, n);
    EXPECT_EQ(n, QStringLiteral("010002"));
    // a pre-sale of a later day, and one at the top of a terminal's four
    // digits, neither skips nor starts the till's sequence again
    if (yesterday.date().year() == QDate::currentDate().year()) {
        sql(QStringLiteral("DELETE FROM Notven"));
        sql(QStringLiteral("DELETE FROM tbContador"));
        document(QStringLiteral("010005"), yesterday, 1, QStringLiteral("01"));
        document(QStringLiteral("000037"), today(8), 1, QStringLiteral("01"));
        document(QStringLiteral("019999"), today(9), 1, QStringLiteral("02"));
        document(QStringLiteral("009999"), today(10), 1, QStringLiteral("01"));
        venda.NextTerminalNumber(kStore, QStringLiteral("01"), year(), 1, n);
        EXPECT_EQ(n, QStringLiteral("010006"));
        pedidos.NextTerminalDocumentNumber(kStore, QStringLiteral("01"), year(), 1, n);
        EXPECT_EQ(n, QStringLiteral("010007"));
    }
}

TEST_F(Numbering, NumberHandedOutIsNotHandedOutAgainBeforeItsHeader)
{
    TdtmVenda venda(nucleo());
    Tdmpedidos pedidos(nucleo());
    QString a, b, c;
    venda.NextStoreNumber(kStore, year(), 1, a);
    venda.NextStoreNumber(kStore, year(), 1, b);
    EXPECT_EQ(a, QStringLiteral("000001"));
    EXPECT_EQ(b, QStringLiteral("000002"));
    // the orders module shares the store's sequence of the year
    pedidos.NextDocumentNumber(1, kStore, c);
    EXPECT_EQ(c, QStringLiteral("000003"));
    // once written, the documents lead again
    document(QStringLiteral("000010"), today(9));
    venda.NextStoreNumber(kStore, year(), 1, a);
    EXPECT_EQ(a, QStringLiteral("000011"));
    // later documents lead whatever the order they were written in
    document(QStringLiteral("000013"), today(8));
    document(QStringLiteral("000012"), today(7));
    venda.NextStoreNumber(kStore, year(), 1, a);
    EXPECT_EQ(a, QStringLiteral("000014"));
}

TEST_F(Numbering, TurnOfTheYear)
{
    const QDateTime lastYear(QDate(QDate::currentDate().year() - 1, 12, 30), QTime(9, 0));
    document(QStringLiteral("000500"), lastYear, 2);
    TdtmVenda venda(nucleo());
    Tdmpedidos pedidos(nucleo());
    QString n;
    // the orders module continues the latest document's year
    pedidos.NextDocumentNumber(2, kStore, n);
    EXPECT_EQ(n, QStringLiteral("000501"));
    // the sales module numbers the year it is given
    venda.NextStoreNumber(kStore, year(), 2, n);
    EXPECT_EQ(n, QStringLiteral("000001"));
    document(QStringLiteral("030009"), today(9), 2, QStringLiteral("03"));
    pedidos.NextTerminalDocumentNumber(kStore, QStringLiteral("03"), year(), 2, n);
    EXPECT_EQ(n, QStringLiteral("030010"));
}

// A till's own numbers are those of the year they are taken for, whatever
// its documents of other years.
TEST_F(Numbering, ATillsNumbersAreOfTheirYear)
{
    const int thisYear = QDate::currentDate().year();
    const QDateTime lastYear(QDate(thisYear - 1, 12, 30), QTime(9, 0));
    TdtmVenda venda(nucleo());
    QString n;
    // its only document is of the year before
    document(QStringLiteral("010500"), lastYear, 1, QStringLiteral("01"));
    venda.NextTerminalNumber(kStore, QStringLiteral("01"), year(), 1, n);
    EXPECT_EQ(n, QStringLiteral("010001"));
    // the year before is numbered on, though later documents exist
    document(QStringLiteral("020900"), lastYear, 1, QStringLiteral("02"));
    document(QStringLiteral("020899"), lastYear.addDays(-3), 1, QStringLiteral("02"));
    document(QStringLiteral("020007"), today(9), 1, QStringLiteral("02"));
    venda.NextTerminalNumber(kStore, QStringLiteral("02"), QString::number(thisYear - 1), 1, n);
    EXPECT_EQ(n, QStringLiteral("020901"));
    venda.NextTerminalNumber(kStore, QStringLiteral("02"), year(), 1, n);
    EXPECT_EQ(n, QStringLiteral("020008"));
}

TEST_F(Numbering, SchemeOfTheWorkstation)
{
    schema::procedures::installCaller();
    document(QStringLiteral("050041"), today(9), 1, QStringLiteral("05"));
    TdtmVenda venda(nucleo());
    Tdmpedidos pedidos(nucleo());
    QString n;
    setParameter(QStringLiteral("modoCaixa"), 0);
    venda.AssignNextDocumentNumber(kStore, QStringLiteral("05"), year(), 1, n);
    EXPECT_EQ(n, QStringLiteral("050042"));
    pedidos.AllocateDocumentNumber(kStore, QStringLiteral("05"), year(), 1, n);
    EXPECT_EQ(n, QStringLiteral("050043"));
    setParameter(QStringLiteral("modoCaixa"), 1);
    venda.AssignNextDocumentNumber(kStore, QStringLiteral("05"), year(), 3, n);
    EXPECT_EQ(n, QStringLiteral("000001"));
    pedidos.AllocateDocumentNumber(kStore, QStringLiteral("05"), year(), 2, n);
    EXPECT_EQ(n, QStringLiteral("000001"));
    // sales of the store's sequence go through the numbering routine
    pedidos.AllocateDocumentNumber(kStore, QStringLiteral("05"), year(), 1, n);
    EXPECT_EQ(n.size(), 6);
    EXPECT_NE(n, QStringLiteral("000000"));
}

// Eight workstations take 500 numbers each of one store and kind, writing each
// header as they go: every number once, none skipped.
TEST_F(Numbering, EightWorkstationsAtOnce)
{
    if (m_db->engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "many writers at once: PostgreSQL";
    constexpr int kWorkers = 8;
    constexpr int kEach = 500;
    QList<QStringList> taken(kWorkers);
    ASSERT_EQ(testdb::runOnConnections(m_db->settings(), kWorkers, QStringLiteral("worker"),
                                       [&](QSqlDatabase c, int w) {
                                           for (int i = 0; i < kEach; ++i) {
                                               const QString n = salesnumbers::NextStoreNumber(
                                                   c, kStore, QString::number(QDate::currentDate().year()), 1);
                                               taken[w] << n;
                                               if (i % 2 == 0)
                                                   db::exec(c,
                                                            QStringLiteral("INSERT INTO Notven (Numnfi, Dtanfi, Codloj, Status, Horven) "
                                                                           "VALUES (?, ?, ?, 1, ?)"),
                                                            {n, QDate::currentDate().startOfDay(), kStore,
                                                             QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))});
                                           }
                                       }),
              0);
    QSet<QString> all;
    int repeated = 0;
    for (const QStringList& l : taken)
        for (const QString& n : l) {
            if (all.contains(n) && ++repeated <= 5)
                ADD_FAILURE() << "taken twice: " << n.toStdString();
            all.insert(n);
        }
    ASSERT_EQ(all.size(), kWorkers * kEach);
    for (int i = 1; i <= kWorkers * kEach; ++i)
        EXPECT_TRUE(all.contains(QString::number(i).rightJustified(6, QLatin1Char('0')))) << i;
}

// Two tills registering at once, each numbering its sale in its own series
// and writing the header in the same transaction, as a till's registration
// does: every number is taken once, and each series runs on from its first
// number without a gap.
TEST_F(Numbering, TillsRegisteringAtOnceKeepTheirSeries)
{
    constexpr int kEach = 40;
    const QString y = year();
    const QStringList terminals{QStringLiteral("02"), QStringLiteral("03")};
    QList<QStringList> taken(2);
    ASSERT_EQ(testdb::runOnConnections(m_db->settings(), 2, QStringLiteral("till"),
                                       [&](QSqlDatabase c, int w) {
                                           for (int i = 0; i < kEach; ++i) {
                                               db::Transaction tx(c);
                                               const QString n = salesnumbers::NextTerminalNumber(c, kStore, terminals[w], y, 1);
                                               db::exec(c,
                                                        QStringLiteral("INSERT INTO Notven (Numnfi, Dtanfi, Codloj, Status, Horven, "
                                                                       "Terminal) VALUES (?, ?, ?, 1, ?, ?)"),
                                                        {n, QDate::currentDate().startOfDay(), kStore,
                                                         QTime::currentTime().toString(QStringLiteral("hh:mm:ss")), terminals[w]});
                                               tx.commit();
                                               taken[w] << n;
                                           }
                                       }),
              0);
    for (int w = 0; w < 2; ++w) {
        QStringList expected;
        for (int i = 1; i <= kEach; ++i)
            expected << terminals[w] + QString::number(i).rightJustified(4, QLatin1Char('0'));
        EXPECT_EQ(taken[w].join(u' ').toStdString(), expected.join(u' ').toStdString());
    }
}

// On the shop's server a till's open registration (its number taken, its
// header written, not yet committed) holds no other till: a second till
// numbers and commits its sale meanwhile. A number of the store's series,
// which shares the number space, waits until the till's is written.
TEST_F(Numbering, ATillsOpenRegistrationHoldsOnlyTheStoreSeries)
{
    if (m_db->engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "writers at once: PostgreSQL (SQLite lets one writer in at a time)";
    const QString y = year();
    const auto header = [&](QSqlDatabase c, const QString& n, const QString& terminal) {
        db::exec(c, QStringLiteral("INSERT INTO Notven (Numnfi, Dtanfi, Codloj, Status, Horven, Terminal) VALUES (?, ?, ?, 1, ?, ?)"),
                 {n, QDate::currentDate().startOfDay(), kStore, QTime::currentTime().toString(QStringLiteral("hh:mm:ss")), terminal});
    };
    // the store's first sale made its counter rows
    header(db(), salesnumbers::NextTerminalNumber(db(), kStore, QStringLiteral("02"), y, 1), QStringLiteral("02"));
    db::Transaction open(db());
    const QString first = salesnumbers::NextTerminalNumber(db(), kStore, QStringLiteral("02"), y, 1);
    header(db(), first, QStringLiteral("02"));
    EXPECT_EQ(first, QStringLiteral("020002"));

    QString second, store;
    bool storeWaited = false;
    ASSERT_EQ(testdb::runOnConnections(m_db->settings(), 1, QStringLiteral("other"),
                                       [&](QSqlDatabase c, int) {
                                           // waiting for the open till fails the statement
                                           db::exec(c, QStringLiteral("SET lock_timeout = '10s'"));
                                           db::Transaction tx(c);
                                           second = salesnumbers::NextTerminalNumber(c, kStore, QStringLiteral("03"), y, 1);
                                           header(c, second, QStringLiteral("03"));
                                           tx.commit();
                                           db::exec(c, QStringLiteral("SET lock_timeout = '300ms'"));
                                           try {
                                               store = salesnumbers::NextStoreNumber(c, kStore, y, 1);
                                           } catch (const db::Error&) {
                                               storeWaited = true;
                                           }
                                       }),
              0);
    EXPECT_EQ(second, QStringLiteral("030001"));
    EXPECT_TRUE(storeWaited) << store.toStdString();
    open.commit();
    // the store's series then follows the day's highest number (030001)
    EXPECT_EQ(salesnumbers::NextStoreNumber(db(), kStore, y, 1), QStringLiteral("030002"));
    EXPECT_EQ(salesnumbers::NextTerminalNumber(db(), kStore, QStringLiteral("02"), y, 1), QStringLiteral("020003"));
}
