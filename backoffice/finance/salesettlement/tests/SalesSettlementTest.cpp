// The settlement of a period's sales by payment type: card instalments
// owed by the card administrator net of its fee, a store-credit sale as one
// title with its instalments, the billed marks, the agreement confirmation
// of the selected rows only, a cash sale.

#include "backoffice/finance/payables/IcmsNotifications.h"
#include "backoffice/finance/salesettlement/AgreementBilling.h"
#include "backoffice/finance/salesettlement/SalesSettlement.h"
#include "backoffice/testing/RecordingPageOutput.h"
#include "core/RowSet.h"
#include "backoffice/finance/tests/FinanceFixture.h"

using namespace Qt::StringLiterals;

// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads must stay in the
// namespace of their type, here the global one. With them a failed comparison prints readable
// text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Prints all four decimals, so that a difference such as 1111.1110 against 1111.1100 stays visible
// in a failure message.
inline void PrintTo(const Money& m, std::ostream* os) { *os << m.toDecimalString(4).toStdString(); }

// Every test starts from the same master data and adds its own sales. A sale is a Notven row from
// sale() plus its instalments from plan(); the two share number, day and store, so both calls must
// be given the same number and day.
class SalesSettlementTest : public FinanceTest {
protected:
    // A fatal assertion in the base SetUp only leaves that function. Without the HasFatalFailure
    // check the inserts below would run on a fixture that was not set up.
    void SetUp() override
    {
        FinanceTest::SetUp();
        if (HasFatalFailure())
            return;
        // The card screen opens on "00" + this parameter, "00" + "01" = "0001", which is the
        // company inserted next. The sales are stored under Codloj 01, so the company code, this
        // parameter and the store code have to change together.
        setParameter(u"idEstoqueAcabado"_s, u"01"_s);
        insertRow(u"Empresas"_s, {{u"codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"ALFA COMERCIO"_s}, {u"Nomfan"_s, u"ALFA"_s}});
        // A payment form reaches its kind through Operac.CODTIP: form 020 points to CA, which has
        // TipCart set, 010 to CR with TipCred, 050 to CV with TipConv. DI, used by form 061, has
        // none of these flags set.
        insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"CA"_s}, {u"TipCart"_s, 1}});
        insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"CR"_s}, {u"TipCred"_s, 1}});
        insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"CV"_s}, {u"TipConv"_s, 1}});
        insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"DI"_s}, {u"TipCred"_s, 0}});
        // The only form here with a fee, a debtor code and an account. The card test expects all
        // three on its titles: 3 % of 100 gives a discount of 3 and a net of 97, VISA01 owes it,
        // and the account is 000101.
        insertRow(u"Operac"_s, {{u"Codope"_s, u"020"_s}, {u"Descri"_s, u"CARTAO VISA"_s}, {u"CODTIP"_s, u"CA"_s}, {u"PERCEN"_s, m(units(3))},
                                {u"CODCRE"_s, u"VISA01"_s}, {u"IDCONTA"_s, u"000101"_s}});
        insertRow(u"Operac"_s, {{u"Codope"_s, u"010"_s}, {u"Descri"_s, u"CREDIARIO"_s}, {u"CODTIP"_s, u"CR"_s}});
        insertRow(u"Operac"_s, {{u"Codope"_s, u"050"_s}, {u"Descri"_s, u"CONVENIO"_s}, {u"CODTIP"_s, u"CV"_s}});
        insertRow(u"Operac"_s, {{u"Codope"_s, u"061"_s}, {u"Descri"_s, u"DINHEIRO LOJA"_s}, {u"CODTIP"_s, u"DI"_s}});
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"C1"_s}, {u"Nomcli"_s, u"MARIA"_s}});
    }

    // The defaults describe a sale that can be billed: not cancelled, coupon 1, customer C1. Qt
    // turns the null QTime into midnight when the date is valid, so Dtanfi holds the start of the
    // day.
    void sale(const QString& number, const QDate& day, int cancelled = 0, int coupon = 1, const QString& customer = u"C1"_s)
    {
        insertRow(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, QDateTime(day, QTime())}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                                {u"Cancelado"_s, cancelled}, {u"Cupom"_s, coupon}, {u"Codcli"_s, customer}, {u"Codven"_s, u"7"_s}});
    }
    // Adds one instalment, still unbilled (Faturado 0). CONVCONFIRMADO is not set here; the
    // agreement billing test sets it itself. For a sale to another customer pass that customer
    // here too, because the default is C1 whatever sale() was given.
    void plan(const QString& number, const QDate& day, const QString& form, const QString& part, Money value, const QDate& due,
              const QString& customer = u"C1"_s)
    {
        insertRow(u"tbContasReceber"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, QDateTime(day, QTime())}, {u"Codloj"_s, u"01"_s}, {u"codope"_s, form},
                                         {u"numparc"_s, part}, {u"valparc"_s, m(value)}, {u"dtavct"_s, QDateTime(due, QTime())},
                                         {u"Codcli"_s, customer}, {u"numdoc"_s, number}, {u"Faturado"_s, 0}});
    }
    // Builds a new screen with nothing listed, so a test has to call List before Confirm. The
    // screen keeps references to the fixture's nucleo and finance module and must not outlive the
    // test.
    salesettlement::SalesSettlement screen(salesettlement::Kind k)
    {
        return salesettlement::SalesSettlement(nucleo(), fin(), {u"Marlune"_s, u"ADMIN"_s, u"000"_s}, k);
    }
    // Reads what was billed from the database and not from the screen, whose rows are replaced by
    // the new listing after Confirm. The inner join drops an instalment without a title, so the
    // size checks also prove that each one has its title.
    QList<QSqlRecord> instalments()
    {
        // The tests read these columns by position, since Codcli occurs twice: 0 to 6 belong to
        // the instalment, 7 to 12 to its title (7 qtdParc, 8 Vlrtit, 9 Vlrdes, 10 Vlrtot, 12
        // PlanoConta). Add new columns at the end only. The order by idxcr1 is what lets r.at(i)
        // stand for the i-th instalment.
        return db::fetchAll(db(), u"SELECT i.Numtit, i.Codcli, i.Codcre, i.NumParc, i.Venc, i.Valor, i.Codemp, t.qtdParc, t.Vlrtit, t.Vlrdes, "
                                  "t.Vlrtot, t.Codcli, t.PlanoConta FROM tbContas01 i JOIN tbContas00 t ON (t.idxcr0 = i.idxcr0) "
                                  "ORDER BY i.idxcr1"_s);
    }
};

// Each card instalment becomes a title of its own, unlike store credit, where the sale is one
// title. Three times 100 at 3 % gives 300 gross, 9 discount and 291 net.
TEST_F(SalesSettlementTest, ACardSaleInThreeInstalmentsIsOwedByTheAdministratorNetOfItsFee)
{
    const QDate day(2025, 3, 10);
    sale(u"000100"_s, day);
    for (int i = 1; i <= 3; ++i)
        plan(u"000100"_s, day, u"020"_s, QString::number(i), units(100), day.addMonths(i));
    // a cancelled sale, and one in another month, are not listed
    sale(u"000101"_s, day, 1);
    // The amounts 50 and 70 of the two unwanted sales would show up in the totals: gross would be
    // 350 or 370 in place of 300.
    plan(u"000101"_s, day, u"020"_s, u"1"_s, units(50), day.addMonths(1));
    // The first day after the listed period, which tests its upper bound.
    sale(u"000102"_s, QDate(2025, 4, 1));
    plan(u"000102"_s, QDate(2025, 4, 1), u"020"_s, u"1"_s, units(70), QDate(2025, 5, 1));

    auto s = screen(salesettlement::Kind::Card);
    EXPECT_EQ(s.OpeningCompany(), u"0001"_s);
    // without a company the card screen refuses to list
    EXPECT_FALSE(s.List(QString(), QDate(2025, 3, 1), QDate(2025, 3, 31)));
    // List also returns false when it finds no rows, so only the text tells the refusal from an
    // empty period.
    EXPECT_EQ(responder->lastText(), u"Você precisa Selecionar uma Empresa!"_s);
    ASSERT_TRUE(s.List(u"0001"_s, QDate(2025, 3, 1), QDate(2025, 3, 31)));
    ASSERT_EQ(s.rows().size(), 3);
    EXPECT_EQ(s.totals().gross, units(300));
    EXPECT_EQ(s.totals().discount, units(9));
    EXPECT_EQ(s.totals().net, units(291));
    EXPECT_TRUE(s.confirmEnabled());

    // No leaves everything unbilled and the button off
    responder->no();
    // A No switches the button off but keeps the listed rows: the second Confirm below bills them
    // without another List. The enabled flag is therefore for the caller's button and does not
    // stop Confirm itself.
    EXPECT_FALSE(s.Confirm());
    EXPECT_FALSE(s.confirmEnabled());
    EXPECT_EQ(count(u"tbContas00"_s), 0);

    responder->yes();
    EXPECT_TRUE(s.Confirm());
    const QList<QSqlRecord> r = instalments();
    ASSERT_EQ(r.size(), 3);
    QStringList titles;
    for (int i = 0; i < 3; ++i) {
        titles << r.at(i).value(0).toString();
        // The debtor is the administrator's code from the payment form, not the customer C1 who
        // bought.
        EXPECT_EQ(r.at(i).value(1).toString(), u"VISA01"_s);
        EXPECT_EQ(r.at(i).value(2).toString(), u"VISA01"_s);
        // Card instalments keep the number the sale gave them, without a leading zero; store
        // credit and cash write "01".
        EXPECT_EQ(r.at(i).value(3).toString(), QString::number(i + 1));
        EXPECT_EQ(db::toDate(r.at(i).value(4)), day.addMonths(i + 1));
        EXPECT_EQ(Money::fromDb(r.at(i).value(5)), units(97));
        EXPECT_EQ(r.at(i).value(6).toString(), u"0001"_s);
        // One instalment per title, even for part 2 of 3, because each part has its own title.
        EXPECT_EQ(r.at(i).value(7).toInt(), 1);
        // The title keeps gross 100, discount 3 and net 97 apart, while the instalment above
        // carries only the net.
        EXPECT_EQ(Money::fromDb(r.at(i).value(8)), units(100));
        EXPECT_EQ(Money::fromDb(r.at(i).value(9)), units(3));
        EXPECT_EQ(Money::fromDb(r.at(i).value(10)), units(97));
        EXPECT_EQ(r.at(i).value(12).toString(), u"000101"_s);
    }
    // After the duplicates are removed three numbers must remain, so no two titles share one.
    titles.removeDuplicates();
    EXPECT_EQ(titles.size(), 3);
    // the listed instalments only are marked billed; the cancelled sale's is not
    EXPECT_EQ(count(u"tbContasReceber"_s, u"Faturado = 1"_s), 3);
    // The pattern checks only the start of the audit line: the operation, the company and the
    // first day as dd/MM/yyyy. What follows may change without breaking this test.
    EXPECT_EQ(count(u"tbLogSystem"_s, u"Operacao LIKE 'Realizando operacao de Faturamento de Cartões - Emp.: 0001; 01/03/2025%'"_s), 1);
    // the new listing finds nothing left
    EXPECT_EQ(responder->lastText(), u"Não Existem Vendas a serem Faturadas Neste Período"_s);
    EXPECT_TRUE(s.rows().isEmpty());
}

TEST_F(SalesSettlementTest, AStoreCreditSaleBecomesOneTitleWithItsInstalments)
{
    const QDate day(2025, 3, 10);
    sale(u"000200"_s, day);
    // The first part differs from the others, so a title total taken as three times the first
    // instalment (120) could not pass for the real sum of 100.
    plan(u"000200"_s, day, u"010"_s, u"1"_s, units(40), QDate(2025, 4, 10));
    plan(u"000200"_s, day, u"010"_s, u"2"_s, units(30), QDate(2025, 5, 10));
    plan(u"000200"_s, day, u"010"_s, u"3"_s, units(30), QDate(2025, 6, 10));
    auto s = screen(salesettlement::Kind::StoreCredit);
    EXPECT_TRUE(s.OpeningCompany().isEmpty());
    // no company lists nothing
    EXPECT_FALSE(s.List(QString(), QDate(2025, 3, 1), QDate(2025, 3, 31)));
    ASSERT_TRUE(s.List(u"0001"_s, QDate(2025, 3, 1), QDate(2025, 3, 31)));
    ASSERT_EQ(s.rows().size(), 3);
    responder->yes();
    ASSERT_TRUE(s.Confirm());
    const QList<QSqlRecord> r = instalments();
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(count(u"tbContas00"_s), 1);
    for (int i = 0; i < 3; ++i) {
        // The plan stored "1", "2" and "3"; billing writes them with two digits. Building the
        // expected text with a fixed "0" works only up to part 9.
        EXPECT_EQ(r.at(i).value(3).toString(), QStringLiteral("0%1").arg(i + 1));
        EXPECT_EQ(r.at(i).value(1).toString(), u"C1"_s);
        // The customer owes this title directly, so Codcre stays empty, where a card title has the
        // administrator in both columns.
        EXPECT_TRUE(r.at(i).value(2).toString().isEmpty());
    }
    EXPECT_EQ(db::toDate(r.at(2).value(4)), QDate(2025, 6, 10));
    EXPECT_EQ(Money::fromDb(r.at(0).value(5)), units(40));
    // the title is the whole sale: its three instalments and their sums
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.at(i).value(7).toInt(), 3);
        EXPECT_EQ(Money::fromDb(r.at(i).value(8)), units(100));
        EXPECT_EQ(Money::fromDb(r.at(i).value(10)), units(100));
    }
    EXPECT_EQ(count(u"tbContasReceber"_s, u"Faturado = 1"_s), 3);
    EXPECT_EQ(responder->lastText(), u"Não Existem Vendas a serem Faturadas para este cliente neste período"_s);
}

TEST_F(SalesSettlementTest, AgreementRowsSelectedAreConfirmedAndCashSalesBilled)
{
    const QDate day(2025, 3, 10);
    sale(u"000300"_s, day);
    plan(u"000300"_s, day, u"050"_s, u"1"_s, units(80), QDate(2025, 4, 10));
    sale(u"000301"_s, day);
    plan(u"000301"_s, day, u"050"_s, u"1"_s, units(20), QDate(2025, 4, 10));
    auto a = screen(salesettlement::Kind::Agreement);
    // The same day at both ends must still find that day's sales.
    ASSERT_TRUE(a.List(u"0001"_s, day, day));
    ASSERT_EQ(a.rows().size(), 2);
    EXPECT_EQ(a.totals().gross, units(100));
    EXPECT_EQ(a.totals().discount, Money());
    responder->yes();
    // The selection holds zero-based positions in rows(), not sale numbers: 1 is the second listed
    // row, sale 000301. The two counts below prove that exactly one instalment was confirmed and
    // that it was this one.
    ASSERT_TRUE(a.Confirm({1}));
    EXPECT_EQ(count(u"tbContasReceber"_s, u"CONVCONFIRMADO = 1"_s), 1);
    EXPECT_EQ(count(u"tbContasReceber"_s, u"CONVCONFIRMADO = 1 AND Numnfi = '000301'"_s), 1);
    // Confirmed instalments leave the listing although they are not billed yet, so only sale
    // 000300 remains.
    ASSERT_EQ(a.rows().size(), 1);
    EXPECT_EQ(count(u"tbContas00"_s), 0);

    // cash: the payment line less its change, one title due on the sale day
    sale(u"000400"_s, day);
    // A cash sale has no instalment plan; its amount comes from the payment line, 120 paid less 20
    // change = 100. The agreement sales of the same day have no such line and so stay out of the
    // cash listing.
    insertRow(u"Notven3"_s, {{u"Numnfi"_s, u"000400"_s}, {u"Dtanfi"_s, QDateTime(day, QTime())}, {u"Codloj"_s, u"01"_s}, {u"Codope"_s, u"061"_s},
                             {u"Vlrpag"_s, m(units(120))}, {u"Troco"_s, m(units(20))}, {u"Codcli"_s, u"C1"_s}});
    auto c = screen(salesettlement::Kind::Cash);
    ASSERT_TRUE(c.List(u"0001"_s, day, day));
    ASSERT_EQ(c.rows().size(), 1);
    EXPECT_EQ(c.totals().net, units(100));
    responder->yes();
    ASSERT_TRUE(c.Confirm());
    const QList<QSqlRecord> r = instalments();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.at(0).value(3).toString(), u"01"_s);
    // sale() stores the seller as 7, and the title is expected to carry that code with three
    // digits.
    EXPECT_EQ(r.at(0).value(2).toString(), u"007"_s);
    EXPECT_EQ(db::toDate(r.at(0).value(4)), day);
    EXPECT_EQ(Money::fromDb(r.at(0).value(5)), units(100));
    // With no instalment row to mark, the billed mark of a cash sale goes on the sale itself.
    EXPECT_EQ(count(u"Notven"_s, u"Faturado = 1 AND Numnfi = '000400'"_s), 1);
}

// ------------------------------------------------------------------ agreement billing

TEST(AgreementBillingDueDate, FollowsTheClosingDeliveryAndDueSettings)
{
    struct Case {
        QDate today;
        int closing, due;
        bool afterClosing, afterDelivery;
        QDate expected;
    };
    // The month starts at today's and moves on by one if today is past the closing day, by one
    // more if Aposfec is set and by another if Aposent is set. On 20 December with closing day 10
    // and both flags that makes three steps: January, February, March 2026. The due day is then
    // fitted to the month reached.
    const QList<Case> cases{
        {QDate(2025, 3, 10), 5, 15, false, true, QDate(2025, 5, 15)},     // reference April, delivery April, due May
        {QDate(2025, 12, 20), 10, 5, true, true, QDate(2026, 3, 5)},      // past December: the next year, never a month 13
        {QDate(2025, 12, 20), 10, 5, true, false, QDate(2026, 2, 5)},
        {QDate(2025, 1, 31), 30, 30, false, false, QDate(2025, 2, 28)},   // due in February: day 28
        {QDate(2025, 1, 2), 30, 0, false, true, QDate(2025, 2, 28)},      // 0 in February: 28
        {QDate(2025, 3, 2), 30, 40, false, false, QDate(2025, 3, 30)},    // 40 in another month: 30
        {QDate(2025, 4, 2), 30, 31, false, false, QDate(2025, 4, 30)},    // the 31st of April: its last day
    };
    for (const Case& c : cases) {
        QSqlRecord r;
        for (const auto& [name, value] : {std::pair{u"Dtafec"_s, QVariant(c.closing)}, {u"Dtaven"_s, QVariant(c.due)},
                                          {u"Aposfec"_s, QVariant(c.afterClosing ? 1 : 0)}, {u"Aposent"_s, QVariant(c.afterDelivery ? 1 : 0)}})
            setRecordValue(r, name, value);
        // The date of the case is added to the message, since all cases share this one assertion.
        EXPECT_EQ(salesettlement::AgreementBilling::DueDate(c.today, r), c.expected) << c.today.toString().toStdString();
    }
}

TEST_F(SalesSettlementTest, ConfirmedAgreementInstalmentsDueOnADayBecomeOneTitle)
{
    // E1 is the agreement's company and also a customer record. C1 and C2 belong to it through
    // Codass, and their purchases are billed to E1 less its 10 % discount.
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"E1"_s}, {u"Nomcli"_s, u"PREFEITURA"_s}, {u"Tipass"_s, 1}, {u"Tipcli"_s, 1}, {u"Desconto"_s, m(units(10))},
                              {u"DescAuto"_s, 0}, {u"Dtafec"_s, 5}, {u"Dtaven"_s, 10}});
    sql(u"update Clientes set Codass = 'E1', Codmat = '123' where Codcli = 'C1'"_s);
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"C2"_s}, {u"Nomcli"_s, u"JOAO"_s}, {u"Codass"_s, u"E1"_s}});
    const QDate due(2025, 4, 10);
    sale(u"000500"_s, QDate(2025, 3, 1));
    // Raw amounts count ten-thousandths. The two instalments due on the day add up to 12345678; 10
    // % of that is 1234567.8, rounded to 1234568, which leaves 11111110, or 1.111,1110.
    plan(u"000500"_s, QDate(2025, 3, 1), u"050"_s, u"1"_s, Money::fromRaw(10000000), due);                  // 1.000,0000
    plan(u"000500"_s, QDate(2025, 3, 1), u"050"_s, u"2"_s, units(500), due.addMonths(1));                   // another due date
    sale(u"000501"_s, QDate(2025, 3, 2), 0, 1, u"C2"_s);
    plan(u"000501"_s, QDate(2025, 3, 2), u"050"_s, u"1"_s, Money::fromRaw(2345678), due, u"C2"_s);          // 234,5678
    // Confirms all three instalments, including the one due in May, so that only its due date can
    // keep it out of the billing.
    sql(u"update tbContasReceber set CONVCONFIRMADO = 1"_s);
    insertRow(u"Operac"_s, {{u"Codope"_s, u"051"_s}, {u"Descri"_s, u"CONVENIO 2"_s}, {u"CODTIP"_s, u"CV"_s}, {u"IDCONTA"_s, u"000105"_s}});
    // Sale 000500 moves to form 051, which has an account, while 000501 stays on 050, which has
    // none. The account on the title thus shows which row it was taken from.
    sql(u"update tbContasReceber set codope = '051' where Numnfi = '000500'"_s);

    salesettlement::AgreementBilling b(nucleo(), fin(), {u"Marlune"_s, u"ADMIN"_s, u"000"_s});
    ASSERT_EQ(b.Companies().count(), 1);
    ASSERT_TRUE(b.List(u"E1"_s, due));
    ASSERT_EQ(b.rows().count(), 2);
    EXPECT_EQ(b.subtotal(), Money::fromRaw(12345678));
    EXPECT_EQ(b.discount(), Money::fromRaw(1234568));
    EXPECT_EQ(b.total(), Money::fromRaw(11111110));
    EXPECT_EQ(b.discountCaption(), u"Desconto (10,00%):"_s);
    const QStringList t = textsOf(b.Invoice().render());
    EXPECT_TRUE(t.contains(u"1.111,11"_s));
    EXPECT_TRUE(t.contains(u"VENCIMENTO EM: 10/04/2025"_s));

    responder->yes();
    ASSERT_TRUE(b.Bill());
    const QList<QSqlRecord> r = instalments();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.at(0).value(1).toString(), u"E1"_s);
    EXPECT_EQ(r.at(0).value(3).toString(), u"01"_s);
    EXPECT_EQ(db::toDate(r.at(0).value(4)), due);
    // The instalment is rounded to cents, 1111,11, while the title below keeps the undiscounted
    // 1234,5678 with all four decimals.
    EXPECT_EQ(Money::fromDb(r.at(0).value(5)), Money::fromRaw(11111110).round2());
    EXPECT_EQ(Money::fromDb(r.at(0).value(8)), Money::fromRaw(12345678));
    // the last row's payment form and account
    EXPECT_EQ(r.at(0).value(12).toString(), u"000105"_s);
    // The lot is the month and year of the due date; the sales themselves are from March.
    EXPECT_EQ(value(u"select Numlote from tbContas00"_s).toString(), u"04/2025"_s);
    // Billing also writes the agreement's code on the sales, which sale() leaves unset. Sale
    // 000500 is marked billed here although its May instalment is still open, so the mark on the
    // sale does not mean that all its instalments are billed.
    EXPECT_EQ(count(u"Notven"_s, u"Faturado = 1 AND Codass = 'E1'"_s), 2);
    // the instalment due another day stays unbilled
    EXPECT_EQ(count(u"tbContasReceber"_s, u"Faturado = 1"_s), 2);
    EXPECT_EQ(count(u"tbContasReceber"_s, u"Faturado = 0 AND NumParc = '2'"_s), 1);
    EXPECT_EQ(responder->lastText(), u"Período Faturado com Sucesso!!!"_s);
    // the list is empty now: a second billing writes nothing
    responder->yes();
    EXPECT_FALSE(b.Bill());
    EXPECT_EQ(count(u"tbContas00"_s), 1);
}

// ------------------------------------------------------------------ ICMS notifications

TEST_F(SalesSettlementTest, AnIcmsNotificationIsPostedAsThePayableOfTheNote)
{
    const QDate entry(2025, 3, 10);
    insertRow(u"tbDistribuidor"_s, {{u"Codforn"_s, u"F1"_s}, {u"RAZSOC"_s, u"ACME"_s}, {u"NomFan"_s, u"ACME"_s}});
    insertRow(u"tbPlanoContas"_s, {{u"CD"_s, u"D"_s}, {u"Codigo"_s, u"000310"_s}, {u"Conta"_s, u"3.10"_s}, {u"Descricao"_s, u"ICMS"_s}});
    // Codcli holds the supplier F1 on these Status 3 notes, and the cupom argument is the stock
    // confirmation that confirmedOnly filters on. The 999 is a value no calculation here yields,
    // so it shows whether Search recomputes.
    auto note = [&](const QString& number, const QString& nf, int cupom, Money total) {
        insertRow(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, QDateTime(entry, QTime())}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 3},
                                {u"Cancelado"_s, 0}, {u"Cupom"_s, cupom}, {u"Codcli"_s, u"F1"_s}, {u"NumeroNF"_s, nf}, {u"VlrNfi"_s, m(total)},
                                {u"VlrNotificacao"_s, m(units(999))}});
    };
    // Counts on across both notes, so that each item gets its own product code (000001, 000002,
    // 000003).
    int line = 0;
    auto item = [&](const QString& number, Money total, Money rate) {
        insertRow(u"Iteven"_s, {{u"Codprd"_s, QString::number(++line).rightJustified(6, u'0')}, {u"Numnfi"_s, number}, {u"DTASAI"_s, QDateTime(entry, QTime())}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 3},
                                {u"PrecoTotal"_s, m(total)}, {u"Icms"_s, m(rate)}});
    };
    // items at 7 % and 12 %: 0,18 x 1.000 - (0,07 x 400 + 0,12 x 600) = 180 - 100 = 80
    note(u"C00001"_s, u"123456"_s, 1, units(1000));
    item(u"C00001"_s, units(400), units(7));
    item(u"C00001"_s, units(600), units(12));
    // a note not confirmed in stock
    note(u"C00002"_s, u"123457"_s, 0, units(100));
    item(u"C00002"_s, units(100), units(12));
    // The same calculation called directly, without the database, so a failure here separates the
    // formula from the search.
    EXPECT_EQ(icms::NotificationOf({{units(400), units(7)}, {units(600), units(12)}}), units(80));

    icms::IcmsNotifications n(nucleo(), fin(), {u"Marlune"_s, u"ADMIN"_s, u"000"_s});
    icms::Filter f;
    f.start = f.end = entry;
    f.confirmedOnly = true;
    ASSERT_EQ(n.Search(f), 1);
    // the typed 999,00 is replaced by the recomputed difference
    EXPECT_EQ(Money::fromDb(n.rows().rows.at(0).value(u"VlrNotificacao"_s)), units(80));
    f.confirmedOnly = false;
    ASSERT_EQ(n.Search(f), 2);
    // The second note adds 0,18 x 100 - 0,12 x 100 = 6 to the 80 of the first.
    EXPECT_EQ(n.total(), units(86));
    // a value not below the note's total is refused
    EXPECT_FALSE(n.Edit(0, entry, QDate(2025, 4, 10), units(1000)));
    // Read from the table, where the note was inserted with 999: Search has stored its recomputed
    // value, and the refused Edit has left it alone.
    EXPECT_EQ(Money::fromDb(value(u"select VlrNotificacao from Notven where Numnfi = 'C00001'"_s)), units(80));
    // posting needs its creditor, account and due date
    EXPECT_FALSE(n.Post(0, QString(), u"000310"_s));
    EXPECT_EQ(responder->lastText(), u"Você precisa selecionar o Credor!!!"_s);
    EXPECT_FALSE(n.Post(0, u"F1"_s, u"000310"_s));
    EXPECT_EQ(responder->lastText(), u"Você precisa informar a Data de Vencimento!!!"_s);
    ASSERT_TRUE(n.Edit(0, entry, QDate(2025, 4, 10), units(80)));
    ASSERT_TRUE(n.Post(0, u"F1"_s, u"000310"_s));
    const QSqlRecord p = row(u"select numdpl, Codfab, vlrtit, dtavct, PlanoConta, Tipcob, Codemp from Duppag"_s);
    // The payable's number is built from NumeroNF, not from the internal number C00001.
    EXPECT_EQ(p.value(0).toString(), u"N.ICMS-123456"_s);
    EXPECT_EQ(p.value(1).toString(), u"F1"_s);
    EXPECT_EQ(Money::fromDb(p.value(2)), units(80));
    EXPECT_EQ(db::toDate(p.value(3)), QDate(2025, 4, 10));
    EXPECT_EQ(p.value(4).toString(), u"000310"_s);
    EXPECT_EQ(p.value(5).toString(), u"DUP"_s);
    EXPECT_EQ(p.value(6).toString(), u"0001"_s);
    // Posting sets this mark, and from then on both Edit and Post refuse the note, which keeps it
    // to a single payable.
    EXPECT_EQ(value(u"select ConfNotificacao from Notven where Numnfi = 'C00001'"_s).toInt(), 1);
    // a posted note is neither changed nor posted again
    EXPECT_FALSE(n.Edit(0, entry, QDate(2025, 4, 11), units(50)));
    EXPECT_EQ(responder->lastText(), u"Registro já foi lançado e não pode ser alterado!!!"_s);
    EXPECT_FALSE(n.Post(0, u"F1"_s, u"000310"_s));
    EXPECT_EQ(count(u"Duppag"_s), 1);
}
