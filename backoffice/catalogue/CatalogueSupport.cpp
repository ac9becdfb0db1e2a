/*
 * Turns box text into Money and relates cost, margin and price both ways: a cost of 80 with a
 * margin of 25 gives 100, and marginOf(80, 100) gives 25 back. Text that cannot be read comes out
 * as nullopt, not as zero.
 */
#include "backoffice/catalogue/CatalogueSupport.h"

namespace catalogue {

std::optional<Money> number(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return Money::parse(t);
}

Money bound()
{
    return Money::fromUnits(789000000);
}

Money priceFrom(Money cost, Money margin)
{
    return cost + cost.percent(margin);
}

Money marginOf(Money cost, Money price)
{
    if (cost.isZero())
        return Money();
    return ((price.rounded(4, Money::Rounding::HalfEven) - cost) * 100).div(cost);
}

QString general(Money value)
{
    return value.format(u"0.####");
}

} // namespace catalogue
