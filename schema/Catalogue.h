#pragma once
// The schema catalogue: every table of the shared database with its columns,
// keys and indexes, the views, and the fixed contents (seed rows). The DDL for
// each engine is generated from it; it is the one place that declares tables
// and columns.
//
// Tables are declared in fragments (one per area of the schema). Fragments of
// one table merge by name without regard to case: columns keep the order in
// which they first appear; a text column declared twice takes the widest
// length, a number or date column the type of the higher origin (or the
// widest between equals); nullability and default come from the fragment of
// the higher origin (a table
// the updater defines outranks what is known of the oldest tables from the
// programs that use them).
//
// Columns are written in the SQL Server notation of the original schema,
// parsed once:  "name type[(n[,s])] [identity[(1,1)]] [NOT NULL|NULL] [default X]"
// e.g. "Codprd varchar(20) NOT NULL", "Valor money default 0",
//      "id int identity(1,1) NOT NULL", "dtInserido datetime default getdate()".

#include "core/Dialect.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>

namespace schema {

enum class Origin {
    Baseline = 0,   // the oldest tables, known from the programs that read and write them
    Defined = 1,    // tables and columns the updater creates or adds
};

struct ColumnDef {
    QString name;
    db::ColumnType type = db::ColumnType::VarChar;
    int length = 0;          // character length (0: unlimited)
    int precision = 0;       // decimal precision as declared
    int scale = 0;           // decimal scale as declared
    bool nullable = true;
    bool identity = false;
    QString defaultValue;    // as declared: 0, 'S', getdate(); empty: none
    QString declared;        // the declaration as written
    Origin origin = Origin::Defined;

    bool isText() const
    {
        return type == db::ColumnType::VarChar || type == db::ColumnType::Char || type == db::ColumnType::Text;
    }
};

struct IndexDef {
    QString name;            // as declared (unique within the catalogue)
    QStringList columns;
    bool unique = false;
    // the names of earlier indexes this one takes the place of: the update
    // drops them once this one is there
    QStringList replaces;
    // a partial index: the condition of the rows it holds (both engines
    // take CREATE INDEX ... WHERE); empty: every row
    QString where{};
};

// A search by part of a text column through the engine's own text index,
// named db::textIndexName(table, column): on SQLite an FTS5 table with the
// trigram tokenizer, holding the column's text without accents, kept by
// triggers of the table (built-in functions only, so the sqlite3 shell
// writes it too); on PostgreSQL a pg_trgm GIN index on ci_ai(column).
struct TextIndexDef {
    QString name;
    QString column;
};

// A foreign key of the table: its columns name a row of another table by
// that table's key.
struct ForeignKeyDef {
    QString name;
    QStringList columns;
    QString refTable;
    QStringList refColumns;
};

struct TableDef {
    QString name;
    QString progressText;    // the updater's progress text for its creation
    QList<ColumnDef> columns;
    QString primaryKeyName;
    QStringList primaryKey;
    QList<IndexDef> indexes;
    QList<TextIndexDef> textIndexes;
    QList<ForeignKeyDef> foreignKeys;
    Origin origin = Origin::Baseline;

    const ColumnDef* column(const QString& name) const;
    int columnIndex(const QString& name) const;
};

struct ViewDef {
    QString name;
    QString select;          // portable SELECT text
};

// Fixed rows of a table. Rows whose key already exists are left alone, so a
// second load adds nothing; a table marked reload is emptied and loaded again.
struct SeedDef {
    QString table;
    QStringList columns;
    QStringList keyColumns;  // empty: the table is loaded only when empty
    QList<QVariantList> rows;
    bool reload = false;
    // columns that take the seed's value in a row already present whose
    // value is empty ('' or NULL); keyed seeds only
    QStringList fillBlank;
};

// A money or exact-decimal value for seed rows: money("1.50").
QVariant money(const char* text);

// The name of a column's default constraint: "DF_" + table + "_" + column.
QString defaultConstraintName(const QString& table, const QString& column);

// Parses one column declaration; throws std::invalid_argument on a bad one.
ColumnDef parseColumn(const QString& declaration);

class CatalogueBuilder;

// Declares a fragment of a table:  b.table("tbX").cols({...}).pk(...)
class TableFragment {
public:
    TableFragment& cols(std::initializer_list<const char*> declarations);
    TableFragment& col(const QString& declaration);
    TableFragment& progress(const QString& text);
    TableFragment& pk(const QString& name, const QStringList& columns);
    TableFragment& index(const QString& name, const QStringList& columns, bool unique = false);
    // the index declared last takes the place of an earlier index by that name
    TableFragment& replacing(const QString& earlierIndex);
    // the index declared last holds only the rows of the condition
    TableFragment& onlyWhere(const QString& condition);
    TableFragment& textIndex(const QString& column);
    TableFragment& foreignKey(const QString& name, const QStringList& columns, const QString& refTable,
                              const QStringList& refColumns);

private:
    friend class CatalogueBuilder;
    TableFragment(CatalogueBuilder* b, int tableIndex, Origin origin) : m_b(b), m_table(tableIndex), m_origin(origin) {}
    CatalogueBuilder* m_b;
    int m_table;
    Origin m_origin;
};

class Catalogue;

class CatalogueBuilder {
public:
    explicit CatalogueBuilder(Catalogue& c) : m_c(c) {}
    TableFragment table(const QString& name, Origin origin = Origin::Defined);
    void view(const QString& name, const QString& select);
    // Seed rows; values are bound as they stand (money as Money, dates as QDate).
    void seed(const QString& table, const QStringList& columns, const QStringList& keyColumns,
              const QList<QVariantList>& rows, bool reload = false);
    // The last seed declared for the table fills these columns where they
    // are empty in rows already present.
    void fillBlank(const QString& table, const QStringList& columns);

private:
    friend class TableFragment;
    void mergeColumn(int tableIndex, ColumnDef c);
    Catalogue& m_c;
};

class Catalogue {
public:
    // The complete current schema.
    static const Catalogue& current();
    // The till's local work database (TEMP/dbLocal.db beside the program):
    // the change-fund operations and the fiscal printer's unit and rate codes.
    static const Catalogue& localWork();
    // The schema as a database made by an older build has it, with that
    // build's column widths: 420 is the oldest tables alone, 500 adds the
    // columns of the build 420 rung. The updater's tests build their old
    // databases from it.
    // 1600 is today's without the columns the rungs from build 2000 on add
    // with first values; 2000 and later are today's.
    static const Catalogue& atBuild(int build);

    const QList<TableDef>& tables() const { return m_tables; }
    const TableDef* table(const QString& name) const;
    const QList<ViewDef>& views() const { return m_views; }
    const QList<SeedDef>& seeds() const { return m_seeds; }

    // The rights of user profiles: the flag columns of tbPerfilUsuarios
    // other than its key and name.
    QStringList rightColumns() const;
    bool isRightColumn(const QString& name) const;

    // Columns declared twice with types that could not be reconciled by
    // widening (kept for review and tested to stay empty).
    const QStringList& conflicts() const { return m_conflicts; }

private:
    friend class CatalogueBuilder;
    friend class TableFragment;
    QList<TableDef> m_tables;
    QList<ViewDef> m_views;
    QList<SeedDef> m_seeds;
    QStringList m_conflicts;
    void finish();
    // Drops the columns the rungs from `build` on add with first values.
    void removeLaterColumns(int build);
    // A catalogue declared by one declaration routine, finished.
    static Catalogue built(void (*declare)(CatalogueBuilder&));
};

// Gives the core the widths of the catalogue's text columns
// (textinput::columnWidth), which the text boxes and the routines that fit a
// value to its column take. A program calls it once at start-up.
void installColumnWidths();

// Physical SQL for one engine.
namespace ddl {
// Identifier as written in SQL: reserved words quoted (lower case).
QString ident(const QString& name);
QString columnDefinition(const TableDef& t, const ColumnDef& c, const db::Dialect& d);
// The CREATE TABLE holds the table's foreign keys: the tables they name
// are to exist first (createFromCatalogue makes them first).
QStringList createTable(const TableDef& t, const db::Dialect& d);
// "CONSTRAINT name FOREIGN KEY (columns) REFERENCES table (columns)".
QString foreignKeyClause(const ForeignKeyDef& k);
QString addColumn(const TableDef& t, const ColumnDef& c, const db::Dialect& d);
QString createIndex(const TableDef& t, const IndexDef& i, const db::Dialect& d);
QString defaultExpression(const ColumnDef& c, const db::Dialect& d);
// A text index: on SQLite the FTS5 table, then the triggers that keep it
// (textIndexTriggers); on PostgreSQL the GIN index.
QStringList createTextIndex(const TableDef& t, const TextIndexDef& x, const db::Dialect& d);
// SQLite: the triggers (name, statement) that keep the FTS5 table.
QList<QPair<QString, QString>> textIndexTriggers(const TableDef& t, const TextIndexDef& x);
// SQLite: the statements that empty the FTS5 table and fill it from the rows present.
QStringList fillTextIndex(const TableDef& t, const TextIndexDef& x);
} // namespace ddl

} // namespace schema
