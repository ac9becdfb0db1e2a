// The bar code of each bank's fixture slip, drawn as Interleaved 2 of 5 by
// zint, reads back as its 44 digits with zbar's zbarimg; its digitable line
// carries the same digits.

#include "Fixtures.h"

#include "boleto/BoletoError.h"
#include "boleto/ItfBarcode.h"
#include "boleto/TFscBoleto.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace boleto;

class BarcodeReadBack : public ::testing::TestWithParam<fixtures::Bank> {};

TEST_P(BarcodeReadBack, ZbarReadsTheFortyFourDigits)
{
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    ASSERT_FALSE(zbarimg.isEmpty()) << "zbarimg (zbar-tools) is not installed";

    TFscBoleto b;
    fixtures::configure(b, GetParam().tipo);
    TFscTitulo& t = *b.Titles().front();
    const QString code = b.Banco().BuildBarcode(t);
    ASSERT_EQ(code.size(), 44);
    ASSERT_TRUE(std::all_of(code.begin(), code.end(), [](QChar c) { return c.isDigit(); })) << code.toStdString();

    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString png = tmp.filePath(QStringLiteral("barcode.png"));
    const QImage image = RenderItf(code);
    ASSERT_FALSE(image.isNull());
    ASSERT_TRUE(image.save(png, "PNG"));

    QProcess zbar;
    zbar.start(zbarimg, {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
                         QStringLiteral("-Si25.enable"), png});
    ASSERT_TRUE(zbar.waitForFinished(30000));
    EXPECT_EQ(zbar.exitCode(), 0) << zbar.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromLatin1(zbar.readAllStandardOutput()).trimmed(), code);

    // The digitable line holds the same digits: bank and currency, the free
    // field in three checked fields, the general digit, factor and amount.
    const QString line = b.Banco().DigitableLine(code);
    ASSERT_EQ(line.size(), 54);
    QString digits = line;
    digits.remove(QLatin1Char('.')).remove(QLatin1Char(' '));
    ASSERT_EQ(digits.size(), 47);
    EXPECT_EQ(digits.mid(0, 4) + digits.mid(32, 1) + digits.mid(33, 14) + digits.mid(4, 5) + digits.mid(10, 10)
                  + digits.mid(21, 10),
              code);
}

INSTANTIATE_TEST_SUITE_P(Banks, BarcodeReadBack, ::testing::ValuesIn(fixtures::banks()),
                         [](const ::testing::TestParamInfo<fixtures::Bank>& info) {
                             return std::string(info.param.name);
                         });

TEST(ItfBarcode, RefusesWhatIsNotAnEvenRunOfDigits)
{
    EXPECT_THROW(RenderItf(QStringLiteral("123")), Error);
    EXPECT_THROW(RenderItf(QStringLiteral("12a4")), Error);
    EXPECT_THROW(RenderItf(QString()), Error);
}
