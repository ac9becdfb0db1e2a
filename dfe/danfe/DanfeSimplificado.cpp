// The simplified DANFE of an NF-e: a narrow sheet (90 × 280 mm) with the
// key and its bar code, the issuer, the general data, the recipient, one
// two-line entry per item, the totals, the invoice, the duplicates and the
// approximate taxes.
#include "dfe/danfe/DanfeA4.h"

#include "dfe/danfe/PrintRoutines.h"

namespace fscDANFE {

using namespace fscConversao;
using fscNFe::TNFe;
using report::Align;
using report::Page;
using report::TextStyle;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

TextStyle style(double size, bool bold = false, Align a = Align::Left) { return report::textStyle(size, bold, a, 4.0); }

constexpr double PageWidth = 90.0, PageHeight = 280.0;
// The width is the sheet less a 3 mm margin on either side: 90 - 2 × 3 = 84.
constexpr double Left = 3.0, Width = 84.0, Top = 3.0, Bottom = 3.0;
constexpr int DuplicateRowsPerBox = 15;

// Street, number (none when "0"), complement, district, municipality and state.
QString addressLine(const fscNFe::TEndereco& a) {
    QString out = q(a.xLgr);
    if (a.nro != "0")
        out += QStringLiteral(", ") + q(a.nro);
    if (!a.xCpl.empty())
        out += QStringLiteral(", ") + q(a.xCpl);
    if (!a.xBairro.empty())
        out += QStringLiteral(", ") + q(a.xBairro);
    return out + QStringLiteral(", ") + q(a.xMun) + QStringLiteral("/ ") + q(a.UF);
}

QString nineDigits(int number) { return Money::fromUnits(number).format(u"000,000,000", numberSeparators()); }

// The protocol caption and the recipient band's message share this test, so both agree on which
// status codes count as a cancellation.
bool cancelled(int cStat) { return cStat == 101 || cStat == 151 || cStat == 155; }

// A band of lines: texts one under another, each its own style.
struct Line {
    QString text;
    TextStyle style;
};
// Has to measure exactly as drawLines advances, with the same width, style and 0.3 mm gap;
// otherwise whatever follows the block would overlap it or leave a hole.
double linesHeight(const QList<Line>& lines) {
    double h = 0;
    for (const Line& l : lines)
        h += report::textHeightMm(l.text, Width, l.style) + 0.3;
    return h;
}
// y is a copy, so the caller's position does not move; callers add linesHeight of the same list
// afterwards.
void drawLines(Page& p, double y, const QList<Line>& lines) {
    for (const Line& l : lines) {
        const double h = report::textHeightMm(l.text, Width, l.style) + 0.3;
        p.text(QRectF(Left, y, Width, h), l.text, l.style);
        y += h;
    }
}

}  // namespace

// The texts that repeat or depend on the note's state are worked out first, then the header
// function that draws them, and then the bands in printed order. Each band states its height to
// the flow, gets back a page and a y, and draws relative to that y, so a change in a band's
// drawing must be matched in the height it asks for.
report::Document SimplifiedDanfeDocument(const TNFe& n, const TDanfeDatasetSettings& s) {
    const auto& prot = n.procNFe;
    // Drops the first three characters, the "NFe" prefix, without checking them. A shorter Id is
    // kept whole, since substr(3) throws on a string of fewer than three characters.
    const QString key = q(n.infNFe.Id.size() > 3 ? n.infNFe.Id.substr(3) : n.infNFe.Id);
    // Decided once from the issuer's CRT, so the column head and the item cells cannot name
    // different codes.
    const bool csosn = CRTUsesCSOSN(n.emit.CRT);
    const bool contingency = n.ide.tpEmis == teContingencia || n.ide.tpEmis == teFSDA;

    report::Document doc;
    doc.pageSizeMm = QSizeF(PageWidth, PageHeight);
    doc.title = QStringLiteral("NF-e: ") + nineDigits(n.ide.nNF);

    // The key band, the first sheet only.
    QString protocolCaption = QStringLiteral("Protocolo de Autorização:");
    // Under other emission types, or with a status not listed here, the general caption with its
    // colon stays.
    if (n.ide.tpEmis == teNormal || n.ide.tpEmis == teSCAN) {
        if (prot.cStat == 100)
            protocolCaption = QStringLiteral("Protocolo de Autorização");
        else if (cancelled(prot.cStat))
            protocolCaption = QStringLiteral("Protocolo de Homologação de Cancelamento");
        else if (prot.cStat == 110)
            protocolCaption = QStringLiteral("Protocolo de Denegação de Uso");
    }
    // A protocol text from the settings replaces the whole line, date included. Otherwise the
    // note's own number is followed by the receipt time, which is left out when it is zero.
    const QString protocol = !s.ProtocoloNFe.isEmpty()
                                 ? s.ProtocoloNFe
                                 : q(prot.nProt) + ' ' + (prot.dhRecbto.isZero() ? QString() : DateTimeText(prot.dhRecbto));
    const QList<Line> issuer{
        {s.GetPrintedIssuerName(n.emit.xNome, n.emit.xFant), style(8.5, true)},
        {addressLine(n.emit.enderEmit), style(7.5)},
        {QStringLiteral("CNPJ: ") + CnpjCpfText(n.emit.CNPJCPF) + QStringLiteral(" IE: ") + q(n.emit.IE), style(7.5)}};

    // What the recipient band says of the note's state: the last rule that applies.
    QString message;
    // The order of these tests is the precedence. A test-environment note with status 100 keeps
    // this text, with status 101 it reads "NF-e CANCELADA", and in contingency the contingency
    // text replaces either.
    if (n.ide.tpAmb == taHomologacao)
        message = QStringLiteral("HOMOLOGAÇÂO - SEM VALOR FISCAL");
    // A status of 0 skips the whole group, so the NFeCancelada setting has effect only on a note
    // that carries a status.
    if (prot.cStat > 0) {
        if (s.NFeCancelada || cancelled(prot.cStat))
            message = QStringLiteral("NF-e CANCELADA");
        else if (prot.cStat == 110)
            message = QStringLiteral("NF-e DENEGADA");
        else if (prot.cStat != 100)
            message = q(prot.xMotivo);
    }
    if (contingency)
        message = QStringLiteral("DANFE em Contingencia - impresso em decorrencia de problemas tecnicos");
    QList<Line> recipient{{QStringLiteral("DESTINATÁRIO"), style(10, true)}};
    // Without a message the line is left out rather than drawn blank, and the band becomes shorter
    // by it.
    if (!message.isEmpty())
        recipient.append({message, style(9, true)});
    recipient.append({q(n.dest.xNome), style(7.5)});
    recipient.append({addressLine(n.dest.enderDest), style(7.5)});
    recipient.append({QStringLiteral("CPF/CNPJ: ") + CnpjCpfText(n.dest.CNPJCPF) + QStringLiteral(" IE: ") + q(n.dest.IE), style(7.5)});

    const TextStyle cap = style(7.0, true);
    // Draws the top of a sheet from the given position and returns the height used, not the end
    // position. It captures the texts above by reference, so they must stay unchanged for as long
    // as the flow may start new sheets.
    auto header = [&](Page& p, double top) {
        double y = top;
        // A count of one marks the first sheet, which relies on the page being in the document
        // before its header is drawn.
        if (doc.pages.size() == 1) {
            p.text(QRectF(Left, y, Width, 5.5), QStringLiteral("DANFE Simplificado da NF-e"), style(11, true, Align::Center));
            y += 6;
            p.code128(QRectF(Left + 2, y, Width - 4, 11), key);
            y += 12;
            p.text(QRectF(Left, y, Width, 5), QStringLiteral("CHAVE DE ACESSO"), style(10, true, Align::Center));
            y += 5;
            p.text(QRectF(Left, y, Width, 4), q(FscDFeUtil::FormatAccessKey(n.infNFe.Id)), style(8, false, Align::Center));
            y += 4.5;
            p.text(QRectF(Left, y, Width, 4.5), protocolCaption, style(9, false, Align::Center));
            y += 4.5;
            p.text(QRectF(Left, y, Width, 4.5), protocol, style(9, false, Align::Center));
            y += 5.5;
            // The key band above takes 6 + 12 + 5 + 4.5 + 4.5 + 5.5 = 37.5 mm; the issuer's lines
            // follow at whatever height their wrapped text needs.
            drawLines(p, y, issuer);
            y += linesHeight(issuer) + 1.5;
        }
        // The general data, the recipient and the item heads on every sheet.
        p.line(QPointF(Left, y), QPointF(Left + Width, y));
        y += 0.8;
        p.text(QRectF(Left, y, Width * 0.7, 5.5), contingency ? QStringLiteral("CONTINGENCIA FS-DA") : QStringLiteral("EMISSÃO NORMAL"),
               style(11, true));
        p.frame(QRectF(Left + Width * 0.72, y, Width * 0.28, 8), 0.2);
        p.text(QRectF(Left + Width * 0.72 + 0.5, y + 0.3, Width * 0.28 - 1, 7.4),
               QStringLiteral("0 - ENTRADA\n1 - SAÍDA  ") + q(TpNFToStr(n.ide.tpNF)), style(6.5, true));
        y += 6;
        // Held to 72% of the width because the frame on the right is 8 mm high and this line
        // starts only 6 mm below the frame's top. The emission line after it starts at 10.5 mm,
        // clear of the frame, and can use the full width.
        p.text(QRectF(Left, y, Width * 0.72, 4.5),
               QStringLiteral("Número: ") + nineDigits(n.ide.nNF) + QStringLiteral(" - Série: ") + QString::number(n.ide.serie).rightJustified(3, '0'),
               style(8.5));
        y += 4.5;
        p.text(QRectF(Left, y, Width, 4.5), QStringLiteral("Emissão: ") + DateTimeText(n.ide.dEmi), style(8.5));
        y += 5;
        drawLines(p, y, recipient);
        y += linesHeight(recipient) + 0.5;
        p.line(QPointF(Left, y), QPointF(Left + Width, y));
        y += 0.5;
        // These offsets and widths are repeated by hand in the item loop below. Moving a column
        // here means moving its cells there too; the last one starts at 64 and is 20 wide, ending
        // at the 84 mm of the band.
        p.text(QRectF(Left, y, 10, 3.5), QStringLiteral("Item"), cap);
        p.text(QRectF(Left + 10, y, 20, 3.5), QStringLiteral("Codigo"), cap);
        p.text(QRectF(Left + 30, y, Width - 30, 3.5), QStringLiteral("Descrição do Produto"), cap);
        y += 3.6;
        p.text(QRectF(Left, y, 10, 3.5), QStringLiteral("Cfop"), cap);
        p.text(QRectF(Left + 10, y, 10, 3.5), csosn ? QStringLiteral("Csosn") : QStringLiteral("Cst"), cap);
        p.text(QRectF(Left + 20, y, 14, 3.5), QStringLiteral("Qtd"), style(7.0, true, Align::Right));
        p.text(QRectF(Left + 35, y, 10, 3.5), QStringLiteral("Und"), style(7.0, true, Align::Center));
        p.text(QRectF(Left + 45, y, 19, 3.5), QStringLiteral("V.Unit. (R$)"), style(7.0, true, Align::Right));
        p.text(QRectF(Left + 64, y, 20, 3.5), QStringLiteral("V.Item (R$)"), style(7.0, true, Align::Right));
        y += 3.8;
        p.line(QPointF(Left, y), QPointF(Left + Width, y));
        // Apart from the recipient's lines, the part repeated on every sheet takes 25.2 mm,
        // counting the half millimetre left under the rule.
        return y + 0.5 - top;
    };

    report::BandFlow flow(doc, Top, Bottom, header);
    const TextStyle cell = style(7.0);
    for (int i = 0; i < n.det.Count(); ++i) {
        const auto& pr = n.det[i].prod;
        const auto& icms = n.det[i].imposto.ICMS;
        QString description = q(pr.xProd);
        // The item's additional information joins the description before it is measured, so the
        // height asked for below covers both.
        if (!n.det[i].infAdProd.empty())
            description += QStringLiteral("\n\nInfAd: ") + q(n.det[i].infAdProd);
        // The width must equal that of the description cell drawn below, 84 - 30 = 54 mm, or the
        // text would wrap differently from what was measured.
        const double descH = report::textHeightMm(description, Width - 30, cell);
        double y = 0;
        // Both lines of an item are requested as one band and so land on the same page. The 4.2 mm
        // beyond the description are a 0.2 gap, the 3.6 second line and 0.4 of space beneath.
        Page& p = flow.place(descH + 4.2, y);
        // The number is the item's position in the note, counted from one and padded to three
        // digits: the seventh prints as 007.
        p.text(QRectF(Left, y, 10, descH), QString::number(i + 1).rightJustified(3, '0'), cell);
        p.text(QRectF(Left + 10, y, 20, descH), s.GetPrintedProductCode(pr.cEAN, pr.cProd), cell);
        p.text(QRectF(Left + 30, y, Width - 30, descH), description, cell);
        y += descH + 0.2;
        p.text(QRectF(Left, y, 10, 3.6), q(pr.CFOP), cell);
        // The origin code and the tax situation code are joined without a separator, and the same
        // flag that named the column picks which code follows.
        p.text(QRectF(Left + 10, y, 10, 3.6),
               csosn ? q(OrigToStr(icms.orig) + CSOSNIcmsToStr(icms.CSOSN)) : q(OrigToStr(icms.orig) + CSTICMSToStr(icms.CST)), cell);
        TextStyle right = cell;
        right.align = Align::Right;
        TextStyle centre = cell;
        centre.align = Align::Center;
        p.text(QRectF(Left + 20, y, 14, 3.6), s.FormatQuantity(dfe::Decimal::fromMoney(pr.qCom), true), right);
        p.text(QRectF(Left + 35, y, 10, 3.6), q(pr.uCom), centre);
        p.text(QRectF(Left + 45, y, 19, 3.6), s.FormatUnitValue(pr.vUnCom), right);
        p.text(QRectF(Left + 64, y, 20, 3.6), MoneyText(pr.vProd), right);
    }

    // Totals.
    {
        double y = 0;
        // Two rows of 4.3 mm starting at 1 and 5.3 end at 9.6, inside the 10 mm requested.
        Page& p = flow.place(10, y);
        p.line(QPointF(Left, y + 0.3), QPointF(Left + Width, y + 0.3));
        const TextStyle big = style(9.5);
        TextStyle bigRight = big;
        bigRight.align = Align::Right;
        p.text(QRectF(Left, y + 1, Width * 0.6, 4.3), QStringLiteral("Qtde Total de Itens"), big);
        // Counts the item entries, not the sum of their quantities: one item of 12 units prints 1.
        p.text(QRectF(Left + Width * 0.6, y + 1, Width * 0.4, 4.3), QString::number(n.det.Count()), bigRight);
        p.text(QRectF(Left, y + 5.3, Width * 0.6, 4.3), QStringLiteral("Valor Total"), big);
        p.text(QRectF(Left + Width * 0.6, y + 5.3, Width * 0.4, 4.3), MoneyText(n.total.ICMSTot.vNF), bigRight);
    }

    // The invoice.
    const auto& fat = n.cobr.fat;
    const bool layout4 = n.infNFe.GetVersao() >= 4.0;
    bool showInvoice = s.ExibeCampoFatura;
    QString payment;
    // From layout 4.0 on, the box needs an invoice number. In earlier layouts a cash or term
    // payment shows the box even without one, because the payment form is itself worth printing;
    // other forms again need the number. ExibeCampoFatura switched off hides the box in every
    // case.
    if (layout4) {
        payment = QStringLiteral("Fatura");
        showInvoice = showInvoice && !fat.nFat.empty();
    } else {
        switch (n.ide.indPag) {
        case ipVista: payment = QStringLiteral("PAGAMENTO A VISTA"); break;
        case ipPrazo: payment = QStringLiteral("PAGAMENTO A PRAZO"); break;
        default:
            payment = QStringLiteral("OUTROS");
            showInvoice = showInvoice && !fat.nFat.empty();
            break;
        }
    }
    if (showInvoice) {
        double y = 0;
        Page& p = flow.place(12, y);
        p.text(QRectF(Left, y + 0.5, Width, 3.5), QStringLiteral("FATURA"), style(8, true));
        // Without an invoice number its value cells stay blank and just the payment form is filled
        // in.
        const bool given = !fat.nFat.empty();
        const double w = Width / 5;
        const QString captions[] = {QStringLiteral("PAGAMENTO"), given ? QStringLiteral("NÚMERO") : QString(),
                                    given ? QStringLiteral("Valor") : QString(), QStringLiteral("Desconto"),
                                    given ? QStringLiteral("Valor Liquido") : QString()};
        // Runs parallel to the captions, index by index. When an invoice is given, an amount
        // absent from the note is printed as zero.
        const QString values[] = {payment, given ? q(fat.nFat) : QString(), given ? MoneyText(fat.vOrig.value_or(Money())) : QString(),
                                  given ? MoneyText(fat.vDesc.value_or(Money())) : QString(),
                                  given ? MoneyText(fat.vLiq.value_or(Money())) : QString()};
        for (int i = 0; i < 5; ++i) {
            p.text(QRectF(Left + i * w, y + 4, w, 3.2), captions[i], style(6.5));
            p.text(QRectF(Left + i * w, y + 7.3, w, 4.2), values[i], style(7.5));
        }
    }

    // The duplicates: fifteen rows a box, as many boxes as the note has
    // duplicates for.
    const auto& dups = n.cobr.dup;
    // With 32 duplicates the boxes hold 15, 15 and 2 rows; with none the loop does not run and no
    // box appears. Each box is one band with its own heads, and a full one needs 8 + 15 × 3.5 =
    // 60.5 mm.
    for (int first = 0; first < dups.Count(); first += DuplicateRowsPerBox) {
        const int rows = std::min(DuplicateRowsPerBox, dups.Count() - first);
        const double rowH = 3.5;
        double y = 0;
        Page& p = flow.place(8 + rows * rowH, y);
        p.text(QRectF(Left, y + 0.5, Width, 3.5), QStringLiteral("DUPLICATAS"), style(8, true));
        p.text(QRectF(Left, y + 4, 30, 3.2), QStringLiteral("Nº DUPLICATA"), style(6.5));
        p.text(QRectF(Left + 30, y + 4, 25, 3.2), QStringLiteral("VENC."), style(6.5, false, Align::Center));
        p.text(QRectF(Left + 55, y + 4, 29, 3.2), QStringLiteral("VALOR"), style(6.5, false, Align::Right));
        for (int r = 0; r < rows; ++r) {
            const auto& d = dups[first + r];
            // Rows start below the title and heads, 7.5 mm down, so the last one ends half a
            // millimetre above the band's end.
            const double ry = y + 7.5 + r * rowH;
            p.text(QRectF(Left, ry, 30, rowH), q(d.nDup), style(7.5));
            p.text(QRectF(Left + 30, ry, 25, rowH), DateText(d.dVenc), style(7.5, false, Align::Center));
            p.text(QRectF(Left + 55, ry, 29, rowH), MoneyText(d.vDup), style(7.5, false, Align::Right));
        }
    }

    // The approximate taxes and the closing rule.
    {
        const Money trib = n.total.ICMSTot.vTotTrib.value_or(Money());
        const Money vNF = n.total.ICMSTot.vNF;
        // A note with a zero total gets a share of zero instead of a division by zero. Multiplying
        // by 100 before rounding keeps two decimals of the percentage itself: 30.00 of taxes on a
        // total of 200.00 gives 15.00.
        const Money share = vNF.isZero() ? Money() : trib.mul(Money::fromUnits(100)).div(vNF).round2();
        double y = 0;
        Page& p = flow.place(6, y);
        p.text(QRectF(Left, y + 0.8, Width, 4),
               QStringLiteral("Valor aprox. dos tributos: ") + MoneyText(trib) + '(' + MoneyText(share) + QStringLiteral("%)(Fonte: IBPT)"),
               style(7.5));
        p.line(QPointF(Left, y + 5.5), QPointF(Left + Width, y + 5.5));
    }

    // Comes last because it works on the finished pages. The rectangle is the area the bands were
    // laid out in, 84 mm wide and 280 - 3 - 3 = 274 mm high, so it has to follow any change to the
    // margins.
    FitToMargins(doc, QRectF(Left, Top, Width, PageHeight - Top - Bottom), s, QSizeF(50.0, 150.0));
    return doc;
}

}  // namespace fscDANFE
