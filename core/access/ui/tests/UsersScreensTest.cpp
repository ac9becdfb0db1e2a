// The users screens offscreen.

#include "core/access/tests/UsersFixture.h"

#include "core/access/ui/TfrmSenha.h"
#include "core/access/ui/TfrmSenhasLista.h"
#include "core/access/ui/TfrmUsuarios.h"
#include "core/ui/FormKeys.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QScopeGuard>
#include <QTimer>

using namespace Qt::StringLiterals;

TEST_F(Users, TheUserListDrivesItsScreens)
{
    addUser(u"ANA"_s, u"001"_s);
    addUser(u"JOAO"_s, u"001"_s);
    TfrmSenhasLista list(db());
    list.SetModuleAndUser(u"WJX"_s, u"GERENTE"_s);
    list.show();
    ASSERT_EQ(list.dataSet()->rowCount(), 2);
    EXPECT_EQ(list.dataSet()->headerData(0, Qt::Horizontal).toString(), u"USUÁRIO");
    EXPECT_EQ(list.dataSet()->data(list.dataSet()->index(1, 2)).toString(), u"12,50");
    EXPECT_EQ(list.lblTotal->text(), u"Linhas: 2 ");
    list.grdTabelaLista->setCurrentIndex(list.dataSet()->index(1, 0));
    EXPECT_EQ(list.selectedUser(), u"JOAO");

    // F3: the password dialog of the selected user; a 7th character does not go in
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<TfrmSenha*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        QTest::keyClicks(dlg->edtNova, u"1234567"_s);
        QTest::keyClicks(dlg->edtConfirma, u"123456"_s);
        EXPECT_EQ(dlg->edtNova->text(), u"123456");
        dlg->cmdConfirmar->click();
    });
    QTest::keyClick(list.grdTabelaLista, Qt::Key_F3);
    const QString stored = db::scalar(db(), u"select SE_NSENHA from senhas where se_Nomope = 'JOAO'"_s).toString();
    EXPECT_TRUE(passwordhash::verify(u"123456"_s, stored));

    // Insert: the user form adds a user; the list shows it
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TfrmUsuarios*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        QTest::keyClicks(form->edtLogin, u"pedro"_s);
        EXPECT_EQ(form->edtLogin->text(), u"PEDRO");
        form->cmbPerfil->setCurrentIndex(form->cmbPerfil->findData(u"001"_s));
        form->cmdConfirmar->click();
    });
    QTest::keyClick(list.grdTabelaLista, Qt::Key_Insert);
    EXPECT_EQ(list.dataSet()->rowCount(), 3);

    // Delete after Yes
    list.grdTabelaLista->setCurrentIndex(list.dataSet()->index(0, 0));
    responder->yes();
    QTest::keyClick(list.grdTabelaLista, Qt::Key_Delete);
    EXPECT_EQ(list.dataSet()->rowCount(), 2);
    EXPECT_EQ(auditRows(), (QStringList{u"GERENTE|Ins. Senha para Usuário: JOAO"_s, u"GERENTE|Ins. Usuário: PEDRO"_s,
                                        u"GERENTE|Excl. Usuário: ANA"_s}));
}

// A user added by keyboard alone: Enter walks the login, the profile and
// the discount to Confirmar; Enter there with no profile refuses with the
// focus in the profile, chosen by its arrow key; Enter on Confirmar again
// adds the user.
TEST_F(Users, AUserIsAddedByEnterAndTheProfileRefusalLeadsToItsBox)
{
    // the keys every program installs at its start
    formkeys::installConventions();
    addUser(u"ANA"_s, u"001"_s);
    TfrmSenhasLista list(db());
    list.SetModuleAndUser(u"WJX"_s, u"GERENTE"_s);
    list.show();
    ASSERT_EQ(list.dataSet()->rowCount(), 1);
    bool driven = false;
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TfrmUsuarios*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        driven = true;
        const auto closing = qScopeGuard([form] {
            if (form->isVisible())
                form->reject();
        });
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        ASSERT_EQ(QApplication::focusWidget(), form->edtLogin);
        QTest::keyClicks(form->edtLogin, u"pedro"_s);
        const QList<QWidget*> order{form->cmbPerfil, form->edtDesconto, form->cmdConfirmar};
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            ASSERT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
        }
        responder->clear();
        QTest::keyClick(form->cmdConfirmar, Qt::Key_Return);
        EXPECT_EQ(responder->texts(), QStringList{u"PERFIL DE USUÁRIO INVÁLIDO"_s});
        ASSERT_EQ(QApplication::focusWidget(), form->cmbPerfil);
        QTest::keyClick(form->cmbPerfil, Qt::Key_Down);
        EXPECT_FALSE(form->cmbPerfil->currentData().toString().isEmpty());
        for (QWidget* next : {order.at(1), order.at(2)}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            ASSERT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
        }
        QTest::keyClick(form->cmdConfirmar, Qt::Key_Return);
        EXPECT_FALSE(form->isVisible());
    });
    QTest::keyClick(list.grdTabelaLista, Qt::Key_Insert);
    EXPECT_TRUE(driven);
    EXPECT_EQ(list.dataSet()->rowCount(), 2);
    EXPECT_EQ(db::scalar(db(), u"select count(*) from senhas where se_Nomope = 'PEDRO'"_s).toInt(), 1);
}
