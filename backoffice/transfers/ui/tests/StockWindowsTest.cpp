// The transfer and inventory windows drive their rules: a transfer
// confirmed from the list's F4, an inventory counted by reading codes and
// confirmed from its list.

#include "../../tests/StockDocsFixture.h"

#include "PdfTools.h"

#include "backoffice/general/Pickers.h"
#include "backoffice/reports/campaigns/TdtmCampanhas.h"
#include "backoffice/stock/ui/TfrmEtiquetaProdutos.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/purchasing/NoteCheckIn.h"
#include "backoffice/stock/products/ItemEntry.h"
#include "core/Db.h"
#include "core/ui/ListCells.h"
#include "core/ui/Screens.h"
#include "backoffice/transfers/ui/TransferWindows.h"
#include "backoffice/stock/ui/InventoryWindows.h"
#include "backoffice/stock/InventoryPrintouts.h"
#include "backoffice/transfers/TransferPrints.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenu>
#include <QTemporaryDir>
#include "report/Renderer.h"
#include "report/ui/ReportPrinter.h"
#include <QLineEdit>
#include <QTableWidget>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

// Drives the transfer and inventory windows with simulated keys, clicks and typed text, then
// checks three places: the grids, the database rows and the messages the responder collected.
// Notes and counts are usually prepared through the rule classes before a window is built, so the
// window loads them as it opens. Dialogs go through the shared pickers::shower() hook, which a
// test replaces to inspect or answer them without blocking. Answers and hooks must be in place
// before the key or click, because the whole reaction runs inside that call.
class StockWindows : public StockDocsTest {
protected:
    // Taken once for each test's own fixture object, so every use of it inside one test names the
    // same day even if the clock passes midnight.
    const QDate today = QDate::currentDate();

    // A pending note from store 01 to 02, its lines entered by code.
    transfers::Key pendingNote(const QStringList& codes)
    {
        // The header is saved before any code is entered, because the item entry is addressed by
        // the note's store, number and date, which are read from the note's key after the save.
        TdtmProduto produto(nucleo());
        transfers::TransferNote note(nucleo(), produto, u"Marlune"_s, u"MARIA"_s);
        note.OpenNew(u"01"_s, nucleo().GetServerDate());
        note.header().destination = u"02"_s;
        note.header().nature = u"5152"_s;
        // An EXPECT and not an ASSERT: GoogleTest's fatal checks can only be used in functions
        // that return void. A refused save is therefore reported, and the helper still goes on to
        // return a key.
        EXPECT_EQ(note.Save(today, QTime(9, 0), QString()), transfers::TransferNote::SaveResult::Saved);
        itementry::ItemEntry entry(nucleo(), produto, {itementry::Transfer, u"01"_s, note.key().number, note.key().date.startOfDay()});
        // A repeated code adds to its line and does not open a second one. The list 789100,
        // 789100, 789200 gives two lines, the first with quantity 2, which the label test below
        // counts on.
        for (const QString& code : codes)
            entry.EnterCode(code);
        return note.key();
    }
    // A note of one 789100 from store 01 to 02, confirmed at the origin.
    transfers::Key confirmedNote()
    {
        const transfers::Key key = pendingNote({u"789100"_s});
        TdtmProduto produto(nucleo());
        transfers::TransferOperations ops(nucleo(), produto, u"Marlune"_s, u"MARIA"_s);
        // Confirm answers with a text, and an empty one means the note was confirmed. Anything
        // else is recorded as a failure here, in the helper, and not later in the test that uses
        // the key.
        EXPECT_TRUE(ops.Confirm(key, false).isEmpty());
        return key;
    }

    // The dialogs the list shows, by name; the print set-up answers kind and
    // each preview's pages are read back from their PDF.
    struct Shown {
        // The two lists do not run in step: names gets an entry for every dialog shown through the
        // hook, pdfs only for report previews. A set-up dialog followed by a preview leaves two
        // names and one text.
        QStringList names, pdfs;
    };
    // The installed hook keeps a reference to the caller's Shown, so that object must outlive
    // every dialog shown through it. Calling capture again replaces the hook, which is how a test
    // changes the print kind between two printouts.
    void capture(Shown& shown, int kind)
    {
        pickers::shower() = [this, &shown, kind](QDialog& d) {
            shown.names << d.objectName();
            // No button of the set-up dialog is pressed. The answer goes straight into the shared
            // PrintChoice while the dialog counts as shown, so it is there when the call returns
            // to the window that asked.
            if (d.objectName() == u"TfrmSetupPrint"_s)
                PrintChoice::instance().kind = kind;
            // The cast gives null for every dialog that is not a report preview, so other dialogs
            // leave only their name.
            if (auto* preview = qobject_cast<reportui::ReportPreview*>(&d)) {
                // Files are numbered by the texts already collected: 0.pdf, then 1.pdf. After a
                // test empties its Shown the numbering starts again at 0.pdf and writes over the
                // earlier file, whose text was read back at once and is no longer needed.
                const QString file = m_dir.filePath(QString::number(shown.pdfs.size()) + u".pdf"_s);
                report::writePdf(preview->document(), file, 300);
                shown.pdfs << reporttest::pdfText(file);
            }
        };
    }
    // One directory per fixture object, removed with it, so the numbered PDFs of one test cannot
    // be read by another.
    QTemporaryDir m_dir;
};

// Follows one unit of 789100 from a pending note to both stores' stock. A single F4 on the
// selected row has to change both state columns and move the stock: store 01 ends at 9 and store
// 02 at 1.
TEST_F(StockWindows, TheTransfersListConfirmsTheNoteUnderItsCursor)
{
    TdtmProduto produto(nucleo());
    transfers::TransferNote note(nucleo(), produto, u"Marlune"_s, u"MARIA"_s);
    note.OpenNew(u"01"_s, nucleo().GetServerDate());
    note.header().destination = u"02"_s;
    note.header().nature = u"5152"_s;
    // Fatal here, since the item entry and the list below have nothing to work on without a saved
    // note.
    ASSERT_EQ(note.Save(today, QTime(9, 0), QString()), transfers::TransferNote::SaveResult::Saved);
    itementry::ItemEntry entry(nucleo(), produto, {itementry::Transfer, u"01"_s, note.key().number, note.key().date.startOfDay()});
    entry.EnterCode(u"789100"_s);

    TfrmListaTransferencia list(nucleo(), u"Marlune"_s, u"MARIA"_s, u"000"_s);
    ASSERT_EQ(list.grListaNotas->rowCount(), 1);
    EXPECT_EQ(list.grListaNotas->item(0, 10)->text(), u"PEND."_s);
    list.grListaNotas->selectRow(0);
    // The answer is queued before the key because QTest::keyClick delivers the key synchronously:
    // the question is asked and answered before the call returns.
    responder->yes();
    QTest::keyClick(list.grListaNotas, Qt::Key_F4);
    // The cells are fetched again after the key and no pointer from before is kept, as the
    // confirmation may have refilled the grid with new items.
    EXPECT_EQ(list.grListaNotas->item(0, 10)->text(), u"CONF."_s);
    EXPECT_EQ(list.grListaNotas->item(0, 11)->text(), u"CONF."_s);
    EXPECT_EQ(atual(u"01"_s), Money::fromUnits(9));
    EXPECT_EQ(atual(u"02"_s), Money::fromUnits(1));
}

// Takes a count through its life: read by code, saved from the counting screen, confirmed from the
// list, then refused a second confirmation. The inner block destroys the counting screen before
// the list is used again.
TEST_F(StockWindows, AnInventoryIsCountedAndConfirmedFromItsWindows)
{
    TfrmListaInventario list(nucleo(), u"Marlune"_s, u"MARIA"_s, u"000"_s);
    {
        // The empty last argument starts a new inventory, which gets number 00000001 here. Passing
        // a number, as the base inventory test does, opens that one.
        TfrmContaProdutos screen(nucleo(), list.inventory(), u"Marlune"_s, u"MARIA"_s, u"0001"_s, QString());
        EXPECT_EQ(screen.edInventario->text(), u"00000001"_s);
        // Each Return counts one unit of the code, and the readings gather on one line: three
        // passes leave one row showing 3. The text is set anew each time, so the loop does not
        // depend on what the box holds after a reading.
        for (int i = 0; i < 3; ++i) {
            screen.edCodigo->setText(u"789100"_s);
            QTest::keyClick(screen.edCodigo, Qt::Key_Return);
        }
        ASSERT_EQ(screen.grdInv->rowCount(), 1);
        EXPECT_EQ(screen.grdInv->item(0, 3)->text(), u"3"_s);
        screen.accept();
    }
    // The counting screen was built by the test and not opened from the list, so the list has to
    // be told to read again before the new inventory appears.
    list.RefreshList();
    ASSERT_EQ(list.dbgrdListaInventarios->rowCount(), 1);
    list.dbgrdListaInventarios->selectRow(0);
    // Two answers are queued because the confirmation can ask more than once while the key is
    // being handled.
    responder->yes().yes();
    QTest::keyClick(list.dbgrdListaInventarios, Qt::Key_F4);
    // The count replaces the stock and is not added to it: three units counted leave exactly 3 in
    // store 01.
    EXPECT_EQ(atual(u"01"_s), Money::fromUnits(3));
    EXPECT_TRUE(responder->texts().contains(inventory::texts::Confirmed));
    // the fresh list shows the pending ones; with the confirmed too, F4 again is refused
    EXPECT_EQ(list.dbgrdListaInventarios->rowCount(), 0);
    // The list's filter lives in a shared ListState, so setting the flag changes nothing on screen
    // until RefreshList reads it.
    inventory::ListState::instance().confirmed = true;
    list.RefreshList();
    ASSERT_EQ(list.dbgrdListaInventarios->rowCount(), 1);
    list.dbgrdListaInventarios->selectRow(0);
    QTest::keyClick(list.dbgrdListaInventarios, Qt::Key_F4);
    EXPECT_EQ(responder->lastText(), inventory::texts::ListConfirmed);
}

// The counting screen by its keys: F1 to the quantity, Enter from it to
// the code (never the base inventory's "&OK"), Enter in the code counts
// that many of the product.
TEST_F(StockWindows, TheCountingScreenTakesTheQuantityThenTheCodeByEnter)
{
    TfrmListaInventario list(nucleo(), u"Marlune"_s, u"MARIA"_s, u"000"_s);
    TfrmContaProdutos screen(nucleo(), list.inventory(), u"Marlune"_s, u"MARIA"_s, u"0001"_s, QString());
    screen.show();
    screen.activateWindow();
    // Focus only moves predictably in an active window, so the test stops here when the window
    // does not become active; the focus checks below would mean nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    screen.edCodigo->setFocus();
    QTest::keyClick(screen.edCodigo, Qt::Key_F1);
    ASSERT_EQ(QApplication::focusWidget(), screen.edQtd);
    // (the programs' conventions select a box's text as it is entered)
    screen.edQtd->selectAll();
    QTest::keyClicks(screen.edQtd, u"5"_s);
    // Emptied just before Enter, so the later check on the texts sees only what that Enter causes.
    responder->clear();
    QTest::keyClick(screen.edQtd, Qt::Key_Return);
    // A QDialog hands an Enter that its boxes leave unhandled to its default button. The focus
    // arriving in the code box, with no message recorded, shows that the key was taken by the
    // quantity box instead.
    EXPECT_EQ(QApplication::focusWidget(), screen.edCodigo);
    EXPECT_EQ(responder->texts(), QStringList());
    QTest::keyClicks(screen.edCodigo, u"789100"_s);
    QTest::keyClick(screen.edCodigo, Qt::Key_Return);
    ASSERT_EQ(screen.grdInv->rowCount(), 1);
    // Read from the table and not the grid, to show that the typed quantity was stored: one
    // reading with quantity 5 writes 5, not 1.
    EXPECT_EQ(Money::fromDb(value(u"SELECT qtd FROM tbInventario02"_s)), Money::fromUnits(5));
}

// The counting screen's "&Limpar" asks first and clears only on Yes, with
// its audit row; F5 in the grid moves to the product chosen or says why it
// cannot; the company cannot be left unchosen.
TEST_F(StockWindows, TheCountingScreenClearsLocatesAndWantsItsCompany)
{
    TfrmListaInventario list(nucleo(), u"Marlune"_s, u"MARIA"_s, u"000"_s);
    TfrmContaProdutos screen(nucleo(), list.inventory(), u"Marlune"_s, u"MARIA"_s, u"0001"_s, QString());
    // Counts the whole table without a condition, which is enough because this test records a
    // single inventory. It is a lambda so that each call queries the table afresh.
    const auto lines = [&] { return value(u"SELECT COUNT(*) FROM tbInventario02"_s).toInt(); };
    screen.edCodigo->setText(u"789100"_s);
    QTest::keyClick(screen.edCodigo, Qt::Key_Return);
    ASSERT_EQ(screen.grdInv->rowCount(), 1);

    struct Case {
        QString chosen, message;
        bool selected;
    };
    // The three outcomes of F5: nothing chosen, a code absent from this inventory, and a code that
    // is in it. The first two must explain themselves and select nothing; the last selects the row
    // silently.
    for (const Case& c : QList<Case>{{QString(), u"CÓDIGO NÃO LOCALIZADO!!!"_s, false},
                                     {u"7890000000000"_s, u"CÓDIGO NÃO REGISTRADO NO INVENTÁRIO!!!"_s, false},
                                     {u"789100"_s, QString(), true}}) {
        SCOPED_TRACE(c.chosen.toStdString());
        responder->clear();
        // Without this, a row left selected by an earlier pass or by the reading above would be
        // taken for the result of this F5.
        screen.grdInv->clearSelection();
        // Stands in for the catalogue dialog. It refers to the loop's current case, so it may be
        // called only during its own pass; the next pass installs another.
        screen.chooseFromCatalogue = [&] { return c.chosen; };
        QTest::keyClick(screen.grdInv, Qt::Key_F5);
        // The recorded texts are checked for being empty first, so that silence compares as an
        // empty string and lastText is asked only when there is one.
        EXPECT_EQ(responder->texts().isEmpty() ? QString() : responder->lastText(), c.message);
        EXPECT_EQ(screen.grdInv->selectionModel()->isRowSelected(0, {}), c.selected);
    }

    // The audit row is looked up by its exact text, which ends in the number on screen. A change
    // in the wording or punctuation of the log line makes the count 0.
    const QString audit = u"Limpando Inventário - Emp. 0001;Inv. "_s + screen.edInventario->text();
    const auto audits = [&] { return value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao = ?"_s, {audit}).toInt(); };
    responder->clear();
    // No comes first on purpose: it must leave the line and write no audit row. Only then does Yes
    // show that the same button clears the line and logs it once.
    responder->no();
    screen.btnLimparInv->click();
    EXPECT_EQ(responder->lastText(), u"Você tem certeza que deseja limpar o inventário atual?"_s);
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(audits(), 0);
    responder->yes();
    screen.btnLimparInv->click();
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(screen.grdInv->rowCount(), 0);
    EXPECT_EQ(audits(), 1);

    // leaving the company box without a company (by Tab)
    responder->clear();
    screen.cbEmpresas->setCurrentIndex(-1);
    // The focus event is built and sent by hand because this screen is not shown and could not
    // lose a real focus. The Tab reason makes it look like the user moving on to the next box.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(screen.cbEmpresas, &out);
    EXPECT_EQ(responder->lastText(), u"VOCÊ PRECISA SELECIONAR UMA FILIAL"_s);
}

// The counting screen: F6 shows the hidden filter panel, whose boxes apply
// at "Confirmar"; a counted quantity typed in "Cont." is written and the
// lines read again; the four totals; the number takes digits only; Esc in
// the base inventory clears it; a confirmed count answers every key in the
// grid with its warning and only filters, prints and exports.
TEST_F(StockWindows, TheCountingScreenFiltersOnConfirmAndTakesTypedCounts)
{
    TfrmListaInventario list(nucleo(), u"Marlune"_s, u"MARIA"_s, u"000"_s);
    TfrmContaProdutos screen(nucleo(), list.inventory(), u"Marlune"_s, u"MARIA"_s, u"0001"_s, QString());
    // The window must be shown, because isVisible is false for any child of a hidden window and
    // the checks on the filter panel would say nothing about F6.
    screen.show();
    for (const char* code : {"789100", "789200"}) {
        screen.edCodigo->setText(QString::fromLatin1(code));
        QTest::keyClick(screen.edCodigo, Qt::Key_Return);
    }
    ASSERT_EQ(screen.grdInv->rowCount(), 2);
    EXPECT_EQ(screen.lblItens->text(), u"2"_s);
    EXPECT_EQ(screen.lblQtd->text(), u"2"_s);

    // the panel is hidden until F6; a box ticked applies at "Confirmar" only
    EXPECT_FALSE(screen.pnlFiltro->isVisible());
    screen.grdInv->setFocus();
    QTest::keyClick(screen.grdInv, Qt::Key_F6);
    EXPECT_TRUE(screen.pnlFiltro->isVisible());
    // Remembers which product stands in the first row, so the database check below does not depend
    // on how the grid orders its lines.
    const QString first = screen.grdInv->item(0, 0)->text();
    screen.grdInv->item(0, 3)->setText(u"7"_s);   // typed in "Cont."
    // Runs whatever the typed cell left in the event queue before the table and the totals are
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(Money::fromDb(value(u"SELECT qtd FROM tbInventario02 WHERE Codprd = ?"_s, {first})), Money::fromUnits(7));
    // The two lines started at 1 each; with the first typed up to 7 the total is 7 + 1 = 8. The
    // cursor has to stay on the same row although the lines were read again.
    EXPECT_EQ(screen.lblQtd->text(), u"8"_s);
    EXPECT_EQ(screen.grdInv->currentRow(), 0);
    screen.cbSobrando->setChecked(true);
    screen.cbFaltando->setChecked(true);
    EXPECT_FALSE(screen.cbSobrando->isChecked());   // one box of the group at a time
    EXPECT_EQ(screen.grdInv->rowCount(), 2);          // not yet applied
    // Cancelling closes the panel and leaves both lines in the grid; the filter is applied only by
    // the second opening, through the confirm button.
    screen.btnCancelarFiltro->click();
    EXPECT_FALSE(screen.pnlFiltro->isVisible());
    EXPECT_EQ(screen.grdInv->rowCount(), 2);
    QTest::keyClick(screen.grdInv, Qt::Key_F6);
    screen.btnConfirmarFiltro->click();
    EXPECT_FALSE(screen.pnlFiltro->isVisible());
    // The expected number is asked from the table and not written down, because which product
    // received the 7 depends on the grid's order, and so does how it compares with its system
    // quantity.
    const int missing = value(u"SELECT COUNT(*) FROM tbInventario02 WHERE qtd < qtd_sis"_s).toInt();
    EXPECT_EQ(screen.grdInv->rowCount(), missing);
    EXPECT_EQ(screen.lblItens->text(), QString::number(missing));
    screen.cbFaltando->setChecked(false);
    screen.Atualiza_Totais();

    // Esc in the base inventory clears the choice; the number takes digits only
    screen.cbInvAnterior->addItem(u"00000009"_s, u"00000009"_s);
    // The item added just before stands last, hence count() - 1.
    screen.cbInvAnterior->setCurrentIndex(screen.cbInvAnterior->count() - 1);
    // Esc in a dialog normally rejects it. The box has to take the key for itself, which is why
    // the screen must still be visible afterwards.
    QTest::keyClick(screen.cbInvAnterior, Qt::Key_Escape);
    EXPECT_EQ(screen.cbInvAnterior->currentData().toString(), QString());
    EXPECT_TRUE(screen.isVisible());
    // The number box's validator is tried on a separate line edit by typing, since setText is not
    // held back by a validator. Of 12A3 the letter is refused and 123 remains.
    QLineEdit number;
    number.setValidator(screen.edInventario->validator());
    QTest::keyClicks(&number, u"12A3"_s);
    EXPECT_EQ(number.text(), u"123"_s);

    // confirmed: every key in the grid warns; Down moves nowhere, F6 still filters
    sql(u"UPDATE tbInventario01 SET Status = 1"_s);
    // Both tables are marked by SQL while the screen is open, so the warnings below come only if
    // the status is read after this point and not remembered from the opening.
    sql(u"UPDATE tbInventario02 SET Status = 1"_s);
    // Hidden first, so that finding it visible after F6 proves that the key still works on a
    // confirmed count.
    screen.pnlFiltro->hide();
    screen.grdInv->setCurrentCell(0, 0);
    responder->clear();
    QTest::keyClick(screen.grdInv, Qt::Key_Down);
    EXPECT_TRUE(responder->lastText().contains(u"BALANÇO JÁ LANÇADO NO SISTEMA!!!!"_s));
    EXPECT_EQ(screen.grdInv->currentRow(), 0);
    responder->clear();
    QTest::keyClick(screen.grdInv, Qt::Key_F6);
    EXPECT_TRUE(responder->lastText().contains(u"BALANÇO JÁ LANÇADO NO SISTEMA!!!!"_s));
    EXPECT_TRUE(screen.pnlFiltro->isVisible());
    screen.reject();
}

// Checks the sheet twice: the order of the rows that feed it, and the order in which the texts are
// laid on the page.
TEST_F(StockWindows, TheBlindSheetNumbersItsLinesInDescriptionOrder)
{
    TdtmInventario inv(nucleo());
    inv.AddCountedQuantity(u"0001"_s, u"00000001"_s, QString(), u"789200"_s, today, Money::fromUnits(1));
    inv.AddCountedQuantity(u"0001"_s, u"00000001"_s, QString(), u"789100"_s, today, Money::fromUnits(1));
    // The descriptions are set against the order of the codes: 789200 becomes A and 789100 becomes
    // B. Sorting by code would put 789100 first and fail the test.
    sql(u"UPDATE tbInventario02 SET DESPRD = CASE Codprd WHEN '789100' THEN 'B' ELSE 'A' END"_s);
    const auto rows = inventoryprint::BlindSheetRows(db(), u"0001"_s, u"00000001"_s);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value(u"cod_produto"_s).toString(), u"789200"_s);
    const report::Document doc = inventoryprint::BlindSheet(rows, u"00000001"_s, QDateTime::currentDateTime());
    ASSERT_EQ(doc.pages.size(), 1);
    QStringList texts;
    // Only text items are gathered, in drawing order, so their positions in the list can be
    // compared as reading order.
    for (const report::Item& i : doc.pages[0].items)
        if (i.kind == report::Item::Text)
            texts << i.text;
    EXPECT_TRUE(texts.contains(u"INVENTÁRIO: 00000001"_s));
    // indexOf compares whole strings, so the line number 1 is not found inside a code. The
    // expected sequence is 1, 789200, 2: each number comes before its product.
    EXPECT_LT(texts.indexOf(u"1"_s), texts.indexOf(u"789200"_s));
    EXPECT_LT(texts.indexOf(u"789200"_s), texts.indexOf(u"2"_s));
    // no system quantity on the sheet
    EXPECT_FALSE(texts.contains(u"10"_s));
}

// Prints a note of two units at sale price and reads its last total back from the document's
// items, without going through a PDF.
TEST_F(StockWindows, TheA4NoteAtSalePriceEndsAtItsSaleValue)
{
    TdtmProduto produto(nucleo());
    transfers::TransferNote note(nucleo(), produto, u"Marlune"_s, u"MARIA"_s);
    note.OpenNew(u"01"_s, today);
    note.header().destination = u"02"_s;
    note.header().nature = u"5152"_s;
    note.header().st = Money::fromUnits(2);
    ASSERT_EQ(note.Save(today, QTime(9, 0), QString()), transfers::TransferNote::SaveResult::Saved);
    itementry::ItemEntry entry(nucleo(), produto, {itementry::Transfer, u"01"_s, note.key().number, today.startOfDay()});
    entry.EnterCode(u"789100"_s);
    entry.EnterCode(u"789100"_s);
    // The first save made the key that the item entry needs; this second one saves the note with
    // its items in place.
    note.Save(today, QTime(9, 0), QString());
    // Both readings of 789100 went into one line of quantity 2, so one row comes back and not two.
    const auto rows = transfers::OpenNoteRows(db(), note.key(), false);
    ASSERT_EQ(rows.size(), 1);
    const report::Document doc =
        transfers::TransferNoteA4(rows, transfers::PriceMode::Sale, note.key().number, today, QDateTime::currentDateTime());
    QStringList texts;
    for (const report::Page& p : doc.pages)
        for (const report::Item& i : p.items)
            texts << i.text;
    // 2 x 9,00 + 2,00 of substitution
    const int at = int(texts.indexOf(u"Valor Final da Nota:"_s));
    // indexOf gives -1 when the caption is missing; stopping here keeps the lookup of the
    // following item meaningful.
    ASSERT_GE(at, 0);
    // The value is taken as the text right after its caption, so the layout must draw the amount
    // directly after the words, with nothing between them.
    EXPECT_EQ(texts.at(at + 1), Money::fromUnits(20).format(u"###,###,##0.00"));
    EXPECT_TRUE(texts.contains(u"01"_s));   // item numbers start at 01
}

// Takes F8 through four states: not yet checked, recheck forbidden, recheck allowed but cancelled,
// and recheck allowed and accepted. The dialog may open only in the first and the last.
TEST_F(StockWindows, F8OpensTheCheckInOnceUnlessRecheckingIsAllowed)
{
    confirmedNote();
    TfrmListaTransferencia list(nucleo(), u"Marlune"_s, u"MARIA"_s, u"000"_s);
    list.grListaNotas->selectRow(0);
    Shown shown;
    capture(shown, 3);
    QTest::keyClick(list.grListaNotas, Qt::Key_F8);
    EXPECT_EQ(shown.names, QStringList{u"frmConfereNotaItens"_s});

    // Marks the note as already checked without going through the dialog, which the hook only
    // records and does not operate.
    sql(u"UPDATE Notven SET Conferido = 1 WHERE Status = 2"_s);
    setParameter(u"PermiteReconferirTransferencia"_s, 0);
    shown.names.clear();
    QTest::keyClick(list.grListaNotas, Qt::Key_F8);
    EXPECT_TRUE(shown.names.isEmpty());
    EXPECT_EQ(responder->lastText(), checkin::texts::RecheckRefused);

    setParameter(u"PermiteReconferirTransferencia"_s, 1);
    // With rechecking allowed F8 asks first. Cancel must open nothing, so the names list, emptied
    // above, has to be still empty.
    responder->cancel();
    QTest::keyClick(list.grListaNotas, Qt::Key_F8);
    EXPECT_TRUE(shown.names.isEmpty());
    responder->ok();
    QTest::keyClick(list.grListaNotas, Qt::Key_F8);
    EXPECT_EQ(shown.names, QStringList{u"frmConfereNotaItens"_s});
    // Exactly one row: the first check-in, the refused attempt and the cancelled one must not log
    // a repeated check-in; only the accepted one does.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao = 'Realizando operacao de check-in na Transferencia novamente'"_s)
                  .toInt(),
              1);
}

// The transfer note's "..." open the company and carrier registers and the
// auxiliary registers on their CFOP page, then list again.
TEST_F(StockWindows, TheTransferNoteRegisterButtons)
{
    TfrmTransferencia note(nucleo(), u"Marlune"_s, u"MARIA"_s, std::nullopt);
    QList<int> screens;
    // Takes the place of the program's register screens. It adds a carrier while screen 1004
    // counts as open, so the carrier can appear in the box only if the lists are read again after
    // openScreen returns.
    note.openScreen = [&](int screen) {
        screens << screen;
        if (screen == 1004)
            insertRow(u"Transportadora"_s, {{u"Codtrans"_s, u"T9"_s}, {u"Razsoc"_s, u"RAPIDO LTDA"_s}});
    };
    for (QPushButton* b : {note.Button1, note.Button2, note.Button3}) {
        ASSERT_TRUE(b);
        b->click();
    }
    EXPECT_EQ(screens, (QList<int>{1001, 1001, 1004}));
    // The box is searched by the carrier's code, kept as item data; its text is the name. A result
    // of -1 would mean that the list was not reloaded.
    const int at = note.cbTransportador->findData(u"T9"_s);
    ASSERT_GE(at, 0);
    EXPECT_EQ(note.cbTransportador->itemText(at), u"RAPIDO LTDA"_s);
    QString shown;
    // The hook is shared by everything that shows a dialog, and the replacement refers to local
    // variables. The old one is copied and put back before those variables go out of scope.
    const auto previous = pickers::shower();
    pickers::shower() = [&](QDialog& d) { shown = d.objectName(); };
    note.Button4->click();
    pickers::shower() = previous;
    EXPECT_EQ(shown, u"frmcadauxiliares"_s);
}

// F5's search and F6's filter carry their own titles and captions; the
// search lists the note with its value.
TEST_F(StockWindows, TheTransferSearchAndFilterCarryTheirTitles)
{
    confirmedNote();
    TfrmListaTransferencia list(nucleo(), u"Marlune"_s, u"MARIA"_s, u"000"_s);
    QString title;
    QStringList headers, found;
    const auto previous = pickers::shower();
    // Runs while the search dialog exists, so everything wanted from it is copied into locals
    // here. A failed ASSERT leaves only this lambda, and the test goes on to the checks after the
    // key.
    pickers::shower() = [&](QDialog& d) {
        title = d.windowTitle();
        auto* grid = d.findChild<QTableWidget*>();
        ASSERT_NE(grid, nullptr);
        for (int c = 0; c < grid->columnCount(); ++c)
            headers << grid->horizontalHeaderItem(c)->text();
        const QList<QLineEdit*> boxes = d.findChildren<QLineEdit*>();
        ASSERT_EQ(boxes.size(), 4);
        // Sends the last box's Enter signal directly, which starts the search without the dialog
        // being shown or holding the focus.
        emit boxes.last()->returnPressed();
        // The row count stands in the loop condition so that an empty result leaves found empty,
        // and the size check below reports it; item(0, c) would be null there.
        for (int c = 0; c < grid->columnCount() && grid->rowCount() > 0; ++c)
            found << grid->item(0, c)->text();
    };
    QTest::keyClick(list.grListaNotas, Qt::Key_F5);
    pickers::shower() = previous;
    EXPECT_EQ(title, u"PESQUISA DE NOTAS DE TRANSFERÊNCIA"_s);
    EXPECT_EQ(headers, (QStringList{u"NOTA"_s, u"DATA"_s, u"ORIGEM"_s, u"DESTINO"_s, u"VALOR"_s}));
    ASSERT_EQ(found.size(), 5);
    EXPECT_EQ(found.at(4), Money::fromDb(value(u"SELECT Vlrnfi FROM Notven WHERE Status = 2"_s)).format(u"###,###,##0.00"));

    transfers::FilterState state;
    TfrmFiltroTransferencia filter(nucleo(), state);
    EXPECT_EQ(filter.windowTitle(), u"FILTRO DE TRANSFERÊNCIAS"_s);
    EXPECT_EQ(filter.cbConfOrigem->text(), u"CONF.ORIGEM"_s);
    EXPECT_EQ(filter.cbConfDestino->text(), u"CONF.DESTINO"_s);
}

// The filter's boxes rule their groups: DATA untick opens the period and
// locks it, ORIGEM starts empty, DESTINO shows the list's; the delays take
// digits only.
TEST_F(StockWindows, TheTransferFilterBoxesRuleTheirGroups)
{
    transfers::FilterState state;
    state.reset(today, u"01"_s);
    // Set before the filter is built, because the dialog takes its first ticks and choices from
    // this state: a destination given here is what makes its box start ticked.
    state.destination = u"0002"_s;
    TfrmFiltroTransferencia f(nucleo(), state);
    ASSERT_TRUE(f.ckData->isChecked());
    EXPECT_TRUE(f.edDataI->isEnabled());
    EXPECT_EQ(f.edDataI->text(), state.from);
    // Unticking writes the widest period into the locked boxes; ticking again must bring back the
    // list's own dates from the state, not keep 1900 to 2050.
    f.ckData->setChecked(false);
    EXPECT_FALSE(f.edDataI->isEnabled());
    EXPECT_FALSE(f.edDataF->isEnabled());
    EXPECT_EQ(f.edDataI->text(), u"01/01/1900"_s);
    EXPECT_EQ(f.edDataF->text(), u"31/12/2050"_s);
    f.ckData->setChecked(true);
    EXPECT_TRUE(f.edDataF->isEnabled());
    EXPECT_EQ(f.edDataF->text(), state.to);

    ASSERT_TRUE(f.ckOrigem->isChecked());
    EXPECT_TRUE(f.cbOrigem->isEnabled());
    f.ckOrigem->setChecked(false);
    EXPECT_FALSE(f.cbOrigem->isEnabled());
    EXPECT_TRUE(f.cbOrigem->currentData().toString().isEmpty());
    // Ticking ORIGEM again does not bring back the 01 the state was reset with; the box stays
    // empty for the user to choose. DESTINO behaves differently below and returns to 0002.
    f.ckOrigem->setChecked(true);
    EXPECT_TRUE(f.cbOrigem->isEnabled());
    EXPECT_TRUE(f.cbOrigem->currentData().toString().isEmpty());

    ASSERT_TRUE(f.ckDestino->isChecked());
    f.ckDestino->setChecked(false);
    EXPECT_FALSE(f.cbDestino->isEnabled());
    EXPECT_TRUE(f.cbDestino->currentData().toString().isEmpty());
    f.ckDestino->setChecked(true);
    EXPECT_EQ(f.cbDestino->currentData().toString(), u"0002"_s);

    f.edAtrasoDI->clear();
    // The letters and the minus are refused as they are typed, while the digits and the dot pass:
    // 1a2-b.3 becomes 12.3.
    QTest::keyClicks(f.edAtrasoDI, u"1a2-b.3"_s);
    EXPECT_EQ(f.edAtrasoDI->text(), u"12.3"_s);

    // with DATA unticked the list gets the open period
    f.ckData->setChecked(false);
    f.edAtrasoDI->setText(u"0"_s);
    // The dialog holds the caller's state by reference, and accepting writes into it; the lines
    // below read that same object. The origin is empty since its box was ticked again without a
    // choice.
    f.accept();
    EXPECT_EQ(state.from, u"01/01/1900"_s);
    EXPECT_EQ(state.to, u"31/12/2050"_s);
    EXPECT_TRUE(state.origin.isEmpty());
    EXPECT_EQ(state.destination, u"0002"_s);
}

// F12's delivery date: its caption and title; OK takes a valid date only,
// "&FECHAR" registers none.
TEST_F(StockWindows, TheDeliveryDateDialogTakesAValidDateOnly)
{
    const auto previous = pickers::shower();
    struct Case {
        QString typed;
        bool ok;
        std::optional<QDate> result;
        QString message;
    };
    // The second date has the right form but names a day that does not exist, so OK must give no
    // date and say why. The third is a good date left by the other button, which must give none
    // and stay silent.
    for (const Case& c : QList<Case>{{u"15/03/2026"_s, true, QDate(2026, 3, 15), QString()},
                                     {u"31/02/2026"_s, true, std::nullopt, u"Data inválida"_s},
                                     {u"15/03/2026"_s, false, std::nullopt, QString()}}) {
        responder->clear();
        QString caption, heading;
        // The hook acts as the user: it types the date and clicks the button with the wanted
        // caption, all before AskDeliveryDate gets control back and returns its result.
        pickers::shower() = [&](QDialog& d) {
            caption = d.windowTitle();
            heading = d.findChild<QLabel*>(u"lblTitulo"_s)->text();
            d.findChild<QLineEdit*>(u"edtDataEntrega"_s)->setText(c.typed);
            for (QPushButton* b : d.findChildren<QPushButton*>())
                if (b->text() == (c.ok ? u"&OK"_s : u"&FECHAR"_s))
                    b->click();
        };
        EXPECT_EQ(AskDeliveryDate(nucleo(), nullptr), c.result) << c.typed.toStdString();
        EXPECT_EQ(caption, u"Data de Entrega"_s);
        EXPECT_EQ(heading, u"DATA DE ENTREGA"_s);
        EXPECT_EQ(responder->texts().isEmpty() ? QString() : responder->lastText(), c.message);
    }
    pickers::shower() = previous;
}

// Prints the same note in three forms from the F7 menu and tells them apart by the dialogs shown
// and the words in each PDF.
TEST_F(StockWindows, F7PrintsTheCurrentNoteInTheChosenForm)
{
    const transfers::Key key = confirmedNote();
    TfrmListaTransferencia list(nucleo(), u"Marlune"_s, u"MARIA"_s, u"000"_s);
    list.grListaNotas->selectRow(0);
    // Selecting the row moves the grid's cursor; the list's own record position is set as well, so
    // both point at the note before a menu entry is triggered.
    list.list().rows().current = 0;
    // The menu is not popped up, as that would wait for a user. Its entries are triggered by their
    // exact caption, so a renamed entry would print nothing.
    const auto trigger = [&](const QString& caption) {
        for (QAction* a : list.MenuF7->actions())
            if (a->text() == caption)
                a->trigger();
    };
    Shown shown;
    // both prices: no print type asked
    capture(shown, 1);
    trigger(u"Nota com Preço de Custo e Venda"_s);
    EXPECT_FALSE(shown.names.contains(u"TfrmSetupPrint"_s));
    EXPECT_EQ(shown.names.last(), u"TFrmrelTransferencia"_s);
    ASSERT_EQ(shown.pdfs.size(), 1);
    EXPECT_TRUE(shown.pdfs[0].contains(u"NOTA DE TRANSFERÊNCIA - "_s + key.number));
    EXPECT_TRUE(shown.pdfs[0].contains(u"Custo"_s));
    EXPECT_TRUE(shown.pdfs[0].contains(u"Venda"_s));

    // cost only, the print type cancelled: still the A4 note, without "Venda"
    shown = {};
    capture(shown, PrintChoice::Cancelled);
    trigger(u"Nota Somente Preço de Custo"_s);
    // The order matters: the print type is asked first and the preview comes last, although the
    // question was cancelled.
    EXPECT_EQ(shown.names.first(), u"TfrmSetupPrint"_s);
    EXPECT_EQ(shown.names.last(), u"TFrmrelTransferencia"_s);
    ASSERT_EQ(shown.pdfs.size(), 1);
    EXPECT_FALSE(shown.pdfs[0].contains(u"Venda"_s));

    // departments on A4: the line's department and the final value at cost
    insertRow(u"Segmento"_s, {{u"Codseg"_s, u"01"_s}, {u"Nomseg"_s, u"VESTUARIO"_s}});
    // Puts every product line in the new segment, so the note's product finds a department name to
    // print whatever its line is.
    sql(u"UPDATE Linhas SET Codseg = '01'"_s);
    shown = {};
    capture(shown, 3);
    trigger(u"Nota com Departamento"_s);
    EXPECT_EQ(shown.names.last(), u"TfrmRelTransferenciacomDepartamento"_s);
    ASSERT_EQ(shown.pdfs.size(), 1);
    EXPECT_TRUE(shown.pdfs[0].contains(u"VESTUARIO"_s));
    EXPECT_TRUE(shown.pdfs[0].contains(u"Departamento"_s));
    EXPECT_TRUE(shown.pdfs[0].contains(u"DESTINO: LOJA 0002"_s));
}

// Both printouts go into one Shown, so the list is pdfs[0] and the analysis pdfs[1].
TEST_F(StockWindows, F3AndF11PrintTheListAndTheAnalysis)
{
    confirmedNote();
    TfrmListaTransferencia list(nucleo(), u"Marlune"_s, u"MARIA"_s, u"000"_s);
    list.grListaNotas->selectRow(0);
    Shown shown;
    capture(shown, 3);
    QTest::keyClick(list.grListaNotas, Qt::Key_F3);
    EXPECT_EQ(shown.names.last(), u"TfrmrelNotasdeTransferenciaGeral"_s);
    ASSERT_EQ(shown.pdfs.size(), 1);
    EXPECT_TRUE(shown.pdfs[0].contains(u"NOTAS DE TRANSFERÊNCIA DE PRODUTOS"_s));
    EXPECT_TRUE(shown.pdfs[0].contains(u"LOJA 0001"_s));
    EXPECT_EQ(shown.pdfs[0].count(u"CONF."_s), 2);   // confirmed at the origin and received

    QTest::keyClick(list.grListaNotas, Qt::Key_F11);
    EXPECT_EQ(shown.names.last(), u"TfrmrelTransferenciaAnalise"_s);
    ASSERT_EQ(shown.pdfs.size(), 2);
    EXPECT_TRUE(shown.pdfs[1].contains(u"ANÁLISE DE DOCUMENTOS DE TRANSFERÊNCIA"_s));
    EXPECT_TRUE(shown.pdfs[1].contains(u"Total: 1"_s));
    EXPECT_TRUE(shown.pdfs[1].contains(u"MARIA"_s));
}

// A column title orders the inventory list (red title, the previous one
// blue) keeping the current inventory; Ins with a pending inventory moves
// the list to it; refusals carry the list's titles.
TEST_F(StockWindows, TheInventoryListSortsByItsTitlesAndFindsThePendingOne)
{
    // The two inventories are built to sort differently by number and by items: 00000001 has two
    // lines and 00000002 has one, so ordering by items turns them round.
    TdtmInventario inv(nucleo());
    inv.AddCountedQuantity(u"0001"_s, u"00000001"_s, QString(), u"789100"_s, today, Money::fromUnits(2));
    inv.AddCountedQuantity(u"0001"_s, u"00000001"_s, QString(), u"789200"_s, today, Money::fromUnits(1));
    inv.AddCountedQuantity(u"0001"_s, u"00000002"_s, QString(), u"789100"_s, today, Money::fromUnits(1));
    inv.SaveHeader(u"0001"_s, u"00000001"_s, u"Marlune"_s, u"MARIA"_s, QString());
    inv.SaveHeader(u"0001"_s, u"00000002"_s, u"Marlune"_s, u"MARIA"_s, QString());
    TfrmListaInventario list(nucleo(), u"Marlune"_s, u"MARIA"_s, u"000"_s);
    QTableWidget* g = list.dbgrdListaInventarios;
    const auto numbers = [g] {
        QStringList n;
        for (int r = 0; r < g->rowCount(); ++r)
            n << g->item(r, 0)->text();
        return n;
    };
    ASSERT_EQ(numbers(), (QStringList{u"00000001"_s, u"00000002"_s}));
    EXPECT_EQ(g->horizontalHeaderItem(0)->foreground().color(), QColor(Qt::red));
    g->selectRow(0);
    list.show();
    // The click point is asked from the header, five pixels inside section 3, so the test does not
    // depend on column widths. The window is shown first so that the header is laid out.
    QTest::mouseClick(g->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(g->horizontalHeader()->sectionViewportPosition(3) + 5, 5));
    EXPECT_EQ(numbers(), (QStringList{u"00000002"_s, u"00000001"_s}));   // by items
    // The cursor follows the inventory and not the row: 00000001 was selected in row 0 and is
    // still current after moving to row 1.
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_EQ(g->horizontalHeaderItem(3)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(g->horizontalHeaderItem(0)->foreground().color(), QColor(Qt::blue));

    // Puts the cursor on the other inventory first, so that ending on 00000001 can only be the
    // work of Ins.
    g->selectRow(0);
    list.keyAction(Qt::Key_Insert);
    EXPECT_TRUE(responder->lastText().contains(u"00000001"_s)) << responder->lastText().toStdString();
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_EQ(g->item(g->currentRow(), 0)->text(), u"00000001"_s);

    // The profile is added with nothing but its code, and the list opened under it must refuse
    // both F2 and F4, each with its own title above the common text.
    insertRow(u"tbPerfilUsuarios"_s, {{u"codperfil"_s, u"005"_s}});
    TfrmListaInventario limited(nucleo(), u"Marlune"_s, u"MARIA"_s, u"005"_s);
    limited.dbgrdListaInventarios->selectRow(0);
    for (const auto& [key, title] : QList<std::pair<int, QString>>{{Qt::Key_F2, u"EDIÇÃO (F2)"_s}, {Qt::Key_F4, u"CONFIRMAÇÃO (F4)"_s}}) {
        limited.keyAction(key);
        EXPECT_EQ(responder->lastText(), title + u"\r\n\r\nOPERAÇÃO BLOQUEADA!!!\r\nVOCÊ NÃO POSSUI AUTORIZAÇÃO PARA REALIZAR A "
                                                  "OPERAÇÃO SOLICITADA."_s);
    }
    EXPECT_TRUE(inventory::texts::ListConfirmed.startsWith(u"CONFIRMAÇÃO (F4)\r\n"_s));
}

// The stock adjustments' list with the look the programs install, over an
// inventory its rules recorded: no cell shows a day as stored (ISO), its
// days show as dd/mm/aaaa, on either engine.
TEST_F(StockWindows, TheInventoryListShowsItsDaysAsBrazilianDates)
{
    // Installed before the list is built, so that the list is created and shown with the look the
    // programs use.
    coreui::installLook();
    TdtmInventario inv(nucleo());
    inv.AddCountedQuantity(u"0001"_s, u"00000001"_s, QString(), u"789100"_s, today, Money::fromUnits(2));
    inv.SaveHeader(u"0001"_s, u"00000001"_s, u"Marlune"_s, u"MARIA"_s, QString());
    TfrmListaInventario list(nucleo(), u"Marlune"_s, u"MARIA"_s, u"000"_s);
    list.show();
    QTableWidget* g = list.dbgrdListaInventarios;
    ASSERT_EQ(g->rowCount(), 1);
    // The Brazilian pattern must match the whole cell, with or without a time. The ISO one is tied
    // only to the start, so a stored date followed by a time is caught too.
    const QRegularExpression brazilian(u"^\\d\\d/\\d\\d/\\d{4}( \\d\\d:\\d\\d(:\\d\\d)?)?$"_s), iso(u"^\\d{4}-\\d\\d-\\d\\d"_s);
    QStringList wrong;
    int dates = 0;
    for (int c = 0; c < g->columnCount(); ++c) {
        if (g->isColumnHidden(c))
            continue;
        // Asks for the text as displayed and not the item's own, because what a cell holds and
        // what it shows can differ. Hidden columns are passed over, as the user does not see them.
        const QString shown = listcells::shownText(g, g->model()->index(0, c));
        if (iso.match(shown).hasMatch())
            wrong << (g->horizontalHeaderItem(c) ? g->horizontalHeaderItem(c)->text() : QString::number(c)) + u": "_s + shown;
        else if (brazilian.match(shown).hasMatch())
            ++dates;
    }
    // Without this a list showing no dates at all would pass, since it would have no wrong ones
    // either.
    EXPECT_GE(dates, 1);
    EXPECT_EQ(wrong.join(u", "_s).toStdString(), "");
}

// Uses two inventories with the same number in different stores, so the filter and the search must
// tell them apart by company and day, not by number.
TEST_F(StockWindows, TheInventoryListFiltersAndSearchesItsHeaders)
{
    TdtmInventario inv(nucleo());
    inv.AddCountedQuantity(u"0001"_s, u"00000001"_s, QString(), u"789100"_s, today, Money::fromUnits(2));
    // Forty days back falls in an earlier month whatever today is, as no month has more than 31
    // days. This inventory is therefore outside the opening list both by its company and by its
    // period.
    inv.AddCountedQuantity(u"0002"_s, u"00000001"_s, QString(), u"789100"_s, today.addDays(-40), Money::fromUnits(1));
    inv.SaveHeader(u"0001"_s, u"00000001"_s, u"Marlune"_s, u"MARIA"_s, QString());
    inv.SaveHeader(u"0002"_s, u"00000001"_s, u"Marlune"_s, u"MARIA"_s, QString());
    sql(u"UPDATE Empresas SET Nomfan = 'LOJA CENTRO' WHERE Codemp = '0002'"_s);
    TfrmListaInventario list(nucleo(), u"Marlune"_s, u"MARIA"_s, u"000"_s);
    ASSERT_EQ(list.dbgrdListaInventarios->rowCount(), 1);   // this month's, of the workstation's company

    // F6: the company box unticked and the period cleared shows both stores' inventories
    pickers::shower() = [](QDialog&) {};
    // The same object the list reads: the filter and the search are given it by reference, and
    // their choices reach the grid at the next RefreshList.
    inventory::ListState& state = inventory::ListState::instance();
    {
        TfrmFiltroListaInventarios filter(nucleo(), state, &list);
        EXPECT_TRUE(filter.cbEmpresa->isChecked());
        EXPECT_TRUE(filter.ckbCriacao->isChecked());
        EXPECT_TRUE(filter.ckbPendente->isChecked());
        filter.cbEmpresa->setChecked(false);
        filter.ckbCriacao->setChecked(false);
        filter.cbConfirmada->setChecked(true);
        filter.accept();
    }
    list.RefreshList();
    EXPECT_EQ(list.dbgrdListaInventarios->rowCount(), 2);
    EXPECT_TRUE(state.company.isEmpty());

    // F5: by the company's name, Enter on the row narrows the list to its day
    TfrmPesquisaInventarios search(list.inventory(), state, &list);
    // Part of the name is enough: CENTRO finds LOJA CENTRO.
    search.edEmpresa->setText(u"CENTRO"_s);
    search.Search();
    ASSERT_EQ(search.grid->rowCount(), 1);
    EXPECT_EQ(search.grid->item(0, 2)->text(), u"LOJA CENTRO"_s);
    EXPECT_EQ(search.lblTotal->text(), u"Registros Encontrados: 1 - Total Itens: 1,00"_s);
    search.grid->selectRow(0);
    QTest::keyClick(search.grid, Qt::Key_Return);
    ASSERT_TRUE(search.chosen());
    // The chosen row has left its company and day in the shared state, so the refreshed list drops
    // from two inventories to one.
    list.RefreshList();
    ASSERT_EQ(list.dbgrdListaInventarios->rowCount(), 1);
    EXPECT_EQ(list.dbgrdListaInventarios->item(0, 1)->text(), u"LOJA CENTRO"_s);
    search.edData->setText(u"31/02/2026"_s);
    search.Search();
    EXPECT_EQ(responder->lastText(), u"Data Inválida !!!"_s);
}

// Opens a second inventory, picks the first as its base and checks what the button writes into the
// second one's line.
TEST_F(StockWindows, TheBaseInventorysOkButtonBringsItsDifferences)
{
    TdtmInventario inv(nucleo());
    inv.AddCountedQuantity(u"0001"_s, u"00000001"_s, QString(), u"789100"_s, today, Money::fromUnits(7));
    // The status and the system quantity are set by SQL, so the base looks confirmed without a
    // real confirmation changing the stock beneath the second count.
    sql(u"UPDATE tbInventario02 SET Status = 1 WHERE C_Inv = '00000001'"_s);
    db::exec(db(), u"UPDATE tbInventario02 SET Qtd_Sis = ? WHERE C_Inv = '00000001'"_s, {Money::fromUnits(10).toDb()});
    inv.AddCountedQuantity(u"0001"_s, u"00000002"_s, QString(), u"789100"_s, today, Money::fromUnits(4));
    TfrmListaInventario list(nucleo(), u"Marlune"_s, u"MARIA"_s, u"000"_s);
    TfrmContaProdutos screen(nucleo(), list.inventory(), u"Marlune"_s, u"MARIA"_s, u"0001"_s, u"00000002"_s);
    const int base = screen.cbInvAnterior->findData(u"00000001"_s);
    ASSERT_GE(base, 0);
    screen.cbInvAnterior->setCurrentIndex(base);
    // Choosing in the box alone is not what is tested: the click writes the base's number and a
    // signed difference, here -3, to the line of 00000002.
    screen.btnOKBase->click();
    EXPECT_EQ(value(u"SELECT idInvAnterior FROM tbInventario02 WHERE C_Inv = '00000002'"_s).toString(), u"00000001"_s);
    EXPECT_EQ(Money::fromDb(value(u"SELECT QtdDifAnterior FROM tbInventario02 WHERE C_Inv = '00000002'"_s)), Money::fromUnits(-3));
}

// Each caption of the transfer note's head stands at the left of its field;
// each of the counting screen's stands above its own.
TEST_F(StockWindows, TheNoteAndCountingCaptionsStandByTheirFields)
{
    // The steps lead from the caption's grid cell to its field's: 0, 1 means the next column of
    // the same row, and 1, 0 the row below. The span is the number of columns the field takes.
    struct Case {
        QString caption;
        QWidget* field;
        int rowStep, columnStep, span;
    };
    const auto check = [](QWidget* screen, const QList<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.caption.toStdString());
            // a box with its "..." sits in the grid inside their row
            QGridLayout* grid = nullptr;
            QWidget* placed = nullptr;
            // Climbs from the field through its parents until a grid contains the widget reached.
            // For a box that shares a container with its button, that is the container, and its
            // position is the one compared.
            for (QGridLayout* g : screen->findChildren<QGridLayout*>())
                for (QWidget* w = c.field; w && w != screen && !grid; w = w->parentWidget())
                    if (g->indexOf(w) >= 0) {
                        grid = g;
                        placed = w;
                    }
            ASSERT_NE(grid, nullptr);
            const QLabel* label = nullptr;
            // Only a label in the field's own grid counts, as the same caption may stand elsewhere
            // on the screen.
            for (const QLabel* l : screen->findChildren<QLabel*>())
                if (l->text() == c.caption && grid->indexOf(l) >= 0)
                    label = l;
            ASSERT_NE(label, nullptr);
            int lr, lc, fr, fc, rs, cs;
            grid->getItemPosition(grid->indexOf(label), &lr, &lc, &rs, &cs);
            // Reuses rs and cs, so from here they hold the field's spans and no longer the
            // caption's; the span check below relies on this order.
            grid->getItemPosition(grid->indexOf(placed), &fr, &fc, &rs, &cs);
            EXPECT_EQ(fr, lr + c.rowStep);
            EXPECT_EQ(fc, lc + c.columnStep);
            EXPECT_EQ(cs, c.span);
        }
    };
    TfrmTransferencia note(nucleo(), u"Marlune"_s, u"MARIA"_s, std::nullopt);
    check(&note, {{u"Nº NOTA"_s, note.lblNumnfi, 0, 1, 1},
                  {u"ORIGEM"_s, note.cbemp, 0, 1, 1},
                  {u"EMISSÃO"_s, note.edDtaent, 0, 1, 1},
                  {u"SAÍDA"_s, note.edDtanfi, 0, 1, 1},
                  {u"DESTINO"_s, note.cbforn, 0, 1, 1},
                  {u"TRANSPORTADOR"_s, note.cbTransportador, 0, 1, 1},
                  {u"NATUREZA DA OPERAÇÃO"_s, note.cbNatureza, 0, 1, 1},
                  {u"RESPONSÁVEL"_s, note.lblResponsavel, 0, 1, 1}});
    TfrmListaInventario list(nucleo(), u"Marlune"_s, u"MARIA"_s, u"000"_s);
    TfrmContaProdutos count(nucleo(), list.inventory(), u"Marlune"_s, u"MARIA"_s, u"0001"_s, QString());
    check(&count, {{u"Empresa"_s, count.cbEmpresas, 1, 0, 1},
                   {u"Inventário"_s, count.edInventario, 1, 0, 1},
                   {u"Data"_s, count.lblData, 1, 0, 1},
                   {u"Responsável"_s, count.lblResponsavel, 1, 0, 1},
                   {u"Qtd."_s, count.edQtd, 1, 0, 1},
                   {u"Código"_s, count.edCodigo, 1, 0, 3}});
}

// The editor draws in green the lines whose product has a campaign price
// in the origin store, and "&Etiquetas" lists the note's lines in whole
// units on the label screen (the label printer and the laser sheets alike;
// another kind of label printer adds nothing).
TEST_F(StockWindows, TheTransferEditorMarksCampaignLinesAndSendsItsLinesToTheLabels)
{
    // the products' model, which the campaigns and the labels read
    insertRow(u"Modelo"_s, {{u"Codmod"_s, u"M1"_s}, {u"Codlin"_s, u"000123"_s}, {u"Reffab"_s, u"R1"_s}});
    sql(u"UPDATE Prodto SET Codmod = 'M1'"_s);
    campaigns::TdtmCampanhas campaigns(nucleo(), u"Marlune"_s);
    const QString id = campaigns.NextCampaignId();
    const QDateTime now = QDateTime::currentDateTime();
    // The campaign runs from yesterday to five days ahead, so it is in force while the test runs.
    // It covers store 0001 and only product 789200, which leaves 789100 as the line that must keep
    // its usual colour.
    campaigns.CreateCampaign(id, u"SEMANA DA CAMISA"_s, now.addDays(-1), now.addDays(5), true, false);
    campaigns.AddCampaignStore(id, u"0001"_s);
    campaigns.InsertCampaignItem(u"01"_s, id, u"789200"_s);
    campaigns.SetSinglePrice(id, Money::fromUnits(7));

    const transfers::Key key = pendingNote({u"789100"_s, u"789100"_s, u"789200"_s});
    TfrmTransferencia note(nucleo(), u"Marlune"_s, u"MARIA"_s, key);
    ASSERT_TRUE(note.rules().SetQuantity(2, *Money::parseSql(u"2.5"_s)));
    note.Ativa_Consulta_ItensNotas();
    ASSERT_EQ(note.DBGrid0->rowCount(), 2);
    const QColor green(0, 128, 0);
    // Each column is checked, because the colour is to mark the whole line and not a single cell.
    for (int c = 0; c < note.DBGrid0->columnCount(); ++c) {
        EXPECT_NE(note.DBGrid0->item(0, c)->foreground().color(), green) << c;
        EXPECT_EQ(note.DBGrid0->item(1, c)->foreground().color(), green) << c;
    }

    ASSERT_TRUE(note.cmdEtiq);
    EXPECT_EQ(note.cmdEtiq->text(), u"&Etiquetas"_s);
    // The kind is set on the editor after it was built, and changed again further down, so each
    // click must use the value of that moment.
    note.labels.printKind = 1;
    const QString monthYear = today.toString(u"MMyyyy"_s);
    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click);
        note.cmdEtiq->click();
        ASSERT_TRUE(note.labelForm);
        EXPECT_FALSE(note.labelForm->isHidden());
        const QList<QSqlRecord> rows = note.labelForm->labels().labelRows();
        ASSERT_EQ(rows.size(), 2);   // a second click starts again from an empty list
        EXPECT_EQ(rows.at(0).value(u"Codprd"_s).toString(), u"789100"_s);
        // Two units because the code was entered twice; the other line's 2.5 must arrive as 2 and
        // not 3.
        EXPECT_EQ(rows.at(0).value(u"Qtd"_s).toInt(), 2);
        EXPECT_EQ(rows.at(1).value(u"Codprd"_s).toString(), u"789200"_s);
        EXPECT_EQ(rows.at(1).value(u"Qtd"_s).toInt(), 2);   // 2,5 in whole units
        EXPECT_EQ(rows.at(0).value(u"EntS"_s).toString(), monthYear);
    }
    // The earlier rows must be gone as well: the click empties the label list even when this kind
    // adds nothing to it.
    note.labels.printKind = 2;
    note.cmdEtiq->click();
    EXPECT_TRUE(note.labelForm->labels().labelRows().isEmpty());
    // The label screen is not modal and stays open after the click, so the test closes it itself.
    note.labelForm->close();
}
