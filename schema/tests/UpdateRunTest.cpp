/*
 * Runs the schema updater TdmAtualiza2 against real test databases and checks the schema, data and
 * progress texts it leaves behind. Tests build on one of two fixtures: EmptyDb, where the updater
 * has not yet run, and Updated, where one whole run has finished. A typical Updated test first
 * damages the database into an older shape, then calls either a single step or
 * ExecutarAtualizacao, and reads the result back through ops, Inspector or plain SQL. Texts reach
 * the tests through a RecordingSink, so their wording and order are part of what is pinned. Many
 * tests run the updater again, because a repeated run must change nothing.
 */
#include "core/Counters.h"
#include "core/Db.h"
#include <QDateTime>
#include "core/Money.h"
#include "core/Prompt.h"
#include "core/testing/ScriptedResponder.h"
#include "core/testing/TestDatabase.h"
#include "schema/Backup.h"
#include "schema/Catalogue.h"
#include "schema/Inspector.h"
#include "schema/SchemaOps.h"
#include "schema/SchemaUpdate.h"
#include "schema/TdmAtualiza2.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace schema;

namespace {

// Step marks go into the same list as the messages, so a test can see between which messages a
// step began. Build labels are kept apart, because the ladder tests count them.
class RecordingSink : public UpdateSink {
public:
    QStringList lines;
    QStringList buildLines;
    void ExibirMensagem(const QString& text) override { lines << text; }
    // Steps count from 1 and the captions from 0: step 2 records the caption at index 1. A step of
    // 0 would be outside the list, which at() does not allow. The prefix lets a test pick the
    // marks out of the messages.
    void MarcarEtapa(int step) override { lines << u"Etapa:"_s + stepCaptions().at(step - 1); }
    // The empty label that clears the line is recorded too, so a finished ladder leaves one entry
    // more than it has rungs.
    void SetBuildLine(const QString& label) override { buildLines << label; }
};

// The name comes from the open connection, so the updater works on the same database the test
// reads. The fixed version becomes the text "2019.5.31  ( Build 2500 )", with two blanks, which
// the stamp tests compare literally.
TdmAtualiza2::Options options(QSqlDatabase db)
{
    TdmAtualiza2::Options o;
    o.databaseName = db.databaseName();
    o.versionText = versionText(u"2019.5.31.2500"_s);
    return o;
}

// Performs one complete run with a sink of its own, so the lines returned belong to that run alone
// and two runs can be compared. A db::Error from a refused statement passes through to the caller,
// and the lines are then lost; a test that needs them after a failure keeps its own sink.
QStringList run(QSqlDatabase db)
{
    RecordingSink sink;
    TdmAtualiza2(db, sink, options(db)).ExecutarAtualizacao();
    return sink.lines;
}

// A database the updater has completed once.
class Updated : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The database is filled by the updater itself and not by createCurrentDatabase, so each
        // test starts from what a real run leaves, with the version row already stamped with
        // sprint 15.
        m_test = std::make_unique<testdb::TestDatabase>(u"versix-complete"_s, [](QSqlDatabase d) { run(d); });
        db = m_test->db();
    }
    // Declared before db on purpose: members are destroyed in reverse order, so the connection
    // handle is released before the TestDatabase goes. Qt expects no handle to be in use when a
    // connection is removed.
    std::unique_ptr<testdb::TestDatabase> m_test;
    QSqlDatabase db;
};

// Takes db and engine() from testdb::DbTest unchanged. The separate name keeps the tests that need
// the state before the first run away from Updated.
class EmptyDb : public testdb::DbTest {};

TEST(UpdateLadder, FirstRungAndTexts)
{
    // The stamp names the last sprint reached, and the ladder starts again at the rung of that
    // sprint: 12 gives rung 5, and 15 gives rung 8, the last one. Sprints between two rungs fall
    // back to the lower one, as 5 and 6 do to rung 2. Values the ladder does not know, such as -1,
    // 3 or 16, give rung 0, so everything runs.
    const struct { int sprint; int rung; } cases[] = {{0, 0}, {3, 0}, {16, 0}, {-1, 0}, {4, 2}, {5, 2}, {6, 2},
                                                      {7, 3}, {9, 3}, {10, 4}, {11, 4}, {12, 5}, {13, 6}, {14, 7}, {15, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(firstRung(c.sprint), c.rung) << c.sprint;
    EXPECT_EQ(versionText(u"2019.5.31.2500"_s), u"2019.5.31  ( Build 2500 )"_s);
    EXPECT_EQ(stepCaptions().size(), 11);
    // Both points fit (step - 1) * 10: step 2 gives 10 and step 11, the last, gives 100.
    EXPECT_EQ(stepPercent(2), 10);
    EXPECT_EQ(stepPercent(11), 100);
    EXPECT_EQ(obsoleteTables().size(), 54);
    EXPECT_EQ(obsoleteProcedures().size(), 47);
}

TEST(BackupNames, WizardAndRuleNames)
{
    // One moment serves all the rules: 16 December 2026 is a Wednesday (Quarta), the 350th day of
    // the year and in week 51. Rules 1 to 3 leave out the year, so their names come round again
    // and a later backup gets the name of an earlier one. Rule 4 does not exist and gives an empty
    // name.
    const QDateTime when(QDate(2026, 12, 16), QTime(16, 52, 10));
    EXPECT_EQ(backupFileName(u"/b"_s, u"MARLUNE"_s, when), u"/b/MARLUNE16-12-2026_16-52-10"_s);
    EXPECT_EQ(backupFileNameByRule(u"/b"_s, u"M"_s, 0, when), u"/b/M_16-12-2026_165210.bak"_s);
    EXPECT_EQ(backupFileNameByRule(u"/b"_s, u"M"_s, 1, when), u"/b/M_Quarta.bak"_s);
    EXPECT_EQ(backupFileNameByRule(u"/b"_s, u"M"_s, 2, when), u"/b/M_Semana_51.bak"_s);
    EXPECT_EQ(backupFileNameByRule(u"/b"_s, u"M"_s, 3, when), u"/b/M_DiadoAno_350.bak"_s);
    EXPECT_TRUE(backupFileNameByRule(u"/b"_s, u"M"_s, 4, when).isEmpty());
    // the database's weeks: week 1 holds 1 January, weeks begin on Sunday
    const struct {
        // These are not ISO weeks, so QDate::weekNumber would not do: it puts 2 January 2027 in
        // week 53 of 2026, while here it is week 1. As 1 January 2027 is a Friday, week 1 has two
        // days and Sunday the 3rd already opens week 2.
        QDate date;
        int week;
    } weeks[] = {{QDate(2027, 1, 1), 1}, {QDate(2027, 1, 2), 1}, {QDate(2027, 1, 3), 2}, {QDate(2026, 1, 3), 1},
                 {QDate(2026, 1, 4), 2}, {QDate(2023, 1, 1), 1}, {QDate(2023, 1, 8), 2}, {QDate(2026, 12, 31), 53}};
    for (const auto& w : weeks)
        EXPECT_EQ(weekOfYear(w.date), w.week) << w.date.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(backupFileNameByRule(u"/b"_s, u"M"_s, 2, QDateTime(QDate(2027, 1, 2), QTime(9, 0))), u"/b/M_Semana_1.bak"_s);
    // a path given as the SQLite database keeps only its name
    EXPECT_EQ(backupFileName(u"/b"_s, u"/data/quorvel.db"_s, when), u"/b/quorvel16-12-2026_16-52-10"_s);
}

TEST_F(EmptyDb, EmptyDatabaseEndsCompleteAndStamped)
{
    // The lines of the first run are kept because only this run creates the tables; the later runs
    // are measured against each other.
    const QStringList first = run(db);
    Inspector in(db);
    const Catalogue& cat = Catalogue::current();
    for (const TableDef& t : cat.tables()) {
        EXPECT_TRUE(in.tableExists(t.name)) << qPrintable(t.name);
        QStringList pk;
        for (const QString& c : t.primaryKey)
            pk << c.toLower();
        // PrimaryKeyColumns answers in lower case, which is why the declared names were lowered
        // above. Column order counts in the comparison, since the lists are joined and not sorted.
        const QStringList actual = ops::PrimaryKeyColumns(db, t.name);
        // SQLite numbers an identity column of a table without key as its key
        const bool identityKey = pk.isEmpty() && actual.size() == 1 && t.column(actual.first()) && t.column(actual.first())->identity;
        if (!identityKey) {
            EXPECT_EQ(actual.join(u','), pk.join(u',')) << qPrintable(t.name);
        }
        // Only the names of the indexes are compared here, not their columns or uniqueness.
        for (const IndexDef& i : t.indexes)
            EXPECT_TRUE(in.indexExists(i.name)) << qPrintable(i.name);
    }
    for (const ViewDef& v : cat.views())
        EXPECT_TRUE(in.viewExists(v.name)) << qPrintable(v.name);
    // obsolete names are gone, save those the catalogue still declares
    for (const QString& t : obsoleteTables())
        EXPECT_EQ(ops::TableExists(db, t), cat.table(t) != nullptr) << qPrintable(t);
    EXPECT_FALSE(ops::HasKeyConstraint(db, u"P"_s, u"tbContasReceber"_s));

    const auto v = db::fetchAll(db, u"SELECT BUILD, sprintAtualizacao, dtAtualizacao FROM tbVersaoSistema"_s);
    ASSERT_EQ(v.size(), 1);
    EXPECT_EQ(v.first().value(0).toString(), u"2019.5.31  ( Build 2500 )"_s);
    EXPECT_EQ(v.first().value(1).toInt(), 15);
    EXPECT_FALSE(v.first().value(2).isNull());

    // every step mark once, in order
    QStringList marks;
    for (const QString& l : first)
        if (l.startsWith(u"Etapa:"_s))
            marks << l.mid(6);
    // The run marks steps 2 to 11, ten marks in all; the first caption is never announced by
    // ExecutarAtualizacao. The comparison fails on a missing, doubled or misplaced mark alike.
    EXPECT_EQ(marks, stepCaptions().mid(1));
    EXPECT_TRUE(first.contains(u"Criando: VersaoSistema."_s));

    // a second run creates no table and reports what every run reports; a
    // third reports the same
    const QStringList second = run(db);
    for (const TableDef& t : cat.tables()) {
        if (!t.progressText.isEmpty() && t.progressText.startsWith(u"Criando"_s)) {
            EXPECT_FALSE(second.contains(t.progressText)) << qPrintable(t.progressText);
        }
    }
    // The first run cannot serve as the reference because it also reports what it creates. From
    // the second run on the output must be stable, and the version table must still hold its
    // single row.
    EXPECT_EQ(run(db), second);
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbVersaoSistema"_s).toInt(), 1);
}

TEST_F(Updated, LadderStartsAtTheLastStampedRung)
{
    // The number of rungs run is 9 less the first rung. Sprint 12 starts at rung 5 and runs 5, 6,
    // 7 and 8, so four labels plus the cleared line make five entries. Sprint 15 still repeats the
    // last rung, so even a current database goes through one.
    const struct { int sprint; int rungs; } cases[] = {{15, 1}, {12, 4}, {5, 7}, {0, 9}, {3, 9}, {16, 9}};
    for (const auto& c : cases) {
        db::exec(db, u"UPDATE tbVersaoSistema SET sprintAtualizacao = ?"_s, {c.sprint});
        RecordingSink sink;
        TdmAtualiza2(db, sink, options(db)).AtualizarBuilds();
        EXPECT_EQ(sink.buildLines.size(), c.rungs + 1) << c.sprint;   // the rungs, then the cleared line
        // value() gives an empty string when the index is out of range, so a ladder that ran too
        // few rungs fails the comparison here instead of stopping the program.
        EXPECT_EQ(sink.buildLines.value(c.rungs - 1), u"Build 2500 sprint15"_s);
        EXPECT_TRUE(sink.buildLines.last().isEmpty());
        EXPECT_EQ(db::scalar(db, u"SELECT sprintAtualizacao FROM tbVersaoSistema"_s).toInt(), 15);
    }
}

TEST_F(Updated, SprintAndVersionStamps)
{
    RecordingSink sink;
    TdmAtualiza2 u(db, sink, options(db));
    db::exec(db, u"DELETE FROM tbVersaoSistema"_s);
    // GravarSprint only updates: with no row in the table it writes nothing and raises nothing.
    // GetDatabaseSprint then answers 0, which firstRung turns into the whole ladder. The row
    // itself is made by GravarVersaoSistema.
    u.GravarSprint(12);
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbVersaoSistema"_s).toInt(), 0);
    EXPECT_EQ(u.GetDatabaseSprint(), 0);
    u.GravarVersaoSistema();
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbVersaoSistema"_s).toInt(), 1);
    EXPECT_EQ(u.GetDatabaseSprint(), 15);
    // With a second row present both stamps reach every row, not just the newest one.
    // GravarVersaoSistema also adds no third row: it inserts only when the table is empty, and
    // otherwise overwrites build and sprint, 'old' included.
    db::exec(db, u"INSERT INTO tbVersaoSistema (BUILD, sprintAtualizacao) VALUES ('old', 3)"_s);
    u.GravarSprint(9);
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbVersaoSistema WHERE sprintAtualizacao = 9"_s).toInt(), 2);
    u.GravarVersaoSistema();
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbVersaoSistema WHERE BUILD = '2019.5.31  ( Build 2500 )' "
                             "AND sprintAtualizacao = 15"_s).toInt(), 2);
}

TEST_F(Updated, RefusedStatementEndsTheRunAndTheNextRunResumes)
{
    // work a run must redo, and data the unique key of step 8 refuses
    ops::DropTable(db, u"tbContaNotas"_s);
    ops::DropView(db, u"vqrProdutos"_s);
    // The index has to go first, otherwise the insert below with terminal '01' twice would be
    // refused here and not inside the updater.
    ops::DropIndexIfExists(db, u"tbParametroSistema"_s, u"DF_tbParametroSistema_Terminal"_s);
    db::exec(db, u"INSERT INTO tbParametroSistema (computador, terminal) VALUES ('A', '01'), ('B', '01')"_s);
    // Sprint 12 leaves rungs for the ladder to climb, and the emptied date shows afterwards
    // whether the final stamp was reached.
    db::exec(db, u"UPDATE tbVersaoSistema SET dtAtualizacao = NULL, sprintAtualizacao = 12"_s);

    RecordingSink sink;
    TdmAtualiza2 u(db, sink, options(db));
    EXPECT_THROW(u.ExecutarAtualizacao(), db::Error);
    // A text is reported before its statement is run, so after a failure the last line names the
    // item that was refused. Moving the message behind the statement would hide the culprit.
    EXPECT_EQ(sink.lines.last(), u"tabela: tbParametroSistema.DF_tbParametroSistema_Terminal"_s);
    EXPECT_FALSE(sink.lines.contains(u"Etapa:Atualizando Índices e Views"_s));
    // steps before the refusal stay done; the final stamp did not run
    EXPECT_TRUE(ops::TableExists(db, u"tbContaNotas"_s));
    // The ladder stamps its sprint as it goes, long before the run ends. Sprint 15 with an empty
    // dtAtualizacao therefore means an unfinished run, and the sprint alone does not prove
    // completion.
    EXPECT_EQ(db::scalar(db, u"SELECT sprintAtualizacao FROM tbVersaoSistema"_s).toInt(), 15);
    EXPECT_TRUE(db::scalar(db, u"SELECT dtAtualizacao FROM tbVersaoSistema"_s).isNull());
    EXPECT_TRUE(Inspector(db).viewExists(u"vqrProdutos"_s));

    // Once the doubled terminal is gone an ordinary run is enough; nothing has to be reset by
    // hand. The index is made although the sprint already reads 15, so that step does not depend
    // on the ladder.
    db::exec(db, u"DELETE FROM tbParametroSistema WHERE computador = 'B'"_s);
    run(db);
    EXPECT_TRUE(ops::IndexExists(db, u"DF_tbParametroSistema_Terminal"_s));
    EXPECT_TRUE(Inspector(db).viewExists(u"vqrProdutos"_s));
    EXPECT_FALSE(db::scalar(db, u"SELECT dtAtualizacao FROM tbVersaoSistema"_s).isNull());
}

TEST_F(Updated, AnIndexTakesThePlaceOfItsEarlierOneOnAnOlderDatabase)
{
    // an older database: each replaced index as it was, its successor not
    // there yet
    int replaced = 0;
    for (const TableDef& t : Catalogue::current().tables())
        for (const IndexDef& i : t.indexes)
            for (const QString& earlier : i.replaces) {
                ops::DropIndexIfExists(db, t.name, i.name);
                // One plain column is enough for the old index, because the updater is expected to
                // find it by name and not by its shape.
                ops::CreateIndex(db, t.name, earlier, {i.columns.first()}, false);
                ++replaced;
            }
    // Without this the test would pass without checking anything as soon as no index in the
    // catalogue declared an earlier name.
    ASSERT_GT(replaced, 0);
    run(db);
    Inspector in(db);
    for (const TableDef& t : Catalogue::current().tables())
        for (const IndexDef& i : t.indexes) {
            EXPECT_TRUE(in.indexExists(i.name)) << qPrintable(i.name);
            for (const QString& earlier : i.replaces)
                EXPECT_FALSE(in.indexExists(earlier)) << qPrintable(earlier);
        }
}

TEST_F(Updated, ObsoleteTablesAreDroppedAndMissingOnesReported)
{
    db::exec(db, u"CREATE TABLE Duppaga (x int)"_s);
    db::exec(db, u"CREATE TABLE cidade (x int)"_s);
    RecordingSink sink;
    TdmAtualiza2(db, sink, options(db)).RemoverTabelasAntigas();
    EXPECT_FALSE(ops::TableExists(db, u"Duppaga"_s));
    // Asked for in capitals although it was created as cidade: the lookup must not depend on case.
    EXPECT_FALSE(ops::TableExists(db, u"CIDADE"_s));
    // One line for each listed name, whether or not its table was there, so the count equals
    // obsoleteTables().size().
    EXPECT_EQ(sink.lines.size(), 54);
    EXPECT_EQ(sink.lines.first(), u"Removendo Tabelas Antigas.Duppaga"_s);
    EXPECT_EQ(sink.lines.last(), u"Removendo Tabelas Antigas.cidade"_s);
}

TEST_F(Updated, ObsoleteNamesTheCatalogueStillDeclaresKeepTheirRows)
{
    // the attendance prints the school material lists: reported as the
    // list has them, never dropped
    db::exec(db, u"INSERT INTO tbListaMaterialEscolar01 (Codcli, Serie, Descricao) VALUES ('0001', '1A', 'PRIMEIRO ANO')"_s);
    db::exec(db, u"INSERT INTO tbProdutosMaterialEscolar (Item, Material) VALUES ('01', 'LAPIS')"_s);
    // Lojas is on the obsolete list but not in the catalogue. Its removal shows that the pass
    // really drops tables while it spares the declared ones.
    db::exec(db, u"CREATE TABLE Lojas (x int)"_s);
    RecordingSink sink;
    TdmAtualiza2(db, sink, options(db)).RemoverTabelasAntigas();
    EXPECT_TRUE(sink.lines.contains(u"Removendo Tabelas Antigas.tbListaMaterialEscolar01"_s));
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbListaMaterialEscolar01"_s).toInt(), 1);
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbProdutosMaterialEscolar"_s).toInt(), 1);
    EXPECT_TRUE(ops::TableExists(db, u"tbListaMaterialEscolar02"_s));
    EXPECT_FALSE(ops::TableExists(db, u"Lojas"_s));
}

// Uses filled tables and a whole run: a step that dropped and recreated header or item table would
// still leave the schema correct, and only the row counts would show the loss.
TEST_F(Updated, CargoManifestsKeepTheirRowsAcrossAnUpdate)
{
    db::exec(db, u"INSERT INTO tbMancar01 (Codman, Dtaman, Codemp) VALUES ('0000001', ?, '0001')"_s,
             {QDateTime(QDate(2026, 3, 2), QTime(0, 0))});
    db::exec(db, u"INSERT INTO tbMancar02 (Codman, Dtaman, Codemp, Numite) VALUES ('0000001', ?, '0001', 1)"_s,
             {QDateTime(QDate(2026, 3, 2), QTime(0, 0))});
    run(db);
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbMancar01"_s).toInt(), 1);
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbMancar02"_s).toInt(), 1);
}

TEST_F(Updated, ConstraintStepFillsFlagsAndResetsDefaults)
{
    db::exec(db, u"INSERT INTO Estoq (Codloj, Codprd, Cod_produto, Atual) VALUES ('01', 'A', 'A1', 0), ('01', 'B', 'B1', 0)"_s);
    // The 0 is written out, because a row that omits RedBase would get the default of 100 and
    // leave the step nothing to fill.
    db::exec(db, u"INSERT INTO Prodto (Codprd, Cod_produto, RedBase) VALUES ('A', 'A1', 0), ('B', 'B1', ?)"_s,
             {QVariant::fromValue(Money::fromUnits(50))});
    // AtivoBalanco missing, AtivoVenda with a null, Duppag.contabil missing
    ops::DropColumn(db, u"Estoq"_s, u"AtivoBalanco"_s);
    db::exec(db, u"UPDATE Estoq SET AtivoVenda = NULL WHERE Codprd = 'A'"_s);
    db::exec(db, u"UPDATE Estoq SET AtivoVenda = 0 WHERE Codprd = 'B'"_s);
    ops::DropColumn(db, u"Duppag"_s, u"contabil"_s);
    // Takes away the default of Quanti, so the step has one to restore; the column and its rows
    // stay.
    ops::sp_Excluir_Restricao(db, u"Iteven"_s, u"Quanti"_s);

    RecordingSink sink;
    TdmAtualiza2 u(db, sink, options(db));
    u.AtualizarRestricoes();
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM Estoq WHERE AtivoBalanco = 1"_s).toInt(), 2);
    // For AtivoVenda only a null counts as not set: A goes from null to 1, while the 0 of B is a
    // choice and stays. RedBase below is treated differently, there a 0 is replaced by 100 and
    // only another value such as 50 is kept.
    EXPECT_EQ(db::scalar(db, u"SELECT AtivoVenda FROM Estoq WHERE Codprd = 'A'"_s).toInt(), 1);
    EXPECT_EQ(db::scalar(db, u"SELECT AtivoVenda FROM Estoq WHERE Codprd = 'B'"_s).toInt(), 0);
    EXPECT_EQ(Money::fromDb(db::scalar(db, u"SELECT RedBase FROM Prodto WHERE Codprd = 'A'"_s)), Money::fromUnits(100));
    EXPECT_EQ(Money::fromDb(db::scalar(db, u"SELECT RedBase FROM Prodto WHERE Codprd = 'B'"_s)), Money::fromUnits(50));
    // The step passes over a column that is not there and does not report it, whereas the missing
    // AtivoBalanco was added again and filled with 1. The two cases must not be merged.
    EXPECT_FALSE(ops::ColumnExists(db, u"Duppag"_s, u"contabil"_s));
    EXPECT_FALSE(sink.lines.contains(u"tabela: Duppag.Contabil"_s));
    EXPECT_TRUE(sink.lines.contains(u"tabela: Duppag.Autorizado"_s));
    EXPECT_FALSE(ops::ColumnDefault(db, u"Iteven"_s, u"Quanti"_s).isEmpty());
    // a row added later gets the defaults
    db::exec(db, u"INSERT INTO Prodto (Codprd, Cod_produto) VALUES ('C', 'C1')"_s);
    EXPECT_EQ(Money::fromDb(db::scalar(db, u"SELECT RedBase FROM Prodto WHERE Codprd = 'C'"_s)), Money::fromUnits(100));

    // a second run reports the same unguarded texts and changes nothing
    RecordingSink again;
    TdmAtualiza2(db, again, options(db)).AtualizarRestricoes();
    RecordingSink third;
    TdmAtualiza2(db, third, options(db)).AtualizarRestricoes();
    EXPECT_EQ(again.lines, third.lines);
    EXPECT_TRUE(again.lines.contains(u"tabela: Prodto.RedBase"_s));
    EXPECT_FALSE(again.lines.contains(u"tabela: Prodto.DF_Prodto_CodProduto"_s));
}

// A database of an earlier version: the opening balance of a cash account
// as a floating-point number, the cash book's reversal flag nullable.
TEST_F(Updated, ConstraintStepTurnsFinanceAmountsIntoMoney)
{
    ops::AlterColumnDeclared(db, u"tbCaixaEmpresa"_s, u"Saldoini float"_s);
    // Makes the flag nullable again; with the constraint of the current schema the insert of a
    // NULL below would be refused.
    ops::AlterColumnDeclared(db, u"tbMovCaixaEmpresa"_s, u"Estornado bit NULL"_s);
    db::exec(db, u"INSERT INTO tbCaixaEmpresa (CodCaixa, NomCaixa, Saldoini) VALUES ('0001', 'COFRE', 100.5), ('0002', 'BANCO', 0.125), "
                 "('0003', 'VAZIO', NULL)"_s);
    db::exec(db, u"INSERT INTO tbMovCaixaEmpresa (Codcaixa, Numlan, Codemp, Numdoc, Descri, Estornado) VALUES ('0001', '0000000001', "
                 "'0001', '0000000001', 'X', NULL)"_s);

    RecordingSink sink;
    TdmAtualiza2(db, sink, options(db)).AtualizarRestricoes();
    EXPECT_TRUE(sink.lines.contains(u"tabela: tbCaixaEmpresa.Saldoini"_s));
    auto opening = [&](const char* code) {
        return db::scalar(db, u"SELECT Saldoini FROM tbCaixaEmpresa WHERE CodCaixa = ?"_s, {QString::fromLatin1(code)});
    };
    // Money counts in ten-thousandths, so 100.5 becomes 1005000 and 0.125 becomes 1250. Both have
    // an exact binary form, so no rounding clouds the result. An opening balance that was never
    // entered stays null and does not turn into zero.
    EXPECT_EQ(Money::fromDb(opening("0001")), Money::fromRaw(1005000));
    EXPECT_EQ(Money::fromDb(opening("0002")), Money::fromRaw(1250));
    EXPECT_TRUE(opening("0003").isNull());
    EXPECT_EQ(db::scalar(db, u"SELECT Estornado FROM tbMovCaixaEmpresa"_s).toInt(), 0);
    // The null flag was filled with 0 and the column then closed to nulls. The order matters,
    // since a column that still holds nulls cannot be made NOT NULL.
    EXPECT_THROW(db::exec(db, u"INSERT INTO tbMovCaixaEmpresa (Codcaixa, Numlan, Codemp, Numdoc, Descri, Estornado) VALUES ('0001', "
                              "'0000000002', '0001', '0000000002', 'X', NULL)"_s),
                 db::Error);

    // a second run converts nothing again
    RecordingSink again;
    TdmAtualiza2(db, again, options(db)).AtualizarRestricoes();
    EXPECT_FALSE(again.lines.contains(u"tabela: tbCaixaEmpresa.Saldoini"_s));
    EXPECT_EQ(Money::fromDb(opening("0001")), Money::fromRaw(1005000));
}

// A database made before the till's parameters had defaults: the rows that
// never had them set read the defaults, a value set stays, and a new row
// gets them.
TEST_F(Updated, TheTillParametersGetTheirDefaultsOnAnOlderDatabase)
{
    const QString columns[] = {u"PerguntaImpCNFnoCaixa"_s, u"pesquisaCliente"_s, u"ECFValorMaximoporItem"_s, u"abriGaveta"_s};
    for (const QString& c : columns)
        ops::sp_Excluir_Restricao(db, u"tbParametroSistema"_s, c);
    // Each row has a terminal of its own, because the unique index on the terminals would refuse a
    // repeated one.
    db::exec(db, u"INSERT INTO tbParametroSistema (computador, TI, terminal) VALUES ('OLD', 1, '07')"_s);
    db::exec(db, u"INSERT INTO tbParametroSistema (computador, TI, terminal, PerguntaImpCNFnoCaixa, ECFValorMaximoporItem) "
                 "VALUES ('SET', 1, '08', 0, ?)"_s,
             {Money::fromUnits(500).toDb()});
    // Proves that the defaults are really gone; otherwise OLD would have been filled on insert and
    // the test would say nothing about the step.
    ASSERT_TRUE(db::scalar(db, u"SELECT PerguntaImpCNFnoCaixa FROM tbParametroSistema WHERE computador = 'OLD'"_s).isNull());

    RecordingSink sink;
    TdmAtualiza2(db, sink, options(db)).AtualizarRestricoes();
    db::exec(db, u"INSERT INTO tbParametroSistema (computador, TI, terminal) VALUES ('NEW', 1, '09')"_s);
    struct Expect {
        const char* computer;
        int ask;          // PerguntaImpCNFnoCaixa
        int search;       // pesquisaCliente
        int drawer;       // abriGaveta
        Money itemLimit;  // ECFValorMaximoporItem
    };
    // SET keeps its 0 and its 500, though the defaults are 1 and 999999, and gets only
    // pesquisaCliente and abriGaveta filled in. NEW is inserted after the step, so its values come
    // from the restored column defaults and not from the filling of old rows.
    for (const Expect& e : {Expect{"OLD", 1, 1, 0, Money::fromUnits(999999)}, Expect{"SET", 0, 1, 0, Money::fromUnits(500)},
                            Expect{"NEW", 1, 1, 0, Money::fromUnits(999999)}}) {
        const auto row = db::fetchOne(db, u"SELECT PerguntaImpCNFnoCaixa, pesquisaCliente, abriGaveta, ECFValorMaximoporItem "
                                          "FROM tbParametroSistema WHERE computador = ?"_s,
                                      {QString::fromUtf8(e.computer)});
        ASSERT_TRUE(row) << e.computer;
        EXPECT_EQ(row->value(0).toInt(), e.ask) << e.computer;
        EXPECT_EQ(row->value(1).toInt(), e.search) << e.computer;
        EXPECT_EQ(row->value(2).toInt(), e.drawer) << e.computer;
        EXPECT_EQ(Money::fromDb(row->value(3)), e.itemLimit) << e.computer;
    }
    EXPECT_TRUE(sink.lines.contains(u"tabela: tbParametroSistema.PerguntaImpCNFnoCaixa"_s));
}

TEST_F(Updated, KeyStepRestoresKeysAndRebuildsTheBonusIndex)
{
    db::exec(db, u"INSERT INTO Linhas (Codlin, Nomlin) VALUES ('000001', 'Linha')"_s);
    ops::DropKeyConstraints(db, u"Linhas"_s);
    EXPECT_FALSE(ops::HasKeyConstraint(db, u"P"_s, u"Linhas"_s));
    // Any column will do for a key that must disappear, and taking the first declared one keeps
    // the test free of its name. The table is empty, so the key cannot be refused.
    const QString firstColumn = Catalogue::current().table(u"tbContasReceber"_s)->columns.first().name;
    ops::SetPrimaryKey(db, u"tbContasReceber"_s, u"PK_tbContasReceber"_s, {firstColumn});
    EXPECT_TRUE(ops::HasKeyConstraint(db, u"P"_s, u"tbContasReceber"_s));
    ops::DropIndexIfExists(db, u"tbClienteBonus"_s, u"IX_tbClienteBonus_IDEstab_Codcli_Numdoc_Dtadoc"_s);

    RecordingSink sink;
    TdmAtualiza2(db, sink, options(db)).AtualizarIndices();
    EXPECT_EQ(ops::PrimaryKeyColumns(db, u"Linhas"_s), QStringList{u"codlin"_s});
    // SQLite cannot add a primary key to an existing table, so restoring it means rebuilding the
    // table; the row must come through that.
    EXPECT_EQ(db::scalar(db, u"SELECT Nomlin FROM Linhas WHERE Codlin = '000001'"_s).toString(), u"Linha"_s);
    EXPECT_FALSE(ops::HasKeyConstraint(db, u"P"_s, u"tbContasReceber"_s));
    EXPECT_TRUE(ops::IndexExists(db, u"IX_tbClienteBonus_IDEstab_Codcli_Numdoc_Dtadoc"_s));
    EXPECT_EQ(ops::PrimaryKeyColumns(db, u"tbMovEstoq"_s), (QStringList{u"id_mov"_s, u"codemp"_s}));
    EXPECT_EQ(sink.lines.first(), u"Índice: Linhas.PK_Linhas"_s);
    // The text says Estoq although the key belongs to tbMovEstoq. Texts are compared as they are,
    // and this one must come once only.
    EXPECT_EQ(sink.lines.count(u"Índice: Estoq.PK_tbMovEstoq"_s), 1);
}

TEST_F(Updated, PurchaseOrdersThatShareANumberAreGivenApartBeforeTheKey)
{
    // a database whose orders had no key: two workstations wrote one number
    // twice (one order of each company, their lines naming them), a third
    // order of the same company again, and one order has no number
    ops::DropKeyConstraints(db, u"tbPedidos01"_s);
    struct Order { const char* number; const char* company; const char* date; };
    // The rows that share a number are entered in date order, so the first is the same one by date
    // and by insertion. The empty string stands for the order without a number.
    for (const Order& o : {Order{"000007/25", "000101", "2025-05-02"}, Order{"000007/25", "000102", "2025-05-03"},
                           Order{"000007/25", "000101", "2025-05-04"}, Order{"000003/24", "000101", "2024-02-01"},
                           Order{"", "000101", "2024-03-01"}})
        db::exec(db, u"INSERT INTO tbPedidos01 (Numped, CODEMP, Dtaped) VALUES (?, ?, ?)"_s,
                 {QString::fromUtf8(o.number), QString::fromUtf8(o.company), QDate::fromString(QString::fromUtf8(o.date), Qt::ISODate).startOfDay()});
    // One line per company under the shared number. The company is all that ties a line to its
    // order, so the line of 000102 can follow its order to 000008/25. The two orders of 000101
    // cannot be told apart by it, and their line stays with the one that keeps the number.
    for (const char* company : {"000101", "000102"})
        db::exec(db, u"INSERT INTO tbPedidos02 (Numped, Codemp, Item, Codprd) VALUES ('000007/25', ?, 1, 'X')"_s,
                 {QString::fromUtf8(company)});

    RecordingSink sink;
    TdmAtualiza2(db, sink, options(db)).AtualizarIndices();
    EXPECT_EQ(ops::PrimaryKeyColumns(db, u"tbPedidos01"_s), QStringList{u"numped"_s});
    QStringList orders;
    for (const QSqlRecord& r : db::fetchAll(db, u"SELECT Numped, CODEMP FROM tbPedidos01 ORDER BY Numped"_s))
        orders << r.value(0).toString() + u' ' + r.value(1).toString();
    // the first of the shared number keeps it; the others count on from the highest
    EXPECT_EQ(orders, (QStringList{u"000003/24 000101"_s, u"000007/25 000101"_s, u"000008/25 000102"_s, u"000009/25 000101"_s,
                                   u"000010/24 000101"_s}));
    EXPECT_EQ(db::scalar(db, u"SELECT Numped FROM tbPedidos02 WHERE Codemp = '000102'"_s).toString(), u"000008/25"_s);
    EXPECT_EQ(db::scalar(db, u"SELECT Numped FROM tbPedidos02 WHERE Codemp = '000101'"_s).toString(), u"000007/25"_s);
    EXPECT_TRUE(sink.lines.contains(u"tabela: tbPedidos01: o pedido 000007/25 da empresa 000102 passa a ser o pedido 000008/25"_s));
    EXPECT_TRUE(sink.lines.contains(
        u"tabela: tbPedidos01: o pedido 000007/25 da empresa 000101 passa a ser o pedido 000009/25 (seus itens ficam no pedido 000007/25)"_s));
    // the next order a workstation opens comes after them
    EXPECT_EQ(counters::reserveNext(db, u"tbPedidos01"_s, [] { return qint64(0); }), 11);
    // a second run finds nothing to give apart
    RecordingSink again;
    TdmAtualiza2(db, again, options(db)).AtualizarIndices();
    EXPECT_FALSE(again.lines.join(u'\n').contains(u"passa a ser"_s));
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbPedidos01"_s).toInt(), 5);
}

// A database whose collector imports were recorded by the name each import
// gave its file: the rows are numbered in the order they were made and keyed
// by that number; a second run changes nothing.
TEST_F(Updated, CollectorImportsRecordedByNameAreNumberedAndKeyedByTheirNumber)
{
    const QString t = u"tbColetorImportado"_s;
    // The key moves to Arquivo first, so that the number column is no longer part of a key when it
    // is dropped.
    ops::SetPrimaryKey(db, t, u"PK_tbColetorImportado"_s, {u"Arquivo"_s});
    ops::DropColumn(db, t, u"idColetorImportado"_s);
    ops::DropColumn(db, t, u"Hash"_s);
    // The order of entry differs from the order in time: the second row is the oldest and must
    // become number 1. Numbering by insertion or by file name would put a PC1 row first and fail.
    const struct { const char* name; const char* inventory; QDateTime at; } rows[] = {
        {"COLETOR.TXT.PC1-4711.IMPORTANDO", "00000002", QDateTime(QDate(2025, 3, 2), QTime(9, 0))},
        {"COLETOR.TXT.PC2-4711.IMPORTANDO", "00000001", QDateTime(QDate(2025, 3, 1), QTime(17, 30))},
        {"leitura.txt.PC1-80.IMPORTANDO", "00000002", QDateTime(QDate(2025, 3, 2), QTime(10, 15))},
    };
    for (const auto& r : rows)
        db::exec(db, u"INSERT INTO tbColetorImportado (Arquivo, CODEMP, C_INV, Estacao, Data) VALUES (?, '0001', ?, 'PC1', ?)"_s,
                 {QString::fromLatin1(r.name), QString::fromLatin1(r.inventory), r.at});
    auto numbered = [&] {
        QStringList out;
        for (const QSqlRecord& r : db::fetchAll(db, u"SELECT idColetorImportado, Arquivo, C_INV FROM tbColetorImportado ORDER BY idColetorImportado"_s))
            out << r.value(0).toString() + u' ' + r.value(1).toString() + u' ' + r.value(2).toString();
        return out;
    };

    const QStringList first = run(db);
    EXPECT_TRUE(first.contains(u"Adicionando: tbColetorImportado.idColetorImportado"_s));
    EXPECT_EQ(ops::PrimaryKeyColumns(db, t), QStringList{u"idcoletorimportado"_s});
    const QStringList expected{u"1 COLETOR.TXT.PC2-4711.IMPORTANDO 00000001"_s, u"2 COLETOR.TXT.PC1-4711.IMPORTANDO 00000002"_s,
                               u"3 leitura.txt.PC1-80.IMPORTANDO 00000002"_s};
    EXPECT_EQ(numbered(), expected);
    EXPECT_TRUE(ops::ColumnExists(db, t, u"Hash"_s));

    const QStringList second = run(db);
    // The numbers are given when the column is added, so a second run that finds the column must
    // not add or renumber anything.
    EXPECT_FALSE(second.contains(u"Adicionando: tbColetorImportado.idColetorImportado"_s));
    EXPECT_EQ(numbered(), expected);
    EXPECT_EQ(ops::PrimaryKeyColumns(db, t), QStringList{u"idcoletorimportado"_s});
}

TEST_F(Updated, BackupWritesACopyOfTheDatabase)
{
    QTemporaryDir dir;
    db::Settings s = m_test->settings();
    const QString file = GerarBackup(db, s, dir.path(), s.database);
    ASSERT_TRUE(QFile::exists(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Sixteen bytes cover the signature at the head of an SQLite file; a PostgreSQL dump in custom
    // format begins with PGDMP.
    const QByteArray head = f.read(16);
    if (m_test->engine() == db::Engine::SQLite) {
        EXPECT_TRUE(head.startsWith("SQLite format 3"));
        db::Settings copy;
        copy.database = file;
        QSqlDatabase c = db::open(copy, u"backup-copy"_s);
        EXPECT_TRUE(ops::TableExists(c, u"tbVersaoSistema"_s));
        // The handle must be let go before the connection is closed by name, otherwise Qt warns
        // that the connection is still in use.
        c = QSqlDatabase();
        db::close(u"backup-copy"_s);
    } else {
        EXPECT_TRUE(head.startsWith("PGDMP"));
    }
    EXPECT_TRUE(GeraBackup(db, s, dir.path(), s.database, 7).isEmpty());
}

TEST_F(Updated, BackupFailureIsReported)
{
    db::Settings s = m_test->settings();
    if (m_test->engine() == db::Engine::PostgreSQL)
        s.database = u"no_such_database_here"_s;
    // Folders cannot be created under /proc, not even by root, so the failure does not depend on
    // the user running the tests.
    const QString folder = u"/proc/no-backups-here"_s;
    EXPECT_THROW(GerarBackup(db, s, folder, s.database), db::Error);
}

} // namespace

namespace {

TEST_F(EmptyDb, CollationCheckAsksOnlyWhenTheDatabaseLacksIt)
{
    // The cast is unchecked and relies on a ScriptedResponder being installed as the program's
    // responder. That object is shared, so clear() removes what earlier tests left in it.
    ScriptedResponder& r = static_cast<ScriptedResponder&>(prompts::responder());
    r.clear();
    RecordingSink sink;
    TdmAtualiza2 u(db, sink, options(db));
    if (engine() == db::Engine::SQLite) {
        u.VerificarCollate(db.databaseName());
        EXPECT_TRUE(r.shown().isEmpty());
        return;
    }
    db::installServerObjects(db);
    u.VerificarCollate(db.databaseName());
    EXPECT_TRUE(r.shown().isEmpty());

    // a new database gets them from the updater without a question
    db::exec(db, u"DROP FUNCTION public.ci_ai(text)"_s);
    db::exec(db, u"DROP COLLATION public.ci_ai"_s);
    u.VerificarCollate(db.databaseName());
    EXPECT_TRUE(r.shown().isEmpty());
    EXPECT_TRUE(ops::RoutineExists(db, u"ci_ai"_s));

    // one the updater has run on asks first
    db::exec(db, u"CREATE TABLE tbVersaoSistema (BUILD VARCHAR(30))"_s);
    db::exec(db, u"DROP FUNCTION public.ci_ai(text)"_s);
    r.no();
    u.VerificarCollate(db.databaseName());
    ASSERT_EQ(r.shown().size(), 1);
    EXPECT_EQ(r.shown().first().caption, u"Alerta"_s);
    EXPECT_FALSE(r.shown().first().defaultYes);
    EXPECT_EQ(r.shown().first().text, u"O collate é diferente do collate padrão do sistema!\rDeseja alterar agora?"_s);
    // A refusal leaves the database as it was and is not remembered, so the next call asks again
    // and the yes takes effect.
    EXPECT_FALSE(ops::RoutineExists(db, u"ci_ai"_s));
    r.yes();
    u.VerificarCollate(db.databaseName());
    EXPECT_TRUE(ops::RoutineExists(db, u"ci_ai"_s));
}

} // namespace

namespace {

// Item numbers written as bare numbers (1, 2, 3) instead of amounts: a
// document holding only such numbers gets the amounts, each line keeping its
// number; a document already in amounts, and one mixing both forms, stay.
TEST_F(Updated, BareItemNumbersOfADocumentBecomeAmounts)
{
    // With a valid date an empty QTime means midnight.
    const QDateTime day(QDate(2026, 3, 4), QTime());
    struct Line {
        const char* number;
        qint64 raw;
        qint64 after;
    } lines[] = {
        {"000001", 1, 10000},     {"000001", 2, 20000},     {"000001", 3, 30000},   // bare: converted
        {"000002", 10000, 10000}, {"000002", 20000, 20000},                         // amounts: kept
        {"000003", 1, 1},         {"000003", 10000, 10000},                         // both forms: kept
    };
    for (const Line& l : lines)
        db::exec(db, u"INSERT INTO Iteven (Numnfi, DTASAI, Codloj, Status, ITENS, Codprd) VALUES (?, ?, '01', 1, ?, ?)"_s,
                 {QString::fromLatin1(l.number), day, l.raw, u"P%1"_s.arg(l.raw)});
    // Codprd carries the number the line was inserted with, so a line is found again after ITENS
    // has changed: P2 of document 000001 then reads 20000. The product code also shows that no two
    // lines swapped numbers.
    auto stored = [&](const Line& l) {
        return db::scalar(db, u"SELECT ITENS FROM Iteven WHERE Numnfi = ? AND Codprd = ?"_s,
                          {QString::fromLatin1(l.number), u"P%1"_s.arg(l.raw)})
            .toLongLong();
    };
    // The step looks at a document as a whole. In 000003 turning the 1 into 10000 would give two
    // lines the same number, so a mixed document is left alone. A second run must not scale again,
    // or 10000 would become 100000000.
    EXPECT_TRUE(run(db).contains(u"tabela: Iteven.ITENS"_s));
    for (const Line& l : lines)
        EXPECT_EQ(stored(l), l.after) << l.number << " " << l.raw;
    // a second run finds nothing to convert
    EXPECT_FALSE(run(db).contains(u"tabela: Iteven.ITENS"_s));
    for (const Line& l : lines)
        EXPECT_EQ(stored(l), l.after) << l.number << " " << l.raw;
}

} // namespace
