/*
 * Supplies the factory that builds the student form on demand; it captures nothing, so it can be
 * kept and called at any time.
 */
#include "pos/ui/SaleFlowWindows.h"

#include "backoffice/school/ui/SchoolWindows.h"

namespace saleflow {

customerforms::SchoolFormFactory StudentRegisterForm()
{
    return [](TNucleo& nucleo, const QString& code, const customerforms::Operator& who, QWidget* owner) -> QDialog* {
        auto* form = new TfrmClienteEscola(nucleo, {who.system, who.user, who.profile}, owner);
        // The new-customer code is never passed to the form.
        const bool isNew = code.isEmpty() || code == customerforms::NewCustomerCode();
        if (!isNew)
            form->SetCustomerCode(code);
        form->SetInsertMode(isNew);
        return form;
    };
}

} // namespace saleflow
