#include "schema/CreateDatabase.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "schema/Catalogue.h"
#include "schema/Inspector.h"
#include "schema/SchemaOps.h"
#include "schema/procedures/Procedures.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <functional>
#include <memory>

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
    // the rows keep their rowid, which the table's text indexes hold
    const QString cols = QStringLiteral("rowid, ") + copied.join(QStringLiteral(", "));
    db::exec(db, QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(ddl::ident(tmp.name), cols, ddl::ident(t.name)));
    db::exec(db, QStringLiteral("DROP TABLE ") + ddl::ident(t.name));
    db::exec(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(ddl::ident(tmp.name), ddl::ident(t.name)));
    for (int i = 1; i < finalStmts.size(); ++i)
        db::exec(db, finalStmts.at(i));
    tr.commit();
}
// A text index the database lacks, or whose triggers are missing or not
// the catalogue's (an older accent table, a table rebuilt without them):
// made again and, on SQLite, filled from the rows present. PostgreSQL makes
// it only when the pg_trgm extension is there (the searches read the table
// without it). True when something was made.
bool createTextIndex(QSqlDatabase db, const TableDef& t, const TextIndexDef& x)
{
    const db::Dialect d = db::Dialect::of(db);
    if (d.isPostgres()) {
        if (!db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM pg_extension WHERE extname = 'pg_trgm'")).toInt()
            || Inspector(db).indexExists(x.name))
            return false;
        for (const QString& s : ddl::createTextIndex(t, x, d))
            db::exec(db, s);
        return true;
    }
    const bool present = db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'table' AND name = ?"), {x.name}).toInt();
    const auto triggers = ddl::textIndexTriggers(t, x);
    bool current = present;
    for (const auto& [name, sql] : triggers)
        current = current && db::scalar(db, QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'trigger' AND name = ?"), {name}).toString() == sql;
    if (current)
        return false;
    db::Transaction tr(db);
    if (!present)
        db::exec(db, ddl::createTextIndex(t, x, d).first());
    for (const auto& [name, sql] : triggers) {
        db::exec(db, QStringLiteral("DROP TRIGGER IF EXISTS ") + name);
        db::exec(db, sql);
    }
    for (const QString& s : ddl::fillTextIndex(t, x))
        db::exec(db, s);
    tr.commit();
    return true;
}

} // namespace

namespace {
// The text a key value compares by, alike for a seed value and one read
// back from either engine.
QString keyText(const QVariant& v, db::Engine e)
{
    if (v.isNull())
        return QStringLiteral("\x01null");
    return db::bindable(v, e).toString();
}

QString keyOf(const QVariantList& values, const QList<int>& positions, db::Engine e)
{
    QString k;
    for (int p : positions) {
        k += keyText(p >= 0 ? values.value(p) : QVariant(), e);
        k += QChar(u'\x1f');
    }
    return k;
}

// Inserts rows with multi-row VALUES statements, a few hundred rows each,
// so a long table costs few round trips to the server.
int insertRows(QSqlDatabase db, const QString& table, const QStringList& cols, const QList<const QVariantList*>& rows)
{
    if (rows.isEmpty())
        return 0;
    const int width = int(cols.size());
    const int perStatement = std::max(1, 900 / std::max(1, width));
    const QString one = QStringLiteral("(") + QStringList(width, QStringLiteral("?")).join(QStringLiteral(", ")) + u')';
    auto sqlFor = [&](int n) {
        return QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, cols.join(QStringLiteral(", "))) +
               QStringList(n, one).join(QStringLiteral(", "));
    };
    int inserted = 0;
    std::unique_ptr<db::Prepared> full;
    for (qsizetype at = 0; at < rows.size(); at += perStatement) {
        const int n = int(std::min<qsizetype>(perStatement, rows.size() - at));
        QVariantList params;
        params.reserve(qsizetype(n) * width);
        for (int i = 0; i < n; ++i) {
            const QVariantList& r = *rows.at(at + i);
            for (int c = 0; c < width; ++c)
                params.append(r.value(c));
        }
        if (n == perStatement) {
            if (!full)
                full = std::make_unique<db::Prepared>(db, sqlFor(n));
            inserted += full->exec(params).numRowsAffected();
        } else {
            db::Prepared tail(db, sqlFor(n));
            inserted += tail.exec(params).numRowsAffected();
        }
    }
    return inserted;
}

// Gives the seed's value to the rows already present whose column is empty.
void fillBlanks(QSqlDatabase db, const SeedDef& seed, const QString& table, const QList<int>& keyPos)
{
    const db::Engine e = db::Dialect::of(db).engine();
    QStringList keyCols, keyConds;
    for (const QString& k : seed.keyColumns) {
        keyCols.append(ddl::ident(k));
        keyConds.append(ddl::ident(k) + QStringLiteral(" = ?"));
    }
    for (const QString& c : seed.fillBlank) {
        const int pos = int(seed.columns.indexOf(c));
        if (pos < 0)
            continue;
        const QString col = ddl::ident(c);
        const QString blank = QStringLiteral("(%1 IS NULL OR %1 = '')").arg(col);
        const QList<QSqlRecord> empty = db::fetchAll(
            db, QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(keyCols.join(QStringLiteral(", ")), table, blank));
        if (empty.isEmpty())
            continue;
        QHash<QString, const QVariantList*> byKey;
        for (const QVariantList& r : seed.rows)
            byKey.insert(keyOf(r, keyPos, e), &r);
        db::Prepared upd(db, QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 AND %4")
                                 .arg(table, col, keyConds.join(QStringLiteral(" AND ")), blank));
        QList<int> seq;
        for (int i = 0; i < keyCols.size(); ++i)
            seq.append(i);
        for (const QSqlRecord& rec : empty) {
            QVariantList key;
            for (int i = 0; i < rec.count(); ++i)
                key.append(rec.value(i));
            const QVariantList* row = byKey.value(keyOf(key, seq, e));
            if (!row || row->value(pos).toString().isEmpty())
                continue;
            QVariantList params{row->value(pos)};
            params.append(key);
            upd.exec(params);
        }
    }
}
} // namespace

int loadSeed(QSqlDatabase db, const SeedDef& seed)
{
    const TableDef* t = Catalogue::current().table(seed.table);
    const QString table = ddl::ident(t ? t->name : seed.table);
    const db::Engine e = db::Dialect::of(db).engine();
    QStringList cols;
    for (const QString& c : seed.columns)
        cols.append(ddl::ident(c));
    db::Transaction tr(db);
    int removed = 0;
    if (seed.reload)
        removed = db::execAffected(db, QStringLiteral("DELETE FROM ") + table);
    if (seed.keyColumns.isEmpty() && !seed.reload &&
        db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt() > 0) {
        tr.commit();
        return 0;
    }
    QList<const QVariantList*> toInsert;
    toInsert.reserve(seed.rows.size());
    QList<int> keyPos;
    if (!seed.keyColumns.isEmpty() && !seed.reload) {
        // the keys present are read once; a row is added when its key is
        // neither in the table nor among the rows added before it
        QStringList keyCols;
        for (const QString& k : seed.keyColumns) {
            keyCols.append(ddl::ident(k));
            keyPos.append(int(seed.columns.indexOf(k)));
        }
        QSet<QString> present;
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT %1 FROM %2").arg(keyCols.join(QStringLiteral(", ")), table)))
            throw db::driverError(q.lastError(), q.lastQuery());
        QList<int> seq;
        for (int i = 0; i < keyCols.size(); ++i)
            seq.append(i);
        while (q.next()) {
            QVariantList key;
            for (int i = 0; i < keyCols.size(); ++i)
                key.append(q.value(i));
            present.insert(keyOf(key, seq, e));
        }
        // a read that stopped on an error (a damaged page) is no key set:
        // the rows it did not reach would be added a second time
        if (q.lastError().isValid())
            throw db::driverError(q.lastError(), q.lastQuery());
        for (const QVariantList& row : seed.rows) {
            const QString k = keyOf(row, keyPos, e);
            if (present.contains(k))
                continue;
            present.insert(k);
            toInsert.append(&row);
        }
    } else {
        for (const QVariantList& row : seed.rows)
            toInsert.append(&row);
    }
    const int inserted = insertRows(db, table, cols, toInsert);
    if (!seed.fillBlank.isEmpty() && !keyPos.isEmpty())
        fillBlanks(db, seed, table, keyPos);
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
    // A table is made with its foreign keys, in one transaction: the tables
    // they name, when missing, are made before it. A table that exists is
    // not given keys: an older one may hold a column of another type, or
    // rows that name no row of the other table.
    QSet<QString> making;
    std::function<void(const TableDef&)> create = [&](const TableDef& t) {
        making.insert(t.name.toLower());
        for (const ForeignKeyDef& k : t.foreignKeys)
            if (const TableDef* ref = catalogue.table(k.refTable))
                if (!making.contains(ref->name.toLower()) && !in.tableExists(ref->name))
                    create(*ref);
        say(progress, t.progressText.isEmpty() ? QStringLiteral("Criando: ") + t.name : t.progressText);
        db::Transaction tr(db);
        for (const QString& s : ddl::createTable(t, d))
            db::exec(db, s);
        tr.commit();
        ++r.tablesCreated;
        r.indexesCreated += int(t.indexes.size());
    };
    for (const TableDef& t : catalogue.tables()) {
        if (!in.tableExists(t.name)) {
            create(t);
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
            // what it replaces only goes once it is there: the statements
            // that read through either are never left without both
            for (const QString& earlier : i.replaces)
                ops::DropIndexIfExists(db, t.name, earlier);
        }
    }
    for (const TableDef& t : catalogue.tables())
        for (const TextIndexDef& x : t.textIndexes)
            r.indexesCreated += createTextIndex(db, t, x) ? 1 : 0;
    if (catalogue.table(QStringLiteral("tbReservaPreVenda")))
        procedures::InstallPresaleReservation(db);
    if (catalogue.table(QStringLiteral("tbVersaoCarrinho")) && catalogue.table(QStringLiteral("Orc2")))
        procedures::InstallCartVersion(db);
    if (catalogue.table(QStringLiteral("tbCodigoInativo")) && catalogue.table(QStringLiteral("tbProdutoLinha"))
        && catalogue.table(QStringLiteral("Prodto"))
        && catalogue.table(QStringLiteral("Modelo")) && catalogue.table(QStringLiteral("Linhas")))
        procedures::InstallInactiveCodes(db);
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

void optimizeTextIndexes(QSqlDatabase db)
{
    if (db::engineOf(db) != db::Engine::SQLite)
        return;
    for (const TableDef& t : Catalogue::current().tables())
        for (const TextIndexDef& x : t.textIndexes)
            if (db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'table' AND name = ?"), {x.name}).toInt())
                db::exec(db, QStringLiteral("INSERT INTO %1 (%1) VALUES ('optimize')").arg(x.name));
}

CreateReport createCurrentDatabase(QSqlDatabase db, const Progress& progress)
{
    return createFromCatalogue(db, Catalogue::current(), progress);
}

} // namespace schema
