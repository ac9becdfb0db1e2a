// A database made at build 420 (the catalogue of that build, its narrower
// columns and rows of the kind such databases hold) upgraded to the current
// build by the updater's whole run.

#include "core/Db.h"
#include "core/Money.h"
#include "core/testing/TestDatabase.h"
#include "schema/Catalogue.h"
#include "schema/CreateDatabase.h"
#include "schema/SchemaOps.h"
#include "schema/TdmAtualiza2.h"
#include "schema/tests/OldBuildFixtures.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace schema;
using namespace oldbuilds;

namespace {

// Runs the updater over a database filled by fillBuild420 and checks rows, columns, keys and log
// with plain SQL. Each test gets its own old database, so none sees what another has upgraded;
// three of them call runUpdate and the last looks at the fixture as it was filled. Expected values
// are tied to the rows of that fixture and change with them. The log that runUpdate returns is
// part of the result: differences the run reports instead of repairing are looked up there.
class Build420Upgrade : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_test = std::make_unique<testdb::TestDatabase>(u"build-420-fixture"_s, fillBuild420);
        db = m_test->db();
    }
    void TearDown() override
    {
        // Releases the shared connection handle before the object it came from.
        db = QSqlDatabase();
        m_test.reset();
    }
    QVariant value(const QString& sql, const QVariantList& p = {}) { return db::scalar(db, sql, p); }

    // The run rewrites values on purpose, such as codes that lose their blanks, so old and
    // upgraded databases are compared by totals(). contents() serves to compare two states after
    // the upgrade. Joined into one string, a mismatch shows both sides whole.
    QString totals() { return oldbuilds::totals(db).join(u"\n"_s); }
    QString contents() { return oldbuilds::contents(db).join(u"\n"_s); }

    std::unique_ptr<testdb::TestDatabase> m_test;
    QSqlDatabase db;
};

TEST_F(Build420Upgrade, KeepsEveryRowAndCompletesTheOldOnes)
{
    // Has to be taken before runUpdate; it is the only record of the old state and is used again
    // after the second run.
    const QString before = totals();
    const QStringList log = runUpdate(db);
    EXPECT_EQ(totals(), before);
    EXPECT_EQ(value(u"SELECT sprintAtualizacao FROM tbVersaoSistema"_s).toInt(), 15);

    // every movement has a number of its own, counted on from the highest
    EXPECT_EQ(value(u"SELECT COUNT(DISTINCT ID_Mov) FROM tbMovEstoq"_s).toInt(), 5);
    // Together with the count this pins the numbering: five different numbers, none above 12.
    EXPECT_EQ(value(u"SELECT MAX(ID_Mov) FROM tbMovEstoq"_s).toInt(), 12);
    // This movement had its number and keeps it. The statements further down address it as ID_Mov
    // 7.
    EXPECT_EQ(value(u"SELECT ID_Mov FROM tbMovEstoq WHERE Codprd = 'P1' AND Quanti = ?"_s, {m(5)}).toInt(), 7);
    // The row is found by its note, because company, date and product number are the very values
    // under test.
    EXPECT_EQ(value(u"SELECT Codemp FROM tbMovEstoq WHERE ObsDoc = 'sem empresa'"_s).toString(), u"0001"_s);
    EXPECT_FALSE(value(u"SELECT Dtamov FROM tbMovEstoq WHERE ObsDoc = 'sem empresa'"_s).isNull());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbMovEstoq WHERE Cod_Produto IS NULL"_s).toInt(), 0);
    EXPECT_EQ(value(u"SELECT Cod_Produto FROM tbMovEstoq WHERE ObsDoc = 'sem empresa'"_s).toString(), u"20"_s);
    // A key can stand only over values that are unique and not null, so it depends on the
    // numbering checked above.
    EXPECT_TRUE(ops::HasKeyConstraint(db, u"P"_s, u"tbMovEstoq"_s));

    // uncoded accounts take the next codes in the order of their accounts;
    // the coded keep theirs and every entry still finds its account
    EXPECT_EQ(value(u"SELECT Codigo FROM tbPlanoContas WHERE Conta = '2.01'"_s).toString(), u"000013"_s);
    EXPECT_EQ(value(u"SELECT Codigo FROM tbPlanoContas WHERE Conta = '2.02'"_s).toString(), u"000014"_s);
    // Numbers run on without a gap and padded to six digits: 2.01 takes 000013, 2.02 takes 000014,
    // 3.01 takes 000015.
    EXPECT_EQ(value(u"SELECT Codigo FROM tbPlanoContas WHERE Conta = '3.01'"_s).toString(), u"000015"_s);
    EXPECT_EQ(value(u"SELECT CD FROM tbPlanoContas WHERE Conta = '3.01'"_s).toString(), u"C"_s);
    // The inner join drops an entry whose account code is not found and repeats one whose code
    // occurs twice, so either would move the count away from 4.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbContas00 c JOIN tbPlanoContas p ON p.Codigo = c.PlanoConta"_s).toInt(), 4);
    EXPECT_TRUE(ops::HasKeyConstraint(db, u"P"_s, u"tbPlanoContas"_s));

    // a recorded payment stays as it was, and the difference is reported
    EXPECT_EQ(Money::fromDb(value(u"SELECT Vlrpag FROM tbContas01 WHERE idxcr1 = 1"_s)), Money::fromUnits(90));
    EXPECT_EQ(Money::fromDb(value(u"SELECT Vlrpag FROM tbContas01 WHERE idxcr1 = 2"_s)), Money::fromUnits(90));
    // filter() keeps the lines that contain the phrase. The closing parenthesis in the searched
    // text keeps "idxcr1 1" from matching a number such as 10 or 12.
    EXPECT_TRUE(log.filter(u"valor pago diferente"_s).join(u""_s).contains(u"(idxcr1 1)"_s)) << log.join(u'\n').toStdString();

    // the widened columns hold what did not fit before
    const QString ip = u"192.168.100.200:5432"_s;   // 20 characters
    const QString longName = QString(90, u'N');
    // A column still too narrow makes PostgreSQL refuse the insert, and db::exec then throws.
    // SQLite does not enforce widths, so there this only shows that the text is stored and found
    // again.
    db::exec(db, u"INSERT INTO tbComputador (Computador, IP) VALUES (?, ?)"_s, {longName, ip});
    EXPECT_EQ(value(u"SELECT IP FROM tbComputador WHERE Computador = ?"_s, {longName}).toString(), ip);
    // No value is read back: that the statement runs is the check.
    db::exec(db, u"UPDATE tbMovEstoq SET Cod_Produto = ? WHERE ID_Mov = 7"_s, {QString(20, u'9')});
    db::exec(db, u"INSERT INTO Clientes (Codcli, Nomcli, End1) VALUES ('000099', ?, ?)"_s, {longName, longName});
    EXPECT_EQ(value(u"SELECT Nomcli FROM Clientes WHERE Codcli = '000099'"_s).toString(), longName);
    // The added rows must go and movement 7 must get its '10' back before the next snapshot, or
    // the last comparison with the old totals would meet rows the old database never had.
    db::exec(db, u"DELETE FROM Clientes WHERE Codcli = '000099'"_s);
    db::exec(db, u"DELETE FROM tbComputador WHERE Computador = ?"_s, {longName});
    db::exec(db, u"UPDATE tbMovEstoq SET Cod_Produto = '10' WHERE ID_Mov = 7"_s);

    // a second run changes nothing
    const QString after = contents();
    runUpdate(db);
    EXPECT_EQ(contents(), after);
    EXPECT_EQ(totals(), before);
}

// Each entry holds a label, a query and the expected text. The trailing true marks queries that
// read an amount, expected with two decimals or as NULL.
TEST_F(Build420Upgrade, TheDataStepsCompleteAndCleanTheOldRows)
{
    const QStringList log = runUpdate(db);
    // Joining columns with || checks them at once: a single NULL makes the whole result NULL, so
    // F1M1S1G1 needs all four filled. The two payment line queries also work as a pair: three
    // different numbers from 1 to 3 leave no gap and no repeat. Several queries have no WHERE, so
    // further rows in those tables of the fixture can change what they return.
    expectValues(db, {
        {"NCM without dots", "SELECT NCM FROM Linhas WHERE Codlin = 'L1'", u"22021000"_s},
        {"NCM cut to eight digits", "SELECT NCM FROM Linhas WHERE Codlin = 'L2'", u"22029900"_s},
        {"unit without blanks", "SELECT Und FROM Linhas WHERE Codlin = 'L1'", u"UN"_s},
        // the product code loses its blanks and its rows follow it
        {"product code", "SELECT COUNT(*) FROM Prodto WHERE Codprd = 'P3'", u"1"_s},
        {"stock row follows", "SELECT COUNT(*) FROM Estoq WHERE Codprd = 'P3'", u"1"_s},
        {"item follows", "SELECT COUNT(*) FROM Iteven WHERE Codprd = 'P3'", u"1"_s},
        {"flag nulls", "SELECT COUNT(*) FROM Prodto WHERE Fracao IS NULL OR Usocon IS NULL OR Servico IS NULL", u"0"_s},
        {"stock classification", "SELECT Codfab || Codmar || Codseg || Codgrp FROM Estoq WHERE Codprd = 'P3'", u"F1M1S1G1"_s},
        {"count line classification", "SELECT Codfab || Codmar || Codseg || Codgrp || Codmod FROM tbInventario02", u"F1M1S1G1MD1"_s},
        {"count line product", "SELECT Cod_Produto || Und FROM tbInventario02", u"10UN"_s},
        // purchase prices swapped once, sale item's ordered price filled
        {"purchase sale price", "SELECT prcven FROM Iteven WHERE Status = 3", u"10.00"_s, true},
        {"purchase cost", "SELECT prccus FROM Iteven WHERE Status = 3", u"15.00"_s, true},
        {"purchase ordered price", "SELECT prcped FROM Iteven WHERE Status = 3", u"15.00"_s, true},
        {"average cost", "SELECT prccusmedio FROM Iteven WHERE Status = 3", u"15.00"_s, true},
        {"sale ordered price", "SELECT Prcped FROM Iteven WHERE Status = 1", u"20.00"_s, true},
        {"item unit", "SELECT und FROM Iteven WHERE Status = 1", u"UN"_s},
        {"ordered price of the alternative unit", "SELECT Prcped FROM Iteven WHERE Status = 2", u"7.00"_s, true},
        {"alternative unit without password", "SELECT COUNT(*) FROM tbConversaoUND WHERE CAST(senha AS INTEGER) = 0", u"1"_s},
        {"item classification", "SELECT Codfab || Codmod FROM Iteven WHERE Status = 3", u"F1MD1"_s},
        {"header stock", "SELECT idEstoque || idCobranca FROM Notven", u"0101"_s},
        {"header responsible", "SELECT ResponsavelMov FROM Notven", u"ANA"_s},
        // payment lines numbered within their document, after its highest
        {"payment lines", "SELECT COUNT(DISTINCT Item) FROM Notven3", u"3"_s},
        {"payment line numbers", "SELECT MIN(Item) || '-' || MAX(Item) FROM Notven3", u"1-3"_s},
        {"customer CPF", "SELECT Cpf FROM Clientes", u"12345678901"_s},
        {"customer CNPJ", "SELECT Cgc FROM Clientes", u"12345678000190"_s},
        {"customer IE", "SELECT Ie1 FROM Clientes", u"123456789"_s},
        {"vehicle plate", "SELECT COUNT(*) FROM Clientes WHERE PlacaVeiculo = ''", u"1"_s},
        {"supplier CNPJ", "SELECT Cgc || ' ' || InscEst FROM Fornecedor", u"1234567890 123456789"_s},
        {"cash withdrawals", "SELECT CODTIP FROM Tipcrd WHERE PermiteSangriaSuprimento = 1", u"01"_s},
        {"workstation", "SELECT TI FROM tbComputador WHERE computador = 'CAIXA01'", u"1"_s},
        {"menu caption", "SELECT msDescricao FROM tbMenus", u"Relatorio de Emissao"_s},
        // the margins follow the prices; an unknown cost stays empty
        {"product margin", "SELECT Margem FROM Prodto WHERE Codprd = 'P1'", u"150.00"_s, true},
        {"cost from the stock row", "SELECT precocompra FROM Prodto WHERE Codprd = 'P3'", u"6.00"_s, true},
        {"margin from the stock row", "SELECT Margem FROM Prodto WHERE Codprd = 'P3'", u"50.00"_s, true},
        {"unknown cost", "SELECT precocompra FROM Prodto WHERE Codprd = 'P2'", u"NULL"_s, true},
        {"no margin without a cost", "SELECT Margem FROM Prodto WHERE Codprd = 'P2'", u"0.00"_s, true},
        {"stock margin", "SELECT Margem FROM Estoq WHERE Codprd = 'P3'", u"50.00"_s, true},
    });
    // P2 is the product whose cost stayed NULL above; the run leaves it empty and names it in the
    // log.
    EXPECT_TRUE(log.filter(u"Prodto sem preço de custo"_s).join(u""_s).contains(u"(P2)"_s)) << log.join(u'\n').toStdString();
    // Depends on the payment lines having been numbered first, as repeated or missing numbers
    // would keep a key from being set.
    EXPECT_TRUE(ops::HasKeyConstraint(db, u"P"_s, u"Notven3"_s));
}

// The columns the upgrade steps take away are gone after the run, each
// reported; the chart of accounts keeps the columns of the catalogue and
// every account; and the inserts the old NOT NULL columns refused work.
TEST_F(Build420Upgrade, TheRemovedColumnsGoAndANewProductCanBeSaved)
{
    // The inserts name none of the columns the run removes. They go from product line to product,
    // stock and item, each using the codes of the ones before, and are called only after the run.
    const auto newProduct = [&] {
        db::exec(db, u"INSERT INTO Linhas (Codlin, Nomlin, Und) VALUES ('L9', 'Nova', 'UN')"_s);
        db::exec(db, u"INSERT INTO Prodto (Codprd, Cod_Produto, Codlin, precocompra, precovenda) VALUES ('P9', '90', 'L9', ?, ?)"_s,
                 {m(5), m(10)});
        db::exec(db, u"INSERT INTO Estoq (Codprd, Codloj, PrecoCompra, PrecoVenda) VALUES ('P9', '01', ?, ?)"_s, {m(5), m(10)});
        db::exec(db, u"INSERT INTO Iteven (Numnfi, DTASAI, Codloj, Status, ITENS, Codprd, Codlin, Quanti) VALUES ('000009', ?, '01', 1, ?, 'P9', 'L9', ?)"_s,
                 {QDateTime(QDate(2020, 1, 2), QTime(0, 0)), m(1), m(1)});
    };
    // Without this refusal on the old database, the success of newProduct() later would prove
    // nothing about the removed columns. It uses L8, so L9 stays free.
    EXPECT_TRUE(refuses(db, u"INSERT INTO Linhas (Codlin, Nomlin) VALUES ('L8', 'Antiga')"_s, {})) << "the fixture's columns refuse nulls";
    // Counted before the run, for the comparison after the table has lost a column.
    const int accounts = value(u"SELECT COUNT(*) FROM tbPlanoContas"_s).toInt();

    const QStringList log = runUpdate(db);
    // The list comes from the fixtures, so a column added to kRemovedColumns is checked here with
    // no further change.
    for (const RemovedColumn& c : kRemovedColumns)
        EXPECT_FALSE(ops::ColumnExists(db, QString::fromLatin1(c.table), QString::fromLatin1(c.column))) << c.table << "." << c.column;
    // QStringList::contains compares whole entries and respects case, unlike filter(), so these
    // texts must match the log lines letter for letter, including their differing prefixes.
    for (const char* text : {"Removendo Campos: Linhas.precovenda", "Removendo Campos: Linhas.precocompra", "Removendo: Linhas.description",
                             "Removendo: estoq.precoxvenda", "removendo: iteven.codprdold", "tabela: tbPerfilUsuarios.aOrdem",
                             "tabela: tbPlanoContas.aOrdem", "tabela: tbComputador.IP", "tabela: Iteven.aOrdem",
                             "tabela: Notven.aOrdem", "tabela: Iteven.upd_itevev"})
        EXPECT_TRUE(log.contains(QString::fromUtf8(text))) << text;
    // the items' old update trigger went before the run wrote to the items:
    // the purchase item's price swap left its table price alone, and so does
    // an item changed after the run
    EXPECT_FALSE(ops::ObjectNameExists(db, u"UPD_ITEVEN"_s));
    EXPECT_TRUE(value(u"SELECT Prctab FROM Iteven WHERE Status = 3"_s).isNull());
    // A write made once the run is over; a trigger still in place on the items would act on it.
    db::exec(db, u"UPDATE Iteven SET prcven = ? WHERE Status = 1"_s, {m(21)});
    EXPECT_TRUE(value(u"SELECT Prctab FROM Iteven WHERE Status = 1"_s).isNull());
    // Names are lowered on both sides because PostgreSQL folds unquoted names to lower case.
    QStringList chart;
    for (const ColumnDef& c : Catalogue::current().table(u"tbPlanoContas"_s)->columns)
        chart << c.name.toLower();
    QSqlQuery q(db);
    // LIMIT 0 fetches no row, yet the result's record still describes every column.
    ASSERT_TRUE(q.exec(u"SELECT * FROM tbPlanoContas LIMIT 0"_s));
    QStringList present;
    for (int i = 0; i < q.record().count(); ++i)
        present << q.record().fieldName(i).toLower();
    // Ends the open SELECT, so that it holds no statement or lock while the following ones run.
    q.finish();
    // Sorting takes the column order out of the comparison; a missing or an extra column still
    // makes the lists differ.
    chart.sort();
    present.sort();
    EXPECT_EQ(present, chart);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbPlanoContas"_s).toInt(), accounts);
    // The count alone would not notice rows whose values were lost or moved to another column;
    // this one checks the content of an account.
    EXPECT_EQ(value(u"SELECT Descricao FROM tbPlanoContas WHERE Codigo = '000003'"_s).toString(), u"Conta 3"_s);

    // A refused insert throws db::Error out of the lambda and fails the test; the count then
    // confirms that the item arrived.
    newProduct();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Iteven WHERE Codprd = 'P9'"_s).toInt(), 1);
}

// Gives the wide inserts of the first test their meaning: they show a widening only if the old
// columns were too narrow. runUpdate is therefore not called here.
TEST_F(Build420Upgrade, TheFixtureHasTheOldWidths)
{
    // a text longer than the old column is refused where the engine keeps widths
    if (db::engineOf(db) != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite keeps no widths of text columns";
    // The same 20-character address that KeepsEveryRowAndCompletesTheOldOnes stores after the run.
    EXPECT_TRUE(refuses(db, u"INSERT INTO tbComputador (Computador, IP) VALUES ('X', ?)"_s, {u"192.168.100.200:5432"_s}));
}

} // namespace
