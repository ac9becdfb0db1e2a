// The clothing edition's sales analyses: the ranking of product groups over
// a period (stock at the start, movements, cost, sales, profit, markup,
// stock cover and purchase suggestion) and the short breakdowns of sold
// quantities by model reference, size, salesperson, store and model colour.
//
// The analyses only read. Values that older rows left empty are read as the
// filled value they stand for (the purchase's stock "00" + store, the item's
// cost from the stock row, the sale kind from the price used, the item's
// share of the document discount, the group key, reference, model, size and
// brand from the product, its model and its line), and nothing stored is
// rewritten. The sums are kept in the call's memory, so no work table is
// shared between calls.

#include "schema/procedures/Procedures.h"
#include "schema/procedures/Support.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace schema::procedures {

using namespace detail;

namespace {

// The store parameter: a store code, or "%%" (also "%" or nothing) for every
// store.
struct Stores {
    // The code keeps the raw parameter, so it may hold "%%" when all is set; has() and
    // entersStock() therefore test all first and compare the code only for a single store.
    explicit Stores(const QString& loja) : code(loja), all(everyStore(loja)) {}
    // The comparison is exact: no trimming, padding or case folding, so "1" is not "01".
    bool has(const QString& store) const { return all || store == code; }
    // A purchase's stock ("00" + store) is the store's.
    bool entersStock(const QString& idEstoque) const { return all || idEstoque == company(code); }
    QString code;
    bool all;
};

// The stock a purchase entered: "00" + store when left empty, and padded
// with "0" to four characters when shorter.
QString enteredStock(const QString& idEstoque, const QString& store)
{
    // Emptiness is tested before the length, because padding an empty code would give "0000" and
    // lose the store. A short code is filled on the left, so "001" becomes "0001", and four
    // characters or more stay as they are.
    if (idEstoque.isEmpty())
        return company(store);
    return idEstoque.size() < 4 ? idEstoque.rightJustified(4, u'0') : idEstoque;
}

// A caller's LIKE pattern ("%" any text, "_" one character), matched
// without regard to case (callers give "%" for a missing pattern).
class Like {
public:
    // Translates the pattern character by character into an anchored regular expression: "A_1%"
    // becomes "^A.1.*$". Other characters are escaped, so a dot or bracket in a code stands for
    // itself. An empty pattern gives "^$", which accepts an empty text and not, as "%" does, any
    // text.
    explicit Like(const QString& pattern)
    {
        QString rx = u"^"_s;
        for (const QChar c : pattern)
            rx += c == u'%' ? u".*"_s : c == u'_' ? u"."_s : QRegularExpression::escape(QString(c));
        m_rx = QRegularExpression(rx + u'$', QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    }
    bool matches(const QString& text) const { return m_rx.match(text).hasMatch(); }

private:
    QRegularExpression m_rx;
};

// Only a null argument turns into "%". An empty string given by the caller is passed on as it is
// and, used as a Like, accepts empty texts alone.
QString patternOr(const Args& a, const char* name) { return a.isNull(name) ? u"%"_s : a.str(name); }

// Items and their documents; a document counts when issued and not cancelled.
const QString kItemsOfDocuments =
    u"Iteven i JOIN Notven n ON n.Codloj = i.Codloj AND n.Dtanfi = i.Dtasai AND n.Numnfi = i.Numnfi AND n.Status = i.Status"_s;
// Needs the document table under the alias n. A null in either column makes the condition unknown
// in SQL, so such a document does not count.
const QString kCounting = u"n.Cupom = 1 AND n.Cancelado = 0"_s;

// part / total in percent, 0 unless both are above 0.
Money percentOf(Money part, Money total)
{
    // The quotient is taken before the multiplication by 100: 3 of 12 gives 0.25 and then 25. A
    // negative part, such as a loss, gives 0 and not a negative share, and the test on the total
    // also keeps out a division by zero.
    return total.isPositive() && part.isPositive() ? part.div(total).mul(Money::fromUnits(100)) : Money();
}

// One row of the ranking while it is being summed. The quantities are those entering (opening
// stock, adjustments, purchases, transfers in, exchange returns) and those leaving (sales,
// transfers out, exchanges handed out); qtdest is computed from them at the end. The dev values
// collect what came back, and are subtracted later.
struct Group {
    QString key;
    QVariant codmod;
    QString nomlin;
    QString und;
    // Result of the caller's name filters. A group that is not listed still collects its movements
    // and counts in the totals behind the percentages; it is dropped when the result is written.
    bool listed = false;
    // quantities
    Money qtdini, qtdinv, qtdent, qtdTE, qtdET, qtd, qtdTS, qtdST, qtdest;
    // values
    Money compra, devCompra, venda, devVenda, desconto, devDesconto, acrescimo, devAcrescimo;
};

// The group key of a row: its own key column when filled (table given),
// else the one of its product's line.
QString groupKey(int agrupar, const QString& table = QString())
{
    // The first name of a pair is the column looked for in the row's own table, the second the
    // expression over the joined product tables. The query must therefore define the aliases p, l,
    // mo and ma, which kProductJoins adds once p is there.
    static const QHash<int, QPair<QString, QString>> keys = {
        {0, {u"Codlin"_s, u"p.Codlin"_s}}, {1, {u"Codfab"_s, u"ma.Codforn"_s}}, {2, {u"Codmar"_s, u"l.Codmar"_s}},
        {3, {u"Codseg"_s, u"l.Codseg"_s}}, {4, {u"Codgrp"_s, u"l.Codgrp"_s}},  {5, {u"Reffab"_s, u"mo.Reffab"_s}},
    };
    // A grouping outside 0 to 5 would give two empty names and broken SQL, so the caller must have
    // checked the range.
    const auto [column, derived] = keys.value(agrupar);
    // For grouping 2 and table "i" this gives COALESCE(NULLIF(i.Codmar, ''), l.Codmar): an empty
    // text counts as missing just like a null.
    return table.isEmpty() ? derived : u"COALESCE(NULLIF("_s + table + u'.' + column + u", ''), "_s + derived + u')';
}

// An item's product: the one of its bar code, or, when no product has that
// code any more, the one whose internal code the item keeps as its standard
// code.
const QString kItemProduct =
    u" LEFT JOIN Prodto p ON (p.Codprd = i.Codprd OR (p.Cod_Produto = i.codigopadrao "
    "AND NOT EXISTS (SELECT 1 FROM Prodto x WHERE x.Codprd = i.Codprd)))"_s;

// To be placed after a join that defines p. The order matters, since the brand is found through
// the line. The model is matched on line and model code together, so a model code used under
// another line is not taken.
const QString kProductJoins = u" LEFT JOIN Linhas l ON l.Codlin = p.Codlin LEFT JOIN Modelo mo ON mo.Codmod = p.CodMod AND mo.Codlin = p.Codlin "
                              "LEFT JOIN Marcas ma ON ma.Codmar = l.Codmar"_s;

// Works in four steps: it reads the groups, adds opening stock, adjustments and movements to them
// by group key, derives the measures while summing the grand totals, and then writes the rows. The
// percentages need the finished totals, which is why measuring and writing are separate loops.
QList<QSqlRecord> analisaProdutos(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"sp_Analisa_Produtos_Vestrane"_s, params);
    const db::Dialect d = db::Dialect::of(db);
    const int agrupar = a.integer("Agrupar");
    if (agrupar < 0 || agrupar > 5)
        return {};   // a grouping the analysis does not know has no groups
    // PERIODO is the divisor of the minimum and maximum stock, so it must be positive as soon as
    // one of them is asked for. Without both, a zero period is accepted and the stock cover simply
    // comes out as 0.
    const Money periodo = a.money("PERIODO");
    const int minimo = a.integer("MIN");
    const int maximo = a.integer("MAX");
    if ((minimo > 0 || maximo > 0) && !periodo.isPositive())
        throw ProcedureError(u"o período deve ser maior que zero"_s);
    const QDate di = a.dateTime("DI").date();
    const QDate df = a.dateTime("DF").date().addDays(1);   // the last day is read whole
    const QString loja = a.str("Loja");
    const Stores stores(loja);
    const bool all = stores.all;
    const QString stock = company(loja);
    auto storeOk = [&](const QString& s) { return stores.has(s); };

    // the groups, in their order of insertion, with the flag of the caller's filters
    QString groups;
    // Values for the question marks of the groups query. Each case must append them in the order
    // in which its filters appear in the text, and exactly as many as there are marks.
    QVariantList gp;
    const QString linha = a.str("Linha");
    switch (agrupar) {
    case 0:
        // Lines whose name starts with "*" are left out here, so their movements find no group and
        // enter no total. In the other groupings such names are dropped only when the rows are
        // written, after they have counted in the totals.
        groups = u"SELECT l.Codlin AS k, NULL AS codmod, COALESCE(l.Nomlin, '') || ' ' || COALESCE(l.Reffab, '') AS nome, l.Und AS und, "
                 "CASE WHEN "_s
                 + d.ciLike(u"l.Nomlin"_s, u"?"_s) + u" AND "_s + d.ciLike(u"ma.Descri"_s, u"?"_s) + u" AND "_s
                 + d.ciLike(u"f.Razsoc"_s, u"?"_s) + u" AND "_s + d.ciLike(u"s.Nomseg"_s, u"?"_s) + u" AND "_s
                 + d.ciLike(u"g.Desgrp"_s, u"?"_s)
                 + u" THEN 1 ELSE 0 END AS listed FROM Linhas l LEFT JOIN Marcas ma ON ma.Codmar = l.Codmar "
                   "LEFT JOIN Fornecedor f ON f.codforn = ma.Codforn LEFT JOIN Segmento s ON s.Codseg = l.Codseg "
                   "LEFT JOIN Grupos g ON g.Codgrp = l.Codgrp WHERE substr(COALESCE(l.Nomlin, ''), 1, 1) <> '*' ORDER BY "_s
                 + d.ciOrder(u"l.Nomlin"_s);
        // The order follows the filters above: line name, brand, manufacturer, segment, group.
        gp << linha << a.str("Marca") << a.str("Fabric") << a.str("Segmento") << a.str("Setor");
        break;
    case 5:
        // The inner query builds the display name once so that the filter and the order can both
        // use it. DISTINCT merges the models of a line that share a reference, for instance its
        // colours. Note that the column codmod carries the reference here, while k holds the line.
        groups = u"SELECT q.k, q.codmod, q.nome, q.und, CASE WHEN "_s + d.ciLike(u"q.nome"_s, u"?"_s)
                 + u" THEN 1 ELSE 0 END AS listed FROM (SELECT DISTINCT mo.Codlin AS k, mo.Reffab AS codmod, "
                   "COALESCE(l.Nomlin, '') || ' ' || COALESCE(mo.Reffab, '') AS nome, l.Und AS und FROM Modelo mo "
                   "JOIN Linhas l ON l.Codlin = mo.Codlin) q ORDER BY "_s
                 + d.ciOrder(u"q.nome"_s);
        gp << linha;
        break;
    default: {
        // Table, key column and name column of each simple grouping. These are spliced into the
        // SQL as identifiers, which cannot be bound, and they come from this fixed map and never
        // from the caller's parameters.
        static const QHash<int, QStringList> sources = {
            {1, {u"Fornecedor"_s, u"codforn"_s, u"Nomfan"_s}},
            {2, {u"Marcas"_s, u"Codmar"_s, u"Descri"_s}},
            {3, {u"Segmento"_s, u"Codseg"_s, u"Nomseg"_s}},
            {4, {u"Grupos"_s, u"Codgrp"_s, u"Desgrp"_s}},
        };
        // The range check at the top leaves 1 to 4 for this branch, so the list has its three
        // entries; an unknown number would give an empty list and an index out of range below.
        const QStringList s = sources.value(agrupar);
        // The segment grouping lists all its groups and has no question mark, so it must bind
        // nothing; the other three have one mark, filled with the line parameter.
        groups = u"SELECT t."_s + s[1] + u" AS k, NULL AS codmod, t."_s + s[2] + u" AS nome, 'Und' AS und, "_s
                 + (agrupar == 3 ? u"1"_s : u"CASE WHEN "_s + d.ciLike(u"t."_s + s[2], u"?"_s) + u" THEN 1 ELSE 0 END"_s)
                 + u" AS listed FROM "_s + s[0] + u" t ORDER BY "_s + d.ciOrder(u"t."_s + s[2]);
        if (agrupar != 3)
            gp << linha;
    }
    }
    QList<Group> rows;
    QHash<QString, QList<int>> byKey;   // group key -> rows (the model grouping may hold one reference under several lines)
    for (const QSqlRecord& r : db::fetchAll(db, groups, gp)) {
        Group g;
        g.key = r.value(u"k"_s).toString();
        g.codmod = r.value(u"codmod"_s);
        g.nomlin = r.value(u"nome"_s).toString();
        g.und = r.value(u"und"_s).toString();
        g.listed = r.value(u"listed"_s).toInt() == 1;
        // Positions are kept and not pointers, because the list may move its elements while it
        // grows. The model grouping is looked up by reference, the others by the group's own code.
        byKey[agrupar == 5 ? g.codmod.toString() : g.key] << int(rows.size());
        rows << g;
    }
    // Applies f to each row under a key. A key without a group gives an empty list, so movements
    // of unknown or excluded groups are dropped silently.
    auto each = [&](const QString& key, auto&& f) {
        for (int i : byKey.value(key))
            f(rows[i]);
    };

    const QString itemKey = groupKey(agrupar, u"i"_s);
    // opening stock: the snapshot of the first day
    {
        const QString key = groupKey(agrupar, u"x"_s);
        // The product's line is selected and grouped as well, so that the model grouping can tell
        // apart equal references of different lines. In the other groupings one key may thus come
        // back in several rows, which the addition below joins again.
        const QString sql = u"SELECT "_s + key + u" AS k, p.Codlin AS lin, SUM(COALESCE(x.qtd, 0)) AS q FROM tbInventarioEstoque x "
                              "LEFT JOIN Prodto p ON p.Codprd = x.Codprd"_s
                            + kProductJoins + u" WHERE x.data >= ? AND x.data < ?"_s + (all ? QString() : u" AND x.Codloj = ?"_s)
                            + u" GROUP BY "_s + key + u", p.Codlin"_s;
        // A half-open range covering the first day, so a snapshot taken at any hour of that day is
        // found.
        QVariantList p{QDateTime(di, QTime(0, 0)), QDateTime(di.addDays(1), QTime(0, 0))};
        if (!all)
            p << loja;
        for (const QSqlRecord& r : db::fetchAll(db, sql, p)) {
            const QString lin = r.value(u"lin"_s).toString();
            each(r.value(u"k"_s).toString(), [&](Group& g) {
                // In the model grouping g.key is the line, and the quantity goes only to the row
                // of the snapshot's own line. For the other groupings the line is of no interest.
                if (agrupar != 5 || g.key == lin)
                    g.qtdini += Money::fromDb(r.value(u"q"_s));
            });
        }
    }
    // inventory adjustments: confirmed count lines of the period
    {
        // An adjustment is the counted quantity less the one the system held: 8 counted against 10
        // gives -2. The key comes from the product alone, and the inner join drops count lines
        // whose product no longer exists.
        const QString sql = u"SELECT "_s + groupKey(agrupar)
                            + u" AS k, SUM(COALESCE(x.qtd, 0) - COALESCE(x.qtd_sis, 0)) AS q FROM tbInventario02 x "
                              "JOIN Prodto p ON p.Codprd = x.Codprd"_s
                            + kProductJoins + u" WHERE x.STATUS = 1 AND x.DTAINV >= ? AND x.DTAINV <= ?"_s
                            + (all ? QString() : u" AND x.CODEMP = ?"_s) + u" GROUP BY "_s + groupKey(agrupar);
        QVariantList p{QDateTime(di, QTime(0, 0)), QDateTime(agrupar == 0 ? df.addDays(1) : df, QTime(0, 0))};
        // Count lines are filtered by company code ("00" + store), whereas the snapshot above
        // takes the bare store code.
        if (!all)
            p << stock;
        for (const QSqlRecord& r : db::fetchAll(db, sql, p))
            each(r.value(u"k"_s).toString(), [&](Group& g) { g.qtdinv += Money::fromDb(r.value(u"q"_s)); });
    }
    // the movements of the period's counting documents
    const QString sql =
        u"SELECT "_s + itemKey
        + u" AS k, i.Status AS st, COALESCE(i.entsai, '') AS es, COALESCE(n.TROCA, 0) AS troca, COALESCE(i.Qtdped, 0) AS qtd, "
          "COALESCE(i.Quanti, 0) AS quanti, COALESCE(i.prcven, 0) AS prcven, COALESCE(i.prccus, 0) AS prccus, "
          "COALESCE(e.PrecoCompra, 0) AS custoEstoque, COALESCE(i.DescItem, 0) AS descitem, COALESCE(i.vlrAcrescimoItem, 0) AS acresc, "
          "COALESCE(n.Descon, 0) AS descon, COALESCE(n.Vlrtab, 0) AS vlrtab, n.Codloj AS loja, COALESCE(n.idEstoque, '') AS idestoque, "
          "COALESCE(i.Codcli, '') AS itemcli, COALESCE(n.Codcli, '') AS doccli, i.tipoVenda AS tv, e.Codprd AS temestoque, "
          "COALESCE(e.PrecoVenda2, 0) AS preco2, "
          "(SELECT SUM(COALESCE(x.PrecoTotal, 0)) FROM Iteven x WHERE x.Codloj = n.Codloj AND x.Dtasai = n.Dtanfi AND x.Numnfi = n.Numnfi "
          "AND x.Status = n.Status AND x.entsai = 'E') AS troco "
          "FROM "_s
        + kItemsOfDocuments + kItemProduct + kProductJoins
        + u" LEFT JOIN Estoq e ON e.Codloj = i.Codloj AND e.Codprd = COALESCE(p.Codprd, i.Codprd) WHERE "_s + kCounting
        + u" AND n.DataMov >= ? AND n.DataMov <= ?"_s;
    const QString tipoVenda = a.isNull("TipoVenda") ? u"%"_s : a.str("TipoVenda");
    // Items of all stores are read and the store is tested in the loop, because the column that
    // decides differs: the document's store for sales, the stock entered for purchases, and for
    // transfers the sender or the receiver.
    const QList<QSqlRecord> items = db::fetchAll(db, sql, {QDateTime(di, QTime(0, 0)), QDateTime(df, QTime(0, 0))});
    // the caller's sale-kind pattern, matched like LIKE without regard to case
    const Like tvPattern(tipoVenda);
    for (const QSqlRecord& r : items) {
        // The status tells the kind of document: 1 sale, 2 transfer, 3 purchase. Together with the
        // direction (E in, S out) and the exchange flag it decides which sums the item enters.
        const int st = r.value(u"st"_s).toInt();
        const QString es = r.value(u"es"_s).toString().toUpper();
        const bool troca = r.value(u"troca"_s).toInt() != 0;
        // The ranking counts Qtdped, while the share of the document discount below is worked out
        // with Quanti.
        const Money q = Money::fromDb(r.value(u"qtd"_s));
        const QString store = r.value(u"loja"_s).toString();
        const QString idEstoque = st == 3 ? enteredStock(r.value(u"idestoque"_s).toString(), store) : QString();
        // For a transfer this is the receiving store: the item's own code, or the document's when
        // the item has none.
        const QString itemCli = r.value(u"itemcli"_s).toString().isEmpty() ? r.value(u"doccli"_s).toString() : r.value(u"itemcli"_s).toString();
        QString tv;
        // Only a null kind is derived; an empty text is kept as stored. A sale priced at the stock
        // row's second price, say 20 against 20, is "ATACADO", any other "VAREJO". Without a stock
        // row the kind stays empty, which "%" still accepts but "VAREJO" does not.
        if (!r.value(u"tv"_s).isNull())
            tv = r.value(u"tv"_s).toString();
        else if (st == 1 && !r.value(u"temestoque"_s).isNull())
            tv = Money::fromDb(r.value(u"prcven"_s)) == Money::fromDb(r.value(u"preco2"_s)) ? u"ATACADO"_s : u"VAREJO"_s;
        const bool tvOk = tvPattern.matches(tv);
        const bool here = storeOk(store);
        // A cost of zero, or a null read as zero, is taken as not filled and replaced by the
        // purchase price of the stock row. It remains 0 if there is no such row.
        Money custo = Money::fromDb(r.value(u"prccus"_s));
        if (custo.isZero())
            custo = Money::fromDb(r.value(u"custoEstoque"_s));
        const Money prcven = Money::fromDb(r.value(u"prcven"_s));
        Money desc = Money::fromDb(r.value(u"descitem"_s));
        Money descon = Money::fromDb(r.value(u"descon"_s));
        const Money vlrtab = Money::fromDb(r.value(u"vlrtab"_s));
        // Spreads the document discount over its sold items in place of their own discount. With a
        // discount of 30 on a table value of 300, two pieces at 50 get 50 * 0.1 * 2 = 10. The test
        // on vlrtab guards the division. Returned items keep their own DescItem.
        if (st == 1 && es == u"S"_s && descon.isPositive() && vlrtab.isPositive()) {
            // In an exchange the value of the goods brought back is part of the document discount
            // and is taken out first: 130 with 100 returned leaves 30 to spread.
            if (troca)
                descon -= Money::fromDb(r.value(u"troco"_s));
            desc = prcven.mul(descon.div(vlrtab)).mul(Money::fromDb(r.value(u"quanti"_s)));
        }
        const Money acresc = Money::fromDb(r.value(u"acresc"_s));
        // A return inside this function ends the work for one group row only; the loop over the
        // items goes on.
        each(r.value(u"k"_s).toString(), [&](Group& g) {
            // The line grouping judges purchases and transfers by document kind and store, without
            // looking at the direction. A transfer counts as received for the store in itemCli and
            // as sent for the document's store. Over all stores the same 5 pieces thus enter both
            // sums and cancel out in the closing stock.
            if (agrupar == 0) {
                if (st == 3 && stores.entersStock(idEstoque))
                    g.qtdent += q;
                if (st == 2 && tvOk && storeOk(itemCli))
                    g.qtdTE += q;
                if (st == 2 && tvOk && here)
                    g.qtdTS += q;
            } else {
                // The other groupings go by the item's direction instead: a transfer is in or out
                // according to E or S, in both cases for the document's own store, and exchanges
                // are left out.
                if (st == 3 && es == u"E"_s && !troca && tvOk && stores.entersStock(idEstoque))
                    g.qtdent += q;
                if (st == 2 && es == u"E"_s && !troca && tvOk && here)
                    g.qtdTE += q;
                if (st == 2 && es == u"S"_s && !troca && tvOk && here)
                    g.qtdTS += q;
            }
            // What follows concerns sales of the chosen stores; purchases and transfers add
            // quantities but no values.
            if (st != 1 || !here)
                return;
            if (es == u"E"_s && troca && tvOk)
                g.qtdET += q;
            if (es == u"S"_s && !troca && tvOk)
                g.qtd += q;
            // In the segment grouping, goods handed out in an exchange leave the stock whatever
            // their sale kind. Their values are still subject to the kind, through the check that
            // follows.
            if (es == u"S"_s && troca && (tvOk || agrupar == 3))
                g.qtdST += q;
            if (!tvOk)
                return;
            // Values include exchanges, although qtd does not: goods handed out add to the sale
            // and goods brought back to the returns, so the net figures hold the difference.
            // Discount and surcharge are rounded item by item before they are summed, while cost
            // and sale are not.
            if (es == u"S"_s) {
                g.compra += custo.mul(q);
                g.venda += prcven.mul(q);
                g.desconto += desc.round2();
                g.acrescimo += acresc.round2();
            } else if (es == u"E"_s) {
                g.devCompra += custo.mul(q);
                g.devVenda += prcven.mul(q);
                g.devDesconto += desc.round2();
                g.devAcrescimo += acresc.round2();
            }
        });
    }

    // the measures of each row
    const bool decimal = a.flag("MarkupDecimal");
    const Money hundred = Money::fromUnits(100);
    // The figures derived from one group. It points into rows, so rows must not grow or be
    // reordered while outs is in use; the sorting is done on outs.
    struct Out {
        const Group* g;
        Money prcCompra, prcVenda, liquido, lucroEst, lucroAp, mkEst, mkAp, min, max, tempo, curva, sugestao;
        Money compra, venda, desconto, acrescimo;
    };
    QList<Out> outs;
    Money volume, valor, bruto;
    for (Group& g : rows) {
        // Closing stock is all that entered less all that left. With 10 at the start, an
        // adjustment of -2, 20 bought, 3 transferred in, 1 returned, 12 sold, 4 transferred out
        // and 1 exchanged it is 32 - 17 = 15.
        g.qtdest = g.qtdini + g.qtdinv + g.qtdent + g.qtdTE + g.qtdET - (g.qtd + g.qtdTS + g.qtdST);
        Out o{&g, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
        o.compra = g.compra - g.devCompra;
        o.venda = g.venda - g.devVenda;
        o.desconto = g.desconto - g.devDesconto;
        o.acrescimo = g.acrescimo - g.devAcrescimo;
        // Average prices divide the net values by the quantity sold outside exchanges. Without
        // such sales they stay 0 and the division is avoided.
        if (g.qtd.isPositive()) {
            o.prcCompra = o.compra.div(g.qtd);
            o.prcVenda = o.venda.div(g.qtd);
        }
        // The net value includes discounts and surcharges and gives the realised profit; the
        // estimated profit is taken from the sale value before both.
        o.liquido = o.venda - o.desconto + o.acrescimo;
        o.lucroAp = o.liquido - o.compra;
        o.lucroEst = o.venda - o.compra;
        // With a cost of 100 and a value of 150 the ratio is 1.5, shown as such in decimal form
        // and otherwise as 50 percent. A cost or value that is not positive gives 0, which also
        // prevents a division by zero.
        auto markup = [&](Money v) {
            if (!v.isPositive() || !o.compra.isPositive())
                return Money();
            const Money ratio = v.div(o.compra);
            return decimal ? ratio : (ratio - Money::fromUnits(1)).mul(hundred);
        };
        o.mkAp = markup(o.liquido);
        o.mkEst = markup(o.venda);
        // The stock needed to cover MIN at the pace of the period, in the same unit of time as
        // PERIODO: 30 sold in 60 with a MIN of 10 gives 5. The division relies on the period check
        // at the start.
        if (minimo > 0)
            o.min = (g.qtd * minimo).div(periodo);
        if (maximo > 0)
            o.max = (g.qtd * maximo).div(periodo);
        // Share of the available goods that was sold: 30 sold with 10 left gives 75. When nothing
        // is left the figure stays 0 and does not become 100.
        if (g.qtdest.isPositive())
            o.curva = g.qtd.div(g.qtdest + g.qtd).mul(hundred);
        // Cover is how long the stock lasts at the same pace: 15 in stock, 30 sold in 60, gives
        // 30. The suggestion fills the stock up to the minimum, so 2 in stock against 5 suggests
        // 3. With no MIN the minimum is 0, and only a negative stock leads to a suggestion.
        if (g.qtd.isPositive()) {
            o.tempo = g.qtdest.mul(periodo).div(g.qtd);
            if (g.qtdest < o.min)
                o.sugestao = o.min - g.qtdest;
        }
        // Summed over all groups read, before the filters are applied, so the indices are shares
        // of the whole and a filtered list need not add up to 100.
        volume += g.qtd;
        valor += o.liquido;
        bruto += o.lucroAp;
        outs << o;
    }
    // Most sold first. The sort is stable, so groups with equal quantities keep the name order of
    // the groups query.
    std::stable_sort(outs.begin(), outs.end(), [](const Out& x, const Out& y) { return x.g->qtd > y.g->qtd; });
    QList<QSqlRecord> result;
    for (const Out& o : outs) {
        const Group& g = *o.g;
        // A group is left out when all nine quantities are zero. The closing stock alone is no
        // measure: 10 bought and 10 sold leave 0 but must be shown.
        const Money qs[] = {g.qtdini, g.qtdinv, g.qtdent, g.qtdTE, g.qtdET, g.qtd, g.qtdTS, g.qtdST, g.qtdest};
        if (std::all_of(std::begin(qs), std::end(qs), [](Money m) { return m.isZero(); }) || g.nomlin.startsWith(u'*') || !g.listed)
            continue;
        const QVariant none;
        // Names and values are matched by position, so both lists must be extended together. The
        // columns that hold nothing in this analysis are still returned, as nulls, and Codlin
        // carries the group key in every grouping.
        QStringList names{u"Codlin"_s, u"Codmod"_s, u"CodFis"_s, u"Nomlin"_s, u"Und"_s, u"Destam"_s, u"Referencia"_s, u"Nomcor"_s,
                          u"Material"_s, u"Tamanho"_s, u"Descri"_s, u"Nomseg"_s};
        QVariantList values{g.key, g.codmod, none, g.nomlin, g.und, none, none, none, none, none, none, none};
        const QList<QPair<QString, Money>> money = {
            {u"Qtdini"_s, g.qtdini}, {u"Qtdinv"_s, g.qtdinv}, {u"Qtdent"_s, g.qtdent}, {u"QtdTE"_s, g.qtdTE},
            {u"QtdET"_s, g.qtdET}, {u"Qtd"_s, g.qtd}, {u"QtdTS"_s, g.qtdTS}, {u"QtdST"_s, g.qtdST}, {u"Qtdest"_s, g.qtdest},
            {u"IndiceVolume"_s, percentOf(g.qtd, volume)}, {u"IndiceValor"_s, percentOf(o.liquido, valor)},
            {u"IndiceLBruto"_s, percentOf(o.lucroAp, bruto)}, {u"PrcCompra"_s, o.prcCompra}, {u"Compra"_s, o.compra},
            {u"DevCompra"_s, g.devCompra}, {u"PrcVenda"_s, o.prcVenda}, {u"Venda"_s, o.venda}, {u"DevVenda"_s, g.devVenda},
            {u"Desconto"_s, o.desconto}, {u"DevDesconto"_s, g.devDesconto}, {u"Acrescimo"_s, o.acrescimo},
            {u"DevAcrescimo"_s, g.devAcrescimo}, {u"Liquido"_s, o.liquido}, {u"LucroEstimado"_s, o.lucroEst},
            {u"LucroApurado"_s, o.lucroAp}, {u"MarkupEstimado"_s, o.mkEst}, {u"MarkupApurado"_s, o.mkAp}, {u"Minimo"_s, o.min},
            {u"Maximo"_s, o.max}, {u"TempoEst"_s, o.tempo}, {u"Curva"_s, o.curva}, {u"Sugestao"_s, o.sugestao},
        };
        for (const auto& [n, v] : money) {
            names << n;
            values << v.toDb();
        }
        result << record(names, values);
    }
    return result;
}


// ------------------------------------------------------------ breakdowns

// The days of @DI to @DF, both read whole.
struct Window {
    // The range is half-open: to is the start of the day after DF and must be compared with "<". A
    // document of the last day at 23:59 is in, one of the following midnight is out.
    explicit Window(const Args& a)
        : from(a.dateTime("DI").date().startOfDay()), to(a.dateTime("DF").date().addDays(1).startOfDay())
    {
    }
    QDateTime from, to;
};

// The line and model of an item or stock row (its own, or its product's when
// left empty), and the product's own line, model reference and colour (the
// model taken by model code alone).
struct ProductKeys {
    // codlin and codmod may come from the row itself, the other three from the product and its
    // model. Callers choose the pair they match on, and the two can differ when an old row names
    // another line than its product now has.
    QString codlin, codmod, productLine, modelReffab, colour;
    // Tells a product without a model from one whose model has an empty reference or colour, since
    // both give empty texts.
    bool hasModel = false;
};

// The columns ProductKeys reads, over a row r with its product p.
QString productKeyColumns(const QString& r)
{
    // The alias r replaces each %1. The query must also join the product as p and the model as mc
    // through kProductModel. mcod is left without COALESCE on purpose, as its null is what marks a
    // missing model.
    return u"COALESCE(NULLIF(%1.Codlin, ''), p.Codlin, '') AS codlin, COALESCE(NULLIF(%1.Codmod, ''), p.CodMod, '') AS codmod, "
           "COALESCE(p.Codlin, '') AS plin, mc.Codmod AS mcod, COALESCE(mc.Reffab, '') AS mref, COALESCE(mc.Descor, '') AS cor"_s.arg(r);
}
// A left join, so rows whose product or model is missing are still returned; the callers decide
// whether to use them.
const QString kProductModel = u" LEFT JOIN Modelo mc ON mc.Codmod = p.CodMod"_s;

// The values are placed by position and must follow the order of the fields in ProductKeys. Most
// are strings, so two swapped entries would compile without complaint.
ProductKeys productKeys(const QSqlRecord& r)
{
    return {r.value(u"codlin"_s).toString(), r.value(u"codmod"_s).toString(), r.value(u"plin"_s).toString(),
            r.value(u"mref"_s).toString(), r.value(u"cor"_s).toString(), !r.value(u"mcod"_s).isNull()};
}

// An item of a counting document dated in the window, with what older rows
// left empty read from the product, its model (same line and model code)
// and its line.
struct Item : ProductKeys {
    int status = 0;
    QString entsai;          // "E" or "S"
    bool troca = false;
    Money quanti;
    QString store;           // of the item and its document
    QString receiver;        // the document's Codcli: the store a transfer goes to
    QString idEstoque;       // the stock a purchase enters
    QString seller;
    QString codprd, reffab, codtam, codmar;
};

// Reads the items of all stores and leaves the choice to the callers, which test the store, the
// receiver or the stock entered depending on the kind of document. The window is applied to
// Dtanfi, whereas the ranking goes by DataMov.
QList<Item> countingItems(QSqlDatabase db, const Window& w)
{
    // The model is joined twice: mo, matched on line and code, is the last source of the
    // reference, and mc, matched on code alone, serves the product keys. The product is found by
    // bar code only, without the ranking's second way through the standard code.
    const QString sql =
        u"SELECT i.Status AS st, UPPER(COALESCE(i.entsai, '')) AS es, COALESCE(n.TROCA, 0) AS troca, COALESCE(i.Quanti, 0) AS q, "
        "n.Codloj AS loja, COALESCE(n.Codcli, '') AS cli, COALESCE(n.idEstoque, '') AS idestoque, COALESCE(n.Codven, '') AS codven, "
        "i.Codprd AS codprd, COALESCE(NULLIF(i.Reffab, ''), NULLIF(p.Reffab, ''), mo.Reffab, '') AS reffab, "
        "COALESCE(NULLIF(i.CODTAM, ''), p.Codtam, '') AS codtam, COALESCE(NULLIF(i.Codmar, ''), l.Codmar, '') AS codmar, "_s
        + productKeyColumns(u"i"_s) + u" FROM "_s + kItemsOfDocuments
        + u" LEFT JOIN Prodto p ON p.Codprd = i.Codprd LEFT JOIN Modelo mo ON mo.Codmod = p.CodMod AND mo.Codlin = p.Codlin"_s
        + kProductModel + u" LEFT JOIN Linhas l ON l.Codlin = COALESCE(NULLIF(i.CODLIN, ''), p.Codlin) WHERE "_s + kCounting
        + u" AND n.Dtanfi >= ? AND n.Dtanfi < ?"_s;
    QList<Item> out;
    for (const QSqlRecord& r : db::fetchAll(db, sql, {w.from, w.to})) {
        Item i;
        // Fills the inherited part in one assignment and leaves the item's own fields to the lines
        // below.
        static_cast<ProductKeys&>(i) = productKeys(r);
        i.status = r.value(u"st"_s).toInt();
        i.entsai = r.value(u"es"_s).toString();
        i.troca = r.value(u"troca"_s).toInt() != 0;
        i.quanti = Money::fromDb(r.value(u"q"_s));
        i.store = r.value(u"loja"_s).toString();
        i.receiver = r.value(u"cli"_s).toString();
        i.idEstoque = r.value(u"idestoque"_s).toString();
        // Purchases alone get a completed stock code. A transfer keeps what its document holds,
        // possibly nothing, and then matches no single store's stock.
        if (i.status == 3)
            i.idEstoque = enteredStock(i.idEstoque, i.store);
        i.seller = r.value(u"codven"_s).toString();
        i.codprd = r.value(u"codprd"_s).toString();
        i.reffab = r.value(u"reffab"_s).toString();
        i.codtam = r.value(u"codtam"_s).toString();
        i.codmar = r.value(u"codmar"_s).toString();
        out << i;
    }
    return out;
}

// A stock row, likewise completed from its product and the product's model.
struct StockRow : ProductKeys {
    QString store, codProduto;
    Money atual;
};

// Reads the current quantities of all stores. No date is involved, so the stock column of the
// breakdowns shows the stock at the time of the call and not at the end of the period.
QList<StockRow> stockRows(QSqlDatabase db)
{
    QList<StockRow> out;
    for (const QSqlRecord& r : db::fetchAll(
             db, u"SELECT e.Codloj AS loja, COALESCE(e.Atual, 0) AS atual, "
                 "COALESCE(NULLIF(e.Cod_Produto, ''), p.Cod_Produto, '') AS codproduto, "_s
                     + productKeyColumns(u"e"_s) + u" FROM Estoq e LEFT JOIN Prodto p ON p.Codprd = e.Codprd"_s + kProductModel)) {
        StockRow s;
        static_cast<ProductKeys&>(s) = productKeys(r);
        s.store = r.value(u"loja"_s).toString();
        s.atual = Money::fromDb(r.value(u"atual"_s));
        s.codProduto = r.value(u"codproduto"_s).toString();
        out << s;
    }
    return out;
}

// The control character between the codes keeps pairs apart that would otherwise run together,
// such as "12" with "3" and "1" with "23".
QString modelKey(const QString& codlin, const QString& codmod) { return codlin + u'\x1f' + codmod; }

// Quantities in, transferred in, sold and in stock of one row of a breakdown.
struct Moved {
    Money ent, trf, sai, est;
};

// Adds an item to the quantities: purchases that entering says are the
// store's, transfers received by the store and the store's sales out that
// are no exchange.
void count(Moved& m, const Item& i, const Stores& stores, const std::function<bool(const Item&)>& entering)
{
    // The branches exclude one another by status, so an item is added to one sum at most. The test
    // for purchases is passed in because the callers differ: by model it looks at the document's
    // store, by size at the stock entered.
    if (i.status == 3 && entering(i))
        m.ent += i.quanti;
    else if (i.status == 2 && stores.has(i.receiver))
        m.trf += i.quanti;
    else if (i.status == 1 && stores.has(i.store) && i.entsai == u"S"_s && !i.troca)
        m.sai += i.quanti;
}

// The rows of a breakdown summed per label, in label order, with each
// row's share of the quantity sold.
QList<QSqlRecord> breakdownRows(const QString& labelColumn, const QMap<QString, Moved>& rows)
{
    // The total must be complete before the first share can be computed, hence two passes. With 3
    // and 9 sold the shares are 25 and 75; with nothing sold they are all 0.
    Money total;
    for (const Moved& m : rows)
        total += m.sai;
    QList<QSqlRecord> out;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        out << record({labelColumn, u"Qtdent"_s, u"Qtdtrf"_s, u"Qtdsai"_s, u"Qtdest"_s, u"Perc"_s},
                      {it.key(), it->ent.toDb(), it->trf.toDb(), it->sai.toDb(), it->est.toDb(), percentOf(it->sai, total).toDb()});
    return out;
}

// First collects the models of the chosen lines, then adds items and stock found under the same
// line and model code. The line filter acts through that map alone: whatever is not in it is
// skipped.
QList<QSqlRecord> analisaModelo(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"sp_Analisa_Modelo_Vestrane"_s, params);
    const db::Dialect d = db::Dialect::of(db);
    const Stores stores(a.str("Loja"));
    QHash<QString, QString> reference;   // line and model -> reference
    QMap<QString, Moved> rows;
    for (const QSqlRecord& r : db::fetchAll(db, u"SELECT Codlin AS codlin, Codmod AS codmod, COALESCE(Reffab, '') AS ref FROM Modelo WHERE "_s
                                                    + d.ciLike(u"Codlin"_s, u"?"_s),
                                            {patternOr(a, "Linha")})) {
        const QString ref = r.value(u"ref"_s).toString();
        reference.insert(modelKey(r.value(u"codlin"_s).toString(), r.value(u"codmod"_s).toString()), ref);
        // Reading the entry creates it with zeros, so a reference without movement still gets a
        // row. Models that share a reference, also across lines, are summed in one row.
        rows[ref];
    }
    for (const Item& i : countingItems(db, Window(a))) {
        const auto ref = reference.constFind(modelKey(i.codlin, i.codmod));
        // Writes through rows[*ref], which exists already because each reference in the map was
        // given a row above.
        if (ref != reference.cend())
            count(rows[*ref], i, stores, [&](const Item& x) { return stores.has(x.store); });
    }
    for (const StockRow& s : stockRows(db)) {
        const auto ref = reference.constFind(modelKey(s.codlin, s.codmod));
        if (ref != reference.cend() && stores.has(s.store))
            rows[*ref].est += s.atual;
    }
    return breakdownRows(u"Modelo"_s, rows);
}

// Works from the products that match the line or segment, the model and the colour, and sums their
// items and stock by size. Items are matched by bar code, stock rows by the internal product code.
QList<QSqlRecord> analisaGrade(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"sp_Analisa_Grade_Vestrane"_s, params);
    const db::Dialect d = db::Dialect::of(db);
    const Stores stores(a.str("Loja"));
    // a line code, or a segment code for every line of the segment
    const QString linha = a.str("Linha");
    struct Product {
        QString codlin, codmod, codProduto, codtam;
    };
    QHash<QString, Product> products;   // by bar code
    // Several bar codes may share one internal code, so a plain hash would keep only the last of
    // them.
    QMultiHash<QString, QString> byProductId;
    // The inner join leaves out products without a model of the same line and code. The values
    // bound are the line or segment, then the reference, then the colour pattern, in the order of
    // the marks.
    for (const QSqlRecord& r : db::fetchAll(
             db, u"SELECT p.Codprd AS codprd, p.Codlin AS codlin, p.CodMod AS codmod, COALESCE(p.Cod_Produto, '') AS codproduto, "
                 "COALESCE(p.Codtam, '') AS codtam FROM Prodto p JOIN Modelo mo ON mo.Codlin = p.Codlin AND mo.Codmod = p.CodMod WHERE "_s
                 + (linha.size() > 4 ? u"p.Codlin = ?"_s : u"p.Codlin IN (SELECT Codlin FROM Linhas WHERE Codseg = ?)"_s) + u" AND "_s
                 + d.ciLike(u"mo.Reffab"_s, u"?"_s) + u" AND "_s + d.ciLike(u"mo.Descor"_s, u"?"_s),
             {linha, patternOr(a, "Modelo"), patternOr(a, "cor")})) {
        const Product p{r.value(u"codlin"_s).toString(), r.value(u"codmod"_s).toString(), r.value(u"codproduto"_s).toString(),
                        r.value(u"codtam"_s).toString()};
        products.insert(r.value(u"codprd"_s).toString(), p);
        byProductId.insert(p.codProduto, r.value(u"codprd"_s).toString());
    }
    QMap<QString, Moved> rows;
    // Gives each size of the chosen products a row, even if nothing moved.
    for (const Product& p : products)
        rows[p.codtam];
    for (const Item& i : countingItems(db, Window(a))) {
        const auto p = products.constFind(i.codprd);
        // The bar code alone is not enough: an item that was recorded under another line or model
        // than the product has now is not counted.
        if (p != products.cend() && p->codlin == i.codlin && p->codmod == i.codmod)
            count(rows[p->codtam], i, stores, [&](const Item& x) { return stores.entersStock(x.idEstoque); });
    }
    // A stock row is added once for each chosen bar code with its internal code. Empty codes are
    // skipped because products without one are all filed under the empty text and would each
    // receive the quantity.
    for (const StockRow& s : stockRows(db))
        if (stores.has(s.store) && !s.codProduto.isEmpty())
            for (const QString& codprd : byProductId.values(s.codProduto))
                rows[products.value(codprd).codtam].est += s.atual;
    return breakdownRows(u"Codtam"_s, rows);
}

// The quantities sold by salesperson or by store, most sold first.
QList<QSqlRecord> soldBy(QSqlDatabase db, const QVariantMap& params, const QString& routine, bool byStore)
{
    // Serves two procedures with the same parameters; the name is passed in so that Args is built
    // for the one that was called, and byStore chooses the key, the table of names and the column
    // titles.
    const Args a(routine, params);
    const Stores stores(a.str("Loja"));
    const Like linha(patternOr(a, "Linha")), modelo(patternOr(a, "Modelo")), tamanho(patternOr(a, "Tamanho")),
        marca(patternOr(a, "Marca"));
    QMap<QString, Money> sold;
    // Sales out that are no exchange, from the chosen stores, matching all four patterns. An item
    // whose size or brand is still empty after completion passes "%" but no pattern that asks for
    // text.
    for (const Item& i : countingItems(db, Window(a)))
        if (i.status == 1 && i.entsai == u"S"_s && !i.troca && stores.has(i.store) && linha.matches(i.codlin)
            && modelo.matches(i.reffab) && tamanho.matches(i.codtam) && marca.matches(i.codmar))
            sold[byStore ? i.store : i.seller] += i.quanti;
    // Store names are filed under the company code, so a store "01" is looked up as company("01"),
    // while a salesperson's code is used as it is. A code without a name gives a null name and its
    // row is kept.
    QHash<QString, QVariant> names;
    for (const QSqlRecord& r : db::fetchAll(db, byStore ? u"SELECT Codemp AS k, Nomfan AS n FROM Empresas"_s
                                                         : u"SELECT Codfun AS k, Nomabv AS n FROM tbFuncionarios"_s))
        names.insert(r.value(u"k"_s).toString(), r.value(u"n"_s));
    QList<QPair<QString, Money>> rows;
    Money total;
    for (auto it = sold.cbegin(); it != sold.cend(); ++it) {
        rows << qMakePair(it.key(), *it);
        total += *it;
    }
    // The map delivered the rows in code order, and the stable sort keeps that order among equal
    // quantities.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& x, const auto& y) { return x.second > y.second; });
    const QStringList columns = byStore ? QStringList{u"idEmp"_s, u"NomeEmpresa"_s, u"Qtdsai"_s, u"Perc"_s}
                                        : QStringList{u"idFunc"_s, u"NomeFunc"_s, u"Qtdsai"_s, u"Perc"_s};
    QList<QSqlRecord> out;
    for (const auto& [key, qtd] : rows)
        out << record(columns, {key, names.value(byStore ? company(key) : key), qtd.toDb(), percentOf(qtd, total).toDb()});
    return out;
}

// Sums four sources per colour in separate maps, rounds each sum to whole pieces and only then
// combines them. The rounded figures thus add up as shown: 1.4 returned and 1.4 bought give 1 + 1
// = 2, where rounding the joint 2.8 would give 3.
QList<QSqlRecord> analisaCor(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"Sp_Analisa_Cor_Produtos_Vestrane"_s, params);
    // a store code from "01" on is that store; anything else (as "%%") every store
    const QString loja = a.str("Loja");
    // This is a comparison of texts, not of numbers. "%%" sorts before the digits and so stands
    // for all stores, as do an empty text and "00".
    const bool one = loja >= u"01"_s;
    const Like linha(patternOr(a, "Linha")), modelo(patternOr(a, "Modelo"));
    // Matches on the product's own line and its model's reference, not on what the item recorded,
    // and rejects products without a model even when both patterns are "%".
    auto chosen = [&](bool hasModel, const QString& line, const QString& reference) {
        return hasModel && linha.matches(line) && modelo.matches(reference);
    };
    // sums per colour; a colour first met in the stock has no sales nor entries (null)
    struct Colour {
        std::optional<Money> qtd, qtdent;
        Money qtdest;
    };
    QMap<QString, Money> salesIn, salesOut, entries, stock;
    for (const Item& i : countingItems(db, Window(a))) {
        if (!chosen(i.hasModel, i.productLine, i.modelReffab))
            continue;
        // Unlike the other breakdowns this one does not look at the exchange flag. Goods that came
        // back on sales documents later join the entries, and goods going out are the sales.
        if (i.status == 1 && (!one || i.store == loja)) {
            if (i.entsai == u"E"_s)
                salesIn[i.colour] += i.quanti;
            else if (i.entsai == u"S"_s)
                salesOut[i.colour] += i.quanti;
        } else if (i.status > 1 && (!one || i.idEstoque == company(loja)))
            entries[i.colour] += i.quanti;
    }
    for (const StockRow& s : stockRows(db))
        if (chosen(s.hasModel, s.productLine, s.modelReffab) && (!one || s.store == loja))
            stock[s.colour] += s.atual;
    // Rounds halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
    const auto whole = [](Money m) { return m.rounded(0, Money::Rounding::HalfAwayFromZero); };
    QMap<QString, Colour> rows;
    // Sets both figures to 0 on first use, so a colour with entries but no sales shows 0 sold and
    // not null. Testing qtd alone is enough because the two are set together here.
    auto moved = [&](const QString& colour) -> Colour& {
        Colour& c = rows[colour];
        if (!c.qtd)
            c.qtd = c.qtdent = Money();
        return c;
    };
    for (auto it = salesIn.cbegin(); it != salesIn.cend(); ++it)
        *moved(it.key()).qtdent += whole(*it);
    for (auto it = salesOut.cbegin(); it != salesOut.cend(); ++it)
        *moved(it.key()).qtd += whole(*it);
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        *moved(it.key()).qtdent += whole(*it);
    // Must go through rows and not through moved(), so that a colour known only from the stock
    // keeps its figures unset.
    for (auto it = stock.cbegin(); it != stock.cend(); ++it)
        rows[it.key()].qtdest += *it;
    Money total;
    // The total is made of the rounded quantities, so the shares refer to the figures the caller
    // sees.
    for (const Colour& c : rows)
        total += c.qtd.value_or(Money());
    QList<QSqlRecord> out;
    // An unset figure is returned as null, which keeps "never moved" distinct from a zero that
    // results from the sums.
    const auto shown = [&](const std::optional<Money>& m) { return m ? whole(*m).toDb() : QVariant(); };
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        const Money qtd = it->qtd.value_or(Money());
        // The colour is returned under the column name Tam and its share of the sales under Grade;
        // callers read the columns by these names.
        out << record({u"Tam"_s, u"Qtdent"_s, u"Qtd"_s, u"Qtdest"_s, u"Grade"_s},
                      {it.key(), shown(it->qtdent), shown(it->qtd), whole(it->qtdest).toDb(), percentOf(qtd, total).round2().toDb()});
    }
    return out;
}

} // namespace

namespace detail {

const QList<RoutineEntry>& clothingAnalysisRoutines()
{
    // Built once on the first call and then shared, which allows returning a reference. Each entry
    // joins the name, the declared parameters and the function that runs it. The names used in the
    // functions above must match those declared here, and a wrapper only turns the rows into the
    // common result with rowsOf.
    static const QList<RoutineEntry> list = {
        {u"sp_Analisa_Produtos_Vestrane"_s,
         {"DI datetime", "DF datetime", "Loja varchar(2)", "Tipo int", "Linha varchar(30)", "Fabric varchar(30)", "Cor varchar(30)",
          "Material varchar(30)", "Tamanho varchar(30)", "Marca varchar(30)", "Segmento varchar(30)", "Setor varchar(30)",
          "Agrupar int", "PERIODO money", "MIN int", "MAX int", "MarkupDecimal bit", "TipoVenda varchar(50)"},
         [](QSqlDatabase db, const QVariantMap& p) { return rowsOf(analisaProdutos(db, p)); }},
        {u"sp_Analisa_Modelo_Vestrane"_s, {"DI datetime", "DF datetime", "Loja varchar(2)", "Linha varchar(6)"},
         [](QSqlDatabase db, const QVariantMap& p) { return rowsOf(analisaModelo(db, p)); }},
        {u"sp_Analisa_Grade_Vestrane"_s,
         {"DI datetime", "DF datetime", "Loja varchar(2)", "Linha varchar(6)", "Modelo varchar(30)", "cor varchar(30)"},
         [](QSqlDatabase db, const QVariantMap& p) { return rowsOf(analisaGrade(db, p)); }},
        {u"sp_Analisa_Vendedor_Vestrane"_s,
         {"DI datetime", "DF datetime", "Loja varchar(2)", "Linha varchar(6)", "Modelo varchar(30)", "Cor varchar(30)",
          "Tamanho varchar(30)", "Marca varchar(30)"},
         [](QSqlDatabase db, const QVariantMap& p) { return rowsOf(soldBy(db, p, u"sp_Analisa_Vendedor_Vestrane"_s, false)); }},
        {u"sp_Analisa_Loja_Vestrane"_s,
         {"DI datetime", "DF datetime", "Loja varchar(2)", "Linha varchar(6)", "Modelo varchar(30)", "Cor varchar(30)",
          "Tamanho varchar(30)", "Marca varchar(30)"},
         [](QSqlDatabase db, const QVariantMap& p) { return rowsOf(soldBy(db, p, u"sp_Analisa_Loja_Vestrane"_s, true)); }},
        {u"Sp_Analisa_Cor_Produtos_Vestrane"_s,
         {"DI datetime", "DF datetime", "Loja varchar(2)", "Linha varchar(6)", "Modelo varchar(30)"},
         [](QSqlDatabase db, const QVariantMap& p) { return rowsOf(analisaCor(db, p)); }},
    };
    return list;
}

} // namespace detail

} // namespace schema::procedures
