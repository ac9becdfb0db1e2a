#pragma once
// The sale flow's windows of the till: the customer register of the
// workstation's customer-form type.

#include <QString>

class QWidget;
class TNucleo;

namespace saleflow {

// ShowCustomerForm: by WJXClienteTipoCadastro, 0 the retail customer
// register, 1 the second register variant, 2 the school's student
// register; any other value opens nothing. The form shows the customer of
// the code, or starts a new one for "%%" (or an empty code); modal. True
// when a form was shown; `inserted`, when given, receives the code of the
// customer the form saved as a new one (empty when it saved none).
bool ShowCustomerForm(TNucleo& nucleo, const QString& customerCode, QWidget* parent = nullptr, QString* inserted = nullptr);

} // namespace saleflow
