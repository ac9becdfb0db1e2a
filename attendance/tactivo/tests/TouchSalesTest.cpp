// The touch attendance's line rules, returned items from a listed sale, the
// cash summary and the two rankings, over a complete database.

#include "attendance/AttendanceDocuments.h"
#include "attendance/tactivo/TouchCashSummary.h"
#include "attendance/tactivo/TouchCustomerCredit.h"
#include "attendance/tactivo/TouchLeadCustomer.h"
#include "attendance/tactivo/TouchRankings.h"
#include "attendance/tactivo/TouchRecordedDocuments.h"
#include "attendance/tactivo/TouchReturnedItems.h"
#include "attendance/tactivo/TouchSalesList.h"
#include "attendance/tactivo/tests/TactivoFixture.h"
#include "backoffice/sales/NoteItems.h"

#include <atomic>
#include <barrier>

// Seeds a database row by row, drives the touch attendance classes over it, and checks what they
// return, the state they leave, the rows they write and the messages they show. The helper sale()
// writes notes straight into the tables, while cart lines come in through the touch rules held by
// m_touch. Answers to questions are queued on the responder before the call that asks them, so the
// order of yes(), no() and clear() is part of each scenario. Access rights are answered by lambdas
// that also record which right was asked where that matters. Where one test uses several objects,
// they share the state of m_touch, so a step sees what the steps before it left.
class TouchSales : public TactivoTest {
protected:
    // An issued (Cupom 1) or pending sale of store 01, till 01, with its
    // item lines (product, quantity, line total) and payments (form,
    // amount, change).
    struct Item {
        // The constructor lets a line be written with three values in braces. An empty description
        // becomes "PRODUTO " plus the product code in sale(); an empty reference is stored empty,
        // which the replenishment ranking depends on.
        Item(const QString& p, Money q, Money t, const QString& d = QString(), const QString& r = QString())
            : product(p), quantity(q), total(t), description(d), reference(r)
        {
        }
        QString product;
        Money quantity, total;
        QString description, reference;
    };
    // The amount is what was handed over, before change: a sale of 45,00 paid with a 50,00 note is
    // {50, 5}, and the net value has to be worked out by whoever reads it.
    struct Payment {
        QString form;
        Money amount, change;
    };
    // Inserts the note, its lines and its payments directly, so no sale rule runs and the payments
    // need not match the total; an empty payment list gives a note with nothing paid. Store 01 and
    // operator 00001 are fixed here, and a test that needs others updates the rows afterwards.
    void sale(const QString& number, const QDate& day, const QString& hour, const QList<Item>& items, const QList<Payment>& payments,
              const QString& seller = u"00001"_s, int cupom = 1, const QString& customer = QString())
    {
        // Starts at zero and adds up the line totals. The sum goes into both Vlrnfi and Vlrtab, so
        // a seeded note has no difference between its two amounts.
        Money total;
        for (const Item& i : items)
            total += i.total;
        QVariantMap head{{u"Numnfi"_s, number}, {u"Dtanfi"_s, day.startOfDay()}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                         {u"Cupom"_s, cupom},   {u"Cancelado"_s, 0},            {u"Vlrnfi"_s, total.toDb()},
                         {u"Vlrtab"_s, total.toDb()}, {u"Horven"_s, hour}, {u"CodCaixa"_s, u"01"_s}, {u"Codcai"_s, u"00001"_s},
                         {u"Codven"_s, seller}, {u"Transferencia"_s, 0}};
        // Without a customer the column is left out of the insert instead of being sent as an
        // empty text.
        if (!customer.isEmpty())
            head.insert(u"Codcli"_s, customer);
        insertRow(u"Notven"_s, head);
        // Lines are numbered from 1 in the order given. A test that adds a line by hand has to go
        // on from there, as the service line numbered 2 does.
        int n = 0;
        for (const Item& i : items)
            insertRow(u"Iteven"_s, {{u"Numnfi"_s, number}, {u"DTASAI"_s, day.startOfDay()}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                                    {u"ITENS"_s, ++n}, {u"codigopadrao"_s, i.product}, {u"Codprd"_s, i.product},
                                    {u"DESPRD"_s, i.description.isEmpty() ? u"PRODUTO "_s + i.product : i.description},
                                    {u"Reffab"_s, i.reference}, {u"Qtdped"_s, i.quantity.toDb()}, {u"Quanti"_s, i.quantity.toDb()},
                                    {u"PrecoTotal"_s, i.total.toDb()}, {u"entsai"_s, u"S"_s}});
        for (const Payment& p : payments) {
            // Several sales in one test share a payment form, so its row is inserted only the
            // first time. Code 001 is described as cash and any other code as card.
            if (count(u"Operac"_s, u"Codope = ?"_s, {p.form}) == 0)
                insertRow(u"Operac"_s, {{u"Codope"_s, p.form}, {u"Descri"_s, p.form == u"001"_s ? u"DINHEIRO"_s : u"CARTAO"_s}, {u"Codtip"_s, u"01"_s}});
            insertRow(u"Notven3"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, day.startOfDay()}, {u"Codloj"_s, u"01"_s}, {u"Codope"_s, p.form},
                                     {u"Vlrpag"_s, p.amount.toDb()}, {u"Troco"_s, p.change.toDb()}});
        }
    }
};

TEST_F(TouchSales, ALineDiscountKeepsToTheProductsLimitAndAQuantityChangeDropsTheSaleDiscount)
{
    product(u"000401"_s, units(10), units(10), units(10), units(50), {{u"DescMaximo"_s, units(5).toDb()}});
    // The short code 401 is enough to bring product 000401 into the cart; the later steps rely on
    // that one line being at index 0.
    key(u"401"_s);
    QuoteLines& lines = m_touch->rules().lines();
    ASSERT_EQ(lines.count(), 1);
    lines.setCurrentIndex(0);
    // Two units at 10,00 make a line of 20,00, the base of every percentage below. The line is
    // posted before any discount is tried, so the discounts are checked against the new total.
    ASSERT_TRUE(lines.SetQuantity(units(2)));
    lines.PostCartLine();
    QStringList rights;
    // Captured by reference, so each case changes the supervisor's answer without installing the
    // callback again.
    bool grant = true;
    lines.requestAccess = [&](int, int, const QString& right) {
        rights << right;
        return grant;
    };
    // High enough that the authoriser's own limit plays no part in the table of cases; it is
    // lowered after the loop to test it alone.
    login::session().authoriserDiscountLimit = units(100);
    struct Case {
        Money typed;
        bool granted;
        Money kept;
        bool asked;
        QString text;
    };
    // The limit itself is still allowed: 1,00 of 20,00 is exactly 5 % and asks nothing, while 1,01
    // is the first cent above it and asks for the right. A discount equal to the line asks as
    // well, but is refused even when the right is granted. A negative value becomes zero with
    // neither question nor message.
    const QList<Case> cases{
        {units(1), true, units(1), false, QString()},                               // 5 % of 20,00
        {Money::fromCents(101), true, Money::fromCents(101), true, QString()},     // above it: a supervisor lifts it
        {Money::fromCents(101), false, Money(), true, u"VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO!"_s},
        {units(20), true, Money(), true, QuoteLines::DiscountAtOrAboveLineText()},  // the whole line
        {units(-3), true, Money(), false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.format(u"0.00").toStdString());
        // Rights and messages are emptied for each case, so the comparisons below see only what
        // this discount caused.
        rights.clear();
        responder->clear();
        grant = c.granted;
        lines.setCurrentIndex(0);
        lines.SetDiscount(c.typed);
        EXPECT_EQ(lines.edited().ndesc, c.kept);
        EXPECT_EQ(rights, c.asked ? QStringList{u"AtendimentoDescontoporItem"_s} : QStringList());
        EXPECT_EQ(responder->lastText(), c.text);
        // Leaves the edit before the next case, so that a discount kept by one case is not the
        // starting point of the following one.
        lines.Cancel();
    }
    // the supervisor's own limit caps a lifted discount
    login::session().authoriserDiscountLimit = units(5);
    grant = true;
    // 1,50 of 20,00 is 7,5 %. The right is granted, yet the authoriser may give only 5 %, so the
    // discount falls back to zero and a different text is shown.
    lines.SetDiscount(Money::fromCents(150));
    EXPECT_EQ(lines.edited().ndesc, Money());
    EXPECT_EQ(responder->lastText(), QuoteLines::DiscountAboveAllowedText());
    lines.Cancel();

    // a new quantity drops the sale's discount, unless the sale was brought back
    for (const bool retrieved : {false, true}) {
        SCOPED_TRACE(retrieved);
        m_touch->state().documentDiscount = units(3);
        m_touch->state().editingRetrievedDocument = retrieved;
        lines.setCurrentIndex(0);
        ASSERT_TRUE(lines.SetQuantity(units(3)));
        lines.PostCartLine();
        EXPECT_EQ(m_touch->state().documentDiscount, retrieved ? units(3) : Money());
    }
    // moving to a line remembers its price
    lines.setCurrentIndex(0);
    EXPECT_EQ(lines.RememberedLinePrice, units(10));
}

// The two sales have the same customer, lines and payment and differ only in number and age, 16
// and 3 days, so the time limit alone decides which one can be returned.
TEST_F(TouchSales, ReturnedItemsOfAListedSaleComeIntoTheTouchSaleWithinFifteenDays)
{
    product(u"000501"_s, units(12), units(12), units(12), units(20));
    product(u"000502"_s, units(8), units(8), units(8), units(20));
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000007"_s}, {u"Nomcli"_s, u"MARIA SOUZA"_s}, {u"Tipcli"_s, 0}});
    const QDate day = today();
    sale(u"000071"_s, day.addDays(-16), u"10:00:00"_s, {{u"000501"_s, units(1), units(12)}, {u"000502"_s, units(2), units(16)}},
         {{u"001"_s, units(28), Money()}}, u"00001"_s, 1, u"0100000007"_s);
    sale(u"000072"_s, day.addDays(-3), u"10:00:00"_s, {{u"000501"_s, units(1), units(12)}, {u"000502"_s, units(2), units(16)}},
         {{u"001"_s, units(28), Money()}}, u"00001"_s, 1, u"0100000007"_s);
    tactivo::TouchReturnedItems screen(m_touch->rules());
    // Opens a new view for each note and tries to return both of its lines. The responder is
    // cleared after opening, so that only messages of the return itself are counted, and one Yes
    // is queued for it. The result is the number of lines taken into the touch sale.
    auto returnFrom = [&](const QString& number, const QDate& date) {
        noteitems::NoteItemsView view(nucleo(), u"ANA"_s);
        view.SetReturnReceiver(&screen);
        view.SetCustomerCode(u"0100000007"_s);
        EXPECT_EQ(view.Open(number, u"01"_s, date.startOfDay(), 1), 2);
        responder->clear();
        responder->yes();
        return view.ReturnSelected({0, 1});
    };
    // 16 days old: every row refused, nothing keyed
    EXPECT_EQ(returnFrom(u"000071"_s, day.addDays(-16)), 0);
    // The message comes once for each chosen line, not once for the note, which is why two are
    // expected.
    EXPECT_EQ(responder->texts().count(u"Devolução acima do prazo máximo permitido que é de 15 dias"_s), 2);
    EXPECT_EQ(touchLines(), 0);

    m_touch->StartNewSale();
    // The seller is set before the return so that the end of the test can show what the return
    // does to the seller's data.
    m_touch->state().salespersonCode = u"00001"_s;
    EXPECT_EQ(returnFrom(u"000072"_s, day.addDays(-3)), 2);
    // The cart is read from its table by session, leaving out lines marked as deleted. Ordering by
    // item makes the first row the first line chosen.
    const QList<QSqlRecord> rows =
        db::fetchAll(db(), u"SELECT codprd, troca, qtdped FROM Orc2 WHERE Sessao = ? AND Deletado = 0 ORDER BY item"_s, {m_touchSession});
    ASSERT_EQ(rows.size(), 2);
    // E marks a returned line in the cart; a sold one carries S. The second row keeps the 2 units
    // of the original sale.
    EXPECT_EQ(rows.at(0).value(1).toString(), u"E"_s);
    EXPECT_EQ(Money::fromDb(rows.at(1).value(2)), units(2));
    const attendance::AttendanceState& st = m_touch->state();
    // The customer, number, date and store of the original note all end up in the sale's state,
    // which ties the return to the note it came from.
    EXPECT_EQ(st.customer.code, u"0100000007"_s);
    EXPECT_EQ(st.returnedNumber, u"000072"_s);
    EXPECT_EQ(st.returnedDate, day.addDays(-3));
    EXPECT_EQ(st.returnedStore, u"01"_s);
    // After the return the screen asks for a responsible, and no seller name is left in the state
    // although code 00001 was set before.
    EXPECT_TRUE(screen.responsibleShown());
    EXPECT_TRUE(st.salespersonName.isEmpty());
}

// The order of the loads matters here: Pending and Cancelled come first because loading Sales
// fills in the line counts that the earlier checks expect to be still 0.
TEST_F(TouchSales, TheSalesListTellsASaleWithoutPaymentsAndBlocksPrintingWhereNotAllowed)
{
    sale(u"000081"_s, today(), u"09:00:00"_s, {{u"000601"_s, units(1), units(10)}}, {{u"001"_s, units(10), Money()}});
    sale(u"000082"_s, today(), u"09:10:00"_s, {{u"000601"_s, units(1), units(10)}}, {});
    tactivo::TouchSalesList list(nucleo(), *m_log);
    // a service line on the first sale, with its cost
    insertRow(u"Prodto"_s, {{u"Codprd"_s, u"000690"_s}, {u"Cod_Produto"_s, u"000690"_s}, {u"Servico"_s, 1}});
    // Added after sale() has written the note, so the note's amount stays at 10,00 while its lines
    // add up to 17,00. The list must therefore take the service value of 7,00 from the lines and
    // the note value from the note itself.
    insertRow(u"Iteven"_s, {{u"Numnfi"_s, u"000081"_s}, {u"DTASAI"_s, today().startOfDay()}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                            {u"ITENS"_s, 2}, {u"codigopadrao"_s, u"000690"_s}, {u"Codprd"_s, u"000690"_s}, {u"Quanti"_s, units(1).toDb()},
                            {u"PrecoTotal"_s, units(7).toDb()}, {u"entsai"_s, u"S"_s}});
    // Only the 000601 lines get a cost, so the first sale is expected to show 4,00 for its one
    // unit, with nothing added for the service line.
    sql(u"UPDATE Iteven SET prccus = ? WHERE Codprd = '000601'"_s, {units(4).toDb()});
    // a note of another day and store, still without its count, and one
    // whose count is already there
    sale(u"000083"_s, today().addDays(-3), u"10:00:00"_s, {{u"000601"_s, units(2), units(20)}}, {}, u"00001"_s, 0);
    sql(u"UPDATE Notven SET Qtdite = 0"_s);
    // The note has a single line, so a stored 9 would turn into 1 if the Sales tab recounted notes
    // that already have a count.
    sql(u"UPDATE Notven SET Qtdite = 9 WHERE Numnfi = '000082'"_s);
    // Queries the table on each call, so the same helper can compare the count before and after a
    // load.
    const auto stored = [&](const char* number) {
        return value(u"SELECT Qtdite FROM Notven WHERE Numnfi = ?"_s, {QString::fromLatin1(number)}).toInt();
    };
    // the pending and cancelled tabs write nothing
    list.Load(tactivo::TouchSalesList::Pending, today(), today());
    list.Load(tactivo::TouchSalesList::Cancelled, today(), today());
    EXPECT_EQ(stored("000081"), 0);
    // the Sales tab first stores the count of lines of every note at 0
    const QList<QSqlRecord> sales = list.Load(tactivo::TouchSalesList::Sales, today(), today());
    EXPECT_EQ(stored("000081"), 2);
    // The load asked for today only, but this pending note of three days ago is counted too:
    // storing the counts is not limited by the period or by the tab's filter. The note is still
    // absent from the two rows returned.
    EXPECT_EQ(stored("000083"), 1);
    EXPECT_EQ(stored("000082"), 9);
    ASSERT_EQ(sales.size(), 2);
    const QSqlRecord& first = sales.at(0);
    EXPECT_EQ(first.value(u"Nome_Nota"_s).toString(), u"NFe"_s);
    EXPECT_EQ(first.value(u"Operador"_s).toString(), value(u"SELECT Nomabv FROM tbFuncionarios WHERE Codfun = '00001'"_s).toString());
    EXPECT_EQ(Money::fromDb(first.value(u"VlrServico"_s)), units(7));
    EXPECT_EQ(Money::fromDb(first.value(u"VlrProduto"_s)), units(10));
    EXPECT_EQ(Money::fromDb(first.value(u"VlrCusto"_s)), units(4));
    EXPECT_EQ(first.value(u"Qtdite"_s).toInt(), 2);
    EXPECT_TRUE(list.HasPayment(sales.at(0)));
    // The second row is the sale seeded with an empty payment list; the refusal also shows the
    // message checked next.
    EXPECT_FALSE(list.HasPayment(sales.at(1)));
    EXPECT_EQ(responder->lastText(), u"THERE IS NO PAYMENT FOR THIS CUSTOMER"_s);
    // With the parameter at 0 the Sales and Cancelled tabs are blocked, each with its own text,
    // while Pending is still allowed. Set back to 1, the same call for Sales passes.
    setParameter(u"permitirImprimir"_s, 0);
    EXPECT_TRUE(list.PrintAllowed(tactivo::TouchSalesList::Pending));
    EXPECT_FALSE(list.PrintAllowed(tactivo::TouchSalesList::Sales));
    EXPECT_EQ(responder->lastText(), u"Blocked Printout for this Terminal."_s);
    EXPECT_FALSE(list.PrintAllowed(tactivo::TouchSalesList::Cancelled));
    EXPECT_EQ(responder->lastText(), u"Locked Print to this Terminal."_s);
    setParameter(u"permitirImprimir"_s, 1);
    EXPECT_TRUE(list.PrintAllowed(tactivo::TouchSalesList::Sales));

    // the list's printout: none for the Pending tab, the others behind their grant
    QStringList rights;
    bool grant = false;
    list.requestAccess = [&](int, int, const QString& right) {
        rights << right;
        return grant;
    };
    EXPECT_FALSE(list.PrintGranted(tactivo::TouchSalesList::Pending));
    EXPECT_TRUE(rights.isEmpty());
    EXPECT_FALSE(list.PrintGranted(tactivo::TouchSalesList::Sales));
    EXPECT_EQ(responder->lastText(), u"DIREITO DE ACESSO NEGADO"_s);
    grant = true;
    EXPECT_TRUE(list.PrintGranted(tactivo::TouchSalesList::Cancelled));
    // One entry is from the denied Sales request and one from the granted Cancelled request, as
    // both tabs use the same right. The outer parentheses are needed because the preprocessor
    // would otherwise take the comma inside the braces as a separator between macro arguments.
    EXPECT_EQ(rights, (QStringList{u"GeralListadeNotasImprimir"_s, u"GeralListadeNotasImprimir"_s}));
    EXPECT_EQ(Money::fromDb(sales.at(0).value(u"Valor_Nota"_s)), units(10));
}

TEST_F(TouchSales, TheCashSummaryRowsAreThePerPaymentFormSums)
{
    // The shift was opened yesterday, so opening the summary today has to cover two days; the sale
    // of yesterday afternoon is counted only if the period starts on the shift's day.
    openShiftRow(u"00001"_s, today().addDays(-1));
    sale(u"000091"_s, today(), u"09:00:00"_s, {{u"000601"_s, units(1), units(180)}},
         {{u"001"_s, units(100), Money()}, {u"002"_s, units(80), Money()}});
    // Paid 50,00 with 5,00 change, this adds 45,00 to cash. With the 100,00 of the first sale cash
    // comes to 145,00; without taking off the change it would be 150,00.
    sale(u"000092"_s, today().addDays(-1), u"17:00:00"_s, {{u"000601"_s, units(1), units(45)}}, {{u"001"_s, units(50), units(5)}});
    // not counted: a pending pre-sale, another operator's and a cancelled sale
    sale(u"000093"_s, today(), u"09:30:00"_s, {{u"000601"_s, units(1), units(20)}}, {{u"001"_s, units(20), Money()}}, u"00001"_s, 0);
    sale(u"000094"_s, today(), u"09:40:00"_s, {{u"000601"_s, units(1), units(30)}}, {{u"001"_s, units(30), Money()}});
    sql(u"UPDATE Notven SET Codcai = '00002' WHERE Numnfi = '000094'"_s);
    sale(u"000095"_s, today(), u"09:50:00"_s, {{u"000601"_s, units(1), units(40)}}, {{u"002"_s, units(40), Money()}});
    sql(u"UPDATE Notven SET Cancelado = 1 WHERE Numnfi = '000095'"_s);

    tactivo::TouchCashSummary summary(nucleo(), *m_venda);
    summary.Open(today());
    // the open shift's day to today, its operator
    EXPECT_EQ(summary.selection().start, today().addDays(-1));
    EXPECT_EQ(summary.selection().end, today());
    EXPECT_EQ(summary.selection().operatorCode, u"00001"_s);
    EXPECT_EQ(summary.selection().operatorName, u"ANA"_s);
    const RowSet& rows = summary.rows();
    ASSERT_EQ(rows.count(), 2);
    for (const QSqlRecord& r : rows.rows) {
        const QString form = r.value(u"Codope"_s).toString();
        // The expected sum is worked out again in SQL from the payment rows, with a missing change
        // taken as zero. Notes and payments are joined on number, store and date together. There
        // is no date condition because all notes seeded here fall inside the shift's period.
        const Money expected = Money::fromDb(db::scalar(
            db(), u"SELECT SUM(n3.Vlrpag - COALESCE(n3.Troco, 0)) FROM Notven3 n3 JOIN Notven n ON n.Numnfi = n3.Numnfi AND n.Codloj = n3.Codloj "
                  "AND n.Dtanfi = n3.Dtanfi WHERE n3.Codope = ? AND n.Cupom = 1 AND n.Cancelado = 0 AND n.Codcai = '00001'"_s,
            {form}));
        EXPECT_EQ(Money::fromDb(r.value(u"Soma"_s)), expected) << form.toStdString();
    }
    // Fixed amounts as well, so the test does not rest on the query above alone. They also pin the
    // order of the rows: form 001 first, then 002.
    EXPECT_EQ(Money::fromDb(rows.rows.at(0).value(u"Soma"_s)), units(145));
    EXPECT_EQ(rows.rows.at(0).value(u"Notas"_s).toInt(), 2);
    EXPECT_EQ(Money::fromDb(rows.rows.at(1).value(u"Soma"_s)), units(80));
    // the average divides by the payment lines
    EXPECT_EQ(summary.totalsLine(), u"Payts.: 3 Amount: 225,00 - 0,00 = 225,00  AVG: 75,00 "_s);

    // an empty period shows zeros
    summary.selection().start = summary.selection().end = today().addDays(5);
    summary.Summarise();
    EXPECT_EQ(summary.totalsLine(), u"Payts.: 0 Amount: 0,00 - 0,00 = 0,00  AVG: 0,00 "_s);
}

// The sums to expect: seller 00002 has 20,00 + 30,00 = 50,00 and seller 00001 has 10,00 + 15,00 =
// 25,00. Together that is 75,00 over four sales, or 18,75 per sale.
TEST_F(TouchSales, TheRankingsSumTheStoresSellersAndTheItemsSoldBetweenTwoHours)
{
    if (count(u"tbFuncionarios"_s, u"Codfun = '00002'"_s) == 0)
        insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00002"_s}, {u"Nomabv"_s, u"BRUNO"_s}, {u"Codloj"_s, u"01"_s}});
    product(u"000701"_s, units(10), units(10), units(10), units(50), {{u"Reffab"_s, u"R-701"_s}});
    const QDate d = today();
    // The lines of product 000701 are stored with an empty reference on purpose of the last check:
    // the ranking has to show R-701, which only the product row holds.
    sale(u"000101"_s, d.addDays(-2), u"10:30:00"_s, {{u"000701"_s, units(2), units(20), u"CAMISA"_s, QString()}}, {}, u"00002"_s);
    sale(u"000102"_s, d.addDays(-1), u"11:15:00"_s, {{u"000701"_s, units(3), units(30), u"CAMISA"_s, QString()}}, {}, u"00002"_s);
    sale(u"000103"_s, d, u"09:59:00"_s, {{u"000701"_s, units(1), units(10), u"CAMISA"_s, QString()}}, {}, u"00001"_s);
    sale(u"000104"_s, d, u"11:00:00"_s, {{u"000702"_s, units(1), units(15), u"BERMUDA"_s, u"R-702"_s}}, {}, u"00001"_s);
    // another store's sale does not count
    sale(u"000105"_s, d, u"11:00:00"_s, {{u"000702"_s, units(4), units(60), u"BERMUDA"_s, u"R-702"_s}}, {}, u"00001"_s);
    // sale() always writes store 01, so note and lines are moved afterwards. Both tables have to
    // change together, or the line would no longer match its note by store.
    sql(u"UPDATE Notven SET Codloj = '02' WHERE Numnfi = '000105'"_s);
    sql(u"UPDATE Iteven SET Codloj = '02' WHERE Numnfi = '000105'"_s);

    tactivo::TouchRankings rankings(db());
    ASSERT_EQ(rankings.OpenSellerRanking(u"01"_s, d.addDays(-2), d), 2);
    const RowSet& sellers = rankings.qRankVendTouch();
    EXPECT_EQ(sellers.rows.at(0).value(u"Codfun"_s).toString(), u"00002"_s);
    EXPECT_EQ(Money::fromDb(sellers.rows.at(0).value(u"Liquido"_s)), units(50));
    EXPECT_EQ(Money::fromDb(sellers.rows.at(1).value(u"Liquido"_s)), units(25));
    EXPECT_TRUE(sellers.rows.at(0).contains(u"CaminhoFoto"_s));
    EXPECT_EQ(rankings.SellerTotals(), u"Sales: 4 Amount: 75,00 Average Price per Sale: 18,75 "_s);

    // 10:00 to 12:00 of each of the three days: 000103 (09:59) is out
    ASSERT_EQ(rankings.OpenReplenishment(u"01"_s, u"01"_s, d.addDays(-2), d, u"10:00"_s, u"12:00"_s), 2);
    const RowSet& items = rankings.qRankProdutos();
    EXPECT_EQ(items.rows.at(0).value(u"Nomcli"_s).toString(), u"R-702 - BERMUDA"_s);
    EXPECT_EQ(items.rows.at(1).value(u"Nomcli"_s).toString(), u"R-701 - CAMISA"_s);
    // NOTAS holds units here, 2 + 3 = 5, although the product was sold on only two notes within
    // the hours.
    EXPECT_EQ(items.rows.at(1).value(u"NOTAS"_s).toLongLong(), 5);
    EXPECT_EQ(Money::fromDb(items.rows.at(1).value(u"SOMA_NOTAS"_s)), units(50));
    // The product's share of the total in percent: 50,00 of 65,00, about 76,9. The expected value
    // is built with Money's own division and multiplication, in that order, so that it is rounded
    // by the same type.
    EXPECT_EQ(Money::fromDb(items.rows.at(1).value(u"PART"_s)), units(50).div(units(65)).mul(units(100)));
    // Six units, five of one product and one of the other, for 65,00: the average is per unit, 65
    // / 6 = 10,83.
    EXPECT_EQ(rankings.ReplenishmentTotals(), u"Items: 6 Amount: 65,00 AVG: 10,83 "_s);
    // the items without a reference keep their product's
    EXPECT_EQ(count(u"Iteven"_s, u"Codprd = '000701' AND Reffab = 'R-701'"_s), 3);
    // nothing sold: zeros
    rankings.OpenSellerRanking(u"01"_s, d.addDays(3), d.addDays(3));
    EXPECT_EQ(rankings.SellerTotals(), u"Sales: 0 Amount: 0,00 Average Price per Sale: 0,00 "_s);
}

// Runs the refusals one after another on the same objects, removing one obstacle at a time, until
// first a quote and then a return is recorded.
TEST_F(TouchSales, QuotesAndReturnsAreRecordedWithTheTouchChecks)
{
    setParameter(u"clienteOrcamento"_s, 1);
    setParameter(u"pedirComfirmacaoImprimir"_s, 0);
    openShiftRow(u"00001"_s, today());
    product(u"000801"_s, units(30), units(30), units(30), units(10));
    // The confirmation, the recovery and the recorder are all built over the lines, totals and
    // state of m_touch, so what is keyed in the touch sale is exactly what they record.
    attendance::AttendanceConfirmation confirm(nucleo(), *m_venda, m_touch->rules().lines(), m_touch->rules().totals(), m_touch->state());
    attendance::DocumentRecovery recovery(nucleo(), *m_venda, m_touch->rules().lines(), m_touch->rules().totals(), m_touch->state());
    tactivo::TouchRecordedDocuments documents(nucleo(), m_touch->rules(), confirm, recovery);
    QStringList printed;
    // Stands in for the printer: it notes the number and status of each document, so that
    // "number/5" proves a quote was sent to print.
    documents.print = [&](const QString& number, int status) { printed << number + u"/"_s + QString::number(status); };
    documents.requestAccess = [](int, int, const QString&) { return true; };
    // No value means the consumer form was cancelled, which is different from an empty name. The
    // callback captures the variable by reference, so assigning it later changes the answer.
    std::optional<QString> consumer;
    documents.consumerName = [&] { return consumer; };

    // no lines, then No, then the consumer form cancelled: nothing recorded
    EXPECT_TRUE(documents.RecordQuote().isEmpty());
    EXPECT_EQ(responder->lastText(), tactivo::TouchRecordedDocuments::NeedsItemsText());
    key(u"801"_s);
    responder->no();
    EXPECT_TRUE(documents.RecordQuote().isEmpty());
    EXPECT_EQ(responder->lastText(), u"ARE YOU SURE TO RECORD THIS BUDGET?"_s);
    responder->yes();
    EXPECT_TRUE(documents.RecordQuote().isEmpty());
    // Checked after all three attempts, as none of them may leave a note behind.
    EXPECT_EQ(count(u"Notven"_s), 0);
    // the quote: status 5, the consumer's name, no stock moved, printed on Yes
    consumer = u"JOSE"_s;
    // Two answers are queued because two questions follow: one before recording the quote, the
    // other about issuing it.
    responder->yes();
    responder->yes();
    const QString quote = documents.RecordQuote();
    ASSERT_FALSE(quote.isEmpty()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(responder->lastText(), tactivo::TouchRecordedDocuments::IssueQuoteQuestion(quote));
    EXPECT_EQ(printed, QStringList{quote + u"/5"_s});
    EXPECT_EQ(value(u"SELECT ClienteDesc FROM Notven WHERE Numnfi = ? AND Status = 5"_s, {quote}).toString(), u"JOSE"_s);
    EXPECT_EQ(Money::fromDb(value(u"SELECT Atual FROM Estoq WHERE Codprd = '000801'"_s)), units(10));

    // returns: a responsible, a total below zero and a "DEV" nature
    sql(u"DELETE FROM Natureza WHERE CFOP = 'DEV'"_s);
    m_touch->StartNewSale();
    m_touch->state().salespersonCode.clear();
    // E enters the unit as returned, which makes the sale's total negative, as a return requires.
    m_touch->rules().entry().EnterItemCode(u"000801"_s, u"E"_s, units(1));
    responder->clear();
    EXPECT_TRUE(documents.RecordReturn().isEmpty());
    EXPECT_EQ(responder->lastText(), tactivo::TouchRecordedDocuments::NeedsResponsibleText());
    m_touch->state().salespersonCode = u"00001"_s;
    responder->yes();
    EXPECT_TRUE(documents.RecordReturn().isEmpty());
    EXPECT_EQ(responder->lastText(), u"NO EXCHANGE RETURN OPERATION"_s);
    insertRow(u"Natureza"_s, {{u"CFOP"_s, u"DEV"_s}, {u"natureza"_s, u"DEVOLUCAO"_s}, {u"TIPO"_s, u"E"_s}, {u"BAIXAESTOQ"_s, 1}});
    // a sold line as well makes the total zero: refused
    setParameter(u"acumulativoItem"_s, 0);
    key(u"801"_s);
    responder->yes();
    EXPECT_TRUE(documents.RecordReturn().isEmpty());
    EXPECT_EQ(responder->lastText(), u"ADD RETURN PRODUCTS"_s);
    m_touch->rules().lines().OpenCartLines();
    ASSERT_EQ(m_touch->rules().lines().count(), 2);
    // Looks up which of the two lines is the sold one instead of assuming an order. Removing it
    // leaves only the returned line, so the total is below zero again.
    const int sold = m_touch->rules().lines().lines().at(0).troca == u"S"_s ? 0 : 1;
    m_touch->TouchCell(sold, tactivo::TouchSaleRules::Cell::Remove);
    responder->yes();
    const QString returned = documents.RecordReturn();
    ASSERT_FALSE(returned.isEmpty()) << responder->texts().join(u" | "_s).toStdString();
    // Note and line both carry status 6, the one used for returns, where the quote above had 5.
    EXPECT_EQ(count(u"Notven"_s, u"Numnfi = ? AND Status = 6"_s, {returned}), 1);
    EXPECT_EQ(count(u"Iteven"_s, u"Numnfi = ? AND Status = 6"_s, {returned}), 1);
}

// Text and index are converted in both directions. A style that is empty or not in the list reads
// as index 0, and an index past the end of the heard-from list still gives a text, so neither
// direction fails on unexpected data.
TEST_F(TouchSales, TheContactFormsStyleAndHeardFromTextsReadBackAsTheirItems)
{
    using Lead = tactivo::TouchLeadCustomer;
    EXPECT_EQ(Lead::StyleIndex(u"OTHERS"_s), 3);
    EXPECT_EQ(Lead::StyleIndex(QString()), 0);
    EXPECT_EQ(Lead::StyleIndex(u"PUNK"_s), 0);
    EXPECT_EQ(Lead::StyleText(1), u"EXECUTIVE"_s);
    EXPECT_EQ(Lead::HeardFromIndex(u"FRIENDS"_s), 2);
    EXPECT_EQ(Lead::HeardFromText(1), u"SOCIAL MEDIA"_s);
    EXPECT_EQ(Lead::HeardFromText(9), u"WALKING BY"_s);
}

TEST_F(TouchSales, ACustomerWithOverdueDebtLosesTheLimitsButKeepsTheBonus)
{
    openShiftRow(u"00001"_s, today());
    // This row is the company behind the agreement. Its closing day, 28, and the month added after
    // closing decide the due date of the customer linked to it through Codass.
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000050"_s}, {u"Nomcli"_s, u"EMPRESA CONVENIO"_s}, {u"Tipcli"_s, 1}, {u"Dtafec"_s, 28},
                              {u"AposFec"_s, 1}, {u"AposEnt"_s, 0}});
    // The three amounts are all different, 300,00, 200,00 and 15,00, so each balance checked below
    // can come from one column only.
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000051"_s}, {u"Nomcli"_s, u"CARLOS LIMA"_s}, {u"Tipcli"_s, 0},
                              {u"Codass"_s, u"0100000050"_s}, {u"Tipass"_s, 1}, {u"Limite"_s, units(300).toDb()},
                              {u"LimiteCred"_s, units(200).toDb()}, {u"Carteira"_s, 1}, {u"VlrBonus"_s, units(15).toDb()}});
    tactivo::TouchCustomerCredit credit(nucleo(), *m_clientes, m_touch->rules());
    ASSERT_TRUE(m_touch->rules().totals().LoadCustomer(u"0100000051"_s));
    EXPECT_TRUE(credit.CheckCustomerCredit(u"0100000051"_s));
    // A reference to the live state, not a copy: the checks after the second credit call read the
    // new balances through it.
    const attendance::CustomerFigures& c = m_touch->state().customer;
    EXPECT_EQ(c.agreementBalance, units(300));
    EXPECT_EQ(c.storeCreditBalance, units(200));
    // day 28 of the month after the closing (one more when the 28th has passed)
    const QDate d = today();
    // Counting from the first of the month avoids the shortening that addMonths applies to days a
    // month does not have. On 10 March the due date is 28 April; on 29 March, after the closing,
    // it is 28 May.
    const QDate due = QDate(d.year(), d.month(), 1).addMonths(d.day() > 28 ? 2 : 1);
    EXPECT_EQ(c.agreementDue, QDate(due.year(), due.month(), 28));

    // An open account of 40,00, five days past due with nothing paid, is the only change between
    // the two calls, so it alone explains the lock.
    insertRow(u"tbContas01"_s, {{u"Codcli"_s, u"0100000051"_s}, {u"Status"_s, 0}, {u"Venc"_s, d.addDays(-5).startOfDay()},
                                {u"Vlrtot"_s, units(40).toDb()}, {u"Vlrpag"_s, units(0).toDb()}});
    EXPECT_FALSE(credit.CheckCustomerCredit(u"0100000051"_s));
    EXPECT_EQ(responder->lastText(), tactivo::TouchCustomerCredit::LockedText(units(40)));
    EXPECT_TRUE(responder->lastText().startsWith(u"SALE LOCKED !!!"_s));
    // The lock sets both credit balances to zero, while the bonus is left as it was.
    EXPECT_EQ(c.agreementBalance, Money());
    EXPECT_EQ(c.storeCreditBalance, Money());
    EXPECT_EQ(c.bonusBalance, units(15));
}

// The refusals come in the order of the checks: operator shift, then customer where the parameter
// asks for one, then the products.
TEST_F(TouchSales, TheTouchConfirmationSpeaksEnglish)
{
    setParameter(u"IndentificaCliente"_s, 0);
    setParameter(u"modoCheckOut"_s, 1);
    attendance::AttendanceConfirmation confirm(nucleo(), *m_venda, m_touch->rules().lines(), m_touch->rules().totals(), m_touch->state());
    confirm.hooks.requestAccess = [](int, int, const QString&) { return true; };
    // no operator shift
    EXPECT_EQ(confirm.cmdconfirmarClick(), attendance::AttendanceConfirmation::Outcome::Refused);
    EXPECT_TRUE(responder->lastText().startsWith(u"FAILURE TO PERFORM OPERATOR ACCESS!!!"_s));
    openShiftRow(u"00001"_s, today());
    EXPECT_EQ(confirm.cmdconfirmarClick(), attendance::AttendanceConfirmation::Outcome::Refused);
    EXPECT_EQ(responder->lastText(), u"Please Enter Product Code!!!"_s);
    // The cart is still empty, yet the message is now about the customer, which shows that the
    // customer is checked before the products.
    setParameter(u"IndentificaCliente"_s, 1);
    EXPECT_EQ(confirm.cmdconfirmarClick(), attendance::AttendanceConfirmation::Outcome::Refused);
    EXPECT_EQ(responder->lastText(), u"You must select a customer!!!"_s);
    EXPECT_EQ(attendance::AttendanceConfirmation::PrintQuestion(m_touch->state(), u"000123"_s), u"Issue Document SALE [000123] ?"_s);
    // The question depends only on the state and the number passed in; no document 000123 has to
    // exist. Exchange mode alone changes its wording.
    m_touch->state().exchangeMode = true;
    EXPECT_EQ(attendance::AttendanceConfirmation::PrintQuestion(m_touch->state(), u"000123"_s), u"Issue Exchange Document  [000123] ?"_s);
}

TEST_F(TouchSales, TwoTillsCancellingOneDocumentAtOnceCancelItOnceAndBackKeepsItCancelledWithoutAReason)
{
    struct Case {
        const char* name;
        tactivo::TouchSalesList::Tab tab;
        int cupom;
        bool reasonGiven;
        int acting;       // how many of the two tills cancel it
        int stockBack;    // units back in stock
    };
    // Cancelling an issued sale brings its unit back into stock, while a pending one returns
    // nothing. Leaving the reason dialog does not undo the cancellation, so the third case expects
    // the same figures as the first.
    const QList<Case> cases{
        {"an issued sale", tactivo::TouchSalesList::Sales, 1, true, 1, 1},
        {"a pending pre-sale", tactivo::TouchSalesList::Pending, 0, true, 1, 0},
        {"the reason dialog left with Back", tactivo::TouchSalesList::Sales, 1, false, 1, 1},
    };
    // "Are you sure you want to cancel this Note?": Yes at both tills
    responder->yesToAll();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own note and product, 000091 with 000701, then 000092 with 000702, so
        // the counts and stock below are not mixed with those of the case before.
        const QString number = u"00009%1"_s.arg(++n);
        const QString code = u"00070%1"_s.arg(n);
        product(code, units(10), units(10), units(10), units(5));
        sale(number, today(), u"09:00:00"_s, {{code, units(1), units(10)}}, {{u"001"_s, units(10), Money()}}, u"00001"_s, c.cupom);
        // The receivable that belongs to the payment. It is there so that the end of the case can
        // check that cancelling removes it.
        insertRow(u"tbContasReceber"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, today().startOfDay()}, {u"Codloj"_s, u"01"_s},
                                         {u"codope"_s, u"001"_s}, {u"numparc"_s, u"1"_s}, {u"valparc"_s, units(10).toDb()},
                                         {u"dtavct"_s, today().startOfDay()}});
        // Both tills wait here after reading the note and before cancelling it. Each then holds a
        // row that still says not cancelled, so the row in hand cannot tell the second till that
        // it came too late.
        std::barrier bothListed(2);
        std::atomic<int> acted{0};
        // Each thread works with its own connection and builds its own station, log and list on
        // it, because Qt allows a database connection to be used only by the thread that created
        // it.
        EXPECT_EQ(testdb::runOnConnections(m_db->settings(), 2, u"till"_s,
                                           [&](QSqlDatabase connection, int) {
                                               TNucleo station(connection);
                                               TdtmSistema log(station);
                                               tactivo::TouchSalesList list(station, log);
                                               list.requestAccess = [](int, int, const QString&) { return true; };
                                               list.reason = [&]() -> std::optional<QString> {
                                                   return c.reasonGiven ? std::optional<QString>(u"CLIENTE DESISTIU"_s) : std::nullopt;
                                               };
                                               const auto row = db::fetchOne(connection, u"SELECT * FROM Notven WHERE Numnfi = ?"_s, {number});
                                               bothListed.arrive_and_wait();
                                               // Counts only the till whose Cancel reports success.
                                               // The counter is atomic because both threads may
                                               // reach it at once.
                                               if (row && list.Cancel(c.tab, *row))
                                                   ++acted;
                                           }),
                  0);
        EXPECT_EQ(acted.load(), c.acting);
        const QSqlRecord head = *db::fetchOne(db(), u"SELECT Cancelado, MotivCancel FROM Notven WHERE Numnfi = ?"_s, {number});
        EXPECT_EQ(head.value(0).toInt(), c.acting);
        // Back leaves the document cancelled without a reason
        EXPECT_EQ(head.value(1).toString(), c.reasonGiven ? u"CLIENTE DESISTIU"_s : QString());
        const QString logged = value(u"SELECT Operacao FROM tbLogSystem WHERE Operacao LIKE ?"_s,
                                     {u"Realizando operacao de Cancelamento de Nota de Venda- Nota: "_s + number + u"%"_s})
                                   .toString();
        // The log entry is written without a reason too, and then ends right after " Motivo: ". A
        // missing entry would read as an empty text and fail here.
        EXPECT_TRUE(logged.endsWith(u" Motivo: "_s + (c.reasonGiven ? u"CLIENTE DESISTIU"_s : QString()))) << logged.toStdString();
        // From a stock of 5 an issued sale must end at 6; if both tills had returned the unit it
        // would be 7. The number of stock movements below is checked for the same reason.
        EXPECT_EQ(Money::fromDb(value(u"SELECT Atual FROM Estoq WHERE Codprd = ?"_s, {code})), units(5 + c.stockBack));
        EXPECT_EQ(count(u"tbMovEstoq"_s, u"Numdoc = ?"_s, {number}), c.stockBack);
        EXPECT_EQ(count(u"tbContasReceber"_s, u"Numnfi = ?"_s, {number}), c.acting ? 0 : 1);
    }
}

// Cancelling from the Sales tab a sale of yesterday asks the sale's right,
// warns that the movement is closed and asks the previous day's right;
// refused, nothing is written. The Pending footer counts, sums and averages
// the open pre-sales; a store code of one character filters as a pattern.
TEST_F(TouchSales, AYesterdaysSaleNeedsTheSecondRightAndThePendingFooterAveragesTheOpenPreSales)
{
    const QDate yesterday = today().addDays(-1);
    sale(u"000091"_s, yesterday, u"09:00:00"_s, {{u"000601"_s, units(1), units(10)}}, {{u"001"_s, units(10), Money()}});
    sale(u"000092"_s, today(), u"09:30:00"_s, {{u"000601"_s, units(1), units(10)}}, {}, u"00001"_s, 0);
    sale(u"000093"_s, today(), u"09:40:00"_s, {{u"000601"_s, units(1), Money::fromCents(1550)}}, {}, u"00001"_s, 0);
    const Money stock = Money::fromDb(value(u"SELECT Atual FROM Estoq WHERE Codprd = '000601' AND Codloj = '01'"_s));
    tactivo::TouchSalesList list(nucleo(), *m_log);
    QStringList rights;
    // Grants the right to cancel a sale and refuses every other, so the attempt passes the first
    // check and stops at the one for the previous day.
    list.requestAccess = [&](int, int, const QString& right) {
        rights << right;
        return right == u"GeralListadeNotasCancelarVenda"_s;
    };
    list.reason = [] { return std::optional<QString>(u"ERRO"_s); };
    const QList<QSqlRecord> sales = list.Load(tactivo::TouchSalesList::Sales, yesterday, today());
    ASSERT_EQ(sales.size(), 1);
    responder->clear();
    // One Yes for the cancel question. The warning and the denial that follow are compared as a
    // complete list, so an extra message or a different order would fail.
    responder->yes();
    EXPECT_FALSE(list.Cancel(tactivo::TouchSalesList::Sales, sales.first()));
    EXPECT_EQ(rights, (QStringList{u"GeralListadeNotasCancelarVenda"_s, u"GeralCancelarDocDiaAnterior"_s}));
    EXPECT_EQ(responder->texts(), (QStringList{tactivo::TouchSalesList::QuestionText(), tactivo::TouchSalesList::ClosedMovementText(),
                                               tactivo::TouchSalesList::DeniedText()}));
    // Note, stock movement, stock and payment are checked separately, because a cancellation
    // touches all of them and a refused one must leave each as it was.
    EXPECT_EQ(value(u"SELECT Cancelado FROM Notven WHERE Numnfi = '000091'"_s).toInt(), 0);
    EXPECT_EQ(count(u"tbMovEstoq"_s, u"Tipdoc = 'ESTORNO VENDA'"_s), 0);
    EXPECT_EQ(Money::fromDb(value(u"SELECT Atual FROM Estoq WHERE Codprd = '000601' AND Codloj = '01'"_s)), stock);
    EXPECT_EQ(count(u"Notven3"_s, u"Numnfi = '000091'"_s), 1);

    const QList<QSqlRecord> pending = list.Load(tactivo::TouchSalesList::Pending, today(), today());
    ASSERT_EQ(pending.size(), 2);
    // 10,00 + 15,50 = 25,50 over two notes gives 12,75. The empty list on the next line must give
    // zeros without a division.
    EXPECT_EQ(tactivo::TouchSalesList::TotalsText(pending), u"Notes: 2 Amount: 25,50 Average Value: 12,75 "_s);
    EXPECT_EQ(tactivo::TouchSalesList::TotalsText({}), u"Notes: 0 Amount: 0,00 Average Value: 0,00 "_s);
    // the workstation's store as "1": the pattern "%1%" finds store 01's
    setParameter(u"idEstoqueAcabado"_s, u"1"_s);
    EXPECT_EQ(list.Load(tactivo::TouchSalesList::Pending, today(), today()).size(), 2);
    EXPECT_EQ(list.Load(tactivo::TouchSalesList::Sales, yesterday, today()).size(), 1);
}

// Three items of a listed sale chosen for return, the middle one returned
// before: the first and the third come into the touch sale as returned
// lines, the already-returned message is shown once.
TEST_F(TouchSales, OfThreeItemsChosenTheOneReturnedBeforeIsSkippedWithItsMessageOnce)
{
    product(u"000511"_s, units(5), units(5), units(5), units(20));
    product(u"000512"_s, units(6), units(6), units(6), units(20));
    product(u"000513"_s, units(7), units(7), units(7), units(20));
    const QDate day = today().addDays(-2);
    sale(u"000075"_s, day, u"10:00:00"_s,
         {{u"000511"_s, units(1), units(5)}, {u"000512"_s, units(1), units(6)}, {u"000513"_s, units(1), units(7)}},
         {{u"001"_s, units(18), Money()}});
    // the earlier return of the middle item
    insertRow(u"Iteven"_s, {{u"Numnfi"_s, u"000080"_s}, {u"DTASAI"_s, today().startOfDay()}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 6},
                            {u"ITENS"_s, 1}, {u"codigopadrao"_s, u"000512"_s}, {u"Codprd"_s, u"000512"_s}, {u"entsai"_s, u"E"_s},
                            {u"idpedidodevolvido"_s, u"000075"_s}, {u"dtpedidodevolvido"_s, day.startOfDay()},
                            {u"ljpedidodevolvido"_s, u"01"_s}});
    tactivo::TouchReturnedItems screen(m_touch->rules());
    noteitems::NoteItemsView view(nucleo(), u"ANA"_s);
    view.SetReturnReceiver(&screen);
    ASSERT_EQ(view.Open(u"000075"_s, u"01"_s, day.startOfDay(), 1), 3);
    responder->clear();
    responder->yes();
    // Two of the three chosen lines are taken; the refused one in the middle does not stop the one
    // after it.
    EXPECT_EQ(view.ReturnSelected({0, 1, 2}), 2);
    EXPECT_EQ(responder->texts().filter(u"ITEM JÁ DEVOLVIDO ANTERIORMENTE"_s).size(), 1) << responder->texts().join(u" | "_s).toStdString();
    const QList<QSqlRecord> rows =
        db::fetchAll(db(), u"SELECT codprd, troca FROM Orc2 WHERE Sessao = ? AND Deletado = 0 ORDER BY item"_s, {m_touchSession});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).value(0).toString(), u"000511"_s);
    EXPECT_EQ(rows.at(1).value(0).toString(), u"000513"_s);
    EXPECT_EQ(rows.at(1).value(1).toString(), u"E"_s);
    EXPECT_EQ(m_touch->state().returnedNumber, u"000075"_s);
}

// A touch quote's items carry their lines' commission (the product's
// segment) where the workstation does not ask the seller's.
TEST_F(TouchSales, AQuotesItemsCarryTheirLinesCommission)
{
    setParameter(u"clienteOrcamento"_s, 0);
    openShiftRow(u"00001"_s, today());
    // The commission is reached in steps: the product's line in Linhas names segment 07, and the
    // segment holds the 5. The line has the same code as the product, which is why the update
    // looks for 000821 in Codlin.
    insertRow(u"Segmento"_s, {{u"Codseg"_s, u"07"_s}, {u"Nomseg"_s, u"CAMISARIA"_s}, {u"VlrComissao"_s, units(5).toDb()}});
    product(u"000821"_s, units(30), units(30), units(30), units(10));
    sql(u"UPDATE Linhas SET Codseg = '07' WHERE Codlin = '000821'"_s);
    attendance::AttendanceConfirmation confirm(nucleo(), *m_venda, m_touch->rules().lines(), m_touch->rules().totals(), m_touch->state());
    attendance::DocumentRecovery recovery(nucleo(), *m_venda, m_touch->rules().lines(), m_touch->rules().totals(), m_touch->state());
    tactivo::TouchRecordedDocuments documents(nucleo(), m_touch->rules(), confirm, recovery);
    key(u"821"_s);
    // Yes records the quote and No declines issuing it, so the print callback, which this test
    // does not set, is not needed.
    responder->yes().no();
    const QString quote = documents.RecordQuote();
    ASSERT_FALSE(quote.isEmpty()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(Money::fromDb(value(u"SELECT Comissao FROM Iteven WHERE Numnfi = ? AND Status = 5"_s, {quote})), units(5));
}
