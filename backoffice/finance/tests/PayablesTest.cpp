// Payable titles: insert, payments that add up, balance and status, the
// reversal with its cash-book counter entries, look-ups and deletes.

#include "backoffice/finance/tests/FinanceFixture.h"

// A payment takes three calls here: SettlePayable writes to the title, payFromCashBook posts the
// debit, and UpdatePayableStatus then sets the status. The settlement itself posts nothing to the
// cash book.
class Payables : public FinanceTest {
protected:
    // Every title built here has the note number 4512, which lets the last test delete several of
    // them with one call for that purchase note.
    TdmFinanceiro::PayableTitle title(Money value, const QString& number = QStringLiteral("DP-1"), const QString& supplier = QStringLiteral("0007"))
    {
        TdmFinanceiro::PayableTitle t;
        t.company = QStringLiteral("0001");
        t.supplier = supplier;
        t.titleNumber = number;
        t.noteNumber = QStringLiteral("4512");
        t.observation = QStringLiteral("Compra");
        t.issueDate = QDate(2025, 3, 1);
        t.dueDate = QDate(2025, 3, 31);
        t.value = value;
        return t;
    }
    // The observation is appended to the title's text as it stands, with no separator added.
    // Callers therefore start it with a space.
    TdmFinanceiro::PayablePayment payment(Money amount, const QString& obs)
    {
        TdmFinanceiro::PayablePayment p;
        p.paymentCode1 = QStringLiteral("0001");
        p.paymentDate = QDate(2025, 3, 31);
        p.amount1 = amount;
        p.observation = obs;
        return p;
    }
    QString payFromCashBook(int id, Money amount)
    {
        TdmFinanceiro::CashBookPosting e;
        e.company = QStringLiteral("0001");
        e.account = QStringLiteral("0001");
        e.debit = amount;
        e.documentDate = QDate(2025, 3, 31);
        e.description = QStringLiteral("Pagamento DP-1");
        // Ties the debit to the title. The counter entry of a reversal carries the same id in
        // idxCP.
        e.payable = id;
        return fin().PostCashBookEntry(e);
    }
};

TEST_F(Payables, PaidInTwoPaymentsThenReversed)
{
    const int id = fin().InsertPayable(title(units(500)), QStringLiteral("Marlune"), QStringLiteral("ADMIN"));
    EXPECT_EQ(id, 1);
    EXPECT_EQ(fin().FindPayableId(QStringLiteral("0001"), QStringLiteral("0007"), QStringLiteral("DP-1")), id);
    // A title that is not found gives 0 and no exception; ids start at 1, so the two cannot be
    // confused.
    EXPECT_EQ(fin().FindPayableId(QStringLiteral("0001"), QStringLiteral("0008"), QStringLiteral("DP-1")), 0);
    EXPECT_TRUE(auditTexts().contains(QStringLiteral("Ins. Título de Conta a Pagar - Emp:0001 Forn:0007 Vlr:500 IDXCTP:1 NF:4512 Obs.Compra")));

    fin().SettlePayable(id, payment(units(200), QStringLiteral(" Pgto 1")));
    payFromCashBook(id, units(200));
    fin().UpdatePayableStatus(id);
    // 500 - 200 = 300 is still open, so the status stays 0 after the update.
    EXPECT_EQ(fin().GetPayableBalance(id), units(300));
    EXPECT_EQ(value(QStringLiteral("select status from Duppag where idxctp = 1")).toInt(), 0);

    // 310 is the 300 left over plus the 10 of interest. Without the interest on the payment, the
    // title would be overpaid by 10.
    TdmFinanceiro::PayablePayment second = payment(units(310), QStringLiteral(" Pgto 2"));
    second.interest = units(10);   // the interest is paid with the rest
    fin().SettlePayable(id, second);
    payFromCashBook(id, units(310));
    fin().UpdatePayableStatus(id);
    const QSqlRecord r = row(QStringLiteral("select vlrpag, vlrdoc1, Vlrjur, Obs, status from Duppag where idxctp = 1"));
    // 200 + 310 = 510, which equals the value of 500 plus the interest of 10, so the balance is
    // zero and the status becomes 1. Both payments used the first amount, so vlrdoc1 adds up to
    // the same 510.
    EXPECT_EQ(Money::fromDb(r.value(0)), units(510));
    EXPECT_EQ(Money::fromDb(r.value(1)), units(510));
    EXPECT_EQ(Money::fromDb(r.value(2)), units(10));
    EXPECT_EQ(r.value(3).toString(), QStringLiteral("Compra Pgto 1 Pgto 2"));
    EXPECT_EQ(r.value(4).toInt(), 1);
    EXPECT_EQ(fin().GetPayableBalance(id), Money());

    // the reversal clears the payments, keeps the charges and posts the
    // counter entries of both cash-book entries
    fin().ReversePayableSettlement(id, QStringLiteral("ADMIN"), QStringLiteral("Marlune"));
    const QSqlRecord z = row(QStringLiteral("select vlrpag, vlrdoc1, Vlrjur, status, Codpag from Duppag where idxctp = 1"));
    EXPECT_EQ(Money::fromDb(z.value(0)), Money());
    EXPECT_EQ(Money::fromDb(z.value(2)), units(10));
    EXPECT_EQ(z.value(3).toInt(), 0);
    EXPECT_EQ(z.value(4).toString(), QString());
    const auto counters = db::fetchAll(db(), QStringLiteral("select VlrCredito, idxCP from tbMovCaixaEmpresa where Descri like 'Est.:%' order by Numlan"));
    // The rows are indexed below, so a wrong count has to stop the test here.
    ASSERT_EQ(counters.size(), 2);
    // The debits come back as credits, in the order in which they were paid.
    EXPECT_EQ(Money::fromDb(counters[0].value(0)), units(200));
    EXPECT_EQ(Money::fromDb(counters[1].value(0)), units(310));
    EXPECT_EQ(counters[1].value(1).toInt(), id);
    // Four marked rows: the two payments and their two counter entries. In the balance they cancel
    // out: -200 - 310 + 200 + 310 = 0.
    EXPECT_EQ(count(QStringLiteral("tbMovCaixaEmpresa"), QStringLiteral("Estornado = 1")), 4);
    // the account is back where it was
    EXPECT_EQ(fin().GetCashAccountBalance(QStringLiteral("0001"), QDate(2025, 3, 31)), Money());
}

TEST_F(Payables, AnObservationThatDoesNotFitChangesNothing)
{
    TdmFinanceiro::PayableTitle t = title(units(100));
    // 250 characters are accepted on the title itself. The payment's note would bring it to 267,
    // and the whole payment is refused instead of the text being cut.
    t.observation = QString(250, QLatin1Char('o'));
    const int id = fin().InsertPayable(t, QStringLiteral("Marlune"), QStringLiteral("ADMIN"));
    EXPECT_THROW(fin().SettlePayable(id, payment(units(100), QStringLiteral(" pago em dinheiro"))), std::invalid_argument);
    // The amount is still zero, so the length is checked before the payment is stored or the
    // payment is undone with it.
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select vlrpag from Duppag where idxctp = ?"), {id})), Money());
    EXPECT_THROW(fin().SettlePayable(99, payment(units(1), QString())), std::invalid_argument);
}

TEST_F(Payables, UpdatesAuthorisationAndDeletes)
{
    const int a = fin().InsertPayable(title(units(100), QStringLiteral("DP-1")), QStringLiteral("Marlune"), QStringLiteral("ADMIN"));
    const int b = fin().InsertPayable(title(units(200), QStringLiteral("DP-2")), QStringLiteral("Marlune"), QStringLiteral("ADMIN"));
    TdmFinanceiro::PayableTitle changed = title(units(150), QStringLiteral("DP-1"));
    changed.interest = units(5);
    fin().UpdatePayable(a, changed, QStringLiteral("Marlune"), QStringLiteral("ADMIN"));
    // The charges count towards what is owed: 150 + 5 = 155.
    EXPECT_EQ(fin().GetPayableBalance(a), units(155));
    fin().SetPayableAuthorisation(a, true, QStringLiteral("GERENTE"));
    EXPECT_EQ(row(QStringLiteral("select autorizado, NMResp from Duppag where idxctp = ?"), {a}).value(1).toString(), QStringLiteral("GERENTE"));

    // a deleted title's id is not handed out again: a cash entry that paid
    // it never points at another title
    fin().DeletePayable(b);
    // Title b had id 2, the highest, so ids don't simply follow the rows that are left. Reading
    // the next id does not use it up: the insert below gets the same 3.
    EXPECT_EQ(fin().NextPayableId(), 3);
    EXPECT_EQ(fin().InsertPayable(title(units(1), QStringLiteral("DP-3")), QStringLiteral("Marlune"), QStringLiteral("ADMIN")), 3);

    // Removes the two titles left, DP-1 and DP-3, which share the supplier and the note number.
    // The third argument becomes the audit text word for word.
    fin().DeletePayablesOfPurchaseNote(QStringLiteral("0001"), QStringLiteral("0007"), QStringLiteral("Excl. Nota de Compra: 4512"),
                                       QStringLiteral("Marlune"), QStringLiteral("ADMIN"), QStringLiteral("4512"));
    EXPECT_EQ(count(QStringLiteral("Duppag")), 0);
    EXPECT_TRUE(auditTexts().contains(QStringLiteral("Excl. Nota de Compra: 4512")));
}
