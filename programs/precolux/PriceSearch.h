#pragma once
// precolux: the shop floor's product and price search. It reads the
// catalogue and writes nothing: the products matching the criteria with
// their price, wholesale price and the quantity available in this store
// (stock less what the store's open sale notes hold), and the stock of the
// current product in every store.

#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/stock/products/ProductSearch.h"

#include <QList>
#include <QSqlRecord>

class TNucleo;

namespace precolux {

class PriceSearch {
public:
    // The search's settings from the program: config.ini [Marlune] Produto,
    // Segmento and tpCodeRelProduto, the workstation's store
    // (idEstoqueAcabado, its first two characters), and the parameters
    // GeralPesquisarProdutoDescricaoInicial and ativaAtacado.
    static productsearch::Settings SettingsOf(TNucleo& nucleo);

    PriceSearch(TNucleo& nucleo, productsearch::Settings settings);

    const productsearch::Settings& settings() const { return m_settings; }
    // "VALOR NUMÉRICO INVÁLIDO" is shown for a price box that is neither
    // empty nor an amount; no search runs then.
    static bool priceIsValid(const QString& text);
    // Runs the search (pesquisar); the number of rows. A product kind other
    // than 0 (lines) or 1 (products of a model, colour and size) finds none.
    int search(const productsearch::Fields& f);
    const QList<QSqlRecord>& rows() const;
    // The grid's code: Codprd when tpCodeRelProduto is set, else Cod_produto.
    QString shownCode(int row) const;
    // A row whose sale price is zero is painted apart.
    bool zeroPrice(int row) const;
    // The stock of the row's product (kind 1) or line (kind 0) in every
    // store: Codloj and Atual, by store.
    QList<QSqlRecord> storeStock(int row) const;

private:
    TNucleo& m_nucleo;
    productsearch::Settings m_settings;
    TdtmProduto m_produto;
};

} // namespace precolux
