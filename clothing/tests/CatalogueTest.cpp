// The clothing catalogue on each engine: model, product and bar-code
// numbering, the models and sizes of dmProd with their inactive rows, a
// size's save with a changed bar code, the product search and the size
// grades.

#include "backoffice/stock/PriceFormation.h"
#include "backoffice/stock/ProductError.h"
#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/reports/lists/PriceTables.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "clothing/ClothingCatalogue.h"
#include "clothing/ClothingSearch.h"
#include "clothing/LineList.h"
#include "backoffice/stock/products/TdmProdutos.h"
#include "schema/procedures/Procedures.h"
#include "backoffice/stock/SizeGrades.h"
#include "clothing/TDmProd.h"
#include "core/Money.h"
#include "core/TdtmSistema.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A size's product as the size panel gives it: its codes, line, model,
// reference and size, in the plain colour.
ClothingCatalogue::SizeProduct sizeProduct(const QString& productId, const QString& barcode, const QString& line,
                                           const QString& model, const QString& reference, const QString& size)
{
    // Fields left out here, such as ncm, icms and the prices, keep the defaults of SizeProduct. A
    // test that checks one of them sets it on the returned copy before saving.
    ClothingCatalogue::SizeProduct p;
    p.productId = productId;
    p.barcode = barcode;
    p.line = line;
    p.model = model;
    p.reference = reference;
    p.size = size;
    p.colourCode = u"0000"_s;
    return p;
}

} // namespace

// Fixture that builds the catalogue on the engine's test database. The helpers line, model and
// size insert rows directly rather than through the catalogue, so a test can start from any code
// or state, such as a gap in the numbering or a "*" mark, without relying on the routines it
// checks.
class Catalogue : public BackOfficeTest {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp returns from that function alone, so the failure has
        // to be asked for here. Without the check, the objects below would be built on a fixture
        // that is only partly set up.
        BackOfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        // The price formation values are one shared instance for the whole process. They go back
        // to their defaults before each test, so that a profit set by one test, as the bar code
        // test does with 30, does not end up in the products of the next.
        PriceFormationValues::instance() = PriceFormationValues();
        // The order matters: the catalogue is handed the log, the product module and the data
        // module by reference, so all three must exist before it is made.
        m_log = std::make_unique<TdtmSistema>(nucleo());
        m_produto = std::make_unique<TdtmProduto>(nucleo());
        m_dmProd = std::make_unique<TDmProd>();
        m_catalogue = std::make_unique<ClothingCatalogue>(nucleo(), *m_produto, *m_dmProd, *m_log);
    }
    void TearDown() override
    {
        // Released in the reverse of the order of creation, the catalogue first because it was
        // given the others, and all of them before the base class takes its own state down.
        // GoogleTest calls TearDown even when SetUp failed; reset on a pointer that was never
        // filled does nothing.
        m_catalogue.reset();
        m_dmProd.reset();
        m_produto.reset();
        m_log.reset();
        BackOfficeTest::TearDown();
    }

    void line(const QString& code, const QString& name, const QString& brand = u"0123"_s)
    {
        // The brand belongs to the line and not to the model. Tests that look a model up by brand,
        // or expect bar codes starting 200123, rely on the default 0123 given here.
        insertRow(u"Linhas"_s, {{u"Codlin"_s, code}, {u"Nomlin"_s, name}, {u"Codmar"_s, brand}, {u"Und"_s, u"PC"_s}});
    }
    void model(const QString& code, const QString& lineCode, const QString& reference, const QString& colour)
    {
        insertRow(u"Modelo"_s, {{u"Codmod"_s, code}, {u"Codlin"_s, lineCode}, {u"Reffab"_s, reference}, {u"Descor"_s, colour}});
    }
    void size(const QString& id, const QString& barcode, const QString& lineCode, const QString& modelCode, const QString& sizeText,
              bool stocked = true)
    {
        // Neither insert writes Reffab, so a reference found later on these rows was put there by
        // the test or by the routine it calls. The bar code is stored as given, with no check of
        // its form, which is why short codes such as "B1" work.
        insertRow(u"Prodto"_s, {{u"Codprd"_s, barcode}, {u"Cod_Produto"_s, id}, {u"Codlin"_s, lineCode}, {u"CodMod"_s, modelCode},
                                {u"Codtam"_s, sizeText}});
        // The stock row goes to store 01 with 3 units and repeats the size, line and model of the
        // product. With stocked false the product exists without a stock row, which the store
        // lists treat differently.
        if (stocked)
            insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, barcode}, {u"Cod_Produto"_s, id}, {u"Codlin"_s, lineCode},
                                   {u"Codmod"_s, modelCode}, {u"Codtam"_s, sizeText}, {u"Atual"_s, Money::fromUnits(3).toDb()}});
    }
    // A count always returns one row, so toInt gives the number itself; parameters are bound in
    // the order of the "?" marks.
    int count(const QString& sqlText, const QVariantList& params = {}) { return value(sqlText, params).toInt(); }

    std::unique_ptr<TdtmSistema> m_log;
    std::unique_ptr<TdtmProduto> m_produto;
    std::unique_ptr<TDmProd> m_dmProd;
    std::unique_ptr<ClothingCatalogue> m_catalogue;
};

TEST_F(Catalogue, ModelCodesFollowTheHighestAndAreAudited)
{
    line(u"000001"_s, u"CAMISA"_s);
    // With no model in the table the numbering starts at 000001. The row inserted next as 000041
    // leaves a gap, and the following code is 000042, so the number comes from the highest code
    // and not from the count of models, which would give 000003.
    EXPECT_EQ(m_catalogue->InsertModel(u"000001"_s, u"R10"_s, u"AZUL"_s, u"ALGODAO"_s, u"ADULTO"_s, u"WJX"_s, u"MARIA"_s), u"000001"_s);
    model(u"000041"_s, u"000001"_s, u"R11"_s, u"VERDE"_s);
    EXPECT_EQ(m_catalogue->InsertModel(u"000001"_s, u"R12"_s, u"PRETA"_s, u"LINHO"_s, u"INFANTIL"_s, u"WJX"_s, u"MARIA"_s), u"000042"_s);
    EXPECT_EQ(value(u"SELECT Descor FROM Modelo WHERE CodMod = '000042'"_s).toString(), u"PRETA"_s);
    // A new model leaves its size column NULL; sizes are kept on the product rows.
    EXPECT_TRUE(value(u"SELECT Codtam FROM Modelo WHERE CodMod = '000042'"_s).isNull());
    // The audit text joins the line, reference, colour and the two arguments after them with
    // semicolons, in the order InsertModel takes them. The module and user go to columns of their
    // own.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao = ? AND Sistema = 'WJX' AND Usuario = 'MARIA'"_s,
                    {u"Inserindo novo modelo: 000001;R12;PRETA;LINHO;INFANTIL"_s}),
              1);
    // an existing reference and colour under the brand is named in a box
    EXPECT_TRUE(m_catalogue->CheckModelExistsForBrand(u"0123"_s, u"R12"_s, u"PRETA"_s));
    // The responder keeps the text of the last box shown, so it must be read before another call
    // can show one. The clash is found through the brand of the model's line, and the box names
    // that line by code and description.
    EXPECT_EQ(responder->lastText(), u"MODELO JÁ CADASTRADO PARA A SEGUINTE LINHA\r\nLINHA: 000001\r\nDESCR.: CAMISA"_s);
    // The same reference and colour are accepted under another brand, as no line here belongs to
    // 0999.
    EXPECT_FALSE(m_catalogue->CheckModelExistsForBrand(u"0999"_s, u"R12"_s, u"PRETA"_s));
}

TEST_F(Catalogue, UpdatingAModelCopiesItsReferenceAndEmptiesItsSize)
{
    line(u"000001"_s, u"CAMISA"_s);
    model(u"000007"_s, u"000001"_s, u"R1"_s, u"AZUL"_s);
    // A size is put on the model first, since the emptying could not be seen on a column that is
    // already empty.
    sql(u"UPDATE Modelo SET Codtam = 'P' WHERE CodMod = '000007'"_s);
    // This gives the model one product row and one stock row, both without a reference. The R1B
    // found on them afterwards can therefore have come only from UpdateModel copying it down to
    // both tables.
    size(u"0000000001"_s, u"2000000000015"_s, u"000001"_s, u"000007"_s, u"P"_s);
    EXPECT_TRUE(m_catalogue->UpdateModel(u"000007"_s, u"R1B"_s, u"AZUL"_s, u"SEDA"_s, u"ADULTO"_s, u"WJX"_s, u"MARIA"_s));
    EXPECT_EQ(value(u"SELECT Codtam FROM Modelo WHERE CodMod = '000007'"_s).toString(), QString());
    EXPECT_EQ(value(u"SELECT Reffab FROM Prodto WHERE CodMod = '000007'"_s).toString(), u"R1B"_s);
    EXPECT_EQ(value(u"SELECT Reffab FROM Estoq WHERE Codmod = '000007'"_s).toString(), u"R1B"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao = ?"_s, {u"Alterando modelo: 000007;R1B;AZUL;SEDA;ADULTO"_s}), 1);
}

TEST_F(Catalogue, ProductCodesAndBrandBarcodes)
{
    // none yet: the first of each
    EXPECT_EQ(m_catalogue->NextModelBarcode(u"200123"_s, u"0123"_s), u"2001230000011"_s);
    line(u"000001"_s, u"CAMISA"_s);
    model(u"000001"_s, u"000001"_s, u"R1"_s, u"AZUL"_s);
    // The bar code reads as the prefix 200123, the sequence 000005 and a last digit. The product
    // id 41 is the highest internal code of this test, and it is far from the sequence of the bar
    // code, so the two numberings cannot be mistaken for each other.
    size(u"0000000041"_s, u"2001230000057"_s, u"000001"_s, u"000001"_s, u"P"_s);
    size(u"7891234567890"_s.left(10), u"7891234567890"_s, u"000001"_s, u"000001"_s, u"M"_s);
    // This is the highest ten-digit id in the table. If ids starting 789 counted, the next code
    // would be 7900000000 instead of 0000000042. The second call below then gives 43 although no
    // product was saved under 42, so the number handed out is remembered apart from the products.
    size(u"7899999999"_s, u"7899999999990"_s, u"000001"_s, u"000001"_s, u"G"_s);
    // "789..." codes never raise the internal codes
    EXPECT_EQ(m_catalogue->NextProductCode(), u"0000000042"_s);
    // two calls never hand out the same code
    EXPECT_EQ(m_catalogue->NextProductCode(), u"0000000043"_s);
    // one past the highest sequence of the brand, with its check digit
    const QString next = m_catalogue->NextModelBarcode(u"200123"_s, u"0123"_s);
    // The highest sequence under the brand is 000005, so the next is 000006. The first twelve
    // characters are compared apart from the last one, which is checked on its own below.
    EXPECT_EQ(next.left(12), u"200123000006"_s);
    // Worked for 200123000006: the digits in odd places add up to 4, those in even places to 10,
    // which counts three times. 4 + 30 = 34, and 6 more reach the next ten, so the check digit is
    // 6.
    EXPECT_EQ(next.mid(12), ClothingCatalogue::Ean13CheckDigit(next.left(12)));
    // another brand has its own sequence
    EXPECT_EQ(m_catalogue->NextModelBarcode(u"200456"_s, u"0456"_s).left(12), u"200456000001"_s);
}

TEST_F(Catalogue, AChangedBarcodeIsRewrittenEverywhereItIsKept)
{
    line(u"000001"_s, u"CAMISA"_s);
    model(u"000001"_s, u"000001"_s, u"R1"_s, u"AZUL"_s);
    const QString oldCode = u"2000000000015"_s;
    const QString newCode = u"2001230000011"_s;
    size(u"0000000001"_s, oldCode, u"000001"_s, u"000001"_s, u"P"_s);
    // One row in each table that keeps a bar code of its own: a sale item, two inventory tables
    // and the stock movements. A table that starts to keep the code as well belongs both here and
    // in the loop below.
    insertRow(u"Iteven"_s, {{u"Numnfi"_s, u"000001"_s}, {u"Codloj"_s, u"01"_s}, {u"Codprd"_s, oldCode}, {u"Status"_s, 1}});
    insertRow(u"tbInventario02"_s, {{u"Codprd"_s, oldCode}, {u"CODEMP"_s, u"0001"_s}, {u"C_INV"_s, u"1"_s}, {u"DTAINV"_s, QDateTime(QDate(2026, 1, 5), QTime(0, 0))}});
    insertRow(u"tbInventarioEstoque"_s, {{u"Codprd"_s, oldCode}, {u"Codloj"_s, u"01"_s}});
    insertRow(u"tbMovEstoq"_s, {{u"id_Mov"_s, 1}, {u"Codemp"_s, u"0001"_s}, {u"Codprd"_s, oldCode}});
    // The product saved below is given no profit, so the 30 read back from Lucro must come from
    // these shared values.
    PriceFormationValues::instance().profit = Money::fromUnits(30);

    // The product id stays the same and only the bar code differs. That is what makes the save a
    // change of code for an existing product and not a new size.
    ClothingCatalogue::SizeProduct p = sizeProduct(u"0000000001"_s, newCode, u"000001"_s, u"000001"_s, u"R1"_s, u"P"_s);
    p.ncm = u"61091000"_s;
    p.icms = Money::fromUnits(18);
    m_catalogue->SaveSizeProduct(p);
    // For each table both halves are needed: no row left under the old code shows that it was
    // replaced, and one row under the new code shows that the row was neither lost nor doubled.
    for (const char* table : {"Prodto", "Estoq", "Iteven", "tbInventario02", "tbInventarioEstoque", "tbMovEstoq"}) {
        SCOPED_TRACE(table);
        const QString t = QString::fromLatin1(table);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + t + u" WHERE Codprd = ?"_s, {oldCode}), 0);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + t + u" WHERE Codprd = ?"_s, {newCode}), 1);
    }
    EXPECT_EQ(Money::fromDb(value(u"SELECT Lucro FROM Prodto WHERE Cod_Produto = '0000000001'"_s)), Money::fromUnits(30));
    EXPECT_EQ(Money::fromDb(value(u"SELECT Icms FROM Prodto WHERE Cod_Produto = '0000000001'"_s)), Money::fromUnits(18));

    // a code another product keeps is refused with nothing changed
    size(u"0000000002"_s, u"2000000000022"_s, u"000001"_s, u"000001"_s, u"M"_s);
    // Product 0000000001 now asks for the code that belongs to product 0000000002.
    p.barcode = u"2000000000022"_s;
    EXPECT_THROW(m_catalogue->SaveSizeProduct(p), ProductError);
    // The sale item still carries the code from before the refused save, so the refusal leaves no
    // table half rewritten.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Iteven WHERE Codprd = ?"_s, {newCode}), 1);

    // a new size is inserted
    p.productId = u"0000000003"_s;
    // Neither this id nor this bar code is in the table, so the same save that updated a product
    // above now inserts one.
    p.barcode = u"2000000000039"_s;
    p.size = u"G"_s;
    m_catalogue->SaveSizeProduct(p);
    EXPECT_EQ(value(u"SELECT Codtam FROM Prodto WHERE Codprd = '2000000000039'"_s).toString(), u"G"_s);
}

TEST_F(Catalogue, InactiveModelsAndSizesStayOutOfTheLists)
{
    setParameter(u"idEstoqueAcabado"_s, u"01"_s);
    line(u"000001"_s, u"CAMISA"_s);
    model(u"000001"_s, u"000001"_s, u"R2"_s, u"AZUL"_s);
    model(u"000002"_s, u"000001"_s, u"R1"_s, u"VERDE"_s);
    model(u"000003"_s, u"000001"_s, u"*R0"_s, u"PRETA"_s);
    size(u"0000000001"_s, u"B1"_s, u"000001"_s, u"000001"_s, u"P"_s);
    size(u"0000000002"_s, u"B2"_s, u"000001"_s, u"000001"_s, u"*M"_s);
    size(u"0000000003"_s, u"B3"_s, u"000001"_s, u"000001"_s, u"G"_s, false);   // no stock row in the store
    // The line's models are listed and the one with this reference and colour is made current,
    // which also opens its sizes. The call takes no store, yet the sizes listed are those stocked
    // in 01, the store set as idEstoqueAcabado.
    m_catalogue->OpenLineModelsAt(u"000001"_s, u"R2"_s, u"AZUL"_s);
    // A reference to the dataset that the data module owns. The later calls reopen that same
    // dataset, so this name and the one for the sizes keep showing the latest rows without being
    // fetched again.
    Dataset& models = m_dmProd->dataset(u"sp_PesqModelo"_s);
    // Model 000003 is left out for the "*" in front of its reference.
    ASSERT_EQ(models.RecordCount(), 2);
    EXPECT_EQ(models.value(0, u"Reffab"_s).toString(), u"R1"_s);   // by reference
    // Ordered by reference, R1 is at position 0 and R2 at 1, so the current model is the one asked
    // for and not simply the first.
    EXPECT_EQ(m_dmProd->currentModel(), 1);
    Dataset& sizes = m_dmProd->dataset(u"sp_PesqProdto"_s);
    // Of the three sizes of the model, B2 is out for its "*" and B3 for having no stock row in the
    // store, which leaves B1.
    ASSERT_EQ(sizes.RecordCount(), 1);
    EXPECT_EQ(sizes.value(0, u"Codprd"_s).toString(), u"B1"_s);
    // the size is the product row's, whatever the stock row's copy says;
    // the stock and prices are the store's
    sql(u"UPDATE Estoq SET Codtam = 'ESTOQ', PrecoVenda = ? WHERE Codprd = 'B1'"_s, {Money::fromUnits(7).toDb()});
    m_catalogue->OpenModelProductsInStore(u"000001"_s, u"01"_s);
    EXPECT_EQ(sizes.value(0, u"Codtam"_s).toString(), u"P"_s);
    EXPECT_EQ(Money::fromDb(sizes.value(0, u"PrecoVenda"_s)), Money::fromUnits(7));
    // every column named once
    QStringList names;
    // The list joins product and stock rows, which share column names such as Codtam. QSqlRecord
    // finds a field by name without regard to case and returns the first match, so a doubled name
    // could hide the wrong copy. The names are therefore lowered before they are compared.
    const QSqlRecord& first = sizes.rows().at(0);
    for (int i = 0; i < first.count(); ++i)
        names << first.fieldName(i).toLower();
    EXPECT_EQ(names.removeDuplicates(), 0);
    // a line without active models: the sizes are open and empty
    line(u"000002"_s, u"CALCA"_s);
    // The line opened before had a size in the list. Opening a line without models must clear it,
    // or the sizes of the earlier line would stay on show under the new one.
    m_catalogue->OpenLineModelsAt(u"000002"_s, QString(), QString());
    EXPECT_EQ(m_dmProd->currentModel(), -1);
    EXPECT_TRUE(sizes.Active());
    EXPECT_EQ(sizes.RecordCount(), 0);

    // the other programs' build lists every model and size
    TDmProd shared(TDmProd::Build::Shared);
    // The shared build applies no "*" rule: all three models come back, *R0 included.
    EXPECT_EQ(shared.dataset(u"sp_PesqModelo"_s).Open({{u"CodLin"_s, u"000001"_s}}), 3);
    // The sizes are P and *M. B3 is still missing, because the stock row is required in this build
    // too.
    EXPECT_EQ(shared.dataset(u"sp_PesqProdto"_s).Open({{u"Codloj"_s, u"01"_s}, {u"Codmod"_s, u"000001"_s}}), 2);

    // marking inactive puts "*" first
    m_catalogue->MarkSizeInactive(u"B1"_s);
    // The two calls take different keys: a size is marked by its bar code, a model by its model
    // code. The mark goes in front of the existing text, P becoming *P and R1 becoming *R1, so the
    // original can still be read behind it.
    m_catalogue->MarkModelInactive(u"000002"_s);
    EXPECT_EQ(value(u"SELECT Codtam FROM Prodto WHERE Codprd = 'B1'"_s).toString(), u"*P"_s);
    EXPECT_EQ(value(u"SELECT Reffab FROM Modelo WHERE CodMod = '000002'"_s).toString(), u"*R1"_s);
    // This test inserts no row in Empresas; the WholeGrade fixture is the one that adds companies.
    EXPECT_FALSE(m_dmProd->HasAnyCompany());
}

TEST_F(Catalogue, SearchByCodeDescriptionReferenceColourAndSize)
{
    line(u"000001"_s, u"CAMISA POLO"_s);
    line(u"000002"_s, u"*CALCA VELHA"_s);
    line(u"000003"_s, u"BERMUDA"_s);
    model(u"000001"_s, u"000001"_s, u"REF-10"_s, u"AZUL MARINHO"_s);
    model(u"000002"_s, u"000001"_s, u"*REF-11"_s, u"VERDE"_s);
    model(u"000003"_s, u"000002"_s, u"REF-12"_s, u"PRETA"_s);
    // The result has one row per size, so a model without products cannot appear even though its
    // line and reference are active.
    model(u"000004"_s, u"000003"_s, u"REF-13"_s, u"CINZA"_s);       // no products
    size(u"0000000001"_s, u"2001230000011"_s, u"000001"_s, u"000001"_s, u"P"_s);
    size(u"0000000002"_s, u"2001230000028"_s, u"000001"_s, u"000001"_s, u"*GG"_s);
    size(u"0000000003"_s, u"2001230000035"_s, u"000001"_s, u"000002"_s, u"M"_s);
    size(u"0000000004"_s, u"2001230000042"_s, u"000002"_s, u"000003"_s, u"M"_s);
    // Runs a search and returns the bar codes sorted, so the expectations do not depend on the
    // order of the rows. The filter's fields are, in order, code, description, reference, colour
    // and size; an empty one does not restrict.
    auto codes = [&](const clothing::SearchFilter& f) {
        QStringList out;
        for (const QSqlRecord& r : clothing::SearchProducts(db(), f))
            out << r.value(u"Codprd"_s).toString();
        out.sort();
        return out;
    };
    // everything empty: every size of the active lines and models, inactive sizes too
    EXPECT_EQ(codes({}), (QStringList{u"2001230000011"_s, u"2001230000028"_s}));
    // Twelve of the thirteen characters are enough, as the code is matched by its beginning.
    EXPECT_EQ(codes({u"200123000001"_s, {}, {}, {}, {}}), (QStringList{u"2001230000011"_s}));
    EXPECT_TRUE(codes({u"0000000001"_s, {}, {}, {}, {}}).isEmpty());   // the code matches from its start
    // The description is found inside the name and in either case: "polo" matches CAMISA POLO and
    // returns both sizes of its active model.
    EXPECT_EQ(codes({{}, u"polo"_s, {}, {}, {}}).size(), 2);
    // All the filters given must hold together. "F-1" lies within REF-10 and "marinho" within AZUL
    // MARINHO, which leaves two sizes, and the size P then leaves one.
    EXPECT_EQ(codes({{}, {}, u"F-1"_s, u"marinho"_s, u"P"_s}), (QStringList{u"2001230000011"_s}));
    EXPECT_TRUE(codes({{}, u"CALCA"_s, {}, {}, {}}).isEmpty());
    // The size text finds the stored *GG, so an inactive size stays reachable here. The record
    // also carries the model and line codes, which the two checks after it read.
    const auto rows = clothing::SearchProducts(db(), {{}, {}, {}, {}, u"GG"_s});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().value(u"Codmod"_s).toString(), u"000001"_s);
    EXPECT_EQ(rows.first().value(u"Codlin"_s).toString(), u"000001"_s);
}

TEST_F(Catalogue, SizeGradesAreSavedAndRefusedWhenTheirCodeIsNot)
{
    // The sizes are typed in lower case and fewer than a grade can hold, to show that saving puts
    // them in upper case and leaves the remaining places empty.
    clothing::SizeGrade g{u"A1"_s, {u"p"_s, u"m"_s, u"g"_s}};
    // The second argument is the code the grade had before. Empty means a new grade, so a code
    // already in the table is refused; an existing code means that grade is rewritten.
    clothing::SaveSizeGrade(db(), QString(), g);
    auto grades = clothing::ReadSizeGrades(db());
    ASSERT_EQ(grades.size(), 1);
    EXPECT_EQ(grades.first().sizes.mid(0, 4), (QStringList{u"P"_s, u"M"_s, u"G"_s, QString()}));
    EXPECT_TRUE(value(u"SELECT Tam20 FROM tbGrades WHERE Codgrad = 'A1'"_s).isNull());
    EXPECT_THROW(clothing::SaveSizeGrade(db(), QString(), g), std::runtime_error);                          // repeated
    EXPECT_THROW(clothing::SaveSizeGrade(db(), QString(), {u" "_s, {}}), std::runtime_error);               // empty
    // The list has to be filled up to its full length before a place near its end is assigned, as
    // QList does not grow when an index past its end is written.
    while (g.sizes.size() < clothing::kGradeSizes)
        g.sizes << QString();
    // Index 19, counted from zero, is the column Tam20.
    g.sizes[19] = u"XGG"_s;
    // Saving A1 over itself is not taken as a repeated code, and the row count of 1 afterwards
    // shows that it was updated and not inserted again.
    clothing::SaveSizeGrade(db(), u"A1"_s, g);
    EXPECT_EQ(value(u"SELECT Tam20 FROM tbGrades WHERE Codgrad = 'A1'"_s).toString(), u"XGG"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbGrades"_s), 1);
}

TEST_F(Catalogue, ModelPricesReachTheScopeAndNewPricesAreRecorded)
{
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA"_s}});
    line(u"000001"_s, u"CAMISA"_s);
    model(u"000001"_s, u"000001"_s, u"R1"_s, u"AZUL"_s);
    model(u"000002"_s, u"000001"_s, u"R1"_s, u"VERDE"_s);
    model(u"000003"_s, u"000001"_s, u"R2"_s, u"PRETA"_s);
    size(u"0000000001"_s, u"B1"_s, u"000001"_s, u"000001"_s, u"P"_s);
    size(u"0000000002"_s, u"B2"_s, u"000001"_s, u"000002"_s, u"P"_s);
    size(u"0000000003"_s, u"B3"_s, u"000001"_s, u"000003"_s, u"P"_s);
    // The size helper writes no reference, so it is set here. R1 is shared by models 000001 and
    // 000002 in two colours, while R2 stands outside the scope and shows that the change does not
    // spread to the whole line.
    sql(u"UPDATE Prodto SET Reffab = 'R1' WHERE CodMod IN ('000001', '000002')"_s);
    sql(u"UPDATE Prodto SET Reffab = 'R2' WHERE CodMod = '000003'"_s);
    // The stock starts with the same sale and wholesale prices that the first call applies. Only
    // the purchase price and the taxes differ, so that call has something to write but no new sale
    // price to record.
    sql(u"UPDATE Estoq SET PrecoVenda = ?, PrecoVenda2 = ?"_s, {Money::fromUnits(50).toDb(), Money::fromUnits(40).toDb()});
    ClothingCatalogue::ModelPrices p;
    p.line = u"000001"_s;
    p.model = u"000001"_s;
    p.allColours = true;
    // The rates are given as text and are turned into numbers by the call, so a word such as "dez"
    // can reach it and has to be refused there.
    p.icms = u"18"_s;
    p.ncm = u"61091000"_s;
    p.module = u"WJX"_s;
    p.user = u"MARIA"_s;
    p.date = QDateTime(QDate(2026, 3, 2), QTime(10, 0));
    p.purchasePrice = Money::fromUnits(20);
    // The margin is a percentage over the purchase price: from 20 to 50 is 30 more, and 30 / 20 is
    // 150 %.
    p.margin = Money::fromUnits(150);
    p.salePrice = Money::fromUnits(50);
    p.wholesalePrice = Money::fromUnits(40);
    // the prices did not change: taxes and prices written, nothing recorded
    m_catalogue->ApplyModelPricesAndTaxes(p);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Prodto WHERE NCM = '61091000'"_s), 2);   // both colours of R1
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoCompra FROM Estoq WHERE Codprd = 'B2'"_s)), Money::fromUnits(20));
    // B3 has the reference R2, so its purchase price stays at zero.
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoCompra FROM Estoq WHERE Codprd = 'B3'"_s)), Money());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbProdutoPrecoAlterado"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao LIKE 'Alterando Preço%'"_s), 0);
    // a new retail price: one record and one audit entry per product of the scope
    p.allColours = false;
    // With allColours now off, the new price reaches model 000001 alone. B1 goes to 60 while B2,
    // the other colour of the same reference, stays at 50.
    p.salePrice = Money::fromUnits(60);
    m_catalogue->ApplyModelPricesAndTaxes(p);
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoVenda FROM Estoq WHERE Codprd = 'B1'"_s)), Money::fromUnits(60));
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoVenda FROM Estoq WHERE Codprd = 'B2'"_s)), Money::fromUnits(50));
    // The audit text holds both the new and the previous price, so the previous one has to be read
    // before the stock row is updated.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao = ?"_s,
                    {u"Alterando Preço de Venda CodPrd:B1; PrcVenda:"_s + Money::fromUnits(60).format(u"###,###,##0.00")
                     + u"; PrcVendaAnterior:"_s + Money::fromUnits(50).format(u"###,###,##0.00")}),
              1);
    EXPECT_GE(count(u"SELECT COUNT(*) FROM tbProdutoPrecoAlterado WHERE CodBarra = 'B1'"_s), 1);
    // a rate that is not a number changes nothing
    p.ipi = u"dez"_s;
    // The price differs from the stored 60 on purpose: if the bad rate were noticed only after the
    // prices were written, the last check would find 70.
    p.salePrice = Money::fromUnits(70);
    EXPECT_THROW(m_catalogue->ApplyModelPricesAndTaxes(p), ProductError);
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoVenda FROM Estoq WHERE Codprd = 'B1'"_s)), Money::fromUnits(60));
}

TEST_F(Catalogue, AKitTakesTheSumsOfItsComponents)
{
    setParameter(u"idEstoqueAcabado"_s, u"01"_s);
    line(u"000001"_s, u"CONJUNTO"_s);
    model(u"000001"_s, u"000001"_s, u"K1"_s, u"AZUL"_s);
    size(u"0000000001"_s, u"KIT"_s, u"000001"_s, u"000001"_s, u"U"_s);
    size(u"0000000002"_s, u"C1"_s, u"000001"_s, u"000001"_s, u"P"_s);
    size(u"0000000003"_s, u"C2"_s, u"000001"_s, u"000001"_s, u"M"_s);
    sql(u"UPDATE Estoq SET PrecoCompra = ?, PrecoVenda = ? WHERE Codprd = 'C1'"_s, {Money::fromUnits(10).toDb(), Money::fromUnits(25).toDb()});
    sql(u"UPDATE Estoq SET PrecoCompra = ?, PrecoVenda = ? WHERE Codprd = 'C2'"_s, {Money::fromUnits(30).toDb(), Money::fromUnits(45).toDb()});
    // The arguments are the kit, the component and the quantity, with both products given by
    // product id and not by bar code.
    m_produto->AddKitComponent(u"0000000001"_s, u"0000000002"_s, Money::fromUnits(1));
    m_produto->AddKitComponent(u"0000000001"_s, u"0000000003"_s, Money::fromUnits(1));
    EXPECT_TRUE(m_catalogue->IsKitComponent(u"0000000001"_s, u"0000000002"_s));
    // The kit takes the sums of its components: a purchase price of 10 + 30 = 40 and a sale price
    // of 25 + 45 = 70. The margin follows from the sums, (70 - 40) / 40 = 75 %. The flag decides
    // whether the kit is split into its components at the sale.
    m_catalogue->SaveKitDecomposeAndPrices(u"0000000001"_s, true);
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoCompra FROM Estoq WHERE Codprd = 'KIT'"_s)), Money::fromUnits(40));
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoVenda FROM Estoq WHERE Codprd = 'KIT'"_s)), Money::fromUnits(70));
    // 7500 cents is the same amount as 75 units, the margin in per cent.
    EXPECT_EQ(Money::fromDb(value(u"SELECT Margem FROM Estoq WHERE Codprd = 'KIT'"_s)), Money::fromCents(7500));
    EXPECT_EQ(value(u"SELECT DecomporNaVenda FROM Prodto WHERE Codprd = 'KIT'"_s).toInt(), 1);
    // components without cost: margin 0, nothing refused
    sql(u"UPDATE Estoq SET PrecoCompra = 0 WHERE Codprd IN ('C1', 'C2')"_s);
    // The costs were changed by plain SQL behind the product module, so the component list is
    // opened again before the kit is priced.
    m_produto->OpenKitComponents(u"01"_s, u"0000000001"_s);
    m_catalogue->SaveKitDecomposeAndPrices(u"0000000001"_s, false);
    // With a purchase price of 0 the margin would be a division by zero; it is stored as 0 and the
    // save goes through.
    EXPECT_EQ(Money::fromDb(value(u"SELECT Margem FROM Estoq WHERE Codprd = 'KIT'"_s)), Money());
    EXPECT_EQ(value(u"SELECT DecomporNaVenda FROM Prodto WHERE Codprd = 'KIT'"_s).toInt(), 0);
}

TEST_F(Catalogue, TheProductModulesSearchLeavesInactiveModelsAndSizesOutInTheEdition)
{
    line(u"000001"_s, u"CAMISA"_s);
    model(u"000001"_s, u"000001"_s, u"R1"_s, u"AZUL"_s);
    model(u"000002"_s, u"000001"_s, u"*R2"_s, u"AZUL"_s);
    size(u"0000000001"_s, u"B1"_s, u"000001"_s, u"000001"_s, u"P"_s);
    size(u"0000000002"_s, u"B2"_s, u"000001"_s, u"000001"_s, u"*M"_s);
    size(u"0000000003"_s, u"B3"_s, u"000001"_s, u"000002"_s, u"G"_s);
    // The "%%" patterns match anything, so what is missing is missing because of the marks: B2 for
    // its own size and B3 for its model *R2.
    EXPECT_EQ(m_catalogue->OpenProductSearchByModel(u"%%"_s, u"%%"_s, u"%%"_s, u"%%"_s), 1);
    // In this result the column codprd holds the product id, not the bar code B1 that the Prodto
    // column of the same name holds.
    EXPECT_EQ(m_produto->qrPesqProduto().first().value(u"codprd"_s).toString(), u"0000000001"_s);
    // the back office's search keeps them
    EXPECT_EQ(m_produto->OpenClothingSearch({}), 3);
}

// Adds two companies and the finished goods store to the catalogue fixture. What is written per
// company then appears twice, under stores 01 and 02, and a routine that serves just one store
// shows up in the counts.
class WholeGrade : public Catalogue {
protected:
    void SetUp() override
    {
        // The same check as in the parent is needed again, because a fatal failure there returns
        // from the parent's SetUp and not from this one.
        Catalogue::SetUp();
        if (HasFatalFailure())
            return;
        setParameter(u"idEstoqueAcabado"_s, u"01"_s);
        insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}});
        insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0002"_s}});
    }
    ClothingCatalogue::WholeGrade grade(const QStringList& sizes)
    {
        ClothingCatalogue::WholeGrade g;
        g.line = u"000001"_s;
        g.brand = u"0123"_s;
        g.model = u"000001"_s;
        g.reference = u"R10"_s;
        g.sizes = sizes;
        g.ncm = u"61091000"_s;
        g.location = u"A1"_s;
        g.cstOrigin = u"0"_s;
        g.cstIcms = u"00"_s;
        g.purchasePrice = Money::fromUnits(40);
        g.salePrice = Money::fromUnits(60);
        g.wholesalePrice = Money::fromUnits(50);
        g.baseReduction = Money::fromUnits(100);
        g.icms = Money::fromUnits(18);
        g.module = u"WJX"_s;
        g.user = u"MARIA"_s;
        return g;
    }
};

TEST_F(WholeGrade, EachSizeTypedBecomesAProductWithConsecutiveCodesAndAStockRowPerCompany)
{
    line(u"000001"_s, u"CAMISA"_s);
    const QString modelCode = m_catalogue->InsertModel(u"000001"_s, u"R10"_s, u"AZUL"_s, u"ALGODAO"_s, u"ADULTO"_s, u"WJX"_s, u"MARIA"_s);
    // A fatal check, as the order built by grade names this model code and everything after it
    // would fail for another reason if the code differed.
    ASSERT_EQ(modelCode, u"000001"_s);
    m_catalogue->SaveLineSpecification(u"000001"_s, u"/fotos/camisa.jpg"_s, u"WJX"_s);
    // empty fields are skipped, the others taken in field order
    const QStringList barcodes = m_catalogue->RegisterWholeGrade(grade({u"P"_s, QString(), u"M"_s, u"  "_s, u"G"_s}));
    // The sequences run on without a gap, so the two skipped fields use up no number. The last
    // digits differ because each is computed for its own code: for 200123000002 the sum is 4 + 3 *
    // 6 = 22, which gives 8.
    ASSERT_EQ(barcodes, (QStringList{u"2001230000011"_s, u"2001230000028"_s, u"2001230000035"_s}));
    for (const QString& b : barcodes)
        EXPECT_EQ(b.right(1), ClothingCatalogue::Ean13CheckDigit(b.left(12))) << b.toStdString();
    // Ordering by product id gives the rows in the order the sizes were typed, so the position i
    // fits the bar codes and sizes lists too. The values are read by their place in this SELECT,
    // so the column order is part of the checks below.
    const QList<QSqlRecord> products = db::fetchAll(
        db(), u"SELECT Cod_Produto, Codprd, Codtam, Codcor, Fracao, Kit, CodMod, Reffab FROM Prodto ORDER BY Cod_Produto"_s);
    ASSERT_EQ(products.size(), 3);
    const QStringList sizes{u"P"_s, u"M"_s, u"G"_s};
    for (int i = 0; i < 3; ++i) {
        // The number is padded with zeros to ten digits, 1 becoming 0000000001.
        EXPECT_EQ(products[i].value(0).toString(), QStringLiteral("%1").arg(i + 1, 10, 10, QLatin1Char('0')));
        EXPECT_EQ(products[i].value(1).toString(), barcodes[i]);
        EXPECT_EQ(products[i].value(2).toString(), sizes[i]);
        EXPECT_EQ(products[i].value(3).toString(), u"0000"_s);
        EXPECT_EQ(Money::fromDb(products[i].value(4)), Money::fromUnits(1));
        EXPECT_EQ(products[i].value(5).toInt(), 0);
        EXPECT_EQ(products[i].value(6).toString(), modelCode);
        EXPECT_EQ(products[i].value(7).toString(), u"R10"_s);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao = ? AND Usuario = 'MARIA'"_s,
                        {u"Inserindo produto - Barras:"_s + barcodes[i] + u" Linha:000001 Ref.:R10 Tam.:"_s + sizes[i]}),
                  1);
    }
    // one stock row per company, at 0, with the same prices and the model
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Estoq"_s), 6);
    // Three sizes times two companies make 6 rows. All conditions sit in one query, so a single
    // row with a wrong price, address or model lowers the count.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Estoq WHERE Atual = 0 AND Minimo = 0 AND Maximo = 0 AND Codmod = ? AND Endereco = 'A1' "
                    "AND PrecoCompra = ? AND PrecoVenda = ? AND PrecoVenda2 = ? AND Margem = ?"_s,
                    {modelCode, Money::fromUnits(40).toDb(), Money::fromUnits(60).toDb(), Money::fromUnits(50).toDb(),
                     Money::fromUnits(50).toDb()}),
              6);
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT Codloj) FROM Estoq"_s), 2);
    // the new prices are recorded per store
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbProdutoPrecoAlterado WHERE CodBarra = ?"_s, {barcodes[0]}), 2);
    // The photo path was saved for the line before the grade and is still there after the
    // registration.
    EXPECT_EQ(value(u"SELECT CaminhoFoto FROM Especifica WHERE Codlin = '000001'"_s).toString(), u"/fotos/camisa.jpg"_s);
    // the same reference and colour under the brand is refused naming the line
    EXPECT_TRUE(m_catalogue->CheckModelExistsForBrand(u"0123"_s, u"R10"_s, u"AZUL"_s));
    EXPECT_EQ(responder->lastText(), u"MODELO JÁ CADASTRADO PARA A SEGUINTE LINHA\r\nLINHA: 000001\r\nDESCR.: CAMISA"_s);
    // a second grade goes on from the brand's highest sequence
    EXPECT_EQ(m_catalogue->RegisterWholeGrade(grade({u"GG"_s})), QStringList{u"2001230000042"_s});
}

TEST_F(WholeGrade, NoSizeWritesNothingAndSimplesNacionalNeedsACsosn)
{
    // An order without any size is not an error: it returns an empty list and raises nothing.
    EXPECT_TRUE(m_catalogue->RegisterWholeGrade(grade({QString(), QString()})).isEmpty());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Prodto"_s), 0);
    // Changes both companies to tax regime 1, Simples Nacional, under which the order needs a
    // CSOSN.
    sql(u"UPDATE Empresas SET CRT = 1"_s);
    // The refusal can be asked for on its own, as a text to show, without writing. The
    // registration applies the same rule and throws, so a caller that did not ask first is stopped
    // as well.
    EXPECT_EQ(m_catalogue->WholeGradeRefusal(grade({u"P"_s})),
              u"VOCÊ PRECISA INFORMAR UM CSOSN VÁLIDO, POIS SUA EMPRESA ESTÁ CADASTRADA COMO SIMPLES NACIONAL"_s);
    EXPECT_THROW(m_catalogue->RegisterWholeGrade(grade({u"P"_s})), ProductError);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Prodto"_s), 0);
    ClothingCatalogue::WholeGrade withCsosn = grade({u"P"_s});
    withCsosn.csosn = u"102"_s;
    // An empty text means that the order is accepted.
    EXPECT_TRUE(m_catalogue->WholeGradeRefusal(withCsosn).isEmpty());
}

TEST_F(WholeGrade, ASingleSizeGetsGeneratedCodesAndAPriceChangeInOneStoreIsRecorded)
{
    line(u"000001"_s, u"CAMISA"_s);
    model(u"000001"_s, u"000001"_s, u"R10"_s, u"AZUL"_s);
    const ClothingCatalogue::SizeCodes codes = m_catalogue->GenerateSizeCodes();
    EXPECT_EQ(codes.productId, u"0000000001"_s);
    // The generated code uses the prefix 200000 and not that of the line's brand. The check digit
    // is 2 + 3 * 1 = 5, and 5 more reach ten.
    EXPECT_EQ(codes.barcode, u"2000000000015"_s);
    ClothingCatalogue::SizeProduct p = sizeProduct(codes.productId, codes.barcode, u"000001"_s, u"000001"_s, u"R10"_s, u"U"_s);
    p.purchasePrice = Money::fromUnits(10);
    p.salePrice = Money::fromUnits(20);
    p.margin = Money::fromUnits(100);
    // The stock data common to the stores, here the minimum, and the user and module that the
    // audit names.
    ClothingCatalogue::SizeStock st;
    st.user = u"MARIA"_s;
    st.module = u"WJX"_s;
    st.minimum = Money::fromUnits(2);
    m_catalogue->SaveSizeInEveryStore(p, st);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Estoq WHERE Cod_Produto = '0000000001' AND Minimo = ?"_s, {Money::fromUnits(2).toDb()}), 2);
    // Counted after the first save, which may leave price records of its own, so the check below
    // measures only what the change in store 02 adds.
    const int before = count(u"SELECT COUNT(*) FROM tbProdutoPrecoAlterado"_s);
    TdtmProduto::StockRecord r;
    // The record is limited to store 02. Store 01 keeps the price of 20, as checked further down.
    r.storePattern = u"02"_s;
    r.productId = p.productId;
    r.barcode = p.barcode;
    r.line = p.line;
    r.size = p.size;
    r.colour = p.colourCode;
    r.model = p.model;
    r.responsible = u"MARIA"_s;
    r.purchasePrice = p.purchasePrice;
    r.salePrice = Money::fromUnits(25);
    m_produto->SaveStoreStockRecord(r);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbProdutoPrecoAlterado"_s), before + 1);
    // The record has the store, the price before and the price after, so the change from 20 to 25
    // can be told from it alone.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbProdutoPrecoAlterado WHERE idLoja = '02' AND CodBarra = ? AND PrecoVendaAnterior = ? "
                    "AND PrecoVenda = ?"_s,
                    {p.barcode, Money::fromUnits(20).toDb(), Money::fromUnits(25).toDb()}),
              1);
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoVenda FROM Estoq WHERE Codloj = '01' AND Cod_Produto = '0000000001'"_s)),
              Money::fromUnits(20));
    // a changed bar code is audited
    p.barcode = u"2001230000011"_s;
    // The code the size had before is passed along, which lets the audit name both. The stock rows
    // of both stores take the new one.
    m_catalogue->SaveSizeInEveryStore(p, st, codes.barcode);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao = ?"_s,
                    {u"Realizando troca de código: 2000000000015 por 2001230000011"_s}),
              1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Estoq WHERE Codprd = '2001230000011'"_s), 2);
}

TEST_F(WholeGrade, TheKitKindOfThePickerAddsEachProductOnceAndTheKitTakesItsSumsInEveryStore)
{
    line(u"000001"_s, u"CONJUNTO"_s);
    model(u"000001"_s, u"000001"_s, u"K1"_s, u"AZUL"_s);
    // The ids follow the order of the sizes: the kit itself becomes 0000000001, P becomes
    // 0000000002 and M becomes 0000000003. The statements below rely on this.
    const QStringList codes = m_catalogue->RegisterWholeGrade(grade({u"KIT"_s, u"P"_s, u"M"_s}));
    ASSERT_EQ(codes.size(), 3);
    sql(u"UPDATE Estoq SET PrecoCompra = ?, PrecoVenda = ? WHERE Cod_Produto = '0000000002'"_s,
        {Money::fromUnits(10).toDb(), Money::fromUnits(25).toDb()});
    sql(u"UPDATE Estoq SET PrecoCompra = ?, PrecoVenda = ? WHERE Cod_Produto = '0000000003'"_s,
        {Money::fromUnits(30).toDb(), Money::fromUnits(45).toDb()});
    // the listed rows, one already in the kit and one listed twice
    m_produto->AddKitComponent(u"0000000001"_s, u"0000000002"_s, Money::fromUnits(1));
    // The result is the number of products added and not the number given: 0000000002 is already
    // in the kit and 0000000003 is listed twice, so one is added.
    EXPECT_EQ(m_catalogue->AddProductsToKit(u"0000000001"_s, {u"0000000002"_s, u"0000000003"_s, u"0000000003"_s}), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM LinhasKit WHERE idProduto = '0000000001'"_s), 2);
    // A product added this way has quantity 1, the same as the one added by hand before.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM LinhasKit WHERE idProduto = '0000000001' AND quantidade = ?"_s, {Money::fromUnits(1).toDb()}), 2);
    m_produto->OpenKitComponents(u"01"_s, u"0000000001"_s);
    m_catalogue->SaveKitDecomposeAndPrices(u"0000000001"_s, true);
    // Two rows, one per store, hold the sums 40 and 70 and the margin (70 - 40) / 40 = 75 %. The
    // components are opened for store 01, but the result is written to both.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Estoq WHERE Cod_Produto = '0000000001' AND PrecoCompra = ? AND PrecoVenda = ? AND Margem = ?"_s,
                    {Money::fromUnits(40).toDb(), Money::fromUnits(70).toDb(), Money::fromUnits(75).toDb()}),
              2);
}

// The edition's store stock form: the line into a new store (every size at
// 0, inactive ones too; a store that stocks it is refused), one product's
// prices (a price-change record only when the sale price changed) and the
// whole line (a product priced apart in two stores is recorded once).
TEST_F(WholeGrade, StorePricesOfTheEditionRecordOnlyChangedSalePrices)
{
    line(u"000001"_s, u"CAMISA"_s);
    model(u"000001"_s, u"000001"_s, u"R10"_s, u"AZUL"_s);
    size(u"0000000001"_s, u"B1"_s, u"000001"_s, u"000001"_s, u"P"_s);
    size(u"0000000002"_s, u"B2"_s, u"000001"_s, u"000001"_s, u"*M"_s);
    sql(u"UPDATE Estoq SET PrecoCompra = ?, PrecoVenda = ?, PrecoVenda2 = ?"_s,
        {Money::fromUnits(10).toDb(), Money::fromUnits(20).toDb(), Money::fromUnits(18).toDb()});
    // The fields are the store, the module, the user, the purchase price and the sale price. There
    // is no wholesale price among them, which matters for the price record below.
    ClothingCatalogue::StorePrices p{u"02"_s, u"WJX"_s, u"MARIA"_s, Money::fromUnits(10), Money::fromUnits(20)};
    // The call returns the margin it worked out: (20 - 10) / 10 = 100 %.
    EXPECT_EQ(m_catalogue->InsertLineInStore(p, u"000001"_s), Money::fromUnits(100));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Estoq WHERE Codloj = '02' AND Atual = 0"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao = ?"_s, {u"Inserindo produto em estoque - Codloj: 02 Codlin: 000001"_s}), 1);
    EXPECT_THROW(m_catalogue->InsertLineInStore(p, u"000001"_s), ProductError);

    // Counted after the line was inserted in store 02, so records left by that step do not disturb
    // the comparison.
    const int before = count(u"SELECT COUNT(*) FROM tbProdutoPrecoAlterado"_s);
    p.store = u"01"_s;
    m_catalogue->AdjustProductPricesInStore(p, u"B1"_s);   // the same sale price
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbProdutoPrecoAlterado"_s), before);
    // The audit entry is written even though the sale price stayed the same; only the price record
    // depends on a difference.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao LIKE 'Realizando Ajuste de Preço no Estoque da Loja:01; CodPrd:B1;%'"_s), 1);
    p.salePrice = Money::fromUnits(25);
    // Now (25 - 10) / 10 = 150 %.
    EXPECT_EQ(m_catalogue->AdjustProductPricesInStore(p, u"B1"_s), Money::fromUnits(150));
    // The wholesale price of 18 comes from the stock row, as the call was not given one.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbProdutoPrecoAlterado WHERE idLoja = '01' AND CodBarra = 'B1' AND PrecoVendaAnterior = ? "
                    "AND PrecoVenda = ? AND PrecoVenda2 = ?"_s,
                    {Money::fromUnits(20).toDb(), Money::fromUnits(25).toDb(), Money::fromUnits(18).toDb()}),
              1);
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoVenda FROM Estoq WHERE Codloj = '02' AND Codprd = 'B1'"_s)), Money::fromUnits(20));

    // B1 now differs between stores 01 and 02: listed twice, recorded once
    p.store = u"02"_s;
    // In store 02 both products still cost 20, so the new price of 30 is a change for each and two
    // records are expected, one of them for B1.
    p.salePrice = Money::fromUnits(30);
    m_catalogue->AdjustLinePricesInStore(p, u"000001"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbProdutoPrecoAlterado WHERE idLoja = '02' AND CodBarra = 'B1'"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbProdutoPrecoAlterado WHERE idLoja = '02'"_s), 2);
    // Both sizes take the new price, the one marked *M included.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Estoq WHERE Codloj = '02' AND PrecoVenda = ?"_s, {Money::fromUnits(30).toDb()}), 2);
    // no purchase price: refused before anything is written
    p.purchasePrice = Money();
    EXPECT_THROW(m_catalogue->AdjustLinePricesInStore(p, u"000001"_s), ProductError);
}

// The shared price tables read through the edition's hierarchy: a line saved
// by the edition carries no reference of its own, its models do.
TEST_F(WholeGrade, ThePriceTablesListTheLinesTheEditionRegistersByTheirModelsReference)
{
    // The line saved below refers to these rows by their codes, and the brand refers to its
    // supplier in the same way.
    insertRow(u"Fornecedor"_s, {{u"Codforn"_s, u"0009"_s}, {u"Razsoc"_s, u"CONFECCOES SUL LTDA"_s}});
    insertRow(u"Marcas"_s, {{u"Codmar"_s, u"0123"_s}, {u"Descri"_s, u"ACME"_s}, {u"Codforn"_s, u"0009"_s}});
    insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"01"_s}, {u"Desgrp"_s, u"CAMISARIA"_s}});
    insertRow(u"Segmento"_s, {{u"Codseg"_s, u"01"_s}, {u"Nomseg"_s, u"MASCULINO"_s}});
    // An empty code together with true creates a line, and its code is returned. The rest of the
    // test uses this code and not a fixed one.
    const QString lineCode = m_catalogue->SaveLine({QString(), u"CAMISA POLO"_s, QString(), u"PC"_s, u"0123"_s, u"01"_s, u"01"_s,
                                                     QString(), QString()},
                                                    true);
    const QString active = m_catalogue->InsertModel(lineCode, u"R10"_s, u"AZUL"_s, QString(), QString(), u"WJX"_s, u"MARIA"_s);
    const QString inactive = m_catalogue->InsertModel(lineCode, u"R11"_s, u"PRETA"_s, QString(), QString(), u"WJX"_s, u"MARIA"_s);
    // Saves one size in every store under newly generated codes. It sets no stock quantity, so the
    // stock stays at 0, which the plans table below depends on.
    const auto sizeOf = [&](const QString& modelCode, const QString& reference, const QString& sizeText) {
        const ClothingCatalogue::SizeCodes codes = m_catalogue->GenerateSizeCodes();
        ClothingCatalogue::SizeProduct p = sizeProduct(codes.productId, codes.barcode, lineCode, modelCode, reference, sizeText);
        p.purchasePrice = Money::fromUnits(10);
        p.salePrice = Money::fromUnits(20);
        ClothingCatalogue::SizeStock st;
        st.user = u"MARIA"_s;
        st.module = u"WJX"_s;
        m_catalogue->SaveSizeInEveryStore(p, st);
    };
    sizeOf(active, u"R10"_s, u"P"_s);
    sizeOf(active, u"R10"_s, u"*M"_s);   // an inactive size
    sizeOf(inactive, u"R11"_s, u"G"_s);
    // The model is marked only after its size was saved, so the size itself has no mark and is
    // kept out of the tables by its model alone.
    m_catalogue->MarkModelInactive(inactive);

    pricetables::Filters f;
    f.store = u"01"_s;
    f.byModel = true;
    for (const pricetables::Model m : {pricetables::Model::Standard, pricetables::Model::Plans, pricetables::Model::Remarks,
                                       pricetables::Model::MultiplePrices}) {
        // Each kind of table must list one row, the size P of R10: *M is out for its own mark and
        // G for its model's. The kind is printed when the count differs, as the loop runs through
        // four of them.
        const QList<QSqlRecord> rows = pricetables::PriceTableRows(db(), m, f);
        ASSERT_EQ(rows.size(), 1) << int(m);
        EXPECT_EQ(rows.at(0).value(u"NOMLIN"_s).toString(), u"CAMISA POLO"_s);
        EXPECT_EQ(rows.at(0).value(u"REFFAB"_s).toString(), u"R10"_s);
        EXPECT_EQ(rows.at(0).value(u"CODTAM"_s).toString(), u"P"_s);
        // the plans' stock join takes only a positive stock
        EXPECT_EQ(Money::fromDb(rows.at(0).value(u"PrecoVenda"_s)), m == pricetables::Model::Plans ? Money() : Money::fromUnits(20));
    }
    // "R1" is only a part of R10, which is enough to match. It would fit R11 too, but that model
    // is inactive, so one row remains.
    f.reference = u"R1"_s;   // the model's reference is the one matched
    EXPECT_EQ(pricetables::PriceTableRows(db(), pricetables::Model::Standard, f).size(), 1);
    f.reference = u"R2"_s;
    EXPECT_TRUE(pricetables::PriceTableRows(db(), pricetables::Model::Standard, f).isEmpty());
}

// The codes kept inactive for item entry (tbCodigoInativo) follow every
// write of the catalogue that changes a code's answer: after each write,
// made through the routine that makes it, the kept codes are the ones the
// catalogue's rule gives, and those the case expects.
TEST_F(Catalogue, TheKeptInactiveCodesFollowEveryCatalogueWrite)
{
    // Returns the first column of a query, sorted, so that two lists of codes can be compared
    // whatever order the engine gives them.
    const auto codes = [&](const QString& sqlText) {
        QStringList out;
        for (const QSqlRecord& r : db::fetchAll(db(), sqlText))
            out << r.value(0).toString();
        out.sort();
        return out;
    };
    const auto newLine = [&](const QString& name) {
        return m_catalogue->SaveLine({QString(), name, u"61091000"_s, u"PC"_s, QString(), QString(), QString(), QString(), QString()},
                                     true);
    };
    const QString l1 = newLine(u"CAMISA"_s), l2 = newLine(u"CALCA"_s);
    const QString m1 = m_catalogue->InsertModel(l1, u"R10"_s, u"AZUL"_s, QString(), QString(), u"WJX"_s, u"MARIA"_s);
    const QString m2 = m_catalogue->InsertModel(l2, u"R20"_s, u"PRETA"_s, QString(), QString(), u"WJX"_s, u"MARIA"_s);
    m_catalogue->SaveSizeProduct(sizeProduct(u"0000000001"_s, u"B1"_s, l1, m1, QString(), u"P"_s));
    m_catalogue->SaveSizeProduct(sizeProduct(u"0000000002"_s, u"B2"_s, l1, m1, QString(), u"M"_s));
    m_catalogue->SaveSizeProduct(sizeProduct(u"0000000003"_s, u"B3"_s, l2, m2, QString(), u"G"_s));
    // a product of the first line, of no model, whose bar code is the
    // second line's code
    m_catalogue->SaveSizeProduct(sizeProduct(u"0000000004"_s, l2, l1, QString(), QString(), u"U"_s));
    // the inactive list's row of a kind and code, as the screen reactivates it
    const auto reactivate = [&](const char* kind, const QString& code) {
        // Looks through the rows the inactive list shows and passes the matching one on as it was
        // read. The column codlin holds the code of whatever kind the row is: a model code for
        // "Modelo", a product id for "Prodto". It is trimmed before the comparison.
        QString total;
        for (const QSqlRecord& r : clothinglist::InactiveRows(nucleo(), u"%"_s, u"%"_s, total))
            if (r.value(u"Tipo"_s).toString() == QLatin1String(kind) && r.value(u"codlin"_s).toString().trimmed() == code) {
                // The fatal assertions end only this helper, which is why it returns nothing; the
                // step's own checks still run after it.
                ASSERT_TRUE(clothinglist::ReactivateRow(nucleo(), r, u"WJX"_s, u"MARIA"_s));
                return;
            }
        FAIL() << "no inactive row " << kind << " " << code.toStdString();
    };
    TdmProdutos products(nucleo(), *m_produto);

    // The steps build on each other: each starts from the state the one before left, so none can
    // be moved or removed alone. When model m1 moves to line l2, B1 becomes active although its
    // own row still names l1, so a product follows the line of its model. The product without a
    // model follows its own line, which keeps its code l2 in the list until that code is changed
    // to B5.
    const struct Step {
        const char* what;
        std::function<void()> write;
        // The full list of codes expected after the step, not just those it adds.
        QStringList inactive;
    } steps[] = {
        {"nothing inactive", [] {}, {}},
        {"a line marked inactive", [&] { m_produto->MarkLineInactive(l1); }, {l1, l2, u"B1"_s, u"B2"_s}},
        {"the line active again", [&] { m_produto->ReactivateLine(l1); }, {}},
        {"a model marked inactive", [&] { m_catalogue->MarkModelInactive(m2); }, {l2, u"B3"_s}},
        {"the model active again", [&] { reactivate("Modelo", m2); }, {}},
        {"a size marked inactive", [&] { m_catalogue->MarkSizeInactive(u"B3"_s); }, {l2, u"B3"_s}},
        {"the size active again", [&] { reactivate("Prodto", u"0000000003"_s); }, {}},
        {"a line saved with the mark",
         [&] {
             // Given an existing code and false, SaveLine updates the line. The "*" arrives as
             // part of the name, with no call that marks it, and must have the same effect as
             // MarkLineInactive had on the same line.
             m_catalogue->SaveLine({l1, u"*CAMISA"_s, u"61091000"_s, u"PC"_s, QString(), QString(), QString(), QString(), QString()},
                                   false);
         },
         {l1, l2, u"B1"_s, u"B2"_s}},
        {"a product moved to another line and model",
         [&] { m_catalogue->SaveSizeProduct(sizeProduct(u"0000000002"_s, u"B2"_s, l2, m2, QString(), u"M"_s)); },
         {l1, l2, u"B1"_s}},
        // no routine moves a model: as an import would
        {"a model moved to another line",
         [&] { db::exec(db(), u"UPDATE Modelo SET Codlin = ? WHERE Codmod = ?"_s, {l2, m1}); },
         {l1, l2}},
        {"a bar code changed", [&] { m_produto->ChangeProductCode(l2, u"B5"_s); }, {l1, u"B5"_s}},
        {"a line's code changed", [&] { products.RenameLineCode(l1, u"L9"_s); }, {u"B5"_s, u"L9"_s}},
        {"a line without models removed", [&] { ASSERT_TRUE(m_catalogue->DeleteLine(u"L9"_s)); }, {}},
        {"the other line marked inactive, and a model inserted in it",
         [&] {
             // The line is inactive before the model is inserted, so the insert must not make the
             // line count as active again. By now the products B1, B2 and B3 all belong to models
             // of this line.
             m_produto->MarkLineInactive(l2);
             m_catalogue->InsertModel(l2, u"R30"_s, u"VERDE"_s, QString(), QString(), u"WJX"_s, u"MARIA"_s);
         },
         {l2, u"B1"_s, u"B2"_s, u"B3"_s}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.write();
        QStringList expected = s.inactive;
        // Sorted like the result of codes, since the lists are compared place by place.
        expected.sort();
        // The kept table and the rule are each compared with the expected list. Comparing them
        // only with each other would not notice both being wrong in the same way.
        EXPECT_EQ(codes(u"SELECT Codigo FROM tbCodigoInativo"_s), expected);
        // The rule is asked for every bar code and every line code. UNION drops duplicates, so a
        // code that is both, as l2 is at first, is counted once.
        EXPECT_EQ(codes(u"SELECT k.c FROM (SELECT Codprd AS c FROM Prodto UNION SELECT Codlin FROM Linhas) k WHERE "_s +
                        schema::procedures::InactiveCodeCondition(u"k.c"_s)),
                  expected);
    }
}
