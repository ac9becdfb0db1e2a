/*
 * Answers the code and quantity questions of the product screens and changes a line's code
 * wherever it is stored. The queries each stand alone and read the database anew. RenameLineCode
 * works in one transaction and in a fixed order: it checks the codes, collects the line's bar
 * codes, moves the line columns of the tables, and then replaces the bar codes that followed the
 * old line code.
 */
#include "backoffice/stock/TdmProdutos.h"

#include "backoffice/stock/ProductError.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

using namespace Qt::StringLiterals;

TdmProdutos::TdmProdutos(TNucleo& nucleo) : m_nucleo(nucleo) {}

QSqlDatabase TdmProdutos::connection() const { return m_nucleo.conexao().GetAdoConnection(); }

// Compares the codes as numbers, so "10" ranks above "9", which a text comparison would reverse.
// The number is not reserved: two callers asking before either saves get the same one.
int TdmProdutos::NextLineCode()
{
    try {
        QSqlDatabase c = connection();
        const QVariant top = db::scalar(c, u"SELECT MAX("_s + db::Dialect::of(c).digitsAsInteger(u"Codlin"_s) + u") FROM Linhas"_s);
        return top.isNull() ? 1 : int(top.toLongLong() + 1);
    } catch (const std::exception&) {
        // A query that fails gives 1, the same answer as an empty table.
        return 1;
    }
}

bool TdmProdutos::ProductCodeExists(const QString& barcode)
{
    return db::scalar(connection(), u"SELECT COUNT(*) FROM Prodto WHERE Codprd = ?"_s, {barcode}).toLongLong() > 0;
}

bool TdmProdutos::ProductIdExists(const QString& productId)
{
    return db::scalar(connection(), u"SELECT COUNT(*) FROM Prodto WHERE Cod_Produto = ?"_s, {productId}).toLongLong() > 0;
}

// The same text may be one product's bar code and another's internal code; the ordering makes the
// answer the lowest line instead of a random one.
QString TdmProdutos::GetProductLineCode(const QString& code)
{
    const std::optional<QSqlRecord> r =
        db::fetchOne(connection(), u"SELECT Codlin FROM Prodto WHERE Codprd = ? OR Cod_Produto = ? ORDER BY Codlin LIMIT 1"_s, {code, code});
    return r ? r->value(0).toString().trimmed() : QString();
}

Money TdmProdutos::GetDocumentItemQuantity(const QString& store, const QString& number, int status, const QDateTime& date,
                                           const QString& barcode)
{
    // the document's day as a range of the bare column
    const QDateTime day = date.date().startOfDay();
    // From midnight up to, but not including, the next midnight, so a time stored with the date
    // still matches. A query that fails gives 0, like a document without the bar code.
    try {
        const QVariant v = db::scalar(connection(),
                                      u"SELECT SUM(Quanti) FROM Iteven WHERE Codloj = ? AND Numnfi = ? AND Status = ? "
                                      "AND DTASAI >= ? AND DTASAI < ? AND Codprd = ?"_s,
                                      {store, number, status, day, day.addDays(1), barcode});
        return v.isNull() ? Money() : Money::fromDb(v);
    } catch (const std::exception&) {
        return Money();
    }
}

Money TdmProdutos::GetStoreStock(const QString& store, const QString& barcode)
{
    const QVariant v = db::scalar(connection(), u"SELECT SUM(Atual) FROM Estoq WHERE Codloj = ? AND Codprd = ?"_s, {store, barcode});
    return v.isNull() ? Money() : Money::fromDb(v);
}

// The refusals after the transaction starts are raised as ProductError too, and leaving without
// the commit undoes the updates already made.
void TdmProdutos::RenameLineCode(const QString& oldCode, const QString& newCode)
{
    const QString from = oldCode.trimmed(), to = newCode.trimmed();
    if (to.isEmpty() || to == from)
        throw ProductError(u"CÓDIGO INVÁLIDO"_s);
    if (to.size() > 6)
        throw ProductError(u"O CÓDIGO DA LINHA TEM NO MÁXIMO 6 CARACTERES"_s);
    QSqlDatabase c = connection();
    db::Transaction t(c);
    if (db::scalar(c, u"SELECT COUNT(*) FROM Linhas WHERE Codlin = ?"_s, {from}).toLongLong() == 0)
        throw ProductError(u"PRODUTO NÃO LOCALIZADO"_s);
    // The new code also becomes the product's internal code, so it must be free among those as
    // well as among the line codes.
    if (db::scalar(c, u"SELECT COUNT(*) FROM Linhas WHERE Codlin = ?"_s, {to}).toLongLong() > 0 || ProductIdExists(to))
        throw ProductError(u"CÓDIGO JÁ CADASTRADO. VOCÊ DE INFORMAR OUTRO CÓDIGO"_s);
    // the bar codes that follow the code: the old line code itself and the
    // internal ones
    const QList<QSqlRecord> products = db::fetchAll(c, u"SELECT Codprd FROM Prodto WHERE Codlin = ?"_s, {from});
    struct Renamed {
        const char* table;
        const char* set;   // the columns that take the new code
        const char* line;  // the line column
    };
    static const Renamed lines[] = {
        {"Linhas", "Codlin = ?", "Codlin"},
        {"Modelo", "Codlin = ?, Codmod = ?", "Codlin"},
        {"Prodto", "Codlin = ?, Codmod = ?, Cod_Produto = ?", "Codlin"},
        {"Estoq", "Codlin = ?, Cod_Produto = ?", "Codlin"},
        {"Iteven", "Codlin = ?, codigopadrao = ?", "Codlin"},
        {"tbInventario02", "Codlin = ?", "Codlin"},
        {"tbInventarioEstoque", "Codlin = ?", "Codlin"},
        {"tbFiscalEstoque", "Codlin = ?", "Codlin"},
        {"tbNFCeItem", "Codlin = ?", "Codlin"},
    };
    // The bar codes had to be read before this loop, because after it no product row carries the
    // old line code.
    for (const Renamed& r : lines) {
        const QString set = QString::fromLatin1(r.set);
        QVariantList params;
        // One copy of the new code for each column set, then the old one for the WHERE. For Prodto
        // that is new, new, new, old.
        for (int i = 0; i < set.count(u'?'); ++i)
            params << to;
        params << from;
        db::exec(c, u"UPDATE "_s + QString::fromLatin1(r.table) + u" SET "_s + set + u" WHERE "_s + QString::fromLatin1(r.line) + u" = ?"_s,
                 params);
    }
    static const char* const barcodes[] = {"Linhas", "Prodto", "Estoq", "Iteven", "tbInventario02", "tbInventarioEstoque", "tbFiscalEstoque"};
    for (const QSqlRecord& p : products) {
        const QString barcode = p.value(0).toString();
        // A manufacturer's bar code is printed on the goods and does not follow the line code, so
        // it stays.
        if (!barcode.startsWith(u"20"_s) && barcode != from)
            continue;
        // Checked for each product, since an earlier turn may have taken the code: with two bar
        // codes beginning with "20" in the line, the first becomes the new code and the second is
        // refused, which undoes the whole renaming.
        if (barcode != to && ProductCodeExists(to))
            throw ProductError(u"CÓDIGO JÁ CADASTRADO. VOCÊ DE INFORMAR OUTRO CÓDIGO"_s);
        // The rows are looked up under the new line code because the loop above has already moved
        // them.
        for (const char* table : barcodes)
            db::exec(c, u"UPDATE "_s + QString::fromLatin1(table) + u" SET Codprd = ? WHERE Codlin = ? AND Codprd = ?"_s,
                     {to, to, barcode});
    }
    t.commit();
}
