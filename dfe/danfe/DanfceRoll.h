// The DANFCe, the consumer's receipt of an NFC-e on an 80 mm or 58 mm paper
// roll: drawn as a PDF (or on a printer) through the report layer, or sent
// as ESC/POS text to a thermal printer. Both come from the same lines, taken
// from the note's datasets and items. The printout's settings shared with
// the DANFE bases (product code, additional product information, one-line
// items, trade name, approximate taxes, the cancelled mark, decimals) are
// those of the printout given; the roll's own (items printed or not, item
// discounts and surcharges, QR code beside the consumer, final space,
// payment descriptions, the copy, the change) those of a DANFCe base.
#pragma once

#include "dfe/danfe/DanfeDatasets.h"
#include "report/EscPos.h"
#include "report/ReportDocument.h"

#include <QList>
#include <QString>

namespace fscDANFE {

struct RollLine {
    enum Kind { Text, Columns, Separator, QrCode, Space };
    Kind kind = Text;
    QString left;   // the text, the left column or the QR-code text
    QString right;  // right column
    report::Align align = report::Align::Left;
    bool bold = false;
    bool small = false;
    QStringList beside;   // QR code: the lines printed beside it
    double heightMm = 0;  // Space
};

// The DANFCe layouts an NFC-e program prints by (its "Tipo de Impressão"):
// the standard roll (one line an item), the reduced one (no items), the
// long-description one (each item's whole description and additional
// information on lines of their own, its amounts below) and the school's
// (fees: no product codes). Any other number is the standard roll. Every
// layout leaves the per-item approximate taxes out.
enum class DanfceLayout { Padrao = 0, Reduzido = 1, DescricaoLonga = 2, Escolar = 3 };
DanfceLayout DanfceLayoutOf(int printoutType);
void ApplyDanfceLayout(DanfceLayout layout, TDanfeDatasetSettings& settings, TFscNFeDANFCEClass& roll);

// The lines of the DANFCe of the note, in printing order; `roll` gives the
// roll's own settings (a DANFCe base of its defaults when none). The totals
// and payments are drawn from the note's datasets, those of `engine` when
// one is given (the printout component's, which keeps them after the
// printout), else a passing engine's. Throws std::invalid_argument when the
// note is not an NFC-e (model 65).
QList<RollLine> DanfceLines(const fscNFe::TNFe& note, const TDanfeDatasetSettings& settings,
                            const TFscNFeDANFCEClass* roll = nullptr, TFscNFeFRClass* engine = nullptr);

// The paper width in whole millimetres of a roll `pixels` wide at 96 per
// inch (302 gives 80); a width that leaves no room for the lines (under
// 40 mm) is refused with std::invalid_argument.
int RollPaperWidthMm(int pixels);

// The roll's page; with `roll` its width is the settings' LarguraBobina,
// without it the `width` given.
report::Document DanfceDocument(const fscNFe::TNFe& note, const TDanfeDatasetSettings& settings,
                                report::RollWidth width = report::RollWidth::Mm80,
                                const TFscNFeDANFCEClass* roll = nullptr, TFscNFeFRClass* engine = nullptr);
// Writes the PDF into the settings' PDF folder as the access key followed by
// "-nfe.pdf" (or as the settings' NomeDocumento when one is set); returns
// the file name.
QString WriteDanfcePdf(const fscNFe::TNFe& note, const TDanfeDatasetSettings& settings,
                       report::RollWidth width = report::RollWidth::Mm80, const TFscNFeDANFCEClass* roll = nullptr);
QByteArray DanfceEscPos(const fscNFe::TNFe& note, const TDanfeDatasetSettings& settings,
                        report::RollWidth width = report::RollWidth::Mm80, const TFscNFeDANFCEClass* roll = nullptr,
                        TFscNFeFRClass* engine = nullptr);

// The cancellation layout of the roll: issuer, "DOCUMENTO CANCELADO", the
// taxpayer's message, consumer, number and copy, consultation and key (or
// "NFC-E NÃO ENVIADA PARA SEFAZ" while the note has no protocol status),
// QR code and protocol; no items or payments. Its PDF is named after the
// access key with "-cancelado-nfe.pdf" (or the settings' NomeDocumento).
QList<RollLine> DanfceCancellationLines(const fscNFe::TNFe& note, const TDanfeDatasetSettings& settings,
                                        const TFscNFeDANFCEClass* roll = nullptr);
report::Document DanfceCancellationDocument(const fscNFe::TNFe& note, const TDanfeDatasetSettings& settings,
                                            report::RollWidth width = report::RollWidth::Mm80,
                                            const TFscNFeDANFCEClass* roll = nullptr);
QString WriteDanfceCancellationPdf(const fscNFe::TNFe& note, const TDanfeDatasetSettings& settings,
                                   report::RollWidth width = report::RollWidth::Mm80, const TFscNFeDANFCEClass* roll = nullptr);
QByteArray DanfceCancellationEscPos(const fscNFe::TNFe& note, const TDanfeDatasetSettings& settings,
                                    report::RollWidth width = report::RollWidth::Mm80, const TFscNFeDANFCEClass* roll = nullptr);

}  // namespace fscDANFE
