#pragma once
// The one rule of a sales campaign's price, read by every product search
// that prices a sale line (the back office's, the till's and the attendance
// program's, through Sp_PesqProd): a product of a campaign item in force
// gets the item's price in the campaign's stores, by period while the
// server's time lies in [dtInicial, dtFinal), by quantity while the
// promotional quantity exceeds what was sold plus what open pre-sales of
// the store hold, or by both.

#include "core/Money.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include <optional>

namespace schema::procedures {

struct CampaignOffer {
    QString id;   // IdCampanha
    Money price;  // PrecoCampanha
};

// The offer of each kind of campaign in force for a product, each empty
// when none applies: by period only, by quantity only, by both.
struct CampaignOffers {
    std::optional<CampaignOffer> byPeriod, byQuantity, byBoth;
};

// codProduto: the product's internal number; store: the selling store's two
// characters; exceptDoc: the pre-sale being keyed (its own lines do not use
// up the quantity), empty for none. anyRunning: any campaign of the store
// whose end has not passed, whatever its kind (the price shown to a
// purchase check-in).
std::optional<CampaignOffer> CampaignPriceOf(QSqlDatabase db, const QString& codProduto, const QString& store,
                                             const QString& exceptDoc = QString(), bool anyRunning = false);

// The three kinds apart (a purchase note shows each); CampaignPriceOf takes
// the last one found in this order.
CampaignOffers CampaignOffersOf(QSqlDatabase db, const QString& codProduto, const QString& store,
                                const QString& exceptDoc = QString());

// The three kinds of each line of a document (a purchase or transfer
// note's Iteven rows: the product codigopadrao in the line's store Codloj)
// as its columns PrecoCampanhaQTD (by period), PrecoCampanhaPeriodo (by
// quantity) and PrecoCampanhaQTDPeriodo (both), null where none applies;
// exceptDoc is the document's number, whose own lines use up nothing.
void AddLineCampaignPrices(QSqlDatabase db, QList<QSqlRecord>& lines, const QString& exceptDoc);
// A line with any of those prices above 0, which the documents' grids draw
// in green.
bool LineOnCampaign(const QSqlRecord& line);

} // namespace schema::procedures
