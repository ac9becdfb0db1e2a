#pragma once
// The touch attendance's two rankings: the sellers of the workstation's
// store by net sales over whole days of a period (sp_Rank_Vendedores_Touch,
// with each seller's picture), and the replenishment list of items sold
// ("ITEMS REPOSITION"): the issued sales' items of a store and till between
// two hours of every day of a period, one row per reference and
// description, ordered by description. English totals lines.

#include "core/Money.h"
#include "core/RowSet.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace tactivo {

class TouchRankings {
public:
    explicit TouchRankings(QSqlDatabase db);

    // The seller ranking of the store (the code as it stands), every till
    // and operator, 00:00 to 23:59 of each day.
    int OpenSellerRanking(const QString& store, const QDate& from, const QDate& to);
    const RowSet& qRankVendTouch() const { return m_sellers; }
    // "Sales: n Amount: a Average Price per Sale: m ".
    QString SellerTotals() const;
    static QString InvalidPeriodText();

    // The replenishment list: store and till matched as parts of their
    // codes, hours as "hh:mm" texts bounding Horven on every day. Sold items
    // without a reference take their product's first, and keep it.
    int OpenReplenishment(const QString& store, const QString& till, const QDate& from, const QDate& to, const QString& firstHour,
                          const QString& lastHour);
    const RowSet& qRankProdutos() const { return m_items; }
    // "Items: n Amount: a AVG: m ".
    QString ReplenishmentTotals() const;

private:
    QSqlDatabase m_db;
    RowSet m_sellers, m_items;
};

} // namespace tactivo
