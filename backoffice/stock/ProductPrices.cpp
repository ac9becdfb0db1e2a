// Price-change list, bulk price change and label work tables of the
// product module.

#include "backoffice/stock/TdtmProduto.h"

#include "core/DateRange.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/RowSet.h"

#include <QDateTime>
#include <QSet>
#include <QSqlField>

using namespace Qt::StringLiterals;

namespace {

using db::dayStart;

// Each part is wrapped in COALESCE because joining a NULL with || would make the whole description
// NULL. The query using it must alias Linhas as l and Modelo as mo.
QString describeModel()
{
    return u"COALESCE(l.Nomlin, '') || ' ' || COALESCE(mo.Reffab, '') || ' ' || COALESCE(mo.Descor, '') || ' ' || "
           "COALESCE(mo.DesMaterial, '')"_s;
}

// the text anywhere, as typed: its % and _ are no wildcards
QString around(const QString& s) { return db::likeContains(s); }

} // namespace

// Fills m_qryListaPrecosAlterados in one of two shapes. The exact pattern "%%" lists every change
// of the period, newest first, with line, product, bar code and second prices; another pattern
// gives one row per model without those columns. A reader of the rows has to know which pattern
// was used.
int TdtmProduto::OpenPriceChangeList(const QString& storePattern, const QDate& from, const QDate& to)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    // The left joins keep a logged change in the list even when its model or line no longer
    // exists; its description is then blank.
    const QString joins = u" FROM tbProdutoPrecoAlterado a LEFT JOIN Modelo mo ON mo.Codmod = a.idModelo "
                          "LEFT JOIN Linhas l ON l.Codlin = mo.Codlin"_s;
    const QString columns = u"a.Data, "_s + describeModel()
                            + u" AS Descricao, a.idModelo, a.PrecoVendaAnterior, a.PrecoVenda, a.Responsavel, a.idLoja AS Codloj"_s;
    // The period is half open: it ends before the start of the day after `to`, so a change at
    // 23:59 on the last day still counts. For 1 to 31 March the bounds are 1 March and 1 April.
    // The second query, and OpenChangedPriceLabels, use the same bounds.
    if (storePattern == u"%%"_s) {
        m_qryListaPrecosAlterados = db::fetchAll(c,
                                                 u"SELECT "_s + columns + u", a.idLinha, a.idProduto, a.CodBarra, a.PrecoVenda2Anterior, "
                                                                          "a.PrecoVenda2"_s
                                                     + joins + u" WHERE a.Data >= ? AND a.Data < ? ORDER BY a.Data DESC"_s,
                                                 {dayStart(from), dayStart(to.addDays(1))});
    } else {
        // the latest change of each model in the period and stores
        m_qryListaPrecosAlterados = db::fetchAll(
            c,
            u"SELECT Data, Descricao, idModelo, PrecoVendaAnterior, PrecoVenda, Responsavel, Codloj FROM (SELECT "_s + columns
                + u", ROW_NUMBER() OVER (PARTITION BY a.idModelo ORDER BY a.Data DESC, a.idLoja) AS n"_s + joins
                + u" WHERE a.Data >= ? AND a.Data < ? AND a.idLoja LIKE ? ESCAPE '\\') q WHERE n = 1 ORDER BY "_s + d.ciOrder(u"idModelo"_s),
            {dayStart(from), dayStart(to.addDays(1)), storePattern});
    }
    return int(m_qryListaPrecosAlterados.size());
}

// Gives one label for each logged change, not for each product: a bar code changed twice in the
// period, or in two matching stores, comes out twice with a quantity of 1 each.
int TdtmProduto::OpenChangedPriceLabels(const QDate& from, const QDate& to, const QString& storePattern)
{
    m_qryEtiquetaPrecosAlterados = db::fetchAll(connection(),
                                                u"SELECT CodBarra, Data, 1 AS Qtd FROM tbProdutoPrecoAlterado WHERE Data >= ? AND Data < ? "
                                                "AND idLoja LIKE ? ESCAPE '\\' ORDER BY Data"_s,
                                                {dayStart(from), dayStart(to.addDays(1)), storePattern});
    return int(m_qryEtiquetaPrecosAlterados.size());
}

void TdtmProduto::CreateLabelTempTables()
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    auto text = [&](int n) { return d.columnType(db::ColumnType::VarChar, n); };
    const QString money = d.columnType(db::ColumnType::Money);
    const QString integer = d.columnType(db::ColumnType::Integer);
    // Dropping first lets this be called again on the same connection, where CREATE would
    // otherwise fail on an existing table; rows left from an earlier use are lost. The tables are
    // temporary, so only this connection sees them.
    DropLabelTempTables();
    db::exec(c, u"CREATE TEMP TABLE tbEtiquetas1 (Codlin "_s + text(6) + u", Codtam "_s + text(30) + u", Codprd "_s + text(20)
                    + u", Desprd "_s + text(250) + u", Und "_s + text(6) + u", PrecoCusto "_s + money + u", PrecoVenda "_s + money
                    + u", EntS "_s + text(20) + u", EntD "_s + text(20) + u", Qtd "_s + integer + u", Item "_s + integer + u')');
    db::exec(c, u"CREATE TEMP TABLE tbEtiquetas2 (Linha "_s + text(60) + u", Referencia "_s + text(30) + u", Cor "_s + text(30)
                    + u", Tamanho "_s + text(30) + u", Codbarra "_s + text(30) + u", Und "_s + text(6) + u", EntS "_s + text(20)
                    + u", EntD "_s + text(20) + u", PrecoCusto "_s + money + u", PrecoVenda "_s + money + u", Qtd "_s + integer
                    + u')');
}

void TdtmProduto::DropLabelTempTables()
{
    QSqlDatabase c = connection();
    // the session's own tables only, never a stored table of the same name
    const QString scope = db::Dialect::of(c).isSqlite() ? u"temp."_s : u"pg_temp."_s;
    db::exec(c, u"DROP TABLE IF EXISTS "_s + scope + u"tbEtiquetas1"_s);
    db::exec(c, u"DROP TABLE IF EXISTS "_s + scope + u"tbEtiquetas2"_s);
}

// The percentage is taken of the retail price for AddPercent but of the cost for TargetMargin.
// With cost 10 and retail 20, an amount of 30 gives 26 for the first and 13 for the second.
// Without a cost there is nothing to build a target margin on, so the retail price stays.
Money TdtmProduto::AdjustedPrice(PriceAdjustment kind, Money amount, Money retailPrice, Money purchasePrice)
{
    switch (kind) {
    case PriceAdjustment::AddAmount: return retailPrice + amount;
    case PriceAdjustment::AddPercent: return retailPrice + retailPrice.percent(amount);
    case PriceAdjustment::FixedPrice: return amount;
    case PriceAdjustment::TargetMargin:
        return purchasePrice.isZero() ? retailPrice : purchasePrice + purchasePrice.percent(amount);
    }
    // Reached only when kind holds a value outside the four cases.
    throw ProductError(u"Tipo de ajuste de preço desconhecido."_s);
}

// The margin is a percentage of the cost, not of the sale price: cost 10 sold at 13 gives 30, and
// sold at 8 gives -20. A zero cost returns zero, since the division would have no divisor.
Money TdtmProduto::MarginOver(Money purchasePrice, Money salePrice)
{
    if (purchasePrice.isZero())
        return Money();
    return ((salePrice - purchasePrice) * 100).div(purchasePrice);
}

// Returns one row per product and matching store. storeCondition goes into the SQL text as it is,
// so it must be a fixed fragment with exactly one placeholder; the value itself is bound through
// `store`.
TdtmProduto::Rows TdtmProduto::priceFilterRows(const PriceFilter& f, const QString& storeCondition, const QString& store, bool outer)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    // COALESCE turns a NULL column into empty text, as a LIKE on NULL would drop the product even
    // when that filter matches anything.
    auto like = [&](const QString& expr) { return d.ciLike(u"COALESCE("_s + expr + u", '')"_s, u"?"_s); };
    // A name, reference or size that starts with an asterisk takes its product out of the result.
    auto active = [](const QString& expr) { return u"substr(COALESCE("_s + expr + u", ''), 1, 1) <> '*'"_s; };
    // The store test stands in the join and not in WHERE, so that with `outer` a product without a
    // stock row survives with a NULL codloj. The bound values follow the placeholders in the text:
    // the store first, because the join precedes WHERE, then the seven filters in the order of
    // their conditions. Adding or moving a condition means moving its value too.
    return db::fetchAll(
        c,
        u"SELECT p.Codprd AS codprd, e.Codloj AS codloj, e.PrecoCompra AS precocompra, e.PrecoVenda AS precovenda, "
        "e.Margem AS margem, p.Cod_Produto, l.Codlin, mo.Codmod, "
        "substr(COALESCE(l.Nomlin, ''), 1, 40) || ' ' || COALESCE(mo.Reffab, '') || ' ' || COALESCE(mo.Descor, '') || ' ' || "
        "COALESCE(p.Codtam, '') || ' ' || COALESCE(m.Descri, '') AS Produto "
        "FROM Prodto p JOIN Modelo mo ON mo.Codmod = p.CodMod JOIN Linhas l ON l.Codlin = mo.Codlin "
        "JOIN Marcas m ON m.Codmar = l.Codmar JOIN Segmento s ON s.Codseg = l.Codseg JOIN Grupos g ON g.Codgrp = l.Codgrp "_s
            + (outer ? u"LEFT "_s : QString()) + u"JOIN Estoq e ON e.Codprd = p.Codprd AND e.Codloj "_s + storeCondition
            + u" WHERE "_s + like(u"l.Nomlin"_s) + u" AND "_s + like(u"mo.Reffab"_s) + u" AND "_s + like(u"m.Descri"_s)
            + u" AND "_s + like(u"s.Nomseg"_s) + u" AND "_s + like(u"g.Desgrp"_s) + u" AND "_s + like(u"p.Codtam"_s) + u" AND "_s
            + like(u"mo.Descor"_s) + u" AND "_s + active(u"l.Nomlin"_s) + u" AND "_s + active(u"mo.Reffab"_s) + u" AND "_s
            + active(u"p.Codtam"_s) + u" ORDER BY "_s + d.ciOrder(u"l.Nomlin"_s) + u", "_s + d.ciOrder(u"mo.Reffab"_s) + u", "_s
            + d.ciOrder(u"mo.Descor"_s) + u", "_s + d.ciOrder(u"p.Codtam"_s) + u", "_s + d.ciOrder(u"m.Descri"_s)
            + u", e.Codloj"_s,
        {store, around(f.line), around(f.reference), around(f.brand), around(f.department), around(f.sector), around(f.size),
         around(f.colour)});
}

// Adds novopreco and novamargem to the rows in memory and writes nothing to the database. A
// product without stock in the store gets both as NULL, and asStored repeats the current price and
// margin instead of calculating.
int TdtmProduto::OpenPriceAdjustPreview(PriceAdjustment kind, Money amount, const PriceFilter& f, const QString& store,
                                        bool asStored)
{
    m_qryFiltroAlteraPrecos = priceFilterRows(f, u"= ?"_s, store, true);
    for (QSqlRecord& r : m_qryFiltroAlteraPrecos) {
        if (r.isNull(u"codloj"_s)) {
            setRecordValue(r, u"novopreco"_s, QVariant());
            setRecordValue(r, u"novamargem"_s, QVariant());
            continue;
        }
        if (asStored) {
            setRecordValue(r, u"novopreco"_s, r.value(u"precovenda"_s));
            setRecordValue(r, u"novamargem"_s, r.value(u"margem"_s));
            continue;
        }
        const Money cost = Money::fromDb(r.value(u"precocompra"_s));
        const Money price = AdjustedPrice(kind, amount, Money::fromDb(r.value(u"precovenda"_s)), cost);
        setRecordValue(r, u"novopreco"_s, price.toDb());
        // a target margin is shown as asked, even over no cost
        setRecordValue(r, u"novamargem"_s, (kind == PriceAdjustment::TargetMargin ? amount : MarginOver(cost, price)).toDb());
    }
    return int(m_qryFiltroAlteraPrecos.size());
}

// Changes the price in each stock row that matches, logs old and new price, and stamps the
// products, all in one transaction. The result counts stock rows, not products: one product in
// three stores gives three log rows, three updates, one stamp and a result of 3.
int TdtmProduto::ApplyPriceAdjustment(PriceAdjustment kind, Money amount, const PriceFilter& f, const QString& storePattern,
                                      const QString& responsible)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    db::Transaction t(c);
    // The database clock is read once, so all log rows and product stamps of one run carry the
    // same time.
    const QDateTime now = db::toDateTime(db::scalar(c, u"SELECT "_s + d.currentDateTime()));
    // every new price is computed before anything is written
    struct Change {
        QString codprd, store, line, model, id;
        Money before, after, margin;
    };
    QList<Change> changes;
    // every product of the filter is stamped as updated, also one without a
    // stock row in the stores changed
    QSet<QString> products;
    // An empty pattern means every store. The outer join also brings products without a stock row,
    // which are stamped but not priced.
    for (const QSqlRecord& r : priceFilterRows(f, u"LIKE ? ESCAPE '\\'"_s, storePattern.isEmpty() ? u"%%"_s : storePattern, true)) {
        products.insert(r.value(u"codprd"_s).toString());
        if (r.isNull(u"codloj"_s))
            continue;
        const Money before = Money::fromDb(r.value(u"precovenda"_s));
        const Money after = AdjustedPrice(kind, amount, before, Money::fromDb(r.value(u"precocompra"_s)));
        // One negative result stops the whole run before the first write: taking 5 off a price of
        // 3 throws here. A price of exactly zero is accepted.
        if (after.isNegative())
            throw ProductError(u"O ajuste deixaria negativo o preço de "_s + r.value(u"codprd"_s).toString());
        changes.append({r.value(u"codprd"_s).toString(), r.value(u"codloj"_s).toString(), r.value(u"Codlin"_s).toString(),
                        r.value(u"Codmod"_s).toString(), r.value(u"Cod_Produto"_s).toString(), before, after,
                        MarginOver(Money::fromDb(r.value(u"precocompra"_s)), after)});
    }
    db::Prepared log(c, u"INSERT INTO tbProdutoPrecoAlterado (Data, idLoja, idLinha, idModelo, idProduto, CodBarra, "
                        "PrecoVendaAnterior, PrecoVenda, PrecoVenda2Anterior, PrecoVenda2, Responsavel) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?)"_s);
    db::Prepared update(c, u"UPDATE Estoq SET PrecoVenda = ?, Margem = ? WHERE Codprd = ? AND Codloj = ?"_s);
    db::Prepared stamp(c, u"UPDATE Prodto SET Dtaatu = ? WHERE Codprd = ?"_s);
    for (const Change& ch : changes) {
        // The log takes the old price from the collected change, not from Estoq, and the codes and
        // the name are cut to fixed lengths. These are the rows the price-change list and its
        // labels read.
        log.exec({now, ch.store, ch.line.left(6), ch.model.left(6), ch.id.left(10), ch.codprd, ch.before.toDb(), ch.after.toDb(),
                  responsible.left(30)});
        update.exec({ch.after.toDb(), ch.margin.toDb(), ch.codprd, ch.store});
    }
    for (const QString& p : products)
        stamp.exec({now, p});
    t.commit();
    return int(changes.size());
}
