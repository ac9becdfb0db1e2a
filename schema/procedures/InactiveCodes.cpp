#include "schema/procedures/Procedures.h"
#include "schema/procedures/Support.h"

#include "core/Db.h"
#include "core/Dialect.h"

// The codes the catalogue holds inactive. A code is inactive when the
// product of that bar code, or a product whose line (its model's, else its
// own) is that line code, has its line's name, its model's reference or its
// size beginning with "*" (InactiveCodeCondition). tbCodigoInativo keeps
// exactly those codes: every write of a product, model or line that can
// change the answer of a code works the answer out again, for each code it
// can change, in the writing statement and so inside its transaction. A
// crash leaves both or neither. The till reads one row by its key instead
// of the three lookups of the condition.
//
// Working an answer out must not read a line's products: a catalogue load
// writes a line's products one after another, and each would read all the
// ones before it. So tbProdutoLinha keeps, for each product, the line it
// sells under (its model's, else its own) and whether its model's reference
// or its size marks it ("*"), kept by the same writes; a line code's answer
// is then whether the line exists and holds a marked product, or is itself
// marked and holds any product: two reads by the kept line's index.
//
// What a row's write changes, before and after it (r "OLD" or "NEW"):
// - a product: its own kept line and mark; the codes of its bar code, its
//   own line code and its model's line code;
// - a model: the kept line and mark of its products; the codes of its line
//   code and of its products' bar codes and own line codes;
// - a line: no product's line or mark; the codes of its line code and of
//   the bar codes of the products kept under it.
//
// On PostgreSQL each writing statement of those tables first takes one
// lock of the catalogue's writes until its transaction ends: the answer of
// a code joins rows of three tables, and two workstations writing different
// rows of one answer (a line renamed while a product moves into it) would
// each work it out without the other's row. Under the lock the second one
// works its codes out after the first's commit, with both rows. SQLite lets
// one writer in at a time already.

namespace schema::procedures {

using namespace Qt::Literals::StringLiterals;

namespace {

QString starred(const QString& expr) { return u"substr(COALESCE("_s + expr + u", ''), 1, 1) = '*'"_s; }

// The rows whose write is worked out: one row's image in a row trigger (r
// "OLD" or "NEW", no table), or the rows of a statement's transition table
// (r the alias of table), on PostgreSQL.
struct Rows {
    QString r;
    QString table;
};

// "FROM" and what follows, over the rows and the tables given
QString from(const Rows& s, const QString& tables = {})
{
    const QString all = s.table.isEmpty() ? tables : tables.isEmpty() ? s.table : s.table + u", "_s + tables;
    return all.isEmpty() ? QString() : u" FROM "_s + all;
}

QString productCodes(const Rows& s)
{
    return u"SELECT %1.Codprd AS c"_s.arg(s.r) + from(s) + u" UNION SELECT %1.Codlin"_s.arg(s.r) + from(s) + u" UNION SELECT km.Codlin"_s +
           from(s, u"Modelo km"_s) + u" WHERE km.Codmod = %1.CodMod"_s.arg(s.r);
}

QString modelCodes(const Rows& s)
{
    return u"SELECT %1.Codlin AS c"_s.arg(s.r) + from(s) + u" UNION SELECT kp.Codprd"_s + from(s, u"Prodto kp"_s) +
           u" WHERE kp.CodMod = %1.Codmod UNION SELECT kp.Codlin"_s.arg(s.r) + from(s, u"Prodto kp"_s) +
           u" WHERE kp.CodMod = %1.Codmod"_s.arg(s.r);
}

QString lineCodes(const Rows& s)
{
    return u"SELECT %1.Codlin AS c"_s.arg(s.r) + from(s) + u" UNION SELECT ks.Codprd"_s + from(s, u"tbProdutoLinha ks"_s) +
           u" WHERE ks.Codlin = %1.Codlin"_s.arg(s.r);
}

// the products whose kept line and mark a row's write changes (a select of
// their bar codes; none for a line)
QString productProducts(const Rows& s) { return u"SELECT %1.Codprd"_s.arg(s.r) + from(s); }

QString modelProducts(const Rows& s)
{
    return u"SELECT kp.Codprd"_s + from(s, u"Prodto kp"_s) + u" WHERE kp.CodMod = %1.Codmod"_s.arg(s.r);
}

// a product's kept line and mark, from the product p (a table's alias or
// a row trigger's image) and its model m
QString keptLine(const QString& p = u"p"_s) { return u"COALESCE(m.Codlin, "_s + p + u".Codlin)"_s; }
QString keptMark(const QString& p = u"p"_s)
{
    return u"CASE WHEN "_s + starred(u"m.Reffab"_s) + u" OR "_s + starred(p + u".Codtam"_s) + u" THEN 1 ELSE 0 END"_s;
}

// the kept lines and marks of the products of the set worked out again
QString rederive(const QString& products)
{
    return u"DELETE FROM tbProdutoLinha WHERE Codprd IN ("_s + products +
           u"); INSERT INTO tbProdutoLinha (Codprd, Codlin, Marcado) SELECT p.Codprd, "_s + keptLine() + u", "_s + keptMark() +
           u" FROM Prodto p LEFT JOIN Modelo m ON m.Codmod = p.CodMod WHERE p.Codprd IN ("_s + products + u");"_s;
}

// Whether the code is inactive, from the kept lines and marks: the same
// answer as InactiveCodeCondition. byKeys (PostgreSQL's functions): each
// code's two reads by their keys, code after code. The planner would
// otherwise read every kept line once into a hash when it expects many
// codes, as it does for a new line's codes (its products' guessed from a
// line's average): a line written in a large catalogue then reads the
// whole of it. (OFFSET 0 keeps a subquery to itself.)
QString keptAnswer(const QString& code, bool byKeys = false)
{
    const QString own = byKeys ? u" OFFSET 0"_s : QString();
    return u"(EXISTS (SELECT 1 FROM tbProdutoLinha ps LEFT JOIN Linhas pl ON pl.Codlin = ps.Codlin WHERE ps.Codprd = "_s + code +
           u" AND (ps.Marcado = 1 OR "_s + starred(u"pl.Nomlin"_s) + u")"_s + own + u") OR EXISTS (SELECT 1 FROM Linhas ll WHERE ll.Codlin = "_s +
           code + u" AND (EXISTS (SELECT 1 FROM tbProdutoLinha ls WHERE ls.Codlin = "_s + code +
           u" AND ls.Marcado = 1) OR "_s + starred(u"ll.Nomlin"_s) + u" AND EXISTS (SELECT 1 FROM tbProdutoLinha ls WHERE ls.Codlin = "_s +
           code + u"))"_s + own + u"))"_s;
}

// the codes of the set (a select of one column c) worked out again
QString refresh(const QString& codes, bool byKeys)
{
    return u"DELETE FROM tbCodigoInativo WHERE Codigo IN ("_s + codes + u"); INSERT INTO tbCodigoInativo (Codigo) SELECT k.c FROM ("_s +
           codes + u") k WHERE k.c IS NOT NULL AND "_s + keptAnswer(u"k.c"_s, byKeys) + u" ON CONFLICT DO NOTHING;"_s;
}

// New products: a code's answer only ever gains by a product more, and
// only the codes of its bar code and of its kept line can gain: those of
// the products (a select of their bar codes) whose line or mark holds them
// inactive are added, nothing is worked out again. (This keeps the insert's
// work, and on SQLite the statement a product's insert prepares, small: a
// catalogue import writes its products one statement a product.)
QString productsAdded(const QString& products)
{
    const QString held = u" WHERE ps.Codprd IN ("_s + products + u") AND (ps.Marcado = 1 OR "_s + starred(u"pl.Nomlin"_s) +
                         u") ON CONFLICT DO NOTHING;"_s;
    return u"INSERT INTO tbCodigoInativo (Codigo) SELECT ps.Codprd FROM tbProdutoLinha ps LEFT JOIN Linhas pl ON pl.Codlin = ps.Codlin"_s +
           held + u" INSERT INTO tbCodigoInativo (Codigo) SELECT pl.Codlin FROM tbProdutoLinha ps JOIN Linhas pl ON pl.Codlin = ps.Codlin"_s +
           held;
}

struct Table {
    QString name;
    QString columns;                       // those the answer reads
    QString (*codes)(const Rows&);         // the codes a write of the rows can change
    QString (*products)(const Rows&);      // the products whose kept line it can change
    QString (*added)(const QString&);      // the codes new rows add (nullptr: worked out as for any write)
    QString prefix;                        // of its triggers' names
};

QList<Table> tables()
{
    return {{u"Prodto"_s, u"Codprd, Codlin, CodMod, Codtam"_s, productCodes, productProducts, productsAdded, u"prodto"_s},
            {u"Modelo"_s, u"Codmod, Codlin, Reffab"_s, modelCodes, modelProducts, nullptr, u"modelo"_s},
            {u"Linhas"_s, u"Codlin, Nomlin"_s, lineCodes, nullptr, nullptr, u"linhas"_s}};
}

// what a write does, after the rows given stand (a row's images "NEW",
// "OLD" or both, or a statement's rows): the kept lines first, then the
// codes (byKeys: keptAnswer's)
QString onWrite(const Table& t, const QList<Rows>& rows, bool byKeys = false)
{
    QStringList codes, products;
    for (const Rows& s : rows) {
        codes << t.codes(s);
        if (t.products)
            products << t.products(s);
    }
    return (t.products ? rederive(products.join(u" UNION "_s)) + u' ' : QString()) + refresh(codes.join(u" UNION "_s), byKeys);
}

QList<Rows> image(const QString& r) { return {Rows{r, {}}}; }

// what an insert of the rows does
QString onInsert(const Table& t, const Rows& rows, bool byKeys = false)
{
    if (!t.added)
        return onWrite(t, {rows}, byKeys);
    if (rows.table.isEmpty()) {
        // one new product (a row trigger's NEW, on SQLite): its kept line
        // and mark by its model's key, then its codes by its own
        return u"INSERT OR REPLACE INTO tbProdutoLinha (Codprd, Codlin, Marcado) SELECT %1.Codprd, "_s.arg(rows.r) + keptLine(rows.r) +
               u", "_s + keptMark(rows.r) +
               u" FROM (SELECT %1.CodMod AS CodMod) x LEFT JOIN Modelo m ON m.Codmod = x.CodMod WHERE %1.Codprd IS NOT NULL; "_s.arg(rows.r) +
               t.added(rows.r + u".Codprd"_s);
    }
    const QString products = t.products(rows);
    return rederive(products) + u' ' + t.added(products);
}

// an update that changes one of the columns (SQLite's IS NOT, PostgreSQL's
// IS DISTINCT FROM)
QString changed(const Table& t, const QString& differs)
{
    QStringList out;
    for (const QString& c : t.columns.split(u", "_s))
        out << u"OLD."_s + c + u' ' + differs + u" NEW."_s + c;
    return out.join(u" OR "_s);
}

using Named = detail::NamedTrigger;

QList<Named> sqliteTriggers()
{
    QList<Named> out;
    for (const Table& t : tables()) {
        const QString n = u"trg_"_s + t.name + u"_Inativo_"_s;
        out << Named{n + u"ins"_s, u"CREATE TRIGGER "_s + n + u"ins AFTER INSERT ON "_s + t.name + u" BEGIN "_s +
                                       onInsert(t, Rows{u"NEW"_s, {}}) + u" END"_s}
            << Named{n + u"del"_s, u"CREATE TRIGGER "_s + n + u"del AFTER DELETE ON "_s + t.name + u" BEGIN "_s +
                                       onWrite(t, image(u"OLD"_s)) + u" END"_s}
            << Named{n + u"upd"_s, u"CREATE TRIGGER "_s + n + u"upd AFTER UPDATE OF "_s + t.columns + u" ON "_s + t.name + u" WHEN "_s +
                                       changed(t, u"IS NOT"_s) + u" BEGIN "_s +
                                       onWrite(t, image(u"OLD"_s) + image(u"NEW"_s)) + u" END"_s};
    }
    return out;
}

// PostgreSQL: the catalogue's lock, and one function per table, run once
// for the rows a statement inserted or deleted (its transition table,
// "novas" or "velhas": a catalogue load is worked out in a few statements,
// not row by row) and after each row it changed
constexpr qint64 kCatalogueLockKey = 0x5155'4F52'494E'4154;   // "QUORINAT"

const QString kPgLockFunction = u"fn_catalogo_inativo_lock"_s;

QString pgLockBody() { return u"\nBEGIN\n  PERFORM pg_advisory_xact_lock(%1);\n  RETURN NULL;\nEND\n"_s.arg(kCatalogueLockKey); }

QString pgFunctionBody(const Table& t)
{
    return u"\nBEGIN\n  IF TG_OP = 'INSERT' THEN\n    "_s + onInsert(t, Rows{u"r"_s, u"novas r"_s}, true) +
           u"\n  ELSIF TG_OP = 'DELETE' THEN\n    "_s + onWrite(t, {Rows{u"r"_s, u"velhas r"_s}}, true) + u"\n  ELSE\n    "_s +
           onWrite(t, image(u"OLD"_s) + image(u"NEW"_s), true) + u"\n  END IF;\n  RETURN NULL;\nEND\n"_s;
}

QString pgFunction(const Table& t) { return u"fn_"_s + t.prefix + u"_inativo"_s; }

// The functions' statements are planned once a connection and kept, often
// when the catalogue is still small (a load into a new database), where
// reading a table whole looks cheapest; the plan would then be kept while
// the load makes the tables large. Their work is always a few rows found by
// their keys, so they are planned without whole-table reads, and run
// without compiling them first: their estimated cost grows with the
// tables (the codes a write can touch guessed from the averages), and past
// the server's threshold it would compile them at every run for more time
// than the few rows take.
const QStringList kPgSettings = {u"enable_seqscan=off"_s, u"jit=off"_s};

// the functions' clause that sets them
QString pgPlanning()
{
    QString out;
    for (const QString& s : kPgSettings)
        out += u" SET "_s + s;
    return out;
}

// the triggers' names: of the rows inserted, deleted and changed, and of the
// statements' lock
QString pgInsertTrigger(const Table& t) { return u"trg_"_s + t.prefix + u"_inativo_ins"_s; }
QString pgDeleteTrigger(const Table& t) { return u"trg_"_s + t.prefix + u"_inativo_del"_s; }
QString pgUpdateTrigger(const Table& t) { return u"trg_"_s + t.prefix + u"_inativo_upd"_s; }
QString pgLockTrigger(const Table& t) { return u"trg_"_s + t.prefix + u"_inativo_lock"_s; }

bool sqliteCurrent(QSqlDatabase db) { return detail::sqliteTriggersCurrent(db, sqliteTriggers()); }

bool pgCurrent(QSqlDatabase db)
{
    using detail::pgFunctionCurrent, detail::pgTriggerExists;
    if (!pgFunctionCurrent(db, kPgLockFunction, pgLockBody()))
        return false;
    for (const Table& t : tables())
        if (!pgFunctionCurrent(db, pgFunction(t), pgFunctionBody(t), kPgSettings) || !pgTriggerExists(db, pgInsertTrigger(t)) ||
            !pgTriggerExists(db, pgDeleteTrigger(t)) || !pgTriggerExists(db, pgUpdateTrigger(t)) || !pgTriggerExists(db, pgLockTrigger(t)))
            return false;
    return true;
}

} // namespace

QString InactiveCodeCondition(const QString& code)
{
    // the product of that bar code, or a product whose line (its model's,
    // else its own) is that line code, with its line, model or size
    // inactive; each of the three through its index
    const QString off = u" AND ("_s + starred(u"il.Nomlin"_s) + u" OR "_s + starred(u"imo.Reffab"_s) + u" OR "_s +
                        starred(u"ip.Codtam"_s) + u"))"_s;
    return u"(EXISTS (SELECT 1 FROM Prodto ip LEFT JOIN Modelo imo ON imo.Codmod = ip.CodMod LEFT JOIN Linhas il ON il.Codlin = "
           "COALESCE(imo.Codlin, ip.Codlin) WHERE ip.Codprd = "_s + code + off +
           u" OR EXISTS (SELECT 1 FROM Prodto ip LEFT JOIN Modelo imo ON imo.Codmod = ip.CodMod JOIN Linhas il ON il.Codlin = "
           "COALESCE(imo.Codlin, ip.Codlin) WHERE ip.Codlin = "_s + code + u" AND il.Codlin = "_s + code + off +
           u" OR EXISTS (SELECT 1 FROM Modelo imo JOIN Prodto ip ON ip.CodMod = imo.Codmod JOIN Linhas il ON il.Codlin = imo.Codlin "
           "WHERE imo.Codlin = "_s + code + off + u')';
}

QString KeptInactiveCodeCondition(const QString& code)
{
    return u"EXISTS (SELECT 1 FROM tbCodigoInativo WHERE Codigo = "_s + code + u')';
}

bool InstallInactiveCodes(QSqlDatabase db)
{
    const bool pg = db::Dialect::of(db).isPostgres();
    if (pg ? pgCurrent(db) : sqliteCurrent(db))
        return false;
    // the triggers and the codes inactive now in one transaction: a
    // catalogue write meanwhile waits for it (on PostgreSQL the triggers'
    // creation holds the tables until the commit)
    db::Transaction tx(db);
    if (pg) {
        db::exec(db, u"CREATE OR REPLACE FUNCTION "_s + kPgLockFunction + u"() RETURNS trigger LANGUAGE plpgsql AS $inativo$"_s +
                         pgLockBody() + u"$inativo$"_s);
        for (const Table& t : tables()) {
            db::exec(db, u"CREATE OR REPLACE FUNCTION "_s + pgFunction(t) + u"() RETURNS trigger LANGUAGE plpgsql"_s + pgPlanning() +
                             u" AS $inativo$"_s +
                             pgFunctionBody(t) + u"$inativo$"_s);
            for (const QString& trigger : {pgInsertTrigger(t), pgDeleteTrigger(t), pgUpdateTrigger(t), pgLockTrigger(t)})
                db::exec(db, u"DROP TRIGGER IF EXISTS "_s + trigger + u" ON "_s + t.name);
            db::exec(db, u"CREATE TRIGGER "_s + pgLockTrigger(t) + u" BEFORE INSERT OR DELETE OR UPDATE OF "_s + t.columns + u" ON "_s +
                             t.name + u" FOR EACH STATEMENT EXECUTE PROCEDURE "_s + kPgLockFunction + u"()"_s);
            db::exec(db, u"CREATE TRIGGER "_s + pgInsertTrigger(t) + u" AFTER INSERT ON "_s + t.name +
                             u" REFERENCING NEW TABLE AS novas FOR EACH STATEMENT EXECUTE PROCEDURE "_s + pgFunction(t) + u"()"_s);
            db::exec(db, u"CREATE TRIGGER "_s + pgDeleteTrigger(t) + u" AFTER DELETE ON "_s + t.name +
                             u" REFERENCING OLD TABLE AS velhas FOR EACH STATEMENT EXECUTE PROCEDURE "_s + pgFunction(t) + u"()"_s);
            db::exec(db, u"CREATE TRIGGER "_s + pgUpdateTrigger(t) + u" AFTER UPDATE OF "_s + t.columns + u" ON "_s + t.name +
                             u" FOR EACH ROW WHEN ("_s + changed(t, u"IS DISTINCT FROM"_s) + u") EXECUTE PROCEDURE "_s + pgFunction(t) +
                             u"()"_s);
        }
    } else {
        for (const Named& t : sqliteTriggers()) {
            db::exec(db, u"DROP TRIGGER IF EXISTS "_s + t.name);
            db::exec(db, t.sql);
        }
    }
    // every product's kept line and mark, then every code the condition can
    // hold (a product's bar code or a line's code) from them
    db::exec(db, u"DELETE FROM tbProdutoLinha"_s);
    db::exec(db, u"INSERT INTO tbProdutoLinha (Codprd, Codlin, Marcado) SELECT p.Codprd, "_s + keptLine() + u", "_s + keptMark() +
                     u" FROM Prodto p LEFT JOIN Modelo m ON m.Codmod = p.CodMod WHERE p.Codprd IS NOT NULL"_s);
    db::exec(db, u"DELETE FROM tbCodigoInativo"_s);
    db::exec(db, u"INSERT INTO tbCodigoInativo (Codigo) SELECT k.c FROM (SELECT Codprd AS c FROM Prodto UNION SELECT Codlin FROM "
                 "Linhas) k WHERE k.c IS NOT NULL AND "_s +
                     keptAnswer(u"k.c"_s) + u" ON CONFLICT DO NOTHING"_s);
    tx.commit();
    return true;
}

} // namespace schema::procedures
