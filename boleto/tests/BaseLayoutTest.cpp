// The shared algorithms of the bank layout base: due-date factor, general
// check digit, digitable line, interest digits, default file name and the
// not-implemented failure.

#include "Fixtures.h"

#include "boleto/BoletoError.h"
#include "boleto/CnabText.h"
#include "boleto/TFscBoleto.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace boleto;

TEST(BaseLayout, DueDateFactorRestartsAt1000After21February2025)
{
    TFscBoleto b;
    struct Case { QDate date; const char* factor; };
    const Case cases[] = {
        {QDate(), "0000"},
        {QDate(1997, 10, 8), "0001"},   // the day after the factor base
        {QDate(2000, 7, 3), "1000"},
        {QDate(2000, 7, 2), "0999"},
        {QDate(2025, 2, 21), "9999"},
        {QDate(2025, 2, 22), "1000"},
        {QDate(2025, 4, 10), "1047"},
        {QDate(2049, 10, 13), "9999"},   // the second cycle ends 9000 days on
        {QDate(2049, 10, 14), "1000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(b.Banco().DueDateFactor(c.date), QLatin1String(c.factor)) << c.date.toString().toStdString();
    // Before the base there is no factor: "0000" would read as a slip
    // without due date.
    EXPECT_THROW(b.Banco().DueDateFactor(QDate(1997, 10, 6)), Error);
}

TEST(BaseLayout, GeneralCheckDigitAndDigitableLineOfAPublishedSlip)
{
    // A Banco do Brasil slip as the bank publishes it in its collection manual.
    const QString barcode = QStringLiteral("00193373700000001000500940144816060680935031");
    TFscBoleto b;
    EXPECT_EQ(b.Banco().BarcodeCheckDigit(barcode.left(4) + barcode.mid(5)), u"3");
    EXPECT_EQ(b.Banco().DigitableLine(barcode), u"00190.50095 40144.816069 06809.350314 3 37370000000100");
}

TEST(BaseLayout, GeneralCheckDigitIsNeverZero)
{
    TFscBoleto b;
    // All zeros: remainder 0, digit 0, written 1.
    EXPECT_EQ(b.Banco().BarcodeCheckDigit(QString(43, QLatin1Char('0'))), u"1");
    // Remainder 1 (a 6 at weight 2: 12 = 11 + 1): digit 0, written 1.
    EXPECT_EQ(b.Banco().BarcodeCheckDigit(QString(42, QLatin1Char('0')) + QLatin1Char('6')), u"1");
    // Remainder 10 (a 5 at weight 2): digit 1.
    EXPECT_EQ(b.Banco().BarcodeCheckDigit(QString(42, QLatin1Char('0')) + QLatin1Char('5')), u"1");
    // Remainder 3 (a 7 at weight 2: 14 = 11 + 3): digit 8.
    EXPECT_EQ(b.Banco().BarcodeCheckDigit(QString(42, QLatin1Char('0')) + QLatin1Char('7')), u"8");
}

TEST(BaseLayout, DigitableLineShape)
{
    TFscBoleto b;
    const QString line = b.Banco().DigitableLine(QStringLiteral("34191047400000150001090000000180123456789000"));
    ASSERT_EQ(line.size(), 54);
    for (int pos : {6, 18, 31})
        EXPECT_EQ(line.at(pos - 1), QLatin1Char('.')) << pos;
    for (int pos : {12, 25, 38, 40})
        EXPECT_EQ(line.at(pos - 1), QLatin1Char(' ')) << pos;
    EXPECT_THROW(b.Banco().DigitableLine(QStringLiteral("123")), Error);
}

TEST(BaseLayout, InterestDigitsRoundTiesToEven)
{
    TFscBoleto b;
    TFscTitulo& t = b.NewTitle();
    t.InterestAmount = Money::fromRaw(12350);   // 1.235
    EXPECT_EQ(b.Banco().FormatAmountDigits(10, t), u"0000000124");
    t.InterestAmount = Money::fromRaw(12250);   // 1.225
    EXPECT_EQ(b.Banco().FormatAmountDigits(10, t), u"0000000122");
    b.Banco().SetCasasDecimaisMoraJuros(4);
    EXPECT_EQ(b.Banco().FormatAmountDigits(6, t), u"012250");
    EXPECT_EQ(b.Banco().FormatAmountDigits(3, t), u"122");   // cut to its first digits
}

TEST(BaseLayout, DefaultFileNameTakesTheFirstFreeNumberOfTheDay)
{
    QTemporaryDir tmp;
    TFscBoleto b;
    b.Clock = [] { return QDateTime(QDate(2025, 1, 1), QTime(9, 0)); };
    b.DirArqRemessa = tmp.path();
    for (const char* name : {"cb010101.rem", "cb010102.rem"}) {
        QFile f(QDir(tmp.path()).filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(b.Banco().RemittanceFileName(), tmp.path() + QStringLiteral("/cb010103.rem"));
    b.NomeArqRemessa = QStringLiteral("000123.rem");
    EXPECT_EQ(b.Banco().RemittanceFileName(), tmp.path() + QStringLiteral("/000123.rem"));
}

TEST(BaseLayout, RemittanceOperationsAreNotImplementedOnTheBase)
{
    TFscBoleto b;
    QStringList lines;
    try {
        b.Banco().GerarRemessa400(1, lines);
        FAIL() << "no failure";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().startsWith(u"Função GerarRemessa400 não implementada  para o banco Não definido\r\n"))
            << e.what();
        EXPECT_EQ(e.message().count(QStringLiteral("\r\n")), 2);
    }
    EXPECT_THROW(b.Banco().GerarRemessa240(1), Error);

    // Through the driver, before any file is written.
    QTemporaryDir tmp;
    fixtures::configureCedente(b, TFscTipoCobranca::cobNenhum);
    b.Cedente().SetAgencia(QStringLiteral("1234"));
    b.Cedente().AgenciaDigito = QStringLiteral("0");
    b.Cedente().SetConta(QStringLiteral("1"));
    b.Cedente().ContaDigito = QStringLiteral("0");
    b.NewTitle();
    b.DirArqRemessa = tmp.filePath(QStringLiteral("r"));
    b.NomeArqRemessa = QStringLiteral("x.rem");
    b.ArqNumeracaoRemessa = tmp.filePath(QStringLiteral("n.txt"));
    EXPECT_THROW(b.GenerateRemittance(1), Error);
    EXPECT_FALSE(QFile::exists(tmp.filePath(QStringLiteral("r/x.rem"))));
}

TEST(CnabText, FieldsKeepTheirWidthWhateverTheValue)
{
    using namespace cnab;
    EXPECT_EQ(Z(QStringLiteral("12"), 5), u"00012");
    EXPECT_EQ(Z(QStringLiteral("123456"), 4), u"1234");   // leftmost characters
    EXPECT_EQ(B(QStringLiteral("ab"), 4), u"ab  ");
    EXPECT_EQ(R(QStringLiteral("ab"), 4), u"  ab");
    EXPECT_EQ(ZR(QStringLiteral("7"), 3), u"700");
    // A line break inside a value would split the record: it becomes a blank.
    EXPECT_EQ(B(QStringLiteral("a\r\nb"), 6), u"a  b  ");
    // A character Windows-1252 lacks takes one position, as "?".
    EXPECT_EQ(B(QString::fromUtf8("a\xF0\x9F\x98\x80" "b"), 4), u"a?b ");
    EXPECT_EQ(B(QStringLiteral("€ç"), 3), u"€ç ");
    EXPECT_EQ(upperText(QStringLiteral("joão ção ß µ ÿ")), u"JOÃO ÇÃO ß µ Ÿ");
    EXPECT_EQ(stripAccents(upperText(QStringLiteral("João"))), u"JOAO");
    EXPECT_EQ(stripAccents(QStringLiteral("ÀÉÎÕÜÇÑ àéîõüçñ ×÷ßºª")), u"AEIOUCN aeiouc" "n x/B  ");
}
