// The payment form with the identification at sale: the customer chosen
// through the credit check (overdue receivables need a supervisor), the
// limits of the payment kinds with the supervisor's release, and the till's
// payment surcharge spread over the session's work lines.

#include "backoffice/sales/SaleCustomerSelector.h"
#include "backoffice/registers/Tdm2.h"
#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/TfrmIDClienteRules.h"
#include "backoffice/registers/TfrmcadauxiliaresRules.h"
#include "backoffice/sales/PaymentRules.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/sales/tests/PaymentFixture.h"
#include "backoffice/registers/tests/SupervisorLogin.h"

using namespace Qt::StringLiterals;
using payment::PaymentRules;

namespace {

// Wraps an amount for the column lists that insertRow takes.
QVariant m(Money v) { return QVariant::fromValue(v); }
// Reads an amount written with a decimal point, such as 430.01. The result is dereferenced
// unchecked, so the text must be a valid number.
Money r(const char* text) { return *Money::parseSql(QString::fromLatin1(text)); }

// Fixed so that the due dates, the closing day and the overdue limit come out the same on
// whichever day the suite runs.
const QDate kToday(2026, 11, 16);   // a Monday

} // namespace

// Joins the objects of an identification at sale. PaymentRules asks the selector for a customer,
// the selector calls the lambda standing in for the window, and that passes picked to the
// identification rules, which go through supervisor() when a release is needed. The customer's
// terms then arrive in sale, which the tests read.
class PaymentAtSale : public PaymentFixture {
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it has to be
        // checked here before building on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        // Both are shared state that outlives a test; left alone, a customer or login from one
        // test would carry over into the next.
        currentSale() = CurrentSale();
        login::session() = login::Session();
        setParameter(u"idEstoqueAcabado"_s, u"01"_s);
        // the association and one of its members: agreement limit 300, store credit 500
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000001"_s}, {u"Nomcli"_s, u"ASSOCIACAO"_s}, {u"associacao"_s, 1},
                                  {u"Dtafec"_s, 10}, {u"Dtaven"_s, 10}});
        // CodAss ties the member to the association above, whose closing day 10 decides the
        // agreement's due date. ParcCred and PrazoCred are the 3 instalments and 30 days that the
        // first test expects in the sale.
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000002"_s}, {u"Nomcli"_s, u"MARIA SOUZA"_s}, {u"CodAss"_s, u"0100000001"_s},
                                  {u"Tipass"_s, 1}, {u"Limite"_s, m(Money::fromUnits(300))}, {u"LimiteCred"_s, m(Money::fromUnits(500))},
                                  {u"End1"_s, u"RUA A"_s}, {u"PrazoCred"_s, 30}, {u"ParcCred"_s, 3}, {u"MesAnv"_s, u"0"_s}});
        // Form 006 draws on the store credit through kind 06 and form 010 on the agreement through
        // kind 10, so the code given to Checa_Codope decides which limit CheckLimits looks at.
        kind(u"06"_s, {{u"TipCred"_s, 1}, {u"Cliente"_s, 1}, {u"InformarParcelas"_s, 1}});
        kind(u"10"_s, {{u"TipConv"_s, 1}, {u"Cliente"_s, 1}});
        paymentForm(u"006"_s, u"CREDIARIO"_s, u"06"_s, 6, 60);
        paymentForm(u"010"_s, u"CONVENIO"_s, u"10"_s, 6, 60);
        // supervisors: one holding the right to sell above the limit, one not
        addLimitSupervisors(db());

        // The order matters: the identification is built on the customers object, which must exist
        // before it and outlive it.
        customers = std::make_unique<Tdmclientes>(nucleo());
        identification = std::make_unique<TfrmIDClienteRules>(nucleo(), *customers);
        identification->today = kToday;
        identification->hooks.requestAccess = [this](int mode, int level, const QString& key) { return supervisor(mode, level, key); };
        // the window's part: the operator picks the customer in the list
        selector = std::make_unique<SaleCustomerSelector>(nucleo(), [this](int mode, bool payer) {
            identified << (QString::number(mode) + (payer ? u" payer"_s : QString()));
            identification->SelectCustomerForSale(picked);
        });

        sale.session = u"P1"_s;
        venda = std::make_unique<TdtmVenda>(nucleo());
        rules = std::make_unique<PaymentRules>(nucleo(), *venda, sale, u"WJX"_s);
        // Pins the payment rules to the same day as the identification; with two different days
        // the due dates and the overdue check would disagree.
        rules->SetClock([] { return kToday; });
        rules->SetCustomerSelector(selector.get());
        rules->SetPermission([this](const QString& key) { return supervisor(2, 0, key); });
        saleDocument(u"000050"_s, QDateTime(kToday, QTime()));
        // Opens the form on a saved document with a total of 1000. The document and its amounts
        // are given before Open; a test that wants a sale still in work calls SetDocument with
        // false and opens again.
        rules->SetDocument(true, u"000050"_s, u"01"_s, QDateTime(kToday, QTime()));
        rules->SetDocumentAmounts(Money::fromUnits(1000), Money(), Money(), Money());
        rules->Open();
    }
    void TearDown() override
    {
        // The payment rules go first because they hold a plain pointer to the selector and were
        // built on venda and sale. The identification goes before the customers it refers to.
        rules.reset();
        identification.reset();
        customers.reset();
        PaymentFixture::TearDown();
    }
    // The supervisor on duty types the password into the access dialog.
    bool supervisor(int mode, int level, const QString& key)
    {
        rightsAsked << key;
        return supervisorGrants(nucleo(), mode, level, key, supervisorName,
                                supervisorName == u"GERENTE"_s ? u"Gere2"_s : u"Balc3"_s);
    }
    // Writes a title with its form of payment and a single instalment for the member, both under
    // the same id. Nothing is paid on it, so the whole amount is open; the due date alone decides
    // whether it is overdue.
    void receivable(int id, const QString& form, Money open, const QDate& due)
    {
        const QString title = u"T"_s + QString::number(id);
        insertRow(u"tbContas00"_s, {{u"idxcr0"_s, id}, {u"Numtit"_s, title}, {u"Codope"_s, form}});
        insertRow(u"tbContas01"_s, {{u"idxcr1"_s, id}, {u"idxcr0"_s, id}, {u"Numtit"_s, title}, {u"Codcli"_s, u"0100000002"_s},
                                    {u"Vlrtot"_s, m(open)}, {u"Vlrpag"_s, m(Money())}, {u"Status"_s, 0}, {u"Venc"_s, due.startOfDay()}});
    }

    QString picked = u"0100000002"_s;
    // By default the clerk without the right is on duty, so a test that expects a release has to
    // switch to GERENTE.
    QString supervisorName = u"BALCAO"_s;
    QStringList identified, rightsAsked;
    // The payment rules work on this very object, so a test may assign a new context to it and
    // they go on with the new values.
    payment::SaleContext sale;
    std::unique_ptr<Tdmclientes> customers;
    std::unique_ptr<TfrmIDClienteRules> identification;
    std::unique_ptr<SaleCustomerSelector> selector;
    std::unique_ptr<TdtmVenda> venda;
    std::unique_ptr<PaymentRules> rules;
};

TEST_F(PaymentAtSale, ACustomerInGoodStandingBecomesTheSalesWithHisTerms)
{
    ASSERT_TRUE(rules->EnsureSaleCustomer(0));
    EXPECT_EQ(identified, QStringList{u"0 payer"_s});
    // Nothing is overdue, so no release was asked for, and with no open receivables both limits
    // arrive whole.
    EXPECT_TRUE(rightsAsked.isEmpty());
    EXPECT_EQ(sale.saleCustomer, u"0100000002"_s);
    EXPECT_EQ(sale.customerName, u"MARIA SOUZA"_s);
    EXPECT_EQ(sale.customerAddress, u"RUA A"_s);
    EXPECT_EQ(sale.agreementBalance, Money::fromUnits(300));
    EXPECT_EQ(sale.storeCreditBalance, Money::fromUnits(500));
    EXPECT_EQ(sale.defaultInstalments, 3);
    EXPECT_EQ(sale.creditDays, 30);
    // closing day 10 is past on the 16th: the agreement is first due on 10 December
    EXPECT_EQ(sale.agreementDue, QDate(2026, 12, 10));
    // a customer already chosen is not asked for again
    ASSERT_TRUE(rules->EnsureSaleCustomer(1));
    EXPECT_EQ(identified.size(), 1);
}

TEST_F(PaymentAtSale, AnOverdueCustomerIsTakenOnlyWithTheSupervisorsRelease)
{
    // One cent, one day late, is enough to need a release.
    receivable(1, u"006"_s, Money::fromCents(1), kToday.addDays(-1));
    struct Case {
        QString supervisor;
        bool chosen;
    } cases[] = {{u"BALCAO"_s, false}, {u"GERENTE"_s, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.supervisor.toStdString());
        // A customer already chosen is not asked for again, so both the shared sale and this
        // context are emptied to make each case go through the whole check.
        currentSale() = CurrentSale();
        sale.saleCustomer.clear();
        sale.identifiedCustomer.clear();
        rightsAsked.clear();
        supervisorName = c.supervisor;
        EXPECT_EQ(rules->EnsureSaleCustomer(0), c.chosen);
        // The same right is asked for once in both cases; only the supervisor's answer differs.
        EXPECT_EQ(rightsAsked, QStringList{u"GeralVendaAcimadoLimite"_s});
        EXPECT_EQ(sale.saleCustomer, c.chosen ? u"0100000002"_s : QString());
        EXPECT_TRUE(responder->texts().join(u'|').contains(u"RECEBIMENTOS EM ATRASO !!!"_s));
    }
    // released, the customer's agreement limit stays blocked: a payment on
    // it needs the supervisor again
    EXPECT_EQ(sale.agreementBalance, Money());
    ASSERT_EQ(rules->Checa_Codope(u"010"_s), PaymentRules::Accepted);
    struct Limit {
        QString supervisor;
        bool accepted;
    } limits[] = {{u"BALCAO"_s, false}, {u"GERENTE"_s, true}};
    for (const Limit& l : limits) {
        SCOPED_TRACE(l.supervisor.toStdString());
        rightsAsked.clear();
        responder->clear();
        supervisorName = l.supervisor;
        // With zero available even 10 is above the limit. The release given for choosing the
        // customer does not cover the payment, so the right is asked for anew.
        EXPECT_EQ(rules->CheckLimits(Money::fromUnits(10)), l.accepted);
        EXPECT_EQ(rightsAsked, QStringList{u"GeralVendaAcimadoLimite"_s});
        EXPECT_TRUE(responder->texts().contains(payment::texts::LimitNotice(u"CONVÊNIO"_s, Money())));
    }
}

TEST_F(PaymentAtSale, StoreCreditAboveWhatIsLeftNeedsTheSupervisor)
{
    // an open store-credit instalment of 70, not due yet: 430 left of 500
    receivable(1, u"006"_s, Money::fromUnits(70), kToday.addDays(20));
    ASSERT_TRUE(rules->EnsureSaleCustomer(0));
    EXPECT_TRUE(rightsAsked.isEmpty());
    ASSERT_EQ(rules->Checa_Codope(u"006"_s), PaymentRules::Accepted);
    // Exactly 430 still passes without a question; one cent more needs the right, which BALCAO
    // lacks and GERENTE holds.
    struct Case {
        Money value;
        QString supervisor;
        bool accepted, asked;
    } cases[] = {
        {Money::fromUnits(430), u"BALCAO"_s, true, false},
        {r("430.01"), u"BALCAO"_s, false, true},
        {r("430.01"), u"GERENTE"_s, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.format(u"0.00").toStdString() + " " + c.supervisor.toStdString());
        rightsAsked.clear();
        responder->clear();
        supervisorName = c.supervisor;
        EXPECT_EQ(rules->CheckLimits(c.value), c.accepted);
        EXPECT_EQ(!rightsAsked.isEmpty(), c.asked);
        // The notice goes with the question: it appears whenever the supervisor is called, also
        // when the release is then given.
        EXPECT_EQ(responder->texts().contains(payment::texts::LimitNotice(u"CREDIÁRIO"_s, Money::fromUnits(430))), c.asked);
        // Checking does not use up the credit: the amount available stays at 430 after an
        // accepted, a refused and a released payment.
        EXPECT_EQ(currentSale().StoreCreditAvailable, Money::fromUnits(430));
    }
}

TEST_F(PaymentAtSale, TheTillSurchargeIsSpreadOverTheSoldLines)
{
    // the term's surcharge as the payment-terms page keeps it ("Acresc.(%)")
    insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"20"_s}, {u"NOMTIP"_s, u"CARTAO PARCELADO"_s}});
    TfrmcadauxiliaresRules registers(nucleo());
    registers.FormShow();
    registers.terms.Novo();
    // The code given by Novo is kept because the term is later used under it as the form of
    // payment.
    const QString term = registers.terms.record().key();
    registers.terms.record().set(u"Descri"_s, u"cartao 3%"_s);
    registers.terms.record().set(u"Codtip"_s, u"20"_s);
    registers.TermKindChosen(u"20"_s);
    registers.terms.record().set(u"QTDPRC"_s, u"3"_s);
    registers.terms.record().set(u"NUMDIA"_s, u"30"_s);
    registers.terms.record().set(u"PercAcrescimo"_s, u"3,00"_s);
    ASSERT_TRUE(registers.ConfirmTerm());
    // Quantity 1 and no discount make each line worth its price, given in cents. "S" marks a sold
    // line and "E" a returned one.
    const auto line = [&](int item, const char* troca, qint64 cents) {
        insertRow(u"Orc2"_s, {{u"terminal"_s, u"01"_s}, {u"sessao"_s, u"P1"_s}, {u"item"_s, item}, {u"codprd"_s, u"P"_s},
                              {u"Troca"_s, QString::fromLatin1(troca)}, {u"Precoped"_s, m(Money::fromCents(cents))},
                              {u"qtdped"_s, m(Money::fromUnits(1))}, {u"nDesc"_s, m(Money())}, {u"nAcres"_s, m(Money())},
                              {u"Deletado"_s, 0}});
    };
    // sold 10,00 + 20,00 + 3,33 = 33,33; the returned line takes no share
    line(1, "S", 1000);
    line(2, "S", 2000);
    // Placed between sold lines, so the last sold line is item 4 and not simply the next in
    // sequence. Its 5,00 is not taken off the total either, which stays 33,33.
    line(3, "E", 500);
    line(4, "S", 333);

    // 3% of 33,33 is 0,9999: rounded 1,00 or truncated 0,99; the last line takes what is left
    struct Case {
        int truncate;
        Money surcharge;
        qint64 shares[3];
    } cases[] = {{0, Money::fromUnits(1), {30, 60, 10}}, {1, r("0.99"), {30, 59, 10}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.truncate);
        setParameter(u"GeralBalancaTruncarValor"_s, c.truncate);
        // Drops the surcharge and form of payment of the previous case. The session has to be set
        // again because the work lines are found by it.
        sale = payment::SaleContext();
        sale.session = u"P1"_s;
        // The payment rules work out the surcharge and hand it over here; writing the shares to
        // the lines is left to Tdm2.
        rules->SetSurchargeSpread([this](const QString& terminal, const QString& session, Money surcharge) {
            Tdm2(nucleo()).DistributeCouponSurcharge(terminal, session, surcharge);
        });
        // With false the total comes from the session's work lines and not from the amounts of a
        // saved document.
        rules->SetDocument(false, QString(), QString(), QDateTime());
        rules->Open();
        // In the second pass the lines were last saved with the first pass's shares, and still the
        // total has to start from 33,33 again, or the surcharge would be charged on itself.
        EXPECT_EQ(rules->Total(), r("33.33"));
        ASSERT_EQ(rules->Checa_Codope(term), PaymentRules::Accepted);
        EXPECT_EQ(sale.paymentSurcharge, c.surcharge);
        EXPECT_EQ(rules->Total(), r("33.33") + c.surcharge);
        EXPECT_EQ(rules->Balance(), r("33.33") + c.surcharge);
        // Ordered by item and without the returned line, so row i belongs to shares[i].
        const auto lines = db::fetchAll(db(), u"select nAcres, vlrtot from Orc2 where sessao = 'P1' and Troca = 'S' order by item"_s);
        ASSERT_EQ(lines.size(), 3);
        Money spread;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Money::fromDb(lines[i].value(0)), Money::fromCents(c.shares[i])) << i;
            spread += Money::fromDb(lines[i].value(0));
        }
        EXPECT_EQ(spread, c.surcharge);
        // The line's own total includes its share: 3,33 + 0,10 = 3,43.
        EXPECT_EQ(Money::fromDb(lines[2].value(1)), Money::fromCents(333 + c.shares[2]));
        EXPECT_EQ(Money::fromDb(value(u"select nAcres from Orc2 where sessao = 'P1' and Troca = 'E'"_s)), Money());
    }

    // a saved document keeps its own total: its work lines are not touched
    sql(u"update Orc2 set nAcres = 0"_s);
    rules->SetDocument(true, u"000050"_s, u"01"_s, QDateTime(kToday, QTime()));
    rules->Open();
    ASSERT_EQ(rules->Checa_Codope(term), PaymentRules::Accepted);
    // The term's 3% would add 30,00 to the 1000, but the total stays as it was saved.
    EXPECT_EQ(rules->Total(), Money::fromUnits(1000));
    EXPECT_EQ(Money::fromDb(value(u"select sum(nAcres) from Orc2"_s)), Money());
}
