#pragma once
// The touch product search's rules: one text searched in the field the
// salesperson picks (code, product, reference, colour, size, brand,
// department, sector or price), the stock filters, over the product
// module's stock-aware search (TdtmProduto::OpenProductSearch: available
// stock net of open pre-sales, the running campaign's price), and the
// product the add cell hands to the sale.

#include "backoffice/stock/TdtmProduto.h"

#include <QString>
#include <QStringList>

#include <optional>

class TNucleo;

namespace tactivo {

enum class StockFilter { None, Negatives, Zeroed, Positives };

struct TouchSearchRequest {
    int field = 1;          // the index in SearchFields()
    QString text;
    StockFilter stock = StockFilter::None;
};

class TouchProductSearch {
public:
    TouchProductSearch(TNucleo& nucleo, TdtmProduto& produto);

    // "Code", "Product", "Reference", "Color", "Size", "Brand",
    // "Departament", "Sector", "Price".
    static QStringList SearchFields();
    // CampoPesquisaProduto: the field chosen when the search opens.
    int DefaultField();

    // The search's parameters: the chosen field's pattern is prefix + text
    // + "%", the others prefix + "%" (the prefix "%" unless
    // GeralPesquisarProdutoDescricaoInicial); "Code" sends the text as the
    // code, "Price" the text as an exact price. Nullopt (after "INVALID
    // NUMERICAL VALUE") for a price that is no number.
    std::optional<TdtmProduto::ProductSearch> Parameters(const TouchSearchRequest& request);
    // pesquisar: the rows found (0 when refused).
    int Search(const TouchSearchRequest& request);
    const QList<QSqlRecord>& rows() const { return m_produto.qrProduto(); }
    // The code a row hands to the sale (Codprd, or Cod_Produto when
    // TPCODERELPRODUTO is 0 for the shown code column).
    static QString CodeOf(const QSqlRecord& row);
    QString ShownCodeOf(const QSqlRecord& row) const;

    static QString InvalidNumberText();

private:
    TNucleo& m_nucleo;
    TdtmProduto& m_produto;
};

} // namespace tactivo
