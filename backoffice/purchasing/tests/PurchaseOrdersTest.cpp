// Purchase orders on each engine: the numbering across years, the chained
// discounts, the line totals, the suggestion lists' proposals and the
// listing's terms, due dates and monthly buckets.

#include "backoffice/purchasing/PurchaseOrders.h"
#include "backoffice/sales/Tdmpedidos.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/Money.h"

#include <stdexcept>

using namespace Qt::StringLiterals;
namespace po = purchaseorders;

namespace {
Money units(qint64 n) { return Money::fromUnits(n); }
// The text has to be a well-formed decimal with a point, such as "2.50", because the parsed result
// is dereferenced directly.
Money dec(const char* t) { return *Money::parseSql(QString::fromLatin1(t)); }
QVariant m(qint64 n) { return Money::fromUnits(n).toDb(); }
} // namespace

TEST(PurchaseOrderRules, NumberDiscountsAndLines)
{
    EXPECT_EQ(po::NextOrderNumber(QString(), 2024), u"000001/24"_s);
    // The sequence runs on across the year and just the suffix changes, 000123/24 to 000124/25. A
    // last number that can't be read, like an empty one, starts again at 000001.
    EXPECT_EQ(po::NextOrderNumber(u"000123/24"_s, 2025), u"000124/25"_s);
    EXPECT_EQ(po::NextOrderNumber(u"ABC"_s, 2025), u"000001/25"_s);

    // Each discount is taken from what the one before has left: 100,00 of 1000,00, then 90,00 of
    // 900,00, then 81,00 of 810,00, leaving 729,00. Taking 30 % at once would leave 700,00.
    const po::Totals p = po::FromPercentages(units(1000), Money(), units(10), units(10), units(10));
    EXPECT_EQ(p.discount1, units(100));
    EXPECT_EQ(p.discount2, units(90));
    EXPECT_EQ(p.discount3, units(81));   // 10 % of 810,00
    EXPECT_EQ(p.total, units(729));
    // The way back from values to percentages uses the same shrinking bases, so 90,00 of 900,00 is
    // again 10 %. The freight of 50,00 is 5 % of the table value and is added: 1000,00 + 50,00 -
    // 271,00 = 779,00.
    const po::Totals v = po::FromValues(units(1000), units(50), units(100), units(90), units(81));
    EXPECT_EQ(v.freightPct, units(5));
    EXPECT_EQ(v.discount1Pct, units(10));
    EXPECT_EQ(v.discount2Pct, units(10));
    EXPECT_EQ(v.discount3Pct, units(10));
    EXPECT_EQ(v.total, units(779));
    // an empty order has no percentages
    EXPECT_EQ(po::FromValues(Money(), units(5), Money(), Money(), Money()).freightPct, Money());

    // 3 x 10,00 = 30,00, less 10 %, is 27,00.
    EXPECT_EQ(po::LineTotal(units(3), units(10), units(10)), units(27));
}

TEST(PurchaseOrderRules, TermsDueDatesAndBuckets)
{
    // The terms are texts with the days counted from the order date. The closing "0" is an unused
    // term: it appears neither in the text nor among the instalments.
    po::ListedOrder o{u"000001/24"_s, QDate(2024, 3, 10), units(900), {u"30"_s, u"60"_s, u"90"_s, u"0"_s}};
    EXPECT_EQ(po::TermsText(o), u"30 - 60 - 90   09/04/2024 - 09/05/2024 - 08/06/2024"_s);
    QList<QPair<QString, Money>> buckets;
    po::AddInstalments(o, buckets);
    // 900,00 is split over the three terms in use, 300,00 each, and filed under the month of its
    // due date rather than that of the order.
    ASSERT_EQ(buckets.size(), 3);
    EXPECT_EQ(buckets[0], (QPair<QString, Money>{u"04/24"_s, units(300)}));
    EXPECT_EQ(buckets[1], (QPair<QString, Money>{u"05/24"_s, units(300)}));
    EXPECT_EQ(buckets[2], (QPair<QString, Money>{u"06/24"_s, units(300)}));
    // a second order adds into the same month
    po::ListedOrder second{u"000002/24"_s, QDate(2024, 3, 20), units(100), {u"30"_s}};
    // 20/03 plus 30 days is 19/04, so the 100,00 joins the 300,00 already in 04/24. The list is
    // added to and not rebuilt, so the caller has to start a listing with an empty one.
    po::AddInstalments(second, buckets);
    EXPECT_EQ(buckets[0].second, units(400));
    // no first term: the whole value in 00/00, later terms ignored
    po::ListedOrder none{u"000003/24"_s, QDate(2024, 3, 20), units(70), {u"0"_s, u"30"_s}};
    EXPECT_TRUE(po::TermsText(none).isEmpty());
    po::AddInstalments(none, buckets);
    EXPECT_EQ(buckets.last(), (QPair<QString, Money>{u"00/00"_s, units(70)}));
    // six terms: the first five only
    po::ListedOrder six{u"000004/24"_s, QDate(2024, 1, 1), units(500), {u"10"_s, u"20"_s, u"30"_s, u"40"_s, u"50"_s, u"60"_s}};
    QList<QPair<QString, Money>> b6;
    // The value is divided by the five terms that are kept, 100,00 each. Dividing by six and then
    // dropping the last would lose a sixth of the order.
    po::AddInstalments(six, b6);
    Money sum;
    for (const auto& b : b6)
        sum += b.second;
    EXPECT_EQ(sum, units(500));
    // Five dates of two slashes each make 10; a sixth date would make 12.
    EXPECT_EQ(po::TermsText(six).count(u'/'), 10);
    po::ListedOrder bad{u"000005/24"_s, QDate(2024, 1, 1), units(1), {u"3X"_s}};
    // A term that is no number stops the listing instead of passing for zero, which would quietly
    // move the order to 00/00.
    EXPECT_THROW(po::TermsText(bad), std::runtime_error);
}

// Seeds one product, 000001, with the rows it refers to: line, model, brand, manufacturer, group
// and segment, besides the company and the distributor the orders name. Stock and sales are left
// to the tests, which add them with stockOf() and sale() because the proposals depend on them.
class PurchaseOrdersDb : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA UM"_s}});
        insertRow(u"tbDistribuidor"_s, {{u"Codforn"_s, u"000001"_s}, {u"Razsoc"_s, u"ATACADO"_s}});
        insertRow(u"Fornecedor"_s, {{u"Codforn"_s, u"F1"_s}, {u"Razsoc"_s, u"FABRICA"_s}});
        insertRow(u"Marcas"_s, {{u"Codmar"_s, u"01"_s}, {u"Descri"_s, u"ACME"_s}, {u"Codforn"_s, u"F1"_s}});
        insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"01"_s}, {u"Desgrp"_s, u"SETOR"_s}});
        insertRow(u"Segmento"_s, {{u"Codseg"_s, u"01"_s}, {u"Nomseg"_s, u"DEPTO"_s}});
        insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000001"_s}, {u"Nomlin"_s, u"CANETA"_s}, {u"Reffab"_s, u"AZ"_s}, {u"Codmar"_s, u"01"_s},
                                {u"Codgrp"_s, u"01"_s}, {u"Codseg"_s, u"01"_s}, {u"Und"_s, u"UN"_s}});
        insertRow(u"Modelo"_s, {{u"Codmod"_s, u"000001"_s}, {u"Codlin"_s, u"000001"_s}, {u"Reffab"_s, u"AZ"_s}});
        insertRow(u"Prodto"_s, {{u"Codprd"_s, u"000001"_s}, {u"Cod_Produto"_s, u"000001"_s}, {u"Codlin"_s, u"000001"_s},
                                {u"CodMod"_s, u"000001"_s}});
    }
    void stockOf(qint64 atual)
    {
        // The old row goes first, so a test can call this repeatedly and there is still a single
        // stock row. The purchase cost of 1,50 is what the suggestion later proposes as cost.
        sql(u"DELETE FROM Estoq"_s);
        insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, u"000001"_s}, {u"Cod_Produto"_s, u"000001"_s}, {u"Codlin"_s, u"000001"_s},
                               {u"Atual"_s, m(atual)}, {u"PrecoCompra"_s, dec("1.50").toDb()}});
    }
    // Writes the header and its line with the same number, store, date, status and customer. The
    // cancellation is marked on the header alone, so a query on sold quantities has to look there
    // as well.
    void sale(const QString& number, const QDate& day, qint64 q, int cancelled = 0)
    {
        insertRow(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, day.startOfDay()}, {u"Status"_s, 1},
                                {u"Codcli"_s, u"C"_s}, {u"Cupom"_s, 1}, {u"Cancelado"_s, cancelled}});
        insertRow(u"Iteven"_s, {{u"Numnfi"_s, number}, {u"Codloj"_s, u"01"_s}, {u"DTASAI"_s, day.startOfDay()}, {u"Status"_s, 1},
                                {u"Codcli"_s, u"C"_s}, {u"ITENS"_s, m(1)}, {u"Codprd"_s, u"000001"_s}, {u"Quanti"_s, m(q)},
                                {u"Pedido"_s, 0}});
    }
    po::Header header(const QString& number)
    {
        po::Header h;
        h.number = number;
        h.date = h.expected = QDate(2025, 3, 10);
        h.company = u"0001"_s;
        h.supplier = u"000001"_s;
        return h;
    }
};

TEST_F(PurchaseOrdersDb, SaveNumberLinesAndDelete)
{
    po::PurchaseOrders o(nucleo());
    EXPECT_EQ(o.NewNumber(QDate(2024, 5, 1)), u"000001/24"_s);
    po::Header h = header(u"000123/24"_s);
    h.freight = units(50);
    // An empty second argument saves a new order; the later save passes the order's own number and
    // changes the stored one.
    o.Save(h, QString(), u"ANA"_s);
    EXPECT_EQ(o.NewNumber(QDate(2025, 1, 2)), u"000124/25"_s);
    o.AddLine(h, {u"000001"_s, u"CANETA AZ ACME"_s, u"AZ"_s, units(4), dec("2.50")});
    o.AddLine(h, {u"000001"_s, u"CANETA AZ ACME"_s, u"AZ"_s, units(2), units(5)});
    h.discount1 = units(2);
    // 4 x 2,50 + 2 x 5,00 = 20,00, plus 50,00 freight, less 2,00 discount, is 68,00. The table
    // value is taken from the stored lines, so the lines have to be added before this save.
    const po::Totals t = o.Save(h, h.number, u"ANA"_s);
    EXPECT_EQ(t.table, units(20));
    EXPECT_EQ(t.total, units(68));
    const auto head = o.ReadHeader(h.number);
    ASSERT_TRUE(head);
    // Numite counts the lines, Qtdite adds their quantities, 4 + 2 = 6.
    EXPECT_EQ(head->value(u"Numite"_s).toInt(), 2);
    EXPECT_EQ(head->value(u"Qtdite"_s).toInt(), 6);
    EXPECT_EQ(Money::fromDb(head->value(u"Vlrped"_s)), units(68));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao LIKE 'Alt. Pedido de Compra - Pedido:000123/24;%'"_s).toInt(), 1);
    // the lines show the store's stock columns
    stockOf(7);
    const auto lines = o.Lines(h.number);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(Money::fromDb(lines[0].value(u"Atual"_s)), units(7));
    // a size-grid line: sizes 2, 3 and 1 at 100,00
    std::array<QString, 20> sizes;
    sizes.fill(u"0"_s);
    sizes[0] = u"2"_s;
    sizes[1] = u"3"_s;
    sizes[2] = u"1"_s;
    // Item 0 asks for a new line and the return value is the number it received. Passing 3 in the
    // second call rewrites that line instead of adding a fourth.
    EXPECT_EQ(o.SaveSizeLine(h, 0, u"REF"_s, {u"PRETO"_s}, u"001"_s, units(100), Money(), sizes), 3);
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrcTotal FROM tbPedidos02 WHERE Item = 3"_s)), units(600));
    EXPECT_EQ(Money::fromDb(value(u"SELECT Qtdped FROM tbPedidos02 WHERE Item = 3"_s)), units(6));
    // half a pair is kept: 2,5 at 10,00 is 25,00, not 3 and 30,00
    sizes.fill(u"0"_s);
    sizes[0] = u"1,5"_s;
    sizes[1] = u"1"_s;
    EXPECT_EQ(o.SaveSizeLine(h, 3, u"REF"_s, {u"PRETO"_s}, u"001"_s, units(10), Money(), sizes), 3);
    EXPECT_EQ(Money::fromDb(value(u"SELECT Qtdped FROM tbPedidos02 WHERE Item = 3"_s)), Money::fromRatio(5, 2));
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrcTotal FROM tbPedidos02 WHERE Item = 3"_s)), units(25));
    o.DeleteLine(h.number, 1);
    o.Renumber(h.number);
    EXPECT_EQ(value(u"SELECT MAX(Item) FROM tbPedidos02"_s).toInt(), 2);
    // "ATA" is a part of the distributor's name ATACADO, and the order date of 10/03 lies within
    // the period.
    EXPECT_EQ(o.List(QDate(2025, 3, 1), QDate(2025, 3, 31), u"ATA"_s, QString(), u"ORDER BY P1.Numped"_s).size(), 1);
    EXPECT_TRUE(o.List(QDate(2025, 3, 1), QDate(2025, 3, 31), u"OUTRO"_s, QString(), u"ORDER BY P1.Numped"_s).isEmpty());
    o.DeleteOrder(h.number, u"ANA"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbPedidos02"_s).toInt(), 0);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbPedidos01"_s).toInt(), 0);
}

TEST_F(PurchaseOrdersDb, SuggestionAndReplenishmentProposals)
{
    po::PurchaseOrders o(nucleo());
    const QDate from(2025, 3, 1), to(2025, 3, 31);
    sale(u"000001"_s, QDate(2025, 3, 5), 7);
    sale(u"000002"_s, QDate(2025, 3, 20), 5);
    sale(u"000003"_s, QDate(2025, 3, 21), 9, 1);   // cancelled
    sale(u"000004"_s, QDate(2025, 4, 2), 9);       // outside the period
    po::PurchaseOrders::Filter f;
    f.from = from;
    f.to = to;
    // daysTo leaves out the first day, 30 for March, so one is added. With period and coverage
    // both at 31, the need to cover equals the quantity sold in the period.
    f.period = f.coverage = int(from.daysTo(to)) + 1;
    EXPECT_EQ(f.coverage, 31);
    stockOf(5);
    const auto suggestion = o.Suggestion(u"0001"_s, f);
    ASSERT_EQ(suggestion.size(), 1);
    // 7 + 5 sold, less 5 in stock, is 7. The cancelled sale and the one in April have 9 each and
    // would show in the figure if they were counted.
    EXPECT_EQ(suggestion[0].quantity, units(7));
    EXPECT_EQ(suggestion[0].cost, dec("1.50"));
    // the figures behind the proposals, which the lists show
    EXPECT_EQ(suggestion[0].code, u"000001"_s);
    EXPECT_EQ(suggestion[0].sold, units(12));
    EXPECT_EQ(suggestion[0].stock, units(5));
    const auto replenishment = o.Replenishment(u"0001"_s, f);
    ASSERT_EQ(replenishment.size(), 1);
    // The replenishment proposes the full 12 sold and does not take off the 5 in stock, unlike the
    // suggestion.
    EXPECT_EQ(replenishment[0].quantity, units(12));
    EXPECT_EQ(replenishment[0].sold, units(12));
    EXPECT_EQ(replenishment[0].stock, units(5));
    stockOf(15);
    // With 15 in stock against 12 sold the product stays on the list with a quantity of zero, not
    // -3.
    EXPECT_EQ(o.Suggestion(u"0001"_s, f)[0].quantity, Money());
    f.maximumStock = Money();
    EXPECT_TRUE(o.Replenishment(u"0001"_s, f).isEmpty());
    stockOf(0);
    const auto zero = o.ZeroStock(u"0001"_s, {});
    ASSERT_EQ(zero.size(), 1);
    // Nothing is worked out from sales here: a product without stock is proposed with a quantity
    // of 1.
    EXPECT_EQ(zero[0].quantity, units(1));
    // a line from a list: cost x quantity
    po::Header h = header(u"000001/25"_s);
    o.Save(h, QString(), u"ANA"_s);
    // The proposal was read while the stock was 5 and keeps its 7 units: 7 x 1,50 = 10,50.
    o.AddLine(h, suggestion[0]);
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrcTotal FROM tbPedidos02"_s)), dec("10.50"));
    // shortages: an inactive description is never listed; a dismissed one leaves
    insertRow(u"tbFaltas02"_s, {{u"Codprd"_s, u"000001"_s}, {u"Desprd"_s, u"CANETA"_s}, {u"Codemp"_s, u"0001"_s}, {u"Quanti"_s, m(3)},
                                {u"Prccus"_s, m(2)}, {u"Pedido"_s, 0}, {u"DtaFalta"_s, QDate(2025, 3, 2).startOfDay()}});
    insertRow(u"tbFaltas02"_s, {{u"Codprd"_s, u"000002"_s}, {u"Desprd"_s, u"*VELHO"_s}, {u"Codemp"_s, u"0001"_s}, {u"Quanti"_s, m(1)},
                                {u"Pedido"_s, 0}, {u"DtaFalta"_s, QDate(2025, 3, 2).startOfDay()}});
    const auto shortages = o.Shortages(u"0001"_s, QString(), QString());
    ASSERT_EQ(shortages.size(), 1);
    EXPECT_EQ(shortages[0].quantity, units(3));
    EXPECT_TRUE(o.DismissShortage(u"0001"_s, shortages[0]));
    EXPECT_TRUE(o.Shortages(u"0001"_s, QString(), QString()).isEmpty());
}

TEST_F(PurchaseOrdersDb, SummaryWorkTableHoldsTheBuckets)
{
    Tdmpedidos dm(nucleo());
    QList<QPair<QString, Money>> buckets;
    po::AddInstalments({u"000001/24"_s, QDate(2024, 3, 10), units(900), {u"30"_s, u"60"_s, u"90"_s}}, buckets);
    po::WriteSummary(dm, buckets);
    ASSERT_EQ(dm.ReadPurchaseOrderSummary(), 3);
    const auto& rows = dm.tbResumoPedidoCompra().rows;
    // Seq puts the year before the month, 04/24 as 2404, so that sorting it as text keeps the
    // months in order across a change of year, which Mes could not do.
    EXPECT_EQ(rows[0].value(u"Seq"_s).toString(), u"2404"_s);
    EXPECT_EQ(rows[2].value(u"Mes"_s).toString(), u"06/24"_s);
    EXPECT_EQ(Money::fromDb(rows[1].value(u"Valor"_s)), units(300));
}
