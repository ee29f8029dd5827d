// かだい counted from results: a result counts once toward an assignment when it is of its
// drill, exercise and level and graded within its days; ふくしゅう's count by their minutes,
// whatever their settings; and the days as a calendar counts them.
#include "learning/assignments.h"

#include <gtest/gtest.h>

namespace {

using learning::Assignment;
using learning::Entry;

Entry result(const std::string& when, const std::string& window, const std::string& exercise,
             const std::string& level, int seconds = 60) {
    return {.When = when,
            .Of = {.Window = window, .Exercise = exercise, .Level = level, .Seconds = seconds}};
}

TEST(Assignments, CountOnlyResultsOfTheirDrillExerciseAndLevelWithinTheirDays) {
    const Assignment times{.Window = "Form3",
                           .Exercise = "",
                           .Level = "ﾚﾍﾞﾙ１",
                           .Times = 2,
                           .FirstDay = "2026-12-14",
                           .LastDay = "2026-12-16"};
    struct Case {
        Entry Result;
        bool Counts;
    };
    for (const Case& c : std::vector<Case>{
             {result("2026-12-14 08:00:00", "Form3", "", "ﾚﾍﾞﾙ１"), true},
             {result("2026-12-16 23:59:59", "Form3", "", "ﾚﾍﾞﾙ１"), true},
             {result("2026-12-13 23:59:59", "Form3", "", "ﾚﾍﾞﾙ１"), false}, // before its days
             {result("2026-12-17 00:00:00", "Form3", "", "ﾚﾍﾞﾙ１"), false}, // after them
             {result("2026-12-15 09:00:00", "Form3", "", "ﾚﾍﾞﾙ２"), false}, // another level
             {result("2026-12-15 09:00:00", "Form8", "", "ﾚﾍﾞﾙ１"), false}, // another drill
             {result("2026-12-15 09:00:00", "Form3", "たし算", "ﾚﾍﾞﾙ１"), false},
         })
        EXPECT_EQ(learning::countsToward(times, c.Result), c.Counts)
            << c.Result.When << " " << c.Result.Of.Level;
    EXPECT_EQ(learning::doneOf(times, {result("2026-12-14 08:00:00", "Form3", "", "ﾚﾍﾞﾙ１"),
                                       result("2026-12-15 08:00:00", "Form3", "", "ﾚﾍﾞﾙ２"),
                                       result("2026-12-15 09:00:00", "Form3", "", "ﾚﾍﾞﾙ１")}),
              2);

    // ふくしゅう: its set's minutes, whatever its problems and seconds were set to.
    const Assignment review{.Window = "frmReview",
                            .Exercise = "九九",
                            .Times = 10,
                            .FirstDay = "2026-12-14",
                            .LastDay = "2026-12-14"};
    EXPECT_EQ(
        learning::doneOf(
            review, {result("2026-12-14 08:00:00", "frmReview", "九九", "20もん・3びょう", 250),
                     result("2026-12-14 09:00:00", "frmReview", "九九", "10もん・5びょう", 200),
                     result("2026-12-14 09:30:00", "frmReview", "たしざん", "", 600)}),
        7);
    // Work for the 7の段 alone counts only sessions kept to it; work for every 段, any session.
    struct Dan {
        const char* Level;        // the work's
        std::vector<int> Counted; // seconds counted of the three sessions below
    };
    for (const Dan& d : std::vector<Dan>{{"dan-7", {300}},
                                         {"dan-2-5", {120}},
                                         {"all", {300, 120, 180}},
                                         {"", {300, 120, 180}}}) {
        Assignment work = review;
        work.Exercise = "times";
        work.Level = d.Level;
        const std::vector<Entry> sessions{
            result("2026-12-14 08:00:00", "frmReview", "times", "20もん・3びょう・7のだん", 300),
            result("2026-12-14 08:10:00", "frmReview", "times", "20もん・3びょう・2〜5のだん", 120),
            result("2026-12-14 08:20:00", "frmReview", "times", "20もん・3びょう", 180)};
        int seconds = 0;
        for (int s : d.Counted)
            seconds += s;
        EXPECT_EQ(learning::doneOf(work, sessions), seconds / 60) << d.Level;
    }
}

// The teacher's view counts a pupil's progress from the same rule, given the pupil's results of
// the drill within the days: the best score of those that count, and none when none counts.
TEST(Assignments, APupilsProgressIsTheCountAndTheBestScoreOfWhatCounts) {
    const Assignment a{.Window = "Form3",
                       .Level = "level-1",
                       .Times = 2,
                       .FirstDay = "2026-12-14",
                       .LastDay = "2026-12-16"};
    const auto scored = [](Entry e, int score) {
        e.Of.Score = score;
        return e;
    };
    const auto progress = learning::progressOf(
        a, {scored(result("2026-12-14 08:00:00", "Form3", "", "level-1"), 70),
            scored(result("2026-12-14 09:00:00", "Form3", "", "level-2"), 100),
            scored(result("2026-12-15 08:00:00", "Form3", "", "level-1"), 85)});
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->Done, 2);
    EXPECT_EQ(progress->BestPercent, 85); // the level-2 sheet's 100 does not count
    EXPECT_FALSE(learning::progressOf(
        a, {scored(result("2026-12-14 09:00:00", "Form3", "", "level-2"), 100)}));
}

TEST(Assignments, DaysCountAsTheCalendarDoes) {
    EXPECT_EQ(learning::dayAfter("2026-12-14", 0), "2026-12-14");
    EXPECT_EQ(learning::dayAfter("2026-12-31", 1), "2027-01-01");
    EXPECT_EQ(learning::dayAfter("2028-02-28", 1), "2028-02-29");
    EXPECT_EQ(learning::dayAfter("2026-03-01", -1), "2026-02-28");
    const Assignment a{.FirstDay = "2026-12-14", .LastDay = "2026-12-16"};
    EXPECT_TRUE(learning::currentOn(a, "2026-12-16"));
    EXPECT_FALSE(learning::currentOn(a, "2026-12-17"));
}

} // namespace
