// Where a page printout goes when it is not written to a PDF file: a
// printer of the system or a preview window. Rule libraries print through
// this interface; the screen library report/ui implements it.
#pragma once

#include "report/ReportDocument.h"

#include <QString>

namespace report {

class PageOutput {
public:
    virtual ~PageOutput() = default;
    // The printer by name (empty: the system's default), the copies.
    virtual void print(const Document& doc, const QString& printerName, int copies) = 0;
    virtual void preview(const Document& doc) = 0;
};

}  // namespace report
