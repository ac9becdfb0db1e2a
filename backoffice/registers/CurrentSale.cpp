#include "backoffice/registers/CurrentSale.h"

CurrentSale& currentSale()
{
    static CurrentSale sale;
    return sale;
}

Money GetCustomerSaleRate(const QString&, const QString&)
{
    return Money::fromUnits(18);
}
