/*
 * Puts the switches and callbacks through which the clothing edition alters the shared back office
 * screens back to empty, false or null, writing through the reference each accessor returns.
 */
#pragma once
// The clothing edition's hooks cleared after a test: they hold the test's
// objects.

#include "backoffice/catalogue/ProductList.h"
#include "backoffice/general/Pickers.h"
#include "backoffice/registers/ui/CustomerFormLauncher.h"
#include "backoffice/catalogue/ProductLookups.h"
#include "backoffice/purchasing/PurchaseNote.h"
#include "backoffice/sales/ItemPicker.h"
#include "backoffice/stock/StoreStock.h"
#include "backoffice/stock/ui/FormParts.h"

// Call it before the base fixture's TearDown, as EditionLists does, so no hook outlives what it
// holds.
inline void clearEditionHooks()
{
    StoreStockEditor::editionSave() = {};
    ProductList::edition() = {};
    lookups::InactiveProducts::edition() = {};
    purchase::ClothingEdition() = false;
    picker::ClothingEdition() = {};
    stockui::clothingEdition() = false;
    PriceChoiceRounding() = nullptr;
    customerforms::schoolForm() = nullptr;
}
