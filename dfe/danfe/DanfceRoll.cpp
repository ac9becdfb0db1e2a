/*
 * Prints the NFC-e receipt and its cancellation slip on roll paper. Both start as a flat list of
 * RollLine records, built from the note, the print settings and the datasets a TFscNFeFRClass
 * fills. Two renderers then consume that list: rollDocument lays it out in millimetres for a page
 * or PDF, and rollEscPos turns it into printer bytes, so wording belongs in the line builders and
 * geometry in the renderers. ApplyDanfceLayout changes switches the sale's builder reads, so it
 * has to run before the lines are made. Notes of a model other than 65 are refused with an
 * exception.
 */
#include "dfe/danfe/DanfceRoll.h"

#include <QImage>

#include "dfe/danfe/PrintRoutines.h"
#include "dfe/model/fscDescricoes.h"
#include "dfe/xml/fscAuxiliar.h"
#include "report/Renderer.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace fscDANFE {

using namespace fscConversao;
using fscNFe::TNFe;
using report::Align;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Leaves kind at RollLine's default; the Text branches of both renderers and the issuer count in
// rollDocument depend on that default being Text.
RollLine text(const QString& t, Align a = Align::Left, bool bold = false, bool small = false) {
    RollLine l;
    l.left = t;
    l.align = a;
    l.bold = bold;
    l.small = small;
    return l;
}
RollLine columns(const QString& left, const QString& right, bool bold = false) {
    RollLine l;
    l.kind = RollLine::Columns;
    l.left = left;
    l.right = right;
    l.bold = bold;
    return l;
}
RollLine separator() {
    RollLine l;
    l.kind = RollLine::Separator;
    return l;
}

// Lines of a field whose parts are joined by CR or CR LF.
QStringList partsOf(const QString& field) {
    // An LF alone splits too, and empty parts are dropped: "a", CR LF, CR, "b" gives two lines,
    // not three. A part of blanks only is kept.
    QString t = field;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The roll's own settings (a DANFCe base of its defaults when none); only
// an NFC-e has a roll.
const TFscNFeDANFCEClass& rollSettingsOf(const TNFe& n, const TFscNFeDANFCEClass* rollSettings) {
    // Both line builders call this first, so a wrong model stops them before any dataset is
    // filled.
    if (n.ide.mod != 65)
        throw std::invalid_argument("o DANFCe é impresso somente para NFC-e (modelo 65)");
    // Static because a reference to it is returned and must outlive the call; it is const since
    // all calls without settings share it.
    static const TFscNFeDANFCEClass defaults;
    return rollSettings ? *rollSettings : defaults;
}

void fillRollDatasets(TFscNFeFRClass& fr, const TNFe& n) {
    // Set before the Fill calls, which work on this note. Only the address is stored, so with a
    // caller's engine the note has to live as long as the engine goes on using it.
    fr.note = &n;
    fr.FillParameters();
    fr.FillIdentification();
    fr.FillIssuer();
}

// The blank space the roll leaves at its end.
RollLine finalSpace(const TFscNFeDANFCEClass& roll) {
    RollLine space;
    space.kind = RollLine::Space;
    // EspacoFinal is in pixels at 96 per inch: 96 gives 25.4 mm, 38 gives about 10 mm.
    space.heightMm = roll.EspacoFinal * 25.4 / 96.0;
    return space;
}

// The QR-code text: the stored one, or the one the NF-e component makes.
QString qrTextOf(const TNFe& n, const TDanfeDatasetSettings& s) {
    // The stored text is trimmed only for the test and returned as it stands, so the code holds
    // exactly what the note carries.
    const QString stored = q(n.infNFeSupl.qrCode);
    if (!stored.trimmed().isEmpty())
        return stored;
    // Without a component the result is empty, and the callers have to cope with a receipt that
    // has no QR code.
    return s.FscNFe ? s.FscNFe->GetQrCodeUrl(n) : QString();
}

// The consumer: identification with the name, and the address. The sale's
// layout puts the name on a line of its own; the cancellation's puts it
// after the identification ("CONSUMIDOR ID Estrangeiro: " there).
QStringList consumerLines(const TNFe& n, bool cancellation = false) {
    QStringList consumer;
    const auto& d = n.dest;
    const std::string idDest = fscAuxiliar::Trim(d.CNPJCPF);
    // Without any identification the name is not printed either, but the address below still is.
    if (d.idEstrangeiro.empty() && idDest.empty()) {
        consumer << QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO");
    } else {
        QString id;
        // The foreign identification wins when both are filled. Otherwise the trimmed length
        // decides: up to 11 characters is labelled CPF, anything longer CNPJ.
        if (!d.idEstrangeiro.empty())
            id = (cancellation ? QStringLiteral("CONSUMIDOR ID Estrangeiro: ") : QStringLiteral("CONSUMIDOR Id. Estrangeiro: "))
                 + q(d.idEstrangeiro);
        else if (idDest.size() <= 11)
            id = QStringLiteral("CONSUMIDOR CPF: ") + CnpjCpfText(idDest);
        else
            id = QStringLiteral("CONSUMIDOR CNPJ: ") + CnpjCpfText(idDest);
        const QString name = q(d.xNome).trimmed();
        if (cancellation) {
            consumer << id + QLatin1Char(' ') + name;
        } else {
            consumer << id;
            if (!name.isEmpty())
                consumer << name;
        }
    }
    // Blank parts are left out before joining, so a missing complement leaves no double space, and
    // an address with no parts adds no line.
    QStringList address;
    for (const std::string& part : {d.enderDest.xLgr, d.enderDest.nro, d.enderDest.xCpl, d.enderDest.xBairro, d.enderDest.xMun})
        if (!fscAuxiliar::Trim(part).empty())
            address << QString::fromStdString(fscAuxiliar::Trim(part));
    if (!address.isEmpty())
        consumer << address.join(QLatin1Char(' '));
    return consumer;
}

}  // namespace

int RollPaperWidthMm(int pixels) {
    // The divisor is 96 / 25.4, the pixels in one millimetre. 302 pixels give 80 mm and 219 give
    // 58 mm. The limit applies after rounding: 150 pixels round to 40 mm and pass, 149 round to 39
    // mm and are refused.
    const int mm = int(std::lround(pixels / 3.7795275590551181103));
    if (mm < 40)
        throw std::invalid_argument("Largura da bobina inválida: " + std::to_string(pixels) +
                                    " pixels (" + std::to_string(mm) + " mm); a bobina precisa de ao menos 40 mm.");
    return mm;
}

QList<RollLine> DanfceLines(const TNFe& n, const TDanfeDatasetSettings& s, const TFscNFeDANFCEClass* rollSettings,
                            TFscNFeFRClass* engine) {
    const TFscNFeDANFCEClass& roll = rollSettingsOf(n, rollSettings);
    // Built even when the caller passes an engine, which then goes unused. With a caller's engine
    // the datasets are filled in that object, so they stay available to the caller afterwards.
    TFscNFeFRClass own(s);
    TFscNFeFRClass& fr = engine ? *engine : own;
    fillRollDatasets(fr, n);
    // Only the sale prints totals, service tax and payments, so these three are filled here and
    // not in fillRollDatasets. They must come before the dataset reads below.
    fr.FillTaxTotals();
    fr.FillServiceTax();
    fr.FillPayments();
    const TDataset& id = fr.Identificacao;
    const TDataset& em = fr.Emitente;

    const bool homologation = n.ide.tpAmb == taHomologacao;
    const std::string nProt = n.procNFe.nProt;
    // A protocol of blanks counts as none. This flag decides the contingency notice, the "Via"
    // text and the protocol lines together, so a contingency note that has since been authorised
    // is no longer shown as pending.
    const bool noProtocol = QString::fromStdString(nProt).trimmed().isEmpty();
    QStringList environment, contingency;
    if (homologation)
        environment << QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO") << QStringLiteral("SEM VALOR FISCAL");
    if (n.ide.tpEmis != teNormal && noProtocol)
        contingency << QStringLiteral("EMITIDA EM CONTINGÊNCIA") << QStringLiteral("Pendente de Autorização");

    QList<RollLine> out;
    // Issuer.
    if (s.ImprimeNomeFantasia && !n.emit.xFant.empty())
        out << text(q(n.emit.xFant), Align::Center, true);
    out << text(QStringLiteral("CNPJ: ") + em.text("CNPJ") + ' ' + em.text("XNome"), Align::Center, false, true);
    for (const QString& part : partsOf(em.text("DADOS_ENDERECO")))
        out << text(part.trimmed(), Align::Center, false, true);
    // This first separator also ends the issuer's block for rollDocument, which counts the text
    // lines before it to place the logo. A separator added higher up would cut that block short.
    out << separator();
    out << text(QStringLiteral("DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR ELETRÔNICA"), Align::Center, true, true);
    if (n.ide.tpEmis != teNormal || homologation) {
        for (const QString& line : environment + contingency)
            out << text(line, Align::Center, true);
    }
    out << separator();

    // Items.
    const bool items = roll.ImprimeItens && n.det.Count() > 0;
    // The flag covers the heading, the items and the closing separator, so a receipt without items
    // does not get two rules in a row.
    if (items) {
        out << columns(roll.ImprimeCodigoItem ? QStringLiteral("# Cód Descrição") : QStringLiteral("# Descrição"), QStringLiteral("Qtd Un Vl Unit. Vl Total"));
        for (int i = 0; i < n.det.Count(); ++i) {
            const auto& p = n.det[i].prod;
            const QString number = QString::number(i + 1).rightJustified(3, QLatin1Char('0'));
            const QString code = roll.ImprimeCodigoItem ? s.GetPrintedProductCode(p.cEAN, p.cProd) + ' ' : QString();
            QString description = q(p.xProd).trimmed();
            const QString more = s.GetAdditionalProductInfo(n, i);
            // Added without a space in between; a separator has to come with the text itself.
            // Trimming serves the test only.
            if (!more.trimmed().isEmpty())
                description += more;
            const QString amounts = s.FormatQuantity(dfe::Decimal::fromMoney(p.qCom), false) + ' ' + q(p.uCom).trimmed() +
                                    QStringLiteral(" X ") + s.FormatUnitValue(p.vUnCom);
            // In one-line form the description shares its row with quantity, unit, unit price and
            // total; otherwise it gets a full row and the amounts an indented one below.
            if (s.ImprimeEmUmaLinha) {
                out << columns(number + ' ' + code + description, amounts + ' ' + MoneyText(p.vProd));
            } else {
                out << text(number + ' ' + code + description);
                out << columns(QStringLiteral("    ") + amounts, MoneyText(p.vProd));
            }
            // Freight, insurance and other costs form one surcharge. An item of 10.00 with 2.00
            // freight and 1.00 discount shows +2.00, -1.00 and a net value of 2.00 + 10.00 - 1.00
            // = 11.00.
            const Money surcharge = p.vFrete + p.vSeg + p.vOutro;
            if (roll.ImprimeDescAcrescItem && (p.vDesc.isPositive() || surcharge.isPositive())) {
                out << columns(QStringLiteral("    Desconto"), QStringLiteral("-") + MoneyText(p.vDesc));
                if (surcharge.isPositive()) {
                    out << columns(QStringLiteral("    Acréscimo"), QStringLiteral("+") + MoneyText(surcharge));
                    out << columns(QStringLiteral("    Valor Líquido"), MoneyText(surcharge + p.vProd - p.vDesc));
                } else {
                    out << columns(QStringLiteral("    Valor Líquido"), MoneyText(p.vProd - p.vDesc));
                }
            }
        }
        out << separator();
    }

    // Totals and payments, from the note's totals and payments datasets:
    // one payment record a payment line, in order, then the change record.
    const TDataset& tot = fr.CalculoImposto;
    const TDataset& pay = fr.Pagamento;
    // Reads a named amount from the first record of the totals dataset.
    auto t = [&](const char* name) { return moneyOf(tot, 0, name); };
    out << columns(QStringLiteral("QTD. TOTAL DE ITENS"), QString::number(n.det.Count()).rightJustified(3, QLatin1Char('0')), true);
    // The service value is added to the products' total: 80.00 in products and 20.00 in services
    // print 100.00.
    out << columns(QStringLiteral("VALOR TOTAL R$"), MoneyText(t("VProd") + moneyOf(fr.ISSQN, 0, "vSERV")), true);
    const Money extras = t("VFrete") + t("VSeg") + t("VOutro");
    if (extras.isPositive())
        out << columns(QStringLiteral("Acréscimos R$"), QStringLiteral("+") + MoneyText(extras));
    if (t("VDesc").isPositive())
        out << columns(QStringLiteral("Descontos R$"), QStringLiteral("-") + MoneyText(t("VDesc")));
    // The amount to pay gets its own line only when a surcharge or discount was printed above it.
    if (extras.isPositive() || t("VDesc").isPositive())
        out << columns(QStringLiteral("VALOR A PAGAR R$"), MoneyText(t("ValorApagar")), true);
    // The loop below pairs payment line i with dataset record i and stops at the shorter of the
    // two, so the change record at the end of the dataset is not printed as a payment.
    out << columns(QStringLiteral("FORMA DE PAGAMENTO"), QStringLiteral("Valor Pago"));
    // The roll names each payment by its own description settings (kind,
    // brand, authorisation) of the same payment line.
    for (int i = 0; i < n.pag.Count() && i < pay.recordCount(); ++i)
        out << columns(roll.GetPaymentDescription(n.pag[i]).trimmed(), MoneyText(moneyOf(pay, i, "vPag")));
    // The change in the totals comes first; the roll's ValorTroco stands in only when that is
    // exactly zero. A result that is not positive prints nothing.
    Money change = t("vTroco");
    if (change.isZero())
        change = roll.ValorTroco;
    if (change.isPositive())
        out << columns(QStringLiteral("Troco R$"), MoneyText(change));
    out << separator();

    // Consultation and key: a note never sent in normal emission shows
    // that instead of its key.
    out << text(QStringLiteral("Consulte pela Chave de Acesso em"), Align::Center, true, true);
    out << text(id.text("URL"), Align::Center, false, true);
    // A contingency note shows its key even with cStat 0, unlike on the cancellation slip. For the
    // key, the first three characters of Id (the "NFe" prefix) are dropped; an Id of three
    // characters or fewer is used whole, which keeps substr within range.
    if (n.ide.tpEmis == teNormal && n.procNFe.cStat == 0)
        out << text(QStringLiteral("NFC-E NÃO ENVIADA PARA SEFAZ"), Align::Center, true, true);
    else
        out << text(QString::fromStdString(FscDFeUtil::FormatAccessKey(n.infNFe.Id.size() > 3 ? n.infNFe.Id.substr(3) : n.infNFe.Id)),
                    Align::Center, false, true);
    out << separator();

    // Consumer, number and protocol.
    const QStringList consumer = consumerLines(n);
    // The copy is named only while there is no protocol; an authorised note shows number, series
    // and date alone.
    const QString via = noProtocol ? QStringLiteral(" Via ") + (roll.ViaDoConsumidor ? QStringLiteral("Consumidor")
                                                                                     : QStringLiteral("Empresa"))
                                   : QString();
    const QString numberText = QString::number(n.ide.nNF).rightJustified(9, QLatin1Char('0'));
    const QString seriesText = QString::number(n.ide.serie).rightJustified(3, QLatin1Char('0'));
    QStringList identification;
    identification << QStringLiteral("NFC-e nº ") + numberText + QStringLiteral(" Série ") + seriesText + ' ' +
                          DateTimeText(n.ide.dEmi) + via;
    if (!noProtocol) {
        identification << QStringLiteral("Protocolo de Autorização: ") + q(nProt).trimmed();
        if (!n.procNFe.dhRecbto.isZero())
            identification << QStringLiteral("Data de Autorização ") + DateTimeText(n.procNFe.dhRecbto);
    }
    // Must stay last, as the number line must stay first: the centred layout below picks its bold
    // lines by these positions. A pending contingency note has three entries, all bold; an
    // authorised one with a date also has three, but only the first is bold.
    identification << contingency;

    // QR code: the stored text, or the one the NF-e component makes.
    const QString qrText = qrTextOf(n, s);
    QStringList fiscal;
    if (s.NFeCancelada)
        fiscal << QStringLiteral("NFC-e CANCELADA");
    fiscal << environment;

    // Beside the code all lines travel as plain strings in one record and lose their own bold and
    // alignment. The record is added even when the QR text is empty, because the consumer and
    // protocol would otherwise vanish.
    if (roll.ImprimeQRCodeLateral) {
        RollLine qr;
        qr.kind = RollLine::QrCode;
        qr.left = qrText;
        qr.beside = consumer + identification + fiscal;
        out << qr;
    } else {
        // Only the identification line is meant to stand out; name and address stay plain.
        for (const QString& line : consumer)
            out << text(line, Align::Center, line.startsWith(QLatin1String("CONSUMIDOR")), true);
        out << separator();
        for (int i = 0; i < identification.size(); ++i)
            out << text(identification[i], Align::Center, i == 0 || i >= identification.size() - contingency.size(), true);
        for (const QString& line : fiscal)
            out << text(line, Align::Center, true, true);
        // The test is needed here: rollDocument draws a code that has no text beside it without
        // checking its content.
        if (!qrText.trimmed().isEmpty()) {
            RollLine qr;
            qr.kind = RollLine::QrCode;
            qr.left = qrText;
            out << qr;
        }
    }

    // Approximate taxes, the taxpayer's notes and the system's name.
    const Money federal = s.ValorTributosFederais, state = s.ValorTributosEstaduais, city = s.ValorTributosMunicipais;
    // The split is printed only when its sum is positive. In the same mode with all three amounts
    // zero, the note's own VTotTrib is tried instead, and trbNenhum prints neither.
    if (s.ImprimeTributos == trbSeparadamente && (federal + state + city).isPositive())
        out << text(QStringLiteral("Tributos Incidentes Lei Federal 12.741/12 - Total R$ %1 Federal R$ %2 Estadual R$ %3 "
                                   "Municipal R$ %4")
                        .arg(MoneyText(federal + state + city), MoneyText(federal), MoneyText(state), MoneyText(city)),
                    Align::Center, false, true);
    else if (s.ImprimeTributos != trbNenhum && t("VTotTrib").isPositive())
        out << text(QStringLiteral("Tributos Totais Incidentes(Lei Federal 12.741/12): R$ ") + MoneyText(t("VTotTrib")),
                    Align::Center, false, true);
    // The taxpayer's fields come first as "field: text", then the free text. The loop takes each
    // note by copy because replace() edits in place; a semicolon counts as a line break, so "a;b"
    // prints two lines.
    QStringList notes;
    for (int i = 0; i < n.infAdic.obsCont.Count(); ++i)
        notes << q(n.infAdic.obsCont[i].xCampo) + QStringLiteral(": ") + q(n.infAdic.obsCont[i].xTexto);
    if (!n.infAdic.infCpl.empty())
        notes << q(n.infAdic.infCpl);
    for (QString note : notes)
        for (const QString& part : note.replace(QLatin1Char(';'), QLatin1Char('\n')).split(QLatin1Char('\n')))
            if (!part.trimmed().isEmpty())
                out << text(part.trimmed(), Align::Left, false, true);
    out << text(fr.Parametros.text("Sistema"), Align::Right, true, true);
    if (roll.EspacoFinal > 0)
        out << finalSpace(roll);
    return out;
}

namespace {

// The lines drawn on a roll page: as wide as the roll settings'
// LarguraBobina (pixels at 96 per inch, rounded to whole millimetres), or
// the width given when there are none.
report::Document rollDocument(const QList<RollLine>& lines, const TNFe& n, const TDanfeDatasetSettings& s, report::RollWidth width,
                              const TFscNFeDANFCEClass* roll) {
    // The roll settings outrank the width argument, and a width below 40 mm throws here. Printer
    // bytes take no notice of LarguraBobina, so the two outputs can differ in width.
    const double paper = roll ? double(RollPaperWidthMm(roll->LarguraBobina)) : width == report::RollWidth::Mm80 ? 80.0 : 58.0;
    const double margin = 4.0;
    // With 4 mm on either side, 80 mm paper leaves 72 mm for printing and 58 mm leaves 50 mm.
    const double w = paper - 2 * margin;
    report::Document doc = report::Document::rollOf(paper);
    doc.title = QStringLiteral("DANFCe ") + QString::fromStdString(n.infNFe.Id.size() > 3 ? n.infNFe.Id.substr(3) : n.infNFe.Id);
    report::BandFlow flow(doc, margin, margin);
    report::TextStyle base;
    base.pointSize = paper >= 70.0 ? 7.5 : 6.5;
    base.minPointSize = 4.5;
    // Not advanced by hand: each flow.place() call reserves a height and sets y to where that
    // block starts, so drawing has to follow its own place() call.
    double y = 0;
    // The issuer's lines are those before the first rule; with a logo they
    // are left-justified, centred without one.
    qsizetype issuerLines = 0;
    while (issuerLines < lines.size() && lines[issuerLines].kind == RollLine::Text)
        ++issuerLines;
    // A copy, since the logo handling realigns the issuer's lines and may remove them, while the
    // caller's list is const.
    QList<RollLine> body = lines;
    const QImage logo = s.Logo.isEmpty() ? QImage() : QImage(s.Logo);   // one that does not load prints none
    if (!logo.isNull()) {
        for (qsizetype i = 0; i < issuerLines; ++i)
            body[i].align = Align::Left;
        if (roll && roll->ImprimeLogoLateral && issuerLines > 0) {
            // the logo at the left, the issuer's lines beside it
            const double lw = std::min(w * 0.35, 25.0);
            // The height follows the picture's proportions up to 25 mm, and max(1, width) rules
            // out a division by zero. On 80 mm paper the logo is 25 mm wide and leaves 72 - 25 - 2
            // = 45 mm for the text; on 58 mm it is 17.5 mm and leaves 30.5.
            const double lh = std::min(lw * logo.height() / std::max(1, logo.width()), 25.0);
            const double textW = w - lw - 2.0;
            // The lines are measured first because place() needs the whole block's height at once.
            // The drawing pass below must use the same styles and width, or the text would outgrow
            // the space reserved.
            double textH = 0;
            for (qsizetype i = 0; i < issuerLines; ++i) {
                report::TextStyle st = base;
                st.bold = body[i].bold;
                if (body[i].small)
                    st.pointSize -= 0.5;
                textH += report::textHeightMm(body[i].left, textW, st);
            }
            report::Page& p = flow.place(std::max(lh, textH) + 1.0, y);
            p.picture(QRectF(margin, y, lw, lh), logo);
            double ty = y;
            for (qsizetype i = 0; i < issuerLines; ++i) {
                report::TextStyle st = base;
                st.bold = body[i].bold;
                st.align = Align::Left;
                if (body[i].small)
                    st.pointSize -= 0.5;
                const double h = report::textHeightMm(body[i].left, textW, st);
                p.text(QRectF(margin + lw + 2.0, ty, textW, h), body[i].left, st);
                ty += h;
            }
            // Already drawn beside the logo; left in, the main loop would print them a second
            // time.
            body.remove(0, issuerLines);
        } else {
            // the logo over the issuer's lines, the roll's width when expanded
            const double lw = s.ExpandeLogoMarca ? w : std::min(w, 30.0);
            // Height is limited to 20 mm, or 40 when expanded. A 300 by 150 picture on 80 mm paper
            // is 30 mm wide and 15 high, and starts at 4 + (72 - 30) / 2 = 25 mm.
            const double lh = std::min(lw * logo.height() / std::max(1, logo.width()), s.ExpandeLogoMarca ? 40.0 : 20.0);
            report::Page& p = flow.place(lh + 2.0, y);
            p.picture(QRectF(margin + (w - lw) / 2, y, lw, lh), logo);
        }
    }
    for (const RollLine& l : body) {
        report::TextStyle st = base;
        st.bold = l.bold;
        st.align = l.align;
        if (l.small)
            st.pointSize -= 0.5;
        switch (l.kind) {
        case RollLine::Separator: {
            // A strip of 2 mm with the rule in its middle, which gives 1 mm of air on both sides.
            report::Page& p = flow.place(2.0, y);
            p.line(QPointF(margin, y + 1.0), QPointF(margin + w, y + 1.0), 0.15);
            break;
        }
        case RollLine::Text: {
            const double h = report::textHeightMm(l.left, w, st);
            report::Page& p = flow.place(h, y);
            p.text(QRectF(margin, y, w, h), l.left, st);
            break;
        }
        case RollLine::Columns: {
            report::TextStyle right = st;
            right.align = Align::Right;
            // The right text is measured first and the left column wraps in what remains, but
            // never in less than 10 mm. With 72 mm and a right text of 15 mm, the columns take
            // 15.5 and 55.5 mm with 1 mm between them.
            const double rw = report::textWidthMm(l.right, st, st.pointSize) + 0.5;
            const double lw = std::max(10.0, w - rw - 1.0);
            // At least one line high, so that an empty left text still leaves room for the right
            // one.
            const double h = std::max(report::textHeightMm(l.left, lw, st), report::lineHeightMm(st, st.pointSize));
            report::Page& p = flow.place(h, y);
            p.text(QRectF(margin, y, lw, h), l.left, st);
            p.text(QRectF(margin + w - rw, y, rw, h), l.right, right);
            break;
        }
        case RollLine::QrCode: {
            if (l.beside.isEmpty()) {
                // The square is at most 40 mm and centred, with 2 mm above and below. On 58 mm
                // paper it starts at 4 + (50 - 40) / 2 = 9 mm.
                const double side = std::min(w, 40.0);
                report::Page& p = flow.place(side + 4.0, y);
                p.qrCode(QRectF(margin + (w - side) / 2, y + 2.0, side, side), l.left);
                break;
            }
            // The QR code at the left, the consumer and the protocol beside it.
            const double side = std::min(w * 0.45, 36.0);
            // Starts again from base, hiding the outer st, so the record's bold, small and
            // alignment have no effect on this text.
            report::TextStyle st = base;
            st.pointSize -= 1.0;
            const QString beside = l.beside.join(QLatin1Char('\n'));
            const double textW = w - side - 2.0;
            // The taller of code and text sets the height, so a long address lengthens the block
            // and is not cut at the code's edge.
            const double h = std::max(side, report::textHeightMm(beside, textW, st)) + 4.0;
            report::Page& p = flow.place(h, y);
            if (!l.left.trimmed().isEmpty())
                p.qrCode(QRectF(margin, y + 2.0, side, side), l.left);
            p.text(QRectF(margin + side + 2.0, y + 2.0, textW, h - 4.0), beside, st);
            break;
        }
        case RollLine::Space:
            // Reserves the height and draws nothing; the page it returns is not needed.
            flow.place(l.heightMm, y);
            break;
        }
    }
    // MargemInferior works as a switch here: any positive value gives 10 mm, not its own measure.
    flow.place(s.MargemInferior > 0 ? 10.0 : 4.0, y);  // space before the cut
    return doc;
}

// The lines as ESC/POS bytes, fed and cut.
QByteArray rollEscPos(const QList<RollLine>& lines, report::RollWidth width);

// A document name set by the user is taken as it is, without the suffix and its ".pdf" ending.
// Path and name are joined with no separator added here.
QString rollPdfName(const TNFe& n, const TDanfeDatasetSettings& s, const QString& suffix) {
    return s.PathPDF() + (s.NomeDocumento().isEmpty()
                              ? QString::fromStdString(n.infNFe.Id.size() > 3 ? n.infNFe.Id.substr(3) : n.infNFe.Id) + suffix
                              : s.NomeDocumento());
}

}  // namespace

// An unknown number falls back to the standard layout and raises no error.
DanfceLayout DanfceLayoutOf(int printoutType) {
    switch (printoutType) {
    case 1:
        return DanfceLayout::Reduzido;
    case 2:
        return DanfceLayout::DescricaoLonga;
    case 3:
        return DanfceLayout::Escolar;
    default:
        return DanfceLayout::Padrao;
    }
}

// Overwrites these switches in the caller's objects whatever they held. Padrao ends with items,
// product codes and one-line items all on; each other layout departs from that in one point.
// ExibeInforAdicProduto is touched only by DescricaoLonga and otherwise keeps its value.
void ApplyDanfceLayout(DanfceLayout layout, TDanfeDatasetSettings& s, TFscNFeDANFCEClass& roll) {
    s.ExibeTotalTributosItem = false;
    roll.ImprimeItens = layout != DanfceLayout::Reduzido;
    roll.ImprimeCodigoItem = layout != DanfceLayout::Escolar;
    s.ImprimeEmUmaLinha = layout != DanfceLayout::DescricaoLonga;
    if (layout == DanfceLayout::DescricaoLonga)
        s.ExibeInforAdicProduto = infDescricao;
}

report::Document DanfceDocument(const TNFe& n, const TDanfeDatasetSettings& s, report::RollWidth width,
                                const TFscNFeDANFCEClass* roll, TFscNFeFRClass* engine) {
    return rollDocument(DanfceLines(n, s, roll, engine), n, s, width, roll);
}

QString WriteDanfcePdf(const TNFe& n, const TDanfeDatasetSettings& s, report::RollWidth width,
                       const TFscNFeDANFCEClass* roll) {
    const QString file = rollPdfName(n, s, QStringLiteral("-nfe.pdf"));
    report::writePdf(DanfceDocument(n, s, width, roll), file);
    return file;
}

// Here width alone sets the format; roll supplies only content settings such as the item switches
// and the final space.
QByteArray DanfceEscPos(const TNFe& n, const TDanfeDatasetSettings& s, report::RollWidth width,
                        const TFscNFeDANFCEClass* roll, TFscNFeFRClass* engine) {
    return rollEscPos(DanfceLines(n, s, roll, engine), width);
}

QList<RollLine> DanfceCancellationLines(const TNFe& n, const TDanfeDatasetSettings& s, const TFscNFeDANFCEClass* rollSettings) {
    const TFscNFeDANFCEClass& roll = rollSettingsOf(n, rollSettings);
    // Always an engine of its own, filled with just the parameters, identification and issuer that
    // this slip reads.
    TFscNFeFRClass fr(s);
    fillRollDatasets(fr, n);
    const TDataset& em = fr.Emitente;

    QList<RollLine> out;
    // Issuer: trade name, name, registrations and address.
    if (!n.emit.xFant.empty())
        out << text(q(n.emit.xFant), Align::Center, true);
    out << text(q(n.emit.xNome), Align::Center, false, true);
    QString ids = QStringLiteral("CNPJ:") + q(n.emit.CNPJCPF);
    if (!n.emit.IE.empty())
        ids += QStringLiteral(" IE:") + q(n.emit.IE);
    if (!n.emit.IM.empty())
        ids += QStringLiteral(" IM:") + q(n.emit.IM);
    out << text(ids, Align::Center, false, true);
    for (const QString& part : partsOf(em.text("DADOS_ENDERECO")))
        out << text(part.trimmed(), Align::Center, false, true);
    out << separator();
    out << text(QStringLiteral("DANFE NFC-e - Documento Auxiliar"), Align::Center, true);
    out << text(QStringLiteral("da Nota Fiscal Eletrônica para Consumidor Final"), Align::Center, true);
    out << text(QStringLiteral("DOCUMENTO CANCELADO"), Align::Center, true);
    if (!n.infAdic.infCpl.empty()) {
        out << separator();
        out << text(QStringLiteral("AREA DE MENSAGEM DE INTERESSE DO CONTRIBUINTE"), Align::Left, true, true);
        for (const QString& part : q(n.infAdic.infCpl).replace(QLatin1Char(';'), QLatin1Char('\n')).split(QLatin1Char('\n')))
            if (!part.trimmed().isEmpty())
                out << text(part.trimmed(), Align::Left, false, true);
    }
    out << separator();
    out << text(QStringLiteral("CONSUMIDOR"), Align::Center, true);
    for (const QString& line : consumerLines(n, true))
        out << text(line, Align::Center, false, true);
    out << separator();
    // Only one notice is printed, and the test environment wins. Unlike on the sale, contingency
    // is shown whether or not there is a protocol.
    if (n.ide.tpAmb == taHomologacao)
        out << text(QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"), Align::Center, true, true);
    else if (n.ide.tpEmis != teNormal)
        out << text(QStringLiteral("EMITIDA EM CONTINGÊNCIA"), Align::Center, true, true);
    out << text(QStringLiteral("Número ") + QString::number(n.ide.nNF).rightJustified(9, QLatin1Char('0')) + QStringLiteral(" - Série ") +
                    QString::number(n.ide.serie).rightJustified(3, QLatin1Char('0')),
                Align::Center, false, true);
    out << text(QStringLiteral("Emissão ") + DateTimeText(n.ide.dEmi) + QStringLiteral(" - Via ") +
                    (roll.ViaDoConsumidor ? QStringLiteral("Consumidor") : QStringLiteral("Estabelecimento")),
                Align::Center, false, true);
    out << separator();
    out << text(QStringLiteral("Consulte pela Chave de Acesso em ") + fr.Identificacao.text("URL"), Align::Center, false, true);
    out << text(QStringLiteral("CHAVE DE ACESSO"), Align::Center, true, true);
    // Whatever the emission form, a note the authority never saw has no key to consult.
    if (n.procNFe.cStat == 0)
        out << text(QStringLiteral("NFC-E NÃO ENVIADA PARA SEFAZ"), Align::Center, true, true);
    else
        out << text(QString::fromStdString(FscDFeUtil::FormatAccessKey(n.infNFe.Id.size() > 3 ? n.infNFe.Id.substr(3) : n.infNFe.Id)),
                    Align::Center, false, true);
    if (s.NFeCancelada)
        out << text(QStringLiteral("NFC-e CANCELADA"), Align::Center, true, true);
    out << separator();
    out << text(QStringLiteral("Consulta via leitor de QR Code"), Align::Center, false, true);
    const QString qrText = qrTextOf(n, s);
    if (!qrText.trimmed().isEmpty()) {
        RollLine qr;
        qr.kind = RollLine::QrCode;
        qr.left = qrText;
        out << qr;
    }
    // The label is printed even without a protocol, and a zero date is left out instead of being
    // formatted.
    out << text(QStringLiteral("Protocolo de Autorização: ") + q(n.procNFe.nProt).trimmed() + ' ' +
                    (n.procNFe.dhRecbto.isZero() ? QString() : DateTimeText(n.procNFe.dhRecbto)),
                Align::Center, true, true);
    out << text(fr.Parametros.text("Sistema"), Align::Right, true, true);
    if (roll.EspacoFinal > 0)
        out << finalSpace(roll);
    return out;
}

report::Document DanfceCancellationDocument(const TNFe& n, const TDanfeDatasetSettings& s, report::RollWidth width,
                                            const TFscNFeDANFCEClass* roll) {
    return rollDocument(DanfceCancellationLines(n, s, roll), n, s, width, roll);
}

QString WriteDanfceCancellationPdf(const TNFe& n, const TDanfeDatasetSettings& s, report::RollWidth width,
                                   const TFscNFeDANFCEClass* roll) {
    // The suffix keeps this file apart from the sale's "-nfe.pdf" when the name comes from the
    // key.
    const QString file = rollPdfName(n, s, QStringLiteral("-cancelado-nfe.pdf"));
    report::writePdf(DanfceCancellationDocument(n, s, width, roll), file);
    return file;
}

QByteArray DanfceCancellationEscPos(const TNFe& n, const TDanfeDatasetSettings& s, report::RollWidth width,
                                    const TFscNFeDANFCEClass* roll) {
    return rollEscPos(DanfceCancellationLines(n, s, roll), width);
}

namespace {

// Declared earlier in the file because the public functions above already call it. A line's small
// flag has no effect in this output.
QByteArray rollEscPos(const QList<RollLine>& lines, report::RollWidth width) {
    report::EscPosWriter w(width);
    w.initialize();
    for (const RollLine& l : lines) {
        switch (l.kind) {
        case RollLine::Separator:
            w.align(Align::Left);
            w.separator();
            break;
        case RollLine::Text:
            w.align(l.align);
            // Bold is switched off again straight after the line, because the printer would
            // otherwise keep it for what follows.
            if (l.bold)
                w.bold(true);
            w.line(l.left);
            if (l.bold)
                w.bold(false);
            break;
        case RollLine::Columns:
            w.align(Align::Left);
            if (l.bold)
                w.bold(true);
            w.columnsLine(l.left, l.right);
            if (l.bold)
                w.bold(false);
            break;
        case RollLine::QrCode:
            // A text printer has no room beside the code: the lines follow it.
            w.align(Align::Center);
            // The centring set above also applies to the lines that follow the code. With no QR
            // text those lines are still printed.
            if (!l.left.trimmed().isEmpty())
                w.qrCode(l.left, width == report::RollWidth::Mm80 ? 4 : 3);
            for (const QString& line : l.beside)
                w.line(line);
            break;
        case RollLine::Space:
            // Counts 4 mm as one line, rounds to the nearest and feeds at least one: about 10 mm
            // gives 3 lines, 1 mm still gives 1.
            w.feed(std::max(1, int(l.heightMm / 4.0 + 0.5)));
            break;
        }
    }
    w.align(Align::Left);
    // The feed has to come before the cut, so that the last printed lines are past the blade.
    w.feed(4);
    w.cut();
    return w.bytes();
}

}  // namespace

}  // namespace fscDANFE
