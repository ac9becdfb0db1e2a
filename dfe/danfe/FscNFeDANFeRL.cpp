/*
 * Draws each note, event or voiding as a document of its own, with the note's number and keywords
 * in its document information where there is a note. Printing joins the notes into one job, while
 * events go out one by one; PDFs are one file each through savePdf. The engine's note and m_event
 * are set before each layout call that draws them. ArquivoPDF is cleared first and grows after
 * each file, so after a failure it lists the files already written.
 */
#include "dfe/danfe/FscNFeDANFeRL.h"

#include "dfe/danfe/DanfeA4.h"
#include "dfe/danfe/EventPrintouts.h"
#include "dfe/xml/fscAuxiliar.h"
#include "report/Renderer.h"

#include <QDir>
#include <QFileInfo>

namespace fscDANFE {

using fscNFe::TNFe;

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

QString digitsOf(const std::string& s) { return QString::fromStdString(fscAuxiliar::OnlyDigits(s)); }

// The PDF into its file: the folder made with its missing parents.
void savePdf(const report::Document& doc, const QString& name) {
    const QString file = name.trimmed();
    if (file.isEmpty())
        throw EFscNFeDANFEFR(QStringLiteral("Erro ao gerar PDF. Arquivo não informado"));
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder))
        throw EFscNFeDANFEFR(QStringLiteral("Erro ao gerar PDF. Diretório: ") + folder + QStringLiteral(" não pode ser criado"));
    report::writePdf(doc, file);
}

// The document information of a PDF about a note.
void aboutNote(report::Document& doc, const QString& what, const TNFe& note, bool withTotal) {
    // Notes and events ask for the total in the keywords; a voiding does not.
    doc.title = what + QStringLiteral(" - Nota fiscal nº ") + TDanfePrintout::NineDigitNumber(note.ide.nNF);
    doc.keywords = TDanfePrintout::NoteKeywords(note, withTotal);
}

}  // namespace

report::Document TFscNFeDANFeRL::danfeOf(const TNFe& note) {
    m_engine.note = &note;
    // DanfeDocument draws the layout TipoDANFE names
    report::Document doc = DanfeDocument(note, *this, &m_engine);
    aboutNote(doc, QStringLiteral("DANFE"), note, true);
    doc.creator = Sistema;
    return doc;
}

void TFscNFeDANFeRL::ImprimirDANFE(const TNFe* nfe) {
    const QList<const TNFe*> notes = notesToPrint(nfe);
    if (notes.isEmpty())
        return;
    // one job: each DANFE after the one before, its sheets numbered from 1
    report::Document job;
    for (const TNFe* n : notes)
        report::appendDocument(job, danfeOf(*n));
    output({job});
}

void TFscNFeDANFeRL::ImprimirDANFEPDF(const TNFe* nfe) {
    ArquivoPDF.clear();
    QStringList files;
    for (const TNFe* n : notesToPrint(nfe)) {
        const QString key = accessKeyOf(*n);
        const QString file = pdfFolder() + key + QStringLiteral("-nfe.pdf");
        savePdf(danfeOf(*n), file);
        files << file;
        // Renewed on every turn: after two notes it holds both paths with CR LF between them, and
        // if the second fails it still holds the first.
        ArquivoPDF = files.join(kLineBreak);
    }
}

// Every event is laid out before the caller prints or writes the first, so a failure in a later
// one sends nothing out.
QList<std::pair<report::Document, QString>> TFscNFeDANFeRL::eachEvent(const TNFe* nfe) {
    const fscEventoNFe::TEventoNFe& request = eventRequest();
    // the given note, else the list's; an event is printed only with the
    // note of its own key (never with another note's issuer and recipient)
    const QList<const TNFe*> notes = nfe ? QList<const TNFe*>{nfe} : link().Notas();
    QList<std::pair<report::Document, QString>> out;
    for (const auto& event : request.Evento) {
        // Rebuilt for each event in the member rather than in a local, because the engine still
        // points at it after eventSheets returns. Versao and idLote are copied so that the single
        // event keeps its request's data.
        m_event = fscEventoNFe::TEventoNFe();
        m_event.Versao = request.Versao;
        m_event.idLote = request.idLote;
        m_event.Evento = {event};
        const TNFe* note = NoteOfKey(notes, event.InfEvento.chNFe);
        report::Document doc = eventSheets(m_event, note ? QList<const TNFe*>{note} : QList<const TNFe*>{});
        if (note)
            aboutNote(doc, QStringLiteral("Evento"), *note, true);
        // The identification is taken now, while m_event still holds this event; the next turn
        // overwrites it.
        out.append({doc, eventFileId(m_event)});
    }
    return out;
}

void TFscNFeDANFeRL::ImprimirEVENTO(const TNFe* nfe) {
    // Three events make three output calls, not one joined job as with the notes.
    for (const auto& [doc, id] : eachEvent(nfe))
        if (!doc.pages.isEmpty())
            output({doc});
}

void TFscNFeDANFeRL::ImprimirEVENTOPDF(const TNFe* nfe) {
    ArquivoPDF.clear();
    QStringList files;
    for (const auto& [doc, id] : eachEvent(nfe)) {
        if (doc.pages.isEmpty())
            continue;
        const QString file = pdfFolder() + id + QStringLiteral("-procEventoNFe.pdf");
        savePdf(doc, file);
        files << file;
        ArquivoPDF = files.join(kLineBreak);
    }
}

report::Document TFscNFeDANFeRL::voidingOf(const TNFe* nfe) {
    report::Document doc = voidingSheet(nfe);
    if (nfe)
        aboutNote(doc, QStringLiteral("Inutilização"), *nfe, false);
    return doc;
}

void TFscNFeDANFeRL::ImprimirINUTILIZACAO(const TNFe* nfe) { output({voidingOf(nfe)}); }

void TFscNFeDANFeRL::ImprimirINUTILIZACAOPDF(const TNFe* nfe) {
    ArquivoPDF.clear();
    // voidingOf goes first: the name below dereferences InutNFe(), which TFscNFeLink returns as
    // null until the voiding has an Id.
    const report::Document doc = voidingOf(nfe);
    // named by the voiding asked (its reply was checked by voidingOf)
    const QString file = pdfFolder() + digitsOf(link().InutNFe()->Id) + QStringLiteral("-procInutNFe.pdf");
    savePdf(doc, file);
    ArquivoPDF = file;
}

}  // namespace fscDANFE
