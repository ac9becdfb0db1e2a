// The purchase note on screen: a new note keyed with its supplier, CFOP and
// carrier, two products entered with F3 in the item grid, the save; F4 on a
// line stores its average cost; the grain dealer's variant shows its plan;
// Esc closes the note as "Sair" does.

#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/purchasing/PurchaseItemEntry.h"
#include "backoffice/purchasing/PurchaseNote.h"
#include "backoffice/purchasing/tests/PurchaseFixture.h"
#include "backoffice/purchasing/ui/PurchaseItemDialogs.h"
#include "backoffice/purchasing/ui/TfrmListaNotasdeCompra.h"
#include "backoffice/purchasing/ui/TfrmNotasdeCompra.h"
#include "backoffice/stock/ui/TfrmEtiquetaProdutos.h"
#include "core/access/LoginSession.h"
#include "core/ui/EnterWalk.h"
#include "core/ui/FormKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

QString screenshotFolder() { return qEnvironmentVariable("MARLUNE_SCREENSHOTS"); }

struct ShowerGuard {
    pickers::Shower kept = pickers::shower();
    ~ShowerGuard() { pickers::shower() = kept; }
};

void choose(QComboBox* box, const QString& key)
{
    const int i = box->findData(key);
    ASSERT_GE(i, 0) << key.toStdString();
    box->setCurrentIndex(i);
}

} // namespace

class PurchaseNoteScreen : public PurchaseFixture {};

TEST_F(PurchaseNoteScreen, ANewNoteIsKeyedWithTwoLinesEnteredByCode)
{
    ShowerGuard guard;
    QStringList opened;
    // the item entry keyed as a clerk does: code, Enter, quantity, cost,
    // Enter through to the NCM, Enter registers (Yes, the question's default)
    pickers::shower() = [&](QDialog& d) {
        opened << d.objectName();
        auto* entry = qobject_cast<TfrmLancarItemNotaCompra*>(&d);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->windowTitle(), u"Lançamento de Itens"_s);
        entry->show();
        QCoreApplication::processEvents();
        const struct {
            QString code, quantity, cost;
        } lines[] = {{u"P00001"_s, u"2"_s, u"10,00"_s}, {u"2"_s, u"5"_s, u"4,00"_s}};
        for (const auto& l : lines) {
            entry->edCodigo->setText(l.code);
            QTest::keyClick(entry->edCodigo, Qt::Key_Return);
            EXPECT_FALSE(entry->lblDescricao->text().isEmpty());
            entry->edQtd->setText(l.quantity);
            EXPECT_TRUE(entry->edQtdExit());
            entry->edCusto->setText(l.cost);
            EXPECT_TRUE(entry->edCustoExit());
            entry->edMargem->setText(u"50"_s);
            entry->edMargemExit();
            // each line answered Yes: the question's default is No
            responder->yes();
            QTest::keyClick(entry->edNCM, Qt::Key_Return);
            EXPECT_EQ(responder->lastText(), purchaseentry::Question);
            EXPECT_FALSE(responder->shown().last().defaultYes);
        }
        EXPECT_EQ(entry->written(), 2);
        entry->close();
    };
    // product 2 is reached by its code padded to six digits
    sql(u"UPDATE prodto SET Cod_Produto = '000002' WHERE Codprd = 'P00002'"_s);

    PurchaseEditorOptions options;
    auto* note = new TfrmNotasdeCompra(nucleo(), options, 0);
    note->setAttribute(Qt::WA_DeleteOnClose);
    note->resize(1280, 760);
    note->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(note->lblNumnfi->text(), u"000001"_s);
    EXPECT_EQ(note->lblResponsavel->text(), u"ANA PAULA"_s);
    choose(note->cbforn, u"0007"_s);
    choose(note->cbNatureza, u"1102"_s);
    choose(note->cbTransportador, u"001"_s);
    QTest::mouseClick(note->cmdsalvar, Qt::LeftButton);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven WHERE Numnfi = '000001' AND Status = 3"_s).toInt(), 1);

    QTest::keyClick(note->DBGrid0, Qt::Key_F3);
    EXPECT_EQ(opened, QStringList{u"frmLancarItemNotaCompra"_s});
    ASSERT_EQ(note->DBGrid0->rowCount(), 2);
    EXPECT_EQ(note->DBGrid0->item(1, TfrmNotasdeCompra::ColCodigo)->text(), u"P00002"_s);
    EXPECT_EQ(note->DBGrid0->item(1, TfrmNotasdeCompra::ColTotal)->text(), u"20,0000"_s);
    EXPECT_EQ(note->edVlrnfi->text(), u"40,0000"_s);
    EXPECT_EQ(note->edNumite->text(), u"2"_s);

    // freight typed and Enter: saved, the note value follows
    note->edFrete->setText(u"5,00"_s);
    QTest::keyClick(note->edFrete, Qt::Key_Return);
    EXPECT_EQ(note->edVlrnfi2->text(), u"45,0000"_s);
    EXPECT_EQ(Money::fromDb(value(u"SELECT Vlrnfi FROM Notven WHERE Numnfi = '000001'"_s)), Money::fromUnits(45));

    // F4 on the first line: stock 10 at 10,00 and 2 at 10,00
    opened.clear();
    pickers::shower() = [&](QDialog& d) {
        opened << d.objectName();
        auto* cost = qobject_cast<TfrmCalcCustoMedio*>(&d);
        ASSERT_TRUE(cost);
        EXPECT_EQ(cost->edAtualMed->text(), u"12"_s);
        EXPECT_EQ(cost->edCustoMed->text(), u"10,0000"_s);
        QTest::mouseClick(cost->cmdsalvar, Qt::LeftButton);
    };
    note->DBGrid0->setCurrentCell(0, TfrmNotasdeCompra::ColQtd);
    QTest::keyClick(note->DBGrid0, Qt::Key_F4);
    EXPECT_EQ(opened, QStringList{u"frmCalcCustoMedio"_s});
    EXPECT_EQ(Money::fromDb(value(u"SELECT prccusmedio FROM Iteven WHERE Numnfi = '000001' AND Codprd = 'P00001'"_s)),
              Money::fromUnits(10));

    if (const QString folder = screenshotFolder(); !folder.isEmpty())
        note->grab().save(QDir(folder).filePath(u"purchase-note.png"_s));
    note->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Iteven WHERE Numnfi = '000001' AND Status = 3"_s).toInt(), 2);
}

TEST_F(PurchaseNoteScreen, AConfirmedNoteOpensReadOnlyButItsLabels)
{
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000050"_s}, {u"Dtanfi"_s, QDate(2026, 6, 1).startOfDay()}, {u"Codloj"_s, u"01"_s},
                            {u"Status"_s, 3}, {u"Codcli"_s, u"0007"_s}, {u"Codope"_s, u"1102"_s}, {u"Codtrans"_s, u"001"_s},
                            {u"Cupom"_s, 1}});
    PurchaseEditorOptions options;
    TfrmNotasdeCompra note(nucleo(), options, 1, u"000050"_s, QDate(2026, 6, 1), u"01"_s);
    note.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(note.rules().Mode(), 2);
    EXPECT_EQ(note.lblNumnfi->text(), u"000050"_s);
    EXPECT_FALSE(note.cmdsalvar->isEnabled());
    EXPECT_FALSE(note.cmdprint->isEnabled());
    EXPECT_FALSE(note.cbforn->isEnabled());
    EXPECT_TRUE(note.cmdEtiq->isEnabled());
    EXPECT_TRUE(note.DBGrid0->isEnabled());
    responder->clear();
    QTest::keyClick(note.DBGrid0, Qt::Key_Insert);
    EXPECT_EQ(responder->lastText(), purchase::texts::Locked);
}

TEST_F(PurchaseNoteScreen, TheGrainDealersEditorShowsItsPlanAndWeights)
{
    PurchaseEditorOptions options;
    TfrmNotasdeCompraCerealista note(nucleo(), options, 0);
    note.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(note.grdPlano);
    ASSERT_TRUE(note.btnPagamento);
    EXPECT_EQ(note.cbxCODBAN, nullptr);
    EXPECT_TRUE(note.lblPesoBruto->isVisible());
    EXPECT_EQ(note.grdPlano->rowCount(), 0);
    // a new note has no plan: "&Pagamento" opens the dialog at once
    int asked = 0;
    TfrmNotasdeCompra::PlanRequest request;
    note.openPaymentPlan = [&](const TfrmNotasdeCompra::PlanRequest& r) {
        ++asked;
        request = r;
    };
    note.edFrete->setText(u"50,00"_s);
    note.edSeguro->setText(u"10,00"_s);
    note.edDespesas->setText(u"5,00"_s);
    note.edIPI->setText(u"30,00"_s);
    note.edDescComercial->setText(u"20,00"_s);
    responder->clear();
    note.btnPagamentoClick();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(responder->texts().isEmpty());
    EXPECT_EQ(request.additions, Money::fromUnits(95));
    EXPECT_EQ(request.discount, Money::fromUnits(20));
    EXPECT_EQ(request.invoice, note.lblNumnfi->text());   // no "Nº NFE": the note number
}

TEST_F(PurchaseNoteScreen, TheLabelsTakeEveryLineInWholeUnits)
{
    // bar codes of digits, as the label printers read them
    product(u"000101"_s, u"ARROZ AGULHINHA"_s, 5);
    product(u"000102"_s, u"FEIJAO PRETO"_s, 6);
    const QDateTime date = QDate(2026, 6, 1).startOfDay();
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000060"_s}, {u"Dtanfi"_s, date}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 3},
                            {u"Codcli"_s, u"0007"_s}, {u"Codope"_s, u"1102"_s}, {u"Codtrans"_s, u"001"_s}});
    const struct {
        int item;
        QString code;
        Money quantity;
    } lines[] = {{1, u"000101"_s, Money::fromUnits(3)}, {2, u"000102"_s, Money::fromRatio(5, 2)}};
    for (const auto& l : lines)
        insertRow(u"Iteven"_s, {{u"Numnfi"_s, u"000060"_s}, {u"DTASAI"_s, date}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 3},
                                {u"ITENS"_s, Money::fromUnits(l.item).toDb()}, {u"Codprd"_s, l.code}, {u"codigopadrao"_s, l.code},
                                {u"CODLIN"_s, l.code}, {u"Qtdped"_s, l.quantity.toDb()}, {u"Quanti"_s, l.quantity.toDb()}});
    PurchaseEditorOptions options;
    TfrmNotasdeCompra note(nucleo(), options, 1, u"000060"_s, QDate(2026, 6, 1), u"01"_s);
    note.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(note.DBGrid0->rowCount(), 2);
    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click);
        note.cmdEtiqClick();
        ASSERT_TRUE(note.labelForm);
        const QList<QSqlRecord> rows = note.labelForm->labels().labelRows();
        ASSERT_EQ(rows.size(), 2);   // a second click starts again from an empty list
        EXPECT_EQ(rows.at(0).value(u"Codprd"_s).toString(), u"000101"_s);
        EXPECT_EQ(rows.at(0).value(u"Qtd"_s).toInt(), 3);
        EXPECT_EQ(rows.at(1).value(u"Qtd"_s).toInt(), 2);
        EXPECT_EQ(rows.at(0).value(u"EntS"_s).toString(), u"062026"_s);
    }
    // F5 finds a line by its code and hides the panel
    QTest::keyClick(note.DBGrid0, Qt::Key_F5);
    EXPECT_FALSE(note.pnlPesquisa->isHidden());
    note.edBarras->setText(u"0001020"_s);   // seven characters: the product code
    QTest::keyClick(note.edBarras, Qt::Key_Return);
    EXPECT_FALSE(note.pnlPesquisa->isHidden());   // not found: the panel stays
    note.edBarras->setText(u"000102"_s);
    QTest::keyClick(note.edBarras, Qt::Key_Return);
    EXPECT_TRUE(note.pnlPesquisa->isHidden());
    EXPECT_EQ(note.DBGrid0->currentRow(), 1);
}

// The note's buttons by keyboard, as every program installs its keys: each
// shown button (the "..." pickers too) is reached by Tab and has its key,
// and Enter on the focused "Etiquetas" presses it (the labels of the note's
// line open).
TEST_F(PurchaseNoteScreen, TheNotesButtonsAreReachedByTabAndPressedByEnter)
{
    formkeys::installConventions();
    product(u"000101"_s, u"ARROZ AGULHINHA"_s, 5);
    const QDateTime date = QDate(2026, 6, 1).startOfDay();
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000061"_s}, {u"Dtanfi"_s, date}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 3},
                            {u"Codcli"_s, u"0007"_s}, {u"Codope"_s, u"1102"_s}, {u"Codtrans"_s, u"001"_s}});
    insertRow(u"Iteven"_s, {{u"Numnfi"_s, u"000061"_s}, {u"DTASAI"_s, date}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 3},
                            {u"ITENS"_s, Money::fromUnits(1).toDb()}, {u"Codprd"_s, u"000101"_s}, {u"codigopadrao"_s, u"000101"_s},
                            {u"CODLIN"_s, u"000101"_s}, {u"Qtdped"_s, Money::fromUnits(2).toDb()}, {u"Quanti"_s, Money::fromUnits(2).toDb()}});
    PurchaseEditorOptions options;
    TfrmNotasdeCompra note(nucleo(), options, 1, u"000061"_s, QDate(2026, 6, 1), u"01"_s);
    note.show();
    note.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&note));
    EXPECT_EQ(formkeys::keyboardMisses(&note), QStringList());
    ASSERT_FALSE(note.labelForm);
    note.cmdEtiq->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), note.cmdEtiq);
    QTest::keyClick(note.cmdEtiq, Qt::Key_Return);
    ASSERT_TRUE(note.labelForm);
    EXPECT_EQ(note.labelForm->labels().labelRows().size(), 1);
}

// A new note on a shop with its suppliers: the walk of Enter, as the window
// checks make it, passes the supplier's refusal of an empty box by picking
// one from the list, as the clerk does, and reaches every box of the header
// (on a new shop, with no supplier to pick, the boxes after it wait for one:
// the note needs its supplier).
TEST_F(PurchaseNoteScreen, ANewNotesBoxesAreWalkedByEnterOnceItsSupplierIsPicked)
{
    formkeys::installConventions();
    PurchaseEditorOptions options;
    TfrmNotasdeCompra note(nucleo(), options, 0);
    note.show();
    note.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&note));
    const formkeys::EnterWalk walk = formkeys::walkEnter(&note, false);
    EXPECT_EQ(walk.misses.join(u'\n').toStdString(), "");
    EXPECT_TRUE(walk.held.isEmpty()) << formkeys::describe(walk).toStdString();
    EXPECT_GE(walk.reached, 30) << formkeys::describe(walk).toStdString();
}

// The clothing edition's note: the store captioned "EMPRESA", the grid's
// fourteen columns in the edition's order (the back office keeps its own),
// and its "(%) ICMS" box, whose Enter makes the ICMS value that rate of the
// ICMS base and saves it.
TEST_F(PurchaseNoteScreen, TheClothingEditionsNoteShowsItsColumnsItsCompanyAndTheIcmsRate)
{
    const QDateTime date = QDate(2026, 6, 1).startOfDay();
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000070"_s}, {u"Dtanfi"_s, date}, {u"Dtaent"_s, date}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 3},
                            {u"Codcli"_s, u"0007"_s}, {u"Codope"_s, u"1102"_s}, {u"Codtrans"_s, u"001"_s}});
    const auto visibleTitles = [](QTableWidget* grid) {
        QStringList out;
        QHeaderView* head = grid->horizontalHeader();
        for (int v = 0; v < head->count(); ++v) {
            const int c = head->logicalIndex(v);
            if (!grid->isColumnHidden(c))
                out << grid->horizontalHeaderItem(c)->text();
        }
        return out;
    };
    const auto captions = [](QWidget& w) {
        QStringList out;
        for (QLabel* l : w.findChildren<QLabel*>())
            out << l->text();
        return out;
    };
    struct EditionGuard {
        ~EditionGuard() { purchase::ClothingEdition() = false; }
    } edition;
    PurchaseEditorOptions options;
    {
        TfrmNotasdeCompra office(nucleo(), options, 1, u"000070"_s, date.date(), u"01"_s);
        EXPECT_EQ(visibleTitles(office.DBGrid0).size(), TfrmNotasdeCompra::ColumnCount);
        EXPECT_TRUE(captions(office).contains(u"ESTABELECIMENTO"_s));
        EXPECT_EQ(office.edPICMS, nullptr);
    }
    purchase::ClothingEdition() = true;
    TfrmNotasdeCompra note(nucleo(), options, 1, u"000070"_s, date.date(), u"01"_s);
    note.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(visibleTitles(note.DBGrid0), (QStringList{u"ITEM"_s, u"CÓDIGO"_s, u"DESCRIÇÃO"_s, u"QTD"_s, u"UND."_s, u"CUSTO"_s, u"VENDA"_s,
                                                        u"DESC."_s, u"TOTAL"_s, u"ICMS"_s, u"IPI"_s, u"MARGEM"_s, u"ADIÇÃO"_s,
                                                        u"SEQ.DI"_s}));
    const QStringList labels = captions(note);
    EXPECT_TRUE(labels.contains(u"EMPRESA"_s));
    EXPECT_FALSE(labels.contains(u"ESTABELECIMENTO"_s));
    EXPECT_TRUE(labels.contains(u"(%) ICMS"_s));
    ASSERT_NE(note.edPICMS, nullptr);
    note.edBCIcms->setText(u"250,00"_s);
    note.edPICMS->setText(u"12"_s);
    note.edPICMS->setFocus();
    QTest::keyClick(note.edPICMS, Qt::Key_Return);
    EXPECT_EQ(note.edVIcms->text(), u"30,00"_s);
    EXPECT_EQ(Money::fromDb(value(u"SELECT VIcms FROM Notven WHERE Numnfi = '000070'"_s)), Money::fromUnits(30))
        << responder->texts().join(u" | "_s).toStdString();
    // a rate that is not a number is refused and changes nothing
    note.edPICMS->setText(u"1O"_s);
    QTest::keyClick(note.edPICMS, Qt::Key_Return);
    EXPECT_EQ(responder->lastText(), u"VALOR INVÁLIDO"_s);
    EXPECT_EQ(note.edVIcms->text(), u"30,00"_s);
}

TEST_F(PurchaseNoteScreen, TheHeaderLookupsListTheirColumnsAndShowTheName)
{
    sql(u"UPDATE Empresas SET CODCGC = '44555666000172' WHERE Codemp = '0001'"_s);
    sql(u"UPDATE Transportadora SET Cgc = '77888999000163' WHERE Codtrans = '001'"_s);
    PurchaseEditorOptions options;
    TfrmNotasdeCompra note(nucleo(), options, 0);
    note.show();
    QCoreApplication::processEvents();

    struct Case {
        QComboBox* box;
        QString key;
        QStringList listed;   // the columns of the key's row in the drop-down list
        QString shown;        // what the box shows once chosen
    };
    const Case cases[] = {
        {note.cbemp, u"0001"_s, {u"44555666000172"_s, u"LOJA CENTRO"_s}, u"LOJA CENTRO"_s},
        {note.cbforn, u"0007"_s, {u"11222333000181"_s, u"DISTRIBUIDORA SUL LTDA"_s}, u"DISTRIBUIDORA SUL LTDA"_s},
        {note.cbNatureza, u"1102"_s, {u"1102 - COMPRA PARA COMERCIALIZACAO"_s}, u"1102 - COMPRA PARA COMERCIALIZACAO"_s},
        {note.cbTransportador, u"001"_s, {u"77888999000163"_s, u"TRANSPORTES RAPIDO LTDA"_s}, u"TRANSPORTES RAPIDO LTDA"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        choose(c.box, c.key);
        const int row = c.box->currentIndex();
        ASSERT_GE(row, 0);
        const QAbstractItemModel* model = c.box->model();
        ASSERT_EQ(model->columnCount(), c.listed.size());
        QStringList listed;
        for (int col = 0; col < model->columnCount(); ++col)
            listed << model->index(row, col).data().toString();
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(c.box->currentText(), c.shown);
        EXPECT_EQ(c.box->currentData().toString(), c.key);
    }
    note.close();
}

// Esc closes the note as "Sai&r" does, from a box of its header, of its
// amounts or of its summary page: the close saves the note first, so nothing
// typed is lost (a note without its supplier is refused by the save and
// closes without a row). In the item grid Esc only moves on, and in a due
// date after the first it empties that date.
TEST_F(PurchaseNoteScreen, EscClosesTheNoteAsSairDoes)
{
    PurchaseEditorOptions options;
    const struct {
        const char* where;
        std::function<QWidget*(TfrmNotasdeCompra&)> box;
        bool withSupplier;
    } cases[] = {
        {"store", [](TfrmNotasdeCompra& n) { return n.cbemp; }, true},
        {"invoice number", [](TfrmNotasdeCompra& n) { return n.edNumeroNF; }, true},
        {"remarks", [](TfrmNotasdeCompra& n) { return n.edtObs; }, true},
        {"freight", [](TfrmNotasdeCompra& n) { return n.edFrete; }, true},
        {"first due date", [](TfrmNotasdeCompra& n) { return n.edDVenc[0]; }, true},
        {"carrier, no supplier", [](TfrmNotasdeCompra& n) { return n.cbTransportador; }, false},
    };
    int saved = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        QPointer<TfrmNotasdeCompra> note = new TfrmNotasdeCompra(nucleo(), options, 0);
        note->setAttribute(Qt::WA_DeleteOnClose);
        note->show();
        note->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(note));
        if (c.withSupplier)
            choose(note->cbforn, u"0007"_s);
        choose(note->cbNatureza, u"1102"_s);
        choose(note->cbTransportador, u"001"_s);
        QWidget* box = c.box(*note);
        ASSERT_TRUE(box);
        formkeys::focusField(box);
        ASSERT_EQ(QApplication::focusWidget(), box);
        if (auto* line = qobject_cast<QLineEdit*>(box); line && line != note->edDVenc[0])
            QTest::keyClicks(line, u"12"_s);
        responder->clear();
        QTest::keyClick(box, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        EXPECT_TRUE(note.isNull());
        if (!note.isNull())
            note->close();
        if (c.withSupplier) {
            ++saved;
            EXPECT_EQ(responder->texts(), QStringList());
        } else {
            EXPECT_EQ(responder->texts(), QStringList{purchase::texts::NoSupplier});
        }
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven WHERE Status = 3"_s).toInt(), saved);
    }
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven WHERE Status = 3 AND InfAdicional1 = '12'"_s).toInt(), 1);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven WHERE Status = 3 AND NumeroNF = '12'"_s).toInt(), 1);

    // the grid, a later due date and an open drop-down keep their own Esc
    TfrmNotasdeCompra note(nucleo(), options, 0);
    note.show();
    note.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&note));
    formkeys::focusField(note.cbforn);
    QTest::keyClick(note.cbforn, Qt::Key_Down, Qt::AltModifier);
    QWidget* dropDown = note.cbforn->view()->window();
    ASSERT_TRUE(dropDown->isVisible());
    QTest::keyClick(note.cbforn->view(), Qt::Key_Escape);
    EXPECT_FALSE(dropDown->isVisible());
    EXPECT_TRUE(note.isVisible());
    formkeys::focusField(note.DBGrid0);
    QTest::keyClick(note.DBGrid0, Qt::Key_Escape);
    EXPECT_TRUE(note.isVisible());
    EXPECT_NE(QApplication::focusWidget(), note.DBGrid0);
    note.pages->setCurrentIndex(1);
    note.edDVenc[1]->setFocus();
    note.edDVenc[1]->setText(u"10/10/2026"_s);
    QTest::keyClick(note.edDVenc[1], Qt::Key_Escape);
    EXPECT_TRUE(note.isVisible());
    EXPECT_TRUE(note.edDVenc[1]->text().remove(u'/').trimmed().isEmpty()) << note.edDVenc[1]->text().toStdString();
}

// "&Salvar" pressed, by the mouse or by Alt+S, from an empty nature of
// operation of a note opened from the list by Insert: the save's refusal
// alone is said and the cursor goes to the box it names (the nature's own
// check on leaving it does not add its warning nor pull the cursor back).
TEST_F(PurchaseNoteScreen, TheSavesRefusalLeadsToItsBoxWhenPressedFromAnEmptyNature)
{
    login::session().profileCode = u"000"_s;
    PurchaseEditorOptions options;
    QPointer<TfrmListaNotasdeCompra> list = new TfrmListaNotasdeCompra(nucleo(), options);
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->show();
    list->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(list));
    QTest::keyClick(list->grListaNotas, Qt::Key_Insert);
    QPointer<TfrmNotasdeCompra> note = list->editor;
    ASSERT_TRUE(note) << responder->texts().join(u" | "_s).toStdString();
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(note);
    ASSERT_TRUE(QTest::qWaitForWindowActive(note));
    const struct {
        bool withSupplier;
        QString said;
        QWidget* box;
    } cases[] = {
        {false, purchase::texts::NoSupplier, note->cbforn},
        {true, purchase::texts::NoCfop, note->cbNatureza},
    };
    for (const auto& c : cases) {
        if (c.withSupplier)
            choose(note->cbforn, u"0007"_s);
        for (const bool byKey : {false, true}) {
            SCOPED_TRACE(std::string(c.withSupplier ? "with supplier" : "no supplier") + (byKey ? ", Alt+S" : ", click"));
            formkeys::focusField(note->cbNatureza);
            ASSERT_EQ(QApplication::focusWidget(), note->cbNatureza)
                << QApplication::focusWidget()->metaObject()->className() << responder->texts().join(u" | "_s).toStdString();
            responder->clear();
            if (byKey)
                QTest::keyClick(note, Qt::Key_S, Qt::AltModifier);
            else
                QTest::mouseClick(note->cmdsalvar, Qt::LeftButton);
            QTest::qWait(250);   // (the letter's click comes after its press is shown)
            EXPECT_EQ(responder->texts(), QStringList{c.said}) << responder->texts().join(u" | "_s).toStdString();
            EXPECT_EQ(QApplication::focusWidget(), c.box) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
        }
    }
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven WHERE Status = 3"_s).toInt(), 0);
    // leaving the empty nature for another box still warns, and keeps the cursor
    formkeys::focusField(note->cbNatureza);
    responder->clear();
    QTest::keyClick(note->cbNatureza, Qt::Key_Return);
    EXPECT_EQ(responder->texts(), QStringList{purchase::texts::CfopMissing}) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(QApplication::focusWidget(), note->cbNatureza);
    responder->clear();
    list->close();
}
