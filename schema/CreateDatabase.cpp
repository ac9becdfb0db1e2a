#include "schema/CreateDatabase.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "schema/Catalogue.h"
#include "schema/Inspector.h"

#include <QSet>

#include <algorithm>

namespace schema {

namespace {
void say(const Progress& p, const QString& text)
{
    if (p)
        p(text);
}

bool constantDefault(const ColumnDef& c)
{
    const QString v = c.defaultValue.trimmed().toLower();
    return !v.endsWith(u"()") && v != u"current_timestamp";
}

// SQLite adds a column only with a constant default: a table that needs one
// with another default is rebuilt in one transaction, keeping its rows and
// any columns the catalogue does not know.
void rebuildSqliteTable(QSqlDatabase db, const TableDef& t)
{
    const db::Dialect d = db::Dialect::of(db);
    Inspector in(db);
    const QList<ColumnInfo> existing = in.columns(t.name);
    TableDef full = t;
    QStringList copied;
    for (const ColumnInfo& e : existing) {
        if (const ColumnDef* c = t.column(e.name)) {
            copied.append(ddl::ident(c->name));
        } else {
            ColumnDef extra;
            extra.name = e.name;
            extra.type = e.type.contains(u"INT") ? db::ColumnType::BigInt : db::ColumnType::Text;
            full.columns.append(extra);
            copied.append(ddl::ident(e.name));
        }
    }
    TableDef tmp = full;
    tmp.name = QStringLiteral("tmp_rebuild_") + t.name;
    tmp.indexes.clear();
    const QStringList finalStmts = ddl::createTable(full, d);
    db::Transaction tr(db);
    db::exec(db, ddl::createTable(tmp, d).first());
    const QString cols = copied.join(QStringLiteral(", "));
    db::exec(db, QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(ddl::ident(tmp.name), cols, ddl::ident(t.name)));
    db::exec(db, QStringLiteral("DROP TABLE ") + ddl::ident(t.name));
    db::exec(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(ddl::ident(tmp.name), ddl::ident(t.name)));
    for (int i = 1; i < finalStmts.size(); ++i)
        db::exec(db, finalStmts.at(i));
    tr.commit();
}
} // namespace

int loadSeed(QSqlDatabase db, const SeedDef& seed)
{
    const TableDef* t = Catalogue::current().table(seed.table);
    const QString table = ddl::ident(t ? t->name : seed.table);
    QStringList cols, marks;
    for (const QString& c : seed.columns) {
        cols.append(ddl::ident(c));
        marks.append(QStringLiteral("?"));
    }
    db::Transaction tr(db);
    int inserted = 0;
    int removed = 0;
    if (seed.reload)
        removed = db::execAffected(db, QStringLiteral("DELETE FROM ") + table);
    if (seed.keyColumns.isEmpty() && !seed.reload &&
        db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt() > 0) {
        tr.commit();
        return 0;
    }
    QString sql = QStringLiteral("INSERT INTO %1 (%2) ").arg(table, cols.join(QStringLiteral(", ")));
    QList<int> keyPos;
    if (!seed.keyColumns.isEmpty() && !seed.reload) {
        QStringList conds;
        for (const QString& k : seed.keyColumns) {
            conds.append(ddl::ident(k) + QStringLiteral(" = ?"));
            keyPos.append(int(seed.columns.indexOf(k)));
        }
        // the casts let PostgreSQL type the bare parameters of the SELECT list
        QStringList typed;
        const db::Dialect d = db::Dialect::of(db);
        for (const QString& c : seed.columns) {
            const ColumnDef* cd = t ? t->column(c) : nullptr;
            typed.append(cd && d.isPostgres() ? QStringLiteral("CAST(? AS %1)").arg(d.columnType(cd->type, cd->length)) : QStringLiteral("?"));
        }
        sql += QStringLiteral("SELECT %1 WHERE NOT EXISTS (SELECT 1 FROM %2 WHERE %3)")
                   .arg(typed.join(QStringLiteral(", ")), table, conds.join(QStringLiteral(" AND ")));
    } else {
        sql += QStringLiteral("VALUES (%1)").arg(marks.join(QStringLiteral(", ")));
    }
    db::Prepared ins(db, sql);
    for (const QVariantList& row : seed.rows) {
        QVariantList params = row;
        for (int p : keyPos)
            params.append(p >= 0 ? row.value(p) : QVariant());
        inserted += ins.exec(params).numRowsAffected();
    }
    tr.commit();
    // a reload counts only the rows it adds beyond those it replaced, so
    // loading an unchanged table again reports nothing new
    return seed.reload ? std::max(0, inserted - removed) : inserted;
}

CreateReport createFromCatalogue(QSqlDatabase db, const Catalogue& catalogue, const Progress& progress)
{
    CreateReport r;
    const db::Dialect d = db::Dialect::of(db);
    db::installServerObjects(db);
    Inspector in(db);
    for (const TableDef& t : catalogue.tables()) {
        if (!in.tableExists(t.name)) {
            say(progress, t.progressText.isEmpty() ? QStringLiteral("Criando: ") + t.name : t.progressText);
            db::Transaction tr(db);
            for (const QString& s : ddl::createTable(t, d))
                db::exec(db, s);
            tr.commit();
            ++r.tablesCreated;
            r.indexesCreated += int(t.indexes.size());
            continue;
        }
        QList<const ColumnDef*> missing;
        bool needsRebuild = false;
        // one catalogue read per table: the column tests of a large schema
        // would otherwise be thousands of queries
        QSet<QString> present;
        for (const ColumnInfo& e : in.columns(t.name))
            present.insert(e.name);
        for (const ColumnDef& c : t.columns) {
            if (!present.contains(c.name.toLower())) {
                missing.append(&c);
                needsRebuild = needsRebuild || (d.isSqlite() && (!constantDefault(c) || c.identity));
            }
        }
        if (needsRebuild) {
            rebuildSqliteTable(db, t);
            r.columnsAdded += int(missing.size());
            continue;
        }
        for (const ColumnDef* c : std::as_const(missing)) {
            db::exec(db, ddl::addColumn(t, *c, d));
            ++r.columnsAdded;
        }
        for (const IndexDef& i : t.indexes) {
            if (!in.indexExists(i.name)) {
                db::exec(db, ddl::createIndex(t, i, d));
                ++r.indexesCreated;
            }
        }
    }
    for (const ViewDef& v : catalogue.views()) {
        if (in.viewExists(v.name))
            db::exec(db, QStringLiteral("DROP VIEW ") + ddl::ident(v.name));
        db::exec(db, QStringLiteral("CREATE VIEW ") + ddl::ident(v.name) + QStringLiteral(" AS ") + v.select);
        ++r.viewsCreated;
    }
    for (const SeedDef& s : catalogue.seeds())
        r.seedRowsInserted += loadSeed(db, s);
    return r;
}

CreateReport createCurrentDatabase(QSqlDatabase db, const Progress& progress)
{
    return createFromCatalogue(db, Catalogue::current(), progress);
}

} // namespace schema
