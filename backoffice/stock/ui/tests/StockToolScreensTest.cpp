// The stock tools and the production, requisition and manifest screens on
// screen: fields typed and left, keys of the lists answered through the
// message service, and what each writes.

#include "backoffice/stock/ui/InventoryWindows.h"
#include "backoffice/stock/ui/StockDocumentWindows.h"
#include "backoffice/stock/ui/StockToolWindows.h"
#include "backoffice/stock/StockToolPrintouts.h"
#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/stock/ui/FormParts.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "report/ui/ReportPrinter.h"
#include "report/ReportDocument.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "schema/procedures/Procedures.h"
#include "core/Tmsn.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Presses one key on a widget directly, wherever the focus is. The text matters only for
// characters a line edit should insert; keys such as F4 or Enter are told by their code and leave
// it empty.
void key(QWidget* w, int k, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
}

// Sends the loss of focus alone, without moving the real focus to another widget, so the
// calculation a field does on leaving runs within this call.
void leave(QWidget* w)
{
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(w, &out);
}

Money units(qint64 n) { return Money::fromUnits(n); }
// Reads an amount written with a decimal point, such as "9.99". The parsed result is dereferenced
// without a check, so pass only literals that are valid numbers.
Money dec(const char* t) { return *Money::parseSql(QString::fromLatin1(t)); }

} // namespace

// Base of the screen tests: one company, supplier, brand, group and segment, and the two stores
// the production works with. It holds no products; a test adds those it needs through product,
// whose rows refer to the codes inserted here.
class StockScreens : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        schema::procedures::installCaller();
        // Finished goods are kept in store 01 and the materials of the production in store 02. The
        // production tests place their products by this: the composed one in 01, its parts in 02.
        setParameter(u"idEstoqueAcabado"_s, u"01"_s);
        setParameter(u"idEstoqueprocesso"_s, u"02"_s);
        insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA UM"_s}, {u"Nomfan"_s, u"UM"_s}});
        insertRow(u"Fornecedor"_s, {{u"Codforn"_s, u"F1"_s}, {u"Razsoc"_s, u"FABRICA"_s}});
        insertRow(u"Marcas"_s, {{u"Codmar"_s, u"01"_s}, {u"Descri"_s, u"ACME"_s}, {u"Codforn"_s, u"F1"_s}});
        insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"01"_s}, {u"Desgrp"_s, u"SETOR"_s}});
        insertRow(u"Segmento"_s, {{u"Codseg"_s, u"01"_s}, {u"Nomseg"_s, u"DEPTO"_s}});
    }
    void product(const QString& code, const QString& name, const QString& store, Money atual, Money cost, Money price)
    {
        // The line, model and product are created only the first time a code is seen, and the
        // stock row is added on every call. A second call with another store therefore adds that
        // store's stock, and the product register keeps the prices of the first call.
        if (value(u"SELECT COUNT(*) FROM Linhas WHERE Codlin = ?"_s, {code}).toInt() == 0) {
            insertRow(u"Linhas"_s, {{u"Codlin"_s, code}, {u"Nomlin"_s, name}, {u"Reffab"_s, u"R"_s}, {u"Und"_s, u"UN"_s},
                                    {u"Codmar"_s, u"01"_s}, {u"Codgrp"_s, u"01"_s}, {u"Codseg"_s, u"01"_s}});
            insertRow(u"Modelo"_s, {{u"Codmod"_s, code}, {u"Codlin"_s, code}, {u"Reffab"_s, u"R"_s}});
            insertRow(u"Prodto"_s, {{u"Codprd"_s, code}, {u"Cod_Produto"_s, code}, {u"Codlin"_s, code}, {u"CodMod"_s, code},
                                    {u"PrecoCompra"_s, cost.toDb()}, {u"PrecoVenda"_s, price.toDb()}});
        }
        insertRow(u"Estoq"_s, {{u"Codloj"_s, store}, {u"Codprd"_s, code}, {u"Cod_Produto"_s, code}, {u"Codlin"_s, code},
                               {u"Atual"_s, atual.toDb()}, {u"PrecoCompra"_s, cost.toDb()}, {u"PrecoVenda"_s, price.toDb()},
                               {u"PrecoVenda2"_s, price.toDb()}});
    }
};

// Works back from a sale price to the price one can afford to pay, then checks that an empty sale
// price stops the calculation.
TEST_F(StockScreens, CalculatorWorksOutThePurchasePrice)
{
    TFrmInfPrecoCompra form(nucleo());
    EXPECT_EQ(form.windowTitle(), u"PREÇO DE AQUISIÇÃO"_s);
    form.field(u"edtPrecoVenda"_s)->setText(u"100"_s);
    form.field(u"edtPIcms"_s)->setText(u"18"_s);
    form.field(u"edtPLucro"_s)->setText(u"20"_s);
    QLineEdit* credit = form.field(u"edtPCredIcms"_s);
    credit->setText(u"12"_s);
    // setText leaves the cursor at the end, so the typed point lands after the 12 and must show up
    // as a comma.
    key(credit, Qt::Key_Period, u"."_s);   // a typed point becomes the workstation's comma
    EXPECT_EQ(credit->text(), u"12,"_s);
    credit->setText(u"18"_s);
    leave(credit);
    // Tax and profit are taken off the sale price first, 100 - 18 - 20 = 62. The purchase price is
    // the one that still costs 62 after its 18% credit: 62 / 0.82 = 75.61.
    EXPECT_EQ(form.findChild<QLabel*>(u"lblPrecoCompra"_s)->text(), u"75,61"_s);
    EXPECT_EQ(form.field(u"v_( = ) Preço Aquisição"_s)->text(), u"62,00"_s);
    // an empty price stops the calculation with the error box
    form.field(u"edtPrecoVenda"_s)->clear();
    EXPECT_FALSE(form.calcularPrecoCompra());
    EXPECT_FALSE(responder->texts().isEmpty());
}

// Runs the rebuild once with a day that does not exist and once with a valid period of two days,
// which needs two confirmations.
TEST_F(StockScreens, RebuildChecksTheDatesAndAsksTwice)
{
    TfrmReprocessoMovimentacaoEstoq form(nucleo(), u"Marlune"_s, u"ANA"_s);
    form.mdti->setText(u"31/02/2025"_s);
    form.okClicked();
    EXPECT_EQ(responder->lastText(), u"Data Inválida"_s);
    EXPECT_FALSE(form.btnOk->isEnabled());
    form.mdti->setText(u"01/03/2025"_s);
    form.mdtf->setText(u"02/03/2025"_s);
    form.cbemp->setCurrentIndex(form.cbemp->findData(u"0001"_s));
    responder->clear();
    // Both answers are queued in advance, because the two questions are asked one after the other
    // inside okClicked. The list of boxes is cleared before, so the final message belongs to this
    // run.
    responder->yes().yes();
    // Called as a function and not through a click: the refused date has left the button disabled,
    // and a disabled button ignores clicks. A finished run enables it again.
    form.okClicked();
    EXPECT_EQ(responder->lastText(), u"Procedimento Realizado com Sucesso!!!"_s);
    EXPECT_TRUE(form.btnOk->isEnabled());
    // The company is chosen by its code 0001, while the log names the store by its last two
    // digits, 01.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao LIKE 'Reprocessando%Lj: 01'"_s).toInt(), 1);
}

// A price increase goes through a preview: Enter in the line field lists the new prices, and only
// then can they be applied. Without a percentage the preview is refused.
TEST_F(StockScreens, ReadjustmentPreviewsAndApplies)
{
    product(u"000001"_s, u"CANETA"_s, u"01"_s, units(1), units(5), dec("9.99"));
    TFrmReajustaPrecos form(nucleo(), 0, u"ANA"_s);
    EXPECT_FALSE(form.btnConfirmar->isEnabled());
    form.edtValor->clear();
    key(form.txtLinha, Qt::Key_Return);
    EXPECT_EQ(responder->lastText(), u"Informe o valor a ser reajustado!"_s);
    form.edtValor->setText(u"7"_s);
    key(form.txtLinha, Qt::Key_Return);
    ASSERT_EQ(form.grid->rowCount(), 1);
    // 9.99 raised by 7% is 10.6893. Preview and database keep the four decimals; rounding to cents
    // would give 10.69.
    EXPECT_EQ(form.grid->item(0, 4)->text(), u"10,6893"_s);
    EXPECT_TRUE(form.btnConfirmar->isEnabled());
    form.btnConfirmar->click();
    EXPECT_EQ(responder->lastText(), u"ATUALIZAÇÃO REALIZADA COM SUCESSO"_s);
    // The button is disabled again after applying. Another click would otherwise add 7% to the
    // price just raised.
    EXPECT_FALSE(form.btnConfirmar->isEnabled());
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoVenda FROM Estoq WHERE Codloj = '01'"_s)), dec("10.6893"));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbProdutoPrecoAlterado"_s).toInt(), 1);
}

TEST_F(StockScreens, StockListingWritesTheSheetAndTheText)
{
    product(u"000001"_s, u"CANETA"_s, u"01"_s, units(4), units(5), units(9));
    TfrmdlgRelEstoque dialog(nucleo(), 2);
    int kind = 2;
    // The lambda holds kind by reference, so changing the variable later switches the output of
    // the same dialog without replacing the callback.
    dialog.askPrintType = [&kind] { return kind; };
    dialog.okClicked();
    ASSERT_FALSE(dialog.lastFile.isEmpty());
    EXPECT_TRUE(QFile::exists(dialog.lastFile));
    kind = 1;
    // The refusal is queued before the run because the question comes up inside okClicked. The
    // listing file is written all the same, only the printing is left out.
    responder->no();   // "Deseja Imprimir Relatório Agora?"
    dialog.okClicked();
    EXPECT_EQ(QFileInfo(dialog.lastFile).fileName(), u"Estoq.txt"_s);   // the text printer's listing file
    QFile text(dialog.lastFile);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // The listing is read as Latin-1, one byte per character.
    const QString content = QString::fromLatin1(text.readAll());
    EXPECT_TRUE(content.contains(u"PRODUTOS COM SALDO EM ESTOQUE"_s));
    EXPECT_TRUE(content.contains(u"CANETA - R ( ACME )"_s));
    // "POR DATA" refuses today; negatives find nothing here
    dialog.cbData->setChecked(true);
    dialog.okClicked();
    EXPECT_TRUE(responder->lastText().startsWith(u"Data Informada Acima do Limite Permitido"_s));
    dialog.cbNegativos->setChecked(true);
    // The two options exclude each other: ticking the negatives unticks the date. That also takes
    // away the date refusal, so the next run reaches the search and finds nothing, as the only
    // product has 4 in stock.
    EXPECT_FALSE(dialog.cbData->isChecked());
    dialog.okClicked();
    EXPECT_EQ(responder->lastText(), u"Não Foram Encontrados Produtos com esta(s) Característica(s)!!!"_s);
}

TEST_F(StockScreens, ChangedPricesListAndLabels)
{
    // two changes a minute apart, both of today (the list shows the day's)
    const QDateTime clock = QDateTime::currentDateTime();
    // Keeps both rows on the same day just after midnight: at 00:00:30 the later row moves to
    // 00:01:30 and the earlier one falls at 00:00:30, instead of at 23:59:30 of the day before.
    const QDateTime now = clock.time() < QTime(0, 1) ? clock.addSecs(60) : clock;
    for (int i = 0; i < 2; ++i)
        insertRow(u"tbProdutoPrecoAlterado"_s, {{u"Data"_s, now.addSecs(-60 * i)}, {u"idLoja"_s, u"01"_s}, {u"idModelo"_s, u"M1"_s},
                                                {u"CodBarra"_s, u"000001"_s}, {u"PrecoVenda"_s, units(2).toDb()}});
    TfrmPrecosAlterados form(nucleo(), true);
    EXPECT_EQ(form.rowCount(), 1);   // the store's latest change of the model
    EXPECT_EQ(form.lblTotal->text(), u"Total: 1"_s);
    form.edtLoja->clear();
    // Without a store the list shows the model's two changes, whereas the list opened for the
    // store showed the latest one alone.
    form.btnOkClick();
    EXPECT_EQ(form.rowCount(), 2);
    QString company;
    int labels = 0;
    form.openLabels = [&](QWidget*, const QString& c, const QList<QSqlRecord>& rows) {
        company = c;
        labels = int(rows.size());
    };
    form.edtLoja->setText(u"01"_s);
    // Only the store field has changed since the last search, so the two rows listed go to the
    // labels, along with the company 0001 that belongs to store 01.
    form.cmdEtiqClick();
    EXPECT_EQ(company, u"0001"_s);
    EXPECT_EQ(labels, 2);

    // ink-jet or laser: the printer is chosen first, then the preview with
    // the copies of the print setup
    const auto previous = pickers::shower();
    // The function that shows dialogs is shared by the program, and the one set below refers to
    // local variables. The guard puts the old one back even when an ASSERT leaves the test early.
    const auto restore = qScopeGuard([&] { pickers::shower() = previous; });
    QStringList shown;
    int copies = 0;
    // Records the dialogs in the order they come, without opening them. The copies are read here,
    // while the preview still exists.
    pickers::shower() = [&](QDialog& d) {
        shown << d.objectName();
        if (auto* p = qobject_cast<reportui::ReportPreview*>(&d))
            copies = p->copies();
    };
    PrintChoice::instance().copies = 2;
    form.askPrintType = [] { return 3; };
    form.btnPrintClick();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.at(0), u"TfrmSelecionaImpressora"_s);
    EXPECT_EQ(shown.at(1), u"TfrmRelPrecosAlterados"_s);
    EXPECT_EQ(copies, 2);
}

// Takes one field from each side of the rule: Esc in the sector field leaves the filter open, Esc
// in the reference field closes it as rejected.
TEST_F(StockScreens, TheInventoryProductFilterClosesOnEscFromItsFirstSixFields)
{
    TdtmInventario inventory(nucleo());
    TfrmFiltroInventario filter(inventory, QString());
    EXPECT_EQ(filter.windowTitle(), u"FILTRO DE CADASTRO DE PRODUTOS"_s);
    filter.show();
    key(filter.txtSetor, Qt::Key_Escape);
    EXPECT_TRUE(filter.isVisible());
    key(filter.txtReferencia, Qt::Key_Escape);
    EXPECT_FALSE(filter.isVisible());
    EXPECT_EQ(filter.result(), QDialog::Rejected);
}

TEST_F(StockScreens, TheChangedPricesListPrintsThePreviousPriceBeforeTheCurrentOne)
{
    const QDateTime now = QDateTime::currentDateTime();
    // The three changes have different models, so none is taken as an older change of another. The
    // period starts yesterday, which keeps them inside it even when the test runs shortly after
    // midnight.
    for (int i = 0; i < 3; ++i)
        insertRow(u"tbProdutoPrecoAlterado"_s, {{u"Data"_s, now.addSecs(-60 * i)}, {u"idLoja"_s, u"01"_s}, {u"idModelo"_s, u"M"_s + QString::number(i)},
                                                {u"CodBarra"_s, u"00000"_s + QString::number(i)}, {u"PrecoVendaAnterior"_s, units(3).toDb()},
                                                {u"PrecoVenda"_s, units(7).toDb()}, {u"Responsavel"_s, u"ANA"_s}});
    TdtmProduto products(nucleo());
    ASSERT_EQ(products.OpenPriceChangeList(u"%01%"_s, now.date().addDays(-1), now.date()), 3);
    const report::Document doc = stockprint::ChangedPrices(products.qryListaPrecosAlterados(), u"PERIODO: A"_s, now);
    ASSERT_FALSE(doc.pages.isEmpty());
    QStringList texts;
    int shaded = 0;
    // Gathers the texts of the first page in the order they are drawn, which is what the column
    // checks below compare, and counts the filled frames behind the rows.
    for (const report::Item& item : doc.pages[0].items) {
        if (item.kind == report::Item::Text)
            texts << item.text;
        if (item.kind == report::Item::Frame && item.filled)
            ++shaded;
    }
    const auto at = [&](const QString& t) { return texts.indexOf(t); };
    // the heads in the order of the columns
    EXPECT_GE(at(u"DATA"_s), 0);
    // indexOf gives -1 for a text that is missing. With the first head known to be present, each
    // later one has to stand at a higher position, so this chain of comparisons proves their
    // presence as well as their order.
    EXPECT_LT(at(u"DATA"_s), at(u"PRODUTO"_s));
    EXPECT_LT(at(u"PRODUTO"_s), at(u"ANTERIOR"_s));
    EXPECT_LT(at(u"ANTERIOR"_s), at(u"ATUAL"_s));
    EXPECT_LT(at(u"ATUAL"_s), at(u"RESPONSÁVEL"_s));
    EXPECT_LT(at(u"3,00"_s), at(u"7,00"_s));
    EXPECT_EQ(shaded, 1);   // white and silver by turns over three rows
    EXPECT_TRUE(texts.contains(u"TOTAL: 3"_s));
}

// Takes a production order through its life: made in the editor, printed, then confirmed, refused,
// reversed and deleted from the list. The status in the table decides which of these keys works.
TEST_F(StockScreens, ProductionEditorAndListConfirm)
{
    product(u"000010"_s, u"CESTA"_s, u"01"_s, Money(), Money(), Money());
    product(u"000011"_s, u"CAIXA"_s, u"02"_s, units(10), units(2), units(3));
    product(u"000012"_s, u"FITA"_s, u"02"_s, units(10), units(1), units(2));
    insertRow(u"LinhasKit"_s, {{u"idProduto"_s, u"000010"_s}, {u"idInsumo"_s, u"000011"_s}, {u"quantidade"_s, units(1).toDb()}});
    // The ribbon is entered as a part of itself, between the two parts of the basket. Exploding
    // the basket must still give its own two lines and no more.
    insertRow(u"LinhasKit"_s, {{u"idProduto"_s, u"000012"_s}, {u"idInsumo"_s, u"000012"_s}, {u"quantidade"_s, units(1).toDb()}});
    insertRow(u"LinhasKit"_s, {{u"idProduto"_s, u"000010"_s}, {u"idInsumo"_s, u"000012"_s}, {u"quantidade"_s, units(2).toDb()}});
    {
        TfrmOrdemProducao editor(nucleo(), 0, u"ANA"_s, nullptr);
        EXPECT_EQ(editor.number(), u"0000001"_s);
        editor.edCodprd->setText(u"99"_s);
        key(editor.edCodprd, Qt::Key_Return);
        EXPECT_EQ(responder->lastText(), u"CÓDIGO NÃO LOCALIZADO!!!"_s);
        editor.edCodprd->setText(u"10"_s);
        key(editor.edCodprd, Qt::Key_Return);
        EXPECT_EQ(editor.edCodprd->text(), u"000010"_s);
        editor.edQtdPr->setText(u"6"_s);   // 12 ribbons needed, 10 held
        leave(editor.edQtdPr);
        EXPECT_EQ(responder->shown().last().caption, u"SEM ESTOQUE DISPONÍVEL"_s);
        EXPECT_EQ(editor.dbgrd1->rowCount(), 0);
        editor.edQtdPr->setText(u"3"_s);
        leave(editor.edQtdPr);
        ASSERT_EQ(editor.dbgrd1->rowCount(), 2);
        // The second part is the ribbon: 2 for each basket times 3 baskets is 6, within the 10 in
        // stock. For 6 baskets it was 12, and the whole explosion was refused with no line left in
        // the grid.
        EXPECT_EQ(editor.dbgrd1->item(1, 5)->text(), u"6"_s);
        EXPECT_TRUE(editor.save());
        // Parts are costed at their purchase price: 3 boxes at 2 plus 6 ribbons at 1 make 12.
        EXPECT_EQ(editor.lblTotCompra->text(), u"Total Custo: R$ 12,00"_s);
        // "&Imprimir" asks cost, sale or both, and prints the choice
        QStringList entries;
        for (QAction* a : editor.MenuImprimir->actions())
            entries << a->text();
        EXPECT_EQ(entries, (QStringList{u"Nota Somente Preço de Custo"_s, u"Nota Somente com Preço de Venda"_s,
                                        u"Nota com Preço de Custo e Venda"_s}));
        editor.show();
        for (QPushButton* b : editor.findChildren<QPushButton*>())
            if (b->text() == u"&Imprimir"_s)
                b->click();
        EXPECT_TRUE(editor.MenuImprimir->isVisible());
        editor.MenuImprimir->hide();
        // Kept so it can be put back by hand after the loop. The replacement writes into local
        // lists, so it must not stay installed beyond this block.
        const auto previous = pickers::shower();
        QStringList printed;
        pickers::shower() = [&](QDialog& d) {
            if (auto* p = qobject_cast<reportui::ReportPreview*>(&d))
                for (const report::Page& page : p->document().pages)
                    for (const report::Item& i : page.items)
                        printed << i.text;
        };
        struct Case {
            int entry;
            bool cost, sale;
        };
        for (const Case& c : QList<Case>{{0, true, false}, {1, false, true}, {2, true, true}}) {
            printed.clear();
            // The menu entry is triggered directly, and the columns that appear in the printed
            // texts tell which prices were chosen. The list is emptied before each entry so that a
            // column of the last printout does not count.
            editor.MenuImprimir->actions().at(c.entry)->trigger();
            EXPECT_EQ(printed.contains(u"Tot Custo"_s), c.cost) << c.entry;
            EXPECT_EQ(printed.contains(u"Tot Venda"_s), c.sale) << c.entry;
        }
        pickers::shower() = previous;
    }
    // The list is opened after the editor has saved, so the new order is read from the database as
    // its only row.
    TfrmListaOrdemProducao list(nucleo(), 0, u"ANA"_s);
    ASSERT_EQ(list.grid->rowCount(), 1);
    responder->yes();
    key(list.grid, Qt::Key_F4);
    EXPECT_EQ(value(u"SELECT status FROM tbPCP01"_s).toInt(), 1);
    // One movement for the composed product and one for each of its two parts.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbMovEstoq WHERE Tipdoc = 'PRODUCAO'"_s).toInt(), 3);
    key(list.grid, Qt::Key_F4);
    EXPECT_EQ(responder->lastText(), u"Nota já confirmada No Estoque!"_s);
    key(list.grid, Qt::Key_Delete);
    // A confirmed order can be neither confirmed again nor deleted. F10 takes the confirmation
    // back to status 0, and only then does Delete remove the order.
    EXPECT_EQ(responder->lastText(), u"Nota já confirmada No Estoque!"_s);
    responder->yes();
    key(list.grid, Qt::Key_F10);
    EXPECT_EQ(value(u"SELECT status FROM tbPCP01"_s).toInt(), 0);
    responder->yes();
    key(list.grid, Qt::Key_Delete);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbPCP01"_s).toInt(), 0);
}

// The order editor wears the product's caption over its title; leaving the
// quantity looks the code up again (typed without Enter, or not found)
// before exploding; a failed write shows the system's box.
TEST_F(StockScreens, LeavingTheProducedQuantityLooksTheCodeUpAgainAndExplodes)
{
    product(u"000010"_s, u"CESTA"_s, u"01"_s, Money(), Money(), Money());
    product(u"000011"_s, u"CAIXA"_s, u"02"_s, units(10), units(2), units(3));
    insertRow(u"LinhasKit"_s, {{u"idProduto"_s, u"000010"_s}, {u"idInsumo"_s, u"000011"_s}, {u"quantidade"_s, units(1).toDb()}});
    TfrmOrdemProducao editor(nucleo(), 0, u"ANA"_s, nullptr);
    editor.show();
    EXPECT_EQ(editor.windowTitle(), Tmsn::defaultCaption());
    ASSERT_TRUE(editor.lblTitulo);
    EXPECT_EQ(editor.lblTitulo->text(), u"ORDEM DE COMPOSIÇÃO"_s);
    // no code yet
    editor.edQtdPr->setText(u"2"_s);
    leave(editor.edQtdPr);
    EXPECT_EQ(responder->lastText(), u"CÓDIGO NÃO LOCALIZADO!!!"_s);
    EXPECT_EQ(editor.dbgrd1->rowCount(), 0);
    // a code typed and left without Enter is looked up when the quantity is left
    editor.edCodprd->setText(u"10"_s);
    // Leaving the quantity alone must do the full work: complete the code 10 to 000010, fetch the
    // description and list the part, 1 for each basket times 2.
    leave(editor.edQtdPr);
    EXPECT_EQ(editor.edCodprd->text(), u"000010"_s);
    EXPECT_FALSE(editor.lblProduto->text().isEmpty());
    ASSERT_EQ(editor.dbgrd1->rowCount(), 1);
    EXPECT_EQ(editor.dbgrd1->item(0, 5)->text(), u"2"_s);
    // the items' table cannot be written
    sql(u"DROP TABLE tbPCP02"_s);
    // Empties the boxes of the earlier steps, so that the first one found below comes from the
    // failed write.
    responder->clear();
    editor.edQtdPr->setText(u"3"_s);
    leave(editor.edQtdPr);
    ASSERT_FALSE(responder->shown().isEmpty());
    const Prompt& box = responder->shown().first();
    EXPECT_EQ(box.caption, u"ERRO DE SISTEMA"_s);
    EXPECT_TRUE(box.text.startsWith(u"URGENTE !!!\n\r \n\rOCORREU UM ERRO NA TENTATIVA DE GRAVAR DADOS\n\rNA TEBELA DE ITENS DO PCP.\n\r \n\rERRO:\r\n"_s))
        << box.text.toStdString();
    // The beginning and the end of the message are compared separately, because the error text of
    // the database stands between them and differs from one engine to another.
    EXPECT_TRUE(box.text.endsWith(u"\r\nVERIFIQUE SE OS VALORES DA TABELA DE PCP\n\rESTÃO CORRETAMENTE PREENCHIDOS OU \n\rSE A CONEXÃO COM O "
                                  "SERVIDOR DO BANCO DE DADOS\n\rESTÁ NO AR.\n\r \n\rEM CASO DE DÚVIDA CONSULTE O SUPORTE TÉCNICO"_s));
}

// INS in a new manifest's notes, from the list: the editor wears the
// product's caption and shows zero totals; "PEDIDOS DE CLIENTES" lists
// nothing until Enter in "Cliente", then the period's notes of that
// customer; a character typed in the list takes the selected note (none
// selected: its warning).
TEST_F(StockScreens, TheManifestNotesDialogListsOnEnterInTheCustomerAndTakesTheChosenByAKey)
{
    const QDateTime today = QDate::currentDate().startOfDay();
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"C1"_s}, {u"Nomcli"_s, u"MARIA SILVA"_s}});
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"C2"_s}, {u"Nomcli"_s, u"JOSE"_s}});
    // Notes 000201 and 000203 belong to one customer and 000202 to another, so a search for the
    // first customer must skip the one in the middle.
    for (auto [number, fiscal, customer] : {std::tuple{"000201", "000301", "C1"}, std::tuple{"000202", "000302", "C2"},
                                            std::tuple{"000203", "000303", "C1"}})
        insertRow(u"Notven"_s, {{u"Numnfi"_s, QString::fromLatin1(number)}, {u"NumeroNF"_s, QString::fromLatin1(fiscal)},
                                {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, today}, {u"Status"_s, 1}, {u"Codcli"_s, QString::fromLatin1(customer)},
                                {u"Cupom"_s, 1}, {u"Cancelado"_s, 0}, {u"Vlrnfi"_s, units(10).toDb()}, {u"QtdVolume"_s, u"1"_s},
                                {u"P_Bruto"_s, u"2"_s}});
    TfrmListaManifestoCarga list(nucleo());
    list.show();
    const auto previous = pickers::shower();
    const auto restore = qScopeGuard([&] { pickers::shower() = previous; });
    // Starts at a value no grid can have, which tells a dialog that opened empty from one that
    // never opened.
    int listedAtOpening = -1;
    QStringList titles, listed;
    bool walkedToCustomer = false;
    // Plays the user inside the notes dialog and runs in place of showing it modally. It has to
    // end with the dialog accepted, since the editor takes the chosen note according to that
    // result. An ASSERT in here leaves only this function.
    pickers::shower() = [&](QDialog& d) {
        auto* dialog = qobject_cast<TfrmInsItemManifesto*>(&d);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), u"PEDIDOS DE CLIENTES"_s);
        dialog->show();
        dialog->activateWindow();
        QCoreApplication::processEvents();
        listedAtOpening = dialog->grid->rowCount();
        for (int c = 0; c < dialog->grid->columnCount(); ++c)
            titles << dialog->grid->horizontalHeaderItem(c)->text();
        EXPECT_TRUE(dialog->findChildren<QPushButton*>().isEmpty());
        // Enter walks "Início", "Término", "Pedido" and "N.Fiscal" to "Cliente"
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        walkedToCustomer = QApplication::focusWidget() == dialog->edCliente;
        // Part of the name in small letters is enough to find MARIA SILVA.
        QTest::keyClicks(dialog->edCliente, u"maria"_s);
        QTest::keyClick(dialog->edCliente, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), dialog->grid);
        for (int r = 0; r < dialog->grid->rowCount(); ++r)
            listed << dialog->grid->item(r, 1)->text() + u'/' + dialog->grid->item(r, 2)->text() + u'/' + dialog->grid->item(r, 3)->text();
        dialog->grid->clearSelection();
        // With the selection cleared, a character key can only warn and the dialog stays open.
        // Down then selects the second row, and the next character takes it, whichever letter it
        // is.
        QTest::keyClick(dialog->grid, Qt::Key_A);
        EXPECT_EQ(responder->lastText(), u"Você precisa Selecionar pelo Menos um Pedido"_s);
        EXPECT_TRUE(dialog->isVisible());
        QTest::keyClick(dialog->grid, Qt::Key_Down);   // the second note
        QTest::keyClick(dialog->grid, Qt::Key_X);
        EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
    };
    QString caption, title, totals;
    QStringList taken;
    // Queued before the key that opens the editor, because the editor runs modally and the key
    // press does not return until it closes. The timer fires inside that modal loop and finds the
    // editor as the active modal window.
    QTimer::singleShot(0, [&] {
        auto* editor = qobject_cast<TfrmManifestoCarga*>(QApplication::activeModalWidget());
        if (!editor)
            return;
        caption = editor->windowTitle();
        title = editor->lblTitulo->text();
        // Read before a note is added, so these are the totals of an empty manifest: weight,
        // volumes and value.
        totals = editor->edQtdpes->text() + u'|' + editor->edQtdVol->text() + u'|' + editor->edVlrped->text();
        editor->grManifesto->setFocus();
        QTest::keyClick(editor->grManifesto, Qt::Key_Insert);
        for (const QSqlRecord& n : editor->notes())
            taken << n.value(u"Numped"_s).toString();
        // Ends the modal loop; without it the key press that opened the editor would never return.
        editor->reject();
    });
    QTest::keyClick(list.grid, Qt::Key_Insert);
    EXPECT_EQ(caption, Tmsn::defaultCaption());
    EXPECT_EQ(title, u"NOTA DE MANIFESTO DE CARGA"_s);
    EXPECT_EQ(totals, u"0,000|0|0,00"_s);
    EXPECT_EQ(listedAtOpening, 0);
    EXPECT_EQ(titles, (QStringList{u"DATA"_s, u"N.FISCAL"_s, u"PEDIDO"_s, u"CLIENTE"_s}));
    EXPECT_TRUE(walkedToCustomer);
    EXPECT_EQ(listed, (QStringList{u"000301/000201/MARIA SILVA"_s, u"000303/000203/MARIA SILVA"_s}));
    EXPECT_EQ(taken, QStringList{u"000203"_s});
    // The chosen note was written to the table when it was taken, so rejecting the editor
    // afterwards does not undo it.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbMancar02"_s).toInt(), 1);
}

TEST_F(StockScreens, RequisitionConfirmAndManifestNotes)
{
    const QDateTime today = QDate::currentDate().startOfDay();
    // In the sales table a requisition is told from a sale by status 7. Confirming it with F4 sets
    // its Cupom from 0 to 1.
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000007"_s}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, today}, {u"Status"_s, 7}, {u"Codcli"_s, u"R1"_s},
                            {u"Cupom"_s, 0}, {u"Cancelado"_s, 0}});
    TfrmListaRequisicao requisitions(nucleo());
    ASSERT_EQ(requisitions.grid->rowCount(), 1);
    responder->yes();
    key(requisitions.grid, Qt::Key_F4);
    EXPECT_EQ(value(u"SELECT Cupom FROM Notven WHERE Numnfi = '000007'"_s).toInt(), 1);

    for (auto [number, amount] : {std::pair{"000101", 100}, std::pair{"000102", 50}})
        insertRow(u"Notven"_s, {{u"Numnfi"_s, QString::fromLatin1(number)}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, today}, {u"Status"_s, 1},
                                {u"Codcli"_s, u"C1"_s}, {u"Cupom"_s, 1}, {u"Cancelado"_s, 0}, {u"Vlrnfi"_s, units(amount).toDb()},
                                {u"QtdVolume"_s, u"2"_s}, {u"P_Bruto"_s, u"1,5"_s}});
    {
        TfrmManifestoCarga editor(nucleo(), nullptr, false);
        EXPECT_EQ(editor.number(), u"0000001"_s);
        int offered = 0;
        // addNotes hands the available notes to the function given and adds those it returns. This
        // one returns the full offer and keeps its size for the checks.
        editor.addNotes([&offered](const QList<QSqlRecord>& available) {
            offered = int(available.size());
            return available;
        });
        // Only the two sales are offered. The requisition is left out although its Cupom is 1 by
        // now. The totals follow from the rows: 100 + 50 = 150 in value and 2 + 2 = 4 volumes.
        EXPECT_EQ(offered, 2);
        EXPECT_EQ(editor.totals().value, units(150));
        EXPECT_EQ(editor.totals().volumes, 4);
        EXPECT_EQ(editor.edVlrped->text(), u"150,00"_s);
        // notes already on a manifest are not offered again
        editor.addNotes([&offered](const QList<QSqlRecord>& available) {
            offered = int(available.size());
            return available;
        });
        EXPECT_EQ(offered, 0);
    }
    // The total is already in the manifest's head row, though the test never asked the editor to
    // save.
    EXPECT_EQ(Money::fromDb(value(u"SELECT Vlrtot FROM tbMancar01"_s)), units(150));
    TfrmListaManifestoCarga list(nucleo());
    ASSERT_EQ(list.grid->rowCount(), 1);
    responder->yes();
    key(list.grid, Qt::Key_F4);
    EXPECT_EQ(value(u"SELECT Lancado FROM tbMancar01"_s).toInt(), 1);
    key(list.grid, Qt::Key_F4);
    EXPECT_EQ(responder->lastText(), u"Manifesto já confirmado Na Expedição"_s);
}

// Enter walks the manifest's head in its order, the lookups between the
// emission and the departure, and the departure time's Enter goes on to
// the notes.
TEST_F(StockScreens, EnterWalksTheManifestsHeadThroughItsLookups)
{
    TfrmManifestoCarga editor(nucleo(), nullptr, false);
    editor.show();
    editor.activateWindow();
    QCoreApplication::processEvents();
    const QList<QWidget*> expected{editor.edDtaman,      editor.edHorman,    editor.cbemp,    editor.cbTransportador, editor.cbResponsavel,
                                   editor.cbMotorista,   editor.edDtasai,    editor.edHorsai, editor.grManifesto};
    QList<QWidget*> walked;
    // The loop is bounded by the number of stops expected, so a field that keeps the focus ends in
    // a mismatch and not in an endless loop. It stops at the notes before pressing Enter there.
    for (int i = 0; i < expected.size(); ++i) {
        QWidget* f = QApplication::focusWidget();
        ASSERT_TRUE(f);
        walked << f;
        if (f == editor.grManifesto)
            break;
        QTest::keyClick(f, Qt::Key_Return);
    }
    EXPECT_EQ(walked, expected);
}

// The manifest editor's "..." buttons open their registers and list again.
TEST_F(StockScreens, ManifestRegisterButtonsOpenTheirScreensAndListAgain)
{
    TfrmManifestoCarga editor(nucleo(), nullptr, false);
    QList<int> screens;
    // Takes the place of the register screens. For screen 52 it also adds a carrier, as if the
    // user had entered one there before returning.
    editor.openScreen = [&](int screen) {
        screens << screen;
        if (screen == 52)
            insertRow(u"Transportadora"_s, {{u"Codtrans"_s, u"T9"_s}, {u"Razsoc"_s, u"RAPIDO LTDA"_s}});
    };
    for (QPushButton* b : {editor.Button1, editor.Button3, editor.Button5, editor.btn1}) {
        ASSERT_TRUE(b);
        b->click();
    }
    EXPECT_EQ(screens, (QList<int>{50, 52, 58, 58}));
    // The new carrier can be chosen only if the editor has read its lookups again after the screen
    // closed; it was not in the table when the editor was built.
    stockui::chooseData(editor.cbTransportador, u"T9"_s);
    EXPECT_EQ(editor.cbTransportador->currentText(), u"RAPIDO LTDA"_s);
}

// A new manifest shows the next number of the company chosen in its box.
TEST_F(StockScreens, ANewManifestNumbersAfterTheChosenCompany)
{
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0777"_s}, {u"Razsoc"_s, u"FILIAL"_s}});
    // This manifest belongs to the second company alone. Choosing that company must give 0000006,
    // the number after its own last one, in place of the number shown for the first.
    insertRow(u"tbMancar01"_s, {{u"Codman"_s, u"0000005"_s}, {u"Codemp"_s, u"0777"_s}, {u"Dtaman"_s, QDate::currentDate().startOfDay()}});
    TfrmManifestoCarga editor(nucleo(), nullptr, false);
    stockui::chooseData(editor.cbemp, u"0777"_s);
    EXPECT_EQ(editor.lblCodman->text(), u"0000006"_s);
    EXPECT_EQ(editor.number(), u"0000006"_s);
}

// Enter in the departure time saves the new manifest and goes to its notes;
// Esc in the notes moves on and does not close the editor.
TEST_F(StockScreens, EnterInTheDepartureTimeSavesTheManifest)
{
    TfrmManifestoCarga editor(nucleo(), nullptr, false);
    editor.show();
    QCoreApplication::processEvents();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Sent straight to the departure time, skipping the fields before it, so the manifest is saved
    // with the values a new one starts with.
    QCoreApplication::sendEvent(editor.edHorsai, &enter);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbMancar01"_s).toInt(), 1);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(editor.grManifesto, &esc);
    EXPECT_TRUE(editor.isVisible());
}

// Follows two notes, one with a receivable and one without, through refusal, reversal, settlement
// and printing. The parts depend on each other: the settlement finds an open instalment only
// because the reversal before it opened one.
TEST_F(StockScreens, ManifestReceivablesAndPrintout)
{
    const QDateTime today = QDate::currentDate().startOfDay();
    insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"XV"_s}, {u"NOMTIP"_s, u"A VISTA"_s}});
    insertRow(u"Operac"_s, {{u"Codope"_s, u"X01"_s}, {u"Descri"_s, u"DINHEIRO"_s}, {u"Codtip"_s, u"XV"_s}});
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"C1"_s}, {u"Nomcli"_s, u"JOANA"_s}});
    for (auto [number, amount] : {std::pair{"000101", 100}, std::pair{"000102", 50}})
        insertRow(u"Notven"_s, {{u"Numnfi"_s, QString::fromLatin1(number)}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, today}, {u"Status"_s, 1},
                                {u"Codcli"_s, u"C1"_s}, {u"Cupom"_s, 1}, {u"Cancelado"_s, 0}, {u"Vlrnfi"_s, units(amount).toDb()},
                                {u"QtdVolume"_s, u"1"_s}, {u"P_Bruto"_s, u"2"_s}});
    insertRow(u"Iteven"_s, {{u"Numnfi"_s, u"000101"_s}, {u"Codloj"_s, u"01"_s}, {u"DTASAI"_s, today}, {u"Status"_s, 1}, {u"ITENS"_s, units(1).toDb()},
                            {u"Codprd"_s, u"789"_s}, {u"Desprd"_s, u"CIMENTO"_s}, {u"Qtdped"_s, units(3).toDb()}, {u"Undped"_s, u"SC"_s},
                            {u"PrecoTotal"_s, units(100).toDb()}});
    // note 000101 was sold on a receivable whose first instalment, due in
    // 30 days, was paid 80 of 100 and left a follow-up instalment of 20
    insertRow(u"tbContas00"_s, {{u"idxcr0"_s, 1}, {u"Numtit"_s, u"T1"_s}, {u"Codcli"_s, u"C1"_s}, {u"Codemp"_s, u"0001"_s}, {u"Codope"_s, u"X01"_s},
                                {u"dtEmissao"_s, today}, {u"NumLote"_s, u"000101"_s}});
    insertRow(u"tbContas01"_s, {{u"idxcr1"_s, 1}, {u"idxcr0"_s, 1}, {u"Numtit"_s, u"T1"_s}, {u"Codcli"_s, u"C1"_s}, {u"Codemp"_s, u"0001"_s},
                                {u"NumParc"_s, u"1"_s}, {u"Venc"_s, today.addDays(30)}, {u"NumLote"_s, u"000101"_s}, {u"Status"_s, 1},
                                {u"Valor"_s, units(100).toDb()}, {u"Vlrpag"_s, units(80).toDb()}, {u"NumParcNovo"_s, u"2"_s}, {u"Codban"_s, u"341"_s}});
    insertRow(u"tbContas01"_s, {{u"idxcr1"_s, 2}, {u"idxcr0"_s, 1}, {u"Numtit"_s, u"T1"_s}, {u"Codcli"_s, u"C1"_s}, {u"Codemp"_s, u"0001"_s},
                                {u"NumParc"_s, u"2"_s}, {u"Venc"_s, today.addDays(60)}, {u"NumLote"_s, u"000101"_s}, {u"Status"_s, 0},
                                {u"Valor"_s, units(20).toDb()}});

    TfrmManifestoCarga editor(nucleo(), nullptr, false);
    stockui::chooseData(editor.cbemp, u"0001"_s);
    editor.addNotes([](const QList<QSqlRecord>& available) { return available; });
    ASSERT_EQ(editor.notes().size(), 2);
    EXPECT_EQ(editor.grManifesto->item(0, 5)->text(), u"DINHEIRO"_s);
    // The term shown is the number of days from the note to the first due date, 30, although
    // another instalment falls due after 60.
    EXPECT_EQ(editor.grManifesto->item(0, 6)->text(), u"30"_s);
    EXPECT_EQ(editor.grManifesto->item(1, 5)->text(), QString());   // no receivable

    QStringList rights;
    bool granted = false;
    // Holds granted by reference, so the same callback refuses first and allows later. The rights
    // are recorded to show which one each key asks for.
    editor.requestAccess = [&](const QString& right) {
        rights << right;
        return granted;
    };
    QList<QSqlRecord> settled;
    TfrmManifestoCarga::settlement() = [&settled](QWidget*, const QList<QSqlRecord>& rows) { settled = rows; };
    // The settlement function is shared by all editors and refers to the local list above, so it
    // is cleared on every way out of the test.
    const auto reset = qScopeGuard([] { TfrmManifestoCarga::settlement() = nullptr; });
    editor.grManifesto->setCurrentCell(0, 0);
    key(editor.grManifesto, Qt::Key_F8);
    EXPECT_EQ(responder->lastText(), u"DIREITO DE ACESSO NEGADO"_s);
    granted = true;
    // paid, and no receivable at all: nothing to settle
    for (int row : {0, 1}) {
        editor.grManifesto->setCurrentCell(row, 0);
        key(editor.grManifesto, Qt::Key_F8);
        EXPECT_EQ(responder->lastText(), u"Não Existe Título a Receber Lançado para Este Pedido!!!"_s) << row;
    }
    EXPECT_TRUE(settled.isEmpty());

    // F9 opens the paid instalment again for the amount paid, drops the
    // follow-up and clears the received mark, on a line without a
    // receivable too
    sql(u"UPDATE tbMancar02 SET Recebido = 1"_s);
    // The mark was set by SQL behind the editor's back, so its notes are read again before the
    // keys act on them.
    editor.refreshNotes();
    // The line without a receivable goes first: F9 has to clear its mark too, and must not touch
    // the instalments of the other note.
    for (int row : {1, 0}) {
        editor.grManifesto->setCurrentCell(row, 0);
        key(editor.grManifesto, Qt::Key_F9);
    }
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbMancar02 WHERE Recebido = 1"_s).toInt(), 0);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbContas01"_s).toInt(), 1);
    EXPECT_EQ(value(u"SELECT Status FROM tbContas01 WHERE idxcr1 = 1"_s).toInt(), 0);
    // The value drops from 100 to the 80 that had been paid, and the follow-up of 20 is deleted.
    // The note number is kept, which lets F8 find the instalment again below.
    EXPECT_EQ(Money::fromDb(value(u"SELECT Valor FROM tbContas01 WHERE idxcr1 = 1"_s)), units(80));
    EXPECT_EQ(value(u"SELECT NumLote FROM tbContas01 WHERE idxcr1 = 1"_s).toString(), u"000101"_s);
    EXPECT_EQ(rights.last(), u"WJXListaReceberEstornar"_s);
    // an open instalment goes to the settlement dialog
    editor.grManifesto->setCurrentCell(0, 0);
    key(editor.grManifesto, Qt::Key_F8);
    ASSERT_EQ(settled.size(), 1);
    EXPECT_EQ(settled.first().value(u"idxcr1"_s).toInt(), 1);
    EXPECT_EQ(rights.last(), u"WJXListaReceberBaixar"_s);

    // the printout: cash and term sums of the lines add up to the total
    QStringList texts;
    editor.showReport = [&texts](const report::Document& doc) {
        for (const report::Page& p : doc.pages)
            for (const report::Item& i : p.items)
                texts << i.text;
    };
    editor.print();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.contains(u"MANIFESTO DE CARGA - "_s + editor.number()));
    // Gives the text drawn right after a label, which is where the printout puts the amount. A
    // missing label, or one with nothing behind it, gives an empty string and so fails the
    // comparison.
    const auto after = [&texts](const QString& label) {
        const qsizetype i = texts.indexOf(label);
        return i >= 0 && i + 1 < texts.size() ? texts[i + 1] : QString();
    };
    EXPECT_EQ(after(u"Total:"_s), u"150,00"_s);
    // The cash sum is the 100 of the note sold on the cash operation, and the note without a
    // receivable counts as term with its 50. The amounts are those of the notes: the instalment
    // lowered to 80 does not change them.
    EXPECT_EQ(after(u"À Vista:"_s), u"100,00"_s);
    EXPECT_EQ(after(u"À Prazo:"_s), u"50,00"_s);
    EXPECT_TRUE(texts.contains(u"CIMENTO"_s));
    EXPECT_TRUE(texts.contains(u"3 SC"_s));
}

// The three lists' searches (F5) find their documents from the day typed,
// by number and by the third field, show each document's day as a date on
// both engines, and put their list on the one chosen with Enter; the
// requisitions' list starts then at the chosen requisition's day.
TEST_F(StockScreens, TheThreeSearchesFindTheirDocumentsAndPutTheListOnTheChosenOne)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date(), earlier = today.addMonths(-1);
    const auto dmy = [](const QDate& d) { return d.toString(u"dd/MM/yyyy"_s); };
    production::ProductionOrders orders(nucleo(), 0);
    QStringList orderNumbers;
    for (const char* name : {"CESTA GRANDE", "CESTA PEQUENA"}) {
        production::ProductionOrders::Header h;
        // Saved before the next number is asked for, since the following number depends on the
        // documents already stored.
        h.number = orders.NextNumber();
        h.date = today;
        h.productCode = u"000010"_s;
        h.description = QString::fromLatin1(name);
        h.unit = u"UN"_s;
        orders.Save(h, true, u"ANA"_s);
        orderNumbers << h.number;
    }
    QStringList manifestNumbers;
    for (int i = 0; i < 2; ++i) {
        manifests::Header h;
        h.number = manifests::NextNumber(nucleo(), u"0001"_s);
        h.company = u"0001"_s;
        h.emission = h.departure = now;
        manifests::Save(nucleo(), h, QString(), QDateTime(), QString());
        manifestNumbers << h.number;
    }
    // requisitions are keyed in the attendance program
    for (const auto& [number, day] : {std::pair{"000007", today}, std::pair{"000006", earlier}})
        insertRow(u"Notven"_s, {{u"Numnfi"_s, QString::fromLatin1(number)}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, day.startOfDay()},
                                {u"Status"_s, 7}, {u"Cupom"_s, 0}, {u"Cancelado"_s, 0}, {u"Vlrnfi"_s, units(12).toDb()}});

    TfrmListaOrdemProducao production(nucleo(), 0, u"ANA"_s);
    TfrmListaManifestoCarga manifestList(nucleo());
    TfrmListaRequisicao requisitions(nucleo());
    // One line for each search: the list, what is typed in the three fields, the numbers that must
    // be found and the day of the last of them. Fragments are enough, such as "peq" for CESTA
    // PEQUENA or the last three digits of a number. The earlier requisition stays last, as the
    // checks after the loop read the state it leaves.
    const struct Case {
        const char* name;
        DocumentListWindow* list;
        QString number, date, text;
        QStringList found;   // the first column
        QString day;         // of the row chosen, the last one
        QString keyField;
    } cases[] = {
        {"production", &production, QString(), QString(), u"peq"_s, {orderNumbers[1]}, dmy(today), u"numpcp"_s},
        {"production, every one", &production, QString(), dmy(today), QString(), orderNumbers, dmy(today), u"numpcp"_s},
        {"manifests", &manifestList, manifestNumbers[1].right(3), QString(), u"loja"_s, {manifestNumbers[1]}, dmy(today), u"Codman"_s},
        {"requisitions", &requisitions, QString(), QString(), QString(), {u"000006"_s, u"000007"_s}, dmy(today), u"Numnfi"_s},
        {"requisitions, the earlier", &requisitions, u"6"_s, dmy(earlier), u"um"_s, {u"000006"_s}, dmy(earlier), u"Numnfi"_s},
    };
    const auto previous = pickers::shower();
    const auto restore = qScopeGuard([&] { pickers::shower() = previous; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList found;
        QString day;
        pickers::shower() = [&](QDialog& d) {
            auto* search = qobject_cast<TfrmPesquisaDocumentos*>(&d);
            ASSERT_TRUE(search);
            // a day that does not exist is refused where it stands
            search->edData->setText(u"31/02/2026"_s);
            key(search->edData, Qt::Key_Return);
            EXPECT_EQ(responder->lastText(), u"Data Inválida !!!"_s);
            search->edNumero->setText(c.number);
            search->edData->setText(c.date);
            key(search->edData, Qt::Key_Return);
            search->edTexto->setText(c.text);
            // Enter in the third field runs the search. The date has been replaced by then, so the
            // refused 31/02 no longer plays a part.
            key(search->edTexto, Qt::Key_Return);
            for (int r = 0; r < search->grid->rowCount(); ++r)
                found << search->grid->item(r, 0)->text();
            // With nothing found there is no row to read or choose. Returning leaves the lists
            // empty, and the comparison after the key press reports the difference.
            if (found.isEmpty())
                return;
            // The last row is chosen, so where a search finds two documents the list must go to
            // the second and not simply to its first row.
            search->grid->setCurrentCell(int(found.size()) - 1, 0);
            day = search->grid->item(int(found.size()) - 1, 1)->text();
            key(search->grid, Qt::Key_Return);
        };
        key(c.list->grid, Qt::Key_F5);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(day, c.day);
        ASSERT_TRUE(c.list->current());
        EXPECT_EQ(c.list->current()->value(c.keyField).toString(), c.found.last());
    }
    // the requisitions' list now runs from the earlier requisition's day
    EXPECT_EQ(requisitions.state().start, dmy(earlier));
    // Both requisitions are listed, as the period now reaches from the earlier one to today.
    EXPECT_EQ(requisitions.grid->rowCount(), 2);
}

// The three lists' search and filter dialogs are one pair, each with its
// own name, title, captions and columns; only the manifests' filter opens
// its period to "12/31/2050" on a workstation writing dates month first.
TEST(StockDocumentDialogs, EachListHasItsOwnSearchAndFilter)
{
    struct Case {
        const DocumentDialogs& dialogs;
        const char *searchName, *searchTitle, *thirdCaption, *filterName, *filterTitle;
        bool supplierBox;
        const char* openEndMonthFirst;
    };
    const Case cases[] = {
        {DocumentDialogs::productionOrders(), "TfrmPesquisaOrdemProducao", "PESQUISA DE ORDENS DE COMPOSIÇÃO", "Produto",
         "TfrmFiltroOrdemProducao", "FILTRO DE OC's", true, "31/12/2050"},
        {DocumentDialogs::manifests(), "TfrmPesquisaManifestoCarga", "PESQUISA DE MANIFESTOS DE CARGA", "Empresa", "TfrmFiltroManifestoCarga",
         "FILTRO DE MANIFESTO", false, "12/31/2050"},
        {DocumentDialogs::requisitions(), "TfrmPesquisaRequisicao", "PESQUISA DE REQUISIÇÕES", "Requisitante", "TfrmFiltroRequisicao",
         "FILTRO DE REQUISIÇÃO", false, "31/12/2050"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.searchName);
        TfrmPesquisaDocumentos search(c.dialogs.search, [](const QString&, const QDate&, const QString&) { return QList<QSqlRecord>(); });
        EXPECT_EQ(search.objectName(), QString::fromUtf8(c.searchName));
        EXPECT_EQ(search.windowTitle(), QString::fromUtf8(c.searchTitle));
        QStringList captions;
        for (QLabel* l : search.findChildren<QLabel*>())
            captions << l->text();
        EXPECT_TRUE(captions.contains(QString::fromUtf8(c.thirdCaption)));
        EXPECT_EQ(search.grid->columnCount(), c.dialogs.search.columns.size());

        DocumentListState state;
        state.start = u"01/03/2026"_s;
        state.end = u"31/03/2026"_s;
        // The last argument stands for a workstation that writes the month first. It is true in
        // each case, so the difference in the end date comes from the description of the list
        // alone.
        TfrmFiltroDocumentos filter(c.dialogs.filter, state, true);
        EXPECT_EQ(filter.objectName(), QString::fromUtf8(c.filterName));
        EXPECT_EQ(filter.windowTitle(), QString::fromUtf8(c.filterTitle));
        // The supplier field is created only for the production orders; in the other two filters
        // the pointer stays null and must not be used.
        EXPECT_EQ(filter.edFornecedor != nullptr, c.supplierBox);
        QCheckBox* data = nullptr;
        for (QCheckBox* b : filter.findChildren<QCheckBox*>())
            if (b->text() == u"DATA"_s)
                data = b;
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(data->isChecked());
        // Unticking the date opens the period to its widest. The start, 01/01/1900, reads the same
        // in both date orders, so only the end shows which order a filter writes.
        data->setChecked(false);
        EXPECT_EQ(filter.edData1->text(), u"01/01/1900"_s);
        EXPECT_EQ(filter.edData2->text(), QString::fromUtf8(c.openEndMonthFirst));
    }
}
