// The school's and the family's days: a local date and a local time as the record keeps them
// ("yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", which sort as they read), their parts, the week (from
// Monday) and the month they are in, and the arithmetic of days, in the proleptic Gregorian
// calendar (H. Hinnant's days_from_civil and civil_from_days). Plain C++, no Qt, no clock:
// what "now" is comes from whoever asks (the runtime's clock, a test's).
//
// Not its job: time zones (a local time is already the school's), or how a window shows a
// date to a child ("12/18") beyond the one short form here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace learning {

// A day, counted from 1970-01-01 (day 0).
class Day {
public:
    constexpr Day() = default;
    static constexpr Day fromNumber(long long days) { return Day(days); }
    static Day fromDate(int year, int month, int day);
    // "yyyy-MM-dd", or the day of "yyyy-MM-dd HH:mm:ss"; nothing for any other text.
    static std::optional<Day> parse(std::string_view text);

    long long number() const { return days_; }
    int year() const;
    int month() const; // 1 … 12
    int day() const;   // 1 … 31
    // 0 Monday … 6 Sunday, as a Japanese school's week runs.
    int weekday() const;

    Day plus(long long days) const { return Day(days_ + days); }
    long long daysSince(Day other) const { return days_ - other.days_; }
    Day monday() const { return plus(-weekday()); } // the week it is in begins
    Day firstOfMonth() const { return fromDate(year(), month(), 1); }
    int daysInMonth() const;

    std::string text() const;     // "yyyy-MM-dd"
    std::string monthDay() const; // "12/18"

    auto operator<=>(const Day&) const = default;

private:
    constexpr explicit Day(long long days) : days_(days) {}
    long long days_ = 0;
};

// A local time to the second.
struct LocalTime {
    Day On;
    int Seconds = 0; // since midnight

    // "yyyy-MM-dd HH:mm:ss" (or a date alone, at midnight); nothing for any other text.
    static std::optional<LocalTime> parse(std::string_view text);
    std::string text() const; // "yyyy-MM-dd HH:mm:ss"
    // Days since 1970-01-01 with the time as their fraction, for spacing reviews.
    double days() const { return double(On.number()) + Seconds / 86400.0; }
    auto operator<=>(const LocalTime&) const = default;
};

// The format both texts above follow, as Qt's date formats write it.
inline constexpr const char* DayFormat = "yyyy-MM-dd";
inline constexpr const char* TimeFormat = "yyyy-MM-dd HH:mm:ss";

// The day a stored local time is on; a text that is no local time reads as day 0.
Day dayOf(std::string_view localTime);

} // namespace learning
