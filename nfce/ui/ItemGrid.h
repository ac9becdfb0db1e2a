#pragma once
// The item list of the NFC-e screens (sale and school fee): the work
// table's rows under the sale screen's 23 columns, amounts in Brazilian
// form, a row red where its bar code is missing or short.

class QTableWidget;
class QWidget;
struct RowSet;

namespace nfceui {

// The list, named "grdItens": read only, whole rows selected, Tab leaving
// it for the next box.
QTableWidget* NewItemGrid(QWidget* parent);
// The rows of the work table's query shown in the list.
void ShowItems(QTableWidget* grid, const RowSet& rows);

} // namespace nfceui
