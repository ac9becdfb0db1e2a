/*
 * Keeps one process-wide sale and one replaceable rate routine, each built on first use; the rate
 * falls back to 18 units when no routine is set.
 */
#include "backoffice/registers/CurrentSale.h"

CurrentSale& currentSale()
{
    static CurrentSale sale;
    return sale;
}

CustomerSaleRateRoutine& customerSaleRateRoutine()
{
    static CustomerSaleRateRoutine routine;
    return routine;
}

Money GetCustomerSaleRate(const QString& customer, const QString& operation)
{
    if (const CustomerSaleRateRoutine& r = customerSaleRateRoutine())
        return r(customer, operation);
    return Money::fromUnits(18);
}
