// The sale-notes list on screen: its keys open the sale note, the items of a
// finished note, the search, the filter and the printed list; the printed
// list is drawn to PDF.

#include "core/ItemNumber.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/sales/tests/SaleNotesFixture.h"
#include "backoffice/sales/ui/SaleNoteWindows.h"
#include "backoffice/sales/ui/TfrmListaNotasdeVenda.h"
#include "report/Renderer.h"
#include "report/ui/ReportPrinter.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QApplication>
#include <QTest>
#include "core/ui/FormKeys.h"

namespace {

// Delivers one bare key press straight to the widget, without a release or any text, so it suits
// function keys and Enter but not typing. sendEvent is synchronous: when it returns, the key's
// handler has run to its end, with every dialog it put through pickers::shower().
void key(QWidget* w, int k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

// setText puts the text in whole and emits no textEdited; the Return that follows is what makes
// the box check it.
void type(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->setText(text);
    key(box, Qt::Key_Return);
}

} // namespace

// Puts the list window on top of the SaleNotes data. The tests swap pickers::shower() for a lambda
// that gets the dialog instead of running it, so a key that would wait for a user returns at once
// and the lambda plays the user. What the program says is collected by the responder.
class SaleNotesScreen : public SaleNotes {
protected:
    void SetUp() override
    {
        SaleNotes::SetUp();
        // An ASSERT that fails in the base SetUp leaves only that function, so it has to be asked
        // here before anything is built on it.
        if (HasFatalFailure())
            return;
        // The filter is one instance for the whole process; without this a filter set by an
        // earlier test would decide which rows this one sees.
        salenotes::FilterState::instance() = salenotes::FilterState();
        // The one item of note 000001. The executor test opens the note by this same number, 01
        // and time of 10:30, so those values must be changed together.
        insertRow(u"Iteven"_s, {{u"Numnfi"_s, u"000001"_s}, {u"DTASAI"_s, QDateTime(QDate(2026, 3, 2), QTime(10, 30))}, {u"Codloj"_s, u"01"_s},
                                {u"Status"_s, 1}, {u"ITENS"_s, itemnumber::toDb(1)}, {u"codigopadrao"_s, u"000001"_s}, {u"Codprd"_s, u"P1"_s}, {u"DESPRD"_s, u"CAMISA"_s}});
        list = std::make_unique<TfrmListaNotasdeVenda>(nucleo(), u"ANA"_s);
        list->show();
        // the notes are of March 2026
        salenotes::FilterState::instance().from = u"01/03/2026"_s;
        salenotes::FilterState::instance().to = u"31/03/2026"_s;
        // Reads the list again once both ends of the period are set; the tests count on the three
        // March notes it then holds.
        list->Reload();
    }
    void TearDown() override
    {
        // The tests' lambdas capture their local variables by reference, and those are gone by
        // now, so the hook that runs dialogs goes back in.
        pickers::shower() = [](QDialog& d) { d.exec(); };
        // The window was built on the base fixture's nucleo(), so it must go before the base is
        // torn down.
        list.reset();
        SaleNotes::TearDown();
    }
    // Takes the number from the rules' current record and not from the grid's text, so a check on
    // it also shows that the selected line and the record behind it agree.
    QString currentNumber() { return list->rules().currentValue(u"Numnfi"_s).toString(); }
    // Moves the current cell as a user would, so the grid emits its change signals; on the row
    // already current it emits none.
    void selectRow(int row) { list->grdNotas->setCurrentCell(row, 0); }

    std::unique_ptr<TfrmListaNotasdeVenda> list;
};

// Insert and F2 both end in the openSaleNote callback, unless the note is finished: then F2 shows
// its items in a dialog and the callback is left alone.
TEST_F(SaleNotesScreen, InsAndF2OpenTheSaleNoteOrTheItemsOfAFinishedNote)
{
    EXPECT_EQ(list->windowTitle(), u"WJX Quorvel"_s);
    EXPECT_EQ(list->lblTitulo->text(), u"LISTA DE PEDIDOS DE VENDA"_s);
    EXPECT_EQ(list->lblFiltro->text(), u"F6 - Filtro (Ativado)"_s);
    EXPECT_TRUE(list->lblHint1->text().startsWith(u"INS - Inserir"_s));
    // The register has a fourth note, outside March, which the F6 test meets once the period is
    // off.
    ASSERT_EQ(list->grdNotas->rowCount(), 3);
    EXPECT_EQ(list->grdNotas->item(0, 3)->text(), u"ALFA LOJA"_s);
    EXPECT_EQ(list->grdNotas->item(0, 5)->text(), u"100,00"_s);
    // The picture is only saved when the variable names a folder; an ordinary run writes nothing.
    if (const QString folder = qEnvironmentVariable("MARLUNE_SCREENSHOTS"); !folder.isEmpty()) {
        list->resize(900, 420);
        list->grab().save(QDir(folder).filePath(u"sale-notes-list.png"_s));
    }

    // without the entry screen the keys say so
    key(list->grdNotas, Qt::Key_Insert);
    EXPECT_EQ(responder->lastText(), u"A tela de nota de venda não está disponível neste programa."_s);

    // Collects mode and number of each call, and is never emptied, so the later checks see the
    // calls of the whole test in order.
    QList<std::pair<int, QString>> opened;
    // Stands in for the entry screen and saves nothing. Insert is expected to pass mode 0 and a
    // record without a number, F2 mode 1 and the record of the current note.
    list->openSaleNote = [&](QWidget* parent, int mode, const QSqlRecord& row) {
        EXPECT_EQ(parent, list.get());
        opened.append({mode, row.value(u"Numnfi"_s).toString()});
    };
    selectRow(0);
    key(list->grdNotas, Qt::Key_Insert);
    // back on the note that was last before the new one
    EXPECT_EQ(currentNumber(), u"000003"_s);
    selectRow(1);
    key(list->grdNotas, Qt::Key_F2);
    EXPECT_EQ(opened, (QList<std::pair<int, QString>>{{0, QString()}, {1, u"000002"_s}}));
    EXPECT_EQ(currentNumber(), u"000002"_s);

    // a confirmed note shows its items instead
    QStringList shown;
    int items = -1;
    // The dialog is looked at but not run: its name is noted and, if it is the items window, its
    // number of rows. The rows must therefore be loaded before the dialog is handed to the shower.
    pickers::shower() = [&](QDialog& d) {
        shown << d.objectName();
        if (auto* w = qobject_cast<TFrmItensdaNota*>(&d))
            items = w->grdItens->rowCount();
    };
    selectRow(0);
    key(list->grdNotas, Qt::Key_F2);
    EXPECT_EQ(shown, QStringList{u"FrmItensdaNota"_s});
    EXPECT_EQ(items, 1);
    // Still the two calls from before: the finished note did not go through the callback.
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(currentNumber(), u"000001"_s);
}

// The search runs inside the F5 key, so the lambda must be in place before the key is sent and the
// checks on the list come after it.
TEST_F(SaleNotesScreen, F5FindsANoteAndTheListShowsItsDay)
{
    // An ASSERT in here ends only the lambda, not the test, and needs it to return void.
    pickers::shower() = [](QDialog& d) {
        auto* search = qobject_cast<TfrmPesquisaNotasdeVenda*>(&d);
        ASSERT_TRUE(search);
        // The lambda takes the place of exec(), which would have shown the dialog.
        d.show();
        // The short number is enough: 2 finds note 000002.
        type(search->txtNota, u"2"_s);
        type(search->txtData, u"99/99/9999"_s);   // refused, stays
        // A blank date is let through, and the blank boxes after it do not narrow the search: the
        // one row is found by the number alone.
        type(search->txtData, QString());
        type(search->txtEmpresa, QString());
        type(search->txtObservacao, QString());
        ASSERT_EQ(search->grdPesquisa->rowCount(), 1);
        EXPECT_EQ(search->grdPesquisa->item(0, 3)->text(), u"ALFA COMERCIO"_s);
        key(search->grdPesquisa, Qt::Key_Return);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    };
    key(list->grdNotas, Qt::Key_F5);
    // Looks among all the messages, since the refusal came while the dialog was still being filled
    // in.
    EXPECT_TRUE(responder->texts().contains(u"Data Inválida !!!"_s));
    ASSERT_EQ(list->grdNotas->rowCount(), 1);
    EXPECT_EQ(currentNumber(), u"000002"_s);
    // The search moves the start of the shared period to the day of the note found, 15/03/2026,
    // which is why the list went from three rows to one.
    EXPECT_EQ(salenotes::FilterState::instance().from, u"15/03/2026"_s);
}

// Three F6 presses on the same state, each building on what the one before left; the steps cannot
// be reordered.
TEST_F(SaleNotesScreen, F6FiltersTheListAndShowsWhetherAFilterIsOn)
{
    pickers::shower() = [](QDialog& d) {
        auto* filter = qobject_cast<TfrmFiltroNotasdeVenda*>(&d);
        ASSERT_TRUE(filter);
        // Ticked because SetUp gave the state a period; a box without a condition leaves its field
        // disabled.
        EXPECT_TRUE(filter->chkData->isChecked());
        EXPECT_TRUE(filter->txtDataInicial->isEnabled());
        EXPECT_FALSE(filter->txtCliente->isEnabled());
        filter->chkDestinatario->setChecked(true);
        EXPECT_TRUE(filter->txtCliente->isEnabled());
        filter->txtCliente->setText(u"ANA"_s);
        filter->btnOK->click();
    };
    key(list->grdNotas, Qt::Key_F6);
    ASSERT_EQ(list->grdNotas->rowCount(), 1);
    EXPECT_EQ(currentNumber(), u"000003"_s);
    EXPECT_EQ(list->lblFiltro->text(), u"F6 - Filtro (Ativado)"_s);

    // every box unticked: the whole register, and the filter off
    pickers::shower() = [](QDialog& d) {
        auto* filter = qobject_cast<TfrmFiltroNotasdeVenda*>(&d);
        ASSERT_TRUE(filter);
        // The dialog comes up with what the last OK kept.
        EXPECT_TRUE(filter->chkDestinatario->isChecked());
        EXPECT_EQ(filter->txtCliente->text(), u"ANA"_s);
        // Unticking the date does not blank the period but opens it: the end becomes 31/12/2050.
        filter->chkData->setChecked(false);
        EXPECT_EQ(filter->txtDataFinal->text(), u"31/12/2050"_s);
        filter->chkDestinatario->setChecked(false);
        EXPECT_TRUE(filter->txtCliente->text().isEmpty());
        filter->btnOK->click();
    };
    key(list->grdNotas, Qt::Key_F6);
    // One more than the three of March, as the note outside the period is now listed too.
    EXPECT_EQ(list->grdNotas->rowCount(), 4);
    EXPECT_EQ(list->lblFiltro->text(), u"F6 - Filtro (Desativado)"_s);

    // Cancel leaves the filter as it was
    pickers::shower() = [](QDialog& d) {
        auto* filter = qobject_cast<TfrmFiltroNotasdeVenda*>(&d);
        ASSERT_TRUE(filter);
        filter->chkCFOP->setChecked(true);
        filter->txtCFOP->setText(u"6102"_s);
        // The CFOP typed above must not reach the state, so the list keeps its four rows.
        filter->btnCancelar->click();
    };
    key(list->grdNotas, Qt::Key_F6);
    EXPECT_EQ(list->grdNotas->rowCount(), 4);
}

// F3 brings up two dialogs in turn, and the preview is the second. The lambda runs neither, so the
// first is left with the settings it came up with.
TEST_F(SaleNotesScreen, F3PreviewsThePrintedListOnTheChosenPrinter)
{
    QStringList shown;
    int pages = 0;
    pickers::shower() = [&](QDialog& d) {
        shown << d.objectName();
        if (auto* preview = qobject_cast<reportui::ReportPreview*>(&d))
            pages = preview->pageCount();
    };
    key(list->grdNotas, Qt::Key_F3);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.last(), u"TfrmrelNotasdeVendaGeral"_s);
    EXPECT_EQ(pages, 1);
}

TEST_F(SaleNotesScreen, ExecutorOfAnItemChangesThroughItsDialog)
{
    insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00012"_s}, {u"Nomabv"_s, u"CARLOS"_s}});
    TFrmItensdaNota items(nucleo(), u"ANA"_s);
    // Grants every permission, so the result does not hang on the rights of the user ANA.
    items.rules().SetPermission([](const QString&) { return true; });
    ASSERT_EQ(items.Open(u"000001"_s, u"01"_s, QDateTime(QDate(2026, 3, 2), QTime(10, 30)), 1), 1);
    items.show();
    // No row is selected yet, so F8 only gives the message.
    key(items.grdItens, Qt::Key_F8);
    EXPECT_EQ(responder->lastText(), u"PARA ESSA FUNÇÃO É OBRIGATÓRIO SELECIONAR ITENS NO GRID"_s);
    items.grdItens->selectRow(0);
    pickers::shower() = [](QDialog& d) {
        auto* dialog = qobject_cast<TfrmTrocaExecutor*>(&d);
        ASSERT_TRUE(dialog);
        d.show();
        // The code is filled up to five digits: 12 becomes 00012, the form in which the employee
        // was inserted.
        type(dialog->txtCodigo, u"12"_s);
        EXPECT_EQ(dialog->txtCodigo->text(), u"00012"_s);
        EXPECT_EQ(dialog->lblNome->text(), u"CARLOS"_s);
        dialog->btnOK->click();
    };
    // The answer is set before the key, because the question comes up while F8 is still being
    // handled.
    responder->yes();
    key(items.grdItens, Qt::Key_F8);
    // Checked in the table and in the grid, so the change is both saved and shown.
    EXPECT_EQ(value(u"select idExecutor from Iteven where Numnfi = '000001'"_s).toString(), u"00012"_s);
    EXPECT_EQ(items.grdItens->item(0, 11)->text(), u"00012"_s);
}

// The executor's code left by Tab is checked as Enter checks it: a code that
// is no number, or no employee's, is said and the cursor goes back; a known
// one shows the name.
TEST_F(SaleNotesScreen, TheExecutorsCodeLeftByTabIsCheckedAsByEnter)
{
    insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00012"_s}, {u"Nomabv"_s, u"CARLOS"_s}});
    TfrmTrocaExecutor dialog(nucleo());
    dialog.show();
    // Tab and focusWidget() only work in the active window, so the test waits until it is.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // `said` is the expected message, empty when the code is accepted; `code` is what stays in the
    // box and `name` what the label shows.
    const struct {
        const char* typed;
        QString said, code, name;
    } cases[] = {{"AB", u"Você precisa informar um código número válido."_s, u"AB"_s, QString()},
                 {"7", u"Código não Localizado bo Cadastro de Funcionários"_s, u"7"_s, QString()},
                 {"12", QString(), u"00012"_s, u"CARLOS"_s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        formkeys::focusField(dialog.txtCodigo);
        // A refused text stays in the box; without the selection the second case would type 7
        // behind AB and check AB7.
        dialog.txtCodigo->selectAll();
        QTest::keyClicks(dialog.txtCodigo, QString::fromLatin1(c.typed));
        // Cleared between typing and Tab, so only what leaving the box causes is counted.
        responder->clear();
        QTest::keyClick(dialog.txtCodigo, Qt::Key_Tab);
        // Lets queued events run first, so a cursor put back by a delayed call is seen too.
        QCoreApplication::processEvents();
        // Compares the whole list, so the same message said twice would fail as well.
        EXPECT_EQ(responder->texts(), c.said.isEmpty() ? QStringList() : QStringList{c.said});
        EXPECT_EQ(dialog.txtCodigo->text(), c.code);
        EXPECT_EQ(dialog.lblNome->text(), c.name);
        // Accepted, Tab goes on to OK; refused, the cursor is back in the box. The cast gives both
        // arms of the choice a common pointer type.
        EXPECT_EQ(QApplication::focusWidget(), c.said.isEmpty() ? static_cast<QWidget*>(dialog.btnOK) : dialog.txtCodigo);
    }
}

// Works without the window: the query, the labels and the layout are called directly, then the
// drawn PDF is read back.
TEST_F(SaleNotes, PrintedListLabelsEachNoteAndSums)
{
    // a cancelled note that had been confirmed, and a pending one until Cupom is 1
    sql(u"update Notven set Cupom = 1 where Numnfi = '000003'"_s);
    state.from = u"01/03/2026"_s;
    state.to = u"31/03/2026"_s;
    salenotes::SaleNotesList list(nucleo(), state);
    list.Ativa_Consulta_NotasdeVenda();
    ASSERT_EQ(list.rows().size(), 3);
    QStringList labels;
    for (const QSqlRecord& r : list.rows())
        labels << salenotes::StatusLabel(r);
    // Cancelled goes before confirmed: 000003 has Cupom 1 and still reads CANC. Note 000002 is
    // pending here and turns to CONF. once its Cupom is 1.
    EXPECT_EQ(labels, (QStringList{u"CONF."_s, u"PEND."_s, u"CANC."_s}));
    sql(u"update Notven set Cupom = 1 where Numnfi = '000002'"_s);
    // The update above is made behind the list's back, so the query is run again before the label
    // is looked at.
    list.Ativa_Consulta_NotasdeVenda();
    EXPECT_EQ(salenotes::StatusLabel(list.rows().at(1)), u"CONF."_s);

    salenotes::TfrmrelNotasdeVendaGeral layout;
    EXPECT_EQ(layout.title, u"NOTAS DE SAÍDA DE PRODUTOS"_s);
    EXPECT_EQ(layout.periodStart, u"00/00/2000"_s);
    layout.title = u"DOCUMENTOS DE VENDA"_s;
    layout.periodStart = state.from;
    layout.periodEnd = state.to;
    layout.companyName = u"ALFA COMERCIO LTDA"_s;
    // The time of printing is passed in, which keeps the printed date at 20/03/2026 whatever day
    // the test runs.
    const report::Document doc = layout.Build(list.rows(), QDateTime(QDate(2026, 3, 20), QTime(9, 0)));
    const QStringList t = texts(doc);
    for (const QString& s : {u"DOCUMENTOS DE VENDA"_s, u"ALFA COMERCIO LTDA"_s, u"Período: 01/03/2026 à 31/03/2026"_s, u"20/03/2026"_s,
                             u"000001 - 02/03/2026"_s, u"MARIA D'ÁVILA"_s, u"100,00"_s, u"CONF."_s, u"CANC."_s,
                             // sums: 105 + 55 + 80, 3 x 5, 100 + 50 + 75, 3 x 2 items
                             u"240,00"_s, u"15,00"_s, u"225,00"_s, u"6"_s})
        EXPECT_TRUE(t.contains(s)) << s.toStdString();
    const QString pdf = folder() + u"/notas.pdf"_s;
    report::writePdf(doc, pdf, 300);
    QProcess text;
    // Needs the pdftotext program on the path. It shows that the text really is in the PDF and not
    // just in the document the layout built.
    text.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString drawn = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(drawn.contains(u"CANC."_s));
    EXPECT_TRUE(drawn.contains(u"225,00"_s));

    // an empty list: the heading and a summary of zeros
    const report::Document empty = layout.Build({}, QDateTime(QDate(2026, 3, 20), QTime(9, 0)));
    ASSERT_EQ(empty.pages.size(), 1);
    const QStringList e = texts(empty);
    EXPECT_TRUE(e.contains(u"DOCUMENTOS DE VENDA"_s));
    // The three money sums read 0,00, and the item count, which has no decimals, reads 0.
    EXPECT_EQ(e.count(u"0,00"_s), 3);
    EXPECT_TRUE(e.contains(u"0"_s));
    const QString emptyPdf = folder() + u"/vazio.pdf"_s;
    report::writePdf(empty, emptyPdf, 300);
    QFile f(emptyPdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Every PDF file begins with these four characters.
    EXPECT_TRUE(f.read(4) == "%PDF");
}

// The filter's period: a date that is no day of the calendar is refused as
// it is left by Tab or a click, the cursor back in it; Cancel leaves
// without a word.
TEST_F(SaleNotesScreen, AFilterDateThatIsNoDayIsRefusedWhenItIsLeft)
{
    QApplication::setActiveWindow(list.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(list.get()));
    // Shows that the dialog came up at all: if F6 never reached the lambda, none of the checks in
    // it would run and the test would pass unseen.
    bool driven = false;
    pickers::shower() = [&](QDialog& d) {
        auto* filter = qobject_cast<TfrmFiltroNotasdeVenda*>(&d);
        ASSERT_TRUE(filter);
        driven = true;
        d.show();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        ASSERT_TRUE(filter->chkData->isChecked());
        struct Case {
            QLineEdit* box;
            const char* typed;
            Qt::Key key;
            bool refused;
        };
        // Each end of the period gets a day that does not exist and then a real one: 31/02/2026
        // and 05/01/2026 left by Tab, 00/00/2026 and 09/02/2026 left backwards.
        const Case cases[] = {{filter->txtDataInicial, "31022026", Qt::Key_Tab, true},
                              {filter->txtDataInicial, "05012026", Qt::Key_Tab, false},
                              {filter->txtDataFinal, "00002026", Qt::Key_Backtab, true},
                              {filter->txtDataFinal, "09022026", Qt::Key_Backtab, false}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            formkeys::focusField(c.box);
            responder->clear();
            c.box->selectAll();
            QTest::keyClicks(c.box, QString::fromLatin1(c.typed));
            // Shift goes with Backtab because that is how Shift+Tab arrives from a keyboard.
            QTest::keyClick(c.box, c.key, c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            QCoreApplication::processEvents();
            EXPECT_EQ(responder->texts(), c.refused ? QStringList{u"Data Inválida!!!"_s} : QStringList());
            // Both ways at once: the cursor is in the box if, and only if, the date was refused.
            EXPECT_EQ(QApplication::focusWidget() == c.box, c.refused);
        }
        // a wrong day left for Cancel: nothing said, nothing kept
        formkeys::focusField(filter->txtDataInicial);
        filter->txtDataInicial->selectAll();
        QTest::keyClicks(filter->txtDataInicial, u"31022026"_s);
        responder->clear();
        // A real mouse click, unlike click(), takes the way of press and release, with any change
        // of focus that brings; the date's check must stay silent even so.
        QTest::mouseClick(filter->btnCancelar, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u'|').toStdString();
        EXPECT_FALSE(d.isVisible());
    };
    key(list->grdNotas, Qt::Key_F6);
    EXPECT_TRUE(driven);
    // Still the start from SetUp, although the box had accepted 05/01/2026 before Cancel.
    EXPECT_EQ(salenotes::FilterState::instance().from, u"01/03/2026"_s);
}
