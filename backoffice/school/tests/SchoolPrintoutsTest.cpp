// The school printouts written to PDF and read back with pdftotext: the
// receipt's amount between "##" and in words between "***", the voucher's
// lines, and the income-tax declaration summing only the year's payments.

#include "backoffice/school/SchoolPrintouts.h"
#include "backoffice/school/TdtmEscolar.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/Money.h"
#include "core/TextRoutines.h"
#include "report/Renderer.h"

#include "PdfTools.h"

#include <QDir>

using namespace Qt::StringLiterals;

// Builds the school's printed documents from rows in a test database, renders them to PDF and
// compares the text read back. SetUp stores one student with the study tables its row points to,
// fee() adds receivables straight into the table, and text() turns a document into one line of
// plain text. The tests pass the id from fee() to the printout functions and look for fragments in
// that line. The letter test works from a record built in memory.
class SchoolPrintouts : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the inserts below would run on a fixture that was not set up.
        if (HasFatalFailure())
            return;
        insertRow(u"tbEscolarGrauEnsino"_s, {{u"idGrauEnsino"_s, 91}, {u"desGrauEnsino"_s, u"FUNDAMENTAL"_s}});
        insertRow(u"tbEscolarPeriodoGrauEnsino"_s, {{u"idPeriodoGrauEnsino"_s, 91}, {u"idGrauEnsino"_s, 91}, {u"desPeriodoGrauEnsino"_s, u"ANOS INICIAIS"_s},
                                                    {u"anoInicial"_s, 1}, {u"anoFinal"_s, 5}});
        insertRow(u"tbEscolarTurnoEnsino"_s, {{u"idTurnoEnsino"_s, 91}, {u"desTurnoEnsino"_s, u"MANHÃ"_s}});
        // This row ties the others together: it refers to the grade, period and shift by their
        // code 91. The year of study is 0, which the receipt test relies on, and the CPF is stored
        // as bare digits while the receipt prints it as 529.982.247-25.
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0000000012"_s}, {u"Nomcli"_s, u"ANA ALUNA"_s}, {u"Nomfan"_s, u"JOSE PAI"_s},
                                  {u"Cpf"_s, u"52998224725"_s}, {u"EscolarDiaVencimentoMensal"_s, 10}, {u"EscolarGrauEnsino"_s, 91},
                                  {u"EscolarPeriodoGrauEnsino"_s, 91}, {u"EscolarTurnoEnsino"_s, 91}, {u"EscolarAnoEnsino"_s, 0}});
    }
    QString text(const report::Document& doc, const QString& name)
    {
        // The name becomes the file name, so two documents of one test need different names to
        // keep both PDFs.
        const QString pdf = QDir(folder()).filePath(name + u".pdf"_s);
        report::writePdf(doc, pdf);
        // Line breaks and runs of blanks become single spaces, so an expected phrase matches even
        // when the layout wraps it.
        return reporttest::pdfText(pdf).simplified();
    }
    // A fee of the student, due on the date, with what was received on the paid date.
    int fee(const QDate& due, Money value, Money paid, const QDate& paidOn)
    {
        // The counter is static and keeps rising across the tests of one run, so callers use the
        // returned id and don't assume it starts at 1.
        static int id = 0;
        ++id;
        // The instalment number is the due month in two digits, "03" for March. Any positive
        // receipt sets Status to 1, even one below the fee's value, and an invalid paid date
        // leaves Dtapag null.
        insertRow(u"tbContas01"_s, {{u"idxcr1"_s, id}, {u"Numtit"_s, u"000001"_s}, {u"Codemp"_s, u"0001"_s}, {u"Codcli"_s, u"0000000012"_s},
                                    {u"NumParc"_s, QString::number(due.month()).rightJustified(2, u'0')}, {u"Venc"_s, due},
                                    {u"Valor"_s, QVariant::fromValue(value)}, {u"Vlrtot"_s, QVariant::fromValue(value)},
                                    {u"Vlrpag"_s, QVariant::fromValue(paid)}, {u"Status"_s, paid.isPositive() ? 1 : 0},
                                    {u"Dtapag"_s, paidOn.isValid() ? QVariant(QDateTime(paidOn, QTime(10, 0))) : QVariant()}});
        return id;
    }
};

TEST_F(SchoolPrintouts, TheReceiptShowsTheAmountBetweenHashesAndInWords)
{
    TdtmEscolar dm(nucleo());
    const int id = fee(QDate(2025, 3, 10), Money::fromCents(125050), Money::fromCents(125050), QDate(2025, 3, 8));
    // The third argument picks the layout: "80" gives the receipt, "40" the narrow voucher, and
    // "50" yields no document.
    const auto doc = school::PaymentReceipt(nucleo(), dm, u"80"_s, u"0000000012"_s, id);
    ASSERT_TRUE(doc.has_value());
    const QString t = text(*doc, u"receipt"_s);
    EXPECT_TRUE(t.contains(u"##1.250,50##"_s)) << t.toStdString();
    // The expected words come from the same routine on the same amount, so this checks that they
    // are printed between the asterisks, not how they are worded.
    const QString words = textroutines::AmountInWords(Money::fromCents(125050));
    EXPECT_TRUE(t.contains(u"***"_s + words.simplified() + u"***"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"JOSE PAI (CPF: 529.982.247-25)"_s));
    EXPECT_TRUE(t.contains(u"REFERENTE AO PAGAMENTO DA MENSALIDADE - 3/2025"_s));
    EXPECT_TRUE(t.contains(u"SÉRIE: ANOS INICIAIS"_s));
    // the year of study 0 leaves the year out
    EXPECT_FALSE(t.contains(u" ANO: "_s));

    const auto voucher = school::PaymentReceipt(nucleo(), dm, u"40"_s, u"0000000012"_s, id);
    ASSERT_TRUE(voucher.has_value());
    EXPECT_DOUBLE_EQ(voucher->pageSizeMm.width(), 78.6);
    const QString v = text(*voucher, u"voucher"_s);
    EXPECT_TRUE(v.contains(u"COMPROVANTE DE PAGAMENTO"_s));
    // Unlike the receipt, the voucher keeps the "Ano:" label for a year of study 0 and leaves its
    // value blank, so "Turno:" follows directly.
    EXPECT_TRUE(v.contains(u"Ano: Turno: MANHÃ"_s)) << v.toStdString();
    EXPECT_TRUE(v.contains(u"1.250,50"_s));
    EXPECT_FALSE(school::PaymentReceipt(nucleo(), dm, u"50"_s, u"0000000012"_s, id).has_value());
}

TEST_F(SchoolPrintouts, TheDeclarationSumsOnlyWhatWasPaidInTheYear)
{
    TdtmEscolar dm(nucleo());
    // due in 2024 and paid in 2025, due and paid in 2025, paid in 2024, open
    fee(QDate(2024, 12, 10), Money::fromUnits(300), Money::fromUnits(300), QDate(2025, 1, 3));
    // Received is 299,50 on a fee of 300,00. The expected total, 300,00 + 299,50 = 599,50,
    // therefore proves that receipts are summed and not fee values.
    fee(QDate(2025, 2, 10), Money::fromUnits(300), Money::fromCents(29950), QDate(2025, 2, 9));
    fee(QDate(2024, 11, 10), Money::fromUnits(300), Money::fromUnits(300), QDate(2024, 11, 10));
    fee(QDate(2025, 3, 10), Money::fromUnits(300), Money(), QDate());
    const auto doc = school::IncomeTaxDeclaration(nucleo(), dm, u"0000000012"_s, 2025, QDate(2026, 2, 1));
    ASSERT_TRUE(doc.has_value());
    const QString t = text(*doc, u"irpf"_s);
    EXPECT_TRUE(t.contains(u"no valor total de R$ 599,50"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"12/2024"_s));
    EXPECT_TRUE(t.contains(u"2/2025"_s));
    EXPECT_FALSE(t.contains(u"11/2024"_s));
    EXPECT_FALSE(t.contains(u"3/2025"_s));
    // the full list is back afterwards
    EXPECT_EQ(dm.lstRecAluno().count(), 4);

    // Clearing the responder makes sure the text checked below comes from the refused year.
    responder->clear();
    EXPECT_FALSE(school::IncomeTaxDeclaration(nucleo(), dm, u"0000000012"_s, 2023, QDate(2026, 2, 1)).has_value());
    EXPECT_EQ(responder->lastText(), u"DECLARAÇÃO IRPF - 2023\r\n\r\nNÃO FORAM ENCONTRADOS MENSALIDADES PAGAS PARA O ANO DE 2023"_s);
}

TEST_F(SchoolPrintouts, LettersCountTheDaysWithTwoDigitsAtLeast)
{
    // From 1 January to 15 February is 30 + 15 = 45 days; five days are padded to "05".
    EXPECT_EQ(school::LetterDays(QDate(2025, 1, 1), QDate(2025, 2, 15)), u"45"_s);
    EXPECT_EQ(school::LetterDays(QDate(2025, 2, 10), QDate(2025, 2, 15)), u"05"_s);
    // The letters read their data from this record by field name. recordOf pairs names with values
    // by position, so both lists must keep the same order.
    const QSqlRecord row = recordOf({u"venc"_s, u"Mensalidade"_s, u"Nomcli"_s, u"ValorLiq"_s, u"nmResponsavel"_s},
                                    {QDate(2025, 1, 1), u"1/2025"_s, u"ANA ALUNA"_s, QVariant::fromValue(Money::fromCents(35050)), u"JOSE PAI"_s});
    const QStringList lines = school::LetterLines(1, row, QDate(2025, 2, 15), u"ESCOLA"_s);
    EXPECT_TRUE(lines.first().contains(u"vencida há mais de 45 dias"_s));
    EXPECT_EQ(lines.at(2), u"Mensalidade: 1/2025 Aluno: ANA ALUNA"_s);
    EXPECT_EQ(lines.at(3), u"Vencimento: 01/01/2025 Valor: 350,50"_s);
    EXPECT_EQ(lines.last(), u"ESCOLA"_s);
    const QString t = text(school::CollectionLetter(nucleo(), 2, row, QDate(2025, 2, 15)), u"letter"_s);
    EXPECT_TRUE(t.contains(u"AVISO DE PROTESTO"_s));
    EXPECT_TRUE(t.contains(u"Sr.(a) JOSE PAI"_s));
}
