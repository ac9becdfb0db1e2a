/*
 * Gives the product screens their data: it registers named datasets, passes stock and document
 * work on to TdtmProduto, and runs small lookups on the product tables itself. Handing out a new
 * line code and renaming an existing one both take the counter "Linhas", which keeps the two from
 * settling on the same code at once. A rename rewrites the code wherever it is stored inside a
 * single transaction. The sale's operation type is read from the work record of the current sale.
 */
#include "backoffice/stock/products/TdmProdutos.h"

#include "core/Counters.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TextRoutines.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The price table of one store: the store's stock rows with their product's
// line, model, brand, supplier, sector and department.
QString priceTableSql(const db::Dialect& d)
{
    // The COALESCE matters because the joined tables may have no match: NULL LIKE '%' is not true,
    // so without it a product lacking a brand or supplier would drop out even when that filter is
    // left open.
    auto like = [&](const QString& expr, const QString& param) {
        return d.ciLike(u"COALESCE("_s + expr + u", '')"_s, u":"_s + param);
    };
    // Estoq is an inner join, so a product with no stock row in :LOJA is not listed, while a
    // missing model, line, brand, supplier, sector or department only leaves its columns null.
    // Lines whose name begins with '*' are left out.
    return u"SELECT p.CodMod AS CODMOD, l.Nomlin AS NOMLIN, l.Und, m.Descri AS DESCRI, f.Razsoc, p.Codprd AS CODPRD, "
           "p.Cod_Produto AS COD_PRODUTO, p.Codtam AS CODTAM, mo.Descor AS DESCOR, g.Desgrp AS DESGRP, s.Nomseg AS NOMSEG, "
           "mo.Reffab AS REFFAB, l.ObsLinha AS OBSLINHA, p.Icms AS ICMS, e.PrecoVenda, e.PrecoVenda2, e.PrecoVenda3, "
           "e.PrecoVenda4, e.PrecoCompra, e.Atual FROM Prodto p JOIN Estoq e ON e.Codprd = p.Codprd AND e.Codloj = :LOJA "
           "LEFT JOIN Modelo mo ON mo.Codmod = p.CodMod LEFT JOIN Linhas l ON l.Codlin = p.Codlin "
           "LEFT JOIN Marcas m ON m.Codmar = l.Codmar LEFT JOIN Fornecedor f ON f.Codforn = m.Codforn "
           "LEFT JOIN Grupos g ON g.Codgrp = l.Codgrp LEFT JOIN Segmento s ON s.Codseg = l.Codseg WHERE "_s
           + like(u"l.Nomlin"_s, u"LINHA"_s) + u" AND "_s + like(u"mo.Reffab"_s, u"Reffab"_s) + u" AND "_s
           + like(u"s.Nomseg"_s, u"Depto"_s) + u" AND "_s + like(u"g.Desgrp"_s, u"GRUPO"_s) + u" AND "_s
           + like(u"m.Descri"_s, u"MARCA"_s) + u" AND "_s + like(u"f.Razsoc"_s, u"RAZSOCI"_s)
           + u" AND substr(COALESCE(l.Nomlin, ''), 1, 1) <> '*' ORDER BY "_s + d.ciOrder(u"g.Desgrp"_s) + u", "_s
           + d.ciOrder(u"l.Nomlin"_s) + u", "_s + d.ciOrder(u"l.Reffab"_s) + u", p.Codprd, "_s + d.ciOrder(u"f.Razsoc"_s)
           + u", "_s + d.ciOrder(u"mo.Descor"_s) + u", "_s + d.ciOrder(u"p.Codtam"_s);
}

} // namespace

TdmProdutos::TdmProdutos(TNucleo& nucleo, TdtmProduto& produto, QObject* parent)
    : DataModule(u"dmProdutos"_s, parent), m_nucleo(nucleo), m_produto(produto)
{
    const QString main = mainConnection();
    add(Dataset::procedure(u"sp_Itens_Estoque"_s, main, u"Sp_Itens_Estoque"_s));
    add(Dataset::procedure(u"Sp_Itens_Estoque_Vestrane"_s, main, u"Sp_Itens_Estoque_Vestrane"_s));
    add(Dataset::procedure(u"sp_Itens_Inventario"_s, main, u"Sp_Itens_Inventario"_s));
    add(Dataset::procedure(u"sp_Itens_InvRes"_s, main, u"Sp_Itens_Inventario_Resumido"_s));
    // Takes the function rather than finished text, because the SQL depends on the dialect.
    add(Dataset(u"qrTabela_Preco"_s, main, priceTableSql));
}

QSqlDatabase TdmProdutos::connection() const
{
    return m_nucleo.conexao().GetAdoConnection();
}

int TdmProdutos::OpenProductWithStock(const QString& code, const QString& store)
{
    return m_produto.LookupProductInStore(code, store);
}

const QList<QSqlRecord>& TdmProdutos::qry() const
{
    return m_produto.qry();
}

int TdmProdutos::NextDocumentItemNumber(const DocKey& k)
{
    return m_produto.NextItemNumber(k);
}

// Works on a copy, so the caller's item is unchanged. Any orderPrice it carried is replaced by the
// cost price.
void TdmProdutos::AddDocumentItem(const DocKey& k, const TdtmProduto::DocumentItem& item)
{
    TdtmProduto::DocumentItem line = item;
    line.orderPrice = item.costPrice;
    m_produto.AddDocumentItem(k, line);
}

Money TdmProdutos::GetStoreStock(const QString& store, const QString& barcode)
{
    return m_produto.ReadStoreStock(store, barcode);
}

// A failed read ends here: the caller gets a default Money instead of an exception and cannot tell
// the two cases apart.
Money TdmProdutos::GetDocumentItemQuantity(const DocKey& k, const QString& barcode)
{
    try {
        return m_produto.GetDocumentProductQuantity(k, barcode);
    } catch (const std::exception&) {
        return Money();
    }
}

// Joins line name, reference, material, colour and size with spaces, as in "CAMISA R10 ALGODAO
// AZUL M". An unknown bar code gives an empty string.
QString TdmProdutos::OpenModelSizeList(const QString& barcode)
{
    const auto row = db::fetchOne(connection(),
                                  u"SELECT l.Nomlin, mo.Reffab, mo.DesMaterial, mo.Descor, p.Codtam FROM Prodto p "
                                  "JOIN Modelo mo ON mo.Codmod = p.CodMod JOIN Linhas l ON l.Codlin = mo.Codlin "
                                  "WHERE p.Codprd = ?"_s,
                                  {barcode});
    if (!row)
        return QString();
    QStringList parts;
    for (int i = 0; i < 5; ++i) {
        // One null column empties the whole text, whereas a column that is merely blank still
        // takes its place between the spaces.
        if (row->isNull(i))
            return QString();
        parts << row->value(i).toString();
    }
    return parts.join(u' ');
}

// A leading '*' in the size marks the product as inactive. An unknown bar code also gives false,
// so this does not prove that the product exists.
bool TdmProdutos::IsBarcodeInactive(const QString& barcode)
{
    const auto row = db::fetchOne(connection(), u"SELECT Codtam FROM Prodto WHERE Codprd = ?"_s, {barcode});
    return row && row->value(0).toString().startsWith(u'*');
}

bool TdmProdutos::ProductCodeExists(const QString& barcode)
{
    return db::fetchOne(connection(), u"SELECT 1 FROM Prodto WHERE Codprd = ?"_s, {barcode}).has_value();
}

bool TdmProdutos::ProductIdExists(const QString& productId)
{
    return db::fetchOne(connection(), u"SELECT 1 FROM Prodto WHERE Cod_Produto = ?"_s, {productId}).has_value();
}

QString TdmProdutos::GetProductLineCode(const QString& code)
{
    // the bar code first, then the internal code, each through its index
    for (const char* column : {"Codprd", "Cod_Produto"}) {
        // Several products can share a Cod_Produto; ordering by Codprd makes the one picked the
        // same each time. The column name comes from the fixed pair above, and the code itself is
        // bound as a value.
        const auto row = db::fetchOne(connection(), u"SELECT Codlin FROM Prodto WHERE "_s + QLatin1StringView(column)
                                                        + u" = ? ORDER BY Codprd LIMIT 1"_s,
                                      {code});
        // The first row found decides, even if its Codlin is null; the second column is tried only
        // when the first finds no row.
        if (row)
            return row->value(0).toString();
    }
    return QString();
}

int TdmProdutos::NextLineCode()
{
    return NextLineCode(connection());
}

int TdmProdutos::NextLineCode(QSqlDatabase db)
{
    // under the lock of the counter "Linhas": a caller that writes the line
    // takes it inside its own transaction and holds it until its commit (a
    // caller that only shows the code lets it go at once). The counter keeps
    // codes handed out before their line is written (the XML importer's).
    const db::Dialect d = db::Dialect::of(db);
    db::Transaction t(db);
    const qint64 reserved = counters::lock(db, u"Linhas"_s);
    // Codes are text, so they are compared as integers: as text, "99" would rank above "100". An
    // empty table counts as 0.
    const qint64 highest = db::scalar(db, u"SELECT COALESCE(MAX("_s + d.digitsAsInteger(u"Codlin"_s) + u"), 0) FROM Linhas"_s).toLongLong();
    t.commit();
    // With 120 reserved and 118 the highest written, the next is 121; with 130 written, it is 131.
    // The larger one wins, so neither a reserved code nor a written one is handed out again.
    return int(std::max(reserved, highest) + 1);
}

// Code "1234" is padded to "200000001234", whose EAN check digit is 6, giving "2000000012346". The
// code should be a number of at most ten digits: the width pads but never cuts, and text that is
// not a number converts to 0.
QString TdmProdutos::InternalBarcode(const QString& code)
{
    const QString twelve = u"20"_s + QStringLiteral("%1").arg(code.trimmed().toLongLong(), 10, 10, QLatin1Char('0'));
    return twelve + textroutines::ComputeEanCheckDigit(twelve);
}

// The checks on the text alone come before the transaction, so a bad entry never takes the lock.
// From there on, an exception leaves before the commit.
void TdmProdutos::RenameLineCode(const QString& oldCode, const QString& newCode)
{
    const QString from = oldCode.trimmed();
    const QString to = newCode.trimmed();
    if (to.isEmpty())
        throw ProductError(u"Informe o novo código."_s);
    if (to.size() > 6)
        throw ProductError(u"O código tem no máximo 6 caracteres: "_s + to);
    if (to == from)
        throw ProductError(u"O novo código é igual ao atual: "_s + to);
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    db::Transaction t(c);
    // the register's new codes are taken under the same counter
    counters::lock(c, u"Linhas"_s);
    // Where the dialect supports it, the line's row is locked as well, so no other session changes
    // it during the rename.
    if (!db::fetchOne(c, u"SELECT Codlin FROM Linhas WHERE Codlin = ?"_s + d.forUpdate(), {from}))
        throw ProductError(u"Linha não encontrada: "_s + from);
    // The new code must also be free as an internal code, since the replacement below writes it
    // into Cod_Produto too.
    if (db::fetchOne(c, u"SELECT 1 FROM Linhas WHERE Codlin = ?"_s, {to}) || ProductIdExists(to))
        throw ProductError(u"CÓDIGO JÁ CADASTRADO. VOCÊ DE INFORMAR OUTRO CÓDIGO"_s);
    // the bar codes of the line's products that follow the code, read while
    // the products are still found under the old line
    QList<QPair<QString, QString>> barcodes;
    for (const QSqlRecord& r : db::fetchAll(c, u"SELECT Codprd FROM Prodto WHERE Codlin = ?"_s, {from})) {
        const QString codprd = r.value(0).toString();
        // Renaming "1234" to "1300" turns bar code "1234" into "1300" and "2000000012346" into
        // "2000000013008". Any other bar code, such as a manufacturer's, stays as it is.
        if (codprd == from)
            barcodes.append({codprd, to});
        else if (codprd.startsWith(u"20"_s) && codprd == InternalBarcode(from))
            barcodes.append({codprd, InternalBarcode(to)});
    }
    // every column that keeps the line's code (or the model's or the
    // internal code, which a plain product shares with its line)
    static const QList<QPair<const char*, const char*>> columns = {
        {"Linhas", "Codlin"},          {"Modelo", "Codlin"},         {"Modelo", "Codmod"},
        {"Prodto", "Codlin"},          {"Prodto", "CodMod"},         {"Prodto", "Cod_Produto"},
        {"Estoq", "Codlin"},           {"Estoq", "Codmod"},          {"Estoq", "Cod_Produto"},
        {"Iteven", "CODLIN"},          {"Iteven", "Codmod"},         {"Iteven", "codigopadrao"},
        {"Orc2", "codlin"},            {"Orc2", "codigopadrao"},     {"tbInventario02", "CODLIN"},
        {"tbInventario02", "CODMOD"},  {"tbInventario02", "Cod_Produto"}, {"tbInventarioEstoque", "Codlin"},
        {"tbFiscalEstoque", "Codlin"}, {"tbNFCeItem", "Codlin"},     {"especifica", "codlin"},
        {"LinhasKit", "Cod_Produto"},  {"LinhasKit", "idProduto"},   {"LinhasKit", "idInsumo"},
        {"tbLoteProduto", "CodigoProduto"}, {"tbCampanhaItens", "idProduto"}, {"tbMovEstoq", "Cod_Produto"},
    };
    TdtmProduto::ReplaceInColumns(c, columns, from, to);
    // Codprd is not in the column list above, so the bar codes need this separate step.
    for (const auto& [was, becomes] : barcodes)
        m_produto.ChangeProductCode(was, becomes);
    t.commit();
}

// The reference leads into the current sale's record, so ask again rather than keep it when the
// sale may change.
const SaleWorkRecord& TdmProdutos::sp_Temp_() const
{
    return currentSale().WorkRecord;
}

// A blank kind, spaces included, counts as a sale, "S"; anything else is returned trimmed. The
// product searches pass the result to ChecaCodigo.
QString TdmProdutos::SaleOperationType() const
{
    const QString kind = sp_Temp_().tipoNatureza.trimmed();
    return kind.isEmpty() ? u"S"_s : kind;
}
