// The reduced customer register offscreen.

#include "backoffice/registers/ui/CustomerScreenParts.h"
#include "backoffice/registers/ui/TfrmClienteTDM.h"
#include "backoffice/testing/BackOfficeFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

using ChildrenScreen = BackOfficeTest;

// One form goes through browsing, editing and inserting on the same database, so the steps depend
// on each other: the new code 0100000003 and the final count of 3 follow from the two customers
// inserted here.
TEST_F(ChildrenScreen, BrowsesTypesAndSavesWithoutRequiredFields)
{
    setParameter(QStringLiteral("idEstoqueAcabado"), QStringLiteral("01"));
    for (const char* code : {"0100000001", "0100000002"})
        insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QString::fromLatin1(code)},
                                               {QStringLiteral("Nomfan"), QStringLiteral("MAE ") + QString::fromLatin1(code)},
                                               {QStringLiteral("Limite"), QVariant::fromValue(Money::fromUnits(70))}});
    // The sale belongs to the second customer alone, which is why the purchases grid has one row
    // for 0100000002 and none for 0100000001.
    insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), QStringLiteral("000009")}, {QStringLiteral("Dtanfi"), QDate(2021, 2, 3).startOfDay()},
                                         {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Status"), 1}, {QStringLiteral("Cupom"), 1},
                                         {QStringLiteral("Cancelado"), 0}, {QStringLiteral("Codcli"), QStringLiteral("0100000002")}});

    // the reprint the program installs (the sales screens' reprint)
    customerui::NoteViews& views = customerui::noteViews();
    // A copy by value, since views refers to the shared object; assigning it back after the clicks
    // puts the earlier handlers in place again.
    const customerui::NoteViews before = views;
    QStringList reprinted;
    // Joins the key's four parts into one text, here "000009 01 03/02/2021 1", so a wrong number,
    // store, date or status shows up in the comparison.
    views.reprint = [&](QWidget*, const customerui::NoteKey& k) {
        reprinted << k.number + u' ' + k.store + u' ' + k.date.date().toString(u"dd/MM/yyyy"_s) + u' ' + QString::number(k.status);
    };
    TfrmClienteTDM form(nucleo(), QStringLiteral("WJX"), QStringLiteral("ANA"), QStringLiteral("000"));
    // Set before show(), so the form opens on the second customer and the later move to the first
    // one is a real change of record.
    form.SetCustomerCode(QStringLiteral("0100000002"));
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("CADASTRO DE CRIANÇAS"));
    EXPECT_EQ(form.txtCodigo->text(), QStringLiteral("0100000002"));
    EXPECT_EQ(form.txtResponsavel->text(), QStringLiteral("MAE 0100000002"));
    EXPECT_FALSE(form.txtResponsavel->isEnabled());
    EXPECT_FALSE(form.txtDtaInativo->isEnabled());
    ASSERT_EQ(form.grdCompras->rowCount(), 1);
    EXPECT_EQ(form.grdCompras->item(0, 0)->text(), QStringLiteral("000009"));
    EXPECT_EQ(form.lblSaldos[1][2]->text(), QStringLiteral("70,00"));
    // F6 on the grid, and its button, print the row's document again
    EXPECT_TRUE(form.cmdReimpressao->isEnabled());
    form.grdCompras->setCurrentCell(0, 0);
    // The key and the button must both reach the handler with the same row, hence the same text
    // twice in the expected list.
    QTest::keyClick(form.grdCompras, Qt::Key_F6);
    form.cmdReimpressao->click();
    views = before;
    EXPECT_EQ(reprinted, (QStringList{u"000009 01 03/02/2021 1"_s, u"000009 01 03/02/2021 1"_s}));

    // Moving to another record has to reload the purchases as well: the row of 0100000002 must not
    // stay in the grid.
    form.cmdPrimeiro->click();
    EXPECT_EQ(form.txtCodigo->text(), QStringLiteral("0100000001"));
    EXPECT_EQ(form.grdCompras->rowCount(), 0);
    EXPECT_EQ(form.cmdPrimeiro->toolTip(), QStringLiteral("Primeiro"));

    // editing: the inactive date follows the box; a typed name is saved
    form.cmdeditar->click();
    EXPECT_TRUE(form.txtResponsavel->isEnabled());
    EXPECT_FALSE(form.cmdPrimeiro->isEnabled());
    form.chkInativo->setChecked(true);
    EXPECT_TRUE(form.txtDtaInativo->isEnabled());
    // keyClicks adds to what the box holds, so without clearing it the old "MAE 0100000001" would
    // be saved as part of the name.
    form.txtResponsavel->clear();
    QTest::keyClicks(form.txtResponsavel, QStringLiteral("MARIA SOUZA"));
    form.cmdSalvar->click();
    EXPECT_FALSE(form.cmdSalvar->isEnabled());
    // Read from the table and not from the box, which would show the typed name even if nothing
    // had been stored.
    EXPECT_EQ(value(QStringLiteral("select Nomfan from Clientes where Codcli = '0100000001'")).toString(), QStringLiteral("MARIA SOUZA"));
    EXPECT_EQ(value(QStringLiteral("select Inativo from Clientes where Codcli = '0100000001'")).toInt(), 1);

    // a new one with nothing typed is saved and the register goes to the last customer
    form.cmdnovo->click();
    // The code is already shown before saving: the highest one, 0100000002, plus one.
    EXPECT_EQ(form.txtCodigo->text(), QStringLiteral("0100000003"));
    form.cmdSalvar->click();
    // The responder is not cleared in this test, so this covers the edit and its save as well as
    // the insert.
    EXPECT_TRUE(responder->shown().isEmpty()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(form.txtCodigo->text(), QStringLiteral("0100000003"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Clientes")).toInt(), 3);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem where Operacao = 'Ins. Cliente: 0100000003'")).toInt(), 1);
}
