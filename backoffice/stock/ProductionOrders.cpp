/*
 * Numbers, fills, saves, confirms, reverses and deletes production orders, each a header in
 * tbPCP01 with items in tbPCP02 linked by the order number. An order is built by taking a number,
 * exploding the product's kit into items and saving the header; Save totals the items already
 * stored, so it has to follow the last change to them. Confirm, Reverse and Delete start from the
 * header's key instead, and its status decides whether they may go on. Each of the public methods
 * that change an order works in one transaction, and refusals are thrown before it opens.
 */
#include "backoffice/stock/ProductionOrders.h"

#include "backoffice/general/DocumentNumbering.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/Counters.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace production {

namespace {

// The text is thrown as UTF-8 bytes, so a handler has to read what() as UTF-8 to keep the accents.
[[noreturn]] void refuse(const QString& text) { throw std::runtime_error(text.toStdString()); }
} // namespace

// Only a reference to the TNucleo is kept, so it must outlive this object.
ProductionOrders::ProductionOrders(TNucleo& nucleo, int productMode) : m_nucleo(nucleo), m_mode(productMode) {}

QSqlDatabase ProductionOrders::connection() const { return m_nucleo.conexao().GetAdoConnection(); }

// The lambda supplies the highest number already stored; on an empty table MAX is null and it
// hands back an empty string.
QString ProductionOrders::NextNumber()
{
    QSqlDatabase c = connection();
    // read under the lock of the counter "tbPCP01" just taken
    return documentnumbers::NextSevenDigitNumber(c, u"tbPCP01"_s, QString(),
                                                 [&] { return db::scalar(c, u"SELECT MAX(numpcp) FROM tbPCP01"_s).toString(); });
}

// Trims and parses the code, then pads the number afresh, so at width 6 both "12" and " 0012 "
// become "000012". A code that is long enough, holds a letter or is empty comes back exactly as
// typed, blanks included.
QString ProductionOrders::PadCode(const QString& code) const
{
    const int width = m_mode == 1 ? 10 : 6;
    bool numeric = false;
    const qint64 n = code.trimmed().toLongLong(&numeric);
    if (code.trimmed().size() < width && numeric)
        return QString::number(n).rightJustified(width, u'0');
    return code;
}

std::optional<Product> ProductionOrders::FindProduct(const QString& code)
{
    const QString padded = PadCode(code);
    // Every part is wrapped in COALESCE because || with a null gives null: one missing reference
    // or colour would otherwise blank the whole description.
    const QString description = m_mode == 1
        ? u"COALESCE(l.Nomlin, '') || ' REF.: ' || COALESCE(m.Reffab, '') || ' ' || COALESCE(m.Descor, '') || ' ' || "
          "COALESCE(p.Codtam, '') || ' ' || COALESCE(mr.Descri, '')"_s
        : u"COALESCE(l.Nomlin, '') || ' ' || COALESCE(l.Reffab, '') || ' ' || COALESCE(mr.Descri, '')"_s;
    // In mode 1 the product is tied to its own model. Otherwise the join goes through the line, so
    // a line with several models yields several rows for one product, and the ORDER BY settles
    // which one is read.
    const QString model = m_mode == 1 ? u"INNER JOIN Modelo m ON m.Codmod = p.CodMod "_s : u"INNER JOIN Modelo m ON m.Codlin = p.Codlin "_s;
    const auto r = db::fetchOne(connection(),
                                u"SELECT p.Codprd, p.Cod_Produto, l.Und, "_s + description
                                    + u" AS Produto FROM Prodto p LEFT JOIN Estoq e ON e.Codprd = p.Codprd AND e.Codloj = ? "_s + model
                                    + u"INNER JOIN Linhas l ON l.Codlin = m.Codlin INNER JOIN Marcas mr ON mr.Codmar = l.Codmar "
                                      "INNER JOIN Segmento s ON s.Codseg = l.Codseg INNER JOIN Grupos g ON g.Codgrp = l.Codgrp "
                                      "WHERE p.Codprd = ? OR p.Cod_Produto = ? ORDER BY l.Nomlin, m.Reffab, m.Descor, p.Codtam"_s,
                                {m_nucleo.parametro().GetIdEstoqueprocesso(), padded, padded});
    if (!r)
        return std::nullopt;
    // The query returns the unit before the description while Product holds them the other way
    // round, hence value(3) ahead of value(2).
    return Product{r->value(0).toString(), r->value(1).toString(), r->value(3).toString(), r->value(2).toString()};
}

// Goes over the same kit rows twice: the first pass only compares stock and gathers every
// shortage, the second writes. An unknown product, or one whose kit gives no rows, returns ok true
// with items 0, so ok alone does not mean that anything was written.
ExplosionResult ProductionOrders::ExplodeKit(const QString& number, const QString& productCode, Money produced)
{
    ExplosionResult result;
    const auto product = FindProduct(productCode);
    if (!product)
        return result;   // nothing to explode
    QSqlDatabase c = connection();
    const QList<QSqlRecord> kit = db::fetchAll(
        c,
        u"SELECT pk.Cod_Produto AS Cod_ProdutoK, lk.Und AS UndK, "
        "COALESCE(lk.Nomlin, '') || ' ' || COALESCE(lk.Reffab, '') || ' ' || COALESCE(mrk.Descri, '') AS ProdutoK, "
        "k.quantidade, ek.Atual, ek.PrecoCompra AS PrecoCompraK, ek.PrecoVenda AS PrecoVendaK "
        "FROM LinhasKit k INNER JOIN Prodto pk ON pk.Cod_Produto = k.idInsumo "
        "INNER JOIN Estoq ek ON ek.Codprd = pk.Codprd INNER JOIN Linhas lk ON lk.Codlin = pk.Codlin "
        "INNER JOIN Marcas mrk ON mrk.Codmar = lk.Codmar "
        "WHERE k.idProduto = ? AND ek.Codloj = ? ORDER BY lk.Nomlin, pk.Codtam, mrk.Descri"_s,
        {product->code, m_nucleo.parametro().GetIdEstoqueprocesso()});
    QString shortages;
    for (const QSqlRecord& k : kit) {
        // The kit quantity is per unit produced: 10 produced at 0.5 each need 5, so a stock of 5
        // passes and 4.99 is reported as short.
        const Money needed = produced.mul(Money::fromDb(k.value(u"quantidade"_s)));
        const Money available = Money::fromDb(k.value(u"Atual"_s));
        if (available < needed)
            shortages += u"\n\r"_s + k.value(u"ProdutoK"_s).toString() + u"\n\r QTD NECESSARIA : "_s + needed.format(u"0.00##")
                + u" QTD DISPONÍVEL : "_s + available.format(u"0.00##") + u"\n\r\n\r"_s;
    }
    if (!shortages.isEmpty()) {
        result.ok = false;
        result.shortageText = u"PRODUTOS USADOS NA PRODUÇÃO SEM ESTOQUE DISPONÍVEL \n\rITENS SEM ESTOQUE: \n\r"_s + shortages;
        return result;
    }
    db::Transaction t(c);
    counters::lock(c, u"tbPCP02"_s, number);
    for (const QSqlRecord& k : kit) {
        const QString component = k.value(u"Cod_ProdutoK"_s).toString();
        // Exploding again replaces a component's earlier item. Renumbering right after the delete
        // closes the gap before the next number is taken: with A, B, C as 1, 2, 3, replacing A
        // makes B and C 1 and 2, and A returns as 3.
        if (db::execAffected(c, u"DELETE FROM tbPCP02 WHERE numpcp = ? AND codite = ?"_s, {number, component}) > 0)
            renumber(number);
        const Money quantity = Money::fromDb(k.value(u"quantidade"_s));
        const Money cost = Money::fromDb(k.value(u"PrecoCompraK"_s)), sale = Money::fromDb(k.value(u"PrecoVendaK"_s));
        // under the lock of the counter ("tbPCP02", order) taken above
        const int item = db::scalar(c, u"SELECT COALESCE(MAX(numite), 0) FROM tbPCP02 WHERE numpcp = ?"_s, {number}).toInt() + 1;
        // vlrCusto and vlrVenda are the component's share in one finished unit, totCusto and
        // totVenda its share in the whole run. The totals are rounded from the full product and
        // not from the rounded unit value: 0.333 at a cost of 1.00 for 10 units gives vlrCusto
        // 0.33 but totCusto 3.33.
        db::exec(c,
                 u"INSERT INTO tbPCP02 (numpcp, numite, codite, desite, QtdPlanejado, QtdProduzido, undite, vlrCusto, vlrVenda, "
                 "totCusto, totVenda) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {number, item, component, k.value(u"ProdutoK"_s).toString().left(250), Money().toDb(),
                  quantity.mul(produced).toDb(), k.value(u"UndK"_s).toString().left(6), quantity.mul(cost).round2().toDb(),
                  quantity.mul(sale).round2().toDb(), produced.mul(quantity).mul(cost).round2().toDb(),
                  produced.mul(quantity).mul(sale).round2().toDb()});
        ++result.items;
    }
    t.commit();
    return result;
}

QList<QSqlRecord> ProductionOrders::Items(const QString& number)
{
    return db::fetchAll(connection(), u"SELECT P1.* FROM tbPCP02 P1 WHERE numpcp = ? ORDER BY numite"_s, {number});
}

// Goes upwards through a list read beforehand, so each item moves to a number that is its own or
// already vacated: 1, 3, 4 become 1, 2, 3 without two items sharing a number on the way. It opens
// no transaction itself; the callers hold one.
void ProductionOrders::renumber(const QString& number)
{
    QSqlDatabase c = connection();
    int n = 0;
    for (const QSqlRecord& r : db::fetchAll(c, u"SELECT numite FROM tbPCP02 WHERE numpcp = ? ORDER BY numite"_s, {number}))
        db::exec(c, u"UPDATE tbPCP02 SET numite = ? WHERE numpcp = ? AND numite = ?"_s, {++n, number, r.value(0)});
}

// Item numbers above the deleted one shift down, so numbers a caller read earlier are stale
// afterwards and Items has to be read again.
void ProductionOrders::DeleteItem(const QString& number, int item)
{
    QSqlDatabase c = connection();
    db::Transaction t(c);
    db::exec(c, u"DELETE FROM tbPCP02 WHERE numpcp = ? AND numite = ?"_s, {number, item});
    renumber(number);
    t.commit();
}

// Whether the row is inserted or updated depends on the number being in tbPCP01, not on isNew,
// which only helps choose the wording of the audit row.
void ProductionOrders::Save(const Header& h, bool isNew, const QString& user)
{
    QSqlDatabase c = connection();
    db::Transaction t(c);
    // A SUM without GROUP BY returns one row even when the order has no items, which is why sums
    // is used without a test.
    const auto sums = db::fetchOne(c, u"SELECT SUM(totCusto), SUM(totVenda) FROM tbPCP02 WHERE numpcp = ?"_s, {h.number});
    const Money cost = Money::fromDb(sums->value(0)).round2(), sale = Money::fromDb(sums->value(1)).round2();
    // The number comes last so that one list serves both statements: it fills the WHERE of the
    // UPDATE and the last placeholder of the INSERT. Both column lists must keep this order.
    const QVariantList values{h.date.startOfDay(), h.productCode.left(20), h.description.left(250), h.produced.toDb(),
                              h.unit.left(6), cost.toDb(), sale.toDb(), h.number};
    const bool exists = db::scalar(c, u"SELECT COUNT(*) FROM tbPCP01 WHERE numpcp = ?"_s, {h.number}).toInt() > 0;
    if (exists)
        db::exec(c, u"UPDATE tbPCP01 SET dtapcp = ?, idProduto = ?, desprd = ?, qtdproduzido = ?, undproduzido = ?, "
                    "totCusto = ?, totVenda = ? WHERE numpcp = ?"_s, values);
    else
        db::exec(c, u"INSERT INTO tbPCP01 (dtapcp, idProduto, desprd, qtdproduzido, undproduzido, totCusto, totVenda, numpcp, "
                    "qtdplanejado, undplanejado, status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, '', 0)"_s, values);
    TdtmSistema(m_nucleo).WriteSystemLog(login::session().systemName, user,
                                         (isNew && !exists ? u"Ins. Ordem de Produção - Num:"_s : u"Alt. Ordem de Produção - Num:"_s)
                                             + h.number + u"Prod:"_s + h.description);
    t.commit();
}

// The upper bound is the start of the day after "to", so orders at any hour of the last day are
// included. orderClause is appended as SQL text and has to be a complete ORDER BY clause or empty.
QList<QSqlRecord> ProductionOrders::List(const QDate& from, const QDate& to, const QString& orderClause)
{
    return db::fetchAll(connection(), u"SELECT P1.* FROM tbPCP01 P1 WHERE P1.dtapcp >= ? AND P1.dtapcp < ? "_s + orderClause,
                        {from.startOfDay(), to.addDays(1).startOfDay()});
}

std::optional<QSqlRecord> ProductionOrders::order(int idxpcp01)
{
    return db::fetchOne(connection(), u"SELECT * FROM tbPCP01 WHERE idxpcp01 = ?"_s, {idxpcp01});
}

// An unknown key returns silently, while a zero quantity or an order with status 1 throws.
// Refusing a quantity that is not positive also protects the divisions by produced further down.
void ProductionOrders::Confirm(int idxpcp01, const QString& user)
{
    const auto o = order(idxpcp01);
    if (!o)
        return;
    const Money produced = Money::fromDb(o->value(u"qtdproduzido"_s));
    if (!produced.isPositive())
        refuse(texts::ZeroQuantity);
    if (o->value(u"status"_s).toInt() == 1)
        refuse(texts::AlreadyConfirmed);
    QSqlDatabase c = connection();
    db::Transaction t(c);
    m_nucleo.conexao().CallProcedure(u"Sp_Movimenta_Producao"_s,
                                     {{u"idxpcp01"_s, idxpcp01}, {u"idOrigem"_s, m_nucleo.parametro().GetIdEstoqueprocesso()},
                                      {u"idDestino"_s, m_nucleo.parametro().GetIdEstoqueAcabado()}, {u"NomeResp"_s, user},
                                      {u"tpOperacao"_s, u"C"_s}});
    const QString number = o->value(u"numpcp"_s).toString();
    TdtmSistema(m_nucleo).WriteSystemLog(login::session().systemName, user, u"Conf. Ordem de Produção - Num:"_s + number);
    // the product's line takes the order's unit cost and sale price
    const Money cost = Money::fromDb(o->value(u"totCusto"_s)), sale = Money::fromDb(o->value(u"totVenda"_s));
    const QString line = db::scalar(c, u"SELECT Codlin FROM Prodto WHERE Cod_Produto = ?"_s, {o->value(u"idProduto"_s)}).toString();
    // When no line is found for the product, the re-pricing is skipped but the stock movement
    // still commits.
    if (!line.isEmpty()) {
        // The margin is a percentage over cost, and a zero cost gives 0 instead of a division by
        // zero. For totals of 80 cost and 120 sale with 10 produced, the margin is 50, the unit
        // cost 8 and the unit price 12.
        const Money margin = cost.isZero() ? Money() : ((sale - cost) * 100).div(cost).rounded(4, Money::Rounding::HalfEven);
        TdtmProduto(m_nucleo).SetLinePrices(o->value(u"idEstoque"_s).toString(), line,
                                             cost.div(produced).rounded(4, Money::Rounding::HalfEven), margin,
                                             sale.div(produced).rounded(4, Money::Rounding::HalfEven), Money(), Money());
    }
    t.commit();
}

// Calls the same procedure as Confirm with the same two stores in the same roles; only tpOperacao
// differs, "E" instead of "C". The line prices set by Confirm are not put back here.
void ProductionOrders::Reverse(int idxpcp01, const QString& user)
{
    const auto o = order(idxpcp01);
    if (!o)
        return;
    if (o->value(u"status"_s).toInt() != 1)
        refuse(texts::NotConfirmed);
    QSqlDatabase c = connection();
    db::Transaction t(c);
    m_nucleo.conexao().CallProcedure(u"Sp_Movimenta_Producao"_s,
                                     {{u"idxpcp01"_s, idxpcp01}, {u"idOrigem"_s, m_nucleo.parametro().GetIdEstoqueprocesso()},
                                      {u"idDestino"_s, m_nucleo.parametro().GetIdEstoqueAcabado()}, {u"NomeResp"_s, user},
                                      {u"tpOperacao"_s, u"E"_s}});
    TdtmSistema(m_nucleo).WriteSystemLog(login::session().systemName, user,
                                         u"Estorno de Ordem de Produção - Num:"_s + o->value(u"numpcp"_s).toString());
    t.commit();
}

void ProductionOrders::Delete(int idxpcp01, const QString& user)
{
    const auto o = order(idxpcp01);
    if (!o)
        return;
    if (o->value(u"status"_s).toInt() == 1)
        refuse(texts::AlreadyConfirmed);
    QSqlDatabase c = connection();
    db::Transaction t(c);
    // Items carry the order number and not the header's key, so the number is taken from the
    // header record and used for both deletes.
    const QString number = o->value(u"numpcp"_s).toString();
    db::exec(c, u"DELETE FROM tbPCP01 WHERE numpcp = ?"_s, {number});
    db::exec(c, u"DELETE FROM tbPCP02 WHERE numpcp = ?"_s, {number});
    TdtmSistema(m_nucleo).WriteSystemLog(login::session().systemName, user, u"Exclusão de Ordem de Produção - Num:"_s + number);
    t.commit();
}

} // namespace production
