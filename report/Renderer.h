// Draws the page model with QPainter: onto a PDF (QPdfWriter), a picture,
// or any paint device a screen library hands over (a printer).
#pragma once

#include "report/ReportDocument.h"

#include <QPainter>
#include <QString>

namespace report {

// Draws one page into the painter; `dotsPerMm` maps the model's millimetres
// to the device; pageNumber counts from 1.
void drawPage(QPainter& painter, const Page& page, double dotsPerMm, int pageNumber, int pageCount);

// Writes the document as a PDF file; the file is replaced only when the
// whole document was written. Throws std::runtime_error naming the file
// when it cannot be written.
void writePdf(const Document& doc, const QString& fileName, int dpi = 1200);

// Writes the document as one HTML file: each page a box of its size in
// millimetres (a CSS page break after it), each item placed absolutely in
// it; texts as text in the lines the page model lays them out, frames and
// lines as borders, pictures and bar codes as embedded PNG pictures. The
// file is replaced only when the whole document was written. Throws
// std::runtime_error naming the file when it cannot be written.
void writeHtml(const Document& doc, const QString& fileName);

// The page as a picture at the resolution (white background).
QImage renderPage(const Document& doc, int pageIndex, int dpi);

}  // namespace report
