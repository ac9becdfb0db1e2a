#include "dfe/danfe/DanfeA4.h"

#include "report/Renderer.h"

#include <stdexcept>

namespace fscDANFE {

using namespace fscConversao;
using fscNFe::TNFe;
using report::Align;
using report::Page;
using report::TextStyle;

namespace {

constexpr double Left = 6.0;
constexpr double Width = 198.0;
constexpr double Top = 6.0;
constexpr double Bottom = 6.0;
constexpr double InfoHeight = 38.0;  // the additional information block

QString q(const std::string& s) { return QString::fromStdString(s); }

TextStyle style(double size, bool bold = false, Align a = Align::Left) { return report::textStyle(size, bold, a, 4.0); }

// A captioned box: small caption on top, the value under it.
void field(Page& p, double x, double y, double w, double h, const QString& caption, const QString& value,
           Align a = Align::Left, bool bold = false) {
    p.frame(QRectF(x, y, w, h), 0.2);
    p.text(QRectF(x + 0.6, y + 0.3, w - 1.2, 2.4), caption, style(5.0));
    p.text(QRectF(x + 0.6, y + 2.6, w - 1.2, h - 2.8), value, style(7.0, bold, a));
}

void title(Page& p, double y, const QString& t) { p.text(QRectF(Left, y, Width, 3.0), t, style(6.0, true)); }

// Widths of the layout's boxes, given in units of a 740-unit line.
double u(double units) { return units * Width / 740.0; }

// A row of captioned cells between the boundaries (units), each value by its alignment.
struct Cell {
    double from, to;
    QString caption, value;
    Align align = Align::Left;
};
void row(Page& p, double y, std::initializer_list<Cell> cells, double h = 8.0) {
    for (const Cell& c : cells)
        field(p, Left + u(c.from), y, u(c.to - c.from), h, c.caption, c.value, c.align);
}

Money moneyOf(const TDataset& ds, int record, const char* name) { return ds.value(record, QString::fromLatin1(name)).value<Money>(); }
QString weightText(Money v) { return v.format(u"###,###,##0.000", NumberSeparators{}); }

// The text broken into lines of at most `width` characters, at blanks where
// a line has one (a longer word is cut).
QStringList splitIntoLines(const QString& text, int width) {
    QStringList out;
    for (QString line : text.split(QStringLiteral("\r\n"))) {
        line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        while (line.size() > width) {
            int cut = line.lastIndexOf(QLatin1Char(' '), width);
            if (cut <= 0)
                cut = width;
            out << line.left(cut);
            line = line.mid(cut).trimmed();
        }
        if (!line.isEmpty())
            out << line;
    }
    return out;
}

constexpr int InfoBoxLineWidth = 81;
constexpr int InfoBoxMaxLines = 10;
constexpr int ContinuationLineWidth = 129;

struct Column {
    const char* caption;
    double width;
    Align align;
};
const Column Columns[] = {
    {"CÓDIGO", 15, Align::Left},   {"DESCRIÇÃO DO PRODUTO / SERVIÇO", 52, Align::Left}, {"NCM/SH", 13, Align::Center},
    {"CST", 8, Align::Center},     {"CFOP", 9, Align::Center},  {"UN", 8, Align::Center},
    {"QUANT.", 15, Align::Right},  {"V. UNITÁRIO", 16, Align::Right}, {"V. TOTAL", 16, Align::Right},
    {"BC ICMS", 16, Align::Right}, {"V. ICMS", 15, Align::Right}, {"ALÍQ. ICMS", 15, Align::Right},
};

}  // namespace

report::Document DanfeDocument(const TNFe& n, const TDanfeDatasetSettings& s) {
    if (n.ide.mod != 55)
        throw std::invalid_argument("o DANFE em folha A4 é impresso somente para NF-e (modelo 55)");
    TFscNFeFRClass fr(s);
    fr.note = &n;
    fr.FillParameters();
    fr.FillIdentification();
    fr.FillIssuer();
    fr.FillRecipient();
    fr.FillPickupPlace();
    fr.FillDeliveryPlace();
    fr.FillServiceTax();
    fr.FillCarrier();
    fr.FillVehicle();
    fr.FillVolumes();
    fr.FillInvoice();
    fr.FillDuplicates();
    fr.FillAdditionalInfo();
    const TDataset& id = fr.Identificacao;
    const TDataset& em = fr.Emitente;
    const TDataset& de = fr.Destinatario;
    const TDataset& par = fr.Parametros;
    const QString key = id.text("Id");

    // The additional information: the protocol of a form-printed note, the
    // recipient's SUFRAMA registration, then the texts of the note; ten
    // lines in the box, the rest continued after the items.
    QString infoText;
    if ((n.ide.tpEmis == teContingencia || n.ide.tpEmis == teFSDA) && n.procNFe.cStat == 100)
        infoText += QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO: ") + q(n.procNFe.nProt) + ' ' +
                    DateTimeText(n.procNFe.dhRecbto) + QStringLiteral("\r\n");
    if (!n.dest.ISUF.empty())
        infoText += QStringLiteral("INSCRIÇÃO SUFRAMA: ") + q(n.dest.ISUF) + QStringLiteral("\r\n");
    infoText += fr.InformacoesAdicionais.text("OBS");
    infoText.remove(QLatin1Char(';'));
    QStringList infoLines = splitIntoLines(infoText, InfoBoxLineWidth);
    QStringList continuation;
    if (infoLines.size() > InfoBoxMaxLines) {
        continuation = splitIntoLines(infoLines.mid(InfoBoxMaxLines).join(QLatin1Char(' ')), ContinuationLineWidth);
        infoLines = infoLines.mid(0, InfoBoxMaxLines);
    }
    const auto& issqnTot = n.total.ISSQNtot;
    const bool showIssqn =
        s.ExibeDadosISSQN || ((issqnTot.vServ + issqnTot.vBC + issqnTot.vISS).isPositive() && !n.emit.IM.empty());
    const double footHeight = InfoHeight + (showIssqn ? 11.0 : 0.0);

    report::Document doc = report::Document::a4Portrait();
    doc.title = QStringLiteral("DANFE ") + key;

    auto itemHeader = [](Page& p, double y, bool first) {
        title(p, y, first ? QStringLiteral("DADOS DOS PRODUTOS / SERVIÇOS")
                          : QStringLiteral("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS"));
        double x = Left;
        for (const Column& c : Columns) {
            p.frame(QRectF(x, y + 3.0, c.width, 5.0), 0.2, true);
            p.text(QRectF(x + 0.3, y + 3.2, c.width - 0.6, 4.6), QString::fromUtf8(c.caption), style(5.0, true, Align::Center));
            x += c.width;
        }
        return 8.0;
    };

    // Pick-up and delivery places.
    auto place = [&](Page& p, double& y, const TDataset& ds, const QString& caption) {
        if (ds.recordCount() == 0)
            return;
        title(p, y, caption);
        y += 3;
        QString address = ds.text("XLgr");
        if (!ds.text("Nro").isEmpty())
            address += QStringLiteral(", ") + ds.text("Nro");
        if (!ds.text("XCpl").isEmpty())
            address += QStringLiteral(", ") + ds.text("XCpl");
        row(p, y, {{0, 522, QStringLiteral("NOME / RAZÃO SOCIAL"), ds.text("XNome")},
                   {522, 647, QStringLiteral("CNPJ / CPF"), ds.text("CNPJ")},
                   {647, 740, QStringLiteral("INSCRIÇÃO ESTADUAL"), ds.text("IE")}});
        row(p, y + 8, {{0, 480, QStringLiteral("ENDEREÇO"), address},
                       {480, 647, QStringLiteral("BAIRRO / DISTRITO"), ds.text("XBairro")},
                       {647, 740, QStringLiteral("CEP"), ds.text("CEP"), Align::Center}});
        row(p, y + 16, {{0, 610, QStringLiteral("MUNICÍPIO"), ds.text("XMun")},
                        {610, 647, QStringLiteral("UF"), ds.text("UF"), Align::Center},
                        {647, 740, QStringLiteral("TELEFONE / FAX"), ds.text("Fone")}});
        y += 25;
    };

    // The invoice and its instalments, four a row (at most fifteen rows).
    auto billing = [&](Page& p, double& y) {
        const TDataset& fat = fr.Fatura;
        if (fat.recordCount() > 0) {
            title(p, y, QStringLiteral("FATURA"));
            y += 3;
            const bool given = !fat.text("nFat").isEmpty();
            auto amount = [&](const char* name) { return given ? MoneyText(moneyOf(fat, 0, name)) : QString(); };
            row(p, y, {{0, 185, QStringLiteral("PAGAMENTO"), fat.text("Pagamento")},
                       {185, 370, QStringLiteral("NÚMERO"), fat.text("nFat")},
                       {370, 495, QStringLiteral("VALOR ORIGINAL"), amount("vOrig"), Align::Right},
                       {495, 620, QStringLiteral("VALOR DESCONTO"), amount("vDesc"), Align::Right},
                       {620, 740, QStringLiteral("VALOR LÍQUIDO"), amount("vLiq"), Align::Right}});
            y += 9;
        }
        const TDataset& dup = fr.Duplicatas;
        const int count = std::min(dup.recordCount(), 60);
        if (count == 0)
            return;
        title(p, y, QStringLiteral("DUPLICATAS"));
        y += 3;
        const double slot = u(185);
        for (int i = 0; i < count; ++i) {
            const double x = Left + (i % 4) * slot, top = y + (i / 4) * 8.0;
            field(p, x, top, slot * 0.38, 8, QStringLiteral("Nº DUPLICATA"), dup.text(i, "NDup"));
            field(p, x + slot * 0.38, top, slot * 0.30, 8, QStringLiteral("VENC."), dup.text(i, "DVenc"), Align::Center);
            field(p, x + slot * 0.68, top, slot * 0.32, 8, QStringLiteral("VALOR"), MoneyText(moneyOf(dup, i, "VDup")),
                  Align::Right);
        }
        y += ((count + 3) / 4) * 8.0 + 1;
    };

    // The carrier, its vehicle and every volume.
    auto transport = [&](Page& p, double& y) {
        const TDataset& t = fr.Transportador;
        const TDataset& v = fr.Veiculo;
        const TDataset& vol = fr.Volumes;
        title(p, y, QStringLiteral("TRANSPORTADOR / VOLUMES TRANSPORTADOS"));
        y += 3;
        row(p, y, {{0, 316, QStringLiteral("RAZÃO SOCIAL"), t.text("XNome")},
                   {316, 424, QStringLiteral("FRETE POR CONTA"), t.text("ModFrete")},
                   {424, 501, QStringLiteral("CÓDIGO ANTT"), v.text("RNTC")},
                   {501, 581, QStringLiteral("PLACA DO VEÍCULO"), v.text("PLACA")},
                   {581, 614, QStringLiteral("UF"), v.text("UF"), Align::Center},
                   {614, 740, QStringLiteral("CNPJ / CPF"), t.text("CNPJCPF")}});
        row(p, y + 8, {{0, 380, QStringLiteral("ENDEREÇO"), t.text("XEnder")},
                       {380, 581, QStringLiteral("MUNICÍPIO"), t.text("XMun")},
                       {581, 614, QStringLiteral("UF"), t.text("UF"), Align::Center},
                       {614, 740, QStringLiteral("INSCRIÇÃO ESTADUAL"), t.text("IE")}});
        y += 16;
        const int rows = std::max(1, vol.recordCount());
        for (int i = 0; i < rows; ++i) {
            const bool has = i < vol.recordCount();
            const Money qVol = has ? moneyOf(vol, i, "QVol") : Money();
            const Money pesoB = has ? moneyOf(vol, i, "PesoB") : Money(), pesoL = has ? moneyOf(vol, i, "PesoL") : Money();
            row(p, y, {{0, 91, QStringLiteral("QUANTIDADE"), qVol.isPositive() ? qVol.format(u"#,##0", NumberSeparators{}) : QString(), Align::Right},
                       {91, 226, QStringLiteral("ESPÉCIE"), has ? vol.text(i, "Esp") : QString()},
                       {226, 356, QStringLiteral("MARCA"), has ? vol.text(i, "Marca") : QString()},
                       {356, 487, QStringLiteral("NUMERAÇÃO"), has ? vol.text(i, "NVol") : QString()},
                       {487, 614, QStringLiteral("PESO BRUTO"), pesoB.isPositive() ? weightText(pesoB) : QString(), Align::Right},
                       {614, 740, QStringLiteral("PESO LÍQUIDO"), pesoL.isPositive() ? weightText(pesoL) : QString(), Align::Right}});
            y += 8;
        }
        y += 1;
    };

    auto header = [&](Page& p, double top) {
        double y = top;
        const bool first = doc.pages.size() == 1;
        // Watermark of the note's state across the sheet.
        const QString mark = par.text("Mensagem0").replace(QLatin1String("\n\r"), QLatin1String("\n")).trimmed();
        if (!mark.isEmpty()) {
            report::Item& wm = p.text(QRectF(15, 120, 180, 60), mark, style(22, true, Align::Center));
            wm.rotation = -30;
            wm.grey = 200;
            wm.style.verticalCenter = true;
        }
        if (first && s.PosCanhoto == prCabecalho) {
            p.frame(QRectF(Left, y, Width - 40, 8), 0.2);
            p.text(QRectF(Left + 0.6, y + 0.4, Width - 41.2, 7.2),
                   QStringLiteral("RECEBEMOS DE ") + em.text("XNome") +
                       QStringLiteral(" OS PRODUTOS E/OU SERVIÇOS CONSTANTES DA NOTA FISCAL ELETRÔNICA INDICADA AO LADO. ") +
                       par.text("ResumoCanhoto"),
                   style(5.5));
            field(p, Left, y + 8, 40, 8, QStringLiteral("DATA DE RECEBIMENTO"), QString());
            field(p, Left + 40, y + 8, Width - 80, 8, QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), QString());
            p.frame(QRectF(Left + Width - 40, y, 40, 16), 0.2);
            p.text(QRectF(Left + Width - 40, y + 1, 40, 14),
                   QStringLiteral("NF-e\nNº ") + id.text("NNF") + QStringLiteral("\nSÉRIE ") + id.text("Serie").rightJustified(3, '0'),
                   style(8, true, Align::Center));
            y += 18;
        }
        // Issuer, DANFE box and key.
        p.frame(QRectF(Left, y, 80, 32), 0.2);
        p.text(QRectF(Left + 1, y + 1, 78, 8), em.text("XNome"), style(9, true, Align::Center));
        p.text(QRectF(Left + 1, y + 10, 78, 21), em.text("DADOS_ENDERECO").replace(QChar(13), QChar('\n')), style(6.5, false, Align::Center));
        p.frame(QRectF(Left + 80, y, 34, 32), 0.2);
        p.text(QRectF(Left + 80, y + 1, 34, 5), QStringLiteral("DANFE"), style(11, true, Align::Center));
        p.text(QRectF(Left + 81, y + 6, 32, 6), QStringLiteral("DOCUMENTO AUXILIAR DA NOTA FISCAL ELETRÔNICA"),
               style(5.5, false, Align::Center));
        p.text(QRectF(Left + 82, y + 12.5, 24, 7), QStringLiteral("0 - ENTRADA\n1 - SAÍDA"), style(6));
        p.frame(QRectF(Left + 106, y + 13, 6, 6), 0.2);
        p.text(QRectF(Left + 106, y + 13, 6, 6), id.text("TpNF"), style(9, true, Align::Center)).style.verticalCenter = true;
        p.text(QRectF(Left + 80, y + 20, 34, 11),
               QStringLiteral("Nº ") + id.text("NNF") + QStringLiteral("\nSÉRIE ") + id.text("Serie").rightJustified(3, '0') +
                   QStringLiteral("\nFL. {PAGE}/{PAGES}"),
               style(7.5, true, Align::Center));
        p.frame(QRectF(Left + 114, y, Width - 114, 32), 0.2);
        p.code128(QRectF(Left + 117, y + 1.5, Width - 120, 11), key);
        field(p, Left + 114, y + 13.5, Width - 114, 7, par.text("ChaveAcesso_Descricao"), id.text("Chave"), Align::Center, true);
        p.text(QRectF(Left + 115, y + 21.5, Width - 116, 10), par.text("ConsultaAutenticidade").replace(QChar(13), QChar('\n')),
               style(6.5, true, Align::Center));
        y += 32;
        field(p, Left, y, 114, 8, QStringLiteral("NATUREZA DA OPERAÇÃO"), id.text("NatOp"));
        field(p, Left + 114, y, Width - 114, 8, par.text("Contingencia_Descricao"), par.text("Contingencia_Valor"), Align::Center,
              true);
        y += 8;
        field(p, Left, y, 66, 8, QStringLiteral("INSCRIÇÃO ESTADUAL"), em.text("IE"));
        field(p, Left + 66, y, 66, 8, QStringLiteral("INSC. ESTADUAL DO SUBST. TRIBUTÁRIO"), em.text("IEST"));
        field(p, Left + 132, y, 66, 8, QStringLiteral("CNPJ / CPF"), em.text("CNPJ"));
        y += 9;
        if (first) {
            title(p, y, QStringLiteral("DESTINATÁRIO / REMETENTE"));
            y += 3;
            field(p, Left, y, 120, 8, QStringLiteral("NOME / RAZÃO SOCIAL"), de.text("XNome"));
            field(p, Left + 120, y, 48, 8, QStringLiteral("CNPJ / CPF"), de.text("CNPJCPF"));
            field(p, Left + 168, y, 30, 8, QStringLiteral("DATA DA EMISSÃO"), id.text("DEmi"), Align::Center);
            y += 8;
            QString address = de.text("XLgr");
            if (!de.text("Nro").isEmpty())
                address += QStringLiteral(", ") + de.text("Nro");
            if (!de.text("XCpl").isEmpty())
                address += QStringLiteral(", ") + de.text("XCpl");
            field(p, Left, y, 100, 8, QStringLiteral("ENDEREÇO"), address);
            field(p, Left + 100, y, 45, 8, QStringLiteral("BAIRRO / DISTRITO"), de.text("XBairro"));
            field(p, Left + 145, y, 23, 8, QStringLiteral("CEP"), de.text("XLgr").isEmpty() ? QString() : de.text("CEP"), Align::Center);
            field(p, Left + 168, y, 30, 8, QStringLiteral("DATA DA SAÍDA/ENTRADA"), id.text("DSaiEnt"), Align::Center);
            y += 8;
            field(p, Left, y, 80, 8, QStringLiteral("MUNICÍPIO"), de.text("XMun"));
            field(p, Left + 80, y, 35, 8, QStringLiteral("FONE / FAX"), de.text("Fone"));
            field(p, Left + 115, y, 10, 8, QStringLiteral("UF"), de.text("UF"), Align::Center);
            field(p, Left + 125, y, 43, 8, QStringLiteral("INSCRIÇÃO ESTADUAL"), de.text("IE"));
            field(p, Left + 168, y, 30, 8, QStringLiteral("HORA DA SAÍDA/ENTRADA"), id.text("HoraSaida"), Align::Center);
            y += 9;
            place(p, y, fr.LocalRetirada, QStringLiteral("INFORMAÇÕES DO LOCAL DE RETIRADA"));
            place(p, y, fr.LocalEntrega, QStringLiteral("INFORMAÇÕES DO LOCAL DE ENTREGA"));
            billing(p, y);
            const auto& t = n.total.ICMSTot;
            title(p, y, QStringLiteral("CÁLCULO DO IMPOSTO"));
            y += 3;
            const double w = Width / 6;
            const QString captions1[] = {"BASE DE CÁLC. DO ICMS", "VALOR DO ICMS", "BASE DE CÁLC. ICMS S.T.", "VALOR DO ICMS SUBST.",
                                         "V. TOTAL TRIBUTOS", "V. TOTAL PRODUTOS"};
            const Money values1[] = {t.vBC, t.vICMS, t.vBCST, t.vST, t.vTotTrib.value_or(Money()), t.vProd};
            const QString captions2[] = {"VALOR DO FRETE", "VALOR DO SEGURO", "DESCONTO", "OUTRAS DESPESAS", "VALOR TOTAL IPI",
                                         "V. TOTAL DA NOTA"};
            const Money values2[] = {t.vFrete, t.vSeg, t.vDesc, t.vOutro, t.vIPI, t.vNF};
            for (int i = 0; i < 6; ++i) {
                field(p, Left + i * w, y, w, 8, captions1[i], MoneyText(values1[i]), Align::Right);
                field(p, Left + i * w, y + 8, w, 8, captions2[i], MoneyText(values2[i]), Align::Right, i == 5);
            }
            y += 17;
            transport(p, y);
        }
        if (first) {
            // The service tax and the additional information at the foot of the first sheet.
            double foot = 297.0 - Bottom - footHeight;
            if (showIssqn) {
                const TDataset& iss = fr.ISSQN;
                title(p, foot, QStringLiteral("CÁLCULO DO ISSQN"));
                row(p, foot + 3, {{0, 185, QStringLiteral("INSCRIÇÃO MUNICIPAL"), em.text("IM")},
                                  {185, 370, QStringLiteral("VALOR TOTAL DOS SERVIÇOS"), MoneyText(moneyOf(iss, 0, "vSERV")), Align::Right},
                                  {370, 555, QStringLiteral("BASE DE CÁLCULO DO ISSQN"), MoneyText(moneyOf(iss, 0, "vBC")), Align::Right},
                                  {555, 740, QStringLiteral("VALOR DO ISSQN"), MoneyText(moneyOf(iss, 0, "vISS")), Align::Right}});
                foot += 11;
            }
            title(p, foot, QStringLiteral("DADOS ADICIONAIS"));
            report::TextStyle memo = style(6.0);
            memo.family = QStringLiteral("DejaVu Sans Mono");
            p.frame(QRectF(Left, foot + 3, u(468), InfoHeight - 6), 0.2);
            p.text(QRectF(Left + 0.6, foot + 3.3, u(468) - 1.2, 2.4), QStringLiteral("INFORMAÇÕES COMPLEMENTARES"), style(5.0));
            p.text(QRectF(Left + 0.6, foot + 5.9, u(468) - 1.2, InfoHeight - 9.2), infoLines.join(QLatin1Char('\n')), memo);
            field(p, Left + u(468), foot + 3, Width - u(468), InfoHeight - 6, QStringLiteral("RESERVADO AO FISCO"), QString());
            p.text(QRectF(Left, foot + InfoHeight - 3, Width, 3), par.text("Sistema") + par.text("Usuario"), style(5, false, Align::Right));
        }
        y += itemHeader(p, y, first);
        return y - top;
    };

    report::BandFlow flow(doc, Top, Bottom, header);
    flow.setFirstPageBottomMargin(Bottom + footHeight + 1);
    const TextStyle cell = style(6.0);
    for (int i = 0; i < n.det.Count(); ++i) {
        const auto& item = n.det[i];
        const auto& pr = item.prod;
        const auto& icms = item.imposto.ICMS;
        const QString cst = CRTUsesCSOSN(n.emit.CRT) ? q(OrigToStr(icms.orig) + CSOSNIcmsToStr(icms.CSOSN))
                                                              : q(OrigToStr(icms.orig) + CSTICMSToStr(icms.CST));
        const QString description = q(pr.xProd);
        const QString values[] = {q(pr.cProd),
                                  description,
                                  q(pr.NCM),
                                  cst,
                                  q(pr.CFOP),
                                  q(pr.uCom),
                                  s.FormatQuantity(dfe::Decimal::fromMoney(pr.qCom), true),
                                  s.FormatUnitValue(pr.vUnCom),
                                  MoneyText(s.ImprimeTotalLiquido ? pr.vProd - pr.vDesc : pr.vProd),
                                  MoneyText(icms.vBC),
                                  MoneyText(icms.vICMS),
                                  MoneyText(icms.pICMS)};
        double h = report::lineHeightMm(cell, cell.pointSize);
        h = std::max(h, report::textHeightMm(description, Columns[1].width - 1.0, cell));
        h += 1.2;
        double y = 0;
        Page& p = flow.place(h, y);
        double x = Left;
        for (int c = 0; c < 12; ++c) {
            TextStyle st = cell;
            st.align = Columns[c].align;
            p.frame(QRectF(x, y, Columns[c].width, h), 0.1);
            p.text(QRectF(x + 0.5, y + 0.4, Columns[c].width - 1.0, h - 0.6), values[c], st);
            x += Columns[c].width;
        }
    }

    // What the box of the additional information could not hold, after
    // the items, never on the first sheet.
    if (!continuation.isEmpty()) {
        if (doc.pages.size() == 1)
            flow.newPage();
        report::TextStyle memo = style(6.0);
        memo.family = QStringLiteral("DejaVu Sans Mono");
        const double lineH = report::lineHeightMm(memo, memo.pointSize) + 0.2;
        double y = 0;
        Page& p = flow.place(4.0, y);
        title(p, y + 0.5, QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"));
        for (const QString& line : continuation) {
            Page& lp = flow.place(lineH, y);
            lp.text(QRectF(Left + 0.6, y, Width - 1.2, lineH), line, memo);
        }
    }

    // The component's margins (centimetres) give the printable area; the
    // sheets drawn above fill it.
    const double left = s.MargemEsquerda * 10, right = s.MargemDireita * 10;
    const double top = s.MargemSuperior * 10, bottom = s.MargemInferior * 10;
    if (left < 0 || right < 0 || top < 0 || bottom < 0)
        throw std::invalid_argument("as margens do DANFE não podem ser negativas");
    const QRectF area(left, top, 210.0 - left - right, 297.0 - top - bottom);
    if (area.width() < 100.0 || area.height() < 150.0)
        throw std::invalid_argument("as margens do DANFE não deixam espaço para a folha");
    for (Page& page : doc.pages)
        page.fit(QRectF(Left, Top, Width, 297.0 - Top - Bottom), area);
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

}  // namespace fscDANFE
