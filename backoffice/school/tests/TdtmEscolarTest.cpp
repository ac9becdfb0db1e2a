// The school data module: monthly fees written as one receivable title,
// the due-day clamping, numbering, contacts and the student search.

#include "backoffice/school/FeeEntry.h"
#include "backoffice/school/TdtmEscolar.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/Money.h"

#include <QSqlRecord>

// Checks the school data module against a test database: fee generation, student search, contacts,
// late charges and the auxiliary registers. Most tests insert a student, call the module and then
// read the tables directly, so they don't depend on the module's own lists. The month lists, due
// dates and settlement shares are static functions and are checked without stored rows. Where
// writing is refused, the tests also look at what is left in the tables.
class SchoolData : public BackOfficeTest {
protected:
    // The due day is what fee generation depends on; 0 stands for a student without one and makes
    // the generation throw.
    void student(const QString& code, int dueDay, const QString& name = QStringLiteral("ANA ALUNA"))
    {
        insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), code}, {QStringLiteral("Nomcli"), name},
                                               {QStringLiteral("EscolarDiaVencimentoMensal"), dueDay}});
    }
    // The arguments come as month and year of the start, then month and year of the end. The
    // discount of 20,00 is per month, like the value of 350,00.
    TdtmEscolar::FeeRange range(int m1, int y1, int m2, int y2)
    {
        TdtmEscolar::FeeRange r;
        r.company = QStringLiteral("0001");
        r.student = QStringLiteral("0000000012");
        r.account = QStringLiteral("1.1");
        r.note = QStringLiteral("MENSALIDADE");
        r.monthlyValue = Money::fromUnits(350);
        r.discount = Money::fromUnits(20);
        r.startMonth = m1;
        r.startYear = y1;
        r.endMonth = m2;
        r.endYear = y2;
        return r;
    }
    QList<QSqlRecord> fees()
    {
        // The tests read these columns by position, 0 for NumParc up to 7 for Codcli, so a new
        // column belongs at the end. Sorting by due date makes row i the i-th month of the range.
        return db::fetchAll(db(), QStringLiteral("select NumParc, Venc, Valor, Desconto, Historico, Numtit, Codemp, Codcli from tbContas01 "
                                                 "order by Venc"));
    }
};

TEST_F(SchoolData, MonthsOfOneYearMakeOneTitleWithAnInstalmentPerMonth)
{
    student(QStringLiteral("0000000012"), 10);
    TdtmEscolar dm(nucleo());
    dm.GenerateMonthlyFees(range(3, 2025, 12, 2025), QStringLiteral("Marlune"), QStringLiteral("ANA"));
    const auto rows = fees();
    ASSERT_EQ(rows.size(), 10);
    for (int i = 0; i < 10; ++i) {
        // The instalment number is the calendar month and not a running count: a range starting in
        // March begins with 3.
        EXPECT_EQ(rows[i].value(0).toInt(), i + 3);
        EXPECT_EQ(rows[i].value(1).toDate(), QDate(2025, i + 3, 10));
        EXPECT_EQ(Money::fromDb(rows[i].value(2)), Money::fromUnits(350));
        EXPECT_EQ(Money::fromDb(rows[i].value(3)), Money::fromUnits(20));
        EXPECT_EQ(rows[i].value(4).toString(), QStringLiteral("MENSALIDADE"));
    }
    const auto title = db::fetchAll(db(), QStringLiteral("select qtdParc, Vlrtit, Numtit, Codcli, Codemp from tbContas00"));
    ASSERT_EQ(title.size(), 1);
    EXPECT_EQ(title[0].value(0).toInt(), 10);
    // The title holds the sum before discounts: 10 x 350,00 = 3.500,00, although each instalment
    // carries a discount of 20,00.
    EXPECT_EQ(Money::fromDb(title[0].value(1)), Money::fromUnits(3500));
    // The instalments belong to the title through the shared number in Numtit.
    EXPECT_EQ(title[0].value(2), rows[0].value(5));
    EXPECT_GE(value(QStringLiteral("select count(*) from tbLogSystem")).toInt(), 1);
}

TEST_F(SchoolData, DueDayBeyondTheMonthFallsOnItsLastDay)
{
    struct Case {
        int dueDay, month, year;
        QDate due;
    };
    // Due days past the end of the month are pulled back to it, 31 April becoming 30 April.
    // February counts 28 days in 2024 as well, so 29 and 30 both give the 28th, while day 5 is
    // left alone.
    for (const Case& c : {Case{31, 2, 2025, {2025, 2, 28}}, Case{31, 4, 2025, {2025, 4, 30}}, Case{31, 6, 2025, {2025, 6, 30}},
                          Case{31, 9, 2025, {2025, 9, 30}}, Case{31, 11, 2025, {2025, 11, 30}}, Case{31, 12, 2025, {2025, 12, 31}},
                          Case{30, 2, 2024, {2024, 2, 28}}, Case{29, 2, 2024, {2024, 2, 28}}, Case{5, 2, 2024, {2024, 2, 5}}})
        EXPECT_EQ(TdtmEscolar::FeeDueDate(c.dueDay, c.month, c.year), c.due) << c.dueDay << "/" << c.month;

    // The same rule through the stored fees. With a full year from January, row i is month i + 1,
    // so rows 1, 3 and 11 are February, April and December.
    student(QStringLiteral("0000000012"), 31);
    TdtmEscolar dm(nucleo());
    dm.GenerateMonthlyFees(range(1, 2025, 12, 2025), QStringLiteral("Marlune"), QStringLiteral("ANA"));
    const auto rows = fees();
    ASSERT_EQ(rows.size(), 12);
    EXPECT_EQ(rows[1].value(1).toDate(), QDate(2025, 2, 28));
    EXPECT_EQ(rows[3].value(1).toDate(), QDate(2025, 4, 30));
    EXPECT_EQ(rows[11].value(1).toDate(), QDate(2025, 12, 31));
}

TEST_F(SchoolData, RangeAcrossYearsSkipsTheYearsBetween)
{
    using P = QList<QPair<int, int>>;
    TdtmEscolar::FeeRange r;
    r.startMonth = 11, r.startYear = 2024, r.endMonth = 2, r.endYear = 2025;
    // The start year runs from its first month to December and the end year from January to its
    // last month: 11/2024 to 2/2025 gives 2 + 2 = 4 months.
    EXPECT_EQ(TdtmEscolar::FeeMonths(r), (P{{11, 2024}, {12, 2024}, {1, 2025}, {2, 2025}}));
    r.endYear = 2026;
    // With the end moved to 2026 the list still has four months; none of 2025 is included.
    EXPECT_EQ(TdtmEscolar::FeeMonths(r), (P{{11, 2024}, {12, 2024}, {1, 2026}, {2, 2026}}));
    r.startYear = r.endYear = 2025, r.startMonth = 5, r.endMonth = 4;
    // Within one year, a start after the end gives an empty list here. Generating fees for such a
    // range throws instead, as the test of refused fees shows.
    EXPECT_TRUE(TdtmEscolar::FeeMonths(r).isEmpty());

    student(QStringLiteral("0000000012"), 10);
    TdtmEscolar dm(nucleo());
    dm.GenerateMonthlyFees(range(11, 2024, 2, 2025), QStringLiteral("Marlune"), QStringLiteral("ANA"));
    EXPECT_EQ(fees().size(), 4);
    EXPECT_EQ(value(QStringLiteral("select qtdParc from tbContas00")).toInt(), 4);
}

TEST_F(SchoolData, RefusedFeesWriteNothing)
{
    student(QStringLiteral("0000000012"), 0);
    TdtmEscolar dm(nucleo());
    EXPECT_THROW(dm.GenerateMonthlyFees(range(1, 2025, 12, 2025), {}, {}), std::invalid_argument);  // no due day
    // Giving the student a due day removes the first reason for refusal, so the next two calls
    // fail because of their ranges: month 13, and a start after the end.
    sql(QStringLiteral("update Clientes set EscolarDiaVencimentoMensal = 10"));
    EXPECT_THROW(dm.GenerateMonthlyFees(range(1, 2025, 13, 2025), {}, {}), std::invalid_argument);
    EXPECT_THROW(dm.GenerateMonthlyFees(range(5, 2025, 4, 2025), {}, {}), std::invalid_argument);
    auto other = range(1, 2025, 2, 2025);
    // A student code with no row in Clientes is refused too, even though range and values are
    // valid.
    other.student = QStringLiteral("999");
    EXPECT_THROW(dm.GenerateMonthlyFees(other, {}, {}), std::invalid_argument);
    // Both tables must be empty: a title without instalments would be as wrong as instalments
    // without a title.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbContas01")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbContas00")).toInt(), 0);
}

TEST_F(SchoolData, NumberingContactsAndSearch)
{
    TdtmEscolar dm(nucleo());
    // The table is emptied so that the numbering has no earlier shift to continue from and starts
    // at 1.
    sql(QStringLiteral("delete from tbEscolarTurnoEnsino"));
    EXPECT_EQ(dm.NextShiftId(), 1);
    // Contact codes are text padded with zeros to ten digits, unlike the numeric shift codes.
    EXPECT_EQ(dm.NextContactId(), QStringLiteral("0000000001"));

    student(QStringLiteral("0000000012"), 10);
    student(QStringLiteral("0000000120"), 10, QStringLiteral("BRUNO"));
    student(QStringLiteral("0000000031"), 10, QStringLiteral("CARLA"));
    // The search trims the text and looks for it anywhere in the code, so " 12 " finds both
    // 0000000012 and 0000000120 but not 0000000031. The lower code comes first.
    EXPECT_EQ(dm.SearchStudents(TdtmEscolar::SearchKind::Registration, QStringLiteral(" 12 ")), 2);
    EXPECT_EQ(dm.qryConsAluno().rows[0].value(QStringLiteral("codcli")).toString(), QStringLiteral("0000000012"));
    // Part of a name is enough, and the case doesn't matter: "carl" finds CARLA.
    EXPECT_EQ(dm.SearchStudents(TdtmEscolar::SearchKind::Name, QStringLiteral("carl")), 1);
    // A short number is completed to the ten-digit code, "31" to 0000000031. If no student has
    // that code the result is empty.
    EXPECT_EQ(dm.FindStudentCode(QStringLiteral("31")), QStringLiteral("0000000031"));
    EXPECT_EQ(dm.FindStudentCode(QStringLiteral("77")), QString());

    // The first field, the contact's id, is empty, which makes SaveContact create a contact and
    // return the new id.
    TdtmEscolar::Contact c{{}, QStringLiteral("MARIA"), QStringLiteral("MÃE"), QStringLiteral("11987654321"), {}, {}};
    const QString id = dm.SaveContact(c, QStringLiteral("0000000012"), QStringLiteral("Marlune"), QStringLiteral("ANA"));
    EXPECT_EQ(id, QStringLiteral("0000000001"));
    c.id = id;
    c.email = QStringLiteral("maria@example.com");
    // With the id filled in, the same call changes the existing contact. The list below still has
    // one entry, and the next free id is only the second.
    dm.SaveContact(c, QStringLiteral("0000000012"), QStringLiteral("Marlune"), QStringLiteral("ANA"));
    ASSERT_EQ(dm.OpenStudentContacts(QStringLiteral("0000000012")), 1);
    EXPECT_EQ(dm.lstContatosAluno().value(QStringLiteral("Email")).toString(), QStringLiteral("maria@example.com"));
    EXPECT_EQ(dm.NextContactId(), QStringLiteral("0000000002"));
    dm.DeleteContact(QStringLiteral("0000000012"), id, QStringLiteral("MARIA"), QStringLiteral("Marlune"), QStringLiteral("ANA"));
    // The count is 0 without opening the list again, so the deletion also refreshes it.
    EXPECT_EQ(dm.lstContatosAluno().count(), 0);
    // The lambda is called on the spot so that the finished list can be const.
    const QStringList logs = [&] {
        QStringList out;
        for (const QSqlRecord& r : db::fetchAll(db(), QStringLiteral("select Operacao from tbLogSystem order by 1")))
            out << r.value(0).toString();
        return out;
    }();
    EXPECT_TRUE(logs.contains(QStringLiteral("Criado Contato'MARIA' do Aluno: 0000000012")));
    EXPECT_TRUE(logs.contains(QStringLiteral("Alterado Contato'MARIA' do Aluno: 0000000012")));
    EXPECT_TRUE(logs.contains(QStringLiteral("Excluido Contato'MARIA' do Aluno: 0000000012")));

    // a grade with periods but no students is still in use
    EXPECT_TRUE(dm.GradeHasPeriods(1));
    // GradeInUse looks at students alone, so code that wants to delete a grade has to ask for its
    // periods as well.
    EXPECT_FALSE(dm.GradeInUse(1));
}

TEST_F(SchoolData, LateChargesOfOpenInstalments)
{
    // RefreshLateCharges is given no date and counts up to the current day, so the due date is set
    // relative to it as well.
    const QDateTime tenDaysAgo(QDate::currentDate().addDays(-10), QTime(0, 0));
    // Writes an instalment directly, with charges and balance at 0, so that the figures checked
    // later must come from the refresh. Both instalments share the due date and differ in what was
    // paid and in their status.
    auto instalment = [&](int id, Money valor, Money paid, int status) {
        sql(QStringLiteral("insert into tbContas01 (idxcr1, idxcr0, Numtit, Codcli, Codemp, NumParc, Venc, Status, Valor, Desconto, "
                           "TotJuros, Protesto, Vlrpag, Vlrpag2, Saldo, Dtapag) values (?, 1, 'T1', 'C1', '0001', '01', ?, ?, ?, 0, 0, 0, ?, 0, 0, ?)"),
            {id, tenDaysAgo, status, QVariant::fromValue(valor), QVariant::fromValue(paid), tenDaysAgo.addDays(5)});
    };
    instalment(1, Money::fromUnits(300), Money(), 0);
    instalment(2, Money::fromUnits(300), Money::fromUnits(300), 1);
    TdtmEscolar dm(nucleo());

    // rates 0: days and balance recomputed, interest and fine left alone
    setParameter(QStringLiteral("WJXTaxaPadraoparaRecebimentos"), 0);
    setParameter(QStringLiteral("WJXTaxaMultaParaRecebimentos"), 0);
    // An interest of 1,00 set by hand shows that a rate of 0 leaves the stored interest in place.
    // It also counts towards the balance: 300,00 + 1,00 = 301,00.
    sql(QStringLiteral("update tbContas01 set TotJuros = ? where idxcr1 = 1"), {QVariant::fromValue(Money::fromUnits(1))});
    dm.RefreshLateCharges();
    auto r = db::fetchOne(db(), QStringLiteral("select DiasAtrazo, TotJuros, Protesto, Saldo from tbContas01 where idxcr1 = 1"));
    EXPECT_EQ(r->value(0).toInt(), 10);
    EXPECT_EQ(Money::fromDb(r->value(1)), Money::fromUnits(1));
    EXPECT_EQ(Money::fromDb(r->value(3)), Money::fromUnits(301));

    // 300,00 ten days late at 3 % a month and a 2 % fine
    setParameter(QStringLiteral("WJXTaxaPadraoparaRecebimentos"), QVariant::fromValue(Money::fromUnits(3)));
    setParameter(QStringLiteral("WJXTaxaMultaParaRecebimentos"), QVariant::fromValue(Money::fromUnits(2)));
    dm.RefreshLateCharges();
    r = db::fetchOne(db(), QStringLiteral("select DiasAtrazo, TotJuros, Protesto, Saldo from tbContas01 where idxcr1 = 1"));
    // 3 % of 300,00 is 9,00 a month or 0,30 a day, so ten days make 3,00. The result is 3,00 and
    // not 4,00, so the new interest replaces the 1,00 stored before.
    EXPECT_EQ(Money::fromDb(r->value(1)), Money::fromUnits(3));
    // The fine is 2 % of 300,00 = 6,00, which brings the balance to 300,00 + 3,00 + 6,00 = 309,00.
    EXPECT_EQ(Money::fromDb(r->value(2)), Money::fromUnits(6));
    EXPECT_EQ(Money::fromDb(r->value(3)), Money::fromUnits(309));
    // a settled instalment keeps its charges
    r = db::fetchOne(db(), QStringLiteral("select TotJuros, Protesto from tbContas01 where idxcr1 = 2"));
    // This instalment is just as many days past its due date, but its status of 1 keeps the
    // refresh from charging it.
    EXPECT_TRUE(Money::fromDb(r->value(0)).isZero());
    EXPECT_TRUE(Money::fromDb(r->value(1)).isZero());
}

TEST_F(SchoolData, FeeEntryChecksAndRegistration)
{
    using schoolfees::Field;
    // Months and years are text as typed, so the checks must deal with letters and empty fields as
    // well as with numbers out of range. This input is valid and serves as the base for the cases.
    schoolfees::FeeEntryInput in{QStringLiteral("0001"), QStringLiteral("0000000012"), {}, QStringLiteral("MENSALIDADE"),
                                 Money::fromCents(35050), Money(), QStringLiteral("03"), QStringLiteral("2025"), QStringLiteral("12"),
                                 QStringLiteral("2025")};
    struct Case {
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(schoolfees::FeeEntryInput&);
        Field field;
        const char* text;
    };
    const Case cases[] = {
        {[](schoolfees::FeeEntryInput& i) { i.company.clear(); }, Field::Company,
         "EMPRESA\n\nVOCÊ PRECISA SELECIONAR UMA EMPRESA VÁLIDA PARA EFETUAR O LANÇAMENTO."},
        {[](schoolfees::FeeEntryInput& i) { i.student.clear(); }, Field::Student,
         "ALUNO\n\nVOCÊ PRECISA SELECIONAR UMA MATRÍCULA VÁLIDA PARA EFETUAR O LANÇAMENTO."},
        {[](schoolfees::FeeEntryInput& i) { i.startMonth = QStringLiteral("0"); }, Field::StartMonth,
         "MENSALIDADE INICIAL\n\nVOCÊ PRECISA INFORMAR UM VALOR NÚMERICO MAIOR DO QUE ZERO PARA A MENSALIDADE INICIAL."},
        {[](schoolfees::FeeEntryInput& i) { i.startMonth = QStringLiteral("x"); }, Field::StartMonth,
         "MENSALIDADE INICIAL\n\nVOCÊ PRECISA INFORMAR UM VALOR NÚMERICO VÁLIDO."},
        {[](schoolfees::FeeEntryInput& i) { i.startYear = QString(); }, Field::StartYear, "ANO INICIAL\n\nVOCÊ PRECISA INFORMAR UM VALOR NÚMERICO VÁLIDO."},
        {[](schoolfees::FeeEntryInput& i) { i.endMonth = QStringLiteral("13"); }, Field::EndMonth,
         "MENSALIDADE FINAL\n\nVOCÊ PRECISA INFORMAR UM MÊS DE 1 A 12."},
        {[](schoolfees::FeeEntryInput& i) { i.endYear = QStringLiteral("0"); }, Field::EndYear,
         "ANO FINAL\n\nVOCÊ PRECISA INFORMAR UM VALOR NÚMERICO MAIOR DO QUE ZERO PARA O ANO FINAL."},
    };
    for (const Case& c : cases) {
        // Each case spoils one field of a new copy, so the refusal can only come from that field.
        schoolfees::FeeEntryInput bad = in;
        c.change(bad);
        const schoolfees::Refusal r = schoolfees::ValidateEntry(bad);
        EXPECT_EQ(r.field, c.field) << c.text;
        // The texts contain accented letters in a char array, so they are decoded as UTF-8 before
        // comparing.
        EXPECT_EQ(r.text, QString::fromUtf8(c.text));
    }
    // A refusal converts to false when nothing was refused, so callers can test the result
    // directly.
    EXPECT_FALSE(schoolfees::ValidateEntry(in));

    student(QStringLiteral("0000000012"), 10);
    TdtmEscolar dm(nucleo());
    schoolfees::RegistrarMensalidade(dm, nucleo(), in, QStringLiteral("Marlune"), QStringLiteral("ANA"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbContas01")).toInt(), 10);
    // The audit text uses plain numbers: 350,50 is written as 350,5 and the typed month "03" as 3.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem where Operacao = ?"),
                    {QString::fromUtf8("Ins. Mensalidade - Aluno: 0000000012 Vlr.Mensal.: 350,5 Período: 3/2025 a 12/2025")})
                  .toInt(),
              1);
}

TEST_F(SchoolData, AuxiliaryRegistersRefuseDeletingWhatIsInUse)
{
    using R = TdtmEscolar::Register;
    TdtmEscolar dm(nucleo());
    // Periods refer to grades, so they are removed first. The shifts go too, and the codes used
    // below start from empty tables.
    sql(QStringLiteral("delete from tbEscolarPeriodoGrauEnsino"));
    sql(QStringLiteral("delete from tbEscolarGrauEnsino"));
    sql(QStringLiteral("delete from tbEscolarTurnoEnsino"));
    EXPECT_EQ(dm.NextShiftId(), 1);
    dm.SaveRegisterRow(R::Shift, {1, QStringLiteral("MANHÃ")}, QStringLiteral("Marlune"), QStringLiteral("ANA"));
    dm.SaveRegisterRow(R::Shift, {2, QStringLiteral("TARDE")}, QStringLiteral("Marlune"), QStringLiteral("ANA"));
    // An empty text means the row was deleted; a refusal returns the message to show instead of
    // throwing.
    EXPECT_EQ(dm.DeleteRegisterRow(R::Shift, 2, QStringLiteral("Marlune"), QStringLiteral("ANA")), QString());
    EXPECT_EQ(dm.NextShiftId(), 2);  // the highest code deleted is reused

    dm.SaveRegisterRow(R::Grade, {1, QStringLiteral("FUNDAMENTAL")}, {}, {});
    // The last two numbers are the first and last year of the period. From 6 to 5 runs backwards
    // and throws, while 1 to 5 on the next line is accepted.
    EXPECT_THROW(dm.SaveRegisterRow(R::Period, {1, QStringLiteral("ANOS INICIAIS"), 1, 6, 5}, {}, {}), std::invalid_argument);
    dm.SaveRegisterRow(R::Period, {1, QStringLiteral("ANOS INICIAIS"), 1, 1, 5}, {}, {});
    // a grade no student uses but with periods cannot go; without them it can
    EXPECT_EQ(dm.DeleteRegisterRow(R::Grade, 1, {}, {}), QStringLiteral("Existem dados associados a este Ensino, exclua-os primeiro."));
    // One student now uses both the shift and the period, which blocks the deletion of either.
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0000000001")}, {QStringLiteral("EscolarTurnoEnsino"), 1},
                                           {QStringLiteral("EscolarPeriodoGrauEnsino"), 1}});
    EXPECT_EQ(dm.DeleteRegisterRow(R::Shift, 1, {}, {}), QString::fromUtf8("Já existem Alunos neste Turno, exclua-os primeiro."));
    EXPECT_EQ(dm.DeleteRegisterRow(R::Period, 1, {}, {}), QString::fromUtf8("Já existem Alunos neste Periodo, exclua-os primeiro."));
    // Taking the period off the student frees that register alone. The period must then go before
    // the grade, since a grade with periods is refused.
    sql(QStringLiteral("update Clientes set EscolarPeriodoGrauEnsino = null"));
    EXPECT_EQ(dm.DeleteRegisterRow(R::Period, 1, {}, {}), QString());
    EXPECT_EQ(dm.DeleteRegisterRow(R::Grade, 1, {}, {}), QString());
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbEscolarGrauEnsino")).toInt(), 0);
    // The deletion was given the code 2 but is logged under the shift's name, so the name has to
    // be read before the row is gone.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem where Operacao = ?"), {QString::fromUtf8("Excluindo Turno: TARDE")}).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem where Operacao = ?"), {QString::fromUtf8("Ins./Edit. Turno: MANHÃ")}).toInt(), 1);
}

// SpreadSettlement is static and works on its arguments alone, so this test needs neither the
// fixture nor a database.
TEST(SchoolSettlementShares, InterestDiscountAndPaymentSpreadWithTheRemainderOnTheLast)
{
    const Money hundred = Money::fromUnits(100);
    // Picks one field out of all shares. The field is passed as a pointer to member, so the same
    // lambda serves interest, discount and payment.
    auto shares = [](const QList<TdtmEscolar::FeeShare>& s, Money TdtmEscolar::FeeShare::*field) {
        QList<Money> out;
        for (const auto& x : s)
            out << x.*field;
        return out;
    };
    // interest 10,00 over three fees
    auto s = TdtmEscolar::SpreadSettlement({hundred, hundred, hundred}, Money::fromUnits(10), {}, {}, Money::fromUnits(310));
    // 10,00 / 3 is rounded to 3,33; the last fee takes what is left, 10,00 - 6,66 = 3,34, so the
    // shares add up to the exact amount.
    EXPECT_EQ(shares(s, &TdtmEscolar::FeeShare::interest), (QList<Money>{Money::fromCents(333), Money::fromCents(333), Money::fromCents(334)}));
    // Each payment covers the fee plus its own interest: 103,33 + 103,33 + 103,34 = 310,00.
    EXPECT_EQ(shares(s, &TdtmEscolar::FeeShare::paid), (QList<Money>{Money::fromCents(10333), Money::fromCents(10333), Money::fromCents(10334)}));
    // two fees of 100,00 with a discount of 10 paid 190
    s = TdtmEscolar::SpreadSettlement({hundred, hundred}, {}, {}, Money::fromUnits(10), Money::fromUnits(190));
    EXPECT_EQ(shares(s, &TdtmEscolar::FeeShare::discount), (QList<Money>{Money::fromUnits(5), Money::fromUnits(5)}));
    // The discount is split by value, 5,00 each, and lowers what each fee needs to 95,00; together
    // they use up the 190,00.
    EXPECT_EQ(shares(s, &TdtmEscolar::FeeShare::paid), (QList<Money>{Money::fromUnits(95), Money::fromUnits(95)}));
    // 300,00 and 250,00 paid over three fees of 100,00
    s = TdtmEscolar::SpreadSettlement({hundred, hundred, hundred}, {}, {}, {}, Money::fromUnits(300));
    EXPECT_EQ(shares(s, &TdtmEscolar::FeeShare::paid), (QList<Money>{hundred, hundred, hundred}));
    s = TdtmEscolar::SpreadSettlement({hundred, hundred, hundred}, {}, {}, {}, Money::fromUnits(250));
    // A payment is not split in proportion. It fills the fees in order: 250,00 pays two in full
    // and leaves 50,00 for the third.
    EXPECT_EQ(shares(s, &TdtmEscolar::FeeShare::paid), (QList<Money>{hundred, hundred, Money::fromUnits(50)}));
    // an amount used up before the last fee leaves nothing to the others
    s = TdtmEscolar::SpreadSettlement({hundred, hundred, hundred}, {}, {}, {}, Money::fromUnits(150));
    EXPECT_EQ(shares(s, &TdtmEscolar::FeeShare::paid), (QList<Money>{hundred, Money::fromUnits(50), Money()}));
    // Without fees there is nothing to spread over, and the result is an empty list even though
    // 100,00 was paid.
    EXPECT_TRUE(TdtmEscolar::SpreadSettlement({}, {}, {}, {}, hundred).isEmpty());
}
