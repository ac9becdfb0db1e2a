#pragma once
// The till's discount limits. An item discount is capped by the company's
// largest discount (GeralDescontoValorMaximo, a percentage of the line's
// total); above it a responsible person authorises it through the
// permission dialog, and then his own discount percentage caps it.
#include "core/Money.h"

#include <QString>

#include <functional>

namespace tilldiscounts {

// The permission dialog: mode, level, right key; true when granted.
using AccessRequest = std::function<bool(int, int, const QString&)>;

enum class ItemDiscountResult {
    Accepted,
    // the discount reaches the line's total: the box is reset to 0
    AboveProduct,
    // above what the company or the authorising user allows
    Refused,
};

// The item discount typed for a line of lineTotal. Shows the boxes of each
// refusal and the notice before the authorisation; the authorising user's
// limit is the login session's discount limit after the request.
ItemDiscountResult CheckItemDiscount(Money discount, Money lineTotal, Money companyCapPercent,
                                     const AccessRequest& requestAccess);

// The company's cap of a line: lineTotal × percent / 100, to two decimals.
Money DiscountCap(Money lineTotal, Money percent);

} // namespace tilldiscounts
