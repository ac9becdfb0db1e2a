#pragma once
// The clothing edition's ranking of coupon sales ("RANKING DE PRODUTOS"):
// of the workstation's own till, every store, by product, department,
// brand, manufacturer or company, or the replenishment list. A product
// counts its item lines (a line of 3 units counts 1), a company its
// documents; "%" is the row's share of the result's total.

#include "core/RowSet.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace vestrane {

struct EditionRankingFilter {
    QDate from, to;
    QString firstHour = QStringLiteral("00:00"), lastHour = QStringLiteral("23:59");
    QString till;       // the workstation's till
    QString sector;     // part of the sector's name (kinds 1 and 6)
    QString seller;     // part of the seller's code
};

// Rows Nomcli, NOTAS, ATUAL, SOMA_NOTAS, MEDIA_NOTAS, PART for the kind
// 1..6; kind 6 ordered by name then NOTAS descending, the others by
// SOMA_NOTAS descending.
RowSet EditionRanking(QSqlDatabase db, const EditionRankingFilter& f, int kind);

// The seller box's code: five digits; false for text that is no whole
// number (an empty box stays empty).
bool NormaliseSellerCode(QString& code);
QString InvalidSellerText();

} // namespace vestrane
