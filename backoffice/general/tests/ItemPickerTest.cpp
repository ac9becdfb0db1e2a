// The item picker of the sale note: the filters of its search and the lines
// it adds to the note, with the duplicate and issued-note refusals.

#include "backoffice/sales/ItemPicker.h"
#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/ItemNumber.h"
#include "core/Money.h"

using namespace Qt::StringLiterals;

namespace {

// Midnight, because the note's date is part of its key and has to match the stored rows exactly.
const QDateTime kNoteDate(QDate(2026, 3, 10), QTime(0, 0));

} // namespace

// Fills a small catalogue and runs the picker against it for each kind of document. Answers to the
// picker's questions are given to the responder before the call that asks them.
class ItemPickerTest : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        insertRow(u"Marcas"_s, {{u"Codmar"_s, u"01"_s}, {u"Descri"_s, u"NIKE SPORT"_s}});
        insertRow(u"Marcas"_s, {{u"Codmar"_s, u"02"_s}, {u"Descri"_s, u"LEVIS"_s}});
        insertRow(u"segmento"_s, {{u"Codseg"_s, u"01"_s}, {u"Nomseg"_s, u"ROUPAS"_s}});
        insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"01"_s}, {u"DESGRP"_s, u"MODA"_s}});
        // Only P1 and P2 can be listed for store 01. P3 is hidden by the "*" before its line name,
        // P5 by the one before its size, and P4 is stocked in store 02. A change to these rows
        // shifts the counts and positions the tests rely on.
        const struct {
            const char *code, *line, *ref, *size, *brand, *store;
            int price;
            QDate updated;
        } products[] = {
            {"P1", "CAMISA POLO", "R1", "M", "01", "01", 50, QDate(2026, 3, 1)},
            {"P2", "CALCA JEANS", "R2", "40", "02", "01", 120, QDate(2026, 1, 5)},
            {"P3", "*CAMISA OCULTA", "R3", "M", "01", "01", 10, QDate(2026, 3, 1)},
            {"P4", "CAMISETA", "R4", "G", "01", "02", 30, QDate(2026, 3, 1)},
            {"P5", "CAMISA LISA", "R5", "*P", "01", "01", 40, QDate(2026, 3, 1)},
        };
        // One code serves as line, model and product, so each product has exactly one row in each
        // of the tables.
        for (const auto& p : products) {
            const QString code = QString::fromLatin1(p.code);
            insertRow(u"linhas"_s, {{u"Codlin"_s, code}, {u"Nomlin"_s, QString::fromUtf8(p.line)}, {u"Reffab"_s, QString::fromLatin1(p.ref)},
                                    {u"Und"_s, u"UN"_s}, {u"Codmar"_s, QString::fromLatin1(p.brand)}, {u"Codseg"_s, u"01"_s},
                                    {u"Codgrp"_s, u"01"_s}});
            insertRow(u"Modelo"_s, {{u"Codmod"_s, code}, {u"Codlin"_s, code}, {u"Reffab"_s, QString::fromLatin1(p.ref)}, {u"Descor"_s, u"AZUL"_s}});
            insertRow(u"prodto"_s, {{u"Codprd"_s, code}, {u"Cod_Produto"_s, code}, {u"Codmod"_s, code}, {u"Codtam"_s, QString::fromLatin1(p.size)},
                                    {u"Dtaatu"_s, QDateTime(p.updated, QTime(0, 0))}, {u"Icms"_s, Money::fromUnits(18).toDb()},
                                    {u"CSTICMS"_s, u"00"_s}, {u"Ipi"_s, Money().toDb()}});
            // The purchase price is half the selling price, so P1 sells at 50 and costs 25; the
            // gap lets the tests see which of the two a line took. The stock of 3 is enough for a
            // transfer of one.
            insertRow(u"Estoq"_s, {{u"Codloj"_s, QString::fromLatin1(p.store)}, {u"Codprd"_s, code}, {u"Cod_Produto"_s, code}, {u"Codlin"_s, code},
                                   {u"PrecoVenda"_s, Money::fromUnits(p.price).toDb()}, {u"PrecoCompra"_s, Money::fromUnits(p.price / 2).toDb()},
                                   {u"Atual"_s, Money::fromUnits(3).toDb()}, {u"Margem"_s, Money::fromUnits(100).toDb()}});
        }
    }

    // The key alone: no Notven row is written for 000123, and lines are accepted without one. The
    // last value is the status, 1 for a sale; the other tests change it.
    picker::DocumentKey note() const { return {u"000123"_s, kNoteDate, u"01"_s, 1}; }

    // Runs a search and gives the codes in the order listed, so a comparison checks the sorting as
    // well as the contents.
    QStringList listed(ItemPicker& p, const picker::Filter& f)
    {
        p.Ativa_Consulta(f);
        QStringList codes;
        for (const QSqlRecord& r : p.rows())
            codes << r.value(u"Cod_Produto"_s).toString();
        return codes;
    }

    // Counts the lines of note 000123 only, so the lines of other documents that the tests insert
    // do not disturb it.
    int lines() { return value(u"SELECT COUNT(*) FROM Iteven WHERE Numnfi = '000123'"_s).toInt(); }
};

TEST_F(ItemPickerTest, SearchFiltersTheStoreProducts)
{
    // P2 was bought from supplier 7 on an earlier document
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000050"_s}, {u"Dtanfi"_s, kNoteDate.addDays(-30)}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 3},
                            {u"Codcli"_s, u"0007"_s}});
    // Supplier and product are linked through the document: the header carries Codcli 0007 and the
    // line repeats its number, date, store and status 3.
    insertRow(u"Iteven"_s, {{u"Numnfi"_s, u"000050"_s}, {u"DTASAI"_s, kNoteDate.addDays(-30)}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 3},
                            {u"ITENS"_s, 1}, {u"Codprd"_s, u"P2"_s}});
    // Each filter has to single out one of the two visible products. "cam" also shows that case
    // does not matter, "SPORT" is found in the middle of NIKE SPORT, and 1 February lies between
    // the dates of P2 (5 January) and P1 (1 March).
    struct Case {
        const char* what;
        picker::Filter filter;
        QStringList expected;
    } cases[] = {
        {"everything of the store, hidden lines and sizes left out", {}, {u"P2"_s, u"P1"_s}},
        {"description begins with", {.description = u"cam"_s}, {u"P1"_s}},
        {"code begins with", {.code = u"P2"_s}, {u"P2"_s}},
        {"reference", {.reference = u"R1"_s}, {u"P1"_s}},
        {"brand anywhere in the name", {.brand = u"SPORT"_s}, {u"P1"_s}},
        {"supplier's products, code in four digits", {.supplier = u"7"_s}, {u"P2"_s}},
        {"registered on or after", {.registeredFrom = QDate(2026, 2, 1)}, {u"P1"_s}},
    };
    // One picker runs all the searches in turn, so a filter that stuck from one search would spoil
    // the next.
    ItemPicker p(*m_nucleo, picker::DocumentKind::SaleNote, note());
    for (const Case& c : cases)
        EXPECT_EQ(listed(p, c.filter), c.expected) << c.what;
    // A search that finds something asks nothing.
    EXPECT_TRUE(responder->shown().isEmpty());
}

TEST_F(ItemPickerTest, NothingFoundOffersTheProductsListAndSearchesAgain)
{
    ItemPicker p(*m_nucleo, picker::DocumentKind::SaleNote, note());
    int opened = 0;
    // Plays the part of the user who registers the missing product: it writes a purchase of P1
    // from supplier 9, so that the same search succeeds the second time.
    p.openProductList = [&] {
        ++opened;
        insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000051"_s}, {u"Dtanfi"_s, kNoteDate}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 3},
                                {u"Codcli"_s, u"0009"_s}});
        insertRow(u"Iteven"_s, {{u"Numnfi"_s, u"000051"_s}, {u"DTASAI"_s, kNoteDate}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 3},
                                {u"ITENS"_s, 1}, {u"Codprd"_s, u"P1"_s}});
    };
    responder->no();
    // No supplier 9 exists yet, so the search comes back empty, and the No given above ends it
    // with 0 rows.
    EXPECT_EQ(p.Ativa_Consulta({.supplier = u"9"_s}), 0);
    ASSERT_EQ(responder->shown().size(), 1);
    EXPECT_EQ(responder->shown().first().caption, u"Pesquisa"_s);
    EXPECT_EQ(responder->lastText(), u"Produto não Localizado Deseja Cadastrá-lo?"_s);
    // No is the preselected button, so pressing Enter by habit does not open the product list.
    EXPECT_FALSE(responder->shown().first().defaultYes);
    EXPECT_EQ(opened, 0);

    responder->yes();
    // The 1 comes from the search repeated after the hook returned, not from the first one, which
    // was still empty.
    EXPECT_EQ(p.Ativa_Consulta({.supplier = u"9"_s}), 1);
    EXPECT_EQ(opened, 1);
}

TEST_F(ItemPickerTest, AddsLinesAndRefusesDuplicates)
{
    ItemPicker p(*m_nucleo, picker::DocumentKind::SaleNote, note());
    // Loads the rows that setCurrent and AddCurrent work on, so the search has to come first.
    ASSERT_EQ(p.Ativa_Consulta({}), 2);
    // Positions count from 0, and P2 (CALCA JEANS) is listed before P1 (CAMISA POLO).
    p.setCurrent(1);   // P1
    responder->yes();
    EXPECT_EQ(p.AddCurrent(), picker::Outcome::Added);
    EXPECT_EQ(responder->shown().last().caption, u"Inclusão"_s);
    EXPECT_EQ(responder->lastText(), u"Deseja realmente Inserir este Item na Venda?"_s);
    // Read back from the table, so the checks below cover what was stored and not what the picker
    // holds in memory.
    const auto line = db::fetchOne(db(), u"SELECT * FROM Iteven WHERE Numnfi = '000123' AND Codprd = 'P1'"_s);
    ASSERT_TRUE(line);
    EXPECT_EQ(Money::fromDb(line->value(u"ITENS"_s)), Money::fromUnits(1));   // item 1 is the amount 1
    EXPECT_EQ(line->value(u"entsai"_s).toString(), u"S"_s);
    EXPECT_EQ(line->value(u"codigopadrao"_s).toString(), u"P1"_s);
    // Put together from the line's name, the maker's reference and the brand's name.
    EXPECT_EQ(line->value(u"DESPRD"_s).toString(), u"CAMISA POLO R1 NIKE SPORT"_s);
    EXPECT_EQ(Money::fromDb(line->value(u"Quanti"_s)), Money::fromUnits(1));
    EXPECT_EQ(Money::fromDb(line->value(u"Qtdped"_s)), Money::fromUnits(1));
    // A sale takes the selling price, and with a quantity of 1 the total equals the unit price.
    for (const char* price : {"Prcped", "PRCVEN", "PrecoTotal"})
        EXPECT_EQ(Money::fromDb(line->value(QString::fromLatin1(price))), Money::fromUnits(50)) << price;
    // Cost and acquisition price both come from the stock row's PrecoCompra, 25.
    EXPECT_EQ(Money::fromDb(line->value(u"prccus"_s)), Money::fromUnits(25));
    EXPECT_EQ(Money::fromDb(line->value(u"PrecoAquisicao"_s)), Money::fromUnits(25));

    // the same product again: the message, and the note's grid goes to it
    responder->clear();
    // The question is asked before the duplicate is noticed, so a Yes is needed here too.
    responder->yes();
    EXPECT_EQ(p.AddCurrent(), picker::Outcome::Duplicate);
    EXPECT_EQ(responder->lastText(), u"Item Já Lançado na Nota. Favor Alterar Diretamente sua Quantidade."_s);
    // The screen uses this code to move its grid to the line that is already there.
    EXPECT_EQ(p.duplicateProduct(), u"P1"_s);

    // No adds nothing
    responder->no();
    EXPECT_EQ(p.AddAll(), picker::Outcome::Declined);
    EXPECT_EQ(lines(), 1);

    // every listed row: P2 becomes item 2, P1 is reported once
    responder->clear();
    responder->yes();
    // One Yes covers the whole list. The result is Added because P2 went in, even though P1 was
    // turned down on the way.
    EXPECT_EQ(p.AddAll(), picker::Outcome::Added);
    EXPECT_EQ(responder->texts(), (QStringList{u"Deseja realmente Inserir estes Itens na Venda?"_s,
                                               u"Item Já Lançado na Nota. Favor Alterar Diretamente sua Quantidade."_s}));
    // P2 is listed first but numbered 2, since P1 already holds item 1 on the note.
    EXPECT_EQ(itemnumber::fromDb(value(u"SELECT ITENS FROM Iteven WHERE Numnfi = '000123' AND Codprd = 'P2'"_s)), 2);
    EXPECT_EQ(lines(), 2);
}

TEST_F(ItemPickerTest, AnIssuedOrCancelledNoteTakesNoLine)
{
    // Either flag alone must be enough to close the note.
    for (const char* flag : {"Cupom", "Cancelado"}) {
        // The header of the previous round goes first, so that the second round has Cancelado set
        // and Cupom not.
        db::exec(db(), u"DELETE FROM Notven"_s);
        insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000123"_s}, {u"Dtanfi"_s, kNoteDate}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                                {QString::fromLatin1(flag), 1}});
        ItemPicker p(*m_nucleo, picker::DocumentKind::SaleNote, note());
        // The search itself still works on a closed note; only adding is refused.
        ASSERT_EQ(p.Ativa_Consulta({}), 2);
        responder->clear();
        EXPECT_EQ(p.AddCurrent(), picker::Outcome::Refused) << flag;
        // The refusal is the only text, so it comes before the confirmation question, which is
        // never asked.
        EXPECT_EQ(responder->texts(), QStringList{u"NOTA JÁ CONFIRMADA/CANCELADA. VOCÊ NÃO PODE ALTERAR A MESMA"_s}) << flag;
        // Even with a Yes waiting, AddAll has to stop at the note's state.
        responder->yes();
        EXPECT_EQ(p.AddAll(), picker::Outcome::Refused) << flag;
        EXPECT_EQ(lines(), 0) << flag;
    }
}

// The purchase note, the transfer and the purchase order: their lines,
// prices, duplicate rules and the transfer's stock checks.
TEST_F(ItemPickerTest, PurchaseNotesTransfersAndOrdersTakeTheirOwnLines)
{
    // What differs between the two kinds of note: the status stored on the line, the question, the
    // direction and whether an average cost is written.
    struct Case {
        picker::DocumentKind kind;
        int status;
        const char* question;
        const char* entsai;
        int ordered;   // Prcped and PrecoTotal: P1 costs 25, sells at 50
        bool averageCost;
    } cases[] = {
        {picker::DocumentKind::PurchaseNote, 3, "Deseja realmente Inserir este Item na Compra?", "E", 25, true},
        {picker::DocumentKind::Transfer, 2, "Deseja realmente Inserir este Item na Transferência?", "S", 25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        // The previous kind left P1 under the same note number; starting from an empty table keeps
        // its line out of this round.
        db::exec(db(), u"DELETE FROM Iteven"_s);
        picker::DocumentKey key = note();
        key.status = c.status;
        // Both kinds are given "S", yet the purchase has to store "E": its direction follows from
        // the kind of document, not from the key.
        key.entryExit = u"S"_s;
        ItemPicker p(*m_nucleo, c.kind, key);
        ASSERT_EQ(p.Ativa_Consulta({.description = u"CAMISA POLO"_s}), 1);
        responder->clear();
        responder->yes();
        EXPECT_EQ(p.AddCurrent(), picker::Outcome::Added);
        EXPECT_EQ(responder->lastText(), QString::fromUtf8(c.question));
        const auto line = db::fetchOne(db(), u"SELECT * FROM Iteven WHERE Numnfi = '000123' AND Codprd = 'P1'"_s);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->value(u"Status"_s).toInt(), c.status);
        EXPECT_EQ(line->value(u"entsai"_s).toString(), QString::fromLatin1(c.entsai));
        // Both kinds take the cost of 25 here, where the sale note took the selling price of 50.
        EXPECT_EQ(Money::fromDb(line->value(u"Prcped"_s)), Money::fromUnits(c.ordered));
        EXPECT_EQ(Money::fromDb(line->value(u"PrecoTotal"_s)), Money::fromUnits(c.ordered));
        // The selling price is still kept on the line beside the cost.
        EXPECT_EQ(Money::fromDb(line->value(u"PRCVEN"_s)), Money::fromUnits(50));
        // Filled for the purchase and left null for the transfer.
        EXPECT_EQ(line->value(u"prccusmedio"_s).isNull(), !c.averageCost);
        // the same product again: no message, the document's grid goes to it
        responder->clear();
        responder->yes();
        EXPECT_EQ(p.AddCurrent(), picker::Outcome::Duplicate);
        // Only the question appears. Unlike the sale note, these two report the duplicate through
        // the result and duplicateProduct() alone.
        EXPECT_EQ(responder->texts(), QStringList{QString::fromUtf8(c.question)});
        EXPECT_EQ(p.duplicateProduct(), u"P1"_s);
    }

    // a purchase note takes the product twice when the parameter says so
    setParameter(u"WJXPermiteItemDuplicadonaCompra"_s, 1);
    // Emptied so that the numbering checked at the end of this block starts at 1.
    db::exec(db(), u"DELETE FROM Iteven"_s);
    {
        picker::DocumentKey key = note();
        key.status = 3;
        ItemPicker p(*m_nucleo, picker::DocumentKind::PurchaseNote, key);
        ASSERT_EQ(p.Ativa_Consulta({.description = u"CAMISA POLO"_s}), 1);
        // The same product twice: with the parameter on, the second round gives Added where it
        // gave Duplicate above.
        for (int i = 0; i < 2; ++i) {
            responder->yes();
            EXPECT_EQ(p.AddCurrent(), picker::Outcome::Added);
        }
        EXPECT_EQ(lines(), 2);
        // the purchase entry's line follows the picker's two, and the
        // picker's next follows it: one numbering on one note
        TdtmProduto::DocumentItem entry;
        entry.line = u"L1"_s;
        entry.barcode = entry.productId = u"P2"_s;
        entry.description = u"BERMUDA"_s;
        entry.unit = u"UN"_s;
        entry.quantity = Money::fromUnits(1);
        // A line written by another class to the same note, placed between two additions of the
        // picker. It becomes item 3.
        TdtmProduto(*m_nucleo).AddDocumentItem({u"01"_s, u"000123"_s, kNoteDate, 3}, entry);
        responder->yes();
        EXPECT_EQ(p.AddCurrent(), picker::Outcome::Added);
        QList<int> numbers;
        for (const QSqlRecord& r : db::fetchAll(db(), u"SELECT ITENS FROM Iteven WHERE Numnfi = '000123' ORDER BY ITENS"_s))
            numbers << itemnumber::fromDb(r.value(0));
        // The picker's last line gets 4 only if it looks up the highest number in the table; a
        // counter of its own would give 3 again.
        EXPECT_EQ(numbers, (QList<int>{1, 2, 3, 4}));
    }

    // a transfer refuses a product without stock, and one above its stock
    db::exec(db(), u"DELETE FROM Iteven"_s);
    // The fixture stocks 3 of each product, so the zero has to be set before the search below
    // loads the row.
    db::exec(db(), u"UPDATE Estoq SET Atual = 0 WHERE Codprd = 'P1'"_s);
    {
        picker::DocumentKey key = note();
        key.status = 2;
        ItemPicker p(*m_nucleo, picker::DocumentKind::Transfer, key);
        ASSERT_EQ(p.Ativa_Consulta({.description = u"CAMISA POLO"_s}), 1);
        responder->clear();
        responder->yes();
        // The Yes is taken first and the stock is checked afterwards, so the last text is the
        // refusal and not the question.
        EXPECT_EQ(p.AddCurrent(), picker::Outcome::Declined);
        EXPECT_EQ(responder->lastText(), u"PRODUTO INVALIDO!! NÃO PODE LANÇAR ITENS COM ESTOQUE ZERADO NO PEDIDO DE TRANSFERÊNCIA. "_s);
        responder->yes();
        // AddAll words the shortage differently, naming the quantity available. Added here only
        // tells that the run was carried out, so the count below is what shows that nothing was
        // written.
        EXPECT_EQ(p.AddAll(), picker::Outcome::Added);
        EXPECT_EQ(responder->lastText(), u"Quantidade Solicitada Acima do Disponível para Este item, que é de: 0"_s);
        EXPECT_EQ(lines(), 0);
        // With this parameter on, the same product goes through although its stock is still 0.
        setParameter(u"MarlunePermiteTransferirQtdMaior"_s, 1);
        responder->yes();
        EXPECT_EQ(p.AddCurrent(), picker::Outcome::Added);
        EXPECT_EQ(lines(), 1);
    }
}

TEST_F(ItemPickerTest, PurchaseOrdersTakeOrderLines)
{
    // An order is known by its number and company. It has no store and its status is 0, so the
    // picker must find the store to list by itself.
    picker::DocumentKey order{u"0000077"_s, kNoteDate, QString(), 0, u"0001"_s};
    ItemPicker p(*m_nucleo, picker::DocumentKind::PurchaseOrder, order);
    ASSERT_EQ(p.Ativa_Consulta({}), 2);   // the company's store: 01
    responder->yes();
    // Both products are new to the order, so the confirmation is the only message.
    EXPECT_EQ(p.AddAll(), picker::Outcome::Added);
    EXPECT_EQ(responder->texts(), QStringList{u"Deseja realmente Inserir estes Itens no Pedido?"_s});
    // Order lines live in tbPedidos02, not in Iteven, and have column names of their own.
    const auto line = db::fetchOne(db(), u"SELECT * FROM tbPedidos02 WHERE Numped = '0000077' AND Codprd = 'P1'"_s);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->value(u"Codemp"_s).toString(), u"0001"_s);
    EXPECT_EQ(Money::fromDb(line->value(u"qtdped"_s)), Money::fromUnits(1));
    // An order is priced at cost: one piece at 25 makes a total of 25.
    EXPECT_EQ(Money::fromDb(line->value(u"prccom"_s)), Money::fromUnits(25));
    EXPECT_EQ(Money::fromDb(line->value(u"prctotal"_s)), Money::fromUnits(25));
    // Two products give items 1 and 2.
    EXPECT_EQ(value(u"SELECT MAX(Item) FROM tbPedidos02 WHERE Numped = '0000077'"_s).toInt(), 2);
    // the product again: the question; Yes sets the line's quantity back to 1
    db::exec(db(), u"UPDATE tbPedidos02 SET qtdped = ? WHERE Codprd = 'P1'"_s, {Money::fromUnits(4).toDb()});
    // Back to P1, the product whose quantity was just raised to 4.
    p.setCurrent(1);
    responder->clear();
    // Two answers for two questions: the first confirms the insertion, the second agrees to reset
    // the line that is already there.
    responder->yes();
    responder->yes();
    // Declined, because no line was added, even though the existing one was changed.
    EXPECT_EQ(p.AddCurrent(), picker::Outcome::Declined);
    EXPECT_EQ(responder->shown().last().caption, u"Atenção"_s);
    EXPECT_TRUE(responder->lastText().endsWith(u"Item Já Lançado no Pedido. Favor Alterar Diretamente sua Quantidade."_s));
    // The 4 written above is replaced by 1 and not raised to 5.
    EXPECT_EQ(Money::fromDb(value(u"SELECT qtdped FROM tbPedidos02 WHERE Codprd = 'P1'"_s)), Money::fromUnits(1));
    // Still one line for each product, so the repeat made no second one.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbPedidos02"_s).toInt(), 2);
}
