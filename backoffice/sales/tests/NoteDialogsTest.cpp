// The small dialogs of a note without their windows: the delivery place and
// address on a stored note and on the sale being keyed, the registered
// payments and their change, the confirmed-note search (which only reads),
// the cancellation reason and the customer's name.

#include "backoffice/sales/DeliveryData.h"
#include "backoffice/sales/NoteDialogRules.h"
#include "backoffice/sales/NotePayments.h"
#include "backoffice/sales/SaleNoteOperations.h"
#include "backoffice/sales/tests/NoteOperationsFixture.h"

using namespace Qt::StringLiterals;

// All tests share one pending delivery, which stands for the sale being keyed, and build their
// rules objects around it. What one rules object writes there is seen by the next one in the same
// test, but not by other tests, because GoogleTest makes a new fixture object for each.
class NoteDialogs : public NoteOperationsFixture {
protected:
    // Names the note the fixture has stored. The first tests read Notven without a WHERE, so they
    // depend on this being the only row.
    salenotes::DeliveryKey key() const { return {u"000010"_s, noteDate, u"01"_s, 1}; }
    salenotes::PaymentNote paymentNote() const
    {
        return {u"000010"_s, u"01"_s, noteDate, Money::fromUnits(170), Money(), Money()};
    }
    // Only date, time and fee vary, and they are passed as typed text so that the rules do the
    // reading. The middle remark is left empty to show that the remarks keep their positions: the
    // third must land in InfAdicional3 and not move up.
    salenotes::DeliveryFields place(const QString& date, const QString& time, const QString& fee) const
    {
        salenotes::DeliveryFields f;
        f.address = u"RUA DAS FLORES, 10"_s;
        f.complement = u"FUNDOS"_s;
        f.district = u"CENTRO"_s;
        f.date = date;
        f.time = time;
        f.fee = fee;
        f.remarks = {u"LIGAR ANTES"_s, QString(), u"PORTAO AZUL"_s};
        return f;
    }
    // The rules objects change this very object and the tests read the result from it, so it has
    // to outlive them.
    salenotes::PendingDelivery pending;
};

TEST_F(NoteDialogs, TheDeliveryTimeTakesUpToTwentyFourHoursAndFiftyNineMinutes)
{
    // Hour 24 passes only as "24:00"; one minute more is refused. "1_:__" is a half-typed time
    // whose underscores are still in the text, and a lone colon has no digits at all.
    const QList<std::pair<const char*, bool>> cases{{"00:00", true}, {"24:00", true}, {"23:59", true}, {"08:30", true},
                                                     {"24:01", false}, {"23:60", false}, {"25:00", false}, {":", false},
                                                     {"", false},      {"1_:__", false}};
    for (const auto& [time, valid] : cases)
        EXPECT_EQ(salenotes::TfrmLocalEntregaClienteRules::ValidTime(QString::fromLatin1(time)), valid) << time;
}

TEST_F(NoteDialogs, TheDeliveryPlaceOfAStoredNoteIsWrittenAtOnceAndShownAgain)
{
    // With this system name Ok writes to the row in Notven. The attendance and till names used in
    // the next test keep the same fields in pending instead.
    salenotes::TfrmLocalEntregaClienteRules rules(nucleo(), u"WJX"_s, pending);
    // A deliverer is stored first, so that the empty column checked below proves that Ok cleared
    // it and not that it was never filled.
    sql(u"UPDATE Notven SET IDEntregador = '00007'"_s);
    ASSERT_TRUE(rules.Ok(key(), place(u"10/03/2026"_s, u"14:30"_s, u"12,50"_s)));
    EXPECT_TRUE(pending.confirmed);
    // The indexes below follow this column list: 0 is the address, 5 the deliverer, 6 the fee and
    // 9 the third remark.
    const auto n = db::fetchOne(db(), u"SELECT EndEntrega, RefEntrega, BaiEntrega, DataEntrega, HoraEntrega, IDEntregador, txEntrega, "
                                      "InfAdicional1, InfAdicional2, InfAdicional3 FROM Notven"_s);
    EXPECT_EQ(n->value(0).toString(), u"RUA DAS FLORES, 10"_s);
    EXPECT_EQ(n->value(1).toString(), u"FUNDOS"_s);
    EXPECT_EQ(n->value(2).toString(), u"CENTRO"_s);
    EXPECT_EQ(db::toDate(n->value(3)), QDate(2026, 3, 10));
    EXPECT_EQ(n->value(4).toString(), u"14:30"_s);
    EXPECT_TRUE(n->value(5).toString().isEmpty());   // the deliverer is emptied
    // The fee is typed with a decimal comma, so "12,50" is stored as 1250 cents.
    EXPECT_EQ(Money::fromDb(n->value(6)), Money::fromCents(1250));
    EXPECT_EQ(n->value(9).toString(), u"PORTAO AZUL"_s);
    // shown again with the fee stored before; OK without changes writes the same
    const salenotes::DeliveryFields shown = rules.Show(key());
    EXPECT_EQ(shown.fee, u"12,50"_s);
    EXPECT_EQ(shown.date, u"10/03/2026"_s);
    EXPECT_EQ(shown.remarks, (QStringList{u"LIGAR ANTES"_s, QString(), u"PORTAO AZUL"_s}));
    // Show and Ok must undo each other: 1250 cents is shown as "12,50" and read back as 1250
    // cents. A difference in any text or rounding would make the second picture differ from this
    // one.
    const QStringList before = picture();
    ASSERT_TRUE(rules.Ok(key(), shown));
    EXPECT_EQ(picture(), before);

    // what does not read is refused and nothing is written
    struct Case {
        const char *date, *time, *fee;
        QString message;
    };
    using R = salenotes::TfrmLocalEntregaClienteRules;
    // Each row has one bad field and good values in the others, so the message can come only from
    // that field. 31/02/2026 has the shape of a date but is no day of the calendar. The last three
    // use 11/03 where 10/03 is stored, so a date written by mistake would show in the picture.
    for (const Case& c : QList<Case>{{"", "10:00", "0,00", R::InvalidDateText()},
                                     {"31/02/2026", "10:00", "0,00", R::InvalidDateText()},
                                     {"11/03/2026", "24:30", "0,00", R::InvalidTimeText()},
                                     {"11/03/2026", "10:00", "dez", R::InvalidFeeText()}}) {
        // The earlier Ok left confirmed set, and the responder still holds the last text. Both are
        // reset so that the checks speak of this case alone.
        pending.confirmed = false;
        responder->clear();
        EXPECT_FALSE(rules.Ok(key(), place(QString::fromLatin1(c.date), QString::fromLatin1(c.time), QString::fromLatin1(c.fee))));
        EXPECT_EQ(responder->lastText(), c.message);
        EXPECT_FALSE(pending.confirmed);
        EXPECT_EQ(picture(), before);
    }
    // a key of no note shows empty fields and writes nothing
    const salenotes::DeliveryKey none{u"999999"_s, noteDate, u"01"_s, 1};
    EXPECT_TRUE(rules.Show(none).address.isEmpty());
    // True means that the fields could be read, not that a row was updated: here no note matches
    // the key and the answer is still true.
    EXPECT_TRUE(rules.Ok(none, place(u"10/03/2026"_s, u"14:30"_s, u"1,00"_s)));
    EXPECT_EQ(picture(), before);
}

TEST_F(NoteDialogs, TheAttendanceKeepsTheDeliveryOfTheSaleBeingKeyed)
{
    // The deliverer is filled beforehand so that the test can see Ok empty it in pending, as it
    // does in the stored note.
    pending.delivererCode = u"00007"_s;
    pending.delivererName = u"JOAO"_s;
    const QStringList before = picture();
    // Both system names take the same path: the delivery goes to pending, and the picture compared
    // after the loop shows the tables unchanged.
    for (const QString& system : {u"ATENDIMENTO"_s, u"CAIXA"_s}) {
        salenotes::TfrmLocalEntregaClienteRules rules(nucleo(), system, pending);
        ASSERT_TRUE(rules.Ok(key(), place(u"10/03/2026"_s, u"09:00"_s, u"5,00"_s)));
        EXPECT_EQ(pending.address, u"RUA DAS FLORES, 10"_s);
        EXPECT_EQ(pending.fee, Money::fromUnits(5));
        EXPECT_EQ(pending.timeText, u"09:00"_s);
        EXPECT_TRUE(pending.given);
        EXPECT_TRUE(pending.delivererCode.isEmpty() && pending.delivererName.isEmpty());
        // The fee comes back from pending, since nothing was stored: 5 units are shown as "5,00".
        EXPECT_EQ(rules.Show(key()).fee, u"5,00"_s);
        // Closing takes back the confirmation that Ok gave, so confirmed must be read before Close
        // is called.
        rules.Close();
        EXPECT_FALSE(pending.confirmed);
    }
    EXPECT_EQ(picture(), before);
}

TEST_F(NoteDialogs, TheDeliveryAddressStampsTheMomentAndLogsEveryOk)
{
    salenotes::TfrmEntregaClienteRules rules(nucleo(), 1, u"WJX"_s, u"ANA"_s, pending);
    // The clock is replaced to make the stamp predictable. The 12 seconds are there to show that
    // they are dropped: 16:45:12 is stored as "16:45".
    rules.now = [] { return QDateTime(QDate(2026, 3, 4), QTime(16, 45, 12)); };
    // Date, time and fee are left empty because this dialog does not take the stamp from the
    // fields: date and hour come from the clock when Ok is called.
    salenotes::DeliveryFields f = place(QString(), QString(), QString());
    rules.Ok(key(), f);
    const auto n = db::fetchOne(db(), u"SELECT DataEntrega, HoraEntrega, EndEntrega FROM Notven"_s);
    EXPECT_EQ(db::toDate(n->value(0)), QDate(2026, 3, 4));
    EXPECT_EQ(n->value(1).toString(), u"16:45"_s);
    EXPECT_EQ(count(u"tbLogSystem"_s, u"Operacao = 'Alteração das Observações na Nota de Venda:000010; Lj:01; Dt:02/03/2026'"_s), 1);
    // the same texts again: a new stamp and a second entry
    rules.now = [] { return QDateTime(QDate(2026, 3, 5), QTime(8, 0)); };
    rules.Ok(key(), rules.Show(key()));
    EXPECT_EQ(db::toDate(value(u"SELECT DataEntrega FROM Notven"_s)), QDate(2026, 3, 5));
    EXPECT_EQ(count(u"tbLogSystem"_s), 2);

    // The same dialog on the sale being keyed: the stamp and the texts are now looked for in
    // pending instead of Notven.
    salenotes::TfrmEntregaClienteRules sale(nucleo(), 0, u"ATENDIMENTO"_s, u"ANA"_s, pending);
    sale.now = rules.now;
    // A fee of 9 is put in first, so that the zero expected after Ok shows that this dialog resets
    // the fee.
    pending.fee = Money::fromUnits(9);
    sale.Ok(key(), f);
    EXPECT_EQ(pending.fee, Money());
    EXPECT_EQ(pending.dateText, u"05/03/2026"_s);
    EXPECT_EQ(pending.timeText, u"08:00"_s);
    EXPECT_EQ(pending.remarks.value(2), u"PORTAO AZUL"_s);
    EXPECT_TRUE(pending.confirmed && pending.given);
}

TEST_F(NoteDialogs, PaymentsShowTheirInstalmentsAndEveryChangeCommandIsLogged)
{
    using notepayments::Origin;
    // A kind with TipCheq set makes the form a cheque. The note's payment and its instalment are
    // both moved to form 020, so that the view chooses the cheque grid and finds the instalment
    // under it.
    kind(u"20"_s, {{u"TipCheq"_s, 1}});
    paymentForm(u"020"_s, u"CHEQUE"_s, u"20"_s, 2, 30);
    sql(u"UPDATE Notven3 SET Codope = '020'"_s);
    sql(u"UPDATE tbContasReceber SET codope = '020', codban = '001', agencia = '1234'"_s);
    notepayments::NotePaymentsView view(nucleo());
    int permissions = 0, forms = 0;
    bool changes = false;
    // Permission is always granted here; the counter tells whether it was asked for at all.
    view.requestPermission = [&] {
        ++permissions;
        return true;
    };
    view.openPaymentForm = [&](const QString& number, const QString&, const QDateTime&, Money, Money, Money, Money) {
        EXPECT_EQ(number, u"000010"_s);
        ++forms;
        // The variable is captured by reference, so the test decides later whether the form
        // reports a change.
        return changes;
    };
    view.SetDocument(u"000010"_s, u"01"_s, noteDate, Money::fromUnits(170), Money(), Money());
    // The origin is reached through a reference and keeps its value between calls. It is set
    // before use and put back after the customer screens, or the later checks would run under the
    // wrong origin.
    notepayments::PaymentScreenOrigin() = Origin::SaleNotesList;
    ASSERT_EQ(view.Open(), 1);
    // Moving to a line loads its instalments as well as telling the grid, so qrParcelas is read
    // only after this call.
    EXPECT_EQ(view.MoveToLine(0), notepayments::Grid::Cheque);
    ASSERT_EQ(view.qrParcelas().count(), 1);
    EXPECT_EQ(view.qrParcelas().rows.first().value(u"agencia"_s).toString(), u"1234"_s);

    // the form closed without a change: the command is logged all the same
    const QString logged = u"Operacao = 'Alterando forma de pagamento - Nota: 000010;Lj: 01;DtNota: 02/03/2026'"_s;
    EXPECT_TRUE(view.ChangePayments(u"WJX"_s, u"ANA"_s));
    EXPECT_EQ(permissions, 1);
    EXPECT_EQ(forms, 1);
    EXPECT_EQ(count(u"tbLogSystem"_s, logged), 1);
    changes = true;
    EXPECT_TRUE(view.ChangePayments(u"WJX"_s, u"ANA"_s));
    EXPECT_EQ(count(u"tbLogSystem"_s, logged), 2);
    // the customer screens only look, and the command is logged
    notepayments::PaymentScreenOrigin() = Origin::CustomerScreens;
    EXPECT_TRUE(view.ChangePayments(u"WJX"_s, u"ANA"_s));
    // Still 2 from the two calls before: the customer screens never reach the form, even with a
    // change waiting to be reported.
    EXPECT_EQ(forms, 2);
    EXPECT_EQ(count(u"tbLogSystem"_s), 3);
    notepayments::PaymentScreenOrigin() = Origin::SaleNotesList;

    // a settled instalment of the form refuses the change before the permission
    sql(u"UPDATE tbContasReceber SET codcli = '0100000001'"_s);
    // The account row gets the customer code just given to the receivable, the note's number and
    // instalment 01, so the two can be matched. Status 1 makes it settled.
    sql(u"UPDATE tbContas01 SET Status = 1, Codcli = '0100000001', NumLote = '000010', NumParc = '01'"_s);
    responder->clear();
    EXPECT_FALSE(view.ChangePayments(u"WJX"_s, u"ANA"_s));
    EXPECT_EQ(responder->lastText(), notepayments::NotePaymentsView::SettledText());
    // The three come from the three calls before, the customer screens' one included. The refusal
    // adds no request, no form and no log entry.
    EXPECT_EQ(permissions, 3);
    EXPECT_EQ(forms, 2);
    EXPECT_EQ(count(u"tbLogSystem"_s), 3);

    // a note without payments says so; F3 opens no form and still logs
    sql(u"DELETE FROM Notven3"_s);
    responder->clear();
    EXPECT_EQ(view.Open(), 0);
    EXPECT_EQ(responder->lastText(), notepayments::NotePaymentsView::NoPaymentText());
    // Without payments the command skips permission and form but is logged, unlike the settled
    // instalment: the log goes from 3 to 4.
    view.ChangePayments(u"WJX"_s, u"ANA"_s);
    EXPECT_EQ(forms, 2);
    EXPECT_EQ(permissions, 3);
    EXPECT_EQ(count(u"tbLogSystem"_s), 4);
}

TEST_F(NoteDialogs, TheConfirmedNoteSearchEmptiesTheMissingFiscalNumbersAndFindsThem)
{
    // This has no WHERE and must run before the other notes are added, so that only 000010 gets
    // the plate and the missing fiscal number.
    sql(u"UPDATE Notven SET Cupom = 1, Placa = 'ABC1D23', NumeroNF = NULL"_s);
    note(u"000011"_s, noteDate.addDays(3), Money::fromUnits(5));
    sql(u"UPDATE Notven SET Cupom = 1, NumeroNF = '000123' WHERE Numnfi = '000011'"_s);
    note(u"000012"_s, noteDate, Money::fromUnits(5));   // not confirmed
    note(u"000013"_s, noteDate, Money::fromUnits(5));
    // A confirmed note that was cancelled must stay out of every result below.
    sql(u"UPDATE Notven SET Cupom = 1, Cancelado = 1 WHERE Numnfi = '000013'"_s);
    salenotes::TfrmPesquisaListaNotasRules::Result result;
    result.store = u"01"_s;
    salenotes::TfrmPesquisaListaNotasRules search(nucleo(), result);
    struct Case {
        salenotes::TfrmPesquisaListaNotasRules::Filter filter;
        QStringList found;
    };
    // The fields are first day, last day, order, fiscal number, customer and plate; an empty one
    // sets no condition. Parts of a value are enough and letter case does not count: "abc1" finds
    // ABC1D23. The quotes in the last row are part of the text looked for, so no plate matches.
    const QList<Case> cases{
        {{u"01/03/2026"_s, u"31/03/2026"_s}, {u"000010"_s, u"000011"_s}},
        {{u"02/03/2026"_s, u"02/03/2026"_s}, {u"000010"_s}},                        // the end day counts whole
        {{u"01/03/2026"_s, u"31/03/2026"_s, QString(), u"123"_s}, {u"000011"_s}},
        {{u"01/03/2026"_s, u"31/03/2026"_s, u"10"_s}, {u"000010"_s}},
        {{u"01/03/2026"_s, u"31/03/2026"_s, QString(), QString(), u"maria"_s}, {u"000010"_s, u"000011"_s}},
        {{u"01/03/2026"_s, u"31/03/2026"_s, QString(), QString(), QString(), u"abc1"_s}, {u"000010"_s}},
        {{u"01/03/2026"_s, u"31/03/2026"_s, QString(), QString(), u"' OR '1'='1"_s}, {}},
    };
    // Note 000012 is not confirmed and is never listed, yet its missing number must be emptied
    // too.
    sql(u"UPDATE Notven SET NumeroNF = NULL WHERE Numnfi = '000012'"_s);
    for (const Case& c : cases) {
        ASSERT_TRUE(search.SearchNotes(c.filter));
        QStringList found;
        for (const QSqlRecord& r : search.rows())
            found << r.value(u"Numnfi"_s).toString();
        // The lists are compared in order, so 000010 must come before the later 000011.
        EXPECT_EQ(found, c.found) << c.filter.order.toStdString() << "|" << c.filter.fiscalNumber.toStdString() << "|"
                                  << c.filter.customer.toStdString() << "|" << c.filter.plate.toStdString();
    }
    // every note without a fiscal number has an empty one now, whatever
    // the search's period and conditions; the numbers given stay
    EXPECT_EQ(count(u"Notven"_s, u"NumeroNF IS NULL"_s), 0);
    EXPECT_EQ(count(u"Notven"_s, u"NumeroNF = '' AND Numnfi IN ('000010', '000012')"_s), 2);
    EXPECT_EQ(value(u"SELECT NumeroNF FROM Notven WHERE Numnfi = '000011'"_s).toString(), u"000123"_s);
    // what is typed is searched as it stands: its "%" and "_" are no wildcards
    const auto customersFound = [&](const QString& name, const QString& typed) {
        // All customers get the name, so a match yields both listed notes, 000010 and 000011, and
        // the size is either 2 or 0.
        sql(u"UPDATE Clientes SET Nomcli = ?"_s, {name});
        salenotes::TfrmPesquisaListaNotasRules::Filter f{u"01/03/2026"_s, u"31/03/2026"_s};
        f.customer = typed;
        EXPECT_TRUE(search.SearchNotes(f));
        return search.rows().size();
    };
    // As a wildcard, "50%" would match "MARIA 500"; likewise "a_50" would match "MARIA 50 OFF",
    // its underscore standing for the space. Zero shows that neither happens.
    EXPECT_EQ(customersFound(u"MARIA 500"_s, u"50%"_s), 0);
    EXPECT_EQ(customersFound(u"MARIA 50% OFF"_s, u"50%"_s), 2);
    EXPECT_EQ(customersFound(u"MARIA 50 OFF"_s, u"a_50"_s), 0);
    EXPECT_EQ(customersFound(u"MARIA_50 OFF"_s, u"a_50"_s), 2);
    EXPECT_EQ(customersFound(u"MARIA\\50"_s, u"a\\5"_s), 2);
    EXPECT_FALSE(search.SearchNotes({u"32/03/2026"_s, u"31/03/2026"_s}));
    EXPECT_EQ(responder->lastText(), salenotes::TfrmPesquisaListaNotasRules::InvalidDateText());
    // A refused search also drops the rows of the one before, which is why the next lines search
    // again before choosing.
    EXPECT_TRUE(search.rows().isEmpty());
    ASSERT_TRUE(search.SearchNotes({u"01/03/2026"_s, u"31/03/2026"_s}));
    // Rows count from zero, so 1 is the second note, 000011, dated three days after 2 March.
    search.setCurrent(1);
    ASSERT_TRUE(search.Choose());
    EXPECT_EQ(result.number, u"000011"_s);
    EXPECT_EQ(result.dateText, u"05/03/2026"_s);
    EXPECT_EQ(result.store, u"01"_s);
}

TEST_F(NoteDialogs, TheReasonAndTheCustomersNameMustBeGiven)
{
    salenotes::TfrmMotivCancelRules reason;
    reason.Open();
    // Blanks and line breaks alone count as no reason.
    EXPECT_FALSE(reason.Ok(u"   \n  "_s));
    EXPECT_EQ(responder->lastText(), salenotes::TfrmMotivCancelRules::EmptyReasonText());
    EXPECT_FALSE(reason.Confirmed());
    ASSERT_TRUE(reason.Ok(u"  ENDERECO ERRADO"_s));
    EXPECT_TRUE(reason.Confirmed());
    // Blanks matter only for the emptiness check; an accepted reason keeps its leading spaces.
    EXPECT_EQ(reason.Reason(), u"  ENDERECO ERRADO"_s);
    reason.Cancel();
    EXPECT_FALSE(reason.Confirmed());
    EXPECT_TRUE(reason.Reason().isEmpty());

    salenotes::TfrmPedeNomeClienteRules name(pending);
    QString label;
    name.showCustomerName = [&](const QString& n) { label = n; };
    EXPECT_FALSE(name.Enter(u" "_s));
    EXPECT_EQ(responder->lastText(), salenotes::TfrmPedeNomeClienteRules::EmptyNameText());
    ASSERT_TRUE(name.Enter(u"JOANA"_s));
    // The first remark gets the name with its prefix, while the label callback receives the bare
    // name.
    EXPECT_EQ(pending.remarks.first(), u"CLIENTE: JOANA"_s);
    EXPECT_EQ(label, u"JOANA"_s);
}
