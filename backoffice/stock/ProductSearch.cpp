/*
 * Turns typed filters into a product search and leaves the chosen product in variables shared by
 * the whole process. Search fills the rows held by the TdtmProduto passed in, Choose copies code
 * and stock of one row into the shared results, and Cancel empties the code. Another search
 * through the same TdtmProduto replaces the rows.
 */
#include "backoffice/stock/ProductSearch.h"

#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"

using namespace Qt::StringLiterals;

namespace productsearch {

QString& SearchResultCode()
{
    static QString code;
    return code;
}

Money& SearchResultStock()
{
    static Money stock;
    return stock;
}

QString& SalePriceKind()
{
    static QString kind = u"VAREJO"_s;
    return kind;
}

int& OperationMode()
{
    static int mode = 0;
    return mode;
}

DetailedSearch::DetailedSearch(TNucleo& nucleo, TdtmProduto& produto, const QString& store)
    : m_nucleo(nucleo), m_produto(produto), m_store(store)
{
}

// Search turns a price it cannot parse into zero without a message, so this has to be called
// first; an empty price is valid.
bool DetailedSearch::PriceValid(const QString& text)
{
    if (text.trimmed().isEmpty() || Money::parse(text.trimmed()))
        return true;
    prompts::warning(InvalidPriceText());
    return false;
}

int DetailedSearch::Search(const Filters& f)
{
    // The parameter decides between a match at the start and one anywhere: "abc" becomes "abc%" or
    // "%abc%".
    const QString prefix = m_nucleo.parametro().GetGeralPesquisarProdutoDescricaoInicial() ? QString() : u"%"_s;
    const auto like = [&prefix](const QString& typed) { return prefix + typed.trimmed() + u'%'; };
    TdtmProduto::ProductSearch p;
    p.L = like(f.product);
    p.C = like(f.reference);
    p.T = like(f.sector);
    p.M = like(f.brand);
    p.CP = like(f.department);
    p.Cor = like(f.colour);
    p.Tam = like(f.size);
    p.Pv = f.code.trimmed();
    p.PrecoVenda = Money::parse(f.price.trimmed()).value_or(Money());
    p.Negativos = f.negatives ? 1 : 0;
    p.Zerados = f.zeroed ? 1 : 0;
    p.Positivos = f.positives ? 1 : 0;
    p.Loja = m_store;
    return m_produto.OpenProductSearch(p);
}

// A row out of range runs no query and returns the stores of the previous one.
const QList<QSqlRecord>& DetailedSearch::StoresOf(int row)
{
    if (row >= 0 && row < rows().size())
        m_produto.OpenStockByStore(rows().at(row).value(u"Cod_produto"_s).toString());
    return m_produto.qryLstStq();
}

void DetailedSearch::Choose(int row)
{
    if (row < 0 || row >= rows().size())
        return;
    const QSqlRecord& r = rows().at(row);
    SalePriceKind() = u"VAREJO"_s;
    SearchResultCode() = r.value(u"Codprd"_s).toString();
    SearchResultStock() = Money::fromDb(r.value(u"Atual"_s));
}

void DetailedSearch::Cancel()
{
    // Only the code is cleared; the stock of an earlier choice remains, so callers should test the
    // code.
    SearchResultCode().clear();
}

QList<QPair<QString, Money>> DetailedSearch::Available() const
{
    QList<QPair<QString, Money>> out;
    for (const QSqlRecord& r : rows()) {
        const Money available = Money::fromDb(r.value(u"Disponivel"_s));
        if (available.isPositive())
            out.append({r.value(u"Codprd"_s).toString(), available});
    }
    return out;
}

} // namespace productsearch
