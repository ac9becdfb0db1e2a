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
    // the registers' searches show a customer's phone and CEP (and a
    // supplier's names); the purchase note's drop-downs a CNPJ beside each
    // name; no list of the back office has a column of CPFs
    using K = listcells::Kind;
    for (K kind : {K::PostalCode, K::Phone, K::Document})
        EXPECT_FALSE(columnsOf(kind).isEmpty()) << int(kind);
}
