#include "dfe/danfe/DanfceRoll.h"

#include "dfe/danfe/PrintRoutines.h"
#include "dfe/model/fscDescricoes.h"
#include "report/Renderer.h"

#include <stdexcept>

namespace fscDANFE {

using namespace fscConversao;
using fscNFe::TNFe;
using report::Align;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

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
    QString t = field;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

QString PaymentKindText(const fscNFe::TpagCollectionItem& p) {
    if (p.tPag == fpOutro && !p.xPag.empty())
        return q(p.xPag);
    return q(PaymentKindToDescription(p.tPag));
}

QList<RollLine> DanfceLines(const TNFe& n, const TDanfeDatasetSettings& s) {
    if (n.ide.mod != 65)
        throw std::invalid_argument("o DANFCe é impresso somente para NFC-e (modelo 65)");
    TFscNFeFRClass fr(s);
    fr.note = &n;
    fr.FillParameters();
    fr.FillIdentification();
    fr.FillIssuer();
    fr.FillRecipient();
    const TDataset& id = fr.Identificacao;
    const TDataset& em = fr.Emitente;
    const TDataset& par = fr.Parametros;

    QList<RollLine> out;
    // Issuer.
    out << text(em.text("XNome"), Align::Center, true);
    out << text(QStringLiteral("CNPJ: ") + em.text("CNPJ") + QStringLiteral("  IE: ") + em.text("IE"), Align::Center, false, true);
    for (const QString& part : partsOf(em.text("DADOS_ENDERECO")))
        out << text(part.trimmed(), Align::Center, false, true);
    out << separator();
    out << text(QStringLiteral("Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica"), Align::Center, true, true);
    out << separator();

    // Items.
    if (n.det.Count() > 0) {
        out << columns(QStringLiteral("# CÓDIGO DESCRIÇÃO"), QStringLiteral("QTDE UN x VL UNIT = VL TOTAL"));
        for (int i = 0; i < n.det.Count(); ++i) {
            const auto& p = n.det[i].prod;
            const QString codeText = q(p.cProd).trimmed();
            out << text(QString::number(i + 1).rightJustified(3, QLatin1Char('0')) + ' ' + codeText + ' ' + q(p.xProd));
            const QString amounts = s.FormatQuantity(dfe::Decimal::fromMoney(p.qCom), false) + ' ' + q(p.uCom).trimmed() +
                                    QStringLiteral(" x ") + s.FormatUnitValue(p.vUnCom);
            out << columns(QStringLiteral("    ") + amounts, MoneyText(p.vProd));
            if (p.vDesc.raw() > 0)
                out << columns(QStringLiteral("    desconto"), QStringLiteral("-") + MoneyText(p.vDesc));
        }
        out << separator();
    }

    // Totals and payments.
    const auto& t = n.total.ICMSTot;
    out << columns(QStringLiteral("Qtde. total de itens"), QString::number(n.det.Count()));
    out << columns(QStringLiteral("Valor total R$"), MoneyText(t.vProd));
    if (t.vDesc.raw() > 0)
        out << columns(QStringLiteral("Desconto R$"), MoneyText(t.vDesc));
    const Money extras = t.vOutro + t.vFrete + t.vSeg;
    if (extras.raw() > 0)
        out << columns(QStringLiteral("Acréscimos R$"), MoneyText(extras));
    out << columns(QStringLiteral("Valor a Pagar R$"), MoneyText(t.vNF), true);
    out << columns(QStringLiteral("FORMA PAGAMENTO"), QStringLiteral("VALOR PAGO R$"));
    for (int i = 0; i < n.pag.Count(); ++i)
        out << columns(PaymentKindText(n.pag[i]), MoneyText(n.pag[i].vPag));
    if (n.pag.vTroco.value_or(Money()).raw() > 0)
        out << columns(QStringLiteral("Troco R$"), MoneyText(*n.pag.vTroco));
    out << separator();

    // Consultation and key.
    out << text(QStringLiteral("Consulte pela Chave de Acesso em"), Align::Center, true, true);
    out << text(id.text("URL"), Align::Center, false, true);
    out << text(id.text("Chave"), Align::Center, false, true);
    out << separator();

    // Consumer.
    for (const QString& part : partsOf(fr.Destinatario.text("Consumidor")))
        out << text(part.trimmed(), Align::Center, part.startsWith(QLatin1String("CONSUMIDOR")), true);
    out << separator();

    // Identification and protocol.
    out << text(QStringLiteral("NFC-e nº ") + id.text("NNF") + QStringLiteral(" Série ") + id.text("Serie").rightJustified(3, QLatin1Char('0')) +
                    ' ' + id.text("DEmi"),
                Align::Center, true, true);
    if (!par.text("nProt").isEmpty()) {
        out << text(QStringLiteral("Protocolo de autorização: ") + par.text("nProt"), Align::Center, false, true);
        out << text(QStringLiteral("Data de autorização: ") + DateTimeText(n.procNFe.dhRecbto), Align::Center, false, true);
    }
    for (const QString& part : partsOf(id.text("MensagemFiscal")))
        out << text(part.trimmed(), Align::Center, true, true);
    for (const QString& part : partsOf(par.text("Mensagem0")))
        out << text(part.trimmed(), Align::Center, true, true);

    // QR code: the stored text, or the one the NF-e component makes.
    QString qrText = q(n.infNFeSupl.qrCode);
    if (qrText.trimmed().isEmpty())
        qrText = s.FscNFe ? s.FscNFe->GetQrCodeUrl(n) : QString();
    if (!qrText.trimmed().isEmpty()) {
        RollLine qr;
        qr.kind = RollLine::QrCode;
        qr.left = qrText;
        out << qr;
    }
    if (t.vTotTrib.value_or(Money()).raw() > 0)
        out << text(QStringLiteral("Tributos Totais Incidentes (Lei Federal 12.741/2012) R$ ") + MoneyText(*t.vTotTrib), Align::Center,
                    false, true);
    return out;
}

report::Document DanfceDocument(const TNFe& n, const TDanfeDatasetSettings& s, report::RollWidth width) {
    const QList<RollLine> lines = DanfceLines(n, s);
    const double paper = width == report::RollWidth::Mm80 ? 80.0 : 58.0;
    const double margin = 4.0;
    const double w = paper - 2 * margin;
    report::Document doc = report::Document::rollOf(paper);
    doc.title = QStringLiteral("DANFCe ") + QString::fromStdString(n.infNFe.Id.size() > 3 ? n.infNFe.Id.substr(3) : n.infNFe.Id);
    report::BandFlow flow(doc, margin, margin);
    report::TextStyle base;
    base.pointSize = width == report::RollWidth::Mm80 ? 7.5 : 6.5;
    base.minPointSize = 4.5;
    double y = 0;
    for (const RollLine& l : lines) {
        report::TextStyle st = base;
        st.bold = l.bold;
        st.align = l.align;
        if (l.small)
            st.pointSize -= 0.5;
        switch (l.kind) {
        case RollLine::Separator: {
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
            const double rw = report::textWidthMm(l.right, st, st.pointSize) + 0.5;
            const double lw = std::max(10.0, w - rw - 1.0);
            const double h = std::max(report::textHeightMm(l.left, lw, st), report::lineHeightMm(st, st.pointSize));
            report::Page& p = flow.place(h, y);
            p.text(QRectF(margin, y, lw, h), l.left, st);
            p.text(QRectF(margin + w - rw, y, rw, h), l.right, right);
            break;
        }
        case RollLine::QrCode: {
            const double side = std::min(w, 40.0);
            report::Page& p = flow.place(side + 4.0, y);
            p.qrCode(QRectF(margin + (w - side) / 2, y + 2.0, side, side), l.left);
            break;
        }
        }
    }
    flow.place(s.MargemInferior > 0 ? 10.0 : 4.0, y);  // space before the cut
    return doc;
}

QString WriteDanfcePdf(const TNFe& n, const TDanfeDatasetSettings& s, report::RollWidth width) {
    const QString name = s.NomeDocumento().isEmpty()
                             ? QString::fromStdString(n.infNFe.Id.size() > 3 ? n.infNFe.Id.substr(3) : n.infNFe.Id) + QStringLiteral("-nfe.pdf")
                             : s.NomeDocumento();
    const QString file = s.PathPDF() + name;
    report::writePdf(DanfceDocument(n, s, width), file);
    return file;
}

QByteArray DanfceEscPos(const TNFe& n, const TDanfeDatasetSettings& s, report::RollWidth width) {
    const QList<RollLine> lines = DanfceLines(n, s);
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
            w.align(Align::Center);
            w.qrCode(l.left, width == report::RollWidth::Mm80 ? 4 : 3);
            break;
        }
    }
    w.align(Align::Left);
    w.feed(4);
    w.cut();
    return w.bytes();
}

}  // namespace fscDANFE
