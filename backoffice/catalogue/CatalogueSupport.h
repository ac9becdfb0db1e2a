#pragma once
// Number rules the catalogue screens share: reading a box's text, the upper
// bound of costs, margins and prices, and the price and margin relations.

#include "core/Money.h"

#include <QString>

#include <optional>

namespace catalogue {

// The text of a box as a number (user-interface separators); nullopt when it
// is not one (an empty box is not a number either).
std::optional<Money> number(const QString& text);
// The largest cost, margin or price a box takes: 789,000,000.00.
Money bound();
// cost x (1 + margin / 100)
Money priceFrom(Money cost, Money margin);
// (price - cost) / cost x 100 with four decimals; 0 when the cost is 0.
Money marginOf(Money cost, Money price);
// General number form: no thousands, decimals only when there are any.
QString general(Money value);

} // namespace catalogue
