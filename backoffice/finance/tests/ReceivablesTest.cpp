// Receivable titles and instalments: titles from a sale plan and for one
// amount, instalment and plan maintenance, receipts with and without a cash
// movement, their reversal.

#include "backoffice/sales/DocumentReceivables.h"
#include "backoffice/finance/tests/FinanceFixture.h"

#include <QTime>

// Starting rows are written straight into the tables, so each test controls the exact state of an
// instalment before it calls the module. Results are read back from the same tables. The tests
// that need interest rules call paymentForms() first, since the forms 01 and 02 exist only after
// that.
class ReceivableTitles : public FinanceTest {
protected:
    const QDate today = QDate::currentDate();

    // A form points to its type through CODTIP, and the type says whether interest is charged:
    // form 01 does (CR), form 02 does not (CH).
    void paymentForms()
    {
        insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), QStringLiteral("CR")}, {QStringLiteral("calcularJuros"), 1}});
        insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), QStringLiteral("CH")}, {QStringLiteral("calcularJuros"), 0}});
        insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("01")}, {QStringLiteral("CODTIP"), QStringLiteral("CR")}});
        insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("02")}, {QStringLiteral("CODTIP"), QStringLiteral("CH")}});
    }
    // A title with one open instalment of the value, due on the date.
    int instalment(int id, Money valor, const QDate& due, const QString& form = QStringLiteral("01"), Money paid = Money(),
                   const QVariant& history = QVariant(QMetaType::fromType<QString>()))
    {
        // The title and its instalment get the same key, so one id names both in these tests. The
        // number T1, T2 and so on is not in the module's ten-digit format and does not move its
        // title numbering.
        insertRow(QStringLiteral("tbContas00"), {{QStringLiteral("idxcr0"), id}, {QStringLiteral("Numtit"), QStringLiteral("T%1").arg(id)},
                                                 {QStringLiteral("Codope"), form}, {QStringLiteral("Codcli"), QStringLiteral("C1")}});
        // Saldo, Vlrtot and DiasAtrazo are left out; a test that needs them sets them itself or
        // calls the routine that fills them. The default history is a null and not an empty text,
        // which AFailedReceiptLeavesNothing relies on.
        sql(QStringLiteral("insert into tbContas01 (idxcr1, idxcr0, Numtit, Codcli, Codemp, NumParc, NumLote, Venc, Status, Valor, Desconto, "
                           "TotJuros, Protesto, Vlrpag, Vlrpag2, Historico) values (?, ?, ?, 'C1', '0001', '01', '000123', ?, 0, ?, 0, 0, 0, ?, 0, ?)"),
            {id, id, QStringLiteral("T%1").arg(id), QDateTime(due, QTime(0, 0)), m(valor), m(paid), history});
        return id;
    }
    QSqlRecord instalmentRow(int id)
    {
        return row(QStringLiteral("select Status, Vlrpag, Vlrpag2, TotJuros, Protesto, Desconto, Saldo, Vlrtot, DiasAtrazo, Historico, Codpag, "
                                  "NumLanCaixa1 from tbContas01 where idxcr1 = ?"),
                   {id});
    }
    Money money(const QSqlRecord& r, const char* column) { return Money::fromDb(r.value(QString::fromLatin1(column))); }

    // The figures fit an instalment of 300.00 that is ten days late: 300 x 3 / 3000 = 0.30 a day,
    // 3.00 for ten days, and a fine of 6.00. The amount to pay is then 309.00. The caller supplies
    // these charges with the receipt, so they must agree with the instalment of the test.
    TdmFinanceiro::ReceiptRecord receipt(Money amount)
    {
        TdmFinanceiro::ReceiptRecord r;
        r.paymentDate = today;
        r.daysLate = 10;
        r.monthlyRate = units(3);
        r.dailyInterest = Money::fromCents(30);
        r.totalInterest = units(3);
        r.fine = units(6);
        // This amount goes onto the instalment, while movementAmount goes onto the store-cash
        // movement. They are separate fields and have to be given the same value.
        r.amount1 = amount;
        r.paymentCode1 = QStringLiteral("001");
        r.historyNote = QStringLiteral("Recebido no caixa");
        r.customerName = QStringLiteral("MARIA");
        r.origin = QStringLiteral("000123");
        r.instalment = QStringLiteral("01");
        r.dueText = today.addDays(-10).toString(QStringLiteral("dd/MM/yyyy"));
        r.company = QStringLiteral("0001");
        r.movementDate = today;
        r.time = QStringLiteral("10:00:00");
        r.operatorName = QStringLiteral("ANA");
        r.operatorId = QStringLiteral("00001");
        r.paymentForm = QStringLiteral("001");
        r.movementAmount = amount;
        // A store till here. For a receipt through the cash book, the same field holds the code of
        // the cash account instead.
        r.till = QStringLiteral("01");
        r.system = QStringLiteral("Marlune");
        r.responsible = QStringLiteral("ADMIN");
        return r;
    }
};

TEST_F(ReceivableTitles, SalePlanBecomesOneTitleWithItsInstalments)
{
    const QDateTime date(QDate(2025, 3, 10), QTime(9, 30));
    // Three plan rows of 100.00 with the same document, date and payment form, due on 10 April, 10
    // May and 10 June.
    for (int i = 1; i <= 3; ++i) {
        DocumentReceivables::SaleInstallment s;
        s.store = QStringLiteral("01");
        s.number = QStringLiteral("000123");
        s.date = date;
        s.paymentForm = QStringLiteral("01");
        s.instalment = QStringLiteral("0%1").arg(i);
        s.value = units(100);
        s.due = QDateTime(QDate(2025, 3 + i, 10), QTime(0, 0));
        s.documentNumber = QStringLiteral("000123");
        s.customer = QStringLiteral("C1");
        s.billed = true;
        DocumentReceivables(nucleo()).InsertSaleInstallment(s);
    }
    // a title of another document holds the first keys
    instalment(1, units(10), date.date());
    // Gathers the plan rows by store, document, date and payment form into one title. Key 1 is
    // taken by the row above, so the title gets key 2 and the instalments get 2, 3 and 4.
    DocumentReceivables(nucleo()).GenerateReceivableTitleFromDocument(QStringLiteral("01"), QStringLiteral("000123"), date, QStringLiteral("01"));

    const QSqlRecord t = row(QStringLiteral("select idxcr0, Numtit, qtdParc, Vlrtit, Vlrtot, dtVenc, Codemp, NumLote, Status from tbContas00 "
                                            "where NumLote = '000123'"));
    EXPECT_EQ(t.value(0).toInt(), 2);
    // The title number has its own sequence and starts at 1 although the key is already 2.
    EXPECT_EQ(t.value(1).toString(), QStringLiteral("0000000001"));
    EXPECT_EQ(t.value(2).toInt(), 3);
    // The title sums up its plan: 3 x 100 = 300, three instalments, and the due date of the
    // earliest one, 10 April.
    EXPECT_EQ(Money::fromDb(t.value(3)), units(300));
    EXPECT_EQ(Money::fromDb(t.value(4)), units(300));
    EXPECT_EQ(db::toDate(t.value(5)), QDate(2025, 4, 10));
    EXPECT_EQ(t.value(6).toString(), QStringLiteral("0001"));
    const auto parts = db::fetchAll(db(), QStringLiteral("select idxcr1, NumParc, Valor, Venc from tbContas01 where idxcr0 = 2 order by idxcr1"));
    // Guards the indexing in the loop below.
    ASSERT_EQ(parts.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(parts[i].value(0).toInt(), 2 + i);
        EXPECT_EQ(parts[i].value(1).toString(), QStringLiteral("0%1").arg(i + 1));
        EXPECT_EQ(Money::fromDb(parts[i].value(2)), units(100));
    }
    // the plan's instalment is not settled until its instalment is
    EXPECT_FALSE(DocumentReceivables(nucleo()).IsDocumentInstallmentSettled(QStringLiteral("01"), QStringLiteral("000123"), date, QStringLiteral("01")));
    // Key 3 is instalment 02, and all three rows have payment form 01. This one settled row is
    // enough for the next call to answer true for 01, with the other two instalments still open.
    // For 02 the answer stays false.
    sql(QStringLiteral("update tbContas01 set Status = 1 where idxcr1 = 3"));
    EXPECT_TRUE(DocumentReceivables(nucleo()).IsDocumentInstallmentSettled(QStringLiteral("01"), QStringLiteral("000123"), date, QStringLiteral("01")));
    EXPECT_FALSE(DocumentReceivables(nucleo()).IsDocumentInstallmentSettled(QStringLiteral("01"), QStringLiteral("000123"), date, QStringLiteral("02")));

    // moving a due date moves every plan row of the document due that day
    fin().SyncSaleInstallmentDueDate(3, QDate(2025, 5, 20));
    EXPECT_EQ(db::toDate(value(QStringLiteral("select Venc from tbContas01 where idxcr1 = 3"))), QDate(2025, 5, 20));
    EXPECT_EQ(count(QStringLiteral("tbContasReceber"), QStringLiteral("dtavct = ?"), {QDateTime(QDate(2025, 5, 20), QTime(0, 0))}), 1);
    EXPECT_EQ(count(QStringLiteral("tbContasReceber"), QStringLiteral("dtavct = ?"), {QDateTime(QDate(2025, 4, 10), QTime(0, 0))}), 1);

    // deleting one instalment keeps the title; deleting the last removes it
    fin().DeleteReceivableInstallment(2);
    fin().DeleteReceivableInstallment(3);
    EXPECT_EQ(count(QStringLiteral("tbContas00"), QStringLiteral("idxcr0 = 2")), 1);
    fin().DeleteReceivableInstallment(4);
    EXPECT_EQ(count(QStringLiteral("tbContas00"), QStringLiteral("idxcr0 = 2")), 0);
    // The row left is T1, the title of the other document.
    EXPECT_EQ(count(QStringLiteral("tbContas00")), 1);
}

TEST_F(ReceivableTitles, SingleAmountTitle)
{
    // Takes key 4, so the new title and its instalment both get 5.
    instalment(4, units(10), today);
    // 123456 raw is 12.3456, since raw amounts have four decimals. The call creates a title and
    // its single instalment, and returns both keys together with the title number.
    const auto k = fin().CreateSingleInstallmentTitle(QStringLiteral("0001"), QStringLiteral("03"), QStringLiteral("C9"), QStringLiteral("000777"),
                                                      QStringLiteral("Taxa do cartão"), QDate(2025, 6, 1), Money::fromRaw(123456));
    EXPECT_EQ(k.titleId, 5);
    EXPECT_EQ(k.instalmentId, 5);
    EXPECT_EQ(k.titleNumber, QStringLiteral("0000000001"));
    const QSqlRecord i = row(QStringLiteral("select c1.NumParc, c1.Valor, c1.Codcre, c1.Historico, c0.Obs1, c0.qtdParc, c0.Codcre, c1.Venc "
                                            "from tbContas01 c1 join tbContas00 c0 on c0.idxcr0 = c1.idxcr0 where c1.idxcr1 = 5"));
    // The instalment number is a plain 1 here, while those that come from a sale plan keep the
    // plan's 01.
    EXPECT_EQ(i.value(0).toString(), QStringLiteral("1"));
    EXPECT_EQ(Money::fromDb(i.value(1)), Money::fromRaw(123456));   // kept at four decimals
    EXPECT_EQ(i.value(2).toString(), QStringLiteral("0"));
    // The one description is stored twice, as the instalment's history and as the title's Obs1.
    EXPECT_EQ(i.value(3).toString(), QStringLiteral("Taxa do cartão"));
    EXPECT_EQ(i.value(4).toString(), QStringLiteral("Taxa do cartão"));
    EXPECT_EQ(i.value(5).toInt(), 1);
    EXPECT_EQ(db::toDate(i.value(7)), QDate(2025, 6, 1));
}

TEST_F(ReceivableTitles, DaysLateInterestFineAndBalance)
{
    paymentForms();
    // The first case in full: 300 x 3 / 3000 = 0.30 a day, 3.00 for ten days, a fine of 2% = 6.00,
    // balance 309.00. A form without interest still pays the fine, hence 306.00. An instalment not
    // due yet gets a negative number of days and no charges. The part-paid one gets its days but
    // no charges, and its Saldo, never filled by the helper, still reads as zero.
    struct Case {
        const char* what;
        Money valor, paid;
        int dueIn;          // days from today
        QString form;
        int days;
        Money interest, fine, balance;
    } cases[] = {
        {"300.00 ten days late", units(300), Money(), -10, QStringLiteral("01"), 10, units(3), units(6), units(309)},
        {"a form without interest", units(300), Money(), -10, QStringLiteral("02"), 10, Money(), units(6), units(306)},
        // 150.00 x 3 / 3000 = 0.15 a day; 2% = 3.00
        {"one day late", units(150), Money(), -1, QStringLiteral("01"), 1, Money::fromCents(15), units(3), Money::fromCents(15315)},
        // 0.25 x 3 / 3000 = 0.00025 a day -> 0.00; 2% of 0.25 = 0.005 -> 0.01
        {"halves away from zero", Money::fromCents(25), Money(), -5, QStringLiteral("01"), 5, Money(), Money::fromCents(1),
         Money::fromCents(26)},
        {"not due yet", units(300), Money(), 5, QStringLiteral("01"), -5, Money(), Money(), units(300)},
        // a part-paid one is charged by the settling screens, not here
        {"part-paid", units(300), units(100), -10, QStringLiteral("01"), 10, Money(), Money(), Money()},
    };
    int id = 1;
    // Keys follow the order of the table, so counting from 1 again further down matches each row
    // with its case.
    for (const Case& c : cases)
        instalment(id++, c.valor, today.addDays(c.dueIn), c.form, c.paid);
    // The monthly interest rate in percent; the line below sets the fine, a percentage taken once
    // and not for each day.
    setParameter(QStringLiteral("WJXTaxaPadraoparaRecebimentos"), m(units(3)));
    setParameter(QStringLiteral("WJXTaxaMultaParaRecebimentos"), m(units(2)));
    // The days come first: the helper leaves DiasAtrazo empty, and the interest depends on it.
    fin().UpdateAllDaysLate();
    fin().UpdateReceivableCharges();
    id = 1;
    for (const Case& c : cases) {
        const QSqlRecord r = instalmentRow(id++);
        EXPECT_EQ(r.value(QStringLiteral("DiasAtrazo")).toInt(), c.days) << c.what;
        EXPECT_EQ(money(r, "TotJuros"), c.interest) << c.what;
        EXPECT_EQ(money(r, "Protesto"), c.fine) << c.what;
        EXPECT_EQ(money(r, "Saldo"), c.balance) << c.what;
    }
    // a second run changes nothing
    fin().UpdateAllDaysLate();
    fin().UpdateReceivableCharges();
    // The charges are worked out afresh from the value and not added to the last result, which
    // would have given 318.00.
    EXPECT_EQ(money(instalmentRow(1), "Saldo"), units(309));
}

TEST_F(ReceivableTitles, StoreReceiptWritesInstalmentMovementAndAuditTogether)
{
    paymentForms();
    instalment(1, units(300), today.addDays(-10));
    // Puts the charges on the row by hand, so the test does not depend on the routines that
    // compute them.
    sql(QStringLiteral("update tbContas01 set TotJuros = ?, Protesto = ?, DiasAtrazo = 10 where idxcr1 = 1"), {m(units(3)), m(units(6))});

    // The first argument chooses where the money goes: 0 posts a store-cash movement, 1 an entry
    // in the cash book. The second is the instalment's key, and the result is the number of the
    // movement or entry.
    EXPECT_EQ(fin().PostSettlementCashEntries(0, 1, receipt(units(309))), QStringLiteral("0000000001"));
    const QSqlRecord r = instalmentRow(1);
    EXPECT_EQ(r.value(QStringLiteral("Status")).toInt(), 1);
    EXPECT_EQ(money(r, "Vlrpag"), units(309));
    // 300 + 3 + 6 - 309 = 0, so the instalment is settled.
    EXPECT_EQ(money(r, "Saldo"), Money());
    // A space is put before the note even when the history was empty, so the text starts with one.
    EXPECT_EQ(r.value(QStringLiteral("Historico")).toString(), QStringLiteral(" Recebido no caixa"));
    ASSERT_EQ(count(QStringLiteral("tbMovCaixaLoja")), 1);
    const QSqlRecord mv = row(QStringLiteral("select Numdoc, Observacao, idxcr, Valor, Tipmov, Codemp from tbMovCaixaLoja"));
    // Put together from the receipt's origin, instalment and customer name. The idxcr checked next
    // is the link back to the instalment.
    EXPECT_EQ(mv.value(1).toString(), QStringLiteral("##-Ped:000123/01-MARIA"));
    EXPECT_EQ(mv.value(2).toInt(), 1);
    EXPECT_EQ(Money::fromDb(mv.value(3)), units(309));
    const QString who = QStringLiteral("Cliente: MARIA Desc.: PED: 000123/01 - Venc: ") + today.addDays(-10).toString(QStringLiteral("dd/MM/yyyy"));
    const QStringList log = auditTexts();
    // Two audit rows share the same ending, one for the instalment and one for the movement. On a
    // failure the whole log is printed, since the texts must match to the character.
    EXPECT_TRUE(log.contains(QStringLiteral("Baixando Título a receber - ") + who)) << log.join(u'|').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Ins. Movimentação no Caixa Loja - ") + who)) << log.join(u'|').toStdString();

    // the store-cash side comes back with the reversal, and the instalment opens
    EXPECT_TRUE(fin().ReverseStoreCashForInstallment(QStringLiteral("000123"), QStringLiteral("01"), units(309), 1, QStringLiteral("ADMIN"),
                                                     QString(), QStringLiteral("MARIA")));
    // After a store receipt the reversal takes two calls: the one above posts the counter movement
    // in the store cash, and this one reopens the instalment. Leaving one out would put the cash
    // and the instalment out of step.
    fin().ReverseReceivableSettlement(1, QStringLiteral("ADMIN"), QStringLiteral("Marlune"));
    EXPECT_EQ(instalmentRow(1).value(QStringLiteral("Status")).toInt(), 0);
    // The receipt's movement and its counter movement, both marked.
    EXPECT_EQ(count(QStringLiteral("tbMovCaixaLoja"), QStringLiteral("Estornado = 1")), 2);
}

TEST_F(ReceivableTitles, AFailedReceiptLeavesNothing)
{
    instalment(1, units(300), today.addDays(-10));
    // The trigger makes the movement's insert fail in the middle of the receipt. SQLite can raise
    // the error in the trigger itself, while PostgreSQL needs a trigger function.
    if (m_db->engine() == db::Engine::SQLite) {
        sql(QStringLiteral("create trigger falha before insert on tbMovCaixaLoja begin select raise(abort, 'falha injetada'); end"));
    } else {
        sql(QStringLiteral("create function falha() returns trigger as $$ begin raise exception 'falha injetada'; end $$ language plpgsql"));
        sql(QStringLiteral("create trigger falha before insert on tbMovCaixaLoja for each row execute function falha()"));
    }
    EXPECT_ANY_THROW(fin().PostSettlementCashEntries(0, 1, receipt(units(309))));
    const QSqlRecord r = instalmentRow(1);
    // Everything the receipt writes shares one transaction, so the failed movement takes the
    // instalment's update and the audit rows with it.
    EXPECT_EQ(r.value(QStringLiteral("Status")).toInt(), 0);
    EXPECT_EQ(money(r, "Vlrpag"), Money());
    // Checks for null and not just for an empty text, so that even the space before a note would
    // be noticed.
    EXPECT_TRUE(r.value(QStringLiteral("Historico")).isNull());
    EXPECT_EQ(count(QStringLiteral("tbMovCaixaLoja")), 0);
    EXPECT_EQ(count(QStringLiteral("tbLogSystem")), 0);
    // the number was not used up
    EXPECT_EQ(fin().NextStoreCashDocNumber(QStringLiteral("0001")), QStringLiteral("0000000001"));
    // a missing instalment is refused before anything is drawn
    EXPECT_THROW(fin().PostSettlementCashEntries(0, 99, receipt(units(1))), std::invalid_argument);
}

TEST_F(ReceivableTitles, BackOfficeReceiptGoesToTheCashBookAndComesBack)
{
    instalment(1, units(300), today.addDays(-10));
    // Gives the account a row and then an opening credit of 100.00 as entry 1, so the receipt has
    // a balance other than zero to build on.
    fin().InsertCashAccount(QStringLiteral("0001"), QString(), QStringLiteral("COFRE"), today, Money(), true);
    TdmFinanceiro::CashBookPosting opening;
    opening.company = QStringLiteral("0001");
    opening.account = QStringLiteral("0001");
    opening.credit = units(100);
    opening.documentDate = today;
    opening.description = QStringLiteral("ABERTURA");
    fin().PostCashBookEntry(opening);

    TdmFinanceiro::ReceiptRecord rec = receipt(units(309));
    // On this route till names the cash account, credit is the amount booked and
    // cashBookDescription is its text. The store defaults from receipt() would not do.
    rec.till = QStringLiteral("0001");
    rec.credit = units(309);
    rec.cashBookDescription = QStringLiteral("Recebimento 000123/01");
    // With 1 as the first argument the receipt becomes entry 2 of the account: 100 + 309 = 409.
    EXPECT_EQ(fin().PostSettlementCashEntries(1, 1, rec), QStringLiteral("0000000002"));
    const QSqlRecord e = row(QStringLiteral("select VlrSaldoAnt, VlrSaldoAtual, idxCR, Descri from tbMovCaixaEmpresa where Numlan = '0000000002'"));
    EXPECT_EQ(Money::fromDb(e.value(0)), units(100));
    EXPECT_EQ(Money::fromDb(e.value(1)), units(409));
    EXPECT_EQ(e.value(2).toInt(), 1);
    // A receipt takes one route or the other; posting to both would count the money twice.
    EXPECT_EQ(count(QStringLiteral("tbMovCaixaLoja")), 0);

    // Unlike the store route, this single call also posts the counter entry in the cash book. It
    // finds the entry through its link to the instalment, idxCR.
    fin().ReverseReceivableSettlement(1, QStringLiteral("ADMIN"), QStringLiteral("Marlune"));
    const QSqlRecord r = instalmentRow(1);
    EXPECT_EQ(r.value(QStringLiteral("Status")).toInt(), 0);
    EXPECT_EQ(money(r, "Vlrpag"), Money());
    EXPECT_EQ(money(r, "TotJuros"), units(3));   // the charges stay
    // With the payment cleared and the charges kept, the whole amount is owed again: 300 + 3 + 6 =
    // 309.
    EXPECT_EQ(money(r, "Saldo"), units(309));
    // Number 3 debits the 309.00 and keeps the link to the instalment.
    const QSqlRecord c = row(QStringLiteral("select VlrDebito, idxCR, Estornado, Descri from tbMovCaixaEmpresa where Numlan = '0000000003'"));
    EXPECT_EQ(Money::fromDb(c.value(0)), units(309));
    EXPECT_EQ(c.value(1).toInt(), 1);
    EXPECT_EQ(c.value(3).toString(), QStringLiteral("Est.:Recebimento 000123/01"));
    // a second reversal finds no entry left
    fin().ReverseReceivableSettlement(1, QStringLiteral("ADMIN"), QStringLiteral("Marlune"));
    // Opening, receipt and counter entry. Both entries of the reversed pair are marked, so running
    // the reversal again must not pick up either of them.
    EXPECT_EQ(count(QStringLiteral("tbMovCaixaEmpresa")), 3);
}

TEST_F(ReceivableTitles, ReceiptsWithoutCashMovementAddUp)
{
    instalment(1, units(300), today.addDays(-10));
    TdmFinanceiro::Receipt first;
    first.paymentDate = today;
    // 300 + 3 of interest = 303 in total, less 100 paid = 203 still open, so the status stays 0.
    first.amount1 = units(100);
    first.totalInterest = units(3);
    first.paymentCode1 = QStringLiteral("0001");
    first.note = QStringLiteral("1a");
    fin().SettleReceivable(1, first);
    QSqlRecord r = instalmentRow(1);
    EXPECT_EQ(money(r, "Vlrpag"), units(100));
    EXPECT_EQ(money(r, "TotJuros"), units(3));
    EXPECT_EQ(money(r, "Vlrtot"), units(303));
    EXPECT_EQ(money(r, "Saldo"), units(203));
    EXPECT_EQ(r.value(QStringLiteral("Status")).toInt(), 0);

    // A copy of the first receipt, so the date and the payment code carry over and just the
    // amounts, the interest and the note differ.
    TdmFinanceiro::Receipt second = first;
    second.amount1 = units(150);
    second.amount2 = units(55);
    second.totalInterest = units(2);
    second.note = QStringLiteral("2a");
    fin().SettleReceivable(1, second);
    r = instalmentRow(1);
    // Receipts add to what is stored: 100 + 150 = 250 in the first form, 55 in the second, and 3 +
    // 2 = 5 of interest.
    EXPECT_EQ(money(r, "Vlrpag"), units(250));
    EXPECT_EQ(money(r, "Vlrpag2"), units(55));
    EXPECT_EQ(money(r, "TotJuros"), units(5));
    EXPECT_EQ(r.value(QStringLiteral("Historico")).toString(), QStringLiteral(" 1a 2a"));
    // the open balance counts the second form's amount, so the instalment
    // is settled, while the Saldo column does not subtract it
    EXPECT_EQ(fin().GetInstallmentBalance(1), Money());
    EXPECT_EQ(r.value(QStringLiteral("Status")).toInt(), 1);
    EXPECT_EQ(money(r, "Saldo"), units(55));
    EXPECT_THROW(fin().SettleReceivable(99, first), std::invalid_argument);
}

TEST_F(ReceivableTitles, HistoryGrowsWhileAtMost250Characters)
{
    // A space and the note are added one character at a time while the text has at most 250
    // characters. From 249 the space and the A fit, which makes 251; from 250 just the space does;
    // at 251 nothing is added. The receipt itself still goes through, whereas a payable's payment
    // is refused when its note does not fit.
    struct Case {
        int length;
        QString expectedTail;
    } cases[] = {{249, QStringLiteral(" A")}, {250, QStringLiteral(" ")}, {251, QString()}};
    int id = 1;
    for (const Case& c : cases) {
        instalment(id, units(10), today, QStringLiteral("01"), Money(), QString(c.length, QLatin1Char('h')));
        TdmFinanceiro::Receipt r;
        r.paymentDate = today;
        r.amount1 = units(1);
        r.note = QStringLiteral("ABC");
        fin().SettleReceivable(id, r);
        EXPECT_EQ(instalmentRow(id).value(QStringLiteral("Historico")).toString(), QString(c.length, QLatin1Char('h')) + c.expectedTail)
            << c.length;
        ++id;
    }
}

TEST_F(ReceivableTitles, EditedInstalmentAndCustomerOpenInstalments)
{
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("C1")}, {QStringLiteral("Nomcli"), QStringLiteral("MARIA")}});
    instalment(1, units(300), today.addDays(-10));
    instalment(2, units(100), today.addDays(20));
    // Settled and overdue, this one must not be in the customer's open list, which leaves keys 1
    // and 2.
    instalment(3, units(50), today.addDays(-30), QStringLiteral("01"), units(50));   // paid in full
    sql(QStringLiteral("update tbContas01 set Status = 1 where idxcr1 = 3"));
    // part-paid and late: 200.00 open, 200 x 3 / 3000 = 0.20 a day, 10 days
    sql(QStringLiteral("update tbContas01 set Vlrpag = ?, Saldo = ?, DiasAtrazo = 10 where idxcr1 = 1"), {m(units(100)), m(units(200))});
    sql(QStringLiteral("update tbContas01 set Saldo = ? where idxcr1 = 2"), {m(units(100))});
    setParameter(QStringLiteral("WJXTaxaPadraoparaRecebimentos"), m(units(3)));
    // The rows are read by index below, so the test stops here on a different count.
    ASSERT_EQ(fin().OpenCustomerPendingInstallments(QStringLiteral("C1")), 2);
    const Dataset& q = fin().qrLstParcPendentes();
    EXPECT_EQ(q.value(0, QStringLiteral("idxcr1")).toInt(), 1);
    // 200 open plus 10 x 0.20 of interest = 202. Interest runs on the open 200 and not on the
    // original 300, which would give 3.00.
    EXPECT_EQ(Money::fromDb(q.value(0, QStringLiteral("TotalAberto"))), units(202));
    // The query hands over the due date as text already in display form, so it can't be compared
    // or sorted as a date.
    EXPECT_EQ(q.value(0, QStringLiteral("Venc")).toString(), today.addDays(-10).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(q.value(0, QStringLiteral("CodLoj")).toString(), QStringLiteral("01"));
    // Not due yet, so the open amount of 100 has no interest on it.
    EXPECT_EQ(Money::fromDb(q.value(1, QStringLiteral("TotalAberto"))), units(100));

    // A failed load returns false and leaves installment() null, so callers have to check the
    // result before they use the pointer.
    ASSERT_FALSE(fin().LoadInstallment(99));
    EXPECT_EQ(fin().installment(), nullptr);
    ASSERT_TRUE(fin().LoadInstallment(2));
    // A reference to the module's own loaded instalment: the setters change that object, and
    // UpdateInstallmentCharges writes it to the table.
    TParcelaReceber& p = *fin().installment();
    EXPECT_EQ(p.GetValue(), units(100));
    // The stored history is null and reads as an empty string.
    EXPECT_EQ(p.GetHistory(), QString());
    // 12345 raw is 1.2345. The update stores it rounded to cents, 1.23, unlike the value of a
    // single-amount title, which keeps its four decimals.
    p.SetFine(Money::fromRaw(12345));
    p.SetHistory(QStringLiteral("renegociada"));
    p.SetAccount(QStringLiteral("110101"));
    fin().UpdateInstallmentCharges(QStringLiteral("Marlune"), QStringLiteral("ADMIN"));
    const QSqlRecord r = row(QStringLiteral("select Protesto, Historico, Conta, PlanoConta from tbContas01 where idxcr1 = 2"));
    EXPECT_EQ(Money::fromDb(r.value(0)), Money::fromCents(123));
    EXPECT_EQ(r.value(1).toString(), QStringLiteral("renegociada"));
    // The value given to SetAccount is read back from PlanoConta.
    EXPECT_EQ(r.value(3).toString(), QStringLiteral("110101"));
    EXPECT_TRUE(auditTexts().contains(QStringLiteral("Alt. Título a Receber: T2 idxCR:2")));
    // Eleven characters are refused with an exception instead of being cut to fit.
    p.SetAccount(QString(11, QLatin1Char('9')));
    EXPECT_THROW(fin().UpdateInstallmentCharges(QStringLiteral("Marlune"), QStringLiteral("ADMIN")), std::invalid_argument);
}

TEST_F(ReceivableTitles, PaymentFormLookups)
{
    paymentForms();
    // A form without a type, with a percentage of 35000 raw = 3.5.
    insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("03")}, {QStringLiteral("percen"), m(Money::fromRaw(35000))}});
    struct Case {
        QString form;
        bool interest;
    } cases[] = {{QStringLiteral("01"), true}, {QStringLiteral("02"), false}, {QStringLiteral("03"), true}, {QStringLiteral("99"), true}};
    // Interest is the default: form 03 has no type and form 99 does not exist, and both answer
    // true. Of these forms, just 02 answers false, because its type says so.
    for (const Case& c : cases)
        EXPECT_EQ(fin().GetPaymentFormChargesInterest(c.form), c.interest) << c.form.toStdString();
    EXPECT_EQ(fin().GetPaymentFormPercentage(QStringLiteral("03")), Money::fromRaw(35000));
    // An unknown form gives zero, so the caller cannot tell it from a form whose percentage is
    // zero.
    EXPECT_EQ(fin().GetPaymentFormPercentage(QStringLiteral("99")), Money());
}
