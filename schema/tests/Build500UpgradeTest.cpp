// A database made at build 500 (the catalogue of that build, its narrower
// and wider columns, rows of the kind such databases hold) upgraded to the
// current build by the updater's whole run.

#include "core/Db.h"
#include "core/Money.h"
#include "core/testing/TestDatabase.h"
#include "schema/Catalogue.h"
#include "schema/CreateDatabase.h"
#include "schema/SchemaOps.h"
#include "schema/TdmAtualiza2.h"
#include "schema/tests/OldBuildFixtures.h"

#include <QDateTime>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace schema;
using namespace oldbuilds;

namespace {

// Makes the starting point of the upgrade. The rows are chosen so that each repair of old data has
// something to act on, and the expected values in KeepsEveryRowAndCompletesTheOldOnes are worked
// out from them; change the two together.
void fillBuild500(QSqlDatabase d)
{
    createFromCatalogue(d, Catalogue::atBuild(500));
    // Clearing the table first leaves exactly one version row, with sprint 3. The upgrade test
    // reads that column without a condition and expects 15 afterwards.
    db::exec(d, u"DELETE FROM tbVersaoSistema"_s);
    db::exec(d, u"INSERT INTO tbVersaoSistema (build, sprintAtualizacao) VALUES (?, 3)"_s, {u"2016.8.31 (Build 500)"_s});
    const QDateTime t1(QDate(2016, 8, 1), QTime(9, 30));
    // One text has accented letters, the other also ends in a free-standing accent sign, which has
    // to be removed and not replaced by a letter.
    db::exec(d, u"INSERT INTO tbMenus (msDescricao) VALUES (?), (?)"_s, {u"Relatório Fiscal´"_s, u"Emissão de Cotação"_s});
    // a product without a cost and without stock, one with both prices
    db::exec(d, u"INSERT INTO Prodto (Codprd, Cod_Produto, precocompra, precovenda, Margem, Reffab) VALUES "
                "('P1', '1', NULL, ?, NULL, NULL), ('P2', '2', ?, ?, NULL, 'REF-2')"_s,
             {m(10), m(5), m(10)});
    // Cost 5 and sale price 8 give a stock margin of (8 - 5) / 5 = 60 percent. It differs from the
    // 100 percent of product P2, so the two margins cannot be confused.
    db::exec(d, u"INSERT INTO Estoq (Codprd, Codloj, PrecoCompra, PrecoVenda) VALUES ('P2', '01', ?, ?)"_s, {m(5), m(8)});
    // The count line has no Reffab of its own; after the upgrade it is expected to show REF-2, the
    // reference of product P2.
    db::exec(d, u"INSERT INTO tbInventario02 (CODEMP, DTAINV, C_INV, Codprd, qtd) VALUES ('0001', ?, '1', 'P2', ?)"_s, {t1, m(2)});
    // Nomfan has 24 characters and no Apelido is given. The expected short name is its first 20,
    // which cuts the last word to CI.
    db::exec(d, u"INSERT INTO Empresas (Codemp, CRT, Nomfan) VALUES ('0001', '3 - Regime Normal', 'LOJA DO CENTRO DA CIDADE')"_s);
    // The punctuation is what the upgrade takes out: 1.234.567/8-90 becomes 1234567890. The next
    // two inserts do the same for carriers and distributors.
    db::exec(d, u"INSERT INTO Fornecedor (codforn, Cgc, InscEst) VALUES ('0001', '1.234.567/8-90', '123.456.789')"_s);
    db::exec(d, u"INSERT INTO Transportadora (Codtrans, Cgc, Inscest) VALUES ('0001', '12.345.678/0001-90', '123.456-7')"_s);
    db::exec(d, u"INSERT INTO tbDistribuidor (Codforn, Cgc, InscEst) VALUES ('0001', '12.345.678/0001-90', '98.765/4')"_s);
    // vlrAcrescimoItem is NULL on purpose and has to read 0.00 after the upgrade, as does Comissao
    // of the unit row below.
    db::exec(d, u"INSERT INTO Iteven (Numnfi, DTASAI, Codloj, Status, ITENS, Codprd, Quanti, prcven, vlrAcrescimoItem) "
                "VALUES ('000001', ?, '01', 1, 1, 'P2', ?, ?, NULL)"_s,
             {t1, m(1), m(10)});
    db::exec(d, u"INSERT INTO tbConversaoUND (Codigo, Und, Comissao) VALUES ('L1', 'CX', NULL)"_s);
    db::exec(d, u"INSERT INTO Linhas (Codlin, Nomlin) VALUES ('L1', 'Linha')"_s);
    addRemovedColumns(d, true);
}

// SetUp leaves the database in its old state and each test calls runUpdate itself. That is what
// lets TheFixtureHasTheOldWidths look at the columns before any upgrade.
class Build500Upgrade : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_test = std::make_unique<testdb::TestDatabase>(u"build-500-fixture"_s, fillBuild500);
        db = m_test->db();
    }
    void TearDown() override
    {
        // The handle goes first, so that no QSqlDatabase of the fixture refers to the connection
        // while m_test is torn down.
        db = QSqlDatabase();
        m_test.reset();
    }
    QVariant value(const QString& sql) { return db::scalar(db, sql); }
    // Rows and sums of amounts, and every row, of the fixture's tables.
    QString totals()
    {
        // The sums are over prices and quantities the upgrade has to leave as they are; Margem,
        // which it fills, is left out. Each line begins with its query, so a failed comparison
        // shows which table changed.
        QStringList out;
        for (const char* sql : {"SELECT COUNT(*), SUM(precovenda) FROM Prodto", "SELECT COUNT(*), SUM(PrecoVenda) FROM Estoq",
                                "SELECT COUNT(*), SUM(qtd) FROM tbInventario02", "SELECT COUNT(*) FROM Empresas",
                                "SELECT COUNT(*) FROM Fornecedor", "SELECT COUNT(*) FROM Transportadora",
                                "SELECT COUNT(*) FROM tbDistribuidor", "SELECT COUNT(*), SUM(Quanti), SUM(prcven) FROM Iteven",
                                "SELECT COUNT(*) FROM tbConversaoUND", "SELECT COUNT(*) FROM tbMenus"}) {
            // value(0) gives an empty record when there is no row, so the loop adds nothing and
            // the line is just the query.
            const QSqlRecord r = db::fetchAll(db, QString::fromLatin1(sql)).value(0);
            QStringList f;
            for (int i = 0; i < r.count(); ++i)
                f << r.value(i).toString();
            out << QString::fromLatin1(sql) + u": "_s + f.join(u'|');
        }
        return out.join(u'\n');
    }
    // A picture of the ten tables that can be compared as text. Unlike totals it covers every
    // column but the insertion stamps, so it is meant for two states of the same schema.
    QString contents()
    {
        QStringList out;
        for (const char* t : {"Prodto", "Estoq", "tbInventario02", "Empresas", "Fornecedor", "Transportadora", "tbDistribuidor",
                              "Iteven", "tbConversaoUND", "tbMenus"})
            for (const QSqlRecord& r : db::fetchAll(db, u"SELECT * FROM "_s + QString::fromLatin1(t))) {
                QStringList f;
                // Columns whose name starts with dtinser are skipped: they hold the time of
                // insertion, which may differ between runs without the data having changed.
                for (int i = 0; i < r.count(); ++i)
                    if (!r.fieldName(i).toLower().startsWith(u"dtinser"_s))
                        f << r.fieldName(i).toLower() + u'=' + r.value(i).toString();
                // Sorting the fields makes the text independent of column order, which a rebuilt
                // table may change. The rows are sorted further down because a SELECT without
                // ORDER BY promises no order.
                f.sort();
                out << QString::fromLatin1(t) + u": "_s + f.join(u'|');
            }
        out.sort();
        return out.join(u'\n');
    }

    std::unique_ptr<testdb::TestDatabase> m_test;
    QSqlDatabase db;
};

TEST_F(Build500Upgrade, KeepsEveryRowAndCompletesTheOldOnes)
{
    const QString before = totals();
    const QStringList log = runUpdate(db);
    // Equal counts and sums show that no row was lost or doubled and that the amounts are as they
    // were.
    EXPECT_EQ(totals(), before);
    EXPECT_EQ(value(u"SELECT sprintAtualizacao FROM tbVersaoSistema"_s).toInt(), 15);

    // Each case has a label, a query and the expected text. The first query returns both menus and
    // the first in order is read, while MAX picks the other. The margins are on cost: P2 bought at
    // 5 and sold at 10 gives 100.00, and its stock at 5 and 8 gives 60.00. P1 has no cost, so its
    // margin is 0.00 and its cost stays NULL.
    expectValues(db, {
        {"menu without accents", "SELECT msDescricao FROM tbMenus ORDER BY msDescricao", u"Emissao de Cotacao"_s},
        {"menu without the accent sign", "SELECT MAX(msDescricao) FROM tbMenus", u"Relatorio Fiscal"_s},
        // an unknown cost stays empty: never half the sale price
        {"unknown cost", "SELECT precocompra FROM Prodto WHERE Codprd = 'P1'", u"NULL"_s, true},
        {"no margin without a cost", "SELECT Margem FROM Prodto WHERE Codprd = 'P1'", u"0.00"_s, true},
        {"product margin", "SELECT Margem FROM Prodto WHERE Codprd = 'P2'", u"100.00"_s, true},
        {"stock margin", "SELECT Margem FROM Estoq WHERE Codprd = 'P2'", u"60.00"_s, true},
        {"count line reference", "SELECT Reffab FROM tbInventario02", u"REF-2"_s},
        {"tax regime", "SELECT CRT FROM Empresas", u"3"_s},
        {"short name", "SELECT Apelido FROM Empresas", u"LOJA DO CENTRO DA CI"_s},
        {"supplier", "SELECT Cgc || ' ' || InscEst FROM Fornecedor", u"1234567890 123456789"_s},
        {"carrier", "SELECT Cgc || ' ' || Inscest FROM Transportadora", u"12345678000190 1234567"_s},
        {"distributor", "SELECT Cgc || ' ' || InscEst FROM tbDistribuidor", u"12345678000190 987654"_s},
        {"item surcharge", "SELECT vlrAcrescimoItem FROM Iteven", u"0.00"_s, true},
        {"unit commission", "SELECT Comissao FROM tbConversaoUND", u"0.00"_s, true},
    });
    // Filling nothing in for P1 is not enough: the run also has to name the product in its log, so
    // that somebody can enter the cost.
    EXPECT_TRUE(log.filter(u"Prodto sem preço de custo"_s).join(u""_s).contains(u"(P1)"_s)) << log.join(u'\n').toStdString();

    // the widened columns hold what did not fit before
    db::exec(db, u"UPDATE Iteven SET tipovenda = ?"_s, {u"ATACADO-ESPECIAL"_s});
    // The value has 16 characters. On PostgreSQL the same update is refused before the upgrade, as
    // the last test shows.
    EXPECT_EQ(value(u"SELECT tipovenda FROM Iteven"_s).toString(), u"ATACADO-ESPECIAL"_s);
    db::exec(db, u"INSERT INTO Senhas (se_Nomope, SE_NSENHA) VALUES ('CAIXA', ?)"_s, {u"123456789012"_s});
    db::exec(db, u"INSERT INTO Duppag (idxctp, numdpl) VALUES (1, ?)"_s, {u"NF000123/01-A"_s});
    EXPECT_EQ(value(u"SELECT numdpl FROM Duppag WHERE idxctp = 1"_s).toString(), u"NF000123/01-A"_s);
    // the person who changed a campaign's shop is a name
    const TableDef* shops = Catalogue::current().table(u"tbCampanhaFiliais"_s);
    // ASSERT stops the test here, before the next line goes through the pointer.
    ASSERT_NE(shops, nullptr);
    EXPECT_TRUE(shops->column(u"ResponsavelModificacao"_s)->isText());
    db::exec(db, u"INSERT INTO tbCampanhaFiliais (IdCampanha, CodLoja, ResponsavelModificacao) VALUES ('00000001', '01', 'MARIA')"_s);
    EXPECT_EQ(value(u"SELECT ResponsavelModificacao FROM tbCampanhaFiliais"_s).toString(), u"MARIA"_s);
    // The trial rows are taken out again before the second run. The tipovenda written above stays,
    // and is part of the contents kept for the comparison.
    db::exec(db, u"DELETE FROM tbCampanhaFiliais"_s);
    db::exec(db, u"DELETE FROM Senhas WHERE se_Nomope = 'CAIXA'"_s);
    db::exec(db, u"DELETE FROM Duppag"_s);

    // a second run changes nothing
    const QString after = contents();
    runUpdate(db);
    // The first run is compared by totals, since it is meant to change fields; the second has to
    // leave every compared field alone.
    EXPECT_EQ(contents(), after);
}

TEST_F(Build500Upgrade, TheRemovedColumnsGo)
{
    runUpdate(db);
    // ops::ColumnExists asks the database itself, so this looks at the real tables and not at the
    // catalogue.
    for (const RemovedColumn& c : kRemovedColumns)
        EXPECT_FALSE(ops::ColumnExists(db, QString::fromLatin1(c.table), QString::fromLatin1(c.column))) << c.table << "." << c.column;
    // Linhas is one of the tables that lose columns, so a new row shows that it still takes
    // inserts afterwards.
    db::exec(db, u"INSERT INTO Linhas (Codlin, Nomlin, Und) VALUES ('L9', 'Nova', 'UN')"_s);
    // Two rows: L1 from the fixture, which has to have survived, and L9.
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM Linhas"_s).toInt(), 2);
}

// Guards the widening check above. If the fixture were made with today's widths, that check would
// pass without proving anything.
TEST_F(Build500Upgrade, TheFixtureHasTheOldWidths)
{
    // SQLite does not enforce the length in a VARCHAR declaration, so the update would go through
    // there and the test has no meaning.
    if (db::engineOf(db) != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite keeps no widths of text columns";
    EXPECT_TRUE(refuses(db, u"UPDATE Iteven SET tipovenda = ?"_s, {u"ATACADO-ESPECIAL"_s}));
}

} // namespace
