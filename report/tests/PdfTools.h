// Reading written PDFs back in tests: rendering pages with pdftoppm,
// reading their bar and QR codes with zbarimg, their text with pdftotext.
#pragma once

#include <QString>
#include <QStringList>

namespace reporttest {

// Renders every page of the PDF as PNG files (prefix-1.png, ...) at the
// resolution; returns the files in page order.
QStringList renderPdf(const QString& pdf, const QString& prefix, int dpi = 300);
// Every symbol zbarimg finds in the picture, as "TYPE:data" lines.
QStringList readCodes(const QString& png);
// The text of the PDF, page by page (form feeds between pages).
QString pdfText(const QString& pdf);
// A leading UTF-8 byte-order mark removed.
QString withoutBom(QString text);

}  // namespace reporttest
