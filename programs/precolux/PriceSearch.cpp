/*
 * Runs the product and price search and keeps its result for the window to read by row number.
 * SettingsOf prepares the settings, search hands them to m_produto together with the criteria, and
 * rows, shownCode, zeroPrice and storeStock all read the list that the last search left there. A
 * row number therefore holds only until the next search.
 */
#include "programs/precolux/PriceSearch.h"

#include "core/Db.h"
#include "core/Money.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

using namespace Qt::StringLiterals;

namespace precolux {

productsearch::Settings PriceSearch::SettingsOf(TNucleo& nucleo)
{
    productsearch::Settings s = productsearch::Settings::fromProgram(nucleo);
    s.profile = u"PRECOLUX"_s;
    s.store = s.store.left(2);
    return s;
}

PriceSearch::PriceSearch(TNucleo& nucleo, productsearch::Settings settings)
    : m_nucleo(nucleo), m_settings(std::move(settings)), m_produto(nucleo)
{
}

bool PriceSearch::priceIsValid(const QString& text)
{
    return productsearch::SearchRules::priceIsValid(text);
}

int PriceSearch::search(const productsearch::Fields& f)
{
    // Closing first means that a product kind refused below leaves an empty list, not the rows of
    // the search before.
    m_produto.CloseProductSearch();
    if (m_settings.productMode != 0 && m_settings.productMode != 1)
        return 0;
    m_produto.OpenProductSearch(productsearch::parameters(productsearch::Member::Detailed, f, m_settings));
    return int(m_produto.qrProduto().size());
}

const QList<QSqlRecord>& PriceSearch::rows() const
{
    return m_produto.qrProduto();
}

QString PriceSearch::shownCode(int row) const
{
    const QSqlRecord& r = rows().at(row);
    return r.value(m_settings.showBarcode ? u"Codprd"_s : u"Cod_produto"_s).toString();
}

bool PriceSearch::zeroPrice(int row) const
{
    return Money::fromDb(rows().at(row).value(u"PrecoVenda"_s)) == Money();
}

QList<QSqlRecord> PriceSearch::storeStock(int row) const
{
    if (row < 0 || row >= rows().size())
        return {};
    // A column name cannot be bound as a parameter, so it is picked from two literals while the
    // row's value is bound.
    const QString column = m_settings.productMode == 1 ? u"Codprd"_s : u"Codlin"_s;
    return db::fetchAll(db::connection(Tconexao::mainConnectionName()),
                        u"SELECT Codloj, Atual FROM Estoq WHERE "_s + column + u" = ? ORDER BY Codloj"_s,
                        {rows().at(row).value(u"Codprd"_s)});
}

} // namespace precolux
