// The DANFE of an NF-e on sheets, in the layout the printout's TipoDANFE
// names: A4 portrait (every type but the two below), A4 landscape
// (tiPaisagem) or the simplified DANFE (tiSimplificado): the narrow one, or
// the NFC-e console's own when the settings' LayoutSimplificado asks it.
// Portrait and landscape: receipt stub, identification with the access
// key's CODE-128C bar code and the page number, protocol box, recipient,
// pick-up and delivery places, invoice and duplicates, tax totals, carrier
// and volumes, the item table continued over as many sheets as it needs,
// service tax and additional information at the foot of the first sheet
// (what the boxes cannot hold continued after the items), and the
// watermark of the note's state on every sheet.
#pragma once

#include "dfe/danfe/DanfeDatasets.h"
#include "report/ReportDocument.h"

namespace fscDANFE {

// The datasets the sheets are drawn from are those of `engine` when one is
// given (the printout component's, which keeps them after the printout),
// else a passing engine's.
report::Document DanfeDocument(const fscNFe::TNFe& note, const TDanfeDatasetSettings& settings,
                               TFscNFeFRClass* engine = nullptr);
// The additional information broken into lines of at most `width`
// characters for a box of `boxLines` lines: each CR LF of the text is a ";",
// a line ends after a ";" or at the last blank of its `width` characters
// (a longer word is cut), loses one leading blank, and every ";" is dropped
// from the lines; at most ceil(length / width) + 20 lines are taken (21 for
// a text shorter than the box's line count), what is left is not printed.
QStringList SplitIntoLines(const QString& text, int width, int boxLines);
// The simplified DANFE, whatever the settings' TipoDANFE; its total and
// approximate taxes are drawn from the datasets, as DanfeDocument's.
report::Document SimplifiedDanfeDocument(const fscNFe::TNFe& note, const TDanfeDatasetSettings& settings,
                                         TFscNFeFRClass* engine = nullptr);
// The NFC-e console's simplified DANFE: the simplified layout's bands on an
// A4 sheet, each item on one line of seven columns (no CFOP, no CST/CSOSN):
// the item number ("000"), the code and description as the component
// chooses them, the commercial unit, the quantity and unit value in the
// component's formats and the item total as money.
report::Document ConsoleSimplifiedDanfeDocument(const fscNFe::TNFe& note, const TDanfeDatasetSettings& settings,
                                                TFscNFeFRClass* engine = nullptr);
// Writes the PDF into the settings' PDF folder as the access key followed by
// "-nfe.pdf" (or the settings' NomeDocumento); returns the file name.
QString WriteDanfePdf(const fscNFe::TNFe& note, const TDanfeDatasetSettings& settings);

// Scales pages drawn for the area `drawn` into the area the settings'
// margins (centimetres) leave on the document's page; a negative margin, or
// margins that leave less than `least` millimetres, are refused.
void FitToMargins(report::Document& doc, const QRectF& drawn, const TDanfeDatasetSettings& settings, QSizeF least);

}  // namespace fscDANFE
