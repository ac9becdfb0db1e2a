#pragma once
// The sale flow's windows of the till: the school's register in the
// customer register of the workstation's customer-form type.

#include "backoffice/registers/ui/CustomerFormLauncher.h"

namespace saleflow {

// The school's student register (WJXClienteTipoCadastro 2) as the till and
// the attendance programs open it through customerforms::OpenCustomerForm:
// a new student for the code "%%" (or an empty one), else the student of
// the code. Their start-ups install it for the run.
customerforms::SchoolFormFactory StudentRegisterForm();

} // namespace saleflow
