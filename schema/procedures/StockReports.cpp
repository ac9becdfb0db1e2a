// Stock lists, inventory count lists, dated stock snapshots, the stock
// rebuild of a store, the stock card of a product and the price table by
// sale unit.
//
// The list routines only read: dates kept as the zero date (30/12/1899) read
// as no date, and a product never stamped keeps its empty stamp (the
// clothing edition's listing reads it as stamped now). The
// snapshot and the rebuild write, each in one transaction.

#include "schema/procedures/Procedures.h"
#include "schema/procedures/Support.h"
#include "core/Counters.h"

#include "core/RowSet.h"
#include "core/TextFold.h"

#include <QHash>
#include <QSqlField>
#include <QMap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace schema::procedures {

using namespace detail;

namespace {

using db::dayStart;

// A stored date, or none for a null or the zero date.
QDate realDate(const QVariant& v)
{
    // A null never reaches the year test. The test drops 30/12/1899 because its year is 1899,
    // while 01/01/1900 passes as a real date.
    if (v.isNull())
        return QDate();
    const QDate d = db::toDate(v);
    return d.isValid() && d.year() > 1899 ? d : QDate();
}

// Builds the SQL test for names still in use: a first character of '*' marks an entry as retired.
// COALESCE turns a null into '', which passes, so a row whose left join found nothing is not
// dropped here.
QString active(const QString& expr) { return u"substr(COALESCE("_s + expr + u", ''), 1, 1) <> '*'"_s; }

// Leaves one ? to bind per call, in the order the calls are joined. COALESCE lets a null column
// match the pattern %, so a product without a brand or supplier stays in an unfiltered list; a
// bare LIKE on null would lose it.
QString like(const db::Dialect& d, const QString& expr) { return d.ciLike(u"COALESCE("_s + expr + u", '')"_s, u"?"_s); }

// Half-open day test with two placeholders, bound as the day's start and the next day's start. For
// 05/03 it takes 05/03 00:00 up to but not including 06/03 00:00, so rows with a time of day are
// caught too.
QString sameDay(const db::Dialect& d, const QString& column)
{
    Q_UNUSED(d);
    return column + u" >= ? AND "_s + column + u" < ?"_s;
}

// The record comes in by value, so the caller's own record is untouched and the result has to be
// assigned back.
QSqlRecord withValue(QSqlRecord r, const QString& name, const QVariant& v)
{
    setRecordValue(r, name, v);
    return r;
}

// ------------------------------------------------------------ stock lists

QList<QSqlRecord> itensEstoque(QSqlDatabase db, const QVariantMap& params)
{
    // One row per product, summed over the stores that match the LOJA pattern. The SQL applies the
    // text filters and the date of a snapshot; the tests on balance and dates by Tipo run
    // afterwards in C++ on the summed rows.
    const Args a(u"Sp_Itens_Estoque"_s, params);
    const db::Dialect d = db::Dialect::of(db);
    const int tipo = a.integer("Tipo");
    const int ordem = a.integer("ORDEM");
    // The names are the aliases the inner SELECT gives its columns, not table columns. A new entry
    // here may use just those aliases, since the ORDER BY stands outside the subquery.
    static const QHash<int, QString> orders = {
        {0, u"DESGRP, NOMLIN, REFFAB, CODPRD, RAZSOC, TAM, NOMCOR"_s},
        {1, u"NOMSEG, DESGRP, NOMLIN, REFFAB, CODPRD, RAZSOC, TAM, NOMCOR"_s},
        {2, u"DESCRI, DESGRP, NOMLIN, REFFAB, CODPRD, RAZSOC, TAM, NOMCOR"_s},
        {3, u"RAZSOC, NOMLIN, REFFAB, CODPRD, TAM, NOMCOR"_s},
        {4, u"NOMLIN, REFFAB, CODPRD, RAZSOC, TAM, NOMCOR"_s},
    };
    // An ORDEM outside 0 to 4, or Tipo 5, gives an empty list before any query is run.
    if (!orders.contains(ordem) || tipo == 5)
        return {};
    // ZERADO is a whole number of units that serves as the balance threshold for Tipo 0 to 4 and
    // 6.
    const Money zerado = Money::fromUnits(a.integer("ZERADO"));
    const QDate date = a.dateTime("DATA").date();
    // Tipo 7 lists the dated snapshot of the day DATA; the other types read the current balances
    // in Estoq. The two tables name their balance column differently, hence the two strings below.
    const bool snapshot = tipo == 7;
    const QString stock = snapshot ? u"tbInventarioEstoque e"_s : u"Estoq e"_s;
    const QString balance = snapshot ? u"e.qtd"_s : u"e.Atual"_s;
    // Both sources yield the same columns: a snapshot has no minimum, maximum or entry date, so
    // constants stand in, and its own date takes the place of the exit date. Aliases ending in an
    // underscore are working columns, removed before the rows are returned. Prices are the highest
    // among the stores summed.
    QString sql = u"SELECT p.Cod_Produto AS COD_PRODUTO, p.CodMod AS CODMOD, l.Nomlin AS NOMLIN, l.NCM, l.Und AS UND, "
                  "m.Descri AS DESCRI, f.Razsoc AS RAZSOC, p.Codprd AS CODPRD, SUM(COALESCE("_s
                  + balance + u", 0)) AS ATUAL, "_s
                  + (snapshot ? u"0 AS MINIMO, 0 AS MAXIMO, NULL AS dtent_, MAX(e.data) AS dtsai_, "_s
                              : u"SUM(COALESCE(e.Minimo, 0)) AS MINIMO, SUM(COALESCE(e.Maximo, 0)) AS MAXIMO, MAX(e.Dt_ent) AS dtent_, "
                                "MAX(e.Dt_sai) AS dtsai_, "_s)
                  + u"g.Desgrp AS DESGRP, s.Nomseg AS NOMSEG, l.Reffab AS REFFAB, p.Codtam AS TAM, mo.Descor AS NOMCOR, "
                    "MAX(e.PrecoCompra) AS PRCCOM, MAX(e.PrecoVenda) AS PRCVEN FROM "_s
                  + stock
                  + u" JOIN Prodto p ON p.Codprd = e.Codprd JOIN Linhas l ON l.Codlin = p.Codlin "
                    "LEFT JOIN Modelo mo ON mo.Codmod = p.CodMod LEFT JOIN Marcas m ON m.Codmar = l.Codmar "
                    "LEFT JOIN Fornecedor f ON f.codforn = m.Codforn LEFT JOIN Grupos g ON g.Codgrp = l.Codgrp "
                    "LEFT JOIN Segmento s ON s.Codseg = l.Codseg WHERE e.Codloj LIKE ? ESCAPE '\\' AND "_s
                  + like(d, u"l.Nomlin"_s) + u" AND "_s + like(d, u"l.Reffab"_s) + u" AND "_s + like(d, u"s.Nomseg"_s) + u" AND "_s
                  + like(d, u"g.Desgrp"_s) + u" AND "_s + like(d, u"m.Descri"_s) + u" AND "_s + like(d, u"f.Razsoc"_s) + u" AND "_s
                  + active(u"l.Nomlin"_s);
    // Bound by position, so this order has to follow the LIKE tests above: COR is matched against
    // the line's Reffab and TAMA against the segment name.
    QVariantList p{a.str("LOJA"), a.str("LINHA"), a.str("COR"), a.str("TAMA"), a.str("GRUPO"), a.str("MARCA"), a.str("RAZSOCI")};
    if (snapshot) {
        // The two day placeholders come last in the WHERE clause, so their values are appended
        // after the seven filters. Zero balances are left out row by row, before the sum.
        sql += u" AND e.qtd <> 0 AND "_s + sameDay(d, u"e.data"_s);
        p << dayStart(date) << dayStart(date.addDays(1));
    }
    sql += u" GROUP BY p.Cod_Produto, p.CodMod, l.Nomlin, l.NCM, l.Und, m.Descri, f.Razsoc, p.Codprd, g.Desgrp, s.Nomseg, "
           "l.Reffab, p.Codtam, mo.Descor"_s;
    // Each alias is prefixed with q., the name of the wrapping subquery, and passed through the
    // dialect's ordering. The wrapping is what lets that expression refer to aliases such as
    // DESGRP.
    QStringList order;
    for (const QString& c : orders.value(ordem).split(u", "_s))
        order << d.ciOrder(u"q."_s + c);
    const QList<QSqlRecord> rows = db::fetchAll(db, u"SELECT * FROM ("_s + sql + u") q ORDER BY "_s + order.join(u", "_s), p);
    // The server's date is read once, so the ages of all rows are counted to the same day.
    const QDate today = serverNow(db).date();
    QList<QSqlRecord> out;
    for (const QSqlRecord& r : rows) {
        const Money atual = Money::fromDb(r.value(u"ATUAL"_s));
        const QDate entry = realDate(r.value(u"dtent_"_s));
        const QDate exit = realDate(r.value(u"dtsai_"_s));
        bool keep = true;
        // Balances are compared after summing, so the threshold applies to the total of the
        // matched stores. Stores holding 2 and 3 give 5, which passes a ZERADO of 4 although
        // neither store would alone.
        switch (tipo) {
        case 0:
        case 1: keep = atual >= zerado; break;
        // Idle stock: enough on hand and no exit after DATA. With ZERADO 1 and DATA 31/03, a
        // balance of 5 last sold on 10/02 is kept and one sold on 02/04 is not. Without an exit
        // date the last entry decides, and a product with neither date is left out.
        case 2: keep = atual >= zerado && ((exit.isValid() && exit <= date) || (!exit.isValid() && entry.isValid() && entry <= date)); break;
        // The reverse of the idle list: little or nothing left, and the last exit on or before
        // DATA. Here an exit date is required; the entry date is not consulted.
        case 3: keep = atual <= zerado && exit.isValid() && exit <= date; break;
        case 4:
        case 6: keep = atual < zerado; break;
        case 7: keep = true; break;
        // Tipo 8 and 9 compare with the summed minimum and maximum and ignore ZERADO. A balance
        // equal to the limit is in neither list.
        case 8: keep = atual < Money::fromDb(r.value(u"MINIMO"_s)); break;
        case 9: keep = atual > Money::fromDb(r.value(u"MAXIMO"_s)); break;
        default: keep = false;
        }
        if (!keep)
            continue;
        QSqlRecord o = r;
        // Removed by name through indexOf, because the first removal shifts the positions of the
        // fields after it.
        o.remove(o.indexOf(u"dtent_"_s));
        o.remove(o.indexOf(u"dtsai_"_s));
        o = withValue(o, u"ATUAL"_s, atual.toDb());
        o = withValue(o, u"MINIMO"_s, Money::fromDb(r.value(u"MINIMO"_s)).toDb());
        o = withValue(o, u"MAXIMO"_s, Money::fromDb(r.value(u"MAXIMO"_s)).toDb());
        // Days from the last entry to today: an entry on 01/03 read on 11/03 gives 10. Without an
        // entry date the age is null rather than 0, so it can't be taken for stock received today.
        o = withValue(o, u"IDADE"_s, entry.isValid() ? QVariant(int(entry.daysTo(today))) : QVariant());
        o = withValue(o, u"Dt_Ent"_s, QVariant());
        o = withValue(o, u"Dt_SAI"_s, exit.isValid() ? QVariant(exit) : QVariant());
        out << o;
    }
    return out;
}

// Variant that lists by model. Tipo 0 and 4 give one row per model and price with the sizes added
// up; the other types give one row per product and store. As in the plain listing, SQL filters the
// texts and the switch below filters the balances.
QList<QSqlRecord> itensEstoqueVestrane(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"Sp_Itens_Estoque_Vestrane"_s, params);
    const db::Dialect d = db::Dialect::of(db);
    const int tipo = a.integer("Tipo");
    const Money zerado = Money::fromUnits(a.integer("ZERADO"));
    const QDate date = a.dateTime("DATA").date();
    // Tipo 4 is both grouped and read from the snapshot table, so each case that reads the
    // snapshot also takes the grouped SELECT.
    const bool grouped = tipo == 0 || tipo == 4;
    const bool snapshot = tipo == 4;
    const QString balance = snapshot ? u"e.qtd"_s : u"e.Atual"_s;
    // The name shown is put together from line, model reference and colour, plus the size when
    // rows are not grouped: Camisa, 123, Azul and M give "Camisa 123 Azul M". Each null part
    // becomes '', since joining a null with || would make the whole name null.
    const QString name = u"COALESCE(l.Nomlin, '') || ' ' || COALESCE(mo.Reffab, '') || ' ' || COALESCE(mo.Descor, '')"_s
                         + (grouped ? QString() : u" || ' ' || COALESCE(p.Codtam, '')"_s);
    // These are the model's descriptive columns for GROUP BY. Columns the grouped SELECT shows
    // without an aggregate have to appear here or among the prices added later.
    const QString keys = u"l.Codlin, l.Nomlin, mo.Reffab, mo.Descor, m.Descri, f.Razsoc, g.Desgrp, s.Nomseg"_s;
    QString select;
    // The grouped form returns null for product codes and size, so both forms hand the same column
    // names to the ordering and to the loop below.
    if (grouped)
        select = u"SELECT l.Codlin AS CODLIN, NULL AS COD_PRODUTO, NULL AS CODPRD, "_s + name
                 + u" AS NOMLIN, mo.Reffab AS REFFAB, mo.Descor AS NOMCOR, NULL AS TAM, m.Descri AS DESCRI, f.Razsoc AS RAZSOC, "
                   "g.Desgrp AS DESGRP, s.Nomseg AS NOMSEG, SUM(COALESCE("_s
                 + balance + u", 0)) AS ATUAL, 0 AS MINIMO, 0 AS MAXIMO, e.PrecoCompra AS PRCCOM, e.PrecoVenda AS PRCVEN, "_s
                 + (snapshot ? u"NULL AS dtent_, MAX(e.data) AS dtsai_, MAX(e.data) AS dtaatu_"_s
                             : u"MAX(e.Dt_ent) AS dtent_, MAX(e.Dt_sai) AS dtsai_, MAX(p.Dtaatu) AS dtaatu_"_s);
    else
        select = u"SELECT l.Codlin AS CODLIN, p.Cod_Produto AS COD_PRODUTO, p.Codprd AS CODPRD, "_s + name
                 + u" AS NOMLIN, mo.Reffab AS REFFAB, mo.Descor AS NOMCOR, p.Codtam AS TAM, m.Descri AS DESCRI, f.Razsoc AS RAZSOC, "
                   "g.Desgrp AS DESGRP, s.Nomseg AS NOMSEG, COALESCE(e.Atual, 0) AS ATUAL, COALESCE(e.Minimo, 0) AS MINIMO, "
                   "COALESCE(e.Maximo, 0) AS MAXIMO, e.PrecoCompra AS PRCCOM, e.PrecoVenda AS PRCVEN, e.Dt_ent AS dtent_, "
                   "e.Dt_sai AS dtsai_, p.Dtaatu AS dtaatu_"_s;
    // The line is reached through the model with inner joins, so a product without a model does
    // not appear. Brand, supplier, group and segment are left joins and may be missing.
    QString sql = select + u" FROM "_s + (snapshot ? u"tbInventarioEstoque e"_s : u"Estoq e"_s)
                  + u" JOIN Prodto p ON p.Codprd = e.Codprd JOIN Modelo mo ON mo.Codmod = p.CodMod JOIN Linhas l ON l.Codlin = mo.Codlin "
                    "LEFT JOIN Marcas m ON m.Codmar = l.Codmar LEFT JOIN Fornecedor f ON f.codforn = m.Codforn "
                    "LEFT JOIN Grupos g ON g.Codgrp = l.Codgrp LEFT JOIN Segmento s ON s.Codseg = l.Codseg WHERE e.Codloj LIKE ? ESCAPE '\\' AND "_s
                  + like(d, u"l.Nomlin"_s) + u" AND "_s + like(d, u"mo.Reffab"_s) + u" AND "_s + like(d, u"s.Nomseg"_s) + u" AND "_s
                  + like(d, u"g.Desgrp"_s) + u" AND "_s + like(d, u"m.Descri"_s) + u" AND "_s + like(d, u"f.Razsoc"_s) + u" AND "_s
                  + active(u"l.Nomlin"_s) + u" AND "_s + active(u"mo.Reffab"_s) + u" AND "_s + active(u"p.Codtam"_s);
    // Same positional order as the LIKE tests above: COR goes to the model's Reffab and TAMA to
    // the segment name. Values added further down belong to conditions appended after these.
    QVariantList p{a.str("LOJA"), a.str("LINHA"), a.str("COR"), a.str("TAMA"), a.str("GRUPO"), a.str("MARCA"), a.str("RAZSOCI")};
    if (snapshot) {
        sql += u" AND e.qtd <> 0 AND "_s + sameDay(d, u"e.data"_s);
        p << dayStart(date) << dayStart(date.addDays(1));
    } else if (tipo == 0) {
        // Drops the empty sizes before grouping. Positive and negative balances still add up, and
        // the sum has to be positive to pass case 0 below.
        sql += u" AND COALESCE(e.Atual, 0) <> 0"_s;
    }
    // The one type that reads CODIGO, as an exact line code. Its placeholder and its value are
    // both appended last, so they stay paired.
    if (tipo == 6) {
        sql += u" AND l.Codlin = ?"_s;
        p << a.str("CODIGO");
    }
    // Prices are part of the key, so a model is split when its sizes differ in price: M at 50 and
    // G at 55 give two rows, each with its own balance.
    if (grouped)
        sql += u" GROUP BY "_s + keys + u", e.PrecoCompra, e.PrecoVenda"_s;
    QStringList order;
    // The order is fixed here; ORDEM is accepted for this routine but not read.
    for (const char* c : {"DESGRP", "DESCRI", "NOMLIN", "REFFAB", "TAM", "NOMCOR", "RAZSOC"})
        order << d.ciOrder(u"q."_s + QLatin1StringView(c));
    const QList<QSqlRecord> rows = db::fetchAll(db, u"SELECT * FROM ("_s + sql + u") q ORDER BY "_s + order.join(u", "_s), p);
    const QDate today = serverNow(db).date();
    QList<QSqlRecord> out;
    for (const QSqlRecord& r : rows) {
        const Money atual = Money::fromDb(r.value(u"ATUAL"_s));
        const Money minimo = Money::fromDb(r.value(u"MINIMO"_s));
        const Money maximo = Money::fromDb(r.value(u"MAXIMO"_s));
        const QDate entry = realDate(r.value(u"dtent_"_s));
        const QDate exit = realDate(r.value(u"dtsai_"_s));
        const QDate stamped = realDate(r.value(u"dtaatu_"_s));
        bool keep = true;
        switch (tipo) {
        // a product never stamped reads as stamped now, as the stamp the
        // routine gives such products before it selects would make it
        case 0: keep = atual.isPositive() && (r.value(u"dtaatu_"_s).isNull() || (stamped.isValid() && stamped >= date)); break;
        case 1:
        case 4:
        case 6: keep = true; break;
        // Same idle rule as in the plain listing, but the balance has to be above zero instead of
        // reaching ZERADO.
        case 2: keep = atual.isPositive() && ((exit.isValid() && exit <= date) || (!exit.isValid() && entry.isValid() && entry <= date)); break;
        case 3: keep = atual.isZero(); break;
        case 5: keep = atual.isNegative(); break;
        // Tipo 7 to 9 leave out zero balances, which Tipo 3 lists. With ZERADO 5, balances of 3
        // and -2 are kept, while 0 and 5 are not.
        case 7: keep = atual < zerado && !atual.isZero(); break;
        case 8: keep = atual < minimo && !atual.isZero(); break;
        case 9: keep = atual > maximo && !atual.isZero(); break;
        default: keep = false;
        }
        if (!keep)
            continue;
        QSqlRecord o = r;
        for (const QString& f : {u"dtent_"_s, u"dtsai_"_s, u"dtaatu_"_s})
            o.remove(o.indexOf(f));
        for (const QString& f : {u"ATUAL"_s, u"MINIMO"_s, u"MAXIMO"_s})
            o = withValue(o, f, Money::fromDb(r.value(f)).toDb());
        // Dias counts from the last exit, or from the last entry when there was no exit; IDADE
        // counts from the entry alone. Entered on 01/03, sold on 05/03 and read on 15/03 gives
        // Dias 10 and IDADE 14.
        const QDate last = exit.isValid() ? exit : entry;
        o = withValue(o, u"Dias"_s, last.isValid() ? QVariant(int(last.daysTo(today))) : QVariant());
        o = withValue(o, u"IDADE"_s, entry.isValid() ? QVariant(int(entry.daysTo(today))) : QVariant());
        o = withValue(o, u"Dt_Ent"_s, entry.isValid() ? QVariant(entry) : QVariant());
        o = withValue(o, u"Dt_SAI"_s, exit.isValid() ? QVariant(exit) : QVariant());
        out << o;
    }
    return out;
}

// ------------------------------------------------------------ inventory count lists

QString inventoryCondition(int tipo)
{
    // Picks the rows of a count by comparing counted (qtd) with system (qtd_sis) quantity; nulls
    // count as 0. Counted 8 against 10 in the system gives -2, so the row shows under Tipo 0, 1
    // and 3 but not 2. An unknown type gives an empty string, which the caller turns into an empty
    // list.
    switch (tipo) {
    case 0: return u"(COALESCE(i.qtd, 0) <> 0 OR COALESCE(i.qtd_sis, 0) <> 0)"_s;
    case 1: return u"COALESCE(i.qtd, 0) - COALESCE(i.qtd_sis, 0) <> 0"_s;
    case 2: return u"COALESCE(i.qtd, 0) - COALESCE(i.qtd_sis, 0) > 0"_s;
    case 3: return u"COALESCE(i.qtd, 0) - COALESCE(i.qtd_sis, 0) < 0"_s;
    default: return QString();
    }
}

// Serves both count lists from one FROM and WHERE: the rows themselves, or with summary one row
// per line, group and note.
QList<QSqlRecord> itensInventario(QSqlDatabase db, const QVariantMap& params, bool summary)
{
    const QString routine = summary ? u"Sp_Itens_Inventario_Resumido"_s : u"Sp_Itens_Inventario"_s;
    const Args a(routine, params);
    const db::Dialect d = db::Dialect::of(db);
    // Checked before the SQL is built, since the condition closes the WHERE clause and an empty
    // one would leave a dangling AND.
    const QString condition = inventoryCondition(a.integer("Tipo"));
    if (condition.isEmpty())
        return {};
    // without a day (none, or the 01/01/1900 of the inventory reports) the
    // inventory is found by company and number alone
    const QDate date = a.dateTime("DATA").date();
    const bool anyDay = !date.isValid() || date <= QDate(1900, 1, 1);
    // The day test sits between the fixed tests and the condition, and the condition has no
    // placeholders. The values are therefore company, number and, when a day is given, its two
    // bounds.
    const QString from = u" FROM tbInventario02 i LEFT JOIN Linhas l ON l.Codlin = i.CODLIN LEFT JOIN Grupos g ON g.Codgrp = i.codgrp "
                         "WHERE i.CODEMP = ? AND i.C_INV = ? AND "_s
                         + (anyDay ? QString() : sameDay(d, u"i.DTAINV"_s) + u" AND "_s) + condition;
    QVariantList p{a.str("LOJA"), a.str("NUMDOC")};
    if (!anyDay)
        p << dayStart(date) << dayStart(date.addDays(1));
    // The detail list returns here, so the LINHA and GRUPO filters below apply to the summary
    // alone.
    if (!summary)
        return db::fetchAll(db,
                            u"SELECT g.Desgrp, l.Nomlin, i.Cod_Produto, i.*"_s + from + u" ORDER BY "_s + d.ciOrder(u"g.Desgrp"_s)
                                + u", "_s + d.ciOrder(u"l.Nomlin"_s) + u", "_s + d.ciOrder(u"i.desprd"_s),
                            p);
    QString filter;
    // Text filters count just for Tipo 0; the difference lists show every line that matches. The
    // filter text follows the condition in the SQL, so its two values go in last.
    if (a.integer("Tipo") == 0) {
        filter = u" AND "_s + like(d, u"l.Nomlin"_s) + u" AND "_s + like(d, u"g.Desgrp"_s);
        p << a.str("LINHA") << a.str("GRUPO");
    }
    const QList<QSqlRecord> rows = db::fetchAll(
        db,
        u"SELECT i.CODLIN AS Codlin, l.Nomlin, g.Desgrp, i.observacao AS Observacao, SUM(COALESCE(i.qtd_sis, 0)) AS qtd_sis, "
        "SUM(COALESCE(i.qtd, 0)) AS qtd, SUM(COALESCE(i.prccus, 0)) AS prccus_, SUM(COALESCE(i.prcven, 0)) AS prcven_, COUNT(*) AS n_"_s
            + from + filter + u" GROUP BY i.CODLIN, l.Nomlin, g.Desgrp, i.observacao ORDER BY "_s + d.ciOrder(u"g.Desgrp"_s) + u", "_s
            + d.ciOrder(u"l.Nomlin"_s),
        p);
    QList<QSqlRecord> out;
    for (const QSqlRecord& r : rows) {
        // Number of count rows in the group, used as divisor for the average prices. It can't be
        // zero, because GROUP BY makes a group from at least one row.
        const Money n = Money::fromUnits(r.value(u"n_"_s).toLongLong());
        QSqlRecord o = r;
        // The sums carry an underscore so that the averages can be added below under the plain
        // names.
        for (const QString& f : {u"prccus_"_s, u"prcven_"_s, u"n_"_s})
            o.remove(o.indexOf(f));
        o = withValue(o, u"qtd_sis"_s, Money::fromDb(r.value(u"qtd_sis"_s)).toDb());
        o = withValue(o, u"qtd"_s, Money::fromDb(r.value(u"qtd"_s)).toDb());
        // A plain average per count row, not weighted by quantity. Null prices count as 0 and
        // still count as rows: costs of 10, 20 and null give 30 / 3 = 10.
        o = withValue(o, u"prccus"_s, Money::fromDb(r.value(u"prccus_"_s)).div(n).toDb());
        o = withValue(o, u"prcven"_s, Money::fromDb(r.value(u"prcven_"_s)).div(n).toDb());
        out << o;
    }
    return out;
}

// ------------------------------------------------------------ snapshots

// Replaces the store's snapshot of the day with its stock rows.
void writeSnapshot(QSqlDatabase db, const QString& store, const QDate& day)
{
    // Deleting first makes a repeated run replace the day instead of doubling its rows; the range
    // also catches rows stored with a time of day. There is no transaction here: both callers open
    // one, so the delete and the insert stand or fall together.
    db::exec(db, u"DELETE FROM tbInventarioEstoque WHERE codloj = ? AND data >= ? AND data < ?"_s,
             {store, dayStart(day), dayStart(day.addDays(1))});
    // Copies the balances as Estoq holds them at this moment, whatever day is given. The caller
    // either has the stock at the right balance already or corrects the copy afterwards. Rows with
    // a zero balance are written too.
    db::exec(db,
             u"INSERT INTO tbInventarioEstoque (codloj, codprd, data, qtd, precocompra, margem, precovenda, codfab, codmar, codseg, "
             "codgrp, codlin, codmod, reffab, InventarioAberto) SELECT e.Codloj, e.Codprd, ?, COALESCE(e.Atual, 0), "
             "COALESCE(e.PrecoCompra, 0), COALESCE(e.Margem, 0), COALESCE(e.PrecoVenda, 0), e.Codfab, e.Codmar, e.Codseg, e.Codgrp, e.Codlin, e.Codmod, substr(e.Reffab, 1, 60), 0 "
             "FROM Estoq e WHERE e.Codloj = ?"_s,
             {dayStart(day), store});
}

} // namespace

// Works backwards from the current stock: copies it as the snapshot of the day, then undoes what
// moved since that day began. The result is the balance before the day's own movements. With 10 on
// hand now, 3 sold and 5 bought since, the snapshot gets 10 + 3 - 5 = 8.
void Sp_Gera_Estoque_Data(QSqlDatabase db, const QString& store, const QDateTime& when)
{
    const QDate day = when.date();
    const QDateTime since = dayStart(day);
    // Counts and purchases are looked up by this company code, while sales, transfers and the
    // snapshot use the store code itself.
    const QString emp = company(store);
    db::Transaction tx(db);
    writeSnapshot(db, store, day);
    // what moved since the day, to be undone: one sum per product, kept in
    // this run's memory instead of shared work tables
    QHash<QString, Money> undo;
    // Number alone does not identify a document, so items are joined on number, store, status and
    // date. The loops read the columns by position: 0 product, 1 direction, 2 Codcli, 3 quantity.
    const QString items = u"SELECT i.Codprd, i.entsai, i.Codcli, i.Quanti FROM Notven n JOIN Iteven i ON i.Numnfi = n.Numnfi "
                          "AND i.Codloj = n.Codloj AND i.Status = n.Status AND "_s
                          + u"i.DTASAI = n.Dtanfi"_s + u" WHERE "_s;
    // Gives the amount that reverses an item. An exit (S) is added back, unless Codcli is this
    // store: then the goods came in here and are taken off. An item not marked S is an entry and
    // is taken off. A sale of 3 gives +3, a transfer of 3 received gives -3.
    auto signRule = [&](const QSqlRecord& r) {
        const Money q = Money::fromDb(r.value(3));
        if (r.value(1).toString().compare(u"S"_s, Qt::CaseInsensitive) == 0)
            return r.value(2).toString() == store ? -q : q;
        return -q;
    };
    // Sales and transfers sent by this store, dated by DataMov.
    for (const QSqlRecord& r : db::fetchAll(db, items + u"n.Status IN (1, 2) AND n.Cupom = 1 AND n.Cancelado = 0 AND n.Codloj = ? "
                                                       "AND n.DataMov >= ?"_s,
                                            {store, since}))
        undo[r.value(0).toString()] += signRule(r);
    // Transfers received count from their confirmation at the destination, not from their issue.
    // An unconfirmed one has a null date, fails the comparison and is not undone.
    for (const QSqlRecord& r : db::fetchAll(db, items + u"n.Status = 2 AND n.Codcli = ? AND i.Codcli = ? AND n.dtConfirmacaoDestino >= ?"_s,
                                            {store, store, since}))
        undo[r.value(0).toString()] += signRule(r);
    // Purchases belong to the company in idEstoque, which is why the filter is not on Codloj. They
    // are entries, so the quantity is taken off without looking at the direction.
    for (const QSqlRecord& r : db::fetchAll(db, items + u"n.Status = 3 AND n.Cupom = 1 AND n.Cancelado = 0 AND n.idEstoque = ? "
                                                       "AND n.DataMov >= ?"_s,
                                            {emp, since}))
        undo[r.value(0).toString()] -= Money::fromDb(r.value(3));
    // A finished count moved the stock by counted minus system quantity, and that difference is
    // undone. Counted 8 against 10 is -2, so 2 goes back on.
    for (const QSqlRecord& r : db::fetchAll(db, u"SELECT Codprd, qtd, qtd_sis FROM tbInventario02 WHERE CODEMP = ? AND STATUS = 1 "
                                                "AND DTAINV >= ?"_s,
                                            {emp, since}))
        undo[r.value(0).toString()] -= Money::fromDb(r.value(1)) - Money::fromDb(r.value(2));
    // Prepared once and run per product. It corrects rows copied from Estoq and adds none, so a
    // product that moved but has no stock row in this store stays out of the snapshot.
    db::Prepared update(db, u"UPDATE tbInventarioEstoque SET qtd = qtd + ? WHERE codloj = ? AND codprd = ? AND data >= ? AND data < ?"_s);
    for (auto it = undo.cbegin(); it != undo.cend(); ++it)
        if (!it.value().isZero())
            update.exec({it.value().toDb(), store, it.key(), since, dayStart(day.addDays(1))});
    // Zero rows go after the corrections, not before: a product at 0 today with 3 sold since the
    // day has to be there to become 3.
    db::exec(db, u"DELETE FROM tbInventarioEstoque WHERE codloj = ? AND data >= ? AND data < ? AND qtd = 0"_s,
             {store, since, dayStart(day.addDays(1))});
    tx.commit();
}

namespace {

// One stock effect of a document item or a count, gathered by the rebuild before sorting. The
// quantity keeps the document's own sign; the direction comes from kind, and for T from the flag
// in. For kind A the quantity is the counted balance itself, not a change. Origin and destination
// are the document's Codloj and Codcli.
struct Movement {
    QString kind;        // A, C, T, V, E, S, SD, DE, DS
    QDateTime moved;     // date and time of the stock effect
    QDateTime docDate;
    QString number, codprd, codProduto, origin, destination, responsible;
    Money quantity;
    bool in = false;     // for T: the store receives
};

// Brings stored times to the one form that at() parses: 14:30 becomes 14:30:00.000, 14:30:15
// becomes 14:30:15.000 and null becomes 00:00:00.000. A text of another length passes unchanged.
QString timeText(const QVariant& v)
{
    QString t = v.isNull() ? u"00:00"_s : v.toString().trimmed();
    if (t.size() == 5)
        t += u":00.000"_s;
    else if (t.size() == 8)
        t += u".000"_s;
    return t;
}

// Joins the day of one column with the time of another; a time kept in the date column is dropped.
QDateTime at(const QVariant& date, const QVariant& time)
{
    const QDate d = db::toDateTime(date).date();
    // A text that does not parse gives midnight, so the movement stays in the rebuild and sorts at
    // the start of its day.
    const QTime t = QTime::fromString(timeText(time), u"HH:mm:ss.zzz"_s);
    return QDateTime(d, t.isValid() ? t : QTime(0, 0));
}

} // namespace

// Rebuilds the store's stock forwards: sets Estoq to the snapshot of the first day, gathers the
// movements of the period, sorts them by time and replays them one by one. Each step updates the
// balance and logs a row in tbMovEstoq, and snapshots are written as the days change. The first
// day's snapshot has to exist beforehand, since a product without one starts from 0.
QString Sp_Reprocessa_Estoque(QSqlDatabase db, const QDateTime& from, const QDateTime& to, const QString& store)
{
    const QDate first = from.date();
    const QDateTime start = dayStart(first);
    // Exclusive end, so the last day counts in full: up to 31/03 means before 01/04 00:00.
    const QDateTime end = dayStart(to.date().addDays(1));
    const QString emp = company(store);
    db::Transaction tx(db);
    // the movements' ids are taken once their count is known, after the
    // stock rows are written: the blocks' source held from the start
    counters::holdMovementIds(db);
    // This delete and the next have no upper end, while the replay stops at the end of the period;
    // afterwards log, snapshots and balances reach as far as that last day.
    db::exec(db, u"DELETE FROM tbMovEstoq WHERE Codemp = ? AND Dtamov >= ?"_s, {emp, start});
    // Starts one day later than the log's delete, because the first day's snapshot is the opening
    // balance read below.
    db::exec(db, u"DELETE FROM tbInventarioEstoque WHERE codloj = ? AND data >= ?"_s, {store, dayStart(first.addDays(1))});
    // Zeroed first, because the next statement touches just the products that have a snapshot on
    // the first day. The others would otherwise keep their present balance and have the movements
    // added on top.
    db::exec(db, u"UPDATE Estoq SET Atual = 0 WHERE Codloj = ?"_s, {store});
    // MAX reduces the day to a single value should a product have more than one row. EXISTS keeps
    // products without a snapshot at the 0 set above; without it the subquery would set them to
    // null. The day's bounds are bound twice, before and after the store.
    db::exec(db,
             u"UPDATE Estoq SET Atual = (SELECT MAX(i.qtd) FROM tbInventarioEstoque i WHERE i.codloj = Estoq.Codloj "
             "AND i.codprd = Estoq.Codprd AND i.data >= ? AND i.data < ?) WHERE Codloj = ? AND EXISTS (SELECT 1 FROM "
             "tbInventarioEstoque i WHERE i.codloj = Estoq.Codloj AND i.codprd = Estoq.Codprd AND i.data >= ? AND i.data < ?)"_s,
             {start, dayStart(first.addDays(1)), store, start, dayStart(first.addDays(1))});
    // documents repaired so that every one has its time, confirmation and stock
    db::exec(db, u"UPDATE Notven SET Horven = '00:00' WHERE Horven IS NULL AND (Codloj = ? OR Codcli = ?)"_s, {store, store});
    // Incoming transfers are selected by confirmation date below, and a null there fails the range
    // test. An issued transfer without one takes its movement date, so that it is replayed.
    db::exec(db, u"UPDATE Notven SET dtConfirmacaoDestino = DataMov WHERE Status = 2 AND Codcli = ? AND Cupom = 1 "
                 "AND dtConfirmacaoDestino IS NULL"_s,
             {store});
    // Gives a purchase without a stock owner the code of its own store, 01 becoming 0001, since
    // purchases are selected by idEstoque below.
    db::exec(db, u"UPDATE Notven SET idEstoque = '00' || Codloj WHERE Status = 3 AND Codloj = ? AND COALESCE(idEstoque, '') = ''"_s,
             {store});

    // Filled query by query, so it is not in time order until the sort further down.
    QList<Movement> moves;
    for (const QSqlRecord& r : db::fetchAll(db, u"SELECT C_INV, DTAINV, Codprd, Cod_Produto, qtd, nomeResp FROM tbInventario02 "
                                                "WHERE CODEMP = ? AND STATUS = 1 AND DTAINV >= ? AND DTAINV < ?"_s,
                                            {emp, start, end}))
        moves.append({u"A"_s, db::toDateTime(r.value(1)), db::toDateTime(r.value(1)), r.value(0).toString(), r.value(2).toString(),
                      r.value(3).toString(), QString(), QString(), r.value(5).toString(), Money::fromDb(r.value(4)), false});
    // Each query puts its own date column in place of %1, which stands three times: once as the
    // movement's date and twice in the period test. Readers go by position: 2 and 3 date and time,
    // 4 and 5 the product's codes, 6 quantity, 7 direction, 8 and 9 the two stores, 10 the person
    // responsible.
    const QString items =
        u"SELECT n.Numnfi, n.Dtanfi, %1, n.Horven, i.Codprd, i.codigopadrao, i.Quanti, i.entsai, n.Codloj, n.Codcli, "
        "COALESCE(f.Nomabv, n.RespCancel) FROM Notven n JOIN Iteven i ON i.Numnfi = n.Numnfi AND i.Codloj = n.Codloj "
        "AND i.Status = n.Status AND "_s
        + u"i.DTASAI = n.Dtanfi"_s
        + u" LEFT JOIN tbFuncionarios f ON f.Codfun = n.Codven WHERE %1 >= ? AND %1 < ? AND "_s;
    // Runs the shared query with its own filter and appends the items. The period's bounds are
    // bound first because their placeholders come before the filter. kindOf names the kind of each
    // item, and an empty answer skips it.
    auto collect = [&](const QString& dateColumn, const QString& where, const QVariantList& extra,
                       const std::function<QString(const QSqlRecord&)>& kindOf, bool in) {
        for (const QSqlRecord& r : db::fetchAll(db, items.arg(dateColumn) + where, QVariantList{start, end} + extra)) {
            const QString kind = kindOf(r);
            if (kind.isEmpty())
                continue;
            moves.append({kind, at(r.value(2), r.value(3)), db::toDateTime(r.value(1)), r.value(0).toString(), r.value(4).toString(),
                          r.value(5).toString(), r.value(8).toString(), r.value(9).toString(), r.value(10).toString(),
                          Money::fromDb(r.value(6)), in});
        }
    };
    // Tells items coming in from items going out, for documents that can hold both: trades and
    // returns.
    auto entry = [](const QSqlRecord& r) { return r.value(7).toString().compare(u"E"_s, Qt::CaseInsensitive) == 0; };
    const QString issued = u"n.Cupom = 1 AND n.Cancelado = 0 AND "_s;
    // Purchases, selected by the company that owns the stock rather than by the issuing store.
    collect(u"n.DataMov"_s, issued + u"n.Status = 3 AND n.idEstoque = ?"_s, {emp}, [](const QSqlRecord&) { return u"C"_s; }, true);
    // Transfers coming in, placed at their confirmation date with the time from Horven. A Codcli
    // of two characters is a store code. The sender's side is the query below, dated by DataMov,
    // so the two stores may log one transfer on different days.
    collect(u"n.dtConfirmacaoDestino"_s, u"n.Status = 2 AND n.Codcli = ? AND i.Codcli = ? AND length(n.Codcli) = 2"_s, {store, store},
            [](const QSqlRecord&) { return u"T"_s; }, true);
    collect(u"n.DataMov"_s, issued + u"n.Status = 2 AND n.Codloj = ? AND length(n.Codcli) = 2"_s, {store},
            [](const QSqlRecord&) { return u"T"_s; }, false);
    // Ordinary sales, with a null TROCA read as no trade. Items marked as entries are skipped;
    // trades are gathered by the next query, where an entry counts as goods coming back.
    for (const QSqlRecord& r : db::fetchAll(db, items.arg(u"n.DataMov"_s) + issued + u"n.Status = 1 AND n.Codloj = ?"_s + u" AND "_s
                                                     + u"COALESCE(n.TROCA, 0) = 0"_s,
                                            {start, end, store}))
        if (!entry(r))
            moves.append({u"V"_s, at(r.value(2), r.value(3)), db::toDateTime(r.value(1)), r.value(0).toString(), r.value(4).toString(),
                          r.value(5).toString(), r.value(8).toString(), r.value(9).toString(), r.value(10).toString(),
                          Money::fromDb(r.value(6)), false});
    // A trade holds both sides: the items handed in become E and add stock, the items taken become
    // S and reduce it.
    collect(u"n.DataMov"_s, issued + u"n.Status = 1 AND n.TROCA = 1 AND n.Codloj = ?"_s, {store},
            [&](const QSqlRecord& r) { return entry(r) ? u"E"_s : u"S"_s; }, false);
    collect(u"n.DataMov"_s, issued + u"n.Status = 4 AND n.Codloj = ?"_s, {store}, [](const QSqlRecord&) { return u"SD"_s; }, false);
    // Status 6 splits in the same way by the item's direction: DE brings goods in, DS sends them
    // out.
    collect(u"n.DataMov"_s, issued + u"n.Status = 6 AND n.Codloj = ?"_s, {store},
            [&](const QSqlRecord& r) { return entry(r) ? u"DE"_s : u"DS"_s; }, false);
    // The replay depends on this order, because a count replaces the balance. From 10, a sale of 2
    // and then a count of 10 ends at 10; the count first and then the sale ends at 8. Equal times
    // go by document number compared as text, and the stable sort keeps a document's items as
    // gathered.
    std::stable_sort(moves.begin(), moves.end(), [](const Movement& x, const Movement& y) {
        if (x.moved != y.moved)
            return x.moved < y.moved;
        return x.number < y.number;
    });

    // Takes as many ids as there are movements and steps back one, because the loop increments
    // before use: a block starting at 501 sets id to 500 and the first row gets 501. With no
    // movements no ids are taken.
    qint64 id = moves.isEmpty() ? 0 : counters::takeMovementIds(db, moves.size()) - 1;
    // Starts at the first day, whose snapshot is the opening balance and must not be overwritten.
    QDate lastSnapshot = first;
    // The values written in the loop are matched to these columns by position, so both lists have
    // to change together.
    RowWriter writer(db, u"tbMovEstoq"_s,
                     {u"ID_Mov"_s, u"Codemp"_s, u"Numdoc"_s, u"Dtadoc"_s, u"Tipdoc"_s, u"Codprd"_s, u"Cod_Produto"_s,
                      u"SaldoAnterior"_s, u"Quanti"_s, u"SaldoAtual"_s, u"NomResp"_s, u"Dtamov"_s, u"Hormov"_s, u"idOrigem"_s,
                      u"idDestino"_s});
    for (const Movement& m : moves) {
        // Written before the movement is applied, so the snapshot holds the balance with which the
        // day opens. Days without documents get none: after the 1st, a first document on the 4th
        // writes the 4th and skips the 2nd and 3rd.
        if (m.docDate.date() > lastSnapshot) {
            writeSnapshot(db, store, m.docDate.date());
            lastSnapshot = m.docDate.date();
        }
        QString text;
        Money delta;
        bool set = false;
        // Chooses the log's text and the signed change for each kind. From a balance of 10, a sale
        // of 3 gives 7 and a purchase of 3 gives 13, while a count of 12 sets 12. The texts are
        // data: the stock card filters by them and looks for VENDA by name.
        if (m.kind == u"A"_s) { text = u"INV."_s; set = true; }
        else if (m.kind == u"C"_s) { text = u"COMPRA"_s; delta = m.quantity; }
        else if (m.kind == u"V"_s) { text = u"VENDA"_s; delta = -m.quantity; }
        else if (m.kind == u"S"_s) { text = u"TROCA(S)"_s; delta = -m.quantity; }
        else if (m.kind == u"E"_s) { text = u"TROCA(E)"_s; delta = m.quantity; }
        else if (m.kind == u"T"_s) {
            text = m.in ? u"TRANSF(E)"_s : u"TRANSF(S)"_s;
            delta = m.in ? m.quantity : -m.quantity;
        }
        else if (m.kind == u"SD"_s) { text = u"SAIDA"_s; delta = -m.quantity; }
        else if (m.kind == u"DS"_s) { text = u"DEVOLUÇÃO(S)"_s; delta = -m.quantity; }
        else if (m.kind == u"DE"_s) { text = u"DEVOLUÇÃO(E)"_s; delta = m.quantity; }
        // The balance is read back from the table for each movement, so an earlier movement of the
        // same product in this loop is already included.
        const auto row = db::fetchOne(db, u"SELECT Atual FROM Estoq WHERE Codloj = ? AND Codprd = ?"_s, {store, m.codprd});
        // A product can have documents but no stock row in this store. The row is created at 0 so
        // that the update below finds it.
        if (!row)
            insertRow(db, u"Estoq"_s, {{u"Codloj"_s, store}, {u"Codprd"_s, m.codprd}, {u"Cod_Produto"_s, m.codProduto},
                                       {u"Atual"_s, QVariant::fromValue(Money())}});
        const Money before = row ? Money::fromDb(row->value(0)) : Money();
        // A count replaces the balance whatever came before; the other kinds add their change.
        const Money after = set ? m.quantity : before + delta;
        db::exec(db, u"UPDATE Estoq SET Atual = ? WHERE Codloj = ? AND Codprd = ?"_s, {after.toDb(), store, m.codprd});
        // The quantity is logged as the document has it, without the sign of the change; the
        // direction shows in the text and in the two balances. Origin and destination are filled
        // for transfers and null otherwise.
        writer.write({++id, emp, m.number, m.docDate, text, m.codprd, m.codProduto, QVariant::fromValue(before),
                      QVariant::fromValue(m.quantity), QVariant::fromValue(after), m.responsible, m.moved,
                      m.moved.time().toString(u"HH:mm:ss"_s), m.kind == u"T"_s ? QVariant(m.origin) : QVariant(),
                      m.kind == u"T"_s ? QVariant(m.destination) : QVariant()});
    }
    // Log, balances, snapshots and document repairs become final together here, so readers don't
    // meet a half-replayed stock.
    tx.commit();
    return u"Procedimento Realizado com Sucesso!!!"_s;
}

// ------------------------------------------------------------ stock card

QList<QSqlRecord> Sp_Cardex(QSqlDatabase db, const QVariantMap& params)
{
    // The card lists the movement log that the rebuild writes, for one product and in time order.
    // The log is keyed by company, so Loja gets 00 in front: 01 reads 0001 and % reads every
    // company starting with 00.
    const Args a(u"Sp_Cardex"_s, params);
    const db::Dialect d = db::Dialect::of(db);
    QString codprd = a.str("Codprd");
    // The code may be a Codprd or a Cod_Produto. It is tried as the first, then as the second,
    // taking the lowest Codprd that carries it. If neither matches, the code stays as given and
    // the log is searched with it.
    if (db::scalar(db, u"SELECT COUNT(*) FROM Prodto WHERE Codprd = ?"_s, {codprd}).toLongLong() == 0) {
        const QVariant byId = db::scalar(db, u"SELECT MIN("_s + d.ciOrder(u"Codprd"_s) + u") FROM Prodto WHERE Cod_Produto = ?"_s, {codprd});
        if (!byId.isNull())
            codprd = byId.toString();
    }
    // the description of the product's newest document item, else its catalogue name
    QString description = db::scalar(db, u"SELECT Desprd FROM Iteven WHERE Codprd = ? ORDER BY DTASAI DESC LIMIT 1"_s, {codprd}).toString();
    // Reached when no item was found or its description is empty. The left joins and COALESCE
    // still give a name when the model or the line is missing.
    if (description.isEmpty())
        description = db::scalar(db,
                                 u"SELECT COALESCE(l.Nomlin, '') || ' ' || COALESCE(mo.Reffab, '') || ' ' || COALESCE(mo.Descor, '') || ' ' "
                                 "|| COALESCE(p.Codtam, '') FROM Prodto p LEFT JOIN Modelo mo ON mo.Codmod = p.CodMod "
                                 "LEFT JOIN Linhas l ON l.Codlin = p.Codlin WHERE p.Codprd = ?"_s,
                                 {codprd})
                          .toString();
    // A null Tipdoc means all kinds of movement; otherwise the text is a pattern against texts
    // such as VENDA.
    const QString tipdoc = a.isNull("Tipdoc") ? u"%"_s : a.str("Tipdoc");
    // first the log's sale movements without their responsible take the
    // sale's salesperson, for every reader of the log (one statement)
    const QString seller = u"(SELECT f.Nomabv FROM Notven n JOIN tbFuncionarios f ON f.Codfun = n.Codven WHERE n.Numnfi = tbMovEstoq.Numdoc "
                           "AND '00' || n.Codloj = tbMovEstoq.Codemp AND n.Status = 1 ORDER BY n.Dtanfi DESC LIMIT 1)"_s;
    // The salesperson subquery stands twice: once as the new value and once as a test, so a sale
    // whose salesperson is not found is left as it was instead of being set to null. It covers the
    // whole log, not just the product asked for.
    db::exec(db, u"UPDATE tbMovEstoq SET NomResp = "_s + seller + u" WHERE Tipdoc = 'VENDA' AND COALESCE(NomResp, '') = '' AND "_s + seller
                     + u" IS NOT NULL"_s);
    // a sale movement without its responsible shows the sale's salesperson
    const QList<QSqlRecord> rows = db::fetchAll(
        db,
        u"SELECT m.Codemp, m.idOrigem, m.idDestino, m.Numdoc AS Numnfi, CASE WHEN COALESCE(m.NomResp, '') = '' AND m.Tipdoc = 'VENDA' "
        "THEN (SELECT f.Nomabv FROM Notven n JOIN tbFuncionarios f ON f.Codfun = n.Codven WHERE n.Numnfi = m.Numdoc AND "
        "'00' || n.Codloj = m.Codemp AND n.Status = 1 ORDER BY n.Dtanfi DESC LIMIT 1) ELSE m.NomResp END AS Nomfun, "
        "m.Dtamov AS Dtasai, '' AS Horven, m.Numdoc AS Documento, m.Tipdoc AS Status, m.SaldoAnterior, m.Quanti, m.SaldoAtual, "
        "NULL AS PrecoVenda, NULL AS PrecoVendido, 0 AS Desconto, m.Codprd AS Codigo_de_Barra, ? AS Desprd, '' AS Referencia "
        "FROM tbMovEstoq m WHERE m.Codprd = ? AND m.Codemp LIKE ? ESCAPE '\\' AND "_s
            + d.ciLike(u"COALESCE(m.Tipdoc, '')"_s, u"?"_s)
            + u" AND m.Dtamov >= ? AND m.Dtamov < ? ORDER BY m.Dtamov, m.Hormov, m.Numdoc, m.ID_Mov"_s,
        // the period always runs to the present (and a day past it): the
        // end the caller gives is not read
        {description, codprd, u"00"_s + a.str("Loja"), tipdoc, dayStart(a.dateTime("Di").date()), serverNow(db).addDays(1)});
    return rows;
}

// ------------------------------------------------------------ price table by sale unit

QList<QSqlRecord> SP_TabelaPreco_VariasUnidades(QSqlDatabase db, const QString& store)
{
    // The table is built in two passes, products with conversion units first and then the rest at
    // their stock price. It is sorted by description and spread into five unit and price columns.
    const db::Dialect d = db::Dialect::of(db);
    // A product is left out when its line, its model reference or its size is marked with '*'. A
    // missing model counts as active, which fits the left join below.
    const QString activeProduct = active(u"l.Nomlin"_s) + u" AND "_s + active(u"mo.Reffab"_s) + u" AND "_s + active(u"p.Codtam"_s);
    const QString description = u"TRIM(COALESCE(l.Nomlin, '') || ' ' || COALESCE(mo.Reffab, '') || ' ' || COALESCE(mo.Descor, '') || ' ' "
                                "|| COALESCE(p.Codtam, ''))"_s;
    const QString joins = u" FROM Prodto p LEFT JOIN Modelo mo ON mo.Codmod = p.CodMod JOIN Linhas l ON l.Codlin = p.Codlin "_s;
    // One line of the result. Units and prices share an index; count is the number of units met so
    // far and may exceed the places filled.
    struct Row {
        QString code, description;
        QString units[5];
        QVariant prices[5];
        int count = 0;
    };
    QList<Row> table;
    // Maps a code to its position in table, for finding its row again and for skipping codes
    // already listed. It holds until the sort below moves the rows.
    QHash<QString, int> byCode;
    for (const QSqlRecord& r : db::fetchAll(db, u"SELECT c.Codigo, "_s + description + u", c.Und, c.PrecoVenda"_s + joins
                                                     + u"JOIN tbConversaoUND c ON c.Codigo = p.Cod_Produto WHERE "_s + activeProduct
                                                     + u" ORDER BY "_s + d.ciOrder(u"c.Codigo"_s) + u", "_s + d.ciOrder(u"c.Und"_s)
                                                     + u", c.Multiplo"_s)) {
        const QString code = r.value(0).toString();
        // The first unit of a code opens its row, with count at 0 so that the unit goes into the
        // first place.
        if (!byCode.contains(code)) {
            byCode.insert(code, int(table.size()));
            table.append({code, r.value(1).toString(), {}, {}, 0});
        }
        // Taken after the append, since growing the list can move its rows and leave an older
        // reference dangling.
        Row& row = table[byCode.value(code)];
        // Units arrive sorted by name. Six of them go to places 0, 1, 2, 3, 3 and 3, so the last
        // one sorted is what the fourth place shows.
        const int slot = std::min(row.count, 3);   // a fifth unit and later ones take the fourth place
        row.units[slot] = r.value(2).toString().trimmed().toUpper();
        row.prices[slot] = Money::fromDb(r.value(3)).toDb();
        ++row.count;
    }
    // Products without conversion units take the unit of their line and the price of their stock
    // row. The store is a LIKE pattern and may match several stores, hence several rows for one
    // code.
    for (const QSqlRecord& r : db::fetchAll(db, u"SELECT p.Cod_Produto, "_s + description + u", l.Und, e.PrecoVenda"_s + joins
                                                     + u"JOIN Estoq e ON e.Codprd = p.Codprd WHERE e.Codloj LIKE ? ESCAPE '\\' AND "_s + activeProduct
                                                     + u" AND NOT EXISTS (SELECT 1 FROM tbConversaoUND c WHERE c.Codigo = p.Cod_Produto) "
                                                       "ORDER BY p.Cod_Produto, e.Codloj"_s,
                                            {store})) {
        const QString code = r.value(0).toString();
        // The rows come ordered by code and store, so the first matching store supplies the price
        // and later ones are skipped.
        if (byCode.contains(code))
            continue;
        byCode.insert(code, int(table.size()));
        Row row{code, r.value(1).toString(), {}, {}, 1};
        row.units[0] = r.value(2).toString().trimmed().toUpper();
        row.prices[0] = Money::fromDb(r.value(3)).toDb();
        table.append(row);
    }
    const auto folded = [](const QString& s) { return textfold::fold(s); };
    // Compares folded texts, so the order does not depend on how the description is written where
    // folding treats forms as equal. The first unit breaks ties, and the stable sort keeps the
    // remaining equals in the order of the passes.
    std::stable_sort(table.begin(), table.end(), [&](const Row& x, const Row& y) {
        const QString a = folded(x.description), b = folded(y.description);
        if (a != b)
            return a < b;
        return folded(x.units[0]) < folded(y.units[0]);
    });
    QList<QSqlRecord> out;
    for (const Row& row : table) {
        // Names and values grow side by side and are paired by position: code and description,
        // then Und1 to Und5, then PrcUnd1 to PrcUnd5.
        QStringList names{u"Codigo"_s, u"Descricao"_s};
        QVariantList values{row.code, row.description};
        for (int i = 0; i < 5; ++i) {
            names << u"Und%1"_s.arg(i + 1);
            // An unused place is returned as null rather than as an empty text; its price is
            // already null, as no value was assigned.
            values << (row.units[i].isEmpty() ? QVariant() : QVariant(row.units[i]));
        }
        for (int i = 0; i < 5; ++i) {
            names << u"PrcUnd%1"_s.arg(i + 1);
            values << row.prices[i];
        }
        out << record(names, values);
    }
    return out;
}

namespace detail {

// Table through which these routines are called by name: each entry holds the name, the declared
// parameters and a function that unpacks them. The names declared here are the ones the routines
// ask Args for, so a change on one side needs the other.
const QList<RoutineEntry>& stockReportRoutines()
{
    // Wraps a plain list of rows as a Result. The entries capture it by copy, because the static
    // list outlives this call.
    auto rows = [](QList<QSqlRecord> r) {
        Result x;
        x.rows = std::move(r);
        return x;
    };
    // Built on the first call and shared afterwards, which is why a reference can be returned.
    static const QList<RoutineEntry> list = {
        {u"Sp_Itens_Estoque"_s,
         {"Tipo int", "LINHA varchar(30)", "COR varchar(30)", "TAMA varchar(30)", "GRUPO varchar(30)", "MARCA varchar(30)",
          "RAZSOCI varchar(30)", "CODIGO varchar(30)", "ZERADO int", "DATA datetime", "LOJA varchar(2)", "ORDEM int"},
         [rows](QSqlDatabase db, const QVariantMap& p) { return rows(itensEstoque(db, p)); }},
        {u"Sp_Itens_Estoque_Vestrane"_s,
         {"Tipo int", "LINHA varchar(30)", "COR varchar(30)", "TAMA varchar(30)", "GRUPO varchar(30)", "MARCA varchar(30)",
          "RAZSOCI varchar(30)", "CODIGO varchar(30)", "ZERADO int", "DATA datetime", "LOJA varchar(2)", "ORDEM int"},
         [rows](QSqlDatabase db, const QVariantMap& p) { return rows(itensEstoqueVestrane(db, p)); }},
        {u"Sp_Itens_Inventario"_s,
         {"Tipo int", "LINHA varchar(30)", "COR varchar(30)", "TAMA varchar(30)", "GRUPO varchar(30)", "MARCA varchar(30)",
          "RAZSOCI varchar(30)", "ZERADO int", "DATA datetime", "NUMDOC varchar(10)", "LOJA varchar(4)"},
         [rows](QSqlDatabase db, const QVariantMap& p) { return rows(itensInventario(db, p, false)); }},
        {u"Sp_Itens_Inventario_Resumido"_s,
         {"Tipo int", "LINHA varchar(30)", "COR varchar(30)", "TAMA varchar(30)", "GRUPO varchar(30)", "MARCA varchar(30)",
          "RAZSOCI varchar(30)", "ZERADO int", "DATA datetime", "NUMDOC varchar(10)", "LOJA varchar(4)"},
         [rows](QSqlDatabase db, const QVariantMap& p) { return rows(itensInventario(db, p, true)); }},
        {u"Sp_Gera_Estoque_Data"_s, {"codloj varchar(2)", "Data datetime"},
         [](QSqlDatabase db, const QVariantMap& p) {
             const Args a(u"Sp_Gera_Estoque_Data"_s, p);
             // The snapshot has nothing to list, so the Result returned is empty.
             Sp_Gera_Estoque_Data(db, a.str("codloj"), a.dateTime("Data"));
             return Result();
         }},
        {u"Sp_Reprocessa_Estoque"_s, {"Datainicial datetime", "Datafinal datetime", "Codloj varchar(2)"},
         [](QSqlDatabase db, const QVariantMap& p) {
             const Args a(u"Sp_Reprocessa_Estoque"_s, p);
             const QString text = Sp_Reprocessa_Estoque(db, a.dateTime("Datainicial"), a.dateTime("Datafinal"), a.str("Codloj"));
             Result r;
             // The message goes out twice, as a one-row result and as an output value, so a caller
             // may read either.
             r.rows << record({u"Mensagem"_s}, {text});
             r.outputs.insert(u"Mensagem"_s, text);
             return r;
         }},
        {u"Sp_Cardex"_s, {"Codprd varchar(20)", "Di datetime", "Df datetime", "Loja varchar(4)", "Tipdoc varchar(20)"},
         [rows](QSqlDatabase db, const QVariantMap& p) { return rows(Sp_Cardex(db, p)); }},
        {u"SP_TabelaPreco_VariasUnidades"_s, {"Loja varchar(4)"},
         [rows](QSqlDatabase db, const QVariantMap& p) {
             const Args a(u"SP_TabelaPreco_VariasUnidades"_s, p);
             return rows(SP_TabelaPreco_VariasUnidades(db, a.str("Loja")));
         }},
    };
    return list;
}

} // namespace detail

} // namespace schema::procedures
