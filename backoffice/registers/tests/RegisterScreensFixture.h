#pragma once
// The back office's menu with its built screens over the test database, for
// the tests that open the registers from their menu entries and drive them.

#include "backoffice/registers/ui/TfrmBancos.h"
#include "backoffice/registers/ui/TfrmContabilista.h"
#include "backoffice/registers/ui/TfrmEmpresa.h"
#include "backoffice/registers/ui/TfrmFabricantes.h"
#include "backoffice/registers/ui/TfrmcCargo.h"
#include "backoffice/registers/ui/Tfrmcadauxiliares.h"
#include "core/forms/TfrmPadraoRules.h"
#include "core/forms/ui/TfrmPadrao.h"
#include "backoffice/registers/ui/Tfrmcadfuncionarios.h"
#include "backoffice/registers/ui/Tfrmfornecedores.h"
#include "backoffice/registers/ui/TfrmTransportadora.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/shell/tests/ShellTestSupport.h"
#include "backoffice/shell/ui/BuiltScreens.h"
#include "core/Money.h"
#include "core/ui/TextBoxGuard.h"
#include "core/ui/FormKeys.h"
#include "core/ui/ListSearch.h"

#include <QAction>
#include <QImage>
#include <QDir>
#include <QCheckBox>
#include <QRadioButton>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include <functional>
#include <tuple>

class RegisterScreens : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterBuiltScreens(m_menu->dispatcher(), nucleo());
        m_menu->refreshAvailability();
    }

    void allow(const QString& right)
    {
        profile(QStringLiteral("001"), {right});
        logIn(QStringLiteral("001"));
    }

    void refusedWithout(int tag, const QString& right)
    {
        profile(QStringLiteral("009"), {});
        logIn(QStringLiteral("009"));
        responder->clear();
        EXPECT_FALSE(fromMenu<QWidget>(tag, [](QWidget&) {})) << right.toStdString();
        EXPECT_FALSE(responder->shown().isEmpty());
        EXPECT_TRUE(responder->texts().join(QLatin1Char('|')).contains(QStringLiteral("VOCÊ NÃO POSSUI DIREITO DE ACESSO")));
    }

    // With MARLUNE_SCREENSHOTS set, the screen as it stands is saved there.
    static void screenshot(QWidget& form, const char* file)
    {
        const QString folder = qEnvironmentVariable("MARLUNE_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QCoreApplication::processEvents();
        form.grab().save(QDir(folder).filePath(QString::fromLatin1(file)));
    }

    static void pick(QComboBox* list, const QString& key)
    {
        const int i = list->findData(key);
        ASSERT_GE(i, 0) << key.toStdString();
        list->setCurrentIndex(i);
        emit list->activated(i);
    }

    // A state keyed without its drop-down (Rio de Janeiro): leaving the
    // state box lists that state's cities in the city box.
    static void leavingTheStateListsItsCities(QWidget& window, QComboBox* state, QComboBox* city)
    {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        formkeys::focusField(state);
        state->setCurrentIndex(state->findData(QStringLiteral("33")));
        formkeys::focusField(city);
        QStringList names;
        for (int i = 0; i < city->count(); ++i)
            names << city->itemText(i);
        EXPECT_TRUE(names.contains(QStringLiteral("NITERÓI"))) << window.objectName().toStdString();
        EXPECT_FALSE(names.contains(QStringLiteral("CAMPINAS"))) << window.objectName().toStdString();
    }
    static void type(QLineEdit* box, const QString& text)
    {
        box->clear();
        box->insert(text);
    }

    // The accountant register opened by the "..." of the company register's
    // fiscal page (the company in edit), `drive` run on it and the register
    // closed; `after` runs on the company register then. False when either
    // did not open.
    bool onTheAccountantRegister(const std::function<void(TfrmContabilista&)>& drive,
                                 const std::function<void(TfrmEmpresa&)>& after = {})
    {
        allow(QStringLiteral("WJXEmpresaAcessar"));
        bool shown = false;
        const bool opened = fromMenu<TfrmEmpresa>(1001, [&](TfrmEmpresa& f) {
            f.btnEditar->click();
            QTimer::singleShot(0, [&] {
                auto* a = qobject_cast<TfrmContabilista*>(QApplication::activeModalWidget());
                if (!a)
                    return;
                shown = true;
                // closed however the checks end
                const auto closing = qScopeGuard([a] { a->close(); });
                drive(*a);
            });
            f.btnContabilista->click();
            if (shown && after)
                after(f);
        });
        return opened && shown;
    }

    // Enter pressed on the focused control until a button has the focus:
    // the controls reached, in order (the button last).
    static QList<QWidget*> enterWalk(int most = 30)
    {
        QList<QWidget*> reached;
        for (int step = 0; step < most && QApplication::focusWidget(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QWidget* focus = QApplication::focusWidget();
            reached << focus;
            if (!focus || qobject_cast<QAbstractButton*>(focus))
                break;
        }
        return reached;
    }
};
