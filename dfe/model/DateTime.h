#pragma once
// Local calendar date and time of day of the fiscal documents. The zero value
// (no date set) is the platform's day zero, 30/12/1899 00:00:00. A date-time
// read from a document keeps the UTC offset it carried, so that it is
// written back with it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dfe {

struct DateTime {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
    // Minutes east of UTC ("-04:00" is -240); absent when the value carries
    // none. Comparisons look at the local clock only.
    std::optional<int> utcOffset;

    constexpr DateTime() = default;
    constexpr DateTime(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
        : year(y), month(mo), day(d), hour(h), minute(mi), second(s) {}

    static constexpr DateTime zero() { return DateTime(); }

    // The date part is the zero date.
    bool isZeroDate() const { return year == 1899 && month == 12 && day == 30; }
    bool isZero() const { return isZeroDate() && timeIsZero(); }
    bool timeIsZero() const { return hour == 0 && minute == 0 && second == 0; }
    // Above zero: a date after day zero, or day zero with a time.
    bool isSet() const { return !isZero(); }

    // Days since 1970-01-01 of the date part.
    int64_t dayNumber() const;
    static DateTime fromDayNumber(int64_t days);
    // Seconds since 1970-01-01 00:00:00 of this local time.
    int64_t toSeconds() const;
    // 0 Sunday ... 6 Saturday.
    int dayOfWeek() const;
    DateTime addDays(int64_t n) const;
    DateTime datePart() const { return DateTime(year, month, day); }

    bool isValid() const;

    // "-03:00" of the offset; empty when there is none.
    std::string offsetText() const;
    // Reads "+hh:mm" / "-hh:mm" (hours 0 to 14, minutes 0 to 59).
    static std::optional<int> parseOffset(std::string_view text);

    auto operator<=>(const DateTime& o) const { return toSeconds() <=> o.toSeconds(); }
    bool operator==(const DateTime& o) const { return toSeconds() == o.toSeconds(); }
};

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t daysFromCivil(int y, int m, int d);
int daysInMonth(int y, int m);

} // namespace dfe
