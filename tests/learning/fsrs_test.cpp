// learning/fsrs against ts-fsrs: fsrs_fixture.txt holds review histories replayed through
// ts-fsrs 5.4.2 (scripts/fsrs-fixture writes it again); each is replayed here from a new fact,
// so a fault anywhere in a history shows in every answer after it.
#include "learning/fsrs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace learning::fsrs;

namespace {

struct Answer {
    std::string History;
    int Step = 0;
    double Elapsed = 0;
    Rating Rated = Rating::Again;
    double Stability = 0, Difficulty = 0, Retrievability = 0;
    int Interval = 0, Scheduled = 0;
};

Rating ratingNamed(const std::string& name) {
    static const std::map<std::string, Rating> byName = {{"Again", Rating::Again},
                                                         {"Hard", Rating::Hard},
                                                         {"Good", Rating::Good},
                                                         {"Easy", Rating::Easy}};
    const auto it = byName.find(name);
    if (it == byName.end()) throw std::runtime_error("unknown rating " + name);
    return it->second;
}

// Every answer of the fixture, in order; throws when a line does not read whole.
std::vector<Answer> readFixture() {
    const std::string path = SOURCE_DIR "/tests/learning/fsrs_fixture.txt";
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<Answer> answers;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Answer a;
        std::string rating, rest;
        if (!(fields >> a.History >> a.Step >> a.Elapsed >> rating >> a.Stability >> a.Difficulty >>
              a.Retrievability >> a.Interval >> a.Scheduled) ||
            fields >> rest)
            throw std::runtime_error("unreadable line in " + path + ": " + line);
        a.Rated = ratingNamed(rating);
        const bool starts = answers.empty() || answers.back().History != a.History;
        if (a.Step != (starts ? 1 : answers.back().Step + 1))
            throw std::runtime_error("steps out of order in " + path + ": " + line);
        answers.push_back(a);
    }
    if (answers.empty()) throw std::runtime_error(path + " has no answers");
    return answers;
}

const std::vector<Answer>& fixture() {
    static const std::vector<Answer> answers = readFixture();
    return answers;
}

} // namespace

TEST(Fsrs, ReplaysEveryHistoryAsTsFsrsDoes) {
    Memory m;
    for (const Answer& a : fixture()) {
        SCOPED_TRACE(a.History + " step " + std::to_string(a.Step));
        if (a.Step == 1) m = Memory{};
        EXPECT_NEAR(retrievability(m, a.Elapsed), a.Retrievability, 1e-4);
        EXPECT_EQ(scheduledDays(m, a.Elapsed, a.Rated), a.Scheduled);
        m = a.Step == 1 ? first(a.Rated) : next(m, a.Elapsed, a.Rated);
        EXPECT_NEAR(m.Stability, a.Stability, 1e-4);
        EXPECT_NEAR(m.Difficulty, a.Difficulty, 1e-4);
        EXPECT_EQ(intervalDays(m.Stability), a.Interval);
    }
}

// The replay above proves only the branches the histories reach; a fixture written again from a
// thinner table must not pass silently.
TEST(Fsrs, FixtureReachesEveryBranchAndClamp) {
    bool sameDay = false, lapse = false, easiest = false, hardest = false, longest = false,
         keptApart = false;
    for (const Answer& a : fixture()) {
        sameDay |= a.Step > 1 && a.Elapsed == 0;
        lapse |= a.Step > 1 && a.Elapsed > 0 && a.Rated == Rating::Again;
        easiest |= a.Difficulty == 1;
        hardest |= a.Difficulty > 9.9;
        longest |= a.Stability == 36500;
        keptApart |= a.Scheduled != a.Interval;
    }
    EXPECT_TRUE(sameDay);
    EXPECT_TRUE(lapse);
    EXPECT_TRUE(easiest);
    EXPECT_TRUE(hardest);
    EXPECT_TRUE(longest);
    EXPECT_TRUE(keptApart);
}

// The fixture is made at retention 0.9 only: at any other, the next review still falls where
// the forgetting curve reaches it.
TEST(Fsrs, IntervalEndsWhereRecallFallsToTheDesiredRetention) {
    const Memory m{1000, 5};
    for (double retention : {0.7, 0.8, 0.9, 0.95, 0.99}) {
        SCOPED_TRACE(retention);
        Params p;
        p.DesiredRetention = retention;
        EXPECT_NEAR(retrievability(m, intervalDays(m.Stability, p), p), retention, 1e-3);
    }
}

TEST(Fsrs, IntervalStaysWithinOneDayAndTheMaximum) {
    EXPECT_EQ(intervalDays(0.001), 1);
    Params p;
    p.MaximumInterval = 180;
    EXPECT_EQ(intervalDays(36500, p), 180);
}

TEST(Fsrs, RejectsWhatNoHistoryCanHold) {
    const Memory m{10, 5};
    EXPECT_THROW(next(m, -1, Rating::Good), std::invalid_argument);
    EXPECT_THROW(next(m, 1, static_cast<Rating>(0)), std::invalid_argument);
    EXPECT_THROW(next(m, 1, static_cast<Rating>(5)), std::invalid_argument);
    EXPECT_THROW(next(Memory{0.0001, 5}, 1, Rating::Good), std::invalid_argument);
    EXPECT_THROW(next(Memory{10, 0.5}, 1, Rating::Good), std::invalid_argument);
    EXPECT_THROW(scheduledDays(m, -1, Rating::Easy), std::invalid_argument);
    Params p;
    p.DesiredRetention = 0;
    EXPECT_THROW(intervalDays(10, p), std::invalid_argument);
}
