// The payment form's steps per kind: due dates, splits into cheques,
// instalments, card titles and vouchers, and the customer limits.

#include "backoffice/sales/PaymentRules.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/sales/tests/PaymentFixture.h"

using namespace payment;

namespace {

// The parse result is dereferenced unchecked, so the text must be a well-formed decimal with a
// point, such as 33.33.
Money r(const char* text) { return *Money::parseSql(QString::fromLatin1(text)); }

// Sets the five fields the split steps are driven by; the rest of the entry keeps its defaults.
PaymentEntry entry(const QString& code, Money value, int instalments, int days, int interval)
{
    PaymentEntry e;
    e.code = code;
    e.value = value;
    e.instalments = instalments;
    e.days = days;
    e.interval = interval;
    return e;
}

// Stands in for the customer dialog and the credit lookup. An empty answer plays a user who closes
// the dialog without choosing.
class FakeCustomers : public CustomerSelector {
public:
    bool SelectCustomerForSale(SaleContext& sale, int mode, bool) override
    {
        // Recorded before the answer is looked at, so a cancelled request leaves its mode behind
        // too.
        modes << mode;
        if (answer.isEmpty())
            return false;
        // The choice goes into identifiedCustomer; carrying it on to saleCustomer is left to the
        // rules, which is what the EnsureSaleCustomer test checks.
        sale.identifiedCustomer = answer;
        return true;
    }
    Money StoreCreditAvailable(const QString& customer) override
    {
        asked << customer;
        // The same amount whoever is asked about; the asked list shows which customer it was.
        return available;
    }
    QString answer;
    Money available;
    QList<int> modes;
    QStringList asked;
};

} // namespace

TEST(PaymentDueDates, WeekendsFortnightsAndMonths)
{
    // 2026-05-04 is a Monday
    struct Case { QDate in; QDate out; };
    // Saturday the 9th and Sunday the 10th both go forward to Monday the 11th, while the Monday
    // and the Friday stay put.
    for (const Case& c : {Case{QDate(2026, 5, 4), QDate(2026, 5, 4)}, Case{QDate(2026, 5, 8), QDate(2026, 5, 8)},
                          Case{QDate(2026, 5, 9), QDate(2026, 5, 11)}, Case{QDate(2026, 5, 10), QDate(2026, 5, 11)}})
        EXPECT_EQ(PaymentRules::MoveOffWeekend(c.in), c.out) << c.in.toString().toStdString();
    // Days 1 to 15 fall due on the 26th of the same month, later days on the 11th of the next. The
    // 15th and 16th pin the boundary, and 20 December the change of year.
    for (const Case& c : {Case{QDate(2026, 5, 1), QDate(2026, 5, 26)}, Case{QDate(2026, 5, 15), QDate(2026, 5, 26)},
                          Case{QDate(2026, 5, 16), QDate(2026, 6, 11)}, Case{QDate(2026, 12, 20), QDate(2027, 1, 11)}})
        EXPECT_EQ(PaymentRules::FortnightlyDue(c.in), c.out) << c.in.toString().toStdString();
    // 31 January is cut to the 28th because February is shorter. That day is a Saturday, so this
    // step does not move dates off the weekend.
    for (const Case& c : {Case{QDate(2026, 5, 11), QDate(2026, 6, 11)}, Case{QDate(2026, 12, 11), QDate(2027, 1, 11)},
                          Case{QDate(2026, 1, 31), QDate(2026, 2, 28)}})
        EXPECT_EQ(PaymentRules::NextMonthDue(c.in), c.out) << c.in.toString().toStdString();
    EXPECT_EQ(PaymentRules::Share(Money::fromUnits(100), 3), r("33.33"));
    // The second argument is a percentage taken off: 50 less 5 % is 47.50.
    EXPECT_EQ(PaymentRules::VoucherNet(Money::fromUnits(50), Money::fromUnits(5)), r("47.5"));
}

// Opens a document of 100,00 with a customer already on the sale, and one form of payment per
// kind. Clock, permission and customer dialog are replaced by members that a test can change at
// any point, even after SetUp.
class PaymentKinds : public PaymentFixture {
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The kinds differ by their Tip flag, which picks the steps a form goes through. Form 005
        // belongs to kind 05, 006 to kind 06 and so on up to 010.
        kind(QStringLiteral("05"), {{QStringLiteral("TipCheq"), 1}, {QStringLiteral("Cliente"), 1}, {QStringLiteral("InformarParcelas"), 1}});
        kind(QStringLiteral("06"), {{QStringLiteral("TipCred"), 1}, {QStringLiteral("Cliente"), 1}, {QStringLiteral("InformarParcelas"), 1}});
        kind(QStringLiteral("07"), {{QStringLiteral("TipCart"), 1}, {QStringLiteral("InformarParcelas"), 1}});
        kind(QStringLiteral("08"), {{QStringLiteral("TipTicket"), 1}});
        kind(QStringLiteral("09"), {{QStringLiteral("TipBonus"), 1}, {QStringLiteral("Cliente"), 1}});
        kind(QStringLiteral("10"), {{QStringLiteral("TipConv"), 1}, {QStringLiteral("Cliente"), 1}});
        // All six forms share the same limits of 6 instalments and 60 days. The rate of 5 matters
        // to the voucher test, which reads it back as voucherRate.
        paymentForm(QStringLiteral("005"), QStringLiteral("005"), QStringLiteral("05"), 6, 60, Money::fromUnits(5));
        paymentForm(QStringLiteral("006"), QStringLiteral("006"), QStringLiteral("06"), 6, 60, Money::fromUnits(5));
        paymentForm(QStringLiteral("007"), QStringLiteral("007"), QStringLiteral("07"), 6, 60, Money::fromUnits(5));
        paymentForm(QStringLiteral("008"), QStringLiteral("008"), QStringLiteral("08"), 6, 60, Money::fromUnits(5));
        paymentForm(QStringLiteral("009"), QStringLiteral("009"), QStringLiteral("09"), 6, 60, Money::fromUnits(5));
        paymentForm(QStringLiteral("010"), QStringLiteral("010"), QStringLiteral("10"), 6, 60, Money::fromUnits(5));
        // titles() and payments() have this session written into their queries, so the three must
        // change together.
        sale.session = QStringLiteral("K1");
        sale.saleCustomer = QStringLiteral("0100000001");
        sale.saleNumber = QStringLiteral("000050");
        venda = std::make_unique<TdtmVenda>(nucleo());
        rules = std::make_unique<PaymentRules>(nucleo(), *venda, sale, QStringLiteral("Marlune"));
        // Reads the member at each call, so a test that assigns today moves the clock of rules
        // already built.
        rules->SetClock([this] { return today; });
        rules->SetCustomerSelector(&customers);
        // Each right asked for is noted before the current value of grant is returned; an empty
        // list therefore proves that nobody was asked.
        rules->SetPermission([this](const QString& right) {
            rightsAsked << right;
            return grant;
        });
        rules->SetDocument(true, QStringLiteral("000050"), QStringLiteral("01"), QDateTime(today, QTime()));
        // Gross is 100 and the other amounts are zero, so the balance to pay starts at 100.
        rules->SetDocumentAmounts(Money::fromUnits(100), Money(), Money(), Money());
        rules->Open();
    }
    struct Title { QString parc; Money value; QDate due; QString card; };
    // Reads the titles back from the table in order of due date, so t[0] is the earliest one
    // whatever order they were written in.
    QList<Title> titles()
    {
        QList<Title> out;
        for (const QSqlRecord& t : db::fetchAll(db(), QStringLiteral("select Parc, ValParc, DtaVct, NumeroCartao from tbTitulo "
                                                                     "where idSessao = 'K1' order by DtaVct, Parc")))
            out.append({t.value(0).toString(), Money::fromDb(t.value(1)), db::toDateTime(t.value(2)).date(), t.value(3).toString()});
        return out;
    }
    int payments() { return value(QStringLiteral("select count(*) from tbPagamento where idSessao = 'K1'")).toInt(); }

    QDate today = QDate(2026, 5, 7);   // a Thursday
    bool grant = false;
    QStringList rightsAsked;
    // rules is built on sale and venda and is given the address of customers. It is declared after
    // them and so destroyed first; keep that order.
    FakeCustomers customers;
    SaleContext sale;
    std::unique_ptr<TdtmVenda> venda;
    std::unique_ptr<PaymentRules> rules;
};

TEST_F(PaymentKinds, ChequesTakeTheTypedValuesAndTheLastOneTheRest)
{
    ASSERT_EQ(rules->Checa_Codope(QStringLiteral("005")), PaymentRules::Accepted);
    const PaymentEntry p = entry(QStringLiteral("005"), Money::fromUnits(100), 3, 2, 30);
    // An even split would be 33.33; the first cheque below is typed as 40 instead, to show that
    // the proposals follow the typed value.
    EXPECT_EQ(PaymentRules::Share(p.value, p.instalments), r("33.33"));
    // first due date 2 days after a Thursday: the Saturday moves to Monday
    EXPECT_EQ(rules->FirstDue(2), QDate(2026, 5, 11));
    TitleEntry c;
    c.bank = QStringLiteral("001");
    c.document = QStringLiteral("100");
    c.agency = QStringLiteral("1234");
    c.account = QStringLiteral("5678");
    c.due = rules->FirstDue(2);
    c.value = Money::fromUnits(40);
    SplitStep s = rules->AddCheque(p, c);
    EXPECT_FALSE(s.done);
    // 100 less the typed 40 leaves 60 for two cheques, so 30 is proposed.
    EXPECT_EQ(s.nextValue, Money::fromUnits(30));
    EXPECT_FALSE(s.lastNext);
    // The caller feeds each proposal back as the next title, as the form does when the user
    // accepts it unchanged.
    c.value = s.nextValue;
    c.due = s.nextDue;
    s = rules->AddCheque(p, c);
    EXPECT_EQ(s.nextValue, Money::fromUnits(30));
    EXPECT_TRUE(s.lastNext);
    // Two of the three cheques are in, yet there is no payment line: a split that is broken off
    // must not count as paid. The line comes with the last cheque.
    EXPECT_EQ(payments(), 0);
    c.value = s.nextValue;
    c.due = s.nextDue;
    s = rules->AddCheque(p, c);
    EXPECT_TRUE(s.done);
    EXPECT_TRUE(s.registered);
    const auto t = titles();
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[0].value, Money::fromUnits(40));
    EXPECT_EQ(t[1].value, Money::fromUnits(30));
    EXPECT_EQ(t[2].value, Money::fromUnits(30));
    EXPECT_EQ(payments(), 1);
}

TEST_F(PaymentKinds, StoreCreditDueDatesChainFromTheMovedDate)
{
    ASSERT_EQ(rules->Checa_Codope(QStringLiteral("006")), PaymentRules::Accepted);
    const PaymentEntry p = entry(QStringLiteral("006"), Money::fromUnits(100), 3, 30, 30);
    TitleEntry i;
    // FirstInstalmentDue also leaves its date off the weekend, and that moved date is the start of
    // the chain below.
    i.due = rules->FirstInstalmentDue(30);   // 2026-06-06, a Saturday -> Monday 8th
    EXPECT_EQ(i.due, QDate(2026, 6, 8));
    i.value = PaymentRules::Share(p.value, 3);
    for (int n = 0; n < 3; ++n) {
        const SplitStep s = rules->AddInstalment(p, i);
        i.due = s.nextDue;
        i.value = s.nextValue;
        // Only the third pass, n = 2, closes the split.
        EXPECT_EQ(s.done, n == 2);
    }
    const auto t = titles();
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[0].due, QDate(2026, 6, 8));
    // 8 June plus 30 days is 8 July, and 30 more give 7 August. Counted from the unmoved 6 June
    // they would be 6 July and 5 August.
    EXPECT_EQ(t[1].due, QDate(2026, 7, 8));
    EXPECT_EQ(t[2].due, QDate(2026, 8, 7));
    // The shares are rounded one by one, so the sum is checked as well: 33.33 + 33.34 + 33.33 =
    // 100.
    EXPECT_EQ(t[0].value + t[1].value + t[2].value, Money::fromUnits(100));
    // the share is proposed again from what is left: 66,67 / 2
    EXPECT_EQ(t[1].value, r("33.34"));
    EXPECT_EQ(t[2].value, r("33.33"));
    // Each title also carries the document's number and the sale's customer.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbTitulo where idSessao = 'K1' and Numdoc = '000050' and Codcli = '0100000001'")).toInt(), 3);
}

TEST_F(PaymentKinds, AgreementInstalmentsFallAMonthApart)
{
    // With the fortnightly flag set, the first due date follows the fortnight rule instead of a
    // count of days.
    sale.fortnightlyAgreement = true;
    sale.agreementDue = QDate(2026, 6, 10);
    // Set after the rules were built. The 16th is the first day of the second fortnight, which
    // gives 11 June.
    today = QDate(2026, 5, 16);
    ASSERT_EQ(rules->Checa_Codope(QStringLiteral("010")), PaymentRules::Accepted);
    // Days and interval are both 0, so the month between the instalments cannot come from the
    // entry.
    const PaymentEntry p = entry(QStringLiteral("010"), Money::fromUnits(90), 2, 0, 0);
    TitleEntry i;
    i.due = rules->FirstInstalmentDue(0);
    // One day after agreementDue on purpose: the two dates must differ for the last check to tell
    // which one the chain starts from. From 11 June the next would be 11 July.
    EXPECT_EQ(i.due, QDate(2026, 6, 11));
    i.value = Money::fromUnits(45);
    const SplitStep s = rules->AddInstalment(p, i);
    // the next one starts from the agreement's own due date
    EXPECT_EQ(s.nextDue, QDate(2026, 7, 10));
}

TEST_F(PaymentKinds, CardInstalmentsKeepOnlyTheLastDigits)
{
    ASSERT_EQ(rules->Checa_Codope(QStringLiteral("007")), PaymentRules::Accepted);
    // One call writes the whole set of titles, unlike cheques and store credit, which are added
    // one at a time.
    rules->RegisterCardInstalments(3, 30, Money::fromUnits(100), QStringLiteral("4111111111111111"), QStringLiteral("AUT1"),
                                   QStringLiteral("07/05/2026"));
    const auto t = titles();
    ASSERT_EQ(t.size(), 3);
    // 30, 60 and 90 days, each off the weekend
    EXPECT_EQ(t[0].due, QDate(2026, 6, 8));
    EXPECT_EQ(t[1].due, QDate(2026, 7, 6));
    EXPECT_EQ(t[2].due, QDate(2026, 8, 5));
    EXPECT_EQ(t[0].value, r("33.33"));
    EXPECT_EQ(t[1].value, r("33.33"));
    // The last instalment takes the odd cent, 100 less twice 33.33. Store credit shares the rest
    // out again, so there the cent lands on the second.
    EXPECT_EQ(t[2].value, r("33.34"));
    for (const Title& x : t)
        EXPECT_EQ(x.card, QStringLiteral("1111"));
    // Has no session filter, so it covers every title in the table: the longer number must not be
    // stored anywhere in it.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbTitulo where NumeroCartao like '%4111111111%'")).toInt(), 0);
}

TEST_F(PaymentKinds, VouchersAddUpTheirNetAndAreCorrected)
{
    ASSERT_EQ(rules->Checa_Codope(QStringLiteral("008")), PaymentRules::Accepted);
    // Current() is the form accepted just above, so the code check has to come first. 50 at 5 %
    // gives 47.50.
    const Money net = PaymentRules::VoucherNet(Money::fromUnits(50), rules->Current()->voucherRate);
    EXPECT_FALSE(rules->AddVoucher(QString(), net));
    EXPECT_EQ(responder->lastText(), texts::NoVoucher);
    ASSERT_TRUE(rules->AddVoucher(QStringLiteral("T1"), net));
    ASSERT_TRUE(rules->AddVoucher(QStringLiteral("T2"), net));
    // Twice 47.50. The two titles below also show that the refused voucher without a number wrote
    // nothing.
    EXPECT_EQ(rules->TicketTotal(), Money::fromUnits(95));
    EXPECT_EQ(titles().size(), 2);
    // Correcting drops all the vouchers keyed so far, both the running total and their titles, so
    // that the user can start again.
    rules->CorrectVouchers();
    EXPECT_EQ(rules->TicketTotal(), Money());
    EXPECT_TRUE(titles().isEmpty());
}

TEST_F(PaymentKinds, CustomerLimits)
{
    // bonus: never above the balance
    sale.bonusBalance = Money::fromUnits(20);
    ASSERT_EQ(rules->Checa_Codope(QStringLiteral("009")), PaymentRules::Accepted);
    // Granted before the bonus is tried, so the refusal shows that a supervisor cannot lift this
    // limit; rightsAsked confirms that none was asked.
    grant = true;
    EXPECT_FALSE(rules->CheckLimits(r("20.01")));
    EXPECT_EQ(responder->lastText(), texts::LimitNotice(QStringLiteral("BÔNUS"), Money::fromUnits(20)));
    // Exactly the balance is still allowed; one cent more was not.
    EXPECT_TRUE(rules->CheckLimits(Money::fromUnits(20)));
    EXPECT_TRUE(rightsAsked.isEmpty());

    // store credit: above the credit left only with the supervisor
    customers.available = Money::fromUnits(50);
    // Accepting another form makes it the current one, and CheckLimits then applies that form's
    // limit.
    ASSERT_EQ(rules->Checa_Codope(QStringLiteral("006")), PaymentRules::Accepted);
    EXPECT_TRUE(rules->CheckLimits(Money::fromUnits(50)));
    grant = false;
    EXPECT_FALSE(rules->CheckLimits(Money::fromUnits(60)));
    // Exactly one entry: the 60 asked for the right, the 50 that met the limit did not.
    EXPECT_EQ(rightsAsked, QStringList{QStringLiteral("GeralVendaAcimadoLimite")});
    grant = true;
    EXPECT_TRUE(rules->CheckLimits(Money::fromUnits(60)));
    EXPECT_EQ(customers.asked.last(), QStringLiteral("0100000001"));
    // The check leaves the credit it looked up in the shared sale values.
    EXPECT_EQ(sale.storeCreditBalance, Money::fromUnits(50));
}

TEST_F(PaymentKinds, TheSaleCustomerIsAskedForUntilOneIsChosen)
{
    // SetUp put a customer on the sale, and with one there the question would not come up.
    sale.saleCustomer.clear();
    EXPECT_FALSE(rules->EnsureSaleCustomer(1));
    // The mode is handed through to the selector as given.
    EXPECT_EQ(customers.modes, QList<int>{1});
    customers.answer = QStringLiteral("0100000007");
    EXPECT_TRUE(rules->EnsureSaleCustomer(0));
    EXPECT_EQ(sale.saleCustomer, QStringLiteral("0100000007"));
}

TEST_F(PaymentKinds, ChangingAProposedDueDateMayNeedTheSupervisor)
{
    ASSERT_EQ(rules->Checa_Codope(QStringLiteral("006")), PaymentRules::Accepted);
    const QDate proposed = rules->FirstInstalmentDue(30);
    EXPECT_TRUE(rules->AcceptDueDateChange(proposed.addDays(3)));   // parameter off
    setParameter(QStringLiteral("GeralPedirSenhaAlterarVencCrediario"), 1);
    // The proposed date itself passes although grant is still false: the right is needed for a
    // change, not for confirming.
    EXPECT_TRUE(rules->AcceptDueDateChange(sale.proposedDue));
    grant = false;
    EXPECT_FALSE(rules->AcceptDueDateChange(sale.proposedDue.addDays(1)));
    EXPECT_EQ(responder->lastText(), texts::DueDateBlocked);
    grant = true;
    EXPECT_TRUE(rules->AcceptDueDateChange(proposed.addDays(5)));
    // An accepted change becomes the new proposal, so later changes are measured against it.
    EXPECT_EQ(sale.proposedDue, proposed.addDays(5));
}

TEST_F(PaymentKinds, ALoyaltyFormOffersTheBalanceDueOrTheLoyaltyBalanceWhicheverIsLower)
{
    kind(QStringLiteral("11"), {{QStringLiteral("tipfid"), 1}});
    paymentForm(QStringLiteral("011"), QStringLiteral("FIDELIDADE"), QStringLiteral("11"), 1, 0);
    // The form was added after SetUp had opened the rules, so they are opened again before its
    // code is entered.
    rules->Open();
    ASSERT_EQ(rules->Checa_Codope(QStringLiteral("011")), PaymentRules::Accepted);
    struct Case { Money credit; Money offered; };
    // the customer's loyalty balance grows case by case: 30, 100, 150
    Money held;
    // Each credit adds to the ones before. With 100 to pay, the offers are 30, then 100 where both
    // are equal, then 100 again although 150 is held.
    for (const Case& c : {Case{Money::fromUnits(30), Money::fromUnits(30)}, Case{Money::fromUnits(70), Money::fromUnits(100)},
                          Case{Money::fromUnits(50), Money::fromUnits(100)}}) {
        venda->PostLoyaltyEntry(QStringLiteral("0001"), sale.saleCustomer, QStringLiteral("000001"), QStringLiteral("CREDITO"),
                                QDateTime(today, QTime()), c.credit, Money(), QStringLiteral("ADM"), QStringLiteral("CAIXA"));
        held += c.credit;
        SCOPED_TRACE(held.format(u"0.00").toStdString());
        EXPECT_EQ(rules->LoyaltyProposal(), c.offered);
    }
    // chosen a second time, the form's line goes and what is left is offered again
    PaymentEntry e = entry(QStringLiteral("011"), Money::fromUnits(40), 1, 0, 0);
    ASSERT_TRUE(rules->Registra_Pagamento_Temporario(e));
    // 100 less the 40 just paid leaves 60, below the 150 held.
    EXPECT_EQ(rules->LoyaltyProposal(), Money::fromUnits(60));
    // A second choice is reported instead of accepted; it is up to the caller to remove the form's
    // lines and ask for the proposal again.
    EXPECT_EQ(rules->Checa_Codope(QStringLiteral("011")), PaymentRules::AlreadyKeyed);
    rules->RemoveFormPayments(QStringLiteral("011"));
    EXPECT_EQ(payments(), 0);
    EXPECT_EQ(rules->LoyaltyProposal(), Money::fromUnits(100));
}
