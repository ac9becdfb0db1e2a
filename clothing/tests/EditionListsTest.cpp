// The clothing edition's products list, its price panel, the stock listing
// by grade and the price table by grade on each engine: the list's stock
// sums per line, the price save for every store or the workstation's, the
// negatives listing in text and on the page, and the grade table's one line
// per model.

#include "backoffice/catalogue/ProductLookups.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "backoffice/stock/TdtmProduto.h"
#include "clothing/ClothingCatalogue.h"
#include "clothing/GradeReports.h"
#include "clothing/ModelPriceAdjustment.h"
#include "clothing/TDmProd.h"
#include "core/Db.h"
#include "core/TdtmSistema.h"
#include "clothing/LineList.h"
#include "core/Money.h"
#include "core/RowSet.h"
#include "report/Renderer.h"
#include "schema/procedures/Procedures.h"
#include "textprint/TextPrinter.h"
#include "textprint/documents/ListTextReports.h"

#include "PdfTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {
// Whole units only: units(3) is the amount 3, used alike for quantities, prices and percentages.
Money units(int n) { return Money::fromUnits(n); }
} // namespace

// Gives every test the same small shop: two stores, one brand, an active line with stock, an
// active one without and an inactive one. The expected sums and counts below follow from these
// rows, so a row added here changes them in several tests.
class EditionLists : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the inserts would run on a fixture that isn't ready.
        if (HasFatalFailure())
            return;
        schema::procedures::installCaller();
        insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Nomfan"_s, u"LOJA CENTRO"_s}, {u"Razsoc"_s, u"LOJA CENTRO LTDA"_s}});
        insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0002"_s}, {u"Nomfan"_s, u"LOJA BAIRRO"_s}, {u"Razsoc"_s, u"LOJA BAIRRO LTDA"_s}});
        insertRow(u"Fornecedor"_s, {{u"Codforn"_s, u"0009"_s}, {u"Razsoc"_s, u"CONFECCOES SUL LTDA"_s}});
        // The brand points at supplier 0009. That link is how the products list later shows
        // CONFECCOES SUL LTDA as the maker of a line.
        insertRow(u"Marcas"_s, {{u"Codmar"_s, u"0123"_s}, {u"Descri"_s, u"ACME"_s}, {u"Codforn"_s, u"0009"_s}});
        insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"01"_s}, {u"Desgrp"_s, u"CAMISARIA"_s}});
        insertRow(u"Segmento"_s, {{u"Codseg"_s, u"01"_s}, {u"Nomseg"_s, u"MASCULINO"_s}});
        line(u"000001"_s, u"CAMISA"_s);
        line(u"000002"_s, u"CALCA"_s);
        // The leading asterisk in the name is what marks a line inactive. Sizes carry it in Codtam
        // and models in Reffab.
        line(u"000003"_s, u"*BERMUDA"_s);
        // Both models belong to CAMISA. CALCA gets no model, size or stock row, which makes it the
        // line that can be inactivated and the one with a null stock sum.
        insertRow(u"Modelo"_s, {{u"Codmod"_s, u"000010"_s}, {u"Codlin"_s, u"000001"_s}, {u"Reffab"_s, u"R10"_s}, {u"Descor"_s, u"AZUL"_s}});
        insertRow(u"Modelo"_s, {{u"Codmod"_s, u"000011"_s}, {u"Codlin"_s, u"000001"_s}, {u"Reffab"_s, u"R11"_s}, {u"Descor"_s, u"BRANCA"_s}});
        // CAMISA R10 P and M in both stores (M missing in 02), R11 G in 01
        size(u"0000000001"_s, u"2001230000011"_s, u"000010"_s, u"P"_s, {{u"01"_s, 3}, {u"02"_s, 2}});
        size(u"0000000002"_s, u"2001230000028"_s, u"000010"_s, u"M"_s, {{u"01"_s, 5}});
        size(u"0000000003"_s, u"2001230000035"_s, u"000011"_s, u"G"_s, {{u"01"_s, 1}});
    }

    void line(const QString& code, const QString& name)
    {
        insertRow(u"Linhas"_s, {{u"Codlin"_s, code}, {u"Nomlin"_s, name}, {u"Codmar"_s, u"0123"_s}, {u"Codgrp"_s, u"01"_s},
                                {u"Codseg"_s, u"01"_s}, {u"Und"_s, u"PC"_s}});
    }
    // Writes one product row and then one stock row for each store in the list. The line is fixed
    // at 000001, so the model passed must be one of CAMISA's.
    void size(const QString& id, const QString& barcode, const QString& model, const QString& sizeText,
              const QList<QPair<QString, int>>& stock)
    {
        insertRow(u"Prodto"_s, {{u"Codprd"_s, barcode}, {u"Cod_Produto"_s, id}, {u"Codlin"_s, u"000001"_s}, {u"CodMod"_s, model},
                                {u"Codtam"_s, sizeText}, {u"Dtaatu"_s, QDateTime(QDate(2026, 1, 5), QTime(10, 0))}});
        // Counts the stores of this size, so prices differ by store. The first gets cost 20 and
        // price 50, the second 21 and 60. Braced lists are evaluated left to right, so the cost
        // reads n before the price's n++ raises it.
        int n = 0;
        for (const auto& [store, quantity] : stock)
            insertRow(u"Estoq"_s, {{u"Codloj"_s, store}, {u"Codprd"_s, barcode}, {u"Cod_Produto"_s, id}, {u"Codlin"_s, u"000001"_s},
                                   {u"Codmod"_s, model}, {u"Codtam"_s, sizeText}, {u"Atual"_s, units(quantity).toDb()},
                                   {u"PrecoCompra"_s, units(20 + n).toDb()}, {u"PrecoVenda"_s, units(50 + 10 * n++).toDb()},
                                   {u"PrecoVenda2"_s, units(45).toDb()}, {u"Minimo"_s, units(2).toDb()}, {u"Maximo"_s, units(9).toDb()}});
    }
    // Reads the one value of a query as Money, so amounts are compared as numbers whatever form
    // the engine returns them in.
    Money money(const QString& sqlText, const QVariantList& p = {}) { return Money::fromDb(value(sqlText, p)); }
};

TEST_F(EditionLists, TheListShowsOneRowPerLineWithTheStoresSums)
{
    ProductList::Criteria c;
    c.store = u"01"_s;
    QList<QSqlRecord> rows = clothinglist::LineRows(nucleo(), c, 0);
    ASSERT_EQ(rows.size(), 2);   // the inactive line is left out
    EXPECT_EQ(rows.at(0).value(u"Codlin"_s).toString(), u"000001"_s);
    // Store 01 holds 3 P, 5 M and 1 G, so the three stock rows come back as a single line with 9.
    EXPECT_EQ(Money::fromDb(rows.at(0).value(u"Atual"_s)), units(9));
    EXPECT_EQ(Money::fromDb(rows.at(0).value(u"PrecoCompra"_s)), units(20));
    EXPECT_EQ(Money::fromDb(rows.at(0).value(u"PrecoVenda"_s)), units(50));
    EXPECT_EQ(rows.at(0).value(u"Fabricante"_s).toString(), u"CONFECCOES SUL LTDA"_s);
    // a line without stock rows is listed with an empty sum
    EXPECT_EQ(rows.at(1).value(u"Nomlin"_s).toString(), u"CALCA"_s);
    // Null, not zero: it tells a line that has no stock rows from one whose stock adds up to
    // nothing.
    EXPECT_TRUE(rows.at(1).value(u"Atual"_s).isNull());

    // The pattern takes in every store, so store 02's 2 P join the 9 of store 01 and the sum
    // becomes 11.
    c.store = u"%%"_s;
    rows = clothinglist::LineRows(nucleo(), c, 2);   // by name: CALCA first
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(1).value(u"Codlin"_s).toString(), u"000001"_s);
    EXPECT_EQ(Money::fromDb(rows.at(1).value(u"Atual"_s)), units(11));
    EXPECT_EQ(Money::fromDb(rows.at(1).value(u"PrecoCompra"_s)), units(21));   // the highest of every store
    // Only store 02 sells at 60. The line shows the highest price, not the 50 of the first store.
    EXPECT_EQ(Money::fromDb(rows.at(1).value(u"PrecoVenda"_s)), units(60));

    c.showInactive = true;
    // Only CAMISA has 11 units to meet the minimum of 1. CALCA and the inactive BERMUDA have no
    // stock rows and still count, which gives 3.
    c.qtd1 = units(1);   // the quantity range keeps lines without stock rows
    EXPECT_EQ(clothinglist::LineRows(nucleo(), c, 0).size(), 3);
}

TEST_F(EditionLists, ThePricePanelUpdatesEveryStoreOrCreatesTheWorkstationsRows)
{
    // The values agree with each other: cost 30 plus 100 percent is the price 60, and cost 30 plus
    // 50 percent is the wholesale price 45.
    const clothinglist::LinePrices p{units(30), units(100), units(60), units(50), units(45)};
    // A lambda that queries again at each call, so the same check can be made after both saves.
    const auto count = [this] { return value(u"SELECT COUNT(*) FROM Estoq WHERE Codlin = '000001'"_s).toInt(); };
    // The two texts go to the log as given, hence 30,0000 and 60,0000 in the entry checked below.
    // The true after them updates the rows of every store.
    clothinglist::SaveLinePrices(nucleo(), u"000001"_s, p, u"30,0000"_s, u"60,0000"_s, true, u"WJX"_s, u"MARIA"_s);
    EXPECT_EQ(count(), 4) << "every store's rows, none created";
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Estoq WHERE Codlin = '000001' AND PrecoCompra = ? AND PrecoVenda = ? AND PrecoVenda2 = ?"_s,
                    {units(30).toDb(), units(60).toDb(), units(45).toDb()})
                  .toInt(),
              4);
    // Store 02 has just one stock row at this point, so the query needs no product code. The price
    // save must leave the minimum and maximum as they were.
    EXPECT_EQ(money(u"SELECT Minimo FROM Estoq WHERE Codloj = '02'"_s), units(2));
    EXPECT_EQ(money(u"SELECT Maximo FROM Estoq WHERE Codloj = '02'"_s), units(9));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao = 'Alterando Preço Linha:000001;30,0000;60,0000'"_s).toInt(), 1);

    // Names the store that a save with false writes to. It has to be set before the second call.
    setParameter(u"idEstoqueAcabado"_s, u"02"_s);
    const clothinglist::LinePrices q{units(32), units(100), units(64), units(50), units(48)};
    clothinglist::SaveLinePrices(nucleo(), u"000001"_s, q, u"32"_s, u"64"_s, false, u"WJX"_s, u"MARIA"_s);
    // Store 02 had only size P. M and G are added to the four existing rows, which makes 6.
    EXPECT_EQ(count(), 6) << "the two sizes store 02 lacked";
    // A row created by the price save starts with no stock. It must not copy store 01's 5 units.
    EXPECT_EQ(money(u"SELECT Atual FROM Estoq WHERE Codloj = '02' AND Codprd = '2001230000028'"_s), Money());
    EXPECT_EQ(money(u"SELECT PrecoVenda FROM Estoq WHERE Codloj = '02' AND Codprd = '2001230000035'"_s), units(64));
    // Store 01 keeps the 60 of the first save, which shows that the second one stayed within store
    // 02.
    EXPECT_EQ(money(u"SELECT PrecoVenda FROM Estoq WHERE Codloj = '01' AND Codprd = '2001230000035'"_s), units(60));
}

TEST_F(EditionLists, TheNegativesListingInTextAndOnThePage)
{
    // Turns the 5 M of store 01 into -2. It is the only negative row, so the listing must hold
    // exactly this one.
    sql(u"UPDATE Estoq SET Atual = ? WHERE Codloj = '01' AND Codprd = '2001230000028'"_s, {units(-2).toDb()});
    stocklisting::Options o;
    o.negatives = true;
    const stocklisting::Selection s = gradereports::Select(o, QDate(2026, 3, 1));
    EXPECT_EQ(s.tipo, 5);
    EXPECT_EQ(s.title, u"PRODUTOS NEGATIVOS EM ESTOQUE"_s);
    const QList<QSqlRecord> rows = gradereports::Open(nucleo(), stocklisting::Filters{}, s);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().value(u"CODPRD"_s).toString(), u"2001230000028"_s);
    // "DEPARTAMENTO" filters the line's department
    stocklisting::Filters byDepartment;
    byDepartment.department = u"FEM"_s;
    // The line's segment is MASCULINO, so FEM finds nothing, while MASC below matches on part of
    // the name.
    EXPECT_TRUE(gradereports::Open(nucleo(), byDepartment, s).isEmpty());
    byDepartment.department = u"MASC"_s;
    EXPECT_EQ(gradereports::Open(nucleo(), byDepartment, s).size(), 1);
    EXPECT_EQ(Money::fromDb(rows.first().value(u"ATUAL"_s)), units(-2));

    // the text file
    const QString file = textprint::DocumentPath(textprint::Folder::Temp, textdocs::StockReportFile);
    // Creates the folder of the text file in case it isn't there yet.
    QDir().mkpath(QFileInfo(file).absolutePath());
    // The answer is set before the print call, so a question asked while printing gets a No and
    // the test doesn't wait.
    responder->no();
    textdocs::ListTextReports(nucleo()).PrintApparelStockReport(RowSet{rows, 0}, s.title);
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QString written = QString::fromLatin1(text.readAll());
    EXPECT_TRUE(written.contains(s.title));
    EXPECT_TRUE(written.contains(u"CAMISA R10 AZUL M"_s)) << written.toStdString();
    // Size P has positive stock in both stores. Its absence shows that the file holds the selected
    // rows and not the whole model.
    EXPECT_FALSE(written.contains(u"CAMISA R10 AZUL P"_s));

    // the stock balance page, read back
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"estoque.pdf"_s);
    gradereports::Layout l;
    l.kind = 1;
    l.title = s.title;
    // The four-digit code 0001 is printed as 01 in front of the name, as the page check below
    // expects.
    l.company = gradereports::CompanyLine(u"0001"_s, u"LOJA CENTRO"_s);
    l.printed = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
    report::writePdf(gradereports::StockDocument(rows, l), pdf, 300);
    const QString page = reporttest::pdfText(pdf);
    EXPECT_TRUE(page.contains(u"PRODUTOS NEGATIVOS EM ESTOQUE"_s));
    EXPECT_TRUE(page.contains(u"01-LOJA CENTRO"_s));
    EXPECT_TRUE(page.contains(u"2001230000028 CAMISA R10 AZUL M R10"_s)) << page.toStdString();
    EXPECT_TRUE(page.contains(u"Resumo Total do Grupo CAMISARIA"_s));
    EXPECT_TRUE(page.contains(u"Resumo Total de Itens no Estoque"_s));

    // the grade check sheet keeps its own heading
    l.kind = 3;
    // The same rows are written again to the same path, so the file must be read anew. The title
    // is still set in the layout, but this kind prints its own.
    report::writePdf(gradereports::StockDocument(rows, l), pdf, 300);
    const QString sheet = reporttest::pdfText(pdf);
    EXPECT_TRUE(sheet.contains(u"RELAÇÃO DE CONFERÊNCIA POR GRADE"_s));
    EXPECT_FALSE(sheet.contains(s.title));
}

TEST_F(EditionLists, OptionsAndMarkup)
{
    // One listing option with the type, threshold and title it must select. The name only labels a
    // failure through SCOPED_TRACE.
    struct Case {
        const char* name;
        stocklisting::Options o;
        int tipo, zerado;
        QString title;
    };
    stocklisting::Options zeroed, missing, below, maximum;
    zeroed.zeroed = true;
    missing.missing = true;
    missing.missingDays = 30;
    below.below = true;
    // This quantity reaches two results: it becomes the threshold 5 and also ends the title,
    // ABAIXO DE 5.
    below.belowQuantity = 5;
    maximum.maximum = true;
    const Case cases[] = {
        {"none", {}, 0, 1, u"PRODUTOS COM SALDO EM ESTOQUE"_s},
        {"zeroed", zeroed, 1, -999999, u"PRODUTOS EM ESTOQUE"_s},
        {"missing", missing, 3, 0, u"PRODUTOS FALTANDO EM ESTOQUE - A MAIS DE 30 DIAS"_s},
        {"below", below, 7, 5, u"PRODUTOS EM ESTOQUE - ABAIXO DE 5"_s},
        {"maximum", maximum, 9, 1, u"PRODUTOS EM ESTOQUE - ACIMA DO MÁXIMO "_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const stocklisting::Selection s = gradereports::Select(c.o, QDate(2026, 3, 1));
        EXPECT_EQ(s.tipo, c.tipo);
        EXPECT_EQ(s.zerado, c.zerado);
        EXPECT_EQ(s.title, c.title);
    }
    // With cost 20 and price 50, true gives the ratio 50 / 20 = 2.5, and false gives the gain over
    // cost in percent, 30 / 20 = 150.
    EXPECT_EQ(gradereports::Markup(units(20), units(50), units(2), true), Money::fromRatio(5, 2));
    EXPECT_EQ(gradereports::Markup(units(20), units(50), units(2), false), units(150));
    EXPECT_EQ(gradereports::Markup(units(20), units(50), Money(), false), Money()) << "no stock: no markup";
    // With no code and no name the heading stands for all the companies of the group.
    EXPECT_EQ(gradereports::CompanyLine(QString(), QString()), u"TODAS AS EMPRESAS DO GRUPO"_s);
}

TEST_F(EditionLists, ThePriceTableByGradePrintsOneLinePerModel)
{
    gradereports::GradeTableFilters f;
    // Store 01 alone, so the prices on the page are 50 and 20 and not store 02's 60 and 21.
    f.store = u"01"_s;
    const QList<QSqlRecord> rows = gradereports::GradeTableRows(nucleo(), f);
    ASSERT_FALSE(rows.isEmpty());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"tabela.pdf"_s);
    // Extra::Cost adds the Custo column, and the 20,0000 checked below comes from it.
    report::writePdf(gradereports::GradeTableDocument(rows, u"TABELA GERAL DE PRECOS"_s, u"LOJA CENTRO LTDA"_s,
                                                      gradereports::Extra::Cost, QDateTime(QDate(2026, 3, 1), QTime(9, 0))),
                     pdf, 300);
    const QString page = reporttest::pdfText(pdf);
    EXPECT_TRUE(page.contains(u"TABELA GERAL DE PRECOS"_s));
    EXPECT_TRUE(page.contains(u"CAMISARIA"_s));
    EXPECT_TRUE(page.contains(u"Custo"_s));
    // The R10 model has two sizes in store 01, P and M, so a count of 1 proves that sizes are
    // merged. R11 has a single size there.
    EXPECT_EQ(page.count(u"CAMISA R10 AZUL - R10 ( ACME )"_s), 1) << page.toStdString();
    EXPECT_EQ(page.count(u"CAMISA R11 BRANCA - R11 ( ACME )"_s), 1);
    EXPECT_TRUE(page.contains(u"50,0000"_s));
    EXPECT_TRUE(page.contains(u"20,0000"_s));
    EXPECT_FALSE(page.contains(u"BERMUDA"_s));
}

TEST_F(EditionLists, TheModelsPricesAndTaxesReachEverySizeOfTheModel)
{
    sql(u"UPDATE Prodto SET NCM = '61051000', CSTIcms = '00', Icms = ? WHERE CodMod = '000010'"_s, {units(18).toDb()});
    // The row must join both tables: FromRow takes the prices from the stock row and the tax
    // fields from the product row.
    const auto row = db::fetchOne(db(), u"SELECT e.*, p.* FROM Estoq e JOIN Prodto p ON p.Codprd = e.Codprd "
                                        "WHERE e.Codloj = '01' AND e.Codprd = '2001230000011'"_s);
    ASSERT_TRUE(row);
    modelprices::Fields f = modelprices::FromRow(*row, 1);
    EXPECT_EQ(f.purchase, u"20,0000"_s);
    EXPECT_EQ(f.retail, u"50,0000"_s);
    // The wholesale price 45 over cost 20 is a gain of 25 / 20 = 125 percent. The second argument,
    // 1 or 0, decides between four and two decimals.
    EXPECT_EQ(f.wholesaleMargin, u"125,0000"_s) << "four decimals from the prices view";
    EXPECT_EQ(modelprices::FromRow(*row, 0).wholesaleMargin, u"125,00"_s);
    EXPECT_EQ(f.ncm, u"61051000"_s);
    EXPECT_EQ(f.icms, u"18"_s);
    // the margin sets the price, the price the margin, the wholesale price its margin
    f.purchase = u"30"_s;
    f.margin = u"100"_s;
    // Works on the fields in place: 30 plus 100 percent gives 60,0000. The margin has to be set
    // before the call.
    modelprices::MarginLeft(f);
    EXPECT_EQ(f.retail, u"60,0000"_s);
    f.retail = u"75"_s;
    // The reverse way: 75 / 30 = 2.5, so the margin becomes 150,0000 and replaces the 100 typed
    // before.
    modelprices::RetailLeft(f);
    EXPECT_EQ(f.margin, u"150,0000"_s);
    f.wholesale = u"45"_s;
    // Measured against cost, not retail: 45 over 30 is a gain of 50 percent.
    modelprices::WholesaleLeft(f);
    EXPECT_EQ(f.wholesaleMargin, u"50,00"_s);
    QString discount = u"5"_s;
    // Rewrites its argument with two decimals when it is a number, and returns false when it
    // isn't.
    EXPECT_TRUE(modelprices::DiscountLeft(discount));
    EXPECT_EQ(discount, u"5,00"_s);
    discount = u"x"_s;
    EXPECT_FALSE(modelprices::DiscountLeft(discount));
    // A typed point becomes the decimal comma, while a null character means the key is refused.
    EXPECT_EQ(modelprices::Typed(u'.', false), QChar(u','));
    EXPECT_TRUE(modelprices::Typed(u'a', false).isNull());

    f.margin = u"150"_s;
    // These three are declared before the catalogue that receives them, so they are destroyed
    // after it.
    TdtmProduto produto(nucleo());
    TDmProd dmProd;
    TdtmSistema log(nucleo());
    ClothingCatalogue catalogue(nucleo(), produto, dmProd, log);
    // Saves the fields as texts, so the log entry below shows 30 and 75 just as they were typed.
    // The count of 3 is P in both stores and M in store 01.
    modelprices::Save(catalogue, log, u"000001"_s, u"000010"_s, f, u"WJX"_s, u"MARIA"_s, QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    // the model's sizes in every store; the other model of the line keeps its prices
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Estoq WHERE Codmod = '000010' AND PrecoVenda = ? AND PrecoCompra = ?"_s,
                    {units(75).toDb(), units(30).toDb()})
                  .toInt(),
              3);
    EXPECT_EQ(money(u"SELECT PrecoVenda FROM Estoq WHERE Codprd = '2001230000035'"_s), units(50));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao = 'Alterando Preço Modelo:000010; PrcCompra:30; PrcVenda:75'"_s)
                  .toInt(),
              1);
}

TEST_F(EditionLists, TheProductsInGradeReportListsEveryStockRowOfTheFilteredLines)
{
    ProductList::Criteria c;
    c.store = u"01"_s;
    QList<QSqlRecord> rows = clothinglist::StockByGradeRows(nucleo(), c);
    // One row for each size in stock, unlike LineRows, which would give one for the whole line.
    // The last is G, of model R11.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).value(u"Codprd"_s).toString(), u"2001230000011"_s);
    EXPECT_EQ(rows.at(2).value(u"Reffab"_s).toString(), u"R11"_s);
    c.store.clear();
    // Applied to each stock row, not to the line's sum. Of the quantities 3, 2, 5 and 1 only G's
    // single unit falls out, leaving 3 rows.
    c.qtd1 = units(2);   // rows with at least two units
    rows = clothinglist::StockByGradeRows(nucleo(), c);
    ASSERT_EQ(rows.size(), 3);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"grade.pdf"_s);
    report::writePdf(gradereports::StockByGradeDocument(rows, QDateTime(QDate(2026, 3, 1), QTime(9, 0))), pdf, 300);
    const QString page = reporttest::pdfText(pdf);
    EXPECT_TRUE(page.contains(u"PRODUTOS EM GRADE"_s));
    EXPECT_TRUE(page.contains(u"LINHA: 000001 CAMISA"_s));
    EXPECT_TRUE(page.contains(u"LOJA: 02"_s));
    // The update date given to each size in the fixture, 5 January 2026, printed day first.
    EXPECT_TRUE(page.contains(u"05/01/2026"_s));
    EXPECT_FALSE(page.contains(u"2001230000035"_s)) << "one unit only";
}

TEST_F(EditionLists, ALineWithoutStockIsInactivatedAndABarcodeInactivatedOrChanged)
{
    ProductList::Criteria c;
    c.store = u"%%"_s;
    const QList<QSqlRecord> rows = clothinglist::LineRows(nucleo(), c, 0);
    ASSERT_EQ(rows.size(), 2);
    // CAMISA has stock: refused before any question
    EXPECT_FALSE(clothinglist::InactivateLine(nucleo(), rows.at(0), u"WJX"_s, u"MARIA"_s));
    EXPECT_EQ(responder->lastText(), u"Impossível Inativar. Existe Estoque Para Esta Linha!"_s);
    // Needed only from here on: this inactivation gets as far as asking for confirmation.
    responder->yes();
    EXPECT_TRUE(clothinglist::InactivateLine(nucleo(), rows.at(1), u"WJX"_s, u"MARIA"_s));
    EXPECT_EQ(value(u"SELECT Nomlin FROM Linhas WHERE Codlin = '000002'"_s).toString(), u"*CALCA"_s);
    // The log keeps the name as it was before the asterisk was added.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao = 'Inativando Linha: 000002 - CALCA'"_s).toInt(), 1);

    // F11: the label names the size; a second inactivation is refused
    sql(u"UPDATE Modelo SET DesMaterial = 'ALGODAO'"_s);
    // The material stands between reference and colour, so it is filled in just before this check.
    EXPECT_EQ(clothinglist::BarcodeLabel(nucleo(), u"2001230000028"_s), u"CAMISA R10 ALGODAO AZUL M"_s);
    EXPECT_TRUE(clothinglist::BarcodeLabel(nucleo(), u"999"_s).isEmpty());
    // Size M still has 5 units in store 01. Stock stops the inactivation of a line but not that of
    // a single barcode.
    EXPECT_TRUE(clothinglist::InactivateBarcode(nucleo(), u"2001230000028"_s, u"WJX"_s, u"MARIA"_s));
    EXPECT_EQ(value(u"SELECT Codtam FROM Prodto WHERE Codprd = '2001230000028'"_s).toString(), u"*M"_s);
    // The size already begins with an asterisk. A second pass would make it **M, which removing
    // one character could not undo.
    EXPECT_FALSE(clothinglist::InactivateBarcode(nucleo(), u"2001230000028"_s, u"WJX"_s, u"MARIA"_s));
    EXPECT_EQ(responder->lastText(), u"O código de barra já está inativado no cadastro atual."_s);

    // F12: a code that has stock rows is refused; another replaces the old everywhere
    EXPECT_FALSE(clothinglist::ChangeBarcode(nucleo(), u"2001230000011"_s, u"2001230000035"_s, u"WJX"_s, u"MARIA"_s));
    EXPECT_EQ(responder->lastText(), u"O código de barra informado já existe em nosso cadastro"_s);
    EXPECT_TRUE(clothinglist::ChangeBarcode(nucleo(), u"2001230000011"_s, u"7891234567895"_s, u"WJX"_s, u"MARIA"_s));
    // Size P has stock rows in stores 01 and 02, and both must follow the new code or they would
    // lose their product.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Estoq WHERE Codprd = '7891234567895'"_s).toInt(), 2);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Prodto WHERE Codprd = '2001230000011'"_s).toInt(), 0);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao = 'Realizando troca de código: 2001230000011 por 7891234567895'"_s)
                  .toInt(),
              1);
}

TEST_F(EditionLists, TheInactiveListHoldsLinesSizesAndModelsAndReactivatesByKind)
{
    // Adds an inactive size and an inactive model to the line BERMUDA, so the list has one row of
    // each kind.
    sql(u"UPDATE Prodto SET Codtam = '*M' WHERE Codprd = '2001230000028'"_s);
    sql(u"UPDATE Modelo SET Reffab = '*R11' WHERE Codmod = '000011'"_s);
    QString total;
    QList<QSqlRecord> rows = clothinglist::InactiveRows(nucleo(), u"%%"_s, u"%%"_s, total);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).value(u"nomlin"_s).toString(), u"*BERMUDA"_s);
    EXPECT_EQ(rows.at(1).value(u"Tipo"_s).toString(), u"Prodto"_s);
    EXPECT_EQ(rows.at(1).value(u"nomlin"_s).toString(), u"CAMISA *M"_s);
    EXPECT_EQ(rows.at(2).value(u"Tipo"_s).toString(), u"Modelo"_s);
    // a line, a size and the one size of the inactive model
    EXPECT_EQ(total, u"Total: 3"_s);
    // The first pattern also matches a product's internal code, here that of size M, so only one
    // row is left.
    EXPECT_EQ(clothinglist::InactiveRows(nucleo(), u"%0000000002%"_s, u"%%"_s, total).size(), 1);

    // the model loses one leading character of its reference; its sizes keep theirs
    EXPECT_TRUE(clothinglist::ReactivateRow(nucleo(), rows.at(2), u"WJX"_s, u"MARIA"_s));
    EXPECT_EQ(value(u"SELECT Reffab FROM Modelo WHERE Codmod = '000011'"_s).toString(), u"R11"_s);
    EXPECT_EQ(responder->lastText(), u"000011\r\n \r\nCadastro Reativado com Sucesso !!!"_s);
    // The Tipo of the row decides which table is changed. This one is a product, so the asterisk
    // leaves Codtam, where the row before restored Reffab.
    EXPECT_TRUE(clothinglist::ReactivateRow(nucleo(), rows.at(1), u"WJX"_s, u"MARIA"_s));
    EXPECT_EQ(value(u"SELECT Codtam FROM Prodto WHERE Codprd = '2001230000028'"_s).toString(), u"M"_s);
    // One entry for the model and one for the size.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao LIKE 'Realizando ativação do produto na lista de inativos: %'"_s).toInt(),
              2);
}

// The edition's list opens on the registered establishments only: with none
// it says so and lists nothing.
TEST_F(EditionLists, TheListRefusesADatabaseWithoutEstablishments)
{
    // Must come before the list is shown, since the edition's own rows and its check for
    // establishments arrive through these hooks.
    clothinglist::InstallProductListHooks(nucleo());
    TdtmProduto produto(nucleo());
    ProductList list(nucleo(), produto, u"VESTRANE"_s, u"ADMIN"_s, u"1"_s);
    list.Show();
    EXPECT_EQ(list.rows().size(), 2);
    sql(u"DELETE FROM Empresas"_s);
    // Drops the messages so far, so that the count of 1 below covers the second Show alone.
    responder->clear();
    list.Show();
    // The same list object held two rows a moment ago. A refused Show must empty them and not
    // leave the old ones on display.
    EXPECT_TRUE(list.rows().isEmpty());
    ASSERT_EQ(responder->shown().size(), 1);
    EXPECT_EQ(responder->shown().first().text, ProductList::NoEstablishmentText());
    EXPECT_EQ(responder->shown().first().caption, u"Conexão"_s);
    EXPECT_EQ(responder->shown().first().icon, Prompt::Icon::Error);
    // The hooks are static and were installed with this test's nucleo, so they are emptied before
    // the next test builds its own.
    ProductList::edition() = {};
    lookups::InactiveProducts::edition() = {};
}
