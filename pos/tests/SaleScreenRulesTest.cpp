// The sale screen's rules without a window: item entry (codes, scale
// labels, the product checks), the screen's reset, the coupon taken back
// after a crash, and the pending pre-sales.

#include "backoffice/general/CurrentSale.h"
#include "backoffice/general/Pickers.h"
#include "backoffice/registers/Tdm2.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/general/WorkSessions.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/Dialect.h"
#include "core/access/LoginSession.h"
#include "devices/till/RotinasECF.h"
#include "pos/PendingPresales.h"
#include "pos/SaleScreenRules.h"
#include "pos/SaleView.h"
#include "pos/TillCart.h"
#include "pos/TillReturnedItems.h"
#include "pos/TillSale.h"
#include "pos/tests/TillTestSupport.h"
#include "schema/procedures/Procedures.h"

#include <QScopeGuard>

namespace {

QVariant m(Money v) { return QVariant::fromValue(v); }

struct LabelCase {
    const char* code;
    int length;
    std::optional<qint64> value;
};

} // namespace

TEST(SaleScreenTexts, CodesLabelsAndCouponLines)
{
    // short numeric codes are padded, longer ones go as typed, a short one
    // that is no number is for the description search
    EXPECT_EQ(SaleScreenRules::PaddedCode(QStringLiteral("123"), false), QStringLiteral("000123"));
    EXPECT_EQ(SaleScreenRules::PaddedCode(QStringLiteral("123"), true), QStringLiteral("0000000123"));
    EXPECT_EQ(SaleScreenRules::PaddedCode(QStringLiteral("7891234567895"), false), QStringLiteral("7891234567895"));
    EXPECT_EQ(SaleScreenRules::PaddedCode(QStringLiteral("12A"), false), std::nullopt);
    EXPECT_TRUE(SaleScreenRules::IsScaleLabel(QStringLiteral("2912340012504")));
    EXPECT_FALSE(SaleScreenRules::IsScaleLabel(QStringLiteral("7891234567895")));

    // the value part: the digits after the product part up to position 12
    const LabelCase labels[] = {
        {"2012340012504", 5, 1250},     // product 01234, value 001250
        {"2123123456784", 3, 12345678}, // product 123, value in positions 5 to 12
        {"2123456123454", 6, 12345},    // product 123456, value in positions 8 to 12
        {"2012340012504", 2, std::nullopt},
        {"2012340012504", 7, std::nullopt},
    };
    for (const LabelCase& c : labels) {
        SCOPED_TRACE(c.code + std::string(" / ") + std::to_string(c.length));
        const auto v = SaleScreenRules::LabelValuePart(QString::fromLatin1(c.code), c.length);
        if (c.value)
            EXPECT_EQ(v, Money::fromUnits(*c.value));
        else
            EXPECT_EQ(v, std::nullopt);
    }
    EXPECT_EQ(SaleScreenRules::LabelProductPart(QStringLiteral("2012340012504"), 5), QStringLiteral("01234"));

    // a price label's quantity gives the label's total whenever a
    // three-place quantity can
    EXPECT_EQ(SaleScreenRules::PriceLabelQuantity(Money::fromCents(1250), Money::fromUnits(10), false), Money::fromCents(125));
    EXPECT_EQ(SaleScreenRules::PriceLabelQuantity(Money::fromUnits(10), Money::fromUnits(3), false), Money::fromRaw(33330));
    const Money q = SaleScreenRules::PriceLabelQuantity(Money::fromCents(1999), Money::fromCents(3990), false);
    EXPECT_EQ(TillCart::Round(false, 2, Money::fromCents(3990).mul(q)), Money::fromCents(1999));

    EXPECT_EQ(SaleScreenRules::AjustaSpace(QStringLiteral("A"), 5, QStringLiteral("B")), QStringLiteral("A   B"));
    EXPECT_EQ(SaleScreenRules::AjustaSpace(QStringLiteral("A"), 1, QStringLiteral("B")), QStringLiteral("AB"));
    EXPECT_EQ(SaleScreenRules::Padded(QStringLiteral("  TOT.ITENS: R$"), 33, 16).size(), 33);
    // the coupon's item lines: the description cut to its most and padded
    // to 15, the quantity and price padded (never cut below 12), a line
    // that is no sale negative
    struct CouponCase {
        int item;
        const char* description;
        int descriptionMax;
        const char *quantity, *unit, *price, *total;
        bool returned;
        const char* line;
    };
    const CouponCase coupon[] = {
        {3, "CAFE", 60, "2", "UN", "10.5", "21", true, " 003 - 000123 [ CAFE            ] - -2,000  UN X 10,50      = -21,00"},
        {12, "CAFE TORRADO E MOIDO 500G", 60, "1", "UN", "10.5", "10.5", false,
         " 012 - 000123 [ CAFE TORRADO E MOIDO 500G ] - 1,000   UN X 10,50      = 10,50"},
        {1234, "CAFE TORRADO E MOIDO 500G EXTRA FORTE TRADICIONAL", 30, "1.5", "KG.", "1234567.89", "1851851.84", false,
         " 1234 - 000123 [ CAFE TORRADO E MOIDO 500G EXTR ] - 1,500   KG. X 1234567,89 = 1851851,84"},
        {7, "", 60, "12345.678", "UN", "0", "0", false, " 007 - 000123 [                 ] - 12345,678UN X 0,00       = 0,00"},
    };
    const auto amount = [](const char* text) { return Money::parseSql(QString::fromLatin1(text)).value(); };
    for (const CouponCase& c : coupon)
        EXPECT_EQ(SaleScreenRules::CouponLine(c.item, QStringLiteral("000123"), QString::fromLatin1(c.description), c.descriptionMax,
                                              amount(c.quantity), QString::fromLatin1(c.unit), amount(c.price), amount(c.total),
                                              c.returned),
                  QString::fromLatin1(c.line))
            << c.line;
    EXPECT_EQ(SaleScreenRules::ItemDiscountLine(Money::fromCents(250)), QStringLiteral(" DESC. ITEM: = 2,50"));
    EXPECT_EQ(SaleScreenRules::ModeText(1), QStringLiteral("MODO: PREVENDA"));
    EXPECT_EQ(SaleScreenRules::ModeText(7), QString());
}

class SaleScreenRulesTest : public TillTest {
protected:
    void SetUp() override
    {
        TillTest::SetUp();
        if (HasFatalFailure())
            return;
        schema::procedures::installCaller();
        setParameter(QStringLiteral("terminal"), QStringLiteral("01"));
        setParameter(QStringLiteral("idEstoqueAcabado"), QStringLiteral("01"));
        setParameter(QStringLiteral("modoCaixa"), 0);
        setParameter(QStringLiteral("GeralBalancaTruncarValor"), 0);
        setParameter(QStringLiteral("GeralBalancaCodigoComprimento"), 5);
        setParameter(QStringLiteral("GeralBalancaCodigoDado"), 1);
        setParameter(QStringLiteral("ECFValorMaximoporItem"), m(Money::fromUnits(500)));
        setParameter(QStringLiteral("checkoutCFOP"), QStringLiteral("5102"));
        insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("Nomfan"), QStringLiteral("LOJA")}});
        product(QStringLiteral("000123"), QStringLiteral("CAFE TORRADO"), Money::fromCents(1050), 5);
        product(QStringLiteral("001234"), QStringLiteral("QUEIJO MINAS"), Money::fromUnits(40), 10);
        login::session().systemName = QStringLiteral("CAIXA");
        currentSale().WorkRecord = SaleWorkRecord();
        m_session = worksessions::Register(db(), QStringLiteral("ECF"), QStringLiteral("01"), QStringLiteral("ECF"));
        m_venda = std::make_unique<TdtmVenda>(nucleo());
        m_carts = std::make_unique<Tdm2>(nucleo());
        m_produto = std::make_unique<TdtmProduto>(nucleo());
        m_ecf = std::make_unique<RotinasECF>(m_ctx, [] { return 0; }, [](int) -> FiscalDriver* { return nullptr; });
        m_sale.operatorName = QStringLiteral("ANA");
        m_rules = std::make_unique<SaleScreenRules>(nucleo(), *m_venda, *m_carts, *m_produto, *m_ecf, m_sale, m_view,
                                                    QStringLiteral("01"), m_session);
        m_rules->setStatus(SaleScreenRules::AvailableText());
    }
    void TearDown() override
    {
        m_rules.reset();
        m_ecf.reset();
        m_produto.reset();
        m_carts.reset();
        m_venda.reset();
        TillTest::TearDown();
    }

    void product(const QString& code, const QString& name, Money price, int stock)
    {
        schema::procedures::call(db(), QStringLiteral("Sp_Insert_Produtos_Simples"),
                                 {{QStringLiteral("Tipo"), QStringLiteral("C")}, {QStringLiteral("Codlin"), code},
                                  {QStringLiteral("Codprd"), code}, {QStringLiteral("Nomlin"), name},
                                  {QStringLiteral("Und"), QStringLiteral("UN")}, {QStringLiteral("Precovenda"), m(price)},
                                  {QStringLiteral("Icms"), m(Money::fromUnits(18))}, {QStringLiteral("Fracionado"), 1},
                                  {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Terminal"), QStringLiteral("01")},
                                  {QStringLiteral("Computador"), QStringLiteral("PC1")}});
        sql(QStringLiteral("update Estoq set Atual = ? where Codprd = ?"), {m(Money::fromUnits(stock)), code});
    }
    void key(const QString& code, const QString& kind = QStringLiteral("S"))
    {
        m_rules->ChecaCodigo(code, kind, m_sale.nextItemQuantity, Money(), Money(), 1);
    }
    int lines() { return count(QStringLiteral("Orc2"), QStringLiteral("sessao = ?"), {m_session}); }

    QString m_session;
    std::unique_ptr<TdtmVenda> m_venda;
    std::unique_ptr<Tdm2> m_carts;
    std::unique_ptr<TdtmProduto> m_produto;
    FiscalContext m_ctx;
    std::unique_ptr<RotinasECF> m_ecf;
    TillSale m_sale;
    RecordedSaleView m_view;
    std::unique_ptr<SaleScreenRules> m_rules;
};

TEST_F(SaleScreenRulesTest, ItemEntryRefusesWhatItMustAndLeavesNoLineBehind)
{
    // no shift open: nothing is keyed
    m_sale.operatorName.clear();
    key(QStringLiteral("123"));
    EXPECT_TRUE(responder->lastText().startsWith(QStringLiteral("CAIXA ENCERRADO !!!")));
    EXPECT_EQ(lines(), 0);
    m_sale.operatorName = QStringLiteral("ANA");

    // a code nobody has
    key(QStringLiteral("999"));
    EXPECT_EQ(responder->lastText(), QStringLiteral("Produto Não Localizado!"));
    EXPECT_EQ(lines(), 0);
    // a description opens the product search and keys nothing
    key(QStringLiteral("CAFE"));
    EXPECT_EQ(m_view.searches, QStringList{QStringLiteral("0:CAFE")});
    EXPECT_EQ(lines(), 0);
    m_sale.searchScreenOpen = false;

    // the opening: the coupon opens, the line is written and shown
    key(QStringLiteral("123"));
    ASSERT_EQ(lines(), 1) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(m_sale.couponOpen);
    EXPECT_EQ(m_rules->status(), SaleScreenRules::OpenCouponText());
    EXPECT_EQ(m_view.label(SaleView::Label::TotalCupom), QStringLiteral("10,50"));
    EXPECT_EQ(m_view.label(SaleView::Label::Descricao).trimmed(), QStringLiteral("CAFE TORRADO"));
    EXPECT_EQ(m_view.label(SaleView::Label::Qde), QStringLiteral("1X"));

    // more than the stock left after what the cart holds: refused; a
    // returned line never is
    m_sale.nextItemQuantity = Money::fromUnits(5);
    key(QStringLiteral("123"));
    EXPECT_EQ(responder->lastText(), QStringLiteral("Produto sem Saldo no Estoque!!!"));
    EXPECT_EQ(lines(), 1);
    key(QStringLiteral("123"), QStringLiteral("E"));
    EXPECT_EQ(lines(), 2);
    EXPECT_TRUE(m_view.lines().last().endsWith(QStringLiteral("= -52,50"))) << m_view.lines().last().toStdString();
    setParameter(QStringLiteral("permiteEstoqueNegativo"), 1);
    m_sale.lineSettings.reset();
    m_sale.nextItemQuantity = Money::fromUnits(5);
    key(QStringLiteral("123"));
    EXPECT_EQ(lines(), 3);

    // a line above the highest value of one item goes again
    m_sale.nextItemQuantity = Money::fromUnits(13);   // 13 x 40,00 = 520,00
    key(QStringLiteral("1234"));
    EXPECT_TRUE(responder->lastText().startsWith(QStringLiteral("ATENÇÃO!\r\nITEM COM VALOR TOTAL ACIMA DO PERMITIDO\r\n  TOTAL DO ITEM: 520,00")))
        << responder->lastText().toStdString();
    EXPECT_EQ(lines(), 3);
    EXPECT_EQ(m_view.lines().size(), 3);

    // a weight label: the value part is the weight in grams
    m_sale.nextItemQuantity = Money::fromUnits(1);
    key(QStringLiteral("2012340012504"));
    ASSERT_EQ(lines(), 4);
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select qtdped from Orc2 where sessao = ? and item = 4"), {m_session})),
              Money::fromCents(125));
    EXPECT_TRUE(m_view.lines().last().endsWith(QStringLiteral("= 50,00"))) << m_view.lines().last().toStdString();
    EXPECT_EQ(m_sale.nextItemQuantity, Money::fromUnits(1));
}

// Item entry reads the product's checks and the cart's state with the
// product: the totals follow what others wrote into the cart meanwhile,
// and an inactive product or one with sale units is still caught.
TEST_F(SaleScreenRulesTest, TheTotalsFollowTheCartAndTheProductChecksHoldWithTheSearch)
{
    const auto total = [&] { return m_view.label(SaleView::Label::TotalCupom); };
    key(QStringLiteral("123"));
    key(QStringLiteral("123"));
    ASSERT_EQ(lines(), 2);
    EXPECT_EQ(total(), QStringLiteral("21,00"));
    // a discount and a cancelled line written beside the cart object
    m_venda->SetCartItemDiscount(QStringLiteral("01"), m_session, Money::fromUnits(2), 1);
    key(QStringLiteral("123"));
    EXPECT_EQ(total(), QStringLiteral("29,50"));
    m_venda->DeleteCartItem(QStringLiteral("01"), m_session, 2);
    key(QStringLiteral("1234"));
    EXPECT_EQ(total(), QStringLiteral("59,00"));
    EXPECT_EQ(m_view.label(SaleView::Label::Itens), QStringLiteral("3"));
    // a blank line of the session is purged before the sums
    sql(QStringLiteral("insert into Orc2 (terminal, sessao, item, troca, codprd, qtdped, PrecoPed, vlrtot, deletado) "
                       "values ('01', ?, 9, 'S', '', ?, ?, ?, 0)"),
        {m_session, m(Money::fromUnits(1)), m(Money::fromUnits(7)), m(Money::fromUnits(7))});
    key(QStringLiteral("123"));
    EXPECT_EQ(total(), QStringLiteral("69,50"));
    EXPECT_EQ(count(QStringLiteral("Orc2"), QStringLiteral("sessao = ? and codprd = ''"), {m_session}), 0);
    const int keyed = lines();

    // an inactive line is refused
    product(QStringLiteral("000777"), QStringLiteral("*FORA DE LINHA"), Money::fromUnits(3), 5);
    key(QStringLiteral("777"));
    EXPECT_TRUE(responder->lastText().startsWith(QStringLiteral("Produto Inativo"))) << responder->lastText().toStdString();
    EXPECT_EQ(lines(), keyed);
    // a product with sale units waits for its unit (no dialog: no line)
    product(QStringLiteral("000888"), QStringLiteral("REFRIGERANTE"), Money::fromUnits(5), 50);
    insertRow(QStringLiteral("tbConversaoUND"), {{QStringLiteral("Codigo"), QStringLiteral("000888")}, {QStringLiteral("Und"), QStringLiteral("CX")},
                                                 {QStringLiteral("Multiplo"), m(Money::fromUnits(6))}});
    key(QStringLiteral("888"));
    EXPECT_EQ(lines(), keyed);
    EXPECT_EQ(total(), QStringLiteral("69,50"));
}

// The stock check counts what the cart holds of the product whoever wrote
// it: the till's own lines (known to it while the cart is at the version it
// knows), a line of the product another workstation wrote before the
// sale's first item and one it writes between two items, and another
// program's change of a line's quantity alone.
TEST_F(SaleScreenRulesTest, TheStockCheckCountsTheCartWhateverWroteIt)
{
    const auto keyQuantity = [&](int units) {
        m_sale.nextItemQuantity = Money::fromUnits(units);
        key(QStringLiteral("123"));
    };
    const auto otherLine = [&](int item, int units) {
        sql(QStringLiteral("insert into Orc2 (terminal, sessao, item, troca, codprd, qtdped, qtd, PrecoPed, vlrtot, deletado) "
                           "values ('01', ?, ?, 'S', '000123', ?, ?, ?, ?, 0)"),
            {m_session, item, m(Money::fromUnits(units)), m(Money::fromUnits(units)), m(Money::fromCents(1050)),
             m(Money::fromCents(1050) * units)});
    };
    struct Step {
        int units;
        int linesAfter;
    };
    // 000123 has 5 in stock, 2 of them in the cart before the till's first
    // item: 4 refused, 1 taken
    otherLine(1, 2);
    for (const Step& s : {Step{4, 1}, Step{1, 2}}) {
        SCOPED_TRACE(s.units);
        keyQuantity(s.units);
        EXPECT_EQ(lines(), s.linesAfter) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    }
    // another line of 1 between two items: 4 held, 2 more refused, 1
    // taken; then none left
    otherLine(3, 1);
    for (const Step& s : {Step{2, 3}, Step{1, 4}, Step{1, 4}}) {
        SCOPED_TRACE(s.units);
        keyQuantity(s.units);
        EXPECT_EQ(lines(), s.linesAfter) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    }
    EXPECT_EQ(responder->lastText(), QStringLiteral("Produto sem Saldo no Estoque!!!"));
    // the other workstation's first line now holds 1 (its quantity in stock
    // units alone changed): one is left, and then none
    sql(QStringLiteral("update Orc2 set qtd = ? where sessao = ? and item = 1"), {m(Money::fromUnits(1)), m_session});
    for (const Step& s : {Step{1, 5}, Step{1, 5}}) {
        SCOPED_TRACE(s.units);
        keyQuantity(s.units);
        EXPECT_EQ(lines(), s.linesAfter) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    }
}

// The line's brand and segment reach it where the line takes them: the
// brand in the description when the till puts it there (and only then), and
// on a line of keyed price with a reference, its brand, department and
// commission, whatever the description's setting.
TEST_F(SaleScreenRulesTest, TheLineTakesItsBrandAndSegmentWhereItNeedsThem)
{
    insertRow(QStringLiteral("Marcas"), {{QStringLiteral("Codmar"), QStringLiteral("M1")}, {QStringLiteral("Descri"), QStringLiteral("BOM")}});
    insertRow(QStringLiteral("Segmento"), {{QStringLiteral("Codseg"), QStringLiteral("S1")}, {QStringLiteral("Nomseg"), QStringLiteral("MERCEARIA")},
                                           {QStringLiteral("VlrComissao"), m(Money::fromUnits(3))}});
    product(QStringLiteral("000555"), QStringLiteral("BALA"), Money::fromUnits(2), 50);
    sql(QStringLiteral("update Linhas set Codmar = 'M1', Codseg = 'S1' where Codlin in ('000123', '000555')"));
    sql(QStringLiteral("update Linhas set tpBase = 1 where Codlin = '000555'"));
    const auto line = [&](int item, const char* column) {
        return value(QStringLiteral("select %1 from Orc2 where sessao = ? and item = ?").arg(QLatin1String(column)), {m_session, item})
            .toString()
            .trimmed();
    };
    struct Case {
        int brandInDescription;
        const char* description;
    };
    int item = 0;
    for (const Case& c : {Case{1, "CAFE TORRADO  (BOM)"}, Case{0, "CAFE TORRADO"}}) {
        SCOPED_TRACE(c.brandInDescription);
        setParameter(QStringLiteral("GeralIncluirMarcaDescVenda"), c.brandInDescription);
        m_sale.lineSettings.reset();
        key(QStringLiteral("123"));
        ASSERT_EQ(lines(), ++item) << responder->texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(line(item, "desprd"), QString::fromLatin1(c.description));
        // the price keyed with its reference
        responder->type(QStringLiteral("7,50")).type(QStringLiteral("ref9"));
        key(QStringLiteral("555"));
        ASSERT_EQ(lines(), ++item) << responder->texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(Money::fromDb(value(QStringLiteral("select Precoped from Orc2 where sessao = ? and item = ?"), {m_session, item})),
                  Money::fromCents(750));
        EXPECT_EQ(line(item, "referencia"), QStringLiteral("REF9"));
        EXPECT_EQ(line(item, "Marca"), QStringLiteral("BOM"));
        EXPECT_EQ(line(item, "Departamento"), QStringLiteral("MERCEARIA"));
        EXPECT_EQ(Money::fromDb(value(QStringLiteral("select Comissao from Orc2 where sessao = ? and item = ?"), {m_session, item})),
                  Money::fromUnits(3));
    }
}

// A line is numbered after the cart's highest line, read with the product;
// a line written into the cart between that read and the item's own write
// is not numbered over: the item goes after it.
TEST_F(SaleScreenRulesTest, ALineWrittenWhileAnItemIsEnteredIsNumberedOver)
{
    const auto items = [&] {
        QList<int> out;
        for (const QSqlRecord& r : db::fetchAll(db(), QStringLiteral("select item from Orc2 where sessao = ? order by item"), {m_session}))
            out << r.value(0).toInt();
        return out;
    };
    key(QStringLiteral("123"));
    key(QStringLiteral("123"));
    ASSERT_EQ(items(), (QList<int>{1, 2}));
    // the sale-unit dialog of a product with sale units stands between the
    // search and the line: another program writes a line meanwhile
    product(QStringLiteral("000888"), QStringLiteral("REFRIGERANTE"), Money::fromUnits(5), 50);
    insertRow(QStringLiteral("tbConversaoUND"), {{QStringLiteral("Codigo"), QStringLiteral("000888")}, {QStringLiteral("Und"), QStringLiteral("CX")},
                                                 {QStringLiteral("Multiplo"), m(Money::fromUnits(6))}});
    const auto restore = qScopeGuard([] { TillCartDialogs::installed() = TillCartDialogs(); });
    TillCartDialogs::installed().saleUnit = [&](const QString&) {
        sql(QStringLiteral("insert into Orc2 (terminal, sessao, item, troca, codprd, qtdped, PrecoPed, vlrtot, deletado) "
                           "values ('01', ?, 7, 'S', '000123', ?, ?, ?, 0)"),
            {m_session, m(Money::fromUnits(1)), m(Money::fromCents(1050)), m(Money::fromCents(1050))});
        SaleUnitChoice& c = SaleUnitChoice::instance();
        c.unit = QStringLiteral("CX");
        c.factor = Money::fromUnits(6);
        c.price = Money();
        return true;
    };
    key(QStringLiteral("888"));
    EXPECT_EQ(items(), (QList<int>{1, 2, 7, 8}));
    EXPECT_EQ(value(QStringLiteral("select codprd from Orc2 where sessao = ? and item = 8"), {m_session}).toString(),
              QStringLiteral("000888"));
    EXPECT_TRUE(m_view.lines().last().startsWith(QStringLiteral(" 008 - 000888"))) << m_view.lines().last().toStdString();
    // and the next item after that one, as read with its product
    TillCartDialogs::installed() = TillCartDialogs();
    key(QStringLiteral("1234"));
    EXPECT_EQ(items(), (QList<int>{1, 2, 7, 8, 9}));
}

// The till reads the inactive mark with the product: the codes it refuses
// are those TdtmProduto::IsBarcodeInactive gives, whether the mark is the
// product's own line, model or size (its line its model's when it has one)
// or that of other products whose line is the code.
TEST_F(SaleScreenRulesTest, TheTillRefusesTheCodesTheCatalogueHoldsInactive)
{
    const auto model = [&](const QString& codmod, const QVariant& codlin, const QString& reffab) {
        insertRow(QStringLiteral("Modelo"), {{QStringLiteral("Codmod"), codmod}, {QStringLiteral("Codlin"), codlin},
                                             {QStringLiteral("Reffab"), reffab}, {QStringLiteral("Descor"), QStringLiteral("AZUL")}});
    };
    const auto set = [&](const QString& codprd, const QString& column, const QVariant& v) {
        sql(QStringLiteral("update Prodto set %1 = ? where Codprd = ?").arg(column), {v, codprd});
    };
    // lines of no product keyed here, named as a model's line
    product(QStringLiteral("000798"), QStringLiteral("ATIVA"), Money::fromUnits(1), 5);
    product(QStringLiteral("000799"), QStringLiteral("*OUTRA"), Money::fromUnits(1), 5);
    product(QStringLiteral("000701"), QStringLiteral("ARROZ"), Money::fromUnits(3), 5);
    product(QStringLiteral("000702"), QStringLiteral("*FEIJAO"), Money::fromUnits(3), 5);
    product(QStringLiteral("000703"), QStringLiteral("CAMISA"), Money::fromUnits(3), 5);
    model(QStringLiteral("M703"), QStringLiteral("000703"), QStringLiteral("*R703"));
    set(QStringLiteral("000703"), QStringLiteral("CodMod"), QStringLiteral("M703"));
    product(QStringLiteral("000704"), QStringLiteral("CALCA"), Money::fromUnits(3), 5);
    set(QStringLiteral("000704"), QStringLiteral("Codtam"), QStringLiteral("*G"));
    product(QStringLiteral("000705"), QStringLiteral("BLUSA"), Money::fromUnits(3), 5);
    model(QStringLiteral("M705"), QStringLiteral("000799"), QStringLiteral("R705"));
    set(QStringLiteral("000705"), QStringLiteral("CodMod"), QStringLiteral("M705"));
    product(QStringLiteral("000706"), QStringLiteral("SAIA"), Money::fromUnits(3), 5);
    model(QStringLiteral("M706"), QVariant(QMetaType::fromType<QString>()), QStringLiteral("R706"));
    set(QStringLiteral("000706"), QStringLiteral("CodMod"), QStringLiteral("M706"));
    product(QStringLiteral("000707"), QStringLiteral("*MEIA"), Money::fromUnits(3), 5);
    model(QStringLiteral("M707"), QStringLiteral("000798"), QStringLiteral("R707"));
    set(QStringLiteral("000707"), QStringLiteral("CodMod"), QStringLiteral("M707"));
    product(QStringLiteral("000708"), QStringLiteral("BONE"), Money::fromUnits(3), 5);
    product(QStringLiteral("000709"), QStringLiteral("LUVA"), Money::fromUnits(3), 5);
    set(QStringLiteral("000709"), QStringLiteral("Codlin"), QStringLiteral("000708"));
    set(QStringLiteral("000709"), QStringLiteral("CodMod"), QVariant(QMetaType::fromType<QString>()));
    set(QStringLiteral("000709"), QStringLiteral("Codtam"), QStringLiteral("*P"));
    product(QStringLiteral("000710"), QStringLiteral("CINTO"), Money::fromUnits(3), 5);
    product(QStringLiteral("000711"), QStringLiteral("BOLSA"), Money::fromUnits(3), 5);
    model(QStringLiteral("M711"), QStringLiteral("000710"), QStringLiteral("*R711"));
    set(QStringLiteral("000711"), QStringLiteral("CodMod"), QStringLiteral("M711"));
    product(QStringLiteral("000712"), QStringLiteral("LENCO"), Money::fromUnits(3), 5);
    model(QStringLiteral("M712"), QStringLiteral("000712"), QStringLiteral("R712"));
    set(QStringLiteral("000712"), QStringLiteral("CodMod"), QStringLiteral("M712"));
    set(QStringLiteral("000712"), QStringLiteral("Codtam"), QStringLiteral("M"));

    const struct Case {
        const char* code;
        bool refused;
        const char* why;
    } cases[] = {
        {"000701", false, "nothing inactive"},
        {"000702", true, "its line's name"},
        {"000703", true, "its model's reference"},
        {"000704", true, "its size"},
        {"000705", true, "the name of its model's line, not its own"},
        {"000706", false, "a model of no line: its own line"},
        {"000707", false, "its own line's name, but its model's line is another"},
        {"000708", true, "another product of its line code has an inactive size"},
        {"000710", true, "a model of its line code has an inactive reference"},
        {"000712", false, "a model of its own line, all active"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + ": " + c.why);
        const QString code = QString::fromLatin1(c.code);
        ASSERT_EQ(m_produto->IsBarcodeInactive(code), c.refused);
        responder->clear();
        const int before = lines();
        key(code);
        EXPECT_EQ(responder->lastText().startsWith(QStringLiteral("Produto Inativo")), c.refused)
            << responder->lastText().toStdString();
        EXPECT_EQ(lines(), before + (c.refused ? 0 : 1));
    }
}

// The till hands its search's rows to the cart by the places of their
// columns: the places are those the columns' names have in the row.
TEST_F(SaleScreenRulesTest, TheTillsSearchRowHasItsColumnsWhereTheCartReadsThem)
{
    ASSERT_EQ(m_rules->SearchProductCode(QStringLiteral("123")), 1);
    ASSERT_TRUE(m_rules->product().has_value());
    const TillCart::ProductPlaces byName = TillCart::PlacesByName(*m_rules->product());
    for (int c = 0; c < TillCart::ProductColumns; ++c) {
        SCOPED_TRACE(c);
        EXPECT_GE(byName[c], 0);
        EXPECT_EQ(SaleScreenRules::SearchRowPlaces()[c], byName[c]);
    }
}

// Another workstation writing the till's cart between two items (a
// supervisor's correction, a line taken back elsewhere): the totals after
// the next item are those of the cart as the database has it, not the ones
// the till kept in memory.
TEST_F(SaleScreenRulesTest, AnotherWorkstationsWriteToTheCartShowsInTheNextTotals)
{
    const struct Case {
        const char* what;
        const char* sql;   // the values, then the session
        QVariantList values;
        const char* total;   // after the item keyed next
        const char* items;
    } cases[] = {
        {"a line's quantity", "update Orc2 set qtdped = ?, qtd = ?, vlrtot = ? where terminal = '01' and sessao = ? and item = 1",
         {m(Money::fromUnits(3)), m(Money::fromUnits(3)), m(Money::fromCents(3150))}, "52,50", "3"},
        {"a line's discount", "update Orc2 set nDesc = ?, vlrtot = ? where terminal = '01' and sessao = ? and item = 1",
         {m(Money::fromCents(150)), m(Money::fromUnits(30))}, "61,50", "4"},
        {"a line cancelled", "update Orc2 set deletado = 1 where terminal = '01' and sessao = ? and item = 2", {}, "61,50", "4"},
        {"a line deleted", "delete from Orc2 where terminal = '01' and sessao = ? and item = 3", {}, "61,50", "4"},
    };
    sql(QStringLiteral("update Estoq set Atual = ? where Codprd = '000123'"), {m(Money::fromUnits(100))});
    QSqlDatabase other = m_db->openAnother(QStringLiteral("carrinho-outro"));
    const auto total = [&] { return m_view.label(SaleView::Label::TotalCupom); };
    key(QStringLiteral("123"));
    key(QStringLiteral("123"));
    ASSERT_EQ(total(), QStringLiteral("21,00"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(db::execAffected(other, QString::fromLatin1(c.sql), c.values + QVariantList{m_session}), 0);
        key(QStringLiteral("123"));
        EXPECT_EQ(total(), QString::fromLatin1(c.total));
        EXPECT_EQ(m_view.label(SaleView::Label::Itens), QString::fromLatin1(c.items));
    }
}

// A line is numbered after the session's highest line, whatever its state,
// as the cart stands when it is written: after a cancelled last line, and
// again after the highest line there is once another workstation removed
// one, the number the till knows from the cart's totals and its own lines
// or the one read with the product alike.
TEST_F(SaleScreenRulesTest, ALineIsNumberedAfterTheCartsHighestLineWhateverItsState)
{
    sql(QStringLiteral("update Estoq set Atual = ? where Codprd = '000123'"), {m(Money::fromUnits(100))});
    QSqlDatabase other = m_db->openAnother(QStringLiteral("carrinho-outro"));
    const auto items = [&] {
        QStringList out;
        for (const QSqlRecord& r : db::fetchAll(db(), QStringLiteral("select item, deletado from Orc2 where sessao = ? order by item"),
                                                {m_session}))
            out << QString::number(r.value(0).toInt()) + (r.value(1).toInt() != 0 ? QStringLiteral("x") : QString());
        return out.join(QLatin1Char(' '));
    };
    key(QStringLiteral("123"));
    key(QStringLiteral("123"));
    const struct Step {
        const char* what;
        const char* sql;   // of the other workstation, the session bound
        const char* items;   // after two more keyed
    } steps[] = {
        {"the last line cancelled", "update Orc2 set deletado = 1 where terminal = '01' and sessao = ? and item = 2", "1 2x 3 4"},
        {"the last line removed", "delete from Orc2 where terminal = '01' and sessao = ? and item = 4", "1 2x 3 4 5"},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        ASSERT_GT(db::execAffected(other, QString::fromLatin1(st.sql), {m_session}), 0);
        key(QStringLiteral("123"));
        key(QStringLiteral("123"));
        EXPECT_EQ(items(), QString::fromLatin1(st.items));
    }
}

// Item after item the till searches with one statement, whatever the code:
// on PostgreSQL it is planned once for every code instead of again at each
// item (a plan of the search costs more than its run), with nothing set
// around it on the connection.
TEST_F(SaleScreenRulesTest, TheItemSearchIsPlannedOnceForEveryCode)
{
    if (m_db->engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "plans kept by the PostgreSQL server";
    sql(QStringLiteral("update Estoq set Atual = ? where Codprd in ('000123', '001234')"), {m(Money::fromUnits(100))});
    for (int i = 0; i < 12; ++i)
        key(i % 2 ? QStringLiteral("123") : QStringLiteral("1234"));
    ASSERT_EQ(lines(), 12) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    // on the till's own connection
    QSqlDatabase till = nucleo().conexao().GetAdoConnection();
    EXPECT_EQ(db::scalar(till, QStringLiteral("show plan_cache_mode")).toString(), QStringLiteral("auto"));
    // the search: the statement that reads the product's reservation and
    // the cart's version
    const QVariant plans = db::scalar(till, QStringLiteral("select string_agg(generic_plans || '/' || custom_plans, ',') from "
                                                "pg_prepared_statements where statement like '%tbReservaPreVenda%' "
                                                "and statement like '%tbVersaoCarrinho%'"));
    ASSERT_FALSE(plans.isNull());
    const QStringList counts = plans.toString().split(QLatin1Char('/'));
    ASSERT_EQ(counts.size(), 2) << plans.toString().toStdString();
    // a few custom plans while the server learns the statement, then one
    // generic plan for every code
    EXPECT_LE(counts[1].toInt(), 5) << plans.toString().toStdString();
    EXPECT_GE(counts[0].toInt(), 1) << plans.toString().toStdString();
}

TEST_F(SaleScreenRulesTest, TheResetEmptiesTheCartAndACrashedCouponComesBack)
{
    key(QStringLiteral("123"));
    key(QStringLiteral("1234"));
    ASSERT_EQ(lines(), 2);
    // the second item was cancelled on the printer before the crash
    sql(QStringLiteral("update Orc2 set deletado = 1 where sessao = ? and item = 2"), {m_session});
    const QString lost = m_session;
    sql(QStringLiteral("update tbSessaoTerminal set Processo = ? where Sessao = ?"), {QStringLiteral("gone:999999999:1"), lost});

    // the next run takes the lines back and shows them
    m_rules.reset();
    m_session = worksessions::Register(db(), QStringLiteral("ECF"), QStringLiteral("01"), QStringLiteral("ECF"));
    TillSale fresh;
    m_sale = fresh;
    m_sale.operatorName = QStringLiteral("ANA");
    m_view = RecordedSaleView();
    m_rules = std::make_unique<SaleScreenRules>(nucleo(), *m_venda, *m_carts, *m_produto, *m_ecf, m_sale, m_view, QStringLiteral("01"),
                                                m_session);
    m_rules->RecoverInterruptedCoupon();
    EXPECT_EQ(lines(), 2);
    EXPECT_EQ(count(QStringLiteral("Orc2"), QStringLiteral("sessao = ?"), {lost}), 0);
    EXPECT_EQ(m_rules->status(), SaleScreenRules::OpenCouponText());
    ASSERT_EQ(m_view.lines().size(), 4);
    EXPECT_TRUE(m_view.lines().at(0).startsWith(QStringLiteral(" 001 - 000123 [ CAFE TORRADO")));
    EXPECT_EQ(m_view.lines().at(2), QString());
    EXPECT_TRUE(m_view.lines().at(3).startsWith(QStringLiteral("CANCELADO : ITEM  <002> 18% <001234> <QUEIJO MINAS")))
        << m_view.lines().at(3).toStdString();
    EXPECT_TRUE(m_view.lines().at(3).endsWith(QStringLiteral(">(-) = <40,00>"))) << m_view.lines().at(3).toStdString();
    // the cancelled item counts nothing
    EXPECT_EQ(m_view.label(SaleView::Label::TotalCupom), QStringLiteral("10,50"));
    EXPECT_TRUE(m_sale.couponOpen);

    // the reset: an empty cart, the next quantity 1, the nature of the
    // workstation's CFOP; a CFOP nobody registered is told once per sale, as
    // its payment starts, never by the resets
    m_sale.nextItemQuantity = Money::fromUnits(3);
    m_rules->LimpaOrcamento();
    EXPECT_EQ(lines(), 0);
    EXPECT_TRUE(m_view.lines().isEmpty());
    EXPECT_EQ(m_view.label(SaleView::Label::Qde), QStringLiteral("1X"));
    EXPECT_EQ(m_sale.nextItemQuantity, Money::fromUnits(1));
    EXPECT_FALSE(m_sale.couponOpen);
    EXPECT_EQ(m_rules->status(), SaleScreenRules::AvailableText());
    EXPECT_EQ(currentSale().WorkRecord.natureza, QStringLiteral("5102"));
    EXPECT_EQ(currentSale().WorkRecord.nomNatureza, value(QStringLiteral("select natureza from Natureza where CFOP = '5102'")).toString());
    setParameter(QStringLiteral("checkoutCFOP"), QStringLiteral("5999"));
    responder->clear();
    for (int i = 0; i < 2; ++i) {
        m_rules->LimpaOrcamento();
        EXPECT_EQ(currentSale().WorkRecord.natureza, QStringLiteral("5102"));
    }
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u'|').toStdString();
    key(QStringLiteral("123"));
    responder->clear();
    bool finaliseNow = false;
    EXPECT_TRUE(m_rules->PreparePayment(finaliseNow));
    EXPECT_EQ(responder->texts(), QStringList{SaleScreenRules::InvalidSaleCfopText(QStringLiteral("5999"))});
    EXPECT_EQ(currentSale().WorkRecord.natureza, QStringLiteral("5102"));
}

TEST_F(SaleScreenRulesTest, PendingPresalesOfTheTillNewestFirstWhateverTheirDates)
{
    const QDate today = QDate::currentDate();
    struct Doc {
        const char* number;
        int daysAgo;
        int status, cancelled, coupon;
        const char* till;
        const char* customer;
    };
    const Doc docs[] = {
        {"000010", 1, 1, 0, 0, "01", "000001"},   // yesterday's, still pending
        {"000011", 0, 1, 0, 0, "01", ""},         // no customer: the name typed at the attendance
        {"000012", 0, 1, 0, 0, "01", "000001"},
        {"000013", 0, 1, 1, 0, "01", "000001"},   // cancelled
        {"000014", 0, 1, 0, 1, "01", "000001"},   // issued
        {"000015", 0, 5, 0, 0, "01", "000001"},   // another status
        {"000016", 0, 1, 0, 0, "02", "000001"},   // another till
    };
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("000001")}, {QStringLiteral("Nomcli"), QStringLiteral("MARIA")}});
    for (const Doc& d : docs)
        insertRow(QStringLiteral("Notven"),
                  {{QStringLiteral("Numnfi"), QString::fromLatin1(d.number)}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                   {QStringLiteral("Dtanfi"), today.addDays(-d.daysAgo).startOfDay()}, {QStringLiteral("Status"), d.status},
                   {QStringLiteral("Cancelado"), d.cancelled}, {QStringLiteral("Cupom"), d.coupon},
                   {QStringLiteral("CodCaixa"), QString::fromLatin1(d.till)}, {QStringLiteral("Codcli"), QString::fromLatin1(d.customer)},
                   {QStringLiteral("InfAdicional1"), QStringLiteral("JOSE DA FEIRA")}, {QStringLiteral("Vlrnfi"), m(Money::fromUnits(30))}});
    insertRow(QStringLiteral("Notven3"), {{QStringLiteral("Numnfi"), QStringLiteral("000010")}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                          {QStringLiteral("Dtanfi"), today.addDays(-1).startOfDay()}, {QStringLiteral("Item"), 1},
                                          {QStringLiteral("Codope"), QStringLiteral("001")}, {QStringLiteral("Vlrpag"), m(Money::fromUnits(50))},
                                          {QStringLiteral("Troco"), m(Money::fromUnits(20))}, {QStringLiteral("QtdPrc"), 1}});

    PendingPresales list(db());
    PendingPresales::Filters f;
    f.store = QStringLiteral("01");
    f.registerCode = QStringLiteral("01");
    f.from = f.to = today;
    list.SetFilters(f);
    ASSERT_EQ(list.OpenDocuments(), 3);
    QStringList numbers;
    for (const QSqlRecord& r : list.documents())
        numbers << r.value(QStringLiteral("Numnfi")).toString().trimmed();
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("000012"), QStringLiteral("000011"), QStringLiteral("000010")}));
    EXPECT_EQ(list.documents().at(1).value(QStringLiteral("Nomcli")).toString(), QStringLiteral("JOSE DA FEIRA"));
    EXPECT_EQ(list.documents().at(0).value(QStringLiteral("Nomcli")).toString(), QStringLiteral("MARIA"));
    ASSERT_EQ(list.OpenPayments(QStringLiteral("000010"), today.addDays(-1).startOfDay()), 1);
    EXPECT_EQ(Money::fromDb(list.payments().first().value(QStringLiteral("vlrpag"))), Money::fromUnits(30));
    EXPECT_EQ(list.payments().first().value(QStringLiteral("descri")).toString(),
              value(QStringLiteral("select Descri from Operac where Codope = '001'")).toString());
    // without a till every till's notes are listed
    f.registerCode.clear();
    list.SetFilters(f);
    EXPECT_EQ(list.OpenDocuments(), 4);
}

// ---------------------------------------------------------------- the sale functions

namespace {

// The permission dialog of a test: the rights asked, granted or not.
struct Permissions {
    bool grant = true;
    QStringList asked;
    SaleScreenRules::AccessRequest request()
    {
        return [this](int, int, const QString& right) {
            asked << right;
            return grant;
        };
    }
};

} // namespace

class SaleFunctionsTest : public SaleScreenRulesTest {
protected:
    // A sale note of today written as the finalisation leaves it.
    void note(const QString& number, const QString& time, bool coupon = true, bool cancelled = false)
    {
        insertRow(QStringLiteral("Notven"),
                  {{QStringLiteral("Numnfi"), number}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                   {QStringLiteral("Dtanfi"), today().startOfDay()}, {QStringLiteral("Status"), 1},
                   {QStringLiteral("Cancelado"), cancelled ? 1 : 0}, {QStringLiteral("Cupom"), coupon ? 1 : 0},
                   {QStringLiteral("CodCaixa"), QStringLiteral("01")}, {QStringLiteral("Tipo_Nota"), QStringLiteral("E")},
                   {QStringLiteral("NumeroNF"), QStringLiteral("C") + number}, {QStringLiteral("Horven"), time},
                   {QStringLiteral("Vlrnfi"), m(Money::fromUnits(30))}});
    }
    bool cancelledNote(const QString& number)
    {
        return value(QStringLiteral("select Cancelado from Notven where Numnfi = ?"), {number}).toInt() == 1;
    }
    int auditRows(const QString& prefix)
    {
        return count(QStringLiteral("tbLogSystem"), QStringLiteral("Operacao LIKE ?"), {prefix + QStringLiteral("%")});
    }
    Permissions m_rights;
};

TEST_F(SaleFunctionsTest, TheFiscalModeGoesOffOnlyWithTheRightAndLeavesAnAuditRow)
{
    setParameter(QStringLiteral("controlaECF"), 1);
    m_ctx.settings.controlaECF = true;
    const QString caption = QStringLiteral("QUORVEL CAIXA - LOJA");
    m_rights.grant = false;
    EXPECT_FALSE(m_rules->ToggleFiscalMode(caption, QStringLiteral("LOJA"), m_rights.request()));
    EXPECT_EQ(m_rights.asked, QStringList{QStringLiteral("ECFCancelarCupomFiscal")});
    EXPECT_EQ(responder->lastText(), QStringLiteral("VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO!"));
    EXPECT_EQ(auditRows(QStringLiteral("Documento fiscal")), 0);

    m_rights.grant = true;
    m_sale.fiscalMode = m_sale.fiscalPrinterInUse = true;
    const std::optional<QString> off = m_rules->ToggleFiscalMode(caption, QStringLiteral("LOJA"), m_rights.request());
    ASSERT_TRUE(off);
    EXPECT_EQ(*off, QStringLiteral("## QUORVEL CAIXA - LOJA () ##"));
    EXPECT_FALSE(m_sale.fiscalMode);
    EXPECT_TRUE(m_ecf->printerSwitchedOff());
    EXPECT_EQ(auditRows(QStringLiteral("Documento fiscal desligado no Caixa:01")), 1);

    // back on needs no right, and is logged too
    m_rights.asked.clear();
    const std::optional<QString> on = m_rules->ToggleFiscalMode(*off, QStringLiteral("LOJA"), m_rights.request());
    ASSERT_TRUE(on);
    EXPECT_EQ(*on, QStringLiteral("QUORVEL CAIXA - LOJA ()"));
    EXPECT_TRUE(m_rights.asked.isEmpty());
    EXPECT_TRUE(m_sale.fiscalMode);
    EXPECT_EQ(auditRows(QStringLiteral("Documento fiscal religado")), 1);

    // without controlaECF the key does nothing
    setParameter(QStringLiteral("controlaECF"), 0);
    EXPECT_FALSE(m_rules->ToggleFiscalMode(caption, QStringLiteral("LOJA"), m_rights.request()));
}

TEST_F(SaleFunctionsTest, ACouponCancellationCancelsOnlyItsOwnDocument)
{
    // an earlier sale of the day, finished and issued on the printer
    note(QStringLiteral("000040"), QStringLiteral("09:00:00"));
    key(QStringLiteral("123"));
    m_ctx.couponOpen = true;
    m_sale.saleNumber = QStringLiteral("000041");   // not registered yet
    m_rights.grant = true;
    responder->yes();
    m_rules->CancelCurrentCoupon(m_rights.request());
    EXPECT_EQ(m_rights.asked, QStringList{QStringLiteral("ECFCancelarCupomFiscal")});
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(m_rules->status(), SaleScreenRules::AvailableText());
    EXPECT_FALSE(cancelledNote(QStringLiteral("000040")));

    // the coupon's own document, registered before the printer failed, goes with it
    note(QStringLiteral("000042"), QStringLiteral("10:00:00"));
    m_ctx.couponOpen = true;
    m_sale.saleNumber = QStringLiteral("000042");
    responder->yes();
    m_rules->CancelCurrentCoupon(m_rights.request());
    EXPECT_TRUE(cancelledNote(QStringLiteral("000042")));
    EXPECT_FALSE(cancelledNote(QStringLiteral("000040")));

    // refused or answered No: nothing
    note(QStringLiteral("000043"), QStringLiteral("11:00:00"));
    m_ctx.couponOpen = true;
    m_sale.saleNumber = QStringLiteral("000043");
    responder->no();
    m_rules->CancelCurrentCoupon(m_rights.request());
    m_rights.grant = false;
    m_rules->CancelCurrentCoupon(m_rights.request());
    EXPECT_FALSE(cancelledNote(QStringLiteral("000043")));
}

TEST_F(SaleFunctionsTest, TheLastNoteIsCancelledOnceWithItsReason)
{
    note(QStringLiteral("000050"), QStringLiteral("09:00:00"));
    note(QStringLiteral("000051"), QStringLiteral("10:00:00"));
    m_rights.grant = true;
    // the reason dialog closed: nothing changes
    m_rules->CancelLastNote(m_rights.request(), [] { return std::optional<QString>(); }, {});
    EXPECT_EQ(responder->lastText(), QStringLiteral("Operação Cancelada pelo Usuário"));
    EXPECT_FALSE(cancelledNote(QStringLiteral("000051")));

    m_rules->CancelLastNote(m_rights.request(), [] { return std::optional<QString>(QStringLiteral("CLIENTE DESISTIU")); }, {});
    EXPECT_TRUE(cancelledNote(QStringLiteral("000051")));
    EXPECT_FALSE(cancelledNote(QStringLiteral("000050")));
    EXPECT_EQ(value(QStringLiteral("select MOTIVCANCEL from Notven where Numnfi = '000051'")).toString(), QStringLiteral("CLIENTE DESISTIU"));
    EXPECT_EQ(responder->texts().contains(QStringLiteral("Venda Cancelada [000051]")), true);
    EXPECT_EQ(auditRows(QStringLiteral("Realizando operacao de Cancelamento de Nota de Venda-: 000051 Dt.: ")), 1);

    // the next run takes the note before it, never the cancelled one again
    m_rules->CancelLastNote(m_rights.request(), [] { return std::optional<QString>(QStringLiteral("ERRO")); }, {});
    EXPECT_TRUE(cancelledNote(QStringLiteral("000050")));
    EXPECT_EQ(value(QStringLiteral("select MOTIVCANCEL from Notven where Numnfi = '000051'")).toString(), QStringLiteral("CLIENTE DESISTIU"));
    EXPECT_EQ(auditRows(QStringLiteral("Realizando operacao de Cancelamento de Nota de Venda-: 000051")), 1);

    // without the right: "DIREITO DE ACESSO NEGADO"
    note(QStringLiteral("000052"), QStringLiteral("11:00:00"));
    m_rights.grant = false;
    m_rules->CancelLastNote(m_rights.request(), [] { return std::optional<QString>(QStringLiteral("X")); }, {});
    EXPECT_EQ(responder->lastText(), QStringLiteral("DIREITO DE ACESSO NEGADO"));
    EXPECT_FALSE(cancelledNote(QStringLiteral("000052")));
}

TEST_F(SaleFunctionsTest, AnItemIsCancelledOnceAndTheTotalFollows)
{
    key(QStringLiteral("123"));
    key(QStringLiteral("1234"));
    m_rules->ShowTotals();
    EXPECT_EQ(m_rules->CheckItemToCancel(QStringLiteral("0")), SaleScreenRules::ItemCheck::Closed);
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(m_rules->CheckItemToCancel(QStringLiteral("x")), SaleScreenRules::ItemCheck::NotNumber);
    EXPECT_EQ(m_rules->CheckItemToCancel(QStringLiteral("7")), SaleScreenRules::ItemCheck::Missing);
    EXPECT_EQ(responder->lastText(), QStringLiteral("Item Inexistente no Cupom.\r\nFavor Verificar o Número Digitado."));
    ASSERT_EQ(m_rules->CheckItemToCancel(QStringLiteral("1")), SaleScreenRules::ItemCheck::Cancel);
    ASSERT_TRUE(m_rules->CancelSaleItem(1));
    EXPECT_EQ(m_view.label(SaleView::Label::TotalCupom), QStringLiteral("40,00"));
    EXPECT_EQ(m_view.label(SaleView::Label::Itens), QStringLiteral("1"));
    EXPECT_EQ(m_view.lines().last().toStdString(), "CANCELADO: ITEM  001> 18% <000123><CAFE TORRADO > (-) = <10,50>");
    EXPECT_EQ(m_rules->CheckItemToCancel(QStringLiteral("1")), SaleScreenRules::ItemCheck::AlreadyCancelled);
    EXPECT_FALSE(m_rules->CancelSaleItem(1));
}

TEST_F(SaleFunctionsTest, TheCouponDiscountIsCheckedSpreadAndLogged)
{
    setParameter(QStringLiteral("GeralPermitirDescontoAPartirDe"), m(Money::fromUnits(5)));
    setParameter(QStringLiteral("GeralDescontoCalculo"), 0);
    key(QStringLiteral("123"));
    m_rules->ShowTotals();
    // 10,50 is above 5,00: allowed
    EXPECT_TRUE(m_rules->CouponDiscountAllowed()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    m_venda->AppendSessionPayment(QStringLiteral("01"), m_session, QStringLiteral("001"), QString(), QString(), QString(), QString(),
                                  QString(), Money::fromCents(1050), Money(), Money(), 1, 0, 0, QDateTime());
    m_rules->ApplyCouponDiscount(Money::fromCents(50), Money());
    m_rules->ShowCouponDiscount();
    EXPECT_EQ(m_view.label(SaleView::Label::TotalCupom), QStringLiteral("10,00"));
    EXPECT_EQ(auditRows(QStringLiteral("Desconto/Acrescimo concedido - Desconto:0,50;Acrescimo:0,00;Terminal:01;Sessão")), 1);
    // the payment entered before must be entered again
    EXPECT_EQ(m_venda->SumTemporaryPayments(QStringLiteral("01"), m_session), Money());
    // a second discount on the same coupon is refused
    EXPECT_FALSE(m_rules->CouponDiscountAllowed());
    EXPECT_TRUE(responder->lastText().contains(QStringLiteral("VOCÊ NÃO PODE CONCEDER DESCONTO NOVAMENTE NESTE CUPOM.")));
    // a pre-sale till without permiteDescontoCaixaPrevenda
    m_rules->LimpaOrcamento();
    setParameter(QStringLiteral("modoCaixa"), 1);
    m_sale.lineSettings.reset();
    EXPECT_FALSE(m_rules->CouponDiscountAllowed());
    EXPECT_TRUE(responder->lastText().contains(QStringLiteral("VOCÊ NÃO PODE CONCEDER DESCONTO EM UMA PREVENDA.")));
}

TEST_F(SaleFunctionsTest, AReturnBecomesAStatusSixDocumentOnlyWhenItIsOne)
{
    m_rights.grant = true;
    setParameter(QStringLiteral("pedirComfirmacaoImprimir"), 0);
    sql(QStringLiteral("delete from Natureza where CFOP = 'DEV'"));
    // no salesperson named
    EXPECT_TRUE(m_rules->RegisterReturn(m_rights.request(), {}).isEmpty());
    EXPECT_EQ(responder->lastText(), QStringLiteral("PARA ESTA OPERAÇÃO É OBRIGATÓRIO INFORMAR O CÓDIGO DO RESPONSÁVEL"));
    m_view.setLabel(SaleView::Label::Vendedor, QStringLiteral("VENDEDOR: 00001-ANA"));
    // a sold item: an exchange, not a return
    key(QStringLiteral("123"));
    m_rules->ShowTotals();
    responder->yes();
    EXPECT_TRUE(m_rules->RegisterReturn(m_rights.request(), {}).isEmpty());
    EXPECT_EQ(responder->lastText(), QStringLiteral("ESTA OPERAÇÃO DEVE SER REGISTRADA COMO TROCA"));
    m_rules->LimpaOrcamento();
    m_view.setLabel(SaleView::Label::Vendedor, QStringLiteral("VENDEDOR: 00001-ANA"));
    key(QStringLiteral("123"), QStringLiteral("E"));
    m_rules->ShowTotals();
    responder->yes();
    EXPECT_TRUE(m_rules->RegisterReturn(m_rights.request(), {}).isEmpty());
    EXPECT_EQ(responder->lastText(), QStringLiteral("NÃO EXISTE NATUREZA DEVOLUÇÃO CADASTRADA"));

    insertRow(QStringLiteral("Natureza"), {{QStringLiteral("CFOP"), QStringLiteral("DEV")}, {QStringLiteral("natureza"), QStringLiteral("DEVOLUCAO")},
                                           {QStringLiteral("TIPO"), QStringLiteral("E")}, {QStringLiteral("BAIXAESTOQ"), 1}});
    // No keeps the cart
    responder->no();
    EXPECT_TRUE(m_rules->RegisterReturn(m_rights.request(), {}).isEmpty());
    EXPECT_EQ(lines(), 1);
    responder->yes();
    const QString number = m_rules->RegisterReturn(m_rights.request(), {});
    ASSERT_FALSE(number.isEmpty()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven where Numnfi = ? and Status = 6 and Cupom = 1"), {number}).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Iteven where Numnfi = ? and Status = 6"), {number}).toInt(), 1);
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(m_sale.documentStatus, 1);
}

// The return of a coffee bought on the customer's sale 000041, whose two
// instalments of 30,00 are still open: the credit of 10,50 goes with the
// return, and a credit that cannot be written takes the return back with
// it (no document, the stock and the instalments as they were, the cart
// kept), its message shown.
TEST_F(SaleFunctionsTest, AReturnAndTheCreditOfTheReturnedSaleStandOrFallTogether)
{
    m_rights.grant = true;
    setParameter(QStringLiteral("pedirComfirmacaoImprimir"), 0);
    insertRow(QStringLiteral("tbContas00"), {{QStringLiteral("idxcr0"), 1}, {QStringLiteral("Numtit"), QStringLiteral("T1")},
                                             {QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("Codcli"), QStringLiteral("0000000007")},
                                             {QStringLiteral("NumLote"), QStringLiteral("000041")}, {QStringLiteral("dtEmissao"), today().startOfDay()}});
    for (int parcel = 1; parcel <= 2; ++parcel)
        insertRow(QStringLiteral("tbContas01"), {{QStringLiteral("idxcr1"), parcel}, {QStringLiteral("idxcr0"), 1}, {QStringLiteral("Numtit"), QStringLiteral("T1")},
                                                 {QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("NumParc"), QString::number(parcel)},
                                                 {QStringLiteral("Valor"), m(Money::fromUnits(30))}, {QStringLiteral("Saldo"), m(Money::fromUnits(30))},
                                                 {QStringLiteral("Status"), 0}});
    const auto instalment = [&](int parcel) {
        return Money::fromDb(value(QStringLiteral("select Valor from tbContas01 where idxcr1 = ?"), {parcel}));
    };
    const auto stock = [&] { return Money::fromDb(value(QStringLiteral("select Atual from Estoq where Codprd = '000123'"))); };
    const auto returnRows = [&](const QString& table) {
        return value(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where Status = 6")).toInt();
    };
    // the returned goods as the sale's item list hands them to the till
    const auto handTheReturn = [&] {
        m_view.setLabel(SaleView::Label::Vendedor, QStringLiteral("VENDEDOR: 00001-ANA"));
        TillReturnedItems(*m_rules, {}).SetReturnedDocument(QStringLiteral("0000000007"), QStringLiteral("000041"),
                                                             today().toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("01"));
        key(QStringLiteral("123"), QStringLiteral("E"));
        m_rules->ShowTotals();
    };
    handTheReturn();
    if (db::Dialect::of(db()).isPostgres()) {
        sql(QStringLiteral("create function refuse_credit() returns trigger language plpgsql as $$ begin raise exception 'sem credito'; end $$"));
        sql(QStringLiteral("create trigger refuse_credit before update on tbContas01 for each row execute function refuse_credit()"));
    } else {
        sql(QStringLiteral("create trigger refuse_credit before update on tbContas01 begin select raise(abort, 'sem credito'); end"));
    }
    const Money stockBefore = stock();
    responder->yes();
    EXPECT_TRUE(m_rules->RegisterReturn(m_rights.request(), {}).isEmpty());
    EXPECT_TRUE(responder->lastText().startsWith(TillCart::RegistrationErrorText(QString()).section(QStringLiteral("ERRO: "), 0, 0)))
        << responder->lastText().toStdString();
    EXPECT_EQ(returnRows(QStringLiteral("Notven")), 0);
    EXPECT_EQ(returnRows(QStringLiteral("Iteven")), 0);
    EXPECT_EQ(stock(), stockBefore);
    EXPECT_EQ(instalment(1), Money::fromUnits(30));
    EXPECT_EQ(instalment(2), Money::fromUnits(30));
    EXPECT_EQ(count(QStringLiteral("tbLogSystem"), QStringLiteral("Operacao LIKE 'Registro de Devolução%'")), 0);
    // the till stays on the sale as it was
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(m_sale.documentStatus, 1);
    EXPECT_TRUE(currentSale().WorkRecord.natureza.isEmpty());

    sql(QStringLiteral("drop trigger refuse_credit") + (db::Dialect::of(db()).isPostgres() ? QStringLiteral(" on tbContas01") : QString()));
    responder->yes();
    const QString number = m_rules->RegisterReturn(m_rights.request(), {});
    ASSERT_FALSE(number.isEmpty()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven where Numnfi = ? and Status = 6 and Cupom = 1"), {number}).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Iteven where Numnfi = ? and Status = 6"), {number}).toInt(), 1);
    EXPECT_EQ(instalment(1), Money::fromCents(2475));
    EXPECT_EQ(instalment(2), Money::fromCents(2475));
    EXPECT_EQ(count(QStringLiteral("tbLogSystem"), QStringLiteral("Operacao LIKE ?"), {QStringLiteral("Registro de Devolução - Nota:") + number + QStringLiteral("%")}), 1);
    EXPECT_EQ(lines(), 0);
}

TEST_F(SaleFunctionsTest, AnExchangeThatCoversTheSaleGoesStraightToTheFinalisation)
{
    setParameter(QStringLiteral("ObrigarSaidaTroca"), 1);
    setParameter(QStringLiteral("GeralAbaterDevolucaoCaixa"), 1);
    bool finaliseNow = true;
    // a positive total opens the payment form
    key(QStringLiteral("123"));
    m_rules->ShowTotals();
    EXPECT_TRUE(m_rules->PreparePayment(finaliseNow));
    EXPECT_FALSE(finaliseNow);
    // only returned goods: a sold item must come with them
    m_rules->LimpaOrcamento();
    key(QStringLiteral("123"), QStringLiteral("E"));
    m_rules->ShowTotals();
    EXPECT_FALSE(m_rules->PreparePayment(finaliseNow));
    EXPECT_FALSE(finaliseNow);
    EXPECT_EQ(responder->lastText(), QStringLiteral("VOCÊ PRECISA ADICIONAR ITENS DE SAÍDA PARA REALIZAR TROCA!"));
    // the returned coffee pays for the sold one and the rest leaves the cash
    key(QStringLiteral("123"));
    key(QStringLiteral("123"), QStringLiteral("E"));
    m_rules->ShowTotals();
    ASSERT_TRUE(m_view.label(SaleView::Label::TotalCupom).startsWith(QLatin1Char('-')))
        << m_view.label(SaleView::Label::TotalCupom).toStdString();
    m_sale.saleNumber = QStringLiteral("000077");
    EXPECT_FALSE(m_rules->PreparePayment(finaliseNow));
    EXPECT_TRUE(finaliseNow);
    EXPECT_TRUE(m_sale.paymentStepStarted);
    EXPECT_EQ(count(QStringLiteral("tbMovCaixaLoja"), QStringLiteral("Tipmov = 'S' and Observacao = ?"),
                    {QStringLiteral("Devolução de Produtos - Nota:000077")}),
              1);
}
