// For each bank, the remittance of the fixture's two slips is compared byte
// for byte with the file kept in tests/data, and its records are checked for
// the layout's width, CR LF endings and numbering.
//
// Setting BOLETO_WRITE_GOLDEN to a folder writes the files there instead of
// comparing, for review before they replace the kept ones.

#include "Fixtures.h"

#include "boleto/TFscBoleto.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace boleto;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

QList<QByteArray> records(const QByteArray& bytes)
{
    QList<QByteArray> out = bytes.split('\n');
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

} // namespace

class GoldenRemittance : public ::testing::TestWithParam<fixtures::Bank> {};

TEST_P(GoldenRemittance, MatchesKeptFileAndLayoutRules)
{
    const fixtures::Bank bank = GetParam();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    TFscBoleto b;
    fixtures::configure(b, bank.tipo);
    b.DirArqRemessa = tmp.filePath(QStringLiteral("Remessas/2025-03-10"));
    b.NomeArqRemessa = QStringLiteral("000123.rem");
    b.ArqNumeracaoRemessa = tmp.filePath(QStringLiteral("numeracao.txt"));

    const QString path = b.GenerateRemittance(7);
    EXPECT_EQ(path, b.DirArqRemessa + QStringLiteral("/000123.rem"));
    const QByteArray bytes = readAll(path);
    ASSERT_FALSE(bytes.isEmpty());

    const QByteArray writeTo = qgetenv("BOLETO_WRITE_GOLDEN");
    const QString golden = QStringLiteral(BOLETO_TEST_DATA "/%1.rem").arg(QLatin1String(bank.name));
    if (!writeTo.isEmpty()) {
        QFile out(QDir(QString::fromLocal8Bit(writeTo)).filePath(QLatin1String(bank.name) + QStringLiteral(".rem")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    } else {
        EXPECT_EQ(bytes, readAll(golden)) << "differs from " << golden.toStdString();
    }

    // Every record ends in CR LF, has the layout's width, and carries its
    // sequence number where the layout numbers records.
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    const bool c240 = bank.tipo == TFscTipoCobranca::cobBancoob;
    const QList<QByteArray> lines = records(bytes);
    int segment = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray r = lines.at(i);
        ASSERT_TRUE(r.endsWith('\r')) << "record " << i + 1;
        r.chop(1);
        EXPECT_FALSE(r.contains('\r')) << "record " << i + 1;
        EXPECT_EQ(r.size(), c240 ? 240 : 400) << "record " << i + 1;
        if (!c240) {
            EXPECT_EQ(r.mid(394, 6), QByteArray::number(i + 1).rightJustified(6, '0')) << "record " << i + 1;
        } else if (r.at(7) == '3') {
            EXPECT_EQ(r.mid(8, 5), QByteArray::number(++segment).rightJustified(5, '0')) << "record " << i + 1;
        }
    }
    if (c240) {
        ASSERT_EQ(lines.size(), 4 * 2 + 4);
        EXPECT_EQ(segment, 8);
        EXPECT_EQ(lines.at(10).mid(17, 12), "000010000002");   // batch: 10 records, 2 titles
        EXPECT_EQ(lines.at(11).mid(17, 12), "000001000012");   // file: 1 batch, 12 records
    }
    // The first record is the file header, the last the trailer.
    EXPECT_EQ(lines.first().at(c240 ? 7 : 0), '0');
    EXPECT_EQ(lines.last().at(c240 ? 7 : 0), '9');
}

INSTANTIATE_TEST_SUITE_P(Banks, GoldenRemittance, ::testing::ValuesIn(fixtures::banks()),
                         [](const ::testing::TestParamInfo<fixtures::Bank>& info) {
                             return std::string(info.param.name);
                         });
