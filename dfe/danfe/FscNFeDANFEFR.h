// The printout component of the till and of the NF-e programs: the DANFE of
// an NF-e (A4 sheets), the DANFCe of an NFC-e (a paper roll, as a PDF, on a
// page printer, or as ESC/POS to a thermal printer), the event printout and
// the voiding printout, each printed, previewed or written as a PDF. Its
// engine fills the datasets the layouts draw. The notes, the event request
// and the voiding come from the NF-e component through FscNFe (INFeLink);
// printers and the preview window through Saida, which the screen programs
// set (reportui::SystemPageOutput).
#pragma once

#include "dfe/danfe/DanfeDatasets.h"
#include "report/EscPos.h"
#include "report/PageOutput.h"

#include <QDateTime>

#include <stdexcept>

namespace fscDANFE {

class EFscNFeDANFEFR : public std::runtime_error {
public:
    explicit EFscNFeDANFEFR(const QString& message) : std::runtime_error(message.toStdString()) {}
};

enum TfrxPrintMode { pmDefault, pmSplit, pmJoin, pmScale };
enum TfrxZoomMode { zmDefault, zmWholePage, zmPageWidth, zmManyPages };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };

class TFscNFeDANFEFR : public TDanfeDatasetSettings {
public:
    TFscNFeDANFEFR();
    TFscNFeDANFEFR(const TFscNFeDANFEFR&) = delete;
    TFscNFeDANFEFR& operator=(const TFscNFeDANFEFR&) = delete;

    // Settings kept with the forms. The border thickness is not used by the
    // layouts; the PDF flags, print mode, sheet, preview icons, captions
    // and zoom are kept for the programs' configuration (our PDFs always
    // embed their fonts, and the preview is the report layer's).
    int EspessuraBorda = 1;
    bool IncorporarBackgroundPdf = true;
    bool IncorporarFontesPdf = true;
    bool OtimizaImpressaoPdf = true;
    TfrxPrintMode PrintMode = pmDefault;
    int PrintOnSheet = 0;
    TDetSet BorderIcon{(1u << biSystemMenu) | (1u << biMinimize) | (1u << biMaximize)};
    bool ExibeCaptionButton = false;
    TfrxZoomMode ZoomModePadrao = zmDefault;

    // The roll of the DANFCe, and where its ESC/POS text goes ("file:PATH",
    // a device such as /dev/usb/lp0, or "cups:QUEUE"); empty prints the
    // roll on the page printer Impressora.
    report::RollWidth Bobina = report::RollWidth::Mm80;
    QString ImpressoraEscPos;
    // The roll's own settings (items printed or not, item discounts and
    // surcharges, QR code beside the consumer, final space, payment
    // descriptions, the copy, the change); the settings it shares with the
    // DANFE bases are this component's.
    TFscNFeDANFCEClass DANFCe;
    // Printers and preview; none in rule programs and tests that write PDFs.
    report::PageOutput* Saida = nullptr;

    TFscNFeFRClass& Engine() { return m_engine; }

    // The given note, or every note of the linked component's list in list
    // order; preview when MostraPreview, else print.
    void ImprimirDANFE(const fscNFe::TNFe* nfe = nullptr) override;
    void ImprimirDANFEResumido(const fscNFe::TNFe* nfe = nullptr) override;
    // PathPDF + the key + "-nfe.pdf" for each note; ArquivoPDF is the last
    // file written (empty when there was no note).
    void ImprimirDANFEPDF(const fscNFe::TNFe* nfe = nullptr) override;
    // One sheet for each event of the linked component's request; the
    // event's note (the given one or the list's note of the same key)
    // gives the issuer and recipient.
    void ImprimirEVENTO(const fscNFe::TNFe* nfe = nullptr) override;
    // PathPDF + the first event's Id without "ID" + "-procEventoNFe.pdf".
    void ImprimirEVENTOPDF(const fscNFe::TNFe* nfe = nullptr) override;

    // The sheet of the linked component's voiding, from the reply it got.
    void ImprimirINUTILIZACAO(const fscNFe::TNFe* nfe = nullptr) override;
    // PathPDF + the digits of the reply's Id + "-procInutNFe.pdf".
    void ImprimirINUTILIZACAOPDF(const fscNFe::TNFe* nfe = nullptr) override;

    // The sheets ImprimirEVENTO and ImprimirINUTILIZACAO print.
    report::Document EventsDocument(const fscNFe::TNFe* nfe);
    report::Document VoidingSheet();

private:
    QList<const fscNFe::TNFe*> notesToPrint(const fscNFe::TNFe* nfe) const;
    const INFeLink& link() const;
    report::Document noteDocument(const fscNFe::TNFe& note) const;
    bool escPosRoll(const fscNFe::TNFe& note) const;
    report::PageOutput& pageOutput() const;
    void output(const QList<report::Document>& docs);
    QString pdfFolder() const;

    TFscNFeFRClass m_engine;
};

}  // namespace fscDANFE
