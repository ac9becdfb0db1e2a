// The login screens offscreen.

#include "core/access/tests/LoginFixture.h"

#include "core/access/ui/TfrmLogin.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// The steps build on one another in a single dialog: unfold and fold, a close that is ignored, a
// wrong password, then the right one. Each starts from the state the step before it left.
TEST_F(Login, TheDialogOffscreen)
{
    startup();
    TfrmLogin dlg(nucleo());
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), u"Permissão de Acesso");
    EXPECT_EQ(dlg.height(), TfrmLogin::kNormalHeight);
    EXPECT_FALSE(dlg.cmdServidor->isVisible());
    EXPECT_EQ(dlg.lblServidor->text(), connectedTo());
    EXPECT_EQ(dlg.lblServidor->toolTip(), connectedTo());
    EXPECT_EQ(dlg.cmdOK->toolTip(), u"Entrar");
    EXPECT_EQ(dlg.cmdCancel->toolTip(), u"Sair");
    // A double click on the server label toggles the height, and cmdServidor is visible only in
    // the extended state; the second one folds the dialog back.
    QTest::mouseDClick(dlg.lblServidor, Qt::LeftButton);
    EXPECT_EQ(dlg.height(), TfrmLogin::kExtendedHeight);
    EXPECT_TRUE(dlg.cmdServidor->isVisible());
    QTest::mouseDClick(dlg.lblServidor, Qt::LeftButton);
    EXPECT_EQ(dlg.height(), TfrmLogin::kNormalHeight);

    // a close from the window manager is swallowed
    dlg.close();
    EXPECT_TRUE(dlg.isVisible());

    dlg.txtnome->setFocus();
    QTest::keyClicks(dlg.txtnome, u"caixa1"_s);
    EXPECT_EQ(dlg.txtnome->text(), u"CAIXA1");
    QTest::keyClick(dlg.txtnome, Qt::Key_Return);
    EXPECT_EQ(dlg.focusWidget(), dlg.txtsenha);
    QTest::keyClicks(dlg.txtsenha, u"errada"_s);
    QTest::keyClick(dlg.txtsenha, Qt::Key_Return);
    EXPECT_EQ(responder->lastText(), u"Senha Inválida!");
    EXPECT_TRUE(dlg.isVisible());
    // The refusal empties the box, so the next password is typed from scratch and not appended to
    // the wrong one.
    EXPECT_TRUE(dlg.txtsenha->text().isEmpty());
    QTest::keyClicks(dlg.txtsenha, u"Caixa1"_s);
    QTest::keyClick(dlg.txtsenha, Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(dlg.loggedIn());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(Login, RequestAccessPermissionShowsTheDialogModally)
{
    request(kRight);
    // Queued before the call, because RequestAccessPermission does not return until the dialog
    // closes; the zero timer fires inside the modal loop, once the dialog is the active modal
    // widget.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<TfrmLogin*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        QTest::keyClicks(dlg->txtnome, u"gerente"_s);
        QTest::keyClicks(dlg->txtsenha, u"Gere2"_s);
        dlg->cmdOK->click();
    });
    EXPECT_TRUE(RequestAccessPermission(2, 7, kRight));
    EXPECT_EQ(login::session().requiredLevel, 7);
    EXPECT_EQ(login::session().openingMode, 2);
    // The right was granted on the credentials of gerente, yet the session's userName still reads
    // CAIXA1.
    EXPECT_EQ(login::session().userName, u"CAIXA1");

    // Esc in the name cancels the request
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<TfrmLogin*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        QTest::keyClick(dlg->txtnome, Qt::Key_Escape);
    });
    EXPECT_FALSE(RequestAccessPermission(2, 7, kRight));
    // Cancelling a permission request only returns false; it does not ask the program to
    // terminate.
    EXPECT_FALSE(nucleo().TerminationRequested());
}
