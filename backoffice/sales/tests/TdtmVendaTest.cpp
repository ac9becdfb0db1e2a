// The sales-document module: the open-document lock between workstations,
// the session's work lines, temporary payments and titles, and the loyalty
// ledger.

#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/sales/ExchangeLines.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/ItemNumber.h"
#include "schema/procedures/Procedures.h"

namespace {

// Terminal and session go together as the key of the work rows. The cart, payment and title tests
// below read with this pair, so rows written for terminal 02 or session S2 must stay out of their
// results.
const QString kTerm = QStringLiteral("01");
const QString kSession = QStringLiteral("S1");
// Wraps the Money as a typed value, so the fixtures can put an amount straight into an insertRow
// list beside strings and integers.
QVariant m(Money v) { return QVariant::fromValue(v); }

} // namespace

using SalesModule = BackOfficeTest;

// Two module objects stand for two workstations. The lock is followed through its whole life:
// free, marked by one, refused to the other, released, then taken by the other and refused to the
// first.
TEST_F(SalesModule, OpenDocumentLockHoldsAcrossWorkstations)
{
    // The null QTime makes this midnight. The date is part of the document's key, so the same
    // value goes into the row and into the calls that look for it.
    const QDateTime date(QDate(2026, 3, 4), QTime());
    insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), QStringLiteral("000007")},
                                         {QStringLiteral("Dtanfi"), date},
                                         {QStringLiteral("Codloj"), QStringLiteral("01")},
                                         {QStringLiteral("Status"), 1}});
    TdtmVenda here(nucleo());
    // The second module has its own connection, so what it learns of the lock has to come through
    // the database and not from state shared between the two objects.
    TdtmVenda there(nucleo(), m_db->openAnother(QStringLiteral("otherWorkstation")));
    const QString n = QStringLiteral("000007");
    const QString store = QStringLiteral("01");

    // Nobody has marked the document yet, so the flag reads false. This read still leaves a
    // 'Lendo' row in the log; with the read after the marking it makes the two rows counted below.
    EXPECT_FALSE(there.ReadDocumentOpenFlag(store, n, date, 1, QStringLiteral("ANA"), QStringLiteral("Pontalvo"), QStringLiteral("Lendo")));
    here.MarkDocumentOpen(store, n, date, 1, QStringLiteral("JOAO"), QStringLiteral("Marlune"), QStringLiteral("Abrindo documento"));
    EXPECT_TRUE(there.ReadDocumentOpenFlag(store, n, date, 1, QStringLiteral("ANA"), QStringLiteral("Pontalvo"), QStringLiteral("Lendo")));
    // Empties the recorded messages, so that the single text expected next can come from nowhere
    // but the refused open.
    responder->clear();
    // A refusal returns false and also tells the user. The operation text here is 'Abrindo', not
    // 'Lendo', so this attempt adds nothing to the count of 'Lendo' rows.
    EXPECT_FALSE(there.OpenDocumentExclusive(store, n, date, 1, QStringLiteral("ANA"), QStringLiteral("Pontalvo"), QStringLiteral("Abrindo")));
    // This has to be an ASSERT, because the next check calls first() on the list, which needs at
    // least one element.
    ASSERT_EQ(responder->texts().size(), 1);
    EXPECT_TRUE(responder->texts().first().contains(
        QStringLiteral("Documento aberto em outro Aplicativo do sistema! Verifique antes de continuar.")));
    // the audit rows are written whatever the answer
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem where Operacao = 'Lendo'")).toInt(), 2);

    // finished or abandoned: released, and the other workstation takes it
    here.ReleaseDocument(store, n, date, 1);
    EXPECT_FALSE(there.ReadDocumentOpenFlag(store, n, date, 1, QStringLiteral("ANA"), QStringLiteral("Pontalvo"), QStringLiteral("Lendo")));
    // A successful exclusive open also takes the lock, with no separate call to mark the document.
    // The next line proves it: the workstation that held the document before is now the one
    // refused.
    EXPECT_TRUE(there.OpenDocumentExclusive(store, n, date, 1, QStringLiteral("ANA"), QStringLiteral("Pontalvo"), QStringLiteral("Abrindo")));
    EXPECT_FALSE(here.OpenDocumentExclusive(store, n, date, 1, QStringLiteral("JOAO"), QStringLiteral("Marlune"), QStringLiteral("Abrindo")));
    // another date is another document
    EXPECT_FALSE(here.ReadDocumentOpenFlag(store, n, date.addDays(1), 1, QStringLiteral("JOAO"), QStringLiteral("Marlune"), QStringLiteral("Lendo")));
}

// Fixture for the cart of a session: it adds a writer of Orc2 rows, so that a test states just the
// columns that matter to it.
class WorkLines : public BackOfficeTest {
protected:
    // The defaults make a live sale line (troca S, deletado 0) of the shared terminal and session.
    // The total is a separate argument and is not worked out from price and quantity, so a test
    // can make the two disagree and see which one a sum reads.
    void line(int item, const QVariant& product, Money price, Money qty, Money total, const QString& troca = QStringLiteral("S"),
              int deleted = 0, const QString& terminal = kTerm, const QString& session = kSession)
    {
        insertRow(QStringLiteral("Orc2"), {{QStringLiteral("terminal"), terminal},
                                           {QStringLiteral("sessao"), session},
                                           {QStringLiteral("item"), item},
                                           {QStringLiteral("troca"), troca},
                                           {QStringLiteral("deletado"), deleted},
                                           {QStringLiteral("codprd"), product},
                                           {QStringLiteral("PrecoPed"), m(price)},
                                           {QStringLiteral("qtdped"), m(qty)},
                                           {QStringLiteral("vlrtot"), m(total)}});
    }
};

TEST_F(WorkLines, CartTotals)
{
    TdtmVenda venda(nucleo());
    // Raw amounts count ten-thousandths, so 3330 is 0.3330. The third decimal place is what makes
    // the moment of rounding visible in the sums below.
    const Money third = Money::fromRaw(3330);
    const Money one = Money::fromUnits(1);
    // An empty cart gives a zero amount in both modes, so a caller needs no special case for it.
    EXPECT_EQ(venda.GetCartTotal(kTerm, kSession, QStringLiteral("S"), QStringLiteral("L")), Money());
    EXPECT_EQ(venda.GetCartTotal(kTerm, kSession, QStringLiteral("S"), QStringLiteral("B")), Money());
    // The stored totals 0.30 and 0.31 differ on purpose from price times quantity, 0.33 for each
    // line. Mode L adds the stored totals and gives 0.61; mode B works from price and quantity and
    // gives 0.66. Rounding after the addition would give 0.666, so 0.67.
    line(1, QStringLiteral("P1"), third, one, Money::fromCents(30));
    line(2, QStringLiteral("P2"), third, one, Money::fromCents(31));
    line(3, QStringLiteral("P3"), Money::fromUnits(50), one, Money::fromUnits(50), QStringLiteral("S"), 1); // deleted
    line(4, QString(), Money::fromUnits(9), one, Money::fromUnits(9));                                      // no product yet
    // A live line with a product, but of terminal 02. If the terminal were left out of the filter,
    // its 7.00 would show at once in sums that stay below one unit.
    line(5, QStringLiteral("P5"), Money::fromUnits(7), one, Money::fromUnits(7), QStringLiteral("S"), 0, QStringLiteral("02"));
    // each line rounded before adding: 0.33 + 0.33
    EXPECT_EQ(venda.GetCartTotal(kTerm, kSession, QStringLiteral("S"), QStringLiteral("B")), Money::fromCents(66));
    EXPECT_EQ(venda.GetCartTotal(kTerm, kSession, QStringLiteral("S"), QStringLiteral("L")), Money::fromCents(61));
    // the line without a product went with the purge
    EXPECT_EQ(value(QStringLiteral("select count(*) from Orc2 where codprd = ''")).toInt(), 0);
    EXPECT_EQ(venda.CountCartLines(kTerm, kSession, QStringLiteral("S")), 2);

    // The sale total agrees with mode B (0.66), not with the stored line totals (0.61). The
    // exchange flags are read after this call, and they are checked again after the next one.
    EXPECT_EQ(venda.GetCartSaleTotal(kTerm, kSession), Money::fromCents(66));
    EXPECT_FALSE(venda.ExchangeSale());
    EXPECT_FALSE(HasExchangeLines());
    // An exchange line of 2 x 2.00 joins the cart. The sale total must stay at 0.66, since kind E
    // is not summed with kind S, while the flag has to turn true.
    line(6, QStringLiteral("P6"), Money::fromUnits(2), Money::fromUnits(2), Money::fromUnits(4), QStringLiteral("E"));
    EXPECT_EQ(venda.GetCartSaleTotal(kTerm, kSession), Money::fromCents(66));
    EXPECT_TRUE(venda.ExchangeSale());
    // the flag the document printing reads follows the sale being keyed
    EXPECT_TRUE(HasExchangeLines());
    // HasExchangeLines is a free function that hands out a reference, so its value outlives both
    // the module and this test. Putting it back keeps the true set here from reaching the test
    // that runs next.
    HasExchangeLines() = false;
}

TEST_F(WorkLines, OnlyExchangeLines)
{
    TdtmVenda venda(nucleo());
    line(1, QStringLiteral("P6"), Money::fromUnits(2), Money::fromUnits(1), Money::fromUnits(2), QStringLiteral("E"));
    // A zero sale total does not mean an empty cart. With exchange lines alone the sum is zero,
    // and ExchangeSale is what tells the two situations apart.
    EXPECT_EQ(venda.GetCartSaleTotal(kTerm, kSession), Money());
    EXPECT_TRUE(venda.ExchangeSale());
}

// Follows the temporary rows of a session: payments are numbered, summed, corrected, removed by
// form and cleared, then titles go through the same removal steps.
TEST_F(WorkLines, SessionPaymentsAndTitles)
{
    TdtmVenda venda(nucleo());
    const QDateTime due(QDate(2026, 5, 1), QTime());
    // Opens the session's payments before each append. The append numbers the new row after those
    // of the session, and tbPagamento is then positioned on that new row, which is why the checks
    // can read Item and Codope directly.
    auto pay = [&](const QString& form, Money amount, const QString& session = kSession) {
        venda.OpenSessionPayments(kTerm, session);
        venda.AppendSessionPayment(kTerm, session, form, QStringLiteral("0100000001"), QString(), QString(), QString(), QString(),
                                   amount, Money(), Money(), 1, 30, 0, due);
    };
    pay(QStringLiteral("901"), Money::fromUnits(10));
    EXPECT_EQ(venda.tbPagamento().value(QStringLiteral("Item")).toInt(), 1);
    pay(QStringLiteral("902"), Money::fromUnits(5));
    EXPECT_EQ(venda.tbPagamento().value(QStringLiteral("Item")).toInt(), 2);
    EXPECT_EQ(venda.tbPagamento().value(QStringLiteral("Codope")).toString(), QStringLiteral("902"));
    pay(QStringLiteral("901"), Money::fromUnits(1), QStringLiteral("S2")); // another session numbers its own
    EXPECT_EQ(venda.tbPagamento().value(QStringLiteral("Item")).toInt(), 1);
    // Session S2 has been opened in between, yet this payment becomes item 3 of S1. The numbering
    // therefore follows the rows of the session named in the call and not the last row appended.
    pay(QStringLiteral("003"), Money::fromCents(250));
    EXPECT_EQ(venda.tbPagamento().value(QStringLiteral("Item")).toInt(), 3);
    // 10.00 + 5.00 + 2.50 = 17.50. The 1.00 paid in session S2 is left out.
    EXPECT_EQ(venda.SumTemporaryPayments(kTerm, kSession), Money::fromCents(1750));

    // This call takes no key: it works on the last payment, here item 3 of S1. Opening another
    // session before it would change which row receives the change amount.
    venda.SetLastPaymentChange(Money::fromCents(50));
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select Troco from tbPagamento where idSessao = ? and Item = 3"), {kSession})),
              Money::fromCents(50));
    // Removes item 1 of S1, its one payment in form 901, and leaves 902 and 003. The count read
    // straight afterwards shows that tbPagamento already reflects the deletion. The 901 payment of
    // S2 has to survive.
    venda.DeleteSessionPaymentsOfForm(kTerm, kSession, QStringLiteral("901"));
    EXPECT_EQ(venda.tbPagamento().count(), 2);
    venda.ClearSessionPayments(kTerm, kSession);
    EXPECT_EQ(venda.tbPagamento().count(), 0);
    EXPECT_EQ(venda.SumTemporaryPayments(kTerm, kSession), Money());
    // Once the session is cleared the numbering starts at 1 again, because no row is left to
    // follow.
    pay(QStringLiteral("901"), Money::fromUnits(10));
    EXPECT_EQ(venda.tbPagamento().value(QStringLiteral("Item")).toInt(), 1);
    // The one payment of S2 is still there after the deletion by form and the clearing of S1, so
    // both were limited to their session. The return value is the number of rows opened.
    EXPECT_EQ(venda.OpenSessionPayments(kTerm, QStringLiteral("S2")), 1);

    venda.AppendSessionTitle(kTerm, kSession, QStringLiteral("004"), QStringLiteral("0100000001"), QStringLiteral("1/2"), QString(),
                             QStringLiteral("D1"), QString(), QString(), QStringLiteral("4111"), QStringLiteral("12/30"),
                             QStringLiteral("A1"), QStringLiteral("L1"), QString(), Money::fromUnits(5), Money::fromUnits(5), due);
    // The second title falls due one month later, on 1 June 2026, and leaves empty the values the
    // first one fills in, such as 4111 and 12/30.
    venda.AppendSessionTitle(kTerm, kSession, QStringLiteral("005"), QStringLiteral("0100000001"), QStringLiteral("2/2"), QString(),
                             QStringLiteral("D2"), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                             Money::fromUnits(5), Money::fromUnits(5), due.addMonths(1));
    EXPECT_EQ(venda.tbTitulo().count(), 2);
    EXPECT_EQ(venda.tbTitulo().value(QStringLiteral("Codope")).toString(), QStringLiteral("005"));
    // SegurancaCartao must hold nothing for either title, including the first, which is appended
    // with more of its arguments filled. The coalesce lets a null and an empty string both count
    // as nothing.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbTitulo where coalesce(SegurancaCartao, '') <> ''")).toInt(), 0);
    // Removal by form takes the title of form 004 and keeps that of 005. The clearing that follows
    // takes the rest, so opening the session again finds zero rows.
    venda.DeleteSessionTitlesOfForm(kTerm, kSession, QStringLiteral("004"));
    EXPECT_EQ(venda.tbTitulo().count(), 1);
    venda.ClearSessionTitles(kTerm, kSession);
    EXPECT_EQ(venda.OpenSessionTitles(kTerm, kSession), 0);
}

// Each ledger entry stores the balance before and after it, so the balance of a customer is the
// closing value of the last entry. The test posts a credit and then a larger debit to show the
// chain.
TEST_F(SalesModule, LoyaltyLedger)
{
    TdtmVenda venda(nucleo());
    const QString customer = QStringLiteral("0100000001");
    QString n;
    // The number comes back through the second argument, as ten digits with leading zeros. Asking
    // does not use it up: the first entry posted below still gets 0000000001.
    venda.NextLoyaltyEntryNumber(customer, n);
    EXPECT_EQ(n, QStringLiteral("0000000001"));
    EXPECT_EQ(venda.GetLoyaltyBalance(customer), Money());

    // The first amount is the credit and the second the debit; the log text checked below confirms
    // it with 'Vlr Deb: 0' and 'Vlr Cred: 10,5'. Swapping them would turn the sign of the entry.
    venda.PostLoyaltyEntry(QStringLiteral("0001"), customer, QStringLiteral("000010"), QStringLiteral("Venda"),
                           QDateTime(QDate(2026, 1, 2), QTime()), Money::fromCents(1050), Money(), QStringLiteral("ANA"),
                           QStringLiteral("Marlune"));
    auto first = db::fetchOne(db(), QStringLiteral("select idLan, vlrInicial, vlrFinal from tbClienteFidelidade where idCliente = ?"), {customer});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->value(0).toString(), QStringLiteral("0000000001"));
    // With no earlier entry the opening value is zero, so the closing value is the credit itself,
    // 10.50.
    EXPECT_EQ(Money::fromDb(first->value(1)), Money());
    EXPECT_EQ(Money::fromDb(first->value(2)), Money::fromCents(1050));
    // The search pattern stops before the accented letter of the text. Amounts are logged with a
    // decimal comma and without trailing zeros, so 10.50 appears as 10,5 and zero as 0.
    EXPECT_EQ(value(QStringLiteral("select Operacao from tbLogSystem where Operacao like 'Ins. Lan%'")).toString(),
              QStringLiteral("Ins. Lançamentos de Fidelidade para Revendedor - Emp.: 0001 Revendedor:0100000001 Vlr Deb: 0 "
                             "Vlr Cred: 10,5 NumLan:0000000001 Desc:Venda"));

    // a debit beyond the balance goes negative; nothing refuses it here
    venda.PostLoyaltyEntry(QStringLiteral("0001"), customer, QStringLiteral("000011"), QStringLiteral("Troca"),
                           QDateTime(QDate(2026, 1, 3), QTime()), Money(), Money::fromUnits(20), QStringLiteral("ANA"),
                           QStringLiteral("Marlune"));
    auto second = db::fetchOne(db(), QStringLiteral("select vlrInicial, vlrFinal from tbClienteFidelidade where idLan = '0000000002'"));
    ASSERT_TRUE(second);
    // The opening value repeats the closing value of entry 1, and the debit is taken from it:
    // 10.50 - 20.00 = -9.50. The balance read last must agree with that stored closing value.
    EXPECT_EQ(Money::fromDb(second->value(0)), Money::fromCents(1050));
    EXPECT_EQ(Money::fromDb(second->value(1)), -Money::fromCents(950));
    EXPECT_EQ(venda.GetLoyaltyBalance(customer), -Money::fromCents(950));
}

// Fixture for stored documents. Date and store are shared members, because the rows of a document
// are found by number, store and date together.
class SalesDocuments : public BackOfficeTest {
protected:
    const QDateTime date{QDate(2026, 3, 4), QTime()};
    const QString store = QStringLiteral("01");
    // Writes a header of 30.00 and its one item of the same value. Both rows carry the status
    // given, and the customer stays empty unless a test names one.
    void header(const QString& number, int status, const QString& customer = QString())
    {
        insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), number},
                                             {QStringLiteral("Dtanfi"), date},
                                             {QStringLiteral("Codloj"), store},
                                             {QStringLiteral("Status"), status},
                                             {QStringLiteral("Codcli"), customer},
                                             {QStringLiteral("Vlrnfi"), m(Money::fromUnits(30))}});
        // The item number goes through itemnumber::toDb, so it is stored in the form that lookups
        // by item compare with.
        insertRow(QStringLiteral("Iteven"), {{QStringLiteral("Numnfi"), number},
                                             {QStringLiteral("DTASAI"), date},
                                             {QStringLiteral("Codloj"), store},
                                             {QStringLiteral("Status"), status},
                                             {QStringLiteral("ITENS"), itemnumber::toDb(1)},
                                             {QStringLiteral("Codprd"), QStringLiteral("P1")},
                                             {QStringLiteral("DESPRD"), QStringLiteral("Camisa")},
                                             {QStringLiteral("PrecoTotal"), m(Money::fromUnits(30))}});
    }
    // Two payment forms, each linked to its type by Codtip: 901 is cash and 902 store credit.
    // Flags not named in these rows are expected to read as 0 later, so adding one here changes
    // the PaymentFormFlags cases.
    void forms()
    {
        insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), QStringLiteral("XDI")}, {QStringLiteral("NOMTIP"), QStringLiteral("DINHEIRO")},
                                             {QStringLiteral("TipDin"), 1}, {QStringLiteral("FatAutRec"), 1}});
        insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), QStringLiteral("XCR")}, {QStringLiteral("NOMTIP"), QStringLiteral("CREDIARIO")},
                                             {QStringLiteral("TipCred"), 1}, {QStringLiteral("TipConv"), 0}, {QStringLiteral("tipfid"), 1}});
        // AbaterCreditoCliente sits on the form in Operac, while the other flags sit on its type
        // in Tipcrd. Form 902 leaves it out and is expected to answer 0.
        insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("901")}, {QStringLiteral("Codtip"), QStringLiteral("XDI")},
                                             {QStringLiteral("Descri"), QStringLiteral("DINHEIRO")}, {QStringLiteral("AbaterCreditoCliente"), 1}});
        insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("902")}, {QStringLiteral("Codtip"), QStringLiteral("XCR")},
                                             {QStringLiteral("Descri"), QStringLiteral("CREDIARIO")}});
    }
};

TEST_F(SalesDocuments, PaymentLinesAndTheirTotals)
{
    forms();
    // The three headers differ in one respect each: the first has no customer, the second already
    // has one, and the third has status 5.
    header(QStringLiteral("000001"), 1);
    header(QStringLiteral("000002"), 1, QStringLiteral("0100000009"));
    header(QStringLiteral("000003"), 5);
    TdtmVenda venda(nucleo());
    // Starts with a value so that the check proves the call empties the argument when the document
    // has no payment, and does not merely leave it alone.
    QString form = QStringLiteral("x");
    venda.GetDocumentPaymentForm(store, QStringLiteral("000001"), date, form);
    EXPECT_TRUE(form.isEmpty());
    EXPECT_EQ(venda.GetDocumentNetPaid(store, QStringLiteral("000001"), date), Money());

    const QString payer = QStringLiteral("0100000001");
    // Each document gets the same two payments: 20.00 in form 901 with 5.00 of change, and 15.00
    // in form 902 without change. That is 35.00 paid, 5.00 returned and 30.00 net, the value of
    // the document.
    for (const QString& n : {QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("000003")}) {
        venda.InsertPaymentLine(store, n, QStringLiteral("901"), date, 1, Money::fromUnits(20), Money::fromUnits(5), 1, 0, QString(),
                                QString(), QString(), QString(), payer, date);
        venda.InsertPaymentLine(store, n, QStringLiteral("902"), date, 2, Money::fromUnits(15), Money(), 2, 30, QString(), QString(),
                                QString(), QString(), payer, date.addDays(30));
    }
    // the customer is filled, never replaced
    EXPECT_EQ(value(QStringLiteral("select Codcli from Notven where Numnfi = '000001'")).toString(), payer);
    EXPECT_EQ(value(QStringLiteral("select Codcli from Notven where Numnfi = '000002'")).toString(), QStringLiteral("0100000009"));

    venda.GetDocumentPaymentForm(store, QStringLiteral("000001"), date, form);
    // The document has two payments in different forms; the answer is the form of the first one.
    EXPECT_EQ(form, QStringLiteral("901"));
    // Change is taken off: 20.00 - 5.00 + 15.00 = 30.00. The printout totals further down keep the
    // two amounts apart, as 35.00 and 5.00.
    EXPECT_EQ(venda.GetDocumentNetPaid(store, QStringLiteral("000001"), date), Money::fromUnits(30));
    EXPECT_EQ(venda.OpenDocumentPayments(store, QStringLiteral("000001"), date), 2);
    EXPECT_EQ(venda.qryDocPag().value(QStringLiteral("nmPag")).toString(), QStringLiteral("DINHEIRO"));
    EXPECT_EQ(venda.OpenDocumentPaymentTotalsByKind(QStringLiteral("000001"), date, store), 2);
    EXPECT_EQ(venda.OpenPaymentFormKind(QStringLiteral("902")), 1);
    EXPECT_EQ(venda.qrPagto().value(QStringLiteral("FormaPag")).toString(), QStringLiteral("CREDIARIO"));

    // paid and change totals of the printout; a quote shows none
    EXPECT_EQ(venda.LoadDocumentForPrinting(store, QStringLiteral("000001"), date, 1), 1);
    EXPECT_EQ(Money::fromDb(venda.qrNotaFatura().value(QStringLiteral("totpago"))), Money::fromUnits(35));
    EXPECT_EQ(Money::fromDb(venda.qrNotaFatura().value(QStringLiteral("tottroco"))), Money::fromUnits(5));
    // Document 000003 received the same two payment lines in the loop, so its zero totals follow
    // from status 5 and not from missing rows.
    EXPECT_EQ(venda.LoadDocumentForPrinting(store, QStringLiteral("000003"), date, 5), 1);
    EXPECT_EQ(Money::fromDb(venda.qrNotaFatura().value(QStringLiteral("totpago"))), Money());
    EXPECT_EQ(Money::fromDb(venda.qrNotaFatura().value(QStringLiteral("tottroco"))), Money());

    // the down payment, then the store-credit instalments
    insertRow(QStringLiteral("tbContasReceber"), {{QStringLiteral("Numnfi"), QStringLiteral("000001")}, {QStringLiteral("Dtanfi"), date},
                                                  {QStringLiteral("Codloj"), store}, {QStringLiteral("codope"), QStringLiteral("902")},
                                                  {QStringLiteral("numparc"), QStringLiteral("2")}, {QStringLiteral("valparc"), m(Money::fromCents(750))},
                                                  {QStringLiteral("dtavct"), date.addDays(60)}, {QStringLiteral("Codcli"), payer}});
    // Instalment 1 is inserted after instalment 2, so the order expected below must come from the
    // query and not from the order of insertion.
    insertRow(QStringLiteral("tbContasReceber"), {{QStringLiteral("Numnfi"), QStringLiteral("000001")}, {QStringLiteral("Dtanfi"), date},
                                                  {QStringLiteral("Codloj"), store}, {QStringLiteral("codope"), QStringLiteral("902")},
                                                  {QStringLiteral("numparc"), QStringLiteral("1")}, {QStringLiteral("valparc"), m(Money::fromCents(750))},
                                                  {QStringLiteral("dtavct"), date.addDays(30)}, {QStringLiteral("Codcli"), payer}});
    EXPECT_EQ(venda.OpenDocumentInstallments(store, QStringLiteral("000001"), date), 2);
    EXPECT_EQ(venda.qryDocVct().value(QStringLiteral("Parcela")).toInt(), 1);
    // Three rows: the 20.00 of the cash form and the two instalments of 7.50, which together make
    // the 15.00 of form 902. ASSERT stops the test here if rows are missing, since the next lines
    // index them.
    ASSERT_EQ(venda.OpenSaleDueDates(QStringLiteral("000001"), store, date), 3);
    EXPECT_EQ(venda.qrVencimentosVenda().rows[0].value(QStringLiteral("valor")).toString(), QStringLiteral("R$ 20,00"));
    // The bill number is the document number, a slash and the instalment number. Row 0 is the down
    // payment, so instalment 1 is found in row 1.
    EXPECT_EQ(venda.qrVencimentosVenda().rows[1].value(QStringLiteral("duplicata")).toString(), QStringLiteral("000001/1"));
    EXPECT_EQ(venda.qrVencimentosVenda().rows[2].value(QStringLiteral("valor")).toString(), QStringLiteral("R$ 7,50"));

    // Deleting the payments also takes the document's receivables, and the payments of document
    // 000002 have to remain. The last argument becomes the operation text of a single log row.
    venda.DeleteDocumentPayments(store, QStringLiteral("000001"), date, QStringLiteral("ANA"), QStringLiteral("Marlune"),
                                 QStringLiteral("Excl. pagamentos"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven3 where Numnfi = '000001'")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbContasReceber")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven3 where Numnfi = '000002'")).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem where Operacao = 'Excl. pagamentos'")).toInt(), 1);
}

TEST_F(SalesDocuments, PaymentFormFlags)
{
    forms();
    TdtmVenda venda(nucleo());
    // The expected answers for each form. 901 gets automatic billing from its type and the credit
    // deduction from the form itself; 902 gets loyalty from its type; 999 has no row in either
    // table and must answer 0 throughout.
    struct Case {
        const char* form;
        int autoBilling, bonus, loyalty, agreement, deducts;
    } cases[] = {{"901", 1, 0, 0, 0, 1}, {"902", 0, 0, 1, 0, 0}, {"999", 0, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        const QString f = QString::fromLatin1(c.form);
        EXPECT_EQ(venda.GetCreditTypeAutoBillingFlag(f), c.autoBilling) << c.form;
        EXPECT_EQ(venda.GetCreditTypeBonusFlag(f), c.bonus) << c.form;
        EXPECT_EQ(venda.GetCreditTypeLoyaltyFlag(f), c.loyalty) << c.form;
        EXPECT_EQ(venda.GetCreditTypeAgreementFlag(f), c.agreement) << c.form;
        EXPECT_EQ(venda.GetDeductsCustomerCreditFlag(f), c.deducts) << c.form;
    }
}

TEST_F(SalesDocuments, ChangesToADocument)
{
    header(QStringLiteral("000001"), 1);
    TdtmVenda venda(nucleo());
    const QString n = QStringLiteral("000001");
    // Reads the column without a where clause, which works because this test stores a single
    // header. A second one would make the answer ambiguous.
    auto isNull = [&](const char* column) {
        return value(QStringLiteral("select ") + QString::fromLatin1(column) + QStringLiteral(" from Notven")).isNull();
    };
    venda.SetDeliveryStatus(store, n, QStringLiteral("00007"), QStringLiteral("Marlune"), QStringLiteral("ANA"), date, 1, 1);
    EXPECT_FALSE(isNull("dataSeparacao"));
    EXPECT_EQ(value(QStringLiteral("select IDEntregador from Notven")).toString(), QStringLiteral("00007"));
    // Stage 3 stamps the return date. The deliverer is passed empty from here on, and the stored
    // 00007 must stay.
    venda.SetDeliveryStatus(store, n, QString(), QStringLiteral("Marlune"), QStringLiteral("ANA"), date, 1, 3);
    EXPECT_FALSE(isNull("DataRetorno"));
    // Going back from stage 3 to stage 2 clears the later stamp, DataRetorno, and keeps those of
    // stages 1 and 2. Going back to stage 1 then clears DataDespacho in the same way.
    venda.SetDeliveryStatus(store, n, QString(), QStringLiteral("Marlune"), QStringLiteral("ANA"), date, 1, 2);
    EXPECT_FALSE(isNull("dataSeparacao"));
    EXPECT_FALSE(isNull("DataDespacho"));
    EXPECT_TRUE(isNull("DataRetorno"));
    EXPECT_EQ(value(QStringLiteral("select IDEntregador from Notven")).toString(), QStringLiteral("00007"));
    venda.SetDeliveryStatus(store, n, QString(), QStringLiteral("Marlune"), QStringLiteral("ANA"), date, 1, 1);
    EXPECT_TRUE(isNull("DataDespacho"));
    // Four changes were logged, for stages 1, 3, 2 and 1. Ordering by the text puts '(1)' first,
    // so the limit picks a predictable row. The date is written as day/month/year.
    EXPECT_EQ(value(QStringLiteral("select Operacao from tbLogSystem where Operacao like 'ALTERADO%' order by 1 limit 1")).toString(),
              QStringLiteral("ALTERADO STATUS DA ENTREGA (1) - Local:01 Doc:000001 Data:04/03/2026"));

    // The return value counts the rows changed; 1 means that user, store, number, date and status
    // led to exactly one header.
    EXPECT_EQ(venda.SetDocumentSeller(QStringLiteral("ANA"), store, n, QStringLiteral("00003"), date, 1), 1);
    EXPECT_EQ(value(QStringLiteral("select Codven from Notven")).toString(), QStringLiteral("00003"));
    // The last argument is the item number, after the document status. It has to match the ITENS
    // value that the fixture stored.
    EXPECT_EQ(venda.SetItemExecutor(QStringLiteral("ANA"), store, n, QStringLiteral("00004"), date, 1, 1), 1);
    EXPECT_EQ(value(QStringLiteral("select idExecutor from Iteven")).toString(), QStringLiteral("00004"));

    EXPECT_EQ(venda.ReadDocumentAuthorization(store, n, date, 1), 0);
    venda.AuthorizeDocument(store, n, date, 1, QStringLiteral("GERENTE"));
    EXPECT_EQ(venda.ReadDocumentAuthorization(store, n, date, 1), 1);
    venda.RevokeDocumentAuthorization(store, n, date, 1, QStringLiteral("GERENTE"));
    EXPECT_EQ(venda.ReadDocumentAuthorization(store, n, date, 1), 0);
    // Revoking lowers the flag but leaves a name in nmAutorizador. Both calls pass GERENTE, so
    // this check does not tell which of them wrote it.
    EXPECT_EQ(value(QStringLiteral("select nmAutorizador from Notven")).toString(), QStringLiteral("GERENTE"));

    venda.SetCancellingCustomer(store, n, QStringLiteral("0100000002"), date, 1, QStringLiteral("ANA"), QStringLiteral("Marlune"),
                                QStringLiteral("Cliente do cancelamento"));
    // The customer of the cancellation is kept in a column of its own, apart from the Codcli of
    // the sale.
    EXPECT_EQ(value(QStringLiteral("select idClienteCancel from Notven")).toString(), QStringLiteral("0100000002"));
}

TEST_F(SalesDocuments, ReversedDocumentStandsOpenAgain)
{
    schema::procedures::installCaller();
    header(QStringLiteral("000001"), 1);
    // Sets Cupom to 1 first; the fixture leaves it unset, and without this step the zero expected
    // after the reversal would prove nothing.
    sql(QStringLiteral("update Notven set Cupom = 1"));
    TdtmVenda venda(nucleo());
    venda.ReverseDocument(QStringLiteral("Marlune"), QStringLiteral("ANA"), QStringLiteral("000001"), store, date, 1);
    // toInt turns a null into 0 as well, so this check accepts either as not cancelled.
    EXPECT_EQ(value(QStringLiteral("select Cancelado from Notven")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select Cupom from Notven")).toInt(), 0);
    // The log text joins number, date, store and status with semicolons, the date again as
    // day/month/year. The count of 1 also shows that one reversal logs once.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem where Operacao = ?"),
                    {QStringLiteral("Estornando Documento:000001;Dt:04/03/2026;Lj:01;Status:1")})
                  .toInt(),
              1);
}
