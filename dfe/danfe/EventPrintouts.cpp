/*
 * Lays out event and voiding sheets in millimetres on A4 from datasets filled beforehand. Small
 * helpers for boxes, rows, memos and party blocks take their fonts from a thread-local pointer
 * that a guard object sets at the start of a printout. The two document functions give a BandFlow
 * a callback for footer and header, then ask it for band after band and draw on the page and at
 * the top it hands back. The event printout also refills the issuer and recipient datasets as it
 * goes, so it changes the object it reads from.
 */
#include "dfe/danfe/EventPrintouts.h"

#include "dfe/xml/fscAuxiliar.h"

#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <optional>

namespace fscDANFE {

using namespace fscConversao;
using fscNFe::TNFe;
using report::Align;
using report::Page;
using report::TextStyle;

namespace {

constexpr double Margin = 7.0;
// 196 mm: the 210 mm of A4 less both side margins.
constexpr double Width = 210.0 - 2 * Margin;
constexpr double FooterHeight = 8.0;
constexpr double BoxHeight = 9.0;

// The component's letters while a printout is drawn: its family on every
// text (Courier New one point smaller) and, on the event sheets, the value
// fields bold only with Negrito.
struct Letters {
    QString family = QStringLiteral("Times New Roman");
    double shrink = 0;
    std::optional<bool> boldValues;   // none: the design's bold values
};
// Null unless a LettersInForce is alive; style() then keeps the family and size report::textStyle
// gives. Being per thread, it keeps printouts drawn on different threads from changing each
// other's fonts.
thread_local const Letters* letters = nullptr;

// Scope guard: the constructor points the thread's letters at its own member, the destructor puts
// the former pointer back. It has to outlive the drawing it is meant for, and nested guards have
// to end in reverse order.
class LettersInForce {
public:
    LettersInForce(const TDanfeDatasetSettings& s, bool event) {
        const auto& f = s.Fonte;
        m_letters.family = f.Nome == TDanfeDatasetSettings::nfCourierNew ? QStringLiteral("Courier New")
                           : f.Nome == TDanfeDatasetSettings::nfArial    ? QStringLiteral("Arial")
                                                                         : QStringLiteral("Times New Roman");
        m_letters.shrink = f.Nome == TDanfeDatasetSettings::nfCourierNew ? 1.0 : 0.0;
        // Left unset for the voiding sheet, so valueStyle() falls back there on the bold flag its
        // caller passes.
        if (event)
            m_letters.boldValues = f.Negrito;
        m_previous = letters;
        letters = &m_letters;
    }
    ~LettersInForce() { letters = m_previous; }
    // A copy would restore the pointer a second time, while the pointer itself would still aim at
    // the member of the first object.
    LettersInForce(const LettersInForce&) = delete;
    LettersInForce& operator=(const LettersInForce&) = delete;

private:
    Letters m_letters;
    const Letters* m_previous = nullptr;
};

TextStyle style(double size, bool bold = false, Align a = Align::Left) {
    // With Courier New a size of 8.5 comes out as 7.5; with the other families it stays as asked.
    TextStyle st = report::textStyle(letters ? size - letters->shrink : size, bold, a, 5.0);
    if (letters)
        st.family = letters->family;
    return st;
}

// A value field's letters: the design's bold, or the component's Negrito on
// the event sheets.
TextStyle valueStyle(double size, bool designBold) {
    return style(size, letters && letters->boldValues ? *letters->boldValues : designBold);
}

// The watermark picture of the component (when its file loads), centred
// across the sheet and at the height the band it is anchored to gives.
void watermark(Page& p, const QString& file, double bandTop, double bandHeight) {
    // No name, a missing file and a file that does not load as an image all end in a null image,
    // and the sheet goes without a watermark.
    const QImage mark = file.isEmpty() || !QFileInfo::exists(file) ? QImage() : QImage(file);
    if (mark.isNull())
        return;
    QSizeF size(mark.width(), mark.height());
    // The pixel size serves just for its proportions: the picture grows or shrinks to fit 117.6 x
    // 90 mm. One of 1000 x 500 pixels becomes 117.6 x 58.8 mm.
    size.scale(QSizeF(Width * 0.6, 90.0), Qt::KeepAspectRatio);
    const double top = std::max(Margin, (bandTop + bandHeight) / 2 - size.height() / 2);
    report::Item picture;
    picture.kind = report::Item::Picture;
    picture.rect = QRectF(210.0 / 2 - size.width() / 2, top, size.width(), size.height());
    picture.image = mark;
    p.items.prepend(picture);   // behind what the sheet draws
}

QString dateTimeText(const QVariant& v) {
    // A null field turns into an invalid date and so into empty text, which leaves the box blank.
    const QDateTime d = v.toDateTime();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
}

// A byte field holds single-byte characters; CR breaks its lines.
QString memoText(const QVariant& v) {
    QString t = QString::fromLatin1(v.toByteArray());
    // The CR LF pairs have to go first: replacing lone CRs before them would make two line breaks
    // of one pair.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// A captioned box: caption at its top, the value under it.
void box(Page& p, double x, double y, double w, double h, const QString& caption, const QString& value, bool bold = true) {
    p.frame(QRectF(x, y, w, h), 0.2);
    p.text(QRectF(x + 0.8, y + 0.4, w - 1.6, 2.8), caption, style(5.5));
    // In a box of 9 mm the value gets 5.4 mm, from 3.4 to 8.8 below the top, which keeps it clear
    // of the caption and of the lower frame.
    p.text(QRectF(x + 0.8, y + 3.4, w - 1.6, h - 3.6), value, valueStyle(8.5, bold));
}

// A row of boxes over the whole width; widths in parts of it.
struct Cell {
    QString caption;
    QString value;
    double part;
};
void row(Page& p, double y, const QList<Cell>& cells, bool bold = true) {
    double total = 0;
    for (const Cell& c : cells)
        total += c.part;
    double x = Margin;
    for (const Cell& c : cells) {
        // Parts are relative to their sum, so they need not add up to anything fixed: parts 3 and
        // 1 give 147 and 49 mm of the 196. An empty list skips the loop and with it the division
        // by a zero total.
        const double w = Width * c.part / total;
        box(p, x, y, w, BoxHeight, c.caption, c.value, bold);
        x += w;
    }
}

void sectionTitle(Page& p, double y, const QString& text, double size = 8.0) {
    p.text(QRectF(Margin, y, Width, 4.5), text, style(size, true));
}

// The header every sheet of these printouts starts with: the logo, the
// title and the two lines saying what the paper is.
double sheetHeader(Page& p, double y, const QString& logoFile, const QString& title, const QString& line1) {
    const QImage logo = !logoFile.isEmpty() && QFileInfo::exists(logoFile) ? QImage(logoFile) : QImage();
    double x = Margin;
    if (!logo.isNull()) {
        p.picture(QRectF(Margin, y, 22, 20), logo);
        x = Margin + 24;
    }
    // Beside a logo the texts are centred in the 172 mm left over (196 - 24), not across the
    // sheet; without one they have the full width.
    const double w = Margin + Width - x;
    p.text(QRectF(x, y + 1, w, 7), title, style(12, true, Align::Center));
    p.text(QRectF(x, y + 9, w, 4.5), line1, style(8, false, Align::Center));
    p.text(QRectF(x, y + 14, w, 4.5), QStringLiteral("CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA."),
           style(8, false, Align::Center));
    // Height handed to the flow, the same with or without a logo, and enough for the 20 mm
    // picture.
    return 22;
}

void sheetFooter(Page& p, const QString& left, const QString& right) {
    // The rule stands at 297 - 7 - 8 + 2 = 284 mm, inside the 15 mm (Margin + FooterHeight) that
    // both printouts give their flow as the bottom reserve. A taller footer needs a larger
    // FooterHeight.
    const double y = 297.0 - Margin - FooterHeight + 2;
    p.line(QPointF(Margin, y), QPointF(Margin + Width, y), 0.2);
    if (!left.isEmpty())
        p.text(QRectF(Margin, y + 1, Width / 2, 4), left, style(6));
    if (!right.isEmpty())
        p.text(QRectF(Margin + Width / 2, y + 1, Width / 2, 4), right, style(6.5, false, Align::Right));
}

// Name, document, address, district, ZIP, town, phone, state and state
// registration of the issuer or the recipient, from their dataset.
double partyBlock(Page& p, double y, const QString& title, const TDataset& ds, const QString& documentField) {
    sectionTitle(p, y, title);
    y += 5;
    QString address = ds.text("XLgr");
    // Number and complement bring their own separators, so a missing one leaves no stray comma or
    // blank: "Rua A", "10" and "Sala 2" become "Rua A, 10 Sala 2".
    if (!ds.text("Nro").isEmpty())
        address += QStringLiteral(", ") + ds.text("Nro");
    if (!ds.text("XCpl").isEmpty())
        address += QLatin1Char(' ') + ds.text("XCpl");
    row(p, y, {{QStringLiteral("NOME / RAZÃO SOCIAL"), ds.text("XNome"), 3}, {QStringLiteral("CNPJ / CPF"), ds.text(documentField), 1}});
    row(p, y + BoxHeight,
        {{QStringLiteral("ENDEREÇO"), address, 5}, {QStringLiteral("BAIRRO / DISTRITO"), ds.text("XBairro"), 2.4},
         {QStringLiteral("CEP"), ds.text("CEP"), 1.2}});
    row(p, y + 2 * BoxHeight,
        {{QStringLiteral("MUNICÍPIO"), ds.text("XMun"), 3.4}, {QStringLiteral("FONE / FAX"), ds.text("Fone"), 1.8},
         {QStringLiteral("UF"), ds.text("UF"), 0.6}, {QStringLiteral("INSCRIÇÃO ESTADUAL"), ds.text("IE"), 2}});
    // 5 for the title, 27 for three rows and 2 of gap make 34 mm. EventDocument reserves twice
    // this same sum before it draws two blocks, so a change here has to be made there as well.
    return 5 + 3 * BoxHeight + 2;
}

// A titled memo whose box grows with its text; its page and top when asked.
double memoBlock(report::BandFlow& flow, const QString& caption, const QString& text, bool framed, Page** page = nullptr,
                 double* top = nullptr) {
    const TextStyle st = style(8.5);
    // Measured with the width and style the text is drawn with below; if they differed, the box
    // would no longer fit its text. A text 20 mm high gets a box of 23 mm, a very short one the
    // minimum of 8.
    const double h = std::max(8.0, report::textHeightMm(text, Width - 3, st) + 3);
    double y = 0;
    // Title, box and gap are requested as one band: 30 mm for a box of 23. The 5 mm of the title
    // are taken even when the caption is empty.
    Page& p = flow.place(5 + h + 2, y);
    if (page)
        *page = &p;
    // This is the top of the band, title included, whereas the returned height is that of the box
    // alone.
    if (top)
        *top = y;
    if (!caption.isEmpty())
        sectionTitle(p, y, caption);
    if (framed)
        p.frame(QRectF(Margin, y + 5, Width, h), 0.3);
    p.text(QRectF(Margin + 1.5, y + 6.5, Width - 3, h - 2), text, st);
    return h;
}

QString money(Money v) { return v.format(u"#,###,###,###,##0.00", NumberSeparators{}); }

}  // namespace

const TNFe* NoteOfKey(const QList<const TNFe*>& notes, const std::string& key) {
    const std::string k = fscAuxiliar::OnlyDigits(key);
    // Null entries are skipped, and an empty key matches nothing, though it would equal an Id
    // without digits. Comparing digits lets an Id with a letter prefix match the bare key. The
    // first match wins, and the pointer returned still belongs to the caller's list.
    for (const TNFe* n : notes)
        if (n && !k.empty() && fscAuxiliar::OnlyDigits(n->infNFe.Id) == k)
            return n;
    return nullptr;
}

QString EventSheetTitle(TfscTpEvento type) {
    switch (type) {
    case teCCe: return QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA");
    case teCancelamento: return QStringLiteral("CANCELAMENTO DE NF-E");
    case teManifDestConfirmacao: return QStringLiteral("CONFIRMAÇÃO DA OPERAÇÃO");
    case teManifDestCiencia: return QStringLiteral("CIÊNCIA DA EMISSÃO/OPERAÇÃO");
    case teManifDestDesconhecimento: return QStringLiteral("DESCONHECIMENTO DA OPERAÇÃO");
    case teManifDestOperNaoRealizada: return QStringLiteral("OPERAÇÃO NÃO REALIZADA");
    case teEPEC:
    case teEPECNFe: return QStringLiteral("EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC");
    case teCancelamentoPorSubstituicao: return QStringLiteral("CANCELAMENTO DE NF-E POR SUBSTITUIÇÃO");
    // The types that end here are the ones EventDocument treats as not known. A new title above
    // calls for a matching entry in its conditions, or the sheet keeps the generic set of memos.
    default: return QStringLiteral("NOME DO EVENTO");
    }
}

// Opens a sheet per event and stacks its bands: the note, the event with its registration, then
// the memos that suit the type, with issuer and recipient between them when the note is found. The
// watermark goes in last, once its anchor is known. The Emitente and Destinatario datasets are
// left with the last note found.
report::Document EventDocument(TFscNFeFRClass& fr, const TDanfeDatasetSettings& s, const QList<const TNFe*>& notes,
                               const QDateTime& printed) {
    report::Document doc = report::Document::a4Portrait();
    const TDataset& ev = fr.Eventos;
    if (!fr.events || ev.recordCount() == 0)
        return doc;
    // Created ahead of the flow, so that header and footer are drawn in the component's letters
    // too.
    const LettersInForce lettersOfTheComponent(s, true);
    // Without a user this text is empty and sheetFooter() leaves out its left side, print date
    // included.
    const QString user = s.Usuario.isEmpty() ? QString()
                                             : QStringLiteral("DATA / HORA DA IMPRESSÃO: ") +
                                                   printed.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                                                   QStringLiteral(" - ") + s.Usuario;
    // The loop points fr.note at the notes it finds; the caller's own pointer is put back before
    // returning.
    const fscNFe::TNFe* const savedNote = fr.note;
    QString title;
    // The callback captures by reference, so it prints whatever title holds when it runs, and
    // title and user have to live as long as the flow.
    report::BandFlow flow(doc, Margin, Margin + FooterHeight, [&](Page& p, double top) {
        sheetFooter(p, user, s.Sistema);
        return sheetHeader(p, top, s.Logo, title,
                           QStringLiteral("Não possui valor fiscal. Simples representação do evento indicado abaixo."));
    });
    doc.pages.clear();  // every event opens its own sheet

    // The index i reads both the dataset and the request, so the shorter one sets the limit: 3
    // records and 2 events give 2 sheets. Record i has to describe event i.
    const int count = std::min<int>(ev.recordCount(), int(fr.events->Evento.size()));
    for (int i = 0; i < count; ++i) {
        const fscEventoNFe::TInfEvento& info = fr.events->Evento[size_t(i)].InfEvento;
        const TfscTpEvento type = info.tpEvento;
        // Set before newPage(), as the sheet's header prints it; the other way round the sheet
        // would carry the title of the event before.
        title = EventSheetTitle(type);
        flow.newPage();
        const TNFe* note = NoteOfKey(notes, info.chNFe);

        // The note the event refers to.
        double y = 0;
        // Asking for a band sets y and returns the page it lies on, which may be a new one, so p
        // and y are taken afresh for each band.
        Page* p = &flow.place(5 + 2 * BoxHeight + 16, y);
        sectionTitle(*p, y, QStringLiteral("NOTA FISCAL ELETRÔNICA"));
        y += 5;
        const QString number = ev.text(i, "Numero");
        row(*p, y,
            {{QStringLiteral("MODELO"), ev.text(i, "Modelo"), 1}, {QStringLiteral("SÉRIE"), ev.text(i, "Serie"), 1},
             {QStringLiteral("NÚMERO"), number.left(3) + '.' + number.mid(3, 3) + '.' + number.mid(6, 3), 2},
             {QStringLiteral("MÊS / ANO DA EMISSÃO"), ev.text(i, "MesAno"), 2}});
        box(*p, Margin, y + BoxHeight, Width * 0.55, BoxHeight, QStringLiteral("CHAVE DE ACESSO"), ev.text(i, "ChaveAcesso"));
        // Starts at 58% of the width and takes the other 42%, so it ends at the right margin and
        // leaves a gap of 3% after the key's box.
        p->code128(QRectF(Margin + Width * 0.58, y + BoxHeight + 0.5, Width * 0.42, 14), ev.text(i, "Barras"));

        // The event and its registration.
        p = &flow.place(6 + 3 * BoxHeight + 2, y);
        sectionTitle(*p, y, title, 9.0);
        y += 6;
        // An event without a status code leaves the box empty; joining the parts regardless would
        // print a lone " - ".
        QString status = ev.value(i, "cStat").isNull()
                             ? QString()
                             : ev.text(i, "cStat") + QStringLiteral(" - ") + ev.text(i, "xMotivo");
        row(*p, y,
            {{QStringLiteral("ORGAO"), ev.text(i, "cOrgao"), 1}, {QStringLiteral("AMBIENTE"), ev.text(i, "tpAmb"), 2.6},
             {QStringLiteral("DATA / HORA DO EVENTO"), dateTimeText(ev.value(i, "dhEvento")), 1.6}});
        row(*p, y + BoxHeight,
            {{QStringLiteral("EVENTO"), ev.text(i, "TipoEvento"), 1}, {QStringLiteral("DESCRIÇÃO DO EVENTO"), ev.text(i, "DescEvento"), 2.4},
             {QStringLiteral("SEQUÊNCIA DO EVENTO"), ev.text(i, "nSeqEvento"), 1.2},
             {QStringLiteral("VERSÃO DO EVENTO"), ev.text(i, "versaoEvento"), 1}});
        row(*p, y + 2 * BoxHeight,
            {{QStringLiteral("STATUS"), status, 2.6}, {QStringLiteral("PROTOCOLO"), ev.text(i, "nProt"), 1.4},
             {QStringLiteral("DATA / HORA DO REGISTRO"), dateTimeText(ev.value(i, "dhRegEvento")), 1.6}});

        const bool correction = type == teCCe;
        const bool epec = type == teEPEC || type == teEPECNFe;
        const bool justified = type == teCancelamento || type == teManifDestConfirmacao || type == teManifDestCiencia ||
                               type == teManifDestDesconhecimento || type == teManifDestOperNaoRealizada ||
                               type == teCancelamentoPorSubstituicao;
        // Decides the memos: a justified type gets the justification, a correction letter its
        // conditions and correction, EPEC a description. A type in none of the three groups gets
        // justification, conditions and correction together.
        const bool known = correction || epec || justified;

        if (justified || !known) {
            QString justification = memoText(ev.value(i, "xJust"));
            if (type == teCancelamentoPorSubstituicao)
                justification += QLatin1Char('\n') + QString::fromStdString(info.detEvento.chNFeRef);
            memoBlock(flow, QStringLiteral("JUSTIFICATIVA"), justification, true);
        }
        // the watermark stands behind the recipient (cancellation and the
        // manifests) or the correction (correction letter, EPEC)
        Page* markPage = nullptr;
        double markTop = 0, markHeight = 0;
        if (note) {
            // Has to come before the fills, so that they work on the note of this event.
            fr.note = note;
            fr.FillIdentification();
            fr.FillIssuer();
            fr.FillRecipient();
            // One band of 68 mm for both blocks keeps issuer and recipient on the same page.
            p = &flow.place(2 * (5 + 3 * BoxHeight + 2), y);
            y += partyBlock(*p, y, QStringLiteral("EMITENTE"), fr.Emitente, QStringLiteral("CNPJ"));
            const double recipientHeight = partyBlock(*p, y, QStringLiteral("DESTINATÁRIO / REMETENTE"), fr.Destinatario, QStringLiteral("CNPJCPF"));
            if (justified) {
                markPage = p;
                markTop = y;
                markHeight = recipientHeight;
            }
        }
        if (correction || !known) {
            // The sheet's own reading of the conditions: a line at every
            // ";", which it does not print, and the clauses after ": I" on
            // lines of their own (the dataset keeps the ";" for templates).
            QString conditions = correction ? QString::fromStdString(info.detEvento.xCondUso()) : memoText(ev.value(i, "xCondUso"));
            // Traced: "uso: I - a; II - b" first becomes "uso: I - a", line break, " II - b"; the
            // second replacement then breaks the line after "uso:". The blank that followed the
            // semicolon stays.
            if (correction)
                conditions.replace(QLatin1Char(';'), QLatin1Char('\n')).replace(QStringLiteral(": I"), QStringLiteral(":\nI"));
            memoBlock(flow, QStringLiteral("CONDIÇÕES DE USO"), conditions, true);
            // Moves the anchor to the correction's box, also for an unknown type.
            markHeight = memoBlock(flow, QStringLiteral("CORREÇÃO"), memoText(ev.value(i, "xCorrecao")), true, &markPage, &markTop);
        } else if (epec) {
            const fscEventoNFe::TDetEvento& det = info.detEvento;
            // The labels are padded to 16 characters so that the colons line up, which shows in a
            // fixed-width family such as Courier New.
            memoBlock(flow, QStringLiteral("DESCRIÇÃO"),
                      QStringLiteral("Destinatário    : ") + QString::fromStdString(det.dest.CNPJCPF) +
                          QStringLiteral("\nValor da Nota   : ") + money(det.vNF) +
                          QStringLiteral("\nValor do ICMS   : ") + money(det.vICMS) +
                          QStringLiteral("\nValor do ICMS ST: ") + money(det.vST),
                      true, &markPage, &markTop);
        }
        // Reached by a justified event whose note was not found: no recipient block was drawn, and
        // none of the other memos claimed the mark.
        if (!markPage) {
            markPage = &flow.current();
            markTop = y;
        }
        watermark(*markPage, s.MarcadAgua, markTop, markHeight);
    }
    fr.note = savedNote;
    return doc;
}

// Draws from the dataset alone and leaves fr untouched.
report::Document VoidingDocument(const TFscNFeFRClass& fr, const TDanfeDatasetSettings& s, const QDateTime& printed) {
    report::Document doc = report::Document::a4Portrait();
    doc.title = QStringLiteral("Inutilização");
    const TDataset& ds = fr.Inutilizacao;
    if (ds.recordCount() == 0)
        return doc;
    const LettersInForce lettersOfTheComponent(s, false);
    QString credit = s.Sistema.trimmed();
    // "Sys" and "ana" give "Sys - ana", and either one alone stands without the dash. A Sistema of
    // blanks counts as empty after trimming; with both empty the built-in credit is printed.
    if (!s.Usuario.isEmpty())
        credit += (credit.isEmpty() ? QString() : QStringLiteral(" - ")) + s.Usuario;
    if (credit.isEmpty())
        credit = QStringLiteral("Quorvel - sistema de gestão comercial");
    report::BandFlow flow(doc, Margin, Margin + FooterHeight, [&](Page& p, double top) {
        // Here the print date does not depend on a user being set; the user goes into the credit
        // on the right.
        sheetFooter(p, QStringLiteral("DATA E HORA DA IMPRESSÃO: ") + printed.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), credit);
        return sheetHeader(p, top, s.Logo, QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E"),
                           QStringLiteral("Não possui valor fiscal, simples representação do fato indicado abaixo."));
    });
    // The sheet shows the first record; further ones are not printed.
    const int r = 0;
    double y = 0;
    // 6 for the title, 27 for the three rows and 2 of gap: 35 mm. Another row needs one more
    // BoxHeight here, or it would run into the justification.
    Page& p = flow.place(6 + 3 * BoxHeight + 2, y);
    sectionTitle(p, y, QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO"), 9.0);
    y += 6;
    row(p, y, {{QStringLiteral("ORGÃO"), ds.text(r, "cUF"), 1}, {QStringLiteral("AMBIENTE"), ds.text(r, "TpAmb"), 3}});
    row(p, y + BoxHeight,
        {{QStringLiteral("MODELO"), ds.text(r, "Modelo"), 1}, {QStringLiteral("SÉRIE"), ds.text(r, "Serie"), 1},
         {QStringLiteral("ANO"), ds.text(r, "Ano"), 1},
         {QStringLiteral("NÚMERAÇÃO INUTILIZADA"), ds.text(r, "nNFIni") + QStringLiteral(" a ") + ds.text(r, "nNFFin"), 2}});
    const QString received = dateTimeText(ds.value(r, "dhRecbto"));
    // The blank is added together with the date, so a protocol without a valid receipt date ends
    // cleanly.
    row(p, y + 2 * BoxHeight,
        {{QStringLiteral("Nº PROTOCOLO"), ds.text(r, "nProt") + (received.isEmpty() ? QString() : QLatin1Char(' ') + received), 2},
         {QStringLiteral("STATUS"), ds.text(r, "cStat") + QStringLiteral(" - ") + ds.text(r, "xMotivo"), 3}});
    memoBlock(flow, QStringLiteral("JUSTIFICATIVA"), ds.text(r, "xJust"), true);
    return doc;
}

}  // namespace fscDANFE
