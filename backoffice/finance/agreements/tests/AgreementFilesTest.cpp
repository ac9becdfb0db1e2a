// The partner files' fixed positions, their refusals, the due-date
// proposals of the two agreement lists and the 137-column summary's pages.

#include "backoffice/finance/agreements/AgreementFiles.h"
#include "core/RowSet.h"

#include <QSqlField>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace agreements;

// GoogleTest finds this overload by argument-dependent lookup, because QString lives in the global
// namespace. A failed comparison then shows the quoted text and not a dump of the object.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Builds the record the due-date functions take a partner's settings from. The three day numbers
// are all plain ints, so swapping closing, delivery and due in a call compiles and silently
// changes the case.
QSqlRecord partner(int closing, int delivery, int due, bool afterClosing, bool afterDelivery)
{
    QSqlRecord r;
    setRecordValue(r, u"Dtafec"_s, closing);
    setRecordValue(r, u"Dtaent"_s, delivery);
    setRecordValue(r, u"Dtaven"_s, due);
    setRecordValue(r, u"Aposfec"_s, afterClosing ? 1 : 0);
    setRecordValue(r, u"Aposent"_s, afterDelivery ? 1 : 0);
    return r;
}

// positions counted from 1, as the layouts give them
QString at(const QString& line, int from, int to) { return line.mid(from - 1, to - from + 1); }

} // namespace

// Feeds one line with values shorter than their fields, so that each check shows the padding as
// well as the position: sequence 7, partner code 12, registration 345, 1234567 cents and a due
// date of 10 April 2024.
TEST(AgreementFiles, TheDatasulLineHoldsEachFieldAtItsPositions)
{
    const QString l = DatasulLine(7, {u"12"_s, u"345"_s, 1234567, QDate(2024, 4, 10)});
    // Fatal on purpose: mid() on a shorter line returns shortened pieces, and every later check
    // would fail for that one reason.
    ASSERT_EQ(l.size(), 76);
    EXPECT_EQ(at(l, 1, 1), u"\""_s);
    EXPECT_EQ(at(l, 2, 6), u"00007"_s);
    EXPECT_EQ(at(l, 7, 9), u"001"_s);
    EXPECT_EQ(at(l, 10, 12), u"012"_s);
    EXPECT_EQ(at(l, 13, 20), u"00000345"_s);
    EXPECT_EQ(at(l, 21, 23), u"554"_s);
    EXPECT_EQ(at(l, 24, 25), u"01"_s);
    EXPECT_EQ(at(l, 26, 31), u"000000"_s);
    // The amount is in cents without a separator, zero-filled to eleven digits: 12.345,67 becomes
    // 00001234567.
    EXPECT_EQ(at(l, 32, 42), u"00001234567"_s);
    EXPECT_EQ(at(l, 43, 45), u"000"_s);
    // Month and year are those of the due date; its day, the 10th, is not written.
    EXPECT_EQ(at(l, 46, 47), u"04"_s);
    EXPECT_EQ(at(l, 48, 51), u"2024"_s);
    EXPECT_EQ(at(l, 52, 53), u"01"_s);
    EXPECT_EQ(at(l, 54, 61), QString(8, u' '));
    EXPECT_EQ(at(l, 62, 63), u"00"_s);
    EXPECT_EQ(at(l, 64, 64), u"1"_s);
    EXPECT_EQ(at(l, 65, 67), u"554"_s);
    EXPECT_EQ(at(l, 68, 75), QString(8, u' '));
    EXPECT_EQ(at(l, 76, 76), u"\""_s);
}

// The payroll layout takes month and year as separate numbers, not as a date, and the layout code
// as a text that lands unchanged at positions 8 to 10.
TEST(AgreementFiles, ThePartnerPayrollLineHoldsEachFieldAtItsPositions)
{
    const QString l = PayrollLine(u"300"_s, {u"4321"_s, 9990, 4, 2024});
    ASSERT_EQ(l.size(), 54);
    EXPECT_EQ(at(l, 1, 1), u"5"_s);
    EXPECT_EQ(at(l, 2, 5), u"2024"_s);
    EXPECT_EQ(at(l, 6, 7), u"04"_s);
    EXPECT_EQ(at(l, 8, 10), u"300"_s);
    EXPECT_EQ(at(l, 11, 14), u"0001"_s);
    EXPECT_EQ(at(l, 15, 15), u"1"_s);
    // Six digits here, against eight in the other layout, so the widest registration this file can
    // carry is 999999.
    EXPECT_EQ(at(l, 16, 21), u"004321"_s);
    EXPECT_EQ(at(l, 22, 24), u"000"_s);
    EXPECT_EQ(at(l, 25, 25), u"E"_s);
    EXPECT_EQ(at(l, 26, 30), u"00000"_s);
    EXPECT_EQ(at(l, 31, 32), u"01"_s);
    EXPECT_EQ(at(l, 33, 33), u"T"_s);
    EXPECT_EQ(at(l, 34, 35), u"00"_s);
    EXPECT_EQ(at(l, 36, 38), u"507"_s);
    EXPECT_EQ(at(l, 39, 43), u"00000"_s);
    EXPECT_EQ(at(l, 44, 54), u"00000009990"_s);
}

// A fixed-position field cannot grow: a value that is too wide would shift every field after it.
// These cases expect an ExportError instead of a truncated or shifted line.
TEST(AgreementFiles, ValuesThePositionsCannotHoldAreRefused)
{
    const QDate due(2024, 4, 10);
    // a registration that is no number, one too wide, a negative amount
    EXPECT_THROW(DatasulLine(1, {u"12"_s, u"ABC"_s, 100, due}), ExportError);
    // Four digits do not fit the three positions of the partner code.
    EXPECT_THROW(DatasulLine(1, {u"1000"_s, u"1"_s, 100, due}), ExportError);
    EXPECT_THROW(DatasulLine(1, {u"12"_s, u"1"_s, -100, due}), ExportError);
    // An empty code counts as no number and is refused; it is not padded to 000.
    EXPECT_THROW(DatasulLine(1, {u""_s, u"1"_s, 100, due}), ExportError);
    EXPECT_THROW(PayrollLine(u"300"_s, {u"1000000"_s, 100, 4, 2024}), ExportError);
    // The limits of both payroll fields from each side: 100000000000 has twelve digits for eleven
    // positions and is refused, while 99999999999 and registration 999999 just fit.
    EXPECT_THROW(PayrollLine(u"300"_s, {u"12"_s, 100000000000LL, 4, 2024}), ExportError);
    EXPECT_NO_THROW(PayrollLine(u"300"_s, {u"999999"_s, 99999999999LL, 4, 2024}));
    // The error text has to name the offending value, so that the user can find the registration
    // to correct. FAIL is reached only if nothing was thrown.
    try {
        DatasulLine(1, {u"12"_s, u"12A"_s, 100, due});
        FAIL();
    } catch (const ExportError& e) {
        EXPECT_TRUE(e.text().contains(u"12A"_s)) << e.what();
    }
}

TEST(AgreementFiles, TheLayoutCodeAndTheFileNames)
{
    // Code 500 needs an exact match of the two names. Other capitals or a trailing space already
    // give 300, and so do two empty names although they are equal.
    EXPECT_EQ(PayrollLayoutCode(u"PREFEITURA X"_s, u"PREFEITURA X"_s), u"500"_s);
    EXPECT_EQ(PayrollLayoutCode(u"Prefeitura X"_s, u"PREFEITURA X"_s), u"300"_s);
    EXPECT_EQ(PayrollLayoutCode(u"PREFEITURA X "_s, u"PREFEITURA X"_s), u"300"_s);
    EXPECT_EQ(PayrollLayoutCode(QString(), QString()), u"300"_s);
    // Accented letters lose their accent, and the space, slashes and dots each become an
    // underscore, so "/../" turns into four of them and the name cannot point to another folder.
    EXPECT_EQ(PartnerFileName(u"Associação São João/../x"_s), u"Associacao_Sao_Joao____x"_s);
    // A name of blanks alone would leave nothing to call the file, so a fixed one is used.
    EXPECT_EQ(PartnerFileName(u"  "_s), u"CONVENIO"_s);
    // Raw 1234565 is 123,4565, that is 12345,65 cents, which rounds up to 12346.
    EXPECT_EQ(WholeCents(Money::fromRaw(1234565)), 12346);
}

TEST(AgreementFiles, DueDateProposals)
{
    // One row of the table: closedList selects which of the two due-date functions gets the date
    // and the partner, and what names the row in a failure.
    struct Case {
        const char* what;
        QDate from;
        QSqlRecord partner;
        bool closedList;
        QDate expected;
    };
    // The expected dates cover month shifts, the turn of the year and days a month lacks. In the
    // closed list cases the start date's day can carry over: 15 November gives 15 February, and 31
    // January is cut to 28 February.
    const QList<Case> cases{
        {"closing 20 on the 5th: the closing month is the next", QDate(2024, 3, 5), partner(20, 5, 10, false, false), false, QDate(2024, 4, 10)},
        {"closing 20 on the 31st keeps the month", QDate(2024, 3, 31), partner(20, 5, 10, false, false), false, QDate(2024, 3, 10)},
        {"December with both shifts goes to February", QDate(2024, 12, 31), partner(20, 5, 10, true, true), false, QDate(2025, 2, 10)},
        {"due day 0 becomes 30", QDate(2024, 3, 31), partner(20, 5, 0, false, false), false, QDate(2024, 3, 30)},
        {"due day 31 in April is its last day", QDate(2024, 3, 31), partner(20, 5, 31, false, true), false, QDate(2024, 4, 30)},
        {"closed list: November plus three", QDate(2024, 11, 15), partner(10, 5, 10, true, true), true, QDate(2025, 2, 15)},
        {"closed list: delivery day past 28 in February", QDate(2025, 1, 31), partner(31, 30, 10, true, false), true, QDate(2025, 2, 28)},
        {"closed list: the 31st February falls on the 28th", QDate(2025, 1, 31), partner(31, 10, 10, true, false), true, QDate(2025, 2, 28)},
    };
    for (const Case& c : cases) {
        const QDate got = c.closedList ? ClosedListDueDate(c.from, c.partner) : PeriodDueDate(c.from, c.partner);
        // All rows fail at this same line, so the message carries the description and the date
        // obtained.
        EXPECT_EQ(got, c.expected) << c.what << ": " << got.toString(u"dd/MM/yyyy"_s).toStdString();
    }
}

TEST(AgreementFiles, TheSummaryHoldsTwentyOneRowsAPageAtThirtyOneLines)
{
    SummaryInput in;
    in.companyName = u"ALFA COMERCIO"_s;
    in.storeCode = u"01"_s;
    in.address = u"RUA A, 10"_s;
    in.phone = u"3333-4444"_s;
    in.cnpj = u"11222333000181"_s;
    in.stateRegistration = u"123"_s;
    in.municipalRegistration = u"456"_s;
    in.partnerName = u"PREFEITURA"_s;
    in.time = u"10:20:30"_s;
    in.dateText = u"01/03/2024"_s;
    in.subtotal = u"1234,56"_s;
    in.discount = u"123,46"_s;
    in.total = u"1111,10"_s;
    // Twenty-five members are four more than a page holds, which forces a second page. The first
    // name has 70 letters, to show the cut at 60.
    for (int i = 1; i <= 25; ++i) {
        QSqlRecord r;
        setRecordValue(r, u"Codigo"_s, QString::number(i));
        setRecordValue(r, u"Matricula"_s, u"M"_s + QString::number(i));
        setRecordValue(r, u"Funcionario"_s, i == 1 ? QString(70, u'N') : u"FUNC "_s + QString::number(i));
        setRecordValue(r, u"Valor"_s, Money::fromCents(123456).toDb());
        in.members << r;
    }
    const QStringList l = SummaryLines(in);
    // This control character opens each printed line except the company line. It takes index 0, so
    // a row's columns start at index 1 in the checks below.
    const QString si = QString(QChar(15));
    // the page head: an empty line, five headers, separator, headings, separator
    EXPECT_EQ(l.at(0), QString());
    EXPECT_EQ(l.at(1), (u"ALFA COMERCIO (01)"_s).leftJustified(110) + u"PAGINA   : 001"_s);
    EXPECT_EQ(l.at(2), si + (u"END. COM. : RUA A, 10  Fone(s): 3333-4444"_s).leftJustified(110));
    EXPECT_EQ(l.at(3), si + (u"CNPJ: 11222333000181  INSC.EST.: 123  INSC.MUN.: 456"_s).leftJustified(110) + u"EMISSAO  : "_s);
    EXPECT_EQ(l.at(4), si + (u"CLIENTE   : PREFEITURA"_s).leftJustified(110) + u"HORA     : 10:20:30"_s);
    EXPECT_EQ(l.at(5), si + (u"EMISSAO  : 01/03/2024"_s).leftJustified(110));
    const QString separator = si + QString(137, u'-');
    EXPECT_EQ(l.at(6), separator);
    EXPECT_EQ(l.at(7), si + u"CODIGO    MATRICULA FUNCIONARIO"_s.leftJustified(80) + u"       VALOR"_s);
    EXPECT_EQ(l.at(8), separator);
    // a row: code, registration, name cut to 60, the value right-aligned in 12
    const QString row = l.at(9);
    EXPECT_EQ(row.mid(0, 1), si);
    EXPECT_EQ(row.mid(1, 10), u"1         "_s);
    EXPECT_EQ(row.mid(11, 10), u"M1        "_s);
    EXPECT_EQ(row.mid(21, 60), QString(60, u'N'));
    EXPECT_EQ(row.mid(81, 12), u"    1.234,56"_s);
    // 1 control character + 10 code + 10 registration + 60 name + 12 value = 93.
    EXPECT_EQ(row.size(), 93);
    // 21 rows, then the form feed and the head of page 2
    EXPECT_EQ(l.at(9 + 20).mid(1, 10), u"21        "_s);
    // The first page takes indexes 0 to 8 for the head and 9 to 29 for its rows, so the form feed
    // is at 30. The second head fills 31 to 39 and member 22 follows at 40.
    EXPECT_EQ(l.at(30), QString(QChar(12)));
    EXPECT_EQ(l.at(32), (u"ALFA COMERCIO (01)"_s).leftJustified(110) + u"PAGINA   : 002"_s);
    EXPECT_EQ(l.at(40).mid(1, 10), u"22        "_s);
    // the footer after the last row
    const int footer = 40 + 4;
    EXPECT_EQ(l.at(footer - 1).mid(1, 10), u"25        "_s);
    EXPECT_EQ(l.at(footer), separator);
    // 20 blanks and a label right-aligned in 60 make the 80 columns of code, registration and
    // name, so the amounts stand under the value column. The amounts are printed as given, without
    // a thousands point.
    EXPECT_EQ(l.at(footer + 1), si + QString(20, u' ') + u"SUB-TOTAL:"_s.rightJustified(60) + u"1234,56"_s.rightJustified(12));
    EXPECT_EQ(l.at(footer + 2), si + QString(20, u' ') + u"DESCONTO:"_s.rightJustified(60) + u"123,46"_s.rightJustified(12));
    EXPECT_EQ(l.at(footer + 3), si + QString(20, u' ') + u"TOTAL:"_s.rightJustified(60) + u"1111,10"_s.rightJustified(12));
    EXPECT_EQ(l.at(footer + 4), separator);
    EXPECT_EQ(l.at(footer + 5), si + u" "_s);
    EXPECT_EQ(l.at(footer + 6), si + u" "_s);
    EXPECT_EQ(l.at(footer + 7), QString(QChar(12)));
    EXPECT_EQ(l.size(), footer + 8);

    // the closed list's labels
    in.closedList = true;
    in.members.clear();
    // With no members the footer follows the nine head lines directly: separator at 9, subtotal at
    // 10, discount at 11 and total at 12.
    const QStringList c = SummaryLines(in);
    EXPECT_EQ(c.at(5), si + (u"VENCIMENTO  : 01/03/2024"_s).leftJustified(110));
    EXPECT_TRUE(c.at(12).endsWith(u"TOTAL FATURA:"_s + u"1111,10"_s.rightJustified(12)));
}
