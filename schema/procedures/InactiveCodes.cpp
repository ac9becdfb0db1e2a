#include "schema/procedures/Procedures.h"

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
// The codes a row's write can change, before and after it (r "OLD" or
// "NEW"):
// - a product: its bar code, its own line code and its model's line code;
// - a model: its line code, and the bar codes and own line codes of its
//   products;
// - a line: its code, and the bar codes of the products of that line code
//   or of the models of that line code.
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

QString productCodes(const QString& r)
{
    return u"SELECT %1.Codprd AS c UNION SELECT %1.Codlin UNION SELECT km.Codlin FROM Modelo km WHERE km.Codmod = %1.CodMod"_s.arg(r);
}

QString modelCodes(const QString& r)
{
    return u"SELECT %1.Codlin AS c UNION SELECT kp.Codprd FROM Prodto kp WHERE kp.CodMod = %1.Codmod UNION SELECT kp.Codlin FROM "
           "Prodto kp WHERE kp.CodMod = %1.Codmod"_s.arg(r);
}

QString lineCodes(const QString& r)
{
    return u"SELECT %1.Codlin AS c UNION SELECT kp.Codprd FROM Prodto kp WHERE kp.Codlin = %1.Codlin UNION SELECT kp.Codprd FROM "
           "Modelo km JOIN Prodto kp ON kp.CodMod = km.Codmod WHERE km.Codlin = %1.Codlin"_s.arg(r);
}

// the codes of the set (a select of one column c) worked out again
QString refresh(const QString& codes)
{
    return u"DELETE FROM tbCodigoInativo WHERE Codigo IN ("_s + codes + u"); INSERT INTO tbCodigoInativo (Codigo) SELECT k.c FROM ("_s +
           codes + u") k WHERE k.c IS NOT NULL AND "_s + InactiveCodeCondition(u"k.c"_s) + u" ON CONFLICT DO NOTHING;"_s;
}

struct Table {
    QString name;
    QString columns;                       // those the answer reads
    QString (*codes)(const QString& r);    // the codes a row's write can change
    QString prefix;                        // of its triggers' names
};

QList<Table> tables()
{
    return {{u"Prodto"_s, u"Codprd, Codlin, CodMod, Codtam"_s, productCodes, u"prodto"_s},
            {u"Modelo"_s, u"Codmod, Codlin, Reffab"_s, modelCodes, u"modelo"_s},
            {u"Linhas"_s, u"Codlin, Nomlin"_s, lineCodes, u"linhas"_s}};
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

struct Named {
    QString name, sql;
};

QList<Named> sqliteTriggers()
{
    QList<Named> out;
    for (const Table& t : tables()) {
        const QString n = u"trg_"_s + t.name + u"_Inativo_"_s;
        out << Named{n + u"ins"_s, u"CREATE TRIGGER "_s + n + u"ins AFTER INSERT ON "_s + t.name + u" BEGIN "_s +
                                       refresh(t.codes(u"NEW"_s)) + u" END"_s}
            << Named{n + u"del"_s, u"CREATE TRIGGER "_s + n + u"del AFTER DELETE ON "_s + t.name + u" BEGIN "_s +
                                       refresh(t.codes(u"OLD"_s)) + u" END"_s}
            << Named{n + u"upd"_s, u"CREATE TRIGGER "_s + n + u"upd AFTER UPDATE OF "_s + t.columns + u" ON "_s + t.name + u" WHEN "_s +
                                       changed(t, u"IS NOT"_s) + u" BEGIN "_s +
                                       refresh(t.codes(u"OLD"_s) + u" UNION "_s + t.codes(u"NEW"_s)) + u" END"_s};
    }
    return out;
}

// PostgreSQL: the catalogue's lock, and one function per table run after
// each row's write (OLD is read only where the operation has one)
constexpr qint64 kCatalogueLockKey = 0x5155'4F52'494E'4154;   // "QUORINAT"

const QString kPgLockFunction = u"fn_catalogo_inativo_lock"_s;

QString pgLockBody() { return u"\nBEGIN\n  PERFORM pg_advisory_xact_lock(%1);\n  RETURN NULL;\nEND\n"_s.arg(kCatalogueLockKey); }

QString pgFunctionBody(const Table& t)
{
    return u"\nBEGIN\n  IF TG_OP = 'INSERT' THEN\n    "_s + refresh(t.codes(u"NEW"_s)) + u"\n  ELSIF TG_OP = 'DELETE' THEN\n    "_s +
           refresh(t.codes(u"OLD"_s)) + u"\n  ELSE\n    "_s + refresh(t.codes(u"OLD"_s) + u" UNION "_s + t.codes(u"NEW"_s)) +
           u"\n  END IF;\n  RETURN NULL;\nEND\n"_s;
}

QString pgFunction(const Table& t) { return u"fn_"_s + t.prefix + u"_inativo"_s; }

// the triggers' names: of the rows written and removed, of the rows
// changed, of the statements' lock
QString pgTrigger(const Table& t) { return u"trg_"_s + t.prefix + u"_inativo"_s; }
QString pgUpdateTrigger(const Table& t) { return u"trg_"_s + t.prefix + u"_inativo_upd"_s; }
QString pgLockTrigger(const Table& t) { return u"trg_"_s + t.prefix + u"_inativo_lock"_s; }

bool sqliteCurrent(QSqlDatabase db)
{
    for (const Named& t : sqliteTriggers())
        if (db::scalar(db, u"SELECT sql FROM sqlite_schema WHERE type = 'trigger' AND name = ?"_s, {t.name}).toString() != t.sql)
            return false;
    return true;
}

bool pgCurrent(QSqlDatabase db)
{
    const auto body = [&](const QString& function) {
        return db::scalar(db, u"SELECT prosrc FROM pg_proc WHERE proname = ?"_s, {function}).toString();
    };
    const auto trigger = [&](const QString& name) {
        return db::scalar(db, u"SELECT COUNT(*) FROM pg_trigger WHERE tgname = ? AND NOT tgisinternal"_s, {name}).toInt() != 0;
    };
    if (body(kPgLockFunction) != pgLockBody())
        return false;
    for (const Table& t : tables())
        if (body(pgFunction(t)) != pgFunctionBody(t) || !trigger(pgTrigger(t)) || !trigger(pgUpdateTrigger(t)) ||
            !trigger(pgLockTrigger(t)))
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
            db::exec(db, u"CREATE OR REPLACE FUNCTION "_s + pgFunction(t) + u"() RETURNS trigger LANGUAGE plpgsql AS $inativo$"_s +
                             pgFunctionBody(t) + u"$inativo$"_s);
            for (const QString& trigger : {pgTrigger(t), pgUpdateTrigger(t), pgLockTrigger(t)})
                db::exec(db, u"DROP TRIGGER IF EXISTS "_s + trigger + u" ON "_s + t.name);
            db::exec(db, u"CREATE TRIGGER "_s + pgLockTrigger(t) + u" BEFORE INSERT OR DELETE OR UPDATE OF "_s + t.columns + u" ON "_s +
                             t.name + u" FOR EACH STATEMENT EXECUTE PROCEDURE "_s + kPgLockFunction + u"()"_s);
            db::exec(db, u"CREATE TRIGGER "_s + pgTrigger(t) + u" AFTER INSERT OR DELETE ON "_s + t.name +
                             u" FOR EACH ROW EXECUTE PROCEDURE "_s + pgFunction(t) + u"()"_s);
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
    // every code the condition can hold: a product's bar code or a line's
    // code
    db::exec(db, u"DELETE FROM tbCodigoInativo"_s);
    db::exec(db, u"INSERT INTO tbCodigoInativo (Codigo) SELECT k.c FROM (SELECT Codprd AS c FROM Prodto UNION SELECT Codlin FROM "
                 "Linhas) k WHERE k.c IS NOT NULL AND "_s +
                     InactiveCodeCondition(u"k.c"_s) + u" ON CONFLICT DO NOTHING"_s);
    tx.commit();
    return true;
}

} // namespace schema::procedures
