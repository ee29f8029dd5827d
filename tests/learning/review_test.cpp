// ふくしゅう's logic without a window: the three sets and their order, how an answer is rated,
// which facts a session takes (missed and due first, a few new ones, fast ones mixed in), and a
// session's run: a missed fact back after a few others, the copy step, the time limit.
#include "learning/review.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

using learning::FactMemory;
using learning::Verdict;
using learning::fsrs::Rating;
namespace review = learning::review;

TEST(ReviewSets, HoldTheirEightyOneFactsInTheOrderAChildMeetsThem) {
    struct Case {
        review::Set Set;
        std::vector<std::string> First;
        std::string Last;
    };
    for (const Case& c : std::vector<Case>{
             {review::Set::TimesTable,
              {"5×1", "5×2", "5×3", "5×4", "5×5", "5×6", "5×7", "5×8", "5×9", "2×1"},
              "1×9"},
             {review::Set::Sums, {"1+1", "1+2", "2+1", "1+3"}, "9+9"},
             {review::Set::Differences, {"2−1", "3−1", "3−2", "4−1"}, "18−9"},
         }) {
        const std::vector<std::string>& facts = review::factsOf(c.Set);
        ASSERT_EQ(facts.size(), 81u);
        EXPECT_TRUE(std::equal(c.First.begin(), c.First.end(), facts.begin())) << facts[0];
        EXPECT_EQ(facts.back(), c.Last);
        for (const std::string& f : facts)
            EXPECT_EQ(review::setOf(f), c.Set) << f;
    }
    // Beyond the sets: not a one-digit fact, or another form of one.
    for (const char* key : {"10×2", "35+48", "19−9", "9−9", "7×□=56", "3:25 短い針", ""})
        EXPECT_EQ(review::setOf(key), std::nullopt) << key;
    EXPECT_EQ(review::questionOf("13−6"), "13 − 6 ＝");
    EXPECT_EQ(review::questionOf("7×8"), "7 × 8 ＝");
    EXPECT_EQ(review::rightAnswerOf("13−6"), "7");
}

TEST(ReviewAnswers, AreRatedByRightnessAndTimeAndReadInEitherWidth) {
    struct Case {
        Verdict Mark;
        int Ms;
        Rating Want;
    };
    for (const Case& c : std::vector<Case>{{Verdict::Wrong, 800, Rating::Again},
                                           {Verdict::Empty, 10000, Rating::Again},
                                           {Verdict::Right, 5000, Rating::Hard},
                                           {Verdict::Right, 3000, Rating::Good},
                                           {Verdict::Right, 1600, Rating::Good},
                                           {Verdict::Right, 1400, Rating::Easy},
                                           {Verdict::Right, -1, Rating::Hard}}) // a sheet's
        EXPECT_EQ(review::rate(c.Mark, c.Ms, 3000), c.Want) << int(c.Mark) << " " << c.Ms;
    for (const auto& [typed, digits] : std::map<std::string, std::string>{
             {"56", "56"}, {"５６", "56"}, {" 5 6　", "56"}, {"5a", ""}, {"", ""}, {"－3", ""}})
        EXPECT_EQ(review::digitsOf(typed), digits) << typed;
}

TEST(ReviewSets, LayOutAsNineByNineAndSuggestALimitFromTheFirstSession) {
    for (const review::Set set :
         {review::Set::TimesTable, review::Set::Sums, review::Set::Differences}) {
        std::set<std::string> all;
        for (int row = 1; row <= 9; ++row)
            for (int column = 1; column <= 9; ++column) {
                const std::string key = review::factAt(set, row, column);
                EXPECT_EQ(review::rowOf(key), row) << key;
                all.insert(key);
            }
        const std::vector<std::string>& facts = review::factsOf(set);
        EXPECT_EQ(all, std::set<std::string>(facts.begin(), facts.end()));
    }
    EXPECT_EQ(review::factAt(review::Set::Differences, 7, 6), "13−7");
    const auto answers = [](std::vector<int> ms) {
        std::vector<learning::Problem> out;
        for (int m : ms)
            out.push_back({.Mark = m < 0 ? Verdict::Wrong : Verdict::Right, .Ms = std::abs(m)});
        return out;
    };
    struct Case {
        std::vector<int> Ms; // negative: wrong
        int Want;
    };
    for (const Case& c : std::vector<Case>{
             {{1800, 2000, 2100, 2400, 9000}, 4}, // middle 2.1 s, half again: 3.15 → 4
             {{900, 1000, 1100, 1200, 1300}, 2},  // never below 2
             {{7000, 8000, 8500, 9000, 9900}, 6}, // never above 6
             {{1800, 2000, -2100, 2400}, 0},      // too few right to say
         })
        EXPECT_EQ(review::suggestedFastSeconds(answers(c.Ms)), c.Want);
}

// A memory of a fact answered on a day with a rating.
FactMemory known(const std::string& key, Rating r, double day) {
    FactMemory m{.Key = key};
    review::remember(m, r, day);
    return m;
}

// A fact answered right and fast on the day before and on the day: fluent.
FactMemory fluentOn(const std::string& key, double day) {
    FactMemory m{.Key = key};
    for (double d : {day - 1, day})
        learning::evidence::fold(m, {.Key = key, .Mark = Verdict::Right, .Ms = 1000}, false, 3000,
                                 d);
    return m;
}

// A child new to the set begins with the placement: two facts of each row. Rows she answers
// right and fast are not taught as new; the others come a few facts at a time, and a child
// who knows none of them meets her few new facts again and again.
TEST(ReviewPlan, AChildJustStartingIsPlacedAndMeetsNewFactsWhereSheIs) {
    const double day = 20000.4;
    const std::vector<std::string> placement = review::plan(review::Set::TimesTable, {}, day);
    EXPECT_EQ(placement, review::placementOf(review::Set::TimesTable));
    ASSERT_EQ(placement.size(), 18u);
    EXPECT_EQ(std::vector<std::string>(placement.begin(), placement.begin() + 4),
              (std::vector<std::string>{"5×6", "5×8", "2×6", "2×8"}));
    EXPECT_EQ(review::placementOf(review::Set::Differences)[0], "7−1");

    struct Case {
        const char* What;
        std::set<int> FastRows;   // both facts right within the limit; the others missed
        int WantNew;              // new facts in the next session
        std::set<int> LikelyRows; // rows whose facts come without the cap on new ones
    };
    for (const Case& c : std::vector<Case>{
             {"knows the 5 and 2 段", {5, 2}, 0, {5, 2}},
             {"knows none", {}, 0, {}},
         }) {
        std::vector<FactMemory> memories;
        for (const std::string& key : placement) {
            FactMemory m{.Key = key};
            const bool fast = c.FastRows.count(review::rowOf(key)) > 0;
            learning::evidence::fold(
                m, {.Key = key, .Mark = fast ? Verdict::Right : Verdict::Wrong, .Ms = 1500}, false,
                3000, day);
            memories.push_back(m);
        }
        const std::vector<std::string> next =
            review::plan(review::Set::TimesTable, memories, day + 0.01);
        std::set<int> likelyRows;
        int fresh = 0;
        for (const std::string& key : next) {
            const bool seen = std::any_of(memories.begin(), memories.end(),
                                          [&](const FactMemory& m) { return m.Key == key; });
            if (seen) continue;
            if (c.FastRows.count(review::rowOf(key)))
                likelyRows.insert(review::rowOf(key));
            else
                ++fresh;
        }
        // Her known rows' facts come without the cap on new ones, the first of them now.
        EXPECT_EQ(likelyRows.empty(), c.LikelyRows.empty()) << c.What;
        for (int row : likelyRows)
            EXPECT_EQ(c.LikelyRows.count(row), 1u) << c.What << " " << row;
        // Half the placement missed: no new facts until her answers are mostly right.
        EXPECT_EQ(fresh, c.WantNew) << c.What;
    }

    // Mostly right, nothing fast: five new facts, asked again and again.
    std::vector<FactMemory> slow;
    for (const std::string& key : placement) {
        FactMemory m{.Key = key};
        learning::evidence::fold(m, {.Key = key, .Mark = Verdict::Right, .Ms = 5000}, false, 3000,
                                 day);
        slow.push_back(m);
    }
    const std::vector<std::string> plan = review::plan(review::Set::TimesTable, slow, day + 0.01);
    std::set<std::string> fresh;
    for (const std::string& key : plan)
        if (std::none_of(slow.begin(), slow.end(),
                         [&](const FactMemory& m) { return m.Key == key; }))
            fresh.insert(key);
    EXPECT_EQ(fresh, (std::set<std::string>{"5×1", "5×2", "5×3", "5×4", "5×5"}));
    for (size_t i = 1; i < plan.size(); ++i)
        EXPECT_NE(plan[i], plan[i - 1]) << i;

    // Practising the 段 taught this week: only its facts.
    const std::vector<std::string> seventh =
        review::plan(review::Set::TimesTable, {}, day, {.Rows = {7}});
    ASSERT_FALSE(seventh.empty());
    for (const std::string& key : seventh)
        EXPECT_EQ(review::rowOf(key), 7) << key;
}

TEST(ReviewPlan, MissedAndDueFirstThenAFewNewWithFastOnesMixedIn) {
    const double today = 20000.5;
    std::vector<FactMemory> memories;
    // 7×8 missed on a sheet this morning; 6×7 due long ago, 3×4 due a little; every 2 and 5
    // times fact fluent since yesterday (not due); 9×9 slow, answered today (not due).
    memories.push_back(known("7×8", Rating::Again, today - 0.2));
    FactMemory longAgo = known("6×7", Rating::Good, today - 60);
    FactMemory lately = known("3×4", Rating::Good, today - 5);
    memories.push_back(longAgo);
    memories.push_back(lately);
    for (int b = 1; b <= 9; ++b) {
        memories.push_back(fluentOn("2×" + std::to_string(b), today - 1));
        memories.push_back(fluentOn("5×" + std::to_string(b), today - 1));
    }
    memories.push_back(known("9×9", Rating::Hard, today));
    ASSERT_TRUE(review::due(memories[0], today));
    ASSERT_TRUE(review::due(longAgo, today));
    ASSERT_TRUE(review::due(lately, today));
    ASSERT_LT(review::recall(longAgo, today), review::recall(lately, today));

    const std::vector<std::string> plan = review::plan(review::Set::TimesTable, memories, today);
    ASSERT_EQ(plan.size(), 20u);
    // The missed fact first, then the due ones by how likely they are forgotten.
    EXPECT_EQ(plan[0], "7×8");
    const auto at = [&](const std::string& key) {
        return std::find(plan.begin(), plan.end(), key) - plan.begin();
    };
    EXPECT_LT(at("6×7"), at("3×4"));
    // New facts in the textbooks' order of 段 (5, 2, 3 …), five at most: the 3 段 but 3×4.
    std::set<std::string> fresh;
    int fast = 0;
    for (const std::string& key : plan) {
        const bool isKnown = std::any_of(memories.begin(), memories.end(),
                                         [&](const FactMemory& m) { return m.Key == key; });
        if (!isKnown) fresh.insert(key);
        fast += key[0] == '2' || key[0] == '5';
    }
    EXPECT_EQ(fresh, (std::set<std::string>{"3×1", "3×2", "3×3", "3×5", "3×6"}));
    EXPECT_LT(at("3×1"), at("3×2"));
    // At least one in three answered fast already, spread through the session.
    EXPECT_GE(fast * 3, int(plan.size()));
    for (size_t i = 0; i + 3 <= plan.size(); i += 3)
        EXPECT_TRUE(std::any_of(plan.begin() + long(i), plan.begin() + long(i) + 3,
                                [](const std::string& k) { return k[0] == '2' || k[0] == '5'; }))
            << i;
}

// New facts come only while the child's recent answers are mostly right, a few a day; at
// least half of a session is fluent facts where there are enough of them.
TEST(ReviewPlan, NewFactsWaitForMostlyRightAnswersAndAFewADayAndHalfIsFluent) {
    const double today = 20000.6;
    // The 2 and 5 段 fluent since yesterday; then eight facts answered today, some missed.
    const auto child = [&](int missed, int newToday) {
        std::vector<FactMemory> memories;
        for (int b = 1; b <= 9; ++b) {
            memories.push_back(fluentOn("2×" + std::to_string(b), today - 1));
            memories.push_back(fluentOn("5×" + std::to_string(b), today - 1));
        }
        // Eight facts none of which the placement asks.
        const char* eight[] = {"3×1", "3×2", "3×3", "3×4", "3×5", "3×7", "3×9", "4×1"};
        for (int b = 1; b <= 8; ++b) {
            FactMemory m{.Key = eight[b - 1]};
            if (b > newToday) review::remember(m, Rating::Good, today - 3);
            review::remember(m, b <= missed ? Rating::Again : Rating::Good, today - 0.1);
            memories.push_back(m);
        }
        return memories;
    };
    struct Case {
        const char* What;
        int Missed, NewToday;
        int WantNew;
    };
    for (const Case& c : std::vector<Case>{
             {"mostly right", 2, 0, review::MostNew},
             {"more than one in four missed of late", 3, 0, 0},
             {"eight new already today", 0, 8, review::MostNewADay - 8},
             {"ten new already today", 0, 8 + 2, 0},
         }) {
        std::vector<FactMemory> memories = child(c.Missed, std::min(c.NewToday, 8));
        for (int b = 2; b <= c.NewToday - 7; ++b) { // more new today
            FactMemory m{.Key = "4×" + std::to_string(b)};
            review::remember(m, Rating::Good, today - 0.2);
            memories.push_back(m);
        }
        const std::vector<std::string> plan =
            review::plan(review::Set::TimesTable, memories, today);
        ASSERT_EQ(plan.size(), 20u) << c.What;
        std::set<std::string> fresh;
        int fluent = 0;
        for (const std::string& key : plan) {
            const auto m = std::find_if(memories.begin(), memories.end(),
                                        [&](const FactMemory& x) { return x.Key == key; });
            if (m == memories.end())
                fresh.insert(key);
            else
                fluent += m->fluent();
        }
        EXPECT_EQ(int(fresh.size()), c.WantNew) << c.What;
        EXPECT_GE(fluent * 2, int(plan.size())) << c.What;
    }
}

TEST(ReviewSession, AMissIsCopiedOnceAndAskedAgainOnceAfterThreeOthers) {
    std::vector<std::string> plan;
    for (int b = 1; b <= 10; ++b)
        plan.push_back("3×" + std::to_string(b % 9 + 1));
    // 3×2 is fluent: it never gives way to a fact asked again.
    review::Session s(plan, {.Problems = 10, .FastMs = 3000}, {"3×2"});
    EXPECT_EQ(s.current(), "3×2");
    // Right and fast; right and slow; in full-width digits.
    EXPECT_EQ(s.answer("6", 1200).Mark, Verdict::Right);
    EXPECT_EQ(s.answer("９", 4500).Mark, Verdict::Right);
    // Wrong: the right answer is to be copied; a wrong copy stays.
    const std::string missed = s.current();
    EXPECT_EQ(s.answer("11", 2000).Mark, Verdict::Wrong);
    EXPECT_EQ(s.stage(), review::Session::Stage::Copying);
    EXPECT_FALSE(s.copy("13"));
    EXPECT_EQ(s.stage(), review::Session::Stage::Copying);
    EXPECT_TRUE(s.copy("１２"));
    // Back after three others, and the session keeps its ten problems: the last planned one
    // that is not fluent (3×1) gave way.
    std::vector<std::string> next;
    for (int i = 0; i < 4; ++i) {
        next.push_back(s.current());
        s.answer(review::rightAnswerOf(s.current()), 1000);
    }
    EXPECT_EQ(next[3], missed);
    EXPECT_NE(next[0], missed);
    EXPECT_EQ(s.total(), 10);
    // Asked again is practice: right and fast, but not counted fast.
    EXPECT_EQ(s.reasks(), (std::vector<bool>{false, false, false, false, false, false, true}));
    EXPECT_EQ(s.fast(), 4);
    // Too late is wrong, however right; no answer at all too. Near the end neither comes
    // back, and the count the child was shown never grows.
    std::vector<std::string> rest;
    const Verdict late = s.answer(review::rightAnswerOf(s.current()), 10001).Mark;
    EXPECT_EQ(late, Verdict::Wrong);
    s.copy(review::rightAnswerOf(s.current()));
    const learning::Problem none = s.answer("", -1);
    EXPECT_EQ(none.Mark, Verdict::Empty);
    EXPECT_EQ(none.Ms, review::TimeLimitMs);
    s.copy(none.Answer);
    while (s.stage() == review::Session::Stage::Asking) {
        rest.push_back(s.current());
        s.answer(review::rightAnswerOf(s.current()), 900);
    }
    EXPECT_EQ(s.stage(), review::Session::Stage::Finished);
    EXPECT_EQ(s.done(), 10);
    EXPECT_EQ(s.right(), 7);
    EXPECT_EQ(s.answers()[0].Ms, 1200);
    EXPECT_EQ(s.answers()[0].Key, "3×2");
    EXPECT_EQ(s.answers().back().Key, "3×2");
    EXPECT_EQ(rest.back(), "3×2");
}

// A fact missed again when asked again is not asked a third time: the copy was the practice.
TEST(ReviewSession, AFactMissedWhenAskedAgainIsNotAskedAThirdTime) {
    const std::vector<std::string> plan{"7×8", "2×2", "2×3", "2×4", "2×5", "2×6", "2×7", "2×8"};
    review::Session s(plan, {.Problems = 10, .FastMs = 3000});
    int asked = 0;
    while (s.stage() != review::Session::Stage::Finished) {
        const bool isIt = s.current() == "7×8";
        asked += isIt;
        s.answer(isIt ? "54" : review::rightAnswerOf(s.current()), 1500);
        if (s.stage() == review::Session::Stage::Copying)
            s.copy(review::rightAnswerOf(s.current()));
    }
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(s.done(), 8);
}

TEST(ReviewMemory, AMissMakesAFactDueAtOnceAndAGoodAnswerSpacesItOut) {
    FactMemory m = known("7×8", Rating::Good, 100.3);
    EXPECT_FALSE(review::due(m, 100.9));
    const int interval = learning::fsrs::intervalDays(m.Memory.Stability);
    EXPECT_TRUE(review::due(m, 100 + interval + 0.1));
    review::remember(m, Rating::Again, 100.95); // the same day, on a sheet
    EXPECT_TRUE(review::due(m, 100.96));
    EXPECT_EQ(m.Lapses, 1);
    EXPECT_EQ(m.Answers, 2);
    EXPECT_DOUBLE_EQ(review::dayOf("1970-01-02 12:00:00"), 1.5);
    EXPECT_DOUBLE_EQ(review::elapsedDays(100.95, 101.01), 1);
}

// The grids' ◎ is the memory's fluency, folded from the timed tries alone.
TEST(ReviewTimings, AFactIsFluentWhenFastOnTwoDaysSinceItsLastMiss) {
    const auto t = [](const std::string& when, const std::string& key, int ms,
                      Verdict mark = Verdict::Right) {
        return learning::Try{
            .When = when, .Name = "はな", .Of = {.Key = key, .Mark = mark, .Ms = ms}};
    };
    const std::string day1 = "2026-12-01 10:00:00", day2 = "2026-12-02 10:00:00",
                      day3 = "2026-12-03 10:00:00";
    const std::vector<learning::Try> timed{
        t(day1, "7×8", 1500),    t(day1, "4×4", 1000),
        t(day1, "4×4", 900),     t(day1, "6×7", 1200),
        t(day1, "3+4", 2000),    t(day1, "5×5", 2000, Verdict::Wrong),
        t(day1, "5×5", 1000), // asked again after its miss: no evidence
        t(day1, "9×9", -1),   // not timed: left out
        t(day2, "□×8=56", 1800), t(day2, "7×8", 2500),
        t(day2, "6×7", 1300),    t(day2, "3+4", 4000),
        t(day2, "5×5", 1100),    t("2026-12-03 09:00:00", "6×7", 2000, Verdict::Wrong),
        t(day3, "6×7", 1000),
    };
    const std::map<std::string, review::Timing> got = review::timingsOf(timed, 3000);
    ASSERT_EQ(got.size(), 5u);
    struct Case {
        std::string Fact;
        bool Fluent;
        int MedianMs;
    };
    for (const Case& c : std::vector<Case>{
             {"7×8", true, 1800},  // fast on two days, in two forms
             {"4×4", false, 950},  // fast twice on one day
             {"6×7", false, 1200}, // fast on two days, then missed
             {"3+4", false, 3000}, // fast, then right but slow
             {"5×5", false, 1050}, // its first day's fast answer was asked again after a miss
         }) {
        EXPECT_EQ(got.at(c.Fact).Fast, c.Fluent) << c.Fact;
        EXPECT_EQ(got.at(c.Fact).MedianMs, c.MedianMs) << c.Fact;
    }
    EXPECT_EQ(got.at("7×8").Timed, 3);
    EXPECT_EQ(review::fluencyOf(0, {}), review::Fluency::NotSeen);
    EXPECT_EQ(review::fluencyOf(4, {}), review::Fluency::Learning);
    EXPECT_EQ(review::fluencyOf(3, got.at("7×8")), review::Fluency::Fast);
}

} // namespace
