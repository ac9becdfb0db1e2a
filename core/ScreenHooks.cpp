/*
 * Holds one set of hooks for the whole process; install() swaps it and returns the old set.
 */
#include "core/ScreenHooks.h"

#include <utility>

namespace screens {

namespace {
Hooks& current()
{
    static Hooks h;
    return h;
}
} // namespace

const Hooks& hooks()
{
    return current();
}

Hooks install(Hooks h)
{
    return std::exchange(current(), std::move(h));
}

} // namespace screens
