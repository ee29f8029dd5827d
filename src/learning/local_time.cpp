#include "learning/local_time.h"

#include <cstdio>

namespace learning {

namespace {

struct Civil {
    long long Year;
    int Month, Day;
};

Civil civilFromDays(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2), m, d};
}

long long daysFromCivil(long long y, int m, int d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool digits(std::string_view t, size_t from, size_t n, int& out) {
    if (t.size() < from + n) return false;
    out = 0;
    for (size_t i = from; i < from + n; ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        out = out * 10 + (t[i] - '0');
    }
    return true;
}

} // namespace

Day Day::fromDate(int year, int month, int day) {
    return Day(daysFromCivil(year, month, day));
}

std::optional<Day> Day::parse(std::string_view t) {
    int y = 0, m = 0, d = 0;
    if (!digits(t, 0, 4, y) || t.size() < 10 || t[4] != '-' || !digits(t, 5, 2, m) || t[7] != '-' ||
        !digits(t, 8, 2, d) || (t.size() > 10 && t[10] != ' '))
        return std::nullopt;
    if (m < 1 || m > 12 || d < 1 || d > Day::fromDate(y, m, 1).daysInMonth()) return std::nullopt;
    return fromDate(y, m, d);
}

int Day::year() const {
    return int(civilFromDays(days_).Year);
}
int Day::month() const {
    return civilFromDays(days_).Month;
}
int Day::day() const {
    return civilFromDays(days_).Day;
}

int Day::weekday() const {
    // 1970-01-01 was a Thursday (3 counted from Monday).
    return int(((days_ + 3) % 7 + 7) % 7);
}

int Day::daysInMonth() const {
    const Civil c = civilFromDays(days_);
    const long long next =
        c.Month == 12 ? daysFromCivil(c.Year + 1, 1, 1) : daysFromCivil(c.Year, c.Month + 1, 1);
    return int(next - daysFromCivil(c.Year, c.Month, 1));
}

std::string Day::text() const {
    const Civil c = civilFromDays(days_);
    char out[32];
    std::snprintf(out, sizeof out, "%04lld-%02d-%02d", c.Year, c.Month, c.Day);
    return out;
}

std::string Day::monthDay() const {
    const Civil c = civilFromDays(days_);
    return std::to_string(c.Month) + "/" + std::to_string(c.Day);
}

std::optional<LocalTime> LocalTime::parse(std::string_view t) {
    const std::optional<Day> day = Day::parse(t);
    if (!day) return std::nullopt;
    if (t.size() == 10) return LocalTime{*day, 0};
    int h = 0, mi = 0, s = 0;
    if (t.size() != 19 || !digits(t, 11, 2, h) || t[13] != ':' || !digits(t, 14, 2, mi) ||
        t[16] != ':' || !digits(t, 17, 2, s) || h > 23 || mi > 59 || s > 60)
        return std::nullopt;
    return LocalTime{*day, h * 3600 + mi * 60 + s};
}

std::string LocalTime::text() const {
    char out[40];
    std::snprintf(out, sizeof out, " %02d:%02d:%02d", Seconds / 3600, Seconds / 60 % 60,
                  Seconds % 60);
    return On.text() + out;
}

Day dayOf(std::string_view localTime) {
    return Day::parse(localTime).value_or(Day());
}

} // namespace learning
