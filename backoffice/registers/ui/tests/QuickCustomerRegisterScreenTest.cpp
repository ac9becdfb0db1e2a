// The quick customer register offscreen.

#include "backoffice/general/CurrentSale.h"
#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/ui/TfrmCadastroSimplesCliente.h"
#include "backoffice/testing/BackOfficeFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

using QuickRegisterScreen = BackOfficeTest;

// One customer goes through two windows that share a single Tdmclientes. The first starts blank,
// refuses an empty name, then takes typed input and closes as accepted. The second opens on the
// row just saved and is left with Esc, so it depends on everything before it.
TEST_F(QuickRegisterScreen, TypedConfirmedAndCancelled)
{
    // The later select and the second window both expect the code 0100000001 for the first
    // customer saved into the emptied table.
    sql(u"delete from Clientes"_s);
    Tdmclientes customers(nucleo());
    {
        TfrmCadastroSimplesCliente w(nucleo(), customers, 0, QString());
        w.show();
        EXPECT_EQ(w.windowTitle(), u"CADASTRO  DE  CLIENTES"_s);
        EXPECT_FALSE(w.pnlConvenio->isVisible());
        // the birthday's boxes under their caption, the window within a 768-line screen
        QStringList captions;
        for (const QLabel* l : w.findChildren<QLabel*>())
            captions << l->text();
        for (const char* c : {"ANIVERSÁRIO", "Dia", "Mês", "Ano", "Atendente", "*Cidade"})
            EXPECT_TRUE(captions.contains(QString::fromUtf8(c))) << c;
        EXPECT_LE(w.frameGeometry().height(), 768 - 40);
        EXPECT_EQ(w.boxes.value(u"VlrBonus"_s)->text(), u"0,00"_s);
        // an empty name is refused and the window stays
        w.btnConfirmar->click();
        EXPECT_EQ(responder->lastText(), u"VOCÊ NÃO PODE CONFIRMAR O CADASTRO DE CLIENTE COM NOME EM BRANCO"_s);
        EXPECT_TRUE(w.isVisible());
        QTest::keyClicks(w.boxes.value(u"Nomcli"_s), u"ana lima"_s);
        // Real key events go in as "ana lima" and the box must hold capitals; the e-mail box goes
        // the other way.
        EXPECT_EQ(w.boxes.value(u"Nomcli"_s)->text(), u"ANA LIMA"_s);
        QTest::keyClicks(w.boxes.value(u"Email"_s), u"ANA@X.COM"_s);
        EXPECT_EQ(w.boxes.value(u"Email"_s)->text(), u"ana@x.com"_s);
        // With no state beyond the first entry, this step is skipped and the customer is saved
        // without a city.
        if (w.cbUF->count() > 1) {
            w.cbUF->setCurrentIndex(1);
            EXPECT_GT(w.cbCidade->count(), 1);   // the state's cities
            w.cbCidade->setCurrentIndex(1);
        }
        w.btnConfirmar->click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    // Read back with SQL, so the table itself is checked and not the closed window.
    EXPECT_EQ(value(u"select Nomcli from Clientes where Codcli = '0100000001'"_s).toString(), u"ANA LIMA"_s);

    // Esc cancels the identification that opened it
    TfrmCadastroSimplesCliente edit(nucleo(), customers, 1, u"0100000001"_s);
    edit.show();
    EXPECT_EQ(edit.boxes.value(u"Nomcli"_s)->text(), u"ANA LIMA"_s);
    // The key goes to the name box, where the user would be typing, yet it must close the whole
    // window.
    QTest::keyClick(edit.boxes.value(u"Nomcli"_s), Qt::Key_Escape);
    EXPECT_FALSE(edit.isVisible());
    EXPECT_TRUE(currentSale().CustomerSelectionCancelled);
}
