/*
 * Builds the current schema on PostgreSQL and on SQLite within one test, reads each back through
 * Inspector into a Shape, and compares the two. kindOf reduces the engines' differing type names
 * to common words first, so only real differences remain. The test is skipped unless PostgreSQL is
 * the current engine.
 */
#include "core/Db.h"
#include "core/testing/TestDatabase.h"
#include "schema/Catalogue.h"
#include "schema/CreateDatabase.h"
#include "schema/Inspector.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace schema;

namespace {

// The kind of a column as each engine reports it.
QString kindOf(const QString& engineType)
{
    const QString t = engineType.toUpper();
    if (t.contains(u"CHAR"_s) || t == u"TEXT"_s)
        return u"text"_s;
    if (t.contains(u"INT"_s))
        return u"integer"_s;
    if (t.contains(u"DOUBLE"_s) || t == u"REAL"_s)
        return u"float"_s;
    // Has to precede the TIME test below, because "TIMESTAMP WITHOUT TIME ZONE" also starts with
    // TIME.
    if (t.startsWith(u"TIMESTAMP"_s) || t == u"DATETIME"_s)
        return u"datetime"_s;
    if (t == u"DATE"_s)
        return u"date"_s;
    if (t.startsWith(u"TIME"_s))
        return u"time"_s;
    if (t == u"BYTEA"_s || t == u"BLOB"_s)
        return u"blob"_s;
    // Other types are compared by their own upper-cased name, so both engines must report the same
    // one.
    return t;
}

// Holds plain values only, so it stays usable after its connection is closed.
struct Shape {
    QStringList tables, views;
    QMap<QString, QStringList> columns;   // table -> "name kind null"
    QMap<QString, int> seedCounts;
};

Shape readBack(QSqlDatabase db)
{
    Shape s;
    Inspector in(db);
    s.tables = in.tables();
    s.views = in.views();
    for (const QString& t : std::as_const(s.tables)) {
        QStringList cols;
        for (const ColumnInfo& c : in.columns(t))
            cols << c.name + u' ' + kindOf(c.type) + (c.nullable ? u" null"_s : u" not null"_s);
        s.columns.insert(t, cols);
    }
    for (const SeedDef& seed : Catalogue::current().seeds())
        s.seedCounts.insert(seed.table.toLower(),
                            db::scalar(db, u"SELECT COUNT(*) FROM "_s + ddl::ident(seed.table)).toInt());
    return s;
}

// Built on PostgreSQL and on SQLite side by side, the schema reads back the
// same from both engines' own catalogues.
TEST(CrossEngine, BothEnginesHoldTheSameSchema)
{
    if (testdb::currentEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "compared in the PostgreSQL run, which builds both";
    testdb::TestDatabase pg;
    createCurrentDatabase(pg.db());

    QTemporaryDir dir;
    db::Settings lite;
    lite.database = dir.filePath(u"cross.db"_s);
    Shape a = readBack(pg.db());
    Shape b;
    {
        // The block destroys this handle before the connection is closed by name; Qt complains
        // when a connection is removed while still in use.
        QSqlDatabase l = db::open(lite, u"cross_sqlite"_s);
        createCurrentDatabase(l);
        b = readBack(l);
    }
    db::close(u"cross_sqlite"_s);

    EXPECT_EQ(a.tables, b.tables);
    EXPECT_EQ(a.views, b.views);
    // Two equally incomplete schemas would pass the comparisons above, hence the check against the
    // catalogue.
    EXPECT_EQ(a.tables.size(), Catalogue::current().tables().size());
    for (auto it = a.columns.constBegin(); it != a.columns.constEnd(); ++it)
        EXPECT_EQ(it.value(), b.columns.value(it.key())) << it.key().toStdString();
    EXPECT_EQ(a.seedCounts, b.seedCounts);
}

} // namespace
