// Every list the back office's menu opens shows what its cells hold in the
// shop's form, on either engine.

#include "backoffice/shell/tests/EveryListSupport.h"
#include "backoffice/shell/ui/BuiltScreens.h"

class EveryList : public EveryListTest {
protected:
    void registerScreens() override { RegisterBuiltScreens(m_menu->dispatcher(), nucleo()); }
};

TEST_F(EveryList, EveryListOfTheMenuShowsItsCellsInTheirForm)
{
    readEveryList(menu::backOffice());
}
