/*
 * Supplies the products list with the clothing edition's queries and changes, working by product
 * line instead of by single product. InstallProductListHooks connects these functions to the
 * shared list and to its dialog of inactive products. A leading "*" in a line's name, a product's
 * size or a model's reference marks it as inactive: the queries filter on it, and ReactivateRow
 * takes it off. The changing functions write their data and a system log entry inside one
 * transaction, so the log agrees with what was saved.
 */
#include "clothing/LineList.h"

#include "backoffice/catalogue/ProductLookups.h"
#include "backoffice/stock/ProductError.h"
#include "backoffice/stock/products/TdmProdutos.h"
#include "clothing/ClothingCatalogue.h"
#include "clothing/TDmProd.h"
#include "core/Prompt.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TWinini.h"
#include "core/TdtmSistema.h"
#include "core/Tparametro.h"

using namespace Qt::StringLiterals;

namespace clothinglist {

namespace {

// The range boxes' upper end, 9,999,999.99. A range reaching it counts as having no upper limit.
const Money kRangeTop = Money::fromCents(999999999);

// A range of 0 to 9,999,999.99 adds no condition, while 1 to 9,999,999.99 or 0 to 50 does. A
// negative lower end alone does not count as a restriction.
bool rangeInUse(Money low, Money high)
{
    return low.isPositive() || high < kRangeTop;
}

// The names refer to the alias q, so the text fits the outer query of LineRows alone. Name and
// brand settle ties on unit and price; an unlisted column falls back to the line's code.
QString orderOf(const db::Dialect& d, int column)
{
    const QString name = d.ciOrder(u"q.Nomlin"_s), brand = d.ciOrder(u"q.Descri"_s);
    switch (column) {
    case 2: return name + u", "_s + brand;
    case 3: return u"q.Und, "_s + name + u", "_s + brand;
    case 4: return u"q.PrecoCompra, "_s + name + u", "_s + brand;
    case 5: return u"q.PrecoVenda, "_s + name + u", "_s + brand;
    case 6: return u"q.Atual"_s;
    case 7: return u"q.Icms"_s;
    default: return u"q.Codlin"_s;
    }
}

// The list filter's text conditions shared by the list and its report by
// grade: brand, sector and department from their start, the description as
// the parameter says.
void textConditions(TNucleo& nucleo, const db::Dialect& d, const ProductList::Criteria& c, QStringList& where, QVariantList& params)
{
    const bool fromStart = nucleo.parametro().GetGeralPesquisarProdutoDescricaoInicial();
    // Adds a condition and its value together, or neither when the box is empty. Values bind by
    // position, so the caller must already have added those for earlier question marks and add
    // later ones afterwards. The aliases M, G, S and L have to exist in the caller's query.
    const auto like = [&](const QString& expr, const QString& value, const QString& p) {
        if (value.isEmpty())
            return;
        where << d.ciLike(expr, u"?"_s);
        params << p;
    };
    like(u"M.Descri"_s, c.brand, db::likeStartsWith(c.brand));
    like(u"G.Desgrp"_s, c.group, db::likeStartsWith(c.group));
    like(u"S.Nomseg"_s, c.segment, db::likeStartsWith(c.segment));
    // Name and brand are searched as one text, so a search may run from the end of the name into
    // the brand. COALESCE keeps a missing brand from turning the whole text into null.
    like(u"(COALESCE(L.Nomlin, '') || ' ' || COALESCE(M.Descri, ''))"_s, c.description,
         fromStart ? db::likeStartsWith(c.description) : db::likeContains(c.description));
    like(u"L.ObsLinha"_s, c.observation, fromStart ? db::likeStartsWith(c.observation) : db::likeContains(c.observation));
}

// (price - purchase) / purchase x 100 at two decimals; 0 without a purchase price
Money marginOf(Money price, Money purchase)
{
    if (!purchase.isPositive())
        return Money();
    // A price of 15 over a purchase of 10 gives 5 x 100 / 10 = 50.00.
    return (price - purchase).mul(Money::fromUnits(100)).div(purchase).round2();
}

} // namespace

// Returns one row per line, with its stock rows added up for the quantity and the highest prices
// shown. The values are collected in the order in which their question marks appear in the text:
// store in the join, codes and texts in WHERE, ranges in HAVING.
QList<QSqlRecord> LineRows(TNucleo& nucleo, const ProductList::Criteria& c, int sortColumn)
{
    QSqlDatabase db = nucleo.conexao().GetAdoConnection();
    const db::Dialect d = db::Dialect::of(db);
    const QString store = c.store.trimmed().isEmpty() ? u"%%"_s : c.store.trimmed();
    QVariantList params{store, c.cod1, c.cod2};
    QStringList where{u"L.Codlin BETWEEN ? AND ?"_s};
    textConditions(nucleo, d, c, where, params);
    if (!c.showInactive)
        where << u"L.Nomlin NOT LIKE '*%'"_s;
    // a line without a stock row in the stores stays in the list
    QStringList having;
    // Ranges on grouped figures belong in HAVING, since they do not exist yet when WHERE is
    // applied. The second half of the condition lets through lines whose sum is null.
    if (rangeInUse(c.qtd1, c.qtd2)) {
        having << u"(SUM(E.Atual) BETWEEN ? AND ? OR COUNT(E.Codprd) = 0)"_s;
        params << c.qtd1.toDb() << c.qtd2.toDb();
    }
    if (rangeInUse(c.cmp1, c.cmp2)) {
        having << u"(MIN(E.PrecoCompra) BETWEEN ? AND ? OR MIN(E.PrecoCompra) IS NULL)"_s;
        params << c.cmp1.toDb() << c.cmp2.toDb();
    }
    if (rangeInUse(c.vnd1, c.vnd2)) {
        having << u"(MIN(E.PrecoVenda) BETWEEN ? AND ? OR MIN(E.PrecoVenda) IS NULL)"_s;
        params << c.vnd1.toDb() << c.vnd2.toDb();
    }
    // The store condition sits in the join, not in WHERE, where it would drop the lines without
    // stock rows that the outer join keeps. The enclosing query lets the ordering use the column
    // names given inside.
    const QString sql =
        u"SELECT * FROM (SELECT L.Codlin AS Codlin, L.Nomlin AS Nomlin, '' AS Apresentacao, L.ObsLinha AS ObsLinha, L.Und AS Und, "
        "'' AS Cod_Produto, 17 AS Icms, L.Codlin AS Codprd, SUM(E.Atual) AS Atual, MAX(E.PrecoCompra) AS PrecoCompra, "
        "MAX(E.PrecoVenda) AS PrecoVenda, MAX(E.PrecoVenda2) AS PrecoVenda2, M.Descri AS Descri, L.Nomlin AS Produto, "
        "'' AS Codloj, F.Razsoc AS Fabricante "
        "FROM Linhas L LEFT JOIN Estoq E ON E.Codlin = L.Codlin AND E.Codloj LIKE ? ESCAPE '\\' "
        "LEFT JOIN Marcas M ON M.Codmar = L.Codmar LEFT JOIN Fornecedor F ON F.Codforn = M.Codforn "
        "LEFT JOIN Grupos G ON G.Codgrp = L.Codgrp LEFT JOIN Segmento S ON S.Codseg = L.Codseg WHERE "_s
        + where.join(u" AND "_s) + u" GROUP BY L.Codlin, L.Nomlin, L.ObsLinha, L.Und, M.Descri, F.Razsoc"_s
        + (having.isEmpty() ? QString() : u" HAVING "_s + having.join(u" AND "_s)) + u") q ORDER BY "_s + orderOf(d, sortColumn);
    return db::fetchAll(db, sql, params);
}

// Returns one row per stock record, so the ranges test that record's quantity and prices instead
// of a line's sums. It starts from the stock table, which leaves out lines without stock rows, and
// it skips inactive lines, models and sizes whatever the list's own setting for inactive ones.
QList<QSqlRecord> StockByGradeRows(TNucleo& nucleo, const ProductList::Criteria& c)
{
    QSqlDatabase db = nucleo.conexao().GetAdoConnection();
    const db::Dialect d = db::Dialect::of(db);
    const QString store = c.store.trimmed().isEmpty() ? u"%%"_s : c.store.trimmed();
    QVariantList params{store, c.cod1, c.cod2};
    // COALESCE keeps products without a model reference or size: a null compared with NOT LIKE is
    // neither true nor false, and the row would drop out.
    QStringList where{u"E.Codloj LIKE ? ESCAPE '\\'"_s, u"L.Codlin BETWEEN ? AND ?"_s, u"L.Nomlin NOT LIKE '*%'"_s,
                      u"COALESCE(M2.Reffab, '') NOT LIKE '*%'"_s, u"COALESCE(P.Codtam, '') NOT LIKE '*%'"_s};
    textConditions(nucleo, d, c, where, params);
    const auto range = [&](const QString& column, Money low, Money high) {
        if (!rangeInUse(low, high))
            return;
        where << column + u" BETWEEN ? AND ?"_s;
        params << low.toDb() << high.toDb();
    };
    range(u"E.Atual"_s, c.qtd1, c.qtd2);
    range(u"E.PrecoCompra"_s, c.cmp1, c.cmp2);
    range(u"E.PrecoVenda"_s, c.vnd1, c.vnd2);
    // Line and store come first in the ordering because StockByGradeDocument in
    // clothing/GradeReports.cpp opens a new group whenever either changes.
    return db::fetchAll(
        db, u"SELECT L.Codlin, L.Nomlin, E.Codloj, M.Descri, G.Desgrp, S.Nomseg, M2.Reffab, M2.Descor, E.Codprd, P.Codtam, "
            "E.PrecoCompra, E.PrecoVenda, E.Atual, P.Dtaatu FROM Estoq E JOIN Prodto P ON P.Codprd = E.Codprd "
            "JOIN Linhas L ON L.Codlin = P.Codlin LEFT JOIN Modelo M2 ON M2.Codmod = P.CodMod "
            "LEFT JOIN Marcas M ON M.Codmar = L.Codmar LEFT JOIN Grupos G ON G.Codgrp = L.Codgrp "
            "LEFT JOIN Segmento S ON S.Codseg = L.Codseg WHERE "_s
            + where.join(u" AND "_s) + u" ORDER BY L.Codlin, E.Codloj, "_s + d.ciOrder(u"M2.Reffab"_s) + u", P.Cod_Produto"_s,
        params);
}

// Saves a line's prices and passes them on to the stock records of its sizes. The missing store is
// reported by an exception before the transaction starts, so nothing is written then. The two
// texts go to the log as typed; the amounts saved come from the prices structure.
void SaveLinePrices(TNucleo& nucleo, const QString& line, const LinePrices& p, const QString& purchaseText,
                    const QString& retailText, bool allStores, const QString& system, const QString& user)
{
    QSqlDatabase db = nucleo.conexao().GetAdoConnection();
    TdtmProduto produto(nucleo);
    const QString store = allStores ? QString() : nucleo.parametro().GetIdEstoqueAcabado().trimmed();
    // one store needs the workstation's: an empty one would reach every store
    if (!allStores && store.isEmpty())
        throw ProductError(u"Informe a loja do estoque do computador (idEstoqueAcabado)."_s);
    db::Transaction t(db);
    produto.SetLinePrices(store, line, p.purchase, p.retailMargin, p.retail, p.wholesaleMargin, p.wholesale);
    TdtmSistema(nucleo).WriteSystemLog(db, system, user, u"Alterando Preço Linha:"_s + line + u";"_s + purchaseText + u";"_s + retailText);
    // each size's stock record: in every store only the rows there are, in
    // the workstation's store one for every size
    const QList<QSqlRecord> sizes = db::fetchAll(
        db, u"SELECT Cod_Produto, Codprd, Codtam, CodMod FROM Prodto WHERE Codlin = ? ORDER BY Cod_Produto"_s, {line});
    // With three sizes held in two stores, saving for all stores writes six records; saving for
    // one store writes three, including any that store did not have yet.
    for (const QSqlRecord& s : sizes) {
        const QString id = s.value(0).toString();
        const QList<QSqlRecord> rows =
            allStores ? db::fetchAll(db, u"SELECT Codloj, Minimo, Maximo FROM Estoq WHERE Cod_Produto = ? ORDER BY Codloj"_s, {id})
                      : db::fetchAll(db, u"SELECT Codloj, Minimo, Maximo FROM Estoq WHERE Cod_Produto = ? AND Codloj = ?"_s, {id, store});
        QList<QSqlRecord> targets = rows;
        // An empty record stands in for the missing stock row so the loop below runs once. Its
        // store is then taken from the workstation, not from the record.
        if (!allStores && rows.isEmpty()) {
            QSqlRecord none;
            targets << none;
        }
        for (const QSqlRecord& r : targets) {
            TdtmProduto::StockRecord rec;
            rec.storePattern = allStores ? r.value(0).toString() : store;
            rec.productId = id;
            rec.barcode = s.value(1).toString();
            rec.size = s.value(2).toString();
            rec.model = s.value(3).toString();
            rec.line = line;
            rec.colour = u"0000"_s;
            rec.responsible = user;
            // The limits already stored are read and handed back, because the record is saved as a
            // whole and changing a price must not lose them.
            rec.minimum = Money::fromDb(r.value(u"Minimo"_s));
            rec.maximum = Money::fromDb(r.value(u"Maximo"_s));
            rec.purchasePrice = p.purchase;
            rec.margin = p.retailMargin;
            rec.salePrice = p.retail;
            rec.wholesalePrice = p.wholesale;
            produto.SaveStoreStockRecord(rec);
        }
    }
    t.commit();
}

// Works from the quantity in the list row without querying again. Anything other than zero blocks
// the change, so a negative balance does too. Returns false when blocked or declined, and true
// once the mark and its log entry are committed.
bool InactivateLine(TNucleo& nucleo, const QSqlRecord& row, const QString& system, const QString& user)
{
    if (!Money::fromDb(row.value(u"Atual"_s)).isZero()) {
        prompts::info(u"Impossível Inativar. Existe Estoque Para Esta Linha!"_s);
        return false;
    }
    if (!prompts::confirm(u"Deseja realmente Inativar esta Linha"_s, u"Atenção"_s, false))
        return false;
    const QString line = row.value(u"Codlin"_s).toString();
    QSqlDatabase db = nucleo.conexao().GetAdoConnection();
    db::Transaction t(db);
    TdtmProduto(nucleo).MarkLineInactive(line);
    TdtmSistema(nucleo).WriteSystemLog(db, system, user, u"Inativando Linha: "_s + line + u" - "_s + row.value(u"Nomlin"_s).toString());
    t.commit();
    return true;
}

namespace {
// Bundles the objects the catalogue needs. Members are built in the order they are declared, and
// the catalogue receives references to the others, so it has to stay last.
struct CatalogueOf {
    explicit CatalogueOf(TNucleo& nucleo) : produto(nucleo), log(nucleo), catalogue(nucleo, produto, dmProd, log) {}
    TdtmProduto produto;
    TDmProd dmProd;
    TdtmSistema log;
    ClothingCatalogue catalogue;
};
} // namespace

// An empty result means the code is blank or has no stock rows. A code that passes this test gets
// a text in any case: the full name, the parts found, or the code itself.
QString BarcodeLabel(TNucleo& nucleo, const QString& barcode)
{
    const QString code = barcode.trimmed();
    CatalogueOf c(nucleo);
    if (code.isEmpty() || !c.catalogue.BarcodeHasStockRows(code))
        return QString();
    const QString full = TdmProdutos(nucleo, c.produto).OpenModelSizeList(code);
    if (!full.isEmpty())
        return full;
    // a model without material (or a product without model) is named by
    // the parts it has, so its size can still be chosen
    const auto row = db::fetchOne(nucleo.conexao().GetAdoConnection(),
                                  u"SELECT l.Nomlin, mo.Reffab, mo.DesMaterial, mo.Descor, p.Codtam FROM Prodto p "
                                  "LEFT JOIN Modelo mo ON mo.Codmod = p.CodMod LEFT JOIN Linhas l ON l.Codlin = p.Codlin WHERE p.Codprd = ?"_s,
                                  {code});
    // Blank parts are left out: line "Camisa", reference "R10", no material, colour "Azul" and
    // size "P" give "Camisa R10 Azul P".
    QStringList parts;
    if (row)
        for (int i = 0; i < row->count(); ++i)
            if (!row->value(i).toString().trimmed().isEmpty())
                parts << row->value(i).toString().trimmed();
    return parts.isEmpty() ? code : parts.join(u' ');
}

bool InactivateBarcode(TNucleo& nucleo, const QString& barcode, const QString& system, const QString& user)
{
    const QString code = barcode.trimmed();
    CatalogueOf c(nucleo);
    // An already inactive code stops here, so it is not marked or logged a second time.
    if (TdmProdutos(nucleo, c.produto).IsBarcodeInactive(code)) {
        prompts::cancelBox(Prompt::Icon::Warning, u"O código de barra já está inativado no cadastro atual."_s);
        return false;
    }
    QSqlDatabase db = nucleo.conexao().GetAdoConnection();
    {
        // The inner block ends the transaction before the message appears, so the database is not
        // held while the user reads it.
        db::Transaction t(db);
        c.catalogue.MarkSizeInactive(code);
        c.log.WriteSystemLog(db, system, user, u"Realizando inativação de produto por código de barra: "_s + code);
        t.commit();
    }
    prompts::cancelBox(Prompt::Icon::Warning, u"Código de Barra Inativado com Sucesso no Cadastro Atual."_s);
    return true;
}

// Refuses a new code that already has stock rows, before anything is written. Both codes are
// trimmed in the check, the change and the log, so stray blanks do not become part of a code.
bool ChangeBarcode(TNucleo& nucleo, const QString& oldCode, const QString& newCode, const QString& system, const QString& user)
{
    CatalogueOf c(nucleo);
    if (c.catalogue.BarcodeHasStockRows(newCode.trimmed())) {
        prompts::cancelBox(Prompt::Icon::Warning, u"O código de barra informado já existe em nosso cadastro"_s);
        return false;
    }
    QSqlDatabase db = nucleo.conexao().GetAdoConnection();
    db::Transaction t(db);
    c.produto.ChangeProductCode(oldCode.trimmed(), newCode.trimmed());
    c.log.WriteSystemLog(db, system, user, u"Realizando troca de código: "_s + oldCode.trimmed() + u" por "_s + newCode.trimmed());
    t.commit();
    return true;
}

// Gathers inactive lines, products and models into one list. The column Tipo names the source
// table, and the code column holds that table's own key; ReactivateRow needs both to find the
// record again, so the three literals must match the ones it compares.
QList<QSqlRecord> InactiveRows(TNucleo& nucleo, const QString& codePattern, const QString& namePattern, QString& total)
{
    QSqlDatabase db = nucleo.conexao().GetAdoConnection();
    const db::Dialect d = db::Dialect::of(db);
    const QString sql =
        u"SELECT * FROM (SELECT l.Codlin AS codlin, l.Nomlin AS nomlin, 'Linhas' AS Tipo FROM Linhas l WHERE l.Nomlin LIKE '*%' "
        "UNION ALL SELECT p.Cod_Produto, COALESCE(l.Nomlin, '') || ' ' || COALESCE(p.Codtam, ''), 'Prodto' FROM Prodto p "
        "LEFT JOIN Linhas l ON l.Codlin = p.Codlin WHERE p.Codtam LIKE '*%' "
        "UNION ALL SELECT m.Codmod, COALESCE(l.Nomlin, '') || ' ' || COALESCE(m.Reffab, ''), 'Modelo' FROM Modelo m "
        "LEFT JOIN Linhas l ON l.Codlin = m.Codlin WHERE m.Reffab LIKE '*%') q WHERE "_s
        + d.ciLike(u"q.nomlin"_s, u"?"_s) + u" AND "_s + d.ciLike(u"q.codlin"_s, u"?"_s) + u" ORDER BY "_s + d.ciOrder(u"q.nomlin"_s);
    // The name comes first here, although the function takes the code first, because the query
    // tests the name before the code.
    const QList<QSqlRecord> rows = db::fetchAll(db, sql, {namePattern, codePattern});
    // The total ignores the two patterns, so it stays the same while the user narrows the list.
    const qlonglong count =
        db::scalar(db, u"SELECT (SELECT COUNT(*) FROM Linhas WHERE Nomlin LIKE '*%') + (SELECT COUNT(*) FROM Prodto WHERE Codtam LIKE '*%') "
                       "+ (SELECT COUNT(*) FROM Prodto p JOIN Modelo m ON m.Codmod = p.CodMod WHERE m.Reffab LIKE '*%')"_s)
            .toLongLong();
    QString mask = u"####0"_s;
    const int decimals = nucleo.winini().ini().readInt(u"Prevenda"_s, u"Decimal"_s, 0);
    // A setting of 2 turns the mask into "####0.00"; 0 leaves a whole number.
    if (decimals > 0)
        mask += u'.' + QString(decimals, u'0');
    total = u"Total: "_s + Money::fromUnits(count).format(mask);
    return rows;
}

// Expects a row from InactiveRows. The update drops the first character, so "*Camisa" becomes
// "Camisa", and it does so without testing for the star; the record must therefore still be
// marked. A row of another kind returns false before the database is touched.
bool ReactivateRow(TNucleo& nucleo, const QSqlRecord& row, const QString& system, const QString& user)
{
    const QString kind = row.value(u"Tipo"_s).toString(), code = row.value(u"codlin"_s).toString().trimmed();
    QString sql;
    if (kind == u"Linhas"_s)
        sql = u"UPDATE Linhas SET Nomlin = substr(Nomlin, 2, 60) WHERE Codlin = ?"_s;
    else if (kind == u"Prodto"_s)
        sql = u"UPDATE Prodto SET Codtam = substr(Codtam, 2, 30) WHERE Cod_Produto = ?"_s;
    else if (kind == u"Modelo"_s)
        sql = u"UPDATE Modelo SET Reffab = substr(Reffab, 2, 30) WHERE Codmod = ?"_s;
    else
        return false;
    QSqlDatabase db = nucleo.conexao().GetAdoConnection();
    {
        db::Transaction t(db);
        db::exec(db, sql, {code});
        TdtmSistema(nucleo).WriteSystemLog(db, system, user, u"Realizando ativação do produto na lista de inativos: "_s + code);
        t.commit();
    }
    prompts::info(code + u"\r\n \r\nCadastro Reativado com Sucesso !!!"_s);
    return true;
}

// Fills the shared hook objects, replacing what was set there before. The hooks for inactive
// products keep a reference to the given nucleo, which must outlive them; those of the list
// receive theirs with each call.
void InstallProductListHooks(TNucleo& nucleo)
{
    lookups::InactiveProducts::EditionHooks& inactive = lookups::InactiveProducts::edition();
    inactive.list = [&nucleo](const QString& code, const QString& name, QString& total) { return InactiveRows(nucleo, code, name, total); };
    inactive.patterns = [](const QString& code, const QString& name, QString& codePattern, QString& namePattern) {
        codePattern = db::likeContains(code.trimmed());
        namePattern = db::likeContains(name.trimmed());
    };
    inactive.reactivate = [&nucleo](const QSqlRecord& row, const QString& system, const QString& user) {
        return ReactivateRow(nucleo, row, system, user);
    };
    ProductList::EditionHooks& h = ProductList::edition();
    h.query = [](TNucleo& nucleo, const ProductList::Criteria& c, int sortColumn) { return LineRows(nucleo, c, sortColumn); };
    h.savePrices = [](TNucleo& nucleo, const QSqlRecord& row, const ProductList::PricePanel& panel, const QString& system,
                      const QString& user) {
        // Blank or unreadable text counts as zero instead of stopping the save.
        const auto number = [](const QString& text) {
            const std::optional<Money> m = Money::parse(text.trimmed());
            return m ? *m : Money();
        };
        LinePrices p;
        p.purchase = number(panel.cost);
        p.retail = number(panel.retail);
        const bool wholesale = nucleo.parametro().GetAtivaAtacado();
        // With wholesale switched off, the wholesale price and margin simply follow retail, so
        // both stay filled.
        p.wholesale = wholesale ? number(panel.wholesale) : p.retail;
        // A typed retail price decides the margin: purchase 10 and retail 15 give 50. With the
        // retail box empty, the typed margin is passed on instead.
        p.retailMargin = panel.retail.trimmed().isEmpty() ? number(panel.margin) : marginOf(p.retail, p.purchase);
        p.wholesaleMargin = wholesale && !panel.wholesale.trimmed().isEmpty() ? marginOf(p.wholesale, p.purchase) : p.retailMargin;
        SaveLinePrices(nucleo, row.value(u"Codlin"_s).toString(), p, panel.cost, panel.retail, panel.allStores, system, user);
    };
}

} // namespace clothinglist
