// Field rules and buffering of the EFD line writer.

#include "sped/efd/FscTXTClass.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace sped;

namespace {

// Exercises the line writer from single fields up to the file on disk. The field functions return
// a delimiter followed by the formatted value, AddLine() closes a line with the last delimiter and
// puts it in a buffer, and the buffer goes to the file when it is full or when it is flushed. The
// expected strings fix the rounding, padding and empty-value rules. The last tests cover the check
// functions, which report through a callback, and the parsing and rounding of Decimal.
Money money(const char* text) { return *Money::parseSql(QString::fromLatin1(text)); }
Decimal dec(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }

// Sets the delimiter, the trimming and the default mask, which is the one used when a field call
// passes an empty mask.
struct Writer : TFscTXTClass {
    Writer(bool trim = true, const char* mask = "#0.00")
    {
        SetDelimitador(QStringLiteral("|"));
        SetTrimString(trim);
        SetCurMascara(QString::fromLatin1(mask));
    }
};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A non-fatal check, as googletest's ASSERT macros cannot be used in a function that returns a
    // value. The file is opened without text mode so that the CR LF pairs stay visible to the
    // comparison.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

TEST(LineWriter, TextAndIntegerFields)
{
    Writer w(false);
    Writer t(true);
    struct Case { QString got, want; };
    // Size 0 means neither padding nor cutting; otherwise the value is filled on the left or cut
    // on the right, so 7 becomes 007 and 12345 in four places becomes 1234. The last argument set
    // to true leaves an empty text or a zero as a bare delimiter. Trimming removes trailing spaces
    // only.
    const Case cases[] = {
        {w.PadField(QStringLiteral("ABC"), 0, u'0', false), QStringLiteral("|ABC")},
        {w.PadField(QString(), 0, u'0', true), QStringLiteral("|")},
        {w.PadField(QStringLiteral("12345"), 4, u'0', false), QStringLiteral("|1234")},
        {w.PadField(QStringLiteral("7"), 3, u'0', false), QStringLiteral("|007")},
        {w.PadField(QString(), 8, u'0', false), QStringLiteral("|00000000")},
        {t.PadField(QStringLiteral("AB  "), 0, u'0', false), QStringLiteral("|AB")},
        {t.PadField(QStringLiteral("  AB"), 0, u'0', false), QStringLiteral("|  AB")},
        {w.IntegerField(0, 0, u'0', true), QStringLiteral("|")},
        {w.IntegerField(0, 0, u'0', false), QStringLiteral("|0")},
        {w.IntegerField(5, 3, u'0', false), QStringLiteral("|005")},
        {w.IntegerField(-42, 0, u'0', false), QStringLiteral("|-42")},
        // A delimiter or a line break inside a value would split the record.
        {t.PadField(QStringLiteral("A|B\r\nC"), 0, u'0', false), QStringLiteral("|A B  C")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(LineWriter, DecimalFields)
{
    Writer w;
    Writer plain(true, "#");
    EXPECT_EQ(w.DecimalField(Money(), 0, 2, QString(), u'0', false), QStringLiteral("|0,00"));
    EXPECT_EQ(w.DecimalField(Money(), 0, 2, QString(), u'0', true), QStringLiteral("|"));
    EXPECT_EQ(w.DecimalField(money("1234.5"), 0, 2, QString(), u'0', false), QStringLiteral("|1234,50"));
    // Half a cent is rounded away from zero, so -0.005 gives -0,01, while 0.004 on the next line
    // falls to zero.
    EXPECT_EQ(w.DecimalField(money("-0.005"), 0, 2, QString(), u'0', false), QStringLiteral("|-0,01"));
    EXPECT_EQ(w.DecimalField(money("0.004"), 0, 2, QString(), u'0', false), QStringLiteral("|0,00"));
    // the rounding carried into the integer digits, an odd and an even count
    // of them, and a negative amount that rounds to zero
    EXPECT_EQ(w.DecimalField(money("99.995"), 0, 2, QString(), u'0', false), QStringLiteral("|100,00"));
    // Rounded once, straight from the full value. Going through three decimals first would make it
    // 9.995 and then 10,00.
    EXPECT_EQ(w.DecimalField(money("9.9949"), 0, 2, QString(), u'0', false), QStringLiteral("|9,99"));
    EXPECT_EQ(w.DecimalField(money("1000000"), 0, 2, QString(), u'0', false), QStringLiteral("|1000000,00"));
    // A negative amount that rounds to zero loses its sign as well.
    EXPECT_EQ(w.DecimalField(money("-0.0049"), 0, 2, QString(), u'0', false), QStringLiteral("|0,00"));
    EXPECT_EQ(w.DecimalField(money("1234567.891"), 0, 2, QStringLiteral("#,##0.00"), u'0', false),
              QStringLiteral("|1.234.567,89"));
    // A mask without a decimal point writes the digits with the decimals implied: 12.3 becomes
    // 12.30 and then 1230. With a size of 6, as on the next line, zeros are added on the left.
    EXPECT_EQ(w.DecimalField(money("12.3"), 0, 2, QStringLiteral("#"), u'0', false), QStringLiteral("|1230"));
    EXPECT_EQ(w.DecimalField(money("12.3"), 6, 2, QStringLiteral("#"), u'0', false), QStringLiteral("|001230"));
    EXPECT_EQ(plain.DecimalField(money("12.3"), 0, 2, QString(), u'0', false), QStringLiteral("|1230"));
    // The empty-if-zero flag looks at the rounded value: 0.001 is not zero, but at two decimals it
    // is, so the field stays empty.
    EXPECT_EQ(plain.DecimalField(money("0.001"), 0, 2, QString(), u'0', true), QStringLiteral("|"));
    // An exact quantity keeps every decimal its mask asks for.
    EXPECT_EQ(w.DecimalField(dec("1.23456"), 0, 2, QStringLiteral("#0.00000"), u'0', false), QStringLiteral("|1,23456"));
    EXPECT_EQ(w.PlainDecimalField(dec("1.5"), 3, false), QStringLiteral("|1,500"));
    EXPECT_EQ(w.PlainDecimalField(Decimal(), 3, true), QStringLiteral("|"));
    EXPECT_EQ(w.PlainDecimalField(dec("0.5"), 8, false), QStringLiteral("|0,50000000"));
    // With no decimals there is no comma either, and the half is rounded away from zero.
    EXPECT_EQ(w.PlainDecimalField(dec("2.5"), 0, false), QStringLiteral("|3"));
    // In this mask mm stands for the month, unlike in Qt's own date formats, where it means
    // minutes.
    EXPECT_EQ(w.DateField(QDate(2024, 3, 7), QStringLiteral("ddmmyyyy"), true), QStringLiteral("|07032024"));
    EXPECT_EQ(w.DateField(QDate(), QStringLiteral("ddmmyyyy"), true), QStringLiteral("|"));
}

TEST(LineWriter, VariantDecimalField)
{
    Writer w;
    EXPECT_EQ(w.VariantDecimalField(QVariant(), 0, 2, QString(), u'0'), QStringLiteral("|"));
    // A variant typed as Money but never given a value counts as empty, just like one without a
    // type, and not as 0,00.
    EXPECT_EQ(w.VariantDecimalField(QVariant(QMetaType::fromType<Money>()), 0, 2, QString(), u'0'), QStringLiteral("|"));
    EXPECT_EQ(w.VariantDecimalField(QVariant::fromValue(money("18")), 0, 2, QString(), u'0'), QStringLiteral("|18,00"));
    EXPECT_EQ(w.VariantDecimalField(QVariant(7), 0, 2, QString(), u'0'), QStringLiteral("|7,00"));
    // Caught by hand because the text of the message is checked too, which EXPECT_THROW cannot do.
    try {
        w.VariantDecimalField(QVariant(QStringLiteral("dezoito")), 0, 2, QString(), u'0');
        FAIL() << "no exception";
    } catch (const EFscTXTClassErro& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Parâmetro \"Value\" não possui um valor numérico."));
    }
    // An integer beyond the range of Money is refused, never wrapped.
    EXPECT_THROW(w.VariantDecimalField(QVariant::fromValue<qlonglong>(922337203685478), 0, 2, QString(), u'0'),
                 EFscTXTClassErro);
}

TEST(LineWriter, AddLineTrimsAndRefusesBlankLines)
{
    Writer w;
    EXPECT_EQ(w.AddLine(QStringLiteral("   "), true), -1);
    EXPECT_EQ(w.BufferedLineCount(), 0);
    // The result is the position of the line in the buffer. The trailing space goes before the
    // closing delimiter is added, so the stored line ends in X and a pipe.
    EXPECT_EQ(w.AddLine(QStringLiteral("|0000|X "), true), 0);
    EXPECT_EQ(w.AddLine(QStringLiteral("|C001|1"), true), 1);
    EXPECT_EQ(w.BufferedLines(), QStringList({QStringLiteral("|0000|X|"), QStringLiteral("|C001|1|")}));
    w.SetLinhasBuffer(-5);
    EXPECT_EQ(w.LinhasBuffer(), 0);
}

TEST(LineWriter, FlushesInBatchesAndAppends)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("efd.txt"));
    Writer w;
    try {
        // No file name is set yet, so the flush has to fail while the line stays in the buffer.
        w.AddLine(QStringLiteral("|A"), true);
        w.FlushToFile();
        FAIL() << "no exception";
    } catch (const EFscTXTClassErro& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("\"NomeArquivo\" não especificado"));
    }
    EXPECT_EQ(w.BufferedLineCount(), 1);   // the buffer keeps its lines
    // Without this the line left by the failed flush would be written at the top of the file and
    // fill the batch one line early.
    w.ClearBuffer();

    w.SetNomeArquivo(file);
    // A batch of two: the first line stays in memory and no file exists yet, the second one fills
    // the batch and both are written.
    w.SetLinhasBuffer(2);
    w.AddLine(QStringLiteral("|1"), true);
    EXPECT_FALSE(QFile::exists(file));
    w.AddLine(QStringLiteral("|2"), true);
    EXPECT_EQ(readAll(file), QByteArray("|1|\r\n|2|\r\n"));
    w.AddLine(QString::fromUtf8("|Açúcar € 3"), true);
    EXPECT_EQ(w.BufferedLineCount(), 1);
    // Writes the incomplete batch. In the expected bytes the literal is split after \xfa, because
    // the c and a that follow are hexadecimal digits and would be read as part of the escape.
    w.FlushToFile();
    // Latin-1, a character outside it becomes "?", appended after the last byte.
    EXPECT_EQ(readAll(file), QByteArray("|1|\r\n|2|\r\n|A\xe7\xfa" "car ? 3|\r\n"));

    // Removes the file from the disk and empties the buffer.
    w.ResetFile();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(w.BufferedLineCount(), 0);
}

TEST(LineWriter, FailedChecksReportAndNeverStop)
{
    Writer w;
    QStringList seen;
    w.CheckFormatted(false, QStringLiteral("A %s e %s"), {QStringLiteral("x"), QStringLiteral("y")});   // no handler: silent
    w.SetOnError([&](const QString& m) { seen << m; });
    // A condition that holds calls no handler, so its text must not appear in the list compared at
    // the end.
    w.CheckFormatted(true, QStringLiteral("nunca"), {});
    w.CheckFormatted(false, QStringLiteral("A %s e %s"), {QStringLiteral("x"), QStringLiteral("y")});
    w.CheckCondition(false, QStringLiteral("simples"));
    EXPECT_EQ(seen, QStringList({QStringLiteral("A x e y"), QStringLiteral("simples")}));
}

TEST(Decimal, ParsesAndRounds)
{
    // The raw value is an integer scaled by 100,000,000, that is eight decimals: 12.5 is held as
    // 1250000000.
    EXPECT_EQ(dec("12.5").raw(), 1250000000);
    // A comma is accepted as the decimal separator as well as a point.
    EXPECT_EQ(dec("-0,001").raw(), -100000);
    EXPECT_EQ(dec("0.123456789").raw(), 12345679);   // ninth decimal rounds half away from zero
    EXPECT_FALSE(Decimal::parse(u"1.2.3").has_value());
    EXPECT_FALSE(Decimal::parse(u"abc").has_value());
    // The fourth decimal is exactly a half, and it rounds away from zero on both sides: 2.001 here
    // and -2.001 on the next line.
    EXPECT_EQ(dec("2.0005").toString(3), QStringLiteral("2.001"));
    EXPECT_EQ(dec("-2.0005").toString(3), QStringLiteral("-2.001"));
    EXPECT_EQ(Decimal::fromMoney(money("1.2345")).toString(4), QStringLiteral("1.2345"));
}

} // namespace
