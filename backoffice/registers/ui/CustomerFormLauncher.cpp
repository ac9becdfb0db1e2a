/*
 * Builds the customer register that the installation's parameter asks for and, when wanted, runs
 * it as a modal dialog. OpenCustomerForm gets its dialog from CreateCustomerForm, shows it through
 * the pickers' shower and then reads the saved code from the "insertedCode" property. The school
 * register comes from a factory shared by the whole program, which has to be set before a type 2
 * register is opened.
 */
#include "backoffice/registers/ui/CustomerFormLauncher.h"

#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/ui/TfrmClienteTDM.h"
#include "backoffice/registers/ui/TfrmClienteVAREJO.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"

#include <memory>

namespace customerforms {

QString SchoolRegisterMissingText()
{
    return QStringLiteral("O cadastro escolar de clientes não faz parte deste programa.");
}

QString NewCustomerCode()
{
    return QStringLiteral("%%");
}

// Returned by reference so that a program can assign its factory; until then it is empty and tests
// as false.
SchoolFormFactory& schoolForm()
{
    static SchoolFormFactory factory;
    return factory;
}

Operator Operator::loggedIn()
{
    const login::Session& s = login::session();
    return {s.systemName, s.userName, s.profileCode};
}

QDialog* CreateCustomerForm(TNucleo& nucleo, const QString& customerCode, const Operator& s, QWidget* owner,
                           const std::function<void(int)>& openScreen)
{
    const bool isNew = customerCode == NewCustomerCode();
    const auto mode = isNew ? TfrmClienteVAREJORules::Mode::New : TfrmClienteVAREJORules::Mode::Show;
    // the column as stored: a kind of register the installation does not
    // know opens nothing (the parameter's getter would read it as retail)
    switch (nucleo.parametro().ReadIntParameter(QStringLiteral("WJXClienteTipoCadastro"))) {
    case 0: {
        auto* form = new TfrmClienteVAREJO(nucleo, s.system, s.user, s.profile, owner);
        form->openScreen = openScreen;
        // Only an empty code costs the lookup of the first customer. "%%" is not empty and goes
        // through unchanged, with the mode set to New.
        form->SetCustomerCode(customerCode.isEmpty() ? Tdmclientes(nucleo).GetFirstCustomerCode() : customerCode);
        form->SetMode(mode);
        return form;
    }
    case 1: {
        // the code as given: an empty one stays empty
        auto* form = new TfrmClienteTDM(nucleo, s.system, s.user, s.profile, owner);
        form->SetCustomerCode(customerCode);
        form->SetMode(mode);
        return form;
    }
    case 2:
        if (schoolForm())
            return schoolForm()(nucleo, customerCode, s, owner);
        prompts::info(SchoolRegisterMissingText());
        return nullptr;
    default:
        // a type the installation does not know opens nothing
        return nullptr;
    }
}

bool OpenCustomerForm(TNucleo& nucleo, const QString& customerCode, QWidget* parent, const Operator& who,
                      const std::function<void(int)>& openScreen, QString* inserted)
{
    // Cleared before anything can fail, so the caller never reads a code left from an earlier
    // call.
    if (inserted)
        inserted->clear();
    // Deletes the dialog on return even though it may have a parent; Qt then takes it off the
    // parent's children, so it is not deleted twice.
    const std::unique_ptr<QDialog> form(CreateCustomerForm(nucleo, customerCode, who, parent, openScreen));
    if (!form)
        return false;
    pickers::shower()(*form);
    // Must be read while the dialog still exists. A form that never set the property gives an
    // empty string.
    if (inserted)
        *inserted = form->property("insertedCode").toString();
    return true;
}

} // namespace customerforms
