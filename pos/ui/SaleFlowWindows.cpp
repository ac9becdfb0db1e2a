#include "pos/ui/SaleFlowWindows.h"

#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/registers/ui/TfrmClienteTDM.h"
#include "backoffice/registers/ui/TfrmClienteVAREJO.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"

namespace saleflow {

bool ShowCustomerForm(TNucleo& nucleo, const QString& customerCode, QWidget* parent)
{
    const login::Session& s = login::session();
    const bool isNew = customerCode.isEmpty() || customerCode == u"%%";
    const auto mode = isNew ? TfrmClienteVAREJORules::Mode::New : TfrmClienteVAREJORules::Mode::Show;
    const QString code = isNew ? QStringLiteral("%%") : customerCode;
    auto show = [&](auto& form) {
        form.SetCustomerCode(code);
        form.SetMode(mode);
        pickers::shower()(form);
        return true;
    };
    switch (nucleo.parametro().GetWJXClienteTipoCadastro()) {
    case 0: {
        TfrmClienteVAREJO form(nucleo, s.systemName, s.userName, s.profileCode, parent);
        return show(form);
    }
    case 1: {
        TfrmClienteTDM form(nucleo, s.systemName, s.userName, s.profileCode, parent);
        return show(form);
    }
    default:
        // 2 is the school's register, which this build does not hold
        return false;
    }
}

} // namespace saleflow
