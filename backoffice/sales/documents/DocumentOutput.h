#pragma once
// Where the document builder's printouts go: a roll job straight to the
// roll printer, or sheets to the preview after the printer choice.
//
// A roll goes to the system printer named by config.ini [Orcamento]
// IMPRESSORA_ROLO (empty: the default printer) through the installed page
// output, or, when [Orcamento] ESCPOS_ROLO names a target (cups:QUEUE, a
// device, file:PATH), as ESC/POS bytes to it. Sheets go to the printer the
// user picks ("Seleciona Impressora": closed without a pick, the current
// printer) and then to the preview, whose print button prints the copies.

#include "report/Bands.h"

#include <QString>

#include <stdexcept>

class IniFile;

// Where the roll documents are printed.
struct RollPrinterSettings {
    QString printerName;    // Orcamento / IMPRESSORA_ROLO
    QString escPosTarget;   // Orcamento / ESCPOS_ROLO
    static RollPrinterSettings& instance();
};
RollPrinterSettings ReadRollPrinterSettings(const IniFile& ini);

namespace docoutput {

// A printout that did not reach its printer, with the reason.
struct PrintError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One copy of a roll job on the roll printer; throws PrintError.
void PrintRoll(const report::Composite& job);

// The printer choice, then the preview with the copies; without a page
// output in the program the preview is refused with the message (false).
bool PreviewSheets(const report::Document& doc, int copies);

// The printer choice, then the sheets straight to it, without a preview;
// a failure is shown (false).
bool PrintSheets(const report::Document& doc, int copies);

// "Não foi possível imprimir o documento: " and the reason, shown.
void ReportFailure(const std::exception& e);

}  // namespace docoutput
