#include "dfe/danfe/FscNFeDANFEFR.h"

#include "dfe/danfe/DanfceRoll.h"
#include "dfe/danfe/DanfeA4.h"
#include "dfe/danfe/EventPrintouts.h"
#include "dfe/xml/fscAuxiliar.h"
#include "report/Renderer.h"

namespace fscDANFE {

using fscNFe::TNFe;

namespace {

// A note's number as its PDF title shows it: nine digits with thousands points.
QString nineDigitNumber(int number) { return Money::fromUnits(number).format(u"000,000,000", NumberSeparators{}); }

QString digitsOf(const std::string& s) { return QString::fromStdString(fscAuxiliar::OnlyDigits(s)); }

// The keywords of an event's or a voiding's PDF: the note's number, date and
// recipient (and, for an event, its total).
QString noteKeywords(const TNFe& n, bool withTotal) {
    const auto& d = n.ide.dEmi;
    QString k = QStringLiteral("Número:") + nineDigitNumber(n.ide.nNF) + QStringLiteral("; Data de emissão: ") +
                QDate(d.year, d.month, d.day).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("; Destinatário: ") +
                QString::fromStdString(n.dest.xNome) + QStringLiteral("; CNPJ: ") + QString::fromStdString(n.dest.CNPJCPF);
    if (withTotal)
        k += QStringLiteral("; Valor total: ") + n.total.ICMSTot.vNF.format(u"#,##0.00", NumberSeparators{});
    return k;
}

}  // namespace

TFscNFeDANFEFR::TFscNFeDANFEFR() : m_engine(*this) {}

const INFeLink& TFscNFeDANFEFR::link() const {
    if (!FscNFe)
        throw EFscNFeDANFEFR(QStringLiteral("Propriedade FscNFe não assinalada."));
    return *FscNFe;
}

QList<const TNFe*> TFscNFeDANFEFR::notesToPrint(const TNFe* nfe) const {
    if (nfe)
        return {nfe};
    return link().Notas();
}

bool TFscNFeDANFEFR::escPosRoll(const TNFe& note) const {
    return note.ide.mod == 65 && !ImpressoraEscPos.trimmed().isEmpty();
}

report::Document TFscNFeDANFEFR::noteDocument(const TNFe& note) const {
    report::Document doc;
    if (note.ide.mod == 55)
        doc = DanfeDocument(note, *this);
    else if (note.ide.mod == 65)
        // A cancelled run prints the roll's cancellation layout.
        doc = NFeCancelada ? DanfceCancellationDocument(note, *this, Bobina, &DANFCe) : DanfceDocument(note, *this, Bobina, &DANFCe);
    else
        throw EFscNFeDANFEFR(QStringLiteral("Modelo de documento %1 não tem DANFE.").arg(note.ide.mod));
    doc.title = doc.subject = doc.keywords = QStringLiteral("Nota Fiscal Eletrônica");
    doc.creator = Sistema;
    return doc;
}

report::PageOutput& TFscNFeDANFEFR::pageOutput() const {
    if (!Saida)
        throw EFscNFeDANFEFR(QStringLiteral("Nenhuma impressora ligada a este programa: a impressão só pode ser gravada em PDF."));
    return *Saida;
}

void TFscNFeDANFEFR::output(const QList<report::Document>& docs) {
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

void TFscNFeDANFEFR::ImprimirDANFE(const TNFe* nfe) {
    const QList<const TNFe*> notes = notesToPrint(nfe);
    // Every printout is laid out before anything goes to a printer.
    QList<report::Document> docs;
    QList<QByteArray> rolls;
    for (const TNFe* n : notes) {
        m_engine.note = n;
        if (escPosRoll(*n))
            rolls.append(NFeCancelada ? DanfceCancellationEscPos(*n, *this, Bobina, &DANFCe) : DanfceEscPos(*n, *this, Bobina, &DANFCe));
        else
            docs.append(noteDocument(*n));
    }
    if (!docs.isEmpty())
        pageOutput();  // refused before any roll is sent
    // The copies of a roll go as one job, so that a file target keeps them all.
    for (const QByteArray& bytes : rolls)
        report::sendToPrinter(bytes.repeated(std::max(1, NumCopias())), ImpressoraEscPos.trimmed());
    output(docs);
}

void TFscNFeDANFEFR::ImprimirDANFEResumido(const TNFe* nfe) { ImprimirDANFE(nfe); }

QString TFscNFeDANFEFR::pdfFolder() const {
    QString folder = PathPDF().trimmed();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void TFscNFeDANFEFR::ImprimirDANFEPDF(const TNFe* nfe) {
    ArquivoPDF.clear();
    const QList<const TNFe*> notes = notesToPrint(nfe);
    QString file;
    for (const TNFe* n : notes) {
        // the file name is built from the key: only the 44 digits of a key
        // ever reach it
        QString key = QString::fromStdString(n->infNFe.Id);
        if (key.startsWith(QLatin1String("NFe")))
            key.remove(0, 3);
        if (key.isEmpty())
            throw EFscNFeDANFEFR(QStringLiteral("A nota não tem chave de acesso: gere o XML antes de imprimir o DANFE."));
        if (key.size() != 44 || digitsOf(key.toStdString()) != key)
            throw EFscNFeDANFEFR(QStringLiteral("Chave de acesso inválida: ") + key);
        m_engine.note = n;
        file = pdfFolder() + key + QStringLiteral("-nfe.pdf");
        report::writePdf(noteDocument(*n), file);
    }
    ArquivoPDF = file;
}

report::Document TFscNFeDANFEFR::EventsDocument(const TNFe* nfe) {
    const INFeLink& l = link();
    const fscEventoNFe::TEventoNFe* request = l.EventoNFe();
    if (!request)
        throw EFscNFeDANFEFR(QStringLiteral("Evento não foi assinalado."));
    m_engine.events = request;
    const fscRetornos::TRetEventoNFe* reply = l.RetEventoNFe();
    m_engine.eventReplies = reply ? &reply->retEvento : nullptr;
    m_engine.FillEvents();
    const QList<const TNFe*> notes = nfe ? QList<const TNFe*>{nfe} : l.Notas();
    if (!notes.isEmpty())
        m_engine.note = notes.first();
    report::Document doc = EventDocument(m_engine, *this, notes, QDateTime::currentDateTime());
    // with its note, the PDF is titled by the note's number and carries its
    // keywords; without, both are the printout's name
    // (the note of this request, not one the engine kept from an earlier print)
    doc.title = doc.subject = doc.keywords = QStringLiteral("Eventos Nota Fiscal Eletrônica");
    if (!notes.isEmpty()) {
        doc.title = QStringLiteral("Evento - Nota fiscal nº ") + nineDigitNumber(notes.first()->ide.nNF);
        doc.keywords = noteKeywords(*notes.first(), true);
    }
    doc.creator = Sistema;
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
    QString id = QString::fromStdString(m_engine.events->Evento.front().InfEvento.Id);
    const qsizetype at = id.indexOf(QLatin1String("ID"), 0, Qt::CaseInsensitive);
    if (at >= 0)
        id.remove(at, 2);
    if (id.trimmed().isEmpty())
        throw EFscNFeDANFEFR(QStringLiteral("O evento não tem identificação (Id): gere o XML do evento antes de imprimi-lo."));
    const QString file = pdfFolder() + id + QStringLiteral("-procEventoNFe.pdf");
    report::writePdf(doc, file);
    ArquivoPDF = file;
}

report::Document TFscNFeDANFEFR::VoidingSheet() {
    const INFeLink& l = link();
    const fscRetornos::TinutNFe* request = l.InutNFe();
    if (!request)
        throw EFscNFeDANFEFR(QStringLiteral("INUTILIZAÇÃO não foi assinalada."));
    if (digitsOf(request->RetInutNFe.Id).isEmpty())
        throw EFscNFeDANFEFR(QStringLiteral("A INUTILIZAÇÃO não tem o retorno da SEFAZ: nada a imprimir."));
    m_engine.voiding = &request->RetInutNFe;
    // The last note printed is trusted only while the NF-e component still
    // holds it.
    if (m_engine.note && !l.Notas().contains(m_engine.note))
        m_engine.note = nullptr;
    m_engine.FillVoiding();
    report::Document doc = VoidingDocument(m_engine, *this, QDateTime::currentDateTime());
    doc.title = doc.subject = doc.keywords = QStringLiteral("Inutilização de Numeração");
    if (m_engine.note) {
        doc.title = QStringLiteral("Inutilização - Nota fiscal nº ") + nineDigitNumber(m_engine.note->ide.nNF);
        doc.keywords = noteKeywords(*m_engine.note, false);
    }
    doc.creator = Sistema;
    return doc;
}

void TFscNFeDANFEFR::ImprimirINUTILIZACAO(const TNFe*) { output({VoidingSheet()}); }

void TFscNFeDANFEFR::ImprimirINUTILIZACAOPDF(const TNFe*) {
    ArquivoPDF.clear();
    const report::Document doc = VoidingSheet();
    const QString file = pdfFolder() + digitsOf(m_engine.voiding->Id) + QStringLiteral("-procInutNFe.pdf");
    report::writePdf(doc, file);
    ArquivoPDF = file;
}

}  // namespace fscDANFE
