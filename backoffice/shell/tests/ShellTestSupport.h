#pragma once

#include "core/access/LoginSession.h"
// The back office's objects over the test database: the log module, the
// product and finance modules, the main window and the start-up.

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/shell/ui/BuiltScreens.h"
#include "backoffice/shell/ui/MarluneStartup.h"
#include "backoffice/general/ProgramValues.h"
#include "backoffice/shell/ui/ScreenDispatcher.h"
#include "backoffice/shell/ui/TfrmMenu.h"
#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/stock/products/TdmVestrane.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/ProgramIdentity.h"
#include "core/TdtmSistema.h"
#include "core/TNucleo.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

#include <functional>

class ShellTest : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        QCoreApplication::setApplicationVersion(programidentity::buildVersion());
        nucleo::SetShortDateFormat(QStringLiteral("dd/MM/yyyy"));
        stampVersion(Tconexao::GetFileVersion());
        ProgramValues::instance() = ProgramValues();
        m_log = std::make_unique<TdtmSistema>(nucleo());
        m_produto = std::make_unique<TdtmProduto>(nucleo());
        m_financeiro = std::make_unique<TdmFinanceiro>(nucleo());
        // the program's sales-analysis module, made by the start-up (a
        // start-up run by a test makes its own, which the screens then use)
        m_analyses = std::make_unique<TdmVestrane>(nucleo());
        m_menu = std::make_unique<TfrmMenu>(nucleo(), *m_log);
    }

    void TearDown() override
    {
        m_startup.reset();
        m_menu.reset();
        m_analyses.reset();
        BackOfficeTest::TearDown();
    }

    void stampVersion(const QString& text)
    {
        sql(QStringLiteral("delete from tbVersaoSistema"));
        sql(QStringLiteral("insert into tbVersaoSistema (BUILD, sprintAtualizacao) values (?, 15)"), {text});
    }

    // A profile with the given rights (every other right 0).
    void profile(const QString& code, const QStringList& rights)
    {
        sql(QStringLiteral("insert into tbPerfilUsuarios (CodPerfil, NomePerfil) values (?, ?)"), {code, QStringLiteral("PERFIL ") + code});
        for (const QString& r : rights)
            sql(QStringLiteral("update tbPerfilUsuarios set ") + r + QStringLiteral(" = 1 where CodPerfil = ?"), {code});
    }

    void logIn(const QString& profileCode, const QString& user = QStringLiteral("MARIA"))
    {
        ProgramValues& pv = ProgramValues::instance();
        pv.systemName = QStringLiteral("WJX");
        pv.userName = user;
        pv.profileCode = profileCode;
        // as the login leaves them, program-wide
        login::Session& s = login::session();
        s.systemName = pv.systemName;
        s.userName = user;
        s.profileCode = profileCode;
    }

    MarluneStartup& startup()
    {
        m_startup = std::make_unique<MarluneStartup>(nucleo(), *m_menu, *m_log, *m_produto, *m_financeiro);
        m_startup->login = [this] {
            ++m_logins;
            logIn(m_loginProfile);
            return m_loginGranted;
        };
        m_startup->startProgram = [this](const QString& path, const QStringList&) {
            m_started << path;
            return true;
        };
        return *m_startup;
    }

    // The program's screens behind the menu's entries, their lists shown
    // where the test sees them.
    void builtScreens()
    {
        RegisterBuiltScreens(m_menu->dispatcher(), nucleo());
        m_menu->dispatcher().showSingleList = [](QWidget* w) { w->show(); };
        m_menu->refreshAvailability();
    }

    // Triggers the menu entry and runs `drive` on the modal screen it shows,
    // then closes it. False when no screen of that class was shown (a
    // refused opening shows nothing, so the timer finds no screen).
    template <class Form>
    bool fromMenu(int tag, const std::function<void(Form&)>& drive)
    {
        QAction* entry = m_menu->menuAction(tag);
        EXPECT_TRUE(entry && entry->isEnabled()) << tag;
        if (!entry)
            return false;
        return driveModal<Form>([entry] { entry->trigger(); }, drive);
    }

    // The same for the screen of a number, opened through the dispatcher.
    template <class Form>
    bool openScreen(int number, const std::function<void(Form&)>& drive)
    {
        return driveModal<Form>([this, number] { m_menu->dispatcher().Abre_Tela(number); }, drive);
    }

    // Runs `open`, then `drive` on the modal screen of that class it shows,
    // and closes it; false when none was shown.
    template <class Form>
    bool driveModal(const std::function<void()>& open, const std::function<void(Form&)>& drive)
    {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            if (auto* form = qobject_cast<Form*>(QApplication::activeModalWidget())) {
                shown = true;
                drive(*form);
                form->close();
            }
        });
        open();
        QCoreApplication::processEvents();
        return shown;
    }

    int auditRows(const QString& operation)
    {
        return value(QStringLiteral("select count(*) from tbLogSystem where Operacao = ?"), {operation}).toInt();
    }

    std::unique_ptr<TdtmSistema> m_log;
    std::unique_ptr<TdtmProduto> m_produto;
    std::unique_ptr<TdmFinanceiro> m_financeiro;
    std::unique_ptr<TdmVestrane> m_analyses;
    std::unique_ptr<TfrmMenu> m_menu;
    std::unique_ptr<MarluneStartup> m_startup;
    QString m_loginProfile = QStringLiteral("000");
    bool m_loginGranted = true;
    int m_logins = 0;
    QStringList m_started;
};
