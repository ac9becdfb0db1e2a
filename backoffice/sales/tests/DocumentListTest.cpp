// The document list's pages and totals, its sheet read back by a reader of
// the format, and its actions: cancelling a confirmed sale returns its stock
// and drops its receivables, a pre-sale's cancellation moves no stock, the
// salesperson of each selected row, the pre-sale authorisation.

#include "core/Dialect.h"
#include "backoffice/sales/DocumentActions.h"
#include "backoffice/sales/SaleNoteOperations.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/sales/tests/NoteOperationsFixture.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Fills one store and day with confirmed notes, a return, a pre-sale and a note of another store,
// then works on them through the list and its actions. Refresh reads a page with the filters,
// row() turns a page's row into a whole record, and an action takes that record and writes to the
// database. Rights, reason and salesperson come from hooks the fixture answers, and yes or no
// questions from the queued responder. A page has to be refreshed before row() can find a note on
// it, and again after a direct change to the tables that the page's own columns should show.
class DocumentListTest : public NoteOperationsFixture {
protected:
    void SetUp() override
    {
        NoteOperationsFixture::SetUp();
        if (HasFatalFailure())
            return;
        // 000010 confirmed at the till: its goods left stock
        sql(u"UPDATE Notven SET Cupom = 1, CodCaixa = '01', Codven = '00007', Horven = '10:30:00', NumeroNF = '000123' WHERE Numnfi = '000010'"_s);
        // Posted after the update above, since it takes the note's record as it stands. The one P1
        // sold leaves 2 in stock, the figure later tests start from.
        salenotes::PostDocumentStock(nucleo(), *db::fetchOne(db(), u"SELECT * FROM Notven WHERE Numnfi = '000010'"_s), u"C"_s,
                                     u"VENDA"_s, u"ANA"_s, u"WJX"_s);
        // 000011 confirmed for 30,00 and 000012 a returned sale of -20,00 on
        // the same day; 000013 a pre-sale, 000014 of store 02
        for (const auto& [number, value, coupon, store] :
             QList<std::tuple<QString, int, int, QString>>{{u"000011"_s, 30, 1, u"01"_s}, {u"000012"_s, -20, 1, u"01"_s},
                                                          {u"000013"_s, 45, 0, u"01"_s}, {u"000014"_s, 99, 1, u"02"_s}}) {
            insertRow(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, noteDate}, {u"Codloj"_s, store}, {u"Status"_s, 1},
                                    {u"Vlrnfi"_s, Money::fromUnits(value).toDb()}, {u"Vlrtab"_s, Money::fromUnits(value).toDb()},
                                    {u"Cupom"_s, coupon}, {u"Cancelado"_s, 0}, {u"CodCaixa"_s, u"01"_s}, {u"Horven"_s, u"11:00:00"_s},
                                    {u"Codven"_s, u"00007"_s}});
        }
        // The actions are built on this list, so both see the same filters and pages. The list is
        // declared before them and therefore outlives them.
        list = std::make_unique<documentlist::DocumentList>(nucleo());
        documentlist::Filters& f = list->filters();
        // The period is one day at both ends, so a document of the next day falls outside it.
        f.from = f.to = noteDate.date();
        f.store = u"01"_s;
        actions = std::make_unique<documentlist::DocumentActions>(nucleo(), *list, u"WJX"_s, u"ANA"_s);
        documentlist::DocumentActions::Hooks& h = actions->hooks();
        // Grants whatever is asked and notes it, so a test can check which rights were asked for,
        // in what order, and that none was.
        h.askPermission = [this](const QString& right) {
            asked << right;
            return true;
        };
        // This text has to come back in the log entry and in the note's MOTIVCANCEL.
        h.askReason = [] { return std::optional<QString>(u"DESISTIU"_s); };
        // Notes the number of the document it is asked for, which shows that the question is put
        // once per row and in the order of the selection.
        h.askSeller = [this](const QSqlRecord& d) {
            sellersAsked << salenotes::NumberOf(d);
            return std::optional<QString>(u"00009"_s);
        };
        // Drops anything shown during the setup, so that the first message a test sees is its own.
        responder->clear();
    }

    // the row of a page as the list's actions take it
    std::optional<QSqlRecord> row(documentlist::Page page, const QString& number)
    {
        const QList<QSqlRecord>& rows = list->rows(page);
        for (int r = 0; r < rows.size(); ++r)
            if (rows[r].value(u"Numnfi"_s).toString() == number)
                return list->Whole(page, r);
        // No value means that the number is not on the page, which is also how the tests check
        // that a note has left it. Tests that dereference the result directly rely on a page
        // refreshed before.
        return std::nullopt;
    }

    std::unique_ptr<documentlist::DocumentList> list;
    std::unique_ptr<documentlist::DocumentActions> actions;
    QStringList asked, sellersAsked;
    QTemporaryDir sheetDir;
};

// Three notes are listed for store 01, while 000014 stays out because it belongs to store 02.
TEST_F(DocumentListTest, PagesListTheirDocumentsWithTheirTotals)
{
    list->RefreshAll();
    QStringList confirmed;
    for (const QSqlRecord& r : list->rows(documentlist::Confirmed))
        confirmed << r.value(u"Num_Nota"_s).toString();
    EXPECT_EQ(confirmed, (QStringList{u"000010"_s, u"000011"_s, u"000012"_s}));
    ASSERT_TRUE(row(documentlist::Confirmed, u"000010"_s));
    // Counts the item lines, not the units: one P1 and two P2 are 2 items, not 3.
    EXPECT_EQ(row(documentlist::Confirmed, u"000010"_s)->value(u"QtdItens"_s).toInt(), 2);
    EXPECT_EQ(row(documentlist::Confirmed, u"000010"_s)->value(u"Nomabv"_s).toString(), u"JOAO"_s);
    // the products' cost: 1 x 25,00 + 2 x 30,00
    sql(u"UPDATE Iteven SET prccus = PRCVEN / 2"_s);
    // The cost is a column of the page itself, so the new prices do not show in row() until the
    // page is read again.
    list->Refresh(documentlist::Confirmed);
    EXPECT_EQ(Money::fromDb(row(documentlist::Confirmed, u"000010"_s)->value(u"CustoProdutos"_s)), Money::fromUnits(85));
    // 170,00 + 30,00 summed over the two positive rows; the return counted
    // on the page but not in the average
    EXPECT_EQ(documentlist::TotalsText(documentlist::Confirmed, list->rows(documentlist::Confirmed)),
              u"Notas: 3 Total: 200,00 Ticket Médio: 100,00 "_s);
    EXPECT_EQ(documentlist::TotalsText(documentlist::Pending, list->rows(documentlist::Pending)),
              u"Notas: 1 Total: 45,00 Ticket Médio: 45,00 "_s);
    // An empty page must give an average of 0,00 instead of dividing by a count of zero.
    EXPECT_EQ(documentlist::TotalsText(documentlist::Cancelled, {}), u"Notas: 0 Total: 0,00 Ticket Médio: 0,00 "_s);
    // one store character widens the filter to every store containing it
    list->filters().store = u"0"_s;
    list->Refresh(documentlist::Confirmed);
    EXPECT_EQ(list->rows(documentlist::Confirmed).size(), 4);
    // the list never writes: the item count is computed, not stored
    EXPECT_EQ(Money::fromDb(value(u"SELECT COALESCE(Qtdite, 0) FROM Notven WHERE Numnfi = '000010'"_s)), Money());
}

// An action works on a record read anew from Notven, to which the page's computed columns are
// added. Changes made since the page was read are therefore seen, and a note that is gone is
// noticed.
TEST_F(DocumentListTest, AnActionTakesTheConfirmedSaleWholeAsItStandsNow)
{
    list->Refresh(documentlist::Confirmed);
    const QList<QSqlRecord>& held = list->rows(documentlist::Confirmed);
    ASSERT_EQ(held.size(), 3);
    ASSERT_EQ(held.at(0).value(u"Numnfi"_s).toString(), u"000010"_s);
    // changed after the page was read
    sql(u"UPDATE Notven SET InfAdicional1 = 'ENTREGAR A TARDE', Vlrnfi = 180000 WHERE Numnfi = '000010'"_s);
    const QSqlRecord whole = list->Whole(documentlist::Confirmed, 0);
    EXPECT_EQ(whole.value(u"InfAdicional1"_s).toString(), u"ENTREGAR A TARDE"_s);
    // Amounts are stored in ten-thousandths, so the raw 180000 written above reads as 18,00.
    EXPECT_EQ(Money::fromDb(whole.value(u"Valor_Nota"_s)), Money::fromUnits(18));
    EXPECT_GE(whole.count(), db::fetchOne(db(), u"SELECT * FROM Notven WHERE Numnfi = '000010'"_s)->count());
    // the page's own columns, as the page gives them
    for (const QString& f : {u"Num_Nota"_s, u"Nomabv"_s, u"NUMERONF"_s, u"QtdItens"_s, u"TotalProdutos"_s, u"CustoProdutos"_s})
        EXPECT_EQ(whole.value(f).toString(), held.at(0).value(f).toString()) << f.toStdString();
    // the value by a payment's operation, for the note alone as on the page
    sql(u"INSERT INTO Notven3 (Codloj, Dtanfi, Numnfi, Item, Codope, Vlrpag, Troco) SELECT Codloj, Dtanfi, Numnfi, 1, '077', 200000, 20000 "
        "FROM Notven WHERE Numnfi = '000011'"_s);
    // With a payment filter the note's value is what was paid by that form less the change: 200000
    // - 20000 = 180000, or 18,00, and not the 30,00 of the whole note.
    list->filters().payment = u"077"_s;
    list->Refresh(documentlist::Confirmed);
    ASSERT_EQ(list->rows(documentlist::Confirmed).size(), 1);
    EXPECT_EQ(Money::fromDb(list->Whole(documentlist::Confirmed, 0).value(u"Valor_Nota"_s)), Money::fromUnits(18));
    // a sale another workstation deleted since is refused
    sql(u"DELETE FROM Notven WHERE Numnfi = '000011'"_s);
    try {
        // Row 0 is 000011, the one row the payment filter left. The page still holds it, and the
        // number in the refusal comes from there.
        list->Whole(documentlist::Confirmed, 0);
        // Reached when nothing was thrown. Without it a missing refusal would pass unnoticed.
        ADD_FAILURE() << "a deleted sale was handed over";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), u"O documento 000011 foi excluído por outra estação depois da consulta: atualize a lista."_s);
    }
}

// The rows are built by hand, as the totals need the state and the value and no database.
// "Autorizado o uso" counts by "Autorizado" and "Cancelamento homologado" by "Cancelamen", while
// "Denegado" ends up among the pending ones. The four texts come in a fixed order, and a state
// without rows still gives a line of zeros.
TEST_F(DocumentListTest, NfceStatesAreTakenFromTheFirstTenCharacters)
{
    QList<QSqlRecord> rows;
    for (const auto& [situation, value] : QList<std::pair<QString, int>>{
             {u"Autorizado o uso"_s, 10}, {u"Autorizado o uso"_s, 5}, {u"Cancelamento homologado"_s, 7}, {u"Denegado"_s, 3}}) {
        QSqlRecord r;
        r.append(QSqlField(u"SITUACAO"_s, QMetaType(QMetaType::QString)));
        r.append(QSqlField(u"VLR_LIQUIDO"_s, QMetaType(QMetaType::LongLong)));
        r.setValue(0, situation);
        r.setValue(1, Money::fromUnits(value).toDb());
        rows << r;
    }
    const auto t = documentlist::StateTotals(documentlist::Nfce, rows);
    EXPECT_EQ(t[0], u"AUTORIZADAS  ->  Qtd: 2 Total: 15,00 "_s);
    EXPECT_EQ(t[1], u"PENDENTES  ->  Qtd: 1 Total: 3,00 "_s);
    EXPECT_EQ(t[2], u"CANCELADAS  ->  Qtd: 1 Total: 7,00 "_s);
    EXPECT_EQ(t[3], u"INUTILIZADAS  ->  Qtd: 0 Total: 0,00 "_s);
}

// The sheet is checked by a different program than the one that wrote it, so the machine needs
// python3 with openpyxl. A file that cannot be opened makes the script end with an error, and its
// message is then shown.
TEST_F(DocumentListTest, TheSheetOfAPageOpensInAReaderOfTheFormat)
{
    list->Refresh(documentlist::Confirmed);
    const QString path = QDir(sheetDir.path()).filePath(u"NOTASCONFIRMADAS.xlsx"_s);
    list->WriteSheet(documentlist::Confirmed, path, list->SheetHeading(u"LISTA DE NOTAS CONFIRMADAS"_s));
    QProcess reader;
    // The script prints one line per row with a bar between the cells and nothing for an empty
    // one. The path is passed as an argument, not pasted into the script, so it needs no quoting.
    reader.start(u"/usr/bin/python3"_s,
                 {u"-c"_s, u"import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1]).active\n"
                           u"for row in ws.iter_rows(values_only=True):\n print('|'.join('' if v is None else str(v) for v in row))"_s,
                  path});
    ASSERT_TRUE(reader.waitForFinished(30000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QStringList sheet = QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Five lines: the heading, the column titles and the three confirmed notes. The script's last
    // line break would add an empty one, which the split drops.
    ASSERT_EQ(sheet.size(), 5) << sheet.join(u'\n').toStdString();
    EXPECT_EQ(sheet.at(0).section(u'|', 0, 0).toStdString(), "LISTA DE NOTAS CONFIRMADAS - PERÍODO: 02/03/2026 à 02/03/2026");
    EXPECT_TRUE(sheet.at(1).startsWith(u"Pedido|Data|Hora|NFe / CF|Atendente"_s)) << sheet.at(1).toStdString();
    EXPECT_TRUE(sheet.at(2).startsWith(u"000010|2026-03-02 10:30:00|10:30:00|000123|JOAO"_s)) << sheet.at(2).toStdString();
    // A bare 170 instead of 170,00 shows that the cell holds a number and not formatted text.
    EXPECT_TRUE(sheet.at(2).contains(u"|170|"_s)) << sheet.at(2).toStdString();
    EXPECT_TRUE(sheet.at(4).startsWith(u"000012|"_s) && sheet.at(4).contains(u"|-20|"_s)) << sheet.at(4).toStdString();
}

TEST_F(DocumentListTest, CancellingAConfirmedSaleReturnsItsStockAndDropsItsReceivables)
{
    list->RefreshAll();
    // Makes sure the setup really took the goods out; otherwise the 3 expected after the
    // cancellation would prove nothing.
    ASSERT_EQ(stock(u"P1"_s), Money::fromUnits(2));
    const std::optional<QSqlRecord> sale = row(documentlist::Confirmed, u"000010"_s);
    ASSERT_TRUE(sale);
    responder->yes();
    // The last argument stands for today. As it is the note's own day, one right is enough.
    actions->Cancel(documentlist::Confirmed, *sale, noteDate.date());
    EXPECT_EQ(responder->shown().first().text, documentlist::texts::CancelQuestion);
    EXPECT_EQ(asked, QStringList{documentlist::rights::CancelSale});
    EXPECT_EQ(stock(u"P1"_s), Money::fromUnits(3));
    EXPECT_EQ(stock(u"P2"_s), Money::fromUnits(3));
    EXPECT_EQ(flagOf(u"Cancelado"_s), 1);
    // Counts cannot be negative, so a sum of 0 means that each of the three receivable tables is
    // empty.
    EXPECT_EQ(count(u"tbContasReceber"_s) + count(u"tbContas00"_s) + count(u"tbContas01"_s), 0);
    EXPECT_EQ(count(u"tbLogSystem"_s, u"Operacao = 'Canc. Documento de Venda - Doc: 000010 Dt.: 02/03/2026 Lj.: 01 Motivo: DESISTIU'"_s), 1);
    // the pages were refreshed: it moved to the cancelled page
    EXPECT_FALSE(row(documentlist::Confirmed, u"000010"_s));
    ASSERT_TRUE(row(documentlist::Cancelled, u"000010"_s));
    EXPECT_EQ(row(documentlist::Cancelled, u"000010"_s)->value(u"RespCancel"_s).toString(), u"ANA"_s);
    EXPECT_EQ(row(documentlist::Cancelled, u"000010"_s)->value(u"MOTIVCANCEL"_s).toString(), u"DESISTIU"_s);
}

// Today is passed as the day after the note's, so the right for earlier days is asked after the
// usual one, and a message tells the operator why.
TEST_F(DocumentListTest, CancellingADocumentOfAnEarlierDayAsksTheSecondRight)
{
    list->Refresh(documentlist::Confirmed);
    responder->yes();
    actions->Cancel(documentlist::Confirmed, *row(documentlist::Confirmed, u"000011"_s), noteDate.date().addDays(1));
    EXPECT_TRUE(responder->texts().contains(documentlist::texts::EarlierDay));
    EXPECT_EQ(asked, (QStringList{documentlist::rights::CancelSale, documentlist::rights::CancelEarlierDay}));
    EXPECT_EQ(flagOf(u"Cancelado"_s, u"000011"_s), 1);
}

// The number of stock movements is the same before and after, as a pre-sale took nothing out that
// could be returned. It is also covered by a right of its own, not by the one for sales.
TEST_F(DocumentListTest, CancellingAPreSaleMovesNoStock)
{
    list->Refresh(documentlist::Pending);
    const int moves = count(u"tbMovEstoq"_s);
    responder->yes();
    actions->Cancel(documentlist::Pending, *row(documentlist::Pending, u"000013"_s), noteDate.date());
    EXPECT_EQ(asked, QStringList{documentlist::rights::CancelPreSale});
    EXPECT_EQ(count(u"tbMovEstoq"_s), moves);
    EXPECT_EQ(flagOf(u"Cancelado"_s, u"000013"_s), 1);
}

// A single yes is queued for two rows, while the salesperson is asked for, stored and logged for
// each of them.
TEST_F(DocumentListTest, EverySelectedRowGetsItsSalesperson)
{
    list->Refresh(documentlist::Confirmed);
    responder->yes();
    actions->ChangeSeller({*row(documentlist::Confirmed, u"000010"_s), *row(documentlist::Confirmed, u"000011"_s)});
    EXPECT_EQ(sellersAsked, (QStringList{u"000010"_s, u"000011"_s}));
    EXPECT_EQ(count(u"Notven"_s, u"Codven = '00009'"_s), 2);
    EXPECT_EQ(count(u"tbLogSystem"_s, u"Operacao LIKE 'Trocar o Vendedor do Documento:%'"_s), 2);
    // no selection is refused
    responder->clear();
    actions->ChangeSeller({});
    EXPECT_EQ(responder->texts(), QStringList{documentlist::texts::SelectRow});
}

// The same action authorises and takes back: the mark goes from 0 to 1 and then to 0 again.
TEST_F(DocumentListTest, AuthorisingAPreSaleTwiceTurnsItBack)
{
    setParameter(u"permiteRecuparaPrevenda"_s, 1);
    list->Refresh(documentlist::Pending);
    // Reads the clock of the database server, so the comparison holds even when this machine's
    // clock differs.
    const auto serverNow = [this] { return db::toDateTime(value(u"SELECT "_s + db::Dialect::of(db()).currentDateTime())); };
    const auto recorded = [this] { return db::toDateTime(value(u"SELECT dtAutorizacao FROM Notven WHERE Numnfi = '000013'"_s)); };
    const QDateTime before = serverNow();
    actions->AuthorisePreSale(*row(documentlist::Pending, u"000013"_s));
    EXPECT_EQ(flagOf(u"Autorizado"_s, u"000013"_s), 1);
    EXPECT_EQ(value(u"SELECT nmAutorizador FROM Notven WHERE Numnfi = '000013'"_s).toString(), u"ANA"_s);
    const QDateTime first = recorded();
    EXPECT_GE(first, before);
    // The row is fetched again, so the second call gets a record in which Autorizado is already 1.
    actions->AuthorisePreSale(*row(documentlist::Pending, u"000013"_s));
    EXPECT_EQ(flagOf(u"Autorizado"_s, u"000013"_s), 0);
    // the time of each change is recorded, the server's
    EXPECT_GE(recorded(), first);
    EXPECT_LE(recorded(), serverNow());
}

} // namespace

namespace {

// The note has one P1 and two P2, and P2 is turned into a service. The services receipt names P2
// alone and takes off its share of the discount: 17,00 on 170,00 is 10 %, so 120,00 becomes
// 108,00.
TEST_F(DocumentListTest, ReceiptsNameTheItemsAndTheServicesAfterTheDiscountShare)
{
    sql(u"UPDATE Prodto SET Servico = 1 WHERE Codprd = 'P2'"_s);
    // Price and quantity are both stored times 10000, so their product is divided by 10000 once to
    // be an amount again.
    sql(u"UPDATE Iteven SET PrecoTotal = PRCVEN * Quanti / 10000, Undped = 'UN', DESPRD = Codprd"_s);
    sql(u"UPDATE Notven SET Vlrtab = ?, Descon = ? WHERE Numnfi = '000010'"_s,
        {Money::fromUnits(170).toDb(), Money::fromUnits(17).toDb()});
    list->Refresh(documentlist::Confirmed);
    const QSqlRecord sale = *row(documentlist::Confirmed, u"000010"_s);
    const documentlist::ReceiptText general = documentlist::GeneralReceiptOf(nucleo(), sale);
    EXPECT_EQ(general.text, u"REFERENTE A VENDA DO(S) SEGUINTE(S) ITEM(NS): 1 UN de P1, 2 UN de P2"_s);
    // The general receipt stays at the note's 170,00; the discount set above is not taken off
    // here.
    EXPECT_EQ(general.value, Money::fromUnits(170));
    // 120,00 of services less the document's 10 %
    const documentlist::ReceiptText services = documentlist::ServicesReceiptOf(nucleo(), sale);
    EXPECT_EQ(services.text, u"REFERENTE A EXECUÇÃO DO(S) SEGUINTE(S) SERVIÇO(S): P2"_s);
    EXPECT_EQ(services.value, Money::fromUnits(108));
    // a document without a table value has no share to take
    sql(u"UPDATE Notven SET Vlrtab = 0 WHERE Numnfi = '000010'"_s);
    // The record held in sale still has the old table value, so the page is read again for the
    // second receipt.
    list->Refresh(documentlist::Confirmed);
    EXPECT_EQ(documentlist::ServicesReceiptOf(nucleo(), *row(documentlist::Confirmed, u"000010"_s)).value, Money::fromUnits(120));
}

} // namespace

namespace {

// The count passed last says how many rows are selected, but the record decides which note
// changes. With two selected, just 000011 gets the new customer.
TEST_F(DocumentListTest, OnlyTheCurrentRowsCustomerChangesWhateverIsSelected)
{
    actions->hooks().askCustomer = [] { return std::optional<QString>(u"0100000009"_s); };
    list->Refresh(documentlist::Confirmed);
    responder->yes();
    // two rows selected, 000011 the current one
    actions->ChangeCustomer(documentlist::Confirmed, *row(documentlist::Confirmed, u"000011"_s), 2);
    // This count shows that no other note was changed, and the next one that it was the right
    // note.
    EXPECT_EQ(count(u"Notven"_s, u"Codcli = '0100000009'"_s), 1);
    EXPECT_EQ(count(u"Notven"_s, u"Codcli = '0100000009' AND Numnfi = '000011'"_s), 1);
    EXPECT_EQ(count(u"tbLogSystem"_s, u"Operacao = 'Trocar o Cliente do Documento:000011;Dt:02/03/2026;Lj:01;Status:1;IdCliente:0100000009'"_s), 1);
    EXPECT_EQ(count(u"tbLogSystem"_s, u"Operacao LIKE 'Trocar o Cliente do Documento:%'"_s), 1);
    // the confirmed page asks for a selection first
    responder->clear();
    // A count of 0 is refused even though a record is passed along, and the check further down
    // shows that nothing was written.
    actions->ChangeCustomer(documentlist::Confirmed, *row(documentlist::Confirmed, u"000010"_s), 0);
    EXPECT_EQ(responder->texts(), QStringList{documentlist::texts::SelectRow});
    EXPECT_EQ(count(u"Notven"_s, u"Codcli = '0100000009'"_s), 1);
}

// The credit is taken from the reseller 0100000005, not from the buyer 0100000001, who is merely
// named in the description. The amount is the 7,00 stored with this sale.
TEST_F(DocumentListTest, CancellingAResellersSaleDebitsTheCreditOfThatSale)
{
    setParameter(u"GeralCreditoRevendedor"_s, 1);
    sql(u"UPDATE Notven SET idRevendedor = '0100000005', VlrCreditoFidelidade = ? WHERE Numnfi = '000010'"_s, {Money::fromUnits(7).toDb()});
    list->Refresh(documentlist::Confirmed);
    responder->yes();
    actions->Cancel(documentlist::Confirmed, *row(documentlist::Confirmed, u"000010"_s), noteDate.date());
    const auto debit = db::fetchOne(db(), u"SELECT idCliente, idDoc, Descricao, vlrDebito FROM tbClienteFidelidade"_s);
    ASSERT_TRUE(debit.has_value());
    EXPECT_EQ(debit->value(0).toString(), u"0100000005"_s);
    EXPECT_EQ(debit->value(1).toString(), u"000010"_s);
    EXPECT_EQ(debit->value(2).toString(), u"Débito de Cancelamento de Revenda ao cliente: 0100000001"_s);
    EXPECT_EQ(Money::fromDb(debit->value(3)), Money::fromUnits(7));
}

} // namespace

namespace {

TEST_F(DocumentListTest, NfcePageListsTheStoresProductionDocumentsOfThePeriod)
{
    // The company's number is stored with punctuation here and as bare digits in tbNFCe, so the
    // page has to compare the digits alone to find the store's documents.
    sql(u"UPDATE Empresas SET CODCGC = '12.345.678/0001-95' WHERE Codemp = '0001'"_s);
    const auto nfce = [this](const QString& number, const QString& issuer, const QString& environment, const QDateTime& when) {
        insertRow(u"tbNFCe"_s, {{u"NUMNFCE"_s, number}, {u"Doc_Emit"_s, issuer}, {u"ambiente"_s, environment}, {u"SERIE"_s, u"1"_s},
                                {u"Data"_s, when}, {u"situacao"_s, u"Autorizado o uso da NF-e"_s},
                                {u"Vlr_Liquido"_s, Money::fromUnits(10).toDb()}});
    };
    // Just the first document meets every condition. The second is from the test environment, the
    // third from another issuer and the fourth from the day after.
    nfce(u"1"_s, u"12345678000195"_s, u"PRODUCAO"_s, noteDate);
    nfce(u"2"_s, u"12345678000195"_s, u"HOMOLOGACAO"_s, noteDate);
    nfce(u"3"_s, u"99999999000191"_s, u"PRODUCAO"_s, noteDate);
    nfce(u"4"_s, u"12345678000195"_s, u"PRODUCAO"_s, noteDate.addDays(1));
    list->Refresh(documentlist::Nfce);
    QStringList numbers;
    for (const QSqlRecord& r : list->rows(documentlist::Nfce))
        numbers << r.value(u"NUMNFCE"_s).toString();
    EXPECT_EQ(numbers, QStringList{u"1"_s});
    // every issuer without a store
    list->filters().store.clear();
    list->Refresh(documentlist::Nfce);
    // Documents 1 and 3: without a store the issuer no longer counts, but the environment and the
    // period still do.
    EXPECT_EQ(list->rows(documentlist::Nfce).size(), 2);
}

// Walks through the checks in order: the parameter, the day, the open mark, the right. The earlier
// ones refuse before a right is asked, and a sale is reversed after the last one is passed.
TEST_F(DocumentListTest, RetrievingChecksThePagesParameterTheOpenMarkAndTheRightsAndReversesASale)
{
    using documentlist::Confirmed;
    using documentlist::Pending;
    using documentlist::Quotes;
    list->RefreshAll();
    const QDate day = noteDate.date();
    // the parameters off: pre-sales and sales are not retrieved
    EXPECT_FALSE(actions->PrepareRetrieval(Pending, *row(Pending, u"000013"_s), day, false, {}));
    EXPECT_FALSE(actions->PrepareRetrieval(Confirmed, *row(Confirmed, u"000011"_s), day, false, {}));
    // The parameter is looked at first, so a retrieval that is switched off does not bother the
    // operator with a right.
    EXPECT_TRUE(asked.isEmpty());
    setParameter(u"permiteRecuparaPrevenda"_s, 1);
    setParameter(u"permiteRecuperaVenda"_s, 1);
    // With this parameter on, a pre-sale asks for its right as well.
    setParameter(u"pedirSenhaRecuperarPrevenda"_s, 1);
    // a pre-sale of today, with its right
    const auto presale = actions->PrepareRetrieval(Pending, *row(Pending, u"000013"_s), day, false, {});
    ASSERT_TRUE(presale);
    EXPECT_EQ(presale->number, u"000013"_s);
    EXPECT_EQ(presale->store, u"01"_s);
    EXPECT_EQ(asked, QStringList{documentlist::rights::RetrievePreSale});
    // One entry, from the retrieval that went through. The attempt on the same pre-sale with the
    // parameter off left none.
    EXPECT_EQ(count(u"tbLogSystem"_s, u"Operacao = 'Verificação de Documento aberto antes de Recuperar Documento:000013;Dt:02/03/2026;Lj:01;Status:1;'"_s), 1);
    // of another day only with the attendance's setting
    EXPECT_FALSE(actions->PrepareRetrieval(Pending, *row(Pending, u"000013"_s), day.addDays(1), false, {}));
    EXPECT_EQ(responder->lastText(), documentlist::DocumentActions::OtherDayPresaleText());
    EXPECT_TRUE(actions->PrepareRetrieval(Pending, *row(Pending, u"000013"_s), day.addDays(1), true, {}));
    // held by another program: refused before any right is asked
    sql(u"UPDATE Notven SET NotaAberta = 1 WHERE Numnfi = '000013'"_s);
    // The retrievals above have asked for rights, so the list is emptied to show that this refusal
    // comes before any question.
    asked.clear();
    EXPECT_FALSE(actions->PrepareRetrieval(Pending, *row(Pending, u"000013"_s), day, false, {}));
    EXPECT_EQ(responder->lastText(), TdtmVenda::DocumentOpenElsewhereText());
    EXPECT_TRUE(asked.isEmpty());
    // a refused right changes nothing
    actions->hooks().askPermission = [](const QString&) { return false; };
    EXPECT_FALSE(actions->PrepareRetrieval(Confirmed, *row(Confirmed, u"000010"_s), day, false, {}));
    EXPECT_EQ(responder->lastText(), documentlist::texts::AccessDenied);
    // The goods are still out, so the refused right stopped the reversal before it touched the
    // stock.
    EXPECT_EQ(stock(u"P1"_s), Money::fromUnits(2));
    // a confirmed sale: its right always, then reversed (stock back, no
    // longer confirmed)
    actions->hooks().askPermission = [this](const QString& right) {
        asked << right;
        return true;
    };
    asked.clear();
    const auto sale = actions->PrepareRetrieval(Confirmed, *row(Confirmed, u"000010"_s), day, false, {});
    ASSERT_TRUE(sale);
    EXPECT_EQ(asked, QStringList{documentlist::rights::RetrieveSale});
    EXPECT_EQ(stock(u"P1"_s), Money::fromUnits(3));
    // Unlike a cancellation, the reversal clears the confirmation and leaves Cancelado at 0, so
    // the note stays alive and can be worked on again.
    EXPECT_EQ(flagOf(u"Cupom"_s), 0);
    EXPECT_EQ(flagOf(u"Cancelado"_s), 0);
    EXPECT_EQ(count(u"tbLogSystem"_s, u"Operacao LIKE 'Estornando Documento:000010;%'"_s), 1);
}

} // namespace
