/*
 * Answers each schema question with a PostgreSQL or a SQLite query, chosen per call by isPg. The
 * four existence checks count matching catalogue rows through db::scalar and test for more than
 * zero, while the name lists run through db::exec and column0. Nothing is cached, so an answer
 * reflects the schema at the time of the call, including columns or tables just added on the same
 * connection.
 */
#include "schema/Inspector.h"

#include "core/Db.h"

#include <QSqlRecord>

namespace schema {

namespace {
bool isPg(const QSqlDatabase& db)
{
    return db::engineOf(db) == db::Engine::PostgreSQL;
}

// Lowers the names before sorting: the sort is case-sensitive, so "Zeta" would otherwise come
// ahead of "alpha". A query without rows gives an empty list.
QStringList column0(QSqlQuery q)
{
    QStringList out;
    while (q.next())
        out.append(q.value(0).toString().toLower());
    out.sort();
    return out;
}
} // namespace

bool Inspector::tableExists(const QString& table) const
{
    // PostgreSQL folds unquoted names to lower case, so lowering the argument alone lets Prodto
    // find prodto.
    if (isPg(m_db))
        return db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = current_schema() "
                                               "AND table_type = 'BASE TABLE' AND table_name = lower(?)"), {table}).toInt() > 0;
    // SQLite keeps a name as its CREATE statement spelled it, so both sides are lowered. Virtual
    // tables also have type 'table' here, so this finds an FTS5 table that tables() leaves out.
    return db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"),
                      {table}).toInt() > 0;
}

bool Inspector::columnExists(const QString& table, const QString& column) const
{
    if (isPg(m_db))
        return db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = current_schema() "
                                               "AND table_name = lower(?) AND column_name = lower(?)"), {table, column}).toInt() > 0;
    return db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(?) WHERE lower(name) = lower(?)"),
                      {table, column}).toInt() > 0;
}

// Counts the indexes behind primary and unique keys too, which indexes() leaves out.
bool Inspector::indexExists(const QString& index) const
{
    if (isPg(m_db))
        return db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = current_schema() AND indexname = lower(?)"),
                          {index}).toInt() > 0;
    return db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND lower(name) = lower(?)"),
                      {index}).toInt() > 0;
}

bool Inspector::viewExists(const QString& view) const
{
    if (isPg(m_db))
        return db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM information_schema.views WHERE table_schema = current_schema() "
                                               "AND table_name = lower(?)"), {view}).toInt() > 0;
    return db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'view' AND lower(name) = lower(?)"),
                      {view}).toInt() > 0;
}

QStringList Inspector::tables() const
{
    if (isPg(m_db))
        return column0(db::exec(m_db, QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
                                                     "AND table_type = 'BASE TABLE'")));
    // the text indexes' FTS5 tables and their shadow tables are no tables of the schema
    return column0(db::exec(m_db, QStringLiteral("SELECT name FROM pragma_table_list WHERE schema = 'main' AND type = 'table' "
                                                 "AND name NOT LIKE 'sqlite_%'")));
}

QStringList Inspector::views() const
{
    if (isPg(m_db))
        return column0(db::exec(m_db, QStringLiteral("SELECT table_name FROM information_schema.views WHERE table_schema = current_schema()")));
    return column0(db::exec(m_db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'")));
}

// Keeps the table's column order, unlike the sorted name lists; a missing table gives an empty
// list. Type texts differ by engine: a varchar(20) column reads CHARACTER VARYING on PostgreSQL,
// VARCHAR(20) on SQLite.
QList<ColumnInfo> Inspector::columns(const QString& table) const
{
    QList<ColumnInfo> out;
    if (isPg(m_db)) {
        QSqlQuery q = db::exec(m_db, QStringLiteral("SELECT column_name, data_type, is_nullable, column_default FROM information_schema.columns "
                                                    "WHERE table_schema = current_schema() AND table_name = lower(?) ORDER BY ordinal_position"),
                               {table});
        while (q.next())
            out.append({q.value(0).toString().toLower(), q.value(1).toString().toUpper(), q.value(2).toString() == u"YES",
                        q.value(3).toString()});
        return out;
    }
    QSqlQuery q = db::exec(m_db, QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?) ORDER BY cid"),
                           {table});
    // SQLite can report notnull 0 for a primary key column, so pk is tested too: notnull 0 with pk
    // 1 gives nullable false, as PostgreSQL reports its key columns.
    while (q.next())
        out.append({q.value(0).toString().toLower(), q.value(1).toString().toUpper(),
                    q.value(2).toInt() == 0 && q.value(4).toInt() == 0, q.value(3).toString()});
    return out;
}

QStringList Inspector::indexes(const QString& table) const
{
    // An index that backs a primary or unique key bears its constraint's name, which is how it is
    // excluded.
    if (isPg(m_db))
        return column0(db::exec(m_db, QStringLiteral("SELECT i.indexname FROM pg_indexes i WHERE i.schemaname = current_schema() "
                                                     "AND i.tablename = lower(?) AND NOT EXISTS (SELECT 1 FROM pg_constraint c "
                                                     "WHERE c.conname = i.indexname AND c.contype IN ('p','u'))"), {table}));
    // SQLite stores no SQL text for the indexes it makes itself for keys, so the NULL test drops
    // them.
    return column0(db::exec(m_db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND lower(tbl_name) = lower(?) "
                                                 "AND sql IS NOT NULL"), {table}));
}

} // namespace schema
