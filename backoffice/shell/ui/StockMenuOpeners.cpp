#include "backoffice/shell/ui/StockMenuOpeners.h"

#include "backoffice/stock/ProductFilter.h"

#include "backoffice/shell/ui/ScreenDispatcher.h"

namespace stockmenu {

void OpenCompanies(ScreenDispatcher& d) { d.Abre_Tela(1001); }
void OpenManufacturers(ScreenDispatcher& d) { d.Abre_Tela(1002); }
void OpenSuppliers(ScreenDispatcher& d) { d.Abre_Tela(1003); }
void OpenCarriers(ScreenDispatcher& d) { d.Abre_Tela(1004); }
void OpenProductList(ScreenDispatcher& d) { d.Abre_Tela(1005); }
void OpenPurchaseNotes(ScreenDispatcher& d) { d.Abre_Tela(1006); }
void OpenTransfers(ScreenDispatcher& d) { d.Abre_Tela(1007); }
void OpenInventories(ScreenDispatcher& d) { d.Abre_Tela(1008); }
void OpenProductionOrders(ScreenDispatcher& d) { d.Abre_Tela(1009); }
void OpenAuxiliaryRegisters(ScreenDispatcher& d) { d.Abre_Tela(1010); }

QString CompleteProductCode(const QString& typed)
{
    return ::CompleteProductCode(typed);
}

} // namespace stockmenu
