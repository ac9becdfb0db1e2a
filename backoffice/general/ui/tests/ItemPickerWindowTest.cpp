// The item picker's window on a sale note: Enter in a filter box searches,
// Enter in the grid adds the current product and stays open, a duplicate
// moves the note to its line and closes, F2 adds every listed product and
// closes, Esc clears a list or closes.

#include "backoffice/sales/ui/TfrmFiltroItensCadastrados.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/Money.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

// Drives the picker by key clicks on its own widgets and checks three results: the rows in Iteven,
// the two callbacks and whether the window is still visible. SetUp stores three products that
// differ only in their code, and open() builds a window on sale note 000123 with the callbacks
// recorded in the fixture. Answers are given to the responder before the key that raises the
// question, because the key click returns only after the window has handled it.
class ItemPickerWindow : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // A fatal failure in the base SetUp only returns from that method, so without this check
        // the inserts would run on an unprepared database.
        if (HasFatalFailure())
            return;
        insertRow(u"Marcas"_s, {{u"Codmar"_s, u"01"_s}, {u"Descri"_s, u"NIKE"_s}});
        insertRow(u"segmento"_s, {{u"Codseg"_s, u"01"_s}, {u"Nomseg"_s, u"ROUPAS"_s}});
        insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"01"_s}, {u"DESGRP"_s, u"MODA"_s}});
        insertRow(u"tbDistribuidor"_s, {{u"Codforn"_s, u"0007"_s}, {u"RAZSOC"_s, u"TEXTIL SA"_s}, {u"Nomfan"_s, u"TEXTIL"_s}});
        // This supplier has no Nomfan, which keeps it out of the supplier box: the box is expected
        // to count two entries, not three.
        insertRow(u"tbDistribuidor"_s, {{u"Codforn"_s, u"0008"_s}, {u"RAZSOC"_s, u"SEM FANTASIA"_s}});
        // One code serves as line, model and product key, so P2 in a grid row, in Iteven and in
        // movedTo is the same product.
        for (const char* code : {"P1", "P2", "P3"}) {
            const QString c = QString::fromLatin1(code);
            insertRow(u"linhas"_s, {{u"Codlin"_s, c}, {u"Nomlin"_s, u"LINHA "_s + c}, {u"Reffab"_s, c}, {u"Und"_s, u"UN"_s},
                                    {u"Codmar"_s, u"01"_s}, {u"Codseg"_s, u"01"_s}, {u"Codgrp"_s, u"01"_s}});
            insertRow(u"Modelo"_s, {{u"Codmod"_s, c}, {u"Codlin"_s, c}, {u"Reffab"_s, c}, {u"Descor"_s, u"AZUL"_s}});
            insertRow(u"prodto"_s, {{u"Codprd"_s, c}, {u"Cod_Produto"_s, c}, {u"Codmod"_s, c}, {u"Codtam"_s, u"U"_s}});
            insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, c}, {u"Cod_Produto"_s, c}, {u"Codlin"_s, c},
                                   {u"PrecoVenda"_s, Money::fromUnits(10).toDb()}, {u"Atual"_s, Money::fromUnits(2).toDb()}});
        }
    }
    std::unique_ptr<TfrmFiltroItensCadastrados> open()
    {
        auto w = std::make_unique<TfrmFiltroItensCadastrados>(
            nucleo(), picker::DocumentKind::SaleNote,
            picker::DocumentKey{u"000123"_s, QDateTime(QDate(2026, 3, 10), QTime(0, 0)), u"01"_s, 1});
        // Counts calls, not lines: adding three products with F2 raises it by one.
        w->linesAdded = [this] { ++added; };
        w->moveToProduct = [this](const QString& p) { movedTo = p; };
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
    int lines() { return value(u"SELECT COUNT(*) FROM Iteven WHERE Numnfi = '000123'"_s).toInt(); }

    int added = 0;
    QString movedTo;
};

TEST_F(ItemPickerWindow, EnterAddsTheCurrentRowAndADuplicateClosesOnIt)
{
    auto w = open();
    EXPECT_EQ(w->windowTitle(), u"FILTRO DE CADASTRO DE PRODUTOS"_s);
    EXPECT_EQ(w->cboMarca->count(), 2);        // none, NIKE
    EXPECT_EQ(w->cboFornecedor->count(), 2);   // none, TEXTIL (both names)
    QTest::keyClicks(w->txtLinha, u"linha"_s);
    EXPECT_EQ(w->txtLinha->text(), u"LINHA"_s);
    // All three line names start with LINHA, so the search lists every product.
    QTest::keyClick(w->txtLinha, Qt::Key_Return);
    ASSERT_EQ(w->grid->rowCount(), 3);
    EXPECT_EQ(w->grid->item(0, 0)->text(), u"P1"_s);
    EXPECT_EQ(w->grid->item(0, 2)->text(), u"2"_s);

    w->grid->setCurrentCell(1, 0);
    responder->yes();
    QTest::keyClick(w->grid, Qt::Key_Return);
    EXPECT_EQ(added, 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(value(u"SELECT Codprd FROM Iteven WHERE Numnfi = '000123'"_s).toString(), u"P2"_s);

    // P2 is still the current row and already on the note, so this Enter must report it through
    // moveToProduct and leave the line count at one.
    responder->yes();
    QTest::keyClick(w->grid, Qt::Key_Return);
    EXPECT_EQ(movedTo, u"P2"_s);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(lines(), 1);
}

TEST_F(ItemPickerWindow, F2AddsEveryListedRowAndEscClosesOrClearsAList)
{
    auto w = open();
    w->cboMarca->setCurrentIndex(1);
    QTest::keyClick(w->cboMarca, Qt::Key_Escape);
    EXPECT_EQ(w->cboMarca->currentIndex(), 0);
    EXPECT_TRUE(w->isVisible());
    // Enter in an empty code box searches without a filter and lists all three products.
    QTest::keyClick(w->TxtCodigo, Qt::Key_Return);
    ASSERT_EQ(w->grid->rowCount(), 3);
    // Refusing the question must add nothing and keep the window open, so F2 can be pressed again.
    responder->no();
    QTest::keyClick(w->grid, Qt::Key_F2);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(lines(), 0);
    responder->yes();
    QTest::keyClick(w->grid, Qt::Key_F2);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(lines(), 3);
    EXPECT_EQ(added, 1);

    auto again = open();
    QTest::keyClick(again->txtReferencia, Qt::Key_Escape);
    EXPECT_FALSE(again->isVisible());
    EXPECT_EQ(again->result(), QDialog::Rejected);
}
