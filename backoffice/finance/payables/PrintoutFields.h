#pragma once
// The pieces the finance printouts build their bands from: a one-line text
// style and the fields of a row (text, short date, amount "###,###,##0.00")
// and its amounts for the sums.

#include "backoffice/finance/payables/FinanceScreens.h"
#include "report/Bands.h"

#include <functional>

namespace finance::printout {

inline report::TextStyle style(double size, bool bold = false, report::Align a = report::Align::Left)
{
    report::TextStyle s = report::textStyle(size, bold, a);
    s.wrap = false;
    return s;
}

inline std::function<QString(const report::Row&)> text(const QString& field)
{
    return [field](const report::Row& r) { return r.text(field); };
}
inline std::function<QString(const report::Row&)> date(const QString& field)
{
    return [field](const report::Row& r) { return ShortDate(r.value(field)); };
}
inline std::function<QString(const report::Row&)> amount(const QString& field)
{
    return [field](const report::Row& r) { return r.money(field).format(u"###,###,##0.00"); };
}
inline std::function<Money(const report::Row&)> money(const QString& field)
{
    return [field](const report::Row& r) { return r.money(field); };
}

} // namespace finance::printout
