// The customers module: next codes, balances and debts, look-ups and the
// quick insert.

#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/testing/BackOfficeFixture.h"

#include <QSet>
#include <QThread>

#include <atomic>

namespace {
// Money has to be wrapped in a QVariant before it can sit in a QVariantMap beside strings and
// integers. Every amount column these tests insert goes through here, while results come back the
// other way through Money::fromDb.
QVariant m(Money v) { return QVariant::fromValue(v); }
} // namespace

// Each test in this suite starts from the BackOfficeTest fixture and adds its own rows, so the
// counts and next codes expected below depend only on what that test inserted. The one shared
// helper writes a customer with as few columns as the case needs.
class Customers : public BackOfficeTest {
protected:
    // Writes one row to Clientes. The code argument is inserted into the map last, so it wins over
    // a Codcli passed in more. A name is made up only if the caller gave none:
    // customer("0100000001") is stored as "Cliente 0100000001".
    void customer(const QString& code, const QVariantMap& more = {})
    {
        QVariantMap v = more;
        v.insert(QStringLiteral("Codcli"), code);
        // QVariantMap compares keys with regard to case, so callers must spell this key exactly
        // Nomcli. A key "nomcli" would not be seen here and the map would end up naming the column
        // twice.
        if (!v.contains(QStringLiteral("Nomcli")))
            v.insert(QStringLiteral("Nomcli"), QStringLiteral("Cliente ") + code);
        insertRow(QStringLiteral("Clientes"), v);
    }
};

// A store's code is its two-digit number followed by an eight-digit sequence, and the next one is
// the highest sequence of that store plus one. Gaps are not filled: with 1 and 41 taken, store 01
// gets 42 and not 2.
TEST_F(Customers, NextStoreCode)
{
    Tdmclientes dm(nucleo());
    EXPECT_EQ(dm.NextStoreCustomerCode(QStringLiteral("01")), QStringLiteral("0100000001"));
    customer(QStringLiteral("0100000001"));
    customer(QStringLiteral("0100000041"));
    // This is the highest code in the whole register but belongs to store 10. It shows that the
    // prefix limits the search: store 01 still gets 42 below, and only store 10 goes on from 99 to
    // 100.
    customer(QStringLiteral("1000000099"));
    EXPECT_EQ(dm.NextStoreCustomerCode(QStringLiteral("01")), QStringLiteral("0100000042"));
    // shown, not taken: a register closed without saving uses nothing up
    EXPECT_EQ(dm.NextStoreCustomerCode(QStringLiteral("01")), QStringLiteral("0100000042"));
    EXPECT_EQ(dm.NextStoreCustomerCode(QStringLiteral("10")), QStringLiteral("1000000100"));
    EXPECT_EQ(dm.NextStoreCustomerCode(QStringLiteral("02")), QStringLiteral("0200000001"));
    // The part after the prefix is not a number, so the row is no base for counting. Store 03
    // starts at 1 as if it were empty, and the letters cause no conversion error.
    customer(QStringLiteral("030000ABCD"));
    EXPECT_EQ(dm.NextStoreCustomerCode(QStringLiteral("03")), QStringLiteral("0300000001"));
}

// This numbering runs over the whole register instead of one store's prefix, and the two calls
// return different widths. On an empty register "E" gives ten digits, while the null argument
// gives 0100000041 plus one as the plain number 100000042, nine digits without the leading zero.
TEST_F(Customers, NextCodeOverTheRegister)
{
    Tdmclientes dm(nucleo());
    EXPECT_EQ(dm.NextCustomerCode(QStringLiteral("E")), QStringLiteral("0000000001"));
    customer(QStringLiteral("0100000041"));
    EXPECT_EQ(dm.NextCustomerCode(QString()), QStringLiteral("100000042"));
    EXPECT_EQ(dm.GetFirstCustomerCode(), QStringLiteral("0100000041"));
}

// Debts build up in stages: first no titles at all, then billed instalments, then unbilled
// instalments of sales. Each stage leaves its rows in place, so the later totals contain the
// earlier ones, and moving a block changes the figures expected after it.
TEST_F(Customers, BalancesAndDebts)
{
    Tdmclientes dm(nucleo());
    const QString c = QStringLiteral("0100000001");
    customer(c, {{QStringLiteral("LimiteCred"), m(Money::fromUnits(500))}});
    customer(QStringLiteral("0100000002"));
    EXPECT_EQ(dm.GetCreditLimit(c), Money::fromUnits(500));
    // This customer was inserted without LimiteCred. A limit that was never set reads as zero
    // money and is not an error.
    EXPECT_EQ(dm.GetCreditLimit(QStringLiteral("0100000002")), Money());
    EXPECT_EQ(dm.GetBonusBalance(c), Money());
    insertRow(QStringLiteral("tbClienteBonus"), {{QStringLiteral("idLan"), 1}, {QStringLiteral("idCliente"), c}, {QStringLiteral("Descricao"), QStringLiteral("b")}, {QStringLiteral("vlrFinal"), m(Money::fromUnits(3))}});
    // The bonus rows are not added up. With 3 and then 8 in vlrFinal the balance is 8, not 11, so
    // a new row has to carry the full balance and not just the change.
    insertRow(QStringLiteral("tbClienteBonus"), {{QStringLiteral("idLan"), 2}, {QStringLiteral("idCliente"), c}, {QStringLiteral("Descricao"), QStringLiteral("b")}, {QStringLiteral("vlrFinal"), m(Money::fromUnits(8))}});
    EXPECT_EQ(dm.GetBonusBalance(c), Money::fromUnits(8));

    // agreement (AG) and store credit (CR) forms
    insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), QStringLiteral("XAG")}, {QStringLiteral("TipConv"), 1}});
    // The kind of debt is found in two steps: a title names an operation code, Operac maps it to a
    // type, and the flag on Tipcrd tells agreement (TipConv) from store credit (TipCred). Here 901
    // leads to XAG and 902 to XCR. Without these four rows no title below could be assigned to
    // either total.
    insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), QStringLiteral("XCR")}, {QStringLiteral("TipCred"), 1}});
    insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("901")}, {QStringLiteral("Codtip"), QStringLiteral("XAG")}});
    insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("902")}, {QStringLiteral("Codtip"), QStringLiteral("XCR")}});
    // With the forms set up but no title yet, the sum over no rows has to come back as zero money
    // and not as a null or an error. The same holds for the empty customer code on the next line.
    EXPECT_EQ(dm.GetOpenAgreementDebt(c), Money());
    EXPECT_EQ(dm.GetOpenStoreCreditDebt(QString()), Money());

    // The title header carries the payment form but no customer and no amount. Those stand on the
    // instalments, so both rows are needed before a debt shows up.
    auto title = [&](int id, const QString& numtit, const QString& form) {
        insertRow(QStringLiteral("tbContas00"), {{QStringLiteral("idxcr0"), id}, {QStringLiteral("Numtit"), numtit}, {QStringLiteral("Codope"), form}});
    };
    // An instalment is tied to its header by id and also repeats the title number. Due days count
    // from the fixed date 10 March 2026, the same day passed to GetOverdueDebt, so the result does
    // not depend on the clock. The customer is always c.
    auto instalment = [&](int id, int title, const QString& numtit, Money total, Money paid, int status, int dueDays) {
        insertRow(QStringLiteral("tbContas01"), {{QStringLiteral("idxcr1"), id}, {QStringLiteral("idxcr0"), title},
                                                 {QStringLiteral("Numtit"), numtit}, {QStringLiteral("Codcli"), c},
                                                 {QStringLiteral("Vlrtot"), m(total)}, {QStringLiteral("Vlrpag"), m(paid)},
                                                 {QStringLiteral("Status"), status},
                                                 {QStringLiteral("Venc"), QDate(2026, 3, 10).addDays(dueDays).startOfDay()}});
    };
    title(1, QStringLiteral("T1"), QStringLiteral("901"));
    title(2, QStringLiteral("T2"), QStringLiteral("902"));
    instalment(1, 1, QStringLiteral("T1"), Money::fromUnits(100), Money::fromUnits(40), 0, -5);  // 60 open
    instalment(2, 1, QStringLiteral("T1"), Money::fromUnits(100), Money::fromUnits(100), 1, -5); // settled
    instalment(3, 2, QStringLiteral("T2"), Money::fromUnits(70), Money(), 0, 5);                  // 70 open
    // agreement titles alone
    EXPECT_EQ(dm.GetOpenAgreementDebt(c), Money::fromUnits(60));
    // Instalment 3 hangs on title 2, whose form 902 is store credit. It is the only one of that
    // kind so far, with 70 due and nothing paid.
    EXPECT_EQ(dm.GetOpenStoreCreditDebt(c), Money::fromUnits(70));
    // Overdue is judged against the day passed in. Instalment 1 fell due on 5 March and still has
    // 100 - 40 = 60 open, instalment 2 is settled, and instalment 3 falls due on 15 March, so its
    // 70 stays out.
    EXPECT_EQ(dm.GetOverdueDebt(c, QDate(2026, 3, 10)), Money::fromUnits(60));

    // unbilled instalments of issued sales count; of a cancelled or unissued sale not
    const QDateTime day(QDate(2026, 3, 1), QTime());
    // The sales share day, store and status, so the number alone tells them apart. Only the issued
    // flag (Cupom) and the cancelled flag vary.
    auto sale = [&](const QString& n, int cupom, int cancelled) {
        insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), n}, {QStringLiteral("Dtanfi"), day}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                             {QStringLiteral("Status"), 1}, {QStringLiteral("Cupom"), cupom}, {QStringLiteral("Cancelado"), cancelled}});
    };
    // An instalment not yet billed (Faturado 0) lives in tbContasReceber and is tied to its sale
    // by number, date and store. All three must equal the values written by sale, or the
    // instalment has no sale to be judged by.
    auto unbilled = [&](const QString& n, const QString& form, Money v) {
        insertRow(QStringLiteral("tbContasReceber"), {{QStringLiteral("Numnfi"), n}, {QStringLiteral("Dtanfi"), day}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                                      {QStringLiteral("codope"), form}, {QStringLiteral("valparc"), m(v)}, {QStringLiteral("Codcli"), c},
                                                      {QStringLiteral("Faturado"), 0}});
    };
    sale(QStringLiteral("000001"), 1, 0);
    sale(QStringLiteral("000002"), 1, 1);
    sale(QStringLiteral("000003"), 0, 0);
    // All three sales get the same two instalments, one of each form. A sale counted by mistake
    // would therefore show in both totals.
    for (const QString& n : {QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("000003")}) {
        unbilled(n, QStringLiteral("901"), Money::fromCents(1250));
        unbilled(n, QStringLiteral("902"), Money::fromCents(333));
    }
    // Only sale 000001 is issued and not cancelled, so one instalment joins the billed debt: 60.00
    // + 12.50 = 72.50. Had all three sales counted, it would be 60.00 + 37.50 = 97.50.
    EXPECT_EQ(dm.GetOpenAgreementDebt(c), Money::fromCents(7250));
    // The same rule for the other form: 70.00 billed plus 3.33 from the one valid sale makes
    // 73.33.
    EXPECT_EQ(dm.GetOpenStoreCreditDebt(c), Money::fromCents(7333));
}

// An instalment belongs to a title by its id, and an equal title number is not enough. The header
// here is id 7 with number T7, while the instalment says T7 but points to id 99. Its 10 must stay
// out of the store credit debt, even though customer, form and open status would all qualify.
TEST_F(Customers, StoreCreditByNumberWithoutCounterpartById)
{
    Tdmclientes dm(nucleo());
    const QString c = QStringLiteral("0100000001");
    insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), QStringLiteral("XCR")}, {QStringLiteral("TipCred"), 1}});
    insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("902")}, {QStringLiteral("Codtip"), QStringLiteral("XCR")}});
    insertRow(QStringLiteral("tbContas00"), {{QStringLiteral("idxcr0"), 7}, {QStringLiteral("Numtit"), QStringLiteral("T7")}, {QStringLiteral("Codope"), QStringLiteral("902")}});
    insertRow(QStringLiteral("tbContas01"), {{QStringLiteral("idxcr1"), 1}, {QStringLiteral("idxcr0"), 99}, {QStringLiteral("Numtit"), QStringLiteral("T7")},
                                             {QStringLiteral("Codcli"), c}, {QStringLiteral("Vlrtot"), m(Money::fromUnits(10))}, {QStringLiteral("Status"), 0}});
    EXPECT_EQ(dm.GetOpenStoreCreditDebt(c), Money());
}

// The look-ups compare the text as it is stored, and a hit leaves the row found in qry() for the
// caller to read. The quick insert takes its values as text and turns the birth date into separate
// columns.
TEST_F(Customers, LookUpsAndQuickInsert)
{
    Tdmclientes dm(nucleo());
    customer(QStringLiteral("0100000001"), {{QStringLiteral("Cpf"), QStringLiteral("12345678909")}, {QStringLiteral("Fon1"), QStringLiteral("1133334444")},
                                            {QStringLiteral("Cgc"), QStringLiteral("11222333000181")}});
    EXPECT_TRUE(dm.ExistsCustomerWithCpf(QStringLiteral("12345678909")));
    EXPECT_EQ(dm.qry().value(QStringLiteral("codcli")).toString(), QStringLiteral("0100000001"));
    // The stored value holds digits only and the argument is not stripped of its punctuation, so
    // the formatted number finds nothing. Callers must pass the number in the form in which it was
    // saved.
    EXPECT_FALSE(dm.ExistsCustomerWithCpf(QStringLiteral("123.456.789-09")));
    EXPECT_TRUE(dm.ExistsCustomerWithCnpj(QStringLiteral("11222333000181")));
    EXPECT_TRUE(dm.ExistsCustomerWithPhone(QStringLiteral("1133334444")));
    EXPECT_EQ(dm.FindCustomerCodeByPhone(QStringLiteral("1133334444")), QStringLiteral("0100000001"));
    // No match gives an empty string. QString compares null and empty as equal, so this line
    // accepts either one.
    EXPECT_EQ(dm.FindCustomerCodeByCpf(QStringLiteral("99999999999")), QString());

    // One and the same text, 05/11/1980, is read in two ways. With GeralPadraoConfigWin at 0 it is
    // day 5, month 11; with 1 the month comes first and it is day 11, month 5. Both readings are
    // valid dates, so a wrong order would be stored without any error.
    struct Case {
        int monthFirst;
        const char* code;
        int day, month;
    } cases[] = {{0, "0100000002", 5, 11}, {1, "0100000003", 11, 5}};
    for (const Case& k : cases) {
        // The setting changes while dm already exists, so InsertQuickCustomer has to honour the
        // value in force at the time of the call. A value read once when the module is created
        // would fail the second case.
        setParameter(QStringLiteral("GeralPadraoConfigWin"), k.monthFirst);
        dm.InsertQuickCustomer(QString::fromLatin1(k.code), QStringLiteral("Rápido"), QString(), QStringLiteral("1058"), QStringLiteral("35"),
                               QStringLiteral("50308"), QString(), QStringLiteral("05/11/1980"), QStringLiteral("Silva"), QString(), QString(),
                               QString(), QStringLiteral("Indicação"), QString());
        // The birth date is kept as three number columns, which is why day, month and year are
        // checked one by one. The country goes in as the text "1058" and is read back as a number.
        const auto r = db::fetchOne(db(), QStringLiteral("select Diaanv, Mesanv, Anoanv, Tipcli, idPais from Clientes where Codcli = ?"),
                                    {QString::fromLatin1(k.code)});
        // The lines below dereference the optional row. The assertion ends the test here if the
        // insert left nothing to read.
        ASSERT_TRUE(r);
        EXPECT_EQ(r->value(0).toInt(), k.day);
        EXPECT_EQ(r->value(1).toInt(), k.month);
        EXPECT_EQ(r->value(2).toInt(), 1980);
        EXPECT_EQ(r->value(3).toInt(), 0);
        EXPECT_EQ(r->value(4).toInt(), 1058);
    }
    // A day that is no number is refused with an exception and not stored as an empty date. The
    // count that follows shows that the refusal leaves no partly filled customer behind.
    EXPECT_THROW(dm.InsertQuickCustomer(QStringLiteral("0100000009"), QStringLiteral("X"), QString(), QStringLiteral("1058"), QString(),
                                        QString(), QString(), QStringLiteral("xx/11/1980"), QString(), QString(), QString(), QString(),
                                        QString(), QString()),
                 std::invalid_argument);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Clientes where Codcli = '0100000009'")).toInt(), 0);
}

// Eight workstations save 500 new customers each in one store at once:
// every code once, none skipped.
TEST_F(Customers, EightWorkstationsAtOnce)
{
    // The test needs several connections writing at the same moment, so with any other engine it
    // is reported as skipped and not as passed.
    if (m_db->engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "many writers at once: PostgreSQL";
    constexpr int kWorkers = 8;
    constexpr int kEach = 500;
    // One list per worker, created before the threads start. Each worker appends only to its own
    // element, so no two threads write to the same list, and the lists are joined after the run is
    // over.
    QList<QStringList> taken(kWorkers);
    // A result other than 0 ends the test here, since counting codes after an incomplete run would
    // only add misleading failures.
    ASSERT_EQ(testdb::runOnConnections(m_db->settings(), kWorkers, QStringLiteral("customers"),
                                       [&](QSqlDatabase c, int w) {
                                           // The module is created inside the worker on the
                                           // worker's own connection, because Qt allows a
                                           // QSqlDatabase connection to be used only in the thread
                                           // that opened it.
                                           Tdmclientes dm(nucleo(), c);
                                           for (int i = 0; i < kEach; ++i)
                                               taken[w] << dm.InsertWithNextStoreCode(QStringLiteral("01"), [&](const QString& code) {
                                                   // The row is written inside the callback, with the
                                                   // code just picked and on the same connection the
                                                   // module works on. Picking and saving thus form one
                                                   // step of InsertWithNextStoreCode, which is what
                                                   // keeps two workstations from saving the same code.
                                                   db::exec(c, QStringLiteral("INSERT INTO Clientes (Codcli, Nomcli) VALUES (?, 'x')"),
                                                            {code});
                                               });
                                       }),
              0);
    QSet<QString> all;
    for (const QStringList& l : taken)
        for (const QString& n : l) {
            // An expectation and not an assertion, so each repeated code is printed before the
            // size check below ends the test.
            EXPECT_FALSE(all.contains(n)) << n.toStdString();
            all.insert(n);
        }
    // 8 workers with 500 customers each must give 4000 different codes. A repeated code makes the
    // set smaller than that.
    ASSERT_EQ(all.size(), kWorkers * kEach);
    // Together with the size check this proves there are no gaps: 4000 different codes that
    // include every number from 1 to 4000 can only be 0100000001 to 0100004000.
    for (int i = 1; i <= kWorkers * kEach; ++i)
        EXPECT_TRUE(all.contains(QStringLiteral("01") + QString::number(i).rightJustified(8, QLatin1Char('0')))) << i;
}

// Opening an account fills the list of instalments, the payments of the current one and the totals
// by group. Three instalments are enough to put one in each group: paid, overdue and still to
// come.
TEST_F(Customers, AccountSummaries)
{
    const QString c = QStringLiteral("0100000001");
    // OpenCustomerAccount is given no reference day, so the due dates must be set relative to the
    // real current date. Fixed dates would move from one group to another as time passes.
    const QDate today = QDate::currentDate();
    // Due and paid days are offsets from today, and late is the stored DiasAtrazo, which need not
    // agree with the dates. A paidDays of 0 means not paid, so this helper cannot express a
    // payment made today.
    auto instalment = [&](int id, Money value, Money paid, int status, int dueDays, int paidDays, int late) {
        QVariantMap v{{QStringLiteral("idxcr1"), id}, {QStringLiteral("Codcli"), c}, {QStringLiteral("Valor"), m(value)},
                      {QStringLiteral("Vlrpag"), m(paid)}, {QStringLiteral("Status"), status}, {QStringLiteral("NumParc"), QString::number(id)},
                      {QStringLiteral("Venc"), today.addDays(dueDays).startOfDay()}, {QStringLiteral("DiasAtrazo"), late}};
        // Without a payment the column is left out of the insert altogether, so no payment date is
        // given for an open instalment.
        if (paidDays != 0)
            v.insert(QStringLiteral("Dtapag"), today.addDays(paidDays).startOfDay());
        insertRow(QStringLiteral("tbContas01"), v);
    };
    instalment(1, Money::fromUnits(100), Money::fromUnits(100), 1, -40, -30, 0); // paid 10 days late
    instalment(2, Money::fromUnits(50), Money(), 0, -5, 0, 5);                  // open, late
    instalment(3, Money::fromUnits(30), Money(), 0, 10, 0, 0);                  // open, to come
    insertRow(QStringLiteral("tbMovCaixaLoja"), {{QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("Numdoc"), QStringLiteral("1")},
                                                 {QStringLiteral("idxcr"), 1}, {QStringLiteral("Valor"), m(Money::fromUnits(60))},
                                                 {QStringLiteral("Dtamov"), today.addDays(-30).startOfDay()}, {QStringLiteral("Estornado"), 0}});
    // The same as the payment above except for its document number and Estornado 1. It is there to
    // show that a reversed entry is not listed as a payment.
    insertRow(QStringLiteral("tbMovCaixaLoja"), {{QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("Numdoc"), QStringLiteral("2")},
                                                 {QStringLiteral("idxcr"), 1}, {QStringLiteral("Valor"), m(Money::fromUnits(60))},
                                                 {QStringLiteral("Dtamov"), today.addDays(-30).startOfDay()}, {QStringLiteral("Estornado"), 1}});
    // The second source of payments, the company's cash book, names its columns differently:
    // VlrCredito and Dtalan instead of Valor and Dtamov. Both sources point to the instalment
    // through idxcr and are merged into one list.
    insertRow(QStringLiteral("tbMovCaixaEmpresa"), {{QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("Codcaixa"), QStringLiteral("01")}, {QStringLiteral("Descri"), QStringLiteral("Recebimento")}, {QStringLiteral("Numdoc"), QStringLiteral("1")}, {QStringLiteral("Codope"), QStringLiteral("901")}, {QStringLiteral("Planoconta"), QStringLiteral("1")}, {QStringLiteral("horlan"), QStringLiteral("10:00")}, {QStringLiteral("nmUsuarioInsercao"), QStringLiteral("ANA")}, {QStringLiteral("CodConta"), QStringLiteral("1")}, {QStringLiteral("Numlan"), 1}, {QStringLiteral("idxcr"), 1},
                                                    {QStringLiteral("VlrCredito"), m(Money::fromUnits(40))},
                                                    {QStringLiteral("Dtalan"), today.addDays(-30).startOfDay()}, {QStringLiteral("Estornado"), 0}});
    Tdmclientes dm(nucleo());
    dm.OpenCustomerAccount(c);
    ASSERT_EQ(dm.qrContasReceber().count(), 3);
    // The delay comes from the dates and not from the stored column, which holds 0 for this
    // instalment. It fell due 40 days ago and was paid 30 days ago, so it was 10 days late.
    EXPECT_EQ(dm.qrContasReceber().value(QStringLiteral("DiasAtrazo")).toInt(), 10);
    // Three cash entries point to instalment 1 and two remain, because the reversed one drops out.
    // The 40 and the 60 together make up the 100 that was paid.
    ASSERT_EQ(dm.qrPagtos().count(), 2);
    EXPECT_EQ(Money::fromDb(dm.qrPagtos().rows[0].value(QStringLiteral("vlrCredito"))), Money::fromUnits(40));
    EXPECT_EQ(Money::fromDb(dm.qrPagtos().rows[1].value(QStringLiteral("vlrCredito"))), Money::fromUnits(60));
    // The totals cover all three instalments whatever their state: 100 + 50 + 30 = 180, with a
    // mean of 180 / 3 = 60.
    EXPECT_EQ(dm.qrContasTotal().value(QStringLiteral("TParc")).toInt(), 3);
    EXPECT_EQ(Money::fromDb(dm.qrContasTotal().value(QStringLiteral("TTitulos"))), Money::fromUnits(180));
    EXPECT_EQ(Money::fromDb(dm.qrContasTotal().value(QStringLiteral("MTitulos"))), Money::fromUnits(60));
    // Only instalment 2 is both open and past its due day. Instalment 1 was paid late but is
    // settled, so its 100 does not appear among the overdue titles.
    EXPECT_EQ(dm.qrContasAtraso().value(QStringLiteral("Tparc")).toInt(), 1);
    EXPECT_EQ(Money::fromDb(dm.qrContasAtraso().value(QStringLiteral("TTitulos"))), Money::fromUnits(50));
    EXPECT_EQ(dm.qrContasAtraso().value(QStringLiteral("MAtraso")).toInt(), 4);
    EXPECT_EQ(dm.qrContasVencer().value(QStringLiteral("Tparc")).toInt(), 1);
    EXPECT_EQ(dm.qrContasPagas().value(QStringLiteral("Tparc")).toInt(), 1);
    // Positions count from 0, so this moves to the second instalment, and the payments follow the
    // move. It has none, so the two payments shown before must be gone and not linger from the
    // first instalment.
    EXPECT_TRUE(dm.MoveReceivable(1));
    EXPECT_TRUE(dm.qrPagtos().isEmpty());
    EXPECT_TRUE(dm.qrBonusCliente().isEmpty());
}

// Customer records are written from maps of column names and values. The names are checked against
// the customer columns and the values are treated purely as data, so neither can change the
// statement that is run.
TEST_F(Customers, RecordWritesOnlyCustomerColumns)
{
    Tdmclientes dm(nucleo());
    // The key limitecred is accepted for the column LimiteCred, so names are matched without
    // regard to case. The amount 123.45 is read back unchanged below.
    dm.InsertCustomer({{QStringLiteral("Codcli"), QStringLiteral("0100000001")}, {QStringLiteral("Nomcli"), QStringLiteral("Ana")},
                       {QStringLiteral("limitecred"), m(Money::fromCents(12345))}});
    customer(QStringLiteral("0200000001"));
    EXPECT_EQ(dm.OpenCustomerRecords(QStringLiteral("01%")), 1);
    EXPECT_EQ(Money::fromDb(dm.tbClientes().value(QStringLiteral("LimiteCred"))), Money::fromCents(12345));
    // The quote and the SQL text in the name must be stored as typed. When the record is reopened,
    // the same characters come back and the table still exists.
    dm.UpdateCustomer(QStringLiteral("0100000001"), {{QStringLiteral("Nomcli"), QStringLiteral("Ana'; DROP TABLE Clientes; --")}});
    // the pattern last given is kept
    EXPECT_EQ(dm.ReopenCustomerRecords(), 1);
    EXPECT_EQ(dm.tbClientes().value(QStringLiteral("Nomcli")).toString(), QStringLiteral("Ana'; DROP TABLE Clientes; --"));
    EXPECT_EQ(dm.OpenCustomerRecords(QStringLiteral("%")), 2);
    // Record positions count from 0. With two rows open, 1 is the last valid position; 2 returns
    // false and leaves the current record where it was, as the code read on the next line shows.
    EXPECT_TRUE(dm.MoveCustomerRecord(1));
    EXPECT_FALSE(dm.MoveCustomerRecord(2));
    EXPECT_EQ(dm.tbClientes().value(QStringLiteral("Codcli")).toString(), QStringLiteral("0200000001"));

    // a name that is no column, or an existing code, writes nothing
    EXPECT_THROW(dm.UpdateCustomer(QStringLiteral("0100000001"), {{QStringLiteral("Nomcli = 'x', Cpf"), QStringLiteral("1")}}),
                 std::invalid_argument);
    // One unknown name rejects the whole insert. Codcli is valid and free here, yet no customer
    // 0100000002 may be created without the refused column.
    EXPECT_THROW(dm.InsertCustomer({{QStringLiteral("Codcli"), QStringLiteral("0100000002")}, {QStringLiteral("Senha"), 1}}),
                 std::invalid_argument);
    // Here the names are fine and the code is already taken, so the failure is a db::Error and not
    // std::invalid_argument. Callers have to expect both kinds.
    EXPECT_THROW(dm.InsertCustomer({{QStringLiteral("Codcli"), QStringLiteral("0100000001")}}), db::Error);
    // Still the two customers from the start of the test, so neither of the refused inserts left a
    // row.
    EXPECT_EQ(value(QStringLiteral("select count(*) from Clientes")).toInt(), 2);
}

// The searches combine a customer with data held elsewhere: the agreement company, itself a
// customer row, and the names behind the country, state and city codes. The three customers differ
// in just the columns that decide what is shown.
TEST_F(Customers, SearchesAndCustomerData)
{
    // The agreement company is a customer with Associacao set. José refers to it through Codass,
    // and the automatic discount flag stands only on this row.
    customer(QStringLiteral("0100000009"), {{QStringLiteral("Nomcli"), QStringLiteral("Empresa Convênio")}, {QStringLiteral("Associacao"), 1},
                                            {QStringLiteral("DescAuto"), 1}, {QStringLiteral("Desconto"), m(Money::fromUnits(5))}, {QStringLiteral("Tipcli"), 1}});
    customer(QStringLiteral("0100000001"), {{QStringLiteral("Nomcli"), QStringLiteral("José da Silva")}, {QStringLiteral("Codass"), QStringLiteral("0100000009")},
                                            {QStringLiteral("Tipass"), 1}, {QStringLiteral("Limite"), m(Money::fromUnits(300))},
                                            {QStringLiteral("Carteira"), 0}, {QStringLiteral("VlrBonus"), m(Money::fromUnits(40))},
                                            {QStringLiteral("idPais"), 1058}, {QStringLiteral("idEstado"), QStringLiteral("35")},
                                            {QStringLiteral("idCidade"), QStringLiteral("50308")}, {QStringLiteral("Fon1"), QStringLiteral("1133")},
                                            {QStringLiteral("Fax"), QStringLiteral("1144")}, {QStringLiteral("Tipcli"), 0}});
    // The contrast to José: no agreement (Tipass 0) although a limit of 70 is stored, and the
    // state given as the text MG instead of by a state code.
    customer(QStringLiteral("0100000002"), {{QStringLiteral("Nomcli"), QStringLiteral("Joana")}, {QStringLiteral("Est_cli"), QStringLiteral("MG")},
                                            {QStringLiteral("Tipass"), 0}, {QStringLiteral("Limite"), m(Money::fromUnits(70))}});
    Tdmclientes dm(nucleo());
    // names without regard to case and accents, by name
    ASSERT_EQ(dm.OpenCustomerSearch(QStringLiteral("jo%")), 2);
    EXPECT_EQ(dm.qrPesqCliente().rows[0].value(QStringLiteral("Nomcli")).toString(), QStringLiteral("Joana"));
    // This is a reference into the rows of the current search. The second call of
    // OpenCustomerSearch further down fills that result anew, so jose must not be read after it.
    const QSqlRecord& jose = dm.qrPesqCliente().rows[1];
    EXPECT_EQ(jose.value(QStringLiteral("Empresa")).toString(), QStringLiteral("Empresa Convênio"));
    // José's own row never sets DescAuto, so the 1 comes from the company he is linked to.
    EXPECT_EQ(jose.value(QStringLiteral("DescAuto")).toInt(), 1);
    // Stored amounts are shown only if the matching flag is on. José has Tipass 1, so his 300
    // appears, but Carteira 0 turns his stored bonus of 40 into zero. Joana's stored limit of 70
    // becomes zero in the same way, because her Tipass is 0.
    EXPECT_EQ(Money::fromDb(jose.value(QStringLiteral("Limite"))), Money::fromUnits(300));
    EXPECT_EQ(Money::fromDb(jose.value(QStringLiteral("VlrBonus"))), Money());   // not in the bonus scheme
    EXPECT_EQ(jose.value(QStringLiteral("Cidade")).toString(), QStringLiteral("SÃO PAULO"));
    EXPECT_EQ(jose.value(QStringLiteral("Pais")).toString(), QStringLiteral("BRASIL"));
    EXPECT_EQ(Money::fromDb(dm.qrPesqCliente().rows[0].value(QStringLiteral("Limite"))), Money());   // no agreement
    // The pattern has neither the accent nor the stored capitals and still finds José da Silva.
    // Joana does not match JOSE%, so only one row is left.
    EXPECT_EQ(dm.OpenCustomerSearch(QStringLiteral("JOSE%")), 1);

    ASSERT_EQ(dm.OpenCustomerNameSearch(QStringLiteral("%")), 3);
    // By name the rows are Empresa Convênio, Joana and José da Silva. Joana has no state code, so
    // her state is the text from Est_cli, while José's SP is looked up from code 35.
    EXPECT_EQ(dm.QPesqCli().rows[1].value(QStringLiteral("Estado")).toString(), QStringLiteral("MG"));
    // The phone column joins Fon1 and Fax with a slash: 1133 and 1144 give 1133/1144.
    EXPECT_EQ(dm.QPesqCli().rows[2].value(QStringLiteral("Fones")).toString(), QStringLiteral("1133/1144"));
    EXPECT_EQ(dm.QPesqCli().rows[2].value(QStringLiteral("Estado")).toString(), QStringLiteral("SP"));

    ASSERT_EQ(dm.OpenCustomerData(QStringLiteral("0100000001")), 1);
    EXPECT_EQ(dm.qrDadosCliente().value(QStringLiteral("Nomcid")).toString(), QStringLiteral("SÃO PAULO"));
    EXPECT_EQ(dm.qrDadosCliente().value(QStringLiteral("SiglaEstado")).toString(), QStringLiteral("SP"));
    // The customer data need the full code. Two customers whose codes begin with 01 are not found
    // by that prefix.
    EXPECT_EQ(dm.OpenCustomerData(QStringLiteral("01")), 0);

    ASSERT_EQ(dm.OpenCustomerList(), 3);
    EXPECT_EQ(dm.qrLisCli().value(QStringLiteral("nmrPedido")).toString(), QStringLiteral("000000"));
    EXPECT_EQ(dm.qrLisCli().rows[2].value(QStringLiteral("UF")).toString(), QStringLiteral("SP"));
    // Companies are the customers with Associacao set, so only 0100000009 is listed. The customers
    // under an agreement, opened next, are a different set: José is linked to a company, while
    // Joana and the company itself are not.
    ASSERT_EQ(dm.OpenAgreementCompanies(), 1);
    EXPECT_EQ(dm.qrListaConv().value(QStringLiteral("Codcli")).toString(), QStringLiteral("0100000009"));
    ASSERT_EQ(dm.OpenAgreementCustomers(), 1);
    // The municipality table is not filled by this test, so the expected number is counted in the
    // database and not written out here.
    EXPECT_EQ(dm.OpenCities(), value(QStringLiteral("select count(*) from tbMunicipio")).toInt());
    EXPECT_EQ(dm.tbCidades().value(QStringLiteral("SiglaUF")).toString(), QStringLiteral("AC"));
}

// The ranking adds up what was actually received per seller, payment less change, within a range
// of days and hours. Each sale that must be left out breaks a single condition, so a failure
// points to the condition that was lost.
TEST_F(Customers, SalespersonRankingOfThePeriod)
{
    const QDate day(2026, 3, 2);
    insertRow(QStringLiteral("tbFuncionarios"), {{QStringLiteral("Codfun"), QStringLiteral("00001")}, {QStringLiteral("Nomabv"), QStringLiteral("ANA")}});
    insertRow(QStringLiteral("tbFuncionarios"), {{QStringLiteral("Codfun"), QStringLiteral("00002")}, {QStringLiteral("Nomabv"), QStringLiteral("BETO")}});
    // The two customers differ only in Grupo. A sale to the first is left out and a sale to the
    // second counts, so having a customer on the sale is not by itself a reason to drop it.
    customer(QStringLiteral("0100000005"), {{QStringLiteral("Grupo"), 1}});
    customer(QStringLiteral("0100000006"), {{QStringLiteral("Grupo"), 0}});
    int n = 0;
    // seller, store, customer, hour, day, paid, change, cancelled, transfer, value
    auto sale = [&](const QString& seller, const QString& store, const QString& cust, const QString& hour, const QDate& d, int paid,
                    int change, int cancelled = 0, int transfer = 0, int total = 1) {
        // Many sales share the day and the store, so a running number (000001, 000002 and so on)
        // keeps each note and its payment row together and apart from the others.
        const QString num = QString::number(++n).rightJustified(6, QLatin1Char('0'));
        insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), num}, {QStringLiteral("Dtanfi"), QDateTime(d, QTime())}, {QStringLiteral("Codloj"), store},
                                             {QStringLiteral("Status"), 1}, {QStringLiteral("Cupom"), 1}, {QStringLiteral("Cancelado"), cancelled},
                                             {QStringLiteral("Transferencia"), transfer}, {QStringLiteral("Vlrnfi"), m(Money::fromUnits(total))},
                                             {QStringLiteral("Codven"), seller}, {QStringLiteral("Codcli"), cust}, {QStringLiteral("Horven"), hour}});
        // The ranked amount stands in this payment row. The note's own value is just 1 by default
        // and serves only to tell a sale with value from one without, so a ranking taken from the
        // note would give quite different totals.
        insertRow(QStringLiteral("Notven3"), {{QStringLiteral("Numnfi"), num}, {QStringLiteral("Dtanfi"), QDateTime(d, QTime())}, {QStringLiteral("Codloj"), store},
                                              {QStringLiteral("Item"), 1}, {QStringLiteral("Codope"), QStringLiteral("001")}, {QStringLiteral("Vlrpag"), m(Money::fromUnits(paid))},
                                              {QStringLiteral("Troco"), m(Money::fromUnits(change))}});
    };
    // This sale has no customer and must still count. Whatever checks the customer's group has to
    // let a sale through when there is no customer to check.
    sale(QStringLiteral("00001"), QStringLiteral("01"), QString(), QStringLiteral("10:00:00"), day, 50, 5);           // 45
    sale(QStringLiteral("00001"), QStringLiteral("01"), QStringLiteral("0100000006"), QStringLiteral("11:00:00"), day, 10, 0);  // 10
    sale(QStringLiteral("00002"), QStringLiteral("01"), QString(), QStringLiteral("12:00:00"), day.addDays(1), 80, 0);  // 80
    // left out: a group customer, cancelled, a transfer, no value, another store, out of hours, out of days
    sale(QStringLiteral("00001"), QStringLiteral("01"), QStringLiteral("0100000005"), QStringLiteral("10:00:00"), day, 900, 0);
    // The excluded sales are worth 900 each, far above the valid 45, 10 and 80, so a single one
    // that slipped in would be plain to see in the totals.
    sale(QStringLiteral("00001"), QStringLiteral("01"), QString(), QStringLiteral("10:00:00"), day, 900, 0, 1);
    sale(QStringLiteral("00001"), QStringLiteral("01"), QString(), QStringLiteral("10:00:00"), day, 900, 0, 0, 1);
    sale(QStringLiteral("00001"), QStringLiteral("01"), QString(), QStringLiteral("10:00:00"), day, 900, 0, 0, 0, 0);
    sale(QStringLiteral("00001"), QStringLiteral("10"), QString(), QStringLiteral("10:00:00"), day, 900, 0);
    sale(QStringLiteral("00001"), QStringLiteral("01"), QString(), QStringLiteral("20:00:00"), day, 900, 0);
    sale(QStringLiteral("00001"), QStringLiteral("01"), QString(), QStringLiteral("10:00:00"), day.addDays(2), 900, 0);

    Tdmclientes dm(nucleo());
    // The store has to match in full. "1" is neither "01" nor "10", so nothing is found, and the
    // argument is neither padded nor used as a part of the code.
    ASSERT_EQ(dm.OpenSalespersonRanking(day, day.addDays(1), QStringLiteral("08:00:00"), QStringLiteral("18:00:00"), QStringLiteral("1")), 0);
    ASSERT_EQ(dm.OpenSalespersonRanking(day, day.addDays(1), QStringLiteral("08:00:00"), QStringLiteral("18:00:00"), QStringLiteral("01")), 2);
    // The highest total comes first: BETO with 80 before ANA with 50 - 5 + 10 = 55. BETO's sale is
    // on the second day, so the end of the range is included.
    EXPECT_EQ(dm.qrRankVendHora().rows[0].value(QStringLiteral("Nomabv")).toString(), QStringLiteral("BETO"));
    EXPECT_EQ(Money::fromDb(dm.qrRankVendHora().rows[0].value(QStringLiteral("Total"))), Money::fromUnits(80));
    EXPECT_EQ(Money::fromDb(dm.qrRankVendHora().rows[1].value(QStringLiteral("Total"))), Money::fromUnits(55));
    // every store
    ASSERT_EQ(dm.OpenSalespersonRanking(day, day, QStringLiteral("08:00:00"), QStringLiteral("18:00:00"), QString()), 1);
    // An empty store lifts the store condition, which lets in the 900 sold in store 10: 45 + 10 +
    // 900 = 955. The range is now one day, so BETO's sale on the next day drops out and a single
    // row remains.
    EXPECT_EQ(Money::fromDb(dm.qrRankVendHora().value(QStringLiteral("Total"))), Money::fromUnits(955));
}

// One note is gathered into a row per item, with the recipient, carrier, nature of operation and
// tax class repeated on each row. The status decides where the recipient comes from: the customers
// for 1, the suppliers for 3.
TEST_F(Customers, NoteDataForTheTextLayouts)
{
    const QDateTime day(QDate(2026, 3, 2), QTime(9, 30));
    const QString store = QStringLiteral("01");
    customer(QStringLiteral("0100000001"), {{QStringLiteral("Cpf"), QStringLiteral("12345678909")}, {QStringLiteral("idEstado"), QStringLiteral("31")},
                                            {QStringLiteral("idCidade"), QStringLiteral("06200")}});
    // The supplier deliberately has the same code as the customer above. Only the note's status
    // can then tell which of the two tables the recipient is read from.
    insertRow(QStringLiteral("tbDistribuidor"), {{QStringLiteral("Codforn"), QStringLiteral("0100000001")}, {QStringLiteral("RAZSOC"), QStringLiteral("Fornecedor SA")},
                                                 {QStringLiteral("InscEst"), QStringLiteral("ISENTO")}});
    insertRow(QStringLiteral("Natureza"), {{QStringLiteral("CFOP"), QStringLiteral("9102")}, {QStringLiteral("natureza"), QStringLiteral("VENDA")}});
    insertRow(QStringLiteral("Transportadora"), {{QStringLiteral("Codtrans"), QStringLiteral("0001")}, {QStringLiteral("Razsoc"), QStringLiteral("Transportes")},
                                                 {QStringLiteral("idEstado"), QStringLiteral("31")}, {QStringLiteral("idCidade"), QStringLiteral("06200")}});
    insertRow(QStringLiteral("Linhas"), {{QStringLiteral("Codlin"), QStringLiteral("L1")}, {QStringLiteral("NCM"), QStringLiteral("61051000")}});
    // Two notes with the same number, day and store, differing only in status. If the status were
    // missing from any join, the items of both would mix and the counts of 2 below would be 4.
    for (int status : {1, 3}) {
        insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), QStringLiteral("000007")}, {QStringLiteral("Dtanfi"), day}, {QStringLiteral("Codloj"), store},
                                             {QStringLiteral("Status"), status}, {QStringLiteral("Codcli"), QStringLiteral("0100000001")},
                                             {QStringLiteral("CODOPE"), QStringLiteral("9102")}, {QStringLiteral("Codtrans"), QStringLiteral("0001")},
                                             {QStringLiteral("TVenc1"), QStringLiteral("000007/01")}, {QStringLiteral("VVenc1"), m(Money::fromUnits(25))},
                                             {QStringLiteral("InfAdicional1"), QString(60, QLatin1Char('x'))}, {QStringLiteral("Cancelado"), 0}});
        // The items are inserted in reverse, so finding item 1 with lot LT1 first shows that the
        // result is sorted and not simply in the order of insertion.
        for (int i : {2, 1})
            insertRow(QStringLiteral("Iteven"), {{QStringLiteral("Numnfi"), QStringLiteral("000007")}, {QStringLiteral("DTASAI"), day}, {QStringLiteral("Codloj"), store},
                                                 {QStringLiteral("Status"), status}, {QStringLiteral("ITENS"), i}, {QStringLiteral("Codlin"), QStringLiteral("L1")}, {QStringLiteral("Codprd"), QStringLiteral("P1")},
                                                 {QStringLiteral("Icms"), m(Money::fromUnits(18))}, {QStringLiteral("PrecoTotal"), m(Money::fromCents(1005))},
                                                 {QStringLiteral("Lote01"), QStringLiteral("LT%1").arg(i)}});
    }
    Tdmclientes dm(nucleo());
    // The note was saved at 9:30 but is asked for by its date alone, so the time of day must not
    // take part in the match.
    ASSERT_EQ(dm.OpenNoteProducts(QStringLiteral("000007"), day.date(), store, 1), 2);
    const RowSet& r = dm.qrPrdNotaFiscal();
    EXPECT_EQ(r.rows[0].value(QStringLiteral("itens")).toInt(), 1);
    EXPECT_EQ(r.rows[0].value(QStringLiteral("Lote01")).toString(), QStringLiteral("LT1"));
    EXPECT_EQ(r.value(QStringLiteral("Cpf")).toString(), QStringLiteral("12345678909"));
    // The city name is found from the state and city codes together, 31 and 06200. Customer and
    // carrier each have their own look-up, hence the second check for the carrier.
    EXPECT_EQ(r.value(QStringLiteral("NomCid")).toString(), QStringLiteral("BELO HORIZONTE"));
    EXPECT_EQ(r.value(QStringLiteral("CidTrans")).toString(), QStringLiteral("BELO HORIZONTE"));
    EXPECT_EQ(r.value(QStringLiteral("natureza")).toString(), QStringLiteral("VENDA"));
    EXPECT_EQ(r.value(QStringLiteral("NCM")).toString(), QStringLiteral("61051000"));
    EXPECT_EQ(r.value(QStringLiteral("Tvenc1")).toString(), QStringLiteral("000007/01"));
    // The stored text has 60 characters and the layout column takes 50, so the rest is cut off
    // without an error.
    EXPECT_EQ(r.value(QStringLiteral("Adic1")).toString().size(), 50);
    // 18% of 10.05 = 1.809, kept to the money's four places
    EXPECT_EQ(Money::fromDb(r.value(QStringLiteral("VIcms"))), Money::fromDb(QVariant(qint64(18090))));

    // a purchase: the supplier is the recipient
    ASSERT_EQ(dm.OpenNoteProducts(QStringLiteral("000007"), day.date(), store, 3), 2);
    // The Nomcli column keeps its name for a purchase but is filled from the supplier's RAZSOC, so
    // the text layouts can read the same columns for both kinds of note.
    EXPECT_EQ(dm.qrPrdNotaFiscal().value(QStringLiteral("Nomcli")).toString(), QStringLiteral("Fornecedor SA"));
    EXPECT_EQ(dm.qrPrdNotaFiscal().value(QStringLiteral("IE1")).toString(), QStringLiteral("ISENTO"));
    EXPECT_EQ(dm.qrPrdNotaFiscal().value(QStringLiteral("Tipcli")).toInt(), 1);
    // another store, a cancelled note, a number too long for a note
    EXPECT_EQ(dm.OpenNoteProducts(QStringLiteral("000007"), day.date(), QStringLiteral("1"), 1), 0);
    // Only the sale is cancelled and the purchase with the same number stays valid. The call after
    // it is the one that returned two items before.
    sql(QStringLiteral("update Notven set Cancelado = 1 where Status = 1"));
    EXPECT_EQ(dm.OpenNoteProducts(QStringLiteral("000007"), day.date(), store, 1), 0);
    // A number of seven characters is refused and not shortened. Cut to six it would read 000007,
    // which is the number of a different note.
    EXPECT_THROW(dm.OpenNoteProducts(QStringLiteral("0000071"), day.date(), store, 1), std::invalid_argument);
}

// Lists what the customers of one agreement company bought on instalments falling due on a given
// day, added up per product. Of the five notes two qualify, and each of the others fails on one
// point: the due day, the company or not being issued.
TEST_F(Customers, AgreementPurchasesDueOnADay)
{
    const QDateTime day(QDate(2026, 3, 2), QTime(10, 0));
    const QDate due(2026, 4, 10);
    insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("Razsoc"), QStringLiteral("Loja Centro")}});
    insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), QStringLiteral("XAG")}, {QStringLiteral("TipConv"), 1}});
    insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("901")}, {QStringLiteral("Codtip"), QStringLiteral("XAG")}});
    customer(QStringLiteral("0100000009"), {{QStringLiteral("Associacao"), 1}});
    customer(QStringLiteral("0100000001"), {{QStringLiteral("Codass"), QStringLiteral("0100000009")}});
    // This customer is linked to another company, 0100000008. No row for that company is needed,
    // since the link alone keeps the purchase out.
    customer(QStringLiteral("0100000002"), {{QStringLiteral("Codass"), QStringLiteral("0100000008")}});
    // Writes a complete purchase: the note, one item of 2 shirts at 10, the agreement payment form
    // with its buyer, and two instalments. Only the number, the buyer, the due day and the issued
    // flag vary, so the qualifying notes are identical in value.
    auto note = [&](const QString& num, const QString& buyer, const QDate& dueOn, int cupom) {
        insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), num}, {QStringLiteral("Dtanfi"), day}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                             {QStringLiteral("Status"), 1}, {QStringLiteral("Cupom"), cupom}, {QStringLiteral("Cancelado"), 0}});
        insertRow(QStringLiteral("Iteven"), {{QStringLiteral("Numnfi"), num}, {QStringLiteral("DTASAI"), day}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                             {QStringLiteral("Status"), 1}, {QStringLiteral("ITENS"), 1}, {QStringLiteral("Codprd"), QStringLiteral("P1")}, {QStringLiteral("DESPRD"), QStringLiteral("CAMISA")},
                                             {QStringLiteral("Undped"), QStringLiteral("UN")}, {QStringLiteral("Prcped"), m(Money::fromUnits(10))},
                                             {QStringLiteral("Qtdped"), m(Money::fromUnits(2))}, {QStringLiteral("PrecoTotal"), m(Money::fromUnits(20))},
                                             {QStringLiteral("Icms"), m(Money::fromUnits(18))}});
        insertRow(QStringLiteral("Notven3"), {{QStringLiteral("Numnfi"), num}, {QStringLiteral("Dtanfi"), day}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                              {QStringLiteral("Item"), 1}, {QStringLiteral("Codope"), QStringLiteral("901")}, {QStringLiteral("Codcli"), buyer}});
        for (int p : {1, 2})   // two instalments due that day count the item once
            insertRow(QStringLiteral("tbContasReceber"), {{QStringLiteral("Numnfi"), num}, {QStringLiteral("Dtanfi"), day}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                                          {QStringLiteral("codope"), QStringLiteral("901")}, {QStringLiteral("numparc"), QString::number(p)},
                                                          {QStringLiteral("dtavct"), QDateTime(dueOn, QTime())}, {QStringLiteral("Codcli"), buyer}});
    };
    note(QStringLiteral("000001"), QStringLiteral("0100000001"), due, 1);
    note(QStringLiteral("000002"), QStringLiteral("0100000001"), due, 1);
    note(QStringLiteral("000003"), QStringLiteral("0100000001"), due.addDays(1), 1);   // another due day
    note(QStringLiteral("000004"), QStringLiteral("0100000002"), due, 1);              // another agreement
    note(QStringLiteral("000005"), QStringLiteral("0100000001"), due, 0);              // not issued
    Tdmclientes dm(nucleo());
    // Both qualifying notes hold the same product, so they come together in one row. The company
    // name is stored as Loja Centro and matches %centro% without regard to case.
    ASSERT_EQ(dm.OpenAgreementPurchases(due, QStringLiteral("0100000009"), QStringLiteral("%centro%")), 1);
    const RowSet& r = dm.qrPrdComprasClientes();
    // Two notes with 2 pieces each make 4. Joining the items to both instalments of each note
    // without removing the repeats would give 8, and 80 instead of 40 for the total.
    EXPECT_EQ(Money::fromDb(r.value(QStringLiteral("qtdped"))), Money::fromUnits(4));
    EXPECT_EQ(Money::fromDb(r.value(QStringLiteral("Total"))), Money::fromUnits(40));
    // 18 per cent of the 40 sold is 7.20.
    EXPECT_EQ(Money::fromDb(r.value(QStringLiteral("VIcms"))), Money::fromCents(720));
    EXPECT_EQ(dm.OpenAgreementPurchases(due, QStringLiteral("0100000009"), QStringLiteral("%norte%")), 0);
}

// The label tables belong to one connection, and the employee look-up leaves out people whose
// position is marked as inactive. The two parts of this test share no rows.
TEST_F(Customers, LabelTablesAndActiveEmployee)
{
    Tdmclientes dm(nucleo());
    // The module creates its tables on this connection. The statements below have to use it as
    // well, because on the fixture's connection the tables do not exist.
    QSqlDatabase own = nucleo().conexao().GetAdoConnection();
    dm.CreateLabelTables();
    db::exec(own, QStringLiteral("insert into Sel_Etiq (SEQ, NOME, QTD) values (1, 'A', 2)"));
    db::exec(own, QStringLiteral("insert into Etiquetas (NOME, UF) values ('A', 'SP')"));
    // the workstation's own tables: another connection does not see them
    EXPECT_THROW(value(QStringLiteral("select count(*) from Sel_Etiq")), db::Error);
    // Creating the tables again while they exist is no error and leaves them empty, so the row
    // inserted above is gone and a new print run does not pick up the labels of the last one.
    dm.CreateLabelTables();
    EXPECT_EQ(db::scalar(own, QStringLiteral("select count(*) from Sel_Etiq")).toInt(), 0);
    dm.DropLabelTables();
    EXPECT_THROW(db::scalar(own, QStringLiteral("select count(*) from Etiquetas")), db::Error);

    insertRow(QStringLiteral("cCargo"), {{QStringLiteral("Codcar"), QStringLiteral("001")}, {QStringLiteral("Descar"), QStringLiteral("VENDEDOR")}});
    // The description is what marks the position as inactive: the employee holding 009 is not
    // found, while the one holding 001 is.
    insertRow(QStringLiteral("cCargo"), {{QStringLiteral("Codcar"), QStringLiteral("009")}, {QStringLiteral("Descar"), QStringLiteral("Inativo desde 2020")}});
    insertRow(QStringLiteral("tbFuncionarios"), {{QStringLiteral("Codfun"), QStringLiteral("00001")}, {QStringLiteral("codcar"), QStringLiteral("001")},
                                                 {QStringLiteral("Nomabv"), QStringLiteral("ANA")}});
    insertRow(QStringLiteral("tbFuncionarios"), {{QStringLiteral("Codfun"), QStringLiteral("00002")}, {QStringLiteral("codcar"), QStringLiteral("009")}});
    // This employee has no position at all and still counts as active, so a missing position must
    // not drop the row from the look-up.
    insertRow(QStringLiteral("tbFuncionarios"), {{QStringLiteral("Codfun"), QStringLiteral("00003")}});
    // The code must be given in full, since "1" does not find 00001. An employee who does not
    // exist and an inactive one give the same empty result, so the caller cannot tell the two
    // apart.
    const struct { const char* code; bool found; } cases[] = {{"00001", true}, {"00002", false}, {"00003", true}, {"1", false}, {"00009", false}};
    for (const auto& c : cases)
        EXPECT_EQ(dm.FindActiveEmployee(QString::fromLatin1(c.code)).has_value(), c.found) << c.code;
    EXPECT_EQ(dm.FindActiveEmployee(QStringLiteral("00001"))->value(QStringLiteral("Nomabv")).toString(), QStringLiteral("ANA"));
}
