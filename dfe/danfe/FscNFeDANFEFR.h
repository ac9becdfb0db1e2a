// The printout component of the till and of the NFC-e console: the DANFCe
// of an NFC-e (a paper roll, as a PDF, on a page printer, or as ESC/POS to a
// thermal printer), the DANFE of an NF-e (A4 sheets), the event printout and
// the voiding printout, each printed, previewed or written as a PDF. Its
// engine fills the datasets the layouts draw. The notes, the event request
// and the voiding come from the NF-e component through FscNFe (INFeLink);
// printers and the preview window through Saida, which the screen programs
// set (reportui::SystemPageOutput).
//
// The layouts are the program's own (DanfceRoll.h, DanfeA4.h,
// EventPrintouts.h): no report template is loaded, so there is no template
// path to set or to find missing; what a template would choose (the roll's
// layout by the console's "Tipo de Impressão") the caller sets through
// ApplyDanfceLayout.
#pragma once

#include "dfe/danfe/DanfePrintout.h"
#include "report/EscPos.h"

namespace fscDANFE {

enum TfrxPrintMode { pmDefault, pmSplit, pmJoin, pmScale };
enum TfrxZoomMode { zmDefault, zmWholePage, zmPageWidth, zmManyPages };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };

class TFscNFeDANFEFR : public TDanfePrintout {
public:
    TFscNFeDANFEFR() = default;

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

    // The given note, or every note of the linked component's list in list
    // order, as one report previewed or printed once: the sheets of the
    // NF-e one after another, the rolls of the NFC-e one under another (a
    // sheet and a roll cannot share a paper: a list of both kinds goes out
    // as one job of each). Rolls for ImpressoraEscPos go as one ESC/POS job.
    void ImprimirDANFE(const fscNFe::TNFe* nfe = nullptr) override;
    void ImprimirDANFEResumido(const fscNFe::TNFe* nfe = nullptr) override;
    // The same report written as one PDF into PathPDF, named by the last
    // note's key + "-nfe.pdf" (a list of sheets and rolls: one file of each
    // kind, each named by the last note of its kind); ArquivoPDF is the file
    // holding the last note (empty when there was no note).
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

    // The sheets ImprimirEVENTO and ImprimirINUTILIZACAO print; their PDFs
    // are titled "Eventos Nota Fiscal Eletrônica" and "Inutilização de
    // Numeração".
    report::Document EventsDocument(const fscNFe::TNFe* nfe);
    report::Document VoidingSheet();

private:
    bool escPosRoll(const fscNFe::TNFe& note) const;
    report::Document noteDocument(const fscNFe::TNFe& note);
    // The notes' report: sheets and rolls apart, each in list order, with
    // the last note of each.
    struct Report {
        report::Document sheets, roll;
        const fscNFe::TNFe* lastSheet = nullptr;
        const fscNFe::TNFe* lastRoll = nullptr;
    };
    Report notesReport(const QList<const fscNFe::TNFe*>& notes);
};

}  // namespace fscDANFE
