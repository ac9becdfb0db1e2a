#include "schema/procedures/Procedures.h"
#include "schema/procedures/Support.h"

#include "core/Db.h"
#include "core/Dialect.h"

// The version of each cart (a terminal's session's lines of Orc2): every
// write of a line, by any program or workstation, bumps the version of the
// cart it leaves and of the cart it enters, in the writing statement and so
// inside its transaction. A till that knows a cart at a version tells
// whether it is still the session's by reading that one row, whatever the
// number of lines, instead of summing them again. Only the columns the
// cart's sums and its quantities of each product depend on count as a
// change; a line's marks of the document it became do not. Lines without a
// terminal or session belong to no cart.

namespace schema::procedures {

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kCartColumns = u"terminal, sessao, item, troca, codprd, PrecoPed, qtdped, qtd, vlrtot, nDesc, nAcres, icms, deletado"_s;

// the cart of the row r ("NEW", "OLD") one version up, its row made at the
// first write
QString bump(const QString& r)
{
    return u"INSERT INTO tbVersaoCarrinho (terminal, sessao, Versao) VALUES (%1.terminal, %1.sessao, 1) ON CONFLICT (terminal, "
           "sessao) DO UPDATE SET Versao = tbVersaoCarrinho.Versao + 1;"_s.arg(r);
}

QString inCart(const QString& r) { return u"%1.terminal IS NOT NULL AND %1.sessao IS NOT NULL"_s.arg(r); }

using Named = detail::NamedTrigger;

QList<Named> sqliteTriggers()
{
    return {
        {u"trg_Orc2_Versao_ins"_s,
         u"CREATE TRIGGER trg_Orc2_Versao_ins AFTER INSERT ON Orc2 WHEN "_s + inCart(u"NEW"_s) + u" BEGIN "_s + bump(u"NEW"_s) + u" END"_s},
        {u"trg_Orc2_Versao_del"_s,
         u"CREATE TRIGGER trg_Orc2_Versao_del AFTER DELETE ON Orc2 WHEN "_s + inCart(u"OLD"_s) + u" BEGIN "_s + bump(u"OLD"_s) + u" END"_s},
        {u"trg_Orc2_Versao_upd"_s, u"CREATE TRIGGER trg_Orc2_Versao_upd AFTER UPDATE OF "_s + kCartColumns + u" ON Orc2 WHEN "_s +
                                       inCart(u"OLD"_s) + u" BEGIN "_s + bump(u"OLD"_s) + u" END"_s},
        // a line moved to another cart changes that one too
        {u"trg_Orc2_Versao_mov"_s, u"CREATE TRIGGER trg_Orc2_Versao_mov AFTER UPDATE OF terminal, sessao ON Orc2 WHEN "_s +
                                       inCart(u"NEW"_s) +
                                       u" AND (NEW.terminal IS NOT OLD.terminal OR NEW.sessao IS NOT OLD.sessao) BEGIN "_s +
                                       bump(u"NEW"_s) + u" END"_s},
    };
}

const QString kPgFunction = u"fn_orc2_versao"_s;
const QString kPgTrigger = u"trg_orc2_versao"_s;

// PostgreSQL: one function run after each row's write (OLD is read only
// where the operation has one). Its body names the columns its trigger
// counts, so a server whose trigger counts others has it made again
QString pgFunctionBody()
{
    return u"\n-- "_s + kCartColumns + u"\nBEGIN\n  IF TG_OP <> 'INSERT' THEN\n    IF "_s + inCart(u"OLD"_s) + u" THEN\n      "_s + bump(u"OLD"_s) +
           u"\n    END IF;\n  END IF;\n  IF TG_OP = 'INSERT' THEN\n    IF "_s + inCart(u"NEW"_s) + u" THEN\n      "_s + bump(u"NEW"_s) +
           u"\n    END IF;\n  ELSIF TG_OP = 'UPDATE' THEN\n    IF "_s + inCart(u"NEW"_s) +
           u" AND (NEW.terminal IS DISTINCT FROM OLD.terminal OR NEW.sessao IS DISTINCT FROM OLD.sessao) THEN\n      "_s +
           bump(u"NEW"_s) + u"\n    END IF;\n  END IF;\n  RETURN NULL;\nEND\n"_s;
}

bool sqliteCurrent(QSqlDatabase db) { return detail::sqliteTriggersCurrent(db, sqliteTriggers()); }

bool pgCurrent(QSqlDatabase db)
{
    return detail::pgFunctionCurrent(db, kPgFunction, pgFunctionBody()) && detail::pgTriggerExists(db, kPgTrigger);
}

} // namespace

bool InstallCartVersion(QSqlDatabase db)
{
    const bool pg = db::Dialect::of(db).isPostgres();
    if (pg ? pgCurrent(db) : sqliteCurrent(db))
        return false;
    db::Transaction tx(db);
    if (pg) {
        db::exec(db, u"CREATE OR REPLACE FUNCTION "_s + kPgFunction + u"() RETURNS trigger LANGUAGE plpgsql AS $versao$"_s +
                         pgFunctionBody() + u"$versao$"_s);
        db::exec(db, u"DROP TRIGGER IF EXISTS "_s + kPgTrigger + u" ON Orc2"_s);
        db::exec(db, u"CREATE TRIGGER "_s + kPgTrigger + u" AFTER INSERT OR DELETE OR UPDATE OF "_s + kCartColumns +
                         u" ON Orc2 FOR EACH ROW EXECUTE PROCEDURE "_s + kPgFunction + u"()"_s);
    } else {
        for (const Named& t : sqliteTriggers()) {
            db::exec(db, u"DROP TRIGGER IF EXISTS "_s + t.name);
            db::exec(db, t.sql);
        }
    }
    tx.commit();
    return true;
}

} // namespace schema::procedures
