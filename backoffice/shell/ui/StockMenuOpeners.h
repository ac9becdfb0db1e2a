#pragma once
// The openers of the stock and registers menu (screens 1001 to 1010) and
// the product-code completion the product screens use.

#include <QString>

class ScreenDispatcher;

namespace stockmenu {

void OpenCompanies(ScreenDispatcher& d);
void OpenManufacturers(ScreenDispatcher& d);
void OpenSuppliers(ScreenDispatcher& d);
void OpenCarriers(ScreenDispatcher& d);
void OpenProductList(ScreenDispatcher& d);
void OpenPurchaseNotes(ScreenDispatcher& d);
void OpenTransfers(ScreenDispatcher& d);
void OpenInventories(ScreenDispatcher& d);
void OpenProductionOrders(ScreenDispatcher& d);
void OpenAuxiliaryRegisters(ScreenDispatcher& d);

// 6 characters: unchanged; shorter: read as a number and written with 6
// digits; longer: with 13 digits; not a number: trimmed.
QString CompleteProductCode(const QString& typed);

} // namespace stockmenu
