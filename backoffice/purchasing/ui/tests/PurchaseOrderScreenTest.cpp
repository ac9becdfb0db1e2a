// The purchase order screens: the editor's save on showing with its number,
// the discounts typed as percentages, a suggestion list writing its
// proposals, the list's rights and deletion, and the orders listing.

#include "backoffice/purchasing/ui/PurchaseOrderWindows.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "core/access/LoginSession.h"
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

using namespace Qt::StringLiterals;

namespace {
void key(QWidget* w, int k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}
Money units(qint64 n) { return Money::fromUnits(n); }
} // namespace

class PurchaseOrderScreens : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        schema::procedures::installCaller();
        login::session().profileCode = u"000"_s;
        insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA UM"_s}});
        insertRow(u"tbDistribuidor"_s, {{u"Codforn"_s, u"000001"_s}, {u"Razsoc"_s, u"ATACADO"_s}});
        insertRow(u"Fornecedor"_s, {{u"Codforn"_s, u"F1"_s}, {u"Razsoc"_s, u"FABRICA"_s}});
        insertRow(u"Marcas"_s, {{u"Codmar"_s, u"01"_s}, {u"Descri"_s, u"ACME"_s}, {u"Codforn"_s, u"F1"_s}});
        insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"01"_s}, {u"Desgrp"_s, u"SETOR"_s}});
        insertRow(u"Segmento"_s, {{u"Codseg"_s, u"01"_s}, {u"Nomseg"_s, u"DEPTO"_s}});
        insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000001"_s}, {u"Nomlin"_s, u"CANETA"_s}, {u"Reffab"_s, u"AZ"_s}, {u"Codmar"_s, u"01"_s},
                                {u"Codgrp"_s, u"01"_s}, {u"Codseg"_s, u"01"_s}});
        insertRow(u"Modelo"_s, {{u"Codmod"_s, u"000001"_s}, {u"Codlin"_s, u"000001"_s}});
        insertRow(u"Prodto"_s, {{u"Codprd"_s, u"000001"_s}, {u"Cod_Produto"_s, u"000001"_s}, {u"Codlin"_s, u"000001"_s},
                                {u"CodMod"_s, u"000001"_s}});
        insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, u"000001"_s}, {u"Cod_Produto"_s, u"000001"_s},
                               {u"Atual"_s, Money().toDb()}, {u"PrecoCompra"_s, units(10).toDb()}});
    }
};

TEST_F(PurchaseOrderScreens, EditorSuggestionsListAndListing)
{
    const QString year = QString::number(QDate::currentDate().year()).right(2);
    QString number;
    {
        TfrmPedidosdeCompra editor(nucleo(), 0, u"ANA"_s, nullptr);
        number = editor.number();
        EXPECT_EQ(number, u"000001/"_s + year);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbPedidos01"_s).toInt(), 1);   // saved on showing
        editor.cbemp->setCurrentIndex(editor.cbemp->findData(u"0001"_s));
        editor.edPrazo[0]->setText(u"30"_s);
        ASSERT_TRUE(editor.save());
        // the zero-stock list proposes the product with quantity 1 at its cost
        TfrmSugestaoPedido zero(nucleo(), 2, editor.header());
        key(zero.edSetor, Qt::Key_Return);
        ASSERT_EQ(zero.rowCount(), 1);
        responder->yes();
        EXPECT_TRUE(zero.addCurrent());
        editor.Ativa_Consulta_ItensPedidosCompra();
        ASSERT_EQ(editor.grid->rowCount(), 1);
        EXPECT_EQ(editor.lblTabela->text(), u"10,00"_s);
        // 10 % of discount (1) typed as a percentage
        editor.edPDesc1->setText(u"10"_s);
        editor.Atualiza_Total_Percentual_Pedido();
        EXPECT_EQ(editor.edDesc1->text(), u"1,00"_s);
        EXPECT_EQ(editor.lblTotal->text(), u"9,00"_s);
        ASSERT_TRUE(editor.save());
    }
    EXPECT_EQ(Money::fromDb(value(u"SELECT Vlrped FROM tbPedidos01"_s)), units(9));
    sql(u"UPDATE tbPedidos01 SET CodForn = '000001'"_s);

    TfrmDlgRelPedidosCompra dialog(nucleo());
    dialog.preview = false;
    dialog.rbGeral->setChecked(true);
    dialog.okClicked();
    ASSERT_EQ(dialog.last.rows.size(), 1);
    EXPECT_EQ(dialog.last.title, u"PEDIDOS DE COMPRA - GERAL"_s);
    dialog.edDe->setText(u"01/01/2000"_s);
    dialog.edAte->setText(u"02/01/2000"_s);
    dialog.okClicked();
    EXPECT_TRUE(responder->lastText().startsWith(u"ATENCAO"_s));

    TfrmListaPedidosCompra list(nucleo(), 0, u"ANA"_s, u"000"_s);
    ASSERT_EQ(list.grid->rowCount(), 1);
    EXPECT_EQ(list.grid->item(0, 2)->text(), u"ATACADO"_s);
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
    TfrmPedidosdeCompra editor(nucleo(), 0, u"ANA"_s, nullptr);
    editor.show();
    ASSERT_TRUE(editor.PopupMenu1);
    QStringList entries;
    for (QAction* a : editor.PopupMenu1->actions())
        entries << a->text();
    EXPECT_EQ(entries, (QStringList{u"Faltas"_s, u"Reposição de Vendas"_s, u"Zerados"_s, u"Sugestão"_s}));
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(5, 5), editor.grid->viewport()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(editor.grid->viewport(), &right);
    EXPECT_TRUE(editor.PopupMenu1->isVisible());
    editor.PopupMenu1->hide();
    key(editor.grid, Qt::Key_F3);
    EXPECT_TRUE(editor.PopupMenu1->isVisible());
    editor.PopupMenu1->hide();
    QString opened;
    const auto previous = pickers::shower();
    pickers::shower() = [&](QDialog& d) { opened = d.objectName(); };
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
    const QStringList labels = editor.gradeLabels(u"G1"_s);
    ASSERT_EQ(labels.size(), 20);
    EXPECT_EQ(labels.mid(0, 4), (QStringList{u"P"_s, u"M"_s, u"G"_s, QString()}));
    EXPECT_TRUE(editor.gradeLabels(u"XX"_s).isEmpty());

    // the size-grid dialog: "LINHA" looked up on Enter, shown with its brand
    QString caption, invalid, missing;
    QTimer::singleShot(0, [&] {
        QWidget* d = QApplication::activeModalWidget();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->objectName(), u"TfrmItensPedidodeCompraVestrane"_s);
        auto* linha = d->findChild<QLineEdit*>(u"edLinha"_s);
        auto* name = d->findChild<QLabel*>(u"lblLinha"_s);
        ASSERT_TRUE(linha && name);
        EXPECT_EQ(linha->text(), u"000000"_s);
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
    DocumentListState state;
    state.start = u"01/03/2026"_s;
    state.end = u"31/03/2026"_s;
    TfrmFiltroDocumentos filter(TfrmListaPedidosCompra::FilterKind(), state, true);
    EXPECT_EQ(filter.objectName(), u"TfrmFiltroPedidosCompra"_s);
    EXPECT_EQ(filter.windowTitle(), u"FILTRO PEDIDOS"_s);
    QCheckBox* data = nullptr;
    QStringList boxes;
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
    EXPECT_EQ(filter.edData2->text(), u"31/12/2050"_s);
}
