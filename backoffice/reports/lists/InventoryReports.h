#pragma once
// The inventory reports ("INVENTÁRIO DE PRODUTOS"): the adjustments a stock
// count implies, per product within its group or summed per line, for all
// counted items or only the divergent, excess or missing ones; the fiscal
// inventory book ("REGISTRO DE INVENTÁRIO") of a store's fiscal inventory;
// and its Sintegra inventory file (records 10, 11, 74, 75 and 90).

#include "core/Money.h"
#include "report/ReportDocument.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

namespace report {
class Row;
}

namespace inventoryreports {

// The columns of a count the inventory layouts print: counted less system
// quantity, counted quantity at cost, the difference at cost, and the
// masks of quantities and amounts.
Money CountDifference(const report::Row& r);
Money CountedCost(const report::Row& r);
Money CostDifference(const report::Row& r);
inline const QString kCountQuantityMask = QStringLiteral("###,###,##0.###");
inline const QString kCountMoneyMask = QStringLiteral("#,##0.00");

enum class ListKind { All = 0, Divergent, Excess, Missing };

// The inventory number as the field shows it: eight digits, zero-filled
// ("15" -> "00000015"); a text that is not a whole number is refused
// (std::invalid_argument).
QString InventoryNumber(const QString& typed);

struct AdjustmentFilter {
    ListKind kind = ListKind::All;
    bool byLine = false;           // "Por Linha": the line summary
    QString company, number;       // Codemp and the inventory number
    QString line, group;           // line name and group texts (the summary's "Todos" list)
    // reference, department, brand and manufacturer texts, passed to the
    // routines as parts of their values
    QString reference, department, brand, manufacturer;
};
// The items of Sp_Itens_Inventario (or, by line, Sp_Itens_Inventario_Resumido).
QList<QSqlRecord> AdjustmentRows(QSqlDatabase db, const AdjustmentFilter& f);
// "INVENTARIO DE PRODUTOS - No.<number> (TODOS)" and the other tags.
QString AdjustmentTitle(const QString& number, ListKind kind);
// TfrmrelAjustesGrupo or TfrmrelAjustesporLinha: grouped by group with its
// totals, the report's totals, an item's observation on a second row.
report::Document AdjustmentsDocument(const QList<QSqlRecord>& rows, bool byLine, const QString& title, const QString& store,
                                     const QDateTime& printed);

// qrInvFiscal: the fiscal inventory's rows with the company's data, by
// product; qr75: its distinct products (Codprd, Desprd, Und, Icms 17,00).
QList<QSqlRecord> FiscalInventoryRows(QSqlDatabase db, const QString& company, const QString& number);
QList<QSqlRecord> FiscalInventoryProducts(QSqlDatabase db, const QString& company, const QString& number);
// TfrmrelInventarioFiscal: items numbered from 00001, the totals of the
// quantity and the cost.
report::Document FiscalBookDocument(const QList<QSqlRecord>& rows);

// "Inv<state registration>.txt" in the program folder's Temp.
QString SintegraInventoryPath(const QString& stateRegistration);
// Writes the file from the rows (the first gives the company and the date)
// and the products; a value the layout cannot hold is refused
// (sintegra::LayoutError) and no file is left.
void WriteSintegraInventory(const QString& path, const QList<QSqlRecord>& rows, const QList<QSqlRecord>& products);

} // namespace inventoryreports
