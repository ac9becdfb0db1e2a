// The first administrator and the opening login through the real login
// dialog; with MARLUNE_SCREENSHOTS=folder the main window and the login are
// written there as PNG files.

#include "backoffice/shell/ui/BuiltScreens.h"
#include "backoffice/shell/FirstAdministrator.h"
#include "backoffice/shell/ui/OpeningLogin.h"
#include "backoffice/shell/tests/ShellTestSupport.h"
#include "core/access/LoginSession.h"
#include "core/access/PasswordHash.h"
#include "core/access/ui/TfrmLogin.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Checks how the first administrator account is created, then takes the start-up through that
// account's login on the test database. The fixture installs a login host built on the menu for
// the length of each test. In the second test the start-up waits inside the modal dialog, so a
// repeating timer fills in and submits the form from the event loop. What the login left behind is
// then read from ProgramValues, the status text and the audit rows.
QString screenshotFolder()
{
    return qEnvironmentVariable("MARLUNE_SCREENSHOTS");
}

} // namespace

class OpeningLogin : public ShellTest {
protected:
    void SetUp() override
    {
        passwordhash::setIterations(1000);
        ShellTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check m_menu could be dereferenced unset.
        if (HasFatalFailure())
            return;
        m_host = std::make_unique<MenuLoginHost>(*m_menu);
        login::installHost(m_host.get());
    }
    void TearDown() override
    {
        // The login code was given a raw pointer, so it is cleared before the host is destroyed;
        // the base TearDown comes last because the host refers to the menu.
        login::installHost(nullptr);
        m_host.reset();
        ShellTest::TearDown();
    }
    std::unique_ptr<MenuLoginHost> m_host;
};

TEST_F(OpeningLogin, TheFirstAdministratorIsCreatedOnceAndKeptAsAHash)
{
    const QString password = firstadmin::CreateFirstAdministrator(db());
    ASSERT_EQ(password.size(), 12);
    const QString stored = value(QStringLiteral("select SE_NSENHA from Senhas where SE_NOMOPE = ?"), {firstadmin::kUserName}).toString();
    EXPECT_TRUE(passwordhash::isHash(stored));
    EXPECT_FALSE(stored.contains(password));
    EXPECT_TRUE(passwordhash::verify(password, stored));
    // A second call yields an empty string instead of a password, and the row count stays 1.
    EXPECT_TRUE(firstadmin::CreateFirstAdministrator(db()).isEmpty());
    EXPECT_EQ(value(QStringLiteral("select count(*) from Senhas")).toInt(), 1);
    EXPECT_NE(firstadmin::GeneratePassword(), firstadmin::GeneratePassword());
}

TEST_F(OpeningLogin, TheStartUpEndsInTheMainWindowAfterTheAdministratorsLogin)
{
    const QString password = firstadmin::CreateFirstAdministrator(db());
    RegisterBuiltScreens(m_menu->dispatcher(), nucleo());
    m_menu->refreshAvailability();
    MarluneStartup& s = startup();
    s.login = [this] { return RunOpeningLogin(nucleo(), *m_menu); };

    // a wrong password keeps the dialog open; then the right one
    const QString folder = screenshotFolder();
    int attempts = 0;
    QTimer driver;
    driver.setInterval(10);
    // Ticks without a login dialog in front do nothing. With attempts at 0 "errada" is typed, with
    // 1 the real password, so a good run ends at 2.
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* form = qobject_cast<TfrmLogin*>(QApplication::activeModalWidget());
        if (!form)
            return;
        form->txtnome->setText(firstadmin::kUserName);
        form->txtsenha->setText(attempts == 0 ? QStringLiteral("errada") : password);
        if (attempts == 1 && !folder.isEmpty())
            form->grab().save(QDir(folder).filePath(QStringLiteral("login.png")));
        ++attempts;
        form->cmdOK->click();
    });
    driver.start();
    // If this assertion returns early, driver is still destroyed before the locals its lambda
    // captures, being declared after them.
    ASSERT_TRUE(s.FormShow()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    driver.stop();
    EXPECT_EQ(attempts, 2);
    EXPECT_TRUE(responder->texts().contains(QStringLiteral("Senha Inválida!")));
    const ProgramValues& pv = ProgramValues::instance();
    EXPECT_TRUE(pv.accessGranted);
    EXPECT_EQ(pv.userName, firstadmin::kUserName);
    EXPECT_EQ(pv.profileCode, QStringLiteral("000"));
    EXPECT_TRUE(m_menu->statusText(0).startsWith(QStringLiteral(".:::. Usuário: ADMINISTRADOR .:::. Perfil: ADMINISTRADOR .:::. Abertura: ")));
    // Two attempts leave one such row: the refused password adds none.
    EXPECT_EQ(auditRows(QStringLiteral("Solicitação de Acesso a recurso Abertura do Sistema")), 1);

    // the administrator opens the user list
    EXPECT_TRUE(m_menu->menuAction(99001)->isEnabled());
    if (!folder.isEmpty()) {
        m_menu->resize(1280, 720);
        m_menu->show();
        QCoreApplication::processEvents();
        m_menu->grab().save(QDir(folder).filePath(QStringLiteral("main-window.png")));
    }
}
