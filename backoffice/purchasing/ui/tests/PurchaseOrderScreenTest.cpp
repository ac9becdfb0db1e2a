// The purchase order screens: the editor's save on showing with its number,
// the discounts typed as percentages, a suggestion list writing its
// proposals, the list's rights and deletion, and the orders listing.

#include "backoffice/purchasing/ui/PurchaseOrderWindows.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "backoffice/general/ProgramValues.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "core/access/LoginSession.h"
#include "core/Db.h"
#include "schema/procedures/Procedures.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The event is sent directly to the widget and handled before the call returns, so a test can read
// the outcome on the next line. The target needs no focus and no shown window, which is why many
// tests here never call show(). Only the press is sent, without a release or modifiers. The event
// may live on the stack because sendEvent does not take ownership of it.
void key(QWidget* w, int k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}
Money units(qint64 n) { return Money::fromUnits(n); }
} // namespace

// Each test starts from one company, one brand, one group, one segment and product 000001. Orders
// and shortages name the company 0001, while stock and sales rows name store 01, so a new row must
// use the code that belongs to its table.
class PurchaseOrderScreens : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        schema::procedures::installCaller();
        login::session().profileCode = u"000"_s;
        insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA UM"_s}});
        // The order's supplier box and the name column of the orders list are fed from
        // tbDistribuidor. The Fornecedor row below, F1, is only the supplier that the brand refers
        // to, and the two codes are not interchangeable.
        insertRow(u"tbDistribuidor"_s, {{u"Codforn"_s, u"000001"_s}, {u"Razsoc"_s, u"ATACADO"_s}});
        insertRow(u"Fornecedor"_s, {{u"Codforn"_s, u"F1"_s}, {u"Razsoc"_s, u"FABRICA"_s}});
        insertRow(u"Marcas"_s, {{u"Codmar"_s, u"01"_s}, {u"Descri"_s, u"ACME"_s}, {u"Codforn"_s, u"F1"_s}});
        insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"01"_s}, {u"Desgrp"_s, u"SETOR"_s}});
        insertRow(u"Segmento"_s, {{u"Codseg"_s, u"01"_s}, {u"Nomseg"_s, u"DEPTO"_s}});
        // Stock zero and cost 10,00 are relied on by the tests: the zero-stock list proposes this
        // product, and the order totals are worked out from that cost.
        product(u"000001"_s, u"CANETA"_s, u"AZ"_s, Money(), units(10));
    }
    // A product of its own line and model with its stock row in store 01.
    void product(const QString& code, const QString& name, const QString& reference, Money stock, Money cost)
    {
        insertRow(u"Linhas"_s, {{u"Codlin"_s, code}, {u"Nomlin"_s, name}, {u"Reffab"_s, reference}, {u"Codmar"_s, u"01"_s},
                                {u"Codgrp"_s, u"01"_s}, {u"Codseg"_s, u"01"_s}});
        insertRow(u"Modelo"_s, {{u"Codmod"_s, code}, {u"Codlin"_s, code}});
        insertRow(u"Prodto"_s, {{u"Codprd"_s, code}, {u"Cod_Produto"_s, code}, {u"Codlin"_s, code}, {u"CodMod"_s, code}});
        // Minimo and Maximo are left unset here; the test that shows them fills them in
        // afterwards.
        insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, code}, {u"Cod_Produto"_s, code}, {u"Atual"_s, stock.toDb()},
                               {u"PrecoCompra"_s, cost.toDb()}, {u"Face"_s, u"A3"_s}});
    }
};

// One order is followed from creation to deletion, and each stage works on the rows the previous
// one left. Moving a stage changes what the later counts find.
TEST_F(PurchaseOrderScreens, EditorSuggestionsListAndListing)
{
    // Order numbers are a six-digit sequence, a slash and the last two digits of the year, so the
    // first order of 2031 would be 000001/31.
    const QString year = QString::number(QDate::currentDate().year()).right(2);
    QString number;
    {
        // No show() is needed: building the editor already numbers the order and inserts its row,
        // so the count below is 1 before save() is first called.
        TfrmPedidosdeCompra editor(nucleo(), 0, u"ANA"_s, nullptr);
        number = editor.number();
        EXPECT_EQ(number, u"000001/"_s + year);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbPedidos01"_s).toInt(), 1);   // saved on showing
        // The company is chosen and saved before the suggestion list is built, because the list is
        // given the order through header().
        editor.cbemp->setCurrentIndex(editor.cbemp->findData(u"0001"_s));
        editor.edPrazo[0]->setText(u"30"_s);
        ASSERT_TRUE(editor.save());
        // the zero-stock list proposes the product with quantity 1 at its cost
        TfrmSugestaoPedido zero(nucleo(), 2, editor.header());
        // The list is filled by Enter in this box, not by building the window. The box is left
        // empty, so nothing narrows the result.
        key(zero.edSetor, Qt::Key_Return);
        ASSERT_EQ(zero.rowCount(), 1);
        // The answer must be set beforehand, since addCurrent() asks its question and acts on the
        // reply before it returns.
        responder->yes();
        EXPECT_TRUE(zero.addCurrent());
        // The suggestion window wrote the line to the database by itself; the editor's grid shows
        // it only after reading the lines again.
        editor.Ativa_Consulta_ItensPedidosCompra();
        ASSERT_EQ(editor.grid->rowCount(), 1);
        // the stock row's face is a text: shown as it is, not as a number
        EXPECT_EQ(editor.grid->item(0, 8)->text(), u"A3"_s);
        EXPECT_EQ(editor.lblTabela->text(), u"10,00"_s);
        // 10 % of discount (1) typed as a percentage
        editor.edPDesc1->setText(u"10"_s);
        // setText sends no key press and does not finish the editing, so the recalculation is
        // called by hand. 10 % of the table value 10,00 gives a discount of 1,00 and leaves 9,00.
        editor.Atualiza_Total_Percentual_Pedido();
        EXPECT_EQ(editor.edDesc1->text(), u"1,00"_s);
        EXPECT_EQ(editor.lblTotal->text(), u"9,00"_s);
        ASSERT_TRUE(editor.save());
    }
    // The stored order value is the net one, 9, and not the 10 of the table value.
    EXPECT_EQ(Money::fromDb(value(u"SELECT Vlrped FROM tbPedidos01"_s)), units(9));
    // The editor saved the order without a supplier, so one is written straight into the row; the
    // orders list below must then show its name, ATACADO.
    sql(u"UPDATE tbPedidos01 SET CodForn = '000001'"_s);

    TfrmDlgRelPedidosCompra dialog(nucleo());
    // With the preview off, the outcome of okClicked() is read from the dialog's last result.
    dialog.preview = false;
    dialog.rbGeral->setChecked(true);
    dialog.okClicked();
    ASSERT_EQ(dialog.last.rows.size(), 1);
    EXPECT_EQ(dialog.last.title, u"PEDIDOS DE COMPRA - GERAL"_s);
    // The order is dated today, so a period of two days in January 2000 holds none and the dialog
    // answers with a message. The "geral" choice made above still applies.
    dialog.edDe->setText(u"01/01/2000"_s);
    dialog.edAte->setText(u"02/01/2000"_s);
    dialog.okClicked();
    EXPECT_TRUE(responder->lastText().startsWith(u"ATENCAO"_s));

    TfrmListaPedidosCompra list(nucleo(), 0, u"ANA"_s, u"000"_s);
    ASSERT_EQ(list.grid->rowCount(), 1);
    EXPECT_EQ(list.grid->item(0, 2)->text(), u"ATACADO"_s);
    // Deleting asks first, then has to take the order's lines with its head. Both tables are
    // counted, because a line left in tbPedidos02 would belong to no order.
    responder->yes();
    key(list.grid, Qt::Key_Delete);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbPedidos01"_s).toInt(), 0);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbPedidos02"_s).toInt(), 0);
    EXPECT_EQ(list.grid->rowCount(), 0);
}

// The suggestion menu opens on F3 and on the right mouse button over the
// plain grid, and each entry opens its list; the size grid has none.
TEST_F(PurchaseOrderScreens, TheRightButtonOpensTheSuggestionMenu)
{
    // The second constructor argument picks the kind of order: 0 gives the plain grid and 1 the
    // size grid, as with the second editor below.
    TfrmPedidosdeCompra editor(nucleo(), 0, u"ANA"_s, nullptr);
    editor.show();
    ASSERT_TRUE(editor.PopupMenu1);
    QStringList entries;
    for (QAction* a : editor.PopupMenu1->actions())
        entries << a->text();
    EXPECT_EQ(entries, (QStringList{u"Faltas"_s, u"Reposição de Vendas"_s, u"Zerados"_s, u"Sugestão"_s}));
    // The event goes to the viewport because that is the child of a table view which receives the
    // mouse. The menu has to open without blocking: if it ran its own loop, sendEvent would not
    // return and the visibility check would never be reached.
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(5, 5), editor.grid->viewport()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(editor.grid->viewport(), &right);
    EXPECT_TRUE(editor.PopupMenu1->isVisible());
    // Hidden again before F3, otherwise the next check would pass on the menu the right button had
    // opened.
    editor.PopupMenu1->hide();
    key(editor.grid, Qt::Key_F3);
    EXPECT_TRUE(editor.PopupMenu1->isVisible());
    editor.PopupMenu1->hide();
    QString opened;
    // The shower is shared by the whole program, so the previous one is kept and put back. The
    // replacement holds a reference to a local of this test and must not outlive it.
    const auto previous = pickers::shower();
    pickers::shower() = [&](QDialog& d) { opened = d.objectName(); };
    // Actions are picked by position, in the order checked above: index 2 is "Zerados". The
    // replaced shower notes the dialog's name and returns, so no dialog waits for a user.
    editor.PopupMenu1->actions().at(2)->trigger();
    pickers::shower() = previous;
    EXPECT_EQ(opened, u"TfrmFiltroZerados"_s);

    TfrmPedidosdeCompra sizes(nucleo(), 1, u"ANA"_s, nullptr);
    EXPECT_EQ(sizes.PopupMenu1, nullptr);
    EXPECT_NE(sizes.grid->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(PurchaseOrderScreens, RegisterButtonsAndTheSizeGridLookups)
{
    TfrmPedidosdeCompra editor(nucleo(), 1, u"ANA"_s, nullptr);
    // "..." opens the register, then the box is read again
    QList<int> opened;
    // This stands in for the program's screen opener. The new supplier is inserted while screen
    // 1003 is supposedly open, so the box can contain 000002 only if it is read again after the
    // call returns.
    editor.openScreen = [this, &opened](int screen) {
        opened << screen;
        if (screen == 1003)
            insertRow(u"tbDistribuidor"_s, {{u"Codforn"_s, u"000002"_s}, {u"Razsoc"_s, u"NOVO"_s}});
    };
    for (QPushButton* b : {editor.Button1, editor.Button2, editor.Button3})
        b->click();
    EXPECT_EQ(opened, (QList<int>{1001, 1003, 1004}));
    EXPECT_GE(editor.cbforn->findData(u"000002"_s), 0);

    insertRow(u"tbGrades"_s, {{u"Codgrad"_s, u"G1"_s}, {u"Tam01"_s, u"P"_s}, {u"Tam02"_s, u"M"_s}, {u"Tam03"_s, u"G"_s}});
    // A known grid gives twenty labels, whatever number of sizes it defines: here P, M, G and then
    // a blank for the fourth. An unknown grid gives an empty list, which callers can tell from a
    // grid with blank sizes.
    const QStringList labels = editor.gradeLabels(u"G1"_s);
    ASSERT_EQ(labels.size(), 20);
    EXPECT_EQ(labels.mid(0, 4), (QStringList{u"P"_s, u"M"_s, u"G"_s, QString()}));
    EXPECT_TRUE(editor.gradeLabels(u"XX"_s).isEmpty());

    // the size-grid dialog: "LINHA" looked up on Enter, shown with its brand
    QString caption, invalid, missing;
    // Insert opens this dialog modally and does not return until it closes, so the steps are
    // queued first and run inside the dialog's own event loop. What they read is kept in outer
    // variables and compared once the key call has returned.
    QTimer::singleShot(0, [&] {
        QWidget* d = QApplication::activeModalWidget();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->objectName(), u"TfrmItensPedidodeCompraVestrane"_s);
        auto* linha = d->findChild<QLineEdit*>(u"edLinha"_s);
        auto* name = d->findChild<QLabel*>(u"lblLinha"_s);
        ASSERT_TRUE(linha && name);
        EXPECT_EQ(linha->text(), u"000000"_s);
        // Three ways through the lookup: 1A is not a number and is refused as invalid, 77 is a
        // number without a line, and 1 is padded to 000001 and found. The message is copied after
        // each Enter because the next one replaces it.
        linha->setText(u"1A"_s);
        key(linha, Qt::Key_Return);
        invalid = responder->lastText();
        linha->setText(u"77"_s);
        key(linha, Qt::Key_Return);
        missing = responder->lastText();
        linha->setText(u"1"_s);
        key(linha, Qt::Key_Return);
        EXPECT_EQ(linha->text(), u"000001"_s);
        caption = name->text();
        // Closing the dialog ends its event loop; without this the Insert below would never
        // return.
        static_cast<QDialog*>(d)->reject();
    });
    editor.grid->setFocus();
    key(editor.grid, Qt::Key_Insert);
    EXPECT_EQ(invalid, u"CODIGO DE LINHA INVÁLIDO INVÁLIDO!!!"_s);
    EXPECT_EQ(missing, u"LINHA NÃO LOCALIZADA!!!"_s);
    EXPECT_EQ(caption, u"CANETA (ACME)"_s);
}

// F6's filter of the orders list: its name and title, the "FORNEC." box, and
// an open period ending on 31/12/2050 also with the month-first setting.
TEST_F(PurchaseOrderScreens, TheOrdersFilterOpensItsPeriodToTheEndOf2050)
{
    // The filter starts with March 2026 so that clearing "DATA" visibly replaces both dates.
    DocumentListState state;
    state.start = u"01/03/2026"_s;
    state.end = u"31/03/2026"_s;
    TfrmFiltroDocumentos filter(TfrmListaPedidosCompra::FilterKind(), state, true);
    EXPECT_EQ(filter.objectName(), u"TfrmFiltroPedidosCompra"_s);
    EXPECT_EQ(filter.windowTitle(), u"FILTRO PEDIDOS"_s);
    QCheckBox* data = nullptr;
    QStringList boxes;
    // The captions are compared as a list, so the order in which the boxes are created counts as
    // well as their presence.
    for (QCheckBox* b : filter.findChildren<QCheckBox*>()) {
        boxes << b->text();
        if (b->text() == u"DATA"_s)
            data = b;
    }
    EXPECT_EQ(boxes, (QStringList{u"DATA"_s, u"FORNEC."_s, u"EMPRESA"_s}));
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->isChecked());
    data->setChecked(false);
    EXPECT_EQ(filter.edData1->text(), u"01/01/1900"_s);
    // The end date is the one that tells the two settings apart: 31 cannot be a month, while
    // 01/01/1900 reads the same in either order.
    EXPECT_EQ(filter.edData2->text(), u"31/12/2050"_s);
}

// A refused right in the orders list shows the right check's box and no
// other; F5 finds the orders by number, day and supplier (an order without
// a supplier only when no supplier is typed), shows their day as a date and
// puts the list on the order chosen.
TEST_F(PurchaseOrderScreens, TheOrdersListRefusesWithOneBoxAndItsSearchFindsBySupplier)
{
    QString withSupplier, without;
    {
        // This editor is never saved explicitly; the row written when it is built remains after
        // the scope ends and serves as the order without a supplier.
        TfrmPedidosdeCompra editor(nucleo(), 0, u"ANA"_s, nullptr);   // saved on showing, no supplier
        without = editor.number();
    }
    {
        TfrmPedidosdeCompra editor(nucleo(), 0, u"ANA"_s, nullptr);
        withSupplier = editor.number();
        editor.cbforn->setCurrentIndex(editor.cbforn->findData(u"000001"_s));
        ASSERT_TRUE(editor.save());
    }
    // The profile row carries nothing but its code, so no right is granted to it, and the list
    // below is opened under that code.
    insertRow(u"tbPerfilUsuarios"_s, {{u"codperfil"_s, u"005"_s}});
    {
        TfrmListaPedidosCompra limited(nucleo(), 0, u"ANA"_s, u"005"_s);
        ASSERT_EQ(limited.grid->rowCount(), 2);
        limited.grid->selectRow(0);
        // Replaces the opening of the editor, so a key that slips past the right check fails the
        // test and does not open a window.
        limited.runEditor = [](QWidget*, const QSqlRecord*) { ADD_FAILURE() << "opened without the right"; };
        for (int k : {int(Qt::Key_Insert), int(Qt::Key_Delete), int(Qt::Key_F2), int(Qt::Key_F3), int(Qt::Key_F5), int(Qt::Key_F6)}) {
            SCOPED_TRACE(k);
            // Cleared for each key, so the count of one covers this key alone: a second box, or
            // none at all, fails.
            responder->clear();
            key(limited.grid, k);
            ASSERT_EQ(responder->shown().size(), 1);
            EXPECT_EQ(responder->lastText(), u"VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO !"_s);
        }
        // Both orders are still there, so the refused Delete stopped before touching the table.
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbPedidos01"_s).toInt(), 2);
    }

    TfrmListaPedidosCompra list(nucleo(), 0, u"ANA"_s, u"000"_s);
    list.grid->selectRow(0);
    // In turn: a lower-case part of ATACADO finds only that supplier's order, an empty text finds
    // both orders, and a name matching no supplier finds none.
    const struct Case {
        const char* supplier;
        QStringList found;
    } cases[] = {{"ata", {withSupplier}}, {"", {without, withSupplier}}, {"OUTRO", {}}};
    const auto previous = pickers::shower();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.supplier);
        QStringList found, days;
        // A new shower is set on each pass, because it writes into lists that belong to that pass.
        pickers::shower() = [&](QDialog& d) {
            auto* search = qobject_cast<TfrmPesquisaDocumentos*>(&d);
            ASSERT_TRUE(search);
            EXPECT_EQ(search->objectName(), u"TfrmPesquisaPedidosCompra"_s);
            EXPECT_EQ(search->windowTitle(), u"PESQUISA DE PEDIDOS DE COMPRA"_s);
            search->edTexto->setText(QString::fromLatin1(c.supplier));
            key(search->edTexto, Qt::Key_Return);
            for (int r = 0; r < search->grid->rowCount(); ++r) {
                found << search->grid->item(r, 0)->text();
                days << search->grid->item(r, 1)->text();
            }
            // The last row found is chosen. With two orders found that is row 1, the one with the
            // supplier. With none found nothing is chosen, and the list's position is not checked.
            if (!found.isEmpty()) {
                search->grid->setCurrentCell(int(found.size()) - 1, 0);
                key(search->grid, Qt::Key_Return);
            }
        };
        key(list.grid, Qt::Key_F5);
        EXPECT_EQ(found, c.found);
        for (const QString& day : days)
            EXPECT_EQ(day, QDate::currentDate().toString(u"dd/MM/yyyy"_s));
        if (!c.found.isEmpty()) {
            ASSERT_TRUE(list.current());
            EXPECT_EQ(list.current()->value(u"Numped"_s).toString(), c.found.last());
        }
    }
    pickers::shower() = previous;
}

// The item dialogs keep the quantity's decimals (2,5 at 10,00 is 25,0000)
// and write the line on Enter in their last field.
TEST_F(PurchaseOrderScreens, TheItemDialogsKeepTheQuantitysDecimalsAndWriteOnTheLastEnter)
{
    const auto previous = pickers::shower();
    {
        TfrmPedidosdeCompra editor(nucleo(), 0, u"ANA"_s, nullptr);
        editor.cbemp->setCurrentIndex(editor.cbemp->findData(u"0001"_s));
        ASSERT_TRUE(editor.save());
        // The line to edit is made through the zero-stock list, which writes quantity 1 at cost
        // 10,00.
        TfrmSugestaoPedido zero(nucleo(), 2, editor.header());
        key(zero.edSetor, Qt::Key_Return);
        responder->yes();
        ASSERT_TRUE(zero.addCurrent());
        editor.Ativa_Consulta_ItensPedidosCompra();
        ASSERT_EQ(editor.grid->rowCount(), 1);
        bool shown = false;
        // The shower plays the clerk: it fills in the dialog while the editor's F2 is still
        // waiting, and the editor goes on with the result left in it.
        pickers::shower() = [&](QDialog& d) {
            auto* item = qobject_cast<TfrmItensPedidodeCompra*>(&d);
            ASSERT_TRUE(item);
            shown = true;
            EXPECT_EQ(item->windowTitle(), u"EDITANDO ITEM No. 001"_s);
            EXPECT_EQ(item->edCodprd->text(), u"000001"_s);
            EXPECT_TRUE(item->edPrcTotal->isReadOnly());
            // no quantity: refused, nothing written
            item->edQtdped->setText(u"0"_s);
            EXPECT_FALSE(item->Write());
            EXPECT_EQ(responder->lastText(), purchaseorders::texts::InvalidQuantity);
            item->edPrccom->setText(u"10,00"_s);
            item->edQtdped->setText(u"2,5"_s);
            item->edDescItem->setText(u"10"_s);
            // Enter here only works out the total, 2,5 × 10,00 = 25,0000, and the result stays 0.
            // The 10 % discount does not bring it down to 22,50. Enter in the read-only total is
            // what writes the line and accepts the dialog.
            key(item->edDescItem, Qt::Key_Return);
            EXPECT_EQ(item->edPrcTotal->text(), u"25,0000"_s);
            EXPECT_EQ(item->result(), 0);
            key(item->edPrcTotal, Qt::Key_Return);
            EXPECT_EQ(item->result(), int(QDialog::Accepted));
        };
        editor.grid->setCurrentCell(0, 0);
        key(editor.grid, Qt::Key_F2);
        // The checks above sit inside the shower, so without this flag an F2 that opened nothing
        // would skip them unnoticed.
        EXPECT_TRUE(shown);
        const auto line = db::fetchOne(db(), u"SELECT Qtdped, PrcTotal, DescItem FROM tbPedidos02"_s);
        ASSERT_TRUE(line);
        EXPECT_EQ(Money::fromDb(line->value(0)), Money::fromRatio(5, 2));
        EXPECT_EQ(Money::fromDb(line->value(1)), units(25));   // the discount is stored, not taken off
        EXPECT_EQ(Money::fromDb(line->value(2)), units(10));
        EXPECT_EQ(editor.grid->item(0, 3)->text(), u"2,5"_s);
    }
    // The plain order's line is removed so that the single-row reads below can only return the
    // size grid's line.
    sql(u"DELETE FROM tbPedidos02"_s);
    {
        TfrmPedidosdeCompra sizes(nucleo(), 1, u"ANA"_s, nullptr);
        pickers::shower() = [&](QDialog& d) {
            auto* item = qobject_cast<TfrmItensPedidodeCompraVestrane*>(&d);
            ASSERT_TRUE(item);
            EXPECT_EQ(item->windowTitle(), u"INSERINDO ITEM No. 001"_s);
            // Until a grid is chosen, the labels are the positions themselves, 01 for the first
            // box and 20 for the last.
            EXPECT_EQ(item->sizeLabels[0]->text(), u"01"_s);
            EXPECT_EQ(item->edPrccom->text(), u"0,00"_s);
            item->edReffab->setText(u"SAPATO 10"_s);
            item->edPrccom->setText(u"100"_s);
            // The quantity is the sum of the size boxes, 2 + 3 + 1 = 6, and the total is that sum
            // at 100 each, 600.
            const char* typed[] = {"2", "3", "1"};
            for (int i = 0; i < 3; ++i) {
                item->sizes[size_t(i)]->setText(QString::fromLatin1(typed[i]));
                key(item->sizes[size_t(i)], Qt::Key_Return);
            }
            EXPECT_EQ(item->edQtdped->text(), u"6"_s);
            EXPECT_EQ(item->edPrcTotal->text(), u"600,0000"_s);
            // The fourth box gets no Enter of its own. Enter in the twentieth must still count it,
            // making 7,5 pairs and a total of 750, and must write the line.
            item->sizes[3]->setText(u"1,5"_s);   // half a pair counts as typed
            key(item->sizes[19], Qt::Key_Return);
            EXPECT_EQ(item->result(), int(QDialog::Accepted));
        };
        sizes.grid->setFocus();
        // The current cell is cleared, so Insert starts from no line at all.
        sizes.grid->setCurrentCell(-1, -1);
        key(sizes.grid, Qt::Key_Insert);
        const auto line = db::fetchOne(db(), u"SELECT Item, Qtdped, PrcTotal, Reffab FROM tbPedidos02"_s);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->value(0).toInt(), 1);
        EXPECT_EQ(Money::fromDb(line->value(1)), Money::fromRatio(15, 2));
        EXPECT_EQ(Money::fromDb(line->value(2)), units(750));
        EXPECT_EQ(line->value(3).toString(), u"SAPATO 10"_s);
        // editing keeps the size labels until Enter in "GRADE"
        pickers::shower() = [&](QDialog& d) {
            auto* item = qobject_cast<TfrmItensPedidodeCompraVestrane*>(&d);
            ASSERT_TRUE(item);
            EXPECT_EQ(item->windowTitle(), u"EDITANDO ITEM No. 001"_s);
            EXPECT_EQ(item->edQtdped->text(), u"7,5"_s);
            EXPECT_EQ(item->sizes[3]->text(), u"1,5"_s);
            EXPECT_EQ(item->sizeLabels[19]->text(), u"20"_s);
            d.reject();
        };
        sizes.grid->setCurrentCell(0, 0);
        key(sizes.grid, Qt::Key_F2);
    }
    pickers::shower() = previous;
}

// The four suggestion lists show the figures behind their proposals; a line
// written from the replenishment list moves the cursor to the next row.
TEST_F(PurchaseOrderScreens, TheSuggestionListsShowTheirFiguresAndTheReplenishmentMovesOn)
{
    // Product 000002 has stock 3 against 2 sold, while 000001 has none against 4 sold, so 000001
    // is the one with a shortfall.
    product(u"000002"_s, u"LAPIS"_s, u"HB"_s, units(3), units(2));
    sql(u"UPDATE Estoq SET Minimo = ?, Maximo = ?, Face = 'F9' WHERE Codprd = '000001'"_s, {units(1).toDb(), units(5).toDb()});
    // the sales of yesterday, and a shortage the attendance recorded
    const QDate yesterday = QDate::currentDate().addDays(-1);
    int n = 0;
    // Each product gets a sale of its own. Head and item repeat the number, store, day, status and
    // customer, and have to agree for the sale to hold together.
    for (const auto& [codprd, quantity] : {std::pair{"000001", 4}, std::pair{"000002", 2}}) {
        const QString number = QString::number(++n).rightJustified(6, u'0');
        insertRow(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, yesterday.startOfDay()}, {u"Status"_s, 1},
                                {u"Codcli"_s, u"C"_s}, {u"Cupom"_s, 1}, {u"Cancelado"_s, 0}});
        insertRow(u"Iteven"_s, {{u"Numnfi"_s, number}, {u"Codloj"_s, u"01"_s}, {u"DTASAI"_s, yesterday.startOfDay()}, {u"Status"_s, 1},
                                {u"Codcli"_s, u"C"_s}, {u"ITENS"_s, units(1).toDb()}, {u"Codprd"_s, QString::fromLatin1(codprd)},
                                {u"Quanti"_s, units(quantity).toDb()}, {u"Pedido"_s, 0}});
    }
    // Pedido 0 marks a shortage still open; dismissing one sets it to 1, and the shortages list
    // then leaves it out.
    insertRow(u"tbFaltas02"_s, {{u"Codprd"_s, u"000001"_s}, {u"Desprd"_s, u"CANETA"_s}, {u"Codemp"_s, u"0001"_s}, {u"Area"_s, u"CORREDOR 2"_s},
                                {u"Quanti"_s, units(3).toDb()}, {u"Prccus"_s, units(2).toDb()}, {u"Pedido"_s, 0},
                                {u"DtaFalta"_s, yesterday.startOfDay()}});

    TfrmPedidosdeCompra editor(nucleo(), 0, u"ANA"_s, nullptr);
    editor.cbemp->setCurrentIndex(editor.cbemp->findData(u"0001"_s));
    ASSERT_TRUE(editor.save());
    // The titles and the first row are compared column by column. Where the full name is shown, it
    // is the line's name, reference and brand: CANETA AZ ACME. Lists 1 and 3 propose 4, which is 4
    // sold with 0 in stock.
    const struct Case {
        int kind;
        QStringList titles, first;
    } cases[] = {
        {0, {u"Código"_s, u"Produto"_s, u"Area"_s, u"Quantidade"_s}, {u"000001"_s, u"CANETA"_s, u"CORREDOR 2"_s, u"3"_s}},
        {1, {u"Produto"_s, u"Vendido"_s, u"Estoque"_s, u"Pedido"_s}, {u"CANETA AZ ACME"_s, u"4"_s, u"0"_s, u"4"_s}},
        {2, {u"Código"_s, u"Produto"_s, u"Minimo"_s, u"Máximo"_s, u"Face"_s}, {u"000001"_s, u"CANETA AZ ACME"_s, u"1"_s, u"5"_s, u"F9"_s}},
        {3, {u"Código"_s, u"Produto"_s, u"Vendido"_s, u"Atual"_s, u"Pedido"_s}, {u"000001"_s, u"CANETA AZ ACME"_s, u"4"_s, u"0"_s, u"4"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TfrmSugestaoPedido list(nucleo(), c.kind, editor.header());
        QStringList titles;
        for (int i = 0; i < list.grid->columnCount(); ++i)
            titles << list.grid->horizontalHeaderItem(i)->text();
        EXPECT_EQ(titles, c.titles);
        // The pointer is null in the lists without a final date. Where it exists, its Enter must
        // come before the one that loads the list.
        if (list.edFim)
            key(list.edFim, Qt::Key_Return);   // the suggestion's coverage: one day
        // Each kind is loaded by Enter in a different box: 0 in edRef, 2 in edSetor, 1 and 3 in
        // edMaximo.
        key(c.kind == 0 ? list.edRef : c.kind == 2 ? list.edSetor : list.edMaximo, Qt::Key_Return);
        ASSERT_GE(list.rowCount(), 1);
        QStringList first;
        for (int i = 0; i < list.grid->columnCount(); ++i)
            first << list.grid->item(0, i)->text();
        EXPECT_EQ(first, c.first);
    }

    TfrmSugestaoPedido replenishment(nucleo(), 1, editor.header());
    key(replenishment.edMaximo, Qt::Key_Return);
    // Both products were sold, so the replenishment list has two rows, enough to see the cursor
    // move once and then stop at the end.
    ASSERT_EQ(replenishment.rowCount(), 2);
    EXPECT_EQ(replenishment.grid->currentRow(), 0);
    responder->yes();
    ASSERT_TRUE(replenishment.addCurrent());
    EXPECT_EQ(replenishment.grid->currentRow(), 1);
    responder->yes();
    ASSERT_TRUE(replenishment.addCurrent());
    EXPECT_EQ(replenishment.grid->currentRow(), 1);   // the last row stays
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbPedidos02"_s).toInt(), 2);
}

// From the editor's menu: DEL in the shortages list dismisses the row
// chosen (of two shortages of one product, the later one), and the
// suggestion list keeps the period set at Enter in "Data Final" when the
// dates are changed afterwards.
TEST_F(PurchaseOrderScreens, DeleteDismissesTheChosenShortageAndTheSuggestionKeepsItsPeriod)
{
    // The value belongs to the whole program, so it is set here and not left to whatever an
    // earlier test stored.
    ProgramValues::instance().suggestionPeriod = 0;
    const QDate yesterday = QDate::currentDate().addDays(-1);
    // The two shortages differ only in day and quantity, 3 for the earlier and 5 for yesterday's.
    // A dismissal that went by product code alone would take both.
    for (const QDate& day : {yesterday.addDays(-1), yesterday})
        insertRow(u"tbFaltas02"_s, {{u"Codprd"_s, u"000001"_s}, {u"Desprd"_s, u"CANETA"_s}, {u"Codemp"_s, u"0001"_s},
                                    {u"Area"_s, u"CORREDOR 2"_s}, {u"Quanti"_s, units(day == yesterday ? 5 : 3).toDb()},
                                    {u"Prccus"_s, units(2).toDb()}, {u"Pedido"_s, 0}, {u"DtaFalta"_s, day.startOfDay()}});
    product(u"000002"_s, u"LAPIS"_s, u"PT"_s, units(5), units(1));
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000001"_s}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, yesterday.startOfDay()}, {u"Status"_s, 1},
                            {u"Codcli"_s, u"C"_s}, {u"Cupom"_s, 1}, {u"Cancelado"_s, 0}});
    insertRow(u"Iteven"_s, {{u"Numnfi"_s, u"000001"_s}, {u"Codloj"_s, u"01"_s}, {u"DTASAI"_s, yesterday.startOfDay()}, {u"Status"_s, 1},
                            {u"Codcli"_s, u"C"_s}, {u"ITENS"_s, units(1).toDb()}, {u"Codprd"_s, u"000002"_s},
                            {u"Quanti"_s, units(12).toDb()}, {u"Pedido"_s, 0}});
    TfrmPedidosdeCompra editor(nucleo(), 0, u"ANA"_s, nullptr);
    editor.cbemp->setCurrentIndex(editor.cbemp->findData(u"0001"_s));
    ASSERT_TRUE(editor.save());
    const auto previous = pickers::shower();
    QStringList listedBefore, listedAfter;
    QString coverage, proposed;
    // One shower serves both menu entries. They open the same class, so the object name tells the
    // shortages list from the suggestion list.
    pickers::shower() = [&](QDialog& d) {
        auto* list = qobject_cast<TfrmSugestaoPedido*>(&d);
        ASSERT_TRUE(list);
        if (list->objectName() == u"TfrmFiltroFaltas"_s) {
            key(list->edRef, Qt::Key_Return);
            for (int r = 0; r < list->grid->rowCount(); ++r)
                listedBefore << list->grid->item(r, 3)->text();
            key(list->grid, Qt::Key_Down);   // the later shortage
            responder->yes();
            key(list->grid, Qt::Key_Delete);
            for (int r = 0; r < list->grid->rowCount(); ++r)
                listedAfter << list->grid->item(r, 3)->text();
        } else {
            key(list->edFim, Qt::Key_Return);   // a period of one day
            coverage = list->edCobertura->text();
            // The start is moved back a day after the period was fixed, then the list is loaded.
            // Were the dates read again at that point, the period would be two days.
            list->edInicio->setText(yesterday.addDays(-1).toString(u"dd/MM/yyyy"_s));
            key(list->edMaximo, Qt::Key_Return);
            // Only product 000002 was sold, so one row is expected. With any other number of rows,
            // proposed stays empty and the check at the end fails.
            if (list->rowCount() == 1)
                proposed = list->grid->item(0, 4)->text();
        }
    };
    editor.PopupMenu1->actions().at(0)->trigger();
    editor.PopupMenu1->actions().at(3)->trigger();
    pickers::shower() = previous;
    EXPECT_EQ(listedBefore, (QStringList{u"3"_s, u"5"_s}));
    EXPECT_EQ(listedAfter, QStringList{u"3"_s});
    // The dismissed shortage stays in the table, marked with Pedido 1. Its day shows it was the
    // later one, and the count below shows that the other was not marked.
    EXPECT_EQ(db::toDate(value(u"SELECT DtaFalta FROM tbFaltas02 WHERE Pedido = 1"_s)), yesterday);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbFaltas02 WHERE Pedido = 1"_s).toInt(), 1);
    EXPECT_EQ(coverage, u"1"_s);
    EXPECT_EQ(proposed, u"7"_s);   // 12 sold in the day kept, less 5 held
}

// Enter walks the head in its order, company to the ninth term, and the
// ninth term's Enter goes on to the lines, saving the head.
TEST_F(PurchaseOrderScreens, EnterWalksTheHeadAndTheLastTermGoesToTheLines)
{
    TfrmPedidosdeCompra editor(nucleo(), 0, u"ANA"_s, nullptr);
    editor.show();
    // The walk follows QApplication::focusWidget(), which is null unless one of the program's
    // windows is active.
    editor.activateWindow();
    QCoreApplication::processEvents();
    editor.cbemp->setCurrentIndex(editor.cbemp->findData(u"0001"_s));
    editor.cbemp->setFocus();
    QList<QWidget*> expected{editor.cbemp, editor.cbforn, editor.edEmbarque, editor.cbTransp, editor.edTransporte, editor.edNumpedForn,
                             editor.edData, editor.edPrevisao};
    for (QLineEdit* t : editor.edPrazo)
        expected << t;
    expected << editor.grid;
    QList<QWidget*> walked;
    // The loop is bounded by the expected length, so a walk that goes round in circles still ends
    // and shows up in the comparison. It stops at the grid before pressing Enter there.
    for (int i = 0; i < expected.size(); ++i) {
        QWidget* f = QApplication::focusWidget();
        ASSERT_TRUE(f);
        walked << f;
        if (f == editor.grid)
            break;
        QTest::keyClick(f, Qt::Key_Return);
    }
    EXPECT_EQ(walked, expected);
    // save() is not called in this test, so the company found in the row was stored by the walk
    // itself.
    EXPECT_EQ(value(u"SELECT CODEMP FROM tbPedidos01 WHERE Numped = ?"_s, {editor.number()}).toString(), u"0001"_s);
}
