// The clothing edition's purchase notes on each engine: two sizes of a
// model keyed by bar code and by the short internal code, a two-instalment
// plan that must match the note value to the last decimal, the
// confirmation into stock with its titles and the reversal of both.

#include "backoffice/purchasing/PurchaseItemEntry.h"
#include "backoffice/purchasing/PurchaseNote.h"
#include "backoffice/purchasing/PurchaseNoteOperations.h"
#include "backoffice/purchasing/PurchaseNotesList.h"
#include "backoffice/purchasing/PurchasePrintouts.h"
#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/purchasing/tests/PurchaseFixture.h"
#include "core/Db.h"
#include "report/Renderer.h"
#include "schema/procedures/Procedures.h"

#include "PdfTools.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {
// Money carries both prices and stock quantities in these tests, so units(3) is three pieces in
// one call and 3,00 in another.
Money units(int n) { return Money::fromUnits(n); }
} // namespace

// Each test starts from one model in two sizes, every size with 1 piece in store 01, bought at 20
// and sold at 50. Later balances are read against that 1: after 3 and 4 pieces are confirmed the
// stock must be 4 and 5, and after the reversal 1 again.
class EditionPurchase : public PurchaseFixture {
protected:
    void SetUp() override
    {
        PurchaseFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function. Without this check the
        // inserts below would still run on a database that may not be ready.
        if (HasFatalFailure())
            return;
        schema::procedures::installCaller();
        // The flag is reached through a reference and outlives the fixture, so what is set here
        // stays in force until TearDown clears it.
        purchase::ClothingEdition() = true;
        insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000001"_s}, {u"Nomlin"_s, u"CAMISA"_s}, {u"Codmar"_s, u"01"_s}, {u"Und"_s, u"PC"_s}});
        insertRow(u"Modelo"_s, {{u"Codmod"_s, u"000010"_s}, {u"Codlin"_s, u"000001"_s}, {u"Reffab"_s, u"R10"_s}, {u"Descor"_s, u"AZUL"_s}});
        // The order is internal code, bar code, size. Both codes go into Prodto and Estoq, which
        // lets the test enter one size by bar code and the other by internal code and still find
        // its stock.
        for (const auto& [id, barcode, sizeText] : {std::tuple{"0000000001", "2001230000011", "P"}, std::tuple{"0000000002", "2001230000028", "M"}}) {
            insertRow(u"Prodto"_s, {{u"Codprd"_s, QString::fromLatin1(barcode)}, {u"Cod_Produto"_s, QString::fromLatin1(id)},
                                    {u"Codlin"_s, u"000001"_s}, {u"CodMod"_s, u"000010"_s}, {u"Codtam"_s, QString::fromLatin1(sizeText)}});
            insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, QString::fromLatin1(barcode)}, {u"Cod_Produto"_s, QString::fromLatin1(id)},
                                   {u"Codlin"_s, u"000001"_s}, {u"Codmod"_s, u"000010"_s}, {u"Atual"_s, units(1).toDb()},
                                   {u"PrecoCompra"_s, units(20).toDb()}, {u"PrecoVenda"_s, units(50).toDb()}});
        }
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when an ASSERT has ended the test body, so a failed test
        // does not leave the edition's rules switched on for the tests after it.
        purchase::ClothingEdition() = false;
        PurchaseFixture::TearDown();
    }
    // Reads the balance from Estoq on every call, so the checks see what the operations wrote and
    // not a copy held by the note or the list.
    Money stock(const QString& barcode)
    {
        return Money::fromDb(value(u"SELECT Atual FROM Estoq WHERE Codloj = '01' AND Codprd = ?"_s, {barcode}));
    }
};

TEST_F(EditionPurchase, TwoSizesAndAPlanOfTwoAreConfirmedIntoStockAndReversed)
{
    PurchaseNote note(nucleo(), u"WJX"_s);
    ASSERT_TRUE(note.LoadByMode(0));
    note.header().supplier = u"0007"_s;
    note.header().cfop = u"1102"_s;
    note.header().invoiceNumber = u"4455"_s;
    note.header().collectionCompany = u"0001"_s;
    // The header is stored before it has any line, which is why the insertion log checked further
    // down says 0,00 and 0 items. The lines are attached afterwards through note.Key().
    ASSERT_EQ(note.Salvar(), purchase::SaveResult::Saved) << "no carrier is needed";
    const QString number = note.CurrentNumber();
    // Uses a new entry object for each line, with the lookup before Register. A failed ASSERT here
    // leaves only the lambda; the item count after the two calls then shows the missing line.
    const auto enter = [&](const QString& code, Money quantity) {
        PurchaseItemEntry entry(nucleo(), note.Key());
        ASSERT_EQ(entry.ReadCode(code), purchaseentry::Lookup::Found) << code.toStdString();
        // The answer must be queued first: Register returns only when it is finished, so there is
        // no later moment to reply.
        responder->yes();
        // The three amounts agree with each other: 20 plus 150 % of 20 is 50.
        EXPECT_EQ(entry.Register(quantity, units(20), units(150), units(50), QString()), purchaseentry::Registered::Written);
    };
    enter(u"2001230000011"_s, units(3));   // 60,00
    enter(u"2"_s, units(4));               // the internal code 0000000002: 80,00
    // The lines were written by separate entry objects, so the note has to query them again before
    // Items() is examined.
    note.Ativa_Consulta_ItensNotas();
    ASSERT_EQ(note.Items().size(), 2);

    // the plan: the titles default to the note number and the row
    for (int row = 0; row < 2; ++row) {
        note.header().instalments[row].due = QDate(2027, 1 + row, 10).toString(u"dd/MM/yyyy"_s);
        ASSERT_TRUE(note.DueDateLeft(row));
        EXPECT_EQ(note.header().instalments[row].title, number + (row == 0 ? u"/01"_s : u"/02"_s));
    }
    note.header().instalments[0].value = u"70"_s;
    ASSERT_TRUE(note.ValueLeft(0));
    // no remainder is offered: the second value is typed
    EXPECT_EQ(Money::parseOr(note.header().instalments[1].value, units(1)), Money());
    // Typed without a ValueLeft call, so Salvar itself has to catch the sum: 70 + 70,0001 =
    // 140,0001 against 60 + 80 = 140.
    note.header().instalments[1].value = u"70,0001"_s;
    responder->clear();
    EXPECT_EQ(note.Salvar(), purchase::SaveResult::InstalmentsDiffer) << "0,0001 over the note value";
    // 1400001 / 10000 gives 140,0001 from whole numbers, so the expected message depends on no
    // binary fraction.
    EXPECT_EQ(responder->lastText(), purchase::texts::InstalmentsDiffer(units(140), Money::fromRatio(1400001, 10000)));
    note.header().instalments[1].value = u"70"_s;
    ASSERT_TRUE(note.ValueLeft(1));
    ASSERT_EQ(note.Salvar(), purchase::SaveResult::Saved);
    // The date is taken from the header and not written out, so the log texts match on whatever
    // day the test runs.
    const QString tail = u"; NFe: 4455; Dtaent: "_s + note.header().entryDate;
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao = ?"_s,
                    {u"Realizando Inserção de uma nova Nota de Compra: "_s + number + tail + u"; Valor Nota: 0,00; Qtd Itens: 0"_s})
                  .toInt(),
              1);
    // A lower bound, because several saves may log the same alteration text; the insertion above
    // must appear exactly once.
    EXPECT_GE(value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao = ?"_s,
                    {u"Realizando Alteração da Nota de Compra: "_s + number + tail + u"; Valor Nota: 140,00; Qtd Itens: 2"_s})
                  .toInt(),
              1);

    // the note with the department of each line, read back
    {
        TdtmProduto products(nucleo());
        // With no line to print the test stops here, before the layout is built from qrNota().
        ASSERT_GT(products.OpenNoteForPrint(u"D"_s, note.Key()), 0);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"departamento.pdf"_s);
        report::writePdf(purchaseprint::DepartmentNoteLayout().Build(products.qrNota(), number, QDateTime::currentDateTime()), pdf);
        const QString t = reporttest::pdfText(pdf);
        for (const QString& expected : {u"NOTA DE COMPRA - "_s + number, u"Departamento"_s, u"2001230000011"_s, u"2001230000028"_s,
                                        u"Resumo ==>"_s, u"Valor Nota: 140,00"_s, u"VENCIMENTOS:"_s, number + u"/02"_s})
            EXPECT_TRUE(t.contains(expected)) << expected.toStdString() << "\n" << t.toStdString();
    }

    // F4: the sizes enter the stock, the note is confirmed and the titles written
    purchaselist::FilterState state;
    purchaselist::PurchaseNotesList list(nucleo(), state);
    // Confirm, Reverse and Delete receive no note number. The note comes from the row where the
    // list stands, hence the Locate calls before them.
    purchaselist::PurchaseOperations ops(nucleo(), list, u"WJX"_s, u"ANA PAULA"_s, u"000"_s);
    const QDateTime date = note.CurrentDate();
    list.Open(date.date());
    ASSERT_TRUE(list.Locate(number, date.date(), u"01"_s));
    responder->yes();
    ops.Confirm();
    // 1 in stock plus 3 entered gives 4; the other size goes from 1 to 5.
    EXPECT_EQ(stock(u"2001230000011"_s), units(4));
    EXPECT_EQ(stock(u"2001230000028"_s), units(5));
    const auto head = db::fetchOne(db(), u"SELECT Cupom, DataMov FROM Notven WHERE Numnfi = ? AND Status = 3"_s, {number});
    ASSERT_TRUE(head);
    EXPECT_EQ(head->value(0).toInt(), 1);
    EXPECT_FALSE(head->value(1).isNull());
    QStringList titles;
    for (const QSqlRecord& r : db::fetchAll(db(), u"SELECT Numdpl, Vlrtit, Codfab, Tipcob FROM Duppag ORDER BY Numdpl"_s))
        titles << r.value(0).toString() + u' ' + Money::fromDb(r.value(1)).format(u"0.00") + u' ' + r.value(2).toString() + u' '
                      + r.value(3).toString();
    // no payment type is kept: the titles are "BOL"
    EXPECT_EQ(titles, (QStringList{number + u"/01-1/2 70,00 0007 BOL"_s, number + u"/02-2/2 70,00 0007 BOL"_s}));

    // F10 asks twice, then takes both back
    ASSERT_TRUE(list.Locate(number, date.date(), u"01"_s));
    responder->yes().no();
    ops.Reverse();
    EXPECT_EQ(stock(u"2001230000011"_s), units(4)) << "the second question answered No";
    // No new Locate is needed: after the No the list still stands on the same note.
    responder->yes().yes();
    ops.Reverse();
    EXPECT_EQ(stock(u"2001230000011"_s), units(1));
    EXPECT_EQ(stock(u"2001230000028"_s), units(1));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Duppag"_s).toInt(), 0);
    // COALESCE accepts a reversed note whether its Cupom is 0 or null.
    EXPECT_EQ(value(u"SELECT COALESCE(Cupom, 0) FROM Notven WHERE Numnfi = ?"_s, {number}).toInt(), 0);

    // DEL: confirmed again it is cancelled, and a note never confirmed is
    // deleted; each after two questions, logged in the edition's words
    ASSERT_TRUE(list.Locate(number, date.date(), u"01"_s));
    responder->yes();
    ops.Confirm();
    ASSERT_TRUE(list.Locate(number, date.date(), u"01"_s));
    responder->yes().yes();
    ops.Delete(date.date());
    // A confirmed note keeps its row and is only flagged, unlike the second note below, whose row
    // disappears.
    EXPECT_EQ(value(u"SELECT COALESCE(Cancelado, 0) FROM Notven WHERE Numnfi = ?"_s, {number}).toInt(), 1);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao = ?"_s,
                    {u"Realizando cancelamento da nota de compra: "_s + number + u";01;"_s})
                  .toInt(),
              1);
    PurchaseNote second(nucleo(), u"WJX"_s);
    ASSERT_TRUE(second.LoadByMode(0));
    second.header().supplier = u"0007"_s;
    second.header().cfop = u"1102"_s;
    second.header().collectionCompany = u"0001"_s;
    ASSERT_EQ(second.Salvar(), purchase::SaveResult::Saved);
    // The list was queried before the second note existed, so it must be read again or Locate
    // would not find it.
    list.Ativa_Consulta_Notas();
    ASSERT_TRUE(list.Locate(second.CurrentNumber(), second.CurrentDate().date(), u"01"_s));
    responder->yes().yes();
    ops.Delete(date.date());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven WHERE Numnfi = ? AND Status = 3"_s, {second.CurrentNumber()}).toInt(), 0);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao = ?"_s,
                    {u"Realizando exclusão da nota de compra: "_s + second.CurrentNumber() + u";01;"_s})
                  .toInt(),
              1);
}

// The average is weighted by quantity: (10 x 2,00 + 5 x 3,50) / 15 = 37,50 / 15 = 2,50. Rounding
// follows the edition flag, so the same inputs are tried with it on and off.
TEST_F(EditionPurchase, TheAverageCostRoundsItsHalvesToTheEvenNeighbour)
{
    // 10 at 2,00 in stock and 5 at 3,50 in the note
    EXPECT_EQ(PurchaseNote::ComputeAverageCost(units(10), units(2), units(5), Money::fromRatio(35, 10)).averageCost,
              Money::fromRatio(25, 10));
    // 0,0001 over two units is 0,00005: even gives 0,0000
    EXPECT_EQ(PurchaseNote::ComputeAverageCost(units(1), Money::fromRaw(1), units(1), Money()).averageCost, Money());
    // the note's quantity as the edition's box shows it, three decimals
    EXPECT_EQ(PurchaseNote::ComputeAverageCost(units(1), units(1), Money::fromRatio(1005, 1000), units(1)).totalQuantity,
              Money::fromRatio(2005, 1000));
    // With the flag off the half goes up, so 0,00005 becomes 0,0001, and the quantity keeps two
    // decimals: 1 + 1,005 = 2,005 becomes 2,01.
    purchase::ClothingEdition() = false;
    EXPECT_EQ(PurchaseNote::ComputeAverageCost(units(1), Money::fromRaw(1), units(1), Money()).averageCost, Money::fromRaw(1));
    EXPECT_EQ(PurchaseNote::ComputeAverageCost(units(1), units(1), Money::fromRatio(1005, 1000), units(1)).totalQuantity,
              Money::fromRatio(201, 100));
    // Puts back the value SetUp gave. The checks above are EXPECTs, which do not leave the
    // function, so this line is reached even after a mismatch.
    purchase::ClothingEdition() = true;
}
