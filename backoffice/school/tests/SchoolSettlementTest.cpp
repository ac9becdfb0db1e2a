// Settling school fees: the preparation, the settle dialog's sums, the
// spread over the selected fees with their receipts, cash-book credits and
// audit rows, the paid-fee refusal and the reversal.

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/school/SchoolReceivables.h"
#include "backoffice/school/SchoolSettlement.h"
#include "backoffice/school/TdtmEscolar.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/Money.h"
#include "core/RowSet.h"
#include "schema/procedures/Procedures.h"

#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace {

// Takes school fees through the whole settlement and back, checking the tables after the steps.
// Fees are generated by the school data module, PrepareSettlement sums the selected rows, and the
// dialog checks the amounts typed against that sum. ApplySettlement is given no amounts: what
// Confirm accepted reaches it through the shared TdmFinanceiro object, so dialog and settlement
// must use the same one, in that order. The later tests run the same steps through the receivables
// list, whose rows follow a state object that the filter also changes.
QVariant m(Money v) { return QVariant::fromValue(v); }

} // namespace

class SchoolSettlement : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        schema::procedures::installCaller();
        // The due day matters here, because fees cannot be generated for a student who has none.
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0000000012"_s}, {u"Nomcli"_s, u"ANA ALUNA"_s}, {u"Nomfan"_s, u"JOSE PAI"_s},
                                  {u"EscolarDiaVencimentoMensal"_s, 10}});
        insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Nomfan"_s, u"ESCOLA"_s}, {u"Razsoc"_s, u"ESCOLA LTDA"_s}});
    }
    // Both years are the same, so m1 must not be greater than m2: a range that ends before it
    // starts is refused when the fees are generated.
    TdtmEscolar::FeeRange range(int m1, int m2, int year, Money value)
    {
        TdtmEscolar::FeeRange r;
        r.company = u"0001"_s;
        r.student = u"0000000012"_s;
        r.account = u"1.1"_s;
        r.note = u"MENSALIDADE"_s;
        r.monthlyValue = value;
        r.startMonth = m1;
        r.endMonth = m2;
        r.startYear = r.endYear = year;
        return r;
    }
    QStringList audits()
    {
        QStringList out;
        // The query has no order, so callers look for a text among the results and don't rely on
        // its position.
        for (const QSqlRecord& r : db::fetchAll(db(), u"select Operacao from tbLogSystem"_s))
            out << r.value(0).toString();
        return out;
    }
    int count(const QString& sql) { return value(sql).toInt(); }
    finance::Session session{u"Marlune"_s, u"ANA"_s, u"001"_s};
};

TEST_F(SchoolSettlement, TwoSelectedFeesAreSettledWithTheirCreditsAndReversedByF9)
{
    TdtmEscolar dm(nucleo());
    TdmFinanceiro fin(nucleo());
    // The returned code identifies the cash account. It is passed to Confirm and later expected in
    // each settled fee's Codpag.
    const QString account = fin.InsertCashAccount(u"0001"_s, QString(), u"CAIXA ESCOLA"_s, QDate(2025, 1, 1), Money(), true);
    dm.GenerateMonthlyFees(range(1, 2, 2025, Money::fromUnits(100)), u"Marlune"_s, u"ANA"_s);
    ASSERT_EQ(dm.OpenStudentAccounts(u"0000000012"_s), 2);
    // This is a copy of the list's rows, so the selection stays as it was when the list is opened
    // again further down.
    const QList<QSqlRecord> rows = dm.lstRecAluno().rows;

    school::SettleValues values;
    ASSERT_TRUE(school::PrepareSettlement(nucleo(), rows, values));
    EXPECT_EQ(values.principal, Money::fromUnits(200));
    school::SettleDialog dialog(nucleo(), dm, fin, session, values);
    dialog.Open(QDateTime(QDate(2025, 3, 1), QTime(9, 30)));
    // Open marks the settlement as cancelled and an accepted Confirm clears the mark, so a dialog
    // left without confirming counts as cancelled.
    EXPECT_TRUE(dm.SettlementCancelled);
    EXPECT_EQ(dialog.totalDue(), Money::fromUnits(200));
    // One cent above the total due is refused, while exactly 200,00 passes. The amount is typed
    // text with a decimal comma.
    EXPECT_FALSE(dialog.LeaveAmountPaid(u"200,01"_s));
    EXPECT_TRUE(responder->lastText().contains(u"SUPERIOR AO SALDO"_s));
    ASSERT_TRUE(dialog.LeaveAmountPaid(u"200,00"_s));
    // The account alone is not enough: the same account is accepted on the next line once the
    // second code is filled in.
    EXPECT_FALSE(dialog.Confirm(account, QString(), QString(), QString()));
    ASSERT_TRUE(dialog.Confirm(account, u"001"_s, u"doc 7"_s, u"pago no balcão"_s));
    EXPECT_FALSE(dm.SettlementCancelled);

    QList<int> printed;
    // The callback receives the id of each settled fee. Comparing the two lists checks that it
    // runs once per fee and in the order of the returned ids.
    const QList<int> settled = school::ApplySettlement(fin, session, rows, [&](int id) { printed << id; });
    ASSERT_EQ(settled.size(), 2);
    EXPECT_EQ(printed, settled);
    // The 200,00 covers both fees in full, 100,00 each, with status 1. The document typed as "doc
    // 7" is stored in capitals on both.
    const auto fees = db::fetchAll(db(), u"select Status, Vlrpag, Numdoc1, Codpag from tbContas01 order by Venc"_s);
    for (const QSqlRecord& f : fees) {
        EXPECT_EQ(f.value(0).toInt(), 1);
        EXPECT_EQ(Money::fromDb(f.value(1)), Money::fromUnits(100));
        EXPECT_EQ(f.value(2).toString(), u"DOC 7"_s);
        EXPECT_EQ(f.value(3).toString(), account);
    }
    // Sorting by Numlan gives the order of posting. Each fee has its own credit, described by
    // "MEN:", the fee month, the student and the note in capitals, and idxCR links the credit to
    // its fee.
    const auto credits = db::fetchAll(db(), u"select Descri, VlrCredito, idxCR, Codemp from tbMovCaixaEmpresa order by Numlan"_s);
    ASSERT_EQ(credits.size(), 2);
    EXPECT_EQ(credits[0].value(0).toString(), u"MEN:01/2025 - ANA ALUNA - PAGO NO BALCÃO"_s);
    EXPECT_EQ(credits[1].value(0).toString(), u"MEN:02/2025 - ANA ALUNA - PAGO NO BALCÃO"_s);
    EXPECT_EQ(Money::fromDb(credits[0].value(1)), Money::fromUnits(100));
    EXPECT_EQ(credits[0].value(2).toInt(), settled[0]);
    EXPECT_EQ(credits[0].value(3).toString(), u"0001"_s);
    EXPECT_TRUE(audits().contains(u"Baixando Mensalidade - MEN:01/2025 - ANA ALUNA"_s));
    EXPECT_TRUE(audits().contains(u"Baixando Mensalidade - MEN:02/2025 - ANA ALUNA"_s));

    // a paid fee in the selection stops the settlement before anything is written
    dm.OpenStudentAccounts(u"0000000012"_s);
    // Emptying the responder lets the count below cover this refusal alone.
    responder->clear();
    // The preparation judges the records it is handed, so the list had to be reopened first: the
    // older copy in rows still shows both fees as open.
    EXPECT_FALSE(school::PrepareSettlement(nucleo(), dm.lstRecAluno().rows, values));
    ASSERT_EQ(responder->shown().size(), 2);
    EXPECT_TRUE(responder->shown().first().text.startsWith(u"MENSALIDADE JÁ PAGA!!!\r\nMENSAL.: 1/2025 Aluno: ANA ALUNA"_s));
    // The cash book still holds the two earlier credits, so the refused selection has posted
    // nothing.
    EXPECT_EQ(count(u"select count(*) from tbMovCaixaEmpresa"_s), 2);

    // F9 undoes both receipts with their counter entries
    responder->yes().yes();
    // The pointer refers to a row of the list, so it is taken after the last reopening and used
    // before the next one.
    const QSqlRecord* current = dm.lstRecAluno().row();
    EXPECT_EQ(school::ReverseReceipts(fin, session, current, dm.lstRecAluno().rows), 2);
    EXPECT_EQ(count(u"select count(*) from tbContas01 where Status = 0 and (Vlrpag is null or Vlrpag = 0)"_s), 2);
    // A reversal keeps the original credits and adds debits. By Numlan, rows 0 and 1 are the
    // credits and rows 2 and 3 the counter entries, so book[2] undoes the January receipt with the
    // same text behind "Est.:".
    const auto book = db::fetchAll(db(), u"select Descri, VlrDebito, Estornado from tbMovCaixaEmpresa order by Numlan"_s);
    ASSERT_EQ(book.size(), 4);
    EXPECT_EQ(book[2].value(0).toString(), u"Est.:MEN:01/2025 - ANA ALUNA - PAGO NO BALCÃO"_s);
    EXPECT_EQ(Money::fromDb(book[2].value(1)), Money::fromUnits(100));
    EXPECT_TRUE(audits().contains(u"Estonando Mensalidade - MEN:02/2025 - ANA ALUNA"_s));

    // nothing received: F9 is refused
    dm.OpenStudentAccounts(u"0000000012"_s);
    responder->clear();
    // The list has been read again, so its rows show nothing received; the call then returns 0 and
    // explains why.
    EXPECT_EQ(school::ReverseReceipts(fin, session, dm.lstRecAluno().row(), dm.lstRecAluno().rows), 0);
    EXPECT_TRUE(responder->lastText().contains(u"NÃO EXISTE VALOR A SER ESTORNADO."_s));
}

TEST_F(SchoolSettlement, TheDialogSumsInterestAndFineFromTheDaysLate)
{
    // The rates are 3 % interest a month and a 2 % fine. On 300,00 the month's interest is 9,00,
    // which over 30 days makes 0,30 a day.
    setParameter(u"WJXTaxaPadraoparaRecebimentos"_s, m(Money::fromUnits(3)));
    setParameter(u"WJXTaxaMultaParaRecebimentos"_s, m(Money::fromUnits(2)));
    const QDate today(2025, 6, 20);
    struct Case {
        int daysLate;
        Money daily, interest, fine, total;
    };
    // Ten days late cost 10 x 0,30 = 3,00 interest plus a fine of 2 % = 6,00, so 309,00 are due.
    // With no day late the daily rate is still shown as 0,30, but interest and fine are zero and
    // the total stays at 300,00.
    for (const Case& c : {Case{10, Money::fromCents(30), Money::fromUnits(3), Money::fromUnits(6), Money::fromUnits(309)},
                          Case{0, Money::fromCents(30), Money(), Money(), Money::fromUnits(300)}}) {
        // the fee as the late-charge refresh leaves it
        const Money interest = Money::fromCents(30) * c.daysLate;
        // The fine is a single charge that doesn't grow with the days, unlike the interest above.
        const Money fine = c.daysLate > 0 ? Money::fromUnits(6) : Money();
        // The preparation needs no stored fee, only a record with these fields. ValorLiq includes
        // the charges, 309,00 in the late case, while Saldo stays at the bare 300,00. Names and
        // values are paired by position.
        const QSqlRecord fee = recordOf({u"idxcr1"_s, u"Valor"_s, u"VlrpagTot"_s, u"TotJuros"_s, u"Protesto"_s, u"Desconto"_s, u"ValorLiq"_s,
                                         u"Saldo"_s, u"venc"_s, u"stcf"_s, u"DiasAtrazo"_s, u"Mensalidade"_s},
                                        {1, m(Money::fromUnits(300)), m(Money()), m(interest), m(fine), m(Money()),
                                         m(Money::fromUnits(300) + interest + fine), m(Money::fromUnits(300)), today.addDays(-c.daysLate), 0,
                                         c.daysLate, u"6/2025"_s});
        school::SettleValues values;
        ASSERT_TRUE(school::PrepareSettlement(nucleo(), {fee}, values));
        // New modules for each case keep the amounts of the first from reaching the second.
        TdtmEscolar dm(nucleo());
        TdmFinanceiro fin(nucleo());
        school::SettleDialog dialog(nucleo(), dm, fin, session, values);
        dialog.Open(QDateTime(today, QTime(15, 0)));
        EXPECT_EQ(dialog.DaysText(), QString::number(c.daysLate));
        EXPECT_EQ(dialog.dailyInterest(), c.daily) << c.daysLate;
        EXPECT_EQ(dialog.totalInterest(), c.interest) << c.daysLate;
        EXPECT_EQ(dialog.fine(), c.fine) << c.daysLate;
        EXPECT_EQ(dialog.totalDue(), c.total) << c.daysLate;
        // Entering the amount field proposes the whole sum due, charges included.
        EXPECT_EQ(dialog.EnterAmountPaid(), c.total.format(u"0.00"));
    }
}

TEST_F(SchoolSettlement, ADiscountIsSpreadByValueAndASmallPaymentStaysOnTheFirstFee)
{
    TdtmEscolar dm(nucleo());
    TdmFinanceiro fin(nucleo());
    const QString account = fin.InsertCashAccount(u"0001"_s, QString(), u"CAIXA ESCOLA"_s, QDate(2025, 1, 1), Money(), true);
    dm.GenerateMonthlyFees(range(1, 3, 2025, Money::fromUnits(100)), u"Marlune"_s, u"ANA"_s);
    dm.OpenStudentAccounts(u"0000000012"_s);
    // The list comes in order of due date, so this takes January and February and leaves March for
    // the part payment below.
    const QList<QSqlRecord> two = dm.lstRecAluno().rows.mid(0, 2);

    school::SettleValues values;
    ASSERT_TRUE(school::PrepareSettlement(nucleo(), two, values));
    school::SettleDialog dialog(nucleo(), dm, fin, session, values);
    dialog.Open(QDateTime(QDate(2025, 1, 5), QTime(8, 0)));
    // The discount has to be entered before the amount: it lowers the sum due from 200,00 to
    // 190,00, which the next line then pays in full.
    dialog.LeaveDiscount(u"10,00"_s);
    ASSERT_TRUE(dialog.LeaveAmountPaid(u"190,00"_s));
    ASSERT_TRUE(dialog.Confirm(account, u"001"_s, QString(), QString()));
    // The discount is kept as a share of the principal: 10,00 / 200,00 = 5/100.
    EXPECT_EQ(fin.EnsureSchoolPayment().GetDiscountRatio(), Money::fromRatio(5, 100));
    ASSERT_EQ(school::ApplySettlement(fin, session, two).size(), 2);
    const auto fees = db::fetchAll(db(), u"select Desconto, Vlrpag, Status from tbContas01 order by Venc"_s);
    // The 5 % takes 5,00 off each fee and leaves 95,00 to pay. Both count as settled, since
    // discount and receipt together cover the 100,00.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Money::fromDb(fees[i].value(0)), Money::fromUnits(5));
        EXPECT_EQ(Money::fromDb(fees[i].value(1)), Money::fromUnits(95));
        EXPECT_EQ(fees[i].value(2).toInt(), 1);
    }

    // 60,00 over the third fee and nothing else: a part payment
    dm.OpenStudentAccounts(u"0000000012"_s);
    const QList<QSqlRecord> third = dm.lstRecAluno().rows.mid(2, 1);
    ASSERT_TRUE(school::PrepareSettlement(nucleo(), third, values));
    dialog.Open(QDateTime(QDate(2025, 1, 5), QTime(8, 0)));
    ASSERT_TRUE(dialog.LeaveAmountPaid(u"60"_s));
    ASSERT_TRUE(dialog.Confirm(account, u"001"_s, QString(), QString()));
    ASSERT_EQ(school::ApplySettlement(fin, session, third).size(), 1);
    // 60,00 of 100,00 leaves the fee open with status 0, though the amount is recorded on it. A
    // part payment is also posted to the cash book, which makes 2 + 1 = 3 credits.
    EXPECT_EQ(Money::fromDb(value(u"select Vlrpag from tbContas01 where NumParc = '03'"_s)), Money::fromUnits(60));
    EXPECT_EQ(value(u"select Status from tbContas01 where NumParc = '03'"_s).toInt(), 0);
    EXPECT_EQ(count(u"select count(*) from tbMovCaixaEmpresa"_s), 3);
}

// The school list's filter (F6) and its title orders, through the list's
// rules: the fee month sorts as its text ("1/2025" before "10/2024"), the
// due date then the fee month for "Venc."; the student, the document and
// the school's account range ("000000" as the first account leaves the
// condition out).
TEST_F(SchoolSettlement, TheSchoolFilterAndTheFeeMonthOrder)
{
    // The payment form has to exist before the fees are generated, because their titles take it at
    // that moment and the list leaves out titles without one.
    insertRow(u"Operac"_s, {{u"Codope"_s, u"007"_s}, {u"Descri"_s, u"A PRAZO"_s}});
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0000000013"_s}, {u"Nomcli"_s, u"BRUNO ALUNO"_s}, {u"EscolarDiaVencimentoMensal"_s, 10}});
    TdtmEscolar dm(nucleo());
    TdmFinanceiro fin(nucleo());
    dm.GenerateMonthlyFees(range(10, 10, 2024, Money::fromUnits(100)), u"Marlune"_s, u"ANA"_s);
    dm.GenerateMonthlyFees(range(1, 1, 2025, Money::fromUnits(100)), u"Marlune"_s, u"ANA"_s);
    // Bruno's single fee, for February, lets the student and document cases be told apart from
    // Ana's two by the month alone.
    TdtmEscolar::FeeRange bruno = range(2, 2, 2025, Money::fromUnits(90));
    bruno.student = u"0000000013"_s;
    dm.GenerateMonthlyFees(bruno, u"Marlune"_s, u"ANA"_s);
    // Bruno's title as one that came in a sale's batch
    const QString brunoBatch = u"0000000077"_s;
    sql(u"update tbContas01 set Numlote = ? where Codcli = '0000000013'"_s, {brunoBatch});

    school::SchoolReceivablesList list(nucleo(), dm, fin, session);
    // Opening on a date limits the list to that month, so January alone appears although three
    // fees are stored.
    list.Open(QDate(2025, 1, 15));
    // Joins the listed fee months in the order of the rows, so one comparison checks both which
    // fees are listed and how they are sorted.
    auto months = [&] {
        QStringList out;
        for (const QSqlRecord& r : list.rows().rows)
            out << r.value(u"Mensalidade"_s).toString();
        return out.join(u' ').toStdString();
    };
    EXPECT_EQ(months(), "1/2025");

    using Boxes = school::SchoolReceivablesFilter::Boxes;
    using Values = school::SchoolReceivablesFilter::Values;
    // The period and account range are as wide as possible, so the cases differ only in the box
    // ticked and the value it uses.
    const Values whole{u"01/01/1900"_s, u"31/12/2050"_s, {}, {}, {}, {}, u"000000"_s, u"999999"_s};
    // FilterOn tells whether a box is ticked, not whether the result got smaller: with CONTA from
    // "000000" it is on, yet all three fees remain, and the upper limit of "500000" has no effect
    // either.
    struct Case {
        const char* what;
        Boxes boxes;
        Values values;
        std::string months;
        bool filterOn;
    } cases[] = {
        {"every box cleared", {}, whole, "10/2024 1/2025 2/2025", false},
        {"the student", {.student = true}, [&] { Values v = whole; v.student = u"BRUNO"_s; return v; }(), "2/2025", true},
        {"the document", {.document = true}, [&] { Values v = whole; v.document = brunoBatch; return v; }(), "2/2025", true},
        {"CONTA from 000000", {.account = true}, [&] { Values v = whole; v.accountTo = u"500000"_s; return v; }(), "10/2024 1/2025 2/2025", true},
        {"CONTA narrowed", {.account = true}, [&] { Values v = whole; v.accountFrom = u"100000"_s; v.accountTo = u"200000"_s; return v; }(), "",
         true},
        {"received only", {.settled = true}, whole, "", true},
    };
    for (const Case& c : cases) {
        // Each filter works on the list's own state. Apply changes that state, and the rows follow
        // once the list is queried again.
        school::SchoolReceivablesFilter filter(nucleo(), fin, list.state());
        filter.OpenLists();
        ASSERT_TRUE(filter.Apply(c.boxes, c.values)) << c.what;
        EXPECT_EQ(list.state().FilterOn, c.filterOn) << c.what;
        list.Ativa_Consulta_ContaReceber();
        EXPECT_EQ(months(), c.months) << c.what;
    }

    school::SchoolReceivablesFilter filter(nucleo(), fin, list.state());
    filter.OpenLists();
    // Applying with no box ticked removes the last case's condition, so the sorting below sees all
    // three fees.
    ASSERT_TRUE(filter.Apply({}, whole));
    // the fee month as text; "Venc.": the due date first
    list.Ordena_Lista(school::ColMonth);
    // Compared as text, "1/2025" precedes "10/2024" because the slash sorts before the digit 0;
    // "2/2025" comes last.
    EXPECT_EQ(months(), "1/2025 10/2024 2/2025");
    list.Ordena_Lista(3);
    EXPECT_EQ(months(), "1/2025 10/2024 2/2025");
    list.Ordena_Lista(school::ColDue);
    // By due date the order is that of the calendar: 10 October 2024, 10 January 2025, 10 February
    // 2025.
    EXPECT_EQ(months(), "10/2024 1/2025 2/2025");

    // a period that is not a date is refused and changes nothing
    Values bad = whole;
    // Neither the day nor the month exists. The filter was left off by the previous Apply, so its
    // still being off shows that the refused call didn't touch the state.
    bad.periodEnd = u"32/13/2025"_s;
    EXPECT_FALSE(filter.Apply({.dueDate = true}, bad));
    EXPECT_EQ(responder->lastText(), u"Data Inválida!!!"_s);
    EXPECT_FALSE(list.state().FilterOn);
}

TEST_F(SchoolSettlement, TheReceivablesListShowsTheMonthsFeesAndSettlesThem)
{
    TdtmEscolar dm(nucleo());
    TdmFinanceiro fin(nucleo());
    const QString account = fin.InsertCashAccount(u"0001"_s, QString(), u"CAIXA ESCOLA"_s, QDate(2025, 1, 1), Money(), true);
    // the fees' titles take the payment form "a prazo"; a title without one is never listed
    insertRow(u"Operac"_s, {{u"Codope"_s, u"007"_s}, {u"Descri"_s, u"A PRAZO"_s}});
    const QDate today = QDate::currentDate();
    // The list is opened on the real date, so the student's due day follows it and the first fee
    // falls due around the day of the run.
    sql(u"update Clientes set EscolarDiaVencimentoMensal = ?"_s, {today.day()});
    // Month and year are both taken from this date, since in December the next month belongs to
    // the following year.
    const QDate next = today.addMonths(1);
    TdtmEscolar::FeeRange r = range(today.month(), today.month(), today.year(), Money::fromUnits(100));
    dm.GenerateMonthlyFees(r, u"Marlune"_s, u"ANA"_s);
    r.startMonth = r.endMonth = next.month();
    r.startYear = r.endYear = next.year();
    dm.GenerateMonthlyFees(r, u"Marlune"_s, u"ANA"_s);

    school::SchoolReceivablesList list(nucleo(), dm, fin, session);
    list.Open(today);
    // Two fees exist, but the list opens on the current month, so next month's fee is not shown.
    ASSERT_EQ(list.rows().count(), 1);
    EXPECT_EQ(list.rows().rows[0].value(u"Mensalidade"_s).toString(), TdtmEscolar::MonthText(today));
    EXPECT_EQ(list.rows().rows[0].value(u"nmResponsavel"_s).toString(), u"JOSE PAI"_s);
    EXPECT_TRUE(list.CurrentHasBalance());

    // The selection is given as positions in the list's rows, not as fee ids.
    ASSERT_TRUE(list.PrepareSettlement({0}));
    // No values are handed to this dialog, so the list's PrepareSettlement has to run first to
    // supply them.
    school::SettleDialog dialog(nucleo(), dm, fin, session);
    dialog.Open(QDateTime::currentDateTime());
    ASSERT_TRUE(dialog.LeaveAmountPaid(u"100"_s));
    ASSERT_TRUE(dialog.Confirm(account, u"001"_s, QString(), QString()));
    EXPECT_EQ(list.ApplySettlement({0}).size(), 1);
    ASSERT_EQ(list.rows().count(), 1);
    // The row already shows the fee as settled without a new query here: the list reloads itself
    // after applying the settlement.
    EXPECT_NE(list.rows().rows[0].value(u"stcf"_s).toInt(), 0);
    // a settled fee cannot be deleted before its receipt is reversed
    EXPECT_FALSE(list.DeleteCurrent());

    // every box cleared: both months, of any company
    list.state().PeriodStart = QDate(1900, 1, 1);
    // The state can also be changed directly, without the filter. The rows stay as they are until
    // the query below runs.
    list.state().PeriodEnd = QDate(2050, 12, 31);
    list.state().CompanyCode.clear();
    list.Ativa_Consulta_ContaReceber();
    EXPECT_EQ(list.rows().count(), 2);
    // The second row is next month's fee, which is still open and can therefore be deleted once
    // the question is answered with yes.
    list.setCurrent(1);
    responder->yes();
    EXPECT_TRUE(list.DeleteCurrent());
    EXPECT_EQ(list.rows().count(), 1);
    // One audit row for two delete calls: the refused deletion of the settled fee has left no
    // trace in the log.
    EXPECT_EQ(audits().filter(u"Excl. Mensalidade - Título: "_s).size(), 1);
}
