// The sale note on screen: opened as the sale-notes list opens it, two
// products taken through the item picker's window, a payment, the save.

#include "core/ItemNumber.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/sales/ui/TfrmFiltroItensCadastrados.h"
#include "backoffice/sales/tests/SaleNoteFixture.h"
#include "backoffice/sales/ui/TfrmNotasdeVenda.h"
#include "backoffice/sales/ui/TfrmPagamento.h"
#include "backoffice/sales/ui/tests/SaleNoteDriver.h"
#include "report/PageOutput.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QApplication>
#include "core/ui/FormKeys.h"

using namespace Qt::StringLiterals;

namespace {

// Drives the sale note's window through entry, editing, printing and refusals, and then reads the
// database or the recorded print jobs. showSaleNote shows the window through pickers::shower(),
// and so do the picker, payment and print set-up dialogs that the note opens, so a test's lambda
// is entered again while the note's own call is still running. It tells the dialogs apart by type
// and must close each one. ShowerGuard puts the former shower back, and RollRecorder takes the
// printer's place.
QString screenshotFolder() { return qEnvironmentVariable("MARLUNE_SCREENSHOTS"); }

// Puts the launchers' shower back after the test.
struct ShowerGuard {
    // Copied when the guard is built, so the guard has to be declared before the test installs its
    // own shower.
    pickers::Shower kept = pickers::shower();
    // Runs on an early return from a failed ASSERT too, so a lambda holding references to a
    // finished test's locals is not left installed.
    ~ShowerGuard() { pickers::shower() = kept; }
};

} // namespace

class SaleNoteScreen : public SaleNoteFixture {
protected:
    void SetUp() override
    {
        SaleNoteFixture::SetUp();
        // nucleo() is used only if the base set-up succeeded; the name given here is the one the
        // note shows as the person responsible.
        if (!HasFatalFailure())
            nucleo().SetUserName(u"ANA PAULA"_s);
    }
};

// The figures hang together: products 170,00 plus IPI 12,00 less the 10,00 discount make 172,00,
// and 200,00 in cash leaves 28,00 of change.
TEST_F(SaleNoteScreen, ANewNoteTakesTwoPickedItemsAndAPaymentAndIsSaved)
{
    ShowerGuard guard;
    salenotetest::Keyed keyed;
    pickers::shower() = salenotetest::newNoteDriver(*responder, keyed, [](TfrmNotasdeVenda& note) {
        EXPECT_EQ(note.lblResponsavel->text(), u"ANA PAULA"_s);
        // The picture is taken only when the environment variable names a folder; in an ordinary
        // run it is empty and nothing is written.
        if (const QString folder = screenshotFolder(); !folder.isEmpty())
            note.grab().save(QDir(folder).filePath(u"sale-note.png"_s));
    });
    // 0 with an empty record opens a new note; the tests of an existing note pass 1 and its row
    // from the list.
    showSaleNote(nullptr, nucleo(), 0, QSqlRecord());

    // The driver presses the payment button again after the save, so three names also prove that a
    // paid note opens no second payment form.
    EXPECT_EQ(keyed.opened, (QStringList{u"frmNotasdeVenda"_s, u"frmFiltroItensCadastrados"_s, u"frmPagamento"_s}));
    EXPECT_TRUE(responder->texts().contains(salenote::texts::PaidDiffers));
    const auto head = db::fetchOne(db(), u"SELECT * FROM Notven WHERE Numnfi = ? AND Status = 1"_s, {keyed.number});
    ASSERT_TRUE(head);
    EXPECT_EQ(Money::fromDb(head->value(u"Vlrnfi"_s)), Money::fromUnits(172));
    EXPECT_EQ(Money::fromDb(head->value(u"Descon"_s)), Money::fromUnits(10));
    EXPECT_EQ(head->value(u"InfAdicional1"_s).toString(), u"BALCAO"_s);
    // Item numbers are stored in a form of their own, so they go through itemnumber::toDb before
    // being compared in SQL.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Iteven WHERE Numnfi = ? AND ITENS IN (?, ?)"_s, {keyed.number, itemnumber::toDb(1), itemnumber::toDb(2)}).toInt(), 2);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven3 WHERE Numnfi = ? AND Codope = '001'"_s, {keyed.number}).toInt(), 1);
    EXPECT_EQ(Money::fromDb(value(u"SELECT Troco FROM Notven3 WHERE Numnfi = ?"_s, {keyed.number})), Money::fromUnits(28));
}

// Shows that changes to the lines are written as they are made: the note is closed with reject()
// and never saved, yet the new quantity and the deletion are in the table afterwards.
TEST_F(SaleNoteScreen, AnEditedNoteOpensOnTheListRowAndDeletesALine)
{
    ShowerGuard guard;
    const QDateTime date(QDate(2026, 6, 1), QTime(0, 0));
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000777"_s}, {u"Dtanfi"_s, date}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                            {u"Codcli"_s, u"0100000001"_s}, {u"CODOPE"_s, u"5102"_s}, {u"InfAdicional4"_s, u"1 - Emitente"_s},
                            {u"Vlrtab"_s, Money::fromUnits(30).toDb()}, {u"Vlrnfi"_s, Money::fromUnits(30).toDb()}});
    // Three lines of 10,00, P1 to P3, match the 30,00 written in the header.
    for (int i = 1; i <= 3; ++i)
        itemLine(u"000777"_s, date, i, u"P%1"_s.arg(i), Money::fromUnits(10));
    pickers::shower() = [&](QDialog& d) {
        auto* note = qobject_cast<TfrmNotasdeVenda*>(&d);
        ASSERT_TRUE(note);
        note->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(note->lblNumero->text(), u"000777"_s);
        EXPECT_EQ(note->txtData->text(), u"01/06/2026"_s);
        // The stored text "1 - Emitente" selects the button with id 0: the ids start one below the
        // number in the text.
        EXPECT_EQ(note->rgFrete->checkedId(), 0);
        ASSERT_EQ(note->grdItens->rowCount(), 3);
        // a quantity typed in place is written when the cursor leaves the line
        note->grdItens->setCurrentCell(0, TfrmNotasdeVenda::ColQtd);
        note->grdItens->item(0, TfrmNotasdeVenda::ColQtd)->setText(u"3"_s);
        // Down leaves the line and so writes it: 3 x 10 makes 30 for the line, and 30 + 10 + 10
        // makes 50 for the products.
        QTest::keyClick(note->grdItens, Qt::Key_Down);
        EXPECT_EQ(note->grdItens->item(0, TfrmNotasdeVenda::ColTotal)->text(), u"30,0000"_s);
        EXPECT_EQ(note->txtProdutos->text(), u"50,00"_s);
        // F5 finds a line by its code
        QTest::keyClick(note->grdItens, Qt::Key_F5);
        QTest::keyClicks(note->txtPesqCodigo, u"P2"_s);
        QTest::keyClick(note->txtPesqCodigo, Qt::Key_Return);
        EXPECT_EQ(note->grdItens->currentRow(), 1);
        note->grdItens->selectRow(1);
        // The answer is queued before the key, because the deletion asks its question while the
        // key press is being handled.
        responder->yes();
        QTest::keyClick(note->grdItens, Qt::Key_Delete);
        ASSERT_EQ(note->grdItens->rowCount(), 2);
        EXPECT_EQ(note->grdItens->item(1, TfrmNotasdeVenda::ColCodigo)->text(), u"P3"_s);
        // The lines after the deleted one move up and are renumbered: P3 was item 3 and is now
        // item 2, so the numbers stay without gaps.
        EXPECT_EQ(note->grdItens->item(1, TfrmNotasdeVenda::ColItem)->text(), u"2"_s);
        // 50,00 less the 10,00 of P2.
        EXPECT_EQ(note->txtProdutos->text(), u"40,00"_s);
        note->reject();
    };
    showSaleNote(nullptr, nucleo(), 1, listRow(u"000777"_s));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Iteven WHERE Numnfi = '000777'"_s).toInt(), 2);
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoTotal FROM Iteven WHERE Numnfi = '000777' AND ITENS = ?"_s, {itemnumber::toDb(1)})), Money::fromUnits(30));
}

// Insert has to save the header before it offers products, so a missing recipient stops it before
// both: no picker opens and no header is written.
TEST_F(SaleNoteScreen, InsertWithoutARecipientOpensNoPicker)
{
    ShowerGuard guard;
    QStringList opened;
    pickers::shower() = [&](QDialog& d) {
        opened << d.objectName();
        auto* note = qobject_cast<TfrmNotasdeVenda*>(&d);
        ASSERT_TRUE(note);
        note->show();
        QCoreApplication::processEvents();
        QTest::keyClick(note->grdItens, Qt::Key_Insert);
        // This asks the note for the focus within its own window, which needs no active window,
        // unlike QApplication::focusWidget().
        EXPECT_EQ(note->focusWidget(), note->cboDestinatario);
        note->reject();
    };
    showSaleNote(nullptr, nucleo(), 0, QSqlRecord());
    EXPECT_EQ(opened, QStringList{u"frmNotasdeVenda"_s});
    EXPECT_TRUE(responder->texts().contains(salenote::texts::NoCustomer));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven"_s).toInt(), 0);
}

namespace {

// Keeps the roll jobs the note prints.
class RollRecorder : public report::PageOutput {
public:
    QList<report::Document> jobs;
    void print(const report::Document& doc, const QString&, int copies) override
    {
        // One entry for each copy, so the size of the list counts copies and not calls.
        for (int i = 0; i < copies; ++i)
            jobs << doc;
    }
    // Previews go into the same list, so an empty list means that nothing was printed or
    // previewed.
    void preview(const report::Document& doc) override { jobs << doc; }
};

// Gathers the text items in page order, one to a line; a string looked for in the result has to
// lie within a single item.
QString textOf(const report::Document& doc)
{
    QStringList out;
    for (const report::Page& p : doc.pages)
        for (const report::Item& it : p.items)
            if (it.kind == report::Item::Text)
                out << it.text;
    return out.join(u'\n');
}

} // namespace

// "&Imprimir": the set-up preset from checkoutTipoImpressao and copiasCupom;
// OK prints the saved note on the roll, FECHAR prints nothing.
TEST_F(SaleNoteScreen, ImprimirPrintsTheSavedNoteThroughTheDispatcher)
{
    ShowerGuard guard;
    auto recorder = std::make_shared<RollRecorder>();
    // installPageOutput hands back the output it replaces, and the test's last line installs that
    // one again.
    const auto previous = report::installPageOutput(recorder);
    // The first two parameters differ in value, 1 for the kind and 2 for the copies, so a preset
    // that mixed them up would show.
    setParameter(u"checkoutTipoImpressao"_s, 1);
    setParameter(u"copiasCupom"_s, 2);
    setParameter(u"modoCheckOut"_s, 1);
    setParameter(u"checkoutModeloRelatorioVenda"_s, 1);
    const QDateTime date(QDate(2026, 6, 1), QTime(0, 0));
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000777"_s}, {u"Dtanfi"_s, date}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                            {u"Codcli"_s, u"0100000001"_s}, {u"CODOPE"_s, u"5102"_s}, {u"Vlrtab"_s, Money::fromUnits(20).toDb()},
                            {u"Vlrnfi"_s, Money::fromUnits(20).toDb()}});
    for (int i = 1; i <= 2; ++i)
        itemLine(u"000777"_s, date, i, u"P%1"_s.arg(i), Money::fromUnits(10));
    // The lambda reads this through a reference, so the second opening below presses FECHAR
    // without a new lambda.
    bool accept = true;
    QString presetCopies;
    // Starts at a value the set-up must replace: -1 is also what a button group returns when
    // nothing is checked.
    int presetKind = -1;
    pickers::shower() = [&](QDialog& d) {
        // The set-up arrives while the click on btnImprimir is still running in the note's branch,
        // so it is handled here and returned from before the dialog is taken for a note.
        if (auto* setup = qobject_cast<TfrmSetupPrint*>(&d)) {
            setup->show();
            QCoreApplication::processEvents();
            presetCopies = setup->edCopias->text();
            presetKind = setup->rgTipo->checkedId();
            QTest::mouseClick(accept ? setup->btnOK : setup->btnFechar, Qt::LeftButton);
            return;
        }
        auto* note = qobject_cast<TfrmNotasdeVenda*>(&d);
        ASSERT_TRUE(note);
        note->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(note->btnImprimir->isEnabled());
        QTest::mouseClick(note->btnImprimir, Qt::LeftButton);
        note->reject();
    };
    showSaleNote(nullptr, nucleo(), 1, listRow(u"000777"_s));
    EXPECT_EQ(presetKind, 1);
    EXPECT_EQ(presetCopies, u"2"_s);
    // Two copies make two jobs; if they are missing, the messages the clerk was shown are printed
    // with the failure.
    ASSERT_EQ(recorder->jobs.size(), 2) << responder->texts().join(u" | "_s).toStdString();
    const QString text = textOf(recorder->jobs.first());
    EXPECT_TRUE(text.contains(u"PEDIDO:"_s));
    EXPECT_TRUE(text.contains(u"000777"_s));
    EXPECT_TRUE(text.contains(u"LOJA CENTRO LTDA"_s));

    // Emptied so that the check after the second opening sees only what FECHAR lets through.
    recorder->jobs.clear();
    accept = false;
    showSaleNote(nullptr, nucleo(), 1, listRow(u"000777"_s));
    EXPECT_TRUE(recorder->jobs.isEmpty());
    report::installPageOutput(previous);
}

// "&Salvar" pressed from an empty nature of operation: the save's refusal
// alone is said, and the cursor goes to the box it names (the nature's own
// check on leaving it does not pull it back).
TEST_F(SaleNoteScreen, TheSavesRefusalLeadsToItsBoxWhenPressedFromAnEmptyNature)
{
    ShowerGuard guard;
    // The lambda passes over dialogs that are not the note, so this flag proves that the checks
    // inside it were reached.
    bool driven = false;
    pickers::shower() = [&](QDialog& d) {
        auto* note = qobject_cast<TfrmNotasdeVenda*>(&d);
        if (!note)
            return;
        driven = true;
        note->show();
        // Enter is sent to whichever widget has the focus, and there is none until the window is
        // active.
        QApplication::setActiveWindow(note);
        EXPECT_TRUE(QTest::qWaitForWindowActive(note));
        // by Enter from the company: recipient and seller left empty, on to the nature
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), note->cboNatureza);
        // Both ways of pressing the button are tried because a mouse click and the Alt+S shortcut
        // reach it by different paths, which may treat the focus differently.
        for (const bool byKey : {false, true}) {
            responder->clear();
            if (byKey)
                QTest::keyClick(note, Qt::Key_S, Qt::AltModifier);
            else
                QTest::mouseClick(note->btnSalvar, Qt::LeftButton);
            QTest::qWait(250);   // (the letter's click comes after its press is shown)
            // The whole list is compared, not just searched, so a second message from the nature's
            // own check would fail here.
            EXPECT_EQ(responder->texts(), QStringList{salenote::texts::NoCustomer}) << byKey;
            EXPECT_EQ(QApplication::focusWidget(), note->cboDestinatario) << byKey;
            // Puts the cursor back on the empty nature, so the second round starts where the first
            // did; messages caused by the move are then dropped.
            formkeys::focusField(note->cboNatureza);
            responder->clear();
        }
        note->reject();
    };
    showSaleNote(nullptr, nucleo(), 0, QSqlRecord());
    EXPECT_TRUE(driven);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven"_s).toInt(), 0);
}
