// The sales screens the main menu opens: "Pedidos de Venda" opens the
// sale-notes list once, with its right, and not without.

#include "backoffice/sales/ui/TfrmListaNotasdeVenda.h"
#include "backoffice/shell/tests/ShellTestSupport.h"
#include "backoffice/shell/ui/BuiltScreens.h"

#include <QAction>
#include <QLabel>

using namespace Qt::StringLiterals;

class SalesScreens : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterBuiltScreens(m_menu->dispatcher(), nucleo());
        m_menu->dispatcher().showSingleList = [](QWidget* w) { w->show(); };
        m_menu->refreshAvailability();
    }
};

TEST_F(SalesScreens, SaleNotesListOpensFromItsEntryOnceWithItsRight)
{
    QAction* item = m_menu->menuAction(2004);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), u"Pedidos de Venda"_s);
    ASSERT_TRUE(item->isEnabled());

    profile(u"002"_s, {});
    logIn(u"002"_s);
    item->trigger();
    EXPECT_EQ(m_menu->dispatcher().singleList(55), nullptr);
    EXPECT_EQ(responder->texts().first(), u"VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO !"_s);

    profile(u"001"_s, {u"WJXListaSaidaAcessar"_s});
    logIn(u"001"_s, u"ANA"_s);
    item->trigger();
    auto* list = qobject_cast<TfrmListaNotasdeVenda*>(m_menu->dispatcher().singleList(55));
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->isHidden());
    EXPECT_EQ(list->windowTitle(), u"WJX Quorvel"_s);
    EXPECT_EQ(list->lblTitulo->text(), u"LISTA DE PEDIDOS DE VENDA"_s);
    item->trigger();
    EXPECT_EQ(m_menu->dispatcher().singleList(55), list);
    list->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_menu->dispatcher().singleList(55), nullptr);
}
