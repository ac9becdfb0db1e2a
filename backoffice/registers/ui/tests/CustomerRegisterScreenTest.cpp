// The customer register offscreen.

#include "backoffice/registers/ui/TfrmClienteVAREJO.h"
#include "backoffice/testing/BackOfficeFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using CustomerScreen = BackOfficeTest;

TEST_F(CustomerScreen, NewCustomerTypedAndConfirmed)
{
    setParameter(QStringLiteral("idEstoqueAcabado"), QStringLiteral("01"));
    TfrmClienteVAREJO form(nucleo(), QStringLiteral("WJX"), QStringLiteral("ANA"), QStringLiteral("000"));
    form.SetMode(TfrmClienteVAREJORules::Mode::New);
    form.SetCustomerCode(QStringLiteral("%%"));
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("CADASTRO DE CLIENTES"));
    EXPECT_EQ(form.txtCodigo->text(), QStringLiteral("0100000001"));
    EXPECT_TRUE(form.txtNome->isEnabled());
    EXPECT_FALSE(form.cmdnovo->isEnabled());
    EXPECT_TRUE(form.cmdSalvar->isEnabled());

    QTest::keyClicks(form.txtNome, QStringLiteral("jose"));
    EXPECT_EQ(form.txtNome->text(), QStringLiteral("JOSE"));
    QTest::keyClicks(form.txtcpf, QStringLiteral("529.982.247-25"));
    EXPECT_EQ(form.txtcpf->text(), QStringLiteral("52998224725"));   // digits only
    // a missing street stops the save with its warning
    form.cmdSalvar->click();
    EXPECT_EQ(responder->lastText(), TfrmClienteVAREJORules::requiredText(QStringLiteral("ENDEREÇO")));
    EXPECT_TRUE(form.cmdSalvar->isEnabled());

    QTest::keyClicks(form.txtEndereco, QStringLiteral("rua a"));
    QTest::keyClicks(form.txtNumero, QStringLiteral("10"));
    QTest::keyClicks(form.txtBairro, QStringLiteral("centro"));
    QTest::keyClicks(form.txtCep, QStringLiteral("01001-000"));
    form.cbPais->setCurrentIndex(form.cbPais->findData(1058));
    form.cbUF->setCurrentIndex(form.cbUF->findData(QStringLiteral("35")));
    emit form.cbUF->activated(form.cbUF->currentIndex());
    form.cbCidade->setCurrentIndex(form.cbCidade->findData(QStringLiteral("50308")));
    ASSERT_GE(form.cbCidade->currentIndex(), 0);
    form.cmdSalvar->click();
    EXPECT_FALSE(form.cmdSalvar->isEnabled());
    EXPECT_TRUE(form.cmdnovo->isEnabled());
    EXPECT_FALSE(form.txtNome->isEnabled());
    const auto row = db::fetchOne(db(), QStringLiteral("select Codcli, Nomcli, End1, Cep1, Cpf, idEstado, idCidade from Clientes"));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->value(0).toString(), QStringLiteral("0100000001"));
    EXPECT_EQ(row->value(1).toString(), QStringLiteral("JOSE"));
    EXPECT_EQ(row->value(2).toString(), QStringLiteral("RUA A"));
    EXPECT_EQ(row->value(3).toString(), QStringLiteral("01001000"));
    EXPECT_EQ(row->value(5).toString(), QStringLiteral("35"));
    EXPECT_EQ(row->value(6).toString(), QStringLiteral("50308"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem where Operacao = 'Ins. Cliente: 0100000001'")).toInt(), 1);

    // the search tab: Enter lists, leaving it takes the row's customer
    form.tabs->setCurrentIndex(3);
    form.cbPesquisa->setCurrentIndex(0);
    QTest::keyClicks(form.txtPesquisa, QStringLiteral("jo"));
    QTest::keyClick(form.txtPesquisa, Qt::Key_Return);
    ASSERT_EQ(form.grdPesquisa->rowCount(), 1);
    EXPECT_EQ(form.grdPesquisa->item(0, 5)->text(), QStringLiteral("CENTRO"));
    form.tabs->setCurrentIndex(0);
    EXPECT_EQ(form.txtCodigo->text(), QStringLiteral("0100000001"));
    EXPECT_EQ(form.cbCidade->currentText(), QStringLiteral("SÃO PAULO"));
}
