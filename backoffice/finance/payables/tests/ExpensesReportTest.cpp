// The expenses report of the cash-book debits: totals per account grouped
// by account type with each type's subtotal, the detailed form, reversed
// and credit entries left out, and the printout read back.

#include "backoffice/finance/payables/ExpensesReport.h"
#include "backoffice/finance/tests/FinanceFixture.h"
#include "report/Renderer.h"
#include "report/tests/PdfTools.h"

#include <QDir>

using namespace Qt::StringLiterals;

// Checks the totals the expenses report draws from the cash book. The fixture stores a company,
// two account types and three accounts; the test adds entries, opens the report over one month and
// compares its rows one by one. It then opens the same report object twice more with changed
// criteria, first filtered and detailed, then back to the totals, and writes the last result as a
// PDF and as a sheet. An opening replaces the rows of the one before, so a check belongs to the
// latest opening.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class ExpensesReportTest : public FinanceTest {
protected:
    void SetUp() override
    {
        FinanceTest::SetUp();
        // An ASSERT that fails in the base SetUp leaves that function alone, not this one; without
        // the check the inserts would run on a fixture that was not set up.
        if (HasFatalFailure())
            return;
        insertRow(u"Empresas"_s, {{u"codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"ALFA COMERCIO"_s}, {u"Nomfan"_s, u"ALFA"_s}});
        insertRow(u"tbTipoPlanoContas"_s, {{u"codtipoplanocontas"_s, 1}, {u"descricao"_s, u"DESPESAS FIXAS"_s}});
        insertRow(u"tbTipoPlanoContas"_s, {{u"codtipoplanocontas"_s, 2}, {u"descricao"_s, u"DESPESAS VARIAVEIS"_s}});
        // Two accounts share type 1 and one has type 2, so one subtotal sums several accounts
        // (1000 + 200 = 1200) and the other a single one (80).
        account(u"000301"_s, u"3010100001"_s, u"ALUGUEL"_s, 1);
        account(u"000302"_s, u"3010100002"_s, u"ENERGIA"_s, 1);
        account(u"000303"_s, u"3020100001"_s, u"FRETES"_s, 2);
    }
    void account(const QString& code, const QString& number, const QString& name, int type)
    {
        insertRow(u"tbPlanoContas"_s, {{u"Codigo"_s, code}, {u"Conta"_s, number}, {u"Descricao"_s, name}, {u"CodTipoPlanoContas"_s, type}, {u"CD"_s, u"D"_s}, {u"Grau"_s, u"5"_s}, {u"Tipo"_s, u"A"_s}});
    }
    // Posts one cash-book line, a debit or, through the last argument, a credit. dtadoc is stored
    // at midnight and Dtalan at 09:30 of the same day, which gives the detailed form its two
    // different date texts.
    void entry(const QString& number, const QString& code, Money debit, const QDate& day, int reversed = 0, Money credit = Money())
    {
        insertRow(u"tbMovCaixaEmpresa"_s, {{u"Numlan"_s, number}, {u"Codcaixa"_s, u"0001"_s}, {u"Codemp"_s, u"0001"_s}, {u"Planoconta"_s, code},
                                           {u"VlrDebito"_s, m(debit)}, {u"VlrCredito"_s, m(credit)}, {u"dtadoc"_s, QDateTime(day, QTime())},
                                           {u"Dtalan"_s, QDateTime(day, QTime(9, 30))}, {u"Descri"_s, u"PAGTO "_s + number}, {u"Numdoc"_s, number}, {u"Estornado"_s, reversed}});
    }
};

TEST_F(ExpensesReportTest, DebitsAreTotalledPerAccountUnderTheirTypesSubtotal)
{
    const QDate d(2025, 3, 10);
    entry(u"1"_s, u"000301"_s, units(1000), d);
    entry(u"2"_s, u"000302"_s, units(150), d);
    entry(u"3"_s, u"000302"_s, units(50), d.addDays(21));   // the last day of the period counts
    entry(u"4"_s, u"000303"_s, units(80), d);
    entry(u"5"_s, u"000303"_s, units(999), d, 1);           // reversed
    entry(u"6"_s, u"000301"_s, Money(), d, 0, units(500));  // a credit
    entry(u"7"_s, u"000301"_s, units(70), QDate(2025, 4, 1));   // after the period
    // accounts without a type, or of a type past the highest of the type
    // table: not listed, but part of the period's total
    insertRow(u"tbPlanoContas"_s, {{u"Codigo"_s, u"000304"_s}, {u"Conta"_s, u"3030100001"_s}, {u"Descricao"_s, u"DIVERSOS"_s}, {u"CD"_s, u"D"_s},
                                   {u"Grau"_s, u"5"_s}, {u"Tipo"_s, u"A"_s}, {u"CodTipoPlanoContas"_s, QVariant(QMetaType::fromType<int>())}});
    account(u"000305"_s, u"3040100001"_s, u"OUTRAS"_s, 9);
    entry(u"8"_s, u"000304"_s, units(20), d);
    entry(u"9"_s, u"000305"_s, units(5), d);

    finance::ExpensesReport r;
    finance::ExpensesCriteria c;
    c.store = u"0001"_s;
    c.from = QDate(2025, 3, 1);
    c.to = QDate(2025, 3, 31);
    // Two accounts and their subtotal, then one account and its own: the entries of 000304 and
    // 000305 add no line.
    ASSERT_EQ(r.Open(db(), c), 5);
    const QList<QSqlRecord>& rows = r.rows().rows;
    // A subtotal row has an empty conta and the type's name as descricao, so its text begins with
    // the bar.
    auto line = [&](int i) {
        return rows.at(i).value(u"conta"_s).toString() + u"|"_s + rows.at(i).value(u"descricao"_s).toString() + u"|"_s
               + Money::fromDb(rows.at(i).value(u"total"_s)).format(u"0.00");
    };
    EXPECT_EQ(line(0), u"3010100001|ALUGUEL|1000,00"_s);
    EXPECT_EQ(line(1), u"3010100002|ENERGIA|200,00"_s);
    EXPECT_EQ(line(2), u"|DESPESAS FIXAS|1200,00"_s);
    EXPECT_EQ(line(3), u"3020100001|FRETES|80,00"_s);
    EXPECT_EQ(line(4), u"|DESPESAS VARIAVEIS|80,00"_s);
    // 1000 + 200 + 80 from the listed accounts plus 20 and 5 from the two unlisted ones. Summing
    // the printed subtotals would give 1280, so the total cannot be derived from them.
    EXPECT_EQ(r.grandTotal(), units(1305));
    EXPECT_EQ(Money::fromDb(rows.at(3).value(u"totalGeral"_s)), units(1305));
    EXPECT_EQ(rows.at(0).value(u"Loja"_s).toString(), u"ALFA"_s);

    // the group filter and the detailed form (one line an entry)
    c.group = u"FIXAS"_s;
    c.detailed = true;
    // FIXAS matches as a part of DESPESAS FIXAS. The three entries of type 1 come singly,
    // ENERGIA's 150 and 50 no longer merged, and the subtotal is the fourth row.
    ASSERT_EQ(r.Open(db(), c), 4);
    EXPECT_EQ(r.rows().rows.at(1).value(u"motivo"_s).toString(), u"PAGTO 2"_s);
    EXPECT_EQ(r.rows().rows.at(1).value(u"dtadoc"_s).toString(), u"10/03/2025"_s);
    EXPECT_EQ(r.rows().rows.at(1).value(u"dtalan"_s).toString(), u"10/03/2025 09:30:00"_s);
    EXPECT_EQ(r.rows().rows.at(3).value(u"descricao"_s).toString(), u"DESPESAS FIXAS"_s);

    // the printout and the sheet
    c.group.clear();
    c.detailed = false;
    // The layout and the sheet take no criteria of their own, so the report is opened again first;
    // it would otherwise still hold the filtered rows.
    r.Open(db(), c);
    const QString pdf = QDir(folder()).filePath(u"despesas.pdf"_s);
    report::writePdf(r.Layout().render(), pdf, 150);
    const QString text = reporttest::pdfText(pdf);
    EXPECT_TRUE(text.contains(u"Relatório de Despesas"_s));
    EXPECT_TRUE(text.contains(u"01/03/2025 à 31/03/2025"_s));
    EXPECT_TRUE(text.contains(u"TOTAL DO PERÍODO:"_s));
    EXPECT_TRUE(text.contains(u"1.305,00"_s));
    EXPECT_TRUE(text.contains(u"DESPESAS VARIAVEIS"_s));
    const QString sheet = QDir(folder()).filePath(u"Relatório de Despesas.xlsx"_s);
    r.WriteSheet(sheet);
    EXPECT_GT(QFileInfo(sheet).size(), 0);
}
