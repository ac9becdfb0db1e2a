#pragma once
// The clothing edition's builds of the shared report dialogs: the stock
// listing ("LISTAGEM DE ESTOQUE") over the edition's stock routine with its
// layouts, and the price table's models (3 the table by grade, 4 the prices
// by unit, 5 the multiple prices).

class QWidget;
class TNucleo;
class TfrmdlgRelEstoque;
class TfrmdlgRelTabelaPrecos;

namespace vestrane {

// The OK of the stock listing; the dialog starts with no store chosen.
void UseEditionStockListing(TfrmdlgRelEstoque& dialog, TNucleo& nucleo);
// The edition's price-table models.
void UseEditionPriceTables(TfrmdlgRelTabelaPrecos& dialog, TNucleo& nucleo);

} // namespace vestrane
