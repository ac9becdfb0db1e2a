// The clothing edition's windows on a shop's first day, on a 1366 x 768
// screen (the test's offscreen screen): every window its menu opens, built
// as the program builds it, goes through the checks of the back office's
// windows.

#include "backoffice/catalogue/ui/TfrmListaProdutos.h"
#include "backoffice/catalogue/ui/ProductLookupWindows.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/purchasing/PurchaseNote.h"
#include "backoffice/sales/ItemPicker.h"
#include "backoffice/shell/testing/MenuWalk.h"
#include "backoffice/shell/testing/WindowChecks.h"
#include "backoffice/shell/tests/ShellTestSupport.h"
#include "backoffice/stock/StoreStock.h"
#include "backoffice/stock/ui/FormParts.h"
#include "clothing/ui/VestraneScreens.h"
#include "clothing/ui/VestraneSettings.h"
#include "core/ui/Screens.h"
#include "schema/procedures/Procedures.h"

#include <QMdiArea>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace windowchecks;

namespace {

// The windows that cannot meet a check, with the reason: the menu entry,
// the start of the problem the walk reports, and why it stays.
struct Exception {
    const char* entry;
    const char* problem;
    const char* reason;
};
const Exception kExceptions[] = {
    {"", "", ""},
};

bool excepted(const QString& problem)
{
    return std::any_of(std::begin(kExceptions), std::end(kExceptions), [&](const Exception& e) {
        const QString entry = QString::fromUtf8(e.entry);
        return !entry.isEmpty() && problem.startsWith(entry + QString::fromUtf8(e.problem));
    });
}

} // namespace

class VestraneWindows : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(shopScreen().size(), QSize(1366, 768));
        vestrane::Settings::instance() = vestrane::Settings();
        // the database routines and the look, as the program installs them
        schema::procedures::installCaller();
        coreui::installLook();
        m_menu = std::make_unique<TfrmMenu>(nucleo(), *m_log, vestrane::edition());
        vestrane::RegisterScreens(m_menu->dispatcher(), nucleo());
        ScreenDispatcher& d = m_menu->dispatcher();
        d.startProgram = [this](const QString& path, const QStringList&) {
            m_started << path;
            return true;
        };
        d.openDocument = [](const QString&) { return true; };
        m_menu->refreshAvailability();
        logIn(u"000"_s, u"ANA"_s);
        nucleo().SetUserName(u"ANA"_s);
        m_menu->ShowMaximised();
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        // the edition's hooks hold this test's objects
        StoreStockEditor::editionSave() = {};
        ProductList::edition() = {};
        lookups::InactiveProducts::edition() = {};
        purchase::ClothingEdition() = false;
        picker::ClothingEdition() = {};
        stockui::clothingEdition() = false;
        ShellTest::TearDown();
    }
};

// Each entry of the edition's menu that opens a window: inside the screen
// with its buttons, its fields and columns in view, each letter meaning one
// thing, every button reached by Tab and pressed by Enter, its lists'
// dates and documents in their forms; one level down the same for the
// windows its "..." buttons and function keys open.
TEST_F(VestraneWindows, EveryWindowOfTheMenuFitsTheScreen)
{
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA CENTRO LTDA"_s}});
    EXPECT_EQ(misfits(m_menu.get(), shopScreen()), QStringList());
    EXPECT_TRUE(m_menu->windowState() & Qt::WindowMaximized);
    m_menu->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_menu.get()));
    // the sale notes and the products lists close with Esc
    const MenuWalk walked = walkMenu(*m_menu, {55, 1005});
    EXPECT_GE(walked.opened, 12);
    EXPECT_GE(walked.keyWindows.size(), 20) << walked.keyWindows.join(u"\n"_s).toStdString();
    EXPECT_GE(walked.placeLists, 8);
    QStringList problems;
    for (const QString& p : walked.problems)
        if (!excepted(p))
            problems << p;
    EXPECT_EQ(problems.join(u"\n"_s).toStdString(), "");
    EXPECT_EQ(m_menu->findChild<QMdiArea*>()->subWindowList().size(), 0);
}
