// The sales summaries per store and per year: the kinds of payment of each
// store with their shares, the months of each payment form, a store's own
// company only, and the printouts without the unticked kinds.

#include "backoffice/finance/cashsummary/SalesSummaries.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "report/Renderer.h"
#include "report/tests/PdfTools.h"
#include "schema/procedures/Procedures.h"

using namespace Qt::StringLiterals;

// GoogleTest finds this overload by argument-dependent lookup, so a failed comparison shows the
// text in quotes instead of a dump of the string's characters.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Seeds two companies and three payment forms of two types; payment() then adds sales on top, so a
// test states nothing but number, store, day, form and value.
class SalesSummariesTest : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // A fatal failure in the base SetUp leaves that function only; without this check the
        // inserts below would run on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        schema::procedures::installCaller();
        // Companies carry four-digit codes while payments name stores with two: store 01 belongs
        // to 0001 and store 10 to 0010. Franquia 1 on the second makes it the one dropped when
        // Open is told to leave franchises out.
        insertRow(u"Empresas"_s, {{u"codemp"_s, u"0001"_s}, {u"Apelido"_s, u"CENTRO"_s}, {u"Nomfan"_s, u"CENTRO"_s}, {u"Franquia"_s, 0}});
        insertRow(u"Empresas"_s, {{u"codemp"_s, u"0010"_s}, {u"Apelido"_s, u"BAIRRO"_s}, {u"Nomfan"_s, u"BAIRRO"_s}, {u"Franquia"_s, 1}});
        insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"DI"_s}, {u"TipDin"_s, 1}});
        insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"CV"_s}, {u"TipConv"_s, 1}});
        insertRow(u"Operac"_s, {{u"Codope"_s, u"061"_s}, {u"Descri"_s, u"DINHEIRO"_s}, {u"CODTIP"_s, u"DI"_s}});
        insertRow(u"Operac"_s, {{u"Codope"_s, u"050"_s}, {u"Descri"_s, u"CONVENIO"_s}, {u"CODTIP"_s, u"CV"_s}});
        // No test payment uses form 099; it is there to give the yearly summary a row of zeros.
        insertRow(u"Operac"_s, {{u"Codope"_s, u"099"_s}, {u"Descri"_s, u"VALE"_s}, {u"CODTIP"_s, u"DI"_s}});
    }
    // Writes a note and its single payment line, tied by the same number, date and store. The
    // value is in whole units, so 75 prints as 75,00. Item is fixed at 1, so give each payment a
    // number of its own.
    void payment(const QString& number, const QString& store, const QDate& day, const QString& form, qint64 value)
    {
        insertRow(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, QDateTime(day, QTime())}, {u"Codloj"_s, store}, {u"Status"_s, 1},
                                {u"Cancelado"_s, 0}, {u"Cupom"_s, 1}});
        insertRow(u"Notven3"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, QDateTime(day, QTime())}, {u"Codloj"_s, store}, {u"Item"_s, 1},
                                 {u"Codope"_s, form}, {u"Vlrpag"_s, QVariant::fromValue(Money::fromUnits(value))},
                                 {u"Troco"_s, QVariant::fromValue(Money())}});
    }
};

TEST_F(SalesSummariesTest, PerStoreAndPerYear)
{
    // Store 01 takes 75 + 25 = 100 in two forms and store 10 takes 40 in one, so the year over
    // both companies is 140.
    payment(u"000001"_s, u"01"_s, QDate(2025, 3, 10), u"061"_s, 75);
    payment(u"000002"_s, u"01"_s, QDate(2025, 3, 11), u"050"_s, 25);
    payment(u"000003"_s, u"10"_s, QDate(2025, 3, 20), u"061"_s, 40);

    cashsummary::StoreSummary s;
    ASSERT_EQ(s.Open(QString(), true, QDate(2025, 3, 1), QDate(2025, 3, 31)), 2);
    // Points into the summary's own rows, so it is read before the next Open. The store is
    // searched by idLoja, as no row order is assumed.
    const QSqlRecord* centre = nullptr;
    for (const QSqlRecord& r : s.rows().rows)
        if (r.value(u"idLoja"_s).toString() == u"01"_s)
            centre = &r;
    ASSERT_TRUE(centre);
    EXPECT_EQ(Money::fromDb(centre->value(u"Total"_s)), Money::fromUnits(100));
    EXPECT_EQ(cashsummary::StoreSummary::Share(Money::fromUnits(75), Money::fromUnits(100)), Money::fromUnits(75));
    // A store without sales has a zero total; its share must come out as zero, not as a division
    // by zero.
    EXPECT_EQ(cashsummary::StoreSummary::Share(Money::fromUnits(5), Money()), Money());
    // the franchise left out
    EXPECT_EQ(s.Open(QString(), false, QDate(2025, 3, 1), QDate(2025, 3, 31)), 1);
    // the printout without the agreement column
    std::array<bool, 6> shown{true, true, true, true, true, false};
    const QString pdf = QDir(folder()).filePath(u"lojas.pdf"_s);
    // The layout is built from the last Open, the one without the franchise.
    report::writePdf(s.Layout(shown).render(), pdf, 150);
    const QString text = reporttest::pdfText(pdf);
    EXPECT_TRUE(text.contains(u"RESUMO DE CAIXA POR LOJA"_s));
    EXPECT_TRUE(text.contains(u"Período: 01/03/2025 à 31/03/2025"_s));
    EXPECT_TRUE(text.contains(u"75,00"_s));
    EXPECT_FALSE(text.contains(u"CONVÊNIO"_s));

    cashsummary::YearSummary y(nucleo());
    // every payment form, with zeros for those unused
    ASSERT_EQ(y.Open(u"01"_s, 2025), value(u"SELECT COUNT(*) FROM Operac"_s).toInt());
    // Summed over all forms, so a payment of store 10 slipping in would give 140 instead of 100.
    Money total;
    for (const QSqlRecord& r : y.rows().rows) {
        total += Money::fromDb(r.value(u"Tot"_s));
        if (r.value(u"Codope"_s).toString() == u"099"_s) {
            EXPECT_EQ(Money::fromDb(r.value(u"Med"_s)), Money());
        }
        if (r.value(u"Codope"_s).toString() == u"061"_s) {
            // The sales are all in March, so the month and the year's total agree.
            EXPECT_EQ(Money::fromDb(r.value(u"Mar"_s)), Money::fromUnits(75));
            EXPECT_EQ(Money::fromDb(r.value(u"Tot"_s)), Money::fromUnits(75));
        }
    }
    // store 01 is company 0001 only, never 0010
    EXPECT_EQ(total, Money::fromUnits(100));
    EXPECT_EQ(y.CompanyText(), u"0001 - CENTRO"_s);
    // Opening again with no store replaces the data with all companies, which is where the 140,00
    // in the printout comes from.
    y.Open(QString(), 2025);
    EXPECT_EQ(y.CompanyText(), u"TODAS AS EMPRESAS"_s);
    const QString year = QDir(folder()).filePath(u"anual.pdf"_s);
    report::writePdf(y.Layout().render(), year, 150);
    const QString yt = reporttest::pdfText(year);
    EXPECT_TRUE(yt.contains(u"RESUMO DE MOVIMENTAÇÃO ANUAL DE CAIXA"_s));
    EXPECT_TRUE(yt.contains(u"Ano: 2025"_s));
    EXPECT_TRUE(yt.contains(u"140,00"_s));
}
