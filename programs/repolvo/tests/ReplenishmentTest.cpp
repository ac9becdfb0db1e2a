// repolvo's rules: two products of one line, stock in "01", "02" and the
// warehouse "99", an open transfer to "02" and sales of the stores.

#include "core/Db.h"
#include "core/ItemNumber.h"
#include "core/testing/ScriptedResponder.h"
#include "core/testing/TestDatabase.h"
#include "programs/repolvo/Replenishment.h"
#include "schema/CreateDatabase.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Quantities and prices in these tests are written with a decimal comma, as in "2,5".
Money money(const char* text) { return Money::parse(QString::fromLatin1(text)).value(); }

// SetUp runs before each test, so every test starts from the same stock and sales and may transfer
// or mark them without touching another test.
class ReplenishmentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_test = std::make_unique<testdb::TestDatabase>(u"current"_s, [](QSqlDatabase d) { schema::createCurrentDatabase(d); });
        db = m_test->db();
        db::exec(db, u"INSERT INTO Linhas (Codlin, Nomlin, Und) VALUES ('000101', 'CAMISA', 'UN')"_s);
        // Product 000003 hangs on this line through its model. It has 9 in the warehouse, yet the
        // builds below list two rows only, so it must stay out of them.
        db::exec(db, u"INSERT INTO Linhas (Codlin, Nomlin, Und) VALUES ('000102', '*INATIVA', 'UN')"_s);
        db::exec(db, u"INSERT INTO Modelo (CodMod, Codlin, Reffab, Descor) VALUES ('000001', '000101', 'R1', 'AZUL')"_s);
        db::exec(db, u"INSERT INTO Modelo (CodMod, Codlin, Reffab, Descor) VALUES ('000002', '000102', 'R2', 'VERDE')"_s);
        product(u"7890000000011"_s, u"000001"_s, u"000001"_s, u"M"_s);
        product(u"7890000000028"_s, u"000002"_s, u"000001"_s, u"G"_s);
        product(u"7890000000035"_s, u"000003"_s, u"000002"_s, u"U"_s);
        stock(u"000001"_s, u"01"_s, "1");
        stock(u"000001"_s, u"02"_s, "1");
        // With the open transfer of 3, the builds that count transit show 1 + 3 = 4 in "02" and 10
        // - 3 = 7 here; the stock build shows the plain 1 and 10.
        stock(u"000001"_s, u"99"_s, "10");
        stock(u"000002"_s, u"01"_s, "0");
        // Product 000002 gets no stock row for "02" although it sells there, so its request has to
        // come out without one.
        stock(u"000002"_s, u"99"_s, "4");
        stock(u"000003"_s, u"01"_s, "0");
        stock(u"000003"_s, u"99"_s, "9");
        // an open transfer of 3 of the first product to "02"
        document(u"000050"_s, u"99"_s, 2, 0, u"02"_s, today.addDays(-3), u"000001"_s, "3", 'S');
        // sales: "02" 2,5 of the first and 6 of the second, "01" 1 of the first
        document(u"000010"_s, u"02"_s, 1, 1, QString(), yesterday, u"000001"_s, "2,5", 'S');
        // More is sold than the 4 in the warehouse, which separates the build that caps a request
        // at the stock from the one that does not.
        document(u"000011"_s, u"02"_s, 1, 1, QString(), yesterday, u"000002"_s, "6", 'S');
        document(u"000012"_s, u"01"_s, 1, 1, QString(), yesterday, u"000001"_s, "1", 'S');
        // a cancelled sale counts for nothing
        document(u"000013"_s, u"02"_s, 1, 1, QString(), yesterday, u"000002"_s, "5", 'S', true);
    }

    void product(const QString& code, const QString& number, const QString& model, const QString& size)
    {
        db::exec(db, u"INSERT INTO Prodto (Codprd, Cod_Produto, CodMod, Codlin, Codtam) VALUES (?, ?, ?, ?, ?)"_s,
                 {code, number, model, model == u"000001"_s ? u"000101"_s : u"000102"_s, size});
    }
    void stock(const QString& number, const QString& store, const char* qty)
    {
        // The code is looked up by number, so product() has to run before stock() and document()
        // for the same product.
        const QString code = db::scalar(db, u"SELECT Codprd FROM Prodto WHERE Cod_Produto = ?"_s, {number}).toString();
        // The purchase prices, 10 for 000001 and 7,5 for the others, are what the transfer's
        // totals are worked out from; the sale price of 20 enters none of them.
        db::exec(db, u"INSERT INTO Estoq (Codprd, Cod_produto, Codloj, Codlin, Codtam, Atual, PrecoCompra, PrecoVenda)"
                     " VALUES (?, ?, ?, '000101', 'M', ?, ?, ?)"_s,
                 {code, number, store, money(qty).toDb(), money(number == u"000001"_s ? "10" : "7,5").toDb(), money("20").toDb()});
    }
    // Writes a header with a single line. Sales pass status 1, cupom 1 and no destination; the
    // transfer passes status 2 and names the receiving store in dest, which lands in Codcli.
    void document(const QString& numnfi, const QString& store, int status, int cupom, const QString& dest, const QDate& day,
                  const QString& number, const char* qty, char direction, bool cancelled = false)
    {
        const QVariant d = db::bindable(day.startOfDay(), db::engineOf(db));
        // Numnfi, Codloj and Status are repeated in the line below, since these three together tie
        // a line to its header.
        db::exec(db, u"INSERT INTO Notven (Numnfi, Dtanfi, Codloj, Status, Codcli, Cupom, Cancelado, TROCA) VALUES (?, ?, ?, ?, ?, ?, ?, 0)"_s,
                 {numnfi, d, store, status, dest, cupom, cancelled ? 1 : 0});
        const QString code = db::scalar(db, u"SELECT Codprd FROM Prodto WHERE Cod_Produto = ?"_s, {number}).toString();
        db::exec(db, u"INSERT INTO Iteven (Numnfi, Dtasai, Codloj, Status, Itens, Codprd, codigopadrao, Quanti, entsai,"
                     " itemreposto) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"_s,
                 {numnfi, d, store, status, Money::fromUnits(1).toDb(), code, number, money(qty).toDb(), QString(QLatin1Char(direction))});
    }
    int count(const QString& sql, const QVariantList& p = {}) { return db::scalar(db, sql, p).toInt(); }

    // Declared before db, so it is destroyed after it: the handle is let go before the database it
    // points to.
    std::unique_ptr<testdb::TestDatabase> m_test;
    QSqlDatabase db;
    ScopedResponder responder;
    const QDate today = QDate::currentDate();
    // Initialised from today, so it has to stay declared after it.
    const QDate yesterday = today.addDays(-1);
};

TEST_F(ReplenishmentTest, ReposicaoThenTransfer)
{
    repolvo::Replenishment r(db, u"CAIXA01"_s);
    // "02" has sales dated yesterday, while "05" has none and falls back to yesterday, so the two
    // equal answers come by different ways.
    EXPECT_EQ(r.FirstPendingSale(u"02"_s), yesterday);
    EXPECT_EQ(r.FirstPendingSale(u"05"_s), yesterday);
    r.BuildReposicao(u"02"_s, yesterday.addDays(-5), yesterday);
    r.FilterRequests();
    const QList<repolvo::WorkRow> rows = r.Rows();
    // An assertion rather than an expectation, because the lines below index both rows.
    ASSERT_EQ(rows.size(), 2);
    // in transit: 3 added to "02", taken from "99"
    EXPECT_EQ(rows[0].codigo, u"000001"_s);
    // The text is put together from the line's name, the model's reference and colour, and the
    // size.
    EXPECT_EQ(rows[0].produto, u"CAMISA R1 AZUL M"_s);
    // Store indexes start at 0 with "01", so 1 is "02" here and in the checks that follow.
    EXPECT_EQ(rows[0].lj[1], money("4"));
    EXPECT_EQ(rows[0].lj99, money("7"));
    EXPECT_EQ(rows[0].tr[1], money("3"));
    // the sold 2,5 kept fractional; "01" not chosen
    EXPECT_EQ(rows[0].pd[1], money("2,5"));
    EXPECT_EQ(rows[0].pd[0], Money());
    // 6 sold, only 4 in the warehouse
    EXPECT_EQ(rows[1].pd[1], money("4"));
    EXPECT_TRUE(r.ValidateRequests());

    // One note per store that has requests, and only "02" was asked for.
    EXPECT_EQ(r.Transfer(yesterday.addDays(-5), yesterday), 1);
    // 000050 is the fixture's own open transfer and has to be left out to find the new note.
    const auto note = db::fetchOne(db, u"SELECT * FROM Notven WHERE Status = 2 AND Codloj = '99' AND Numnfi <> '000050'"_s);
    ASSERT_TRUE(note.has_value());
    EXPECT_EQ(note->value(u"Codcli"_s).toString(), u"02"_s);
    EXPECT_EQ(note->value(u"Codope"_s).toString(), u"5152"_s);
    EXPECT_EQ(note->value(u"ResponsavelMov"_s).toString(), u"REPOLVO"_s);
    // One past 000050, the highest number among the fixture's documents.
    EXPECT_EQ(note->value(u"Numnfi"_s).toString(), u"000051"_s);
    // 2,5 × 10,00 + 4 × 7,50
    EXPECT_EQ(Money::fromDb(note->value(u"Vlrnfi"_s)), money("55"));
    // Sorted by item number so that items[0] is product 000001 and items[1] is 000002.
    const auto items = db::fetchAll(db, u"SELECT * FROM Iteven WHERE Status = 2 AND Numnfi = '000051' ORDER BY Itens"_s);
    ASSERT_EQ(items.size(), 2);
    // item numbers in the one stored form every reader takes
    EXPECT_EQ(itemnumber::fromDb(items[0].value(u"Itens"_s)), 1);
    EXPECT_EQ(itemnumber::fromDb(items[1].value(u"Itens"_s)), 2);
    EXPECT_EQ(Money::fromDb(items[0].value(u"Quanti"_s)), money("2,5"));
    EXPECT_EQ(items[0].value(u"CodigoPadrao"_s).toString(), u"000001"_s);
    EXPECT_EQ(Money::fromDb(items[1].value(u"PrecoTotal"_s)), money("30"));
    // The lines come to 25 and 30, and the header's total has to agree with their sum.
    Money sum;
    for (const QSqlRecord& i : items)
        sum += Money::fromDb(i.value(u"PrecoTotal"_s));
    EXPECT_EQ(sum, Money::fromDb(note->value(u"Vlrnfi"_s)));
    // the store's sales marked, the other store's not
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Iteven WHERE Status = 1 AND Codloj = '02' AND itemreposto = 1"_s), 3);
    // The three marked lines of "02" are 000010, 000011 and the cancelled 000013: it raises no
    // request but is marked with the rest.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Iteven WHERE Status = 1 AND Codloj = '01' AND itemreposto = 1"_s), 0);
    // The transfer empties the work rows, so the same requests cannot be written twice.
    EXPECT_EQ(r.RowCount(), 0);

    // built again: nothing pending for "02"; the new transfer counts in transit
    r.BuildReposicao(u"02"_s, yesterday.addDays(-5), yesterday);
    EXPECT_EQ(r.RowCount(), 0);
    r.BuildDistribuicao();
    const QList<repolvo::WorkRow> dist = r.Rows();
    ASSERT_EQ(dist.size(), 2);
    // The fixture's 3 and the new 2,5 are both on their way: 5,5 in transit, which leaves 10 - 5,5
    // = 4,5 in the warehouse.
    EXPECT_EQ(dist[0].tr[1], money("5,5"));
    EXPECT_EQ(dist[0].lj99, money("4,5"));
}

TEST_F(ReplenishmentTest, DistribuicaoRequestsOneNotePerStoreAndValidation)
{
    repolvo::Replenishment r(db, u"CAIXA01"_s);
    r.BuildDistribuicao();
    ASSERT_EQ(r.RowCount(), 2);
    // a second build keeps the rows the user works on
    r.SetRequest(1, 0, money("2"));
    r.BuildDistribuicao();
    // SetRequest takes the row's sequence number, counted from 1, and a store index counted from
    // 0, so (1, 0) is read back as Rows()[0].pd[0].
    EXPECT_EQ(r.Rows()[0].pd[0], money("2"));
    // another workstation has rows of its own
    repolvo::Replenishment other(db, u"CAIXA02"_s);
    EXPECT_EQ(other.RowCount(), 0);

    // Together with the 2 for "01" this asks for 10. The stock on record is also 10, but 3 are in
    // transit, so only 7 can be given and the request is refused.
    r.SetRequest(1, 2, money("8"));
    EXPECT_EQ(r.Rows()[0].ttpd(), money("10"));
    EXPECT_FALSE(r.ValidateRequests());
    EXPECT_TRUE(responder->lastText().startsWith(repolvo::texts::ExceedsStock + u"\n Código: 000001\nProduto: CAMISA"_s));
    // Now 2 + 1 = 3 against 7 for the first product, and 1,5 against 4 for the second.
    r.SetRequest(1, 2, money("1"));
    r.SetRequest(2, 2, money("1,5"));
    EXPECT_TRUE(r.ValidateRequests());
    // Two stores have requests, "01" and "03", hence two notes; the one for "03" holds both
    // products.
    EXPECT_EQ(r.Transfer(today, today), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Notven WHERE Status = 2 AND Codloj = '99' AND Codcli = '03'"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Iteven I JOIN Notven N ON N.Numnfi = I.Numnfi AND N.Codloj = I.Codloj"
                    " AND N.Status = I.Status WHERE N.Status = 2 AND N.Codcli = '03'"_s),
              2);
    // distribution marks no sales
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Iteven WHERE Status = 1 AND itemreposto = 1"_s), 0);
}

// These two builds only inform: they show what was sold or what is in stock, and nothing is
// transferred from them.
TEST_F(ReplenishmentTest, ComprasEstoqueAndSheet)
{
    repolvo::Replenishment r(db, u"CAIXA01"_s);
    r.BuildCompras(yesterday.addDays(-5), yesterday);
    r.FilterRequests();
    QList<repolvo::WorkRow> rows = r.Rows();
    ASSERT_EQ(rows.size(), 2);
    // Purchases take the sales of all stores at once, so "01" appears beside "02".
    EXPECT_EQ(rows[0].pd[0], money("1"));
    EXPECT_EQ(rows[0].pd[1], money("2,5"));
    // Not capped at the warehouse's 4, unlike the replenishment. The cancelled sale of 5 is left
    // out, or this would be 11.
    EXPECT_EQ(rows[1].pd[1], money("6"));
    // no transit in the stock build
    r.BuildEstoque();
    rows = r.Rows();
    EXPECT_EQ(rows[0].lj[1], money("1"));
    EXPECT_EQ(rows[0].lj99, money("10"));
    // The total takes in the warehouse: 1 + 1 + 10.
    EXPECT_EQ(rows[0].ttlj(), money("12"));
    QTemporaryDir dir;
    EXPECT_TRUE(r.ExportSheet(dir.filePath(u"Estoque_Geral.xlsx"_s)));
    EXPECT_TRUE(QFileInfo(dir.filePath(u"Estoque_Geral.xlsx"_s)).size() > 0);
}

} // namespace
