#include "pos/ui/SaleFlowWindows.h"

#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/registers/ui/TfrmClienteTDM.h"
#include "backoffice/registers/ui/TfrmClienteVAREJO.h"
#include "backoffice/school/ui/SchoolWindows.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"

namespace saleflow {

bool ShowCustomerForm(TNucleo& nucleo, const QString& customerCode, QWidget* parent, QString* inserted)
{
    if (inserted)
        inserted->clear();
    const login::Session& s = login::session();
    const bool isNew = customerCode.isEmpty() || customerCode == u"%%";
    const auto mode = isNew ? TfrmClienteVAREJORules::Mode::New : TfrmClienteVAREJORules::Mode::Show;
    const QString code = isNew ? QStringLiteral("%%") : customerCode;
    auto show = [&](auto& form) {
        form.SetCustomerCode(code);
        form.SetMode(mode);
        pickers::shower()(form);
        if (inserted)
            *inserted = form.rules().insertedCode();
        return true;
    };
    // the column as stored: a type the installation does not know opens
    // nothing (the parameter's getter would read it as the retail register)
    switch (nucleo.parametro().ReadIntParameter(QStringLiteral("WJXClienteTipoCadastro"))) {
    case 0: {
        TfrmClienteVAREJO form(nucleo, s.systemName, s.userName, s.profileCode, parent);
        return show(form);
    }
    case 1: {
        TfrmClienteTDM form(nucleo, s.systemName, s.userName, s.profileCode, parent);
        return show(form);
    }
    case 2: {
        // the school's student register, on a new student for "%%"
        TfrmClienteEscola form(nucleo, {s.systemName, s.userName, s.profileCode}, parent);
        if (!isNew)
            form.SetCustomerCode(customerCode);
        form.SetInsertMode(isNew);
        pickers::shower()(form);
        if (inserted)
            *inserted = form.insertedCode();
        return true;
    }
    default:
        return false;
    }
}

} // namespace saleflow
