// The purchase-notes list on screen: F4 confirms the note under the cursor,
// F9 without the importer says so, F8 opens the check-in where a foreign
// code raises the alert and locks the reading until "Parar" and "Conferir"
// marks the note checked; the grain dealer's payment dialog keyed as a
// clerk does for a card in three.

#include "backoffice/general/Pickers.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/purchasing/PurchaseItemEntry.h"
#include "backoffice/purchasing/PurchaseNote.h"
#include "backoffice/purchasing/PurchaseNoteOperations.h"
#include "backoffice/purchasing/tests/PurchaseFixture.h"
#include "backoffice/purchasing/ui/TfrmConfereNotaItens.h"
#include "backoffice/purchasing/ui/TfrmListaNotasdeCompra.h"
#include "backoffice/purchasing/ui/TfrmPagamentoCompra.h"
#include "backoffice/sales/PaymentRules.h"
#include "core/Tmsn.h"
#include "core/access/LoginSession.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/Screens.h"
#include "core/ui/ListCells.h"
#include "schema/procedures/Procedures.h"
#include "report/ui/ReportPrinter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenu>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The tests put lambdas that capture their own local variables by reference into
// pickers::shower(). This guard copies the function in force when it is built and puts it back on
// leaving the test, including the early return of a failed ASSERT. Without it a dialog shown by a
// later test would run a lambda whose variables are gone.
struct ShowerGuard {
    pickers::Shower kept = pickers::shower();
    ~ShowerGuard() { pickers::shower() = kept; }
};

// Enters a text as a clerk does: focus, text, Return. The box's old content is replaced, not added
// to, and the Return lets the screen take the value and move on.
void type(QLineEdit* box, const QString& text)
{
    // Taking the focus makes the box that had it lose it, so a check on leaving that box runs
    // here, before the new text is set. Boxes with such checks have to be keyed in the screen's
    // order.
    box->setFocus();
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace

// Products are written for each test, but notes are not: a test asks for them through newNote or
// openListOnANewNote. newNote fills number and date, which planRequest and the tests' queries
// read, so it has to run before them.
class PurchaseListScreen : public PurchaseFixture {
protected:
    void SetUp() override
    {
        PurchaseFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // test the products would be written over a fixture that is not ready.
        if (HasFatalFailure())
            return;
        schema::procedures::installCaller();
        login::session().profileCode = u"000"_s;
        product(u"000101"_s, u"CAFE TORRADO"_s, 10);
        product(u"000102"_s, u"ACUCAR CRISTAL"_s, 4);
    }
    // Saves a note with its header first and then two lines, 3 units of 000101 and 2 of 000102.
    // The result is void because the ASSERT macros return from the function they stand in. A
    // caller goes on after a failure here unless it makes its own check, as the list tests do with
    // the row count.
    void newNote(bool grain = false)
    {
        PurchaseNote note(nucleo(), u"WJX"_s, grain);
        ASSERT_TRUE(note.LoadByMode(0));
        note.header().supplier = u"0007"_s;
        note.header().cfop = u"1102"_s;
        note.header().carrier = u"001"_s;
        note.header().invoiceNumber = u"4455"_s;
        // The header is saved before the lines because each PurchaseItemEntry is opened on the key
        // of the stored note.
        ASSERT_EQ(note.Salvar(), purchase::SaveResult::Saved);
        for (const auto& [code, quantity] : {std::pair{u"000101"_s, 3}, std::pair{u"000102"_s, 2}}) {
            PurchaseItemEntry entry(nucleo(), note.Key());
            ASSERT_EQ(entry.ReadCode(code), purchaseentry::Lookup::Found);
            // The answer is set before Register, since a question raised inside that call has
            // nobody to wait for. It is given anew for each line.
            responder->yes();
            // Both lines go in with the same figures and the price PriceOf derives from them, so
            // totals can be worked out from the units alone: 3 + 2 = 5 times one price.
            ASSERT_EQ(entry.Register(Money::fromUnits(quantity), Money::fromUnits(5), Money::fromUnits(50),
                                     purchaseentry::PriceOf(Money::fromUnits(5), Money::fromUnits(50)), u"09012100"_s),
                      purchaseentry::Registered::Written);
        }
        // The PurchaseNote object ends with this function, so its number and date are kept for
        // finding the row later. A second newNote overwrites them: after several calls they name
        // the last note.
        number = note.CurrentNumber();
        date = note.CurrentDate();
    }
    // A note of two lines and the list shown over it (the list frees itself).
    TfrmListaNotasdeCompra* openListOnANewNote()
    {
        newNote();
        auto* list = new TfrmListaNotasdeCompra(nucleo(), options);
        list->show();
        QCoreApplication::processEvents();
        return list;
    }
    // The payment plan of the note newNote wrote: 100,00 of products.
    TfrmNotasdeCompra::PlanRequest planRequest() const
    {
        TfrmNotasdeCompra::PlanRequest r;
        r.number = number;
        r.store = u"01"_s;
        r.entryDate = date.date().toString(u"dd/MM/yyyy"_s);
        r.issueDate = r.entryDate;
        r.invoice = u"4455"_s;
        r.supplier = u"0007"_s;
        r.collection = u"0001"_s;
        // The total is set here and not summed from the note's lines. The 100,00 shown by the
        // dialog and the instalments of 33,33 and 33,34 expected by the tests depend on this
        // figure.
        r.products = Money::fromUnits(100);
        return r;
    }
    // Empty until newNote has run, like the date below.
    QString number;
    QDateTime date;
    PurchaseEditorOptions options;
};

// The list with the look the programs install, over a note saved by its
// rules: every column whose heading names a date shows the note's day as
// dd/mm/aaaa, on either engine (SQLite keeps it as ISO text).
TEST_F(PurchaseListScreen, TheListShowsTheNotesDaysAsBrazilianDates)
{
    // Installed before the list is built, so that the list is created and painted with the look
    // already in force.
    coreui::installLook();
    TfrmListaNotasdeCompra* list = openListOnANewNote();
    ASSERT_GE(list->grListaNotas->rowCount(), 1);
    // Takes 05/03/2025 and 05/03/2025 14:30, and refuses the ISO form 2025-03-05. The anchors keep
    // a longer text that merely contains a date from passing.
    const QRegularExpression brazilian(u"^\\d\\d/\\d\\d/\\d{4}( \\d\\d:\\d\\d)?$"_s);
    QStringList dates, wrong;
    for (int c = 0; c < list->grListaNotas->columnCount(); ++c) {
        auto* heading = list->grListaNotas->horizontalHeaderItem(c);
        // Date columns are found by their headings, not by position, so the check follows a change
        // in column order. Hidden columns and those without a heading item are passed over, as the
        // user sees no date there.
        if (list->grListaNotas->isColumnHidden(c) || !heading
            || !(heading->text().contains(u"DATA"_s, Qt::CaseInsensitive) || heading->text().contains(u"EMISS"_s, Qt::CaseInsensitive)
                 || heading->text().contains(u"ENTRADA"_s, Qt::CaseInsensitive)))
            continue;
        // The text is asked for as the list displays it, because what the cell stores may differ
        // from what is painted.
        const QString shown = listcells::shownText(list->grListaNotas, list->grListaNotas->model()->index(0, c));
        dates << heading->text();
        // An empty cell is accepted: a note may lack one of its dates. Other texts are gathered
        // with their heading, so one run reports all the wrong columns together.
        if (!shown.isEmpty() && !brazilian.match(shown).hasMatch())
            wrong << heading->text() + u": "_s + shown;
    }
    // If no heading matched, the loop would check nothing and the next expectation would pass on
    // an empty list.
    EXPECT_FALSE(dates.isEmpty());
    EXPECT_EQ(wrong.join(u", "_s).toStdString(), "");
    list->close();
    // Deletion asked for with deleteLater waits for the event loop, which does not run between
    // tests. It is delivered here while the fixture the list refers to still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(PurchaseListScreen, F4ConfirmsF9WithoutTheImporterSaysSoAndF8ChecksTheNoteIn)
{
    ShowerGuard guard;
    TfrmListaNotasdeCompra* list = openListOnANewNote();
    ASSERT_EQ(list->grListaNotas->rowCount(), 1);
    EXPECT_EQ(list->lblFiltro->text(), u"F6 - Filtro (Ativado)"_s);
    EXPECT_EQ(list->grListaNotas->item(0, 0)->text(), number);
    EXPECT_EQ(list->grListaNotas->item(0, 2)->text(), u"DISTRIBUIDORA SUL LTDA"_s);
    // The units of both lines: 3 + 2 = 5.
    EXPECT_EQ(list->grListaNotas->item(0, 8)->text(), u"5"_s);

    responder->yes();
    QTest::keyClick(list->grListaNotas, Qt::Key_F4);
    EXPECT_EQ(value(u"SELECT Cupom FROM Notven WHERE Numnfi = ?"_s, {number}).toInt(), 1);

    bool started = false;
    // Stands in for launching a program: it would set the flag and report success. The flag
    // staying false shows that F9 stopped at the message before trying to start anything.
    list->startProgram = [&](const QString&, const QStringList&) { return started = true; };
    QTest::keyClick(list->grListaNotas, Qt::Key_F9);
    EXPECT_EQ(responder->lastText(), purchaselist::texts::ImporterMissing);
    EXPECT_FALSE(started);

    bool checked = false;
    // The shower receives the dialog in place of the usual display, so the whole check-in is
    // driven inside this lambda while F8 is still being handled. A failed ASSERT leaves the lambda
    // but not the test, which is why checked is set on its last line and tested after the key.
    pickers::shower() = [&](QDialog& d) {
        auto* screen = qobject_cast<TfrmConfereNotaItens*>(&d);
        ASSERT_TRUE(screen);
        screen->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(screen->lblTipoDoc->text(), u"COMPRA"_s);
        // the window carries the suite's caption, as every message box
        EXPECT_EQ(screen->windowTitle(), Tmsn::defaultCaption());
        ASSERT_EQ(screen->grditens->rowCount(), 2);
        type(screen->edtCodigo, u"555"_s);   // not in the note
        EXPECT_TRUE(screen->pnlErroItem->isVisible());
        EXPECT_EQ(screen->lblMensagem->text(), u"ITEM NÃO INCLUIDO NESTE DOCUMENTO!"_s);
        // With the box disabled, further readings cannot go in until the alert is stopped.
        EXPECT_FALSE(screen->edtCodigo->isEnabled());
        QTest::mouseClick(screen->btnStop, Qt::LeftButton);
        EXPECT_TRUE(screen->edtCodigo->isEnabled());
        // "3*" then the coffee, the sugar twice
        screen->edtCodigo->setFocus();
        screen->edtCodigo->setText(u"3"_s);
        // The star moves the 3 from the code box to the quantity box, where it applies to the next
        // code read.
        QTest::keyClick(screen->edtCodigo, '*');
        EXPECT_EQ(screen->edtQtd->text(), u"3"_s);
        // The short code 101 has to find product 000101. With the quantity of 3 this one reading
        // covers the whole first line, and the two readings of 000102 at one unit each cover the
        // second, so the note is complete when "Conferir" is pressed.
        type(screen->edtCodigo, u"101"_s);
        type(screen->edtCodigo, u"000102"_s);
        type(screen->edtCodigo, u"000102"_s);
        responder->yes();
        QTest::mouseClick(screen->btnConferir, Qt::LeftButton);
        checked = true;
    };
    QTest::keyClick(list->grListaNotas, Qt::Key_F8);
    EXPECT_TRUE(checked);
    EXPECT_EQ(value(u"SELECT Conferido FROM Notven WHERE Numnfi = ?"_s, {number}).toInt(), 1);
    list->close();
    QCoreApplication::processEvents();
    // Closing has to destroy the list and clear the shared instance, otherwise a later opening
    // could meet the old window.
    EXPECT_EQ(TfrmListaNotasdeCompra::instance(), nullptr);
}

TEST_F(PurchaseListScreen, TheCardPlanIsKeyedInThreeAndTheDialogClosesWhenPaid)
{
    ShowerGuard guard;
    setParameter(u"GeralProdutoTipoCadastro"_s, 2);
    newNote(true);
    bool closed = false;
    pickers::shower() = [&](QDialog& d) {
        auto* dialog = qobject_cast<TfrmPagamentoCompra*>(&d);
        ASSERT_TRUE(dialog);
        dialog->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog->lblTotal->text(), u"100,00"_s);
        type(dialog->txtCodOpe, u"6"_s);
        // Return completes the code with zeros to three digits, and the value box then proposes
        // the whole amount still to pay.
        EXPECT_EQ(dialog->txtCodOpe->text(), u"006"_s);
        EXPECT_EQ(dialog->txtVlrpag->text(), u"100,00"_s);
        type(dialog->txtVlrpag, u"100,00"_s);
        // Three instalments, the first after 0 days and the others 30 days apart. The Return on
        // the interval is what prepares the card panel, whose instalment box then reads 03.
        type(dialog->txtQtdprc, u"3"_s);
        type(dialog->txtPrazo, u"0"_s);
        type(dialog->txtIntervalo, u"30"_s);
        EXPECT_EQ(dialog->edPrcCartao->text(), u"03"_s);
        dialog->edCartao->setText(u"4111111111111111"_s);
        // The proposed value is confirmed as it stands. For a card this one Return puts the three
        // instalments into the plan, and as they cover the 100,00 the dialog accepts itself
        // without a click on "OK".
        type(dialog->edValorCartao, dialog->edValorCartao->text());
        // The result is read here because the dialog belongs to ShowPaymentPlan and cannot be
        // reached once that call returns.
        closed = dialog->result() == QDialog::Accepted;
    };
    const TfrmNotasdeCompra::PlanRequest r = planRequest();
    purchaseui::ShowPaymentPlan(nullptr, nucleo(), r);
    EXPECT_TRUE(closed);
    QStringList rows;
    for (const QSqlRecord& row : db::fetchAll(db(), u"SELECT Titulo, valorTitulo, tpCobranca FROM tbPagtoCompra ORDER BY Parcela"_s))
        rows << row.value(0).toString() + u" "_s + Money::fromDb(row.value(1)).format(u"0.00") + u" "_s + row.value(2).toString();
    // 100,00 / 3 gives 33,33. Two of them make 66,66, and the last title takes the remaining
    // 33,34, so the sum is exact. Each title is the invoice number followed by the instalment and
    // the count.
    EXPECT_EQ(rows, (QStringList{u"4455-01/03 33,33 CAR"_s, u"4455-02/03 33,33 CAR"_s, u"4455-03/03 33,34 CAR"_s}));
}

TEST_F(PurchaseListScreen, TheClothingEditionsListFiltersByIssueDateAndSendsTheNoteToASheet)
{
    ShowerGuard guard;
    // The edition is a process-wide flag, so it is set before the list is built and the guard
    // below turns it off on any return from the test. Left on, it would change the screens of the
    // tests that follow.
    purchase::ClothingEdition() = true;
    struct EditionGuard {
        ~EditionGuard() { purchase::ClothingEdition() = false; }
    } edition;
    TfrmListaNotasdeCompra* list = openListOnANewNote();
    ASSERT_EQ(list->grListaNotas->rowCount(), 1);
    // the nature's CFOP and the lines at sale prices
    EXPECT_EQ(list->grListaNotas->item(0, 6)->text(), u"1102"_s);
    const QSqlRecord* row = list->rules().currentRow();
    ASSERT_TRUE(row);
    // Both lines carry the same sale price, so the total is that price times 3 + 2 = 5 units.
    EXPECT_EQ(Money::fromDb(row->value(u"PrcVenTot"_s)), purchaseentry::PriceOf(Money::fromUnits(5), Money::fromUnits(50)).mul(Money::fromUnits(5)));

    // the menus, with dividers between their items
    const auto captions = [](QMenu* menu) {
        QStringList out;
        for (QAction* a : menu->actions())
            out << (a->isSeparator() ? u"-"_s : a->text());
        return out;
    };
    EXPECT_EQ(captions(list->MenuF3), (QStringList{u"Lista de Compras"_s, u"-"_s, u"Agrupado por Fornecedor"_s, u"-"_s, u"Listagem Fiscal"_s}));
    EXPECT_EQ(captions(list->MenuF7),
              (QStringList{u"Nota Resumida"_s, u"-"_s, u"Nota Somente Preço de Custo"_s, u"-"_s, u"Nota Somente com Preço de Venda"_s, u"-"_s,
                           u"Nota com Preço de Custo e Venda"_s, u"-"_s, u"Nota com Departamento"_s, u"-"_s, u"Nota &Fiscal"_s}));

    // F6: "DATA" unticked lists every date; the filter then reads as off
    bool filtered = false;
    pickers::shower() = [&](QDialog& d) {
        auto* filter = qobject_cast<TfrmFiltroNotasdeCompra*>(&d);
        ASSERT_TRUE(filter);
        EXPECT_EQ(filter->chkEmissao->text(), u"DATA"_s);
        EXPECT_TRUE(filter->chkEmissao->isChecked());
        // isVisibleTo is used because the filter is not shown in this lambda: isVisible would be
        // false for each box and prove nothing.
        EXPECT_FALSE(filter->chkEntrada->isVisibleTo(filter));
        EXPECT_FALSE(filter->chkConfirmadas->isVisibleTo(filter));
        filter->chkEmissao->click();
        EXPECT_FALSE(filter->grpPeriodo->isEnabled());
        ASSERT_TRUE(filter->Accept());
        filtered = true;
    };
    QTest::keyClick(list->grListaNotas, Qt::Key_F6);
    ASSERT_TRUE(filtered);
    // "Every date" is held as a very wide period, 01/01/1900 to 31/12/2050, and not as empty
    // dates. The caption of F6 still has to read as off with these limits set.
    EXPECT_EQ(list->rules().state().from, u"01/01/1900"_s);
    EXPECT_EQ(list->rules().state().to, u"31/12/2050"_s);
    EXPECT_TRUE(list->rules().state().byEntryDate);
    EXPECT_EQ(list->lblFiltro->text(), u"F6 - Filtro (Desativado)"_s);
    EXPECT_EQ(list->grListaNotas->rowCount(), 1);

    // the editor's legend has no register or lot keys
    {
        // The editor has no parent, so the pointer owns it, and the block destroys it before the
        // printing below.
        std::unique_ptr<TfrmNotasdeCompra> editor(CreatePurchaseNoteEditor(nucleo(), options, 1, number, date.date(), u"01"_s, nullptr));
        ASSERT_TRUE(editor);
        QStringList legends;
        for (QLabel* l : editor->findChildren<QLabel*>())
            legends << l->text();
        EXPECT_TRUE(legends.contains(purchase::texts::ClothingItemsHelp));
        EXPECT_FALSE(legends.contains(purchase::texts::ItemsHelp));
    }

    // the spreadsheet print type writes the note into the folder chosen
    QTemporaryDir dir;
    QStringList opened;
    purchaseui::NoteSheetHooks& hooks = purchaseui::NoteSheetHooks::instance();
    // The hooks are a single shared object, and the lambdas set below refer to dir and opened,
    // which are local to this test. The copy lets the earlier hooks be put back.
    const purchaseui::NoteSheetHooks kept = hooks;
    hooks.chooseFolder = [&](QWidget*) { return dir.path(); };
    hooks.open = [&](const QString& path) { opened << path; };
    // Answers the print choice without showing the dialog: the kind is set and the shower returns.
    pickers::shower() = [](QDialog&) { PrintChoice::instance().kind = 2; };
    const TdtmProduto::DocKey key{u"01"_s, number, date, 3};
    purchaseui::PrintNote(list, nucleo(), PurchasePrint::Department, key);
    // Restored before the assertions, because a failed ASSERT returns at once and would leave the
    // hooks pointing at destroyed variables.
    hooks = kept;
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QDir(dir.path()).filePath(u"NOTA DE COMPRA - "_s + number + u".xlsx"_s));
    EXPECT_GT(QFileInfo(opened.first()).size(), 0);
    list->close();
    QCoreApplication::processEvents();
}

// The filter's two date boxes: ticking one opens the period on the list's
// dates, unticking it ticks the other and closes the period on the start
// date; a period date that is no date is refused as the focus leaves it.
TEST_F(PurchaseListScreen, TheFilterDateBoxesOpenOrCloseThePeriodAndADateIsCheckedOnLeaving)
{
    // The filter is built directly on a state, without a list. The distinct start and end dates
    // let the test tell a period closed on its start from one reopened in full.
    purchaselist::FilterState state;
    state.from = u"01/03/2025"_s;
    state.to = u"31/03/2025"_s;
    state.byEntryDate = true;
    TfrmFiltroNotasdeCompra filter(nucleo(), state);
    filter.show();
    filter.activateWindow();
    // Focus changes reach the boxes only in an active window, and the check on leaving the start
    // date further down depends on them.
    QApplication::setActiveWindow(&filter);
    QCoreApplication::processEvents();
    EXPECT_TRUE(filter.chkEmissao->isChecked());
    EXPECT_TRUE(filter.grpPeriodo->isEnabled());
    filter.chkEmissao->click();   // unticked: "DATA ENTRADA" ticked, the period closed on the start date
    EXPECT_FALSE(filter.chkEmissao->isChecked());
    EXPECT_TRUE(filter.chkEntrada->isChecked());
    EXPECT_FALSE(filter.grpPeriodo->isEnabled());
    // With "DATA" unticked the end takes the start date, so the period is the single day
    // 01/03/2025. Ticking it again brings back 31/03/2025 from the state the filter was given.
    EXPECT_EQ(inputboxes::typed(filter.edFim), u"01/03/2025"_s);
    filter.chkEmissao->click();   // ticked again: the period opens on the list's dates
    EXPECT_FALSE(filter.chkEntrada->isChecked());
    EXPECT_TRUE(filter.grpPeriodo->isEnabled());
    EXPECT_EQ(inputboxes::typed(filter.edFim), u"31/03/2025"_s);
    // a start date that is no date, left for the end date
    responder->clear();
    filter.edInicio->setFocus();
    filter.edInicio->setText(u"32/13/2025"_s);
    // Moving to the end date is what triggers the check. The refusal then gives the focus back to
    // the start date, so the wrong text can be corrected at once.
    filter.edFim->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(responder->lastText(), u"Data Inválida!!!"_s);
    EXPECT_TRUE(filter.edInicio->hasFocus());
    filter.reject();
}

// The cheque and card panels of the grain dealer's payment dialog are not
// left without what a title needs: a bank before the agency, then the
// agency, the account and the cheque numbers, a due date that exists, and
// the card's number; going to "FECHAR" is left free.
TEST_F(PurchaseListScreen, TheChequeAndCardPanelsCheckTheirBoxesOnLeaving)
{
    ShowerGuard guard;
    setParameter(u"GeralProdutoTipoCadastro"_s, 2);
    // The bank must be in the table before the dialog opens, since the combo is later searched for
    // the code 001.
    insertRow(u"Bancos"_s, {{u"CODBAN"_s, u"001"_s}, {u"Desban"_s, u"BANCO DO BRASIL"_s}});
    newNote(true);
    const TfrmNotasdeCompra::PlanRequest r = planRequest();
    // Keys the header up to the interval, whose Return opens the panel of the payment code. The
    // window must be active first, or the checks that run as a box loses the focus would not take
    // place.
    const auto open = [](TfrmPagamentoCompra* dialog, const QString& code, const QString& instalments) {
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        type(dialog->txtCodOpe, code);
        type(dialog->txtVlrpag, u"100,00"_s);
        type(dialog->txtQtdprc, instalments);
        type(dialog->txtPrazo, u"0"_s);
        type(dialog->txtIntervalo, u"30"_s);
    };

    bool cheques = false;
    pickers::shower() = [&](QDialog& d) {
        auto* dialog = qobject_cast<TfrmPagamentoCompra*>(&d);
        ASSERT_TRUE(dialog);
        open(dialog, u"1"_s, u"2"_s);
        EXPECT_EQ(dialog->focusWidget(), static_cast<QWidget*>(dialog->cbBanco));
        // no bank: the agency sends the focus back to the bank
        dialog->edAgencia->setFocus();
        EXPECT_EQ(responder->lastText(), payment::texts::NoBank);
        EXPECT_EQ(dialog->focusWidget(), static_cast<QWidget*>(dialog->cbBanco));
        dialog->cbBanco->setCurrentIndex(dialog->cbBanco->findData(u"001"_s));
        // Each box gets a bad text and then a good one, in the order of the panel, so that a
        // single box is wrong at a time and the message can be tied to it. An empty refusal marks
        // a text with which the box may be left. 31/02/2026 has the right form but is no day of
        // the calendar, and the good date is reckoned from today so that the test does not age.
        const struct Case {
            QLineEdit* box;
            QString text, refusal;
        } cases[] = {
            {dialog->edAgencia, QString(), payment::texts::NoAgency},
            {dialog->edAgencia, u"1234"_s, QString()},
            {dialog->edConta, QString(), payment::texts::NoAccount},
            {dialog->edConta, u"55001"_s, QString()},
            {dialog->edCheque, QString(), payment::texts::NoCheque},
            {dialog->edCheque, u"900001"_s, QString()},
            {dialog->edVencimento, u"31/02/2026"_s, payment::texts::NoDueDate},
            {dialog->edVencimento, QDate::currentDate().addDays(1).toString(u"dd/MM/yyyy"_s), QString()},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.box->objectName().toStdString() + " " + c.text.toStdString());
            // Forgets the message of the case before, which would otherwise be taken for this
            // one's.
            responder->clear();
            type(c.box, c.text);
            if (c.refusal.isEmpty()) {
                EXPECT_TRUE(responder->shown().isEmpty()) << responder->lastText().toStdString();
                EXPECT_NE(dialog->focusWidget(), static_cast<QWidget*>(c.box));
            } else {
                EXPECT_EQ(responder->lastText(), c.refusal);
                EXPECT_EQ(dialog->focusWidget(), static_cast<QWidget*>(c.box));
            }
        }
        // "FECHAR" is pressed before a cheque value is confirmed, so no title has been entered
        // from this panel.
        QTest::mouseClick(dialog->btnFechar, Qt::LeftButton);
        cheques = true;
    };
    purchaseui::ShowPaymentPlan(nullptr, nucleo(), r);
    EXPECT_TRUE(cheques);

    bool card = false;
    pickers::shower() = [&](QDialog& d) {
        auto* dialog = qobject_cast<TfrmPagamentoCompra*>(&d);
        ASSERT_TRUE(dialog);
        open(dialog, u"6"_s, u"3"_s);
        EXPECT_EQ(dialog->focusWidget(), static_cast<QWidget*>(dialog->edCartao));
        responder->clear();
        // Return on an empty card number must bring the refusal and leave the focus where it was.
        type(dialog->edCartao, QString());
        EXPECT_EQ(responder->lastText(), payment::texts::NoCardNumber);
        EXPECT_EQ(dialog->focusWidget(), static_cast<QWidget*>(dialog->edCartao));
        // "FECHAR" is pressed without a box
        responder->clear();
        // The card box is still empty, yet going to this button raises no message. Otherwise a
        // clerk without a card number could not get out of the dialog.
        QTest::mouseClick(dialog->btnFechar, Qt::LeftButton);
        EXPECT_TRUE(responder->shown().isEmpty()) << responder->lastText().toStdString();
        EXPECT_EQ(dialog->result(), int(QDialog::Rejected));
        card = true;
    };
    purchaseui::ShowPaymentPlan(nullptr, nucleo(), r);
    EXPECT_TRUE(card);
    // Counted after both dialogs: neither the cheque plan nor the card plan given up has left a
    // title in the table.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbPagtoCompra"_s).toInt(), 0);
}

// F3's "Listagem Geral" over the list's notes: the rows alternate white and
// silver, and the summary gives the number of notes.
TEST_F(PurchaseListScreen, TheGeneralListingAlternatesItsRowsAndCountsTheNotes)
{
    ShowerGuard guard;
    newNote();
    newNote();
    // Opening the list writes the third note. Three rows are the smallest listing in which the
    // colour changes and changes back.
    TfrmListaNotasdeCompra* list = openListOnANewNote();
    ASSERT_EQ(list->grListaNotas->rowCount(), 3);
    QTest::keyClick(list->grListaNotas, Qt::Key_F3);
    ASSERT_TRUE(list->MenuF3->isVisible());
    // The menu is put away and its action triggered directly further down, so the test does not
    // depend on where the items are drawn.
    list->MenuF3->hide();
    QAction* general = nullptr;
    for (QAction* a : list->MenuF3->actions())
        if (a->text() == u"Listagem Geral"_s)
            general = a;
    ASSERT_TRUE(general);
    report::Document printed;
    QString previewName;
    pickers::shower() = [&](QDialog& d) {
        // Dialogs other than the preview are passed over without being shown. The document is
        // copied because the preview may be gone when trigger returns.
        if (auto* p = qobject_cast<reportui::ReportPreview*>(&d)) {
            printed = p->document();
            previewName = p->objectName();
        }
    };
    general->trigger();
    EXPECT_EQ(previewName, u"TfrmrelNotasdeCompraGeral"_s);
    int silver = 0;
    QStringList texts;
    for (const report::Page& page : printed.pages)
        for (const report::Item& item : page.items) {
            // A filled frame is taken as the silver band behind a row; white rows have none. Three
            // notes run white, silver, white, which makes one.
            silver += item.kind == report::Item::Frame && item.filled ? 1 : 0;
            texts << item.text;
        }
    EXPECT_EQ(silver, 1);   // the second of three
    EXPECT_TRUE(texts.contains(u"Resumo de Notas de Compra ==> 3"_s)) << texts.join(u'|').toStdString();
    list->close();
}
