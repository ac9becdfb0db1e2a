// The DANFCe, the consumer's receipt of an NFC-e on an 80 mm or 58 mm paper
// roll: drawn as a PDF (or on a printer) through the report layer, or sent
// as ESC/POS text to a thermal printer. Both come from the same lines, taken
// from the note's datasets and items.
#pragma once

#include "dfe/danfe/DanfeDatasets.h"
#include "report/EscPos.h"
#include "report/ReportDocument.h"

#include <QList>
#include <QString>

namespace fscDANFE {

struct RollLine {
    enum Kind { Text, Columns, Separator, QrCode };
    Kind kind = Text;
    QString left;   // the text, the left column or the QR-code text
    QString right;  // right column
    report::Align align = report::Align::Left;
    bool bold = false;
    bool small = false;
};

// The lines of the DANFCe of the note, in printing order. Throws
// std::invalid_argument when the note is not an NFC-e (model 65).
QList<RollLine> DanfceLines(const fscNFe::TNFe& note, const TDanfeDatasetSettings& settings);

// The payment-kind text printed on a payment line.
QString PaymentKindText(const fscNFe::TpagCollectionItem& payment);

report::Document DanfceDocument(const fscNFe::TNFe& note, const TDanfeDatasetSettings& settings,
                                report::RollWidth width = report::RollWidth::Mm80);
// Writes the PDF into the settings' PDF folder as the access key followed by
// "-nfe.pdf" (or as the settings' NomeDocumento when one is set); returns
// the file name.
QString WriteDanfcePdf(const fscNFe::TNFe& note, const TDanfeDatasetSettings& settings,
                       report::RollWidth width = report::RollWidth::Mm80);
QByteArray DanfceEscPos(const fscNFe::TNFe& note, const TDanfeDatasetSettings& settings,
                        report::RollWidth width = report::RollWidth::Mm80);

}  // namespace fscDANFE
