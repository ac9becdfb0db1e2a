// The agreement-sale adjustment: the proposal from the association's
// calendar, the instalments written on save only (after every field was
// checked), one month apart with the month's last day for a shorter month
// and the remainder in the last one, and the note's customer, requisition
// and count.

#include "backoffice/sales/AgreementAdjustment.h"
#include "backoffice/sales/tests/NoteOperationsFixture.h"

using namespace Qt::StringLiterals;

// Runs the adjustment rules against a fixture database: a test opens them on the stored note
// 000010, fills their public text fields as a form would, and then proposes, previews or saves.
// What a save did is read back from Notven, Notven3, tbContasReceber and tbLogSystem rather than
// from the rules object. The setup links customer 0100000123 through CodAss to association
// 0100000009, whose closing day, due day and two flags drive the proposed first due date. Open has
// to come before the fields are set, because it fills them from the stored note and its
// instalment.
class AgreementAdjustment : public NoteOperationsFixture {
protected:
    void SetUp() override
    {
        NoteOperationsFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // inserts below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        // Form 010 belongs to kind 10, the one flagged TipConv. The note's payment is pointed at
        // 010 further down, and the saved instalments are expected to carry that code.
        kind(u"10"_s, {{u"TipConv"_s, 1}});
        paymentForm(u"010"_s, u"CONVENIO"_s, u"10"_s, 3, 30);
        // the association closes on the 10th and bills on the 31st, both a
        // month later each
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000009"_s}, {u"Nomcli"_s, u"ASSOCIACAO DOS SERVIDORES"_s}, {u"Dtafec"_s, 10},
                                  {u"Dtaven"_s, 31}, {u"AposFec"_s, 1}, {u"AposEnt"_s, 1}});
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000123"_s}, {u"Nomcli"_s, u"JOSE ASSOCIADO"_s}, {u"CodAss"_s, u"0100000009"_s}});
        sql(u"UPDATE Notven3 SET Codope = '010'"_s);
        // The note is worth 100,00 here while its stored instalment still says 170,00, so a value
        // field of 170,00 after Open can only have come from the instalment.
        sql(u"UPDATE Notven SET Vlrnfi = ?, Numpar = 1, Formpag = 'REQ1', NumeroNF = '555'"_s, {Money::fromUnits(100).toDb()});
    }

    // Reads the row afresh on every call, so a record kept from before a save can be compared with
    // the table after it. The result is dereferenced unchecked, so note 000010 has to exist.
    QSqlRecord noteRow() { return *db::fetchOne(db(), u"SELECT * FROM Notven WHERE Numnfi = '000010'"_s); }

    // Turns each receivable into one string of number, due date, value, customer and payment code,
    // such as "03 31/03/2027 33,34 0100000123 010". The order by numparc lets whole plans be
    // compared by position. There is no filter by note, so a stray receivable would show up too.
    QStringList plan()
    {
        QStringList out;
        for (const QSqlRecord& r : db::fetchAll(db(), u"SELECT numparc, dtavct, valparc, Codcli, codope FROM tbContasReceber ORDER BY numparc"_s))
            out << r.value(0).toString() + u" "_s + db::toDate(r.value(1)).toString(u"dd/MM/yyyy"_s) + u" "_s
                       + Money::fromDb(r.value(2)).format(u"0.00") + u" "_s + r.value(3).toString() + u" "_s + r.value(4).toString();
        return out;
    }
};

TEST_F(AgreementAdjustment, SavingWritesTheInstalmentsOneMonthApartWithTheRemainderInTheLast)
{
    salenotes::TfrmAjustarNotadeVendaRules rules(nucleo(), u"WJX"_s, u"ANA"_s);
    rules.Open(noteRow());
    EXPECT_EQ(rules.customer, u"0100000001"_s);
    EXPECT_EQ(rules.requisition, u"REQ1"_s);
    EXPECT_EQ(rules.count, u"1"_s);
    // the stored instalment fills value and first due date
    EXPECT_EQ(rules.value, u"170,00"_s);
    EXPECT_EQ(rules.firstDue, u"02/04/2026"_s);
    EXPECT_EQ(rules.FiscalNumber(), u"555"_s);

    // The short code has to be completed before the lookup: 01123 keeps its prefix 01, and 123 is
    // filled up to eight digits, giving 0100000123.
    rules.customer = salenotes::TfrmAjustarNotadeVendaRules::NormaliseCustomerCode(u"01123"_s);
    rules.Pesquisa_Cliente(rules.customer);
    EXPECT_EQ(rules.CustomerName(), u"JOSE ASSOCIADO"_s);
    EXPECT_EQ(rules.AssociationName(), u"ASSOCIACAO DOS SERVIDORES"_s);
    rules.requisition = u"REQ77"_s;
    rules.count = u"3"_s;
    // Three times 33,33 is 99,99 against a note of 100,00, so the last instalment has to take the
    // missing cent and become 33,34.
    rules.value = u"33,33"_s;
    // Starting on the 31st shows that the dates are counted from the first one. February falls
    // back to the 28th, yet March is on the 31st again, which adding a month to 28/02 would not
    // give.
    rules.firstDue = u"31/01/2027"_s;
    // nothing is written before the save
    const QStringList before = plan();
    ASSERT_TRUE(rules.Preview());
    EXPECT_EQ(plan(), before);

    ASSERT_TRUE(rules.Salvar());
    EXPECT_EQ(plan(), (QStringList{u"01 31/01/2027 33,33 0100000123 010"_s, u"02 28/02/2027 33,33 0100000123 010"_s,
                                   u"03 31/03/2027 33,34 0100000123 010"_s}));
    const QSqlRecord n = noteRow();
    EXPECT_EQ(n.value(u"Codcli"_s).toString(), u"0100000123"_s);
    EXPECT_EQ(n.value(u"Formpag"_s).toString(), u"REQ77"_s);
    EXPECT_EQ(n.value(u"Numpar"_s).toInt(), 3);
    // The customer and the count are kept in the payment row as well as in the note, so a save has
    // to change both tables.
    EXPECT_EQ(value(u"SELECT Codcli FROM Notven3"_s).toString(), u"0100000123"_s);
    EXPECT_EQ(value(u"SELECT QtdPrc FROM Notven3"_s).toInt(), 3);
    EXPECT_EQ(count(u"tbLogSystem"_s, u"Operacao = 'Ajuste de Convênio na Nota de Venda: 000010;02/03/2026; Cliente: 0100000123'"_s), 1);
}

// Checks the first due date worked out from the note's day and the association's calendar. A note
// of 05/03 comes before closing day 10 and stays in March; one of 20/12 comes after it and moves
// to January of the next year. The value is the 100,00 note divided by the count, so 3 gives 33,33
// and 4 gives 25,00.
TEST_F(AgreementAdjustment, TheCountProposesTheFirstDueDateAndValueFromTheCalendar)
{
    struct Case {
        const char* name;
        QDate noteDay;
        // Stored as Dtafec and Dtaven. A dueDay of 0 also makes the loop take away the customer's
        // association.
        int closingDay, dueDay;
        // Stored as AposFec and AposEnt. Each one set moves the due date a further month, on top
        // of the month added when the closing day has passed.
        bool afterClosing, afterEntry;
        const char* count;
        const char* due;     // proposed first due date ("" keeps the field)
        const char* value;
    };
    const QList<Case> cases{
        // closing day 10 before the 15th, and both flags: three months on; the 31st falls on June's last day
        {"both flags", QDate(2026, 3, 15), 10, 31, true, true, "3", "30/06/2026", "33,33"},
        {"before the closing day", QDate(2026, 3, 5), 10, 20, false, false, "2", "20/03/2026", "50,00"},
        {"December wraps to the next year", QDate(2026, 12, 20), 10, 5, false, false, "4", "05/01/2027", "25,00"},
        {"February's last day in a leap year", QDate(2028, 1, 20), 10, 30, false, false, "1", "29/02/2028", "100,00"},
        {"a customer without association keeps the date", QDate(2026, 3, 15), 0, 0, false, false, "3", "", "33,33"},
        {"a count of 0 proposes nothing", QDate(2026, 3, 15), 10, 31, true, true, "0", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql(u"UPDATE Clientes SET Dtafec = ?, Dtaven = ?, AposFec = ?, AposEnt = ? WHERE Codcli = '0100000009'"_s,
            {c.closingDay, c.dueDay, int(c.afterClosing), int(c.afterEntry)});
        // A null string clears CodAss, which leaves the customer without an association and so
        // without a calendar to propose from.
        sql(u"UPDATE Clientes SET CodAss = ? WHERE Codcli = '0100000123'"_s, {c.dueDay > 0 ? u"0100000009"_s : QString()});
        sql(u"UPDATE Notven SET Dtanfi = ?, Codcli = '0100000123'"_s, {c.noteDay.startOfDay()});
        // With the stored instalment left in place, Open would fill the fields with 170,00 and
        // 02/04/2026, and the cases that expect empty fields could not hold.
        sql(u"DELETE FROM tbContasReceber"_s);
        salenotes::TfrmAjustarNotadeVendaRules rules(nucleo(), u"WJX"_s, u"ANA"_s);
        rules.Open(noteRow());
        rules.count = QString::fromLatin1(c.count);
        rules.ProposeFromCount();
        EXPECT_EQ(rules.firstDue, QString::fromLatin1(c.due));
        EXPECT_EQ(rules.value, QString::fromLatin1(c.value));
    }
    // 1.500,00 in two: 750,00, which reads back as typed
    sql(u"UPDATE Notven SET Vlrnfi = ?"_s, {Money::fromUnits(1500).toDb()});
    salenotes::TfrmAjustarNotadeVendaRules rules(nucleo(), u"WJX"_s, u"ANA"_s);
    rules.Open(noteRow());
    rules.count = u"2"_s;
    rules.ProposeFromCount();
    EXPECT_EQ(rules.value, u"750,00"_s);
    EXPECT_EQ(Money::parse(rules.value), Money::fromUnits(750));
}

// Every row spoils one field, and the save must return false, show that field's own refusal and
// leave the instalments, the note's customer and the log as they were. The customer is changed on
// each attempt, so a write made before the checks ended would show in Codcli.
TEST_F(AgreementAdjustment, AFieldThatDoesNotReadKeepsTheInstalmentsAndTheNote)
{
    struct Case {
        const char* count;
        const char* value;
        const char* due;
        QString refusal;
    };
    using R = salenotes::TfrmAjustarNotadeVendaRules;
    // 31/02/2027 has the right shape but is no real date, and the underscores are an input mask
    // left blank. In the last row two instalments of 50,00 already use up the 100,00, which leaves
    // 0,00 for the third.
    const QList<Case> cases{
        {"x", "33,33", "31/01/2027", R::BadCountText()},
        {"3", "abc", "31/01/2027", R::BadValueText()},
        {"3", "0", "31/01/2027", R::BadValueText()},
        {"3", "33,33", "31/02/2027", R::BadDueDateText()},
        {"3", "33,33", "__/__/____", R::BadDueDateText()},
        // the last instalment would be left without value
        {"3", "50,00", "31/01/2027", R::ValueTooHighText()},
    };
    const QStringList planBefore = plan();
    const QSqlRecord noteBefore = noteRow();
    for (const Case& c : cases) {
        // The std::string in the middle makes the additions a concatenation, since two char
        // pointers cannot be added.
        SCOPED_TRACE(c.count + std::string(" ") + c.value + " " + c.due);
        R rules(nucleo(), u"WJX"_s, u"ANA"_s);
        rules.Open(noteRow());
        rules.customer = u"0100000123"_s;
        rules.count = QString::fromLatin1(c.count);
        rules.value = QString::fromLatin1(c.value);
        rules.firstDue = QString::fromLatin1(c.due);
        // Without this, lastText could still be the refusal of the row before.
        responder->clear();
        EXPECT_FALSE(rules.Salvar());
        EXPECT_EQ(responder->lastText(), c.refusal);
        EXPECT_EQ(plan(), planBefore);
        EXPECT_EQ(noteRow().value(u"Codcli"_s), noteBefore.value(u"Codcli"_s));
        EXPECT_EQ(count(u"tbLogSystem"_s), 0);
    }
    // a count of 0 saves a note without instalments
    R rules(nucleo(), u"WJX"_s, u"ANA"_s);
    rules.Open(noteRow());
    // The value field still holds 170,00 from Open, more than the note is worth, and that does not
    // stop the save when there is no instalment to write.
    rules.count = u"0"_s;
    EXPECT_TRUE(rules.Salvar());
    EXPECT_TRUE(plan().isEmpty());
    EXPECT_EQ(noteRow().value(u"Numpar"_s).toInt(), 0);
}

TEST_F(AgreementAdjustment, AFailedSaveLeavesTheOldInstalments)
{
    const QStringList before = picture();
    failOn(u"Notven3"_s, u"UPDATE"_s);
    salenotes::TfrmAjustarNotadeVendaRules rules(nucleo(), u"WJX"_s, u"ANA"_s);
    rules.Open(noteRow());
    // These fields pass the checks, as 2 x 50,00 covers the 100,00 note, so the save gets as far
    // as the database and fails there. The failure leaves Salvar as an exception, not as a false
    // result.
    rules.count = u"2"_s;
    rules.value = u"50,00"_s;
    rules.firstDue = u"10/04/2026"_s;
    EXPECT_ANY_THROW(rules.Salvar());
    stopFailing(u"Notven3"_s);
    EXPECT_EQ(picture(), before);
}

// The first two characters stay and the rest, if it is all digits, is padded to eight: 027 becomes
// 02 and 00000007. A rest with letters or a blank, or no rest, returns the text unchanged, and a
// full code maps to itself.
TEST_F(AgreementAdjustment, CustomerCodesAreNumberedAfterTheirTwoFirstCharacters)
{
    const QList<std::pair<QString, QString>> cases{
        {u"01123"_s, u"0100000123"_s}, {u"0100000123"_s, u"0100000123"_s}, {u"01ABC"_s, u"01ABC"_s},
        {u"01"_s, u"01"_s},            {u"01 12"_s, u"01 12"_s},            {u"027"_s, u"0200000007"_s},
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(salenotes::TfrmAjustarNotadeVendaRules::NormaliseCustomerCode(typed), expected) << typed.toStdString();
    salenotes::TfrmAjustarNotadeVendaRules rules(nucleo(), u"WJX"_s, u"ANA"_s);
    // A code that no customer has leaves both names empty instead of failing.
    rules.Pesquisa_Cliente(u"0199999999"_s);
    EXPECT_TRUE(rules.CustomerName().isEmpty());
    EXPECT_TRUE(rules.AssociationName().isEmpty());
}
