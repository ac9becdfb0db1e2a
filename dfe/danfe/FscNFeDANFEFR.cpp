/*
 * Turns notes, events and a voiding into report documents and sends them to a printer, a preview
 * or a PDF file. Notes pass through noteDocument, which picks the layout by ide.mod, and
 * notesReport, which joins the results into one document of sheets and one of rolls. They share
 * m_engine, whose note is set before each note is drawn. The PDF methods clear ArquivoPDF first
 * and set it only after writing, so a failure leaves it empty.
 */
#include "dfe/danfe/FscNFeDANFEFR.h"

#include "dfe/danfe/DanfceRoll.h"
#include "dfe/danfe/DanfeA4.h"
#include "dfe/xml/fscAuxiliar.h"
#include "report/Renderer.h"

namespace fscDANFE {

using fscNFe::TNFe;

namespace {

const QString kDanfeTitle = QStringLiteral("Nota Fiscal Eletrônica");
const QString kEventsTitle = QStringLiteral("Eventos Nota Fiscal Eletrônica");
const QString kVoidingTitle = QStringLiteral("Inutilização de Numeração");

void entitle(report::Document& doc, const QString& title) { doc.title = doc.subject = doc.keywords = title; }

}  // namespace

// A target of spaces alone counts as none, and a model 55 note goes to paper whatever the target.
bool TFscNFeDANFEFR::escPosRoll(const TNFe& note) const {
    return note.ide.mod == 65 && !ImpressoraEscPos.trimmed().isEmpty();
}

report::Document TFscNFeDANFEFR::noteDocument(const TNFe& note) {
    // The sheets and the roll are drawn from this component's engine, whose
    // datasets hold the last note printed.
    if (note.ide.mod == 55)
        return DanfeDocument(note, *this, &m_engine);
    if (note.ide.mod == 65)
        // A cancelled run prints the roll's cancellation layout.
        return NFeCancelada ? DanfceCancellationDocument(note, *this, Bobina, &DANFCe)
                            : DanfceDocument(note, *this, Bobina, &DANFCe, &m_engine);
    // Thrown while the report is still being laid out, so one note of another model stops the
    // whole list before anything is printed or written.
    throw EFscNFeDANFEFR(QStringLiteral("Modelo de documento %1 não tem DANFE.").arg(note.ide.mod));
}

TFscNFeDANFEFR::Report TFscNFeDANFEFR::notesReport(const QList<const TNFe*>& notes) {
    Report r;
    for (const TNFe* n : notes) {
        m_engine.note = n;
        const report::Document doc = noteDocument(*n);
        // For sheet A, roll B and sheet C, the sheets hold A and C with lastSheet C, and the roll
        // holds B with lastRoll B.
        report::appendDocument(doc.roll ? r.roll : r.sheets, doc);
        (doc.roll ? r.lastRoll : r.lastSheet) = n;
    }
    // Titled after the joining, so the title depends on no single note. An empty document is
    // titled too; callers skip it by its pages or its null last note.
    for (report::Document* doc : {&r.sheets, &r.roll}) {
        entitle(*doc, kDanfeTitle);
        doc->creator = Sistema;
    }
    return r;
}

void TFscNFeDANFEFR::ImprimirDANFE(const TNFe* nfe) {
    const QList<const TNFe*> notes = notesToPrint(nfe);
    // Every printout is laid out before anything goes to a printer.
    QList<const TNFe*> onPaper;
    // All ESC/POS rolls in list order, repeated as a whole: notes A and B with NumCopias 3 go out
    // as ABABAB, and NumCopias 0 still sends AB once.
    QByteArray rolls;
    for (const TNFe* n : notes) {
        if (!escPosRoll(*n)) {
            onPaper << n;
            continue;
        }
        m_engine.note = n;
        rolls += NFeCancelada ? DanfceCancellationEscPos(*n, *this, Bobina, &DANFCe)
                              : DanfceEscPos(*n, *this, Bobina, &DANFCe, &m_engine);
    }
    const Report r = notesReport(onPaper);
    QList<report::Document> docs;
    for (const report::Document* doc : {&r.sheets, &r.roll})
        if (!doc->pages.isEmpty())
            docs << *doc;
    if (!docs.isEmpty())
        pageOutput();  // refused before any roll is sent
    // The rolls and their copies go as one job, so that a file target keeps
    // them all.
    if (!rolls.isEmpty())
        report::sendToPrinter(rolls.repeated(std::max(1, NumCopias())), ImpressoraEscPos.trimmed());
    output(docs);
}

void TFscNFeDANFEFR::ImprimirDANFEResumido(const TNFe* nfe) { ImprimirDANFE(nfe); }

// ImpressoraEscPos is not consulted, so notes that ImprimirDANFE would send as ESC/POS are drawn
// as a roll here.
void TFscNFeDANFEFR::ImprimirDANFEPDF(const TNFe* nfe) {
    ArquivoPDF.clear();
    const QList<const TNFe*> notes = notesToPrint(nfe);
    // the file name is built from the key: only the 44 digits of a key ever
    // reach it
    for (const TNFe* n : notes)
        accessKeyOf(*n);
    const Report r = notesReport(notes);
    QString last;
    for (const auto& [doc, note] : {std::pair{&r.sheets, r.lastSheet}, std::pair{&r.roll, r.lastRoll}}) {
        if (!note)
            continue;
        const QString file = pdfFolder() + accessKeyOf(*note) + QStringLiteral("-nfe.pdf");
        report::writePdf(*doc, file);
        // With sheet A, roll B and sheet C two files are written, and ArquivoPDF gets the sheets'
        // one, since C ends the list.
        if (note == notes.last())
            last = file;
    }
    ArquivoPDF = last;
}

report::Document TFscNFeDANFEFR::EventsDocument(const TNFe* nfe) {
    const fscEventoNFe::TEventoNFe& request = eventRequest();
    report::Document doc = eventSheets(request, nfe ? QList<const TNFe*>{nfe} : link().Notas());
    entitle(doc, kEventsTitle);
    return doc;
}

void TFscNFeDANFEFR::ImprimirEVENTO(const TNFe* nfe) {
    report::Document doc = EventsDocument(nfe);
    if (!doc.pages.isEmpty())
        output({doc});
}

void TFscNFeDANFEFR::ImprimirEVENTOPDF(const TNFe* nfe) {
    ArquivoPDF.clear();
    const report::Document doc = EventsDocument(nfe);
    if (doc.pages.isEmpty())
        return;
    // The name is read from the engine's events, so EventsDocument has to run first.
    const QString file = pdfFolder() + eventFileId(*m_engine.events) + QStringLiteral("-procEventoNFe.pdf");
    report::writePdf(doc, file);
    ArquivoPDF = file;
}

report::Document TFscNFeDANFEFR::VoidingSheet() {
    report::Document doc = voidingSheet();
    entitle(doc, kVoidingTitle);
    return doc;
}

// The note is ignored: the sheet comes from the linked voiding alone.
void TFscNFeDANFEFR::ImprimirINUTILIZACAO(const TNFe*) { output({VoidingSheet()}); }

void TFscNFeDANFEFR::ImprimirINUTILIZACAOPDF(const TNFe*) {
    ArquivoPDF.clear();
    const report::Document doc = VoidingSheet();
    const QString file = pdfFolder() + QString::fromStdString(fscAuxiliar::OnlyDigits(m_engine.voiding->Id)) +
                         QStringLiteral("-procInutNFe.pdf");
    report::writePdf(doc, file);
    ArquivoPDF = file;
}

}  // namespace fscDANFE
