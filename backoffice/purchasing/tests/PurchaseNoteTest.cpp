// The purchase note: a new note numbered at its first save with two lines
// entered by code, the totals and percentages, the instalment check and the
// remainder of the plan, the move of a saved note to a new key with the
// apportionment, the lines' edit, removal and renumbering, the refusals on
// a confirmed note, the average cost, the numbering across years and the
// grain dealer's authorised titles.

#include "backoffice/purchasing/PurchaseItemEntry.h"
#include "backoffice/purchasing/PurchaseNote.h"
#include "backoffice/purchasing/TdtmDocumento.h"
#include "backoffice/purchasing/tests/PurchaseFixture.h"

using namespace Qt::StringLiterals;

namespace {
Money units(int n) { return Money::fromUnits(n); }
Money cents(int n) { return Money::fromCents(n); }
} // namespace

// Each test drives one note both through its own methods and through the tables: the note is
// loaded and saved, lines come in through a separate PurchaseItemEntry, and the results are read
// back by SQL. Changes from "another workstation" are played by SQL behind the note's back, so the
// note's memory and the tables differ on purpose until the note reads again. The SQL checks pick
// out purchase rows by Status = 3.
class PurchaseNoteTest : public PurchaseFixture {
protected:
    void SetUp() override
    {
        PurchaseFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the note would be built on a fixture that failed halfway.
        if (HasFatalFailure())
            return;
        // Built here and not as a plain member, because members are constructed before SetUp runs
        // and the note needs the nucleo() that the base has prepared.
        note = std::make_unique<PurchaseNote>(nucleo(), u"WJX"_s);
    }
    // Fills the three fields that Salvar refuses to be without. Supplier 0007 is also the one in
    // the Duppag rows of the title tests, so changing it here would stop those rows from matching.
    void keyHeader()
    {
        note->header().supplier = u"0007"_s;
        note->header().cfop = u"1102"_s;
        note->header().carrier = u"001"_s;
    }
    // A new note saved with its header.
    void newNote()
    {
        // The load in mode 0 starts an unsaved note, and the save then gives it the key that
        // enter() hands to the entry. A failed ASSERT leaves this helper but not the test that
        // called it, so later failures in a test can stem from here.
        ASSERT_TRUE(note->LoadByMode(0));
        keyHeader();
        ASSERT_EQ(note->Salvar(), purchase::SaveResult::Saved);
    }
    // F3: the code read and the line registered (the question answered Yes).
    void enter(const QString& code, Money quantity, Money cost, const QString& ncm = u"09012100"_s)
    {
        // The entry takes the note's key as it is at this moment, so the note has to be saved
        // first, and a note moved to another date or store needs a new entry.
        PurchaseItemEntry entry(nucleo(), note->Key());
        ASSERT_EQ(entry.ReadCode(code), purchaseentry::Lookup::Found);
        // The answer has to be in place before Register, which puts its question during the call
        // and returns Declined on a No.
        responder->yes();
        // The price is derived with a margin of 50 % on the cost: a cost of 4,00 gives 6,00, the
        // PRCVEN the first test expects.
        ASSERT_EQ(entry.Register(quantity, cost, units(50), purchaseentry::PriceOf(cost, units(50)), ncm),
                  purchaseentry::Registered::Written);
        // The entry writes the line to the table by itself. This read brings it into the note's
        // own list, which the totals, searches and deletions of the tests depend on.
        note->Ativa_Consulta_ItensNotas();
    }
    // Gives the lines as "item=code" in item order, such as "1=P00001", so one comparison checks
    // the numbering, the products and their count. ITENS is stored in the database form of Money,
    // hence the conversion here and the units(n).toDb() wherever a test binds an item number.
    QStringList linesOf(const QString& number)
    {
        QStringList out;
        for (const QSqlRecord& r : db::fetchAll(db(), u"SELECT ITENS, Codprd FROM Iteven WHERE Numnfi = ? AND Status = 3 ORDER BY ITENS"_s,
                                                 {number}))
            out << QString::number(Money::fromDb(r.value(0)).units()) + u'=' + r.value(1).toString();
        return out;
    }

    std::unique_ptr<PurchaseNote> note;
};

TEST_F(PurchaseNoteTest, ANewNoteIsNumberedAtItsFirstSaveAndTakesTwoLinesByCode)
{
    ASSERT_TRUE(note->LoadByMode(0));
    EXPECT_EQ(note->header().company, u"0001"_s);
    EXPECT_EQ(note->header().stockCompany, u"0001"_s);
    EXPECT_EQ(note->header().collectionCompany, u"0001"_s);
    EXPECT_EQ(note->header().responsible, u"ANA PAULA"_s);
    EXPECT_EQ(note->header().freight, 1);
    // Before the save this is a proposal worked out from the notes already stored. CurrentNumber
    // holds the number the note really got, which may differ when another note is saved in
    // between.
    EXPECT_EQ(note->ShownNumber(), u"000001"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven WHERE Status = 3"_s).toInt(), 0);   // nothing written yet
    keyHeader();
    ASSERT_EQ(note->Salvar(), purchase::SaveResult::Saved);
    EXPECT_EQ(note->CurrentNumber(), u"000001"_s);
    // The save turns the new note (mode 0) into an open, stored one (mode 1). Mode 2 is the
    // read-only state that a confirmed note falls into.
    EXPECT_EQ(note->Mode(), 1);

    // F3 with a four-digit code is padded; the second code as typed
    EXPECT_EQ(purchaseentry::PadCode(u"1234"_s, 0), u"001234"_s);
    // 2 x 10,00 and 5 x 4,00 give the 40,00 expected in the header below. Table value and note
    // value agree because no discount, freight or other amount is typed.
    enter(u"P00001"_s, units(2), units(10));
    enter(u"P00002"_s, units(5), units(4), u"17019900"_s);
    ASSERT_EQ(note->Salvar(), purchase::SaveResult::Saved);

    const auto head = db::fetchOne(db(), u"SELECT * FROM Notven WHERE Numnfi = '000001' AND Status = 3"_s);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->value(u"Codloj"_s).toString(), u"01"_s);
    EXPECT_EQ(head->value(u"Codcli"_s).toString(), u"0007"_s);
    EXPECT_EQ(head->value(u"Codope"_s).toString(), u"1102"_s);
    EXPECT_EQ(head->value(u"Codtrans"_s).toString(), u"001"_s);
    EXPECT_EQ(head->value(u"TipNatureza"_s).toString(), u"COMPRA"_s);
    // Cupom 0 is an open note. The tests confirm a note by setting it to 1, after which saving,
    // entering, editing and deleting are refused.
    EXPECT_EQ(head->value(u"Cupom"_s).toInt(), 0);
    EXPECT_EQ(head->value(u"RespCancel"_s).toString(), u"ANA PAULA"_s);
    EXPECT_EQ(head->value(u"TIPOCONTA"_s).toInt(), 3);   // "Duplicata" on a new screen
    EXPECT_EQ(head->value(u"InfAdicional4"_s).toString(), u"2 - Destinatário"_s);
    EXPECT_EQ(Money::fromDb(head->value(u"Vlrtab"_s)), units(40));
    EXPECT_EQ(Money::fromDb(head->value(u"Vlrnfi"_s)), units(40));
    EXPECT_EQ(linesOf(u"000001"_s), (QStringList{u"1=P00001"_s, u"2=P00002"_s}));
    const auto line = db::fetchOne(db(), u"SELECT * FROM Iteven WHERE Numnfi = '000001' AND Codprd = 'P00002'"_s);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->value(u"Entsai"_s).toString(), u"E"_s);
    EXPECT_EQ(Money::fromDb(line->value(u"PrecoTotal"_s)), units(20));
    EXPECT_EQ(Money::fromDb(line->value(u"Prccus"_s)), units(4));
    EXPECT_EQ(Money::fromDb(line->value(u"PRCVEN"_s)), units(6));
    // The NCM typed at the entry is kept on the product's Linhas row, so it outlives this note.
    EXPECT_EQ(value(u"SELECT ncm FROM Linhas WHERE Codlin = 'P00002'"_s).toString(), u"17019900"_s);
    // the audit rows of the insert and of the change
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao LIKE 'Criando Nota de Compra: 000001;%'"_s).toInt(), 1);

    // a product already on the note goes into its line
    enter(u"P00001"_s, units(1), units(12));
    EXPECT_EQ(linesOf(u"000001"_s).size(), 2);
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoTotal FROM Iteven WHERE Numnfi = '000001' AND Codprd = 'P00001'"_s)), units(30));
    // the second note of the store follows
    PurchaseNote second(nucleo(), u"WJX"_s);
    ASSERT_TRUE(second.LoadByMode(0));
    EXPECT_EQ(second.ShownNumber(), u"000002"_s);
}

TEST_F(PurchaseNoteTest, TheEntryRefusesUnknownAndInactiveCodesAndAConfirmedNote)
{
    newNote();
    PurchaseItemEntry entry(nucleo(), note->Key());
    EXPECT_EQ(entry.ReadCode(u"999999"_s), purchaseentry::Lookup::NotFound);
    EXPECT_EQ(responder->lastText(), purchaseentry::NotFound);
    // The asterisk in Codtam is the one thing changed, and the same code that other tests enter
    // without trouble is now reported as inactive instead of not found.
    sql(u"UPDATE prodto SET Codtam = '*1KG' WHERE Codprd = 'P00002'"_s);
    EXPECT_EQ(entry.ReadCode(u"P00002"_s), purchaseentry::Lookup::Inactive);
    EXPECT_EQ(responder->lastText(), purchaseentry::Inactive);
    ASSERT_EQ(entry.ReadCode(u"P00001"_s), purchaseentry::Lookup::Found);
    // A No leaves the entry usable: the code read above stays in place, and the next Register runs
    // without another ReadCode.
    responder->no();
    EXPECT_EQ(entry.Register(units(1), units(10), Money(), units(10), QString()), purchaseentry::Registered::Declined);
    // The note is confirmed after the entry was opened and its code read. Register therefore has
    // to look at the stored state at the moment of writing, since what the entry learned at its
    // start is out of date.
    sql(u"UPDATE Notven SET Cupom = 1 WHERE Numnfi = ?"_s, {note->CurrentNumber()});
    responder->yes();
    EXPECT_EQ(entry.Register(units(1), units(10), Money(), units(10), QString()), purchaseentry::Registered::Locked);
    EXPECT_EQ(responder->lastText(), purchase::texts::Locked);
    // No line exists after both attempts, so neither the declined nor the locked registration
    // wrote anything before returning.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Iteven WHERE Status = 3"_s).toInt(), 0);
}

TEST_F(PurchaseNoteTest, TheNoteValueTakesTheAmountsButNotTheIcms)
{
    newNote();
    enter(u"P00001"_s, units(10), units(10));   // products 100,00
    PurchaseNote::Header& h = note->header();
    h.discount = u"10,00"_s;
    h.freightValue = u"5,00"_s;
    h.insurance = u"2,00"_s;
    h.otherExpenses = u"1,00"_s;
    h.ipi = u"3,00"_s;
    h.stValue = u"4,00"_s;
    h.icmsBase = u"100,00"_s;
    h.icmsValue = u"18,00"_s;
    note->Atualiza_Total_Notas();
    // 100,00 - 10,00 + 5,00 + 2,00 + 1,00 + 3,00 + 4,00 = 105,00. The ICMS base and value are
    // typed as well, and would show at once if they were added.
    EXPECT_EQ(note->totals().noteValue, units(105));
    EXPECT_EQ(h.discountPercent, u"10,0000"_s);
    EXPECT_EQ(h.freightPercent, u"5,5556"_s);   // 5,00 over 100,00 - 10,00
    ASSERT_EQ(note->Salvar(), purchase::SaveResult::Saved);
    EXPECT_EQ(Money::fromDb(value(u"SELECT Vlrnfi FROM Notven WHERE Numnfi = ?"_s, {note->CurrentNumber()})), units(105));

    // 10 % with products 200,00: the discount 20,00 and the items' IPI
    sql(u"UPDATE Iteven SET Qtdped = ?, Quanti = ?, PrecoTotal = ?, IPI = ? WHERE Status = 3"_s,
        {units(20).toDb(), units(20).toDb(), units(200).toDb(), units(5).toDb()});
    // This direction derives the percentages from the amounts. It has to run before the
    // percentages are typed, as it would otherwise overwrite them with those of the old amounts.
    note->Atualiza_Total_Notas();
    h.discountPercent = u"10"_s;
    h.freightPercent = u"0"_s;
    // The opposite direction: 10 % of 200,00 gives the discount of 20,00. The IPI is 5 % of the
    // full 200,00, not of the 180,00 left after the discount, which would be 9,00.
    note->Atualiza_Total_Percentual_Notas();
    EXPECT_EQ(h.discount, u"20,00"_s);
    EXPECT_EQ(h.ipi, u"10,00"_s);   // 5 % of the items replaces what was typed
}

TEST_F(PurchaseNoteTest, WithoutItemsTheDiscountIsAPercentageOfOne)
{
    ASSERT_TRUE(note->LoadByMode(0));
    note->header().discount = u"5,00"_s;
    note->Atualiza_Total_Notas();
    // With no products the amount is divided by 1,00 instead of zero: 5,00 / 1,00 x 100 =
    // 500,0000. A strange percentage on an empty note is thus expected and no sign of a wrong
    // discount.
    EXPECT_EQ(note->header().discountPercent, u"500,0000"_s);
}

TEST_F(PurchaseNoteTest, AnInstalmentPlanMustMatchTheNoteValue)
{
    newNote();
    enter(u"P00001"_s, units(10), units(10));   // 100,00
    const QString number = note->CurrentNumber();
    struct Case {
        const char* name;
        QList<Money> values;
        purchase::SaveResult expected;
    };
    // One cent too little or too much is refused, so there is no tolerance for rounding in a plan.
    // The order matters: the cases share one note, and the checks after the loop read what the
    // last case, 60,00 and 40,00, has stored.
    const QList<Case> cases{
        {"every value zero is not compared", {}, purchase::SaveResult::Saved},
        {"99,99 against 100,00", {units(50), cents(4999)}, purchase::SaveResult::InstalmentsDiffer},
        {"100,01 against 100,00", {units(100), cents(1)}, purchase::SaveResult::InstalmentsDiffer},
        {"the note value in two", {units(60), units(40)}, purchase::SaveResult::Saved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The header keeps the rows of the case before, whose values would otherwise count in the
        // next sum.
        note->ClearInstalments();
        for (int i = 0; i < c.values.size(); ++i) {
            note->header().instalments[i].due = QDate(2027, 1 + i, 10).toString(u"dd/MM/yyyy"_s);
            note->header().instalments[i].title = number + u"/0"_s + QString::number(i + 1);
            note->header().instalments[i].value = c.values.at(i).format(u"0.00");
        }
        // Drops the message of the case before, so that the text compared below must come from
        // this save.
        responder->clear();
        EXPECT_EQ(note->Salvar(), c.expected);
        Money sum;
        for (Money v : c.values)
            sum += v;
        // The message names the note value first and the sum of the plan second; swapping the two
        // arguments would tell the user the opposite.
        if (c.expected == purchase::SaveResult::InstalmentsDiffer) {
            EXPECT_EQ(responder->lastText(), purchase::texts::InstalmentsDiffer(units(100), sum));
        }
    }
    // The columns count from 1 and the header's list from 0, so DVenc2, TVenc2 and VVenc2 are
    // instalments[1]: 10/02/2027, title ending in /02, and 40,00.
    const auto head = db::fetchOne(db(), u"SELECT DVenc2, TVenc2, VVenc2 FROM Notven WHERE Numnfi = ?"_s, {number});
    ASSERT_TRUE(head);
    EXPECT_EQ(head->value(0).toString(), u"10/02/2027"_s);
    EXPECT_EQ(head->value(1).toString(), number + u"/02"_s);
    EXPECT_EQ(Money::fromDb(head->value(2)), units(40));
}

TEST_F(PurchaseNoteTest, TheFirstDueDateSavesAndTheRemainderMovesOn)
{
    ASSERT_TRUE(note->LoadByMode(0));
    keyHeader();
    note->header().freightValue = u"300,00"_s;   // a note value of 300,00 without items
    note->header().instalments[0].due = u"10/01/2027"_s;
    ASSERT_TRUE(note->DueDateLeft(0));   // saves the new note first
    EXPECT_EQ(note->CurrentNumber(), u"000001"_s);
    // The title is the note number with the row behind it, which is why leaving the first date has
    // to save: an unsaved note has no number of its own to build it from.
    EXPECT_EQ(note->header().instalments[0].title, u"000001/01"_s);
    note->header().instalments[0].value = u"100"_s;
    // Leaving a value rewrites it with four decimals and puts what is still open into the next
    // row: 300,00 - 100,00 = 200,00 here, and 300,00 - 100,00 - 50,00 = 150,00 after the second
    // row.
    ASSERT_TRUE(note->ValueLeft(0));
    EXPECT_EQ(note->header().instalments[0].value, u"100,0000"_s);
    EXPECT_EQ(note->header().instalments[1].value, u"200,0000"_s);
    note->header().instalments[1].due = u"10/02/2027"_s;
    ASSERT_TRUE(note->DueDateLeft(1));
    note->header().instalments[1].value = u"50"_s;
    ASSERT_TRUE(note->ValueLeft(1));
    EXPECT_EQ(note->header().instalments[2].value, u"150,0000"_s);
    // a date without a value, a value that is no number, a bad date
    note->header().instalments[2].due = u"10/03/2027"_s;
    note->header().instalments[2].value = QString();
    // A row with a due date must have a value. Empty and unreadable values are refused with
    // different messages, so the caller can keep the user in the box and say why.
    EXPECT_FALSE(note->ValueLeft(2));
    EXPECT_EQ(responder->lastText(), purchase::texts::NoValue);
    note->header().instalments[2].value = u"abc"_s;
    EXPECT_FALSE(note->ValueLeft(2));
    EXPECT_EQ(responder->lastText(), purchase::texts::BadValue);
    // The text has the right shape, but February has no 31st, so the date itself is checked and
    // not just its format.
    note->header().instalments[3].due = u"31/02/2027"_s;
    EXPECT_FALSE(note->DueDateLeft(3));
    EXPECT_EQ(responder->lastText(), purchase::texts::BadDueDate);
    // emptying a date empties its title and value and locks them
    note->header().instalments[1].due.clear();
    ASSERT_TRUE(note->DueDateLeft(1));
    EXPECT_TRUE(note->header().instalments[1].title.isEmpty());
    EXPECT_FALSE(note->RowEditable(1));
    // a title the supplier already has among the payables
    insertRow(u"Duppag"_s, {{u"idxctp"_s, 1}, {u"Codemp"_s, u"0001"_s}, {u"Codfab"_s, u"0007"_s}, {u"Numdpl"_s, u"000001/01"_s}});
    EXPECT_FALSE(note->TitleEntered(0));
    EXPECT_EQ(responder->lastText(), purchase::texts::TitleTaken());
}

TEST_F(PurchaseNoteTest, ANewEntryDateMovesTheNoteAndItsLinesAndApportionsTheAmounts)
{
    newNote();
    enter(u"P00001"_s, units(3), units(10));   // 30,00
    enter(u"P00002"_s, units(10), units(7));   // 70,00
    const QString number = note->CurrentNumber();
    const QDate first = note->CurrentDate().date();
    // The entry date is part of the key of the header and of its lines. Typing another one and
    // saving therefore has to move the stored rows, which the counts below check.
    const QDate moved = first.addDays(-3);
    note->header().entryDate = moved.toString(u"dd/MM/yyyy"_s);
    note->header().discount = u"10,00"_s;
    note->header().freightValue = u"5,00"_s;
    ASSERT_EQ(note->Salvar(), purchase::SaveResult::Saved);
    EXPECT_EQ(note->CurrentNumber(), number);   // the number stays
    EXPECT_EQ(note->CurrentDate().date(), moved);
    // The day is asked for as a range from midnight up to, but not including, the next midnight,
    // so a row is found whatever time of day its date carries.
    const QDateTime from = moved.startOfDay(), to = moved.addDays(1).startOfDay();
    // Each pair of counts asks first on the new day and then on any day. Equal results show that
    // the rows were moved: a copy left on the old day would raise the second count.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven WHERE Numnfi = ? AND Status = 3 AND Dtanfi >= ? AND Dtanfi < ?"_s, {number, from, to}).toInt(), 1);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven WHERE Numnfi = ? AND Status = 3"_s, {number}).toInt(), 1);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Iteven WHERE Numnfi = ? AND Status = 3 AND DTASAI >= ? AND DTASAI < ?"_s, {number, from, to}).toInt(), 2);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Iteven WHERE Numnfi = ? AND Status = 3"_s, {number}).toInt(), 2);
    // the discount and freight spread over the lines by their value
    EXPECT_EQ(Money::fromDb(value(u"SELECT DescItem FROM Iteven WHERE Numnfi = ? AND Codprd = 'P00002'"_s, {number})), units(7));
    EXPECT_EQ(Money::fromDb(value(u"SELECT FreteItem FROM Iteven WHERE Numnfi = ? AND Codprd = 'P00001'"_s, {number})), cents(150));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao LIKE 'Alt. Nota de Compra: %'"_s).toInt(), 1);
    // the store changes too: header and lines go to store 02
    note->header().company = u"0002"_s;
    ASSERT_EQ(note->Salvar(), purchase::SaveResult::Saved);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Iteven WHERE Numnfi = ? AND Codloj = '02'"_s, {number}).toInt(), 2);
    EXPECT_EQ(value(u"SELECT Codloj FROM Notven WHERE Numnfi = ? AND Status = 3"_s, {number}).toString(), u"02"_s);
}

TEST_F(PurchaseNoteTest, TheSaveRefusesAMissingHeaderAndAConfirmedNote)
{
    ASSERT_TRUE(note->LoadByMode(0));
    const struct {
        // A pointer to the member lets each row of the table name the header field it empties, so
        // one loop serves the three refusals.
        QString PurchaseNote::Header::*field;
        purchase::SaveResult expected;
        QString text;
    } cases[] = {
        {&PurchaseNote::Header::supplier, purchase::SaveResult::NoSupplier, purchase::texts::NoSupplier},
        {&PurchaseNote::Header::cfop, purchase::SaveResult::NoCfop, purchase::texts::NoCfop},
        {&PurchaseNote::Header::carrier, purchase::SaveResult::NoCarrier, purchase::texts::NoCarrier},
    };
    for (const auto& c : cases) {
        // Refills the three fields in each round, so that just one is missing and the result can
        // be put down to it.
        keyHeader();
        note->header().*c.field = QString();
        EXPECT_EQ(note->Salvar(), c.expected);
        EXPECT_EQ(responder->lastText(), c.text);
    }
    // None of the three refused saves left a header behind, so the checks come before the first
    // write.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven WHERE Status = 3"_s).toInt(), 0);
    keyHeader();
    ASSERT_EQ(note->Salvar(), purchase::SaveResult::Saved);
    // confirmed by another workstation: refused and shown read-only
    sql(u"UPDATE Notven SET Cupom = 1 WHERE Status = 3"_s);
    note->header().observation = u"CHANGED"_s;
    EXPECT_EQ(note->Salvar(), purchase::SaveResult::Locked);
    EXPECT_EQ(responder->lastText(), purchase::texts::Locked);
    EXPECT_EQ(note->Mode(), 2);
    EXPECT_FALSE(note->EditingEnabled());
    // The observation typed before the refused save has not reached the stored note.
    EXPECT_TRUE(value(u"SELECT InfAdicional1 FROM Notven WHERE Status = 3"_s).toString().isEmpty());
    EXPECT_TRUE(note->RefuseChange());
}

TEST_F(PurchaseNoteTest, LinesAreEditedDeletedAndRenumbered)
{
    newNote();
    enter(u"P00001"_s, units(2), units(10));
    enter(u"P00002"_s, units(1), units(4));
    // a third line by code of another product row
    product(u"P00003"_s, u"FEIJAO CARIOCA"_s, 8);
    enter(u"P00003"_s, units(1), units(8));
    const QString number = note->CurrentNumber();
    // editing QTD from 2 to 3 at a cost of 10: total 30, quantity and cost follow
    PurchaseNote::LineEdit l;
    // The item number says which line to write and the product code proves that it is still the
    // same line. The refusal further down rests on this pair.
    l.item = 1;
    l.productCode = u"P00001"_s;
    l.quantity = units(3);
    l.cost = units(10);
    ASSERT_TRUE(note->PostLine(l));
    const auto first = db::fetchOne(db(), u"SELECT PrecoTotal, Quanti, Prccus FROM Iteven WHERE Numnfi = ? AND ITENS = ?"_s,
                                    {number, units(1).toDb()});
    ASSERT_TRUE(first);
    EXPECT_EQ(Money::fromDb(first->value(0)), units(30));
    EXPECT_EQ(Money::fromDb(first->value(1)), units(3));
    EXPECT_EQ(Money::fromDb(first->value(2)), units(10));
    // The totals follow the edit without a separate call: 30,00 + 4,00 + 8,00 = 42,00.
    EXPECT_EQ(note->totals().products, units(42));
    // a line posted without product is not written
    l.productCode.clear();
    EXPECT_FALSE(note->PostLine(l));
    // line 1 renumbered by another workstation (now another product's
    // number): the edit is refused, no other line takes it
    l.productCode = u"P00002"_s;
    l.quantity = units(7);
    EXPECT_FALSE(note->PostLine(l));
    EXPECT_EQ(responder->lastText(), u"O ITEM 1 FOI ALTERADO EM OUTRA ESTAÇÃO.\r\n\r\nNADA FOI ALTERADO."_s);
    EXPECT_EQ(Money::fromDb(value(u"SELECT Qtdped FROM Iteven WHERE Numnfi = ? AND Codprd = 'P00002'"_s, {number})), units(1));
    // on a note confirmed at another workstation: refused
    sql(u"UPDATE Notven SET Cupom = 1 WHERE Numnfi = ?"_s, {number});
    l.productCode = u"P00001"_s;
    EXPECT_FALSE(note->PostLine(l));
    EXPECT_EQ(responder->lastText(), purchase::texts::Locked);
    sql(u"UPDATE Notven SET Cupom = 0 WHERE Numnfi = ?"_s, {number});
    EXPECT_EQ(Money::fromDb(value(u"SELECT Qtdped FROM Iteven WHERE Numnfi = ? AND Codprd = 'P00001'"_s, {number})), units(3));
    // the search panel
    EXPECT_EQ(note->FindItem(u"2"_s), 1);
    EXPECT_EQ(note->FindCode(u"P00003"_s), 2);
    EXPECT_EQ(note->FindDescription(u"ACUCAR"_s), 1);
    // two lines deleted: the rest renumbered, the instalments emptied
    note->header().instalments[0].due = u"10/01/2027"_s;
    note->header().instalments[0].value = u"42,00"_s;
    responder->no();
    EXPECT_FALSE(note->DeleteLines({1, 2}));
    EXPECT_EQ(linesOf(number).size(), 3);
    responder->yes();
    ASSERT_TRUE(note->DeleteLines({1, 2}));
    EXPECT_EQ(linesOf(number), QStringList{u"1=P00003"_s});
    EXPECT_TRUE(note->header().instalments[0].due.isEmpty());
    EXPECT_EQ(note->Calcula_Total_Duplicatas(), Money());

    // another workstation removed line 2 and renumbered the rest since the
    // grid was read: line 2 is now another product, and nothing is removed
    enter(u"P00001"_s, units(1), units(10));
    enter(u"P00002"_s, units(1), units(4));
    ASSERT_EQ(linesOf(number), (QStringList{u"1=P00003"_s, u"2=P00001"_s, u"3=P00002"_s}));
    sql(u"DELETE FROM Iteven WHERE Numnfi = ? AND ITENS = ?"_s, {number, units(2).toDb()});
    sql(u"UPDATE Iteven SET ITENS = ? WHERE Numnfi = ? AND ITENS = ?"_s, {units(2).toDb(), number, units(3).toDb()});
    responder->yes();
    EXPECT_FALSE(note->DeleteLines({2}));
    EXPECT_EQ(responder->lastText(), u"O ITEM 2 FOI ALTERADO EM OUTRA ESTAÇÃO.\r\n\r\nNADA FOI ALTERADO."_s);
    EXPECT_EQ(linesOf(number), (QStringList{u"1=P00003"_s, u"2=P00002"_s}));
    // confirmed at another workstation: refused, nothing removed
    sql(u"UPDATE Notven SET Cupom = 1 WHERE Numnfi = ?"_s, {number});
    responder->yes();
    EXPECT_FALSE(note->DeleteLines({1}));
    EXPECT_EQ(responder->lastText(), purchase::texts::Locked);
    EXPECT_EQ(linesOf(number).size(), 2);
}

TEST_F(PurchaseNoteTest, TheAverageCostOfALineIsStoredOnTheLine)
{
    struct Case {
        const char* name;
        Money stock, stockCost, quantity, cost, average;
    };
    const QList<Case> cases{
        {"10 at 5,00 and 10 at 4,00", units(10), units(5), units(10), units(4), cents(450)},
        {"10 at 5,00 and 10 at 7,00", units(10), units(5), units(10), units(7), units(6)},
        {"no stock: the note's cost", Money(), Money(), units(4), units(3), units(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The average is weighted by quantity: (10 x 5,00 + 10 x 4,00) / 20 = 4,50, and (50,00 +
        // 70,00) / 20 = 6,00. Without stock the note's own cost remains, 12,00 / 4 = 3,00.
        const purchase::AverageCost a = PurchaseNote::ComputeAverageCost(c.stock, c.stockCost, c.quantity, c.cost);
        EXPECT_TRUE(a.computable);
        EXPECT_EQ(a.averageCost, c.average);
        EXPECT_EQ(a.totalQuantity, c.stock + c.quantity);
    }
    // A stock of -2 and an entry of 2 add up to zero, so there is nothing to divide by. Callers
    // must look at computable before using the average.
    EXPECT_FALSE(PurchaseNote::ComputeAverageCost(units(-2), units(5), units(2), units(4)).computable);

    newNote();
    sql(u"UPDATE Estoq SET PrecoCompra = ? WHERE Codprd = 'P00001'"_s, {units(5).toDb()});
    enter(u"P00001"_s, units(10), units(4));
    note->SetCurrentLine(0);
    const purchase::AverageCost a = note->AverageCostOfCurrentLine();
    // 50,00 at a cost of 5,00 means the 10 units of the fixture's stock. The 10 units of this open
    // note are not in it yet; counting them in the stock as well would weigh them twice.
    EXPECT_EQ(a.stockTotal, units(50));
    EXPECT_EQ(a.noteTotal, units(40));
    EXPECT_EQ(a.totalCost, units(90));
    EXPECT_EQ(a.averageCost, cents(450));
    note->SaveAverageCost(a);
    EXPECT_EQ(Money::fromDb(value(u"SELECT prccusmedio FROM Iteven WHERE Numnfi = ?"_s, {note->CurrentNumber()})), cents(450));
    // the stock row is not touched
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoCompra FROM Estoq WHERE Codprd = 'P00001'"_s)), units(5));
}

TEST_F(PurchaseNoteTest, NumbersContinueTheYearOfTheLatestNote)
{
    // The later date decides, not the higher number: 000123 of 2025 comes after 000900 of 2024, so
    // the next note is 000124. The new note carries today's date and still goes on from there
    // instead of starting again at 000001.
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000123"_s}, {u"Dtanfi"_s, QDate(2025, 11, 3).startOfDay()}, {u"Codloj"_s, u"01"_s},
                            {u"Status"_s, 3}});
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000900"_s}, {u"Dtanfi"_s, QDate(2024, 11, 3).startOfDay()}, {u"Codloj"_s, u"01"_s},
                            {u"Status"_s, 3}});
    ASSERT_TRUE(note->LoadByMode(0));
    EXPECT_EQ(note->ShownNumber(), u"000124"_s);
    keyHeader();
    ASSERT_EQ(note->Salvar(), purchase::SaveResult::Saved);
    EXPECT_EQ(note->CurrentNumber(), u"000124"_s);
    // another store has a sequence of its own
    note->header().company = u"0002"_s;
    PurchaseNote other(nucleo(), u"WJX"_s);
    ASSERT_TRUE(other.LoadByMode(0));
    other.header().company = u"0002"_s;
    // The store has no notes yet, so its sequence starts at 000001, although store 01 has reached
    // 000124.
    other.StoreChanged();
    EXPECT_EQ(other.ShownNumber(), u"000001"_s);
    EXPECT_EQ(other.header().stockCompany, u"0002"_s);   // follows the store while its parameter is off

    // leaving the store box of a new note shows the number the save would
    // take now, also when the store stays: another workstation saved 000125
    PurchaseNote third(nucleo(), u"WJX"_s);
    ASSERT_TRUE(third.LoadByMode(0));
    EXPECT_EQ(third.ShownNumber(), u"000125"_s);
    // The date is copied from note 000124, which puts this row in the year the numbering is
    // continuing. With a date in an older year it would not move the next number.
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000125"_s}, {u"Dtanfi"_s, value(u"SELECT Dtanfi FROM Notven WHERE Numnfi = '000124'"_s)},
                            {u"Codloj"_s, u"01"_s}, {u"Status"_s, 3}});
    third.StoreChanged();
    EXPECT_EQ(third.ShownNumber(), u"000126"_s);
}

TEST_F(PurchaseNoteTest, ItemEntryArithmetic)
{
    // The second argument selects the width: 0 pads 1234 to six digits, 1 to ten. Seven digits and
    // a code with letters come back as typed.
    EXPECT_EQ(purchaseentry::PadCode(u"1234"_s, 1), u"0000001234"_s);
    EXPECT_EQ(purchaseentry::PadCode(u"1234567"_s, 1), u"1234567"_s);
    EXPECT_EQ(purchaseentry::PadCode(u"AB12"_s, 0), u"AB12"_s);
    EXPECT_EQ(purchaseentry::PriceOf(units(10), units(25)), cents(1250));
    // The margin is measured on the cost, (15,00 - 10,00) / 10,00 = 50 %, which makes it the
    // inverse of PriceOf. A cost of zero gives a margin of zero, as there is nothing to divide by.
    EXPECT_EQ(purchaseentry::MarginOf(units(10), units(15)), units(50));
    EXPECT_EQ(purchaseentry::MarginOf(Money(), units(15)), Money());
    EXPECT_EQ(purchaseentry::VolumeQuantity(units(3), units(12)), units(36));
    // One volume at 30,00 holding 12 units costs 2,50 a unit, while the quantity goes the other
    // way: 3 volumes of 12 are 36 units.
    EXPECT_EQ(purchaseentry::VolumeUnitCost(units(30), units(12)), cents(250));
    EXPECT_EQ(purchaseentry::VolumeQuantity(Money::fromRatio(5, 2), units(3)), units(8));   // 7,5 rounded
}

TEST_F(PurchaseNoteTest, ALineOnARunningCampaignOfTheStoreIsMarked)
{
    newNote();
    enter(u"P00001"_s, units(1), units(10));
    enter(u"P00002"_s, units(1), units(4));
    const QDateTime now = QDateTime::currentDateTime();
    // The mark needs the three rows together, tied by IdCampanha: a period that includes now, the
    // note's store and the product. The dates are counted from the current time, so the campaign
    // is running whenever the test runs.
    insertRow(u"tbCampanha"_s, {{u"IdCampanha"_s, u"00000001"_s}, {u"Descricao"_s, u"SEMANA DO CAFE"_s}, {u"PorPeriodo"_s, 1}, {u"PorQtdItem"_s, 0},
                                {u"dtInicial"_s, now.addDays(-1)}, {u"dtFinal"_s, now.addDays(5)}});
    insertRow(u"tbCampanhaFiliais"_s, {{u"IdCampanha"_s, u"00000001"_s}, {u"CodLoja"_s, u"0001"_s}});
    insertRow(u"tbCampanhaItens"_s, {{u"IdCampanha"_s, u"00000001"_s}, {u"idProduto"_s, u"P00002"_s}, {u"CodigoBarra"_s, u"P00002"_s}, {u"DescricaoProduto"_s, u"ACUCAR"_s},
                                     {u"PrecoCampanha"_s, units(7).toDb()}});
    // The lines were read before the campaign existed, and OnCampaign looks at the row it is
    // given, so without this read the second line would not be marked.
    note->Ativa_Consulta_ItensNotas();
    ASSERT_EQ(note->Items().size(), 2);
    EXPECT_FALSE(PurchaseNote::OnCampaign(note->Items().at(0)));
    EXPECT_TRUE(PurchaseNote::OnCampaign(note->Items().at(1)));
}

TEST_F(PurchaseNoteTest, TheGrainDealersPlanListsItsAuthorisedTitles)
{
    PurchaseNote grain(nucleo(), u"WJX"_s, true);
    ASSERT_TRUE(grain.LoadByMode(0));
    grain.header().supplier = u"0007"_s;
    grain.header().cfop = u"1102"_s;
    grain.header().carrier = u"001"_s;
    // The note has no items to match 99,00, yet the save goes through and DVenc1 stays empty: with
    // the third constructor argument set, the header's instalments are neither compared nor
    // stored. The plan is kept in tbPagtoCompra instead.
    grain.header().instalments[0].value = u"99,00"_s;   // no instalments in this variant
    ASSERT_EQ(grain.Salvar(), purchase::SaveResult::Saved);
    EXPECT_TRUE(value(u"SELECT DVenc1 FROM Notven WHERE Status = 3"_s).toString().isEmpty());
    TdtmDocumento documents(nucleo());
    // Company, number, date and document type 3 are the same four values as idEmpresa, idDoc,
    // dtDoc and tpDoc in the plan row. The key is read after the save, since the number is settled
    // there.
    const TdtmDocumento::PlanKey key{u"0001"_s, grain.CurrentNumber(), grain.CurrentDate(), 3};
    EXPECT_FALSE(documents.OpenPaymentPlan(key));
    const QDateTime due = QDate(2027, 1, 10).startOfDay();
    insertRow(u"tbPagtoCompra"_s, {{u"idEmpresa"_s, u"0001"_s}, {u"idDoc"_s, grain.CurrentNumber()}, {u"dtDoc"_s, grain.CurrentDate()},
                                   {u"tpDoc"_s, 3}, {u"Parcela"_s, u"01"_s}, {u"idCobranca"_s, u"0001"_s}, {u"idFornecedor"_s, u"0007"_s},
                                   {u"Titulo"_s, u"NF1-01/01"_s}, {u"NotaFiscal"_s, u"NF1"_s}, {u"dtVencimento"_s, due},
                                   {u"valorTitulo"_s, units(100).toDb()}, {u"tpCobranca"_s, u"DUP"_s}});
    EXPECT_TRUE(documents.OpenPaymentPlan(key));
    EXPECT_EQ(documents.PlanTotal(key), units(100));
    // A title that is in the plan alone does not count as authorised. It needs a Duppag row with
    // the same company, supplier and title and with autorizado set, which is added next.
    EXPECT_TRUE(documents.ListAuthorisedTitles(key).isEmpty());
    insertRow(u"Duppag"_s, {{u"idxctp"_s, 1}, {u"Codemp"_s, u"0001"_s}, {u"Codfab"_s, u"0007"_s}, {u"Numdpl"_s, u"NF1-01/01"_s},
                            {u"Dtavct"_s, due}, {u"autorizado"_s, 1}});
    // The invoice and the value in the text come from the plan row, as the Duppag row added here
    // has neither. The text is compared in full, including the line break and the leading blank.
    EXPECT_EQ(documents.ListAuthorisedTitles(key),
              u"TÍTULOS AUTORIZADOS NO CONTAS A PAGAR:\r\n Empresa: 0001; Titulo: NF1-01/01; Nota Fiscal: NF1; Data de Vencimento: "
              "10/01/2027; Valor do Título: 100,00"_s);
}
