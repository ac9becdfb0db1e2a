// The sales report and cash-summary queries on a small hand-computed fixture.

#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/general/TillShifts.h"
#include "backoffice/registers/TdtmEmpresa.h"
#include "backoffice/testing/BackOfficeFixture.h"

namespace {
// Money is not a type QVariant knows by itself, so it has to go through fromValue before it can
// sit in the column/value lists given to insertRow.
QVariant m(Money v) { return QVariant::fromValue(v); }
// The report methods take their period as day/month/year text. These two bounds enclose the
// fixture's one document date, 2 March 2026.
const QString kFrom = QStringLiteral("01/03/2026");
const QString kTo = QStringLiteral("31/03/2026");
} // namespace

// Each test starts from the rows SetUp writes: two live sales (000001 in store 01, 000002 in store
// 10), one cancelled document and one purchase, both in store 01. The expected figures in the
// tests are worked out by hand from these rows, so changing an amount, code or store here moves
// totals in several tests at once. The helper methods write one row each and repeat the same
// number, date and store, which is what ties items, payments and receivables to their document.
class SalesReports : public BackOfficeTest {
protected:
    // With a valid date and a null time, QDateTime falls back to midnight, so the stored value
    // carries no time of day. The hour of a document goes separately into Horven.
    const QDateTime day{QDate(2026, 3, 2), QTime()};
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function. Without this check the
        // inserts below would still run after a failed start.
        if (HasFatalFailure())
            return;
        // Each payment kind is marked by its own flag column in Tipcrd, so a row sets one of the
        // four columns and leaves the other three unset.
        const char* kinds[][2] = {{"XCA", "TipCart"}, {"XCH", "TipCheq"}, {"XCV", "TipConv"}, {"XCR", "TipCred"}};
        // The counter advances once per kind, in table order: 901 is the TipCart form, 902
        // TipCheq, 903 TipConv and 904 TipCred. The payments and receivables below refer to these
        // codes as literals, so reordering the table would change their kind.
        int code = 901;
        for (const auto& k : kinds) {
            insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), QString::fromLatin1(k[0])}, {QString::fromLatin1(k[1]), 1}});
            insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QString::number(code++)}, {QStringLiteral("Codtip"), QString::fromLatin1(k[0])},
                                                 {QStringLiteral("Descri"), QString::fromLatin1(k[0])}});
        }
        // VlrComissao is a percentage: 2 here and 5 for S2. Different rates make it visible when a
        // sale is credited to the wrong department.
        insertRow(QStringLiteral("Segmento"), {{QStringLiteral("Codseg"), QStringLiteral("S1")}, {QStringLiteral("Nomseg"), QStringLiteral("ROUPAS")},
                                               {QStringLiteral("VlrComissao"), m(Money::fromUnits(2))}});
        insertRow(QStringLiteral("Segmento"), {{QStringLiteral("Codseg"), QStringLiteral("S2")}, {QStringLiteral("Nomseg"), QStringLiteral("CALCADOS")},
                                               {QStringLiteral("VlrComissao"), m(Money::fromUnits(5))}});
        insertRow(QStringLiteral("Grupos"), {{QStringLiteral("Codgrp"), QStringLiteral("G1")}, {QStringLiteral("Desgrp"), QStringLiteral("VEST")}});
        // The group of P2's line is named AAA so that it sorts before VEST, although its code G2
        // sorts after G1. The product movement test depends on P2 coming first.
        insertRow(QStringLiteral("Grupos"), {{QStringLiteral("Codgrp"), QStringLiteral("G2")}, {QStringLiteral("Desgrp"), QStringLiteral("AAA")}});
        insertRow(QStringLiteral("Linhas"), {{QStringLiteral("Codlin"), QStringLiteral("L1")}, {QStringLiteral("Nomlin"), QStringLiteral("CAMISA")},
                                             {QStringLiteral("Codseg"), QStringLiteral("S1")}, {QStringLiteral("Codgrp"), QStringLiteral("G1")}});
        insertRow(QStringLiteral("Linhas"), {{QStringLiteral("Codlin"), QStringLiteral("L2")}, {QStringLiteral("Nomlin"), QStringLiteral("TENIS")},
                                             {QStringLiteral("Codseg"), QStringLiteral("S2")}, {QStringLiteral("Codgrp"), QStringLiteral("G2")}});
        // The short and full names differ on purpose: the reports are expected to show ANA, taken
        // from Nomabv, and not Ana Souza.
        insertRow(QStringLiteral("tbFuncionarios"), {{QStringLiteral("Codfun"), QStringLiteral("00001")}, {QStringLiteral("Nomabv"), QStringLiteral("ANA")},
                                                     {QStringLiteral("Nomfun"), QStringLiteral("Ana Souza")}});
        insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0100000001")}, {QStringLiteral("Nomcli"), QStringLiteral("Cliente Um")}});
        // P2 belongs to line L2, while P1 and P3 share L1. P3 is never sold or bought, so it shows
        // what a report does with a product that has no movement.
        for (const char* p : {"P1", "P2", "P3"})
            insertRow(QStringLiteral("Prodto"), {{QStringLiteral("Codprd"), QString::fromLatin1(p)}, {QStringLiteral("Cod_Produto"), QString::fromLatin1(p)},
                                                 {QStringLiteral("Codlin"), QString::fromLatin1(p) == QStringLiteral("P2") ? QStringLiteral("L2") : QStringLiteral("L1")}});
        for (const char* p : {"P1", "P2", "P3"})
            insertRow(QStringLiteral("Estoq"), {{QStringLiteral("Codprd"), QString::fromLatin1(p)}, {QStringLiteral("Cod_produto"), QString::fromLatin1(p)}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                                {QStringLiteral("Codlin"), QString::fromLatin1(p) == QStringLiteral("P2") ? QStringLiteral("L2") : QStringLiteral("L1")}});

        // Table value 100 less discount 10 gives a document total of 90. The two items add up to
        // the 100 before discount, and the payments, net of change, to the 90.
        document(QStringLiteral("000001"), QStringLiteral("01"), 1, Money::fromUnits(100), Money::fromUnits(10), 0, QStringLiteral("0100000001"));
        item(QStringLiteral("000001"), QStringLiteral("01"), 1, 1, QStringLiteral("P1"), QStringLiteral("L1"), Money::fromUnits(2), Money::fromUnits(60), "S");
        item(QStringLiteral("000001"), QStringLiteral("01"), 1, 2, QStringLiteral("P2"), QStringLiteral("L2"), Money::fromUnits(1), Money::fromUnits(40), "S");
        payment(QStringLiteral("000001"), QStringLiteral("01"), 1, QStringLiteral("901"), Money::fromUnits(50), Money());
        // The customer hands over 45 and gets 5 back, so this form counts for 40. With the 50 on
        // form 901 that makes the 90 of the document.
        payment(QStringLiteral("000001"), QStringLiteral("01"), 2, QStringLiteral("904"), Money::fromUnits(45), Money::fromUnits(5));
        receivable(QStringLiteral("000001"), QStringLiteral("01"), QStringLiteral("901"), QStringLiteral("1"), Money::fromUnits(50));
        // Instalment 2 is written before instalment 1, so a query that merely returned rows in
        // insertion order would fail the ordering check.
        receivable(QStringLiteral("000001"), QStringLiteral("01"), QStringLiteral("904"), QStringLiteral("2"), Money::fromUnits(20));
        receivable(QStringLiteral("000001"), QStringLiteral("01"), QStringLiteral("904"), QStringLiteral("1"), Money::fromUnits(20));

        // Store 10 shares digits with store 01, which exposes a store filter that matches loosely.
        // No customer is given, so this sale must stay out of the customer report.
        document(QStringLiteral("000002"), QStringLiteral("10"), 1, Money::fromUnits(30), Money(), 0);
        item(QStringLiteral("000002"), QStringLiteral("10"), 1, 1, QStringLiteral("P1"), QStringLiteral("L1"), Money::fromUnits(1), Money::fromUnits(30), "S");
        payment(QStringLiteral("000002"), QStringLiteral("10"), 1, QStringLiteral("901"), Money::fromUnits(30), Money());
        receivable(QStringLiteral("000002"), QStringLiteral("10"), QStringLiteral("901"), QStringLiteral("1"), Money::fromUnits(30));

        // The last argument marks the document as cancelled. It has the same status 1 as a sale,
        // so only the Cancelado flag sets it apart.
        document(QStringLiteral("000003"), QStringLiteral("01"), 1, Money::fromUnits(10), Money(), 1);
        // a purchase of P2
        document(QStringLiteral("000004"), QStringLiteral("01"), 3, Money::fromUnits(50), Money(), 0);
        // Direction E and status 3 make this an incoming line. Its 50 must not reach the
        // commission totals, while its quantity of 5 must appear as purchases.
        item(QStringLiteral("000004"), QStringLiteral("01"), 3, 1, QStringLiteral("P2"), QStringLiteral("L2"), Money::fromUnits(5), Money::fromUnits(50), "E");
    }
    // Writes a document header and derives Vlrnfi as table minus discount, so the three amounts
    // cannot disagree. Seller, register and the hour 10:00:00 are the same for each document, and
    // the tests that filter on them rely on these constants. Leaving out the customer stores a
    // null string.
    void document(const QString& n, const QString& store, int status, Money table, Money discount, int cancelled,
                  const QString& customer = QString())
    {
        insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), n}, {QStringLiteral("Dtanfi"), day}, {QStringLiteral("Codloj"), store},
                                             {QStringLiteral("Status"), status}, {QStringLiteral("Cupom"), 1}, {QStringLiteral("Cancelado"), cancelled},
                                             {QStringLiteral("Vlrtab"), m(table)}, {QStringLiteral("Descon"), m(discount)},
                                             {QStringLiteral("Vlrnfi"), m(table - discount)}, {QStringLiteral("Transferencia"), 0},
                                             {QStringLiteral("Codven"), QStringLiteral("00001")}, {QStringLiteral("Codcai"), QStringLiteral("00001")},
                                             {QStringLiteral("CodCaixa"), QStringLiteral("01")}, {QStringLiteral("Horven"), QStringLiteral("10:00:00")},
                                             {QStringLiteral("Codcli"), customer}, {QStringLiteral("TROCA"), 0}});
    }
    // The number, store and status must repeat those of the header, since nothing here checks that
    // the document exists. The total is the line's value before any document discount; the
    // quantity is passed as Money too.
    void item(const QString& n, const QString& store, int status, int i, const QString& product, const QString& line, Money qty, Money total,
              const char* direction)
    {
        insertRow(QStringLiteral("Iteven"), {{QStringLiteral("Numnfi"), n}, {QStringLiteral("DTASAI"), day}, {QStringLiteral("Codloj"), store},
                                             {QStringLiteral("Status"), status}, {QStringLiteral("ITENS"), i}, {QStringLiteral("Codprd"), product},
                                             {QStringLiteral("CodigoPadrao"), product}, {QStringLiteral("CODLIN"), line}, {QStringLiteral("Qtdped"), m(qty)}, {QStringLiteral("PrecoTotal"), m(total)},
                                             {QStringLiteral("entsai"), QString::fromLatin1(direction)}});
    }
    // Paid and change are stored separately, so the net value of a line is paid minus change and
    // has to be worked out by the query that reads it.
    void payment(const QString& n, const QString& store, int i, const QString& form, Money paid, Money change)
    {
        insertRow(QStringLiteral("Notven3"), {{QStringLiteral("Numnfi"), n}, {QStringLiteral("Dtanfi"), day}, {QStringLiteral("Codloj"), store},
                                              {QStringLiteral("Item"), i}, {QStringLiteral("Codope"), form}, {QStringLiteral("Vlrpag"), m(paid)},
                                              {QStringLiteral("Troco"), m(change)}});
    }
    // The instalment number is text in the table but also sets the due date: instalment 1 falls
    // due on 2 April and instalment 2 on 2 May. It must be numeric, because toInt would turn other
    // text into 0 and make the due date the sale date.
    void receivable(const QString& n, const QString& store, const QString& form, const QString& parcel, Money v)
    {
        insertRow(QStringLiteral("tbContasReceber"), {{QStringLiteral("Numnfi"), n}, {QStringLiteral("Dtanfi"), day}, {QStringLiteral("Codloj"), store},
                                                      {QStringLiteral("codope"), form}, {QStringLiteral("numparc"), parcel},
                                                      {QStringLiteral("valparc"), m(v)}, {QStringLiteral("dtavct"), day.addMonths(parcel.toInt())},
                                                      {QStringLiteral("Codcli"), QStringLiteral("0100000001")}});
    }
    // Adds one column over all rows of a dataset, so a total can be checked without depending on
    // row order. An empty dataset gives a default Money.
    static Money sum(const RowSet& s, const char* column)
    {
        Money t;
        for (const QSqlRecord& r : s.rows)
            t += Money::fromDb(r.value(QString::fromLatin1(column)));
        return t;
    }
};

TEST_F(SalesReports, ReceivablesByKindAndStore)
{
    TdtmVenda venda(nucleo());
    // An empty string means no filter on that argument. Store 01 has one receivable on form 901,
    // of 50; without the store filter the 30 of store 10 joins it, giving 80.
    EXPECT_EQ(venda.OpenCardReceivables(QString(), QStringLiteral("01"), QString(), kFrom, kTo), 1);
    EXPECT_EQ(sum(venda.qrCartoes(), "ValParc"), Money::fromUnits(50));
    EXPECT_EQ(venda.OpenCardReceivables(QString(), QString(), QString(), kFrom, kTo), 2);
    EXPECT_EQ(sum(venda.qrCartoes(), "ValParc"), Money::fromUnits(80));
    // "1" is not "01" or "10"
    EXPECT_EQ(venda.OpenCardReceivables(QString(), QStringLiteral("1"), QString(), kFrom, kTo), 0);
    // Every document was written with register 01, so asking for register 02 finds nothing.
    EXPECT_EQ(venda.OpenCardReceivables(QString(), QString(), QStringLiteral("02"), kFrom, kTo), 0);
    // All three filters are set to the values the helper writes, so both instalments of form 904
    // must still come through.
    EXPECT_EQ(venda.OpenStoreCreditReceivables(QStringLiteral("00001"), QStringLiteral("01"), QStringLiteral("01"), kFrom, kTo), 2);
    // Instalment 1 comes first although it was inserted last, so the query has to sort.
    EXPECT_EQ(venda.qrCred().rows[0].value(QStringLiteral("Numparc")).toString(), QStringLiteral("1"));
    EXPECT_EQ(sum(venda.qrCred(), "ValParc"), Money::fromUnits(40));
    // Forms 902 and 903 exist but no receivable uses them. A count above zero would mean that the
    // kinds are being mixed.
    EXPECT_EQ(venda.OpenChequeReceivables(QString(), QString(), QString(), kFrom, kTo), 0);
    EXPECT_EQ(venda.OpenAgreementReceivables(QString(), QString(), QString(), kFrom, kTo), 0);
    // The card instalments fall due on 2 April, inside this period, yet none is returned: the
    // period applies to the document date and not to the due date.
    EXPECT_EQ(venda.OpenCardReceivables(QString(), QString(), QString(), QStringLiteral("01/04/2026"), QStringLiteral("30/04/2026")), 0);
    // A day that does not exist is rejected with an exception instead of giving an empty report.
    EXPECT_THROW(venda.OpenCardReceivables(QString(), QString(), QString(), QStringLiteral("31/02/2026"), kTo), std::invalid_argument);
}

// Document 000003 is the one row the cancelled report may find, and 000001 the one document with a
// customer. Both reports are therefore checked by a count of 1 and then by the texts they put in
// place of codes.
TEST_F(SalesReports, CancelledDocumentsAndCustomers)
{
    TdtmVenda venda(nucleo());
    // The store must match exactly, or be empty for all stores: "1" must not find 01, and 10 has
    // no cancelled document.
    struct Case {
        const char* store;
        int rows;
    } cases[] = {{"01", 1}, {"1", 0}, {"", 1}, {"10", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(venda.OpenCancelledDocuments(QString::fromLatin1(c.store), QString(), kFrom, kTo, QStringLiteral("00:00:00"),
                                               QStringLiteral("23:59:59")),
                  c.rows)
            << c.store;
    // The cancelled document was made at 10:00:00, so a window that starts at 11:00:00 leaves it
    // out.
    EXPECT_EQ(venda.OpenCancelledDocuments(QString(), QString(), kFrom, kTo, QStringLiteral("11:00:00"), QStringLiteral("23:59:59")), 0);
    // The previous call left the dataset empty, so the report is opened again with the full day
    // before its row is read.
    EXPECT_EQ(venda.OpenCancelledDocuments(QString(), QString(), kFrom, kTo, QStringLiteral("00:00:00"), QStringLiteral("23:59:59")), 1);
    EXPECT_EQ(venda.sp_NotasCancel().value(QStringLiteral("Nom_Nota")).toString(), QStringLiteral("CANCELADO"));

    EXPECT_EQ(venda.OpenCustomersWithSales(QStringLiteral("01"), kFrom, kTo), 1);
    // The rows are left in qry(), which the product movement and cash movement methods also fill.
    // Read the result before calling another of them.
    EXPECT_EQ(venda.qry().value(QStringLiteral("Cliente")).toString(), QStringLiteral("Cliente Um"));
    EXPECT_EQ(venda.qry().value(QStringLiteral("Operacao")).toString(), QStringLiteral("VENDA"));
    EXPECT_EQ(venda.qry().value(QStringLiteral("Vendedor")).toString(), QStringLiteral("ANA"));
}

// Follows the same sales through three commission views and then the stock view. The commission
// reports take no store, so the sale of store 10 counts in them; the movement report is limited to
// store 01.
TEST_F(SalesReports, CommissionsAndProductMovement)
{
    TdtmVenda venda(nucleo());
    // The row count is asserted fatally because the lines below index into the rows, which would
    // be out of range if one were absent.
    ASSERT_EQ(venda.OpenSellerCommissionByPaymentForm(QStringLiteral("00001"), kFrom, kTo), 2);
    EXPECT_EQ(venda.qrRelComissaoPag().rows[0].value(QStringLiteral("codope")).toString(), QStringLiteral("901"));
    // Form 901 gathers 50 from store 01 and 30 from store 10.
    EXPECT_EQ(Money::fromDb(venda.qrRelComissaoPag().rows[0].value(QStringLiteral("Totope"))), Money::fromUnits(80));
    // Form 904 is net of change: 45 paid less 5 returned.
    EXPECT_EQ(Money::fromDb(venda.qrRelComissaoPag().rows[1].value(QStringLiteral("Totope"))), Money::fromUnits(40));

    // One row for each of the three sold items: 60 + 40 + 30 = 130. The purchase line would make
    // it 180 if it were let in.
    ASSERT_EQ(venda.OpenSellerCommissionByDepartment(QStringLiteral("00001"), kFrom, kTo), 3);
    EXPECT_EQ(sum(venda.qrRelComissaoDepartamento(), "Totope"), Money::fromUnits(130));
    // The discount of 000001 is spread over its items, and the shares must still add up to exactly
    // 10.
    EXPECT_EQ(sum(venda.qrRelComissaoDepartamento(), "desconto"), Money::fromUnits(10));

    // rank 1 (2%): 60 less 10% and 30 = 1.08 + 0.60; rank 2 (5%): 40 less 10% = 1.80
    ASSERT_EQ(venda.OpenDepartmentCommissionSummary(kFrom, kTo), 1);
    const RowSet& s = venda.qrRelComissaoDeptoGeral();
    // Sales are shown before discount, 60 + 30, while the commission next to them is worked out on
    // the discounted value.
    EXPECT_EQ(Money::fromDb(s.value(QStringLiteral("Venda1"))), Money::fromUnits(90));
    EXPECT_EQ(Money::fromDb(s.value(QStringLiteral("Comissao1"))), Money::fromCents(168));
    EXPECT_EQ(Money::fromDb(s.value(QStringLiteral("Venda2"))), Money::fromUnits(40));
    EXPECT_EQ(Money::fromDb(s.value(QStringLiteral("Comissao2"))), Money::fromCents(180));
    EXPECT_EQ(Money::fromDb(s.value(QStringLiteral("TotalVenda"))), Money::fromUnits(130));
    // The total is the sum of the two ranks, 1.68 + 1.80 = 3.48.
    EXPECT_EQ(Money::fromDb(s.value(QStringLiteral("TotalComissao"))), Money::fromCents(348));
    // Opening the summary also fills this second dataset, which holds one row per department.
    EXPECT_EQ(venda.qrComissaoDeptoGeral().count(), 2);

    // P1 and P2 moved in store 01. P3 has a stock row but no movement, so it gets no line.
    ASSERT_EQ(venda.OpenProductMovementSummary(QStringLiteral("01"), kFrom, kTo), 2);
    const RowSet& q = venda.qry();
    // P2 leads although its product and line codes sort after those of P1; the order follows names
    // such as the group AAA.
    EXPECT_EQ(q.rows[0].value(QStringLiteral("codigoBarra")).toString(), QStringLiteral("P2"));
    EXPECT_EQ(Money::fromDb(q.rows[0].value(QStringLiteral("Compras"))), Money::fromUnits(5));
    EXPECT_EQ(Money::fromDb(q.rows[0].value(QStringLiteral("Vendas"))), Money::fromUnits(1));
    EXPECT_EQ(q.rows[1].value(QStringLiteral("codigoBarra")).toString(), QStringLiteral("P1"));
    // The third unit of P1 was sold in store 10 and must not be counted here.
    EXPECT_EQ(Money::fromDb(q.rows[1].value(QStringLiteral("Vendas"))), Money::fromUnits(2));
}

TEST_F(SalesReports, CashMovementsAndOpenShift)
{
    TdtmVenda venda(nucleo());
    int doc = 0;
    // Writes one cash movement for the given company. The document number comes from a counter
    // captured by reference, so each row gets a number of its own.
    auto movement = [&](const char* company, int reversed, Money v) {
        insertRow(QStringLiteral("tbMovCaixaLoja"), {{QStringLiteral("Codemp"), QString::fromLatin1(company)}, {QStringLiteral("Numdoc"), QString::number(++doc)}, {QStringLiteral("Codcaixa"), QStringLiteral("01")},
                                                     {QStringLiteral("IDOperador"), QStringLiteral("00001")}, {QStringLiteral("Dtamov"), day},
                                                     {QStringLiteral("Hormov"), QStringLiteral("09:00:00")}, {QStringLiteral("Estornado"), reversed},
                                                     {QStringLiteral("Valor"), m(v)}});
    };
    // Three rows with distinct amounts: a normal one, a reversed one and one of another company.
    // The amount returned then tells which row was picked.
    movement("0001", 0, Money::fromUnits(10));
    movement("0001", 1, Money::fromUnits(20));
    movement("0010", 0, Money::fromUnits(30));
    // Store 01 is looked up as company 0001, so 0010 must not match, and the reversed 20 is
    // dropped. That leaves the 10. The "%" lets any value through in its place.
    EXPECT_EQ(venda.OpenStoreCashMovements(QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("%"), day, day.addDays(1)), 1);
    EXPECT_EQ(Money::fromDb(venda.qry().value(QStringLiteral("Valor"))), Money::fromUnits(10));
    // Without filters both companies are returned, 10 and 30, but the reversed movement still
    // stays out.
    EXPECT_EQ(venda.OpenStoreCashMovements(QString(), QString(), QString(), day, day.addDays(1)), 2);

    // A shift with no closing hour counts as open. The next row has Horfch filled in and so stands
    // for a closed shift on register 03.
    insertRow(QStringLiteral("tbLogOperadorCaixa"), {{QStringLiteral("CODEMP"), QStringLiteral("0001")}, {QStringLiteral("IDCaixa"), QStringLiteral("01")},
                                                     {QStringLiteral("CodCaixa"), QStringLiteral("00001")}, {QStringLiteral("Dtaabt"), day},
                                                     {QStringLiteral("VlrSuprimento"), m(Money::fromUnits(100))}});
    insertRow(QStringLiteral("tbLogOperadorCaixa"), {{QStringLiteral("CODEMP"), QStringLiteral("0001")}, {QStringLiteral("IDCaixa"), QStringLiteral("03")},
                                                     {QStringLiteral("CodCaixa"), QStringLiteral("00001")}, {QStringLiteral("Horfch"), QStringLiteral("18:00")}});
    QString t;
    // The number selects which field of the open shift is written to the output string; 1 gives
    // the operator code.
    tillshifts::OpenShiftField(nucleo(), 1, QStringLiteral("0001"), QStringLiteral("01"), t);
    EXPECT_EQ(t, QStringLiteral("00001"));
    tillshifts::OpenShiftField(nucleo(), 4, QStringLiteral("0001"), QStringLiteral("01"), t);
    // Amounts come back as display text with two decimals and a comma, not as a number.
    EXPECT_EQ(t, QStringLiteral("100,00"));
    tillshifts::OpenShiftField(nucleo(), 10, QStringLiteral("0001"), QStringLiteral("01"), t);
    EXPECT_EQ(t, QStringLiteral("ANA"));
    tillshifts::OpenShiftField(nucleo(), 12, QStringLiteral("0001"), QStringLiteral("01"), t);
    EXPECT_EQ(t, QStringLiteral("ANA"));
    for (int f = 1; f <= 11; ++f) {
        // The string is filled beforehand so that the check proves the call clears it when the
        // register has no open shift, rather than leaving the old text.
        t = QStringLiteral("x");
        tillshifts::OpenShiftField(nucleo(), f, QStringLiteral("0001"), QStringLiteral("03"), t);
        EXPECT_TRUE(t.isEmpty()) << f;
    }
    // The expected total is 7, written as separate addends. Company 0001 has two cash movements,
    // counting the reversed one, and two shift rows, so adding rows for this store or company can
    // change the total.
    EXPECT_EQ(TdtmEmpresa(nucleo()).CountStoreReferences(QStringLiteral("0001")), 3 + 0 + 2 + 2);
}
