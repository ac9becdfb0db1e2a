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
    const TDataset& id = fr.Identificacao;
    const TDataset& em = fr.Emitente;
    const TDataset& de = fr.Destinatario;
    const TDataset& par = fr.Parametros;
    const QString key = id.text("Id");

    report::Document doc = report::Document::a4Portrait();
    doc.title = QStringLiteral("DANFE ") + key;

    auto itemHeader = [](Page& p, double y) {
        title(p, y, QStringLiteral("DADOS DOS PRODUTOS / SERVIÇOS"));
        double x = Left;
        for (const Column& c : Columns) {
            p.frame(QRectF(x, y + 3.0, c.width, 5.0), 0.2, true);
            p.text(QRectF(x + 0.3, y + 3.2, c.width - 0.6, 4.6), QString::fromUtf8(c.caption), style(5.0, true, Align::Center));
            x += c.width;
        }
        return 8.0;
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
        }
        if (first) {
            // Additional information at the foot of the first sheet.
            QString info = q(n.infAdic.infAdFisco);
            if (!info.isEmpty() && !n.infAdic.infCpl.empty() && !info.endsWith(QLatin1Char(';')))
                info += QStringLiteral("; ");
            info += q(n.infAdic.infCpl);
            const double foot = 297.0 - Bottom - InfoHeight;
            title(p, foot, QStringLiteral("DADOS ADICIONAIS"));
            field(p, Left, foot + 3, 130, InfoHeight - 6, QStringLiteral("INFORMAÇÕES COMPLEMENTARES"), info);
            field(p, Left + 130, foot + 3, Width - 130, InfoHeight - 6, QStringLiteral("RESERVADO AO FISCO"), QString());
            p.text(QRectF(Left, foot + InfoHeight - 3, Width, 3), par.text("Sistema") + par.text("Usuario"), style(5, false, Align::Right));
        }
        y += itemHeader(p, y);
        return y - top;
    };

    report::BandFlow flow(doc, Top, Bottom, header);
    flow.setFirstPageBottomMargin(Bottom + InfoHeight + 1);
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
