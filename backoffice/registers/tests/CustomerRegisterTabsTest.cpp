// The customer register's read-only tabs: the purchases and their balance
// boxes, the receivables' colours and boxes, the loyalty entry right, the
// price table and the vehicles.

#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/TfrmClienteVAREJORules.h"
#include "backoffice/registers/TfrmClienteVAREJOTabs.h"
#include "backoffice/testing/BackOfficeFixture.h"

#include <stdexcept>

namespace {

using Tabs = TfrmClienteVAREJOTabs;
// Row values are given to insertRow as QVariant, so a Money has to be wrapped before it can go
// into a column.
QVariant m(Money v) { return QVariant::fromValue(v); }
const QString customer = QStringLiteral("0100000001");

// RefreshPurchases takes its period as the text of the date boxes, day first, so the tests build
// the same text from a QDate.
QString dmy(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

} // namespace

// Checks the figures behind the customer register's tabs without opening a window. SetUp stores
// one customer, loads it into the record rules and builds the tabs object on top of them; each
// test then adds sales, payments or titles, calls a refresh and compares the rows and balances it
// left. Nothing is recalculated between refreshes, so rows have to be inserted before the call
// that should see them.
class CustomerRegisterTabs : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        setParameter(QStringLiteral("idEstoqueAcabado"), QStringLiteral("01"));
        // The three amounts are the totals of the three balances: 50 of bonus, 200 of agreement,
        // 300 of store credit. The expected remainders in the tests below are worked out from
        // them.
        insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), customer}, {QStringLiteral("Nomcli"), QStringLiteral("JOSE")},
                                               {QStringLiteral("VlrBonus"), m(Money::fromUnits(50))}, {QStringLiteral("Limite"), m(Money::fromUnits(200))},
                                               {QStringLiteral("LimiteCred"), m(Money::fromUnits(300))}});
        // Built in order of dependence: the record rules take the data module by reference, and
        // the tabs take both.
        m_customers = std::make_unique<Tdmclientes>(nucleo());
        m_record = std::make_unique<TfrmClienteVAREJORules>(nucleo(), *m_customers, QStringLiteral("WJX"), QStringLiteral("ANA"), QStringLiteral("003"));
        // The code has to be set before LoadCustomer, which has no argument to tell it which
        // customer to read.
        m_record->SetCustomerCode(customer);
        m_record->LoadCustomer();
        m_tabs = std::make_unique<Tabs>(nucleo(), *m_customers, *m_record, QStringLiteral("003"));
    }
    void TearDown() override
    {
        // Released in the reverse order, so no object outlives one it refers to, and all before
        // the base TearDown takes the fixture down.
        m_tabs.reset();
        m_record.reset();
        m_customers.reset();
        BackOfficeTest::TearDown();
    }
    // With the defaults a sale counts as a purchase: not cancelled, and a coupon. A test changes
    // one of the two last arguments to make a sale the list must leave out.
    void sale(const QString& number, const QDate& day, const QString& store, Money value, int cancelled = 0, int cupom = 1)
    {
        insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), number}, {QStringLiteral("Dtanfi"), day.startOfDay()},
                                             {QStringLiteral("Codloj"), store}, {QStringLiteral("Status"), 1}, {QStringLiteral("Cupom"), cupom},
                                             {QStringLiteral("Cancelado"), cancelled}, {QStringLiteral("Faturado"), 0},
                                             {QStringLiteral("Codcli"), customer}, {QStringLiteral("Vlrnfi"), m(value)},
                                             {QStringLiteral("Horven"), QStringLiteral("10:00:00")}, {QStringLiteral("Codven"), QStringLiteral("007")}});
    }
    // Number, day and store together tie a payment to its sale, so the day must be the one given
    // to sale(). The store is fixed at 01; what counts as paid is the amount less the change.
    void payment(const QString& number, const QDate& day, const QString& operation, Money paid, Money change = Money())
    {
        insertRow(QStringLiteral("Notven3"), {{QStringLiteral("Numnfi"), number}, {QStringLiteral("Dtanfi"), day.startOfDay()},
                                              {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Codope"), operation},
                                              {QStringLiteral("Vlrpag"), m(paid)}, {QStringLiteral("Troco"), m(change)}});
    }
    // An operation has no nature of its own: it points to a kind in Tipcrd, and the flag column
    // set to 1 there makes it bonus, store credit or agreement. The flag argument is therefore a
    // column name.
    void kind(const QString& code, const QString& flag, const QString& operation, const QString& description)
    {
        insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), code}, {flag, 1}});
        insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), operation}, {QStringLiteral("Codtip"), code}, {QStringLiteral("Descri"), description}});
    }
    std::unique_ptr<Tdmclientes> m_customers;
    std::unique_ptr<TfrmClienteVAREJORules> m_record;
    std::unique_ptr<Tabs> m_tabs;
};

TEST_F(CustomerRegisterTabs, PurchasesShowTheDocumentsOfThePeriodAndTheBalances)
{
    const QDate today = QDate::currentDate();
    // Every sale carries seller 007; this row lets the list show the short name CARLA for that
    // code.
    insertRow(QStringLiteral("tbFuncionarios"), {{QStringLiteral("Codfun"), QStringLiteral("007")}, {QStringLiteral("Nomabv"), QStringLiteral("CARLA")}});
    // Six sales, of which the default period and store must keep the first two; each of the others
    // breaks one condition only, so a missing filter shows as an extra number.
    sale(QStringLiteral("000001"), today.addDays(-3), QStringLiteral("01"), Money::fromUnits(30));
    sale(QStringLiteral("000002"), today.addDays(-1), QStringLiteral("01"), Money::fromUnits(40));
    sale(QStringLiteral("000003"), today.addDays(-2), QStringLiteral("01"), Money::fromUnits(99), 1);      // cancelled
    sale(QStringLiteral("000004"), today.addDays(-2), QStringLiteral("01"), Money::fromUnits(99), 0, 0);   // not a coupon
    sale(QStringLiteral("000005"), today.addDays(-45), QStringLiteral("01"), Money::fromUnits(99));        // before the period
    sale(QStringLiteral("000006"), today.addDays(-2), QStringLiteral("02"), Money::fromUnits(20));         // another store

    // bonus used under two bonus operations: the lower code's total
    kind(QStringLiteral("XBO"), QStringLiteral("TipBonus"), QStringLiteral("905"), QStringLiteral("BONUS LOJA"));
    // A second operation under the same kind, with a lower code than 905, so the two totals
    // compete for the one bonus box.
    insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("903")}, {QStringLiteral("Codtip"), QStringLiteral("XBO")},
                                         {QStringLiteral("Descri"), QStringLiteral("BONUS ANIVERSARIO")}});
    payment(QStringLiteral("000001"), today.addDays(-3), QStringLiteral("905"), Money::fromUnits(15));
    // Operation 903 adds up to (12 - 2) + 5 = 15. The 50 paid with it on the cancelled sale must
    // stay out, or the result would be 65.
    payment(QStringLiteral("000001"), today.addDays(-3), QStringLiteral("903"), Money::fromUnits(12), Money::fromUnits(2));
    payment(QStringLiteral("000002"), today.addDays(-1), QStringLiteral("903"), Money::fromUnits(5));
    payment(QStringLiteral("000003"), today.addDays(-2), QStringLiteral("903"), Money::fromUnits(50));     // cancelled sale

    // store credit: an open instalment counts value - discount + interest + protest - both payments
    kind(QStringLiteral("XCR"), QStringLiteral("TipCred"), QStringLiteral("902"), QStringLiteral("CREDIARIO"));
    insertRow(QStringLiteral("tbContas00"), {{QStringLiteral("idxcr0"), 1}, {QStringLiteral("Numtit"), QStringLiteral("T1")}, {QStringLiteral("Codope"), QStringLiteral("902")}});
    // Still owed on this instalment: 100 - 10 + 5 + 1 - 20 - 6 = 70.
    insertRow(QStringLiteral("tbContas01"), {{QStringLiteral("idxcr1"), 1}, {QStringLiteral("idxcr0"), 1}, {QStringLiteral("Numtit"), QStringLiteral("T1")},
                                             {QStringLiteral("Codcli"), customer}, {QStringLiteral("Status"), 0},
                                             {QStringLiteral("Valor"), m(Money::fromUnits(100))}, {QStringLiteral("Desconto"), m(Money::fromUnits(10))},
                                             {QStringLiteral("TotJuros"), m(Money::fromUnits(5))}, {QStringLiteral("Protesto"), m(Money::fromUnits(1))},
                                             {QStringLiteral("Vlrpag"), m(Money::fromUnits(20))}, {QStringLiteral("Vlrpag2"), m(Money::fromUnits(6))},
                                             {QStringLiteral("Venc"), today.addDays(10).startOfDay()}});
    // Status 1 is a settled instalment; counted by mistake, it would add another 100 to the credit
    // used.
    insertRow(QStringLiteral("tbContas01"), {{QStringLiteral("idxcr1"), 2}, {QStringLiteral("idxcr0"), 1}, {QStringLiteral("Numtit"), QStringLiteral("T1")},
                                             {QStringLiteral("Codcli"), customer}, {QStringLiteral("Status"), 1},
                                             {QStringLiteral("Valor"), m(Money::fromUnits(100))}, {QStringLiteral("Venc"), today.addDays(-10).startOfDay()}});
    // An instalment of sale 000002 not billed yet. It has no title in tbContas01 but uses up the
    // credit all the same, here with 3,33.
    insertRow(QStringLiteral("tbContasReceber"), {{QStringLiteral("Numnfi"), QStringLiteral("000002")}, {QStringLiteral("Dtanfi"), today.addDays(-1).startOfDay()},
                                                  {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("codope"), QStringLiteral("902")},
                                                  {QStringLiteral("valparc"), m(Money::fromCents(333))}, {QStringLiteral("Codcli"), customer},
                                                  {QStringLiteral("Faturado"), 0}});
    insertRow(QStringLiteral("tbClienteFidelidade"), {{QStringLiteral("idLan"), QStringLiteral("1")}, {QStringLiteral("idEmpresa"), QStringLiteral("01")},
                                                      {QStringLiteral("idCliente"), customer}, {QStringLiteral("Datalan"), today.startOfDay()}, {QStringLiteral("Descricao"), QStringLiteral("CREDITO")},
                                                      {QStringLiteral("vlrFinal"), m(Money::fromCents(1250))}});

    // Period and store come from the record's own defaults, turned into text as the boxes would
    // hold them.
    m_tabs->RefreshPurchases(customer, dmy(m_record->purchasesFrom()), dmy(m_record->purchasesTo()), m_record->purchasesStore());
    QStringList numbers;
    for (const QSqlRecord& r : m_tabs->qrListaCompras().rows)
        numbers << r.value(QStringLiteral("Numnfi")).toString();
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("000001"), QStringLiteral("000002")}));
    EXPECT_EQ(m_tabs->qrListaCompras().value(QStringLiteral("Nomabv")).toString(), QStringLiteral("CARLA"));

    // Total and used part, in that order: 50 granted and 15 used, which leaves the 35 checked
    // next.
    EXPECT_EQ(m_tabs->bonus(), (Tabs::Balance{Money::fromUnits(50), Money::fromUnits(15)}));
    EXPECT_EQ(m_tabs->bonus().available(), Money::fromUnits(35));
    // no agreement titles nor instalments: nothing used, the whole limit available
    EXPECT_EQ(m_tabs->agreement(), (Tabs::Balance{Money::fromUnits(200), Money()}));
    // The open 70 and the unbilled 3,33 make the 73,33 used of the limit of 300.
    EXPECT_EQ(m_tabs->storeCredit(), (Tabs::Balance{Money::fromUnits(300), Money::fromCents(7333)}));
    // 300 - 73,33 = 226,67 of store credit, so the sum is 35 + 200 + 226,67 = 461,67. The loyalty
    // balance of 12,50 is not part of it.
    EXPECT_EQ(m_tabs->totalAvailable(), Money::fromUnits(35) + Money::fromUnits(200) + Money::fromCents(22667));
    EXPECT_EQ(m_tabs->loyaltyBalance(), Money::fromCents(1250));
    // Compared only up to the whole units, which leaves the way the decimals are written out of
    // this check.
    EXPECT_TRUE(m_tabs->loyaltyLabel().startsWith(QStringLiteral("Saldo: 12")));

    // an empty store pattern takes every store
    m_tabs->RefreshPurchases(customer, dmy(today.addDays(-30)), dmy(today), QString());
    // Sale 000006 of store 02 joins the first two. The one of 45 days ago is still before the
    // period, and the cancelled sale and the one without coupon stay out.
    EXPECT_EQ(m_tabs->qrListaCompras().count(), 3);

    // a period box that is not a date: the conversion error, the rows stay
    for (const char* bad : {"32/01/2026", "  /  /    "})
        EXPECT_THROW(m_tabs->RefreshPurchases(customer, QString::fromLatin1(bad), dmy(today), QString()), std::invalid_argument) << bad;
    // The dates must be converted before the old rows are touched: after both failures the three
    // purchases of the last good call are still there.
    EXPECT_EQ(m_tabs->qrListaCompras().count(), 3);
}

TEST_F(CustomerRegisterTabs, AgreementUsedCountsOpenTitlesAndUnbilledInstalments)
{
    const QDate today = QDate::currentDate();
    kind(QStringLiteral("XAG"), QStringLiteral("TipConv"), QStringLiteral("901"), QStringLiteral("CONVENIO"));
    insertRow(QStringLiteral("tbContas00"), {{QStringLiteral("idxcr0"), 1}, {QStringLiteral("Numtit"), QStringLiteral("A1")}, {QStringLiteral("Codope"), QStringLiteral("901")}});
    // The loop makes two titles of 25: the first with Status 0, open, the second with Status 1,
    // paid. Only the first may count.
    for (int i = 1; i <= 2; ++i)
        insertRow(QStringLiteral("tbContas01"), {{QStringLiteral("idxcr1"), i}, {QStringLiteral("idxcr0"), 1}, {QStringLiteral("Numtit"), QStringLiteral("A1")},
                                                 {QStringLiteral("Codcli"), customer}, {QStringLiteral("Status"), i - 1},
                                                 {QStringLiteral("Valor"), m(Money::fromUnits(25))}, {QStringLiteral("Venc"), today.startOfDay()}});
    sale(QStringLiteral("000001"), today, QStringLiteral("01"), Money::fromUnits(10));
    // The sale of 10 is not billed, so its instalment counts next to the titles.
    insertRow(QStringLiteral("tbContasReceber"), {{QStringLiteral("Numnfi"), QStringLiteral("000001")}, {QStringLiteral("Dtanfi"), today.startOfDay()},
                                                  {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("codope"), QStringLiteral("901")},
                                                  {QStringLiteral("valparc"), m(Money::fromUnits(10))}, {QStringLiteral("Codcli"), customer},
                                                  {QStringLiteral("Faturado"), 0}});
    m_tabs->RefreshPurchases(customer, dmy(today), dmy(today), QString());
    // 25 of the open title plus 10 of the unbilled instalment give 35 used; the limit of 200 then
    // leaves 165.
    EXPECT_EQ(m_tabs->agreement(), (Tabs::Balance{Money::fromUnits(200), Money::fromUnits(35)}));
    EXPECT_EQ(m_tabs->agreement().available(), Money::fromUnits(165));
}

TEST_F(CustomerRegisterTabs, ReceivablesColoursAndBoxes)
{
    const QDate today = QDate::currentDate();
    // Being paid is looked at before the due date, and a title turns late only on the day after it
    // falls due. The first case would be red if the date came first.
    const struct { int status; int dueDays; Tabs::RowColour colour; } cases[] = {
        {1, -5, Tabs::RowColour::Green},  // paid, whatever its due date
        {0, -1, Tabs::RowColour::Red},    // open, due yesterday
        {0, 0, Tabs::RowColour::Black},   // open, due today
        {0, 3, Tabs::RowColour::Black},
    };
    int id = 0;
    // The instalment number is the position in the table above plus one, which is how a row finds
    // its case again later.
    for (const auto& c : cases)
        insertRow(QStringLiteral("tbContas01"), {{QStringLiteral("idxcr1"), ++id}, {QStringLiteral("NumLote"), QStringLiteral("L1")},
                                                 {QStringLiteral("NumParc"), id}, {QStringLiteral("Codcli"), customer},
                                                 {QStringLiteral("Status"), c.status}, {QStringLiteral("Valor"), m(Money::fromUnits(10))},
                                                 {QStringLiteral("Vlrpag"), m(c.status ? Money::fromUnits(10) : Money())},
                                                 {QStringLiteral("Venc"), today.addDays(c.dueDays).startOfDay()}});
    m_tabs->RefreshAccount(customer);
    const RowSet& rows = m_customers->qrContasReceber();
    // Fatal, since the loop uses each row's number as an index into the four cases.
    ASSERT_EQ(rows.count(), 4);
    for (const QSqlRecord& r : rows.rows) {
        // Looked up by number and not by position, so the order in which the receivables come back
        // does not matter: number 2 is cases[1], the red one.
        const int n = r.value(QStringLiteral("numparc")).toInt();
        EXPECT_EQ(Tabs::colourOf(r, today), cases[n - 1].colour) << n;
    }
    EXPECT_EQ(m_tabs->total().count, 4);
    // Four titles of 10 each, paid or not.
    EXPECT_EQ(m_tabs->total().amount, Money::fromUnits(40));
    EXPECT_EQ(m_tabs->paid().count, 1);
    EXPECT_EQ(m_tabs->paid().amount, Money::fromUnits(10));
    // Only the open title due yesterday. The paid one fell due five days ago but is not late, and
    // the one due today is not late yet.
    EXPECT_EQ(m_tabs->late().count, 1);
    EXPECT_EQ(m_tabs->late().amount, Money::fromUnits(10));
    EXPECT_EQ(m_tabs->due().days, 0);
}

TEST_F(CustomerRegisterTabs, LoyaltyEntryNeedsItsRight)
{
    // Gives the right to profile 002 alone. No row is added here for 000 or 003, yet 000 is
    // expected to pass without one.
    sql(QStringLiteral("insert into tbPerfilUsuarios (codperfil, WJXClienteInserirCreditoFidelidade) values ('002', 1)"));
    // The last column is the number of message boxes: none when allowed, two when refused. 003 has
    // to stay last, because the checks after the loop read the boxes of the final round.
    const struct { const char* profile; bool allowed; int boxes; } cases[] = {{"000", true, 0}, {"002", true, 0}, {"003", false, 2}};
    for (const auto& c : cases) {
        // Emptied for each profile, so the count below belongs to this round only.
        responder->clear();
        // The profile is fixed when the object is built, so each case needs a tabs object of its
        // own; the data module and the record are shared.
        Tabs tabs(nucleo(), *m_customers, *m_record, QString::fromLatin1(c.profile));
        EXPECT_EQ(tabs.InsertLoyaltyEntryAllowed(), c.allowed) << c.profile;
        ASSERT_EQ(responder->shown().size(), c.boxes) << c.profile;
    }
    EXPECT_EQ(responder->shown().at(0).text, QStringLiteral("VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO !"));
    // The general refusal comes first, then the text specific to this entry, in a box with nothing
    // but Cancel.
    EXPECT_EQ(responder->shown().at(1).text, Tabs::blockedInsertText());
    EXPECT_EQ(responder->shown().at(1).buttons, Prompt::Buttons::Cancel);
}

TEST_F(CustomerRegisterTabs, PricesAndVehiclesOfTheCustomer)
{
    // The price row holds only the product line's code; the name OLEO checked below comes from
    // this row.
    insertRow(QStringLiteral("Linhas"), {{QStringLiteral("Codlin"), QStringLiteral("000010")}, {QStringLiteral("Nomlin"), QStringLiteral("OLEO")}});
    insertRow(QStringLiteral("Estoq"), {{QStringLiteral("Codlin"), QStringLiteral("000010")}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                        {QStringLiteral("Codprd"), QStringLiteral("P1")}, {QStringLiteral("Cod_produto"), QStringLiteral("P1")}});
    insertRow(QStringLiteral("tbPrecoporCliente"), {{QStringLiteral("Codcli"), customer}, {QStringLiteral("Codlin"), QStringLiteral("000010")},
                                                    {QStringLiteral("PrecoVenda"), m(Money::fromUnits(9))}});
    // the price table is reopened with the purchases only when the parameter is on
    const QDate today = QDate::currentDate();
    m_tabs->RefreshPurchases(customer, dmy(today), dmy(today), QString());
    // The customer's price is already stored, so an empty list here is due to the parameter and
    // not to missing data.
    EXPECT_TRUE(m_tabs->qrPrcporCli().isEmpty());
    // Changed on a tabs object already in use: the next refresh must see the new value without a
    // rebuild.
    setParameter(QStringLiteral("GeralTabeladePrecosporCliente"), 1);
    m_tabs->RefreshPurchases(customer, dmy(today), dmy(today), QString());
    // Fatal, because the two checks that follow read values from the row found.
    ASSERT_EQ(m_tabs->qrPrcporCli().count(), 1);
    EXPECT_EQ(m_tabs->qrPrcporCli().value(QStringLiteral("Nomlin")).toString(), QStringLiteral("OLEO"));
    EXPECT_EQ(Money::fromDb(m_tabs->qrPrcporCli().value(QStringLiteral("PrecoVenda"))), Money::fromUnits(9));

    // Two vehicles of different owners; the second customer's must not appear in this customer's
    // list. Owners are QString in both tuples, as the list needs elements of one type.
    for (const auto& [id, owner, plate] : {std::tuple{1, customer, "ABC1D23"}, std::tuple{2, QStringLiteral("0100000002"), "XYZ9876"}})
        insertRow(QStringLiteral("tbClienteVeiculo"), {{QStringLiteral("idVeiculo"), id}, {QStringLiteral("idCliente"), owner},
                                                       {QStringLiteral("PlacaVeiculo"), QString::fromLatin1(plate)}, {QStringLiteral("idUF"), QStringLiteral("SP")},
                                                       {QStringLiteral("MarcaVeiculo"), QStringLiteral("FIAT")}, {QStringLiteral("ModeloVeiculo"), QStringLiteral("UNO")},
                                                       {QStringLiteral("CorVeiculo"), QStringLiteral("BRANCO")}, {QStringLiteral("AnoModeloVeiculo"), 2020},
                                                       {QStringLiteral("AnoFabricacaoVeiculo"), 2020}, {QStringLiteral("AroVeiculo"), 14}});
    // OpenVehicles returns the number of vehicles found, so the 1 shows that the other owner's
    // XYZ9876 was left out before the row itself is read.
    ASSERT_EQ(m_tabs->OpenVehicles(customer), 1);
    EXPECT_EQ(m_tabs->vehicles().value(QStringLiteral("PlacaVeiculo")).toString(), QStringLiteral("ABC1D23"));
    EXPECT_EQ(m_tabs->vehicles().value(QStringLiteral("AroVeiculo")).toInt(), 14);
}
