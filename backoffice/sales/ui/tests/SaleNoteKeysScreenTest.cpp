// The sale-notes list's operation keys on screen: F4 confirms the note
// into stock and DEL cancels it with the reason typed in its dialog; F11
// adjusts an agreement sale's instalments in its dialog, F9 writes the
// delivery place, F7 shows the payments and F8 reprints through the print
// set-up.

#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/sales/tests/NoteOperationsFixture.h"
#include "backoffice/sales/ui/NoteDialogs.h"
#include "backoffice/sales/ui/SaleNoteWindows.h"
#include "backoffice/sales/ui/TfrmListaNotasdeVenda.h"
#include "core/access/LoginSession.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

// Presses the operation keys on the single note of the sale-notes list and checks both the dialogs
// they open and what they leave in the database. The list's dialogs are shown through
// pickers::shower(), so each test puts a lambda there that fills in and closes the dialog while
// the key press is still being handled. When keyClick returns, the operation is over and the
// tables can be read. Session, filter state and shower outlive a test, so SetUp writes the first
// two anew and TearDown puts a plain exec back.
class SaleNoteKeys : public NoteOperationsFixture {
protected:
    void SetUp() override
    {
        NoteOperationsFixture::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so without this check the
        // list would be built on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        login::session().systemName = u"WJX"_s;
        login::session().userName = u"ANA"_s;
        login::session().profileCode = u"000"_s;
        // The filter is shared state that outlives the window: it goes back to its defaults before
        // the list is built, so that no period from an earlier test reaches it.
        salenotes::FilterState::instance() = salenotes::FilterState();
        list = std::make_unique<TfrmListaNotasdeVenda>(nucleo(), u"ANA"_s);
        // Grants whatever permission an operation asks for, so a key runs into its own rules and
        // dialogs and not into a permission prompt.
        list->operations().hooks().askPermission = [](const QString&) { return true; };
        list->show();
        // The period is set once the window is up and takes effect through the explicit Reload()
        // below.
        salenotes::FilterState::instance().from = u"01/03/2026"_s;
        salenotes::FilterState::instance().to = u"31/03/2026"_s;
        list->Reload();
        // The tests press their keys without choosing a row and read row 0, and their SQL often
        // has no WHERE; both hold only while there is exactly one note.
        ASSERT_EQ(list->grdNotas->rowCount(), 1);
    }
    void TearDown() override
    {
        // The tests' lambdas capture their locals by reference, and those locals are gone by now,
        // so the lambda must not stay installed.
        pickers::shower() = [](QDialog& d) { d.exec(); };
        // The list was built on the fixture's nucleo(), so it is destroyed before the base class
        // takes the fixture down.
        list.reset();
        NoteOperationsFixture::TearDown();
    }

    std::unique_ptr<TfrmListaNotasdeVenda> list;
};

// Follows the stock there and back: confirming leaves 2 of P1 and 1 of P2, and cancelling brings
// both to 3, so the note carries one P1 and two P2.
TEST_F(SaleNoteKeys, F4ConfirmsTheNoteAndDelCancelsItWithTheTypedReason)
{
    responder->yes();
    QTest::keyClick(list->grdNotas, Qt::Key_F4);
    EXPECT_EQ(flagOf(u"Cupom"_s), 1);
    EXPECT_EQ(stock(u"P1"_s), Money::fromUnits(2));
    EXPECT_EQ(stock(u"P2"_s), Money::fromUnits(1));
    // the row shows the confirmed mark, drawn black
    EXPECT_FALSE(list->grdNotas->item(0, 7)->icon().isNull());
    EXPECT_EQ(list->grdNotas->item(0, 0)->foreground().color(), QColor(Qt::black));

    QStringList shown;
    // The lambda stands in for exec(): it shows the dialog without a loop of its own, sends the
    // keys, and the caller reads the result once the lambda returns.
    pickers::shower() = [&](QDialog& d) {
        shown << d.objectName();
        auto* reason = qobject_cast<TfrmMotivCancel*>(&d);
        ASSERT_TRUE(reason);
        d.show();
        EXPECT_EQ(d.windowTitle(), u"WJX Quorvel"_s);
        // blanks only are refused and the dialog stays
        reason->memMotivo->setPlainText(u"   "_s);
        QTest::keyClick(reason->memMotivo, Qt::Key_F2);
        EXPECT_TRUE(d.isVisible());
        reason->memMotivo->setPlainText(u"CLIENTE DESISTIU DA COMPRA"_s);
        QTest::keyClick(reason->memMotivo, Qt::Key_F2);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    };
    // Starts the record of messages afresh, so the refusal looked for below can only come from the
    // cancellation.
    responder->clear();
    responder->yes();
    QTest::keyClick(list->grdNotas, Qt::Key_Delete);
    EXPECT_EQ(shown, QStringList{u"frmMotivCancel"_s});
    EXPECT_TRUE(responder->texts().contains(u"VOCÊ PRECISA INFORMAR UM MOTIVO PARA O CANCELAMENTO"_s));
    EXPECT_EQ(flagOf(u"Cancelado"_s), 1);
    EXPECT_EQ(value(u"SELECT MOTIVCANCEL FROM Notven"_s).toString(), u"CLIENTE DESISTIU DA COMPRA"_s);
    EXPECT_EQ(stock(u"P1"_s), Money::fromUnits(3));
    EXPECT_EQ(stock(u"P2"_s), Money::fromUnits(3));
    // Cancelling also takes away the note's receivable, besides returning the goods.
    EXPECT_EQ(count(u"tbContasReceber"_s), 0);
    // Column 6 carries the cancelled mark and column 7 the confirmed one; a cancelled note shows
    // the first and loses the second.
    EXPECT_FALSE(list->grdNotas->item(0, 6)->icon().isNull());
    EXPECT_TRUE(list->grdNotas->item(0, 7)->icon().isNull());

    // Esc in the reason dialog cancels: nothing more is written
    const QStringList before = picture();
    pickers::shower() = [](QDialog& d) {
        d.show();
        QTest::keyClick(qobject_cast<TfrmMotivCancel*>(&d)->memMotivo, Qt::Key_Escape);
    };
    responder->yes();
    QTest::keyClick(list->grdNotas, Qt::Key_Delete);
    EXPECT_EQ(picture(), before);
}

TEST_F(SaleNoteKeys, F11AdjustsTheInstalmentsOfAnAgreementSaleInItsDialog)
{
    // An agreement sale is recognised by its payment: form 010 belongs to kind 10, which has
    // TipConv set, and the note's payment row is pointed at that form.
    kind(u"10"_s, {{u"TipConv"_s, 1}});
    paymentForm(u"010"_s, u"CONVENIO"_s, u"10"_s, 3, 30);
    sql(u"UPDATE Notven3 SET Codope = '010'"_s);
    // A total of 100,00 does not divide evenly by 3, which brings out how the odd cent is handled.
    sql(u"UPDATE Notven SET Vlrnfi = ?"_s, {Money::fromUnits(100).toDb()});
    list->Reload();
    // An ASSERT inside the lambda leaves only the lambda, so the count is kept out here to prove
    // that the dialog did open.
    int opened = 0;
    pickers::shower() = [&](QDialog& d) {
        ++opened;
        auto* f = qobject_cast<TfrmAjustarNotadeVenda*>(&d);
        ASSERT_TRUE(f);
        d.show();
        EXPECT_EQ(f->lblDocumento->text(), u"000010"_s);
        EXPECT_EQ(f->lblValorNota->text(), u"100,00"_s);
        EXPECT_EQ(f->txtCliente->text(), u"0100000001"_s);
        EXPECT_EQ(f->lblNomeCliente->text(), u"MARIA DAS DORES"_s);
        ASSERT_EQ(f->grdParcelas->rowCount(), 1);   // the stored instalment
        f->txtParcelas->setText(u"3"_s);
        // setText() moves no focus, so the work done on leaving the box is called directly; the
        // same goes for the due date below.
        f->leaveCount();
        EXPECT_EQ(f->txtValorParcela->text(), u"33,33"_s);
        f->txtVencimento->setText(u"31012027"_s);
        f->leaveDueDate();
        // proposed, not written
        ASSERT_EQ(f->grdParcelas->rowCount(), 3);
        // Months are counted from the first due date and cut to the month's length: 31/01 gives
        // 28/02, and the third falls on 31/03 again, not on 28/03.
        EXPECT_EQ(f->grdParcelas->item(1, 1)->text(), u"28/02/2027"_s);
        // The last instalment takes the remainder: 100,00 less twice 33,33 is 33,34.
        EXPECT_EQ(f->grdParcelas->item(2, 2)->text(), u"33,34"_s);
        EXPECT_EQ(count(u"tbContasReceber"_s), 1);
        f->btnSalvar->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    };
    QTest::keyClick(list->grdNotas, Qt::Key_F11);
    EXPECT_EQ(opened, 1);
    // The saved plan replaces the stored instalment: three rows in all, not one plus three.
    EXPECT_EQ(count(u"tbContasReceber"_s), 3);
    EXPECT_EQ(db::toDate(value(u"SELECT dtavct FROM tbContasReceber WHERE numparc = '03'"_s)), QDate(2027, 3, 31));
    EXPECT_EQ(value(u"SELECT Numpar FROM Notven"_s).toInt(), 3);

    // a cash note has nothing to adjust
    sql(u"UPDATE Notven3 SET Codope = '001'"_s);
    // The same lambda is still installed, so a dialog opened here would raise the count to 2.
    QTest::keyClick(list->grdNotas, Qt::Key_F11);
    EXPECT_EQ(opened, 1);
}

TEST_F(SaleNoteKeys, F9F7AndF8OpenTheirDialogsOnTheNote)
{
    QStringList shown;
    // One lambda serves three keys and tells the dialogs apart by type; the names gathered in
    // shown prove at the end which ones came and in what order.
    pickers::shower() = [&](QDialog& d) {
        shown << d.objectName();
        d.show();
        if (auto* place = qobject_cast<TfrmLocalEntregaCliente*>(&d)) {
            EXPECT_EQ(place->txtTaxa->text(), u"0,00"_s);
            place->txtEndereco->setText(u"AV. BRASIL, 500"_s);
            place->txtData->setText(u"12032026"_s);
            // Hour 25 does not exist, so leaving the box is refused with a message; 1030 passes
            // and is stored as 10:30.
            place->txtHora->setText(u"2501"_s);
            EXPECT_FALSE(place->leaveTime());
            place->txtHora->setText(u"1030"_s);
            EXPECT_TRUE(place->leaveTime());
            place->txtTaxa->setText(u"7,50"_s);
            place->btnOK->click();
            EXPECT_EQ(d.result(), QDialog::Accepted);
        } else if (auto* view = qobject_cast<TfrmVerPagamentoNota*>(&d)) {
            // The origin is read while the form is open, when it must name the list as the place
            // F7 was pressed.
            EXPECT_EQ(notepayments::PaymentScreenOrigin(), notepayments::Origin::SaleNotesList);
            ASSERT_EQ(view->grdPagamentos->rowCount(), 1);
            EXPECT_EQ(view->grdPagamentos->item(0, 0)->text(), u"DINHEIRO"_s);
            EXPECT_EQ(view->grdPagamentos->item(0, 1)->text(), u"170,00"_s);
            QTest::keyClick(view->grdPagamentos, Qt::Key_Escape);
        } else if (auto* setup = qobject_cast<TfrmSetupPrint*>(&d)) {
            setup->btnFechar->click();   // cancelled: nothing prints
        }
    };
    QTest::keyClick(list->grdNotas, Qt::Key_F9);
    EXPECT_EQ(value(u"SELECT EndEntrega FROM Notven"_s).toString(), u"AV. BRASIL, 500"_s);
    EXPECT_EQ(value(u"SELECT HoraEntrega FROM Notven"_s).toString(), u"10:30"_s);
    EXPECT_EQ(Money::fromDb(value(u"SELECT txEntrega FROM Notven"_s)), Money::fromCents(750));
    EXPECT_TRUE(responder->texts().contains(salenotes::TfrmLocalEntregaClienteRules::InvalidTimeText()));
    QTest::keyClick(list->grdNotas, Qt::Key_F7);
    QTest::keyClick(list->grdNotas, Qt::Key_F8);
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the commas inside the braces.
    EXPECT_EQ(shown, (QStringList{u"frmLocalEntregaCliente"_s, u"TfrmVerPagamentoNota"_s, u"TfrmSetupPrint"_s}));
}

// The adjustment typed as the clerk does: Enter walks the boxes in their
// order, the count proposes the value and the first due date, and Enter on
// the instalments' list presses "&Salvar", which writes the plan.
TEST_F(SaleNoteKeys, TheAgreementAdjustmentIsTypedByKeysAndSavedByEnter)
{
    kind(u"10"_s, {{u"TipConv"_s, 1}});
    paymentForm(u"010"_s, u"CONVENIO"_s, u"10"_s, 3, 30);
    sql(u"UPDATE Notven3 SET Codope = '010'"_s);
    list->Reload();
    QStringList walked;
    pickers::shower() = [&](QDialog& d) {
        auto* f = qobject_cast<TfrmAjustarNotadeVenda*>(&d);
        ASSERT_TRUE(f);
        d.show();
        // QApplication::focusWidget() answers only for the active window, and the checks on where
        // Enter leads depend on it.
        QApplication::setActiveWindow(&d);
        f->txtCliente->setFocus();
        const auto name = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);   // CLIENTE
        EXPECT_EQ(QApplication::focusWidget(), f->txtRequisicao);
        QTest::keyClicks(f->txtRequisicao, u"REQ77"_s);
        QTest::keyClick(f->txtRequisicao, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f->txtParcelas);
        // The old count is selected on arrival, so the typed 2 replaces it instead of being added
        // to its digits.
        EXPECT_EQ(f->txtParcelas->selectedText(), f->txtParcelas->text());
        QTest::keyClicks(f->txtParcelas, u"2"_s);
        QTest::keyClick(f->txtParcelas, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f->txtValorParcela);
        // Here the note keeps its own total of 170,00, and half of it is 85,00.
        EXPECT_EQ(f->txtValorParcela->text(), u"85,00"_s);
        QTest::keyClick(f->txtValorParcela, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f->txtVencimento);
        QTest::keyClicks(f->txtVencimento, u"10042026"_s);
        QTest::keyClick(f->txtVencimento, Qt::Key_Return);
        ASSERT_EQ(f->grdParcelas->rowCount(), 2);
        EXPECT_EQ(f->grdParcelas->item(1, 1)->text(), u"10/05/2026"_s);
        // Enter on the instalments' list presses "&Salvar"
        EXPECT_EQ(QApplication::focusWidget(), f->grdParcelas);
        walked << name();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    };
    QTest::keyClick(list->grdNotas, Qt::Key_F11);
    // One entry means the dialog opened once and the lambda got as far as the list of instalments,
    // since a failed ASSERT would have left it earlier.
    EXPECT_EQ(walked.size(), 1);
    EXPECT_EQ(count(u"tbContasReceber"_s), 2);
    // The requisition typed in the dialog ends up in the note's Formpag column.
    EXPECT_EQ(value(u"SELECT Formpag FROM Notven"_s).toString(), u"REQ77"_s);
    EXPECT_EQ(value(u"SELECT Numpar FROM Notven"_s).toInt(), 2);
}
