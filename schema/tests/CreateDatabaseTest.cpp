/*
 * Creates the schema in the fixture's database and checks the returned counters against what
 * Inspector and plain queries read back. Three tests share one small catalogue built in this code,
 * and the last uses Catalogue::current(). Creation must be repeatable: a second run over a
 * finished schema has to report no changes.
 */
#include "core/Db.h"
#include "core/Money.h"
#include "core/testing/TestDatabase.h"
#include "schema/Catalogue.h"
#include "schema/CreateDatabase.h"
#include "schema/Inspector.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace schema;
using testdb::DbTest;

namespace {

// A small catalogue with every kind of object, to exercise the creation on
// each engine independently of the real schema's contents.
const Catalogue& sampleCatalogue()
{
    static const Catalogue c = [] {
        Catalogue cat;
        CatalogueBuilder b(cat);
        // AddsMissingColumnsToAnExistingTable counts on these five columns, so adding one here
        // changes its expected number.
        b.table(u"tbAmostra"_s).progress(u"Criando: tbAmostra"_s)
            .cols({"Codigo varchar(10) NOT NULL", "Nome varchar(60)", "Valor money default 0", "Ativo bit default 1",
                   "Criado datetime default getdate()"})
            .pk(u"PK_tbAmostra"_s, {u"Codigo"_s})
            .index(u"IX_Nome"_s, {u"Nome"_s});
        b.table(u"tbSemChave"_s).cols({"id int identity(1,1) NOT NULL", "Texto text"});
        // The identity column is deliberately not the key. SQLite numbers rows by itself only for
        // an INTEGER PRIMARY KEY, so this table tests the harder case.
        b.table(u"tbComChave"_s).cols({"Loja varchar(2) NOT NULL", "Seq int identity(1,1) NOT NULL", "Nome varchar(20)"})
            .pk(u"PK_tbComChave"_s, {u"Loja"_s});
        // The seed rows give no Ativo, so they show up in this view only if the column default of
        // 1 was applied.
        b.view(u"vwAmostra"_s, u"SELECT Codigo, Nome FROM tbAmostra WHERE Ativo = 1"_s);
        b.seed(u"tbAmostra"_s, {u"Codigo"_s, u"Nome"_s, u"Valor"_s}, {u"Codigo"_s},
               {{u"01"_s, u"Um"_s, QVariant::fromValue(Money::fromUnits(1))}, {u"02"_s, u"Dois"_s, QVariant::fromValue(Money::fromUnits(2))}});
        return cat;
    }();
    return c;
}

class CreateDatabase : public DbTest {};

TEST_F(CreateDatabase, CreatesEverythingOnceAndAgainChangesNothing)
{
    QStringList said;
    const CreateReport first = createFromCatalogue(db, sampleCatalogue(), [&](const QString& t) { said << t; });
    EXPECT_EQ(first.tablesCreated, 3);
    EXPECT_EQ(first.seedRowsInserted, 2);
    EXPECT_TRUE(said.contains(u"Criando: tbAmostra"_s));
    Inspector in(db);
    // The case differs from the catalogue on purpose: PostgreSQL folds unquoted names to lower
    // case, SQLite keeps them as written.
    EXPECT_TRUE(in.tableExists(u"TBAMOSTRA"_s));
    EXPECT_TRUE(in.columnExists(u"tbAmostra"_s, u"valor"_s));
    EXPECT_TRUE(in.indexExists(u"IX_Nome"_s));
    EXPECT_TRUE(in.viewExists(u"vwAmostra"_s));
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM vwAmostra"_s).toInt(), 2);
    EXPECT_EQ(Money::fromDb(db::scalar(db, u"SELECT Valor FROM tbAmostra WHERE Codigo = '02'"_s)), Money::fromUnits(2));
    EXPECT_EQ(db::scalar(db, u"SELECT Ativo FROM tbAmostra WHERE Codigo = '01'"_s).toInt(), 1);

    const CreateReport second = createFromCatalogue(db, sampleCatalogue());
    EXPECT_EQ(second.tablesCreated, 0);
    EXPECT_EQ(second.columnsAdded, 0);
    EXPECT_EQ(second.indexesCreated, 0);
    EXPECT_EQ(second.seedRowsInserted, 0);
    // Counts the rows themselves, so duplicates would show even if the report missed them.
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbAmostra"_s).toInt(), 2);
}

TEST_F(CreateDatabase, IdentityColumnsNumberRowsOnBothEngines)
{
    createFromCatalogue(db, sampleCatalogue());
    db::exec(db, u"INSERT INTO tbSemChave (Texto) VALUES ('a')"_s);
    db::exec(db, u"INSERT INTO tbSemChave (Texto) VALUES ('b')"_s);
    EXPECT_EQ(db::scalar(db, u"SELECT MAX(id) FROM tbSemChave"_s).toInt(), 2);
    db::exec(db, u"INSERT INTO tbComChave (Loja, Nome) VALUES ('01', 'x')"_s);
    db::exec(db, u"INSERT INTO tbComChave (Loja, Nome) VALUES ('02', 'y')"_s);
    // Numbering runs over the whole table, not per Loja: the first row of '02' still gets 2.
    EXPECT_EQ(db::scalar(db, u"SELECT Seq FROM tbComChave WHERE Loja = '02'"_s).toInt(), 2);
}

TEST_F(CreateDatabase, AddsMissingColumnsToAnExistingTable)
{
    db::exec(db, u"CREATE TABLE tbAmostra (Codigo VARCHAR(10) NOT NULL PRIMARY KEY)"_s);
    db::exec(db, u"INSERT INTO tbAmostra (Codigo) VALUES ('99')"_s);
    const CreateReport r = createFromCatalogue(db, sampleCatalogue());
    // Five catalogue columns less the existing Codigo.
    EXPECT_EQ(r.columnsAdded, 4);
    // The old row '99' is kept and the two seed rows join it.
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbAmostra"_s).toInt(), 3);
    EXPECT_EQ(Money::fromDb(db::scalar(db, u"SELECT Valor FROM tbAmostra WHERE Codigo = '99'"_s)), Money());
}

TEST_F(CreateDatabase, CurrentSchemaIsCompleteAndIdempotent)
{
    const Catalogue& cat = Catalogue::current();
    EXPECT_TRUE(cat.conflicts().isEmpty()) << cat.conflicts().join(u"\n"_s).toStdString();
    createCurrentDatabase(db);
    Inspector in(db);
    for (const TableDef& t : cat.tables()) {
        // Stops here if a table is missing, since comparing its columns would then say nothing.
        ASSERT_TRUE(in.tableExists(t.name)) << t.name.toStdString();
        EXPECT_EQ(in.columns(t.name).size(), t.columns.size()) << t.name.toStdString();
    }
    const CreateReport again = createCurrentDatabase(db);
    // A single sum covers four counters, so a failure does not tell which one moved.
    EXPECT_EQ(again.tablesCreated + again.columnsAdded + again.indexesCreated + again.seedRowsInserted, 0);
}

} // namespace
