// The receivable updates of the first start of the day.

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/Money.h"

// Checks the arithmetic alone, value x rate / divisor, without a database. The cases sit on and
// just beside half a cent, where a wrong rounding rule would show.
TEST(ReceivableRates, RoundToCentsHalfAwayFromZero)
{
    // fromRaw counts in ten-thousandths: fromRaw(1000) is a rate of 0.1 and fromRaw(18000) one of
    // 1.8.
    struct Case {
        Money value, rate;
        int64_t divisor;
        Money expected;
    } cases[] = {
        // 100.00 x 3 / 3000 = 0.10
        {Money::fromUnits(100), Money::fromUnits(3), 3000, Money::fromCents(10)},
        // 150.00 x 0.1 / 3000 = 0.005 -> 0.01; 149.99 x 0.1 / 3000 = 0.0049997 -> 0.00
        {Money::fromUnits(150), Money::fromRaw(1000), 3000, Money::fromCents(1)},
        {Money::fromCents(14999), Money::fromRaw(1000), 3000, Money()},
        // 150.00 x 2% / 100 = 3.00
        {Money::fromUnits(150), Money::fromUnits(2), 100, Money::fromUnits(3)},
        // 0.25 x 2% / 100 = 0.005 -> 0.01 (half away from zero)
        {Money::fromCents(25), Money::fromUnits(2), 100, Money::fromCents(1)},
        // 0.25 x 1.8% / 100 = 0.0045 -> 0.00
        {Money::fromCents(25), Money::fromRaw(18000), 100, Money()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TdmFinanceiro::RateOf(c.value, c.rate, c.divisor), c.expected) << c.value.toDecimalString().toStdString();
}

using Receivables = BackOfficeTest;

// Five instalments, one for each situation the two updates tell apart, are charged in one run and
// then compared column by column.
TEST_F(Receivables, DaysLateInterestFineAndBalance)
{
    // Taken once, so that all due dates and receipts are counted from the same day.
    const QDate today = QDate::currentDate();
    auto m = [](Money v) { return QVariant::fromValue(v); };
    // Whether interest is charged hangs on the kind, reached from tbContas00 through Operac's
    // CODTIP. T1 leads to a kind with calcularJuros 1, T2 to one with 0.
    insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), QStringLiteral("CR")}, {QStringLiteral("calcularJuros"), 1}});
    insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), QStringLiteral("CH")}, {QStringLiteral("calcularJuros"), 0}});
    insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("01")}, {QStringLiteral("CODTIP"), QStringLiteral("CR")}});
    insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("02")}, {QStringLiteral("CODTIP"), QStringLiteral("CH")}});
    insertRow(QStringLiteral("tbContas00"), {{QStringLiteral("idxcr0"), 1}, {QStringLiteral("Numtit"), QStringLiteral("T1")}, {QStringLiteral("Codope"), QStringLiteral("01")}});
    insertRow(QStringLiteral("tbContas00"), {{QStringLiteral("idxcr0"), 2}, {QStringLiteral("Numtit"), QStringLiteral("T2")}, {QStringLiteral("Codope"), QStringLiteral("02")}});
    // DiasAtrazo and Saldo are left out of the insert, so the values compared below come from the
    // updates and not from the test's own data.
    const QString ins = QStringLiteral("insert into tbContas01 (idxcr1, idxcr0, Numtit, Venc, Dtapag, Status, Valor, Desconto, "
                                       "TotJuros, Protesto, Vlrpag) values (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?)");
    // 1: open, unpaid, 10 days late, interest-bearing kind
    sql(ins, {1, 1, QStringLiteral("T1"), QDateTime(today.addDays(-10), QTime(0, 0)), QVariant(), 0, m(Money::fromUnits(3000)), m(Money())});
    // 2: open, unpaid, 10 days late, kind without interest
    sql(ins, {2, 2, QStringLiteral("T2"), QDateTime(today.addDays(-10), QTime(0, 0)), QVariant(), 0, m(Money::fromUnits(3000)), m(Money())});
    // 3: open, part-paid 4 days ago, after the due date of 20 days ago
    sql(ins, {3, 1, QStringLiteral("T1"), QDateTime(today.addDays(-20), QTime(0, 0)), QDateTime(today.addDays(-4), QTime(0, 0)), 0,
              m(Money::fromUnits(100)), m(Money::fromUnits(40))});
    // 4: settled 3 days after the due date
    sql(ins, {4, 1, QStringLiteral("T1"), QDateTime(today.addDays(-30), QTime(0, 0)), QDateTime(today.addDays(-27), QTime(0, 0)), 1,
              m(Money::fromUnits(100)), m(Money::fromUnits(100))});
    // 5: open, not due yet
    sql(ins, {5, 1, QStringLiteral("T1"), QDateTime(today.addDays(5), QTime(0, 0)), QVariant(), 0, m(Money::fromUnits(50)), m(Money())});

    // The rate of 3 feeds the daily interest and the rate of 2 the fine. Both are stored before
    // the updates that use them run.
    setParameter(QStringLiteral("WJXTaxaPadraoparaRecebimentos"), m(Money::fromUnits(3)));
    setParameter(QStringLiteral("WJXTaxaMultaParaRecebimentos"), m(Money::fromUnits(2)));
    TdmFinanceiro fin(nucleo());
    // The days late come first, because the charges are worked out from them: ten days at 3.00
    // make the 30.00 expected below.
    fin.UpdateAllDaysLate();
    fin.UpdateReceivableCharges();

    const auto rows = db::fetchAll(db(), QStringLiteral("select idxcr1, DiasAtrazo, TotJuros, Protesto, Saldo from tbContas01 order by idxcr1"));
    // Stops the test if a row is lacking, as the two helpers below index the rows unchecked.
    ASSERT_EQ(rows.size(), 5);
    // The index is the position from zero, so days(0) belongs to instalment 1 and days(4) to
    // instalment 5.
    auto days = [&](int i) { return rows[i].value(1).toInt(); };
    auto money = [&](int i, int col) { return Money::fromDb(rows[i].value(col)); };
    EXPECT_EQ(days(0), 10);
    EXPECT_EQ(days(1), 10);
    // The due date is 20 days back, but a receipt came in 4 days ago, and the count starts again
    // from there.
    EXPECT_EQ(days(2), 4);    // from the last receipt
    // Due 30 days ago and paid 27 days ago gives 3. Being settled, it no longer grows with today's
    // date.
    EXPECT_EQ(days(3), 3);    // due date to receipt
    EXPECT_EQ(days(4), -5);   // not due yet
    // 3000.00 x 3 / 3000 = 3.00 a day, 10 days
    EXPECT_EQ(money(0, 2), Money::fromUnits(30));
    EXPECT_EQ(money(1, 2), Money());               // its kind charges no interest
    // 3000.00 x 2 / 100 = 60.00, charged once and not per day.
    EXPECT_EQ(money(0, 3), Money::fromUnits(60));  // 2% fine
    // The fine does not look at calcularJuros: the kind that is free of interest pays the same
    // 60.00.
    EXPECT_EQ(money(1, 3), Money::fromUnits(60));
    // 3000.00 + 30.00 interest + 60.00 fine.
    EXPECT_EQ(money(0, 4), Money::fromUnits(3090));
    // 3000.00 + 60.00 fine, with no interest to add.
    EXPECT_EQ(money(1, 4), Money::fromUnits(3060));
    EXPECT_EQ(money(2, 2), Money());               // part-paid: never charged here
    EXPECT_EQ(money(4, 3), Money());               // not late
    // The balance is written for an instalment without charges too, here as its plain value.
    EXPECT_EQ(money(4, 4), Money::fromUnits(50));
}
