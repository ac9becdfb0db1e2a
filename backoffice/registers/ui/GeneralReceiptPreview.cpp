/*
 * Turns a receipt into its document and passes it straight on to the printer choice and preview,
 * keeping nothing afterwards.
 */
#include "backoffice/registers/ui/GeneralReceiptPreview.h"

#include "backoffice/general/ui/PickerDialogs.h"

using namespace Qt::StringLiterals;

namespace pickers {

void PrintGeneralReceipt(TNucleo& nucleo, const GeneralReceipt& receipt, QWidget* parent)
{
    PreviewOnChosenPrinter(GeneralReceiptDocument(nucleo, receipt), u"TfrmrelReciboGeral"_s, parent);
}

} // namespace pickers
