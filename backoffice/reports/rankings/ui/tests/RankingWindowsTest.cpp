// The ranking screens opened from the back office's dispatcher: the seller
// ranking with its evaluation breakdown and summary, the period check, the
// group ranking in the kind and title of its row, and the store
// replenishment list with its refusals.

#include "backoffice/reports/rankings/ui/RankingWindows.h"
#include "backoffice/reports/rankings/ui/SalesRankingWindows.h"

#include "backoffice/general/Pickers.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/shell/tests/ShellTestSupport.h"
#include "backoffice/shell/ui/BuiltScreens.h"
#include "backoffice/general/ProgramValues.h"
#include "backoffice/stock/products/TdmVestrane.h"
#include "backoffice/testing/RecordingPageOutput.h"
#include "report/PageOutput.h"
#include "schema/procedures/Procedures.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Delivers a bare key press straight to the widget, whether or not it has the focus. sendEvent
// returns only after the handlers have run, so a caller can check the effect on the next line, and
// the event may live on the stack.
void key(QWidget* w, int k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

// Fixture with one company, one seller and two sales of today. The expected texts in the tests are
// computed from these rows, so a changed value here shifts totals, averages and counts in several
// tests at once.
class RankingScreens : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so it has to be asked for
        // here; otherwise the rows would be inserted into a half-built fixture.
        if (HasFatalFailure())
            return;
        schema::procedures::installCaller();
        setParameter(u"idEstoqueAcabado"_s, u"01"_s);
        // The same register code stands in CodCaixa of the seeded sales, and the seller ranking is
        // expected to open with it in edCaixa.
        setParameter(u"caixa"_s, u"03"_s);
        insertRow(u"Empresas"_s, {{u"codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"ALFA COMERCIO LTDA"_s}, {u"Nomfan"_s, u"ALFA"_s}});
        // Codfun is the Codven of both sales, which lets the ranking show them under the name
        // MARIA.
        insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00001"_s}, {u"Nomfun"_s, u"MARIA"_s}, {u"Nomabv"_s, u"MARIA"_s}});
        // 60 with grade 9 and 40 with grade 4: two documents, 100 in total, 50 on average, two
        // evaluations.
        for (const auto& [number, grade, value] : {std::tuple{"000001", 9, 60}, std::tuple{"000002", 4, 40}})
            insertRow(u"Notven"_s, {{u"Numnfi"_s, QString::fromLatin1(number)}, {u"Dtanfi"_s, QDateTime(today, QTime())}, {u"Codloj"_s, u"01"_s},
                                    {u"Status"_s, 1}, {u"Cupom"_s, 1}, {u"Cancelado"_s, 0}, {u"Codven"_s, u"00001"_s},
                                    {u"CodCaixa"_s, u"03"_s}, {u"Horven"_s, u"10:00:00"_s}, {u"Avaliacao"_s, grade},
                                    {u"Vlrtab"_s, QVariant::fromValue(Money::fromUnits(value))},
                                    {u"Vlrnfi"_s, QVariant::fromValue(Money::fromUnits(value))}});
        logIn(u"000"_s);
        // The screens are registered before the availability is refreshed, so the refresh already
        // finds them in the dispatcher.
        RegisterBuiltScreens(m_menu->dispatcher(), nucleo());
        m_menu->refreshAvailability();
    }
    void TearDown() override
    {
        // The tests replace this shared hook with lambdas that hold references to their own
        // locals. Once a test body has ended those references dangle, so the plain modal behaviour
        // is put back before anything else is torn down.
        pickers::shower() = [](QDialog& d) { d.exec(); };
        ShellTest::TearDown();
    }

    // Read once per test object, so the dates of the rows and the dates typed into the screens
    // come from the same day.
    const QDate today = QDate::currentDate();
};

TEST_F(RankingScreens, TheSellerRankingShowsItsSummaryAndTheEvaluationsOfTheSeller)
{
    QString subtitle, total;
    int grades = 0;
    // This hook reads the dialog and returns without calling exec, so no modal loop starts and
    // nobody has to close it. The texts are copied into locals to be checked after the screen is
    // done.
    pickers::shower() = [&](QDialog& d) {
        if (auto* e = qobject_cast<rankingui::TfrmRankAvaliacoesVendedor*>(&d)) {
            subtitle = e->lblSubTitulo->text();
            total = e->lblTotalNotas->text();
            grades = e->grid->rowCount();
        }
    };
    // The checks run inside the callback, and an ASSERT there leaves only the lambda. The returned
    // flag is checked as well, since a screen that never opened would otherwise skip every check
    // silently.
    const bool shown = openScreen<rankingui::TfrmRankVendedores>(71, [&](rankingui::TfrmRankVendedores& w) {
        EXPECT_EQ(w.edLoja->text(), u"01"_s);
        EXPECT_EQ(w.edCaixa->text(), u"03"_s);
        ASSERT_EQ(w.DBGrid1->rowCount(), 1);
        EXPECT_EQ(w.DBGrid1->item(0, 0)->text(), u"MARIA"_s);
        EXPECT_EQ(w.DBGrid1->item(0, 7)->text(), u"100,00"_s);
        // 60 + 40 = 100,00 over 2 documents gives 50,00. The blank at the end belongs to the
        // caption.
        EXPECT_EQ(w.lblTotal->text(), u"Notas: 2 Total: 100,00 Ticket Médio: 50,00 "_s);
        // F2 opens the evaluations of the seller's row; the hook above has filled subtitle, total
        // and grades by the time this call returns.
        key(w.DBGrid1, Qt::Key_F2);
        // an end before the start is refused and the start date selected
        w.EdFim->setText(today.addDays(-1).toString(u"dd/MM/yyyy"_s));
        key(w.EdFim, Qt::Key_Return);
        EXPECT_TRUE(responder->texts().join(u" "_s).contains(u"PERÍODO INVÁLIDO!!!"_s)) << responder->texts().join(u" | "_s).toStdString();
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(subtitle, u"MARIA"_s);
    EXPECT_EQ(grades, 2);
    EXPECT_EQ(total, u"Total Notas Avaliadas: 2"_s);
}

// The back office's start-up gives the print set-up the workstation's
// copies: "&Matricial / Térmica" chosen by keys prints the seller ranking's
// roll that many times.
TEST_F(RankingScreens, TheRollRankingPrintsTheCopiesOfTheWorkstation)
{
    // Has to be set before FormShow, because the start-up is what hands the number of copies on to
    // the print set-up.
    setParameter(u"copiasCupom"_s, 2);
    ASSERT_TRUE(startup().FormShow()) << responder->texts().join(u" | "_s).toStdString();
    auto output = std::make_shared<RecordingPageOutput>();
    // Installing an output returns the one it replaces, which is kept so that it can be put back.
    const auto previous = report::installPageOutput(output);
    QString copies;
    pickers::shower() = [&](QDialog& d) {
        if (auto* s = qobject_cast<TfrmSetupPrint*>(&d)) {
            // d.exec() below blocks, so the keys are queued first and run inside the dialog's own
            // event loop. The zero delay only postpones them until that loop turns; sent after
            // exec they would come too late.
            QTimer::singleShot(0, [s, &copies] {
                s->activateWindow();
                // Read before any key is sent, so it is the value the dialog opened with.
                copies = s->edCopias->text();
                // QApplication::focusWidget() is null while no window of the program is active;
                // the dialog itself then takes the key.
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : s, Qt::Key_M, Qt::AltModifier);
                QTest::qWait(150);   // a letter's click is animated
                // Return on this button has to end the dialog, since d.exec() and the key click
                // that opened it are both still waiting.
                s->btnOK->setFocus();
                QTest::keyClick(s->btnOK, Qt::Key_Return);
            });
            d.exec();
        }
    };
    const bool shown = openScreen<rankingui::TfrmRankVendedores>(71, [&](rankingui::TfrmRankVendedores& w) {
        // setFocus takes effect only in an active window, so the activation is requested and its
        // events processed before the button gets the focus.
        w.activateWindow();
        QCoreApplication::processEvents();
        w.btnPrint->setFocus();
        QTest::keyClick(w.btnPrint, Qt::Key_Return);
    });
    // Put back ahead of the assertions: a failing ASSERT leaves the test at once and would leave
    // the recording output installed for the tests that follow.
    report::installPageOutput(previous);
    EXPECT_TRUE(shown);
    EXPECT_EQ(copies, u"2"_s);
    // Each copy arrives as a job of its own, so 2 copies make 2 jobs. The check is fatal because
    // jobs[0] is read next.
    ASSERT_EQ(output->jobs.size(), 2);
    EXPECT_TRUE(textsOf(output->jobs[0].doc).contains(u"NÃO É DOCUMENTO FISCAL"_s));
}

TEST_F(RankingScreens, TheStoresRankingOpensInItsKindWithItsTitle)
{
    const bool shown = openScreen<rankingui::TfrmRankProdutos>(84, [&](rankingui::TfrmRankProdutos& w) {
        EXPECT_EQ(w.lblTitulo->text(), u"RANKING EMPRESAS"_s);
        EXPECT_EQ(w.DBGrid1->horizontalHeaderItem(0)->text(), u"EMPRESA"_s);
        // documents, not items: the share against an item total of 0 reads 0
        ASSERT_EQ(w.DBGrid1->rowCount(), 1);
        // Both sales fall into one row: their Codloj 01 is matched with codemp 0001, and the name
        // shown is Razsoc, not Nomfan.
        EXPECT_EQ(w.DBGrid1->item(0, 0)->text(), u"ALFA COMERCIO LTDA"_s);
        EXPECT_EQ(w.DBGrid1->item(0, 4)->text(), u"0,00"_s);
        // The count is of the two sales, so the average is 100 / 2 = 50,00.
        EXPECT_EQ(w.lblTotal->text(), u"Itens: 2 Total: 100,00 Val.Médio: 50,00 "_s);
    });
    EXPECT_TRUE(shown);
}

TEST_F(RankingScreens, TheReplenishmentListAsksForAStoreFirst)
{
    // Set before the screen opens, which shows it in lblCentral.
    GeneralSettings::instance().centralStore = u"09"_s;
    // a product of a line with department and section, sold at 10:00; an
    // item whose code no product has is none of the list
    insertRow(u"Segmento"_s, {{u"Codseg"_s, u"S1"_s}, {u"Nomseg"_s, u"BEBIDAS"_s}});
    insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"G1"_s}, {u"Desgrp"_s, u"SUCOS"_s}});
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"L1"_s}, {u"Nomlin"_s, u"SUCO"_s}, {u"Codseg"_s, u"S1"_s}, {u"Codgrp"_s, u"G1"_s}});
    insertRow(u"Prodto"_s, {{u"Codprd"_s, u"P1"_s}, {u"Cod_Produto"_s, u"P1"_s}, {u"Codlin"_s, u"L1"_s}});
    insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, u"P1"_s}, {u"Cod_Produto"_s, u"P1"_s},
                           {u"Maximo"_s, QVariant::fromValue(Money::fromUnits(10))}, {u"Atual"_s, QVariant::fromValue(Money::fromUnits(4))}});
    // Both items hang on sale 000001 from SetUp, which carries the 10:00 time, and n keeps their
    // ITENS numbers apart. P1 has a product row and P7 has none.
    for (const auto& [n, product] : {std::pair{1, "P1"}, std::pair{2, "P7"}})
        insertRow(u"Iteven"_s, {{u"Numnfi"_s, u"000001"_s}, {u"Codloj"_s, u"01"_s}, {u"DTASAI"_s, QDateTime(today, QTime())}, {u"Status"_s, 1},
                                {u"ITENS"_s, QVariant::fromValue(Money::fromUnits(n))}, {u"Codprd"_s, QString::fromLatin1(product)},
                                {u"Codlin"_s, u"L1"_s}, {u"Desprd"_s, u"SUCO "_s + QString::fromLatin1(product)},
                                {u"Quanti"_s, QVariant::fromValue(Money::fromUnits(2))}});
    const bool shown = openScreen<rankingui::TfrmRankProdutosReposicao>(1103, [&](rankingui::TfrmRankProdutosReposicao& w) {
        EXPECT_EQ(w.lblCentral->text(), u"ID Depósito Central: 09"_s);
        EXPECT_EQ(w.cbemp->count(), 1);
        // Clicked while no store is chosen: one entry is in the box, but it is not preselected, so
        // the refusal must come.
        w.btnOk->click();
        EXPECT_TRUE(responder->texts().join(u" "_s).contains(u"Você precisa Selecionar um Estabelecimento"_s));
        w.cbemp->setCurrentIndex(0);
        w.btnOk->click();
        // Two items were sold, but P7 drops out for want of a product.
        EXPECT_EQ(w.lblItens->text(), u"Total de Itens: 1"_s);
        ASSERT_EQ(w.DBGrid1->rowCount(), 1);
        EXPECT_EQ(w.DBGrid1->item(0, 0)->text(), u"SUCO P1"_s);
        // Maximum 10 less current 4 gives 6; the 2 sold do not enter into it.
        EXPECT_EQ(w.DBGrid1->item(0, 6)->text(), u"6"_s);   // up to the maximum
    });
    EXPECT_TRUE(shown);
}

TEST_F(RankingScreens, TheReplenishmentSuggestionByTheStoreStock)
{
    GeneralSettings::instance().centralStore = u"09"_s;
    insertRow(u"Segmento"_s, {{u"Codseg"_s, u"S1"_s}, {u"Nomseg"_s, u"BEBIDAS"_s}});
    insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"G1"_s}, {u"Desgrp"_s, u"SUCOS"_s}});
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"L1"_s}, {u"Nomlin"_s, u"SUCO"_s}, {u"Codseg"_s, u"S1"_s}, {u"Codgrp"_s, u"G1"_s}});
    // the line the products are under today has no department: the item's line counts
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"L9"_s}, {u"Nomlin"_s, u"SEM DEPARTAMENTO"_s}});
    // One product per stock situation, with the texts expected in its row. The list is compared
    // row by row with the grid, so the order of the cases must be the order in which the screen
    // lists them.
    struct Case {
        const char* product;
        int maximum;    // -1: no stock row in the store
        int current;
        // The expectation for a missing stock row is a null QString, which compares equal to the
        // empty text of a cell.
        QString min, max, store, suggestion;
    };
    const QList<Case> cases{
        {"P1", 10, 4, u"0"_s, u"10"_s, u"4"_s, u"6"_s},     // up to the maximum
        {"P2", 0, 4, u"0"_s, u"0"_s, u"4"_s, u"2"_s},       // no maximum: what was sold
        {"P3", 3, 5, u"0"_s, u"3"_s, u"5"_s, u"0"_s},       // above the maximum: nothing
        {"P4", -1, 0, QString(), QString(), QString(), u"2"_s},   // no stock row: empty stock columns
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString code = QString::fromLatin1(c.product);
        insertRow(u"Prodto"_s, {{u"Codprd"_s, code}, {u"Cod_Produto"_s, code}, {u"Codlin"_s, u"L9"_s}});
        // P4 has a maximum of -1 and gets no Estoq row at all, which is a different case from P2,
        // whose row holds a maximum of 0.
        if (c.maximum >= 0)
            insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, code}, {u"Cod_Produto"_s, code},
                                   {u"Minimo"_s, QVariant::fromValue(Money::fromUnits(0))},
                                   {u"Maximo"_s, QVariant::fromValue(Money::fromUnits(c.maximum))},
                                   {u"Atual"_s, QVariant::fromValue(Money::fromUnits(c.current))}});
        // Every item sells 2 on the same sale, and ++n numbers them 1 to 4. P2 and P4 fall back on
        // that quantity for their suggestion.
        insertRow(u"Iteven"_s, {{u"Numnfi"_s, u"000001"_s}, {u"Codloj"_s, u"01"_s}, {u"DTASAI"_s, QDateTime(today, QTime())}, {u"Status"_s, 1},
                                {u"ITENS"_s, QVariant::fromValue(Money::fromUnits(++n))}, {u"Codprd"_s, code}, {u"Codlin"_s, u"L1"_s},
                                {u"Desprd"_s, u"SUCO "_s + code}, {u"Quanti"_s, QVariant::fromValue(Money::fromUnits(2))}});
    }
    const bool shown = openScreen<rankingui::TfrmRankProdutosReposicao>(1103, [&](rankingui::TfrmRankProdutosReposicao& w) {
        w.cbemp->setCurrentIndex(0);
        w.btnOk->click();
        // Fatal, because item(r, c) returns null for a row that does not exist and the loop
        // dereferences it.
        ASSERT_EQ(w.DBGrid1->rowCount(), cases.size());
        for (int r = 0; r < cases.size(); ++r) {
            const Case& c = cases[r];
            SCOPED_TRACE(c.product);
            EXPECT_EQ(w.DBGrid1->item(r, 0)->text(), u"SUCO "_s + QString::fromLatin1(c.product));
            EXPECT_EQ(w.DBGrid1->item(r, 1)->text(), c.min);
            EXPECT_EQ(w.DBGrid1->item(r, 2)->text(), c.max);
            EXPECT_EQ(w.DBGrid1->item(r, 3)->text(), u"2"_s);
            EXPECT_EQ(w.DBGrid1->item(r, 4)->text(), c.store);
            // P1: 10 - 4 = 6. P3: 3 - 5 would be -2 and is shown as 0. P2 and P4 have no maximum
            // to fill up to and show the 2 sold.
            EXPECT_EQ(w.DBGrid1->item(r, 6)->text(), c.suggestion);
        }
        // only the suggested items: the one above its maximum goes
        w.ckbLstSugeridos->setChecked(true);
        // The list is requested again after ticking the box. P3 with its suggestion of 0 leaves,
        // so 4 - 1 = 3 rows remain.
        w.btnOk->click();
        EXPECT_EQ(w.DBGrid1->rowCount(), cases.size() - 1);
        EXPECT_EQ(w.lblItens->text(), u"Total de Itens: 3"_s);
    });
    EXPECT_TRUE(shown);
}

}  // namespace

namespace {

// Adds a shop with a costed item to the inherited rows. The two inherited sales have no item lines
// and do not count in this ranking: its total is expected to be 200, not 300.
class SalesRankingScreens : public RankingScreens {
protected:
    // A line sold at twice its cost: 2 bought, 1 sold at 200 over a cost of 100.
    void shop()
    {
        // the product-line grouping lists lines with a brand, a supplier, a department and a sector
        insertRow(u"Fornecedor"_s, {{u"codforn"_s, u"F1"_s}, {u"Razsoc"_s, u"CONFECCOES"_s}, {u"Nomfan"_s, u"CONFECCOES"_s}});
        insertRow(u"Marcas"_s, {{u"Codmar"_s, u"M1"_s}, {u"Descri"_s, u"MARCA"_s}, {u"Codforn"_s, u"F1"_s}});
        insertRow(u"Segmento"_s, {{u"Codseg"_s, u"S1"_s}, {u"Nomseg"_s, u"FEMININO"_s}});
        insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"G1"_s}, {u"Desgrp"_s, u"ROUPAS"_s}});
        // The line ties the rows above together: brand, department and section by its own codes,
        // the supplier through the brand's Codforn.
        insertRow(u"Linhas"_s, {{u"Codlin"_s, u"L1"_s}, {u"Nomlin"_s, u"CAMISA"_s}, {u"Und"_s, u"UN"_s}, {u"Codmar"_s, u"M1"_s},
                                {u"Codseg"_s, u"S1"_s}, {u"Codgrp"_s, u"G1"_s}});
        insertRow(u"Prodto"_s, {{u"Codprd"_s, u"P1"_s}, {u"Cod_Produto"_s, u"P1"_s}, {u"Codlin"_s, u"L1"_s}});
        insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, u"P1"_s}, {u"Cod_Produto"_s, u"P1"_s}, {u"Atual"_s, m(1)},
                               {u"PrecoCompra"_s, m(100)}});
        // Header, item and payment belong together by number 000010, store 01 and today's date;
        // the number keeps clear of the two sales from SetUp.
        insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000010"_s}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, QDateTime(today, QTime())}, {u"Status"_s, 1},
                                {u"Cupom"_s, 1}, {u"Cancelado"_s, 0}, {u"DataMov"_s, QDateTime(today, QTime(10, 0))}, {u"TROCA"_s, 0}});
        // Price 200 over cost 100 is the source of both markup forms the tests expect.
        insertRow(u"Iteven"_s, {{u"Numnfi"_s, u"000010"_s}, {u"Codloj"_s, u"01"_s}, {u"DTASAI"_s, QDateTime(today, QTime())}, {u"Status"_s, 1},
                                {u"ITENS"_s, m(1)}, {u"Codprd"_s, u"P1"_s}, {u"Quanti"_s, m(1)}, {u"Qtdped"_s, m(1)}, {u"prcven"_s, m(200)},
                                {u"prccus"_s, m(100)}, {u"entsai"_s, u"S"_s}, {u"Desprd"_s, u"CAMISA"_s}});
        // The payment equals the item's price with no change given, so the sale balances.
        insertRow(u"Notven3"_s, {{u"Numnfi"_s, u"000010"_s}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, QDateTime(today, QTime())}, {u"Item"_s, 1},
                                 {u"Codope"_s, u"001"_s}, {u"Vlrpag"_s, m(200)}, {u"Troco"_s, m(0)}});
    }
    static QVariant m(qint64 units) { return Money::fromUnits(units).toDb(); }
};

TEST_F(SalesRankingScreens, TheRankingShowsTheMarkupAndTheReplenishmentNeed)
{
    shop();
    // The shop is seeded once and the screen opened twice, with the parameter changed in between.
    // The result texts are declared inside the loop, so the first pass cannot satisfy the checks
    // of the second.
    for (const bool decimal : {false, true}) {
        SCOPED_TRACE(decimal);
        setParameter(u"WJXVendaMarkupDecimal"_s, decimal ? 1 : 0);
        QString markup, need, title, refused;
        // The hook is entered twice, one call inside the other: btnOk shows the ranking, and F6
        // sent from here shows the replenishment calculator, which comes through this same hook
        // and takes the second branch.
        pickers::shower() = [&](QDialog& d) {
            if (auto* r = qobject_cast<rankingui::TfrmRankVendas*>(&d)) {
                title = r->lblTitulo->text();
                ASSERT_EQ(r->grdCMV->rowCount(), 1);
                markup = r->grdCMV->item(0, 8)->text();
                EXPECT_EQ(r->totalSales(), Money::fromUnits(200));
                r->key(Qt::Key_F6);
            } else if (auto* calc = qobject_cast<rankingui::TfrmRankVendasReposicao*>(&d)) {
                calc->edMeta->setText(u"1.000,00"_s);
                calc->compute();
                need = calc->lblQtdNecessaria->text();
                EXPECT_EQ(calc->edMeta->text(), u"1.000,00"_s);
            }
        };
        const bool shown = openScreen<rankingui::TfrmdlgRankVendas>(79, [&](rankingui::TfrmdlgRankVendas& w) {
            w.btnOk->click();
        });
        EXPECT_TRUE(shown);
        EXPECT_EQ(title, u"ANÁLISE DE PERFORMANCE DE PRODUTO"_s) << responder->texts().join(u" | "_s).toStdString();
        // As a factor 200 / 100 = 2,00; as a percentage (200 - 100) / 100 = 100,00.
        EXPECT_EQ(markup, decimal ? u"2,00"_s : u"100,00"_s);
        EXPECT_EQ(need, u"5"_s);   // 1.000 x 1 / 200
    }
}

// The filter dialog names its database in the status bar; the ranking's
// names stay in sight while the figures scroll, the volume totals stand
// under their own columns, and the sheet takes the ranking's fields.
TEST_F(SalesRankingScreens, TheRankingKeepsItsNamesInSightAndItsTotalsUnderTheirColumns)
{
    shop();
    QString status;
    // Set only when the ranking really reaches the hook. Without it the test would pass with none
    // of the checks below having run.
    bool checked = false;
    pickers::shower() = [&](QDialog& d) {
        auto* r = qobject_cast<rankingui::TfrmRankVendas*>(&d);
        if (!r)
            return;
        checked = true;
        // "TOTAL: " under the name, the sold quantity under "VENDA", the stock under "EST."
        ASSERT_EQ(r->grdTotalVolume->columnCount(), r->grdVolume->columnCount());
        EXPECT_EQ(r->grdTotalVolume->item(0, 0)->text(), u"TOTAL: "_s);
        EXPECT_EQ(r->grdVolume->horizontalHeaderItem(6)->text(), u"VENDA"_s);
        EXPECT_EQ(r->grdTotalVolume->item(0, 6)->text(), u"1"_s);
        EXPECT_EQ(r->grdTotalVolume->item(0, 9)->text(), u"-1"_s);
        for (QTableWidget* grid : {r->grdVolume, r->grdCMV, r->grdGiro}) {
            SCOPED_TRACE(grid->objectName().toStdString());
            // Each grid owns a second view, found by the grid's object name plus "Fixa". It shares
            // the grid's model and hides every column but the first, so its names cannot differ
            // from the rows beside them.
            auto* names = grid->findChild<QTableView*>(grid->objectName() + u"Fixa"_s);
            ASSERT_NE(names, nullptr);
            EXPECT_EQ(names->model(), grid->model());
            EXPECT_FALSE(names->isColumnHidden(0));
            for (int c = 1; c < grid->columnCount(); ++c)
                EXPECT_TRUE(names->isColumnHidden(c)) << c;
        }
        // Narrow enough that the columns do not fit and the grid must scroll. The window is shown
        // without exec, and processing the events lets the layout settle before positions are
        // read.
        r->resize(420, 300);
        r->show();
        QCoreApplication::processEvents();
        auto* names = r->grdVolume->findChild<QTableView*>(u"grdVolumeFixa"_s);
        // Remembered before scrolling, to prove that the name column stays where it was.
        const int x = names->geometry().x();
        r->grdVolume->horizontalScrollBar()->setValue(r->grdVolume->horizontalScrollBar()->maximum());
        QCoreApplication::processEvents();
        EXPECT_LT(r->grdVolume->columnViewportPosition(0), 0);   // the grid's own first column scrolled away
        EXPECT_TRUE(names->isVisible());
        EXPECT_EQ(names->geometry().x(), x);
        EXPECT_EQ(names->model()->index(0, 0).data().toString(), u"CAMISA"_s);
        // every field the sheet writes is one the ranking returns
        rankingui::TfrmdlgRankVendas* dialog = qobject_cast<rankingui::TfrmdlgRankVendas*>(r->parentWidget());
        // The ranking's parent is the filter dialog, and through it the test reaches the module
        // that holds the query's rows.
        ASSERT_NE(dialog, nullptr);
        const QList<QSqlRecord> rows = dialog->analyses().dataset(u"sp_Analisa_Produtos"_s).rows();
        ASSERT_FALSE(rows.isEmpty());
        // indexOf gives -1 for a field the record lacks, so 0 or more means that it is there.
        for (const auto& [field, number] : salesranking::SheetFields())
            EXPECT_GE(rows.first().indexOf(field), 0) << field.toStdString();
        r->hide();
        // F11 previews the tab's layout in the ranking's preview window
        auto output = std::make_shared<RecordingPageOutput>();
        const auto previous = report::installPageOutput(output);
        // F11 prints the tab that is current, so the CMV tab is chosen first; its heading is
        // checked below.
        r->tabs->setCurrentIndex(1);
        r->key(Qt::Key_F11);
        // Put back straight after the key, before any ASSERT can leave the lambda.
        report::installPageOutput(previous);
        ASSERT_EQ(output->jobs.size(), 1);
        EXPECT_TRUE(output->jobs[0].preview);
        EXPECT_EQ(output->jobs[0].doc.title, u"Rank de Vendas ( Visualização )"_s);
        const QStringList texts = textsOf(output->jobs[0].doc);
        EXPECT_TRUE(texts.contains(u"RANK DE PRODUTOS - CMV"_s)) << texts.join(u" | "_s).toStdString();
        EXPECT_TRUE(texts.contains(r->lblPeriodo->text()));
        EXPECT_TRUE(texts.contains(u"100,00%"_s)) << texts.join(u" | "_s).toStdString();   // the overall markups
    };
    EXPECT_TRUE(openScreen<rankingui::TfrmdlgRankVendas>(79, [&](rankingui::TfrmdlgRankVendas& w) {
        auto* panel = w.statusBar->findChild<QLabel*>(u"panel0"_s);
        ASSERT_NE(panel, nullptr);
        status = panel->text();
        w.btnOk->click();
    }));
    // Only the fixed beginning is compared, as the rest names whatever database the test runs on.
    EXPECT_TRUE(status.startsWith(u"Banco de dados: "_s)) << status.toStdString();
    EXPECT_TRUE(checked) << responder->texts().join(u" | "_s).toStdString();
}

TEST_F(SalesRankingScreens, NoSalesKeepTheDialogWithItsMessage)
{
    const bool shown = openScreen<rankingui::TfrmdlgRankVendas>(79, [&](rankingui::TfrmdlgRankVendas& w) {
        // Not a number: the first click must bring a message and leave the dialog usable for the
        // second.
        w.txtMin->setText(u"3x"_s);
        w.btnOk->click();
        EXPECT_FALSE(responder->texts().isEmpty());
        w.txtMin->setText(u"30"_s);
        // Emptied so that the message about the bad number cannot be taken for the answer to the
        // next click. That one is valid but finds nothing, as shop() was not called.
        responder->clear();
        w.btnOk->click();
        EXPECT_TRUE(responder->texts().join(u" "_s).contains(u"Não foram Encontrados registros de Vendas"_s));
    });
    EXPECT_TRUE(shown);
}

// The ranking runs on the sales-analysis module the start-up made, the
// program's only one; without one the screen does not open.
TEST_F(SalesRankingScreens, TheRankingUsesTheStartUpsAnalysisModule)
{
    shop();
    ASSERT_TRUE(startup().FormShow()) << responder->texts().join(u" | "_s).toStdString();
    ASSERT_NE(m_startup->dmVestrane(), nullptr);
    EXPECT_EQ(TdmVestrane::instance(), m_startup->dmVestrane());
    // Only the address is kept, to be compared after the screen has closed.
    const TdmVestrane* used = nullptr;
    Money total;
    pickers::shower() = [&](QDialog& d) {
        if (auto* r = qobject_cast<rankingui::TfrmRankVendas*>(&d))
            total = r->totalSales();
    };
    EXPECT_TRUE(openScreen<rankingui::TfrmdlgRankVendas>(79, [&](rankingui::TfrmdlgRankVendas& w) {
        used = &w.analyses();
        w.btnOk->click();
    }));
    EXPECT_EQ(used, m_startup->dmVestrane());
    EXPECT_EQ(total, Money::fromUnits(200)) << responder->texts().join(u" | "_s).toStdString();

    // Both holders of the fixture are released, and the ASSERT confirms that no module is left;
    // only then does the refusal to open prove anything.
    m_startup.reset();
    m_analyses.reset();
    ASSERT_EQ(TdmVestrane::instance(), nullptr);
    EXPECT_FALSE(openScreen<rankingui::TfrmdlgRankVendas>(79, [](rankingui::TfrmdlgRankVendas&) {}));
}

// A plain TEST without the fixture: these rules work on values alone and need neither database nor
// screen.
TEST(SalesRankingRules, StoresAndSellersOnlyForLinesAndBrands)
{
    salesranking::DrillDown d;
    d.code = u"L1"_s;
    for (const auto& [grouping, available] : {std::pair{0, true}, std::pair{1, false}, std::pair{2, true}, std::pair{3, false},
                                              std::pair{4, false}, std::pair{5, false}}) {
        d.grouping = grouping;
        const auto p = salesranking::StoreOrSellerParameters(d);
        ASSERT_EQ(p.has_value(), available) << grouping;
        if (p) {
            // The same code goes under "Linha" for grouping 0 and under "Marca" for grouping 2;
            // the other groupings yield no parameters.
            EXPECT_EQ(p->value(grouping == 0 ? u"Linha"_s : u"Marca"_s).toString(), u"L1"_s);
        }
    }
    salesranking::Selection s;
    s.from = s.to = QDate(2024, 3, 1);
    // Without a store chosen the result is a LIKE pattern that matches any store.
    EXPECT_EQ(salesranking::StoreOf(s), u"%%"_s);
    s.byStore = true;
    s.company = u"0003"_s;
    // Company 0003 becomes store 03 for the query, while the period line keeps all four digits.
    EXPECT_EQ(salesranking::StoreOf(s), u"03"_s);
    EXPECT_EQ(salesranking::PeriodLine(s), u"Período: 01/03/2024 Até 01/03/2024 - LOJA: 0003"_s);
    s.saleKind = salesranking::Wholesale;
    EXPECT_EQ(salesranking::Title(s), u"ANÁLISE DE PERFORMANCE DE PRODUTO - ATACADO"_s);
    // without cost the financial line keeps its caption
    EXPECT_EQ(salesranking::FinancialLine(salesranking::Totals{}, false), u"TOTAL: "_s);
}

}  // namespace
