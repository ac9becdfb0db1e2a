// Item numbers of document lines: whichever program writes a document's
// lines (the till and its finalisation, the sale note with its picked lines,
// a keyed transfer or purchase, the replenishment's transfer, the XML
// importer's purchase note), every reader sees them as 1, 2, 3 ... and finds
// a line by its number, the printouts included.

#include "backoffice/purchasing/PurchaseNote.h"
#include "backoffice/registers/TfrmRelComprasCliente.h"
#include "backoffice/sales/documents/PageLayouts.h"
#include "backoffice/sales/documents/RollLayouts.h"
#include "backoffice/sales/NoteItems.h"
#include "backoffice/sales/Tdmpedidos.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/transfers/TransferNotes.h"
#include "backoffice/sales/ItemPicker.h"
#include "backoffice/sales/SaleNote.h"
#include "backoffice/sales/tests/SaleNoteFixture.h"
#include "core/ItemNumber.h"
#include "pos/TillPrintouts.h"
#include "programs/repolvo/Replenishment.h"
#include "programs/xmporta/tests/ImportedPurchase.h"
#include "schema/procedures/Procedures.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The document a writer left (its customer for the customer's purchases).
struct Document {
    // Number, store, date and status together pick out one document's lines; the readers pass all
    // four, so a writer has to fill all four.
    QString number, store;
    // Compared for equality with DTASAI in lines(), so a writer returns the very moment its lines
    // were stored with. A time of day left in here would find no line stored at midnight.
    QDateTime date;
    // The readers take 1 as a sale, 2 as a transfer and 3 as a purchase; the kind decides which of
    // them skip the document.
    int status = 0;
    // Read only by customerPurchases, which skips everything but sales, so the transfer and
    // purchase writers leave it empty.
    QString customer;
};

} // namespace

// Declared ahead because Writer names the class in its signature, and the class in turn needs
// Writer for its base class.
class DocumentItemNumbers;
using Writer = std::function<Document(DocumentItemNumbers&)>;

// One writer a case, each on a database of its own.
class DocumentItemNumbers : public SaleNoteFixture, public ::testing::WithParamInterface<std::pair<const char*, Writer>> {
public:
    // The item numbers one reader sees, none when it does not read this kind of document.
    using Reader = std::function<std::optional<QList<int>>(DocumentItemNumbers&, const Document&)>;

    // The header is inserted by hand and only the lines go through the program's own writer,
    // InsertDocumentItems.
    static Document tillSale(DocumentItemNumbers& t)
    {
        // The 14:30 goes no further than this variable: header, lines and returned document all
        // take the date alone.
        const QDateTime day(QDate(2026, 3, 4), QTime(14, 30));
        t.insertRow(u"Clientes"_s, {{u"Codcli"_s, u"000321"_s}, {u"Nomcli"_s, u"ANA"_s}});
        // Vlrnfi 30 is the sum of the three lines of 10 below. Cupom 1 and Cancelado 0 make the
        // sale a confirmed one, which the customer's purchases need.
        t.insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000011"_s}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, day.date().startOfDay()},
                                  {u"Status"_s, 1}, {u"Codcli"_s, u"000321"_s}, {u"Cupom"_s, 1}, {u"Cancelado"_s, 0},
                                  {u"Vlrnfi"_s, Money::fromUnits(30).toDb()}});
        QList<TdtmVenda::DocumentItem> items;
        for (int n : {1, 2, 3}) {
            TdtmVenda::DocumentItem i;
            i.store = u"01"_s;
            i.number = u"000011"_s;
            i.productCode = u"P%1"_s.arg(n);
            i.description = u"PRODUTO %1"_s.arg(n);
            i.date = day.date();
            // The caller numbers the lines here, as plain integers, so this case tests the form in
            // which InsertDocumentItems stores a number it is given.
            i.item = n;
            i.quantity = i.orderedQuantity = Money::fromUnits(1);
            i.total = Money::fromUnits(10);
            items << i;
        }
        TdtmVenda(t.nucleo()).InsertDocumentItems(items);
        return {u"000011"_s, u"01"_s, day.date().startOfDay(), 1, u"000321"_s};
    }

    // the till's finalisation of its session's cart
    static Document tillFinalisation(DocumentItemNumbers& t)
    {
        // The cart below also uses P1 and P2, which this method does not create; only the third
        // product has to be added.
        t.product(u"P3"_s, u"BONE"_s, 30, 0, 0);
        const QDateTime day(QDate(2026, 3, 5), QTime(0, 0));
        // Raised before each use, so the cart's rows get 1, 2 and 3.
        int item = 0;
        for (const QString& code : {u"P1"_s, u"P2"_s, u"P3"_s})
            t.insertRow(u"Orc2"_s, {{u"terminal"_s, u"01"_s}, {u"sessao"_s, u"S1"_s}, {u"item"_s, ++item}, {u"troca"_s, u"S"_s},
                                    {u"codprd"_s, code}, {u"codlin"_s, code}, {u"codigopadrao"_s, code}, {u"desprd"_s, code},
                                    {u"und"_s, u"UN"_s}, {u"qtdped"_s, Money::fromUnits(1).toDb()}, {u"Multiplo"_s, Money::fromUnits(1).toDb()},
                                    {u"PrecoPed"_s, Money::fromUnits(10).toDb()}, {u"Preco1"_s, Money::fromUnits(10).toDb()},
                                    {u"vlrtot"_s, Money::fromUnits(10).toDb()}, {u"PrecoCusto"_s, Money::fromUnits(5).toDb()},
                                    {u"deletado"_s, 0}});
        // The payment carries the cart's terminal and session, and its 30 without change equals
        // the cart's three rows of 10.
        t.insertRow(u"tbPagamento"_s, {{u"idTerminal"_s, u"01"_s}, {u"idSessao"_s, u"S1"_s}, {u"Codope"_s, u"001"_s},
                                       {u"Vlrpag"_s, Money::fromUnits(30).toDb()}, {u"Troco"_s, Money().toDb()}, {u"Qtdprc"_s, 1}});
        // idSessao and idTerminal have to match the cart and payment rows above, and Vlrnfi their
        // total. dtDoc is at midnight and is also the date returned, so the readers look the lines
        // up with the same value.
        const QVariantMap params{{u"idDoc"_s, u""_s},          {u"idLoja"_s, u"01"_s},          {u"dtDoc"_s, day},
                                 {u"tpDoc"_s, 1},              {u"Tipo"_s, 0},                  {u"HorVen"_s, u"10:00:00"_s},
                                 {u"Vlrnfi"_s, Money::fromUnits(30).toDb()}, {u"idCliente"_s, u"0100000001"_s},
                                 {u"Codcaixa"_s, u"01"_s},     {u"Codven"_s, u"00007"_s},       {u"idSessao"_s, u"S1"_s},
                                 {u"idTerminal"_s, u"01"_s},   {u"nmResponsavel"_s, u"CAIXA 1"_s}, {u"nmAplicativo"_s, u"CAIXA"_s},
                                 {u"Computador"_s, u"PDV01"_s}, {u"IP"_s, u"127.0.0.1"_s},      {u"ITEPAG"_s, u"N"_s},
                                 {u"nmDoc"_s, u"Venda"_s},     {u"tpOperacao"_s, u"C"_s},       {u"Ano"_s, u"2026"_s},
                                 {u"Checkout"_s, true},        {u"lPede_Comissao_Vendedor"_s, true}};
        // The document's number comes back in the numnfi output. An EXPECT is used because an
        // ASSERT cannot stand in a function that returns a value; with no number returned, the
        // test body stops at its own check.
        const schema::procedures::Result r = schema::procedures::call(t.db(), u"sp_Finalizacao_Documento"_s, params);
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        return {r.outputs.value(u"numnfi"_s).toString(), u"01"_s, day, 1, u"0100000001"_s};
    }

    // the back office's sale note, its lines picked one by one
    static Document saleNote(DocumentItemNumbers& t)
    {
        t.product(u"P3"_s, u"BONE"_s, 30, 0, 0);
        TdtmVenda venda(t.nucleo());
        SaleNote note(t.nucleo(), venda, u"WJX"_s);
        // Mode 0 starts a new note; saleNoteEditor opens a written one with mode 1 and its list
        // row.
        note.Preenche_Campos_Notas(0);
        note.header().customer = u"0100000001"_s;
        note.header().seller = u"00007"_s;
        note.header().nature = u"5102"_s;
        // The header is saved before any line is picked, because each picker below is keyed by the
        // note's current number, date and store.
        EXPECT_EQ(note.Salvar(), salenote::SaveResult::Saved);
        for (const QString& code : {u"P1"_s, u"P2"_s, u"P3"_s}) {
            ItemPicker p(t.nucleo(), picker::DocumentKind::SaleNote, {note.CurrentNumber(), note.CurrentDate(), note.CurrentStore(), 1});
            EXPECT_GE(p.Ativa_Consulta({.code = code}), 1);
            // Set before AddCurrent, so that a question raised during the call finds its answer.
            t.responder->yes();
            EXPECT_EQ(p.AddCurrent(), picker::Outcome::Added);
        }
        // The pickers added the lines outside this note object, so its items are queried again
        // before the second save.
        note.Ativa_Consulta_ItensNotas();
        EXPECT_EQ(note.Salvar(), salenote::SaveResult::Saved);
        // confirmed, as the customer's purchases list only confirmed sales
        t.sql(u"UPDATE Notven SET Cupom = 1, Cancelado = 0 WHERE Numnfi = ?"_s, {note.CurrentNumber()});
        return {note.CurrentNumber(), note.CurrentStore(), note.CurrentDate(), 1, u"0100000001"_s};
    }

    // a transfer or a purchase keyed in the back office, product by product
    static Document keyedDocument(DocumentItemNumbers& t, int kind)
    {
        // DocKey takes the store before the number, Document the number before the store. Both are
        // strings, so a swap would compile and simply find nothing.
        const TdtmProduto::DocKey key{u"01"_s, u"000020"_s, QDateTime(QDate(2026, 3, 2), QTime(0, 0)), kind};
        t.insertRow(u"Notven"_s, {{u"Numnfi"_s, key.number}, {u"Codloj"_s, key.store}, {u"Dtanfi"_s, key.date}, {u"Status"_s, kind},
                                  {u"Codcli"_s, u"0100000001"_s}});
        // No item number is passed in this method: AddDocumentItem has to number the lines itself,
        // in the order of the calls, unlike in tillSale.
        TdtmProduto produto(t.nucleo());
        for (const QString& code : {u"111"_s, u"222"_s, u"333"_s}) {
            TdtmProduto::DocumentItem i;
            i.barcode = code;
            i.productId = u"P"_s + code;
            i.description = u"ITEM "_s + code;
            i.quantity = Money::fromUnits(1);
            i.costPrice = Money::fromUnits(4);
            i.salePrice = Money::fromUnits(10);
            produto.AddDocumentItem(key, i);
        }
        return {key.number, key.store, key.date, kind, QString()};
    }
    // The kind doubles as the document's status: 2 writes a transfer, 3 a purchase, through the
    // same calls.
    static Document keyedTransfer(DocumentItemNumbers& t) { return keyedDocument(t, 2); }
    static Document keyedPurchase(DocumentItemNumbers& t) { return keyedDocument(t, 3); }

    // Runs the whole replenishment: three products sold in store 02, 2 units each, none in the
    // stores and 10 in the warehouse. Each product becomes a request of 2, and the three requests
    // become the three lines of one transfer note from 99.
    static Document replenishedTransfer(DocumentItemNumbers& t)
    {
        // The dates follow the current day, so the sales always lie on the last day of the period
        // built below, which starts five days earlier.
        const QDate yesterday = QDate::currentDate().addDays(-1);
        // Converted once for the engine in use and bound to both Notven and Iteven, so a sale's
        // header and its line carry the same date.
        const QVariant day = db::bindable(yesterday.startOfDay(), db::engineOf(t.db()));
        t.sql(u"INSERT INTO Linhas (Codlin, Nomlin, Und) VALUES ('000101', 'CAMISA', 'UN')"_s);
        t.sql(u"INSERT INTO Modelo (CodMod, Codlin, Reffab, Descor) VALUES ('000001', '000101', 'R1', 'AZUL')"_s);
        for (const char* n : {"1", "2", "3"}) {
            // For n = 2 the number is 000002 and the barcode 7890000000002.
            const QString number = u"00000"_s + QLatin1String(n), code = u"789000000000"_s + QLatin1String(n);
            t.sql(u"INSERT INTO Prodto (Codprd, Cod_Produto, CodMod, Codlin, Codtam) VALUES (?, ?, '000001', '000101', 'M')"_s, {code, number});
            // The 10 units in 99 exceed the 2 sold, so the cap at the warehouse's stock does not
            // cut the request and ValidateRequests can pass.
            for (const auto& [store, units] : {std::pair{"01", 0}, std::pair{"02", 0}, std::pair{"99", 10}})
                t.sql(u"INSERT INTO Estoq (Codprd, Cod_produto, Codloj, Codlin, Codtam, Atual, PrecoCompra, PrecoVenda)"
                      " VALUES (?, ?, ?, '000101', 'M', ?, ?, ?)"_s,
                      {code, number, QLatin1String(store), Money::fromUnits(units).toDb(), Money::fromUnits(5).toDb(),
                       Money::fromUnits(9).toDb()});
            // Each product gets a sale of its own, numbered 000011 to 000013.
            t.sql(u"INSERT INTO Notven (Numnfi, Dtanfi, Codloj, Status, Cupom, Cancelado, TROCA) VALUES (?, ?, '02', 1, 1, 0, 0)"_s,
                  {u"00001"_s + QLatin1String(n), day});
            // Every sale line is item 1, so the transfer's 1, 2, 3 cannot be copied from the
            // sales: the replenishment has to number its own lines. itemreposto 0 leaves the sale
            // still to be replenished.
            t.sql(u"INSERT INTO Iteven (Numnfi, Dtasai, Codloj, Status, Itens, Codprd, codigopadrao, Quanti, entsai, itemreposto)"
                  " VALUES (?, ?, '02', 1, ?, ?, ?, ?, 'S', 0)"_s,
                  {u"00001"_s + QLatin1String(n), day, itemnumber::toDb(1), code, number, Money::fromUnits(2).toDb()});
        }
        repolvo::Replenishment r(t.db(), u"CAIXA01"_s);
        // The same period goes to Transfer below, which marks the store's sales of that period as
        // replenished. With other dates it would mark other sales than the ones the requests were
        // built from.
        r.BuildReposicao(u"02"_s, yesterday.addDays(-5), yesterday);
        r.FilterRequests();
        EXPECT_TRUE(r.ValidateRequests());
        // Transfer returns the number of notes written, one per store with requests; only store 02
        // sold anything, hence 1.
        EXPECT_EQ(r.Transfer(yesterday.addDays(-5), yesterday), 1);
        // Transfer does not tell the note's number, so the note is looked up as the transfer
        // issued by 99. If there is none, value(0) gives an empty record, the number stays empty
        // and the test body stops.
        const QSqlRecord head = db::fetchAll(t.db(), u"SELECT Numnfi, Dtanfi FROM Notven WHERE Status = 2 AND Codloj = '99'"_s).value(0);
        return {head.value(0).toString(), u"99"_s, db::toDateTime(head.value(1)), 2, QString()};
    }

    static Document importedPurchase(DocumentItemNumbers& t)
    {
        // The import starts with these four tables empty, whatever the fixture put into them.
        for (const char* table : {"Empresas", "Segmento", "Marcas", "Grupos"})
            t.sql(u"DELETE FROM "_s + QLatin1String(table));
        // The record holds number, date and store in that order, so store and date change places
        // on the way into Document.
        const QSqlRecord head = xmportatest::importPurchase(t.db());
        EXPECT_FALSE(head.isEmpty());
        return {head.value(0).toString(), head.value(2).toString(), db::toDateTime(head.value(1)), 3, QString()};
    }

    // The lines come in the order of their stored numbers, which lets executorByItem match the
    // n-th row with item n. The columns go into the SQL as text, so pass only fixed names; the key
    // values are bound.
    QList<QSqlRecord> lines(const Document& d, const QString& columns)
    {
        return db::fetchAll(db(),
                            u"SELECT "_s + columns + u" FROM Iteven WHERE Numnfi = ? AND Codloj = ? AND Status = ? AND DTASAI = ? ORDER BY ITENS"_s,
                            {d.number, d.store, d.status, db::bindable(d.date, db::engineOf(db()))});
    }

    // Goes through itemnumber::fromDb, the shared conversion from column to item number;
    // storedForm does without it to check the raw amount.
    static QList<int> numbersOf(const QList<QSqlRecord>& rows, const QString& column)
    {
        QList<int> out;
        for (const QSqlRecord& r : rows)
            out << itemnumber::fromDb(r.value(column));
        return out;
    }

    // the column itself: item n kept as the amount n
    static std::optional<QList<int>> storedForm(DocumentItemNumbers& t, const Document& d)
    {
        QList<int> out;
        for (const QSqlRecord& r : t.lines(d, u"ITENS"_s)) {
            const Money stored = Money::fromDb(r.value(0));
            // An amount that is not whole yields -1, which can never match the expected list: 2
            // gives 2, while 2.5 differs from every whole amount and gives -1.
            out << (stored == Money::fromUnits(stored.units()) ? int(stored.units()) : -1);
        }
        return out;
    }

    static std::optional<QList<int>> noteItems(DocumentItemNumbers& t, const Document& d)
    {
        noteitems::NoteItemsView view(t.nucleo(), u"MARIA"_s);
        view.Open(d.number, d.store, d.date, d.status);
        return numbersOf(view.rows(), u"ITENS"_s);
    }

    // the lots line of the page layouts: "Item 001: ... / Item 002: ..."
    static std::optional<QList<int>> lotsLine(DocumentItemNumbers& t, const Document& d)
    {
        TdtmVenda venda(t.nucleo());
        venda.LoadDocumentForPrinting(d.store, d.number, d.date, d.status);
        QList<int> out;
        // Exactly three digits are asked for, so a number printed as "Item 1:" is not matched and
        // the list comes out too short. "001" is then read as 1.
        const QRegularExpression item(u"Item (\\d{3}):"_s);
        for (auto m = item.globalMatch(sheetdocs::LotsText(rolldocs::RowSetData(venda.qrNotaFatura()))); m.hasNext();)
            out << m.next().captured(1).toInt();
        return out;
    }

    // Returns a reference into the band, so the layout has to outlive its use. A missing name
    // throws, which fails the test instead of reading some other element.
    static const report::Element& element(const report::Band& band, const QString& name)
    {
        for (const report::Element& e : band.elements)
            if (e.name == name)
                return e;
        throw std::runtime_error("no element " + name.toStdString());
    }
    // the element lives in its layout: a layout made for the call is gone
    // before the element is read
    static const report::Element& element(const report::Band&& band, const QString& name) = delete;

    // the item count of the page layouts: the highest item number of the lines
    static std::optional<QList<int>> itemCount(DocumentItemNumbers& t, const Document& d)
    {
        TdtmVenda venda(t.nucleo());
        venda.LoadDocumentForPrinting(d.store, d.number, d.date, d.status);
        const rolldocs::RowSetData invoice(venda.qrNotaFatura());
        // the layout holds the element the count is read through
        const report::Layout letter = sheetdocs::ButcherQuoteLetter(invoice);
        const report::Element& count = element(letter.summary, u"fldItens"_s);
        Money highest;
        // Each row is evaluated on its own through the element's aggregate value and the highest
        // is kept.
        for (int i = 0; i < invoice.rowCount(); ++i)
            highest = std::max(highest, count.aggregateOf(report::Row(&invoice, i)));
        QList<int> out;
        // Spelled out as 1 to the highest so it compares with the same list as the other readers:
        // 3 gives 1, 2, 3. Only the highest number is checked here, not gaps or duplicates.
        for (int n = 1; n <= highest.units(); ++n)
            out << n;
        return out;
    }

    // the item column of the till's return note
    static std::optional<QList<int>> returnNote(DocumentItemNumbers& t, const Document& d)
    {
        // The date goes in as dd/MM/yyyy text and the status as text, so this reader finds the
        // document by day.
        const report::RecordDataSet rows(tillprint::ReturnNoteRows(t.nucleo(), d.number, d.store, d.date.toString(u"dd/MM/yyyy"_s),
                                                                   QString::number(d.status)));
        const report::Layout note = tillprint::CustomerReturnNote(rows, u"LOJA"_s);
        // The layout is kept in a named variable because the element is a reference into it; the
        // overload for temporaries is deleted.
        const report::Element& item = element(note.detail, u"fldItem"_s);
        QList<int> out;
        for (int i = 0; i < rows.rowCount(); ++i)
            out << item.expression(report::Row(&rows, i)).toInt();
        return out;
    }

    static std::optional<QList<int>> lastItem(DocumentItemNumbers& t, const Document& d)
    {
        // One number comes back, the highest, and is spelled out as 1 to that number. A document
        // without lines would have to give 0, and the empty list then fails the comparison.
        const int last = Tdmpedidos(t.nucleo()).MaxDocumentItem(d.number, d.store, d.date, d.status);
        QList<int> out;
        for (int n = 1; n <= last; ++n)
            out << n;
        return out;
    }

    // each line found by its number: the executor set on item n lands on the n-th line
    static std::optional<QList<int>> executorByItem(DocumentItemNumbers& t, const Document& d)
    {
        const int count = int(t.lines(d, u"ITENS"_s).size());
        TdtmVenda venda(t.nucleo());
        // The line is addressed by its number as three-digit text, "002" for item 2, and the
        // executor is set to the same n. This writes to the document the later readers still use,
        // so it must leave the item numbers alone.
        for (int n = 1; n <= count; ++n)
            venda.SetItemExecutor(QString(), d.store, d.number, u"%1"_s.arg(n, 3, 10, QLatin1Char('0')), d.date, d.status, n);
        QList<int> out;
        // Read back in item order: if each update hit its own line, the executors are 1, 2, 3. A
        // line no update reached shows as 0, and one hit twice shows the later number.
        for (const QSqlRecord& r : t.lines(d, u"idExecutor"_s))
            out << (r.value(0).isNull() ? 0 : r.value(0).toString().toInt());
        return out;
    }

    static std::optional<QList<int>> customerPurchases(DocumentItemNumbers& t, const Document& d)
    {
        // No value means the reader does not apply and is skipped, whereas an empty list is
        // compared and fails.
        if (d.status != 1)
            return std::nullopt;
        TfrmRelComprasCliente report(t.nucleo());
        // The period is the document's single day, and the customer is expected to have one
        // purchase in it.
        EXPECT_EQ(report.Open(d.customer, d.date.date(), d.date.date(), u"%"_s), 1);
        QList<int> out;
        // NumItem is read with a plain toInt, not through itemnumber, so the query itself has to
        // deliver the finished number.
        for (const QSqlRecord& r : report.qryProdutosNota(d.number).rows)
            out << r.value(u"NumItem"_s).toInt();
        return out;
    }

    static std::optional<QList<int>> saleNoteEditor(DocumentItemNumbers& t, const Document& d)
    {
        if (d.status != 1)
            return std::nullopt;
        TdtmVenda venda(t.nucleo());
        SaleNote note(t.nucleo(), venda, u"WJX"_s);
        // Mode 1 opens the written note from its list row, in a new SaleNote, so the items come
        // from the database and not from the writer's object.
        note.Preenche_Campos_Notas(1, t.listRow(d.number));
        return numbersOf(note.Items(), u"ITENS"_s);
    }

    static std::optional<QList<int>> transferNote(DocumentItemNumbers& t, const Document& d)
    {
        // Applies to both transfer writers, the keyed one and the replenishment.
        if (d.status != 2)
            return std::nullopt;
        TdtmProduto produto(t.nucleo());
        transfers::TransferNote note(t.nucleo(), produto, u"Marlune"_s, u"MARIA"_s);
        note.Open({d.number, d.date.date(), d.store});
        return numbersOf(note.Items(), u"ITENS"_s);
    }

    static std::optional<QList<int>> purchaseNote(DocumentItemNumbers& t, const Document& d)
    {
        if (d.status != 3)
            return std::nullopt;
        PurchaseNote note(t.nucleo(), u"Marlune"_s);
        EXPECT_TRUE(note.LoadByMode(1, d.number, d.date.date(), d.store));
        QList<int> out;
        // The purchase note has a conversion of its own, ItemNumber, so that is what is tested
        // here in place of numbersOf.
        for (const QSqlRecord& line : note.Items())
            out << PurchaseNote::ItemNumber(line);
        return out;
    }
};

// Runs once per writer: the writer leaves one document of three lines, then the readers go over it
// in the order of the table, all on the same database.
TEST_P(DocumentItemNumbers, EveryReaderSeesTheWrittenNumbers)
{
    // The name shows in the trace of a failure, so it tells which reader went wrong. A new reader
    // also changes the count expected at the end.
    const std::pair<const char*, Reader> readers[] = {
        {"stored form", &DocumentItemNumbers::storedForm},
        {"note items", &DocumentItemNumbers::noteItems},
        {"last item", &DocumentItemNumbers::lastItem},
        {"lots line", &DocumentItemNumbers::lotsLine},
        {"item count", &DocumentItemNumbers::itemCount},
        {"return note", &DocumentItemNumbers::returnNote},
        {"executor by item", &DocumentItemNumbers::executorByItem},
        {"customer purchases", &DocumentItemNumbers::customerPurchases},
        {"sale note editor", &DocumentItemNumbers::saleNoteEditor},
        {"transfer note", &DocumentItemNumbers::transferNote},
        {"purchase note", &DocumentItemNumbers::purchaseNote},
    };
    const Document d = GetParam().second(*this);
    // Without a number no reader could find the document, so the test ends here with one clear
    // failure instead of one per reader.
    ASSERT_FALSE(d.number.isEmpty());
    int read = 0;
    for (const auto& [reader, readBack] : readers) {
        SCOPED_TRACE(reader);
        const std::optional<QList<int>> numbers = readBack(*this, d);
        if (!numbers)
            continue;
        // Counts the readers that applied, so that one wrongly returning no value cannot drop out
        // unnoticed.
        ++read;
        EXPECT_EQ(*numbers, (QList<int>{1, 2, 3}));
    }
    // Seven readers take every kind of document. A sale adds the customer's purchases and the sale
    // note editor, making 9; a transfer or a purchase adds its own note, making 8.
    EXPECT_EQ(read, d.status == 1 ? 9 : 8) << "the readers of every document and those of its kind";
}

// The first of each pair becomes the end of the test's name, so it has to be unique and made of
// letters, digits or underscores. The pair type is written out so that the method pointers are
// stored as Writer.
INSTANTIATE_TEST_SUITE_P(Writers, DocumentItemNumbers,
                         ::testing::Values(std::pair<const char*, Writer>{"Till", &DocumentItemNumbers::tillSale},
                                           std::pair<const char*, Writer>{"TillFinalisation", &DocumentItemNumbers::tillFinalisation},
                                           std::pair<const char*, Writer>{"SaleNote", &DocumentItemNumbers::saleNote},
                                           std::pair<const char*, Writer>{"KeyedTransfer", &DocumentItemNumbers::keyedTransfer},
                                           std::pair<const char*, Writer>{"KeyedPurchase", &DocumentItemNumbers::keyedPurchase},
                                           std::pair<const char*, Writer>{"Replenishment", &DocumentItemNumbers::replenishedTransfer},
                                           std::pair<const char*, Writer>{"XmlImport", &DocumentItemNumbers::importedPurchase}),
                         [](const auto& info) { return std::string(info.param.first); });
