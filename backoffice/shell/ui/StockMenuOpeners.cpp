#include "backoffice/shell/ui/StockMenuOpeners.h"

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
    if (typed.size() == 6)
        return typed;
    bool ok = false;
    const qulonglong n = typed.trimmed().toULongLong(&ok);
    if (!ok)
        return typed.trimmed();
    return QStringLiteral("%1").arg(n, typed.size() < 6 ? 6 : 13, 10, QLatin1Char('0'));
}

} // namespace stockmenu
