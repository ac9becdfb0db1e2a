#include "dfe/danfe/DanfeA4.h"

#include "dfe/danfe/FscDFeDANFeReport.h"
#include "dfe/danfe/PrintRoutines.h"
#include "report/Renderer.h"

#include <QDateTime>
#include <QImage>

#include <stdexcept>

namespace fscDANFE {

using namespace fscConversao;
using fscNFe::TNFe;
using report::Align;
using report::Page;
using report::TextStyle;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

TextStyle style(double size, bool bold = false, Align a = Align::Left) { return report::textStyle(size, bold, a, 4.0); }

TextStyle memoStyle(double size) {
    TextStyle memo = style(size);
    memo.family = QStringLiteral("DejaVu Sans Mono");
    return memo;
}

// A captioned box: small caption on top, the value under it.
void field(Page& p, double x, double y, double w, double h, const QString& caption, const QString& value,
           Align a = Align::Left, bool bold = false) {
    p.frame(QRectF(x, y, w, h), 0.2);
    p.text(QRectF(x + 0.6, y + 0.3, w - 1.2, 2.4), caption, style(5.0));
    p.text(QRectF(x + 0.6, y + 2.6, w - 1.2, h - 2.8), value, style(7.0, bold, a));
}

// The sheet a layout draws on, before the component's margins scale it:
// the drawn area in millimetres, the width of its boxes in layout units
// (1/96 inch, the unit of the cell boundaries) and the limits of its boxes.
struct Sheet {
    bool landscape;
    QSizeF page;
    double left, top, bottom, width;  // mm
    double boxUnits;                  // the boxes' width on the first sheet
    double stubUnits;                 // the stub strip and its cut line beside the boxes (landscape, first sheet)
    double titleUnits;                // the strip of the sideways box titles (landscape)
    int infoMaxLines, infoLineWidth, continuationLineWidth;
    int duplicatesAcross, duplicateRows;
    double headerHeight, infoHeight;  // mm
};
const Sheet PortraitSheet{false, {210.0, 297.0}, 6.0, 6.0, 6.0, 198.0, 740, 0, 0, 10, 81, 129, 4, 15, 32.0, 38.0};
const Sheet LandscapeSheet{true, {297.0, 210.0}, 7.0, 7.0, 7.0, 283.0, 997, 73, 32, 12, 142, 204, 5, 3, 28.0, 33.0};

// Where the boxes of one sheet stand: units from the boxes' left edge to
// millimetres on the sheet.
struct Box {
    double x0 = 0;
    double k = 1;  // mm per unit
    double units = 740;
    double x(double u) const { return x0 + u * k; }
    double w(double from, double to) const { return (to - from) * k; }
    double right() const { return x(units); }
};

// A row of captioned cells between the boundaries (units), each value by its alignment.
struct Cell {
    double from, to;
    QString caption, value;
    Align align = Align::Left;
    bool bold = false;
};
void row(Page& p, const Box& b, double y, std::initializer_list<Cell> cells, double h = 8.0) {
    for (const Cell& c : cells)
        field(p, b.x(c.from), y, b.w(c.from, c.to), h, c.caption, c.value, c.align, c.bold);
}

QString weightText(Money v) { return v.format(u"###,###,##0.000", NumberSeparators{}); }

}  // namespace

QStringList SplitIntoLines(const QString& text, int width, int boxLines) {
    QStringList out;
    if (width <= 0)
        return out;
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String(";"));
    // a lone line break would break the printed line behind the count's back
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const qsizetype length = t.size();
    const qsizetype passes = (boxLines < length ? (length + width - 1) / width : 1) + 20;
    qsizetype at = 0;
    for (qsizetype pass = 0; pass < passes && at < length; ++pass) {
        const QString chunk = t.mid(at, width);
        const qsizetype semicolon = chunk.indexOf(QLatin1Char(';'));
        const qsizetype blank = chunk.lastIndexOf(QLatin1Char(' '));
        const qsizetype lastBlank = blank < 0 ? length : blank + 1;   // 1-based, the text's length when none
        QString piece;
        if (semicolon >= 0)
            piece = chunk.left(semicolon + 1);
        else if (lastBlank == width || lastBlank == width + 1)
            piece = chunk;
        else if (width < length - (at + 1))
            piece = chunk.left(lastBlank);
        else
            piece = chunk;
        at += piece.size();
        if (piece.isEmpty())
            break;
        if (piece.startsWith(QLatin1Char(' ')))
            piece.remove(0, 1);
        piece.remove(QLatin1Char(';'));
        out << piece;
    }
    return out;
}

namespace {

// The columns of the item table.
enum ColumnValue { cCode, cEan, cDesc, cNcm, cCst, cCfop, cUnit, cQty, cUnitValue, cTotal, cDiscount, cBase, cIcms, cBaseSt, cIcmsSt, cIpi,
                   cIcmsRate, cIpiRate, ColumnCount };
struct Column {
    ColumnValue value;
    double from, to;  // units
    QString caption;
    Align align;
};

// The discount as a percentage prints the total as it stands: the net
// column is left out for that printing (the component keeps its setting).
bool netTotal(const TDanfeDatasetSettings& s) { return s.ImprimeTotalLiquido && !s.ImprimeDescPorPercentual; }

QList<Column> itemColumns(const Sheet& sheet, const TDanfeDatasetSettings& s, bool csosn, bool discount) {
    const QString totalCaption = netTotal(s) ? QStringLiteral("VALOR\nDESCONTO") : QStringLiteral("VALOR\nTOTAL");
    const QString discountCaption = (s.ImprimeDescPorPercentual ? QStringLiteral("PERC.(%)\n") : QStringLiteral("VALOR\n")) +
                                    (netTotal(s) ? QStringLiteral("LÍQUIDO") : QStringLiteral("DESCONTO"));
    const QString cst = csosn ? QStringLiteral("CSOSN") : QStringLiteral("CST");
    QList<Column> c;
    if (!sheet.landscape) {
        c = {{cCode, 0, 54, QStringLiteral("CÓDIGO DO\nPROD. / SERV."), Align::Left},
             {cDesc, 54, 243, QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO"), Align::Left},
             {cNcm, 243, 282, QStringLiteral("NCM / SH"), Align::Center},
             {cCst, 282, 307, cst, Align::Center},
             {cCfop, 307, 330, QStringLiteral("CFOP"), Align::Center},
             {cUnit, 330, 359, QStringLiteral("UNID."), Align::Center},
             {cQty, 359, 404, QStringLiteral("QUANT."), Align::Right},
             {cUnitValue, 404, 455, QStringLiteral("VALOR\nUNITÁRIO"), Align::Right},
             {cTotal, 455, 508, totalCaption, Align::Right},
             {cDiscount, 508, 554, discountCaption, Align::Right},
             {cBase, 554, 609, QStringLiteral("BASE\nCÁLC. ICMS"), Align::Right},
             {cIcms, 609, 650, QStringLiteral("VALOR\nI.C.M.S."), Align::Right},
             {cIpi, 650, 690, QStringLiteral("VALOR\nI.P.I."), Align::Right},
             {cIcmsRate, 690, 714, QStringLiteral("ICMS"), Align::Right},
             {cIpiRate, 714, 740, QStringLiteral("IPI"), Align::Right}};
    } else {
        // A left panel of 363 units (code, description) and the values in a
        // right panel beside it.
        const double r = 363;
        c = {{cCode, 0, 54, QStringLiteral("CÓDIGO DO\nPROD. / SERV."), Align::Left},
             {cDesc, 54, 363, QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO"), Align::Left},
             {cNcm, r + 0, r + 45, QStringLiteral("NCM / SH"), Align::Center},
             {cCst, r + 45, r + 71, cst, Align::Center},
             {cCfop, r + 71, r + 95, QStringLiteral("CFOP"), Align::Center},
             {cUnit, r + 95, r + 124, QStringLiteral("UNID."), Align::Center},
             {cQty, r + 124, r + 180, QStringLiteral("QUANTIDADE"), Align::Right},
             {cUnitValue, r + 180, r + 244, QStringLiteral("VALOR\nUNITÁRIO"), Align::Right},
             {cTotal, r + 244, r + 292, totalCaption, Align::Right},
             {cDiscount, r + 292, r + 349, discountCaption, Align::Right},
             {cBase, r + 349, r + 408, QStringLiteral("BASE\nCÁLC. ICMS"), Align::Right},
             {cIcms, r + 408, r + 448, QStringLiteral("VALOR\nI.C.M.S."), Align::Right},
             {cBaseSt, r + 448, r + 500, QStringLiteral("BASE CALC\nICMS S.T."), Align::Right},
             {cIcmsSt, r + 500, r + 542, QStringLiteral("VALOR\nICMS S.T."), Align::Right},
             {cIpi, r + 542, r + 581, QStringLiteral("VALOR\nI.P.I."), Align::Right},
             {cIcmsRate, r + 581, r + 606, QStringLiteral("ICMS"), Align::Right},
             {cIpiRate, r + 606, r + 634, QStringLiteral("IPI"), Align::Right}};
    }
    // The code column takes the width the component gives it; the
    // description the rest of its panel.
    const double code = std::max(20, s.LarguraCodProd);
    c[0].to = code + 2;
    c[1].from = code + 2;
    if (c[1].to - c[1].from < 60)
        c[1].from = c[0].to = c[1].to - 60;
    // The landscape's EAN column between the code and the description.
    if (sheet.landscape && s.ExibeEAN()) {
        const double ean = 74;
        if (c[1].to - c[1].from - ean < 60)
            c[1].from = c[0].to = c[1].to - 60 - ean;
        c.insert(1, Column{cEan, c[0].to, c[0].to + ean, QStringLiteral("EAN"), Align::Left});
        c[2].from = c[1].to;
    }
    if (!discount) {
        // Quantity, unit value and total share the discount's width.
        int qty = 0;
        for (int i = 0; i < c.size(); ++i)
            if (c[i].value == cQty)
                qty = i;
        const double from = c[qty].from, to = c[qty + 3].to, w = (to - from) / 3;
        for (int i = 0; i < 3; ++i) {
            c[qty + i].from = from + i * w;
            c[qty + i].to = from + (i + 1) * w;
        }
        c.removeAt(qty + 3);
    }
    // the titles follow the widths their texts get: the code column's, the
    // description's between its dividers, and the quantity, unit value and
    // total (sharing the discount's room when it is left out)
    {
        const double codeText = code;
        double descText = 243 - (code + 2) - 3;
        double shared = std::round((554 - 359 - 12) / 3.0);
        double qtyText = 45, unitText = 50, totalText = 52;
        if (sheet.landscape) {
            // the description title starts 2 units right of its divider and
            // ends 3 units before the left panel's edge
            for (const Column& col : c)
                if (col.value == cDesc)
                    descText = col.to - 3 - (col.from + 2);
            shared = std::round((349 - 124 - 12) / 3.0);
            qtyText = 51, unitText = 62, totalText = 43;
        }
        if (!discount)
            qtyText = unitText = totalText = shared;
        for (Column& col : c) {
            switch (col.value) {
            case cCode:
                col.caption = codeText >= 114 ? QStringLiteral("CÓDIGO DO PRODUTO / SERVIÇO")
                              : codeText > 90 ? QStringLiteral("CÓDIGO DO PROD. / SERV.")
                                              : QStringLiteral("CÓDIGO DO\nPROD. / SERV.");
                break;
            case cDesc:
                col.caption = descText < 73 ? QStringLiteral("DESCR. PROD. / SERV.") : QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO");
                break;
            case cQty: col.caption = qtyText < 48 ? QStringLiteral("QUANT.") : QStringLiteral("QUANTIDADE"); break;
            case cUnitValue: col.caption = unitText < 62 ? QStringLiteral("VALOR\nUNITÁRIO") : QStringLiteral("VALOR UNITÁRIO"); break;
            case cTotal:
                if (totalText >= 53)
                    col.caption.replace(QLatin1Char('\n'), QLatin1Char(' '));
                break;
            default: break;
            }
        }
    }
    return c;
}

}  // namespace

namespace {

// The box beside the operation's nature: the authorisation protocol, or
// what stands for it by the emission form. A note never sent, or one the
// authority refused, has no protocol to show: the box stays empty (its
// state is in the key box). A paper-form note shows its contingency key,
// which also goes under the access key as a second bar code.
struct ProtocolBox {
    QString caption, value;
    QString formKey;  // the contingency key's digits, for the bar code
};

ProtocolBox protocolBox(const TNFe& n, const TDanfeDatasetSettings& s) {
    ProtocolBox box;
    const auto& prot = n.procNFe;
    const int cStat = prot.cStat;
    const TfscTipoEmissao form = n.ide.tpEmis;
    const bool normal = form == teNormal || form == teSCAN;
    const bool known = cStat == 100 || cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155 || cStat == 110 ||
                       cStat == 205 || cStat == 301 || cStat == 302;
    const bool shown = s.NFeCancelada || (cStat <= 0 ? !normal : known);
    const QString protocol =
        q(prot.nProt) + ' ' + (prot.dhRecbto.isZero() ? QString() : DateTimeText(prot.dhRecbto));
    box.caption = QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO");
    switch (form) {
    case teContingencia:
    case teFSDA:
        box.caption = QStringLiteral("DADOS DA NF-E");
        box.formKey = s.FscNFe ? s.FscNFe->GetContingencyKey(n) : QString();
        box.value = q(FscDFeUtil::FormatAccessKey(box.formKey.toStdString()));
        break;
    case teDPEC:
        if (prot.nProt.empty()) {
            box.caption = QStringLiteral("NÚMERO DE REGISTRO DO EPEC");
            box.value = s.ProtocoloNFe;
        } else {
            box.value = protocol;
        }
        break;
    case teOffLine:
        break;
    default:
        box.value = s.ProtocoloNFe.isEmpty() ? protocol : s.ProtocoloNFe;
        break;
    }
    if (!shown)
        box.caption = box.value = QString();
    return box;
}

// The line under the contingency notice: when and why the note left the
// normal emission, or the form's blank line when the note does not say.
QString contingencyLine(const TNFe& n) {
    if (!n.ide.dhCont.isZero() && !q(n.ide.xJust).trimmed().isEmpty())
        return QStringLiteral("Data / Hora da entrada em contingência: ") + DateTimeText(n.ide.dhCont) +
               QStringLiteral(" Motivo contingência: ") + q(n.ide.xJust);
    return QStringLiteral("Data / Hora da entrada em contingência: 00/00/0000 00:00:00  Motivo: ");
}

// Pours the note into every dataset of the engine the page layouts draw from.
void fillNoteDatasets(TFscNFeFRClass& fr, const TNFe& n) {
    fr.note = &n;
    fr.FillParameters();
    fr.FillIdentification();
    fr.FillIssuer();
    fr.FillRecipient();
    fr.FillPickupPlace();
    fr.FillDeliveryPlace();
    fr.FillTaxTotals();
    fr.FillServiceTax();
    fr.FillCarrier();
    fr.FillVehicle();
    fr.FillVolumes();
    fr.FillInvoice();
    fr.FillDuplicates();
    fr.FillPayments();
    fr.FillAdditionalInfo();
    fr.FillItems();
}

report::Document sheetDanfe(const TNFe& n, const TDanfeDatasetSettings& s, const Sheet& sheet, TFscNFeFRClass* engine) {
    TFscNFeFRClass own(s);
    TFscNFeFRClass& fr = engine ? *engine : own;
    fillNoteDatasets(fr, n);
    const TDataset& id = fr.Identificacao;
    const TDataset& em = fr.Emitente;
    const TDataset& de = fr.Destinatario;
    const TDataset& par = fr.Parametros;
    const QString key = id.text("Id");
    const bool L = sheet.landscape;
    // One row of the boxes, AltLinhaComun units high (the design's 30
    // units are its 8 mm).
    if (s.AltLinhaComun < 20 || s.AltLinhaComun > 45)
        throw std::invalid_argument("a altura das linhas do DANFE (AltLinhaComun) deve estar entre 20 e 45");
    const double A = 8.0 * s.AltLinhaComun / 30.0;
    // A logo that does not load prints none.
    const QImage logo = s.Logo.isEmpty() ? QImage() : QImage(s.Logo);
    // The issuer's address block: street, number, complement, district, CEP,
    // municipality and state; "TEL: " and the fax; the site; the e-mail.
    QString issuerAddress = em.text("XLgr").trimmed();
    if (!em.text("Nro").trimmed().isEmpty() && em.text("Nro").trimmed() != QLatin1String("0"))
        issuerAddress += QStringLiteral(", ") + em.text("Nro").trimmed();
    issuerAddress += QLatin1Char(' ') + em.text("XCpl").trimmed() + QStringLiteral(" - ") + em.text("XBairro").trimmed() +
                     QStringLiteral(" - CEP:") + em.text("CEP").trimmed() + QStringLiteral(" - ") + em.text("XMun").trimmed() +
                     QStringLiteral(" - ") + em.text("UF").trimmed() + QStringLiteral("\nTEL: ") + em.text("Fone").trimmed();
    if (!s.Fax.trimmed().isEmpty())
        issuerAddress += QStringLiteral(" - FAX: ") + PhoneText(s.Fax.trimmed().toStdString());
    for (const QString& more : {s.Site.trimmed(), s.Email.trimmed()})
        if (!more.isEmpty())
            issuerAddress += QLatin1Char('\n') + more;
    const double T = sheet.titleUnits;  // where a box's cells start

    // The boxes of the first sheet stand beside the landscape stub; later
    // sheets give the stub's width to the boxes.
    const double kFirst = sheet.width / (sheet.boxUnits + sheet.stubUnits);
    const bool stubRight = L && s.PosCanhoto == prRodape;
    const Box firstBox{sheet.left + (L && !stubRight ? sheet.stubUnits * kFirst : 0.0), kFirst, sheet.boxUnits};
    const Box laterBox{sheet.left, sheet.width / sheet.boxUnits, sheet.boxUnits};

    // The additional information: the protocol of a form-printed note, the
    // recipient's SUFRAMA registration, then the texts of the note; the
    // box's lines on the first sheet, the rest continued after the items.
    QString infoText;
    if ((n.ide.tpEmis == teContingencia || n.ide.tpEmis == teFSDA) && n.procNFe.cStat == 100)
        infoText += QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO: ") + q(n.procNFe.nProt) + ' ' +
                    DateTimeText(n.procNFe.dhRecbto) + QStringLiteral("\r\n");
    if (!n.dest.ISUF.empty())
        infoText += QStringLiteral("INSCRIÇÃO SUFRAMA: ") + q(n.dest.ISUF) + QStringLiteral("\r\n");
    infoText += fr.InformacoesAdicionais.text("OBS");
    QStringList infoLines = SplitIntoLines(infoText, sheet.infoLineWidth, sheet.infoMaxLines);
    QStringList continuation;
    if (infoLines.size() > sheet.infoMaxLines) {
        continuation = SplitIntoLines(infoLines.mid(sheet.infoMaxLines).join(QLatin1Char(' ')), sheet.continuationLineWidth,
                                      sheet.infoMaxLines);
        infoLines = infoLines.mid(0, sheet.infoMaxLines);
    }
    const auto& issqnTot = n.total.ISSQNtot;
    const bool showIssqn =
        s.ExibeDadosISSQN || ((issqnTot.vServ + issqnTot.vBC + issqnTot.vISS).isPositive() && !n.emit.IM.empty());
    const double footHeight = sheet.infoHeight + (showIssqn ? 11.0 : 0.0);
    const double pageBottom = sheet.page.height() - sheet.bottom;

    // The duplicates the first sheet's box holds; the rest continue after the items.
    const TDataset& dup = fr.Duplicatas;
    const int boxedDuplicates = std::min(dup.recordCount(), sheet.duplicatesAcross * sheet.duplicateRows);

    report::Document doc;
    doc.pageSizeMm = sheet.page;
    doc.title = QStringLiteral("DANFE ") + key;

    // A box's title: over the box on a portrait sheet (the box moves down),
    // sideways in the strip at its left edge on a landscape one.
    auto boxTitle = [&](Page& p, const Box& b, double& y, double boxHeight, const QString& portrait, const QString& sideways) {
        if (!L) {
            p.text(QRectF(b.x0, y, b.w(0, b.units), 3.0), portrait, style(6.0, true));
            y += 3;
            return;
        }
        const QRectF strip(b.x(0), y, b.w(0, T), boxHeight);
        p.frame(strip, 0.2);
        report::Item& t = p.text(QRectF(strip.center().x() - (boxHeight - 1) / 2, strip.center().y() - strip.width() / 2,
                                        boxHeight - 1, strip.width()),
                                 sideways, report::textStyle(5.5, true, Align::Center, 3.0));
        t.rotation = -90;
        t.style.verticalCenter = true;
    };

    auto itemHeader = [&](Page& p, const Box& b, double y, bool first, const QList<Column>& columns) {
        p.text(QRectF(b.x0, y, b.w(0, b.units), 3.0),
               first ? QStringLiteral("DADOS DO PRODUTO / SERVIÇOS") : QStringLiteral("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS"),
               style(6.0, true));
        // the two rate columns stand under one "ALÍQUOTAS"
        double ratesFrom = -1, ratesTo = -1;
        for (const Column& c : columns) {
            const bool rate = c.value == cIcmsRate || c.value == cIpiRate;
            const QRectF r(b.x(c.from), y + 3.0, b.w(c.from, c.to), 5.5);
            p.frame(r, 0.2, true);
            TextStyle st = style(4.5, true, Align::Center);
            st.verticalCenter = true;
            p.text((rate ? r.adjusted(0, 2.75, 0, 0) : r).adjusted(0.2, 0.2, -0.2, -0.2), c.caption, st);
            if (rate) {
                ratesFrom = ratesFrom < 0 ? c.from : std::min(ratesFrom, c.from);
                ratesTo = std::max(ratesTo, c.to);
            }
        }
        if (ratesFrom >= 0) {
            const QRectF top(b.x(ratesFrom), y + 3.0, b.w(ratesFrom, ratesTo), 2.75);
            p.frame(top, 0.2, true);
            TextStyle st = style(4.5, true, Align::Center);
            st.verticalCenter = true;
            p.text(top.adjusted(0.2, 0.1, -0.2, -0.1), QStringLiteral("ALÍQUOTAS"), st);
        }
        return 8.5;
    };

    // The recipient's street, its number (a number "0" is none) and its
    // complement after a blank; a place's complement follows " - ".
    auto streetOf = [](const TDataset& ds, const QString& beforeComplement) {
        QString street = ds.text("XLgr");
        if (!ds.text("Nro").isEmpty() && ds.text("Nro") != QLatin1String("0"))
            street += QStringLiteral(", ") + ds.text("Nro");
        if (!ds.text("XCpl").isEmpty())
            street += beforeComplement + ds.text("XCpl");
        return street;
    };
    const QString address = streetOf(de, QStringLiteral(" "));

    auto recipient = [&](Page& p, const Box& b, double& y) {
        boxTitle(p, b, y, 3 * A, QStringLiteral("DESTINATÁRIO / REMETENTE"), QStringLiteral("DESTINATÁRIO\n/ REMETENTE"));
        const QString cep = de.text("XLgr").isEmpty() ? QString() : de.text("CEP");
        if (!L) {
            row(p, b, y, {{0, 522, QStringLiteral("NOME / RAZÃO SOCIAL"), de.text("XNome")},
                          {522, 647, QStringLiteral("CNPJ / CPF"), de.text("CNPJCPF")},
                          {647, 740, QStringLiteral("DATA DA EMISSÃO"), id.text("DEmi"), Align::Center}}, A);
            row(p, b, y + A, {{0, 410, QStringLiteral("ENDEREÇO"), address},
                              {410, 574, QStringLiteral("BAIRRO / DISTRITO"), de.text("XBairro")},
                              {574, 647, QStringLiteral("CEP"), cep, Align::Center},
                              {647, 740, QStringLiteral("DATA SAÍDA / ENTRADA"), id.text("DSaiEnt"), Align::Center}}, A);
            row(p, b, y + 2 * A, {{0, 316, QStringLiteral("MUNICÍPIO"), de.text("XMun")},
                               {316, 473, QStringLiteral("FONE / FAX"), de.text("Fone")},
                               {473, 522, QStringLiteral("UF"), de.text("UF"), Align::Center},
                               {522, 647, QStringLiteral("INSCRIÇÃO ESTADUAL"), de.text("IE")},
                               {647, 740, QStringLiteral("HORA DA SAÍDA"), id.text("HoraSaida"), Align::Center}}, A);
        } else {
            row(p, b, y, {{32, 738, QStringLiteral("NOME / RAZÃO SOCIAL"), de.text("XNome")},
                          {738, 879, QStringLiteral("CNPJ / CPF"), de.text("CNPJCPF")},
                          {879, 997, QStringLiteral("DATA DA EMISSÃO"), id.text("DEmi"), Align::Center}}, A);
            row(p, b, y + A, {{32, 586, QStringLiteral("ENDEREÇO"), address},
                              {586, 790, QStringLiteral("BAIRRO / DISTRITO"), de.text("XBairro")},
                              {790, 879, QStringLiteral("CEP"), cep, Align::Center},
                              {879, 997, QStringLiteral("DATA SAÍDA / ENTRADA"), id.text("DSaiEnt"), Align::Center}}, A);
            row(p, b, y + 2 * A, {{32, 500, QStringLiteral("MUNICÍPIO"), de.text("XMun")},
                               {500, 681, QStringLiteral("FONE / FAX"), de.text("Fone")},
                               {681, 738, QStringLiteral("UF"), de.text("UF"), Align::Center},
                               {738, 879, QStringLiteral("INSCRIÇÃO ESTADUAL"), de.text("IE")},
                               {879, 997, QStringLiteral("HORA DA SAÍDA"), id.text("HoraSaida"), Align::Center}}, A);
        }
        y += 3 * A + 1;
    };

    // Pick-up and delivery places.
    auto place = [&](Page& p, const Box& b, double& y, const TDataset& ds, const QString& caption, const QString& sideways) {
        if (ds.recordCount() == 0)
            return;
        const QString where = streetOf(ds, QStringLiteral(" - "));
        if (!L) {
            boxTitle(p, b, y, 24, caption, sideways);
            row(p, b, y, {{0, 522, QStringLiteral("NOME / RAZÃO SOCIAL"), ds.text("XNome")},
                          {522, 647, QStringLiteral("CNPJ / CPF"), ds.text("CNPJ")},
                          {647, 740, QStringLiteral("INSCRIÇÃO ESTADUAL"), ds.text("IE")}});
            row(p, b, y + 8, {{0, 480, QStringLiteral("ENDEREÇO"), where},
                              {480, 647, QStringLiteral("BAIRRO / DISTRITO"), ds.text("XBairro")},
                              {647, 740, QStringLiteral("CEP"), ds.text("CEP"), Align::Center}});
            row(p, b, y + 16, {{0, 610, QStringLiteral("MUNICÍPIO"), ds.text("XMun")},
                               {610, 647, QStringLiteral("UF"), ds.text("UF"), Align::Center},
                               {647, 740, QStringLiteral("TELEFONE / FAX"), ds.text("Fone")}});
            y += 25;
        } else {
            boxTitle(p, b, y, 16, caption, sideways);
            row(p, b, y, {{32, 720, QStringLiteral("NOME / RAZÃO SOCIAL"), ds.text("XNome")},
                          {720, 810, QStringLiteral("CNPJ / CPF"), ds.text("CNPJ")},
                          {810, 908, QStringLiteral("INSCRIÇÃO ESTADUAL"), ds.text("IE")},
                          {908, 997, QStringLiteral("TELEFONE / FAX"), ds.text("Fone")}});
            row(p, b, y + 8, {{32, 480, QStringLiteral("ENDEREÇO"), where},
                              {480, 647, QStringLiteral("BAIRRO / DISTRITO"), ds.text("XBairro")},
                              {647, 710, QStringLiteral("CEP"), ds.text("CEP"), Align::Center},
                              {710, 968, QStringLiteral("MUNICÍPIO"), ds.text("XMun")},
                              {968, 997, QStringLiteral("UF"), ds.text("UF"), Align::Center}});
            y += 17;
        }
    };

    // Portrait boundaries (0 to 740) spread over a landscape box's cells (32 to 997).
    auto spread = [&](double u) { return L ? T + u * (sheet.boxUnits - T) / 740.0 : u; };

    // One row of duplicate slots from `first`, `across` a row.
    auto duplicateRow = [&](Page& p, const Box& b, double y, int first, int count) {
        const double slot = (b.units - T) / sheet.duplicatesAcross;
        for (int i = first; i < first + count; ++i) {
            const double from = T + ((i - first) % sheet.duplicatesAcross) * slot;
            const double x = b.x(from), w = b.w(0, slot);
            field(p, x, y, w * 0.38, 8, QStringLiteral("Nº DUPLICATA"), dup.text(i, "NDup"));
            field(p, x + w * 0.38, y, w * 0.30, 8, QStringLiteral("VENC."), dup.text(i, "DVenc"), Align::Center);
            field(p, x + w * 0.68, y, w * 0.32, 8, QStringLiteral("VALOR"), MoneyText(moneyOf(dup, i, "VDup")), Align::Right);
        }
    };

    // The invoice and the instalments its box holds.
    auto billing = [&](Page& p, const Box& b, double& y) {
        // The page sheets print an invoice only when the note gives one
        // (the dataset heads a cash note of the older layouts without it).
        const TDataset& fat = fr.Fatura;
        if (fat.recordCount() > 0 && !fat.text("nFat").isEmpty()) {
            boxTitle(p, b, y, A, QStringLiteral("FATURA"), QStringLiteral("FATURA"));
            auto amount = [&](const char* name) { return MoneyText(moneyOf(fat, 0, name)); };
            const QString payment = !L && n.infNFe.GetVersao() < 4.0 && n.ide.indPag == ipVista ? QStringLiteral("PAGAMENTO A VISTA")
                                                                                                 : fat.text("Pagamento");
            row(p, b, y, {{spread(0), spread(185), QStringLiteral("PAGAMENTO"), payment},
                          {spread(185), spread(370), QStringLiteral("NÚMERO"), fat.text("nFat")},
                          {spread(370), spread(495), QStringLiteral("VALOR ORIGINAL"), amount("vOrig"), Align::Right},
                          {spread(495), spread(620), QStringLiteral("VALOR DESCONTO"), amount("vDesc"), Align::Right},
                          {spread(620), spread(740), QStringLiteral("VALOR LÍQUIDO"), amount("vLiq"), Align::Right}}, A);
            y += A + 1;
        }
        if (boxedDuplicates == 0)
            return;
        const int rows = (boxedDuplicates + sheet.duplicatesAcross - 1) / sheet.duplicatesAcross;
        boxTitle(p, b, y, rows * 8.0, QStringLiteral("DUPLICATAS"),
                 boxedDuplicates < 6 ? QStringLiteral("DUPL") : QStringLiteral("DUPLICATA"));
        for (int r = 0; r < rows; ++r)
            duplicateRow(p, b, y + r * 8.0, r * sheet.duplicatesAcross,
                         std::min(sheet.duplicatesAcross, boxedDuplicates - r * sheet.duplicatesAcross));
        y += rows * 8.0 + 1;
    };

    auto taxes = [&](Page& p, const Box& b, double& y) {
        const TDataset& tot = fr.CalculoImposto;
        auto t = [&](const char* name) { return moneyOf(tot, 0, name); };
        boxTitle(p, b, y, 2 * A, QStringLiteral("CÁLCULO DO IMPOSTO"), QStringLiteral("CÁLCULO\nDO IMPOSTO"));
        const Money trib = t("VTotTrib");
        const bool withTrib = trib.isPositive();
        // The first row's boundaries, with and without the approximate taxes.
        const QList<double> lines = !L ? (withTrib ? QList<double>{0, 112, 228, 344, 460, 573, 740} : QList<double>{0, 141, 285, 429, 573, 740})
                                       : (withTrib ? QList<double>{32, 182, 334, 486, 638, 789, 997}
                                                   : QList<double>{32, 219, 409, 599, 789, 997});
        QList<QString> captions1{QStringLiteral("BASE DE CÁLCULO DO ICMS"), QStringLiteral("VALOR DO ICMS"),
                                 L ? QStringLiteral("BASE CÁLC. ICMS SUBSTITUIÇÃO") : QStringLiteral("BASE CÁLC. ICMS SUBST."),
                                 L ? QStringLiteral("VALOR DO ICMS SUBSTITUIÇÃO") : QStringLiteral("VALOR DO ICMS SUBST.")};
        QList<Money> values1{t("VBC"), t("VICMS"), t("VBCST"), t("VST")};
        if (withTrib) {
            captions1 << (L ? QStringLiteral("VALOR APROXIMADO DOS TRIBUTOS") : QStringLiteral("VALOR APROX. DOS TRIBUTOS"));
            values1 << trib;
        }
        captions1 << QStringLiteral("VALOR TOTAL DOS PRODUTOS");
        values1 << t("VProd");
        for (int i = 0; i < captions1.size(); ++i)
            field(p, b.x(lines[i]), y, b.w(lines[i], lines[i + 1]), A, captions1[i], MoneyText(values1[i]), Align::Right);
        const QList<double> lines2 = !L ? QList<double>{0, 112, 228, 344, 460, 573, 740} : QList<double>{32, 182, 334, 486, 638, 789, 997};
        const QString captions2[] = {QStringLiteral("VALOR DO FRETE"), QStringLiteral("VALOR DO SEGURO"), QStringLiteral("DESCONTO"),
                                     L ? QStringLiteral("OUTRAS DESPESAS ACESSÓRIAS") : QStringLiteral("OUTRAS DESP. ACESS."),
                                     QStringLiteral("VALOR DO IPI"), QStringLiteral("VALOR TOTAL DA NOTA")};
        const Money values2[] = {t("VFrete"), t("VSeg"), t("VDesc"), t("VOutro"), t("VIPI"), t("VNF")};
        for (int i = 0; i < 6; ++i) {
            if (i == 5)
                p.frame(QRectF(b.x(lines2[i]), y + A, b.w(lines2[i], lines2[i + 1]), A), 0.2, true);
            field(p, b.x(lines2[i]), y + A, b.w(lines2[i], lines2[i + 1]), A, captions2[i], MoneyText(values2[i]), Align::Right,
                  i == 5);
        }
        y += 2 * A + 1;
    };

    // The carrier, its vehicle and every volume.
    auto transport = [&](Page& p, const Box& b, double& y) {
        const TDataset& t = fr.Transportador;
        const TDataset& v = fr.Veiculo;
        const TDataset& vol = fr.Volumes;
        const int rows = std::max(1, vol.recordCount());
        boxTitle(p, b, y, (2 + rows) * A, QStringLiteral("TRANSPORTADOR / VOLUMES TRANSPORTADOS"),
                 QStringLiteral("TRANSPORTADOR\nVOL. TRANSP."));
        const double o = L ? 32 : 0;
        auto at = [&](double portrait, double landscape) { return L ? landscape : portrait; };
        row(p, b, y, {{o, at(316, 500), QStringLiteral("RAZÃO SOCIAL"), t.text("XNome")},
                      {at(316, 500), at(424, 616), QStringLiteral("FRETE POR CONTA"), t.text("ModFrete")},
                      {at(424, 616), at(501, 693), QStringLiteral("CÓDIGO ANTT"), v.text("RNTC")},
                      {at(501, 693), at(581, 773), QStringLiteral("PLACA DO VEÍCULO"), v.text("PLACA")},
                      {at(581, 773), at(614, 806), QStringLiteral("UF"), v.text("UF"), Align::Center},
                      {at(614, 806), b.units, QStringLiteral("CNPJ / CPF"), t.text("CNPJCPF")}}, A);
        row(p, b, y + A, {{o, at(380, 500), QStringLiteral("ENDEREÇO"), t.text("XEnder")},
                          {at(380, 500), at(581, 773), QStringLiteral("MUNICÍPIO"), t.text("XMun")},
                          {at(581, 773), at(614, 806), QStringLiteral("UF"), t.text("UF"), Align::Center},
                          {at(614, 806), b.units, QStringLiteral("INSCRIÇÃO ESTADUAL"), t.text("IE")}}, A);
        y += 2 * A;
        for (int i = 0; i < rows; ++i) {
            const bool has = i < vol.recordCount();
            const Money qVol = has ? moneyOf(vol, i, "QVol") : Money();
            const Money pesoB = has ? moneyOf(vol, i, "PesoB") : Money(), pesoL = has ? moneyOf(vol, i, "PesoL") : Money();
            row(p, b, y, {{o, at(91, 123), QStringLiteral("QUANTIDADE"), qVol.isPositive() ? qVol.format(u"#,##0", NumberSeparators{}) : QString(), Align::Right},
                          {at(91, 123), at(226, 290), QStringLiteral("ESPÉCIE"), has ? vol.text(i, "Esp") : QString()},
                          {at(226, 290), at(356, 500), QStringLiteral("MARCA"), has ? vol.text(i, "Marca") : QString()},
                          {at(356, 500), at(487, 615), QStringLiteral("NUMERAÇÃO"), has ? vol.text(i, "NVol") : QString()},
                          {at(487, 615), at(614, 806), QStringLiteral("PESO BRUTO"), pesoB.isPositive() ? weightText(pesoB) : QString(), Align::Right},
                          {at(614, 806), b.units, QStringLiteral("PESO LÍQUIDO"), pesoL.isPositive() ? weightText(pesoL) : QString(), Align::Right}}, A);
            y += A;
        }
        y += 1;
    };

    const QString number = L ? QStringLiteral("Nº ") + Money::fromUnits(n.ide.nNF).format(u"000,000,000", NumberSeparators{})
                             : QStringLiteral("Nº ") + QString::number(n.ide.nNF).rightJustified(9, QLatin1Char('0'));
    const QString series = QStringLiteral("SÉRIE ") + (L ? QString::number(id.text("Serie").toInt()) : id.text("Serie").rightJustified(3, '0'));
    const QString receipt = QStringLiteral("RECEBEMOS DE %1 OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO").arg(em.text("XNome"));
    // the stub's summary line: the component's text, or the one the sheet builds
    const QString summary = !s.TextoResumoCanhoto.isEmpty()
                                ? s.TextoResumoCanhoto
                                : QStringLiteral("EMISSÃO: ") + DateText(n.ide.dEmi) + QStringLiteral("  -  ") + QStringLiteral("DEST. / REM.: ")
                                      + q(n.dest.xNome) + QStringLiteral("  -  ") + QStringLiteral("VALOR TOTAL: R$ ")
                                      + MoneyText(moneyOf(fr.CalculoImposto, 0, "VNF"));

    // The landscape stub: a strip of the first sheet's full height beside
    // the boxes, its texts sideways, and the dotted cut line.
    auto landscapeStub = [&](Page& p) {
        const double k = kFirst, top = sheet.top, height = pageBottom - sheet.top;
        const double cutX = stubRight ? sheet.left + sheet.boxUnits * k : sheet.left + 57 * k;
        const double stubX = stubRight ? cutX + 16 * k : sheet.left;
        for (double y = top; y + 1.0 <= top + height; y += 2.0)
            p.line(QPointF(cutX + 8 * k, y), QPointF(cutX + 8 * k, y + 1.0), 0.15);
        const QRectF strip(stubX, top, 57 * k, height);
        p.frame(strip, 0.2);
        auto sideways = [&](const QRectF& r, const QString& text, const TextStyle& st) {
            report::Item& it = p.text(QRectF(r.center().x() - r.height() / 2, r.center().y() - r.width() / 2, r.height(), r.width()),
                                      text, st);
            it.rotation = -90;
            it.style.verticalCenter = true;
        };
        const double head = 138 * k;
        p.line(QPointF(strip.left(), top + head), QPointF(strip.right(), top + head));
        sideways(QRectF(strip.left(), top, strip.width(), head), QStringLiteral("NF-e\n") + number + '\n' + series,
                 style(8, true, Align::Center));
        const double inner = (s.ExibeResumoCanhoto ? 25 : 15) * k;
        sideways(QRectF(strip.left() + 0.3, top + head, inner - 0.6, height - head),
                 s.ExibeResumoCanhoto ? receipt + '\n' + summary : receipt, style(5.0, false, Align::Center));
        p.line(QPointF(strip.left() + inner, top + head), QPointF(strip.left() + inner, strip.bottom()));
        const double date = 617 * k;
        p.line(QPointF(strip.left() + inner, top + date), QPointF(strip.right(), top + date));
        sideways(QRectF(strip.left() + inner + 0.5, top + head, strip.width() - inner - 1, date - head),
                 QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), style(5.0, false, Align::Left));
        sideways(QRectF(strip.left() + inner + 0.5, top + date, strip.width() - inner - 1, height - date),
                 QStringLiteral("DATA DE RECEBIMENTO"), style(5.0, false, Align::Left));
    };

    // The note's state, in the key box, and the bar over the items of a
    // cancelled or denied note.
    QString status, bar;
    {
        const int cStat = n.procNFe.cStat;
        const bool normal = n.ide.tpEmis == teNormal || n.ide.tpEmis == teSCAN;
        if (s.NFeCancelada)
            status = bar = QStringLiteral("NF-e CANCELADA");
        else if (cStat <= 0)
            status = normal ? QStringLiteral("NF-E NÃO ENVIADA PARA SEFAZ") : QString();
        else if (cStat == 100)
            status.clear();
        else if (cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155)
            status = QStringLiteral("NF-e CANCELADA");
        else if (cStat == 110 || cStat == 205 || cStat == 301 || cStat == 302)
            status = bar = QStringLiteral("NF-e DENEGADA");
        else
            status = q(n.procNFe.xMotivo);
    }

    const ProtocolBox protocolBoxOf = protocolBox(n, s);

    const bool discount = s.ShowItemDiscountSurcharge(n.total.ICMSTot.vDesc);
    const bool csosn = CRTUsesCSOSN(n.emit.CRT);
    const QList<Column> columns = itemColumns(sheet, s, csosn, discount);

    auto header = [&](Page& p, double top) {
        double y = top;
        const bool first = doc.pages.size() == 1;
        const Box& b = first ? firstBox : laterBox;
        // Watermark of the note's state across the sheet.
        const QString mark = par.text("Mensagem0").replace(QLatin1String("\n\r"), QLatin1String("\n")).trimmed();
        if (!mark.isEmpty()) {
            const QSizeF size(180, 60);
            report::Item& wm = p.text(QRectF(QPointF(sheet.page.width() / 2 - size.width() / 2, sheet.page.height() * 0.4 - size.height() / 2), size),
                                      mark, style(22, true, Align::Center));
            wm.rotation = -30;
            wm.grey = 200;
            wm.style.verticalCenter = true;
        }
        if (first && L)
            landscapeStub(p);
        // On continuous forms (portrait) the paper carries the stub, the
        // captions, the issuer and the frames of the DANFE and key boxes:
        // only their values are printed.
        const bool form = s.FormularioContinuo && !L;
        if (first && !L && s.PosCanhoto == prCabecalho && form)
            y += 18;
        if (first && !L && s.PosCanhoto == prCabecalho && !form) {
            p.frame(QRectF(b.x0, y, b.w(0, 602), 8), 0.2);
            p.text(QRectF(b.x0 + 0.6, y + 0.4, b.w(0, 602) - 1.2, 7.2),
                   s.ExibeResumoCanhoto ? receipt + QStringLiteral("\n") + summary : receipt, style(5.5));
            field(p, b.x0, y + 8, b.w(0, 102), 8, QStringLiteral("DATA DE RECEBIMENTO"), QString());
            field(p, b.x(102), y + 8, b.w(102, 602), 8, QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), QString());
            p.frame(QRectF(b.x(602), y, b.w(602, 740), 16), 0.2);
            p.text(QRectF(b.x(602), y + 1, b.w(602, 740), 14), QStringLiteral("NF-e\n") + number + '\n' + series,
                   style(8, true, Align::Center));
            y += 16;
            for (double x = b.x0; x + 1.0 <= b.right(); x += 2.0)
                p.line(QPointF(x, y + 1), QPointF(x + 1.0, y + 1), 0.15);
            y += 2;
        }
        // Issuer, DANFE box and key.
        const double H = sheet.headerHeight;
        const double e1 = L ? 465 : 273, e2 = L ? 636 : 429;
        if (!form) {
            p.frame(QRectF(b.x0, y, b.w(0, e1), H), 0.2);
            p.text(QRectF(b.x0 + 1, y + 0.5, b.w(0, e1) - 2, 2.5), QStringLiteral("IDENTIFICAÇAO DO EMITENTE"), style(5.0));
        }
        // the issuer's logo: the whole box when expanded, else at the left
        // of the name and address
        double ix = b.x0 + 1, iw = b.w(0, e1) - 2;
        if (!form && !logo.isNull() && s.ExpandeLogoMarca) {
            p.picture(QRectF(ix, y + 3, iw, H - 4), logo);
        } else if (!form) {
            if (!logo.isNull()) {
                const double lw = std::min(H - 5, iw * 0.3);
                p.picture(QRectF(ix, y + 3, lw, H - 5), logo);
                ix += lw + 1;
                iw -= lw + 1;
            }
            p.text(QRectF(ix, y + 3, iw, 7), em.text("XNome"),
                   style(s.Fonte.TamanhoFonteRazaoSocial > 0 ? s.Fonte.TamanhoFonteRazaoSocial + (L ? 2 : 1) : (L ? 10 : 9), true,
                         Align::Center));
            p.text(QRectF(ix, y + 10.5, iw, H - 11), issuerAddress,
                   style(s.Fonte.TamanhoFonteEndereco > 0 ? s.Fonte.TamanhoFonteEndereco : 6.5, false, Align::Center));
        }
        const double dx = b.x(e1), dw = b.w(e1, e2);
        if (!form) {
            p.frame(QRectF(dx, y, dw, H), 0.2);
            p.text(QRectF(dx, y + 0.8, dw, 5), QStringLiteral("DANFE"), style(L ? 10 : 11, true, Align::Center));
            p.text(QRectF(dx + 1, y + 5.5, dw - 2, 6), QStringLiteral("DOCUMENTO AUXILIAR DA\nNOTA FISCAL ELETRÔNICA"),
                   style(5.5, false, Align::Center));
            p.text(QRectF(dx + 2, y + 12, dw * 0.6, 7), QStringLiteral("0 - ENTRADA\n1 - SAÍDA"), style(6));
            p.frame(QRectF(dx + dw * 0.7, y + 12.5, 6, 6), 0.2);
        }
        p.text(QRectF(dx + dw * 0.7, y + 12.5, 6, 6), id.text("TpNF"), style(9, true, Align::Center)).style.verticalCenter = true;
        p.text(QRectF(dx, y + 19, dw, H - 19.3), number + '\n' + series + QStringLiteral("\nFL. {PAGE}/{PAGES}"),
               style(7.5, true, Align::Center));
        const double kx = b.x(e2), kw = b.right() - kx;
        if (!form)
            p.frame(QRectF(kx, y, kw, H), 0.2);
        p.code128(QRectF(kx + 3, y + 1.5, kw - 6, L ? 9.0 : 11.0), key);
        const double keyTop = L ? 11.0 : 13.5;
        if (form)
            p.text(QRectF(kx + 0.6, y + keyTop + 2.6, kw - 1.2, 4.2), id.text("Chave"), style(7.0, true, Align::Center));
        else
            field(p, kx, y + keyTop, kw, 7, par.text("ChaveAcesso_Descricao"), id.text("Chave"), Align::Center, true);
        const QRectF below(kx + 1, y + keyTop + 7.5, kw - 2, H - keyTop - 7.8);
        if (!protocolBoxOf.formKey.isEmpty())
            p.code128(QRectF(below.left() + 2, below.top() + 0.5, below.width() - 4, below.height() - 1), protocolBoxOf.formKey);
        if (!status.isEmpty()) {
            TextStyle st = style(9, true, Align::Center);
            st.verticalCenter = true;
            p.text(below, status, st);
        } else if (protocolBoxOf.formKey.isEmpty()) {
            p.text(below, par.text("ConsultaAutenticidade").replace(QChar(13), QChar('\n')), style(6.5, true, Align::Center));
        }
        y += H;
        field(p, b.x0, y, b.w(0, e2), A, QStringLiteral("NATUREZA DE OPERAÇÃO"), id.text("NatOp"));
        field(p, kx, y, kw, A, protocolBoxOf.caption, protocolBoxOf.value, Align::Center, true);
        y += A;
        const double r1 = L ? 332 : 247, r2 = L ? 664 : 493;
        row(p, b, y, {{0, r1, QStringLiteral("INSCRIÇÃO ESTADUAL"), em.text("IE")},
                      {r1, r2, QStringLiteral("INSCRIÇÃO ESTADUAL DO SUBST. TRIB."), em.text("IEST")},
                      {r2, b.units, L ? QStringLiteral("CNPJ") : QStringLiteral("CNPJ / CPF"), em.text("CNPJ")}}, A);
        y += A + 1;
        if (first) {
            recipient(p, b, y);
            place(p, b, y, fr.LocalRetirada, QStringLiteral("INFORMAÇÕES DO LOCAL DE RETIRADA"), QStringLiteral("INFORMAÇÕES\nDE RETIRADA"));
            place(p, b, y, fr.LocalEntrega, QStringLiteral("INFORMAÇÕES DO LOCAL DE ENTREGA"), QStringLiteral("INFORMAÇÕES\nDE ENTREGA"));
            billing(p, b, y);
            taxes(p, b, y);
            transport(p, b, y);

            // The service tax and the additional information at the foot of the first sheet.
            double foot = pageBottom - footHeight;
            if (showIssqn) {
                const TDataset& iss = fr.ISSQN;
                double fy = foot;
                boxTitle(p, b, fy, 8, QStringLiteral("CÁLCULO DO ISSQN"), QStringLiteral("ISSQN"));
                row(p, b, fy, {{spread(0), spread(185), QStringLiteral("INSCRIÇÃO MUNICIPAL"), em.text("IM")},
                               {spread(185), spread(370), QStringLiteral("VALOR TOTAL DOS SERVIÇOS"), MoneyText(moneyOf(iss, 0, "vSERV")), Align::Right},
                               {spread(370), spread(555), QStringLiteral("BASE DE CÁLCULO DO ISSQN"), MoneyText(moneyOf(iss, 0, "vBC")), Align::Right},
                               {spread(555), spread(740), QStringLiteral("VALOR DO ISSQN"), MoneyText(moneyOf(iss, 0, "vISS")), Align::Right}});
                foot += 11;
            }
            double fy = foot;
            const double boxH = sheet.infoHeight - (L ? 3 : 6);
            boxTitle(p, b, fy, boxH, QStringLiteral("DADOS ADICIONAIS"), QStringLiteral("DADOS\nADICIONAIS"));
            const double split = L ? 724 : 468;
            const double ix = b.x(T), iw = b.w(T, split);
            p.frame(QRectF(ix, fy, iw, boxH), 0.2);
            p.text(QRectF(ix + 0.6, fy + 0.3, iw - 1.2, 2.4), QStringLiteral("INFORMAÇÕES COMPLEMENTARES"), style(5.0));
            p.text(QRectF(ix + 0.6, fy + 2.9, iw - 1.2, boxH - 3.2), infoLines.join(QLatin1Char('\n')), memoStyle(L ? 5.5 : 6.0));
            if (n.ide.tpAmb == taHomologacao)
                p.text(QRectF(ix + 0.6, fy + boxH - 5, iw - 1.2, 4.5), QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL"),
                       style(9, true, Align::Center))
                    .grey = 150;
            field(p, b.x(split), fy, b.right() - b.x(split), boxH, QStringLiteral("RESERVADO AO FISCO"), QString());
            // the system at the right; the moment printed and the user at
            // the left, when a user is set
            if (!s.Sistema.trimmed().isEmpty())
                p.text(QRectF(b.x0, fy + boxH, b.w(0, b.units), 3), s.Sistema.trimmed(), style(5, false, Align::Right));
            if (!s.Usuario.trimmed().isEmpty())
                p.text(QRectF(b.x0, fy + boxH, b.w(0, b.units) * 0.6, 3),
                       QStringLiteral("DATA / HORA DA IMPRESSÃO: ") + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                           QStringLiteral(" - ") + s.Usuario.trimmed(),
                       style(5));
        }
        // The cancelled or denied bar and the contingency notice, on every sheet.
        auto notice = [&](const QString& text, const QString& line) {
            if (text.isEmpty())
                return;
            const double h = line.isEmpty() ? 5.0 : 8.0;
            const QRectF r(b.x0, y, b.w(0, b.units), h);
            p.frame(r, 0.2, true);
            TextStyle st = style(9, true, Align::Center);
            st.verticalCenter = true;
            p.text(QRectF(r.left(), r.top(), r.width(), 5.0), text, st);
            if (!line.isEmpty())
                p.text(QRectF(r.left() + 1, r.top() + 5.0, r.width() - 2, 2.8), line, style(6, false, Align::Center));
            y += h + 0.5;
        };
        notice(bar, QString());
        if (n.ide.tpEmis != teNormal)
            notice(n.ide.tpEmis == teDPEC && !n.procNFe.nProt.empty()
                       ? QString()
                       : n.ide.tpEmis == teDPEC ? QStringLiteral("DANFE impresso em contingência - DPEC regularmente recebida pela Receita Federal do Brasil")
                                               : QStringLiteral("DANFE em Contingência - Impresso em decorrência de problemas técnicos"),
                   contingencyLine(n));
        y += itemHeader(p, b, y, first, columns);
        return y - top;
    };

    report::BandFlow flow(doc, sheet.top, sheet.bottom, header);
    flow.setFirstPageBottomMargin(sheet.bottom + footHeight + 1);
    const TextStyle cell = style(6.0);
    for (int i = 0; i < n.det.Count(); ++i) {
        const auto& item = n.det[i];
        const auto& pr = item.prod;
        const auto& icms = item.imposto.ICMS;
        QString texts[ColumnCount];
        texts[cCode] = L ? q(pr.cProd).trimmed() : s.GetPrintedProductCode(pr.cEAN, pr.cProd);
        texts[cEan] = q(pr.cEAN).trimmed();
        texts[cDesc] = s.GetProductDescription(n, i);
        texts[cNcm] = q(pr.NCM);
        texts[cCst] = csosn ? q(OrigToStr(icms.orig) + CSOSNIcmsToStr(icms.CSOSN)) : q(OrigToStr(icms.orig) + CSTICMSToStr(icms.CST));
        texts[cCfop] = q(pr.CFOP);
        // unit, quantity and unit value as the items' dataset shows them
        // (ImprimeValor: commercial, taxable, or both on two lines)
        texts[cUnit] = fr.DadosProdutos.text(i, "Unidade");
        texts[cQty] = fr.DadosProdutos.text(i, "Quantidade");
        texts[cUnitValue] = fr.DadosProdutos.text(i, "ValorUnitario");
        bool both = false;
        for (const ColumnValue v : {cUnit, cQty, cUnitValue})
            both = both || texts[v].contains(QLatin1Char('\n')) || texts[v].contains(QLatin1Char('\r'));
        const Money d = s.GetItemDiscount(pr.vDesc, pr.vUnCom, pr.qCom);
        texts[cTotal] = MoneyText(netTotal(s) ? d : pr.vProd);
        texts[cDiscount] = MoneyText(netTotal(s) ? pr.vProd - d : d);
        texts[cBase] = MoneyText(icms.vBC);
        texts[cIcms] = MoneyText(icms.vICMS);
        texts[cBaseSt] = MoneyText(icms.vBCST);
        texts[cIcmsSt] = MoneyText(icms.vICMSST);
        texts[cIpi] = MoneyText(item.imposto.IPI.vIPI);
        texts[cIcmsRate] = MoneyText(icms.pICMS);
        texts[cIpiRate] = MoneyText(item.imposto.IPI.pIPI);

        // The line grows with its tallest text, measured on the narrower
        // box of the first sheet so it fits wherever it falls.
        double h = report::lineHeightMm(cell, cell.pointSize);
        for (const Column& c : columns)
            if (c.value == cDesc || c.value == cCode || both)
                h = std::max(h, report::textHeightMm(texts[c.value], firstBox.w(c.from, c.to) - 1.0, cell));
        h += 1.2;
        const QString extra = s.ExibeInforAdicProduto == infSeparadamente ? q(item.infAdProd).trimmed().replace(QLatin1Char(';'), QLatin1Char('\n'))
                                                                           : QString();
        const double extraH = extra.isEmpty() ? 0.0 : report::textHeightMm(extra, firstBox.w(0, firstBox.units) - 1.0, cell) + 0.8;
        double y = 0;
        Page& p = flow.place(h + extraH, y);
        const Box& b = doc.pages.size() == 1 ? firstBox : laterBox;
        // every second line shaded when asked
        if (s.AlternaCoresProdutos && i % 2 == 1)
            p.frame(QRectF(b.x0, y, b.w(0, b.units), h), 0.0, true);
        for (const Column& c : columns) {
            TextStyle st = cell;
            st.align = c.align;
            const QRectF r(b.x(c.from), y, b.w(c.from, c.to), h);
            p.frame(r, 0.1);
            // a code is never broken in two lines, however tall the row: it
            // gets one line, in smaller letters when it must
            const bool code = c.value == cNcm || c.value == cCfop;
            const QRectF inner = r.adjusted(0.5, 0.4, -0.5, -0.2);
            p.text(code ? QRectF(inner.topLeft(), QSizeF(inner.width(), report::lineHeightMm(cell, cell.pointSize) + 0.05)) : inner,
                   texts[c.value], st);
        }
        if (!extra.isEmpty()) {
            p.frame(QRectF(b.x0, y + h, b.w(0, b.units), extraH), 0.1);
            p.text(QRectF(b.x0 + 0.5, y + h + 0.4, b.w(0, b.units) - 1.0, extraH - 0.6), extra, cell);
        }
    }

    // The duplicates the box could not hold, after the items.
    if (dup.recordCount() > boxedDuplicates) {
        double y = 0;
        Page& p = flow.place(4.0, y);
        const Box& b = doc.pages.size() == 1 ? firstBox : laterBox;
        p.text(QRectF(b.x0, y + 0.5, b.w(0, b.units), 3.0), QStringLiteral("CONTINUAÇÃO DAS DUPLICATAS"), style(6.0, true));
        const int across = sheet.duplicatesAcross;
        for (int i = boxedDuplicates; i < dup.recordCount(); i += across) {
            Page& rp = flow.place(8.0, y);
            duplicateRow(rp, doc.pages.size() == 1 ? firstBox : laterBox, y, i, std::min(across, dup.recordCount() - i));
        }
    }

    // What the box of the additional information could not hold, after
    // the items; on a portrait DANFE never on the first sheet.
    if (!continuation.isEmpty()) {
        if (!L && doc.pages.size() == 1)
            flow.newPage();
        const TextStyle memo = memoStyle(L ? 5.5 : 6.0);
        const double lineH = report::lineHeightMm(memo, memo.pointSize) + 0.2;
        double y = 0;
        Page& p = flow.place(4.0, y);
        const Box& b = doc.pages.size() == 1 ? firstBox : laterBox;
        p.text(QRectF(b.x0, y + 0.5, b.w(0, b.units), 3.0), QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"), style(6.0, true));
        for (const QString& line : continuation) {
            Page& lp = flow.place(lineH, y);
            const Box& lb = doc.pages.size() == 1 ? firstBox : laterBox;
            lp.text(QRectF(lb.x0 + 0.6, y, lb.w(0, lb.units) - 1.2, lineH), line, memo);
        }
    }
    return doc;
}

}  // namespace

namespace {

// The component's letters on a drawn sheet: its family on every text (the
// memos too with Courier New, one point smaller), and the value fields
// (the design's 7-point values) bold with Negrito and at the size asked.
void applyLetters(report::Document& doc, const TDanfeDatasetSettings& s) {
    const auto& f = s.Fonte;
    const QString family = f.Nome == TDanfeDatasetSettings::nfCourierNew ? QStringLiteral("Courier New")
                           : f.Nome == TDanfeDatasetSettings::nfArial    ? QStringLiteral("Arial")
                                                                         : QStringLiteral("Times New Roman");
    const double valueScale = f.TamanhoFonteDemaisCampos > 0 ? f.TamanhoFonteDemaisCampos / 8.0 : 1.0;
    for (Page& p : doc.pages)
        for (report::Item& it : p.items) {
            if (it.kind != report::Item::Text)
                continue;
            const bool memo = it.style.family.contains(QLatin1String("Mono"));
            const bool value = !memo && qFuzzyCompare(it.style.pointSize, 7.0);
            if (value) {
                it.style.pointSize *= valueScale;
                if (f.Negrito)
                    it.style.bold = true;
            }
            if (!memo || f.Nome == TDanfeDatasetSettings::nfCourierNew)
                it.style.family = family;
            if (f.Nome == TDanfeDatasetSettings::nfCourierNew)
                it.style.pointSize = std::max(it.style.minPointSize, it.style.pointSize - 1.0);
        }
}

}  // namespace

// The component's margins (centimetres) give the printable area; the sheets
// drawn for the design's margins fill it at one scale.
void FitToMargins(report::Document& doc, const QRectF& drawn, const TDanfeDatasetSettings& s, QSizeF least) {
    const double left = s.MargemEsquerda * 10, right = s.MargemDireita * 10;
    const double top = s.MargemSuperior * 10, bottom = s.MargemInferior * 10;
    if (left < 0 || right < 0 || top < 0 || bottom < 0)
        throw std::invalid_argument("as margens do DANFE não podem ser negativas");
    const QSizeF page = doc.pageSizeMm;
    const QRectF area(left, top, page.width() - left - right, page.height() - top - bottom);
    if (area.width() < least.width() || area.height() < least.height())
        throw std::invalid_argument("as margens do DANFE não deixam espaço para a folha");
    for (Page& p : doc.pages)
        p.fit(drawn, area);
}

report::Document DanfeDocument(const TNFe& n, const TDanfeDatasetSettings& s, TFscNFeFRClass* engine) {
    if (n.ide.mod != 55)
        throw std::invalid_argument("o DANFE em folha é impresso somente para NF-e (modelo 55)");
    if (s.TipoDANFE() == tiSimplificado)
        return s.LayoutSimplificado == TDanfeDatasetSettings::lsConsoleNFCe ? ConsoleSimplifiedDanfeDocument(n, s, engine)
                                                                            : SimplifiedDanfeDocument(n, s, engine);
    const Sheet& sheet = s.TipoDANFE() == tiPaisagem ? LandscapeSheet : PortraitSheet;
    report::Document doc = sheetDanfe(n, s, sheet, engine);
    applyLetters(doc, s);
    // the watermark picture, behind what each sheet draws
    if (const QImage mark = s.MarcadAgua.isEmpty() ? QImage() : QImage(s.MarcadAgua); !mark.isNull())
        for (Page& p : doc.pages) {
            report::Item picture;
            picture.kind = report::Item::Picture;
            picture.rect = QRectF(sheet.left + sheet.width * 0.2, sheet.page.height() * 0.35, sheet.width * 0.6, sheet.page.height() * 0.3);
            picture.image = mark;
            p.items.prepend(picture);
        }
    FitToMargins(doc, QRectF(sheet.left, sheet.top, sheet.width, sheet.page.height() - sheet.top - sheet.bottom), s,
                 sheet.landscape ? QSizeF(150.0, 100.0) : QSizeF(100.0, 150.0));
    return doc;
}

QString WriteDanfePdf(const TNFe& n, const TDanfeDatasetSettings& s) {
    const QString name = s.NomeDocumento().isEmpty()
                             ? QString::fromStdString(n.infNFe.Id.size() > 3 ? n.infNFe.Id.substr(3) : n.infNFe.Id) + QStringLiteral("-nfe.pdf")
                             : s.NomeDocumento();
    const QString file = s.PathPDF() + name;
    report::writePdf(DanfeDocument(n, s), file);
    return file;
}

// The simplified DANFE: a narrow sheet (90 × 280 mm) with the key and its bar
// code, the issuer, the general data, the recipient, one two-line entry per
// item, the totals, the invoice, the duplicates and the approximate taxes.
namespace simplified {

// The sheet a simplified layout is drawn on, in millimetres.
struct Sheet {
    double pageWidth, pageHeight, left, width, top, bottom;
};
// The narrow sheet of the simplified DANFE, and the A4 sheet of the NFC-e
// console's.
constexpr Sheet Narrow{90.0, 280.0, 3.0, 84.0, 3.0, 3.0};
constexpr Sheet A4{210.0, 297.0, 10.0, 190.0, 8.0, 8.0};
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

bool cancelled(int cStat) { return cStat == 101 || cStat == 151 || cStat == 155; }

// A band of lines: texts one under another, each its own style.
struct Line {
    QString text;
    TextStyle style;
};
double linesHeight(const Sheet& g, const QList<Line>& lines) {
    double h = 0;
    for (const Line& l : lines)
        h += report::textHeightMm(l.text, g.width, l.style) + 0.3;
    return h;
}
void drawLines(const Sheet& g, Page& p, double y, const QList<Line>& lines) {
    for (const Line& l : lines) {
        const double h = report::textHeightMm(l.text, g.width, l.style) + 0.3;
        p.text(QRectF(g.left, y, g.width, h), l.text, l.style);
        y += h;
    }
}

// The NFC-e console's item band: seven columns, shares of the width.
constexpr int ConsoleColumns = 7;
constexpr double ConsoleShares[ConsoleColumns] = {0.06, 0.14, 0.42, 0.07, 0.09, 0.11, 0.11};
QRectF consoleCell(const Sheet& g, int column, double y, double h) {
    double x = g.left;
    for (int c = 0; c < column; ++c)
        x += ConsoleShares[c] * g.width;
    return QRectF(x, y, ConsoleShares[column] * g.width - 0.8, h);
}
Align consoleAlign(int column) { return column >= 4 ? Align::Right : column == 3 ? Align::Center : Align::Left; }

}  // namespace simplified

namespace {

// The simplified layout on its sheet; consoleItems: the NFC-e console's own
// item band, one line an item without the CFOP and the CST/CSOSN.
report::Document simplifiedDocument(const TNFe& n, const TDanfeDatasetSettings& s, const simplified::Sheet& g, bool consoleItems,
                                    TFscNFeFRClass* engine) {
    using namespace simplified;
    TFscNFeFRClass own(s);
    TFscNFeFRClass& fr = engine ? *engine : own;
    fillNoteDatasets(fr, n);
    // The total and the approximate taxes come from the note's tax totals.
    const Money vNF = moneyOf(fr.CalculoImposto, 0, "VNF");
    const Money trib = moneyOf(fr.CalculoImposto, 0, "VTotTrib");
    const double Left = g.left, Width = g.width, Top = g.top, Bottom = g.bottom;
    const auto& prot = n.procNFe;
    const QString key = q(n.infNFe.Id.size() > 3 ? n.infNFe.Id.substr(3) : n.infNFe.Id);
    const bool csosn = CRTUsesCSOSN(n.emit.CRT);
    const bool contingency = n.ide.tpEmis == teContingencia || n.ide.tpEmis == teFSDA;

    report::Document doc;
    doc.pageSizeMm = QSizeF(g.pageWidth, g.pageHeight);
    doc.title = QStringLiteral("NF-e: ") + nineDigits(n.ide.nNF);

    // The key band, the first sheet only.
    QString protocolCaption = QStringLiteral("Protocolo de Autorização:");
    if (n.ide.tpEmis == teNormal || n.ide.tpEmis == teSCAN) {
        if (prot.cStat == 100)
            protocolCaption = QStringLiteral("Protocolo de Autorização");
        else if (cancelled(prot.cStat))
            protocolCaption = QStringLiteral("Protocolo de Homologação de Cancelamento");
        else if (prot.cStat == 110)
            protocolCaption = QStringLiteral("Protocolo de Denegação de Uso");
    }
    const QString protocol = !s.ProtocoloNFe.isEmpty()
                                 ? s.ProtocoloNFe
                                 : q(prot.nProt) + ' ' + (prot.dhRecbto.isZero() ? QString() : DateTimeText(prot.dhRecbto));
    const QList<Line> issuer{
        {s.GetPrintedIssuerName(n.emit.xNome, n.emit.xFant), style(8.5, true)},
        {addressLine(n.emit.enderEmit), style(7.5)},
        {QStringLiteral("CNPJ: ") + CnpjCpfText(n.emit.CNPJCPF) + QStringLiteral(" IE: ") + q(n.emit.IE), style(7.5)}};

    // What the recipient band says of the note's state: the last rule that applies.
    QString message;
    if (n.ide.tpAmb == taHomologacao)
        message = QStringLiteral("HOMOLOGAÇÂO - SEM VALOR FISCAL");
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
    if (!message.isEmpty())
        recipient.append({message, style(9, true)});
    recipient.append({q(n.dest.xNome), style(7.5)});
    recipient.append({addressLine(n.dest.enderDest), style(7.5)});
    recipient.append({QStringLiteral("CPF/CNPJ: ") + CnpjCpfText(n.dest.CNPJCPF) + QStringLiteral(" IE: ") + q(n.dest.IE), style(7.5)});

    const TextStyle cap = style(7.0, true);
    auto header = [&](Page& p, double top) {
        double y = top;
        if (doc.pages.size() == 1) {
            p.text(QRectF(Left, y, Width, 5.5), QStringLiteral("DANFE Simplificado da NF-e"), style(11, true, Align::Center));
            y += 6;
            // a bar code a reader takes in one pass, on the wide sheet too
            const double codeWidth = std::min(Width - 4, 120.0);
            p.code128(QRectF(Left + (Width - codeWidth) / 2, y, codeWidth, 11), key);
            y += 12;
            p.text(QRectF(Left, y, Width, 5), QStringLiteral("CHAVE DE ACESSO"), style(10, true, Align::Center));
            y += 5;
            p.text(QRectF(Left, y, Width, 4), q(FscDFeUtil::FormatAccessKey(n.infNFe.Id)), style(8, false, Align::Center));
            y += 4.5;
            p.text(QRectF(Left, y, Width, 4.5), protocolCaption, style(9, false, Align::Center));
            y += 4.5;
            p.text(QRectF(Left, y, Width, 4.5), protocol, style(9, false, Align::Center));
            y += 5.5;
            drawLines(g, p, y, issuer);
            y += linesHeight(g, issuer) + 1.5;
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
        p.text(QRectF(Left, y, Width * 0.72, 4.5),
               QStringLiteral("Número: ") + nineDigits(n.ide.nNF) + QStringLiteral(" - Série: ") + QString::number(n.ide.serie).rightJustified(3, '0'),
               style(8.5));
        y += 4.5;
        p.text(QRectF(Left, y, Width, 4.5), QStringLiteral("Emissão: ") + DateTimeText(n.ide.dEmi), style(8.5));
        y += 5;
        drawLines(g, p, y, recipient);
        y += linesHeight(g, recipient) + 0.5;
        p.line(QPointF(Left, y), QPointF(Left + Width, y));
        y += 0.5;
        if (consoleItems) {
            const QString heads[] = {QStringLiteral("ITEM"),  QStringLiteral("CÓDIGO"), QStringLiteral("DESCRIÇÃO DO PRODUTO"),
                                     QStringLiteral("UNID."), QStringLiteral("QTDE"),   QStringLiteral("V. UNIT. (R$)"),
                                     QStringLiteral("V. ITEM (R$)")};
            for (int c = 0; c < ConsoleColumns; ++c)
                p.text(consoleCell(g, c, y, 3.5), heads[c], style(7.0, true, consoleAlign(c)));
            y += 3.8;
            p.line(QPointF(Left, y), QPointF(Left + Width, y));
            return y + 0.5 - top;
        }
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
        return y + 0.5 - top;
    };

    report::BandFlow flow(doc, Top, Bottom, header);
    const TextStyle cell = style(7.0);
    for (int i = 0; i < n.det.Count(); ++i) {
        const auto& pr = n.det[i].prod;
        const auto& icms = n.det[i].imposto.ICMS;
        QString description = q(pr.xProd);
        if (!n.det[i].infAdProd.empty())
            description += QStringLiteral("\n\nInfAd: ") + q(n.det[i].infAdProd);
        if (consoleItems) {
            // the code and the description as the component gives them, the
            // quantity in its format
            const QString cells[] = {QString::number(i + 1).rightJustified(3, '0'),
                                     s.GetPrintedProductCode(pr.cEAN, pr.cProd),
                                     s.GetProductDescription(n, i),
                                     q(pr.uCom),
                                     s.FormatQuantity(dfe::Decimal::fromMoney(pr.qCom), false),
                                     s.FormatUnitValue(pr.vUnCom),
                                     MoneyText(pr.vProd)};
            double h = 3.6;
            for (int c = 0; c < ConsoleColumns; ++c)
                h = std::max(h, report::textHeightMm(cells[c], consoleCell(g, c, 0, 0).width(), cell));
            double y = 0;
            Page& p = flow.place(h + 0.6, y);
            for (int c = 0; c < ConsoleColumns; ++c) {
                TextStyle st = cell;
                st.align = consoleAlign(c);
                p.text(consoleCell(g, c, y, h), cells[c], st);
            }
            continue;
        }
        const double descH = report::textHeightMm(description, Width - 30, cell);
        double y = 0;
        Page& p = flow.place(descH + 4.2, y);
        p.text(QRectF(Left, y, 10, descH), QString::number(i + 1).rightJustified(3, '0'), cell);
        p.text(QRectF(Left + 10, y, 20, descH), s.GetPrintedProductCode(pr.cEAN, pr.cProd), cell);
        p.text(QRectF(Left + 30, y, Width - 30, descH), description, cell);
        y += descH + 0.2;
        p.text(QRectF(Left, y, 10, 3.6), q(pr.CFOP), cell);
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
        Page& p = flow.place(10, y);
        p.line(QPointF(Left, y + 0.3), QPointF(Left + Width, y + 0.3));
        const TextStyle big = style(9.5);
        TextStyle bigRight = big;
        bigRight.align = Align::Right;
        p.text(QRectF(Left, y + 1, Width * 0.6, 4.3), QStringLiteral("Qtde Total de Itens"), big);
        p.text(QRectF(Left + Width * 0.6, y + 1, Width * 0.4, 4.3), QString::number(n.det.Count()), bigRight);
        p.text(QRectF(Left, y + 5.3, Width * 0.6, 4.3), QStringLiteral("Valor Total"), big);
        p.text(QRectF(Left + Width * 0.6, y + 5.3, Width * 0.4, 4.3), MoneyText(vNF), bigRight);
    }

    // The invoice.
    const auto& fat = n.cobr.fat;
    const bool layout4 = n.infNFe.GetVersao() >= 4.0;
    bool showInvoice = s.ExibeCampoFatura;
    QString payment;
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
        const bool given = !fat.nFat.empty();
        const double w = Width / 5;
        const QString captions[] = {QStringLiteral("PAGAMENTO"), given ? QStringLiteral("NÚMERO") : QString(),
                                    given ? QStringLiteral("Valor") : QString(), QStringLiteral("Desconto"),
                                    given ? QStringLiteral("Valor Liquido") : QString()};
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
            const double ry = y + 7.5 + r * rowH;
            p.text(QRectF(Left, ry, 30, rowH), q(d.nDup), style(7.5));
            p.text(QRectF(Left + 30, ry, 25, rowH), DateText(d.dVenc), style(7.5, false, Align::Center));
            p.text(QRectF(Left + 55, ry, 29, rowH), MoneyText(d.vDup), style(7.5, false, Align::Right));
        }
    }

    // The approximate taxes and the closing rule.
    {
        const Money share = vNF.isZero() ? Money() : trib.mul(Money::fromUnits(100)).div(vNF).round2();
        double y = 0;
        Page& p = flow.place(6, y);
        p.text(QRectF(Left, y + 0.8, Width, 4),
               QStringLiteral("Valor aprox. dos tributos: ") + MoneyText(trib) + '(' + MoneyText(share) + QStringLiteral("%)(Fonte: IBPT)"),
               style(7.5));
        p.line(QPointF(Left, y + 5.5), QPointF(Left + Width, y + 5.5));
    }

    FitToMargins(doc, QRectF(Left, Top, Width, g.pageHeight - Top - Bottom), s, QSizeF(50.0, 150.0));
    return doc;
}

}  // namespace

report::Document SimplifiedDanfeDocument(const TNFe& n, const TDanfeDatasetSettings& s, TFscNFeFRClass* engine) {
    return simplifiedDocument(n, s, simplified::Narrow, false, engine);
}

report::Document ConsoleSimplifiedDanfeDocument(const TNFe& n, const TDanfeDatasetSettings& s, TFscNFeFRClass* engine) {
    return simplifiedDocument(n, s, simplified::A4, true, engine);
}

}  // namespace fscDANFE
