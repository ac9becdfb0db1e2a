/*
 * Serves the catalogue and the stock rows: single-value lookups by internal id, searches whose SQL
 * is built from the filters given, edits of stock, prices and bar codes, the stock snapshot of a
 * day, and the hand-over of movements to the database routine. Most reads take the connection
 * afresh, run one statement and put its rows in a member list that replaces the previous result,
 * so a caller reads that list before the next call of the same kind. Statement values are
 * positional: text and values have to grow in the same order. Writes over several rows or tables
 * run inside a db::Transaction that commits as the last step, and input that is refused leaves by
 * a ProductError before that commit.
 */
#include "backoffice/stock/TdtmProduto.h"

#include "core/Counters.h"
#include "core/DateRange.h"
#include "core/Db.h"
#include "core/StatementCache.h"
#include "core/Dialect.h"
#include "core/RowSet.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/TextFold.h"
#include "schema/procedures/Procedures.h"

#include <QDateTime>
#include <QHash>
#include <QSqlField>
#include <QSqlQuery>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

using db::dayStart;

// "a || ' ' || b || ..." with every part made non-null first.
QString joined(const QStringList& parts, const QString& separator = u"' '"_s)
{
    // A part that starts with a quote is an SQL literal and goes in bare; any other is a column
    // wrapped in COALESCE, since one null operand would make the whole concatenation null. So
    // {l.Nomlin, '('} gives COALESCE(l.Nomlin, '') || ' ' || '('.
    QStringList p;
    for (const QString& x : parts)
        p << (x.startsWith(u'\'') ? x : u"COALESCE("_s + x + u", '')"_s);
    return p.join(u" || "_s + separator + u" || "_s);
}

// Builds SQL that cuts the text in the database; the length is written into the statement, not
// bound, so it adds nothing to the parameter list.
QString firstChars(const QString& expr, int n)
{
    return u"substr(COALESCE("_s + expr + u", ''), 1, "_s + QString::number(n) + u')';
}

// The item is active: its text does not begin with "*".
QString active(const QString& expr)
{
    // A null text counts as active, because COALESCE turns it into '' and that differs from "*".
    return u"substr(COALESCE("_s + expr + u", ''), 1, 1) <> '*'"_s;
}

// The underscore counts as a wildcard too, so a code such as "AB_1" is handled as a pattern.
// Product codes are tested with this as well as stores.
bool isPattern(const QString& store)
{
    return store.contains(u'%') || store.contains(u'_');
}

// The text columns of a row cut to the widths the screens show, each
// (place, width) of the rows' shape; a value already short enough is left
// as it is.
void cutTexts(QSqlRecord& r, const QList<QPair<int, int>>& widths)
{
    for (const auto& [i, width] : widths) {
        // one copy of the value read (each read of a record copies its field)
        const QVariant v = r.value(i);
        // A null stays null; going on would turn it into an empty text.
        if (v.isNull())
            continue;
        // Only a value already held as text can take this short way. Any other type falls through
        // and is put back as text, even when it is short.
        if (v.typeId() == QMetaType::QString && static_cast<const QString*>(v.constData())->size() <= width)
            continue;
        r.setValue(i, v.toString().left(width));
    }
}

QString textOrEmpty(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

TdtmProduto::TdtmProduto(TNucleo& nucleo) : m_nucleo(nucleo) {}

// Asked of the core at every call and not kept here, which is why LookupProductInStore compares
// drivers before it reuses its prepared statement.
QSqlDatabase TdtmProduto::connection() const
{
    return m_nucleo.conexao().GetAdoConnection();
}

bool TdtmProduto::padraoConfigWin()
{
    return m_nucleo.parametro().GetGeralPadraoConfigWin();
}

// ------------------------------------------------------------ lookups by internal id

QString TdtmProduto::lookupText(const QString& sql, const QString& id)
{
    // The statement passed in must hold exactly one "?" and no LIMIT of its own, as one is
    // appended. The row stays in m_qry, and both a missing row and a null value come back as an
    // empty string.
    m_qry = db::fetchAll(connection(), sql + u" LIMIT 1"_s, {id});
    return m_qry.isEmpty() ? QString() : textOrEmpty(m_qry.first().value(0));
}

QString TdtmProduto::GetCodprdByProductId(const QString& id)
{
    return lookupText(u"SELECT Codprd FROM Prodto WHERE Cod_Produto = ?"_s, id);
}

QString TdtmProduto::GetLineNameByProductId(const QString& id)
{
    return lookupText(u"SELECT Nomlin FROM Linhas WHERE Codlin IN (SELECT Codlin FROM Prodto WHERE Cod_Produto = ?)"_s, id);
}

// Reached through the product's model, so a product without a model gives an empty text; the
// colour is found the same way.
QString TdtmProduto::GetReferenceByProductId(const QString& id)
{
    return lookupText(u"SELECT Reffab FROM Modelo WHERE Codmod IN (SELECT CodMod FROM Prodto WHERE Cod_Produto = ?)"_s, id);
}

QString TdtmProduto::GetColourByProductId(const QString& id)
{
    return lookupText(u"SELECT Descor FROM Modelo WHERE Codmod IN (SELECT CodMod FROM Prodto WHERE Cod_Produto = ?)"_s, id);
}

QString TdtmProduto::GetSizeByProductId(const QString& id)
{
    return lookupText(u"SELECT Codtam FROM Prodto WHERE Cod_Produto = ?"_s, id);
}

QString TdtmProduto::GetUnitByProductId(const QString& id)
{
    return lookupText(u"SELECT Und FROM Linhas WHERE Codlin IN (SELECT Codlin FROM Prodto WHERE Cod_Produto = ?)"_s, id);
}

// Runs four separate lookups and joins them with fixed spaces. An empty part still leaves its
// space: line "CAMISA", no reference, no colour and size "M" give "CAMISA", three spaces, "M".
QString TdtmProduto::GetProductDescription(const QString& id)
{
    return GetLineNameByProductId(id) + u' ' + GetReferenceByProductId(id) + u' ' + GetColourByProductId(id) + u' '
           + GetSizeByProductId(id);
}

// ------------------------------------------------------------ catalogue operations

int TdtmProduto::OpenStockByStore(const QString& productId)
{
    // A company code is two characters followed by the store, so "0001" pairs with store "01". The
    // join is an inner one: a stock row whose store has no company is not listed.
    m_qryLstStq = db::fetchAll(connection(),
                               u"SELECT c.Apelido, e.Codloj, e.Atual FROM Estoq e JOIN Empresas c ON substr(c.Codemp, 3, 2) = e.Codloj "
                               "WHERE e.Cod_Produto = ? ORDER BY e.Codloj"_s,
                               {productId});
    return int(m_qryLstStq.size());
}

QString TdtmProduto::InactiveCodeCondition(const QString& code)
{
    return schema::procedures::InactiveCodeCondition(code);
}

bool TdtmProduto::IsBarcodeInactive(const QString& code)
{
    // The condition repeats its argument, here a "?", so the code is bound once for each
    // repetition. The number of values here has to follow any change in how often the shared
    // condition uses it.
    return db::scalarKept(connection(), u"SELECT CASE WHEN "_s + InactiveCodeCondition(u"?"_s) + u" THEN 1 ELSE 0 END"_s,
                          {code, code, code, code})
               .toInt() != 0;
}

// Takes three values in this order: the store for the stock join, then the code twice, once as bar
// code and once as internal id. The store sits in the join's ON, so a product without a stock row
// there is still found, with null prices and quantity. The line comes from the model when there is
// one, else from the product itself.
QString TdtmProduto::LookupInStoreStatement(const db::Dialect& d)
{
    const QString product = joined({u"l.Nomlin"_s, u"mo.Reffab"_s, u"mo.Descor"_s, u"p.Codtam"_s, u"m.Descri"_s});
    // the bar code and the internal id each through their own index; the
    // rows in the order of their names (on SQLite sorted by the caller, by
    // the collation's own comparison: a code finds one row but for a bar
    // code that is another product's internal code)
    const QString rows = u"SELECT p.Codprd AS codprd, p.Cod_Produto, p.Codtam, l.Codlin AS codlin, l.Nomlin AS nomlin, "
                         "l.Und AS und, l.NCM AS ncm, p.CodMod AS codmod, mo.Reffab AS reffab, mo.Descor AS descor, "
                         "e.PrecoCompra AS precocompra, e.Margem, e.PrecoVenda AS precovenda, e.Atual, e.Codloj AS codloj, p.Icms, "
                         "p.CSTICMS, p.Ipi, p.Iss, m.Descri AS marca, "_s
        + product
        + u" AS Produto FROM Prodto p LEFT JOIN Estoq e ON e.Codprd = p.Codprd AND e.Codloj = ? "
          "LEFT JOIN Modelo mo ON mo.Codmod = p.CodMod LEFT JOIN Linhas l ON l.Codlin = COALESCE(mo.Codlin, p.Codlin) "
          "LEFT JOIN Marcas m ON m.Codmar = l.Codmar WHERE p.Codprd = ? OR p.Cod_Produto = ?"_s;
    // The outer SELECT lets the order use the computed Produto by its name; the caller sorts the
    // bare form itself.
    return d.isSqlite() ? rows : u"SELECT * FROM ("_s + rows + u") q ORDER BY q.Produto"_s;
}

// Finds a product by bar code or internal id together with one store's stock row, and returns the
// number of rows left in m_qry. The prepared statement, its value list and its row buffer are kept
// between calls, so that repeated lookups neither prepare nor allocate them again.
int TdtmProduto::LookupProductInStore(const QString& code, const QString& store)
{
    QSqlDatabase c = connection();
    // A prepared statement belongs to the connection it was made on. When the driver object is
    // another one, the statement is prepared again in that database's dialect and the buffered
    // rows are dropped.
    if (!m_lookupInStore || m_lookupInStoreDriver != c.driver()) {
        m_lookupInStore = std::make_shared<db::Prepared>(c, LookupInStoreStatement(db::Dialect::of(c)));
        m_lookupInStoreDriver = c.driver();
        m_lookupRows.clear();
    }
    // the rows of the last lookup take the new values: qry() lets go of
    // them first, so they are not copied
    m_qry = Rows();
    // The three slots are made once and then overwritten in place. Their order has to stay that of
    // the "?" marks: store, bar code, internal id.
    if (m_lookupValues.size() != 3)
        m_lookupValues = {QString(), QString(), QString()};
    m_lookupValues[0] = store;
    m_lookupValues[1] = code;
    m_lookupValues[2] = code;
    m_lookupInStore->records(m_lookupValues, m_lookupRows);
    // Only a result of two or more rows needs sorting, and only on SQLite, whose statement carries
    // no ORDER BY. The sort is stable, so rows with equal names keep the order in which they were
    // read.
    if (m_lookupRows.size() > 1 && db::engineOf(c) == db::Engine::SQLite)
        std::stable_sort(m_lookupRows.begin(), m_lookupRows.end(), [](const QSqlRecord& a, const QSqlRecord& b) {
            // Place 20 is Produto, the last of the 21 columns LookupInStoreStatement selects. A
            // column added before it there moves this number.
            return textfold::compare(a.value(20).toString(), b.value(20).toString()) < 0;
        });
    m_qry = m_lookupRows;
    return int(m_qry.size());
}

int TdtmProduto::OpenSupplierBrands(const QString& supplier)
{
    const db::Dialect d = db::Dialect::of(connection());
    m_supplierBrands = db::fetchAll(connection(),
                                    u"SELECT Codmar AS codmar, Descri AS descri, Codforn AS codforn FROM Marcas WHERE Codforn = ? ORDER BY "_s
                                        + d.ciOrder(u"Descri"_s),
                                    {supplier});
    // Set even when the supplier has no brands, so that an opened but empty list can be told from
    // one that CloseSupplierBrands closed.
    m_supplierBrandsOpen = true;
    return int(m_supplierBrands.size());
}

void TdtmProduto::CloseSupplierBrands()
{
    m_supplierBrands.clear();
    m_supplierBrandsOpen = false;
}

int TdtmProduto::OpenInactiveLines(const QString& codePattern, const QString& namePattern)
{
    const db::Dialect d = db::Dialect::of(connection());
    const QString code = codePattern.isEmpty() ? u"%%"_s : codePattern;
    // The default "*%" picks the names that begin with the inactive mark. A pattern given by the
    // caller replaces it entirely, so it must bring the "*" itself to stay within inactive lines.
    const QString name = namePattern.isEmpty() ? u"*%"_s : namePattern;
    m_qryInativos = db::fetchAll(connection(),
                                 u"SELECT Codlin AS codlin, Nomlin AS nomlin FROM Linhas WHERE "_s + d.ciLike(u"Codlin"_s, u"?"_s)
                                     + u" AND "_s + d.ciLike(u"Nomlin"_s, u"?"_s) + u" ORDER BY "_s + d.ciOrder(u"Codlin"_s),
                                 {code, name});
    return int(m_qryInativos.size());
}

// A line is made inactive by its name alone: the "*" put in front is what active() tests in the
// searches. Each call adds one more mark, and a null name becomes just "*".
void TdtmProduto::MarkLineInactive(const QString& line)
{
    db::exec(connection(), u"UPDATE Linhas SET Nomlin = '*' || COALESCE(Nomlin, '') WHERE Codlin = ?"_s, {line});
}

// Takes off the first character without looking at it, so the line's name has to begin with the
// mark that MarkLineInactive puts there.
void TdtmProduto::ReactivateLine(const QString& line)
{
    db::exec(connection(), u"UPDATE Linhas SET Nomlin = substr(Nomlin, 2, 60) WHERE Codlin = ?"_s, {line});
}

// Gives a product another bar code everywhere it is kept. The checks on the text alone come first
// and need no database; the rest is one transaction, so the product and the tables that refer to
// it change together or not at all.
void TdtmProduto::ChangeProductCode(const QString& oldCode, const QString& newCode)
{
    if (newCode.trimmed().isEmpty())
        throw ProductError(u"Informe o novo código de barras."_s);
    if (newCode.size() > 20)
        throw ProductError(u"O código de barras tem no máximo 20 caracteres: "_s + newCode);
    if (newCode == oldCode)
        throw ProductError(u"O novo código de barras é igual ao atual: "_s + newCode);
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    db::Transaction t(c);
    // Reads the old row with the dialect's locking clause, so that two workstations recoding the
    // same product go one after the other. The second then no longer finds the old code and is
    // refused.
    if (!db::fetchOne(c, u"SELECT Codprd FROM Prodto WHERE Codprd = ?"_s + d.forUpdate(), {oldCode}))
        throw ProductError(u"Produto não encontrado: "_s + oldCode);
    // Counts the new code in three tables, not just among the products. A stock row or a line
    // already under that code would otherwise become mixed with the rows moved to it below.
    const QVariant used = db::scalar(c,
                                     u"SELECT (SELECT COUNT(*) FROM Prodto WHERE Codprd = ?) + (SELECT COUNT(*) FROM Estoq WHERE Codprd = ?) "
                                     "+ (SELECT COUNT(*) FROM Linhas WHERE Codprd = ?)"_s,
                                     {newCode, newCode, newCode});
    if (used.toLongLong() > 0)
        throw ProductError(u"O código de barras "_s + newCode + u" já está em uso."_s);
    // The time comes from the database, so that the change dates do not depend on each
    // workstation's clock.
    const QDateTime now = db::toDateTime(db::scalar(c, u"SELECT "_s + d.currentDateTime()));
    db::exec(c, u"UPDATE Prodto SET Codprd = ?, Dtaatu = ? WHERE Codprd = ?"_s, {newCode, now, oldCode});
    // Prodto was changed just above together with its change date; this carries the new code to
    // the tables that refer to it, still inside the same transaction.
    ReplaceInColumns(c, BarcodeColumns(), oldCode, newCode);
    t.commit();
}

// The list drives ChangeProductCode: a table missing here would keep the old code after a change
// and lose its link to the product. Prodto is left out on purpose, because it is updated
// separately with its date.
const QList<QPair<const char*, const char*>>& TdtmProduto::BarcodeColumns()
{
    // every table that keeps the bar code of a product
    static const QList<QPair<const char*, const char*>> refs = {
        {"Estoq", "Codprd"},           {"Iteven", "Codprd"},          {"tbInventario02", "Codprd"},
        {"tbInventarioEstoque", "Codprd"}, {"tbMovEstoq", "Codprd"},  {"Linhas", "Codprd"},
        {"Orc2", "Codprd"},            {"tbConversaoUND", "Codprd"},  {"tbFaltas02", "Codprd"},
        {"tbFiscalEstoque", "Codprd"}, {"tbNFCeItem", "Codprd"},      {"tbPedidos02", "Codprd"},
        {"tbProdutoFornecedor", "CodPrd"}, {"tbProdutoPrecoAlterado", "CodBarra"}, {"tbCampanhaItens", "CodigoBarra"},
    };
    return refs;
}

// Opens no transaction of its own, so the caller's has to cover all the updates. Table and column
// names are joined into the text, as they cannot be bound, and therefore come from fixed literals;
// the codes themselves are bound.
void TdtmProduto::ReplaceInColumns(QSqlDatabase db, const QList<QPair<const char*, const char*>>& columns, const QString& from,
                                   const QString& to)
{
    for (const auto& [table, column] : columns)
        db::exec(db, u"UPDATE "_s + QLatin1StringView(table) + u" SET "_s + QLatin1StringView(column) + u" = ? WHERE "_s
                         + QLatin1StringView(column) + u" = ?"_s,
                 {to, from});
}

// ------------------------------------------------------------ search datasets

namespace {

// A filter that lets every value through ("", "%", "%%", ...).
bool matchesAll(const QString& pattern)
{
    // An empty pattern never enters the loop and so lets everything through. A "_" does not, since
    // it asks for one character.
    for (const QChar c : pattern)
        if (c != u'%')
            return false;
    return true;
}

// A code typed without a wildcard names one code: "=" on the bare column,
// which its index serves; a pattern is compared blind to case and accents.
QString codeCondition(const db::Dialect& d, const QString& column, const QString& code)
{
    // Both forms hold exactly one "?", so the caller binds one value whichever is chosen. Here a
    // null column is compared as an empty text; with "=" below it never matches.
    if (isPattern(code))
        return d.ciLike(u"COALESCE("_s + column + u", '')"_s, u"?"_s);
    return column + u" = ?"_s;
}

} // namespace

// Builds the search in one of two shapes. Tipo 0 lists by line, showing the line's code as Codprd
// with colour and size empty; any other value lists each product with its model, colour and size.
// Both are wrapped in an outer SELECT that works out the available quantity, filters on its sign
// and sorts. Values go into params in the order their "?" appear in the final text, so a piece of
// SQL and its value cannot be moved separately.
TdtmProduto::Statement TdtmProduto::ProductSearchStatement(const db::Dialect& d, const ProductSearch& p)
{
    auto like = [&](const QString& expr) { return d.ciLike(u"COALESCE("_s + expr + u", '')"_s, u"?"_s); };
    Statement st;
    QVariantList& params = st.params;
    // " AND expr LIKE ?" with its pattern, or nothing for a pattern that lets
    // every value through (the text is never null there)
    auto condition = [&](const QString& expr, const QString& pattern) {
        // The helper changes params as it returns its text, so each call's result must be appended
        // straight away and in calling order. A skipped pattern adds neither text nor value.
        if (matchesAll(pattern))
            return QString();
        params << pattern;
        return u" AND "_s + like(expr);
    };
    // what the store's open pre-sales reserve of the row's product: its own
    // rows of their items, through their index by store and product
    // (schema::procedures::ReservedByOpenPresalesSql)
    const QString reserva = u"("_s + schema::procedures::ReservedByOpenPresalesSql(d, u"p.Codprd"_s, false) + u") AS Reserva"_s;
    QString sql;
    const bool withCode = !p.Pv.isEmpty();
    // A zero or negative price means that no price was asked for.
    const bool byPrice = p.PrecoVenda.isPositive();
    // a reference filter that lets every reference through asks nothing of
    // the reference, so lines without one are listed too
    const bool byReference = !withCode && !matchesAll(p.C);
    QString inner;
    if (p.Tipo == 0) {
        // Collects the references to look for, with their similar ones. Take a line with reference
        // "X1" and similar "X2": the filter "X1%" gathers both, so another line whose own
        // reference is "X2" is found too.
        if (byReference) {
            sql += u"WITH refs AS (SELECT Reffab AS ref FROM Linhas WHERE COALESCE(Reffab, '') <> '' AND ("_s + like(u"Reffab"_s)
                   + u" OR "_s + like(u"Reffabsimilar"_s) + u") UNION SELECT Reffabsimilar FROM Linhas WHERE "
                                                            "COALESCE(Reffabsimilar, '') <> '' AND ("_s
                   + like(u"Reffab"_s) + u" OR "_s + like(u"Reffabsimilar"_s) + u"))"_s;
            // Four values for the four comparisons of the WITH clause. They go in first because
            // that clause stands before everything else in the statement.
            params << p.C << p.C << p.C << p.C;
        }
        // When a code or a price is asked for, the quantity and prices shown are those of the
        // line's own bar code; otherwise each product of the line brings its own stock row. The
        // reservation goes by the product's bar code in both cases.
        const QString stockKey = (withCode || byPrice) ? u"l.Codprd"_s : u"p.Codprd"_s;
        inner = u"SELECT DISTINCT l.Codlin AS Codprd, l.Codlin, l.Und, l.Nomlin, m.Descri, COALESCE(e.Atual, 0) AS Atual, "
                "e.Endereco, l.Reffab, "_s + reserva + u", p.Codmod, p.Cod_Produto AS Cod_produto, "
                "e.PrecoCompra AS Prccom, e.PrecoVenda AS Prcven, e.PrecoVenda, '' AS Nomcor, '' AS Tam, e.Codloj, g.Subtrib, "_s
                + joined({u"l.Nomlin"_s, u"l.Reffab"_s, u"'('"_s}) + u" || COALESCE(m.Descri, '') || ')' AS Produto, "
                  "s.Nomseg AS nomseg, g.Desgrp, p.Icms, s.VlrComissao AS Comissao, "
                  // last: the wholesale price is made of them, and they are dropped
                  "p.QtdCaixa AS qtdcaixa_, e.PrecoVenda2 AS precovenda2_ "
                  "FROM Linhas l JOIN Prodto p ON p.Codlin = l.Codlin LEFT JOIN Marcas m ON m.Codmar = l.Codmar "
                  "LEFT JOIN Grupos g ON g.Codgrp = l.Codgrp LEFT JOIN Segmento s ON s.Codseg = l.Codseg "
                  "LEFT JOIN Estoq e ON e.Codprd = "_s
                + stockKey + u" AND e.Codloj = ? WHERE "_s + active(u"l.Nomlin"_s)
                + u" AND "_s + active(u"l.Reffab"_s) + u" AND "_s + active(u"p.Codprd"_s);
        params << p.Loja << p.Loja;   // the reservation's and the stock row's
        // A code overrides the other filters: reference, description, brand, group, segment and
        // price are looked at only in the other branch. The stock sign filter further down still
        // applies.
        if (withCode) {
            inner += u" AND ("_s + codeCondition(d, u"l.Codlin"_s, p.Pv) + u" OR "_s + codeCondition(d, u"l.Codprd"_s, p.Pv) + u')';
            const QString code = isPattern(p.Pv) ? db::likeTyped(p.Pv) : p.Pv;
            // One value for the line code and one for the line's bar code.
            params << code << code;
        } else {
            if (byReference)
                inner += u" AND l.Reffab IN (SELECT ref FROM refs)"_s;
            // The description is compared with name, reference and brand joined by spaces, so a
            // single pattern such as "CAMISA%AZUL" can span more than one of them.
            if (!matchesAll(p.L)) {
                inner += u" AND "_s + d.ciLike(joined({u"l.Nomlin"_s, u"l.Reffab"_s, u"m.Descri"_s}), u"?"_s);
                params << p.L;
                // a description from the start begins with the line's name:
                // the lines so named, through the name's text index
                const QString byName = d.textLeads(u"Linhas"_s, u"l"_s, u"Nomlin"_s, p.L, params);
                // This only narrows the condition above, which stays in force. textLeads was
                // handed params, so its text has to be added here, before a later condition adds a
                // value of its own.
                if (!byName.isEmpty())
                    inner += u" AND "_s + byName;
            }
            // one after the other: each condition adds its value in turn
            for (const auto& [expr, pattern] : {std::pair{u"m.Descri"_s, p.M}, {u"g.Desgrp"_s, p.T}, {u"s.Nomseg"_s, p.CP}})
                inner += condition(expr, pattern);
            if (byPrice) {
                // The stock join is a left one, but a line without a stock row has a null price,
                // which equals nothing, so it drops out here.
                inner += u" AND e.PrecoVenda = ?"_s;
                params << p.PrecoVenda.toDb();
            }
        }
    } else {
        // Segmento 1 takes the commission of the line's segment, any other value the product's
        // own.
        const QString commission = p.Segmento == 1 ? u"s.VlrComissao"_s : u"p.Comissao"_s;
        // Unlike the shape by line, the stock row is joined with an inner join: a product never
        // stocked in this store is not listed. The active test covers the line's name, the model's
        // reference and the size.
        inner = u"SELECT DISTINCT p.Codprd, l.Codlin, l.Und, l.Nomlin, m.Descri, COALESCE(e.Atual, 0) AS Atual, "
                "e.Endereco, mo.Reffab, "_s + reserva + u", p.Codmod, p.Cod_Produto AS Cod_produto, "
                "e.PrecoCompra AS Prccom, e.PrecoVenda AS Prcven, e.PrecoVenda, mo.Descor AS Nomcor, p.Codtam AS Tam, "
                "e.PrecoVenda2 AS Precoatacado, e.Codloj, g.Subtrib, "_s
                + joined({firstChars(u"l.Nomlin"_s, 60), firstChars(u"mo.Reffab"_s, 60), firstChars(u"mo.Descor"_s, 30),
                          firstChars(u"p.Codtam"_s, 30), u"'( '"_s})
                + u" || COALESCE(m.Descri, '') || ' )' AS Produto, s.Nomseg AS nomseg, g.Desgrp, p.Icms, "_s + commission
                + u" AS Comissao FROM Linhas l JOIN Modelo mo ON mo.Codlin = l.Codlin JOIN Prodto p ON p.CodMod = mo.Codmod "
                  "LEFT JOIN Marcas m ON m.Codmar = l.Codmar LEFT JOIN Grupos g ON g.Codgrp = l.Codgrp "
                  "LEFT JOIN Segmento s ON s.Codseg = l.Codseg JOIN Estoq e ON e.Codprd = p.Codprd AND e.Codloj = ? WHERE "_s
                + active(u"l.Nomlin"_s) + u" AND "_s + active(u"mo.Reffab"_s) + u" AND "_s + active(u"p.Codtam"_s);
        params << p.Loja << p.Loja;   // the reservation's and the stock row's
        // As in the other shape, a code makes the remaining filters void. It is compared with the
        // internal id and with the bar code, hence the value bound twice.
        if (withCode) {
            inner += u" AND ("_s + codeCondition(d, u"p.Cod_Produto"_s, p.Pv) + u" OR "_s + codeCondition(d, u"p.Codprd"_s, p.Pv)
                     + u')';
            const QString code = isPattern(p.Pv) ? db::likeTyped(p.Pv) : p.Pv;
            params << code << code;
        } else {
            // the line's name through its text index
            if (!matchesAll(p.L))
                inner += u" AND "_s + d.textLike(u"Linhas"_s, u"l"_s, u"Nomlin"_s, p.L, params);
            for (const auto& [expr, pattern] :
                 {std::pair{u"mo.Reffab"_s, p.C}, {u"mo.Descor"_s, p.Cor}, {u"p.Codtam"_s, p.Tam},
                  {u"m.Descri"_s, p.M}, {u"g.Desgrp"_s, p.T}, {u"s.Nomseg"_s, p.CP}})
                inner += condition(expr, pattern);
            if (byPrice) {
                inner += u" AND e.PrecoVenda = ?"_s;
                params << p.PrecoVenda.toDb();
            }
        }
    }
    // Names the columns of the wrapped query, because an alias cannot be used in the WHERE of the
    // SELECT that defines it. With 5 in stock and 5 reserved this gives 0, so the product counts
    // as zero, not as positive.
    const QString available = u"(q.Atual - q.Reserva)"_s;
    QString filter;
    // Only the first flag set is obeyed, in the order negative, zero, positive; with none set
    // there is no filter.
    if (p.Negativos == 1)
        filter = u" WHERE "_s + available + u" < 0"_s;
    else if (p.Zerados == 1)
        filter = u" WHERE "_s + available + u" = 0"_s;
    else if (p.Positivos == 1)
        filter = u" WHERE "_s + available + u" > 0"_s;
    sql += u" SELECT q.*, "_s + available + u" AS Disponivel FROM ("_s + inner + u") q"_s + filter + u" ORDER BY "_s
           + d.ciOrder(u"q.Produto"_s);
    st.sql = sql;
    return st;
}

// Runs the statement, then brings its rows to one shape: exact quantities, a wholesale price
// column and texts cut to the screen widths. Returns the number of rows left in m_qrProduto.
int TdtmProduto::OpenProductSearch(const ProductSearch& p)
{
    QSqlDatabase c = connection();
    const Statement st = ProductSearchStatement(db::Dialect::of(c), p);
    {
        // a search by the name goes through the name's text index, planned
        // once for every name; the others are planned for their values (a
        // plan for any reference reads far more than one for the reference)
        std::optional<db::GenericPlans> once;
        // The object lives only to the end of this block, so the plan setting covers this one
        // fetch and no later statement.
        if (p.Pv.isEmpty() && !matchesAll(p.L))
            once.emplace(c);
        m_qrProduto = db::fetchAll(c, st.sql, st.params);
    }
    // Leaves before the first row is used as the model for the column places below.
    if (m_qrProduto.isEmpty())
        return 0;
    // every row has the statement's columns: their places found once for
    // each statement's text (a search by code keys one text again and again)
    struct Places {
        // Minus one stands for a column the statement does not have.
        int quantityAt[3] = {-1, -1, -1};
        int box = -1, wholesale = -1, wholesaleAt = -1;
        bool plain = false;
        QList<QPair<int, int>> widths;
        int columns = 0;
        int tipo = 0;
        QString driver;
    };
    const QString quantities[] = {u"Atual"_s, u"Reserva"_s, u"Disponivel"_s};
    const auto placesOf = [&](const QSqlRecord& first) {
        Places at;
        at.columns = int(first.count());
        for (int q = 0; q < 3; ++q)
            at.quantityAt[q] = first.indexOf(quantities[q]);
        at.box = first.indexOf(u"qtdcaixa_"_s);
        at.wholesale = first.indexOf(u"precovenda2_"_s);
        // the shape after the wholesale price's columns make way for it
        QSqlRecord shape = first;
        // Only the shape by line carries the two helper columns from which the wholesale price is
        // worked out; the other shape selects Precoatacado directly.
        at.plain = p.Tipo == 0 && at.box >= 0 && at.wholesale >= 0;
        if (at.plain) {
            shape.remove(at.box);
            // Removing one column moves those after it down by one. Here box is at 23 and
            // wholesale at 24, so after the first removal the second one is found at 23.
            shape.remove(at.wholesale > at.box ? at.wholesale - 1 : at.wholesale);
        }
        // Looked up in the reduced shape, since the rows are written only after the helper columns
        // are gone. By line the column does not exist yet, so this is -1 and the price is appended
        // at the end, where it shifts no other place.
        at.wholesaleAt = shape.indexOf(u"Precoatacado"_s);
        // The widths also belong to the reduced shape, because cutTexts runs as the last step on
        // each row. Names the statement lacks are left out.
        for (const auto& [name, width] : {std::pair{u"Codprd"_s, 20}, {u"Codlin"_s, 6}, {u"Und"_s, 6}, {u"Nomlin"_s, 250},
                                          {u"Descri"_s, 30}, {u"Endereco"_s, 200}, {u"Reffab"_s, 60}, {u"Codmod"_s, 10},
                                          {u"Cod_produto"_s, 10}, {u"Nomcor"_s, 50}, {u"Tam"_s, 50}, {u"Codloj"_s, 4},
                                          {u"Produto"_s, 250}, {u"nomseg"_s, 50}, {u"Desgrp"_s, 50}})
            if (const int i = shape.indexOf(name); i >= 0)
                at.widths.append({i, width});
        return at;
    };
    // by the text, for the kind of search and the connection's driver that
    // found them; the texts of a program's searches are few (their values
    // are bound)
    thread_local QHash<QString, Places> known;
    const QString driver = c.driverName();
    auto found = known.constFind(st.sql);
    // The text alone is not enough: a different column count, kind of search or driver makes the
    // stored places unusable, and they are worked out again from the first row.
    if (found == known.constEnd() || found->columns != int(m_qrProduto.first().count()) || found->tipo != p.Tipo
        || found->driver != driver) {
        // Bounds the store: at 64 texts it is emptied and filled anew. The iterator found is no
        // longer valid after that, which is why it is taken again from the insert.
        if (known.size() >= 64)
            known.clear();
        Places at = placesOf(m_qrProduto.first());
        at.tipo = p.Tipo;
        at.driver = driver;
        found = known.insert(st.sql, at);
    }
    // A reference into the hash, good as long as nothing is inserted or cleared, and the loop
    // below does neither.
    const Places& at = *found;
    const int* const quantityAt = at.quantityAt;
    const int box = at.box, wholesale = at.wholesale, wholesaleAt = at.wholesaleAt;
    const bool plain = at.plain;
    const QList<QPair<int, int>>& widths = at.widths;
    for (QSqlRecord& r : m_qrProduto) {
        // quantities and the wholesale price as exact values
        // (a whole number read is the exact amount already)
        for (int q = 0; q < 3; ++q)
            if (quantityAt[q] < 0) {
                // A quantity column the statement did not return is set to zero, so readers of the
                // rows find all three names.
                setRecordValue(r, quantities[q], Money().toDb());
            } else if (const QVariant v = r.value(quantityAt[q]); v.typeId() != QMetaType::LongLong) {
                r.setValue(quantityAt[q], Money::fromDb(v).toDb());
            }
        if (p.Tipo == 0) {
            QVariant price;
            if (plain) {
                // The price is that of a whole box: 12 units at a wholesale price of 3.50 give
                // 42.00. Without a wholesale price the variant stays empty, which is not the same
                // as a price of zero.
                if (const QVariant second = r.value(wholesale); !second.isNull())
                    price = Money::fromDb(r.value(box)).mul(Money::fromDb(second)).toDb();
                // Both helper values have been read by now; removing a column earlier would shift
                // the place of the other.
                r.remove(box);
                r.remove(wholesale > box ? wholesale - 1 : wholesale);
            }
            if (wholesaleAt >= 0) {
                r.setValue(wholesaleAt, price);
            } else {
                QSqlField f(u"Precoatacado"_s, price.metaType());
                f.setValue(price);
                r.append(f);
            }
        }
        cutTexts(r, widths);
    }
    return int(m_qrProduto.size());
}

// Refreshes what depends on the selected product: the line's specifics, the listener, then the
// stock in each store. A row outside the list, as with an empty search, leaves the earlier details
// as they are.
void TdtmProduto::qrProdutoAfterScroll(int row)
{
    if (row < 0 || row >= m_qrProduto.size())
        return;
    const QSqlRecord& r = m_qrProduto.at(row);
    m_qryEspecifica = db::fetchAll(connection(), u"SELECT * FROM especifica WHERE codlin = ?"_s, {r.value(u"Codlin"_s)});
    // The listener is optional. It runs while r still refers into m_qrProduto, so it must not
    // replace that list by searching again.
    if (partsSearchRefresh)
        partsSearchRefresh();
    OpenStockByStore(r.value(u"Cod_produto"_s).toString());
}

int TdtmProduto::OpenClothingSearch(const ClothingSearch& p)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    auto like = [&](const QString& expr) { return d.ciLike(u"COALESCE("_s + expr + u", '')"_s, u"?"_s); };
    // All the pattern conditions are always part of the statement, unlike in
    // ProductSearchStatement, so a caller passes "%" for one it does not want. The values follow
    // the text: bar code, line name, reference, brand. Note that the column named codprd carries
    // the internal id, while the code filter is compared with the bar code.
    m_qrPesqProduto = db::fetchAll(
        c,
        u"SELECT DISTINCT p.Cod_Produto AS codprd, l.Codlin, l.Nomlin AS nomlin, mo.Reffab, mo.Descor, p.Codtam, m.Descri, "
        "p.CodMod AS Codmod, "_s
            + joined({firstChars(u"l.Nomlin"_s, 40), firstChars(u"mo.Reffab"_s, 20), firstChars(u"mo.Descor"_s, 20),
                      firstChars(u"p.Codtam"_s, 10), u"'( '"_s})
            + u" || COALESCE(m.Descri, '') || ')' AS Produto, p.Icms, p.Comissao FROM Linhas l "
              "JOIN Modelo mo ON mo.Codlin = l.Codlin JOIN Prodto p ON p.CodMod = mo.Codmod "
              "LEFT JOIN Marcas m ON m.Codmar = l.Codmar WHERE "_s
            + like(u"p.Codprd"_s) + u" AND "_s + like(u"l.Nomlin"_s) + u" AND "_s + active(u"l.Nomlin"_s) + u" AND "_s
            + like(u"mo.Reffab"_s) + u" AND "_s + like(u"m.Descri"_s)
            + (p.hideInactiveModelsAndSizes ? u" AND "_s + active(u"mo.Reffab"_s) + u" AND "_s + active(u"p.Codtam"_s) : QString())
            + u" ORDER BY "_s + d.ciOrder(u"l.Nomlin"_s) + u", "_s
            + d.ciOrder(u"mo.Reffab"_s) + u", "_s + d.ciOrder(u"mo.Descor"_s) + u", "_s + d.ciOrder(u"p.Codtam"_s) + u", "_s
            + d.ciOrder(u"m.Descri"_s),
        {p.Cod, p.L, p.C, p.M});
    return int(m_qrPesqProduto.size());
}

// Lists a product's retail, wholesale and special prices in one store, each with the lowest price
// allowed. Reservations are not subtracted here: Reserva is fixed at 0 and Disponivel equals the
// stock. The store comes first among the values because its join stands before the WHERE.
int TdtmProduto::OpenProductPrices(const QString& pv, const QString& store)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    m_qrAchaPrd = db::fetchAll(
        c,
        u"SELECT * FROM (SELECT DISTINCT l.Codlin AS codprd, l.Codlin, l.Nomlin AS nomlin, m.Descri, COALESCE(e.Atual, 0) AS Atual, "
        "COALESCE(e.Atual, 0) AS Disponivel, e.Endereco, 0 AS Reserva, p.Codmod, p.Cod_Produto, e.PrecoCompra, "
        "e.PrecoCompra AS prccom, '' AS nomcor, '' AS tam, e.PrecoVenda AS prcven, e.PrecoVenda AS PrecoVarejo, "
        "e.PrecoVenda2 AS PrecoAtacado, e.PrecoVenda3 AS PrecoEspecial, p.DescMaximo AS Descmaximo, p.Promocao AS promocao_, "
        "e.Codloj, g.Subtrib, "_s
            + joined({u"l.Nomlin"_s, u"l.Reffab"_s, u"'('"_s})
            + u" || COALESCE(m.Descri, '') || ')' AS Produto, s.Nomseg, g.Desgrp, p.Icms, s.VlrComissao AS Comissao "
              "FROM Linhas l JOIN Prodto p ON p.Codlin = l.Codlin LEFT JOIN Marcas m ON m.Codmar = l.Codmar "
              "LEFT JOIN Grupos g ON g.Codgrp = l.Codgrp LEFT JOIN Segmento s ON s.Codseg = l.Codseg "
              "LEFT JOIN Estoq e ON e.Codprd = p.Codprd AND e.Codloj = ? WHERE "_s
            + d.ciLike(u"p.Codprd"_s, u"?"_s) + u") q ORDER BY "_s + d.ciOrder(u"q.Produto"_s),
        {store, pv});
    for (QSqlRecord& r : m_qrAchaPrd) {
        const Money retail = Money::fromDb(r.value(u"PrecoVarejo"_s));
        const Money wholesale = Money::fromDb(r.value(u"PrecoAtacado"_s));
        const Money special = Money::fromDb(r.value(u"PrecoEspecial"_s));
        const Money maxDiscount = Money::fromDb(r.value(u"Descmaximo"_s));
        const bool promotion = r.value(u"promocao_"_s).toInt() != 0;
        // The flag is needed only for the calculation. It was read on the line before, so the
        // column can go and does not reach the screen.
        r.remove(r.indexOf(u"promocao_"_s));
        // Retail 100.00 with a maximum discount of 10 gives a lowest price of 90.00. On promotion
        // the floor is the wholesale price itself, with no discount taken off.
        setRecordValue(r, u"PrcMinimoVarejo"_s, (promotion ? wholesale : retail - retail.percent(maxDiscount)).toDb());
        // Wholesale and special prices follow the discount alone; the promotion flag does not
        // touch them.
        setRecordValue(r, u"PrcMinimoAtacado"_s, (wholesale - wholesale.percent(maxDiscount)).toDb());
        setRecordValue(r, u"PrcMinimoEspecial"_s, (special - special.percent(maxDiscount)).toDb());
    }
    return int(m_qrAchaPrd.size());
}

int TdtmProduto::OpenStockGrid(const StockGridFilter& f)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    auto like = [&](const QString& expr) { return d.ciLike(u"COALESCE("_s + expr + u", '')"_s, u"?"_s); };
    // The ranges include both ends, so a quantity from 0 to 0 lists just the products without
    // stock. The joins are all inner ones: a product lacking its model, segment, group or brand is
    // left out. The store is a pattern bound first, as its condition sits in a join ahead of the
    // WHERE.
    m_qrEstoqueGrade = db::fetchAll(
        c,
        u"SELECT e.Codloj, l.Codlin AS codlin, l.Nomlin AS nomlin, m.Descri AS marca, s.Nomseg AS departamento, "
        "g.Desgrp AS setor, e.Reffab, mo.Descor AS cor, p.Codprd AS codprd, e.Codtam AS tamanho, e.PrecoCompra AS compra, "
        "e.PrecoVenda AS venda, e.Atual AS quantidade, p.Dtaatu AS dtaatu FROM Prodto p JOIN Linhas l ON l.Codlin = p.Codlin "
        "JOIN Estoq e ON e.Codprd = p.Codprd AND e.Codloj LIKE ? ESCAPE '\\' JOIN Modelo mo ON mo.Codmod = e.Codmod "
        "JOIN Segmento s ON s.Codseg = l.Codseg JOIN Grupos g ON g.Codgrp = l.Codgrp JOIN Marcas m ON m.Codmar = l.Codmar "
        "WHERE "_s
            + d.ciOrder(u"l.Codlin"_s) + u" BETWEEN ? AND ? AND e.PrecoCompra BETWEEN ? AND ? AND e.PrecoVenda BETWEEN ? AND ? AND "_s
            + like(u"l.Codmar"_s) + u" AND "_s + like(u"g.Desgrp"_s) + u" AND "_s + like(u"s.Nomseg"_s) + u" AND "_s
            + d.ciLike(joined({u"l.Nomlin"_s, u"mo.Reffab"_s, u"m.Descri"_s}), u"?"_s)
            + u" AND e.Atual BETWEEN ? AND ? ORDER BY e.Codloj, "_s + d.ciOrder(u"l.Codlin"_s) + u", "_s
            + d.ciOrder(u"e.Reffab"_s) + u", "_s + d.ciOrder(u"mo.Descor"_s) + u", "_s + d.ciOrder(u"e.Codtam"_s),
        {f.Loja, f.Cod1, f.Cod2, f.Cmp1.toDb(), f.Cmp2.toDb(), f.Vnd1.toDb(), f.Vnd2.toDb(), f.Marca, f.Setor, f.Depto, f.Desc,
         f.Qtd1.toDb(), f.Qtd2.toDb()});
    return int(m_qrEstoqueGrade.size());
}

// ------------------------------------------------------------ stock rows

Money TdtmProduto::ReadStoreStock(const QString& store, const QString& barcode)
{
    // No row and a stock of zero both give zero; IsProductStockedInStore tells them apart. The row
    // read stays in m_qry.
    m_qry = db::fetchAll(connection(), u"SELECT Atual FROM Estoq WHERE Codloj = ? AND Codprd = ?"_s, {store, barcode});
    return m_qry.isEmpty() ? Money() : Money::fromDb(m_qry.first().value(0));
}

bool TdtmProduto::IsProductStockedInStore(const QString& store, const QString& barcode)
{
    return db::scalar(connection(), u"SELECT COUNT(*) FROM Estoq WHERE Codloj = ? AND Codprd = ?"_s, {store, barcode}).toLongLong()
           > 0;
}

namespace {
// Puts 1 January 1950 in place of a missing or unreadable date, so callers receive a valid date
// they can compare. It also means that a product never moved looks like a very old one.
QDate storedDateOr1950(const QVariant& v)
{
    const QDate d = v.isNull() ? QDate() : db::toDate(v);
    return d.isValid() ? d : QDate(1950, 1, 1);
}
} // namespace

QDate TdtmProduto::GetLastEntryDate(const QString& store, const QString& barcode)
{
    return storedDateOr1950(db::scalar(connection(), u"SELECT Dt_ent FROM Estoq WHERE Codloj = ? AND Codprd = ?"_s, {store, barcode}));
}

QDate TdtmProduto::GetLastExitDate(const QString& store, const QString& barcode)
{
    return storedDateOr1950(db::scalar(connection(), u"SELECT Dt_sai FROM Estoq WHERE Codloj = ? AND Codprd = ?"_s, {store, barcode}));
}

QString TdtmProduto::GetStockLocation(const QString& store, const QString& barcode)
{
    return textOrEmpty(db::scalar(connection(), u"SELECT Endereco FROM Estoq WHERE Codloj = ? AND Codprd = ?"_s, {store, barcode}));
}

// Sums over the stores the pattern names. A database error is swallowed and answered with zero, so
// zero may mean no stock or a failed read.
Money TdtmProduto::GetStockQuantity(const QString& storePattern, const QString& barcode)
{
    try {
        return Money::fromDb(
            db::scalar(connection(), u"SELECT SUM(Atual) FROM Estoq WHERE Codloj LIKE ? ESCAPE '\\' AND Codprd = ?"_s, {storePattern, barcode}));
    } catch (const db::Error&) {
        return Money();
    }
}

// Saves the stock settings and prices of a product, in one store or in those a pattern names. It
// updates the rows that exist, or inserts a single one when there are none, then logs a price
// change and marks the product as changed, all in one transaction.
void TdtmProduto::SaveStoreStockRecord(const StockRecord& r)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    db::Transaction t(c);
    // Locks the rows before the old prices are taken from them, so that no other workstation can
    // change them before the commit.
    const QList<QSqlRecord> rows = db::fetchAll(
        c, u"SELECT PrecoVenda, PrecoVenda2 FROM Estoq WHERE Cod_Produto = ? AND Codloj LIKE ? ESCAPE '\\' ORDER BY Codloj"_s + d.forUpdate(),
        {r.productId, r.storePattern});
    // The old prices are those of the lowest store code the pattern reaches; they decide below
    // whether a change is logged. Without a row they count as zero.
    const Money oldRetail = rows.isEmpty() ? Money() : Money::fromDb(rows.first().value(0));
    const Money oldWholesale = rows.isEmpty() ? Money() : Money::fromDb(rows.first().value(1));
    // An empty location means leave it alone: the column then does not appear in the statement and
    // the stored value survives.
    const bool withLocation = !r.location.isEmpty();
    if (!rows.isEmpty()) {
        // The current quantity is not among the columns, so saving prices or limits never alters
        // the stock. The optional location must stay between the prices and the WHERE values, in
        // the text and in the list alike.
        db::exec(c,
                 u"UPDATE Estoq SET Codprd = ?, Codlin = ?, Codtam = ?, Codcor = ?, Minimo = ?, Maximo = ?, PrecoCompra = ?, "
                 "Margem = ?, PrecoVenda = ?, PrecoVenda2 = ?"_s
                     + (withLocation ? u", Endereco = ?"_s : QString()) + u" WHERE Cod_Produto = ? AND Codloj LIKE ? ESCAPE '\\'"_s,
                 QVariantList{r.barcode, r.line, r.size, r.colour, r.minimum.toDb(), r.maximum.toDb(), r.purchasePrice.toDb(),
                              r.margin.toDb(), r.salePrice.toDb(), r.wholesalePrice.toDb()}
                     + (withLocation ? QVariantList{r.location} : QVariantList{})
                     + QVariantList{r.productId, r.storePattern});
    } else {
        // a new row needs one store: a pattern never becomes a store code
        if (r.storePattern.trimmed().isEmpty() || isPattern(r.storePattern) || r.storePattern.size() > 2)
            throw ProductError(u"Informe a loja do estoque do produto: "_s + r.storePattern);
        // A new row starts with a quantity of 0, which only stock movements should change. An
        // empty model is stored as null and not as an empty text.
        db::exec(c,
                 u"INSERT INTO Estoq (Codloj, Cod_Produto, Atual, Codprd, Codlin, Codmod, Codtam, Codcor, Minimo, Maximo, PrecoCompra, "
                 "Margem, PrecoVenda, PrecoVenda2"_s
                     + (withLocation ? u", Endereco"_s : QString()) + u") VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?"_s
                     + (withLocation ? u", ?"_s : QString()) + u')',
                 QVariantList{r.storePattern, r.productId, r.barcode, r.line,
                              r.model.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(r.model), r.size, r.colour,
                              r.minimum.toDb(),
                              r.maximum.toDb(), r.purchasePrice.toDb(), r.margin.toDb(), r.salePrice.toDb(),
                              r.wholesalePrice.toDb()}
                     + (withLocation ? QVariantList{r.location} : QVariantList{}));
    }
    // For a new row the old prices are zero, so any price other than zero is logged as a change
    // from 0.
    if (r.salePrice != oldRetail || r.wholesalePrice != oldWholesale)
        LogPriceChange(r.storePattern, r.productId, r.barcode, r.line, r.model, r.responsible, oldRetail, r.salePrice,
                       oldWholesale, r.wholesalePrice);
    // Done even when the prices stay the same, as other fields of the row may have changed.
    db::exec(c, u"UPDATE Prodto SET Dtaatu = "_s + d.currentDateTime() + u" WHERE Codprd = ?"_s, {r.barcode});
    t.commit();
}

void TdtmProduto::LogPriceChange(const QString& store, const QString& productId, const QString& barcode, const QString& line,
                                 const QString& model, const QString& responsible, Money oldRetailPrice, Money newRetailPrice,
                                 Money oldWholesalePrice, Money newWholesalePrice)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    db::Transaction t(c);
    QStringList stores;
    // A pattern becomes one log row for each store it matches; a plain code becomes a single row.
    // A pattern that matches no company logs nothing.
    if (isPattern(store)) {
        // one row for each company whose store the pattern names
        for (const QSqlRecord& r : db::fetchAll(c, u"SELECT substr(Codemp, 3) FROM Empresas WHERE substr(Codemp, 3) LIKE ? ESCAPE '\\' ORDER BY Codemp"_s,
                                                {store}))
            stores << r.value(0).toString();
    } else {
        stores << store.left(2);
    }
    // Read once, so all the rows of one change carry the same time.
    const QDateTime now = db::toDateTime(db::scalar(c, u"SELECT "_s + d.currentDateTime()));
    db::Prepared insert(c, u"INSERT INTO tbProdutoPrecoAlterado (Data, idLoja, idLinha, idModelo, idProduto, CodBarra, "
                           "PrecoVendaAnterior, PrecoVenda, PrecoVenda2Anterior, PrecoVenda2, Responsavel) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    // Texts are cut to fixed widths before they are bound, so an over-long name is shortened in
    // the log.
    for (const QString& s : stores)
        insert.exec({now, s.left(4), line.left(6), model.left(6), productId.left(10), barcode.left(20), oldRetailPrice.toDb(),
                     newRetailPrice.toDb(), oldWholesalePrice.toDb(), newWholesalePrice.toDb(), responsible.left(30)});
    t.commit();
}

void TdtmProduto::CopyStockToNewStore(const QString& store)
{
    // The target has to be one real store code of at most two characters, since it is written into
    // the new rows as it stands.
    if (store.trimmed().isEmpty() || isPattern(store) || store.size() > 2)
        throw ProductError(u"Loja inválida: "_s + store);
    QSqlDatabase c = connection();
    db::Transaction t(c);
    // the first company in code order is the catalogue's store
    const QVariant first = db::scalar(c, u"SELECT substr(Codemp, 3, 2) FROM Empresas ORDER BY Codemp LIMIT 1"_s);
    // With no company at all, or when the new store is itself the first one, there is nothing to
    // copy. Leaving without a commit is fine as nothing has been written.
    if (first.isNull() || first.toString() == store)
        return;
    // One text serves both the INSERT and the SELECT, which keeps the two column orders equal.
    // Codloj and Atual are left out because they get values of their own: the new store and 0.
    static const QString columns =
        u"Codprd, Cod_Produto, Codlin, Codtam, Codcor, Reffab, Codmod, Codfab, Codmar, Codseg, Codgrp, Dt_ent, Dt_sai, "
        "Minimo, Maximo, PrecoCompra, Margem, PrecoVenda, Margem2, PrecoVenda2, Desconto2, Comissao2, Margem3, PrecoVenda3, "
        "Desconto3, Comissao3, Margem4, PrecoVenda4, Desconto4, Comissao4, Reserva, Comissao, Desconto, PrecoAtacado, Face, "
        "Pedido, Inativo, AtivoCompra, AtivoBalanco, AtivoVenda, PAquisicao, PCusto, PVenda, Endereco, QtdDiasVenc"_s;
    // Products the new store already has are skipped, so a second run adds only the missing ones
    // and keeps existing prices and quantities. The values are the new store, the store copied
    // from, and the new store again for the test.
    db::exec(c,
             u"INSERT INTO Estoq (Codloj, Atual, "_s + columns + u") SELECT ?, 0, "_s + columns
                 + u" FROM Estoq e WHERE e.Codloj = ? AND NOT EXISTS (SELECT 1 FROM Estoq x WHERE x.Codloj = ? AND x.Codprd = e.Codprd)"_s,
             {store, first, store});
    t.commit();
}

void TdtmProduto::SetLinePrices(const QString& storePattern, const QString& line, Money purchasePrice, Money retailMargin,
                                Money retailPrice, Money wholesaleMargin, Money wholesalePrice)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    // An empty pattern means every store.
    const QString pattern = storePattern.isEmpty() ? u"%%"_s : storePattern;
    db::Transaction t(c);
    // Marks all the products of the line as changed, whichever stores the pattern selects. The
    // price log is not written here; SaveStoreStockRecord does that.
    db::exec(c, u"UPDATE Prodto SET Dtaatu = "_s + d.currentDateTime() + u" WHERE Codlin = ?"_s, {line});
    db::exec(c,
             u"UPDATE Estoq SET PrecoCompra = ?, Margem = ?, PrecoVenda = ?, Margem2 = ?, PrecoVenda2 = ? "
             "WHERE Codlin = ? AND Codloj LIKE ? ESCAPE '\\'"_s,
             {purchasePrice.toDb(), retailMargin.toDb(), retailPrice.toDb(), wholesaleMargin.toDb(), wholesalePrice.toDb(), line,
              pattern});
    t.commit();
}

// Compares with a half-open range instead of equality, so a stored time of day does not matter:
// for 10 March it covers 10 March 00:00 up to, but not including, 11 March 00:00. Because
// TakeStockSnapshot skips zero quantities, a store without stock still answers false after its
// snapshot.
bool TdtmProduto::HasStockSnapshot(const QString& store, const QDate& date)
{
    Tconexao& c = m_nucleo.conexao();
    const QVariant v = c.QueryFieldVariant(
        QStringLiteral("select codprd from tbInventarioEstoque where codloj = ? and data >= ? and data < ? LIMIT 1"),
        QStringLiteral("codprd"), {store, dayStart(date), dayStart(date.addDays(1))});
    return v.isValid() && !v.isNull();
}

// Uses the core's connection; the other form lets a caller supply one.
void TdtmProduto::TakeStockSnapshot(const QString& store, const QDate& date)
{
    TakeStockSnapshot(connection(), store, date);
}

void TdtmProduto::TakeStockSnapshot(QSqlDatabase d, const QString& store, const QDate& date)
{
    db::Transaction t(d);
    // one workstation of the store at a time: the next one, let in once
    // the first has committed, finds the day's rows and adds none (without
    // the lock it would meet them in the key and fail its start-up)
    counters::lock(d, u"tbInventarioEstoque"_s, store);
    // This covers the null margins of all stores, not just of the one being copied, and changes
    // the stock rows themselves.
    db::exec(d, QStringLiteral("update Estoq set margem = 0 where margem is null"));
    // Copies the store's rows with a quantity other than zero, negatives included. The test for an
    // existing row goes product by product, so a repeated call on the same day adds what is
    // missing and leaves earlier quantities untouched.
    db::exec(d,
             QStringLiteral("insert into tbInventarioEstoque (codloj, codprd, data, qtd, precocompra, margem, precovenda, "
                            "codlin, codfab, codmar, codseg, codgrp, codmod, reffab) "
                            "select e.codloj, e.codprd, ?, e.atual, coalesce(e.precocompra, 0), coalesce(e.margem, 0), "
                            "coalesce(e.precovenda, 0), e.codlin, e.codfab, e.codmar, e.codseg, e.codgrp, e.codmod, e.reffab "
                            "from Estoq e where e.codloj = ? and e.atual <> 0 and not exists (select 1 from tbInventarioEstoque i "
                            "where i.codprd = e.codprd and i.codloj = e.codloj and i.data >= ? and i.data < ?)"),
             {dayStart(date), store, dayStart(date), dayStart(date.addDays(1))});
    t.commit();
}

// Adds up the traces of a store in four tables; zero means it has none in them. The snapshot table
// is keyed by store and the others by company, so "0001" is cut to "01" for the first alone.
int TdtmProduto::CountStoreStockHistory(const QString& companyCode)
{
    return int(db::scalar(connection(),
                          u"SELECT (SELECT COUNT(*) FROM tbInventarioEstoque WHERE Codloj = substr(?, 3, 2)) "
                          "+ (SELECT COUNT(*) FROM tbInventario02 WHERE CODEMP = ?) + (SELECT COUNT(*) FROM tbPedidos01 WHERE CODEMP = ?) "
                          "+ (SELECT COUNT(*) FROM tbMovEstoq WHERE CODEMP = ?)"_s,
                          {companyCode, companyCode, companyCode, companyCode})
                   .toLongLong());
}

void TdtmProduto::PostStockMovement(const StockPosting& p)
{
    // The keys are the parameter names of the database routine, so they change only together with
    // it. Terminal, computer and address are taken from this workstation and not from the posting,
    // so a caller cannot set them.
    const QVariantMap params{
        {u"idLoja"_s, p.store},
        {u"idOrigem"_s, p.origin},
        {u"idDestino"_s, p.destination},
        {u"idDoc"_s, p.documentNumber},
        {u"nmDoc"_s, p.documentName},
        {u"tpOperacao"_s, p.operation},
        {u"dtDoc"_s, p.documentDate},
        {u"tpDoc"_s, p.documentKind},
        {u"AjustarPreco"_s, p.adjustPrices},
        {u"AlterarPrecoTodasLojas"_s, p.changePricesInAllStores},
        {u"nmResponsavel"_s, p.responsible},
        {u"StatusEntrega"_s, p.deliveryStatus},
        {u"nmAplicativo"_s, p.application},
        {u"Terminal"_s, m_nucleo.parametro().GetTerminal()},
        {u"Computador"_s, nucleo::GetWorkstationName()},
        {u"IP"_s, m_nucleo.GetIpAddress()},
        {u"Padrao"_s, padraoConfigWin() ? 1 : 0},
    };
    // Opens no transaction here; a caller that needs the posting to stand or fall with other
    // writes has to provide one around the call.
    m_nucleo.conexao().CallProcedure(u"spMovimentaEstoque"_s, params);
}
