// The stock screens the main menu opens: the product labels from
// "Etiquetas", refused without their right, and printing to the file the
// settings name; the product register a purchase-note line opens; the
// document lists' filters on this month.

#include "backoffice/shell/ui/BuiltScreens.h"
#include "backoffice/shell/tests/ShellTestSupport.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/stock/products/ui/SearchWindows.h"
#include "backoffice/stock/ui/StockDocumentWindows.h"
#include "backoffice/stock/ui/TfrmEtiquetaProdutos.h"
#include "backoffice/purchasing/PurchaseItemEntry.h"
#include "backoffice/purchasing/PurchaseNote.h"
#include "backoffice/purchasing/PurchaseNotesList.h"
#include "backoffice/purchasing/ui/TfrmListaNotasdeCompra.h"
#include "backoffice/purchasing/ui/TfrmNotasdeCompra.h"
#include "backoffice/registers/ui/TfrmTransportadora.h"
#include "backoffice/finance/ui/AgreementWindows.h"
#include "core/AppPaths.h"
#include "core/ui/FormKeys.h"
#include "textprint/TextPrinter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTimer>
#include <QApplication>

using namespace Qt::StringLiterals;

// Drives the shell's stock and purchasing windows as a user would and checks what reaches the
// widgets, the database and the printed files. Tests seed the rows they need, log a profile in,
// open a screen by its number through a menu action or the dispatcher, and feed it keys or clicks.
// Messages and questions pass through the shared responder: answers are queued before the step
// that asks, and the recorded texts are compared afterwards. A modal dialog holds the call that
// opened it, so a zero timer or a replaced pickers::shower() is set up beforehand to act on it.
// Closed windows are deleted later, so the tests deliver the deferred deletes themselves.
class StockScreens : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // rest would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        builtScreens();
        // The settings object outlives a test, so it goes back to its defaults first. The print
        // path is set after that, or the reset would wipe it.
        GeneralSettings::instance() = GeneralSettings();
        GeneralSettings::instance().codebarPrintPath = folder() + u"/etiquetas.prn"_s;
    }
    // The product 000101 (CAFE TORRADO) with its stock record in store 01,
    // bought at 5,00 and sold at 10,00.
    void coffeeInStoreOne()
    {
        // One code, 000101, fills the line, model and product keys alike, so the four rows find
        // each other whichever of these keys joins them.
        insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000101"_s}, {u"Nomlin"_s, u"CAFE TORRADO"_s}, {u"Und"_s, u"UN"_s}, {u"NCM"_s, u"09012100"_s}});
        insertRow(u"Modelo"_s, {{u"Codmod"_s, u"000101"_s}, {u"Codlin"_s, u"000101"_s}});
        insertRow(u"Prodto"_s, {{u"Codprd"_s, u"000101"_s}, {u"Cod_Produto"_s, u"000101"_s}, {u"Codlin"_s, u"000101"_s},
                                {u"Codmod"_s, u"000101"_s}, {u"CSTICMS"_s, u"00"_s}});
        insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, u"000101"_s}, {u"Cod_Produto"_s, u"000101"_s}, {u"Codlin"_s, u"000101"_s},
                               {u"PrecoCompra"_s, Money::fromUnits(5).toDb()}, {u"PrecoVenda"_s, Money::fromUnits(10).toDb()}});
    }
};

// One form carries the whole run, so the order of the steps counts: the row's quantity reaches 2
// and is printed, then goes on to 3, and only then are reopening and closing tried.
TEST_F(StockScreens, LabelsOpenFromTheirEntryWithTheRightAndPrint)
{
    QAction* item = m_menu->menuAction(1202);
    ASSERT_TRUE(item);
    // The entry is enabled whatever the rights are, so the refusal checked next comes from
    // triggering it and not from a greyed action.
    ASSERT_TRUE(item->isEnabled());

    // The profile has an empty list of rights. The refusal must leave its message and no form
    // under 1202 in the dispatcher.
    profile(u"002"_s, {});
    logIn(u"002"_s);
    item->trigger();
    EXPECT_EQ(m_menu->dispatcher().singleList(1202), nullptr);
    EXPECT_EQ(responder->texts().first(), u"VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO !"_s);

    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Nomfan"_s, u"CENTRO"_s}});
    // Arquivo is the name, without extension, of the template written below as Etiqueta/ZEBRA.txt.
    // Padrao = 1 marks the default model, and the first print is made without choosing one.
    insertRow(u"tbModelosEtiquetas"_s, {{u"Arquivo"_s, u"ZEBRA"_s}, {u"Descri"_s, u"ZEBRA 1 COLUNA"_s}, {u"Padrao"_s, 1}});
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"L1"_s}, {u"Nomlin"_s, u"CAMISA"_s}});
    insertRow(u"Modelo"_s, {{u"Codmod"_s, u"M1"_s}, {u"Codlin"_s, u"L1"_s}});
    // Codprd and Cod_Produto differ on purpose: 789 is the code typed and the one expected in the
    // printed barcode, so mixing it up with 000001 would fail the test.
    insertRow(u"Prodto"_s, {{u"Codprd"_s, u"789"_s}, {u"Cod_Produto"_s, u"000001"_s}, {u"Codlin"_s, u"L1"_s}, {u"CodMod"_s, u"M1"_s}});
    ASSERT_TRUE(QDir(folder()).mkpath(u"Etiqueta"_s));
    QFile model(folder() + u"/Etiqueta/ZEBRA.txt"_s);
    ASSERT_TRUE(model.open(QIODevice::WriteOnly));
    model.write("<LINGUAGEM=2>\r\n<COLUNAS=1>\r\n^XA\r\n<ETIQUETA>\r\n^FO20,20^BCN,80,Y,N,N^FD<CODIGOBARRA>\r\n<FIMETIQUETA>\r\n");
    // Closing writes the buffered text to disk, which has to happen before the form reads the
    // template to print.
    model.close();

    profile(u"001"_s, {u"WJXProdutoRelatorioEtiqueta"_s});
    logIn(u"001"_s);
    // The refusal is still among the recorded texts and would fail the check that the permitted
    // opening says nothing.
    responder->clear();
    item->trigger();
    auto* form = qobject_cast<TfrmEtiquetaProdutos*>(m_menu->dispatcher().singleList(1202));
    ASSERT_TRUE(form);
    EXPECT_TRUE(responder->texts().isEmpty());
    // The entry has been triggered twice by now, once refused and once let in, and a single audit
    // row is expected for the two.
    EXPECT_EQ(auditRows(u"Solicitação de Acesso a recurso Etiquetas"_s), 1);

    // two labels keyed by their code, then printed
    for (int i = 0; i < 2; ++i) {
        form->txtcod->setText(u"789"_s);
        // The event goes straight to the box, so adding labels works before the window is shown.
        // The checks that depend on focus wait until it is active.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(form->txtcod, &enter);
    }
    // The same code keyed twice gives one row with a quantity of 2 in column 0, not two rows. The
    // box is emptied after each Enter, ready for the next code.
    ASSERT_EQ(form->grOrcamento->rowCount(), 1) << responder->texts().join(u"|"_s).toStdString();
    EXPECT_EQ(form->grOrcamento->item(0, 0)->text(), u"2"_s);
    EXPECT_TRUE(form->txtcod->text().isEmpty());
    // the window's buttons by keyboard, as every program installs its keys:
    // each reached by Tab with its key, Enter on the focused "Imprimir"
    // prints
    formkeys::installConventions();
    EXPECT_EQ(formkeys::keyboardMisses(form), QStringList());
    form->window()->show();
    // Focus follows the active window, so the window has to be active before focusWidget() can be
    // compared with the button.
    QApplication::setActiveWindow(form->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->window()));
    form->btnImprimir->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), form->btnImprimir);
    QTest::keyClick(form->btnImprimir, Qt::Key_Return);
    QFile out(GeneralSettings::instance().codebarPrintPath);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << responder->texts().join(u'|').toStdString();
    // The template's tag lines do not reach the printer. The code replaces <CODIGOBARRA> and the
    // field is closed by ^FS, giving ^FD789^FS; the quantity 2 becomes the single command ^PQ0002
    // instead of a repeated label, and ^XZ ends the format that the template's ^XA began.
    EXPECT_EQ(out.readAll(), QByteArray("^XA\r\n^FO20,20^BCN,80,Y,N,N^FD789^FS\r\n^PQ0002,0,1,Y\r\n^XZ\r\n"));
    // Enter from the store walks to the model and the code box, whose own
    // Enter adds the code typed and keeps the focus for the next one
    formkeys::focusField(form->cbEmpresa);
    QTest::keyClick(form->cbEmpresa, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->cbModelo);
    QTest::keyClick(form->cbModelo, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), form->txtcod);
    QTest::keyClicks(form->txtcod, u"789"_s);
    QTest::keyClick(form->txtcod, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->txtcod);
    // Printing leaves the row and its quantity in place, so the code typed once more takes it from
    // 2 to 3.
    EXPECT_EQ(form->grOrcamento->item(0, 0)->text(), u"3"_s);
    EXPECT_TRUE(form->txtcod->text().isEmpty());

    // the entry again brings the same form forward
    item->trigger();
    EXPECT_EQ(m_menu->dispatcher().singleList(1202), form);
    form->btnFechar->click();
    // Deferred deletes wait for an event loop that the test does not return to. Delivering them
    // here destroys the closed form, and the dispatcher then answers null for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_menu->dispatcher().singleList(1202), nullptr);
}

// The label screen's print kind is the label printer's of config.ini
// ([Orcamento] TP_PRINTER_CODEBAR: 0 thermal, 1 laser sheets), as the
// start-up reads it; the label print kind beside it (TIPO_PRINT_CODEBAR)
// does not choose it.
TEST_F(StockScreens, TheLabelsPrintKindIsTheLabelPrinterOfTheConfigFile)
{
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Nomfan"_s, u"CENTRO"_s}});
    profile(u"001"_s, {u"WJXProdutoRelatorioEtiqueta"_s});
    // This test has no logIn call: the profile is set here ahead of the start-up that each round
    // runs.
    m_loginProfile = u"001"_s;
    // The first two cases give the keys opposite values, so reading the wrong one fails: 1 beside
    // 0 must show index 1, and 0 beside 1 must show index 0. The third has neither key and expects
    // 0.
    const struct {
        const char* orcamento;
        int shown;
    } cases[] = {{"TP_PRINTER_CODEBAR=1\nTIPO_PRINT_CODEBAR=0\n", 1},
                 {"TP_PRINTER_CODEBAR=0\nTIPO_PRINT_CODEBAR=1\n", 0},
                 {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orcamento);
        // The file has to be in place before FormShow(), which reads it. Each round writes it
        // anew, so no key is left over from the case before.
        writeConfig(u"[Orcamento]\n"_s + QString::fromLatin1(c.orcamento));
        ASSERT_TRUE(startup().FormShow()) << responder->texts().join(u" | "_s).toStdString();
        m_menu->menuAction(1202)->trigger();
        auto* form = qobject_cast<TfrmEtiquetaProdutos*>(m_menu->dispatcher().singleList(1202));
        ASSERT_TRUE(form) << responder->texts().join(u" | "_s).toStdString();
        form->window()->show();
        EXPECT_EQ(form->RdEtiq->currentIndex(), c.shown);
        form->btnFechar->click();
        // The form must be gone before the next round, because triggering the entry while it lives
        // brings the same form forward, with the print kind of the previous case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

namespace {

// Sends a single press, without the release, directly to the widget, so the widget needs no focus.
void key(QWidget* w, int k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

} // namespace

// The "..." beside the model edits the model list in place.
TEST_F(StockScreens, TheLabelFormsModelListIsEditedInPlace)
{
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Nomfan"_s, u"CENTRO"_s}});
    insertRow(u"tbModelosEtiquetas"_s, {{u"Arquivo"_s, u"ZEBRA"_s}, {u"Descri"_s, u"ZEBRA 1 COLUNA"_s}, {u"Padrao"_s, 1}});
    profile(u"001"_s, {u"WJXProdutoRelatorioEtiqueta"_s});
    logIn(u"001"_s);
    m_menu->menuAction(1202)->trigger();
    auto* form = qobject_cast<TfrmEtiquetaProdutos*>(m_menu->dispatcher().singleList(1202));
    ASSERT_TRUE(form);

    // a new model typed in the last row, the default one renamed, then deleted
    form->btnModelos->click();
    // isVisibleTo() asks whether the grid would show together with the form, so the answer does
    // not depend on the form itself being on screen.
    ASSERT_TRUE(form->grModelos->isVisibleTo(form));
    // One row for the stored model and an empty one below it for typing a new model.
    ASSERT_EQ(form->grModelos->rowCount(), 2);
    // setText() signals the change at once, as an edit by hand would. The description goes in
    // before the key Arquivo, so the row is complete when the key arrives; then the table, the
    // combo and a new empty last row, the third, are checked.
    form->grModelos->item(1, 1)->setText(u"ARGOX 2 COLUNAS"_s);
    form->grModelos->item(1, 0)->setText(u"ARGOX"_s);
    EXPECT_EQ(value(u"select Descri from tbModelosEtiquetas where Arquivo = 'ARGOX'"_s).toString(), u"ARGOX 2 COLUNAS"_s);
    EXPECT_EQ(form->cbModelo->count(), 2);
    ASSERT_EQ(form->grModelos->rowCount(), 3);
    // The position of the stored models is looked up and not assumed. They fill rows 0 and 1, with
    // the empty row after them, so what is not in row 0 is in row 1.
    const int zebra = form->grModelos->item(0, 0)->text() == u"ZEBRA" ? 0 : 1;
    form->grModelos->item(zebra, 0)->setText(u"ZEBRA2"_s);
    // Padrao is still 1 under the new name and the table still has two rows, so the rename changed
    // the row in place and kept it as the default.
    EXPECT_EQ(value(u"select count(*) from tbModelosEtiquetas where Arquivo = 'ZEBRA2' and Padrao = 1"_s).toInt(), 1);
    EXPECT_EQ(value(u"select count(*) from tbModelosEtiquetas"_s).toInt(), 2);
    // Looked up again, because the rename may have changed the order of the rows.
    const int argox = form->grModelos->item(0, 0)->text() == u"ARGOX" ? 0 : 1;
    form->grModelos->setCurrentCell(argox, 0);
    // The answer is queued before the key, since the deletion is confirmed while the key is being
    // handled.
    responder->yes();
    key(form->grModelos, Qt::Key_Delete);
    EXPECT_EQ(value(u"select count(*) from tbModelosEtiquetas"_s).toInt(), 1);
    EXPECT_EQ(form->cbModelo->count(), 1);
    form->btnModelos->click();
    EXPECT_FALSE(form->grModelos->isVisibleTo(form));
    form->btnFechar->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}


// Entry 1101 opens the search that tipoPesquisaProduto picks: 0 gives TfrmPesquisa, 1
// TfrmPesquisaSuper, 2 TfrmPesquisaParcial and 3 TfrmPesquisaPecas. The second half follows a
// product picked in the search into a label row.
TEST_F(StockScreens, TheProductSearchesOpenFromTheMenuAndTheLabelScreen)
{
    logIn(u"000"_s);
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Nomfan"_s, u"CENTRO"_s}});
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000001"_s}, {u"Codprd"_s, u"000001"_s}, {u"Nomlin"_s, u"CAMISA"_s}});
    insertRow(u"Modelo"_s, {{u"Codmod"_s, u"000001"_s}, {u"Codlin"_s, u"000001"_s}});
    insertRow(u"Prodto"_s, {{u"Codprd"_s, u"000001"_s}, {u"Cod_Produto"_s, u"000001"_s}, {u"Codlin"_s, u"000001"_s},
                            {u"CodMod"_s, u"000001"_s}});
    // These 4 units are the quantity expected in the label row after the pick. They are stored
    // under Codloj 01, while the form is given its store as 0001.
    insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, u"000001"_s}, {u"Cod_Produto"_s, u"000001"_s},
                           {u"Atual"_s, Money::fromUnits(4).toDb()}});
    // the window each screen opens, closed as soon as it shows
    QStringList opened;
    // Has to be called before the screen is opened: the modal dialog holds that call, and the
    // timer fires inside the dialog's own loop. If no dialog comes up nothing is added, so a
    // missing window shows as a shorter list.
    auto closeWhenShown = [&] {
        QTimer::singleShot(0, [&] {
            if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                opened << QString::fromLatin1(w->metaObject()->className());
                w->reject();
            }
        });
    };
    for (int kind : {0, 1, 2, 3}) {
        setParameter(u"tipoPesquisaProduto"_s, kind);
        closeWhenShown();
        m_menu->dispatcher().Abre_Tela(1101);
    }
    // 97 is the partial search whatever the parameter
    closeWhenShown();
    // The parameter is still 3 from the last turn of the loop, which alone would lead to
    // TfrmPesquisaPecas.
    m_menu->dispatcher().Abre_Tela(97);
    EXPECT_EQ(opened, (QStringList{u"TfrmPesquisa"_s, u"TfrmPesquisaSuper"_s, u"TfrmPesquisaParcial"_s, u"TfrmPesquisaPecas"_s,
                                   u"TfrmPesquisaParcial"_s}));

    // the label screen's F5: the detailed search of its store, whose pick
    // becomes a label row with the product's stock
    m_menu->menuAction(1202)->trigger();
    auto* form = qobject_cast<TfrmEtiquetaProdutos*>(m_menu->dispatcher().singleList(1202));
    ASSERT_TRUE(form);
    form->SetStore(u"0001"_s);
    int searches = 0;
    // Takes the place of exec(), so the search is shown and worked through without a modal loop.
    // Enter in cbNegativos comes first, because the grid needs the products of CAMISA before Enter
    // there can pick one. The reference cast throws if F5 opens another kind of dialog.
    pickers::shower() = [&](QDialog& d) {
        auto& search = dynamic_cast<TfrmPesquisa&>(d);
        ++searches;
        search.show();
        search.txtLinha->setText(u"CAMISA"_s);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(search.cbNegativos, &enter);
        QCoreApplication::sendEvent(search.dbgprodutos, &enter);
    };
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QCoreApplication::sendEvent(form->txtcod, &f5);
    // The shower is global and the lambda refers to the local counter, so exec() is put back at
    // once, ahead of the ASSERTs that could leave the test early.
    pickers::shower() = [](QDialog& d) { d.exec(); };
    EXPECT_EQ(searches, 1);
    ASSERT_EQ(form->grOrcamento->rowCount(), 1) << responder->texts().join(u"|"_s).toStdString();
    EXPECT_EQ(form->grOrcamento->item(0, 0)->text(), u"4"_s);
    EXPECT_EQ(form->grOrcamento->item(0, 1)->text(), u"000001"_s);
    form->btnFechar->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// F8 on a purchase-note line opens the standard product register, for a
// shop whose products list opens the grain dealers' register too.
TEST_F(StockScreens, APurchaseNoteLineOpensTheStandardProductRegister)
{
    logIn(u"000"_s, u"ANA"_s);
    nucleo().SetUserName(u"ANA"_s);
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Nomfan"_s, u"CENTRO"_s}, {u"Razsoc"_s, u"LOJA CENTRO LTDA"_s}});
    insertRow(u"tbDistribuidor"_s, {{u"Codforn"_s, u"0007"_s}, {u"Razsoc"_s, u"DISTRIBUIDORA SUL LTDA"_s}, {u"CGC"_s, u"11222333000181"_s}});
    // The database may already hold this operation. Removing it first leaves the row inserted next
    // as the only one for 1102, with known values.
    sql(u"DELETE FROM Natureza WHERE CFOP = '1102'"_s);
    insertRow(u"Natureza"_s, {{u"CFOP"_s, u"1102"_s}, {u"natureza"_s, u"COMPRA PARA COMERCIALIZACAO"_s}, {u"TIPO"_s, u"E"_s}});
    insertRow(u"Transportadora"_s, {{u"Codtrans"_s, u"001"_s}, {u"Razsoc"_s, u"TRANSPORTES RAPIDO LTDA"_s}});
    coffeeInStoreOne();
    // a note of one line, through the note's rules
    PurchaseNote note(nucleo(), u"WJX"_s, false);
    ASSERT_TRUE(note.LoadByMode(0));
    note.header().supplier = u"0007"_s;
    note.header().cfop = u"1102"_s;
    note.header().carrier = u"001"_s;
    note.header().invoiceNumber = u"4455"_s;
    // The header is filled and saved before the line is entered, because the item entry is built
    // on the key of the saved note.
    ASSERT_EQ(note.Salvar(), purchase::SaveResult::Saved);
    PurchaseItemEntry entry(nucleo(), note.Key());
    ASSERT_EQ(entry.ReadCode(u"000101"_s), purchaseentry::Lookup::Found);
    responder->yes();
    // The price comes from PriceOf() on the same 5 and 50 that are passed beside it, so the
    // figures of the line agree with each other.
    ASSERT_EQ(entry.Register(Money::fromUnits(3), Money::fromUnits(5), Money::fromUnits(50),
                             purchaseentry::PriceOf(Money::fromUnits(5), Money::fromUnits(50)), u"09012100"_s),
              purchaseentry::Registered::Written);

    // Set before the note is opened, so the register found at the end shows that F8 on a line does
    // not follow this parameter.
    setParameter(u"GeralProdutoTipoCadastro"_s, 2);
    m_menu->ShowMaximised();
    m_menu->dispatcher().Abre_Tela(1006);
    QCoreApplication::processEvents();
    auto* list = qobject_cast<TfrmListaNotasdeCompra*>(m_menu->dispatcher().singleList(1006));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->grListaNotas->rowCount(), 1) << responder->texts().join(u"|"_s).toStdString();
    QTest::keyClick(list->grListaNotas, Qt::Key_F2);
    ASSERT_TRUE(list->editor);
    TfrmNotasdeCompra* editor = list->editor;
    ASSERT_EQ(editor->DBGrid0->rowCount(), 1);
    // F8 is meant for the line under the cursor, so the note's only line is made current first.
    editor->DBGrid0->setCurrentCell(0, TfrmNotasdeCompra::ColCodigo);
    QString opened;
    // Queued ahead of F8, whose key click returns only when the dialog has closed. With no dialog
    // the name stays empty and the comparison fails.
    QTimer::singleShot(0, [&] {
        if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = w->objectName();
            w->reject();
        }
    });
    QTest::keyClick(editor->DBGrid0, Qt::Key_F8);
    EXPECT_EQ(opened.toStdString(), "frmCadastroProduto");
    editor->close();
    list->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The entry nota fiscal of a purchase note, from the list the menu opens:
// on the second of two notes F7's "Nota Fiscal" (its letter F) opens the
// nota-fiscal dialog for that note as an entry, typed by keys; "&OK" marks
// that note and the form of model 13 prints it to its supplier with the
// entry box marked.
TEST_F(StockScreens, ThePurchaseListsPrintMenuIssuesTheEntryNotaFiscalOfTheChosenNote)
{
    logIn(u"000"_s, u"ANA"_s);
    nucleo().SetUserName(u"ANA"_s);
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Nomfan"_s, u"CENTRO"_s}, {u"Razsoc"_s, u"LOJA CENTRO LTDA"_s}});
    insertRow(u"tbDistribuidor"_s, {{u"Codforn"_s, u"0007"_s}, {u"Razsoc"_s, u"DISTRIBUIDORA SUL LTDA"_s}, {u"CGC"_s, u"11222333000181"_s},
                                    {u"InscEst"_s, u"110042490114"_s}, {u"End1"_s, u"RUA DAS PALMEIRAS 10"_s}, {u"idEstado"_s, u"35"_s},
                                    {u"idCidade"_s, u"50308"_s}});
    sql(u"DELETE FROM Natureza WHERE CFOP = '1102'"_s);
    // EMITIRNF is set here, unlike in the test before. The nota-fiscal dialog is later checked to
    // offer 1102 among its operations.
    insertRow(u"Natureza"_s, {{u"CFOP"_s, u"1102"_s}, {u"natureza"_s, u"COMPRA PARA COMERCIALIZACAO"_s}, {u"TIPO"_s, u"E"_s}, {u"EMITIRNF"_s, 1}});
    insertRow(u"Transportadora"_s, {{u"Codtrans"_s, u"001"_s}, {u"Razsoc"_s, u"TRANSPORTES RAPIDO LTDA"_s}, {u"Endtrans"_s, u"AV BRASIL 5"_s},
                                    {u"Cgc"_s, u"11444777000161"_s}, {u"Inscest"_s, u"110042490114"_s}, {u"idEstado"_s, u"35"_s},
                                    {u"idCidade"_s, u"50308"_s}});
    coffeeInStoreOne();
    // two notes through the note's rules, of 3 and 4 units
    QStringList numbers;
    for (int units : {3, 4}) {
        PurchaseNote note(nucleo(), u"WJX"_s, false);
        ASSERT_TRUE(note.LoadByMode(0));
        note.header().supplier = u"0007"_s;
        note.header().cfop = u"1102"_s;
        note.header().carrier = u"001"_s;
        // The units end the number, giving 4453 and 4454. After the issue the second note must
        // carry 001301, while the first must still read 4453.
        note.header().invoiceNumber = u"445"_s + QString::number(units);
        ASSERT_EQ(note.Salvar(), purchase::SaveResult::Saved);
        PurchaseItemEntry entry(nucleo(), note.Key());
        ASSERT_EQ(entry.ReadCode(u"000101"_s), purchaseentry::Lookup::Found);
        responder->yes();
        ASSERT_EQ(entry.Register(Money::fromUnits(units), Money::fromUnits(5), Money::fromUnits(50),
                                 purchaseentry::PriceOf(Money::fromUnits(5), Money::fromUnits(50)), u"09012100"_s),
                  purchaseentry::Registered::Written);
        numbers << note.CurrentNumber();
    }

    // the shop's text printer and form model in config.ini; its NOTAS folder
    const QString printer = QDir(folder()).filePath(u"nf.prn"_s);
    // The start-up below loads the printer settings into this shared object. The copy is taken
    // before that and put back by the guard however the test ends, so later tests do not print to
    // this file.
    const textprint::Settings kept = textprint::Settings::instance();
    const auto restore = qScopeGuard([kept] { textprint::Settings::instance() = kept; });
    writeConfig(u"[Orcamento]\nPATH_PRINT=file:"_s + printer + u"\n[NOTA FISCAL]\nMODELO=13\n"_s);
    ASSERT_TRUE(startup().FormShow()) << responder->texts().join(u" | "_s).toStdString();
    // The folder is made ahead because the printed form is read back from it.
    ASSERT_TRUE(QDir(apppaths::dataFolder()).mkpath(u"NOTAS"_s));
    m_menu->ShowMaximised();
    m_menu->menuAction(1006)->trigger();
    QCoreApplication::processEvents();
    auto* list = qobject_cast<TfrmListaNotasdeCompra*>(m_menu->dispatcher().singleList(1006));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->grListaNotas->rowCount(), 2) << responder->texts().join(u"|"_s).toStdString();
    list->grListaNotas->setFocus();
    QTest::keyClick(list->grListaNotas, Qt::Key_Down);
    ASSERT_TRUE(list->rules().currentRow());
    // Confirms that Down reached the second note, so the later checks on the numbers do not rest
    // on the order of the list.
    ASSERT_EQ(list->rules().currentRow()->value(u"Numnfi"_s).toString().trimmed(), numbers[1]);

    bool shown = false;
    const pickers::Shower previous = pickers::shower();
    const auto restoreShower = qScopeGuard([previous] { pickers::shower() = previous; });
    // An ASSERT in here leaves only the lambda and the test body carries on. The flag set after
    // the cast tells the body whether the right dialog came up at all.
    pickers::shower() = [&](QDialog& dialog) {
        auto* d = qobject_cast<Tfrmdlgnotafiscal*>(&dialog);
        ASSERT_TRUE(d) << dialog.objectName().toStdString();
        shown = true;
        d->show();
        QApplication::setActiveWindow(d);
        QApplication::processEvents();
        // the entry operations
        ASSERT_NE(d->cbNatureza->findData(u"1102"_s), -1);
        // Index 0 is the empty line, so no operation is chosen beforehand and the arrow keys have
        // a known start.
        ASSERT_EQ(d->cbNatureza->currentIndex(), 0);
        // Whatever a box already holds is selected and erased first, or the typed digits would be
        // added to it.
        for (const auto& [box, text] : {std::pair{d->NF, u"1301"_s}, std::pair{d->Selo, u"41"_s}}) {
            box->setFocus();
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClicks(box, text);
        }
        // the operation chosen by the arrows from the empty first line
        d->cbNatureza->setFocus();
        while (d->cbNatureza->currentIndex() < d->cbNatureza->findData(u"1102"_s))
            QTest::keyClick(d->cbNatureza, Qt::Key_Down);
        EXPECT_EQ(d->cbNatureza->currentData().toString(), u"1102"_s);
        d->rgTipo[0]->setFocus();
        QTest::keyClick(d->rgTipo[0], Qt::Key_Space);
        // Clearing comes before queuing, so only what \"&OK\" asks is recorded. The answers follow
        // the order of the questions: no to printing now, yes to the form having been issued
        // correctly.
        responder->clear();
        (*responder).no().yes();
        d->ok->setFocus();
        QTest::keyClick(d->ok, Qt::Key_Return);
        d->close();
    };
    QTest::keyClick(list->grListaNotas, Qt::Key_F7);
    ASSERT_TRUE(list->MenuF7->isVisible());
    QTest::keyClick(list->MenuF7, Qt::Key_F);
    QCoreApplication::processEvents();
    ASSERT_TRUE(shown);
    // the form kept in NOTAS, not sent now; the issue confirmed
    EXPECT_EQ(responder->texts(), (QStringList{u"Deseja Imprimir a Nota Fiscal Agora?"_s, u"Nota Fiscal Emitida Corretamente?"_s}));

    // the chosen note carries the number, the other does not
    EXPECT_EQ(value(u"SELECT NumeroNF FROM Notven WHERE Status = 3 AND Numnfi = ?"_s, {numbers[1]}).toString().trimmed(), u"001301"_s)
        << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(value(u"SELECT NumeroNF FROM Notven WHERE Status = 3 AND Numnfi = ?"_s, {numbers[0]}).toString().trimmed(), u"4453"_s);
    // The number typed as 1301 is filled to six digits, both in the note and in the name of the
    // file.
    QFile form(textprint::DocumentPath(textprint::Folder::Notas, u"001301.Txt"_s));
    ASSERT_TRUE(form.open(QIODevice::ReadOnly)) << responder->texts().join(u" | "_s).toStdString();
    const QStringList lines = QString::fromLatin1(form.readAll()).split(u"\r\n"_s);
    ASSERT_GT(lines.size(), 24);
    // the mark in the entry box at column 101, the form's number at 124
    EXPECT_EQ(lines[4], QString(QChar(15)) + QString(100, u' ') + u"X"_s + QString(22, u' ') + u"001301-001"_s);
    // to the supplier, the second note's 4 units
    EXPECT_TRUE(lines[14].contains(u"DISTRIBUIDORA SUL LTDA"_s)) << lines[14].toStdString();
    EXPECT_TRUE(lines[24].contains(u"CAFE TORRADO"_s)) << lines[24].toStdString();
    // The blanks before the 4 are part of the check, so a 4 at the end of a longer figure such as
    // 14 does not pass for the quantity.
    EXPECT_TRUE(lines[24].contains(u"         4"_s)) << lines[24].toStdString();
    list->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A new note's carrier registered from the note by the keyboard alone: Tab
// from the carrier's box reaches its "...", Enter opens the carrier
// register over the note, the first carrier is keyed and confirmed there,
// and when the register closes the note is in front of the main window
// again, the new carrier chosen in its box and the cursor in it.
TEST_F(StockScreens, ThePurchaseNoteStaysInFrontAfterTheCarrierRegisterOpenedFromIt)
{
    formkeys::installConventions();
    logIn(u"000"_s, u"ANA"_s);
    nucleo().SetUserName(u"ANA"_s);
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Nomfan"_s, u"CENTRO"_s}, {u"Razsoc"_s, u"LOJA CENTRO LTDA"_s},
                              {u"idPais"_s, 1058}, {u"idEstado"_s, u"35"_s}, {u"idCidade"_s, u"50308"_s}});
    insertRow(u"tbDistribuidor"_s, {{u"Codforn"_s, u"0007"_s}, {u"Razsoc"_s, u"DISTRIBUIDORA SUL LTDA"_s}, {u"CGC"_s, u"11222333000181"_s}});
    m_menu->ShowMaximised();
    m_menu->dispatcher().Abre_Tela(1006);
    QCoreApplication::processEvents();
    auto* list = qobject_cast<TfrmListaNotasdeCompra*>(m_menu->dispatcher().singleList(1006));
    ASSERT_TRUE(list);
    QTest::keyClick(list->grListaNotas, Qt::Key_Insert);
    ASSERT_TRUE(list->editor) << responder->texts().join(u"|"_s).toStdString();
    TfrmNotasdeCompra* note = list->editor;
    // the note comes in front as it opens
    for (int i = 0; i < 100 && QApplication::activeWindow() != note->window(); ++i)
        QTest::qWait(20);
    // The wait gives up after 100 turns of 20 ms, about two seconds. The test stops here if the
    // note is not active, since the focus checks depend on it.
    ASSERT_EQ(QApplication::activeWindow(), note->window());
    // Carrier 001 does not exist yet, so finding it in the box at the end shows that it came from
    // the register.
    ASSERT_EQ(note->cbTransportador->findData(u"001"_s), -1);
    formkeys::focusField(note->cbTransportador);
    QTest::keyClick(note->cbTransportador, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), note->Button3);

    // The steps in the register run inside its modal loop, where an ASSERT would leave only the
    // timer's function. Findings are gathered as text and compared once the register has closed.
    QStringList problems;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* carrier = qobject_cast<TfrmTransportadora*>(QApplication::activeModalWidget());
        if (!carrier)
            return;
        shown = true;
        // closed however the checks end, typing or not
        const auto closing = qScopeGuard([this, carrier] {
            responder->yes();
            // A register left open would keep its modal loop running, and the Enter that opened it
            // would not return.
            carrier->close();
        });
        for (int i = 0; i < 100 && QApplication::activeWindow() != carrier; ++i)
            QTest::qWait(20);
        if (QApplication::activeWindow() != carrier)
            problems << u"the register is not in front"_s;
        carrier->btnNovo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(carrier->btnNovo, Qt::Key_Return);
        // The names are typed in small letters, while the saved Razsoc is expected in capitals:
        // \"rapido transportes ltda\" becomes RAPIDO TRANSPORTES LTDA.
        const std::pair<QLineEdit*, QString> typed[] = {
            {carrier->edtRazSoc, u"rapido transportes ltda"_s}, {carrier->edtNomFan, u"rapido"_s}, {carrier->edtCgc, u"11222333000181"_s},
            {carrier->edtEndTrans, u"rua das flores"_s},        {carrier->edtNumTrans, u"10"_s},    {carrier->edtCompl, u"galpao"_s}};
        for (const auto& [box, text] : typed) {
            formkeys::focusField(box);
            QTest::keyClicks(box, text);
        }
        // Chosen from the widest to the narrowest: country, state, city. setCurrentIndex() does
        // not send activated, which Qt keeps for a choice made by the user, so it is emitted by
        // hand for whatever listens to it.
        for (const auto& [box, key] : {std::pair{carrier->cmbPais, u"1058"_s}, std::pair{carrier->cmbUF, u"35"_s},
                                        std::pair{carrier->cmbCidade, u"50308"_s}}) {
            formkeys::focusField(box);
            box->setCurrentIndex(box->findData(key));
            emit box->activated(box->currentIndex());
        }
        // Messages from the steps before are dropped, so any text found after the key press
        // belongs to the confirmation.
        responder->clear();
        carrier->btnConfirmar->setFocus(Qt::TabFocusReason);
        QTest::keyClick(carrier->btnConfirmar, Qt::Key_Return);
        if (!responder->texts().isEmpty())
            problems << u"Confirmar refused: "_s + responder->texts().join(u"|"_s);
        // The first carrier in the table is expected to be numbered 001, the code that the note's
        // box must hold afterwards.
        if (carrier->lblCodigo->text() != u"001"_s)
            problems << u"the carrier saved as "_s + carrier->lblCodigo->text();
        carrier->btnFechar->setFocus(Qt::TabFocusReason);
        QTest::keyClick(carrier->btnFechar, Qt::Key_Return);
    });
    // Returns only after the register has closed, so the timer that works it had to be set before
    // this key.
    QTest::keyClick(note->Button3, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown);
    EXPECT_EQ(problems.join(u"\n"_s).toStdString(), "");
    EXPECT_EQ(QApplication::activeWindow(), note->window());
    EXPECT_NE(QApplication::activeWindow(), m_menu.get());
    EXPECT_EQ(QApplication::focusWidget(), note->cbTransportador);
    EXPECT_EQ(note->cbTransportador->currentData().toString(), u"001"_s);
    EXPECT_EQ(value(u"select Razsoc from Transportadora where Codtrans = '001'"_s).toString(), u"RAPIDO TRANSPORTES LTDA"_s);
    note->close();
    list->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// F6 of the production-order, requisition, cargo-manifest and purchase-order
// lists opened from the menu today: "DE" and "ATÉ" hold this month's first
// and last day, both boxes are left with no refusal, and the filter closes
// by "&OK", by "&CANCELAR" and by Esc.
TEST_F(StockScreens, TheDocumentListsFiltersOpenOnThisMonthAndCloseEveryWay)
{
    logIn(u"000"_s);
    formkeys::installConventions();
    const QDate today = QDate::currentDate();
    // The last day comes from daysInMonth(), so months of any length and leap years work: in
    // February 2024 the two texts would be 01/02/2024 and 29/02/2024.
    const QString first = QDate(today.year(), today.month(), 1).toString(u"dd/MM/yyyy"_s);
    const QString last = QDate(today.year(), today.month(), today.daysInMonth()).toString(u"dd/MM/yyyy"_s);
    const struct {
        int screen;
        const char* filter;
    } lists[] = {{1009, "TfrmFiltroOrdemProducao"}, {37, "TfrmFiltroRequisicao"}, {47, "TfrmFiltroManifestoCarga"}, {1011, "TfrmFiltroPedidosCompra"}};
    enum class Close { Ok, Cancel, Esc };
    // Four lists by three ways of closing make twelve rounds, each opening its list afresh from
    // the menu.
    for (const auto& l : lists)
        for (Close how : {Close::Ok, Close::Cancel, Close::Esc}) {
            SCOPED_TRACE(QString(u"screen %1, closed by %2"_s).arg(l.screen).arg(int(how)).toStdString());
            responder->clear();
            // The texts are copied out while the windows live, because the list and its filter are
            // gone by the time they are compared.
            QString filterName, shownFrom, shownTo, opening, label;
            QStringList problems;
            bool filterClosed = false;
            const bool listShown = fromMenu<DocumentListWindow>(l.screen, [&](DocumentListWindow& list) {
                opening = list.lblFiltro->text();
                QTimer::singleShot(0, [&] {
                    auto* f = qobject_cast<TfrmFiltroDocumentos*>(QApplication::activeModalWidget());
                    if (!f)
                        return;
                    // Becomes null if the filter is destroyed while closing, so the guard can ask
                    // about it without touching a deleted object.
                    const QPointer<TfrmFiltroDocumentos> filter(f);
                    // Runs on every way out of the function. It first records whether the tested
                    // key or button closed the filter, and only then closes one still open, so its
                    // own reject() is not counted and the modal loop ends in either case.
                    const auto closing = qScopeGuard([&] {
                        filterClosed = !filter || !filter->isVisible();
                        if (filter && filter->isVisible())
                            filter->reject();
                    });
                    if (!QTest::qWaitForWindowActive(f))
                        problems << u"the filter is not in front"_s;
                    filterName = f->objectName();
                    shownFrom = f->edData1->text();
                    shownTo = f->edData2->text();
                    // into "DE" and on by Enter: "ATÉ", then on again
                    QTest::mouseClick(f->edData1, Qt::LeftButton);
                    if (QApplication::focusWidget() != f->edData1)
                        problems << u"\"DE\" not entered"_s;
                    QTest::keyClick(f->edData1, Qt::Key_Return);
                    if (QApplication::focusWidget() != f->edData2)
                        problems << u"Enter in \"DE\" stayed"_s;
                    QTest::keyClick(f->edData2, Qt::Key_Return);
                    // back into "DE", and the dialog closed from there
                    QTest::mouseClick(f->edData1, Qt::LeftButton);
                    QPushButton *ok = nullptr, *cancel = nullptr;
                    // The buttons are found by their captions, in which the & that marks the
                    // shortcut letter is part of the text.
                    for (QPushButton* b : f->findChildren<QPushButton*>()) {
                        if (b->text() == u"&OK"_s)
                            ok = b;
                        if (b->text() == u"&CANCELAR"_s)
                            cancel = b;
                    }
                    if (!ok || !cancel) {
                        problems << u"no \"&OK\" or \"&CANCELAR\""_s;
                        return;
                    }
                    if (how == Close::Esc)
                        QTest::keyClick(f->edData1, Qt::Key_Escape);
                    else
                        QTest::mouseClick(how == Close::Ok ? ok : cancel, Qt::LeftButton);
                });
                // The key click comes back when the filter has closed, so the label read next
                // already shows the result of that closing.
                QTest::keyClick(list.grid, Qt::Key_F6);
                label = list.lblFiltro->text();
                QTest::keyClick(list.grid, Qt::Key_Escape);
                if (list.isVisible())
                    problems << u"the list stayed open after Esc"_s;
            });
            // The closed list is destroyed before the next round, which then starts from a new
            // window and not from one whose filter was turned on.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_TRUE(listShown);
            EXPECT_EQ(filterName.toStdString(), l.filter);
            EXPECT_EQ(shownFrom.toStdString(), first.toStdString());
            EXPECT_EQ(shownTo.toStdString(), last.toStdString());
            EXPECT_TRUE(filterClosed);
            EXPECT_EQ(problems.join(u" | "_s).toStdString(), "");
            // A date box that refused its value when Enter left it would have put a message here,
            // as would any other refusal in the round.
            EXPECT_EQ(responder->texts().join(u" | "_s).toStdString(), "");
            // OK with "DATA" ticked turns the filter on; closed otherwise, the
            // list keeps the label it opened with
            EXPECT_EQ(label.toStdString(), (how == Close::Ok ? u"F6 - Filtro (Ativado)"_s : opening).toStdString());
        }
}
