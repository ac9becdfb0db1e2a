// The CPF look-up and the lead form offscreen.

#include "backoffice/registers/ui/TfrmClientePesqCPF.h"
#include "backoffice/testing/BackOfficeFixture.h"

#include <QLineEdit>
#include <QTest>

using CustomerKeyScreen = BackOfficeTest;

TEST_F(CustomerKeyScreen, CpfWindowTakesARegisteredCustomerOrRegistersANewOne)
{
    setParameter(QStringLiteral("idEstoqueAcabado"), QStringLiteral("01"));
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0100000001")}, {QStringLiteral("Nomcli"), QStringLiteral("JOSE DA SILVA")},
                                           {QStringLiteral("Cpf"), QStringLiteral("52998224725")}, {QStringLiteral("Fon1"), QStringLiteral("11987654321")}});
    QStringList chosen;
    {
        TfrmClientePesqCPF form(nucleo(), [&chosen](const QString& code) { chosen << code; });
        form.show();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("CLIENTE"));
        EXPECT_EQ(form.order(), (QList<QLineEdit*>{form.edtCPF, form.edtNome, form.edtAniversario, form.edtFone}));
        QTest::keyClicks(form.edtCPF, QStringLiteral("52998224725"));
        QTest::keyClick(form.edtCPF, Qt::Key_Return);
        EXPECT_EQ(chosen, QStringList{QStringLiteral("0100000001")});
        EXPECT_EQ(form.edtNome->text(), QStringLiteral("JOSE DA SILVA"));
        EXPECT_TRUE(form.edtNome->isReadOnly());
        EXPECT_TRUE(form.edtFone->isReadOnly());
        QTest::keyClick(form.edtFone, Qt::Key_Return);
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    chosen.clear();
    TfrmClienteLeadVelmora lead(nucleo(), [&chosen](const QString& code) { chosen << code; });
    lead.show();
    EXPECT_EQ(lead.windowTitle(), QStringLiteral("CONTATO COM CLIENTE"));
    EXPECT_EQ(lead.order().first(), lead.edtFone);
    QTest::keyClicks(lead.edtFone, QStringLiteral("11912345678"));
    QTest::keyClick(lead.edtFone, Qt::Key_Return);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_FALSE(lead.edtNome->isReadOnly());
    EXPECT_EQ(lead.edtAniversario->text(), QStringLiteral("01/01/2000"));
    QTest::keyClicks(lead.edtNome, QStringLiteral("ANA"));
    QTest::keyClick(lead.edtNome, Qt::Key_Return);
    EXPECT_EQ(responder->lastText(), TfrmClientePesqCPFRules::shortNameText());
    QTest::keyClicks(lead.edtNome, QStringLiteral("ANA MARIA LIMA"));   // the short name was selected
    QTest::keyClick(lead.edtNome, Qt::Key_Return);
    QTest::keyClick(lead.edtAniversario, Qt::Key_Return);
    QTest::keyClick(lead.edtCPF, Qt::Key_Return);   // no CPF: the lead form does not need one
    EXPECT_EQ(chosen, QStringList{QStringLiteral("0100000002")});
    EXPECT_EQ(value(QStringLiteral("select Nomcli from Clientes where Fon1 = '11912345678'")).toString(), QStringLiteral("ANA MARIA LIMA"));
}
