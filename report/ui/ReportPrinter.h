// Printing the page model on a printer of the system (CUPS) and the
// preview window.
#pragma once

#include "report/PageOutput.h"
#include "report/ReportDocument.h"

#include <QPrintPreviewDialog>
#include <QString>

class QPrinter;
class QPrintPreviewWidget;

namespace reportui {

// Draws the document onto a printer already set up (a CUPS printer, or a
// PDF printer in tests).
void printOn(QPrinter& printer, const report::Document& doc);

// Prints on the printer of the name (empty: the system's default) the
// number of copies. Throws std::runtime_error when the printer is unknown
// or refuses the job.
void print(const report::Document& doc, const QString& printerName, int copies = 1);

// Qt's print preview of the pages as they will be printed: zoom, page and
// print buttons; the print button asks the printer (preset to the one set
// here) and the copies.
class ReportPreview : public QPrintPreviewDialog {
    Q_OBJECT
public:
    explicit ReportPreview(const report::Document& doc, QWidget* parent = nullptr);
    ~ReportPreview() override;
    int pageCount() const;
    const report::Document& document() const { return m_doc; }
    QPrintPreviewWidget* view() const { return m_view; }
    // The printer its print button prints on (empty: the system's default).
    void setPrinterName(const QString& name);
    QString printerName() const;
    void setCopies(int copies);
    int copies() const;

private:
    report::Document m_doc;
    QPrinter* m_printer;
    QPrintPreviewWidget* m_view;
};

// The page output of the screen programs: the system's printers and the
// preview window (shown modally).
class SystemPageOutput : public report::PageOutput {
public:
    void print(const report::Document& doc, const QString& printerName, int copies) override;
    void preview(const report::Document& doc) override;
    void preview(const report::Document& doc, const QString& printerName, int copies) override;
};

}  // namespace reportui
