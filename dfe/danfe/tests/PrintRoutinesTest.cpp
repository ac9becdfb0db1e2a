/*
 * Checks the small helpers behind the printouts: formatting of document numbers and access keys,
 * titles of events, and the QR code picture. The first three are compared with fixed texts, while
 * the picture is also saved and read back with a bar code reader.
 */
#include "PdfTools.h"

#include "dfe/danfe/PrintRoutines.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace fscConversao;

TEST(PrintRoutines, DocumentNumbers) {
    // Blanks are trimmed and zeros fill up to nine digits. Of a longer number the first nine stay,
    // so 1234567890 loses its final 0.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"1234", "000.001.234"}, {" 123 ", "000.000.123"}, {"1234567890", "123.456.789"}, {"", "000.000.000"}};
    for (const Case& c : cases)
        EXPECT_EQ(FscDFeUtil::FormatDocumentNumber(c.in), c.out) << c.in;
}

TEST(PrintRoutines, AccessKeysInGroupsOfFour) {
    const std::string key = "35240112345678000195650010000012341000012346";
    // The "NFe" prefix is dropped; the 44 digits make eleven groups.
    EXPECT_EQ(FscDFeUtil::FormatAccessKey("NFe" + key), "3524 0112 3456 7800 0195 6500 1000 0012 3410 0001 2346");
    EXPECT_EQ(FscDFeUtil::FormatAccessKey(key.substr(0, 36)), "3524 0112 3456 7800 0195 6500 1000 0012 3410");
    EXPECT_EQ(FscDFeUtil::FormatAccessKey(key + "7"), FscDFeUtil::FormatAccessKey(key));  // one digit left over
    // Two digits left over form a group of their own, while a single one is dropped, which is why
    // "7" alone gives an empty text.
    EXPECT_EQ(FscDFeUtil::FormatAccessKey(key + "78"), FscDFeUtil::FormatAccessKey(key) + " 78");
    EXPECT_EQ(FscDFeUtil::FormatAccessKey("7"), "");
    EXPECT_EQ(FscDFeUtil::FormatAccessKey("NFe"), "");
}

TEST(PrintRoutines, EventTitles) {
    EXPECT_EQ(fscDANFE::GetEventTitle(teCCe), "CARTA DE CORREÇÃO ELETRÔNICA");
    EXPECT_EQ(fscDANFE::GetEventTitle(teCancelamento), "CANCELAMENTO DE NF-e");
    EXPECT_EQ(fscDANFE::GetEventTitle(teEPECNFe), "EPEC");
    EXPECT_EQ(fscDANFE::GetEventTitle(teMDFeCancelado2), "MDF-e Cancelado");
    EXPECT_EQ(fscDANFE::GetEventTitle(teEventoFiscoCPP2), "Evento Fisco");
    EXPECT_EQ(fscDANFE::GetEventTitle(teCancelamentoPorSubstituicao), "Cancelamento por substituicao");
    // Types without a title of their own share this fallback.
    for (TfscTpEvento t : {tePrestDesacordo, teNaoMapeado, teAlteracaoPoltrona, teCodigo110115})
        EXPECT_EQ(fscDANFE::GetEventTitle(t), "Não Definido");
}

TEST(PrintRoutines, QrCodePictureOneModuleAPixelReadsBackWithItsText) {
    const QImage small = FscDFeReport::PaintQRCode("ABCDEFGHIJKLMN");
    // The smallest QR symbol has 21 modules a side; 23 pixels leave one on each side.
    ASSERT_EQ(small.size(), QSize(23, 23));
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 23; ++x) {
            const QRgb px = small.pixel(x, y);
            ASSERT_TRUE(px == qRgb(0, 0, 0) || px == qRgb(255, 255, 255));
        }
    EXPECT_TRUE(FscDFeReport::PaintQRCode("").isNull());

    const std::string text = "https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx?p=43240112345678000195650010000012341000012346|2|1|1|AÇÃO";
    const QImage qr = FscDFeReport::PaintQRCode(text);
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("qr.png"));
    // Enlarged for the reader. The default scaling repeats pixels without smoothing, so module
    // edges stay sharp.
    ASSERT_TRUE(qr.scaled(qr.size() * 8).save(png));
    EXPECT_EQ(reporttest::readCodes(png), QStringList{QStringLiteral("QR-Code:") + QString::fromStdString(text)});
}
