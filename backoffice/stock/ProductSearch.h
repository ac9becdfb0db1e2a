#pragma once
// The detailed product search ("PESQUISA DE PRODUTOS", TfrmPesquisa) without
// its window, as the back office runs it: the filters as the parameters of
// the product module's stock-aware search, the choice of a product handed
// back through program-wide values, and the label screen's F2.

#include "backoffice/stock/TdtmProduto.h"
#include "core/Money.h"

#include <QList>
#include <QPair>
#include <QSqlRecord>
#include <QString>

class TNucleo;

namespace productsearch {

// The program-wide values of the searches: the chosen product's bar code
// (empty: none chosen) and its stock, the price list the sale applies, and
// who opened the search (3 the label screen).
QString& SearchResultCode();
Money& SearchResultStock();
QString& SalePriceKind();
int& OperationMode();
constexpr int LabelMode = 3;

struct Filters {
    QString code, product, reference, colour, size, brand, department, sector, price;
    bool negatives = false, zeroed = false, positives = false;
};

class DetailedSearch {
public:
    // store: the store whose stock and prices are searched.
    DetailedSearch(TNucleo& nucleo, TdtmProduto& produto, const QString& store);

    static QString InvalidPriceText() { return QStringLiteral("VALOR NUMÉRICO INVÁLIDO"); }
    // The price box: empty or a money value; false after the warning.
    static bool PriceValid(const QString& text);

    // The rows of the filters (a code alone when one is typed); the texts as
    // LIKE prefixes ("%" before unless GeralPesquisarProdutoDescricaoInicial
    // is on).
    int Search(const Filters& f);
    const QList<QSqlRecord>& rows() const { return m_produto.qrProduto(); }
    // The product's stock in every store (Apelido, Codloj, Atual).
    const QList<QSqlRecord>& StoresOf(int row);

    // Enter or a double click: the row's bar code and stock handed back.
    void Choose(int row);
    // Esc: nothing chosen.
    static void Cancel();
    // F2 of the label screen: the bar code and the available quantity of
    // every row with some available.
    QList<QPair<QString, Money>> Available() const;

private:
    TNucleo& m_nucleo;
    TdtmProduto& m_produto;
    QString m_store;
};

} // namespace productsearch
