#include "Fixtures.h"
#include "PdfTools.h"

#include "dfe/danfe/DanfceRoll.h"
#include "report/Renderer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace fscDANFE;
using fscNFe::TNFe;

namespace {

void nfce(TNFe& n) {
    fixtures::buildNFCe(n);
    ASSERT_TRUE(fixtures::write(n).ok);
    n.procNFe.cStat = 100;
    n.procNFe.nProt = "135240000012345";
    n.procNFe.dhRecbto = dfe::DateTime(2024, 3, 15, 10, 31, 5);
}

QString key(const TNFe& n) { return QString::fromStdString(n.infNFe.Id.substr(3)); }

QByteArray readFile(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(Danfce, PdfUnderTheKeysNameGivesBackTheQrCodeText) {
    TNFe n;
    nfce(n);
    QTemporaryDir dir;
    TDanfeDatasetSettings s;
    s.setPathPDF(dir.path());
    const QString pdf = WriteDanfcePdf(n, s);
    EXPECT_EQ(pdf, dir.path() + '/' + key(n) + QStringLiteral("-nfe.pdf"));
    const QStringList pngs = reporttest::renderPdf(pdf, dir.filePath(QStringLiteral("danfce")));
    ASSERT_EQ(pngs.size(), 1);
    const QStringList codes = reporttest::readCodes(pngs[0]);
    EXPECT_EQ(codes, QStringList{QStringLiteral("QR-Code:") + QString::fromStdString(n.infNFeSupl.qrCode)});

    const QString text = reporttest::pdfText(pdf).simplified();
    for (const char* expected : {"Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica", "CONSUMIDOR NÃO IDENTIFICADO",
                                 "Troco R$", "2,13", "Valor a Pagar R$", "Protocolo de autorização: 135240000012345",
                                 "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", "Cartão de Crédito"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    if (qEnvironmentVariableIsSet("DANFE_WRITE_SCREENS"))
        report::renderPage(DanfceDocument(n, s), 0, 200).save(qEnvironmentVariable("DANFE_WRITE_SCREENS") + "/danfce.png");

    n.ide.mod = 55;
    EXPECT_THROW(DanfceLines(n, s), std::invalid_argument);
}

TEST(Danfce, EscPosOfTheRoll) {
    TNFe n;
    nfce(n);
    TDanfeDatasetSettings s;
    const QByteArray bytes = DanfceEscPos(n, s, report::RollWidth::Mm80);
    const QString golden = QStringLiteral(DANFE_TEST_DATA "/danfce-80mm.escpos");
    if (qEnvironmentVariableIsSet("DANFE_WRITE_GOLDEN")) {
        QFile f(golden);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    EXPECT_EQ(bytes, readFile(golden)) << "the ESC/POS bytes of the DANFCe changed";

    // What the command set requires, independently of the golden file.
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x1B@\x1Bt\x03", 5)));
    EXPECT_TRUE(bytes.endsWith(QByteArray("\x1DV\x42\x00", 4)));
    const QByteArray qr = QByteArray("\xEF\xBB\xBF") + QByteArray::fromStdString(n.infNFeSupl.qrCode);
    const QByteArray store = QByteArray("\x1D(k", 3) + char((qr.size() + 3) & 0xFF) + char((qr.size() + 3) >> 8) + "\x31\x50\x30" + qr;
    EXPECT_TRUE(bytes.contains(store));
    EXPECT_TRUE(bytes.contains(QByteArray("Troco R$") + QByteArray(48 - 8 - 4, ' ') + "2,13\n"));
    // No printed line is wider than the roll.
    QByteArray plain = bytes;
    plain.replace(store, "");
    for (const QByteArray& line : plain.split('\n')) {
        QByteArray visible;
        for (int i = 0; i < line.size(); ++i) {
            const unsigned char c = uchar(line[i]);
            if (c == 0x1B || c == 0x1D) {
                i += (line.mid(i, 2) == QByteArray("\x1D(", 2)) ? 4 + uchar(line[i + 3]) : 2;
                continue;
            }
            visible += char(c);
        }
        EXPECT_LE(visible.size(), 48) << visible.toStdString();
    }
    const QByteArray narrow = DanfceEscPos(n, s, report::RollWidth::Mm58);
    EXPECT_TRUE(narrow.contains(QByteArray("Troco R$") + QByteArray(32 - 8 - 4, ' ') + "2,13\n"));
}
