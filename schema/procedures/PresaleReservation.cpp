#include "schema/procedures/Procedures.h"
#include "schema/procedures/Support.h"

#include "core/Db.h"
#include "core/Dialect.h"

// What the open pre-sales reserve of each product. tbReservaPreVenda holds
// one row per sold item of a pending note (status 1, no coupon, not
// cancelled): the items' and the notes' own writes keep it, through the
// triggers below, inside the writing statement and so inside its
// transaction. A crash leaves both or neither; two workstations writing
// different notes touch different rows (each item its own), so none waits on
// a total that another holds. The item search reads a product's rows through
// IX_tbReservaPreVenda_Codloj_Codprd_Quanti, which holds what it sums: its
// cost follows what is reserved of that product, not how many pre-sales the
// store has open.

namespace schema::procedures {

using namespace Qt::Literals::StringLiterals;

namespace {

// a note whose sold items are reserved, of the row r ("NEW", "OLD", "n");
// its kind compared as a value (addItem)
QString pending(const QString& r)
{
    return u"%1.Status + 0 = 1 AND (%1.Cupom = 0 OR %1.Cupom IS NULL) AND COALESCE(%1.Cancelado, 0) = 0"_s.arg(r);
}

// an item that a pending note of its key reserves
QString reservedItem(const QString& r)
{
    return u"%1.entsai = 'S' AND %1.Status = 1 AND %1.Codprd IS NOT NULL AND %1.ITENS IS NOT NULL"_s.arg(r);
}

const QString kColumns = u"Codloj, Dtanfi, Numnfi, Status, ITENS, Codprd, Quanti"_s;

QString itemValues(const QString& r)
{
    return u"%1.Codloj, %1.DTASAI, %1.Numnfi, %1.Status, %1.ITENS, %1.Codprd, %1.Quanti"_s.arg(r);
}

// the item r's row when its note is pending (r an item: NEW). The note is
// read by its key. On SQLite its kind is compared as a value ("+ 0"), so
// the key's index, matching the store, day and number, is the planner's
// best. PostgreSQL keeps a trigger's plan from its first rows, planned
// without statistics when a bulk load (a conversion, an import) fills the
// table in one transaction: there an index by store and day (the others
// on Notven) would look as cheap as the key and read every note of the
// store's day for each item. Only the number is compared as a column, the
// store, day and kind as values: the number leads one index alone
// (IX_Notven_Numnfi_Dtanfi_Codloj_Status_Cupom_Cancelado), which holds
// every other column read here as well, so the item's note is told from
// the number's other notes (of other days, stores and kinds) in the index,
// whatever the number of notes.
QString addItem(const QString& r, bool pg)
{
    const QString note = pg ? u"n.Numnfi = %1.Numnfi AND n.Dtanfi + INTERVAL '0 s' = %1.DTASAI AND n.Codloj || '' = %1.Codloj AND "
                              "n.Status + 0 = %1.Status AND "_s
                            : u"n.Numnfi = %1.Numnfi AND n.Dtanfi = %1.DTASAI AND n.Codloj = %1.Codloj AND n.Status + 0 = %1.Status AND "_s;
    return u"INSERT INTO tbReservaPreVenda ("_s + kColumns + u") SELECT "_s + itemValues(r) + u" FROM Notven n WHERE "_s +
           note.arg(r) + pending(u"n"_s) + u" AND "_s + reservedItem(r) + u" ON CONFLICT DO NOTHING;"_s;
}

QString removeItem(const QString& r)
{
    return u"DELETE FROM tbReservaPreVenda WHERE Codloj = %1.Codloj AND Dtanfi = %1.DTASAI AND Numnfi = %1.Numnfi AND "
           "Status = %1.Status AND ITENS = %1.ITENS AND Codprd = %1.Codprd;"_s.arg(r);
}

// the sold items of the note r when it is pending (r a note: NEW)
QString addNote(const QString& r)
{
    return u"INSERT INTO tbReservaPreVenda ("_s + kColumns + u") SELECT "_s + itemValues(u"i"_s) +
           u" FROM Iteven i WHERE i.Codloj = %1.Codloj AND i.DTASAI = %1.Dtanfi AND i.Numnfi = %1.Numnfi AND i.Status = %1.Status AND "_s
               .arg(r) +
           reservedItem(u"i"_s) + u" AND "_s + pending(r) + u" ON CONFLICT DO NOTHING;"_s;
}

QString removeNote(const QString& r)
{
    return u"DELETE FROM tbReservaPreVenda WHERE Codloj = %1.Codloj AND Dtanfi = %1.Dtanfi AND Numnfi = %1.Numnfi AND "
           "Status = %1.Status;"_s.arg(r);
}

const QString kItemColumns = u"Codloj, Numnfi, DTASAI, Status, ITENS, entsai, Codprd, Quanti"_s;
const QString kNoteColumns = u"Codloj, Numnfi, Dtanfi, Status, Cupom, Cancelado"_s;

using Named = detail::NamedTrigger;

QList<Named> sqliteTriggers()
{
    const QString notePending = u"("_s + pending(u"OLD"_s) + u") OR ("_s + pending(u"NEW"_s) + u")"_s;
    return {
        {u"trg_Iteven_Reserva_ins"_s, u"CREATE TRIGGER trg_Iteven_Reserva_ins AFTER INSERT ON Iteven WHEN "_s + reservedItem(u"NEW"_s) +
                                          u" BEGIN "_s + addItem(u"NEW"_s, false) + u" END"_s},
        {u"trg_Iteven_Reserva_del"_s,
         u"CREATE TRIGGER trg_Iteven_Reserva_del AFTER DELETE ON Iteven WHEN OLD.Status = 1 BEGIN "_s + removeItem(u"OLD"_s) + u" END"_s},
        {u"trg_Iteven_Reserva_upd"_s, u"CREATE TRIGGER trg_Iteven_Reserva_upd AFTER UPDATE OF "_s + kItemColumns +
                                          u" ON Iteven WHEN OLD.Status = 1 OR NEW.Status = 1 BEGIN "_s + removeItem(u"OLD"_s) +
                                          u" "_s + addItem(u"NEW"_s, false) + u" END"_s},
        {u"trg_Notven_Reserva_ins"_s, u"CREATE TRIGGER trg_Notven_Reserva_ins AFTER INSERT ON Notven WHEN "_s + pending(u"NEW"_s) +
                                          u" BEGIN "_s + addNote(u"NEW"_s) + u" END"_s},
        {u"trg_Notven_Reserva_del"_s,
         u"CREATE TRIGGER trg_Notven_Reserva_del AFTER DELETE ON Notven WHEN OLD.Status = 1 BEGIN "_s + removeNote(u"OLD"_s) + u" END"_s},
        {u"trg_Notven_Reserva_upd"_s, u"CREATE TRIGGER trg_Notven_Reserva_upd AFTER UPDATE OF "_s + kNoteColumns +
                                          u" ON Notven WHEN "_s + notePending + u" BEGIN "_s + removeNote(u"OLD"_s) + u" "_s +
                                          addNote(u"NEW"_s) + u" END"_s},
    };
}

// PostgreSQL: one function per table, run after each row's write (OLD is
// read only where the operation has one)
QString pgItemFunctionBody()
{
    return u"\nBEGIN\n  IF TG_OP <> 'INSERT' THEN\n    IF OLD.Status = 1 THEN\n      "_s + removeItem(u"OLD"_s) +
           u"\n    END IF;\n  END IF;\n  IF TG_OP <> 'DELETE' THEN\n    IF "_s + reservedItem(u"NEW"_s) + u" THEN\n      "_s +
           addItem(u"NEW"_s, true) + u"\n    END IF;\n  END IF;\n  RETURN NULL;\nEND\n"_s;
}

QString pgNoteFunctionBody()
{
    return u"\nBEGIN\n  IF TG_OP <> 'INSERT' THEN\n    IF OLD.Status = 1 THEN\n      "_s + removeNote(u"OLD"_s) +
           u"\n    END IF;\n  END IF;\n  IF TG_OP <> 'DELETE' THEN\n    IF "_s + pending(u"NEW"_s) + u" THEN\n      "_s +
           addNote(u"NEW"_s) + u"\n    END IF;\n  END IF;\n  RETURN NULL;\nEND\n"_s;
}

struct PgPart {
    QString function, body, trigger, table, columns;
};

QList<PgPart> pgParts()
{
    return {{u"fn_iteven_reserva"_s, pgItemFunctionBody(), u"trg_iteven_reserva"_s, u"Iteven"_s, kItemColumns},
            {u"fn_notven_reserva"_s, pgNoteFunctionBody(), u"trg_notven_reserva"_s, u"Notven"_s, kNoteColumns}};
}

QString fillSql()
{
    return u"INSERT INTO tbReservaPreVenda ("_s + kColumns + u") SELECT "_s + itemValues(u"i"_s) +
           u" FROM Notven n JOIN Iteven i ON i.Codloj = n.Codloj AND i.DTASAI = n.Dtanfi AND i.Numnfi = n.Numnfi AND "
           "i.Status = n.Status WHERE "_s +
           pending(u"n"_s) + u" AND "_s + reservedItem(u"i"_s) + u" ON CONFLICT DO NOTHING"_s;
}

bool sqliteCurrent(QSqlDatabase db) { return detail::sqliteTriggersCurrent(db, sqliteTriggers()); }

bool pgCurrent(QSqlDatabase db)
{
    for (const PgPart& p : pgParts()) {
        if (!detail::pgFunctionCurrent(db, p.function, p.body) || !detail::pgTriggerExists(db, p.trigger))
            return false;
    }
    return true;
}

} // namespace

bool InstallPresaleReservation(QSqlDatabase db)
{
    const bool pg = db::Dialect::of(db).isPostgres();
    if (pg ? pgCurrent(db) : sqliteCurrent(db))
        return false;
    // the triggers and the rows of the notes open now in one transaction:
    // a note written meanwhile waits for it
    db::Transaction tx(db);
    if (pg) {
        for (const PgPart& p : pgParts()) {
            db::exec(db, u"CREATE OR REPLACE FUNCTION "_s + p.function + u"() RETURNS trigger LANGUAGE plpgsql AS $reserva$"_s +
                             p.body + u"$reserva$"_s);
            db::exec(db, u"DROP TRIGGER IF EXISTS "_s + p.trigger + u" ON "_s + p.table);
            db::exec(db, u"CREATE TRIGGER "_s + p.trigger + u" AFTER INSERT OR DELETE OR UPDATE OF "_s + p.columns + u" ON "_s +
                             p.table + u" FOR EACH ROW EXECUTE PROCEDURE "_s + p.function + u"()"_s);
        }
    } else {
        for (const Named& t : sqliteTriggers()) {
            db::exec(db, u"DROP TRIGGER IF EXISTS "_s + t.name);
            db::exec(db, t.sql);
        }
    }
    db::exec(db, u"DELETE FROM tbReservaPreVenda"_s);
    db::exec(db, fillSql());
    tx.commit();
    return true;
}

} // namespace schema::procedures
