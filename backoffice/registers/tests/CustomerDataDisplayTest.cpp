// The customer data display: the last purchase, the averages, the purchase
// frequency and the two grids.

#include "backoffice/registers/TfrmExibeDadosClienteRules.h"
#include "backoffice/testing/BackOfficeFixture.h"

namespace {

using Rules = TfrmExibeDadosClienteRules;
// Money is not a type QVariant knows by itself, so it is wrapped before being bound to a column.
QVariant m(Money v) { return QVariant::fromValue(v); }
// The seeded sales and the customer passed to the form must carry the same code, or the form finds
// no purchases.
const QString customer = QStringLiteral("0100000001");
// A fixed date in place of the clock keeps the day counts and the month boundary the same on every
// run.
const QDate today(2026, 11, 15);

} // namespace

// Builds purchases as a header row from sale and line rows from item. The two belong together
// through number, date and store, so both must be called with the same number and the same days
// ago.
class CustomerDataDisplay : public BackOfficeTest {
protected:
    void sale(const QString& number, int daysAgo, Money value, int cancelled = 0)
    {
        const QDateTime day = today.addDays(-daysAgo).startOfDay();
        insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), number}, {QStringLiteral("Dtanfi"), day}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                             {QStringLiteral("Status"), 1}, {QStringLiteral("Cupom"), 1}, {QStringLiteral("Cancelado"), cancelled},
                                             {QStringLiteral("Codcli"), customer}, {QStringLiteral("Vlrnfi"), m(value)}});
    }
    // The product text serves as code and description, which lets the grid check read it back.
    // Seller 007 is resolved to a name only if the test adds that employee.
    void item(const QString& number, int daysAgo, int line, const QString& product, int quantity)
    {
        insertRow(QStringLiteral("Iteven"), {{QStringLiteral("Numnfi"), number}, {QStringLiteral("DTASAI"), today.addDays(-daysAgo).startOfDay()},
                                             {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Status"), 1}, {QStringLiteral("ITENS"), line},
                                             {QStringLiteral("Codprd"), product}, {QStringLiteral("DESPRD"), product},
                                             {QStringLiteral("Quanti"), m(Money::fromUnits(quantity))}, {QStringLiteral("Codven"), QStringLiteral("007")}});
    }
    // The bonus of 1234567 cents is 12,345.67. It is handed in by the caller and not worked out
    // from sales.
    Rules::Customer input(Rules::View view = Rules::View::Purchases)
    {
        Rules::Customer c;
        c.view = view;
        c.code = customer;
        c.name = QStringLiteral("JOSE");
        c.bonus = Money::fromCents(1234567);
        return c;
    }
};

// Frequency is the age in days of the oldest purchase within ninety days, divided by the number of
// different purchase dates.
TEST_F(CustomerDataDisplay, FrequencyOverTheLastNinetyDays)
{
    // Worked through: 40 / 3 is 13.33 and shows as 13. Two purchases 5 days ago are one date, so 5
    // / 1 = 5; counting both would show 2.
    const struct { std::vector<int> daysAgo; const char* frequency; } cases[] = {
        {{10, 20, 40}, "13 dia(s)"},     // 40 / 3
        {{5, 5}, "5 dia(s)"},            // two purchases on one day are one date
        {{120, 200}, ">90 dia(s)"},      // only older purchases
        {{}, ">90 dia(s)"},
    };
    for (const auto& c : cases) {
        // All cases use one customer and restart at number 000001, so sales of the previous case
        // must go first.
        sql(QStringLiteral("delete from Notven"));
        int n = 0;
        for (int d : c.daysAgo)
            sale(QString::number(++n).rightJustified(6, QLatin1Char('0')), d, Money::fromUnits(10));
        Rules r(nucleo());
        r.FormShow(input(), today);
        EXPECT_EQ(r.labels().frequency, QString::fromLatin1(c.frequency)) << c.frequency;
    }
}

// Checks the empty display first, then a history in which the newest sale is cancelled and must
// not count anywhere.
TEST_F(CustomerDataDisplay, LastPurchaseAveragesAndGrids)
{
    {
        // no purchase: the design texts stay
        Rules r(nucleo());
        r.FormShow(input(), today);
        EXPECT_EQ(r.labels().lastDate, QStringLiteral("  /   /   "));
        EXPECT_EQ(r.labels().lastItems, QStringLiteral("0 item(ns)"));
        // The bonus appears even without a purchase, since it comes with the customer.
        EXPECT_EQ(r.labels().bonus, QStringLiteral("12.345,67"));
        EXPECT_TRUE(r.recentItems().isEmpty());
    }
    insertRow(QStringLiteral("tbFuncionarios"), {{QStringLiteral("Codfun"), QStringLiteral("007")}, {QStringLiteral("Nomabv"), QStringLiteral("CARLA")}});
    // 120 days before 15 November 2026 is 18 July, so this sale counts in the averages but not in
    // the frequency.
    sale(QStringLiteral("000001"), 120, Money::fromUnits(30));   // last month and older than 90 days
    item(QStringLiteral("000001"), 120, 1, QStringLiteral("CANETA"), 1);
    sale(QStringLiteral("000002"), 100, Money::fromUnits(50));   // the greatest number
    item(QStringLiteral("000002"), 100, 1, QStringLiteral("LAPIS"), 2);
    item(QStringLiteral("000002"), 100, 2, QStringLiteral("BORRACHA"), 4);
    // It has both the highest number and the latest date, so it would become the last purchase if
    // cancelled sales were not left out.
    sale(QStringLiteral("000003"), 2, Money::fromUnits(99), 1);  // cancelled
    item(QStringLiteral("000003"), 2, 1, QStringLiteral("CADERNO"), 1);

    Rules r(nucleo());
    r.FormShow(input(), today);
    EXPECT_EQ(r.labels().frequency, QStringLiteral(">90 dia(s)"));
    EXPECT_EQ(r.labels().lastDate, today.addDays(-100).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(r.labels().lastAge, QStringLiteral(" fazem 100 dia(s)"));
    EXPECT_EQ(r.labels().lastValue, QStringLiteral("50,00"));
    // Items count lines and units add quantities: two lines, 2 + 4 = 6 units.
    EXPECT_EQ(r.labels().lastItems, QStringLiteral("2 item(s)"));
    EXPECT_EQ(r.labels().lastUnits, QStringLiteral("6 und(s)"));
    // (30 + 50) / 2 = 40. With the cancelled 99 it would be 59.67.
    EXPECT_EQ(r.labels().averageValue, QStringLiteral("40,00"));
    // 1 + 2 + 4 = 7 units over two sales is 3.5, shown as 3.
    EXPECT_EQ(r.labels().averageUnits, QStringLiteral("3und(s)"));
    // the items of this month or of the last purchase, newest first
    QStringList products;
    for (const QSqlRecord& row : r.recentItems().rows)
        products << row.value(QStringLiteral("DESPRD")).toString();
    EXPECT_EQ(products, (QStringList{QStringLiteral("BORRACHA"), QStringLiteral("LAPIS")}));
    EXPECT_EQ(r.recentItems().value(QStringLiteral("Nomabv")).toString(), QStringLiteral("CARLA"));
    EXPECT_EQ(r.gridTitle(), QStringLiteral("HISTÓRICO DE COMPRAS (Últimos Mês)"));

    insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("951")}, {QStringLiteral("Descri"), QStringLiteral("DINHEIRO")}});
    // 60 paid with 10 change is a payment of 50, the value of sale 000002, whose number, date and
    // store this row repeats.
    insertRow(QStringLiteral("Notven3"), {{QStringLiteral("Numnfi"), QStringLiteral("000002")}, {QStringLiteral("Dtanfi"), today.addDays(-100).startOfDay()},
                                          {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Codope"), QStringLiteral("951")},
                                          {QStringLiteral("Vlrpag"), m(Money::fromUnits(60))}, {QStringLiteral("Troco"), m(Money::fromUnits(10))}});
    // The same object is opened again, and the view inside the customer data decides which grid is
    // filled.
    r.FormShow(input(Rules::View::Payments), today);
    // Stops here unless there is exactly one row, because the checks below read its values.
    ASSERT_EQ(r.payments().count(), 1);
    EXPECT_EQ(Money::fromDb(r.payments().value(QStringLiteral("Pago"))), Money::fromUnits(50));
    EXPECT_EQ(r.payments().value(QStringLiteral("Descri")).toString(), QStringLiteral("DINHEIRO"));
    EXPECT_EQ(r.gridTitle(), QStringLiteral("HISTÓRICO DE PAGAMENTOS DE COMPRAS"));
}
