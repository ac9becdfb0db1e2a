#include "Fixtures.h"
#include "PdfTools.h"

#include "dfe/danfe/DanfeA4.h"
#include "dfe/danfe/PrintRoutines.h"
#include "report/Renderer.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

using namespace fscDANFE;
using fscNFe::TNFe;

namespace {

void note(TNFe& n, int items, int duplicates = 1) {
    fixtures::buildNFe(n);
    while (n.det.Count() < items) {
        auto& item = fixtures::addItem(n, std::to_string(500 + n.det.Count()).c_str(), "3.50", "2");
        item.imposto.ICMS.CST = fscConversao::cst40;
    }
    ASSERT_TRUE(fixtures::write(n).ok);
    for (int i = n.cobr.dup.Count(); i < duplicates; ++i) {
        auto& d = n.cobr.dup.New();
        d.nDup = QStringLiteral("D%1").arg(i + 1, 3, 10, QLatin1Char('0')).toStdString();
        d.dVenc = dfe::DateTime(2024, 4 + i / 28, 1 + i % 28);
        d.vDup = fixtures::m("10");
    }
    n.procNFe.cStat = 100;
    n.procNFe.nProt = "135240000012345";
    n.procNFe.dhRecbto = dfe::DateTime(2024, 3, 15, 10, 31, 5);
}

QString key(const TNFe& n) { return QString::fromStdString(n.infNFe.Id.substr(3)); }

int countOf(const report::Page& page, const QString& text) {
    int count = 0;
    for (const report::Item& it : page.items)
        count += it.text == text;
    return count;
}
int countOf(const report::Document& doc, const QString& text) {
    int count = 0;
    for (const report::Page& page : doc.pages)
        count += countOf(page, text);
    return count;
}
bool has(const report::Page& page, const QString& text) {
    for (const report::Item& it : page.items)
        if (it.text.contains(text))
            return true;
    return false;
}

// The left and right edges of what is drawn on a page, the watermark aside.
std::pair<double, double> extent(const report::Page& page) {
    double left = 1e9, right = 0;
    for (const report::Item& it : page.items) {
        if (it.rotation != 0)
            continue;
        left = std::min(left, it.rect.left());
        right = std::max(right, it.rect.right());
    }
    return {left, right};
}

void writeScreen(const report::Document& doc, const char* name) {
    if (qEnvironmentVariableIsSet("DANFE_WRITE_SCREENS"))
        report::renderPage(doc, 0, 110).save(qEnvironmentVariable("DANFE_WRITE_SCREENS") + '/' + QString::fromLatin1(name));
}

}  // namespace

// Landscape: the stub strip stands beside the boxes on the first sheet
// only; the second sheet's header and items take the whole width. Page
// numbers and the key's bar code as on the portrait.
TEST(DanfeLayouts, LandscapeKeepsTheStubOnTheFirstSheetAndUsesTheFullWidthLater) {
    TNFe n;
    note(n, 40, 4);
    QTemporaryDir dir;
    TDanfeDatasetSettings s;
    s.SetTipoDANFE(fscConversao::tiPaisagem);
    s.setPathPDF(dir.path());
    const report::Document doc = DanfeDocument(n, s);
    writeScreen(doc, "danfe-paisagem.png");
    EXPECT_DOUBLE_EQ(doc.pageSizeMm.width(), 297.0);
    EXPECT_DOUBLE_EQ(doc.pageSizeMm.height(), 210.0);
    ASSERT_GE(doc.pages.size(), 2);
    EXPECT_TRUE(has(doc.pages[0], QStringLiteral("DATA DE RECEBIMENTO")));
    EXPECT_FALSE(has(doc.pages[1], QStringLiteral("DATA DE RECEBIMENTO")));
    // Five duplicate slots a row; fewer than six under the title "DUPL".
    EXPECT_EQ(countOf(doc.pages[0], QStringLiteral("Nº DUPLICATA")), 4);
    EXPECT_EQ(countOf(doc.pages[0], QStringLiteral("DUPL")), 1);

    // The key box ends at the right margin on both sheets; the header's
    // issuer box starts right of the stub on the first and at the margin later.
    auto issuerLeft = [](const report::Page& page) {
        for (const report::Item& it : page.items)
            if (it.text == QStringLiteral("IDENTIFICAÇAO DO EMITENTE"))
                return it.rect.left();
        return -1.0;
    };
    const auto [left1, right1] = extent(doc.pages[0]);
    const auto [left2, right2] = extent(doc.pages[1]);
    EXPECT_NEAR(right1, right2, 0.01);
    EXPECT_NEAR(left1, left2, 0.01);
    EXPECT_GT(issuerLeft(doc.pages[0]) - issuerLeft(doc.pages[1]), 15.0);
    EXPECT_LT(issuerLeft(doc.pages[1]) - left2, 2.0);

    const QString pdf = WriteDanfePdf(n, s);
    const QStringList pages = reporttest::pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), doc.pages.size());
    EXPECT_TRUE(pages[0].contains(QStringLiteral("FL. 1/%1").arg(doc.pages.size())));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("FL. %1/%1").arg(doc.pages.size())));
    for (const char* expected : {"BASE CÁLC. ICMS SUBSTITUIÇÃO", "OUTRAS DESPESAS ACESSÓRIAS", "Nº 000.001.234", "SÉRIE 1"})
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(expected))) << expected;
    const QStringList pngs = reporttest::renderPdf(pdf, dir.filePath(QStringLiteral("paisagem")), 200);
    for (const QString& png : pngs)
        EXPECT_EQ(reporttest::readCodes(png), QStringList{QStringLiteral("CODE-128:") + key(n)}) << png.toStdString();

    // With the stub at the foot it stands at the right edge of the first sheet.
    s.PosCanhoto = fscConversao::prRodape;
    const report::Document right = DanfeDocument(n, s);
    for (const report::Item& it : right.pages[0].items)
        if (it.text == QStringLiteral("DATA DE RECEBIMENTO")) {
            EXPECT_GT(it.rect.left(), 250.0);
        }
}

// Duplicates never disappear: what the box cannot hold continues after the
// items, on every layout; the simplified layout prints fifteen a box.
TEST(DanfeLayouts, DuplicatesBeyondTheBoxContinue) {
    struct Case {
        fscConversao::TfscTipoImpressao type;
        int duplicates, boxed;
    };
    for (const Case c : {Case{fscConversao::tiRetrato, 61, 60}, Case{fscConversao::tiPaisagem, 16, 15},
                         Case{fscConversao::tiSimplificado, 40, 15}}) {
        TNFe n;
        note(n, 3, c.duplicates);
        TDanfeDatasetSettings s;
        s.SetTipoDANFE(c.type);
        const report::Document doc = DanfeDocument(n, s);
        // Every duplicate number printed once.
        const QRegularExpression added(QStringLiteral("^D\\d{3}$"));
        int printed = 0;
        for (const report::Page& page : doc.pages)
            for (const report::Item& it : page.items)
                printed += added.match(it.text).hasMatch();
        EXPECT_EQ(printed, c.duplicates - 1) << int(c.type);
        if (c.type != fscConversao::tiSimplificado) {
            EXPECT_EQ(countOf(doc.pages[0], QStringLiteral("Nº DUPLICATA")) , c.boxed) << int(c.type);
            EXPECT_EQ(countOf(doc, QStringLiteral("Nº DUPLICATA")), c.duplicates) << int(c.type);
            EXPECT_EQ(countOf(doc, QStringLiteral("CONTINUAÇÃO DAS DUPLICATAS")), 1);
        } else {
            EXPECT_EQ(countOf(doc, QStringLiteral("DUPLICATAS")), 3);  // 15 + 15 + 10
        }
    }
}

// The simplified DANFE: a narrow sheet with the key band and the issuer on
// the first sheet only, the general data and recipient on every sheet, two
// lines an item, totals and the approximate taxes.
TEST(DanfeLayouts, SimplifiedPrintsTheKeyOnceAndTheHeadsOnEverySheet) {
    TNFe n;
    note(n, 60, 16);
    n.det[0].infAdProd = "LOTE 12";
    QTemporaryDir dir;
    TDanfeDatasetSettings s;
    s.SetTipoDANFE(fscConversao::tiSimplificado);
    s.setPathPDF(dir.path());
    const report::Document doc = DanfeDocument(n, s);
    writeScreen(doc, "danfe-simplificado.png");
    EXPECT_DOUBLE_EQ(doc.pageSizeMm.width(), 90.0);
    ASSERT_GE(doc.pages.size(), 2);
    EXPECT_EQ(countOf(doc, QStringLiteral("DANFE Simplificado da NF-e")), 1);
    EXPECT_EQ(countOf(doc.pages[0], QStringLiteral("DANFE Simplificado da NF-e")), 1);
    for (const report::Page& page : doc.pages) {
        EXPECT_EQ(countOf(page, QStringLiteral("DESTINATÁRIO")), 1);
        EXPECT_EQ(countOf(page, QStringLiteral("Cst")), 1);
    }
    EXPECT_TRUE(has(doc.pages[0], QStringLiteral("InfAd: LOTE 12")));

    const QString pdf = WriteDanfePdf(n, s);
    const QString text = reporttest::pdfText(pdf).simplified();
    for (const char* expected : {"Protocolo de Autorização", "135240000012345 15/03/2024 10:31:05", "Número: 000.001.234 - Série: 001",
                                 "HOMOLOGAÇÂO - SEM VALOR FISCAL", "Qtde Total de Itens", "Valor aprox. dos tributos:",
                                 "(Fonte: IBPT)"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    const QStringList pngs = reporttest::renderPdf(pdf, dir.filePath(QStringLiteral("simplificado")), 250);
    ASSERT_FALSE(pngs.isEmpty());
    EXPECT_EQ(reporttest::readCodes(pngs[0]), QStringList{QStringLiteral("CODE-128:") + key(n)});
}

// The NFC-e console's simplified DANFE: the simplified bands on an A4 sheet,
// one line an item under "ITEM", "CÓDIGO", "DESCRIÇÃO DO PRODUTO", "UNID.",
// "QTDE", "V. UNIT. (R$)", "V. ITEM (R$)" (no CFOP, no CST/CSOSN); twelve
// items numbered 001 to 012, code and description as the component gives
// them, quantity and unit value in its formats, the total as money.
TEST(DanfeLayouts, TheNFCeConsolesSimplifiedDanfeHasItsOwnItemColumns) {
    TNFe n;
    note(n, 12);
    n.det[1].infAdProd = "LOTE 7";
    TDanfeDatasetSettings s;
    s.SetTipoDANFE(fscConversao::tiSimplificado);
    s.LayoutSimplificado = TDanfeDatasetSettings::lsConsoleNFCe;
    s.ExibeInforAdicProduto = infDescricao;
    const report::Document doc = DanfeDocument(n, s);
    writeScreen(doc, "danfe-simplificado-console.png");
    EXPECT_DOUBLE_EQ(doc.pageSizeMm.width(), 210.0);
    EXPECT_DOUBLE_EQ(doc.pageSizeMm.height(), 297.0);
    ASSERT_FALSE(doc.pages.isEmpty());
    EXPECT_EQ(countOf(doc.pages[0], QStringLiteral("DANFE Simplificado da NF-e")), 1);

    // the heads in one row, left to right
    const QStringList heads{QStringLiteral("ITEM"),  QStringLiteral("CÓDIGO"), QStringLiteral("DESCRIÇÃO DO PRODUTO"),
                            QStringLiteral("UNID."), QStringLiteral("QTDE"),   QStringLiteral("V. UNIT. (R$)"),
                            QStringLiteral("V. ITEM (R$)")};
    QList<const report::Item*> row;
    for (const report::Item& it : doc.pages[0].items)
        if (heads.contains(it.text))
            row.append(&it);
    ASSERT_EQ(row.size(), heads.size());
    std::sort(row.begin(), row.end(), [](const report::Item* a, const report::Item* b) { return a->rect.left() < b->rect.left(); });
    for (qsizetype i = 0; i < row.size(); ++i) {
        EXPECT_EQ(row[i]->text.toStdString(), heads[i].toStdString());
        EXPECT_DOUBLE_EQ(row[i]->rect.top(), row[0]->rect.top()) << heads[i].toStdString();
    }
    for (const char* gone : {"Cfop", "Cst", "Csosn", "Item", "Codigo", "Qtd", "Und", "V.Unit. (R$)", "V.Item (R$)"})
        EXPECT_EQ(countOf(doc, QString::fromUtf8(gone)), 0) << gone;

    // each item's line: the cells at the top of its number, under the ITEM head
    const double itemColumn = row[0]->rect.left();
    QStringList numbers;
    QList<QStringList> lines;
    for (const report::Page& page : doc.pages)
        for (const report::Item& it : page.items) {
            if (it.kind != report::Item::Text || it.rect.left() != itemColumn || !QRegularExpression(QStringLiteral("^\\d{3}$")).match(it.text).hasMatch())
                continue;
            QList<const report::Item*> cells;
            for (const report::Item& c : page.items)
                if (c.kind == report::Item::Text && c.rect.top() == it.rect.top())
                    cells.append(&c);
            if (cells.size() != heads.size())
                continue;   // the duplicates' numbers
            numbers << it.text;
            std::sort(cells.begin(), cells.end(), [](const report::Item* a, const report::Item* b) { return a->rect.left() < b->rect.left(); });
            QStringList texts;
            for (const report::Item* c : cells)
                texts << c->text;
            lines << texts;
        }
    QStringList expected;
    for (int i = 1; i <= 12; ++i)
        expected << QString::number(i).rightJustified(3, QLatin1Char('0'));
    EXPECT_EQ(numbers.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
    ASSERT_EQ(lines.size(), 12);
    const auto& first = n.det[0].prod;
    EXPECT_EQ(lines[0].join(QStringLiteral(" | ")).toStdString(),
              (QStringList{QStringLiteral("001"), s.GetPrintedProductCode(first.cEAN, first.cProd), s.GetProductDescription(n, 0),
                           QString::fromStdString(first.uCom), s.FormatQuantity(dfe::Decimal::fromMoney(first.qCom), false),
                           s.FormatUnitValue(first.vUnCom), MoneyText(first.vProd)})
                  .join(QStringLiteral(" | "))
                  .toStdString());
    EXPECT_TRUE(lines[1].value(2).contains(QStringLiteral("LOTE 7"))) << lines[1].join(QStringLiteral(" | ")).toStdString();

    // the shared simplified DANFE keeps its two-line items
    s.LayoutSimplificado = TDanfeDatasetSettings::lsPadrao;
    const report::Document shared = DanfeDocument(n, s);
    EXPECT_DOUBLE_EQ(shared.pageSizeMm.width(), 90.0);
    EXPECT_EQ(countOf(shared.pages[0], QStringLiteral("Cfop")), 1);
    EXPECT_EQ(countOf(shared, QStringLiteral("ITEM")), 0);
}

// The CST column of an issuer under the Simples Nacional reads "Csosn".
TEST(DanfeLayouts, SimplifiedCsosnCaptionForTheSimplesNacional) {
    TNFe n;
    note(n, 2);
    n.emit.CRT = fscConversao::crtSimplesNacional;
    TDanfeDatasetSettings s;
    s.SetTipoDANFE(fscConversao::tiSimplificado);
    const report::Document doc = DanfeDocument(n, s);
    EXPECT_EQ(countOf(doc.pages[0], QStringLiteral("Csosn")), 1);
    EXPECT_EQ(countOf(doc.pages[0], QStringLiteral("Cst")), 0);
}

// Without the discount column the quantity, unit value and total share its
// width; a wider code column moves the description.
TEST(DanfeLayouts, ItemColumnsFollowTheSettings) {
    TNFe n;
    note(n, 2);
    auto widthOf = [](const report::Document& doc, const QString& caption) {
        for (const report::Item& it : doc.pages[0].items)
            if (it.text == caption)
                return it.rect.width();
        return 0.0;
    };
    auto leftOf = [](const report::Document& doc, const QString& caption) {
        for (const report::Item& it : doc.pages[0].items)
            if (it.text == caption)
                return it.rect.left();
        return 0.0;
    };
    TDanfeDatasetSettings s;
    const report::Document with = DanfeDocument(n, s);
    s.ImprimeDescAcrescItem = fscConversao::idaiNunca;
    const report::Document without = DanfeDocument(n, s);
    EXPECT_EQ(countOf(with, QStringLiteral("VALOR\nLÍQUIDO")), 1);
    EXPECT_EQ(countOf(without, QStringLiteral("VALOR\nLÍQUIDO")), 0);
    // without the discount the three columns share its room: the quantity
    // and the total take their long titles, the unit value keeps two lines
    EXPECT_GT(widthOf(without, QStringLiteral("VALOR\nUNITÁRIO")), widthOf(with, QStringLiteral("VALOR\nUNITÁRIO")) + 3.0);
    EXPECT_EQ(countOf(with, QStringLiteral("QUANT.")), 1);
    EXPECT_EQ(countOf(without, QStringLiteral("QUANT.")), 0);
    EXPECT_EQ(countOf(without, QStringLiteral("QUANTIDADE")), countOf(with, QStringLiteral("QUANTIDADE")) + 1);
    EXPECT_EQ(countOf(without, QStringLiteral("VALOR TOTAL")) + countOf(without, QStringLiteral("VALOR DESCONTO")),
              countOf(with, QStringLiteral("VALOR TOTAL")) + countOf(with, QStringLiteral("VALOR DESCONTO")) + 1);
    // a wide code column and a narrow description
    TDanfeDatasetSettings codeWide;
    codeWide.LarguraCodProd = 130;
    const report::Document wideCode = DanfeDocument(n, codeWide);
    EXPECT_EQ(countOf(wideCode, QStringLiteral("CÓDIGO DO PRODUTO / SERVIÇO")), 1);
    EXPECT_EQ(countOf(wideCode, QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO")), 1);
    codeWide.LarguraCodProd = 180;
    EXPECT_EQ(countOf(DanfeDocument(n, codeWide), QStringLiteral("DESCR. PROD. / SERV.")), 1);
    EXPECT_EQ(countOf(with, QStringLiteral("CÓDIGO DO\nPROD. / SERV.")), 1);
    // A discount as a percentage prints the plain total for that printing;
    // the component keeps its own setting.
    TDanfeDatasetSettings percent;
    percent.ImprimeDescPorPercentual = true;
    const report::Document byPercent = DanfeDocument(n, percent);
    EXPECT_EQ(countOf(byPercent, QStringLiteral("PERC.(%)\nDESCONTO")), 1);
    EXPECT_EQ(countOf(byPercent, QStringLiteral("VALOR\nTOTAL")), 1);
    EXPECT_TRUE(percent.ImprimeTotalLiquido);

    s.LarguraCodProd = 100;
    const report::Document wide = DanfeDocument(n, s);
    EXPECT_GT(leftOf(wide, QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO")),
              leftOf(with, QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO")) + 10.0);
}

// Rendered pages of the fixture note compared with pictures drawn once and
// checked by eye: the share of pixels that differ stays small.
// The stub's summary line of the page DANFE: the sheet's own text (emission,
// recipient and total), or the component's text; none with it off.
// The landscape sheet's item titles by the widths its columns give them.
TEST(DanfeLayouts, LandscapeItemTitlesFollowTheirWidths) {
    TNFe n;
    note(n, 2);
    n.det[0].prod.cEAN = "7891234567895";
    struct Case {
        int code;
        bool ean, discount;
        QStringList titles;
    };
    const QString code2 = QStringLiteral("CÓDIGO DO\nPROD. / SERV."), desc = QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO");
    const QString shortDesc = QStringLiteral("DESCR. PROD. / SERV.");
    for (const Case& c : {Case{54, false, true, {code2, desc, QStringLiteral("QUANTIDADE"), QStringLiteral("VALOR UNITÁRIO"),
                                                  QStringLiteral("VALOR\nDESCONTO")}},
                          Case{54, false, false, {QStringLiteral("QUANTIDADE"), QStringLiteral("VALOR UNITÁRIO"), QStringLiteral("VALOR DESCONTO")}},
                          Case{90, false, true, {code2, desc}},
                          Case{100, false, true, {QStringLiteral("CÓDIGO DO PROD. / SERV."), desc}},
                          Case{120, true, true, {QStringLiteral("CÓDIGO DO PRODUTO / SERVIÇO"), desc}},
                          Case{220, false, true, {desc}},
                          Case{220, true, true, {shortDesc}},
                          Case{300, false, true, {shortDesc}}}) {
        TDanfeDatasetSettings s;
        s.SetTipoDANFE(fscConversao::tiPaisagem);
        s.LarguraCodProd = c.code;
        s.SetExibeEAN(c.ean);
        if (!c.discount)
            s.ImprimeDescAcrescItem = fscConversao::idaiNunca;
        const report::Document doc = DanfeDocument(n, s);
        // the titles under the item table's own heading (the transport and
        // tax boxes above it have their own "QUANTIDADE" and "VALOR DESCONTO")
        double top = -1;
        for (const report::Item& it : doc.pages[0].items)
            if (it.text == QStringLiteral("DADOS DO PRODUTO / SERVIÇOS"))
                top = it.rect.top();
        ASSERT_GE(top, 0.0);
        for (const QString& title : c.titles) {
            int count = 0;
            for (const report::Item& it : doc.pages[0].items)
                count += it.text == title && it.rect.top() > top;
            EXPECT_EQ(count, 1) << c.code << " " << c.ean << " " << title.toStdString();
        }
    }
}

TEST(DanfeLayouts, TheStubsSummaryIsTheSheetsOwnOrTheComponentsText) {
    TNFe n;
    note(n, 2, 0);
    auto stubText = [](const report::Document& doc) {
        for (const report::Item& it : doc.pages[0].items)
            if (it.kind == report::Item::Text && it.text.startsWith(QStringLiteral("RECEBEMOS DE ")))
                return it.text;
        return QString();
    };
    for (const auto type : {fscConversao::tiRetrato, fscConversao::tiPaisagem}) {
        TDanfeDatasetSettings s;
        s.SetTipoDANFE(type);
        const QString own = stubText(DanfeDocument(n, s));
        const QString expected = QStringLiteral("EMISSÃO: ") + DateText(n.ide.dEmi) + QStringLiteral("  -  DEST. / REM.: ")
                                 + QString::fromStdString(n.dest.xNome) + QStringLiteral("  -  VALOR TOTAL: R$ ")
                                 + MoneyText(n.total.ICMSTot.vNF);
        EXPECT_TRUE(own.endsWith(QLatin1Char('\n') + expected)) << own.toStdString();
        s.TextoResumoCanhoto = QStringLiteral("CONFIRA A MERCADORIA");
        EXPECT_TRUE(stubText(DanfeDocument(n, s)).endsWith(QStringLiteral("\nCONFIRA A MERCADORIA")));
        s.ExibeResumoCanhoto = false;
        EXPECT_FALSE(stubText(DanfeDocument(n, s)).contains(QLatin1Char('\n')));
    }
}

// On a continuous form the paper carries the portrait's stub, captions,
// issuer and the frames of its DANFE and key boxes: the sheet prints their
// values (number, entry/exit code, key and its bar code) and the rest of
// the note; the landscape sheet is not a form's.
TEST(DanfeLayouts, AContinuousFormPrintsOnlyTheValuesOfItsPrintedHeader) {
    TNFe n;
    note(n, 2, 0);
    auto frames = [](const report::Page& p) {
        int count = 0;
        for (const report::Item& it : p.items)
            count += it.kind == report::Item::Frame;
        return count;
    };
    TDanfeDatasetSettings s;
    const report::Document plain = DanfeDocument(n, s);
    s.FormularioContinuo = true;
    const report::Document form = DanfeDocument(n, s);
    const QString issuer = QString::fromStdString(n.emit.xNome);
    for (const char* caption : {"RECEBEMOS DE ", "DATA DE RECEBIMENTO", "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", "DANFE",
                                "DOCUMENTO AUXILIAR DA\nNOTA FISCAL ELETRÔNICA", "0 - ENTRADA\n1 - SAÍDA", "IDENTIFICAÇAO DO EMITENTE",
                                "CHAVE DE ACESSO"}) {
        const QString text = QString::fromUtf8(caption);
        int before = 0, after = 0;
        for (const report::Item& it : plain.pages[0].items)
            before += it.kind == report::Item::Text && it.text.startsWith(text);
        for (const report::Item& it : form.pages[0].items)
            after += it.kind == report::Item::Text && it.text.startsWith(text);
        EXPECT_GE(before, 1) << caption;
        EXPECT_EQ(after, 0) << caption;
    }
    EXPECT_TRUE(has(plain.pages[0], issuer));
    EXPECT_FALSE(has(form.pages[0], issuer));
    EXPECT_LT(frames(form.pages[0]), frames(plain.pages[0]));
    // the values stay: the key under its bar code, the rest of the note
    EXPECT_EQ(countOf(form.pages[0], QString::fromStdString(FscDFeUtil::FormatAccessKey(n.infNFe.Id))), 1);
    EXPECT_TRUE(has(form.pages[0], QStringLiteral("NATUREZA DE OPERAÇÃO")));
    // the landscape sheet keeps its own
    s.SetTipoDANFE(fscConversao::tiPaisagem);
    EXPECT_TRUE(has(DanfeDocument(n, s).pages[0], QStringLiteral("IDENTIFICAÇAO DO EMITENTE")));
}

// The additional information's lines: a ";" (or a CR LF) ends a line and
// is dropped, a line breaks at the last blank of its width and loses one
// leading blank, a word longer than the width is cut, and no more than
// ceil(length / width) + 20 lines are taken.
TEST(DanfeLayouts, AdditionalInformationSplitsAtItsSemicolonsAndBlanks) {
    struct Case {
        const char* what;
        QString text;
        int width;
        QStringList lines;
    };
    QStringList many;
    for (int i = 0; i < 21; ++i)
        many << QStringLiteral("x");
    const Case cases[] = {
        {"a semicolon ends a line", QStringLiteral("PEDIDO 123;VENDEDOR ANA"), 81, {QStringLiteral("PEDIDO 123"), QStringLiteral("VENDEDOR ANA")}},
        {"the blank after it goes", QStringLiteral("Vendedor: 123; Loja: 01; "), 81,
         {QStringLiteral("Vendedor: 123"), QStringLiteral("Loja: 01"), QString()}},
        {"a line break is one too", QStringLiteral("LINHA UM\r\nLINHA DOIS"), 81, {QStringLiteral("LINHA UM"), QStringLiteral("LINHA DOIS")}},
        {"at the last blank", QStringLiteral("AAAA BBBB CCCC DDDD"), 12, {QStringLiteral("AAAA BBBB "), QStringLiteral("CCCC DDDD")}},
        {"a long word is cut", QString(200, QLatin1Char('X')), 81,
         {QString(81, QLatin1Char('X')), QString(81, QLatin1Char('X')), QString(38, QLatin1Char('X'))}},
        {"21 lines at most", QString(QStringLiteral("x;")).repeated(30), 81, many},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitIntoLines(c.text, c.width, 10), c.lines) << c.what;

    // on the sheet, the note's observations stand on lines of their own
    TNFe n;
    note(n, 1, 0);
    n.infAdic.infCpl = "PEDIDO 123;VENDEDOR ANA";
    TDanfeDatasetSettings s;
    const report::Document doc = DanfeDocument(n, s);
    bool both = false;
    for (const report::Item& it : doc.pages[0].items)
        both = both || (it.text.contains(QStringLiteral("PEDIDO 123\nVENDEDOR ANA")));
    EXPECT_TRUE(both);
}

TEST(DanfeLayouts, RenderedPagesMatchTheReferencePictures) {
    struct Case {
        fscConversao::TfscTipoImpressao type;
        const char* reference;
    };
    for (const Case c : {Case{fscConversao::tiRetrato, "danfe-retrato.png"}, Case{fscConversao::tiPaisagem, "danfe-paisagem.png"},
                         Case{fscConversao::tiSimplificado, "danfe-simplificado.png"}}) {
        TNFe n;
        note(n, 5, 3);
        // A fixed key, date and texts: the picture must not depend on the day.
        QTemporaryDir dir;
        TDanfeDatasetSettings s;
        s.SetTipoDANFE(c.type);
        s.setPathPDF(dir.path());
        const QString pdf = WriteDanfePdf(n, s);
        const QStringList pngs = reporttest::renderPdf(pdf, dir.filePath(QStringLiteral("page")), 60);
        ASSERT_FALSE(pngs.isEmpty());
        const QString refFile = QStringLiteral(DANFE_TEST_DATA "/") + QString::fromLatin1(c.reference);
        if (qEnvironmentVariableIsSet("DANFE_WRITE_REFERENCES")) {
            QFile::remove(refFile);
            QFile::copy(pngs[0], refFile);
        }
        const QImage got = QImage(pngs[0]).convertToFormat(QImage::Format_Grayscale8);
        const QImage want = QImage(refFile).convertToFormat(QImage::Format_Grayscale8);
        ASSERT_FALSE(want.isNull()) << c.reference;
        ASSERT_EQ(got.size(), want.size()) << c.reference;
        qint64 differing = 0;
        for (int y = 0; y < got.height(); ++y) {
            const uchar* a = got.constScanLine(y);
            const uchar* b = want.constScanLine(y);
            for (int x = 0; x < got.width(); ++x)
                differing += std::abs(int(a[x]) - int(b[x])) > 64;
        }
        EXPECT_LT(double(differing) / (got.width() * got.height()), 0.01) << c.reference;
    }
}

// The note's state in the key box and, for a cancelled or denied note, the
// bar over the items of every sheet; the key's bar code prints whatever
// the state.
TEST(DanfeLayouts, StatusMarksByProtocolAndCancellation) {
    struct Case {
        int cStat;
        bool cancelledRun;
        const char* status;  // empty: the consultation texts
        const char* bar;
    };
    const Case cases[] = {
        {100, false, "", ""},
        {0, false, "NF-E NÃO ENVIADA PARA SEFAZ", ""},
        {101, false, "NF-e CANCELADA", ""},
        {100, true, "NF-e CANCELADA", "NF-e CANCELADA"},
        {110, false, "NF-e DENEGADA", "NF-e DENEGADA"},
        {204, false, "Rejeicao: Duplicidade de NF-e", ""},
    };
    for (const Case& c : cases) {
        TNFe n;
        note(n, 40);
        n.procNFe.cStat = c.cStat;
        n.procNFe.xMotivo = "Rejeicao: Duplicidade de NF-e";
        TDanfeDatasetSettings s;
        s.NFeCancelada = c.cancelledRun;
        const report::Document doc = DanfeDocument(n, s);
        ASSERT_EQ(doc.pages.size(), 2);
        const QString status = QString::fromUtf8(c.status), bar = QString::fromUtf8(c.bar);
        for (const report::Page& page : doc.pages) {
            int barcodes = 0;
            for (const report::Item& it : page.items)
                barcodes += it.kind == report::Item::Barcode;
            EXPECT_EQ(barcodes, 1) << c.cStat;
            EXPECT_EQ(has(page, QStringLiteral("Consulta de autenticidade")), status.isEmpty()) << c.cStat;
            // The status once, twice with the bar.
            if (!status.isEmpty()) {
                EXPECT_EQ(countOf(page, status), bar.isEmpty() ? 1 : 2) << c.cStat;
            }
        }
    }

    // A contingency note carries the notice on every sheet.
    TNFe n;
    note(n, 40);
    n.ide.tpEmis = fscConversao::teFSDA;
    TDanfeDatasetSettings s;
    const report::Document doc = DanfeDocument(n, s);
    for (const report::Page& page : doc.pages)
        EXPECT_EQ(countOf(page, QStringLiteral("DANFE em Contingência - Impresso em decorrência de problemas técnicos")), 1);
}

namespace {

// The top of the first text that reads `caption` on the first sheet.
double topOf(const report::Document& doc, const QString& caption) {
    for (const report::Item& it : doc.pages.front().items)
        if (it.kind == report::Item::Text && it.text == caption)
            return it.rect.top();
    ADD_FAILURE() << caption.toStdString();
    return 0;
}

}  // namespace

// The rows of the header, recipient, invoice, tax and transport boxes are
// AltLinhaComun units high on both sheets; a height the boxes cannot hold
// is refused.
TEST(DanfeLayouts, BoxRowsFollowTheRowHeight) {
    TNFe n;
    note(n, 3);
    // Captions of consecutive rows of one box.
    const std::pair<const char*, const char*> rows[] = {
        {"NATUREZA DE OPERAÇÃO", "INSCRIÇÃO ESTADUAL DO SUBST. TRIB."},
        {"NOME / RAZÃO SOCIAL", "ENDEREÇO"},
        {"BASE DE CÁLCULO DO ICMS", "VALOR DO FRETE"},
        {"RAZÃO SOCIAL", "QUANTIDADE"},
    };
    for (const auto type : {fscConversao::tiRetrato, fscConversao::tiPaisagem}) {
        TDanfeDatasetSettings s;
        s.SetTipoDANFE(type);
        const report::Document standard = DanfeDocument(n, s);
        for (const int height : {20, 40, 45}) {
            s.AltLinhaComun = height;
            const report::Document doc = DanfeDocument(n, s);
            for (const auto& [upper, lower] : rows) {
                const QString a = QString::fromUtf8(upper), b = QString::fromUtf8(lower);
                const double gap = topOf(doc, b) - topOf(doc, a), gap30 = topOf(standard, b) - topOf(standard, a);
                EXPECT_NEAR(gap / gap30, height / 30.0, 0.01) << type << ' ' << height << ' ' << upper;
            }
        }
        for (const int wrong : {0, 19, 46}) {
            s.AltLinhaComun = wrong;
            EXPECT_THROW(DanfeDocument(n, s), std::invalid_argument) << wrong;
        }
    }
}

// The EAN column of the landscape sheet: its title and each item's cEAN
// between the code and the description (read back from the PDF); the
// portrait sheet never has it, and choosing the portrait clears it.
TEST(DanfeLayouts, EanColumnOnTheLandscapeSheetOnly) {
    TNFe n;
    note(n, 2);
    n.det[0].prod.cEAN = "7891234567895";
    n.det[1].prod.cEAN = "SEM GTIN";
    TDanfeDatasetSettings s;
    s.SetExibeEAN(true);
    EXPECT_FALSE(s.ExibeEAN());
    s.SetTipoDANFE(fscConversao::tiPaisagem);
    const report::Document plain = DanfeDocument(n, s);
    EXPECT_EQ(countOf(plain, QStringLiteral("EAN")), 0);
    s.SetExibeEAN(true);
    ASSERT_TRUE(s.ExibeEAN());
    const report::Document withEan = DanfeDocument(n, s);
    EXPECT_EQ(countOf(withEan, QStringLiteral("EAN")), 1);
    EXPECT_EQ(countOf(withEan, QStringLiteral("7891234567895")), 1);
    EXPECT_EQ(countOf(plain, QStringLiteral("SEM GTIN")), 0);
    EXPECT_EQ(countOf(withEan, QStringLiteral("SEM GTIN")), n.det.Count() - 1);
    auto leftOf = [](const report::Document& doc, const QString& text) {
        for (const report::Item& it : doc.pages.front().items)
            if (it.kind == report::Item::Text && it.text == text)
                return it.rect.left();
        ADD_FAILURE() << text.toStdString();
        return 0.0;
    };
    const QString desc = QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO");
    EXPECT_GT(leftOf(withEan, QStringLiteral("EAN")), leftOf(withEan, QStringLiteral("CÓDIGO DO\nPROD. / SERV.")));
    EXPECT_GT(leftOf(withEan, desc), leftOf(withEan, QStringLiteral("EAN")) + 15.0);
    EXPECT_GT(leftOf(withEan, desc), leftOf(plain, desc) + 15.0);
    QTemporaryDir dir;
    s.setPathPDF(dir.path());
    const QString text = reporttest::pdfText(WriteDanfePdf(n, s));
    EXPECT_TRUE(text.contains(QStringLiteral("7891234567895"))) << text.toStdString();

    s.SetTipoDANFE(fscConversao::tiRetrato);
    EXPECT_FALSE(s.ExibeEAN());
    EXPECT_EQ(countOf(DanfeDocument(n, s), QStringLiteral("7891234567895")), 0);
}

namespace {

struct PaperFormLink : INFeLink {
    QString GetConsultationUrl(int, fscConversao::TfscTipoAmbiente, double) const override { return QString(); }
    QString GetContingencyKey(const TNFe&) const override { return QStringLiteral("351122233300018100000000000678700215"); }
};

}  // namespace

// The protocol box under the key: its caption and value follow the note's
// state and emission form (nothing for a note never sent or refused), a
// paper-form note carries its contingency key as a second bar code, and the
// contingency notice says when and why the note left the normal emission.
TEST(DanfeLayouts, ProtocolBoxContingencyKeyAndNoticeLine) {
    using namespace fscConversao;
    const QString authorised = QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO");
    const QString protocol = QStringLiteral("135240000012345 15/03/2024 10:31:05");
    const QString formKey = QStringLiteral("3511 2223 3300 0181 0000 0000 0006 7870 0215");
    const QString noDate = QStringLiteral("Data / Hora da entrada em contingência: 00/00/0000 00:00:00  Motivo: ");
    struct Case {
        const char* what;
        TfscTipoEmissao form;
        int cStat;
        bool withProtocol;     // nProt of the authority
        const char* protocoloNFe;
        bool landscape;
        QString caption, value;  // empty: the box carries no caption or value
        int barcodes;
        QString noticeLine;      // empty: no contingency notice
    };
    const Case cases[] = {
        {"unsent", teNormal, 0, false, "", false, QString(), QString(), 1, QString()},
        {"refused", teNormal, 204, true, "", false, QString(), QString(), 1, QString()},
        {"authorised", teNormal, 100, true, "", false, authorised, protocol, 1, QString()},
        {"given protocol", teNormal, 100, true, "999 - 01/02/2024", false, authorised, QStringLiteral("999 - 01/02/2024"), 1, QString()},
        {"cancelled", teNormal, 101, true, "", false, authorised, protocol, 1, QString()},
        {"denied", teNormal, 110, true, "", false, authorised, protocol, 1, QString()},
        {"dpec unregistered", teDPEC, 0, false, "888777", false, QStringLiteral("NÚMERO DE REGISTRO DO EPEC"), QStringLiteral("888777"), 1, noDate},
        {"dpec registered", teDPEC, 100, true, "", false, authorised, protocol, 1, QString()},
        {"fs-da", teFSDA, 100, true, "", false, QStringLiteral("DADOS DA NF-E"), formKey, 2, noDate},
        {"fs-da landscape", teFSDA, 100, true, "", true, QStringLiteral("DADOS DA NF-E"), formKey, 2, noDate},
        {"unsent landscape", teNormal, 0, false, "", true, QString(), QString(), 1, QString()},
    };
    const PaperFormLink link;
    for (const Case& c : cases) {
        TNFe n;
        note(n, 3);
        n.ide.tpEmis = c.form;
        n.procNFe.cStat = c.cStat;
        n.procNFe.xMotivo = "Rejeicao: Duplicidade de NF-e";
        if (!c.withProtocol) {
            n.procNFe.nProt.clear();
            n.procNFe.dhRecbto = dfe::DateTime();
        }
        TDanfeDatasetSettings s;
        s.FscNFe = &link;
        s.ProtocoloNFe = QString::fromUtf8(c.protocoloNFe);
        if (c.landscape)
            s.SetTipoDANFE(tiPaisagem);
        const report::Document doc = DanfeDocument(n, s);
        const report::Page& page = doc.pages.front();
        int barcodes = 0;
        bool formKeyCode = false;
        for (const report::Item& it : page.items)
            if (it.kind == report::Item::Barcode) {
                ++barcodes;
                formKeyCode = formKeyCode || it.text == link.GetContingencyKey(n);
            }
        EXPECT_EQ(barcodes, c.barcodes) << c.what;
        EXPECT_EQ(formKeyCode, c.barcodes == 2) << c.what;
        for (const QString& caption : {authorised, QStringLiteral("DADOS DA NF-E"), QStringLiteral("NÚMERO DE REGISTRO DO EPEC"),
                                       QStringLiteral("PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"),
                                       QStringLiteral("PROTOCOLO DE DENEGAÇÃO DE USO"), QStringLiteral("NÚMERO DE REGISTRO DPEC")})
            EXPECT_EQ(countOf(page, caption), caption == c.caption ? 1 : 0) << c.what << " " << caption.toStdString();
        if (!c.value.isEmpty()) {
            EXPECT_EQ(countOf(page, c.value), 1) << c.what;
        }
        // the watermark of an unauthorised note says so; the box does not
        EXPECT_LE(countOf(page, QStringLiteral("NFe sem Autorização de Uso da SEFAZ")), 1) << c.what;
        if (c.value.isEmpty()) {
            EXPECT_FALSE(has(page, QStringLiteral("135240000012345"))) << c.what;
        }
        if (!c.noticeLine.isEmpty()) {
            EXPECT_EQ(countOf(page, c.noticeLine), 1) << c.what;
        }
        EXPECT_EQ(has(page, QStringLiteral("Data / Hora da entrada em contingência")), !c.noticeLine.isEmpty()) << c.what;
    }

    // The moment and the reason of the contingency, when the note has both.
    TNFe n;
    note(n, 3);
    n.ide.tpEmis = teFSDA;
    n.ide.dhCont = dfe::DateTime(2024, 3, 15, 9, 5, 0);
    n.ide.xJust = "Falha de comunicacao com a SEFAZ";
    TDanfeDatasetSettings s;
    s.FscNFe = &link;
    const report::Document doc = DanfeDocument(n, s);
    for (const report::Page& page : doc.pages)
        EXPECT_EQ(countOf(page, QStringLiteral("Data / Hora da entrada em contingência: 15/03/2024 09:05:00 Motivo contingência: "
                                               "Falha de comunicacao com a SEFAZ")),
                  1);
}

// The portrait sheet and its stub give the number as nine digits without
// separators and the series as three; the landscape one groups the number.
TEST(DanfeLayouts, NumberAndSeriesByOrientation) {
    for (const bool landscape : {false, true}) {
        TNFe n;
        note(n, 3);
        TDanfeDatasetSettings s;
        if (landscape)
            s.SetTipoDANFE(fscConversao::tiPaisagem);
        const report::Document doc = DanfeDocument(n, s);
        const QString number = landscape ? QStringLiteral("Nº 000.001.234") : QStringLiteral("Nº 000001234");
        const QString series = landscape ? QStringLiteral("SÉRIE 1") : QStringLiteral("SÉRIE 001");
        // the header, and the portrait's stub
        if (!landscape) {
            EXPECT_EQ(countOf(doc.pages[0], QStringLiteral("NF-e\n") + number + '\n' + series), 1);
        }
        bool header = false;
        for (const report::Item& it : doc.pages[0].items)
            header = header || it.text.startsWith(number + '\n' + series + QStringLiteral("\nFL. "));
        EXPECT_TRUE(header) << landscape;
    }
}

// The invoice box of the page DANFE prints only an invoice the note gives
// (with ExibeCampoFatura); a cash note of the older layouts is headed
// "PAGAMENTO A VISTA" on the portrait sheet, "PAGAMENTO À VISTA" on the
// landscape one.
TEST(DanfeLayouts, InvoiceBoxOnlyWithTheNotesInvoice) {
    for (const bool landscape : {false, true})
        for (const bool invoice : {false, true}) {
            TNFe n;
            note(n, 3);
            n.infNFe.versao = 3.1;
            n.ide.indPag = fscConversao::ipVista;
            n.cobr.fat.nFat = invoice ? "F-77" : "";
            n.cobr.fat.vOrig = fixtures::m("10");
            n.cobr.fat.vLiq = fixtures::m("10");
            TDanfeDatasetSettings s;
            s.ExibeCampoFatura = true;
            if (landscape)
                s.SetTipoDANFE(fscConversao::tiPaisagem);
            const report::Document doc = DanfeDocument(n, s);
            const report::Page& page = doc.pages.front();
            const QString heading = landscape ? QStringLiteral("PAGAMENTO À VISTA") : QStringLiteral("PAGAMENTO A VISTA");
            EXPECT_EQ(countOf(page, heading), invoice ? 1 : 0) << landscape << invoice;
            EXPECT_EQ(countOf(page, QStringLiteral("F-77")), invoice ? 1 : 0) << landscape << invoice;
            EXPECT_EQ(countOf(page, QStringLiteral("VALOR ORIGINAL")), invoice ? 1 : 0) << landscape << invoice;
        }
}

// The recipient's address joins its complement with a blank, a place's with
// " - ", neither prints a number "0"; the rate columns stand under one
// "ALÍQUOTAS" title, "ICMS" and "IPI" under it.
TEST(DanfeLayouts, AddressesAndTheRatesTitle) {
    for (const bool landscape : {false, true}) {
        TNFe n;
        note(n, 3);
        n.dest.enderDest.xLgr = "RUA DAS PALMEIRAS";
        n.dest.enderDest.nro = "0";
        n.dest.enderDest.xCpl = "FUNDOS";
        n.entrega.xLgr = "AV. BRASIL";
        n.entrega.nro = "120";
        n.entrega.xCpl = "GALPAO 2";
        n.entrega.xNome = "DEPOSITO";
        TDanfeDatasetSettings s;
        if (landscape)
            s.SetTipoDANFE(fscConversao::tiPaisagem);
        const report::Document doc = DanfeDocument(n, s);
        const report::Page& page = doc.pages.front();
        EXPECT_EQ(countOf(page, QStringLiteral("RUA DAS PALMEIRAS FUNDOS")), 1) << landscape;
        EXPECT_EQ(countOf(page, QStringLiteral("AV. BRASIL, 120 - GALPAO 2")), 1) << landscape;
        EXPECT_EQ(countOf(page, QStringLiteral("ALÍQUOTAS")), 1) << landscape;
        EXPECT_EQ(countOf(page, QStringLiteral("ICMS")), 1) << landscape;
        EXPECT_EQ(countOf(page, QStringLiteral("IPI")), 1) << landscape;
        EXPECT_FALSE(has(page, QStringLiteral("ALÍQ."))) << landscape;
    }
}

// The item line's unit, quantity and unit value by ImprimeValor: the
// commercial figures, the taxable ones, or both on two lines when the
// units differ (one line when they are the same).
TEST(DanfeLayouts, ItemUnitsByWhatThePrintoutShows) {
    using namespace fscConversao;
    for (const TImprimirUnidQtdeValor shown : {iuComercial, iuTributavel, iuComercialETributavel})
        for (const bool sameUnit : {false, true}) {
            TNFe n;
            note(n, 1);
            auto& p = n.det.Items(0).prod;
            p.uCom = "UN";
            p.uTrib = sameUnit ? "UN" : "CX";
            p.qCom = fixtures::m("2");
            p.qTrib = fixtures::m("24");
            p.vUnCom = fixtures::d("12");
            p.vUnTrib = fixtures::d("1");
            TDanfeDatasetSettings s;
            s.ImprimeValor = shown;
            const report::Document doc = DanfeDocument(n, s);
            const report::Page& page = doc.pages.front();
            QString unit, qty, value;
            if (shown == iuTributavel) {
                unit = QString::fromStdString(p.uTrib), qty = s.FormatQuantity(dfe::Decimal::fromMoney(p.qTrib), true), value = s.FormatUnitValue(p.vUnTrib);
            } else if (shown == iuComercialETributavel && !sameUnit) {
                unit = s.GetPrintedUnits(p.uCom, p.uTrib), qty = s.GetPrintedQuantities(p.qCom, p.qTrib),
                value = s.GetPrintedUnitValues(p.vUnCom, p.vUnTrib);
                EXPECT_TRUE(unit.contains(u"UN") && unit.contains(u"CX")) << unit.toStdString();
            } else {
                unit = QString::fromStdString(p.uCom), qty = s.FormatQuantity(dfe::Decimal::fromMoney(p.qCom), true), value = s.FormatUnitValue(p.vUnCom);
            }
            EXPECT_GE(countOf(page, unit), 1) << int(shown) << sameUnit << " " << unit.toStdString();
            EXPECT_GE(countOf(page, qty), 1) << int(shown) << sameUnit << " " << qty.toStdString();
            EXPECT_GE(countOf(page, value), 1) << int(shown) << sameUnit << " " << value.toStdString();
        }
}
