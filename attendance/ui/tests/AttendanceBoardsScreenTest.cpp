// The delivery board driven by its keys: F3 dispatches with the delivery
// person picked, F3 on the dispatched tab registers the return, F4 on the
// delivered tab undoes it; the till box takes digits only. The sale
// orders' invoicing board walked and pressed by its keys.

#include "attendance/ui/AttendanceBoards.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/Db.h"
#include "core/ui/FormKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

class DeliveryBoardScreen : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        m_previous = pickers::shower();
        insertRow(u"cCargo"_s, {{u"Codcar"_s, u"07"_s}, {u"Descar"_s, u"ENTREGADOR"_s}});
        insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00009"_s}, {u"Nomabv"_s, u"BETO"_s}, {u"codcar"_s, u"07"_s}});
        insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000300"_s}, {u"Dtanfi"_s, nucleo().GetServerDate().startOfDay()}, {u"Codloj"_s, u"01"_s},
                                {u"Status"_s, 1}, {u"Cupom"_s, 1}, {u"Cancelado"_s, 0}, {u"CodCaixa"_s, u"001"_s},
                                {u"StatusEntrega"_s, 1}, {u"dtInserido"_s, QDateTime::currentDateTime().addSecs(-60)},
                                {u"Vlrnfi"_s, Money::fromUnits(12).toDb()}});
    }
    void TearDown() override
    {
        pickers::shower() = m_previous;
        BackOfficeTest::TearDown();
    }
    QString state() { return value(u"SELECT StatusEntrega FROM Notven WHERE Numnfi = '000300'"_s).toString(); }
    pickers::Shower m_previous;
};

TEST_F(DeliveryBoardScreen, F3F3F4MoveASaleOutDeliveredAndBackOut)
{
    QStringList picked;
    pickers::shower() = [&](QDialog& d) {
        if (auto* picker = qobject_cast<attendanceui::TfrmListaEntregador*>(&d)) {
            picked << u"picker"_s;
            picker->Choose(0);
        }
    };
    TdtmVenda venda(nucleo());
    attendanceui::TfrmListaEntregas board(nucleo(), venda);
    board.SetContext(u"ATENDIMENTO"_s, u"MARIA"_s);
    board.show();
    board.edtLoja->setText(u"01"_s);
    board.edtCaixa->clear();
    QTest::keyClicks(board.edtCaixa, u"0a1"_s);
    EXPECT_EQ(board.edtCaixa->text(), u"01"_s);
    board.edtCaixa->setText(u"001"_s);
    ASSERT_TRUE(board.RefreshList());
    ASSERT_EQ(board.grids[0]->rowCount(), 1);
    board.grids[0]->setCurrentCell(0, 0);

    QTest::keyClick(board.grids[0], Qt::Key_F3);
    EXPECT_EQ(picked, QStringList{u"picker"_s});
    EXPECT_EQ(state(), u"2"_s);
    EXPECT_EQ(board.grids[0]->rowCount(), 0);
    board.pgEntregas->setCurrentIndex(1);
    ASSERT_EQ(board.grids[1]->rowCount(), 1);
    EXPECT_EQ(board.grids[1]->item(0, 6)->text(), u"BETO"_s);
    board.grids[1]->setCurrentCell(0, 0);
    QTest::keyClick(board.grids[1], Qt::Key_F3);
    EXPECT_EQ(state(), u"3"_s);
    board.pgEntregas->setCurrentIndex(2);
    ASSERT_EQ(board.grids[2]->rowCount(), 1);
    board.grids[2]->setCurrentCell(0, 0);
    QTest::keyClick(board.grids[2], Qt::Key_F4);
    EXPECT_EQ(state(), u"2"_s);
    EXPECT_EQ(board.grids[2]->rowCount(), 0);
    EXPECT_EQ(value(u"SELECT IdEntregador FROM Notven WHERE Numnfi = '000300'"_s).toString(), u"00009"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao LIKE 'ALTERADO STATUS DA ENTREGA (%) - Local:01 Doc:000300 Data:%'"_s)
                  .toInt(),
              3);
    // a date that is none stops the refresh with its box
    board.edtDe->setText(u"31/02/2026"_s);
    EXPECT_FALSE(board.RefreshList());
    EXPECT_TRUE(responder->lastText().contains(u"não é uma data válida"_s));
}

// A date being typed when the 15-second refresh comes: the refresh waits
// without a box (none piling up while the operator types or is away); "&OK"
// refuses it with its box and puts the focus in the date.
TEST_F(DeliveryBoardScreen, TheTimedRefreshWaitsForADateBeingTyped)
{
    TdtmVenda venda(nucleo());
    attendanceui::TfrmListaEntregas board(nucleo(), venda);
    board.SetContext(u"ATENDIMENTO"_s, u"MARIA"_s);
    board.show();
    QApplication::setActiveWindow(&board);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&board));
    board.edtLoja->setText(u"01"_s);
    board.edtCaixa->setText(u"001"_s);
    board.btnOK->click();
    ASSERT_EQ(board.grids[0]->rowCount(), 1);
    board.edtDe->setFocus();
    board.edtDe->clear();
    QTest::keyClicks(board.edtDe, u"050"_s);
    responder->clear();
    // the refresh's ticks, sooner than the board's 15 seconds
    board.tmrAtualiza->setInterval(20);
    QTest::qWait(120);
    board.tmrAtualiza->stop();
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(board.grids[0]->rowCount(), 1);
    EXPECT_EQ(QApplication::focusWidget(), board.edtDe);
    // asked for by "&OK": the box, and the date to correct
    board.edtAte->setFocus();
    board.btnOK->click();
    EXPECT_TRUE(responder->lastText().contains(u"não é uma data válida"_s)) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(QApplication::focusWidget(), board.edtDe);
}

// The requisition window: Enter on the store moves to "&OK" without
// recording anything.
TEST_F(DeliveryBoardScreen, EnterOnTheRequisitionsStoreMovesToOk)
{
    attendanceui::TFrmRequisicao d(nucleo(), {});
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    const QVariant before = value(u"SELECT COUNT(*) FROM ContaNotas"_s);
    d.cbLojas->setFocus();
    QTest::keyClick(d.cbLojas, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.btnOK);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM ContaNotas"_s), before);
}

// The sale orders' invoicing by keyboard, as every program installs its
// keys: Enter walks the period and lists its orders; "Faturar" carries its
// key, is reached by Tab and pressed by Enter (its question answered No
// invoices nothing).
class OrderBoardScreen : public BackOfficeTest {};

TEST_F(OrderBoardScreen, TheOrdersAreListedByEnterAndFaturarIsPressedByIt)
{
    formkeys::installConventions();
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"000050"_s}, {u"Nomcli"_s, u"ANA COMPRADORA"_s}});
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000201"_s}, {u"Dtanfi"_s, nucleo().GetServerDate().startOfDay()}, {u"Codloj"_s, u"01"_s},
                            {u"Status"_s, 1}, {u"Codcli"_s, u"000050"_s}, {u"Faturado"_s, 0}, {u"Cancelado"_s, 0},
                            {u"Vlrnfi"_s, Money::fromUnits(90).toDb()}, {u"DVenc1"_s, u"10/01/2027"_s}});
    attendanceui::TfrmPedidosVenda board(nucleo(), attendanceui::OrderScreen::Invoicing);
    board.show();
    board.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&board));
    EXPECT_EQ(formkeys::keyboardMisses(&board), QStringList());
    EXPECT_FALSE(formkeys::buttonKey(board.btnAcao).isEmpty());
    ASSERT_EQ(QApplication::focusWidget(), board.edtDe);
    QTest::keyClick(board.edtDe, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), board.edtAte);
    QTest::keyClick(board.edtAte, Qt::Key_Return);
    ASSERT_EQ(board.grdPedidos->rowCount(), 1);
    ASSERT_TRUE(board.btnAcao->isEnabled());
    board.grdPedidos->selectRow(0);
    board.btnAcao->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), board.btnAcao);
    responder->clear();
    responder->no();
    QTest::keyClick(board.btnAcao, Qt::Key_Return);
    EXPECT_EQ(responder->texts().size(), 1) << responder->texts().join(u'|').toStdString();
    EXPECT_EQ(value(u"SELECT Faturado FROM Notven WHERE Numnfi = '000201'"_s).toInt(), 0);
}
