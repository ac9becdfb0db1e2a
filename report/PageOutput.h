// Where a page printout goes when it is not written to a PDF file: a
// printer of the system or a preview window. Rule libraries print through
// this interface; the screen library report/ui implements it.
#pragma once

#include "report/ReportDocument.h"

#include <QString>

#include <memory>

namespace report {

class PageOutput {
public:
    virtual ~PageOutput() = default;
    // The printer by name (empty: the system's default), the copies.
    virtual void print(const Document& doc, const QString& printerName, int copies) = 0;
    virtual void preview(const Document& doc) = 0;
    // The printer the user picks before a preview (empty: the system's
    // default); the current one when the choice is closed without a pick.
    virtual QString choosePrinter() { return QString(); }
    // The preview whose print button prints on the printer the copies.
    virtual void preview(const Document& doc, const QString& printerName, int copies)
    {
        (void)printerName;
        (void)copies;
        preview(doc);
    }
};

// The page output of the program: the screen programs install the system's
// printers at start-up, tests a recorder. Null when none was installed.
PageOutput* installedPageOutput();
// Installs an output; returns the previous one so it can be put back.
std::shared_ptr<PageOutput> installPageOutput(std::shared_ptr<PageOutput> output);

}  // namespace report
