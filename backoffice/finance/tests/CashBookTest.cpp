// Company cash accounts and the cash book: codes, entry numbers, balances at
// a date, back-dated entries and the running-balance recompute, reversals.

#include "backoffice/finance/tests/FinanceFixture.h"

namespace {

// Three days in a row. Tests post on the 10th and 12th and leave the 11th empty, so that it can
// show a balance carried over and later take a back-dated entry.
const QDate kDay10(2025, 3, 10);
const QDate kDay11(2025, 3, 11);
const QDate kDay12(2025, 3, 12);

} // namespace

// Postings go through the module, while the checks read the stored columns with plain SQL. A wrong
// VlrSaldoAnt or VlrSaldoAtual therefore shows up even when the module's own look-ups agree with
// it.
class CashBook : public FinanceTest {
protected:
    // Credit comes before debit, and callers pass Money() for the side they don't use. The return
    // value is the ten-digit entry number that after() and the reversal take. The posting does not
    // need a row for the account in tbCaixaEmpresa: the tests below that use it post without
    // creating one.
    QString post(const QDate& date, Money credit, Money debit, const QString& description = QStringLiteral("LANCAMENTO"),
                 const QString& account = QStringLiteral("0001"))
    {
        TdmFinanceiro::CashBookPosting p;
        p.company = QStringLiteral("0001");
        p.account = account;
        p.system = QStringLiteral("Marlune");
        p.user = QStringLiteral("ADMIN");
        p.credit = credit;
        p.debit = debit;
        p.documentDate = date;
        p.description = description;
        p.paymentForm = QStringLiteral("001");
        return fin().PostCashBookEntry(p);
    }
    // (Numlan, VlrSaldoAnt, VlrSaldoAtual) of the account's entries in number order.
    QList<std::tuple<QString, Money, Money>> entries(const QString& account = QStringLiteral("0001"))
    {
        QList<std::tuple<QString, Money, Money>> out;
        for (const QSqlRecord& r : db::fetchAll(db(), QStringLiteral("select Numlan, VlrSaldoAnt, VlrSaldoAtual from tbMovCaixaEmpresa "
                                                                     "where Codcaixa = ? order by Numlan"),
                                                {account}))
            out << std::tuple{r.value(0).toString(), Money::fromDb(r.value(1)), Money::fromDb(r.value(2))};
        return out;
    }
    // Looks the entry up by number alone, with no account in the condition. That is enough while a
    // test posts to a single account; with several, the query would need Codcaixa as well.
    Money after(const QString& number)
    {
        return Money::fromDb(value(QStringLiteral("select VlrSaldoAtual from tbMovCaixaEmpresa where Numlan = ?"), {number}));
    }
};

// The two accounts are inserted for companies 0001 and 0002. The second gets code 0002 and not
// 0001 again, so the sequence does not restart with the company.
TEST_F(CashBook, AccountCodesOneSequenceForEveryCompany)
{
    // Asking for the next code does not use it up: the insert two lines further down still gets
    // 0001. With no account in the table, the last code is an empty string.
    EXPECT_EQ(fin().NextCashAccountCode(), QStringLiteral("0001"));
    EXPECT_EQ(fin().GetLastCashAccountCode(), QString());
    EXPECT_EQ(fin().InsertCashAccount(QStringLiteral("0001"), QString(), QStringLiteral("COFRE"), kDay10, Money::fromCents(12345), true),
              QStringLiteral("0001"));
    EXPECT_EQ(fin().InsertCashAccount(QStringLiteral("0002"), QString(), QStringLiteral("BANCO"), kDay10, Money(), false),
              QStringLiteral("0002"));
    const QSqlRecord a = row(QStringLiteral("select Codemp, NomCaixa, Saldoini, CaixaDinheiro from tbCaixaEmpresa where CodCaixa = '0001'"));
    // 12345 cents is an opening balance of 123.45, and the final true of the insert lands in
    // CaixaDinheiro as 1.
    EXPECT_EQ(Money::fromDb(a.value(2)), Money::fromCents(12345));
    EXPECT_EQ(a.value(3).toInt(), 1);

    fin().UpdateCashAccount(QStringLiteral("0001"), QString(), false, QStringLiteral("COFRE CENTRAL"), QStringLiteral("0001"));
    EXPECT_EQ(value(QStringLiteral("select NomCaixa from tbCaixaEmpresa where CodCaixa = '0001'")).toString(), QStringLiteral("COFRE CENTRAL"));
    EXPECT_FALSE(fin().CashAccountHasEntries(QStringLiteral("0001"), QStringLiteral("0001")));
    post(kDay10, units(1), Money());
    EXPECT_TRUE(fin().CashAccountHasEntries(QStringLiteral("0001"), QStringLiteral("0001")));
    // Deletes the highest code. The highest code left is then 0001, so counting up from the
    // remaining rows would give 0002 again.
    fin().DeleteCashAccount(QStringLiteral("0002"), QStringLiteral("0002"));
    EXPECT_EQ(count(QStringLiteral("tbCaixaEmpresa")), 1);
    // a deleted code is not handed out again
    EXPECT_EQ(fin().NextCashAccountCode(), QStringLiteral("0003"));

    // after "9999" the code no longer fits its column: refused, nothing written
    insertRow(QStringLiteral("tbCaixaEmpresa"), {{QStringLiteral("CodCaixa"), QStringLiteral("9999")}});
    // The row 9999 was written straight into the table, past the module, and the next code still
    // follows it: 9999 + 1 = 10000. The look-up returns the five digits without complaint; it is
    // the insert that throws.
    EXPECT_EQ(fin().NextCashAccountCode(), QStringLiteral("10000"));
    EXPECT_THROW(fin().InsertCashAccount(QStringLiteral("0001"), QString(), QStringLiteral("X"), kDay10, Money(), false), std::overflow_error);
    // The two rows are 0001 and the hand-written 9999, so the refused insert left none behind.
    EXPECT_EQ(count(QStringLiteral("tbCaixaEmpresa")), 2);
}

TEST_F(CashBook, BackDatedEntryAndRecompute)
{
    // an account without entries
    EXPECT_EQ(fin().GetCashAccountBalance(QStringLiteral("0001"), kDay12), Money());
    // These look-ups must answer for an empty account without throwing: a zero balance, the first
    // number, and an invalid date that callers have to test with isValid().
    EXPECT_EQ(fin().NextCashBookEntryNumber(QStringLiteral("0001"), QStringLiteral("0001")), QStringLiteral("0000000001"));
    EXPECT_FALSE(fin().GetLastCashBookDate(QStringLiteral("0001")).isValid());

    // Worked balances: 0 + 100 = 100 on the 10th, then 100 - 30 = 70 on the 12th.
    const QString c100 = post(kDay10, units(100), Money(), QStringLiteral("VENDAS"));
    const QString d30 = post(kDay12, Money(), units(30), QStringLiteral("LUZ"));
    EXPECT_EQ(c100, QStringLiteral("0000000001"));
    EXPECT_EQ(d30, QStringLiteral("0000000002"));
    EXPECT_EQ(after(c100), units(100));
    EXPECT_EQ(after(d30), units(70));
    EXPECT_EQ(fin().GetLastCashBookDate(QStringLiteral("0001")), kDay12);
    EXPECT_EQ(fin().GetLastCashBookEntryNumber(QStringLiteral("0001")), d30);

    // the balance at the end of each day
    struct Case {
        // Covers a day before the first entry (zero), days with an entry, and the 11th, which has
        // none and so keeps the 100 of the 10th.
        QDate day;
        Money balance;
    } balances[] = {{kDay10.addDays(-1), Money()}, {kDay10, units(100)}, {kDay11, units(100)}, {kDay12, units(70)}};
    for (const Case& c : balances)
        EXPECT_EQ(fin().GetCashAccountBalance(QStringLiteral("0001"), c.day), c.balance) << c.day.toString().toStdString();

    // a back-dated credit takes the balance of its day; the later entry keeps its own
    const QString c50 = post(kDay11, units(50), Money(), QStringLiteral("DEPOSITO"));
    // The account's last balance is 70, but the entry starts from the 100 that stood on the 11th:
    // 100 + 50 = 150. The entry of the 12th is now out of step until the recompute runs.
    EXPECT_EQ(after(c50), units(150));
    EXPECT_EQ(after(d30), units(70));

    // Starts at the 11th, so the 100 of the 10th is the opening value: 100 + 50 = 150, then 150 -
    // 30 = 120. The chain has to run by date and not by number, because the entry of the 11th is
    // number 3 and that of the 12th is number 2.
    fin().RecalculateCashBookBalance(QStringLiteral("0001"), kDay11, 0);
    EXPECT_EQ(after(c100), units(100));
    EXPECT_EQ(after(c50), units(150));
    EXPECT_EQ(after(d30), units(120));
    // Both stored balances of a later entry move, the one before it as well as the one after it.
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select VlrSaldoAnt from tbMovCaixaEmpresa where Numlan = ?"), {d30})), units(150));
    EXPECT_EQ(fin().GetCashAccountBalance(QStringLiteral("0001"), kDay12), units(120));

    // the audit row of a posting
    EXPECT_TRUE(auditTexts().contains(
        QStringLiteral("Ins. Movimentação no Caixa Empresa - Emp.: 0001 Vlr Deb: 30 Vlr Cred: 0 NumLan:0000000002 Desc:LUZ Caixa:0001")));
}

TEST_F(CashBook, ReversalPostsTheCounterEntryAtTheDocumentDate)
{
    const QString c100 = post(kDay10, units(100), Money(), QStringLiteral("VENDAS"));
    post(kDay12, Money(), units(30), QStringLiteral("LUZ"));
    const QString counter = fin().ReverseCashBookEntry(c100, QStringLiteral("0001"), QStringLiteral("Marlune"), QStringLiteral("ADMIN"), 0, 0,
                                                       QStringLiteral("0001"), QStringLiteral("001"));
    // The checks below find the counter entry by this number, so the test stops here if the
    // reversal returned something else. Numbers 1 and 2 went to the two postings above.
    ASSERT_EQ(counter, QStringLiteral("0000000003"));
    const QSqlRecord r = row(QStringLiteral("select VlrDebito, VlrCredito, dtadoc, Descri, Estornado, VlrSaldoAnt, VlrSaldoAtual "
                                            "from tbMovCaixaEmpresa where Numlan = ?"),
                             {counter});
    // The sides are swapped: the original credit of 100 comes back as a debit of 100, with a zero
    // credit.
    EXPECT_EQ(Money::fromDb(r.value(0)), units(100));
    EXPECT_EQ(Money::fromDb(r.value(1)), Money());
    // Dated the 10th like the original, although the account already has an entry on the 12th.
    EXPECT_EQ(db::toDate(r.value(2)), kDay10);
    EXPECT_EQ(r.value(3).toString(), QStringLiteral("Est.:VENDAS"));
    // The counter entry is marked reversed as well, not just the original. The recompute relies on
    // this mark to leave out the pair as a whole.
    EXPECT_EQ(r.value(4).toInt(), 1);
    // from the balance of its day: 100 - 100
    EXPECT_EQ(Money::fromDb(r.value(5)), units(100));
    EXPECT_EQ(Money::fromDb(r.value(6)), Money());
    EXPECT_TRUE(fin().IsCashBookEntryReversed(c100, QStringLiteral("0001")));
    // Values come back as display text: the amount without decimals, the date as dd/MM/yyyy. An
    // unknown column name gives an empty string and no error, so a misspelt name looks like an
    // empty value.
    EXPECT_EQ(fin().OpenCashBookEntry(QStringLiteral("0001"), counter, QStringLiteral("VlrDebito")), QStringLiteral("100"));
    EXPECT_EQ(fin().OpenCashBookEntry(QStringLiteral("0001"), counter, QStringLiteral("Dtadoc")), QStringLiteral("10/03/2025"));
    EXPECT_EQ(fin().OpenCashBookEntry(QStringLiteral("0001"), counter, QStringLiteral("NoSuchColumn")), QString());

    // a second reversal, or one without its keys, does nothing
    EXPECT_EQ(fin().ReverseCashBookEntry(c100, QStringLiteral("0001"), QStringLiteral("Marlune"), QStringLiteral("ADMIN"), 0, 0,
                                         QStringLiteral("0001"), QStringLiteral("001")),
              QString());
    EXPECT_EQ(fin().ReverseCashBookEntry(c100, QStringLiteral("0001"), QStringLiteral("Marlune"), QStringLiteral("ADMIN"), 0, 0, QString(),
                                         QStringLiteral("001")),
              QString());
    EXPECT_EQ(count(QStringLiteral("tbMovCaixaEmpresa")), 3);

    // recomputing without the reversed pair leaves them as posted and out of
    // the chain; with them, they cancel each other
    fin().RecalculateCashBookBalance(QStringLiteral("0001"), kDay10, 0);
    // With the pair left out, the chain starts at zero and meets just the debit of the 12th: 0 -
    // 30 = -30. The 100 and the 0 of the pair are the figures from their posting.
    EXPECT_EQ(after(QStringLiteral("0000000002")), units(-30));
    EXPECT_EQ(after(c100), units(100));
    EXPECT_EQ(after(counter), Money());
    // With 1 as the last argument the pair is in the chain: 0 + 100 = 100, 100 - 100 = 0, then 0 -
    // 30 = -30. Both modes must end at the same balance.
    fin().RecalculateCashBookBalance(QStringLiteral("0001"), kDay10, 1);
    EXPECT_EQ(after(c100), units(100));
    EXPECT_EQ(after(counter), Money());
    EXPECT_EQ(after(QStringLiteral("0000000002")), units(-30));
}

TEST_F(CashBook, RefusesWhatTheBookCannotHold)
{
    // Refused in turn: a negative amount, an invalid date, a description of 251 characters and an
    // empty account. A withdrawal is posted as a positive debit, never as a negative credit.
    EXPECT_THROW(post(kDay10, units(-1), Money()), std::invalid_argument);
    EXPECT_THROW(post(QDate(), units(1), Money()), std::invalid_argument);
    EXPECT_THROW(post(kDay10, units(1), Money(), QString(251, QLatin1Char('x'))), std::invalid_argument);
    EXPECT_THROW(post(kDay10, units(1), Money(), QStringLiteral("X"), QString()), std::invalid_argument);
    // The refusal comes before anything is stored, so neither the book nor the audit log has a row
    // after four attempts.
    EXPECT_EQ(count(QStringLiteral("tbMovCaixaEmpresa")), 0);
    EXPECT_EQ(count(QStringLiteral("tbLogSystem")), 0);
}
