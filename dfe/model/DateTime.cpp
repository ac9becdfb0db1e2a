/*
 * Converts calendar dates to and from a count of days since 1970-01-01, on which seconds, weekday
 * and day arithmetic are built, and reads and writes UTC offsets. Both directions count years from
 * March, so a leap day falls at the end of its year, and work in 400-year eras of 146097 days.
 */
#include "dfe/model/DateTime.h"

namespace dfe {

int64_t daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the March-based year, from 0: 29 February gives (153 * 11 + 2) / 5 + 28 = 365.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int daysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The 0 for a bad month makes isValid refuse any day in it.
    if (m < 1 || m > 12)
        return 0;
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0))
        return 29;
    return days[m - 1];
}

int64_t DateTime::dayNumber() const
{
    return daysFromCivil(year, month, day);
}

DateTime DateTime::fromDayNumber(int64_t z)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. On the era's last day, 146096 - 100 + 4 - 1
    // = 145999 gives year 399; without the last term it would be 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    const int y = int(yoe + era * 400 + (m <= 2));
    return DateTime(y, m, d);
}

int64_t DateTime::toSeconds() const
{
    return dayNumber() * 86400 + hour * 3600 + minute * 60 + second;
}

int DateTime::dayOfWeek() const
{
    const int64_t n = dayNumber();
    // 1970-01-01 was a Thursday.
    int w = int((n + 4) % 7);
    // Days before 1970 can leave a negative remainder: n = -5 gives -1, so 6, a Saturday.
    return w < 0 ? w + 7 : w;
}

DateTime DateTime::addDays(int64_t n) const
{
    DateTime r = fromDayNumber(dayNumber() + n);
    r.hour = hour;
    r.minute = minute;
    r.second = second;
    return r;
}

bool DateTime::isValid() const
{
    return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month) && hour >= 0
        && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

std::string DateTime::offsetText() const
{
    if (!utcOffset)
        return {};
    // The sign is written apart, so -210 becomes 210 and then "-03:30".
    const int m = *utcOffset < 0 ? -*utcOffset : *utcOffset;
    std::string t(1, *utcOffset < 0 ? '-' : '+');
    t += char('0' + m / 60 / 10);
    t += char('0' + m / 60 % 10);
    t += ':';
    t += char('0' + m % 60 / 10);
    t += char('0' + m % 60 % 10);
    return t;
}

std::optional<int> DateTime::parseOffset(std::string_view t)
{
    if (t.size() != 6 || (t[0] != '+' && t[0] != '-') || t[3] != ':')
        return std::nullopt;
    for (size_t i : {1, 2, 4, 5})
        if (t[i] < '0' || t[i] > '9')
            return std::nullopt;
    const int h = (t[1] - '0') * 10 + (t[2] - '0');
    const int mi = (t[4] - '0') * 10 + (t[5] - '0');
    if (h > 14 || mi > 59)
        return std::nullopt;
    const int total = h * 60 + mi;
    return t[0] == '-' ? -total : total;
}

} // namespace dfe
