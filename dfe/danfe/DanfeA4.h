// The DANFE of an NF-e on A4 portrait sheets: receipt stub, identification
// with the access key's CODE-128C bar code and the page number, protocol
// box, recipient, tax totals, the item table continued over as many sheets
// as it needs, additional information, and the watermark of the note's
// state on every sheet.
#pragma once

#include "dfe/danfe/DanfeDatasets.h"
#include "report/ReportDocument.h"

namespace fscDANFE {

report::Document DanfeDocument(const fscNFe::TNFe& note, const TDanfeDatasetSettings& settings);
// Writes the PDF into the settings' PDF folder as the access key followed by
// "-nfe.pdf" (or the settings' NomeDocumento); returns the file name.
QString WriteDanfePdf(const fscNFe::TNFe& note, const TDanfeDatasetSettings& settings);

}  // namespace fscDANFE
