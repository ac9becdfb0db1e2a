// The payment form's rules: codes, totals, payment lines and finishing in
// document and till mode.

#include "backoffice/sales/PaymentRules.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/sales/tests/PaymentFixture.h"

using namespace payment;

namespace {
// insertRow takes variants, so a Money has to be wrapped first.
QVariant m(Money v) { return QVariant::fromValue(v); }
// Dereferenced without a check: pass well-formed decimals with a point.
Money r(const char* text) { return *Money::parseSql(QString::fromLatin1(text)); }
} // namespace

// Sets up the forms and a sale document but opens nothing, so each test chooses document or till
// mode itself. The sale starts without a customer, and neither clock nor customer dialog is
// replaced.
class PaymentForms : public PaymentFixture {
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        if (HasFatalFailure())
            return;
        // 001 cash is seeded; a cheque form that needs a customer, a form
        // that needs authorisation and an instalment form.
        kind(QStringLiteral("05"), {{QStringLiteral("TipCheq"), 1}, {QStringLiteral("Cliente"), 1}});
        kind(QStringLiteral("06"), {{QStringLiteral("ExigirAutorizacao"), 1}});
        // At most 3 instalments and 30 days; the limits test and its message text depend on both
        // numbers.
        paymentForm(QStringLiteral("005"), QStringLiteral("CHEQUE"), QStringLiteral("05"), 3, 30);
        paymentForm(QStringLiteral("006"), QStringLiteral("VALE"), QStringLiteral("06"), 1, 0);
        // The same value goes into the Notven row, SetDocument and the old payment line of a later
        // test. They must agree, as the date is part of what identifies a document.
        date = QDateTime(QDate(2026, 5, 4), QTime());
        saleDocument(QStringLiteral("000010"), date);
        sale.session = QStringLiteral("S9");
        venda = std::make_unique<TdtmVenda>(nucleo());
        rules = std::make_unique<PaymentRules>(nucleo(), *venda, sale, QStringLiteral("Marlune"));
    }
    // The total is the gross less the discount, so 100 and 10 open a document of 90. Amounts are
    // set before Open.
    void openDocument(Money gross, Money discount)
    {
        rules->SetDocument(true, QStringLiteral("000010"), QStringLiteral("01"), date);
        rules->SetDocumentAmounts(gross, Money(), discount, Money());
        rules->Open();
    }
    // Enters the code before every line, because a line is taken only for the form accepted last.
    // A refused code is reported but does not stop the test.
    bool pay(const QString& code, Money value)
    {
        EXPECT_EQ(rules->Checa_Codope(code), PaymentRules::Accepted);
        PaymentEntry e;
        e.code = code;
        e.value = value;
        return rules->Registra_Pagamento_Temporario(e);
    }
    int count(const QString& sqlText) { return value(sqlText).toInt(); }

    QDateTime date;
    SaleContext sale;
    std::unique_ptr<TdtmVenda> venda;
    std::unique_ptr<PaymentRules> rules;
};

TEST_F(PaymentForms, CodeEntry)
{
    openDocument(Money::fromUnits(50), Money());
    struct Case { const char* typed; const char* padded; int result; QString shown; };
    // Short codes are padded to three digits, longer ones are left alone and then refused as
    // invalid. An empty code stays empty and ends in NoCode without a message.
    for (const Case& c : {Case{"1", "001", PaymentRules::Accepted, QString()},
                          Case{"001", "001", PaymentRules::Accepted, QString()},
                          Case{"1234", "1234", PaymentRules::Refused, texts::InvalidCode},
                          Case{"999", "999", PaymentRules::Refused, texts::UnknownForm},
                          Case{"", "", PaymentRules::NoCode, QString()}}) {
        SCOPED_TRACE(c.typed);
        // Without this, a case that shows nothing would see the text of the case before.
        responder->clear();
        const QString padded = PaymentRules::PadCode(QString::fromLatin1(c.typed));
        EXPECT_EQ(padded, QString::fromLatin1(c.padded));
        EXPECT_EQ(rules->Checa_Codope(padded), c.result);
        EXPECT_EQ(responder->lastText(), c.shown);
    }
    // Two entries, because the typed 1 and 001 both reach the check as 001.
    EXPECT_EQ(count(QStringLiteral("select count(*) from tbLogSystem where Operacao = 'Escolhida forma de pagamento - codope:001-DINHEIRO;SessãoS9'")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from tbLogSystem where Operacao = 'Escolhida forma de pagamento: Código Inválido! - codope:1234;SessãoS9'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from tbLogSystem where Operacao = 'Escolhida forma de pagamento não Cadastrada - codope:999;SessãoS9'")), 1);

    // authorisation of the sale
    responder->clear();
    // The kind demands an authorisation and this sale has none, so the form is refused at its
    // code, before any value is entered.
    EXPECT_EQ(rules->Checa_Codope(QStringLiteral("006")), PaymentRules::Refused);
    EXPECT_EQ(responder->lastText(), texts::NeedsAuthorisation);
}

TEST_F(PaymentForms, ADocumentPaidWithMoreThanItsTotalKeepsTheChange)
{
    openDocument(Money::fromUnits(100), Money::fromUnits(10));
    EXPECT_EQ(rules->Total(), Money::fromUnits(90));
    ASSERT_TRUE(pay(QStringLiteral("001"), Money::fromUnits(100)));
    EXPECT_TRUE(rules->Covered());
    // Overpaying by 10 gives a balance of zero, not -10; the surplus shows up as change.
    EXPECT_EQ(rules->Balance(), Money());
    ASSERT_EQ(rules->Ok(), PaymentRules::Finish::Done);
    EXPECT_EQ(rules->Change(), Money::fromUnits(10));
    const auto lines = db::fetchAll(db(), QStringLiteral("select Codope, Vlrpag, Troco, Item from Notven3 where Numnfi = '000010'"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].value(0).toString(), QStringLiteral("001"));
    // The line keeps the full 100 handed over, with the change of 10 beside it, so the net is the
    // 90 due.
    EXPECT_EQ(Money::fromDb(lines[0].value(1)), Money::fromUnits(100));
    EXPECT_EQ(Money::fromDb(lines[0].value(2)), Money::fromUnits(10));
    EXPECT_EQ(lines[0].value(3).toInt(), 1);
    // Finishing moves the lines to Notven3 and empties the session's work table.
    EXPECT_EQ(count(QStringLiteral("select count(*) from tbPagamento where idSessao = 'S9'")), 0);
}

TEST_F(PaymentForms, LinesAddUpUntilTheSaleIsCovered)
{
    openDocument(Money::fromUnits(100), Money::fromUnits(10));
    // Without any line the answer is NoPayment; ShortPayment is kept for a sale that is partly
    // paid.
    EXPECT_EQ(rules->Ok(), PaymentRules::Finish::NoPayment);
    EXPECT_EQ(responder->lastText(), texts::NoPayment);

    ASSERT_TRUE(pay(QStringLiteral("001"), Money::fromUnits(45)));
    EXPECT_EQ(rules->Balance(), Money::fromUnits(45));
    EXPECT_FALSE(rules->Covered());
    // a line only of the form accepted last: the cheques' steps never ran
    PaymentEntry unchecked;
    unchecked.code = QStringLiteral("005");
    unchecked.value = Money::fromUnits(45);
    EXPECT_FALSE(rules->Registra_Pagamento_Temporario(unchecked));
    // The refused line must not have touched the balance.
    EXPECT_EQ(rules->Balance(), Money::fromUnits(45));
    EXPECT_EQ(rules->Ok(), PaymentRules::Finish::ShortPayment);
    EXPECT_EQ(responder->lastText(), texts::ShortPayment);

    // a value of 0 for a form already paid takes its lines away
    rules->RemoveFormPayments(QStringLiteral("001"));
    EXPECT_EQ(rules->Paid(), Money());
    ASSERT_TRUE(pay(QStringLiteral("001"), Money::fromUnits(45)));
    // A plain form may be used again: two lines of 45 make up the 90, and each is kept as a line
    // of its own.
    ASSERT_TRUE(pay(QStringLiteral("001"), Money::fromUnits(45)));
    EXPECT_TRUE(rules->Covered());

    // earlier payment lines and receivables of the document are replaced
    insertRow(QStringLiteral("Notven3"), {{QStringLiteral("Numnfi"), QStringLiteral("000010")}, {QStringLiteral("Dtanfi"), date},
                                          {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Item"), 7},
                                          {QStringLiteral("Codope"), QStringLiteral("009")}, {QStringLiteral("Vlrpag"), m(Money::fromUnits(5))}});
    ASSERT_EQ(rules->Ok(), PaymentRules::Finish::Done);
    EXPECT_EQ(rules->Change(), Money());
    EXPECT_EQ(count(QStringLiteral("select count(*) from Notven3 where Numnfi = '000010'")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Notven3 where Numnfi = '000010' and Codope = '009'")), 0);
}

TEST_F(PaymentForms, FormsThatNeedACustomerAndTheirLimits)
{
    openDocument(Money::fromUnits(100), Money());
    // The missing customer does not stop the code from being accepted; it is the payment line that
    // is refused.
    ASSERT_EQ(rules->Checa_Codope(QStringLiteral("005")), PaymentRules::Accepted);
    PaymentEntry e;
    e.code = QStringLiteral("005");
    e.value = Money::fromUnits(100);
    EXPECT_FALSE(rules->Registra_Pagamento_Temporario(e));
    EXPECT_EQ(responder->lastText(), texts::MissingCustomer);

    struct Limit { int instalments; int days; bool ok; };
    // Instalments run from 1 to 3 and days from 0 to 30, ends included; each refused case breaks
    // one of the two limits.
    for (const Limit& l : {Limit{1, 0, true}, Limit{3, 30, true}, Limit{4, 30, false}, Limit{0, 30, false}, Limit{3, 31, false},
                           Limit{3, -1, false}}) {
        SCOPED_TRACE(l.instalments * 100 + l.days);
        // The days are not checked once the instalments have failed.
        EXPECT_EQ(rules->Checa_Parcelas(l.instalments) && rules->Checa_Prazo(l.days), l.ok);
    }
    responder->clear();
    EXPECT_FALSE(rules->Checa_Parcelas(4));
    EXPECT_EQ(responder->lastText(), QStringLiteral("Quantidade de Parcelas Acima do Limite!!!\r\nO Máximo de Parcelas Permitidas é de 3."));

    // Identifying a customer is enough: the same entry, refused above, now goes through.
    sale.identifiedCustomer = QStringLiteral("0100000001");
    e.days = 30;
    ASSERT_TRUE(rules->Registra_Pagamento_Temporario(e));
    venda->OpenSessionPayments(QStringLiteral("01"), QStringLiteral("S9"));
    EXPECT_EQ(venda->tbPagamento().value(QStringLiteral("CodCli")).toString(), QStringLiteral("0100000001"));
    // No clock is set in this fixture, so the days count from the server's date. The payment line
    // keeps the plain sum, even where it falls on a weekend.
    EXPECT_EQ(db::toDateTime(venda->tbPagamento().value(QStringLiteral("Dtavct"))).date(), nucleo().GetServerDate().addDays(30));
}

TEST_F(PaymentForms, TillModeTotalsAndTheExchangeSale)
{
    // False selects till mode, where there is no document and its number, store and date stay
    // empty.
    rules->SetDocument(false, QString(), QString(), QDateTime());
    sale.saleSurcharge = Money::fromUnits(2);
    sale.saleDiscount = r("1.5");
    rules->Open();
    // no work lines: the total is what the shared sale values add up to
    EXPECT_EQ(rules->Total(), r("0.5"));
    EXPECT_EQ(rules->Ok(), PaymentRules::Finish::NoPayment);
    sale.exchangeSale = true;
    // An exchange sale may finish without a payment line, but not with 0.50 still open.
    EXPECT_EQ(rules->Ok(), PaymentRules::Finish::ShortPayment);
    // Changed without opening again: Ok works out the total anew from the shared sale values.
    sale.saleSurcharge = Money();
    sale.saleDiscount = Money();
    EXPECT_EQ(rules->Ok(), PaymentRules::Finish::Done);
    EXPECT_TRUE(sale.paymentCompleted);
}

TEST_F(PaymentForms, TwoDecimalsFollowTheParameter)
{
    // Half a cent over 10.00, where rounding and cutting off part ways.
    const Money v = r("10.005");
    setParameter(QStringLiteral("GeralBalancaTruncarValor"), 0);
    EXPECT_EQ(rules->TwoDecimals(v), r("10.01"));
    // The parameter is changed on the same rules object, so it has to be read at each call and not
    // kept.
    setParameter(QStringLiteral("GeralBalancaTruncarValor"), 1);
    EXPECT_EQ(rules->TwoDecimals(v), r("10.00"));
}
