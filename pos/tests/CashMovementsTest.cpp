// The operator shift with its opening float, the change fund and the store
// cash book operations of the till.

#include "core/Db.h"
#include "core/Tconexao.h"
#include "core/access/LoginSession.h"
#include "pos/CashMovements.h"
#include "pos/TLogOperadorCaixa.h"
#include "pos/TillParameters.h"
#include "pos/tests/TillTestSupport.h"

#include <QLockFile>
#include <QDir>
#include <QFile>
#include <functional>
#include <QSqlRecord>

namespace {
// The company code has four digits; the balance calls take the store as "01" instead, and the two
// are not interchangeable.
const QString kCompany = QStringLiteral("0001");
const QString kTill = QStringLiteral("01");

// A cash movement of ANA at till 01 in cash.
StoreCashMovement cashMovement(const QDate& day, const QString& type, Money value, const QString& note)
{
    // Fields not set here keep the defaults of the structure; a test that needs another one, such
    // as the receivable, sets it on the returned copy.
    StoreCashMovement m;
    m.company = kCompany;
    m.date = day;
    m.time = QStringLiteral("09:00:00");
    // Operator and responsible are the same person here, so tests that must tell them apart need
    // their own values.
    m.operatorName = m.responsible = QStringLiteral("ANA");
    m.operatorId = QStringLiteral("00001");
    m.type = type;
    m.paymentForm = QStringLiteral("001");
    m.value = value;
    m.till = kTill;
    m.note = note;
    return m;
}
} // namespace

// Runs the shift rules against a test database. Each helper makes a new rules object, so a later
// call sees what an earlier one stored and not what it held in memory.
class Shift : public TillTest {
protected:
    ShiftMovementRules::Outcome open(const QString& code, const QString& name, Money amount)
    {
        ShiftMovementRules r(nucleo(), *m_finance);
        r.SetMovementKind(ShiftMovementRules::Opening);
        const auto outcome = r.Confirm(code, name, today(), QStringLiteral("08:00:00"), amount);
        // Copied out because the rules object ends with this call; the tests read it afterwards.
        m_confirmed = r.confirmed();
        return outcome;
    }
    ShiftMovementRules::Outcome close(const QString& code, const QString& name, Money amount)
    {
        ShiftMovementRules r(nucleo(), *m_finance);
        r.SetMovementKind(ShiftMovementRules::Closing);
        return r.Confirm(code, name, today(), QStringLiteral("18:00:00"), amount);
    }
    // Read from the stored sales and movements at each call, so it can be compared after every
    // step.
    Money balance() { return m_finance->CashBalanceOfDay(QStringLiteral("01"), kTill, today(), QString()); }
    // Gives an empty record when the number does not exist. Reading a field of it yields 0 or an
    // empty text, so a test that expects such values should first check that the record was found.
    QSqlRecord movement(const QString& number)
    {
        auto row = db::fetchOne(db(), QStringLiteral("select * from tbMovCaixaLoja where Codemp = ? and Numdoc = ?"), {kCompany, number});
        return row.value_or(QSqlRecord());
    }
    bool m_confirmed = false;
};

// An opening with a float of 50 must leave two traces, the shift row and a cash movement of the
// same value, and the drawer must then hold 50.
TEST_F(Shift, OpeningWithAFloatWritesTheShiftAndTheSupply)
{
    EXPECT_EQ(open(QStringLiteral("00001"), QStringLiteral("ANA"), Money::fromUnits(50)), ShiftMovementRules::Outcome::Opened);
    EXPECT_TRUE(m_confirmed);
    ASSERT_EQ(count(QStringLiteral("tbLogOperadorCaixa")), 1);
    auto shift = db::fetchOne(db(), QStringLiteral("select * from tbLogOperadorCaixa"));
    // The empty closing time is what marks the shift as still open.
    EXPECT_TRUE(shift->value(QStringLiteral("Horfch")).isNull());
    EXPECT_EQ(shift->value(QStringLiteral("CODEMP")).toString(), kCompany);
    EXPECT_EQ(shift->value(QStringLiteral("IDCaixa")).toString(), kTill);
    EXPECT_EQ(shift->value(QStringLiteral("CodCaixa")).toString(), QStringLiteral("00001"));
    EXPECT_EQ(Money::fromDb(shift->value(QStringLiteral("VlrSuprimento"))), Money::fromUnits(50));
    EXPECT_EQ(shift->value(QStringLiteral("RespAbt")).toString(), QStringLiteral("ANA"));

    ASSERT_EQ(count(QStringLiteral("tbMovCaixaLoja")), 1);
    // Numbering starts at 1 for an empty table, padded to ten digits.
    const QSqlRecord m = movement(QStringLiteral("0000000001"));
    ASSERT_FALSE(m.isEmpty());
    EXPECT_EQ(m.value(QStringLiteral("Tipmov")).toString(), QStringLiteral("E"));
    EXPECT_EQ(m.value(QStringLiteral("Codope")).toString(), QStringLiteral("001"));
    EXPECT_EQ(m.value(QStringLiteral("Observacao")).toString(), QStringLiteral("SUPRIMENTO PARA FUNDO DE TROCO"));
    // Together with type E this marks the movement as change fund; an ordinary withdrawal has 0
    // here.
    EXPECT_EQ(m.value(QStringLiteral("Suprimento")).toInt(), 1);
    EXPECT_EQ(m.value(QStringLiteral("Estornado")).toInt(), 0);
    EXPECT_EQ(Money::fromDb(m.value(QStringLiteral("Valor"))), Money::fromUnits(50));
    EXPECT_EQ(m.value(QStringLiteral("Operador")).toString(), QStringLiteral("ANA"));
    EXPECT_EQ(m.value(QStringLiteral("IDOperador")).toString(), QStringLiteral("00001"));
    EXPECT_EQ(m.value(QStringLiteral("Codcaixa")).toString(), kTill);
    EXPECT_EQ(db::toDate(m.value(QStringLiteral("Dtamov"))), today());
    // the supply is in the drawer
    EXPECT_EQ(balance(), Money::fromUnits(50));
}

// A reversal adds a movement instead of deleting one. Both rows end up flagged as reversed, so the
// balance leaves out the pair: neither the entry of 50 nor the withdrawal of 50 counts.
TEST_F(Shift, ReversingTheFloatPostsTheCounterMovementAndKeepsTheOriginal)
{
    open(QStringLiteral("00001"), QStringLiteral("ANA"), Money::fromUnits(50));
    // The movement is identified by company, till and day besides its number.
    const QString counter = m_finance->ReverseStoreCashMovement(kCompany, kTill, today(), QStringLiteral("ANA"), QStringLiteral("0000000001"));
    EXPECT_EQ(counter, QStringLiteral("0000000002"));
    ASSERT_EQ(count(QStringLiteral("tbMovCaixaLoja")), 2);
    const QSqlRecord original = movement(QStringLiteral("0000000001"));
    const QSqlRecord reversal = movement(counter);
    EXPECT_EQ(original.value(QStringLiteral("Estornado")).toInt(), 1);
    EXPECT_EQ(reversal.value(QStringLiteral("Tipmov")).toString(), QStringLiteral("S"));
    EXPECT_EQ(Money::fromDb(reversal.value(QStringLiteral("Valor"))), Money::fromUnits(50));
    EXPECT_EQ(reversal.value(QStringLiteral("Observacao")).toString(), QStringLiteral("Estorno do Lançamento: 0000000001"));
    // The counter movement carries the flag too. If only the original had it, the withdrawal of 50
    // would still count and the day would end at minus 50.
    EXPECT_EQ(reversal.value(QStringLiteral("Estornado")).toInt(), 1);
    EXPECT_EQ(reversal.value(QStringLiteral("Suprimento")).toInt(), 0);
    EXPECT_EQ(db::toDate(reversal.value(QStringLiteral("Dtamov"))), today());
    EXPECT_TRUE(m_finance->IsStoreCashMovementReversed(kCompany, kTill, today(), QStringLiteral("0000000001")));
    // neither counts in the day's cash
    EXPECT_EQ(balance(), Money());
    // a second reversal does nothing
    EXPECT_EQ(m_finance->ReverseStoreCashMovement(kCompany, kTill, today(), QStringLiteral("ANA"), QStringLiteral("0000000001")), QString());
    EXPECT_EQ(count(QStringLiteral("tbMovCaixaLoja")), 2);
}

// Closing is tried in three ways: an amount above the balance, the wrong operator, then the right
// operator with the exact fund.
TEST_F(Shift, ClosingStampsTheShiftAndWithdrawsTheFund)
{
    open(QStringLiteral("00001"), QStringLiteral("ANA"), Money::fromUnits(50));
    ShiftMovementRules r(nucleo(), *m_finance);
    r.SetMovementKind(ShiftMovementRules::Closing);
    // The operator of the open shift is known as soon as the kind is set to closing, before
    // anything is typed.
    EXPECT_EQ(r.openShiftOperatorCode(), QStringLiteral("00001"));
    EXPECT_EQ(r.openShiftOperatorName(), QStringLiteral("ANA"));
    // more than the drawer holds is cut to the balance
    EXPECT_EQ(r.CapClosingAmount(Money::fromUnits(80)), Money::fromUnits(50));
    EXPECT_EQ(responder->lastText(), QStringLiteral("Valor de sangria maior que saldo disponível em caixa!!!"));

    // another operator cannot close it
    EXPECT_EQ(close(QStringLiteral("00002"), QStringLiteral("BETO"), Money()), ShiftMovementRules::Outcome::NotSameOperator);
    // The refused attempt must leave the closing time empty, or the proper closing below would
    // find no open shift.
    EXPECT_EQ(count(QStringLiteral("tbLogOperadorCaixa"), QStringLiteral("Horfch is null")), 1);

    EXPECT_EQ(close(QStringLiteral("00001"), QStringLiteral("ANA"), Money::fromUnits(50)), ShiftMovementRules::Outcome::Closed);
    EXPECT_TRUE(responder->lastText().startsWith(QStringLiteral("O caixa foi encerrado com sucesso!")));
    auto shift = db::fetchOne(db(), QStringLiteral("select * from tbLogOperadorCaixa"));
    EXPECT_EQ(shift->value(QStringLiteral("Horfch")).toString(), QStringLiteral("18:00:00"));
    EXPECT_EQ(db::toDate(shift->value(QStringLiteral("Dtafch"))), today());
    EXPECT_EQ(Money::fromDb(shift->value(QStringLiteral("VlrSangria"))), Money::fromUnits(50));
    // The opening supply took number 1, so the withdrawal made by the closing is number 2.
    const QSqlRecord withdrawal = movement(QStringLiteral("0000000002"));
    EXPECT_EQ(withdrawal.value(QStringLiteral("Tipmov")).toString(), QStringLiteral("S"));
    EXPECT_EQ(withdrawal.value(QStringLiteral("Observacao")).toString(), QStringLiteral("SANGRIA DE FUNDO DE TROCO"));
    // The fund is marked on its way out as well as on its way in, unlike a withdrawal made during
    // the shift.
    EXPECT_EQ(withdrawal.value(QStringLiteral("Suprimento")).toInt(), 1);
    // The supply of 50 less the withdrawal of 50 leaves the drawer at zero.
    EXPECT_EQ(balance(), Money());
}

// One till holds one open shift at a time. The second opening must stop before writing, so both
// tables keep the single row of the first.
TEST_F(Shift, ASecondOperatorCannotOpenATillAlreadyOpen)
{
    EXPECT_EQ(open(QStringLiteral("00001"), QStringLiteral("ANA"), Money::fromUnits(50)), ShiftMovementRules::Outcome::Opened);
    // Clears the messages of the first opening, so the text checked below can only come from the
    // second.
    responder->clear();
    EXPECT_EQ(open(QStringLiteral("00002"), QStringLiteral("BETO"), Money::fromUnits(20)), ShiftMovementRules::Outcome::AlreadyOpen);
    EXPECT_FALSE(m_confirmed);
    EXPECT_EQ(responder->lastText(), QStringLiteral("ESSE CAIXA JÁ ESTA ABERTO"));
    EXPECT_EQ(count(QStringLiteral("tbLogOperadorCaixa")), 1);
    EXPECT_EQ(count(QStringLiteral("tbMovCaixaLoja")), 1);
}

// Covers the input checks from the typed operator code to the amount text, including the values
// the cash book refuses by exception.
TEST_F(Shift, OperatorCodeAndAmountChecks)
{
    ShiftMovementRules r(nucleo(), *m_finance);
    r.SetMovementKind(ShiftMovementRules::Opening);
    // Short codes are padded to five digits before the search: "1" becomes 00001. "12a" is not a
    // number and gives no code at all, while "99" is well formed and comes back as 00099, only not
    // found.
    struct Case {
        const char* typed;
        bool valid;
        const char* code;
        const char* message;
    } cases[] = {
        {"1", true, "00001", ""},
        {"2", true, "00002", ""},
        {"12a", false, "", "CÓDIGO INVÁLIDO!!!"},
        {"99", false, "00099", "CÓDIGO NÃO LOCALIZADO!!!"},
    };
    for (const Case& c : cases) {
        // Without this a case that expects no message would see the one left by the case before.
        responder->clear();
        // The table holds UTF-8 text, and the conversion keeps the accents of the messages intact.
        const auto lookup = r.LeaveOperatorCode(QString::fromUtf8(c.typed));
        EXPECT_EQ(lookup.valid, c.valid) << c.typed;
        EXPECT_EQ(lookup.code, QString::fromUtf8(c.code)) << c.typed;
        EXPECT_EQ(responder->lastText(), QString::fromUtf8(c.message)) << c.typed;
    }
    // an empty operator stops the confirmation; a zero float writes no movement
    EXPECT_EQ(r.Confirm(QString(), QString(), today(), QStringLiteral("08:00:00"), Money()), ShiftMovementRules::Outcome::InvalidOperator);
    // The same rules object goes on after the refusal: an invalid operator does not spoil a later
    // valid confirmation.
    EXPECT_EQ(r.Confirm(QStringLiteral("00001"), QStringLiteral("ANA"), today(), QStringLiteral("08:00:00"), Money()),
              ShiftMovementRules::Outcome::Opened);
    EXPECT_EQ(count(QStringLiteral("tbLogOperadorCaixa")), 1);
    // The shift row exists, but a float of zero has no supply to record.
    EXPECT_EQ(count(QStringLiteral("tbMovCaixaLoja")), 0);
    // the cash book refuses what its columns cannot hold
    EXPECT_THROW(m_finance->PostStoreCashMovement(cashMovement(today(), QStringLiteral("E"), Money::fromUnits(-1), QString())),
                 std::invalid_argument);
    EXPECT_THROW(m_finance->PostStoreCashMovement(cashMovement(today(), QStringLiteral("E"), Money::fromUnits(1), QString(121, QLatin1Char('x')))),
                 std::invalid_argument);
    // The type is the only wrong field here, so the exception can only be about it.
    EXPECT_THROW(m_finance->PostStoreCashMovement(cashMovement(today(), QStringLiteral("X"), Money::fromUnits(1), QString())),
                 std::invalid_argument);

    // The flag chooses the decimal mark. With the comma, the dot in "1.234,56" only groups
    // thousands and the result is 123456 cents; with the flag on, "50.00" is fifty. Text that is
    // no number gives no value instead of zero.
    struct Amount {
        const char* text;
        bool us;
        std::optional<Money> value;
    } amounts[] = {{"50,00", false, Money::fromUnits(50)}, {"1.234,56", false, Money::fromCents(123456)},
                   {"50.00", true, Money::fromUnits(50)}, {"abc", false, std::nullopt}};
    for (const Amount& a : amounts)
        EXPECT_EQ(cashmoves::ParseAmount(QString::fromUtf8(a.text), a.us), a.value) << a.text;
}

// The float proposed for today is what stayed in the drawer on the day of the last closed shift:
// 40 paid less 10 change plus 20 supplied, 50 in all.
TEST_F(Shift, TheProposedFloatIsTheCashLeftOnTheLastClosedShiftsDay)
{
    const QDate yesterday = today().addDays(-1);
    // Both closing columns are filled, so this row counts as a closed shift and its opening day is
    // the one whose balance is used.
    insertRow(QStringLiteral("tbLogOperadorCaixa"),
              {{QStringLiteral("CODEMP"), kCompany}, {QStringLiteral("IDCaixa"), kTill}, {QStringLiteral("CodCaixa"), QStringLiteral("00001")},
               {QStringLiteral("Dtaabt"), yesterday}, {QStringLiteral("Horabt"), QStringLiteral("08:00:00")},
               {QStringLiteral("Dtafch"), yesterday}, {QStringLiteral("Horfch"), QStringLiteral("18:00:00")}});
    // yesterday: a cash sale of 30,00 paid with 40,00 (10,00 change) and a supply of 20,00
    insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), QStringLiteral("000000001")}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                         {QStringLiteral("Dtanfi"), yesterday}, {QStringLiteral("Status"), 1}, {QStringLiteral("Cupom"), 1},
                                         {QStringLiteral("CodCaixa"), kTill}, {QStringLiteral("Codcai"), QStringLiteral("00001")}});
    // The payment repeats number, store and date of the sale header, which tie the two rows
    // together.
    insertRow(QStringLiteral("Notven3"), {{QStringLiteral("Numnfi"), QStringLiteral("000000001")}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                          {QStringLiteral("Dtanfi"), yesterday}, {QStringLiteral("Item"), 1}, {QStringLiteral("Codope"), QStringLiteral("001")},
                                          {QStringLiteral("Vlrpag"), Money::fromUnits(40).toDb()}, {QStringLiteral("Troco"), Money::fromUnits(10).toDb()}});
    m_finance->PostStoreCashMovement(cashMovement(yesterday, QStringLiteral("E"), Money::fromUnits(20), cashmoves::kChangeFundNote));
    // Checked separately from the balance, so a wrong proposal below can be traced to the day or
    // to the sum.
    EXPECT_EQ(m_finance->LastClosedShiftOpeningDate(kCompany, kTill, QString()), yesterday);
    EXPECT_EQ(m_finance->CashBalanceOfDay(QStringLiteral("01"), kTill, yesterday, QString()), Money::fromUnits(50));

    // With 0 the cash is carried from one shift to the next, so the amount is fixed by the balance
    // and can't be typed.
    setParameter(QStringLiteral("ECFZerarSaldoCaixaaoEncerrarTurno"), 0);
    ShiftMovementRules r(nucleo(), *m_finance);
    r.SetMovementKind(ShiftMovementRules::Opening);
    EXPECT_FALSE(r.amountEditable());
    EXPECT_EQ(r.ProposedAmount(), Money::fromUnits(50));
    // with the balance zeroed at each closing the float is typed
    setParameter(QStringLiteral("ECFZerarSaldoCaixaaoEncerrarTurno"), 1);
    // A new rules object is made after the parameter changes, so nothing set up under the old
    // value is carried over.
    ShiftMovementRules typed(nucleo(), *m_finance);
    typed.SetMovementKind(ShiftMovementRules::Opening);
    EXPECT_TRUE(typed.amountEditable());
    // Yesterday still holds 50, yet nothing is proposed.
    EXPECT_EQ(typed.ProposedAmount(), Money());
}

// The day's cash balance row by row: only what is in the drawer counts.
TEST_F(Shift, TheCashBalanceCountsOnlyConfirmedCashSalesAndLiveMovements)
{
    // The card form must exist as an operation so that its sale differs from the cash ones by the
    // form alone.
    insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("002")}, {QStringLiteral("Descri"), QStringLiteral("CARTAO CREDITO")}});
    int notes = 0;
    // a sale note of the day at till 01 paid in one form
    auto sale = [&](const QString& form, Money paid, Money change, int cupom, int cancelled, int transfer) {
        // Each sale gets the next number padded to nine digits, 000000001 first, so no two calls
        // collide.
        const QString number = QStringLiteral("%1").arg(++notes, 9, 10, QLatin1Char('0'));
        insertRow(QStringLiteral("Notven"),
                  {{QStringLiteral("Numnfi"), number}, {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Dtanfi"), today()},
                   {QStringLiteral("Status"), 1}, {QStringLiteral("Cupom"), cupom}, {QStringLiteral("Cancelado"), cancelled},
                   {QStringLiteral("Transferencia"), transfer}, {QStringLiteral("CodCaixa"), kTill}, {QStringLiteral("Codcai"), QStringLiteral("00001")}});
        // One payment per sale, as item 1, with the change in its own column: the drawer gains
        // paid less change.
        insertRow(QStringLiteral("Notven3"),
                  {{QStringLiteral("Numnfi"), number}, {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Dtanfi"), today()},
                   {QStringLiteral("Item"), 1}, {QStringLiteral("Codope"), form}, {QStringLiteral("Vlrpag"), paid.toDb()},
                   {QStringLiteral("Troco"), change.toDb()}});
    };
    const QString cash = QStringLiteral("001");
    const QString card = QStringLiteral("002");
    struct Row {
        const char* what;
        // The step is stored here and runs in the loop below, so building the table posts nothing.
        std::function<void()> add;
        Money balance;   // after the row
    };
    // The balances add up from row to row, so the order matters. The first sale gives 30; the next
    // four leave it there, each for a reason of its own; the receipt makes 42, the withdrawal of 2
    // makes 40, and the reversed withdrawal of 5 leaves 40.
    const Row rows[] = {
        {"confirmed cash sale, 40,00 with 10,00 change", [&] { sale(cash, Money::fromUnits(40), Money::fromUnits(10), 1, 0, 0); },
         Money::fromUnits(30)},
        {"pending note", [&] { sale(cash, Money::fromUnits(25), Money(), 0, 0, 0); }, Money::fromUnits(30)},
        {"cancelled note", [&] { sale(cash, Money::fromUnits(20), Money(), 1, 1, 0); }, Money::fromUnits(30)},
        {"transfer", [&] { sale(cash, Money::fromUnits(15), Money(), 1, 0, 1); }, Money::fromUnits(30)},
        {"card payment", [&] { sale(card, Money::fromUnits(70), Money(), 1, 0, 0); }, Money::fromUnits(30)},
        {"receipt of an account in cash",
         [&] { m_finance->PostStoreCashMovement(cashMovement(today(), QStringLiteral("E"), Money::fromUnits(12), QStringLiteral("##-Ped: 000123"))); },
         Money::fromUnits(42)},
        {"withdrawal", [&] { m_finance->PostStoreCashMovement(cashMovement(today(), QStringLiteral("S"), Money::fromUnits(2), cashmoves::kWithdrawalNote)); },
         Money::fromUnits(40)},
        {"withdrawal reversed",
         [&] {
             // Posted and reversed within one step; the 35 in between is not looked at.
             const QString n = m_finance->PostStoreCashMovement(
                 cashMovement(today(), QStringLiteral("S"), Money::fromUnits(5), cashmoves::kWithdrawalNote));
             m_finance->ReverseStoreCashMovement(kCompany, kTill, today(), QStringLiteral("ANA"), n);
         },
         Money::fromUnits(40)},
    };
    for (const Row& r : rows) {
        r.add();
        // The description of the row is printed on failure. As the sums are cumulative, the first
        // row that fails is the one to look at.
        EXPECT_EQ(balance(), r.balance) << r.what;
    }
    // the closing withdrawal is capped by the same balance
    ShiftMovementRules closing(nucleo(), *m_finance);
    closing.SetMovementKind(ShiftMovementRules::Closing);
    // 100 is asked for and the drawer holds 40, so 40 is what the closing may take.
    EXPECT_EQ(closing.CapClosingAmount(Money::fromUnits(100)), Money::fromUnits(40));
}

// Reversing a receipt must undo both sides: the cash leaves the day's balance and the instalment
// owes its full 100 again.
TEST_F(Shift, ReversingAReceiptReopensTheInstalment)
{
    // The instalment starts as fully paid: 100 of 100, status 1.
    insertRow(QStringLiteral("tbContas01"), {{QStringLiteral("idxcr1"), 7}, {QStringLiteral("Numtit"), QStringLiteral("T7")},
                                             {QStringLiteral("Valor"), Money::fromUnits(100).toDb()},
                                             {QStringLiteral("Vlrpag"), Money::fromUnits(100).toDb()}, {QStringLiteral("Status"), 1}});
    StoreCashMovement receipt = cashMovement(today(), QStringLiteral("E"), Money::fromUnits(100), QStringLiteral("## Recebimento T7"));
    // This key is the link to the instalment; the note is only text.
    receipt.receivable = 7;
    const QString number = m_finance->PostStoreCashMovement(receipt);
    EXPECT_EQ(balance(), Money::fromUnits(100));
    const QString counter = m_finance->ReverseStoreCashMovement(kCompany, kTill, today(), QStringLiteral("ANA"), number);
    const QSqlRecord reversal = movement(counter);
    // The leading marks of the original note give way to "Est-", and the rest of the text is kept.
    EXPECT_EQ(reversal.value(QStringLiteral("Observacao")).toString(), QStringLiteral("Est-Recebimento T7"));
    EXPECT_EQ(reversal.value(QStringLiteral("idxcr")).toInt(), 7);
    // The values are read by position below: status, amount paid, amount owed. The order in this
    // select must stay the same.
    auto inst = db::fetchOne(db(), QStringLiteral("select Status, Vlrpag, Saldo from tbContas01 where idxcr1 = 7"));
    EXPECT_EQ(inst->value(0).toInt(), 0);
    EXPECT_EQ(Money::fromDb(inst->value(1)), Money());
    EXPECT_EQ(Money::fromDb(inst->value(2)), Money::fromUnits(100));
    EXPECT_EQ(balance(), Money());
}

// Fixture for the supplies and withdrawals made while a shift is open. It starts with an open
// shift of today for operator 00001, but without preparing the local database, which each test
// does itself.
class ChangeFund : public TillTest {
protected:
    void SetUp() override
    {
        TillTest::SetUp();
        if (HasFatalFailure())
            return;
        // The user logged in differs from the operator of the shift, so the tests can tell who is
        // stored as responsible and who as operator.
        login::session().userName = QStringLiteral("SUPERVISOR");
        openShiftRow(QStringLiteral("00001"), today());
    }
    // Looks the connection up by name at each call; the tests use it after the local database has
    // been prepared.
    QSqlDatabase local() { return db::connection(Tconexao::localConnectionName()); }
    // Adds an operation to the local table the rules consult before posting.
    void legend(const QString& operation) { db::exec(local(), QStringLiteral("insert into Legendas (OPERACAO) values (?)"), {operation}); }
};

// The prepared database must bring the legends these two operations need, since nothing is
// registered by hand here.
TEST_F(ChangeFund, AFreshTillAcceptsASupplyAndAWithdrawal)
{
    // a new installation: no work folder in the data folder yet
    ASSERT_FALSE(QDir(folder()).exists(QStringLiteral("TEMP")));
    // Creates the work folder and the database in it, so it has to come before the rules are used.
    ASSERT_TRUE(tillcore::PrepareLocalWorkDatabase(nucleo()));
    EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(QStringLiteral("TEMP/dbLocal.db"))));
    const QString in = ChangeFundRules(nucleo(), *m_finance, QStringLiteral("FUNDO DE TROCO")).Enter(Money::fromUnits(30));
    const QString out = ChangeFundRules(nucleo(), *m_finance, QStringLiteral("SANGRIA")).Enter(Money::fromUnits(10));
    // The messages shown to the user are printed on failure, since an empty number alone does not
    // tell the reason.
    EXPECT_FALSE(in.isEmpty()) << responder->texts().join(u'|').toStdString();
    EXPECT_FALSE(out.isEmpty()) << responder->texts().join(u'|').toStdString();
    // The supply is marked as change fund and the withdrawal is not, although both were made the
    // same way.
    EXPECT_EQ(count(QStringLiteral("tbMovCaixaLoja"), QStringLiteral("Tipmov = 'E' and Suprimento = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("tbMovCaixaLoja"), QStringLiteral("Tipmov = 'S' and Suprimento = 0")), 1);
    // the next start finds its tables and adds nothing
    ASSERT_TRUE(tillcore::PrepareLocalWorkDatabase(nucleo()));
    EXPECT_EQ(db::scalar(local(), QStringLiteral("select count(*) from Legendas")).toInt(), 3);
}

// The local database is prepared under the lock of its folder: a till that
// finds another preparing it waits, and is refused clearly when the wait
// runs out.
TEST_F(ChangeFund, ASecondTillWaitsForTheLocalDatabaseOrIsRefusedClearly)
{
    // The folder is made by hand because QLockFile does not create the directory of its lock file.
    ASSERT_TRUE(QDir().mkpath(QDir(folder()).filePath(QStringLiteral("TEMP"))));
    QLockFile other(QDir(folder()).filePath(QStringLiteral("TEMP/BANCOLOCAL.LCK")));
    // A second lock object plays the other till; zero means that it does not wait.
    ASSERT_TRUE(other.tryLock(0));
    // The wait is cut to 100 milliseconds so that the refusal comes quickly.
    EXPECT_FALSE(tillcore::PrepareLocalWorkDatabase(nucleo(), 100));
    EXPECT_EQ(responder->lastText(), tillcore::LocalDatabaseBusyText());
    // Once the lock is free the same call succeeds, so the refusal left nothing behind that blocks
    // a later try.
    other.unlock();
    EXPECT_TRUE(tillcore::PrepareLocalWorkDatabase(nucleo(), 100));
    EXPECT_EQ(db::scalar(local(), QStringLiteral("select count(*) from Legendas")).toInt(), 3);
}

// An operation without its legend in the local table is refused with a message and posts nothing;
// the same operation goes through once the legend is there.
TEST_F(ChangeFund, SupplyAndWithdrawalNeedTheirLegend)
{
    ASSERT_TRUE(tillcore::PrepareLocalWorkDatabase(nucleo()));
    // Preparing the database adds the legends, so they are removed to get the refusal.
    db::exec(local(), QStringLiteral("delete from Legendas"));
    ChangeFundRules withdrawal(nucleo(), *m_finance, QStringLiteral("SANGRIA"));
    // The legend looked for is not always the name of the operation: SANGRIA needs SANGRIA
    // DINHEIRO.
    EXPECT_EQ(withdrawal.legendName(), QStringLiteral("SANGRIA DINHEIRO"));
    EXPECT_EQ(withdrawal.Enter(Money::fromUnits(10)), QString());
    EXPECT_TRUE(responder->lastText().startsWith(QStringLiteral("OPERAÇÃO: SANGRIA DINHEIRO. NÃO CADASTRADA!!!")));
    EXPECT_EQ(count(QStringLiteral("tbMovCaixaLoja")), 0);

    legend(QStringLiteral("SANGRIA DINHEIRO"));
    legend(QStringLiteral("FUNDO DE TROCO"));
    legend(QStringLiteral("SUPRIMENTO"));
    // The object that was refused above is used again, so the legend has to be searched for at
    // each entry and not remembered.
    const QString out = withdrawal.Enter(Money::fromUnits(10));
    ASSERT_FALSE(out.isEmpty());
    auto row = db::fetchOne(db(), QStringLiteral("select * from tbMovCaixaLoja where Numdoc = ?"), {out});
    EXPECT_EQ(row->value(QStringLiteral("Tipmov")).toString(), QStringLiteral("S"));
    EXPECT_EQ(row->value(QStringLiteral("Observacao")).toString(), QStringLiteral("SANGRIA"));
    EXPECT_EQ(row->value(QStringLiteral("Suprimento")).toInt(), 0);
    // The responsible is the user logged in, while operator code and name come from the open
    // shift.
    EXPECT_EQ(row->value(QStringLiteral("Responsavel")).toString(), QStringLiteral("SUPERVISOR"));
    EXPECT_EQ(row->value(QStringLiteral("IDOperador")).toString(), QStringLiteral("00001"));
    EXPECT_EQ(row->value(QStringLiteral("Operador")).toString(), QStringLiteral("ANA"));

    const QString in = ChangeFundRules(nucleo(), *m_finance, QStringLiteral("FUNDO DE TROCO")).Enter(Money::fromUnits(30));
    row = db::fetchOne(db(), QStringLiteral("select * from tbMovCaixaLoja where Numdoc = ?"), {in});
    EXPECT_EQ(row->value(QStringLiteral("Tipmov")).toString(), QStringLiteral("E"));
    EXPECT_EQ(row->value(QStringLiteral("Observacao")).toString(), QStringLiteral("SUPRIMENTO PARA FUNDO DE TROCO"));
    EXPECT_EQ(row->value(QStringLiteral("Suprimento")).toInt(), 1);

    // keys of the amount: the decimal mark becomes the workstation's
    EXPECT_EQ(withdrawal.FilterKey(QLatin1Char('.')), QLatin1Char(','));
    EXPECT_EQ(withdrawal.FilterKey(QLatin1Char('7')), QLatin1Char('7'));
    EXPECT_TRUE(withdrawal.FilterKey(QLatin1Char('a')).isNull());
    // Written without a thousands mark, so 123456 cents read "1234,56".
    EXPECT_EQ(cashmoves::FormatAmount(Money::fromCents(123456), false), QStringLiteral("1234,56"));

    // the sale screen's supply posts nothing
    EXPECT_EQ(ChangeFundRules(nucleo(), *m_finance, QStringLiteral("SUPRIMENTO")).Enter(Money::fromUnits(5)), QString());
    // Just the withdrawal of 10 and the supply of 30 are in the cash book.
    EXPECT_EQ(count(QStringLiteral("tbMovCaixaLoja")), 2);
}
