// The purchase-notes list and its operations: F4 moves a note's goods into
// stock and turns its due dates into payables, F10 takes both back, DEL
// cancels a confirmed note or deletes a pending one; the grain dealer's
// payment plan (single payments, cheques, card instalments with the
// remainder on the last, the weekend rule) and its payables at
// confirmation; the filter flags and the search; the item-by-item check-in;
// the cost printout read back from its PDF.

#include "backoffice/purchasing/NoteCheckIn.h"
#include "backoffice/purchasing/PurchaseItemEntry.h"
#include "backoffice/purchasing/PurchaseNote.h"
#include "backoffice/purchasing/PurchaseNoteOperations.h"
#include "backoffice/purchasing/PurchaseNotesList.h"
#include "backoffice/purchasing/PurchasePaymentPlan.h"
#include "backoffice/purchasing/PurchasePrintouts.h"
#include "backoffice/purchasing/tests/PurchaseFixture.h"
#include "backoffice/sales/TdtmFiscal.h"
#include "backoffice/stock/TdtmProduto.h"
#include "schema/procedures/Procedures.h"

#include "PdfTools.h"
#include "report/Renderer.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {
// Whole money or quantity: units(20) is 20,00.
Money units(int n) { return Money::fromUnits(n); }
// Hundredths: cents(1) is 0,01.
Money cents(int n) { return Money::fromCents(n); }
} // namespace

// Gives each test a notes list and the operations that act on its current row. The usual order is
// noteWithTwoLines, which stores a note and remembers its number and date, then any SQL that
// alters the note, then openList, then an operation.
class PurchaseListTest : public PurchaseFixture {
protected:
    void SetUp() override
    {
        PurchaseFixture::SetUp();
        if (HasFatalFailure())
            return;
        schema::procedures::installCaller();
        // codes a reader sends: digits
        product(u"000101"_s, u"CAFE TORRADO"_s, 10);
        product(u"000102"_s, u"ACUCAR CRISTAL"_s, 4);
        // The list keeps working with the fixture's own state: a test changes a field of state and
        // runs the query again to see the effect. The operations take the list by reference, so it
        // has to exist first.
        list = std::make_unique<purchaselist::PurchaseNotesList>(nucleo(), state);
        ops = std::make_unique<purchaselist::PurchaseOperations>(nucleo(), *list, u"WJX"_s, u"ANA PAULA"_s, u"000"_s);
    }

    // A saved note with lines of 000101 (3 at 10,00) and 000102 (5 at 4,00).
    QString noteWithTwoLines(bool grain = false)
    {
        PurchaseNote note(nucleo(), u"WJX"_s, grain);
        EXPECT_TRUE(note.LoadByMode(0));
        note.header().supplier = u"0007"_s;
        note.header().cfop = u"1102"_s;
        note.header().carrier = u"001"_s;
        note.header().invoiceNumber = u"4455"_s;
        // The header is saved before the lines because each item entry is opened on the note's
        // key.
        EXPECT_EQ(note.Salvar(), purchase::SaveResult::Saved);
        // Enters one line as the item screen does: the code is looked up, then quantity, cost and
        // price are registered. The margin is 50, so a cost of 10,00 gives the sale price 15,00
        // that the layout test looks for.
        const auto enter = [&](const QString& code, Money quantity, Money cost) {
            PurchaseItemEntry entry(nucleo(), note.Key());
            EXPECT_EQ(entry.ReadCode(code), purchaseentry::Lookup::Found);
            // The answer is queued before Register so that a question it may ask is met with yes.
            responder->yes();
            EXPECT_EQ(entry.Register(quantity, cost, units(50), purchaseentry::PriceOf(cost, units(50)), u"09012100"_s),
                      purchaseentry::Registered::Written);
        };
        enter(u"000101"_s, units(3), units(10));
        enter(u"000102"_s, units(5), units(4));
        // Only the latest note is remembered. A test that needs two notes copies the number before
        // it calls this helper again.
        number = note.CurrentNumber();
        date = note.CurrentDate();
        return number;
    }
    // Selects the note last created as the list's current row. The ASSERT ends only this helper,
    // so after a failed Locate the test itself goes on.
    void openList()
    {
        list->Open(date.date());
        ASSERT_TRUE(list->Locate(number, date.date(), u"01"_s));
    }
    Money stock(const QString& code)
    {
        // Reads the stock of store 01 straight from the table, not through the list or a data
        // module.
        return Money::fromDb(value(u"SELECT Atual FROM Estoq WHERE Codloj = '01' AND Codprd = ?"_s, {code}));
    }
    QStringList titles()
    {
        // One text per payable: number, value, charge type, company and supplier, as in "A-1/3
        // 20,00 DUP 0001 0007". Sorting by number makes the comparison independent of the order of
        // insertion.
        QStringList out;
        for (const QSqlRecord& r : db::fetchAll(db(), u"SELECT Numdpl, Vlrtit, Tipcob, CODEMP, Codfab FROM Duppag ORDER BY Numdpl"_s))
            out << r.value(0).toString() + u" "_s + Money::fromDb(r.value(1)).format(u"0.00") + u" "_s + r.value(2).toString() + u" "_s
                       + r.value(3).toString() + u" "_s + r.value(4).toString();
        return out;
    }

    // The declaration order matters: members are destroyed from the last to the first, so the
    // operations go before the list they refer to, and the list before the state.
    purchaselist::FilterState state;
    std::unique_ptr<purchaselist::PurchaseNotesList> list;
    std::unique_ptr<purchaselist::PurchaseOperations> ops;
    QString number;
    QDateTime date;
};

// Follows one note through confirmation, a refused second confirmation, reversal and a refused
// second reversal, checking stock, movements, payables and the Cupom flag at each stage.
TEST_F(PurchaseListTest, ConfirmationMovesStockAndCreatesTheDueDatesTitlesAndReversalTakesBothBack)
{
    noteWithTwoLines();
    // three due dates, a fourth left as the editor stores an unfilled one
    sql(u"UPDATE Notven SET TIPOCONTA = 3, CODBAN = '001', idCobranca = '0001', DVenc1 = '10/01/2027', TVenc1 = 'A', VVenc1 = ?, "
        "DVenc2 = '10/02/2027', TVenc2 = 'B', VVenc2 = ?, DVenc3 = '10/03/2027', TVenc3 = 'C', VVenc3 = ?, DVenc4 = '  /  /    ' "
        "WHERE Numnfi = ?"_s,
        {units(20).toDb(), units(20).toDb(), units(20).toDb(), number});
    // Opened after the UPDATE so that the list reads the note with its due dates.
    openList();
    responder->yes();
    ops->Confirm();
    // The stock of 10 grows by the quantities of the lines: 10 + 3 = 13 here and 10 + 5 = 15 for
    // the other product.
    EXPECT_EQ(stock(u"000101"_s), units(13));
    EXPECT_EQ(stock(u"000102"_s), units(15));
    // One stock movement per line of the note.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbMovEstoq WHERE Tipdoc = 'COMPRA' AND Numdoc = ?"_s, {number}).toInt(), 2);
    EXPECT_EQ(value(u"SELECT Cupom FROM Notven WHERE Numnfi = ?"_s, {number}).toInt(), 1);
    // The number is the TVenc text, then position and count. The fourth date holds only slashes
    // and blanks and is not counted, so the titles read 1/3 to 3/3 and not 1/4.
    EXPECT_EQ(titles(), (QStringList{u"A-1/3 20,00 DUP 0001 0007"_s, u"B-2/3 20,00 DUP 0001 0007"_s, u"C-3/3 20,00 DUP 0001 0007"_s}));
    // The supplier's invoice number from the note's header travels to each title; the second one
    // is taken as the sample.
    EXPECT_EQ(value(u"SELECT Notfis FROM Duppag WHERE Numdpl = 'B-2/3'"_s).toString(), u"4455"_s);

    // a second confirmation is refused after the list is read again
    responder->clear();
    // No answer is queued after the clear, so the text found below comes from this call, and the
    // three titles must not have doubled.
    ops->Confirm();
    EXPECT_EQ(responder->lastText(), purchaselist::texts::AlreadyConfirmed);
    EXPECT_EQ(titles().size(), 3);

    responder->yes();
    ops->Reverse();
    // Reversal takes off what confirmation added: 13 - 3 and 15 - 5 both return to 10.
    EXPECT_EQ(stock(u"000101"_s), units(10));
    EXPECT_EQ(stock(u"000102"_s), units(10));
    EXPECT_TRUE(titles().isEmpty());
    // COALESCE lets the note count as pending whether the flag is NULL or 0 after the reversal.
    EXPECT_EQ(value(u"SELECT COALESCE(Cupom, 0) FROM Notven WHERE Numnfi = ?"_s, {number}).toInt(), 0);
    // a pending note is not reversed
    responder->clear();
    ops->Reverse();
    EXPECT_EQ(responder->lastText(), purchaselist::texts::ReverseNotConfirmed);
}

// Two refusals on one note. First a line has no stock row, then the note has no lines at all;
// neither attempt may set the confirmed flag.
TEST_F(PurchaseListTest, ANoteWithoutItemsOrWithAnUnstockedItemIsNotConfirmed)
{
    noteWithTwoLines();
    openList();
    // The row is removed only now because the note was entered while the product was still in
    // stock. One missing row out of two is enough to refuse the whole note.
    sql(u"DELETE FROM Estoq WHERE Codprd = '000102'"_s);
    ops->Confirm();
    EXPECT_EQ(responder->lastText(), purchaselist::texts::ItemsNotStocked);
    // The stock row is still absent, but with no lines left the answer changes from
    // ItemsNotStocked to NoItems.
    sql(u"DELETE FROM Iteven WHERE Numnfi = ?"_s, {number});
    responder->yes();
    ops->Confirm();
    EXPECT_EQ(responder->lastText(), purchaselist::texts::NoItems);
    EXPECT_EQ(value(u"SELECT COALESCE(Cupom, 0) FROM Notven WHERE Numnfi = ?"_s, {number}).toInt(), 0);
}

// The same command has two outcomes. A confirmed note stays in the table as cancelled and its
// goods leave the stock; a pending note disappears with its lines.
TEST_F(PurchaseListTest, DeleteRemovesAPendingNoteAndCancelsAConfirmedOne)
{
    noteWithTwoLines();
    openList();
    responder->yes();
    ops->Confirm();
    responder->yes();
    ops->Delete(date.date());
    EXPECT_EQ(value(u"SELECT Cancelado FROM Notven WHERE Numnfi = ?"_s, {number}).toInt(), 1);
    // The confirmation had raised the stock to 13, so 10 shows that the cancellation also took the
    // goods back.
    EXPECT_EQ(stock(u"000101"_s), units(10));
    responder->clear();
    ops->Delete(date.date());
    EXPECT_EQ(responder->lastText(), purchaselist::texts::AlreadyCancelled);

    // A second note, left pending. From here on the remembered number names this one, not the
    // cancelled note.
    noteWithTwoLines();
    openList();
    responder->yes();
    ops->Delete(date.date());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven WHERE Numnfi = ?"_s, {number}).toInt(), 0);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Iteven WHERE Numnfi = ?"_s, {number}).toInt(), 0);
    // Three calls of Delete were made, one of them refused, and exactly one log row carries this
    // text. The cancellation therefore must not be logged as a deletion.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao LIKE 'Realizando Exclusão da Nota de Compra: %'"_s).toInt(), 1);
}

// Works with one confirmed and one pending note of the same supplier and day, so each filter has
// something to keep and something to drop.
TEST_F(PurchaseListTest, TheFilterFlagsAndTheSearchNarrowTheList)
{
    noteWithTwoLines();
    // Copied because the next call overwrites the number; the first note is the one confirmed
    // below.
    const QString first = number;
    noteWithTwoLines();
    list->Open(date.date());
    ASSERT_TRUE(list->Locate(first, date.date(), u"01"_s));
    responder->yes();
    ops->Confirm();
    struct Case {
        const char* name;
        bool confirmed, pending;
        int rows;
    };
    // The two flags narrow the list only when exactly one is set. With neither or with both the
    // two notes appear; "confirmed" alone and "pending" alone leave one each.
    for (const Case& c : {Case{"neither", false, false, 2}, Case{"both", true, true, 2}, Case{"confirmed", true, false, 1},
                          Case{"pending", false, true, 1}}) {
        SCOPED_TRACE(c.name);
        state.confirmedOnly = c.confirmed;
        state.pendingOnly = c.pending;
        // The flags take effect only when the query runs again.
        list->Ativa_Consulta_Notas();
        EXPECT_EQ(list->rows().size(), c.rows);
    }
    state.confirmedOnly = state.pendingOnly = false;
    // Lower-case "sul" finds DISTRIBUIDORA SUL: the filter ignores case and matches inside the
    // name.
    state.supplier = u"sul"_s;
    list->Ativa_Consulta_Notas();
    EXPECT_EQ(list->rows().size(), 2);
    state.supplier = u"NORTE"_s;
    list->Ativa_Consulta_Notas();
    EXPECT_TRUE(list->rows().isEmpty());

    // Both notes get the same value so that the summary's total is known: 2 x 50,00 = 100,00.
    sql(u"UPDATE Notven SET Vlrnfi = ? WHERE Status = 3"_s, {units(50).toDb()});
    // Empty criteria find both notes although state.supplier still says NORTE: the search does not
    // go through the list's filter.
    const purchaselist::SearchResult found = purchaselist::SearchNotes(nucleo(), QString(), QDate(), QString());
    ASSERT_EQ(found.rows.size(), 2);
    EXPECT_EQ(found.Summary().toStdString(), "Registros Encontrados: 2 - Total: 100,00");
    // Picking a result must bring the list to that note: the period shrinks to one day and the
    // current row is the second note, despite the supplier filter that had just emptied the list.
    purchaselist::PickSearchResult(*list, found.rows.at(1));
    EXPECT_EQ(state.from, state.to);
    ASSERT_NE(list->currentRow(), nullptr);
    EXPECT_EQ(list->currentRow()->value(u"Numnfi"_s).toString(), number);
    // The chosen column leads and the others follow as tie-breakers: 2 sorts by supplier name
    // first, 9 by Fantasia first.
    EXPECT_EQ(purchaselist::OrderByClause(2), u"Order by F.Razsoc,P1.Dtanfi,P1.Numnfi,Fantasia"_s);
    EXPECT_EQ(purchaselist::OrderByClause(9), u"Order by Fantasia,P1.Numnfi,P1.Dtanfi,F.Razsoc"_s);
}

// Carries a card plan from its instalments to the payables, then through reversal, a second
// confirmation and the erasing of the plan.
TEST_F(PurchaseListTest, AGrainDealersCardPlanSplitsTheRemainderOntoTheLastAndBecomesThePayables)
{
    setParameter(u"GeralProdutoTipoCadastro"_s, 2);
    noteWithTwoLines(true);
    // The plan is given 100,00 to cover, while the note's two lines add up to 50,00. The titles
    // checked later add up to 100,00, so they come from the plan and not from the lines.
    paymentplan::Note n{number, u"01"_s, u"4455"_s, u"0007"_s, u"0001"_s, date, date.date(), units(100), Money(), Money()};
    paymentplan::PaymentPlan plan(nucleo(), n, u"WJX"_s, u"ANA PAULA"_s);
    plan.Start();
    ASSERT_EQ(plan.Choose(u"6"_s), paymentplan::PaymentPlan::ChooseResult::Chosen);
    EXPECT_EQ(plan.kind()->text, u"CAR"_s);
    const QDate friday(2027, 1, 8);
    // 100,00 in three parts is 33,33 twice, and the last takes the remaining 33,34. The due dates
    // are counted from 8 January by 30, 60 and 90 days: 7 February, moved to the 8th, then 9 March
    // and 8 April. A moved date does not push the later ones.
    plan.AddCardInstalments(units(100), 3, 30, friday);
    QStringList rows;
    for (const QSqlRecord& r : db::fetchAll(db(), u"SELECT Titulo, valorTitulo, dtVencimento FROM tbPagtoCompra ORDER BY Parcela"_s))
        rows << r.value(0).toString() + u" "_s + Money::fromDb(r.value(1)).format(u"0.00") + u" "_s
                    + db::toDate(r.value(2)).toString(u"dd/MM/yyyy"_s);
    // 07/02/2027 is a Sunday, moved to the Monday
    EXPECT_EQ(rows, (QStringList{u"4455-01/03 33,33 08/02/2027"_s, u"4455-02/03 33,33 09/03/2027"_s, u"4455-03/03 33,34 08/04/2027"_s}));
    // 33,33 + 33,33 + 33,34 leaves nothing open, which is what lets Close answer Done.
    EXPECT_EQ(plan.Balance(), Money());
    EXPECT_EQ(plan.Close(), paymentplan::PaymentPlan::Finish::Done);

    openList();
    responder->yes();
    ops->Confirm();
    // Each instalment has become a title with the same number and value and the charge type CAR of
    // the chosen kind.
    EXPECT_EQ(titles(), (QStringList{u"4455-01/03 33,33 CAR 0001 0007"_s, u"4455-02/03 33,33 CAR 0001 0007"_s,
                                     u"4455-03/03 33,34 CAR 0001 0007"_s}));
    // The three instalments are now marked billed, the mark that GeneratePayables looks at when it
    // picks its rows.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbPagtoCompra WHERE Faturado = 1"_s).toInt(), 3);
    // reversed and confirmed again: the plan stays billed, no new titles
    responder->yes();
    // Reversal removes the titles but leaves Faturado at 1. The confirmation after it finds no
    // unbilled instalment and so creates nothing.
    ops->Reverse();
    EXPECT_TRUE(titles().isEmpty());
    responder->yes();
    ops->Confirm();
    EXPECT_TRUE(titles().isEmpty());
    // "FECHAR" erases the plan
    plan.Cancel();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbPagtoCompra"_s).toInt(), 0);
}

// Enters 300,00 as three cheques of which the first is typed by hand, so the offered shares have
// to be worked out again after each entry.
TEST_F(PurchaseListTest, ChequesOfferTheShareAndTheLastTakesTheRemainder)
{
    noteWithTwoLines(true);
    paymentplan::Note n{number, u"01"_s, u"4455"_s, u"0007"_s, u"0001"_s, date, date.date(), units(300), Money(), Money()};
    paymentplan::PaymentPlan plan(nucleo(), n, u"WJX"_s, u"ANA PAULA"_s);
    plan.Start();
    // Two different refusals: "12" is accepted as a code but belongs to no registered kind, while
    // "1234" is turned down as a code. Only "001" goes on to the entries.
    EXPECT_EQ(plan.Choose(u"12"_s), paymentplan::PaymentPlan::ChooseResult::NotRegistered);
    EXPECT_EQ(plan.Choose(u"1234"_s), paymentplan::PaymentPlan::ChooseResult::Invalid);
    ASSERT_EQ(plan.Choose(u"001"_s), paymentplan::PaymentPlan::ChooseResult::Chosen);
    const QDate friday(2027, 1, 8);
    // After 150,00 of 300,00 two cheques remain, so each is offered (300 - 150) / 2 = 75,00. The
    // next date is two periods of 30 days after 8 January, that is 9 March.
    auto step = plan.AddSeriesEntry(units(300), 3, units(150), friday, u"OBS"_s, 30, friday);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->nextOffered, units(75));
    EXPECT_FALSE(step->lastIsFixed);
    EXPECT_EQ(step->nextDue, QDate(2027, 3, 9));   // today + 60 days, a Sunday, moved to the Monday
    // With 75,00 more, 225,00 is covered and one cheque is left. It must take the whole rest,
    // which is why lastIsFixed turns true.
    step = plan.AddSeriesEntry(units(300), 3, step->nextOffered, step->nextDue, u"OBS"_s, 30, friday);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->nextOffered, units(75));
    EXPECT_TRUE(step->lastIsFixed);
    // Closing now is refused as Short because 75,00 of the 300,00 is still open.
    EXPECT_EQ(plan.Close(), paymentplan::PaymentPlan::Finish::Short);
    step = plan.AddSeriesEntry(units(300), 3, cents(1), step->nextDue, QString(), 30, friday);   // the last: the remainder, whatever typed
    ASSERT_TRUE(step);
    EXPECT_TRUE(step->finished);
    // The series of three is complete, so a fourth entry yields no step and must not change the
    // sum checked next.
    EXPECT_FALSE(plan.AddSeriesEntry(units(300), 3, units(1), friday, QString(), 30, friday));
    EXPECT_EQ(plan.Paid(), units(300));
    EXPECT_EQ(value(u"SELECT valorTitulo FROM tbPagtoCompra WHERE Parcela = '03'"_s).toString().isEmpty(), false);
    // The typed 0,01 was replaced by the remainder: 300,00 - 225,00 = 75,00.
    EXPECT_EQ(Money::fromDb(value(u"SELECT valorTitulo FROM tbPagtoCompra WHERE Parcela = '03'"_s)), units(75));
    // a single payment numbered 01 again breaks the plan's key
    ASSERT_EQ(plan.Choose(u"002"_s), paymentplan::PaymentPlan::ChooseResult::Chosen);
    // Number 01 is already held by the first cheque, and AppendInstalment throws before it inserts
    // a number twice. The paid sum below must therefore stay at 300,00.
    EXPECT_ANY_THROW(plan.AddSinglePayment(units(10), 1, 0, QString(), friday));
    EXPECT_EQ(plan.Paid(), units(300));

    struct Day {
        QDate in, out;
    };
    // Saturday the 9th and Sunday the 10th both move to Monday the 11th; Friday the 8th stays.
    for (const Day& d : {Day{QDate(2027, 1, 9), QDate(2027, 1, 11)}, Day{QDate(2027, 1, 10), QDate(2027, 1, 11)},
                         Day{QDate(2027, 1, 8), QDate(2027, 1, 8)}})
        EXPECT_EQ(paymentplan::MoveOffWeekend(d.in), d.out);
}

// Counts a note's goods by reading codes, then by importing collector files, and last asks for a
// second check-in of a note already checked.
TEST_F(PurchaseListTest, TheCheckInMarksTheNoteOnlyWhenEveryCountMatches)
{
    noteWithTwoLines();
    checkin::Document doc{number, u"01"_s, 0, 3, date, u"ANA PAULA"_s, u"WJX"_s, u"0007"_s};
    checkin::NoteCheckIn check(nucleo(), doc);
    check.Load();
    ASSERT_EQ(check.state(), checkin::NoteCheckIn::State::Loaded);
    ASSERT_EQ(check.lines().size(), 2);
    EXPECT_TRUE(check.partiesText().startsWith(u"Origem: 01 - "_s));
    // Stands in for the question about a lot and answers that none was given. These products have
    // no lot rows, so the reads still succeed.
    const auto noLot = [](const QString&) { return std::optional<QString>(); };

    // a foreign code raises the alert and locks the reading until "Parar"
    EXPECT_FALSE(check.ReadCode(u"9999999999999"_s, noLot));
    EXPECT_EQ(check.alert(), checkin::texts::NotInDocument);
    EXPECT_FALSE(check.readingAllowed());
    // 101 belongs to the note and is accepted further down; here it is refused only because the
    // alert has locked the reading.
    EXPECT_FALSE(check.ReadCode(u"101"_s, noLot));
    // Stop lifts the lock even though it answers false at this point.
    EXPECT_FALSE(check.Stop());
    EXPECT_TRUE(check.readingAllowed());

    // The quantity typed applies to one read: 000101 is counted as 3 at once, and the quantity is
    // then back at 1.
    ASSERT_TRUE(check.SetQuantity(u"3"_s));
    EXPECT_TRUE(check.ReadCode(u"101"_s, noLot));   // padded to 000101
    EXPECT_EQ(check.quantity(), units(1));
    // Four single reads against the five units on the note leave one missing, so the confirmation
    // below has a difference to report.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(check.ReadCode(u"000102"_s, noLot));
    EXPECT_EQ(check.Confirm(), checkin::NoteCheckIn::Confirmation::Alerted);
    EXPECT_EQ(check.alert(), checkin::texts::Divergent);
    // A divergent count must leave the note unmarked in the database.
    EXPECT_EQ(value(u"SELECT COALESCE(Conferido, 0) FROM Notven WHERE Numnfi = ?"_s, {number}).toInt(), 0);
    // The divergence alert locks the reading as well, so it is stopped before the missing unit is
    // read. The earlier counts are kept: 4 + 1 = 5 matches the line.
    check.Stop();
    EXPECT_TRUE(check.ReadCode(u"000102"_s, noLot));
    responder->yes();
    EXPECT_EQ(check.Confirm(), checkin::NoteCheckIn::Confirmation::Checked);
    EXPECT_EQ(value(u"SELECT Conferido FROM Notven WHERE Numnfi = ?"_s, {number}).toInt(), 1);
    // Exactly one log row: the divergent attempt has not written this text.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao = ?"_s,
                    {u"Realizando operacao de check-in da COMPRA: "_s + number + u"; Loja: 01;"_s})
                  .toInt(),
              1);

    // a collector file of five codes, one foreign: four counted, the alert stays
    checkin::NoteCheckIn file(nucleo(), doc);
    // A new check-in of the same document starts its counts from zero, whatever the first one had
    // reached.
    file.Load();
    QTemporaryDir dir;
    QFile codes(dir.filePath(u"coletor.txt"_s));
    ASSERT_TRUE(codes.open(QIODevice::WriteOnly));
    // The foreign code stands in the middle on purpose: the two codes after it must still be
    // counted. That makes two units of each product, four in all.
    codes.write("000101\n000102\n7890000000000\n000102\n000101\n");
    codes.close();
    EXPECT_EQ(file.ImportCollectorFile(codes.fileName()), 4);
    EXPECT_EQ(file.alert(), checkin::texts::NotInDocument);
    EXPECT_EQ(file.lines().at(0).counted + file.lines().at(1).counted, units(4));
    // a code longer than the collector's twenty characters refuses the file,
    // naming its line, and counts nothing of it
    checkin::NoteCheckIn longer(nucleo(), doc);
    longer.Load();
    QFile wide(dir.filePath(u"longo.txt"_s));
    ASSERT_TRUE(wide.open(QIODevice::WriteOnly));
    // The third line has 21 characters. The blank second line is counted in the numbering, so the
    // message must name LINHA 3.
    wide.write("000101\n\n123456789012345678901\n000102\n");
    wide.close();
    try {
        longer.ImportCollectorFile(wide.fileName());
        // Reached only when the import returns normally, which would mean that the long code was
        // accepted.
        ADD_FAILURE() << "a 21-character line was taken";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(u"LINHA 3 "_s)) << e.what();
    }
    // The first line held a valid code, yet nothing is counted: a refused file has no partial
    // effect.
    EXPECT_EQ(longer.lines().at(0).counted + longer.lines().at(1).counted, Money());

    // F8 again: refused without re-checking, asked with it
    setParameter(u"PermiteReconferirTransferencia"_s, 0);
    // The list is read again so that its current row shows the note as checked.
    openList();
    EXPECT_FALSE(ops->CheckIn());
    EXPECT_EQ(responder->lastText().toStdString(), purchaselist::texts::AlreadyChecked.toStdString());
    setParameter(u"PermiteReconferirTransferencia"_s, 1);
    // With the parameter at 1 a question replaces the refusal, and this queued answer agrees to
    // it.
    responder->ok();
    EXPECT_TRUE(ops->CheckIn());
}

// The note asks for 5 units of 000102 while its lot holds 4, which sets the check made at each
// read apart from the withdrawal made at confirmation.
TEST_F(PurchaseListTest, LotsAreCheckedPerReadAndWithdrawnOnConfirmation)
{
    noteWithTwoLines();
    insertRow(u"tbLoteProduto"_s, {{u"CodigoBarras"_s, u"000102"_s}, {u"CodigoProduto"_s, u"000102"_s}, {u"idLote"_s, u"L1"_s},
                                   {u"Qtd"_s, units(4).toDb()},
                                   {u"MesValidade"_s, u"12"_s}, {u"AnoValidade"_s, u"2028"_s}, {u"MesFabricacao"_s, u"01"_s},
                                   {u"AnoFabricacao"_s, u"2026"_s}, {u"idEmpresa"_s, u"0001"_s}, {u"idEstoque"_s, u"0001"_s}});
    checkin::NoteCheckIn check(nucleo(), {number, u"01"_s, 0, 3, date, u"ANA PAULA"_s, u"WJX"_s, u"0007"_s});
    check.Load();
    const auto lot = [](const QString&) { return std::optional<QString>(u"L1"_s); };
    const auto none = [](const QString&) { return std::optional<QString>(); };
    // A product that has a lot row is not counted without a lot, even though its code belongs to
    // the note.
    EXPECT_FALSE(check.ReadCode(u"000102"_s, none));
    EXPECT_EQ(responder->lastText(), checkin::texts::NoLot);
    check.SetQuantity(u"5"_s);
    // A single read of 5 exceeds the 4 in the lot and is refused. It counts nothing: otherwise the
    // reads below would overshoot the line and the confirmation could not succeed.
    EXPECT_FALSE(check.ReadCode(u"000102"_s, lot));
    EXPECT_EQ(responder->lastText(), checkin::texts::LotShort);
    // two reads of 3 each pass against 4
    check.SetQuantity(u"3"_s);
    // Each read is compared with the stored 4 alone, not with what earlier reads took. So 3, then
    // 1, then 1 pass, although together they make 5.
    EXPECT_TRUE(check.ReadCode(u"000102"_s, lot));
    EXPECT_TRUE(check.ReadCode(u"000102"_s, lot));   // 1 more
    check.SetQuantity(u"3"_s);
    // 000101 has no lot row, so the same missing answer that was refused for 000102 is accepted
    // here.
    EXPECT_TRUE(check.ReadCode(u"000101"_s, none));
    check.SetQuantity(u"1"_s);
    EXPECT_TRUE(check.ReadCode(u"000102"_s, lot));
    responder->yes();
    ASSERT_EQ(check.Confirm(), checkin::NoteCheckIn::Confirmation::Checked);
    // The lot is reduced by the full count only at confirmation: 4 - 5 = -1. The test fixes that
    // it may go below zero.
    EXPECT_EQ(Money::fromDb(value(u"SELECT Qtd FROM tbLoteProduto WHERE idLote = 'L1'"_s)), units(-1));
    // Short codes are filled with zeros on the left, to six digits with 0 and to ten with 1. A
    // code already longer, such as thirteen digits, is returned unchanged, and a letter gives no
    // code at all.
    EXPECT_EQ(checkin::PadCode(u"123"_s, 0), u"000123"_s);
    EXPECT_EQ(checkin::PadCode(u"123"_s, 1), u"0000000123"_s);
    EXPECT_EQ(checkin::PadCode(u"7891234567895"_s, 0), u"7891234567895"_s);
    EXPECT_FALSE(checkin::PadCode(u"12A"_s, 0));
}

// Writes the documents to PDF and reads the text back, so the checks cover what is really printed
// and not only the document in memory.
TEST_F(PurchaseListTest, TheCostPrintoutShowsTheCostColumnsAndTheirSums)
{
    noteWithTwoLines();
    TdtmProduto products(nucleo());
    // Loads the rows that qrNota returns; the layouts below are built from this one result.
    ASSERT_GT(products.OpenNoteForPrint(u"D"_s, {u"01"_s, number, date, 3}), 0);
    purchaseprint::NoteLayout cost;
    cost.showSale = false;
    const report::Document doc = cost.Build(products.qrNota(), number, QDateTime(QDate(2027, 1, 8), QTime(9, 0)));
    QTemporaryDir dir;
    const QString file = dir.filePath(u"custo.pdf"_s);
    report::writePdf(doc, file);
    const QString text = reporttest::pdfText(file);
    EXPECT_TRUE(text.contains(u"NOTA DE COMPRA - "_s + number)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Custo"_s));
    // The word must be absent from the whole document, headings and totals included, when the sale
    // columns are off.
    EXPECT_FALSE(text.contains(u"Venda"_s));
    // The quantity is 3 + 5 = 8 and the cost total 3 x 10,00 + 5 x 4,00 = 50,00.
    EXPECT_TRUE(text.contains(u"Qtd.: 8"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Total Custo: 50,00"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"CAFE TORRADO"_s));
    EXPECT_TRUE(text.contains(u"30,00"_s));   // the first line's total

    // the grain dealers' layout: company block, payments, totals, signature
    purchaseprint::GrainNoteLayout grain;
    grain.showSale = false;
    grain.company = {u"LOJA CENTRO LTDA"_s, u"CNPJ: 11.222.333/0001-81"_s};
    grain.payments1 = {u"001 - DINHEIRO  R$ 30,00"_s};
    grain.payments2 = {u"002 - CHEQUE  R$ 20,00"_s};
    const QString grainFile = dir.filePath(u"cerealista.pdf"_s);
    report::writePdf(grain.Build(products.qrNota(), number, QDateTime::currentDateTime()), grainFile);
    const QString gt = reporttest::pdfText(grainFile);
    // The payment lines were given with two blanks before "R$" but are expected with one, and the
    // spaced-out words of the fiscal notice likewise: the text read back has its runs of blanks
    // reduced. "Itens" counts the note's lines, so it is 2 and not 8.
    for (const QString& expected : {u"COMPRA: "_s + number, u"LOJA CENTRO LTDA"_s, u"Pagamento:"_s, u"002 - CHEQUE R$ 20,00"_s, u"S E M V A L O R F I S C A L"_s,
                                    u"Itens........: 2"_s, u"ASSINATURA"_s})
        EXPECT_TRUE(gt.contains(expected)) << expected.toStdString() << "\n" << gt.toStdString();
    EXPECT_FALSE(gt.contains(u"Venda"_s));

    list->Open(date.date());
    // The period is copied from state only after the list has been opened for the day, so the
    // heading shows that period.
    purchaseprint::ListLayout lists{u"LOJA CENTRO LTDA"_s, state.from, state.to};
    const QString grouped = dir.filePath(u"fornecedor.pdf"_s);
    report::writePdf(lists.BySupplier(list->rows(), QDateTime::currentDateTime()), grouped);
    const QString g = reporttest::pdfText(grouped);
    EXPECT_TRUE(g.contains(u"RESUMO FORNECEDOR: 1"_s)) << g.toStdString();
    EXPECT_TRUE(g.contains(u"PEND."_s));
}

// The note layouts against their bands: the company's and the supplier's
// blocks, the columns of each routine (cost, sale, both), the summary with
// the note's taxes and charges, the due dates and the additional data; and
// the layout with departments.
TEST_F(PurchaseListTest, TheNoteLayoutsShowTheirBlocksColumnsAndTotals)
{
    // one municipality, in place of the code table's row for it
    sql(u"DELETE FROM tbMunicipio WHERE UF = '41' AND Munic = '06902'"_s);
    // The company and the supplier refer to this row by state 41 and city 06902. The printed
    // address shows its names, CURITIBA and PARANA.
    insertRow(u"tbMunicipio"_s, {{u"Munic"_s, u"06902"_s}, {u"NomeMunic"_s, u"CURITIBA"_s}, {u"UF"_s, u"41"_s}, {u"SiglaUF"_s, u"PR"_s},
                                 {u"NomeUF"_s, u"PARANA"_s}});
    // The numbers are stored as bare digits. On paper 12345678000195 must read 12.345.678/0001-95
    // and 04133334444 must read (041)3333-4444, while the postal code stays as stored.
    sql(u"UPDATE Empresas SET CODCGC = '12345678000195', INSEST = '9012345678', ENDCOM = 'RUA DAS FLORES', NUMERO = '100', "
        "BAIRRO = 'CENTRO', CODCEP = '80010000', FONE01 = '04133334444', FAX_01 = '04133335555', EMAIL = 'loja@centro.com.br', "
        "idEstado = '41', idCidade = '06902' WHERE Codemp = '0001'"_s);
    sql(u"UPDATE tbDistribuidor SET InscEst = '1122334455', End1 = 'AV DO PORTO', NUMERO = '2000', Bairro = 'PORTAO', Cep = '81020000', "
        "Fone = '04132221111', Fax = '04132229999', Email = 'vendas@sul.com.br', idEstado = '41', idCidade = '06902' WHERE Codforn = '0007'"_s);
    // The segment reaches the products through their line and is what the departments layout
    // prints as the department.
    insertRow(u"Segmento"_s, {{u"Codseg"_s, u"07"_s}, {u"Nomseg"_s, u"MERCEARIA"_s}});
    sql(u"UPDATE Linhas SET Codseg = '07'"_s);
    noteWithTwoLines();
    // The charges mostly differ from one another, so a value printed beside the wrong label is
    // noticed. The two instalments, 31,00 and 30,00, make up the note's 61,00.
    sql(u"UPDATE Notven SET Vlrtab = ?, Vlrnfi = ?, Descon = ?, bcicms = ?, vicms = ?, bcicmssub = ?, vicmssub = ?, VFrete = ?, vseguro = ?, "
        "out_desp = ?, vtipi = ?, TVENC1 = 'DUP', DVENC1 = '10/02/2027', VVENC1 = ?, TVENC2 = 'DUP', DVENC2 = '10/03/2027', VVENC2 = ?, "
        "infadicional1 = 'ENTREGA EM DUAS VEZES', infadicional4 = 'DESTINATARIO' WHERE Numnfi = ?"_s,
        {units(50).toDb(), units(61).toDb(), units(2).toDb(), units(50).toDb(), units(9).toDb(), units(11).toDb(), units(3).toDb(),
         units(7).toDb(), u"1.00"_s, units(4).toDb(), u"5.00"_s, units(31).toDb(), units(30).toDb(), number});
    // Queried after the updates above, since the layouts print from the rows loaded here.
    TdtmProduto products(nucleo());
    ASSERT_GT(products.OpenNoteForPrint(u"D"_s, {u"01"_s, number, date, 3}), 0);
    QTemporaryDir dir;
    // Writes a document under its own file name and returns the text read back from it.
    const auto printed = [&](const report::Document& doc, const QString& name) {
        const QString file = dir.filePath(name);
        report::writePdf(doc, file);
        return reporttest::pdfText(file);
    };
    // in every column set: the title, both blocks, the note's data and charges
    const QStringList always{
        u"NOTA DE COMPRA - "_s + number, u"EMPRESA: LOJA CENTRO LTDA"_s, u"CNPJ: 12.345.678/0001-95"_s, u"IE: 9012345678"_s,
        u"Telefone: (041)3333-4444 (041)3333-5555"_s, u"Email: loja@centro.com.br"_s,
        u"Endereço: RUA DAS FLORES Numero: 100 Bairro: CENTRO Cidade: CURITIBA Estado: PARANA CEP: 80010000"_s,
        u"Fornecedor: DISTRIBUIDORA SUL LTDA"_s, u"CNPJ: 11.222.333/0001-81"_s, u"IE: 1122334455"_s,
        u"Telefone: (041)3222-1111 (041)3222-9999"_s, u"Email: vendas@sul.com.br"_s,
        u"Endereço: AV DO PORTO Numero: 2000 Bairro: PORTAO Cidade: CURITIBA Estado: PARANA CEP: 81020000"_s,
        u"Data da Nota: "_s + date.toString(u"dd/MM/yyyy"_s), u"N.Nota Fornecedor: 4455"_s,
        u"Item"_s, u"Código"_s, u"Descrição"_s, u"Referência"_s, u"QTD."_s, u"CAFE TORRADO"_s, u"ACUCAR CRISTAL"_s,
        u"Resumo ==> 2 Itens"_s, u"Qtd.: 8"_s, u"Valor Produtos 50,00"_s, u"Valor Nota: 61,00"_s, u"Base ICMS 50,00"_s,
        u"Valor ICMS 9,00"_s, u"Base ICMS ST 11,00"_s, u"Valor ICMS ST 3,00"_s, u"FRETE 7,00"_s, u"SEGURO 1,00"_s,
        u"OUTRAS DESP. 4,00"_s, u"Valor IPI 5,00"_s, u"DESCONTO 2,00"_s, u"VENCIMENTOS:"_s, u"10/02/2027 DUP 31,00"_s,
        u"10/03/2027 DUP 30,00"_s, u"DADOS ADICIONAIS DA NOTA:"_s, u"Transportador: TRANSPORTES RAPIDO LTDA"_s,
        u"ENTREGA EM DUAS VEZES"_s, u"FRETE POR CONTA DO: DESTINATARIO"_s};
    const Money saleTotal = Money::fromDb(value(u"SELECT SUM(PRCVEN * Qtdped / 10000) FROM Iteven WHERE Numnfi = ?"_s, {number}));
    // A total of zero would make the comparison of the sale total below prove very little.
    ASSERT_GT(saleTotal, Money());
    struct Case {
        const char* routine;
        bool cost, sale;
    };
    // The three column sets share the same rows, so a difference in the text can only come from
    // the two switches.
    for (const Case& c : {Case{"custo", true, false}, Case{"venda", false, true}, Case{"custo e venda", true, true}}) {
        SCOPED_TRACE(c.routine);
        purchaseprint::NoteLayout layout;
        layout.showCost = c.cost;
        layout.showSale = c.sale;
        const QString t = printed(layout.Build(products.qrNota(), number, QDateTime::currentDateTime()), QString::fromLatin1(c.routine) + u".pdf"_s);
        for (const QString& expected : always)
            EXPECT_TRUE(t.contains(expected)) << expected.toStdString() << "\n" << t.toStdString();
        // the cost columns: cost, line total and the cost total; the margin
        // only with both; the sale price and the sale total
        EXPECT_EQ(t.contains(u"Custo"_s), c.cost);
        EXPECT_EQ(t.contains(u"Total Custo: 50,00"_s), c.cost);
        // The margin relates cost to sale price and is printed only when both are shown.
        EXPECT_EQ(t.contains(u"Mrg."_s), c.cost && c.sale);
        EXPECT_EQ(t.contains(u"Venda"_s), c.sale);
        EXPECT_EQ(t.contains(u"Total Venda: "_s + saleTotal.format(u"###,###,##0.00")), c.sale);
        // the first line: cost 10,00 and total 30,00, sale price 15,00
        QString first;
        // The amounts are looked for in the product's own line, because 30,00 also appears among
        // the due dates and would hide a missing cost column.
        for (const QString& line : t.split(u'\n'))
            if (line.contains(u"CAFE TORRADO"_s))
                first = line;
        EXPECT_EQ(first.contains(u"30,00"_s), c.cost) << first.toStdString();
        EXPECT_EQ(first.contains(u"15,00"_s), c.sale) << first.toStdString();
        // The weights are off by default, whichever columns are chosen.
        EXPECT_FALSE(t.contains(u"PESO BRUTO"_s));
    }
    // the grain dealers' register adds the weights: 3 x 1,1 + 5 x 1,1 and 3 + 5
    // (each row carries its product's weights times its quantity)
    purchaseprint::NoteLayout weighed;
    weighed.weights = true;
    const QString w = printed(weighed.Build(products.qrNota(), number, QDateTime::currentDateTime()), u"pesos.pdf"_s);
    EXPECT_TRUE(w.contains(u"PESO BRUTO: 8,800"_s)) << w.toStdString();
    EXPECT_TRUE(w.contains(u"PESO LIQUIDO: 8,000"_s)) << w.toStdString();
    // the grain dealers' own note: cost and sale columns, the weights, the
    // observation read as "RPD:", the note's totals
    purchaseprint::GrainNoteLayout grain;
    // Cost and sale keep their defaults and are both shown. No company lines, payments or logo are
    // given, so the texts expected here come from the rows alone.
    grain.grainRegister = true;
    const QString g = printed(grain.Build(products.qrNota(), number, QDateTime::currentDateTime()), u"cerealista.pdf"_s);
    for (const QString& expected : {u"COMPRA: "_s + number, u"Fornecedor: DISTRIBUIDORA SUL LTDA"_s, u"CÓDIGO"_s, u"DESCRIÇÃO"_s, u"REF."_s,
                                    u"Custo"_s, u"Mrg."_s, u"Venda"_s, u"Itens........: 2"_s, u"Unds........: 8"_s, u"PESO BRUTO: 8,800"_s,
                                    u"PESO LIQUIDO: 8,000"_s, u"FRETE POR CONTA DO: DESTINATARIO"_s, u"RPD: ENTREGA EM DUAS VEZES"_s,
                                    u"Desc.Nota...: 2,00"_s, u"Total..............: 61,00"_s, u"ASSINATURA"_s, u"DATA"_s})
        EXPECT_TRUE(g.contains(expected)) << expected.toStdString() << "\n" << g.toStdString();

    // with departments: each line's department, the sums, charges, due dates
    const QString d = printed(purchaseprint::DepartmentNoteLayout().Build(products.qrNota(), number, QDateTime::currentDateTime()),
                              u"departamento.pdf"_s);
    // "Itens" here is the sum of the quantities, 3 + 5 = 8, whereas the grain dealers' layout
    // prints the 2 lines under a similar label.
    for (const QString& expected :
         {u"NOTA DE COMPRA - "_s + number, u"EMPRESA: LOJA CENTRO LTDA"_s, u"Data da Nota: "_s + date.toString(u"dd/MM/yyyy"_s),
          u"Fornecedor: DISTRIBUIDORA SUL LTDA"_s, u"N.Nota Fornecedor: 4455"_s, u"Departamento"_s, u"MERCEARIA"_s, u"Mrg."_s,
          u"Resumo ==>"_s, u"50,00"_s, saleTotal.format(u"###,###,##0.00"), u"Base ICMS"_s, u"Valor ICMS ST"_s, u"OUTRAS DESP."_s,
          u"Valor Produtos"_s, u"Itens: 8"_s, u"Valor Nota: 61,00"_s, u"VENCIMENTOS:"_s, u"10/02/2027 DUP 31,00"_s,
          u"DADOS ADICIONAIS DA NOTA: ENTREGA EM DUAS VEZES"_s, u"Transportador: TRANSPORTES RAPIDO LTDA"_s})
        EXPECT_TRUE(d.contains(expected)) << expected.toStdString() << "\n" << d.toStdString();
}

// The lists of the F3 menu: by supplier (a group per supplier with its
// notes, its summary and the overall one; a cancelled note that was
// confirmed reads "CANC.") and the fiscal list of the confirmed entries.
TEST_F(PurchaseListTest, TheSupplierAndFiscalListsShowTheirGroupsLinesAndSums)
{
    // The name sorts before DISTRIBUIDORA SUL LTDA, which the checks on the order of the groups
    // rely on.
    insertRow(u"tbDistribuidor"_s, {{u"Codforn"_s, u"0008"_s}, {u"Razsoc"_s, u"ATACADO NORTE LTDA"_s}, {u"NomFan"_s, u"NORTE"_s}});
    QStringList numbers;
    // Four equal notes, then told apart by SQL: the fourth goes to the other supplier, the third
    // is cancelled after confirmation and the first receives due dates. The second stays pending
    // for the fiscal part.
    for (int i = 0; i < 4; ++i)
        numbers << noteWithTwoLines();
    sql(u"UPDATE Notven SET Codcli = '0008' WHERE Numnfi = ?"_s, {numbers.at(3)});
    sql(u"UPDATE Notven SET Cupom = 1, Cancelado = 1 WHERE Numnfi = ?"_s, {numbers.at(2)});
    // The second instalment is left empty between the first and the third. The printed line must
    // join the two without a gap.
    sql(u"UPDATE Notven SET DVenc1 = '10/01/2027', VVenc1 = ?, DVenc3 = '10/03/2027', VVenc3 = ? WHERE Numnfi = ?"_s,
        {units(30).toDb(), units(20).toDb(), numbers.at(0)});
    list->Open(date.date());
    ASSERT_EQ(list->rows().size(), 4);
    QList<QSqlRecord> bySupplier = list->rows();
    // The grouped layout expects its rows ordered by supplier. A stable sort keeps the list's own
    // order among the notes of one supplier.
    std::stable_sort(bySupplier.begin(), bySupplier.end(), [](const QSqlRecord& a, const QSqlRecord& b) {
        return a.value(u"Fornecedor"_s).toString() < b.value(u"Fornecedor"_s).toString();
    });
    purchaseprint::ListLayout lists{u"LOJA CENTRO LTDA"_s, state.from, state.to};
    QTemporaryDir dir;
    const QString grouped = dir.filePath(u"fornecedor.pdf"_s);
    report::writePdf(lists.BySupplier(bySupplier, QDateTime::currentDateTime()), grouped);
    const QString g = reporttest::pdfText(grouped);
    // The notes have equal values, so the supplier's sum is three times and the overall sum four
    // times one note. The quantities follow suit: 3 x 8 = 24 and 4 x 8 = 32. The cancelled note is
    // part of both.
    const Money each = Money::fromDb(list->rows().first().value(u"Vlrnfi"_s));
    const QString three = (each * 3).format(u"###,###,##0.00"), four = (each * 4).format(u"###,###,##0.00");
    for (const QString& expected : {u"NOTAS DE COMPRA POR FORNECEDOR"_s, u"LOJA CENTRO LTDA"_s, state.from + u" à "_s + state.to,
                                    u"Nota Fiscal"_s, u"Emissão"_s, u"Chegada"_s, u"Responsável"_s, u"Qtd."_s, u"Produtos"_s,
                                    u"Desconto"_s, u"Valor Nota"_s, u"Status"_s, u"ATACADO NORTE LTDA"_s, u"DISTRIBUIDORA SUL LTDA"_s,
                                    u"RESUMO FORNECEDOR: 1"_s, u"RESUMO FORNECEDOR: 3"_s, u"CANC."_s, u"PEND."_s,
                                    u"Venctos.=> 10/01/2027 - 30,00 10/03/2027 - 20,00"_s, u"Resumo de Notas de Compra ==> 4"_s,
                                    u"24"_s, u"32"_s, three, four})
        EXPECT_TRUE(g.contains(expected)) << expected.toStdString() << "\n" << g.toStdString();
    // Only the first note has due dates with a value; the others print no instalment line.
    EXPECT_EQ(g.count(u"Venctos.=>"_s), 1);
    // the supplier's name heads its group, before its notes and its summary
    EXPECT_LT(g.indexOf(u"ATACADO NORTE LTDA"_s), g.indexOf(u"RESUMO FORNECEDOR: 1"_s));
    // Together with the checks beside it this fixes the sequence: a supplier's name, its summary,
    // and only then the next supplier.
    EXPECT_LT(g.indexOf(u"RESUMO FORNECEDOR: 1"_s), g.indexOf(u"DISTRIBUIDORA SUL LTDA"_s));
    EXPECT_LT(g.indexOf(u"DISTRIBUIDORA SUL LTDA"_s), g.indexOf(u"RESUMO FORNECEDOR: 3"_s));
    // each group's header and footer on silver: two shaded bands a supplier
    const report::Document doc = lists.BySupplier(bySupplier, QDateTime::currentDateTime());
    // Only filled frames count. Two suppliers with a header and a footer each make four; an
    // unfilled frame or a shaded note line would not belong in this figure.
    int shaded = 0;
    for (const report::Page& page : doc.pages)
        for (const report::Item& item : page.items)
            shaded += item.kind == report::Item::Frame && item.filled ? 1 : 0;
    EXPECT_EQ(shaded, 4);

    // the fiscal list: the confirmed entries of the period, one line per
    // entry and rate, the sums of the base and the tax
    number = numbers.at(1);
    // openList goes by the remembered number, which was just set to the second note. The date left
    // by the last note still serves because only its day is used.
    openList();
    responder->yes();
    ops->Confirm();
    // On failure the last message shown is printed, which tells why the confirmation was refused.
    ASSERT_EQ(value(u"SELECT Cupom FROM Notven WHERE Numnfi = ?"_s, {number}).toInt(), 1) << responder->lastText().toStdString();
    sql(u"UPDATE Empresas SET CODCGC = '12345678000195' WHERE Codemp = '0001'"_s);
    TdtmFiscal fiscal(nucleo());
    ASSERT_GT(fiscal.OpenEntryIcmsList(u"%%"_s, date.date(), date.date()), 0);
    const QString fiscalFile = dir.filePath(u"fiscal.pdf"_s);
    report::writePdf(lists.Fiscal(fiscal.qry().rows, QDateTime::currentDateTime()), fiscalFile);
    const QString f = reporttest::pdfText(fiscalFile);
    const QSqlRecord& first = fiscal.qry().rows.first();
    // The expected sums are added up from the rows the query returned, so the test checks the
    // printout's arithmetic and not the tax rules behind the rows.
    Money base, tax;
    for (const QSqlRecord& r : fiscal.qry().rows) {
        base += Money::fromDb(r.value(u"BASEICMS"_s));
        tax += Money::fromDb(r.value(u"VALORICMS"_s));
    }
    // Without a positive base the expected sums could be plain zeros and would prove nothing.
    ASSERT_GT(base, Money());
    for (const QString& expected : {u"NOTAS FISCAIS RECEBIDAS"_s, u"LOJA CENTRO LTDA"_s, u"Destinatário"_s, u"Nota Fiscal"_s, u"Emissor"_s,
                                    u"Emissão"_s, u"Entrada"_s, u"CFOP"_s, u"Vlr.Contábil"_s, u"ICMS"_s, u"BASE ICMS"_s, u"VLR. ICMS"_s,
                                    first.value(u"Destinatario"_s).toString(), u"4455"_s, u"DISTRIBUIDORA SUL LTDA"_s,
                                    u"Resumo de Notas de Compra ==> "_s + QString::number(fiscal.qry().rows.size()),
                                    base.format(u"###,###,###,##0.00"), tax.format(u"###,###,###,##0.00")})
        EXPECT_TRUE(f.contains(expected)) << expected.toStdString() << "\n" << f.toStdString();
    // the cancelled and the pending notes are not fiscal entries
    EXPECT_FALSE(f.contains(u"ATACADO NORTE LTDA"_s));
}

// Checks both ways the importer can go, with a launcher that only records what it was asked to
// start.
TEST_F(PurchaseListTest, TheImporterStartsFromTheProgramFolderWithTheArgumentList)
{
    QTemporaryDir folder;
    QStringList started;
    // Path and arguments go into one list, the path first, so a single comparison later covers
    // both.
    const auto start = [&](const QString& path, const QStringList& args) {
        started << path << args;
        return true;
    };
    // The folder is still empty: the call must report the missing program and never reach the
    // launcher.
    EXPECT_FALSE(ops->StartImporter(folder.path(), start, {u"--config"_s, u"/srv/loja/config.ini"_s}));
    EXPECT_EQ(responder->lastText(), purchaselist::texts::ImporterMissing);
    EXPECT_TRUE(started.isEmpty());
    // An empty file with the expected name is enough for the operation to go on; its content plays
    // no part.
    QFile program(folder.filePath(u"Xmporta"_s));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    EXPECT_TRUE(ops->StartImporter(folder.path(), start, {u"--config"_s, u"/srv/loja/config.ini"_s}));
    // The arguments must arrive complete, separate and in the order given.
    EXPECT_EQ(started, (QStringList{folder.filePath(u"Xmporta"_s), u"--config"_s, u"/srv/loja/config.ini"_s}));
}

// Prints two notes with gaps in their due dates. The first has instalments 1 and 6, the second 3
// and 7, so both lines of the instalment block are exercised.
TEST_F(PurchaseListTest, TheListPrintoutShowsTheInstalmentLinesByTheFirstAndSeventhValue)
{
    noteWithTwoLines();
    const QString first = number;
    // Instalments 1 and 6 are the two ends of the first line, so this note needs no second one.
    sql(u"UPDATE Notven SET BCIcms = ?, VIcms = ?, VlrNotificacao = ?, DVenc1 = '10/01/2027', VVenc1 = ?, DVenc6 = '10/06/2027', VVenc6 = ? "
        "WHERE Numnfi = ?"_s,
        {units(100).toDb(), units(18).toDb(), units(7).toDb(), units(30).toDb(), units(20).toDb(), first});
    noteWithTwoLines();
    // Here the first instalment has no value while the third and the seventh do; both must appear.
    sql(u"UPDATE Notven SET DVenc7 = '10/07/2027', VVenc7 = ?, DVenc3 = '10/03/2027', VVenc3 = ? WHERE Numnfi = ?"_s,
        {units(33).toDb(), units(27).toDb(), number});
    list->Open(date.date());
    purchaseprint::ListLayout lists{u"LOJA CENTRO LTDA"_s, state.from, state.to};
    QTemporaryDir dir;
    const QString file = dir.filePath(u"lista.pdf"_s);
    report::writePdf(lists.General(list->rows(), QDateTime::currentDateTime()), file);
    const QString t = reporttest::pdfText(file);
    for (const QString& expected : {u"NOTAS DE COMPRA DE PRODUTOS"_s, u"Base ICMS"_s, u"Valor ICMS"_s, u"10/01/2027 - 30,00"_s, u"10/06/2027 - 20,00"_s,
                                    u"10/03/2027 - 27,00"_s, u"10/07/2027 - 33,00"_s, u"Resumo de Notas de Compra ==>"_s, u"PEND."_s})
        EXPECT_TRUE(t.contains(expected)) << expected.toStdString() << "\n" << t.toStdString();
    // the first note's one line, the second's two (its first instalment is zero)
    EXPECT_EQ(t.count(u"Venctos.=>"_s), 2);
    const QStringList lines = t.split(u'\n');
    // The text was already searched for both dates above, so neither index should remain at -1 and
    // the comparison below is between two real lines.
    int seventh = -1, third = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(u"10/07/2027"_s))
            seventh = i;
        if (lines.at(i).contains(u"10/03/2027"_s))
            third = i;
    }
    // Instalment 7 has to be printed on a later line than instalment 3 of the same note.
    EXPECT_GT(seventh, third) << "instalment 7 on the second line";
}
