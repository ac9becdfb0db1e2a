#pragma once
// The general receipt's launcher.

#include "backoffice/registers/GeneralReceipt.h"

class QWidget;
class TNucleo;

namespace pickers {

// The printer chosen, then the receipt's preview set to print on it.
void PrintGeneralReceipt(TNucleo& nucleo, const GeneralReceipt& receipt, QWidget* parent = nullptr);

} // namespace pickers
