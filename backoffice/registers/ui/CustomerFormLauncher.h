#pragma once
// The customer register of the installation's kind of business, opened on a
// customer: the parameter WJXClienteTipoCadastro chooses the retail register
// (0, which any value but 1 and 2 reads as), the reduced register (1) or the
// school's (2). The main menu (screen 49) and the screens that show a customer's
// register open it through here.

#include <QString>

#include <functional>

class QDialog;
class QWidget;
class TNucleo;

namespace customerforms {

// Who works in the register: the program's name, the user and his profile
// (the login's, unless the caller keeps its own).
struct Operator {
    QString system, user, profile;
    static Operator loggedIn();
};

// The code that starts a new customer in the register ("%%", what the
// customer identification hands when no customer is chosen).
QString NewCustomerCode();

// The register of the parameter's kind on the customer, not shown: the code
// NewCustomerCode() starts a new customer; the retail register on the first
// customer when the code is empty (the reduced one keeps it empty); the
// school's through schoolForm() (null, saying so, when the program has none).
// The retail register opens the other screens it calls through openScreen.
QDialog* CreateCustomerForm(TNucleo& nucleo, const QString& customerCode, const Operator& who = Operator::loggedIn(),
                           QWidget* owner = nullptr, const std::function<void(int)>& openScreen = {});

// OpenCustomerForm: the register of CreateCustomerForm, modally, freed when
// it closes. True when a register was shown; `inserted`, when given, receives
// the code of the customer it saved as a new one (empty when none).
bool OpenCustomerForm(TNucleo& nucleo, const QString& customerCode, QWidget* parent = nullptr,
                      const Operator& who = Operator::loggedIn(), const std::function<void(int)>& openScreen = {},
                      QString* inserted = nullptr);

// "O cadastro escolar ...".
QString SchoolRegisterMissingText();

// The school's register (type 2), installed by a program that has it; none
// installed, type 2 says the register is not part of the program. The form
// tells the code it saved as a new student through its "insertedCode"
// property.
using SchoolFormFactory = std::function<QDialog*(TNucleo&, const QString& customerCode, const Operator& who, QWidget* owner)>;
SchoolFormFactory& schoolForm();

} // namespace customerforms
