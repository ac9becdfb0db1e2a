// Recording the attendance: the payment entry's instalments, the document
// made effective in checkout and pre-sale mode, the pre-sale found by its
// card and saved again, items added to a pending pre-sale, a return with
// its credit, several workstations numbering pre-sales at once, the steps
// after a checkout sale (change, reseller credit, coupon number, rating),
// the pre-sale's table and the sale's vehicle.

#include "core/Dialect.h"
#include "attendance/AttendanceDocuments.h"
#include "attendance/AttendanceSettings.h"
#include "attendance/AttendanceTotals.h"
#include "attendance/AttendanceVehicle.h"
#include "attendance/OperationChoice.h"
#include "backoffice/registers/TdmVeiculo.h"
#include "backoffice/general/CurrentSale.h"
#include "backoffice/sales/NoteItems.h"
#include "backoffice/sales/Tdmpedidos.h"
#include "backoffice/sales/TdtmVenda.h"
#include "core/ItemNumber.h"
#include "attendance/tests/AttendanceFixture.h"
#include "backoffice/testing/RecordingPageOutput.h"
#include "pos/PendingPresales.h"

#include <QMutex>
#include <QSet>

#include <atomic>
#include <thread>

// Runs an attendance from keyed items to the recorded document and back, then reads the tables to
// see what was stored. Items entered through m_rules fill the work table Orc2 and the shared
// state, payments go into tables of the session, and DocumentWriter turns both into the document
// with its items, payments and receivables. AttendanceConfirmation puts questions, rights and
// hooks in front of that writing, and DocumentRecovery loads a stored document into the same lines
// and state. Since state and session are shared, a test that makes a second sale clears the first
// one's lines before keying it. The settings object outlives a test and is reset in TearDown().
class AttendanceDocumentsTest : public AttendanceTest {
protected:
    // The return of product 000777 from the customer's order 000050, whose
    // three instalments of 50,00 are open but the first, settled; without
    // the nature of CFOP DEV nothing is recorded.
    void prepareTheReturnOfOrder50(DocumentRecovery& r)
    {
        // the returned order 000050 of the customer: three instalments of 50,00, the first settled
        insertRow(u"tbContas00"_s, {{u"idxcr0"_s, 1}, {u"Numtit"_s, u"T1"_s}, {u"Codemp"_s, u"0001"_s}, {u"Codcli"_s, u"0000000007"_s},
                                    {u"NumLote"_s, u"000050"_s}, {u"dtEmissao"_s, today().startOfDay()}});
        // Instalment 1 is settled: balance 0, status 1 and a payment date. Instalments 2 and 3
        // keep a balance of 50,00, so a credit can be spread over those two only.
        for (int parcel = 1; parcel <= 3; ++parcel)
            insertRow(u"tbContas01"_s, {{u"idxcr1"_s, parcel}, {u"idxcr0"_s, 1}, {u"Numtit"_s, u"T1"_s}, {u"Codemp"_s, u"0001"_s},
                                        {u"NumParc"_s, QString::number(parcel)}, {u"Valor"_s, units(50).toDb()}, {u"Saldo"_s, units(parcel == 1 ? 0 : 50).toDb()},
                                        {u"Status"_s, parcel == 1 ? 1 : 0},
                                        {u"Dtapag"_s, parcel == 1 ? QVariant(today().startOfDay()) : QVariant()}});
        enter(u"777"_s);
        m_rules->lines().OpenCartLines();
        m_rules->lines().setCurrentIndex(0);
        // The line is keyed as an ordinary sale and then turned into a returned one through the
        // line editor. Marked E, its value counts against the sale, which gives the net total of
        // -50,00 checked below.
        m_rules->lines().Edit().troca = u"E"_s;
        m_rules->lines().PostCartLine();
        sql(u"DELETE FROM Natureza WHERE CFOP = 'DEV'"_s);
        EXPECT_FALSE(r.ValidateReturn());
        EXPECT_EQ(responder->lastText(), DocumentRecovery::NoReturnNatureText());
        insertRow(u"Natureza"_s, {{u"CFOP"_s, u"DEV"_s}, {u"natureza"_s, u"DEVOLUCAO"_s}, {u"TIPO"_s, u"E"_s}, {u"BAIXAESTOQ"_s, 1}});
        // The same lines pass as soon as the nature exists, so the refusal before has changed
        // nothing in them. The new nature is an entry (TIPO E) that moves stock.
        ASSERT_TRUE(r.ValidateReturn());
        ASSERT_EQ(state().figures.netTotal(), units(-50));
        // These four fields tell RegisterReturn() which order the goods come from. 000050 is the
        // NumLote of the title above, by which its instalments are found.
        state().returnedNumber = u"000050"_s;
        state().returnedStore = u"01"_s;
        state().returnedCustomer = u"0000000007"_s;
        state().returnedDate = today();
    }

    void SetUp() override
    {
        AttendanceTest::SetUp();
        // A fatal assertion in the base SetUp() ends only that function, so the failure has to be
        // asked for here before the database is used.
        if (HasFatalFailure())
            return;
        // The open shift is a precondition of the checkout tests: without an operator session
        // cmdconfirmarClick() refuses to record, which one test shows by deleting this row.
        openShiftRow(u"00001"_s, today());
        product(u"000777"_s, units(50), units(45), units(40), units(10));
        product(u"000888"_s, units(20), units(18), units(16), units(10));
        insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"06"_s}, {u"NOMTIP"_s, u"CREDIARIO"_s}, {u"TipCred"_s, 1}, {u"Cliente"_s, 1},
                                {u"InformarParcelas"_s, 1}});
        // Payment form 006 belongs to type 06, and the flags that make it store credit stand on
        // the type. A test that wants to change the behaviour of the form therefore updates Tipcrd
        // and not Operac.
        insertRow(u"Operac"_s, {{u"Codope"_s, u"006"_s}, {u"Descri"_s, u"CREDIARIO"_s}, {u"Codtip"_s, u"06"_s}, {u"QTDPRC"_s, 6},
                                {u"NUMDIA"_s, 30}, {u"PERCEN"_s, QVariant::fromValue(Money())}});
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0000000007"_s}, {u"Nomcli"_s, u"MARIA DAS DORES"_s}, {u"LimiteCred"_s, units(1000).toDb()},
                                  {u"Inativo"_s, 0}});
        state().salespersonCode = u"00001"_s;
        state().salespersonName = u"ANA"_s;
    }
    // Several tests switch on askCustomerName, askPresaleId or customerDocumentId. The settings
    // are one object for the whole process, so without this reset they would reach the next test.
    void TearDown() override
    {
        AttendanceSettings::instance() = AttendanceSettings();
        AttendanceTest::TearDown();
    }
    AttendanceState& state() { return m_rules->state(); }
    // The context is taken from the state at the moment of the call. Whatever the writer should
    // see, such as the touch flag, has to be set before writer() is called.
    DocumentWriter writer() { return DocumentWriter(nucleo(), db(), WriterContext::of(nucleo(), state()), state()); }
    // Works on the live lines, totals and state of the fixture, so a test may keep one of these
    // objects across several calls of ResetSale().
    DocumentRecovery recovery() { return DocumentRecovery(nucleo(), *m_venda, m_rules->lines(), m_rules->totals(), state()); }
    // Two units of the 50,00 product for the customer: a sale of 100,00.
    void keySale()
    {
        // The customer is loaded before the items. The same code entered twice ends up as one line
        // of two units, and the totals are recalculated explicitly before the figures are read: 2
        // x 50,00 = 100,00.
        ASSERT_TRUE(m_rules->totals().LoadCustomer(u"0000000007"_s));
        enter(u"777"_s);
        enter(u"777"_s);
        m_rules->totals().RecalculateSaleTotals();
        ASSERT_EQ(state().figures.netTotal(), units(100));
    }
    // Adds up what the session still has in its lines, payments and instalments. Zero means that
    // recording cleaned up all three tables; after a failed recording the sum has to stay above
    // zero.
    int sessionRows()
    {
        const QVariantList k{u"01"_s, m_session};
        return count(u"Orc2"_s, u"terminal = ? AND sessao = ?"_s, k) + count(u"tbPagamento"_s, u"idTerminal = ? AND idSessao = ?"_s, k)
               + count(u"tbTitulo"_s, u"idTerminal = ? AND idSessao = ?"_s, k);
    }
    Money stockOf(const QString& product)
    {
        return Money::fromDb(value(u"SELECT Atual FROM Estoq WHERE Codloj = '01' AND Codprd = ?"_s, {product}));
    }
};

TEST_F(AttendanceDocumentsTest, ACheckoutSaleOnThreeStoreCreditInstalmentsIsRecordedWhole)
{
    setParameter(u"modoCheckOut"_s, 0);
    keySale();
    // the payment entry over the shared rules, as the attendance sets them
    payment::SaleContext sale = PaymentContextOf(state());
    payment::PaymentRules pay(nucleo(), *m_venda, sale, u"ATENDIMENTO"_s);
    ConfigurePaymentRules(pay);
    // Fixed, because the due dates are derived from it: 7 May plus 30 days is 6 June 2026. With
    // the real date the expected days below would not hold.
    pay.SetClock([] { return QDate(2026, 5, 7); });   // a Thursday
    pay.SetPermission([](const QString&) { return true; });
    pay.SetDocument(false, QString(), QString(), QDateTime());
    pay.Open();
    EXPECT_EQ(pay.Total(), units(100));
    ASSERT_EQ(pay.Checa_Codope(u"006"_s), payment::PaymentRules::Accepted);
    payment::PaymentEntry entry;
    entry.code = u"006"_s;
    entry.value = units(100);
    entry.instalments = 3;
    entry.days = 30;
    entry.interval = 30;
    payment::TitleEntry t;
    t.due = pay.FirstInstalmentDue(30);   // 06/06/2026 is a Saturday: the Monday
    EXPECT_EQ(t.due, QDate(2026, 6, 8));
    // 100,00 divided by 3 gives 33,33, and three of those make only 99,99. The missing cent comes
    // with the value proposed for the last instalment, 33,34.
    t.value = payment::PaymentRules::Share(entry.value, 3);
    for (int n = 0; n < 3; ++n) {
        // Each call stores one instalment and returns the due date and value proposed for the
        // next, which the loop feeds back in. Only the third call reports that the payment is
        // fully split.
        const payment::SplitStep s = pay.AddInstalment(entry, t);
        EXPECT_EQ(s.done, n == 2);
        t.due = s.nextDue;
        t.value = s.nextValue;
    }
    QList<Money> values;
    QList<QDate> dues;
    for (const QSqlRecord& r : db::fetchAll(db(), u"SELECT ValParc, DtaVct FROM tbTitulo WHERE idSessao = ? ORDER BY Parc"_s, {m_session})) {
        values << Money::fromDb(r.value(0));
        dues << db::toDateTime(r.value(1)).date();
    }
    EXPECT_EQ(values, (QList<Money>{cents(3333), cents(3333), cents(3334)}));
    // The interval counts from the previous due date after its move off the weekend: 8 June plus
    // 30 days is 8 July, plus 30 more is 7 August. Counted from the unmoved 6 June, the later
    // dates would be 6 July and 5 August.
    EXPECT_EQ(dues, (QList<QDate>{QDate(2026, 6, 8), QDate(2026, 7, 8), QDate(2026, 8, 7)}));
    // the agreement's fortnightly closing: to the 15th on the 26th, later on the 11th of the next month
    EXPECT_EQ(payment::PaymentRules::FortnightlyDue(QDate(2026, 5, 15)), QDate(2026, 5, 26));
    // The two dates lie on either side of the limit, day 15 and day 16. The December one also
    // shows that the next month may fall into the next year.
    EXPECT_EQ(payment::PaymentRules::FortnightlyDue(QDate(2026, 12, 16)), QDate(2027, 1, 11));
    EXPECT_TRUE(pay.Covered());
    // Ok() finishes the payment entry, but the instalments are still rows of the session then.
    // Gera_Documento() below moves them to the document and empties the session.
    EXPECT_EQ(pay.Ok(), payment::PaymentRules::Finish::Done);

    responder->clear();
    const QString number = writer().Gera_Documento();
    // The number 000000 stands for a document that was not recorded, so this comparison is the
    // check for success here and in the other tests.
    EXPECT_NE(number, u"000000"_s);
    const auto head = db::fetchOne(db(), u"SELECT Status, COALESCE(Cupom, 0), COALESCE(NotaAberta, 0), Vlrnfi, Codcli, Codven FROM Notven"_s);
    ASSERT_TRUE(head);
    EXPECT_EQ(count(u"Notven"_s), 1);
    EXPECT_EQ(head->value(0).toInt(), 1);
    EXPECT_EQ(head->value(2).toInt(), 0);
    EXPECT_EQ(Money::fromDb(head->value(3)), units(100));
    EXPECT_EQ(head->value(4).toString(), u"0000000007"_s);
    EXPECT_EQ(head->value(5).toString(), u"00001"_s);
    EXPECT_EQ(count(u"Iteven"_s, u"Numnfi = ?"_s, {number}), 1);
    EXPECT_EQ(Money::fromDb(value(u"SELECT Quanti FROM Iteven"_s)), units(2));
    EXPECT_EQ(count(u"Notven3"_s, u"Numnfi = ?"_s, {number}), 1);
    // The payment is a single row in Notven3 whatever the number of instalments; the three
    // instalments become three receivables.
    EXPECT_EQ(count(u"tbContasReceber"_s, u"Numnfi = ?"_s, {number}), 3);
    // Ten units less the two sold. Both units are in one line, so there is one stock movement and
    // not two.
    EXPECT_EQ(stockOf(u"000777"_s), units(8));
    EXPECT_EQ(count(u"tbMovEstoq"_s), 1);
    EXPECT_EQ(sessionRows(), 0);
    EXPECT_TRUE(state().saved);
}

// The attendance's payment entry: a form that requires authorisation asks
// the supervisor for GeralVendaAcimadoLimite and is refused without it (a
// store-credit form then asks AtendimentoAutorizarVendaConvenio too); a
// short payment names the purchase's total.
TEST_F(AttendanceDocumentsTest, ThePaymentEntryAsksTheSupervisorAndNamesThePurchasesTotal)
{
    keySale();
    // The flag that requires authorisation stands on the type of the form, so the form's code is
    // first turned into its type by the subquery.
    sql(u"UPDATE Tipcrd SET ExigirAutorizacao = 1 WHERE CODTIP = (SELECT CODTIP FROM Operac WHERE CODOPE = '006')"_s);
    payment::SaleContext sale = PaymentContextOf(state());
    payment::PaymentRules pay(nucleo(), *m_venda, sale, u"ATENDIMENTO"_s);
    ConfigurePaymentRules(pay);
    QStringList asked;
    bool grant = false;
    pay.SetPermission([&](const QString& right) {
        asked << right;
        return grant;
    });
    pay.SetDocument(false, QString(), QString(), QDateTime());
    pay.Open();
    responder->clear();
    // Refused, the entry asks for one right and stops. Granted, it asks for that right again and
    // then for the second one, which makes the three names expected in the list, in this order.
    for (const bool g : {false, true}) {
        grant = g;
        EXPECT_EQ(pay.Checa_Codope(u"006"_s) == payment::PaymentRules::Accepted, g) << g;
    }
    EXPECT_EQ(asked, (QStringList{u"GeralVendaAcimadoLimite"_s, u"GeralVendaAcimadoLimite"_s, u"AtendimentoAutorizarVendaConvenio"_s}));
    ASSERT_FALSE(responder->texts().isEmpty());
    EXPECT_EQ(responder->texts().first(), u"Forma de Pagamento Não Autorizada!!!"_s);
    // half of the sale paid in cash
    ASSERT_EQ(pay.Checa_Codope(u"001"_s), payment::PaymentRules::Accepted);
    payment::PaymentEntry cash;
    cash.code = u"001"_s;
    cash.value = units(50);
    // A part payment of 50,00 on 100,00 is accepted when it is keyed. The total is compared only
    // in Ok(), which reports the short payment.
    ASSERT_TRUE(pay.Registra_Pagamento_Temporario(cash)) << responder->texts().join(u" | "_s).toStdString();
    responder->clear();
    EXPECT_EQ(pay.Ok(), payment::PaymentRules::Finish::ShortPayment);
    EXPECT_EQ(responder->lastText(),
              u"Soma de Pagamentos Inferior ao Total da Compra!!!\n\rFavor Verificar Cada Pagamento Novamente."_s);
}

// The attendance's payment entry: a form's surcharge percentage on the gross
// item total, cut or rounded to cents by GeralBalancaTruncarValor; a stored
// sale's payments changed from its payments view go with the attendance's
// audit text.
TEST_F(AttendanceDocumentsTest, AFormsSurchargeIsCutToCentsAndAStoredSalesPaymentsGoWithTheAttendancesText)
{
    product(u"000516"_s, cents(516), cents(516), cents(516), units(10));
    insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"20"_s}, {u"NOMTIP"_s, u"CARTAO PARCELADO"_s}, {u"TipCart"_s, 1}});
    insertRow(u"Operac"_s, {{u"Codope"_s, u"020"_s}, {u"Descri"_s, u"CARTAO 2,5%"_s}, {u"Codtip"_s, u"20"_s}, {u"QTDPRC"_s, 3},
                            {u"NUMDIA"_s, 30}, {u"PercAcrescimo"_s, cents(250).toDb()}});
    enter(u"516"_s);
    // 2,5 % of 5,16 is 0,129
    for (const auto& [truncate, surcharge] : {std::pair{1, cents(12)}, std::pair{0, cents(13)}}) {
        SCOPED_TRACE(truncate);
        // 2,5 % of 516 cents is 12,9 cents. With the parameter at 1 it is cut to 12 and the total
        // is 5,28; with 0 it is rounded to 13 and the total is 5,29.
        setParameter(u"GeralBalancaTruncarValor"_s, truncate);
        payment::SaleContext sale = PaymentContextOf(state());
        payment::PaymentRules pay(nucleo(), *m_venda, sale, u"ATENDIMENTO"_s);
        ConfigurePaymentRules(pay);
        pay.SetPermission([](const QString&) { return true; });
        pay.SetDocument(false, QString(), QString(), QDateTime());
        pay.Open();
        ASSERT_EQ(pay.Checa_Codope(u"020"_s), payment::PaymentRules::Accepted);
        // The payment rules write the surcharge into the SaleContext they were given, so that
        // object has to live as long as the rules that use it.
        EXPECT_EQ(sale.paymentSurcharge, surcharge);
        EXPECT_EQ(pay.Total(), cents(516) + surcharge);
    }

    // a recorded sale whose payments are keyed again
    sql(u"DELETE FROM Orc2"_s);
    // The 5,16 line had to be deleted first, because keySale() expects a net total of exactly
    // 100,00.
    keySale();
    const QString number = writer().Gera_Documento();
    ASSERT_NE(number, u"000000"_s);
    payment::SaleContext sale;
    // The payments of a stored sale are keyed under a session name built from NV, the store and
    // the document number, apart from the session of the running attendance. The context carries
    // no figures of the sale, so SetDocumentAmounts() supplies the 100,00 to be paid.
    sale.session = u"NV01"_s + number;
    payment::PaymentRules pay(nucleo(), *m_venda, sale, u"ATENDIMENTO"_s);
    ConfigurePaymentRules(pay);
    pay.SetDocument(true, number, u"01"_s, today().startOfDay());
    pay.SetDocumentAmounts(units(100), Money(), Money(), Money());
    pay.Open();
    ASSERT_EQ(pay.Checa_Codope(u"001"_s), payment::PaymentRules::Accepted);
    payment::PaymentEntry cash;
    cash.code = u"001"_s;
    cash.value = units(100);
    ASSERT_TRUE(pay.Registra_Pagamento_Temporario(cash));
    ASSERT_EQ(pay.Ok(), payment::PaymentRules::Finish::Done) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(count(u"tbLogSystem"_s, u"Operacao = ?"_s,
                    {u"Excluindo forma de pagamento anterior - Nota: "_s + number + u";Lj: 01;DtNota: "_s + today().toString(u"dd/MM/yyyy"_s)}),
              1);
    EXPECT_EQ(count(u"Notven3"_s, u"Numnfi = ?"_s, {number}), 1);
}

// A document removed: one audit row after the removal; the touch program
// writes one before each of its removals.
TEST_F(AttendanceDocumentsTest, ARemovedDocumentIsAuditedOnceOrBeforeEachRemovalByTheTouchProgram)
{
    // Ordered by the text itself, so the expected list is in alphabetical order and says nothing
    // about the order of the removals. The payment text comes first because of its leading blank.
    const QString logged = u"SELECT Operacao FROM tbLogSystem WHERE Operacao LIKE 'Removendo Nota Antiga %' ORDER BY 1"_s;
    for (const bool touch : {false, true}) {
        sql(u"DELETE FROM tbLogSystem"_s);
        m_rules->ResetSale();
        state().salespersonCode = u"00001"_s;
        keySale();
        const QString number = writer().Gera_Documento();
        ASSERT_NE(number, u"000000"_s);
        // Set before writer() is called for the removal and taken back afterwards, so that it
        // affects the removal only.
        state().touch = touch;
        writer().DeleteDocument(u"Removendo Nota Antiga "_s, number, 1, nucleo().GetServerDate());
        state().touch = false;
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven WHERE Numnfi = ?"_s, {number}).toInt(), 0);
        // The common beginning "Removendo Nota Antiga " has 22 characters and is cut off with
        // mid(22), which leaves the part that differs between the audit rows.
        QStringList texts;
        for (const QSqlRecord& r : db::fetchAll(db(), logged))
            texts << r.value(0).toString().mid(22);
        const QStringList expected = touch ? QStringList{u" REMOVEU PAGTO. DA NOTA: "_s + number, u"REMOVEU ITENS DA NOTA: "_s + number,
                                                         u"REMOVEU NOTA: "_s + number, u"REMOVEU PARCELAS A RECEBER: "_s + number}
                                           : QStringList{u" REMOVEU PAGTO. DA NOTA: "_s + number};
        EXPECT_EQ(texts, expected) << touch;
    }
}

TEST_F(AttendanceDocumentsTest, APreSaleWaitsAtTheTillAndIsFoundByItsCardAndSavedAgainUnderItsNumber)
{
    setParameter(u"modoCheckOut"_s, 1);
    setParameter(u"modoCaixa"_s, 1);
    keySale();
    state().presaleId = u"77"_s;
    const QString number = writer().Gera_Documento();
    EXPECT_EQ(number, u"000001"_s);
    // Cupom 0 is what marks the document as waiting for the till. Together with the absence of
    // payment rows it separates a pre-sale from a checkout sale, although both have Status 1.
    EXPECT_EQ(value(u"SELECT COALESCE(Cupom, 0) FROM Notven"_s).toInt(), 0);
    EXPECT_EQ(count(u"Notven3"_s), 0);
    // a pre-sale moves no stock until the till takes it
    EXPECT_EQ(stockOf(u"000777"_s), units(10));
    EXPECT_EQ(sessionRows(), 0);
    PendingPresales pending(db());
    pending.SetFilters({u"01"_s, QString(), QString(), QDate(), QDate(), QString(), QString()});
    // The list the till works with finds the document the attendance has just written, so both
    // sides agree on what a pending pre-sale is.
    ASSERT_EQ(pending.OpenDocuments(), 1);
    EXPECT_EQ(pending.documents().first().value(u"Numnfi"_s).toString(), number);

    // a quote with the same card is no pre-sale; an empty card finds nothing here
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000009"_s}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, today().startOfDay()}, {u"Status"_s, 5},
                            {u"Cupom"_s, 0}, {u"Cancelado"_s, 0}, {u"InfAdicional5"_s, u"88"_s}});
    DocumentRecovery r = recovery();
    EXPECT_FALSE(r.FindPresaleByCard(u"88"_s));
    EXPECT_FALSE(r.FindPresaleByCard(QString()));
    const auto found = r.FindPresaleByCard(u"77"_s);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->number, number);

    // reopened into a clean attendance: its line and customer come back
    m_rules->ResetSale();
    state().salespersonCode = u"00001"_s;
    // The result is the number of lines put back. The two units were stored as one line, hence 1;
    // a line that is refused is not counted.
    EXPECT_EQ(r.RecoverDocument(found->number, found->store, 1, found->date), 1);
    EXPECT_TRUE(state().reopened);
    EXPECT_EQ(state().reopenedNumber, number);
    EXPECT_EQ(state().customer.code, u"0000000007"_s);
    EXPECT_EQ(state().presaleId, u"77"_s);
    EXPECT_EQ(lineOf(u"000777"_s).qtdped, units(2));
    enter(u"888"_s);
    m_rules->totals().RecalculateSaleTotals();
    // The recovered 100,00 plus the 20,00 of the item just added.
    EXPECT_EQ(state().figures.netTotal(), units(120));
    // saved again: the same number, the old rows replaced
    EXPECT_EQ(writer().Gera_Documento(), number);
    // Limited to Status 1 because the quote inserted above is a Notven row too. One remaining sale
    // and two item rows show that the old rows were replaced: kept, they would give two sales and
    // three items.
    EXPECT_EQ(count(u"Notven"_s, u"Status = 1"_s), 1);
    EXPECT_EQ(count(u"Iteven"_s, u"Numnfi = ?"_s, {number}), 2);
    EXPECT_EQ(Money::fromDb(value(u"SELECT Vlrnfi FROM Notven WHERE Status = 1"_s)), units(120));
    EXPECT_EQ(value(u"SELECT InfAdicional5 FROM Notven WHERE Status = 1"_s).toString(), u"77"_s);
}

// A stored line brought back into the work lines carries its product's
// marks (prize, controlled use, release, formula: F4 types a formula's
// price again), a box bar code's units as its stock quantity, and the
// document's ICMS rate when the product has none.
TEST_F(AttendanceDocumentsTest, ARetrievedLineCarriesItsProductsMarksItsBoxAndARateWhenTheProductHasNone)
{
    setParameter(u"acumulativoItem"_s, 0);
    // The product has four of the marks and an ICMS rate of zero, and a box bar code that stands
    // for 12 units. The fifth mark, Premio, is kept on Linhas and is set by the update that
    // follows.
    product(u"000555"_s, units(30), units(28), units(26), units(100),
            {{u"Formula"_s, 1}, {u"Usocon"_s, 1}, {u"Liberado"_s, 1}, {u"Controlado"_s, 1}, {u"Icms"_s, Money().toDb()},
             {u"CodbarraCaixa"_s, u"17890000005551"_s}, {u"QtdCaixa"_s, units(12).toDb()}});
    sql(u"UPDATE Linhas SET Premio = 1 WHERE Codlin = '000555'"_s);
    sql(u"UPDATE Prodto SET Icms = ? WHERE Codprd = '000777'"_s, {units(18).toDb()});
    // The document's rate is used only where the product has none: product 000555 gets 7, while
    // 000777 keeps its own 18.
    state().documentIcmsRate = units(7);
    DocumentRecovery r = recovery();
    struct Case {
        const char* code;
        const char* product;
        Money qtd, icms;
        bool marks;
    };
    const Case cases[] = {
        {"000555", "000555", units(2), units(7), true},               // no rate of its own: the document's
        {"17890000005551", "000555", units(12), units(7), true},      // the box bar code: the box's units
        {"000777", "000777", units(2), units(18), false},             // a rate and no marks of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        sql(u"DELETE FROM Orc2"_s);
        m_rules->lines().OpenCartLines();
        // Every case passes the same quantities, two and two. For the box code the stock quantity
        // is taken from the product's box, 12, while the ordered quantity stays 2 as passed.
        ASSERT_TRUE(r.AddRecoveredItem(QString::fromLatin1(c.code), u"S"_s, u"PRODUTO"_s, u"UN"_s, units(2), units(2), units(1), units(30),
                                       Money(), Money(), false, u"VAREJO"_s, QString()))
            << responder->texts().join(u" | "_s).toStdString();
        const QuoteLine l = lineOf(QString::fromLatin1(c.product));
        EXPECT_EQ(l.qtd, c.qtd);
        EXPECT_EQ(l.qtdped, units(2));
        EXPECT_EQ(l.icms, c.icms);
        // The marks are tested together: the first product must show all five and the other none,
        // so a single mark that is lost or wrongly set fails the case.
        for (const bool mark : {l.premio, l.usocon, l.liberado, l.controlado, l.formula})
            EXPECT_EQ(mark, c.marks);
        // stored so: read again from the work table
        EXPECT_EQ(value(u"SELECT COALESCE(Formula, 0) FROM Orc2"_s).toInt() != 0, c.marks);
    }
    // F4 on the reopened formula line types its price again
    sql(u"DELETE FROM Orc2"_s);
    m_rules->lines().OpenCartLines();
    ASSERT_TRUE(r.AddRecoveredItem(u"000555"_s, u"S"_s, u"PRODUTO"_s, u"UN"_s, units(1), units(1), units(1), units(30), Money(),
                                   Money(), false, u"VAREJO"_s, QString()));
    // Stands for the window in which the price is typed and has to be set before RetypeLinePrice()
    // is called. It checks the title, which tells the formula's window from others, and answers
    // 35,00 in place of the line's 30,00.
    m_rules->loader().dialogs.basePrice = [](const QString& title, Money) {
        EXPECT_EQ(title, u"PREÇO DA FÓRMULA"_s);
        return std::optional<TypedPrice>(TypedPrice{units(35), u"MANIPULADO"_s, QString()});
    };
    EXPECT_TRUE(m_rules->loader().RetypeLinePrice(0, false));
    EXPECT_EQ(lineOf(u"000555"_s).precoped, units(35));
}

TEST_F(AttendanceDocumentsTest, AReopenedPreSaleChecksItsStockLeavesAnInactiveCustomerOutAndIsReleased)
{
    setParameter(u"modoCheckOut"_s, 1);
    setParameter(u"modoCaixa"_s, 1);
    keySale();
    const QString number = writer().Gera_Documento();
    // since then the product ran out and the customer was made inactive
    db::exec(db(), u"UPDATE Estoq SET Atual = 0 WHERE Codprd = '000777'"_s);
    db::exec(db(), u"UPDATE Clientes SET Inativo = 1 WHERE Codcli = '0000000007'"_s);
    // the pre-sale itself still reserves its two units
    const QString warned = u"ATENÇÃO\r\n \r\nQuantidade Disponível em Estoque: -2"_s;

    // negative stock refused: the line stays out with the stock text
    setParameter(u"permiteEstoqueNegativo"_s, 0);
    m_rules->ResetSale();
    responder->clear();
    DocumentRecovery r = recovery();
    // No line could be put back, so the count is 0 although the document itself was found. Exactly
    // one message is expected, the one about the stock; the inactive customer is left out without
    // a message.
    EXPECT_EQ(r.RecoverDocument(number, u"01"_s, 1, today()), 0);
    ASSERT_EQ(responder->texts().size(), 1);
    EXPECT_TRUE(responder->texts().first().startsWith(u"ATENÇÃO\r\n \r\nQuantidade Solicitada Acima da Quantidade Disponível."_s));
    EXPECT_TRUE(state().customer.code.isEmpty()) << "an inactive customer is not found again";

    // allowed with the warning: warned, then added as ordinary entry does
    setParameter(u"permiteEstoqueNegativo"_s, 1);
    setParameter(u"AvisaEstoqueNegativo"_s, 1);
    m_rules->ResetSale();
    responder->clear();
    EXPECT_EQ(r.RecoverDocument(number, u"01"_s, 1, today()), 1);
    ASSERT_FALSE(responder->texts().isEmpty());
    // The stock of 0 less the two units reserved by this same pre-sale gives the -2 of the
    // warning. The responder was cleared before the call, so the first text belongs to this
    // recovery.
    EXPECT_EQ(responder->texts().first(), warned) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(lineOf(u"000777"_s).qtdped, units(2));

    // an active customer is found again by name
    db::exec(db(), u"UPDATE Clientes SET Inativo = 0 WHERE Codcli = '0000000007'"_s);
    m_rules->ResetSale();
    r.RecoverDocument(number, u"01"_s, 1, today());
    EXPECT_EQ(state().customer.code, u"0000000007"_s);

    // released at the end: the check's audit row, and the open mark cleared
    const QString parts = number + u";Dt:"_s + today().toString(u"dd/MM/yyyy"_s) + u";Lj:01;Status:1"_s;
    r.ReleaseReopenedDocument();   // not marked open: only the check is written
    // The text of the check ends with a semicolon after the status, the text of the closing does
    // not. The rows are compared by the whole text, so the difference matters.
    EXPECT_EQ(count(u"tbLogSystem"_s, u"Operacao = ?"_s, {u"Verificação de Documento aberto ao Finalizar Atendimento:"_s + parts + u";"_s}), 1);
    EXPECT_EQ(count(u"tbLogSystem"_s, u"Operacao = ?"_s, {u"Sinalizando Doc. Fechado ao Finalizar Atendimento:"_s + parts}), 0);
    // The mark is set by hand because RecoverDocument() had left the document unmarked;
    // RetrieveListedDocument() is the call that sets it. With the mark present, the same release
    // clears it and writes the second audit row.
    db::exec(db(), u"UPDATE Notven SET NotaAberta = 1 WHERE Numnfi = ?"_s, {number});
    r.ReleaseReopenedDocument();
    EXPECT_EQ(value(u"SELECT NotaAberta FROM Notven WHERE Numnfi = ?"_s, {number}).toInt(), 0);
    EXPECT_EQ(count(u"tbLogSystem"_s, u"Operacao = ?"_s, {u"Sinalizando Doc. Fechado ao Finalizar Atendimento:"_s + parts}), 1);
}

TEST_F(AttendanceDocumentsTest, ADocumentChosenInTheListComesBackWithItsSalespersonAndIsMarkedOpen)
{
    setParameter(u"modoCheckOut"_s, 1);
    setParameter(u"modoCaixa"_s, 1);
    keySale();
    const QString number = writer().Gera_Documento();
    insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00042"_s}, {u"Nomabv"_s, u"BETO"_s}});
    // The stored document is given to another salesperson than the one in the attendance, so that
    // the checks can tell three results apart: 00001 kept, 00042 brought back, or nobody.
    db::exec(db(), u"UPDATE Notven SET Codven = '00042' WHERE Numnfi = ?"_s, {number});
    m_rules->ResetSale();
    DocumentRecovery r = recovery();
    // without recuperaVendedorAoRecuperarPrevenda the salesperson is cleared
    state().salespersonCode = u"00001"_s;
    EXPECT_EQ(r.RetrieveListedDocument(number, u"01"_s, 1, today()), 1);
    // Neither the salesperson of the attendance nor the one of the document remains, so one has to
    // be chosen again before the sale is saved.
    EXPECT_TRUE(state().salespersonCode.isEmpty());
    EXPECT_EQ(state().customer.code, u"0000000007"_s);
    // After the call the state says that a retrieved document is being edited but no longer that
    // one is being loaded.
    EXPECT_TRUE(state().editingRetrievedDocument);
    EXPECT_FALSE(state().retrievingDocument);
    EXPECT_EQ(value(u"SELECT NotaAberta FROM Notven WHERE Numnfi = ?"_s, {number}).toInt(), 1);
    const QString parts = number + u";Dt:"_s + today().toString(u"dd/MM/yyyy"_s) + u";Lj:01;Status:1"_s;
    EXPECT_EQ(count(u"tbLogSystem"_s, u"Operacao = ?"_s, {u"Sinalizando Doc. aberto para recuperação do mesmo:"_s + parts}), 1);
    EXPECT_EQ(count(u"tbLogSystem"_s, u"Operacao = ?"_s, {u"Recuperando Documento:"_s + parts}), 1);
    // with it, the document's salesperson comes back
    m_rules->ResetSale();
    setParameter(u"recuperaVendedorAoRecuperarPrevenda"_s, 1);
    r.RetrieveListedDocument(number, u"01"_s, 1, today());
    // The code comes from the document and the name from the employee's short name, Nomabv.
    EXPECT_EQ(state().salespersonCode, u"00042"_s);
    EXPECT_EQ(state().salespersonName, u"BETO"_s);
}

TEST_F(AttendanceDocumentsTest, ItemsAddedToAPendingPreSaleRaiseItsValueUnderItsCustomer)
{
    setParameter(u"modoCheckOut"_s, 1);
    setParameter(u"modoCaixa"_s, 1);
    keySale();
    const QString number = writer().Gera_Documento();
    m_rules->ResetSale();
    state().salespersonCode = u"00001"_s;
    // Only the new item is keyed, into an empty attendance. The pre-sale is not reopened;
    // AddItemsToPresale() appends the line to the stored document and brings its customer into the
    // state.
    enter(u"888"_s);
    DocumentRecovery r = recovery();
    const QList<PendingPresale> list = r.PendingPresales();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.first().value, units(100));
    EXPECT_EQ(list.first().salesperson, u"ANA"_s);
    EXPECT_EQ(list.first().customerName, u"MARIA DAS DORES"_s);
    r.AddItemsToPresale(list.first());
    EXPECT_EQ(state().customer.code, u"0000000007"_s);
    EXPECT_EQ(Money::fromDb(value(u"SELECT Vlrnfi FROM Notven WHERE Numnfi = ?"_s, {number})), units(120));
    // Qtdite counts lines and not units: the document now has three units, two of one product and
    // one of the other, but 2 lines.
    EXPECT_EQ(Money::fromDb(value(u"SELECT Qtdite FROM Notven WHERE Numnfi = ?"_s, {number})), units(2));
    // Item numbers are stored in the database form of a quantity, so 2 is compared through
    // units(2). The readers of the back office convert with itemnumber::fromDb() and toDb() and
    // must come to the same number.
    EXPECT_EQ(Money::fromDb(value(u"SELECT MAX(Itens) FROM Iteven WHERE Numnfi = ?"_s, {number})), units(2));
    EXPECT_EQ(value(u"SELECT Codcli FROM Iteven WHERE Itens = ?"_s, {units(2).toDb()}).toString(), u"0000000007"_s);
    // the added line is item 2 for the back office's readers too
    const QDateTime day = today().startOfDay();
    noteitems::NoteItemsView items(nucleo(), u"MARIA"_s);
    ASSERT_EQ(items.Open(number, u"01"_s, day, 1), 2);
    QList<int> numbers;
    for (const QSqlRecord& line : items.rows())
        numbers << itemnumber::fromDb(line.value(u"ITENS"_s));
    EXPECT_EQ(numbers, (QList<int>{1, 2}));
    EXPECT_EQ(Tdmpedidos(nucleo()).MaxDocumentItem(number, u"01"_s, day, 1), 2);
    TdtmVenda(nucleo()).SetItemExecutor(QString(), u"01"_s, number, u"009"_s, day, 1, 2);
    // The executor was set through item number 2. Comparing the product of the row that has it
    // with the product of item 2 shows that the added line was hit and not the first one.
    EXPECT_EQ(value(u"SELECT Codprd FROM Iteven WHERE Numnfi = ? AND idExecutor = '009'"_s, {number}).toString(),
              value(u"SELECT Codprd FROM Iteven WHERE Numnfi = ? AND Itens = ?"_s, {number, itemnumber::toDb(2)}).toString());
    // the 40-column slip lists the added item only
    setParameter(u"checkoutTipoImpressao"_s, 1);
    setParameter(u"checkoutColuna"_s, 0);
    // The recording output takes the place of the process-wide one, and installPageOutput()
    // returns what it replaced. The previous output goes back directly after printing, before the
    // first assertion that could end the test.
    auto output = std::make_shared<RecordingPageOutput>();
    const auto previous = report::installPageOutput(output);
    r.PrintAddedItems(list.first());
    report::installPageOutput(previous);
    ASSERT_EQ(output->jobs.size(), 1);
    const QStringList texts = textsOf(output->jobs.first().doc);
    EXPECT_TRUE(texts.contains(u"PEDIDO: "_s + number + u"  "_s + today().toString(u"dd/MM/yyyy"_s))) << texts.join(u" | "_s).toStdString();
    EXPECT_TRUE(texts.contains(u"PRODUTO 000888"_s));
    EXPECT_FALSE(texts.contains(u"PRODUTO 000777"_s));
    EXPECT_TRUE(texts.contains(u"20,00"_s));
    // print type 3: the added item on the 80-column page, with the customer
    setParameter(u"checkoutTipoImpressao"_s, 3);
    auto pages = std::make_shared<RecordingPageOutput>();
    const auto before = report::installPageOutput(pages);
    // The entry passed was read before the item was added, and the print still shows that item, so
    // the added lines are looked up when printing.
    r.PrintAddedItems(list.first());
    report::installPageOutput(before);
    ASSERT_EQ(pages->jobs.size(), 1) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(pages->jobs.first().preview);
    const QStringList page = textsOf(pages->jobs.first().doc);
    // Each text must be a complete text of the page, since contains() on a list compares whole
    // entries. The customer, for instance, has to be printed as code and name in one piece.
    for (const QString& t : {u"VENDA:"_s, number, u"0000000007-MARIA DAS DORES"_s, u"PRODUTO 000888"_s, u"LOCALIZAÇÃO"_s, u"EXECUTOR"_s,
                             u"ITENS ADICIONADOS APÓS A NOTA SER FECHADA"_s})
        EXPECT_TRUE(page.contains(t)) << t.toStdString() << ": " << page.join(u" | "_s).toStdString();
    EXPECT_FALSE(page.contains(u"PRODUTO 000777"_s));
}

TEST_F(AttendanceDocumentsTest, AReturnIsIssuedAsStatusSixAndCreditsTheOpenInstalments)
{
    DocumentRecovery r = recovery();
    prepareTheReturnOfOrder50(r);
    const QString number = r.RegisterReturn(WriterContext::of(nucleo(), state()));
    const auto head = db::fetchOne(db(), u"SELECT Status, Cupom, TipNatureza FROM Notven WHERE Numnfi = ?"_s, {number});
    ASSERT_TRUE(head);
    // The return gets Status 6 and is issued at once with Cupom 1; unlike a pre-sale it does not
    // wait for the till.
    EXPECT_EQ(head->value(0).toInt(), 6);
    EXPECT_EQ(head->value(1).toInt(), 1);
    EXPECT_EQ(head->value(2).toString(), u"DEVOLUCAO"_s);
    EXPECT_EQ(value(u"SELECT idpedidodevolvido FROM Iteven WHERE Numnfi = ?"_s, {number}).toString(), u"000050"_s);
    // Ten units plus the one given back. The nature is an entry, so the movement adds to the
    // stock.
    EXPECT_EQ(stockOf(u"000777"_s), units(11));
    // 50,00 over the two open instalments; the settled one keeps its value
    const Money expected[] = {units(50), units(25), units(25)};
    // The credit of 50,00 divided by the two open instalments takes 25,00 from each, in value and
    // in balance alike. The settled one stays at value 50,00 and balance 0.
    for (int parcel = 1; parcel <= 3; ++parcel) {
        EXPECT_EQ(Money::fromDb(value(u"SELECT Valor FROM tbContas01 WHERE idxcr1 = ?"_s, {parcel})), expected[parcel - 1]) << parcel;
        EXPECT_EQ(Money::fromDb(value(u"SELECT Saldo FROM tbContas01 WHERE idxcr1 = ?"_s, {parcel})), parcel == 1 ? Money() : units(25))
            << parcel;
    }
    EXPECT_EQ(sessionRows(), 0);
}

// A credit that cannot be written takes the return back with it: no
// document, the stock and the instalments as they were, the lines kept.
TEST_F(AttendanceDocumentsTest, AReturnWhoseCreditFailsLeavesNoDocument)
{
    DocumentRecovery r = recovery();
    prepareTheReturnOfOrder50(r);
    // The trigger makes the credit's update fail inside the database, after the return has passed
    // its validation. PostgreSQL needs a function for the trigger to call; SQLite raises the error
    // in the trigger itself.
    if (db::Dialect::of(db()).isPostgres()) {
        sql(u"create function refuse_credit() returns trigger language plpgsql as $$ begin raise exception 'sem credito'; end $$"_s);
        sql(u"create trigger refuse_credit before update on tbContas01 for each row execute function refuse_credit()"_s);
    } else {
        sql(u"create trigger refuse_credit before update on tbContas01 begin select raise(abort, 'sem credito'); end"_s);
    }
    // The error reaches the caller and is not turned into an empty number. The checks that follow
    // find nothing of the return in the tables: no header or items with Status 6, and a stock of
    // 10 and not 11.
    EXPECT_ANY_THROW(r.RegisterReturn(WriterContext::of(nucleo(), state())));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven WHERE Status = 6"_s).toInt(), 0);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Iteven WHERE Status = 6"_s).toInt(), 0);
    EXPECT_EQ(stockOf(u"000777"_s), units(10));
    for (int parcel = 1; parcel <= 3; ++parcel)
        EXPECT_EQ(Money::fromDb(value(u"SELECT Valor FROM tbContas01 WHERE idxcr1 = ?"_s, {parcel})), units(50)) << parcel;
    // The work lines survive the failure, so the return can be tried again without keying it anew.
    EXPECT_GT(sessionRows(), 0);
}

TEST_F(AttendanceDocumentsTest, StatusFromTheNatureAndTheOriginNote)
{
    struct Case {
        const char* nature;
        int status;
    };
    // The leading blanks before CAUTELA do not change its status, and it counts as a sale, 1. The
    // statuses of this table are the ones the other tests look for, such as 5 for a quote and 6
    // for a return.
    for (const Case& c : {Case{"  CAUTELA", 1}, Case{"VENDA A VISTA", 1}, Case{"TRANSFERENCIA", 2}, Case{"COMPRA", 3},
                          Case{"ORCAMENTO DE PRODUTOS", 5}, Case{"DEVOLUCAO", 6}, Case{"REQUISICAO", 7}, Case{"BRINDE", 4}})
        EXPECT_EQ(DocumentWriter::Define_Status_Nota(QString::fromUtf8(c.nature)), c.status) << c.nature;
    EXPECT_EQ(DocumentWriter::OriginNote(5, u"000012"_s), u"DOCUMENTO GERADO APARTIR  DO ORCAMENTO No.000012"_s);
}

TEST_F(AttendanceDocumentsTest, EightWorkstationsMakingPreSalesAtOnceGetDistinctNumbersWithoutGaps)
{
    if (m_db->engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "several writers at once are a PostgreSQL matter; SQLite lets one writer in at a time";
    setParameter(u"modoCheckOut"_s, 1);
    setParameter(u"modoCaixa"_s, 1);
    constexpr int kThreads = 8;
    constexpr int kDocs = 15;
    // Taken once before the threads start. Each thread copies it for every document and sets its
    // own terminal in the copy, so no thread changes a context that another one reads.
    const WriterContext context = WriterContext::of(nucleo(), state());
    QList<QSqlDatabase> stations;
    for (int t = 0; t < kThreads; ++t)
        stations << m_db->openAnother(u"atd%1"_s.arg(t));
    QMutex lock;
    QStringList errors;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            QSqlDatabase c = stations.at(t);
            for (int i = 0; i < kDocs; ++i) {
                AttendanceState s;
                s.terminal = u"%1"_s.arg(t + 10);
                // Terminal and session differ for every document: thread 3 with its document 4
                // uses terminal 13 and session ATD3-4. The work lines of two documents can
                // therefore not mix, and what the threads compete for is the number.
                s.session = u"ATD%1-%2"_s.arg(t).arg(i);
                s.store = u"01"_s;
                s.natureName = u"VENDA"_s;
                s.natureCode = u"5102"_s;
                s.salespersonCode = u"00001"_s;
                // The item rules are not used here. The total is set by hand and the matching line
                // goes straight into Orc2, one unit at 50,00.
                s.figures.gross = units(50);
                WriterContext ctx = context;
                ctx.terminal = s.terminal;
                try {
                    db::exec(c, u"INSERT INTO Orc2 (terminal, sessao, item, troca, codprd, codlin, desprd, und, undped, qtd, qtdped, "
                                "PrecoPed, vlrtot, Multiplo, deletado) VALUES (?, ?, 1, 'S', '000777', '000777', 'PRODUTO', 'UN', 'UN', ?, ?, ?, ?, ?, 0)"_s,
                             {s.terminal, s.session, units(1).toDb(), units(1).toDb(), units(50).toDb(), units(50).toDb(), units(1).toDb()});
                    DocumentWriter(nucleo(), c, ctx, s).Gera_Documento();
                } catch (const std::exception& e) {
                    // The list of errors is shared by all threads, hence the lock. The exception
                    // has to be caught inside the thread, because one that leaves a thread's
                    // function ends the whole program.
                    QMutexLocker l(&lock);
                    errors << QString::fromUtf8(e.what());
                }
            }
        });
    }
    // All threads are joined before the errors and the tables are read; until then the list may
    // still grow and documents may be missing.
    for (auto& th : threads)
        th.join();
    ASSERT_TRUE(errors.isEmpty()) << qPrintable(errors.first());
    // 8 x 15 = 120 documents. 120 different numbers with 000001 as the lowest and 000120 as the
    // highest leave no room for a gap or a duplicate.
    const int docs = kThreads * kDocs;
    EXPECT_EQ(count(u"Notven"_s), docs);
    EXPECT_EQ(value(u"SELECT COUNT(DISTINCT Numnfi) FROM Notven"_s).toInt(), docs);
    EXPECT_EQ(value(u"SELECT MIN(Numnfi) FROM Notven"_s).toString(), u"000001"_s);
    EXPECT_EQ(value(u"SELECT MAX(Numnfi) FROM Notven"_s).toString(), QString::number(docs).rightJustified(6, u'0'));
    EXPECT_EQ(count(u"Iteven"_s), docs);
}

TEST_F(AttendanceDocumentsTest, MakingEffectiveOpensThePaymentEntryOnlyWhenASaleIsUnpaid)
{
    int paymentEntries = 0;
    QStringList printed;
    // Builds a new confirmation for each step, all with the same hooks, so the counter and the
    // list of printed numbers run through the whole test. The hook of the payment entry answers
    // false and only counts; the test adds the payments itself.
    auto confirmation = [&] {
        auto c = std::make_unique<AttendanceConfirmation>(nucleo(), *m_venda, m_rules->lines(), m_rules->totals(), state());
        c->hooks.paymentEntry = [&] {
            ++paymentEntries;
            return false;
        };
        c->hooks.requestAccess = [](int, int, const QString&) { return true; };
        c->hooks.print = [&](const QString& number, int) { printed << number; };
        return c;
    };
    // pre-sale mode: no payment entry; recorded for the till
    setParameter(u"modoCheckOut"_s, 1);
    setParameter(u"modoCaixa"_s, 1);
    setParameter(u"IndentificaCliente"_s, 0);
    keySale();
    QString number;
    EXPECT_EQ(confirmation()->cmdconfirmarClick(&number), AttendanceConfirmation::Outcome::Recorded);
    EXPECT_EQ(paymentEntries, 0);
    EXPECT_EQ(value(u"SELECT COALESCE(Cupom, 0) FROM Notven WHERE Numnfi = ?"_s, {number}).toInt(), 0);

    // checkout mode: a sale paid in part opens the payment entry again; paid in full it is recorded
    setParameter(u"modoCheckOut"_s, 0);
    m_rules->ResetSale();
    state().salespersonCode = u"00001"_s;
    keySale();
    m_venda->AppendSessionPayment(u"01"_s, m_session, u"001"_s, QString(), QString(), QString(), QString(), QString(), units(60),
                                  Money(), Money(), 1, 0, 0, today().startOfDay());
    // 60,00 of 100,00 is paid, so the entry is opened and nothing is recorded. After 40,00 more
    // the total is covered, and the next confirmation records without opening it again, which
    // leaves the counter at 1.
    EXPECT_EQ(confirmation()->cmdconfirmarClick(), AttendanceConfirmation::Outcome::PaymentOpened);
    EXPECT_EQ(paymentEntries, 1);
    m_venda->AppendSessionPayment(u"01"_s, m_session, u"001"_s, QString(), QString(), QString(), QString(), QString(), units(40),
                                  Money(), Money(), 1, 0, 0, today().startOfDay());
    EXPECT_EQ(confirmation()->cmdconfirmarClick(&number), AttendanceConfirmation::Outcome::Recorded);
    EXPECT_EQ(paymentEntries, 1);
    EXPECT_EQ(count(u"Notven3"_s, u"Numnfi = ?"_s, {number}), 2);
    // Two sales of two units have been recorded by now, but the pre-sale takes nothing from the
    // stock, so 10 becomes 8 and not 6.
    EXPECT_EQ(stockOf(u"000777"_s), units(8));
    // without an open operator session nothing is recorded
    sql(u"DELETE FROM tbLogOperadorCaixa"_s);
    m_rules->ResetSale();
    state().salespersonCode = u"00001"_s;
    keySale();
    EXPECT_EQ(confirmation()->cmdconfirmarClick(), AttendanceConfirmation::Outcome::Refused);
    EXPECT_EQ(responder->lastText(), AttendanceConfirmation::NoOperatorText());
    // each recorded document was offered for printing
    EXPECT_EQ(printed.size(), 2);
}

TEST_F(AttendanceDocumentsTest, TheWalkInNameAndThePreSaleCardAreAskedBeforeAnythingIsRecorded)
{
    setParameter(u"modoCheckOut"_s, 1);
    setParameter(u"modoCaixa"_s, 1);
    setParameter(u"IndentificaCliente"_s, 0);
    AttendanceSettings& settings = AttendanceSettings::instance();
    settings.askCustomerName = 1;
    settings.askPresaleId = true;
    QStringList asked;
    QString card;
    bool codeBoxEmpty = true;
    AttendanceConfirmation c(nucleo(), *m_venda, m_rules->lines(), m_rules->totals(), state());
    c.hooks.requestAccess = [](int, int, const QString&) { return true; };
    c.hooks.customerName = [&] { asked << u"name"_s; };
    // Returns whatever card holds at that moment. The variable is captured by reference, so the
    // test changes the answer of the window without replacing the hook.
    c.hooks.presaleId = [&] {
        asked << u"card"_s;
        return card;
    };
    c.hooks.codeBoxEmpty = [&] { return codeBoxEmpty; };
    // keySale() cannot be used here because it loads a customer. This sale has none, which is the
    // case in which the name is asked.
    const auto sale = [&] {
        m_rules->ResetSale();
        state().salespersonCode = u"00001"_s;
        enter(u"777"_s);
        m_rules->totals().RecalculateSaleTotals();
    };
    sale();
    // a walk-in customer: the name window, refused
    EXPECT_EQ(c.cmdconfirmarClick(), AttendanceConfirmation::Outcome::Refused);
    // Only the name was asked: a missing name stops the confirmation before it comes to the card.
    EXPECT_EQ(asked, QStringList{u"name"_s});
    // named, the card window: left without a card it refuses again
    state().customer.name = u"JOSE"_s;
    asked.clear();
    EXPECT_EQ(c.cmdconfirmarClick(), AttendanceConfirmation::Outcome::Refused);
    EXPECT_EQ(asked, QStringList{u"card"_s});
    EXPECT_EQ(count(u"Notven"_s), 0);
    // a card given is kept; the confirmation still stops there
    card = u" 55 "_s;
    asked.clear();
    EXPECT_EQ(c.cmdconfirmarClick(), AttendanceConfirmation::Outcome::Refused);
    EXPECT_EQ(asked, QStringList{u"card"_s});
    // The card is kept without the blanks around it. The keyed line is still in Orc2 afterwards,
    // so stopping here loses nothing of the sale.
    EXPECT_EQ(state().presaleId, u"55"_s);
    EXPECT_EQ(count(u"Notven"_s), 0);
    EXPECT_EQ(count(u"Orc2"_s, u"sessao = ?"_s, {m_session}), 1);
    // the next confirmation records it with its card
    QString number;
    asked.clear();
    ASSERT_EQ(c.cmdconfirmarClick(&number), AttendanceConfirmation::Outcome::Recorded) << responder->texts().join(u" | "_s).toStdString();
    // The card already in the state answers the question, so no window opens, and the document
    // stores 55 in InfAdicional5.
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(value(u"SELECT InfAdicional5 FROM Notven WHERE Numnfi = ?"_s, {number}).toString(), u"55"_s);
    // with a code in the code box no card is asked
    sale();
    state().customer.name = u"JOSE"_s;
    codeBoxEmpty = false;
    EXPECT_EQ(c.cmdconfirmarClick(), AttendanceConfirmation::Outcome::Recorded);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(count(u"Notven"_s), 2);
}

TEST_F(AttendanceDocumentsTest, AutomaticModeStoresTheChangeOnTheLastPaymentUnlessTheDiscountIsCalculated)
{
    setParameter(u"modoCheckOut"_s, 2);
    setParameter(u"IndentificaCliente"_s, 0);
    struct Case {
        int discountCalculation;
        Money change;
    } cases[] = {{0, units(20)}, {1, Money()}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.discountCalculation);
        setParameter(u"GeralDescontoCalculo"_s, k.discountCalculation);
        m_rules->ResetSale();
        state().salespersonCode = u"00001"_s;
        keySale();
        // 120,00 received for the 100,00 sale
        m_venda->AppendSessionPayment(u"01"_s, m_session, u"001"_s, QString(), QString(), QString(), QString(), QString(), units(20),
                                      Money(), Money(), 1, 0, 0, today().startOfDay());
        // The two payments make 120,00 for a sale of 100,00, a change of 20,00. The larger one is
        // added last, and their different amounts let changeOn() find each row by the amount paid.
        m_venda->AppendSessionPayment(u"01"_s, m_session, u"001"_s, QString(), QString(), QString(), QString(), QString(), units(100),
                                      Money(), Money(), 1, 0, 0, today().startOfDay());
        state().paymentRegistered = true;
        responder->clear();
        AttendanceConfirmation c(nucleo(), *m_venda, m_rules->lines(), m_rules->totals(), state());
        c.hooks.requestAccess = [](int, int, const QString&) { return true; };
        QString number;
        ASSERT_EQ(c.cmdconfirmarClick(&number), AttendanceConfirmation::Outcome::Recorded)
            << responder->texts().join(u" | "_s).toStdString();
        // The notice has to appear in the first case and be absent in the second, where the
        // discount calculation is on and the change stored is zero. One comparison covers both.
        EXPECT_EQ(responder->texts().contains(u"OBRIGADO PELA\nPREFERÊNCIA\nTROCO\nR$ 20,00"_s), k.change.isPositive()) << responder->texts().join(u" | "_s).toStdString();
        // on the last payment only
        const auto changeOn = [&](Money paid) {
            return Money::fromDb(value(u"SELECT COALESCE(Troco, 0) FROM Notven3 WHERE Numnfi = ? AND Vlrpag = ?"_s, {number, paid.toDb()}));
        };
        EXPECT_EQ(changeOn(units(100)), k.change);
        EXPECT_EQ(changeOn(units(20)), Money());
    }
}

TEST_F(AttendanceDocumentsTest, AQuoteIsSavedAsStatusFiveIssuedWithTheConsumersName)
{
    AttendanceConfirmation c(nucleo(), *m_venda, m_rules->lines(), m_rules->totals(), state());
    // Without items nothing is saved and the number comes back empty, together with a message. The
    // customer's name alone is not enough for a quote.
    EXPECT_TRUE(c.SaveQuote(u"JOSE"_s).isEmpty());
    EXPECT_EQ(responder->lastText(), AttendanceConfirmation::QuoteNeedsItemsText());
    keySale();
    const QString number = c.SaveQuote(u"JOSE"_s);
    const auto head = db::fetchOne(db(), u"SELECT Status, Cupom, CLIENTEDESC FROM Notven WHERE Numnfi = ?"_s, {number});
    ASSERT_TRUE(head);
    // Status 5 with Cupom 1: a quote is issued at once and so is not taken for a waiting pre-sale.
    // The name passed in is stored in CLIENTEDESC, even though keySale() has loaded a registered
    // customer.
    EXPECT_EQ(head->value(0).toInt(), 5);
    EXPECT_EQ(head->value(1).toInt(), 1);
    EXPECT_EQ(head->value(2).toString(), u"JOSE"_s);
    // a quote moves no stock
    EXPECT_EQ(stockOf(u"000777"_s), units(10));
}

TEST_F(AttendanceDocumentsTest, TheOperationDialogBlocksOverdueCounterpartsAndSetsTheOperation)
{
    OperationChoice choice(nucleo(), *m_clientes, state());
    bool grant = false;
    QStringList asked;
    choice.requestAccess = [&](int, int, const QString& right) {
        asked << right;
        return grant;
    };
    // The three natures are deleted and inserted again so that their type and flags are known: an
    // exit that moves stock, a transfer, and an entry.
    sql(u"DELETE FROM Natureza WHERE CFOP IN ('5949', '5152', '1102')"_s);
    insertRow(u"Natureza"_s, {{u"CFOP"_s, u"5949"_s}, {u"natureza"_s, u"CAUTELA"_s}, {u"TIPO"_s, u"S"_s}, {u"BAIXAESTOQ"_s, 1}});
    insertRow(u"Natureza"_s, {{u"CFOP"_s, u"5152"_s}, {u"natureza"_s, u"TRANSFERENCIA"_s}, {u"TIPO"_s, u"S"_s}, {u"TRANSFERENCIA"_s, 1}});
    insertRow(u"Natureza"_s, {{u"CFOP"_s, u"1102"_s}, {u"natureza"_s, u"COMPRA"_s}, {u"TIPO"_s, u"E"_s}});
    // Takes the nature from the list the dialog offers and not from the table, so it has the
    // fields the dialog works with. A code missing from the list gives an empty nature.
    auto nature = [&](const char* cfop) {
        for (const OperationNature& n : choice.Natures())
            if (n.cfop == QString::fromLatin1(cfop))
                return n;
        return OperationNature();
    };
    // a customer with an instalment due today and unpaid: refused without the supervisor
    insertRow(u"tbContas01"_s, {{u"idxcr1"_s, 1}, {u"Codcli"_s, u"0000000007"_s}, {u"Status"_s, 0}, {u"Venc"_s, today().startOfDay()},
                                {u"Vlrtot"_s, units(30).toDb()}, {u"Vlrpag"_s, Money().toDb()}});
    const OperationNature caution = nature("5949");
    // Part of the name in small letters is enough: "dores" finds MARIA DAS DORES.
    const QList<Counterpart> found = choice.Search(caution, u"dores"_s);
    ASSERT_EQ(found.size(), 1);
    EXPECT_FALSE(choice.Confirm(caution, found.first()));
    // The amount named is what is still owed, the instalment's 30,00 less the 0,00 paid. The
    // supervisor's right is asked for once, and its refusal is what blocks the choice.
    EXPECT_EQ(responder->lastText(), OperationChoice::BlockedText(units(30)));
    EXPECT_EQ(asked, QStringList{u"GeralPermiteMovimentarProdutos"_s});
    grant = true;
    ASSERT_TRUE(choice.Confirm(caution, found.first()));
    EXPECT_EQ(state().operation, u"CAUTELA"_s);
    EXPECT_EQ(state().customer.code, u"0000000007"_s);
    // Confirming writes to two places: the attendance's state, and the work record of
    // currentSale(), which is shared beyond this test's state and holds the nature by its code.
    EXPECT_EQ(currentSale().WorkRecord.natureza, u"5949"_s);
    EXPECT_TRUE(currentSale().WorkRecord.escolheuCliente);
    // a transfer goes to another store of the company, by its two-digit code
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0003"_s}, {u"Nomfan"_s, u"LOJA NORTE"_s}, {u"Razsoc"_s, u"LOJA NORTE LTDA"_s}});
    const OperationNature transfer = nature("5152");
    const QList<Counterpart> stores = choice.Search(transfer, u"norte"_s);
    ASSERT_EQ(stores.size(), 1);
    ASSERT_TRUE(choice.Confirm(transfer, stores.first()));
    // The store is registered under the company code 0003; the attendance takes its last two
    // digits, the form in which store codes are kept elsewhere.
    EXPECT_EQ(state().customer.code, u"03"_s);
    EXPECT_EQ(state().operation, u"TRANSF."_s);
    // an entry nature lists suppliers
    insertRow(u"tbDistribuidor"_s, {{u"Codforn"_s, u"F1"_s}, {u"Razsoc"_s, u"DISTRIBUIDORA SUL"_s}});
    const OperationNature purchase = nature("1102");
    EXPECT_EQ(OperationChoice::GridTitle(purchase), u"FORNECEDOR"_s);
    const QList<Counterpart> suppliers = choice.Search(purchase, u"SUL"_s);
    ASSERT_EQ(suppliers.size(), 1);
    ASSERT_TRUE(choice.Confirm(purchase, suppliers.first()));
    EXPECT_EQ(choice.customerLabel(), u"FORN.: DISTRIBUIDORA SUL"_s);
    EXPECT_EQ(OperationChoice::OperationLabel(u"BRINDE"_s), u"SAIDA"_s);
}

TEST_F(AttendanceDocumentsTest, AResellerIsFoundByPartOfItsDocumentAndIsNeverTheSalesCustomer)
{
    insertRow(u"tbClienteCategoria"_s, {{u"idCategoria"_s, 95}, {u"NomeCategoria"_s, u"REVENDEDOR OURO"_s}});
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0000000020"_s}, {u"Nomcli"_s, u"JOAO REVENDE"_s}, {u"Cpf"_s, u"12345678909"_s}, {u"idCategoria"_s, 95}});
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0000000021"_s}, {u"Nomcli"_s, u"ANA REVENDE"_s}, {u"Cgc"_s, u"11222333000181"_s}, {u"idCategoria"_s, 95}});
    // 4567 is found in the middle of the CPF 12345678909 and does not occur in the other
    // reseller's CGC, so one entry is left.
    const QList<Reseller> byCpf = SearchResellers(nucleo(), QString(), u"4567"_s, QString());
    ASSERT_EQ(byCpf.size(), 1);
    EXPECT_EQ(byCpf.first().code, u"0000000020"_s);
    EXPECT_EQ(SearchResellers(nucleo(), QString(), QString(), QString()).size(), 2);   // customer 7 has no reseller category
    enter(u"777"_s);
    // The choice is also written to the lines already in Orc2, which is why an item is keyed
    // first; the check below reads it from there.
    ASSERT_TRUE(ChooseReseller(nucleo(), state(), byCpf.first()));
    EXPECT_EQ(value(u"SELECT idRevendedor FROM Orc2 WHERE sessao = ?"_s, {m_session}).toString(), u"0000000020"_s);
    // the sale's own customer is refused and the reseller before kept
    state().customer.code = u"0000000021"_s;
    // The search by 21 finds reseller 0000000021, who has just been made the customer of the sale.
    // The refusal leaves the earlier choice, 0000000020, in the state.
    EXPECT_FALSE(ChooseReseller(nucleo(), state(), SearchResellers(nucleo(), u"21"_s, QString(), QString()).first()));
    EXPECT_EQ(responder->lastText(), ResellerIsCustomerText());
    EXPECT_EQ(state().resellerCode, u"0000000020"_s);
}

TEST_F(AttendanceDocumentsTest, ACheckoutSaleMadeEffectiveCreditsTheResellerKeepsTheCouponAndIsRated)
{
    setParameter(u"modoCheckOut"_s, 0);
    setParameter(u"GeralCreditoRevendedor"_s, 1);
    setParameter(u"GeralAvaliacaoVendedor"_s, 1);
    setParameter(u"IndentificaCliente"_s, 0);
    keySale();
    // the reseller brought the sale; each line earns 2,50 of loyalty credit
    sql(u"UPDATE Orc2 SET idRevendedor = '0000000020', VlrCreditoFidelidade = ? WHERE sessao = ?"_s, {cents(250).toDb(), m_session});
    // 120,00 in cash for the sale of 100,00 gives the change of 20,00 that is expected in the
    // notice and in Troco.
    m_venda->AppendSessionPayment(u"01"_s, m_session, u"001"_s, QString(), QString(), QString(), QString(), QString(), units(120),
                                  Money(), Money(), 1, 0, 0, today().startOfDay());
    state().couponNumber = u"4321"_s;
    state().paymentRegistered = true;
    QStringList rated;
    AttendanceConfirmation c(nucleo(), *m_venda, m_rules->lines(), m_rules->totals(), state());
    c.hooks.requestAccess = [](int, int, const QString&) { return true; };
    c.hooks.rateSalesperson = [&](const QString& store, const QString& number, int status, const QDate& date) {
        rated << store << number << QString::number(status) << date.toString(u"dd/MM/yyyy"_s);
    };
    QString number;
    ASSERT_EQ(c.cmdconfirmarClick(&number), AttendanceConfirmation::Outcome::Recorded) << responder->texts().join(u" | "_s).toStdString();
    // the change notice the payment form shows too
    EXPECT_TRUE(responder->texts().contains(u"OBRIGADO PELA\nPREFERÊNCIA\nTROCO\n20,00"_s)) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(Money::fromDb(value(u"SELECT Troco FROM Notven3 WHERE Numnfi = ?"_s, {number})), units(20));
    const auto credit = db::fetchOne(db(), u"SELECT idCliente, idDoc, vlrCredito, Descricao FROM tbClienteFidelidade"_s);
    ASSERT_TRUE(credit);
    // The credit belongs to the reseller and not to the buyer, whose code appears only in the
    // description. Its amount is that of the single line, 2,50, and is not multiplied by the
    // line's two units.
    EXPECT_EQ(credit->value(0).toString(), u"0000000020"_s);
    EXPECT_EQ(credit->value(1).toString(), number);
    EXPECT_EQ(Money::fromDb(credit->value(2)), cents(250));
    EXPECT_EQ(credit->value(3).toString(), u"Crédito de Revenda ao cliente: 0000000007"_s);
    // Compared as a number, so leading zeros in the stored text do not matter. The coupon is
    // removed from the state once it is recorded and cannot pass to the next sale.
    EXPECT_EQ(value(u"SELECT NumeroNF FROM Notven WHERE Numnfi = ?"_s, {number}).toString().toInt(), 4321);
    EXPECT_TRUE(state().couponNumber.isEmpty());
    EXPECT_EQ(rated, (QStringList{u"01"_s, number, u"1"_s, today().toString(u"dd/MM/yyyy"_s)}));
}

// The evaluation rates the document just confirmed: a quote's goes to the
// quote, never to a sale that has the same number
TEST_F(AttendanceDocumentsTest, TheEvaluationRatesTheDocumentConfirmed)
{
    setParameter(u"modoCheckOut"_s, 0);
    setParameter(u"GeralAvaliacaoVendedor"_s, 1);
    setParameter(u"IndentificaCliente"_s, 0);
    struct Case {
        const char* nature;
        const char* code;
        int status;
    };
    for (const Case& k : {Case{"VENDA", "VENDA", 1}, Case{"ORCAMENTO DE PRODUTOS", "ORC", 5}}) {
        SCOPED_TRACE(k.nature);
        m_rules->ResetSale();
        state().natureName = QString::fromLatin1(k.nature);
        state().natureCode = QString::fromLatin1(k.code);
        state().salespersonCode = u"00001"_s;
        keySale();
        m_venda->AppendSessionPayment(u"01"_s, m_session, u"001"_s, QString(), QString(), QString(), QString(), QString(), units(120),
                                      Money(), Money(), 1, 0, 0, today().startOfDay());
        state().paymentRegistered = true;
        QList<int> rated;
        AttendanceConfirmation c(nucleo(), *m_venda, m_rules->lines(), m_rules->totals(), state());
        c.hooks.requestAccess = [](int, int, const QString&) { return true; };
        c.hooks.rateSalesperson = [&](const QString&, const QString& number, int status, const QDate&) {
            // Looks for the document by number and status together, because a sale and a quote may
            // have the same number. If the hook received the wrong status, no row would match and
            // -1 would be noted.
            const QVariant recorded = value(u"SELECT Status FROM Notven WHERE Numnfi = ? AND Status = ?"_s, {number, status});
            rated << (recorded.isValid() ? recorded.toInt() : -1);
        };
        QString number;
        ASSERT_EQ(c.cmdconfirmarClick(&number), AttendanceConfirmation::Outcome::Recorded) << responder->texts().join(u" | "_s).toStdString();
        EXPECT_EQ(rated, QList<int>{k.status});
    }
}

TEST_F(AttendanceDocumentsTest, PreSalesTakeTheFirstFreeTableAndAReplacedOneKeepsIts)
{
    setParameter(u"modoCheckOut"_s, 1);
    setParameter(u"modoCaixa"_s, 1);
    AttendanceSettings::instance().customerDocumentId = true;
    // M2 is inserted before M1, so the first pre-sale getting M1 shows that the tables are taken
    // in the order of their ids and not of insertion.
    for (const char* t : {"M2", "M1"})
        insertRow(u"tbMesas"_s, {{u"IDMesa"_s, QString::fromLatin1(t)}});
    auto presale = [&] {
        m_rules->ResetSale();
        state().salespersonCode = u"00001"_s;
        keySale();
        return writer().Gera_Documento();
    };
    auto table = [&](const QString& number) {
        return value(u"SELECT InfAdicional6 FROM Notven WHERE Numnfi = ?"_s, {number}).toString();
    };
    // The three initialisers run from left to right, which the expected tables depend on.
    const QString first = presale(), second = presale(), third = presale();
    EXPECT_EQ(table(first), u"M1"_s);
    EXPECT_EQ(table(second), u"M2"_s);
    EXPECT_TRUE(table(third).isEmpty());   // every table is held
    // the first reopened and saved again keeps its table
    m_rules->ResetSale();
    DocumentRecovery r = recovery();
    ASSERT_EQ(r.RecoverDocument(first, u"01"_s, 1, today()), 1);
    EXPECT_EQ(writer().Gera_Documento(), first);
    EXPECT_EQ(table(first), u"M1"_s);
    // a table comes free once its pre-sale is collected
    sql(u"UPDATE Notven SET Cupom = 1 WHERE Numnfi = ?"_s, {second});
    // M1 is still held by the first pre-sale, so the table just given back by the second is the
    // first free one.
    EXPECT_EQ(DocumentWriter::FreeTable(db()), u"M2"_s);
    // without the setting a new document holds none
    AttendanceSettings::instance().customerDocumentId = false;
    // M2 is free at this point, so the empty table comes from the setting being off and not from a
    // lack of tables.
    EXPECT_TRUE(table(presale()).isEmpty());
}

TEST_F(AttendanceDocumentsTest, TheSalesVehicleIsRecordedWithTheDocumentAndComesBackWithIt)
{
    setParameter(u"modoCheckOut"_s, 1);
    setParameter(u"modoCaixa"_s, 1);
    insertRow(u"tbClienteVeiculo"_s, {{u"idVeiculo"_s, 1}, {u"idCliente"_s, u"0000000007"_s}, {u"PlacaVeiculo"_s, u"ABC1D23"_s},
                                      {u"idUF"_s, u"SP"_s}, {u"MarcaVeiculo"_s, u"FIAT"_s}, {u"ModeloVeiculo"_s, u"UNO"_s},
                                      {u"CorVeiculo"_s, u"BRANCO"_s}, {u"AnoModeloVeiculo"_s, 2020}, {u"AnoFabricacaoVeiculo"_s, 2019}});
    TdmVeiculo vehicles(nucleo());
    // the same plate in another state is not the vehicle
    EXPECT_EQ(vehicles.FindVehicleIdByPlate(u"ABC1D23"_s, u"RJ"_s), 0);
    vehicles.EnsureVehicle();
    // The plate and the state together lead to the id, and 0 means that no vehicle was found. The
    // vehicle is then loaded by its id and given the current reading, which the register row does
    // not have.
    vehicles.LoadVehicle(vehicles.FindVehicleIdByPlate(u"ABC1D23"_s, u"SP"_s));
    vehicles.Vehicle()->SetCurrentKm(units(45210));
    keySale();
    // Copies the vehicle into the attendance and returns the code of its owner, here the customer
    // of the sale.
    EXPECT_EQ(TakeVehicle(*vehicles.Vehicle(), state()), u"0000000007"_s);
    EXPECT_EQ(state().vehicleOwner, u"MARIA DAS DORES"_s);
    EXPECT_EQ(VehicleLabel(state().vehiclePlate, state().vehicleState), u"ABC1D23 SP"_s);
    EXPECT_EQ(MileageLabel(state().vehiclePlate, state().vehicleKm), u"KM Atual: 45.210"_s);
    const QString number = writer().Gera_Documento();
    const auto head = db::fetchOne(db(), u"SELECT Placa, UF_Placa, KmVeiculo FROM Notven WHERE Numnfi = ?"_s, {number});
    ASSERT_TRUE(head);
    EXPECT_EQ(head->value(0).toString(), u"ABC1D23"_s);
    EXPECT_EQ(head->value(1).toString(), u"SP"_s);
    EXPECT_EQ(Money::fromDb(head->value(2)), units(45210));
    // reopened: the vehicle with the document's reading and its owner
    m_rules->ResetSale();
    // The reset clears the vehicle as well, so everything checked after the recovery has come from
    // the document and the register.
    EXPECT_TRUE(state().vehiclePlate.isEmpty());
    DocumentRecovery r = recovery();
    ASSERT_EQ(r.RecoverDocument(number, u"01"_s, 1, today()), 1);
    EXPECT_EQ(state().vehiclePlate, u"ABC1D23"_s);
    EXPECT_EQ(state().vehicleState, u"SP"_s);
    EXPECT_EQ(state().vehicleKm, units(45210));
    EXPECT_EQ(state().vehicleOwner, u"MARIA DAS DORES"_s);
    // a plate the register does not know is kept as the document has it
    db::exec(db(), u"UPDATE Notven SET Placa = 'XYZ9999', UF_Placa = 'MG' WHERE Numnfi = ?"_s, {number});
    m_rules->ResetSale();
    ASSERT_EQ(r.RecoverDocument(number, u"01"_s, 1, today()), 1);
    // The vehicle comes back with the plate and state of the document. The owner is known only
    // through the register and therefore stays empty.
    EXPECT_EQ(VehicleLabel(state().vehiclePlate, state().vehicleState), u"XYZ9999 MG"_s);
    EXPECT_TRUE(state().vehicleOwner.isEmpty());
    // Without a plate there is no vehicle to describe, so the label is empty even though a reading
    // of 5 is given.
    EXPECT_EQ(MileageLabel(QString(), units(5)), QString());
}

TEST_F(AttendanceDocumentsTest, AnExchangeMadeEffectiveKeepsItsReasonAndAPreSaleShowsItsTable)
{
    setParameter(u"modoCheckOut"_s, 0);
    setParameter(u"PedirMotivoTroca"_s, 1);
    setParameter(u"IndentificaCliente"_s, 0);
    keySale();
    // the customer gives a 20,00 product back: an exchange paying 80,00
    enter(u"888"_s);
    sql(u"UPDATE Orc2 SET troca = 'E' WHERE sessao = ? AND codprd = '000888'"_s, {m_session});
    // The line was changed directly in the table, so the lines have to be read again before the
    // totals are calculated. Then 100,00 less 20,00 gives 80,00 and the sale counts as an
    // exchange.
    m_rules->lines().OpenCartLines();
    m_rules->totals().RecalculateSaleTotals();
    ASSERT_TRUE(state().exchangeMode);
    ASSERT_EQ(state().figures.netTotal(), units(80));
    state().paymentRegistered = true;
    m_venda->AppendSessionPayment(u"01"_s, m_session, u"001"_s, QString(), QString(), QString(), QString(), QString(), units(80),
                                  Money(), Money(), 1, 0, 0, today().startOfDay());
    QStringList rights;
    AttendanceConfirmation c(nucleo(), *m_venda, m_rules->lines(), m_rules->totals(), state());
    c.hooks.requestAccess = [&](int, int, const QString& right) {
        rights << right;
        return true;
    };
    c.hooks.exchangeReason = [] { return std::optional<QString>(u"AVARIA - CAIXA AMASSADA"_s); };
    QString number;
    ASSERT_EQ(c.cmdconfirmarClick(&number), AttendanceConfirmation::Outcome::Recorded) << responder->texts().join(u" | "_s).toStdString();
    // Recording the exchange asks for exactly one right, so the sale brings up no further
    // questions for a supervisor.
    EXPECT_EQ(rights, QStringList{u"AtendimentoRegistrarTrocas"_s});
    EXPECT_EQ(value(u"SELECT MotivoTroca FROM Notven WHERE Numnfi = ?"_s, {number}).toString(), u"AVARIA - CAIXA AMASSADA"_s);
    // the header starts from the operation's presets: an exchange note, a
    // blank seal, no fiscal number yet
    const auto head = db::fetchOne(db(), u"SELECT Tipo_Nota, Selo, COALESCE(NumeroNF, '') FROM Notven WHERE Numnfi = ?"_s, {number});
    ASSERT_TRUE(head);
    EXPECT_EQ(head->value(0).toString(), u"T"_s);
    EXPECT_EQ(head->value(1).toString(), u" "_s);
    EXPECT_EQ(head->value(2).toString(), QString());
    AttendanceTotals::OperationPresets presets;
    currentSale().WorkRecord.escolheuCliente = true;
    // The result depends on whether a customer was chosen in the operation dialog: 1 with the mark
    // set, 2 without it. The entry date among the presets is the date passed in.
    EXPECT_EQ(AttendanceTotals::Prepara_Operacao(state(), QDate(2026, 12, 1), presets), 1);
    EXPECT_EQ(presets.dtaent, QDate(2026, 12, 1));
    currentSale().WorkRecord.escolheuCliente = false;
    EXPECT_EQ(AttendanceTotals::Prepara_Operacao(state(), QDate(2026, 12, 1), presets), 2);

    // a pre-sale with table ids: the table is shown in large type
    setParameter(u"modoCheckOut"_s, 1);
    setParameter(u"modoCaixa"_s, 1);
    AttendanceSettings::instance().customerDocumentId = true;
    insertRow(u"tbMesas"_s, {{u"IDMesa"_s, u"07"_s}});
    m_rules->ResetSale();
    state().salespersonCode = u"00001"_s;
    keySale();
    responder->clear();
    AttendanceConfirmation presale(nucleo(), *m_venda, m_rules->lines(), m_rules->totals(), state());
    ASSERT_EQ(presale.cmdconfirmarClick(&number), AttendanceConfirmation::Outcome::Recorded);
    // The message with the table is the last one shown, after the document has been recorded, and
    // its id is the one stored in InfAdicional6.
    EXPECT_EQ(responder->lastText(), u"BRIVANT: 07"_s);
    EXPECT_EQ(value(u"SELECT InfAdicional6 FROM Notven WHERE Numnfi = ? AND Status = 1"_s, {number}).toString(), u"07"_s);

    // No to the print question finishes there: nothing printed, no table shown
    setParameter(u"pedirComfirmacaoImprimir"_s, 1);
    m_rules->ResetSale();
    state().salespersonCode = u"00001"_s;
    keySale();
    responder->clear();
    // The answers are used in the order they are queued: yes goes to the question about recording
    // and no to the one about printing. Swapped, the sale would be declined.
    responder->yes();   // whether to make the sale effective
    responder->no();
    int printed = 0;
    AttendanceConfirmation declined(nucleo(), *m_venda, m_rules->lines(), m_rules->totals(), state());
    declined.hooks.print = [&](const QString&, int) { ++printed; };
    ASSERT_EQ(declined.cmdconfirmarClick(&number), AttendanceConfirmation::Outcome::Recorded);
    EXPECT_EQ(printed, 0);
    // The question about printing is the last text, so no message with a table followed it.
    // Declining to print does not undo the recording, and the outcome is still Recorded.
    EXPECT_EQ(responder->lastText(), AttendanceConfirmation::PrintQuestion(state(), number));
}
