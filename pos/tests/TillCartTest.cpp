// The till's cart: sale lines keyed from products, the cart totals and the
// documents they become (the header and items of RegistraNota, the sale of
// RegisterSaleOrder), with two till sessions on one terminal.

#include "core/ItemNumber.h"
#include "backoffice/general/Pickers.h"
#include "backoffice/general/CurrentSale.h"
#include "backoffice/registers/Tdm2.h"
#include "backoffice/reports/commissions/CommissionData.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/general/WorkSessions.h"
#include "core/access/LoginSession.h"
#include "pos/TillCart.h"
#include "pos/TillSale.h"
#include "pos/tests/TillTestSupport.h"
#include "schema/procedures/Procedures.h"

#include <QSqlField>

namespace {

// Wraps a Money so that it can travel in a QVariantMap. The stored metatype is Money's own, and
// product() gives the record field that same type.
QVariant m(Money v) { return QVariant::fromValue(v); }

// A product row as item entry has it (Sp_PesqProd).
QSqlRecord product(const QString& code, Money retail, const QVariantMap& extra = {})
{
    // The prices hang together: PrecoVenda2 is the retail price less 1,00 and PrecoVenda3 less
    // 2,00, so a retail price of 10,00 gives 9,00 and 8,00. The loyalty figures below rest on that
    // fixed 1,00. The two trailing spaces in Reffab are meant to be there, as the description
    // checks count on them.
    QVariantMap v{{QStringLiteral("Codprd"), code},          {QStringLiteral("Codlin"), QStringLiteral("L") + code.right(3)},
                  {QStringLiteral("Nomlin"), QStringLiteral("CAFE")}, {QStringLiteral("Reffab"), QStringLiteral("TORRADO  ")},
                  {QStringLiteral("Nomcor"), QString()},     {QStringLiteral("Codtam"), QString()},
                  {QStringLiteral("Cod_Produto"), code},     {QStringLiteral("Und"), QStringLiteral("UN")},
                  {QStringLiteral("tpBase"), 0},             {QStringLiteral("Formula"), 0},
                  {QStringLiteral("Servico"), 0},            {QStringLiteral("PrecoVenda"), m(retail)},
                  {QStringLiteral("PrecoVenda2"), m(retail - Money::fromUnits(1))},
                  {QStringLiteral("PrecoVenda3"), m(retail - Money::fromUnits(2))},
                  {QStringLiteral("Promocao"), 0},           {QStringLiteral("PrecoCampanha"), QVariant()},
                  {QStringLiteral("IdCampanha"), QVariant()}, {QStringLiteral("Prccom"), m(Money::fromUnits(3))},
                  {QStringLiteral("Icms"), m(Money::fromUnits(18))}, {QStringLiteral("Marca"), QStringLiteral("BOM")},
                  {QStringLiteral("Nomseg"), QStringLiteral("MERCEARIA")}, {QStringLiteral("VlrComissao"), m(Money::fromUnits(2))}};
    // An extra value replaces the default of the same key. The map compares keys with their letter
    // case, while QSqlRecord finds fields without it, so a key must be spelled exactly as above;
    // "TpBase" would add a second field beside "tpBase" instead of replacing it.
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        v.insert(it.key(), it.value());
    QSqlRecord r;
    // The map is walked in key order, so the fields come out sorted by name and not in the order
    // written above. Read them by name, never by position.
    for (auto it = v.constBegin(); it != v.constEnd(); ++it) {
        // The field takes its type from the value it will hold. PrecoCampanha and IdCampanha have
        // an empty QVariant by default, so they exist in the record as null fields, which stands
        // for a product without a campaign.
        QSqlField f(it.key(), it.value().metaType());
        f.setValue(it.value());
        r.append(f);
    }
    return r;
}

} // namespace

// One till on terminal 01 with an open shift, a registered session and an empty cart. The cart
// works on m_sale by reference: tests put the quantity, sale type or customer into m_sale before a
// call and read the totals, colour and number from it afterwards.
class TillCartTest : public TillTest {
protected:
    void SetUp() override
    {
        TillTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // rows below would be written to a fixture that is not ready. The three pointers then stay
        // null, which the resets in TearDown accept.
        if (HasFatalFailure())
            return;
        schema::procedures::installCaller();
        setParameter(QStringLiteral("terminal"), QStringLiteral("01"));
        setParameter(QStringLiteral("idEstoqueAcabado"), QStringLiteral("01"));
        // Mode 0 makes the till number its own documents, as in 010001. Mode 1 completes a stored
        // pre-sale under the number that sale already has; the registration test switches between
        // the two.
        setParameter(QStringLiteral("modoCaixa"), 0);
        setParameter(QStringLiteral("GeralBalancaTruncarValor"), 0);
        // The rate of 10 is the share the company keeps of the loyalty base: with 1,00 between
        // retail and wholesale price, 0,10 is kept and 0,90 credited.
        insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0001")},
                                               {QStringLiteral("Nomfan"), QStringLiteral("LOJA CENTRO")},
                                               {QStringLiteral("AliqFidelidade"), Money::fromUnits(10).toDb()}});
        // The shift number 00001 turns up again as Codcai in the header of a registered sale.
        openShiftRow(QStringLiteral("00001"), QDate::currentDate());
        login::session().systemName = QStringLiteral("CAIXA");
        // This state is not owned by the fixture, so what an earlier test left in it would still
        // be there; it is put back to an empty record for each test.
        currentSale().WorkRecord = SaleWorkRecord();
        // The session must be registered before the cart is built, because the cart is given its
        // identifier. The cart's lines, payments and finalisation claim are told apart by it.
        m_session = worksessions::Register(db(), QStringLiteral("ECF"), QStringLiteral("01"), QStringLiteral("ECF"));
        m_venda = std::make_unique<TdtmVenda>(nucleo());
        m_carts = std::make_unique<Tdm2>(nucleo());
        m_cart = std::make_unique<TillCart>(nucleo(), *m_venda, *m_carts, m_sale, QStringLiteral("01"), m_session);
        m_sale.couponOpen = true;
    }
    void TearDown() override
    {
        // The installed dialogs outlive the fixture. A test may have installed a callback that
        // refers to one of its local variables, so the default is put back before another test can
        // call it.
        TillCartDialogs::installed() = TillCartDialogs();
        // The cart goes first, since it was built on references to the two data modules released
        // after it.
        m_cart.reset();
        m_carts.reset();
        m_venda.reset();
        TillTest::TearDown();
    }

    // Keys a line of quantity qty (thousandths) at the retail price.
    void key(const QString& code, Money price, qint64 qtyMillis = 1000, TillCart* cart = nullptr, TillSale* sale = nullptr)
    {
        (sale ? *sale : m_sale).nextItemQuantity = Money::fromRatio(qtyMillis, 1000);
        // ASSERT_TRUE leaves only this helper: the failure is recorded, but the calling test goes
        // on. The cart and the sale must be given as a pair, because the quantity was put into the
        // sale from which that cart reads it.
        ASSERT_TRUE((cart ? *cart : *m_cart).AppendSaleLine(product(code, price), QStringLiteral("S"), Money(), Money()));
    }
    // The column name is joined into the statement because a placeholder can stand only for a
    // value, so pass literals here. Without a session the fixture's own is used. The item is the
    // line's number within its session, not its position among the live lines.
    QVariant lineValue(const char* column, int item, const QString& session = QString())
    {
        return value(QStringLiteral("select ") + QString::fromLatin1(column) + QStringLiteral(" from Orc2 where sessao = ? and item = ?"),
                     {session.isEmpty() ? m_session : session, item});
    }
    Money lineMoney(const char* column, int item) { return Money::fromDb(lineValue(column, item)); }

    // The sale is declared before the cart that refers to it. Members are destroyed in reverse
    // order, so it outlives the cart even when TearDown has not released anything.
    TillSale m_sale;
    QString m_session;
    std::unique_ptr<TdtmVenda> m_venda;
    std::unique_ptr<Tdm2> m_carts;
    std::unique_ptr<TillCart> m_cart;
};

// The live lines come to 10,00 + 3 x 3,33 + 7,77 = 27,76. The line of 50,00 is there to be
// cancelled: if it were still counted, the gross total, the shares of the discount and the
// numbering of the items would all come out different.
TEST_F(TillCartTest, AThreeLineCartWithACouponDiscountBecomesOneHeaderAndItsItems)
{
    key(QStringLiteral("000001"), Money::fromCents(1000));
    key(QStringLiteral("000002"), Money::fromCents(333), 3000);
    key(QStringLiteral("000009"), Money::fromCents(5000));
    key(QStringLiteral("000003"), Money::fromCents(777));
    // the third line is cancelled: it keeps its number and counts nowhere
    m_venda->DeleteCartItem(QStringLiteral("01"), m_session, 3);
    // A cancelled line no longer adds to the quantity of its product, though its row and its
    // number stay in the cart.
    EXPECT_EQ(m_venda->GetCartProductQuantity(QStringLiteral("01"), m_session, QStringLiteral("000009")), Money());
    EXPECT_EQ(m_venda->GetCartProductQuantity(QStringLiteral("01"), m_session, QStringLiteral("000002")), Money::fromUnits(3));

    // the coupon discount of 10,00 over 27,76: 3,60 + 3,60 + the 2,80 left
    m_carts->DistributeCouponDiscount(QStringLiteral("01"), m_session, false, Money::fromCents(1000));
    // Each share is the line's part of the total, rounded to cents: 10,00 x 10,00 / 27,76 = 3,602
    // gives 3,60, and 9,99 gives 3,599, again 3,60. The last live line takes what is left, 10,00 -
    // 7,20 = 2,80, so the shares add up to the discount exactly.
    EXPECT_EQ(lineMoney("nDesc", 1), Money::fromCents(360));
    EXPECT_EQ(lineMoney("nDesc", 2), Money::fromCents(360));
    EXPECT_EQ(lineMoney("nDesc", 3), Money());
    EXPECT_EQ(lineMoney("nDesc", 4), Money::fromCents(280));
    // The totals in m_sale are refreshed from the cart's rows by this call. It has to follow the
    // distribution, or the document would be registered without the discount.
    m_cart->Calcula_TotalItens();
    EXPECT_EQ(m_sale.itemsGrossTotal, Money::fromCents(2776));
    EXPECT_EQ(m_sale.itemDiscountsTotal, Money::fromCents(1000));
    EXPECT_EQ(m_sale.documentTotal(), Money::fromCents(1776));
    EXPECT_FALSE(m_sale.exchangeSale);
    // The caller supplies the number of lines. It is 3 here, the live lines only, and ends up in
    // Qtdite; the pieces sold would be 1 + 3 + 1 = 5.
    m_sale.itemCount = m_venda->CountCartLines(QStringLiteral("01"), m_session, QStringLiteral("S"));
    m_sale.salespersonCode = QStringLiteral("00002");

    const QString number = m_cart->RegistraNota();
    // RegistraNota reports a failure by an empty number and a message to the operator, so the
    // texts the responder collected are printed as the reason.
    ASSERT_FALSE(number.isEmpty()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    // checkout mode: the terminal's number
    EXPECT_EQ(number, QStringLiteral("010001"));
    EXPECT_EQ(m_sale.saleNumber, number);
    // The salesperson is cleared in the sale once the document is written, so the next sale does
    // not inherit it. The header checked below still has 00002.
    EXPECT_TRUE(m_sale.salespersonCode.isEmpty());
    ASSERT_EQ(count(QStringLiteral("Notven")), 1);
    const auto header = db::fetchOne(db(), QStringLiteral("select Vlrtab, Descon, Acrescimo, Vlrnfi, Status, Qtdite, Codcai, Codven, "
                                                          "Codcaixa, Tipo_Nota, Cupom, Emitido from Notven where Numnfi = ?"),
                                     {number});
    ASSERT_TRUE(header);
    // The header keeps gross, discount and net apart: 27,76 - 10,00 = 17,76, with no surcharge in
    // Acrescimo.
    EXPECT_EQ(Money::fromDb(header->value(0)), Money::fromCents(2776));
    EXPECT_EQ(Money::fromDb(header->value(1)), Money::fromCents(1000));
    EXPECT_EQ(Money::fromDb(header->value(2)), Money());
    EXPECT_EQ(Money::fromDb(header->value(3)), Money::fromCents(1776));
    EXPECT_EQ(header->value(4).toInt(), 1);
    EXPECT_EQ(Money::fromDb(header->value(5)), Money::fromUnits(3));
    EXPECT_EQ(header->value(6).toString(), QStringLiteral("00001"));
    EXPECT_EQ(header->value(7).toString(), QStringLiteral("00002"));
    EXPECT_EQ(header->value(8).toString(), QStringLiteral("01"));
    EXPECT_EQ(header->value(9).toString(), QStringLiteral("P"));
    // the items are numbered 1..n over the live lines
    QStringList items;
    for (const QSqlRecord& r : db::fetchAll(db(), QStringLiteral("select ITENS, CODPRD, DESCITEM, PRECOTOTAL, ENTSAI from Iteven where "
                                                                 "Numnfi = ? order by ITENS"),
                                            {number}))
        items << QString::number(itemnumber::fromDb(r.value(0))) + u' ' + r.value(1).toString() + u' ' + Money::fromDb(r.value(2)).format(u"0.00") + u' '
                     + Money::fromDb(r.value(3)).format(u"0.00") + u' ' + r.value(4).toString();
    // PRECOTOTAL is net of the line's share: 10,00 - 3,60, 9,99 - 3,60 and 7,77 - 2,80. The three
    // add up to 17,76, the net value in the header.
    EXPECT_EQ(items, (QStringList{QStringLiteral("1 000001 3,60 6,40 S"), QStringLiteral("2 000002 3,60 6,39 S"),
                                  QStringLiteral("3 000003 2,80 4,97 S")}));
}

// A coupon's discount is spread over its lines (each line's total net of its
// share): the seller's commission reports take it off once, so the base is
// the sale's net, never the net less the discount again.
TEST_F(TillCartTest, ASaleWithACouponDiscountEarnsCommissionOnItsNet)
{
    // The department pays 2 per cent while the products below are given 3, so the commission found
    // tells which rate was applied.
    insertRow(QStringLiteral("Segmento"), {{QStringLiteral("Codseg"), QStringLiteral("S1")}, {QStringLiteral("Nomseg"), QStringLiteral("MERCEARIA")},
                                           {QStringLiteral("VlrComissao"), Money::fromUnits(2).toDb()}});
    for (const char* code : {"000001", "000002"}) {
        // The line code is formed as in product(), L001 for 000001. The two must agree, as the
        // line is what ties a product to its department.
        const QString c = QString::fromLatin1(code), line = QStringLiteral("L") + c.right(3);
        insertRow(QStringLiteral("Linhas"), {{QStringLiteral("Codlin"), line}, {QStringLiteral("Nomlin"), QStringLiteral("CAFE")},
                                             {QStringLiteral("Codseg"), QStringLiteral("S1")}});
        insertRow(QStringLiteral("Prodto"), {{QStringLiteral("Codprd"), c}, {QStringLiteral("Cod_Produto"), c}, {QStringLiteral("Codlin"), line},
                                             {QStringLiteral("Comissao"), Money::fromUnits(3).toDb()}});
    }
    key(QStringLiteral("000001"), Money::fromCents(1000));
    key(QStringLiteral("000002"), Money::fromCents(500));
    // 1,50 off the coupon of 15,00: 1,00 and 0,50 of it on the lines
    m_carts->DistributeCouponDiscount(QStringLiteral("01"), m_session, false, Money::fromCents(150));
    // The discount has to be on the lines before the totals are taken, and the totals in the sale
    // before it is registered, for the header to show 1,50 in Descon.
    m_cart->Calcula_TotalItens();
    m_sale.itemCount = 2;
    m_sale.salespersonCode = QStringLiteral("00002");
    QString number;
    m_cart->RegisterSaleOrder(number);
    ASSERT_EQ(Money::fromDb(value(QStringLiteral("select Descon from Notven where Numnfi = ?"), {number})), Money::fromCents(150));

    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Adds one column over the rows of an opened report. The report's own row count is checked
    // separately, because an empty report would also add up to zero, which is the value expected
    // of "desconto".
    auto sum = [](const RowSet& rows, const char* field) {
        Money t;
        for (const QSqlRecord& r : rows.rows)
            t += Money::fromDb(r.value(QString::fromLatin1(field)));
        return t;
    };
    // by department: the lines' totals, nothing more taken off; 2 % of 13,50
    ASSERT_EQ(m_venda->OpenSellerCommissionByDepartment(QStringLiteral("00002"), today, today), 2);
    // The items hold 9,00 and 4,50, together 13,50. Taking the header's 1,50 off once more would
    // give 12,00, and 0,24 of commission instead of 0,27.
    EXPECT_EQ(sum(m_venda->qrRelComissaoDepartamento(), "Totope"), Money::fromCents(1350));
    EXPECT_EQ(sum(m_venda->qrRelComissaoDepartamento(), "desconto"), Money());
    // The summary has one row for the department where the seller's report had two, one for each
    // item sold.
    ASSERT_EQ(m_venda->OpenDepartmentCommissionSummary(today, today), 1);
    EXPECT_EQ(Money::fromDb(m_venda->qrRelComissaoDeptoGeral().rows[0].value(QStringLiteral("TotalComissao"))), Money::fromCents(27));
    // by product: the same base
    commissions::CommissionData data(nucleo());
    // This report takes dates as QDate, while the two above take them as dd/MM/yyyy text.
    ASSERT_EQ(data.OpenProductCommission(QStringLiteral("00002"), QDate::currentDate(), QDate::currentDate()), 2);
    EXPECT_EQ(sum(data.rows(), "Totope"), Money::fromCents(1350));
    EXPECT_EQ(sum(data.rows(), "desconto"), Money());
}

// Parameter 1 cuts and 0 rounds, with three places for a quantity and two for a value. The same
// choice has to hold for the cart line, the item and the header, or the document's total would not
// match its items.
TEST_F(TillCartTest, MoneyIsCutOrRoundedByTheScaleParameter)
{
    // The units differ: quantity is in raw Money steps of 0,0001, so 12340 is 1,234, while the
    // other two are in cents, so 1012 is 10,12.
    const struct Case {
        int truncate;
        qint64 quantity;   // of 1,2345 after the cut
        qint64 lineTotal;  // 14,47 x 0,700 = 10,129
        qint64 tableValue; // an items gross total of 10,129
    } cases[] = {{1, 12340, 1012, 1012}, {0, 12350, 1013, 1013}};
    int n = 0;
    for (const Case& c : cases) {
        setParameter(QStringLiteral("GeralBalancaTruncarValor"), c.truncate);
        // Each case gets a session name of its own, so its lines start again at 1 and the other
        // case's lines are not registered with them.
        const QString session = QStringLiteral("ECFROUND%1").arg(++n);
        TillSale sale;
        sale.couponOpen = true;
        TillCart cart(nucleo(), *m_venda, *m_carts, sale, QStringLiteral("01"), session);
        sale.nextItemQuantity = Money::fromRaw(12345);
        ASSERT_TRUE(cart.AppendSaleLine(product(QStringLiteral("000001"), Money::fromCents(100)), QStringLiteral("S"), Money(), Money()));
        sale.nextItemQuantity = Money::fromRatio(700, 1000);
        ASSERT_TRUE(cart.AppendSaleLine(product(QStringLiteral("000002"), Money::fromCents(1447)), QStringLiteral("S"), Money(), Money()));
        EXPECT_EQ(Money::fromDb(lineValue("qtdped", 1, session)), Money::fromRaw(c.quantity)) << c.truncate;
        EXPECT_EQ(Money::fromDb(lineValue("vlrtot", 2, session)), Money::fromCents(c.lineTotal)) << c.truncate;
        // The gross total is set by hand rather than by Calcula_TotalItens, because a sum of lines
        // already in cents would have no third place left to cut or round.
        sale.itemsGrossTotal = Money::fromRaw(101290);
        sale.saleNumber.clear();
        const QString number = cart.RegistraNota();
        ASSERT_FALSE(number.isEmpty());
        EXPECT_EQ(Money::fromDb(value(QStringLiteral("select Vlrtab from Notven where Numnfi = ?"), {number})), Money::fromCents(c.tableValue))
            << c.truncate;
        // The item number goes through itemnumber::toDb, the counterpart of the fromDb used for
        // reading, so that it matches the column's stored form.
        EXPECT_EQ(Money::fromDb(value(QStringLiteral("select PRECOTOTAL from Iteven where Numnfi = ? and ITENS = ?"), {number, itemnumber::toDb(2)})),
                  Money::fromCents(c.lineTotal))
            << c.truncate;
    }
}

// The renamed table lets the header be written and makes the insert of the items fail. Both belong
// to one transaction, so the header, the document number and the number in m_sale must all be as
// they were before the call.
TEST_F(TillCartTest, AFailureBetweenHeaderAndItemsLeavesNothingWritten)
{
    key(QStringLiteral("000001"), Money::fromCents(1000));
    key(QStringLiteral("000002"), Money::fromCents(500));
    m_cart->Calcula_TotalItens();
    sql(QStringLiteral("ALTER TABLE Iteven RENAME TO IteVenGuardado"));
    EXPECT_TRUE(m_cart->RegistraNota().isEmpty());
    // Only the start and the end of the message are compared, as the text between them comes from
    // the database.
    EXPECT_TRUE(responder->lastText().startsWith(
        QStringLiteral("ERRO\r\n\r\nOCORREU O SEGUINTE ERRO NA TENTATIVA DE GRAVAR NOTA DE VENDA:\r\nERRO: ")));
    EXPECT_TRUE(responder->lastText().endsWith(QStringLiteral("POR MEDIDA DE SEGURANÇA ESTA VENDA SERÁ CANCELADA!!!")));
    EXPECT_EQ(count(QStringLiteral("Notven")), 0);
    EXPECT_TRUE(m_sale.saleNumber.isEmpty());
    sql(QStringLiteral("ALTER TABLE IteVenGuardado RENAME TO Iteven"));
    // the cart is still there, and its number was not used up
    EXPECT_EQ(m_cart->RegistraNota(), QStringLiteral("010001"));
    EXPECT_EQ(count(QStringLiteral("Iteven")), 2);
}

TEST_F(TillCartTest, TwoTillSessionsOnOneTerminalKeepTheirCartsApart)
{
    // Both sessions are registered by this one process, so to the till both are running.
    const QString other = worksessions::Register(db(), QStringLiteral("ECF"), QStringLiteral("01"), QStringLiteral("ECF"));
    TillSale sale2;
    sale2.couponOpen = true;
    // The two carts share the data modules but not the sale. Only the session passed to each call
    // separates their rows in Orc2.
    TillCart second(nucleo(), *m_venda, *m_carts, sale2, QStringLiteral("01"), other);
    key(QStringLiteral("000001"), Money::fromCents(1000));
    key(QStringLiteral("000002"), Money::fromCents(200), 1000, &second, &sale2);
    key(QStringLiteral("000003"), Money::fromCents(300), 1000, &second, &sale2);
    key(QStringLiteral("000004"), Money::fromCents(400));
    // each session numbers its own lines
    EXPECT_EQ(lineValue("codprd", 2).toString(), QStringLiteral("000004"));
    EXPECT_EQ(lineValue("codprd", 2, other).toString(), QStringLiteral("000003"));
    // the second till takes back its last line; the first keeps both of its own
    second.DeleteLastSaleLine();
    // Taking back the last line removes its row, which frees its number for the next line.
    // Cancelling with DeleteCartItem differs: there the row stays and the number remains used.
    EXPECT_EQ(count(QStringLiteral("Orc2"), QStringLiteral("sessao = ?"), {other}), 1);
    EXPECT_EQ(count(QStringLiteral("Orc2"), QStringLiteral("sessao = ?"), {m_session}), 2);
    // the next line takes the deleted number again
    key(QStringLiteral("000005"), Money::fromCents(500), 1000, &second, &sale2);
    EXPECT_EQ(lineValue("codprd", 2, other).toString(), QStringLiteral("000005"));

    // the first till's start-up after the second one's: nothing of the other is taken
    EXPECT_EQ(m_carts->AdoptTerminalSessions(QStringLiteral("01"), m_session, QStringLiteral("ECF")), 0);
    // The second cart now holds 2,00 and 5,00, since the line of 3,00 was taken back. The first
    // cart, with 10,00 and 4,00, is not changed by this registration.
    second.Calcula_TotalItens();
    EXPECT_EQ(sale2.itemsGrossTotal, Money::fromCents(700));
    const QString number = second.RegistraNota();
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(count(QStringLiteral("Iteven"), QStringLiteral("Numnfi = ?"), {number}), 2);
    EXPECT_EQ(count(QStringLiteral("Iteven"), QStringLiteral("CODPRD in ('000001', '000004')")), 0);
    m_cart->Calcula_TotalItens();
    EXPECT_EQ(m_sale.itemsGrossTotal, Money::fromCents(1400));
    m_carts->DeleteCartLines(QStringLiteral("01"), other);
    EXPECT_EQ(count(QStringLiteral("Orc2"), QStringLiteral("sessao = ?"), {m_session}), 2);
}

// The cases append to one cart, so the line numbers run on through the test: 1 to 4 from the
// table, 5 the returned line, 6 the service and 7 the pre-sale line. A case added to the table
// shifts the fixed numbers used after it.
TEST_F(TillCartTest, TheLinePriceFollowsTheSaleTypeTheCampaignOrThePriceTyped)
{
    const Money retail = Money::fromCents(1000);
    // The campaign price is 6,5559: cut to three places it is 6,555, which rounds to 6,56, the 656
    // cents expected.
    const QVariantMap campaign{{QStringLiteral("Promocao"), 1}, {QStringLiteral("PrecoCampanha"), m(Money::fromRaw(65559))},
                               {QStringLiteral("IdCampanha"), QStringLiteral("C0000001")}};
    const struct Case {
        const char* what;
        const char* saleType;
        QVariantMap extra;
        qint64 price;
        const char* tipoVenda;
        TillSale::LineColour colour;
    } cases[] = {
        {"retail", "VAREJO", {}, 1000, "VAREJO", TillSale::LineColour::Normal},
        {"wholesale", "ATACADO", {}, 900, "ATACADO", TillSale::LineColour::Normal},
        {"special", "ESPECIAL", {}, 800, "ESPECIAL", TillSale::LineColour::Normal},
        // the campaign price wins over the wholesale one, cut to three places, then rounded
        {"campaign", "ATACADO", campaign, 656, "CAMPANHA", TillSale::LineColour::Campaign},
    };
    int item = 0;
    for (const Case& c : cases) {
        m_sale.saleType = QString::fromLatin1(c.saleType);
        ASSERT_TRUE(m_cart->AppendSaleLine(product(QStringLiteral("000001"), retail, c.extra), QStringLiteral("S"), Money(), Money()));
        ++item;
        EXPECT_EQ(lineMoney("Precoped", item), Money::fromCents(c.price)) << c.what;
        EXPECT_EQ(lineValue("TipoVenda", item).toString(), QString::fromLatin1(c.tipoVenda)) << c.what;
        EXPECT_EQ(m_sale.lineColour, c.colour) << c.what;
    }
    EXPECT_EQ(lineValue("IdCampanha", 4).toString(), QStringLiteral("C0000001"));
    EXPECT_EQ(lineValue("desprd", 1).toString(), QStringLiteral("CAFE TORRADO"));
    // the loyalty values: the wholesale price, the difference to retail, 10% kept by the company
    EXPECT_EQ(lineMoney("VlrRevenda", 1), Money::fromCents(900));
    // The base is 10,00 - 9,00 = 1,00. With 10 per cent kept by the company, 0,90 is credited.
    EXPECT_EQ(lineMoney("VlrBaseFidelidade", 1), Money::fromCents(100));
    EXPECT_EQ(lineMoney("AliqFidelidade", 1), Money::fromUnits(10));
    EXPECT_EQ(lineMoney("VlrCreditoFidelidade", 1), Money::fromCents(90));

    // a returned line shows in red; a service asks its price, which the line takes
    m_sale.saleType = QStringLiteral("VAREJO");
    ASSERT_TRUE(m_cart->AppendSaleLine(product(QStringLiteral("000002"), retail), QStringLiteral("E"), Money(), Money()));
    EXPECT_EQ(m_sale.lineColour, TillSale::LineColour::Returned);
    // The answers are used up in order. "abc" is refused with a message, which ok() closes; 0 is
    // not taken as a price either and the question comes again; 12.5 is accepted; the last text
    // answers the question for the reference. A changed dialog order would hand an answer to the
    // wrong question.
    responder->type(QStringLiteral("abc")).ok().type(QStringLiteral("0")).type(QStringLiteral("12.5")).type(QStringLiteral("ref 9"));
    ASSERT_TRUE(m_cart->AppendSaleLine(product(QStringLiteral("000003"), retail, {{QStringLiteral("Servico"), 1}}), QStringLiteral("S"),
                                       Money(), Money()));
    EXPECT_TRUE(responder->texts().contains(QStringLiteral("Valor Inválido!!!")));
    EXPECT_EQ(responder->texts().first(), QStringLiteral("&VALOR"));
    EXPECT_EQ(lineMoney("Precoped", 6), Money::fromCents(1250));
    // The product row has tpBase 0, but being a service it is stored with 1. A product with tpBase
    // 1 is asked for its price too, as the cancelled case below shows.
    EXPECT_EQ(lineValue("tpBase", 6).toInt(), 1);
    EXPECT_EQ(lineValue("referencia", 6).toString(), QStringLiteral("REF 9"));
    EXPECT_EQ(lineValue("desprd", 6).toString(), QStringLiteral("CAFE TORRADO   REF 9"));
    EXPECT_EQ(lineMoney("Comissao", 6), Money::fromUnits(2));
    // left without a price: no line
    responder->cancel();
    EXPECT_FALSE(m_cart->AppendSaleLine(product(QStringLiteral("000004"), retail, {{QStringLiteral("tpBase"), 1}}), QStringLiteral("S"),
                                        Money(), Money()));
    // The refused line used no number: the last one is still that of the service.
    EXPECT_EQ(m_venda->GetLastCartItem(QStringLiteral("01"), m_session), 6);

    // a line of the pre-sale being shown keeps the pre-sale's description, unit and price
    m_sale.couponOpen = false;
    // The pre-sale's values win only with the coupon closed and presaleLine filled. Otherwise this
    // line would be CAFE TORRADO at 10,00.
    QSqlRecord presale;
    // The first pair names its type in full, so the list in the loop has a type to be deduced; the
    // pairs after it can then stay in plain braces.
    for (const auto& [name, v] : {std::pair<QString, QVariant>{QStringLiteral("DESPRD"), QStringLiteral("CAFE DA PREVENDA")},
                                  {QStringLiteral("UND"), QStringLiteral("PC")}, {QStringLiteral("Undped"), QStringLiteral("CX")},
                                  {QStringLiteral("PRCVEN"), m(Money::fromRaw(45678))}}) {
        QSqlField f(name, v.metaType());
        f.setValue(v);
        presale.append(f);
    }
    m_sale.presaleLine = presale;
    ASSERT_TRUE(m_cart->AppendSaleLine(product(QStringLiteral("000005"), retail), QStringLiteral("S"), Money(), Money()));
    EXPECT_EQ(lineValue("desprd", 7).toString(), QStringLiteral("CAFE DA PREVENDA"));
    EXPECT_EQ(lineValue("undped", 7).toString(), QStringLiteral("CX"));
    // The pre-sale's 4,5678 is rounded to 4,57. The unit checked above is the one from Undped, CX,
    // and not the PC from UND.
    EXPECT_EQ(lineMoney("Precoped", 7), Money::fromCents(457));
}

TEST_F(TillCartTest, ASaleUnitChosenForTheLineChangesItsUnitMultipleAndPrice)
{
    // A row in this table is what makes the cart ask for a unit. Product 000001 has one, 000002
    // has none.
    insertRow(QStringLiteral("tbConversaoUND"), {{QStringLiteral("Codigo"), QStringLiteral("000001")}, {QStringLiteral("Und"), QStringLiteral("CX")},
                                                 {QStringLiteral("Multiplo"), Money::fromUnits(12).toDb()},
                                                 {QStringLiteral("PrecoVenda"), Money::fromCents(11000).toDb()},
                                                 {QStringLiteral("Comissao"), Money::fromRaw(15555).toDb()}});
    QString chosen;
    // Stands in for the unit dialog. It leaves its answer in the shared SaleUnitChoice and returns
    // false when no unit was chosen. The unit and price are captured by value, as they are gone
    // when choose returns; the code asked for comes back through the reference to chosen.
    const auto choose = [&](const char* unit, qint64 priceCents) {
        TillCartDialogs::installed().saleUnit = [=, &chosen](const QString& code) {
            chosen = code;
            SaleUnitChoice& c = SaleUnitChoice::instance();
            c.unit = QString::fromLatin1(unit);
            c.factor = Money::fromUnits(12);
            c.price = Money::fromCents(priceCents);
            c.commission = Money::fromRaw(15555);
            return !c.unit.isEmpty();
        };
    };
    choose("CX", 11000);
    m_sale.nextItemQuantity = Money::fromUnits(2);
    ASSERT_TRUE(m_cart->AppendSaleLine(product(QStringLiteral("000001"), Money::fromCents(1000)), QStringLiteral("S"), Money(), Money()));
    EXPECT_EQ(chosen, QStringLiteral("000001"));
    EXPECT_EQ(lineValue("undped", 1).toString(), QStringLiteral("CX"));
    EXPECT_EQ(lineMoney("Multiplo", 1), Money::fromUnits(12));
    // qtd counts base units, 2 boxes x 12 = 24, while the price is for a box: the total is 2 x
    // 110,00 = 220,00, not 24 x 110,00.
    EXPECT_EQ(lineMoney("qtd", 1), Money::fromUnits(24));
    EXPECT_EQ(lineMoney("Precoped", 1), Money::fromCents(11000));
    EXPECT_EQ(lineMoney("vlrtot", 1), Money::fromCents(22000));
    // The commission of the chosen unit, 1,5555, is rounded to 1,56 and takes the place of the
    // product's own.
    EXPECT_EQ(lineMoney("Comissao", 1), Money::fromCents(156));
    // a unit with price 0 keeps the line price
    choose("CX", 0);
    ASSERT_TRUE(m_cart->AppendSaleLine(product(QStringLiteral("000001"), Money::fromCents(1000)), QStringLiteral("S"), Money(), Money()));
    // The table row still has 110,00, yet the line stays at 10,00: the cart goes by the dialog's
    // answer, not by the stored row. The multiple of 12 applies even when the price does not.
    EXPECT_EQ(lineMoney("Precoped", 2), Money::fromCents(1000));
    EXPECT_EQ(lineMoney("Multiplo", 2), Money::fromUnits(12));
    // the dialog left without a unit: no line
    choose("", 0);
    EXPECT_FALSE(m_cart->AppendSaleLine(product(QStringLiteral("000001"), Money::fromCents(1000)), QStringLiteral("S"), Money(), Money()));
    // The refused line leaves no row behind, so the last number is still 2.
    EXPECT_EQ(m_venda->GetLastCartItem(QStringLiteral("01"), m_session), 2);
    // a product without sale units never asks
    TillCartDialogs::installed().saleUnit = [](const QString&) -> bool { throw std::logic_error("asked"); };
    // The installed callback throws, so a question asked by mistake would end the test with an
    // error.
    EXPECT_TRUE(m_cart->AppendSaleLine(product(QStringLiteral("000002"), Money::fromCents(1000)), QStringLiteral("S"), Money(), Money()));
}

// Covers the order inside one registration: old payments removed, header written or completed,
// cart lines marked with the document. A failure at any point has to undo the whole of it, and the
// caller's number is assigned only on success.
TEST_F(TillCartTest, RegisterSaleOrderNumbersByModeAndWritesTheSaleInOneStep)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    key(QStringLiteral("000001"), Money::fromCents(1000));
    key(QStringLiteral("000002"), Money::fromCents(500));
    m_cart->Calcula_TotalItens();
    m_sale.itemCount = 2;
    // payment lines already stored under the pre-sale's number go first
    insertRow(QStringLiteral("Notven3"), {{QStringLiteral("Numnfi"), QStringLiteral("000777")}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                          {QStringLiteral("Dtanfi"), QDate::currentDate().startOfDay()}, {QStringLiteral("Codope"), QStringLiteral("001")},
                                          {QStringLiteral("Item"), 1}});
    // pre-sale mode without the pre-sale stored: the routine fails and nothing is kept
    setParameter(QStringLiteral("modoCaixa"), 1);
    // In pre-sale mode the sale must already carry the number of the stored document, as that is
    // the one to be completed.
    m_sale.saleNumber = QStringLiteral("000777");
    QString number = QStringLiteral("untouched");
    EXPECT_THROW(m_cart->RegisterSaleOrder(number), std::exception);
    EXPECT_EQ(number, QStringLiteral("untouched"));
    // The old payment line is still there: its removal was undone together with the rest when no
    // header was found to complete.
    EXPECT_EQ(count(QStringLiteral("Notven3"), QStringLiteral("Numnfi = '000777'")), 1);

    // the stored pre-sale: its own number, its header completed by the till
    insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), QStringLiteral("000777")}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                         {QStringLiteral("Dtanfi"), QDate::currentDate().startOfDay()}, {QStringLiteral("Status"), 1},
                                         {QStringLiteral("Cupom"), 0}, {QStringLiteral("Cancelado"), 0}});
    m_sale.deliveryAddress = QStringLiteral("RUA A, 10");
    m_cart->RegisterSaleOrder(number);
    EXPECT_EQ(number, QStringLiteral("000777"));
    EXPECT_EQ(count(QStringLiteral("Notven3"), QStringLiteral("Numnfi = '000777'")), 0);
    // The header was inserted without a shift or an address; both are filled in from the till's
    // open shift and from the sale.
    EXPECT_EQ(value(QStringLiteral("select Codcai from Notven where Numnfi = '000777'")).toString(), QStringLiteral("00001"));
    EXPECT_EQ(value(QStringLiteral("select EndEntrega from Notven where Numnfi = '000777'")).toString(), QStringLiteral("RUA A, 10"));
    EXPECT_EQ(count(QStringLiteral("tbLogSystem"), QStringLiteral("Operacao = ?"),
                    {QStringLiteral("Exclusão de pagamentos anteriores registrados no Documento:000777;Dt:") + today + QStringLiteral(";Lj:01")}),
              1);

    // the registered cart says which document it became, its payments are
    // the document's, and it is never registered a second time
    EXPECT_EQ(count(QStringLiteral("Orc2"), QStringLiteral("sessao = ? and idDocumento = '000777'"), {m_session}), 2);
    // The registration is recorded on the cart's lines, in idDocumento. That is how the cart knows
    // it is already a document, and why deleting the lines further down lets the session register
    // again.
    ASSERT_TRUE(m_cart->RegisteredCart());
    EXPECT_EQ(m_cart->RegisteredCart()->number, QStringLiteral("000777"));
    EXPECT_EQ(count(QStringLiteral("tbPagamento"), QStringLiteral("idSessao = ?"), {m_session}), 0);
    QString again = QStringLiteral("untouched");
    try {
        // The refusal is a db::Error whose text names the document. Reaching the next statement
        // means that no exception came, which is recorded as a failure.
        m_cart->RegisterSaleOrder(again);
        ADD_FAILURE() << "registered twice";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), TillCart::AlreadyRegisteredText(QStringLiteral("000777")));
    }
    EXPECT_EQ(again, QStringLiteral("untouched"));

    // checkout mode: a number of the terminal, and the document with its items
    // (the next cart of the session, keyed anew)
    m_carts->DeleteCartLines(QStringLiteral("01"), m_session);
    key(QStringLiteral("000001"), Money::fromCents(1000));
    key(QStringLiteral("000002"), Money::fromCents(500));
    m_cart->Calcula_TotalItens();
    setParameter(QStringLiteral("modoCaixa"), 0);
    m_cart->RegisterSaleOrder(number);
    EXPECT_EQ(number, QStringLiteral("010001"));
    // 10,00 + 5,00, taken from the totals refreshed after the lines were keyed anew.
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select Vlrnfi from Notven where Numnfi = '010001'"))), Money::fromCents(1500));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Iteven where Numnfi = '010001'")).toInt(), 2);
    // both documents are issued: no other till registers them again
    EXPECT_EQ(count(QStringLiteral("Notven"), QStringLiteral("Numnfi IN ('000777', '010001') AND Cupom = 1")), 2);
}

// Several natures share a status, and the word depends on the status alone: an empty nature, VENDA
// A VISTA and CAUTELA with a leading space all give 1 and VENDA. Status 5, ORCAMENTO, has no word.
TEST_F(TillCartTest, TheNatureNamesTheStatusAndTheWordOfTheDocument)
{
    const struct Case {
        const char* nature;
        int status;
        const char* word;
    } cases[] = {{"", 1, "VENDA"},         {"VENDA A VISTA", 1, "VENDA"}, {" CAUTELA", 1, "VENDA"}, {"TRANSFERENCIA", 2, "TRANSF"},
                 {"COMPRA", 3, "COMPRA"}, {"SAIDA DIVERSA", 4, "SAIDA"}, {"ORCAMENTO", 5, ""},     {"REQUISICAO", 7, "REQUISIÇÃO"},
                 {"DEVOLUCAO", 6, "DEVOLUÇÃO"}};
    for (const Case& c : cases) {
        // The 6 is passed in every case, yet only DEVOLUCAO ends up with it; the other natures,
        // the empty one included, have a status of their own.
        const int status = TillCart::StatusOfNature(QString::fromLatin1(c.nature), 6);
        EXPECT_EQ(status, c.status) << c.nature;
        // The words are read as UTF-8 because some have accented letters, which fromLatin1 would
        // turn into wrong characters. The natures are plain ASCII.
        EXPECT_EQ(TillCart::DocumentWord(status), QString::fromUtf8(c.word)) << c.nature;
    }
}

// The base is 1,00 a line whatever the price, as product() sets the wholesale price 1,00 below
// retail. The credits are therefore 0,90 + 0,90 - 0,90 for the returned line = 0,90.
TEST_F(TillCartTest, TheResellerIsCreditedTheCartsNetLoyaltyCredit)
{
    // The reseller has to be in the sale before the first line is keyed, since the lines carry it:
    // GetCartReseller finds it again from the terminal and the session alone.
    m_sale.resellerCode = QStringLiteral("0000000009");
    m_sale.customerCode = QStringLiteral("0000000004");
    key(QStringLiteral("000001"), Money::fromCents(1000));
    key(QStringLiteral("000002"), Money::fromCents(2000));
    ASSERT_TRUE(m_cart->AppendSaleLine(product(QStringLiteral("000003"), Money::fromCents(5000)), QStringLiteral("E"), Money(), Money()));
    // each line: 1,00 of base and 0,90 of credit; a returned line takes its credit back
    EXPECT_EQ(m_venda->GetCartNetLoyaltyCredit(QStringLiteral("01"), m_session), Money::fromCents(90));
    EXPECT_EQ(m_venda->GetCartReseller(QStringLiteral("01"), m_session), QStringLiteral("0000000009"));
    m_cart->CreditResellerLoyalty(QStringLiteral("010001"));
    const auto entry = db::fetchOne(db(), QStringLiteral("select idCliente, idDoc, Descricao, vlrCredito, vlrFinal from tbClienteFidelidade"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->value(0).toString(), QStringLiteral("0000000009"));
    EXPECT_EQ(entry->value(1).toString(), QStringLiteral("010001"));
    // The entry belongs to the reseller, while its description names the customer who bought.
    EXPECT_EQ(entry->value(2).toString(), QStringLiteral("Crédito de Revenda ao cliente: 0000000004"));
    EXPECT_EQ(Money::fromDb(entry->value(3)), Money::fromCents(90));
}

// The terminal's finalisation claim: one session at a time, taken again by
// its holder, taken over once it is stale, given back only by its holder.
TEST_F(TillCartTest, OneSessionOfATerminalFinalisesAtATimeAndAStaleClaimIsTakenOver)
{
    TdtmVenda venda(nucleo());
    const QDateTime now = QDateTime::currentDateTime();
    // The caller passes both the present time and the limit before which a claim counts as stale,
    // here 120 seconds back, so the passing of time can be played through without waiting.
    const QDateTime stale = now.addSecs(-120);
    EXPECT_TRUE(venda.ClaimTerminalFinalising(QStringLiteral("01"), QStringLiteral("S1"), now, stale));
    EXPECT_FALSE(venda.ClaimTerminalFinalising(QStringLiteral("01"), QStringLiteral("S2"), now, stale));
    EXPECT_TRUE(venda.ClaimTerminalFinalising(QStringLiteral("01"), QStringLiteral("S1"), now, stale));
    // another terminal has its own claim
    EXPECT_TRUE(venda.ClaimTerminalFinalising(QStringLiteral("02"), QStringLiteral("S2"), now, stale));
    // S1's claim, three minutes later, is stale
    const QDateTime later = now.addSecs(180);
    // The limit is now 180 - 120 = 60 seconds after S1 made its claim, so that claim is older than
    // the limit and S2 gets the terminal.
    EXPECT_TRUE(venda.ClaimTerminalFinalising(QStringLiteral("01"), QStringLiteral("S2"), later, later.addSecs(-120)));
    venda.ReleaseTerminalFinalising(QStringLiteral("01"), QStringLiteral("S1"));   // not the holder: nothing
    // S2's claim dates from "later" and is not stale, and the release by S1 did not touch it.
    EXPECT_FALSE(venda.ClaimTerminalFinalising(QStringLiteral("01"), QStringLiteral("S1"), later, later.addSecs(-120)));
    venda.ReleaseTerminalFinalising(QStringLiteral("01"), QStringLiteral("S2"));
    EXPECT_TRUE(venda.ClaimTerminalFinalising(QStringLiteral("01"), QStringLiteral("S1"), later, later.addSecs(-120)));
    // There is one row for each terminal, 01 and 02. Releasing a claim and taking it again use the
    // same row, so the table does not grow.
    EXPECT_EQ(count(QStringLiteral("tbFinalizacaoTerminal")), 2);
}

// A till restarted after a crash takes over the dead session's cart with the
// temporary payments that pay it, after its own; a dead session without a
// cart leaves no payment behind; a running session keeps its own; the
// finalisation claim the dead session held is released.
TEST_F(TillCartTest, ARestartTakesTheDeadSessionsPaymentsWithItsCartAndFreesItsClaim)
{
    const QString dead = worksessions::Register(db(), QStringLiteral("ECF"), QStringLiteral("01"), QStringLiteral("ECF"));
    const QString deadWithoutCart = worksessions::Register(db(), QStringLiteral("ECF"), QStringLiteral("01"), QStringLiteral("ECF"));
    const QString running = worksessions::Register(db(), QStringLiteral("ECF"), QStringLiteral("01"), QStringLiteral("ECF"));
    // The dead session gets a sale and a cart of its own, so that its line is stored under its
    // identifier and not under the fixture's.
    TillSale deadSale;
    deadSale.couponOpen = true;
    TillCart deadCart(nucleo(), *m_venda, *m_carts, deadSale, QStringLiteral("01"), dead);
    key(QStringLiteral("000001"), Money::fromCents(1000), 1000, &deadCart, &deadSale);
    // Item numbers start at 1 in each session, so item 1 of the dead session meets item 1 of the
    // adopting one. This is what forces a new numbering on adoption.
    const struct Payment {
        QString session;
        int item;
        int cents;
    } payments[] = {{m_session, 1, 300}, {dead, 1, 500}, {dead, 2, 500}, {deadWithoutCart, 1, 700}, {running, 1, 900}};
    for (const Payment& p : payments)
        insertRow(QStringLiteral("tbPagamento"), {{QStringLiteral("idTerminal"), QStringLiteral("01")}, {QStringLiteral("idSessao"), p.session},
                                                  {QStringLiteral("Item"), p.item}, {QStringLiteral("Codope"), QStringLiteral("001")},
                                                  {QStringLiteral("Vlrpag"), Money::fromCents(p.cents).toDb()}});
    insertRow(QStringLiteral("tbFinalizacaoTerminal"), {{QStringLiteral("Terminal"), QStringLiteral("01")}, {QStringLiteral("Sessao"), dead},
                                                        {QStringLiteral("Inicio"), QDateTime::currentDateTime()}});
    sql(QStringLiteral("update tbSessaoTerminal set Processo = ? where Sessao in (?, ?)"),
        {QStringLiteral("gone:999999999:1"), dead, deadWithoutCart});

    // Two sessions are dead here, but only one of them has a cart, so 1 is returned. The running
    // session is passed over because its process entry was left alone.
    EXPECT_EQ(m_carts->AdoptTerminalSessions(QStringLiteral("01"), m_session, QStringLiteral("ECF")), 1);
    QStringList mine;
    for (const QSqlRecord& r : db::fetchAll(db(), QStringLiteral("select Item, Vlrpag from tbPagamento where idSessao = ? order by Item"), {m_session}))
        mine << QStringLiteral("%1:%2").arg(r.value(0).toInt()).arg(Money::fromDb(r.value(1)).format(u"0.00"));
    // The till's own payment of 3,00 keeps number 1, and the dead session's items 1 and 2 follow
    // as 2 and 3, in their old order.
    EXPECT_EQ(mine, (QStringList{QStringLiteral("1:3,00"), QStringLiteral("2:5,00"), QStringLiteral("3:5,00")}));
    // The 7,00 of the session without a cart is deleted, not adopted: with no lines to pay, it
    // would count as money towards the wrong sale.
    EXPECT_EQ(count(QStringLiteral("tbPagamento"), QStringLiteral("idSessao in (?, ?)"), {dead, deadWithoutCart}), 0);
    EXPECT_EQ(count(QStringLiteral("tbPagamento"), QStringLiteral("idSessao = ?"), {running}), 1);
    // The claim is freed by emptying its session column, so the terminal's row remains and can be
    // given to a running session just below.
    EXPECT_EQ(count(QStringLiteral("tbFinalizacaoTerminal"), QStringLiteral("Sessao is not null")), 0);
    // the claim of a running session stays its own
    sql(QStringLiteral("update tbFinalizacaoTerminal set Sessao = ?, Inicio = ?"), {running, QDateTime::currentDateTime()});
    m_carts->AdoptTerminalSessions(QStringLiteral("01"), m_session, QStringLiteral("ECF"));
    EXPECT_EQ(count(QStringLiteral("tbFinalizacaoTerminal"), QStringLiteral("Sessao = ?"), {running}), 1);
}
