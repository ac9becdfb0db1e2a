#pragma once
// The stock card (Cardex) of one product: every movement of the stock log
// from a start date up to now, with the balance before and after it, who
// was responsible, the document and the stores, through Sp_Cardex; and its
// A4 printout "RELATÓRIO DE MOVIMENTAÇÃO DE PRODUTOS".

#include "report/ReportDocument.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

namespace stockreports {

// The movements of the product (its bar code or its internal code) from
// `from` to the present, of the stores whose code contains `store` and of
// the kinds containing `kind` (empty texts: every store, every kind), by
// date, time and document.
QList<QSqlRecord> StockCard(QSqlDatabase db, const QString& code, const QDate& from, const QString& store, const QString& kind);

// "PERÍODO: <from> à <today>".
QString StockCardPeriod(const QDate& from, const QDate& today);

// The printout over the card's rows: the title, the period and product
// labels, one line per movement without masks, the print date and the page
// on every page's foot.
report::Document StockCardLayout(const QList<QSqlRecord>& rows, const QString& period, const QString& product,
                                 const QDateTime& printed);

} // namespace stockreports
