#pragma once
// The rules of the small catalogue windows: prices per store
// (TfrmExibeVariosPrecos), inactive products (TfrmListaProdutosInativos),
// the product sheet (TfrmFichaProduto), the line search
// (TfrmLinhasEstoqPesquisa) and the NCM picker (TfrmListaNCM).

#include "core/Money.h"

#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>

#include <functional>

class TNucleo;
class TdtmProduto;

namespace lookups {

using Rows = QList<QSqlRecord>;

// Every stock row of a line, by store, with the store's name.
struct StorePrices {
    Rows rows;       // Codloj, Loja, PrecoCompra, PrecoVenda, Atual, Codprd, Cod_Produto
    // The same stock rows, in the same order, each with every column of its
    // product after the row's own (joined on the bar code): what the store
    // stock form and the price adjustment read of the selected row.
    Rows detail;
    Money totalStock;
    void Ativa_Lista_Estoque(TNucleo& nucleo, const QString& line);
    // The clothing edition's listing: mode 0 one row per store of the line
    // (summed quantity, highest prices; the detail is the store's first
    // stock row), mode 1 the stock rows of one bar code.
    void ListStoreStock(TNucleo& nucleo, int mode, const QString& code);
    // The detail of a row of the list; an empty record for none.
    QSqlRecord detailOf(int row) const { return row >= 0 && row < detail.size() ? detail.at(row) : QSqlRecord(); }
};

// Lines whose code and name are like the patterns ("%%" and "*%" when shown).
struct InactiveProducts {
    Rows rows;
    QString total;   // "Total: n"
    void AtivaListaInativos(TdtmProduto& produto, const QString& codePattern, const QString& namePattern);
    // Leaving "Produto": "%" code "%" and "*" name "%".
    void Filter(TdtmProduto& produto, const QString& code, const QString& name);
    // F2: asked, then the line active again, told and logged; the list
    // shown again. False when nothing changed.
    bool Reactivate(TNucleo& nucleo, TdtmProduto& produto, int row, const QString& system, const QString& user);

    // The clothing edition's list (inactive lines, sizes and models, with
    // its own patterns and total) and reactivation by kind; empty: the
    // shared ones.
    struct EditionHooks {
        std::function<Rows(const QString& codePattern, const QString& namePattern, QString& total)> list;
        std::function<void(const QString& code, const QString& name, QString& codePattern, QString& namePattern)> patterns;
        std::function<bool(const QSqlRecord& row, const QString& system, const QString& user)> reactivate;
    };
    static EditionHooks& edition();
};

// The sheet of a line over every store.
struct ProductSheet {
    struct Month {
        int year = 0, month = 0;
        Money averagePrice, quantity, total;
    };
    struct Purchase {
        QString supplier;
        QDateTime date;
        Money cost, acquisition, quantity, total, salePrice;
    };
    struct Stock {
        QString store, name;
        Money quantity;
    };
    QList<Month> sales;          // the twelve latest months, newest first
    QList<Purchase> purchases;   // the twelve latest purchase lines
    QList<Stock> stock;
    QString product, supplier, cost, acquisition, salePrice, margin;
    Money salesQuantity, salesTotal, purchasesQuantity, purchasesTotal, stockTotal;
    void Ativa_Listas(TNucleo& nucleo, const QString& line);
};

// The line search: code (as the start of the line code, or the whole bar
// code) and name (its start); inactive lines never match.
struct LineSearch {
    Rows rows;
    QString selected;
    bool chosen = false;
    int Busca(TNucleo& nucleo, const QString& code, const QString& name);
    void Choose(int row);
    QString GetSelectedCode() const { return selected; }
};

// Every NCM whose code and description contain the typed texts.
struct NcmList {
    Rows rows;
    int Ativa_Lista_NCM(TNucleo& nucleo, const QString& code = QString(), const QString& description = QString());
};

} // namespace lookups
