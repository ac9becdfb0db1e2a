#pragma once
// The clothing edition's products list: one row per product line with the
// stock sums and highest prices of its sizes in the chosen store (every
// store when none is), and the price panel's save over the line's stock
// rows. The shared products list window runs these through its edition
// hooks (ProductList::edition()).

#include "backoffice/catalogue/ProductList.h"
#include "core/Money.h"

#include <QList>
#include <QSqlRecord>
#include <QString>

class TNucleo;

namespace clothinglist {

// The list rows: Codlin, Nomlin, Apresentacao, Cod_Produto, Codloj (empty),
// ObsLinha, Und, Icms (17), Codprd (the line code), Atual (null when the
// line has no stock row in the stores), PrecoCompra, PrecoVenda,
// PrecoVenda2 (the highest), Descri, Produto (the line name), Fabricante.
// sortColumn: 2 name, 3 unit, 4 purchase, 5 retail, 6 stock, 7 ICMS, any
// other the line code.
QList<QSqlRecord> LineRows(TNucleo& nucleo, const ProductList::Criteria& c, int sortColumn);

// "Relatório de Estoque de Produtos em Grade": one row per stock row of the
// listed lines under the list's filter (Codlin, Nomlin, Codloj, Descri,
// Desgrp, Nomseg, Reffab, Descor, Codprd, Codtam, PrecoCompra, PrecoVenda,
// Atual, Dtaatu), by line, store, reference and size.
QList<QSqlRecord> StockByGradeRows(TNucleo& nucleo, const ProductList::Criteria& c);

struct LinePrices {
    Money purchase, retailMargin, retail, wholesaleMargin, wholesale;
};
// "&SALVAR" of the price panel. allStores: every stock row of the line in
// any store takes the prices and no row is created; otherwise the
// workstation's store only, where a size without a stock row gets one at
// stock 0. Minimum and maximum stay; the products are stamped, each price
// change recorded and the audit entry written, all in one transaction.
void SaveLinePrices(TNucleo& nucleo, const QString& line, const LinePrices& p, const QString& purchaseText,
                    const QString& retailText, bool allStores, const QString& system, const QString& user);

// Delete on a line: refused with "Impossível Inativar. Existe Estoque Para
// Esta Linha!" when the row's stock sum is not zero; asked "Deseja
// realmente Inativar esta Linha" (caption "Atenção"); the line marked
// inactive with its audit entry. True when the line was inactivated.
bool InactivateLine(TNucleo& nucleo, const QSqlRecord& row, const QString& system, const QString& user);

// F11 and F12: the description of a bar code that has stock rows (line,
// reference, material, colour and size), empty otherwise.
QString BarcodeLabel(TNucleo& nucleo, const QString& barcode);
// F11 "&SALVAR": refused (false, with its warning) when the size is already
// inactive; else the size marked inactive, its box and audit entry.
bool InactivateBarcode(TNucleo& nucleo, const QString& barcode, const QString& system, const QString& user);
// F12 "&SALVAR": refused (false, with its warning) when the new code has
// stock rows; else the bar code replaced everywhere and the audit entry.
bool ChangeBarcode(TNucleo& nucleo, const QString& oldCode, const QString& newCode, const QString& system, const QString& user);

// "LISTA DE INATIVOS": lines whose name, sizes whose size and models whose
// reference begin with "*" (codlin, nomlin, Tipo "Linhas", "Prodto" or
// "Modelo"), name and code like the patterns, by name; the total "Total: "
// + inactive lines + inactive sizes + sizes of inactive models.
QList<QSqlRecord> InactiveRows(TNucleo& nucleo, const QString& codePattern, const QString& namePattern, QString& total);
// The row's first character removed from its kind's column, the box and the
// audit entry "Realizando ativação do produto na lista de inativos: " + code.
bool ReactivateRow(TNucleo& nucleo, const QSqlRecord& row, const QString& system, const QString& user);

// Fills the shared list's edition hooks (the products list and its list of
// inactive items).
void InstallProductListHooks(TNucleo& nucleo);

} // namespace clothinglist
