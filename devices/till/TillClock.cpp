/*
 * Keeps one moment for the whole process; while it is valid, now() returns it instead of the
 * computer's time.
 */
#include "devices/till/TillClock.h"

namespace {
QDateTime& fixed()
{
    static QDateTime moment;
    return moment;
}
} // namespace

namespace TillClock {

QDateTime now()
{
    return fixed().isValid() ? fixed() : QDateTime::currentDateTime();
}

void set(const QDateTime& moment) { fixed() = moment; }
void reset() { fixed() = QDateTime(); }

} // namespace TillClock
