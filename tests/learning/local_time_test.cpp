// The record's local days and times: read, written, and counted across weeks, months and years.
#include "learning/local_time.h"

#include <gtest/gtest.h>

namespace {

using learning::Day;
using learning::LocalTime;

TEST(LocalTime, DaysReadAndCountAsACalendarDoes) {
    struct Case {
        const char* Text;
        int Weekday; // 0 Monday
        const char* Monday;
        const char* First;
        int InMonth;
        const char* Next;
    };
    const Case cases[] = {
        {"1970-01-01", 3, "1969-12-29", "1970-01-01", 31, "1970-01-02"},
        {"2026-12-14", 0, "2026-12-14", "2026-12-01", 31, "2026-12-15"},
        {"2026-12-31", 3, "2026-12-28", "2026-12-01", 31, "2027-01-01"},
        {"2027-01-03", 6, "2026-12-28", "2027-01-01", 31, "2027-01-04"},
        {"2028-02-28", 0, "2028-02-28", "2028-02-01", 29, "2028-02-29"},
        {"2100-02-28", 6, "2100-02-22", "2100-02-01", 28, "2100-03-01"},
        {"2000-02-29", 1, "2000-02-28", "2000-02-01", 29, "2000-03-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::optional<Day> d = Day::parse(c.Text);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->text(), c.Text);
        EXPECT_EQ(d->weekday(), c.Weekday);
        EXPECT_EQ(d->monday().text(), c.Monday);
        EXPECT_EQ(d->firstOfMonth().text(), c.First);
        EXPECT_EQ(d->daysInMonth(), c.InMonth);
        EXPECT_EQ(d->plus(1).text(), c.Next);
        EXPECT_EQ(d->plus(1).plus(-1), *d);
    }
    EXPECT_EQ(Day::parse("2026-12-18")->monthDay(), "12/18");
    EXPECT_EQ(Day::parse("2026-12-18")->daysSince(*Day::parse("2026-11-18")), 30);
}

TEST(LocalTime, OnlyTheRecordsOwnFormsAreRead) {
    for (const char* bad :
         {"", "2026-1-5", "2026-13-01", "2026-02-30", "2026/12/14", "2026-12-14T10:00:00",
          "2026-12-14 25:00:00", "2026-12-14 10:00", "２０２６-12-14"})
        EXPECT_FALSE(LocalTime::parse(bad)) << bad;
    const std::optional<LocalTime> t = LocalTime::parse("1970-01-02 12:00:00");
    ASSERT_TRUE(t);
    EXPECT_DOUBLE_EQ(t->days(), 1.5);
    EXPECT_EQ(t->text(), "1970-01-02 12:00:00");
    EXPECT_EQ(LocalTime::parse("2026-12-14")->text(), "2026-12-14 00:00:00");
    EXPECT_LT(*LocalTime::parse("2026-12-14 09:59:59"), *LocalTime::parse("2026-12-14 10:00:00"));
    EXPECT_EQ(learning::dayOf("2026-12-14 23:59:59").text(), "2026-12-14");
    EXPECT_EQ(learning::dayOf("not a time").number(), 0);
}

} // namespace
