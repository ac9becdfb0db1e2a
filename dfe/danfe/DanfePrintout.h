// What the two printout components of the NF-e component have in common
// (TFscNFeDANFEFR, the till's and the NFC-e console's; TFscNFeDANFeRL, the
// NF-e issuer's): the engine whose datasets the layouts draw, the link to
// the NF-e component, the printers and the preview, the PDF folder and the
// event and voiding sheets. Neither the printout nor the job differs by
// component; what each gives its PDFs and how it groups its jobs does.
#pragma once

#include "dfe/danfe/DanfeDatasets.h"
#include "report/PageOutput.h"
#include "report/ReportDocument.h"

#include <QList>

#include <stdexcept>

namespace fscDANFE {

class EFscNFeDANFEFR : public std::runtime_error {
public:
    explicit EFscNFeDANFEFR(const QString& message) : std::runtime_error(message.toStdString()) {}
};

class TDanfePrintout : public TDanfeDatasetSettings {
public:
    TDanfePrintout();
    TDanfePrintout(const TDanfePrintout&) = delete;
    TDanfePrintout& operator=(const TDanfePrintout&) = delete;

    // Printers and preview; none in rule programs and tests that write PDFs.
    report::PageOutput* Saida = nullptr;

    TFscNFeFRClass& Engine() { return m_engine; }

    // A note's number as its PDFs give it: nine digits with thousands points.
    static QString NineDigitNumber(int number);
    // "Número:<number>; Data de emissão: dd/mm/yyyy; Destinatário: <name>;
    // CNPJ: <digits>", and "; Valor total: <vNF>" when asked.
    static QString NoteKeywords(const fscNFe::TNFe& note, bool withTotal);

protected:
    // "Propriedade FscNFe não assinalada." without a linked component.
    const INFeLink& link() const;
    // The given note, or every note of the linked component's list.
    QList<const fscNFe::TNFe*> notesToPrint(const fscNFe::TNFe* nfe) const;
    // The installed printers; without them a page printout is refused.
    report::PageOutput& pageOutput() const;
    // Each document as one job: previewed with MostraPreview, else printed
    // (on the printer the print dialog gives, once for the run, with
    // MostraSetup).
    void output(const QList<report::Document>& docs);
    // PathPDF, trimmed, ending in a separator.
    QString pdfFolder() const;
    // The 44 digits of the note's access key; a note without its key, or with
    // a malformed one, is refused (only digits ever reach a file name).
    static QString accessKeyOf(const fscNFe::TNFe& note);
    // The linked component's event request ("Evento não foi assinalado."
    // without one).
    const fscEventoNFe::TEventoNFe& eventRequest() const;
    // The sheets of the events of `request` (the linked component's reply
    // gives their registrations), each with the note of `notes` its key
    // names.
    report::Document eventSheets(const fscEventoNFe::TEventoNFe& request, const QList<const fscNFe::TNFe*>& notes);
    // The identification of the request's first event without its "ID".
    static QString eventFileId(const fscEventoNFe::TEventoNFe& request);
    // The sheet of the linked component's voiding, with the given note, else
    // the last note printed while the component still holds it; refused
    // without a voiding, or while the authority has not answered it.
    report::Document voidingSheet(const fscNFe::TNFe* note = nullptr);

    TFscNFeFRClass m_engine;
};

}  // namespace fscDANFE
