// Transfer notes: the editor's save and lines, the confirmation at each
// workstation under the two transfer parameters, reversal, cancellation
// and deletion.

#include "StockDocsFixture.h"

#include "backoffice/stock/products/ItemEntry.h"
#include "backoffice/transfers/TransferNotes.h"

using namespace Qt::StringLiterals;
using namespace transfers;

// The tests share one path: build a note through the editor and ItemEntry, choose a workstation,
// run an operation, then read the header, the balances and the movements from the database.
class Transfers : public StockDocsTest {
protected:
    // A saved note of 3 units of 789100 from 01 to 02.
    Key newNote(int units = 3)
    {
        TdtmProduto produto(nucleo());
        TransferNote note(nucleo(), produto, u"Marlune"_s, u"MARIA"_s);
        note.OpenNew(u"01"_s, today);
        note.header().destination = u"02"_s;
        note.header().nature = u"5152"_s;
        // The header is saved before any item, because ItemEntry works on a note that it finds by
        // store and number. EXPECT is used here since ASSERT cannot return from a function that
        // yields a Key.
        EXPECT_EQ(note.Save(today, QTime(10, 0), u"01"_s), TransferNote::SaveResult::Saved);
        itementry::ItemEntry entry(nucleo(), produto, {itementry::Transfer, u"01"_s, note.key().number, today.startOfDay()});
        // Each code enters one unit, so the default of 3 gives a single line with quantity 3.
        for (int i = 0; i < units; ++i)
            EXPECT_EQ(entry.EnterCode(u"789100"_s), itementry::ItemEntry::Outcome::Entered);
        return note.key();
    }
    QSqlRecord head(const Key& k)
    {
        // Callers read by position: 0 Cupom, 1 StatusEntrega, 2 DataMov, 3 dtConfirmacaoDestino, 4
        // Cancelado. Keep that order when adding a column. The note must exist, as the result is
        // dereferenced at once.
        return *db::fetchOne(db(), u"SELECT Cupom, StatusEntrega, DataMov, dtConfirmacaoDestino, Cancelado FROM Notven WHERE Numnfi = ? AND Codloj = ? AND Status = 2"_s,
                             {k.number, k.store});
    }
    // Sets all three parameters on each call, so nothing lingers from an earlier one. Tests call
    // it with a TransferOperations already built, which must therefore follow the current values.
    void workstation(const QString& store, bool requireDestination, bool automaticOrigin)
    {
        setParameter(u"idEstoqueAcabado"_s, store);
        setParameter(u"WJXTransferenciaRequerConfirmacaoDestinatario"_s, requireDestination ? 1 : 0);
        setParameter(u"WJXTransferenciaAjusteAutomaticodoEstoqueEmitente"_s, automaticOrigin ? 1 : 0);
    }
    const QDate today = QDate::currentDate();
};

TEST_F(Transfers, SavingChecksTheHeaderAndNumbersTheNote)
{
    TdtmProduto produto(nucleo());
    TransferNote note(nucleo(), produto, u"Marlune"_s, u"MARIA"_s);
    note.OpenNew(u"01"_s, today);
    // The number is known as soon as the note is opened, although no row exists until Save()
    // succeeds.
    EXPECT_EQ(note.key().number, u"000001"_s);
    // Destination and nature are both missing here, and the destination is the one reported: it is
    // checked first.
    EXPECT_EQ(note.Save(today, QTime(10, 0), QString()), TransferNote::SaveResult::NoDestination);
    note.header().destination = u"00"_s;   // "00" is no destination
    EXPECT_EQ(note.Save(today, QTime(10, 0), QString()), TransferNote::SaveResult::NoDestination);
    note.header().destination = u"02"_s;
    EXPECT_EQ(note.Save(today, QTime(10, 0), QString()), TransferNote::SaveResult::NoNature);
    // The three refused saves must leave no header behind.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven"_s).toInt(), 0);
    note.header().nature = u"5152"_s;
    ASSERT_EQ(note.Save(today, QTime(10, 0), QString()), TransferNote::SaveResult::Saved);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao LIKE 'Criando Nota de Transferencia: 000001;%'"_s).toInt(), 1);
    // the destination list never offers the origin
    for (const QSqlRecord& r : note.Destinations(u"01"_s))
        EXPECT_NE(r.value(0).toString(), u"0001"_s);
}

TEST_F(Transfers, LinesAreValuedAtCostAndCheckedAgainstTheOrigin)
{
    const Key k = newNote(3);
    TdtmProduto produto(nucleo());
    TransferNote note(nucleo(), produto, u"Marlune"_s, u"MARIA"_s);
    note.Open(k);
    Totals t = note.ComputeTotals();
    EXPECT_EQ(t.lines, 1);
    EXPECT_EQ(t.quantity, Money::fromUnits(3));
    // 3 units at the cost of 5 make 15; the sale price of 9 would give 27.
    EXPECT_EQ(t.products, Money::fromUnits(15));
    // the origin's stock (10) passes, one more is refused
    EXPECT_TRUE(note.SetQuantity(1, Money::fromUnits(10)));
    // SetQuantity() replaces the line's quantity instead of adding to it: going from 3 to 10 was
    // accepted against a stock of 10, and 11 is the first value above it.
    EXPECT_FALSE(note.SetQuantity(1, Money::fromUnits(11)));
    EXPECT_TRUE(responder->lastText().startsWith(texts::AboveStock + u"10 UN"_s)) << responder->lastText().toStdString();
    setParameter(u"MarlunePermiteTransferirQtdMaior"_s, 1);
    EXPECT_TRUE(note.SetQuantity(1, Money::fromUnits(11)));
    note.DeleteItem(1);
    t = note.ComputeTotals();
    EXPECT_EQ(t.lines, 0);
    // A note without lines has a zero total, and its discount percentage must still come out as
    // zero.
    EXPECT_EQ(t.discountPercent, Money());
}

// One row of the confirmation table: the two parameters and the workstation's store go in, and the
// expected refusal, header state, balances and movement counts come out.
struct ConfirmCase {
    const char* name;
    bool requireDestination, automaticOrigin;
    const char* workstation;
    const char* refusal;   // nullptr: confirmed
    // 0 is a note left pending, 2 one where only the origin's side was posted, 3 one where both
    // sides were.
    int statusEntrega;
    // Final balances, not changes. The origin starts with 10 and the destination with 0, so
    // posting 3 units on both sides gives 7 and 3.
    qint64 origin, destination;
    int sent, received;   // TRANSF(S) and TRANSF(E) rows
};

class TransferConfirmation : public Transfers, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(TransferConfirmation, PostsTheSidesTheParametersAllow)
{
    const ConfirmCase& c = GetParam();
    // The note is built before the workstation changes, so its items are always entered at store
    // 01 under the fixture's parameters.
    const Key k = newNote(3);
    workstation(QString::fromLatin1(c.workstation), c.requireDestination, c.automaticOrigin);
    TdtmProduto produto(nucleo());
    TransferOperations ops(nucleo(), produto, u"Marlune"_s, u"MARIA"_s);
    responder->yes();
    const QString refusal = ops.Confirm(k);
    // An empty string means the note was confirmed; any other text is the reason for refusal.
    EXPECT_EQ(refusal, c.refusal ? QString::fromUtf8(c.refusal) : QString());
    const QSqlRecord h = head(k);
    EXPECT_EQ(h.value(1).toInt(), c.statusEntrega);
    // Cupom is 1 for a sent note as well as a received one, so only StatusEntrega tells 2 from 3.
    EXPECT_EQ(h.value(0).toInt(), c.statusEntrega > 0 ? 1 : 0);
    // Balances and movements are checked in refused cases too, which must stay at 10 and 0 with no
    // rows.
    EXPECT_EQ(atual(u"01"_s), Money::fromUnits(c.origin));
    EXPECT_EQ(atual(u"02"_s), Money::fromUnits(c.destination));
    EXPECT_EQ(movements(u"TRANSF(S)"_s), c.sent);
    EXPECT_EQ(movements(u"TRANSF(E)"_s), c.received);
    // The destination's confirmation date is required only once its side is posted; the cases that
    // end at 2 or 0 assert nothing about it.
    if (c.statusEntrega == 3) {
        EXPECT_FALSE(h.value(3).isNull());
    }
}

// These literals hold accented letters and are read with fromUtf8(); fromLatin1() would garble
// them and the comparison would fail.
static const char* const OriginFirst = "Transferência deve ser Confirmada primeiro na Origem!";
static const char* const NotInTransfer =
    "ESTA LOJA NÃO FAZ PARTE DA TRANSAÇÃO!\r\nCONSULTE O ADMINISTRADOR DA LOJA ANTES DE CONFIRMAR A OPERAÇÃO.";

// Four parameter settings are crossed with four stores: 01 origin, 02 destination, 03 central, 04
// outsider. The outsider is always refused. With the automatic origin off, only 01 can confirm a
// pending note. With it on, 02 and 03 can too. Requiring the destination stops 01 and 03 at state
// 2, while 02 with both parameters on posts both sides and reaches 3. Case names become test
// names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Parameters, TransferConfirmation,
    ::testing::Values(
        ConfirmCase{"defaults_origin", false, false, "01", nullptr, 3, 7, 3, 1, 1},
        ConfirmCase{"defaults_destination", false, false, "02", OriginFirst, 0, 10, 0, 0, 0},
        ConfirmCase{"defaults_central", false, false, "03", OriginFirst, 0, 10, 0, 0, 0},
        ConfirmCase{"defaults_other", false, false, "04", NotInTransfer, 0, 10, 0, 0, 0},
        ConfirmCase{"require_origin", true, false, "01", nullptr, 2, 7, 0, 1, 0},
        ConfirmCase{"require_destination", true, false, "02", OriginFirst, 0, 10, 0, 0, 0},
        ConfirmCase{"require_central", true, false, "03", OriginFirst, 0, 10, 0, 0, 0},
        ConfirmCase{"require_other", true, false, "04", NotInTransfer, 0, 10, 0, 0, 0},
        ConfirmCase{"automatic_origin", false, true, "01", nullptr, 3, 7, 3, 1, 1},
        ConfirmCase{"automatic_destination", false, true, "02", nullptr, 3, 7, 3, 1, 1},
        ConfirmCase{"automatic_central", false, true, "03", nullptr, 3, 7, 3, 1, 1},
        ConfirmCase{"automatic_other", false, true, "04", NotInTransfer, 0, 10, 0, 0, 0},
        ConfirmCase{"both_origin", true, true, "01", nullptr, 2, 7, 0, 1, 0},
        ConfirmCase{"both_destination", true, true, "02", nullptr, 3, 7, 3, 1, 1},
        ConfirmCase{"both_central", true, true, "03", nullptr, 2, 7, 0, 1, 0},
        ConfirmCase{"both_other", true, true, "04", NotInTransfer, 0, 10, 0, 0, 0}),
    [](const ::testing::TestParamInfo<ConfirmCase>& i) { return std::string(i.param.name); });

TEST_F(Transfers, ASentNoteIsCompletedAtTheDestinationOnce)
{
    const Key k = newNote(3);
    workstation(u"01"_s, true, false);
    TdtmProduto produto(nucleo());
    TransferOperations ops(nucleo(), produto, u"Marlune"_s, u"MARIA"_s);
    responder->yes();
    EXPECT_EQ(ops.Confirm(k), QString());
    // Confirming again at the origin is refused, so its 3 units cannot leave twice.
    EXPECT_EQ(ops.Confirm(k), texts::AlreadyAtOrigin);
    workstation(u"02"_s, true, false);
    responder->yes();
    // The destination adds only its own side: store 01 stays at 7 and store 02 goes from 0 to 3.
    EXPECT_EQ(ops.Confirm(k), QString());
    EXPECT_EQ(head(k).value(1).toInt(), 3);
    EXPECT_EQ(ops.Confirm(k), texts::AlreadyAtDestination);
    // with the automatic origin on, the destination never takes the origin's side twice
    workstation(u"02"_s, true, true);
    // On a pending note this setting lets store 02 post both sides. Here the note is already
    // received, so the balances must stay at 7 and 3; a second posting would show 4 and 6.
    EXPECT_EQ(ops.Confirm(k), texts::AlreadyAtDestination);
    EXPECT_EQ(atual(u"01"_s), Money::fromUnits(7));
    EXPECT_EQ(atual(u"02"_s), Money::fromUnits(3));
}

// A note whose items lack the stock records the workstation's side needs is
// refused for that before its state: the destination's record gone, the
// destination asking again of a received note is told of the records.
TEST_F(Transfers, MissingStockRecordsAreToldBeforeTheNotesState)
{
    const Key k = newNote(1);
    workstation(u"01"_s, false, false);
    TdtmProduto produto(nucleo());
    TransferOperations ops(nucleo(), produto, u"Marlune"_s, u"MARIA"_s);
    responder->yes();
    // With both parameters off, confirming at the origin posts both sides, so the note is already
    // received when store 02 asks below.
    ASSERT_EQ(ops.Confirm(k), QString());
    // The records go only after the confirmation, so that both reasons to refuse hold at once and
    // the answer shows which is checked first.
    sql(u"DELETE FROM Estoq WHERE Codloj = '02'"_s);
    workstation(u"02"_s, false, false);
    EXPECT_EQ(ops.Confirm(k), texts::MissingStock);
}

TEST_F(Transfers, ReversalGivesTheStockBack)
{
    // a sent note: only the origin's stock comes back
    const Key k = newNote(3);
    workstation(u"01"_s, true, false);
    TdtmProduto produto(nucleo());
    TransferOperations ops(nucleo(), produto, u"Marlune"_s, u"MARIA"_s);
    responder->yes();
    ops.Confirm(k);
    EXPECT_EQ(ops.Reverse(k), QString());
    EXPECT_EQ(atual(u"01"_s), Money::fromUnits(10));
    EXPECT_EQ(atual(u"02"_s), Money());
    EXPECT_EQ(head(k).value(0).toInt(), 0);
    // Reversal clears the movement date along with Cupom, and the note can be confirmed again, as
    // the second half does.
    EXPECT_TRUE(head(k).value(2).isNull());
    // The reversal is recorded as a movement of its own type.
    EXPECT_EQ(movements(u"ESTORNO TRANSF(S)"_s), 1);
    // A reversed note counts as unconfirmed, so a second reversal is refused and the stock cannot
    // come back twice.
    EXPECT_EQ(ops.Reverse(k), texts::ReverseNotConfirmed);

    // a received note with the defaults: both sides come back
    workstation(u"01"_s, false, false);
    responder->yes();
    ops.Confirm(k);
    EXPECT_EQ(ops.Reverse(k), QString());
    EXPECT_EQ(atual(u"01"_s), Money::fromUnits(10));
    // The first confirmation never touched store 02. This one raised it to 3, so zero here shows
    // that its side was undone as well.
    EXPECT_EQ(atual(u"02"_s), Money());
    EXPECT_EQ(head(k).value(1).toInt(), 0);
}

TEST_F(Transfers, ReceivedGoodsAreGivenBackByTheDestinationFirst)
{
    const Key k = newNote(3);
    workstation(u"01"_s, true, false);
    TdtmProduto produto(nucleo());
    TransferOperations ops(nucleo(), produto, u"Marlune"_s, u"MARIA"_s);
    responder->yes();
    ops.Confirm(k);
    workstation(u"02"_s, true, false);
    responder->yes();
    ops.Confirm(k);
    // the origin alone cannot take back what the destination holds
    workstation(u"01"_s, true, false);
    // Taking the goods back at the origin now would count the 3 units in both stores.
    EXPECT_EQ(ops.Reverse(k), texts::ReverseDestinationFirst);
    workstation(u"02"_s, true, false);
    // Reversing at the destination undoes one step, not the whole transfer: the state drops from 3
    // to 2, store 02 returns to 0 and store 01 stays at 7.
    EXPECT_EQ(ops.Reverse(k), QString());
    EXPECT_EQ(head(k).value(1).toInt(), 2);   // sent again
    EXPECT_EQ(head(k).value(0).toInt(), 1);
    EXPECT_EQ(atual(u"02"_s), Money());
    EXPECT_EQ(atual(u"01"_s), Money::fromUnits(7));
}

TEST_F(Transfers, DeleteRemovesAPendingNoteAndCancelsAConfirmedOne)
{
    const Key pending = newNote(1);
    TdtmProduto produto(nucleo());
    TransferOperations ops(nucleo(), produto, u"Marlune"_s, u"MARIA"_s);
    // The answers are used in order: yes to the first question, no to the second, and that refusal
    // must leave the note in place.
    responder->yes().no();
    EXPECT_FALSE(ops.CancelOrDelete(pending, today, QTime(11, 0)));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven"_s).toInt(), 1);
    // A deletion given up halfway must not be logged either.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao LIKE 'Realizando Exclus%'"_s).toInt(), 0);
    responder->yes().yes();
    EXPECT_TRUE(ops.CancelOrDelete(pending, today, QTime(11, 0)));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven"_s).toInt(), 0);
    // The items go with their header, leaving no orphan lines.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Iteven"_s).toInt(), 0);

    const Key confirmed = newNote(2);
    responder->yes();
    ops.Confirm(confirmed);
    responder->yes().yes();
    // A confirmed note keeps its row, marked in Cancelado, and its stock returns: store 01 goes
    // from 10 to 8 and back to 10.
    EXPECT_TRUE(ops.CancelOrDelete(confirmed, today, QTime(11, 0)));
    EXPECT_EQ(head(confirmed).value(4).toInt(), 1);
    EXPECT_EQ(atual(u"01"_s), Money::fromUnits(10));
    EXPECT_EQ(atual(u"02"_s), Money());
    EXPECT_FALSE(ops.CancelOrDelete(confirmed, today, QTime(11, 0)));
    EXPECT_EQ(responder->lastText(), texts::AlreadyCancelled);
}

TEST_F(Transfers, TheListFollowsItsFilter)
{
    const Key k = newNote(2);
    FilterState state;
    state.reset(today, u"01"_s);
    // The list keeps referring to the state it is given: the changes below take effect at the next
    // Refresh(). The state must therefore outlive the list.
    TransfersList list(nucleo(), state);
    EXPECT_EQ(list.Refresh(), 1);
    EXPECT_EQ(list.current()->value(u"Qtd"_s).toString().isEmpty(), false);
    // the list's sale value is the items' price times quantity
    Money expected;
    for (const QSqlRecord& i : db::fetchAll(db(), u"SELECT PRCVEN, Quanti FROM Iteven WHERE Numnfi = ? AND Codloj = ?"_s, {k.number, k.store}))
        expected += Money::fromDb(i.value(0)).mul(Money::fromDb(i.value(1)));
    // Guards the comparison that follows, which would also hold if both values were zero.
    ASSERT_TRUE(expected.isPositive());
    EXPECT_EQ(Money::fromDb(list.current()->value(u"PrcVenTot"_s)), expected);
    state.pending = true;
    EXPECT_EQ(list.Refresh(), 1);
    state.pending = false;
    // The note was never confirmed, so this filter must hide it. Each filter is switched off
    // before the next is tried, so an empty list has one cause.
    state.confirmedAtOrigin = true;
    EXPECT_EQ(list.Refresh(), 0);
    state.confirmedAtOrigin = false;
    // The filter takes the four-digit company code, and the note's origin is 0001.
    state.origin = u"0002"_s;
    EXPECT_EQ(list.Refresh(), 0);
    // the search finds it by the destination's legal name, from any day
    // before, and shows the legal names; a trade name finds nothing
    sql(u"UPDATE Empresas SET Razsoc = 'COMERCIAL ' || Codemp || ' LTDA'"_s);
    const auto found = FindTransfers(nucleo(), QString(), QDate(1900, 1, 1), QString(), u"comercial 0002"_s);
    // ASSERT stops the test here, because first() must not be called on an empty result.
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().value(u"Numnfi"_s).toString(), k.number);
    EXPECT_EQ(found.first().value(u"Origem"_s).toString(), u"COMERCIAL 0001 LTDA"_s);
    EXPECT_EQ(found.first().value(u"Destino"_s).toString(), u"COMERCIAL 0002 LTDA"_s);
    EXPECT_TRUE(FindTransfers(nucleo(), QString(), QDate(1900, 1, 1), QString(), u"loja 0002"_s).isEmpty());
    // The date is a lower bound on its own: starting from tomorrow leaves out today's note even
    // with every text filter empty.
    EXPECT_TRUE(FindTransfers(nucleo(), QString(), today.addDays(1), QString(), QString()).isEmpty());
}
