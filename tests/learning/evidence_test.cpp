// What an answer is evidence of: a try, a miss, a re-ask, a fast or slow right answer, and a
// fact's fluency folded from a child's answers over days.
#include "learning/evidence.h"
#include "learning/review.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using learning::FactMemory;
using learning::Problem;
using learning::Verdict;
namespace evidence = learning::evidence;

TEST(Evidence, ATryIsAProblemShownAndAnsweredABlankBoxOnASheetIsNone) {
    struct Case {
        const char* What;
        Problem P;
        bool Try, Miss;
        evidence::Speed Speed; // within 3 s
    };
    using S = evidence::Speed;
    for (const Case& c : std::vector<Case>{
             {"sheet, right", {.Mark = Verdict::Right}, true, false, S::Untimed},
             {"sheet, wrong", {.Mark = Verdict::Wrong}, true, true, S::Untimed},
             {"sheet, blank box", {.Mark = Verdict::Empty}, false, false, S::Untimed},
             {"timed, fast", {.Mark = Verdict::Right, .Ms = 3000}, true, false, S::Fast},
             {"timed, slow", {.Mark = Verdict::Right, .Ms = 3001}, true, false, S::Slow},
             {"timed, wrong", {.Mark = Verdict::Wrong, .Ms = 900}, true, true, S::Untimed},
             {"timed, time ran out", {.Mark = Verdict::Empty, .Ms = 10000}, true, true, S::Untimed},
         }) {
        EXPECT_EQ(evidence::isTry(c.P), c.Try) << c.What;
        EXPECT_EQ(evidence::isMiss(c.P), c.Miss) << c.What;
        EXPECT_EQ(evidence::speedOf(c.P, 3000), c.Speed) << c.What;
    }
    EXPECT_EQ(evidence::tryCondition("p."), "NOT (p.verdict = 2 AND p.ms IS NULL)");
}

TEST(Evidence, AReaskIsATimedFactAskedAgainAfterItsMissInTheSameResult) {
    const auto p = [](const char* key, Verdict mark, int ms) {
        return Problem{.Key = key, .Mark = mark, .Ms = ms};
    };
    const std::vector<Problem> session{
        p("7×8", Verdict::Wrong, 2000),    p("2×3", Verdict::Right, 900),
        p("□×8=56", Verdict::Right, 1500), // the same fact in another form
        p("7×8", Verdict::Right, 1200),    p("6×6", Verdict::Right, 1000),
        p("6×6", Verdict::Right, 1000), // asked twice, never missed: no re-ask
    };
    EXPECT_EQ(evidence::reasksOf(session),
              (std::vector<bool>{false, false, true, true, false, false}));
    // A sheet's corrections come after it is graded: no re-ask there.
    const std::vector<Problem> sheet{p("7×8", Verdict::Wrong, -1), p("7×8", Verdict::Right, -1)};
    EXPECT_EQ(evidence::reasksOf(sheet), (std::vector<bool>{false, false}));
}

// The answers of one fact over days, folded in order, and what the memory then says.
TEST(Evidence, FluentIsFastOnTwoDaysSinceTheLastMissAndSlowIsDueTheNextDay) {
    struct Answer {
        double Day;
        Verdict Mark;
        int Ms; // -1: a sheet's
        bool Reask = false;
    };
    struct Case {
        const char* What;
        std::vector<Answer> Answers;
        bool Fluent;
        bool Slow;
        int Answered; // answers the memory counts
    };
    const Verdict R = Verdict::Right, W = Verdict::Wrong, E = Verdict::Empty;
    for (const Case& c : std::vector<Case>{
             {"fast on two days", {{10.4, R, 1500}, {11.5, R, 2800}}, true, false, 2},
             {"fast twice on one day", {{10.4, R, 1500}, {10.6, R, 1200}}, false, false, 2},
             {"a miss unmakes it",
              {{10.4, R, 1500}, {11.5, R, 1500}, {12.5, W, 1000}},
              false,
              false,
              3},
             {"a sheet's miss too",
              {{10.4, R, 1500}, {11.5, R, 1500}, {12.5, W, -1}},
              false,
              false,
              3},
             {"a sheet's right answer neither makes nor unmakes it",
              {{10.4, R, 1500}, {11.5, R, -1}, {12.5, R, 1500}},
              true,
              false,
              3},
             {"slow and right is not known",
              {{10.4, R, 1500}, {11.5, R, 1500}, {12.5, R, 5200}},
              false,
              true,
              3},
             {"a blank box of a sheet is nothing",
              {{10.4, R, 1500}, {11.5, R, 1500}, {12.5, E, -1}},
              true,
              false,
              2},
             {"a re-ask is nothing",
              {{10.4, W, 2000}, {10.41, R, 900, true}, {11.5, R, 900}},
              false,
              false,
              2},
         }) {
        FactMemory m{.Key = "7×8"};
        for (const Answer& a : c.Answers)
            evidence::fold(m, {.Key = "7×8", .Mark = a.Mark, .Ms = a.Ms}, a.Reask, 3000, a.Day);
        EXPECT_EQ(m.fluent(), c.Fluent) << c.What;
        EXPECT_EQ(m.Slow, c.Slow) << c.What;
        EXPECT_EQ(m.Answers, c.Answered) << c.What;
    }
}

// A fact missed today, or slow, leads tomorrow's session; a re-ask changed nothing of it.
TEST(Evidence, TheMissedAndTheSlowFactLeadTheNextDay) {
    const double day1 = 20000.4, day2 = 20001.4;
    std::vector<FactMemory> memories;
    for (int b = 1; b <= 9; ++b) {
        FactMemory m{.Key = "2×" + std::to_string(b)};
        for (double d : {day1 - 1, day1})
            evidence::fold(m, {.Key = m.Key, .Mark = Verdict::Right, .Ms = 1000}, false, 3000, d);
        memories.push_back(m);
    }
    FactMemory missed{.Key = "7×8"}, slow{.Key = "6×7"};
    evidence::fold(missed, {.Key = "7×8", .Mark = Verdict::Right, .Ms = 1000}, false, 3000,
                   day1 - 3);
    evidence::fold(missed, {.Key = "7×8", .Mark = Verdict::Wrong, .Ms = 2000}, false, 3000, day1);
    evidence::fold(missed, {.Key = "7×8", .Mark = Verdict::Right, .Ms = 1000}, true, 3000, day1);
    evidence::fold(slow, {.Key = "6×7", .Mark = Verdict::Right, .Ms = 1000}, false, 3000, day1 - 3);
    evidence::fold(slow, {.Key = "6×7", .Mark = Verdict::Right, .Ms = 7000}, false, 3000, day1);
    memories.push_back(missed);
    memories.push_back(slow);
    EXPECT_FALSE(learning::review::due(slow, day1 + 0.1));
    const std::vector<std::string> plan =
        learning::review::plan(learning::review::Set::TimesTable, memories, day2);
    ASSERT_GE(plan.size(), 2u);
    EXPECT_EQ(plan[0], "7×8");
    EXPECT_EQ(plan[1], "6×7");
}

} // namespace
