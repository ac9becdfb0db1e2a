// Every list the clothing edition's menu opens shows what its cells hold in
// the shop's form, on either engine.

#include "backoffice/shell/tests/EveryListSupport.h"
#include "clothing/tests/EditionHooks.h"
#include "clothing/ui/VestraneScreens.h"
#include "clothing/ui/VestraneSettings.h"

class EditionLists : public EveryListTest {
protected:
    void registerScreens() override
    {
        vestrane::Settings::instance() = vestrane::Settings();
        m_menu = std::make_unique<TfrmMenu>(nucleo(), *m_log, vestrane::edition());
        vestrane::RegisterScreens(m_menu->dispatcher(), nucleo());
    }
    void TearDown() override
    {
        clearEditionHooks();
        EveryListTest::TearDown();
    }
};

TEST_F(EditionLists, EveryListOfTheEditionsMenuShowsItsCellsInTheirForm)
{
    readEveryList(vestrane::edition());
    // the customer register's search shows the phone and the CEP; no list
    // the edition's menu opens has a column of CPFs or CNPJs
    using K = listcells::Kind;
    for (K kind : {K::PostalCode, K::Phone})
        EXPECT_FALSE(columnsOf(kind).isEmpty()) << int(kind);
}
