// The stock tools, production orders, requisitions and manifest totals on
// each engine: the listing's selections, the balance rebuild through the
// stock module, the price readjustment and its price log, the acquisition
// price calculator, the kit explosion with its shortage check and the
// order's confirmation and reversal into stock.

#include "backoffice/stock/ProductionOrders.h"
#include "backoffice/stock/StockDocuments.h"
#include "backoffice/stock/StockTools.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "schema/procedures/Procedures.h"
#include "core/Money.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

Money units(qint64 n) { return Money::fromUnits(n); }
// For amounts with decimals, such as 10.6893. The parse result is dereferenced unchecked, so the
// text must be a valid number.
Money dec(const char* text) { return *Money::parseSql(QString::fromLatin1(text)); }
QVariant m(qint64 n) { return Money::fromUnits(n).toDb(); }

} // namespace

// The percentages for ICMS, profit, freight, financial cost and credits are inputs; Calculate
// derives the amounts from them. The same object is used throughout, so each step inherits the
// inputs that are not reset.
TEST(AcquisitionPriceCalculator, Vectors)
{
    AcquisitionPrice a;
    a.salePrice = units(100);
    a.icms = units(18);
    a.profit = units(20);
    a.Calculate();
    EXPECT_EQ(a.icmsValue, units(18));
    EXPECT_EQ(a.profitValue, units(20));
    // 18% and 20% of the sale price of 100 are taken off: 100 - 18 - 20 = 62.
    EXPECT_EQ(a.acquisition, units(62));
    EXPECT_EQ(a.inventory, units(62));
    a.icmsCredit = units(18);
    a.Calculate();
    // The credit is a share of the purchase price being sought, so 62 is divided by what the
    // credit leaves: 62 / 0.82 = 75.6098. The credit's value is 18% of that, 13.6098, and the
    // difference is 62 again.
    EXPECT_EQ(a.purchase, dec("75.6098"));
    // The value keeps four decimals; rounding to two happens in the format alone.
    EXPECT_EQ(a.purchase.format(u"####,###,##0.00"), u"75,61"_s);
    EXPECT_EQ(a.icmsCreditValue, dec("13.6098"));
    EXPECT_EQ(a.icmsCreditValue.format(u"####,###,##0.00"), u"13,61"_s);
    // freight and financial cost over the acquisition price
    a.icmsCredit = Money();
    a.freight = units(10);
    a.financialCost = units(5);
    a.Calculate();
    // 10% of 62 is 6.20 and 5% is 3.10; the inventory price is what remains, 62 - 6.20 - 3.10 =
    // 52.70.
    EXPECT_EQ(a.freightValue, dec("6.20"));
    EXPECT_EQ(a.financialValue, dec("3.10"));
    EXPECT_EQ(a.inventory, dec("52.70"));
    // credits adding up to 100 leave no purchase price
    a.incentive = units(50);
    a.icmsCredit = units(30);
    a.icmsAdvance = units(20);
    a.Calculate();
    EXPECT_FALSE(a.purchaseDefined);
    EXPECT_EQ(a.purchase, Money());
}

// Translates the options of the stock listing into the values handed to its routine: a type, a
// number, a date and the title. The day is passed in, so the expected dates are fixed: 30 days
// before 31 March 2025 is 1 March 2025.
TEST(StockListingSelections, ParameterTable)
{
    using stocklisting::Options;
    const QDate today(2025, 3, 31);
    struct Case {
        const char* name;
        Options o;
        // "zerado" has more than one use: with "below" it carries the quantity limit, here 5.
        int tipo, zerado;
        QDate date;
        const char* title;
    };
    // Starts from default options and applies the given change, so each table row shows just what
    // it sets.
    auto with = [](auto f) { Options o; f(o); return o; };
    // The date for selections that do not depend on one.
    const QDate none(1900, 1, 1);
    const std::vector<Case> cases = {
        {"none", Options(), 0, 1, none, "PRODUTOS COM SALDO EM ESTOQUE"},
        {"zeroed", with([](Options& o) { o.zeroed = true; }), 1, -9999, none, "PRODUTOS EM ESTOQUE"},
        {"missing", with([](Options& o) { o.missing = true; o.missingDays = 30; }), 3, 1, today.addDays(-30),
         "PRODUTOS FALTANDO EM ESTOQUE - A MAIS DE 30 DIAS"},
        {"stopped", with([](Options& o) { o.stopped = true; o.stoppedDays = 30; }), 2, 1, today.addDays(-30),
         "PRODUTOS PARADOS EM ESTOQUE - A MAIS DE 30 DIAS"},
        {"negatives", with([](Options& o) { o.negatives = true; }), 4, 0, none, "PRODUTOS NEGATIVOS EM ESTOQUE"},
        {"below", with([](Options& o) { o.below = true; o.belowQuantity = 5; }), 6, 5, none, "PRODUTOS EM ESTOQUE - ABAIXO DE 5"},
        {"date", with([](Options& o) { o.byDate = true; o.date = QDate(2025, 3, 1); }), 7, 0, QDate(2025, 3, 1),
         "PRODUTOS EM ESTOQUE - DIA 01/03/2025"},
        {"minimum", with([](Options& o) { o.minimum = true; }), 8, 1, none, "PRODUTOS EM ESTOQUE - ABAIXO DO MÍNIMO "},
        {"maximum", with([](Options& o) { o.maximum = true; }), 9, 1, none, "PRODUTOS EM ESTOQUE - ACIMA DO MÁXIMO "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = stocklisting::Select(c.o, today);
        EXPECT_EQ(s.tipo, c.tipo);
        EXPECT_EQ(s.zerado, c.zerado);
        EXPECT_EQ(s.date, c.date);
        EXPECT_EQ(s.title, QString::fromUtf8(c.title));
    }
    // the date field takes only days before today
    EXPECT_EQ(stocklisting::CheckDate(u"31/03/2025"_s, today),
              u"Data Informada Acima do Limite Permitido para este Campo é: 30/03/2025\r\nPor favor informe uma data dentro deste limite."_s);
    EXPECT_EQ(stocklisting::CheckDate(u"30/02/2025"_s, today), u"Data inválida. Por favor informe uma data dentro deste limite."_s);
    EXPECT_TRUE(stocklisting::CheckDate(u"30/03/2025"_s, today).isEmpty());
    // mode 1 shows quantities without money, mode 2 money too, mode 3 neither
    Options plain;
    EXPECT_FALSE(stocklisting::LayoutColumns(1, plain).money);
    EXPECT_TRUE(stocklisting::LayoutColumns(2, plain).money);
    EXPECT_FALSE(stocklisting::LayoutColumns(3, plain).quantities);
    Options minimum;
    minimum.minimum = true;
    // Asking for products below the minimum brings in the minimum column and leaves out the
    // maximum.
    EXPECT_TRUE(stocklisting::LayoutColumns(1, minimum).minMax);
    EXPECT_TRUE(stocklisting::LayoutColumns(1, minimum).minimum);
    EXPECT_FALSE(stocklisting::LayoutColumns(1, minimum).maximum);
}

// Master data shared by the tools and the production tests. The two parameters assign the stores:
// production takes components from 02 and puts the finished product into 01.
class StockTools : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        schema::procedures::installCaller();
        setParameter(u"idEstoqueAcabado"_s, u"01"_s);
        setParameter(u"idEstoqueprocesso"_s, u"02"_s);
        for (const char* c : {"0001", "0002"})
            insertRow(u"Empresas"_s, {{u"Codemp"_s, QString::fromLatin1(c)}, {u"Razsoc"_s, u"LOJA "_s + QString::fromLatin1(c)}});
        insertRow(u"Fornecedor"_s, {{u"Codforn"_s, u"F1"_s}, {u"Razsoc"_s, u"FABRICA"_s}});
        insertRow(u"Marcas"_s, {{u"Codmar"_s, u"01"_s}, {u"Descri"_s, u"ACME"_s}, {u"Codforn"_s, u"F1"_s}});
        insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"01"_s}, {u"Desgrp"_s, u"SETOR"_s}});
        insertRow(u"Segmento"_s, {{u"Codseg"_s, u"01"_s}, {u"Nomseg"_s, u"DEPTO"_s}});
    }
    // One code serves as line, model, product and barcode, which makes the joins simple to follow.
    // With reference R and brand ACME the full description of CANETA is "CANETA R ACME". Cost and
    // price are put on the product row; stock() sets them separately for a store.
    void product(const QString& code, const QString& name, Money cost, Money price)
    {
        insertRow(u"Linhas"_s, {{u"Codlin"_s, code}, {u"Nomlin"_s, name}, {u"Reffab"_s, u"R"_s}, {u"Und"_s, u"UN"_s}, {u"Codmar"_s, u"01"_s},
                                {u"Codgrp"_s, u"01"_s}, {u"Codseg"_s, u"01"_s}});
        insertRow(u"Modelo"_s, {{u"Codmod"_s, code}, {u"Codlin"_s, code}, {u"Reffab"_s, u"R"_s}});
        insertRow(u"Prodto"_s, {{u"Codprd"_s, code}, {u"Cod_Produto"_s, code}, {u"Codlin"_s, code}, {u"CodMod"_s, code},
                                {u"PrecoCompra"_s, cost.toDb()}, {u"PrecoVenda"_s, price.toDb()}});
    }
    // Both sale prices start equal, so a readjustment that misses the second one is noticed.
    void stock(const QString& store, const QString& code, Money atual, Money cost, Money price)
    {
        insertRow(u"Estoq"_s, {{u"Codloj"_s, store}, {u"Codprd"_s, code}, {u"Cod_Produto"_s, code}, {u"Codlin"_s, code},
                               {u"Atual"_s, atual.toDb()}, {u"PrecoCompra"_s, cost.toDb()}, {u"PrecoVenda"_s, price.toDb()},
                               {u"PrecoVenda2"_s, price.toDb()}});
    }
    // Reads the balance from the table on every call, so the tests see what was really stored.
    Money atual(const QString& store, const QString& code)
    {
        return Money::fromDb(value(u"SELECT Atual FROM Estoq WHERE Codloj = ? AND Codprd = ?"_s, {store, code}));
    }
    int count(const QString& sqlText, const QVariantList& params = {}) { return value(sqlText, params).toInt(); }
};

// Preview calculates and lists; Apply writes the listed prices to the stock row and the product
// row and logs each product. Store 02 holds the same product at the same price and serves as the
// control.
TEST_F(StockTools, ReadjustmentRaisesByPercentAndLogsEachProduct)
{
    product(u"000001"_s, u"CANETA"_s, units(5), dec("9.99"));
    product(u"000002"_s, u"LAPIS"_s, units(2), dec("9.99"));
    product(u"000003"_s, u"*VELHO"_s, units(2), dec("9.99"));
    stock(u"01"_s, u"000001"_s, units(1), units(5), dec("9.99"));
    stock(u"01"_s, u"000002"_s, units(1), units(2), dec("9.99"));
    stock(u"01"_s, u"000003"_s, units(1), units(2), dec("9.99"));
    stock(u"02"_s, u"000001"_s, units(1), units(5), dec("9.99"));
    PriceReadjustment r(nucleo(), 0);
    ASSERT_EQ(r.Preview({}, PriceReadjustment::Form::Percent, PriceReadjustment::Direction::Up, units(7)), 2);   // the inactive line is never listed
    // 9.99 x 1.07 = 10.6893; the price is kept to four decimals and not rounded to cents.
    EXPECT_EQ(Money::fromDb(r.rows().first().value(u"NovoPreco"_s)), dec("10.6893"));
    EXPECT_EQ(r.rows().first().value(u"Produto"_s).toString(), u"CANETA R ACME"_s);
    EXPECT_EQ(r.Apply(u"ANA"_s), 2);
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoVenda FROM Estoq WHERE Codloj = '01' AND Codprd = '000001'"_s)), dec("10.6893"));
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoVenda2 FROM Estoq WHERE Codloj = '01' AND Codprd = '000002'"_s)), dec("10.6893"));
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoVenda FROM Prodto WHERE Codprd = '000001'"_s)), dec("10.6893"));
    // (10.6893 - 5) / 5 = 113.786 percent over the cost.
    EXPECT_EQ(Money::fromDb(value(u"SELECT Margem FROM Estoq WHERE Codloj = '01' AND Codprd = '000001'"_s)), dec("113.786"));
    // the other store keeps its price
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoVenda FROM Estoq WHERE Codloj = '02'"_s)), dec("9.99"));
    // One log row for each product that was repriced, CANETA and LAPIS.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbProdutoPrecoAlterado"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbProdutoPrecoAlterado WHERE idLoja = '01' AND CodBarra = '000001' AND Responsavel = 'ANA'"_s), 1);
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoVendaAnterior FROM tbProdutoPrecoAlterado WHERE CodBarra = '000002'"_s)), dec("9.99"));
    // a second run needs a new preview
    EXPECT_FALSE(r.canApply());
    EXPECT_EQ(r.Apply(u"ANA"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbProdutoPrecoAlterado"_s), 2);
}

// Goes from the price formula to the refusals of a run. The products stay at 10 up to the last
// part, because each refused run must leave all prices as they were.
TEST_F(StockTools, ReadjustmentMethodsAndZeroCostRefusal)
{
    using R = PriceReadjustment;
    EXPECT_EQ(R::NewPrice(units(100), R::Form::Percent, R::Direction::Down, units(10)), units(90));
    // With a percentage, Fixed gives the same result as Down; with an amount, the value itself is
    // the new price.
    EXPECT_EQ(R::NewPrice(units(100), R::Form::Percent, R::Direction::Fixed, units(10)), units(90));
    EXPECT_EQ(R::NewPrice(units(100), R::Form::Amount, R::Direction::Up, units(10)), units(110));
    EXPECT_EQ(R::NewPrice(units(100), R::Form::Amount, R::Direction::Fixed, dec("19.90")), dec("19.90"));
    product(u"000001"_s, u"CANETA"_s, units(5), units(10));
    // The zero cost is the reason for the refusal below, as the margin is a percentage of the
    // cost.
    product(u"000002"_s, u"LAPIS"_s, Money(), units(10));
    stock(u"01"_s, u"000001"_s, units(1), units(5), units(10));
    stock(u"01"_s, u"000002"_s, units(1), Money(), units(10));
    R r(nucleo(), 0);
    ASSERT_EQ(r.Preview({}, R::Form::Amount, R::Direction::Fixed, dec("19.90")), 2);
    // CANETA alone could be repriced, but LAPIS stops the run for both.
    EXPECT_THROW(r.Apply(u"ANA"_s), std::runtime_error);
    // nothing was written
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Estoq WHERE PrecoVenda = ?"_s, {units(10).toDb()}), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbProdutoPrecoAlterado"_s), 0);
    // the filter by description narrows the preview
    R::Filter f;
    f.description = u"CAN"_s;
    EXPECT_EQ(r.Preview(f, R::Form::Amount, R::Direction::Fixed, dec("19.90")), 1);
    // more than the whole price off is refused at the preview, and a new
    // price below zero at the run, naming the product
    EXPECT_THROW(r.Preview(f, R::Form::Percent, R::Direction::Down, dec("100.01")), std::invalid_argument);
    EXPECT_FALSE(r.canApply());
    // Exactly 100 percent is the limit and gives a price of 0.
    EXPECT_EQ(r.Preview(f, R::Form::Percent, R::Direction::Down, units(100)), 1);
    // Whether an amount is too large depends on the product's price, so the preview accepts it: 10
    // - 15 = -5 is found out by Apply.
    ASSERT_EQ(r.Preview(f, R::Form::Amount, R::Direction::Down, units(15)), 1);
    // Written as try and catch because the text of the error is checked as well: it must name the
    // product.
    try {
        r.Apply(u"ANA"_s);
        ADD_FAILURE() << "a price below zero was written";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("000001"), std::string::npos) << e.what();
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Estoq WHERE PrecoVenda = ?"_s, {units(10).toDb()}), 2);
    // a product whose cost is in the store's row alone, as the register
    // leaves it, is readjusted: the store's margin from the store's cost,
    // none on the product row
    product(u"000003"_s, u"BORRACHA"_s, units(4), units(8));
    stock(u"01"_s, u"000003"_s, units(1), units(4), units(8));
    // The cost is removed from the product row, while a margin of 100 is left there to see whether
    // it survives.
    sql(u"UPDATE Prodto SET PrecoCompra = NULL, Margem = ? WHERE Codprd = '000003'"_s, {units(100).toDb()});
    // The filter also keeps LAPIS, with its zero cost, out of this run.
    f.description = u"BOR"_s;
    ASSERT_EQ(r.Preview(f, R::Form::Amount, R::Direction::Fixed, units(10)), 1);
    EXPECT_EQ(r.Apply(u"ANA"_s), 1);
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoVenda FROM Prodto WHERE Codprd = '000003'"_s)), units(10));
    // Without a cost on the product row the old margin of 100 would no longer fit the new price,
    // so it becomes null.
    EXPECT_TRUE(value(u"SELECT Margem FROM Prodto WHERE Codprd = '000003'"_s).isNull());
    // From the store's own cost: (10 - 4) / 4 = 150 percent.
    EXPECT_EQ(Money::fromDb(value(u"SELECT Margem FROM Estoq WHERE Codloj = '01' AND Codprd = '000003'"_s)), units(150));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbProdutoPrecoAlterado WHERE CodBarra = '000003'"_s), 1);
}

// Rebuilds a balance from an inventory snapshot and the documents after it: 10 counted + 5 bought
// - 2 sold = 13.
TEST_F(StockTools, RebuildFromSnapshotReplaysPurchaseAndSale)
{
    const QDate day(2025, 3, 10);
    product(u"A"_s, u"PRODUTO A"_s, units(1), units(2));
    // 99 is deliberately off. A rebuild that started from the current balance instead of the
    // snapshot could not arrive at 13.
    stock(u"01"_s, u"A"_s, units(99), units(1), units(2));
    insertRow(u"tbInventarioEstoque"_s, {{u"codloj"_s, u"01"_s}, {u"codprd"_s, u"A"_s}, {u"data"_s, day.startOfDay()},
                                         {u"qtd"_s, m(10)}});
    // Writes a document as header and item with the same number, store, date and status. It is
    // dated the day after the snapshot, so its quantity is not yet contained in the count.
    auto doc = [&](const QString& number, int status, const QString& entsai, qint64 q, int hour) {
        const QDateTime moved(day.addDays(1), QTime(hour, 0));
        insertRow(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, day.addDays(1).startOfDay()}, {u"Status"_s, status},
                                {u"Codcli"_s, u"X"_s}, {u"Cupom"_s, 1}, {u"Cancelado"_s, 0}, {u"DataMov"_s, moved},
                                {u"Horven"_s, moved.time().toString(u"HH:mm"_s)}, {u"TROCA"_s, 0}, {u"idEstoque"_s, u"0001"_s}});
        insertRow(u"Iteven"_s, {{u"Numnfi"_s, number}, {u"Codloj"_s, u"01"_s}, {u"DTASAI"_s, day.addDays(1).startOfDay()}, {u"Status"_s, status},
                                {u"Codcli"_s, u"X"_s}, {u"ITENS"_s, m(1)}, {u"Codprd"_s, u"A"_s}, {u"codigopadrao"_s, u"A"_s},
                                {u"Quanti"_s, m(q)}, {u"entsai"_s, entsai}, {u"Desprd"_s, u"ITEM A"_s}});
    };
    doc(u"000001"_s, 3, u"E"_s, 5, 10);   // a purchase of 5
    doc(u"000002"_s, 1, u"S"_s, 2, 11);   // a sale of 2
    TdtmEstoque e(nucleo());
    EXPECT_TRUE(e.HasCompanies());
    EXPECT_EQ(e.ReprocessStock(u"01"_s, u"Marlune"_s, day, day.addDays(1), u"ANA"_s), 1);
    EXPECT_EQ(atual(u"01"_s, u"A"_s), units(13));
    // The replay leaves one history row for the purchase and one for the sale.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMovEstoq WHERE Codemp = '0001'"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao = ?"_s,
                    {u"Reprocessando Movimentação de Estoque - dtInicial: 10/03/2025 dtFinal: 11/03/2025 Lj: 01"_s}),
              1);
}

// Runs three of the selections against real rows with stock 0, 5 and -1, to show that the values
// from the table test have the intended effect in the routine.
TEST_F(StockTools, ListingSelectionsReachTheRoutine)
{
    product(u"A"_s, u"ZERO"_s, units(1), units(2));
    product(u"B"_s, u"CINCO"_s, units(1), units(2));
    product(u"C"_s, u"NEGATIVO"_s, units(1), units(2));
    stock(u"01"_s, u"A"_s, Money(), units(1), units(2));
    stock(u"01"_s, u"B"_s, units(5), units(1), units(2));
    stock(u"01"_s, u"C"_s, -units(1), units(1), units(2));
    const QDate today = QDate::currentDate();
    // The codes are sorted because the test is about which products are listed, not in what order.
    auto codes = [&](const stocklisting::Options& o) {
        QStringList out;
        stocklisting::Filters f;
        f.companyCode = u"0001"_s;
        for (const QSqlRecord& r : stocklisting::Open(nucleo(), f, stocklisting::Select(o, today)))
            out << r.value(u"CODPRD"_s).toString();
        out.sort();
        return out;
    };
    // Without options the products with a balance above zero are listed, here just B.
    EXPECT_EQ(codes({}), QStringList{u"B"_s});
    stocklisting::Options all;
    all.zeroed = true;
    // The option for zeroed products brings in the negative one as well.
    EXPECT_EQ(codes(all), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    stocklisting::Options negatives;
    negatives.negatives = true;
    EXPECT_EQ(codes(negatives), QStringList{u"C"_s});
}

// Adds a kit to the shared data: one CESTA takes one CAIXA and two FITA. Each kit costs 2 + 2 x
// 0.50 = 3 and sells for 3 + 2 x 1 = 5. Store 02 holds 10 of each component and store 01 one
// finished CESTA.
class Production : public StockTools {
protected:
    void SetUp() override
    {
        // The base setup goes first, since the products below refer to its brand, group and
        // segment.
        StockTools::SetUp();
        product(u"000010"_s, u"CESTA"_s, units(0), units(0));
        product(u"000011"_s, u"CAIXA"_s, units(2), units(3));
        product(u"000012"_s, u"FITA"_s, dec("0.50"), units(1));
        stock(u"02"_s, u"000011"_s, units(10), units(2), units(3));
        stock(u"02"_s, u"000012"_s, units(10), dec("0.50"), units(1));
        stock(u"01"_s, u"000010"_s, units(1), units(0), units(0));
        insertRow(u"LinhasKit"_s, {{u"idProduto"_s, u"000010"_s}, {u"idInsumo"_s, u"000011"_s}, {u"quantidade"_s, m(1)}});
        insertRow(u"LinhasKit"_s, {{u"idProduto"_s, u"000010"_s}, {u"idInsumo"_s, u"000012"_s}, {u"quantidade"_s, m(2)}});
    }
};

// Takes an order for 3 kits through its whole life: explode, save, confirm, reverse, delete.
// Status 0 is open and 1 confirmed; only an open order can be confirmed or deleted, and only a
// confirmed one reversed.
TEST_F(Production, ExplodeConfirmAndReverse)
{
    production::ProductionOrders p(nucleo(), 0);
    const QString number = p.NextNumber();
    EXPECT_EQ(number, u"0000001"_s);
    EXPECT_EQ(p.PadCode(u"10"_s), u"000010"_s);
    // The code is given without its zeros, so the explosion has to pad it to find the kit.
    const auto r = p.ExplodeKit(number, u"10"_s, units(3));
    ASSERT_TRUE(r.ok) << r.shortageText.toStdString();
    EXPECT_EQ(r.items, 2);
    const auto items = p.Items(number);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].value(u"codite"_s).toString(), u"000011"_s);
    // Needed for 3 kits: 3 x 1 CAIXA and 3 x 2 FITA.
    EXPECT_EQ(Money::fromDb(items[0].value(u"QtdProduzido"_s)), units(3));
    EXPECT_EQ(Money::fromDb(items[1].value(u"QtdProduzido"_s)), units(6));
    // 3 CAIXA at a cost of 2 make 6; the 6 FITA at a price of 1 also make 6.
    EXPECT_EQ(Money::fromDb(items[0].value(u"totCusto"_s)), units(6));
    EXPECT_EQ(Money::fromDb(items[1].value(u"totVenda"_s)), units(6));
    // exploding again replaces each component's item
    ASSERT_TRUE(p.ExplodeKit(number, u"000010"_s, units(3)).ok);
    EXPECT_EQ(p.Items(number).size(), 2);
    // The order's totals come from its items: cost 6 + 3 = 9, sale 9 + 6 = 15. The items must
    // therefore exist before the order is saved.
    p.Save({number, QDate(2025, 3, 10), u"000010"_s, u"CESTA R ACME"_s, u"UN"_s, units(3)}, true, u"ANA"_s);
    EXPECT_EQ(Money::fromDb(value(u"SELECT totCusto FROM tbPCP01 WHERE numpcp = ?"_s, {number})), units(9));
    EXPECT_EQ(Money::fromDb(value(u"SELECT totVenda FROM tbPCP01 WHERE numpcp = ?"_s, {number})), units(15));
    // The number moves on once the order has been saved.
    EXPECT_EQ(p.NextNumber(), u"0000002"_s);

    // Confirm, Reverse and Delete take the row's index, not the order number.
    const int idx = value(u"SELECT idxpcp01 FROM tbPCP01 WHERE numpcp = ?"_s, {number}).toInt();
    p.Confirm(idx, u"ANA"_s);
    EXPECT_EQ(value(u"SELECT status FROM tbPCP01 WHERE idxpcp01 = ?"_s, {idx}).toInt(), 1);
    // CAIXA falls from 10 to 7 and FITA from 10 to 4 in store 02, while CESTA rises from 1 to 4 in
    // store 01.
    EXPECT_EQ(atual(u"02"_s, u"000011"_s), units(7));
    EXPECT_EQ(atual(u"02"_s, u"000012"_s), units(4));
    EXPECT_EQ(atual(u"01"_s, u"000010"_s), units(4));
    // One movement for each component and one for the finished product.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMovEstoq WHERE Tipdoc = 'PRODUCAO' AND Numdoc = ?"_s, {number}), 3);
    EXPECT_EQ(Money::fromDb(value(u"SELECT SaldoAnterior FROM tbMovEstoq WHERE Codprd = '000012'"_s)), units(10));
    EXPECT_EQ(Money::fromDb(value(u"SELECT SaldoAtual FROM tbMovEstoq WHERE Codprd = '000010'"_s)), units(4));
    // the line takes the order's unit cost and price
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoCompra FROM Estoq WHERE Codloj = '01' AND Codprd = '000010'"_s)), units(3));
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoVenda FROM Estoq WHERE Codloj = '01' AND Codprd = '000010'"_s)), units(5));
    // refused twice, and a confirmed order is never deleted
    EXPECT_THROW(p.Confirm(idx, u"ANA"_s), std::runtime_error);
    EXPECT_THROW(p.Delete(idx, u"ANA"_s), std::runtime_error);
    // The refused calls have added no movement.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMovEstoq"_s), 3);

    // Undoes the stock effect with movements of a type of its own, so that the history shows the
    // reversal, and opens the order again.
    p.Reverse(idx, u"ANA"_s);
    EXPECT_EQ(value(u"SELECT status FROM tbPCP01 WHERE idxpcp01 = ?"_s, {idx}).toInt(), 0);
    EXPECT_EQ(atual(u"02"_s, u"000011"_s), units(10));
    EXPECT_EQ(atual(u"01"_s, u"000010"_s), units(1));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMovEstoq WHERE Tipdoc = 'ESTORNO PRODUCAO'"_s), 3);
    EXPECT_THROW(p.Reverse(idx, u"ANA"_s), std::runtime_error);
    // Reopened, the order can be deleted, and its items go with it.
    p.Delete(idx, u"ANA"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbPCP02"_s), 0);
    // The second Confirm was refused, so the confirmation is logged once.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao LIKE 'Conf. Ordem de Produção - Num:0000001'"_s), 1);
}

// Six kits need 6 CAIXA, which are there, and 12 FITA, of which 10 are. One short component is
// enough to stop the explosion, and the text names that component alone.
TEST_F(Production, ShortageBlocksTheExplosion)
{
    production::ProductionOrders p(nucleo(), 0);
    const QString number = p.NextNumber();
    const auto r = p.ExplodeKit(number, u"000010"_s, units(6));   // 12 ribbons needed, 10 held
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.shortageText.startsWith(u"PRODUTOS USADOS NA PRODUÇÃO SEM ESTOQUE DISPONÍVEL"_s));
    EXPECT_TRUE(r.shortageText.contains(u"FITA R ACME"_s));
    EXPECT_FALSE(r.shortageText.contains(u"CAIXA"_s));
    // CAIXA was available, but its item is not written either: the order gets all components or
    // none.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbPCP02"_s), 0);
    // an unknown product explodes into nothing; a zero quantity is not confirmed
    EXPECT_TRUE(p.ExplodeKit(number, u"999"_s, units(1)).ok);
    // Saving accepts a quantity of zero; the refusal comes with the confirmation.
    p.Save({number, QDate(2025, 3, 10), u"000010"_s, u"CESTA"_s, u"UN"_s, Money()}, true, u"ANA"_s);
    const int idx = value(u"SELECT idxpcp01 FROM tbPCP01"_s).toInt();
    try {
        p.Confirm(idx, u"ANA"_s);
        // Reached if Confirm does not throw; without it the test would pass unnoticed.
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromStdString(e.what()), production::texts::ZeroQuantity);
    }
}

// Covers two small document tools: listing and confirming requisitions, and adding up a manifest.
TEST_F(StockTools, RequisitionConfirmAndManifestTotals)
{
    insertRow(u"tbDistribuidor"_s, {{u"Codforn"_s, u"R1"_s}, {u"Razsoc"_s, u"COZINHA"_s}});
    const QDateTime day(QDate(2025, 3, 10), QTime(0, 0));
    // Three requisitions that differ in one respect each: this one has a known requester and
    // store, the next a requester without a master row, and the last a store without a company.
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000007"_s}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, day}, {u"Status"_s, 7}, {u"Codcli"_s, u"R1"_s},
                            {u"Cupom"_s, 0}, {u"Cancelado"_s, 0}});
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000008"_s}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, day}, {u"Status"_s, 7}, {u"Codcli"_s, u"ZZ"_s},
                            {u"Cupom"_s, 0}, {u"Cancelado"_s, 0}});
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000009"_s}, {u"Codloj"_s, u"09"_s}, {u"Dtanfi"_s, day}, {u"Status"_s, 7}, {u"Codcli"_s, u"R1"_s},
                            {u"Cupom"_s, 0}, {u"Cancelado"_s, 0}});
    // Nine days back and 21 ahead of 10 March cover the whole month, from the 1st to the 31st.
    const auto rows = requisitions::List(nucleo(), day.date().addDays(-9), day.date().addDays(21), QString(), QString());
    ASSERT_EQ(rows.size(), 2);   // the store without a company row is never listed
    EXPECT_EQ(rows[0].value(u"Fornecedor"_s).toString(), u"COZINHA"_s);
    // A requester without a master row leaves the name null but does not hide the requisition.
    EXPECT_TRUE(rows[1].value(u"Fornecedor"_s).isNull());
    // Confirming changes Cupom from 0 to 1 for this one document; the requisition of the same day
    // and store stays at 0.
    EXPECT_EQ(requisitions::Confirm(nucleo(), u"000007"_s, day, u"01"_s), 1);
    EXPECT_EQ(value(u"SELECT Cupom FROM Notven WHERE Numnfi = '000007'"_s).toInt(), 1);
    EXPECT_EQ(value(u"SELECT Cupom FROM Notven WHERE Numnfi = '000008'"_s).toInt(), 0);

    // The header is inserted without totals, so the figures read at the end must have been written
    // by SaveTotals.
    insertRow(u"tbMancar01"_s, {{u"Codman"_s, u"0000001"_s}, {u"Dtaman"_s, day}, {u"Codemp"_s, u"0001"_s}});
    int line = 0;
    // Inside the loop "value" is the line's amount and hides the fixture's function of that name.
    // The lines are numbered 1 and 2.
    for (auto [value, weight, volumes] : {std::tuple{dec("100.50"), dec("2.250"), 3}, std::tuple{dec("49.50"), dec("1.5"), 2}})
        insertRow(u"tbMancar02"_s, {{u"Codman"_s, u"0000001"_s}, {u"Dtaman"_s, day}, {u"Codemp"_s, u"0001"_s}, {u"Numite"_s, ++line},
                                    {u"Vlrped"_s, value.toDb()}, {u"Qtdpes"_s, weight.toDb()}, {u"QtdVol"_s, volumes}});
    // Adds up the lines, writes the sums into the header and returns them: 100.50 + 49.50 = 150,
    // 2.250 + 1.5 = 3.75 and 3 + 2 = 5.
    const auto t = manifests::SaveTotals(nucleo(), u"0000001"_s, day, u"0001"_s);
    EXPECT_EQ(t.value, units(150));
    EXPECT_EQ(t.weight, dec("3.75"));
    EXPECT_EQ(t.volumes, 5);
    EXPECT_EQ(Money::fromDb(value(u"SELECT Vlrtot FROM tbMancar01"_s)), units(150));
    EXPECT_EQ(value(u"SELECT Qtdvol FROM tbMancar01"_s).toInt(), 5);
}
