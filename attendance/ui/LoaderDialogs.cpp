#include "attendance/ui/LoaderDialogs.h"

#include "attendance/AttendanceState.h"
#include "attendance/ProductLoader.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/general/CurrentSale.h"
#include "backoffice/registers/ui/TfrmAvisoAniversarioCliente.h"
#include "core/access/ui/TfrmLogin.h"
#include "pos/TillParameters.h"
#include "pos/ui/SaleScreenDialogs.h"
#include "pos/ui/TillCartDialogs.h"

namespace attendanceui {

using namespace attendance;

void InstallLoaderDialogs(TNucleo& nucleo, ProductLoader& loader, AttendanceState& state, QWidget* parent)
{
    LoaderDialogs& d = loader.dialogs;
    // with the executor of the service
    d.basePrice = [&loader, parent](const QString& title, Money) -> std::optional<TypedPrice> {
        TFrmPrecoBase dlg(title, parent);
        dlg.UseExecutor([&loader](const QString& code) { return loader.ExecutorName(code); });
        pickers::shower()(dlg);
        if (!dlg.answer())
            return std::nullopt;
        return TypedPrice{dlg.answer()->value, dlg.answer()->reference, dlg.answer()->executor};
    };
    // the sale's price table for the first item (or every item with
    // verificaCadaItem) when the wholesale prices are on
    d.priceChoice = [&nucleo, &state, parent](const QSqlRecord& product) {
        TfrmSelecaoPreco dlg(product, ProductLoader::Description(product, false), state.currentPriceTable,
                             TillParameters(nucleo).GetGeralSenhaparaVendanoAtacado(),
                             [](int mode, int level, const QString& right) { return RequestAccessPermission(mode, level, right); },
                             parent);
        dlg.SetPriceMargin(state.priceTableMargin);
        pickers::shower()(dlg);
    };
    d.unitConversion = [&nucleo, parent](const QString& code) {
        pickers::ShowUnitConversion(nucleo, code, parent);
        return true;
    };
    // Informa_Medico_Item: the doctor chosen for the sale serves its later
    // lines; the search again when none was chosen
    d.prescriber = [&nucleo, &state, parent]() -> std::optional<QString> {
        if (state.doctorCrm.isEmpty()) {
            currentSale().ChosenDoctorCrm.clear();
            TfrmPesquisaMedicos search(nucleo, parent);
            search.exec();
            state.doctorCrm = currentSale().ChosenDoctorCrm;
        }
        if (state.doctorCrm.isEmpty())
            return std::nullopt;
        return state.doctorCrm;
    };
}

} // namespace attendanceui
