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
             {review::Set::TimesTable, {"1×1", "1×2", "1×3"}, "9×9"},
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

// A memory of a fact answered on a day with a rating.
FactMemory known(const std::string& key, Rating r, double day) {
    FactMemory m{.Key = key};
    review::remember(m, r, day);
    return m;
}

TEST(ReviewPlan, AChildJustStartingMeetsFiveNewFactsAgainAndAgain) {
    const std::vector<std::string> plan = review::plan(review::Set::TimesTable, {}, 20000);
    ASSERT_EQ(plan.size(), 20u);
    std::vector<std::string> distinct = plan;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_EQ(distinct, (std::vector<std::string>{"1×1", "1×2", "1×3", "1×4", "1×5"}));
    for (size_t i = 1; i < plan.size(); ++i)
        EXPECT_NE(plan[i], plan[i - 1]) << i;
}

TEST(ReviewPlan, MissedAndDueFirstThenAFewNewWithFastOnesMixedIn) {
    const double today = 20000.5;
    std::vector<FactMemory> memories;
    // 7×8 missed on a sheet this morning; 6×7 due long ago, 3×4 due a little; every 2 and 5
    // times fact answered fast yesterday (not due); 9×9 slow, answered today (not due).
    memories.push_back(known("7×8", Rating::Again, today - 0.2));
    FactMemory longAgo = known("6×7", Rating::Good, today - 60);
    FactMemory lately = known("3×4", Rating::Good, today - 5);
    memories.push_back(longAgo);
    memories.push_back(lately);
    for (int b = 1; b <= 9; ++b) {
        memories.push_back(known("2×" + std::to_string(b), Rating::Easy, today - 1));
        memories.push_back(known("5×" + std::to_string(b), Rating::Easy, today - 1));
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
    // New facts in the 九九's order, five at most: 1×1 … 1×5.
    std::set<std::string> fresh;
    int fast = 0;
    for (const std::string& key : plan) {
        const bool isKnown = std::any_of(memories.begin(), memories.end(),
                                         [&](const FactMemory& m) { return m.Key == key; });
        if (!isKnown) fresh.insert(key);
        fast += key[0] == '2' || key[0] == '5';
    }
    EXPECT_EQ(fresh, (std::set<std::string>{"1×1", "1×2", "1×3", "1×4", "1×5"}));
    EXPECT_LT(at("1×1"), at("1×2"));
    // At least one in three answered fast already, spread through the session.
    EXPECT_GE(fast * 3, int(plan.size()));
    for (size_t i = 0; i + 3 <= plan.size(); i += 3)
        EXPECT_TRUE(std::any_of(plan.begin() + long(i), plan.begin() + long(i) + 3,
                                [](const std::string& k) { return k[0] == '2' || k[0] == '5'; }))
            << i;
}

TEST(ReviewSession, AMissIsCopiedOnceAndAskedAgainAfterAFewOthers) {
    std::vector<std::string> plan;
    for (int b = 1; b <= 10; ++b)
        plan.push_back("3×" + std::to_string(b % 9 + 1));
    review::Session s(plan, {.Problems = 10, .FastMs = 3000});
    EXPECT_EQ(s.current(), "3×2");
    // Right and fast; right and slow; in full-width digits.
    EXPECT_EQ(s.answer("6", 1200).Mark, Verdict::Right);
    EXPECT_EQ(s.answer("９", 4500).Mark, Verdict::Right);
    EXPECT_EQ(s.ratings(), (std::vector<Rating>{Rating::Easy, Rating::Hard}));
    // Wrong: the right answer is to be copied; a wrong copy stays.
    const std::string missed = s.current();
    EXPECT_EQ(s.answer("11", 2000).Mark, Verdict::Wrong);
    EXPECT_EQ(s.stage(), review::Session::Stage::Copying);
    EXPECT_FALSE(s.copy("13"));
    EXPECT_EQ(s.stage(), review::Session::Stage::Copying);
    EXPECT_TRUE(s.copy("１２"));
    // Back after three others, and the session keeps its ten problems.
    std::vector<std::string> next;
    for (int i = 0; i < 4; ++i) {
        next.push_back(s.current());
        s.answer(review::rightAnswerOf(s.current()), 1000);
    }
    EXPECT_EQ(next[3], missed);
    EXPECT_NE(next[0], missed);
    EXPECT_EQ(s.total(), 10);
    // Too late is wrong, however right; no answer at all too.
    const Verdict late = s.answer(review::rightAnswerOf(s.current()), 10001).Mark;
    EXPECT_EQ(late, Verdict::Wrong);
    s.copy(review::rightAnswerOf(s.current()));
    const learning::Problem none = s.answer("", -1);
    EXPECT_EQ(none.Mark, Verdict::Empty);
    EXPECT_EQ(none.Ms, review::TimeLimitMs);
    s.copy(none.Answer);
    // Near the end no planned problem is left to give way: the session grows by the misses.
    while (s.stage() == review::Session::Stage::Asking)
        s.answer(review::rightAnswerOf(s.current()), 900);
    EXPECT_EQ(s.stage(), review::Session::Stage::Finished);
    EXPECT_EQ(s.done(), 12);
    EXPECT_EQ(s.right(), 9);
    EXPECT_EQ(s.answers()[0].Ms, 1200);
    EXPECT_EQ(s.answers()[0].Key, "3×2");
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

TEST(ReviewTimings, AFactIsFastWhenTheMiddleOfItsTimesIsWithinTheLimitMissesCountingSlow) {
    const auto t = [](const std::string& key, int ms, Verdict mark = Verdict::Right) {
        return learning::Try{.Of = {.Key = key, .Mark = mark, .Ms = ms}};
    };
    const std::vector<learning::Try> timed{
        t("7×8", 1500),    t("7×8", 2500),
        t("□×8=56", 1800),                                // fast, in two forms
        t("6×7", 1200),    t("6×7", 900, Verdict::Wrong), // half missed: not fast
        t("3+4", 4000),    t("3+4", 3500),                // right but slow
        t("9×9", -1),                                     // not timed: left out
    };
    const std::map<std::string, review::Timing> got = review::timingsOf(timed, 3000);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_TRUE(got.at("7×8").Fast);
    EXPECT_EQ(got.at("7×8").Timed, 3);
    EXPECT_EQ(got.at("7×8").MedianMs, 1800);
    EXPECT_FALSE(got.at("6×7").Fast);
    EXPECT_EQ(got.at("6×7").MedianMs, 1200); // of its right answers
    EXPECT_FALSE(got.at("3+4").Fast);
    EXPECT_EQ(got.at("3+4").MedianMs, 3750);
    EXPECT_EQ(review::fluencyOf(0, {}), review::Fluency::NotSeen);
    EXPECT_EQ(review::fluencyOf(4, {}), review::Fluency::Learning);
    EXPECT_EQ(review::fluencyOf(3, got.at("7×8")), review::Fluency::Fast);
}

} // namespace
