#pragma once
// What a list hands to the settlement dialog just before it opens it: the
// mode (1 payables, 2 receivables, 3 other) and the summed open amount,
// interest, notary charges and discount of the selected titles, with the
// due date of the last one.

#include "core/Money.h"

#include <QDate>

namespace settlement {

struct Context {
    int mode = 0;
    Money open, interest, notary, discount;
    QDate due;

    void clear() { *this = Context(); }
    static Context& instance();
};

} // namespace settlement
