// A sale document finished by the payment form: the ledger debits of the
// payment lines, the instalment plan with the grouped receivable of the
// forms that bill automatically, and what the form does for the till's
// sale screen.

#include "backoffice/sales/PaymentRules.h"
#include "backoffice/sales/SalePayments.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/sales/tests/PaymentFixture.h"

using namespace Qt::StringLiterals;
using payment::PaymentRules;

namespace {
// Wraps a Money for the column values of insertRow, which are QVariants.
QVariant m(Money v) { return QVariant::fromValue(v); }
// Thirty days on is 6 June 2026, a Saturday, so this date also brings the move of a due date to a
// working day into play.
const QDate kToday(2026, 5, 7);   // a Thursday
const QString kCustomer = u"0100000001"_s;
} // namespace

// Each test starts with the sale document 000050, dated midnight of kToday, and the customer
// MARIA. One TdtmVenda serves the whole test, so what a case leaves in the session or the tables
// is still there for the next one unless it is cleared.
class SalePayments : public PaymentFixture {
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone; without this check
        // the inserts would go on against a half-built fixture.
        if (HasFatalFailure())
            return;
        setParameter(u"idEstoqueAcabado"_s, u"01"_s);
        insertRow(u"Clientes"_s, {{u"Codcli"_s, kCustomer}, {u"Nomcli"_s, u"MARIA"_s}});
        date = QDateTime(kToday, QTime());
        saleDocument(u"000050"_s, date);
        venda = std::make_unique<TdtmVenda>(nucleo());
    }
    // Reads any single number, not just a count: the grouping test also fetches qtdParc through
    // it.
    int count(const QString& text) { return value(text).toInt(); }

    QDateTime date;
    std::unique_ptr<TdtmVenda> venda;
};

TEST_F(SalePayments, LedgerDebitsOfTheFormsThatDrawOnTheCustomersCredit)
{
    kind(u"11"_s, {{u"TipBonus"_s, 1}});
    kind(u"12"_s, {{u"tipfid"_s, 1}});
    paymentForm(u"011"_s, u"BONUS"_s, u"11"_s, 1, 0);
    paymentForm(u"012"_s, u"FIDELIDADE"_s, u"12"_s, 1, 0);
    paymentForm(u"013"_s, u"FIDELIDADE SEM ABATER"_s, u"12"_s, 1, 0);
    // 012 and 013 share kind 12 and, names aside, differ in this flag alone, so the first two
    // cases show its effect by itself.
    sql(u"update Operac set AbaterCreditoCliente = 1 where Codope = '012'"_s);
    // the customer holds 100,00 of loyalty credit
    venda->PostLoyaltyEntry(u"0001"_s, kCustomer, u"000001"_s, u"CREDITO"_s, date, Money::fromUnits(100), Money(), u"ADM"_s, u"CAIXA"_s);

    struct Case {
        const char* system;
        bool bonusParameter;
        const char* form;
        int bonusDebits, loyaltyDebits;
    } cases[] = {
        {"CAIXA", false, "012", 0, 1},   // the till debits a loyalty form that draws on the credit
        {"CAIXA", false, "013", 0, 0},   // ... not one that does not
        {"WJX", false, "012", 0, 0},     // the back office never debits the loyalty ledger
        {"WJX", true, "011", 1, 0},      // a bonus form with the automatic credit on
        {"CAIXA", false, "011", 0, 0},   // ... and with it off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " " + c.form);
        sql(u"delete from tbClienteBonus"_s);
        // The credit of 100 was posted under document 000001 and must survive this delete, which
        // removes just the debit of the sale. Each case thus begins with a balance of 100.
        sql(u"delete from tbClienteFidelidade where idDoc = '000050'"_s);
        setParameter(u"GeralCreditarAutomaticoTrocaDevolucao"_s, c.bonusParameter ? 1 : 0);
        // The cases share terminal 01 and session L1. Without this, the line of the case before
        // would be registered together with the new one.
        venda->ClearSessionPayments(u"01"_s, u"L1"_s);
        venda->AppendSessionPayment(u"01"_s, u"L1"_s, QString::fromLatin1(c.form), kCustomer, QString(), QString(), QString(),
                                    QString(), Money::fromUnits(30), Money(), Money(), 1, 0, 0, date);
        salepayments::Registration r;
        // RegisterSalePayments is handed no payment lines; terminal and session tell it which
        // temporary ones to take, so they must equal those of the line appended above.
        r.terminal = u"01"_s;
        r.session = u"L1"_s;
        r.system = QString::fromLatin1(c.system);
        r.user = u"ANA"_s;
        r.customer = kCustomer;
        ASSERT_TRUE(salepayments::RegisterSalePayments(nucleo(), *venda, r, u"000050"_s, date, u"01"_s, true));
        // The same document is registered in each of the five cases and nothing here empties
        // Notven3. One row therefore means that registering again replaces the earlier lines.
        EXPECT_EQ(count(u"select count(*) from Notven3 where Numnfi = '000050'"_s), 1);
        EXPECT_EQ(count(u"select count(*) from tbClienteBonus"_s), c.bonusDebits);
        EXPECT_EQ(count(u"select count(*) from tbClienteFidelidade where idDoc = '000050'"_s), c.loyaltyDebits);
        if (c.loyaltyDebits) {
            const auto row = db::fetchOne(db(), u"select idEmpresa, idCliente, Descricao, vlrCredito, vlrDebito, vlrFinal "
                                                u"from tbClienteFidelidade where idDoc = '000050'"_s);
            // A fatal check, as the lines after it dereference the row.
            ASSERT_TRUE(row);
            EXPECT_EQ(row->value(0).toString(), u"0001"_s);
            EXPECT_EQ(row->value(1).toString(), kCustomer);
            EXPECT_EQ(row->value(2).toString(), salepayments::DebitText());
            EXPECT_EQ(Money::fromDb(row->value(3)), Money());
            EXPECT_EQ(Money::fromDb(row->value(4)), Money::fromUnits(30));
            // The entry stores the running balance: 100 of credit less the 30 paid.
            // GetLoyaltyBalance must agree with it.
            EXPECT_EQ(Money::fromDb(row->value(5)), Money::fromUnits(70));
            EXPECT_EQ(venda->GetLoyaltyBalance(kCustomer), Money::fromUnits(70));
        }
        if (c.bonusDebits) {
            const auto row = db::fetchOne(db(), u"select idEstab, idCliente, idDoc, Descricao, vlrDebito from tbClienteBonus"_s);
            ASSERT_TRUE(row);
            // Establishment and document are read as numbers in this ledger, so 000050 is checked
            // as 50, while the loyalty ledger is looked up by the six-digit text.
            EXPECT_EQ(row->value(0).toInt(), 1);
            EXPECT_EQ(row->value(1).toString(), kCustomer);
            EXPECT_EQ(row->value(2).toInt(), 50);   // the document registered
            EXPECT_EQ(row->value(3).toString(), salepayments::DebitText());
            EXPECT_EQ(Money::fromDb(row->value(4)), Money::fromUnits(30));
        }
    }
}

// The plan in tbContasReceber has a row for each instalment of both forms. The store credit also
// gets one title in tbContas00 with its parts in tbContas01, linked by idxcr0.
TEST_F(SalePayments, TheFormGroupsTheAutomaticBillingInstalmentsIntoOneReceivable)
{
    // store credit billed at once; cheques kept in the plan only
    kind(u"14"_s, {{u"TipCred"_s, 1}, {u"Cliente"_s, 1}, {u"FatAutRec"_s, 1}, {u"InformarParcelas"_s, 1}});
    kind(u"15"_s, {{u"TipCheq"_s, 1}, {u"Cliente"_s, 1}, {u"InformarParcelas"_s, 1}});
    paymentForm(u"014"_s, u"CREDIARIO"_s, u"14"_s, 6, 60);
    paymentForm(u"015"_s, u"CHEQUE"_s, u"15"_s, 6, 60);
    payment::SaleContext sale;
    sale.session = u"F1"_s;
    sale.saleCustomer = kCustomer;
    PaymentRules rules(nucleo(), *venda, sale, u"WJX"_s);
    // A fixed clock keeps the due dates, and with them the weekend move, independent of the day
    // the test runs.
    rules.SetClock([] { return kToday; });
    // Run before each of the two payments, in this order: the document, its amounts, then Open.
    // The splits have to cover the 100, as 60 plus 40 the first time and as a single form the
    // second.
    const auto open = [&] {
        rules.SetDocument(true, u"000050"_s, u"01"_s, date);
        rules.SetDocumentAmounts(Money::fromUnits(100), Money(), Money(), Money());
        rules.Open();
    };
    // a split of value into count instalments, interval days apart
    const auto split = [&](const QString& form, Money value, int count, int interval) {
        // An ASSERT inside a lambda leaves the lambda, not the test, which then goes on to the
        // next step with the failure recorded.
        ASSERT_EQ(rules.Checa_Codope(form), PaymentRules::Accepted);
        payment::PaymentEntry e;
        e.code = form;
        e.value = value;
        e.instalments = count;
        e.days = interval;
        e.interval = interval;
        payment::TitleEntry t;
        t.due = rules.FirstInstalmentDue(interval);
        // Just the first instalment is worked out here: 60 in 3 gives a share of 20. Due date and
        // value of the later ones come out of the step before, so the loop must feed nextDue and
        // nextValue back into t.
        t.value = PaymentRules::Share(value, count);
        t.bank = u"341"_s;
        t.document = u"900"_s;
        for (int n = 0; n < count; ++n) {
            const payment::SplitStep s = form == u"015"_s ? rules.AddCheque(e, t) : rules.AddInstalment(e, t);
            t.due = s.nextDue;
            t.value = s.nextValue;
            // The split reports its end with the last instalment and not earlier: false, false,
            // true for three.
            EXPECT_EQ(s.done, n == count - 1);
        }
    };

    // the cheque falls between the store-credit instalments
    open();
    split(u"014"_s, Money::fromUnits(60), 3, 30);
    // 45 days from 7 May is 21 June, after the first store-credit date of 8 June and before the
    // second in July. By due date the forms read 014, 015, 014, 014, so grouping neighbouring rows
    // would give two titles instead of one.
    split(u"015"_s, Money::fromUnits(40), 1, 45);
    ASSERT_EQ(rules.Ok(), PaymentRules::Finish::Done);
    // One line for each form, however many instalments it has: two lines here against four plan
    // rows.
    EXPECT_EQ(count(u"select count(*) from Notven3 where Numnfi = '000050'"_s), 2);
    const auto plan = db::fetchAll(db(), u"select codope, Faturado, numdoc, valparc from tbContasReceber where Numnfi = '000050' order by dtavct"_s);
    ASSERT_EQ(plan.size(), 4);
    const char* forms[] = {"014", "015", "014", "014"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(plan[i].value(0).toString(), QString::fromLatin1(forms[i])) << i;
        // Faturado marks the plan rows that went into the receivable: the three of 014, not the
        // cheque.
        EXPECT_EQ(plan[i].value(1).toInt(), plan[i].value(0).toString() == u"014"_s ? 1 : 0) << i;
        EXPECT_EQ(plan[i].value(2).toString(), u"000050"_s) << i;
    }
    // one title of the store-credit form, however its instalments fall
    const auto titles = db::fetchAll(db(), u"select idxcr0, Numtit, Codcli, Codemp, Codope, qtdParc, Vlrtit, NumLote, dtVenc, Status "
                                           u"from tbContas00"_s);
    ASSERT_EQ(titles.size(), 1);
    const QSqlRecord& t = titles[0];
    EXPECT_EQ(t.value(1).toString(), u"0000000001"_s);
    EXPECT_EQ(t.value(2).toString(), kCustomer);
    EXPECT_EQ(t.value(3).toString(), u"0001"_s);
    EXPECT_EQ(t.value(4).toString(), u"014"_s);
    EXPECT_EQ(t.value(5).toInt(), 3);
    // The title takes the 60 of the store credit, not the 100 of the sale.
    EXPECT_EQ(Money::fromDb(t.value(6)), Money::fromUnits(60));
    EXPECT_EQ(t.value(7).toString(), u"000050"_s);
    EXPECT_EQ(db::toDateTime(t.value(8)).date(), QDate(2026, 6, 8));   // 30 days on a Saturday: the Monday
    EXPECT_EQ(t.value(9).toInt(), 0);
    const auto parts = db::fetchAll(db(), u"select NumParc, Valor, Saldo, Venc from tbContas01 where idxcr0 = ? order by idxcr1"_s,
                                    {t.value(0)});
    ASSERT_EQ(parts.size(), 3);
    Money sum;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(parts[i].value(0).toString(), QString::number(i + 1));
        // Nothing has been received yet, so the balance of each part equals its value.
        EXPECT_EQ(Money::fromDb(parts[i].value(1)), Money::fromDb(parts[i].value(2)));
        sum += Money::fromDb(parts[i].value(1));
    }
    // The parts must add up to the title exactly, so that no cent is lost in the split.
    EXPECT_EQ(sum, Money::fromUnits(60));

    // paid again in two instalments: the earlier receivable is replaced, not added to
    open();
    split(u"014"_s, Money::fromUnits(100), 2, 30);
    ASSERT_EQ(rules.Ok(), PaymentRules::Finish::Done);
    // The cheque row goes with the rest of the first plan, although the second payment has no
    // cheque: two rows, not six.
    EXPECT_EQ(count(u"select count(*) from tbContasReceber where Numnfi = '000050'"_s), 2);
    ASSERT_EQ(count(u"select count(*) from tbContas00"_s), 1);
    EXPECT_EQ(count(u"select qtdParc from tbContas00"_s), 2);
    EXPECT_EQ(Money::fromDb(value(u"select Vlrtit from tbContas00"_s)), Money::fromUnits(100));
    // The parts of the replaced title must go too; the old three left behind would make five.
    EXPECT_EQ(count(u"select count(*) from tbContas01"_s), 2);
}

// The till listens through two callbacks. Opening must stay silent, closing after Ok gives the
// total, and closing after Close gives the notice instead, the same with and without the fiscal
// printer.
TEST_F(SalePayments, TheTillsSaleScreenHearsOfTheNoticeAndTheTotalButStartsNoClosing)
{
    insertRow(u"Orc2"_s, {{u"terminal"_s, u"01"_s}, {u"sessao"_s, u"C1"_s}, {u"item"_s, 1}, {u"codprd"_s, u"P"_s}, {u"Troca"_s, u"S"_s},
                          {u"Precoped"_s, m(Money::fromUnits(50))}, {u"qtdped"_s, m(Money::fromUnits(1))}, {u"Deletado"_s, 0}});
    struct Case {
        int controlaECF;
        Money automaticDiscount;
    } cases[] = {
        {1, Money()},
        {1, Money::fromCents(250)},
        {0, Money()},   // no fiscal printer in use
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::number(c.controlaECF).toStdString() + " " + c.automaticDiscount.format(u"0.00").toStdString());
        setParameter(u"controlaECF"_s, c.controlaECF);
        // The rules work on this very object: paymentCompleted is read from it after Ok. It must
        // outlive them, so it is declared first.
        payment::SaleContext sale;
        sale.session = u"C1"_s;
        sale.automaticDiscount = c.automaticDiscount;
        PaymentRules rules(nucleo(), *venda, sale, u"CAIXA"_s);
        // Both callbacks write to this one list, so the comparisons below also catch an extra
        // message or a wrong order.
        QStringList screen;
        PaymentRules::TillScreen till;
        till.setNotice = [&](const QString& text) { screen << u"notice "_s + text; };
        till.showCouponTotal = [&](const QString& text) { screen << u"total "_s + text; };
        // Connected before Open, so that a message sent while opening would be recorded and fail
        // the check for an empty screen.
        rules.SetTillScreen(till);
        // A till sale has no document yet: the amount due comes from the Orc2 line of session C1,
        // 1 at 50.
        rules.SetDocument(false, QString(), QString(), QDateTime());
        rules.Open();
        // the coupon's closing is the till's finalisation's, started once there
        EXPECT_TRUE(screen.isEmpty()) << screen.join(u" | "_s).toStdString();
        screen.clear();

        // OK with the sale paid: the rows stay for the finalisation and the total is shown
        ASSERT_EQ(rules.Checa_Codope(u"001"_s), PaymentRules::Accepted);
        payment::PaymentEntry e;
        e.code = u"001"_s;
        // Enough in each case: 50 is due without the discount, 47.50 with 2.50 off.
        e.value = Money::fromUnits(60);
        ASSERT_TRUE(rules.Registra_Pagamento_Temporario(e));
        ASSERT_EQ(rules.Ok(), PaymentRules::Finish::Done);
        EXPECT_TRUE(sale.paymentCompleted);
        rules.Closing();
        // The total shown is the amount due after the automatic discount, not the 60 handed over.
        EXPECT_EQ(screen, QStringList{u"total "_s + (Money::fromUnits(50) - c.automaticDiscount).format(u"###,###,##0.00")});
        screen.clear();

        // FECHAR drops the rows: the notice, and no total as the form closes
        rules.Close();
        rules.Closing();
        EXPECT_EQ(screen, QStringList{u"notice CUPOM FISCAL ABERTO"_s});
        // The next case opens the same session C1, so payment rows left here would count towards
        // its sale.
        EXPECT_EQ(count(u"select count(*) from tbPagamento where idSessao = 'C1'"_s), 0);
    }
}
