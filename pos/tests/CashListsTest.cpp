// The till's cash movement list and the daily cash summary.

#include "backoffice/testing/RecordingPageOutput.h"
#include "backoffice/testing/StoredDocuments.h"
#include "backoffice/finance/TdmFinanceiro.h"
#include "core/Prompt.h"
#include "pos/CashLists.h"
#include "pos/TillPrintouts.h"
#include "report/PageOutput.h"
#include <QScopeGuard>

// Fixture for till 03: printed pages go to a recorder instead of a printer, so that the tests can
// read the receipts and summaries back as text.
class CashLists : public StoredDocumentsTest {
protected:
    void SetUp() override
    {
        StoredDocumentsTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the steps below would run on a half-prepared database.
        if (HasFatalFailure())
            return;
        // The output in place before is kept so that TearDown can put it back; otherwise later
        // tests would print into this fixture's recorder.
        m_previous = report::installPageOutput(m_output);
        setParameter(QStringLiteral("caixa"), QStringLiteral("03"));
        m_finance = std::make_unique<TdmFinanceiro>(nucleo());
        // The payment type used by the tests is allowed for withdrawals and supplies.
        sql(QStringLiteral("update Tipcrd set PermiteSangriaSuprimento = 1 where CODTIP = 'XDI'"));
    }
    void TearDown() override
    {
        // Undone in reverse order of SetUp: the finance module was built on the core object of the
        // base fixture, so it goes before the base is torn down.
        m_finance.reset();
        report::installPageOutput(m_previous);
        StoredDocumentsTest::TearDown();
    }
    // Opens a shift of today at till 03 for operator 00007. The closing columns are left out,
    // which leaves the shift open.
    void openShift()
    {
        insertRow(QStringLiteral("tbFuncionarios"), {{QStringLiteral("Codfun"), QStringLiteral("00007")}, {QStringLiteral("Nomabv"), QStringLiteral("BIA")}});
        insertRow(QStringLiteral("tbLogOperadorCaixa"),
                  {{QStringLiteral("CODEMP"), QStringLiteral("0001")}, {QStringLiteral("IDCaixa"), QStringLiteral("03")},
                   {QStringLiteral("CodCaixa"), QStringLiteral("00007")}, {QStringLiteral("Dtaabt"), QDateTime(nucleo().GetServerDate(), QTime())},
                   {QStringLiteral("Horabt"), QStringLiteral("08:00:00")}});
    }
    std::shared_ptr<RecordingPageOutput> m_output = std::make_shared<RecordingPageOutput>();
    std::shared_ptr<report::PageOutput> m_previous;
    std::unique_ptr<TdmFinanceiro> m_finance;
};

// Follows one withdrawal through its whole life: refused without a shift, checked against the
// takings, posted and printed, listed, edited, and at last reversed a single time.
TEST_F(CashLists, AWithdrawalIsPostedWithItsReceiptAndReversedOnce)
{
    CashMovementListRules list(nucleo(), *m_finance);
    // the cashier logged in registers the movement
    const QString user = nucleo().GetUserName();
    nucleo().SetUserName(QStringLiteral("ANA"));
    // The guard restores the user name even when an ASSERT leaves the test early.
    const auto userBack = qScopeGuard([&] { nucleo().SetUserName(user); });
    // no shift: nothing starts
    EXPECT_FALSE(list.StartNew());
    EXPECT_EQ(responder->lastText(), CashMovementListRules::NoShiftText());
    openShift();
    ASSERT_TRUE(list.StartNew());
    // a cash sale of today for the withdrawal to take from
    date = QDateTime(nucleo().GetServerDate(), QTime());
    // Till and operator match the open shift, so the payment below counts among what this operator
    // took.
    document(QStringLiteral("000200"), 1, {{QStringLiteral("CodCaixa"), QStringLiteral("03")}, {QStringLiteral("Codcai"), QStringLiteral("00007")}});
    payment(QStringLiteral("000200"), 1, QStringLiteral("001"), units(80));
    CashMovementListRules::Entry e;
    e.operation = QStringLiteral("901");
    e.value = units(30);
    e.description = QStringLiteral("retirada de valor do caixa");
    // more than the drawer took is refused
    EXPECT_FALSE(list.CheckValue(false, units(500)));
    EXPECT_TRUE(responder->lastText().startsWith(QStringLiteral("VALOR ACIMA DO DISPONÍVEL")));
    // The number of the new movement, or an empty text when it was not posted; the messages shown
    // so far explain a failure.
    const QString number = list.Insert(e);
    ASSERT_FALSE(number.isEmpty()) << responder->texts().join(u'|').toStdString();
    const auto row = db::fetchOne(db(), QStringLiteral("select * from tbMovCaixaLoja where Numdoc = ?"), {number});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value(QStringLiteral("Tipmov")).toString(), QStringLiteral("S"));
    // The operator is the one of the open shift, 00007, although ANA is the user logged in.
    EXPECT_EQ(row->value(QStringLiteral("IDOperador")).toString(), QStringLiteral("00007"));
    // The description was typed in small letters and is stored in capitals.
    EXPECT_EQ(row->value(QStringLiteral("Observacao")).toString(), QStringLiteral("RETIRADA DE VALOR DO CAIXA"));
    EXPECT_EQ(Money::fromDb(row->value(QStringLiteral("Valor"))), units(30));
    // its receipt on the roll
    ASSERT_EQ(m_output->jobs.size(), 1);
    EXPECT_TRUE(textsOf(m_output->jobs[0].doc).contains(QStringLiteral("SANGRIA DE CAIXA")));
    // listed, then an edit changes the account but never the value
    CashMovementListRules::Filter f = list.DefaultFilter();
    QList<QSqlRecord> rows = list.List(f);
    ASSERT_EQ(rows.size(), 1);
    insertRow(QStringLiteral("tbPlanoContas"), {{QStringLiteral("Codigo"), QStringLiteral("000123")}, {QStringLiteral("Descricao"), QStringLiteral("DESPESAS")},
                                               {QStringLiteral("CD"), QStringLiteral("D")}, {QStringLiteral("Grau"), QStringLiteral("A")},
                                               {QStringLiteral("Tipo"), QStringLiteral("A")}});
    CashMovementListRules::Entry edit = e;
    edit.account = QStringLiteral("000123");
    // A value different from the posted 30 makes sure that the edit leaves the amount alone.
    edit.value = units(999);
    ASSERT_TRUE(list.Edit(rows.first(), edit));
    rows = list.List(f);
    EXPECT_EQ(rows.first().value(QStringLiteral("Conta")).toString(), QStringLiteral("000123"));
    EXPECT_EQ(Money::fromDb(rows.first().value(QStringLiteral("Valor"))), units(30));
    // an account range applies only when both limits are not the defaults
    f.accountFrom = QStringLiteral("000200");
    f.accountTo = QStringLiteral("000500");
    // The movement now has account 000123, which lies outside 000200 to 000500.
    EXPECT_TRUE(list.List(f).isEmpty());
    f.accountFrom = QStringLiteral("000001");
    EXPECT_EQ(list.List(f).size(), 1);

    // F9: refused without the right, then reversed once; the counter
    // movement carries the responsible of the movement it reverses, also
    // when another user reverses it
    const QString registeredBy = rows.first().value(QStringLiteral("Responsavel")).toString();
    EXPECT_EQ(registeredBy, QStringLiteral("ANA"));
    nucleo().SetUserName(QStringLiteral("SUPERVISOR"));
    // The access callback answers no, so the result is empty and nothing is posted.
    EXPECT_TRUE(list.Reverse(rows.first(), [](int, int, const QString&) { return false; }).isEmpty());
    EXPECT_EQ(responder->lastText(), QStringLiteral("DIREITO DE ACESSO NEGADO"));
    const QString counter = list.Reverse(rows.first(), [](int, int, const QString&) { return true; });
    ASSERT_FALSE(counter.isEmpty());
    // The withdrawal was type S, so its counter movement is an entry, type E.
    EXPECT_EQ(value(QStringLiteral("select Tipmov from tbMovCaixaLoja where Numdoc = ?"), {counter}).toString(), QStringLiteral("E"));
    // SUPERVISOR does the reversal, yet the counter movement keeps ANA.
    EXPECT_EQ(value(QStringLiteral("select Responsavel from tbMovCaixaLoja where Numdoc = ?"), {counter}).toString(), registeredBy);
    rows = list.List(list.DefaultFilter());
    ASSERT_EQ(rows.size(), 2);
    // The list now holds the movement and its counter movement. Reversing the first row is refused
    // even though the callback grants the right.
    EXPECT_TRUE(list.Reverse(rows.first(), [](int, int, const QString&) { return true; }).isEmpty());
    EXPECT_EQ(responder->lastText(), QStringLiteral("Lançamento Já Estornado. Você não pode Estorná-lo Novamente."));
}

// The balance limit is checked against the drawer as it would be after the movement, so a supply
// can break it while a withdrawal brings the balance down.
TEST_F(CashLists, TheCapCheckAddsASupplyAndTakesAWithdrawal)
{
    openShift();
    setParameter(QStringLiteral("ECFValorMaximoSaldoCaixa"), Money::fromUnits(150).toDb());
    date = QDateTime(nucleo().GetServerDate(), QTime());
    document(QStringLiteral("000201"), 1, {{QStringLiteral("CodCaixa"), QStringLiteral("03")}, {QStringLiteral("Codcai"), QStringLiteral("00007")}});
    // 90 in form 901 and 50 in form 001 make the 140 the balance must show before the limit is
    // tried.
    payment(QStringLiteral("000201"), 1, QStringLiteral("901"), units(90));
    // what the operator's shift took in form 001, for the withdrawal
    payment(QStringLiteral("000201"), 2, QStringLiteral("001"), units(50));
    CashMovementListRules list(nucleo(), *m_finance);
    const Money balance = m_finance->CashBalanceOfDay(store, QStringLiteral("03"), nucleo().GetServerDate(), QString());
    ASSERT_EQ(balance, units(140));
    // 140 + 20 reaches the cap of 150; 140 + 5 and 140 - 20 stay below it
    EXPECT_FALSE(list.CheckValue(true, units(20)));
    EXPECT_TRUE(list.CheckValue(true, units(5)));
    EXPECT_TRUE(list.CheckValue(false, units(20)));
}

// Day one has three valid payments: 50 less 5 change, 20 and 10, that is 75. Day two has one of 7.
// The count is of payments, not of sales: sale 000301 alone gives two.
TEST_F(CashLists, TheDailySummaryCountsThePaymentsOfTheTillsIssuedSalesPerDay)
{
    const QDateTime first(QDate(2024, 3, 1), QTime()), second(QDate(2024, 3, 2), QTime());
    // Header fields shared by the sales; each excluded case copies the map and changes one field,
    // so that field alone explains the exclusion.
    const QVariantMap till{{QStringLiteral("CodCaixa"), QStringLiteral("03")}, {QStringLiteral("Codcai"), QStringLiteral("00007")}};
    date = first;
    document(QStringLiteral("000301"), 1, till);
    payment(QStringLiteral("000301"), 1, QStringLiteral("901"), units(50), units(5));
    payment(QStringLiteral("000301"), 2, QStringLiteral("902"), units(20));
    document(QStringLiteral("000302"), 1, till);
    payment(QStringLiteral("000302"), 1, QStringLiteral("901"), units(10));
    // cancelled, not issued at the till, another till: not counted
    QVariantMap cancelled = till;
    cancelled[QStringLiteral("Cancelado")] = 1;
    document(QStringLiteral("000303"), 1, cancelled);
    // The excluded payments are 99 each, so a single one slipping in would turn the 75 into 174.
    payment(QStringLiteral("000303"), 1, QStringLiteral("901"), units(99));
    QVariantMap notIssued = till;
    notIssued[QStringLiteral("Cupom")] = 0;
    document(QStringLiteral("000304"), 1, notIssued);
    payment(QStringLiteral("000304"), 1, QStringLiteral("901"), units(99));
    QVariantMap other = till;
    other[QStringLiteral("CodCaixa")] = QStringLiteral("04");
    document(QStringLiteral("000305"), 1, other);
    payment(QStringLiteral("000305"), 1, QStringLiteral("901"), units(99));
    date = second;
    document(QStringLiteral("000306"), 1, till);
    payment(QStringLiteral("000306"), 1, QStringLiteral("901"), units(7));

    const QList<dailysummary::Row> rows = dailysummary::Summary(nucleo(), first.date(), second.date(), store, QStringLiteral("03"), QString());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].date, first.date());
    EXPECT_EQ(rows[0].count, 3);
    EXPECT_EQ(rows[0].total, units(75));
    EXPECT_EQ(rows[1].count, 1);
    EXPECT_EQ(rows[1].total, units(7));
    // the operator filter and a store given in part
    EXPECT_TRUE(dailysummary::Summary(nucleo(), first.date(), second.date(), store, QStringLiteral("03"), QStringLiteral("00009")).isEmpty());
    // Till and operator are left blank, so the payment of till 04 joins the three of till 03 on
    // the first day and the count is 4.
    EXPECT_EQ(dailysummary::Summary(nucleo(), first.date(), first.date(), QStringLiteral("1"), QString(), QString()).first().count, 4);

    // printed: 40 columns with the till and the sum, 80 columns for every operator
    tillprint::PrintDailyCashSummary(nucleo(), store, QStringLiteral("03"), QString(), 40, second.date(), first.date(), QString());
    ASSERT_EQ(m_output->jobs.size(), 1);
    EXPECT_TRUE(m_output->jobs[0].preview);
    EXPECT_EQ(m_output->jobs[0].printer, m_output->chosenPrinter);
    const QStringList forty = textsOf(m_output->jobs[0].doc);
    EXPECT_EQ(forty.first(), QStringLiteral("RESUMO DIÁRIO - GERENCIAL"));
    EXPECT_TRUE(forty.contains(QStringLiteral("01/03/2024 até 02/03/2024")));
    EXPECT_TRUE(forty.contains(QStringLiteral("03")));
    EXPECT_TRUE(forty.contains(QStringLiteral("75,00")));
    // The sum of both days closes the roll: 75 + 7 = 82.
    EXPECT_EQ(forty.last(), QStringLiteral("82,00"));
    tillprint::PrintDailyCashSummary(nucleo(), store, QStringLiteral("03"), QString(), 80, second.date(), first.date(), QString());
    ASSERT_EQ(m_output->jobs.size(), 2);
    const QStringList eighty = textsOf(m_output->jobs[1].doc);
    EXPECT_TRUE(eighty.contains(QStringLiteral("OPERADOR: TODOS")));
    EXPECT_TRUE(eighty.contains(QStringLiteral("Período: 01/03/2024 à 02/03/2024")));
    // the totals line: four payments, 82,00
    ASSERT_GE(eighty.size(), 3);
    // The last three texts are compared in order, so the totals line must also end the page.
    EXPECT_EQ(eighty.mid(eighty.size() - 3), (QStringList{QStringLiteral("TOTAL"), QStringLiteral("4"), QStringLiteral("82,00")}));
}
