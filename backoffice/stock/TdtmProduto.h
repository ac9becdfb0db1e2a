#pragma once
// The product data module of the back office. It holds, for now, the daily
// stock snapshot that the start-up takes on the first start of the day in a
// store: one tbInventarioEstoque row per stock row of the store with a
// quantity other than zero.

#include <QDate>
#include <QString>

class TNucleo;

class TdtmProduto {
public:
    explicit TdtmProduto(TNucleo& nucleo);

    // True when the store has a snapshot row of that day.
    bool HasStockSnapshot(const QString& store, const QDate& date);
    // Null margins become 0 in every store, then the store's stock rows with
    // Atual other than 0 (negative stock included) are copied with the day.
    // Rows the day already holds are kept, so two workstations of one store
    // starting together take one snapshot.
    void TakeStockSnapshot(const QString& store, const QDate& date);

private:
    TNucleo& m_nucleo;
};
