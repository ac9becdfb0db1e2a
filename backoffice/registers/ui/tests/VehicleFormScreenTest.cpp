// The vehicle form offscreen.

#include "backoffice/registers/TdmVeiculo.h"
#include "backoffice/registers/ui/TfrmVeiculoCliente.h"
#include "backoffice/testing/BackOfficeFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

using VehicleForm = BackOfficeTest;

// Saves a vehicle through the form and reopens it, then checks the keyboard order in a separate
// test. The first test types a plate under each of the two patterns, saves, and lets a second form
// built on the same TdmVeiculo show the stored row. The second test follows the focus from field
// to field and saves nothing.
TEST_F(VehicleForm, MercosulPlateTypedSavedAndReopenedUnderItsPattern)
{
    sql(u"delete from tbClienteVeiculo"_s);
    // The SP choice further down needs this entry: findText gives -1 for a missing text, which
    // would leave the combo with no selection.
    if (value(u"select count(*) from tbMunicipio where SiglaUF = 'SP'"_s).toInt() == 0)
        insertRow(u"tbMunicipio"_s, {{u"UF"_s, u"35"_s}, {u"Munic"_s, u"50308"_s}, {u"SiglaUF"_s, u"SP"_s}, {u"NomeMunic"_s, u"SAO PAULO"_s}});
    TdmVeiculo dm(nucleo());
    dm.InsertMode = true;
    {
        TfrmVeiculoCliente w(nucleo(), dm, u"0100000001"_s);
        w.show();
        EXPECT_TRUE(w.rbAntigo->isChecked());
        // A partial plate under the old pattern gives the switch something to clear.
        QTest::keyClicks(w.txtPlaca, u"abc1"_s);
        w.rbMercosul->setChecked(true);
        EXPECT_TRUE(TfrmVeiculoClienteRules::plateText(w.txtPlaca->text()).isEmpty());   // a new pattern empties the plate
        w.txtPlaca->setFocus();
        // Keys are inserted at the cursor, so it returns to the start before the seven characters
        // are typed.
        w.txtPlaca->setCursorPosition(0);
        QTest::keyClicks(w.txtPlaca, u"abc1d23"_s);
        EXPECT_EQ(TfrmVeiculoClienteRules::plateText(w.txtPlaca->text()), u"ABC1D23"_s);
        w.cbUF->setCurrentIndex(w.cbUF->findText(u"SP"_s));
        for (auto [box, text] : {std::pair{w.txtMarca, u"fiat"_s}, {w.txtModelo, u"uno"_s}, {w.txtPotencia, u"1.0"_s}, {w.txtCor, u"prata"_s},
                                 {w.txtCombustivel, u"flex"_s}, {w.txtAnoModelo, u"2015"_s}, {w.txtAnoFab, u"2014"_s}})
            QTest::keyClicks(box, text);
        w.txtAro->setText(u"14"_s);
        EXPECT_EQ(w.txtMarca->text(), u"FIAT"_s);
        w.btnSalvar->click();
        // If the form stays open, the last message shown is printed with the failure.
        EXPECT_FALSE(w.isVisible()) << responder->lastText().toStdString();
    }
    // An ASSERT, because the next line reads the current row of the list and means nothing without
    // one.
    ASSERT_EQ(dm.ListCustomerVehicles(u"0100000001"_s), 1);
    EXPECT_EQ(dm.qryLista().value(u"PlacaVeiculo"_s).toString(), u"ABC1D23"_s);
    dm.InsertMode = false;
    TfrmVeiculoCliente edit(nucleo(), dm, QString());
    edit.show();
    // A new form starts on rbAntigo, so this choice must come from the stored plate.
    EXPECT_TRUE(edit.rbMercosul->isChecked());
    EXPECT_EQ(TfrmVeiculoClienteRules::plateText(edit.txtPlaca->text()), u"ABC1D23"_s);
    EXPECT_EQ(edit.cbUF->currentText(), u"SP"_s);
}

// Enter walks the form top to bottom, from the plate to "Salvar".
TEST_F(VehicleForm, EnterWalksTheFormTopToBottom)
{
    if (value(u"select count(*) from tbMunicipio where SiglaUF = 'SP'"_s).toInt() == 0)
        insertRow(u"tbMunicipio"_s, {{u"UF"_s, u"35"_s}, {u"Munic"_s, u"50308"_s}, {u"SiglaUF"_s, u"SP"_s}, {u"NomeMunic"_s, u"SAO PAULO"_s}});
    TdmVeiculo dm(nucleo());
    dm.InsertMode = true;
    TfrmVeiculoCliente w(nucleo(), dm, u"0100000001"_s);
    w.show();
    // focusWidget() returns null while no window of the application is active, and the walk would
    // then end at once.
    QApplication::setActiveWindow(&w);
    QTest::keyClicks(w.txtPlaca, u"abc1234"_s);
    w.cbUF->setCurrentIndex(w.cbUF->findText(u"SP"_s));
    const QList<QWidget*> expected{w.txtPlaca, w.cbUF, w.txtMarca, w.txtModelo, w.txtPotencia, w.txtCor, w.txtCombustivel,
                                   w.txtAnoModelo, w.txtAnoFab, w.txtAro, w.btnSalvar};
    w.txtPlaca->setFocus();
    QList<QWidget*> walked;
    // Eleven stops are expected; the limit of 15 ends a walk that circles without reaching
    // btnSalvar.
    for (int i = 0; i < 15; ++i) {
        QWidget* at = QApplication::focusWidget();
        if (!at)
            break;
        walked << at;
        // Leaves before Enter is sent, so the button is recorded but not pressed.
        if (at == w.btnSalvar)
            break;
        QTest::keyClick(at, Qt::Key_Return);
    }
    QStringList names;
    // Turns the pointers into name:class pairs, so a failure shows where the order broke.
    for (QWidget* x : walked)
        names << x->objectName() + u':' + QString::fromLatin1(x->metaObject()->className());
    EXPECT_EQ(walked, expected) << names.join(u" > "_s).toStdString();
}
