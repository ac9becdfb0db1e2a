// The users screens offscreen.

#include "core/access/tests/UsersFixture.h"

#include "core/access/LoginSession.h"
#include "core/access/UserPassword.h"
#include "core/access/ui/TfrmLogin.h"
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
#include <QPointer>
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

    // Insert: the user form adds a user, whose password is asked next; the
    // list shows it
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TfrmUsuarios*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        QTest::keyClicks(form->edtLogin, u"pedro"_s);
        EXPECT_EQ(form->edtLogin->text(), u"PEDRO");
        form->cmbPerfil->setCurrentIndex(form->cmbPerfil->findData(u"001"_s));
        form->cmdConfirmar->click();
    });
    QTimer asked;
    asked.setInterval(20);
    QObject::connect(&asked, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<TfrmSenha*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        asked.stop();
        QTest::keyClicks(dlg->edtNova, u"pe1234"_s);
        QTest::keyClicks(dlg->edtConfirma, u"pe1234"_s);
        dlg->cmdConfirmar->click();
    });
    asked.start();
    QTest::keyClick(list.grdTabelaLista, Qt::Key_Insert);
    asked.stop();
    EXPECT_EQ(list.dataSet()->rowCount(), 3);
    EXPECT_TRUE(passwordhash::verify(u"pe1234"_s, db::scalar(db(), u"select SE_NSENHA from senhas where se_Nomope = 'PEDRO'"_s).toString()));

    // Delete after Yes
    list.grdTabelaLista->setCurrentIndex(list.dataSet()->index(0, 0));
    responder->yes();
    QTest::keyClick(list.grdTabelaLista, Qt::Key_Delete);
    EXPECT_EQ(list.dataSet()->rowCount(), 2);
    EXPECT_EQ(auditRows(), (QStringList{u"GERENTE|Ins. Senha para Usuário: JOAO"_s, u"GERENTE|Ins. Usuário: PEDRO"_s,
                                        u"GERENTE|Ins. Senha para Usuário: PEDRO"_s, u"GERENTE|Excl. Usuário: ANA"_s}));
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
    // then its password, asked at once: typed twice, Enter on Confirmar
    bool asked = false;
    QTimer password;
    password.setInterval(20);
    QObject::connect(&password, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<TfrmSenha*>(QApplication::activeModalWidget());
        // the dialog is answered once it holds the focus, as the user meets it
        if (!dlg || !dlg->isActiveWindow() || !QApplication::focusWidget())
            return;
        password.stop();
        asked = true;
        const auto closing = qScopeGuard([dlg] {
            if (dlg->isVisible())
                dlg->reject();
        });
        ASSERT_EQ(QApplication::focusWidget(), dlg->edtNova);
        QTest::keyClicks(dlg->edtNova, u"pd2024"_s);
        QTest::keyClick(dlg->edtNova, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), dlg->edtConfirma);
        QTest::keyClicks(dlg->edtConfirma, u"pd2024"_s);
        QTest::keyClick(dlg->edtConfirma, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), dlg->cmdConfirmar);
        QTest::keyClick(dlg->cmdConfirmar, Qt::Key_Return);
        EXPECT_FALSE(dlg->isVisible());
    });
    password.start();
    QTest::keyClick(list.grdTabelaLista, Qt::Key_Insert);
    password.stop();
    EXPECT_TRUE(driven);
    EXPECT_TRUE(asked);
    EXPECT_EQ(list.dataSet()->rowCount(), 2);
    EXPECT_EQ(db::scalar(db(), u"select count(*) from senhas where se_Nomope = 'PEDRO'"_s).toInt(), 1);
    EXPECT_TRUE(passwordhash::verify(u"pd2024"_s, db::scalar(db(), u"select SE_NSENHA from senhas where se_Nomope = 'PEDRO'"_s).toString()));
}

// A user whose password was not given when it was added (the dialog Ins
// opens left by Esc) is refused at the login, by keys, with the reason and
// where the password is set; once F3 sets it, the user logs in with it.
TEST_F(Users, AUserLeftWithoutAPasswordIsRefusedAtTheLoginUntilF3SetsIt)
{
    formkeys::installConventions();
    TfrmSenhasLista list(db());
    list.SetModuleAndUser(u"WJX"_s, u"GERENTE"_s);
    list.show();
    // each window in front is answered once: the user form, then the
    // password dialogs in their order (the first one left by Esc)
    QStringList walked;
    QPointer<QWidget> answered;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == answered)
            return;
        answered = modal;
        if (auto* form = qobject_cast<TfrmUsuarios*>(modal)) {
            walked << u"form"_s;
            QTest::keyClicks(form->edtLogin, u"lia"_s);
            QTest::keyClick(form->edtLogin, Qt::Key_Return);
            QTest::keyClick(form->cmbPerfil, Qt::Key_Down);
            QTest::keyClick(form->cmbPerfil, Qt::Key_Return);
            QTest::keyClick(form->edtDesconto, Qt::Key_Return);
            QTest::keyClick(form->cmdConfirmar, Qt::Key_Return);
        } else if (auto* dlg = qobject_cast<TfrmSenha*>(modal); dlg && !walked.contains(u"left"_s)) {
            walked << u"left"_s;
            QTest::keyClick(dlg->edtNova, Qt::Key_Escape);
        } else if (dlg) {
            walked << u"set"_s;
            QTest::keyClicks(dlg->edtNova, u"li9876"_s);
            QTest::keyClick(dlg->edtNova, Qt::Key_Return);
            QTest::keyClicks(dlg->edtConfirma, u"li9876"_s);
            QTest::keyClick(dlg->edtConfirma, Qt::Key_Return);
            QTest::keyClick(dlg->cmdConfirmar, Qt::Key_Return);
        }
    });
    driver.start();
    QTest::keyClick(list.grdTabelaLista, Qt::Key_Insert);
    ASSERT_EQ(walked, (QStringList{u"form"_s, u"left"_s}));
    EXPECT_TRUE(db::scalar(db(), u"select SE_NSENHA from senhas where se_Nomope = 'LIA'"_s).toString().isEmpty());

    // the opening login of the back office, by keys
    const auto logIn = [&](const QString& password) {
        login::Session& s = login::session();
        s.systemName = u"WJX"_s;
        s.openingMode = 1;
        s.loginPurpose = login::kOpeningPurpose;
        TfrmLogin dlg(nucleo());
        dlg.show();
        dlg.txtnome->setFocus();
        QTest::keyClicks(dlg.txtnome, u"lia"_s);
        QTest::keyClick(dlg.txtnome, Qt::Key_Return);
        QTest::keyClicks(dlg.txtsenha, password);
        responder->clear();
        QTest::keyClick(dlg.txtsenha, Qt::Key_Return);
        return dlg.loggedIn();
    };
    for (const QString& typed : {QString(), u"qualquer"_s}) {
        EXPECT_FALSE(logIn(typed)) << typed.toStdString();
        EXPECT_EQ(responder->texts(), QStringList{login::NoPasswordText()}) << typed.toStdString();
        EXPECT_TRUE(responder->lastText().contains(u"Sistema > Usuários (F3 - SENHA)"_s));
    }

    // F3 on her row sets it: she logs in with it, and with no other
    list.grdTabelaLista->setFocus();
    for (int r = 0; r < list.dataSet()->rowCount(); ++r)
        if (list.dataSet()->data(list.dataSet()->index(r, 0)).toString() == u"LIA"_s)
            list.grdTabelaLista->setCurrentIndex(list.dataSet()->index(r, 0));
    ASSERT_EQ(list.selectedUser(), u"LIA"_s);
    QTest::keyClick(list.grdTabelaLista, Qt::Key_F3);
    driver.stop();
    EXPECT_EQ(walked, (QStringList{u"form"_s, u"left"_s, u"set"_s}));
    EXPECT_FALSE(logIn(QString()));
    EXPECT_EQ(responder->texts(), QStringList{u"Senha Inválida!"_s});
    EXPECT_TRUE(logIn(u"li9876"_s));
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
}
