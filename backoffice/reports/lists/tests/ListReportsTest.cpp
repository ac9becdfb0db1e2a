// The price tables (the plan and price-table factors, the filters of the
// models, the plan columns of the printout) and the customer and supplier
// lists (birthday window, categories, routes, the supplier's refusals and
// product mode), with their dialogs opened from the back office's menu.

#include "backoffice/reports/lists/FiscalDocuments.h"
#include "backoffice/reports/lists/FiscalReports.h"
#include "backoffice/reports/lists/InventoryReports.h"
#include "backoffice/reports/lists/PriceTables.h"
#include "backoffice/reports/lists/RegisterLists.h"
#include "backoffice/reports/lists/ui/ListDialogs.h"
#include "backoffice/shell/tests/ShellTestSupport.h"
#include "backoffice/shell/ui/BuiltScreens.h"
#include "backoffice/testing/RecordingPageOutput.h"
#include "core/ui/FormKeys.h"
#include "core/Db.h"
#include "core/RowSet.h"
#include "report/Bands.h"
#include "schema/procedures/Procedures.h"

#include <QFocusEvent>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QGuiApplication>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace pricetables;
using namespace registerlists;

namespace {

// Builds a database value from whole units plus a remainder in the smallest step. The scale is
// 10000, so money(12, 5000) is 12.5 and money(1234, 5600) is 1234.56.
QVariant money(qint64 units, qint64 raw = 0) { return Money::fromRaw(units * Money::Scale + raw).toDb(); }

// The two kinds of factor differ in precision. For a rate of 12.34 the plan factor rounds to
// 1.123, while the price-table factor keeps 1.1234. On a price of 100 that is 112.30 against
// 112.34, so swapping the two functions changes printed prices.
TEST(PriceFactors, PlanRatesGoToOneDecimalAndTableMarginsToFour)
{
    // The rate is given in raw steps of a ten-thousandth, so 50000 is 5 per cent. The factor is
    // the text expected from the mask with three decimals, which is enough to show everything the
    // plan factor keeps.
    struct Case {
        qint64 rateRaw;
        const char* factor;
    };
    // 123400 (12.34) drops to 12.3 and gives 1,123, while 124500 (12.45) lies exactly half way and
    // goes up to 12.5, giving 1,125. 999000 (99.9) is the largest rate with one decimal that still
    // fits below 100.
    for (const Case& c : {Case{50000, "1,050"}, Case{123400, "1,123"}, Case{0, "1,000"}, Case{999000, "1,999"}, Case{124500, "1,125"}})
        EXPECT_EQ(report::formatMask(PlanFactor(Money::fromRaw(c.rateRaw)), u"0.000"), QString::fromLatin1(c.factor)) << c.rateRaw;
    // a rate that three digits of tenths cannot hold is refused, not bent
    EXPECT_THROW(PlanFactor(Money::fromUnits(100)), std::invalid_argument);
    // The lower end of the range: a negative rate throws as well, so a plan rate cannot stand for
    // a discount.
    EXPECT_THROW(PlanFactor(Money::fromUnits(-1)), std::invalid_argument);
    EXPECT_EQ(TableFactor(Money::fromRaw(123400)), Money::fromRaw(11234));
    // The first slot carries a rate of 50 on purpose. If it were applied, the price of 100 would
    // come out as 150 instead of the 100 expected for slot 0.
    const QList<PriceSlot> plans{{u"A VISTA"_s, Money::fromUnits(50)}, {u"30 DIAS"_s, Money::fromRaw(123400)}};
    EXPECT_EQ(SlotPrice(Model::Plans, plans, 0, Money::fromUnits(100)), Money::fromUnits(100));   // the first rate never applies
    EXPECT_EQ(SlotPrice(Model::Plans, plans, 1, Money::fromUnits(100)), Money::fromRaw(1123000));
    EXPECT_EQ(SlotPrice(Model::MultiplePrices, plans, 1, Money::fromUnits(100)), Money::fromRaw(1123400));
}

// Three rows are enough to tell the group totals from the grand total. ENTRADA has a net of -50,
// SAÍDA has 100 + 200 = 300, and together they make 250. The tax is 18 + 36 = 54 for SAÍDA and 9 +
// 54 = 63 overall.
TEST(TaxesReport, GroupsByOperationAndCfopTypeWithTheHeadsOfTheKind)
{
    const QStringList cols{u"Tipo"_s, u"tipoCFOP"_s, u"operacao"_s, u"CFOPCST"_s, u"TotBruto"_s, u"VlrDesc"_s, u"TotLiqu"_s, u"PercTrib"_s, u"VlrTrib"_s};
    // The discount is derived as gross minus net, so a row needs only three amounts. The return
    // passes gross 50 and net -50, which makes its discount 100. That keeps the row consistent
    // although its net value is negative.
    const auto row = [&](const char* type, const char* cfopType, const char* op, const char* key, qint64 gross, qint64 net, qint64 tax) {
        return recordOf(cols, {QString::fromUtf8(type), QString::fromUtf8(cfopType), QString::fromUtf8(op), QString::fromLatin1(key),
                               money(gross), money(gross - net), money(net), money(18), money(tax)});
    };
    // The rows arrive already ordered, with ENTRADA before SAÍDA and the rows of one operation
    // together.
    const QList<QSqlRecord> rows{row("NFe", "DEVOLUÇÃO DE VENDA", "ENTRADA", "00", 50, -50, 9),
                                 row("NFCe", "VENDA", "SAÍDA", "00", 100, 100, 18), row("NFe", "VENDA", "SAÍDA", "00", 200, 200, 36)};
    const QDate from(2026, 3, 1), to(2026, 3, 31);
    const QStringList icms = textsOf(fiscalreports::TaxesDocument(rows, fiscalreports::TaxKind::Icms, u"LOJA UM"_s, from, to, QDateTime::currentDateTime()));
    for (const char* t : {"RELATÓRIO TRIBUTAÇÃO", "CST ICMS", "BASE ICMS", "ALIQ. ICMS", "VLR. ICMS", "ENTRADA", "SAÍDA", "-50,00", "300,00",
                          "54,00", "250,00", "63,00", "Período: 01/03/2026 à 31/03/2026"})
        EXPECT_TRUE(icms.contains(QString::fromUtf8(t))) << t;
    // The same rows go through the CFOP kind, where the tax total of 63 must not appear. The label
    // for every company comes from the "%%" pattern, the same text that the issuer filter yields
    // when no company is given.
    const QStringList cfop = textsOf(fiscalreports::TaxesDocument(rows, fiscalreports::TaxKind::Cfop, fiscalreports::StoreLabel(u"%%"_s, {}), from, to,
                                                                  QDateTime::currentDateTime()));
    EXPECT_TRUE(cfop.contains(u"TOTAL"_s));
    EXPECT_TRUE(cfop.contains(u"TODAS AS EMPRESAS DO GRUPO"_s));
    EXPECT_FALSE(cfop.contains(u"63,00"_s));   // no tax column for the CFOP kind
    EXPECT_EQ(fiscalreports::IssuerFilter(QString()), u"%%"_s);
}

// Base fixture of the list tests. It adds to the shell's database five products, each of which
// falls to a different filter, and swaps the page output for a recorder so that previews can be
// counted and read. The recorder lives as long as one test, so its job count keeps growing from
// dialog to dialog within that test.
class ListReportsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function. Without this check the
        // inserts below would run on after a failed set-up and bury its cause under further
        // errors.
        if (HasFatalFailure())
            return;
        schema::procedures::installCaller();
        // The call returns the output that was installed before. It is kept so that TearDown can
        // put it back, because the installed output outlives the fixture.
        m_previous = report::installPageOutput(m_output);
        insertRow(u"Fornecedor"_s, {{u"Codforn"_s, u"0001"_s}, {u"Razsoc"_s, u"FABRICA SUL LTDA"_s}});
        insertRow(u"Marcas"_s, {{u"Codmar"_s, u"M1"_s}, {u"Descri"_s, u"SULMAR"_s}, {u"Codforn"_s, u"0001"_s}});
        insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"G1"_s}, {u"Desgrp"_s, u"BEBIDAS"_s}});
        insertRow(u"Segmento"_s, {{u"Codseg"_s, u"S1"_s}, {u"Nomseg"_s, u"MERCEARIA"_s}});
        // The baseline product: it has brand, group and segment, was changed ten days ago, costs
        // 100 and has a stock of 5. The plan price, cost, entry and movement checks all compute
        // from this line, so changing its price or stock breaks figures far below.
        product(u"L1"_s, u"SUCO UVA"_s, u"0000001"_s, u"M1"_s, changed(-10), 100, 5);
        product(u"L2"_s, u"*SUCO ANTIGO"_s, u"0000002"_s, u"M1"_s, changed(-10), 50, 5);   // a line out of use
        product(u"L3"_s, u"SUCO SEM MARCA"_s, u"0000003"_s, QString(), changed(-10), 30, 0);
        product(u"L4"_s, u"SUCO NUNCA ALTERADO"_s, u"0000004"_s, u"M1"_s, QVariant(), 20, 2);
        // Changed yesterday, so a limit of five days ago keeps it and drops SUCO UVA, changed ten
        // days ago. Its stock is above zero but its retail price is 0, which exercises the rule
        // that a missing price prints nothing.
        product(u"L5"_s, u"SUCO MANGA"_s, u"0000005"_s, u"M1"_s, changed(-1), 0, 3);
    }
    void TearDown() override
    {
        // The recorder is taken out before the base fixture is torn down, the reverse of the order
        // in SetUp.
        report::installPageOutput(m_previous);
        ShellTest::TearDown();
    }

    // A moment at nine in the morning, counted in days from today, with negative numbers for the
    // past. Working from the current date keeps "changed since" and "last sale" checks true on
    // whatever day they run.
    static QVariant changed(int days) { return QDateTime(QDate::currentDate().addDays(days), QTime(9, 0)); }

    // Writes one product as three linked rows: the line, the product and its stock in store 01.
    // The long code is "789" followed by the short code, so 0000001 becomes 7890000001. Documents
    // created elsewhere in these tests must use one of those two forms to reach the product.
    void product(const QString& line, const QString& name, const QString& code, const QString& brand, const QVariant& changedAt,
                 qint64 retail, qint64 stock)
    {
        QVariantMap l{{u"Codlin"_s, line}, {u"Nomlin"_s, name}, {u"Und"_s, u"UN"_s}, {u"Reffab"_s, u"R-"_s + line}};
        // An empty brand leaves out the group and the segment too. Such a product has none of the
        // registers, which is what separates the standard model from the plan model.
        if (!brand.isEmpty())
            l.insert({{u"Codmar"_s, brand}, {u"Codgrp"_s, u"G1"_s}, {u"Codseg"_s, u"S1"_s}});
        insertRow(u"Linhas"_s, l);
        insertRow(u"Prodto"_s, {{u"Codprd"_s, u"789"_s + code}, {u"Cod_Produto"_s, code}, {u"Codlin"_s, line}, {u"Dtaatu"_s, changedAt},
                                {u"Icms"_s, money(17)}});
        insertRow(u"Estoq"_s, {{u"Codprd"_s, u"789"_s + code}, {u"Codloj"_s, u"01"_s}, {u"Codlin"_s, line}, {u"Cod_Produto"_s, code},
                               {u"PrecoVenda"_s, money(retail)}, {u"PrecoVenda2"_s, money(retail) }, {u"Atual"_s, money(stock)}});
    }

    // Collects one field from the rows in the order the query returned them. A comparison with a
    // list therefore checks the sorting as well as the selection.
    QStringList names(const QList<QSqlRecord>& rows, const QString& field = u"NOMLIN"_s)
    {
        QStringList out;
        for (const QSqlRecord& r : rows)
            out << r.value(field).toString();
        return out;
    }

    // Adds a customer whose birthday is held as separate day and month texts. A null category is a
    // valid argument and makes a customer that the lists leave out.
    void customer(const QString& code, const QString& name, const QString& day, const QString& month, const QVariant& category,
                  QVariantMap extra = {})
    {
        // Merging a map into a QMap overwrites keys that are already there, so the fixed columns
        // win over the extras. An "Inativo" passed in extra would be set back to 0, and a test
        // that wants an inactive customer has to update the row afterwards.
        extra.insert({{u"Codcli"_s, code}, {u"Nomcli"_s, name}, {u"Diaanv"_s, day}, {u"MesAnv"_s, month}, {u"idCategoria"_s, category},
                      {u"Inativo"_s, 0}});
        insertRow(u"Clientes"_s, extra);
    }

    // Shared with the installed output. The tests read its jobs after a dialog has closed, and
    // also check that the count stays the same when a dialog refuses to print.
    std::shared_ptr<RecordingPageOutput> m_output = std::make_shared<RecordingPageOutput>();
    std::shared_ptr<report::PageOutput> m_previous;
};

// Each seeded line is left out for its own reason. One name starts with "*", one product was never
// changed, one has no brand, and SUCO UVA falls once the date limit is tightened. The expected
// lists therefore show which rule removed which product.
TEST_F(ListReportsTest, TheStandardModelKeepsChangedProductsWithTheirRegistersAndStock)
{
    Filters f;
    // every product changed at any time; lines beginning with "*", products
    // never changed and, in the standard model, products without a brand
    // drop out even with the filters empty
    EXPECT_EQ(names(PriceTableRows(db(), Model::Standard, f)), (QStringList{u"SUCO MANGA"_s, u"SUCO UVA"_s}));
    f.includeZeroStock = false;
    // With the limit five days back only SUCO MANGA remains, changed one day ago. Both SUCO MANGA
    // and SUCO UVA have stock, so it is the date and not the zero-stock switch that decides here.
    f.changedSince = QDate::currentDate().addDays(-5);
    f.store = u"01"_s;
    EXPECT_EQ(names(PriceTableRows(db(), Model::Standard, f)), QStringList{u"SUCO MANGA"_s});
    f.changedSince.reset();
    // The only brand in the data is SULMAR, so a brand filter of NORTE leaves nothing. The date
    // limit is lifted first so that the empty result can only come from the brand.
    f.brand = u"NORTE"_s;
    EXPECT_TRUE(PriceTableRows(db(), Model::Standard, f).isEmpty());
    // the plan model lets a product without the registers through and joins
    // only the store's stock above zero
    Filters plans;
    plans.store = u"01"_s;
    const QList<QSqlRecord> rows = PriceTableRows(db(), Model::Plans, plans);
    // SUCO SEM MARCA appears although it has neither brand nor stock, and it comes ahead of SUCO
    // MANGA. The plan model is thus not sorted by name alone.
    EXPECT_EQ(names(rows), (QStringList{u"SUCO SEM MARCA"_s, u"SUCO MANGA"_s, u"SUCO UVA"_s}));
    EXPECT_TRUE(rows[0].value(u"PrecoVenda"_s).isNull());   // stock 0: no stock row joined
    EXPECT_EQ(Title(QDate(2024, 3, 1)), u"TABELA PREÇOS REAJUSTADOS - A PARTIR DE 01/03/2024"_s);
    EXPECT_EQ(Title(std::nullopt), u"TABELA GERAL DE PRECOS"_s);
}

TEST_F(ListReportsTest, ThePlanTablePrintsTheFirstFivePlansOverTheRetailPrice)
{
    // The rates are raw values: 0, then 5.00, then 12.34. Over the retail price of 100 they give
    // the three printed prices 100,00, 105,00 and 112,30, the last one cut to one decimal in the
    // rate before it is applied.
    const QList<std::pair<const char*, qint64>> plans{{"A VISTA", 0}, {"30 DIAS", 50000}, {"60 DIAS", 123400}};
    for (int i = 0; i < plans.size(); ++i)
        insertRow(u"tbPlanosdeVenda"_s, {{u"CodPlano"_s, i + 1}, {u"NomePlano"_s, QString::fromLatin1(plans[i].first)},
                                         {u"PercPlano"_s, Money::fromRaw(plans[i].second).toDb()}});
    const QList<PriceSlot> slotsRead = PriceSlots(db(), Model::Plans);
    // Three plans were inserted but five slots come back, the rest with empty names. The size is
    // asserted fatally because the next lines index into the list.
    ASSERT_EQ(slotsRead.size(), 5);
    EXPECT_EQ(slotsRead[2].rate, Money::fromRaw(123400));
    EXPECT_TRUE(slotsRead[3].name.isEmpty());
    Filters f;
    f.store = u"01"_s;
    f.grouping = Grouping::Sector;
    LayoutOptions o;
    o.title = Title(std::nullopt);
    o.company = CompanyLine(f.store, u"LOJA UM LTDA"_s);
    o.priceSlots = slotsRead;
    o.printed = QDateTime(QDate(2024, 3, 1), QTime(10, 0));
    // The row for SUCO UVA joins line and brand as "SUCO UVA ( SULMAR )". The same store filter
    // also brings SUCO MANGA with a price of 0 and SUCO SEM MARCA with no price at all, and
    // neither may print as 0,00.
    const QStringList texts = textsOf(PriceTableDocument(Model::Plans, PriceTableRows(db(), Model::Plans, f), o));
    for (const char* t : {"A VISTA", "30 DIAS", "60 DIAS", "SUCO UVA ( SULMAR )", "100,00", "105,00", "112,30", "LOJA UM LTDA", "BEBIDAS"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(t))) << t;
    EXPECT_EQ(CompanyLine(QString(), u"LOJA UM LTDA"_s), u"TODAS AS EMPRESAS"_s);
    // a row without a retail price prints none in the plan columns
    EXPECT_FALSE(texts.contains(u"0,00"_s));
}

TEST_F(ListReportsTest, TheCostColumnPrintsBesideTheSalePriceAndTheLandscapeTableHasRoomForOneExtra)
{
    // The fixture gives no purchase price, so the cost is written here for the one line. 60
    // differs from every sale price in the data, so the text 60,00 can only come from the cost
    // column.
    db::exec(db(), u"UPDATE Estoq SET PrecoCompra = ? WHERE Codlin = 'L1'"_s, {money(60)});
    Filters f;
    f.store = u"01"_s;
    LayoutOptions o;
    o.title = Title(std::nullopt);
    o.printed = QDateTime(QDate(2024, 3, 1), QTime(10, 0));
    // Wholesale and retail together with the cost make three price columns, which the standard
    // model prints side by side. The landscape model below is given one price and the cost
    // instead.
    o.prices = Prices::WholesaleRetail;
    o.cost = true;
    const QStringList standard = textsOf(PriceTableDocument(Model::Standard, PriceTableRows(db(), Model::Standard, f), o));
    for (const char* t : {"Atacado", "Varejo", "Custo", "60,00", "100,00"})
        EXPECT_TRUE(standard.contains(QString::fromLatin1(t))) << t;
    o.prices = Prices::Retail;
    const QStringList landscape = textsOf(PriceTableDocument(Model::Remarks, PriceTableRows(db(), Model::Remarks, f), o));
    EXPECT_TRUE(landscape.contains(u"Custo"_s));
    EXPECT_FALSE(landscape.contains(u"Atacado"_s));
    EXPECT_TRUE(landscape.contains(u"60,00"_s));
    // Only the switch changes here, with the cost still stored in the row. The column must vanish
    // because of the option, not because the data lacks a value.
    o.cost = false;
    EXPECT_FALSE(textsOf(PriceTableDocument(Model::Standard, PriceTableRows(db(), Model::Standard, f), o)).contains(u"Custo"_s));
}

// The customers are placed on the edges of the March window. In keys of month × 100 + day the
// window runs from 301 to 331. BRUNO is 301 and ANA 331, both inside, while CARLA at 228 and
// DANIEL at 401 lie just outside.
TEST_F(ListReportsTest, TheBirthdayWindowCategoryAndRouteSelectTheCustomers)
{
    insertRow(u"tbClienteCategoria"_s, {{u"idCategoria"_s, 91}, {u"NomeCategoria"_s, u"VAREJO"_s}});
    insertRow(u"tbClienteCategoria"_s, {{u"idCategoria"_s, 92}, {u"NomeCategoria"_s, u"ATACADO"_s}});
    customer(u"000001"_s, u"ANA"_s, u"31"_s, u"03"_s, 91, {{u"Rota"_s, u"R1"_s}, {u"SeqRota"_s, 5}});
    customer(u"000002"_s, u"BRUNO"_s, u"01"_s, u"03"_s, 92);
    // On the same route as ANA, but at sequence 50 against her 5. The two numbers are chosen so
    // that a comparison as text would order them differently from a comparison as numbers against
    // the limits used below.
    customer(u"000003"_s, u"CARLA"_s, u"28"_s, u"02"_s, 91, {{u"Rota"_s, u"R1"_s}, {u"SeqRota"_s, 50}});
    customer(u"000004"_s, u"DANIEL"_s, u"01"_s, u"04"_s, 91);
    customer(u"000005"_s, u"ELISA"_s, u"15"_s, u"03"_s, QVariant());   // no category: never listed
    customer(u"000006"_s, u"FABIO"_s, u"25"_s, u"12"_s, 91);
    // The sale that counts, 30 days old. The newer one that follows differs by being cancelled, so
    // if the cancellation were ignored the last purchase would show 000011 and 99,00.
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000010"_s}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, changed(-30)}, {u"Status"_s, 1}, {u"Cupom"_s, 1},
                            {u"Cancelado"_s, 0}, {u"TROCA"_s, 0}, {u"Codcli"_s, u"000002"_s}, {u"Vlrnfi"_s, money(80)}});
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000011"_s}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, changed(-2)}, {u"Status"_s, 1}, {u"Cupom"_s, 1},
                            {u"Cancelado"_s, 1}, {u"TROCA"_s, 0}, {u"Codcli"_s, u"000002"_s}, {u"Vlrnfi"_s, money(99)}});
    CustomerFilter f;
    f.mode = CustomerMode::Birthdays;
    f.from = u"01/03"_s;
    f.to = u"31/03"_s;
    const QList<QSqlRecord> march = CustomerListRows(db(), f);
    // The order is that of the birthdays, 1 March before 31 March. By name or by code ANA would
    // come first.
    EXPECT_EQ(names(march, u"Nomcli"_s), (QStringList{u"BRUNO"_s, u"ANA"_s}));
    EXPECT_EQ(march[0].value(u"nmrPedido"_s).toString(), u"000010"_s);   // the cancelled later sale does not count
    EXPECT_TRUE(march[1].value(u"nmrPedido"_s).isNull());
    f.category = 91;
    // BRUNO belongs to category 92 and drops out, which leaves ANA as the only customer of
    // category 91 with a birthday in the window.
    EXPECT_EQ(names(CustomerListRows(db(), f), u"Nomcli"_s), QStringList{u"ANA"_s});
    f.category.reset();
    // the window does not wrap around the year
    f.from = u"20/12"_s;
    // The limits become 1220 and 110, and no key can be at least 1220 and at most 110. FABIO, at
    // 1225, would be selected if the window wrapped around.
    f.to = u"10/01"_s;
    EXPECT_TRUE(CustomerListRows(db(), f).isEmpty());
    f.from = u"ab/03"_s;
    EXPECT_THROW(CustomerListRows(db(), f), std::invalid_argument);
    // the route mode without a route: customers without one and those whose
    // sequence lies in the limits
    CustomerFilter route;
    route.mode = CustomerMode::Route;
    route.from = u"0"_s;
    route.to = u"10"_s;
    // CARLA falls out because 50 is above the limit of 10, and ELISA because she has no category.
    // ANA stays with sequence 5, although the text "5" sorts after the text "10".
    EXPECT_EQ(names(CustomerListRows(db(), route), u"Nomcli"_s).size(), 4);   // ANA, BRUNO, DANIEL, FABIO
    route.route = u"R1"_s;
    // A limit of 9 shows again that the sequence is compared as a number: as texts "50" sorts
    // before "9" and would let CARLA in.
    route.to = u"9"_s;
    EXPECT_EQ(names(CustomerListRows(db(), route), u"Nomcli"_s), QStringList{u"ANA"_s});
    // the printout: the person's documents and the last purchase
    const QStringList texts = textsOf(CustomerListDocument(march, CustomerMode::Birthdays, CustomerListTitle(u"VAREJO"_s), QDateTime::currentDateTime()));
    EXPECT_TRUE(texts.contains(u"LISTAGEM DE  CLIENTES - VAREJO"_s));
    EXPECT_TRUE(texts.contains(u"ÚLTIMA COMPRA 000010 "_s + QDate::currentDate().addDays(-30).toString(u"dd/MM/yyyy"_s) + u"   VALOR 80,00"_s));
    EXPECT_TRUE(texts.contains(u"CPF    R.G. "_s));
    // an inactive customer's code and name print in red, the others in black
    db::exec(db(), u"UPDATE Clientes SET Inativo = 1 WHERE Codcli = '000001'"_s);
    CustomerFilter all;
    all.mode = CustomerMode::Name;
    const report::Document doc = CustomerListDocument(CustomerListRows(db(), all), CustomerMode::Name, CustomerListTitle(QString()),
                                                      QDateTime::currentDateTime());
    // Colours are collected by the printed text, so the check does not depend on where an item
    // stands on the page. If a text is printed more than once, the last colour found is kept.
    QMap<QString, QColor> colours;
    for (const report::Page& page : doc.pages)
        for (const report::Item& it : page.items)
            if (it.text == u"ANA"_s || it.text == u"000001"_s || it.text == u"BRUNO"_s)
                colours[it.text] = it.style.colour;
    EXPECT_EQ(colours.value(u"ANA"_s), QColor(Qt::red));
    EXPECT_EQ(colours.value(u"000001"_s), QColor(Qt::red));
    // QMap returns a default QColor for a missing key, and that colour is invalid. Without this
    // check the next line would pass even if BRUNO were not printed at all.
    ASSERT_TRUE(colours.contains(u"BRUNO"_s));
    EXPECT_FALSE(colours.value(u"BRUNO"_s).isValid());
    // by name and by code the rows stay under their city and state; the general list has no heading
    // a city of the municipality register, whichever its name
    const auto city = db::fetchOne(db(), u"SELECT UF, munic, NomeMunic, SiglaUF FROM tbMunicipio ORDER BY UF, munic"_s);
    // Takes the first municipality of the register instead of naming one, so the expected heading
    // follows the data. The heading is put together as city, " - " and state, from trimmed fields.
    ASSERT_TRUE(city.has_value());
    const QString heading = city->value(2).toString().trimmed() + u" - "_s + city->value(3).toString().trimmed();
    // Only BRUNO receives a city, and one customer with a place is enough for the heading to be
    // due. The state and the city are set together because the register is keyed by both.
    db::exec(db(), u"UPDATE Clientes SET idEstado = ?, idCidade = ? WHERE Codcli = '000002'"_s, {city->value(0), city->value(1)});
    for (const auto& [mode, headed] : {std::pair{CustomerMode::Name, true}, std::pair{CustomerMode::Code, true},
                                        std::pair{CustomerMode::General, false}}) {
        // The same filter object is used for the query and its mode for the document. The two have
        // to agree, since the rows come in the order of the mode and the headings are built over
        // that order.
        all.mode = mode;
        const QStringList listed = textsOf(CustomerListDocument(CustomerListRows(db(), all), mode, CustomerListTitle(QString()),
                                                                QDateTime::currentDateTime()));
        EXPECT_EQ(listed.contains(heading), headed) << int(mode);
    }
}

// The supplier of a product is found through the entry notes. The note (status 3) names the
// supplier in Codcli, its item names the line, and the line's name is matched with the text. The
// supplier register alone gives no answer in this mode.
TEST_F(ListReportsTest, TheSupplierListRefusesAStateModeWithoutAStateAndFindsTheSuppliersOfAProduct)
{
    // Type 1 shows the company number as Doc and type 0 the personal number. Each supplier here
    // fills only the field of its own type.
    insertRow(u"tbDistribuidor"_s, {{u"Codforn"_s, u"0001"_s}, {u"RAZSOC"_s, u"FABRICA SUL LTDA"_s}, {u"TipForn"_s, 1}, {u"Cgc"_s, u"11222333000181"_s}});
    insertRow(u"tbDistribuidor"_s, {{u"Codforn"_s, u"0002"_s}, {u"RAZSOC"_s, u"OUTRO LTDA"_s}, {u"TipForn"_s, 0}, {u"CPF"_s, u"12345678909"_s}});
    // Taken once and used for both the note and its item, so the two rows carry exactly the same
    // moment together with the same number, store and status.
    const QDateTime when = changed(-3).toDateTime();
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000070"_s}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, when}, {u"Status"_s, 3}, {u"Codcli"_s, u"0001"_s}});
    insertRow(u"Iteven"_s, {{u"Numnfi"_s, u"000070"_s}, {u"Codloj"_s, u"01"_s}, {u"DTASAI"_s, when}, {u"Status"_s, 3}, {u"CODLIN"_s, u"L1"_s}, {u"Codprd"_s, u"7890000001"_s}});
    SupplierFilter f;
    f.mode = SupplierMode::State;
    EXPECT_EQ(SupplierListRefusal(f), u"ATENÇÃO\n\nVOCÊ PRECISA SELECIONAR UMA UNIDADE FEDERADA PARA EMITIR O RELATÓRIO"_s);
    f.mode = SupplierMode::Product;
    // Written in lower case on purpose: it still finds SUCO UVA, so the match ignores case. MANGA
    // below exists as a product but has no entry note, so it gives no supplier.
    f.product = u"uva"_s;
    const QList<QSqlRecord> rows = SupplierListRows(db(), f);
    EXPECT_EQ(names(rows, u"RAZSOC"_s), QStringList{u"FABRICA SUL LTDA"_s});
    EXPECT_EQ(rows[0].value(u"Doc"_s).toString(), u"11222333000181"_s);
    f.product = u"MANGA"_s;
    EXPECT_TRUE(SupplierListRows(db(), f).isEmpty());
    // The product text is still MANGA at this point. Both suppliers are listed nevertheless,
    // because the general mode does not look at that text.
    f.mode = SupplierMode::General;
    EXPECT_EQ(names(SupplierListRows(db(), f), u"Doc"_s).size(), 2);
}

TEST_F(ListReportsTest, TheSintegraInventoryFileFollowsTheLayoutOfTheAgreement)
{
    // A municipality made for this test, with codes that the company's idEstado and idCidade
    // repeat. The company's address reaches its city only through this pair.
    insertRow(u"tbMunicipio"_s, {{u"UF"_s, u"99"_s}, {u"munic"_s, u"99999"_s}, {u"NomeMunic"_s, u"CIDADE TESTE"_s}, {u"NomeUf"_s, u"TESTE"_s},
                                 {u"SiglaUF"_s, u"TT"_s}});
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA UM COMERCIO LTDA"_s}, {u"Nomfan"_s, u"LOJA UM"_s},
                              {u"CODCGC"_s, u"11222333000181"_s}, {u"INSEST"_s, u"123456789"_s}, {u"ENDCOM"_s, u"RUA DAS FLORES"_s},
                              {u"Numero"_s, u"120"_s}, {u"BAIRRO"_s, u"CENTRO"_s}, {u"CODCEP"_s, u"01001000"_s}, {u"Responsavel"_s, u"MARIA"_s},
                              {u"FONE01"_s, u"1133334444"_s}, {u"FAX_01"_s, u""_s}, {u"idEstado"_s, u"99"_s}, {u"idCidade"_s, u"99999"_s}});
    const QDateTime day(QDate(2025, 12, 31), QTime(0, 0));
    // Only the first item has fractions, a quantity of 12.5 and a total cost of 1234.56. The other
    // 119 cost 10 each, so the book's total is 1234.56 + 1190 = 2424.56.
    for (int i = 1; i <= 120; ++i)
        insertRow(u"tbInventarioFiscal"_s, {{u"Inventario"_s, u"00000007"_s}, {u"Data"_s, day}, {u"Empresa"_s, u"0001"_s},
                                            {u"Codigo"_s, u"P%1"_s.arg(i, 3, 10, QChar(u'0'))}, {u"Produto"_s, u"PRODUTO %1"_s.arg(i)},
                                            {u"Qtd"_s, i == 1 ? money(12, 5000) : money(1)}, {u"Und"_s, u"UN"_s},
                                            {u"Custo"_s, money(10)}, {u"TotCusto"_s, i == 1 ? money(1234, 5600) : money(10)},
                                            {u"ClassFiscal"_s, u"000000"_s}});
    const QList<QSqlRecord> rows = inventoryreports::FiscalInventoryRows(db(), u"0001"_s, u"00000007"_s);
    ASSERT_EQ(rows.size(), 120);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Inv123456789.txt"_s);
    inventoryreports::WriteSintegraInventory(path, rows, inventoryreports::FiscalInventoryProducts(db(), u"0001"_s, u"00000007"_s));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Every record ends with a carriage return and a line feed. Skipping empty parts removes the
    // piece after the last ending, which would otherwise count as a 244th line.
    const QStringList lines = QString::fromLatin1(f.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 243);
    // Each record is exactly 126 characters wide. This is a fatal assertion because the checks
    // that follow read fields by position, and one wrong width would shift them all.
    for (const QString& l : lines)
        ASSERT_EQ(l.size(), 126) << l.toStdString();
    // record 10: the month's first day to the inventory date, agreement 3
    EXPECT_EQ(lines[0].mid(0, 30), u"1011222333000181123456789     "_s);
    EXPECT_EQ(lines[0].mid(107, 19), u"2025120120251231331"_s);
    // record 74 of P001: date, code, 12,5 with three decimals, 1.234,56 with two
    const QString r74 = lines[2];
    // Type 74 followed by the inventory date as year, month and day. Then comes the code, filled
    // with spaces to 14 places, so P001 is followed by ten of them.
    EXPECT_EQ(r74.mid(0, 10), u"7420251231"_s);
    EXPECT_EQ(r74.mid(10, 14), u"P001          "_s);
    // The decimal point is implied: 12.5 with three decimals becomes 12500, and 1234.56 with two
    // becomes 123456. Both are filled with zeros on the left to 13 digits.
    EXPECT_EQ(r74.mid(24, 13), u"0000000012500"_s);
    EXPECT_EQ(r74.mid(37, 13), u"0000000123456"_s);
    EXPECT_EQ(r74.mid(50, 1), u"1"_s);
    // record 75: the period, the code, the unit and the 17,00 ICMS rate
    const QString r75 = lines[122];
    EXPECT_EQ(r75.mid(0, 18), u"752025120120251231"_s);
    EXPECT_EQ(r75.mid(18, 14), u"P001          "_s);
    EXPECT_EQ(r75.mid(93, 6), u"UN    "_s);
    EXPECT_EQ(r75.mid(99, 5), u"00000"_s);
    EXPECT_EQ(r75.mid(104, 4), u"1700"_s);
    // record 90: 120 records 74, 120 records 75, 243 in all
    const QString r90 = lines.last();
    EXPECT_EQ(r90.mid(0, 30), u"9011222333000181123456789     "_s);
    // Three groups of a two-digit type and an eight-digit count: 74 with 120, 75 with 120, and 99
    // with the total of 243, which includes the records 10, 11 and 90 itself.
    EXPECT_EQ(r90.mid(30, 30), u"740000012075000001209900000243"_s);
    EXPECT_EQ(r90.mid(125, 1), u"1"_s);
    // the book numbers the items and totals quantity and cost
    const QStringList book = textsOf(inventoryreports::FiscalBookDocument(rows));
    for (const char* t : {"REGISTRO DE INVENTÁRIO", "00001", "00120", "FIRMA: LOJA UM COMERCIO LTDA", "ESTOQUES EXISTENTES EM: 31/12/2025",
                          "Total do Inventário -->>", "2.424,56"})
        EXPECT_TRUE(book.contains(QString::fromUtf8(t))) << t;

    // from the menu: "Fiscal" writes the file under the data folder's Temp,
    // named as the shops' program names it, hands it to the editor and
    // previews the book
    logIn(u"000"_s);
    // The menu tests share this order: log in, register the screens, then refresh the menu, and
    // only then open a screen by its number.
    RegisterBuiltScreens(m_menu->dispatcher(), nucleo());
    m_menu->refreshAvailability();
    QStringList opened;
    EXPECT_TRUE(openScreen<TfrmdlgRelInventario>(1205, [&](TfrmdlgRelInventario& d) {
        // The callback is replaced before OK is clicked, so no editor is started and the path is
        // kept for the checks. The list lives outside the lambda because the dialog is closed by
        // the time it is read.
        d.openFile = [&](const QString& file) { opened << file; };
        d.cbLojas->setCurrentIndex(d.cbLojas->findData(u"0001"_s));
        // The number is typed without zeros. The rows are stored under 00000007, so the dialog has
        // to fill it up to eight digits or it would find nothing.
        d.edNumdoc->setText(u"7"_s);
        d.rbFiscal->setChecked(true);
        d.btnOk->click();
    }));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QFileInfo(opened[0]).fileName(), u"Inv123456789.Txt"_s);
    EXPECT_EQ(QFileInfo(opened[0]).dir().dirName(), u"Temp"_s);
    QFile written(opened[0]);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file written through the dialog must have the same 243 lines as the one written directly
    // above, so both routes are held to the same layout.
    EXPECT_EQ(QString::fromLatin1(written.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts).size(), 243);
    ASSERT_EQ(m_output->jobs.size(), 1);
    EXPECT_TRUE(textsOf(m_output->jobs[0].doc).contains(u"REGISTRO DE INVENTÁRIO"_s));
}

// The four items cover the possible outcomes: equal, found too much (5 against 2), missing (1
// against 4) and zero on both sides. The filter's kind then selects among them, with the item at 0
// and 0 absent even from the first list.
TEST_F(ListReportsTest, TheAdjustmentsListTheKindOfItemsWithTheirObservations)
{
    insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"G9"_s}, {u"Desgrp"_s, u"LATICINIOS"_s}});
    struct Item {
        const char* code;
        qint64 counted, system;
        const char* remark;
    };
    for (const Item& it : {Item{"A", 3, 3, ""}, Item{"B", 5, 2, "ACHADO NO DEPOSITO"}, Item{"C", 1, 4, ""}, Item{"D", 0, 0, ""}})
        insertRow(u"tbInventario02"_s, {{u"CODEMP"_s, u"0001"_s}, {u"C_INV"_s, u"00000015"_s}, {u"DTAINV"_s, changed(-1)},
                                        {u"Codprd"_s, QString::fromLatin1(it.code)}, {u"Cod_Produto"_s, QString::fromLatin1(it.code)},
                                        {u"Desprd"_s, u"ITEM "_s + QString::fromLatin1(it.code)}, {u"codgrp"_s, u"G9"_s}, {u"CODLIN"_s, u"L1"_s},
                                        {u"qtd"_s, money(it.counted)}, {u"qtd_sis"_s, money(it.system)}, {u"prccus"_s, money(2)},
                                        {u"prcven"_s, money(3)}, {u"observacao"_s, QString::fromLatin1(it.remark)}});
    // Inventory numbers are stored as eight digits filled with zeros, and a text with anything but
    // digits is refused with an exception instead of being searched for.
    EXPECT_EQ(inventoryreports::InventoryNumber(u"15"_s), u"00000015"_s);
    EXPECT_THROW(inventoryreports::InventoryNumber(u"1A"_s), std::invalid_argument);
    inventoryreports::AdjustmentFilter f;
    f.company = u"0001"_s;
    f.number = u"00000015"_s;
    // Captures the filter by reference and queries again at each call, so changing f.kind between
    // the calls is all it takes to test another kind.
    const auto codes = [&] { return names(inventoryreports::AdjustmentRows(db(), f), u"Codprd"_s); };
    EXPECT_EQ(codes(), (QStringList{u"A"_s, u"B"_s, u"C"_s}));   // both quantities 0: left out
    f.kind = inventoryreports::ListKind::Divergent;
    EXPECT_EQ(codes(), (QStringList{u"B"_s, u"C"_s}));
    f.kind = inventoryreports::ListKind::Excess;
    EXPECT_EQ(codes(), QStringList{u"B"_s});
    f.kind = inventoryreports::ListKind::Missing;
    EXPECT_EQ(codes(), QStringList{u"C"_s});
    f.kind = inventoryreports::ListKind::Divergent;
    // At a cost of 2 each, the surplus of 3 in B is worth 6,00 and the lack of 3 in C -6,00. The
    // counted quantities cost 5 × 2 + 1 × 2 = 12,00, and the system's cost the same, 2 × 2 + 4 ×
    // 2.
    const QStringList texts = textsOf(inventoryreports::AdjustmentsDocument(inventoryreports::AdjustmentRows(db(), f), false,
                                                                            inventoryreports::AdjustmentTitle(f.number, f.kind), u"LOJA UM"_s,
                                                                            QDateTime::currentDateTime()));
    for (const char* t : {"INVENTARIO DE PRODUTOS - No.00000015 (DIVERGENTES)", "GRUPO: LATICINIOS", "ACHADO NO DEPOSITO", "TOTAL DO GRUPO: LATICINIOS",
                          "TOTAL RELATÓRIO", "-3", "6,00", "-6,00", "12,00"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
}

// Whether entering the box selects the text it holds.
bool selectedOnEntry(QLineEdit* e)
{
    e->setText(u"ABC"_s);
    // Puts the cursor at the end with nothing selected, so a selection seen afterwards must come
    // from the focus event.
    e->setCursorPosition(3);
    // The event carries the default reason, for which a plain QLineEdit does not select its text,
    // as it does on Tab. A selection here is the work of the dialog.
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(e, &in);
    // Lets anything posted by the focus handler run before the selection is read, so a selection
    // made with a delay is seen too.
    QCoreApplication::processEvents();
    const bool selected = e->selectedText() == u"ABC"_s;
    // Empties the box again. Left in place, "ABC" would act as a filter when the caller later
    // clicks OK.
    e->clear();
    return selected;
}

// The dialogs are opened one after another and share the recorder. Jobs stand at 1 after the price
// table, stay there through the refusals of the fiscal and inventory dialogs, become 2 with the
// customer list and stay at 2 when the supplier list refuses.
TEST_F(ListReportsTest, TheDialogsOpenFromTheMenuAndPreviewTheirPrintouts)
{
    logIn(u"000"_s);
    RegisterBuiltScreens(m_menu->dispatcher(), nucleo());
    m_menu->refreshAvailability();
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA UM LTDA"_s}, {u"Nomfan"_s, u"LOJA UM"_s}});
    EXPECT_TRUE(openScreen<TfrmdlgRelTabelaPrecos>(1201, [&](TfrmdlgRelTabelaPrecos& d) {
        EXPECT_TRUE(d.cbEstoqueZerado->isChecked());
        EXPECT_EQ(d.rgPrint->checkedId(), 1);
        // the two price options exclude each other, ATACADO/VAREJO kept
        d.cbAtacadoVarejo->setChecked(true);
        d.cbPrecoAtacado->setChecked(true);
        EXPECT_TRUE(d.cbAtacadoVarejo->isChecked());
        EXPECT_FALSE(d.cbPrecoAtacado->isChecked());
        // entering a filter but the product's selects its whole text
        for (QLineEdit* e : {d.txtLinha, d.txtRef, d.txtDepto, d.txtGrupo, d.txtMarca, d.txtForn})
            EXPECT_EQ(selectedOnEntry(e), e != d.txtLinha) << e->objectName().toStdString();
        d.btnOk->click();
        ASSERT_EQ(m_output->jobs.size(), 1);
        EXPECT_TRUE(textsOf(m_output->jobs[0].doc).contains(u"SUCO UVA"_s));
        // A text that no product contains. The dialog must answer with its message and print
        // nothing, which the unchanged count of 1 in the next dialog confirms.
        d.txtLinha->setText(u"NADA ASSIM"_s);
        d.btnOk->click();
        EXPECT_EQ(responder->lastText(), NothingFound());
    }));
    EXPECT_TRUE(openScreen<TfrmRelatoriosFiscais>(103, [&](TfrmRelatoriosFiscais& d) {
        d.mdti->setText(u"31/02/2026"_s);
        d.cmdok->click();
        EXPECT_EQ(responder->lastText(), u"Data Inválida"_s);
        // Today is a valid date, so the dialog gets past its date check and reaches the query. No
        // fiscal document was inserted in this test, hence the message about missing records.
        d.mdti->setText(QDate::currentDate().toString(u"dd/MM/yyyy"_s));
        d.cmdok->click();
        EXPECT_EQ(responder->lastText(), fiscalreports::NoRecords());
        EXPECT_EQ(m_output->jobs.size(), 1);
    }));
    EXPECT_TRUE(openScreen<TfrmdlgRelInventario>(1205, [&](TfrmdlgRelInventario& d) {
        for (QLineEdit* e : {d.txtLinha, d.txtRef, d.txtDepto, d.txtGrupo, d.txtMarca, d.txtForn})
            EXPECT_TRUE(selectedOnEntry(e)) << e->objectName().toStdString();
        d.edNumdoc->setText(u"15"_s);
        d.cbLojas->setCurrentIndex(0);
        d.btnOk->click();
        // The click itself fills the typed 15 up to eight digits, without the box having been left
        // by keyboard. The inventory does not exist, and the message depends on whether the fiscal
        // option is chosen.
        EXPECT_EQ(d.edNumdoc->text(), u"00000015"_s);
        EXPECT_EQ(responder->lastText(), u"Não Foram Encontrados Produtos com esta(s) Característica(s)!!!"_s);
        d.rbFiscal->setChecked(true);
        d.btnOk->click();
        EXPECT_EQ(responder->lastText(), u"Inventário Informado Não Foi Localizado!!!"_s);
    }));
    // She has no category, so the customer list has no one to show. The dialog below is still
    // expected to produce a print job, unlike the price table, which only gives a message when
    // nothing is found.
    customer(u"000001"_s, u"ANA"_s, u"31"_s, u"03"_s, QVariant());
    // the two list dialogs are captioned with the program's product name
    const QString keptName = QGuiApplication::applicationDisplayName();
    // The display name belongs to the whole process, so it is changed only while the two dialogs
    // are opened and then put back. A made-up value proves that the captions are taken from it and
    // not from a fixed text.
    QGuiApplication::setApplicationDisplayName(u"Quorvel Marlune"_s);
    QStringList captions;
    EXPECT_TRUE(openScreen<TfrmdlgRelacaoClientes>(43, [&](TfrmdlgRelacaoClientes& d) { captions << d.windowTitle(); }));
    EXPECT_TRUE(openScreen<TfrmdlgRelacaoForncedor>(44, [&](TfrmdlgRelacaoForncedor& d) { captions << d.windowTitle(); }));
    QGuiApplication::setApplicationDisplayName(keptName);
    EXPECT_EQ(captions, (QStringList{u"Quorvel Marlune"_s, u"Quorvel Marlune"_s}));
    EXPECT_TRUE(openScreen<TfrmdlgRelacaoClientes>(43, [&](TfrmdlgRelacaoClientes& d) {
        EXPECT_FALSE(d.cbEstado->isEnabled());
        auto* panel = d.statusBar->findChild<QLabel*>(u"panel0"_s);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->text().startsWith(u"Banco de dados: "_s));
        d.setMode(int(CustomerMode::State));
        EXPECT_TRUE(d.cbEstado->isEnabled());
        // Changing to the route mode refills the two limits with 0000 and 9999, the full span of
        // sequences, so that OK works without any typing.
        d.setMode(int(CustomerMode::Route));
        EXPECT_EQ(d.DI->text(), u"0000"_s);
        EXPECT_EQ(d.DF->text(), u"9999"_s);
        d.btnOk->click();
        EXPECT_EQ(m_output->jobs.size(), 2);
    }));
    EXPECT_TRUE(openScreen<TfrmdlgRelacaoForncedor>(44, [&](TfrmdlgRelacaoForncedor& d) {
        d.setMode(int(SupplierMode::City));
        // Calls the print step directly instead of clicking OK. With no city chosen it must stop
        // at the warning, and the job count of 2 shows that nothing was printed.
        d.run();
        EXPECT_EQ(responder->lastText(), u"ATENÇÃO\n\nVOCÊ PRECISA SELECIONAR UMA CIDADE PARA EMITIR O RELATÓRIO"_s);
        EXPECT_EQ(m_output->jobs.size(), 2);
    }));
}

// The customer list by keys: Alt+E chooses the state mode (its lookup on,
// the focus on "Clientes"), and Enter walks the fields in the order of the
// form, the two limits before the category, to "&OK", which previews.
TEST_F(ListReportsTest, TheCustomerListWalksItsFieldsInTheOrderOfTheForm)
{
    logIn(u"000"_s);
    RegisterBuiltScreens(m_menu->dispatcher(), nucleo());
    m_menu->refreshAvailability();
    insertRow(u"tbClienteCategoria"_s, {{u"idCategoria"_s, 91}, {u"NomeCategoria"_s, u"VAREJO"_s}});
    // Sorted by the state's abbreviation, so this city lies in the state that the Down key will
    // pick first in the box. The customer has to live there, or the list printed at the end would
    // not contain her.
    const auto city = db::fetchOne(db(), u"SELECT UF, munic, SiglaUF FROM tbMunicipio ORDER BY SiglaUF, UF, munic"_s);
    ASSERT_TRUE(city.has_value());
    customer(u"000001"_s, u"ANA"_s, u"5"_s, u"1"_s, 91, {{u"idEstado"_s, city->value(0)}, {u"idCidade"_s, city->value(1)}});
    QStringList walked;
    EXPECT_TRUE(openScreen<TfrmdlgRelacaoClientes>(43, [&](TfrmdlgRelacaoClientes& d) {
        d.activateWindow();
        QCoreApplication::processEvents();
        EXPECT_EQ(d.DI->text(), QDate::currentDate().toString(u"dd/MM"_s));
        // The key goes to whichever widget has the focus, as it would for a user, and the shortcut
        // is resolved from there. That is why the window is activated and pending events are run
        // first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
        QTest::qWait(150);   // a letter's click is animated
        EXPECT_EQ(d.rgModo->checkedId(), int(CustomerMode::State));
        EXPECT_TRUE(d.cbEstado->isEnabled());
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget(), d.rgClientes->checkedButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d.cbEstado);
        QTest::keyClick(d.cbEstado, Qt::Key_Down);
        EXPECT_EQ(d.cbEstado->currentText(), city->value(2).toString().trimmed());
        // Four presses of Enter, each followed by a note of where the focus went. The OK button is
        // recognised by its pointer and written under a fixed name, and a lost focus is recorded
        // as "-" instead of being dereferenced.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QWidget* f = QApplication::focusWidget();
            walked << (f == d.btnOk ? u"btnOk"_s : f ? f->objectName() : u"-"_s);
        }
        // The fifth Enter falls on the OK button and must trigger it. The single job checked after
        // the dialog closes comes from this key press.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }));
    EXPECT_EQ(walked, (QStringList{u"DI"_s, u"DF"_s, u"cbCategoria"_s, u"btnOk"_s}));
    ASSERT_EQ(m_output->jobs.size(), 1);
    EXPECT_TRUE(textsOf(m_output->jobs[0].doc).contains(u"ANA"_s));
}

// The fiscal documents of store 01 in March 2026: two entry notes (January
// and March), a cancelled one, NFC-e authorised and cancelled, NF-e normal,
// of return, complementary, and one in February. The NF-e of the period
// stop at the start of its last day (the NFC-e run through it), so the
// return is dated the day before.
class FiscalDocumentsTest : public ListReportsTest {
protected:
    // The amounts are chosen so that each wrongly included document would show in a total. The
    // cancelled entry has a quantity of 99, and the cancelled NFC-e a quantity of 7 and an ICMS of
    // 9.
    void SetUp() override
    {
        ListReportsTest::SetUp();
        if (HasFatalFailure())
            return;
        insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA UM LTDA"_s}, {u"Nomfan"_s, u"LOJA UM"_s}, {u"Codcgc"_s, kCnpj}});
        insertRow(u"tbDistribuidor"_s, {{u"Codforn"_s, u"0007"_s}, {u"RAZSOC"_s, u"DISTRIBUIDORA NORTE"_s}, {u"idEstado"_s, u"35"_s}});
        entry(u"000101"_s, QDate(2026, 1, 15), 5, 4, false);
        entry(u"000102"_s, QDate(2026, 3, 10), 10, 2, false);
        entry(u"000103"_s, QDate(2026, 3, 11), 99, 1, true);
        nfce(u"1"_s, u"Autorizado o uso da NF-e"_s, QDate(2026, 3, 12), 30, 5, 3);
        nfce(u"2"_s, u"Cancelamento homologado"_s, QDate(2026, 3, 13), 50, 9, 7);
        // This note names the product by its long code 7890000001 and the return by the short
        // 0000001. The movement reports must match both forms, or the March exits of 3 + 4 - 1
        // would not come to 6.
        nfe(u"10"_s, u"NORMAL"_s, QDate(2026, 3, 14), 200, 36, u"7890000001"_s, 4);
        nfe(u"11"_s, u"DEVOLUÇÃO"_s, QDate(2026, 3, 30), 20, 3, u"0000001"_s, 1);
        nfe(u"12"_s, u"COMPLEMENTAR"_s, QDate(2026, 3, 15), 30, 5, u"0000001"_s, 0);
        nfe(u"9"_s, u"NORMAL"_s, QDate(2026, 2, 20), 40, 7, u"0000001"_s, 2);
    }

    // The company's CNPJ, written both in the company's row and as the issuer of each NF-e and
    // NFC-e. The exits are found through this number, not through the store code.
    static inline const QString kCnpj = u"12345678000195"_s;

    // Writes an entry note and its single item for the line L1. The header's value is quantity
    // times cost and the ICMS is 17 per cent of it: 10 × 2 = 20 gives 3.40. The printed number is
    // the last three digits, so 000102 appears as 102.
    void entry(const QString& number, const QDate& day, qint64 qty, qint64 cost, bool cancelled)
    {
        const QDateTime at(day, QTime(0, 0));
        insertRow(u"Notven"_s, {{u"Numnfi"_s, number}, {u"NumeroNF"_s, number.right(3)}, {u"Dtanfi"_s, at}, {u"Codloj"_s, u"01"_s},
                                {u"Status"_s, 3}, {u"Cancelado"_s, cancelled ? 1 : 0}, {u"Cupom"_s, 1}, {u"Codcli"_s, u"0007"_s},
                                {u"CODOPE"_s, u"1102"_s}, {u"Vlrnfi"_s, money(qty * cost)}, {u"BcIcms"_s, money(qty * cost)},
                                {u"VICMS"_s, money(qty * cost * 17, 0).toLongLong() / 100}});
        insertRow(u"Iteven"_s, {{u"Numnfi"_s, number}, {u"DTASAI"_s, at}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 3}, {u"CODLIN"_s, u"L1"_s},
                                {u"Codprd"_s, u"7890000001"_s}, {u"Quanti"_s, money(qty)}, {u"prccus"_s, money(cost)}});
    }

    // Writes an NFC-e header and one item that share the same four key columns. The value also
    // serves as the ICMS base, even for a cancelled document, so it is the report that has to
    // clear base and tax. The default time lies in the afternoon, where an end limit at midnight
    // would cut it off.
    void nfce(const QString& number, const QString& situation, const QDate& day, qint64 value, qint64 icms, qint64 qty,
              const QTime& at = QTime(15, 30))
    {
        const QVariantMap key{{u"DOC_EMIT"_s, kCnpj}, {u"AMBIENTE"_s, u"PRODUCAO"_s}, {u"SERIE"_s, u"1"_s}, {u"NUMNFCe"_s, number}};
        QVariantMap h = key;
        h.insert({{u"DATA"_s, QDateTime(day, at)}, {u"SITUACAO"_s, situation}, {u"FINALIDADE"_s, u"NORMAL"_s}, {u"CFOP"_s, u"5102"_s},
                  {u"VLR_LIQUIDO"_s, money(value)}, {u"BC_ICMS"_s, money(value)}, {u"VALOR_ICMS"_s, money(icms)}});
        insertRow(u"tbNFCe"_s, h);
        QVariantMap i = key;
        i.insert({{u"ITEM"_s, 1}, {u"CODPRD"_s, u"7890000001"_s}, {u"CODLIN"_s, u"0000001"_s}, {u"QUANTIDADE"_s, money(qty)}});
        insertRow(u"tbNFCeItem"_s, i);
    }

    // Writes an NF-e and one item under a common key. The given code fills both code columns of
    // the item, so one argument decides in which form the product is named. A complementary note
    // gets a base of 0 but keeps its ICMS, which is why the base total of the exits stays at 210.
    void nfe(const QString& number, const QString& finality, const QDate& day, qint64 value, qint64 icms, const QString& code, qint64 qty,
             const QTime& at = QTime(10, 0))
    {
        const QVariantMap key{{u"Doc_Emit"_s, kCnpj}, {u"Amb_NFe"_s, u"PRODUCAO"_s}, {u"Ser_NFe"_s, u"1"_s}, {u"Num_NFe"_s, number}};
        QVariantMap h = key;
        h.insert({{u"Emt_NFe"_s, QDateTime(day, at)}, {u"Sit_NFe"_s, u"Autorizado o uso da NF-e"_s}, {u"Fin_NFe"_s, finality},
                  {u"CFOP_NFe"_s, u"5102"_s}, {u"Num_Doc"_s, number}, {u"Tip_Doc"_s, u"1"_s}, {u"Tip_NFe"_s, u"SAIDA"_s}, {u"Alq_NFe"_s, u"1"_s},
                  {u"Dst_NFe"_s, u"1"_s}, {u"DOC_Dest"_s, u"11122233344"_s}, {u"UF_Dest"_s, u"MG"_s}, {u"Total_Nota"_s, money(value)},
                  {u"BCIcms"_s, money(finality == u"COMPLEMENTAR"_s ? 0 : value)}, {u"VLIcms"_s, money(icms)}});
        insertRow(u"tbNFe"_s, h);
        QVariantMap i = key;
        i.insert({{u"Item"_s, 1}, {u"Codigo"_s, code}, {u"Barras"_s, code}, {u"Und"_s, u"UN"_s}, {u"TpDesc"_s, u"P"_s}, {u"Qtd"_s, money(qty)},
                  {u"CFOP"_s, u"5102"_s}});
        insertRow(u"tbNFeItem"_s, i);
    }

    fiscaldocuments::Establishment store() const { return fiscaldocuments::EstablishmentOf(u"0001"_s, kCnpj, u"LOJA UM"_s); }
    // Reads a database amount as a decimal text with four places, so quantities can be compared
    // exactly and a failure shows a readable number.
    static QString quantity(const QSqlRecord& r, const QString& field) { return Money::fromDb(r.value(field)).toDecimalString(); }
};

// The exit totals combine several rules. The NFC-e give 30 + 50 = 80, with the cancelled one still
// counting by value, and the NF-e give 200 - 20 = 180, which makes 260. The ICMS is 5 for the
// NFC-e, since the cancelled one adds nothing, and 36 + 5 - 3 = 38 for the NF-e, together 43.
TEST_F(FiscalDocumentsTest, TheEntryAndExitReportsListTheStoresDocumentsWithTheirTotals)
{
    using namespace fiscaldocuments;
    const QDate from(2026, 3, 1), to(2026, 3, 31);
    EXPECT_EQ(store().store, u"01"_s);
    const QList<QSqlRecord> entries = EntryRows(db(), u"01"_s, from, to);
    ASSERT_EQ(entries.size(), 1);   // January is outside, the cancelled note left out
    EXPECT_EQ(entries[0].value(u"razsoc"_s).toString(), u"DISTRIBUIDORA NORTE"_s);
    EXPECT_EQ(entries[0].value(u"siglaUF"_s).toString(), u"SP"_s);
    const QStringList entryTexts = textsOf(EntriesDocument(entries, u"LOJA UM"_s, from, to, QDateTime::currentDateTime()));
    for (const char* t : {"NOTAS FISCAIS DE ENTRADA", "LOJA: LOJA UM", "01/03/2026", "À", "31/03/2026", "102", "20,00", "3,40", "TOTAL ICMS", "1"})
        EXPECT_TRUE(entryTexts.contains(QString::fromUtf8(t))) << t;

    const QList<QSqlRecord> exits = ExitRows(db(), store(), from, to);
    QStringList order;
    for (const QSqlRecord& r : exits)
        order << r.value(u"Tipo"_s).toString() + u' ' + r.value(u"NumeroNf"_s).toString().trimmed();
    // NFe 12 comes before NFe 11 because it is dated 15 March and the return 30 March. Within a
    // type the date decides, not the number.
    EXPECT_EQ(order, (QStringList{u"NFCe 1"_s, u"NFCe 2"_s, u"NFe 10"_s, u"NFe 12"_s, u"NFe 11"_s}));
    // a cancelled document keeps its value but no ICMS base or value
    EXPECT_EQ(Money::fromDb(exits[1].value(u"bcicms"_s)), Money());
    EXPECT_EQ(Money::fromDb(exits[1].value(u"vicms"_s)), Money());
    // The finality comes back cut to six letters. The share functions below are given the same
    // short form, "COMPLE", so they would not recognise a full word passed in its place.
    EXPECT_EQ(exits[4].value(u"Finalidade"_s).toString(), u"DEVOLU"_s);
    // accounting: 30 + 50 + 200 - 20, the complementary note 0; base 30 + 0 + 200 - 20;
    // ICMS: 5 + 0 + 36 + 5 - 3
    const QStringList exitTexts = textsOf(ExitsDocument(exits, u"LOJA UM"_s, from, to, QDateTime::currentDateTime()));
    for (const char* t : {"DOCUMENTOS FISCAIS DE SAÍDA", "DESTINATÁRIO", "FINALIDADE", "260,00", "210,00", "43,00", "80,00", "5,00", "38,00"})
        EXPECT_TRUE(exitTexts.contains(QString::fromUtf8(t))) << t;
    // A complementary note adds nothing to the accounting value but its whole ICMS to the tax, so
    // the two shares of the same document differ.
    EXPECT_EQ(AccountingShare(u"COMPLE"_s, Money::fromUnits(30)), Money());
    EXPECT_EQ(IcmsShare(u"COMPLE"_s, Money::fromUnits(5)), Money::fromUnits(5));
    // another issuer's documents are not the store's
    EXPECT_TRUE(ExitRows(db(), EstablishmentOf(u"0002"_s, u"99999999000191"_s, u"OUTRA"_s), from, to).isEmpty());
}

// The exits report ends the NF-e at the start of the period's last day and
// runs the NFC-e to its end.
TEST_F(FiscalDocumentsTest, TheExitsEndTheNfeAtTheStartOfTheLastDay)
{
    using namespace fiscaldocuments;
    // April is used because the fixture's documents lie in January to March. The list then holds
    // nothing but the five documents added here, each one placed on an edge of the period.
    const QDate last(2026, 4, 30);
    nfe(u"20"_s, u"NORMAL"_s, last, 10, 1, u"0000001"_s, 1, QTime(0, 0));     // the first instant of the last day
    nfe(u"21"_s, u"NORMAL"_s, last, 10, 1, u"0000001"_s, 1, QTime(0, 1));     // later that day
    nfe(u"22"_s, u"NORMAL"_s, QDate(2026, 4, 1), 10, 1, u"0000001"_s, 1, QTime(0, 0));
    nfce(u"30"_s, u"Autorizado o uso da NF-e"_s, last, 10, 1, 1, QTime(23, 59));
    nfce(u"31"_s, u"Autorizado o uso da NF-e"_s, last.addDays(1), 10, 1, 1, QTime(0, 0));
    QStringList listed;
    for (const QSqlRecord& r : ExitRows(db(), store(), QDate(2026, 4, 1), last))
        listed << r.value(u"Tipo"_s).toString() + u' ' + r.value(u"NumeroNf"_s).toString().trimmed();
    // Numbers 21 and 31 are missing: the first is an NF-e one minute into the last day, the second
    // an NFC-e of the next day. The NFC-e comes first although its date is the latest, so the type
    // is sorted before the date.
    EXPECT_EQ(listed, (QStringList{u"NFCe 30"_s, u"NFe 22"_s, u"NFe 20"_s}));
}

// The two reports count over different spans. In the monthly one the entry of January appears
// although the period starts in March, while the sale of February does not. The summary takes both
// entries and exits from the period alone.
TEST_F(FiscalDocumentsTest, TheMovementCountsTheYearsEntriesAndThePeriodsExits)
{
    using namespace fiscaldocuments;
    const QDate from(2026, 3, 1), to(2026, 3, 31);
    const QList<QSqlRecord> monthly = MonthlyMovementRows(db(), store(), from, to);
    // the store's lines by name, "*" lines left out
    EXPECT_EQ(names(monthly, u"codlin"_s), (QStringList{u"L5"_s, u"L4"_s, u"L3"_s, u"L1"_s}));
    const QSqlRecord& l1 = monthly.last();
    EXPECT_EQ(l1.value(u"linha"_s).toString(), u"SUCO UVA SULMAR"_s);
    EXPECT_EQ(quantity(l1, u"EntJan"_s), u"5.0000"_s);
    EXPECT_EQ(quantity(l1, u"EntMar"_s), u"10.0000"_s);
    EXPECT_EQ(quantity(l1, u"SaiFev"_s), u"0.0000"_s);   // before the period
    EXPECT_EQ(quantity(l1, u"SaiMar"_s), u"6.0000"_s);   // 3 + 4 - 1 (the return)
    // The balance of 9 is the year's entries, 5 + 10, less the 6 that went out. The cancelled
    // entry of 99 and the cancelled NFC-e of 7 play no part in it.
    EXPECT_EQ(quantity(l1, u"Atual"_s), u"9.0000"_s);
    const QStringList monthlyTexts = textsOf(MonthlyMovementDocument(monthly, u"LOJA UM"_s, QDateTime::currentDateTime()));
    for (const char* t : {"MOVIMENTAÇÃO DE PRODUTOS", "LOJA: LOJA UM", "J", "(E)", "(S)", "Saldo", "LINHAS", "4", "9"})
        EXPECT_TRUE(monthlyTexts.contains(QString::fromUtf8(t))) << t;

    // With the last argument true only products with movement in the period are returned, which
    // leaves one of the four lines. With false all four come back, as checked further down.
    const QList<QSqlRecord> moved = SummaryMovementRows(db(), store(), from, to, true);
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(quantity(moved[0], u"ENTRADAS"_s), u"10.0000"_s);
    EXPECT_EQ(quantity(moved[0], u"SAIDAS"_s), u"6.0000"_s);
    // The balance here equals the 5 held in the stock row, not 10 - 6 and not the monthly report's
    // 9.
    EXPECT_EQ(quantity(moved[0], u"SALDO"_s), u"5.0000"_s);
    EXPECT_EQ(quantity(moved[0], u"CUSTO"_s), u"2.0000"_s);
    // the first quarter: cost weighted over both entries, (5 x 4 + 10 x 2) / 15
    EXPECT_EQ(quantity(SummaryMovementRows(db(), store(), QDate(2026, 1, 1), to, true).first(), u"CUSTO"_s), u"2.6700"_s);
    const QList<QSqlRecord> all = SummaryMovementRows(db(), store(), from, to, false);
    EXPECT_EQ(all.size(), 4);
    const QStringList summaryTexts = textsOf(SummaryMovementDocument(all, u"LOJA UM"_s, QDateTime::currentDateTime()));
    for (const char* t : {"RESUMO DE MOVIMENTAÇÃO DE PRODUTOS", "TOT.ENT", "TOTAL FINAL", "10", "6", "2,00", "20,00", "12,00"})
        EXPECT_TRUE(summaryTexts.contains(QString::fromUtf8(t))) << t;
}

// One dialog leads to two kinds of result: operation 1 sends a document to the page output, while
// 3 and 5 write workbooks and pass their paths to openFile. The job count and the list of opened
// files are therefore checked separately.
TEST_F(FiscalDocumentsTest, TheDialogOpensFromTheMenuPreviewsAndWritesTheSheets)
{
    logIn(u"000"_s);
    RegisterBuiltScreens(m_menu->dispatcher(), nucleo());
    m_menu->refreshAvailability();
    EXPECT_TRUE(m_menu->menuAction(106)->isEnabled());
    QStringList opened;
    EXPECT_TRUE(openScreen<TfrmDlgRelDocCompras>(106, [&](TfrmDlgRelDocCompras& d) {
        EXPECT_EQ(d.windowTitle(), u"DOCUMENTOS FISCAIS"_s);
        EXPECT_EQ(d.rgOperacao->checkedId(), 0);
        EXPECT_TRUE(d.ckbProdMovi->isChecked());
        const QDate today = QDate::currentDate();
        EXPECT_EQ(d.mdti->text(), QDate(today.year(), today.month(), 1).toString(u"dd/MM/yyyy"_s));
        // The default period is the whole current month, from its first day to its last, and does
        // not end today.
        EXPECT_EQ(d.mdtf->text(), QDate(today.year(), today.month(), today.daysInMonth()).toString(u"dd/MM/yyyy"_s));
        // Set before any click, so the workbooks are recorded here and not handed to a program on
        // the machine.
        d.openFile = [&](const QString& path) { opened << path; };
        d.mdti->setText(u"31/02/2026"_s);
        d.cmdok->click();
        EXPECT_EQ(responder->lastText(), u"Data Inválida"_s);
        d.mdti->setText(u"01/03/2026"_s);
        d.mdtf->setText(u"31/03/2026"_s);
        // no establishment chosen: the first one
        d.rgOperacao->button(1)->setChecked(true);
        d.cmdok->click();
        ASSERT_EQ(m_output->jobs.size(), 1);
        EXPECT_TRUE(textsOf(m_output->jobs[0].doc).contains(u"260,00"_s));
        for (int op : {3, 5}) {
            d.rgOperacao->button(op)->setChecked(true);
            d.cmdok->click();
        }
    }));
    // Fatal because the next two lines index into the list. The order of the paths follows the
    // loop over the operations: the monthly movement first, then the summary.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[0].endsWith(u"MovimentacaoEstoque.xlsx"_s));
    EXPECT_TRUE(opened[1].endsWith(u"ResumoMovimentacaoEstoque.xlsx"_s));
    for (const QString& path : opened)
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
}

// The four documents on paper: the title under the page header and above
// the column heads, each total under its caption, no text over another.
TEST_F(FiscalDocumentsTest, TheDocumentsPrintTheirTitleOverTheirHeadsAndTheirTotalsApart)
{
    using namespace fiscaldocuments;
    const QDate from(2026, 3, 1), to(2026, 3, 31);
    const QDateTime now = QDateTime::currentDateTime();
    // Pairs each document with its title and one column caption, so the same layout checks run
    // over all four. The documents are built here, before the loop, from the rows of the fixture.
    const struct {
        report::Document doc;
        QString title, head;
    } docs[] = {{EntriesDocument(EntryRows(db(), u"01"_s, from, to), u"LOJA UM"_s, from, to, now), u"NOTAS FISCAIS DE ENTRADA"_s, u"EMITENTE"_s},
                {ExitsDocument(ExitRows(db(), store(), from, to), u"LOJA UM"_s, from, to, now), u"DOCUMENTOS FISCAIS DE SAÍDA"_s,
                 u"DESTINATÁRIO"_s},
                {MonthlyMovementDocument(MonthlyMovementRows(db(), store(), from, to), u"LOJA UM"_s, now), u"MOVIMENTAÇÃO DE PRODUTOS"_s,
                 u"PRODUTO"_s},
                {SummaryMovementDocument(SummaryMovementRows(db(), store(), from, to, false), u"LOJA UM"_s, now),
                 u"RESUMO DE MOVIMENTAÇÃO DE PRODUTOS"_s, u"PRODUTO"_s}};
    for (const auto& d : docs) {
        SCOPED_TRACE(d.title.toStdString());
        const QStringList texts = textsOf(d.doc);
        ASSERT_TRUE(texts.contains(d.title));
        // A missing caption fails too: indexOf then returns -1, and the title's position, known to
        // be 0 or more, cannot be below it.
        EXPECT_LT(texts.indexOf(d.title), texts.indexOf(d.head));
        const QStringList over = overlappingTexts(d.doc);
        EXPECT_TRUE(over.isEmpty()) << over.join(u" | "_s).toStdString();
    }
}

// The taxes, fiscal documents and inventory dialogs from the menu by their
// keys, on a day of one digit: Enter walks every box to "&Ok"; a refusal
// puts the focus back in the box it refuses.
TEST_F(ListReportsTest, TheFiscalAndInventoryDialogsWalkByKeysAndFocusWhatTheyRefuse)
{
    // Installs the key handling for the application, under which Enter moves from box to box. It
    // has to be in place before the dialogs are walked.
    formkeys::installConventions();
    logIn(u"000"_s);
    RegisterBuiltScreens(m_menu->dispatcher(), nucleo());
    m_menu->refreshAvailability();
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA UM LTDA"_s}, {u"Nomfan"_s, u"LOJA UM"_s}, {u"Codcgc"_s, u"12345678000195"_s}});
    const auto focused = [] { return QApplication::focusWidget(); };
    // The Tab reason makes the box behave as if it had been reached by keyboard, so what is typed
    // takes the place of the old text. Dates are typed as digits alone: 31022027 stands for
    // 31/02/2027.
    const auto typeIn = [](QWidget* box, const QString& text) {
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box, text);
    };
    // Presses Enter until the given widget has the focus and returns the names of the boxes it
    // left, without the target itself. The limit of 15 steps ends the walk if the focus goes round
    // without reaching the target. Some widget must have the focus when it starts.
    const auto walk = [&](QWidget* until) {
        QStringList names;
        for (int i = 0; i < 15 && focused() != until; ++i) {
            names << focused()->objectName();
            QTest::keyClick(focused(), Qt::Key_Return);
        }
        return names;
    };
    // The application has a focus widget only while one of its windows is active, so the dialog is
    // shown and awaited first. The callers assert the result because everything after it reads the
    // focus.
    const auto activate = [](QWidget* d) {
        d->show();
        QApplication::setActiveWindow(d);
        return QTest::qWaitForWindowActive(d);
    };
    const QString today = QDate::currentDate().toString(u"dd/MM/yyyy"_s);
    EXPECT_TRUE(openScreen<TfrmRelatoriosFiscais>(103, [&](TfrmRelatoriosFiscais& d) {
        ASSERT_TRUE(activate(&d));
        EXPECT_EQ(d.mdti->text(), today);
        EXPECT_EQ(focused(), d.mdti);
        EXPECT_EQ(walk(d.cmdok).mid(0, 3), (QStringList{u"mdti"_s, u"mdtf"_s, u"cbemp"_s}));
        typeIn(d.mdtf, u"31022027"_s);
        // The focus is moved to the button before the refusal is provoked. Finding it in mdtf
        // afterwards thus proves that the dialog put it there, and that it chose the wrong date
        // and not the first box.
        d.cmdok->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d.cmdok, Qt::Key_Return);
        EXPECT_EQ(responder->lastText(), u"Data Inválida"_s);
        EXPECT_EQ(focused(), d.mdtf);
        // Types today's date again, without its slashes. With the period valid, the next message
        // is the one about missing records, so the refusal left nothing behind that blocks a
        // second try.
        typeIn(d.mdtf, QString(today).remove(u'/'));
        d.cmdok->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d.cmdok, Qt::Key_Return);
        EXPECT_EQ(responder->lastText(), fiscalreports::NoRecords());
    }));
    EXPECT_TRUE(openScreen<TfrmDlgRelDocCompras>(106, [&](TfrmDlgRelDocCompras& d) {
        ASSERT_TRUE(activate(&d));
        EXPECT_EQ(walk(d.cmdok).mid(0, 1), QStringList{u"cmbEstabelecimento"_s});
        typeIn(d.mdti, u"32012027"_s);
        d.cmdok->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d.cmdok, Qt::Key_Return);
        EXPECT_EQ(responder->lastText(), u"Data Inválida"_s);
        EXPECT_EQ(focused(), d.mdti);
    }));
    EXPECT_TRUE(openScreen<TfrmdlgRelInventario>(1205, [&](TfrmdlgRelInventario& d) {
        ASSERT_TRUE(activate(&d));
        EXPECT_EQ(focused(), d.txtLinha);
        EXPECT_TRUE(d.rbFiscal->isVisible());
        EXPECT_EQ(walk(d.btnOk).mid(0, 8), (QStringList{u"txtLinha"_s, u"txtRef"_s, u"txtDepto"_s, u"txtGrupo"_s, u"txtMarca"_s, u"txtForn"_s,
                                                        u"cbLojas"_s, u"edNumdoc"_s}));
        typeIn(d.edNumdoc, u"15"_s);
        // Leaving the box is what fills the number up to eight digits here, before any click on
        // OK.
        QTest::keyClick(d.edNumdoc, Qt::Key_Tab);
        EXPECT_EQ(d.edNumdoc->text(), u"00000015"_s);
        d.edNumdoc->clear();
        // An invalid number is refused when the box is left. The Tab that should have moved on
        // ends with the focus back in the same box and a message quoting the text.
        typeIn(d.edNumdoc, u"1A"_s);
        QTest::keyClick(d.edNumdoc, Qt::Key_Tab);
        EXPECT_EQ(responder->lastText(), u"'1A' não é um número de inventário válido."_s);
        EXPECT_EQ(focused(), d.edNumdoc);
        // The number is now valid, so the check moves on to the company, which has not been
        // chosen. The focus goes to that box and not back to the number.
        d.edNumdoc->setText(u"7"_s);
        d.btnOk->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d.btnOk, Qt::Key_Return);
        EXPECT_EQ(responder->lastText(), u"Selecione a Empresa."_s);
        EXPECT_EQ(focused(), d.cbLojas);
    }));
}

} // namespace
