/*
 * Applies schema changes to a live PostgreSQL or SQLite database through one set of calls, which
 * look at the engine and take the matching path. On PostgreSQL a change becomes an ALTER statement
 * guided by queries on the system catalogue. On SQLite many changes share one route:
 * readSqliteTable splits the stored CREATE TABLE text into items, the caller edits those items,
 * and rebuildSqlite makes a new table from them, copies the rows and swaps it in. Several calls
 * look at the present state first and return early when there is nothing to change. The last part
 * rids SQLite files of the ci_ai collation and brings stored dates to one written form.
 */
#include "schema/SchemaOps.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Money.h"
#include "schema/Catalogue.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>

#include <functional>
#include <stdexcept>

namespace schema::ops {

namespace {

// Callers treat every engine that is not PostgreSQL as SQLite, so a third engine would fall into
// the SQLite branches.
bool isPg(const QSqlDatabase& db)
{
    return db::engineOf(db) == db::Engine::PostgreSQL;
}

// A name that is not a plain identifier throws here, before it is quoted and placed in SQL text.
QString id(const QString& name)
{
    return ddl::ident(checkedName(name));
}

// pg_class row of a table of the current schema.
const char* kPgTableOid =
    "(SELECT c.oid FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
    "WHERE n.nspname = current_schema() AND c.relname = lower(?) AND c.relkind IN ('r', 'p'))";

// --- SQLite table rebuild ---------------------------------------------------

struct SqliteTable {
    // Spelled as sqlite_master keeps it, which may differ in case from the name the caller passed.
    QString name;
    // The order matters: it becomes the column order of the rebuilt table. Columns and constraints
    // share the list and are told apart by isConstraintItem.
    QStringList items;        // column definitions and table constraints, as written
    QStringList indexSql;
    QStringList triggerSql;
};

// Splits the body of CREATE TABLE at the commas outside parentheses and quotes.
QStringList splitItems(const QString& body)
{
    QStringList out;
    // Commas at depth above zero belong to a type or constraint: "a numeric(10,2), b int" gives
    // the two items "a numeric(10,2)" and "b int".
    int depth = 0;
    // Holds the character that will close the current quoted part; a null QChar means the scan is
    // outside quotes.
    QChar quote;
    QString cur;
    for (const QChar ch : body) {
        // Inside quotes only the closing character counts. A doubled quote as in 'it''s' closes
        // and reopens at once, so it needs no case of its own.
        if (!quote.isNull()) {
            cur += ch;
            if (ch == quote)
                quote = QChar();
            continue;
        }
        if (ch == u'\'' || ch == u'"' || ch == u'`') {
            quote = ch;
        } else if (ch == u'[') {
            // Brackets are the one quoting style whose closing character differs from the opening
            // one.
            quote = u']';
        } else if (ch == u'(') {
            ++depth;
        } else if (ch == u')') {
            --depth;
        } else if (ch == u',' && depth == 0) {
            out.append(cur.trimmed());
            cur.clear();
            continue;
        }
        cur += ch;
    }
    // The last item has no comma behind it, so it is added here; a blank rest adds nothing.
    if (!cur.trimmed().isEmpty())
        out.append(cur.trimmed());
    return out;
}

// The first word decides. The \b keeps a column called checked_at from being read as CHECK, yet
// still accepts "CHECK(" without a blank.
bool isConstraintItem(const QString& item)
{
    static const QRegularExpression re(QStringLiteral(R"(^(CONSTRAINT|PRIMARY|UNIQUE|CHECK|FOREIGN)\b)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(item).hasMatch();
}

// The item of a CREATE TABLE that holds the foreign key of that name.
QRegularExpression foreignKeyItem(const QString& constraint)
{
    // The name may stand bare or in double quotes, brackets or backticks. FOREIGN KEY must follow
    // it directly, so a check or unique constraint of the same name does not match.
    return QRegularExpression(QStringLiteral(R"(^CONSTRAINT\s+["\[`]?)") + QRegularExpression::escape(constraint) +
                                  QStringLiteral(R"(["\]`]?\s+FOREIGN\s+KEY)"),
                              QRegularExpression::CaseInsensitiveOption);
}

// Takes the text up to the first blank and removes one pair of quotes: "Total" INTEGER NOT NULL
// gives Total. It relies on column names that contain no blanks.
QString itemColumnName(const QString& item)
{
    QString first = item.section(QRegularExpression(QStringLiteral(R"(\s+)")), 0, 0);
    if (first.size() >= 2 && (first.front() == u'"' || first.front() == u'[' || first.front() == u'`'))
        first = first.mid(1, first.size() - 2);
    return first;
}

// Compares without regard to case, as SQLite does for column names, and passes over table
// constraints. Returns -1 when no item defines the column, so callers must test the result before
// indexing.
int columnItemIndex(const SqliteTable& t, const QString& column)
{
    for (int i = 0; i < t.items.size(); ++i)
        if (!isConstraintItem(t.items.at(i)) && itemColumnName(t.items.at(i)).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

SqliteTable readSqliteTable(QSqlDatabase db, const QString& table)
{
    const auto row = db::fetchOne(db, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"),
                                  {table});
    if (!row)
        throw db::Error(QStringLiteral("no such table: ") + table);
    SqliteTable t;
    t.name = row->value(0).toString();
    const QString sql = row->value(1).toString();
    // The body lies between the first opening and the last closing parenthesis; nested pairs stay
    // inside it and are left to splitItems.
    const qsizetype open = sql.indexOf(u'(');
    const qsizetype close = sql.lastIndexOf(u')');
    t.items = splitItems(sql.mid(open + 1, close - open - 1));
    // Automatic indexes have NULL in sql and are skipped: SQLite makes them again from the PRIMARY
    // KEY and UNIQUE clauses of the new table.
    for (const QSqlRecord& r : db::fetchAll(db, QStringLiteral("SELECT type, sql FROM sqlite_master WHERE type IN ('index', 'trigger') "
                                                               "AND lower(tbl_name) = lower(?) AND sql IS NOT NULL ORDER BY type, name"),
                                            {table})) {
        (r.value(0).toString() == u"index" ? t.indexSql : t.triggerSql).append(r.value(1).toString());
    }
    return t;
}

// Matches the word only as a whole identifier: "id" is found in "(id)" and in quotes, but not
// inside customer_id or id2.
QRegularExpression wordRe(const QString& word)
{
    return QRegularExpression(QStringLiteral(R"((?<![A-Za-z0-9_]))") + QRegularExpression::escape(word) +
                                  QStringLiteral(R"((?![A-Za-z0-9_]))"),
                              QRegularExpression::CaseInsensitiveOption);
}

// Rebuilds the table with t.items in one transaction, copying the rows of
// the columns in copy (new column -> old column). Indexes and triggers that
// mention a column in dropped are not recreated; renamed columns are renamed
// in them.
void rebuildSqlite(QSqlDatabase db, const SqliteTable& t, const QList<QPair<QString, QString>>& copy,
                   const QStringList& dropped = {}, const QPair<QString, QString>& renamed = {})
{
    const QString tmp = QStringLiteral("tmp_rebuild_") + t.name;
    QStringList to, from;
    // Both lists grow in step, so the nth column of the INSERT takes its value from the nth column
    // of the SELECT.
    for (const auto& p : copy) {
        to.append(ddl::ident(p.first));
        from.append(ddl::ident(p.second));
    }
    // Gives the statement to run again after the swap, or a null string when it mentions a dropped
    // column and must be left out.
    auto keep = [&](QString sql) -> QString {
        for (const QString& d : dropped)
            if (wordRe(d).match(sql).hasMatch())
                return QString();
        if (!renamed.first.isEmpty())
            sql.replace(wordRe(renamed.first), renamed.second);
        return sql;
    };
    static const QRegularExpression autoincrement(QStringLiteral(R"(\bAUTOINCREMENT\b)"), QRegularExpression::CaseInsensitiveOption);
    // Only a table declared with AUTOINCREMENT has a counter in sqlite_sequence that needs
    // carrying over.
    const bool numbered = t.items.join(u' ').contains(autoincrement);
    db::exec(db, QStringLiteral("PRAGMA foreign_keys = OFF"));
    // With the legacy behaviour the rename does not check the rest of the schema, so a view that
    // names the table just dropped does not make it fail, and references in other tables keep
    // pointing at the original name.
    db::exec(db, QStringLiteral("PRAGMA legacy_alter_table = ON"));
    try {
        db::Transaction tr(db);
        // the auto-numbering goes on where it was, past rows deleted at the end
        QVariant sequence;
        // SQLite creates sqlite_sequence with the first AUTOINCREMENT table, so its presence is
        // tested before it is queried. The counter is read now because DROP TABLE deletes its row.
        if (numbered && db::fetchOne(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_sequence'")))
            sequence = db::scalar(db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {t.name});
        db::exec(db, QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(ddl::ident(tmp), t.items.join(QStringLiteral(",\n  "))));
        // the rows keep their rowid, which the table's text indexes hold
        if (!copy.isEmpty())
            db::exec(db, QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT rowid, %3 FROM %4")
                             .arg(ddl::ident(tmp), to.join(QStringLiteral(", ")), from.join(QStringLiteral(", ")), ddl::ident(t.name)));
        // The table's indexes and triggers disappear with it, which is why their text had to be
        // read into t beforehand.
        db::exec(db, QStringLiteral("DROP TABLE ") + ddl::ident(t.name));
        db::exec(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(ddl::ident(tmp), ddl::ident(t.name)));
        // Copying sets the new counter to the highest key still present. If keys ran to 10 and 8
        // to 10 were deleted, the copy leaves 7; max(7, 10) restores 10, so the next key is 11 and
        // not a reused 8.
        if (!sequence.isNull()) {
            // No affected row means that the new table has no counter row yet, and one is inserted
            // instead.
            if (db::execAffected(db, QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"),
                                 {sequence, t.name}) == 0)
                db::exec(db, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {t.name, sequence});
        }
        // These come after the copy and the rename: triggers made earlier would fire for the
        // copied rows, and the stored statements name the table by its original name. Indexes come
        // before triggers.
        for (const QString& s : t.indexSql + t.triggerSql) {
            const QString k = keep(s);
            if (!k.isEmpty())
                db::exec(db, k);
        }
        tr.commit();
    } catch (...) {
        db::exec(db, QStringLiteral("PRAGMA legacy_alter_table = OFF"));
        db::exec(db, QStringLiteral("PRAGMA foreign_keys = ON"));
        throw;
    }
    db::exec(db, QStringLiteral("PRAGMA legacy_alter_table = OFF"));
    db::exec(db, QStringLiteral("PRAGMA foreign_keys = ON"));
}

// Builds the copy list for a rebuild that keeps column names. A column whose item the caller has
// removed is missing from it, so its data is left behind.
QList<QPair<QString, QString>> sameColumns(const SqliteTable& t)
{
    QList<QPair<QString, QString>> out;
    for (const QString& item : t.items)
        if (!isConstraintItem(item))
            out.append({itemColumnName(item), itemColumnName(item)});
    return out;
}

// Matches from DEFAULT to the end of the item, line breaks included, so the default has to be the
// last clause of the column. The leading blanks are part of the match, which lets callers append
// the captured text directly.
const QRegularExpression& defaultClause()
{
    static const QRegularExpression re(QStringLiteral(R"(\s+DEFAULT\s+.*$)"),
                                       QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re;
}

// Removes the table's key constraints from its items; an auto-numbered key
// column keeps its numbering through a trigger.
bool stripKeys(SqliteTable& t)
{
    // Covers named and unnamed keys at table level. CHECK and UNIQUE constraints do not match and
    // stay in the table.
    static const QRegularExpression keyItem(QStringLiteral(R"(^(CONSTRAINT\s+\S+\s+)?(PRIMARY\s+KEY|FOREIGN\s+KEY))"),
                                            QRegularExpression::CaseInsensitiveOption);
    // The first group is filled only when AUTOINCREMENT follows, and that decides whether a
    // numbering trigger is needed.
    static const QRegularExpression inlinePk(QStringLiteral(R"(\s+PRIMARY\s+KEY(\s+AUTOINCREMENT)?)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression inlineRef(QStringLiteral(R"(\s+REFERENCES\s+.*$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    bool changed = false;
    // Runs backwards so that removing an item does not shift those still to be visited.
    for (int i = t.items.size() - 1; i >= 0; --i) {
        QString item = t.items.at(i);
        if (keyItem.match(item).hasMatch()) {
            t.items.removeAt(i);
            changed = true;
            continue;
        }
        if (isConstraintItem(item))
            continue;
        const auto m = inlinePk.match(item);
        if (m.hasMatch()) {
            const bool autoNumbered = !m.captured(1).isEmpty();
            // Removed before the column name is used below; the name is the first word of the item
            // and is not affected.
            item.remove(inlinePk);
            if (autoNumbered) {
                // read inside the inserting statement, under SQLite's write lock
                const QString col = ddl::ident(itemColumnName(item));
                // The trigger only joins the list here and comes into being when the caller runs
                // rebuildSqlite. MAX skips the NULL of the row just inserted: with keys 3 and 7
                // the new row gets 8, and the first row of an empty table gets 0 + 1 = 1.
                t.triggerSql.append(QStringLiteral("CREATE TRIGGER trg_%1_%2 AFTER INSERT ON %3 FOR EACH ROW WHEN NEW.%2 IS NULL "
                                                   "BEGIN UPDATE %3 SET %2 = (SELECT COALESCE(MAX(%2), 0) + 1 FROM %3) "
                                                   "WHERE rowid = NEW.rowid; END")
                                        .arg(t.name, col, ddl::ident(t.name)));
            }
            changed = true;
        }
        if (item.contains(inlineRef)) {
            item.remove(inlineRef);
            changed = true;
        }
        t.items[i] = item;
    }
    // False means that the items are unchanged and the caller can spare the rebuild.
    return changed;
}

// A column's definition from the catalogue notation, for this engine.
ColumnDef parsed(const QString& declaration)
{
    return parseColumn(declaration);
}

// The table passed on carries only its name, without columns or keys, so the definition rests on
// the column alone.
QString definitionFor(QSqlDatabase db, const QString& table, const ColumnDef& c)
{
    TableDef t;
    t.name = table;
    return ddl::columnDefinition(t, c, db::Dialect::of(db));
}

// Does nothing when the column exists, even if its type or default differs from the declaration;
// changing those is the work of AlterColumnDeclared and AddDefaultConstraint.
void addColumn(QSqlDatabase db, const QString& table, const QString& declaration)
{
    ColumnDef c = parsed(declaration);
    checkedName(c.name);
    if (ColumnExists(db, table, c.name))
        return;
    TableDef t;
    t.name = checkedName(table);
    db::exec(db, ddl::addColumn(t, c, db::Dialect::of(db)));
}

// The stored form of a default given in the catalogue notation: money
// columns keep value x 10000.
QString defaultExpressionFor(QSqlDatabase db, const QString& table, const QString& column, const QString& value)
{
    ColumnDef c;
    c.name = column;
    c.defaultValue = value;
    // Integer is the starting point and stays for a table or column that the catalogue does not
    // list.
    c.type = db::ColumnType::Integer;
    if (const TableDef* t = Catalogue::current().table(table)) {
        if (const ColumnDef* cd = t->column(column))
            c.type = cd->type;
    }
    // Here the look of the value decides: one that opens with a single quote is written as text,
    // so 'abc' becomes VarChar while 0 keeps the type found above. Money is exempt because its
    // value must be scaled.
    if (c.type != db::ColumnType::Money) {
        // a column the catalogue does not know: read its type from the engine
        const QString v = value.trimmed();
        if (v.startsWith(u'\''))
            c.type = db::ColumnType::VarChar;
    }
    return ddl::defaultExpression(c, db::Dialect::of(db));
}

// Makes two spellings of one default comparable: "((0))" and " 0 " both become "0". A call such as
// GETDATE() keeps its parentheses, since it does not begin with one.
QString normalisedDefault(QString v)
{
    v = v.trimmed();
    while (v.startsWith(u'(') && v.endsWith(u')'))
        v = v.mid(1, v.size() - 2).trimmed();
    return v.toLower();
}

} // namespace

// Accepts ASCII letters, digits and underscores with no digit in front, and throws
// std::invalid_argument for anything else, the empty name included. The name comes back unchanged,
// so the call can stand inside an expression.
QString checkedName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9_]*$)"));
    if (!re.match(name).hasMatch())
        throw std::invalid_argument(("not a plain identifier: " + name).toStdString());
    return name;
}

// Counts ordinary and partitioned tables but not views. On PostgreSQL only the argument is
// lowered, so the lookup relies on names being stored in lower case.
bool TableExists(QSqlDatabase db, const QString& table)
{
    if (isPg(db))
        return db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                             "WHERE n.nspname = current_schema() AND c.relname = lower(?) AND c.relkind IN ('r', 'p')"),
                          {table}).toInt() > 0;
    return db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"), {table})
               .toInt() > 0;
}

// A missing table yields no rows and therefore false, not an error, so callers need not test for
// the table first.
bool ColumnExists(QSqlDatabase db, const QString& table, const QString& column)
{
    if (isPg(db))
        return db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = current_schema() "
                                             "AND table_name = lower(?) AND column_name = lower(?)"),
                          {table, column}).toInt() > 0;
    return db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(?) WHERE lower(name) = lower(?)"), {table, column})
               .toInt() > 0;
}

// The value is bound while the names are checked and quoted. A null value finds nothing, because
// "=" is not true for NULL in SQL.
bool RowExists(QSqlDatabase db, const QVariant& value, const QString& column, const QString& table)
{
    return db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(id(table), id(column)), {value}).toInt() > 0;
}

// Answers whether a name is taken by any kind of object. PostgreSQL keeps relations, constraints,
// routines and triggers in separate catalogues, so four counts are added and the name is bound
// four times. On SQLite the lookup covers tables, indexes, views and triggers, but not constraint
// names.
bool ObjectNameExists(QSqlDatabase db, const QString& name)
{
    if (isPg(db))
        return db::scalar(db, QStringLiteral(
                                  "SELECT (SELECT COUNT(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                  "        WHERE n.nspname = current_schema() AND c.relname = lower(?)) "
                                  "     + (SELECT COUNT(*) FROM pg_constraint k JOIN pg_namespace n ON n.oid = k.connamespace "
                                  "        WHERE n.nspname = current_schema() AND k.conname = lower(?)) "
                                  "     + (SELECT COUNT(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                  "        WHERE n.nspname = current_schema() AND lower(p.proname) = lower(?)) "
                                  "     + (SELECT COUNT(*) FROM pg_trigger t WHERE NOT t.tgisinternal AND lower(t.tgname) = lower(?))"),
                          {name, name, name, name}).toInt() > 0;
    return db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE lower(name) = lower(?)"), {name}).toInt() > 0;
}

bool IndexExists(QSqlDatabase db, const QString& index)
{
    if (isPg(db))
        return db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = current_schema() AND indexname = lower(?)"),
                          {index}).toInt() > 0;
    return db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND lower(name) = lower(?)"), {index})
               .toInt() > 0;
}

// A kind of "P" in either case asks for the primary key; any other value asks for foreign keys. On
// PostgreSQL the type is bound before the table because the placeholder in kPgTableOid comes last
// in the text.
bool HasKeyConstraint(QSqlDatabase db, const QString& kind, const QString& table)
{
    const bool primary = kind.compare(u"P", Qt::CaseInsensitive) == 0;
    if (isPg(db))
        return db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM pg_constraint WHERE contype = ? AND conrelid = ") +
                                  QString::fromLatin1(kPgTableOid),
                          {primary ? QStringLiteral("p") : QStringLiteral("f"), table}).toInt() > 0;
    if (!TableExists(db, table))
        return false;
    if (primary)
        return db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(?) WHERE pk > 0"), {table}).toInt() > 0;
    return db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM pragma_foreign_key_list(?)"), {table}).toInt() > 0;
}

// Returns the columns in key order, not table order: PRIMARY KEY (b, a) gives b, a even if a is
// declared first. They are in lower case so that SetPrimaryKey can compare the lists directly. A
// table without a key gives an empty list.
QStringList PrimaryKeyColumns(QSqlDatabase db, const QString& table)
{
    QStringList out;
    QSqlQuery q = isPg(db)
        ? db::exec(db, QStringLiteral("SELECT a.attname FROM pg_constraint k JOIN pg_attribute a ON a.attrelid = k.conrelid "
                                      "AND a.attnum = ANY(k.conkey) WHERE k.contype = 'p' AND k.conrelid = ") +
                           QString::fromLatin1(kPgTableOid) + QStringLiteral(" ORDER BY array_position(k.conkey, a.attnum)"),
                   {table})
        : db::exec(db, QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"), {table});
    while (q.next())
        out.append(q.value(0).toString().toLower());
    return out;
}

// Returns the expression as the engine stores it. The result is empty both when the column has no
// default and when there is no such column.
QString ColumnDefault(QSqlDatabase db, const QString& table, const QString& column)
{
    if (isPg(db))
        return db::scalar(db, QStringLiteral("SELECT column_default FROM information_schema.columns WHERE table_schema = current_schema() "
                                             "AND table_name = lower(?) AND column_name = lower(?)"),
                          {table, column}).toString();
    return db::scalar(db, QStringLiteral("SELECT dflt_value FROM pragma_table_info(?) WHERE lower(name) = lower(?)"), {table, column})
        .toString();
}

// Removes the table's primary key and its own foreign keys. Foreign keys in other tables that
// point here stay, and PostgreSQL refuses to drop a primary key they depend on. The result is true
// on every path; failures surface as exceptions.
bool DropKeyConstraints(QSqlDatabase db, const QString& table)
{
    if (isPg(db)) {
        for (const char* kind : {"p", "f"}) {
            // Each pass asks for the first constraint still present, so the loop ends once the
            // last one is gone.
            while (true) {
                const QString name = db::scalar(db, QStringLiteral("SELECT conname FROM pg_constraint WHERE contype = ? AND conrelid = ") +
                                                        QString::fromLatin1(kPgTableOid) + QStringLiteral(" ORDER BY conname LIMIT 1"),
                                                {QString::fromLatin1(kind), table}).toString();
                if (name.isEmpty())
                    break;
                // The constraint name comes from the server and may hold characters that
                // checkedName would refuse, so it is only quoted.
                db::exec(db, QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(id(table), ddl::ident(name)));
            }
        }
        return true;
    }
    // Spares the copying of a whole table that has no keys.
    if (!HasKeyConstraint(db, QStringLiteral("P"), table) && !HasKeyConstraint(db, QStringLiteral("F"), table))
        return true;
    SqliteTable t = readSqliteTable(db, table);
    if (stripKeys(t))
        rebuildSqlite(db, t, sameColumns(t));
    return true;
}

void SetPrimaryKey(QSqlDatabase db, const QString& table, const QString& name, const QStringList& columns)
{
    QStringList wanted;
    // In lower case, to match what PrimaryKeyColumns returns.
    for (const QString& c : columns)
        wanted.append(checkedName(c).toLower());
    checkedName(name);
    const bool hasForeign = HasKeyConstraint(db, QStringLiteral("F"), table);
    // The right key alone is not enough to stop here. A table that still has foreign keys goes on,
    // because this call removes those as well.
    if (PrimaryKeyColumns(db, table) == wanted && !hasForeign) {
        if (!isPg(db))
            return;
        // PostgreSQL also compares the constraint's name, so a key on the right columns under
        // another name is dropped and made again.
        const QString current = db::scalar(db, QStringLiteral("SELECT conname FROM pg_constraint WHERE contype = 'p' AND conrelid = ") +
                                                   QString::fromLatin1(kPgTableOid),
                                           {table}).toString();
        if (current.compare(name, Qt::CaseInsensitive) == 0)
            return;
    }
    QStringList cols;
    for (const QString& c : columns)
        cols.append(ddl::ident(c));
    if (isPg(db)) {
        DropKeyConstraints(db, table);
        db::exec(db, QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 PRIMARY KEY (%3)").arg(id(table), name, cols.join(QStringLiteral(", "))));
        return;
    }
    SqliteTable t = readSqliteTable(db, table);
    // The result is not needed: the new key below changes the items in any case, so the rebuild
    // always follows.
    stripKeys(t);
    // a key column that holds NULL would make the key accept duplicates on
    // SQLite: the engines agree only when the key's columns are NOT NULL
    for (const QString& c : columns) {
        // The checks run before the rebuild, so a missing column or a NULL value leaves the table
        // as it was.
        const int i = columnItemIndex(t, c);
        if (i < 0)
            throw db::Error(QStringLiteral("no such column: %1.%2").arg(table, c));
        if (db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NULL").arg(id(table), ddl::ident(c))).toInt() > 0)
            throw db::Error(QStringLiteral("column %1.%2 holds NULL values: it cannot be part of the primary key %3").arg(table, c, name));
    }
    // The key is appended as a table constraint, after the columns, where SQLite's grammar
    // requires it, and so can span several columns.
    t.items.append(QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)").arg(name, cols.join(QStringLiteral(", "))));
    rebuildSqlite(db, t, sameColumns(t));
}

// The table is only checked as a name and takes no part in the DROP, since both engines find an
// index by its own name. True is also returned when there was no such index.
bool DropIndexIfExists(QSqlDatabase db, const QString& table, const QString& index)
{
    checkedName(table);
    if (IndexExists(db, index))
        db::exec(db, QStringLiteral("DROP INDEX ") + id(index));
    return true;
}

// Does not look for an existing index: a name already taken makes the statement fail, as do
// duplicate rows when unique is set. The order of the columns is kept in the index.
void CreateIndex(QSqlDatabase db, const QString& table, const QString& index, const QStringList& columns, bool unique)
{
    QStringList cols;
    for (const QString& c : columns)
        cols.append(id(c));
    db::exec(db, QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                     .arg(unique ? QStringLiteral("UNIQUE ") : QString(), id(index), id(table), cols.join(QStringLiteral(", "))));
}

void DropForeignKeyIfExists(QSqlDatabase db, const QString& table, const QString& constraint)
{
    // Needed because the name goes unquoted into the ALTER TABLE below.
    checkedName(constraint);
    if (!TableExists(db, table))
        return;
    if (isPg(db)) {
        const int n = db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM pg_constraint WHERE contype = 'f' AND conname = lower(?) AND conrelid = ") +
                                         QString::fromLatin1(kPgTableOid),
                                 {constraint, table}).toInt();
        if (n > 0)
            db::exec(db, QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(id(table), constraint));
        return;
    }
    SqliteTable t = readSqliteTable(db, table);
    // Finds only foreign keys written as a named table constraint; a REFERENCES clause inside a
    // column definition does not match.
    const QRegularExpression re = foreignKeyItem(constraint);
    bool found = false;
    for (int i = t.items.size() - 1; i >= 0; --i)
        if (re.match(t.items.at(i)).hasMatch()) {
            t.items.removeAt(i);
            found = true;
        }
    // Without a match the table is not rebuilt, so a second call costs only the reading of its
    // definition.
    if (found)
        rebuildSqlite(db, t, sameColumns(t));
}

bool ForeignKeyExists(QSqlDatabase db, const QString& table, const QString& constraint)
{
    checkedName(constraint);
    if (!TableExists(db, table))
        return false;
    if (isPg(db))
        return db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM pg_constraint WHERE contype = 'f' AND conname = lower(?) AND conrelid = ") +
                                  QString::fromLatin1(kPgTableOid),
                          {constraint, table}).toInt() > 0;
    const SqliteTable t = readSqliteTable(db, table);
    const QRegularExpression re = foreignKeyItem(constraint);
    for (const QString& item : t.items)
        if (re.match(item).hasMatch())
            return true;
    return false;
}

// The number is written as given, so for a money column the caller must pass the scaled form, as
// AddMoneyColumn does.
void FillNullsWithNumber(QSqlDatabase db, const QString& table, const QString& column, qint64 n)
{
    db::exec(db, QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 IS NULL").arg(id(table), id(column)), {n});
}

// The time is an SQL expression evaluated by the engine, so it goes into the statement text and
// not into a bound value.
void FillNullsWithNow(QSqlDatabase db, const QString& table, const QString& column)
{
    db::exec(db, QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL").arg(id(table), id(column), db::Dialect::of(db).currentDateTime()));
}

void AddVarcharColumn(QSqlDatabase db, const QString& table, const QString& column, int size, bool nullable)
{
    addColumn(db, table, QStringLiteral("%1 varchar(%2) %3").arg(column).arg(size).arg(nullable ? QStringLiteral("NULL") : QStringLiteral("NOT NULL")));
}

void AddTextColumn(QSqlDatabase db, const QString& table, const QString& column, bool nullable)
{
    addColumn(db, table, QStringLiteral("%1 text %2").arg(column, nullable ? QStringLiteral("NULL") : QStringLiteral("NOT NULL")));
}

void AddBitColumn(QSqlDatabase db, const QString& table, const QString& column, int defaultValue)
{
    addColumn(db, table, QStringLiteral("%1 bit default %2").arg(column).arg(defaultValue));
    // Runs even when the column was already there, so NULLs left in an existing column are filled
    // too.
    FillNullsWithNumber(db, table, column, defaultValue);
}

void AddIntColumn(QSqlDatabase db, const QString& table, const QString& column, int defaultValue)
{
    addColumn(db, table, QStringLiteral("%1 int default %2").arg(column).arg(defaultValue));
    FillNullsWithNumber(db, table, column, defaultValue);
}

void AddMoneyColumn(QSqlDatabase db, const QString& table, const QString& column, int defaultValue)
{
    addColumn(db, table, QStringLiteral("%1 money default %2").arg(column).arg(defaultValue));
    // The declaration takes the default in whole units, but an UPDATE writes the stored form: a
    // default of 5 is filled in as 50000.
    FillNullsWithNumber(db, table, column, Money::fromUnits(defaultValue).raw());
}

void AddDateTimeColumn(QSqlDatabase db, const QString& table, const QString& column, bool withDefault)
{
    // Without a default the existing rows keep NULL, and nothing is filled in.
    if (!withDefault) {
        addColumn(db, table, column + QStringLiteral(" datetime"));
        return;
    }
    if (isPg(db)) {
        addColumn(db, table, column + QStringLiteral(" datetime default getdate()"));
    } else {
        // SQLite adds columns only with constant defaults
        addColumn(db, table, column + QStringLiteral(" datetime"));
        // Setting the default rebuilds the table, where the new definition may hold an expression
        // as default.
        AddDefaultConstraint(db, table, column, QStringLiteral("getdate()"));
    }
    // The default serves only rows inserted later, so rows that still hold NULL get the current
    // time here.
    FillNullsWithNow(db, table, column);
}

void AddColumnDeclared(QSqlDatabase db, const QString& table, const QString& declaration)
{
    const ColumnDef c = parsed(declaration);
    const QString def = c.defaultValue.trimmed().toLower();
    // A default that ends in "()" is a function call, which SQLite does not take in ADD COLUMN; a
    // constant goes straight through.
    if (!isPg(db) && def.endsWith(u"()")) {
        // Cuts the declaration before its default: "created datetime default getdate()" is added
        // as "created datetime". If the column exists already, addColumn does nothing, but the
        // default is still set below.
        addColumn(db, table, declaration.left(declaration.indexOf(QRegularExpression(QStringLiteral(R"(\s+default\s+)"),
                                                                                       QRegularExpression::CaseInsensitiveOption))));
        AddDefaultConstraint(db, table, c.name, c.defaultValue);
        return;
    }
    addColumn(db, table, declaration);
}

void AlterVarcharColumn(QSqlDatabase db, const QString& table, const QString& column, int size, bool nullable)
{
    AlterColumnDeclared(db, table, QStringLiteral("%1 varchar(%2) %3").arg(column).arg(size).arg(nullable ? QStringLiteral("NULL") : QStringLiteral("NOT NULL")));
}

// Brings an existing column to the declared type and nullability. A default in the declaration is
// not applied on either engine; the column keeps the one it has.
void AlterColumnDeclared(QSqlDatabase db, const QString& table, const QString& declaration)
{
    const ColumnDef c = parsed(declaration);
    checkedName(c.name);
    const db::Dialect d = db::Dialect::of(db);
    const QString type = d.columnType(c.type, c.length);
    if (isPg(db)) {
        const auto row = db::fetchOne(db, QStringLiteral("SELECT format_type(a.atttypid, a.atttypmod), a.attnotnull FROM pg_attribute a "
                                                         "WHERE a.attrelid = ") + QString::fromLatin1(kPgTableOid) +
                                              QStringLiteral(" AND a.attname = lower(?) AND NOT a.attisdropped"),
                                      {table, c.name});
        if (!row)
            throw db::Error(QStringLiteral("column \"%1\" of relation \"%2\" does not exist").arg(c.name, table));
        const QString current = row->value(0).toString().toLower();
        // The server turns the wanted type into the spelling that format_type uses for the column,
        // so that aliases compare equal. Any length is cut off first and compared separately for
        // text.
        const QString target = db::scalar(db, QStringLiteral("SELECT format_type(?::regtype, NULL)"), {type.section(u'(', 0, 0)}).toString().toLower();
        // Text with a length must match including that length: a column of 50 is expected as
        // "character varying(50)" or "character(50)". Everything else compares by type name alone.
        const bool sameType = c.isText() && c.length > 0
            ? current == QStringLiteral("character varying(%1)").arg(c.length) || current == QStringLiteral("character(%1)").arg(c.length)
            : current == target;
        // Skipped when the type already matches, since a change of type can make the server
        // rewrite the whole table.
        if (!sameType) {
            QString stmt = QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3").arg(id(table), ddl::ident(c.name), type);
            // A type change without COLLATE falls back to the type's default collation, so it is
            // stated again for text. Other types need USING, because PostgreSQL does not convert
            // by itself where no assignment cast exists.
            if (c.isText())
                stmt += QLatin1Char(' ') + d.textCollation();   // this branch is PostgreSQL's
            else
                stmt += QStringLiteral(" USING %1::%2").arg(ddl::ident(c.name), type);
            db::exec(db, stmt);
        }
        const bool notNull = row->value(1).toBool();
        // Compares the present state with the wanted one, so SET or DROP NOT NULL runs only when
        // they differ.
        if (notNull != !c.nullable)
            db::exec(db, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 %3 NOT NULL").arg(id(table), ddl::ident(c.name),
                                                                                          c.nullable ? QStringLiteral("DROP") : QStringLiteral("SET")));
        return;
    }
    SqliteTable t = readSqliteTable(db, table);
    const int i = columnItemIndex(t, c.name);
    if (i < 0)
        throw db::Error(QStringLiteral("no such column: %1.%2").arg(table, c.name));
    const auto info = db::fetchOne(db, QStringLiteral("SELECT type, \"notnull\" FROM pragma_table_info(?) WHERE lower(name) = lower(?)"),
                                   {table, c.name});
    // Type and nullability both fit already, so the rebuild is spared.
    if (info && info->value(0).toString().compare(type, Qt::CaseInsensitive) == 0 && (info->value(1).toInt() != 0) == !c.nullable)
        return;
    // Tested first so that the caller gets an error naming the column, instead of a constraint
    // failure in the middle of the copy.
    if (!c.nullable && db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NULL").arg(id(table), ddl::ident(c.name))).toInt() > 0)
        throw db::Error(QStringLiteral("column %1.%2 holds NULL values: it cannot become NOT NULL").arg(table, c.name));
    // keep the column's default and name; replace its type and nullability
    const QString old = t.items.at(i);
    const auto dm = defaultClause().match(old);
    // The declared default is cleared so that the new definition cannot end up with two DEFAULT
    // clauses once the old one is appended.
    ColumnDef nc = c;
    nc.defaultValue.clear();
    QString item = definitionFor(db, table, nc);
    if (dm.hasMatch())
        item += dm.captured(0);
    t.items[i] = item;
    rebuildSqlite(db, t, sameColumns(t));
}

// Returns true only when it converted. Any column not of a floating type gives false, which keeps
// a second run from multiplying the values by 10000 again.
bool ConvertFloatColumnToMoney(QSqlDatabase db, const QString& table, const QString& column)
{
    checkedName(column);
    const db::Dialect d = db::Dialect::of(db);
    const QString money = d.columnType(db::ColumnType::Money);
    if (isPg(db)) {
        const QString type = db::scalar(db, QStringLiteral("SELECT format_type(a.atttypid, a.atttypmod) FROM pg_attribute a WHERE a.attrelid = ")
                                                + QString::fromLatin1(kPgTableOid)
                                                + QStringLiteral(" AND a.attname = lower(?) AND NOT a.attisdropped"),
                                            {table, column})
                                 .toString()
                                 .toLower();
        // A column that does not exist gives an empty type and so ends here as well.
        if (type != u"double precision" && type != u"real")
            return false;
        // One statement changes the type and scales the values. Going through NUMERIC makes the
        // multiplication and the rounding decimal: 12.5 becomes 125000.
        db::exec(db, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 USING CAST(round(CAST(%2 AS NUMERIC) * 10000) AS %3)")
                         .arg(id(table), ddl::ident(column), money));
        return true;
    }
    const QString type =
        db::scalar(db, QStringLiteral("SELECT upper(type) FROM pragma_table_info(?) WHERE lower(name) = lower(?)"), {table, column}).toString();
    if (type != u"REAL" && type != u"FLOAT" && type != u"DOUBLE" && type != u"DOUBLE PRECISION")
        return false;
    // the new type and the scaled values together, or neither
    db::Transaction tr(db);
    AlterColumnDeclared(db, table, column + QStringLiteral(" money"));
    // Scales the values that the rebuild copied unscaled: 12.5 is stored as 125000. NULLs are left
    // out.
    db::exec(db, QStringLiteral("UPDATE %1 SET %2 = CAST(round(%2 * 10000) AS INTEGER) WHERE %2 IS NOT NULL").arg(id(table), ddl::ident(column)));
    tr.commit();
    return true;
}

void DropColumn(QSqlDatabase db, const QString& table, const QString& column)
{
    checkedName(column);
    if (!ColumnExists(db, table, column))
        return;
    sp_Excluir_Restricao(db, table, column);
    if (isPg(db)) {
        db::exec(db, QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(id(table), ddl::ident(column)));
        return;
    }
    // Read only now, because removing the default above may already have rebuilt the table and
    // changed its stored text.
    SqliteTable t = readSqliteTable(db, table);
    const int i = columnItemIndex(t, column);
    // Must come before sameColumns below, which lists the columns to copy from the items that
    // remain.
    if (i >= 0)
        t.items.removeAt(i);
    // a table constraint on the dropped column goes with it
    for (int k = t.items.size() - 1; k >= 0; --k)
        if (isConstraintItem(t.items.at(k)) && wordRe(column).match(t.items.at(k)).hasMatch())
            t.items.removeAt(k);
    // The column is passed as dropped so that indexes and triggers naming it are not created
    // again; they would fail on the missing column.
    rebuildSqlite(db, t, sameColumns(t), {column});
}

void RenameColumn(QSqlDatabase db, const QString& table, const QString& column, const QString& newName)
{
    checkedName(column);
    checkedName(newName);
    // The old name gone and the new one present means that the rename is already done. When both
    // are missing, the code goes on and the ALTER TABLE reports the error.
    if (!ColumnExists(db, table, column) && ColumnExists(db, table, newName))
        return;
    // The default is removed and not put back, so a caller that wants one under the new name has
    // to set it afterwards.
    sp_Excluir_Restricao(db, table, column);
    db::exec(db, QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3").arg(id(table), ddl::ident(column), ddl::ident(newName)));
}

// Removes the column's default and leaves its type, nullability and keys alone. A missing table, a
// missing column or an absent default ends the call without a change.
void sp_Excluir_Restricao(QSqlDatabase db, const QString& table, const QString& column)
{
    checkedName(column);
    if (!TableExists(db, table) || !ColumnExists(db, table, column))
        return;
    if (ColumnDefault(db, table, column).isEmpty())
        return;
    if (isPg(db)) {
        db::exec(db, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 DROP DEFAULT").arg(id(table), ddl::ident(column)));
        return;
    }
    SqliteTable t = readSqliteTable(db, table);
    const int i = columnItemIndex(t, column);
    if (i < 0)
        return;
    // Cuts the item from DEFAULT onwards: "qty INTEGER DEFAULT 0" becomes "qty INTEGER".
    t.items[i].remove(defaultClause());
    rebuildSqlite(db, t, sameColumns(t));
}

void AddDefaultConstraint(QSqlDatabase db, const QString& table, const QString& column, const QString& value)
{
    AddDefaultConstraints(db, table, {{column, value}});
}

void AddDefaultConstraints(QSqlDatabase db, const QString& table, const QList<QPair<QString, QString>>& defaults)
{
    // All names are checked before the first change, so a bad one at the end of the list does not
    // leave earlier columns altered.
    for (const auto& d : defaults)
        checkedName(d.first);
    if (isPg(db)) {
        for (const auto& [column, value] : defaults) {
            if (!ColumnExists(db, table, column))
                throw db::Error(QStringLiteral("column \"%1\" of relation \"%2\" does not exist").arg(column, table));
            db::exec(db, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET DEFAULT %3")
                             .arg(id(table), ddl::ident(column), defaultExpressionFor(db, table, column, value)));
        }
        return;
    }
    // one rebuild for every column whose default changes
    SqliteTable t = readSqliteTable(db, table);
    bool changed = false;
    for (const auto& [column, value] : defaults) {
        const QString expr = defaultExpressionFor(db, table, column, value);
        const int i = columnItemIndex(t, column);
        // Thrown before the rebuild, so on SQLite either all the defaults are set or none.
        if (i < 0)
            throw db::Error(QStringLiteral("no such column: %1.%2").arg(table, column));
        // The stored and the wanted default are compared without outer parentheses or case, so a
        // default that is already in place causes no rebuild.
        if (normalisedDefault(ColumnDefault(db, table, column)) == normalisedDefault(expr))
            continue;
        t.items[i].remove(defaultClause());
        // SQLite takes an expression as default only in parentheses. An expression holding a call
        // gets a pair around it, one that already starts with a parenthesis stays as it is, and a
        // plain value such as 0 needs none.
        t.items[i] += QStringLiteral(" DEFAULT ")
            + (expr.startsWith(u'(') || !expr.contains(u'(') ? expr : QLatin1Char('(') + expr + QLatin1Char(')'));
        changed = true;
    }
    if (changed)
        rebuildSqlite(db, t, sameColumns(t));
}

// Made as a unique index, not as a table constraint: it needs no table rebuild on SQLite, and
// DropIndexIfExists can remove it under the same name.
void AddUniqueConstraint(QSqlDatabase db, const QString& table, const QString& name, const QStringList& columns)
{
    CreateIndex(db, table, name, columns, true);
}

bool RoutineExists(QSqlDatabase db, const QString& name)
{
    // SQLite stores no routines, so the answer there is always no.
    if (!isPg(db))
        return false;
    return db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                         "WHERE n.nspname = current_schema() AND lower(p.proname) = lower(?)"),
                      {name}).toInt() > 0;
}

void DropRoutine(QSqlDatabase db, const QString& name)
{
    checkedName(name);
    if (!isPg(db))
        return;
    // every overload of the name, by its signature as the server writes it
    const QList<QSqlRecord> rows = db::fetchAll(db, QStringLiteral("SELECT p.oid::regprocedure::text FROM pg_proc p JOIN pg_namespace n "
                                                                   "ON n.oid = p.pronamespace WHERE n.nspname = current_schema() "
                                                                   "AND lower(p.proname) = lower(?)"),
                                                {name});
    // The signature, such as f(integer), tells overloads apart, and DROP ROUTINE takes functions
    // and procedures alike. No rows means that nothing is dropped.
    for (const QSqlRecord& r : rows)
        db::exec(db, QStringLiteral("DROP ROUTINE ") + r.value(0).toString());
}

void DropTrigger(QSqlDatabase db, const QString& name)
{
    checkedName(name);
    // the names as the catalogue keeps them, quoted as they stand
    const auto quoted = [](QString n) { return u'"' + n.replace(u'"', QStringLiteral("\"\"")) + u'"'; };
    if (isPg(db)) {
        const QList<QSqlRecord> rows = db::fetchAll(db, QStringLiteral("SELECT t.tgname, c.relname FROM pg_trigger t JOIN pg_class c "
                                                                       "ON c.oid = t.tgrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
                                                                       "WHERE n.nspname = current_schema() AND NOT t.tgisinternal "
                                                                       "AND lower(t.tgname) = lower(?)"),
                                                    {name});
        // PostgreSQL trigger names are unique only within a table, so one name can bring several
        // rows, and each DROP must name its table.
        for (const QSqlRecord& r : rows)
            db::exec(db, QStringLiteral("DROP TRIGGER %1 ON %2").arg(quoted(r.value(0).toString()), quoted(r.value(1).toString())));
        return;
    }
    const QList<QSqlRecord> rows =
        db::fetchAll(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND lower(name) = lower(?)"), {name});
    for (const QSqlRecord& r : rows)
        db::exec(db, QStringLiteral("DROP TRIGGER ") + quoted(r.value(0).toString()));
}

// --- SQLite files written with the ci_ai collation ---------------------------

namespace {

// "COLLATE ci_ai" however quoted, with the blanks before it.
const QRegularExpression& ciAiCollateClause()
{
    // Each quoting style is listed with its own closing mark. The lookahead at the end keeps a
    // longer name such as ci_ai_x from matching.
    static const QRegularExpression re(QStringLiteral(R"(\s+COLLATE\s+(?:"ci_ai"|'ci_ai'|`ci_ai`|\[ci_ai\]|ci_ai)(?![A-Za-z0-9_]))"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// A call of the ci_ai() function.
bool callsCiAi(const QString& sql)
{
    // The lookbehind keeps my_ci_ai(x) from counting as a call; ci_ai(x) and ci_ai (x) both do. A
    // COLLATE clause is not a call, since no opening parenthesis follows the name.
    static const QRegularExpression re(QStringLiteral(R"((?<![A-Za-z0-9_"'`\[])ci_ai["'`\]]?\s*\()"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

bool namesCiAi(const QString& sql)
{
    return ciAiCollateClause().match(sql).hasMatch() || callsCiAi(sql);
}

QString withoutCollateCiAi(QString sql)
{
    return sql.replace(ciAiCollateClause(), QString());
}

struct StoredObject {
    // For an index or trigger, table is the table it belongs to; RemoveCiAiFromSqliteFile uses it
    // to tell whether a rebuild has already dealt with the object.
    QString type, name, table, sql;
};

QList<StoredObject> objectsNamingCiAi(QSqlDatabase db)
{
    // Tables come first in the result, then the other objects, each group sorted by name.
    QList<StoredObject> out;
    // LIKE finds the candidates ("_" matches any letter), the expressions decide
    for (const QSqlRecord& r : db::fetchAll(db, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL "
                                                               "AND lower(sql) LIKE '%ci_ai%' ORDER BY type = 'table' DESC, name"))) {
        StoredObject o{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString()};
        if (namesCiAi(o.sql))
            out.append(o);
    }
    return out;
}

} // namespace

// Only lists the names and changes nothing; an empty list means that no stored definition uses the
// collation or the function. On PostgreSQL the list is always empty.
QStringList SqliteObjectsNamingCiAi(QSqlDatabase db)
{
    QStringList out;
    if (isPg(db))
        return out;
    for (const StoredObject& o : objectsNamingCiAi(db))
        out.append(o.name);
    return out;
}

QStringList RemoveCiAiFromSqliteFile(QSqlDatabase db, const std::function<void(const QString&)>& progress)
{
    QStringList changed;
    if (isPg(db))
        return changed;
    // Read once before any change. The second loop needs the saved SQL, since an object's own row
    // is gone after its DROP.
    const QList<StoredObject> objects = objectsNamingCiAi(db);
    // a trigger calling ci_ai() does work the file cannot keep: refused before anything changes
    for (const StoredObject& o : objects)
        if (o.type == u"trigger" && callsCiAi(o.sql))
            throw db::Error(QStringLiteral("o gatilho %1 usa a função ci_ai(), que o arquivo não pode guardar").arg(o.name));
    // Lower-case names of the tables rebuilt below, whose indexes and triggers were rewritten
    // along with them.
    QStringList rebuilt;
    for (const StoredObject& o : objects) {
        if (o.type != u"table")
            continue;
        // The callback is optional, and calling an empty std::function would throw.
        if (progress)
            progress(o.name);
        SqliteTable t = readSqliteTable(db, o.name);
        for (QString& item : t.items)
            item = withoutCollateCiAi(item);
        // indexes and triggers come back without the collation; an index on
        // ci_ai() is left out (the updater creates the catalogue's indexes)
        QStringList indexes;
        for (const QString& i : std::as_const(t.indexSql))
            if (!callsCiAi(i))
                indexes.append(withoutCollateCiAi(i));
        t.indexSql = indexes;
        for (QString& tr : t.triggerSql)
            tr = withoutCollateCiAi(tr);
        // Each table is a separate rebuild, so an error leaves the earlier tables converted. A new
        // run finds only what still names ci_ai and continues from there.
        rebuildSqlite(db, t, sameColumns(t));
        rebuilt.append(o.name.toLower());
        changed.append(o.name);
    }
    for (const StoredObject& o : objects) {
        // Left for this loop are views, and indexes or triggers whose table did not itself name
        // the collation.
        if (o.type == u"table" || rebuilt.contains(o.table.toLower()))
            continue;
        if (progress)
            progress(o.name);
        // The DROP and the new CREATE share one transaction, so a failing CREATE does not lose the
        // object.
        db::Transaction tr(db);
        const QString kind = o.type == u"view" ? QStringLiteral("VIEW") : o.type == u"index" ? QStringLiteral("INDEX")
                                                                                              : QStringLiteral("TRIGGER");
        db::exec(db, QStringLiteral("DROP %1 %2").arg(kind, ddl::ident(o.name)));
        // a view or index on ci_ai() is dropped: the updater creates the catalogue's own
        if (!callsCiAi(o.sql))
            db::exec(db, withoutCollateCiAi(o.sql));
        tr.commit();
        // Objects that were dropped and not created again are listed here too.
        changed.append(o.name);
    }
    return changed;
}

int NormaliseSqliteDates(QSqlDatabase db, const std::function<void(const QString&)>& progress)
{
    if (isPg(db))
        return 0;
    int changed = 0;
    for (const TableDef& t : Catalogue::current().tables()) {
        if (!TableExists(db, t.name))
            continue;
        // A catalogue column that the file does not have yet must stay out of the UPDATE, which
        // would otherwise fail.
        QSet<QString> present;
        for (const QSqlRecord& r : db::fetchAll(db, QStringLiteral("SELECT lower(name) FROM pragma_table_info(?)"), {t.name}))
            present.insert(r.value(0).toString());
        QStringList sets, wrong;
        for (const ColumnDef& c : t.columns) {
            if ((c.type != db::ColumnType::Date && c.type != db::ColumnType::DateTime) || !present.contains(c.name.toLower()))
                continue;
            const QString col = id(c.name);
            // A bare date of 10 characters gains "T00:00:00.000", which is 13 more and makes 23.
            // Text that strftime cannot read gives NULL, and the IS NOT NULL test below then
            // leaves it as it stands instead of erasing it.
            const QString normal = QStringLiteral("strftime('%Y-%m-%dT%H:%M:%f', %1)").arg(col);
            // the written form is 23 characters with the "T" at the 11th
            const QString bad = QStringLiteral("(typeof(%1) = 'text' AND (length(%1) <> 23 OR substr(%1, 11, 1) <> 'T') "
                                               "AND %2 IS NOT NULL)")
                                    .arg(col, normal);
            // an empty text is no date: NULL where the column takes it
            const bool nullable = c.nullable && !t.primaryKey.contains(c.name, Qt::CaseInsensitive);
            // For a column that must hold a value the test is the constant 0, which is false, so
            // the CASE below keeps one shape.
            const QString empty = nullable ? QStringLiteral("(typeof(%1) = 'text' AND %1 = '')").arg(col) : QStringLiteral("0");
            // The WHERE clause selects a row if any one of its date columns needs work, so each
            // column has to decide for itself; ELSE writes a correct value back unchanged.
            sets << QStringLiteral("%1 = CASE WHEN %2 THEN NULL WHEN %3 THEN %4 ELSE %1 END").arg(col, empty, bad, normal);
            wrong << bad;
            // Empty text counts as wrong only where it can become NULL. Elsewhere it would select
            // rows that the CASE does not change and inflate the count.
            if (nullable)
                wrong << empty;
        }
        // A table without date columns would give an UPDATE with nothing to set.
        if (sets.isEmpty())
            continue;
        db::Transaction tr(db);
        // The count is of rows, so a row with two corrected dates adds one. Values already in the
        // right form select no row, and a second run has nothing more to do for them.
        const int n = db::execAffected(db, QStringLiteral("UPDATE ") + id(t.name) + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
                                               + QStringLiteral(" WHERE ") + wrong.join(QStringLiteral(" OR ")));
        tr.commit();
        if (n > 0 && progress)
            progress(t.name);
        changed += n;
    }
    return changed;
}

// Has no test for existence, so a missing table makes the statement fail; callers that are not
// sure ask TableExists first.
void DropTable(QSqlDatabase db, const QString& table)
{
    db::exec(db, QStringLiteral("DROP TABLE ") + id(table));
}

void DropView(QSqlDatabase db, const QString& view)
{
    db::exec(db, QStringLiteral("DROP VIEW ") + id(view));
}

} // namespace schema::ops
