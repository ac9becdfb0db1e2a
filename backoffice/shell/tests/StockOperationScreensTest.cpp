// The transfer and inventory screens as the staff reach them: the
// transfers list and the inventory list from the Estoque menu, their
// editors and dialogs by keys.

#include "backoffice/shell/ui/BuiltScreens.h"
#include "PdfTools.h"
#include "backoffice/general/Pickers.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/sales/ui/SaleNoteWindows.h"
#include "backoffice/stock/ui/StockDocumentWindows.h"
#include "backoffice/purchasing/ui/PurchaseNotePrints.h"
#include "report/Renderer.h"
#include "report/ui/ReportPrinter.h"
#include "backoffice/shell/tests/ShellTestSupport.h"
#include "backoffice/stock/products/ui/TfrmLancarItemTransferencia.h"
#include "backoffice/stock/TdtmInventario.h"
#include "backoffice/stock/ui/InventoryWindows.h"
#include "backoffice/transfers/ui/TransferWindows.h"
#include "core/Money.h"
#include "textprint/TextPrinter.h"
#include "core/ui/FormKeys.h"
#include "core/ui/NucleoWidgets.h"
#include "schema/procedures/Procedures.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QMenu>
#include <QScopeGuard>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QStatusBar>
#include <QTimer>

#include <iostream>
#include <tuple>

using namespace Qt::StringLiterals;

class StockOperationScreens : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure())
            return;
        schema::procedures::installCaller();
        RegisterBuiltScreens(m_menu->dispatcher(), nucleo());
        m_menu->dispatcher().showSingleList = [](QWidget* w) { w->show(); };
        m_menu->refreshAvailability();
        formkeys::installConventions();
        logIn(u"000"_s);
        nucleo().SetUserName(u"MARIA"_s);
        for (const char* c : {"0001", "0002", "0003"})
            insertRow(u"Empresas"_s, {{u"Codemp"_s, QString::fromLatin1(c)}, {u"Nomfan"_s, u"LOJA "_s + QString::fromLatin1(c)}});
        insertRow(u"Natureza"_s, {{u"CFOP"_s, u"5152"_s}, {u"natureza"_s, u"TRANSFERENCIA"_s}, {u"TIPO"_s, u"S"_s}});
        // a line of shirts with its brand, department and sector, one model a product
        insertRow(u"Marcas"_s, {{u"Codmar"_s, u"01"_s}, {u"Descri"_s, u"ACME"_s}});
        insertRow(u"Segmento"_s, {{u"Codseg"_s, u"01"_s}, {u"Nomseg"_s, u"VESTUARIO"_s}});
        insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"01"_s}, {u"Desgrp"_s, u"CAMISARIA"_s}});
        insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000123"_s}, {u"Nomlin"_s, u"CAMISA"_s}, {u"Und"_s, u"UN"_s}, {u"Codmar"_s, u"01"_s},
                                {u"Codseg"_s, u"01"_s}, {u"Codgrp"_s, u"01"_s}});
        for (const auto& [codprd, id, reference] : {std::tuple{u"789100"_s, u"000123"_s, u"A1"_s}, std::tuple{u"789200"_s, u"000124"_s, u"B2"_s}}) {
            insertRow(u"Modelo"_s, {{u"Codmod"_s, id}, {u"Codlin"_s, u"000123"_s}, {u"Reffab"_s, reference}, {u"Descor"_s, u"AZUL"_s}});
            insertRow(u"Prodto"_s, {{u"Codprd"_s, codprd}, {u"Cod_Produto"_s, id}, {u"Codlin"_s, u"000123"_s}, {u"Codtam"_s, u"M"_s},
                                    {u"CodMod"_s, id}});
            for (const auto& [store, atual] : {std::pair{u"01"_s, 10}, std::pair{u"02"_s, 0}})
                insertRow(u"Estoq"_s, {{u"Codloj"_s, store},
                                       {u"Codprd"_s, codprd},
                                       {u"Cod_Produto"_s, id},
                                       {u"Codlin"_s, u"000123"_s},
                                       {u"Atual"_s, Money::fromUnits(atual).toDb()},
                                       {u"PrecoCompra"_s, Money::fromUnits(5).toDb()},
                                       {u"PrecoVenda"_s, Money::fromUnits(9).toDb()}});
        }
        setParameter(u"idEstoqueAcabado"_s, u"01"_s);
        setParameter(u"IdCentralTransdal"_s, u"03"_s);
        m_menu->ShowMaximised();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != m_menu.get() && w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShellTest::TearDown();
    }

    // A modal window of the class, as soon as it is shown, is handed to drive.
    template <class W>
    static void whenShown(std::function<void(W&)> drive)
    {
        QTimer::singleShot(0, [drive] {
            for (int i = 0; i < 200; ++i) {
                if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
                    waitActive(w);
                    drive(*w);
                    return;
                }
                QTest::qWait(10);
            }
        });
    }
    // The inventory list from its menu entry.
    TfrmListaInventario* openInventories()
    {
        QAction* entry = m_menu->menuAction(1008);
        EXPECT_TRUE(entry && entry->isEnabled());
        if (!entry)
            return nullptr;
        entry->trigger();
        QCoreApplication::processEvents();
        return qobject_cast<TfrmListaInventario*>(m_menu->dispatcher().singleList(1008));
    }
    // A new inventory counted on the counting screen from the list: Ins,
    // each code read by Enter, Esc.
    static void countNewInventory(TfrmListaInventario* list, const QStringList& codes)
    {
        whenShown<TfrmContaProdutos>([codes](TfrmContaProdutos& screen) {
            for (const QString& code : codes) {
                QTest::keyClicks(screen.edCodigo, code);
                QTest::keyClick(screen.edCodigo, Qt::Key_Return);
            }
            QTest::keyClick(screen.edCodigo, Qt::Key_Escape);
        });
        QTest::keyClick(list->dbgrdListaInventarios, Qt::Key_Insert);
    }
    // The transfers list from its menu entry.
    TfrmListaTransferencia* openTransfers()
    {
        QAction* entry = m_menu->menuAction(1007);
        EXPECT_TRUE(entry && entry->isEnabled());
        if (!entry)
            return nullptr;
        entry->trigger();
        QCoreApplication::processEvents();
        return qobject_cast<TfrmListaTransferencia*>(m_menu->dispatcher().singleList(1007));
    }
    static bool waitActive(QWidget* w)
    {
        for (int i = 0; i < 100 && QApplication::activeWindow() != w->window(); ++i)
            QTest::qWait(20);
        return QApplication::activeWindow() == w->window();
    }
    // Typed into the grid's current cell as a person types: the first key
    // opens the cell's box, the others go to it; Enter leaves it.
    static void typeInCell(QTableWidget* grid, const QString& text)
    {
        QTest::keyClick(grid, text.at(0).toLatin1());
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // the cell written, then the line
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // A note to store 02 written through its editor: Ins, the destination
    // and the nature, Enter into the items, "Sai&r".
    void newNote(TfrmListaTransferencia* list, const QStringList& codes = {})
    {
        QTest::keyClick(list->grListaNotas, Qt::Key_Insert);
        QPointer<TfrmTransferencia> note = list->editor;
        ASSERT_TRUE(note);
        ASSERT_TRUE(waitActive(note));
        formkeys::focusField(note->cbforn);
        QTest::keyClick(note->cbforn, Qt::Key_Down);
        formkeys::focusField(note->cbNatureza);
        QTest::keyClick(note->cbNatureza, Qt::Key_Down);
        QTest::keyClick(note->cbNatureza, Qt::Key_Return);
        // F3: the codes one unit each
        if (!codes.isEmpty()) {
            whenShown<TfrmLancarItemTransferencia>([codes](TfrmLancarItemTransferencia& entry) {
                for (const QString& code : codes) {
                    QTest::keyClicks(entry.edCodigo, code);
                    QTest::keyClick(entry.edCodigo, Qt::Key_Return);
                }
                QTest::keyClick(entry.edCodigo, Qt::Key_Escape);
            });
            QTest::keyClick(note->DBGrid0, Qt::Key_F3);
        }
        for (QPushButton* b : note->findChildren<QPushButton*>())
            if (b->text() == u"Sai&r"_s) {
                formkeys::focusField(b);
                QTest::keyClick(b, Qt::Key_Return);
            }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(note);
    }
    // A window's button by its caption.
    static QPushButton* button(QWidget* w, const QString& caption)
    {
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == caption)
                return b;
        return nullptr;
    }
    // The text of a window's status bar.
    static QString status(const QWidget* w)
    {
        const auto* bar = w->findChild<QStatusBar*>();
        const auto* panel = bar ? bar->findChild<QLabel*>(u"panel0"_s) : nullptr;
        return panel ? panel->text() : u"(no status bar)"_s;
    }
    Money line(const QString& column)
    {
        return Money::fromDb(value(u"SELECT "_s + column + u" FROM Iteven WHERE Status = 2 AND Codprd = '789100'"_s));
    }
};

// Ins on the list opens a new note beside the list, which stays usable; the
// note's destination and nature chosen, Enter from the nature enters the
// item grid and saves the header; F3 enters a product by its code; QTD and
// FRETE are typed in their cells (a quantity above the origin's stock
// refused and given back), F2 asks nothing, F5 finds a line by its item;
// leaving by "Sai&r" refreshes the list on the note.
TEST_F(StockOperationScreens, TheTransferNoteOpensBesideItsListAndTakesQuantityAndFreightInItsGrid)
{
    TfrmListaTransferencia* list = openTransfers();
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitActive(list));
    bool modal = false;
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<TfrmTransferencia*>(QApplication::activeModalWidget())) {
            modal = true;
            d->reject();
        }
    });
    QTest::keyClick(list->grListaNotas, Qt::Key_Insert);
    QCoreApplication::processEvents();
    ASSERT_FALSE(modal) << "the note blocks its list";
    QPointer<TfrmTransferencia> note = list->editor;
    ASSERT_TRUE(note);
    ASSERT_TRUE(note->isVisible());
    ASSERT_TRUE(waitActive(note));
    // the list answers its keys while the note is open
    EXPECT_TRUE(list->isEnabled());

    // Enter walks the head: the issue day (where a new note starts), the
    // destination, the exit day, the carrier, the nature
    ASSERT_EQ(QApplication::focusWidget(), note->edDtaent);
    const auto enter = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };
    enter();
    ASSERT_EQ(QApplication::focusWidget(), note->cbforn);
    QTest::keyClick(note->cbforn, Qt::Key_Down);
    ASSERT_EQ(note->cbforn->currentData().toString(), u"0002"_s);
    enter();
    ASSERT_EQ(QApplication::focusWidget(), note->edDtanfi);
    enter();
    ASSERT_EQ(QApplication::focusWidget(), note->cbTransportador);
    enter();
    ASSERT_EQ(QApplication::focusWidget(), note->cbNatureza);
    QTest::keyClick(note->cbNatureza, Qt::Key_Down);
    ASSERT_EQ(note->cbNatureza->currentData().toString(), u"5152"_s);
    responder->clear();
    QTest::keyClick(note->cbNatureza, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), note->DBGrid0);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven WHERE Status = 2"_s).toInt(), 1) << "the header is saved as the grid is entered";
    EXPECT_EQ(responder->texts().join(u" | "_s).toStdString(), "");

    // one 789100 by its code
    QTimer::singleShot(0, [&] {
        if (auto* entry = qobject_cast<TfrmLancarItemTransferencia*>(QApplication::activeModalWidget())) {
            QTest::keyClicks(entry->edCodigo, u"789100"_s);
            QTest::keyClick(entry->edCodigo, Qt::Key_Return);
            QTest::keyClick(entry->edCodigo, Qt::Key_Escape);
        }
    });
    QTest::keyClick(note->DBGrid0, Qt::Key_F3);
    QCoreApplication::processEvents();
    ASSERT_EQ(note->DBGrid0->rowCount(), 1);
    ASSERT_EQ(line(u"Qtdped"_s), Money::fromUnits(1));

    // QTD typed in its cell
    note->DBGrid0->setFocus();
    QTest::keyClick(note->DBGrid0, Qt::Key_Home);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(note->DBGrid0, Qt::Key_Right);
    ASSERT_EQ(note->DBGrid0->currentColumn(), 4);
    responder->clear();
    ASSERT_TRUE(waitActive(note)) << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none")
        << " " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    ASSERT_EQ(QApplication::focusWidget(), note->DBGrid0);
    typeInCell(note->DBGrid0, u"3"_s);
    EXPECT_EQ(line(u"Qtdped"_s), Money::fromUnits(3));
    EXPECT_EQ(line(u"Quanti"_s), Money::fromUnits(3));
    EXPECT_EQ(line(u"PrecoTotal"_s), Money::fromUnits(15));
    EXPECT_EQ(note->DBGrid0->item(0, 4)->text(), u"3"_s);
    EXPECT_EQ(responder->texts().join(u" | "_s).toStdString(), "");

    // above the origin's 10: refused, the 3 stays
    responder->clear();
    note->DBGrid0->setFocus();
    note->DBGrid0->setCurrentCell(0, 4);
    typeInCell(note->DBGrid0, u"11"_s);
    EXPECT_EQ(responder->lastText(), u"Quantidade Solicitada Acima do Disponível para Este item, que é de: 10 UN"_s);
    EXPECT_EQ(line(u"Qtdped"_s), Money::fromUnits(3));
    EXPECT_EQ(note->DBGrid0->item(0, 4)->text(), u"3"_s);

    // FRETE typed in its cell: the line's total at cost plus it
    responder->clear();
    note->DBGrid0->setFocus();
    note->DBGrid0->setCurrentCell(0, 9);
    typeInCell(note->DBGrid0, u"2,00"_s);
    EXPECT_EQ(line(u"FreteItem"_s), Money::fromUnits(2));
    EXPECT_EQ(line(u"PrecoTotal"_s), Money::fromUnits(17));
    EXPECT_EQ(responder->texts().join(u" | "_s).toStdString(), "");

    // F2 is no key of the grid; F5 finds the line by its item
    note->DBGrid0->setFocus();
    QTest::keyClick(note->DBGrid0, Qt::Key_F2);
    EXPECT_EQ(responder->texts().join(u" | "_s).toStdString(), "");
    if (QApplication::focusWidget() != note->DBGrid0)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    note->DBGrid0->setFocus();
    QTest::keyClick(note->DBGrid0, Qt::Key_F5);
    auto* item = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(item) << "F5 opens no search";
    EXPECT_EQ(item->objectName(), u"edItem"_s);
    QTest::keyClicks(item, u"1"_s);
    QTest::keyClick(item, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), note->DBGrid0);
    EXPECT_EQ(note->DBGrid0->currentRow(), 0);

    // "Sai&r": the list shows the note
    ASSERT_TRUE(waitActive(note));
    QPushButton* leave = nullptr;
    for (QPushButton* b : note->findChildren<QPushButton*>())
        if (b->text() == u"Sai&r"_s)
            leave = b;
    ASSERT_TRUE(leave);
    formkeys::focusField(leave);
    QTest::keyClick(leave, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(note);
    ASSERT_EQ(list->grListaNotas->rowCount(), 1);
    EXPECT_EQ(list->grListaNotas->item(0, 7)->text(), u"3"_s);
}


// A new note's nature is wanted before the cursor leaves it: Enter from an
// empty nature says so once and stays, nothing is written.
TEST_F(StockOperationScreens, TheTransferNoteWantsItsNatureBeforeItsItems)
{
    TfrmListaTransferencia* list = openTransfers();
    ASSERT_TRUE(list);
    QTest::keyClick(list->grListaNotas, Qt::Key_Insert);
    QPointer<TfrmTransferencia> note = list->editor;
    ASSERT_TRUE(note);
    ASSERT_TRUE(waitActive(note));
    formkeys::focusField(note->cbforn);
    QTest::keyClick(note->cbforn, Qt::Key_Down);
    formkeys::focusField(note->cbNatureza);
    responder->clear();
    QTest::keyClick(note->cbNatureza, Qt::Key_Return);
    EXPECT_EQ(responder->texts().join(u" | "_s).toStdString(), "VOCÊ PRECISA INFORMAR A NATUREZA DA OPERAÇÃO!!!");
    EXPECT_EQ(QApplication::focusWidget(), note->cbNatureza);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven"_s).toInt(), 0);
    note->close();
}

// The list, its note, its search, its filter and its delivery date show
// the database they work on in their status bars.
TEST_F(StockOperationScreens, EveryTransferWindowShowsItsDatabase)
{
    TfrmListaTransferencia* list = openTransfers();
    ASSERT_TRUE(list);
    newNote(list);
    ASSERT_EQ(list->grListaNotas->rowCount(), 1);
    const QString database = nucleoui::DatabaseStatusText(nucleo());
    ASSERT_FALSE(database.isEmpty());
    QStringList shown{u"list: "_s + status(list)};
    QTest::keyClick(list->grListaNotas, Qt::Key_F2);
    ASSERT_TRUE(list->editor);
    shown << u"note: "_s + status(list->editor);
    list->editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto& [key, name] : {std::pair{Qt::Key_F5, u"search"_s}, std::pair{Qt::Key_F6, u"filter"_s},
                                    std::pair{Qt::Key_F12, u"delivery"_s}}) {
        QTimer::singleShot(0, [&, name] {
            if (QWidget* d = QApplication::activeModalWidget()) {
                shown << name + u": "_s + status(d);
                d->close();
            }
        });
        list->grListaNotas->setFocus();
        QTest::keyClick(list->grListaNotas, key);
        QCoreApplication::processEvents();
    }
    QStringList expected;
    for (const char* w : {"list", "note", "search", "filter", "delivery"})
        expected << QString::fromLatin1(w) + u": "_s + database;
    EXPECT_EQ(shown.join(u"\n"_s).toStdString(), expected.join(u"\n"_s).toStdString());
}

// The counting screen's F5 from a new inventory based on a confirmed one:
// the catalogue searched behind the wait window, a product that is not
// the first added by Enter, at once on the counting screen behind, in
// either count mode with the base inventory chosen there and its
// difference in it.
TEST_F(StockOperationScreens, TheProductFilterAddsProductsWithTheChosenBaseInventory)
{
    TfrmListaInventario* list = openInventories();
    ASSERT_TRUE(list);
    // the base: 789100 counted 2 and 789200 counted 1 of their 10, confirmed
    countNewInventory(list, {u"789100"_s, u"789100"_s, u"789200"_s});
    ASSERT_EQ(list->dbgrdListaInventarios->rowCount(), 1);
    responder->yes().yes();
    QTest::keyClick(list->dbgrdListaInventarios, Qt::Key_F4);
    ASSERT_EQ(Money::fromDb(value(u"SELECT Atual FROM Estoq WHERE Codloj = '01' AND Codprd = '789100'"_s)), Money::fromUnits(2));

    struct Added {
        QString code, base;
        Money counted, previous;
        int linesBehind = -1;
    };
    QList<Added> added;
    QStringList waits, problems;
    whenShown<TfrmContaProdutos>([&](TfrmContaProdutos& screen) {
        if (screen.edInventario->text() != u"00000002"_s)
            problems << u"the inventory is "_s + screen.edInventario->text();
        formkeys::focusField(screen.cbInvAnterior);
        QTest::keyClick(screen.cbInvAnterior, Qt::Key_Down);
        if (screen.cbInvAnterior->currentData().toString() != u"00000001"_s)
            problems << u"no base inventory to choose"_s;
        formkeys::focusField(screen.edCodigo);
        whenShown<TfrmFiltroInventario>([&](TfrmFiltroInventario& filter) {
            QTest::keyClicks(filter.txtLinha, u"camisa"_s);
            // Enter walks the seven texts to the boxes; Enter on a box searches
            for (int i = 0; i < 7 && QApplication::focusWidget(); ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            if (QApplication::focusWidget() != filter.cbNegativos)
                problems << u"Enter did not reach \"Somente Negativos\""_s;
            responder->clear();
            QTest::keyClick(filter.cbNegativos, Qt::Key_Return);
            waits = responder->waitTexts();
            if (filter.DBGrid1->rowCount() != 2 || QApplication::focusWidget() != filter.DBGrid1) {
                problems << u"the search listed "_s + QString::number(filter.DBGrid1->rowCount());
                filter.reject();
                return;
            }
            // the second row in count mode 0, the first in count mode 1
            for (const auto& [row, mode] : {std::pair{1, 0}, std::pair{0, 1}}) {
                writeConfig(mode == 1 ? u"[Marlune]\ntpContagemBalanco=1\n"_s : QString());
                filter.DBGrid1->setCurrentCell(row, 0);
                const QString code = filter.DBGrid1->item(row, 0)->text();
                responder->yes();
                QTest::keyClick(filter.DBGrid1, Qt::Key_Return);
                const auto r = db::fetchOne(db(), u"SELECT idInvAnterior, qtd, QtdDifAnterior FROM tbInventario02 WHERE C_INV = '00000002' "
                                                  "AND Codprd = ?"_s,
                                            {code});
                added << Added{code, r ? r->value(0).toString() : QString(), r ? Money::fromDb(r->value(1)) : Money(),
                               r ? Money::fromDb(r->value(2)) : Money(), screen.grdInv->rowCount()};
            }
            QTest::keyClick(filter.DBGrid1, Qt::Key_Escape);
        });
        QTest::keyClick(screen.edCodigo, Qt::Key_F5);
        QTest::keyClick(screen.edCodigo, Qt::Key_Escape);
    });
    QTest::keyClick(list->dbgrdListaInventarios, Qt::Key_Insert);
    EXPECT_EQ(problems.join(u" | "_s).toStdString(), "");
    EXPECT_FALSE(waits.isEmpty()) << "the catalogue is searched without the wait window";
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(added[0].code, u"789200"_s);
    EXPECT_EQ(added[0].base, u"00000001"_s);
    EXPECT_EQ(added[0].counted, Money());
    EXPECT_EQ(added[0].previous, Money::fromUnits(-9));
    EXPECT_EQ(added[0].linesBehind, 1);
    EXPECT_EQ(added[1].code, u"789100"_s);
    EXPECT_EQ(added[1].base, u"00000001"_s);
    EXPECT_EQ(added[1].counted, Money::fromUnits(2));
    EXPECT_EQ(added[1].previous, Money::fromUnits(-8));
    EXPECT_EQ(added[1].linesBehind, 2);
}

// What the transfer screens print and export, by their keys: the summary
// note prints both prices (totals at cost) from the list's F7 and from the
// editor's "&Imprimir"; the list as a spreadsheet (F3) goes to the folder
// chosen and is opened.
TEST_F(StockOperationScreens, TheTransferSummaryShowsBothPricesAndTheSheetsOpen)
{
    TfrmListaTransferencia* list = openTransfers();
    ASSERT_TRUE(list);
    newNote(list, {u"789100"_s, u"789200"_s});
    ASSERT_EQ(list->grListaNotas->rowCount(), 1);
    QStringList names, pdfs;
    int kind = 3;
    const auto previousShower = pickers::shower();
    const auto restore = qScopeGuard([&] {
        pickers::shower() = previousShower;
        purchaseui::NoteSheetHooks::instance() = {};
    });
    pickers::shower() = [&](QDialog& d) {
        names << d.objectName();
        if (d.objectName() == u"TfrmSetupPrint"_s)
            PrintChoice::instance().kind = kind;
        if (auto* preview = qobject_cast<reportui::ReportPreview*>(&d)) {
            const QString file = QDir(folder()).filePath(QString::number(pdfs.size()) + u".pdf"_s);
            report::writePdf(preview->document(), file, 300);
            pdfs << reporttest::pdfText(file);
        }
    };
    // the list's F7, its first item
    list->grListaNotas->setFocus();
    QTest::keyClick(list->grListaNotas, Qt::Key_F7);
    ASSERT_TRUE(list->MenuF7->isVisible());
    QTest::keyClick(list->MenuF7, Qt::Key_Down);
    QTest::keyClick(list->MenuF7, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(pdfs.size(), 1) << names.join(u" "_s).toStdString();
    EXPECT_TRUE(pdfs[0].contains(u"CAMISA"_s));
    EXPECT_TRUE(pdfs[0].contains(u"Custo"_s));
    EXPECT_TRUE(pdfs[0].contains(u"Venda"_s)) << "the summary leaves out the sale price";
    // the editor's "&Imprimir", "Nota Resumida", on a page printer
    QTest::keyClick(list->grListaNotas, Qt::Key_F2);
    QPointer<TfrmTransferencia> note = list->editor;
    ASSERT_TRUE(note);
    QPushButton* print = button(note, u"&Imprimir"_s);
    ASSERT_TRUE(print);
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        }
    });
    formkeys::focusField(print);
    QTest::keyClick(print, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(pdfs.size(), 2) << names.join(u" "_s).toStdString();
    EXPECT_TRUE(pdfs[1].contains(u"Venda"_s)) << "the summary leaves out the sale price";
    note->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // F3 as a spreadsheet: into the folder chosen, then opened
    QStringList opened;
    purchaseui::NoteSheetHooks::instance() = {[this](QWidget*) { return folder(); }, [&](const QString& path) { opened << path; }};
    kind = 2;
    list->grListaNotas->setFocus();
    QTest::keyClick(list->grListaNotas, Qt::Key_F3);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QFileInfo(opened[0]).fileName(), u"TRANSFERENCIAS.XLSX"_s);
    EXPECT_TRUE(QFileInfo::exists(opened[0]));
}

// The editor's three price items on a dot-matrix printer with the 80-column
// setting write the one text document of the note (a reprint, its number,
// origin and destination by their trade names, the items' cost) and send
// it to the text printer, never over a file already there.
TEST_F(StockOperationScreens, TheTransferEditorsPriceItemsWriteOneTextDocumentForTheTextPrinter)
{
    setParameter(u"checkoutColuna"_s, 1);
    TfrmListaTransferencia* list = openTransfers();
    ASSERT_TRUE(list);
    newNote(list, {u"789100"_s, u"789200"_s});
    ASSERT_EQ(list->grListaNotas->rowCount(), 1);
    const QString number = value(u"SELECT Numnfi FROM Notven WHERE Status = 2"_s).toString();
    const QString printer = QDir(folder()).filePath(u"texto.prn"_s);
    textprint::Settings& settings = textprint::Settings::instance();
    const textprint::Settings savedSettings = settings;
    const PrintChoice savedChoice = PrintChoice::instance();
    settings.printerPath = u"file:"_s + printer;
    QStringList names;
    const auto previousShower = pickers::shower();
    const auto restore = qScopeGuard([&] {
        pickers::shower() = previousShower;
        settings = savedSettings;
        PrintChoice::instance() = savedChoice;
    });
    pickers::shower() = [&](QDialog& d) {
        names << d.objectName();
        if (d.objectName() == u"TfrmSetupPrint"_s)
            PrintChoice::instance() = PrintChoice{1, 1};
    };
    QTest::keyClick(list->grListaNotas, Qt::Key_F2);
    QPointer<TfrmTransferencia> note = list->editor;
    ASSERT_TRUE(note);
    QPushButton* print = button(note, u"&Imprimir"_s);
    ASSERT_TRUE(print);
    const QString file = textprint::DocumentPath(textprint::Folder::Temp, u"Transf.txt"_s);
    QList<QByteArray> written;
    // "Nota Somente Preço de Custo", "Nota Somente com Preço de Venda", "Nota com Preço de Custo e Venda"
    for (int downs = 2; downs <= 4; ++downs) {
        SCOPED_TRACE(downs);
        QFile::remove(file);
        names.clear();
        QTimer::singleShot(0, [downs] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (int i = 0; i < downs; ++i)
                    QTest::keyClick(menu, Qt::Key_Down);
                QTest::keyClick(menu, Qt::Key_Return);
            }
        });
        formkeys::focusField(print);
        QTest::keyClick(print, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(names, QStringList{u"TfrmSetupPrint"_s});
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        written << f.readAll();
    }
    ASSERT_EQ(written.size(), 3);
    EXPECT_EQ(written[1], written[0]);
    EXPECT_EQ(written[2], written[0]);
    const QString text = QString::fromLatin1(written[0]);
    EXPECT_TRUE(text.contains(u"TRANSF.  : "_s + number + u"/"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"ORIGEM  : 0001 - LOJA 0001"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"DESTINO : 0002 - LOJA 0002"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"NAO E DOCUMENTO FISCAL"_s));
    EXPECT_TRUE(text.contains(u"ITENS: 2"_s)) << text.toStdString();
    // the first copy reached the printer; the later ones found it there
    QFile sent(printer);
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
    EXPECT_EQ(sent.readAll(), written[0]);
    note->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// DEL on the transfers list takes its right first, and a confirmed note's
// cancellation its own too; a column's title orders the list (red, the
// previous one blue), on a row that is not the first.
TEST_F(StockOperationScreens, TheTransfersListDeletesByItsRightsAndSortsByItsTitles)
{
    profile(u"010"_s, {u"WJXListaTransferenciaAcessar"_s, u"WJXListaTransferenciaInserir"_s, u"WJXListaTransferenciaConfirmar"_s,
                       u"WJXListaTransferenciaCancelar"_s});
    logIn(u"010"_s);
    m_menu->refreshAvailability();
    TfrmListaTransferencia* list = openTransfers();
    ASSERT_TRUE(list);
    newNote(list, {u"789100"_s});
    responder->yes();
    list->grListaNotas->setFocus();
    QTest::keyClick(list->grListaNotas, Qt::Key_F4);
    newNote(list);
    ASSERT_EQ(list->grListaNotas->rowCount(), 2);
    ASSERT_EQ(list->grListaNotas->item(0, 10)->text(), u"CONF."_s);
    const QString blocked = u"\r\n\r\nOPERAÇÃO BLOQUEADA!!!\r\nVOCÊ NÃO POSSUI AUTORIZAÇÃO PARA REALIZAR A OPERAÇÃO SOLICITADA."_s;
    for (int row : {1, 0}) {
        SCOPED_TRACE(row);
        responder->clear();
        list->grListaNotas->setCurrentCell(row, 0);
        QTest::keyClick(list->grListaNotas, Qt::Key_Delete);
        EXPECT_EQ(responder->lastText(), u"EXCLUSÃO (DEL)"_s + blocked);
    }
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven WHERE Status = 2 AND COALESCE(Cancelado, 0) = 0"_s).toInt(), 2);
    // with the right to delete, the confirmed note is cancelled after its two questions
    sql(u"UPDATE tbPerfilUsuarios SET WJXListaTransferenciaExcluir = 1 WHERE CodPerfil = '010'"_s);
    responder->clear();
    responder->yes().yes();
    list->grListaNotas->setCurrentCell(0, 0);
    QTest::keyClick(list->grListaNotas, Qt::Key_Delete);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven WHERE Status = 2 AND Cancelado = 1"_s).toInt(), 1)
        << responder->texts().join(u" | "_s).toStdString();

    // the number's title orders the list: red, the day's (the opening order) blue
    QHeaderView* head = list->grListaNotas->horizontalHeader();
    QTest::mouseClick(head->viewport(), Qt::LeftButton, {}, QPoint(head->sectionViewportPosition(0) + 5, head->height() / 2));
    EXPECT_EQ(list->grListaNotas->horizontalHeaderItem(0)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(list->grListaNotas->horizontalHeaderItem(1)->foreground().color(), QColor(Qt::blue));
}

// F6's filter: a period box left (by Tab) with a day that does not exist
// says so and keeps the cursor.
TEST_F(StockOperationScreens, TheTransferFilterRefusesADayThatDoesNotExistAsItIsLeft)
{
    TfrmListaTransferencia* list = openTransfers();
    ASSERT_TRUE(list);
    QStringList problems;
    whenShown<TfrmFiltroTransferencia>([&](TfrmFiltroTransferencia& f) {
        formkeys::focusField(f.edDataI);
        f.edDataI->selectAll();
        QTest::keyClicks(f.edDataI, u"31022027"_s);
        responder->clear();
        QTest::keyClick(f.edDataI, Qt::Key_Tab);
        if (responder->texts() != QStringList{u"Data Inválida!!!"_s})
            problems << u"told: "_s + responder->texts().join(u" | "_s);
        if (QApplication::focusWidget() != f.edDataI)
            problems << u"the cursor left the day"_s;
        f.reject();
    });
    list->grListaNotas->setFocus();
    QTest::keyClick(list->grListaNotas, Qt::Key_F6);
    EXPECT_EQ(problems.join(u"\n"_s).toStdString(), "");
}

// The transfers' and the inventories' searches (F5): Enter in "Data" with
// a day that does not exist says "Data Inválida !!!" and stays, the text
// selected; with a day it moves on.
TEST_F(StockOperationScreens, TheSearchesRefuseADayThatDoesNotExistByEnter)
{
    TfrmListaTransferencia* transfers = openTransfers();
    ASSERT_TRUE(transfers);
    TfrmListaInventario* inventories = openInventories();
    ASSERT_TRUE(inventories);
    const auto drive = [this](QLineEdit* day, QStringList& problems) {
        formkeys::focusField(day);
        day->selectAll();
        QTest::keyClicks(day, u"31022027"_s);
        responder->clear();
        QTest::keyClick(day, Qt::Key_Return);
        if (responder->texts() != QStringList{u"Data Inválida !!!"_s})
            problems << u"told: "_s + responder->texts().join(u" | "_s);
        if (QApplication::focusWidget() != day || day->selectedText().isEmpty())
            problems << u"the day not kept selected"_s;
        day->selectAll();
        QTest::keyClicks(day, u"05012027"_s);
        responder->clear();
        QTest::keyClick(day, Qt::Key_Return);
        if (QApplication::focusWidget() == day || !responder->texts().isEmpty())
            problems << u"a day stays: "_s + responder->texts().join(u" | "_s);
    };
    QStringList problems;
    whenShown<QDialog>([&](QDialog& search) {
        if (search.objectName() == u"TfrmPesquisaTransferencia"_s) {
            const QList<QLineEdit*> boxes = search.findChildren<QLineEdit*>();
            if (boxes.size() >= 2)
                drive(boxes.at(1), problems);
        } else {
            problems << u"opened "_s + search.objectName();
        }
        search.reject();
    });
    transfers->grListaNotas->setFocus();
    QTest::keyClick(transfers->grListaNotas, Qt::Key_F5);
    whenShown<TfrmPesquisaInventarios>([&](TfrmPesquisaInventarios& search) {
        drive(search.edData, problems);
        search.reject();
    });
    inventories->dbgrdListaInventarios->setFocus();
    QTest::keyClick(inventories->dbgrdListaInventarios, Qt::Key_F5);
    EXPECT_EQ(problems.join(u"\n"_s).toStdString(), "");
}

// The counting screen's "Cont." typed in: Enter writes it and the cursor
// stays in the grid; Down writes it and goes back to the code field.
TEST_F(StockOperationScreens, TheCountingScreenTakesATypedCountByEnterAndByDown)
{
    TfrmListaInventario* list = openInventories();
    ASSERT_TRUE(list);
    QStringList problems;
    const auto counted = [this](const char* code) {
        return Money::fromDb(value(u"SELECT qtd FROM tbInventario02 WHERE Codprd = ?"_s, {QString::fromLatin1(code)}));
    };
    whenShown<TfrmContaProdutos>([&](TfrmContaProdutos& screen) {
        const auto closing = qScopeGuard([&] { screen.reject(); });
        for (const char* code : {"789100", "789200"}) {
            QTest::keyClicks(screen.edCodigo, QString::fromLatin1(code));
            QTest::keyClick(screen.edCodigo, Qt::Key_Return);
        }
        if (screen.grdInv->rowCount() != 2) {
            problems << u"lines: "_s + QString::number(screen.grdInv->rowCount());
            return;
        }
        const QString first = screen.grdInv->item(0, 0)->text();
        screen.grdInv->setFocus();
        screen.grdInv->setCurrentCell(0, 3);
        typeInCell(screen.grdInv, u"7"_s);
        if (counted(first.toLatin1().constData()) != Money::fromUnits(7))
            problems << u"Enter did not write the count"_s;
        if (QApplication::focusWidget() != screen.grdInv)
            problems << u"Enter left the grid for "_s + (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : u"none"_s);
        screen.grdInv->setFocus();
        screen.grdInv->setCurrentCell(0, 3);
        QTest::keyClick(screen.grdInv, '4');
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        if (counted(first.toLatin1().constData()) != Money::fromUnits(4))
            problems << u"Down did not write the count"_s;
        if (QApplication::focusWidget() != screen.edCodigo)
            problems << u"Down did not go back to the code"_s;
    });
    QTest::keyClick(list->dbgrdListaInventarios, Qt::Key_Insert);
    EXPECT_EQ(problems.join(u"\n"_s).toStdString(), "");
}

// The inventory list from the Estoque menu as the staff meet it: it opens
// every time in number order with the first title red, whatever order it
// was left in; "Conf." marks each state; F2 and F5 open their windows
// behind the wait window.
TEST_F(StockOperationScreens, TheInventoryListOpensInNumberOrderAndMarksEachState)
{
    // two inventories counted on the counting screen: 00000001 with two
    // lines, 00000002 with one
    TfrmListaInventario* list = openInventories();
    ASSERT_TRUE(list);
    setParameter(u"WJXInventarioPermiteAbrirQuorvelInventario"_s, u"1"_s);
    countNewInventory(list, {u"789100"_s, u"789200"_s});
    countNewInventory(list, {u"789100"_s});
    QTableWidget* g = list->dbgrdListaInventarios;
    const auto numbers = [](QTableWidget* grid) {
        QStringList n;
        for (int r = 0; r < grid->rowCount(); ++r)
            n << grid->item(r, 0)->text();
        return n;
    };
    ASSERT_EQ(numbers(g), (QStringList{u"00000001"_s, u"00000002"_s}));
    EXPECT_EQ(list->lblFiltro->text(), u"F6 - Filtro (Ativado)"_s);
    // by "Itens", then Esc
    QTest::mouseClick(g->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(g->horizontalHeader()->sectionViewportPosition(3) + 5, 5));
    EXPECT_EQ(numbers(g), (QStringList{u"00000002"_s, u"00000001"_s}));
    QPointer<TfrmListaInventario> closing = list;
    QTest::keyClick(g, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!closing || !closing->isVisible());

    // opened again: in number order, the first title red and "Itens" not
    list = openInventories();
    ASSERT_TRUE(list);
    g = list->dbgrdListaInventarios;
    EXPECT_EQ(numbers(g), (QStringList{u"00000001"_s, u"00000002"_s}));
    EXPECT_EQ(g->horizontalHeaderItem(0)->foreground().color(), QColor(Qt::red));
    EXPECT_NE(g->horizontalHeaderItem(3)->foreground().color(), QColor(Qt::red));

    // the second confirmed: each state has its own mark
    g->setCurrentCell(1, 0);
    responder->yes().yes();
    QTest::keyClick(g, Qt::Key_F4);
    inventory::ListState& state = inventory::ListState::instance();
    state.confirmed = true;
    list->RefreshList();
    ASSERT_EQ(g->rowCount(), 2);
    const QString open = g->item(0, 8)->text(), confirmed = g->item(1, 8)->text();
    EXPECT_FALSE(open.isEmpty()) << "an open inventory shows no mark";
    EXPECT_FALSE(confirmed.isEmpty());
    EXPECT_NE(open, confirmed);

    // F2 and F5 behind the wait window
    QStringList waits;
    g->setCurrentCell(0, 0);
    responder->clear();
    bool locked = false;
    QString opened;
    whenShown<TfrmContaProdutos>([&](TfrmContaProdutos& screen) {
        waits = responder->waitTexts();
        if (responder->waitVisible())
            waits << u"(still shown)"_s;
        // the row's company and number, neither to be changed
        locked = !screen.cbEmpresas->isEnabled() && !screen.edInventario->isEnabled();
        opened = screen.cbEmpresas->currentData().toString() + u" "_s + screen.edInventario->text();
        screen.reject();
    });
    QTest::keyClick(g, Qt::Key_F2);
    EXPECT_EQ(waits, (QStringList{u"Aguarde..."_s}));
    EXPECT_EQ(opened, u"0001 00000001"_s);
    EXPECT_TRUE(locked);
    responder->clear();
    waits.clear();
    whenShown<TfrmPesquisaInventarios>([&](TfrmPesquisaInventarios& search) {
        waits = responder->waitTexts();
        if (responder->waitVisible())
            waits << u"(still shown)"_s;
        search.reject();
    });
    QTest::keyClick(g, Qt::Key_F5);
    EXPECT_EQ(waits, (QStringList{u"Aguarde..."_s}));
}

// The inventory list's F6 and F5 by keys: the filter's boxes ticked off by
// Space and "&OK" pressed by Enter shows every inventory with the filter
// off; the search, Enter walked to "Empresa", lists by the company's name
// and Enter on its row narrows the list to that inventory's day.
TEST_F(StockOperationScreens, TheInventoryListsFilterAndSearchGoByKeys)
{
    TfrmListaInventario* list = openInventories();
    ASSERT_TRUE(list);
    countNewInventory(list, {u"789100"_s});
    QTableWidget* g = list->dbgrdListaInventarios;
    ASSERT_EQ(g->rowCount(), 1);
    g->setCurrentCell(0, 0);
    responder->yes().yes();
    QTest::keyClick(g, Qt::Key_F4);
    EXPECT_EQ(g->rowCount(), 0);   // pending ones only

    QStringList problems;
    whenShown<TfrmFiltroListaInventarios>([&](TfrmFiltroListaInventarios& filter) {
        for (QCheckBox* box : {filter.ckbCriacao, filter.cbEmpresa, filter.ckbPendente}) {
            formkeys::focusField(box);
            QTest::keyClick(box, Qt::Key_Space);
            if (box->isChecked())
                problems << box->text() + u" still ticked"_s;
        }
        QPushButton* ok = filter.findChild<QPushButton*>(u"btnOK"_s);
        formkeys::focusField(ok);
        QTest::keyClick(ok, Qt::Key_Return);
        if (filter.isVisible()) {
            problems << u"\"&OK\" did not close the filter"_s;
            filter.reject();
        }
    });
    QTest::keyClick(g, Qt::Key_F6);
    EXPECT_EQ(problems.join(u" | "_s).toStdString(), "");
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(list->lblFiltro->text(), u"F6 - Filtro (Desativado)"_s);

    whenShown<TfrmPesquisaInventarios>([&](TfrmPesquisaInventarios& search) {
        QTest::keyClicks(search.edtInventario, u"1"_s);
        QTest::keyClick(search.edtInventario, Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);   // "Data" empty
        if (QApplication::focusWidget() != search.edEmpresa)
            problems << u"Enter did not reach \"Empresa\""_s;
        QTest::keyClicks(search.edEmpresa, u"0001"_s);
        QTest::keyClick(search.edEmpresa, Qt::Key_Return);
        if (search.grid->rowCount() != 1) {
            problems << u"the search listed "_s + QString::number(search.grid->rowCount());
            search.reject();
            return;
        }
        if (search.lblTotal->text() != u"Registros Encontrados: 1 - Total Itens: 1,00"_s)
            problems << search.lblTotal->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (search.isVisible()) {
            problems << u"Enter on the row did not choose it"_s;
            search.reject();
        }
    });
    QTest::keyClick(g, Qt::Key_F5);
    EXPECT_EQ(problems.join(u" | "_s).toStdString(), "");
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->item(0, 0)->text(), u"00000001"_s);
    EXPECT_EQ(g->item(0, 2)->text(), nucleo().GetServerDate().toString(u"dd/MM/yyyy"_s));
}

// F8 on the inventory list: the name chosen in "Salvar Contagem do
// Inventário" gets ".txt" and holds one line a counted unit.
TEST_F(StockOperationScreens, TheInventoryListsF8WritesTheCountFile)
{
    TfrmListaInventario* list = openInventories();
    ASSERT_TRUE(list);
    countNewInventory(list, {u"789100"_s, u"789200"_s, u"789100"_s});
    ASSERT_EQ(list->dbgrdListaInventarios->rowCount(), 1);
    QTemporaryDir folder;
    list->chooseCountFile = [&] { return folder.filePath(u"CONTAGEM"_s); };
    list->dbgrdListaInventarios->setCurrentCell(0, 0);
    QTest::keyClick(list->dbgrdListaInventarios, Qt::Key_F8);
    EXPECT_EQ(responder->lastText(), u"ARQUIVO GERADO COM SUCESSO!"_s);
    QFile file(folder.filePath(u"CONTAGEM.txt"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromLatin1(file.readAll()).split(QRegularExpression(u"\r?\n"_s), Qt::SkipEmptyParts);
    lines.sort();
    EXPECT_EQ(lines, (QStringList{u"789100"_s, u"789100"_s, u"789200"_s}));
}

// Confirmation and reversal from the inventory list's F4 and F10, with
// justifications required: a divergent line without observation blocks
// F4; F10 on an open inventory is refused; an observation typed and then
// emptied lets F4 post the difference, and F10 takes it back.
TEST_F(StockOperationScreens, TheInventoryListConfirmsAndReversesByItsKeys)
{
    setParameter(u"WJXInventarioExigeJustificativaparaDivergente"_s, 1);
    const auto stock = [this] {
        return Money::fromDb(value(u"SELECT Atual FROM Estoq WHERE Codloj = '01' AND Codprd = '789100'"_s));
    };
    TfrmListaInventario* list = openInventories();
    ASSERT_TRUE(list);
    // 789100 counted 1 of its 10
    countNewInventory(list, {u"789100"_s});
    QTableWidget* g = list->dbgrdListaInventarios;
    ASSERT_EQ(g->rowCount(), 1);
    g->setCurrentCell(0, 0);
    responder->clear();
    QTest::keyClick(g, Qt::Key_F4);
    EXPECT_EQ(responder->texts(), QStringList{inventory::texts::Unjustified});
    EXPECT_EQ(stock(), Money::fromUnits(10));
    responder->clear();
    QTest::keyClick(g, Qt::Key_F10);
    EXPECT_EQ(responder->texts(), QStringList{inventory::texts::NotConfirmed});

    // an observation typed on the counting screen
    QString observation = u"(none)"_s;
    whenShown<TfrmContaProdutos>([&](TfrmContaProdutos& screen) {
        screen.grdInv->setFocus();
        screen.grdInv->setCurrentCell(0, 7);
        typeInCell(screen.grdInv, u"QUEBRA"_s);
        const QVariant v = value(u"SELECT Observacao FROM tbInventario02"_s);
        observation = v.isNull() ? u"(null)"_s : v.toString();
        screen.reject();
    });
    QTest::keyClick(g, Qt::Key_F2);
    EXPECT_EQ(observation, u"QUEBRA"_s);

    responder->clear();
    responder->yes().yes();
    QTest::keyClick(g, Qt::Key_F4);
    EXPECT_EQ(responder->lastText(), inventory::texts::Confirmed);
    EXPECT_EQ(stock(), Money::fromUnits(1));
    EXPECT_EQ(Money::fromDb(value(u"SELECT Quanti FROM tbMovEstoq WHERE Numdoc = '00000001'"_s)), Money::fromUnits(-9));
    EXPECT_EQ(g->rowCount(), 0);   // the list shows the open ones

    // F6 with "CONFIRMADOS" ticked, then F10
    whenShown<TfrmFiltroListaInventarios>([](TfrmFiltroListaInventarios& filter) {
        formkeys::focusField(filter.cbConfirmada);
        QTest::keyClick(filter.cbConfirmada, Qt::Key_Space);
        QPushButton* ok = filter.findChild<QPushButton*>(u"btnOK"_s);
        formkeys::focusField(ok);
        QTest::keyClick(ok, Qt::Key_Return);
    });
    QTest::keyClick(g, Qt::Key_F6);
    ASSERT_EQ(g->rowCount(), 1);
    g->setCurrentCell(0, 0);
    responder->clear();
    responder->yes().yes();
    QTest::keyClick(g, Qt::Key_F10);
    EXPECT_EQ(responder->lastText(), inventory::texts::Reversed);
    EXPECT_EQ(stock(), Money::fromUnits(10));
    EXPECT_EQ(value(u"SELECT Status FROM tbInventario01"_s).toInt(), 0);
}

// The transfers and inventory lists open with room for their rows (each
// opened alone took its layout's least height, one row).
TEST_F(StockOperationScreens, TheListsOpenWithRoomForTheirRows)
{
    TfrmListaInventario* inventories = openInventories();
    ASSERT_TRUE(inventories);
    TfrmListaTransferencia* transfers = openTransfers();
    ASSERT_TRUE(transfers);
    for (QTableWidget* grid : {inventories->dbgrdListaInventarios, transfers->grListaNotas}) {
        QCoreApplication::processEvents();
        const int rows = grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize();
        EXPECT_GE(rows, 10) << grid->window()->objectName().toStdString() << " " << grid->window()->width() << "x"
                            << grid->window()->height();
    }
}

// The Estoque menu's lists check their right first (the right's own box,
// then the menu's), and a second call brings the open list back.
TEST_F(StockOperationScreens, TheStockListsOpenByTheirRightOnceEach)
{
    profile(u"005"_s, {});
    logIn(u"005"_s);
    for (int screen : {1007, 1008}) {
        responder->clear();
        m_menu->menuAction(screen)->trigger();
        QCoreApplication::processEvents();
        EXPECT_FALSE(m_menu->dispatcher().singleList(screen)) << screen;
        EXPECT_EQ(responder->texts(), (QStringList{u"VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO !"_s,
                                                   u"VOCÊ NÃO POSSUI DIREITO DE ACESSO"_s}))
            << screen;
    }
    logIn(u"000"_s);
    TfrmListaInventario* list = openInventories();
    ASSERT_TRUE(list);
    list->showMinimized();
    EXPECT_EQ(openInventories(), list);
    EXPECT_FALSE(list->isMinimized());
}

// The two workbooks of an inventory open once written: F12 on the counting
// screen (its lines), F9 on the inventory list (the row's inventory).
TEST_F(StockOperationScreens, TheInventoryWorkbooksOpenOnceWritten)
{
    TfrmListaInventario* list = openInventories();
    ASSERT_TRUE(list);
    countNewInventory(list, {u"789100"_s});
    ASSERT_EQ(list->dbgrdListaInventarios->rowCount(), 1);
    QStringList opened;
    list->openFile = [&](const QString& path) {
        opened << QFileInfo(path).fileName();
        return QFileInfo::exists(path);
    };
    responder->clear();
    list->dbgrdListaInventarios->setCurrentCell(0, 0);
    QTest::keyClick(list->dbgrdListaInventarios, Qt::Key_F9);
    EXPECT_EQ(opened, QStringList{u"INVENTARIO_00000001.XLSX"_s});
    EXPECT_TRUE(responder->texts().filter(u"ARQUIVO GERADO"_s).isEmpty()) << responder->texts().join(u'|').toStdString();

    opened.clear();
    whenShown<TfrmContaProdutos>([&](TfrmContaProdutos& screen) {
        screen.openFile = [&](const QString& path) {
            opened << QFileInfo(path).fileName();
            return QFileInfo::exists(path);
        };
        QTest::keyClick(screen.grdInv, Qt::Key_F12);
        screen.openFile = [](const QString&) { return false; };   // nothing opens it: its place is told
        responder->clear();
        QTest::keyClick(screen.grdInv, Qt::Key_F12);
        if (!responder->lastText().startsWith(u"ARQUIVO GERADO COM SUCESSO!\r\n"_s))
            opened << u"no notice: "_s + responder->lastText();
        QTest::keyClick(screen.edCodigo, Qt::Key_Escape);
    });
    QTest::keyClick(list->dbgrdListaInventarios, Qt::Key_F2);
    EXPECT_EQ(opened, QStringList{u"INVENTARIO.XLSX"_s});
}

// F2 on a confirmed requisition of the requisitions list (menu screen 37)
// shows its lines in the note-lines window, named for its requisitioner.
TEST_F(StockOperationScreens, F2OnAConfirmedRequisitionShowsItsLines)
{
    insertRow(u"tbDistribuidor"_s, {{u"Codforn"_s, u"0009"_s}, {u"Razsoc"_s, u"OFICINA CENTRAL"_s}});
    const QDateTime today = QDate::currentDate().startOfDay();
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000031"_s}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, today}, {u"Status"_s, 7},
                            {u"Codcli"_s, u"0009"_s}, {u"Cupom"_s, 1}, {u"Cancelado"_s, 0}, {u"Vlrnfi"_s, Money::fromUnits(18).toDb()}});
    insertRow(u"Iteven"_s, {{u"Numnfi"_s, u"000031"_s}, {u"Codloj"_s, u"01"_s}, {u"DTASAI"_s, today}, {u"Status"_s, 7},
                            {u"ITENS"_s, Money::fromUnits(1).toDb()}, {u"Codprd"_s, u"789100"_s}, {u"DESPRD"_s, u"CAMISA A1 ACME"_s},
                            {u"Quanti"_s, Money::fromUnits(2).toDb()}, {u"PRCVEN"_s, Money::fromUnits(9).toDb()}});
    QAction* entry = m_menu->menuAction(37);
    ASSERT_TRUE(entry && entry->isEnabled());
    QString title;
    int rows = -1;
    whenShown<TfrmListaRequisicao>([&](TfrmListaRequisicao& list) {
        if (list.grid->rowCount() == 1) {
            const auto kept = pickers::shower();
            pickers::shower() = [&](QDialog& d) {
                if (auto* items = qobject_cast<TFrmItensdaNota*>(&d)) {
                    title = items->windowTitle();
                    rows = items->grdItens->rowCount();
                }
            };
            list.grid->setCurrentCell(0, 0);
            QTest::keyClick(list.grid, Qt::Key_F2);
            pickers::shower() = kept;
        }
        QTest::keyClick(list.grid, Qt::Key_Escape);
    });
    entry->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(rows, 1);
    EXPECT_TRUE(title.endsWith(u" - OFICINA CENTRAL"_s)) << title.toStdString();
}
