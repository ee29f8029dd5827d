// What a child gets wrong, from the record's facts: the tables of the にがて view, each drill's
// most missed problems and the choice of a practice sheet, each counting by fact.
#include "learning/weak_spots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace learning;
using learning::Fact;
using learning::Try;
using learning::Verdict;

namespace {

// Facts as several drills report them.
const std::vector<Fact> Mixed = {
    {"Form3", "7×8", 5, 2},  {"Form3", "7×□=56", 3, 1}, {"Form2", "7×8", 2, 0},
    {"Form8", "9×9", 4, 4},  {"Form11", "7×8", 9, 9},   {"Form8", "7が8こ", 6, 6},
    {"Form3", "12×3", 1, 1}, {"Form4", "3+4", 2, 1},    {"Form7", "3+4", 3, 0},
    {"Form7", "13+4", 5, 5}, {"Form5", "9−3", 4, 3},    {"Form9", "3:25 短い針", 7, 7},
    {"Form7", "0+0", 1, 1},
};

TEST(WeakSpotTables, CellsSumTheFactsTheyStandFor) {
    const FactTable times = tableOf(Table::Times, Mixed);
    ASSERT_EQ(times.side(), 9);
    // 7×8 from the times table, its hole form and the figure drill; not from doubling.
    EXPECT_EQ(times.at(7, 8).Tries, 10);
    EXPECT_EQ(times.at(7, 8).Missed, 3);
    EXPECT_EQ(times.at(9, 9).Tries, 4);
    EXPECT_EQ(times.at(8, 7).Tries, 0); // the first factor is the row
    int tried = 0;
    for (const Cell& c : times.Cells)
        tried += c.Tries;
    EXPECT_EQ(tried, 14); // nothing else: not 12×3, not 7が8こ

    const FactTable plus = tableOf(Table::Plus, Mixed);
    ASSERT_EQ(plus.side(), 10);
    EXPECT_EQ(plus.at(3, 4).Tries, 5); // from any drill
    EXPECT_EQ(plus.at(3, 4).Missed, 1);
    EXPECT_EQ(plus.at(0, 0).Tries, 1);
    EXPECT_EQ(tableOf(Table::Minus, Mixed).at(9, 3).Missed, 3);

    EXPECT_DOUBLE_EQ(shareMissed(times.at(9, 9)), 1.0);
    EXPECT_DOUBLE_EQ(shareMissed(times.at(1, 1)), 0.0);
    // How surely a fact is missed: one slip in one try weighs less than seven of seven, and a
    // fact missed a fifth of 200 times more than one missed 4 % of 200 times.
    EXPECT_EQ(missWeight({5, 0}), 0.0);
    EXPECT_LT(missWeight({1, 1}), missWeight({7, 7}));
    EXPECT_LT(missWeight({1, 1}), 0.5);
    EXPECT_GT(missWeight({7, 7}), 0.75);
    EXPECT_LT(missWeight({200, 8}), missWeight({200, 40}));
    EXPECT_LT(missWeight({200, 40}), 0.2);
    // A cell's tries are read under every key it stands for.
    EXPECT_EQ(cellKeys(Table::Times, 7, 8), (std::vector<std::string>{"7×8", "7×□=56", "□×8=56"}));
    EXPECT_EQ(cellName(Table::Minus, 9, 3), "9−3");
}

TEST(WeakSpotLists, MostMissedAreTheDrillsOwnWorstFirst) {
    const std::vector<Fact> facts = {{"Form4", "35+48", 10, 2},
                                     {"Form4", "12+9", 2, 2},
                                     {"Form4", "20+20", 9, 0},
                                     {"Form4", "11+11", 4, 2},
                                     {"Form5", "73−29", 9, 9}};
    std::vector<std::string> keys;
    for (const Fact& f : mostMissed(facts, "Form4", 10))
        keys.push_back(f.Key);
    // By misses, then by share: 12+9 (2 of 2) before 11+11 (2 of 4) before 35+48 (2 of 10).
    EXPECT_EQ(keys, (std::vector<std::string>{"12+9", "11+11", "35+48"}));
    EXPECT_EQ(mostMissed(facts, "Form4", 1).size(), 1u);
}

// Tries of a key, newest first, as the marks say.
void tried(std::vector<Try>& out, const std::string& window, const std::string& key,
           std::initializer_list<Verdict> newestFirst) {
    for (Verdict v : newestFirst)
        out.push_back(
            {.When = "2026-12-01 10:00:00", .Window = window, .Of = {.Key = key, .Mark = v}});
}

// How often each fact is on a sheet; a problem asked twice is never next to its twin.
std::map<std::string, int> countByKey(const std::vector<SheetProblem>& sheet) {
    std::map<std::string, int> n;
    for (size_t i = 0; i < sheet.size(); ++i) {
        ++n[sheet[i].Key];
        if (i > 0) {
            EXPECT_NE(sheet[i].Question, sheet[i - 1].Question) << "at " << i;
        }
    }
    return n;
}

TEST(PracticeSheet, TheWorstAreOnItWithAFewKnownOnes) {
    // Thirty 九九 facts: 25 missed now and then, 5 always right; 6×7 missed only twice of
    // twenty but both of its last tries, so it must be on the sheet although its share is low.
    std::vector<Fact> facts;
    std::vector<Try> last;
    for (int b = 1; b <= 9; ++b)
        for (int a = 2; a <= 4; ++a)
            facts.push_back({"Form3", std::to_string(a) + "×" + std::to_string(b), 10,
                             a == 2 && b <= 5 ? 0 : (a * b) % 5 + 3});
    facts.push_back({"Form3", "6×7", 20, 2});
    facts.push_back({"Form8", "7×□=56", 4, 4}); // counts as 7×8
    facts.push_back({"Form9", "3:25 短い針", 9, 9});
    tried(last, "Form3", "6×7", {Verdict::Wrong, Verdict::Empty, Verdict::Right});
    tried(last, "Form3", "3×3", {Verdict::Right, Verdict::Wrong, Verdict::Wrong});

    const std::vector<SheetProblem> sheet = choosePractice(facts, last, PracticeOf::TimesTable);
    ASSERT_EQ(sheet.size(), 20u);
    const auto n = countByKey(sheet);
    EXPECT_EQ(n.count("6×7"), 1u);
    EXPECT_EQ(n.count("7×8"), 1u);
    const auto seven = std::find_if(sheet.begin(), sheet.end(),
                                    [](const SheetProblem& p) { return p.Key == "7×8"; });
    EXPECT_EQ(seven->Question, "7 × 8 ＝");
    EXPECT_EQ(seven->Answer, "56");
    int known = 0;
    for (int b = 1; b <= 5; ++b)
        known += n.count("2×" + std::to_string(b)) ? 1 : 0;
    EXPECT_GE(known, 1);
    EXPECT_LE(known, 3);
    for (const SheetProblem& p : sheet)
        EXPECT_EQ(p.Question.find(":"), std::string::npos) << p.Question;
    // The same facts give the same sheet.
    EXPECT_EQ(choosePractice(facts, last, PracticeOf::TimesTable), sheet);
}

TEST(PracticeSheet, FewFactsAreFilledWithTheWorstAgainAndTheirNeighbours) {
    struct Case {
        const char* Name;
        std::vector<Fact> Facts;
        const char* Worst;
    };
    const Case cases[] = {
        {"one missed sum", {{"Form4", "35+48", 3, 3}, {"Form4", "20+20", 3, 0}}, "35+48"},
        {"a hole product", {{"Form3", "7×□=56", 2, 2}}, "7×8"},
        {"two products", {{"Form3", "9×9", 2, 2}, {"Form3", "2×2", 9, 1}}, "9×9"},
        {"groups", {{"Form8", "7が3こ", 1, 1}}, "7が3こ"},
        {"halving", {{"Form11", "256÷2", 2, 1}}, "256÷2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto sheet = choosePractice(c.Facts, {}, PracticeOf::TheDrill);
        ASSERT_EQ(sheet.size(), 20u);
        const auto n = countByKey(sheet);
        EXPECT_GE(n.at(c.Worst), 2);
        for (const SheetProblem& p : sheet) {
            EXPECT_FALSE(p.Answer.empty());
            EXPECT_EQ(p.Answer.find('-'), std::string::npos) << p.Question; // nothing below 0
            EXPECT_EQ(p.Answer.find("あまり"), std::string::npos) << p.Question;
        }
        EXPECT_GE(n.count(""), 1u) << "no nearby problem was added";
    }
}

// One slip in one try is one place on the sheet; a fact missed every time comes twice.
TEST(PracticeSheet, ASingleSlipTakesOnePlaceBesideAFactMissedEveryTime) {
    const std::vector<Fact> facts{{"Form3", "7×6", 7, 7}, {"Form3", "1×1", 1, 1},
                                  {"Form3", "2×2", 9, 0}};
    const auto n = countByKey(choosePractice(facts, {}, PracticeOf::TheDrill));
    EXPECT_EQ(n.at("1×1"), 1);
    EXPECT_GE(n.at("7×6"), 2);
}

TEST(PracticeSheet, AFactMissedInEveryFormAndDrillIsOnIt) {
    // Thirty 九九 facts each missed three times in three, and 7×8 missed twice: once on the
    // figure drill as "7×8" and once on the 九九 sheet as "7×□=56". Its last two tries, one in
    // each form, were both misses: it must be on the sheet although thirty facts are worse.
    std::vector<Fact> facts;
    for (int a = 2; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b)
            facts.push_back({"Form3", std::to_string(a) + "×" + std::to_string(b), 3, 3});
    facts.push_back({"Form2", "7×8", 1, 1});
    facts.push_back({"Form3", "7×□=56", 1, 1});
    std::vector<Try> last;
    tried(last, "Form3", "7×□=56", {Verdict::Wrong});
    tried(last, "Form2", "7×8", {Verdict::Wrong});
    const std::vector<Fact> summed = practiceFacts(facts, PracticeOf::TimesTable);
    const auto seven =
        std::find_if(summed.begin(), summed.end(), [](const Fact& f) { return f.Key == "7×8"; });
    ASSERT_NE(seven, summed.end());
    EXPECT_EQ(seven->Tries, 2);
    EXPECT_EQ(seven->Missed, 2); // so the view reads its last tries, in every form
    const auto sheet = choosePractice(facts, last, PracticeOf::TimesTable);
    EXPECT_EQ(countByKey(sheet).count("7×8"), 1u);

    // On the 九九 sheet's own practice sheet it is asked in the form it was missed in.
    const auto own = choosePractice({{"Form3", "7×□=56", 2, 2}, {"Form3", "7×8", 3, 0}}, {},
                                    PracticeOf::TheDrill);
    EXPECT_GE(countByKey(own)["7×8"], 1);
    for (const SheetProblem& p : own) {
        if (p.Key == "7×8") {
            EXPECT_EQ(p.Question, "7 × □ ＝ 56　□＝");
        }
    }
}

TEST(PracticeSheet, NothingWhenNothingArithmeticWasMissed) {
    EXPECT_TRUE(choosePractice({{"Form3", "7×8", 5, 0}}, {}, PracticeOf::TimesTable).empty());
    EXPECT_TRUE(choosePractice({{"Form9", "3:25 長い針", 5, 5}, {"Form10", "10-1: 150, 120", 3, 3}},
                               {}, PracticeOf::TheDrill)
                    .empty());
    // The 九九 sheet takes no sums.
    EXPECT_TRUE(choosePractice({{"Form4", "3+4", 5, 5}}, {}, PracticeOf::TimesTable).empty());
}

} // namespace
