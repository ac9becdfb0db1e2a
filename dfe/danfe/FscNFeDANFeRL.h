// The printout component of the NF-e issuer: the page DANFE of NF-e in the
// layout TipoDANFE names (landscape for tiPaisagem, the simplified DANFE for
// tiSimplificado, portrait for every other value; DanfeA4.h), the event
// sheets and the voiding sheet, printed, previewed or written as PDFs with
// the note's number and data in their document information. Several notes
// print as one job, each DANFE numbering its own sheets; their PDFs are one
// file each.
#pragma once

#include "dfe/danfe/DanfePrintout.h"

namespace fscDANFE {

class TFscNFeDANFeRL : public TDanfePrintout {
public:
    TFscNFeDANFeRL() = default;
    QString ClassName() const override { return QStringLiteral("TFscNFeDANFeRL"); }

    // The given note, or the notes of the linked component's list in list
    // order, as one print job (previewed with MostraPreview, else printed);
    // nothing when there is no note.
    void ImprimirDANFE(const fscNFe::TNFe* nfe = nullptr) override;
    // For the given note, or each note of the list in order: PathPDF + the
    // digits of its key + "-nfe.pdf", titled "DANFE - Nota fiscal nº
    // 000.000.000" with the note's keywords; ArquivoPDF lists the files
    // written, one a line (CR LF between them), empty without a note.
    void ImprimirDANFEPDF(const fscNFe::TNFe* nfe = nullptr) override;
    // Each event of the linked component's request on its own, with its
    // note: the given one, else the list's, when its key is the event's;
    // else none (no issuer and recipient then).
    void ImprimirEVENTO(const fscNFe::TNFe* nfe = nullptr) override;
    // Each event as PathPDF + the digits of its identification +
    // "-procEventoNFe.pdf", titled "Evento - Nota fiscal nº ..." with the
    // note's keywords when it has one; ArquivoPDF lists the files.
    void ImprimirEVENTOPDF(const fscNFe::TNFe* nfe = nullptr) override;
    // The linked component's voiding, with the given note's number in the
    // PDF's title and keywords when there is one.
    void ImprimirINUTILIZACAO(const fscNFe::TNFe* nfe = nullptr) override;
    // PathPDF + the digits of the voiding's identification + "-procInutNFe.pdf".
    void ImprimirINUTILIZACAOPDF(const fscNFe::TNFe* nfe = nullptr) override;

private:
    report::Document danfeOf(const fscNFe::TNFe& note);
    // The request's events one by one, each with its note.
    QList<std::pair<report::Document, QString>> eachEvent(const fscNFe::TNFe* nfe);
    report::Document voidingOf(const fscNFe::TNFe* nfe);

    // The one event printed at a time (the engine points at it).
    fscEventoNFe::TEventoNFe m_event;
};

}  // namespace fscDANFE
