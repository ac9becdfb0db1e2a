#pragma once
// The page layouts and the text listing of the stock tools: the stock
// listing (by sector, with or without money columns, or with minimum and
// maximum), the price readjustment preview and the changed-prices list.

#include "backoffice/stock/StockTools.h"
#include "core/Money.h"
#include "report/ReportDocument.h"

#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>

namespace stockprint {

// Rows of Sp_Itens_Estoque grouped by sector (DESGRP) with the counts and
// sums of the visible columns per group and in "Resumo Total de Unidades
// em Estoque". `company` is the company line ("01-LOJA" or "TODAS AS
// EMPRESAS DO GRUPO").
report::Document StockListing(const QList<QSqlRecord>& rows, const QString& title, const QString& company,
                              const stocklisting::Columns& columns, const QDateTime& printed);
// The same listing as text for the text printer (condensed, 66 lines a
// page by default); throws std::runtime_error when the file cannot be
// written.
void WriteStockListingText(const QString& path, const QList<QSqlRecord>& rows, const QString& title, const QString& company,
                           int linesPerPage, const QDateTime& printed);

// "REAJUSTE DE PREÇOS": one line per preview row, printed also when empty.
report::Document ReadjustmentPreview(const QList<QSqlRecord>& rows, const QDateTime& printed);

// "LISTAGEM DE PREÇOS ALTERADOS" with the period line and the total.
report::Document ChangedPrices(const QList<QSqlRecord>& rows, const QString& period, const QDateTime& printed);
// The text form of the changed-prices list (the grid's columns).
void WriteChangedPricesText(const QString& path, const QList<QSqlRecord>& rows, const QString& period, const QDateTime& printed);

// "ORDEM DE PRODUÇÃO - " + number, A4 landscape: the order's header, one
// line per item, the cost and/or sale columns and their sums.
report::Document ProductionOrder(const QSqlRecord& order, const QList<QSqlRecord>& items, const QString& companyName, bool cost,
                                 bool sale, const QDateTime& printed);

// "MANIFESTO DE CARGA - " + number, A4 portrait: the carrier and driver
// boxes, one line per note (a row of manifests::Notes), the header's totals,
// the cash ("VISTA" in characters 3-7 of the credit type's name) and term
// sums of the lines, and the products of the notes
// (manifests::ProductSummary).
struct ManifestHeader {
    QString number, carrier, driver;
    Money value, weight;
    int volumes = 0;
};
report::Document CargoManifest(const ManifestHeader& header, const QList<QSqlRecord>& notes, const QList<QSqlRecord>& products,
                               const QString& companyName, const QDateTime& printed);

} // namespace stockprint
