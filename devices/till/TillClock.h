#pragma once
// The till's clock for the fiscal-printer checks: the computer's date and
// time, or a fixed moment set by a test.

#include <QDateTime>

namespace TillClock {

QDateTime now();
// Fixes the clock at a moment (an invalid value gives the real clock back).
void set(const QDateTime& moment);
void reset();

} // namespace TillClock
