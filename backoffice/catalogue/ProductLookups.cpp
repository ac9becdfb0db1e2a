/*
 * Runs the queries behind the catalogue's lookup windows and leaves the results in the fields of
 * each object for the window to read. A new search replaces the previous rows, and totals are
 * worked out again from what was just loaded. StorePrices, ProductSheet, LineSearch and NcmList
 * query the database directly. InactiveProducts goes through TdtmProduto or through the edition
 * hooks, and is the one that also changes data, reloading its list after a line is reactivated.
 */
#include "backoffice/catalogue/ProductLookups.h"

#include "backoffice/catalogue/CatalogueSupport.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"

#include <QMap>

using namespace Qt::StringLiterals;

namespace lookups {

namespace {

QSqlDatabase connection(TNucleo& n)
{
    return n.conexao().GetAdoConnection();
}

} // namespace

// Loads the stock rows of a line twice: rows has the few columns for the list, detail has all
// columns of stock and product. A line with several product codes in a store gives several rows
// for that store.
void StorePrices::Ativa_Lista_Estoque(TNucleo& nucleo, const QString& line)
{
    // Stores match a company by the third and fourth characters of its code, so "0001" belongs to
    // store "01". MIN keeps the subquery to a single name when several companies share those two
    // characters.
    rows = db::fetchAll(connection(nucleo),
                        u"SELECT e.Codloj, (SELECT MIN(em.Nomfan) FROM Empresas em WHERE substr(em.Codemp, 3, 2) = e.Codloj) AS Loja, "
                        "e.PrecoCompra, e.PrecoVenda, e.Atual, e.Codprd, e.Cod_Produto FROM Estoq e "
                        "WHERE e.Codlin = ? ORDER BY e.Codloj"_s,
                        {line});
    detail = db::fetchAll(connection(nucleo),
                          u"SELECT e.*, p.* FROM Estoq e LEFT JOIN Prodto p ON p.Codprd = e.Codprd WHERE e.Codlin = ? ORDER BY e.Codloj"_s,
                          {line});
    totalStock = Money();
    for (const QSqlRecord& r : rows)
        totalStock += Money::fromDb(r.value(u"Atual"_s));
}

// In mode 1 the code is a product's Codprd and each stock row is listed by itself. Any other mode
// takes it as a line code and merges the line's products into one row per store.
void StorePrices::ListStoreStock(TNucleo& nucleo, int mode, const QString& code)
{
    QSqlDatabase c = connection(nucleo);
    const QString store = u"(SELECT MIN(em.Nomfan) FROM Empresas em WHERE substr(em.Codemp, 3, 2) = e.Codloj)"_s;
    if (mode == 1) {
        rows = db::fetchAll(c,
                            u"SELECT e.Codloj, "_s + store
                                + u" AS Loja, e.PrecoCompra, e.PrecoVenda, e.Margem, e.Atual, e.Codprd, e.Cod_Produto FROM Estoq e "
                                  "WHERE e.Codprd = ? ORDER BY e.Codloj"_s,
                            {code});
        detail = db::fetchAll(c, u"SELECT e.*, p.* FROM Estoq e LEFT JOIN Prodto p ON p.Codprd = e.Codprd WHERE e.Codprd = ? "
                                 "ORDER BY e.Codloj"_s,
                              {code});
    } else {
        rows = db::fetchAll(c,
                            u"SELECT e.Codloj, "_s + store
                                + u" AS Loja, MAX(e.PrecoCompra) AS PrecoCompra, MAX(e.PrecoVenda) AS PrecoVenda, MAX(e.Margem) AS Margem, "
                                  "SUM(e.Atual) AS Atual FROM Estoq e WHERE e.Codlin = ? GROUP BY e.Codloj ORDER BY e.Codloj"_s,
                            {code});
        // The extra sort by Codprd decides which product represents a store in detail: the one
        // with the lowest code.
        const Rows all = db::fetchAll(c, u"SELECT e.*, p.* FROM Estoq e LEFT JOIN Prodto p ON p.Codprd = e.Codprd WHERE e.Codlin = ? "
                                         "ORDER BY e.Codloj, e.Codprd"_s,
                                      {code});
        detail.clear();
        // Gives detail one record per listed store, in the same order, so an index into rows also
        // fits detail. If store 01 has two products at 10.00 and 12.00, its row shows 12.00, and
        // the first product's record is kept with that price written over its own.
        for (const QSqlRecord& r : rows)
            for (const QSqlRecord& d : all)
                if (d.value(u"Codloj"_s).toString() == r.value(u"Codloj"_s).toString()) {
                    // the store's prices as listed, over its first row
                    QSqlRecord first = d;
                    for (const QString& f : {u"PrecoCompra"_s, u"PrecoVenda"_s, u"Margem"_s})
                        first.setValue(first.indexOf(f), r.value(f));
                    detail << first;
                    break;
                }
    }
    totalStock = Money();
    // A NULL stock counts as zero in the total.
    for (const QSqlRecord& r : rows)
        totalStock += r.isNull(u"Atual"_s) ? Money() : Money::fromDb(r.value(u"Atual"_s));
}

// Shared by all InactiveProducts objects in the process; a hook left empty means the shared
// behaviour below is used.
InactiveProducts::EditionHooks& InactiveProducts::edition()
{
    static EditionHooks hooks;
    return hooks;
}

// Inactive lines carry an asterisk before their name, so "*%" as the name pattern stands for all
// of them. The edition's list fills the total text itself; otherwise it is made here from the
// count.
void InactiveProducts::AtivaListaInativos(TdtmProduto& produto, const QString& codePattern, const QString& namePattern)
{
    if (edition().list) {
        // the edition starts from every code and name
        const bool start = codePattern == u"%%"_s && namePattern == u"*%"_s;
        rows = edition().list(codePattern, start ? u"%%"_s : namePattern, total);
        return;
    }
    // The call fills the query that qryInativos returns, so it has to come first.
    const int n = produto.OpenInactiveLines(codePattern, namePattern);
    rows = produto.qryInativos();
    total = u"Total: "_s + Money::fromUnits(n).format(u"###,###,##0");
}

void InactiveProducts::Filter(TdtmProduto& produto, const QString& code, const QString& name)
{
    // Both hooks are needed here, since the edition builds its own patterns from the typed texts
    // before it lists.
    if (edition().list && edition().patterns) {
        QString codePattern, namePattern;
        edition().patterns(code, name, codePattern, namePattern);
        rows = edition().list(codePattern, namePattern, total);
        return;
    }
    // The asterisk goes in front of the finished pattern: typing CAM finds names stored as
    // "*CAM...", which the user sees as beginning with CAM.
    AtivaListaInativos(produto, db::likeContains(code.trimmed()), u"*"_s + db::likeStartsWith(name.trimmed()));
}

// Reloads the full list after success, so a filter typed before is dropped and the row index
// passed in no longer applies. A refused confirmation or a false from the edition leaves the rows
// as they are.
bool InactiveProducts::Reactivate(TNucleo& nucleo, TdtmProduto& produto, int row, const QString& system, const QString& user)
{
    if (row < 0 || row >= rows.size())
        return false;
    if (!prompts::confirm(u"Tem certeza de Ativar novamente este Cadastro ?"_s, u"Confirmar"_s, false))
        return false;
    if (edition().reactivate) {
        if (!edition().reactivate(rows.at(row), system, user))
            return false;
        AtivaListaInativos(produto, u"%%"_s, u"*%"_s);
        return true;
    }
    // Field names in a QSqlRecord are found regardless of case, so the lower-case names work. Both
    // values are taken out now because the message and the log need them after the line has
    // changed.
    const QString code = rows.at(row).value(u"codlin"_s).toString().trimmed();
    const QString name = rows.at(row).value(u"nomlin"_s).toString().trimmed();
    produto.ReactivateLine(code);
    prompts::info(code + u" - "_s + name + u"\r\n\r\nCadastro Reativado com Sucesso !!!"_s);
    TdtmSistema(nucleo).WriteSystemLog(system, user, u"Reativou Linha: "_s + code);
    AtivaListaInativos(produto, u"%%"_s, u"*%"_s);
    return true;
}

// Fills the whole sheet for one line: title, sales by month, latest purchases and stock by store.
// The object is first reset to an empty sheet, because lists and totals are only added to below
// and would otherwise grow with each line shown.
void ProductSheet::Ativa_Listas(TNucleo& nucleo, const QString& line)
{
    QSqlDatabase db = connection(nucleo);
    *this = ProductSheet();
    // A line can have several models; the one with the lowest Codmod supplies the reference in the
    // title.
    const auto head = db::fetchOne(db, u"SELECT l.Nomlin, m.Reffab FROM Linhas l LEFT JOIN Modelo m ON m.Codlin = l.Codlin "
                                       "WHERE l.Codlin = ? ORDER BY m.Codmod LIMIT 1"_s,
                                   {line});
    if (head)
        product = head->value(0).toString().trimmed() + u" - "_s + head->value(1).toString().trimmed();

    // sales by month, computed here so both engines group alike
    QMap<QPair<int, int>, QPair<Month, int>> months;
    // Only notes with Status 1 and Cupom 1 count as sales here, and a NULL Cancelado is read as
    // not cancelled.
    for (const QSqlRecord& r :
         db::fetchAll(db,
                      u"SELECT i.DTASAI, i.PRCVEN, i.Quanti FROM Iteven i JOIN Notven n ON n.Codloj = i.Codloj AND "
                      "n.Numnfi = i.Numnfi AND n.Status = i.Status AND n.Dtanfi = i.DTASAI "
                      "WHERE i.CODLIN = ? AND n.Status = 1 AND COALESCE(n.Cancelado, 0) = 0 AND n.Cupom = 1"_s,
                      {line})) {
        const QDate day = db::toDate(r.value(0));
        // The first sale of a month creates its entry with a count of 0; later ones add to the
        // same entry through these references.
        auto& [m, count] = months[{day.year(), day.month()}];
        m.year = day.year();
        m.month = day.month();
        const Money price = Money::fromDb(r.value(1)), quantity = Money::fromDb(r.value(2));
        // Each sale weighs the same whatever its quantity: 1 unit at 10 and 9 units at 20 give an
        // average of (10 + 20) / 2 = 15, while the month's total is 190.
        m.averagePrice += price;   // the sum until divided below
        m.quantity += quantity;
        m.total += quantity.mul(price);
        ++count;
    }
    // The map is sorted by year and month, so walking back from its end lists the newest month
    // first and stops after twelve. Months without sales have no entry, so the twelve can reach
    // back further than a year.
    for (auto it = months.end(); it != months.begin() && sales.size() < 12;) {
        --it;
        Month m = it.value().first;
        // The count is at least 1, since an entry exists only because a sale was added to it.
        m.averagePrice = m.averagePrice.divInt(it.value().second);
        sales << m;
        // Quantities are rounded to whole units month by month before they are added, so 2.5 and
        // 2.5 come to 6. The totals cover the listed months only.
        salesQuantity += m.quantity.rounded(0, Money::Rounding::HalfAwayFromZero);
        salesTotal += m.total;
    }

    // Purchases are the notes with Status 3, the twelve newest first. The values are read by
    // position, so the SELECT list and the Purchase fields below must keep the same order.
    for (const QSqlRecord& r :
         db::fetchAll(db,
                      u"SELECT d.Nomfan, i.DTASAI, i.prccus, i.PrecoAquisicao, i.Quanti, i.PrecoTotal, i.PRCVEN "
                      "FROM Iteven i JOIN Notven n ON n.Codloj = i.Codloj AND n.Numnfi = i.Numnfi AND n.Status = i.Status "
                      "AND n.Dtanfi = i.DTASAI LEFT JOIN tbDistribuidor d ON d.Codforn = n.Codcli "
                      "WHERE i.CODLIN = ? AND n.Status = 3 AND COALESCE(n.Cancelado, 0) = 0 AND n.Cupom = 1 "
                      "ORDER BY i.DTASAI DESC LIMIT 12"_s,
                      {line})) {
        Purchase p{r.value(0).toString().trimmed(), db::toDateTime(r.value(1)), Money::fromDb(r.value(2)),
                   Money::fromDb(r.value(3)), Money::fromDb(r.value(4)), Money::fromDb(r.value(5)), Money::fromDb(r.value(6))};
        purchases << p;
        purchasesQuantity += p.quantity.rounded(0, Money::Rounding::HalfAwayFromZero);
        purchasesTotal += p.total;
    }
    // The first purchase is the newest because of the descending sort. Without any purchase these
    // texts stay empty; with a cost of 40 and a sale price of 50 the margin reads 25.
    if (!purchases.isEmpty()) {
        const Purchase& last = purchases.first();
        supplier = u"FORNECEDOR: "_s + last.supplier;
        cost = u"CUSTO: "_s + last.cost.format(u"###,###,##0.00");
        acquisition = u"AQUISIÇÃO: "_s + last.acquisition.format(u"###,###,##0.00");
        salePrice = u"VENDA: "_s + last.salePrice.format(u"###,###,##0.00");
        margin = u"MARGEM: "_s + catalogue::marginOf(last.cost, last.salePrice).format(u"##0.00");
    }

    // Adds up all products of the line in each store, so a store appears once, and stockTotal is
    // the sum of those rows.
    for (const QSqlRecord& r :
         db::fetchAll(db,
                      u"SELECT e.Codloj, (SELECT MIN(em.Nomfan) FROM Empresas em WHERE substr(em.Codemp, 3, 2) = e.Codloj), "
                      "SUM(e.Atual) FROM Estoq e WHERE e.Codlin = ? GROUP BY e.Codloj ORDER BY e.Codloj"_s,
                      {line})) {
        stock << Stock{r.value(0).toString(), r.value(1).toString().trimmed(), Money::fromDb(r.value(2))};
        stockTotal += stock.last().quantity;
    }
}

// Finds active lines by code and by the beginning of their name, with stock and prices of the
// workstation's store. Lines without a stock row there are still listed, with a stock of 0.
// Returns the number of rows.
int LineSearch::Busca(TNucleo& nucleo, const QString& code, const QString& name)
{
    QSqlDatabase db = connection(nucleo);
    const db::Dialect d = db::Dialect::of(db);
    // the code as typed, its wildcards kept; the name as it stands, through
    // the lines' text index
    QVariantList params{nucleo.GetStoreCode(), db::likeTyped(code.trimmed()) + u"%"_s, db::likeTyped(code.trimmed())};
    const QString byName = d.textLike(u"Linhas"_s, u"l"_s, u"Nomlin"_s, db::likeStartsWith(name.trimmed()), params);
    rows = db::fetchAll(
        db,
        u"SELECT DISTINCT l.Codlin, l.Codlin AS codprd, l.Nomlin, l.Nomlin AS Produto, m.Descri, "
        "COALESCE(e.Atual, 0) AS Estoque, COALESCE(e.Atual, 0) AS Disponivel, e.Endereco, p.CodMod, p.Cod_Produto, "
        "e.PrecoCompra, e.PrecoVenda, e.PrecoVenda2, e.Codloj, s.Nomseg, g.Desgrp, p.Icms, s.VlrComissao AS Comissao "
        "FROM Linhas l JOIN Prodto p ON p.Codlin = l.Codlin LEFT JOIN Marcas m ON m.Codmar = l.Codmar "
        "LEFT JOIN Grupos g ON g.Codgrp = l.Codgrp LEFT JOIN Segmento s ON s.Codseg = l.Codseg "
        "LEFT JOIN Estoq e ON e.Codprd = l.Codprd AND e.Codloj = ? "
        "WHERE ("_s + d.like(u"l.Codlin"_s, u"?"_s) + u" OR "_s + d.like(u"l.Codprd"_s, u"?"_s) + u") AND "_s
            + byName + u" AND l.Nomlin NOT LIKE '*%' ORDER BY l.Nomlin"_s,
        params);
    // A new search cancels the earlier choice, so a closed window cannot hand back a product from
    // the previous rows.
    chosen = false;
    selected.clear();
    return int(rows.size());
}

// Keeps the product's Cod_Produto, not the line code. A row outside the list changes nothing, so
// chosen stays false if no valid row was picked since the search.
void LineSearch::Choose(int row)
{
    if (row < 0 || row >= rows.size())
        return;
    selected = rows.at(row).value(u"Cod_Produto"_s).toString().trimmed();
    chosen = true;
}

// Both texts may appear anywhere in their column, and an empty one sets no limit on it. The
// description is bound before the code, in the order of the SQL and not of the parameters.
int NcmList::Ativa_Lista_NCM(TNucleo& nucleo, const QString& code, const QString& description)
{
    QSqlDatabase db = connection(nucleo);
    const db::Dialect d = db::Dialect::of(db);
    rows = db::fetchAll(db,
                        u"SELECT NCM, descricao AS Descricao FROM tbFiscalNCM WHERE "_s + d.ciLike(u"descricao"_s, u"?"_s)
                            + u" AND "_s + d.like(u"NCM"_s, u"?"_s) + u" ORDER BY NCM"_s,
                        {db::likeContains(description.trimmed()), db::likeContains(code.trimmed())});
    return int(rows.size());
}

} // namespace lookups
