/*
 * Gathers what a printout needs through the link to the NF-e component, and throws EFscNFeDANFEFR
 * with a message for the user when a required piece is absent or malformed. The event and voiding
 * sheets take the same path: fetch the request, point m_engine at it, fill the datasets, then have
 * the layout function build the document from them. m_engine holds plain pointers to the notes,
 * requests and replies, so these must outlive the drawing. Finished documents go to Saida, which
 * previews or prints them; the key and event identifiers meant for file names are checked here to
 * hold digits alone.
 */
#include "dfe/danfe/DanfePrintout.h"

#include "dfe/danfe/EventPrintouts.h"
#include "dfe/xml/fscAuxiliar.h"

#include <QDate>
#include <QDateTime>

namespace fscDANFE {

using fscNFe::TNFe;

namespace {

QString digitsOf(const std::string& s) { return QString::fromStdString(fscAuxiliar::OnlyDigits(s)); }

}  // namespace

// The engine keeps a reference to this object as its settings, so the two must stay together; a
// copied engine would still read the settings of the object it came from.
TDanfePrintout::TDanfePrintout() : m_engine(*this) {}

QString TDanfePrintout::NineDigitNumber(int number) {
    // Zeros in the mask force nine digits: 1234 becomes 000.001.234.
    return Money::fromUnits(number).format(u"000,000,000", NumberSeparators{});
}

QString TDanfePrintout::NoteKeywords(const TNFe& n, bool withTotal) {
    const auto& d = n.ide.dEmi;
    QString k = QStringLiteral("Número:") + NineDigitNumber(n.ide.nNF) + QStringLiteral("; Data de emissão: ") +
                QDate(d.year, d.month, d.day).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("; Destinatário: ") +
                QString::fromStdString(n.dest.xNome) + QStringLiteral("; CNPJ: ") + QString::fromStdString(n.dest.CNPJCPF);
    if (withTotal)
        k += QStringLiteral("; Valor total: ") + n.total.ICMSTot.vNF.format(u"#,##0.00", NumberSeparators{});
    return k;
}

const INFeLink& TDanfePrintout::link() const {
    if (!FscNFe)
        throw EFscNFeDANFEFR(QStringLiteral("Propriedade FscNFe não assinalada."));
    return *FscNFe;
}

QList<const TNFe*> TDanfePrintout::notesToPrint(const TNFe* nfe) const {
    // A note passed in is taken as it is, without asking for the link, so it can be printed with
    // no component attached.
    if (nfe)
        return {nfe};
    return link().Notas();
}

report::PageOutput& TDanfePrintout::pageOutput() const {
    if (!Saida)
        throw EFscNFeDANFEFR(QStringLiteral("Nenhuma impressora ligada a este programa: a impressão só pode ser gravada em PDF."));
    return *Saida;
}

void TDanfePrintout::output(const QList<report::Document>& docs) {
    // Leaving before pageOutput() lets an empty run end quietly, with no print dialog and no
    // complaint about a missing printer.
    if (docs.isEmpty())
        return;
    report::PageOutput& out = pageOutput();
    // with MostraSetup the printer is chosen in the print dialog, once for
    // the run
    const QString printer = !MostraPreview && MostraSetup ? out.choosePrinter() : Impressora;
    for (const report::Document& doc : docs) {
        if (MostraPreview)
            out.preview(doc, printer, NumCopias());   // its print button prints there
        else
            out.print(doc, printer, NumCopias());
    }
}

QString TDanfePrintout::pdfFolder() const {
    QString folder = PathPDF().trimmed();
    // An empty path stays empty, since a lone "/" would turn a bare file name into one at the root
    // of the file system.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString TDanfePrintout::accessKeyOf(const TNFe& n) {
    QString key = QString::fromStdString(n.infNFe.Id);
    if (key.startsWith(QLatin1String("NFe")))
        key.remove(0, 3);
    if (key.isEmpty())
        throw EFscNFeDANFEFR(QStringLiteral("A nota não tem chave de acesso: gere o XML antes de imprimir o DANFE."));
    // The length test alone would let 44 characters with letters or slashes through; comparing the
    // key with its own digits rejects them.
    if (key.size() != 44 || digitsOf(key.toStdString()) != key)
        throw EFscNFeDANFEFR(QStringLiteral("Chave de acesso inválida: ") + key);
    return key;
}

const fscEventoNFe::TEventoNFe& TDanfePrintout::eventRequest() const {
    const fscEventoNFe::TEventoNFe* request = link().EventoNFe();
    if (!request)
        throw EFscNFeDANFEFR(QStringLiteral("Evento não foi assinalado."));
    return *request;
}

report::Document TDanfePrintout::eventSheets(const fscEventoNFe::TEventoNFe& request, const QList<const TNFe*>& notes) {
    const fscRetornos::TRetEventoNFe* reply = link().RetEventoNFe();
    m_engine.events = &request;
    m_engine.eventReplies = reply ? &reply->retEvento : nullptr;
    m_engine.FillEvents();
    if (!notes.isEmpty())
        m_engine.note = notes.first();
    report::Document doc = EventDocument(m_engine, *this, notes, QDateTime::currentDateTime());
    doc.creator = Sistema;
    return doc;
}

QString TDanfePrintout::eventFileId(const fscEventoNFe::TEventoNFe& request) {
    // A request without events yields an empty identification and is refused below just like an
    // event without an Id.
    QString id = request.Evento.empty() ? QString() : QString::fromStdString(request.Evento.front().InfEvento.Id);
    // The first "ID" is cut out in either letter case; anything else that is not a digit remains
    // and fails the digit check.
    const qsizetype at = id.indexOf(QLatin1String("ID"), 0, Qt::CaseInsensitive);
    if (at >= 0)
        id.remove(at, 2);
    if (id.trimmed().isEmpty())
        throw EFscNFeDANFEFR(QStringLiteral("O evento não tem identificação (Id): gere o XML do evento antes de imprimi-lo."));
    // only the identification's digits ever reach the file name
    if (digitsOf(id.toStdString()) != id)
        throw EFscNFeDANFEFR(QStringLiteral("Identificação de evento inválida: ") + id);
    return id;
}

report::Document TDanfePrintout::voidingSheet(const TNFe* note) {
    const fscRetornos::TinutNFe* request = link().InutNFe();
    if (!request)
        throw EFscNFeDANFEFR(QStringLiteral("INUTILIZAÇÃO não foi assinalada."));
    if (digitsOf(request->RetInutNFe.Id).isEmpty())
        throw EFscNFeDANFEFR(QStringLiteral("A INUTILIZAÇÃO não tem o retorno da SEFAZ: nada a imprimir."));
    m_engine.voiding = &request->RetInutNFe;
    // The last note printed is trusted only while the NF-e component still
    // holds it.
    if (note)
        m_engine.note = note;
    else if (m_engine.note && !link().Notas().contains(m_engine.note))
        m_engine.note = nullptr;
    // Both voiding and note must be settled by now, because the fill reads the reply and takes the
    // parameters from the current note, or from the settings alone when it is null.
    m_engine.FillVoiding();
    report::Document doc = VoidingDocument(m_engine, *this, QDateTime::currentDateTime());
    doc.creator = Sistema;
    return doc;
}

}  // namespace fscDANFE
